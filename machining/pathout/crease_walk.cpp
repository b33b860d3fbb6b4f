// Walks of an upright flat or bull-nose end along the creases where two
// faces meet, from the straight passes that cross them.
//
// Where two rising faces meet in a concave crease (the walls of a pocket at
// its corner), the flat's rim reaches the strip of each face beside the
// crease only from the tool standing against both faces at once. A straight
// pass crossing the crease at a slant stands there at one place alone, and
// its neighbour a pitch away in plan crosses the crease farther along it by
// the pitch over the sine of the angle between them: the strips between the
// crossings stay (with 45 degree walls, 0.17 high at a pitch of 1.09 and an
// angle of 18 degrees). So from each crossing the tool walks along the
// crease both ways, against both faces, until it stands half a pitch from
// its pass (the walk of the neighbour's crossing meets it there), and
// comes back; where the crease ends a little beyond, the walk goes on to
// its end (the neighbour may pass above the top of a wall or beside a
// corner of the floor without crossing it).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"

namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr double kTurnCos = 0.866;   // the touches turn 30 degrees at least across a crease
constexpr int kCrossHalvings = 12;   // halvings of the move that crosses a crease
constexpr int kBottomHalvings = 10;  // halvings across the crease at each step
constexpr double kWalkEnd = 0.6;     // a walk ends this many pitches from its pass
constexpr double kWalkAhead = 1.0;   // unless the crease ends within this many more
constexpr double kWalkMost = 8.0;    // and this many pitches along the crease at most
constexpr int kStepsPerPitch = 4;    // steps along the crease per pitch

// A crossing of a crease by the move from point at to at + 1: the uphill
// plan directions of the two faces (from the touches, a on the side of
// point at), the place where the tool stands against both, and the walks
// both ways (their points in walk[s][0 .. got[s] - 1]).
struct Crossing {
  int at;
  double ua[2], ub[2];
  double lo, hi;  // the move's parameter: on a's face at lo, on b's at hi
  NSplbfPlyLPnt place;
  bool live;
  int got[2];
  int kept[2];  // the walk's points up to kWalkEnd pitches from the pass (-1 short of it)
  bool walking[2];
  double dir[2][2];  // the plan direction each walk goes on in
  NSplbfPlyLPnt* walk[2];
};

// The plan direction from the tool's reference point to its touch, where
// the tool touches on its rim or corner (beyond the flat's radius less
// TOLERANCE); false where it touches under its flat.
bool RimDir(const NSplbfPlyLPnt& p, double flat, double tol, double* u) {
  const double dx = p.tpntA[0] - p.cpntA[0], dy = p.tpntA[1] - p.cpntA[1];
  const double len = std::hypot(dx, dy);
  if (len < flat - tol || len <= 0.0) return false;
  u[0] = dx / len;
  u[1] = dy / len;
  return true;
}

// Point p moved to plan place (x, y), to be dropped from below everything.
void At(const NSplbfPlyLPnt& p, double x, double y, NSplbfPlyLPnt* q) { prj::ProbeAt(p, x, y, q); }

// Drops the m probes q as the path's points are dropped. 0; -2 a drop
// failed.
int Drop(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* q, NSplbfPlyLPnt* thin) {
  return m <= 0 || prj::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) >= 0 ? 0 : -2;
}

// Which face the dropped probe q touches: 1 the first (ua), -1 the second
// (ub), 0 neither (under its flat, or not dropped).
int Side(const NSplbfPlyLPnt& q, const double* ua, const double* ub, double flat, double tol) {
  double u[2];
  if (q.zchgflg != 1 || !RimDir(q, flat, tol, u)) return 0;
  const double da = u[0] * ua[0] + u[1] * ua[1], db = u[0] * ub[0] + u[1] * ub[1];
  if (da >= kTurnCos && da > db) return 1;
  if (db >= kTurnCos && db > da) return -1;
  return 0;
}

// A place on the move from point k of the pass to k + 1, at t along it.
struct OnMove {
  int k;
  double t;
};

