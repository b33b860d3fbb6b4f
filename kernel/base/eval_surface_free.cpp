// Point and partial derivatives of free surfaces, by one of three paths:
// bicubic non-rational Bezier patches through their power form, rational
// or general B-spline surfaces by span evaluation, and non-rational Bezier
// patches of other degrees by de Casteljau on the patch's control points.
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Doubles of the stack work area of the span evaluations (above it, a work
// area of the memory layer).
constexpr int kStackWork = 512;

int Count(int nder) { return (nder + 1) * (nder + 2) / 2; }

bool Rational(const YSrfExp* e) { return e->ratu == YRAT || e->ratv == YRAT; }

// A parameter of a periodic direction outside its break range, wrapped
// into it; -3 when the period is not above 0.
int Wrap(const double* brk, int n, double* t) {
  const double b0 = brk[0];
  const double bn = brk[n];
  if (*t <= bn && *t >= b0) return 0;
  const double period = bn - b0;
  if (!(period > 0.0)) return -3;
  *t = zqPrdFoldEnds(*t, b0, bn);
  return 0;
}

// The search of SegmentAndKnot when the record's current segment does not
// hold; notes the find in the record.
[[gnu::noinline]] int SegmentAndKnotSearch(std::int32_t* cur_seg, std::int32_t* cur_knot, int m,
                                           int n, int unimlt, const double* brk,
                                           const std::int32_t* mlt, double t, int* seg,
                                           int* knot) {
  const int st = zsKnotCount2(m, n, unimlt, brk, mlt, t, -1, seg, knot);
  if (st == 0) {
    *cur_seg = *seg;
    *cur_knot = *knot;
  }
  return st;
}

// The segment and first knot of t on the side that ends at a break (the
// segment with b[i-1] < t <= b[i], the first or the last beyond the ends).
// The record's current segment and knot of the direction (cur_segu and
// cur_knotu, or the v pair) keep the last find, so that coherent parameters
// search nothing; they are believed only under uniform multiplicities and
// when t lies in that segment by the breaks.
[[gnu::always_inline]] inline int SegmentAndKnot(std::int32_t* cur_seg, std::int32_t* cur_knot,
                                                 int m, int n, int unimlt, const double* brk,
                                                 const std::int32_t* mlt, double t, int* seg,
                                                 int* knot) {
  const int k = *cur_seg;
  if (unimlt > 0 && t == t && k >= 1 && k <= n && (k == n || brk[k] >= t) &&
      (k == 1 || brk[k - 1] < t)) {
    *seg = k;
    *knot = m + 1 + unimlt * (k - 1);
    return 0;
  }
  return SegmentAndKnotSearch(cur_seg, cur_knot, m, n, unimlt, brk, mlt, t, seg, knot);
}

// Segment (1..n) of t, searched from the nearer end: side 1 the segment
// with b[i-1] <= t < b[i], otherwise b[i-1] < t <= b[i]; the first or the
// last segment beyond the ends.
int Segment(const double* b, int n, double t, int side) {
  const bool right = side >= 1;
  if (2.0 * t < b[0] + b[n]) {
    int i = 1;
    while (i < n && (right ? t >= b[i] : t > b[i])) ++i;
    return i;
  }
  int i = n;
  while (i > 1 && (right ? t < b[i - 1] : t <= b[i - 1])) --i;
  return i;
}

// Every vector of u-order p and v-order q multiplied by du^-p dv^-q.
void Scale(int nder, double du, double dv, double* val) {
  for (int r = 1; r <= nder; ++r) {
    for (int q = 0; q <= r; ++q) {
      const double f = std::pow(1.0 / du, r - q) * std::pow(1.0 / dv, q);
      double* v = val + 3 * (r * (r + 1) / 2 + q);
      for (int i = 0; i < 3; ++i) v[i] *= f;
    }
  }
}

// Bicubic non-rational Bezier patches.
int PathA(const YSrfExp* e, const double* uv, int nder, int uflag, int vflag, double* val) {
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  double u = uv[0];
  double v = uv[1];
  if (e->formu == YPERIODIC && Wrap(a->brku_p, e->nsgmu, &u) != 0) return -3;
  if (e->formv == YPERIODIC && Wrap(a->brkv_p, e->nsgmv, &v) != 0) return -3;
  const int i = Segment(a->brku_p, e->nsgmu, u, uflag);
  const int j = Segment(a->brkv_p, e->nsgmv, v, vflag);
  const double du = a->brku_p[i] - a->brku_p[i - 1];
  const double dv = a->brkv_p[j] - a->brkv_p[j - 1];
  if (std::fabs(du) < kZDblMin || std::fabs(dv) < kZDblMin) return -3;
  double coef[48];
  if (zsPatchEval(a->bspl_cp_p, e->nsgmu, e->nsgmv, i, j, coef) < 0) return -9;
  if (zsPatchEval2(coef, (u - a->brku_p[i - 1]) / du, (v - a->brkv_p[j - 1]) / dv, nder, val) < 0) {
    return -9;
  }
  Scale(nder, du, dv, val);
  return 0;
}

// Rational or general B-spline surfaces.
int PathB(const YSrfExp* e, const double* uv, int nder, double* val) {
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const long dim = Rational(e) ? 4 : 3;
  const long big = e->mu > e->mv ? e->mu : e->mv;
  const long net = static_cast<long>(e->nup) * e->nvp;
  const long tri = Count(nder) + (nder + 2L) * (big + 1);
  const long doubles = dim * (net > tri ? net : tri);
  if (doubles * 8 > INT_MAX) return -10;
  double uvw[2] = {uv[0], uv[1]};
  if (e->formu == YPERIODIC && Wrap(a->brku_p, e->nsgmu, &uvw[0]) != 0) return -3;
  if (e->formv == YPERIODIC && Wrap(a->brkv_p, e->nsgmv, &uvw[1]) != 0) return -3;
  int segu, segv, knotu, knotv;
  // The current segments are a cache of the record, not part of its value.
  auto* cur = const_cast<YSrfExp*>(e);
  if (SegmentAndKnot(&cur->cur_segu, &cur->cur_knotu, e->mu, e->nsgmu, e->unimltu, a->brku_p,
                     a->mltu_p, uvw[0], &segu, &knotu) != 0 ||
      SegmentAndKnot(&cur->cur_segv, &cur->cur_knotv, e->mv, e->nsgmv, e->unimltv, a->brkv_p,
                     a->mltv_p, uvw[1], &segv, &knotv) != 0) {
    return -9;
  }
  // Bounded degrees and orders work on the stack; the memory layer is left
  // as a work area's allocation and release would leave it.
  double stack[kStackWork];
  double* work = stack;
  if (zsPatchWorkSize(static_cast<int>(dim), e->mu, e->mv, nder) > kStackWork) {
    work = static_cast<double*>(WmAllcWk(WmSizAry(doubles, 8)));
    if (work == nullptr) return -10;
  }
  int st = -1;
  if (!Rational(e) && !(e->unimltu == e->mu && e->unimltv == e->mv) &&
      BdgTraceQuiet(66287)) {
    // yvfsMx's road for non-rational B-spline surfaces, without the frame
    // of a function that would write no trace line; a failure goes through
    // yvfsMx itself, which reports it.
    st = zsDeBoorPatch(3, e->mu, e->mv, e->nup, e->nvp, YNRAT, e->homo, a->bspl_cp_p,
                       a->knotu_p, a->knotv_p, uvw[0], uvw[1], nder, knotu, knotv, YNO, val,
                       work) < 0
             ? -1
             : 0;
  }
  if (st != 0) {
    st = yvfsMx(e, uvw, segu, segv, knotu, knotv, nder, val, work);
  }
  if (work != stack) {
    WmFreeWk(work);
  } else {
    wmcomn_.errno_ = WM_OK;
    BmStatus = 0;
  }
  if (st == 0) return 0;
  return st == -10 ? -10 : -9;
}

// Non-rational Bezier patches of other degrees.
int PathC(const YSrfExp* e, const double* uv, int nder, int uflag, int vflag, double* val) {
  const long npts = static_cast<long>(e->nup) * e->nvp;
  if (npts * 24 > INT_MAX) return -10;
  double stack[36 * 3];
  double* pch = stack;
  if (npts > 36) {
    pch = static_cast<double*>(WmAllcWk(WmSizAry(npts, 24)));
    if (pch == nullptr) return -10;
  }
  double uvw[2] = {uv[0], uv[1]};
  double useg[2], vseg[2];
  int st = yvsfBezPch(e, uvw, uflag, vflag, pch, useg, vseg);
  if (st == 0) st = yvsfBezVal(e, uvw, nder, pch, useg, vseg, val);
  if (pch != stack) WmFreeWk(pch);
  return st;
}

// Segment of one direction for yvsfBezPch; -3 when a wrap fails.
int PatchSegment(const double* b, int n, int form, int side, double* t, int* seg) {
  if (*t < b[0] || *t > b[n]) {
    if (form != YPERIODIC) {
      *seg = *t > b[n] ? n : 1;
      return 0;
    }
    double w;
    int k;
    if (zqPrdWrap(b[0], b[n], *t, &w, &k) != 0) return -3;
    *t = w;
  }
  zsBrkSpan(n, b, *t, side, seg);
  return 0;
}

}  // namespace

