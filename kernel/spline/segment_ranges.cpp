// Segment numbers of a parameter range on the break points of a free curve
// (also across the period end of a periodic curve), and the break points
// that bound a run of segments; parameters of the control points of a
// Bezier-segmented curve and a parameter tolerance from a distance.
#include <cmath>
#include <cstdlib>

#include "base/bdg.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Segment number of a range start (start true) or a range end at t.
int SegNumber(const double* brk, int nsgm, double t, bool start) {
  int idx = 0;
  const int st = zbpr03(nsgm + 1, brk, t, 0.0, &idx);
  if (st == 1) return 1;                       // below brk[0]
  if (st == 2) return nsgm;                    // above brk[nsgm]
  if (st == 3) {                               // on a break
    if (start) return idx < nsgm ? idx + 1 : idx;
    return idx == 0 ? 1 : idx;
  }
  return idx;                                  // between: the upper index
}

}  // namespace

int zwrngfcH0(double ts, double te, const double* brk, int nsgm, int period,
              std::int32_t* sgm_num) {
  BDG_TRACE(62564, "zwrngfcH0");
  const bool snap = bdg_trc.snapping();
  if (nsgm <= 0) return BdgFail(snap, "nsgm <= 0  error", -1);
  if (period != 0 && period != 1) return BdgFail(snap, "period  error", -2);
  int s0 = 0, s1 = 0;
  if (period == 0) {
    const double lo = ts < te ? ts : te;
    const double hi = ts < te ? te : ts;
    s0 = SegNumber(brk, nsgm, lo, true);
    s1 = SegNumber(brk, nsgm, hi, false);
  } else {
    const double P = brk[nsgm] - brk[0];
    if (std::abs(te - ts) > P) return BdgFail(snap, "PAREA  error", -4);
    double w1 = 0.0, w2 = 0.0;
    int n = 0;
    if (zwtseprG0(brk[0], brk[nsgm], ts, &w1, &n) != 0 ||
        zwtseprG0(brk[0], brk[nsgm], te, &w2, &n) != 0) {
      return BdgFail(snap, "zwtseprG0  error", -5);
    }
    const bool forward = te >= ts;
    double lo, hi;
    if (forward) {
      if (w2 - brk[0] >= 0.0 && w2 - brk[0] < 1e-10) w2 = brk[nsgm];
      lo = w1;
      hi = w2;
    } else {
      if (w1 - brk[0] >= 0.0 && w1 - brk[0] < 1e-10) w1 = brk[nsgm];
      lo = w2;
      hi = w1;
    }
    s0 = SegNumber(brk, nsgm, lo, true);
    s1 = SegNumber(brk, nsgm, hi, false);
    if ((forward && w1 > w2) || (!forward && w1 <= w2)) s1 += nsgm;
  }
  if (te < ts) {
    const int w = s0;
    s0 = s1;
    s1 = w;
  }
  sgm_num[0] = s0;
  sgm_num[1] = s1;
  return 0;
}

int zwrefprG0(int sgm1, int sgm2, int nsgm, const double* brk_in, double* brk_out) {
  BDG_TRACE(62567, "zwrefprG0");
  const bool snap = bdg_trc.snapping();
  if (sgm1 <= 0 || sgm2 <= 0) return BdgFail(snap, "sgm1 <= 0 || sgm2 <= 0  error", -1);
  if (nsgm <= 0) return BdgFail(snap, "nsgm <= 0  error", -2);
  if (sgm1 > nsgm && sgm2 > nsgm) return BdgFail(snap, "sgm1 > nsgm && sgm2 > nsgm  error", -1);
  if (sgm1 > nsgm) {
    if (std::abs(sgm1 - nsgm - sgm2) + 1 > nsgm)
      return BdgFail(snap, ">abs(sgm2-sgm1)+1 > nsgm  error", -1);
  } else if (sgm2 > nsgm) {
    if (std::abs(sgm2 - nsgm - sgm1) + 1 > nsgm)
      return BdgFail(snap, ">>abs(sgm2-sgm1)+1 > nsgm  error", -1);
  } else if (std::abs(sgm2 - sgm1) + 1 > nsgm) {
    return BdgFail(snap, ">>>abs(sgm2-sgm1)+1 > nsgm  error", -1);
  }
  const int lo = sgm1 < sgm2 ? sgm1 : sgm2;
  const int hi = sgm1 < sgm2 ? sgm2 : sgm1;
  const double P = brk_in[nsgm] - brk_in[0];
  for (int k = lo - 1, i = 0; k <= hi; ++k, ++i) {
    // Break k past nsgm: break k - q nsgm moved on by q periods.
    int j = k;
    int q = 0;
    while (j > nsgm) {
      j -= nsgm;
      ++q;
    }
    brk_out[i] = brk_in[j] + q * P;
  }
  return 0;
}

int zwepccpG0(int deg, int num_seg, const double* bp_ary, double* cp_eprm) {
  BDG_TRACE(62108, "zwepccpG0");
  const bool snap = bdg_trc.snapping();
  if (deg <= 0 || num_seg <= 0) return BdgFail(snap, "ERROR: deg or num_seg < 0", -1);
  // Equal steps inside each segment; the last entry is the last break.
  for (int i = 0; i < num_seg; ++i) {
    const double a = bp_ary[i];
    const double w = bp_ary[i + 1] - a;
    for (int j = 0; j < deg; ++j) cp_eprm[deg * i + j] = a + w * j / deg;
  }
  cp_eprm[deg * num_seg] = bp_ary[num_seg];
  return 0;
}

int zwcptfcG0(int deg, int nsgm, const double* bp_ary, const double* cp_ary, double tol,
              double* tolp) {
  BDG_TRACE(62147, "zwcptfcG0");
  const bool snap = bdg_trc.snapping();
  if (deg <= 0 || nsgm <= 0) return BdgFail(snap, "nsgm or deg error", -1);
  // The longest segment in parameter (the later one on a tie).
  int k = 0;
  double lp = -1.0;
  for (int i = 0; i < nsgm; ++i) {
    const double w = std::abs(bp_ary[i + 1] - bp_ary[i]);
    if (w >= lp) {
      lp = w;
      k = i;
    }
  }
  // Its control polygon's length.
  double lc = 0.0;
  for (int j = 0; j < deg; ++j) {
    const double* p = cp_ary + 3 * (deg * k + j);
    const double dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
    lc += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  if (lc == 0.0) return BdgFail(snap, "Len error", -1);
  *tolp = tol * lp / lc;
  if (snap) BdgSnpVal("tolp", "%E", *tolp);
  return 0;
}
