// Enclosing cylinders of curves: closed-form values of named cases, the
// in-arc test and plane mapping of the elliptic-arc worker, the control
// points a free curve's range touches, and a property check that every
// densely sampled point of random curves of every kind lies in its cylinder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/construct/cylinder_internal.h"
#include "kernel/construct/ycylinder.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;

const double kTol[2] = {1e-5, 1e-4};

class CylinderTest : public ConstructTest {
 protected:
  YCrv* Line(int dim, V3 p, V3 d, double ts, double te) {
    YCrv* c = nullptr;
    EXPECT_GE(ygln05(dim, p.data(), d.data(), ts, te, kTol, &c), 0);
    return Keep(c);
  }
  // A circle, made an arc over ts .. te unless whole.
  YCrv* Circle(int dim, V3 c0, V3 n, double r, bool arc = false, double ts = 0, double te = 0) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygcl00(dim, c0.data(), n.data(), 1.0, kTol, &c), 0);
    static_cast<YCirAtr*>(c->bcrv_p->attribute_u)->radius = r;
    if (arc) SetArc(c, YCRCARC, ts, te);
    return Keep(c);
  }
  YCrv* Ellipse(int dim, V3 c0, V3 bx, double a, double b, V3 n, bool arc = false, double ts = 0,
                double te = 0) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygel00(dim, c0.data(), bx.data(), 1.0, 0.5, n.data(), kTol, &c), 0);
    auto* atr = static_cast<YElpAtr*>(c->bcrv_p->attribute_u);
    atr->lradius = a;
    atr->sradius = b;
    if (arc) SetArc(c, YELPARC, ts, te);
    return Keep(c);
  }
  static void SetArc(YCrv* c, YeLtyp kind, double ts, double te) {
    c->ltyp = kind;
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = ts;
    c->prm_range_p->te = te;
  }
  YCrvCyl Cyl(YCrv* c, int want = 0) {
    YCrvCyl cyl{};
    EXPECT_EQ(ykcy00(c, kTol, &cyl), want);
    return cyl;
  }
};

V3 S(const YCrvCyl& c) { return FromPtr(c.spnt); }
V3 E(const YCrvCyl& c) { return FromPtr(c.epnt); }

// ---------------------------------------------------------------------------
// Lines, circles, circular arcs and ellipses
// ---------------------------------------------------------------------------

TEST_F(CylinderTest, LineSegmentIsItsOwnAxis) {
  const YCrvCyl c = Cyl(Line(3, {0, 0, 0}, {1, 0, 0}, 0, 10));
  ExpectNearV(S(c), {10, 0, 0}, 1e-12, "spnt on the direction's side");
  ExpectNearV(E(c), {0, 0, 0}, 1e-12, "epnt");
  EXPECT_NEAR(c.radius, 2e-5, 1e-18);
  // A segment of length 1e-6: an axis of length 2 tol round its middle.
  const YCrvCyl t = Cyl(Line(3, {1, 2, 3}, {0, 1, 0}, 0, 1e-6));
  ExpectNearV(S(t), {1, 2 + 0.5e-6 + 1e-5, 3}, 1e-15, "tiny spnt");
  ExpectNearV(E(t), {1, 2 + 0.5e-6 - 1e-5, 3}, 1e-15, "tiny epnt");
}

// The direction vector of a line need not be of unit length: the axis still
// covers the whole segment.
TEST_F(CylinderTest, LineWithLongOrShortDirectionIsCovered) {
  const YCrvCyl c = Cyl(Line(2, {0, 0, 0}, {0.5, 0, 0}, 0, 10));
  ExpectNearV(S(c), {5, 0, 0}, 1e-12, "spnt");
  ExpectNearV(E(c), {0, 0, 0}, 1e-12, "epnt");
  const YCrvCyl d = Cyl(Line(3, {1, 1, 1}, {0, 0, -3}, 2, -1));
  ExpectNearV(S(d), {1, 1, -5}, 1e-12, "spnt");
  ExpectNearV(E(d), {1, 1, 4}, 1e-12, "epnt");
}

