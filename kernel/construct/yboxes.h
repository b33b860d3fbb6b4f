// Bounding boxes of curves and surfaces and the sample points they are
// built from: curve boxes by curve kind, surface boxes by route, sample
// counts and division parameters of a parameter area, sample points over
// surfaces and the hull points of arcs and profile curves.
//
// Conventions:
// - A box is 6 doubles: min x, y, z, then max x, y, z. An empty box starts
//   at min +1.0e300 and max -1.0e300.
// - Points are 3 doubles; point grids run in rows of constant v, u fastest.
// - pth holds the first and last segment (from 1) along u, then along v;
//   dev_pth the divisions of a segment along u and v; dev_srf the last
//   segments along u and v (pth[1], pth[3]) of an analytic direction.
// - Failures are reported through BdgErrSts and return a negative status;
//   outputs are then partly written.
#pragma once

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Curve boxes by kind (over the curve's own range with rngflag 0, over
// ts_in..te_in with 1); the z entries of a plane curve's box are 0.
// ---------------------------------------------------------------------------

// Whole-curve box widened by tol[0] (the cached box when valid). 0; 1 an
// infinite line; -1, -50, -30 failures.
int ykcb00(const YCrv* crv_p, const double* tol, double* box);

// ---------------------------------------------------------------------------
// Surface boxes
// ---------------------------------------------------------------------------

// Box of a trimmed surface widened by tol[0]. 0; 1 no box (an infinite
// plane, or a boundary segment without a box); negative failure of the
// route taken. Neither the surface's box nor box_effect is written.
int yksb00(const YSrf* srf_p, const double* tol, double* box);

// ---------------------------------------------------------------------------
// Box of a curve, whole or over a range
// ---------------------------------------------------------------------------

// Box of the whole curve (rngflag 0; the curve's own box when valid, as it
// is) or of ts..te (rngflag 1), every axis below dim widened by tol[0];
// *dim_p the base curve's dim. 0; 1 an infinite line asked whole (box not
// written); -1 a null curve, base curve or expression; -2 rngflag; -4
// tol[0] below 0; -30 the worker failed; -50 an unsupported kind.
int ykcb01(const YCrv* crv_p, int rngflag, double ts, double te, const double* tol, int* dim_p,
           double* box);