// The pass's points and places along its moves no more than `step` apart
// in plan, each dropped: *m how many (at most `most`), where they lie in
// on. The dropped probes are in probe. 0; -2 a drop failed.
int Samples(const NSplbfPlyLPnt* pts, int n, double step, std::int64_t most, NScmnfTarShp* tar,
            NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin, OnMove* on, int* m) {
  int j = 0;
  for (int k = 0; k < n && j < most; ++k) {
    const int parts =
        k + 1 < n ? static_cast<int>(std::ceil(PlanLen(pts[k].cpntA, pts[k + 1].cpntA) / step - 1e-9))
                  : 1;
    for (int i = 0; i < std::max(parts, 1) && j < most; ++i) {
      const double t = static_cast<double>(i) / std::max(parts, 1);
      const double* a = pts[k].cpntA;
      const double* b = pts[k + 1 < n ? k + 1 : k].cpntA;
      At(pts[k], a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), &probe[j]);
      on[j++] = {k, t};
    }
  }
  *m = j;
  return Drop(tar, cal, j, probe, thin);
}

// How many probes Samples takes for the pass at `step`.
std::int64_t SampleCount(const NSplbfPlyLPnt* pts, int n, double step) {
  std::int64_t c = 1;
  for (int k = 0; k + 1 < n; ++k)
    c += std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(PlanLen(pts[k].cpntA, pts[k + 1].cpntA) / step - 1e-9)));
  return c;
}

// The places between two neighbouring samples (dropped, in probe) whose
// tools touch on their rims two faces turned from each other by 30 degrees
// at least: how many, in cx (each on one move, in the pass's order).
int FindCrossings(const NSplbfPlyLPnt* probe, const OnMove* on, int ns, double flat, double tol,
                  Crossing* cx) {
  int m = 0;
  for (int j = 0; j + 1 < ns; ++j) {
    Crossing& c = cx[m];
    if (probe[j].zchgflg != 1 || probe[j + 1].zchgflg != 1 || !RimDir(probe[j], flat, tol, c.ua) ||
        !RimDir(probe[j + 1], flat, tol, c.ub) || c.ua[0] * c.ub[0] + c.ua[1] * c.ub[1] > kTurnCos)
      continue;
    c.at = on[j].k;
    c.lo = on[j].t;
    c.hi = on[j + 1].k == on[j].k ? on[j + 1].t : 1.0;
    c.live = true;
    c.got[0] = c.got[1] = 0;
    c.kept[0] = c.kept[1] = -1;
    c.walking[0] = c.walking[1] = true;
    c.walk[0] = c.walk[1] = nullptr;
    ++m;
  }
  return m;
}

// The place on each crossing's move where the tool comes against both
// faces, by halving; a crossing whose halves do not touch its two faces is
// dropped. probe, thin: m points of work. 0; -2 a drop failed.
int HalveCrossings(const NSplbfPlyLPnt* pts, Crossing* cx, int m, double flat, NScmnfTarShp* tar,
                   NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin) {
  const double tol = cal->tol;
  for (int r = 0; r <= kCrossHalvings; ++r) {
    for (int i = 0; i < m; ++i) {
      const double* a = pts[cx[i].at].cpntA;
      const double* b = pts[cx[i].at + 1].cpntA;
      const double t = 0.5 * (cx[i].lo + cx[i].hi);
      At(pts[cx[i].at], a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), &probe[i]);
    }
    if (Drop(tar, cal, m, probe, thin) != 0) return -2;
    for (int i = 0; i < m; ++i) {
      Crossing& c = cx[i];
      if (r == kCrossHalvings) {
        c.place = probe[i];
        c.live = c.live && probe[i].zchgflg == 1;
        continue;
      }
      const int s = Side(probe[i], c.ua, c.ub, flat, tol);
      if (s == 0) c.live = false;
      if (s > 0) c.lo = 0.5 * (c.lo + c.hi);
      if (s < 0) c.hi = 0.5 * (c.lo + c.hi);
    }
  }
  return 0;
}

// The plan unit direction across a crease from the second face's side to
// the first's: the difference of their uphill directions.
void Across(const Crossing& c, double* n) {
  const double x = c.ua[0] - c.ub[0], y = c.ua[1] - c.ub[1];
  const double len = std::hypot(x, y);
  n[0] = x / len;
  n[1] = y / len;
}