TEST_F(CylinderTest, CircleAndEllipseTakeTheirMajorDiameter) {
  const YCrvCyl c = Cyl(Circle(3, {0, 0, 0}, {0, 0, 1}, 5));
  ExpectNearV(S(c), {5, 0, 0}, 1e-12, "circle spnt");
  ExpectNearV(E(c), {-5, 0, 0}, 1e-12, "circle epnt");
  EXPECT_NEAR(c.radius, 5 + 1e-5, 1e-12);
  // A slightly negative radius counts as tol; a clearly negative one fails.
  const YCrvCyl n = Cyl(Circle(3, {0, 0, 0}, {0, 0, 1}, -5e-6));
  EXPECT_NEAR(n.radius, 2e-5, 1e-18);
  Cyl(Circle(3, {0, 0, 0}, {0, 0, 1}, -1), -1);
  Cyl(Circle(3, {0, 0, 0}, {0, 0, 1}, -1, true, 0, 1), -1);
  const YCrvCyl e = Cyl(Ellipse(3, {1, 1, 0}, {1, 0, 0}, 4, 1, {0, 0, 1}));
  ExpectNearV(S(e), {5, 1, 0}, 1e-12, "ellipse spnt");
  ExpectNearV(E(e), {-3, 1, 0}, 1e-12, "ellipse epnt");
  EXPECT_NEAR(e.radius, 1 + 1e-5, 1e-12);
  Cyl(Ellipse(3, {0, 0, 0}, {1, 0, 0}, 4, -1, {0, 0, 1}), -1);
}

struct ArcCase {
  const char* name;
  double ts, te;
  V3 centre;        // of the axis
  double half;      // half length
  double radius;    // without tol
};

class CircularArcTest : public CylinderTest, public ::testing::WithParamInterface<ArcCase> {};

// Unit circle about the origin in the xy plane.
TEST_P(CircularArcTest, AxisHalfwayBetweenChordAndArc) {
  const ArcCase& k = GetParam();
  const YCrvCyl c = Cyl(Circle(3, {0, 0, 0}, {0, 0, 1}, 1, true, k.ts, k.te));
  const V3 mid = Scale(0.5, Add(S(c), E(c)));
  ExpectNearV(mid, k.centre, 1e-9, "axis centre");
  EXPECT_NEAR(Norm(Sub(S(c), E(c))) * 0.5, k.half, 1e-9);
  EXPECT_NEAR(c.radius, k.radius + 1e-5, 1e-9);
}

const double kR2 = std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, CircularArcTest,
    ::testing::Values(
        // Quarter arc: chord sqrt 2, chord middle at sqrt 2 / 2 from the centre.
        ArcCase{"Quarter", 0, kPi / 2,
                Scale((kR2 / 2 + (1 - kR2 / 2) / 2) / kR2, V3{1, 1, 0}), kR2 / 2,
                (1 - kR2 / 2) / 2},
        ArcCase{"HalfCircle", 0, kPi, {0, 0.5, 0}, 1, 0.5},
        // Three quarters: the axis halfway between the chord and the far side.
        ArcCase{"ThreeQuarters", 0, 1.5 * kPi,
                Add(V3{0.5, -0.5, 0}, Scale((1 + kR2 / 2) / 2, Unit(V3{-1, 1, 0}))), 1,
                (1 + kR2 / 2) / 2},
        // Ends nearly meet, middle far away: the whole circle.
        ArcCase{"AlmostWhole", 0, k2Pi - 1e-7, {0, 0, 0}, 1, 1},
        // More than one turn covers the whole circle.
        ArcCase{"MoreThanATurn", 0.3, 0.3 + 7.0, {0, 0, 0}, 1, 1},
        ArcCase{"Tiny", 1.0, 1.0 + 2e-6, {std::cos(1.0 + 1e-6), std::sin(1.0 + 1e-6), 0}, 1e-5,
                1e-5}),
    [](const ::testing::TestParamInfo<ArcCase>& i) { return std::string(i.param.name); });