int yvsfFsfVal(const YSrfExp* srf_exp_p, const double* uv, int nder, int uflag, int vflag,
               double* val) {
  const YSrfExp* e = srf_exp_p;
  const bool bezier = e->unimltu == e->mu && e->unimltv == e->mv;
  if (bezier && !Rational(e) && e->mu == 3 && e->mv == 3) return PathA(e, uv, nder, uflag, vflag, val);
  if (Rational(e) || !bezier) return PathB(e, uv, nder, val);
  return PathC(e, uv, nder, uflag, vflag, val);
}

int yvsfBezPch(const YSrfExp* srf_exp_p, double* uv, int uflag, int vflag, double* pch,
               double* useg, double* vseg) {
  const YSrfExp* e = srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  int i, j;
  if (PatchSegment(a->brku_p, e->nsgmu, e->formu, uflag, &uv[0], &i) != 0 ||
      PatchSegment(a->brkv_p, e->nsgmv, e->formv, vflag, &uv[1], &j) != 0) {
    return -3;
  }
  useg[0] = a->brku_p[i - 1];
  useg[1] = a->brku_p[i];
  vseg[0] = a->brkv_p[j - 1];
  vseg[1] = a->brkv_p[j];
  const long start = static_cast<long>(j - 1) * e->mv * e->nup + static_cast<long>(i - 1) * e->mu;
  for (int r = 0; r <= e->mv; ++r) {
    const double* src = a->bspl_cp_p + 3 * (start + static_cast<long>(r) * e->nup);
    std::memcpy(pch + 3L * r * (e->mu + 1), src, sizeof(double) * 3 * (e->mu + 1));
  }
  return 0;
}

