// Nearest point on surfaces turned from a line: cylinder, cone from its
// apex, double cone, annulus and hyperboloid against a brute-force search
// on the meridian (dense samples refined by golden section).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "kernel/base/ykernel.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
const double kTol[2] = {1e-6, 1e-9};

class RevolvedLineTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

V3 Unit(V3 a) {
  const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / l, a[1] / l, a[2] / l};
}

// The axis is the z axis through the origin; u turns right-handed about +z.
V3 Surf(const V3& o, const V3& d, double u, double v) {
  const double x = o[0] + v * d[0], y = o[1] + v * d[1], z = o[2] + v * d[2];
  return {x * std::cos(u) - y * std::sin(u), x * std::sin(u) + y * std::cos(u), z};
}

// Squared meridian distance from the point (radius x0, height z0) to the
// line point at v.
double Meridian(const V3& o, const V3& d, double x0, double z0, double v) {
  const double x = o[0] + v * d[0], y = o[1] + v * d[1], z = o[2] + v * d[2];
  const double r = std::hypot(x, y);
  return (r - x0) * (r - x0) + (z - z0) * (z - z0);
}

// Brute-force nearest distance over v in [lo, hi].
double Brute(const V3& o, const V3& d, const V3& p, double lo, double hi) {
  const double x0 = std::hypot(p[0], p[1]), z0 = p[2];
  const int n = 20000;
  int best = 0;
  double bd = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double v = lo + (hi - lo) * i / n;
    const double m = Meridian(o, d, x0, z0, v);
    if (m < bd) {
      bd = m;
      best = i;
    }
  }
  double a = lo + (hi - lo) * std::max(0, best - 1) / n;
  double b = lo + (hi - lo) * std::min(n, best + 1) / n;
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  for (int it = 0; it < 200; ++it) {
    const double c = b - g * (b - a), e = a + g * (b - a);
    if (Meridian(o, d, x0, z0, c) < Meridian(o, d, x0, z0, e)) b = e;
    else a = c;
  }
  return std::sqrt(std::min(bd, Meridian(o, d, x0, z0, 0.5 * (a + b))));
}

struct Case {
  const char* name;
  V3 o, d;
  double ts, te;  // the range handed to the query
  double lo, hi;  // the range searched by brute force
};

TEST_F(RevolvedLineTest, AgreesWithBruteForce) {
  const Case cases[] = {
      {"cylinder", {2.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, -1e50, 1e50, -50.0, 50.0},
      {"cone from apex", {0.0, 0.0, 0.0}, Unit({1.0, 0.0, 1.0}), 0.0, 1e50, 0.0, 50.0},
      {"double cone", {1.0, 0.0, 2.0}, Unit({1.0, 0.0, 2.0}), -1e50, 1e50, -50.0, 50.0},
      {"annulus", {0.3, 1.5, 0.5}, {1.0, 0.0, 0.0}, -1e50, 1e50, -50.0, 50.0},
      {"hyperboloid", {1.0, 0.0, 0.0}, Unit({0.0, 1.0, 1.0}), -1e50, 1e50, -50.0, 50.0},
      {"hyperboloid tilted", {0.5, -1.0, 0.2}, Unit({0.3, 0.8, -0.6}), -1e50, 1e50, -50.0, 50.0},
  };
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  std::mt19937 g(40);
  std::uniform_real_distribution<double> ang(0.0, 6.283185307179586), rad(0.2, 4.0),
      hgt(-3.0, 3.0);
  for (const Case& c : cases) {
    for (int i = 0; i < 100; ++i) {
      const double a = ang(g), r = rad(g), h = hgt(g);
      const V3 p{r * std::cos(a), r * std::sin(a), h};
      double uv[2];
      ASSERT_EQ(ynpsQ2(p.data(), org, axis, c.o.data(), c.d.data(), c.ts, c.te, YRIGHT, kTol, uv),
                0)
          << c.name;
      const V3 s = Surf(c.o, c.d, uv[0], uv[1]);
      const double got = std::hypot(s[0] - p[0], s[1] - p[1], s[2] - p[2]);
      const double want = Brute(c.o, c.d, p, c.lo, c.hi);
      EXPECT_NEAR(got, want, 1e-7) << c.name << " point " << i << " (" << p[0] << ", " << p[1]
                                   << ", " << p[2] << ")";
    }
  }
}

TEST_F(RevolvedLineTest, ConeWithTheApexAtTheEndLimitsTheParameter) {
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  const V3 d = Unit({1.0, 0.0, 1.0});
  const double o[3] = {0, 0, 0};
  double uv[2];
  // Apex at the start: a point whose foot lies before the apex gets ts.
  const double below[3] = {1.0, 0.0, -3.0};
  ASSERT_EQ(ynpsQ2(below, org, axis, o, d.data(), 0.0, 1e50, YRIGHT, kTol, uv), 0);
  EXPECT_EQ(uv[1], 0.0);
  // Apex at the end (no start): the lower nappe, the parameter held to te.
  const double p[3] = {0.0, 2.0, -2.0};
  ASSERT_EQ(ynpsQ2(p, org, axis, o, d.data(), -1e50, 0.0, YRIGHT, kTol, uv), 0);
  const V3 s = Surf({0, 0, 0}, d, uv[0], uv[1]);
  EXPECT_NEAR(s[0], 0.0, 1e-12);
  EXPECT_NEAR(s[1], 2.0, 1e-12);
  EXPECT_NEAR(s[2], -2.0, 1e-12);
  const double up[3] = {0.0, 1.0, 3.0};
  ASSERT_EQ(ynpsQ2(up, org, axis, o, d.data(), -1e50, 0.0, YRIGHT, kTol, uv), 0);
  EXPECT_EQ(uv[1], 0.0);
}

TEST_F(RevolvedLineTest, OrthogonalLineThroughTheAxisFails) {
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, o[3] = {0, 0, 1}, d[3] = {1, 0, 0};
  const double p[3] = {1, 1, 1};
  double uv[2];
  EXPECT_EQ(ynpsQ2_01(p, org, axis, o, d, uv), -9);
  EXPECT_EQ(ynpsQ2(p, org, axis, o, d, -1e50, 1e50, YRIGHT, kTol, uv), -30);
}

TEST_F(RevolvedLineTest, LeftTurningSenseMeasuresTheOtherWay) {
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  const V3 d = Unit({0.0, 1.0, 1.0});
  const double o[3] = {1, 0, 0};
  const double p[3] = {-1.5, 0.7, 0.4};
  double r[2], l[2];
  ASSERT_EQ(ynpsQ2(p, org, axis, o, d.data(), -1e50, 1e50, YRIGHT, kTol, r), 0);
  ASSERT_EQ(ynpsQ2(p, org, axis, o, d.data(), -1e50, 1e50, YLEFT, kTol, l), 0);
  // Turning left by l reaches the point that turning right by r reaches.
  const V3 sr = Surf({1, 0, 0}, d, r[0], r[1]), sl = Surf({1, 0, 0}, d, -l[0], l[1]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(sr[k], sl[k], 1e-9);
}

}  // namespace
