// Crossings of two curves written into caller-supplied parallel arrays:
// the array twin of the intersection entry, with the same dispatch and
// solvers, an optional box pre-test, and the choice of real and virtual
// crossings done into the arrays; the common-range fallback of the arrays.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/base/zgeom.h"

#define XCC_ARRAYS xpnt1, xt1, xendf1, xpnt2, xt2, xendf2, rng_f
#define XCC_ARRAY_PARAMS                                                              \
  double xpnt1[][3], double xt1[], int xendf1[], double xpnt2[][3], double xt2[], \
      int xendf2[], int rng_f[]

namespace {

// Closed-form case: solver records, virtual crossings, arrays. 0, 1; -9.
int ClosedArrays(int dim, YCrv* crv1, YCrv* crv2, int xnum, YXccInf xr[2], int ip_flag,
                 double ip[3], int type, double tol[2], int vlimit, int max_num, int* num_p,
                 XCC_ARRAY_PARAMS) {
  YXccInf xv[4];
  int vnum = 0;
  const int st = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, vlimit, &vnum, xv);
  if (st < 0) return yxccFail(-9);
  if (st == 1) vnum = 0;
  const int bz = yxcc02Bz(dim, crv1, crv2, xnum, xr, vnum, xv, ip_flag, ip, type, tol, max_num,
                          num_p, XCC_ARRAYS);
  if (bz < 0) return yxccFail(-9);
  return *num_p == 0 ? 1 : 0;
}

// Close stretches of a segment or free curve along a free curve.
int CloseArrays(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
                int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  const bool snap = BdgCallerSnaps();
  if (snap) BdgSnpLin("======== enter yxccBc_01 ========");
  auto leave = [&](int s) {
    if (snap) BdgSnpLin("======== exit yxccBc_01 ========");
    return s;
  };
  const bool ok = (crv1->ltyp == YLSEG && crv2->ltyp == YFREE) ||
                  (crv1->ltyp == YFREE && crv2->ltyp == YFREE) ||
                  (crv1->ltyp == YFREE && crv2->ltyp == YLSEG);
  if (!ok) return leave(1);
  constexpr int kMax = 100;
  int ask = ip_flag != 0 ? kMax : (max_num + 1) / 2;
  if (ask > kMax) ask = kMax;
  double r1[kMax][2], r2[kMax][2];
  int nr = 0;
  const int st = ykcc05(dim, crv1, crv2, tol[0], tol, ask, &nr, r1, r2);
  if (st == 1 || st == -99) return leave(1);
  if (st < 0) return leave(-9);
  if (nr > kMax) nr = kMax;
  double p1[kMax][3], p2[kMax][3], t1[kMax], t2[kMax];
  int rf[kMax];
  int count = 0;
  auto put = [&](int i, int e, int f) {
    t1[count] = r1[i][e];
    t2[count] = r2[i][e];
    rf[count] = f;
    if (yvcv00(crv1->bcrv_p, t1[count], 0, p1[count]) < 0 ||
        yvcv00(crv2->bcrv_p, t2[count], 0, p2[count]) < 0)
      return -9;
    ++count;
    return 0;
  };
  if (ip_flag != 0) {
    int best = -1;
    double bd = 0.0, v[3];
    for (int i = 0; i < nr; ++i)
      for (int e = 0; e < 2; ++e) {
        if (yvcv00(crv1->bcrv_p, r1[i][e], 0, v) < 0) return leave(-9);
        const double d = zqDist2(dim, ip, v);
        if (best < 0 || d < bd) {
          best = 2 * i + e;
          bd = d;
        }
      }
    if (best >= 0 && put(best / 2, best % 2, YEND) < 0) return leave(-9);
  } else {
    for (int i = 0; i < nr && count < max_num && count + 2 <= kMax; ++i) {
      double s[3], e[3];
      if (yvcv00(crv1->bcrv_p, r1[i][0], 0, s) < 0 || yvcv00(crv1->bcrv_p, r1[i][1], 0, e) < 0)
        return leave(-9);
      if (zqDist2(dim, s, e) >= tol[0] * tol[0]) {
        if (put(i, 0, YSTART) < 0) return leave(-9);
        if (count >= max_num) {
          rf[count - 1] = YEND;
          break;
        }
        if (put(i, 1, YEND) < 0) return leave(-9);
      } else if (put(i, 0, YEND) < 0) {
        return leave(-9);
      }
    }
  }
  if (count == 0) return leave(1);
  ywicccvM0(crv1, crv2, count, p1, p2, t1, t2, rf, tol[0], num_p, XCC_ARRAYS);
  return leave(*num_p == 0 ? 1 : 0);
}

}  // namespace

