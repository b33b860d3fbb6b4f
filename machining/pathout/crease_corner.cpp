// Corners of a ball's levels put back into the crease where two faces meet
// in a concave fold.
//
// A level is traced through the scan lines, so its points lie where it
// crosses them. Where the level turns sharply in a crease between two
// rising faces (the walls of a pocket meeting at its corner), its corner
// lies between two scan lines, and the move from the last crossing before
// it to the first after it cuts across the crease, above the part: the
// crease keeps what the ball at the corner would have cut, more than the
// levels' pitch leaves along it. Where such a move passes above the ball's
// drop, the corner comes back as a point: the crease point at the level's
// height (that of the move). It is looked for where the straight runs on
// either side, carried on, meet in plan; where the level rounds its turn
// (CORNER), coming down or up the faces into the crease, the drop there
// misses the level's height, and the point at that height is taken on the
// line from the move's middle through the meeting; from there it follows
// the level of its face into the crease. It comes in when it lies within
// twice the move's length of both of the move's ends and the two moves to
// it stay out of the part.
//
// The CL may already hold a point on the move, dropped into the crease
// where the ball's touch turns from one wall to the other, below the move:
// the level then dips into the crease under its corner rather than
// turning at its height. Such a point is passed over: the move judged is
// the one from the point before it to the point after, and the corner,
// when it comes in, takes the dipping point's place.
#include <cmath>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"

namespace {

constexpr double kNoFloor = -1.0e9;   // height a point is dropped from
constexpr double kLeastTurn = 0.9063077870366499;  // cos 25 degrees: turns below leave no corner
constexpr int kTries = 4;             // samples along each move to the corner
constexpr int kHalvings = 16;         // halvings of the search for the level's height

// The corner of the turn from the run a -> b to the run c -> d across the
// move b -> c: where the runs carried on beyond b and before c meet in
// plan. False when the runs are too short, turn too little, or meet behind
// either end or farther than the move b -> c is long beyond it.
bool Corner(const double* a, const double* b, const double* c, const double* d, double tol,
            double* x) {
  const double l1 = PlanLen(a, b), l2 = PlanLen(c, d), lm = PlanLen(b, c);
  if (!(l1 > tol) || !(l2 > tol) || !(lm > tol)) return false;
  const double u[2] = {(b[0] - a[0]) / l1, (b[1] - a[1]) / l1};
  const double w[2] = {(d[0] - c[0]) / l2, (d[1] - c[1]) / l2};
  if (u[0] * w[0] + u[1] * w[1] > kLeastTurn) return false;
  // b + s u = c - t w.
  const double det = u[0] * w[1] - u[1] * w[0];
  if (std::fabs(det) < 1.0e-9) return false;
  const double rx = c[0] - b[0], ry = c[1] - b[1];
  const double s = (rx * w[1] - ry * w[0]) / det;
  const double t = (u[0] * ry - u[1] * rx) / det;
  if (!(s > tol) || !(t > tol) || s > lm || t > lm) return false;
  x[0] = b[0] + s * u[0];
  x[1] = b[1] + s * u[1];
  return true;
}

// Plan distance of p from the segment a -> b; *at (when not null): the
// fraction of the way from a to b of the nearest point.
double SegPlanDistance(const double* p, const double* a, const double* b, double* at = nullptr) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  double u = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
  u = u < 0.0 ? 0.0 : u > 1.0 ? 1.0 : u;
  if (at != nullptr) *at = u;
  return std::hypot(p[0] - a[0] - u * ex, p[1] - a[1] - u * ey);
}

// Whether p dips into a crease under the move b -> c: it lies on the move
// in plan, strictly between its ends, and more than tol below it.
bool Dips(const double* p, const double* b, const double* c, double tol) {
  double u = 0.0;
  if (!(SegPlanDistance(p, b, c, &u) <= tol) || !(u > 0.0) || !(u < 1.0)) return false;
  return b[2] + u * (c[2] - b[2]) - p[2] > tol;
}

