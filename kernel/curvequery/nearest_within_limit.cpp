// The nearest point of a bounded 3D curve inside its range and within a
// distance limit, with the end flag of the point found; the line and
// circle workers.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/base/zgeom.h"

int ynpcR1(const double* point, const double* pnt, const double* drc_vec, double ts, double te,
           double limit, double* dist_p, double* t_p, double* xyz) {
  double diff[3] = {point[0] - pnt[0], point[1] - pnt[1], point[2] - pnt[2]};
  double t = zqDot(3, drc_vec, diff);
  if (t < ts) {
    t = ts;
  } else if (t > te) {
    t = te;
  }
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) {
    xyz[i] = pnt[i] + t * drc_vec[i];
    d2 += (xyz[i] - point[i]) * (xyz[i] - point[i]);
  }
  *t_p = t;
  *dist_p = d2 > limit * limit ? 1.0e50 : std::sqrt(d2);
  return 0;
}

int ynpcR2(const double* point, const double* center, double radius, const double* base_x,
           const double* base_y, double ts, double te, double limit, double* dist_p,
           double* t_p, double* xyz) {
  *dist_p = 1.0e50;
  const double lim2 = limit * limit;
  const double diff[3] = {point[0] - center[0], point[1] - center[1], point[2] - center[2]};
  const double xval = zqDot(3, base_x, diff), yval = zqDot(3, base_y, diff);
  const double d2 = zqDot(3, diff, diff);
  const double r2 = xval * xval + yval * yval;
  const double z2 = r2 > d2 ? 0.0 : d2 - r2;
  if (z2 > lim2) return 0;
  const double r = std::sqrt(r2);
  if ((r - radius) * (r - radius) + z2 > lim2) return 0;
  auto at = [&](double t, double* p) {
    const double dx = radius * std::cos(t), dy = radius * std::sin(t);
    for (int i = 0; i < 3; ++i) p[i] = center[i] + dx * base_x[i] + dy * base_y[i];
  };
  if (std::fabs(xval) + std::fabs(yval) == 0.0) {
    *t_p = ts;
    at(ts, xyz);
    double s = 0.0;
    for (int i = 0; i < 3; ++i) s += (xyz[i] - point[i]) * (xyz[i] - point[i]);
    *dist_p = std::sqrt(s);
    return 0;
  }
  double t0 = std::atan2(yval, xval);
  double tf = t0;
  if (yxccRn(t0, ts, te, kZ2Pi, &tf) == 1) {
    *t_p = tf;
    double s = 0.0;
    for (int i = 0; i < 3; ++i) {
      xyz[i] = center[i] + (radius / r) * (xval * base_x[i] + yval * base_y[i]);
      s += (xyz[i] - point[i]) * (xyz[i] - point[i]);
    }
    *dist_p = std::sqrt(s);
    return 0;
  }
  t0 = tf;
  const bool to_te = (t0 >= ts || ts - t0 >= t0 - te + kZ2Pi) &&
                     (t0 <= te || t0 - te <= ts - t0 + kZ2Pi);
  const double t = to_te ? te : ts;
  *t_p = t;
  const double dx = radius * std::cos(t), dy = radius * std::sin(t);
  const double dd = (dx - xval) * (dx - xval) + (dy - yval) * (dy - yval) + z2;
  if (dd <= lim2) {
    *dist_p = std::sqrt(dd);
    for (int i = 0; i < 3; ++i) xyz[i] = center[i] + dx * base_x[i] + dy * base_y[i];
  }
  return 0;
}

int ynpc00P0_01(const double* xyz, double t, const YCrv* curve, double period, int range_flag,
                const double* tol, int* ends_p) {
  *ends_p = YOFF;
  if (period > 0.0 && (range_flag == YALL || range_flag == YRALL)) return 0;
  auto fail = [](int status, const char* text) {
    const int s = status > -9 ? -30 : status;
    BdgSnpLin(text);
    BdgErrSts(s);
    return s;
  };
  double sp = 0.0, ep = 0.0;
  int st = yicv05(curve, &sp);
  if (st < 0) return fail(st, "yicv05 でエラー");
  if (st == 1) sp = -1.0e50;
  if (st == 2) sp = 1.0e50;
  st = yicv06(curve, &ep);
  if (st < 0) return fail(st, "yicv06 でエラー");
  if (st == 1) ep = -1.0e50;
  if (st == 2) ep = 1.0e50;
  if (t == sp) {
    *ends_p = YSON;
    return 0;
  }
  if (t == ep) {
    *ends_p = YEON;
    return 0;
  }
  const double tol2 = tol[0] * tol[0];
  const YBcrv* b = curve->bcrv_p;
  auto near_end = [&](double te, double dt, bool* near) {
    *near = false;
    if (std::fabs(te) >= 1.0e50) return 0;  // an open side has no end point
    double val[6];
    const int vs = yvcv00(b, te, 1, val);
    if (vs < 0) return vs;
    double d2 = 0.0, c2 = 0.0;
    for (int i = 0; i < 3; ++i) {
      d2 += (xyz[i] - val[i]) * (xyz[i] - val[i]);
      c2 += val[3 + i] * val[3 + i];
    }
    *near = d2 < tol2 && 2.0 * tol2 > dt * dt * c2;
    return 0;
  };
  bool near = false;
  st = near_end(sp, t - sp, &near);
  if (st < 0) return fail(st, "yvcv00 でエラー");
  if (near) *ends_p = YSON;
  st = near_end(ep, ep - t, &near);
  if (st < 0) return fail(st, "yvcv00 でエラー");
  if (near && (*ends_p == YOFF || t - sp > ep - t)) *ends_p = YEON;
  return 0;
}

