// Circles and arcs: the full circle from centre, normal and radius, the arc
// from centre, normal and two end points, the canonical read-out of a
// circle or arc, and the read-out of an untrimmed plane's origin and axes.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"

namespace {

// A new circle block (not cleared) with every field set; null when memory
// runs out.
YCrv* NewCircle(int dim, const double* center, const double* base_x, const double* base_y,
                double radius, YeLtyp ltyp, YeRangeFlag flag, double ts, double te) {
  YCrv* crv = WmPAlcCirC(nullptr, 0);
  if (crv == nullptr) return nullptr;
  YBcrv* b = crv->bcrv_p;
  auto* atr = static_cast<YCirAtr*>(b->attribute_u);
  b->ctyp = YBCIRCLE;
  b->dim = dim;
  b->prm_form = YRADEXP;
  b->crv_exp_p = nullptr;
  for (int i = 0; i < 3; ++i) {
    atr->center[i] = i < dim ? center[i] : 0.0;
    atr->base_x[i] = base_x[i];
    atr->base_y[i] = base_y[i];
  }
  atr->radius = radius;
  crv->ltyp = ltyp;
  crv->box_effect = YNEFFECT;
  for (double& v : crv->box) v = 0.0;
  crv->crvpriv_p = nullptr;
  crv->prm_range_p->range_flag = flag;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
  return crv;
}

}  // namespace

