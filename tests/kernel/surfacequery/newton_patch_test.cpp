// Newton iteration on free surfaces: its exits (convergence, a foot on the
// border of the domain, the step limit, a second-derivative matrix that is
// not positive definite or singular), the step rules on their own, the
// packet-table and limited variants, and the search from a start through
// the entry.  Small surfaces whose nearest points are known in closed form,
// and the plain evaluator and brute-force reference of the fixture.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/bezier_net_fixture.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using bnet::V3;

class NewtonPatchTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

// One bicubic patch S(u, v) = (u, v, a (u^2 + v^2)) over [-1, 1]^2, exact:
// the Bezier ordinates of u^2 on [-1, 1] in degree 3 are 1, -1/3, -1/3, 1.
void Bowl(bnet::Net& n, double a) {
  const double x[4] = {-1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0};
  const double q[4] = {1.0, -1.0 / 3.0, -1.0 / 3.0, 1.0};
  n.mu = n.mv = 3;
  n.nsgmu = n.nsgmv = 1;
  n.bu = {-1.0, 1.0};
  n.bv = {-1.0, 1.0};
  n.cp.clear();
  for (int b = 0; b < 4; ++b)
    for (int c = 0; c < 4; ++c) n.cp.insert(n.cp.end(), {x[c], x[b], a * (q[c] + q[b])});
  n.Link();
}

// One bicubic patch S(u, v) = (1 - u, k (v - u^2), 0) from the blossoms of
// u, u^2 and v: the squared distance from the origin is the curved valley
// (1 - u)^2 + k^2 (v - u^2)^2 with its minimum at (1, 1).
void Valley(bnet::Net& n, double k, double ua, double ub, double va, double vb) {
  n.mu = n.mv = 3;
  n.nsgmu = n.nsgmv = 1;
  n.bu = {ua, ub};
  n.bv = {va, vb};
  n.cp.clear();
  for (int l = 0; l < 4; ++l)
    for (int c = 0; c < 4; ++c) {
      double us[3], vs[3];
      for (int i = 0; i < 3; ++i) {
        us[i] = i < c ? ub : ua;
        vs[i] = i < l ? vb : va;
      }
      const double b1 = (us[0] + us[1] + us[2]) / 3.0;
      const double b2 = (us[0] * us[1] + us[0] * us[2] + us[1] * us[2]) / 3.0;
      const double v1 = (vs[0] + vs[1] + vs[2]) / 3.0;
      n.cp.insert(n.cp.end(), {1.0 - b1, k * (v1 - b2), 0.0});
    }
  n.Link();
}

double Grad(const bnet::Net& n, const V3& p, const double* uv, int dir) {
  double o[18];
  bnet::Eval(n, uv[0], uv[1], o);
  const double* t = o + 3 + 3 * dir;
  return (o[0] - p[0]) * t[0] + (o[1] - p[1]) * t[1] + (o[2] - p[2]) * t[2];
}

// Number of Newton steps that the traced run wrote.
int TracedSteps(const std::vector<std::string>& lines) {
  int n = 0;
  for (const std::string& l : lines)
    if (l.find("step") != std::string::npos && l.find("given up") == std::string::npos) ++n;
  return n;
}

TEST_F(NewtonPatchTest, PlainEvaluatorAgreesWithTheSurfaceEvaluator) {
  // The fixture's reference rests on its own Bernstein evaluator.
  bnet::Net n;
  bnet::HeightNet(n, 4, 5, 3, 2, bnet::Hills);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> ru(n.bu.front(), n.bu.back()), rv(n.bv.front(), n.bv.back());
  for (int k = 0; k < 50; ++k) {
    const double uv[2] = {ru(rng), rv(rng)};
    double a[18], b[18];
    bnet::Eval(n, uv[0], uv[1], a);
    ASSERT_EQ(yvsf13(&n.bsrf, uv, 2, -1, -1, b), 0);
    for (int i = 0; i < 18; ++i) EXPECT_NEAR(a[i], b[i], 1e-9 * (1.0 + std::fabs(b[i]))) << i;
  }
}

