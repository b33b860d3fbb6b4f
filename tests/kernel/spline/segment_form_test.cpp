// Segment forms of lines, circles, ellipses and free curves against plain
// references: Bernstein sums of the source curve's own segments, closed
// forms of the analytic curves, the rational quadratic arc, and de
// Casteljau written out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using evaltest::k2Pi;
using evaltest::kPi;
using evaltest::V3;
using Vec = std::vector<double>;

double Binom(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Bernstein sum of m + 1 points (3 doubles each) at u.
V3 Bezier(int m, const double* cp, double u) {
  V3 p{0, 0, 0};
  for (int i = 0; i <= m; ++i) {
    const double b = Binom(m, i) * std::pow(u, i) * std::pow(1 - u, m - i);
    for (int k = 0; k < 3; ++k) p[k] += b * cp[3 * i + k];
  }
  return p;
}

// A Bezier-segmented free curve at t on segment seg (from 1), written
// plainly from its breaks and points; periodic t is first wrapped.
V3 SourceOn(const FreeShape& s, int seg, double t) {
  const double a = s.brk[seg - 1], b = s.brk[seg];
  return Bezier(s.m, s.cp.data() + 3 * s.m * (seg - 1), (t - a) / (b - a));
}

// The source point at t taken from the segment on the given side of a
// break (side -1 the segment that ends there).
V3 Source(const FreeShape& s, double t, int side) {
  const int n = static_cast<int>(s.brk.size()) - 1;
  if (s.form == YPERIODIC) {
    const double P = s.brk[n] - s.brk[0];
    while (t < s.brk[0]) t += P;
    while (t > s.brk[n]) t -= P;
    if (side > 0 && t >= s.brk[n] - 1e-13) t -= P;
    if (side < 0 && t <= s.brk[0] + 1e-13) t += P;
  }
  for (int k = 1; k <= n; ++k) {
    const bool in = side > 0 ? (t < s.brk[k]) : (t <= s.brk[k]);
    if (in || k == n) return SourceOn(s, std::max(k, 1), t);
  }
  return SourceOn(s, n, t);
}

void ExpectNear(const V3& a, const V3& b, double rel, const char* what) {
  double big = 1.0;
  for (int k = 0; k < 3; ++k) big = std::max(big, std::fabs(b[k]));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], rel * big) << what << " coord " << k;
}

// The result of one segment-form call, freed by its destructor.
struct Form {
  int st = 0, m = -1, ncp = -1, nsgm = -1;
  double* brk = reinterpret_cast<double*>(1);
  double* cp = reinterpret_cast<double*>(1);
  ~Form() {
    if (brk != nullptr && brk != reinterpret_cast<double*>(1)) WmFreeWk(brk);
    if (cp != nullptr && cp != reinterpret_cast<double*>(1)) WmFreeWk(cp);
  }
  const double* P(int i) const { return cp + 3 * i; }
};

// Every segment of the form evaluates like the source between its breaks,
// and both sides of every inner break agree with the source there.
void ExpectFormMatches(const FreeShape& s, const Form& f) {
  ASSERT_EQ(f.ncp, f.m * f.nsgm + 1);
  for (int k = 1; k <= f.nsgm; ++k) {
    const double a = f.brk[k - 1], b = f.brk[k];
    ASSERT_LT(a, b) << "breaks increase";
    for (double u : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      const double t = a + u * (b - a);
      const int side = u == 0.0 ? 1 : (u == 1.0 ? -1 : 1);
      ExpectNear(Bezier(f.m, f.P(f.m * (k - 1)), u), Source(s, t, side), 1e-12, "segment point");
    }
  }
}

