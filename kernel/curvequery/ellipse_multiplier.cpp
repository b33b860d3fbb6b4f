// The multiplier form of the nearest-point problem of an ellipse and its
// Newton iteration, shared by the ellipse queries.
#include "kernel/curvequery/ellipse_multiplier_internal.h"

#include <cmath>

void ynpcElpSet(double a, double b, double p, double q, YnpcElp* e) {
  e->p = p;
  e->q = q;
  e->a2 = a * a;
  e->b2 = b * b;
  e->p2 = p * p;
  e->q2 = q * q;
  e->ap = a * p;
  e->bq = b * q;
  e->ab2 = e->a2 - e->b2;
  e->ap2 = e->ap * e->ap;
  e->bq2 = e->bq * e->bq;
}

void ynpcElpEval(const YnpcElp* e, double lam, double clamp, YnpcElpAt* v) {
  double A = e->a2 + lam, B = e->b2 + lam;
  v->f = lam * lam * (e->p2 / (A * A) + e->q2 / (B * B));
  if (clamp > 0.0) {
    if (A >= 0.0 && A < clamp) A = clamp;
    if (A < 0.0 && A > -clamp) A = -clamp;
    if (B >= 0.0 && B < clamp) B = clamp;
    if (B < 0.0 && B > -clamp) B = -clamp;
  }
  double A2 = A * A, B2 = B * B;
  if (clamp > 0.0) {
    if (std::fabs(A2) < clamp) A2 = clamp;
    if (std::fabs(B2) < clamp) B2 = clamp;
  }
  v->g = e->ap2 / A2 + e->bq2 / B2 - 1.0;
  v->gd = -2.0 * (e->ap2 / (A2 * A) + e->bq2 / (B2 * B));
  v->A2 = A2;
  v->B2 = B2;
}

double ynpcElpPole(const YnpcElp* e, double lam, double eps) {
  double s = e->a2 + lam;
  if (s > -eps && s < eps) return s < 0.0 ? -e->a2 - eps : -e->a2 + eps;
  s = e->b2 + lam;
  if (s > -eps && s < eps) return s < 0.0 ? -e->b2 - eps : -e->b2 + eps;
  return lam;
}

void ynpcElpFoot(const YnpcElp* e, double a, double b, double lam, double* xv, double* yv,
                 double* t) {
  *xv = e->p / (lam / e->a2 + 1.0);
  *yv = e->q / (lam / e->b2 + 1.0);
  *t = std::atan2(*yv / b, *xv / a);
}

double ynpcElpDist(const YnpcElp* e, double lam, const YnpcElpAt* v) {
  return lam * lam * (e->p2 / v->A2 + e->q2 / v->B2);
}

bool ynpcElpNewton(const YnpcElp* e, const YnpcElpNewton* o, double* lam, YnpcElpAt* last) {
  const double eps = o->eps;
  for (int n = 1;; ++n) {
    if (!o->clamp && n > o->max_steps) break;
    ynpcElpEval(e, *lam, o->clamp ? eps : 0.0, last);
    if (o->check && last->f > o->lim2) return false;
    if (std::fabs(last->gd) < eps && std::fabs(last->g) < eps) break;
    double gd = last->gd;
    if (o->clamp) {
      if ((n > o->max_steps && std::fabs(last->g) < eps) || n > 10 * o->max_steps) break;
      if (gd >= 0.0 && gd < eps) gd = eps;
      if (gd < 0.0 && gd > -eps) gd = -eps;
    }
    const double dl = -last->g / gd;
    *lam += dl;
    if (o->nan_ends ? (o->dir > 0 ? !(dl >= eps) : !(dl <= -eps))
                    : (o->dir > 0 ? dl < eps : dl > -eps)) {
      break;
    }
  }
  return true;
}

bool ynpcElpFromBelow(const YnpcElp* e, const YnpcElpNewton* o, double lam, double a, double b,
                      double* dist, double* t, double* xv, double* yv) {
  YnpcElpAt v{};
  if (!ynpcElpNewton(e, o, &lam, &v)) return false;
  *dist = v.f;
  ynpcElpFoot(e, a, b, lam, xv, yv, t);
  return true;
}

bool ynpcElpSecondReach(const YnpcElp* e, double lim2) {
  const double s = std::pow(e->ap2 / e->bq2, 0.3333333333333333);
  const double ls = -(s * e->b2 + e->a2) / (s + 1.0);
  YnpcElpAt v{};
  ynpcElpEval(e, ls, 0.0, &v);
  return !(v.g > 0.0) && !(v.f > lim2);
}

double ynpcElpSecondStart(const YnpcElp* e) { return -e->b2 - std::fabs(e->bq); }

void ynpcElpMajorFoot(const YnpcElp* e, double* c, double* s) {
  *c = e->ap / e->ab2;
  const double w = 1.0 - *c * *c;
  *s = w >= 0.0 ? std::sqrt(w) : 0.0;
}

double ynpcElpMajorDist2(const YnpcElp* e) { return (e->ab2 - e->p2) * e->b2 / e->ab2; }
