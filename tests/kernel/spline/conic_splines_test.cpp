// Rational arc segments and circles and ellipses as rational B-splines,
// checked against the conic's implicit equation in its own frame: every
// sampled point of the curve must lie on the conic, start and end where the
// angles say, and run the way base_y says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using ctest::kPi;
using ctest::k2Pi;

const double kTol[2] = {0.01, 0.0002617};

struct Frame {
  V3 c, bx, by;
};

// A tilted orthonormal frame in space, and the plane frame.
Frame Tilted() {
  const V3 n = ctest::Unit({0.3, -0.5, 0.8});
  const V3 bx = ctest::Unit(ctest::Cross(n, {1, 0, 0}));
  return Frame{{1.5, -2.0, 0.75}, bx, ctest::Cross(n, bx)};
}
Frame Plane() { return Frame{{1.0, 2.0, 0.0}, {0.6, 0.8, 0.0}, {-0.8, 0.6, 0.0}}; }

YCirAtr Circle(const Frame& f, double r) {
  YCirAtr a{};
  for (int i = 0; i < 3; ++i) {
    a.center[i] = f.c[i];
    a.base_x[i] = f.bx[i];
    a.base_y[i] = f.by[i];
  }
  a.radius = r;
  return a;
}
YElpAtr Ellipse(const Frame& f, double lr, double sr) {
  YElpAtr a{};
  for (int i = 0; i < 3; ++i) {
    a.center[i] = f.c[i];
    a.base_x[i] = f.bx[i];
    a.base_y[i] = f.by[i];
  }
  a.lradius = lr;
  a.sradius = sr;
  return a;
}

// Implicit equation in the frame: (x / a)^2 + (y / b)^2 - 1, plus the
// distance off the plane of the conic; and the eccentric angle.
struct OnConic {
  double implicit;
  double off_plane;
  double angle;
};
OnConic Check(const Frame& f, double a, double b, const V3& p) {
  const V3 d = ctest::Sub(p, f.c);
  const double x = ctest::Dot(d, f.bx), y = ctest::Dot(d, f.by);
  const V3 n = ctest::Cross(f.bx, f.by);
  return {(x / a) * (x / a) + (y / b) * (y / b) - 1.0, std::fabs(ctest::Dot(d, n)),
          std::atan2(y / b, x / a)};
}

class ConicSplineTest : public ctest::ConstructTest {
 protected:
  // Samples the whole parameter range of c densely: every point on the
  // conic within 1e-12; the eccentric angle runs forward (base_x towards
  // base_y) without a step back; returns the angle swept.
  double ExpectOnConic(const YCrv* c, const Frame& f, double a, double b) {
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    const double* brk = e->bspl_ary_p->brk_p;
    const double s = brk[0], t = brk[e->nsgm];
    const int n = 400;
    double swept = 0.0;
    double prev = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double u = s + (t - s) * i / n;
      const OnConic q = Check(f, a, b, ctest::At(c, u));
      EXPECT_LT(std::fabs(q.implicit), 1e-12) << "u " << u;
      EXPECT_LT(q.off_plane, 1e-12) << "u " << u;
      if (i > 0) {
        double step = q.angle - prev;
        if (step < -kPi) step += k2Pi;
        EXPECT_GT(step, 0.0) << "u " << u;
        swept += step;
      }
      prev = q.angle;
    }
    return swept;
  }
};

// ---- The layout functions ----

