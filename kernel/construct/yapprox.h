// Approximation of curves by point sequences: the points and parameters of
// a stretch of a curve such that the polyline through them stays within the
// distance tolerance of the curve (optionally with no chord longer than a
// maximum distance), with the drivers per curve kind, the initial sequence
// of a free curve from its break points and its refinement in passes.
//
// Conventions:
// - rngflg 1 the curve's own range, 2 that range reversed, 3 ts to te (te
//   below ts runs backwards).
// - dstflg 0 only the distance tolerance tol[0]; 1 also no chord longer
//   than maxdst.
// - pntflg 0 or 1: circles step at most half a turn (0) or a quarter turn
//   (1); free curves start from the break points that the point marks keep
//   (0) or from every break point (1).
// - Output arrays are two work areas (WmAllcWk) that the caller frees with
//   WmFreeWk: num points of three doubles and num parameters.
// - The work sequence of a free curve: one work area of 72 n - 40 bytes
//   holding, for n points, pnt (n x 3 doubles), prm (n), p_flag (n - 1
//   int32: -2 not judged or out of tolerance and too long, -1 out of
//   tolerance, 1 settled, 2 within tolerance but too long), chp_flag (n - 1
//   int32: 1 the sample count is to be computed, 0 one sample), inspnt
//   (n - 1 points) and insprm (n - 1 doubles); freed through pnt.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// Points and parameters of a stretch of crv. 0 complete; 1 a free curve
// with more characteristic points than maxpnt (thinned, not refined); 2
// stopped at maxpnt with the tolerance not met; 3 stopped at maxpnt with
// chords longer than maxdst left; 4 rngflg 1 or 2 on an infinite or
// half-infinite line; 5 a free-curve stretch (pntflg 0) that begins and
// ends at one point. Statuses 0 to 3 return both arrays, 4, 5 and failures
// none. Failures: -1 null curve; -2 rngflg; -3 ts or te outside the range;
// -4 dstflg; -5 maxdst not above tol[0]; -6 pntflg; -7 tol[0] not above 0;
// -8 maxpnt below 2; -10 no memory; -50 an unsupported base curve; the
// status of a failing evaluation or tolerance.
int yacp02(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
