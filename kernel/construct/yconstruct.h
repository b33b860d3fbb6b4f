// Construction and editing of the kernel's curves: lines, circles and arcs
// with their canonical read-outs, the circular arc through three points,
// free-form curves from B-spline data, reversal of a curve and the
// transforms of curves by a matrix or a translation; the makers of line
// segments, bounded planes, ellipses and elliptic arcs from entity numbers
// and the points along a line segment. Boxes and sample points are in
// kernel/construct/yboxes.h.
//
// Conventions:
// - dim is 2 or 3; points and vectors of dim doubles are read on their first
//   dim components, every z written for a plane curve is 0.0.
// - A tolerance pair tol is (distance, angle in radians).
// - A transformation matrix is 16 doubles by rows; a point (x, y, z) maps to
//   row i . (x, y, z, 1) for i = 0, 1, 2, a direction to the first three
//   columns only.
// - A constructor sets its output pointer to null first and leaves it null
//   on every failure; a new curve belongs to the caller (WmFreeCvC).
// - Every new curve or surface passes the record check (ykrcCrv, ykrcSrf
//   in kernel/base/yeval.h) before it is handed out; a refused one is
//   freed and gives YKREC_REFUSED (-14).
// - Negative statuses are failures (reported through BdgErrSts); small
//   positive statuses are answers that are no failure.
#pragma once

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

// Infinite (flag 1, YINFLIN, YALL) or half-infinite line from pnt (flag 2,
// YHINFLIN, YLBND from 0) with the unit direction of vec. tol is not used.
// 0; -1 dim; -2 flag; -3 vec shorter than 1e-18; -10 no memory.
int ygln00(int dim, int flag, const double* pnt, const double* vec, const double* tol,
           YCrv** line_p);
// Line segment pnt + t dir_vec, t from ts to te, dir_vec kept as given.
// 0; 1 made, but |te - ts| is not above tol[0]; -1 dim; -2 ts and te closer
// than 1e-16; -10 no memory.
int ygln05(int dim, const double* pnt, const double* dir_vec, double ts, double te,
           const double* tol, YCrv** line_p);
// Dimension, point and direction of a line (unused components 0.0).
// 0; -1 null curve or base curve; -2 not a line (outputs zeroed).
int ygln02(const YCrv* line_p, int* dim_p, double* pnt, double* dir);

// ---------------------------------------------------------------------------
// Circles and arcs
// ---------------------------------------------------------------------------

// Full circle about center with normal nvec (read for dim 3 only; dim 2 runs
// about +z). 0; -1 dim; -2 radius below tol[0]; -3 nvec shorter than tol[0];
// -10 no memory.
int ygcl00(int dim, const double* center, const double* nvec, double radius, const double* tol,
           YCrv** circle_p);
// Arc from pnt1 counterclockwise about nvec (about +z for dim 2) to pnt2;
// coinciding ends give a full turn from pnt1. 0; -1 dim; -2 an end within
// tol[0] of the centre; -3 radii differ by more than tol[0]; -4 nvec shorter
// than tol[0]; -5 a radius vector not perpendicular to nvec within tol[1];
// -10 no memory.
int ygcl01(int dim, const double* center, const double* nvec, const double* pnt1,
           const double* pnt2, const double* tol, YCrv** carc_p);
// Canonical form of a circle or arc: *arcflg_p 0 circle, 1 arc; the unit
// normal about which the curve runs counterclockwise in its own direction;
// pnt1 the start (parameter 0 for a circle), pnt2 the end of an arc.
// 0; -1 null curve or base curve; -2 not a circle or arc; -9 the range
// direction or an evaluation failed.
int ygcl02(const YCrv* circle_p, int* arcflg_p, int* dim_p, double* rad_p, double* center,
           double* nvec, double* pnt1, double* pnt2);
// Origin and axes of an untrimmed plane: 0; 1 (outputs untouched) when srf
// is null, has boundary loops or is not a plane.
int ygip02(const YSrf* srf, double* org_pnt, double* u_vec, double* v_vec);

// ---------------------------------------------------------------------------
// Circular arc through three points
// ---------------------------------------------------------------------------

// Arc from point1 through point2 to point3. 0 arc made; 1 no centre found;
// 2 two points closer than tol[0]; 3 the points on one line (within
// tol[1]); -1 dim; -10 no memory; a failure of the transform back.
int yccl00(int dim, const double* point1, const double* point2, const double* point3,
           const double* tol, YCrv** out_crv_p);

// ---------------------------------------------------------------------------
// Free-form curves
// ---------------------------------------------------------------------------

// period 0 asks for an open curve (YOPEN, or YCLOSE when the ends meet
// within tol[0]), 1 for a periodic one. Statuses: 0; -1 dim; -2 deg below
// 1; -3 nsgm below 1; -4 the curve does not close within tol (not reported
// by ygfc00); -5 an end tangent without length; -6 period; -7 ncp below 2;
// -8 multiplicities refused; -10 no memory; -11 ncp does not match the
// multiplicities; -12 a weight below 1e-10; -13 too few segments to wrap
// the knot vector of a periodic curve; YKREC_REFUSED (-14) the record
// check refuses the new curve.

// Bezier-segmented non-rational curve: nsgm segments of degree deg,
// nsgm deg + 1 control points of 3 doubles.
int ygfc00(int dim, int deg, int nsgm, const double* cp_ary, const double* brk_ary, int period,
           const double* tol, YCrv** crv_p);
