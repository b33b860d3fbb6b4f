// Curve evaluation: lines, circles and ellipses by their closed forms, the
// four roads of free curves against independent Bernstein and Cox-de Boor
// sums and finite differences, side flags at breaks, periodic wrap, the
// direct evaluators of free-curve expressions and the ends of bounded
// curves.
#include <cmath>
#include <vector>

#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalCurveTest : public EvalTest {};

double Binom(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Point of a Bezier segment by the Bernstein sum (valid beyond 0..1 too).
V3 BezierRef(int m, const double* cp, double u) {
  V3 p{0, 0, 0};
  for (int i = 0; i <= m; ++i) {
    const double b = Binom(m, i) * std::pow(u, i) * std::pow(1 - u, m - i);
    for (int c = 0; c < 3; ++c) p[c] += b * cp[3 * i + c];
  }
  return p;
}

// Two cubic segments over [0, 1] and [1, 3] meeting in a corner at (3, 0, 0).
FreeShape CornerCubic() {
  FreeShape s;
  s.m = 3;
  s.unimlt = 3;
  s.brk = {0, 1, 3};
  s.cp = {0, 0, 0, 1, 1, 0, 2, 1, 1, 3, 0, 0, 4, 2, 0, 5, 2, 1, 6, 0, 2};
  return s;
}

std::function<int(double, int, double*)> Eval(const YBcrv* b, int side = -1) {
  return [b, side](double t, int n, double* v) { return yvcvB0(b, t, n, side, v); };
}

TEST_F(EvalCurveTest, LineCircleEllipseFollowTheirClosedForms) {
  YCrv* ln = Line({1, 2, 3}, {2, -1, 0.5});
  double v[12];
  ASSERT_EQ(yvcv00(ln->bcrv_p, 1.5, 3, v), 0);
  const double expect[12] = {4, 0.5, 3.75, 2, -1, 0.5, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(v[i], expect[i]) << i;

  // A circle of dimension 2: third coordinates 0 and C'' = centre - point.
  YCrv* cir = Circle({1, -1, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, 2.0, YALL, 0, 0, 2);
  ASSERT_EQ(yvcv00(cir->bcrv_p, 0.7, 2, v), 0);
  EXPECT_NEAR(std::hypot(v[0] - 1, v[1] + 1), 2.0, 1e-14);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(v[3 * r + 2], 0.0);
  EXPECT_NEAR(v[6], 1 - v[0], 1e-14);
  EXPECT_NEAR(v[7], -1 - v[1], 1e-14);
  ExpectCurveDerivatives(Eval(cir->bcrv_p), 0.7, 3, 1e-5, 1e-8);

  YCrv* elp = Ellipse({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 3.0, 1.5);
  for (double t : {-2.0, 0.3, 4.0}) {
    ASSERT_EQ(yvcv00(elp->bcrv_p, t, 0, v), 0);
    EXPECT_NEAR(v[0] * v[0] / 9 + v[1] * v[1] / 2.25, 1.0, 1e-14);
    EXPECT_DOUBLE_EQ(v[2], 1.0);
  }
  ExpectCurveDerivatives(Eval(elp->bcrv_p), 1.1, 4, 1e-4, 1e-7);
}

TEST_F(EvalCurveTest, LargeAnglesAreReducedOrDropped) {
  YCrv* cir = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
  double big[3], red[3];
  ASSERT_EQ(yvcv00(cir->bcrv_p, 1e9, 0, big), 0);
  ASSERT_EQ(yvcv00(cir->bcrv_p, std::fmod(1e9, 2 * kPi), 0, red), 0);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(big[c], red[c]);
  ASSERT_EQ(yvcv00(cir->bcrv_p, 2e15, 0, big), 0);
  EXPECT_DOUBLE_EQ(big[0], 1.0);
  EXPECT_DOUBLE_EQ(big[1], 0.0);
}

TEST_F(EvalCurveTest, NonRationalBezierRoadMatchesBernsteinAndExtends) {
  const FreeShape s = CornerCubic();
  YCrv* c = Free(s);
  const YBcrv* b = c->bcrv_p;
  struct Case {
    double t;
    int seg;   // from 0
    double u;  // local parameter
  };
  // Inside both segments and beyond both ends (the end segments continue).
  for (const Case& k : {Case{0.25, 0, 0.25}, Case{2.0, 1, 0.5}, Case{3.5, 1, 1.25},
                        Case{-0.5, 0, -0.5}}) {
    const V3 ref = BezierRef(3, s.cp.data() + 9 * k.seg, k.u);
    const V3 got = CurvePoint(b, k.t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i], 1e-13) << "t=" << k.t;
  }
  ExpectCurveDerivatives(Eval(b), 0.4, 3, 1e-5, 1e-7);
  ExpectCurveDerivatives(Eval(b), 2.2, 3, 1e-5, 1e-7);
  // Orders above the degree vanish.
  double v[15];
  ASSERT_EQ(yvcv00(b, 2.2, 4, v), 0);
  for (int i = 12; i < 15; ++i) EXPECT_EQ(v[i], 0.0);
}

TEST_F(EvalCurveTest, SidesAtABreakGiveTheDerivativesOfBothSegments) {
  const FreeShape s = CornerCubic();
  YCrv* c = Free(s);
  double l[6], r[6], d[6];
  ASSERT_EQ(yvcvB0(c->bcrv_p, 1.0, 1, -1, l), 0);
  ASSERT_EQ(yvcvB0(c->bcrv_p, 1.0, 1, 1, r), 0);
  ASSERT_EQ(yvcv00(c->bcrv_p, 1.0, 1, d), 0);
  // P3 = (3, 0, 0); left: 3 (P3 - P2) / 1; right: 3 (P4 - P3) / 2.
  const double left[3] = {3, -3, -3};
  const double right[3] = {1.5, 3, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(l[i], s.cp[9 + i], 1e-14);
    EXPECT_NEAR(r[i], s.cp[9 + i], 1e-14);
    EXPECT_NEAR(l[3 + i], left[i], 1e-13);
    EXPECT_NEAR(r[3 + i], right[i], 1e-13);
    EXPECT_EQ(d[3 + i], l[3 + i]);
  }
}

TEST_F(EvalCurveTest, OtherDegreesOnTheBezierRoad) {
  for (int m : {1, 2, 4}) {
    SCOPED_TRACE(m);
    FreeShape s;
    s.m = m;
    s.unimlt = m;
    s.brk = {0, 2};
    for (int i = 0; i <= m; ++i) {
      s.cp.insert(s.cp.end(), {double(i), double(i * i) / 2, std::sin(i)});
    }
    YCrv* c = Free(s);
    const V3 ref = BezierRef(m, s.cp.data(), 0.35);
    const V3 got = CurvePoint(c->bcrv_p, 0.7);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i], 1e-13);
    ExpectCurveDerivatives(Eval(c->bcrv_p), 0.7, m + 1, 1e-5, 1e-7);
  }
}

TEST_F(EvalCurveTest, ShortSegmentIsTakenAtItsStartUnscaled) {
  FreeShape s = CornerCubic();
  s.brk = {0, 1, 1 + 5e-11};
  YCrv* c = Free(s);
  double v[6];
  ASSERT_EQ(yvcvB0(c->bcrv_p, 1 + 2e-11, 1, 1, v), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(v[i], s.cp[9 + i]);
    EXPECT_DOUBLE_EQ(v[3 + i], 3 * (s.cp[12 + i] - s.cp[9 + i]));
  }
}

TEST_F(EvalCurveTest, RationalBezierRoadDrawsExactArcs) {
  // Two rational quadratic segments: the quarter arcs of the unit circle.
  const double w = std::sqrt(0.5);
  for (int homo : {YNO, YYES}) {
    SCOPED_TRACE(homo);
    FreeShape s;
    s.m = 2;
    s.unimlt = 2;
    s.rat = YRAT;
    s.homo = homo;
    s.brk = {0, 1, 2};
    const double pts[5][4] = {{1, 0, 0, 1}, {1, 1, 0, w}, {0, 1, 0, 1}, {-1, 1, 0, w}, {-1, 0, 0, 1}};
    for (const auto& p : pts) {
      const double f = homo == YYES ? p[3] : 1.0;
      s.cp.insert(s.cp.end(), {p[0] * f, p[1] * f, p[2] * f, p[3]});
    }
    YCrv* c = Free(s);
    for (double t : {0.0, 0.3, 1.0, 1.6, 2.0}) {
      const V3 p = CurvePoint(c->bcrv_p, t);
      EXPECT_NEAR(p[0] * p[0] + p[1] * p[1], 1.0, 1e-14);
    }
    ExpectCurveDerivatives(Eval(c->bcrv_p), 0.4, 3, 1e-5, 1e-6);
    ExpectCurveDerivatives(Eval(c->bcrv_p), 1.7, 3, 1e-5, 1e-6);
  }
}

TEST_F(EvalCurveTest, BsplineRoadsMatchCoxDeBoor) {
  // Cubic with single inner knots, non-rational and rational, with uniform
  // and per-break multiplicities.
  FreeShape s;
  s.m = 3;
  s.unimlt = 1;
  s.brk = {0, 1, 2.5, 3, 4};
  const std::vector<double> cp3 = {0, 0, 0, 1, 2, 0, 2, -1, 1, 4, 0, 2, 5, 3, 1, 6, 1, 0, 8, 0, 1};
  const std::vector<double> wts = {1, 0.5, 2, 1, 0.7, 1.5, 1};
  const std::vector<double> knots = ClampedKnots(3, s.brk, 1, {});
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    FreeShape f = s;
    const bool rat = variant >= 2;
    if (variant % 2 == 1) {
      f.unimlt = 0;
      f.mlt = {4, 1, 1, 1, 4};
    }
    if (rat) {
      f.rat = YRAT;
      f.homo = YNO;
      for (int i = 0; i < 7; ++i) f.cp.insert(f.cp.end(), {cp3[3 * i], cp3[3 * i + 1], cp3[3 * i + 2], wts[i]});
    } else {
      f.cp = cp3;
    }
    YCrv* c = Free(f);
    for (double t : {0.0, 0.5, 1.7, 2.5, 3.9, 4.0}) {
      const V3 ref = DeBoorRef(3, knots, cp3, rat ? wts : std::vector<double>{}, t);
      const V3 got = CurvePoint(c->bcrv_p, t);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i], 1e-12) << "t=" << t;
    }
    ExpectCurveDerivatives(Eval(c->bcrv_p), 1.7, 4, 1e-5, 1e-6);
    ExpectCurveDerivatives(Eval(c->bcrv_p, 1), 3.4, 3, 1e-5, 1e-6);
  }
}

