// Block grid and registration of concave points of scan sets built in the
// test, the chord thinning of boundary lines against an independent
// distance check, and the release of ridge-line data and scan lines.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "scan/nsscn.h"
#include "tests/boundary/work_page.h"
#include "tests/support/bm_held.h"

namespace {

class GridTest : public BndPageTest {
 protected:
  void SetUp() override {
    BndPageTest::SetUp();
    set_ = NSscnfCtPnSet{{10.0, 20.0}, 1.0, {6, 8}};  // 8 positions along x, 6 along y
    ASSERT_EQ(NSbndCrTIntBk(page_, &set_, &grid_), 0);
  }
  // A scan set of one direction: lines of polylines of points given as
  // (coordinate along the line, concave byte).
  struct Lines {
    std::vector<std::vector<std::vector<NSplbfPlyLPnt>>> pts;
    std::vector<std::vector<NSscnfScnPlyL>> plys;
    std::vector<NSscnfScnLin> lins;
    NSscnfScnSet set{};
  };
  void Build(Lines* l, int dir) {
    l->plys.resize(l->pts.size());
    l->lins.assign(l->pts.size(), NSscnfScnLin{});
    for (size_t f = 0; f < l->pts.size(); ++f) {
      for (auto& v : l->pts[f]) {
        NSscnfScnPlyL p{};
        p.NPNT = static_cast<int>(v.size());
        p.PNTP = v.data();
        l->plys[f].push_back(p);
      }
      l->lins[f].index = static_cast<int>(f);
      l->lins[f].numPly = static_cast<int>(l->plys[f].size());
      l->lins[f].plyA = l->plys[f].data();
    }
    l->set = NSscnfScnSet{static_cast<int>(l->lins.size()), {0, 0}, l->lins.data()};
    (void)dir;
  }
  // A point on scan line f of direction dir at coordinate c along it.
  NSplbfPlyLPnt P(int dir, int f, double c, int ccv) const {
    NSplbfPlyLPnt p{};
    p.ccvflg = static_cast<std::uint8_t>(ccv);
    p.cpntA[dir == 0 ? 0 : 1] = c;
    p.cpntA[dir == 0 ? 1 : 0] = set_.basPosA[dir == 0 ? 1 : 0] + f * set_.pitch;
    return p;
  }
  NSbndfKukaku* Block(NSbndfKukRow* rows, int x, int y) {
    NSbndfKukaku* b = nullptr;
    return NSbndCrTInqBk(page_, grid_, x, y, 0, &b, rows) == 0 ? b : nullptr;
  }

