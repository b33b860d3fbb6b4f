// Nearest point on a base curve within a parameter range and a distance
// limit: the entry, its range and selection steps, and the solvers for
// lines, circles and conics (squared distances throughout).
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/yfeet.h"

namespace {

constexpr double kNone = 1e50;

}  // namespace

int ynpcR31(int dim, const double* point, const double* origin, const double* direc,
            double limit, double* dist_p, double* t_p, double* xyz) {
  double t0 = 0.0, rr = 0.0;
  for (int i = 0; i < dim; ++i) {
    t0 += direc[i] * (point[i] - origin[i]);
    rr += direc[i] * direc[i];
  }
  // Every direction that can be divided by is: a direction of any length
  // gives the parameter of the line's own form (pnt + t drc_vec).
  const double t = rr > 1e-10 ? t0 / rr : t0;
  *t_p = t;
  for (int i = 0; i < dim; ++i) xyz[i] = origin[i] + t * direc[i];
  const double d2 = zqDist2(dim, xyz, point);
  *dist_p = d2 <= limit ? d2 : kNone;
  return 0;
}

int ynpcR32(int dim, const double* point, const double* center, double radius, const double* x,
            const double* y, double limit, double told, double* dist_p, double* t_p,
            double* xyz) {
  double xval = 0.0, yval = 0.0, d2 = 0.0;
  for (int i = 0; i < dim; ++i) {
    const double d = point[i] - center[i];
    xval += d * x[i];
    yval += d * y[i];
    d2 += d * d;
  }
  *dist_p = kNone;
  const double r2 = xval * xval + yval * yval;
  double z2 = d2 - r2;
  if (z2 < 0.0) z2 = 0.0;
  if (z2 > limit) return 0;
  const double r = std::sqrt(r2);
  if ((r - radius) * (r - radius) + z2 > limit) return 0;
  int status = 0;
  double t = std::atan2(yval, xval);
  if (told * told > r2) {
    status = 1;
    if (r2 == 0.0) t = 0.0;
  }
  *t_p = t;
  const double dx = radius * std::cos(t), dy = radius * std::sin(t);
  for (int i = 0; i < dim; ++i) xyz[i] = center[i] + dx * x[i] + dy * y[i];
  const double dd = zqDist2(dim, xyz, point);
  if (limit > dd) {
    *dist_p = dd;
    return status;
  }
  return 0;
}

int ynpcQ1(int dim, const double* point, const double* center, double a, double b,
           const double* x, const double* y, double limit, const double* tol, int* n_p,
           double* dist, double* t, double* xyz) {
  double aa = a, bb = b, alpha = 0.0;
  double bas_x[3] = {x[0], x[1], x[2]}, bas_y[3] = {y[0], y[1], y[2]};
  if (!(dim == 3 || (x[2] == 0.0 && y[2] == 0.0))) {
    // The XY shadow: principal axes of the ellipse with conjugate
    // semi-diameters a x and b y.
    const double xx = x[0] * x[0] + x[1] * x[1], xy = x[0] * y[0] + x[1] * y[1],
                 yy = y[0] * y[0] + y[1] * y[1];
    const double pp = a * a * xx - b * b * yy, qq = 2.0 * a * b * xy;
    alpha = (pp == 0.0 && qq == 0.0) ? 0.0 : std::atan2(qq, pp) / 2.0;
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    // The axes of the shadow, in x and y only.
    double u[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
      u[i] = a * ca * x[i] + b * sa * y[i];
      v[i] = b * ca * y[i] - a * sa * x[i];
    }
    zqvt04(3, u, &aa, bas_x);
    zqvt04(3, v, &bb, bas_y);
  }
  int n = 0, status = 0;
  double th[2] = {0.0, 0.0}, d[2], p[6];
  if (aa * 1e-10 > bb) {
    double s = 0.0, dd = 0.0;
    ynpcR31(dim, point, center, bas_x, kNone, &dd, &s, p);
    if (s > aa) s = aa;
    if (s < -aa) s = -aa;
    if (s == aa) {
      n = 1;
      th[0] = 0.0;
    } else if (s == -aa) {
      n = 1;
      th[0] = kZPi;
    } else {
      n = 2;
      th[0] = std::acos(s / aa);
      th[1] = -th[0];
    }
  } else if (bb <= aa * 0.9999999999) {
    ynpcR33(dim, point, center, aa, bb, bas_x, bas_y, limit, &n, d, th, p);
  } else {
    double dd = kNone;
    status = ynpcR32(dim, point, center, aa, bas_x, bas_y, limit, tol[0], &dd, &th[0], p);
    n = dd < kNone ? 1 : 0;
  }
  for (int h = 0; h < n; ++h) {
    t[h] = th[h] + alpha;
    const double ca = a * std::cos(t[h]), sb = b * std::sin(t[h]);
    for (int i = 0; i < dim; ++i) xyz[3 * h + i] = center[i] + ca * x[i] + sb * y[i];
    dist[h] = zqDist2(dim, &xyz[3 * h], point);
  }
  *n_p = n;
  return status;
}

