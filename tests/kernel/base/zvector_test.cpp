// Vector arithmetic, angles, box tests and curvature of the kernel,
// checked against hand-worked values and closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ZVectorTest, ArithmeticOnSmallVectors) {
  const double a[3] = {1.0, 2.0, 3.0};
  const double b[3] = {4.0, -1.0, 0.5};
  double out[3];
  double s = 0.0;

  ASSERT_EQ(zqvt01(3, a, b, out), 0);
  EXPECT_DOUBLE_EQ(out[0], -3.0);
  EXPECT_DOUBLE_EQ(out[1], 3.0);
  EXPECT_DOUBLE_EQ(out[2], 2.5);

  ASSERT_EQ(zqvt02(3, a, b, &s), 0);
  EXPECT_DOUBLE_EQ(s, 4.0 - 2.0 + 1.5);

  ASSERT_EQ(zqvt06(2, b + 0, &s), 0);  // (4, -1)
  EXPECT_DOUBLE_EQ(s, std::sqrt(17.0));

  ASSERT_EQ(zqVecScale(3, -2.0, a, out), 0);
  EXPECT_DOUBLE_EQ(out[2], -6.0);
  ASSERT_EQ(zqVecAdd(3, a, b, out), 0);
  EXPECT_DOUBLE_EQ(out[0], 5.0);
  ASSERT_EQ(zqVecMid(3, a, b, out), 0);
  EXPECT_DOUBLE_EQ(out[1], 0.5);
  ASSERT_EQ(zqVecLinCmb(3, 2.0, a, -1.0, b, out), 0);
  EXPECT_DOUBLE_EQ(out[0], -2.0);
  EXPECT_DOUBLE_EQ(out[1], 5.0);
  EXPECT_DOUBLE_EQ(out[2], 5.5);

  // Every n-vector operation refuses n = 0.
  EXPECT_EQ(zqvt01(0, a, b, out), -1);
  EXPECT_EQ(zqvt02(0, a, b, &s), -1);
  EXPECT_EQ(zqvt06(0, a, &s), -1);
  EXPECT_EQ(zqvt04(0, a, &s, out), -1);
  EXPECT_EQ(zqVecScale(0, 1.0, a, out), -1);
  EXPECT_EQ(zqVecAdd(0, a, b, out), -1);
  EXPECT_EQ(zqVecMid(0, a, b, out), -1);
  EXPECT_EQ(zqVecLinCmb(0, 1.0, a, 1.0, b, out), -1);
  EXPECT_EQ(zqvt09(0, a, b, &s, out), -1);
}