int ynpc00P0(const double* point, const YCrv* curve, double limit, const double* tol,
             double* dist_p, double* t_p, double* xyz, int* ends_p) {
  BDG_TRACE(65700, "ynpc00P0");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* text) {
    if (text != nullptr) BdgSnpLin(text);
    BdgErrSts(status);
    if (snap) BdgSnpVal("kekka", "%d", status);
    return status;
  };
  if (tol[0] < 0.0) return fail(-1, "tol[0] が負である");
  *ends_p = YOFF;
  *dist_p = 1.0e50;
  if (limit < 0.0) return 1;
  if (snap) {
    Bdgsnp("point", "E", point, 3, 3);
    BdgSnpVal("limit", "%E", limit);
    WmSnpCrv(bdg_trc.id(), "curve  ", curve);
    Bdgsnp("tol  ", "E", tol, 2, 2);
  }
  const YBcrv* b = curve->bcrv_p;
  if (b->dim != 3) return fail(-2, "線の次元が３でない");
  const int range_flag = curve->prm_range_p->range_flag;
  double ts = 0.0, te = 0.0;
  const int bound = yicv03(curve, &ts, &te);
  if (bound < 0) return fail(-30, "下位ルーチンでエラーが検出された");
  if (bound == 1 || bound == 3) te = 1.0e50;
  if (bound == 2 || bound == 3) ts = -1.0e50;
  *dist_p = 1.0e50;
  int st = 0;
  switch (b->ctyp) {
    case YBLINE: {
      const auto* a = static_cast<const YLinAtr*>(b->attribute_u);
      ynpcR1(point, a->pnt, a->drc_vec, ts, te, limit, dist_p, t_p, xyz);
      const double t = *t_p;
      if (std::fabs(t - ts) < std::fabs(t - te)) {
        if (std::fabs(t - ts) <= tol[0]) *ends_p = YSON;
      } else if (std::fabs(t - te) <= tol[0]) {
        *ends_p = YEON;
      }
      break;
    }
    case YBCIRCLE:
    case YBELLIPS: {
      if (b->ctyp == YBCIRCLE) {
        const auto* c = static_cast<const YCirAtr*>(b->attribute_u);
        ynpcR2(point, c->center, c->radius, c->base_x, c->base_y, ts, te, limit, dist_p, t_p,
               xyz);
      } else {
        const auto* el = static_cast<const YElpAtr*>(b->attribute_u);
        st = ynpcR3(point, el->center, el->lradius, el->sradius, el->base_x, el->base_y, ts, te,
                    limit, dist_p, t_p, xyz);
        // A failing worker is a failure of the query, not "nothing within limit".
        if (st < 0) return fail(st, nullptr);
      }
      if (*dist_p <= limit && range_flag == YBND) {
        st = ynpc00P0_01(xyz, *t_p, curve, kZ2Pi, range_flag, tol, ends_p);
        if (st < 0) return st;
      }
      break;
    }
    case YBFCRV: {
      const YCrvExp* e = b->crv_exp_p;
      if (e->dim != 3) return fail(-2, "Bezier 線の次元が３でない");
      const double* brk = e->bspl_ary_p->brk_p;
      const double period = e->form == YPERIODIC ? brk[e->nsgm] - brk[0] : -1.0;
      if (e->rat == YNRAT && e->m <= 30 && e->unimlt == e->m) {
        st = ynpcR4(point, e->m, e->nsgm, brk, e->bspl_ary_p->bspl_cp_p, e->form, ts, te, limit,
                    dist_p, t_p, xyz);
      } else {
        double dvec[3];
        int hstat = 0, termstat = 0;
        st = ynpcD1(3, point, e, ts, te, limit, tol, xyz, t_p, dist_p, dvec, &hstat, &termstat);
      }
      if (st < 0) {
        *dist_p = 1.0e50;
        return fail(st, nullptr);
      }
      if (*dist_p <= limit) {
        st = ynpc00P0_01(xyz, *t_p, curve, period, range_flag, tol, ends_p);
        if (st < 0) return st;
      }
      break;
    }
    default:
      return fail(-50, nullptr);
  }
  if (snap) BdgSnpVal("kekka", "%d", 0);
  return 0;
}
