// Enclosing cylinders of curves: the front by curve kind, the common last
// step, and the cylinders of line segments, circles, circular arcs and
// ellipses.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/cylinder_internal.h"
#include "kernel/construct/ycylinder.h"

namespace {


// The point of a circle of radius r at angle t (all three coordinates).
void CirclePoint(const YCirAtr* a, double r, double t, double* p) {
  const double c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < 3; ++i) p[i] = a->center[i] + r * (c * a->base_x[i] + s * a->base_y[i]);
}


}  // namespace

void ykcy00_91(int dim, const double C[3], const double U[3], double r, double h,
               const double tol[2], YCrvCyl* cyl) {
  for (int i = 0; i < 3; ++i) {
    const bool used = i < 2 || dim == 3;
    cyl->spnt[i] = used ? C[i] + h * U[i] : 0.0;
    cyl->epnt[i] = used ? C[i] - h * U[i] : 0.0;
  }
  cyl->radius = r + tol[0];
}

int ykcy00_01(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  const YBcrv* b = crv_p->bcrv_p;
  const auto* atr = static_cast<const YLinAtr*>(b->attribute_u);
  const int dim = b->dim;
  const double ts = crv_p->prm_range_p->ts, te = crv_p->prm_range_p->te;
  double M[3] = {0.0, 0.0, 0.0}, S[3] = {0.0, 0.0, 0.0};
  const double tm = (ts + te) * 0.5;
  for (int i = 0; i < dim; ++i) {
    M[i] = atr->pnt[i] + tm * atr->drc_vec[i];
    S[i] = atr->pnt[i] + ts * atr->drc_vec[i];
  }
  double h = zqDist3(M, S);
  if (h < tol[0]) h = tol[0];
  // The axis runs along the unit direction: h is a length, and a line's
  // direction vector need not be of unit length.
  double U[3] = {0.0, 0.0, 0.0}, len = 0.0;
  if (zqvt04(dim, atr->drc_vec, &len, U) != 0) {
    U[0] = 1.0;
    U[1] = 0.0;
    U[2] = 0.0;
  }
  ykcy00_91(dim, M, U, tol[0], h, tol, cyl);
  return 0;
}

int ykcy00_02(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60012, "ykcy00_02");
  const bool snap = bdg_trc.snapping();
  const auto* atr = static_cast<const YCirAtr*>(crv_p->bcrv_p->attribute_u);
  double r = atr->radius;
  if (r < -tol[0]) return BdgFail(snap, "Data Error at ykcy00_02", -1);
  r = std::fabs(r);
  if (tol[0] > r) r = tol[0];
  ykcy00_91(crv_p->bcrv_p->dim, atr->center, atr->base_x, r, r, tol, cyl);
  return 0;
}

int ykcy00_04(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60014, "ykcy00_04");
  const bool snap = bdg_trc.snapping();
  const auto* atr = static_cast<const YElpAtr*>(crv_p->bcrv_p->attribute_u);
  double a = atr->lradius, b = atr->sradius;
  if (a < -tol[0] || b < -tol[0]) return BdgFail(snap, "Data Error at ykcy00_04", -1);
  a = std::fabs(a);
  b = std::fabs(b);
  if (a < tol[0]) a = tol[0];
  if (b < tol[0]) b = tol[0];
  ykcy00_91(crv_p->bcrv_p->dim, atr->center, atr->base_x, b, a, tol, cyl);
  return 0;
}

