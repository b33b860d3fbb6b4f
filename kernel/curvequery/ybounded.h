// Point queries on curves, bounded family: the nearest point of a bounded
// curve (whole range, or within a distance limit), the perpendicular foot
// from a start parameter, and the parameter of a point lying on a curve.
//
// A dim of 2 measures every distance in the XY projection; point arrays
// that come back always have room for three doubles. 1e50 stands for none
// found and for an open side of a range.
#pragma once

#include "kernel/base/ykernel.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"  // the feet and result chains it builds on

// ---- Nearest point of a bounded 3D curve within a distance limit ----
// *dist_p 1e50 when nothing lies within limit (status 0 all the same);
// *ends_p YSON, YEON or YOFF. 0; 1 limit below 0; -1 tol[0] below 0; -2
// not 3D; -30 range inquiry; -50 curve kind; a worker's failure.
int ynpc00P0(const double* point, const YCrv* curve, double limit, const double* tol,
             double* dist_p, double* t_p, double* xyz, int* ends_p);

// ---- Perpendicular foot from a start parameter ----
// 0 a foot; 1 none reached or outside the range; -1 dim, -4 tolerance, -5
// range, -40 dims, -50 curve, -30 a callee. *hio_p 1 on the extension of an
// open free curve.
int yhpc11(int dim, const double* point, const YBcrv* bcrv_p, double iprm, int range_flag,
           const double* range, const double* tol, double* hpnt, double* hprm_p, double* hdist_p,
           int* hio_p);

// ---- Parameter of a point on a curve (yvcpDc in ycurvequery.h) ----
// 0 on the bounded curve with *t_p in its range; 1 not on it; -1 dim; -31
// tol[0]; -9 a callee.
int yvcp00(int dim, const YCrv* crv_p, const double* pnt, const double* tol, double* t_p);
// 0 on the base curve (*tio_p 1 on an open free curve's extension); 1 not;
// -2 null, -1 dim, -40 dims, -50 kind; a worker's failure.
int yvcp01(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p);
// Every parameter: two at the joint of a closed non-periodic free curve.
int yvcp03(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, int* num_p,
           double* t, int* tio);