class CurveSegmentFormTest : public evaltest::EvalTest {
 protected:
  // A cubic of three segments on breaks 0, 1, 2.5, 4 with kinks at the
  // inner breaks (the points around a break are not collinear).
  static FreeShape OpenCubic() {
    FreeShape s;
    s.m = 3;
    s.unimlt = 3;
    s.brk = {0, 1, 2.5, 4};
    s.cp = {0, 0, 0,  1, 2, 0,  2, 2, 1,  3, 0, 1,   4, 3, 0,  5, -1, 2,  6, 0, 0,
            7, 2, 1,  8, 1, -1, 9, 0, 0};
    return s;
  }
  // A closed periodic quadratic of four segments on breaks 0..4.
  static FreeShape PeriodicQuadratic() {
    FreeShape s;
    s.m = 2;
    s.unimlt = 2;
    s.form = YPERIODIC;
    s.brk = {0, 1, 2, 3, 4};
    s.cp = {1, 0, 0,  1, 1, 0.5,  0, 1, 0,  -1, 1, 0.2,  -1, 0, 0,
            -1, -1, 0, 0, -1, 0.3, 1, -1, 0,  1, 0, 0};
    return s;
  }
  // Usage of the kernel's user id before a call, for leak checks.
  wmtest::Usage Before() const { return wmtest::ReportOf(wmcomn_.uid); }
  void ExpectSame(const wmtest::Usage& u) const {
    const wmtest::Usage now = wmtest::ReportOf(wmcomn_.uid);
    EXPECT_EQ(now.pages, u.pages);
    EXPECT_EQ(now.areas, u.areas);
  }
};

int Sg01(const YBcrv* b, int rng, double ts, double te, int make, int option, Form* f) {
  f->st = yksg01(b, rng, ts, te, make, option, &f->m, &f->ncp, &f->nsgm, &f->brk, &f->cp);
  return f->st;
}

// ---- zdfc10 ----

TEST_F(CurveSegmentFormTest, SplitOfACubicAtOneHalfIsTheClosedForm) {
  const double cp[12] = {0, 0, 0, 1, 3, 0, 4, 3, 1, 5, 0, 2};
  double f[12], b[12];
  ASSERT_EQ(zdfc10(3, 3, cp, 0.5, f, b), 0);
  for (int k = 0; k < 3; ++k) {
    const double P0 = cp[k], P1 = cp[3 + k], P2 = cp[6 + k], P3 = cp[9 + k];
    EXPECT_DOUBLE_EQ(f[k], P0);
    EXPECT_DOUBLE_EQ(f[3 + k], (P0 + P1) / 2);
    EXPECT_DOUBLE_EQ(f[6 + k], (P0 + 2 * P1 + P2) / 4);
    EXPECT_DOUBLE_EQ(f[9 + k], (P0 + 3 * P1 + 3 * P2 + P3) / 8);
    EXPECT_DOUBLE_EQ(b[k], (P0 + 3 * P1 + 3 * P2 + P3) / 8);
    EXPECT_DOUBLE_EQ(b[3 + k], (P1 + 2 * P2 + P3) / 4);
    EXPECT_DOUBLE_EQ(b[6 + k], (P2 + P3) / 2);
    EXPECT_DOUBLE_EQ(b[9 + k], P3);
  }
}