int ykcy00_03(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60013, "ykcy00_03");
  const bool snap = bdg_trc.snapping();
  const int dim = crv_p->bcrv_p->dim;
  const auto* atr = static_cast<const YCirAtr*>(crv_p->bcrv_p->attribute_u);
  double r = atr->radius;
  if (r < -tol[0]) return BdgFail(snap, "Data Error at ykcy00_03", -1);
  r = std::fabs(r);
  if (tol[0] > r) {
    ykcy00_91(dim, atr->center, atr->base_x, tol[0], tol[0], tol, cyl);
    return 0;
  }
  const double ts = crv_p->prm_range_p->ts, te = crv_p->prm_range_p->te;
  // A range of a whole turn or more covers the whole circle.
  if (std::fabs(te - ts) >= kZ2Pi) {
    ykcy00_91(dim, atr->center, atr->base_x, r, r, tol, cyl);
    return 0;
  }
  double Ps[3], Pe[3], Pm[3];
  CirclePoint(atr, r, ts, Ps);
  CirclePoint(atr, r, te, Pe);
  const double tm = (ts + te) * 0.5;
  CirclePoint(atr, r, tm, Pm);
  const double chord = zqDist3(Ps, Pe);
  double nrm[3];
  zqVecCross(atr->base_x, atr->base_y, nrm);
  double len = 0.0;
  if (chord >= tol[0]) {
    double v[3], u[3];
    for (int i = 0; i < 3; ++i) v[i] = Pm[i] - atr->center[i];
    if (zqvt04(3, v, &len, u) != 0) return BdgFail(snap, "ykcy00_03:zqvt04 error(3)", -9);
    double M[3];
    for (int i = 0; i < 3; ++i) M[i] = (Ps[i] + Pe[i]) * 0.5;
    const double dm = zqDist3(M, atr->center);
    double w, h;
    if (std::fabs(ts - te) >= kZPi) {
      w = (r + dm) * 0.5;
      h = r;
    } else {
      w = (r - dm) * 0.5;
      h = chord * 0.5;
    }
    double C[3];
    for (int i = 0; i < 3; ++i) C[i] = M[i] + w * u[i];
    double axis[3] = {0.0, 0.0, 0.0};
    if (dim == 2) {
      axis[0] = u[1];
      axis[1] = -u[0];
    } else {
      double x[3];
      zqVecCross(u, nrm, x);
      if (zqvt04(3, x, &len, axis) != 0) return BdgFail(snap, "ykcy00_03:zqvt04 error(4)", -9);
    }
    ykcy00_91(dim, C, axis, w, h, tol, cyl);
    return 0;
  }
  const double dx = Pm[0] - Pe[0], dy = Pm[1] - Pe[1], dz = Pm[2] - Pe[2];
  if (dx * dx + dy * dy + dz * dz < tol[0] * tol[0]) {
    // The whole arc is tiny: a short axis along its tangent at the middle.
    double v[3], t[3], axis[3];
    for (int i = 0; i < 3; ++i) v[i] = Pm[i] - atr->center[i];
    if (dim == 2) {
      t[0] = v[1];
      t[1] = -v[0];
      t[2] = 0.0;
      if (zqvt04(3, t, &len, axis) != 0) return BdgFail(snap, "ykcy00_03:zqvt04 error(1)", -9);
    } else {
      zqVecCross(v, nrm, t);
      if (zqvt04(3, t, &len, axis) != 0) return BdgFail(snap, "ykcy00_03:zqvt04 error(2)", -9);
    }
    ykcy00_91(dim, Pm, axis, tol[0], tol[0], tol, cyl);
    return 0;
  }
  // The ends nearly meet with the middle far from them: nearly the whole circle.
  ykcy00_91(dim, atr->center, atr->base_x, r, r, tol, cyl);
  return 0;
}

int ykcy00(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60010, "ykcy00");
  const bool snap = bdg_trc.snapping();
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->prm_range_p == nullptr)
    return BdgFail(snap, "ykcy00 - crv is NULL", -1);
  const YBcrv* b = crv_p->bcrv_p;
  const bool conic = crv_p->ltyp >= YCIRCLE && crv_p->ltyp <= YLSEG;
  if ((conic && b->attribute_u == nullptr) ||
      (crv_p->ltyp == YFREE &&
       (b->crv_exp_p == nullptr || b->crv_exp_p->bspl_ary_p == nullptr)) ||
      ((conic || crv_p->ltyp == YFREE) && b->dim != 2 && b->dim != 3))
    return BdgFail(snap, "ykcy00 - crv is NULL", -1);
  int status = 0;
  const char* msg = nullptr;
  switch (crv_p->ltyp) {
    case YCIRCLE:
      status = ykcy00_02(crv_p, tol, cyl);
      msg = "ykcy00_02 Error";
      break;
    case YCRCARC:
      status = ykcy00_03(crv_p, tol, cyl);
      msg = "ykcy00_03 Error";
      break;
    case YELLIPSE:
      status = ykcy00_04(crv_p, tol, cyl);
      msg = "ykcy00_04 Error";
      break;
    case YELPARC:
      status = ykcy00_05(crv_p, tol, cyl);
      msg = "ykcy00_05 Error";
      break;
    case YLSEG:
      status = ykcy00_01(crv_p, tol, cyl);
      break;
    case YFREE: {
      const YCrvExp* e = b->crv_exp_p;
      if (e->rat == YNRAT && e->unimlt == e->m) {
        status = ykcy00_06(crv_p, tol, cyl);
        msg = "ykcy00_06 Error";
      } else {
        status = ykcy00N0(crv_p, tol, cyl);
        msg = "ykcy00N0 Error";
      }
      break;
    }
    case YINFLIN:
    case YHINFLIN:
      if (snap) BdgSnpLin("Line is YINFLIN or YHINFLIN ! Warring");
      return 1;
    default:
      return BdgFail(snap, "Curve Type Not Suported ! Error", -50);
  }
  if (status != 0) return BdgFail(snap, msg, status);
  if (snap) {
    Bdgsnp("start point", "E", cyl->spnt, 3, 3);
    Bdgsnp("end point", "E", cyl->epnt, 3, 3);
    BdgSnpVal("radius", "%E", cyl->radius);
    WmSnpCrv(bdg_trc.id(), "crv", crv_p);
  }
  return 0;
}
