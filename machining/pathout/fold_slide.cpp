// Cutting points of an upright flat or bull-nose end slid into the fold at
// the foot of a face.
//
// The offset lays its levels for the ball of the tool's radius. Where a
// face rises from level ground, the ball rests on the ground up to its own
// fold, but a flat or bull-nose end dropped at the same place meets the face
// with its corner or rim sooner and stands lifted off the ground (on a face
// at 53 degrees, a 6 mm bull nose of corner 1 a millimetre before the
// ball). The level just inside the tool's own fold then cuts only the face,
// and the ground between the fold and the flat of the level outside it
// keeps its corner's cusp (0.118 at a pitch of 1). So a point resting on
// level ground whose tool, moved across its path by the pitch, would stand
// lifted by a face slides towards that face as far as the tool keeps
// resting on the same ground: to the tool's fold, where it touches the face
// and the ground at once, and the level reaches the ground the next one
// leaves. A point the ball rests on the ground at while the tool's rim or
// corner rests on the face, holding its flat above the ground, visits its
// fold within the pitch on a detour, where no other level lies nearer that
// fold: its level cuts the face, and the ground beside the fold would keep
// the lift; at a run's end beside a point that hangs on a second face, the
// detour follows the fold on into the corner where the two faces' feet
// meet.
#include <cmath>
#include <cstring>

#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"

namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kSteps = 4;            // probes across the pitch before the search
constexpr int kHalvings = 7;         // halvings of the step that holds the fold

// What the slide of one element path works with, per point.
struct Slide {
  NSplbfPlyLPnt* pts;
  int n;
  double (*across)[2];  // unit plan normal of the path
  int* side;            // -1 / 1 the side a face rises on, 0 none
  double* lo;           // the ground reaches this far across
  double* hi;           // the face has risen by here
  double* ground;       // a lifted point: the height of the ground it comes down to
                        // away from the face (lo and hi then the other way round:
                        // still lifted at lo, on the ground by hi); else kNoFloor
};

// Point k moved by d across its path, to be dropped from below everything.
void Place(const Slide& sl, int k, double d, NSplbfPlyLPnt* q) {
  *q = sl.pts[k];
  q->cpntA[0] += d * sl.across[k][0];
  q->cpntA[1] += d * sl.across[k][1];
  q->cpntA[2] = kNoFloor;
  q->zchgflg = 0;
}

// Across the path: the mean of the normals of the moves into and out of
// a point (at a corner, its bisector); no side yet.
void AcrossPath(const Slide& sl, double tol) {
  const NSplbfPlyLPnt* pts = sl.pts;
  for (int k = 0; k < sl.n; ++k) {
    double sum[2] = {0.0, 0.0};
    for (int j = k > 0 ? k - 1 : k; j < k + 1 && j + 1 < sl.n; ++j) {
      const double tx = pts[j + 1].cpntA[0] - pts[j].cpntA[0];
      const double ty = pts[j + 1].cpntA[1] - pts[j].cpntA[1];
      const double len = std::hypot(tx, ty);
      if (len <= tol) continue;
      sum[0] -= ty / len;
      sum[1] += tx / len;
    }
    const double len = std::hypot(sum[0], sum[1]);
    sl.side[k] = 0;
    sl.across[k][0] = len > 1.0e-6 ? sum[0] / len : 0.0;
    sl.across[k][1] = len > 1.0e-6 ? sum[1] / len : 0.0;
  }
}

// Whether point k, lifted off level ground by a face that rises on side s
// of it, comes down onto that ground on the other side within the pitch
// (two probes in a row at one height below the point): its ground's
// height and the steps across it that hold its fold. The ball the levels
// are laid for rests on the ground next to a face it touches later than
// the tool, whose corner or rim lifts it there; the tool's own fold lies
// a little farther out.
bool LiftedBy(const Slide& sl, int k, int s, const NSplbfPlyLPnt* probe, double pitch,
              double level) {
  const double h0 = sl.pts[k].cpntA[2];
  const NSplbfPlyLPnt* face = &probe[(2 * k + s) * kSteps];
  const NSplbfPlyLPnt* away = &probe[(2 * k + 1 - s) * kSteps];
  if (!(face[0].cpntA[2] > h0 + level)) return false;
  for (int j = 0; j + 1 < kSteps; ++j) {
    const double g = away[j].cpntA[2];
    if (!(g < h0 - level) || g <= kNoFloor / 2.0) continue;
    if (std::fabs(away[j + 1].cpntA[2] - g) > level) continue;
    sl.side[k] = s == 0 ? 1 : -1;
    sl.lo[k] = pitch * j / kSteps;
    sl.hi[k] = pitch * (j + 1) / kSteps;
    sl.ground[k] = g;
    return true;
  }
  return false;
}

// Every point probed across its path at each quarter of the pitch, on both
// sides: the side where level ground meets a face rising within the pitch
// (ground falling away, or nothing under the tool, is no fold; a face on
// both sides, a channel, is left as laid), with the step that holds the
// fold; or, for a point lifted by a face beside it, the side away from the
// face where it comes down onto level ground (LiftedBy); each as `how`
// asks. 0; -2 a drop failed.
int FindSides(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, double pitch, double level,
              int how, NSplbfPlyLPnt* probe) {
  int m = 0;
  for (int k = 0; k < sl.n; ++k) {
    for (int s = 0; s < 2; ++s) {
      for (int j = 1; j <= kSteps; ++j) {
        Place(sl, k, (s == 0 ? -1.0 : 1.0) * pitch * j / kSteps, &probe[m++]);
      }
    }
  }
  if (prj::DropWholeTool(tar, cal, m, probe) < 0) return -2;
  for (int k = 0; k < sl.n; ++k) {
    sl.ground[k] = kNoFloor;
    if (sl.across[k][0] == 0.0 && sl.across[k][1] == 0.0) continue;
    if ((how & kvnSlideLifted) != 0 &&
        (LiftedBy(sl, k, 0, probe, pitch, level) || LiftedBy(sl, k, 1, probe, pitch, level))) {
      continue;
    }
    if ((how & kvnSlideResting) == 0) continue;
    const double h0 = sl.pts[k].cpntA[2];
    int found = 0;
    for (int s = 0; s < 2; ++s) {
      const NSplbfPlyLPnt* row = &probe[(2 * k + s) * kSteps];
      int j = 0;
      while (j < kSteps && std::fabs(row[j].cpntA[2] - h0) <= level) ++j;
      if (j == kSteps || row[j].cpntA[2] < h0 + level) continue;
      ++found;
      sl.side[k] = s == 0 ? -1 : 1;
      sl.lo[k] = pitch * j / kSteps;
      sl.hi[k] = pitch * (j + 1) / kSteps;
    }
    if (found != 1) sl.side[k] = 0;
  }
  return 0;
}

