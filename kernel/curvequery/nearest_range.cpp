// Nearest point on a free curve within a parameter range (segment by
// segment, nearest first, pruned by control-point boxes, then the near
// spans scanned for turns of the distance the walks missed), the extremes of
// a conic or line whose XY shadow collapses, and the nearest point on a
// bounded curve folded into its range.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {

// Slope of half the squared distance, (C(t) - point) . C'(t), and C(t) of
// a free-curve expression (side -1 the left derivative at a break, 1 the
// right); a periodic parameter is first brought into the breaks. 0, or -9
// when the evaluation fails.
int DistSlope(const YCrvExp* e, int dim, const double* point, double t, int side,
              double* work, double* slope, double* c) {
  const double* brk = e->bspl_ary_p->brk_p;
  if (e->form == YPERIODIC) {
    double tf = t;
    if (zbpr00(brk[0], brk[e->nsgm], t, brk[e->nsgm] - brk[0], side < 0 ? 2 : 1, kYnpcPrmEps,
               &tf) < 0)
      return -9;
    t = tf;
  }
  double val[6];
  if (yvfcDx(e, t, 1, side, val, work) != 0) return -9;
  *slope = 0.0;
  for (int i = 0; i < dim; ++i) *slope += (val[i] - point[i]) * val[3 + i];
  for (int i = 0; i < 3; ++i) c[i] = i < e->dim ? val[i] : 0.0;
  return 0;
}

}  // namespace

// The walks start inside each segment only and fall back on a break point
// when they do not settle, and a search by feet sees no corner: the scan
// below picks up what they leave out. The keep margin holds a settled foot
// against the same foot found again.
int YnpcScanSpans(const YCrvExp* e, int dim, const double* point, double ts, double te,
                  int nsamp, double* work, double* cpbuf, double* hpnt, double* ht_p,
                  double* hdist_p, double* dvec, int* termstat_p) {
  const double* brk = e->bspl_ary_p->brk_p;
  const int nsgm = e->nsgm;
  const bool periodic = e->form == YPERIODIC;
  const double period = brk[nsgm] - brk[0];
  double g = 0.0, c[3];
  auto take = [&](double lo, double hi) -> int {
    for (int i = 0; i < 60 && hi - lo > 1e-15 * (1.0 + std::fabs(hi)); ++i) {
      const double mid = 0.5 * (lo + hi);
      if (DistSlope(e, dim, point, mid, -1, work, &g, c) != 0) return -9;
      (g < 0.0 ? lo : hi) = mid;
    }
    const double t = 0.5 * (lo + hi);
    if (DistSlope(e, dim, point, t, -1, work, &g, c) != 0) return -9;
    const double cd = std::sqrt(zqDist2(dim, point, c));
    if (!(cd < *hdist_p - kYnpcKeepMargin)) return 0;
    for (int i = 0; i < 3; ++i) {
      hpnt[i] = c[i];
      dvec[i] = i < dim ? point[i] - c[i] : 0.0;
    }
    *ht_p = t;
    *hdist_p = cd;
    *termstat_p = 0;
    return 0;
  };
  bool have_prev = false;  // the slope at the end of the span before
  double prev_t = ts, prev_g = 0.0;
  double a = ts;
  for (int guard = 0; a < te && guard < 2 * nsgm + 2; ++guard) {
    // The span that holds a (from the right) and its end in ts..te.
    double am = a;
    if (periodic && zbpr00(brk[0], brk[nsgm], a, period, 1, kYnpcPrmEps, &am) < 0) return -9;
    int idx = 0;
    const int z = zbpr03(nsgm + 1, brk, am, kYnpcPrmEps, &idx);
    if (z < 0) return -9;
    int seg = z == 0 ? idx : (z == 1 ? 1 : (z == 2 ? nsgm : idx + 1));
    if (seg > nsgm) seg = nsgm;
    const double b = std::min(te, a + (brk[seg] - am));
    if (!(b > a)) break;
    int kn = 0, ncp = 0;
    if (zbbs95(e->m, nsgm, e->unimlt, e->bspl_ary_p->mlt_p, seg, &kn) < 0 ||
        yksgDx(e, seg, kn, &ncp, cpbuf) != 0)
      return -9;
    if (zkpb02(dim, point, ncp, cpbuf, *hdist_p) == 1) {
      have_prev = false;
      a = b;
      continue;
    }
    for (int j = 0; j <= nsamp; ++j) {
      const double t = j == nsamp ? b : a + (b - a) * j / nsamp;
      if (DistSlope(e, dim, point, t, j == 0 ? 1 : -1, work, &g, c) != 0) return -9;
      const double gt = g;
      if (have_prev && prev_g < 0.0 && gt >= 0.0 && take(prev_t, t) != 0) return -9;
      prev_t = t;
      prev_g = gt;
      have_prev = true;
    }
    a = b;
  }
  return 0;
}

