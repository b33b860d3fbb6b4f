// Parameter ranges of bounded curves: support, direction, period, bounds,
// the mapping onto the range, the ends in the curve's direction, the kind
// from the range, reversal and bounding, and the codes of parameters
// against periodic ranges.
#include <cmath>

#include "kernel/base/eval_internal.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalCurveRangeTest : public EvalTest {
 protected:
  YCrv* FreeOver(std::vector<double> brk, int form, int flag, double ts = 0, double te = 0) {
    FreeShape s;
    s.m = 1;
    s.unimlt = 1;
    s.form = form;
    s.brk = brk;
    for (std::size_t i = 0; i < brk.size(); ++i) s.cp.insert(s.cp.end(), {double(i), 0, 0});
    return Free(s, flag, ts, te);
  }
  YCrv* Arc(int flag, double ts = 0, double te = 0) {
    return Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, flag, ts, te);
  }
};

TEST_F(EvalCurveRangeTest, SupportDirectionAndPeriod) {
  YCrv* ln = Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 10);
  EXPECT_EQ(yicv00(ln), 0);
  EXPECT_EQ(yicv00(nullptr), -1);
  ln->ltyp = static_cast<YeLtyp>(0);
  EXPECT_EQ(yicv00(ln), -50);
  YCrv* fr = FreeOver({0, 1}, YOPEN, YALL);
  EXPECT_EQ(yicv00(fr), 0);
  fr->bcrv_p->crv_exp_p->exp_form = static_cast<YeExpForm>(2);
  EXPECT_EQ(yicv00(fr), -50);

  struct Dir {
    int flag;
    double ts, te;
    int dir;
  };
  for (const Dir& d : {Dir{YALL, 0, 0, 0}, Dir{YRALL, 0, 0, 1}, Dir{YBND, 5, 1, 1},
                       Dir{YBND, 1, 5, 0}, Dir{YBND, 2, 2, -1}, Dir{YUBND, 0, 1, 0},
                       Dir{YRUBND, 1, 0, 1}, Dir{YLBND, 1, 0, 0}, Dir{YRLBND, 0, 1, 1},
                       Dir{8, 0, 1, -1}}) {
    EXPECT_EQ(yicv01(Line({0, 0, 0}, {1, 0, 0}, d.flag, d.ts, d.te)), d.dir) << d.flag;
  }

  double p = -1;
  EXPECT_EQ(yicv02(Arc(YALL), &p), 0);
  EXPECT_EQ(p, k2Pi);
  EXPECT_EQ(yicv02(Arc(YBND, 1, 2), &p), 1);
  EXPECT_EQ(yicv02(FreeOver({1, 4}, YPERIODIC, YRALL), &p), 0);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(yicv02(Line({0, 0, 0}, {1, 0, 0}), &p), 2);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(yicv02(nullptr, &p), -1);
}

