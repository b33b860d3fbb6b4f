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
#include "tests/kernel/surfacequery/grid_nearest_support.h"

namespace {

using evaltest::V3;
const double kTol[2] = {1e-6, 1e-6};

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
    const double best = gridnear::Nearest(b, p, 0.0, 2 * pi, 180, 0.0, n, 180);
    double hp[3], huv[2], hd = -1;
    int hs = -1;
    const int st = ynps10(p, b, kTol, hp, huv, &hd, &hs);
    ASSERT_TRUE(st == 0 || st == 1) << st;
    ++count;
    EXPECT_NEAR(gridnear::Dist(b, p, huv[0], huv[1]), hd, 1e-9);
    EXPECT_GT(hd, best - 1e-7);
    EXPECT_LT(hd, best + 1e-6) << "point " << k << " " << h << " off: answered uv (" << huv[0]
                               << ", " << huv[1] << ")";
    if (hd > best + 1e-6) ++misses;
  }
  std::printf("[ revolution, points far off ] %d of %d farther than the brute force\n", misses,
              count);
}

}  // namespace