// The fold between the last probe on the ground and the first on the
// face, by halving, for the m points that have a side (a lifted point's
// between its last probe lifted and its first on the ground, which then
// stands as the place it goes to, lo). 0; -2 a drop failed.
int HalveFolds(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, double level,
               NSplbfPlyLPnt* probe) {
  for (int r = 0; r < kHalvings; ++r) {
    for (int k = 0, i = 0; k < sl.n; ++k) {
      if (sl.side[k] != 0) Place(sl, k, sl.side[k] * 0.5 * (sl.lo[k] + sl.hi[k]), &probe[i++]);
    }
    if (prj::DropWholeTool(tar, cal, m, probe) < 0) return -2;
    for (int k = 0, i = 0; k < sl.n; ++k) {
      if (sl.side[k] == 0) continue;
      const NSplbfPlyLPnt& q = probe[i++];
      const double mid = 0.5 * (sl.lo[k] + sl.hi[k]);
      if (sl.ground[k] > kNoFloor) {
        (std::fabs(q.cpntA[2] - sl.ground[k]) <= level ? sl.hi[k] : sl.lo[k]) = mid;
      } else if (std::fabs(q.cpntA[2] - sl.pts[k].cpntA[2]) <= level) {
        sl.lo[k] = mid;
      } else {
        sl.hi[k] = mid;
      }
    }
  }
  for (int k = 0; k < sl.n; ++k)
    if (sl.side[k] != 0 && sl.ground[k] > kNoFloor) sl.lo[k] = sl.hi[k];
  return 0;
}

constexpr int kChord = 8;           // points at most on a turn's cut
constexpr double kCornerSin = 0.5;  // the runs turn 30 degrees from each other at least
constexpr double kOffChord = 0.1;   // sine of the least turn off a cut at its end


// A turn cut between points a and b (the points between on the cut), its
// corner v in plan and the end g that rests on the ground.
struct Turn {
  int a, b, g;
  double v[2];
  bool keep;
};

// The turn whose cut starts at point i: the run into i, the cut from i to
// b with up to kChord points on it, the run out of b (a closed path's runs
// go on across its ends, its last point its first), the runs at least
// kCornerSin apart and the cut turning off both the same way, their lines
// meeting at v within the cut's length of both ends, which is no longer
// than the pitch. False when there is none.
bool CutTurn(const NSplbfPlyLPnt* pts, int n, bool closed, int i, double tol, double pitch,
             Turn* t) {
  // The run's direction from the points a little apart: a move shorter
  // than TOLERANCE tells none.
  auto prev = [&](int k) { return k > 0 ? k - 1 : closed ? n - 2 : -1; };
  auto next = [&](int k) { return k + 1 < n ? k + 1 : closed ? 1 : -1; };
  const double* a = pts[i].cpntA;
  int pi = prev(i);
  for (int s = 0; s < kChord && pi >= 0 && PlanLen(pts[pi].cpntA, a) <= tol; ++s) pi = prev(pi);
  if (pi < 0) return false;
  const double* p = pts[pi].cpntA;
  const double u1[2] = {a[0] - p[0], a[1] - p[1]};
  const double l1 = std::hypot(u1[0], u1[1]);
  if (l1 <= tol) return false;
  for (int j = i + 1; j < n && j - i <= kChord + 1; ++j) {
    if (j + 1 == n && !closed) return false;
    const double* b = pts[j].cpntA;
    for (int k = i + 1; k < j; ++k)
      if (mch::PlanSegDist(a, b, pts[k].cpntA) > tol) return false;
    const double c[2] = {b[0] - a[0], b[1] - a[1]};
    const double len = std::hypot(c[0], c[1]);
    if (len > pitch) return false;
    int fi = next(j);
    for (int s = 0; s < kChord && fi >= 0 && PlanLen(pts[fi].cpntA, b) <= tol; ++s) fi = next(fi);
    if (fi < 0) return false;
    const double* f = pts[fi].cpntA;
    const double u2[2] = {f[0] - b[0], f[1] - b[1]};
    const double l2 = std::hypot(u2[0], u2[1]);
    if (len <= tol || l2 <= tol || std::fabs(zqCrossXY(c, u2)) < kOffChord * len * l2) continue;
    const double turn = zqCrossXY(u1, u2);
    if (std::fabs(turn) < kCornerSin * l1 * l2 || zqCrossXY(u1, c) * turn <= 0.0 ||
        zqCrossXY(c, u2) * turn <= 0.0) {
      return false;
    }
    const double along = zqCrossXY(c, u2) / turn;  // v = a + along u1 = b + back u2
    const double back = zqCrossXY(c, u1) / turn;
    if (along * l1 <= tol || -back * l2 <= tol || along * l1 > len || -back * l2 > len) {
      return false;
    }
    t->a = i;
    t->b = j;
    t->v[0] = a[0] + along * u1[0];
    t->v[1] = a[1] + along * u1[1];
    return true;
  }
  return false;
}

// The element path's box grown by its points, and its ends.
void GrowBox(NSplbfEltPPts* e) {
  const NSplbfPlyLPnt* pts = e->pntsSP;
  const int n = e->numPnt;
  double box[3][2] = {{pts[0].cpntA[0], pts[0].cpntA[0]},
                      {pts[0].cpntA[1], pts[0].cpntA[1]},
                      {pts[0].cpntA[2], pts[0].cpntA[2]}};
  for (int k = 1; k < n; ++k) {
    for (int c = 0; c < 3; ++c) {
      box[c][0] = std::fmin(box[c][0], pts[k].cpntA[c]);
      box[c][1] = std::fmax(box[c][1], pts[k].cpntA[c]);
    }
  }
  for (int c = 0; c < 3; ++c) {
    e->boxAA[c][0] = std::fmin(e->boxAA[c][0], box[c][0]);
    e->boxAA[c][1] = std::fmax(e->boxAA[c][1], box[c][1]);
    e->stPntA[c] = pts[0].cpntA[c];
    e->edPntA[c] = pts[n - 1].cpntA[c];
  }
}

// Point p put at its slid place q, d across its path along `across`.
void MoveTo(NSplbfPlyLPnt* p, const NSplbfPlyLPnt& q, double d, const double* across) {
  for (int c = 0; c < 2; ++c) {
    if (p->xyA[c] == p->cpntA[c]) p->xyA[c] += d * across[c];
    p->cpntA[c] = q.cpntA[c];
  }
  p->cpntA[2] = q.cpntA[2];
  std::memcpy(p->tpntA, q.tpntA, sizeof q.tpntA);
}

// Whether a level of the index lies on the side of point k away from its
// face, about a pitch off: within half a pitch of the place a pitch away.
bool Backed(const Slide& sl, int k, KvnLvlIdx* levels, double pitch) {
  const double* c = sl.pts[k].cpntA;
  const double px = c[0] - sl.side[k] * pitch * sl.across[k][0];
  const double py = c[1] - sl.side[k] * pitch * sl.across[k][1];
  double near[2];
  return kvnLvlNear(levels, px, py, near) && std::hypot(near[0] - px, near[1] - py) <= 0.5 * pitch;
}