TEST_F(EvalCurveTest, EvaluationOrderDoesNotChangeTheSpan) {
  // Two curves of the B-spline road (single and double inner knots, one
  // rational) evaluated in sorted order, backwards, alternately and at the
  // breaks: every point agrees with Cox-de Boor, whatever span the
  // evaluation before it used.
  struct Shape {
    const char* name;
    int unimlt;
    std::vector<double> brk;
    bool rat;
  };
  const Shape shapes[] = {{"single knots", 1, {0, 0.7, 1.5, 2.0, 3.2, 4.0}, false},
                          {"double knots, rational", 2, {0, 1.0, 1.4, 2.6, 4.0}, true}};
  std::vector<YCrv*> crvs;
  std::vector<std::vector<double>> knots, cps, wts;
  for (const Shape& sh : shapes) {
    FreeShape f;
    f.m = 3;
    f.unimlt = sh.unimlt;
    f.brk = sh.brk;
    const int ncp = 3 + 1 + sh.unimlt * (static_cast<int>(sh.brk.size()) - 2);
    std::vector<double> cp3, w;
    for (int i = 0; i < ncp; ++i) {
      cp3.insert(cp3.end(), {0.8 * i, std::sin(1.3 * i), 0.2 * i * (i % 3)});
      w.push_back(sh.rat ? 0.6 + 0.3 * (i % 4) : 1.0);
    }
    if (sh.rat) {
      f.rat = YRAT;
      f.homo = YNO;
      for (int i = 0; i < ncp; ++i) f.cp.insert(f.cp.end(), {cp3[3 * i], cp3[3 * i + 1], cp3[3 * i + 2], w[i]});
    } else {
      f.cp = cp3;
      w.clear();
    }
    crvs.push_back(Free(f));
    knots.push_back(ClampedKnots(3, sh.brk, sh.unimlt, {}));
    cps.push_back(cp3);
    wts.push_back(w);
  }
  auto check = [&](int k, double t) {
    const V3 ref = DeBoorRef(3, knots[k], cps[k], wts[k], t);
    const V3 got = CurvePoint(crvs[k]->bcrv_p, t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i], 1e-12) << shapes[k].name << " t=" << t;
  };
  const int n = 400;
  for (int k = 0; k < 2; ++k) {
    const double lo = shapes[k].brk.front(), hi = shapes[k].brk.back();
    for (int i = 0; i <= n; ++i) check(k, lo + (hi - lo) * i / n);
    for (int i = n; i >= 0; --i) check(k, lo + (hi - lo) * i / n);
    for (double b : shapes[k].brk) check(k, b);
  }
  for (int i = 0; i <= n; ++i) {
    check(0, 4.0 * i / n);
    check(1, 4.0 * (n - i) / n);
    check(1, 4.0 * i / n);
  }
}

