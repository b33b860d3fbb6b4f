// The box of a whole curve or of a range: the documented cases, refused
// input, and for every curve kind a box that holds every densely sampled
// point and is no larger than its kind allows; the control-point cut and
// the control-point box of the Bezier-curve worker against hand-worked
// values and a de Casteljau evaluation written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;
using Vec = std::vector<double>;

const double kTol[2] = {1e-3, 1e-4};

class CurveBoxTest : public KeepTest {
 protected:
  // The box of n + 1 evenly spaced points of c over ts..te.
  static Box Sampled(const YCrv* c, double ts, double te, int n) {
    Box b = EmptyBox();
    for (int i = 0; i <= n; ++i) {
      double v[3];
      EXPECT_EQ(yvcv00(c->bcrv_p, ts + (te - ts) * i / n, 0, v), 0);
      Widen(b, v);
    }
    return b;
  }
  // got holds want (the samples) widened by tol, and lies inside limit
  // widened by tol (limit is what the kind allows: the samples themselves
  // for closed forms, the control points for free curves).
  static void ExpectBetween(const double* got, const Box& want, const Box& limit, double tol,
                            double slack, const char* what) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(got[i], want[i] - tol + 1e-12) << what << " min " << i;
      EXPECT_GE(got[i + 3], want[i + 3] + tol - 1e-12) << what << " max " << i;
      EXPECT_GE(got[i], limit[i] - tol - slack) << what << " min " << i;
      EXPECT_LE(got[i + 3], limit[i + 3] + tol + slack) << what << " max " << i;
    }
  }
  static Box PointsBox(const Vec& cp, int stride) {
    Box b = EmptyBox();
    for (std::size_t i = 0; i + 2 < cp.size(); i += static_cast<std::size_t>(stride))
      Widen(b, cp.data() + i);
    return b;
  }
};

TEST_F(CurveBoxTest, LineSegmentWidenedByTheTolerance) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 1, 0}, t[2] = {0.1, 1e-4};
  YCrv* l = Keep([&] {
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(3, a, b, t, &c), 0);
    return c;
  }());
  double box[6];
  int dim = 0;
  ASSERT_EQ(ykcb01(l, 0, 0, 0, t, &dim, box), 0);
  EXPECT_EQ(dim, 3);
  ExpectBoxNear(box, {-0.1, -0.1, -0.1, 2.1, 1.1, 0.1}, 1e-15, "space");
  ASSERT_EQ(ykcb00(l, t, box), 0);
  ExpectBoxNear(box, {-0.1, -0.1, -0.1, 2.1, 1.1, 0.1}, 1e-15, "short form");
  YCrv* p = nullptr;
  ASSERT_EQ(ygln01(2, a, b, t, &p), 0);
  Keep(p);
  ASSERT_EQ(ykcb01(p, 0, 0, 0, t, &dim, box), 0);
  EXPECT_EQ(dim, 2);
  ExpectBoxNear(box, {-0.1, -0.1, 0, 2.1, 1.1, 0}, 1e-15, "plane");
  // A range of the segment: its points at the range ends.
  const double len = std::sqrt(5.0);
  ASSERT_EQ(ykcb01(l, 1, 0.5 * len, 0.25 * len, t, &dim, box), 0);
  ExpectBoxNear(box, {0.4, 0.15, -0.1, 1.1, 0.6, 0.1}, 1e-14, "range");
  // tol 0 is accepted: the bare box.
  const double zero[2] = {0.0, 1e-4};
  ASSERT_EQ(ykcb00(l, zero, box), 0);
  ExpectBoxNear(box, {0, 0, 0, 2, 1, 0}, 1e-15, "no margin");
}

TEST_F(CurveBoxTest, CachedBoxComesBackAsItIs) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 1, 0};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &l), 0);
  Keep(l);
  const Box cached = {-5, -6, -7, 5, 6, 7};
  for (int i = 0; i < 6; ++i) l->box[i] = cached[i];
  l->box_effect = YEFFECT;
  const double t[2] = {0.1, 1e-4};
  double box[6];
  int dim = 0;
  ASSERT_EQ(ykcb01(l, 0, 0, 0, t, &dim, box), 0);
  ExpectBoxNear(box, cached, 0.0, "cached");
  EXPECT_EQ(dim, 3);
  // A range is always worked out, with the margin.
  ASSERT_EQ(ykcb01(l, 1, 0, std::sqrt(5.0), t, &dim, box), 0);
  ExpectBoxNear(box, {-0.1, -0.1, -0.1, 2.1, 1.1, 0.1}, 1e-14, "range");
  // The curve's box is only read.
  ExpectBoxNear(l->box, cached, 0.0, "curve's own box");
  EXPECT_EQ(l->box_effect, YEFFECT);
}

