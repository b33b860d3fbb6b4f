// Box and proximity tests of the kernel. Untraced; the tests answer through
// their result.
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {
// Margin within which two boxes still count as overlapping.
constexpr double kZBoxTol = 2.0e-10;
}  // namespace

int zqBoxOverlap(const double* box_a, const double* box_b, int skip_x, int skip_y,
                 int skip_z) {
  const int skip[3] = {skip_x, skip_y, skip_z};
  for (int k = 0; k < 3; ++k) {
    if (skip[k] != 0) continue;
    if (box_b[k] - kZBoxTol > box_a[k + 3] || box_b[k + 3] + kZBoxTol < box_a[k]) return 0;
  }
  return 1;
}

int zqSegBoxOvl(int dim, double margin, const double* a0, const double* a1,
                const double* b0, const double* b1) {
  const int naxis = dim == 3 ? 3 : 2;
  for (int k = 0; k < naxis; ++k) {
    const double lo_a = (a0[k] < a1[k] ? a0[k] : a1[k]) - margin;
    const double hi_a = (a0[k] < a1[k] ? a1[k] : a0[k]) + margin;
    const double lo_b = (b0[k] < b1[k] ? b0[k] : b1[k]) - margin;
    const double hi_b = (b0[k] < b1[k] ? b1[k] : b0[k]) + margin;
    if (!(lo_b < hi_a && hi_b > lo_a)) return 0;
  }
  return 1;
}

int zqBoxMargin(int n, const double* pnts, double margin, double* box) {
  if (n < 1) return -1;
  double mn[3] = {pnts[0], pnts[1], pnts[2]};
  double mx[3] = {pnts[0], pnts[1], pnts[2]};
  for (int i = 1; i < n; ++i) {
    const double* p = pnts + 3 * i;
    for (int k = 0; k < 3; ++k) {
      if (p[k] < mn[k]) {
        mn[k] = p[k];
      } else if (p[k] > mx[k]) {
        mx[k] = p[k];
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    box[k] = mn[k] - margin;
    box[k + 3] = mx[k] + margin;
  }
  return 0;
}

int zqPntPrmNear(double t1, const double* p1, double t2, const double* p2, double prm_tol,
                 double dist_tol) {
  if (prm_tol < 0.0 || dist_tol < 0.0) return -1;
  const double dt = t1 - t2;
  if ((dt < 0.0 ? -dt : dt) >= prm_tol) return 1;
  const double dx = p1[0] - p2[0], dy = p1[1] - p2[1], dz = p1[2] - p2[2];
  return dist_tol * dist_tol > dx * dx + dy * dy + dz * dz ? 0 : 1;
}