TEST_F(CylinderTest, UnboundedLinesAndUnknownKinds) {
  YCrv* c = nullptr;
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, d, kTol, &c), 0);
  Keep(c);
  YCrvCyl cyl;
  for (double& v : cyl.spnt) v = 7;
  cyl.radius = 7;
  EXPECT_EQ(ykcy00(c, kTol, &cyl), 1);
  EXPECT_EQ(cyl.spnt[0], 7);
  EXPECT_EQ(cyl.radius, 7);
  c->ltyp = static_cast<YeLtyp>(9);
  EXPECT_EQ(ykcy00(c, kTol, &cyl), -50);
  EXPECT_EQ(ykcy00(nullptr, kTol, &cyl), -1);
}

// ---------------------------------------------------------------------------
// Elliptic arcs
// ---------------------------------------------------------------------------

TEST_F(CylinderTest, QuarterEllipticArc) {
  const YCrvCyl c = Cyl(Ellipse(3, {0, 0, 0}, {1, 0, 0}, 2, 1, {0, 0, 1}, true, 0, kPi / 2));
  const double s5 = std::sqrt(5.0);
  const V3 centre{1 + (kR2 - 1) / 5, 0.5 + 2 * (kR2 - 1) / 5, 0};
  ExpectNearV(Scale(0.5, Add(S(c), E(c))), centre, 1e-12, "centre");
  EXPECT_NEAR(Norm(Sub(S(c), E(c))) * 0.5, s5 / 2, 1e-12);
  const V3 axis = Unit(Sub(S(c), E(c)));
  EXPECT_NEAR(std::fabs(Dot(axis, Unit(V3{2, -1, 0}))), 1, 1e-12);
  EXPECT_NEAR(c.radius, (kR2 - 1) / s5 + 1e-5, 1e-12);
}

TEST_F(CylinderTest, EllipticArcThroughTheMajorVertex) {
  const YCrvCyl c = Cyl(Ellipse(3, {0, 0, 0}, {1, 0, 0}, 2, 1, {0, 0, 1}, true, -kPi / 2, kPi / 2));
  EXPECT_NEAR(c.spnt[0], 1, 1e-12);
  EXPECT_NEAR(c.epnt[0], 1, 1e-12);
  EXPECT_NEAR(std::fabs(c.spnt[1] - c.epnt[1]), 2, 1e-12);
  EXPECT_NEAR(c.radius, 1 + 1e-5, 1e-12);
}

TEST_F(CylinderTest, EllipticArcDegenerateCases) {
  // Ends closer than tol, middle far: the whole ellipse.
  const YCrvCyl w = Cyl(Ellipse(3, {0, 0, 0}, {1, 0, 0}, 2, 1, {0, 0, 1}, true, 0, k2Pi - 1e-7));
  ExpectNearV(S(w), {2, 0, 0}, 1e-12, "whole spnt");
  ExpectNearV(E(w), {-2, 0, 0}, 1e-12, "whole epnt");
  EXPECT_NEAR(w.radius, 1 + 1e-5, 1e-12);
  // lradius below tol: half length tol and radius 2 tol round the centre.
  const YCrvCyl t = Cyl(Ellipse(3, {1, 2, 3}, {1, 0, 0}, 5e-6, 2e-6, {0, 0, 1}, true, 0, 1));
  ExpectNearV(Scale(0.5, Add(S(t), E(t))), {1, 2, 3}, 1e-15, "tiny centre");
  EXPECT_NEAR(Norm(Sub(S(t), E(t))), 2e-5, 1e-15);
  EXPECT_NEAR(t.radius, 2e-5, 1e-15);
  Cyl(Ellipse(3, {0, 0, 0}, {1, 0, 0}, -1, 1, {0, 0, 1}, true, 0, 1), -1);
}

TEST_F(CylinderTest, InArcTestUsesTheEccentricParameter) {
  struct Case {
    double ts, te, t;
    int want;
  };
  // a = 3, b = 1: the polar angle of the point differs much from t.
  const Case cases[] = {{0.2, 0.5, 0.45, 0},  {0.2, 0.5, 0.55, 1},   {0.5, 0.2, 0.3, 0},
                        {5.0, 7.0, 0.5, 0},   {5.0, 7.0, 1.0, 1},    {-1.0, 0.1, 6.0, 0},
                        {-1.0, 0.1, 3.0, 1},  {1.0, 1.0 + k2Pi, 4, 0}, {0.0, kPi, kPi, 0}};
  for (const Case& c : cases) {
    const double p[2] = {3 * std::cos(c.t), std::sin(c.t)};
    EXPECT_EQ(ykcy00_95(c.ts, c.te, p, kTol, 3, 1), c.want) << c.ts << " " << c.te << " " << c.t;
  }
  const double o[2] = {0, 0};
  EXPECT_EQ(ykcy00_95(0, 1, o, kTol, 3, 1), -9);
}

