// Curvature and principal normal of a curve from its first two derivatives.
// Untraced.
#include <cmath>

#include "kernel/base/zgeom.h"

int zqCurvNrm(int dim, const double* d1, const double* d2, int unit_flag, double crv_min,
              double* curv, double* nrm) {
  const bool plane = dim == 2;
  const int nc = plane ? 2 : 3;
  double q = 0.0;
  for (int i = 0; i < nc; ++i) q += d1[i] * d1[i];
  if (q <= 1.0e-20) return 2;

  double w;
  if (plane) {
    const double c = d1[0] * d2[1] - d1[1] * d2[0];
    w = c * c;
  } else {
    double c[3];
    zqVecCross(d1, d2, c);
    w = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  }
  const double k = std::sqrt(w / (q * q * q));
  *curv = k;

  double len = 0.0;
  if (k > crv_min) {
    double e = 0.0;
    for (int i = 0; i < nc; ++i) e += d1[i] * d2[i];
    for (int i = 0; i < nc; ++i) nrm[i] = d2[i] - d1[i] * e / q;
    if (plane) nrm[2] = 0.0;
    if (unit_flag == 1 && zqvt04(3, nrm, &len, nrm) != 0) {
      nrm[0] = 1.0;
      nrm[1] = 0.0;
      nrm[2] = 0.0;
    }
    return 0;
  }

  // A straight piece: a fixed perpendicular of d1.
  double p[3];
  if (plane) {
    p[0] = d1[1];
    p[1] = -d1[0];
    p[2] = 0.0;
  } else {
    const double ax = std::fabs(d1[0]), ay = std::fabs(d1[1]), az = std::fabs(d1[2]);
    int big = 0;
    if (ay > ax) big = 1;
    if (az > (big == 0 ? ax : ay)) big = 2;
    if (big == 0) {
      p[0] = d1[1];
      p[1] = -d1[0];
      p[2] = 0.0;
    } else if (big == 1) {
      p[0] = 0.0;
      p[1] = d1[2];
      p[2] = -d1[1];
    } else {
      p[0] = -d1[2];
      p[1] = 0.0;
      p[2] = d1[0];
    }
  }
  nrm[0] = p[0];
  nrm[1] = p[1];
  nrm[2] = p[2];
  if (unit_flag == 1) zqvt04(3, nrm, &len, nrm);
  return 1;
}
