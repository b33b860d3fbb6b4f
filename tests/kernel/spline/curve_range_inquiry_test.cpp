// Range and shape inquiries: the end classes of curves, where a free
// curve's ends fall among its break points (across the seam and periods of
// a periodic curve), the Bezier-form test and the turning of the chord
// polygon, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;

constexpr double kPi = 3.141592653589793;
const double kTol[2] = {1e-3, 1e-4};

class RangeInquiryTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    EvalTest::TearDown();
  }
  // A closed cubic Bezier curve of three segments over 0, 1, 2, 3.
  YCrv* Periodic(int flag, double ts, double te) {
    FreeShape s;
    s.form = YPERIODIC;
    s.brk = {0, 1, 2, 3};
    s.cp = {0, 0, 0, 1, 0, 1, 2, 1, 0, 3, 2, 0, 3, 3, -1,
            2, 4, 0, 1, 4, 2, 0, 3, 0, -1, 0, -1, 0, 0, 0};
    return Free(s, flag, ts, te);
  }
  YCrv* Open(int flag, double ts, double te) {
    FreeShape s;
    s.brk = {0, 1, 2};
    s.cp = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 4, -1, 0, 5, -1, 0, 6, 0, 0};
    return Free(s, flag, ts, te);
  }
};

TEST_F(RangeInquiryTest, EndClassesOfCurves) {
  struct Case {
    const char* name;
    int flag;
    double ts, te;
    int want;
  } lines[] = {{"bounded", YBND, 1.0, 4.0, 0}, {"whole", YALL, 7.0, 8.0, 3},
               {"whole reversed", YRALL, 7.0, 8.0, 3}, {"upper open", YUBND, 1.0, 2.0, 2},
               {"reversed lower open", YRLBND, 1.0, 2.0, 2},
               {"reversed upper open", YRUBND, 1.0, 2.0, 1}, {"lower open", YLBND, 1.0, 2.0, 1}};
  for (const Case& k : lines) {
    YCrv* l = Line({0, 0, 0}, {1, 0, 0}, k.flag, k.ts, k.te);
    double ts = -1, te = -1;
    EXPECT_EQ(yicv13(l, &ts, &te), k.want) << k.name;
    if (k.want != 0) {
      EXPECT_EQ(ts, k.ts) << k.name;
      EXPECT_EQ(te, k.te) << k.name;
    }
  }
  YCrv* l = Line({0, 0, 0}, {1, 0, 0}, YBND, 1.0, 4.0);
  double ts = 0, te = 0;
  ASSERT_EQ(yicv13(l, &ts, &te), 0);
  EXPECT_EQ(ts, 1.0);
  EXPECT_EQ(te, 4.0);
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
  EXPECT_EQ(yicv13(c, &ts, &te), 4);
  YCrv* arc = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, YBND, 0.5, 2.0);
  ASSERT_EQ(yicv13(arc, &ts, &te), 0);
  EXPECT_NEAR(ts, 0.5, 1e-15);
  EXPECT_NEAR(te, 2.0, 1e-15);
  YCrv* f = Open(YBND, 0.25, 1.75);
  ASSERT_EQ(yicv13(f, &ts, &te), 0);
  EXPECT_NEAR(ts, 0.25, 1e-15);
  EXPECT_NEAR(te, 1.75, 1e-15);
  EXPECT_EQ(yicv13(Periodic(YALL, 0, 0), &ts, &te), 4);
  testing::internal::CaptureStdout();
  EXPECT_LT(yicv13(nullptr, &ts, &te), 0);
  testing::internal::GetCapturedStdout();
}

TEST_F(RangeInquiryTest, BreakNumbersOfFreeCurveEnds) {
  struct Case {
    const char* name;
    bool periodic;
    int flag;
    double ts, te;
    int result;
    double s, e;
    int sbrkn, ebrkn, sftnum;
  } cases[] = {
      {"inside", true, YBND, 0.5, 1.5, 0, 0.5, 1.5, 0, 2, 0},
      {"on breaks", true, YBND, 1.0, 2.0, 0, 1.0, 2.0, 1, 2, 0},
      {"to the seam", true, YBND, 2.0, 3.0, 0, 2.0, 3.0, 2, 3, 0},
      {"across the seam", true, YBND, 2.5, 3.5, 0, 2.5, 3.5, 2, 4, 0},
      {"across the seam onto a break", true, YBND, 2.5, 4.0, 0, 2.5, 4.0, 2, 4, 0},
      {"start one period below", true, YBND, -0.5, 0.5, 0, 2.5, 3.5, 2, 4, -1},
      {"start one period above", true, YBND, 4.5, 5.5, 0, 1.5, 2.5, 1, 3, 1},
      {"start two periods above", true, YBND, 7.25, 7.75, 0, 1.25, 1.75, 1, 2, 2},
      {"whole period", true, YALL, 0.0, 0.0, 0, 0.0, 3.0, 0, 3, 0},
      {"open inside", false, YBND, 0.25, 1.5, 0, 0.25, 1.5, 0, 2, 0},
      {"open on breaks", false, YBND, 0.0, 1.0, 0, 0.0, 1.0, 0, 1, 0},
      {"open whole", false, YALL, 0.0, 0.0, 0, 0.0, 2.0, 0, 2, 0},
  };
  for (const Case& k : cases) {
    YCrv* c = k.periodic ? Periodic(k.flag, k.ts, k.te) : Open(k.flag, k.ts, k.te);
    double s = -9, e = -9, period = -9;
    int sb = -9, eb = -9, sft = -9;
    ASSERT_EQ(yifcD0(c, &s, &sb, &e, &eb, &sft, &period), k.result) << k.name;
    EXPECT_NEAR(s, k.s, 1e-14) << k.name;
    EXPECT_NEAR(e, k.e, 1e-14) << k.name;
    EXPECT_EQ(sb, k.sbrkn) << k.name;
    EXPECT_EQ(eb, k.ebrkn) << k.name;
    EXPECT_EQ(sft, k.sftnum) << k.name;
    EXPECT_EQ(period, k.periodic ? 3.0 : 2.0) << k.name;
  }
}