// Whether the tool at the dropped place p stands in the crease: moved a
// little across it either way it stands higher.
bool InCrease(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& plus, const NSplbfPlyLPnt& minus,
              double level) {
  return p.zchgflg == 1 && plus.zchgflg == 1 && minus.zchgflg == 1 &&
         plus.cpntA[2] > p.cpntA[2] + level && minus.cpntA[2] > p.cpntA[2] + level;
}

// Keeps the crossings whose tool stands in a crease (not on a ridge, not on
// level ground), and starts their walks along it both ways. 0; -2.
int CheckCrossings(Crossing* cx, int m, double near, double level, NScmnfTarShp* tar,
                   NSkvnfCalCnd* cal, NSplbfPlyLPnt* probe, NSplbfPlyLPnt* thin) {
  for (int i = 0; i < m; ++i) {
    double n[2];
    Across(cx[i], n);
    const double* p = cx[i].place.cpntA;
    At(cx[i].place, p[0] + near * n[0], p[1] + near * n[1], &probe[2 * i]);
    At(cx[i].place, p[0] - near * n[0], p[1] - near * n[1], &probe[2 * i + 1]);
  }
  if (Drop(tar, cal, 2 * m, probe, thin) != 0) return -2;
  for (int i = 0; i < m; ++i) {
    Crossing& c = cx[i];
    c.live = c.live && InCrease(c.place, probe[2 * i], probe[2 * i + 1], level);
    double n[2];
    Across(c, n);
    c.dir[0][0] = -n[1], c.dir[0][1] = n[0];
    c.dir[1][0] = n[1], c.dir[1][1] = -n[0];
    c.walking[0] = c.walking[1] = c.live;
  }
  return 0;
}

// Plan distance of (x, y) from the line of the move from a to b.
double OffLine(const double* a, const double* b, double x, double y) {
  const double len = PlanLen(a, b);
  return std::fabs((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])) / len;
}

// What the walks of one pass work with.
struct Walk {
  const NSplbfPlyLPnt* pts;  // the pass
  double flat;               // radius of the tool's flat
  double near;               // how far a probe steps off a place
  double level;              // heights within this lie on one ground
  double step;               // along the crease
  double pitch;
  NScmnfTarShp* tar;
  NSkvnfCalCnd* cal;
  NSplbfPlyLPnt* probe;  // 3 per walk, 6 per crossing
  NSplbfPlyLPnt* thin;
  // Each walk's bracket across the crease at its step, along the plan
  // normal of its way: [0] on the second face's side, [1] on the first's.
  double (*bracket)[2];
};

// The place walk s of crossing c stands at last.
const NSplbfPlyLPnt& Last(const Crossing& c, int s) {
  return c.got[s] > 0 ? c.walk[s][c.got[s] - 1] : c.place;
}

// Calls fn(c, s, bracket) for every live walk s of the crossings cx[0 ..
// m - 1] in turn, bracket its pair of offsets across the crease in w.
template <class Fn>
void EachWalk(const Walk& w, Crossing* cx, int m, Fn fn) {
  for (int i = 0; i < m; ++i) {
    for (int s = 0; s < 2; ++s) {
      if (cx[i].walking[s]) fn(cx[i], s, w.bracket[2 * i + s]);
    }
  }
}

// The plan place a step on from where walk s of c stands, moved u across
// its way (to the right of it), into q.
void StepAcross(const Walk& w, const Crossing& c, int s, double u, double* q) {
  const double* p = Last(c, s).cpntA;
  const double n[2] = {c.dir[s][1], -c.dir[s][0]};
  q[0] = p[0] + w.step * c.dir[s][0] + u * n[0];
  q[1] = p[1] + w.step * c.dir[s][1] + u * n[1];
}