  NSscnfCtPnSet set_{};
  NSbndKukakuDef* grid_ = nullptr;
};

TEST_F(GridTest, GridLiesTwoPitchesAroundTheScanPositions) {
  EXPECT_EQ(grid_->xblknum, 11);
  EXPECT_EQ(grid_->yblknum, 9);
  EXPECT_DOUBLE_EQ(grid_->min[0], 8.0);
  EXPECT_DOUBLE_EQ(grid_->min[1], 18.0);
  EXPECT_DOUBLE_EQ(grid_->max[0], 19.0);
  EXPECT_DOUBLE_EQ(grid_->max[1], 27.0);
}

TEST_F(GridTest, PointTableGrowsByChunks) {
  NSbndfHekInf tbl{};
  int no = -1;
  for (int k = 0; k < 20001; ++k) ASSERT_EQ(NSbndCrTAddPt(page_, 0, k, 2 * k, 0, 0, 0, 0, &no, &tbl), 0);
  EXPECT_EQ(no, 20000);
  EXPECT_EQ(tbl.datnum, 2);
  EXPECT_EQ(tbl.alcpnt, 10);
  NSbndfHekPnt* r = nullptr;
  ASSERT_EQ(NSbndCrTGetPt(&tbl, 20000, &r), 0);
  EXPECT_EQ(r->slno, 20000);
  EXPECT_EQ(r->spno, 40000);
  EXPECT_EQ(NSbndCrTGetPt(&tbl, 20001, &r), -2);
  EXPECT_EQ(NSbndCrTGetPt(&tbl, -1, &r), -2);
}

TEST_F(GridTest, RegistrationOnSidesAndCorners) {
  // Direction 0 (lines y = 20 + f): f = 2 lies on grid line 4.
  Lines lx;
  lx.pts = {{}, {}, {{P(0, 2, 12.5, 0), P(0, 2, 12.5, 1), P(0, 2, 12.5, 1), P(0, 2, 14.0, 1),
                      P(0, 2, 14.0, 1), P(0, 2, 16.0, 0)}}};
  Build(&lx, 0);
  // Direction 1 (lines x = 10 + f): f = 4 (x = 14) meets the node (14, 22)
  // that the second pair of direction 0 took already.
  Lines ly;
  ly.pts = {{}, {}, {}, {}, {{P(1, 4, 21.0, 0), P(1, 4, 22.0, 1), P(1, 4, 22.0, 1)}}};
  Build(&ly, 1);
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukRow* rows = nullptr;
  ASSERT_EQ(NSbndCrTBHdr1(page_, grid_, &lx.set, &ly.set, &tbl, &rows), 0);
  ASSERT_EQ(tbl->pntnum, 3);
  NSbndfHekPnt* h = nullptr;
  ASSERT_EQ(NSbndCrTGetPt(tbl, 0, &h), 0);
  EXPECT_EQ(h->spno, 1);
  EXPECT_EQ(h->trcflg, 0);
  ASSERT_EQ(NSbndCrTGetPt(tbl, 1, &h), 0);
  EXPECT_EQ(h->spno, 3);
  ASSERT_EQ(NSbndCrTGetPt(tbl, 2, &h), 0);
  EXPECT_EQ(h->xyflg, 1);
  EXPECT_EQ(h->trcflg, 1) << "the node was taken from the other direction";
  // Point 0 at x = 12.5 inside block column 4 on grid line 4: the bottom
  // of row 4 and the top of row 3.
  NSbndfKukaku* b = Block(rows, 4, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sideA[2].num, 1);
  EXPECT_EQ(b->sideA[2].pntA[0], 0);
  b = Block(rows, 4, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sideA[3].num, 1);
  // Point 1 at the node (14, 22) = grid node (6, 4): the four corners.
  struct C {
    int x, y, corner;
  };
  for (const C& c : {C{6, 4, 0}, C{5, 4, 1}, C{6, 3, 2}, C{5, 3, 3}}) {
    b = Block(rows, c.x, c.y);
    ASSERT_NE(b, nullptr) << c.x << " " << c.y;
    EXPECT_EQ(b->cornerA[c.corner], 1) << c.x << " " << c.y;
  }
}

TEST_F(GridTest, PairsOpenPerPolylineAndSinglePointsSnapToVertices) {
  // An odd concave point closes no pair across polylines; a point 0.04
  // from a vertex moves into the corners there, one at 0.05 stays.
  Lines lx;
  lx.pts = {{}, {}, {{P(0, 2, 11.0, 0), P(0, 2, 12.96, 1)}, {P(0, 2, 17.5, 1), P(0, 2, 18.0, 0)}},
            {{P(0, 3, 11.0, 0), P(0, 3, 15.05, 1), P(0, 3, 15.05, 1), P(0, 3, 16.0, 0)}}};
  Build(&lx, 0);
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukRow* rows = nullptr;
  ASSERT_EQ(NSbndCrTBHdr1(page_, grid_, &lx.set, nullptr, &tbl, &rows), 0);
  ASSERT_EQ(tbl->pntnum, 3);
  // Point 0 (x = 12.96 on grid line 4, 0.04 from node (5, 4)): corners.
  NSbndfKukaku* b = Block(rows, 4, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sideA[2].num, 0);
  EXPECT_EQ(b->cornerA[1], 0);
  // The neighbour across the side gives up its side point as well; the
  // blocks beyond the vertex were never made, so none is added.
  b = Block(rows, 4, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sideA[3].num, 0);
  EXPECT_EQ(b->cornerA[3], 0);
  EXPECT_EQ(Block(rows, 5, 3), nullptr);
  // Point 2 (x = 15.05, 0.05 from node (7, 5)) stays on its side.
  b = Block(rows, 7, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sideA[2].num, 1);
}

TEST_F(GridTest, DuplicateBlocksAcrossASide) {
  // Two concave points inside one edge: the blocks on both sides hold the
  // same two points; the lower one stays, the upper one is dropped.
  Lines lx;
  lx.pts = {{}, {}, {{P(0, 2, 12.2, 1), P(0, 2, 12.2, 1), P(0, 2, 12.6, 1), P(0, 2, 12.6, 1)}}};
  Build(&lx, 0);
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukRow* rows = nullptr;
  ASSERT_EQ(NSbndCrTBHdr1(page_, grid_, &lx.set, nullptr, &tbl, &rows), 0);
  NSbndfKukaku* lo = Block(rows, 4, 3);
  NSbndfKukaku* hi = Block(rows, 4, 4);
  ASSERT_NE(lo, nullptr);
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(lo->prcflg, 0);
  EXPECT_EQ(hi->prcflg, 1);
  // One concave point only: nothing to trace.
  Lines one;
  one.pts = {{}, {}, {{P(0, 2, 12.2, 1), P(0, 2, 12.2, 1)}}};
  Build(&one, 0);
  EXPECT_EQ(NSbndCrTBHdr1(page_, grid_, &one.set, nullptr, &tbl, &rows), 1);
}

class ChordTest : public ::testing::Test {};

// Distance of x from the segment a-b.
double SegDist(const double* a, const double* b, const double* x) {
  double d[3], w[3], l2 = 0, t = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = b[k] - a[k];
    w[k] = x[k] - a[k];
    l2 += d[k] * d[k];
    t += d[k] * w[k];
  }
  t = l2 > 0 ? std::fmax(0.0, std::fmin(1.0, t / l2)) : 0.0;
  double s = 0;
  for (int k = 0; k < 3; ++k) s += (w[k] - t * d[k]) * (w[k] - t * d[k]);
  return std::sqrt(s);
}