TEST_F(CurveSegmentFormTest, SplitNearAnEndWritesNothingAndBadArgumentsFail) {
  const double cp[6] = {0, 0, 0, 1, 1, 1};
  double f[6] = {7, 7, 7, 7, 7, 7}, b[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(zdfc10(3, 1, cp, 1e-15, f, b), 1);
  EXPECT_EQ(zdfc10(3, 1, cp, 1 - 1e-15, f, b), 1);
  for (double v : f) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(zdfc10(3, 1, cp, 2e-15, f, b), 0);
  EXPECT_EQ(zdfc10(4, 1, cp, 0.5, f, b), -1);
  EXPECT_EQ(zdfc10(3, 0, cp, 0.5, f, b), -1);
}

TEST_F(CurveSegmentFormTest, SplitOfAHighDegreeSegmentKeepsTheCurve) {
  const int m = 12;
  Vec cp(3 * (m + 1));
  for (int i = 0; i <= m; ++i) {
    cp[3 * i] = i;
    cp[3 * i + 1] = std::sin(i * 0.7);
    cp[3 * i + 2] = i % 3;
  }
  Vec f(cp.size()), b(cp.size());
  const auto before = Before();
  ASSERT_EQ(zdfc10(3, m, cp.data(), 0.3, f.data(), b.data()), 0);
  ExpectSame(before);
  for (double u : {0.0, 0.4, 1.0}) {
    ExpectNear(Bezier(m, f.data(), u), Bezier(m, cp.data(), 0.3 * u), 1e-12, "front");
    ExpectNear(Bezier(m, b.data(), u), Bezier(m, cp.data(), 0.3 + 0.7 * u), 1e-12, "back");
  }
}

// ---- Free curves ----

struct FreeCase {
  const char* name;
  bool periodic;
  int rng_flag;
  double ts, te;
  int make_flag;
  int want_nsgm;      // -1: not checked
  double want_b0, want_bn;
};

class FreeCurveFormTest : public CurveSegmentFormTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeCurveFormTest, EveryCutEvaluatesLikeTheSource) {
  const FreeCase& c = GetParam();
  const FreeShape s = c.periodic ? PeriodicQuadratic() : OpenCubic();
  YCrv* crv = Free(s);
  const auto before = Before();
  {
    Form f;
    ASSERT_GE(Sg01(crv->bcrv_p, c.rng_flag, c.ts, c.te, c.make_flag, 0, &f), 0);
    EXPECT_EQ(f.m, s.m);
    if (c.want_nsgm >= 0) {
      EXPECT_EQ(f.nsgm, c.want_nsgm);
    }
    EXPECT_NEAR(f.brk[0], c.want_b0, 1e-12);
    EXPECT_NEAR(f.brk[f.nsgm], c.want_bn, 1e-12);
    ExpectFormMatches(s, f);
  }
  ExpectSame(before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeCurveFormTest,
    ::testing::Values(
        FreeCase{"WholeOpen", false, 0, 0, 0, 0, 3, 0, 4},
        FreeCase{"CutInsideOneSegment", false, 1, 1.2, 2.2, 0, 1, 1.2, 2.2},
        FreeCase{"CutOverThreeSegments", false, 1, 0.5, 3.5, 0, 3, 0.5, 3.5},
        FreeCase{"WholeSegmentsTouched", false, 1, 0.5, 3.5, 1, 3, 0, 4},
        FreeCase{"StartOnABreak", false, 1, 1.0, 3.0, 0, 2, 1.0, 3.0},
        FreeCase{"EndJustPastASegmentStart", false, 1, 0.2, 1.0 + 5e-10, 0, 1, 0.2, 1.0},
        FreeCase{"StartJustBeforeASegmentEnd", false, 1, 1.0 - 5e-10, 2.0, 0, 1, 1.0, 2.0},
        FreeCase{"PeriodicWhole", true, 0, 0, 0, 0, 4, 0, 4},
        FreeCase{"PeriodicInside", true, 1, 0.5, 2.5, 0, 3, 0.5, 2.5},
        FreeCase{"PeriodicAcrossTheSeam", true, 1, 3.5, 5.25, 0, 3, 3.5, 5.25},
        FreeCase{"PeriodicAcrossTheSeamWholeSegments", true, 1, 3.5, 5.25, 1, 3, 3, 6},
        FreeCase{"PeriodicOnePeriodFromInside", true, 1, 1.5, 5.5, 0, 5, 1.5, 5.5},
        FreeCase{"PeriodicOnePeriodMovedBack", true, 1, 9.5, 13.5, 0, 5, 9.5, 13.5},
        FreeCase{"PeriodicNegativeRange", true, 1, -1.25, -0.5, 0, 2, -1.25, -0.5}),
    [](const ::testing::TestParamInfo<FreeCase>& i) { return std::string(i.param.name); });

TEST_F(CurveSegmentFormTest, SeamCrossingTakesPointsFromTheEndThenTheStart) {
  const FreeShape s = PeriodicQuadratic();
  YCrv* crv = Free(s);
  Form f;
  ASSERT_EQ(Sg01(crv->bcrv_p, 1, 2.0, 6.0 - 1.0, 1, 0, &f), 0);
  // Segments 3, 4 and 1 of the next period: breaks 2, 3, 4, 5.
  ASSERT_EQ(f.nsgm, 3);
  EXPECT_DOUBLE_EQ(f.brk[0], 2);
  EXPECT_DOUBLE_EQ(f.brk[3], 5);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.P(i)[k], s.cp[3 * (4 + i) + k]) << i;
  }
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.P(4 + i)[k], s.cp[3 * i + k]) << i;
  }
}