int YnpcFootFlag(const YCrvExp* e, int dim, double t, const double* dvec, double hdist,
                 const double* tol, double* work, int* hstat_p) {
  *hstat_p = 0;
  if (!(hdist > tol[0])) return 0;
  double val[6];
  if (yvfcDx(e, t, 1, -1, val, work) != 0) return -9;
  double td = 0.0, tt = 0.0;
  for (int i = 0; i < dim; ++i) {
    td += val[3 + i] * dvec[i];
    tt += val[3 + i] * val[3 + i];
  }
  if (td * td > tol[1] * tol[1] * hdist * hdist * tt) *hstat_p = 1;
  return 0;
}

int YnpcSegStore::Take(const YCrvExp* e) {
  const int m = e->m, n = e->nsgm;
  const std::int32_t dsz = WmSizAry(4 * static_cast<std::int64_t>(m + 1), sizeof(double));
  const std::int32_t isz = WmSizAry(n, sizeof(std::int32_t));
  eval = m <= kLocalDeg ? eval_local : static_cast<double*>(WmAllcWk(dsz));
  cp = m <= kLocalDeg ? cp_local : static_cast<double*>(WmAllcWk(dsz));
  done = n <= kLocalSgm ? done_local : static_cast<std::int32_t*>(WmAllcWk(isz));
  order = n <= kLocalSgm ? order_local : static_cast<std::int32_t*>(WmAllcWk(isz));
  if (eval == nullptr || cp == nullptr || done == nullptr || order == nullptr) return -10;
  for (int i = 0; i < n; ++i) done[i] = 0;
  work.eval = eval;
  if (e->rat != YRAT && e->unimlt == m && m >= 4 && m <= 30) {
    if (yvfcD0(e->dim == 2 ? 2 : 3, m, 1, &work.pkt) != 0) {
      work.pkt = nullptr;
      return -10;
    }
  }
  return 0;
}

void YnpcSegStore::Release() {
  if (work.pkt != nullptr) yvfcD2(work.pkt);
  if (eval != nullptr && eval != eval_local) WmFreeWk(eval);
  if (cp != nullptr && cp != cp_local) WmFreeWk(cp);
  if (done != nullptr && done != done_local) WmFreeWk(done);
  if (order != nullptr && order != order_local) WmFreeWk(order);
}

