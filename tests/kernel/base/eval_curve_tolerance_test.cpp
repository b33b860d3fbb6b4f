// Parametric tolerances of curves: the step at one parameter (with its cap
// and the stationary case), over a whole curve (with the recovery over the
// segments), and the pull of parameters beyond a curve's ends.
#include <cmath>

#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalCurveToleranceTest : public EvalTest {
 protected:
  // A cubic Bezier-segmented free curve through the given control points.
  YCrv* Cubic(std::vector<double> brk, std::vector<double> cp, int flag = YALL, double ts = 0,
              double te = 0) {
    FreeShape s;
    s.brk = brk;
    s.cp = cp;
    return Free(s, flag, ts, te);
  }
};

TEST_F(EvalCurveToleranceTest, StepAtOneParameter) {
  struct Case {
    V3 dir;
    int dim;
    double tol, expect;
  };
  const Case cases[] = {
      {{2, 0, 0}, 3, 0.01, 0.005},
      {{0.01, 0, 0}, 3, 0.1, 0.9},  // capped
      {{0, 0, 0}, 3, 0.1, 0.1},     // stationary: not capped
      {{0, 0, 0}, 3, 2.0, 2.0},
      {{3, 4, 100}, 2, 0.5, 0.1},   // measured in x and y
  };
  for (const Case& k : cases) {
    YCrv* ln = Line({1, 1, 1}, k.dir, YALL, 0, 0, k.dim);
    const double tol[2] = {k.tol, 0.01};
    for (double t : {-3.0, 0.0, 7.5}) {
      double p = -1;
      ASSERT_EQ(ybcv00(ln->bcrv_p, t, tol, &p), 0);
      EXPECT_DOUBLE_EQ(p, k.expect);
    }
  }
  YCrv* cir = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4);
  double p = -1;
  const double bad[2] = {0.0, 0.01};
  EXPECT_EQ(ybcv00(cir->bcrv_p, 1.0, bad, &p), -1);
  EXPECT_EQ(p, 0);
  cir->bcrv_p->ctyp = static_cast<YeCtyp>(6);
  const double tol[2] = {0.01, 0.01};
  EXPECT_EQ(ybcv00(cir->bcrv_p, 1.0, tol, &p), -50);
}

TEST_F(EvalCurveToleranceTest, StepOverAWholeCurve) {
  const double tol[2] = {0.03, 0.01};
  double p = -1;
  // A line: the distance tolerance itself.
  EXPECT_EQ(ybcv01(Line({0, 0, 0}, {5, 0, 0}), tol, &p), 0);
  EXPECT_EQ(p, 0.03);
  // A cubic whose speeds are 3 at 0, 5.25 at the middle and 12 at 1.
  YCrv* c = Cubic({0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 6, 0, 0});
  EXPECT_EQ(ybcv01(c, tol, &p), 0);
  EXPECT_DOUBLE_EQ(p, 0.03 / 12);
  // Stationary at both ends and the middle: the segments' middles decide
  // (speeds 1.5 and 3 there).
  YCrv* s = Cubic({0, 1, 2}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 3, 0, 0, 3, 0, 0});
  const double big[2] = {2.0, 0.01};
  EXPECT_EQ(ybcv01(s, big, &p), 0);
  EXPECT_DOUBLE_EQ(p, 2.0 / 3.0);
  const double small[2] = {0.6, 0.01};
  EXPECT_EQ(ybcv01(s, small, &p), 0);
  EXPECT_DOUBLE_EQ(p, 0.6);  // no recovery below 1
  EXPECT_EQ(ybcv01(nullptr, tol, &p), -9);
  const double bad[2] = {-1, 0};
  EXPECT_EQ(ybcv01(c, bad, &p), -1);
}

TEST_F(EvalCurveToleranceTest, PullOntoTheBreakRange) {
  // Speed 1 over breaks 0..1.
  YCrv* c = Cubic({0, 1}, {0, 0, 0, 1.0 / 3, 0, 0, 2.0 / 3, 0, 0, 1, 0, 0});
  struct Case {
    double t, tol, tout;
    int status;
  };
  const Case cases[] = {
      {1.00000000001, 0.01, 1.00000000001, 1},
      {0.5, 0.01, 0.5, 1},
      {1.001, 0.01, 1.0, 0},
      {1.001, 0.0005, 1.0, 2},
      {-0.002, 0.01, 0.0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    const double tol[2] = {k.tol, 0.01};
    double out = -9;
    EXPECT_EQ(ybcv02(c->bcrv_p, k.t, tol, &out), k.status);
    EXPECT_EQ(out, k.tout);
  }
  const double tol[2] = {0.01, 0.01};
  double out;
  EXPECT_EQ(ybcv02(Line({0, 0, 0}, {1, 0, 0})->bcrv_p, 50, tol, &out), 1);
  EXPECT_EQ(ybcv02(Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1)->bcrv_p, 50, tol, &out), 1);
  EXPECT_EQ(out, 50);
}

TEST_F(EvalCurveToleranceTest, PullOntoTheCurvesRange) {
  YCrv* full = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1);
  YCrv* arc = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YBND, 2, 1);
  YCrv* half = Line({0, 0, 0}, {1, 0, 0}, YLBND, 2, 0);
  YCrv* seg = Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 10);
  YCrv* inf = Line({0, 0, 0}, {1, 0, 0});
  struct Case {
    YCrv* crv;
    double t, tol, tout;
    int status;
  };
  const Case cases[] = {
      {full, 123.0, 0.01, 123.0, 1},
      {arc, 1.5 + k2Pi, 0.01, 1.5 + k2Pi, 1},
      {arc, 2.3, 0.5, 2.0, 0},
      {arc, 2.3, 0.1, 2.0, 2},
      {arc, 0.95, 0.1, 1.0, 0},
      {half, 1.0, 0.5, 2.0, 2},
      {half, 1.5, 1.0, 2.0, 0},
      {half, 3.0, 0.5, 3.0, 1},
      {seg, 5.0, 0.5, 5.0, 1},
      {seg, 10.5, 0.01, 10.0, 2},
      {inf, -7.0, 0.01, -7.0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    const double tol[2] = {k.tol, 0.01};
    double out = -9;
    EXPECT_EQ(ybcv03(k.crv, k.t, tol, &out), k.status);
    EXPECT_NEAR(out, k.tout, 1e-15);
  }
}

}  // namespace
