// Base curves: support, base range, period, the closed and half-open
// mappings, out ranges (with and without a middle parameter), the
// direction of a way, wrapped ranges and the length of one turn.
#include <cmath>

#include "kernel/base/eval_internal.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalBaseCurveTest : public EvalTest {
 protected:
  // A cubic Bezier-segmented free curve over the breaks brk.
  YCrv* FreeOver(std::vector<double> brk, int form = YOPEN) {
    FreeShape s;
    s.form = form;
    s.brk = brk;
    const int ncp = 3 * (static_cast<int>(brk.size()) - 1) + 1;
    for (int i = 0; i < ncp; ++i) s.cp.insert(s.cp.end(), {double(i), double(i % 2), 0});
    return Free(s);
  }
  YCrv* UnitCircle() { return Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1); }
};

TEST_F(EvalBaseCurveTest, SupportRangeAndPeriod) {
  YCrv* ln = Line({0, 0, 0}, {1, 0, 0});
  YCrv* cir = UnitCircle();
  YCrv* open = FreeOver({1, 2, 4});
  YCrv* per = FreeOver({1, 2, 4}, YPERIODIC);
  double a, b;
  EXPECT_EQ(yibc00(ln->bcrv_p), 0);
  EXPECT_EQ(yibc01(ln->bcrv_p, &a, &b), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(yibc01(cir->bcrv_p, &a, &b), 0);
  EXPECT_EQ(b, k2Pi);
  EXPECT_EQ(yibc01(open->bcrv_p, &a, &b), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  // Line and open free curve: not periodic and without ends of their own
  // (the line) or with them (the free curve).
  EXPECT_EQ(yibc02(ln->bcrv_p), 1);
  EXPECT_EQ(yibc04(ln->bcrv_p), 1);
  EXPECT_EQ(yibc02(cir->bcrv_p), 0);
  EXPECT_EQ(yibc04(cir->bcrv_p), 1);
  EXPECT_EQ(yibc02(open->bcrv_p), 1);
  EXPECT_EQ(yibc04(open->bcrv_p), 0);
  EXPECT_EQ(yibc04(per->bcrv_p), 1);
  double p;
  EXPECT_EQ(yibc03(ln->bcrv_p, &p), 1);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(yibc03(per->bcrv_p, &p), 0);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(yibc03(nullptr, &p), -1);
  EXPECT_EQ(yibc04(nullptr), -1);

  // Unsupported expressions and kinds.
  YCrvExp* e = open->bcrv_p->crv_exp_p;
  e->rat = static_cast<YeRat>(7);
  EXPECT_EQ(yibc00(open->bcrv_p), -50);
  e->rat = YNRAT;
  e->unimlt = -1;
  EXPECT_EQ(yibc00(open->bcrv_p), -50);
  e->unimlt = 3;
  open->bcrv_p->crv_exp_p = nullptr;
  EXPECT_EQ(yibc00(open->bcrv_p), -1);
  open->bcrv_p->crv_exp_p = e;
  ln->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  EXPECT_EQ(yibc00(ln->bcrv_p), -50);
  EXPECT_EQ(yibc01(ln->bcrv_p, &a, &b), -50);
  EXPECT_EQ(yibc00(nullptr), -1);
}

TEST_F(EvalBaseCurveTest, ClosedAndHalfOpenMappings) {
  YCrv* cir = UnitCircle();
  YCrv* open = FreeOver({0, 1, 4});
  struct Case {
    const YBcrv* b;
    bool half_open;
    double prm, out;
    int status;
  };
  const Case cases[] = {
      {cir->bcrv_p, true, k2Pi, 0.0, 1},
      {cir->bcrv_p, true, -0.5, k2Pi - 0.5, 1},
      {cir->bcrv_p, true, 3.0, 3.0, 0},
      {cir->bcrv_p, false, k2Pi, k2Pi, 0},
      {cir->bcrv_p, false, 7.0, 7.0 - k2Pi, 0},
      {cir->bcrv_p, false, -0.5, k2Pi - 0.5, 0},
      {open->bcrv_p, false, 4.00000000001, 4.00000000001, 0},
      {open->bcrv_p, false, 4.001, 4.001, 1},
      {open->bcrv_p, true, 9.0, 9.0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prm);
    double out = -99;
    const int st = k.half_open ? yibc07(k.b, k.prm, &out) : yibc05(k.b, k.prm, &out);
    EXPECT_EQ(st, k.status);
    EXPECT_NEAR(out, k.out, 1e-15);
  }
  EXPECT_EQ(yibc06(open->bcrv_p, -0.001), 1);
  EXPECT_EQ(yibc06(open->bcrv_p, -1e-11), 0);
  EXPECT_EQ(yibc06(cir->bcrv_p, -100), 0);
}

TEST_F(EvalBaseCurveTest, PeriodicCurveWithoutLengthIsRefused) {
  YCrv* c = FreeOver({2, 2}, YPERIODIC);
  double out;
  EXPECT_EQ(yibc07(c->bcrv_p, 5.0, &out), -1);
  EXPECT_EQ(yibc05(c->bcrv_p, 5.0, &out), -1);
}

TEST_F(EvalBaseCurveTest, OutRanges) {
  YCrv* per = FreeOver({0, 4, 10}, YPERIODIC);
  YCrv* open = FreeOver({0, 4, 10});
  YCrv* cir = UnitCircle();
  YCrv* ln = Line({0, 0, 0}, {1, 0, 0});
  YaPrmRange out{YALL, -7, -7};
  EXPECT_EQ(yibc11Y0(per->bcrv_p, YBND, 9, 12, 0, &out), 0);
  EXPECT_EQ(out.range_flag, YBND);
  EXPECT_EQ(out.ts, 9);
  EXPECT_EQ(out.te, 12);
  EXPECT_EQ(yibc11Y0(cir->bcrv_p, YBND, 1, 5, 1, &out), 0);
  EXPECT_NEAR(out.te, 5 - k2Pi, 1e-15);
  EXPECT_EQ(yibc11Y0(cir->bcrv_p, YRALL, 0, 0, 0, &out), 0);
  EXPECT_EQ(out.ts, k2Pi);
  EXPECT_EQ(out.te, 0);
  EXPECT_EQ(yibc11Y0(open->bcrv_p, YRUBND, 3, 0, 0, &out), 0);
  EXPECT_EQ(out.ts, 3);
  EXPECT_EQ(out.te, 0);
  EXPECT_EQ(yibc11Y0(open->bcrv_p, YBND, 2, 2, 0, &out), 1);
  EXPECT_EQ(yibc11Y0(ln->bcrv_p, YLBND, 2, 0, 0, &out), 0);
  EXPECT_EQ(out.ts, 2);
  EXPECT_EQ(out.te, 0);
  // A parameter outside an open curve: nothing written by yibc11Y0, the
  // range still written by yibc11 (the end not read after a bad start).
  out = {YALL, -7, -7};
  EXPECT_EQ(yibc11Y0(open->bcrv_p, YBND, 2, 11, 0, &out), 2);
  EXPECT_EQ(out.ts, -7);
  EXPECT_EQ(yibc11(open->bcrv_p, YBND, -1, 5, 0, &out), 2);
  EXPECT_EQ(out.ts, -1);
  EXPECT_EQ(out.te, 10);
  EXPECT_EQ(yibc11(open->bcrv_p, YBND, 2, 11, 0, &out), 2);
  EXPECT_EQ(out.te, 11);
  EXPECT_EQ(yibc11(per->bcrv_p, YBND, 9, 12, 0, &out), 0);
  EXPECT_EQ(out.te, 12);
  EXPECT_EQ(yibc11(per->bcrv_p, YBND, 3, 3, 1, &out), 0);
  EXPECT_EQ(out.te, -7);
  EXPECT_EQ(yibc11(open->bcrv_p, YUBND, 0, 6, 0, &out), 0);
  EXPECT_EQ(out.ts, 0);
  EXPECT_EQ(out.te, 6);
  ln->bcrv_p->ctyp = static_cast<YeCtyp>(0);
  EXPECT_EQ(yibc11(ln->bcrv_p, YALL, 0, 0, 0, &out), -50);
}

TEST_F(EvalBaseCurveTest, DirectionThroughAMiddleParameter) {
  YCrv* cir = UnitCircle();
  YCrv* ln = Line({0, 0, 0}, {1, 0, 0});
  struct Case {
    const YBcrv* b;
    double ts, tm, te;
    int direct, status;
  };
  const Case cases[] = {
      {ln->bcrv_p, 5, 0, 1, 1, 1},  {ln->bcrv_p, 0, 9, 1, 0, 1},
      {cir->bcrv_p, 1, 3, 5, 0, 0}, {cir->bcrv_p, 1, 6, 5, 1, 0},
      {cir->bcrv_p, 5, 6, 1, 0, 0}, {cir->bcrv_p, 5, 3, 1, 1, 0},
      {cir->bcrv_p, 5 + k2Pi, 6 - k2Pi, 1 + 2 * k2Pi, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tm);
    int d = -1;
    EXPECT_EQ(yibc18(k.b, k.ts, k.tm, k.te, &d), k.status);
    EXPECT_EQ(d, k.direct);
  }
  YaPrmRange out;
  EXPECT_EQ(yibc12(cir->bcrv_p, YBND, 1, 5, 3, &out), 0);
  EXPECT_EQ(out.te, 5);
  EXPECT_EQ(yibc12(cir->bcrv_p, YBND, 1, 5, 6, &out), 0);
  EXPECT_NEAR(out.te, 5 - k2Pi, 1e-15);
  EXPECT_EQ(yibc12(cir->bcrv_p, YUBND, 1, 5, 3, &out), -3);
  EXPECT_EQ(yibc12(ln->bcrv_p, YUBND, 1, 5, 3, &out), 0);
}

TEST_F(EvalBaseCurveTest, WrappedRangesAndTurns) {
  YCrv* cir = UnitCircle();
  const double range[2] = {5.5, 0.5};
  EXPECT_EQ(ywrngchkA0(cir->bcrv_p, range, 0.0, 6.0), 0);
  EXPECT_EQ(ywrngchkA0(cir->bcrv_p, range, 0.0, 3.0), 1);
  EXPECT_EQ(ywrngchkA0(cir->bcrv_p, range, 0.0, 0.2 + k2Pi), 0);
  const double plain[2] = {1.0, 2.0};
  EXPECT_EQ(ywrngchkA0(cir->bcrv_p, plain, 0.0, 5.0), 0);

  double plen = -1;
  EXPECT_EQ(ywrngcvJ6(cir->bcrv_p, &plen), 1);
  EXPECT_EQ(plen, k2Pi);
  EXPECT_EQ(ywrngcvJ6(FreeOver({1, 3}, YCLOSE)->bcrv_p, &plen), 1);
  EXPECT_EQ(plen, 2);
  EXPECT_EQ(ywrngcvJ6(FreeOver({1, 3})->bcrv_p, &plen), 0);
  EXPECT_EQ(plen, 0);
  EXPECT_EQ(ywrngcvJ6(Line({0, 0, 0}, {1, 0, 0})->bcrv_p, &plen), 0);

  YCrvExp* e = FreeOver({0, 1})->bcrv_p->crv_exp_p;
  EXPECT_EQ(ykfcH0(e), 0);
  e->unimlt = 1;
  EXPECT_EQ(ykfcH0(e), -50);
  e->unimlt = 3;
  e->rat = YRAT;
  EXPECT_EQ(ykfcH0(e), -50);
}

}  // namespace
