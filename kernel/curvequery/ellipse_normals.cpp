// Nearest points on a full ellipse: the normals from a point through the
// multiplier of the foot condition, solved by monotone Newton iterations;
// points on an axis line in closed form.
#include <cmath>

#include "kernel/curvequery/yfeet.h"
#include "kernel/base/zgeom.h"

namespace {

// The Newton iterations move monotonically and end on a small step; the
// cap only guards against values that never settle (a NaN ends at once).
constexpr int kMaxSteps = 200;

// Problem data of the current call, shared by the case functions.
struct Problem {
  double p, q, a2, b2, p2, q2, ap, bq, ab2, ap2, bq2;
};
Problem g_pr;

struct Eval {
  double f, g, g1, al2, bl2;
};

Eval At(double lamb) {
  const Problem& r = g_pr;
  const double a2l = r.a2 + lamb, b2l = r.b2 + lamb;
  Eval e{};
  e.al2 = a2l * a2l;
  e.bl2 = b2l * b2l;
  e.f = lamb * lamb * (r.q2 / e.bl2 + r.p2 / e.al2);
  e.g = r.bq2 / e.bl2 + r.ap2 / e.al2 - 1.0;
  e.g1 = -2.0 * (r.bq2 / (e.bl2 * b2l) + r.ap2 / (e.al2 * a2l));
  return e;
}

double PoleGuard(double lamb) {
  const Problem& r = g_pr;
  const double ea = r.a2 + lamb, eb = r.b2 + lamb;
  if (-1e-8 < ea && ea < 1e-8) return ea < 0.0 ? -r.a2 - 1e-8 : -r.a2 + 1e-8;
  if (-1e-8 < eb && eb < 1e-8) return eb < 0.0 ? -r.b2 - 1e-8 : -r.b2 + 1e-8;
  return lamb;
}

void Foot(double a, double b, double lamb, double* t, double* xv, double* yv) {
  *xv = g_pr.p / (lamb / g_pr.a2 + 1.0);
  *yv = g_pr.q / (lamb / g_pr.b2 + 1.0);
  *t = std::atan2(*yv / b, *xv / a);
}

}  // namespace

int ynpcR33_01(double a, double b, double p, double q, double lim2, int* n, double* dist,
               double* t, double* xv, double* yv) {
  const Problem& r = g_pr;
  if (std::fabs(p) < a - 1e-8) {
    if ((r.ab2 - r.p2) * r.b2 / r.ab2 >= lim2) {
      *n = 0;
    } else {
      *n = 2;
      const double xx = r.ap / r.ab2, w = 1.0 - xx * xx;
      const double yy = w >= 0.0 ? std::sqrt(w) : 0.0;
      t[0] = std::atan2(yy, xx);
      xv[0] = a * xx;
      yv[0] = b * yy;
      dist[0] = (xv[0] - p) * (xv[0] - p) + (yv[0] - q) * (yv[0] - q);
      t[1] = -t[0];
      xv[1] = xv[0];
      yv[1] = -yv[0];
      dist[1] = dist[0];
    }
  } else {
    *n = 1;
    t[0] = p > 0.0 ? 0.0 : kZPi;
    xv[0] = p > 0.0 ? a : -a;
    yv[0] = 0.0;
    dist[0] = (std::fabs(p) - a) * (std::fabs(p) - a);
  }
  if (*n > 0 && dist[0] > lim2) *n = 0;
  return 0;
}

int ynpcR33_02(double b, double q, double lim2, int* n, double* dist, double* t, double* xv,
               double* yv) {
  const Problem& r = g_pr;
  dist[0] = (b - std::fabs(q)) * (b - std::fabs(q));
  if (dist[0] > lim2) {
    *n = 0;
    return 0;
  }
  *n = 1;
  t[0] = q > 0.0 ? kZHalfPi : -kZHalfPi;
  xv[0] = 0.0;
  yv[0] = q > 0.0 ? b : -b;
  if (r.ab2 * r.ab2 >= r.bq2) {
    dist[1] = (std::fabs(q) + b) * (std::fabs(q) + b);
    if (dist[1] <= lim2) {
      *n = 2;
      t[1] = q > 0.0 ? -kZHalfPi : kZHalfPi;
      yv[1] = q > 0.0 ? -b : b;
      xv[1] = 0.0;
    }
  }
  return 0;
}

namespace {

// Newton steps on g from lamb while the step keeps its sign (dir +1: steps
// of at least 1e-8 upwards; -1: downwards). With check, stops as soon as f
// exceeds lim2 (returns false). *last the last evaluation.
bool Newton(double* lamb, int dir, bool check, double lim2, Eval* last) {
  for (int k = 0; k < kMaxSteps; ++k) {
    *last = At(*lamb);
    if (check && last->f > lim2) return false;
    if (std::fabs(last->g1) < 1e-8 && std::fabs(last->g) < 1e-8) break;
    const double dl = -last->g / last->g1;
    *lamb += dl;
    if (dir > 0 ? !(dl >= 1e-8) : !(dl <= -1e-8)) break;
  }
  return true;
}

}  // namespace

