// Copies over parameter ranges, sections past an open curve's end, and the
// uv box of a uv curve, checked by evaluating the pieces against the given
// curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;

const double kTol[2] = {1e-6, 1e-4};

class CurvePiecesTest : public ctest::ConstructTest {
 protected:
  YCrv* UvLine(double px, double py, double dx, double dy) {
    const double p[3] = {px, py, 0}, d[3] = {dx, dy, 0};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln00(2, 1, p, d, kTol, &c), 0);
    return Keep(c);
  }
  YCrv* Circle() {
    const double c[3] = {1, 2, 3}, n[3] = {0, 0, 1};
    YCrv* crv = nullptr;
    EXPECT_EQ(ygcl00(3, c, n, 2.0, kTol, &crv), 0);
    return Keep(crv);
  }
  YCrv* Segment2(double x0, double y0, double x1, double y1) {
    const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(2, a, b, kTol, &c), 0);
    return Keep(c);
  }
};

TEST_F(CurvePiecesTest, CopiesTakeThePairOfTheirDimension) {
  YCrv* uv = UvLine(0, 1, 1, 0);
  YCrv* out = nullptr;
  ASSERT_EQ(ywgcvJ0(uv, 10, 20, 3, 1, kTol, &out), 0);
  Keep(out);
  EXPECT_EQ(out->ltyp, YLSEG);
  EXPECT_EQ(out->prm_range_p->range_flag, YBND);
  EXPECT_EQ(out->prm_range_p->ts, 3);
  EXPECT_EQ(out->prm_range_p->te, 1);
  // The given curve keeps its range.
  EXPECT_EQ(uv->ltyp, YINFLIN);
  EXPECT_EQ(uv->prm_range_p->range_flag, YALL);
}

TEST_F(CurvePiecesTest, ClosedCurveRanges) {
  struct Case {
    const char* name;
    double s, e;
    YeLtyp ltyp;
    YeRangeFlag flag;
    double ts, te;
  };
  const Case cases[] = {
      {"nearly a turn is the whole circle", 0, ctest::k2Pi - kTol[0] / 2, YCIRCLE, YALL, 0, 0},
      {"across the seam", 5.5, 0.5, YCRCARC, YBND, 5.5 - ctest::k2Pi, 0.5},
      {"inside one turn", 1, 2, YCRCARC, YBND, 1, 2},
  };
  YCrv* c = Circle();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* out = nullptr;
    ASSERT_EQ(ywgcvJ0(c, k.s, k.e, -1, -1, kTol, &out), 0);
    Keep(out);
    EXPECT_EQ(out->ltyp, k.ltyp);
    EXPECT_EQ(out->prm_range_p->range_flag, k.flag);
    EXPECT_NEAR(out->prm_range_p->ts, k.ts, 1e-12);
    EXPECT_NEAR(out->prm_range_p->te, k.te, 1e-12);
    if (k.flag == YBND) {
      double p[3];
      ASSERT_EQ(yvtp00(out, 0, p), 0);
      ctest::ExpectNearV(ctest::FromPtr(p), ctest::At(c, k.s), 1e-12, "start");
    }
    YCrv* sec = nullptr;
    ASSERT_EQ(ywmcvJ1(c, k.s, k.e, kTol, &sec), 0);
    Keep(sec);
    EXPECT_EQ(sec->ltyp, YCIRCLE) << "a section keeps the kind of the curve";
    EXPECT_EQ(sec->prm_range_p->range_flag, k.flag);
    if (k.flag == YBND) {
      EXPECT_NEAR(sec->prm_range_p->ts, k.ts, 1e-12);
      EXPECT_NEAR(sec->prm_range_p->te, k.te, 1e-12);
    }
  }
}

TEST_F(CurvePiecesTest, SectionInsideAnOpenCurve) {
  YCrv* seg = Segment2(0, 0, 3, 4);
  double ts = 0, te = 0;
  ASSERT_EQ(yicv05(seg, &ts), 0);
  ASSERT_EQ(yicv06(seg, &te), 0);
  const double a = ts + 0.2 * (te - ts), b = ts + 0.7 * (te - ts);
  YCrv* out = nullptr;
  ASSERT_EQ(ywmcvJ1(seg, a, b, kTol, &out), 0);
  Keep(out);
  double p[3], q[3];
  ASSERT_EQ(yvtp00(out, 0, p), 0);
  ASSERT_EQ(yvtp00(out, 1, q), 0);
  ctest::ExpectNearV(ctest::FromPtr(p), {0.6, 0.8, 0}, 1e-12, "start");
  ctest::ExpectNearV(ctest::FromPtr(q), {2.1, 2.8, 0}, 1e-12, "end");
}

// Past the end the section runs on into the curve moved by its chord.
TEST_F(CurvePiecesTest, SectionPastTheEndOfAnOpenCurve) {
  // A cubic uv curve over [0, 1] whose end tangent equals its start tangent,
  // so that it joins its copy moved by one period smoothly.
  const double cp[12] = {0, 0, 0, 0.3, 0.2, 0, 0.7, -0.2, 0, 1, 0, 0};
  const double brk[2] = {0, 1};
  YCrv* c = nullptr;
  ASSERT_EQ(ygfc00(2, 3, 1, cp, brk, 0, kTol, &c), 0);
  Keep(c);
  YCrv* out = nullptr;
  testing::internal::CaptureStdout();
  const int st = ywmcvJ1(c, 0.8, 1.3, kTol, &out);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  Keep(out);
  double p[3], q[3];
  ASSERT_EQ(yvtp00(out, 0, p), 0);
  ASSERT_EQ(yvtp00(out, 1, q), 0);
  ctest::ExpectNearV(ctest::FromPtr(p), ctest::At(c, 0.8), 1e-7, "start");
  V3 want = ctest::Add(ctest::At(c, 0.3), {1, 0, 0});
  ctest::ExpectNearV(ctest::FromPtr(q), want, 1e-7, "end on the moved copy");
}

TEST_F(CurvePiecesTest, BoxOfAUvCurve) {
  // An infinite line is cut to the limiting box first.
  YCrv* line = UvLine(0.5, 0.3, -1, 0);
  const double maxbox[4] = {0, 0, 2, 1};
  double mbox[4];
  ASSERT_EQ(ywboxcvJ1(line, maxbox, kTol, mbox), 0);
  EXPECT_EQ(line->ltyp, YLSEG);
  EXPECT_EQ(line->prm_range_p->range_flag, YBND);
  EXPECT_LT(line->prm_range_p->ts, line->prm_range_p->te);
  const double want[4] = {0, 0.3, 2, 0.3};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(mbox[k], want[k], 2 * kTol[0]) << k;
  // A segment is boxed as it is.
  YCrv* seg = Segment2(0.2, 0.9, 0.7, 0.4);
  const double none[4] = {0, 0, 0, 0};
  ASSERT_EQ(ywboxcvJ1(seg, none, kTol, mbox), 0);
  const double segbox[4] = {0.2, 0.4, 0.7, 0.9};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(mbox[k], segbox[k], 2 * kTol[0]) << k;
  // A limiting box without width cannot cut a line.
  YCrv* line2 = UvLine(0, 0, 1, 0);
  EXPECT_EQ(ywboxcvJ1(line2, none, kTol, mbox), -1);
  EXPECT_EQ(line2->ltyp, YINFLIN);
}

}  // namespace
