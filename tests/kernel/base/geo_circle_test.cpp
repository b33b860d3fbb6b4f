// Circles in the xy plane: parameters of points, nearest points and
// crossings of a line and a circle and of two circles. Crossings are checked
// to lie on both elements; parameters against an angle measured apart.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Dist2D;

constexpr double kPi = 3.141592653589793;

// Circle record: radius, centre, normal (0, 0, 1), start at angle a0.
void MakeCircle(double r, double cx, double cy, double a0, double* c) {
  const double rec[10] = {r, cx, cy, 0, 0, 0, 1, cx + r * std::cos(a0), cy + r * std::sin(a0), 0};
  for (int i = 0; i < 10; ++i) c[i] = rec[i];
}

// Parameter of p on the circle, counter-clockwise from the start point.
double AngleParam(const double* c, const double* p) {
  const double a0 = std::atan2(c[8] - c[2], c[7] - c[1]);
  double a = std::atan2(p[1] - c[2], p[0] - c[1]) - a0;
  while (a < 0) a += 2 * kPi;
  while (a >= 2 * kPi) a -= 2 * kPi;
  return a / (2 * kPi);
}

TEST(GeoCircleParamTest, QuarterTurns) {
  double c[10];
  MakeCircle(2, 1, 1, 0, c);
  double prm = -1;
  const double start[3] = {3, 1, 0}, ccw[3] = {1, 3, 0}, cw[3] = {1, -1, 0};
  EXPECT_EQ(zvcp00(3, c, start, &prm), 0);
  EXPECT_EQ(prm, 0.0);
  EXPECT_EQ(zvcp00(3, c, ccw, &prm), 0);
  EXPECT_DOUBLE_EQ(prm, 0.25);
  EXPECT_EQ(zvcp00(2, c, cw, &prm), 0);
  EXPECT_DOUBLE_EQ(prm, 0.75);
  c[6] = -1;  // seen from the other side
  EXPECT_EQ(zvcp00(3, c, ccw, &prm), 0);
  EXPECT_DOUBLE_EQ(prm, 0.75);
  EXPECT_EQ(zvcp00(4, c, ccw, &prm), -1);
  const double centre[3] = {1, 1, 0};
  EXPECT_EQ(zvcp00(3, c, centre, &prm), 1);
  EXPECT_EQ(prm, 0.0);
}

TEST(GeoLineCircleTest, SecantsCrossOnBothElements) {
  double c[10];
  MakeCircle(1.5, 0.5, -0.5, 0.3, c);
  struct Line {
    double p[3], d[3];
  };
  const double s = std::sqrt(0.5);
  const Line lines[] = {{{0.5, -0.5, 0}, {1, 0, 0}},   // through the centre
                        {{-1, -1.5, 0}, {s, s, 0}},
                        {{1.7, 5, 0}, {0, -1, 0}},
                        {{-1, 0.4, 0}, {0.8, -0.6, 0}}};
  for (const Line& l : lines) {
    int n = 0;
    double a[9], b[9];
    ASSERT_EQ(znlc00(l.p, l.d, c, 1e-6, 1e-6, &n, a, b), 0);
    ASSERT_EQ(n, 2);
    for (const double* r : {a, b}) {
      EXPECT_NEAR(Dist2D(r + 4, c + 1), 1.5, 1e-12);  // on the circle
      const double w[2] = {r[0] - l.p[0], r[1] - l.p[1]};
      EXPECT_NEAR(w[0] * l.d[1] - w[1] * l.d[0], 0.0, 1e-12);  // on the line
      EXPECT_NEAR(r[3], w[0] * l.d[0] + w[1] * l.d[1], 1e-12);
      EXPECT_NEAR(r[8], 0.0, 1e-12);
      EXPECT_NEAR(r[7], AngleParam(c, r + 4), 1e-12);
    }
    // The chord from the distance of the centre to the line.
    const double h = (c[1] - l.p[0]) * l.d[1] - (c[2] - l.p[1]) * l.d[0];
    EXPECT_NEAR(Dist2D(a, b), 2 * std::sqrt(1.5 * 1.5 - h * h), 1e-12);
  }
}

