// uv point arrays of trimming boundaries near a tested point: Bezier
// segments of a boundary curve picked by their boxes, and the uv polylines
// of the picked segments of a uv boundary curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/yoncurve.h"

namespace {

// Segments k = 1..nsgm whose control-point boxes, widened by margin, meet
// box (x and y only when uv); always picks the first and the last when
// ends is true.
int Pick(int m, int nsgm, const double* cp_p, const double* box, double margin, bool uv,
         bool ends, int* num_xsgm_p, int* xsgm_p, bool snap) {
  *num_xsgm_p = 0;
  for (int k = 1; k <= nsgm; ++k) {
    double sbox[6];
    if (zkpb00(m + 1, cp_p + 3 * (k - 1) * m, margin, sbox) != 0)
      return BdgFail(snap, "zkpb00 error", -9);
    const bool meet = zqBoxOverlap(sbox, box, 0, 0, uv ? 1 : 0) == 1;
    if (meet || (ends && (k == 1 || k == nsgm))) xsgm_p[(*num_xsgm_p)++] = k;
  }
  if (snap) {
    BdgSnpVal("num_xsgm", "%d", *num_xsgm_p);
    if (*num_xsgm_p > 0) Bdgsnp("xsgm_p", "D", xsgm_p, *num_xsgm_p, 10);
  }
  return 0;
}

// Number of divisions of segment k of a uv curve.
int Divisions(const YCrv* crv_p, int m, const double* cp_p, int k, double apx_tol, bool snap) {
  const double* p = cp_p + 3 * (k - 1) * m;
  const double* q = cp_p + 3 * k * m;
  double t1[3];
  double t2[3];
  for (int c = 0; c < 3; ++c) {
    t1[c] = p[3 + c] - p[c];
    t2[c] = q[c] - q[c - 3];
  }
  double l1 = 0.0;
  double l2 = 0.0;
  double u1[3];
  double u2[3];
  int ndiv = m;
  if (zqvt04(3, t1, &l1, u1) == 0 && zqvt04(3, t2, &l2, u2) == 0) {
    int n = 0;
    const int st = zacl02(3, p, q, u1, u2, apx_tol, &n);
    if (snap) {
      BdgSnpVal("** zacl02 status **", "%d", st);
      BdgSnpVal("** zacl02 ndiv **", "%d", n);
    }
    if (st == 0) {
      ndiv = n < 2 ? 2 : n;
      if (m > 3 && ndiv < m) {
        ndiv = m;
        if (snap) BdgSnpVal("** ndiv (high degree modification) **", "%d", ndiv);
      }
    } else if (m < 3) {
      ndiv = 2;
    }
  } else if (m < 3) {
    ndiv = 2;
  }
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  const bool oneseg = crv_p->ltyp == YFREE && e != nullptr && e->nsgm == 1;
  if (snap) BdgSnpVal("** oneseg_flag **", "%d", oneseg ? 1 : 0);
  if (oneseg && ndiv < 4) {
    ndiv = 4;
    if (snap) BdgSnpVal("** １セグメント４分割 **", "%d", ndiv);
  }
  if (snap) BdgSnpVal("** ndiv **", "%d", ndiv);
  return ndiv;
}

}  // namespace