// A plane ellipse whose base_y turns clockwise from base_x maps its plane
// points the same way as it evaluates.
TEST_F(CylinderTest, PlaneMappingFollowsBaseY) {
  const double C[3] = {1, 2, 0}, n[3] = {0, 0, -1};
  const double s = std::sqrt(0.5);
  for (double sy : {1.0, -1.0}) {
    const double bx[3] = {s, s, 0}, by[3] = {-sy * s, sy * s, 0};
    const double p[3] = {0.7, -0.4, 0};
    double out[3];
    ASSERT_EQ(ykcy00_92(2, C, bx, by, n, p, kTol, out), 0);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(out[i], C[i] + 0.7 * bx[i] - 0.4 * by[i], 1e-15);
    EXPECT_EQ(out[2], 0);
  }
  const double zero[3] = {0, 0, 0}, by[3] = {0, 1, 0}, p[3] = {1, 1, 0};
  double out[3];
  EXPECT_EQ(ykcy00_92(2, C, zero, by, n, p, kTol, out), -9);
}

// ---------------------------------------------------------------------------
// Free curves
// ---------------------------------------------------------------------------

class FreeCylinderTest : public CylinderTest {
 protected:
  YCrv* Bezier(int dim, int deg, const Vec& cp, const Vec& brk, int period = 0) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc00(dim, deg, static_cast<int>(brk.size()) - 1, cp.data(), brk.data(), period,
                     kTol, &c),
              0);
    return Keep(c);
  }
};

const Vec kArch = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};

TEST_F(FreeCylinderTest, BezierArchAlongItsChord) {
  const YCrvCyl c = Cyl(Bezier(3, 3, kArch, {0, 1}));
  ExpectNearV(S(c), {3, 0, 0}, 1e-12, "spnt at the end point side");
  ExpectNearV(E(c), {0, 0, 0}, 1e-12, "epnt at the start point side");
  EXPECT_NEAR(c.radius, 1 + 1e-5, 1e-12);
}

// A rational curve goes through the general worker; its radius carries the
// tolerance like every other cylinder's.
TEST_F(FreeCylinderTest, RationalArchThroughTheControlPointSpread) {
  YCrv* c = nullptr;
  const std::int32_t mult[2] = {4, 4};
  const double brk[2] = {0, 1}, w[4] = {1, 2, 2, 1};
  ASSERT_EQ(ygfc02(3, 3, 1, brk, mult, 4, kArch.data(), w, 0, kTol, &c), 0);
  Keep(c);
  const YCrvCyl cyl = Cyl(c);
  ExpectNearV(S(cyl), {3, 1.0 / 3, 0}, 1e-12, "spnt");
  ExpectNearV(E(cyl), {0, 1.0 / 3, 0}, 1e-12, "epnt");
  EXPECT_NEAR(cyl.radius, 2.0 / 3 + 1e-5, 1e-12);
}

TEST_F(FreeCylinderTest, StraightCurvesKeepAWidth) {
  const Vec line = {0, 0, 0, 1, 4e-6, 0, 2, -4e-6, 0, 3, 0, 0};
  const YCrvCyl b = Cyl(Bezier(3, 3, line, {0, 1}));
  EXPECT_NEAR(b.radius, 2e-5, 1e-15);
  YCrv* c = nullptr;
  const std::int32_t mult[2] = {4, 4};
  const double brk[2] = {0, 1}, w[4] = {1, 1, 1, 1};
  ASSERT_EQ(ygfc02(3, 3, 1, brk, mult, 4, line.data(), w, 0, kTol, &c), 0);
  Keep(c);
  const YCrvCyl r = Cyl(c);
  // Control points a few 1e-6 off the axis still count: the farthest is
  // (2, -4e-6) from the axis y = 4e-6 / 3.
  EXPECT_NEAR(r.radius, 16e-6 / 3 + 1e-5, 1e-15);
}