// Whether no level of the index lies nearer the fold of lifted point k
// than the point itself (within TOLERANCE): the level nearest the fold
// reaches the ground there, by a detour (a lifted point) or sliding into it
// (one resting on the ground), and the levels behind it stay as laid.
bool NearestToFold(const Slide& sl, int k, KvnLvlIdx* levels, double tol) {
  const double* c = sl.pts[k].cpntA;
  const double fx = c[0] + sl.side[k] * sl.lo[k] * sl.across[k][0];
  const double fy = c[1] + sl.side[k] * sl.lo[k] * sl.across[k][1];
  double near[2];
  return !kvnLvlNear(levels, fx, fy, near) ||
         std::hypot(near[0] - fx, near[1] - fy) >= sl.lo[k] - tol;
}

// Point p put at q, a place the tool goes to off its path.
void PutExt(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& q, NSplbfPlyLPnt* out) {
  *out = p;
  for (int c = 0; c < 2; ++c) {
    if (out->xyA[c] == out->cpntA[c]) out->xyA[c] = q.cpntA[c];
  }
  std::memcpy(out->cpntA, q.cpntA, sizeof q.cpntA);
  std::memcpy(out->tpntA, q.tpntA, sizeof q.tpntA);
}

// Where a run of points on a detour (round[k] 1, slid places in `at`)
// ends beside a point of its path that has none, the tool goes on from the
// slid place at that end along the fold, towards that point, as far as it
// keeps resting on the same ground, but no farther than that point: where
// the feet of two faces meet in a concave corner of the ground, the point
// beside the run hangs on both faces, and the corner where the tool rests
// touching both lies past the run's last slid place. ext[2 k] the place
// past the start k of a run, ext[2 j + 1] that past its end j, each where
// has[] is 1. 0; -1 no memory; -2 a drop failed.
int RunEnds(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
            const NSplbfPlyLPnt* at, const int* to, const std::uint8_t* round, double level,
            NSplbfPlyLPnt* ext, std::uint8_t* has) {
  const int n = sl.n;
  const double tol = cal->tol;
  BmAreaSet held{uid};
  auto* dir = held.Take<double[3]>(2 * static_cast<std::int64_t>(n));  // plan unit, length
  auto* lo = held.Take<double>(2 * static_cast<std::int64_t>(n));
  auto* hi = held.Take<double>(2 * static_cast<std::int64_t>(n));
  auto* probe = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(n) * kSteps);
  if (dir == nullptr || lo == nullptr || hi == nullptr || probe == nullptr) return -1;
  // The end's run point r, its inner neighbour in the run (-1 none) and
  // the point beside the run.
  auto setEnd = [&](int slot, int r, int inner, int beside) {
    const double* a = at[to[r]].cpntA;
    const double* b = sl.pts[beside].cpntA;
    double u[2];
    if (inner >= 0) {
      u[0] = a[0] - at[to[inner]].cpntA[0];
      u[1] = a[1] - at[to[inner]].cpntA[1];
    } else {
      u[0] = -sl.across[r][1];
      u[1] = sl.across[r][0];
      if (u[0] * (b[0] - a[0]) + u[1] * (b[1] - a[1]) < 0.0) u[0] = -u[0], u[1] = -u[1];
    }
    const double len = std::hypot(u[0], u[1]);
    const double reach = PlanLen(sl.pts[r].cpntA, b);
    if (len <= 1.0e-9 || reach <= tol) return;
    has[slot] = 1;
    dir[slot][0] = u[0] / len;
    dir[slot][1] = u[1] / len;
    dir[slot][2] = reach;
  };
  for (int k = 0; k < 2 * n; ++k) has[k] = 0;
  for (int k = 0; k < n; ++k) {
    if (round[k] == 0) continue;
    int last = k;
    while (last + 1 < n && round[last + 1] != 0) ++last;
    if (k > 0) setEnd(2 * k, k, last > k ? k + 1 : -1, k - 1);
    if (last + 1 < n) setEnd(2 * last + 1, last, last > k ? last - 1 : -1, last + 1);
    k = last;
  }
  auto place = [&](int slot, double t, NSplbfPlyLPnt* q) {
    const int r = slot / 2;
    *q = at[to[r]];
    q->cpntA[0] += t * dir[slot][0];
    q->cpntA[1] += t * dir[slot][1];
    q->cpntA[2] = kNoFloor;
    q->zchgflg = 0;
  };
  int m = 0;
  for (int k = 0; k < 2 * n; ++k) {
    if (has[k] == 0) continue;
    for (int j = 1; j <= kSteps; ++j) place(k, dir[k][2] * j / kSteps, &probe[m++]);
  }
  if (m == 0) return 0;
  if (prj::DropWholeTool(tar, cal, m, probe) < 0) return -2;
  auto grounded = [&](int slot, const NSplbfPlyLPnt& q) {
    return std::fabs(q.cpntA[2] - sl.ground[slot / 2]) <= level;
  };
  int open = 0;
  for (int k = 0, i = 0; k < 2 * n; ++k) {
    if (has[k] == 0) continue;
    int j = 0;
    while (j < kSteps && grounded(k, probe[i + j])) ++j;
    lo[k] = dir[k][2] * j / kSteps;
    hi[k] = j < kSteps ? dir[k][2] * (j + 1) / kSteps : lo[k];
    open += hi[k] > lo[k] ? 1 : 0;
    i += kSteps;
  }
  for (int r = 0; r < kHalvings && open > 0; ++r) {
    int i = 0;
    for (int k = 0; k < 2 * n; ++k)
      if (has[k] != 0 && hi[k] > lo[k]) place(k, 0.5 * (lo[k] + hi[k]), &probe[i++]);
    if (prj::DropWholeTool(tar, cal, i, probe) < 0) return -2;
    i = 0;
    for (int k = 0; k < 2 * n; ++k) {
      if (has[k] == 0 || !(hi[k] > lo[k])) continue;
      (grounded(k, probe[i++]) ? lo[k] : hi[k]) = 0.5 * (lo[k] + hi[k]);
    }
  }
  int e = 0;
  for (int k = 0; k < 2 * n; ++k) {
    if (has[k] == 0) continue;
    if (lo[k] <= tol) {
      has[k] = 0;
      continue;
    }
    place(k, lo[k], &ext[e++]);
  }
  if (e == 0) return 0;
  if (prj::DropWholeTool(tar, cal, e, ext) < 0) return -2;
  // Spread the dropped places to their slots, from the last down.
  for (int k = 2 * n - 1; k >= 0; --k) {
    if (has[k] == 0) continue;
    ext[k] = ext[--e];
    if (!grounded(k, ext[k])) has[k] = 0;
  }
  return 0;
}

