// Curves on curves and surfaces: division and point approximation of curve
// ranges, iso-parameter curves and uv forms of curves on surfaces.
#pragma once

#include "kernel/base/ykernel.h"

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