TEST_F(EvalCurveRangeTest, BoundsAndEndsInTheCurvesDirection) {
  struct Case {
    YCrv* crv;
    int state;                 // yicv03
    double si, ei;
    int s05, s06, s07;         // statuses of yicv05, yicv06, yicv07
    double start, end;         // the ends written
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {Arc(YBND, 5, 1), 0, 1, 5, 0, 0, 0, 5, 1},
      {Line({0, 0, 0}, {1, 0, 0}, YRUBND, 3, 0), 2, 0, 3, 0, 1, 1, 3, nan},
      {Line({0, 0, 0}, {1, 0, 0}, YUBND, 0, 3), 2, 0, 3, 1, 0, 2, nan, 3},
      {Line({0, 0, 0}, {1, 0, 0}, YLBND, 2, 0), 1, 2, 0, 0, 2, 1, 2, nan},
      {Line({0, 0, 0}, {1, 0, 0}, YRLBND, 0, 2), 1, 2, 0, 2, 0, 2, nan, 2},
      {Line({0, 0, 0}, {1, 0, 0}, YALL), 3, 0, 0, 1, 2, 3, nan, nan},
      {FreeOver({0, 1, 3}, YOPEN, YRLBND, 0, 1.5), 0, 1.5, 3, 0, 0, 0, 3, 1.5},
      {FreeOver({0, 1}, YOPEN, YBND, 0, 1.005), 0, 0, 1, 0, 0, 0, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.crv->prm_range_p->range_flag);
    double si = -9, ei = -9;
    EXPECT_EQ(yicv03(k.crv, &si, &ei), k.state);
    EXPECT_EQ(si, k.si);
    EXPECT_EQ(ei, k.ei);
    double a = -9, b = -9;
    EXPECT_EQ(yicv05(k.crv, &a), k.s05);
    EXPECT_EQ(yicv06(k.crv, &b), k.s06);
    if (!std::isnan(k.start)) EXPECT_EQ(a, k.start);
    else EXPECT_EQ(a, -9);
    if (!std::isnan(k.end)) EXPECT_EQ(b, k.end);
    else EXPECT_EQ(b, -9);
    a = b = -9;
    EXPECT_EQ(yicv07(k.crv, &a, &b), k.s07);
    EXPECT_EQ(a, std::isnan(k.start) ? -9 : k.start);
    EXPECT_EQ(b, std::isnan(k.end) ? -9 : k.end);
  }
  double si, ei;
  EXPECT_EQ(yicv03(FreeOver({0, 1}, YOPEN, YBND, 0, 1.02), &si, &ei), -1);
  EXPECT_EQ(yicv03(FreeOver({0, 1}, YPERIODIC, YUBND, 0, 0.5), &si, &ei), -1);
  EXPECT_EQ(yicv03(Arc(YLBND, 1, 0), &si, &ei), -1);
  EXPECT_EQ(yicv05(Line({0, 0, 0}, {1, 0, 0}, YBND, 2, 2), &si), -1);
}

TEST_F(EvalCurveRangeTest, MappingOntoTheRange) {
  YCrv* full = Arc(YALL);
  YCrv* part = Arc(YBND, 1, 2);
  YCrv* seg = Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 10);
  YCrv* half = Line({0, 0, 0}, {1, 0, 0}, YLBND, 2, 0);
  YCrv* inf = Line({0, 0, 0}, {1, 0, 0});
  struct Case {
    YCrv* crv;
    double prm, out;
    int status;
  };
  const Case cases[] = {
      {full, k2Pi, 0, 0},
      {full, 2 * k2Pi - 5e-9, 0, 0},
      {full, k2Pi - 1e-9, k2Pi - 1e-9, 0},
      {full, 7, 7 - k2Pi, 0},
      {part, 1.5 + k2Pi, 1.5, 0},
      {part, 1 - 5e-9, 1, 0},
      {part, 2 + 5e-9 + k2Pi, 2, 0},
      {part, 4, 4, 1},
      {seg, 10.000000001, 10, 0},
      {seg, 10.1, 0, 1},
      {seg, 4, 4, 0},
      {half, 2 - 1e-9, 2, 0},
      {half, 1, 0, 1},
      {inf, -1e6, -1e6, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prm);
    double out = -9;
    EXPECT_EQ(yicv04(k.crv, k.prm, &out), k.status);
    EXPECT_NEAR(out, k.out, 1e-12);
  }
}

TEST_F(EvalCurveRangeTest, KindFromTheRange) {
  struct Case {
    YCrv* crv;
    int status;
    YeLtyp ltyp;
  };
  const Case cases[] = {
      {Arc(YBND, 0, 7), 1, YCRCARC},
      {Arc(YRALL), 0, YCIRCLE},
      {Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, YBND, 0, 1), 0, YELPARC},
      {Line({0, 0, 0}, {1, 0, 0}, YRLBND, 0, 1), 0, YHINFLIN},
      {Line({0, 0, 0}, {1, 0, 0}, YRALL), 0, YINFLIN},
      {Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 1), 0, YLSEG},
      {FreeOver({0, 1}, YOPEN, YLBND, 0.5), 0, YFREE},
  };
  for (const Case& k : cases) {
    k.crv->ltyp = static_cast<YeLtyp>(0);
    EXPECT_EQ(yicv09(k.crv), k.status);
    EXPECT_EQ(k.crv->ltyp, k.ltyp);
  }
  EXPECT_EQ(yicv09(Arc(YUBND, 0, 1)), -1);
  EXPECT_EQ(yicv09(nullptr), -1);
}