// One step of every live walk: a step on along its way, then across the
// crease to its bottom by halving between the faces' sides (a walk whose
// two sides no longer touch the two faces ends). 0; -2.
int StepWalks(const Walk& w, Crossing* cx, int m) {
  const double tol = w.cal->tol;
  int j = 0;
  EachWalk(w, cx, m, [&](Crossing& c, int s, double* bracket) {
    bracket[0] = -w.step, bracket[1] = w.step;
    for (const double u : {-w.step, w.step}) {
      double q[2];
      StepAcross(w, c, s, u, q);
      At(c.place, q[0], q[1], &w.probe[j++]);
    }
  });
  if (Drop(w.tar, w.cal, j, w.probe, w.thin) != 0) return -2;
  // The ends the other way round where the first face's side lies at -step.
  j = 0;
  EachWalk(w, cx, m, [&](Crossing& c, int s, double* bracket) {
    const int a = Side(w.probe[j], c.ua, c.ub, w.flat, tol);
    const int b = Side(w.probe[j + 1], c.ua, c.ub, w.flat, tol);
    j += 2;
    if (a * b != -1) c.walking[s] = false;
    if (a > 0) std::swap(bracket[0], bracket[1]);
  });
  for (int r = 0; r < kBottomHalvings; ++r) {
    j = 0;
    EachWalk(w, cx, m, [&](Crossing& c, int s, double* bracket) {
      double q[2];
      StepAcross(w, c, s, 0.5 * (bracket[0] + bracket[1]), q);
      At(c.place, q[0], q[1], &w.probe[j++]);
    });
    if (Drop(w.tar, w.cal, j, w.probe, w.thin) != 0) return -2;
    j = 0;
    EachWalk(w, cx, m, [&](Crossing& c, int, double* bracket) {
      const int a = Side(w.probe[j++], c.ua, c.ub, w.flat, tol);
      const double u = 0.5 * (bracket[0] + bracket[1]);
      if (a > 0) bracket[1] = u;
      else bracket[0] = u;
    });
  }
  return 0;
}

// Each live walk's new place at the bottom it found, kept where the tool
// there stands in the crease (else the walk ends before it), its way
// turned to follow the crease. From kWalkEnd pitches off its pass the walk
// looks kWalkAhead pitches farther: where the crease goes on so far, the
// neighbouring pass crosses it and walks the rest, and the walk ends at
// kWalkEnd; where it ends sooner (at the top of a wall or in a corner of
// the floor), a neighbouring pass may cross above or beside its end and
// walk nothing, so the walk goes on to the end. It ends too after kWalkMost
// pitches, at kWalkEnd where it got so far. 0; -2.
int KeepSteps(const Walk& w, Crossing* cx, int m, int steps) {
  int j = 0;
  EachWalk(w, cx, m, [&](Crossing& c, int s, double* bracket) {
    const double n[2] = {c.dir[s][1], -c.dir[s][0]};
    double b[2];
    StepAcross(w, c, s, 0.5 * (bracket[0] + bracket[1]), b);
    At(c.place, b[0], b[1], &w.probe[j++]);
    At(c.place, b[0] + w.near * n[0], b[1] + w.near * n[1], &w.probe[j++]);
    At(c.place, b[0] - w.near * n[0], b[1] - w.near * n[1], &w.probe[j++]);
  });
  if (Drop(w.tar, w.cal, j, w.probe, w.thin) != 0) return -2;
  j = 0;
  EachWalk(w, cx, m, [&](Crossing& c, int s, double*) {
    const NSplbfPlyLPnt& q = w.probe[j];
    const bool in = InCrease(q, w.probe[j + 1], w.probe[j + 2], w.level);
    j += 3;
    if (!in) {
      c.walking[s] = false;
      return;
    }
    const double* p = Last(c, s).cpntA;
    const double len = PlanLen(p, q.cpntA);
    if (len > 0.0) {
      c.dir[s][0] = (q.cpntA[0] - p[0]) / len;
      c.dir[s][1] = (q.cpntA[1] - p[1]) / len;
    }
    c.walk[s][c.got[s]++] = q;
    const double off = OffLine(w.pts[c.at].cpntA, w.pts[c.at + 1].cpntA, q.cpntA[0], q.cpntA[1]);
    if (c.kept[s] < 0 && off >= kWalkEnd * w.pitch) c.kept[s] = c.got[s];
    if (off >= (kWalkEnd + kWalkAhead) * w.pitch || c.got[s] >= steps) {
      if (c.kept[s] >= 0) c.got[s] = c.kept[s];
      c.walking[s] = false;
    }
  });
  return 0;
}

