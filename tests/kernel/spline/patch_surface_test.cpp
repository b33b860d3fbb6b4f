// Free surfaces made from patch data: forms decided from the grid, pole
// records, knot vectors, boundary loops, the order of the argument checks,
// and evaluation against a tensor Bernstein sum of the grid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using Vec = std::vector<double>;

double Bern(int m, int i, double u) {
  double c = 1.0;
  for (int k = 1; k <= i; ++k) c = c * (m - i + k) / k;
  return c * std::pow(u, i) * std::pow(1 - u, m - i);
}

// Patch data: degrees, breaks and a grid of nup x nvp points.
struct Patches {
  int mu = 1, mv = 1;
  Vec brku, brkv;
  Vec cp;
  int nsgmu() const { return static_cast<int>(brku.size()) - 1; }
  int nsgmv() const { return static_cast<int>(brkv.size()) - 1; }
  int nup() const { return mu * nsgmu() + 1; }
  int nvp() const { return mv * nsgmv() + 1; }
  const double* P(int i, int j) const { return cp.data() + 3 * (j * nup() + i); }
  double* P(int i, int j) { return cp.data() + 3 * (j * nup() + i); }
  // The point at (u, v) by the tensor Bernstein sum of its patch.
  std::array<double, 3> At(double u, double v) const {
    int k = 1, l = 1;
    while (k < nsgmu() && u > brku[k]) ++k;
    while (l < nsgmv() && v > brkv[l]) ++l;
    const double s = (u - brku[k - 1]) / (brku[k] - brku[k - 1]);
    const double t = (v - brkv[l - 1]) / (brkv[l] - brkv[l - 1]);
    std::array<double, 3> r{0, 0, 0};
    for (int b = 0; b <= mv; ++b) {
      for (int a = 0; a <= mu; ++a) {
        const double w = Bern(mu, a, s) * Bern(mv, b, t);
        const double* p = P((k - 1) * mu + a, (l - 1) * mv + b);
        for (int c = 0; c < 3; ++c) r[c] += w * p[c];
      }
    }
    return r;
  }
};

// A wavy grid of the given degrees and breaks.
Patches Wavy(int mu, int mv, Vec brku, Vec brkv) {
  Patches p;
  p.mu = mu;
  p.mv = mv;
  p.brku = std::move(brku);
  p.brkv = std::move(brkv);
  p.cp.resize(3 * p.nup() * p.nvp());
  for (int j = 0; j < p.nvp(); ++j) {
    for (int i = 0; i < p.nup(); ++i) {
      double* q = p.P(i, j);
      q[0] = i + 0.1 * j;
      q[1] = j - 0.05 * i;
      q[2] = std::sin(0.9 * i) * std::cos(0.7 * j);
    }
  }
  return p;
}

