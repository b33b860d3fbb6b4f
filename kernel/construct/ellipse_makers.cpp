// Makers of whole ellipses and elliptic arcs from a centre, a major-axis
// direction, the two radii and, in space, the normal of the ellipse's plane.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"

namespace {

double Len(int n, const double* v) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

// The arguments both makers snap on exit.
void SnapArgs(int status, int dim, const double* center, const double* bvec, double lradius,
              double sradius, const double* nvec, const double* tol) {
  BdgSnpVal("status", "d", status);
  BdgSnpVal("dim", "d", dim);
  const int n = (dim == 2 || dim == 3) ? dim : 0;
  Bdgsnp("center", "E", n > 0 ? center : nullptr, n, n);
  Bdgsnp("bvec", "E", n > 0 ? bvec : nullptr, n, n);
  BdgSnpVal("lradius", "E", lradius);
  BdgSnpVal("sradius", "E", sradius);
  Bdgsnp("nvec", "E", dim == 3 ? nvec : nullptr, 3, 3);
  Bdgsnp("tol", "E", tol, 2, 2);
}

// A new ellipse block with centre, axes and radii set; null without memory.
YCrv* NewEllipse(int dim, const double* center, const double* bvec, double blen, double lradius,
                 double sradius, const double* nvec) {
  YCrv* crv = WmPAlcElpC(nullptr, 0);
  if (crv == nullptr) return nullptr;
  YBcrv* b = crv->bcrv_p;
  auto* atr = static_cast<YElpAtr*>(b->attribute_u);
  b->ctyp = YBELLIPS;
  b->dim = dim;
  b->prm_form = YRADEXP;
  b->crv_exp_p = nullptr;
  for (int i = 0; i < 3; ++i) {
    atr->center[i] = i < dim ? center[i] : 0.0;
    atr->base_x[i] = i < dim ? bvec[i] / blen : 0.0;
  }
  if (dim == 3) {
    double y[3];
    zqVecCross(nvec, atr->base_x, y);
    const double ylen = Len(3, y);
    for (int i = 0; i < 3; ++i) atr->base_y[i] = y[i] / ylen;
  } else {
    atr->base_y[0] = -atr->base_x[1];
    atr->base_y[1] = atr->base_x[0];
    atr->base_y[2] = 0.0;
  }
  atr->lradius = lradius;
  atr->sradius = sradius;
  crv->box_effect = YNEFFECT;
  for (double& v : crv->box) v = 0.0;
  crv->crvpriv_p = nullptr;
  return crv;
}

// The eccentric angle of the direction d from the centre, in 0..2 pi.
double EllipseAngle(const YElpAtr* atr, int dim, const double* d) {
  double t = std::atan2(zqDot(dim, atr->base_y, d) * atr->lradius,
                        zqDot(dim, atr->base_x, d) * atr->sradius);
  if (t < 0.0) t += kZ2Pi;
  return t;
}

}  // namespace

int ygel00(int dim, const double* center, const double* bvec, double lradius, double sradius,
           const double* nvec, const double* tol, YCrv** elp_p) {
  BDG_TRACE(61024, "ygel00");
  const bool snap = bdg_trc.snapping();
  *elp_p = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (snap) {
      BdgSnpLin(msg);
      SnapArgs(st, dim, center, bvec, lradius, sradius, nvec, tol);
    }
    BdgErrSts(st);
    return st;
  };
  if (dim != 2 && dim != 3) return fail("次元が２または３以外", -1);
  if (sradius < tol[0]) return fail("短半径の値が０以下", -3);
  if (dim == 3 && Len(3, nvec) < tol[0]) return fail("３次元の法線ベクトルの大きさが０", -4);
  if (sradius > lradius) return fail("長半径 < 短半径", -5);
  const double blen = Len(dim, bvec);
  if (blen < tol[0]) return fail("長軸方向のベクトルが０", -2);
  if (dim == 3 && std::fabs(zqDot(3, nvec, bvec)) / (blen * Len(3, nvec)) > tol[1])
    return fail("長軸方向と法線が直交していない", -6);

  YCrv* crv = NewEllipse(dim, center, bvec, blen, lradius, sradius, nvec);
  if (crv == nullptr) return fail("elp_p メモリアロケーションエラー", -10);
  crv->ltyp = YELLIPSE;
  crv->prm_range_p->range_flag = YALL;
  crv->prm_range_p->ts = 0.0;
  crv->prm_range_p->te = 0.0;
  if (const int rst = ykrcCrvOut(crv, elp_p); rst != 0) return rst;
  if (snap) {
    SnapArgs(0, dim, center, bvec, lradius, sradius, nvec, tol);
    WmSnpCrv(bdg_trc.id(), "elp_p", crv);
  }
  return 0;
}

int ygel01(int dim, const double* center, const double* bvec, double lradius, double sradius,
           const double* nvec, const double* pnt1, const double* pnt2, const double* tol,
           YCrv** elparc_p) {
  BDG_TRACE(61025, "ygel01");
  const bool snap = bdg_trc.snapping();
  *elparc_p = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (snap) {
      BdgSnpLin(msg);
      SnapArgs(st, dim, center, bvec, lradius, sradius, nvec, tol);
    }
    BdgErrSts(st);
    return st;
  };
  if (dim != 2 && dim != 3) return fail("次元が２または３以外", -1);
  const double blen = Len(dim, bvec);
  if (blen < tol[0]) return fail("長軸方向ベクトルの大きさが０", -2);
  if (sradius < tol[0]) return fail("短半径の値が０以下", -3);
  double d1[3] = {0.0, 0.0, 0.0}, d2[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) {
    d1[i] = pnt1[i] - center[i];
    d2[i] = pnt2[i] - center[i];
  }
  const double l1 = Len(dim, d1), l2 = Len(dim, d2);
  if (l1 < tol[0] || l2 < tol[0]) return fail("中心と始点または終点が一致", -6);
  if (dim == 3 && Len(3, nvec) < tol[0]) return fail("３次元の法線ベクトルの大きさが０", -4);
  if (sradius > lradius) return fail("長半径 < 短半径", -5);
  if (dim == 3) {
    const double nlen = Len(3, nvec);
    if (std::fabs(zqDot(3, nvec, d1)) / (l1 * nlen) > tol[1] ||
        std::fabs(zqDot(3, nvec, d2)) / (nlen * l2) > tol[1])
      return fail(
          "中心点から始点方向または終点方向のベクトルが法線ベクトルと直交していない", -8);
  }

  YCrv* crv = NewEllipse(dim, center, bvec, blen, lradius, sradius, nvec);
  if (crv == nullptr) return fail("elparc_p メモリアロケーションエラー", -10);
  const auto* atr = static_cast<const YElpAtr*>(crv->bcrv_p->attribute_u);
  double ts = EllipseAngle(atr, dim, d1);
  const double te = EllipseAngle(atr, dim, d2);
  if (te < ts) ts -= kZ2Pi;
  crv->ltyp = YELPARC;
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = ts;
  // Start and end at one angle make a full turn from the start point.
  crv->prm_range_p->te = std::fabs(te - ts) * lradius < tol[0] ? ts + kZ2Pi : te;
  if (const int rst = ykrcCrvOut(crv, elparc_p); rst != 0) return rst;
  if (snap) {
    SnapArgs(0, dim, center, bvec, lradius, sradius, nvec, tol);
    WmSnpCrv(bdg_trc.id(), "elparc_p", crv);
  }
  return 0;
}