TEST_F(FreeCylinderTest, ClosedAndTinyBezierCurves) {
  // Start and end coincide: the axis runs to the last control point apart
  // from the start.
  const Vec loop = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0};
  const YCrvCyl c = Cyl(Bezier(3, 3, loop, {0, 1, 2}));
  const V3 axis = Unit(Sub(S(c), E(c)));
  EXPECT_NEAR(std::fabs(axis[1]), 1, 1e-12) << "towards (0, 0.5, 0)";
  // All control points within tol of the start.
  const Vec dot = {1, 1, 1, 1 + 3e-6, 1, 1, 1, 1 + 3e-6, 1, 1, 1, 1};
  const YCrvCyl t = Cyl(Bezier(3, 3, dot, {0, 1}));
  ExpectNearV(S(t), {1 + 1e-5, 1, 1}, 1e-15, "tiny spnt");
  ExpectNearV(E(t), {1 - 1e-5, 1, 1}, 1e-15, "tiny epnt");
  EXPECT_NEAR(t.radius, 2e-5, 1e-15);
}

struct RangeCase {
  const char* name;
  int flag;
  double ts, te;
  int first, last;
};

class TouchedSegmentsTest : public FreeCylinderTest,
                            public ::testing::WithParamInterface<RangeCase> {};

