// Free-form curve constructors: forms, closure tests, knot vectors and the
// refusals; the curves made are evaluated against Bernstein sums, the
// Cox-de Boor reference over knots written out in the test, and closed
// forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

class FreeCurveTest : public ConstructTest {
 protected:
  const YCrvExp* Exp(const YCrv* c) { return c->bcrv_p->crv_exp_p; }
  Vec Knots(const YCrv* c) {
    const YCrvExp* e = Exp(c);
    const double* k = e->bspl_ary_p->knot_p;
    return Vec(k, k + e->m + e->ncp + 1);
  }
  Vec Cps(const YCrv* c) {
    const YCrvExp* e = Exp(c);
    const int w = e->rat == YRAT ? 4 : 3;
    const double* p = e->bspl_ary_p->bspl_cp_p;
    return Vec(p, p + w * e->ncp);
  }
};

const double kTol[2] = {1e-6, 1e-4};

// Bernstein sum of one Bezier segment of degree m (points of 3 doubles).
V3 BezierRef(int m, const double* cp, double u) {
  V3 p{0, 0, 0};
  for (int i = 0; i <= m; ++i) {
    double b = 1.0;
    for (int k = 1; k <= i; ++k) b = b * (m - i + k) / k;
    b *= std::pow(u, i) * std::pow(1 - u, m - i);
    for (int c = 0; c < 3; ++c) p[c] += b * cp[3 * i + c];
  }
  return p;
}

// Point of a Bezier-segmented curve from its segments.
V3 SegmentedRef(int m, const Vec& brk, const Vec& cp, double t) {
  const int n = static_cast<int>(brk.size()) - 1;
  int k = 1;
  while (k < n && t > brk[k]) ++k;
  const double u = (t - brk[k - 1]) / (brk[k] - brk[k - 1]);
  return BezierRef(m, cp.data() + 3 * m * (k - 1), u);
}

Vec CubicPoints(int n, double z_scale) {
  Vec cp;
  for (int i = 0; i < n; ++i) {
    cp.push_back(i + 0.3 * std::sin(i));
    cp.push_back(2 * std::cos(1.3 * i));
    cp.push_back(z_scale * (0.2 * i * i - i));
  }
  return cp;
}

