// Curves on surfaces: iso-parameter curves of a surface.
#pragma once

#include "kernel/base/ykernel.h"

// The space curve of srf with one parameter held at prm: dir_flag 1 holds
// v = prm (the curve runs along u), 0 holds u = prm (the curve runs along
// v). *ocrv_p is null first and the new curve on success (WmFreeCvC).
// 0; -2 the curve collapses to a point; -10 no memory; -50 an unsupported
// kind; other negatives on failure.
int yspr00(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** ocrv_p);