TEST_F(ConicSplineTest, QuadraticSegmentOfOneHundredTwentyDegrees) {
  double cp[9], w[3];
  ASSERT_EQ(yzclE0(0.0, k2Pi / 3.0, 1.0, kTol, cp, w), 0);
  const double want[9] = {1, 0, 0, 1, std::tan(kPi / 3.0), 0, -0.5, std::sin(k2Pi / 3.0), 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(cp[i], want[i], 1e-15) << i;
  EXPECT_DOUBLE_EQ(w[0], 1.0);
  EXPECT_NEAR(w[1], 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(w[2], 1.0);
}

TEST_F(ConicSplineTest, QuarticSegmentOfHalfATurn) {
  double cp[15], w[5];
  const double r = 2.5;
  ASSERT_EQ(yzclE1(0.0, kPi, r, kTol, cp, w), 0);
  const double want[15] = {r, 0, 0, r, r / 2, 0, 0, 4 * r, 0, -r, r / 2, 0, -r, 0, 0};
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(cp[i], want[i], 1e-14) << i;
  const double ww[5] = {1, 1, 1.0 / 3.0, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(w[i], ww[i], 1e-15) << i;
}

TEST_F(ConicSplineTest, OneSegmentLayoutsEqualTheSegment) {
  double a[15], wa[5], b[15], wb[5];
  ASSERT_EQ(yzclE0(0.4, 1.7, 3.0, kTol, a, wa), 0);
  ASSERT_EQ(yzclD0(0.4, 1.7, 3.0, 1, 3, kTol, b, wb), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], b[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wa[i], wb[i]);
  ASSERT_EQ(yzclE1(0.4, 2.7, 3.0, kTol, a, wa), 0);
  ASSERT_EQ(yzclD1(0.4, 2.7, 3.0, 1, 5, kTol, b, wb), 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(a[i], b[i]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wa[i], wb[i]);
}

TEST_F(ConicSplineTest, QuadraticLayoutOfAWholeTurnInThirds) {
  double cp[21], w[7];
  ASSERT_EQ(yzclD0(0.0, k2Pi, 1.0, 3, 7, kTol, cp, w), 0);
  for (int k = 0; k <= 3; ++k) {
    EXPECT_NEAR(cp[6 * k], std::cos(k * k2Pi / 3.0), 1e-14) << k;
    EXPECT_NEAR(cp[6 * k + 1], std::sin(k * k2Pi / 3.0), 1e-14) << k;
  }
  const double ww[7] = {1, 0.5, 1, 0.5, 1, 0.5, 1};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(w[i], ww[i], 1e-15) << i;
}

TEST_F(ConicSplineTest, PlacementInAPlaneFrameTurningClockwise) {
  double cp[6] = {1, 0, 0, 0, 1, 0};
  const double c[3] = {5, 6, 0}, bx[3] = {1, 0, 0}, by[3] = {0, -1, 0};
  ASSERT_EQ(yzclD2(2, c, bx, by, 2, cp, kTol), 0);
  const double want[6] = {6, 6, 0, 5, 5, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(cp[i], want[i], 1e-14) << i;
}

TEST_F(ConicSplineTest, PlacementInATiltedFrame) {
  const Frame f = Tilted();
  double cp[6] = {2, 0, 0, 0.5, -1.5, 0};
  ASSERT_EQ(yzclD2(3, f.c.data(), f.bx.data(), f.by.data(), 2, cp, kTol), 0);
  ctest::ExpectNearV(ctest::FromPtr(cp), ctest::Add(f.c, ctest::Scale(2, f.bx)), 1e-14, "p0");
  ctest::ExpectNearV(ctest::FromPtr(cp + 3),
                     ctest::Add(f.c, ctest::Add(ctest::Scale(0.5, f.bx), ctest::Scale(-1.5, f.by))),
                     1e-14, "p1");
}

TEST_F(ConicSplineTest, PlacementWithParallelBaseVectorsLeavesThePoints) {
  double cp[3] = {1, 2, 0};
  const double c[3] = {0, 0, 0}, bx[3] = {1, 0, 0}, by[3] = {2, 0, 0};
  EXPECT_EQ(yzclD2(3, c, bx, by, 1, cp, kTol), -9);
  EXPECT_EQ(cp[0], 1.0);
  EXPECT_EQ(cp[1], 2.0);
  EXPECT_EQ(cp[2], 0.0);
}

// ---- Whole circles and ellipses ----

struct WholeCase {
  const char* name;
  bool ellipse;
  int dim;
  int rep_type;
  int nsgm;
  int want_deg;
  int want_ncp;
};

class WholeConic : public ConicSplineTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeConic, IsExactAndPeriodic) {
  const WholeCase& k = GetParam();
  const Frame f = k.dim == 2 ? Plane() : Tilted();
  const double a = 2.0, b = k.ellipse ? 0.75 : 2.0;
  YCrv* c = reinterpret_cast<YCrv*>(this);
  int st = 0;
  if (k.ellipse) {
    const YElpAtr e = Ellipse(f, a, b);
    st = yzel00(k.dim, &e, 0.0, 1.0, k.rep_type, k.nsgm, kTol, &c);
  } else {
    const YCirAtr e = Circle(f, a);
    st = yzcl00(k.dim, &e, 0.0, 1.0, k.rep_type, k.nsgm, kTol, &c);
  }
  ASSERT_EQ(st, 0);
  Keep(c);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->m, k.want_deg);
  EXPECT_EQ(e->ncp, k.want_ncp);
  EXPECT_EQ(e->rat, YRAT);
  EXPECT_EQ(e->form, YPERIODIC);
  EXPECT_EQ(c->prm_range_p->range_flag, YALL);
  EXPECT_NEAR(ExpectOnConic(c, f, a, b), k2Pi, 1e-9);
  const OnConic s = Check(f, a, b, ctest::At(c, 0.0));
  EXPECT_NEAR(s.angle, 0.0, 1e-12);
  if (k.rep_type == 2) {
    const OnConic q = Check(f, a, b, ctest::At(c, 0.25));
    EXPECT_NEAR(q.angle, kPi / 2.0, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeConic,
    ::testing::Values(WholeCase{"CircleQuadraticThirds", false, 3, 1, 3, 2, 7},
                      WholeCase{"CircleQuadraticTwelfths", false, 3, 1, 12, 2, 25},
                      WholeCase{"CircleQuarters", false, 3, 2, 99, 2, 7},
                      WholeCase{"CircleCubicHalves", false, 3, 3, 0, 3, 6},
                      WholeCase{"CircleQuarticHalves", false, 3, 4, 2, 4, 8},
                      WholeCase{"CircleQuarticEighthsInWorkAreas", false, 3, 4, 8, 4, 26},
                      WholeCase{"PlaneCircleQuarters", false, 2, 2, 0, 2, 7},
                      WholeCase{"EllipseQuadraticFifths", true, 3, 1, 5, 2, 11},
                      WholeCase{"EllipseQuarters", true, 3, 2, 0, 2, 7},
                      WholeCase{"EllipseCubicHalves", true, 3, 3, 0, 3, 6},
                      WholeCase{"PlaneEllipseQuarticThirds", true, 2, 4, 3, 4, 11}),
    [](const ::testing::TestParamInfo<WholeCase>& i) { return std::string(i.param.name); });

// ---- Arcs ----

struct ArcCase {
  const char* name;
  bool ellipse;
  int dim;
  double ts, te;
  int deg;
  int nsgm;
  int want_nsgm;
};

class ArcConic : public ConicSplineTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcConic, IsExactFromTheSmallerAngleOverTheSweep) {
  const ArcCase& k = GetParam();
  const Frame f = k.dim == 2 ? Plane() : Tilted();
  const double a = 1.5, b = k.ellipse ? 0.5 : 1.5;
  YCrv* c = nullptr;
  int used = -1;
  int st = 0;
  if (k.ellipse) {
    const YElpAtr e = Ellipse(f, a, b);
    st = yzel01(k.dim, &e, k.ts, k.te, 2.0, 5.0, k.deg, k.nsgm, kTol, &used, &c);
  } else {
    const YCirAtr e = Circle(f, a);
    st = yzcl01(k.dim, &e, k.ts, k.te, 2.0, 5.0, k.deg, k.nsgm, kTol, &used, &c);
  }
  ASSERT_EQ(st, 0);
  Keep(c);
  EXPECT_EQ(used, k.want_nsgm);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->m, k.deg);
  EXPECT_EQ(e->nsgm, k.want_nsgm);
  EXPECT_EQ(e->ncp, k.deg == 2 ? 2 * used + 1 : 3 * used + 2);
  // A sweep within 1e-10 of a whole turn is taken as exactly one turn.
  double sweep = std::fabs(k.te - k.ts);
  if (std::fabs(sweep - k2Pi) <= 1e-10) sweep = k2Pi;
  EXPECT_NEAR(ExpectOnConic(c, f, a, b), sweep, 1e-9);
  const double s_ang = std::fmin(k.ts, k.te);
  // Every break at its angle.
  for (int i = 0; i <= used; ++i) {
    const double u = 2.0 + 3.0 * i / used;
    const V3 want = ctest::ConicRef(f.c, f.bx, f.by, a, b, s_ang + sweep * i / used);
    ctest::ExpectNearV(ctest::At(c, u), want, 1e-12, "break");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcConic,
    ::testing::Values(ArcCase{"QuadraticWholeTurnChoosesThree", false, 3, 0.0, k2Pi, 2, 0, 3},
                      ArcCase{"QuadraticTwoHundredDegreesGrowsToTwo", false, 3, 0.3,
                              0.3 + 200.0 * kPi / 180.0, 2, 1, 2},
                      ArcCase{"QuarticHalfTurnIsOneSegment", false, 3, 0.0, kPi, 4, 0, 1},
                      ArcCase{"QuarticJustOverHalfTurnIsTwo", false, 3, 0.0, kPi + 2e-10, 4, 0,
                              2},
                      ArcCase{"QuarticFiveSegments", false, 2, -1.0, 4.0, 4, 5, 5},
                      ArcCase{"ReversedAnglesGiveTheSameArc", false, 3, 3.0, 0.5, 2, 0, 2},
                      ArcCase{"NearlyWholeTurnTakenWhole", false, 3, 0.0, k2Pi - 5e-11, 2, 0, 3},
                      ArcCase{"EllipseQuarter", true, 3, 0.0, kPi / 2.0, 2, 0, 1},
                      ArcCase{"EllipseQuarticLong", true, 2, -2.0, 3.5, 4, 0, 2},
                      ArcCase{"EllipseQuadraticTwelve", true, 3, 0.5, 6.0, 2, 12, 12}),
    [](const ::testing::TestParamInfo<ArcCase>& i) { return std::string(i.param.name); });

TEST_F(ConicSplineTest, WholeTurnArcIsClosedWithItsWeights) {
  const YCirAtr e = Circle(Tilted(), 1.0);
  YCrv* c = nullptr;
  int used = 0;
  ASSERT_EQ(yzcl01(3, &e, 0.0, k2Pi, 0.0, 1.0, 2, 0, kTol, &used, &c), 0);
  Keep(c);
  const YCrvExp* x = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(x->form, YCLOSE);
  EXPECT_EQ(x->ncp, 7);
  const double ww[7] = {1, 0.5, 1, 0.5, 1, 0.5, 1};
  const double* cp = x->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < 7; ++i) {
    const double w = cp[4 * i + 3];
    EXPECT_NEAR(w, ww[i], 1e-15) << i;
  }
}

TEST_F(ConicSplineTest, QuarterOfAnEllipseEndsOnTheShortAxis) {
  const Frame f = Plane();
  const YElpAtr e = Ellipse(f, 2.0, 1.0);
  YCrv* c = nullptr;
  int used = 0;
  ASSERT_EQ(yzel01(2, &e, 0.0, kPi / 2.0, 0.0, 1.0, 2, 0, kTol, &used, &c), 0);
  Keep(c);
  ctest::ExpectNearV(ctest::At(c, 0.0), ctest::Add(f.c, ctest::Scale(2.0, f.bx)), 1e-14, "start");
  ctest::ExpectNearV(ctest::At(c, 1.0), ctest::Add(f.c, f.by), 1e-14, "end");
}

// ---- Refusals ----

TEST_F(ConicSplineTest, RefusalsLeaveNoCurve) {
  const YCirAtr cir = Circle(Tilted(), 1.0);
  const YElpAtr elp = Ellipse(Tilted(), 1.0, 0.0);
  struct Case {
    const char* name;
    int want;
    int got;
  };
  std::vector<Case> cases;
  YCrv* c = nullptr;
  int used = -7;
  auto whole = [&](const char* n, int want, int dim, const YCirAtr* a, double sb, double eb, int rep,
                   int ns) {
    c = reinterpret_cast<YCrv*>(&cases);
    cases.push_back({n, want, yzcl00(dim, a, sb, eb, rep, ns, kTol, &c)});
    EXPECT_EQ(c, nullptr) << n;
  };
  whole("dim", -1, 4, &cir, 0, 1, 2, 0);
  whole("null", -2, 3, nullptr, 0, 1, 2, 0);
  whole("breaks", -4, 3, &cir, 1, 1 + 1e-11, 2, 0);
  whole("rep5", -5, 3, &cir, 0, 1, 5, 0);
  whole("rep1two", -6, 3, &cir, 0, 1, 1, 2);
  whole("rep4one", -6, 3, &cir, 0, 1, 4, 1);
  c = reinterpret_cast<YCrv*>(&cases);
  cases.push_back({"ellipse sradius 0", -3, yzel00(3, &elp, 0, 1, 2, 0, kTol, &c)});
  EXPECT_EQ(c, nullptr);
  auto arc = [&](const char* n, int want, double ts, double te, double sb, double eb, int deg) {
    c = nullptr;
    cases.push_back({n, want, yzcl01(3, &cir, ts, te, sb, eb, deg, 0, kTol, &used, &c)});
    EXPECT_EQ(c, nullptr) << n;
  };
  arc("sweep over a turn", -4, 0, k2Pi + 2e-10, 0, 1, 2);
  arc("tiny sweep", -4, 1, 1 + 5e-11, 0, 1, 2);
  arc("arc breaks", -5, 0, 1, 1, 1, 2);
  arc("degree 3", -6, 0, 1, 0, 1, 3);
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.name;
  EXPECT_EQ(used, -7);
}

TEST_F(ConicSplineTest, CircleOfRadiusZeroPassesTheRadiusCheck) {
  const YCirAtr cir = Circle(Tilted(), 0.0);
  YCrv* c = nullptr;
  // A radius of 0 is allowed here; whatever the constructor says, the
  // radius check is not what refuses it.
  const int st = yzcl00(3, &cir, 0, 1, 2, 0, kTol, &c);
  EXPECT_NE(st, -3);
  Keep(c);
}

}  // namespace
