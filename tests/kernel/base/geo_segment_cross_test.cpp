// Crossings of lines and segments: crossing points built from a known point
// must come back on both elements at their parameters; touching, overlapping
// and separated segments give their answers with exact end points.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Dist;
using geotest::Lerp;

constexpr double kTold = 1e-3;
constexpr double kTola = 1e-3;

void ExpectAllZero(const double* x) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(x[i], 0.0) << i;
}

TEST(GeoLineCrossTest, TwoDimensionalParallelLines) {
  const double p1[3] = {0, 0, 0}, d1[3] = {1, 0, 0};
  const double d2[3] = {1, 0.5 * kTola, 0};
  const double near[3] = {0, 0.5 * kTold, 0}, far[3] = {0, 2 * kTold, 0};
  double x[9];
  EXPECT_EQ(zxln00(2, 2, p1, d1, 2, near, d2, kTold, kTola, x), 2);
  ExpectAllZero(x);
  EXPECT_EQ(zxln00(2, 2, p1, d1, 2, far, d2, kTold, kTola, x), 1);
  ExpectAllZero(x);
}

TEST(GeoLineCrossTest, CrossingLinesMeetOnBoth) {
  struct Case {
    int dim;
    double p1[3], d1[3], p2[3], d2[3];
  };
  const Case cases[] = {
      {2, {0, 0, 0}, {1, 2, 0}, {5, 0, 0}, {-1, 1, 0}},
      {3, {1, 1, 1}, {1, 0, 0}, {3, -2, 1}, {0, 2, 0}},
      {3, {0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    double x[9];
    ASSERT_EQ(zxln00(c.dim, c.dim, c.p1, c.d1, c.dim, c.p2, c.d2, kTold, kTola, x), 0);
    for (int i = 0; i < c.dim; ++i) {
      EXPECT_NEAR(x[i], c.p1[i] + x[3] * c.d1[i], 1e-12);
      EXPECT_NEAR(x[4 + i], c.p2[i] + x[7] * c.d2[i], 1e-12);
      EXPECT_NEAR(x[i], x[4 + i], 1e-12);
    }
    EXPECT_NEAR(x[8], 0.0, 1e-12);
  }
}

TEST(GeoLineCrossTest, NearlyParallelThreeDimensionalLines) {
  // Unit directions 1e-6 radians apart: the normal equations are too
  // singular, so the lines are taken as parallel.
  const double p1[3] = {0, 0.5 * kTold, 0}, d1[3] = {std::cos(1e-6), std::sin(1e-6), 0};
  const double p2[3] = {0, 0, 0}, d2[3] = {1, 0, 0};
  double x[9];
  EXPECT_EQ(zxln00(3, 3, p1, d1, 3, p2, d2, kTold, kTola, x), 2);
  ExpectAllZero(x);
  const double off[3] = {0, 0, 2 * kTold};
  ASSERT_EQ(zxln00(3, 3, off, d1, 3, p2, d2, kTold, kTola, x), 1);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[2], 2 * kTold);
  EXPECT_EQ(x[3], 0.0);
  EXPECT_NEAR(x[4], 0.0, 1e-15);
  EXPECT_NEAR(x[7], 0.0, 1e-15);
  EXPECT_NEAR(x[8], 2 * kTold, 1e-15);
}

TEST(GeoLineCrossTest, SkewLinesApart) {
  const double p1[3] = {0, 0, 0}, d1[3] = {1, 0, 0};
  const double p2[3] = {3, -4, 2 * kTold}, d2[3] = {0, 1, 0};
  double x[9];
  ASSERT_EQ(zxln00(3, 3, p1, d1, 3, p2, d2, kTold, kTola, x), 1);
  EXPECT_NEAR(x[8], 2 * kTold, 1e-15);
  EXPECT_DOUBLE_EQ(x[3], 3.0);
  EXPECT_DOUBLE_EQ(x[7], 4.0);
}

TEST(GeoLineSegmentTest, CrossingInsideAndBeyondTheEnd) {
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  double x[9];
  const double s[3] = {2, -1, 0}, e[3] = {2, 3, 0};
  ASSERT_EQ(zxln02(2, 2, p, d, 2, s, e, kTold, kTola, x), 0);
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  EXPECT_DOUBLE_EQ(x[3], 2.0);
  EXPECT_DOUBLE_EQ(x[7], 0.25);
  // The carrying line crosses 0.1 told beyond the end point.
  const double s2[3] = {2, -1, 0}, e2[3] = {2, -0.1 * kTold, 0};
  ASSERT_EQ(zxln02(2, 2, p, d, 2, s2, e2, kTold, kTola, x), 0);
  EXPECT_EQ(x[7], 1.0);
  EXPECT_EQ(x[4], e2[0]);
  EXPECT_EQ(x[5], e2[1]);
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  EXPECT_NEAR(x[8], 0.1 * kTold, 1e-15);
  const double e3[3] = {2, -0.5, 0};
  EXPECT_EQ(zxln02(2, 2, p, d, 2, s2, e3, kTold, kTola, x), 1);
}

TEST(GeoLineSegmentTest, ShortSegmentIsAPoint) {
  const double told = 1.0 / 1024;  // exact lengths below
  const double p[3] = {0, 0, 0}, d[3] = {0, 1, 0};
  const double s[3] = {0.5 * told, 7, 0}, e[3] = {0.5 * told, 7 + 0.5 * told, 0};
  double x[9];
  ASSERT_EQ(zxln02(2, 2, p, d, 2, s, e, told, kTola, x), 0);
  EXPECT_EQ(x[4], s[0]);
  EXPECT_EQ(x[5], s[1]);
  EXPECT_EQ(x[7], 0.0);
  EXPECT_DOUBLE_EQ(x[3], 7.0);
  EXPECT_DOUBLE_EQ(x[8], 0.5 * told);
  // A segment of length exactly told is not a point here: it lies along
  // the line within told.
  const double e2[3] = {0.5 * told, 7 + told, 0};
  ASSERT_EQ(zxln02(2, 2, p, d, 2, s, e2, told, kTola, x), 2);
}

// Two segments through the point X along directions u and v, X at the
// given fractions of each.
struct CrossCase {
  double X[3], u[3], v[3], f1, f2, l1, l2;
};

TEST(GeoSegmentCrossTest, CrossingsSatisfyBothSegments) {
  const CrossCase cases[] = {
      {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 0.5, 0.5, 2, 2},
      {{-4, 0.5, 2}, {0.3, -0.4, 0.5}, {1, 1, -1}, 0.2, 0.9, 5, 3},
      {{0, 0, 0}, {1, 1e-2, 0}, {1, -1e-2, 0}, 0.37, 0.61, 10, 10},
      {{7, 7, 7}, {0, 0, 1}, {1, 0, 1}, 0.999, 0.001, 4, 8},
  };
  for (const CrossCase& c : cases) {
    double s1[3], e1[3], s2[3], e2[3];
    const double n1 = geotest::Norm(c.u), n2 = geotest::Norm(c.v);
    for (int i = 0; i < 3; ++i) {
      s1[i] = c.X[i] - c.f1 * c.l1 * c.u[i] / n1;
      e1[i] = s1[i] + c.l1 * c.u[i] / n1;
      s2[i] = c.X[i] - c.f2 * c.l2 * c.v[i] / n2;
      e2[i] = s2[i] + c.l2 * c.v[i] / n2;
    }
    double x[9];
    ASSERT_EQ(zxln01(3, 3, s1, e1, 3, s2, e2, kTold, kTola, x), 0) << c.X[0];
    double p[3], q[3];
    Lerp(s1, e1, x[3], p);
    Lerp(s2, e2, x[7], q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(x[i], p[i], 1e-12);
      EXPECT_NEAR(x[4 + i], q[i], 1e-12);
      EXPECT_NEAR(x[i], c.X[i], 1e-9);
    }
    EXPECT_NEAR(x[3], c.f1, 1e-9);
    EXPECT_NEAR(x[7], c.f2, 1e-9);
    EXPECT_NEAR(x[8], 0.0, 1e-9);
  }
}

TEST(GeoSegmentCrossTest, CollinearEndContactsOverlapsAndGaps) {
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, c[3] = {3, 3, 0};
  double x[9];
  // End to end, pointing apart: exact end points.
  ASSERT_EQ(zxln01(3, 3, a, b, 3, b, c, kTold, kTola, x), 0);
  EXPECT_EQ(x[3], 1.0);
  EXPECT_EQ(x[7], 0.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(x[i], b[i]);
    EXPECT_EQ(x[4 + i], b[i]);
  }
  // Reaching inside the other: overlap.
  const double m[3] = {2, 2, 0};
  EXPECT_EQ(zxln01(3, 3, a, m, 3, b, c, kTold, kTola, x), 2);
  ExpectAllZero(x);
  // A gap wider than told.
  const double g[3] = {1 + 2 * kTold, 1 + 2 * kTold, 0};
  EXPECT_EQ(zxln01(3, 3, a, b, 3, g, c, kTold, kTola, x), 1);
  ExpectAllZero(x);
  // Start to start, the second reversed.
  ASSERT_EQ(zxln01(3, 3, b, c, 3, b, a, kTold, kTola, x), 0);
  EXPECT_EQ(x[3], 0.0);
  EXPECT_EQ(x[7], 0.0);
}

TEST(GeoSegmentCrossTest, TJunctionShortOfTheBar) {
  const double bs[3] = {-1, 0, 0}, be[3] = {1, 0, 0};
  const double ss[3] = {0.2, 1, 0}, se[3] = {0.2, 0.5 * kTold, 0};
  double x[9];
  ASSERT_EQ(zxln01(3, 3, ss, se, 3, bs, be, kTold, kTola, x), 0);
  EXPECT_EQ(x[3], 1.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(x[i], se[i]);
  EXPECT_NEAR(x[4], 0.2, 1e-15);
  EXPECT_NEAR(x[5], 0.0, 1e-15);
  EXPECT_NEAR(x[7], 0.6, 1e-15);
  EXPECT_NEAR(x[8], 0.5 * kTold, 1e-15);
  // Farther than told: no crossing.
  const double far[3] = {0.2, 2 * kTold, 0};
  EXPECT_EQ(zxln01(3, 3, ss, far, 3, bs, be, kTold, kTola, x), 1);
}

TEST(GeoSegmentCrossTest, ProjectedCrossingLiftedToEachHeight) {
  const double s1[3] = {0, 0, 1}, e1[3] = {2, 2, 3};
  const double s2[3] = {0, 2, -5}, e2[3] = {2, 0, 5};
  double x[9];
  ASSERT_EQ(zxln01(2, 3, s1, e1, 3, s2, e2, kTold, kTola, x), 0);
  EXPECT_NEAR(x[0], 1.0, 1e-12);
  EXPECT_NEAR(x[1], 1.0, 1e-12);
  EXPECT_NEAR(x[3], 0.5, 1e-12);
  EXPECT_NEAR(x[7], 0.5, 1e-12);
  EXPECT_NEAR(x[2], 2.0, 1e-12);
  EXPECT_NEAR(x[6], 0.0, 1e-12);
  // In 3D they pass 2 apart.
  EXPECT_EQ(zxln01(3, 3, s1, e1, 3, s2, e2, kTold, kTola, x), 1);
}

TEST(GeoSegmentCrossTest, PointLikeSegments) {
  const double told = 1.0 / 1024;  // exact lengths below
  const double s[3] = {0, 0, 0}, e[3] = {4, 0, 0};
  const double p[3] = {1, 0.5 * told, 0}, pe[3] = {1 + told, 0.5 * told, 0};
  double x[9];
  // Length exactly told counts as a point.
  ASSERT_EQ(zxln01(3, 3, p, pe, 3, s, e, told, kTola, x), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(x[i], p[i]);
  EXPECT_EQ(x[3], 0.0);
  EXPECT_DOUBLE_EQ(x[7], 0.25);
  EXPECT_DOUBLE_EQ(x[8], 0.5 * told);
  ASSERT_EQ(zxln01(3, 3, s, e, 3, p, pe, told, kTola, x), 0);
  EXPECT_DOUBLE_EQ(x[3], 0.25);
  EXPECT_EQ(x[7], 0.0);
  const double q[3] = {1, 0, 0};
  ASSERT_EQ(zxln01(3, 3, p, p, 3, q, q, told, kTola, x), 0);
  EXPECT_DOUBLE_EQ(x[8], 0.5 * told);
  const double r[3] = {1, 1, 0};
  EXPECT_EQ(zxln01(3, 3, p, p, 3, r, r, told, kTola, x), 1);
  EXPECT_EQ(zxln01(3, 4, s, e, 3, p, pe, told, kTola, x), -9);
}

TEST(GeoSegmentCrossTest, SettleAgainstSegments) {
  // Carrying lines cross at (5, 0), beyond the end of segment 1 by far.
  const double s1[3] = {0, 0, 0}, e1[3] = {1, 0, 0};
  const double s2[3] = {5, -1, 0}, e2[3] = {5, 1, 0};
  double x[9] = {5, 0, 0, 5, 5, 0, 0, 1, 0};
  ASSERT_EQ(zxlnDa(3, 3, s1, e1, 3, s2, e2, kTold, kTola, x), 1);
  double y[9];
  EXPECT_EQ(zxln01(3, 3, s1, e1, 3, s2, e2, kTold, kTola, y), 1);
  // Within told of the end: settles on the end point.
  const double s3[3] = {1 + 0.5 * kTold, -1, 0}, e3[3] = {1 + 0.5 * kTold, 1, 0};
  ASSERT_EQ(zxln01(3, 3, s1, e1, 3, s3, e3, kTold, kTola, y), 0);
  EXPECT_EQ(y[3], 1.0);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_NEAR(y[7], 0.5, 1e-12);
  EXPECT_NEAR(y[8], 0.5 * kTold, 1e-15);
  EXPECT_LE(Dist(y, y + 4), kTold);
}

}  // namespace
