// One crossing of two curves near given start parameters: on bounded
// curves through the Newton refinement and the range test (with an
// end-point crossing in place of one outside a range), and on base curves
// with optional ranges through a Newton search of the least distance.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/yspline.h"

namespace {

// Point and n derivatives (3 doubles each) of a base curve at t, z cleared
// in the plane. 0; -1.
int Eval(int dim, YBcrv* b, int pkt_flag, YvfcPktTbl* pkt, double t, int n, double* v) {
  for (int i = 0; i < 9; ++i) v[i] = 0.0;
  const int st = pkt_flag != 0 ? yvfcD1(b, pkt, t, n, -1, v) : yvcv00(b, t, n, v);
  if (st < 0) return -1;
  if (dim == 2)
    for (int k = 0; k <= n; ++k) v[3 * k + 2] = 0.0;
  return 0;
}

bool UsesPackets(const YBcrv* b) {
  if (b->ctyp != YBFCRV || b->crv_exp_p == nullptr) return false;
  const YCrvExp* e = b->crv_exp_p;
  return e->m >= 4 && e->m <= 30 && e->unimlt == e->m && e->rat == YNRAT;
}

}  // namespace

int yxccCc2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double* value_p) {
  BDG_TRACE(61068, "yxccCc2");
  double c1[9], c2[9];
  if (Eval(dim, bcrv1, pkt1_flag, pkt1, x[0], 0, c1) < 0 ||
      Eval(dim, bcrv2, pkt2_flag, pkt2, x[1], 0, c2) < 0)
    return yxccFail(-1);
  double s = 0.0;
  for (int k = 0; k < dim; ++k) s += (c1[k] - c2[k]) * (c1[k] - c2[k]);
  *value_p = s;
  return 0;
}

int yxccCa2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double func[2]) {
  BDG_TRACE(61066, "yxccCa2");
  double c1[9], c2[9];
  if (Eval(dim, bcrv1, pkt1_flag, pkt1, x[0], 1, c1) < 0 ||
      Eval(dim, bcrv2, pkt2_flag, pkt2, x[1], 1, c2) < 0)
    return yxccFail(-1);
  const double d[3] = {c1[0] - c2[0], c1[1] - c2[1], c1[2] - c2[2]};
  func[0] = zqDot(3, d, c1 + 3);
  func[1] = -zqDot(3, d, c2 + 3);
  return 0;
}

int yxccCb2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double jmtx[2][2]) {
  BDG_TRACE(61067, "yxccCb2");
  double c1[9], c2[9];
  if (Eval(dim, bcrv1, pkt1_flag, pkt1, x[0], 2, c1) < 0 ||
      Eval(dim, bcrv2, pkt2_flag, pkt2, x[1], 2, c2) < 0)
    return yxccFail(-1);
  const double d[3] = {c1[0] - c2[0], c1[1] - c2[1], c1[2] - c2[2]};
  jmtx[0][0] = zqDot(3, d, c1 + 6) + zqDot(3, c1 + 3, c1 + 3);
  jmtx[0][1] = jmtx[1][0] = -zqDot(3, c1 + 3, c2 + 3);
  jmtx[1][1] = -zqDot(3, d, c2 + 6) + zqDot(3, c2 + 3, c2 + 3);
  return 0;
}