// Three quadratic segments over 0, 1, 2, 3: control points 1..3, 3..5, 5..7.
TEST_P(TouchedSegmentsTest, ControlPointsOfTheSegmentsTheRangeTouches) {
  const RangeCase& k = GetParam();
  Vec cp;
  for (int i = 0; i < 7; ++i) cp.insert(cp.end(), {double(i), double(i % 2), 0});
  YCrv* c = Bezier(3, 2, cp, {0, 1, 2, 3});
  c->prm_range_p->range_flag = static_cast<YeRangeFlag>(k.flag);
  c->prm_range_p->ts = k.ts;
  c->prm_range_p->te = k.te;
  int first = 0, last = 0;
  ASSERT_EQ(ykcy00_96(c, &first, &last), 0);
  EXPECT_EQ(first, k.first);
  EXPECT_EQ(last, k.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchedSegmentsTest,
    ::testing::Values(RangeCase{"Whole", YALL, 0, 0, 1, 7},
                      RangeCase{"SecondSegmentOnly", YBND, 1.2, 1.8, 3, 5},
                      RangeCase{"SecondBackwards", YBND, 1.8, 1.2, 3, 5},
                      RangeCase{"FromTheSecond", YLBND, 1.5, 0, 3, 7},
                      RangeCase{"UpToTheFirst", YUBND, 0, 0.5, 1, 3},
                      RangeCase{"UpToTheSecondReversed", YRUBND, 1.5, 0, 1, 5},
                      RangeCase{"FromTheThirdReversed", YRLBND, 0, 2.5, 5, 7}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

// A periodic curve's range over the seam or a period on takes the segments
// it really touches.
TEST_F(FreeCylinderTest, PeriodicRangesFoldIntoThePeriod) {
  const Vec cp = {1, 0, 0, 1, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 1, -1, 0, 1, 0, 0};
  YCrv* c = Bezier(3, 2, cp, {0, 1, 2, 3}, 1);
  ASSERT_EQ(c->bcrv_p->crv_exp_p->form, YPERIODIC);
  struct Case {
    double ts, te;
    int first, last;
  };
  const Case cases[] = {{4.2, 4.8, 3, 5}, {-1.8, -1.2, 3, 5}, {2.5, 3.5, 1, 7}, {0.2, 3.1, 1, 7}};
  for (const Case& k : cases) {
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = k.ts;
    c->prm_range_p->te = k.te;
    int first = 0, last = 0;
    ASSERT_EQ(ykcy00_96(c, &first, &last), 0);
    EXPECT_EQ(first, k.first) << k.ts << " " << k.te;
    EXPECT_EQ(last, k.last) << k.ts << " " << k.te;
  }
}

// ---------------------------------------------------------------------------
// Property: every densely sampled point lies in the cylinder
// ---------------------------------------------------------------------------

// Inside: within the radius of the axis line and, along the axis, within
// the segment widened by tol[0].
::testing::AssertionResult Inside(const YCrvCyl& c, const V3& p, double scale) {
  const V3 s = S(c), e = E(c);
  const V3 mid = Scale(0.5, Add(s, e));
  const double half = Norm(Sub(s, e)) * 0.5;
  const double eps = 1e-9 * (1 + scale);
  const V3 w = Sub(p, mid);
  double along = 0, radial = Norm(w);
  if (half > 0) {
    const V3 u = Scale(0.5 / half, Sub(s, e));
    along = Dot(w, u);
    radial = Norm(Sub(w, Scale(along, u)));
  }
  if (std::fabs(along) <= half + kTol[0] + eps && radial <= c.radius + eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "along " << along << " of half " << half << ", off axis " << radial << " of radius "
         << c.radius;
}

class CylinderPropertyTest : public FreeCylinderTest {
 protected:
  std::mt19937 rng_{20261214u};
  double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  V3 P(int dim, double r = 5) { return {U(-r, r), U(-r, r), dim == 3 ? U(-r, r) : 0.0}; }
  V3 Dir(int dim) {
    for (;;) {
      const V3 v = P(dim, 1);
      if (Norm(v) > 0.2) return Unit(v);
    }
  }
  // A span for an arc: tiny, ordinary, near a half or a whole turn.
  double Span() {
    switch (I(0, 5)) {
      case 0: return U(1e-7, 1e-5);
      case 1: return kPi + U(-1e-6, 1e-6);
      case 2: return k2Pi - U(1e-8, 1e-3);
      case 3: return k2Pi;
      default: return U(0.01, k2Pi);
    }
  }
  // Samples c over t0 .. t1 densely and checks every point; fails the test
  // with the case name otherwise.
  void Check(const char* what, int n, YCrv* c, double t0, double t1, double scale) {
    YCrvCyl cyl{};
    const int st = ykcy00(c, kTol, &cyl);
    ASSERT_EQ(st, 0) << what << " " << n;
    if (c->bcrv_p->dim == 2) {
      EXPECT_EQ(cyl.spnt[2], 0.0);
      EXPECT_EQ(cyl.epnt[2], 0.0);
    }
    const int kSamples = 600;
    for (int i = 0; i <= kSamples; ++i) {
      const double t = t0 + (t1 - t0) * i / kSamples;
      ASSERT_TRUE(Inside(cyl, At(c, t), scale)) << what << " case " << n << " at t " << t;
    }
    Release(c);
  }
  // A free-curve range: whole, reversed, bounded either way or half bounded.
  void SetFreeRange(YCrv* c, double* t0, double* t1) {
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    const double b0 = e->bspl_ary_p->brk_p[0], bn = e->bspl_ary_p->brk_p[e->nsgm];
    double a = U(b0, bn), b = U(b0, bn);
    if (std::fabs(a - b) < 1e-3) b = a < 0.5 * (b0 + bn) ? bn : b0;
    YaPrmRange* r = c->prm_range_p;
    const int flag = I(YALL, YRLBND);
    r->range_flag = static_cast<YeRangeFlag>(flag);
    r->ts = a;
    r->te = b;
    switch (flag) {
      case YALL: case YRALL: *t0 = b0; *t1 = bn; break;
      case YBND: *t0 = a; *t1 = b; break;
      case YUBND: *t0 = b0; *t1 = b; break;
      case YRUBND: *t0 = b0; *t1 = a; break;
      case YLBND: *t0 = a; *t1 = bn; break;
      default: *t0 = b; *t1 = bn; break;
    }
  }
  Vec Points(int dim, int n) {
    Vec cp;
    for (int i = 0; i < n; ++i) {
      const V3 p = P(dim);
      cp.insert(cp.end(), p.begin(), p.end());
    }
    return cp;
  }
  Vec Breaks(int nsgm) {
    Vec brk{U(-2, 2)};
    for (int i = 0; i < nsgm; ++i) brk.push_back(brk.back() + U(0.2, 2));
    return brk;
  }
};

TEST_F(CylinderPropertyTest, LinesCirclesAndEllipses) {
  for (int n = 0; n < 60; ++n) {
    const int dim = 2 + n % 2;
    const V3 n3 = Dir(3);
    // Line segment with a direction of any length.
    {
      const double ts = U(-5, 5), te = ts + (I(0, 1) ? 1 : -1) * U(1e-4, 8);
      YCrv* c = Line(dim, P(dim), Scale(U(0.05, 4), Dir(dim)), ts, te);
      Check("line", n, c, ts, te, 50);
    }
    // Circle and circular arc, sometimes with base_y the other way round.
    for (int arc = 0; arc < 2; ++arc) {
      const double ts = U(-7, 7), span = Span(), te = I(0, 1) ? ts + span : ts - span;
      YCrv* c = Circle(dim, P(dim), n3, U(0.1, 5), arc == 1, ts, te);
      if (I(0, 1)) {
        for (double& v : static_cast<YCirAtr*>(c->bcrv_p->attribute_u)->base_y) v = -v;
      }
      Check(arc ? "circular arc" : "circle", n, c, arc ? ts : 0, arc ? te : k2Pi, 10);
    }
    // Ellipse and elliptic arc; radii in either order, base_y either way.
    for (int arc = 0; arc < 2; ++arc) {
      const double ts = U(-7, 7), span = Span(), te = I(0, 1) ? ts + span : ts - span;
      const double a = U(0.1, 5), b = U(0.1, 5);
      V3 bx = Dir(dim);
      while (dim == 3 && Norm(Cross(bx, n3)) < 0.2) bx = Dir(dim);
      if (dim == 3) bx = Unit(Cross(n3, Cross(bx, n3)));
      YCrv* c = Ellipse(dim, P(dim), bx, a, b, n3, arc == 1, ts, te);
      if (I(0, 1)) {
        for (double& v : static_cast<YElpAtr*>(c->bcrv_p->attribute_u)->base_y) v = -v;
      }
      Check(arc ? "elliptic arc" : "ellipse", n, c, arc ? ts : 0, arc ? te : k2Pi, 10);
    }
  }
}

TEST_F(CylinderPropertyTest, FreeCurves) {
  for (int n = 0; n < 60; ++n) {
    const int dim = 2 + n % 2;
    double t0 = 0, t1 = 0;
    // Non-rational Bezier-segmented.
    {
      const int deg = I(1, 5), nsgm = I(1, 4);
      const Vec brk = Breaks(nsgm);
      YCrv* c = Bezier(dim, deg, Points(dim, deg * nsgm + 1), brk);
      SetFreeRange(c, &t0, &t1);
      Check("bezier", n, c, t0, t1, 10);
    }
    // General B-spline, non-rational and rational (Cartesian and homogeneous).
    for (int kind = 0; kind < 3; ++kind) {
      const int deg = I(2, 4), nsgm = I(1, 5);
      const Vec brk = Breaks(nsgm);
      std::vector<std::int32_t> mult(nsgm + 1, 1);
      mult.front() = mult.back() = deg + 1;
      if (nsgm > 2) mult[1] = 2;
      int ncp = deg + 1;
      for (int i = 1; i < nsgm; ++i) ncp += mult[i];
      const Vec cp = Points(dim, ncp);
      Vec w;
      for (int i = 0; i < ncp; ++i) w.push_back(U(0.3, 3));
      YCrv* c = nullptr;
      if (kind == 0) {
        ASSERT_EQ(ygfc01(dim, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), 0, kTol, &c), 0);
      } else if (kind == 1) {
        ASSERT_EQ(ygfc02(dim, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), w.data(), 0,
                         kTol, &c),
                  0);
      } else {
        Vec h;
        for (int i = 0; i < ncp; ++i) {
          for (int k = 0; k < 3; ++k) h.push_back(cp[3 * i + k] * w[i]);
          h.push_back(w[i]);
        }
        ASSERT_EQ(ygfc03(dim, deg, nsgm, brk.data(), mult.data(), ncp, h.data(), 0, kTol, &c), 0);
      }
      Keep(c);
      SetFreeRange(c, &t0, &t1);
      Check(kind == 0 ? "b-spline" : kind == 1 ? "rational" : "homogeneous", n, c, t0, t1, 10);
    }
  }
}

// Periodic curves over ranges inside a period, over the seam and a period on.
TEST_F(CylinderPropertyTest, PeriodicFreeCurves) {
  for (int n = 0; n < 40; ++n) {
    const int dim = 2 + n % 2;
    const int nsgm = I(3, 5);
    const Vec brk = Breaks(nsgm);
    const double T = brk.back() - brk.front();
    YCrv* c = nullptr;
    if (n % 2 == 0) {
      // Bezier-segmented, closed with matching end tangents.
      const int deg = I(2, 4);
      Vec cp = Points(dim, deg * nsgm + 1);
      const int last = deg * nsgm;
      for (int k = 0; k < 3; ++k) {
        cp[3 * last + k] = cp[k];
        cp[3 * (last - 1) + k] = 2 * cp[k] - cp[3 + k];
      }
      c = Bezier(dim, deg, cp, brk, 1);
    } else {
      // Rational with simple knots: the first deg points repeat at the end.
      const int deg = 3, ncp = deg + nsgm;
      std::vector<std::int32_t> mult(nsgm + 1, 1);
      Vec cp = Points(dim, ncp), w;
      for (int i = 0; i < ncp; ++i) w.push_back(U(0.5, 2));
      for (int i = 0; i < deg; ++i) {
        for (int k = 0; k < 3; ++k) cp[3 * (ncp - deg + i) + k] = cp[3 * i + k];
        w[ncp - deg + i] = w[i];
      }
      ASSERT_EQ(ygfc02(dim, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), w.data(), 1,
                       kTol, &c),
                0);
      Keep(c);
    }
    ASSERT_EQ(c->bcrv_p->crv_exp_p->form, YPERIODIC);
    const double ts = brk.front() + U(-1.5, 1.5) * T;
    const double te = ts + (I(0, 1) ? 1 : -1) * U(0.05, 0.999) * T;
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = ts;
    c->prm_range_p->te = te;
    Check(n % 2 == 0 ? "periodic bezier" : "periodic rational", n, c, ts, te, 10);
  }
}

}  // namespace

