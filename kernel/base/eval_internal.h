// Helpers shared by the evaluation and inquiry sources of the kernel base
// (kernel/base/eval_*.cpp): the classification of base curves, their base
// ranges and periods, the reduction of large angles and small 3-vector
// steps, and the evaluation and inquiry workers no other directory calls.
// Not for callers outside kernel/base.
#pragma once

#include <cstdint>

#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"

// ---------------------------------------------------------------------------
// Base curves: support, base range, period, parameter mapping, out ranges
// ---------------------------------------------------------------------------

// 1 for a base without end points of its own (line, circle, ellipse,
// periodic free curve); 0 for an open or closed free curve.
int yibc04(const YBcrv* bcrv_p);
// As yibc11Y0, but a parameter outside a non-periodic free curve gives 2
// with the out range still written.
int yibc11(const YBcrv* bcrv_p, int range_flag, double ts, double te,
           int direct, YaPrmRange* out_p);
// Direction of the way from ts through tm to te: *direct_p 0 forward, 1
// backward; result 0 periodic, 1 not periodic.
int yibc18(const YBcrv* bcrv_p, double ts, double tm, double te,
           int* direct_p);

// ---------------------------------------------------------------------------
// Parameter ranges of bounded curves
// ---------------------------------------------------------------------------

// 0 when the curve closes on itself within tol (distances in dim), else 1.
int yicv15(int dim, const YCrv* crv_p, const double* tol);
// 1 for a circle, an ellipse or a periodic free curve; else 0.
int ywinfcvJ1(const YCrv* crv_p);
// Length of one turn: 1 with plen; 0 for a line, an open free curve or a
// bound range no longer than a turn.
int ywrngcvJ4(const YCrv* crv_p, double* plen);
// 0 inside the range, 1 outside, 2 outside a free curve's break range.
int ywrngcvJ2(const YCrv* crv_p, double prm);

// ---------------------------------------------------------------------------
// Curve length
// ---------------------------------------------------------------------------

// Distance in dim between the points at si and ei: 0; -1.
int yicvD0(int dim, const YCrv* crv_p, double si, double ei, double* length);

// ---------------------------------------------------------------------------
// Surface evaluation
// ---------------------------------------------------------------------------

// The evaluators of each kind, reached through yvsf13.
int zvPlnVal(const YPlnAtr* atr, const double* uv, int nder, double* val);
int yvsfTbcVal(const YTbcAtr* atr, const double* uv, int nder, int uflag,
               double* val);
int yvsfRvlVal(const YRvlAtr* atr, const double* uv, int nder, int vflag,
               double* val);
int zvCylVal(const YCylAtr* atr, const double* uv, int nder, double* val);
int zvCneVal(const YCneAtr* atr, const double* uv, int nder, double* val);
int zvSphVal(const YSphAtr* atr, const double* uv, int nder, double* val);
int yvsfFsfVal(const YSrfExp* srf_exp_p, const double* uv, int nder,
               int uflag, int vflag, double* val);
// Patch of uv (periodic parameters wrapped in place) copied into pch, with
// the ends of its u and v segments.
int yvsfBezPch(const YSrfExp* srf_exp_p, double* uv, int uflag, int vflag,
               double* pch, double* useg, double* vseg);
// The patch in pch evaluated at uv.
int yvsfBezVal(const YSrfExp* srf_exp_p, const double* uv, int nder,
               const double* pch, const double* useg, const double* vseg,
               double* val);
// A free surface in the given segments and knot spans, with a work area of
// dim max(nup nvp, (n+2)(n+1)/2 + (n+2)(max(mu, mv)+1)) doubles.
int yvfsMx(const YSrfExp* srf_exp_p, const double* uv, int segnou, int segnov,
           int knotnou, int knotnov, int n, double* val, double* work);

// ---------------------------------------------------------------------------
// Surface normals at degenerate points
// ---------------------------------------------------------------------------

// Normal at the pole pole_flag (1 u start, 2 u end, 3 v start, 4 v end).
int yvnvD0(const YBsrf* bsrf_p, int pole_flag, int uflag, int vflag,
           double* nrm);
