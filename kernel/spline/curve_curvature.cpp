// Curvature and principal normal of a non-rational Bezier-segmented curve.
#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"

int zvfc01(int dim, int deg, int nsgm, const double* cp_ary,
           const double* brk_ary, int period, double prm, int rl_flag,
           double tol_val, double tol_prm, double* cur_p, double* nrm) {
  BDG_TRACE(60999, "zvfc01");
  const bool snap = bdg_trc.snapping();
  nrm[0] = nrm[1] = nrm[2] = 0.0;
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("deg", "%d", deg);
    BdgSnpVal("nsgm", "%d", nsgm);
    if (deg > 0 && nsgm > 0) {
      Bdgsnp("cp_ary", "E", cp_ary, 3 * (deg * nsgm + 1), 3);
      Bdgsnp("brk_ary", "E", brk_ary, nsgm + 1, 4);
    }
    BdgSnpVal("period", "%d", period);
    BdgSnpVal("prm", "%E", prm);
    BdgSnpVal("rl_flag", "%d", rl_flag);
    BdgSnpVal("tol_val", "%E", tol_val);
    BdgSnpVal("tol_prm", "%E", tol_prm);
  }
  auto fail = [&](int status, const char* msg) {
    return BdgFailSts(snap, msg, status);
  };
  auto degenerate = [&]() {
    if (snap) {
      BdgSnpLin("d1vec is zero");
      BdgSnpVal("status", "%d", 2);
    }
    return 2;
  };
  if (dim != 2 && dim != 3) return fail(-1, nullptr);
  if (deg <= 0) return fail(-2, nullptr);
  if (period != 0 && period != 1) return fail(-4, nullptr);
  if (rl_flag != -1 && rl_flag != 1) return fail(-5, nullptr);

  double v[9];
  if (zvfc00(dim, deg, nsgm, cp_ary, brk_ary, period, 2, prm, rl_flag, v) < 0) {
    return fail(-9, "zvfc00 arg_error");
  }
  const double* d1 = v + 3;
  const double* d2 = v + 6;
  if (snap) Bdgsnp("pnt d1 d2", "E", v, 9, 3);

  double len1 = 0.0;
  double unit1[3] = {0.0, 0.0, 0.0};
  zqvt04(dim, d1, &len1, unit1);
  if (len1 <= tol_val) return degenerate();

  double len2 = 0.0;
  double unit2[3] = {0.0, 0.0, 0.0};
  zqvt04(dim, d2, &len2, unit2);
  double len = 0.0;
  if (len2 <= tol_val) {
    *cur_p = 0.0;
  } else {
    double cross[3];
    zqVecCross(unit1, unit2, cross);
    zqvt06(3, cross, &len);
    if (len1 * len1 > tol_val) {
      *cur_p = len * len2 / (len1 * len1);
    } else {
      return degenerate();
    }
  }
  if (snap) {
    BdgSnpVal("len1", "%E", len1);
    BdgSnpVal("len2", "%E", len2);
    BdgSnpVal("len", "%E", len);
    BdgSnpVal("cur_p", "%E", *cur_p);
  }

  double n[3] = {0.0, 0.0, 0.0};
  if (len2 <= tol_val || len <= tol_val) {
    // No usable second derivative: any vector perpendicular to d1.
    if (d1[0] != 0.0) {
      n[0] = d1[1];
      n[1] = -d1[0];
    } else if (d1[1] != 0.0) {
      n[1] = d1[2];
      n[2] = -d1[1];
    } else if (d1[2] != 0.0) {
      n[0] = -d1[2];
      n[2] = d1[0];
    } else {
      n[0] = 1.0;
    }
  } else {
    double dot = 0.0;
    zqvt02(dim, unit1, d2, &dot);
    for (int c = 0; c < dim; ++c) n[c] = d2[c] - dot * unit1[c];
  }
  double nlen = 0.0;
  if (zqvt04(dim, n, &nlen, nrm) != 0) {
    nrm[0] = 1.0;
    nrm[1] = 0.0;
    nrm[2] = 0.0;
  }
  if (snap) {
    Bdgsnp("nrm", "E", nrm, 3, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
