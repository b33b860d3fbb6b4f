// Curves on curves and surfaces: division and point approximation of curve
// ranges, iso-parameter curves and uv forms of curves on surfaces.
#pragma once

#include "kernel/base/ykernel.h"

// The space curve of srf with one parameter held at prm: dir_flag 1 holds
// v = prm (the curve runs along u), 0 holds u = prm (the curve runs along
// v). *ocrv_p is null first and the new curve on success (WmFreeCvC).
// 0; -2 the curve collapses to a point; -10 no memory; -50 an unsupported
// kind; other negatives on failure.
int yspr00(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** ocrv_p);

// The uv curve of a 3D curve lying on the surface, starting at (su, sv)
// when suv_flag is 1 and continued across the periods that st_prd marks
// periodic (0); uv_form 1 a curve, 2 a point array. The caller frees the
// uv curve. 0; negative on failure.
int ysuv00D0(const YCrv* crv, YSrf* srf, int suv_flag, double su, double sv, int uv_form,
             double apx_tol, const double* tol, const int* st_prd, YPoleInf* pole_inf_p,
             int* pr_status_p, YCrv** uvcrv_p);

// ---------------------------------------------------------------------------
// Division points of a curve range
// ---------------------------------------------------------------------------

// Points of crv from ts to te whose chords keep within tol[0] of the curve,
// at most maxdiv of them (a free curve of degree m is cut into m / 2 arcs
// of equal parameter length, each with room for (maxdiv - arcs - 1) / arcs
// inner points). cp, when not null, holds the m + 1 control points of the
// one Bezier span ts..te. prm and pnt (3 doubles a point) receive *ndiv_p
// entries from ts to te. 0; -9 tol[0] below 1e-16 or an evaluation failed.
int yacpD0(int dim, YCrv* crv, double ts, double te, const double* cp, const double* tol,
           int maxdiv, int* ndiv_p, double* prm, double* pnt);