TEST_F(CurveSegmentFormTest, RangeBeyondAnOpenCurveIsPulledIn) {
  FreeShape s = OpenCubic();
  s.brk = {0, 2, 6, 10};
  YCrv* crv = Free(s);
  Form f;
  EXPECT_EQ(Sg01(crv->bcrv_p, 1, 2, 11, 0, 0, &f), 2);
  EXPECT_EQ(f.brk[0], 2);
  EXPECT_EQ(f.brk[f.nsgm], 10);
  ExpectFormMatches(s, f);
}

TEST_F(CurveSegmentFormTest, BoundedCurveBeyondItsBreaksWorksOnTheBreakRange) {
  // The range inquiry already takes ends within 0.01 beyond the breaks to
  // the breaks.
  const FreeShape s = OpenCubic();
  YCrv* crv = Free(s, YBND, -0.005, 4.005);
  Form f;
  f.st = yksg00(crv, 0, 0, 0, 0, 0, &f.m, &f.ncp, &f.nsgm, &f.brk, &f.cp);
  EXPECT_EQ(f.st, 0);
  EXPECT_EQ(f.brk[0], 0);
  EXPECT_EQ(f.brk[f.nsgm], 4);
  ExpectFormMatches(s, f);

  Form g;
  YCrv* inner = Free(s, YBND, 0.5, 2.0);
  g.st = yksg00(inner, 0, 0, 0, 0, 0, &g.m, &g.ncp, &g.nsgm, &g.brk, &g.cp);
  EXPECT_EQ(g.st, 0);
  EXPECT_EQ(g.brk[0], 0.5);
  EXPECT_EQ(g.brk[g.nsgm], 2.0);
  ExpectFormMatches(s, g);
}

TEST_F(CurveSegmentFormTest, OptionsSelectTheOutputs) {
  const FreeShape s = OpenCubic();
  YCrv* crv = Free(s);
  Form counts;
  ASSERT_EQ(Sg01(crv->bcrv_p, 1, 0.5, 3.5, 0, 1, &counts), 0);
  EXPECT_EQ(counts.nsgm, 3);
  EXPECT_EQ(counts.ncp, 10);
  EXPECT_EQ(counts.brk, nullptr);
  EXPECT_EQ(counts.cp, nullptr);
  Form breaks;
  ASSERT_EQ(Sg01(crv->bcrv_p, 1, 0.5, 3.5, 0, 2, &breaks), 0);
  EXPECT_EQ(breaks.cp, nullptr);
  ASSERT_NE(breaks.brk, nullptr);
  EXPECT_EQ(breaks.brk[0], 0.5);
  EXPECT_EQ(breaks.brk[1], 1.0);
  EXPECT_EQ(breaks.brk[2], 2.5);
  EXPECT_EQ(breaks.brk[3], 3.5);
}

TEST_F(CurveSegmentFormTest, PlaneCurveKeepsZeroHeight) {
  FreeShape s;
  s.dim = 2;
  s.m = 2;
  s.unimlt = 2;
  s.brk = {0, 1, 2};
  s.cp = {0, 0, 0, 1, 2, 0, 2, 0, 0, 3, -2, 0, 4, 0, 0};
  YCrv* crv = Free(s);
  Form f;
  ASSERT_EQ(Sg01(crv->bcrv_p, 1, 0.3, 1.6, 0, 0, &f), 0);
  for (int i = 0; i < f.ncp; ++i) EXPECT_EQ(f.P(i)[2], 0.0);
  ExpectFormMatches(s, f);
}

