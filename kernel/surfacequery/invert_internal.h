// Parts of the inversion of points to surface parameters that only
// kernel/surfacequery uses.
#pragma once

#include "kernel/surfacequery/yinvert.h"

// Inversion by nearest-point searches from control-net starts (tabulated
// cylinder, surface of revolution, free surface). 0 or 1 as yvsp01; -9; -30.
int yvspD0(const YBsrf* bsrf_p, const double* pnt, const double* tol, double* uv,
           int* uvio_p);
// Up to max_uv (1..3) start pairs from the control points nearest to pnt,
// nearest first. 0 max_uv found; 1 fewer; -1; -9; -10; -50.
int yvspD1(const YBsrf* bsrf_p, const double* pnt, const double* tol, int max_uv,
           int* num_uv_p, double* init_uv);
// yvspD1 for a tabulated cylinder. 0; 1 fewer pairs; -1; -9; -10.
int yvspD2(const YBsrf* bsrf_p, const double* pnt, const double* tol, int max_uv,
           int* num_uv_p, double* init_uv);
// Cylinder coordinates of the foot of pntcon on the nearest generating line
// of a cone. Always 0.
int yvspD3(const double* pntcon, const double* cpnt, double radius, double pos,
           const double* cn_xvec, const double* cn_yvec, const double* cn_zvec, double* uv);

// Nearest points on base surfaces (ynps10, ynps11): kernel/surfacequery/ynearsurf.h.

// Nearest point on a surface of revolution of a line (axis rev_org,
// rev_vec; generatrix drc_org + t drc_vec, both directions of unit length;
// calculation range ts..te, +-1e20 and beyond counting as absent): the
// parameters uv (turning angle, line parameter). 0; -2; -30.
int ynpsQ2(const double* point, const double* rev_org, const double* rev_vec,
           const double* drc_org, const double* drc_vec, double ts, double te, int rlflag,
           const double* tol, double* uv);
// The annulus, double cone and hyperboloid of ynpsQ2 about an axis already
// oriented by the turning sense. 0; -9.
int ynpsQ2_01(const double* point, const double* rev_org, const double* rev_vec,
              const double* drc_org, const double* drc_vec, double* uv);

// Nearest point on a surface turned from a circle or an ellipse (center,
// semi-axes a and b along x and y) within the calculation range: the
// parameters uv (turning angle, conic parameter). 0; 2 v undetermined.
int ynpsQ3(const double* point, const double* rev_org, const double* rev_vec,
           const YBcrv* bcrv_p, const double* center, double a, double b, const double* x,
           const double* y, const YaPrmRange* prm_range_p, int rlflag, const double* tol,
           double* uv);
// The conic parameter uv[1] whose circle about the axis is nearest to the
// point at distance r from the axis with foot org. Always 0.
int ynpsQ3_01(double r, const double* org, const double* rev_vec, const double* center,
              double a, double b, const double* xx, const double* yy,
              const YaPrmRange* prm_range_p, double* uv);

// Nearest point on a surface turned from a non-rational Bezier-form curve
// (degree ord, nsgm segments with breaks brk and control points cp; period
// -1.0 when not periodic) within the calculation range: uv. 0; 1 u
// undetermined (the curve lies on the axis); or the curve query's status.
int ynpsQ4(const double* point, const double* rev_org, const double* rev_vec,
           const YBcrv* bcrv_p, int ord, int nsgm, const double* brk, const double* cp,
           double period, const YaPrmRange* prm_range_p, int rlflag, const double* tol,
           double* uv);
// The curve parameter uv[1] whose circle about the axis is nearest to the
// point at distance r from the axis with foot org, and the curve point xyz.
// Always 0.
int ynpsQ4_01(double r, const double* org, const double* rev_vec, int ord, int nsgm,
              const double* brk, const double* cp, double period,
              const YaPrmRange* prm_range_p, double* uv, double* xyz);
// The smallest squared circle distance f0_p over local parameters lb..ub of
// one segment and its local parameter v_p. Always 0.
int ynpsQ4_02(double r, const double* org, const double* rev_vec, int ord, const double* cp,
              double lb, double ub, double* f0_p, double* v_p);
// Squared circle distance, its first two derivatives and the Newton step at
// the local parameter v of one segment. Always 0.
int ynpsQ4_03(double r, const double* org, const double* rev_vec, int ord, const double* cp,
              double v, double* f0, double* f1, double* f2, double* step);

// ---- Inversion of points near base surfaces and on trimmed surfaces ----
// Inversion drivers of free surfaces: the patch walk of plain bicubic nets
// (0 within tol[0]; 1 farther; 2 no solution; -9) and the area-division
// search of the others (0; -10; -30).
int yvspD6(const YBsrf* bsrf, const double* pnt, const double* tol, double tolh, double* uv,
           double* srfpnt, double* dist, int* uvio);
int yvspD7(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double tolh, double* uv, double* srfpnt, double* dist, int* uvio);
int yvspD8(const YBsrf* bsrf, const double* pnt, const double* tol, double tolh,
           double* hpnt, double* huv, double* hdist_p, int* hstat_p);
int yvspD9(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double tolh, double* hpnt, double* huv, double* hdist_p, int* hstat_p);