int ywicccvM0(YCrv* crv1, YCrv* crv2, int num, double pnt1[][3], double pnt2[][3],
              double para1[], double para2[], int rng_f[], double tol, int* num_p,
              double xpnt1[][3], double xt1[], int xendf1[], double xpnt2[][3], double xt2[],
              int xendf2[], int orng_f[]) {
  BDG_TRACE(66519, "ywicccvM0");
  for (int i = 0; i < num; ++i) {
    for (int k = 0; k < 3; ++k) {
      xpnt1[i][k] = pnt1[i][k];
      xpnt2[i][k] = pnt2[i][k];
    }
    xt1[i] = para1[i];
    xt2[i] = para2[i];
    xendf1[i] = ywponseA1(crv1, pnt1[i], tol);
    xendf2[i] = ywponseA1(crv2, pnt2[i], tol);
    orng_f[i] = rng_f[i];
  }
  *num_p = num;
  return 0;
}

int yxcc02Bc(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
             int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66525, "yxcc02Bc");
  *num_p = 0;
  int num = 0;
  YaPrmRange g1[2], g2[2];
  const int st = ykcc00(dim, crv1, crv2, tol, &num, g1, g2);
  if (st < 0) return yxccFail(-9);
  if (st == 1) {
    YXccInf xv[4];
    int vnum = 0;
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, 1, &vnum, xv);
    if (vs < 0) return yxccFail(-9);
    if (vs == 0 && vnum > 0) {
      yxcc02Cr(dim, vnum, xv, 0, nullptr, tol, vnum, num_p, XCC_ARRAYS);
      return 0;
    }
    const int cs = CloseArrays(dim, crv1, crv2, ip_flag, ip, tol, max_num, num_p, XCC_ARRAYS);
    if (cs < 0) return yxccFail(-9);
    return cs == 1 ? 1 : 0;
  }
  double p1[2][3], p2[2][3], t1[2], t2[2];
  int rf[2];
  int n = 0;
  const int re =
      yxccRangeEnds(dim, crv1, crv2, g1, g2, ip_flag, ip, tol, max_num, p1, p2, t1, t2, rf, &n);
  if (re != 0) return re;
  ywicccvM0(crv1, crv2, n, p1, p2, t1, t2, rf, tol[0], num_p, XCC_ARRAYS);
  return *num_p == 0 ? 1 : 0;
}

namespace {

int Case02Ab(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66521, "yxcc02Ab");
  if (crv1->ltyp == YLSEG && crv2->ltyp == YLSEG && crv1->bcrv_p->dim == 3 &&
      crv2->bcrv_p->dim == 3 && dim == 3) {
    YXccInf xr[4];
    int num = 0;
    if (yxccU3(crv1, crv2, tol, &num, xr) < 0) return yxccFail(-30);
    if (num == 0) return 1;
    for (int i = 0; i < num; ++i) xr[i][IDX_DST] = std::sqrt(xr[i][IDX_DST]);
    if (yxcc02Bz(dim, crv1, crv2, num, xr, 0, nullptr, ip_flag, ip, type, tol, max_num, num_p,
                 XCC_ARRAYS) < 0)
      return yxccFail(-30);
    return *num_p == 0 ? 1 : 0;
  }
  auto fail = [](int s) { return yxccFail(s == -10 ? -10 : -30); };
  YXccInf xr[1];
  int xnum = 0;
  const int st = yxccBa(dim, crv1, crv2, tol, &xnum, xr[0]);
  if (st < 0) return fail(st);
  if (xnum == 0 && st == 1) {
    const int bc = yxcc02Bc(dim, crv1, crv2, ip_flag, ip, tol, max_num, num_p, XCC_ARRAYS);
    if (bc < 0) return fail(bc);
    return bc == 1 ? 1 : 0;
  }
  YXccInf xv[4];
  int vnum = 0;
  if (xnum == 0) {
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, max_num, &vnum, xv);
    if (vs < 0) return fail(vs);
    if (vs == 1) vnum = 0;
  }
  if (xnum + vnum == 0) return 1;
  const int bz = yxcc02Bz(dim, crv1, crv2, xnum, xr, vnum, xv, ip_flag, ip, type, tol, max_num,
                          num_p, XCC_ARRAYS);
  if (bz < 0) return yxccFail(-30);
  return bz == 1 ? 1 : 0;
}

