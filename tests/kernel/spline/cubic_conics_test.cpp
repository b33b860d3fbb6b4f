// Lines, circles and ellipses as cubic free curves: a line is reproduced
// exactly with its own parameter; an arc passes through the conic at every
// break with the conic's tangent direction and stays within the known error
// of the cubic arc, (2/27) sin^6(d/4) / cos^2(d/4) of the radius for a
// segment sweep d, measured by dense sampling against the implicit equation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using ctest::kPi;
using ctest::k2Pi;

const double kTol[2] = {0.01, 0.0002617};

double CubicArcError(double d) {
  const double s = std::sin(d / 4.0), c = std::cos(d / 4.0);
  return (2.0 / 27.0) * std::pow(s, 6) / (c * c);
}

class CubicConicTest : public ctest::ConstructTest {
 protected:
  YCrv* Circle(const V3& c, const V3& n, double r) {
    YCrv* k = nullptr;
    EXPECT_EQ(ygcl00(3, c.data(), n.data(), r, kTol, &k), 0);
    return Keep(k);
  }
  YCrv* Ellipse(const V3& c, const V3& bx, double a, double b, const V3& n) {
    YCrv* k = nullptr;
    EXPECT_EQ(ygel00(3, c.data(), bx.data(), a, b, n.data(), kTol, &k), 0);
    return Keep(k);
  }
  // A copy of c bounded to ts .. te.
  YCrv* Bounded(const YCrv* c, double ts, double te) {
    YCrv* k = Keep(WmPCpyCvC(nullptr, c));
    k->prm_range_p->range_flag = YBND;
    k->prm_range_p->ts = ts;
    k->prm_range_p->te = te;
    k->ltyp = c->bcrv_p->ctyp == YBCIRCLE ? YCRCARC : YELPARC;
    return k;
  }
};

struct Frame {
  V3 c, bx, by;
  double a, b;
};
Frame FrameOf(const YCrv* k) {
  const YBcrv* b = k->bcrv_p;
  if (b->ctyp == YBCIRCLE) {
    const YCirAtr* a = static_cast<const YCirAtr*>(b->attribute_u);
    return {ctest::FromPtr(a->center), ctest::FromPtr(a->base_x), ctest::FromPtr(a->base_y),
            a->radius, a->radius};
  }
  const YElpAtr* a = static_cast<const YElpAtr*>(b->attribute_u);
  return {ctest::FromPtr(a->center), ctest::FromPtr(a->base_x), ctest::FromPtr(a->base_y),
          a->lradius, a->sradius};
}

// Radial deviation in the frame scaled to the unit circle, and the point's
// distance off the plane.
double Deviation(const Frame& f, const V3& p, double* off) {
  const V3 d = ctest::Sub(p, f.c);
  const double x = ctest::Dot(d, f.bx) / f.a, y = ctest::Dot(d, f.by) / f.b;
  *off = std::fabs(ctest::Dot(d, ctest::Cross(f.bx, f.by)));
  return std::fabs(std::hypot(x, y) - 1.0);
}

struct ArcCase {
  const char* name;
  bool ellipse;
  double ts, te;  // YBND range; ts == te asks for the whole curve
  int nsgm;
};