int yvsfBezVal(const YSrfExp* srf_exp_p, const double* uv, int nder, const double* pch,
               const double* useg, const double* vseg, double* val) {
  const double du = useg[1] - useg[0];
  const double dv = vseg[1] - vseg[0];
  if (std::fabs(du) < kZDblMin || std::fabs(dv) < kZDblMin) return -3;
  const double st[2] = {(uv[0] - useg[0]) / du, (uv[1] - vseg[0]) / dv};
  const int r = zsBezPatchVal(srf_exp_p->mu, srf_exp_p->mv, pch, st, nder, val);
  if (r != 0) return r == -10 ? -10 : -9;
  Scale(nder, du, dv, val);
  return 0;
}

int yvfsMx(const YSrfExp* srf_exp_p, const double* uv, int segnou, int segnov, int knotnou,
           int knotnov, int n, double* val, double* work) {
  BDG_TRACE(66287, "yvfsMx");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("uv=", "E", uv, 2, 2);
    BdgSnpVal("segnou= ", "%d", segnou);
    BdgSnpVal("segnov= ", "%d", segnov);
    BdgSnpVal("knotnou=", "%d", knotnou);
    BdgSnpVal("knotnov=", "%d", knotnov);
    BdgSnpVal("n=", "%d", n);
  }
  const YSrfExp* e = srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const bool rat = !(e->ratu == YNRAT && e->ratv == YNRAT);
  const int dim = rat ? 4 : 3;
  const int ratflag = rat ? YRAT : YNRAT;
  const int nvec = Count(n);
  double stack[6 * 4];
  double* out = val;
  int status = 0;
  if (rat && nvec > 6) {
    out = static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(nvec) * 4, 8)));
    if (out == nullptr) status = -10;
  } else if (rat) {
    out = stack;
  }
  if (status == 0) {
    const int st =
        (e->unimltu == e->mu && e->unimltv == e->mv)
            ? zsBezPatchSpan(dim, e->mu, e->mv, e->nsgmu, e->nsgmv, ratflag, e->homo,
                             a->bspl_cp_p, a->brku_p, a->brkv_p, uv[0], uv[1], n, segnou,
                             segnov, YNO, out, work)
            : zsDeBoorPatch(dim, e->mu, e->mv, e->nup, e->nvp, ratflag, e->homo, a->bspl_cp_p,
                            a->knotu_p, a->knotv_p, uv[0], uv[1], n, knotnou, knotnov, YNO, out,
                            work);
    if (st < 0) {
      status = -30;
    } else if (rat) {
      for (int k = 0; k < nvec; ++k) std::memcpy(val + 3 * k, out + 4 * k, 3 * sizeof(double));
    }
    if (rat && out != stack) WmFreeWk(out);
  }
  if (snap) {
    if (status == 0) Bdgsnp("val=", "E", val, 3 * nvec, 3);
    BdgSnpVal("status=", "%d", status);
  }
  if (status < 0) BdgErrSts(status);
  return status;
}