// Limit direction of the normal at uv.
int yvnvD1(const YBsrf* bsrf_p, const double* uv, int uflag, int vflag,
           double* nrm);
// Pole normals of a surface of revolution, a cone and a sphere (pole_flag
// 3 or 4).
int yvnvE0(const YRvlAtr* atr, int pole_flag, double* nrm);
int yvnvE1(const YCneAtr* atr, int pole_flag, double* nrm);
int yvnvE2(const YSphAtr* atr, int pole_flag, double* nrm);
// Representative unit direction of nvec vectors of dim doubles.
int yvnvF0(int dim, int nvec, const double* vcti, double* vcto);

// ---------------------------------------------------------------------------
// Record check of curves and surfaces entering the kernel
// ---------------------------------------------------------------------------

// Smallest span between neighbouring breaks, relative to the magnitude of
// the breaks (at least 1).
constexpr double YKRECSPAN = 1e-12;
// Largest degree, and largest count of segments or control points.
constexpr int YKRECDEG = 30;
constexpr int YKRECCNT = 1 << 24;
// Statuses of the record check.
enum YeRecCheck : std::int32_t {
  YKREC_COUNT = -2,    // a part missing, a kind unknown, or counts that disagree
  YKREC_BREAK = -3,    // breaks not increasing by more than the minimum span
  YKREC_KNOT = -4,     // knots decreasing, or no span
  YKREC_WEIGHT = -5,   // a weight below 1e-10
  YKREC_NUMBER = -6,   // a number not finite or beyond YKRECMAX
};

namespace yeval {

constexpr double kOpen = 1e50;  // an open end of a range

// Kinds of base curve as the inquiries tell them apart.
enum BaseKind : std::int32_t {
  kBadKind = 0,   // ctyp outside 1..4
  kLine,
  kConic,         // circle or ellipse
  kFreePeriodic,  // free curve of form YPERIODIC
  kFreeOpen       // free curve of form YOPEN or YCLOSE (or another form)
};

// The kind of a base curve whose free-curve expression is present (the
// caller has checked it).
inline BaseKind KindOf(const YBcrv* b) {
  switch (b->ctyp) {
    case YBLINE: return kLine;
    case YBCIRCLE:
    case YBELLIPS: return kConic;
    case YBFCRV: return b->crv_exp_p->form == YPERIODIC ? kFreePeriodic : kFreeOpen;
    default: return kBadKind;
  }
}

// The break points of a free curve, or null when a part is missing.
inline const double* BrkOf(const YCrvExp* e) {
  if (e == nullptr || e->bspl_ary_p == nullptr) return nullptr;
  return e->bspl_ary_p->brk_p;
}

// Checks a base curve for the parts the inquiries read: 0; -1 a null base,
// a free curve without its expression (*what "crv_exp_p is NULL") or its
// break points (*what "brk_p is NULL"); -50 ctyp outside 1..4 (*what
// "ctyp is error").
int CheckBase(const YBcrv* b, const char** what);

// Checks that a bounded curve has its records: 0; -1 a null curve ("crv_p
// is NULL"), base ("bcrv_p is NULL") or range ("prm_range_p is NULL").
int CheckParts(const YCrv* c, const char** what);

// CheckParts, then CheckBase on the base curve.
int CheckCurve(const YCrv* c, const char** what);

// The base range lo, hi and the period (0 when not periodic) of a checked
// base curve; a line gives 0, 0.
void BaseRange(const YBcrv* b, double* lo, double* hi, double* period);

// prm mapped onto the closed base range [lo, hi] of a checked periodic
// base curve, unchanged for other curves: 0; 1 a non-periodic free curve's
// prm lies outside its break range by more than 1e-10; -1 a periodic curve
// whose period is 0.
int MapClosed(const YBcrv* b, double prm, double* out);

// Small 3-vector steps.
inline void Cross(const double* a, const double* b, double* out) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// Snaps a text line when the current function snaps.
void SnapMsg(bool snap, const char* text);

// Ends a traced operation: a failure (status below 0) snaps what and,
// unless quiet, is reported through BdgErrSts; the status is snapped.
int Done(bool snap, int status, const char* what, bool quiet = false);

}  // namespace yeval
