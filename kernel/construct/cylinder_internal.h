// The workers of the enclosing cylinders of curves, by curve kind; only
// kernel/construct uses them.
#pragma once

#include "kernel/construct/ycylinder.h"

// Workers by curve kind, each (curve, tol, cylinder): line segment (no
// status of its own), circle, circular arc, ellipse, elliptic arc, a
// non-rational Bezier-segmented free curve, any other free curve.
int ykcy00_01(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00_02(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00_03(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00_04(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00_05(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00_06(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);
int ykcy00N0(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);

// The common last step: spnt = C + h U, epnt = C - h U (z 0 in dimension
// 2), radius = r + tol[0].
void ykcy00_91(int dim, const double C[3], const double U[3], double r, double h,
               const double tol[2], YCrvCyl* cyl);

// Ellipse geometry in the ellipse's own plane (x along base_x; the ellipse
// point of parameter t is (a cos t, b sin t)).
// A plane point (x, y, z along the normal n) mapped into space; out may be
// p. 0; -9 a base vector shorter than tol[0].
int ykcy00_92(int dim, const double C[3], const double bx[3], const double by[3],
              const double n[3], const double p[3], const double tol[2], double out[3]);
// Unit tangent at the ellipse point p. 0; -9.
int ykcy00_93(double a, double b, const double p[2], const double tol[2], double tan[2]);
// The two ellipse points whose tangent is parallel to dir (x and y of each
// written). 0; -9 a degenerate ellipse.
int ykcy00_94(double a, double b, const double dir[2], const double tol[2], double q[2][3]);
// Whether the ellipse point p (radii a, b) lies on the arc ts .. te (either
// order): 0 on the arc, 1 on the rest of the ellipse; -9 p at the centre.
int ykcy00_95(double ts, double te, const double p[2], const double tol[2], double a, double b);

// 1-based numbers of the first and last control point of the Bezier
// segments that a free curve's range touches. 0; -9 the range has no
// direction.
int ykcy00_96(YCrv* crv_p, int* first, int* last);
