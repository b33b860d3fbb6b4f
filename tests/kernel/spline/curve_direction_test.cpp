// Turning a curve's direction in place: the range reversal (twice gives the
// curve back; the start becomes the end) and the reversal of the base curve
// (the same points in the same direction over a forward range), checked by
// closed forms, Bernstein sums and Cox-de Boor references of the original.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/wm_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::FreeShape;
using bctest::V3;
using bctest::Vec;
using evaltest::k2Pi;

void ExpectNearV(const V3& a, const V3& b, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " coord " << k;
}

std::vector<unsigned char> Bytes(const YCrv* c) {
  const auto* p = reinterpret_cast<const unsigned char*>(c);
  return std::vector<unsigned char>(p, p + WmSbSizCvC(c));
}

V3 EndPoint(const YCrv* c, int end) {
  double p[3];
  EXPECT_GE(yvtp00(c, end, p), 0);
  return {p[0], p[1], p[2]};
}

class DirectionTest : public bctest::BoundedCopyTest {
 protected:
  static V3 At(const YCrv* c, double t) { return evaltest::CurvePoint(c->bcrv_p, t); }
};

// ---- Range reversal ----

struct RangeCase {
  const char* name;
  int flag;
  double ts, te;
  int flag_out;
};

class RangeReversal : public DirectionTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeReversal, FlagsTradePlacesAndTwiceRestores) {
  const RangeCase& c = GetParam();
  YCrv* crv = Free(bctest::OpenC1(), c.flag, c.ts, c.te);
  const auto before = Bytes(crv);
  const V3 s0 = EndPoint(crv, 0), e0 = EndPoint(crv, 1);
  EXPECT_EQ(yworicvJ3(crv), 0);
  EXPECT_EQ(crv->prm_range_p->range_flag, c.flag_out);
  if (c.flag != YALL && c.flag != YRALL) {
    EXPECT_EQ(crv->prm_range_p->ts, c.te);
    EXPECT_EQ(crv->prm_range_p->te, c.ts);
  }
  // The curve now starts where it ended and ends where it started.
  ExpectNearV(EndPoint(crv, 0), e0, 0.0, "start");
  ExpectNearV(EndPoint(crv, 1), s0, 0.0, "end");
  EXPECT_EQ(yworicvJ3(crv), 0);
  EXPECT_EQ(Bytes(crv), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeReversal,
                         ::testing::Values(RangeCase{"All", YALL, 0, 0, YRALL},
                                           RangeCase{"ReversedAll", YRALL, 0, 0, YALL},
                                           RangeCase{"Bounded", YBND, 0.5, 3.5, YBND},
                                           RangeCase{"UpperBound", YUBND, 0, 2.5, YRUBND},
                                           RangeCase{"ReversedUpperBound", YRUBND, 2.5, 0,
                                                     YUBND},
                                           RangeCase{"LowerBound", YLBND, 1.5, 0, YRLBND},
                                           RangeCase{"ReversedLowerBound", YRLBND, 0, 1.5,
                                                     YLBND}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DirectionTest, RangeReversalLeavesTheBaseAlone) {
  YCrv* circle = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, YBND, 0.5, 2.0);
  const auto* atr = static_cast<const YCirAtr*>(circle->bcrv_p->attribute_u);
  const YCirAtr keep = *atr;
  EXPECT_EQ(yworicvJ3(circle), 0);
  EXPECT_EQ(circle->prm_range_p->ts, 2.0);
  EXPECT_EQ(circle->prm_range_p->te, 0.5);
  EXPECT_EQ(std::memcmp(atr, &keep, sizeof keep), 0);
}

// ---- Turning forward: lines, circles, ellipses ----

TEST_F(DirectionTest, ForwardCurvesAreLeftAlone) {
  YCrv* a = Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 2);
  YCrv* b = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YALL);
  YCrv* c = Free(bctest::OpenC1(), YLBND, 1.0, 0);
  for (YCrv* crv : {a, b, c}) {
    const auto before = Bytes(crv);
    EXPECT_EQ(yworicvJ4(crv), 0);
    EXPECT_EQ(Bytes(crv), before);
  }
}

