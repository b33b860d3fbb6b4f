// The nearest point of an ellipse or elliptic arc ts..te within a distance
// limit. The point's height above the plane uses up part of the limit; in
// the plane the foot solves the multiplier condition, and when it falls
// outside the arc the arc ends and the second local minimum compete.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ellipse_multiplier_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kMaxIter = 100;
// Convergence of the iterations and the least step.
constexpr double kLamEps = 1e-10;

// Folds t into ts..te; 1 when it lands inside.
int Fold(double t, double ts, double te, double* t_out) {
  return ynpcRn(t, ts, te, kZ2Pi, t_out);
}

double EndDist(const YnpcElp* e, double a, double b, double t, double* xs, double* ys) {
  *xs = a * std::cos(t);
  *ys = b * std::sin(t);
  return (*xs - e->p) * (*xs - e->p) + (*ys - e->q) * (*ys - e->q);
}

// The nearer arc end within lim2 (te on a tie).
void NearerEnd(const YnpcElp* e, double a, double b, double ts, double te, double lim2,
               double* dist, double* t_p, double* xv, double* yv) {
  double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
  const double ds = EndDist(e, a, b, ts, &xs, &ys), de = EndDist(e, a, b, te, &xe, &ye);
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
void MajorAxis(const YnpcElp* e, double a, double b, double p, double ts, double te, double lim2,
               double* dist, double* t_p, double* xv, double* yv) {
  *dist = 1e50;
  if (std::fabs(e->ap) >= e->ab2) {
    const double t = p > 0.0 ? 0.0 : kZPi;
    const double gap = p > 0.0 ? a - p : p + a;
    if (gap * gap > lim2) return;
    if (Fold(t, ts, te, t_p) == 1) {
      *xv = p > 0.0 ? a : -a;
      *yv = 0.0;
      *dist = gap * gap;
      return;
    }
  } else if (ynpcElpMajorDist2(e) < lim2) {
    double c = 0.0, s = 0.0;
    ynpcElpMajorFoot(e, &c, &s);
    const double t = std::atan2(s, c);
    double tf = 0.0;
    if (Fold(t, ts, te, &tf) == 1 || Fold(-t, ts, te, &tf) == 1) {
      const double sgn = Fold(t, ts, te, &tf) == 1 ? 1.0 : -1.0;
      Fold(sgn * t, ts, te, t_p);
      *xv = a * c;
      *yv = sgn * b * s;
      const double dd = (*xv - e->p) * (*xv - e->p) + (*yv - e->q) * (*yv - e->q);
      if (dd <= lim2) *dist = dd;
      return;
    }
  }
  NearerEnd(e, a, b, ts, te, lim2, dist, t_p, xv, yv);
}

// p = 0, q != 0: the point on the line of the minor axis. The arc ends
// always compete when a co-vertex lies outside the arc.
void MinorAxis(const YnpcElp* e, double a, double b, double q, double ts, double te, double lim2,
               double* dist, double* t_p, double* xv, double* yv) {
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
  const double ds = EndDist(e, a, b, ts, &xs, &ys);
  if (ds < lim2 && ds < *dist) {
    *dist = ds;
    *t_p = ts;
    *xv = xs;
    *yv = ys;
  }
  const double de = EndDist(e, a, b, te, &xe, &ye);
  if (de < lim2 && de < *dist) {
    *dist = de;
    *t_p = te;
    *xv = xe;
    *yv = ye;
  }
  if (*dist > lim2) *dist = 1e50;
}

// Outside or on the ellipse: Newton from below, given up once f exceeds
// lim2.
void Outside(const YnpcElp* e, double a, double b, double lim2, double lam0, double* dist,
             double* t_p, double* xv, double* yv) {
  *dist = 1e50;
  const YnpcElpNewton o{1, kLamEps, kMaxIter, true, lim2, false, false};
  ynpcElpFromBelow(e, &o, lam0, a, b, dist, t_p, xv, yv);
}

// Inside the ellipse: Newton from lb when f at ub is within lim2.
void Inside(const YnpcElp* e, double a, double b, double lim2, double lb, double ub, double* dist,
            double* t_p, double* xv, double* yv) {
  *dist = 1e50;
  YnpcElpAt v{};
  ynpcElpEval(e, ub, 0.0, &v);
  if (v.f > lim2) return;
  double lam = lb;
  const YnpcElpNewton o{1, kLamEps, kMaxIter, false, lim2, false, false};
  ynpcElpNewton(e, &o, &lam, &v);
  ynpcElpEval(e, lam, 0.0, &v);
  *dist = v.f;
  ynpcElpFoot(e, a, b, lam, xv, yv, t_p);
}

// The second local minimum, on the far side of the major axis.
void SecondMinimum(const YnpcElp* e, double a, double b, double lim2, double* dist, double* t,
                   double* xv, double* yv) {
  *dist = 1e50;
  if (!ynpcElpSecondReach(e, lim2)) return;
  double lam = ynpcElpSecondStart(e);
  const YnpcElpNewton o{-1, kLamEps, kMaxIter, false, lim2, false, false};
  YnpcElpAt v{};
  ynpcElpNewton(e, &o, &lam, &v);
  ynpcElpEval(e, lam, 0.0, &v);
  *dist = v.f;
  ynpcElpFoot(e, a, b, lam, xv, yv, t);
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
    YnpcElp e{};
    ynpcElpSet(a, b, p, q, &e);
    // Within rounding of an axis line the multiplier iteration would start
    // at a pole and not converge within its cap: those points take the
    // axis cases.
    if (std::fabs(e.bq) < 1e-10) {
      MajorAxis(&e, a, b, p, ts, te, lim2, &dist, &t, &xv, &yv);
    } else if (std::fabs(e.ap) < 1e-10) {
      MinorAxis(&e, a, b, q, ts, te, lim2, &dist, &t, &xv, &yv);
    } else {
      const double rr = std::sqrt(e.q2 / e.b2 + e.p2 / e.a2);
      if (rr >= 1.0) {
        Outside(&e, a, b, lim2, (rr - 1.0) * e.b2, &dist, &t, &xv, &yv);
      } else {
        Inside(&e, a, b, lim2, std::fabs(e.bq) - e.b2, -(1.0 - rr) * e.b2, &dist, &t, &xv, &yv);
      }
      if (dist <= lim2 && Fold(t, ts, te, &t) == 0) {
        dist = 1e50;
        double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
        const double ds = EndDist(&e, a, b, ts, &xs, &ys), de = EndDist(&e, a, b, te, &xe, &ye);
        double dm = 1e50, tm = 0.0, xm = 0.0, ym = 0.0;
        SecondMinimum(&e, a, b, lim2, &dm, &tm, &xm, &ym);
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
