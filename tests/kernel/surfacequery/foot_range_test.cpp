// Perpendicular foot from a start within a uv range: closed forms of
// planes, cylinders, cones and spheres against feet computed here, the
// choice of the candidate near the start, ranges, and the Newton
// iteration on a tabulated cylinder against a radial foot.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kTol[2] = {1.0e-6, 1.0e-4};

class FootRangeTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    if (crv_ != nullptr) WmFreeCvC(crv_);
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  YCrv* crv_ = nullptr;
};

struct Foot {
  int status;
  double hpnt[3], huv[2], hdist;
  int hio;
};
Foot FootOf(const double* p, const YBsrf& b, double su, double sv, int rf = 0,
         const double* range = nullptr) {
  Foot f{};
  const double iuv[2] = {su, sv};
  f.huv[0] = f.huv[1] = 777.0;
  f.status = yhps11(p, &b, iuv, rf, range, kTol, f.hpnt, f.huv, &f.hdist, &f.hio);
  return f;
}

TEST_F(FootRangeTest, PlaneProjectionAndRange) {
  YPlnAtr a{{1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  YBsrf b{YBPLANE, &a, {}, nullptr};
  const double p[3] = {4.0, -2.0, 3.0};
  Foot f = FootOf(p, b, 0.0, 0.0);
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], 3.0, 1e-12);
  EXPECT_NEAR(f.huv[1], -3.0, 1e-12);
  EXPECT_NEAR(f.hdist, 3.0, 1e-12);
  const double r[4] = {0.0, 0.0, 1.0, 1.0};
  f = FootOf(p, b, 0.0, 0.0, 1, r);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.huv[0], 777.0);
  const double bad[4] = {1.0, 0.0, 0.0, 1.0};
  EXPECT_EQ(FootOf(p, b, 0.0, 0.0, 1, bad).status, -2);
  YPlnAtr par{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  YBsrf bp{YBPLANE, &par, {}, nullptr};
  EXPECT_EQ(FootOf(p, bp, 0.0, 0.0).status, -30);
  YBsrf bk{static_cast<YeStyp>(8), &a, {}, nullptr};
  EXPECT_EQ(FootOf(p, bk, 0.0, 0.0).status, -50);
}

TEST_F(FootRangeTest, CylinderNearAndFarFeet) {
  YCylAtr a{};
  const double z3[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) a.center[k] = z3[k];
  a.base_x[0] = 1.0, a.base_y[1] = 1.0, a.base_z[2] = 1.0, a.radius = 2.0;
  YBsrf b{YBCYLINDER, &a, {}, nullptr};
  const double p[3] = {3.0 * std::cos(0.4), 3.0 * std::sin(0.4), 1.5};
  Foot f = FootOf(p, b, 6.5, 0.0);  // near foot, u within pi of 6.5
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], 0.4 + 2.0 * kPi, 1e-12);
  EXPECT_NEAR(f.hdist, 1.0, 1e-12);
  f = FootOf(p, b, 10.0, 0.0);  // the far foot lies nearer to the start in uv
  EXPECT_NEAR(f.huv[0], 0.4 + 3.0 * kPi, 1e-12);
  EXPECT_NEAR(f.hdist, 5.0, 1e-12);
  f = FootOf(p, b, 0.4 + kPi + 0.1, 1.5);  // start on the far side: far foot
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], 0.4 + kPi, 1e-12);
  EXPECT_NEAR(f.hdist, 5.0, 1e-12);
  const double axis[3] = {0.0, 0.0, 2.0};
  f = FootOf(axis, b, 1.25, 0.0);
  EXPECT_EQ(f.status, 2);
  EXPECT_DOUBLE_EQ(f.huv[0], 1.25);
  EXPECT_NEAR(f.huv[1], 2.0, 1e-12);
}

TEST_F(FootRangeTest, ConeAndSphere) {
  YCneAtr c{};
  c.base_x[0] = 1.0, c.base_y[1] = 1.0, c.base_z[2] = 1.0, c.radius = 1.0, c.pos = 1.0;
  YBsrf bc{YBCONE, &c, {}, nullptr};
  const double p[3] = {2.0, 0.0, 0.0};
  Foot f = FootOf(p, bc, 0.0, 0.0);
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], 0.0, 1e-12);
  EXPECT_NEAR(f.huv[1], -0.5, 1e-12);  // the foot (1.5, 0, -0.5)
  EXPECT_NEAR(f.hdist, std::sqrt(0.5), 1e-12);
  const double ax[3] = {0.0, 0.0, -1.0};
  EXPECT_EQ(FootOf(ax, bc, 0.3, 0.0).status, 2);

  YSphAtr s{};
  s.base_x[0] = 1.0, s.base_y[1] = 1.0, s.base_z[2] = 1.0, s.radius = 2.0;
  YBsrf bs{YBSPHERE, &s, {}, nullptr};
  const double q[3] = {0.0, 3.0, 3.0};
  f = FootOf(q, bs, 1.5, 0.7);
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], kPi / 2.0, 1e-12);
  EXPECT_NEAR(f.huv[1], kPi / 4.0, 1e-12);
  EXPECT_NEAR(f.hdist, std::sqrt(18.0) - 2.0, 1e-12);
  const double ctr[3] = {0.0, 0.0, 0.0};
  f = FootOf(ctr, bs, 0.5, 0.25);
  EXPECT_EQ(f.status, 3);
  EXPECT_EQ(f.huv[0], 0.5);
  EXPECT_EQ(f.huv[1], 0.25);
  EXPECT_NEAR(f.hdist, 2.0, 1e-12);
}

TEST_F(FootRangeTest, NewtonOnTabulatedCylinder) {
  const double c0[3] = {0, 0, 0}, nz[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, c0, nz, 1.0, kTol, &crv_), 0);
  YTbcAtr a{crv_, {0, 0, 1}};
  YBsrf b{YBTABCYL, &a, {}, nullptr};
  const double p[3] = {2.0 * std::cos(1.0), 2.0 * std::sin(1.0), 0.5};
  const Foot f = FootOf(p, b, 0.8, 0.0);
  EXPECT_EQ(f.status, 0);
  EXPECT_NEAR(f.huv[0], 1.0, 1e-6);
  EXPECT_NEAR(f.huv[1], 0.5, 1e-6);
  EXPECT_NEAR(f.hdist, 1.0, 1e-9);
  EXPECT_EQ(f.hio, 0);
}

}  // namespace