int ynpcDy(int dim, const double* point, const YCrvExp* crv_exp_p, double ts, double te,
           const double* tol, double* hpnt, double* ht_p, double* hdist_p, double* dvec,
           int* hstat_p, int* termstat_p) {
  BDG_TRACE(66210, "ynpcDy");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv_exp_p;
  const double* brk = e->bspl_ary_p->brk_p;
  const int nsgm = e->nsgm;
  *hstat_p = 1;
  *termstat_p = 0;
  YnpcSegStore st;
  auto finish = [&](int status) {
    st.Release();
    if (status != 0) BdgErrSts(status);
    return status;
  };
  // Non-rational curves take the exact span search and need no stores.
  const bool span_road = YnpcSpanExact(e);
  double eval_local[(30 + 1) * 4];
  if (!span_road && st.Take(e) != 0) return finish(-10);
  double* eval = span_road ? eval_local : st.eval;
  const bool periodic = e->form == YPERIODIC;
  const double period = brk[nsgm] - brk[0];
  double ts_mod = ts, te_mod = te;
  if (periodic) {
    if (zbpr00(brk[0], brk[nsgm], ts, period, 1, kYnpcPrmEps, &ts_mod) < 0) return finish(-9);
    if (zbpr00(brk[0], brk[nsgm], te, period, 1, kYnpcPrmEps, &te_mod) < 0) return finish(-9);
  }
  int idx = 0, seg_ts = 1, seg_te = nsgm;
  int z = zbpr03(nsgm + 1, brk, ts_mod, kYnpcPrmEps, &idx);
  if (z < 0 || z == 2) return finish(-9);
  seg_ts = z == 0 ? idx : (z == 1 ? 1 : (idx < 1 ? 1 : idx));
  z = zbpr03(nsgm + 1, brk, te_mod, kYnpcPrmEps, &idx);
  if (z < 0 || z == 1) return finish(-9);
  seg_te = z == 0 ? idx : (z == 2 ? nsgm : (idx + 1 > nsgm ? nsgm : idx + 1));
  if (snap) {
    BdgSnpVal("ts_mod", "%E", ts_mod);
    BdgSnpVal("te_mod", "%E", te_mod);
    BdgSnpVal("segno_ts", "%d", seg_ts);
    BdgSnpVal("segno_te", "%d", seg_te);
  }
  // Provisional solution: the nearer range end (the start on a tie).
  double vs[3], ve[3], ds = 0.0, de = 0.0;
  if (yvfcDx(e, ts_mod, 0, -1, vs, eval) != 0) return finish(-9);
  if (yvfcDx(e, te_mod, 0, -1, ve, eval) != 0) return finish(-9);
  znpp00(dim, point, vs, &ds);
  znpp00(dim, point, ve, &de);
  const bool start = !(de < ds);
  if (snap) BdgSnpLin(start ? "始点を「仮解」とする" : "終点を「仮解」とする");
  for (int i = 0; i < 3; ++i) hpnt[i] = start ? vs[i] : ve[i];
  if (e->dim == 2) hpnt[2] = 0.0;
  *ht_p = start ? ts : te;
  *hdist_p = start ? ds : de;
  for (int i = 0; i < 3; ++i) dvec[i] = i < dim ? point[i] - hpnt[i] : 0.0;
  *termstat_p = 1;
  if (span_road && *hdist_p > 1e-6) {
    if (!periodic && seg_te < seg_ts) {
      if (snap) BdgSnpLin("レンジのセグメント番号不正");
      return finish(-9);
    }
    const double b = *hdist_p - kYnpcKeepMargin;
    if (YnpcSpanTake(e, dim, point, ts, te, b * b, eval, hpnt, ht_p, hdist_p, dvec,
                     termstat_p) != 0)
      return finish(-9);
  } else if (*hdist_p > 1e-6) {
    // Segments outside the range are done before the search.
    if (periodic && seg_te < seg_ts) {
      for (int s = seg_te + 1; s < seg_ts; ++s) st.done[s - 1] = 1;
    } else if (periodic && seg_te == seg_ts) {
      if (period / 2.0 >= te - ts)
        for (int s = 1; s <= nsgm; ++s)
          if (s != seg_ts) st.done[s - 1] = 1;
    } else {
      if (seg_te < seg_ts) {
        if (snap) BdgSnpLin("レンジのセグメント番号不正");
        return finish(-9);
      }
      for (int s = 1; s <= nsgm; ++s)
        if (s < seg_ts || s > seg_te) st.done[s - 1] = 1;
    }
    double xp[3], xt = 0.0, xd = 0.0, xv[3];
    int first = 0, knot = 0;
    if (ynpcEx1(dim, point, e, tol, 1e-6, &first, &knot, xp, &xt, &xd, xv, &st.work) < 0)
      return finish(-30);
    int n = 0;
    const bool lead = first >= 1 && first <= nsgm && st.done[first - 1] == 0;
    if (lead) st.order[n++] = first;
    for (int s = 1; s <= nsgm; ++s)
      if (!(lead && s == first)) st.order[n++] = s;
    double upper = *hdist_p;
    for (int k = 0; k < n; ++k) {
      const int s = st.order[k];
      if (st.done[s - 1] != 0) continue;
      int kn = 0, ncp = 0;
      if (zbbs95(e->m, nsgm, e->unimlt, e->bspl_ary_p->mlt_p, s, &kn) < 0) return finish(-9);
      if (yksgDx(e, s, kn, &ncp, st.cp) != 0) return finish(-9);
      if (zkpb02(dim, point, ncp, st.cp, upper) == 1) {
        st.done[s - 1] = 1;
        continue;
      }
      double cp[3], ct = 0.0, cd = 0.0, cv[3];
      const int r = ynpcEx2(dim, point, e, s, kn, 0, 0.0, 1, ts, te, 0, 1, st.done, 1, upper, tol,
                            1e-6, cp, &ct, &cd, cv, &st.work);
      if (r < 0) return finish(-30);
      st.done[s - 1] = 1;
      if (r != 0 && r != 1) continue;
      if (periodic) {
        double f = ct;
        const int pz = zbpr00(ts, te, ct, period, 0, kYnpcPrmEps, &f);
        if (pz < 0) return finish(-9);
        if (pz == 3) {
          if (snap) BdgSnpLin("periodic 時のレンジ外のため除外");
          continue;
        }
        ct = f;
      }
      if (ct < ts - kYnpcPrmEps || ct > te + kYnpcPrmEps) {
        if (snap) BdgSnpLin("レンジ外のため除外");
        continue;
      }
      const bool on = r == 0 && cd <= 1e-6;
      if (on || cd < *hdist_p) {
        for (int i = 0; i < 3; ++i) {
          hpnt[i] = cp[i];
          dvec[i] = cv[i];
        }
        *ht_p = ct;
        *hdist_p = cd;
        upper = cd;
        *termstat_p = 0;
      }
      if (on) break;
    }
    if (te > ts && *hdist_p > 1e-6 &&
        YnpcScanSpans(e, dim, point, ts, te, 8, st.eval, st.cp, hpnt, ht_p, hdist_p, dvec,
                      termstat_p) != 0)
      return finish(-9);
  }
  if (YnpcFootFlag(e, dim, *ht_p, dvec, *hdist_p, tol, eval, hstat_p) != 0) return finish(-9);
  if (snap) {
    BdgSnpVal("ht", "%E", *ht_p);
    BdgSnpVal("hdist", "%E", *hdist_p);
  }
  return finish(0);
}

