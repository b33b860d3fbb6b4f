// Corners of a ball's levels put back into the crease where two faces meet
// in a concave fold.
//
// A level is traced through the scan lines, so its points lie where it
// crosses them. Where the level turns sharply in a crease between two
// rising faces (the walls of a pocket meeting at its corner), its corner
// lies between two scan lines, and the move from the last crossing before
// it to the first after it cuts across the crease, above the part: the
// crease keeps what the ball at the corner would have cut, up to the
// cusp of the levels' pitch along the crease and more. Where such a move
// passes above the ball's drop, the corner comes back as a point: where the
// straight runs on either side, carried on, meet in plan, dropped there,
// when it lies no farther from either run's end than the move is long, no
// higher or lower than the runs carried on reach by more than that move's
// slope allows, and the two moves to it stay out of the part.
#include <cmath>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"

namespace {

constexpr double kNoFloor = -1.0e9;   // height a point is dropped from
constexpr double kLeastTurn = 0.9063077870366499;  // cos 25 degrees: turns below leave no corner
constexpr int kTries = 4;             // samples along each move to the corner

// Plan length of b - a.
double PlanLen(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The corner of the turn from the run a -> b to the run c -> d across the
// move b -> c: where the runs carried on beyond b and before c meet in
// plan, with the heights the runs carried on reach there (s and t: how far
// beyond b and before c). False when the runs are too short, turn too
// little, or meet behind either end or farther than the move b -> c.
bool Corner(const double* a, const double* b, const double* c, const double* d, double tol,
            double* x, double* z1, double* z2) {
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
  *z1 = b[2] + s * (b[2] - a[2]) / l1;
  *z2 = c[2] - t * (d[2] - c[2]) / l2;
  return true;
}

// Plan distance of p from the segment a -> b.
double SegPlanDistance(const double* p, const double* a, const double* b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  double u = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
  u = u < 0.0 ? 0.0 : u > 1.0 ? 1.0 : u;
  return std::hypot(p[0] - a[0] - u * ex, p[1] - a[1] - u * ey);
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
  // Per move b -> c (b = point i): its corner, the drops of the move's
  // middle, of the corner and of the samples of the two moves to it.
  constexpr int kPer = 2 + 2 * kTries;
  auto* at = work.Take<int>(n);
  auto* cx = work.Take<double[2]>(n);
  auto* zr = work.Take<double[2]>(n);
  auto* probe = work.Take<NSplbfPlyLPnt>(static_cast<std::int64_t>(n) * kPer);
  if (at == nullptr || cx == nullptr || zr == nullptr || probe == nullptr) return -1;
  // A closed level whose first point (repeated last) lies on the move
  // across a crease: the move from its last point but one to its second.
  const bool loop = zqDist3(pts[0].cpntA, pts[n - 1].cpntA) < tol;
  int m = 0;
  for (int i = 1; i + 1 < n; ++i) {
    const bool seam = i + 2 == n;
    if (seam && !loop) break;
    const double* a = pts[i - 1].cpntA;
    const double* b = pts[i].cpntA;
    const double* c = pts[i + 1].cpntA;
    const double* d = seam ? pts[2].cpntA : pts[i + 2].cpntA;
    if (seam) {
      const double* c1 = pts[1].cpntA;
      if (!(SegPlanDistance(c, b, c1) <= tol)) continue;
      if (!Corner(a, b, c1, d, tol, cx[m], &zr[m][0], &zr[m][1])) continue;
    } else if (!Corner(a, b, c, d, tol, cx[m], &zr[m][0], &zr[m][1])) {
      continue;
    }
    NSplbfPlyLPnt* q = probe + static_cast<std::int64_t>(m) * kPer;
    auto put = [&](NSplbfPlyLPnt* p, double px, double py) {
      *p = pts[i];
      p->cpntA[0] = px;
      p->cpntA[1] = py;
      p->cpntA[2] = kNoFloor;
      p->zchgflg = 0;
    };
    put(&q[0], 0.5 * (b[0] + c[0]), 0.5 * (b[1] + c[1]));
    put(&q[1], cx[m][0], cx[m][1]);
    for (int k = 1; k <= kTries; ++k) {
      const double w = static_cast<double>(k) / (kTries + 1);
      put(&q[1 + k], b[0] + w * (cx[m][0] - b[0]), b[1] + w * (cx[m][1] - b[1]));
      put(&q[1 + kTries + k], c[0] + w * (cx[m][0] - c[0]), c[1] + w * (cx[m][1] - c[1]));
    }
    at[m++] = i;
  }
  if (m == 0) return 0;
  if (mch::DropWholeTool(tar, cal, m * kPer, probe) < 0) return -2;
  // The corners kept: the move passes above the ball's drop at its middle,
  // the corner's drop lies within the runs' reach, and the moves to it
  // clear the part.
  auto* keep = work.TakeZero<std::uint8_t>(m);
  if (keep == nullptr) return -1;
  int kept = 0;
  for (int j = 0; j < m; ++j) {
    const int i = at[j];
    const double* b = pts[i].cpntA;
    const double* c = pts[i + 1].cpntA;
    // Not on the move right after a corner put in.
    if (j > 0 && keep[j - 1] != 0 && at[j - 1] == i - 1) continue;
    const NSplbfPlyLPnt* q = probe + static_cast<std::int64_t>(j) * kPer;
    const double mid = 0.5 * (b[2] + c[2]);
    if (!(q[0].cpntA[2] > kNoFloor / 2) || !(mid - q[0].cpntA[2] > tol)) continue;
    const double zc = q[1].cpntA[2];
    const double reach = tol + std::fabs(zr[j][0] - zr[j][1]);
    if (!(zc > kNoFloor / 2) || std::fabs(zc - 0.5 * (zr[j][0] + zr[j][1])) > reach) continue;
    bool clear = true;
    for (int k = 1; k <= kTries && clear; ++k) {
      const double w = static_cast<double>(k) / (kTries + 1);
      clear = q[1 + k].cpntA[2] <= b[2] + w * (zc - b[2]) + budget &&
              q[1 + kTries + k].cpntA[2] <= c[2] + w * (zc - c[2]) + budget;
    }
    if (!clear) continue;
    keep[j] = 1;
    ++kept;
  }
  if (kept == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(uid, static_cast<std::int64_t>(n) + kept, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0;
  for (int i = 0, j = 0; i < n; ++i) {
    out[o++] = pts[i];
    while (j < m && at[j] < i) ++j;
    if (j < m && at[j] == i && keep[j] != 0) {
      NSplbfPlyLPnt p = pts[i];
      const NSplbfPlyLPnt& q = probe[static_cast<std::int64_t>(j) * kPer + 1];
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
  if (added != nullptr) *added = kept;
  return 0;
}
