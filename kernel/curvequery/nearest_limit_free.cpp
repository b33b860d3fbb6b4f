// The nearest point of a general free curve inside a parameter range and
// within a distance limit: the nearer range end first, then the segments of
// the range by the segment walk, pruned by their control-point boxes.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {

// The segments (from 1) holding the range ends tsm and tem; nullptr, or the
// line of a failed search.
const char* RangeSegments(int nsgm, const double* brk, double tsm, double tem, int* seg_ts,
                          int* seg_te) {
  int idx = 0;
  int st = zbpr03(nsgm + 1, brk, tsm, kYnpcPrmEps, &idx);
  if (st == 0) {
    *seg_ts = idx;
  } else if (st == 1) {
    *seg_ts = 1;
  } else if (st == 3) {
    *seg_ts = idx == 0 ? 1 : idx;
  } else {
    return "zbpr03 (ts) error status";
  }
  st = zbpr03(nsgm + 1, brk, tem, kYnpcPrmEps, &idx);
  if (st == 0) {
    *seg_te = idx;
  } else if (st == 2) {
    *seg_te = nsgm;
  } else if (st == 3) {
    *seg_te = idx == nsgm ? nsgm : idx + 1;
  } else {
    return "zbpr03 (te) error status";
  }
  return nullptr;
}

// Segments outside the range flagged as visited (on a periodic curve a
// range within one segment that spans at most half a period, short, keeps
// only that segment).
void FlagOutside(bool periodic, int nsgm, int seg_ts, int seg_te, bool short_range,
                 std::int32_t* done) {
  if (periodic && seg_te < seg_ts) {
    for (int s = seg_te + 1; s < seg_ts; ++s) done[s - 1] = 1;
  } else if (periodic && seg_te == seg_ts) {
    if (short_range) {
      for (int s = 1; s <= nsgm; ++s) done[s - 1] = s == seg_ts ? 0 : 1;
    }
  } else {
    for (int s = 1; s < seg_ts; ++s) done[s - 1] = 1;
    for (int s = seg_te + 1; s <= nsgm; ++s) done[s - 1] = 1;
  }
}

// The order of the segment walks: first the segment of the global start
// when it is not visited yet, then the others in turn.
void WalkOrder(int nsgm, int first, const std::int32_t* done, std::int32_t* order) {
  int n = 0;
  if (first >= 1 && first <= nsgm && done[first - 1] == 0) order[n++] = first;
  for (int s = 1; s <= nsgm; ++s) {
    if (n > 0 && s == order[0]) continue;
    order[n++] = s;
  }
}

// A walk's parameter *t taken into the range ts .. te (on a periodic curve
// by whole periods): 1 inside, 0 outside, -1 a failed fold.
int InRange(bool periodic, double ts, double te, double period, bool snap, double* t) {
  if (periodic) {
    double tf = *t;
    const int ps = zbpr00(ts, te, *t, period, 0, kYnpcPrmEps, &tf);
    if (ps < 0) return -1;
    if (ps > 2) {
      if (snap) BdgSnpLin("periodic 時のレンジ外のため除外");
      return 0;
    }
    *t = tf;
  }
  if (*t < ts - kYnpcPrmEps || *t > te + kYnpcPrmEps) {
    if (snap) BdgSnpLin("レンジ外のため除外");
    return 0;
  }
  return 1;
}

// *hstat_p: 0 when the found point at teval is a foot (its chord dvec
// normal to the curve within tol[1]) or within tol[0]; 1 otherwise.  0, or
// -9 on a failed evaluation.
int FootFlag(const YCrvExp* e, int dim, double teval, const double* dvec, double hdist,
             const double* tol, double* eval, int* hstat_p) {
  *hstat_p = 0;
  if (tol[0] < hdist) {
    double val[6];
    if (yvfcDx(e, teval, 1, -1, val, eval) != 0) return -9;
    double c2 = 0.0, cd = 0.0;
    for (int i = 0; i < dim; ++i) {
      c2 += val[3 + i] * val[3 + i];
      cd += val[3 + i] * dvec[i];
    }
    if (cd * cd > tol[1] * tol[1] * hdist * hdist * c2) *hstat_p = 1;
  }
  return 0;
}