// From `at` (its drop at height h on one face), along the level of that
// face (square to the drop's slope there) to the crease, where the other
// face rises above h: either way as far as the drop stays no higher than
// h and TOLERANCE / 2, up to len, found by halving; a way along which it
// stays so all the way leads to no crease. at takes the nearer end found
// (next to the crease the slope mixes both faces', and the level taken
// from it leaves the face slowly the other way). 0; -1 a drop failed.
int IntoCrease(NScmnfTarShp* tar, NSkvnfCalCnd* cal, double h, double len, NSplbfPlyLPnt* at) {
  const double near = cal->tol / 2.0;
  const double eps = cal->tol;
  NSplbfPlyLPnt g[2] = {*at, *at};
  g[0].cpntA[0] += eps;
  g[1].cpntA[1] += eps;
  g[0].cpntA[2] = g[1].cpntA[2] = kNoFloor;
  if (prj::DropWholeTool(tar, cal, 2, g) < 0) return -1;
  if (!(g[0].cpntA[2] > kNoFloor / 2) || !(g[1].cpntA[2] > kNoFloor / 2)) return 0;
  const double gx = g[0].cpntA[2] - at->cpntA[2], gy = g[1].cpntA[2] - at->cpntA[2];
  const double gl = std::hypot(gx, gy);
  if (!(gl > cal->tol / 4.0)) return 0;  // no slope to follow the level of
  const double dirs[2][2] = {{-gy / gl, gx / gl}, {gy / gl, -gx / gl}};
  NSplbfPlyLPnt best = *at;
  double nearest = len;
  for (int k = 0; k < 2; ++k) {
    auto holds = [&](double l, NSplbfPlyLPnt* p, int* st) {
      *p = *at;
      p->cpntA[0] += l * dirs[k][0];
      p->cpntA[1] += l * dirs[k][1];
      p->cpntA[2] = kNoFloor;
      *st = prj::DropWholeTool(tar, cal, 1, p) < 0 ? -1 : 0;
      return *st == 0 && p->cpntA[2] > kNoFloor / 2 && p->cpntA[2] <= h + near;
    };
    double lo = 0.0, hi = len;
    NSplbfPlyLPnt p = *at, got = *at;
    int st = 0;
    if (holds(hi, &p, &st)) continue;  // no crease within reach that way
    if (st != 0) return -1;
    for (int r = 0; r < kHalvings; ++r) {
      const double mid = 0.5 * (lo + hi);
      if (holds(mid, &p, &st)) {
        lo = mid;
        got = p;
      } else {
        if (st != 0) return -1;
        hi = mid;
      }
    }
    if (lo < nearest) nearest = lo, best = got;
  }
  *at = best;
  return 0;
}

// The point on the line from m through x (plan; m's drop lies below h)
// where the ball's drop reaches height h within TOLERANCE / 4, looked for
// up to twice as far as x and found by halving; at holds x's drop and
// takes the point. 1 found; 0 none; -1 a drop failed.
int AtHeight(NScmnfTarShp* tar, NSkvnfCalCnd* cal, const double* m, const double* x, double h,
             NSplbfPlyLPnt* at) {
  const double near = cal->tol / 4.0;
  auto drop = [&](double l, NSplbfPlyLPnt* p) {
    *p = *at;
    p->cpntA[0] = m[0] + l * (x[0] - m[0]);
    p->cpntA[1] = m[1] + l * (x[1] - m[1]);
    p->cpntA[2] = kNoFloor;
    return prj::DropWholeTool(tar, cal, 1, p) < 0 ? -1 : 0;
  };
  double lo = 0.0, hi = 1.0;
  NSplbfPlyLPnt p = *at;
  if (at->cpntA[2] < h) {
    lo = 1.0;
    for (hi = 1.25;; hi += 0.25) {
      if (hi > 2.0) return 0;
      if (drop(hi, &p) != 0) return -1;
      if (!(p.cpntA[2] > kNoFloor / 2)) return 0;
      if (p.cpntA[2] >= h) break;
      lo = hi;
    }
  }
  for (int r = 0; r < kHalvings; ++r) {
    const double mid = 0.5 * (lo + hi);
    if (drop(mid, &p) != 0) return -1;
    if (!(p.cpntA[2] > kNoFloor / 2)) return 0;
    if (std::fabs(p.cpntA[2] - h) <= near) {
      *at = p;
      return 1;
    }
    (p.cpntA[2] < h ? lo : hi) = mid;
  }
  return 0;
}

