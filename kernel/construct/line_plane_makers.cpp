// Makers of entities from region-file numbers: the line segment between two
// points and the bounded plane with its parameter area and its boundary
// loop of four line segments.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"

int ygln01(int dim, const double* pnt1, const double* pnt2, const double* tol, YCrv** line_p) {
  BDG_TRACE(61021, "ygln01");
  const bool snap = bdg_trc.snapping();
  *line_p = nullptr;
  if (snap) BdgSnpVal("dim", "d", dim);
  if (dim != 2 && dim != 3) return BdgFail(snap, "次元が２または３以外", -1);
  if (snap) {
    Bdgsnp("pnt1", "E", pnt1, dim, dim);
    Bdgsnp("pnt2", "E", pnt2, dim, dim);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  double d[3] = {0.0, 0.0, 0.0};
  double sum = 0.0;
  for (int i = 0; i < dim; ++i) {
    d[i] = pnt2[i] - pnt1[i];
    sum += d[i] * d[i];
  }
  const double len = std::sqrt(sum);
  if (len <= tol[0]) return BdgFail(snap, "１点と２点の座標が同一", -2);

  YCrv* crv = WmPAlcLinC(nullptr, 0);
  if (crv == nullptr) return BdgFail(snap, "line_p メモリアロケーションエラー", -10);
  YBcrv* b = crv->bcrv_p;
  auto* atr = static_cast<YLinAtr*>(b->attribute_u);
  b->ctyp = YBLINE;
  b->dim = dim;
  b->prm_form = YPRMEXP;
  b->crv_exp_p = nullptr;
  for (int i = 0; i < 3; ++i) {
    atr->pnt[i] = i < dim ? pnt1[i] : 0.0;
    atr->drc_vec[i] = i < dim ? d[i] / len : 0.0;
  }
  crv->ltyp = YLSEG;
  crv->box_effect = YNEFFECT;
  for (double& v : crv->box) v = 0.0;
  crv->crvpriv_p = nullptr;
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = 0.0;
  crv->prm_range_p->te = len;
  if (const int rst = ykrcCrvOut(crv, line_p); rst != 0) return rst;
  if (snap) {
    BdgSnpVal("status", "d", 0);
    WmSnpCrv(bdg_trc.id(), "line_p", crv);
  }
  return 0;
}

int ygpl00(const double* point, const double* nvec, const double* base_x,
           const double* min_max, const double* tol, YSrf** plnsrf_p) {
  BDG_TRACE(63060, "ygpl00");
  const bool snap = bdg_trc.snapping();
  *plnsrf_p = nullptr;
  if (snap) {
    Bdgsnp("ygpl00(i) point", "E", point, 3, 3);
    Bdgsnp("ygpl00(i) nvec", "E", nvec, 3, 3);
    Bdgsnp("ygpl00(i) base_x", "E", base_x, 3, 3);
    Bdgsnp("ygpl00(i) min_max", "E", min_max, 4, 4);
    Bdgsnp("ygpl00(i) tol", "E", tol, 2, 2);
  }
  int status = 0;
  YSrf* srf = nullptr;
  // The first failing step decides the status; the plane made so far goes.
  auto fail = [&](const char* msg, int st) {
    if (srf != nullptr) WmFreeSfC(srf);
    if (snap) BdgSnpVal("ygpl00: status", "d", st);
    return BdgFail(snap, msg, st);
  };

  if (tol[0] <= 0.0 || tol[1] <= 0.0) return fail(" ygpl00: tol error ", -31);
  if (std::fabs(min_max[1] - min_max[0]) <= tol[0] ||
      std::fabs(min_max[3] - min_max[2]) <= tol[0])
    return fail(" ygpl00: min_max error ", -4);
  double un[3], ux[3], len = 0.0;
  if (zqvt04(3, nvec, &len, un) != 0) return fail(" ygpl00: nvec error ", -2);
  if (zqvt04(3, base_x, &len, ux) != 0) return fail(" ygpl00: base_x error ", -3);
  if (zkvt02(3, un, ux, tol[1]) != 0) return fail(" ygpl00:nvec or base_x is wrong ", -3);
  double uy[3];
  zqVecCross(un, ux, uy);

  srf = WmPAlcPlnC(nullptr, 1);
  if (srf == nullptr) return fail(" ygpl00: WmPAlcPlnC error", -10);
  YBsrf* b = srf->bsrf_p;
  b->styp = YBPLANE;
  b->prm_form = YPRMEXP;
  auto* atr = static_cast<YPlnAtr*>(b->attribute_u);
  for (int i = 0; i < 3; ++i) {
    atr->pnt[i] = point[i];
    atr->base_x[i] = ux[i];
    atr->base_y[i] = uy[i];
  }
  srf->mtype = YPLANE;
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->uv_form = YUVCRV;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;
  srf->srfpriv_p = nullptr;
  if (WmAllcPa(srf) == nullptr) return fail(" ygpl00: WmAllPa error ", -10);

  const double du = min_max[1] - min_max[0];
  const double dv = min_max[3] - min_max[2];
  double corner[4][3];
  for (int i = 0; i < 3; ++i) {
    corner[0][i] = point[i] + min_max[0] * ux[i] + min_max[2] * uy[i];
    corner[1][i] = corner[0][i] + du * ux[i];
    corner[2][i] = corner[1][i] + dv * uy[i];
    corner[3][i] = corner[2][i] - du * ux[i];
  }
  const std::int32_t form = YREG;
  const std::int32_t nsgm = 4;
  if (WmAllcCbSg(1, srf, 1, &form, &nsgm) == nullptr)
    return fail(" ygpl00: WmAllcCbSg error", -10);

  // Every base line points along +u or +v; the third and fourth sides are
  // walked backwards through exchanged ranges.
  static const int kFrom[4] = {0, 1, 3, 0};
  static const int kTo[4] = {1, 2, 2, 3};
  YSgm* seg = srf->cbnd_p->sgm_p;
  for (int k = 0; k < 4; ++k, seg = seg->next_p) {
    YCrv* line = nullptr;
    if (ygln01(3, corner[kFrom[k]], corner[kTo[k]], tol, &line) != 0)
      return fail("ygpl00 : ygln01 error", -9);
    seg->crv_p = line;
    if (k >= 2) {
      YaPrmRange* r = line->prm_range_p;
      const double t = r->ts;
      r->ts = r->te;
      r->te = t;
    }
  }
  srf->parea_p->su = min_max[0];
  srf->parea_p->eu = min_max[1];
  srf->parea_p->sv = min_max[2];
  srf->parea_p->ev = min_max[3];
  srf->pareaf = YCONBND;
  if (const int rst = ykrcSrfOut(srf, plnsrf_p); rst != 0) return rst;
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygpl00:plnsrf_p=", srf, WM_SNP_ALL);
    BdgSnpVal("ygpl00: status", "d", status);
  }
  return status;
}