// The points of e with a slid place (to[k] >= 0, their places in `at`)
// put there, but for the runs of those that stay (round[k] 1), which are
// cut at their slid places too, on a detour: on reaching the point after a
// run (its last point at the end of e), the tool goes back along the run's
// slid places to the point before it (its first point at the start of e),
// and along the run again. 0; -1 no memory (e unchanged).
int Detours(NSplbfEltPPts* e, const Slide& sl, const NSplbfPlyLPnt* at, const int* to,
            const std::uint8_t* round, double most, std::int32_t uid, const NSplbfPlyLPnt* ext,
            const std::uint8_t* has, int** srcOut) {
  const int n = e->numPnt;
  int* src = nullptr;
  NSplbfPlyLPnt* out = nullptr;
  auto slidTo = [&](int o, int i) {
    MoveTo(&out[o], at[to[i]], sl.side[i] * std::fmin(sl.lo[i], most), sl.across[i]);
    src[o] = i;
  };
  std::int64_t extra = 0;
  for (int k = 0; k < n; ++k) {
    if (round[k] == 0) continue;
    int last = k;
    while (last + 1 < n && round[last + 1] != 0) ++last;
    extra += 2 * (last - k + 1) + (k > 0 ? 2 : 0) + (last + 1 < n ? 2 : 0);
    k = last;
  }
  if (n + extra > INT32_MAX / 2) return -1;
  out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + extra, sizeof(NSplbfPlyLPnt)));
  src = static_cast<int*>(BmAllocAry(uid, n + extra, sizeof(int)));
  if (out == nullptr || src == nullptr) {
    if (out != nullptr) BmFreeArea(out);
    if (src != nullptr) BmFreeArea(src);
    return -1;
  }
  for (std::int64_t k = 0; k < n + extra; ++k) src[k] = -1;
  const NSplbfPlyLPnt* pts = sl.pts;
  int o = 0;
  for (int k = 0; k < n;) {
    if (round[k] == 0) {
      out[o] = pts[k];
      if (to[k] >= 0) slidTo(o, k);
      ++o;
      ++k;
      continue;
    }
    int last = k;
    while (last + 1 < n && round[last + 1] != 0) ++last;
    for (int i = k; i <= last; ++i) out[o++] = pts[i];
    if (last + 1 < n) {
      out[o] = pts[last + 1];
      if (to[last + 1] >= 0) slidTo(o, last + 1);
      ++o;
      if (has[2 * last + 1] != 0) PutExt(pts[last], ext[2 * last + 1], &out[o++]);
    }
    for (int i = last; i >= k; --i) {
      out[o] = pts[i];
      slidTo(o++, i);
    }
    if (k > 0 && has[2 * k] != 0) PutExt(pts[k], ext[2 * k], &out[o++]);
    if (k > 0) {
      out[o] = pts[k - 1];
      if (to[k - 1] >= 0) slidTo(o, k - 1);
      ++o;
    }
    for (int i = k; i <= last; ++i) out[o++] = pts[i];
    k = last + 1;
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = o;
  *srcOut = src;
  return 0;
}

// How far the kept end k of an open level reaches on along its slide,
// from its slid place d0 across its path: to the last place where the tool
// still stands within TOLERANCE of the ground it rests on at k. The ground
// beyond the end, along the path, is cut by the end's flat alone, which
// reaches it only as far as its centre goes: where the face rises from the
// ground tangent to it (a fillet), the flat lifts only slowly past its
// fold, and a tool standing there a little lifted cuts ground beyond the
// end that the fold leaves. 1 with the place in *q when it lies more than
// TOLERANCE past d0, 0 none; -2 a drop failed.
int EndReach(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, int k, double d0, double pitch,
             NSplbfPlyLPnt* q) {
  const double tol = cal->tol;
  const double rest = sl.pts[k].cpntA[2];
  NSplbfPlyLPnt probe[kSteps];
  for (int j = 0; j < kSteps; ++j)
    Place(sl, k, sl.side[k] * (d0 + pitch * (j + 1) / kSteps), &probe[j]);
  if (prj::DropWholeTool(tar, cal, kSteps, probe) < 0) return -2;
  int j = 0;
  while (j < kSteps && std::fabs(probe[j].cpntA[2] - rest) <= tol) ++j;
  if (j == kSteps) return 0;  // no face within the pitch
  double lo = d0 + pitch * j / kSteps, hi = d0 + pitch * (j + 1) / kSteps;
  for (int r = 0; r < kHalvings; ++r) {
    const double mid = 0.5 * (lo + hi);
    Place(sl, k, sl.side[k] * mid, q);
    if (prj::DropWholeTool(tar, cal, 1, q) < 0) return -2;
    (std::fabs(q->cpntA[2] - rest) <= tol ? lo : hi) = mid;
  }
  if (!(lo - d0 > tol)) return 0;
  Place(sl, k, sl.side[k] * lo, q);
  if (prj::DropWholeTool(tar, cal, 1, q) < 0) return -2;
  return std::fabs(q->cpntA[2] - rest) <= tol ? 1 : 0;
}