// General non-rational B-spline: one multiplicity per break, ncp points of
// 3 doubles.
int ygfc01(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, int period, const double* tol, YCrv** crv_p);
// Rational, the weights apart: points of 3 doubles and ncp weights.
int ygfc02(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, const double* weight_ary, int period, const double* tol,
           YCrv** crv_p);
// Rational, points of 4 doubles in homogeneous form (x w, y w, z w, w).
int ygfc03(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, int period, const double* tol, YCrv** crv_p);

// ---------------------------------------------------------------------------
// Reversal
// ---------------------------------------------------------------------------

// A copy of the curve that runs the other way: crv_flag 0 reverses only the
// range, 1 reverses the base curve and carries the range over. 0; -1
// crv_flag or a null curve; -10 no memory; -30, -40 the new knot vector was
// refused; -50 an unsupported base curve kind.
int yrcv00(const YCrv* crv_p, int crv_flag, YCrv** out_crv_p);

// ---------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------

// Applies the matrix to the curve in place; a valid cached box becomes
// invalid. 0; -1 dim or a null curve; -40 dim differs from the curve's; -9 a
// direction or base vector without length after the transform.
int yfcv00(int dim, YCrv* crv_p, const double* t_mtr);
// Moves the curve by vec in place; a valid cached box moves with it.
// 0; -1 dim or a null curve; -40 dim differs from the curve's.
int yfcv05(int dim, YCrv* crv_p, const double* vec);

// ---------------------------------------------------------------------------
// Makers from entity numbers: line segments, planes, ellipses and arcs
// ---------------------------------------------------------------------------

// Line segment from pnt1 (t = 0) to pnt2 (t = the distance). 0; -1 dim;
// -2 points not farther apart than tol[0]; -10 no memory.
int ygln01(int dim, const double* pnt1, const double* pnt2, const double* tol, YCrv** line_p);
// Bounded plane point + u base_x + v base_y over min_max (umin, umax, vmin,
// vmax) with one loop of four lines, counter-clockwise in (u, v). 0; -31
// tol; -4 a side not longer than tol[0]; -2 nvec; -3 base_x, or not
// perpendicular to nvec within tol[1]; -9 a side line failed; -10 no memory.
int ygpl00(const double* point, const double* nvec, const double* base_x,
           const double* min_max, const double* tol, YSrf** plnsrf_p);
// Whole ellipse (YELLIPSE, YALL). 0; -1 dim; -2 bvec; -3 sradius below
// tol[0]; -4 nvec; -5 sradius above lradius; -6 bvec not perpendicular to
// nvec; -10 no memory.
int ygel00(int dim, const double* center, const double* bvec, double lradius, double sradius,
           const double* nvec, const double* tol, YCrv** elp_p);
// Elliptic arc (YELPARC, YBND) in the positive sense from the direction of
// pnt1 to that of pnt2; one direction gives a full turn. Statuses as ygel00
// but -6 an end at the centre and -8 an end direction not perpendicular to
// nvec.
int ygel01(int dim, const double* center, const double* bvec, double lradius, double sradius,
           const double* nvec, const double* pnt1, const double* pnt2, const double* tol,
           YCrv** elparc_p);

// ---------------------------------------------------------------------------
// Points along a line segment
// ---------------------------------------------------------------------------

// The point dist beyond the foot of pnt1 along spnt-epnt, snapped to an end
// within told; *prm2_p its relative parameter. 0 on the segment; 1 beyond
// an end by more than told; 2 the segment has no length (pnt2 untouched).
int zlpa01(int dimln, const double* spnt, const double* epnt, const double* pnt1, double dist,
           double told, double* pnt2, double* prm2_p);

// ---------------------------------------------------------------------------
// Bounded copies
// ---------------------------------------------------------------------------

// A new curve that is crv_p between t1 and t2: a line segment, a circular
// or elliptic arc, or a cut free curve (flag_crv 0); flag_crv 1 copies a
// free curve through the end-treatment worker, which ydcv10 asks to keep
// the copy free of end segments shorter than tol[0] and ydcv00 to cut
// plainly. The copy's box is marked invalid. 0; a positive warning of the
// worker (range limited, copy short); -1 flag_crv; -2 tol[0] not above 0;
// -3 flag_crv 1 on a curve that is not free; -50 an unsupported curve;
// YKREC_REFUSED (-14) the record check refuses the curve or the copy, or
// t1 or t2 is not finite or beyond YKRECMAX; a negative status of the
// worker. *out_crv_p is null on failure.
int ydcv10(YCrv* crv_p, double t1, double t2, int flag_crv, const double tol[2],
           YCrv** out_crv_p);
int ydcv00(YCrv* crv_p, double t1, double t2, int flag_crv, const double tol[2],
           YCrv** out_crv_p);

// ---------------------------------------------------------------------------
// Joining two curves
// ---------------------------------------------------------------------------

// One new curve of two curves that meet end to end within tol[0]: a longer
// part of a common line, circle or ellipse (the whole circle or ellipse when
// both ends meet smoothly), else the two as free curves joined, open, closed
// or periodic as the ends meet. The inputs are not changed. 0; 1 no end
// meets an end of the other smoothly; 2 an input has no ends (whole closed
// curve or whole infinite line); -1 an inquiry failed or a pair that is not
// joined; -9 a distance, angle or direction failed; -10 memory; -30 turning
// or converting failed; -31 tol; -40 dimensions differ; -50 unsupported
// input; another status of the free-curve joiner (a curve it hands out with
// it is passed on).
int yjcv00(YCrv* crv1_p, YCrv* crv2_p, const double tol[2], YCrv** out_crv_p);
