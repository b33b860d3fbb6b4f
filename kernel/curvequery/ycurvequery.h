// Point queries on curves: whether a point is an end of a bounded curve.
#pragma once

#include "kernel/base/ykernel.h"

// Whether pnt (dim of the base curve coordinates) lies within tol[0] of the
// start or end of the curve in its own direction. *tpflag: 0 neither, 1 the
// start, 2 the end, 3 both, 4 the curve has no ends (a circle, an ellipse or
// a periodic free curve over its whole range). 1 when *tpflag is not 0, 0
// when it is; negative when the range inquiry or an evaluation fails.
int yktp00(const YCrv* crv_p, const double* pnt, const double* tol, int* tpflag);
