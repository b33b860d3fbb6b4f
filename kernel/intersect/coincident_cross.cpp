// Crossings of curves that lie on one another or run close together: the
// ends of their first common range, else one virtual crossing at a curve
// end, else the ends of the stretches where a segment or free curve runs
// within the tolerance of a free curve.
#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr int kCloseMax = 50;
constexpr int kEntryMax = 100;

// Close stretches of a segment or free curve along a free curve.
int CloseStretches(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
                   int max_num, YHead** head_p) {
  const bool snap = BdgCallerSnaps();
  if (snap) BdgSnpLin("======== enter yxccBc_01 ========");
  int count = 0;
  auto leave = [&](int s) {
    if (snap) {
      BdgSnpLinF("status = %d", s);
      BdgSnpLinF("交点数：%d", count);
      BdgSnpLin("======== exit yxccBc_01 ========");
    }
    return s;
  };
  const bool ok = (crv1->ltyp == YLSEG && crv2->ltyp == YFREE) ||
                  (crv1->ltyp == YFREE && crv2->ltyp == YFREE) ||
                  (crv1->ltyp == YFREE && crv2->ltyp == YLSEG);
  if (!ok) return leave(1);
  int ask = ip_flag != 0 ? kCloseMax : (max_num + 1) / 2;
  if (ask > kCloseMax) ask = kCloseMax;
  double r1[kCloseMax][2], r2[kCloseMax][2];
  int nr = 0;
  const int st = ykcc05(dim, crv1, crv2, tol[0], tol, ask, &nr, r1, r2);
  if (st == 1 || st == -99) return leave(1);
  if (st < 0) return leave(-9);
  if (nr > kCloseMax) nr = kCloseMax;
  double p1[kEntryMax][3], p2[kEntryMax][3], t1[kEntryMax], t2[kEntryMax];
  int rf[kEntryMax];
  double v[3];
  if (ip_flag != 0) {
    int best = -1;
    double bd = 0.0;
    for (int i = 0; i < nr; ++i)
      for (int e = 0; e < 2; ++e) {
        if (yvcv00(crv1->bcrv_p, r1[i][e], 0, v) < 0) return leave(-9);
        const double d = zqDist2(dim, ip, v);
        if (best < 0 || d < bd) {
          best = 2 * i + e;
          bd = d;
        }
      }
    if (best < 0) return leave(1);
    const int i = best / 2, e = best % 2;
    t1[0] = r1[i][e];
    t2[0] = r2[i][e];
    if (yvcv00(crv1->bcrv_p, t1[0], 0, p1[0]) < 0) return leave(-9);
    if (yvcv00(crv2->bcrv_p, t2[0], 0, p2[0]) < 0) return leave(-9);
    rf[0] = YEND;
    count = 1;
  } else {
    for (int i = 0; i < nr && count < max_num && count + 2 <= kEntryMax; ++i) {
      double s1[3], e1[3], s2[3], e2[3];
      if (yvcv00(crv1->bcrv_p, r1[i][0], 0, s1) < 0 || yvcv00(crv1->bcrv_p, r1[i][1], 0, e1) < 0 ||
          yvcv00(crv2->bcrv_p, r2[i][0], 0, s2) < 0)
        return leave(-9);
      auto put = [&](const double* a, double ta, const double* b, double tb, int f) {
        for (int k = 0; k < 3; ++k) {
          p1[count][k] = a[k];
          p2[count][k] = b[k];
        }
        t1[count] = ta;
        t2[count] = tb;
        rf[count] = f;
        ++count;
      };
      if (zqDist2(dim, s1, e1) < tol[0] * tol[0]) {
        put(s1, r1[i][0], s2, r2[i][0], YEND);
        continue;
      }
      put(s1, r1[i][0], s2, r2[i][0], YSTART);
      if (count >= max_num) {
        rf[count - 1] = YEND;
        break;
      }
      if (yvcv00(crv2->bcrv_p, r2[i][1], 0, e2) < 0) return leave(-9);
      put(e1, r1[i][1], e2, r2[i][1], YEND);
    }
    if (count == 0 && nr > 0) {
      // At least one entry: the start of the first stretch.
      if (yvcv00(crv1->bcrv_p, r1[0][0], 0, p1[0]) < 0 ||
          yvcv00(crv2->bcrv_p, r2[0][0], 0, p2[0]) < 0)
        return leave(-9);
      t1[0] = r1[0][0];
      t2[0] = r2[0][0];
      rf[0] = YEND;
      count = 1;
    }
  }
  if (count == 0) return leave(1);
  if (ywicccvA1(crv1, crv2, count, p1, p2, t1, t2, rf, tol[0], head_p) < 0) {
    *head_p = nullptr;
    return leave(-9);
  }
  return leave(0);
}

}  // namespace

