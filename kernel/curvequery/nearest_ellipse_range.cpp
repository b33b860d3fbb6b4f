// The nearest point of an ellipse or elliptic arc ts..te within a distance
// limit. The point's height above the plane uses up part of the limit; in
// the plane the foot solves the multiplier condition, and when it falls
// outside the arc the arc ends and the second local minimum compete.
#include <cmath>

#include "base/bdg.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr int kMaxIter = 100;

// Problem data of one call, read by the sub-steps.
struct YElpNpcWk {
  double p, q;
  double a2, b2;
  double p2, q2;
  double ap, bq;
  double ab2;
  double ap2, bq2;
};
YElpNpcWk g_wk;

// Folds t into ts..te; 1 when it lands inside.
int Fold(double t, double ts, double te, double* t_out) {
  return ynpcRn(t, ts, te, kZ2Pi, t_out);
}

void FromMultiplier(double a, double b, double lam, double* xv, double* yv, double* t) {
  *xv = g_wk.p / (lam / g_wk.a2 + 1.0);
  *yv = g_wk.q / (lam / g_wk.b2 + 1.0);
  *t = std::atan2(*yv / b, *xv / a);
}

double FVal(double lam) {
  const double A = g_wk.a2 + lam, B = g_wk.b2 + lam;
  return lam * lam * (g_wk.p2 / (A * A) + g_wk.q2 / (B * B));
}

void GVal(double lam, double* g, double* gd) {
  const double A = g_wk.a2 + lam, B = g_wk.b2 + lam;
  *g = g_wk.ap2 / (A * A) + g_wk.bq2 / (B * B) - 1.0;
  *gd = -2.0 * (g_wk.ap2 / (A * A * A) + g_wk.bq2 / (B * B * B));
}

double EndDist(double a, double b, double t, double* xs, double* ys) {
  *xs = a * std::cos(t);
  *ys = b * std::sin(t);
  return (*xs - g_wk.p) * (*xs - g_wk.p) + (*ys - g_wk.q) * (*ys - g_wk.q);
}

// The nearer arc end within lim2 (te on a tie).
void NearerEnd(double a, double b, double ts, double te, double lim2, double* dist, double* t_p,
               double* xv, double* yv) {
  double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
  const double ds = EndDist(a, b, ts, &xs, &ys), de = EndDist(a, b, te, &xe, &ye);
  if (de <= ds) {
    if (de <= lim2) {
      *dist = de;
      *t_p = te;
      *xv = xe;
      *yv = ye;
    }
  } else if (ds <= lim2) {
    *dist = ds;
    *t_p = ts;
    *xv = xs;
    *yv = ys;
  }
}

// q = 0: the point on the line of the major axis.
void R3_01(double a, double b, double p, double ts, double te, double lim2, double* dist,
           double* t_p, double* xv, double* yv) {
  *dist = 1e50;
  if (std::fabs(g_wk.ap) >= g_wk.ab2) {
    const double t = p > 0.0 ? 0.0 : kZPi;
    const double gap = p > 0.0 ? a - p : p + a;
    if (gap * gap > lim2) return;
    if (Fold(t, ts, te, t_p) == 1) {
      *xv = p > 0.0 ? a : -a;
      *yv = 0.0;
      *dist = gap * gap;
      return;
    }
  } else if (g_wk.b2 * (g_wk.ab2 - g_wk.p2) / g_wk.ab2 < lim2) {
    const double c = g_wk.ap / g_wk.ab2;
    const double s = std::sqrt(std::fmax(0.0, 1.0 - c * c));
    const double t = std::atan2(s, c);
    double tf = 0.0;
    if (Fold(t, ts, te, &tf) == 1 || Fold(-t, ts, te, &tf) == 1) {
      const double sgn = Fold(t, ts, te, &tf) == 1 ? 1.0 : -1.0;
      Fold(sgn * t, ts, te, t_p);
      *xv = a * c;
      *yv = sgn * b * s;
      const double dd = (*xv - g_wk.p) * (*xv - g_wk.p) + (*yv - g_wk.q) * (*yv - g_wk.q);
      if (dd <= lim2) *dist = dd;
      return;
    }
  }
  NearerEnd(a, b, ts, te, lim2, dist, t_p, xv, yv);
}

