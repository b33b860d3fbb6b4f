// The two integrators against polynomials they must integrate exactly and
// their documented call counts, and the length of every curve kind against
// closed forms and fine chord sums, over ranges inside, across and beyond
// the break points of open and periodic free curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using Vec = std::vector<double>;

constexpr double kPi = 3.141592653589793;
const double kTol[2] = {1e-3, 1e-4};

// ---------------------------------------------------------------------------
// Integrators
// ---------------------------------------------------------------------------

struct Poly {
  Vec c;  // coefficients, constant first
  int calls = 0;
};

double PolyAt(void* atr, double t) {
  auto* p = static_cast<Poly*>(atr);
  ++p->calls;
  double v = 0.0;
  for (std::size_t i = p->c.size(); i-- > 0;) v = v * t + p->c[i];
  return v;
}

double PolyIntegral(const Poly& p, double a, double b) {
  double s = 0.0;
  for (std::size_t i = 0; i < p.c.size(); ++i) {
    const double k = static_cast<double>(i + 1);
    s += p.c[i] * (std::pow(b, k) - std::pow(a, k)) / k;
  }
  return s;
}

TEST(Integration, GaussRuleIsExactUpToDegreeTwoNMinusOne) {
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 2; n <= 16; ++n) {
    for (int trial = 0; trial < 4; ++trial) {
      Poly p;
      for (int i = 0; i < 2 * n; ++i) p.c.push_back(u(rng));
      const double a = -0.7 + 0.3 * u(rng), b = 0.6 + 0.3 * u(rng);
      double got = 1e9;
      ASSERT_EQ(ybsm00(PolyAt, &p, a, b, n, &got), 0) << n;
      EXPECT_EQ(p.calls, n) << n;
      const double want = PolyIntegral(p, a, b);
      // The table holds 15 decimals: the value agrees to about that.
      EXPECT_NEAR(got, want, 5e-14 * (1.0 + std::fabs(want))) << "nodes " << n;
      double back = 0.0;
      ASSERT_EQ(ybsm00(PolyAt, &p, b, a, n, &back), 0);
      EXPECT_NEAR(back, -got, 1e-15 * (1.0 + std::fabs(got))) << "reversed, nodes " << n;
    }
  }
  // The documented values: t^3 over [0, 1] with two nodes, t^5 with three
  // nodes over [-1, 1].
  Poly cube{{0, 0, 0, 1}};
  double v = 0.0;
  ASSERT_EQ(ybsm00(PolyAt, &cube, 0.0, 1.0, 2, &v), 0);
  EXPECT_NEAR(v, 0.25, 1e-15);
  Poly fifth{{0, 0, 0, 0, 0, 1}};
  ASSERT_EQ(ybsm00(PolyAt, &fifth, -1.0, 1.0, 3, &v), 0);
  EXPECT_NEAR(v, 0.0, 1e-15);
  // Degree 2n is no longer exact: the rule is the Gauss rule, not more.
  Poly sq{{0, 0, 0, 0, 1}};
  ASSERT_EQ(ybsm00(PolyAt, &sq, -1.0, 1.0, 2, &v), 0);
  EXPECT_NEAR(v, 2.0 / 9.0, 1e-14);
}

TEST(Integration, GaussRuleRefusesNodeCountsOutsideItsTable) {
  for (int n : {-3, 0, 1, 17, 40}) {
    Poly p{{1.0}};
    double v = 7.0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ybsm00(PolyAt, &p, 0.0, 1.0, n, &v), -1) << n;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(v, 0.0) << n;
    EXPECT_EQ(p.calls, 0) << n;
  }
}