TEST_F(CurveSegmentFormTest, RationalCurveIsConvertedFirst) {
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  s.brk = {0, 1};
  s.cp = {1, 0, 0, 1, 1, 1, 0, 0.7071067811865476, 0, 1, 0, 1};
  YCrv* crv = Free(s);
  Form f;
  const int st = Sg01(crv->bcrv_p, 0, 0, 0, 0, 0, &f);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(f.nsgm, 1);
  // The converted form is non-rational: its ends are the arc's ends.
  EXPECT_NEAR(f.P(0)[0], 1, 1e-12);
  EXPECT_NEAR(f.P(f.ncp - 1)[1], 1, 1e-12);
}

// ---- Lines, circles and ellipses ----

TEST_F(CurveSegmentFormTest, LineWholeMakesNothingAndARangeMakesOneSegment) {
  YCrv* line = Line({1, 2, 3}, {1, 0, 1});
  Form whole;
  EXPECT_EQ(Sg01(line->bcrv_p, 0, 0, 0, 0, 0, &whole), 1);
  EXPECT_EQ(whole.brk, nullptr);
  EXPECT_EQ(whole.cp, nullptr);
  Form f;
  ASSERT_EQ(Sg01(line->bcrv_p, 1, 2, -1, 0, 0, &f), 0);  // swapped
  EXPECT_EQ(f.m, 1);
  EXPECT_EQ(f.nsgm, 1);
  EXPECT_EQ(f.ncp, 2);
  EXPECT_EQ(f.brk[0], -1);
  EXPECT_EQ(f.brk[1], 2);
  ExpectNear({f.P(0)[0], f.P(0)[1], f.P(0)[2]}, {0, 2, 2}, 1e-15, "start");
  ExpectNear({f.P(1)[0], f.P(1)[1], f.P(1)[2]}, {3, 2, 5}, 1e-15, "end");
}

TEST_F(CurveSegmentFormTest, UnboundedCurveOverItsOwnRangeMakesNothing) {
  YCrv* line = Line({0, 0, 0}, {1, 0, 0});
  Form f;
  f.st = yksg00(line, 0, 0, 0, 0, 0, &f.m, &f.ncp, &f.nsgm, &f.brk, &f.cp);
  EXPECT_EQ(f.st, 1);
  EXPECT_EQ(f.brk, nullptr);
  EXPECT_EQ(f.cp, nullptr);
  YCrv* seg = Line({0, 0, 0}, {1, 0, 0}, YBND, 1, 3);
  Form g;
  g.st = yksg00(seg, 0, 0, 0, 0, 0, &g.m, &g.ncp, &g.nsgm, &g.brk, &g.cp);
  ASSERT_EQ(g.st, 0);
  EXPECT_EQ(g.P(0)[0], 1);
  EXPECT_EQ(g.P(1)[0], 3);
}

TEST_F(CurveSegmentFormTest, ShortRangeAndNullInputFail) {
  YCrv* line = Line({0, 0, 0}, {1, 0, 0});
  Form f;
  EXPECT_EQ(Sg01(line->bcrv_p, 1, 0.0, 1e-9, 0, 0, &f), -1);
  EXPECT_EQ(f.brk, nullptr);
  EXPECT_EQ(f.cp, nullptr);
  Form g;
  EXPECT_EQ(Sg01(nullptr, 1, 0, 1, 0, 0, &g), -2);
  Form h;
  h.st = yksg00(nullptr, 1, 0, 1, 0, 0, &h.m, &h.ncp, &h.nsgm, &h.brk, &h.cp);
  EXPECT_EQ(h.st, -2);
  EXPECT_EQ(h.brk, nullptr);
}

// The rational quadratic of segment k of an arc form with the middle
// weight cos(half the segment's angle), at u.
V3 RationalArc(const Form& f, int k, double u) {
  const double w = std::cos((f.brk[k] - f.brk[k - 1]) / 2);
  const double* p = f.P(2 * (k - 1));
  const double b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * w, b2 = u * u;
  V3 r;
  for (int c = 0; c < 3; ++c) r[c] = (b0 * p[c] + b1 * p[3 + c] + b2 * p[6 + c]) / (b0 + b1 + b2);
  return r;
}

