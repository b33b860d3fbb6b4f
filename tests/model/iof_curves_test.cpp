// Curve records converted into kernel curves, checked against closed forms
// of the records (lines, circles, ellipses and their arcs) and a plain
// Cox-de Boor evaluation of the record's own data (free curves).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "entity/atr_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"
#include "tests/model/model_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

using mtest::V3;
using namespace mtest;

constexpr double kRel = 1e-12;

// The range a curve runs over and whether both ends are bounded.
struct Range {
  double ts = 0.0, te = 0.0;
  int st = -1;
};
Range RangeOf(const YCrv* c) {
  Range r;
  r.st = yicv07(c, &r.ts, &r.te);
  return r;
}

struct CurveCase {
  const char* name;
  std::int32_t type;
  entenc::Bytes bytes;
  // The point of the record at t, given the range the curve runs over.
  std::function<V3(const Range&, double)> ref;
  // Samples as fractions of the range (or parameters on an open range).
  std::vector<double> at;
  bool open = false;      // samples are parameters, not fractions
  double sweep = -1.0;    // expected te - ts when not negative
};

entenc::Box kBox = {-100, 100, -100, 100, -100, 100};

std::vector<CurveCase> Cases() {
  std::vector<CurveCase> v;
  const V3 s = {1, 2, 3}, e = {7, -1, 5};
  v.push_back({"line segment", NSATR_LIN, entenc::lin({kBox, s, e}),
               [=](const Range&, double t) { return Add(s, Scale(t, Unit(Sub(e, s)))); },
               {0.0, 0.25, 0.5, 1.0}, false, Norm(Sub(e, s))});
  const V3 d = Unit({1, -2, 2});
  v.push_back({"half-infinite line", NSATR_HIFLN, entenc::hifln({s, d}),
               [=](const Range&, double t) { return Add(s, Scale(t, d)); },
               {0.0, 0.5, 3.0, 40.0}, true});
  v.push_back({"infinite line", NSATR_INFLN, entenc::infln({e, d}),
               [=](const Range&, double t) { return Add(e, Scale(t, d)); },
               {-40.0, -1.0, 0.0, 2.5, 40.0}, true});
  // The circle's start direction comes from the curve: see
  // CircleRunsAboutItsNormal.
  const V3 c = {2, -1, 4};
  const V3 n = Unit({1, 1, 1});
  const double r = 3.5;
  // An arc from s0 to e0 counterclockwise about n.
  const V3 a0 = Unit(Cross(n, {0, 0, 1}));
  const V3 b0 = Cross(n, a0);
  const V3 s0 = Add(c, Scale(r, a0));
  const double ang = 2.3;
  const V3 e0 = Add(c, Scale(r, Add(Scale(std::cos(ang), a0), Scale(std::sin(ang), b0))));
  v.push_back({"circular arc", NSATR_CARC, entenc::carc({kBox, c, n, r, s0, e0}),
               [=](const Range& rg, double t) {
                 return Add(c, Scale(r, Add(Scale(std::cos(t - rg.ts), a0),
                                            Scale(std::sin(t - rg.ts), b0))));
               },
               {0.0, 0.1, 0.5, 0.9, 1.0}, false, ang});
  // Ellipses: centre + rx cos t X + ry sin t (n x X).
  const V3 X = a0;
  const V3 Y = b0;
  const double rx = 6.0, ry = 2.5;
  auto elp = [=](double t) {
    return Add(c, Add(Scale(rx * std::cos(t), X), Scale(ry * std::sin(t), Y)));
  };
  v.push_back({"ellipse", NSATR_ELP, entenc::elp({kBox, c, X, n, rx, ry}),
               [=](const Range&, double t) { return elp(t); }, {0.0, 0.2, 0.5, 0.77, 1.0},
               false, 2.0 * kPi});
  const double t1 = 0.4, t2 = 4.1;
  v.push_back({"elliptic arc", NSATR_EARC, entenc::earc({kBox, c, X, n, rx, ry, elp(t1), elp(t2)}),
               [=](const Range&, double t) { return elp(t); }, {0.0, 0.3, 0.6, 1.0}, false,
               t2 - t1});
  return v;
}

class IofCurveTest : public ModelTest {};

TEST_F(IofCurveTest, AnalyticKindsEvaluateAsTheirRecords) {
  for (const CurveCase& k : Cases()) {
    SCOPED_TRACE(k.name);
    Rec rec(k.type, k.bytes);
    YCrv* crv = reinterpret_cast<YCrv*>(0x1);
    ASSERT_EQ(NSiofChgCrvSY(rec.get(), kTol, &crv), 0);
    Keep(crv);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->bcrv_p->dim, 3);
    const Range rg = RangeOf(crv);
    if (k.sweep >= 0.0) {
      EXPECT_EQ(rg.st, 0);
      EXPECT_NEAR(rg.te - rg.ts, k.sweep, 1e-12 * std::max(1.0, k.sweep));
    }
    for (double f : k.at) {
      const double t = k.open ? f : rg.ts + f * (rg.te - rg.ts);
      ExpectNearRel(CurveAt(crv, t), k.ref(rg, t), kRel, ("t " + std::to_string(t)).c_str());
    }
  }
}