TEST_F(EvalCurveRangeTest, ReversalAndBounding) {
  struct Rev {
    int flag, back;
  };
  for (const Rev& r : {Rev{YALL, YRALL}, Rev{YRALL, YALL}, Rev{YBND, YBND}, Rev{YUBND, YRUBND},
                       Rev{YRUBND, YUBND}, Rev{YLBND, YRLBND}, Rev{YRLBND, YLBND}}) {
    YCrv* c = Line({0, 0, 0}, {1, 0, 0}, r.flag, 1, 2);
    ASSERT_EQ(yrcv05(c), 0);
    EXPECT_EQ(c->prm_range_p->range_flag, r.back);
    const bool whole = r.flag == YALL || r.flag == YRALL;
    EXPECT_EQ(c->prm_range_p->ts, whole ? 1 : 2);
    ASSERT_EQ(yrcv05(c), 0);
    EXPECT_EQ(c->prm_range_p->range_flag, r.flag);
    EXPECT_EQ(c->prm_range_p->ts, 1);
    EXPECT_EQ(c->prm_range_p->te, 2);
  }
  // The point at the start becomes the point at the end.
  YCrv* arc = Arc(YBND, 0.5, 2);
  double a[3], b[3];
  ASSERT_EQ(yvtp00(arc, 0, a), 0);
  ASSERT_EQ(yrcv05(arc), 0);
  ASSERT_EQ(yvtp00(arc, 1, b), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(yrcv05(nullptr), -60);

  YCrv* cir = Arc(YALL);
  cir->box_effect = YEFFECT;
  EXPECT_EQ(ywrngcvSetBnd(cir, 0, 7), 1);
  EXPECT_EQ(cir->ltyp, YCRCARC);
  EXPECT_EQ(cir->prm_range_p->range_flag, YBND);
  EXPECT_EQ(cir->prm_range_p->te, k2Pi);
  EXPECT_EQ(cir->box_effect, YNEFFECT);
  EXPECT_EQ(ywrngcvSetBnd(cir, 3, -4), 1);
  EXPECT_EQ(cir->prm_range_p->te, 3 - k2Pi);
  YCrv* open = FreeOver({0, 1}, YOPEN, YALL);
  EXPECT_EQ(ywrngcvSetBnd(open, -1, 0.5), 1);
  EXPECT_EQ(open->prm_range_p->ts, 0);
  EXPECT_EQ(open->prm_range_p->te, 0.5);
  EXPECT_EQ(ywrngcvSetBnd(open, 0.25, 0.5), 0);
  YCrv* per = FreeOver({0, 2}, YPERIODIC, YALL);
  EXPECT_EQ(ywrngcvSetBnd(per, 1, 4), 1);
  EXPECT_EQ(per->prm_range_p->te, 3);
  EXPECT_EQ(per->ltyp, YFREE);
  YCrv* ln = Line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ywrngcvSetBnd(ln, 5, -5), 0);
  EXPECT_EQ(ln->ltyp, YLSEG);
  YaPrmRange* range = ln->prm_range_p;
  ln->prm_range_p = nullptr;
  EXPECT_EQ(ywrngcvSetBnd(ln, 5, -5), -60);
  ln->prm_range_p = range;  // released with the curve
}