int yxccLieAlong(int dim, YCrv* crv1, YCrv* crv2, double tol[2]) {
  int num = 0;
  YaPrmRange rg1[2], rg2[2];
  int st = ykcc00(dim, crv1, crv2, tol, &num, rg1, rg2);
  if (st < 0) return -9;
  if (st == 0) return 1;
  const bool handled = (crv1->ltyp == YLSEG || crv1->ltyp == YFREE) &&
                       (crv2->ltyp == YLSEG || crv2->ltyp == YFREE) &&
                       (crv1->ltyp == YFREE || crv2->ltyp == YFREE);
  if (!handled) return 0;
  double r1[1][2], r2[1][2];
  st = ykcc05(dim, crv1, crv2, tol[0], tol, 1, &num, r1, r2);
  if (st == 0) return 1;
  return st == 1 || st == -99 ? 0 : -9;
}

int yxccBc(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p) {
  BDG_TRACE(61308, "yxccBc");
  *head_p = nullptr;
  int num = 0;
  YaPrmRange rg1[2], rg2[2];
  const int st = ykcc00(dim, crv1, crv2, tol, &num, rg1, rg2);
  if (st < 0) return yxccFail(-9);
  if (st == 1) {
    YXccInf xv[4];
    int vnum = 0;
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, 1, &vnum, xv);
    if (vs < 0) return yxccFail(vs);
    if (vs == 1 || vnum == 0) {
      const int cs = CloseStretches(dim, crv1, crv2, ip_flag, ip, tol, max_num, head_p);
      return cs < 0 ? yxccFail(-9) : cs;
    }
    const int cr = yxccCr(dim, 1, xv, tol, head_p);
    return cr < 0 ? yxccFail(cr) : cr;
  }
  double p1[2][3], p2[2][3], t1[2], t2[2];
  int rf[2];
  int n = 0;
  const int re = yxccRangeEnds(dim, crv1, crv2, rg1, rg2, ip_flag, ip, tol, max_num, p1, p2, t1,
                               t2, rf, &n);
  if (re != 0) return re;
  const int cr = ywicccvA1(crv1, crv2, n, p1, p2, t1, t2, rf, tol[0], head_p);
  if (cr < 0) {
    *head_p = nullptr;
    return yxccFail(cr);
  }
  return 0;
}

int yxccRangeEnds(int dim, const YCrv* crv1, const YCrv* crv2, const YaPrmRange* rg1,
                  const YaPrmRange* rg2, int ip_flag, const double* ip, const double* tol,
                  int max_num, double p1[2][3], double p2[2][3], double t1[2], double t2[2],
                  int rf[2], int* n_p) {
  *n_p = 0;
  if ((crv1->bcrv_p->ctyp == YBLINE && crv1->prm_range_p->range_flag != YBND) ||
      (crv2->bcrv_p->ctyp == YBLINE && crv2->prm_range_p->range_flag != YBND))
    return 1;
  double s1[3], e1[3], s2[3], e2[3];
  if (yvcv00(crv1->bcrv_p, rg1[0].ts, 0, s1) < 0 || yvcv00(crv1->bcrv_p, rg1[0].te, 0, e1) < 0 ||
      yvcv00(crv2->bcrv_p, rg2[0].ts, 0, s2) < 0 || yvcv00(crv2->bcrv_p, rg2[0].te, 0, e2) < 0)
    return yxccFail(-9);
  int n = 0;
  auto put = [&](const double* a, double ta, const double* b, double tb, int f) {
    for (int k = 0; k < 3; ++k) {
      p1[n][k] = a[k];
      p2[n][k] = b[k];
    }
    t1[n] = ta;
    t2[n] = tb;
    rf[n] = f;
    ++n;
  };
  if (ip_flag != 0) {
    if (zqDist2(dim, ip, e1) > zqDist2(dim, ip, s1))
      put(s1, rg1[0].ts, s2, rg2[0].ts, YEND);
    else
      put(e1, rg1[0].te, e2, rg2[0].te, YEND);
  } else if (max_num == 1 || zqDist2(dim, s1, e1) <= tol[0] * tol[0]) {
    put(s1, rg1[0].ts, s2, rg2[0].ts, YEND);
  } else {
    put(s1, rg1[0].ts, s2, rg2[0].ts, YSTART);
    put(e1, rg1[0].te, e2, rg2[0].te, YEND);
  }
  *n_p = n;
  return 0;
}