TEST(ZVectorTest, OutputMayBeAnInput) {
  double a[3] = {1.0, 2.0, 3.0};
  const double b[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(zqvt01(3, a, b, a), 0);
  EXPECT_DOUBLE_EQ(a[2], 2.0);
  double c[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(zqVecCross(c, b, c), 0);  // x cross z = -y
  EXPECT_DOUBLE_EQ(c[0], 0.0);
  EXPECT_DOUBLE_EQ(c[1], -1.0);
  EXPECT_DOUBLE_EQ(c[2], 0.0);
}

TEST(ZVectorTest, NormalisationThresholdIsOnTheSquaredLength) {
  double len = -1.0, unit[3];
  const double ok[3] = {2.0e-9, 0.0, 0.0};
  ASSERT_EQ(zqvt04(3, ok, &len, unit), 0);
  EXPECT_DOUBLE_EQ(len, 2.0e-9);
  EXPECT_DOUBLE_EQ(unit[0], 1.0);

  const double tiny[3] = {0.0, 5.0e-10, 0.0};
  EXPECT_EQ(zqvt04(3, tiny, &len, unit), -2);
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(unit[1], 5.0e-10);  // the input, unnormalised

  const double zero[3] = {0.0, 0.0, 0.0};
  EXPECT_EQ(zqvt04(3, zero, &len, unit), -2);

  const double v[2] = {3.0, 4.0};
  ASSERT_EQ(zqvt04(2, v, &len, unit), 0);
  EXPECT_DOUBLE_EQ(len, 5.0);
  EXPECT_DOUBLE_EQ(unit[0], 0.6);
  EXPECT_DOUBLE_EQ(unit[1], 0.8);
}

// Vectors whose sum of squares overflows or underflows a double keep their
// lengths and directions: the 3-4-5 triangle scaled by powers of ten.
TEST(ZVectorTest, HugeAndTinyVectorsKeepLengthAndDirection) {
  for (double k : {1e-200, 1e-160, 1e150, 1e160, 1e200, 1e300}) {
    const double v[3] = {3.0 * k, 0.0, -4.0 * k};
    const double len = zqVecNorm(3, v);
    EXPECT_NEAR(len / (5.0 * k), 1.0, 1e-15) << k;
    double l6 = 0.0;
    ASSERT_EQ(zqvt06(3, v, &l6), 0);
    EXPECT_EQ(l6, len) << k;
    double l4 = -1.0, unit[3];
    if (k < 1e-9) {
      EXPECT_EQ(zqvt04(3, v, &l4, unit), -2) << k;  // too short to normalise
      continue;
    }
    ASSERT_EQ(zqvt04(3, v, &l4, unit), 0) << k;
    EXPECT_NEAR(l4 / (5.0 * k), 1.0, 1e-15) << k;
    EXPECT_NEAR(unit[0], 0.6, 1e-15) << k;
    EXPECT_EQ(unit[1], 0.0) << k;
    EXPECT_NEAR(unit[2], -0.8, 1e-15) << k;
    // The distance of two far points and the angle between huge vectors.
    const double o[3] = {0.0, 0.0, 0.0};
    double dist = 0.0, dir[3];
    ASSERT_EQ(zqvt09(3, v, o, &dist, dir), 0) << k;
    EXPECT_NEAR(dist / (5.0 * k), 1.0, 1e-15) << k;
    EXPECT_NEAR(dir[2], -0.8, 1e-15) << k;
    ASSERT_EQ(znpp00(3, v, o, &dist), 0);
    EXPECT_NEAR(dist / (5.0 * k), 1.0, 1e-15) << k;
    const double x[3] = {k, 0.0, 0.0};
    double ang = -1.0;
    ASSERT_EQ(zqvt05(3, x, v, &ang), 0) << k;
    EXPECT_NEAR(ang, std::acos(0.6), 1e-14) << k;
  }
  // The plain range gives exactly what the plain formula gives.
  const double w[3] = {1.0, 2.0, 2.0};
  EXPECT_EQ(zqVecNorm(3, w), 3.0);
  EXPECT_EQ(zqVecNorm(0, w), 0.0);
  const double inf[2] = {INFINITY, 1.0};
  EXPECT_TRUE(std::isinf(zqVecNorm(2, inf)));
}

TEST(ZVectorTest, UnitDirectionThresholdIsOnTheDistance) {
  const double a[3] = {1.0e-12, 0.0, 0.0};
  const double b[3] = {0.0, 0.0, 0.0};
  double dist = 0.0, unit[3];
  ASSERT_EQ(zqvt09(3, a, b, &dist, unit), 0);
  EXPECT_DOUBLE_EQ(dist, 1.0e-12);
  EXPECT_DOUBLE_EQ(unit[0], 1.0);

  const double c[3] = {1.0, 1.0, 1.0};
  EXPECT_EQ(zqvt09(3, c, c, &dist, unit), 1);
  EXPECT_EQ(dist, 0.0);
  EXPECT_EQ(unit[0], 0.0);

  const double p[3] = {4.0, 1.0, 0.0};
  const double q[3] = {1.0, 5.0, 0.0};
  ASSERT_EQ(zqvt09(3, p, q, &dist, unit), 0);
  EXPECT_DOUBLE_EQ(dist, 5.0);
  EXPECT_DOUBLE_EQ(unit[0], 0.6);
  EXPECT_DOUBLE_EQ(unit[1], -0.8);
}

TEST(ZVectorTest, PointDistanceIn2DAnd3D) {
  const double p[3] = {0.0, 0.0, 0.0};
  const double q[3] = {3.0, 4.0, 12.0};
  double d = 0.0;
  ASSERT_EQ(znpp00(2, p, q, &d), 0);
  EXPECT_DOUBLE_EQ(d, 5.0);
  ASSERT_EQ(znpp00(3, p, q, &d), 0);
  EXPECT_DOUBLE_EQ(d, 13.0);
  EXPECT_EQ(znpp00(4, p, q, &d), -1);
  EXPECT_EQ(znpp00(1, p, q, &d), -1);
}

TEST(ZVectorTest, CrossProducts) {
  const double a[3] = {1.0, 2.0, 3.0};
  const double b[3] = {4.0, 5.0, 6.0};
  double c[3];
  ASSERT_EQ(zqVecCross(a, b, c), 0);
  EXPECT_DOUBLE_EQ(c[0], -3.0);
  EXPECT_DOUBLE_EQ(c[1], 6.0);
  EXPECT_DOUBLE_EQ(c[2], -3.0);

  double len = 0.0, unit[3];
  ASSERT_EQ(zqUnitCross(a, b, &len, unit), 0);
  EXPECT_DOUBLE_EQ(len, std::sqrt(54.0));
  EXPECT_NEAR(unit[1], 6.0 / std::sqrt(54.0), 1e-15);

  const double a2[3] = {2.0, 4.0, 6.0};  // parallel to a
  EXPECT_EQ(zqUnitCross(a, a2, &len, unit), 1);
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(unit[0], 0.0);
}

struct AngleCase {
  double a[3];
  double b[3];
  double angle;  // unsigned, 0..pi
};

TEST(ZAngleTest, UnsignedAnglesFromClosedForms) {
  const AngleCase cases[] = {
      {{1, 0, 0}, {1, 0, 0}, 0.0},
      {{1, 0, 0}, {-1, 0, 0}, kPi},
      {{1, 0, 0}, {0, 1, 0}, kPi / 2},
      {{1, 0, 0}, {1, 1, 0}, kPi / 4},
      {{1, 0, 0}, {-1, std::sqrt(3.0), 0}, 2 * kPi / 3},
      {{1, 1, 1}, {1, 0, 0}, std::acos(1.0 / std::sqrt(3.0))},
      {{0, 0, 5}, {0, 0, 0.001}, 0.0},
  };
  for (const AngleCase& c : cases) {
    double ang = -1.0;
    ASSERT_EQ(zqvt05(3, c.a, c.b, &ang), 0);
    EXPECT_NEAR(ang, c.angle, 1e-12);
  }
  // Opposite and equal vectors hit the ends exactly.
  double ang = -1.0;
  const double x[3] = {2, 0, 0}, mx[3] = {-3, 0, 0};
  ASSERT_EQ(zqvt05(3, x, mx, &ang), 0);
  EXPECT_EQ(ang, kPi);
  ASSERT_EQ(zqvt05(3, x, x, &ang), 0);
  EXPECT_EQ(ang, 0.0);
}

TEST(ZAngleTest, DegenerateVectorsLeaveTheAngleZero) {
  const double x[3] = {1, 0, 0}, z[3] = {0, 0, 0};
  double ang = 7.0;
  EXPECT_EQ(zqvt05(3, x, z, &ang), -2);
  EXPECT_EQ(ang, 0.0);
  ang = 7.0;
  EXPECT_EQ(zqvt05(0, x, x, &ang), -1);
  EXPECT_EQ(ang, 0.0);
  // The product of two tiny lengths underflows.
  const double t[3] = {1e-160, 0, 0};
  ang = 7.0;
  EXPECT_EQ(zqvt05(3, t, t, &ang), -2);
  EXPECT_EQ(ang, 0.0);

  const double axis[3] = {0, 0, 1};
  ang = 7.0;
  EXPECT_EQ(zqvt13(x, z, axis, &ang), 1);
  EXPECT_EQ(ang, 0.0);
  ang = 7.0;
  EXPECT_EQ(zqVecAngleSgn(z, x, axis, &ang), 1);
  EXPECT_EQ(ang, 0.0);
  ang = 7.0;
  EXPECT_EQ(zqvt12(x, z, &ang), 1);
  EXPECT_EQ(ang, 0.0);
  ang = 7.0;
  EXPECT_EQ(zqvt14(z, x, &ang), 1);
  EXPECT_EQ(ang, 0.0);
}

struct SignedCase {
  double a[3];
  double b[3];
  double full;    // 0..2 pi, counter-clockwise about +z
  double signed_; // -pi..pi
};

TEST(ZAngleTest, SignedAndFullTurnAnglesFollowTheSense) {
  const double r = std::sqrt(0.5);
  const SignedCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, kPi / 2, kPi / 2},
      {{1, 0, 0}, {0, -1, 0}, 3 * kPi / 2, -kPi / 2},
      {{1, 0, 0}, {r, -r, 0}, 7 * kPi / 4, -kPi / 4},
      {{0, 1, 0}, {-1, 0, 0}, kPi / 2, kPi / 2},
      {{1, 0, 0}, {-1, 0, 0}, kPi, kPi},  // sense 0 leaves the angle
      {{1, 0, 0}, {1, 0, 0}, 0.0, 0.0},
  };
  const double up[3] = {0, 0, 1};
  const double down[3] = {0, 0, -1};
  for (const SignedCase& c : cases) {
    double ang = 0.0;
    ASSERT_EQ(zqvt13(c.a, c.b, up, &ang), 0);
    EXPECT_NEAR(ang, c.full, 1e-12);
    ASSERT_EQ(zqVecAngleSgn(c.a, c.b, up, &ang), 0);
    EXPECT_NEAR(ang, c.signed_, 1e-12);
    ASSERT_EQ(zqvt12(c.a, c.b, &ang), 0);
    EXPECT_NEAR(ang, c.full, 1e-12);
    ASSERT_EQ(zqvt14(c.a, c.b, &ang), 0);
    EXPECT_NEAR(ang, c.signed_, 1e-12);
    // Seen from below the sense turns round (except at 0 and pi).
    ASSERT_EQ(zqVecAngleSgn(c.a, c.b, down, &ang), 0);
    const bool edge = c.signed_ == 0.0 || c.signed_ == kPi;
    EXPECT_NEAR(ang, edge ? c.signed_ : -c.signed_, 1e-12);
  }
  // The examples of a = (1, 0), b = (0, -1).
  const double a[2] = {1, 0}, b[2] = {0, -1};
  double ang = 0.0;
  ASSERT_EQ(zqvt12(a, b, &ang), 0);
  EXPECT_NEAR(ang, 3 * kPi / 2, 1e-15);
  ASSERT_EQ(zqvt14(a, b, &ang), 0);
  EXPECT_NEAR(ang, -kPi / 2, 1e-15);
}