int ynpcB0(int dim, const YCrv* crv_p, double* t1, double* t2, double* p1, double* p2) {
  BDG_TRACE(61153, "ynpcB0");
  const YBcrv* b = crv_p->bcrv_p;
  if (!(dim == 2 && b->dim == 3)) return 1;
  const YeRangeFlag rf = crv_p->prm_range_p->range_flag;
  if (b->ctyp == YBLINE) {
    const auto* l = static_cast<const YLinAtr*>(b->attribute_u);
    if ((rf == YALL || rf == YRALL) && std::fabs(l->drc_vec[2] - 1.0) < 1e-5) {
      for (int i = 0; i < 3; ++i) p1[i] = p2[i] = l->pnt[i];
      *t1 = *t2 = 0.0;
      return 0;
    }
    return 1;
  }
  if (b->ctyp != YBCIRCLE && b->ctyp != YBELLIPS) return 1;
  const double *bx = nullptr, *by = nullptr;
  double r1 = 0.0, r2 = 0.0;
  if (b->ctyp == YBCIRCLE) {
    const auto* c = static_cast<const YCirAtr*>(b->attribute_u);
    bx = c->base_x;
    by = c->base_y;
    r1 = r2 = c->radius;
  } else {
    const auto* c = static_cast<const YElpAtr*>(b->attribute_u);
    bx = c->base_x;
    by = c->base_y;
    r1 = c->lradius;
    r2 = c->sradius;
  }
  double nv[3];
  if (zqVecCross(bx, by, nv) != 0) {
    BdgErrSts(-9);
    return -9;
  }
  if (std::fabs(nv[2]) > 1e-5) return 1;
  double a = kZPi / 2.0;
  if (std::fabs(bx[0]) >= 1e-5) {
    a = std::atan(r2 * by[0] / (r1 * bx[0]));
  } else if (std::fabs(bx[1]) > 1e-5) {
    a = std::atan(r2 * by[1] / (r1 * bx[1]));
  }
  const double ang[2] = {a, a + kZPi};
  double tt[2];
  int out[2];
  for (int k = 0; k < 2; ++k) {
    out[k] = yicv04(crv_p, ang[k], &tt[k]);
    if (out[k] < 0) {
      BdgErrSts(-9);
      return -9;
    }
  }
  double v1[3], v2[3];
  if (yvcv00(b, tt[0], 0, v1) != 0 || yvcv00(b, tt[1], 0, v2) != 0) {
    BdgErrSts(-9);
    return -9;
  }
  if (rf == YBND && (out[0] != 0 || out[1] != 0)) {
    const double rs = crv_p->prm_range_p->ts, re = crv_p->prm_range_p->te;
    double ps[3], pe[3];
    if (yvcv00(b, rs, 0, ps) != 0 || yvcv00(b, re, 0, pe) != 0) {
      BdgErrSts(-9);
      return -9;
    }
    if (out[0] != 0 && out[1] != 0) {
      tt[0] = rs;
      tt[1] = re;
      for (int i = 0; i < 3; ++i) {
        v1[i] = ps[i];
        v2[i] = pe[i];
      }
    } else {
      // The extreme that lay outside becomes the range end farther from
      // the other extreme in x and y (the end on a tie).
      const int k = out[0] != 0 ? 0 : 1;
      const double* other = k == 0 ? v2 : v1;
      const bool use_s = zqDist2(2, ps, other) > zqDist2(2, pe, other);
      double* v = k == 0 ? v1 : v2;
      tt[k] = use_s ? rs : re;
      for (int i = 0; i < 3; ++i) v[i] = use_s ? ps[i] : pe[i];
    }
  }
  *t1 = tt[0];
  *t2 = tt[1];
  for (int i = 0; i < 3; ++i) {
    p1[i] = v1[i];
    p2[i] = v2[i];
  }
  return 0;
}