TEST_F(FreeCurveTest, BezierSegmentedCurvesFollowTheirSegments) {
  struct Case {
    const char* name;
    int dim, deg;
    Vec brk;
  } cases[] = {
      {"cubic", 3, 3, {0, 0.5, 2, 3}},
      {"polyline", 3, 1, {-1, 0, 1, 5, 6}},
      {"quintic plane", 2, 5, {1, 2}},
      {"quadratic plane", 2, 2, {0, 1, 1.5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nsgm = static_cast<int>(c.brk.size()) - 1;
    const int ncp = nsgm * c.deg + 1;
    const Vec cp = CubicPoints(ncp, c.dim == 3 ? 1.0 : 0.0);
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc00(c.dim, c.deg, nsgm, cp.data(), c.brk.data(), 0, kTol, &crv), 0);
    Keep(crv);
    EXPECT_EQ(crv->ltyp, YFREE);
    EXPECT_EQ(crv->box_effect, YNEFFECT);
    EXPECT_EQ(crv->prm_range_p->range_flag, YALL);
    EXPECT_EQ(crv->prm_range_p->ts, c.brk.front());
    EXPECT_EQ(crv->prm_range_p->te, c.brk.back());
    EXPECT_EQ(crv->bcrv_p->ctyp, YBFCRV);
    EXPECT_EQ(crv->bcrv_p->dim, c.dim);
    EXPECT_EQ(crv->bcrv_p->prm_form, YPRMEXP);
    const YCrvExp* e = Exp(crv);
    EXPECT_EQ(e->exp_form, YBSPLARY);
    EXPECT_EQ(e->ctyp, YBFCRV);
    EXPECT_EQ(e->dim, c.dim);
    EXPECT_EQ(e->m, c.deg);
    EXPECT_EQ(e->ncp, ncp);
    EXPECT_EQ(e->nsgm, nsgm);
    EXPECT_EQ(e->rat, YNRAT);
    EXPECT_EQ(e->homo, YNO);
    EXPECT_EQ(e->form, YOPEN);
    EXPECT_EQ(e->unimlt, c.deg);
    EXPECT_EQ(e->bspl_ary_p->mlt_p, nullptr);
    EXPECT_EQ(Cps(crv), cp);
    EXPECT_EQ(Knots(crv), evaltest::ClampedKnots(c.deg, c.brk, c.deg, {}));
    const double t0 = c.brk.front(), t1 = c.brk.back();
    for (int i = 0; i <= 30; ++i) {
      const double t = t0 + (t1 - t0) * i / 30.0;
      ExpectNearV(At(crv, t), SegmentedRef(c.deg, c.brk, cp, t), 1e-12, "point");
    }
  }
}

TEST_F(FreeCurveTest, BezierSegmentedFormFollowsTheEnds) {
  const Vec brk1 = {0, 1};
  const Vec brk2 = {0, 1, 2};
  // One cubic segment whose ends meet stays open.
  Vec loop1 = {0, 0, 0, 1, 1, 0, -1, 1, 0, 0, 0, 0};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 1, loop1.data(), brk1.data(), 0, kTol, &crv), 0);
  EXPECT_EQ(Exp(Keep(crv))->form, YOPEN);

  // Two segments with ends exactly tol[0] apart close; the last point is
  // the first one, bit for bit.
  const double tol[2] = {0.5, 0.1};
  Vec two = {0.1, 0.2, 0.3, 1, 1, 0, 2, 1, 0, 3, 0, 0, 2, -1, 0, 1, -1, 0, 0.6, 0.2, 0.3};
  ASSERT_EQ(ygfc00(3, 3, 2, two.data(), brk2.data(), 0, tol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->form, YCLOSE);
  const Vec stored = Cps(crv);
  EXPECT_EQ(std::memcmp(stored.data() + 18, two.data(), 3 * sizeof(double)), 0);
  EXPECT_EQ(Knots(crv), evaltest::ClampedKnots(3, brk2, 3, {}));

  // A little farther apart: open, and a periodic request is refused.
  two[18] = 0.6000001;
  ASSERT_EQ(ygfc00(3, 3, 2, two.data(), brk2.data(), 0, tol, &crv), 0);
  EXPECT_EQ(Exp(Keep(crv))->form, YOPEN);
  crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc00(3, 3, 2, two.data(), brk2.data(), 1, tol, &crv), -4);
  EXPECT_EQ(crv, nullptr);
}

