// The period branch of a loop's uv form on a periodic surface: the pieces
// of the loop joined on one branch wherever they meet at an ordinary point,
// and each run of them between poles moved, as one, onto the branch of the
// parameter range. A loop's uv form is made piece by piece from its first
// piece, which starts free; where that piece lies on the seam (or a run
// starts at a pole), its branch, and with it the whole run's, is only what
// rounding gave. Which piece a loop names first carries no meaning, so the
// branch is settled by the loop as a whole.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/yoncurve.h"

namespace {

constexpr std::int32_t kIdPolPt = 82971;
constexpr std::int32_t kIdLpPrd = 82972;

// Places the run of pieces first .. first + len - 1 (cyclic) in direction d.
void PlaceRun(int n, int first, int len, int d, const double* sp, const double* ep,
              const double* box, double period, const double* range, double* shift) {
  shift[2 * first + d] = 0.0;
  double lo = box[4 * first + d], hi = box[4 * first + d + 2];
  for (int j = 1; j < len; ++j) {
    const int m = (first + j) % n, p = (first + j - 1) % n;
    const double gap = ep[2 * p + d] - sp[2 * m + d];
    shift[2 * m + d] = shift[2 * p + d] + period * std::round(gap / period);
    lo = std::fmin(lo, box[4 * m + d] + shift[2 * m + d]);
    hi = std::fmax(hi, box[4 * m + d + 2] + shift[2 * m + d]);
  }
  if (range == nullptr) return;
  const double fit = zqPrdFit(lo, hi, range[d], range[d + 2], period);
  for (int j = 0; j < len; ++j) shift[2 * ((first + j) % n) + d] += fit;
}

}  // namespace

int ysuvPolPt(const YPoleInf* pi, const double* xyz, const double* tol) {
  BDG_TRACE(kIdPolPt, "ysuvPolPt");
  if (pi == nullptr || (pi->poleu == YNONE && pi->polev == YNONE)) return 0;
  const YePole flag = pi->polev == YNONE ? pi->poleu : pi->polev;
  const bool by_u = pi->polev == YNONE;
  const double* pts[2] = {nullptr, nullptr};
  if (flag == YS || flag == YB) pts[0] = by_u ? pi->str_poleu_xyz : pi->str_polev_xyz;
  if (flag == YE || flag == YB) pts[1] = by_u ? pi->end_poleu_xyz : pi->end_polev_xyz;
  for (const double* p : pts) {
    if (p != nullptr && zqDist2(3, xyz, p) <= tol[0] * tol[0]) return 1;
  }
  return 0;
}

int ysuvLpPrd(int n, const double* sp, const double* ep, const double* box, const int* pole,
              const int* st_prd, const double* period, const double* range, double* shift) {
  BDG_TRACE(kIdLpPrd, "ysuvLpPrd");
  const bool snap = bdg_trc.snapping();
  if (n < 0) return BdgFail(-1);
  for (int k = 0; k < 2 * n; ++k) shift[k] = 0.0;
  for (int d = 0; d < 2; ++d) {
    if (st_prd[d] != 0 || !(period[d] > 0.0)) continue;
    int starts = 0;
    for (int k = 0; k < n; ++k) starts += pole[k] != 0 ? 1 : 0;
    if (starts == 0) {
      // No pole: one run from the first piece; its own end and start are
      // not joined, a loop round the seam closes a period away.
      PlaceRun(n, 0, n, d, sp, ep, box, period[d], range, shift);
      continue;
    }
    for (int k = 0; k < n; ++k) {
      if (pole[k] == 0) continue;
      int len = 1;
      while (len < n && pole[(k + len) % n] == 0) ++len;
      PlaceRun(n, k, len, d, sp, ep, box, period[d], range, shift);
    }
  }
  if (snap) Bdgsnp("shift", "E", shift, 2 * n, 2);
  return 0;
}
