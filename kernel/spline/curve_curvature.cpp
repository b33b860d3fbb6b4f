// Curvature and principal normal: of a non-rational Bezier-segmented curve
// from its control points, and of any base curve through its evaluation.
#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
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

namespace {

// A straight point: curvature 0 and a unit normal perpendicular to d1 (the
// x axis of the frame along d1 in space, d1 turned by +90 degrees in the
// plane). 1; -9.
int yvcv01_01(int dim, const double* pnt, const double* d1vec, double* cvt_p,
              double* pnrm_vec, bool snap) {
  *cvt_p = 0.0;
  double w[3];
  if (dim == 3) {
    double mtx[16], inv[16];
    if (zfmx00(pnt, d1vec, mtx, inv) != 0) {
      if (snap) BdgSnpLin("zfmx00 error");
      return -9;
    }
    w[0] = mtx[0];
    w[1] = mtx[1];
    w[2] = mtx[2];
  } else {
    w[0] = -d1vec[1];
    w[1] = d1vec[0];
    w[2] = 0.0;
  }
  double len = 0.0;
  double u[3];
  if (zqvt04(3, w, &len, u) == -1) {
    if (snap) BdgSnpLin("w_vec error");
    return -9;
  }
  for (int c = 0; c < 3; ++c) pnrm_vec[c] = u[c];
  return 1;
}

}  // namespace

int yvcv01(int dim, const YBcrv* bcrv_p, double t, double* cvt_p, double* pnrm_vec,
           double* pnt) {
  BDG_TRACE(60024, "yvcv01");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("t", "%E", t);
  }
  if (dim != 2 && dim != 3) return fail(-1, nullptr);
  if (bcrv_p == nullptr) return fail(-9, "dvec error");
  if (dim == 3 && bcrv_p->dim != 3) return fail(-40, nullptr);

  double v[9];
  const int es = yvcv00(bcrv_p, t, 2, v);
  // Any failure of the evaluation leaves nothing to work on.
  if (es == -50) return fail(-50, nullptr);
  if (es < 0) return fail(-9, "dvec error");
  if (dim == 2) v[2] = v[5] = v[8] = 0.0;
  double* d1 = v + 3;
  double* d2 = v + 6;
  for (int c = 0; c < 3; ++c) pnt[c] = v[c];

  double len1 = 0.0, u1[3];
  int st = zqvt04(3, d1, &len1, u1);
  if (st == -2) return fail(2, "** len1 = 0.0 **");
  if (st != 0) return fail(-9, "d1vec zqvt04 error");

  double len2 = 0.0, u2[3];
  st = zqvt04(3, d2, &len2, u2);
  if (st == -1) {
    if (snap) BdgSnpVal("d2vec : dim", "%d", dim);
    return fail(-9, nullptr);
  }
  double len = 0.0;
  if (st == 0) {
    double cr[3], uc[3];
    zqVecCross(u1, u2, cr);
    if (zqvt04(3, cr, &len, uc) == -1) return fail(-9, "vec error");
  } else {
    len2 = 0.0;
  }
  if (len2 < 1e-18 || len < 1e-18) {
    st = yvcv01_01(dim, pnt, d1, cvt_p, pnrm_vec, snap);
    return st < 0 ? fail(st, nullptr) : st;
  }
  const double cvt = len * len2 / (len1 * len1);

  double scr = 0.0;
  if (zqvt02(dim, u1, d2, &scr) != 0) return fail(-9, "scr error");
  double w[3], nrm[3];
  for (int c = 0; c < 3; ++c) w[c] = d2[c] - scr * u1[c];
  double wl = 0.0;
  st = zqvt04(3, w, &wl, nrm);
  if (st == -2) {
    st = yvcv01_01(dim, pnt, d1, cvt_p, pnrm_vec, snap);
    return st < 0 ? fail(st, nullptr) : st;
  }
  if (st != 0) return fail(-9, "w_len zqvt04 error");
  *cvt_p = cvt;
  for (int c = 0; c < 3; ++c) pnrm_vec[c] = nrm[c];
  if (snap) {
    BdgSnpVal("cvt", "%E", cvt);
    Bdgsnp("pnrm_vec", "E", pnrm_vec, 3, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
