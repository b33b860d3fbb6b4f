// Boundary loops of surfaces made from patch data, for every combination of
// periodic directions and degenerate edges: the loops, their forms, the
// order of their segments, each edge curve against the row or column of the
// grid it comes from, and each pole point against the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using Vec = std::vector<double>;

// Bicubic, 2 x 3 patches: 7 x 10 control points.
constexpr int kMu = 3, kMv = 3, kNsgmu = 2, kNsgmv = 3;
constexpr int kNup = kMu * kNsgmu + 1, kNvp = kMv * kNsgmv + 1;
const Vec kBrku = {0, 1, 2.5};
const Vec kBrkv = {1, 2, 4, 5};

// One piece of an expected loop: an edge curve (row 0, last row, column 0,
// last column) with its range flag, or a point of the grid.
enum Edge { kRow0, kRowN, kCol0, kColN, kPoint };
struct Piece {
  Edge edge;
  int flag;        // YALL or YRALL for a curve
  int i, j;        // grid point of a point loop
};
struct Loop {
  int form;        // YREG or YSING
  std::vector<Piece> pieces;
};

struct LoopCase {
  const char* name;
  int periodu, periodv;   // ygfs00's flags
  bool closeu;            // u rows closed without asking for periodicity
  int poleu, polev;       // 0 none, 1 start, 2 end, 3 both
  std::vector<Loop> loops;
};

Piece C(Edge e, int flag) { return {e, flag, 0, 0}; }
Piece Pt(int i, int j) { return {kPoint, 0, i, j}; }