// Provisional answer: the nearer end of the range (ts, te; on the curve's
// own breaks tsm, tem) within limit, the start on a tie.  0, or -9.
int NearerEnd(const YCrvExp* e, int dim, const double* point, const double* range, double limit,
              bool snap, double* eval, double* hpnt, double* ht_p, double* hdist_p, double* dvec,
              double* teval, bool* found) {
  double pts[3] = {0.0, 0.0, 0.0}, pte[3] = {0.0, 0.0, 0.0}, dts = 0.0, dte = 0.0;
  if (yvfcDx(e, range[2], 0, -1, pts, eval) != 0 || yvfcDx(e, range[3], 0, -1, pte, eval) != 0)
    return -9;
  znpp00(dim, point, pts, &dts);
  znpp00(dim, point, pte, &dte);
  auto take_end = [&](const double* p, double t, double d) {
    for (int i = 0; i < 3; ++i) hpnt[i] = p[i];
    for (int i = 0; i < dim; ++i) dvec[i] = point[i] - p[i];
    *ht_p = t;
    *hdist_p = d;
    *found = true;
  };
  if (!(dte < dts) && dts <= limit) {
    if (snap) BdgSnpLin("始点を「仮解」とする");
    take_end(pts, range[0], dts);
    *teval = range[2];
  } else if (dte < dts && dte <= limit) {
    if (snap) BdgSnpLin("終点を「仮解」とする");
    take_end(pte, range[1], dte);
    *teval = range[3];
  }
  return 0;
}

// The turns of the distance over the range's near spans compared with the
// answer so far (found, at *hdist_p): 1 a nearer one within limit taken
// (with its parameter teval on the curve's own breaks), 0 none, -9 a
// failed search or fold.
int Turns(const YCrvExp* e, int dim, const double* point, double ts, double te, double limit,
          bool found, YnpcSegStore* store, double* hpnt, double* ht_p, double* hdist_p,
          double* dvec, double* teval) {
  const double* brk = e->bspl_ary_p->brk_p;
  const double period = brk[e->nsgm] - brk[0];
  int term = 1;
  double hd = found ? *hdist_p : std::nextafter(limit, 1e300) + kYnpcKeepMargin;
  double xp[3], xt = 0.0, xv[3];
  if (YnpcScanSpans(e, dim, point, ts, te, 8, store->eval, store->cp, xp, &xt, &hd, xv, &term) !=
      0)
    return -9;
  if (!(term == 0 && hd <= limit)) return 0;
  for (int i = 0; i < 3; ++i) {
    hpnt[i] = xp[i];
    dvec[i] = xv[i];
  }
  *ht_p = xt;
  *hdist_p = hd;
  *teval = xt;
  if (e->form == YPERIODIC && zbpr00(brk[0], brk[e->nsgm], xt, period, 1, kYnpcPrmEps, teval) < 0) {
    return -9;
  }
  return 1;
}

}  // namespace

