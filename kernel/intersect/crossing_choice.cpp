// Choice among real and virtual crossing records for the crossing arrays:
// the one nearest a point, one representative, or the lists sorted and
// thinned so that every crossing is written once and every common stretch
// (when asked) as a pair of range ends.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

void FillLengths(int dim, int n, YXccInf x[], YXDelInf d[]) {
  for (int i = 0; i < n; ++i) {
    d[i].effect = 0;
    d[i].rng_f = YEND;
    d[i].add_len1 = i == 0 ? 0.0 : d[i - 1].add_len1 + std::sqrt(zqDist2(dim, x[i - 1] + IDX_X1, x[i] + IDX_X1));
    d[i].add_len2 = i == 0 ? 0.0 : d[i - 1].add_len2 + std::sqrt(zqDist2(dim, x[i - 1] + IDX_X2, x[i] + IDX_X2));
  }
}

// Whether crv1 is closed over its range. 0; -9.
int Closed(const YCrv* crv1, bool* closed, double* period) {
  *closed = false;
  const int st = yicv02(crv1, period);
  if (st < 0) return -9;
  if (st == 0) {
    *closed = true;
  } else if (st == 1) {
    const double ts = crv1->prm_range_p->ts, te = crv1->prm_range_p->te;
    double ms = 0.0, me = 0.0;
    if (yicv04(crv1, ts, &ms) != 0 || yicv04(crv1, te, &me) != 0) return -9;
    *closed = te > ts ? !(me > ms) : me > ms;
  }
  return 0;
}

bool Close(const YXDelInf* d, int i, double tol) {
  return d[i + 1].add_len1 - d[i].add_len1 < tol && d[i + 1].add_len2 - d[i].add_len2 < tol;
}

// Whether the point of crv1 at t1 has a nearest point on crv2 (searched
// from t2) within tol[0] and inside crv2's range. 0; -9.
int OnOther(int dim, YCrv* crv1, YCrv* crv2, double t1, double t2, double tol[2], bool* on) {
  *on = false;
  double q[3] = {0, 0, 0};
  if (yvcv00(crv1->bcrv_p, t1, 0, q) < 0) return -9;
  double h[3], ht = 0.0, hd = 0.0;
  int hs = 0;
  if (ynpc11(dim, q, crv2->bcrv_p, t2, tol, h, &ht, &hd, &hs) < 0) return -9;
  double o = 0.0;
  *on = hd < tol[0] && yicv04(crv2, ht, &o) == 0;
  return 0;
}

}  // namespace

int yxcc02Cr(int dim, int xnum, YXccInf xinf_p[], int del_flag, YXDelInf delinf_p[],
             double tol[2], int max_num, int* num_p, double xpnt1[][3], double xt1[],
             int xendf1[], double xpnt2[][3], double xt2[], int xendf2[], int rng_f[]) {
  BDG_TRACE(66528, "yxcc02Cr");
  (void)dim;
  (void)tol;
  int n = 0;
  auto flag = [](double e) { return e < 0.0 ? YSON : e > 0.0 ? YEON : YOFF; };
  for (int i = 0; i < xnum && n < max_num; ++i) {
    if (del_flag == 1 && delinf_p[i].effect != 1) continue;
    const double* r = xinf_p[i];
    for (int k = 0; k < 3; ++k) {
      xpnt1[n][k] = r[IDX_X1 + k];
      xpnt2[n][k] = r[IDX_X2 + k];
    }
    xt1[n] = r[IDX_T1];
    xt2[n] = r[IDX_T2];
    xendf1[n] = flag(r[IDX_END1]);
    xendf2[n] = flag(r[IDX_END2]);
    rng_f[n] = del_flag == 1 ? delinf_p[i].rng_f : YEND;
    ++n;
  }
  // A range cut off after its start is written as a lone crossing.
  if (n > 0 && rng_f[n - 1] == YSTART) rng_f[n - 1] = YEND;
  *num_p = n;
  return 0;
}

