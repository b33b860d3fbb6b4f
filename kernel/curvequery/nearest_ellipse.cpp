// The nearest point of a whole ellipse: the point's coordinates in the
// ellipse's frame choose between a point on the line of the major axis, one
// on the line of the minor axis, and the general case, solved by Newton on
// the multiplier of the ellipse constraint.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/base/zgeom.h"

namespace {

// The general case iterates at most this often (a hang guard).
constexpr int kMaxNewton = 100;

// Problem data shared by the case functions of one call.
struct ElpProblem {
  double ab2;
  double ap_sq;
  double bq_sq;
  double p;
  double q;
  std::int32_t trace;
  double a2;
  double b2;
  double p2;
  double ap;
  double q2;
  double bq;
};
ElpProblem g_elp;

// Candidate of the multiplier lam: (xv, yv), its parameter and f(lam).
void Foot(double a, double b, double lam, double* xv, double* yv, double* t) {
  *xv = g_elp.p / (lam / g_elp.a2 + 1.0);
  *yv = g_elp.q / (lam / g_elp.b2 + 1.0);
  *t = std::atan2(*yv / b, *xv / a);
}

double F(double lam) {
  const double A = g_elp.a2 + lam, B = g_elp.b2 + lam;
  return lam * lam * (g_elp.p2 / (A * A) + g_elp.q2 / (B * B));
}

void G(double lam, double* g, double* gd) {
  const double A = g_elp.a2 + lam, B = g_elp.b2 + lam;
  *g = g_elp.ap_sq / (A * A) + g_elp.bq_sq / (B * B) - 1.0;
  *gd = -2.0 * (g_elp.ap_sq / (A * A * A) + g_elp.bq_sq / (B * B * B));
}

double PoleGuard(double lam) {
  double s = g_elp.a2 + lam;
  if (s > -1e-10 && s < 1e-10) return s < 0.0 ? -g_elp.a2 - 1e-10 : -g_elp.a2 + 1e-10;
  s = g_elp.b2 + lam;
  if (s > -1e-10 && s < 1e-10) return s < 0.0 ? -g_elp.b2 - 1e-10 : -g_elp.b2 + 1e-10;
  return lam;
}

// Point on the line of the major axis.
void Case01(double a, double b, double p, double q, double ts, double te, double t_default,
            double lim2, double* d2, double* t_p, double* xv, double* yv) {
  if (std::fabs(p) < a - 1e-10) {
    const double c = g_elp.ap / g_elp.ab2;
    const double s = 1.0 - c * c >= 0.0 ? std::sqrt(1.0 - c * c) : 0.0;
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
void Case02(double b, double q, double ts, double te, double lim2, double* d2, double* t_p,
            double* xv, double* yv) {
  const double t = q > 0.0 ? kZPi / 2.0 : -kZPi / 2.0;
  *yv = q > 0.0 ? b : -b;
  *xv = 0.0;
  ynpcRn(t, ts, te, kZ2Pi, t_p);
  const double gap = b - std::fabs(q);
  if (gap * gap <= lim2) *d2 = gap * gap;
}

// Outside or on the ellipse: Newton from below.
void Case03(double a, double b, double lim2, double lam0, double* d2, double* t_p, double* xv,
            double* yv) {
  double lam = PoleGuard(lam0);
  double f = 0.0;
  for (int n = 0; n < kMaxNewton; ++n) {
    f = F(lam);
    if (f > lim2) return;
    double g = 0.0, gd = 0.0;
    G(lam, &g, &gd);
    if (std::fabs(gd) < 1e-10 && std::fabs(g) < 1e-10) break;
    const double dl = -g / gd;
    lam += dl;
    if (dl < 1e-10) break;
  }
  *d2 = f;
  Foot(a, b, lam, xv, yv, t_p);
}

// Inside the ellipse.
void Case04(double a, double b, double lim2, double lb, double ub, double* d2, double* t_p,
            double* xv, double* yv) {
  if (F(ub) > lim2) return;
  double lam = PoleGuard(lb);
  double A = 0.0, B = 0.0, A2 = 0.0, B2 = 0.0;
  for (int n = 1;; ++n) {
    A = g_elp.a2 + lam;
    B = g_elp.b2 + lam;
    if (A >= 0.0 && A < 1e-10) A = 1e-10;
    if (A < 0.0 && A > -1e-10) A = -1e-10;
    if (B >= 0.0 && B < 1e-10) B = 1e-10;
    if (B < 0.0 && B > -1e-10) B = -1e-10;
    A2 = A * A;
    B2 = B * B;
    if (std::fabs(A2) < 1e-10) A2 = 1e-10;
    if (std::fabs(B2) < 1e-10) B2 = 1e-10;
    const double g = g_elp.ap_sq / A2 + g_elp.bq_sq / B2 - 1.0;
    double gd = -2.0 * (g_elp.ap_sq / (A2 * A) + g_elp.bq_sq / (B2 * B));
    if (std::fabs(gd) < 1e-10 && std::fabs(g) < 1e-10) break;
    if ((n > kMaxNewton && std::fabs(g) < 1e-10) || n > 10 * kMaxNewton) break;
    if (gd >= 0.0 && gd < 1e-10) gd = 1e-10;
    if (gd < 0.0 && gd > -1e-10) gd = -1e-10;
    const double dl = -g / gd;
    lam += dl;
    if (dl < 1e-10) break;
  }
  *d2 = lam * lam * (g_elp.q2 / B2 + g_elp.p2 / A2);
  Foot(a, b, lam, xv, yv, t_p);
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
    g_elp = ElpProblem{};
    g_elp.trace = bdg_trc.snapping() ? 1 : 0;
    g_elp.p = p;
    g_elp.q = q;
    g_elp.a2 = a * a;
    g_elp.b2 = b * b;
    g_elp.p2 = p * p;
    g_elp.q2 = q * q;
    g_elp.ap = a * p;
    g_elp.bq = b * q;
    g_elp.ab2 = g_elp.a2 - g_elp.b2;
    double xv = 0.0, yv = 0.0;
    if (std::fabs(g_elp.bq) < 1e-10) {
      double td = t_default;
      ynpcRn(t_default, -kZPi, kZPi, kZ2Pi, &td);
      Case01(a, b, p, q, ts, te, td, lim2, &d2c, &t, &xv, &yv);
    } else if (std::fabs(g_elp.ap) < 1e-10) {
      Case02(b, q, ts, te, lim2, &d2c, &t, &xv, &yv);
    } else {
      g_elp.ap_sq = g_elp.ap * g_elp.ap;
      g_elp.bq_sq = g_elp.bq * g_elp.bq;
      const double rr = std::sqrt(g_elp.q2 / g_elp.b2 + g_elp.p2 / g_elp.a2);
      if (rr >= 1.0) {
        Case03(a, b, lim2, (rr - 1.0) * g_elp.b2, &d2c, &t, &xv, &yv);
      } else {
        Case04(a, b, lim2, std::fabs(g_elp.bq) - g_elp.b2, -(1.0 - rr) * g_elp.b2, &d2c, &t, &xv,
               &yv);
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