struct ArcCase {
  const char* name;
  bool ellipse;
  int rng_flag;
  double ts, te;
  int want_nsgm;
};

class ArcCurveFormTest : public CurveSegmentFormTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcCurveFormTest, BreaksAndArcsLieOnTheCurve) {
  const ArcCase& c = GetParam();
  const V3 ctr{1, -2, 0.5};
  const V3 bx{0.6, 0.8, 0}, by{-0.8, 0.6, 0};
  const double a = 3.0, b = c.ellipse ? 1.25 : 3.0;
  YCrv* crv = c.ellipse ? Ellipse(ctr, bx, by, a, b) : Circle(ctr, bx, by, a);
  auto at = [&](double t) {
    return V3{ctr[0] + a * std::cos(t) * bx[0] + b * std::sin(t) * by[0],
              ctr[1] + a * std::cos(t) * bx[1] + b * std::sin(t) * by[1],
              ctr[2] + a * std::cos(t) * bx[2] + b * std::sin(t) * by[2]};
  };
  const auto before = Before();
  {
    Form f;
    ASSERT_EQ(Sg01(crv->bcrv_p, c.rng_flag, c.ts, c.te, 0, 0, &f), 0);
    EXPECT_EQ(f.m, 2);
    EXPECT_EQ(f.nsgm, c.want_nsgm);
    EXPECT_EQ(f.ncp, 2 * c.want_nsgm + 1);
    const double lo = c.rng_flag == 0 ? 0 : std::min(c.ts, c.te);
    const double hi = c.rng_flag == 0 ? k2Pi : std::max(c.ts, c.te);
    EXPECT_NEAR(f.brk[0], lo, 1e-12);
    EXPECT_NEAR(f.brk[f.nsgm], hi, 1e-12);
    for (int k = 1; k <= f.nsgm; ++k) {
      EXPECT_LT(f.brk[k - 1], f.brk[k]);
      EXPECT_LE(f.brk[k] - f.brk[k - 1], kPi / 2 + 1e-9);
      // Both sides of each break and the middle of each segment.
      ExpectNear(RationalArc(f, k, 0), at(f.brk[k - 1]), 1e-12, "segment start");
      ExpectNear(RationalArc(f, k, 1), at(f.brk[k]), 1e-12, "segment end");
      ExpectNear(RationalArc(f, k, 0.5), at((f.brk[k - 1] + f.brk[k]) / 2), 1e-12, "middle");
    }
  }
  ExpectSame(before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcCurveFormTest,
    ::testing::Values(ArcCase{"FullCircle", false, 0, 0, 0, 4},
                      ArcCase{"QuarterPlusHalfNano", false, 1, 0.3, 0.3 + kPi / 2 + 5e-10, 1},
                      ArcCase{"HundredDegrees", false, 1, 0.2, 0.2 + 100 * kPi / 180, 2},
                      ArcCase{"FullTurnFromSeven", false, 1, 7, 7 + k2Pi, 4},
                      ArcCase{"AcrossTheSeam", false, 1, 5.5, 7.0, 1},
                      ArcCase{"SwappedAcrossTheSeam", false, 1, 7.5, 5.0, 2},
                      ArcCase{"NegativeAngles", false, 1, -4.0, -1.0, 2},
                      ArcCase{"EllipseWhole", true, 0, 0, 0, 4},
                      ArcCase{"EllipseAcrossTheSeam", true, 1, -1.0, 2.5, 3},
                      ArcCase{"EllipseFullTurnFromMinusTen", true, 1, -10, -10 + k2Pi, 4}),
    [](const ::testing::TestParamInfo<ArcCase>& i) { return std::string(i.param.name); });

TEST_F(CurveSegmentFormTest, FullCircleBreaksAreQuarters) {
  YCrv* crv = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2);
  Form f;
  ASSERT_EQ(Sg01(crv->bcrv_p, 0, 0, 0, 0, 0, &f), 0);
  ASSERT_EQ(f.nsgm, 4);
  for (int i = 0; i <= 4; ++i) EXPECT_NEAR(f.brk[i], i * kPi / 2, 1e-15);
  EXPECT_EQ(f.ncp, 9);
}

