// Segment forms of base curves over a range settled against the curve:
// quarter-turn counts, whole periods moved into the base period and their
// breaks carried back into the caller's range (checked against the circle's
// own points at those parameters), clamping, options and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::kPi;
using ctest::k2Pi;

const double kTol[2] = {0.01, 0.0002617};

struct Form {
  int st = -99;
  int m = -5, ncp = -5, nsgm = -5;
  double* brk = nullptr;
  double* cp = nullptr;
};

class SegmentRangeTest : public ctest::ConstructTest {
 protected:
  void TearDown() override {
    for (Form& f : forms_) {
      if (f.brk != nullptr) WmFreeWk(f.brk);
      if (f.cp != nullptr) WmFreeWk(f.cp);
    }
    forms_.clear();
    ctest::ConstructTest::TearDown();
  }
  Form& Make(const YBcrv* b, int rng, double ts, double te, int option) {
    forms_.emplace_back();
    Form& f = forms_.back();
    f.st = yksg01Y0(b, rng, ts, te, 0, option, &f.m, &f.ncp, &f.nsgm, &f.brk, &f.cp);
    return f;
  }
  YCrv* Circle() {
    YCrv* c = nullptr;
    const double o[3] = {1, 2, 3}, n[3] = {0, 0, 1};
    EXPECT_EQ(ygcl00(3, o, n, 2.0, kTol, &c), 0);
    return Keep(c);
  }
  std::vector<Form> forms_;
};

TEST_F(SegmentRangeTest, WholeLineMakesNothing) {
  YCrv* l = nullptr;
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0};
  ASSERT_EQ(ygln05(3, p, v, 0, 1, kTol, &l), 0);
  Keep(l);
  const Form& f = Make(l->bcrv_p, 0, 0, 0, 0);
  EXPECT_EQ(f.st, 1);
  EXPECT_EQ(f.brk, nullptr);
  EXPECT_EQ(f.cp, nullptr);
  EXPECT_EQ(f.m, -5);
  EXPECT_EQ(f.ncp, -5);
  EXPECT_EQ(f.nsgm, -5);
}

TEST_F(SegmentRangeTest, QuarterTurnsOfACircle) {
  const YBcrv* b = Circle()->bcrv_p;
  struct Case {
    double te;
    int q;
  };
  for (const Case& k : {Case{kPi, 2}, Case{kPi + 1e-10, 2}, Case{kPi + 1e-8, 3}, Case{0.3, 1}}) {
    const Form& f = Make(b, 1, 0.0, k.te, 0);
    ASSERT_EQ(f.st, 0) << k.te;
    EXPECT_EQ(f.m, 2);
    EXPECT_EQ(f.nsgm, k.q) << k.te;
    EXPECT_EQ(f.ncp, 2 * k.q + 1) << k.te;
    EXPECT_DOUBLE_EQ(f.brk[0], 0.0);
    EXPECT_DOUBLE_EQ(f.brk[f.nsgm], k.te);
  }
}

TEST_F(SegmentRangeTest, AWholePeriodElsewhereComesBackIntoTheRange) {
  YCrv* c = Circle();
  const Form& f = Make(c->bcrv_p, 1, 7.0, 7.0 + k2Pi, 0);
  ASSERT_EQ(f.st, 0);
  ASSERT_EQ(f.nsgm, 4);
  EXPECT_EQ(f.brk[0], 7.0);
  EXPECT_EQ(f.brk[4], 7.0 + k2Pi);
  for (int k = 0; k <= 4; ++k) {
    if (k > 0) {
      EXPECT_GT(f.brk[k], f.brk[k - 1]);
    }
    // The segment starts where the circle is at its break parameter.
    ctest::ExpectNearV(ctest::FromPtr(f.cp + 6 * k), ctest::At(c, f.brk[k]), 1e-12, "break");
  }
}

TEST_F(SegmentRangeTest, ARangeOverAPeriodIsCutToOne) {
  YCrv* c = Circle();
  const Form& f = Make(c->bcrv_p, 1, 1.0, 1.0 + 3.0 * kPi, 0);
  ASSERT_EQ(f.st, 0);
  EXPECT_EQ(f.nsgm, 4);
  EXPECT_NEAR(f.brk[4] - f.brk[0], k2Pi, 1e-12);
  EXPECT_EQ(f.brk[0], 1.0);
}

TEST_F(SegmentRangeTest, Options) {
  const YBcrv* b = Circle()->bcrv_p;
  const Form& f2 = Make(b, 1, 0.0, 2.0, 2);
  ASSERT_EQ(f2.st, 0);
  EXPECT_NE(f2.brk, nullptr);
  EXPECT_EQ(f2.cp, nullptr);
  const Form& f1 = Make(b, 1, 0.0, 2.0, 1);
  ASSERT_EQ(f1.st, 0);
  EXPECT_EQ(f1.nsgm, 2);
  EXPECT_EQ(f1.brk, nullptr);
  EXPECT_EQ(f1.cp, nullptr);
}

TEST_F(SegmentRangeTest, AFreeCurveRangeIsClampedIntoItsBreaks) {
  const std::vector<double> cp = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0, 5, 1, 0, 6, 0, 0,
                                  7, 1, 0, 8, 0, 0, 9, 1, 0};
  const std::vector<double> brk = {0, 1, 2, 3};
  YCrv* c = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 3, cp.data(), brk.data(), 0, kTol, &c), 0);
  Keep(c);
  const Form& f = Make(c->bcrv_p, 1, -1.0, 2.0, 0);
  ASSERT_GE(f.st, 0);
  EXPECT_EQ(f.brk[0], 0.0);
  EXPECT_NEAR(f.brk[f.nsgm], 2.0, 1e-12);
  EXPECT_EQ(f.st, 2);
}

TEST_F(SegmentRangeTest, Refusals) {
  YCrv* c = Circle();
  Form& f = Make(c->bcrv_p, 1, 0.0, 1e-9, 0);
  EXPECT_EQ(f.st, -1);
  EXPECT_EQ(f.brk, nullptr);
  YBcrv odd = *c->bcrv_p;
  odd.ctyp = static_cast<YeCtyp>(5);
  Form& g = Make(&odd, 1, 0.0, 1.0, 0);
  EXPECT_EQ(g.st, -50);
  EXPECT_EQ(g.brk, nullptr);
  EXPECT_EQ(g.cp, nullptr);
}

}  // namespace