TEST(Integration, SimpsonStopsAfterSeventeenCallsOnSmoothFunctions) {
  Poly c{{2.5}};
  double v = 0.0;
  ASSERT_EQ(ybsm02(PolyAt, &c, 1.0, 3.0, 1e-6, &v), 0);
  EXPECT_NEAR(v, 5.0, 1e-14);
  EXPECT_EQ(c.calls, 17);
  // Simpson's rule is exact on cubics: it stops at the first test.
  Poly cub{{1, -2, 0.5, 3}};
  ASSERT_EQ(ybsm02(PolyAt, &cub, -1.0, 2.0, 1e-6, &v), 0);
  EXPECT_NEAR(v, PolyIntegral(cub, -1.0, 2.0), 1e-12);
  EXPECT_EQ(cub.calls, 17);
  Poly zero{{0.0}};
  ASSERT_EQ(ybsm02(PolyAt, &zero, 0.0, 1.0, 1e-6, &v), 0);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(zero.calls, 17);
  // Reversed interval: the negated value.
  Poly q{{0, 0, 0, 0, 1}};
  double fwd = 0.0, back = 0.0;
  ASSERT_EQ(ybsm02(PolyAt, &q, 0.0, 2.0, 1e-9, &fwd), 0);
  ASSERT_EQ(ybsm02(PolyAt, &q, 2.0, 0.0, 1e-9, &back), 0);
  EXPECT_NEAR(fwd, 32.0 / 5.0, 1e-8);
  EXPECT_NEAR(back, -fwd, 1e-14);
}

double Wiggle(void* atr, double t) {
  ++static_cast<Poly*>(atr)->calls;
  return std::sin(40.0 * t) + 1.0;
}

TEST(Integration, SimpsonRefinesUntilTheValueSettles) {
  Poly w;
  double v = 0.0;
  ASSERT_EQ(ybsm02(Wiggle, &w, 0.0, 2.0, 1e-10, &v), 0);
  EXPECT_NEAR(v, 2.0 + (1.0 - std::cos(80.0)) / 40.0, 1e-9);
  EXPECT_GT(w.calls, 17);
  EXPECT_LE(w.calls, 65537);
  // eps 0 on a function Simpson never gets exactly: all 16 passes.
  Poly all;
  ASSERT_EQ(ybsm02(Wiggle, &all, 0.0, 2.0, 0.0, &v), 0);
  EXPECT_EQ(all.calls, 65537);
  EXPECT_NEAR(v, 2.0 + (1.0 - std::cos(80.0)) / 40.0, 1e-12);
}

// ---------------------------------------------------------------------------
// Curve length
// ---------------------------------------------------------------------------

class LengthTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    EvalTest::TearDown();
  }
  // Signed chord sum from a to b (projected for dim 2) with one Richardson
  // step, taken piece by piece between the break points inside, so that a
  // corner at a break costs nothing: good to far below 1e-6 relative.
  static double Chords(const YBcrv* b, int dim, double a, double e, int n) {
    Vec cuts;
    const YCrvExp* x = b->crv_exp_p;
    if (x != nullptr)
      for (int i = 0; i <= x->nsgm; ++i) cuts.push_back(x->bspl_ary_p->brk_p[i]);
    const double lo = a < e ? a : e, hi = a < e ? e : a;
    Vec pts{lo};
    for (double c : cuts)
      if (c > lo && c < hi) pts.push_back(c);
    pts.push_back(hi);
    auto piece = [&](double p, double q, int k) {
      double s = 0.0;
      evaltest::V3 prev = evaltest::CurvePoint(b, p);
      for (int i = 1; i <= k; ++i) {
        const evaltest::V3 pt = evaltest::CurvePoint(b, p + (q - p) * i / k);
        double d2 = 0.0;
        for (int j = 0; j < dim; ++j) d2 += (pt[j] - prev[j]) * (pt[j] - prev[j]);
        s += std::sqrt(d2);
        prev = pt;
      }
      return s;
    };
    double v = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const int k = std::max(200, static_cast<int>(n * (pts[i + 1] - pts[i]) / (hi - lo)));
      const double s1 = piece(pts[i], pts[i + 1], k), s2 = piece(pts[i], pts[i + 1], 2 * k);
      v += s2 + (s2 - s1) / 3.0;
    }
    return e < a ? -v : v;
  }
  static int Length(int dim, const YCrv* c, double s, double e, double* len) {
    testing::internal::CaptureStdout();
    const int st = yncv01(dim, c->bcrv_p, s, e, kTol, len);
    testing::internal::GetCapturedStdout();
    return st;
  }
  // The twisted cubic (t, 2 t^3 / 3, -t^2): its speed is 1 + 2 t^2, so its
  // length from a to b is b - a + 2 (b^3 - a^3) / 3. As Bezier segments of
  // degree 3 over the breaks, elevated to degree deg.
  YCrv* Twisted(const Vec& brk, int deg) {
    auto at = [](double t) { return Vec{t, 2 * t * t * t / 3, -t * t}; };
    auto d1 = [](double t) { return Vec{1, 2 * t * t, -2 * t}; };
    FreeShape s;
    s.m = deg;
    s.unimlt = deg;
    s.brk = brk;
    const int nsgm = static_cast<int>(brk.size()) - 1;
    for (int k = 0; k < nsgm; ++k) {
      const double a = brk[static_cast<size_t>(k)], b = brk[static_cast<size_t>(k) + 1];
      const double h = b - a;
      const Vec p0 = at(a), p3 = at(b), da = d1(a), db = d1(b);
      std::vector<Vec> q(4, Vec(3));
      for (int j = 0; j < 3; ++j) {
        q[0][j] = p0[j];
        q[1][j] = p0[j] + h * da[j] / 3;
        q[2][j] = p3[j] - h * db[j] / 3;
        q[3][j] = p3[j];
      }
      for (int up = 3; up < deg; ++up) {  // degree elevation by one
        std::vector<Vec> r(static_cast<size_t>(up) + 2, Vec(3));
        for (int i = 0; i <= up + 1; ++i)
          for (int j = 0; j < 3; ++j) {
            const double w = static_cast<double>(i) / (up + 1);
            const double lo = i > 0 ? q[static_cast<size_t>(i) - 1][j] : 0.0;
            const double hi = i <= up ? q[static_cast<size_t>(i)][j] : 0.0;
            r[static_cast<size_t>(i)][j] = w * lo + (1 - w) * hi;
          }
        q = r;
      }
      for (std::size_t i = (k == 0 ? 0 : 1); i < q.size(); ++i)
        s.cp.insert(s.cp.end(), q[i].begin(), q[i].end());
    }
    return Free(s);
  }
  static double TwistedLength(double a, double b) {
    return b - a + 2 * (b * b * b - a * a * a) / 3;
  }
};

TEST_F(LengthTest, LinesMeasureTheirPointsInSpaceAndInTheirProjection) {
  YCrv* l = Line({1, 2, 3}, {0.6, 0, 0.8});
  double len = 0.0;
  ASSERT_EQ(Length(2, l, 0, 10, &len), 0);
  EXPECT_NEAR(len, 6.0, 1e-14);
  ASSERT_EQ(Length(3, l, 0, 10, &len), 0);
  EXPECT_NEAR(len, 10.0, 1e-14);
  ASSERT_EQ(Length(3, l, 10, 0, &len), 0);
  EXPECT_NEAR(len, -10.0, 1e-14);
  // A direction that is not a unit vector: the length of the points.
  YCrv* s = Line({0, 0, 0}, {2, 0, 0});
  ASSERT_EQ(Length(3, s, 0, 10, &len), 0);
  EXPECT_NEAR(len, 20.0, 1e-13);
  YCrv* p = Line({0, 0, 0}, {3, 4, 0}, YALL, 0, 0, 2);
  ASSERT_EQ(Length(2, p, -1, 1, &len), 0);
  EXPECT_NEAR(len, 10.0, 1e-13);
}

