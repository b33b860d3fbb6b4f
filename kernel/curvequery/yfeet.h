// Point queries on curves: the nearest point on a bounded curve and on a
// free-curve range, and the distance solvers on lines, conics and Bezier-
// segmented curves that the surface queries build on. The perpendicular
// feet and the result lists they fill are kernel/curvequery's own
// (feet_internal.h).
//
// A dim of 2 measures every distance in the XY projection; point arrays
// always have room for three doubles. The solvers ynpcR31 .. ynpcR33 and
// ynpcQ2 take and return squared distances; 1e50 stands for no point within
// the limit.
#pragma once

#include "kernel/base/ykernel.h"

// ---- Nearest point on a free-curve range and on a bounded curve ----
// Nearest point on the bounded curve, globally or from it (init_flag 1).
// 0; -9, -30.
int ynpcM1(int dim, const double* point, const YCrv* crv_p, int init_flag, double it,
           const double* tol, double* ht, double* hpnt, double* hdist, int* hstat);

// ---- Nearest point on a base curve within a limit ----
// limit and *dist_p are plain distances here. 0; 1 a circle with the point
// on its axis; -1, -2, -40, -50, -30 or an evaluation status.
int ynpcP0(int dim, const double* point, const YBcrv* bcrv, const YaPrmRange* prm_range_p,
           double limit, const double* tol, double* dist_p, double* t_p, double* xyz,
           int* ends_p);
int ynpcR31(int dim, const double* point, const double* origin, const double* direc,
            double limit, double* dist_p, double* t_p, double* xyz);
int ynpcR32(int dim, const double* point, const double* center, double radius, const double* x,
            const double* y, double limit, double told, double* dist_p, double* t_p,
            double* xyz);

// ---- Nearest points on an ellipse (a > b > 0, orthonormal x, y) ----
// The nearest point and, inside the evolute, the second local minimum,
// each within the squared limit. 0.
int ynpcR33(int dim, const double* point, const double* center, double a, double b,
            const double* x, const double* y, double limit, int* n_p, double* dist, double* t,
            double* xyz);

// ---- Nearest point on a Bezier-segmented curve ----
// Degree m (1 to 34), nsgm segments, breaks brk, control points of three
// doubles; period > 0 for a periodic curve. *dist_p the squared distance
// below limit, else 1e50 (t_p, xyz untouched). 0; -50 a degree outside
// 1..34.
int ynpcQ2(int dim, const double* point, int m, int nsgm, const double* brk, const double* cp,
           double period, double ts, double te, double limit, double* dist_p, double* t_p,
           double* xyz);

// The foot iteration yhpcBd and the foot function yhpcCx: ybounded.h.
