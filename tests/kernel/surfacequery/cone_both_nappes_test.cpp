// Nearest point on a cone record, which holds both nappes (v runs through
// the apex): points on either side of the apex against the foot on the
// nearer of the two rulings of the point's meridian plane, and against a
// dense parameter grid over both nappes refined by a pattern search.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/surfacequery/grid_nearest_support.h"

namespace {

using evaltest::V3;
const double kTol[2] = {1e-6, 1e-6};

double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Axpy(double s, const V3& a, const V3& b) { return {s * a[0] + b[0], s * a[1] + b[1], s * a[2] + b[2]}; }

class ConeBothNappesTest : public evaltest::EvalTest {};

double Dist(const YBsrf* b, const V3& p, double u, double v) {
  return gridnear::Dist(b, p.data(), u, v);
}

TEST_F(ConeBothNappesTest, NearestRulingOnEitherSideOfTheApex) {
  struct Case {
    const char* name;
    double radius, pos;
  };
  const Case cases[] = {{"apex above", 2.0, 6.0}, {"apex below", 1.5, -2.5}, {"wide", 4.0, 1.0}};
  const V3 c{0.3, -0.2, 0.5}, x{0.6, 0.8, 0}, y{-0.8, 0.6, 0}, z{0, 0, 1};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YSrf* s = Cone(c, x, y, z, k.radius, k.pos);
    const YBsrf* b = s->bsrf_p;
    const V3 apex = Axpy(k.pos, z, c);
    const double pi = evaltest::kPi;
    std::mt19937 gen(1777);
    std::uniform_real_distribution<double> d(-7.0, 7.0);
    for (int i = 0; i < 24; ++i) {
      // Points on both sides of the apex, some near the axis.
      V3 p = Axpy(d(gen), z, apex);
      const double rr = i % 3 == 0 ? 0.1 : 4.0;
      p = Axpy(rr * d(gen) / 7.0, x, Axpy(rr * d(gen) / 7.0, y, p));
      // Closed form: the two rulings of the meridian plane through the
      // apex, at half-angle atan(radius / |pos|) to the axis.
      const V3 rel = Sub(p, apex);
      const double h = Dot(rel, z);
      const double r = std::sqrt(std::max(0.0, Dot(rel, rel) - h * h));
      const double ca = std::fabs(k.pos) / std::hypot(k.radius, k.pos);
      const double sa = k.radius / std::hypot(k.radius, k.pos);
      const double d1 = std::fabs(r * ca - h * sa), d2 = std::fabs(r * ca + h * sa);
      const double want = std::min(d1, d2);
      // Brute force over both nappes.
      const double best = gridnear::Nearest(b, p.data(), 0.0, 2 * pi, 120, k.pos - 20.0,
                                            k.pos + 20.0, 400);
      ASSERT_NEAR(best, want, 1e-7) << "the references agree";
      double hp[3], huv[2], hd = -1;
      int hst = -1;
      const int st = ynps10(p.data(), b, kTol, hp, huv, &hd, &hst);
      ASSERT_TRUE(st == 0 || st == 1) << st;
      EXPECT_NEAR(hd, want, 1e-9) << "point " << i << " at height " << h;
      EXPECT_NEAR(Dist(b, p, huv[0], huv[1]), hd, 1e-9);
      // From a start anywhere: the same nearest point.
      const double iuv[2] = {1.0, k.pos - 3.0};
      ASSERT_GE(ynps11(p.data(), b, iuv, kTol, hp, huv, &hd, &hst), 0);
      EXPECT_NEAR(hd, want, 1e-9);
    }
  }
}

}  // namespace