TEST_F(CurveSegmentFormTest, CircleOverSevenKeepsTheCallersParameters) {
  YCrv* crv = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1);
  Form f;
  ASSERT_EQ(Sg01(crv->bcrv_p, 1, 7, 7 + k2Pi, 0, 2, &f), 0);
  EXPECT_EQ(f.cp, nullptr);
  EXPECT_EQ(f.brk[0], 7);
  EXPECT_EQ(f.brk[f.nsgm], 7 + k2Pi);
  for (int i = 1; i <= f.nsgm; ++i) EXPECT_GT(f.brk[i], f.brk[i - 1]);
}

// ---- Parameters of control points ----

TEST_F(CurveSegmentFormTest, ControlPointParametersSpreadEvenly) {
  YCrv* crv = Free(OpenCubic());
  const double brk[3] = {0, 1, 4};
  const double want[7] = {0, 1.0 / 3, 2.0 / 3, 1, 2, 3, 4};
  for (int i = 0; i < 7; ++i) {
    double p = -1;
    ASSERT_EQ(ywchpcvD0(crv->bcrv_p, i, 3, 2, 7, brk, &p), 0);
    EXPECT_NEAR(p, want[i], 1e-15) << i;
  }
  double p = 0;
  EXPECT_EQ(ywchpcvD0(crv->bcrv_p, 0, 0, 2, 7, brk, &p), -2);
  EXPECT_EQ(ywchpcvD0(crv->bcrv_p, 0, 3, 2, 8, brk, &p), -3);
  EXPECT_EQ(ywchpcvD0(crv->bcrv_p, 7, 3, 2, 7, brk, &p), -4);
  EXPECT_EQ(ywchpcvD0(crv->bcrv_p, -1, 3, 2, 7, brk, &p), -4);
}

// ---- Segment ranges of break points ----

TEST_F(CurveSegmentFormTest, SegmentRangesOfOpenAndPeriodicBreaks) {
  const double brk[4] = {0, 1, 2, 3};
  std::int32_t s[2];
  struct {
    double ts, te;
    int period, s0, s1;
  } cases[] = {{1, 2, 0, 2, 2}, {0.5, 2.5, 0, 1, 3}, {0, 3, 0, 1, 3},
               {2.5, 0.5, 0, 3, 1}, {2.5, 3.5, 1, 3, 4}};
  for (const auto& c : cases) {
    ASSERT_EQ(zwrngfcH0(c.ts, c.te, brk, 3, c.period, s), 0) << c.ts << " " << c.te;
    EXPECT_EQ(s[0], c.s0) << c.ts << " " << c.te;
    EXPECT_EQ(s[1], c.s1) << c.ts << " " << c.te;
  }
  EXPECT_EQ(zwrngfcH0(0, 3.5, brk, 3, 1, s), -4);
  EXPECT_EQ(zwrngfcH0(0, 1, brk, 0, 0, s), -1);
  EXPECT_EQ(zwrngfcH0(0, 1, brk, 3, 2, s), -2);
  double out[8];
  ASSERT_EQ(zwrefprG0(3, 4, 3, brk, out), 0);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(out[2], 4);
  // Break 2 nsgm is the last break one period on.
  ASSERT_EQ(zwrefprG0(3, 6, 3, brk, out), 0);
  EXPECT_EQ(out[3], 5);
  EXPECT_EQ(out[4], 6);
  EXPECT_EQ(zwrefprG0(0, 1, 3, brk, out), -1);
  EXPECT_EQ(zwrefprG0(4, 5, 3, brk, out), -1);
  EXPECT_EQ(zwrefprG0(1, 3, 0, brk, out), -2);
}

}  // namespace