int ygcl00(int dim, const double* center, const double* nvec, double radius, const double* tol,
           YCrv** circle_p) {
  BDG_TRACE(61022, "ygcl00");
  const bool snap = bdg_trc.snapping();
  *circle_p = nullptr;
  if (snap) BdgSnpVal("dim", "d", dim);
  if (dim != 2 && dim != 3) return BdgFail(snap, "次元が２または３以外", -1);
  if (snap) {
    Bdgsnp("center", "E", center, dim, dim);
    if (dim == 3) Bdgsnp("nvec", "E", nvec, 3, 3);
    BdgSnpVal("radius", "E", radius);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  if (tol[0] > radius) return BdgFail(snap, "半径が０以下", -2);

  double bx[3] = {1.0, 0.0, 0.0};
  double by[3] = {0.0, 1.0, 0.0};
  if (dim == 3) {
    const double n2 = zqDot(3, nvec, nvec);
    if (tol[0] * tol[0] > n2) return BdgFail(snap, "３次元の法線ベクトルの大きさが０", -3);
    // The in-plane axes need the unit normal; a normal of any other length
    // would tilt them out of the circle's plane.
    const double len = std::sqrt(n2);
    const double un[3] = {nvec[0] / len, nvec[1] / len, nvec[2] / len};
    zwcrcdA0(un, bx, by);
  }

  YCrv* crv = NewCircle(dim, center, bx, by, radius, YCIRCLE, YALL, 0.0, 0.0);
  if (crv == nullptr) return BdgFail(snap, "circle_p メモリアロケーションエラー", -10);
  if (const int rst = ykrcCrvOut(crv, circle_p); rst != 0) return rst;
  if (snap) WmSnpCrv(bdg_trc.id(), "circle_p", crv);
  return 0;
}

int ygcl01(int dim, const double* center, const double* nvec, const double* pnt1,
           const double* pnt2, const double* tol, YCrv** carc_p) {
  BDG_TRACE(61023, "ygcl01");
  const bool snap = bdg_trc.snapping();
  *carc_p = nullptr;
  if (snap) BdgSnpVal("dim", "d", dim);
  if (dim != 2 && dim != 3) return BdgFail(snap, "次元が２または３以外", -1);
  if (snap) {
    Bdgsnp("center", "E", center, dim, dim);
    if (dim == 3) Bdgsnp("nvec", "E", nvec, 3, 3);
    Bdgsnp("pnt1", "E", pnt1, dim, dim);
    Bdgsnp("pnt2", "E", pnt2, dim, dim);
    Bdgsnp("tol", "E", tol, 2, 2);
  }

  double e1[3] = {0.0, 0.0, 0.0}, e2[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) {
    e1[i] = pnt1[i] - center[i];
    e2[i] = pnt2[i] - center[i];
  }
  const double r1 = std::sqrt(zqDot(dim, e1, e1));
  const double r2 = std::sqrt(zqDot(dim, e2, e2));
  // A radius of exactly 0 is refused also with tol[0] 0: no axis follows.
  if (tol[0] > r1 || tol[0] > r2 || !(r1 > 0.0) || !(r2 > 0.0)) {
    return BdgFail(snap, "中心と始点または終点が一致している", -2);
  }
  double nlen = 0.0;
  if (dim == 3) {
    nlen = std::sqrt(zqDot(3, nvec, nvec));
    if (nlen < tol[0]) return BdgFail(snap, "３次元の法線ベクトルの大きさが０", -4);
  }
  if (std::fabs(r1 - r2) > tol[0]) {
    return BdgFail(snap, "中心点から始点・終点の距離が等しくない", -3);
  }
  if (dim == 3 && (std::fabs(zqDot(3, nvec, e1)) / (nlen * r1) > tol[1] ||
                   std::fabs(zqDot(3, nvec, e2)) / (nlen * r2) > tol[1])) {
    return BdgFail(snap,
                      "中心から始点または終点方向へのベクトルと法線ベクトルが直交していない",
                      -5);
  }

  double bx[3] = {e1[0] / r1, e1[1] / r1, dim == 3 ? e1[2] / r1 : 0.0};
  double by[3] = {-bx[1], bx[0], 0.0};
  double te = 0.0;
  if (dim == 3) {
    double len = 0.0;
    zqUnitCross(nvec, bx, &len, by);
    zqvt13(e1, e2, nvec, &te);
  } else {
    zqvt12(e1, e2, &te);
  }
  // Coinciding ends make a full turn from pnt1.
  if (std::fabs(te) * r1 < tol[0]) te = kZ2Pi;

  YCrv* crv = NewCircle(dim, center, bx, by, r1, YCRCARC, YBND, 0.0, te);
  if (crv == nullptr) return BdgFail(snap, "carc_p メモリ・アロケーション・エラー", -10);
  if (const int rst = ykrcCrvOut(crv, carc_p); rst != 0) return rst;
  if (snap) WmSnpCrv(bdg_trc.id(), "carc_p", crv);
  return 0;
}

int ygcl02(const YCrv* circle_p, int* arcflg_p, int* dim_p, double* rad_p, double* center,
           double* nvec, double* pnt1, double* pnt2) {
  BDG_TRACE(60308, "ygcl02");
  const bool snap = bdg_trc.snapping();
  *dim_p = 0;
  *rad_p = 0.0;
  for (int i = 0; i < 3; ++i) center[i] = pnt1[i] = pnt2[i] = 0.0;
  if (circle_p == nullptr) return BdgFail(snap, "circle_p is NULL", -1);
  const YBcrv* b = circle_p->bcrv_p;
  if (b == nullptr) return BdgFail(snap, "bcrv_p is NULL", -1);
  if (snap) WmSnpCrv(bdg_trc.id(), "ygcl02 canon sanp", circle_p);
  if (circle_p->ltyp != YCIRCLE && circle_p->ltyp != YCRCARC) return BdgFail(snap, nullptr, -2);

  const auto* atr = static_cast<const YCirAtr*>(b->attribute_u);
  const int dim = b->dim;
  const int n = dim < 3 ? (dim < 0 ? 0 : dim) : 3;
  *dim_p = dim;
  for (int i = 0; i < n; ++i) center[i] = atr->center[i];
  *rad_p = atr->radius;

  double len = 0.0;
  zqUnitCross(atr->base_x, atr->base_y, &len, nvec);
  if (dim == 2) {
    const double z = nvec[2] < 0.0 ? -1.0 : 1.0;
    nvec[0] = 0.0;
    nvec[1] = 0.0;
    nvec[2] = z;
  }

  const int dir = yicv01(circle_p);
  if (dir < 0) return BdgFail(snap, "yicv01 error", -9);
  if (dir == 1) {
    for (int i = 0; i < 3; ++i) nvec[i] = -nvec[i];
  }

  double val[3];
  if (circle_p->ltyp == YCIRCLE) {
    if (yvcv00(b, 0.0, 0, val) != 0) return BdgFail(snap, "yvcv00 error", -9);
    for (int i = 0; i < 3; ++i) pnt1[i] = val[i];
    *arcflg_p = 0;
  } else {
    const YaPrmRange* r = circle_p->prm_range_p;
    if (yvcv00(b, r->ts, 0, val) != 0) return BdgFail(snap, "yvcv00 error : ts", -9);
    for (int i = 0; i < 3; ++i) pnt1[i] = val[i];
    if (yvcv00(b, r->te, 0, val) != 0) return BdgFail(snap, "yvcv00 error : te", -9);
    for (int i = 0; i < 3; ++i) pnt2[i] = val[i];
    *arcflg_p = 1;
  }
  if (snap) {
    BdgSnpVal("*arcflg_p", "d", *arcflg_p);
    BdgSnpVal("*dim_p", "d", *dim_p);
    BdgSnpVal("*rad_p", "E", *rad_p);
    Bdgsnp("center", "E", center, 3, 3);
    Bdgsnp("nvec", "E", nvec, 3, 3);
    Bdgsnp("pnt1", "E", pnt1, 3, 3);
    Bdgsnp("pnt2", "E", pnt2, 3, 3);
  }
  return 0;
}

int ygip02(const YSrf* srf, double* org_pnt, double* u_vec, double* v_vec) {
  BDG_TRACE(60757, "ygip02");
  const bool snap = bdg_trc.snapping();
  int status = 1;
  if (srf != nullptr && srf->cbnd_p == nullptr && srf->bsrf_p != nullptr &&
      srf->bsrf_p->styp == YBPLANE && srf->bsrf_p->attribute_u != nullptr) {
    const auto* atr = static_cast<const YPlnAtr*>(srf->bsrf_p->attribute_u);
    for (int i = 0; i < 3; ++i) {
      org_pnt[i] = atr->pnt[i];
      u_vec[i] = atr->base_x[i];
      v_vec[i] = atr->base_y[i];
    }
    status = 0;
    if (snap) {
      Bdgsnp("org_pnt", "E", org_pnt, 3, 3);
      Bdgsnp("u_vec", "E", u_vec, 3, 3);
      Bdgsnp("v_vec", "E", v_vec, 3, 3);
    }
  }
  if (snap) BdgSnpVal("stat of ygip02", "d", status);
  return status;
}
