// Nearest point on tabulated cylinders of circles, ellipses and lines,
// straight and oblique to the sweep direction: closed forms where the
// projection keeps the shape, brute force over a dense (u, v) grid
// refined by a pattern search otherwise; axis case and folding from a start.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1.0e-6, 1.0e-4};

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Unit(const V3& a) { return Scale(1.0 / Norm(a), a); }
V3 Of(const double* p) { return {p[0], p[1], p[2]}; }

using Surf = std::function<V3(double, double)>;

// Brute force over [u0, u1] x [v0, v1] (u periodic), grid then pattern search.
double Brute(const Surf& s, const V3& p, double u0, double u1, double v0, double v1) {
  const int n = 240;
  double bu = u0, bv = v0, bd = 1e300;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const double u = u0 + (u1 - u0) * i / n, v = v0 + (v1 - v0) * j / n;
      const double d = Norm(Sub(s(u, v), p));
      if (d < bd) bd = d, bu = u, bv = v;
    }
  double hu = (u1 - u0) / n, hv = (v1 - v0) / n;
  while (hu > 1e-13 || hv > 1e-13) {
    bool moved = false;
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b) {
        const double d = Norm(Sub(s(bu + a * hu, bv + b * hv), p));
        if (d < bd) bd = d, bu += a * hu, bv += b * hv, moved = true;
      }
    if (!moved) hu *= 0.5, hv *= 0.5;
  }
  return bd;
}

class NearestTabCylTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    if (crv_ != nullptr) WmFreeCvC(crv_);
    crv_ = nullptr;
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  YCrv* crv_ = nullptr;
};

struct Case {
  const char* name;
  bool ellipse;
  V3 nvec;   // plane normal of the conic
  V3 sweep;  // sweep direction (unit)
};

TEST_F(NearestTabCylTest, ConicsAgainstBruteForce) {
  const Case cases[] = {
      {"circle straight", false, {0, 0, 1}, {0, 0, 1}},
      {"circle oblique", false, {0, 0, 1}, Unit({0.5, 0.2, 1.0})},
      {"ellipse straight", true, {0, 0, 1}, {0, 0, 1}},
      {"ellipse oblique", true, {0, 0, 1}, Unit({-0.3, 0.6, 1.0})},
  };
  const double c0[3] = {0.5, -1.0, 2.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    crv_ = nullptr;
    if (c.ellipse) {
      const double bvec[3] = {1.0, 0.0, 0.0};
      ASSERT_EQ(ygel00(3, c0, bvec, 3.0, 1.5, c.nvec.data(), kTol, &crv_), 0);
    } else {
      ASSERT_EQ(ygcl00(3, c0, c.nvec.data(), 2.0, kTol, &crv_), 0);
    }
    YTbcAtr a{crv_, {c.sweep[0], c.sweep[1], c.sweep[2]}};
    YBsrf b{YBTABCYL, &a, {}, nullptr};
    V3 ctr, bx, by;
    double ra, rb;
    if (c.ellipse) {
      const auto* e = static_cast<const YElpAtr*>(crv_->bcrv_p->attribute_u);
      ctr = Of(e->center), bx = Of(e->base_x), by = Of(e->base_y), ra = e->lradius, rb = e->sradius;
    } else {
      const auto* e = static_cast<const YCirAtr*>(crv_->bcrv_p->attribute_u);
      ctr = Of(e->center), bx = Of(e->base_x), by = Of(e->base_y), ra = rb = e->radius;
    }
    const Surf s = [&](double u, double v) {
      return Add(Add(ctr, Add(Scale(ra * std::cos(u), bx), Scale(rb * std::sin(u), by))),
                 Scale(v, c.sweep));
    };
    std::mt19937 gen(3805);
    std::uniform_real_distribution<double> d(-6.0, 6.0);
    for (int i = 0; i < 20; ++i) {
      const V3 p{d(gen), d(gen), d(gen)};
      double hpnt[3], huv[2], hdist;
      int hstat;
      ASSERT_EQ(ynps10(p.data(), &b, kTol, hpnt, huv, &hdist, &hstat), 0);
      EXPECT_NEAR(Norm(Sub(Of(hpnt), s(huv[0], huv[1]))), 0.0, 1e-9);
      const double v = Dot(Sub(p, ctr), c.sweep);
      EXPECT_NEAR(hdist, Brute(s, p, 0.0, k2Pi, v - 8.0, v + 8.0), 1e-7);
      EXPECT_EQ(hstat, 0);
      if (!c.ellipse && c.sweep[2] == 1.0) {
        // Straight circular cylinder: the closed form.
        const V3 rel = Sub(p, ctr);
        const V3 radial = Sub(rel, Scale(Dot(rel, c.sweep), c.sweep));
        EXPECT_NEAR(hdist, std::hypot(Norm(radial) - 2.0, 0.0), 1e-9);
      }
    }
    WmFreeCvC(crv_);
    crv_ = nullptr;
  }
}