int ynpcM1(int dim, const double* point, const YCrv* crv_p, int init_flag, double it,
           const double* tol, double* ht, double* hpnt, double* hdist, int* hstat) {
  BDG_TRACE(66678, "ynpcM1");
  auto fail = [](int st) {
    BdgErrSts(st);
    return st;
  };
  const YBcrv* b = crv_p->bcrv_p;
  double p[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0;
  int hs = 0;
  const int st = init_flag == 1 ? ynpc11(dim, point, b, it, tol, p, &t, &d, &hs)
                                : ynpc10(dim, point, b, tol, p, &t, &d, &hs);
  if (st < 0) return fail(-30);
  double tf = 0.0;
  const int in = yicv04(crv_p, t, &tf);
  if (in < 0) return fail(-30);
  if (in == 0) {
    *ht = tf;
    for (int i = 0; i < dim; ++i) hpnt[i] = p[i];
    *hdist = d;
    *hstat = hs;
    return 0;
  }
  double si = 0.0, ei = 0.0;
  const int bs = yicv03(crv_p, &si, &ei);
  if (bs < 0) return fail(-30);
  double vs[3], ve[3];
  double e = 0.0;
  if (bs == 0) {
    if (yvcv00(b, si, 0, vs) != 0 || yvcv00(b, ei, 0, ve) != 0) return fail(-30);
    const bool upper = zqDist2(dim, ve, point) < zqDist2(dim, vs, point);
    e = upper ? ei : si;
  } else if (bs == 1) {
    e = si;
  } else if (bs == 2) {
    e = ei;
  } else {
    return fail(-9);
  }
  double v[3];
  if (yvcv00(b, e, 0, v) != 0) return fail(-30);
  *ht = e;
  for (int i = 0; i < dim; ++i) hpnt[i] = v[i];
  *hdist = std::sqrt(zqDist2(dim, v, point));
  *hstat = 1;
  return 0;
}
