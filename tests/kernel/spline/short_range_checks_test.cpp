// Short-range checks of bounded copies against lengths known in closed form
// (lines, circles, ellipses) and chords of free curves built from points.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/spline/spline_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::FreeShape;

class ShortRangeTest : public bctest::BoundedCopyTest {
 protected:
  // A polyline as a degree-1 free curve with one segment per chord.
  YCrv* Polyline(const std::vector<evaltest::V3>& pts, int form = YOPEN) {
    FreeShape s;
    s.m = 1;
    s.unimlt = 1;
    s.form = form;
    for (size_t i = 0; i < pts.size(); ++i) {
      s.brk.push_back(static_cast<double>(i));
      for (int c = 0; c < 3; ++c) s.cp.push_back(pts[i][c]);
    }
    return Free(s);
  }
};

TEST_F(ShortRangeTest, LineLengthAgainstTheToleranceIsStrict) {
  YCrv* l = Line({1, 1, 0}, {1, 0, 0});
  const double t1[2] = {1.0, 0.0}, t05[2] = {0.5, 0.0};
  EXPECT_EQ(ydcvA5(l->bcrv_p, 0, 0.0, 0.5, t1), 3);
  EXPECT_EQ(ydcvA5(l->bcrv_p, 0, 0.0, 0.5, t05), 0);  // equal is not below
  EXPECT_EQ(ydcvA5(l->bcrv_p, 0, 0.5, 0.0, t05), 0);  // either order
  EXPECT_EQ(ydcvA5(l->bcrv_p, 0, 0.3, 0.3 + 1e-16, t05), -4);
}

TEST_F(ShortRangeTest, CircleArcLengthAndAVanishingArc) {
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0);
  const double tol[2] = {0.5, 0.0};
  EXPECT_EQ(ydcvA5(c->bcrv_p, 0, 1.0, 1.2, tol), 3);   // 0.4
  EXPECT_EQ(ydcvA5(c->bcrv_p, 0, 1.0, 1.25, tol), 0);  // exactly 0.5
  EXPECT_EQ(ydcvA5(c->bcrv_p, 0, 1.0, 1.0 + 1e-16, tol), -4);
}

TEST_F(ShortRangeTest, EllipseOverMoreThanHalfATurnIsNeverShort) {
  YCrv* e = Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, 1.0);
  const double huge[2] = {1e9, 0.0}, tol[2] = {1.0, 0.0};
  EXPECT_EQ(ydcvA5(e->bcrv_p, 0, 0.0, 4.0, huge), 0);
  // Chord between the points at 0 and pi/2: sqrt(10).
  EXPECT_EQ(ydcvA5(e->bcrv_p, 0, 0.0, 1.5707963267948966, huge), 3);
  const double just_below[2] = {std::sqrt(10.0) - 1e-9, 0.0};
  const double just_above[2] = {std::sqrt(10.0) + 1e-9, 0.0};
  EXPECT_EQ(ydcvA5(e->bcrv_p, 0, 0.0, 1.5707963267948966, just_below), 0);
  EXPECT_EQ(ydcvA5(e->bcrv_p, 0, 0.0, 1.5707963267948966, just_above), 3);
  EXPECT_EQ(ydcvA5(e->bcrv_p, 0, 0.0, 1.5707963267948966, tol), 0);
}

TEST_F(ShortRangeTest, FreeCurveByThreeChordsOrAllSegments) {
  YCrv* p = Polyline({{0, 0, 0}, {0.1, 0, 0}, {5.1, 0, 0}, {10.1, 0, 0}});
  const double tol[2] = {0.2, 0.0};
  EXPECT_EQ(ydcvA5(p->bcrv_p, 0, 1.0, 1.03, tol), 3);  // 0.15 long
  EXPECT_EQ(ydcvA5(p->bcrv_p, 0, 0.0, 3.0, tol), 0);
  // All segments: one chord of 0.1 below the tolerance.
  EXPECT_EQ(ydcvA5(p->bcrv_p, 1, 0.0, 0.0, tol), 2);
  const double big[2] = {20.0, 0.0};
  EXPECT_EQ(ydcvA5(p->bcrv_p, 1, 0.0, 0.0, big), 3);  // 3 replaces 2
}

TEST_F(ShortRangeTest, ChordsOfTheEndSegments) {
  const double tol[2] = {0.2, 0.0};
  YCrv* p = Polyline({{0, 0, 0}, {0.1, 0, 0}, {5.1, 0, 0}, {10.1, 0, 0}});
  EXPECT_EQ(ydcvD1(p->bcrv_p, 0, tol), 2);
  EXPECT_EQ(ydcvD1(p->bcrv_p, 1, tol), 0);
  YCrv* q = Polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0.15, 0}});
  EXPECT_EQ(ydcvD1(q->bcrv_p, 0, tol), 2);  // the last chord
  YCrv* r = Polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(ydcvD1(r->bcrv_p, 0, tol), 0);
}

TEST_F(ShortRangeTest, OneSegmentCurveTakesItsLastChordAsLongEnough) {
  const double tol[2] = {0.4, 0.0};
  YCrv* p = Polyline({{0, 0, 0}, {0.5, 0, 0}});
  EXPECT_EQ(ydcvD1(p->bcrv_p, 0, tol), 0);
  const double big[2] = {0.6, 0.0};
  EXPECT_EQ(ydcvD1(p->bcrv_p, 0, big), 3);
}

TEST_F(ShortRangeTest, WholeCurveShortOrWithoutLength) {
  const double tol[2] = {1.0, 0.0};
  YCrv* p = Polyline({{0, 0, 0}, {0.3, 0, 0}, {0.6, 0, 0}});
  EXPECT_EQ(ydcvD1(p->bcrv_p, 0, tol), 3);
  EXPECT_EQ(ydcvD1(p->bcrv_p, 1, tol), 3);
  // A closed curve whose break points are all one point.
  YCrv* z = Polyline({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, YCLOSE);
  EXPECT_EQ(ydcvD1(z->bcrv_p, 0, tol), -4);
  EXPECT_EQ(ydcvD1(z->bcrv_p, 1, tol), -4);
  EXPECT_EQ(ydcvA5(z->bcrv_p, 1, 0, 0, tol), -4);
}

TEST_F(ShortRangeTest, NotAFreeCurveIsRefused) {
  YCrv* l = Line({0, 0, 0}, {1, 0, 0});
  const double tol[2] = {1.0, 0.0};
  EXPECT_EQ(ydcvD1(l->bcrv_p, 0, tol), -30);
}

}  // namespace
