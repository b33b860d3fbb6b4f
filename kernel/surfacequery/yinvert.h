// Inversion of points to the parameters of base surfaces.
#pragma once

#include "kernel/base/ykernel.h"
#include "kernel/surfacequery/ynearsurf.h"

// ---- Inversion of points near base surfaces and on trimmed surfaces ----
// uv of a point on the trimmed surface, folded into its parameter area.
// 0; 1 off the surface by more than tol[0] or outside the trimmed region;
// -9; the status of yvsp01 or of the in/out test on failure.
int yvsp00(const YSrf* srf_p, const double* pnt, const double* tol, double* uv);
// Nearest point srfpnt of the base surface to pnt, its uv (not folded),
// distance and *uvio_p 1 when uv lies outside the surface's range. 0
// within tol[0]; 1 farther; -9; -10; -30 (also a point beyond YKRECMAX or
// an answer that is not finite); -50.
int yvsp10(const YBsrf* bsrf, const double* pnt, const double* tol, double* uv,
           double* srfpnt, double* dist_p, int* uvio_p);
// yvsp10 searched from the start pair iuv.
int yvsp11(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double* uv, double* srfpnt, double* dist_p, int* uvio_p);