TEST_F(FreeCurveTest, PeriodicBezierSegmentedCurveClosesSmoothly) {
  // Three cubic segments around the origin; the end tangent is the start
  // tangent turned by 1e-7 rad.
  const Vec brk = {0, 1, 2, 3};
  const Vec closed = {2, 0, 0,  2, 1, 0,  1, 2, 0,  0, 2, 0,  -1, 2, 0,
                      -2, 1, 0,  -2, 0, 0,  -2, -1, 0,  2.0000001, -1, 0,  2, 0, 0};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 3, closed.data(), brk.data(), 1, kTol, &crv), 0);
  Keep(crv);
  const YCrvExp* e = Exp(crv);
  EXPECT_EQ(e->form, YPERIODIC);
  EXPECT_EQ(e->ncp, 10);
  // The wrapped knot vector of a periodic Bezier-segmented cubic.
  EXPECT_EQ(Knots(crv), (Vec{-1, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
  for (int i = 0; i <= 30; ++i) {
    const double t = 3.0 * i / 30.0;
    ExpectNearV(At(crv, t), SegmentedRef(3, brk, closed, t), 1e-12, "point");
  }

  // End tangents 0.2 rad apart with tol[1] 0.1.
  const double tol[2] = {1e-6, 0.1};
  Vec bent = closed;
  const double a = 0.2;
  bent[24] = 2 - std::sin(a);  // last inner point: end tangent turned by a
  bent[25] = -std::cos(a);
  crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc00(3, 3, 3, bent.data(), brk.data(), 1, tol, &crv), -4);
  EXPECT_EQ(crv, nullptr);
  const double loose[2] = {1e-6, 0.3};
  ASSERT_EQ(ygfc00(3, 3, 3, bent.data(), brk.data(), 1, loose, &crv), 0);
  EXPECT_EQ(Exp(Keep(crv))->form, YPERIODIC);

  // A tangent without length.
  Vec flat = closed;
  flat[3] = 2, flat[4] = 0;
  EXPECT_EQ(ygfc00(3, 3, 3, flat.data(), brk.data(), 1, kTol, &crv), -5);
  EXPECT_EQ(crv, nullptr);
}

TEST_F(FreeCurveTest, OneLinearSegmentIsNoPeriodicCurve) {
  // Its knot vector cannot wrap: refused like ends that do not meet, and
  // the same points make an open curve.
  const Vec brk = {0, 1};
  const Vec cp = {0, 0, 0, 5e-7, 0, 0};
  YCrv* crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc00(3, 1, 1, cp.data(), brk.data(), 1, kTol, &crv), -4);
  EXPECT_EQ(crv, nullptr);
  ASSERT_EQ(ygfc00(3, 1, 1, cp.data(), brk.data(), 0, kTol, &crv), 0);
  EXPECT_EQ(Exp(Keep(crv))->form, YOPEN);
  // Two linear segments wrap (their end tangents are opposite, so only a
  // loose angle tolerance lets them through).
  const Vec brk2 = {0, 1, 2};
  const Vec there_and_back = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(ygfc00(3, 1, 2, there_and_back.data(), brk2.data(), 1, kTol, &crv), -4);
  const double loose[2] = {1e-6, 4.0};
  ASSERT_EQ(ygfc00(3, 1, 2, there_and_back.data(), brk2.data(), 1, loose, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->form, YPERIODIC);
  EXPECT_EQ(Knots(crv), (Vec{-1, 0, 1, 2, 3}));
}

TEST_F(FreeCurveTest, BezierSegmentedRefusals) {
  const Vec brk = {0, 1};
  const Vec cp = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  struct Bad {
    const char* name;
    int dim, deg, nsgm, period, want;
  } cases[] = {
      {"dim", 4, 3, 1, 0, -1},
      {"degree", 3, 0, 1, 0, -2},
      {"segments", 3, 3, 0, 0, -3},
      {"period", 3, 3, 1, 2, -6},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    YCrv* crv = reinterpret_cast<YCrv*>(&crv);
    EXPECT_EQ(ygfc00(b.dim, b.deg, b.nsgm, cp.data(), brk.data(), b.period, kTol, &crv), b.want);
    EXPECT_EQ(crv, nullptr);
  }
}

TEST_F(FreeCurveTest, GeneralOpenCurveAgreesWithCoxDeBoor) {
  struct Case {
    const char* name;
    int deg;
    Vec brk;
    IVec mult;
    int want_unimlt;
  } cases[] = {
      {"mixed", 3, {0, 1, 2.5, 4}, {4, 2, 1, 4}, 0},
      {"uniform", 3, {0, 1, 2}, {4, 1, 4}, 1},
      {"quadratic double", 2, {-1, 0, 0.5, 3}, {3, 2, 2, 3}, 2},
      {"one segment", 4, {0, 2}, {5, 5}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nsgm = static_cast<int>(c.brk.size()) - 1;
    int sum = 0;
    for (int i = 1; i < nsgm; ++i) sum += c.mult[i];
    const int ncp = sum + c.deg + 1;
    const Vec cp = CubicPoints(ncp, 1.0);
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc01(3, c.deg, nsgm, c.brk.data(), c.mult.data(), ncp, cp.data(), 0, kTol, &crv),
              0);
    Keep(crv);
    const YCrvExp* e = Exp(crv);
    EXPECT_EQ(e->form, YOPEN);
    EXPECT_EQ(e->rat, YNRAT);
    EXPECT_EQ(e->homo, YNO);
    EXPECT_EQ(e->unimlt, c.want_unimlt);
    EXPECT_EQ(e->ncp, ncp);
    if (c.want_unimlt == 0) {
      ASSERT_NE(e->bspl_ary_p->mlt_p, nullptr);
      EXPECT_EQ(IVec(e->bspl_ary_p->mlt_p, e->bspl_ary_p->mlt_p + nsgm + 1), c.mult);
    } else {
      EXPECT_EQ(e->bspl_ary_p->mlt_p, nullptr);
    }
    const Vec knots = evaltest::ClampedKnots(c.deg, c.brk, 0, c.mult);
    EXPECT_EQ(Knots(crv), knots);
    EXPECT_EQ(Cps(crv), cp);
    for (int i = 0; i <= 40; ++i) {
      const double t = c.brk.front() + (c.brk.back() - c.brk.front()) * i / 40.0;
      const evaltest::V3 r = evaltest::DeBoorRef(c.deg, knots, cp, {}, t);
      ExpectNearV(At(crv, t), {r[0], r[1], r[2]}, 1e-12, "point");
    }
  }
}

TEST_F(FreeCurveTest, GeneralPeriodicCurvesWrapTheirKnots) {
  // Degree 3, four segments, every multiplicity 1: three closing pairs and
  // no tangent test.
  const Vec brk = {0, 1, 2, 3, 4};
  const IVec mult = {1, 1, 1, 1, 1};
  Vec cp = {1, 0, 0,  2, 2, 0,  0, 3, 1,  -2, 1, 0,  1, 0, 0,  2, 2, 0,  0, 3, 1};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc01(3, 3, 4, brk.data(), mult.data(), 7, cp.data(), 1, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->form, YPERIODIC);
  EXPECT_EQ(Exp(crv)->unimlt, 1);
  const Vec knots = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Knots(crv), knots);
  // The last point is kept as given.
  EXPECT_EQ(Cps(crv), cp);
  for (int i = 0; i <= 40; ++i) {
    const double t = 4.0 * i / 40.0;
    const evaltest::V3 r = evaltest::DeBoorRef(3, knots, cp, {}, t);
    ExpectNearV(At(crv, t), {r[0], r[1], r[2]}, 1e-12, "point");
  }
  // A closing pair apart fails.
  cp[15] += 1e-3;
  crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc01(3, 3, 4, brk.data(), mult.data(), 7, cp.data(), 1, kTol, &crv), -4);
  EXPECT_EQ(crv, nullptr);

  // Every multiplicity 3 with degree 3: one closing pair and the tangents.
  const Vec brk2 = {0, 1, 3};
  const IVec m3 = {3, 3, 3};
  Vec cp2 = {0, 0, 0,  1, 0, 0,  2, 1, 0,  2, 2, 0,  1, 3, 0,  -1, 1, 0,  0, 0, 0};
  ASSERT_EQ(ygfc01(3, 3, 2, brk2.data(), m3.data(), 7, cp2.data(), 1, kTol, &crv), -4);
  cp2[15] = -1, cp2[16] = 0;  // end tangent along +x like the start
  ASSERT_EQ(ygfc01(3, 3, 2, brk2.data(), m3.data(), 7, cp2.data(), 1, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->unimlt, 3);
  EXPECT_EQ(Knots(crv), (Vec{-2, 0, 0, 0, 1, 1, 1, 3, 3, 3, 4}));

  // Degree 2 over two segments is the shortest wrap of multiplicity 1.
  const Vec brk3 = {0, 1, 2};
  const IVec m1 = {1, 1, 1};
  const Vec cp3 = {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0};
  ASSERT_EQ(ygfc01(2, 2, 2, brk3.data(), m1.data(), 4, cp3.data(), 1, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Knots(crv), (Vec{-2, -1, 0, 1, 2, 3, 4}));
}

TEST_F(FreeCurveTest, PeriodicRequestWithTooFewSegmentsIsRefused) {
  // Degree 3 with one segment of multiplicity 1 would wrap three knots
  // past each end from one break: refused before anything is made.
  const Vec brk = {0, 1};
  const IVec mult = {1, 1};
  const Vec cp = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  YCrv* crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc01(3, 3, 1, brk.data(), mult.data(), 4, cp.data(), 1, kTol, &crv), -13);
  EXPECT_EQ(crv, nullptr);
  const Vec w = {1, 1, 1, 1};
  EXPECT_EQ(ygfc02(3, 3, 1, brk.data(), mult.data(), 4, cp.data(), w.data(), 1, kTol, &crv),
            -13);
  EXPECT_EQ(crv, nullptr);
}

