// Parts of the boxes of curves and surfaces that only kernel/construct uses:
// the box workers by curve kind and by route, the sample points and the
// division parameters they are built from.
#pragma once

#include "kernel/construct/yboxes.h"

// ---------------------------------------------------------------------------
// Curve boxes by kind (over the curve's own range with rngflag 0, over
// ts_in..te_in with 1); the z entries of a plane curve's box are 0.
// ---------------------------------------------------------------------------

// Line: its two end points. 0.
int ykcbA0(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box);
// Circle or arc in closed form. 0.
int ykcbA1(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box);
// Ellipse or elliptic arc. 0; -9 the extent failed.
int ykcbA2(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box);
// Non-rational Bezier-segmented free curve: the control points of the
// covered segments, the end segments cut at the range ends. 0; -9 a step
// failed; -10 no work area.
int ykcbA3(const YCrv* crv_p, int rngflag, double ts_in, double te_in, double* box);
// Any other free curve through the general free-curve box.
int ykcbMx(const YCrv* crv_p, int range_flag, double ts_in, double te_in, int div_flag,
           double* box);
// Control points of one Bezier segment of degree deg cut at t: the part
// from 0 to t (side 0) or from t to 1 (side not 0).
int zkcbB0(int dim, int deg, const double* cp, double t, int side, double* f_cp);
// Box of the control points of segments ssgm..esgm (numbers above nsgm wrap).
int zkcbB1(int dim, int deg, int nsgm, const double* cp_ary, int form, int ssgm, int esgm,
           double* box);

// ---------------------------------------------------------------------------
// Surface boxes
// ---------------------------------------------------------------------------

// Union of the boundary segments' boxes. 0 or the first nonzero segment
// box status.
int yksbM20(const YSrf* srf_p, const double* tol, double* box);
// yksbM20 that also lists the curve segments' boxes in a work area the
// caller frees (WmFreeWk). -10 when the list cannot be made (also for a
// surface without boundary segments).
int yksbM21(const YSrf* srf_p, const double* tol, double* box, int* k_num, double** k_box);
// Control-point boxes of the patches near the boundary. 0, -9, -10.
int yksbM10(const YSrf* srf_p, const double* tol, double* box);
// Control points or hull points over the parameter area. 0, -9, -10, -30,
// -50 or the failure of ywcalptH0.
int yksbM00(const YSrf* srf_p, const double* tol, double* box);
// Box of num_p points in the frame (o_xyz; xvec, yvec, zvec) on the axes
// whose flag is 0, every side widened by tol. 0; -1 num_p not above 0.
int zwprcbxG0(int num_p, const double* p_xyz, const double* o_xyz, const double* xvec,
              const double* yvec, const double* zvec, double tol, int bx_flag, int by_flag,
              int bz_flag, double* box);

// ---------------------------------------------------------------------------
// Sample counts and division parameters
// ---------------------------------------------------------------------------

// Segments and divisions of each direction of the parameter area (ang in
// degrees). 0; -1 ang; -2 dev_cir_sgm; -3 dev_line; -9 a bad area or
// segment search; -50 an unsupported form.
int ywcalptH0(const YSrf* srf_p, double ang, int dev_cir_sgm, int dev_line, int* pth,
              int* dev_pth, int* pnt_n);
// Segments of a circular range: trunc(|te - ts| / ang) + 1. 0; -1 ang not
// above 0 (or a count no int holds).
int zdceH0(double ts, double te, double ang, int* n);
// The segment-end parameters along u (pth[1] - pth[0] + 2 values) and v.
// 0; -1 a bad pth; -9 an even division failed; -50 unsupported form.
int ywcreprG0(const YSrf* srf_p, const int* pth, double* brk_u, double* brk_v);
// dev + 1 even values from ts to te. 0; -1 dev below 1.
int zwepccpG1(int dev, double ts, double te, double* dv_prm);