TEST_F(EvalCurveTest, DimensionTwoFreeCurvesHaveZeroThirdCoordinates) {
  FreeShape s;
  s.dim = 2;
  s.m = 2;
  s.unimlt = 1;
  s.rat = YRAT;
  s.brk = {0, 1, 2};
  s.cp = {0, 0, 7, 1, 1, 1, 7, 2, 2, 0, 7, 1, 3, 1, 7, 1};
  YCrv* c = Free(s);
  double v[9];
  ASSERT_EQ(yvcv00(c->bcrv_p, 0.6, 2, v), 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(v[3 * r + 2], 0.0);
}

TEST_F(EvalCurveTest, PeriodicCurvesWrapAndRoadsDifferAtTheLastBreak) {
  // A closed cubic of two segments over [0, 2] with a corner at the seam.
  FreeShape s;
  s.m = 3;
  s.unimlt = 3;
  s.form = YPERIODIC;
  s.brk = {0, 1, 2};
  s.cp = {0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 2, 0, 1, 3, 0, 0, 2, 0, 0, 0, 0};
  YCrv* c1 = Free(s);
  FreeShape r = s;
  r.rat = YRAT;
  r.cp.clear();
  for (std::size_t i = 0; i < s.cp.size(); i += 3) r.cp.insert(r.cp.end(), {s.cp[i], s.cp[i + 1], s.cp[i + 2], 1.0});
  YCrv* c2 = Free(r);
  for (YCrv* c : {c1, c2}) {
    for (double t : {0.3, 1.4}) {
      const V3 a = CurvePoint(c->bcrv_p, t);
      const V3 b = CurvePoint(c->bcrv_p, t + 2);
      const V3 d = CurvePoint(c->bcrv_p, t - 4);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-13);
        EXPECT_NEAR(a[i], d[i], 1e-13);
      }
    }
  }
  double v1[6], v2[6];
  ASSERT_EQ(yvcv00(c1->bcrv_p, 2.0, 1, v1), 0);
  ASSERT_EQ(yvcv00(c2->bcrv_p, 2.0, 1, v2), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v1[i], v2[i], 1e-14);
  // Non-rational road: the end of the last segment, 3 (P6 - P5); other
  // roads: the start of the first, 3 (P1 - P0).
  EXPECT_NEAR(v1[3], 0.0, 1e-13);
  EXPECT_NEAR(v1[4], -6.0, 1e-13);
  EXPECT_NEAR(v2[3], 3.0, 1e-13);
  EXPECT_NEAR(v2[4], 0.0, 1e-13);
}