int Case02AxOn(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type,
               double tol[2], int max_num, int* num_p, XCC_ARRAY_PARAMS);

// The general case, on the working curves of yxccWorkCurves.
int Case02Ax(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66524, "yxcc02Ax");
  YCrv* use[2];
  YCrv* own[2];
  const int wc = yxccWorkCurves(dim, crv1, crv2, use, own);
  if (wc < 0) return yxccFail(wc);
  const int st = Case02AxOn(dim, use[0], use[1], ip_flag, ip, type, tol, max_num, num_p,
                            XCC_ARRAYS);
  yxccFreeWork(own);
  return st;
}

int Case02AxOn(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type,
               double tol[2], int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  int vir[4] = {0, 0, 0, 0};
  int rev[2] = {0, 0};
  YXccPair pairf[100];
  YXccPair* pairs = pairf;
  int inum = 0;
  int st = yxccBi(dim, crv1, crv2, tol, max_num, &inum, &pairs, vir, rev);
  YXccInf recf[100];
  YXccInf* rec = recf;
  auto finish = [&](int s) {
    if (rec != recf) WmFreeWk(rec);
    if (pairs != pairf) WmFreeWk(pairs);
    if (s < 0) BdgErrSts(s);
    return s;
  };
  if (st == 1) return finish(1);
  if (st < 0) return finish(-9);
  if (inum == 0 && st == 2) {
    const int along = yxccLieAlong(dim, crv1, crv2, tol);
    if (along < 0) return finish(-9);
    if (along == 1) {
      const int bc = yxcc02Bc(dim, crv1, crv2, ip_flag, ip, tol, max_num, num_p, XCC_ARRAYS);
      return finish(bc < 0 ? -9 : bc == 1 ? 2 : 0);
    }
    // Nothing lies along the other curve: many crossings overflowed the
    // caps; the search without caps finds them.
    for (int& v : vir) v = 0;
    st = yxccBiAll(dim, crv1, crv2, tol, &inum, &pairs, vir, rev);
    if (st == 1) return finish(1);
    if (st < 0) return finish(-9);
  }
  int xnum = 0;
  if (inum > 0) {
    if (ip_flag == 0 && inum > 100) {
      rec = static_cast<YXccInf*>(WmAllcWk(WmSizAry(inum, sizeof(YXccInf))));
      if (rec == nullptr) {
        rec = recf;
        return finish(-10);
      }
    }
    if (ip_flag != 0) {
      for (int g = 0; g < inum && xnum == 0; ++g) {
        if (yxccCm(dim, inum - g, pairs + g, ip, tol, pairs + g) < 0) return finish(-9);
        if (yxccBj(dim, crv1, crv2, 1, pairs + g, tol, &xnum, rec) < 0) return finish(-9);
      }
    } else if (yxccBj(dim, crv1, crv2, inum, pairs, tol, &xnum, rec) < 0) {
      return finish(-9);
    }
  }
  if (rev[0] == 1) std::swap(vir[0], vir[1]);
  if (rev[1] == 1) std::swap(vir[2], vir[3]);
  for (int i = 0; i < xnum; ++i) {
    if (rec[i][IDX_END1] < 0.0) vir[0] = 0;
    if (rec[i][IDX_END1] > 0.0) vir[1] = 0;
    if (rec[i][IDX_END2] < 0.0) vir[2] = 0;
    if (rec[i][IDX_END2] > 0.0) vir[3] = 0;
  }
  YXccInf xv[4];
  int vnum = 0;
  if (vir[0] + vir[1] + vir[2] + vir[3] > 0) {
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, 4, &vnum, xv);
    if (vs < 0) return finish(-9);
    if (vs == 1) vnum = 0;
  }
  if (xnum + vnum == 0) return finish(1);
  const int bz = yxcc02Bz(dim, crv1, crv2, xnum, rec, vnum, xv, ip_flag, ip, type, tol, max_num,
                          num_p, XCC_ARRAYS);
  if (bz < 0) return finish(-9);
  return finish(*num_p == 0 ? 1 : 0);
}