int yxcc02Fq1(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], double tol[2],
              int max_num, int* xnum_out_p, YXDelInf delinf_p[]) {
  BDG_TRACE(66532, "yxcc02Fq1");
  const int n = xnum_in;
  YXDelInf* d = delinf_p;
  bool closed = false;
  double period = 0.0;
  if (Closed(crv1, &closed, &period) < 0) return yxccFail(-9);
  const double t2 = tol[0] * tol[0];
  const bool wrap = closed && n > 1 &&
                    zqDist2(dim, xinf_p[0] + IDX_X1, xinf_p[n - 1] + IDX_X1) < t2 &&
                    zqDist2(dim, xinf_p[0] + IDX_X2, xinf_p[n - 1] + IDX_X2) < t2;
  int trail = n - 1, lead = 0;
  if (wrap) {
    while (trail > 0 && Close(d, trail - 1, tol[0])) --trail;
    while (lead < n - 1 && Close(d, lead, tol[0])) ++lead;
  }
  int kept = 0;
  for (int round = 0; round < n && kept < max_num; ++round) {
    int best = -1;
    for (int i = 0; i < n; ++i)
      if (d[i].effect == 0 && (best < 0 || xinf_p[i][IDX_DST] < xinf_p[best][IDX_DST])) best = i;
    if (best < 0) break;
    const double* r = xinf_p[best];
    bool dup = false;
    for (int k = 0; k < n && !dup; ++k) {
      if (d[k].effect != 1) continue;
      const double m1 = 0.5 * (r[IDX_T1] + xinf_p[k][IDX_T1]);
      const double m2 = 0.5 * (r[IDX_T2] + xinf_p[k][IDX_T2]);
      double q1[3] = {0, 0, 0}, q2[3] = {0, 0, 0};
      if (yvcv00(crv1->bcrv_p, m1, 0, q1) < 0 || yvcv00(crv2->bcrv_p, m2, 0, q2) < 0)
        return yxccFail(-9);
      double a = 0, b = 0, c = 0, e = 0;
      znpp00(dim, r + IDX_X1, q1, &a);
      znpp00(dim, xinf_p[k] + IDX_X1, q1, &b);
      znpp00(dim, r + IDX_X2, q2, &c);
      znpp00(dim, xinf_p[k] + IDX_X2, q2, &e);
      dup = a + b < tol[0] && c + e < tol[0];
    }
    if (!dup && wrap) {
      auto near_kept = [&](int from) {
        for (int k = from + 1; k < best; ++k)
          if (d[k].effect == 1 && zqDist2(dim, xinf_p[k] + IDX_X1, r + IDX_X1) < t2 &&
              zqDist2(dim, xinf_p[k] + IDX_X2, r + IDX_X2) < t2)
            return true;
        return false;
      };
      if (best > trail) dup = near_kept(trail);
      else if (best > 0 && best <= lead) dup = near_kept(0);
      // One crossing seen at both ends of a closed curve: keep one of the
      // two records only.
      if (!dup && (best == 0 || best == n - 1)) {
        const int other = best == 0 ? n - 1 : 0;
        dup = d[other].effect == 1;
      }
    }
    if (dup) {
      d[best].effect = -1;
    } else {
      d[best].effect = 1;
      ++kept;
    }
  }
  *xnum_out_p = kept;
  return 0;
}

