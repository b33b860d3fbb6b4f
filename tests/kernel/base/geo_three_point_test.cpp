// Tangents through three points: circle tangents are perpendicular to the
// radius of the circumcircle, the parabola passes through the three points,
// and degenerate configurations give their answers.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Cross;
using geotest::Dist;
using geotest::Dot;
using geotest::Norm;

TEST(GeoThreePointTest, UnitCircleTangents) {
  const double p1[3] = {-1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {1, 0, 0};
  const double want[3][2] = {{0, 1}, {1, 0}, {0, -1}};
  for (int pos = 1; pos <= 3; ++pos) {
    double t[3] = {9, 9, 9};
    ASSERT_EQ(ztcp00(2, p1, p2, p3, 0, pos, 1e-9, 1e-6, t), 0);
    EXPECT_NEAR(t[0], want[pos - 1][0], 1e-15);
    EXPECT_NEAR(t[1], want[pos - 1][1], 1e-15);
    EXPECT_EQ(t[2], 9.0);  // dimension 2 writes x and y only
  }
}

TEST(GeoThreePointTest, CircleTangentsInSpace) {
  // Three points of a circle of radius 2 about c in a tilted plane.
  const double c[3] = {1, -2, 3};
  const double e1[3] = {0.6, 0.8, 0}, e2[3] = {0, 0, 1};
  const double angles[3] = {0.3, 1.4, 3.9};
  double p[3][3];
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) {
      p[k][i] = c[i] + 2 * std::cos(angles[k]) * e1[i] + 2 * std::sin(angles[k]) * e2[i];
    }
  }
  double n[3];
  Cross(e1, e2, n);
  for (int pos = 1; pos <= 3; ++pos) {
    double t[3];
    ASSERT_EQ(ztcp00(3, p[0], p[1], p[2], 0, pos, 1e-9, 1e-6, t), 0);
    const double r[3] = {p[pos - 1][0] - c[0], p[pos - 1][1] - c[1], p[pos - 1][2] - c[2]};
    EXPECT_NEAR(Dot(t, r), 0.0, 1e-13);
    EXPECT_NEAR(Dot(t, n), 0.0, 1e-13);
    EXPECT_NEAR(Norm(t), 1.0, 1e-14);
    // Oriented with increasing angle, from point1 towards point3.
    const double along[3] = {-std::sin(angles[pos - 1]) * e1[0] + std::cos(angles[pos - 1]) * e2[0],
                             -std::sin(angles[pos - 1]) * e1[1] + std::cos(angles[pos - 1]) * e2[1],
                             -std::sin(angles[pos - 1]) * e1[2] + std::cos(angles[pos - 1]) * e2[2]};
    EXPECT_NEAR(Dot(t, along), 1.0, 1e-13);
  }
}

// Parabola a2 s^2 + a1 s + a0.
void Parabola(const double* coef, double s, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = coef[i] * s * s + coef[3 + i] * s + coef[6 + i];
}

TEST(GeoThreePointTest, ParabolaPassesThroughThePoints) {
  const double pts[][3][3] = {
      {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
      {{0, 0, 0}, {1, 3, -1}, {5, 4, 2}},
      {{2, 2, 2}, {2.5, 1, 7}, {-3, 0, 1}},
  };
  for (const auto& p : pts) {
    double coef[9];
    ASSERT_EQ(zcfcD0(3, p[0], p[1], p[2], 1e-9, coef), 0);
    const double l1 = Dist(p[0], p[1]), l2 = Dist(p[1], p[2]);
    double q[3];
    Parabola(coef, 0.0, q);
    EXPECT_LT(Dist(q, p[0]), 1e-12);
    Parabola(coef, l1 / (l1 + l2), q);
    EXPECT_LT(Dist(q, p[1]), 1e-12);
    Parabola(coef, 1.0, q);
    EXPECT_LT(Dist(q, p[2]), 1e-12);
    // The tangents of ztcp00 are the parabola's derivatives.
    const double sv[3] = {0.0, l1 / (l1 + l2), 1.0};
    for (int pos = 1; pos <= 3; ++pos) {
      double t[3];
      ASSERT_EQ(ztcp00(3, p[0], p[1], p[2], 1, pos, 1e-9, 1e-6, t), 0);
      double d[3];
      for (int i = 0; i < 3; ++i) d[i] = 2 * coef[i] * sv[pos - 1] + coef[3 + i];
      const double nd = Norm(d);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], d[i] / nd, 1e-13);
    }
  }
}

