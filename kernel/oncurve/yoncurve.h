// Curves on surfaces: iso-parameter curves of a surface.
#pragma once

#include "kernel/base/ykernel.h"

// The space curve of srf with one parameter held at prm: dir_flag 1 holds
// v = prm (the curve runs along u), 0 holds u = prm (the curve runs along
// v). *ocrv_p is null first and the new curve on success (WmFreeCvC).
// 0; -2 the curve collapses to a point; -10 no memory; -50 an unsupported
// kind; other negatives on failure.
int yspr00(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** ocrv_p);

// Curve pieces over parameter ranges and the box of a uv curve.
// A copy of crv bounded to [t2s, t2e] (a uv curve) or [t3s, t3e] (any other
// dimension); on a closed curve a span of a whole turn gives the whole curve
// and a span across the seam starts a turn early. 0; -30.
int ywgcvJ0(YCrv* crv, double t3s, double t3e, double t2s, double t2e, const double* tol,
            YCrv** ocrv_p);
// The section [ts, te] of crv; on an open curve a section past an end runs
// on into a copy of the curve moved by its chord. 0; -30.
int ywmcvJ1(YCrv* crv, double ts, double te, const double* tol, YCrv** ocrv_p);
// uv box (min u, min v, max u, max v) of a uv curve; an unbounded line is
// first cut in place to the limiting box maxbox. 0; -1 maxbox without
// width; -30.
int ywboxcvJ1(YCrv* crv, const double* maxbox, const double* tol, double* mbox);