class CubicArc : public CubicConicTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CubicArc, StaysWithinTheCubicArcError) {
  const ArcCase& k = GetParam();
  const V3 n = ctest::Unit({0.2, 0.4, 1.0});
  const V3 bx = ctest::Unit(ctest::Cross(n, {0, 1, 0}));
  YCrv* src = k.ellipse ? Ellipse({1, -1, 2}, bx, 3.0, 1.0, n) : Circle({1, -1, 2}, n, 2.0);
  if (k.ts != k.te) src = Bounded(src, k.ts, k.te);
  YCrv* c = nullptr;
  ASSERT_EQ(yaac01(3, src, 1, k.nsgm, kTol, &c), 0);
  Keep(c);
  const Frame f = FrameOf(src);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->m, 3);
  EXPECT_EQ(e->unimlt, 3);
  EXPECT_EQ(e->rat, YNRAT);
  EXPECT_EQ(e->nsgm, k.nsgm);
  EXPECT_EQ(e->ncp, 3 * k.nsgm + 1);
  EXPECT_EQ(e->form, k.ts == k.te ? YPERIODIC : YOPEN);
  EXPECT_EQ(c->box_effect, YNEFFECT);
  const double lo = k.ts == k.te ? 0.0 : k.ts, hi = k.ts == k.te ? k2Pi : k.te;
  const double d = (hi - lo) / k.nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  for (int i = 0; i <= k.nsgm; ++i) {
    EXPECT_NEAR(brk[i], lo + i * d, 1e-13) << "break " << i;
    // Through the conic at the break, along its tangent.
    ctest::ExpectNearV(ctest::At(c, brk[i]), ctest::At(src, lo + i * d), 1e-12, "break point");
    double v[6], w[6];
    ASSERT_EQ(yvcv00(c->bcrv_p, brk[i], 1, v), 0);
    ASSERT_EQ(yvcv00(src->bcrv_p, lo + i * d, 1, w), 0);
    const V3 t1 = ctest::Unit(ctest::FromPtr(v + 3)), t2 = ctest::Unit(ctest::FromPtr(w + 3));
    ctest::ExpectNearV(t1, t2, 1e-12, "tangent");
  }
  const double bound = CubicArcError(d);
  double worst = 0.0;
  for (int i = 0; i <= 50 * k.nsgm; ++i) {
    double off = 0.0;
    const double dev = Deviation(f, ctest::At(c, lo + (hi - lo) * i / (50 * k.nsgm)), &off);
    EXPECT_LT(off, 1e-12);
    worst = std::fmax(worst, dev);
  }
  EXPECT_LE(worst, 1.001 * bound + 1e-14);
  EXPECT_GE(worst, 0.9 * bound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CubicArc,
    ::testing::Values(ArcCase{"WholeCircleInQuarters", false, 0, 0, 4},
                      ArcCase{"WholeCircleInTen", false, 0, 0, 10},
                      ArcCase{"CircleArcInThree", false, 0.3, 2.5, 3},
                      ArcCase{"WholeEllipseInEight", true, 0, 0, 8},
                      ArcCase{"EllipseArcInTwo", true, -1.0, 1.2, 2}),
    [](const ::testing::TestParamInfo<ArcCase>& i) { return std::string(i.param.name); });

