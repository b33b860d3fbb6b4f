// Enclosing cylinders of bounded curves: an axis segment and a radius such
// that every point of the curve lies within the radius of the axis and,
// along the axis, within the segment widened by the distance tolerance. The
// cylinder comes in closed form from the curve's data (no sampling): lines,
// circles and ellipses from their attributes, elliptic arcs from their chord
// and apex, free curves from the control points that act on the range.
//
// Statuses: 0; 1 an unbounded line (no cylinder, record untouched); -1 bad
// curve data; -9 a direction of the construction has no length or a
// sub-operation failed; -30 an inquiry of the free-curve worker failed; -50
// an unsupported curve kind. Failures are reported through BdgErrSts.
#pragma once

#include "kernel/base/ykernel.h"

// The enclosing cylinder of a curve. In dimension 2 the z values are 0.
struct YCrvCyl {
  double spnt[3];            // start point of the axis segment
  double epnt[3];            // end point of the axis segment
  double radius;             // radius around the axis segment
};
static_assert(sizeof(YCrvCyl) == 7 * sizeof(double));

// The cylinder of a bounded curve of any kind, widened by tol[0].
int ykcy00(YCrv* crv_p, const double tol[2], YCrvCyl* cyl);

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
