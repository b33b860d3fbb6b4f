// Bezier segments: de Casteljau from the nearer end and the cubic power
// form, both checked against the Bernstein sums written out directly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/zgeom.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

double Binomial(int n, int k) {
  double c = 1.0;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// k-th derivative of the Bezier curve with control points cp (deg + 1
// points of 3 doubles) at u: deg!/(deg-k)! sum_i (k-th difference)_i
// B_{i,deg-k}(u).
void Bernstein(int deg, const double* cp, double u, int k, double* out) {
  out[0] = out[1] = out[2] = 0.0;
  if (k > deg) return;
  std::vector<double> d(cp, cp + 3 * (deg + 1));
  for (int level = 1; level <= k; ++level)
    for (int i = 0; i + level <= deg; ++i)
      for (int c = 0; c < 3; ++c) d[3 * i + c] = d[3 * (i + 1) + c] - d[3 * i + c];
  double fac = 1.0;
  for (int i = 0; i < k; ++i) fac *= deg - i;
  const int m = deg - k;
  for (int i = 0; i <= m; ++i) {
    const double b = Binomial(m, i) * std::pow(u, i) * std::pow(1.0 - u, m - i);
    for (int c = 0; c < 3; ++c) out[c] += fac * b * d[3 * i + c];
  }
}

std::vector<double> ControlPoints(int deg) {
  std::vector<double> cp(3 * (deg + 1));
  for (int i = 0; i <= deg; ++i) {
    cp[3 * i] = i + 0.3 * std::sin(1.7 * i);
    cp[3 * i + 1] = std::cos(0.9 * i) * 2.0;
    cp[3 * i + 2] = 0.5 * i * i - 1.0;
  }
  return cp;
}

// The memory manager is started: degrees of 30 and above take a work area.
class ZPowerFormTest : public wmtest::WmTest {};

TEST_F(ZPowerFormTest, DeCasteljauMatchesBernsteinSums) {
  for (int deg : {1, 2, 3, 4, 6, 9}) {
    const std::vector<double> cp = ControlPoints(deg);
    for (double u : {0.0, 0.2, 0.4999, 0.5, 0.73, 1.0, -0.3, 1.4}) {
      const int nder = deg + 1;
      std::vector<double> out(3 * (nder + 1), 99.0);
      ASSERT_EQ(zqPolyPnt(3, deg, cp.data(), u, nder, out.data()), 0);
      for (int k = 0; k <= nder; ++k) {
        double want[3];
        Bernstein(deg, cp.data(), u, k, want);
        const double scale = 1.0 + std::pow(static_cast<double>(deg), k) * 4.0;
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(out[3 * k + c], want[c], 1e-12 * scale)
              << "deg " << deg << " u " << u << " order " << k << " coord " << c;
      }
    }
  }
}

TEST_F(ZPowerFormTest, DegreeZeroAndPlaneCurves) {
  const double p[3] = {1.5, -2.0, 4.0};
  double out[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_EQ(zqPolyPnt(3, 0, p, 0.7, 2, out), 0);
  EXPECT_EQ(out[0], 1.5);
  EXPECT_EQ(out[2], 4.0);
  for (int i = 3; i < 9; ++i) EXPECT_EQ(out[i], 0.0);

  // Dimension 2 zeroes every z, whatever the input holds.
  const std::vector<double> cp = ControlPoints(3);
  ASSERT_EQ(zqPolyPnt(2, 3, cp.data(), 0.3, 2, out), 0);
  double want[3];
  Bernstein(3, cp.data(), 0.3, 1, want);
  EXPECT_NEAR(out[3], want[0], 1e-13);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(out[5], 0.0);
  EXPECT_EQ(out[8], 0.0);

  EXPECT_EQ(zqPolyPnt(3, -1, p, 0.5, 0, out), -1);
  EXPECT_EQ(zqPolyPnt(3, 1, p, 0.5, -1, out), -1);
}

TEST_F(ZPowerFormTest, HighDegreesUseAWorkArea) {
  for (int deg : {29, 30, 33}) {
    // A straight line traversed uniformly: x = u, so C' = (1, 0, 0).
    std::vector<double> cp(3 * (deg + 1));
    for (int i = 0; i <= deg; ++i) {
      cp[3 * i] = static_cast<double>(i) / deg;
      cp[3 * i + 1] = 2.0;
      cp[3 * i + 2] = -1.0;
    }
    double out[3 * 3];
    for (double u : {0.1, 0.5, 0.9}) {
      ASSERT_EQ(zqPolyPnt(3, deg, cp.data(), u, 2, out), 0) << deg;
      EXPECT_NEAR(out[0], u, 1e-13);
      EXPECT_NEAR(out[1], 2.0, 1e-13);
      EXPECT_NEAR(out[3], 1.0, 1e-10);
      EXPECT_NEAR(out[6], 0.0, 1e-7);
    }
    // And a general curve against the Bernstein sums.
    const std::vector<double> g = ControlPoints(deg);
    ASSERT_EQ(zqPolyPnt(3, deg, g.data(), 0.37, 0, out), 0);
    double want[3];
    Bernstein(deg, g.data(), 0.37, 0, want);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], want[c], 1e-9 * (1.0 + std::fabs(want[c])));
  }
  ExpectNothingLeft();
}