TEST_F(CurveBoxTest, InfiniteLinesHaveABoxOnlyOverARange) {
  const double p[3] = {1, 2, 3}, v[3] = {0, 3, 4};
  for (int flag : {1, 2}) {
    YCrv* l = nullptr;
    ASSERT_EQ(ygln00(3, flag, p, v, kTol, &l), 0);
    Keep(l);
    double box[6] = {9, 9, 9, 9, 9, 9};
    int dim = 0;
    EXPECT_EQ(ykcb01(l, 0, 0, 0, kTol, &dim, box), 1) << flag;
    EXPECT_EQ(ykcb00(l, kTol, box), 1) << flag;
    for (double x : box) EXPECT_EQ(x, 9.0) << flag;
    ASSERT_EQ(ykcb01(l, 1, -5, 10, kTol, &dim, box), 0) << flag;
    ExpectBoxNear(box, {1 - 1e-3, -1 - 1e-3, -1 - 1e-3, 1 + 1e-3, 8 + 1e-3, 11 + 1e-3}, 1e-14,
                  "range");
  }
}

TEST_F(CurveBoxTest, RefusedInput) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 1, 0};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &l), 0);
  Keep(l);
  double box[6];
  int dim = 0;
  const double neg[2] = {-1e-9, 1e-4};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ykcb01(l, 2, 0, 0, kTol, &dim, box), -2);
  EXPECT_EQ(ykcb01(l, -1, 0, 0, kTol, &dim, box), -2);
  EXPECT_EQ(ykcb01(l, 0, 0, 0, neg, &dim, box), -4);
  EXPECT_EQ(ykcb00(l, neg, box), -30);
  EXPECT_EQ(ykcb01(nullptr, 0, 0, 0, kTol, &dim, box), -1);
  EXPECT_EQ(ykcb00(nullptr, kTol, box), -1);
  YBcrv* base = l->bcrv_p;
  l->bcrv_p = nullptr;
  EXPECT_EQ(ykcb01(l, 0, 0, 0, kTol, &dim, box), -1);
  l->bcrv_p = base;
  const YeLtyp kind = l->ltyp;
  l->ltyp = static_cast<YeLtyp>(9);
  EXPECT_EQ(ykcb01(l, 0, 0, 0, kTol, &dim, box), -50);
  EXPECT_EQ(ykcb00(l, kTol, box), -50);
  l->ltyp = kind;
  const double cp[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
  const double br[2] = {0, 1};
  YCrv* f = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 1, cp, br, 0, kTol, &f), 0);
  Keep(f);
  YCrvExp* exp = f->bcrv_p->crv_exp_p;
  f->bcrv_p->crv_exp_p = nullptr;
  EXPECT_EQ(ykcb01(f, 0, 0, 0, kTol, &dim, box), -1);
  f->bcrv_p->crv_exp_p = exp;
  testing::internal::GetCapturedStdout();
}

TEST_F(CurveBoxTest, FailureLinesInTheSnapOutput) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 1, 0};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &l), 0);
  Keep(l);
  const double neg[2] = {-1e-9, 1e-4};
  double box[6];
  int dim = 0;
  SnapStart("61441");
  testing::internal::CaptureStdout();
  ykcb01(l, 3, 0, 0, kTol, &dim, box);
  ykcb01(l, 0, 0, 0, neg, &dim, box);
  ykcb01(nullptr, 0, 0, 0, kTol, &dim, box);
  testing::internal::GetCapturedStdout();
  const std::string out = SnapStop();
  EXPECT_TRUE(Has(out, "rngflag が０または１でない error")) << out;
  EXPECT_TRUE(Has(out, "距離の許容誤差が負である error")) << out;
  EXPECT_TRUE(Has(out, "入力された線データに誤りがある error")) << out;
}