TEST_F(FreeCurveTest, GeneralRefusals) {
  const Vec brk = {0, 1, 2};
  const IVec mult = {4, 1, 4};
  const IVec bad_end = {3, 1, 4};
  const Vec cp = CubicPoints(6, 1.0);
  struct Bad {
    const char* name;
    int dim, deg, nsgm, ncp, period;
    const IVec* mult;
    int want;
  } cases[] = {
      {"dim", 1, 3, 2, 5, 0, &mult, -1},       {"degree", 3, 0, 2, 5, 0, &mult, -2},
      {"segments", 3, 3, 0, 5, 0, &mult, -3},  {"period", 3, 3, 2, 5, 3, &mult, -6},
      {"one point", 3, 3, 2, 1, 0, &mult, -7}, {"end multiplicity", 3, 3, 2, 5, 0, &bad_end, -8},
      {"count", 3, 3, 2, 6, 0, &mult, -11},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    YCrv* crv = reinterpret_cast<YCrv*>(&crv);
    EXPECT_EQ(ygfc01(b.dim, b.deg, b.nsgm, brk.data(), b.mult->data(), b.ncp, cp.data(),
                     b.period, kTol, &crv),
              b.want);
    EXPECT_EQ(crv, nullptr);
  }
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc01(3, 3, 2, brk.data(), mult.data(), 5, cp.data(), 0, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Knots(crv), (Vec{0, 0, 0, 0, 1, 2, 2, 2, 2}));
  EXPECT_EQ(Exp(crv)->unimlt, 1);
}

