// The nearest point of a whole ellipse: the point's coordinates in the
// ellipse's frame choose between a point on the line of the major axis, one
// on the line of the minor axis, and the general case, solved by Newton on
// the multiplier of the ellipse constraint.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ellipse_multiplier_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"

namespace {

// The general case iterates at most this often (a hang guard).
constexpr int kMaxNewton = 100;
// Convergence of the iterations, the least step and the distance of a
// start value from a pole.
constexpr double kLamEps = 1e-10;

// Point on the line of the major axis.
void MajorAxis(const YnpcElp* e, double a, double b, double p, double q, double ts, double te,
               double t_default, double lim2, double* d2, double* t_p, double* xv, double* yv) {
  if (std::fabs(p) < a - 1e-10) {
    double c = 0.0, s = 0.0;
    ynpcElpMajorFoot(e, &c, &s);
    double t = std::atan2(s, c);
    if (t_default < 0.0) t = -t;
    double tf = t;
    ynpcRn(t, ts, te, kZ2Pi, &tf);
    *t_p = t;
    *xv = c * a;
    *yv = (t < 0.0 ? -s : s) * b;
    const double dd = (*xv - p) * (*xv - p) + (*yv - q) * (*yv - q);
    if (dd <= lim2) *d2 = dd;
    return;
  }
  const double t = p > 0.0 ? 0.0 : kZPi;
  const double gap = p > 0.0 ? p - a : -a - p;
  *xv = p > 0.0 ? a : -a;
  *yv = 0.0;
  ynpcRn(t, ts, te, kZ2Pi, t_p);
  if (gap * gap <= lim2) *d2 = gap * gap;
}

// Point on the line of the minor axis: the near co-vertex.
void MinorAxis(double b, double q, double ts, double te, double lim2, double* d2, double* t_p,
               double* xv, double* yv) {
  const double t = q > 0.0 ? kZPi / 2.0 : -kZPi / 2.0;
  *yv = q > 0.0 ? b : -b;
  *xv = 0.0;
  ynpcRn(t, ts, te, kZ2Pi, t_p);
  const double gap = b - std::fabs(q);
  if (gap * gap <= lim2) *d2 = gap * gap;
}

// Outside or on the ellipse: Newton from below.
void Outside(const YnpcElp* e, double a, double b, double lim2, double lam0, double* d2,
             double* t_p, double* xv, double* yv) {
  const YnpcElpNewton o{1, kLamEps, kMaxNewton, true, lim2, false, false};
  ynpcElpFromBelow(e, &o, ynpcElpPole(e, lam0, kLamEps), a, b, d2, t_p, xv, yv);
}

// Inside the ellipse: the denominators kept off zero on the way.
void Inside(const YnpcElp* e, double a, double b, double lim2, double lb, double ub, double* d2,
            double* t_p, double* xv, double* yv) {
  YnpcElpAt v{};
  ynpcElpEval(e, ub, 0.0, &v);
  if (v.f > lim2) return;
  double lam = ynpcElpPole(e, lb, kLamEps);
  const YnpcElpNewton o{1, kLamEps, kMaxNewton, false, lim2, false, true};
  ynpcElpNewton(e, &o, &lam, &v);
  *d2 = ynpcElpDist(e, lam, &v);
  ynpcElpFoot(e, a, b, lam, xv, yv, t_p);
}

}  // namespace

int ynpcR13(int dim, const double* point, const double* center, double a, double b,
            const double* x, const double* y, double ts, double te, double t_default,
            double limit, double* dist_p, double* t_p, double* xyz) {
  BDG_TRACE(BDG_ID_ynpcR13, "ynpcR13");
  double d2c = 1e50;
  double p = 0.0, q = 0.0, d2 = 0.0;
  for (int i = 0; i < dim; ++i) {
    const double e = point[i] - center[i];
    p += e * x[i];
    q += e * y[i];
    d2 += e * e;
  }
  const double r2 = p * p + q * q;
  double z2 = d2 - r2;
  if (z2 <= 0.0) z2 = 0.0;
  const double lim2 = limit * limit - z2;
  double t = t_default;
  if (lim2 >= 0.0) {
    YnpcElp e{};
    ynpcElpSet(a, b, p, q, &e);
    double xv = 0.0, yv = 0.0;
    if (std::fabs(e.bq) < 1e-10) {
      double td = t_default;
      ynpcRn(t_default, -kZPi, kZPi, kZ2Pi, &td);
      MajorAxis(&e, a, b, p, q, ts, te, td, lim2, &d2c, &t, &xv, &yv);
    } else if (std::fabs(e.ap) < 1e-10) {
      MinorAxis(b, q, ts, te, lim2, &d2c, &t, &xv, &yv);
    } else {
      const double rr = std::sqrt(e.q2 / e.b2 + e.p2 / e.a2);
      if (rr >= 1.0) {
        Outside(&e, a, b, lim2, (rr - 1.0) * e.b2, &d2c, &t, &xv, &yv);
      } else {
        Inside(&e, a, b, lim2, std::fabs(e.bq) - e.b2, -(1.0 - rr) * e.b2, &d2c, &t, &xv, &yv);
      }
      if (d2c > lim2) d2c = 1e50;
      ynpcRn(t, ts, te, kZ2Pi, &t);
    }
  }
  if (d2c > lim2 || lim2 < 0.0) {
    *dist_p = 1e50;
    return 0;
  }
  *t_p = t;
  const double c = std::cos(t), s = std::sin(t);
  double dd = 0.0;
  for (int i = 0; i < dim; ++i) {
    xyz[i] = center[i] + a * c * x[i] + b * s * y[i];
    dd += (xyz[i] - point[i]) * (xyz[i] - point[i]);
  }
  *dist_p = std::sqrt(dd);
  if (*dist_p > limit) *dist_p = 1e50;
  return 0;
}