int yspr11E1(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, const double* tol, int* num_xsgm_p, int* xsgm_p) {
  BDG_TRACE(60920, "yspr11E1");
  const bool snap = bdg_trc.snapping();
  (void)srf_p;
  (void)ncp;
  (void)brk_p;
  const int st = Pick(m, nsgm, cp_p, box, tol[0], false, false, num_xsgm_p, xsgm_p, snap);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int yspr11E3(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, double uvtol, int* num_xsgm_p, int* xsgm_p) {
  BDG_TRACE(60923, "yspr11E3");
  const bool snap = bdg_trc.snapping();
  (void)ncp;
  (void)brk_p;
  const bool ends = srf_p->bsrf_p->styp != YBPLANE;
  const int st = Pick(m, nsgm, cp_p, box, uvtol, true, ends, num_xsgm_p, xsgm_p, snap);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int yspr11E4(YSrf* srf_p, int* st_prd, double* period, int num_sing, double* sing_pnt, int poleu,
             int polev, YCrv* crv_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             int num_xsgm, int* xsgm_p, double apx_tol, const double* tol, int* uv_num_p,
             double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, double** wk_uv_p,
             int* wk_uv_num_p) {
  BDG_TRACE(60924, "yspr11E4");
  const bool snap = bdg_trc.snapping();
  (void)srf_p, (void)st_prd, (void)period, (void)num_sing, (void)sing_pnt;
  (void)poleu, (void)polev, (void)ncp, (void)nsgm, (void)tol;
  *uv_num_p = 0;
  *uv_ary_pp = nullptr;
  *uv_grp_num_p = 0;
  for (int g = 0; g < num_xsgm; ++g) {
    wk_uv_p[g] = nullptr;
    wk_uv_num_p[g] = 0;
  }
  auto release = [&]() {
    for (int g = 0; g < num_xsgm; ++g) {
      if (wk_uv_p[g] != nullptr) WmFreeWk(wk_uv_p[g]);
      wk_uv_p[g] = nullptr;
      wk_uv_num_p[g] = 0;
    }
  };
  auto fail = [&](const char* msg) {
    release();
    return BdgFailSts(snap, msg, -10);
  };
  if (num_xsgm <= 0) return 0;
  auto bytes = [](int doubles) {
    return static_cast<std::int32_t>(doubles * static_cast<int>(sizeof(double)));
  };
  // A line segment: its two ends are the whole array.
  if (crv_p->ltyp == YLSEG) {
    double* a = static_cast<double*>(WmAllcWk(bytes(4)));
    if (a == nullptr) return fail("*uv_ary_pp alloc error");
    const double* last = cp_p + 3 * nsgm * m;
    a[0] = cp_p[0];
    a[1] = cp_p[1];
    a[2] = last[0];
    a[3] = last[1];
    *uv_ary_pp = a;
    *uv_num_p = 2;
    *uv_grp_num_p = 1;
    uv_grp_p[0] = 0;
    uv_grp_p[1] = 2;
    return 0;
  }
  // The samples of each picked segment in an array of its own.
  for (int g = 0; g < num_xsgm; ++g) {
    const int k = xsgm_p[g];
    const int ndiv = Divisions(crv_p, m, cp_p, k, apx_tol, snap);
    double* a = static_cast<double*>(WmAllcWk(bytes(2 * (ndiv + 1))));
    if (a == nullptr) return fail("uv_alloc_p alloc error");
    wk_uv_p[g] = a;
    wk_uv_num_p[g] = ndiv + 1;
    const double* p = cp_p + 3 * (k - 1) * m;
    const double* q = cp_p + 3 * k * m;
    a[0] = p[0];
    a[1] = p[1];
    const double t0 = brk_p[k - 1];
    const double h = (brk_p[k] - t0) / ndiv;
    for (int i = 1; i < ndiv; ++i) {
      double val[9];
      if (yvcv00(crv_p->bcrv_p, t0 + i * h, 0, val) != 0) {
        // A sample off the curve's expression: the chord point stands in.
        for (int c = 0; c < 2; ++c) val[c] = p[c] + (q[c] - p[c]) * i / ndiv;
      }
      a[2 * i] = val[0];
      a[2 * i + 1] = val[1];
    }
    a[2 * ndiv] = q[0];
    a[2 * ndiv + 1] = q[1];
  }
  // One segment: its array is the result.
  if (num_xsgm == 1) {
    *uv_ary_pp = wk_uv_p[0];
    *uv_num_p = wk_uv_num_p[0];
    *uv_grp_num_p = 1;
    uv_grp_p[0] = 0;
    uv_grp_p[1] = wk_uv_num_p[0];
    wk_uv_p[0] = nullptr;
    wk_uv_num_p[0] = 0;
    return 0;
  }
  // Several: joined, neighbours sharing their common point once.
  int sum = 0;
  for (int g = 0; g < num_xsgm; ++g) sum += wk_uv_num_p[g];
  if (snap) BdgSnpVal("** sum **", "%d", sum);
  double* out = static_cast<double*>(WmAllcWk(bytes(2 * sum)));
  if (out == nullptr) return fail("WmAllcWk error for uv_ary_pp");
  int n = 0;
  int groups = 0;
  for (int g = 0; g < num_xsgm; ++g) {
    const bool follows = g > 0 && xsgm_p[g] == xsgm_p[g - 1] + 1;
    const int skip = follows ? 1 : 0;
    if (!follows) {
      uv_grp_p[2 * groups] = groups == 0 ? 0 : uv_grp_p[2 * groups - 2] + 2 * uv_grp_p[2 * groups - 1];
      uv_grp_p[2 * groups + 1] = 0;
      ++groups;
    }
    for (int i = skip; i < wk_uv_num_p[g]; ++i) {
      out[2 * n] = wk_uv_p[g][2 * i];
      out[2 * n + 1] = wk_uv_p[g][2 * i + 1];
      ++n;
    }
    uv_grp_p[2 * groups - 1] += wk_uv_num_p[g] - skip;
  }
  release();
  *uv_ary_pp = out;
  *uv_num_p = n;
  *uv_grp_num_p = groups;
  return 0;
}