// p = 0, q != 0: the point on the line of the minor axis. The arc ends
// always compete when a co-vertex lies outside the arc.
void R3_02(double a, double b, double q, double ts, double te, double lim2, double* dist,
           double* t_p, double* xv, double* yv) {
  *dist = (b - std::fabs(q)) * (b - std::fabs(q));
  if (*dist > lim2) {
    *dist = 1e50;
    return;
  }
  const double t = q > 0.0 ? kZPi / 2.0 : -kZPi / 2.0;
  *yv = q > 0.0 ? b : -b;
  *xv = 0.0;
  if (Fold(t, ts, te, t_p) == 1) return;
  *dist = (std::fabs(q) + b) * (std::fabs(q) + b);
  if (*dist > lim2 || Fold(-t, ts, te, t_p) == 0) {
    *dist = 1e50;
  } else {
    *yv = -*yv;
  }
  double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
  const double ds = EndDist(a, b, ts, &xs, &ys);
  if (ds < lim2 && ds < *dist) {
    *dist = ds;
    *t_p = ts;
    *xv = xs;
    *yv = ys;
  }
  const double de = EndDist(a, b, te, &xe, &ye);
  if (de < lim2 && de < *dist) {
    *dist = de;
    *t_p = te;
    *xv = xe;
    *yv = ye;
  }
  if (*dist > lim2) *dist = 1e50;
}

void R3_03(double a, double b, double lim2, double lam0, double* dist, double* t_p, double* xv,
           double* yv) {
  *dist = 1e50;
  double lam = lam0, f = 0.0;
  for (int n = 0; n < kMaxIter; ++n) {
    f = FVal(lam);
    if (f > lim2) return;
    double g = 0.0, gd = 0.0;
    GVal(lam, &g, &gd);
    if (std::fabs(gd) < 1e-10 && std::fabs(g) < 1e-10) break;
    const double dl = -g / gd;
    lam += dl;
    if (dl < 1e-10) break;
  }
  *dist = f;
  FromMultiplier(a, b, lam, xv, yv, t_p);
}

void R3_04(double a, double b, double lim2, double lb, double ub, double* dist, double* t_p,
           double* xv, double* yv) {
  *dist = 1e50;
  if (FVal(ub) > lim2) return;
  double lam = lb;
  for (int n = 0; n < kMaxIter; ++n) {
    double g = 0.0, gd = 0.0;
    GVal(lam, &g, &gd);
    if (std::fabs(gd) < 1e-10 && std::fabs(g) < 1e-10) break;
    const double dl = -g / gd;
    lam += dl;
    if (dl < 1e-10) break;
  }
  *dist = FVal(lam);
  FromMultiplier(a, b, lam, xv, yv, t_p);
}

// The second local minimum, on the far side of the major axis.
void R3_05(double a, double b, double lim2, double* dist, double* t, double* xv, double* yv) {
  *dist = 1e50;
  const double e = std::pow(g_wk.ap2 / g_wk.bq2, 0.3333333333333333);
  const double ls = -(e * g_wk.b2 + g_wk.a2) / (e + 1.0);
  double g = 0.0, gd = 0.0;
  GVal(ls, &g, &gd);
  if (g > 0.0 || FVal(ls) > lim2) return;
  double lam = -g_wk.b2 - std::fabs(g_wk.bq);
  for (int n = 0; n < kMaxIter; ++n) {
    GVal(lam, &g, &gd);
    if (std::fabs(gd) < 1e-10 && std::fabs(g) < 1e-10) break;
    const double dl = -g / gd;
    lam += dl;
    if (dl > -1e-10) break;
  }
  *dist = FVal(lam);
  FromMultiplier(a, b, lam, xv, yv, t);
}

}  // namespace

