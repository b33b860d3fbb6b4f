// The circular arc that starts at one point, passes through a second and
// ends at a third. Points in space are carried into the frame of their
// plane, the arc is solved there in the plane and carried back.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yconstruct.h"

namespace {

int ArcFail(bool snap, const char* msg, int status) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  if (snap) BdgSnpVal("status", "d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

}  // namespace

int yccl00(int dim, const double* point1, const double* point2, const double* point3,
           const double* tol, YCrv** out_crv_p) {
  BDG_TRACE(61190, "yccl00");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (dim != 2 && dim != 3) return ArcFail(snap, "dim error", -1);
  if (snap) {
    Bdgsnp("point1", "E", point1, dim, dim);
    Bdgsnp("point2", "E", point2, dim, dim);
    Bdgsnp("point3", "E", point3, dim, dim);
  }

  double u12[3] = {0.0, 0.0, 0.0}, u13[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) {
    u12[i] = point2[i] - point1[i];
    u13[i] = point3[i] - point1[i];
  }
  double l12 = 0.0, l13 = 0.0, l23 = 0.0;
  zqvt04(3, u12, &l12, u12);
  zqvt04(3, u13, &l13, u13);
  if (l12 < tol[0]) return ArcFail(snap, "point1, point2 が同一点", 2);
  if (l13 < tol[0]) return ArcFail(snap, "point1, point3 が同一点", 2);
  znpp00(dim, point2, point3, &l23);
  if (l23 < tol[0]) return ArcFail(snap, "point2, point3 が同一点", 2);
  if (zkvt00(dim, u12, u13, tol[1]) != 1) return ArcFail(snap, "入力点が同一線上", 3);

  if (dim == 2) {
    double x = 0.0, y = 0.0, r = 0.0;
    if (ycclA0(point1[0], point1[1], point2[0], point2[1], point3[0], point3[1], &x, &y, &r,
               tol[0]) == 0) {
      return ArcFail(snap, nullptr, 1);
    }
    YCrv* crv = WmPAlcCirC(nullptr, 1);
    if (crv == nullptr) return ArcFail(snap, "alloc error", -10);
    ycclC0(x, y, r, point1, point2, point3, crv);
    if (const int rst = ykrcCrvOut(crv, out_crv_p); rst != 0) return rst;
    if (snap) {
      BdgSnpVal("status", "d", 0);
      WmSnpCrv(bdg_trc.id(), "out_crv_p", crv);
    }
    return 0;
  }

  // The frame of the points' plane: origin point1, x along point2 - point1,
  // z the normal of the turn to point3.
  double n[3], y[3], len = 0.0;
  zqUnitCross(u12, u13, &len, n);
  zqUnitCross(n, u12, &len, y);
  const double wx[3] = {1.0, 0.0, 0.0}, wy[3] = {0.0, 1.0, 0.0}, wz[3] = {0.0, 0.0, 1.0};
  const double wo[3] = {0.0, 0.0, 0.0};
  double to_local[16], to_world[16];
  const int fst = zfmx02(3, wx, wy, wz, wo, u12, y, n, point1, to_local, to_world);
  if (fst < 0) return ArcFail(snap, nullptr, fst);
  double pts[9] = {point1[0], point1[1], point1[2], point2[0], point2[1],
                   point2[2], point3[0], point3[1], point3[2]};
  zfpt00(3, 3, 3, pts, to_local, pts);

  YCrv* crv = nullptr;
  const int st = yccl00(2, pts, pts + 3, pts + 6, tol, &crv);
  if (st != 0) return ArcFail(snap, nullptr, st);
  crv->bcrv_p->dim = 3;
  const int tst = yfcv00(3, crv, to_world);
  if (tst != 0) {
    WmFreeCvC(crv);
    return ArcFail(snap, nullptr, tst);
  }
  crv->box_effect = YNEFFECT;
  if (const int rst = ykrcCrvOut(crv, out_crv_p); rst != 0) return rst;
  if (snap) {
    BdgSnpVal("status", "d", 0);
    WmSnpCrv(bdg_trc.id(), "out_crv_p", crv);
  }
  return 0;
}

int ycclA0(double xa, double ya, double xb, double yb, double xc, double yc, double* x,
           double* y, double* r, double told) {
  BDG_TRACE(61200, "ycclA0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("xa", "E", xa);
    BdgSnpVal("ya", "E", ya);
    BdgSnpVal("xb", "E", xb);
    BdgSnpVal("yb", "E", yb);
    BdgSnpVal("xc", "E", xc);
    BdgSnpVal("yc", "E", yc);
    BdgSnpVal("told", "E", told);
  }
  const double sa = xa * xa + ya * ya;
  const double sb = xb * xb + yb * yb;
  const double sc = xc * xc + yc * yc;
  const int ic = ywslvclC0(2.0 * (xb - xa), 2.0 * (yb - ya), sa - sb, 2.0 * (xc - xa),
                           2.0 * (yc - ya), sa - sc, x, y, 1.0e-15);
  if (ic == 1) *r = std::sqrt((ya - *y) * (ya - *y) + (xa - *x) * (xa - *x));
  if (snap) {
    if (ic == 1) {
      BdgSnpVal("x", "E", *x);
      BdgSnpVal("y", "E", *y);
      BdgSnpVal("r", "E", *r);
    }
    BdgSnpVal("return code", "d", ic);
  }
  return ic;
}

int ywslvclC0(double a, double b, double c, double d, double e, double f, double* x, double* y,
              double eps) {
  BDG_TRACE(61230, "ywslvclC0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("a", "E", a);
    BdgSnpVal("b", "E", b);
    BdgSnpVal("c", "E", c);
    BdgSnpVal("d", "E", d);
    BdgSnpVal("e", "E", e);
    BdgSnpVal("f", "E", f);
  }
  int ic = 0;
  if (std::fabs(a * e - d * b) >= eps) {
    *x = -(e * c - b * f) / (e * a - b * d);
    *y = -(a * f - d * c) / (a * e - d * b);
    ic = 1;
  }
  if (snap) {
    if (ic == 1) {
      BdgSnpVal("x", "E", *x);
      BdgSnpVal("y", "E", *y);
    }
    BdgSnpVal("ic", "d", ic);
  }
  return ic;
}

int ycclC0(double x, double y, double r, const double* point1, const double* point2,
           const double* point3, YCrv* crv) {
  BDG_TRACE(61220, "ycclC0");
  YBcrv* b = crv->bcrv_p;
  auto* atr = static_cast<YCirAtr*>(b->attribute_u);
  crv->ltyp = YCRCARC;
  b->ctyp = YBCIRCLE;
  b->dim = 2;
  b->prm_form = YRADEXP;
  b->crv_exp_p = nullptr;

  atr->center[0] = x;
  atr->center[1] = y;
  atr->center[2] = 0.0;
  const double ex = point1[0] - x, ey = point1[1] - y;
  const double el = std::sqrt(ex * ex + ey * ey);
  atr->base_x[0] = ex / el;
  atr->base_x[1] = ey / el;
  atr->base_x[2] = 0.0;
  atr->radius = r;

  const double s = (point2[0] - point1[0]) * (point3[1] - point1[1]) -
                   (point2[1] - point1[1]) * (point3[0] - point1[0]);
  const double a1 = std::atan2(point1[1] - y, point1[0] - x);
  const double a3 = std::atan2(point3[1] - y, point3[0] - x);
  double te = 0.0;
  if (s >= 0.0) {
    atr->base_y[0] = -atr->base_x[1];
    atr->base_y[1] = atr->base_x[0];
    te = a3 - a1;
    if (a1 >= a3) te += kZ2Pi;
  } else {
    atr->base_y[0] = atr->base_x[1];
    atr->base_y[1] = -atr->base_x[0];
    te = a1 - a3;
    if (a1 <= a3) te += kZ2Pi;
  }
  atr->base_y[2] = 0.0;

  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = 0.0;
  crv->prm_range_p->te = te;
  crv->box_effect = YNEFFECT;
  crv->crvpriv_p = nullptr;
  return 0;
}