// The corners kept (keep[j] of the m moves, b = point at[j], spanning
// span[j] points; corner j at corner[j * stride]) put into e after their
// moves' first points, each in place of the point it spans. 0; -1 no
// memory.
int PutCorners(NSplbfEltPPts* e, std::int32_t uid, int m, const int* at, const int* span,
               const std::uint8_t* keep, int kept, const NSplbfPlyLPnt* corner, int stride) {
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(uid, static_cast<std::int64_t>(n) + kept, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0;
  int skip = -1;  // a dipping point whose place a corner took
  for (int i = 0, j = 0; i < n; ++i) {
    if (i == skip) continue;
    out[o++] = pts[i];
    while (j < m && (at[j] < i || (at[j] == i && keep[j] == 0))) ++j;
    if (j < m && at[j] == i && keep[j] != 0) {
      if (span[j] == 2) skip = i + 1;
      NSplbfPlyLPnt p = pts[i];
      const NSplbfPlyLPnt& q = corner[static_cast<std::int64_t>(j) * stride];
      for (int k = 0; k < 2; ++k) {
        if (p.xyA[k] == p.cpntA[k]) p.xyA[k] = q.cpntA[k];
      }
      std::memcpy(p.cpntA, q.cpntA, sizeof p.cpntA);
      std::memcpy(p.tpntA, q.tpntA, sizeof p.tpntA);
      out[o++] = p;
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = o;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < o; ++i) {
      e->boxAA[k][0] = std::fmin(e->boxAA[k][0], out[i].cpntA[k]);
      e->boxAA[k][1] = std::fmax(e->boxAA[k][1], out[i].cpntA[k]);
    }
  }
  return 0;
}

}  // namespace

int kvnCreaseCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                     int* added) {
  if (added != nullptr) *added = 0;
  if (e == nullptr || tar == nullptr || cal == nullptr) return -1;
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  if (n < 4 || pts == nullptr) return 0;
  const double tol = cal->tol;
  const double budget = tol / 4.0;
  BmAreaSet work(uid);
  // Per move b -> c (b = point i, c = point i + span, a point dipping
  // into the crease between them when span is 2): where the runs meet, and
  // the drops of the move's middle, of the corner and of the samples of
  // the two moves to it. Up to two moves from one point: the one over a
  // dipping point, then the one to it.
  constexpr int kPer = 2 + 2 * kTries;
  const std::int64_t most = 2 * static_cast<std::int64_t>(n);
  auto* at = work.Take<int>(most);
  auto* span = work.Take<int>(most);
  auto* cx = work.Take<double[2]>(most);
  auto* probe = work.Take<NSplbfPlyLPnt>(most * kPer);
  auto* first = work.Take<NSplbfPlyLPnt>(2 * most);
  if (at == nullptr || span == nullptr || cx == nullptr || probe == nullptr || first == nullptr)
    return -1;
  // A closed level whose first point (repeated last) lies on the move
  // across a crease: the move from its last point but one to its second.
  const bool loop = zqDist3(pts[0].cpntA, pts[n - 1].cpntA) < tol;
  int m = 0;
  auto look = [&](int i, int s, const double* a, const double* b, const double* c,
                  const double* c1, const double* d) {
    if (!Corner(a, b, c1, d, tol, cx[m])) return;
    NSplbfPlyLPnt* q = first + 2 * static_cast<std::int64_t>(m);
    for (int k = 0; k < 2; ++k) {
      q[k] = pts[i];
      q[k].cpntA[0] = k == 0 ? 0.5 * (b[0] + c[0]) : cx[m][0];
      q[k].cpntA[1] = k == 0 ? 0.5 * (b[1] + c[1]) : cx[m][1];
      q[k].cpntA[2] = kNoFloor;
      q[k].zchgflg = 0;
    }
    at[m] = i;
    span[m++] = s;
  };
  // A loop whose first point lies on no cut: its first move too, the
  // point before it its last but one.
  const bool fromFirst =
      loop && !(SegPlanDistance(pts[0].cpntA, pts[n - 2].cpntA, pts[1].cpntA) <= tol);
  for (int i = fromFirst ? 0 : 1; i + 1 < n; ++i) {
    const bool seam = i + 2 == n;
    if (seam && !loop) break;
    const double* a = pts[i > 0 ? i - 1 : n - 2].cpntA;
    const double* b = pts[i].cpntA;
    const double* c = pts[i + 1].cpntA;
    // Over a point dipping into the crease, to the point after it (the
    // loop's last point: the run after it starts at its second).
    const int after = i + 3 < n ? i + 3 : loop && i + 3 == n ? 1 : -1;
    if (after >= 0 && Dips(c, b, pts[i + 2].cpntA, tol))
      look(i, 2, a, b, pts[i + 2].cpntA, pts[i + 2].cpntA, pts[after].cpntA);
    const double* d = seam ? pts[2].cpntA : pts[i + 2].cpntA;
    const double* c1 = seam ? pts[1].cpntA : c;
    if (seam && !(SegPlanDistance(c, b, c1) <= tol)) continue;
    look(i, 1, a, b, c, c1, d);
  }
  if (m == 0) return 0;
  if (prj::DropWholeTool(tar, cal, 2 * m, first) < 0) return -2;
  for (int j = 0; j < m; ++j) {
    NSplbfPlyLPnt* q = probe + static_cast<std::int64_t>(j) * kPer;
    const NSplbfPlyLPnt* f = first + 2 * static_cast<std::int64_t>(j);
    for (int k = 0; k < kPer; ++k) q[k] = f[k == 0 ? 0 : 1];
  }
  // The corners kept: the move passes above the ball's drop at its middle,
  // the crease point at its height is found near it, and the moves to it
  // clear the part.
  auto* keep = work.TakeZero<std::uint8_t>(m);
  if (keep == nullptr) return -1;
  int kept = 0;
  int lastEnd = -1;  // the end of the last move a corner was put in on
  for (int j = 0; j < m; ++j) {
    const int i = at[j];
    const double* b = pts[i].cpntA;
    const double* c = pts[i + span[j]].cpntA;
    // Not on the move right after a corner put in, nor on one it spans.
    if (i <= lastEnd) continue;
    NSplbfPlyLPnt* q = probe + static_cast<std::int64_t>(j) * kPer;
    const double mid = 0.5 * (b[2] + c[2]);  // the level's height at the turn
    if (!(q[0].cpntA[2] > kNoFloor / 2) || !(mid - q[0].cpntA[2] > tol)) continue;
    if (!(q[1].cpntA[2] > kNoFloor / 2)) continue;
    // Where the level rounds its turn, the runs carried on meet below or
    // above it: the crease point at the level's height then lies on the
    // line from the move's middle through their meeting. Either way the
    // corner is taken along the face's level into the crease, as the runs
    // bend into it.
    if (std::fabs(q[1].cpntA[2] - mid) > tol) {
      const int st = AtHeight(tar, cal, q[0].cpntA, cx[j], mid, &q[1]);
      if (st < 0) return -2;
      if (st == 0) continue;
    }
    const double lm = PlanLen(b, c);
    if (IntoCrease(tar, cal, mid, lm, &q[1]) != 0) return -2;
    const double zc = q[1].cpntA[2];
    if (!(std::fabs(zc - mid) <= tol) || PlanLen(b, q[1].cpntA) > 2.0 * lm ||
        PlanLen(c, q[1].cpntA) > 2.0 * lm) {
      continue;
    }
    for (int k = 1; k <= kTries; ++k) {
      const double w = static_cast<double>(k) / (kTries + 1);
      for (int h = 0; h < 2; ++h) {
        NSplbfPlyLPnt& r = q[1 + h * kTries + k];
        const double* f = h == 0 ? b : c;
        for (int i2 = 0; i2 < 2; ++i2) r.cpntA[i2] = f[i2] + w * (q[1].cpntA[i2] - f[i2]);
        r.cpntA[2] = kNoFloor;
      }
    }
    if (prj::DropWholeTool(tar, cal, 2 * kTries, q + 2) < 0) return -2;
    bool clear = true;
    for (int k = 1; k <= kTries && clear; ++k) {
      const double w = static_cast<double>(k) / (kTries + 1);
      clear = q[1 + k].cpntA[2] <= b[2] + w * (zc - b[2]) + budget &&
              q[1 + kTries + k].cpntA[2] <= c[2] + w * (zc - c[2]) + budget;
    }
    if (!clear) continue;
    keep[j] = 1;
    lastEnd = i + span[j];
    ++kept;
  }
  if (kept == 0) return 0;
  if (PutCorners(e, uid, m, at, span, keep, kept, probe + 1, kPer) != 0) return -1;
  if (added != nullptr) *added = kept;
  return 0;
}