TEST_F(IofCurveTest, CircleRunsAboutItsNormal) {
  const V3 c = {2, -1, 4};
  const V3 n = Unit({1, 1, 1});
  const double r = 3.5;
  Rec rec(NSATR_CRC, entenc::crc({kBox, c, n, r}));
  YCrv* crv = nullptr;
  ASSERT_EQ(NSiofChgCrvSY(rec.get(), kTol, &crv), 0);
  Keep(crv);
  EXPECT_EQ(crv->ltyp, YCIRCLE);
  const Range rg = RangeOf(crv);
  // Whole turn from the start direction a, counterclockwise about n.
  const V3 p0 = CurveAt(crv, rg.ts);
  const V3 a = Unit(Sub(p0, c));
  EXPECT_NEAR(Norm(Sub(p0, c)), r, 1e-12 * r);
  EXPECT_NEAR(Dot(a, n), 0.0, 1e-12);
  const V3 b = Cross(n, a);
  for (double t : {0.3, 1.7, 3.0, 5.9}) {
    const V3 want = Add(c, Scale(r, Add(Scale(std::cos(t), a), Scale(std::sin(t), b))));
    ExpectNearRel(CurveAt(crv, rg.ts + t), want, kRel, "circle");
  }
}

// A free-curve record with its reference knot vector.
struct FreeCase {
  const char* name;
  entenc::FCrv rec;
  std::vector<double> knots;
};

std::vector<FreeCase> FreeCases() {
  std::vector<FreeCase> v;
  entenc::Box box = kBox;
  // Cubic, uniform inner multiplicity 3 over breaks 0, 1.5, 4: every break
  // point written dgr + 1 times at the ends and 3 times inside.
  {
    std::vector<double> cp = {0, 0, 0, 1, 2, 0, 2, 3, 1, 3, 3, 2, 4, 1, 2, 5, 0, 1, 6, 1, 0};
    v.push_back({"cubic with inner multiplicity 3",
                 {3, box, 7, 2, 2, 2, 1, 3, {0.0, 1.5, 4.0}, cp, {}, {}, {}},
                 {0, 0, 0, 0, 1.5, 1.5, 1.5, 4, 4, 4, 4}});
  }
  // Multiplicities per break: 4, 1, 4.
  {
    std::vector<double> cp = {0, 0, 0, 1, 3, 1, 2, -1, 2, 4, 2, 0, 5, 0, 1};
    v.push_back({"cubic with multiplicities per break",
                 {3, box, 5, 2, 2, 2, 1, 0, {-1.0, 0.25, 2.0}, cp, {4, 1, 4}, {}, {}},
                 {-1, -1, -1, -1, 0.25, 2, 2, 2, 2}});
  }
  // Rational quarter circle of radius 5 as homogeneous points (x w, y w,
  // z w, w) and as plain points with their weights.
  const double w = std::sqrt(0.5);
  v.push_back({"rational homogeneous quarter circle",
               {2, box, 3, 1, 1, 1, 1, 3, {0.0, 1.0}, {5, 0, 0, 1, 5 * w, 5 * w, 0, w, 0, 5, 0, 1}, {}, {}, {}},
               {0, 0, 0, 1, 1, 1}});
  v.push_back({"rational quarter circle with weights apart",
               {2, box, 3, 1, 1, 2, 1, 0, {0.0, 1.0}, {5, 0, 0, 1, 5, 5, 0, w, 0, 5, 0, 1}, {3, 3}, {}, {}},
               {0, 0, 0, 1, 1, 1}});
  return v;
}