TEST(ZBoxTest, OverlapWithinTheMargin) {
  const double a[6] = {-1, -1, -1, 0, 0, 0};
  struct Case {
    double b[6];
    int skip[3];
    int answer;
  };
  const Case cases[] = {
      {{1e-10, -1, -1, 1, 0, 0}, {0, 0, 0}, 1},     // 1e-10 apart in x
      {{3e-10, -1, -1, 1, 0, 0}, {0, 0, 0}, 0},     // 3e-10 apart in x
      {{-2, -1, -1, -1 - 1e-10, 0, 0}, {0, 0, 0}, 1},  // below, 1e-10
      {{-2, -1, -1, -1 - 3e-10, 0, 0}, {0, 0, 0}, 0},  // below, 3e-10
      {{-1, 3e-10, -1, 0, 1, 0}, {0, 0, 0}, 0},     // apart in y
      {{-1, -1, 3e-10, 0, 0, 1}, {0, 0, 0}, 0},     // apart in z
      {{5, 5, 5, 6, 6, 6}, {1, 1, 1}, 1},           // every axis skipped
      {{5, -1, -1, 6, 0, 0}, {1, 0, 0}, 1},         // apart only in skipped x
      {{5, -1, -1, 6, 0, 0}, {0, 1, 1}, 0},
      {{-0.5, -0.5, -0.5, 0.5, 0.5, 0.5}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zqBoxOverlap(a, c.b, c.skip[0], c.skip[1], c.skip[2]), c.answer)
        << c.b[0] << " " << c.b[1] << " " << c.b[2];
  }
}

