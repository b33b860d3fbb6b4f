// Closed-form nearest points on lines and circles, and the case functions
// that send circles and ellipses to their workers, directly or through
// their shadow on the XY plane.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/base/zgeom.h"

namespace {


// Whether a 3D circle or ellipse must be solved on its XY shadow.
bool Projected(int dim, int crv_dim, const double* c, const double* x, const double* y) {
  return dim < crv_dim && (c[2] != 0.0 || x[2] != 0.0 || y[2] != 0.0);
}

}  // namespace

int ynpcR11(int dim, const double* point, const double* origin, const double* direc, double ts,
            double te, double limit, double* dist_p, double* t_p, double* xyz) {
  BDG_TRACE(BDG_ID_ynpcR11, "ynpcR11");
  double t = 0.0, rr = 0.0;
  for (int i = 0; i < dim; ++i) {
    t += direc[i] * (point[i] - origin[i]);
    rr += direc[i] * direc[i];
  }
  // A unit direction needs no division; a vanishing one leaves t near 0.
  // Any other length (also one above 1) is divided out.
  if (rr > 1e-10 && std::fabs(rr - 1.0) >= 1e-10) t /= rr;
  if (t < ts) {
    t = ts;
  } else if (t > te) {
    t = te;
  }
  *t_p = t;
  double d2 = 0.0;
  for (int i = 0; i < dim; ++i) {
    xyz[i] = origin[i] + t * direc[i];
    d2 += (xyz[i] - point[i]) * (xyz[i] - point[i]);
  }
  *dist_p = d2 > limit * limit ? 1e50 : std::sqrt(d2);
  return 0;
}

int ynpcC0(int dim, const double* point, const double* center, double radius, const double* x,
           const double* y, double ts, double te, double t_default, double limit, double axis_tol,
           double* dist_p, double* t_p, double* xyz) {
  BDG_TRACE(BDG_ID_ynpcC0, "ynpcC0");
  *dist_p = 1e50;
  double e[3];
  for (int i = 0; i < dim; ++i) e[i] = point[i] - center[i];
  const double xval = zqDot(dim, e, x), yval = zqDot(dim, e, y), d2 = zqDot(dim, e, e);
  const double r2 = xval * xval + yval * yval;
  double z2 = d2 - r2;
  if (z2 <= 0.0) z2 = 0.0;
  const double lim2 = limit * limit;
  if (z2 > lim2) return 0;
  const double r = std::sqrt(r2);
  if ((r - radius) * (r - radius) + z2 > lim2) return 0;
  double t = 0.0;
  if (axis_tol * axis_tol >= r2) {
    t = t_default;
  } else {
    const double g = std::atan2(yval, xval);
    if (ts <= -1e20) {
      t = g;
    } else if (ynpcRn(g, ts, te, kZ2Pi, &t) == 0) {
      // A partial arc: the end with the smaller angular gap, te on a tie.
      const bool to_ts = (g < ts && (ts - g) < (g + kZ2Pi - te)) ||
                         (g > te && (g - te) > (ts + kZ2Pi - g));
      t = to_ts ? ts : te;
    }
  }
  *t_p = t;
  const double c = std::cos(t), s = std::sin(t);
  double dd = 0.0;
  for (int i = 0; i < dim; ++i) {
    xyz[i] = center[i] + radius * (c * x[i] + s * y[i]);
    dd += (xyz[i] - point[i]) * (xyz[i] - point[i]);
  }
  if (dd < lim2) *dist_p = std::sqrt(dd);
  return 0;
}