class PatchSurfaceTest : public wmtest::WmTest {
 protected:
  int Make(const Patches& p, int periodu, int periodv, int poleu, int polev,
           const double* tol = kTol) {
    srf_ = reinterpret_cast<YSrf*>(1);
    const int st = ygfs00(p.mu, p.mv, p.nsgmu(), p.nsgmv(), p.cp.data(), p.brku.data(),
                          p.brkv.data(), periodu, periodv, poleu, polev, tol, &srf_);
    if (st != 0) {
      EXPECT_EQ(srf_, nullptr);
    }
    return st;
  }
  void TearDown() override {
    if (srf_ != nullptr && srf_ != reinterpret_cast<YSrf*>(1)) WmFreeSfC(srf_);
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  static constexpr double kTol[2] = {0.01, 0.0001};
  YSrf* srf_ = nullptr;
};

TEST_F(PatchSurfaceTest, OnePlanarPatchIsOpenWithBreakKnots) {
  Patches p;
  p.brku = {2, 5};
  p.brkv = {-1, 1};
  p.cp = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
  ASSERT_EQ(Make(p, 0, 0, 0, 0), 0);
  const YSrfExp* e = srf_->bsrf_p->srf_exp_p;
  EXPECT_EQ(e->formu, YOPEN);
  EXPECT_EQ(e->formv, YOPEN);
  EXPECT_EQ(e->ratu, YNRAT);
  EXPECT_EQ(e->homo, YNO);
  EXPECT_EQ(e->unimltu, 1);
  EXPECT_EQ(e->pole_inf_p, nullptr);
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  EXPECT_EQ(std::vector<double>(a->knotu_p, a->knotu_p + 4), (Vec{2, 2, 5, 5}));
  EXPECT_EQ(std::vector<double>(a->knotv_p, a->knotv_p + 4), (Vec{-1, -1, 1, 1}));
  EXPECT_EQ(a->mltu_p, nullptr);
  ASSERT_NE(srf_->parea_p, nullptr);
  EXPECT_EQ(srf_->parea_p->su, 2);
  EXPECT_EQ(srf_->parea_p->eu, 5);
  EXPECT_EQ(srf_->parea_p->sv, -1);
  EXPECT_EQ(srf_->parea_p->ev, 1);
  EXPECT_EQ(srf_->pareaf, YCONBSF);
  EXPECT_EQ(srf_->mtype, YFSRF);
  EXPECT_EQ(srf_->srf_side, TRUE);
  EXPECT_EQ(srf_->box_effect, YNEFFECT);
  EXPECT_EQ(srf_->bsrf_p->prm_form, YPRMEXP);
  EXPECT_EQ(srf_->n_bnd, 1);
  ASSERT_NE(srf_->cbnd_p, nullptr);
  EXPECT_EQ(srf_->cbnd_p->n_sgm, 4);
}

// The boundary loop runs v start, u end, v end, u start, each edge curve in
// its own direction from the end of the one before; the last two run
// against the grid (YRALL) over the grid's own parameters.
TEST_F(PatchSurfaceTest, BoundaryLoopRunsRoundTheGrid) {
  const Patches p = Wavy(3, 2, {0, 1, 2.5}, {1, 2, 4, 5});
  ASSERT_EQ(Make(p, 0, 0, 0, 0), 0);
  const YCbnd* loop = srf_->cbnd_p;
  ASSERT_EQ(loop->n_sgm, 4);
  const double corner[4][2] = {{0, 1}, {2.5, 1}, {2.5, 5}, {0, 5}};
  const int flag[4] = {YALL, YALL, YRALL, YRALL};
  const YSgm* seg = loop->sgm_p;
  for (int k = 0; k < 4; ++k, seg = seg->next_p) {
    ASSERT_EQ(seg->seg_type, YCRVSEG);
    const YCrv* c = seg->crv_p;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ltyp, YFREE);
    EXPECT_EQ(c->prm_range_p->range_flag, flag[k]);
    const double* from = corner[k];
    const double* to = corner[(k + 1) % 4];
    double end[3];
    for (int e = 0; e < 2; ++e) {
      ASSERT_EQ(yvtp00(c, e, end), 0);
      const double* at = e == 0 ? from : to;
      const auto want = p.At(at[0], at[1]);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(end[i], want[i], 1e-12) << k << " end " << e;
    }
    // Inside: the base curve's parameter is the grid's u (rows) or v (columns).
    const bool row = from[1] == to[1];
    for (double f : {0.21, 0.5, 0.77}) {
      const double u = row ? 2.5 * f : from[0];
      const double v = row ? from[1] : 1 + 4 * f;
      const auto want = p.At(u, v);
      double val[3];
      ASSERT_EQ(yvcv00(c->bcrv_p, row ? u : v, 0, val), 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(val[i], want[i], 1e-12) << k << " f " << f;
    }
  }
}

TEST_F(PatchSurfaceTest, SurfaceEvaluatesLikeItsGrid) {
  const Patches p = Wavy(3, 2, {0, 1, 2.5}, {1, 2, 4, 5});
  ASSERT_EQ(Make(p, 0, 0, 0, 0), 0);
  for (double u = 0; u <= 2.5; u += 0.125) {
    for (double v = 1; v <= 5; v += 0.25) {
      const double uv[2] = {u, v};
      double val[3];
      ASSERT_EQ(yvsf13(srf_->bsrf_p, uv, 0, 1, 1, val), 0);
      const auto want = p.At(u, v);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(val[i], want[i], 1e-12) << u << " " << v;
    }
  }
}

TEST_F(PatchSurfaceTest, ClosedRowsGiveClosedOrPeriodicForms) {
  Patches p = Wavy(2, 1, {0, 1, 2}, {0, 1});
  for (int j = 0; j < p.nvp(); ++j) {
    for (int c = 0; c < 3; ++c) p.P(p.nup() - 1, j)[c] = p.P(0, j)[c] + 0.004;
  }
  ASSERT_EQ(Make(p, 0, 0, 0, 0), 0);
  EXPECT_EQ(srf_->bsrf_p->srf_exp_p->formu, YCLOSE);
  EXPECT_EQ(srf_->bsrf_p->srf_exp_p->formv, YOPEN);
  WmFreeSfC(srf_);
  srf_ = nullptr;
  ASSERT_EQ(Make(p, 1, 0, 0, 0), 0);
  EXPECT_EQ(srf_->bsrf_p->srf_exp_p->formu, YPERIODIC);
  EXPECT_EQ(srf_->pareaf, YCONBND);
  // Periodic in u: the loops of the v start and v end edges.
  EXPECT_EQ(srf_->n_bnd, 2);
  EXPECT_EQ(srf_->cbnd_p->n_sgm, 1);
  EXPECT_EQ(srf_->cbnd_p->next_p->n_sgm, 1);
  WmFreeSfC(srf_);
  srf_ = nullptr;
  p.P(p.nup() - 1, 1)[0] += 1.0;  // one row no longer closes
  EXPECT_EQ(Make(p, 1, 0, 0, 0), -4);
}

TEST_F(PatchSurfaceTest, PeriodicInVHasTheLoopsOfTheUEdges) {
  Patches p = Wavy(1, 2, {0, 1}, {0, 1, 2});
  for (int i = 0; i < p.nup(); ++i) {
    for (int c = 0; c < 3; ++c) p.P(i, p.nvp() - 1)[c] = p.P(i, 0)[c];
  }
  ASSERT_EQ(Make(p, 0, 1, 0, 0), 0);
  EXPECT_EQ(srf_->bsrf_p->srf_exp_p->formv, YPERIODIC);
  EXPECT_EQ(srf_->n_bnd, 2);
}

TEST_F(PatchSurfaceTest, PeriodicBothWaysHasNoLoop) {
  Patches p;
  p.brku = {0, 1};
  p.brkv = {0, 1};
  p.cp = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  ASSERT_EQ(Make(p, 1, 1, 0, 0), 0);
  EXPECT_EQ(srf_->n_bnd, 0);
  EXPECT_EQ(srf_->cbnd_p, nullptr);
  EXPECT_EQ(srf_->pareaf, YCONBND);
}

TEST_F(PatchSurfaceTest, CollapsedFirstColumnIsAPoleAtTheStart) {
  Patches p = Wavy(2, 3, {0, 2}, {3, 4});
  for (int j = 1; j < p.nvp(); ++j) {
    for (int c = 0; c < 3; ++c) p.P(0, j)[c] = p.P(0, 0)[c] + 0.001;
  }
  ASSERT_EQ(Make(p, 0, 0, 1, 0), 0);
  const YPoleInf* pi = srf_->bsrf_p->srf_exp_p->pole_inf_p;
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->poleu, YS);
  EXPECT_EQ(pi->polev, YNONE);
  EXPECT_EQ(pi->str_poleu_par, 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(pi->str_poleu_xyz[c], p.P(0, 0)[c]);
  EXPECT_EQ(pi->end_poleu_par, 0);
  EXPECT_EQ(pi->su_nrm_flag, YNEFFECT);
  EXPECT_EQ(pi->str_poleu_nrm[0], 0);
  // The collapsed edge has no segment.
  EXPECT_EQ(srf_->cbnd_p->n_sgm, 3);
  WmFreeSfC(srf_);
  srf_ = nullptr;
  // Poles at both ends of v: the last row collapses too.
  Patches q = Wavy(2, 1, {0, 1}, {0, 1});
  for (int i = 1; i < q.nup(); ++i) {
    for (int c = 0; c < 3; ++c) {
      q.P(i, 0)[c] = q.P(0, 0)[c];
      q.P(i, 1)[c] = q.P(0, 1)[c];
    }
  }
  ASSERT_EQ(Make(q, 0, 0, 0, 3), 0);
  const YPoleInf* qi = srf_->bsrf_p->srf_exp_p->pole_inf_p;
  EXPECT_EQ(qi->polev, YB);
  EXPECT_EQ(qi->end_polev_par, 1);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(qi->end_polev_xyz[c], q.P(0, 1)[c]);
  EXPECT_EQ(srf_->cbnd_p->n_sgm, 2);
}

TEST_F(PatchSurfaceTest, EdgeThatDoesNotCollapseIsRefused) {
  const Patches p = Wavy(2, 1, {0, 1}, {0, 1});
  EXPECT_EQ(Make(p, 0, 0, 2, 0), -4);
  EXPECT_EQ(Make(p, 0, 0, 0, 1), -4);
}

struct BadCase {
  const char* name;
  int degu, nsgmu;
  int periodu, poleu, polev;
  double tol1;
  int want;
};

class PatchSurfaceArgTest : public PatchSurfaceTest,
                            public ::testing::WithParamInterface<BadCase> {};

// The checks run in a fixed order: period, pole, tolerance, degree, count.
TEST_P(PatchSurfaceArgTest, RefusedInOrder) {
  const BadCase& c = GetParam();
  const Patches p = Wavy(1, 1, {0, 1}, {0, 1});
  const double tol[2] = {0.01, c.tol1};
  srf_ = reinterpret_cast<YSrf*>(1);
  const int st = ygfs00(c.degu, 1, c.nsgmu, 1, p.cp.data(), p.brku.data(), p.brkv.data(),
                        c.periodu, 0, c.poleu, c.polev, tol, &srf_);
  EXPECT_EQ(st, c.want);
  EXPECT_EQ(srf_, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatchSurfaceArgTest,
    ::testing::Values(BadCase{"PeriodBeforeAll", 0, 0, 2, 5, 0, 0, -6},
                      BadCase{"PoleBeforeTolerance", 0, 0, 0, 4, 0, 0, -7},
                      BadCase{"PolesBothWays", 1, 1, 0, 1, 2, 0.1, -7},
                      BadCase{"ToleranceBeforeDegree", 0, 0, 0, 0, 0, 0, -31},
                      BadCase{"DegreeBeforeCount", 0, 0, 0, 0, 0, 0.1, -2},
                      BadCase{"Count", 1, 0, 0, 0, 0, 0.1, -3}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

}  // namespace
