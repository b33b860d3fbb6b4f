// Curves on surfaces: iso-parameter curves of a surface.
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
