// Real and complex roots of a quadratic c0 + c1 x + c2 x^2, with fixed and
// with caller-given tolerances. The statuses are answers: 0 two real roots,
// 1 one root (double or linear) in both entries, 2 a complex pair (real and
// imaginary part), -1 no equation.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"

namespace {

// eps_deg bounds the degree tests on c2 and c1. The discriminant D gives a
// double root in eps_lo..eps_hi, a complex pair below, two real roots above.
int zbeqQuadratic(bool snap, const double* coef, double* val, double eps_deg,
                  double eps_lo, double eps_hi) {
  const double c0 = coef[0], c1 = coef[1], c2 = coef[2];
  if (snap) Bdgsnp("coef", "%E", coef, 3, 3);

  int status;
  if (!(std::fabs(c2) > eps_deg)) {
    if (std::fabs(c1) > eps_deg) {
      val[0] = val[1] = -c0 / c1;
      status = 1;
    } else {
      val[0] = val[1] = 0.0;
      status = -1;
    }
  } else {
    const double q1 = c1 * c1;
    double D;
    if (snap) BdgSnpVal("** coef[1]*coef[1] **", "%E", q1);
    if (std::fabs(q1) >= 1.0e-10) {
      const double d_rel = 1.0 - 4.0 * (c2 / c1) * (c0 / c1);
      if (snap) BdgSnpVal("** d_rel **", "%E", d_rel);
      D = d_rel * q1;
      if (std::fabs(d_rel) < 1.0e-10) {
        D = 0.0;
        if (snap) BdgSnpLin("-----> d_val を 0 に丸め");
      }
    } else {
      D = -4.0 * c0 * c2;
    }
    if (snap) BdgSnpVal("** d_val **", "%E", D);

    if (D >= eps_lo && D <= eps_hi) {
      val[0] = val[1] = c1 / (-2.0 * c2);
      status = 1;
    } else if (D < eps_lo) {
      val[0] = c1 / (-2.0 * c2);
      val[1] = std::sqrt(-D) / (2.0 * c2);
      status = 2;
    } else {
      // The numerically stable pair; not ordered.
      const double s = c1 >= 0.0 ? 1.0 : -1.0;
      const double d = -(c1 + s * std::sqrt(D)) / 2.0;
      val[0] = d / c2;
      val[1] = c0 / d;
      status = 0;
    }
  }
  if (snap) {
    Bdgsnp("val", "%E", val, 2, 2);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

}  // namespace

int zbeq10(const double* coef, double* val) {
  BDG_TRACE(60376, "zbeq10");
  return zbeqQuadratic(bdg_trc.snapping(), coef, val, 1.0e-18, -1.0e-18, 1.0e-18);
}

int zbeq11(const double* coef, double* val, double eps, int mode) {
  BDG_TRACE(60375, "zbeq11");
  // Mode 1: every D up to eps is a double root, so no complex pair.
  if (mode == 1) {
    return zbeqQuadratic(bdg_trc.snapping(), coef, val, eps, -HUGE_VAL, eps);
  }
  return zbeqQuadratic(bdg_trc.snapping(), coef, val, eps, -1.0e-18, 1.0e-18);
}