TEST(ZBoxTest, SegmentBoxesOverlapStrictly) {
  const double a0[3] = {0, 0, 0}, a1[3] = {1, 1, 1};
  // After widening by 0.25 the boxes touch exactly at x = 1.25: no overlap.
  const double b0[3] = {1.5, 0, 0}, b1[3] = {2, 1, 1};
  EXPECT_EQ(zqSegBoxOvl(3, 0.25, a0, a1, b0, b1), 0);
  EXPECT_EQ(zqSegBoxOvl(3, 0.2500001, a0, a1, b0, b1), 1);
  // Reversed end points make the same box.
  EXPECT_EQ(zqSegBoxOvl(3, 0.2500001, a1, a0, b1, b0), 1);
  // Apart only in z: dim 2 ignores it.
  const double c0[3] = {0.5, 0.5, 5}, c1[3] = {0.6, 0.6, 6};
  EXPECT_EQ(zqSegBoxOvl(3, 0.0, a0, a1, c0, c1), 0);
  EXPECT_EQ(zqSegBoxOvl(2, 0.0, a0, a1, c0, c1), 1);
}

TEST(ZBoxTest, BoxOfPointsWithMargin) {
  const double pts[4 * 3] = {1, 2, 3, -1, 5, 0, 4, -2, 1, 0, 0, 7};
  double box[6];
  ASSERT_EQ(zqBoxMargin(4, pts, 0.5, box), 0);
  const double want[6] = {-1.5, -2.5, -0.5, 4.5, 5.5, 7.5};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(box[i], want[i]);
  ASSERT_EQ(zqBoxMargin(1, pts, 0.0, box), 0);
  EXPECT_EQ(box[0], 1.0);
  EXPECT_EQ(box[5], 3.0);
  EXPECT_EQ(zqBoxMargin(0, pts, 0.0, box), -1);
}

