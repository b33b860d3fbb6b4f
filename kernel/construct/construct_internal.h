// Parts of the curve constructions that only kernel/construct uses: the
// workers of the circle and arc makers (the arc through three points among
// them), of the free-curve makers and of the transforms, the points along a
// line segment and a surface helper of the other construction families.
#pragma once

#include "kernel/construct/yconstruct.h"

// ---------------------------------------------------------------------------
// Circular arc through three points
// ---------------------------------------------------------------------------

// Centre (x, y) and radius r of the circle through three plane points: 1
// solved; 0 no centre. told is not used.
int ycclA0(double xa, double ya, double xb, double yb, double xc, double yc, double* x,
           double* y, double* r, double told);
// a x + b y + c = 0, d x + e y + f = 0: 1 solved; 0 when |a e - d b| < eps.
int ywslvclC0(double a, double b, double c, double d, double e, double f, double* x, double* y,
              double eps);
// Fills the circle block crv as the plane arc about (x, y) with radius r
// from point1 through point2 to point3 (their x and y). 0.
int ycclC0(double x, double y, double r, const double* point1, const double* point2,
           const double* point3, YCrv* crv);

// ---------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------

// The base-curve workers of yfcv00 and yfcv05.
int yfbc00(int dim, YBcrv* bcrv_p, const double* t_mtr);
int yfbc05(int dim, YBcrv* bcrv_p, const double* vec);

// ---------------------------------------------------------------------------
// Points along a line segment
// ---------------------------------------------------------------------------

// (1 - prm) spnt + prm epnt. 0 when 0 <= prm <= 1, else 1.
int zvln01(int dim, const double* spnt, const double* epnt, double prm, double* pnt_lin);

// ---------------------------------------------------------------------------
// Surface helpers of other construction families
// ---------------------------------------------------------------------------

// Break alignment of a trimmed free surface to its parameter area: 0 breaks
// inserted (result in *srfo_p), 1 none (a copy with the new area);
// negative failure (*srfo_p null).
int ymfsM00(const YSrf* srf_p, const double* tol, YSrf** srfo_p);
// Foot pp_xyz (parameter pp_prm) of pt_xyz on the line through linxyz along
// the unit linvec, and the distance len. 1 when len is not above tol, else 0.
int zhplG0(const double* pt_xyz, const double* linvec, const double* linxyz, double tol,
           double* pp_prm, double* pp_xyz, double* len);