TEST_F(NearestTabCylTest, LineGivesPlaneFoot) {
  const double p0[3] = {1.0, 2.0, 0.0}, dir[3] = {1.0, 0.0, 0.0};
  ASSERT_EQ(ygln00(3, 1, p0, dir, kTol, &crv_), 0);
  const V3 n = Unit({0.0, 0.6, 0.8});
  YTbcAtr a{crv_, {n[0], n[1], n[2]}};
  YBsrf b{YBTABCYL, &a, {}, nullptr};
  const V3 p{3.0, -1.0, 5.0};
  double hpnt[3], huv[2], hdist;
  int hstat;
  ASSERT_EQ(ynps10(p.data(), &b, kTol, hpnt, huv, &hdist, &hstat), 0);
  // Plane through p0 spanned by x and n: its unit normal is x × n.
  const V3 nrm{0.0, -n[2], n[1]};
  EXPECT_NEAR(hdist, std::fabs(Dot(Sub(p, Of(p0)), nrm)), 1e-12);
  EXPECT_NEAR(huv[0], 2.0, 1e-12);
  EXPECT_EQ(hstat, 0);
  // Sweep along the line itself: status 1, u from the line, v 0.
  YTbcAtr par{crv_, {1.0, 0.0, 0.0}};
  YBsrf bp{YBTABCYL, &par, {}, nullptr};
  EXPECT_EQ(ynps10(p.data(), &bp, kTol, hpnt, huv, &hdist, &hstat), 1);
  EXPECT_NEAR(huv[0], 2.0, 1e-12);
  EXPECT_EQ(huv[1], 0.0);
}

TEST_F(NearestTabCylTest, AxisAndStartFold) {
  const double c0[3] = {0, 0, 0}, nz[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, c0, nz, 1.0, kTol, &crv_), 0);
  YTbcAtr a{crv_, {0, 0, 1}};
  YBsrf b{YBTABCYL, &a, {}, nullptr};
  double hpnt[3], huv[2], hdist;
  int hstat;
  const double axis[3] = {0.0, 0.0, 3.0};
  EXPECT_EQ(ynps10(axis, &b, kTol, hpnt, huv, &hdist, &hstat), 1);
  EXPECT_NEAR(hdist, 1.0, 1e-12);
  EXPECT_NEAR(huv[1], 3.0, 1e-12);
  const double iuv[2] = {6.0, 0.0};
  EXPECT_EQ(ynps11(axis, &b, iuv, kTol, hpnt, huv, &hdist, &hstat), 1);
  EXPECT_DOUBLE_EQ(huv[0], 6.0);
  const double p[3] = {3.0 * std::cos(0.2), 3.0 * std::sin(0.2), -1.0};
  EXPECT_EQ(ynps11(p, &b, iuv, kTol, hpnt, huv, &hdist, &hstat), 0);
  EXPECT_NEAR(huv[0], 0.2 + k2Pi, 1e-9);
  EXPECT_NEAR(hdist, 2.0, 1e-9);
}

// Free generating curves: a two-segment cubic Bezier curve against
// de Casteljau written here with brute force; a rational quadratic
// quarter circle against the radial foot.
V3 Casteljau(const double* cp, double t) {
  V3 q[4];
  for (int i = 0; i < 4; ++i) q[i] = Of(cp + 3 * i);
  for (int r = 1; r < 4; ++r)
    for (int i = 0; i < 4 - r; ++i) q[i] = Add(Scale(1.0 - t, q[i]), Scale(t, q[i + 1]));
  return q[0];
}

TEST_F(NearestTabCylTest, BezierCurveAgainstBruteForce) {
  const double cp[21] = {0, 0, 0, 1, 2, 0, 2, 2, 0.5, 3, 0, 0, 4, -2, 0, 5, -1, -0.5, 6, 1, 0};
  const double brk[3] = {0.0, 1.0, 2.0};
  ASSERT_EQ(ygfc00(3, 3, 2, cp, brk, 0, kTol, &crv_), 0);
  const V3 n = Unit({0.1, 0.2, 1.0});
  YTbcAtr a{crv_, {n[0], n[1], n[2]}};
  YBsrf b{YBTABCYL, &a, {}, nullptr};
  const Surf s = [&](double u, double v) {
    const double uc = std::fmin(2.0, std::fmax(0.0, u));
    const V3 c = uc <= 1.0 ? Casteljau(cp, uc) : Casteljau(cp + 9, uc - 1.0);
    return Add(c, Scale(v, n));
  };
  std::mt19937 gen(3806);
  std::uniform_real_distribution<double> d(-3.0, 8.0);
  for (int i = 0; i < 15; ++i) {
    const V3 p{d(gen), d(gen) - 2.5, d(gen) - 2.5};
    double hpnt[3], huv[2], hdist;
    int hstat;
    ASSERT_EQ(ynps10(p.data(), &b, kTol, hpnt, huv, &hdist, &hstat), 0);
    EXPECT_NEAR(Norm(Sub(Of(hpnt), s(huv[0], huv[1]))), 0.0, 1e-9);
    const double v = Dot(p, n);
    EXPECT_NEAR(hdist, Brute(s, p, 0.0, 2.0, v - 10.0, v + 10.0), 1e-7);
  }
}

TEST_F(NearestTabCylTest, RationalQuarterCircle) {
  const double cp[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
  const double w[3] = {1.0, std::sqrt(0.5), 1.0};
  const double brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {3, 3};
  ASSERT_EQ(ygfc02(3, 2, 1, brk, mult, 3, cp, w, 0, kTol, &crv_), 0);
  YTbcAtr a{crv_, {0, 0, 1}};
  YBsrf b{YBTABCYL, &a, {}, nullptr};
  for (double ang : {0.2, 0.7, 1.3}) {
    const double p[3] = {2.5 * std::cos(ang), 2.5 * std::sin(ang), 4.0};
    double hpnt[3], huv[2], hdist;
    int hstat;
    EXPECT_EQ(ynps10(p, &b, kTol, hpnt, huv, &hdist, &hstat), 0);
    EXPECT_NEAR(hdist, 1.5, 1e-8);
    // The general curve search converges to within the distance tolerance.
    EXPECT_NEAR(Norm(Sub(Of(hpnt), {std::cos(ang), std::sin(ang), 4.0})), 0.0, kTol[0]);
  }
}

}  // namespace
