// Free-form surfaces: makers from control data and their data checks,
// break insertion (Bezier split or knot insertion), break alignment to the
// parameter area, knot removal in one direction of a control net, and the
// reversal of a trimmed surface. The break alignment ymfsM00 is declared in
// kernel/construct/construct_internal.h.
//
// Conventions:
// - A control net holds nvp rows of nup points, point (i, j) at j nup + i;
//   3 doubles a point, 4 (x, y, z, w) when rational.
// - A maker sets its out pointer to null first and hands out a new surface
//   (WmFreeSfC) only on success.
// - Nets handed in to be replaced come from WmAllcWk and are freed with
//   WmFreeWk; the arrays handed out are freed by the caller with WmFreeWk.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Sub-surface over a parameter rectangle
// ---------------------------------------------------------------------------

// A new trimmed surface: the part of srf_p over the rectangle with corners
// minuv and maxuv (any order), bounded by the rectangle's iso-parameter
// sides (sides collapsing into poles become point loops or are left out).
// Free surfaces are cut to the covering patches, swept surfaces with a
// free generating curve rebuilt from the covering part of it, other kinds
// copied whole. 0; 1 the rectangle was clamped into a bounded range; 2 a
// side collapsed into a pole; 3 a boundary curve not longer than tol[0];
// -1 the rectangle is outside a bounded range, or too thin on a surface
// with poles in both directions; -9 a step failed; -10 memory; -50 a kind
// the inquiries refuse, or poles in both directions. *out_srf_p null on
// failure.
int ydsf10(const YSrf* srf_p, const double* minuv, const double* maxuv, const double* tol,
           YSrf** out_srf_p);

// ---------------------------------------------------------------------------
// Bezier-segmented copies
// ---------------------------------------------------------------------------

// The same for one free curve; *crvo_pp is untouched on failure.
// 0 converted; 1 already Bezier-segmented (a plain copy); -1 not a free
// curve; -10 no memory; -30 the insertion failed.
int yzsb00(const YCrv* crvi_p, YCrv** crvo_pp);

// ---------------------------------------------------------------------------
// Parameter area of a trimmed surface
// ---------------------------------------------------------------------------

// Gives srf its parameter area (pareaf YNCONS) from the boxes of its loops,
// limited by the base range and periods: planes in the plane's frame,
// other kinds from the boundary-box structure of their uv loops. 0; 1 an
// area was there already (nothing changed); -1 an infinite plane; -9 null
// surface, base surface refused or a step failed; -10 no memory; -30 the
// loop boxes could not be had. A refused surface is left as it was; after
// any later failure the surface has no parameter area.
int ygpa00(YSrf* srf);