// Every kind: the box holds every sample widened by tol and is no larger
// than the kind allows.
TEST_F(CurveBoxTest, EveryKindHoldsItsSamples) {
  std::mt19937 rng(2611);
  std::uniform_real_distribution<double> u(-1, 1);
  const double t[2] = {0.01, 1e-4};
  int dim = 0;
  double box[6];
  for (int k = 0; k < 12; ++k) {
    const double c[3] = {u(rng), u(rng), u(rng)};
    double n[3] = {u(rng), u(rng), 1.0};
    double bx[3] = {n[1], -n[0], 0};
    if (std::hypot(bx[0], bx[1]) < 0.05) bx[0] = 1.0;
    const double ts = 3 * u(rng), te = ts + (u(rng) + 1.2) * 2.5;
    YCrv* ci = nullptr;
    ASSERT_EQ(ygcl00(3, c, n, 1.5, kTol, &ci), 0);
    Keep(ci);
    YCrv* el = nullptr;
    ASSERT_EQ(ygel00(3, c, bx, 2.0, 0.8, n, kTol, &el), 0);
    Keep(el);
    for (YCrv* cv : {ci, el}) {
      ASSERT_EQ(ykcb01(cv, 1, ts, te, t, &dim, box), 0);
      const Box s = Sampled(cv, ts, te, 20000);
      ExpectBetween(box, s, s, t[0], 1e-6, "conic arc");
      ASSERT_EQ(ykcb00(cv, t, box), 0);
      const Box w = Sampled(cv, 0, 2 * kPi, 20000);
      ExpectBetween(box, w, w, t[0], 1e-6, "whole conic");
    }
  }
}

// Free curves: Bezier segments go to the control-point worker, simple knots
// and rational curves to the general worker.
TEST_F(CurveBoxTest, FreeCurvesHoldTheirSamplesInsideTheirControlPoints) {
  const double t[2] = {0.01, 1e-4};
  int dim = 0;
  double box[6];
  const Vec bez = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 0, 4, 1, -1, 5, 3, 0, 6, 0, 2};
  const double bbr[3] = {0, 1, 3};
  YCrv* f = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 2, bez.data(), bbr, 0, kTol, &f), 0);
  Keep(f);
  const Vec brk = {0, 1, 2, 3};
  const std::vector<std::int32_t> mult = {4, 1, 1, 4};
  const Vec cp = {0, 0, 0, 1, 2, 1, 2, -1, 0, 3, 1, -1, 4, 3, 0, 5, -2, 1};
  YCrv* g = nullptr;
  ASSERT_EQ(ygfc01(3, 3, 3, brk.data(), mult.data(), 6, cp.data(), 0, kTol, &g), 0);
  Keep(g);
  const Vec w = {1, 2, 0.5, 1, 3, 1};
  YCrv* r = nullptr;
  ASSERT_EQ(ygfc02(3, 3, 3, brk.data(), mult.data(), 6, cp.data(), w.data(), 0, kTol, &r), 0);
  Keep(r);
  struct C {
    const char* name;
    YCrv* crv;
    Vec cp;
  } cases[] = {{"Bezier", f, bez}, {"simple knots", g, cp}, {"rational", r, cp}};
  for (const C& k : cases) {
    const Box hull = PointsBox(k.cp, 3);
    testing::internal::CaptureStdout();
    const int st = ykcb00(k.crv, t, box);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(st, 0) << k.name;
    ExpectBetween(box, Sampled(k.crv, 0, 3, 20000), hull, t[0], 1e-12, k.name);
    const double ranges[][2] = {{0.3, 0.7}, {0.5, 2.2}, {2.9, 1.1}, {1.0, 2.0}};
    for (const auto& q : ranges) {
      ASSERT_EQ(ykcb01(k.crv, 1, q[0], q[1], t, &dim, box), 0) << k.name;
      ExpectBetween(box, Sampled(k.crv, q[0], q[1], 20000), hull, t[0], 1e-12, k.name);
    }
  }
}

// ---------------------------------------------------------------------------
// Control-point routines
// ---------------------------------------------------------------------------