int yxcc02Fq2(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], double tol[2],
              int* xnum_out_p, YXDelInf delinf_p[]) {
  BDG_TRACE(66533, "yxcc02Fq2");
  const int n = xnum_in;
  YXDelInf* d = delinf_p;
  auto connected = [&](int i, bool* c) {
    if (Close(d, i, tol[0])) {
      *c = true;
      return 0;
    }
    return OnOther(dim, crv1, crv2, 0.5 * (xinf_p[i][IDX_T1] + xinf_p[i + 1][IDX_T1]),
                   0.5 * (xinf_p[i][IDX_T2] + xinf_p[i + 1][IDX_T2]), tol, c);
  };
  bool closed = false;
  double period = 0.0;
  if (Closed(crv1, &closed, &period) < 0) return yxccFail(-9);
  bool wrap = false;
  if (closed && n > 1) {
    const double t2 = tol[0] * tol[0];
    wrap = zqDist2(dim, xinf_p[0] + IDX_X1, xinf_p[n - 1] + IDX_X1) < t2 &&
           zqDist2(dim, xinf_p[0] + IDX_X2, xinf_p[n - 1] + IDX_X2) < t2;
    if (!wrap && period > 0.0) {
      const double m1 = 0.5 * (xinf_p[n - 1][IDX_T1] + xinf_p[0][IDX_T1]) + 0.5 * period;
      const double m2 = 0.5 * (xinf_p[n - 1][IDX_T2] + xinf_p[0][IDX_T2]);
      if (OnOther(dim, crv1, crv2, m1, m2, tol, &wrap) < 0) return yxccFail(-9);
    }
  }
  auto keep_run = [&](int s, int e, double len1, double len2, const int* idx, int cnt) {
    if (len1 >= tol[0] || len2 >= tol[0]) {
      d[s].effect = 1;
      d[s].rng_f = YSTART;
      d[e].effect = 1;
      return;
    }
    int best = idx[0];
    for (int k = 1; k < cnt; ++k)
      if (xinf_p[idx[k]][IDX_DST] < xinf_p[best][IDX_DST]) best = idx[k];
    d[best].effect = 1;
  };
  int first = 0, last = n - 1;
  if (wrap) {
    int trail = n - 1, lead = 0;
    bool c = false;
    while (trail > 0) {
      if (connected(trail - 1, &c) < 0) return yxccFail(-9);
      if (!c) break;
      --trail;
    }
    if (trail > 0) {
      while (lead < trail - 1) {
        if (connected(lead, &c) < 0) return yxccFail(-9);
        if (!c) break;
        ++lead;
      }
      // The trailing and the leading run are one run across the seam.
      const double len1 = d[n - 1].add_len1 - d[trail].add_len1 + d[lead].add_len1;
      const double len2 = d[n - 1].add_len2 - d[trail].add_len2 + d[lead].add_len2;
      int idx[2] = {trail, lead};
      int bi = trail;
      for (int k = trail; k < n; ++k)
        if (xinf_p[k][IDX_DST] < xinf_p[bi][IDX_DST]) bi = k;
      int bj = 0;
      for (int k = 0; k <= lead; ++k)
        if (xinf_p[k][IDX_DST] < xinf_p[bj][IDX_DST]) bj = k;
      idx[0] = bi;
      idx[1] = bj;
      keep_run(trail, lead, len1, len2, idx, 2);
      first = lead + 1;
      last = trail - 1;
    }
  }
  int s = first;
  while (s <= last) {
    int e = s;
    bool c = false;
    while (e < last) {
      if (connected(e, &c) < 0) return yxccFail(-9);
      if (!c) break;
      ++e;
    }
    int best = s;
    for (int k = s + 1; k <= e; ++k)
      if (xinf_p[k][IDX_DST] < xinf_p[best][IDX_DST]) best = k;
    keep_run(s, e, d[e].add_len1 - d[s].add_len1, d[e].add_len2 - d[s].add_len2, &best, 1);
    s = e + 1;
  }
  int kept = 0;
  for (int i = 0; i < n; ++i) kept += d[i].effect == 1 ? 1 : 0;
  *xnum_out_p = kept;
  return 0;
}

int yxcc02Fq(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], int type,
             double tol[2], int max_num, int* xnum_out_p, YXDelInf delinf_p[]) {
  BDG_TRACE(66531, "yxcc02Fq");
  *xnum_out_p = 0;
  if (xnum_in <= 0) return 0;
  if (xnum_in == 1) {
    delinf_p[0] = YXDelInf{0.0, 0.0, 1, YEND};
    *xnum_out_p = 1;
    return 0;
  }
  const int st = type == 0
                     ? yxcc02Fq1(dim, crv1, crv2, xnum_in, xinf_p, tol, max_num, xnum_out_p, delinf_p)
                     : yxcc02Fq2(dim, crv1, crv2, xnum_in, xinf_p, tol, xnum_out_p, delinf_p);
  return st < 0 ? yxccFail(-9) : 0;
}