TEST_F(FreeCurveTest, RationalQuarterCircleFromWeights) {
  const Vec brk = {0, 1};
  const IVec mult = {3, 3};
  const double h = std::sqrt(0.5);
  // A plane curve whose caller left something in the z slots.
  const Vec cp = {1, 0, 7, 1, 1, 7, 0, 1, 7};
  const Vec w = {1, h, 1};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc02(2, 2, 1, brk.data(), mult.data(), 3, cp.data(), w.data(), 0, kTol, &crv), 0);
  Keep(crv);
  const YCrvExp* e = Exp(crv);
  EXPECT_EQ(e->rat, YRAT);
  EXPECT_EQ(e->homo, YNO);
  EXPECT_EQ(e->unimlt, 2);
  // Stored points: x, y, z 0.0, w.
  EXPECT_EQ(Cps(crv), (Vec{1, 0, 0, 1, 1, 1, 0, h, 0, 1, 0, 1}));
  for (int i = 0; i <= 20; ++i) {
    const V3 p = At(crv, i / 20.0);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-14) << i;
    EXPECT_EQ(p[2], 0.0);
  }
  ExpectNearV(At(crv, 0.5), {h, h, 0}, 1e-15, "middle");
}

TEST_F(FreeCurveTest, WeightsBelowTheLimitAreRefused) {
  const Vec brk = {0, 1};
  const IVec mult = {3, 3};
  const Vec cp = {1, 0, 0, 1, 1, 0, 0, 1, 0};
  YCrv* crv = reinterpret_cast<YCrv*>(&crv);
  Vec w = {1, 1e-11, 1};
  EXPECT_EQ(ygfc02(3, 2, 1, brk.data(), mult.data(), 3, cp.data(), w.data(), 0, kTol, &crv), -12);
  EXPECT_EQ(crv, nullptr);
  w[1] = 1e-10;
  ASSERT_EQ(ygfc02(3, 2, 1, brk.data(), mult.data(), 3, cp.data(), w.data(), 0, kTol, &crv), 0);
  Keep(crv);
  const Vec hcp = {1, 0, 0, 1, 1, 1, 0, 1e-11, 0, 1, 0, 1};
  EXPECT_EQ(ygfc03(3, 2, 1, brk.data(), mult.data(), 3, hcp.data(), 0, kTol, &crv), -12);
  EXPECT_EQ(crv, nullptr);
}