int ynpcP0_01(const YBcrv* bcrv, const YaPrmRange* prm_range_p, double* ts_p, double* te_p,
              double* period_p) {
  double lo = 0.0, hi = 0.0, period = -1.0;
  switch (bcrv->ctyp) {
    case YBLINE:
      lo = -kNone;
      hi = kNone;
      break;
    case YBCIRCLE:
    case YBELLIPS:
      lo = 0.0;
      hi = kZ2Pi;
      period = kZ2Pi;
      break;
    case YBFCRV: {
      const YCrvExp* e = bcrv->crv_exp_p;
      lo = e->bspl_ary_p->brk_p[0];
      hi = e->bspl_ary_p->brk_p[e->nsgm];
      if (e->form == YPERIODIC) period = hi - lo;
      break;
    }
    default:
      return 0;
  }
  *period_p = period;
  const YaPrmRange* r = prm_range_p;
  switch (r->range_flag) {
    case YBND:
      *ts_p = r->ts;
      *te_p = r->te;
      break;
    case YUBND:
      *ts_p = -kNone;
      *te_p = r->te;
      break;
    case YRUBND:
      *ts_p = -kNone;
      *te_p = r->ts;
      break;
    case YLBND:
      *ts_p = r->ts;
      *te_p = kNone;
      break;
    case YRLBND:
      *ts_p = r->te;
      *te_p = kNone;
      break;
    default:
      *ts_p = lo;
      *te_p = hi;
      break;
  }
  if (BdgCallerSnaps()) {
    BdgSnpVal("ts", "%E", *ts_p);
    BdgSnpVal("te", "%E", *te_p);
    BdgSnpVal("period", "%E", *period_p);
  }
  return 0;
}

int ynpcP0_02(int dim, const double* point, const YBcrv* bcrv, const YaPrmRange* prm_range_p,
              double period, double ts, double te, int n, double* t, double* dist,
              double* xyz_tbl, const double* tol, double* dist_p, double* t_p, double* xyz,
              int* ends_p) {
  if (n == 0) {
    *dist_p = kNone;
    return 0;
  }
  auto fail = [&](int st) {
    if (BdgCallerSnaps()) {
      BdgSnpLin("yvcv00 でエラー");
      BdgSnpLin("ynpcP0_02 でエラー");
    }
    return st >= -8 ? -30 : st;
  };
  int pick = 0;
  znpcRn(t[0], ts, te, period, &t[0]);
  if (!(ts <= t[0] && t[0] <= te)) {
    dist[2] = kNone;
    if (n == 2) {
      znpcRn(t[1], ts, te, period, &t[2]);
      if (ts <= t[2] && t[2] <= te) {
        dist[2] = dist[1];
        for (int i = 0; i < 3; ++i) xyz_tbl[6 + i] = xyz_tbl[3 + i];
      }
    }
    for (int e = 0; e < 2; ++e) {
      const double tt = e == 0 ? ts : te;
      double val[3];
      const int st = yvcv00(bcrv, tt, 0, val);
      if (st != 0) return fail(st);
      t[e] = tt;
      for (int i = 0; i < 3; ++i) xyz_tbl[3 * e + i] = val[i];
      dist[e] = zqDist2(dim, val, point);
    }
    pick = 2;
    if (dist[0] < dist[pick]) pick = 0;
    if (dist[1] < dist[pick]) pick = 1;
  }
  *t_p = t[pick];
  *dist_p = std::sqrt(dist[pick]);
  double val[6];
  const int st = yvcv00(bcrv, *t_p, 1, val);
  if (st != 0) return fail(st);
  for (int i = 0; i < 3; ++i) xyz[i] = val[i];
  const YeRangeFlag rf = prm_range_p->range_flag;
  if (period > 0.0 && (rf == YALL || rf == YRALL)) {
    *ends_p = YOFF;
  } else {
    znpcRe(dim, val, ts, te, *t_p, tol, ends_p);
  }
  return 0;
}