TEST(GeoLineCircleTest, MissesAndTangents) {
  double c[10];
  MakeCircle(1, 0, 0, 0, c);
  const double told = 1e-3, d[3] = {1, 0, 0};
  int n = 0;
  double a[9], b[9];
  const double miss[3] = {-5, 1 + told / 2, 0};
  ASSERT_EQ(znlc00(miss, d, c, told, 0, &n, a, b), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(a[4], 0.0, 1e-15);
  EXPECT_NEAR(a[5], 1.0, 1e-15);
  EXPECT_NEAR(a[8], told / 2, 1e-12);
  EXPECT_DOUBLE_EQ(a[3], 5.0);
  const double graze[3] = {-5, 1 - 1e-8, 0};
  ASSERT_EQ(znlc00(graze, d, c, told, 0, &n, a, b), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(a[4], 0.0, 1e-15);
  EXPECT_NEAR(a[5], 1.0, 1e-15);
  const double bad_dir[3] = {0, 0, 0};
  EXPECT_EQ(znlc00(miss, bad_dir, c, told, 0, &n, a, b), -9);
  const double nan_pnt[3] = {NAN, 0, 0};
  EXPECT_EQ(znlc00(nan_pnt, d, c, told, 0, &n, a, b), -9);
  EXPECT_EQ(n, 0);

  // The intersection answers: 0.5 told outside still meets, 2 told not.
  const double half[3] = {-5, 1 + told / 2, 0}, twice[3] = {-5, 1 + 2 * told, 0};
  EXPECT_EQ(zxlc00(half, d, c, told, 0, &n, a, b), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(zxlc00(twice, d, c, told, 0, &n, a, b), 1);
  EXPECT_EQ(n, 0);
  const double through[3] = {-5, 0, 0};
  EXPECT_EQ(zxlc00(through, d, c, told, 0, &n, a, b), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(zxlc00(through, bad_dir, c, told, 0, &n, a, b), -9);
}

TEST(GeoCircleCircleTest, CrossingsLieOnBothCircles) {
  struct Pair {
    double r1, x1, y1, r2, x2, y2;
  };
  const Pair pairs[] = {{1, 0, 0, 1, 1, 0}, {2, 0, 0, 1, 2.5, 0.5}, {3, 1, 1, 2.5, -1, 2},
                        {1, 0, 0, 5, 4.5, 0}};
  for (const Pair& p : pairs) {
    double c1[10], c2[10];
    MakeCircle(p.r1, p.x1, p.y1, 0.7, c1);
    MakeCircle(p.r2, p.x2, p.y2, -2.0, c2);
    c1[3] = 4;  // heights are not looked at, and zxcr00 clears them
    int n = 0;
    double a[9] = {}, b[9] = {};
    a[2] = b[2] = a[6] = b[6] = 9;
    ASSERT_EQ(zxcr00(c1, c2, 1e-6, 0, &n, a, b), 0);
    ASSERT_EQ(n, 2);
    for (const double* r : {a, b}) {
      EXPECT_NEAR(Dist2D(r, c1 + 1), p.r1, 1e-12);
      EXPECT_NEAR(Dist2D(r, c2 + 1), p.r2, 1e-12);
      EXPECT_NEAR(r[3], AngleParam(c1, r), 1e-12);
      EXPECT_NEAR(r[7], AngleParam(c2, r + 4), 1e-12);
      EXPECT_EQ(r[2], 0.0);
      EXPECT_EQ(r[6], 0.0);
    }
    EXPECT_GT(Dist2D(a, b), 1e-3);
  }
}

TEST(GeoCircleCircleTest, TangentApartAndConcentric) {
  double c1[10], c2[10];
  int n = -1;
  double a[9], b[9];
  MakeCircle(1, 0, 0, 0, c1);
  EXPECT_EQ(zncrD0(c1, c1, 0, 1e-6, 0, &n, a, b), 2);
  EXPECT_EQ(n, 0);
  MakeCircle(2, 0, 0, 0, c2);
  EXPECT_EQ(zncrD0(c1, c2, 1, 1e-6, 0, &n, a, b), 1);
  EXPECT_EQ(n, 0);

  MakeCircle(1, 2, 0, 0, c2);  // externally tangent at (1, 0)
  EXPECT_EQ(zncrD0(c1, c2, 0, 1e-6, 0, &n, a, b), 0);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(a[0], 1.0);
  EXPECT_DOUBLE_EQ(a[4], 1.0);
  EXPECT_NEAR(a[8], 0.0, 1e-15);

  MakeCircle(1, 3, 0, 0, c2);  // apart by 1
  EXPECT_EQ(zncrD0(c1, c2, 0, 1e-6, 0, &n, a, b), 3);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(zncrD0(c1, c2, 1, 1e-6, 0, &n, a, b), 3);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(a[0], 1.0);
  EXPECT_DOUBLE_EQ(a[4], 2.0);
  EXPECT_DOUBLE_EQ(a[8], 1.0);
  EXPECT_EQ(zxcr00(c1, c2, 1e-6, 0, &n, a, b), 1);
  EXPECT_EQ(n, 0);

  // Circle 1 inside circle 2: the pair lies on the side away from C2.
  MakeCircle(5, 1, 0, 0, c2);
  EXPECT_EQ(zncrD0(c1, c2, 1, 1e-6, 0, &n, a, b), 3);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(a[0], -1.0);
  EXPECT_DOUBLE_EQ(a[4], -4.0);
  EXPECT_DOUBLE_EQ(a[8], 3.0);

  // Internally tangent at (-1, 0).
  MakeCircle(2, 1, 0, 0, c2);
  EXPECT_EQ(zncrD0(c1, c2, 0, 1e-6, 0, &n, a, b), 0);
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(a[0], -1.0);
  EXPECT_DOUBLE_EQ(a[4], -1.0);

  c2[0] = -1;
  EXPECT_EQ(zncrD0(c1, c2, 0, 1e-6, 0, &n, a, b), -1);
  EXPECT_EQ(zxcr00(c1, c2, 1e-6, 0, &n, a, b), -1);
  // Same centre with a negative tolerance: still concentric, no division.
  MakeCircle(3, 0, 0, 0, c2);
  EXPECT_EQ(zncrD0(c1, c2, 1, -1.0, 0, &n, a, b), 1);
}

}  // namespace