TEST_F(RangeInquiryTest, BackwardRangeIsTurnedRound) {
  YCrv* c = Open(YBND, 0.0, 1.0);
  c->prm_range_p->ts = 1.5;
  c->prm_range_p->te = 0.5;
  double ts0 = 0, te0 = 0;
  ASSERT_EQ(yicv07(c, &ts0, &te0), 0);
  ASSERT_LT(te0, ts0) << "the backward range form";
  double s = 0, e = 0, period = 0;
  int sb = 0, eb = 0, sft = 0;
  ASSERT_EQ(yifcD0(c, &s, &sb, &e, &eb, &sft, &period), 1);
  EXPECT_EQ(s, 0.5);
  EXPECT_EQ(e, 1.5);
  EXPECT_EQ(sb, 0);
  EXPECT_EQ(eb, 2);
}

TEST_F(RangeInquiryTest, BezierFormTest) {
  YCrvExp x{};
  x.rat = YNRAT;
  x.m = 3;
  struct Case {
    const char* name;
    int rat, m, unimlt, want;
  } cases[] = {{"cubic Bezier", YNRAT, 3, 3, 0}, {"simple knots", YNRAT, 3, 1, -50},
               {"per-break multiplicities", YNRAT, 3, 0, -50}, {"rational", YRAT, 2, 2, -50},
               {"degree 0 with unimlt 0", YNRAT, 0, 0, -50}, {"linear", YNRAT, 1, 1, 0}};
  for (const Case& k : cases) {
    x.rat = static_cast<YeRat>(k.rat);
    x.m = k.m;
    x.unimlt = k.unimlt;
    EXPECT_EQ(ykfcD0(&x), k.want) << k.name;
  }
}

TEST_F(RangeInquiryTest, TurningOfTheChordPolygon) {
  double ts[3], te[3], ang = 1;
  YCrv* c = Circle({1, 2, 0}, {1, 0, 0}, {0, 1, 0}, 2.0);
  ASSERT_EQ(ywangcvJ1(c, kTol, ts, te, &ang), 0);
  EXPECT_NEAR(ang, 4 * kPi / 3, 1e-13);
  // First chord from angle 0 to 2 pi / 3.
  EXPECT_NEAR(ts[0], 2 * (std::cos(2 * kPi / 3) - 1), 1e-13);
  EXPECT_NEAR(ts[1], 2 * std::sin(2 * kPi / 3), 1e-13);
  EXPECT_EQ(ts[2], 0.0);
  // The same circle run backwards turns clockwise.
  YCrv* cw = Circle({1, 2, 0}, {1, 0, 0}, {0, -1, 0}, 2.0);
  ASSERT_EQ(ywangcvJ1(cw, kTol, ts, te, &ang), 0);
  EXPECT_NEAR(ang, -4 * kPi / 3, 1e-13);
  YCrv* l = Line({0, 0, 0}, {0.6, 0.8, 0}, YBND, 0, 5);
  ASSERT_EQ(ywangcvJ1(l, kTol, ts, te, &ang), 0);
  EXPECT_EQ(ang, 0.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ts[i], te[i]);
  EXPECT_NEAR(ts[0], 3.0, 1e-14);
  EXPECT_NEAR(ts[1], 4.0, 1e-14);
  // A free curve of two segments: three points, one turn, worked out by
  // atan2 of the chords.
  YCrv* f = Open(YALL, 0, 0);
  ASSERT_EQ(ywangcvJ1(f, kTol, ts, te, &ang), 0);
  const evaltest::V3 p0 = evaltest::CurvePoint(f->bcrv_p, 0.0);
  const evaltest::V3 p1 = evaltest::CurvePoint(f->bcrv_p, 1.0);
  const evaltest::V3 p2 = evaltest::CurvePoint(f->bcrv_p, 2.0);
  const double a1 = std::atan2(p1[1] - p0[1], p1[0] - p0[0]);
  const double a2 = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
  EXPECT_NEAR(ang, a2 - a1, 1e-13);
  EXPECT_NEAR(ts[0], p1[0] - p0[0], 1e-14);
  EXPECT_NEAR(te[1], p2[1] - p1[1], 1e-14);
}

}  // namespace