int ynpcP0(int dim, const double* point, const YBcrv* bcrv, const YaPrmRange* prm_range_p,
           double limit, const double* tol, double* dist_p, double* t_p, double* xyz,
           int* ends_p) {
  BDG_TRACE(65731, "ynpcP0");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int st, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    BdgErrSts(st);
    return st;
  };
  if (!(tol[0] > 0.0)) return fail(-1, nullptr);
  if (!(limit > 0.0)) return fail(-2, nullptr);
  const int cdim = (bcrv->ctyp == YBFCRV && bcrv->crv_exp_p != nullptr) ? bcrv->crv_exp_p->dim
                                                                          : bcrv->dim;
  if (cdim != 2 && cdim != 3) return fail(-40, nullptr);
  if (dim != 2 && dim != 3) return fail(-40, nullptr);
  if (dim > cdim) return fail(-40, nullptr);
  if (snap) {
    Bdgsnp("point", "%E", point, dim, dim);
    BdgSnpVal("limit", "%E", limit);
    WmSnpBcrv(bdg_trc.id(), "bcrv", bcrv);
  }
  double ts = 0.0, te = 0.0, period = -1.0;
  ynpcP0_01(bcrv, prm_range_p, &ts, &te, &period);
  const double lim2 = limit * limit;
  *dist_p = kNone;
  int n = 0, status = 0;
  double t[4] = {0.0, 0.0, 0.0, 0.0}, dist[4] = {kNone, kNone, kNone, kNone}, tbl[12] = {};
  switch (bcrv->ctyp) {
    case YBLINE: {
      const auto* l = static_cast<const YLinAtr*>(bcrv->attribute_u);
      ynpcR31(dim, point, l->pnt, l->drc_vec, lim2, &dist[0], &t[0], tbl);
      n = dist[0] < kNone ? 1 : 0;
      break;
    }
    case YBCIRCLE: {
      const auto* c = static_cast<const YCirAtr*>(bcrv->attribute_u);
      status = ynpcQ1(dim, point, c->center, c->radius, c->radius, c->base_x, c->base_y, lim2,
                      tol, &n, dist, t, tbl);
      break;
    }
    case YBELLIPS: {
      const auto* e = static_cast<const YElpAtr*>(bcrv->attribute_u);
      status = ynpcQ1(dim, point, e->center, e->lradius, e->sradius, e->base_x, e->base_y, lim2,
                      tol, &n, dist, t, tbl);
      break;
    }
    case YBFCRV: {
      const YCrvExp* e = bcrv->crv_exp_p;
      if (e->dim != 3) return fail(-40, "Bezier 線の次元が３でない");
      if (e->rat == YRAT || e->unimlt != e->m || e->m > 30 || e->m < 1) return fail(-50, nullptr);
      ynpcQ2(dim, point, e->m, e->nsgm, e->bspl_ary_p->brk_p, e->bspl_ary_p->bspl_cp_p, period,
             ts, te, lim2, &dist[0], &t[0], tbl);
      n = dist[0] < kNone ? 1 : 0;
      break;
    }
    default:
      return fail(-50, nullptr);
  }
  const int st = ynpcP0_02(dim, point, bcrv, prm_range_p, period, ts, te, n, t, dist, tbl, tol,
                           dist_p, t_p, xyz, ends_p);
  if (st != 0) {
    const int out = st >= -9 ? -30 : st;
    BdgErrSts(out);
    return out;
  }
  if (snap) {
    BdgSnpVal("dist", "%E", *dist_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
