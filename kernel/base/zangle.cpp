// Angles between vectors: unsigned (0..pi), signed (-pi..pi) and full-turn
// (0..2 pi) angles in 2D and 3D. Untraced; *angle is 0 on every failure.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

int zqvt05(int n, const double* a, const double* b, double* angle) {
  *angle = 0.0;
  if (n <= 0) return -1;
  double dot = 0.0, sa = 0.0, sb = 0.0;
  for (int i = 0; i < n; ++i) {
    dot += a[i] * b[i];
    sa += a[i] * a[i];
    sb += b[i] * b[i];
  }
  double la = std::sqrt(sa);
  double lb = std::sqrt(sb);
  double c = 0.0;
  if (sa > 1.0e-290 && sa < 1.0e290 && sb > 1.0e-290 && sb < 1.0e290) {
    if (!(la * lb > kZDblMin)) return -2;
    c = dot / (la * lb);
  } else {
    // Out of the safe range the sums overflow or underflow: work with each
    // vector scaled by its largest component.
    la = zqVecNorm(n, a);
    lb = zqVecNorm(n, b);
    if (!(la > kZDblMin) || !(lb > kZDblMin) || !(la * lb > kZDblMin) || std::isinf(la) ||
        std::isinf(lb))
      return -2;
    double ma = 0.0, mb = 0.0;
    for (int i = 0; i < n; ++i) {
      if (std::fabs(a[i]) > ma) ma = std::fabs(a[i]);
      if (std::fabs(b[i]) > mb) mb = std::fabs(b[i]);
    }
    double d = 0.0;
    for (int i = 0; i < n; ++i) d += (a[i] / ma) * (b[i] / mb);
    c = d / ((la / ma) * (lb / mb));
  }
  if (c >= 1.0) {
    *angle = 0.0;
  } else if (c > -1.0) {
    *angle = std::acos(c);
  } else {
    *angle = kZPi;
  }
  return 0;
}

namespace {
// Sense of the turn from a to b seen along axis: axis . (a x b).
double zqAngleSense3(const double* a, const double* b, const double* axis) {
  double c[3];
  zqVecCross(a, b, c);
  return axis[0] * c[0] + axis[1] * c[1] + axis[2] * c[2];
}
}  // namespace

int zqvt13(const double* a, const double* b, const double* axis, double* angle) {
  *angle = 0.0;
  double ang = 0.0;
  if (zqvt05(3, a, b, &ang) != 0) return 1;
  if (zqAngleSense3(a, b, axis) < 0.0) ang = kZ2Pi - ang;
  *angle = ang;
  return 0;
}

int zqVecAngleSgn(const double* a, const double* b, const double* axis, double* angle) {
  *angle = 0.0;
  double ang = 0.0;
  if (zqvt05(3, a, b, &ang) != 0) return 1;
  if (zqAngleSense3(a, b, axis) < 0.0) ang = -ang;
  *angle = ang;
  return 0;
}

int zqvt12(const double* a, const double* b, double* angle) {
  *angle = 0.0;
  double ang = 0.0;
  if (zqvt05(2, a, b, &ang) != 0) return 1;
  if (a[0] * b[1] - a[1] * b[0] < 0.0) ang = kZ2Pi - ang;
  *angle = ang;
  return 0;
}

int zqvt14(const double* intv1, const double* intv2, double* angle) {
  *angle = 0.0;
  double ang = 0.0;
  if (zqvt05(2, intv1, intv2, &ang) != 0) {
    // No frame of its own: the caller's frame decides whether to snap.
    if (BdgCallerSnaps()) BdgSnpLin("zqvt14: intv1 or intv2 error");
    *angle = 0.0;
    return 1;
  }
  if (intv1[0] * intv2[1] - intv1[1] * intv2[0] < 0.0) ang = -ang;
  *angle = ang;
  return 0;
}