// ---------------------------------------------------------------------------
// Sample points on surfaces
// ---------------------------------------------------------------------------

// The grid of n_u x n_v points over the area whose box encloses the
// surface. pnt, brk_u and brk_v belong to the caller.
int ywclpptG0(const YSrf* srf_p, const int* pth, const int* dev_pth, const double* tol,
              double* pnt, double* brk_u, double* brk_v);
// Plane: its points at the division values. 0; -1 not a plane; -2 a count;
// -9 an evaluation failed.
int ywclpptG1(const YBsrf* bsrf_p, const int* dev_srf, const double* brk_u, const double* brk_v,
              const double* tol, double* pnt);
// Tabulated cylinder: the profile's samples moved along norm_vec.
int ywclpptG2(const YTbcAtr* atr, const int* pth, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt);
// Surface of revolution: rings of hull points about the axis through the
// profile's samples.
int ywclpptG3(const YRvlAtr* atr, const int* pth, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt);
// Cylinder, cone and sphere: rings of hull points.
int ywclpptG4(const YCylAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt);
int ywclpptG5(const YCneAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt);
int ywclpptG6(const YSphAtr* atr, const int* dev_srf, const int* dev_pth, const double* brk_u,
              const double* brk_v, const double* tol, double* pnt);
// Free surface: the control points of the patches pth. 0; -1 a segment
// range outside the surface; -50 rational or not Bezier-segmented.
int ywclpptG7(const YSrfExp* srf_exp_p, const int* pth, double* pnt);
// 0 for a non-rational Bezier-segmented free surface; else -50.
int ykfsI0(const YSrfExp* srf_exp_p);

// ---------------------------------------------------------------------------
// Curve sample points and arc hull points
// ---------------------------------------------------------------------------

// One ring of numpnt points: the two ends on the arc center + rad1 cos phi
// x + rad2 sin phi y (+ v_prm z), phi = u_prm + i theta, the inner ones at
// 1 / cos theta times that. 0; -1 cos theta is 0.
int zwclpclG0_01(const double* cpnt, double rad1, double rad2, double theta, double u_prm,
                 double v_prm, const double* cr_xvec, const double* cr_yvec,
                 const double* cr_zvec, int numpnt, double* cp_array);
// One ring (v = (0, 0): circle or ellipse) or two rings at the offsets v
// (cylinder or cone) over t[0]..t[1] in div steps; *num_p the points
// written. p_flag 0 also writes the div + 1 parameters. 0; -1.
int zwclpclG0(const double* t, const double* v, const double* rad, const double* cpnt,
              const double* cr_xvec, const double* cr_yvec, const double* cr_zvec, int p_flag,
              int div, int* num_p, double* cp_head, double* cp_prm);
// Line profile: its points at brk[0..dev_crv]. 0; -1 not a line; -2 dev_crv.
int ywclpcsG1(const YBcrv* bcrv_p, int dev_crv, const double* brk, const double* tol,
              double* pnt);
// Circle and ellipse profiles: dev_crv arcs brk[c-1]..brk[c] of dev_sgm
// steps, dev_crv dev_sgm + 1 hull points. 0; -1 a count; -9 a ring failed.
int ywclpcsG2(const YCirAtr* atr, int dev_crv, int dev_sgm, const double* brk,
              const double* tol, double* pnt);
int ywclpcsG3(const YElpAtr* atr, int dev_crv, int dev_sgm, const double* brk,
              const double* tol, double* pnt);
// Control points of segments sgm[0]..sgm[1] of a non-rational Bezier-
// segmented curve (wrapping on a periodic one). 0; -1; -50.
int ywclpcsG4(const YCrvExp* crv_exp_p, const int* sgm, double* pnt);
// The same for any other free curve through its Bezier segment form.
// 0; -1; -9.
int ywclpcsG5(const YBcrv* bcrv_p, const int* sgm, double* pnt);