TEST(ZPowerFormNoMemoryTest, HighDegreeWithoutAWorkAreaFails) {
  const std::vector<double> cp = ControlPoints(30);
  double out[3];
  EXPECT_EQ(zqPolyPnt(3, 29, cp.data(), 0.5, 0, out), 0);  // stack scratch
  EXPECT_EQ(zqPolyPnt(3, 30, cp.data(), 0.5, 0, out), -10);
}

TEST_F(ZPowerFormTest, CubicPowerFormOfTheKthSegment) {
  // Three cubic segments sharing their ends: 10 points.
  const std::vector<double> cp = ControlPoints(9);
  for (int k = 1; k <= 3; ++k) {
    double coef[12];
    ASSERT_EQ(zsCubBezPow(3, cp.data(), k, coef), 0);
    const double* seg = cp.data() + 9 * (k - 1);
    for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
      double out[5 * 3];
      ASSERT_EQ(zsCubPowVal(3, coef, u, 4, out), 0);
      for (int d = 0; d <= 4; ++d) {
        double want[3];
        Bernstein(3, seg, u, d, want);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[3 * d + c], want[c], 1e-12) << k << " " << u << " " << d;
      }
      // The same as de Casteljau on that segment.
      double dc[5 * 3];
      ASSERT_EQ(zqPolyPnt(3, 3, seg, u, 4, dc), 0);
      for (int i = 0; i < 15; ++i) EXPECT_NEAR(out[i], dc[i], 1e-12);
    }
  }
  double coef[12];
  EXPECT_EQ(zsCubBezPow(3, cp.data(), 0, coef), -1);
}

TEST_F(ZPowerFormTest, PowerFormOutsideTheSegmentAndInThePlane) {
  const std::vector<double> cp = ControlPoints(3);
  double coef[12];
  ASSERT_EQ(zsCubBezPow(2, cp.data(), 1, coef), 0);
  EXPECT_EQ(coef[2], 0.0);
  EXPECT_EQ(coef[5], 0.0);
  EXPECT_EQ(coef[8], 0.0);
  EXPECT_EQ(coef[11], 0.0);
  double out[2 * 3];
  // Outside 0..1 the values are still computed, and status 1 says so.
  EXPECT_EQ(zsCubPowVal(2, coef, 1.5, 1, out), 1);
  double want[3];
  Bernstein(3, cp.data(), 1.5, 0, want);
  EXPECT_NEAR(out[0], want[0], 1e-12);
  EXPECT_NEAR(out[1], want[1], 1e-12);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(zsCubPowVal(2, coef, -0.1, 0, out), 1);
  EXPECT_EQ(zsCubPowVal(2, coef, NAN, 0, out), 1);
}

}  // namespace
