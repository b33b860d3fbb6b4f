// Control points and weights of circular arcs as rational splines: one
// quadratic or quartic segment, the polygon of a whole arc cut into equal
// segments, and the placement of the points from the circle's own frame
// (centre at the origin, x along base_x, y along base_y) into the world.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// (x, y) rotated by the angle whose cosine and sine are c and s; z set 0.
void Rotate(const double* in, double c, double s, double* out) {
  const double x = in[0], y = in[1];
  out[0] = x * c - y * s;
  out[1] = y * c + x * s;
  out[2] = 0.0;
}

int ArcFail(bool snap, const char* line, int status) {
  if (snap && line != nullptr) BdgSnpLin(line);
  BdgErrSts(status);
  return status;
}

}  // namespace

int yzclE0(double s_ang, double theta, double rad, const double* tol, double* cp_ary,
           double* weight_ary) {
  BDG_TRACE(66354, "yzclE0");
  (void)tol;
  const double h = theta / 2.0;
  const double p[9] = {rad, 0.0, 0.0, rad, rad * std::tan(h), 0.0,
                       rad * std::cos(theta), rad * std::sin(theta), 0.0};
  const double c = std::cos(s_ang), s = std::sin(s_ang);
  for (int k = 0; k < 3; ++k) Rotate(p + 3 * k, c, s, cp_ary + 3 * k);
  weight_ary[0] = 1.0;
  weight_ary[1] = std::cos(h);
  weight_ary[2] = 1.0;
  return 0;
}

int yzclE1(double s_ang, double theta, double rad, const double* tol, double* cp_ary,
           double* weight_ary) {
  BDG_TRACE(66355, "yzclE1");
  (void)tol;
  const double c = std::cos(theta / 2.0), s = std::sin(theta / 2.0);
  const double w2 = 1.0 - (2.0 / 3.0) * (1.0 - c) * (1.0 - c);
  const double p[15] = {rad,
                        0.0,
                        0.0,
                        rad,
                        rad * s / 2.0,
                        0.0,
                        rad * c * (4.0 - c) / (3.0 * w2),
                        rad * s * (4.0 - c) / (3.0 * w2),
                        0.0,
                        rad * (c * (c * (2.0 - c) + 1.0) - 1.0),
                        rad * s * (c * (4.0 - 2.0 * c) + 1.0) / 2.0,
                        0.0,
                        rad * std::cos(theta),
                        rad * std::sin(theta),
                        0.0};
  const double cr = std::cos(s_ang), sr = std::sin(s_ang);
  for (int k = 0; k < 5; ++k) Rotate(p + 3 * k, cr, sr, cp_ary + 3 * k);
  weight_ary[0] = weight_ary[1] = weight_ary[3] = weight_ary[4] = 1.0;
  weight_ary[2] = w2;
  return 0;
}

int yzclD0(double s_ang, double theta, double rad, int nsgm, int ncp, const double* tol,
           double* cp_ary, double* weight_ary) {
  BDG_TRACE(66356, "yzclD0");
  const bool snap = bdg_trc.snapping();
  (void)ncp;
  const double d = theta / nsgm;
  if (yzclE0(s_ang, d, rad, tol, cp_ary, weight_ary) != 0) {
    if (snap) BdgSnpLin("yzclE0 error");
    BdgErrSts(-9);
    return -9;
  }
  if (nsgm == 1) return 0;
  const double c = std::cos(d), s = std::sin(d);
  for (int k = 1; k <= nsgm; ++k) Rotate(cp_ary + 3 * (2 * k - 2), c, s, cp_ary + 3 * (2 * k));
  for (int k = 1; k <= nsgm - 1; ++k) {
    Rotate(cp_ary + 3 * (2 * k - 1), c, s, cp_ary + 3 * (2 * k + 1));
  }
  for (int k = 2; k <= 2 * nsgm; k += 2) weight_ary[k] = 1.0;
  for (int k = 3; k < 2 * nsgm; k += 2) weight_ary[k] = weight_ary[1];
  return 0;
}

int yzclD1(double s_ang, double theta, double rad, int nsgm, int ncp, const double* tol,
           double* cp_ary, double* weight_ary) {
  BDG_TRACE(66357, "yzclD1");
  const bool snap = bdg_trc.snapping();
  (void)ncp;
  const double d = theta / nsgm;
  if (yzclE1(s_ang, d, rad, tol, cp_ary, weight_ary) != 0) {
    if (snap) BdgSnpLin("yzclE1 error");
    BdgErrSts(-9);
    return -9;
  }
  if (nsgm == 1) return 0;
  const double c = std::cos(d), s = std::sin(d);
  for (int g = 1; g <= nsgm - 1; ++g) Rotate(cp_ary + 3 * (3 * g - 2), c, s, cp_ary + 3 * (3 * g + 1));
  for (int g = 1; g <= nsgm - 1; ++g) Rotate(cp_ary + 3 * (3 * g - 1), c, s, cp_ary + 3 * (3 * g + 2));
  for (int g = 1; g <= nsgm - 1; ++g) Rotate(cp_ary + 3 * (3 * g), c, s, cp_ary + 3 * (3 * g + 3));
  Rotate(cp_ary, std::cos(theta), std::sin(theta), cp_ary + 3 * (3 * nsgm + 1));
  const double w2 = weight_ary[2];
  for (int i = 0; i <= 3 * nsgm + 1; ++i) weight_ary[i] = (i % 3 == 2) ? w2 : 1.0;
  return 0;
}

int yzclD2(int dim, const double* center, const double* base_x, const double* base_y, int ncp,
           double* cp_ary_p, const double* tol) {
  BDG_TRACE(66358, "yzclD2");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  double nrm[3] = {0.0, 0.0, 1.0};
  if (dim == 2) {
    if (!(base_x[0] * base_y[1] - base_x[1] * base_y[0] > 0.0)) nrm[2] = -1.0;
  } else {
    double len = 0.0;
    if (zqUnitCross(base_x, base_y, &len, nrm) != 0) {
      return ArcFail(snap, "円座標系の法線が求まらない", -9);
    }
  }
  static const double kEx[3] = {1.0, 0.0, 0.0};
  static const double kEy[3] = {0.0, 1.0, 0.0};
  static const double kEz[3] = {0.0, 0.0, 1.0};
  static const double kOrg[3] = {0.0, 0.0, 0.0};
  // The frame is completed by its normal, so it is taken in three
  // dimensions also for a plane circle.
  double mtx[16], inv[16];
  const int st = zfmx02(3, base_x, base_y, nrm, center, kEx, kEy, kEz, kOrg, mtx, inv);
  if (st != 0) {
    if (snap) BdgSnpVal("zfmx02 error status", "%d", st);
    BdgErrSts(-9);
    return -9;
  }
  if (zfpt00(3, ncp, 3, cp_ary_p, mtx, cp_ary_p) != 0) return ArcFail(snap, nullptr, -9);
  return 0;
}