TEST_F(EvalCurveTest, DirectExpressionEvaluators) {
  FreeShape s;
  s.m = 3;
  s.unimlt = 1;
  s.rat = YRAT;
  s.brk = {0, 1, 2, 3};
  s.cp = {0, 0, 0, 1, 1, 2, 0, 0.5, 2, 0, 1, 2, 4, 1, 1, 1, 5, 0, 0, 1, 6, 2, 1, 1};
  YCrv* c = Free(s);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  double work[4 * 4];
  double a[9], b[9];
  ASSERT_EQ(yvcvB0(c->bcrv_p, 1.3, 2, 1, a), 0);
  ASSERT_EQ(yvfcDx(e, 1.3, 2, 1, b, work), 0);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(a[i], b[i]);
  // The span of t = 1.3: segment 2, knot index m + 1 + 1.
  ASSERT_EQ(yvfcDy(e, 1.3, 2, 5, 2, b, work), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-13);
  // n above 2 is refused and val left alone.
  double keep[12];
  for (double& x : keep) x = 42;
  EXPECT_EQ(yvfcDx(e, 1.3, 3, 1, keep, work), -1);
  for (double x : keep) EXPECT_EQ(x, 42);
  EXPECT_EQ(yvfcDx(nullptr, 1.3, 1, 1, keep, work), -1);
  EXPECT_EQ(yvfcDy(e, 1.3, 2, 99, 1, keep, work), -1);
}