// A failing bounding leaves the caller's curve exactly as it was: kind,
// range and box state.
TEST_F(EvalCurveRangeTest, FailedBoundingLeavesTheCurveAsItWas) {
  struct Case {
    const char* what;
    YCrv* crv;
    void (*spoil)(YCrv*);
  } cases[] = {
      {"circle without a range", Arc(YALL), [](YCrv* c) { c->prm_range_p = nullptr; }},
      {"line without a range", Line({0, 0, 0}, {1, 0, 0}),
       [](YCrv* c) { c->prm_range_p = nullptr; }},
      {"free curve without a range", FreeOver({0, 1}, YOPEN, YALL),
       [](YCrv* c) { c->prm_range_p = nullptr; }},
      {"circle of an unknown base kind", Arc(YALL),
       [](YCrv* c) { c->bcrv_p->ctyp = static_cast<YeCtyp>(9); }},
      {"line of an unknown base kind", Line({0, 0, 0}, {1, 0, 0}),
       [](YCrv* c) { c->bcrv_p->ctyp = static_cast<YeCtyp>(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.crv->box_effect = YEFFECT;
    YaPrmRange* own = c.crv->prm_range_p;
    const YeCtyp kind = c.crv->bcrv_p->ctyp;
    c.spoil(c.crv);
    const YeLtyp ltyp = c.crv->ltyp;
    YaPrmRange range{};
    if (c.crv->prm_range_p != nullptr) range = *c.crv->prm_range_p;
    EXPECT_EQ(ywrngcvSetBnd(c.crv, 0.25, 0.5), -60);
    EXPECT_EQ(c.crv->ltyp, ltyp);
    EXPECT_EQ(c.crv->box_effect, YEFFECT);
    if (c.crv->prm_range_p != nullptr) {
      EXPECT_EQ(c.crv->prm_range_p->range_flag, range.range_flag);
      EXPECT_EQ(c.crv->prm_range_p->ts, range.ts);
      EXPECT_EQ(c.crv->prm_range_p->te, range.te);
    }
    c.crv->prm_range_p = own;  // whole again for the release
    c.crv->bcrv_p->ctyp = kind;
  }
}

TEST_F(EvalCurveRangeTest, ParametersAgainstPeriodicRanges) {
  YCrv* full = Arc(YALL);
  YCrv* part = Arc(YBND, 1, 2);
  YCrv* open = FreeOver({0, 1}, YOPEN, YBND, 0.2, 0.8);
  double plen = -1;
  EXPECT_EQ(ywinfcvJ1(full), 1);
  EXPECT_EQ(ywinfcvJ1(open), 0);
  EXPECT_EQ(ywrngcvJ4(full, &plen), 1);
  EXPECT_EQ(plen, k2Pi);
  EXPECT_EQ(ywrngcvJ4(part, &plen), 0);
  EXPECT_EQ(ywrngcvJ4(open, &plen), 0);
  EXPECT_EQ(plen, 0);

  double out = -9;
  EXPECT_EQ(ywrngcvJ5(part, 1.5 - 3 * k2Pi, &out), 0);
  EXPECT_NEAR(out, 1.5, 1e-12);
  EXPECT_EQ(ywrngcvJ5(part, 1.5 + 1e6 * k2Pi, &out), 0);
  EXPECT_NEAR(out, 1.5, 1e-8);
  EXPECT_EQ(ywrngcvJ5(part, 7, &out), 1);
  EXPECT_NEAR(out, 7 - k2Pi, 1e-12);
  EXPECT_EQ(ywrngcvJ5(open, 7, &out), 2);
  EXPECT_EQ(out, 7);

  EXPECT_EQ(ywrngcvJ2(part, 1.5 + k2Pi), 0);
  EXPECT_EQ(ywrngcvJ2(part, 4), 1);
  EXPECT_EQ(ywrngcvJ2(open, 0.9), 1);
  EXPECT_EQ(ywrngcvJ2(open, 1.5), 2);
  EXPECT_EQ(ywrngcvJ2(full, 100), 0);

  EXPECT_EQ(ywrngcvJ1(full, 1, 1 + 2 * k2Pi), 100);
  EXPECT_EQ(ywrngcvJ1(full, 1, 2), 0);
  EXPECT_EQ(ywrngcvJ1(part, 4, 1.5), 10);
  EXPECT_EQ(ywrngcvJ1(open, 0.5, 1.5), 2);
}

TEST_F(EvalCurveRangeTest, PeriodOfZeroIsAnErrorNotAHang) {
  YCrv* c = FreeOver({3, 3}, YPERIODIC, YALL);
  double out = -9;
  EXPECT_EQ(ywrngcvJ5(c, 100, &out), -1);
  EXPECT_EQ(out, 100);
  EXPECT_EQ(yicv04(c, 100, &out), -1);
  EXPECT_EQ(ywrngcvJ2(c, 100), 2);
}

TEST_F(EvalCurveRangeTest, FailuresAreReportedWithTheirCause) {
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n60245\n");
  double sp;
  EXPECT_EQ(yicv05(Line({0, 0, 0}, {1, 0, 0}, YBND, 2, 2), &sp), -1);
  const std::vector<std::string> lines = cap.Stop();
  auto has = [&](const std::string& s) {
    for (const std::string& l : lines) {
      if (l.find(s) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("range_flag ts = te"));
  EXPECT_TRUE(has("yicv05 crv canon snap"));
  EXPECT_TRUE(has("STATUS = -1"));
  EXPECT_TRUE(has("yicv05(60245)"));
}

}  // namespace