int yxccBp2(int dim, YBcrv* bcrv1, YBcrv* bcrv2, double iprm1, double iprm2, double tol[2],
            double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p) {
  BDG_TRACE(61065, "yxccBp2");
  YvfcPktTbl* pk[2] = {nullptr, nullptr};
  int pf[2] = {0, 0};
  YBcrv* bc[2] = {bcrv1, bcrv2};
  auto finish = [&](int s) {
    for (auto* p : pk)
      if (p != nullptr) yvfcD2(p);
    if (bdg_trc.snapping()) BdgSnpVal("retcode", "%d", s);
    if (s < 0) BdgErrSts(s);
    return s;
  };
  for (int k = 0; k < 2; ++k)
    if (UsesPackets(bc[k])) {
      if (yvfcD0(3, bc[k]->crv_exp_p->m, 2, &pk[k]) < 0) return finish(-9);
      pf[k] = 1;
    }
  double x[2] = {iprm1, iprm2};
  zwitrNRWkN<2> wk;
  double work[zwitrNRWorkLen(2)];
  if (zwitrNRIni(2, x, 1.0e-8, 1.0e-10, 1.0e-10, &wk.hd, work) != 0) return finish(-9);
  const double tol2 = tol[0] * tol[0];
  double best = 1.0e30, xp1 = iprm1, xp2 = iprm2;
  int hits = 0, iterates = 0, itr_prev = 0;
  int outcome = -1;  // 0 success, 1 none; -1 the solver finished
  bool wrote = false;
  for (int pass = 0; pass < 100000 && outcome < 0; ++pass) {
    int conv = 0;
    const int req = zwitrNRA2(&wk.hd, work, &conv);
    if (zwitrNRGetX(&wk.hd, work, x) != 0) return finish(-9);
    const int itr = zwitrNRItr(&wk.hd);
    if (itr > itr_prev) {
      itr_prev = itr;
      ++iterates;
      double d = 0.0;
      if (yxccCc2(dim, bcrv1, pf[0], pk[0], bcrv2, pf[1], pk[1], x, &d) < 0) return finish(-9);
      if (hits > 0 && !(d < best)) {
        outcome = 0;
        break;
      }
      if (d < tol2) {
        if (hits == 0) hits = 1;
        else if (std::fabs(x[0] - xp1) < 0.001 && std::fabs(x[1] - xp2) < 0.001) ++hits;
        best = d;
        xp1 = x[0];
        xp2 = x[1];
        if (d <= 1.0e-18) {
          outcome = 0;
          break;
        }
      }
      if (hits == 0 && itr > 20) {
        outcome = 1;
        break;
      }
      if (hits > 15) {
        outcome = 0;
        break;
      }
      if (iterates > 30) {
        outcome = hits > 0 ? 0 : 1;
        break;
      }
    }
    if (req == kZwitrEvalF) {
      double f[2];
      if (yxccCa2(dim, bcrv1, pf[0], pk[0], bcrv2, pf[1], pk[1], x, f) < 0) return finish(-9);
      if (zwitrNRSetF(f, &wk.hd, work) != 0) return finish(-9);
    } else if (req == kZwitrEvalJac) {
      double j[2][2];
      if (yxccCb2(dim, bcrv1, pf[0], pk[0], bcrv2, pf[1], pk[1], x, j) < 0) return finish(-9);
      if (zwitrNRSetJ(&j[0][0], &wk.hd, work) != 0) return finish(-9);
    } else if (req == kZwitrFailed) {
      break;
    }
  }
  if (outcome < 0) {
    if (hits > 0) {
      outcome = 0;
    } else {
      double d = 0.0;
      if (yxccCc2(dim, bcrv1, pf[0], pk[0], bcrv2, pf[1], pk[1], x, &d) < 0) return finish(-9);
      if (d < tol2) {
        xp1 = x[0];
        xp2 = x[1];
        outcome = 0;
      } else if (zwitrNRItr(&wk.hd) > 1) {
        outcome = 1;
      } else {
        // One iteration only: try the perpendicular feet of each curve's
        // point on the other curve.
        outcome = 1;
        for (int side = 0; side < 2 && outcome == 1; ++side) {
          YBcrv* own = side == 0 ? bcrv1 : bcrv2;
          YBcrv* oth = side == 0 ? bcrv2 : bcrv1;
          double p[9];
          if (Eval(dim, own, 0, nullptr, x[side], 0, p) < 0) return finish(-9);
          double h[3] = {0, 0, 0}, hprm = 0.0, hd = 0.0;
          int hio = 0;
          const int hs = yhpc11(dim, p, oth, x[1 - side], 0, nullptr, tol, h, &hprm, &hd, &hio);
          if (hs < 0) return finish(-9);
          if (hs == 0 && hd < tol[0]) {
            xp1 = side == 0 ? x[0] : hprm;
            xp2 = side == 0 ? hprm : x[1];
            for (int k = 0; k < 3; ++k) {
              xpnt1[k] = side == 0 ? p[k] : h[k];
              xpnt2[k] = side == 0 ? h[k] : p[k];
            }
            wrote = true;
            outcome = 0;
          }
        }
      }
    }
  }
  if (outcome != 0) return finish(1);
  *xprm1_p = xp1;
  *xprm2_p = xp2;
  if (!wrote) {
    double v[9];
    if (Eval(3, bcrv1, pf[0], pk[0], xp1, 0, v) < 0) return finish(-9);
    for (int k = 0; k < 3; ++k) xpnt1[k] = v[k];
    if (Eval(3, bcrv2, pf[1], pk[1], xp2, 0, v) < 0) return finish(-9);
    for (int k = 0; k < 3; ++k) xpnt2[k] = v[k];
  }
  return finish(0);
}