TEST(GeoThreePointTest, DegenerateConfigurations) {
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, c[3] = {3, 3, 0}, s2 = std::sqrt(0.5);
  double t[3];
  // Collinear: along point1-point2 at the first point, point2-point3 after.
  for (int pos = 1; pos <= 3; ++pos) {
    ASSERT_EQ(ztcp00(3, a, b, c, 0, pos, 1e-9, 1e-6, t), 1);
    EXPECT_NEAR(t[0], s2, 1e-15);
    EXPECT_NEAR(t[1], s2, 1e-15);
    EXPECT_EQ(ztcpD0(3, a, b, c, 1, pos, 1e-9, 1e-6, t), 1);
  }
  // point1 = point2: towards point3.
  const double a2[3] = {1e-10, 0, 0};
  ASSERT_EQ(ztcp00(3, a, a2, c, 0, 2, 1e-9, 1e-6, t), 1);
  EXPECT_EQ(ztcpD0(3, a, a2, c, 0, 2, 1e-9, 1e-6, t), 2);
  EXPECT_NEAR(t[0], s2, 1e-9);
  // With tol_len 0 only 1e-15 counts as coincident.
  EXPECT_EQ(ztcpD0(3, a, a2, c, 0, 2, 0.0, 1e-6, t), 0);
  // point1 = point3.
  EXPECT_EQ(ztcpD0(3, a, b, a, 0, 3, 1e-9, 1e-6, t), 2);
  EXPECT_NEAR(t[0], -s2, 1e-15);
  EXPECT_EQ(ztcpD0(3, a, b, a, 0, 1, 1e-9, 1e-6, t), 2);
  EXPECT_NEAR(t[0], s2, 1e-15);
  // All three together: ztcp00 answers 2 with a zero tangent.
  t[0] = t[1] = t[2] = 5;
  EXPECT_EQ(ztcp00(3, a, a2, a, 0, 1, 1e-9, 1e-6, t), 2);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(t[2], 0.0);
  EXPECT_EQ(ztcpD0(3, a, a2, a, 0, 1, 1e-9, 1e-6, t), 3);
  // Bad arguments.
  EXPECT_EQ(ztcp00(4, a, b, c, 0, 1, 1e-9, 1e-6, t), -1);
  EXPECT_EQ(ztcp00(3, a, b, c, 2, 1, 1e-9, 1e-6, t), -2);
  EXPECT_EQ(ztcp00(3, a, b, c, 0, 4, 1e-9, 1e-6, t), -3);
  EXPECT_EQ(ztcpD0(3, a, b, b, 0, 0, 1e-9, 1e-6, t), 2);  // coincidence needs no position
  const double off[3] = {2, 0, 0};
  EXPECT_EQ(ztcpD0(3, a, b, off, 0, 0, 1e-9, 1e-6, t), -9);
}

TEST(GeoThreePointTest, ParabolaOfCoincidentPoints) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
  double coef[9];
  ASSERT_EQ(zcfcD0(3, a, a, b, 1e-9, coef), 2);  // a straight line
  const double line[9] = {0, 0, 0, 3, 4, 0, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(coef[i], line[i]);
  ASSERT_EQ(zcfcD0(3, a, b, b, 1e-9, coef), 2);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(coef[i], line[i]);
  ASSERT_EQ(zcfcD0(3, a, a, a, 1e-9, coef), 3);
  const double pnt[9] = {0, 0, 0, 0, 0, 0, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(coef[i], pnt[i]);
  // point1 = point3: still a parabola through the points.
  ASSERT_EQ(zcfcD0(3, a, b, a, 1e-9, coef), 2);
  double q[3];
  Parabola(coef, 0.5, q);
  EXPECT_LT(Dist(q, b), 1e-12);
  Parabola(coef, 1.0, q);
  EXPECT_LT(Dist(q, a), 1e-12);
  // Dimension 2 leaves the third components alone.
  for (double& v : coef) v = 7;
  ASSERT_EQ(zcfcD0(2, a, b, a, 1e-9, coef), 2);
  EXPECT_EQ(coef[2], 7.0);
  EXPECT_EQ(coef[5], 7.0);
  EXPECT_EQ(coef[8], 7.0);
  EXPECT_EQ(zcfcD0(1, a, b, a, 1e-9, coef), -1);
}

}  // namespace
