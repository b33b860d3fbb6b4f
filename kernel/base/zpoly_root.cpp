// A root of a polynomial in an interval by false position with a bisection
// fallback.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

constexpr int kZxccMaxLoop = 100;

// p(x) by Horner's scheme in the caller's work array (deg + 1 doubles).
double zxccHorner(int deg, const double* aa, double x, double* work) {
  work[0] = aa[0];
  for (int i = 1; i <= deg; ++i) work[i] = work[i - 1] * x + aa[i];
  return work[deg];
}

}  // namespace

// Answers kZxccRoot with the root (or, after the iteration limit, the last
// iterate), kZxccNoBracket when p has no sign change between x1 and x2 (xx
// is then the end with the smaller |p|), -1 when deg is negative.
int zxccL0(int deg, const double* aa, double x1, double x2, double tol, double* work,
           double* xx, int* loop) {
  BDG_TRACE(63227, "zxccL0");
  const bool snap = bdg_trc.snapping();
  *xx = 0.0;
  *loop = 0;
  if (deg < 0) return -1;

  double f1 = zxccHorner(deg, aa, x1, work);
  double f2 = zxccHorner(deg, aa, x2, work);
  int status = kZxccRoot;
  bool answered = false;
  double answer = x1;
  double xm = x1;
  int i = 0;
  for (; i < kZxccMaxLoop; ++i) {
    const double v = f2 * f1;
    if (snap) {
      BdgSnpVal("zxccL0 : ----------loop count=", "%d", i);
      BdgSnpVal("zxccL0 : val =", "%E", v);
      BdgSnpVal("zxccL0 : f1 =", "%E", f1);
      BdgSnpVal("zxccL0 : f2 =", "%E", f2);
      BdgSnpVal("zxccL0 : x1 =", "%E", x1);
      BdgSnpVal("zxccL0 : x2 =", "%E", x2);
    }
    if (!(v <= 0.0)) {
      // No sign change (or no number): no root is bracketed.
      if (snap) BdgSnpLin("*******zxccL0 : bad init ******** ");
      answer = std::fabs(f1) < std::fabs(f2) ? x1 : x2;
      status = kZxccNoBracket;
      answered = true;
      break;
    }
    if (v == 0.0) {
      answer = f1 == 0.0 ? x1 : x2;
      answered = true;
      break;
    }
    const double df = f2 - f1;
    xm = std::fabs(df) >= tol ? x2 - f2 * (x2 - x1) / df : (x1 + x2) / 2.0;
    if (std::fabs(xm - x2) < tol) {
      answer = x2;
      answered = true;
      break;
    }
    if (std::fabs(xm - x1) < tol) {
      answer = x1;
      answered = true;
      break;
    }
    const double fm = zxccHorner(deg, aa, xm, work);
    if (snap) BdgSnpVal("zxccL0 : fm =", "%E", fm);
    const double s = fm * f1;
    if (s == 0.0) {
      answer = xm;
      answered = true;
      break;
    }
    if (s > 0.0) {
      x1 = xm;
      f1 = fm;
    } else {
      x2 = xm;
      f2 = fm;
    }
  }
  if (!answered) {
    answer = xm;
    if (snap) BdgSnpVal("zxccL0 : maxloop over xx=", "%E", xm);
  }
  *xx = answer;
  *loop = i;
  if (snap) {
    BdgSnpVal("zxccL0 : xx=", "%E", *xx);
    BdgSnpVal("zxccL0 : loop=", "%d", *loop);
    BdgSnpVal("zxccL0 : status=", "%d", status);
  }
  return status;
}
