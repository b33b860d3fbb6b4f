// Shared set-up of the curve/curve intersection tests: a fixture that keeps
// the curves a test makes and checks that no kernel memory is left, curve
// makers with plain arguments, and whether the point queries on curves
// that some solvers call are built in this program.
#pragma once

#include <gtest/gtest.h>

#include "kernel/intersect/yintersect.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace xtest {

using ctest::V3;

class XccTest : public ctest::ConstructTest {
 protected:
  // Segment from p to q (parameter 0 at p, the distance along a unit
  // direction); reversed: the same points with the range running back.
  YCrv* Seg(int dim, const V3& p, const V3& q, bool reversed = false);
  // Segment pnt + t dir (dir made unit) for t from ts to te.
  YCrv* SegT(int dim, const V3& pnt, const V3& dir, double ts, double te);
  // Infinite line through p along d.
  YCrv* Line(int dim, const V3& p, const V3& d);
  // Full circle (normal +z in the plane).
  YCrv* Circle(int dim, const V3& c, double r, const V3& n = {0, 0, 1});
  // Arc of the circle of Circle() over ts..te (te < ts runs backwards).
  YCrv* Arc(int dim, const V3& c, double r, double ts, double te, const V3& n = {0, 0, 1});
  // Bezier-segmented open or periodic free curve.
  YCrv* Bezier(int dim, int deg, int nsgm, const double* cp, const double* brk,
               int period = 0);
};

}  // namespace xtest