namespace {

using namespace ctest;

class CylinderSnapTest : public CylinderTest {
 protected:
  void Start(const std::string& ids) {
    korvan_test::WriteFile("snapctrl", "SNAP ON\n" + ids + "\n");
    ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  }
  std::string Stop() {
    BdgFrmTrm();
    return korvan_test::ReadFile("snapout");
  }
  static bool Has(const std::string& out, const char* text) {
    return out.find(text) != std::string::npos;
  }
};

// The traced front snaps its record and names the failing worker; a worker's
// failure is reported by the worker and again by the front; the unbounded
// line's answer is no failure.
TEST_F(CylinderSnapTest, FrontAndWorkerMessages) {
  Start("60010\n60012\n60013");
  YCrvCyl cyl{};
  EXPECT_EQ(ykcy00(Line(3, {0, 0, 0}, {1, 0, 0}, 0, 1), kTol, &cyl), 0);
  EXPECT_EQ(ykcy00(Circle(3, {0, 0, 0}, {0, 0, 1}, -1), kTol, &cyl), -1);
  EXPECT_EQ(ykcy00(nullptr, kTol, &cyl), -1);
  YCrv* inf = nullptr;
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, d, kTol, &inf), 0);
  EXPECT_EQ(ykcy00(Keep(inf), kTol, &cyl), 1);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "start point")) << out;
  EXPECT_TRUE(Has(out, "end point")) << out;
  EXPECT_TRUE(Has(out, "radius")) << out;
  EXPECT_TRUE(Has(out, "Data Error at ykcy00_02")) << out;
  EXPECT_TRUE(Has(out, "ykcy00_02 Error")) << out;
  EXPECT_TRUE(Has(out, "ykcy00_02(60012)<-ykcy00(60010)")) << out;
  EXPECT_TRUE(Has(out, "ykcy00 - crv is NULL")) << out;
  EXPECT_TRUE(Has(out, "Line is YINFLIN or YHINFLIN ! Warring")) << out;
  EXPECT_FALSE(Has(out, "STATUS = 1 ")) << out;
}

}  // namespace