TEST_F(FreeCurveTest, HomogeneousPointsAreComparedInCartesianForm) {
  // Two quadratic segments; the first and last points are (1, 0, 0) with
  // weights 1 and 2, so the stored coordinates differ.
  const Vec brk = {0, 1, 2};
  const IVec mult = {3, 2, 3};
  const double h = std::sqrt(0.5);
  const Vec hcp = {1, 0, 0, 1,  h, h, 0, h,  0, 1, 0, 1,  -h, 2 * h, 0, 2 * h,  2, 0, 0, 2};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc03(3, 2, 2, brk.data(), mult.data(), 5, hcp.data(), 0, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->form, YCLOSE);
  EXPECT_EQ(Exp(crv)->homo, YYES);
  EXPECT_EQ(Cps(crv), hcp);
  // Against Cox-de Boor on the Cartesian points and weights.
  Vec cart, w;
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) cart.push_back(hcp[4 * i + k] / hcp[4 * i + 3]);
    w.push_back(hcp[4 * i + 3]);
  }
  const Vec knots = {0, 0, 0, 1, 1, 2, 2, 2};
  EXPECT_EQ(Knots(crv), knots);
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 10.0;
    const evaltest::V3 r = evaltest::DeBoorRef(2, knots, cart, w, t);
    ExpectNearV(At(crv, t), {r[0], r[1], r[2]}, 1e-13, "point");
  }

  // A periodic request: the closing pair and the end tangents meet in
  // Cartesian form only (stored, the ends are (1, 0, 0) and (3, 0, 0) and
  // the tangents (1, 2, 0) and (2.5, 0.5, 0)).
  const IVec m2 = {2, 2, 2};
  const Vec per = {1, 0, 0, 1,  2, 2, 0, 2,  -1, 1, 0, 1,  0.5, -0.5, 0, 0.5,  3, 0, 0, 3};
  ASSERT_EQ(ygfc03(3, 2, 2, brk.data(), m2.data(), 5, per.data(), 1, kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(Exp(crv)->form, YPERIODIC);
  EXPECT_EQ(Knots(crv), (Vec{-1, 0, 0, 1, 1, 2, 2, 3}));
  Vec bent = per;
  bent[12] = 0.6;  // the last tangent turned in Cartesian form
  crv = reinterpret_cast<YCrv*>(&crv);
  EXPECT_EQ(ygfc03(3, 2, 2, brk.data(), m2.data(), 5, bent.data(), 1, kTol, &crv), -4);
  EXPECT_EQ(crv, nullptr);
}

}  // namespace