TEST(ZBoxTest, ParameterisedPointsCoincide) {
  const double p[3] = {0, 0, 0};
  const double q[3] = {0.3, 0.4, 0};  // 0.5 from p
  EXPECT_EQ(zqPntPrmNear(0.5, p, 0.5, q, 0.1, 0.6), 0);
  EXPECT_EQ(zqPntPrmNear(0.5, p, 0.5, q, 0.1, 0.5), 1);   // distance not below
  EXPECT_EQ(zqPntPrmNear(0.5, p, 0.25, p, 0.25, 1.0), 1); // |dt| == prm_tol
  EXPECT_EQ(zqPntPrmNear(0.5, p, 0.3, p, 0.25, 1.0), 0);
  EXPECT_EQ(zqPntPrmNear(0.0, p, 0.0, p, -1.0, 1.0), -1);
  EXPECT_EQ(zqPntPrmNear(0.0, p, 0.0, p, 1.0, -1.0), -1);
}

TEST(ZCurvatureTest, HelixMatchesItsClosedForm) {
  // C(t) = (a cos t, a sin t, b t): curvature a / (a^2 + b^2), principal
  // normal (-cos t, -sin t, 0).
  const double a = 2.0, b = 0.5;
  for (double t : {0.0, 0.7, 2.0, 4.5}) {
    const double d1[3] = {-a * std::sin(t), a * std::cos(t), b};
    const double d2[3] = {-a * std::cos(t), -a * std::sin(t), 0.0};
    double k = 0.0, nrm[3];
    ASSERT_EQ(zqCurvNrm(3, d1, d2, 1, 1e-10, &k, nrm), 0);
    EXPECT_NEAR(k, a / (a * a + b * b), 1e-14);
    EXPECT_NEAR(nrm[0], -std::cos(t), 1e-14);
    EXPECT_NEAR(nrm[1], -std::sin(t), 1e-14);
    EXPECT_NEAR(nrm[2], 0.0, 1e-14);
  }
}