// Whether e is a path of an upright flat or bull-nose end, of at least
// `least` points, that the fold steps work on with the positive `step`
// (pitch or reach): 1 yes, 0 nothing to do, -1 arguments missing.
int FlatEndsPath(const NSplbfEltPPts* e, const NScmnfTarShp* tar, const NSkvnfCalCnd* cal,
                 int least, double step) {
  if (e == nullptr || tar == nullptr || cal == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  if ((kind != NSPRJ_FLAT && kind != NSPRJ_RADIUS) || e->numPnt < least || e->pntsSP == nullptr ||
      !(step > 0.0)) {
    return 0;
  }
  return 1;
}

// What the moves between slid points are kept off the face with.
struct ChordFill {
  NScmnfTarShp* tar;
  NSkvnfCalCnd* cal;
  double level;
  NSplbfPlyLPnt* out;
  int o;
};

constexpr int kChordDepth = 4;  // halvings of a move whose middle is put down

// Where the move from a to b over one ground cuts into the face the two
// were slid towards (the tool dropped a quarter, half or three quarters
// along it stands lifted off that ground), a place comes in between them:
// the lifted place moved back by up to `back` along `away` (in plan) to
// where the tool rests on the ground again; the moves to it and from it
// alike, `depth` times more at most. The places go to f.out. 0; -2 a drop
// failed.
int FillChord(ChordFill& f, const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b, const double* away,
              double back, int depth) {
  if (depth <= 0) return 0;
  const double ground = std::fmax(a.cpntA[2], b.cpntA[2]);
  double c[2] = {0.0, 0.0};
  bool lifted = false;
  const double along[3] = {0.5, 0.25, 0.75};
  for (const double t : along) {
    NSplbfPlyLPnt q;
    c[0] = a.cpntA[0] + t * (b.cpntA[0] - a.cpntA[0]);
    c[1] = a.cpntA[1] + t * (b.cpntA[1] - a.cpntA[1]);
    prj::ProbeAt(a, c[0], c[1], &q);
    if (prj::DropWholeTool(f.tar, f.cal, 1, &q) < 0) return -2;
    if (q.cpntA[2] > ground + f.level) {
      lifted = true;
      break;
    }
  }
  if (!lifted) return 0;
  NSplbfPlyLPnt q;
  prj::ProbeAt(a, c[0] + back * away[0], c[1] + back * away[1], &q);
  if (prj::DropWholeTool(f.tar, f.cal, 1, &q) < 0) return -2;
  if (std::fabs(q.cpntA[2] - ground) > f.level) return 0;
  double lo = 0.0, hi = back;
  for (int r = 0; r < kHalvings; ++r) {
    const double mid = 0.5 * (lo + hi);
    NSplbfPlyLPnt m;
    prj::ProbeAt(a, c[0] + mid * away[0], c[1] + mid * away[1], &m);
    if (prj::DropWholeTool(f.tar, f.cal, 1, &m) < 0) return -2;
    if (std::fabs(m.cpntA[2] - ground) <= f.level) {
      hi = mid;
      q = m;
    } else {
      lo = mid;
    }
  }
  NSplbfPlyLPnt put;
  PutExt(a, q, &put);
  if (int st = FillChord(f, a, put, away, back, depth - 1); st != 0) return st;
  f.out[f.o++] = put;
  return FillChord(f, put, b, away, back, depth - 1);
}

// The moves of e between neighbours resting on one ground, one of them or
// both slid towards a face by sl (src[k] the point of sl point k of e was
// slid from, else -1), kept off that face: slid
// round a face's convex corner, the points keep the tool off it, the move
// between them need not (FillChord). 0; -1 no memory; -2 a drop failed.
int KeepMovesOff(NSplbfEltPPts* e, const Slide& sl, const int* src, double most, double level,
                 NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid) {
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  constexpr std::int64_t kPer = (1 << kChordDepth) - 1;  // places at most per move
  int moves = 0;
  for (int k = 0; k + 1 < n; ++k)
    if (src[k] >= 0 || src[k + 1] >= 0) ++moves;
  if (moves == 0) return 0;
  const std::int64_t cap = n + kPer * static_cast<std::int64_t>(moves);
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, cap, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  ChordFill f{tar, cal, level, out, 0};
  for (int k = 0; k < n; ++k) {
    out[f.o++] = pts[k];
    if (k + 1 == n || (src[k] < 0 && src[k + 1] < 0)) continue;
    if (std::fabs(pts[k].cpntA[2] - pts[k + 1].cpntA[2]) > level) continue;
    double away[2] = {0.0, 0.0}, back = 0.0;
    const int ends[2] = {src[k], src[k + 1]};
    for (const int i : ends) {
      if (i < 0) continue;
      away[0] -= sl.side[i] * sl.across[i][0];
      away[1] -= sl.side[i] * sl.across[i][1];
      back = std::fmax(back, std::fmin(sl.lo[i], most));
    }
    const double len = std::hypot(away[0], away[1]);
    if (!(len > 1.0e-6) || !(back > cal->tol)) continue;
    away[0] /= len;
    away[1] /= len;
    if (int st = FillChord(f, pts[k], pts[k + 1], away, back, kChordDepth); st != 0) {
      BmFreeArea(out);
      return st;
    }
  }
  if (f.o == n) {
    BmFreeArea(out);
    return 0;
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = f.o;
  return 0;
}

}  // namespace

int kvnSlideFold(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                 double pitch, int* slid, KvnLvlIdx* levels, int how) {
  if (slid != nullptr) *slid = 0;
  if (const int go = FlatEndsPath(e, tar, cal, 2, pitch); go <= 0) return go;
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  const int n = e->numPnt;
  NSplbfPlyLPnt* pts = e->pntsSP;
  // The flats of the slid level and of the one on its other side still
  // overlap: it slides no farther than the flat's diameter less the pitch.
  const NSprjfCalTool* tool = cal->ctTlSetSP->calToolSP;
  const double most = 2.0 * (tool->r1 - (kind == NSPRJ_RADIUS ? tool->r : 0.0)) - pitch;
  if (!(most > cal->tol)) return 0;
  const double level = cal->tol / 4.0;  // heights within this lie on one ground
  BmAreaSet held{uid};
  Slide sl{pts, n, held.Take<double[2]>(n), held.Take<int>(n), held.Take<double>(n),
           held.Take<double>(n), held.Take<double>(n)};
  auto* probe = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(n) * kSteps);
  auto* at = held.Take<NSplbfPlyLPnt>(n);
  auto* to = held.Take<int>(n);  // the slid place of each point in `at`, -1 none
  auto* round = held.Take<std::uint8_t>(n);  // 1: the point stays, its slid place on a detour
  if (sl.across == nullptr || sl.side == nullptr || sl.lo == nullptr || sl.hi == nullptr ||
      sl.ground == nullptr || probe == nullptr || at == nullptr || to == nullptr ||
      round == nullptr) {
    return -1;
  }
  AcrossPath(sl, cal->tol);
  if (FindSides(sl, tar, cal, pitch, level, how, probe) != 0) return -2;
  int m = 0;
  for (int k = 0; k < n; ++k) m += sl.side[k] != 0 ? 1 : 0;
  if (m == 0) return 0;
  if (HalveFolds(sl, tar, cal, m, level, probe) != 0) return -2;
  for (int k = 0, i = 0; k < n; ++k) {
    if (sl.side[k] != 0) Place(sl, k, sl.side[k] * std::fmin(sl.lo[k], most), &at[i++]);
  }
  if (prj::DropWholeTool(tar, cal, m, at) < 0) return -2;
  for (int k = 0, i = 0; k < n; ++k) {
    to[k] = -1;
    if (sl.side[k] == 0) continue;
    const NSplbfPlyLPnt& q = at[i++];
    const double rest = sl.ground[k] > kNoFloor ? sl.ground[k] : pts[k].cpntA[2];
    if (std::fabs(q.cpntA[2] - rest) > level || std::fmin(sl.lo[k], most) <= cal->tol) continue;
    if (sl.ground[k] > kNoFloor && levels != nullptr && !NearestToFold(sl, k, levels, cal->tol))
      continue;
    to[k] = i - 1;
  }
  // The ground a point leaves is cut by the level on its other side;
  // where none lies there (the outermost level, at the area's outline) the
  // point stays, and the tool goes to its slid place on a detour.
  int count = 0, alone = 0;
  for (int k = 0; k < n; ++k) {
    round[k] = 0;
    if (to[k] < 0) continue;
    ++count;
    // A lifted point's level cuts the face: it stays, and visits its
    // fold on a detour.
    if (sl.ground[k] > kNoFloor || (levels != nullptr && !Backed(sl, k, levels, pitch))) {
      round[k] = 1;
      ++alone;
    }
  }
  // The ends of an open level of the area keep their places too, the tool
  // going from the first to its slid place and from the last slid place
  // back to the last: the ground beyond an end, along the path, is cut by
  // the ends of the levels beside it alone, and an end slid away from one
  // of them would leave the ground between the two.
  const bool open = levels != nullptr && e->opnflg != 1;
  const bool keepFirst = open && to[0] >= 0 && round[0] == 0;
  const bool keepLast = open && to[n - 1] >= 0 && round[n - 1] == 0;
  const NSplbfPlyLPnt first = pts[0], last = pts[n - 1];
  NSplbfPlyLPnt reach[2];
  int reaches[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    const int k = s == 0 ? 0 : n - 1;
    if (!(s == 0 ? keepFirst : keepLast)) continue;
    reaches[s] = EndReach(sl, tar, cal, k, std::fmin(sl.lo[k], most), pitch, &reach[s]);
    if (reaches[s] < 0) return reaches[s];
  }
  if (alone > 0) {
    auto* ext = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(n));
    auto* has = held.Take<std::uint8_t>(2 * static_cast<std::int64_t>(n));
    if (ext == nullptr || has == nullptr) return -1;
    if (int st = RunEnds(sl, tar, cal, uid, at, to, round, level, ext, has); st != 0) return st;
    int* src = nullptr;
    if (Detours(e, sl, at, to, round, most, uid, ext, has, &src) != 0) return -1;
    const int st = KeepMovesOff(e, sl, src, most, level, tar, cal, uid);
    BmFreeArea(src);
    if (st != 0) return st;
  } else {
    auto* src = held.Take<int>(n);
    if (src == nullptr) return -1;
    for (int k = 0; k < n; ++k) {
      src[k] = to[k] >= 0 ? k : -1;
      if (to[k] >= 0) MoveTo(&pts[k], at[to[k]], sl.side[k] * std::fmin(sl.lo[k], most), sl.across[k]);
    }
    if (int st = KeepMovesOff(e, sl, src, most, level, tar, cal, uid); st != 0) return st;
  }
  if (keepFirst || keepLast) {
    const int m0 = e->numPnt;
    const int m1 = m0 + (keepFirst ? 1 : 0) + (keepLast ? 1 : 0) + reaches[0] + reaches[1];
    auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, m1, sizeof(NSplbfPlyLPnt)));
    if (out == nullptr) return -1;
    int o = 0;
    if (keepFirst) out[o++] = first;
    if (reaches[0] != 0) PutExt(first, reach[0], &out[o++]);
    std::memcpy(&out[o], e->pntsSP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(m0));
    o += m0;
    if (reaches[1] != 0) PutExt(last, reach[1], &out[o++]);
    if (keepLast) out[o++] = last;
    BmFreeArea(e->pntsSP);
    e->pntsSP = out;
    e->numPnt = o;
  }
  if (count > 0) GrowBox(e);
  if (slid != nullptr) *slid = count;
  return 0;
}

int kvnFoldCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                   double pitch, int* put) {
  if (put != nullptr) *put = 0;
  if (const int go = FlatEndsPath(e, tar, cal, 4, pitch); go <= 0) return go;
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  const double tol = cal->tol;
  const double level = tol / 4.0;  // heights within this lie on one ground
  BmAreaSet held{uid};
  auto* turns = held.Take<Turn>(n);
  auto* at = held.Take<NSplbfPlyLPnt>(n);
  if (turns == nullptr || at == nullptr) return -1;
  // The cuts with one end on level ground (the run on its side level too)
  // and the other lifted off it by a face.
  const bool closed = std::hypot(pts[0].cpntA[0] - pts[n - 1].cpntA[0],
                                 pts[0].cpntA[1] - pts[n - 1].cpntA[1]) <= tol &&
                      std::fabs(pts[0].cpntA[2] - pts[n - 1].cpntA[2]) <= level;
  int m = 0;
  for (int i = closed ? 0 : 1; i + 2 < n; ++i) {
    Turn t;
    if (!CutTurn(pts, n, closed, i, tol, pitch, &t)) continue;
    const double za = pts[t.a].cpntA[2], zb = pts[t.b].cpntA[2];
    const bool aLow = za < zb;
    t.g = aLow ? t.a : t.b;
    // The run's other end on the ground's side.
    const int run = aLow ? (t.a > 0 ? t.a - 1 : n - 2) : (t.b + 1 < n ? t.b + 1 : 1);
    if (std::fabs(pts[run].cpntA[2] - pts[t.g].cpntA[2]) > level ||
        std::fabs(za - zb) <= level) {
      continue;
    }
    at[m] = pts[t.g];
    at[m].cpntA[0] = t.v[0];
    at[m].cpntA[1] = t.v[1];
    at[m].cpntA[2] = kNoFloor;
    at[m].zchgflg = 0;
    turns[m++] = t;
    i = t.b - 1;
  }
  if (m == 0) return 0;
  // Dropped as the points are: a tool that only touches a face's top edge
  // with its rim takes the thinner tool's drop.
  auto* thin = held.Take<NSplbfPlyLPnt>(m);
  if (thin == nullptr) return -1;
  if (prj::DropTouchingTool(tar, cal, m, at, thin, tol / 4.0) < 0) return -2;
  // The corners the tool rests at on the cut's ground.
  int keep = 0;
  for (int k = 0; k < m; ++k) {
    turns[k].keep = at[k].zchgflg == 1 &&
                    std::fabs(at[k].cpntA[2] - pts[turns[k].g].cpntA[2]) <= level;
    keep += turns[k].keep ? 1 : 0;
  }
  if (keep == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + keep, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0, i = 0;
  for (int k = 0; k < m; ++k) {
    if (!turns[k].keep) continue;
    for (; i <= turns[k].a; ++i) out[o++] = pts[i];
    // The corner in the cut's place: its points give way.
    NSplbfPlyLPnt& c = out[o++];
    c = at[k];
    const NSplbfPlyLPnt& g = pts[turns[k].g];
    for (int x = 0; x < 2; ++x) c.xyA[x] = g.xyA[x] == g.cpntA[x] ? c.cpntA[x] : g.xyA[x];
    i = turns[k].b;
  }
  for (; i < n; ++i) out[o++] = pts[i];
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = o;
  GrowBox(e);
  if (put != nullptr) *put = keep;
  return 0;
}

namespace {

constexpr int kRing = 16;           // probes round a point for the face beside it
constexpr int kFootSteps = 16;      // probes along a foot over the reach
constexpr int kMoveHalvings = 10;   // halvings of a move that holds a fold
constexpr double kTurnSin = 0.5;    // the second face turns 30 degrees from the first at least

// Point p moved in plan by (vx, vy), to be dropped from below everything.
void Shift(const NSplbfPlyLPnt& p, double vx, double vy, NSplbfPlyLPnt* q) {
  prj::ProbeAt(p, p.cpntA[0] + vx, p.cpntA[1] + vy, q);
}

// How a dropped probe stands against ground at height h: 0 on it (within
// level), 1 lifted by a face, -1 below it or over nothing.
int Against(const NSplbfPlyLPnt& q, double h, double level) {
  if (q.zchgflg != 1) return -1;
  if (q.cpntA[2] > h + level) return 1;
  return q.cpntA[2] >= h - level ? 0 : -1;
}

// Drops the m probes q as the path's points are dropped. 0; -2 a drop
// failed.
int Drop(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* q, NSplbfPlyLPnt* thin) {
  return m <= 0 || prj::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) >= 0 ? 0 : -2;
}

// A place where a pass leaves level ground for a face or comes down a face
// onto it: the point resting on the ground and the lifted point beside it,
// the last place on the ground between them, w the plan direction towards
// the face there, and what the walk along the foot found each way (the
// tool rests on the ground up to lo, dropped there at end; a corner).
struct Exit {
  int at;
  int to;
  NSplbfPlyLPnt from;
  double w[2];
  double lo[2], hi[2];
  NSplbfPlyLPnt end[2];
  bool corner[2];
};

// The points of e resting on level ground (the run beside them level too)
// next to a point lifted off it by a face: how many, in ex.
int FindExits(const NSplbfPlyLPnt* pts, int n, double tol, double level, Exit* ex) {
  int m = 0;
  for (int k = 0; k < n; ++k) {
    const double h = pts[k].cpntA[2];
    int up = -1;
    bool flat = false;
    for (int j = k - 1; j <= k + 1; j += 2) {
      if (j < 0 || j >= n || PlanLen(pts[j].cpntA, pts[k].cpntA) <= tol) continue;
      if (pts[j].cpntA[2] > h + level) up = j;
      flat = flat || std::fabs(pts[j].cpntA[2] - h) <= level;
    }
    if (up >= 0 && flat) {
      ex[m].at = k;
      ex[m].to = up;
      ex[m++].from = pts[k];
    }
  }
  return m;
}

// The last place on the ground on the move from each exit to its lifted
// point, by halving (the points lie a scan pitch or more apart, the fold
// between them). lo, hi: m doubles of work. 0; -2 a drop failed.
int FoldOnMoves(const NSplbfPlyLPnt* pts, Exit* ex, int m, double level, NScmnfTarShp* tar,
                NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin, double* lo,
                double* hi) {
  for (int i = 0; i < m; ++i) lo[i] = 0.0, hi[i] = 1.0;
  for (int r = 0; r < kMoveHalvings; ++r) {
    for (int i = 0; i < m; ++i) {
      const double* a = pts[ex[i].at].cpntA;
      const double* b = pts[ex[i].to].cpntA;
      const double t = 0.5 * (lo[i] + hi[i]);
      Shift(pts[ex[i].at], t * (b[0] - a[0]), t * (b[1] - a[1]), &probe[i]);
    }
    if (Drop(tar, cal, m, probe, thin) != 0) return -2;
    for (int i = 0; i < m; ++i) {
      const double t = 0.5 * (lo[i] + hi[i]);
      if (Against(probe[i], pts[ex[i].at].cpntA[2], level) == 0) {
        lo[i] = t;
        ex[i].from = probe[i];
      } else {
        hi[i] = t;
      }
    }
  }
  return 0;
}

// The face beside each exit's place on the ground: w the mean of the
// ring's directions whose probes lift off the ground; none (w zero) where
// no probe lifts or the lifted ones span half the ring or more (the place
// lies in a corner already). 0; -2 a drop failed.
int FaceSides(const NSplbfPlyLPnt* pts, Exit* ex, int m, double near, double level,
              NScmnfTarShp* tar, NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin) {
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < kRing; ++j) {
      const double a = kZ2Pi * j / kRing;
      Shift(ex[i].from, near * std::cos(a), near * std::sin(a), &probe[i * kRing + j]);
    }
  }
  if (Drop(tar, cal, m * kRing, probe, thin) != 0) return -2;
  for (int i = 0; i < m; ++i) {
    double w[2] = {0.0, 0.0};
    int up = 0;
    for (int j = 0; j < kRing; ++j) {
      if (Against(probe[i * kRing + j], pts[ex[i].at].cpntA[2], level) != 1) continue;
      const double a = kZ2Pi * j / kRing;
      w[0] += std::cos(a), w[1] += std::sin(a), ++up;
    }
    const double len = std::hypot(w[0], w[1]);
    const bool one = up > 0 && up < kRing / 2 && len > 1.0e-9;
    ex[i].w[0] = one ? w[0] / len : 0.0;
    ex[i].w[1] = one ? w[1] / len : 0.0;
  }
  return 0;
}