TEST_F(EvalCurveTest, DirectEvaluatorDoesNotMapPeriodicParameters) {
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  s.form = YPERIODIC;
  s.brk = {0, 1, 2};
  s.cp = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 1, -1, 0, 1, 0, 0, 0, 1};
  YCrv* c = Free(s);
  double work[3 * 4], direct[3], mapped[3];
  ASSERT_EQ(yvfcDx(c->bcrv_p->crv_exp_p, 2.5, 0, -1, direct, work), 0);
  ASSERT_EQ(yvcv00(c->bcrv_p, 2.5, 0, mapped), 0);
  // The direct value continues the last segment (local parameter 1.5).
  const double last[9] = {2, 0, 0, 1, -1, 0, 0, 0, 0};
  const V3 ref = BezierRef(2, last, 1.5);
  const V3 wrapped = CurvePoint(c->bcrv_p, 0.5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(direct[i], ref[i], 1e-13);
    EXPECT_NEAR(mapped[i], wrapped[i], 1e-13);
  }
}

TEST_F(EvalCurveTest, SpanControlPoints) {
  FreeShape s;
  s.dim = 2;
  s.m = 2;
  s.unimlt = 1;
  s.rat = YRAT;
  s.homo = YYES;
  s.brk = {0, 1, 2};
  // The second point has weight 0.
  s.cp = {1, 2, 9, 2, 2, -2, 0, 0, 3, 3, 9, 0.5, 4, 0, 9, 1};
  YCrv* c = Free(s);
  double cp[9];
  int n = 0;
  ASSERT_EQ(yksgDx(c->bcrv_p->crv_exp_p, 1, 3, &n, cp), 0);
  EXPECT_EQ(n, 3);
  const double expect[9] = {0.5, 1, 0, 1e50, -1e50, 0, 6, 6, 0};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(cp[i], expect[i]) << i;
  EXPECT_EQ(yksgDx(c->bcrv_p->crv_exp_p, 1, 9, &n, cp), -1);
}