int ynpcR33_03(double a, double b, double lim2, double lamb0, double* dist, double* t,
               double* xv, double* yv) {
  *dist = 1e50;
  double lamb = PoleGuard(lamb0);
  Eval e{};
  if (!Newton(&lamb, 1, true, lim2, &e)) return 0;
  *dist = e.f;
  Foot(a, b, lamb, t, xv, yv);
  return 0;
}

int ynpcR33_04(double a, double b, double lim2, double lamb0, double lambb, double* dist,
               double* t, double* xv, double* yv) {
  *dist = 1e50;
  if (At(lambb).f > lim2) return 0;
  double lamb = PoleGuard(lamb0);
  Eval e{};
  Newton(&lamb, 1, false, lim2, &e);
  *dist = lamb * lamb * (g_pr.p2 / e.al2 + g_pr.q2 / e.bl2);
  Foot(a, b, lamb, t, xv, yv);
  return 0;
}

int ynpcR33_05(double a, double b, double lim2, double* dist, double* t, double* xv, double* yv,
               int* found) {
  const Problem& r = g_pr;
  *dist = 1e100;
  *found = 0;
  const double s = std::pow(r.ap2 / r.bq2, 0.3333333333333333);
  const double ls = -(s * r.b2 + r.a2) / (s + 1.0);
  const Eval es = At(ls);
  if (es.g > 0.0) return 0;
  if (es.f > lim2) return 0;
  double lamb = -r.b2 - std::fabs(r.bq);
  Eval e{};
  Newton(&lamb, -1, false, lim2, &e);
  *dist = lamb * lamb * (r.q2 / e.bl2 + r.p2 / e.al2);
  if (*dist <= lim2) {
    Foot(a, b, lamb, t, xv, yv);
    *found = 1;
  }
  return 0;
}

int ynpcR33(int dim, const double* point, const double* center, double a, double b,
            const double* x, const double* y, double limit, int* n_p, double* dist, double* t,
            double* xyz) {
  int n = 0;
  double p = 0.0, q = 0.0, d2 = 0.0;
  for (int i = 0; i < dim; ++i) {
    const double d = point[i] - center[i];
    p += x[i] * d;
    q += y[i] * d;
    d2 += d * d;
  }
  double z2 = d2 - (p * p + q * q);
  if (z2 < 0.0) z2 = 0.0;
  const double lim2 = limit - z2;
  double xv[2] = {0.0, 0.0}, yv[2] = {0.0, 0.0};
  if (!(lim2 < 0.0)) {
    Problem& r = g_pr;
    r.p = p;
    r.q = q;
    r.a2 = a * a;
    r.b2 = b * b;
    r.p2 = p * p;
    r.q2 = q * q;
    r.ap = a * p;
    r.bq = b * q;
    r.ab2 = r.a2 - r.b2;
    r.ap2 = r.ap * r.ap;
    r.bq2 = r.bq * r.bq;
    if (std::fabs(r.bq) < 1e-8) {
      ynpcR33_01(a, b, p, q, lim2, &n, dist, t, xv, yv);
    } else if (std::fabs(r.ap) < 1e-8) {
      ynpcR33_02(b, q, lim2, &n, dist, t, xv, yv);
    } else {
      const double rr = std::sqrt(r.q2 / r.b2 + r.p2 / r.a2);
      if (rr >= 1.0) {
        ynpcR33_03(a, b, lim2, (rr - 1.0) * r.b2, &dist[0], &t[0], &xv[0], &yv[0]);
      } else {
        ynpcR33_04(a, b, lim2, std::fabs(r.bq) - r.b2, -(1.0 - rr) * r.b2, &dist[0], &t[0],
                   &xv[0], &yv[0]);
      }
      if (dist[0] > lim2) {
        n = 0;
      } else {
        n = 1;
        int found = 0;
        ynpcR33_05(a, b, lim2, &dist[1], &t[1], &xv[1], &yv[1], &found);
        if (found == 1 && dist[1] <= lim2) n = 2;
      }
    }
  }
  for (int m = 0; m < n; ++m) {
    const double ca = a * std::cos(t[m]), sb = b * std::sin(t[m]);
    double s = 0.0;
    for (int i = 0; i < dim; ++i) {
      xyz[3 * m + i] = center[i] + ca * x[i] + sb * y[i];
      s += (xyz[3 * m + i] - point[i]) * (xyz[3 * m + i] - point[i]);
    }
    dist[m] = s;
  }
  *n_p = n;
  return 0;
}