// De Casteljau point of a Bezier segment, written plainly.
Vec BezPoint(const Vec& cp, int deg, double t) {
  Vec p = cp;
  for (int l = 1; l <= deg; ++l)
    for (int i = 0; i <= deg - l; ++i)
      for (int j = 0; j < 3; ++j)
        p[3 * i + j] = (1 - t) * p[3 * i + j] + t * p[3 * (i + 1) + j];
  return {p[0], p[1], p[2]};
}

TEST(ControlPointCut, DocumentedCases) {
  const double line[6] = {0, 0, 0, 4, 0, 0};
  double f[6];
  ASSERT_EQ(zkcbB0(3, 1, line, 0.25, 0, f), 0);
  ExpectBoxNear(f, {0, 0, 0, 1, 0, 0}, 1e-15, "deg 1 side 0");
  ASSERT_EQ(zkcbB0(3, 1, line, 0.25, 1, f), 0);
  ExpectBoxNear(f, {1, 0, 0, 4, 0, 0}, 1e-15, "deg 1 side 1");
  const double par[9] = {0, 0, 0, 1, 2, 0, 2, 0, 0};
  double g[9];
  ASSERT_EQ(zkcbB0(3, 2, par, 0.5, 0, g), 0);
  const double want[9] = {0, 0, 0, 0.5, 1, 0, 1, 1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(g[i], want[i], 1e-15) << i;
}

TEST(ControlPointCut, PiecesRetraceTheSegment) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> u(-2, 2);
  for (int deg : {1, 2, 3, 5, 9}) {
    Vec cp(static_cast<std::size_t>(3 * (deg + 1)));
    for (double& x : cp) x = u(rng);
    const double t = 0.5 + 0.4 * u(rng) / 2;
    Vec left(cp.size()), right(cp.size());
    ASSERT_EQ(zkcbB0(3, deg, cp.data(), t, 0, left.data()), 0);
    ASSERT_EQ(zkcbB0(3, deg, cp.data(), t, 2, right.data()), 0);
    for (double s : {0.0, 0.2, 0.5, 0.9, 1.0}) {
      const Vec a = BezPoint(left, deg, s), b = BezPoint(cp, deg, s * t);
      const Vec c = BezPoint(right, deg, s), d = BezPoint(cp, deg, t + s * (1 - t));
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(a[static_cast<std::size_t>(j)], b[static_cast<std::size_t>(j)], 1e-13)
            << deg;
        EXPECT_NEAR(c[static_cast<std::size_t>(j)], d[static_cast<std::size_t>(j)], 1e-13)
            << deg;
      }
    }
    // A plane segment: the z slots are not written.
    Vec f(cp.size(), 99.0);
    ASSERT_EQ(zkcbB0(2, deg, cp.data(), t, 0, f.data()), 0);
    for (int i = 0; i <= deg; ++i) {
      EXPECT_EQ(f[static_cast<std::size_t>(3 * i + 2)], 99.0);
      EXPECT_NEAR(f[static_cast<std::size_t>(3 * i)], left[static_cast<std::size_t>(3 * i)], 1e-15);
    }
  }
}

TEST(ControlPointBox, RunsOfSegmentsWrapOnThePeriod) {
  // Four quadratic segments, nine points; each segment's points apart.
  const Vec cp = {0, 0, 0,  1, 5, 0,  2, 0, 1,  3, -4, 0, 4, 0, -2,
                  5, 7, 0,  6, 0, 3,  7, -1, 0, 8, 0, 0};
  double box[6];
  ASSERT_EQ(zkcbB1(3, 2, 4, cp.data(), YPERIODIC, 4, 5, box), 0);
  // Segment 4: points 6..8; segment 1: points 0..2.
  ExpectBoxNear(box, {0, -1, 0, 8, 5, 3}, 0.0, "segments 4 and 1");
  ASSERT_EQ(zkcbB1(3, 2, 4, cp.data(), YOPEN, 2, 3, box), 0);
  ExpectBoxNear(box, {2, -4, -2, 6, 7, 3}, 0.0, "segments 2 and 3");
  ASSERT_EQ(zkcbB1(2, 2, 4, cp.data(), YOPEN, 1, 1, box), 0);
  ExpectBoxNear(box, {0, 0, 0, 2, 5, 0}, 0.0, "plane, segment 1");
}

}  // namespace
