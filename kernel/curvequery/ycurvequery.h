// Point queries on curves: nearest points on base and bounded curves, end
// flags and end-point tests, and the parameter of a point on a circle.
#pragma once

#include "kernel/base/ykernel.h"

// Whether pnt (dim of the base curve coordinates) lies within tol[0] of the
// start or end of the curve in its own direction. *tpflag: 0 neither, 1 the
// start, 2 the end, 3 both, 4 the curve has no ends (a circle, an ellipse or
// a periodic free curve over its whole range). 1 when *tpflag is not 0, 0
// when it is; negative when the range inquiry or an evaluation fails.
int yktp00(const YCrv* crv_p, const double* pnt, const double* tol, int* tpflag);

// Nearest point from point to the bounded curve: *dist_p its distance,
// *status_p 0 a perpendicular foot, 1 an end nearer than every foot; a new
// YHPC list with one YPcData (free with WmFreeCn). 0; -10 memory; -30
// also for a point beyond YKRECMAX or an answer that is not finite; other
// negatives on failure.
int ynpc00(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p);
// Nearest points on base curves (ynpc10, ynpc11): kernel/curvequery/ynearest.h.
// Limits, feet from a start parameter, parameters of points and the
// workers of ynpc00: kernel/curvequery/ybounded.h.
// Perpendicular feet, result chains and distance solvers (ynpcM1 among
// them): kernel/curvequery/yfeet.h.
// End flag (YSON, YEON or YOFF) of a point on the curve, tol a distance.
int ywponseA1(const YCrv* crv_p, const double* point, double tol);
// Point of the circle nearest pnt: 0 with its angle in [0, 2 pi) when it
// lies within tol[0] of pnt; 1 farther, or pnt over the centre; -1 no circle.
int yvcpDc(int dim, const YCirAtr* circle, const double* pnt, const double* tol, double* t_p,
           double* cpnt);