int yxcc10(int dim, YCrv* crv1, YCrv* crv2, double iprm1, double iprm2, int vir_flag,
           double tol[2], double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p) {
  BDG_TRACE(61306, "yxcc10");
  if (dim != 2 && dim != 3) return yxccFail(-1);
  auto flat = [](const YCrv* c) { return c != nullptr && c->bcrv_p != nullptr && c->bcrv_p->dim == 2; };
  if (dim == 3 && (flat(crv1) || flat(crv2))) return yxccFail(-40);
  if (tol[0] < 0.0 || tol[1] < 0.0) return yxccFail(-4);
  if (crv1 == nullptr || crv2 == nullptr || yicv00(crv1) != 0 || yicv00(crv2) != 0)
    return yxccFail(-50);
  double t1 = 0.0, t2 = 0.0;
  int st = yxccBp(dim, crv1, crv2, iprm1, iprm2, tol, xpnt1, &t1, xpnt2, &t2);
  if (st < 0) return yxccFail(-9);
  if (st > 0) return 1;
  st = yxccBq(crv1, crv2, t1, t2, xprm1_p, xprm2_p);
  if (st < 0) return yxccFail(-9);
  if (st == 0) return 0;
  if (vir_flag != 0) return 1;
  YXccInf xv[4];
  int vnum = 0;
  st = yxccBy(dim, crv1, crv2, 1, t1, t2, tol, 1, &vnum, xv);
  if (st == -2 || st == -3) return yxccFail(-9);
  if (st < 0) return yxccFail(st);
  if (st == 1 || vnum == 0) return 1;
  for (int k = 0; k < 3; ++k) {
    xpnt1[k] = xv[0][IDX_X1 + k];
    xpnt2[k] = xv[0][IDX_X2 + k];
  }
  *xprm1_p = xv[0][IDX_T1];
  *xprm2_p = xv[0][IDX_T2];
  return 0;
}

int yxcc11(int dim, YBcrv* bcrv1, YBcrv* bcrv2, double iprm1, double iprm2, int range_flag,
           double range1[2], double range2[2], double tol[2], double xpnt1[3],
           double* xprm1_p, double xpnt2[3], double* xprm2_p, int* xio_p) {
  BDG_TRACE(16063, "yxcc11");
  *xio_p = 0;
  if (dim != 2 && dim != 3) return yxccFail(-1);
  if (bcrv1 == nullptr || bcrv2 == nullptr) return yxccFail(-50);
  if (dim == 3 && (bcrv1->dim == 2 || bcrv2->dim == 2)) return yxccFail(-40);
  if (tol[0] < 0.0 || tol[1] < 0.0) return yxccFail(-4);
  if (range_flag < 0 || range_flag > 3) return yxccFail(-5);
  if ((range_flag & 1) != 0 && !(range1[1] > range1[0])) return yxccFail(-5);
  if ((range_flag & 2) != 0 && !(range2[1] > range2[0])) return yxccFail(-5);
  if (yibc00(bcrv1) != 0 || yibc00(bcrv2) != 0) return yxccFail(-50);
  const int st = yxccBp2(dim, bcrv1, bcrv2, iprm1, iprm2, tol, xpnt1, xprm1_p, xpnt2, xprm2_p);
  if (st < 0) return yxccFail(-30);
  if (st == 1) return 1;
  YBcrv* bc[2] = {bcrv1, bcrv2};
  double* rg[2] = {range1, range2};
  const double xp[2] = {*xprm1_p, *xprm2_p};
  for (int k = 0; k < 2; ++k) {
    const int bit = k + 1;
    if ((range_flag & bit) == 0) {
      const int o = yibc06(bc[k], xp[k]);
      if (o < 0) return yxccFail(-30);
      if (o == 1) *xio_p += bit;
      continue;
    }
    double per = 0.0;
    const int p = yibc03(bc[k], &per);
    if (p < 0) return yxccFail(-30);
    if (p == 1) {
      if (xp[k] < rg[k][0] || xp[k] > rg[k][1]) return 1;
      const int o = yibc06(bc[k], xp[k]);
      if (o < 0) return yxccFail(-30);
      if (o == 1) *xio_p += bit;
    } else {
      const int w = ywrngchkA0(bc[k], rg[k], per, xp[k]);
      if (w < 0) return yxccFail(-30);
      if (w == 1) return 1;
    }
  }
  return 0;
}
