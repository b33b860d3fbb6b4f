// Global nearest point on rational free surfaces (the area-division road)
// for points farther above the surface than its radius of curvature, where
// the tangent-plane iteration of an area gives up even from a start beside
// the foot: a 20 x 20-segment bicubic with simple knots, with unit and with
// varying weights, against the brute-force nearest point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/surfacequery/free_nearest_support.h"

namespace {

using freenear::V3;
const double kTol[2] = {1e-6, 1e-6};

// Control points at the Greville abscissae of a smooth height field; the
// weights 1 or varying smoothly between 0.7 and 1.3.
evaltest::FreeSrfShape RationalField(bool unit_weights) {
  const freenear::Height h;
  evaltest::FreeSrfShape s;
  s.unimltu = s.unimltv = 1;
  s.rat = YRAT;
  s.homo = YNO;
  const int n = 20;
  for (int i = 0; i <= n; ++i) {
    s.brku.push_back(i);
    s.brkv.push_back(i);
  }
  s.nup = s.nvp = n + 3;
  const std::vector<double> k = evaltest::ClampedKnots(3, s.brku, 1, {});
  auto grev = [&](int i) { return (k[i + 1] + k[i + 2] + k[i + 3]) / 3.0; };
  for (int j = 0; j < s.nvp; ++j) {
    for (int i = 0; i < s.nup; ++i) {
      const double x = grev(i), y = grev(j);
      const double w = unit_weights ? 1.0 : 1.0 + 0.3 * std::sin(0.7 * i) * std::cos(0.5 * j);
      s.cp.insert(s.cp.end(), {x, y, 1.5 * h.F(0.5 * x, 0.5 * y), w});
    }
  }
  return s;
}

class AreaDivisionFarPointsTest : public evaltest::EvalTest {};

TEST_F(AreaDivisionFarPointsTest, GlobalAnswerForPointsFarAbove) {
  for (bool unit : {true, false}) {
    SCOPED_TRACE(unit ? "unit weights" : "varying weights");
    const evaltest::FreeSrfShape shape = RationalField(unit);
    YSrf* s = FreeSurface(shape);
    ASSERT_NE(s, nullptr);
    const freenear::RefSurface ref(shape);
    const freenear::BruteNearest brute(ref, 200, 200);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uu(0, 20), hh(0.5, 10);
    int misses = 0, n = 0;
    for (; n < 150; ++n) {
      const double u = uu(rng), v = uu(rng), e = 1e-6;
      const V3 q = ref.At(u, v);
      const V3 nrm = freenear::Cross(
          freenear::Sub(ref.At(std::min(u + e, 20.0), v), ref.At(std::max(u - e, 0.0), v)),
          freenear::Sub(ref.At(u, std::min(v + e, 20.0)), ref.At(u, std::max(v - e, 0.0))));
      const double len = freenear::Norm(nrm), ht = hh(rng);
      const V3 p{q[0] + ht * nrm[0] / len, q[1] + ht * nrm[1] / len, q[2] + ht * nrm[2] / len};
      const freenear::Foot f = brute.Near(p);
      double hp[3], huv[2], hd = -1;
      int hs = -1;
      ASSERT_EQ(ynps10(p.data(), s->bsrf_p, kTol, hp, huv, &hd, &hs), 0);
      EXPECT_NEAR(freenear::Norm(freenear::Sub(ref.At(huv[0], huv[1]), {hp[0], hp[1], hp[2]})),
                  0.0, 1e-7);
      EXPECT_GT(hd, f.dist - 1e-7);
      EXPECT_LT(hd, f.dist + 1e-6) << "point " << n << " at height " << ht << ": answered uv ("
                                   << huv[0] << ", " << huv[1] << "), nearest (" << f.u << ", "
                                   << f.v << ")";
      if (hd > f.dist + 1e-6) ++misses;
    }
    std::printf("[ area division, points far above ] %d of %d farther than the brute force\n",
                misses, n);
  }
}

}  // namespace
