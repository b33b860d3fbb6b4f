// Start pairs for the inversion on a tabulated cylinder C(u) + v n: the
// control points of the generating curve nearest to the point seen along
// n, with the height of the point above each.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"

int yvspD2(const YBsrf* bsrf_p, const double* pnt, const double*, int max_uv, int* num_uv_p,
           double* init_uv) {
  BDG_TRACE(BDG_ID_yvspD2, "yvspD2");
  const bool snap = bdg_trc.snapping();
  *num_uv_p = 0;
  if (max_uv < 1 || max_uv > 3) return BdgFail(snap, "max_uv <= 0  error", -1);
  if (bsrf_p == nullptr || bsrf_p->styp != YBTABCYL)
    return BdgFail(snap, "bsrf_p YEFATAL  error", -9);
  const auto* atr = static_cast<const YTbcAtr*>(bsrf_p->attribute_u);
  const YBcrv* bc = atr->crv_p->bcrv_p;
  const double* n = atr->norm_vec;
  int m = 0, ncp = 0, nsgm = 0;
  double *brk = nullptr, *cp = nullptr;
  // A line has no segment form of its own: take it over -100 .. 100.
  const bool line = bc->ctyp == YBLINE;
  const int kst = yksg01(bc, line ? 1 : 0, line ? -100.0 : 0.0, line ? 100.0 : 0.0, 0, 0, &m,
                         &ncp, &nsgm, &brk, &cp);
  auto release = [&](int st) {
    if (cp != nullptr && WmFreeWk(cp) != 0) st = BdgFail(snap, "WmFreeWk error(cp_p)", -10);
    if (brk != nullptr && WmFreeWk(brk) != 0) st = BdgFail(snap, "WmFreeWk error(brk_u)", -10);
    if (snap) {
      BdgSnpVal("num_uv", "%d", *num_uv_p);
      BdgSnpVal("status", "%d", st);
    }
    return st;
  };
  if (kst == 1) return release(1);
  if (kst == -10) return release(BdgFail(snap, "yksg01  error", -10));
  if (kst < 0 || cp == nullptr || brk == nullptr)
    return release(BdgFail(snap, "yksg01  error", -9));
  double slot[3] = {1.0e30, 1.0e30, 1.0e30}, hgt[3] = {0.0, 0.0, 0.0};
  int sidx[3] = {-1, -1, -1};
  for (int k = 0; k < ncp; ++k) {
    double diff[3], h = 0.0, dd = 0.0;
    if (zqvt01(3, pnt, cp + 3L * k, diff) != 0) return release(BdgFail(snap, "zqvt01  error", -9));
    if (zqvt02(3, diff, n, &h) != 0 || zqvt02(3, diff, diff, &dd) != 0)
      return release(BdgFail(snap, "zqvt02  error", -9));
    const double q = std::fabs(dd - h * h);
    for (int s = 0; s < 3; ++s) {
      if (q < slot[s]) {
        for (int j = 2; j > s; --j) {
          slot[j] = slot[j - 1];
          sidx[j] = sidx[j - 1];
          hgt[j] = hgt[j - 1];
        }
        slot[s] = q;
        sidx[s] = k;
        hgt[s] = h;
        break;
      }
    }
  }
  for (int s = 0; s < max_uv; ++s) {
    if (slot[s] == 1.0e30) continue;
    double prm = 0.0;
    if (ywchpcvD0(bc, sidx[s], m, nsgm, ncp, brk, &prm) != 0)
      return release(BdgFail(snap, "ywchpcvD0  error", -9));
    init_uv[2 * *num_uv_p] = prm;
    init_uv[2 * *num_uv_p + 1] = hgt[s];
    ++*num_uv_p;
  }
  return release(*num_uv_p < max_uv ? 1 : 0);
}