int Case02Ac(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66522, "yxcc02Ac");
  YXccInf xr[2];
  int xnum = 0;
  if (yxccBd(crv1, crv2, tol, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedArrays(2, crv1, crv2, xnum, xr, ip_flag, ip, type, tol, max_num, max_num, num_p,
                      XCC_ARRAYS);
}

int Case02Ad(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66523, "yxcc02Ad");
  *num_p = 0;
  YXccInf xr[2];
  int xnum = 0;
  if (yxccBf(crv1, crv2, tol, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedArrays(2, crv1, crv2, xnum, xr, ip_flag, ip, type, tol, max_num, max_num, num_p,
                      XCC_ARRAYS);
}

int Case02Dc(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int copln_flg, double nrm[3], int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66529, "yxcc02Dc");
  YXccInf xr[2];
  int xnum = 0;
  if (yxccEd(crv1, crv2, tol, copln_flg, nrm, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedArrays(3, crv1, crv2, xnum, xr, ip_flag, ip, type, tol, 4, max_num, num_p,
                      XCC_ARRAYS);
}

int Case02Dd(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, double tol[2],
             int max_num, int copln_flg, double nrm1[3], double nrm2[3], int* num_p,
             XCC_ARRAY_PARAMS) {
  BDG_TRACE(66530, "yxcc02Dd");
  YXccInf xr[2];
  int xnum = 0;
  if (yxccEf(crv1, crv2, tol, copln_flg, nrm1, nrm2, &xnum, xr[0], xr[1]) < 0)
    return yxccFail(-9);
  return ClosedArrays(3, crv1, crv2, xnum, xr, ip_flag, ip, type, tol, max_num, max_num, num_p,
                      XCC_ARRAYS);
}

}  // namespace

int yxcc02(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, int box_flag,
           double tol[2], int max_num, int* num_p, XCC_ARRAY_PARAMS) {
  BDG_TRACE(66520, "yxcc02");
  *num_p = 0;
  if ((dim != 2 && dim != 3) || crv1 == nullptr || crv2 == nullptr || crv1->bcrv_p == nullptr ||
      crv2->bcrv_p == nullptr)
    return yxccFail(-1);
  double ipl[3] = {0.0, 0.0, 0.0};
  if (ip != nullptr)
    for (int k = 0; k < 3; ++k) ipl[k] = ip[k];
  if (box_flag == 1 && crv1->box_effect == YEFFECT && crv2->box_effect == YEFFECT) {
    // Widened by the tolerance as in the list entry, so that a touch within
    // tol[0] between curves whose boxes are barely apart is still found.
    const double* a = crv1->box;
    const double* b = crv2->box;
    for (int k = 0; k < dim; ++k)
      if (a[3 + k] + tol[0] < b[k] - tol[0] || b[3 + k] + tol[0] < a[k] - tol[0]) return 1;
  }
  YBcrv* b1 = crv1->bcrv_p;
  YBcrv* b2 = crv2->bcrv_p;
  const bool d2 = b1->dim == 2 && b2->dim == 2;
  const bool d3 = b1->dim == 3 && b2->dim == 3;
  const bool l1 = b1->ctyp == YBLINE, l2 = b2->ctyp == YBLINE;
  const bool c1 = b1->ctyp == YBCIRCLE, c2 = b2->ctyp == YBCIRCLE;
  int st = 0;
  if (l1 && l2) {
    st = Case02Ab(dim, crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS);
  } else if ((c1 && c2) || (l1 && c2) || (c1 && l2)) {
    const bool circles = c1 && c2;
    if (d2) {
      st = circles ? Case02Ad(crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS)
                   : Case02Ac(crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS);
    } else if (d3) {
      double n1[3], n2[3];
      const int cp = circles ? ykcpD2(b1, b2, tol, n1, n2) : ykcpD1(b1, b2, tol, n1);
      if (cp < 0) return yxccFail(-30);
      if (dim == 3 || cp == 1) {
        st = circles ? Case02Dd(crv1, crv2, ip_flag, ipl, type, tol, max_num, cp, n1, n2, num_p,
                                XCC_ARRAYS)
                     : Case02Dc(crv1, crv2, ip_flag, ipl, type, tol, max_num, cp, n1, num_p,
                                XCC_ARRAYS);
      } else {
        st = Case02Ax(dim, crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS);
      }
    } else {
      st = Case02Ax(dim, crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS);
    }
  } else {
    st = Case02Ax(dim, crv1, crv2, ip_flag, ipl, type, tol, max_num, num_p, XCC_ARRAYS);
  }
  if (st == 1 || st == 2) return 1;
  if (st > 0) return yxccFail(-9);
  if (st == -10) return yxccFail(-10);
  if (st < 0) return yxccFail(-30);
  return 0;
}