// e's points with each crossing's walks put in after the move's start:
// the place in the crease, each walk out and back to it. -1 no memory.
int PutWalks(NSplbfEltPPts* e, std::int32_t uid, const Crossing* cx, int m, double tol) {
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  std::int64_t total = n;
  for (int i = 0; i < m; ++i) {
    if (cx[i].got[0] + cx[i].got[1] > 0) total += 2 + 2 * (cx[i].got[0] + cx[i].got[1]);
  }
  if (total == n) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, total, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  std::int64_t o = 0;
  for (int k = 0, i = 0; k < n; ++k) {
    out[o++] = pts[k];
    for (; i < m && cx[i].at == k; ++i) {
      const Crossing& c = cx[i];
      if (c.got[0] + c.got[1] == 0) continue;
      if (PlanLen(c.place.cpntA, out[o - 1].cpntA) > tol) out[o++] = c.place;
      for (int s = 0; s < 2; ++s) {
        for (int j = 0; j < c.got[s]; ++j) out[o++] = c.walk[s][j];
        for (int j = c.got[s] - 2; j >= 0; --j) out[o++] = c.walk[s][j];
        if (c.got[s] > 0) out[o++] = c.place;
      }
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = static_cast<int>(o);
  mch::EltEnds(e);
  return 0;
}

}  // namespace

int kvnWalkCreases(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                   double pitch, int* put) {
  if (put != nullptr) *put = 0;
  if (e == nullptr || tar == nullptr || cal == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  if ((kind != NSPRJ_FLAT && kind != NSPRJ_RADIUS) || e->numPnt < 2 || e->pntsSP == nullptr ||
      !(pitch > 0.0)) {
    return 0;
  }
  const NSprjfCalTool* tool = cal->ctTlSetSP->calToolSP;
  const double flat = tool->r1 - (kind == NSPRJ_RADIUS ? tool->r : 0.0);
  const double tol = cal->tol;
  const int n = e->numPnt;
  BmAreaSet held{uid};
  const double sampleStep = pitch / kStepsPerPitch;
  const std::int64_t ns = SampleCount(e->pntsSP, n, sampleStep);
  if (ns > INT32_MAX / 8) return -1;
  auto* cx = held.Take<Crossing>(ns);
  auto* on = held.Take<OnMove>(ns);
  auto* sp = held.Take<NSplbfPlyLPnt>(ns);
  auto* sthin = held.Take<NSplbfPlyLPnt>(ns);
  if (cx == nullptr || on == nullptr || sp == nullptr || sthin == nullptr) return -1;
  int got = 0;
  if (Samples(e->pntsSP, n, sampleStep, ns, tar, cal, sp, sthin, on, &got) != 0) return -2;
  const int m = FindCrossings(sp, on, got, flat, tol, cx);
  if (m == 0) return 0;
  const int steps = static_cast<int>(kWalkMost * kStepsPerPitch);
  auto* probe = held.Take<NSplbfPlyLPnt>(6 * static_cast<std::int64_t>(m));
  auto* thin = held.Take<NSplbfPlyLPnt>(6 * static_cast<std::int64_t>(m));
  auto* bracket = held.Take<double[2]>(2 * static_cast<std::int64_t>(m));
  auto* walks = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(m) * steps);
  if (probe == nullptr || thin == nullptr || bracket == nullptr || walks == nullptr) return -1;
  if (HalveCrossings(e->pntsSP, cx, m, flat, tar, cal, probe, thin) != 0) return -2;
  const double level = tol / 4.0, near = 4.0 * tol;
  if (CheckCrossings(cx, m, near, level, tar, cal, probe, thin) != 0) return -2;
  for (int i = 0; i < m; ++i) {
    cx[i].walk[0] = walks + (2 * static_cast<std::int64_t>(i)) * steps;
    cx[i].walk[1] = cx[i].walk[0] + steps;
  }
  const Walk w{e->pntsSP, flat, near, level, pitch / kStepsPerPitch, pitch, tar, cal, probe, thin,
               bracket};
  for (int r = 0; r < steps; ++r) {
    bool any = false;
    for (int i = 0; i < m && !any; ++i) any = cx[i].walking[0] || cx[i].walking[1];
    if (!any) break;
    if (StepWalks(w, cx, m) != 0 || KeepSteps(w, cx, m, steps) != 0) return -2;
  }
  int walked = 0;
  for (int i = 0; i < m; ++i) walked += cx[i].got[0] + cx[i].got[1] > 0 ? 1 : 0;
  if (PutWalks(e, uid, cx, m, tol) != 0) return -1;
  if (put != nullptr) *put = walked;
  return 0;
}
