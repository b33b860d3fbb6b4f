// Segments of Bezier-segmented free curves for the bounded copy with end
// reshaping: the segments that hold the two ends of a range, the segment
// next to a given one, and break values that make the junctions of a
// control polygon continuous in first derivative.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Segment seg (from 1): its break interval and a copy of its points.
void TakeSegment(const YCrvExp* e, int seg, double* brk2, double* cp) {
  const double* brk = e->bspl_ary_p->brk_p;
  const double* src = e->bspl_ary_p->bspl_cp_p + 3 * e->m * (seg - 1);
  brk2[0] = brk[seg - 1];
  brk2[1] = brk[seg];
  for (int i = 0; i < 3 * (e->m + 1); ++i) cp[i] = src[i];
}

}  // namespace

int ydcvF50(const YCrv* crv_p, double* t1_p, double* t2_p, double eps, double* p1, double* p2,
            int* seg1_p, int* seg2_p, double* brk1, double* brk2, double* cp1, double* cp2,
            int* ext_num_p) {
  BDG_TRACE(66108, "ydcvF50");
  const bool snap = bdg_trc.snapping();
  *ext_num_p = 0;
  const YBcrv* bcrv = crv_p->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  const int nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const double period = brk[nsgm] - brk[0];
  const bool periodic = e->form == YPERIODIC;
  if (snap) {
    BdgSnpVal("t1", "%26.20E", *t1_p);
    BdgSnpVal("t2", "%26.20E", *t2_p);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  int status = 0;
  double t1 = *t1_p, t2 = *t2_p;
  double ev = t1, fv = t2;
  if (periodic) {
    if (std::fabs(t1 - t2) > eps + period) {
      t2 = t1 + period;
      status = 1;
    }
    const int s1 = zbpr00(brk[0], brk[nsgm], t1, period, 1, eps, &ev);
    if (s1 != 0 && s1 != 1) return BdgFailSts(snap, "zbpr00 error", -30);
    const int s2 = zbpr00(brk[0], brk[nsgm], t2, period, 2, eps, &fv);
    if (s2 != 0 && s2 != 2) return BdgFailSts(snap, "zbpr00 error", -30);
  }
  int seg1 = 0, seg2 = 0;
  bool snapped1 = false, snapped2 = false;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(ev - brk[i]) <= eps) {
      if (i == nsgm) return BdgFailSts(snap, "t1 on the last break", -9);
      ev = brk[i];
      seg1 = i + 1;
      snapped1 = true;
    }
    if (std::fabs(fv - brk[i]) <= eps) {
      if (i == 0) return BdgFailSts(snap, "t2 on the first break", -9);
      fv = brk[i];
      seg2 = i;
      snapped2 = true;
    }
  }
  bool found1 = false, found2 = false;
  for (int i = 0; i < nsgm; ++i) {
    if (brk[i] <= ev && ev < brk[i + 1]) {
      seg1 = i + 1;
      found1 = true;
      TakeSegment(e, seg1, brk1, cp1);
      if (yvcv00(bcrv, ev, 0, p1) != 0) return BdgFailSts(snap, "yvcv00 error", -30);
    }
    if (brk[i] < fv && fv <= brk[i + 1]) {
      seg2 = i + 1;
      found2 = true;
      TakeSegment(e, seg2, brk2, cp2);
      if (yvcv00(bcrv, fv, 0, p2) != 0) return BdgFailSts(snap, "yvcv00 error", -30);
    }
  }
  // A parameter outside the breaks of an open curve holds no segment.
  if (!found1 || !found2) return BdgFailSts(snap, "parameter outside the breaks", -9);
  *t1_p = ev;
  *t2_p = fv;
  *seg1_p = seg1;
  *seg2_p = seg2;
  int n;
  if (periodic && std::fabs(fv - ev) < eps) {
    n = (snapped1 && snapped2) ? nsgm : nsgm + 1;
  } else if (periodic && fv < ev) {
    n = nsgm + seg2 - seg1 + 1;
  } else {
    n = seg2 - seg1 + 1;
  }
  *ext_num_p = n;
  if (snap) {
    BdgSnpVal("seg1", "%d", seg1);
    BdgSnpVal("seg2", "%d", seg2);
    BdgSnpVal("ext_num", "%d", n);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ydcvF51(const YCrv* crv_p, int seg, int flag, int* seg_p, double* brk, double* cp) {
  BDG_TRACE(66109, "ydcvF51");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  const int nsgm = e->nsgm;
  const bool periodic = e->form == YPERIODIC;
  if (snap) {
    BdgSnpVal("seg", "%d", seg);
    BdgSnpVal("flag", "%d", flag);
  }
  if (seg < 1 || seg > nsgm) return BdgFailSts(snap, "seg error", -9);
  int next;
  if (flag == 0) {
    if (seg <= nsgm - 1) {
      next = seg + 1;
    } else if (periodic) {
      next = 1;
    } else {
      return BdgFailSts(snap, "no next segment", -9);
    }
  } else if (flag == 1) {
    if (seg >= 2) {
      next = seg - 1;
    } else if (periodic) {
      next = nsgm;
    } else {
      return BdgFailSts(snap, "no previous segment", -9);
    }
  } else {
    return BdgFailSts(snap, "flag error", -9);
  }
  *seg_p = next;
  TakeSegment(e, next, brk, cp);
  if (snap) {
    BdgSnpVal("seg_p", "%d", next);
    Bdgsnp("brk", "E", brk, 2, 2);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zcfc20(int dim, int deg, int nsgm, const double* cp_ary, int period, double sbrk,
           double ebrk, double eps, double* brk_ary) {
  BDG_TRACE(66122, "zcfc20");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("deg", "%d", deg);
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("period", "%d", period);
    BdgSnpVal("sbrk", "%26.20E", sbrk);
    BdgSnpVal("ebrk", "%26.20E", ebrk);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  if (dim != 2 && dim != 3) return BdgFailSts(snap, "dim error", -9);
  if (deg <= 0) return BdgFailSts(snap, "deg error", -1);
  if (nsgm <= 0) return BdgFailSts(snap, "nsgm error", -2);
  if (!(ebrk - sbrk > eps)) return BdgFailSts(snap, "brk error", -3);
  if (!(eps > 0.0)) return BdgFailSts(snap, "eps error", -4);
  const auto P = [&](int j) { return cp_ary + 3 * j; };
  // Scale k (ratio of the lengths of segments k + 1 and k) kept in brk_ary[k].
  double product = 1.0;
  for (int k = 1; k <= nsgm - 1; ++k) {
    const int j = k * deg;
    double a = 0.0, b = 0.0;
    znpp00(dim, P(j), P(j - 1), &a);
    znpp00(dim, P(j + 1), P(j), &b);
    if (a < eps) return BdgFailSts(snap, "leg error", -9);
    brk_ary[k] = b / a;
    product *= b / a;
  }
  int status = 0;
  if (period == 1) {
    double a = 0.0, b = 0.0;
    znpp00(dim, P(0), P(nsgm * deg - 1), &a);
    znpp00(dim, P(1), P(0), &b);
    if (a < eps) return BdgFailSts(snap, "leg error", -9);
    product *= b / a;
    if (product < 1.0 - eps || product > 1.0 + eps) status = 1;
  }
  double h = 1.0, run = 1.0;
  for (int k = 1; k <= nsgm - 1; ++k) {
    run *= brk_ary[k];
    h += run;
  }
  const double len = (ebrk - sbrk) / h;
  double sum = 1.0;
  run = 1.0;
  for (int k = 1; k <= nsgm - 1; ++k) {
    const double s = brk_ary[k];
    brk_ary[k] = sbrk + len * sum;
    run *= s;
    sum += run;
  }
  brk_ary[0] = sbrk;
  brk_ary[nsgm] = ebrk;
  if (snap) {
    Bdgsnp("brk_ary", "E", brk_ary, nsgm + 1, 4);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