TEST_F(CubicConicTest, QuarterOfTheUnitCircle) {
  YCrv* src = Bounded(Circle({0, 0, 0}, {0, 0, 1}, 1.0), 0.0, kPi / 2.0);
  const Frame f = FrameOf(src);
  YCrv* c = nullptr;
  ASSERT_EQ(yaac01(3, src, 1, 1, kTol, &c), 0);
  Keep(c);
  const double h = (4.0 / 3.0) * std::tan(kPi / 8.0);
  const double* cp = c->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  const double uv[4][2] = {{1, 0}, {1, h}, {h, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const V3 want = ctest::Add(ctest::Scale(uv[i][0], f.bx), ctest::Scale(uv[i][1], f.by));
    ctest::ExpectNearV(ctest::FromPtr(cp + 3 * i), want, 1e-15, "control point");
  }
  EXPECT_EQ(c->bcrv_p->crv_exp_p->form, YOPEN);
  EXPECT_EQ(c->prm_range_p->range_flag, YALL);
}

TEST_F(CubicConicTest, ArcOverAWholeTurnIsClosed) {
  YCrv* src = Bounded(Circle({0, 0, 0}, {0, 0, 1}, 1.0), 0.0, k2Pi);
  const double tol[2] = {0.01, 1e-6};
  YCrv* c = nullptr;
  ASSERT_EQ(yaac01(3, src, 1, 4, tol, &c), 0);
  Keep(c);
  EXPECT_EQ(c->bcrv_p->crv_exp_p->form, YCLOSE);
}

TEST_F(CubicConicTest, LineSegmentIsReproducedWithItsParameter) {
  const double p[3] = {1, 2, 3}, v[3] = {0.5, -1.0, 2.0};
  for (int nsgm : {1, 2, 5}) {
    YCrv* l = nullptr;
    ASSERT_EQ(ygln05(3, p, v, 2.0, 5.0, kTol, &l), 0);
    Keep(l);
    YCrv* c = nullptr;
    ASSERT_EQ(yaac01(3, l, 1, nsgm, kTol, &c), 0);
    Keep(c);
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    ASSERT_EQ(e->ncp, 3 * nsgm + 1);
    EXPECT_EQ(e->form, YOPEN);
    for (int i = 0; i <= nsgm; ++i) EXPECT_NEAR(e->bspl_ary_p->brk_p[i], 2.0 + 3.0 * i / nsgm, 1e-14);
    for (int i = 0; i <= 3 * nsgm; ++i) {
      ctest::ExpectNearV(ctest::FromPtr(e->bspl_ary_p->bspl_cp_p + 3 * i),
                         ctest::At(l, 2.0 + 3.0 * i / (3 * nsgm)), 1e-14, "control point");
    }
    for (int i = 0; i <= 30; ++i) {
      const double t = 2.0 + 0.1 * i;
      ctest::ExpectNearV(ctest::At(c, t), ctest::At(l, t), 1e-13, "point");
    }
  }
}

TEST_F(CubicConicTest, PlaneCircleGivesZeroHeights) {
  YCrv* k = nullptr;
  const double c0[3] = {1, 1, 0}, n[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(2, c0, n, 2.0, kTol, &k), 0);
  Keep(k);
  YCrv* c = nullptr;
  ASSERT_EQ(yaac01(2, k, 1, 5, kTol, &c), 0);
  Keep(c);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  for (int i = 0; i < e->ncp; ++i) EXPECT_EQ(e->bspl_ary_p->bspl_cp_p[3 * i + 2], 0.0);
  YCrv* bad = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(yaac01(3, k, 1, 5, kTol, &bad), -40);
  EXPECT_EQ(bad, nullptr);
}

TEST_F(CubicConicTest, BackwardArcRunsWithTheInputForDirectionOne) {
  YCrv* src = Bounded(Circle({0, 0, 0}, {0, 0, 1}, 1.0), 1.0, 0.2);
  for (int dir : {1, 2}) {
    YCrv* c = nullptr;
    ASSERT_EQ(yaac01(3, src, dir, 2, kTol, &c), 0);
    Keep(c);
    const double* brk = c->bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
    EXPECT_NEAR(brk[0], 0.2, 1e-15);
    EXPECT_NEAR(brk[2], 1.0, 1e-15);
    EXPECT_EQ(c->prm_range_p->range_flag, dir == 1 ? YRALL : YALL);
    double s[3];
    ASSERT_EQ(yvtp00(c, 0, s), 0);
    ctest::ExpectNearV(ctest::FromPtr(s), ctest::At(src, dir == 1 ? 1.0 : 0.2), 1e-12, "start");
  }
}

TEST_F(CubicConicTest, Refusals) {
  YCrv* arc = Bounded(Circle({0, 0, 0}, {0, 0, 1}, 1.0), 0.0, 1.0);
  YCrv* inf = nullptr;
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &inf), 0);
  Keep(inf);
  const double no_angle[2] = {0.01, 0.0};
  struct Case {
    const char* name;
    int want;
    int got;
  };
  YCrv* c = reinterpret_cast<YCrv*>(this);
  std::vector<Case> cases = {
      {"unbounded line", -2, yaac01(3, inf, 1, 1, kTol, &c)},
      {"dir 0", -3, yaac01(3, arc, 0, 1, kTol, &c)},
      {"tol without angle", -31, yaac01(3, arc, 1, 1, no_angle, &c)},
      {"dim 4", -40, yaac01(4, arc, 1, 1, kTol, &c)},
      {"no segment", -30, yaac01(3, arc, 1, 0, kTol, &c)},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.name;
  EXPECT_EQ(c, nullptr);
}

}  // namespace