TEST_F(IofCurveTest, FreeCurvesCarryTheirKnotsAndEvaluateAsDeBoor) {
  for (const FreeCase& k : FreeCases()) {
    SCOPED_TRACE(k.name);
    Rec rec(NSATR_FCRV, entenc::fcrv(k.rec));
    YCrv* crv = nullptr;
    ASSERT_EQ(NSiofChgCrvSY(rec.get(), kTol, &crv), 0);
    Keep(crv);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->ltyp, YFREE);
    EXPECT_EQ(crv->prm_range_p->range_flag, YALL);
    EXPECT_EQ(crv->prm_range_p->ts, k.rec.brk.front());
    EXPECT_EQ(crv->prm_range_p->te, k.rec.brk.back());
    const YCrvExp* exp = crv->bcrv_p->crv_exp_p;
    const bool rat = k.rec.urat == 1;
    EXPECT_EQ(exp->rat, rat ? YRAT : YNRAT);
    EXPECT_EQ(exp->homo, k.rec.homo == 1 ? YYES : YNO);
    EXPECT_EQ(exp->unimlt, k.rec.multi);
    const std::vector<double> knots(exp->bspl_ary_p->knot_p,
                                    exp->bspl_ary_p->knot_p + exp->m + exp->ncp + 1);
    EXPECT_EQ(knots, k.knots);
    if (k.rec.multi == 0) {
      for (std::size_t i = 0; i < k.rec.mul.size(); ++i) {
        EXPECT_EQ(exp->bspl_ary_p->mlt_p[i], k.rec.mul[i]);
      }
    }
    // The control points as stored: 4 doubles each when rational.
    const int dim = rat ? 4 : 3;
    const std::vector<double> cp(exp->bspl_ary_p->bspl_cp_p,
                                 exp->bspl_ary_p->bspl_cp_p + dim * exp->ncp);
    EXPECT_EQ(cp, k.rec.cp);
    const double t0 = k.rec.brk.front(), t1 = k.rec.brk.back();
    for (double f : {0.0, 0.13, 0.4, 0.61, 0.93, 1.0}) {
      const double t = t0 + f * (t1 - t0);
      const V3 want = DeBoor(k.rec.dgr, k.knots, k.rec.cp, dim, k.rec.homo == 1, t);
      ExpectNearRel(CurveAt(crv, t), want, kRel, ("t " + std::to_string(t)).c_str());
      if (rat) {
        EXPECT_NEAR(Norm(want), 5.0, 1e-12);  // the reference is a circle
      }
    }
  }
}

TEST_F(IofCurveTest, DegenerateAndForeignRecords) {
  // A line segment whose ends coincide: 1 and no curve.
  const V3 p = {1, 1, 1};
  Rec lin(NSATR_LIN, entenc::lin({kBox, p, p}));
  YCrv* crv = reinterpret_cast<YCrv*>(0x1);
  EXPECT_EQ(NSiofChgCrvSY(lin.get(), kTol, &crv), 1);
  EXPECT_EQ(crv, nullptr);
  // Types that are no curve of the eight kinds: -2, output untouched.
  Rec point(NSATR_POINT, entenc::point({kBox, 1, {p}}));
  Rec poly(NSATR_PLYLN, entenc::plyln({0, kBox, 2, {p, {2, 2, 2}}}));
  Rec pln(NSATR_PLN, entenc::pln({0, kBox, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  for (const Rec* r : {&point, &poly, &pln}) {
    YCrv* keep = reinterpret_cast<YCrv*>(0x2);
    EXPECT_EQ(NSiofChgCrvSY(r->get(), kTol, &keep), -2);
    EXPECT_EQ(keep, reinterpret_cast<YCrv*>(0x2));
  }
  // A circle of zero radius: the constructor refuses it.
  Rec crc(NSATR_CRC, entenc::crc({kBox, p, {0, 0, 1}, 0.0}));
  EXPECT_EQ(NSiofChgCrvSY(crc.get(), kTol, &crv), -3);
  EXPECT_EQ(crv, nullptr);
}

TEST_F(IofCurveTest, FreeCurveWhoseMultiplicitiesDisagreeWithItsCountsIsRefused) {
  // Multiplicities 4, 2, 4 make 10 knots; 7 control points of a cubic need
  // 11. Nothing is written past the knot array and nothing is left.
  std::vector<double> cp(21, 1.0);
  Rec rec(NSATR_FCRV, entenc::fcrv({3, kBox, 7, 2, 2, 2, 1, 0, {0, 1, 2}, cp, {4, 2, 4}, {}, {}}));
  YCrv* crv = reinterpret_cast<YCrv*>(0x1);
  EXPECT_EQ(NSiofChgCrvSY(rec.get(), kTol, &crv), -3);
  EXPECT_EQ(crv, nullptr);
  Rec uni(NSATR_FCRV, entenc::fcrv({3, kBox, 6, 2, 2, 2, 1, 3, {0, 1, 2}, std::vector<double>(18, 1.0), {}, {}, {}}));
  EXPECT_EQ(NSiofChgCrvSY(uni.get(), kTol, &crv), -3);
  EXPECT_EQ(crv, nullptr);
}

class IofCurveSnapTest : public korvan_test::SnapCapture<ModelTest> {};

TEST_F(IofCurveSnapTest, TracedConverterDumpsRecordCurveAndStatus) {
  Rec rec(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {1, 0, 0}}));
  Start("75461");
  YCrv* crv = nullptr;
  EXPECT_EQ(NSiofChgSLin(rec.atr<NSatrLin>(), kTol, &crv), 0);
  Keep(crv);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "新ｿﾙﾊﾞ線分属性"));
  EXPECT_TRUE(Has(out, "新ｿﾙﾊﾞ->QUENDAR変換 線分属性"));
  EXPECT_TRUE(Has(out, "stat ="));
}

}  // namespace