int yxcc02Bz(int dim, YCrv* crv1, YCrv* crv2, int xpnum1, YXccInf xinf1_p[], int xpnum2,
             YXccInf xinf2_p[], int ip_flag, double ip[3], int type, double tol[2], int max_num,
             int* num_p, double xpnt1[][3], double xt1[], int xendf1[], double xpnt2[][3],
             double xt2[], int xendf2[], int rng_f[]) {
  BDG_TRACE(66526, "yxcc02Bz");
  *num_p = 0;
  if (xpnum1 < 0 || xpnum2 < 0) return yxccFail(-9);
  if (xpnum1 + xpnum2 == 0) return 1;
  YXDelInf delf[100];
  YXDelInf* del = delf;
  YXccInf* merged = nullptr;
  const int total = xpnum1 + xpnum2;
  if (total > 100) {
    del = static_cast<YXDelInf*>(WmAllcWk(WmSizAry(total, sizeof(YXDelInf))));
    if (del == nullptr) return yxccFail(-10);
  }
  auto finish = [&](int s) {
    if (merged != nullptr) WmFreeWk(merged);
    if (del != delf) WmFreeWk(del);
    if (s < 0) BdgErrSts(s);
    if (s == 0 && *num_p == 0) s = 1;
    return s;
  };
  const bool snap = bdg_trc.snapping();
  if (type == 1 && ip_flag == 0) {
    // merged path below
  } else if (ip_flag == 1) {
    int rmin = -1, vmin = -1;
    double rd = 1.0e50, vd = 1.0e50;
    for (int i = 0; i < xpnum1; ++i) {
      const double s = zqDist2(dim, ip, xinf1_p[i] + IDX_X1);
      if (s < rd) {
        rd = s;
        rmin = i;
      }
    }
    for (int i = 0; i < xpnum2; ++i) {
      const double s = zqDist2(dim, ip, xinf2_p[i] + IDX_X1);
      if (s < vd) {
        vd = s;
        vmin = i;
      }
    }
    const double rvd = (rmin >= 0 && vmin >= 0) ? zqDist2(dim, xinf1_p[rmin] + IDX_X1, xinf2_p[vmin] + IDX_X1) : 1.0e50;
    YXccInf* pick = nullptr;
    const char* msg = nullptr;
    if (xpnum1 == 0) {
      pick = &xinf2_p[vmin];
      msg = "** choose virtual cross point without real cross point **";
    } else if (xpnum2 == 0) {
      pick = &xinf1_p[rmin];
      msg = "** choose real cross point without virtual cross point **";
    } else if (vd < rd && vd < rvd) {
      pick = &xinf2_p[vmin];
      msg = "** choose virtual cross point **";
    } else {
      pick = &xinf1_p[rmin];
      msg = "** choose real cross point **";
    }
    if (snap) {
      BdgSnpLin(msg);
      BdgSnpLinF("rmin : %d  rdmin : %g  vmin : %d  vdmin : %g  rvd : %g", rmin, rd, vmin, vd, rvd);
    }
    yxcc02Cr(dim, 1, pick, 0, del, tol, 1, num_p, xpnt1, xt1, xendf1, xpnt2, xt2, xendf2, rng_f);
    return finish(0);
  } else if (max_num == 1) {
    YXccInf one;
    const int st = xpnum1 > 0 ? yxccCs(dim, tol, xpnum1, xinf1_p, &one)
                              : yxccCs(dim, tol, xpnum2, xinf2_p, &one);
    if (st < 0) return finish(st);
    yxcc02Cr(dim, 1, &one, 0, del, tol, 1, num_p, xpnt1, xt1, xendf1, xpnt2, xt2, xendf2, rng_f);
    return finish(0);
  } else {
    if (xpnum1 > 0) {
      int st = yxccCp(xpnum1, xinf1_p);
      if (st < 0) return finish(st);
      FillLengths(dim, xpnum1, xinf1_p, del);
      int kept = 0;
      st = yxcc02Fq(dim, crv1, crv2, xpnum1, xinf1_p, type, tol, max_num, &kept, del);
      if (st < 0) return finish(st);
      if (kept >= max_num) {
        yxcc02Cr(dim, xpnum1, xinf1_p, 1, del, tol, max_num, num_p, xpnt1, xt1, xendf1, xpnt2,
                 xt2, xendf2, rng_f);
        return finish(0);
      }
    }
  }
  int n = 0;
  int st = yxccCn(xpnum1, xinf1_p, xpnum2, xinf2_p, &n, &merged);
  if (st < 0) return finish(st);
  st = yxccCp(n, merged);
  if (st < 0) return finish(st);
  FillLengths(dim, n, merged, del);
  int kept = 0;
  st = yxcc02Fq(dim, crv1, crv2, n, merged, type, tol, max_num, &kept, del);
  if (st < 0) return finish(st);
  yxcc02Cr(dim, n, merged, 1, del, tol, max_num, num_p, xpnt1, xt1, xendf1, xpnt2, xt2, xendf2,
           rng_f);
  return finish(0);
}
