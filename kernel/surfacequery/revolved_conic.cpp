// Nearest point on a surface turned from a circle or an ellipse: the curve
// query in the meridian plane when the conic lies in a plane parallel to the
// axis, else Newton's method on the distance to the circles the conic
// points describe about the axis.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"

namespace {

constexpr int kMaxSteps = 200;  // bound of one Newton start

void Conic(const double* c, double a, double b, const double* x, const double* y, double t,
           double* p) {
  const double ca = a * std::cos(t), sb = b * std::sin(t);
  for (int i = 0; i < 3; ++i) p[i] = c[i] + ca * x[i] + sb * y[i];
}

}  // namespace

int ynpsQ3_01(double r, const double* org, const double* rev_vec, const double* center,
              double a, double b, const double* xx, const double* yy,
              const YaPrmRange* prm_range_p, double* uv) {
  BDG_TRACE(BDG_ID_ynpsQ3_01, "ynpsQ3_01");
  const bool snap = bdg_trc.snapping();
  double ts = 0.0, te = kZ2Pi;
  if (prm_range_p != nullptr && prm_range_p->ts > -1.0e20) {
    ts = prm_range_p->ts;
    // An open end: one turn from the start.
    te = prm_range_p->te < 1.0e20 ? prm_range_p->te : ts + kZ2Pi;
  }
  double best = 1.0e50;
  for (int k = 0; k < 4; ++k) {
    double v = ts + (te - ts) * k / 4.0;
    int small = 0;
    double f0 = 0.0;
    for (int it = 0; it < kMaxSteps; ++it) {
      const double ca = std::cos(v), sa = std::sin(v);
      double c[3], c1[3], c2[3];
      for (int i = 0; i < 3; ++i) {
        c[i] = center[i] + a * ca * xx[i] + b * sa * yy[i] - org[i];
        c1[i] = -a * sa * xx[i] + b * ca * yy[i];
        c2[i] = -a * ca * xx[i] - b * sa * yy[i];
      }
      const double x = zqDot(3, c, rev_vec), x1 = zqDot(3, c1, rev_vec), x2 = zqDot(3, c2, rev_vec);
      double q[3], q1[3], q2[3];
      for (int i = 0; i < 3; ++i) {
        q[i] = c[i] - x * rev_vec[i];
        q1[i] = c1[i] - x1 * rev_vec[i];
        q2[i] = c2[i] - x2 * rev_vec[i];
      }
      const double rho2 = zqDot(3, q, q);
      const double rho = rho2 > 0.0 ? std::sqrt(rho2) : 0.0;
      f0 = (rho - r) * (rho - r) + x * x;
      double step = 0.5;
      if (rho > 1.0e-10) {
        const double r1 = zqDot(3, q, q1) / rho;
        const double r2 = (zqDot(3, q1, q1) + zqDot(3, q, q2) - r1 * r1) / rho;
        const double f1 = 2.0 * ((rho - r) * r1 + x * x1);
        const double f2 = 2.0 * ((rho - r) * r2 + r1 * r1 + x * x2 + x1 * x1);
        if (f2 > 0.0) step = -f1 / f2;
      }
      if (std::fabs(step) < 1.0e-6) {
        if (++small > 1) break;
      } else {
        small = 0;
      }
      v += step;
    }
    if (f0 < best) {
      best = f0;
      uv[1] = v;
    }
  }
  double folded = uv[1];
  zbpr00(0.0, kZ2Pi, uv[1], kZ2Pi, 1, 1.0e-8, &folded);
  uv[1] = folded;
  if (snap) BdgSnpLinF("v %.17g f0 %.17g", uv[1], best);
  return 0;
}

int ynpsQ3(const double* point, const double* rev_org, const double* rev_vec,
           const YBcrv* bcrv_p, const double* center, double a, double b, const double* x,
           const double* y, const YaPrmRange* prm_range_p, int rlflag, const double* tol,
           double* uv) {
  BDG_TRACE(BDG_ID_ynpsQ3, "ynpsQ3");
  const bool snap = bdg_trc.snapping();
  uv[0] = uv[1] = 0.0;
  const double d[3] = {point[0] - rev_org[0], point[1] - rev_org[1], point[2] - rev_org[2]};
  const double h = zqDot(3, d, rev_vec);
  double org[3];
  for (int i = 0; i < 3; ++i) org[i] = rev_org[i] + h * rev_vec[i];
  const double e[3] = {point[0] - org[0], point[1] - org[1], point[2] - org[2]};
  const double r = std::sqrt(zqDot(3, e, e));
  const double px = zqDot(3, rev_vec, x), py = zqDot(3, rev_vec, y);
  const double det = px * px + py * py;
  const bool has_ts = prm_range_p != nullptr && prm_range_p->ts > -1.0e20;
  const bool has_te = prm_range_p != nullptr && prm_range_p->te < 1.0e20;
  const bool open_circle = bcrv_p->ctyp == YBCIRCLE && (!has_ts || !has_te);
  double xyz[3];
  if (!has_ts || !has_te) {
    for (int i = 0; i < 3; ++i) xyz[i] = center[i];
  } else {
    Conic(center, a, b, x, y, 0.5 * (prm_range_p->ts + prm_range_p->te), xyz);
  }
  int status = 0;
  if (1.0 - det >= 1.0e-6) {
    ynpsQ3_01(r, org, rev_vec, center, a, b, x, y, prm_range_p, uv);
    Conic(center, a, b, x, y, uv[1], xyz);
  } else {
    const double g[3] = {xyz[0] - org[0], xyz[1] - org[1], xyz[2] - org[2]};
    const double gz = zqDot(3, g, rev_vec);
    double rad[3], direc[3], len = 0.0;
    for (int i = 0; i < 3; ++i) rad[i] = g[i] - gz * rev_vec[i];
    // A reference point on the axis has no radial direction: the conic's
    // own x axis (radial in a meridian plane) stands in for it.
    if (zqvt04(3, rad, &len, direc) != 0 || len < 1.0e-12) {
      for (int i = 0; i < 3; ++i) rad[i] = x[i] - px * rev_vec[i];
      if (zqvt04(3, rad, &len, direc) != 0) {
        for (int i = 0; i < 3; ++i) rad[i] = y[i] - py * rev_vec[i];
        zqvt04(3, rad, &len, direc);
      }
    }
    double start[3];
    for (int i = 0; i < 3; ++i) start[i] = org[i] + r * direc[i];
    if (open_circle) {
      double mirror[3];
      for (int i = 0; i < 3; ++i) mirror[i] = org[i] - r * direc[i];
      const double dm[3] = {mirror[0] - center[0], mirror[1] - center[1], mirror[2] - center[2]};
      const double ds[3] = {start[0] - center[0], start[1] - center[1], start[2] - center[2]};
      if (std::fabs(std::sqrt(zqDot(3, dm, dm)) - a) < std::fabs(std::sqrt(zqDot(3, ds, ds)) - a))
        for (int i = 0; i < 3; ++i) start[i] = mirror[i];
    }
    double dist = 0.0, t = 0.0;
    int ends = 0;
    const int st = ynpcP0(3, start, bcrv_p, prm_range_p, 1.0e50, tol, &dist, &t, xyz, &ends);
    uv[1] = t;
    status = st > 0 ? 2 : 0;
  }
  znpsRr(rev_org, rev_vec, xyz, point, rlflag, &uv[0]);
  if (snap) BdgSnpLinF("uv %.17g %.17g status %d", uv[0], uv[1], status);
  return status;
}