TEST_F(DirectionTest, ReversedCircleArcRunsForwardOverTheSamePoints) {
  YCrv* c = Circle({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 2, YBND, 1.0, 0.5);
  const V3 s0 = EndPoint(c, 0), e0 = EndPoint(c, 1);
  ASSERT_EQ(yworicvJ4(c), 0);
  const auto* atr = static_cast<const YCirAtr*>(c->bcrv_p->attribute_u);
  EXPECT_EQ(atr->base_y[1], -1.0);
  EXPECT_EQ(c->prm_range_p->range_flag, YBND);
  EXPECT_EQ(c->prm_range_p->ts, -1.0);
  EXPECT_EQ(c->prm_range_p->te, -0.5);
  EXPECT_EQ(yicv01(c), 0);
  ExpectNearV(EndPoint(c, 0), s0, 1e-15, "start");
  ExpectNearV(EndPoint(c, 1), e0, 1e-15, "end");
  // Every point of the new range is the original circle's point at -t.
  for (double t : {-1.0, -0.8, -0.5}) {
    ExpectNearV(At(c, t), {1 + 2 * std::cos(-t), 2 + 2 * std::sin(-t), 3}, 1e-14, "arc");
  }
}

TEST_F(DirectionTest, ReversedWholeEllipseRunsForward) {
  YCrv* c = Ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, YRALL);
  const V3 q = At(c, 0.7);
  ASSERT_EQ(yworicvJ4(c), 0);
  EXPECT_EQ(c->prm_range_p->range_flag, YALL);
  // The original point at t is the new one at -t (= 2 pi - t).
  ExpectNearV(At(c, -0.7), q, 1e-14, "ellipse");
  ExpectNearV(At(c, k2Pi - 0.7), q, 1e-14, "ellipse");
}

struct LineCase {
  const char* name;
  int flag;
  double ts, te;
  int flag_out;
  double ts_out, te_out;
};

