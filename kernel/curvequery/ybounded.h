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

// ---- Nearest point on a bounded curve (ynpc00 in ycurvequery.h) ----
// The base curve's nearest point kept when it lies in the range: 0 with
// the list; 1 outside the range (nothing made); negative on failure.
int ynpcD0(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p);
// The nearer end of the range (or the degenerate 2D extremes): 0; negative.
int ynpcA0(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           YHead** pc_head_p);
// A free curve's foot (in *pc_head_p when *status_p is 0) against its
// range ends; the nearer replaces the foot. 0; negative.
int ynpcA1(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p);
// Perpendicular feet on the bounded curve: 0 a list in *head_p; 1 none;
// -1 dim, -2 ip_flag, -3 max_num, -4 tolerance, -40 dims, -50 curve.
int yhpc00(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p);
// Nearest point of a general free curve over its range: 0; -1, -10, -30.
int ynpc00Dx(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
             int* status_p, YHead** pc_head_p);

// ---- Nearest point of a bounded 3D curve within a distance limit ----
// *dist_p 1e50 when nothing lies within limit (status 0 all the same);
// *ends_p YSON, YEON or YOFF. 0; 1 limit below 0; -1 tol[0] below 0; -2
// not 3D; -30 range inquiry; -50 curve kind; a worker's failure.
int ynpc00P0(const double* point, const YCrv* curve, double limit, const double* tol,
             double* dist_p, double* t_p, double* xyz, int* ends_p);
// End flag of the point xyz found at t on a circle, ellipse or free curve.
int ynpc00P0_01(const double* xyz, double t, const YCrv* curve, double period, int range_flag,
                const double* tol, int* ends_p);
// Line: foot clamped to ts..te (always written), distance 1e50 beyond limit.
int ynpcR1(const double* point, const double* pnt, const double* drc_vec, double ts, double te,
           double limit, double* dist_p, double* t_p, double* xyz);
// Circle or arc ts..te in closed form.
int ynpcR2(const double* point, const double* center, double radius, const double* base_x,
           const double* base_y, double ts, double te, double limit, double* dist_p,
           double* t_p, double* xyz);
// General free curve over ts..te within limit: 0 found; 1 none (hdist
// 1e50); -9, -10, -30. hstat 1 not a foot; termstat 1 a range end or none.
int ynpcD1(int dim, const double* point, const YCrvExp* crv_exp, double ts, double te,
           double limit, const double* tol, double* hpnt, double* ht_p, double* hdist_p,
           double* dvec, int* hstat_p, int* termstat_p);
// Non-rational Bezier-segmented curve of degree 1..30 over ts..te within
// limit: 0 found; 1 none (*dist_p 1e50); -50 a degree outside 1..30.
int ynpcR4(const double* point, int m, int nsgm, const double* brk, const double* cp, int form,
           double ts, double te, double limit, double* dist_p, double* t_p, double* xyz);
int ynpcR4_01(double ts, double te, int nsgm, const double* brk, double period, double* ts1,
              double* te1, double* ts2, double* te2);
int ynpcR4_02(const double* point, int m, const double* seg_cp, double* coef);
int ynpcR4_03(int m, const double* brk, const double* cp, double t, int seg, double* xyz);
int ynpcR4_10(int d, const double* coef, double lb, double ub, double bound, double* min_p,
              double* t_p);

// ---- Perpendicular foot from a start parameter ----
// 0 a foot; 1 none reached or outside the range; -1 dim, -4 tolerance, -5
// range, -40 dims, -50 curve, -30 a callee. *hio_p 1 on the extension of an
// open free curve.
int yhpc11(int dim, const double* point, const YBcrv* bcrv_p, double iprm, int range_flag,
           const double* range, const double* tol, double* hpnt, double* hprm_p, double* hdist_p,
           int* hio_p);
// Newton on the foot function from para: 0 a foot; 1 none; -9.
int yhpcBd(int dim, const double* point, const YBcrv* bcrv_p, const double* tol, double para,
           int range_flag, const double* range, double* hpara, double* hpnt);
// Foot function (C - point).C'/|C'| at t: 0; 1 a vanishing tangent; -9.
int yhpcCx(int dim, const YBcrv* bcrv_p, const double* point, double t, const double* tol,
           double* f_p, double* cpnt, double* cder);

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
int yvcpD0(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p);
int yvcpD1(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p);

