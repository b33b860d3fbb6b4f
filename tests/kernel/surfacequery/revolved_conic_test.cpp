// Nearest point on surfaces turned from a circle: torus, sphere from a
// semicircle (poles), flat ring and inclined ring against a brute-force
// search over the circle parameter (dense samples refined by golden
// section) of the distance to the circle each point describes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "kernel/base/ykernel.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;
const double kTol[2] = {1e-6, 1e-9};

class RevolvedConicTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

struct Ring {
  const char* name;
  YCirAtr cir;
  double ts, te;  // the calculation range
};

V3 CirPt(const YCirAtr& c, double t) {
  V3 p;
  for (int i = 0; i < 3; ++i)
    p[i] = c.center[i] + c.radius * (std::cos(t) * c.base_x[i] + std::sin(t) * c.base_y[i]);
  return p;
}

// The axis is the z axis through the origin; u turns right-handed about +z.
V3 Surf(const YCirAtr& c, double u, double v) {
  const V3 p = CirPt(c, v);
  return {p[0] * std::cos(u) - p[1] * std::sin(u), p[0] * std::sin(u) + p[1] * std::cos(u), p[2]};
}

double Meridian(const YCirAtr& c, double x0, double z0, double t) {
  const V3 p = CirPt(c, t);
  const double r = std::hypot(p[0], p[1]);
  return (r - x0) * (r - x0) + (p[2] - z0) * (p[2] - z0);
}

double Brute(const YCirAtr& c, const V3& p, double lo, double hi) {
  const double x0 = std::hypot(p[0], p[1]), z0 = p[2];
  const int n = 20000;
  int best = 0;
  double bd = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double m = Meridian(c, x0, z0, lo + (hi - lo) * i / n);
    if (m < bd) {
      bd = m;
      best = i;
    }
  }
  double a = lo + (hi - lo) * std::max(0, best - 1) / n;
  double b = lo + (hi - lo) * std::min(n, best + 1) / n;
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  for (int it = 0; it < 200; ++it) {
    const double cc = b - g * (b - a), e = a + g * (b - a);
    if (Meridian(c, x0, z0, cc) < Meridian(c, x0, z0, e)) b = e;
    else a = cc;
  }
  return std::sqrt(std::min(bd, Meridian(c, x0, z0, 0.5 * (a + b))));
}

TEST_F(RevolvedConicTest, AgreesWithBruteForce) {
  const double s = std::sqrt(0.5);
  const Ring rings[] = {
      {"torus", {{3.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, 1.0}, -1e50, 1e50},
      {"sphere", {{0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}, 2.0}, 0.0, kPi},
      {"flat ring", {{2.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 1.0}, -1e50, 1e50},
      {"inclined ring", {{2.5, 0.0, 0.5}, {s, 0.0, s}, {0.0, 1.0, 0.0}, 1.0}, -1e50, 1e50},
  };
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  std::mt19937 g(112);
  std::uniform_real_distribution<double> ang(0.0, 2 * kPi), rad(0.1, 5.0), hgt(-3.0, 3.0);
  for (const Ring& r : rings) {
    const YBcrv bc{YBCIRCLE, 3, const_cast<YCirAtr*>(&r.cir), YRADEXP, nullptr};
    const YaPrmRange rng{r.ts > -1e20 ? YBND : YALL, r.ts, r.te};
    const double lo = r.ts > -1e20 ? r.ts : 0.0, hi = r.te < 1e20 ? r.te : 2 * kPi;
    for (int i = 0; i < 100; ++i) {
      const double a = ang(g), rr = rad(g), h = hgt(g);
      const V3 p{rr * std::cos(a), rr * std::sin(a), h};
      double uv[2];
      const int st = ynpsQ3(p.data(), org, axis, &bc, r.cir.center, r.cir.radius, r.cir.radius,
                            r.cir.base_x, r.cir.base_y, &rng, YRIGHT, kTol, uv);
      ASSERT_EQ(st, 0) << r.name;
      const V3 q = Surf(r.cir, uv[0], uv[1]);
      EXPECT_NEAR(std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]), Brute(r.cir, p, lo, hi),
                  1e-7)
          << r.name << " point " << i;
    }
  }
}

TEST_F(RevolvedConicTest, SpherePolesAreReached) {
  const YCirAtr c{{0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}, 2.0};
  const YBcrv bc{YBCIRCLE, 3, const_cast<YCirAtr*>(&c), YRADEXP, nullptr};
  const YaPrmRange rng{YBND, 0.0, kPi};
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  for (double zs : {5.0, -5.0}) {
    const double p[3] = {0.0, 0.0, zs};
    double uv[2];
    ASSERT_EQ(ynpsQ3(p, org, axis, &bc, c.center, 2.0, 2.0, c.base_x, c.base_y, &rng, YRIGHT,
                     kTol, uv),
              0);
    EXPECT_NEAR(uv[1], zs > 0 ? kPi : 0.0, 1e-9);
  }
}

}  // namespace
