// Point queries on curves: the nearest point of a base curve to a point.
// Lines, circles and ellipses are solved in closed form or by a short
// Newton iteration; Bezier-segmented free curves of low degree by an exact
// search on each segment; all other free curves by a walk along the curve
// that crosses from segment to segment.
//
// A dim of 2 measures every distance in the XY projection; point arrays
// that come back always have room for three doubles. 1e50 stands for none
// found (a distance beyond a limit).
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

struct YvfcPktTbl;

// ---- Entries on a base curve ----
// The nearest point of the whole base curve: hpnt (three doubles), its
// parameter, its distance and *hstat_p 1 when it is not a perpendicular foot
// (farther than tol[0] and a tangent angle cosine above tol[1]). 0; -1
// tol[0] negative; -40 a dimension; -50 a curve kind; -30 the low-degree
// worker failed, or the point or the answer is not finite (or the point is
// beyond YKRECMAX); the general worker's or the evaluation's failure.
int ynpc10(int dim, const double* point, const YBcrv* bcrv, const double* tol, double* hpnt,
           double* ht_p, double* hdist_p, int* hstat_p);
// The same from the start parameter it: a local search, the parameter
// reported as the representative of its period nearest to it.
int ynpc11(int dim, const double* point, const YBcrv* bcrv, double it, const double* tol,
           double* hpnt, double* ht_p, double* hdist_p, int* hstat_p);
// t moved by whole periods towards ts..te into *t_out; 1 when it lies in
// the range (ends included), else 0. Nothing moves for a period <= 0.
int ynpcRn(double t, double ts, double te, double period, double* t_out);

// ---- Lines, circles and projected conics (all return 0) ----
int ynpcC0(int dim, const double* point, const double* center, double radius, const double* x,
           const double* y, double ts, double te, double t_default, double limit, double axis_tol,
           double* dist_p, double* t_p, double* xyz);
