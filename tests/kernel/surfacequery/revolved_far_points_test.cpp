// Global nearest point on a surface of revolution of a free curve that
// does not lie in a plane through the axis (the area-division road of
// revolutions), for points up to 10 off the surface, where the search of
// the first converged area need not hold the nearest point: against a
// dense parameter grid refined by a pattern search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "kernel/base/yeval.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::V3;
const double kTol[2] = {1e-6, 1e-6};

double Dist(const YBsrf* b, const double* p, double u, double v) {
  const double uv[2] = {u, v};
  double val[3];
  yvsf13(b, uv, 0, -1, -1, val);
  return std::sqrt((val[0] - p[0]) * (val[0] - p[0]) + (val[1] - p[1]) * (val[1] - p[1]) +
                   (val[2] - p[2]) * (val[2] - p[2]));
}

class RevolvedFarPointsTest : public evaltest::EvalTest {};

TEST_F(RevolvedFarPointsTest, GlobalAnswerForPointsFarOff) {
  // A cubic with simple knots over 0..6, wavy in radius and leaving the
  // plane through the axis, turned about the z axis.
  const int n = 6;
  evaltest::FreeShape f;
  f.unimlt = 1;
  for (int i = 0; i <= n; ++i) f.brk.push_back(i);
  for (int i = 0; i < n + 3; ++i) {
    const double s = static_cast<double>(i) / (n + 2);
    f.cp.insert(f.cp.end(), {2.0 + 0.6 * std::sin(5.0 * s) + 0.3 * s, 0.4 * std::sin(3.0 * s),
                             -3.0 + 6.0 * s});
  }
  YSrf* srf = RevolutionFree(f, {0, 0, 0}, {0, 0, 1}, YRIGHT);
  const YBsrf* b = srf->bsrf_p;
  const double pi = evaltest::kPi;
  std::mt19937 rng(43);
  std::uniform_real_distribution<double> ru(0, 2 * pi), rv(0, n), rh(0.5, 10.0);
  int misses = 0, count = 0;
  for (int k = 0; k < 60; ++k) {
    const double uv[2] = {ru(rng), rv(rng)};
    double o[9];
    ASSERT_EQ(yvsf13(b, uv, 1, -1, -1, o), 0);
    const double nr[3] = {o[4] * o[8] - o[5] * o[7], o[5] * o[6] - o[3] * o[8],
                          o[3] * o[7] - o[4] * o[6]};
    const double len = std::sqrt(nr[0] * nr[0] + nr[1] * nr[1] + nr[2] * nr[2]);
    if (!(len > 1e-9)) continue;
    // Away from the axis point, along the normal.
    const double sg = nr[0] * o[0] + nr[1] * o[1] + nr[2] * o[2] < 0 ? -1.0 : 1.0;
    const double h = rh(rng);
    double p[3];
    for (int c = 0; c < 3; ++c) p[c] = o[c] + sg * h * nr[c] / len;
    double best = 1e300, bu = 0, bv = 0;
    for (int iu = 0; iu <= 180; ++iu) {
      for (int iv = 0; iv <= 180; ++iv) {
        const double u = 2 * pi * iu / 180, v = n * iv / 180.0;
        const double d = Dist(b, p, u, v);
        if (d < best) {
          best = d;
          bu = u;
          bv = v;
        }
      }
    }
    for (double st = 0.02; st > 1e-11;) {
      bool moved = false;
      for (int a = -1; a <= 1; ++a) {
        for (int e = -1; e <= 1; ++e) {
          const double v = std::fmin(std::fmax(bv + e * st, 0.0), n);
          const double d = Dist(b, p, bu + a * st, v);
          if (d < best) {
            best = d;
            bu += a * st;
            bv = v;
            moved = true;
          }
        }
      }
      if (!moved) st *= 0.5;
    }
    double hp[3], huv[2], hd = -1;
    int hs = -1;
    const int st = ynps10(p, b, kTol, hp, huv, &hd, &hs);
    ASSERT_TRUE(st == 0 || st == 1) << st;
    ++count;
    EXPECT_NEAR(Dist(b, p, huv[0], huv[1]), hd, 1e-9);
    EXPECT_GT(hd, best - 1e-7);
    EXPECT_LT(hd, best + 1e-6) << "point " << k << " " << h << " off: answered uv (" << huv[0]
                               << ", " << huv[1] << "), nearest (" << bu << ", " << bv << ")";
    if (hd > best + 1e-6) ++misses;
  }
  std::printf("[ revolution, points far off ] %d of %d farther than the brute force\n", misses,
              count);
}

}  // namespace