class PatchLoopTest : public wmtest::WmTest, public ::testing::WithParamInterface<LoopCase> {
 protected:
  void TearDown() override {
    if (srf_ != nullptr) WmFreeSfC(srf_);
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  double* P(int i, int j) { return cp_.data() + 3 * (j * kNup + i); }
  // A wavy grid with the closures and collapsed edges of the case.
  void Grid(const LoopCase& k) {
    cp_.assign(3 * kNup * kNvp, 0.0);
    for (int j = 0; j < kNvp; ++j) {
      for (int i = 0; i < kNup; ++i) {
        double* q = P(i, j);
        q[0] = i + 0.1 * j;
        q[1] = j - 0.05 * i;
        q[2] = std::sin(0.9 * i) * std::cos(0.7 * j);
      }
    }
    auto collapse_col = [&](int i) {
      for (int j = 1; j < kNvp; ++j)
        for (int c = 0; c < 3; ++c) P(i, j)[c] = P(i, 0)[c];
    };
    auto collapse_row = [&](int j) {
      for (int i = 1; i < kNup; ++i)
        for (int c = 0; c < 3; ++c) P(i, j)[c] = P(0, j)[c];
    };
    if (k.poleu & 1) collapse_col(0);
    if (k.poleu & 2) collapse_col(kNup - 1);
    if (k.polev & 1) collapse_row(0);
    if (k.polev & 2) collapse_row(kNvp - 1);
    if (k.periodu || k.closeu) {
      for (int j = 0; j < kNvp; ++j)
        for (int c = 0; c < 3; ++c) P(kNup - 1, j)[c] = P(0, j)[c];
    }
    if (k.periodv) {
      for (int i = 0; i < kNup; ++i)
        for (int c = 0; c < 3; ++c) P(i, kNvp - 1)[c] = P(i, 0)[c];
    }
  }
  // The edge curve c against its row or column of the grid.
  void ExpectEdge(const YCrv* c, const Piece& want, const char* where) {
    SCOPED_TRACE(where);
    const bool row = want.edge == kRow0 || want.edge == kRowN;
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    const YSrfExp* s = srf_->bsrf_p->srf_exp_p;
    EXPECT_EQ(c->ltyp, YFREE);
    EXPECT_EQ(c->prm_range_p->range_flag, want.flag);
    EXPECT_EQ(c->prm_range_p->ts, 0.0);
    EXPECT_EQ(c->prm_range_p->te, 0.0);
    EXPECT_EQ(c->box_effect, YNEFFECT);
    EXPECT_EQ(c->crvpriv_p, nullptr);
    EXPECT_EQ(c->bcrv_p->ctyp, YBFCRV);
    EXPECT_EQ(c->bcrv_p->dim, 3);
    EXPECT_EQ(c->bcrv_p->prm_form, YPRMEXP);
    EXPECT_EQ(e->rat, YNRAT);
    EXPECT_EQ(e->homo, YNO);
    EXPECT_EQ(e->m, row ? kMu : kMv);
    EXPECT_EQ(e->unimlt, e->m);
    EXPECT_EQ(e->nsgm, row ? kNsgmu : kNsgmv);
    EXPECT_EQ(e->form, row ? s->formu : s->formv);
    ASSERT_EQ(e->ncp, row ? kNup : kNvp);
    const Vec& brk = row ? kBrku : kBrkv;
    for (int i = 0; i <= e->nsgm; ++i) EXPECT_EQ(e->bspl_ary_p->brk_p[i], brk[i]);
    EXPECT_EQ(e->bspl_ary_p->knot_p[e->m], brk.front());
    EXPECT_EQ(e->bspl_ary_p->knot_p[e->ncp], brk.back());
    for (int k = 0; k < e->ncp; ++k) {
      const double* g = want.edge == kRow0   ? P(k, 0)
                        : want.edge == kRowN ? P(k, kNvp - 1)
                        : want.edge == kCol0 ? P(0, k)
                                             : P(kNup - 1, k);
      for (int c3 = 0; c3 < 3; ++c3) EXPECT_EQ(e->bspl_ary_p->bspl_cp_p[3 * k + c3], g[c3]);
    }
    // Every edge curve has a page of its own.
    EXPECT_NE(WmInqPID(c), WmInqPID(srf_));
  }
  Vec cp_;
  YSrf* srf_ = nullptr;
};

TEST_P(PatchLoopTest, LoopsHaveTheirShape) {
  const LoopCase& k = GetParam();
  Grid(k);
  const double tol[2] = {0.01, 0.0001};
  ASSERT_EQ(ygfs00(kMu, kMv, kNsgmu, kNsgmv, cp_.data(), kBrku.data(), kBrkv.data(), k.periodu,
                   k.periodv, k.poleu, k.polev, tol, &srf_),
            0);
  const YSrfExp* s = srf_->bsrf_p->srf_exp_p;
  EXPECT_EQ(s->formu, k.periodu ? YPERIODIC : k.closeu ? YCLOSE : YOPEN);
  EXPECT_EQ(s->formv, k.periodv ? YPERIODIC : YOPEN);
  ASSERT_EQ(srf_->n_bnd, static_cast<int>(k.loops.size()));
  if (k.loops.empty()) {
    EXPECT_EQ(srf_->cbnd_p, nullptr);
    return;
  }
  const YCbnd* loop = srf_->cbnd_p;
  for (size_t l = 0; l < k.loops.size(); ++l, loop = loop->next_p) {
    const Loop& want = k.loops[l];
    const std::string where = "loop " + std::to_string(l);
    ASSERT_EQ(loop->bnd_form, want.form) << where;
    ASSERT_EQ(loop->n_sgm, static_cast<int>(want.pieces.size())) << where;
    EXPECT_EQ(loop->srf_p, srf_);
    const YSgm* seg = loop->sgm_p;
    for (size_t p = 0; p < want.pieces.size(); ++p, seg = seg->next_p) {
      const std::string at = where + " segment " + std::to_string(p);
      EXPECT_EQ(seg->slit, 0) << at;
      const Piece& pc = want.pieces[p];
      if (pc.edge == kPoint) {
        ASSERT_EQ(seg->seg_type, YPNTSEG) << at;
        const double* g = P(pc.i, pc.j);
        EXPECT_EQ(seg->xyz_p->x, g[0]) << at;
        EXPECT_EQ(seg->xyz_p->y, g[1]) << at;
        EXPECT_EQ(seg->xyz_p->z, g[2]) << at;
      } else {
        ASSERT_EQ(seg->seg_type, YCRVSEG) << at;
        ASSERT_NE(seg->crv_p, nullptr) << at;
        EXPECT_EQ(seg->prm_crv_p, nullptr) << at;
        ExpectEdge(seg->crv_p, pc, at.c_str());
      }
    }
    EXPECT_EQ(seg, loop->sgm_p) << where << ": the segments form a ring";
  }
  EXPECT_EQ(loop, srf_->cbnd_p) << "the loops form a ring";
}

constexpr int kN = kNvp - 1;
constexpr int kM = kNup - 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, PatchLoopTest,
    ::testing::Values(
        LoopCase{"OpenNoPoles", 0, 0, false, 0, 0,
                 {{YREG, {C(kRow0, YALL), C(kColN, YALL), C(kRowN, YRALL), C(kCol0, YRALL)}}}},
        LoopCase{"OpenPoleAtVStart", 0, 0, false, 0, 1,
                 {{YREG, {C(kColN, YALL), C(kRowN, YRALL), C(kCol0, YRALL)}}}},
        LoopCase{"OpenPoleAtVEnd", 0, 0, false, 0, 2,
                 {{YREG, {C(kRow0, YALL), C(kColN, YALL), C(kCol0, YRALL)}}}},
        LoopCase{"OpenPoleAtUStart", 0, 0, false, 1, 0,
                 {{YREG, {C(kRow0, YALL), C(kColN, YALL), C(kRowN, YRALL)}}}},
        LoopCase{"OpenPolesAtBothUEnds", 0, 0, false, 3, 0,
                 {{YREG, {C(kRow0, YALL), C(kRowN, YRALL)}}}},
        LoopCase{"OpenPolesAtBothVEnds", 0, 0, false, 0, 3,
                 {{YREG, {C(kColN, YALL), C(kCol0, YRALL)}}}},
        LoopCase{"ClosedU", 0, 0, true, 0, 0,
                 {{YREG, {C(kRow0, YALL), C(kColN, YALL), C(kRowN, YRALL), C(kCol0, YRALL)}}}},
        LoopCase{"PeriodicU", 1, 0, false, 0, 0,
                 {{YREG, {C(kRow0, YALL)}}, {YREG, {C(kRowN, YRALL)}}}},
        LoopCase{"PeriodicUPoleAtVStart", 1, 0, false, 0, 1,
                 {{YREG, {C(kRowN, YRALL)}}, {YSING, {Pt(0, 0)}}}},
        LoopCase{"PeriodicUPoleAtVEnd", 1, 0, false, 0, 2,
                 {{YREG, {C(kRow0, YALL)}}, {YSING, {Pt(0, kN)}}}},
        LoopCase{"PeriodicUPolesAtBothVEnds", 1, 0, false, 0, 3,
                 {{YSING, {Pt(0, 0)}}, {YSING, {Pt(0, kN)}}}},
        LoopCase{"PeriodicV", 0, 1, false, 0, 0,
                 {{YREG, {C(kColN, YALL)}}, {YREG, {C(kCol0, YRALL)}}}},
        LoopCase{"PeriodicVPoleAtUStart", 0, 1, false, 1, 0,
                 {{YREG, {C(kColN, YALL)}}, {YSING, {Pt(0, 0)}}}},
        LoopCase{"PeriodicVPoleAtUEnd", 0, 1, false, 2, 0,
                 {{YREG, {C(kCol0, YRALL)}}, {YSING, {Pt(kM, 0)}}}},
        LoopCase{"PeriodicVPolesAtBothUEnds", 0, 1, false, 3, 0,
                 {{YSING, {Pt(0, 0)}}, {YSING, {Pt(kM, 0)}}}},
        LoopCase{"PeriodicBothWays", 1, 1, false, 0, 0, {}}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

// The edge curves of a loop follow one another: each starts where the one
// before ends, in the loop's own direction.
TEST_F(PatchLoopTest, CurvesOfALoopMeetEndToEnd) {
  LoopCase k{"OpenPoleAtUStart", 0, 0, false, 1, 0, {}};
  Grid(k);
  const double tol[2] = {0.01, 0.0001};
  ASSERT_EQ(ygfs00(kMu, kMv, kNsgmu, kNsgmv, cp_.data(), kBrku.data(), kBrkv.data(), 0, 0, 1, 0,
                   tol, &srf_),
            0);
  const YSgm* first = srf_->cbnd_p->sgm_p;
  const YSgm* seg = first;
  do {
    double end[3], start[3];
    ASSERT_EQ(yvtp00(seg->crv_p, 1, end), 0);
    ASSERT_EQ(yvtp00(seg->next_p->crv_p, 0, start), 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(end[c], start[c], 1e-12);
    seg = seg->next_p;
  } while (seg != first);
}

}  // namespace