int ynpcR3(const double* point, const double* center, double a, double b, const double* x,
           const double* y, double ts, double te, double limit, double* dist_p, double* t_p,
           double* xyz) {
  BdgSnpLin("enter : ynpcR3\n");
  double dist = 1e50;
  double diff[3], p = 0.0, q = 0.0, d2 = 0.0;
  for (int i = 0; i < 3; ++i) {
    diff[i] = point[i] - center[i];
    p += x[i] * diff[i];
    q += y[i] * diff[i];
    d2 += diff[i] * diff[i];
  }
  const double r2 = p * p + q * q;
  const double z2 = r2 > d2 ? 0.0 : d2 - r2;
  const double lim2 = limit * limit - z2;
  double t = 0.0, xv = 0.0, yv = 0.0;
  if (lim2 >= 0.0) {
    g_wk = YElpNpcWk{};
    g_wk.p = p;
    g_wk.q = q;
    g_wk.a2 = a * a;
    g_wk.b2 = b * b;
    g_wk.p2 = p * p;
    g_wk.q2 = q * q;
    g_wk.ap = a * p;
    g_wk.bq = b * q;
    g_wk.ab2 = g_wk.a2 - g_wk.b2;
    // Within rounding of an axis line the multiplier iteration would start
    // at a pole and not converge within its cap: those points take the
    // axis cases.
    if (std::fabs(g_wk.bq) < 1e-10) {
      R3_01(a, b, p, ts, te, lim2, &dist, &t, &xv, &yv);
    } else if (std::fabs(g_wk.ap) < 1e-10) {
      R3_02(a, b, q, ts, te, lim2, &dist, &t, &xv, &yv);
    } else {
      g_wk.ap2 = g_wk.ap * g_wk.ap;
      g_wk.bq2 = g_wk.bq * g_wk.bq;
      const double rr = std::sqrt(g_wk.q2 / g_wk.b2 + g_wk.p2 / g_wk.a2);
      if (rr >= 1.0) {
        R3_03(a, b, lim2, (rr - 1.0) * g_wk.b2, &dist, &t, &xv, &yv);
      } else {
        R3_04(a, b, lim2, std::fabs(g_wk.bq) - g_wk.b2, -(1.0 - rr) * g_wk.b2, &dist, &t, &xv,
              &yv);
      }
      if (dist <= lim2 && Fold(t, ts, te, &t) == 0) {
        dist = 1e50;
        double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
        const double ds = EndDist(a, b, ts, &xs, &ys), de = EndDist(a, b, te, &xe, &ye);
        double dm = 1e50, tm = 0.0, xm = 0.0, ym = 0.0;
        R3_05(a, b, lim2, &dm, &tm, &xm, &ym);
        if (dm <= lim2 && Fold(tm, ts, te, &tm) == 0) dm = 1e50;
        if (ds <= de && ds <= dm) {
          if (ds <= lim2) {
            dist = ds;
            t = ts;
          }
        } else if (de <= dm) {
          if (de <= lim2) {
            dist = de;
            t = te;
          }
        } else if (dm <= lim2) {
          dist = dm;
          t = tm;
        }
      }
    }
  }
  if (lim2 >= 0.0 && dist <= lim2) {
    *t_p = t;
    const double c = std::cos(t), s = std::sin(t);
    double dd = 0.0;
    for (int i = 0; i < 3; ++i) {
      xyz[i] = center[i] + a * c * x[i] + b * s * y[i];
      dd += (xyz[i] - point[i]) * (xyz[i] - point[i]);
    }
    *dist_p = std::sqrt(dd);
    if (*dist_p > limit) *dist_p = 1e50;
  } else {
    *dist_p = 1e50;
  }
  BdgSnpLin("exit  : ynpcR3\n");
  return 0;
}