int ynpcD1(int dim, const double* point, const YCrvExp* crv_exp, double ts, double te,
           double limit, const double* tol, double* hpnt, double* ht_p, double* hdist_p,
           double* dvec, int* hstat_p, int* termstat_p) {
  BDG_TRACE(66292, "ynpcD1");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv_exp;
  const int m = e->m, nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const std::int32_t* mlt = e->unimlt == 0 ? e->bspl_ary_p->mlt_p : nullptr;
  *hstat_p = 1;
  *termstat_p = 0;
  YnpcSegStore store;
  auto finish = [&](int status, const char* text) {
    store.Release();
    if (status < 0) {
      if (text != nullptr) BdgSnpLin(text);
      BdgErrSts(status);
    }
    if (snap) BdgSnpVal("status", "%d", status);
    return status;
  };
  // Non-rational curves take the exact span search and need no stores.
  const bool span_road = YnpcSpanExact(e);
  double eval_local[(30 + 1) * 4];
  if (!span_road && store.Take(e) != 0) return finish(-10, nullptr);
  double* eval = span_road ? eval_local : store.eval;
  const bool periodic = e->form == YPERIODIC;
  const double period = brk[nsgm] - brk[0];
  double tsm = ts, tem = te;
  if (periodic) {
    if (zbpr00(brk[0], brk[nsgm], ts, period, 1, kYnpcPrmEps, &tsm) < 0 ||
        zbpr00(brk[0], brk[nsgm], te, period, 1, kYnpcPrmEps, &tem) < 0)
      return finish(-9, nullptr);
  }
  int seg_ts = 0, seg_te = 0;
  if (const char* bad = RangeSegments(nsgm, brk, tsm, tem, &seg_ts, &seg_te); bad != nullptr) {
    return finish(-9, bad);
  }
  if (snap) {
    BdgSnpVal("** segno_ts **", "%d", seg_ts);
    BdgSnpVal("** segno_te **", "%d", seg_te);
  }
  // Provisional answer: the nearer range end within limit, the start on a tie.
  bool found = false;
  double teval = 0.0;  // the found parameter as the expression evaluates it
  const double range[4] = {ts, te, tsm, tem};
  if (NearerEnd(e, dim, point, range, limit, snap, eval, hpnt, ht_p, hdist_p, dvec, &teval,
                &found) != 0)
    return finish(-9, nullptr);
  *termstat_p = 1;
  const double tolh = kYnpcOnCurve;
  // Bound of the span searches: the limit (inclusive) until something is
  // found, then the found distance less a margin that keeps a range end
  // against the same point found again.
  auto bound2 = [&]() {
    if (!found) return std::nextafter(limit * limit, 1e300);
    const double b = *hdist_p - kYnpcKeepMargin;
    return b > 0.0 ? b * b : 0.0;
  };
  if (span_road && !(found && *hdist_p <= tolh)) {
    if (!periodic && seg_te < seg_ts) return finish(-9, "レンジのセグメント番号不正");
    int term = 1;
    if (YnpcSpanTake(e, dim, point, ts, te, bound2(), eval, hpnt, ht_p, hdist_p, dvec, &term) !=
        0)
      return finish(-9, nullptr);
    if (term == 0) {
      found = true;
      *termstat_p = 0;
      teval = *ht_p;
      if (periodic && zbpr00(brk[0], brk[nsgm], *ht_p, period, 1, kYnpcPrmEps, &teval) < 0)
        return finish(-9, nullptr);
    }
  } else if (!(found && *hdist_p <= tolh)) {
    // Segments outside the range are flagged as visited.
    if (!periodic && seg_te < seg_ts) return finish(-9, "レンジのセグメント番号不正");
    FlagOutside(periodic, nsgm, seg_ts, seg_te, period / 2.0 >= te - ts, store.done);
    int first = 1, knot = 0;
    double p0[3], t0 = 0.0, d0 = 0.0, v0[3];
    if (ynpcEx1(dim, point, e, tol, tolh, &first, &knot, p0, &t0, &d0, v0, &store.work) < 0)
      return finish(-30, "ynpcEx1 error status");
    WalkOrder(nsgm, first, store.done, store.order);
    double upper = found ? *hdist_p : limit;
    if (snap) BdgSnpVal("** upper_dist (initial) **", "%E", upper);
    for (int k = 0; k < nsgm; ++k) {
      const int s = store.order[k];
      if (store.done[s - 1] != 0) continue;
      int kn = 0, ncp = 0;
      if (zbbs95(m, nsgm, e->unimlt, mlt, s, &kn) < 0) return finish(-9, nullptr);
      if (yksgDx(e, s, kn, &ncp, store.cp) < 0) return finish(-9, "yksgDx error status");
      if (zkpb02(dim, point, ncp, store.cp, upper) == 1) {
        store.done[s - 1] = 1;
        continue;
      }
      double p[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0, dv[3] = {0.0, 0.0, 0.0};
      const int r = ynpcEx2(dim, point, e, s, kn, 0, 0.0, 1, ts, te, 0, 1, store.done, 1, upper,
                            tol, tolh, p, &t, &d, dv, &store.work);
      if (r < 0) return finish(-30, "ynpcEx2 error status");
      if (snap) {
        BdgSnpVal("** ynpcEx2  segno **", "%d", s);
        BdgSnpVal("** ynpcEx2  status **", "%d", r);
      }
      store.done[s - 1] = 1;
      if (r != 0 && r != 1) continue;
      const double t_on = t;
      const int in = InRange(periodic, ts, te, period, snap, &t);
      if (in < 0) return finish(-9, "zbpr00 (ht) error status");
      if (in == 0) continue;
      const bool exact = r == 0 && d <= tolh && d <= limit;
      if (exact || (!found && d <= limit) || (found && d < *hdist_p)) {
        for (int i = 0; i < 3; ++i) {
          hpnt[i] = p[i];
          dvec[i] = dv[i];
        }
        *ht_p = t;
        teval = t_on;
        *hdist_p = d;
        found = true;
        upper = d;
        *termstat_p = 0;
      }
      if (exact) break;
    }
    // Walks that crawl or settle on a farther foot leave points out: the
    // turns of the distance over the range's near spans are compared.
    if (!(found && *hdist_p <= tolh)) {
      const int turn = Turns(e, dim, point, ts, te, limit, found, &store, hpnt, ht_p, hdist_p, dvec,
                             &teval);
      if (turn < 0) return finish(-9, nullptr);
      if (turn == 1) {
        found = true;
        *termstat_p = 0;
      }
    }
  }
  if (!found) {
    *hdist_p = 1.0e50;
    return finish(1, nullptr);
  }
  if (FootFlag(e, dim, teval, dvec, *hdist_p, tol, eval, hstat_p) != 0) return finish(-9, nullptr);
  return finish(0, nullptr);
}