TEST(ZCurvatureTest, PlaneCircleAndUnnormalisedNormal) {
  // Circle of radius 4 at t = 0 in 2D: curvature 1/4, normal towards the
  // centre; unit_flag 0 keeps the component of d2 normal to d1.
  const double d1[3] = {0.0, 4.0, 99.0};  // z is ignored in dim 2
  const double d2[3] = {-4.0, 1.0, 99.0};
  double k = 0.0, nrm[3];
  ASSERT_EQ(zqCurvNrm(2, d1, d2, 0, 1e-10, &k, nrm), 0);
  EXPECT_NEAR(k, 0.25, 1e-15);
  EXPECT_DOUBLE_EQ(nrm[0], -4.0);
  EXPECT_DOUBLE_EQ(nrm[1], 0.0);
  EXPECT_EQ(nrm[2], 0.0);
}

TEST(ZCurvatureTest, StraightPiecesTakeAFixedPerpendicular) {
  struct Case {
    int dim;
    double d1[3];
    double nrm[3];  // unnormalised perpendicular
  };
  const Case cases[] = {
      {2, {3, 4, 0}, {4, -3, 0}},
      {3, {3, 1, 2}, {1, -3, 0}},    // x largest
      {3, {1, -5, 2}, {0, 2, 5}},    // y largest
      {3, {1, 2, -7}, {7, 0, 1}},    // z largest
      {3, {2, 2, 1}, {2, -2, 0}},    // tie x, y: x
  };
  for (const Case& c : cases) {
    double d2[3];
    for (int i = 0; i < 3; ++i) d2[i] = 2.5 * c.d1[i];  // parallel to d1
    double k = -1.0, nrm[3];
    ASSERT_EQ(zqCurvNrm(c.dim, c.d1, d2, 0, 1e-10, &k, nrm), 1);
    EXPECT_NEAR(k, 0.0, 1e-15);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(nrm[i], c.nrm[i]);
    // Normalised on request, and perpendicular to d1.
    ASSERT_EQ(zqCurvNrm(c.dim, c.d1, d2, 1, 1e-10, &k, nrm), 1);
    EXPECT_NEAR(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2], 1.0, 1e-15);
    EXPECT_NEAR(nrm[0] * c.d1[0] + nrm[1] * c.d1[1] + nrm[2] * c.d1[2], 0.0, 1e-15);
  }
}

TEST(ZCurvatureTest, ZeroFirstDerivativeWritesNothing) {
  const double d1[3] = {1e-11, 0, 0};  // |d1|^2 = 1e-22
  const double d2[3] = {0, 1, 0};
  double k = 42.0, nrm[3] = {7, 7, 7};
  EXPECT_EQ(zqCurvNrm(3, d1, d2, 1, 1e-10, &k, nrm), 2);
  EXPECT_EQ(k, 42.0);
  EXPECT_EQ(nrm[0], 7.0);
}

}  // namespace
