// Fillet-axis test on cylinders of radius 2 about the z axis trimmed to a
// quarter (u from pi/2 to pi, z from -1 to 3) or a whole turn, against the
// distances and circle computed here from the section's closed form. The
// section of a cylinder is its whole circle (a closed curve), so its end
// point is taken at nine tenths of the turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "boundary/fillet_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kPi;

class FilletAxisTest : public trimtest::TrimTest {
 protected:
  YSrf* Quarter(double u0, double u1) {
    YSrf* s = Keep(trimtest::Cylinder());
    trimtest::SetArea(s, 0, k2Pi, -1, 3);
    std::vector<trimtest::Loop> loops{trimtest::CylRect(u0, u1, -1, 3)};
    trimtest::SetLoops(s, loops);
    return s;
  }
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    trimtest::TrimTest::TearDown();
  }
  std::vector<YCrv*> crvs_;
};

double D(double x0, double y0, double x1, double y1) { return std::hypot(x0 - x1, y0 - y1); }

TEST_F(FilletAxisTest, PointsNearAndOffTheAxis) {
  YSrf* s = Quarter(kPi / 2, kPi);
  // The middle curve: the generator at u = 3 pi / 4.
  YCrv* mid = nullptr;
  ASSERT_EQ(yspr00(s, 0, 0.75 * kPi, trimtest::kTol, &mid), 0);
  crvs_.push_back(mid);
  YCrv* crvs[3] = {nullptr, nullptr, mid};
  struct Case {
    const char* name;
    double x, y;
    bool centre;
  };
  const Case cases[] = {{"on the axis", 0.0, 0.0, true},
                        {"slightly towards the fillet", -0.05, 0.05, true},
                        {"far off the axis", -1.0, 1.0, false},
                        {"behind the axis", 0.05, -0.08, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double p[3] = {c.x, c.y, 1.0};
    int centre = -1, inside = -1;
    double rad = -1, dist = -1;
    ASSERT_EQ(NSbndFltAxis1(s, p, 0.5, crvs, 1, trimtest::kTol, &centre, &rad, &inside, &dist), 0);
    // Section ends (2, 0) and the point at nine tenths of the turn; third
    // point where the generator meets the section, (-sqrt 2, sqrt 2).
    const double r2 = std::sqrt(2.0), e = 0.9 * k2Pi;
    const double d1 = D(2, 0, c.x, c.y), d2 = D(2 * std::cos(e), 2 * std::sin(e), c.x, c.y),
                 d3 = D(-r2, r2, c.x, c.y);
    const double want = std::max({std::fabs(d1 - d3), std::fabs(d2 - d3), std::fabs(d1 - d2)});
    EXPECT_NEAR(dist, want, 1e-9);
    EXPECT_EQ(centre, c.centre ? 1 : 0);
    EXPECT_EQ(inside, c.centre ? 1 : 0);
    if (c.centre) {
      EXPECT_NEAR(rad, 2.0, 1e-9);
    }
  }
}

TEST_F(FilletAxisTest, WithoutMiddleCurveTheFootIsTheThirdPoint) {
  YSrf* s = Quarter(kPi / 2, kPi);
  const double p[3] = {-0.06, 0.02, 2.0};
  int centre = 0, inside = 0;
  double rad = 0, dist = 0;
  ASSERT_EQ(NSbndFltAxis1(s, p, 0.5, nullptr, 1, trimtest::kTol, &centre, &rad, &inside, &dist), 0);
  // The foot is the radial projection of the point onto the cylinder.
  const double a = std::atan2(0.02, -0.06), e = 0.9 * k2Pi;
  const double fx = 2 * std::cos(a), fy = 2 * std::sin(a);
  const double d1 = D(2, 0, -0.06, 0.02), d2 = D(2 * std::cos(e), 2 * std::sin(e), -0.06, 0.02),
               d3 = D(fx, fy, -0.06, 0.02);
  EXPECT_NEAR(dist, std::max({std::fabs(d1 - d3), std::fabs(d2 - d3), std::fabs(d1 - d2)}), 1e-9);
  EXPECT_EQ(centre, 1);
  EXPECT_NEAR(rad, 2.0, 1e-9);
  EXPECT_EQ(inside, 1);
}

TEST_F(FilletAxisTest, ClosedSectionEndsAtNineTenths) {
  YSrf* s = Quarter(0.0, k2Pi);
  const double p[3] = {0.1, -0.05, 0.5};
  int centre = 0, inside = 0;
  double rad = 0, dist = 0;
  ASSERT_EQ(NSbndFltAxis1(s, p, 0.5, nullptr, 1, trimtest::kTol, &centre, &rad, &inside, &dist), 0);
  const double e = 0.9 * k2Pi, a = std::atan2(-0.05, 0.1);
  const double d1 = D(2, 0, 0.1, -0.05), d2 = D(2 * std::cos(e), 2 * std::sin(e), 0.1, -0.05),
               d3 = D(2 * std::cos(a), 2 * std::sin(a), 0.1, -0.05);
  EXPECT_NEAR(dist, std::max({std::fabs(d1 - d3), std::fabs(d2 - d3), std::fabs(d1 - d2)}), 1e-9);
  EXPECT_EQ(centre, 1);
  EXPECT_NEAR(rad, 2.0, 1e-9);
}

TEST_F(FilletAxisTest, DistanceToleranceIsInclusive) {
  YSrf* s = Quarter(kPi / 2, kPi);
  const double p[3] = {-0.1, 0.1, 0.0};
  int centre = 0, inside = 0;
  double rad = 0, dist = 0;
  ASSERT_EQ(NSbndFltAxis1(s, p, 10.0, nullptr, 1, trimtest::kTol, &centre, &rad, &inside, &dist), 0);
  ASSERT_GT(dist, 0.0);
  // Exactly the difference passes; anything smaller rejects.
  ASSERT_EQ(NSbndFltAxis1(s, p, dist, nullptr, 1, trimtest::kTol, &centre, &rad, &inside, &dist), 0);
  EXPECT_EQ(centre, 1);
  ASSERT_EQ(NSbndFltAxis1(s, p, dist * 0.999, nullptr, 1, trimtest::kTol, &centre, &rad, &inside,
                          &dist), 0);
  EXPECT_EQ(centre, 0);
  EXPECT_EQ(inside, 0);
}

}  // namespace