// The shadow of the conic center + a cos t x + b sin t y on the XY plane.
static int Shadow(int dim, const double* point, const double* center, double a, double b,
                  const double* x, const double* y, double hint, double axis_tol,
                  double* hdist_p, double* ht_p, double* hpnt) {
  const double xx = zqDot(dim, x, x), xy = zqDot(dim, x, y), yy = zqDot(dim, y, y);
  const double aa = a * a * xx - b * b * yy, bb = 2.0 * a * b * xy;
  double phi = 0.0, cf = 1.0, sf = 0.0;
  if (std::fabs(aa) + std::fabs(bb) > 0.0) {
    phi = std::atan2(bb, aa) / 2.0;
    cf = std::cos(phi);
    sf = std::sin(phi);
  }
  double u[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) {
    u[i] = a * cf * x[i] + b * sf * y[i];
    v[i] = -a * sf * x[i] + b * cf * y[i];
  }
  const double lu = std::sqrt(zqDot(dim, u, u)), lv = std::sqrt(zqDot(dim, v, v));
  if (lu > 0.0)
    for (int i = 0; i < dim; ++i) u[i] /= lu;
  if (lv > 0.0)
    for (int i = 0; i < dim; ++i) v[i] /= lv;
  double t = 0.0;
  if (lu * 1e-10 > lv) {
    double s = 0.0;
    ynpcR11(dim, point, center, u, -lu, lu, 1e50, hdist_p, &s, hpnt);
    double c = s / lu;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    t = std::acos(c);
    if (hint > kZPi) t = -t;
  } else if (lv <= 0.9999999999 * lu) {
    ynpcR13(dim, point, center, lu, lv, u, v, 0.0, kZ2Pi, hint - phi, 1e50, hdist_p, &t, hpnt);
  } else {
    ynpcC0(dim, point, center, lu, u, v, 0.0, kZ2Pi, hint - phi, 1e50, axis_tol, hdist_p, &t,
           hpnt);
  }
  *ht_p = t + phi;
  return 0;
}

int ynpc10_03(int dim, const double* point, const double* center, double a, double b,
              const double* x, const double* y, double hint, double axis_tol, double* hdist_p,
              double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc10_03, "ynpc10_03");
  return Shadow(dim, point, center, a, b, x, y, hint, axis_tol, hdist_p, ht_p, hpnt);
}

int ynpc11_03(int dim, const double* point, const double* center, double a, double b,
              const double* x, const double* y, double hint, double axis_tol, double* hdist_p,
              double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc11_03, "ynpc11_03");
  return Shadow(dim, point, center, a, b, x, y, hint, axis_tol, hdist_p, ht_p, hpnt);
}

int ynpc10_01(int dim, int crv_dim, const double* point, const YCirAtr* cir, const double* tol,
              double* hdist_p, double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc10_01, "ynpc10_01");
  if (Projected(dim, crv_dim, cir->center, cir->base_x, cir->base_y)) {
    return ynpc10_03(dim, point, cir->center, cir->radius, cir->radius, cir->base_x, cir->base_y,
                     0.0, tol[0], hdist_p, ht_p, hpnt);
  }
  return ynpcC0(dim, point, cir->center, cir->radius, cir->base_x, cir->base_y, -1e50, 1e50, 0.0,
                1e50, tol[0], hdist_p, ht_p, hpnt);
}

int ynpc11_01(int dim, int crv_dim, const double* point, const YCirAtr* cir, double it,
              const double* tol, double* hdist_p, double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc11_01, "ynpc11_01");
  double t0 = it;
  ynpcRn(it, 0.0, kZ2Pi, kZ2Pi, &t0);
  if (Projected(dim, crv_dim, cir->center, cir->base_x, cir->base_y)) {
    return ynpc11_03(dim, point, cir->center, cir->radius, cir->radius, cir->base_x, cir->base_y,
                     t0, tol[0], hdist_p, ht_p, hpnt);
  }
  return ynpcC0(dim, point, cir->center, cir->radius, cir->base_x, cir->base_y, -1e50, 1e50, t0,
                1e50, tol[0], hdist_p, ht_p, hpnt);
}

int ynpc10_02(int dim, int crv_dim, const double* point, const YElpAtr* elp, double* hdist_p,
              double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc10_02, "ynpc10_02");
  if (Projected(dim, crv_dim, elp->center, elp->base_x, elp->base_y)) {
    return ynpc10_03(dim, point, elp->center, elp->lradius, elp->sradius, elp->base_x,
                     elp->base_y, 0.0, 1e-10, hdist_p, ht_p, hpnt);
  }
  return ynpcR13(dim, point, elp->center, elp->lradius, elp->sradius, elp->base_x, elp->base_y,
                 0.0, kZ2Pi, 0.0, 1e50, hdist_p, ht_p, hpnt);
}

int ynpc11_02(int dim, int crv_dim, const double* point, const YElpAtr* elp, double it,
              double* hdist_p, double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc11_02, "ynpc11_02");
  if (Projected(dim, crv_dim, elp->center, elp->base_x, elp->base_y)) {
    return ynpc11_03(dim, point, elp->center, elp->lradius, elp->sradius, elp->base_x,
                     elp->base_y, it, 1e-10, hdist_p, ht_p, hpnt);
  }
  return ynpcR13(dim, point, elp->center, elp->lradius, elp->sradius, elp->base_x, elp->base_y,
                 0.0, kZ2Pi, it, 1e50, hdist_p, ht_p, hpnt);
}
