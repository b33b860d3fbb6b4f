// Parts of the point queries on bounded curves that only kernel/curvequery
// uses.
#pragma once

#include "kernel/curvequery/ybounded.h"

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
// Newton on the foot function from para: 0 a foot; 1 none; -9.
int yhpcBd(int dim, const double* point, const YBcrv* bcrv_p, const double* tol, double para,
           int range_flag, const double* range, double* hpara, double* hpnt);
// Foot function (C - point).C'/|C'| at t: 0; 1 a vanishing tangent; -9.
int yhpcCx(int dim, const YBcrv* bcrv_p, const double* point, double t, const double* tol,
           double* f_p, double* cpnt, double* cder);

// ---- Parameter of a point on a curve (yvcpDc in ycurvequery.h) ----
// Every parameter: two at the joint of a closed non-periodic free curve.
int yvcpD0(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p);
int yvcpD1(int dim, const YBcrv* bcrv, const double* pnt, const double* tol, double* t_p,
           int* tio_p);
