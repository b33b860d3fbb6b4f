// Nearest point on a surface turned from a twisted Bezier-form curve against
// a brute-force search over the curve parameter (dense samples refined by
// golden section) of the distance to the circle each curve point describes.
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
const double kTol[2] = {1e-6, 1e-9};

class RevolvedFreeTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

// Two cubic segments over breaks 0, 1, 3 (written plainly, Bernstein form).
const double kBrk[3] = {0.0, 1.0, 3.0};
const double kCp[21] = {1.0, 0.0, -2.0, 2.0, 0.5, -1.0, 2.5, -0.5, 0.0, 2.0, 0.3, 1.0,
                        1.5, 1.1, 2.0,  1.0, 0.2, 2.5, 0.8, 0.6, 3.0};

V3 Curve(double t) {
  const int seg = t < 1.0 ? 0 : 1;
  const double s = (t - kBrk[seg]) / (kBrk[seg + 1] - kBrk[seg]);
  const double b[4] = {(1 - s) * (1 - s) * (1 - s), 3 * s * (1 - s) * (1 - s), 3 * s * s * (1 - s),
                       s * s * s};
  V3 p{0, 0, 0};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) p[i] += b[k] * kCp[3 * (3 * seg + k) + i];
  return p;
}

double Meridian(double x0, double z0, double t) {
  const V3 p = Curve(t);
  const double r = std::hypot(p[0], p[1]);
  return (r - x0) * (r - x0) + (p[2] - z0) * (p[2] - z0);
}

double Brute(const V3& p, double lo, double hi) {
  const double x0 = std::hypot(p[0], p[1]), z0 = p[2];
  const int n = 30000;
  int best = 0;
  double bd = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double m = Meridian(x0, z0, lo + (hi - lo) * i / n);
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
    if (Meridian(x0, z0, c) < Meridian(x0, z0, e)) b = e;
    else a = c;
  }
  return std::sqrt(std::min(bd, Meridian(x0, z0, 0.5 * (a + b))));
}

TEST_F(RevolvedFreeTest, TwistedCurveAgreesWithBruteForce) {
  const double org[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  const YBcrv bc{YBFCRV, 3, nullptr, YPRMEXP, nullptr};  // not queried on this road
  struct Range {
    double ts, te;
  };
  std::mt19937 g(4112);
  std::uniform_real_distribution<double> ang(0.0, 6.283185307179586), rad(0.2, 4.0),
      hgt(-3.0, 4.0);
  for (const Range rg : {Range{-1e50, 1e50}, Range{0.4, 2.2}}) {
    const YaPrmRange rng{rg.ts > -1e20 ? YBND : YALL, rg.ts, rg.te};
    const double lo = rg.ts > -1e20 ? rg.ts : 0.0, hi = rg.te < 1e20 ? rg.te : 3.0;
    for (int i = 0; i < 100; ++i) {
      const double a = ang(g), r = rad(g), h = hgt(g);
      const V3 p{r * std::cos(a), r * std::sin(a), h};
      double uv[2];
      ASSERT_EQ(ynpsQ4(p.data(), org, axis, &bc, 3, 2, kBrk, kCp, -1.0, &rng, YRIGHT, kTol, uv),
                0);
      const V3 c = Curve(uv[1]);
      const V3 s{c[0] * std::cos(uv[0]) - c[1] * std::sin(uv[0]),
                 c[0] * std::sin(uv[0]) + c[1] * std::cos(uv[0]), c[2]};
      EXPECT_GE(uv[1], lo - 1e-12);
      EXPECT_LE(uv[1], hi + 1e-12);
      EXPECT_NEAR(std::hypot(s[0] - p[0], s[1] - p[1], s[2] - p[2]), Brute(p, lo, hi), 1e-7)
          << "range " << rg.ts << " point " << i << " v " << uv[1];
    }
  }
}

}  // namespace
