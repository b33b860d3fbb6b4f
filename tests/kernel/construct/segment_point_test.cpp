// Points along a line segment: the signed distance beyond the foot of a
// reference point, snapping to the ends within the tolerance, and the
// relative parameter, against the plain formula.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yconstruct.h"

namespace {

struct AlongCase {
  const char* name;
  double pnt1[3];
  double dist;
  int stat;
  double prm;  // expected relative parameter
};

// Segment from (1, 1, 1) to (4, 5, 1): length 5 along (0.6, 0.8, 0).
const double kS[3] = {1, 1, 1}, kE[3] = {4, 5, 1};
const double kTold = 0.01;

TEST(SegmentPoint, SignedDistanceFromTheFootSnapsToTheEnds) {
  const AlongCase cases[] = {
      {"start itself", {1, 1, 1}, 0.0, 0, 0.0},
      {"middle", {1, 1, 1}, 2.5, 0, 0.5},
      {"exactly the end", {1, 1, 1}, 5.0, 0, 1.0},
      {"snap to start at -told", {1, 1, 1}, -0.01, 0, 0.0},
      {"snap to end at len + told", {1, 1, 1}, 5.01, 0, 1.0},
      {"before the start", {1, 1, 1}, -0.02, 1, -0.004},
      {"past the end", {1, 1, 1}, 5.5, 1, 1.1},
      // Only the foot of pnt1 counts: (4, 5, 1) + 3 (-0.8, 0.6, 0) + (0, 0, 2).
      {"reference off the line", {1.6, 6.8, 3}, -1.0, 0, 0.8},
      {"negative distance from the far end", {4, 5, 1}, -4.0, 0, 0.2},
  };
  for (const AlongCase& c : cases) {
    SCOPED_TRACE(c.name);
    double p2[3] = {-7, -7, -7}, prm = -9;
    EXPECT_EQ(zlpa01(3, kS, kE, c.pnt1, c.dist, kTold, p2, &prm), c.stat);
    EXPECT_NEAR(prm, c.prm, 1e-13);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p2[i], (1 - c.prm) * kS[i] + c.prm * kE[i], 1e-13) << i;
  }
}

TEST(SegmentPoint, SnappedPointsAreTheEndsExactly) {
  double p2[3], prm;
  EXPECT_EQ(zlpa01(3, kS, kE, kS, -0.005, kTold, p2, &prm), 0);
  EXPECT_EQ(p2[0], kS[0]);
  EXPECT_EQ(prm, 0.0);
  EXPECT_EQ(zlpa01(3, kS, kE, kS, 5.005, kTold, p2, &prm), 0);
  EXPECT_EQ(p2[1], kE[1]);
  EXPECT_EQ(prm, 1.0);
}

TEST(SegmentPoint, ASegmentWithoutLengthLeavesThePointAlone) {
  const double s[3] = {2, 2, 2};
  const double e[3] = {2, 2, 2 + 1e-19};
  double p2[3] = {9, 9, 9}, prm = 5;
  EXPECT_EQ(zlpa01(3, s, e, s, 1.0, kTold, p2, &prm), 2);
  EXPECT_EQ(prm, 0.0);
  EXPECT_EQ(p2[0], 9.0);
  EXPECT_EQ(p2[2], 9.0);
}

TEST(SegmentPoint, OneDimensionalSegment) {
  const double s[1] = {3}, e[1] = {-1}, r[1] = {2};
  double p2[1], prm;
  EXPECT_EQ(zlpa01(1, s, e, r, 1.0, 1e-9, p2, &prm), 0);
  EXPECT_DOUBLE_EQ(p2[0], 1.0);
  EXPECT_DOUBLE_EQ(prm, 0.5);
}

TEST(SegmentPoint, RelativeParameterPoint) {
  double p[3];
  EXPECT_EQ(zvln01(3, kS, kE, 0.25, p), 0);
  EXPECT_DOUBLE_EQ(p[0], 1.75);
  EXPECT_DOUBLE_EQ(p[1], 2.0);
  EXPECT_EQ(zvln01(3, kS, kE, 1.0, p), 0);
  EXPECT_EQ(zvln01(3, kS, kE, -0.5, p), 1);
  EXPECT_DOUBLE_EQ(p[0], -0.5);
  EXPECT_EQ(zvln01(2, kS, kE, 1.5, p), 1);
  EXPECT_DOUBLE_EQ(p[1], 7.0);
}

}  // namespace