TEST_F(EvalCurveTest, EndPointsOfBoundedCurves) {
  double p[3] = {7, 7, 7};
  YCrv* inf = Line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(yvtp00(inf, 1, p), 2);
  EXPECT_EQ(p[0], 7);
  YCrv* half = Line({0, 0, 0}, {1, 0, 0}, YLBND, 2, 0);
  EXPECT_EQ(yvtp00(half, 0, p), 0);
  EXPECT_DOUBLE_EQ(p[0], 2);
  EXPECT_EQ(yvtp00(half, 1, p), 2);
  EXPECT_EQ(yvtp00(half, 2, p), -1);
  YCrv* cir = Circle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2);
  for (int end : {0, 1}) {
    EXPECT_EQ(yvtp00(cir, end, p), 1);
    EXPECT_DOUBLE_EQ(p[0], 1);
    EXPECT_DOUBLE_EQ(p[1], 2);
  }
  YCrv* arc = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YBND, kPi / 2, kPi);
  EXPECT_EQ(yvtp00(arc, 1, p), 0);
  EXPECT_NEAR(p[0], -1, 1e-15);
  arc->ltyp = YCRCARC;
  arc->prm_range_p->range_flag = YALL;
  EXPECT_EQ(yvtp00(arc, 0, p), -50);
  // A free curve: open ends at its breaks; periodic ones report 1.
  FreeShape s = CornerCubic();
  YCrv* fr = Free(s, YRUBND, 2.0, 0);
  EXPECT_EQ(yvtp00(fr, 1, p), 0);
  EXPECT_DOUBLE_EQ(p[0], 0);
  s.form = YPERIODIC;
  YCrv* pf = Free(s, YRALL);
  EXPECT_EQ(yvtp00(pf, 0, p), 1);
  EXPECT_DOUBLE_EQ(p[0], 6);
}

TEST_F(EvalCurveTest, EndParametersInTheCurvesDirection) {
  struct Case {
    int flag;
    double ts, te;
    double p0, p1;
    int status;
  };
  const Case lines[] = {
      {YALL, 0, 0, 0, 1, 3},      {YRALL, 0, 0, 0, -1, -3},  {YBND, 2, 5, 2, 5, 0},
      {YUBND, 0, 4, 3, 4, 2},     {YRUBND, 5, 0, 5, 4, -1},  {YLBND, 3, 0, 3, 4, 1},
      {YRLBND, 0, 6, 7, 6, -2},
  };
  double par[2];
  int st;
  for (const Case& k : lines) {
    SCOPED_TRACE(k.flag);
    YCrv* c = Line({0, 0, 0}, {1, 0, 0}, k.flag, k.ts, k.te);
    ASSERT_EQ(yvtp01(c, par, &st), 0);
    EXPECT_EQ(par[0], k.p0);
    EXPECT_EQ(par[1], k.p1);
    EXPECT_EQ(st, k.status);
  }
  YCrv* cir = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YRALL);
  ASSERT_EQ(yvtp01(cir, par, &st), 0);
  EXPECT_EQ(par[0], k2Pi);
  EXPECT_EQ(par[1], 0);
  cir->prm_range_p->range_flag = YUBND;
  EXPECT_EQ(yvtp01(cir, par, &st), -1);
  FreeShape s = CornerCubic();
  YCrv* fr = Free(s, YRLBND, 0, 1.5);
  ASSERT_EQ(yvtp01(fr, par, &st), 0);
  EXPECT_EQ(par[0], 3);
  EXPECT_EQ(par[1], 1.5);
  s.form = YPERIODIC;
  YCrv* pf = Free(s, YLBND, 1, 0);
  EXPECT_EQ(yvtp01(pf, par, &st), -1);
}

}  // namespace
