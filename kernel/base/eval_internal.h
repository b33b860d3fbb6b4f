// Helpers shared by the evaluation and inquiry sources of the kernel base
// (kernel/base/eval_*.cpp): the classification of base curves, their base
// ranges and periods, the reduction of large angles and small 3-vector
// steps. Not for callers outside these sources.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"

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
