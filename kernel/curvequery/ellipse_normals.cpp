// Nearest points on a full ellipse: the normals from a point through the
// multiplier of the foot condition, solved by monotone Newton iterations;
// points on an axis line in closed form.
#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ellipse_multiplier_internal.h"
#include "kernel/curvequery/yfeet.h"

namespace {

// How the iterations run: monotone steps that end on a step below 1e-8;
// the cap only guards against values that never settle (a NaN ends at
// once).
YnpcElpNewton Iteration(int dir, bool check, double lim2) {
  return YnpcElpNewton{dir, 1e-8, 200, check, lim2, true, false};
}

}  // namespace

int ynpcR33_01(const YnpcElp* e, double a, double b, double p, double q, double lim2, int* n,
               double* dist, double* t, double* xv, double* yv) {
  if (std::fabs(p) < a - 1e-8) {
    if (ynpcElpMajorDist2(e) >= lim2) {
      *n = 0;
    } else {
      *n = 2;
      double xx = 0.0, yy = 0.0;
      ynpcElpMajorFoot(e, &xx, &yy);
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

int ynpcR33_02(const YnpcElp* e, double b, double q, double lim2, int* n, double* dist,
               double* t, double* xv, double* yv) {
  dist[0] = (b - std::fabs(q)) * (b - std::fabs(q));
  if (dist[0] > lim2) {
    *n = 0;
    return 0;
  }
  *n = 1;
  t[0] = q > 0.0 ? kZHalfPi : -kZHalfPi;
  xv[0] = 0.0;
  yv[0] = q > 0.0 ? b : -b;
  if (e->ab2 * e->ab2 >= e->bq2) {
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

int ynpcR33_03(const YnpcElp* e, double a, double b, double lim2, double lamb0, double* dist,
               double* t, double* xv, double* yv) {
  *dist = 1e50;
  const YnpcElpNewton o = Iteration(1, true, lim2);
  ynpcElpFromBelow(e, &o, ynpcElpPole(e, lamb0, 1e-8), a, b, dist, t, xv, yv);
  return 0;
}

int ynpcR33_04(const YnpcElp* e, double a, double b, double lim2, double lamb0, double lambb,
               double* dist, double* t, double* xv, double* yv) {
  *dist = 1e50;
  YnpcElpAt v{};
  ynpcElpEval(e, lambb, 0.0, &v);
  if (v.f > lim2) return 0;
  double lamb = ynpcElpPole(e, lamb0, 1e-8);
  const YnpcElpNewton o = Iteration(1, false, lim2);
  ynpcElpNewton(e, &o, &lamb, &v);
  *dist = ynpcElpDist(e, lamb, &v);
  ynpcElpFoot(e, a, b, lamb, xv, yv, t);
  return 0;
}

int ynpcR33_05(const YnpcElp* e, double a, double b, double lim2, double* dist, double* t,
               double* xv, double* yv, int* found) {
  *dist = 1e100;
  *found = 0;
  if (!ynpcElpSecondReach(e, lim2)) return 0;
  double lamb = ynpcElpSecondStart(e);
  const YnpcElpNewton o = Iteration(-1, false, lim2);
  YnpcElpAt v{};
  ynpcElpNewton(e, &o, &lamb, &v);
  *dist = ynpcElpDist(e, lamb, &v);
  if (*dist <= lim2) {
    ynpcElpFoot(e, a, b, lamb, xv, yv, t);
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
    YnpcElp e{};
    ynpcElpSet(a, b, p, q, &e);
    if (std::fabs(e.bq) < 1e-8) {
      ynpcR33_01(&e, a, b, p, q, lim2, &n, dist, t, xv, yv);
    } else if (std::fabs(e.ap) < 1e-8) {
      ynpcR33_02(&e, b, q, lim2, &n, dist, t, xv, yv);
    } else {
      const double rr = std::sqrt(e.q2 / e.b2 + e.p2 / e.a2);
      if (rr >= 1.0) {
        ynpcR33_03(&e, a, b, lim2, (rr - 1.0) * e.b2, &dist[0], &t[0], &xv[0], &yv[0]);
      } else {
        ynpcR33_04(&e, a, b, lim2, std::fabs(e.bq) - e.b2, -(1.0 - rr) * e.b2, &dist[0], &t[0],
                   &xv[0], &yv[0]);
      }
      if (dist[0] > lim2) {
        n = 0;
      } else {
        n = 1;
        int found = 0;
        ynpcR33_05(&e, a, b, lim2, &dist[1], &t[1], &xv[1], &yv[1], &found);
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