// Way s (0 or 1) along the foot of exit x: w turned by -90 or 90 degrees.
void Way(const Exit& x, int s, double* d) {
  d[0] = s == 0 ? x.w[1] : -x.w[1];
  d[1] = s == 0 ? -x.w[0] : x.w[0];
}

// Along the foot both ways from each exit's place with a face, up to
// reach, until the tool first stands off the ground; how many ways end so
// within reach. 0 or more; -2 a drop failed.
int WalkFeet(const NSplbfPlyLPnt* pts, Exit* ex, int m, double reach, double level,
             NScmnfTarShp* tar, NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin) {
  for (int i = 0; i < m; ++i) {
    for (int s = 0; s < 2; ++s) {
      ex[i].corner[s] = false;
      ex[i].lo[s] = 0.0;
      ex[i].hi[s] = -1.0;  // no face within reach, or the ground falls away
      double d[2];
      Way(ex[i], s, d);
      for (int j = 1; j <= kFootSteps; ++j) {
        const double t = reach * j / kFootSteps;
        Shift(ex[i].from, t * d[0], t * d[1], &probe[(2 * i + s) * kFootSteps + j - 1]);
      }
    }
  }
  if (Drop(tar, cal, 2 * m * kFootSteps, probe, thin) != 0) return -2;
  int live = 0;
  for (int i = 0; i < m; ++i) {
    if (ex[i].w[0] == 0.0 && ex[i].w[1] == 0.0) continue;
    const double h = pts[ex[i].at].cpntA[2];
    for (int s = 0; s < 2; ++s) {
      for (int j = 0; j < kFootSteps; ++j) {
        const NSplbfPlyLPnt& q = probe[(2 * i + s) * kFootSteps + j];
        const int a = Against(q, h, level);
        if (a == 0) {
          ex[i].lo[s] = reach * (j + 1) / kFootSteps;
          ex[i].end[s] = q;
          continue;
        }
        if (a == 1) ex[i].hi[s] = reach * (j + 1) / kFootSteps, ++live;
        break;
      }
    }
  }
  return live;
}