TEST_F(ChordTest, ThinningKeepsEveryDroppedPointNearItsChord) {
  auto pts = [](std::vector<std::array<double, 3>> c) {
    std::vector<NSplbfPlyLPnt> v(c.size());
    for (size_t i = 0; i < c.size(); ++i) {
      for (int k = 0; k < 3; ++k) v[i].cpntA[k] = c[i][k];
    }
    return v;
  };
  int n = 1;
  auto one = pts({{0, 0, 0}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSrmcPlyLMab2(0.1, &n, one.data()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "### NSrmcPlyLMab2 : numpnt = 1\n");
  auto two = pts({{0, 0, 0}, {1, 0, 0}});
  n = 2;
  EXPECT_EQ(NSrmcPlyLMab2(0.1, &n, two.data()), 0);
  EXPECT_EQ(n, 2);
  auto line = pts({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  n = 3;
  ASSERT_EQ(NSrmcPlyLMab2(0.1, &n, line.data()), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(line[1].cpntA[0], 2.0);
  auto corner = pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  n = 3;
  ASSERT_EQ(NSrmcPlyLMab2(0.1, &n, corner.data()), 0);
  EXPECT_EQ(n, 3);
  // A wavy line: every original point lies within tol of the kept chain.
  std::mt19937 g(5);
  std::uniform_real_distribution<double> r(-0.03, 0.03);
  std::vector<std::array<double, 3>> c;
  for (int i = 0; i < 400; ++i) c.push_back({i * 0.05, std::sin(i * 0.05) + r(g), 0.1 * r(g)});
  auto wave = pts(c);
  n = static_cast<int>(wave.size());
  ASSERT_EQ(NSrmcPlyLMab2(0.05, &n, wave.data()), 0);
  EXPECT_LT(n, 200);
  EXPECT_EQ(wave[0].cpntA[0], c.front()[0]);
  EXPECT_EQ(wave[n - 1].cpntA[0], c.back()[0]);
  for (const auto& x : c) {
    double best = 1e300;
    for (int k = 0; k + 1 < n; ++k) best = std::fmin(best, SegDist(wave[k].cpntA, wave[k + 1].cpntA, x.data()));
    EXPECT_LE(best, 0.05 + 1e-12);
  }
}

TEST_F(ChordTest, FoldsAndClosedLoopsKeepTheirFarPoints) {
  // A chord measures the points it skips from itself, not from its line:
  // a fold back beyond its end, a point behind its start, and a loop that
  // closes on its start keep the far points.
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> pts;
    int kept;
  };
  const Case cases[] = {
      {"fold beyond the end", {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}}, 3},
      {"behind the start", {{0, 0, 0}, {-2, 0, 0}, {3, 0, 0}}, 3},
      {"closed on its start", {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, 3},
      {"straight", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 2},
  };
  for (const Case& c : cases) {
    std::vector<NSplbfPlyLPnt> v(c.pts.size());
    for (size_t i = 0; i < c.pts.size(); ++i) {
      for (int k = 0; k < 3; ++k) v[i].cpntA[k] = c.pts[i][k];
    }
    int n = static_cast<int>(v.size());
    ASSERT_EQ(NSrmcPlyLMab2(0.1, &n, v.data()), 0) << c.name;
    EXPECT_EQ(n, c.kept) << c.name;
    for (const auto& x : c.pts) {
      double best = 1e300;
      for (int k = 0; k + 1 < n; ++k) best = std::fmin(best, SegDist(v[k].cpntA, v[k + 1].cpntA, x.data()));
      EXPECT_LE(best, 0.1 + 1e-12) << c.name;
    }
  }
}

TEST(RidgeDataTest, FreesDataAndScanLines) {
  ASSERT_EQ(BmInit(4096), 0);
  korvan_test::BmHeldCheck held;
  held.Note();
  {
    auto* m = static_cast<NSbndfRidLinMng*>(BmCAllocArea(1, sizeof(NSbndfRidLinMng)));
    m->numCon = 1;
    m->conA = static_cast<NSbndfRidLinCon*>(BmCAllocArea(1, sizeof(NSbndfRidLinCon)));
    auto* n1 = static_cast<NSbndfRidLinNod*>(BmCAllocArea(1, sizeof(NSbndfRidLinNod)));
    auto* n2 = static_cast<NSbndfRidLinNod*>(BmCAllocArea(1, sizeof(NSbndfRidLinNod)));
    n1->nextSP = n2;
    n1->plySP = static_cast<NSbndfTrcPly*>(BmCAllocArea(1, sizeof(NSbndfTrcPly)));
    n1->plySP->rgtA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, sizeof(NSplbfPlyLPnt)));
    n1->numPst = 1;
    n1->pstA = static_cast<NSbndfRidLinJoin*>(BmCAllocArea(1, sizeof(NSbndfRidLinJoin)));
    m->conA[0].numNod = 2;
    m->conA[0].nodSP = n1;
    EXPECT_EQ(NSbndDelBPly(m), 0);
  }
  {
    auto* s = static_cast<NSscnfScnSet*>(BmCAllocArea(1, sizeof(NSscnfScnSet)));
    s->numScnLin = 2;
    s->scnLinA = static_cast<NSscnfScnLin*>(BmCAllocArea(1, 2 * sizeof(NSscnfScnLin)));
    s->scnLinA[1].numPly = 1;
    s->scnLinA[1].plyA = static_cast<NSscnfScnPlyL*>(BmCAllocArea(1, sizeof(NSscnfScnPlyL)));
    s->scnLinA[1].plyA[0].PNTP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, sizeof(NSplbfPlyLPnt)));
    NSscnfScnSet* sets[2] = {nullptr, s};
    EXPECT_EQ(NSrmcDelSPly(sets), 0);
    EXPECT_EQ(sets[1], nullptr);
  }
  held.Check();
  BmTerm();
}

}  // namespace
