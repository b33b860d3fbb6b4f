// Small linear systems: 2 x 2 by Cramer's rule, 3 x 3 by Gaussian
// elimination with column pivoting, and the least-squares coefficients of a
// vector in two base vectors. Singular systems are answers (status 1), not
// failures.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

int zbeq00(const double* equ, double* solv) {
  BDG_TRACE(61016, "zbeq00");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("equ-in", "%E", equ, 6, 3);
  const double a11 = equ[0], a12 = equ[1], b1 = equ[2];
  const double a21 = equ[3], a22 = equ[4], b2 = equ[5];
  const double det = a11 * a22 - a21 * a12;
  if (snap) BdgSnpVal("det", "%E", det);
  // An absolute threshold.
  if (!(std::fabs(det) >= 1.0e-10)) {
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  solv[0] = (a22 * b1 - b2 * a12) / det;
  solv[1] = (b2 * a11 - a21 * b1) / det;
  if (snap) {
    Bdgsnp("solv", "%E", solv, 2, 2);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zbeq01(const double* equ, double* solv) {
  BDG_TRACE(61017, "zbeq01");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("equ-in", "%E", equ, 12, 4);

  double w[3][4];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) w[i][j] = equ[4 * i + j];
  }
  int swap[3] = {0, 1, 2};

  for (int q = 0; q < 3; ++q) {
    int c = q;
    double best = std::fabs(w[q][q]);
    for (int j = q + 1; j < 3; ++j) {
      if (std::fabs(w[q][j]) > best) {
        best = std::fabs(w[q][j]);
        c = j;
      }
    }
    if (!(best >= 1.0e-18)) {
      if (snap) BdgSnpVal("status", "%d", 1);
      return 1;
    }
    swap[q] = c;
    if (c != q) {
      for (int i = 0; i < 3; ++i) {
        const double v = w[i][q];
        w[i][q] = w[i][c];
        w[i][c] = v;
      }
    }
    const double piv = w[q][q];
    for (int j = q; j < 4; ++j) w[q][j] /= piv;
    for (int r = q + 1; r < 3; ++r) {
      const double f = w[r][q];
      for (int j = q; j < 4; ++j) w[r][j] -= w[q][j] * f;
    }
  }

  double x[3];
  for (int q = 2; q >= 0; --q) {
    double s = w[q][3];
    for (int r = q + 1; r < 3; ++r) s -= w[q][r] * x[r];
    x[q] = s;
  }
  for (int q = 2; q >= 0; --q) {
    const int c = swap[q];
    if (c != q) {
      const double v = x[q];
      x[q] = x[c];
      x[c] = v;
    }
  }
  solv[0] = x[0];
  solv[1] = x[1];
  solv[2] = x[2];
  if (snap) {
    Bdgsnp("equ", "%E", &w[0][0], 12, 4);
    Bdgsnp("solv", "%E", solv, 3, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zbuv00(const double* vec, const double* base_u, const double* base_v, double* coef_u,
           double* coef_v) {
  BDG_TRACE(60888, "zbuv00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("vec", "%E", vec, 3, 3);
    Bdgsnp("base_u", "%E", base_u, 3, 3);
    Bdgsnp("base_v", "%E", base_v, 3, 3);
  }
  double uu, uv, vv, wu, wv;
  zqvt02(3, base_u, base_u, &uu);
  zqvt02(3, base_u, base_v, &uv);
  zqvt02(3, base_v, base_v, &vv);
  zqvt02(3, vec, base_u, &wu);
  zqvt02(3, vec, base_v, &wv);
  const double equ[6] = {uu, uv, wu, uv, vv, wv};
  double solv[2] = {0.0, 0.0};
  const int status = zbeq00(equ, solv) == 0 ? 0 : 1;
  *coef_u = solv[0];
  *coef_v = solv[1];
  if (snap) {
    BdgSnpVal("*coef_u_p", "%E", *coef_u);
    BdgSnpVal("*coef_v_p", "%E", *coef_v);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