TEST_F(LengthTest, CirclesAndEllipses) {
  YCrv* c = Circle({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 2.0);
  double len = 0.0;
  ASSERT_EQ(Length(3, c, 0, kPi, &len), 0);
  EXPECT_NEAR(len, 2 * kPi, 1e-14);
  ASSERT_EQ(Length(3, c, kPi, 0, &len), 0);
  EXPECT_NEAR(len, -2 * kPi, 1e-14);
  ASSERT_EQ(Length(3, c, 0, 3 * kPi, &len), 0);
  EXPECT_NEAR(len, 6 * kPi, 1e-13);
  ASSERT_EQ(Length(2, c, 0.3, 2.0, &len), 0);
  EXPECT_NEAR(len, 2 * 1.7, 1e-13);
  // Tilted out of the XY plane and measured in the plane: its projection,
  // an ellipse with axes 2 and 2 cos 40 deg.
  const double a = 40.0 * kPi / 180.0;
  YCrv* t = Circle({0, 0, 1}, {1, 0, 0}, {0, std::cos(a), std::sin(a)}, 2.0);
  ASSERT_EQ(Length(2, t, 0, 2 * kPi, &len), 0);
  const double ref = Chords(t->bcrv_p, 2, 0, 2 * kPi, 20000);
  EXPECT_NEAR(len, ref, 1e-6 * ref);
  ASSERT_EQ(Length(3, t, 0, 2 * kPi, &len), 0);
  EXPECT_NEAR(len, 4 * kPi, 1e-13);
  // Ellipses over arcs, whole turns and more than a turn.
  YCrv* e = Ellipse({1, 0, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, 3.0, 1.0);
  struct R {
    double s, e;
  } ranges[] = {{0.0, 1.0}, {0.2, 4.0}, {0.0, 2 * kPi}, {5.0, 1.0}, {0.0, 5 * kPi}};
  for (const R& r : ranges) {
    ASSERT_EQ(Length(3, e, r.s, r.e, &len), 0);
    const double want = Chords(e->bcrv_p, 3, r.s, r.e, 40000);
    EXPECT_NEAR(len, want, 1e-6 * std::fabs(want)) << r.s << ".." << r.e;
  }
  // Ranges shorter than 1e-10: length 0.
  ASSERT_EQ(Length(3, e, 1.0, 1.0 + 5e-11, &len), 0);
  EXPECT_EQ(len, 0.0);
}

// Cubic (general integrand, 11 nodes) and quartic (packets, 15 nodes)
// forms of one curve; the speed is a polynomial of degree 2, so both rules
// give the closed form to rounding.
TEST_F(LengthTest, FreeCurveOfKnownLengthInEveryForm) {
  for (int deg : {3, 4, 7}) {
    YCrv* c = Twisted({0, 1, 2}, deg);
    struct R {
      double s, e;
      int status;
    } ranges[] = {{0.0, 2.0, 0},  {0.5, 1.5, 0},  {0.2, 0.7, 0},  {1.0, 2.0, 0},
                  {1.5, 0.25, 0}, {-0.5, 0.5, 1}, {2.5, 3.0, 1},  {-1.0, -0.5, 1},
                  {-0.3, 2.4, 1}, {0.0, 1.0, 0}};
    for (const R& r : ranges) {
      double len = 0.0;
      ASSERT_EQ(Length(3, c, r.s, r.e, &len), r.status) << deg << ": " << r.s << ".." << r.e;
      EXPECT_NEAR(len, TwistedLength(r.s, r.e), 1e-13 * (1 + std::fabs(len))) << deg << ": " << r.s << ".." << r.e;
    }
  }
}

// Curves whose speed is no polynomial: rational, not Bezier-segmented,
// plane, against a fine chord sum.
TEST_F(LengthTest, GeneralFreeCurvesAgreeWithAChordSum) {
  struct Case {
    const char* name;
    FreeShape shape;
  };
  std::vector<Case> cases;
  {
    FreeShape s;  // cubic Bezier segments with sharp turns
    s.brk = {0, 1, 2.5};
    s.cp = {0, 0, 0, 1, 1, 0.5, 2, 1.2, 1, 3, 1, 1, 4, 0.8, 1, 5, 0, 0.5, 5.5, -1, 0};
    cases.push_back({"cubic segments", s});
  }
  {
    FreeShape s;  // rational quadratic, weights stored apart
    s.m = 2;
    s.unimlt = 2;
    s.rat = YRAT;
    s.brk = {0, 1, 2};
    s.cp = {1, 0, 0, 1, 1, 0, 1, 0.7071067811865476, 0, 1, 0, 1, -1, 1, 0, 0.5, -1, 0, 1, 1};
    for (std::size_t i = 0; i < s.cp.size(); i += 4) {
      s.cp[i] *= s.cp[i + 3];
      s.cp[i + 1] *= s.cp[i + 3];
      s.cp[i + 2] *= s.cp[i + 3];
    }
    s.homo = YYES;
    cases.push_back({"rational", s});
  }
  {
    FreeShape s;  // C2 cubic B-spline, simple interior knots
    s.unimlt = 1;
    s.brk = {0, 0.5, 1.5, 2, 3};
    s.cp = {0, 0, 0, 1, 1, 0.5, 2, -1, 0, 3, 0, 1, 4, 2, 0, 5, 0, -1, 6, 1, 0};
    cases.push_back({"simple knots", s});
  }
  {
    FreeShape s;  // plane quintic Bezier (packets path) in dim 2
    s.dim = 2;
    s.m = 5;
    s.unimlt = 5;
    s.brk = {0, 2};
    s.cp = {0, 0, 0, 1, 1, 0, 2, 1.5, 0, 3, 1.2, 0, 4, 0.5, 0, 5, 0, 0};
    cases.push_back({"plane quintic", s});
  }
  for (const Case& k : cases) {
    YCrv* c = Free(k.shape);
    ASSERT_NE(c, nullptr) << k.name;
    const Vec& brk = k.shape.brk;
    const double lo = brk.front(), hi = brk.back();
    const double pairs[][2] = {{lo, hi}, {lo + 0.3 * (hi - lo), lo + 0.8 * (hi - lo)},
                               {hi, lo}, {lo + 0.05, lo + 0.1}};
    for (const auto& pr : pairs) {
      for (int dim : {2, 3}) {
        if (dim == 3 && k.shape.dim == 2) continue;
        double len = 0.0;
        ASSERT_EQ(Length(dim, c, pr[0], pr[1], &len), 0) << k.name;
        const double want = Chords(c->bcrv_p, dim, pr[0], pr[1], 20000);
        EXPECT_NEAR(len, want, 1e-6 * std::fabs(want))
            << k.name << " dim " << dim << ": " << pr[0] << ".." << pr[1];
      }
    }
  }
}

TEST_F(LengthTest, PeriodicCurveAcrossItsSeamAndOverSeveralPeriods) {
  for (int deg : {3, 4}) {
    FreeShape s;
    s.m = 3;
    s.unimlt = 3;
    s.form = YPERIODIC;
    s.brk = {0, 1, 2, 3};
    s.cp = {0, 0, 0, 1, 0, 1, 2, 1, 0, 3, 2, 0, 3, 3, -1,
            2, 4, 0, 1, 4, 2, 0, 3, 0, -1, 0, -1, 0, 0, 0};
    if (deg == 4) {  // the same closed curve elevated segment by segment
      Vec cp;
      for (int k = 0; k < 3; ++k) {
        const double* q = s.cp.data() + 9 * k;
        for (int i = (k == 0 ? 0 : 1); i <= 4; ++i)
          for (int j = 0; j < 3; ++j) {
            const double w = i / 4.0;
            const double a = i > 0 ? q[3 * (i - 1) + j] : 0.0;
            const double b = i <= 3 ? q[3 * i + j] : 0.0;
            cp.push_back(w * a + (1 - w) * b);
          }
      }
      s.m = 4;
      s.unimlt = 4;
      s.cp = cp;
    }
    YCrv* c = Free(s);
    ASSERT_NE(c, nullptr);
    const double period = Chords(c->bcrv_p, 3, 0, 3, 30000);
    auto ref = [&](double a, double b) {
      // Chord sums piece by piece in one period, the curve repeating.
      const double sgn = b < a ? -1.0 : 1.0;
      if (b < a) std::swap(a, b);
      double total = 0.0;
      while (b - a >= 3.0) {
        total += period;
        b -= 3.0;
      }
      const double fa = a - 3.0 * std::floor(a / 3.0);
      const double fb = fa + (b - a);
      if (fb <= 3.0) {
        total += Chords(c->bcrv_p, 3, fa, fb, 20000);
      } else {
        total += Chords(c->bcrv_p, 3, fa, 3.0, 20000) + Chords(c->bcrv_p, 3, 0.0, fb - 3.0, 20000);
      }
      return sgn * total;
    };
    struct R {
      double s, e;
    } ranges[] = {{2.5, 3.5}, {0, 3},    {0, 7},    {-0.5, 0.5}, {0.2, 0.6},
                  {1.3, 2.9}, {2.2, 4.1}, {5.5, 4.2}, {-4.0, 2.0}, {0.7, 3.6}};
    for (const R& r : ranges) {
      double len = 0.0;
      ASSERT_EQ(Length(3, c, r.s, r.e, &len), 0) << deg << ": " << r.s << ".." << r.e;
      const double want = ref(r.s, r.e);
      EXPECT_NEAR(len, want, 1e-6 * std::fabs(want)) << deg << ": " << r.s << ".." << r.e;
    }
  }
}

TEST_F(LengthTest, RefusedInput) {
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, YALL, 0, 0, 2);
  double len = 5.0;
  const double no_ang[2] = {1e-5, 0.0}, no_dist[2] = {0.0, 1e-4};
  testing::internal::CaptureStdout();
  EXPECT_EQ(yncv01(1, c->bcrv_p, 0, 1, kTol, &len), -1);
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(yncv01(3, nullptr, 0, 1, kTol, &len), -1);
  EXPECT_EQ(yncv01(3, c->bcrv_p, 0, 1, kTol, &len), -40);
  EXPECT_EQ(yncv01(2, c->bcrv_p, 0, 1, no_ang, &len), -31);
  EXPECT_EQ(yncv01(2, c->bcrv_p, 0, 1, no_dist, &len), -31);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(Length(2, c, 0, 1, &len), 0);
  EXPECT_NEAR(len, 1.0, 1e-15);
}

// An evaluation that fails inside the integrand fails the length instead
// of giving a wrong value with status 0: a rational curve whose weights are
// all 0 has no point anywhere.
TEST_F(LengthTest, FailedEvaluationFailsTheLength) {
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  s.homo = YYES;
  s.brk = {0, 1};
  s.cp = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  YCrv* c = Free(s);
  ASSERT_NE(c, nullptr);
  double v[3];
  testing::internal::CaptureStdout();
  const int ev = yvcv00(c->bcrv_p, 0.5, 0, v);
  testing::internal::GetCapturedStdout();
  ASSERT_LT(ev, 0) << "the evaluator accepts zero weights";
  double len = 0.0;
  EXPECT_EQ(Length(3, c, 0.2, 0.7, &len), -9);
}

// The traced free-curve worker names the case it takes; a refused call
// writes its line.
TEST_F(LengthTest, TracedCasesAndFailureLines) {
  FreeShape s;
  s.form = YPERIODIC;
  s.brk = {0, 1, 2, 3};
  s.cp = {0, 0, 0, 1, 0, 1, 2, 1, 0, 3, 2, 0, 3, 3, -1,
          2, 4, 0, 1, 4, 2, 0, 3, 0, -1, 0, -1, 0, 0, 0};
  YCrv* c = Free(s);
  YCrv* open = Twisted({0, 1, 2}, 3);
  const double no_ang[2] = {1e-5, 0.0};
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n63131\n66488\n");
  double len = 0.0;
  testing::internal::CaptureStdout();
  yncv01(3, c->bcrv_p, 2.5, 3.5, kTol, &len);
  yncv01(3, c->bcrv_p, 0.0, 7.0, kTol, &len);
  yncv01(3, open->bcrv_p, -0.5, 0.5, kTol, &len);
  yncv01(3, open->bcrv_p, 0.2, 0.4, kTol, &len);
  yncv01(3, c->bcrv_p, 0.0, 1.0, no_ang, &len);
  yncv01(7, c->bcrv_p, 0.0, 1.0, kTol, &len);
  testing::internal::GetCapturedStdout();
  std::string out;
  for (const std::string& l : cap.Stop()) out += l + "\n";
  for (const char* want : {"周期跨ぎ", "** １周期より大きい **", "始端から始break pointまで",
                           "区間は１セグメント内部", "tolelance is illegal", "dim is illegal"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

}  // namespace