class LineForward : public DirectionTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineForward, DirectionVectorAndRangeNegated) {
  const LineCase& c = GetParam();
  YCrv* l = Line({1, 1, 0}, {0, 2, 0}, c.flag, c.ts, c.te);
  ASSERT_EQ(yworicvJ4(l), 0);
  const auto* atr = static_cast<const YLinAtr*>(l->bcrv_p->attribute_u);
  EXPECT_EQ(atr->drc_vec[1], -2.0);
  EXPECT_EQ(l->prm_range_p->range_flag, c.flag_out);
  EXPECT_EQ(yicv01(l), 0);
  if (c.flag_out == YBND || c.flag_out == YLBND) {
    EXPECT_EQ(l->prm_range_p->ts, c.ts_out);
  }
  if (c.flag_out == YBND || c.flag_out == YUBND) {
    EXPECT_EQ(l->prm_range_p->te, c.te_out);
  }
  // The original point at t is the new one at -t.
  for (double t : {-1.0, 0.5, 3.0}) ExpectNearV(At(l, -t), {1, 1 + 2 * t, 0}, 0.0, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineForward,
    ::testing::Values(LineCase{"ReversedAll", YRALL, 0, 0, YALL, 0, 0},
                      LineCase{"Bounded", YBND, 3, 1, YBND, -3, -1},
                      LineCase{"ReversedUpperBound", YRUBND, 2, 0, YLBND, -2, 0},
                      LineCase{"ReversedLowerBound", YRLBND, 0, 2, YUBND, 0, -2}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Turning forward: free curves ----

// A rational quadratic over breaks 0, 1, 2: a quarter circle then a
// parabola-like arc; points of 4 doubles, weights not premultiplied.
FreeShape RationalQuadratic() {
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  const double w = std::sqrt(0.5);
  s.brk = {0, 1, 2};
  s.cp = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1, -1, 2, 1, 2, -2, 1, 0, 1};
  return s;
}

// A cubic with per-break multiplicities 4, 1, 2, 4 over breaks 0, 1, 3, 4.
FreeShape MixedMultiplicities() {
  FreeShape s;
  s.m = 3;
  s.unimlt = 0;
  s.mlt = {4, 1, 2, 4};
  s.brk = {0, 1, 3, 4};
  s.cp = {0, 0, 0, 1, 2, 0, 2, 2, 1, 3, 0, 1, 4, -1, 0, 5, 1, 0, 6, 0, 0};
  return s;
}

// Reference point of a curve description at t: Cox-de Boor on its clamped knots.
V3 RefPoint(const FreeShape& s, double t) {
  const std::vector<double> knots = evaltest::ClampedKnots(s.m, s.brk, s.unimlt, s.mlt);
  if (s.rat != YRAT) return evaltest::DeBoorRef(s.m, knots, s.cp, {}, t);
  std::vector<double> cp3, w;
  for (std::size_t i = 0; i < s.cp.size(); i += 4) {
    cp3.insert(cp3.end(), {s.cp[i], s.cp[i + 1], s.cp[i + 2]});
    w.push_back(s.cp[i + 3]);
  }
  return evaltest::DeBoorRef(s.m, knots, cp3, w, t);
}

struct FreeCase {
  const char* name;
  FreeShape (*shape)();
  int flag;
  double ts, te;
  int flag_out;
  double ts_out, te_out;  // of the flags that use them
};

FreeShape OpenKinked() { return bctest::OpenKinked(); }

class FreeForward : public DirectionTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeForward, SamePointsOverTheMirroredParameter) {
  const FreeCase& c = GetParam();
  const FreeShape s = c.shape();
  YCrv* crv = Free(s, c.flag, c.ts, c.te);
  const V3 s0 = EndPoint(crv, 0), e0 = EndPoint(crv, 1);
  ASSERT_EQ(yworicvJ4(crv), 0);
  EXPECT_EQ(yicv01(crv), 0);
  const YaPrmRange* r = crv->prm_range_p;
  EXPECT_EQ(r->range_flag, c.flag_out);
  if (c.flag_out == YBND || c.flag_out == YLBND) {
    EXPECT_DOUBLE_EQ(r->ts, c.ts_out);
  }
  if (c.flag_out == YBND || c.flag_out == YUBND) {
    EXPECT_DOUBLE_EQ(r->te, c.te_out);
  }
  ExpectNearV(EndPoint(crv, 0), s0, 1e-12, "start");
  ExpectNearV(EndPoint(crv, 1), e0, 1e-12, "end");

  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const int n = e->nsgm;
  const double b0 = s.brk.front(), bn = s.brk.back();
  for (int i = 0; i <= n; ++i) EXPECT_DOUBLE_EQ(e->bspl_ary_p->brk_p[i], b0 + bn - s.brk[n - i]);
  // The knots are the clamped vector of the new breaks and multiplicities.
  std::vector<std::int32_t> mlt;
  if (e->unimlt == 0) {
    mlt.assign(e->bspl_ary_p->mlt_p, e->bspl_ary_p->mlt_p + n + 1);
    for (int i = 0; i <= n; ++i) EXPECT_EQ(mlt[i], s.mlt[n - i]);
  }
  const Vec brk(e->bspl_ary_p->brk_p, e->bspl_ary_p->brk_p + n + 1);
  const Vec ref = evaltest::ClampedKnots(e->m, brk, e->unimlt, mlt);
  ASSERT_EQ(static_cast<int>(ref.size()), e->m + e->ncp + 1);
  for (std::size_t i = 0; i < ref.size(); ++i) EXPECT_DOUBLE_EQ(e->bspl_ary_p->knot_p[i], ref[i]);
  // The original point at t is the new one at b0 + bn - t.
  for (int i = 0; i <= 20; ++i) {
    const double t = b0 + (bn - b0) * i / 20.0;
    ExpectNearV(At(crv, b0 + bn - t), RefPoint(s, t), 1e-12, c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeForward,
    ::testing::Values(
        FreeCase{"BezierReversedAll", &OpenKinked, YRALL, 0, 0, YALL, 0, 0},
        FreeCase{"BezierBounded", &OpenKinked, YBND, 3.5, 0.5, YBND, 0.5, 3.5},
        FreeCase{"BezierReversedUpperBound", &OpenKinked, YRUBND, 2.5, 0, YLBND, 1.5, 0},
        FreeCase{"BezierReversedLowerBound", &OpenKinked, YRLBND, 0, 1.25, YUBND, 0, 2.75},
        FreeCase{"Rational", &RationalQuadratic, YBND, 1.5, 0.25, YBND, 0.5, 1.75},
        FreeCase{"PerBreakMultiplicities", &MixedMultiplicities, YRALL, 0, 0, YALL, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DirectionTest, PeriodicCurveKeepsItsPeriodicKnots) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* crv = Free(s, YBND, 3.5, 1.0);
  // The knots of a periodic Bezier-segmented curve as the curve keeps them.
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  ASSERT_EQ(zcfca0(e->bspl_ary_p->brk_p, e->nsgm, e->m, e->unimlt, 1, e->m + e->ncp + 1,
                   e->bspl_ary_p->knot_p),
            0);
  ASSERT_EQ(yworicvJ4(crv), 0);
  EXPECT_EQ(crv->prm_range_p->ts, 0.5);
  EXPECT_EQ(crv->prm_range_p->te, 3.0);
  // Breaks 0, 1, 2, 3, 4 mirror onto themselves; the knots wrap by the
  // period as before.
  const double* k = e->bspl_ary_p->knot_p;
  EXPECT_EQ(k[0], -1.0);
  EXPECT_EQ(k[e->m + e->ncp], 5.0);
  for (double t : {0.5, 1.7, 3.0}) {
    ExpectNearV(At(crv, t), bctest::ShapePoint(s, 4.0 - t), 1e-12, "periodic");
  }
}

TEST_F(DirectionTest, FailedKnotRebuildLeavesTheCurveAsItWas) {
  // A periodic cubic with simple inner knots over three segments: a
  // periodic knot vector of it would need more breaks than it has.
  FreeShape s;
  s.m = 3;
  s.unimlt = 1;
  s.form = YPERIODIC;
  s.brk = {0, 1, 2, 3};
  s.cp = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0, 5, 1, 0};
  YCrv* crv = Free(s, YRALL);
  const auto before = Bytes(crv);
  EXPECT_EQ(yworicvJ4(crv), -30);
  EXPECT_EQ(Bytes(crv), before);
  // A bounded range with equal ends has no direction.
  YCrv* flat = Free(bctest::OpenC1(), YBND, 1.0, 1.0);
  const auto flat_before = Bytes(flat);
  EXPECT_EQ(yworicvJ4(flat), -30);
  EXPECT_EQ(Bytes(flat), flat_before);
}

}  // namespace
