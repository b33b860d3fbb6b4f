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