// The place each live way ends by halving; a corner where the tool there
// still touches the first face and a second face, turned from it by 30
// degrees at least, stops it. 0; -2 a drop failed.
int CornersAtEnds(const NSplbfPlyLPnt* pts, Exit* ex, int m, double near, double level,
                  NScmnfTarShp* tar, NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe,
                  NSplbfPlyLPnt* thin) {
  for (int r = 0; r < kHalvings; ++r) {
    int j = 0;
    for (int i = 0; i < m; ++i) {
      for (int s = 0; s < 2; ++s) {
        if (ex[i].hi[s] < 0.0) continue;
        double d[2];
        Way(ex[i], s, d);
        const double t = 0.5 * (ex[i].lo[s] + ex[i].hi[s]);
        Shift(ex[i].from, t * d[0], t * d[1], &probe[j++]);
      }
    }
    if (Drop(tar, cal, j, probe, thin) != 0) return -2;
    j = 0;
    for (int i = 0; i < m; ++i) {
      for (int s = 0; s < 2; ++s) {
        if (ex[i].hi[s] < 0.0) continue;
        const double t = 0.5 * (ex[i].lo[s] + ex[i].hi[s]);
        const NSplbfPlyLPnt& q = probe[j++];
        if (Against(q, pts[ex[i].at].cpntA[2], level) == 0) {
          ex[i].lo[s] = t;
          ex[i].end[s] = q;
        } else {
          ex[i].hi[s] = t;
        }
      }
    }
  }
  const double c = std::sqrt(1.0 - kTurnSin * kTurnSin);
  int j = 0;
  for (int i = 0; i < m; ++i) {
    for (int s = 0; s < 2; ++s) {
      if (ex[i].hi[s] < 0.0) continue;
      double d[2];
      Way(ex[i], s, d);
      const Exit& x = ex[i];
      Shift(x.end[s], near * x.w[0], near * x.w[1], &probe[j++]);
      Shift(x.end[s], near * (c * d[0] - kTurnSin * x.w[0]), near * (c * d[1] - kTurnSin * x.w[1]),
            &probe[j++]);
    }
  }
  if (Drop(tar, cal, j, probe, thin) != 0) return -2;
  j = 0;
  for (int i = 0; i < m; ++i) {
    for (int s = 0; s < 2; ++s) {
      if (ex[i].hi[s] < 0.0) continue;
      const double h = ex[i].end[s].cpntA[2];
      ex[i].corner[s] = Against(probe[j], h, level) == 1 && Against(probe[j + 1], h, level) == 1 &&
                        ex[i].lo[s] > cal->tol;
      j += 2;
    }
  }
  return 0;
}

// Keeps the corners no point of e stands at, each once: from the exit
// nearest to it along the foot. How many are kept.
int KeepCorners(const NSplbfPlyLPnt* pts, int n, Exit* ex, int m, double tol) {
  int keep = 0;
  for (int i = 0; i < m; ++i) {
    for (int s = 0; s < 2; ++s) {
      if (!ex[i].corner[s]) continue;
      const double* c = ex[i].end[s].cpntA;
      for (int k = 0; k < n && ex[i].corner[s]; ++k) ex[i].corner[s] = PlanLen(pts[k].cpntA, c) > tol;
      for (int j = 0; j < m && ex[i].corner[s]; ++j) {
        for (int t = 0; t < 2; ++t) {
          if ((j == i && t == s) || !ex[j].corner[t] || PlanLen(ex[j].end[t].cpntA, c) > 8.0 * tol)
            continue;
          if (ex[j].lo[t] < ex[i].lo[s] || (ex[j].lo[t] == ex[i].lo[s] && j * 2 + t < i * 2 + s))
            ex[i].corner[s] = false;
        }
      }
      keep += ex[i].corner[s] ? 1 : 0;
    }
  }
  return keep;
}

}  // namespace

int kvnVisitFootCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                        double reach, int* put) {
  if (put != nullptr) *put = 0;
  if (const int go = FlatEndsPath(e, tar, cal, 2, reach); go <= 0) return go;
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  const double tol = cal->tol;
  const double level = tol / 4.0;  // heights within this lie on one ground
  const double near = 4.0 * tol;   // how far a probe steps off a place
  BmAreaSet held{uid};
  auto* ex = held.Take<Exit>(n);
  if (ex == nullptr) return -1;
  const int m = FindExits(pts, n, tol, level, ex);
  if (m == 0) return 0;
  const std::int64_t most = static_cast<std::int64_t>(m) * 2 * kFootSteps;  // >= kRing each
  auto* probe = held.Take<NSplbfPlyLPnt>(most);
  auto* thin = held.Take<NSplbfPlyLPnt>(most);
  auto* lo = held.Take<double>(m);
  auto* hi = held.Take<double>(m);
  if (probe == nullptr || thin == nullptr || lo == nullptr || hi == nullptr) return -1;
  if (FoldOnMoves(pts, ex, m, level, tar, cal, probe, thin, lo, hi) != 0) return -2;
  if (FaceSides(pts, ex, m, near, level, tar, cal, probe, thin) != 0) return -2;
  const int live = WalkFeet(pts, ex, m, reach, level, tar, cal, probe, thin);
  if (live < 0) return -2;
  if (live == 0) return 0;
  if (CornersAtEnds(pts, ex, m, near, level, tar, cal, probe, thin) != 0) return -2;
  const int keep = KeepCorners(pts, n, ex, m, tol);
  if (keep == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(uid, n + 3 * static_cast<std::int64_t>(keep), sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  // The visits of an exit: from its place on the ground on the move to
  // its lifted point (between the two), or from the exit itself where that
  // place lies on it.
  int o = 0;
  auto visit = [&](const Exit& x, bool apart) {
    const NSplbfPlyLPnt& back = apart ? x.from : pts[x.at];
    if (apart) out[o++] = x.from;
    for (int s = 0; s < 2; ++s) {
      if (!x.corner[s]) continue;
      out[o++] = x.end[s];
      out[o++] = back;
    }
  };
  for (int k = 0, i = 0; k < n; ++k) {
    while (i < m && ex[i].at < k) ++i;
    const Exit* x =
        i < m && ex[i].at == k && (ex[i].corner[0] || ex[i].corner[1]) ? &ex[i] : nullptr;
    const bool apart = x != nullptr && PlanLen(x->from.cpntA, pts[k].cpntA) > tol;
    if (x != nullptr && apart && x->to < k) visit(*x, true);
    out[o++] = pts[k];
    if (x != nullptr && (!apart || x->to > k)) visit(*x, apart);
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = o;
  GrowBox(e);
  if (put != nullptr) *put = keep;
  return 0;
}