TEST_F(NewtonPatchTest, ConvergesToTheFootInside) {
  bnet::Net n;
  Bowl(n, 0.5);
  struct Case {
    const char* name;
    V3 p;
    double iuv[2];
  } cases[] = {
      {"above the middle", {0.3, -0.2, 0.4}, {0.0, 0.0}},
      {"start far off", {-0.4, 0.5, 0.7}, {0.9, -0.9}},
      {"below the bowl", {0.2, 0.1, -1.0}, {-0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double uv[2];
    ASSERT_EQ(ynpsR6(c.p.data(), &n.bsrf, c.iuv, uv), 0);
    // The run stops once both gradient terms lie below 1e-6.
    EXPECT_LT(std::fabs(Grad(n, c.p, uv, 0)), 1e-6);
    EXPECT_LT(std::fabs(Grad(n, c.p, uv, 1)), 1e-6);
    const bnet::Ref ref = bnet::BruteNearest(n, c.p, 20, 10);
    EXPECT_NEAR(uv[0], ref.u, 1e-5);
    EXPECT_NEAR(uv[1], ref.v, 1e-5);
    EXPECT_NEAR(std::sqrt(bnet::Dist2(n, c.p, uv[0], uv[1])), ref.dist, 1e-10);
  }
  // A start on the surface stays where it is.
  const V3 on = bnet::Point(n, 0.25, -0.5);
  const double iuv[2] = {0.25, -0.5};
  double uv[2];
  ASSERT_EQ(ynpsR6(on.data(), &n.bsrf, iuv, uv), 0);
  EXPECT_EQ(uv[0], 0.25);
  EXPECT_EQ(uv[1], -0.5);
}

TEST_F(NewtonPatchTest, FootOnTheBorderAndStartsOutsideTheRange) {
  bnet::Net n;
  Bowl(n, 0.5);
  struct Case {
    const char* name;
    V3 p;
    double iuv[2];
    int fixed;         // direction held at the border (-1 both, a corner)
    double border[2];  // its value(s)
  } cases[] = {
      {"beyond u = 1", {1.8, 0.2, 0.3}, {0.0, 0.0}, 0, {1.0, 0.0}},
      {"beyond v = -1", {-0.3, -1.7, 0.2}, {0.5, 0.5}, 1, {-1.0, 0.0}},
      {"start clamped", {1.8, 0.2, 0.3}, {-5.0, 7.0}, 0, {1.0, 0.0}},
      {"corner", {2.0, 2.0, 0.5}, {0.0, 0.0}, -1, {1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double uv[2];
    ASSERT_EQ(ynpsR6(c.p.data(), &n.bsrf, c.iuv, uv), 0);
    if (c.fixed < 0) {
      EXPECT_EQ(uv[0], c.border[0]);
      EXPECT_EQ(uv[1], c.border[1]);
    } else {
      EXPECT_EQ(uv[c.fixed], c.border[0]);
      EXPECT_LT(std::fabs(Grad(n, c.p, uv, 1 - c.fixed)), 1e-6);
    }
    const bnet::Ref ref = bnet::BruteNearest(n, c.p, 20, 10);
    EXPECT_NEAR(std::sqrt(bnet::Dist2(n, c.p, uv[0], uv[1])), ref.dist, 1e-9);
  }
}

TEST_F(NewtonPatchTest, MaximumAtTheStartIsLeftForAMinimum) {
  // Above the focal point of the bowl the distance has a maximum at the
  // middle: the second-derivative matrix is negative definite there and
  // the run steps along an eigenvector onto the ring of minima
  // u^2 + v^2 = (2 a p - 1) / (2 a^2).
  bnet::Net n;
  Bowl(n, 1.0);
  const V3 p{0.0, 0.0, 1.0};
  const double iuv[2] = {0.0, 0.0};
  double uv[2];
  ASSERT_EQ(ynpsR6(p.data(), &n.bsrf, iuv, uv), 0);
  EXPECT_NEAR(uv[0] * uv[0] + uv[1] * uv[1], 0.5, 1e-5);
  EXPECT_NEAR(std::sqrt(bnet::Dist2(n, p, uv[0], uv[1])), std::sqrt(0.75), 1e-9);
}

TEST_F(NewtonPatchTest, ExitsByGradientAndByTheStepLimit) {
  // At the focal point of the bowl the distance grows like u^4 along u:
  // the Newton step shrinks u by a third each time until both gradient
  // terms fall below 1e-6 (2 u^3 < 1e-6), where the step is zero.
  bnet::Net n;
  Bowl(n, 1.0);
  const V3 p{0.0, 0.0, 0.5};
  const double iuv[2] = {0.9, 0.0};
  double uv[2];
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n80707\n");
  ASSERT_EQ(ynpsR6(p.data(), &n.bsrf, iuv, uv), 0);
  EXPECT_LT(TracedSteps(cap.Stop()), 40);
  EXPECT_LT(2.0 * std::fabs(uv[0] * uv[0] * uv[0]), 1e-6);
  EXPECT_GT(std::fabs(uv[0]), 1e-3);
  EXPECT_EQ(uv[1], 0.0);

  // In a long curved valley the steps stay short: the run ends after its
  // 40 steps with status 0, downhill but short of the minimum at (1, 1);
  // a second run from there goes on downhill.
  bnet::Net val;
  Valley(val, 100.0, -4.0, 2.0, -2.0, 17.0);
  const V3 o{0.0, 0.0, 0.0};
  const double s1[2] = {1.9, 1.0};
  cap.Start("SNAP ON\n80707\n");
  ASSERT_EQ(ynpsR6(o.data(), &val.bsrf, s1, uv), 0);
  EXPECT_EQ(TracedSteps(cap.Stop()), 40);
  const double f0 = bnet::Dist2(val, o, s1[0], s1[1]), f1 = bnet::Dist2(val, o, uv[0], uv[1]);
  EXPECT_LT(f1, f0);
  EXPECT_GT(std::fabs(uv[0] - 1.0) + std::fabs(uv[1] - 1.0), 1e-3);
  double uv2[2];
  ASSERT_EQ(ynpsR6(o.data(), &val.bsrf, uv, uv2), 0);
  EXPECT_LT(bnet::Dist2(val, o, uv2[0], uv2[1]), f1);
}

TEST_F(NewtonPatchTest, StepRules) {
  // Tangent-plane step: the foot of the point on the plane through S
  // spanned by Su and Sv, in parameter units.
  double val[18] = {0, 0, 0, 2, 0, 0, 1, 1, 0};
  const double p[3] = {3, 2, 5};
  double diff[3] = {-3, -2, -5}, duv[2];
  ynpsR14(p, val, diff, duv);
  EXPECT_NEAR(duv[0], 0.5, 1e-12);
  EXPECT_NEAR(duv[1], 2.0, 1e-12);
  // Parallel tangents: the step along Sv alone.
  double par[18] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  ynpsR14(p, par, diff, duv);
  EXPECT_NEAR(duv[0], 0.0, 1e-12);
  EXPECT_NEAR(duv[1], 1.5, 1e-12);
  // No tangents at all: no step.
  double none[18] = {};
  ynpsR14(p, none, diff, duv);
  EXPECT_EQ(duv[0], 0.0);
  EXPECT_EQ(duv[1], 0.0);

  // Eigen decomposition of H: H e = lambda e, larger value first, unit
  // orthogonal vectors, and the gradient along them.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> r(-2.0, 2.0);
  for (int k = 0; k < 100; ++k) {
    const double fu = r(rng), fv = r(rng), fuu = r(rng), fuv = k % 10 == 0 ? 0.0 : r(rng),
                 fvv = k % 20 == 0 ? fuu : r(rng);
    double ev[2], e[4], ef[2];
    ynpsR19(fu, fv, fuu, fuv, fvv, ev, e, ef);
    EXPECT_GE(ev[0], ev[1]);
    for (int m = 0; m < 2; ++m) {
      const double* x = e + 2 * m;
      EXPECT_NEAR(x[0] * x[0] + x[1] * x[1], 1.0, 1e-12);
      EXPECT_NEAR(fuu * x[0] + fuv * x[1], ev[m] * x[0], 1e-9);
      EXPECT_NEAR(fuv * x[0] + fvv * x[1], ev[m] * x[1], 1e-9);
      EXPECT_NEAR(ef[m], x[0] * fu + x[1] * fv, 1e-12);
    }
  }

  // Border rule: u at its upper end with the descent pointing out holds u
  // and steps in v alone; inside nothing is blocked.
  const double bu[2] = {0, 1}, bv[2] = {0, 2};
  const double* brk[2] = {bu, bv};
  const int nsgm[2] = {1, 1};
  const double period[2] = {-1, -2};
  const double at_end[2] = {1.0, 0.5}, inside[2] = {0.5, 0.5};
  EXPECT_EQ(ynpsR11(nsgm, brk, period, at_end, -1.0, 0.4, 2.0, 0.0, 2.0, duv), 0);
  EXPECT_EQ(duv[0], 0.0);
  EXPECT_NEAR(duv[1], -0.2, 1e-15);
  EXPECT_EQ(ynpsR11(nsgm, brk, period, inside, -1.0, 0.4, 2.0, 0.0, 2.0, duv), 1);
  // Periodic u is never held.
  const double per[2] = {1, -2};
  EXPECT_EQ(ynpsR11(nsgm, brk, per, at_end, -1.0, 0.4, 2.0, 0.0, 2.0, duv), 1);
}

TEST_F(NewtonPatchTest, StartFoldsIntoAPeriodicDirection) {
  const double bu[3] = {0, 1, 2}, bv[2] = {0, 1};
  const double* brk[2] = {bu, bv};
  const int nsgm[2] = {2, 1};
  const double period[2] = {2, -1};
  const double iuv[2] = {5.5, -3.0};
  double uv[2];
  int sgm[2];
  ynpsRs(iuv, nsgm, brk, period, sgm, uv);
  EXPECT_DOUBLE_EQ(uv[0], 1.5);
  EXPECT_EQ(uv[1], 0.0);
  EXPECT_EQ(sgm[0], 2);
  EXPECT_EQ(sgm[1], 1);
}

TEST_F(NewtonPatchTest, PacketTableAndLimitedVariants) {
  bnet::Net n;
  bnet::HeightNet(n, 4, 4, 3, 2, bnet::Hills);
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 4, 4, &tbl), 0);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> ru(n.bu.front(), n.bu.back()), rv(n.bv.front(), n.bv.back());
  for (int k = 0; k < 30; ++k) {
    const double u = ru(rng), v = rv(rng);
    const V3 s = bnet::Point(n, u, v), nr = bnet::Normal(n, u, v);
    const V3 p{s[0] + 0.3 * nr[0], s[1] + 0.3 * nr[1], s[2] + 0.3 * nr[2]};
    const double iuv[2] = {ru(rng), rv(rng)};
    double a[2], b[2], c[2], d[2];
    ASSERT_EQ(ynpsR6(p.data(), &n.bsrf, iuv, a), 0);
    ASSERT_EQ(ynpsF6(p.data(), &n.bsrf, tbl, iuv, b), 0);
    // With a limit above every distance the limited runs are the plain ones.
    ASSERT_EQ(ynpsD10(p.data(), &n.bsrf, 0, nullptr, iuv, 1e30, c), 0);
    ASSERT_EQ(ynpsD10(p.data(), &n.bsrf, 1, tbl, iuv, 1e30, d), 0);
    EXPECT_EQ(c[0], a[0]);
    EXPECT_EQ(c[1], a[1]);
    EXPECT_EQ(d[0], b[0]);
    EXPECT_EQ(d[1], b[1]);
    // Both evaluators lead to the same foot.
    EXPECT_NEAR(std::sqrt(bnet::Dist2(n, p, a[0], a[1])), std::sqrt(bnet::Dist2(n, p, b[0], b[1])),
                1e-9);
  }
  EXPECT_EQ(yvfsD2(tbl), 0);

  // A run that goes past its third step farther than the limit is given
  // up; one that stops at its first step is not tested against it.
  bnet::Net bowl;
  Bowl(bowl, 1.0);
  const V3 focal{0.0, 0.0, 0.5};
  const double iuv[2] = {0.9, 0.0};
  double uv[2];
  EXPECT_EQ(ynpsD10(focal.data(), &bowl.bsrf, 0, nullptr, iuv, 0.0, uv), 1);
  const V3 on = bnet::Point(bowl, 0.9, 0.0);
  EXPECT_EQ(ynpsD10(on.data(), &bowl.bsrf, 0, nullptr, iuv, 0.0, uv), 0);
  EXPECT_EQ(uv[0], 0.9);
}

TEST_F(NewtonPatchTest, RationalSurfaceIsRefused) {
  bnet::Net n;
  Bowl(n, 1.0);
  n.exp.ratv = YRAT;
  const double p[3] = {0, 0, 1}, iuv[2] = {0, 0};
  double uv[2] = {9, 9};
  EXPECT_EQ(ynpsR6(p, &n.bsrf, iuv, uv), -50);
  EXPECT_EQ(ynpsF6(p, &n.bsrf, nullptr, iuv, uv), -50);
  EXPECT_EQ(ynpsD10(p, &n.bsrf, 1, nullptr, iuv, 1.0, uv), -50);
  EXPECT_EQ(uv[0], 9);
  EXPECT_EQ(uv[1], 9);
}

// The entry from a start runs the iteration on surfaces the patch walk does
// not take, and keeps the local answer near the start.
TEST_F(NewtonPatchTest, SearchFromAStartThroughTheEntry) {
  bnet::Net n;
  bnet::HeightNet(n, 4, 4, 3, 2, bnet::Ripples);
  const bnet::Grid grid = bnet::MakeGrid(n);
  const double tol[2] = {1e-6, 1e-4};
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> ru(n.bu.front(), n.bu.back()), rv(n.bv.front(), n.bv.back());
  for (int k = 0; k < 40; ++k) {
    const double u = ru(rng), v = rv(rng);
    const V3 s = bnet::Point(n, u, v), nr = bnet::Normal(n, u, v);
    const V3 p{s[0] + 0.2 * nr[0], s[1] + 0.2 * nr[1], s[2] + 0.2 * nr[2]};
    const bnet::Ref ref = bnet::BruteNearest(n, grid, p);
    const double iuv[2] = {ref.u + 0.01, ref.v - 0.01};
    double hpnt[3], huv[2], hdist;
    int hstat = -1;
    ASSERT_EQ(ynps11(p.data(), &n.bsrf, iuv, tol, hpnt, huv, &hdist, &hstat), 0);
    EXPECT_NEAR(hdist, ref.dist, 1e-8);
    EXPECT_NEAR(huv[0], ref.u, 1e-5);
    EXPECT_NEAR(huv[1], ref.v, 1e-5);
    const bool inside = ref.u > n.bu.front() && ref.u < n.bu.back() && ref.v > n.bv.front() &&
                        ref.v < n.bv.back();
    if (inside) {
      EXPECT_EQ(hstat, 0);
    }
  }
}

}  // namespace
