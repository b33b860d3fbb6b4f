// Joins of loose line ends inside one branch block of pitch 1 over
// [0, 1] x [0, 1]: ends on its sides and corners, each either the end of a
// trace line running out of the block or an untraced concave point, joined
// directly or as a star by connecting lines of two points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "tests/boundary/work_page.h"

namespace {

struct EndSpec {
  int code;     // side code: 0 bottom, 1 right, 2 top, 3 left, 4 .. 7 corners
  double pos;   // position along the side (x on bottom and top, y on the sides)
  double z;     // tool-centre height
  bool traced;  // the end of a trace line (else an untraced point)
};

// The tool centre of an end on the block's boundary.
void Where(const EndSpec& e, double* c) {
  static const double kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  switch (e.code) {
    case 0: c[0] = e.pos, c[1] = 0; break;
    case 1: c[0] = 1, c[1] = e.pos; break;
    case 2: c[0] = e.pos, c[1] = 1; break;
    case 3: c[0] = 0, c[1] = e.pos; break;
    default: c[0] = kCorner[e.code - 4][0], c[1] = kCorner[e.code - 4][1];
  }
  c[2] = e.z;
}

class BranchJoinTest : public BndPageTest {
 protected:
  void SetUp() override {
    BndPageTest::SetUp();
    toolRec_.diamet = 1.0;
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
    cal_.dist = 0.01;
    cal_.ang = 0.01;
    grid_.pitch = 1.0;
    for (auto& c : block_.cornerA) c = -1;
    for (auto& n : block_.nbrA) n = 0;
    block_.branflg = 1;
  }
  void TearDown() override {
    FreeConnectingLines(list_);
    BndPageTest::TearDown();
  }
  // Registers the ends in the block and the line data of each.
  void Build(const std::vector<EndSpec>& specs) {
    const NSbndfCtx ctx{page_, nullptr, nullptr};
    for (const EndSpec& e : specs) {
      int no = -1;
      ASSERT_EQ(NSbndCrTAddPt(page_, 0, 0, 0, 0, e.traced ? 1 : 0, 0, 0, &no, &tbl_), 0);
      pno_.push_back(no);
      if (e.code < 4) {
        const int list = e.code == 0 ? 2 : e.code == 1 ? 1 : e.code == 2 ? 3 : 0;
        side_[list].push_back(no);
      } else {
        const int slot = e.code == 4 ? 0 : e.code == 5 ? 1 : e.code == 6 ? 3 : 2;
        block_.cornerA[slot] = no;
      }
      double c[3];
      Where(e, c);
      NSplbfPlyLPnt a{}, b{};
      for (int x = 0; x < 3; ++x) a.cpntA[x] = b.cpntA[x] = a.tpntA[x] = b.tpntA[x] = c[x];
      a.tpntA[2] -= 0.5;
      b.tpntA[2] -= 0.5;
      a.figId = 100 + no;
      b.figId = 200 + no;
      int st = 99;
      if (!e.traced) {
        NSbndCrDMkLD3(&ctx, &list_, no, &a, &b, &st);
        ASSERT_EQ(st, 0);
        continue;
      }
      // The line runs out of the block, perpendicular to its side (out
      // through the centre's opposite for a corner).
      double out[2] = {c[0] - 0.5, c[1] - 0.5};
      if (e.code < 4) {
        out[0] = e.code == 1 ? 1 : e.code == 3 ? -1 : 0;
        out[1] = e.code == 2 ? 1 : e.code == 0 ? -1 : 0;
      }
      Line& l = lines_.emplace_back();
      l.rgt[0] = l.rgt[1] = a;
      l.lft[0] = l.lft[1] = b;
      for (NSplbfPlyLPnt* p : {&l.rgt[1], &l.lft[1]}) {
        p->cpntA[0] += out[0];
        p->cpntA[1] += out[1];
      }
      l.ply.numPnt = 2;
      l.ply.rgtA = l.rgt;
      l.ply.lftA = l.lft;
      l.ply.sidFlg = 2;
      l.nos[0] = no;
      l.nos[1] = 9000 + no;
      l.lin.num = 2;
      l.lin.pntA = l.nos;
      l.lin.plySP = &l.ply;
      NSbndCrDMkLD1(&ctx, &list_, &l.lin, &st);
      ASSERT_EQ(st, 0);
    }
    for (int s = 0; s < 4; ++s) {
      block_.sideA[s].num = static_cast<std::int32_t>(side_[s].size());
      block_.sideA[s].pntA = side_[s].data();
    }
  }
  // One pass over the block.
  int Pass(int pass) {
    const NSbndfCtx ctx{page_, &grid_, nullptr};
    NSbndfKukaku* blkA[1] = {&block_};
    NSbndfKukInf kuk{1, blkA};
    const int blk[1] = {0};
    int done[1] = {7};
    int st = 99;
    NSbndCrDCvLn1(&ctx, pass, &cal_, &tool_, &tbl_, &kuk, 1, done, blk, &list_, &st);
    done_ = done[0];
    return st;
  }
  struct Made {
    int p0, p1;       // point numbers of the connecting line (-1 a star's centre)
    double c1[3];     // the tool centre of its second point
  };
  std::vector<Made> Lines() const {
    std::vector<Made> out;
    auto* d = static_cast<NSbndfCrDLinDat*>(list_.first);
    for (int k = 0; k < list_.num; ++k, d = d->next) {
      const NSbndfTrcPly* p = d->linSP != nullptr ? d->linSP->plySP : nullptr;
      if (p == nullptr || p->conFlg != 1) continue;
      EXPECT_EQ(p->numPnt, 2);
      Made m{d->linSP->pntA[0], d->linSP->pntA[1], {}};
      std::copy(p->rgtA[1].cpntA, p->rgtA[1].cpntA + 3, m.c1);
      for (int x = 0; x < 3; ++x) EXPECT_EQ(p->rgtA[1].cpntA[x], p->lftA[1].cpntA[x]);
      out.push_back(m);
    }
    return out;
  }
  int TrcFlg(int no) const {
    NSbndfHekPnt* h = nullptr;
    EXPECT_EQ(NSbndCrTGetPt(&tbl_, no, &h), 0);
    return h->trcflg;
  }
  // The block's entries still usable (not complemented).
  int Usable() const {
    int n = 0;
    for (const NSbndfKukSide& s : block_.sideA) {
      for (int q = 0; q < s.num; ++q) n += s.pntA[q] >= 0;
    }
    for (int c : block_.cornerA) n += c >= 0;
    return n;
  }

  struct Line {
    NSplbfPlyLPnt rgt[2], lft[2];
    NSbndfTrcPly ply{};
    NSbndfTrcLin lin{};
    std::int32_t nos[2];
  };
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
  NSkvnfCalCnd cal_{};
  NSbndKukakuDef grid_{};
  NSbndfHekInf tbl_{};
  NSbndfKukaku block_{};
  std::vector<std::int32_t> side_[4];
  std::deque<Line> lines_;
  std::vector<int> pno_;
  NSbndfCrDLst list_{};
  int done_ = 0;
};

// Perimeter parameters: one end on a side sits at its middle, m ends split
// it evenly in counter-clockwise order; corners sit at whole numbers.
TEST_F(BranchJoinTest, PerimeterParametersRunCounterClockwise) {
  Build({{1, 0.7, 0, true}, {1, 0.2, 0, false}, {2, 0.2, 0, false}, {2, 0.5, 0, false},
         {2, 0.8, 0, false}, {0, 0.4, 0, false}, {6, 0, 0, false}, {3, 0.9, 0, false}});
  NSbndfCrDEnds ends{};
  int nbr[8], st = 99;
  NSbndCrDGtBP3(&block_, &tbl_, nbr, &ends, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(ends.num, 8);
  for (int i = 0; i < ends.num; ++i) NSbndCrDGtHL(&list_, ends.pnoA[i], &ends.hlA[i], &ends.sefA[i]);
  NSbndCrDPrClc(&ends);
  // In collection order: left, right (two), bottom, top (three), corner.
  const std::vector<std::pair<int, double>> want = {
      {pno_[7], 3.5},       {pno_[0], 1 + 2.0 / 3}, {pno_[1], 1 + 1.0 / 3}, {pno_[5], 0.5},
      {pno_[2], 2.75},      {pno_[3], 2.5},         {pno_[4], 2.25},        {pno_[6], 2.0}};
  for (int i = 0; i < ends.num; ++i) {
    EXPECT_EQ(ends.pnoA[i], want[i].first) << i;
    EXPECT_NEAR(ends.prmA[i], want[i].second, 1e-12) << i;
  }
  // The arcs between the bottom end and the upper-right corner.
  int fwd[50], bwd[50], nf = 0, nb = 0;
  NSbndCrDGtNP(3, 7, ends.num, ends.prmA, &nf, fwd, &nb, bwd);
  EXPECT_EQ(std::vector<int>(fwd, fwd + nf), (std::vector<int>{2, 1}));
  EXPECT_EQ(std::vector<int>(bwd, bwd + nb), (std::vector<int>{0, 4, 5, 6}));
}

// Grouping by level: a raised end far off is upper, an end far off at the
// lowest end's level is lower; the same ends moved below zero group the
// same way (levels are compared by their difference).
TEST_F(BranchJoinTest, GroupsByLevelAlsoBelowZero) {
  const NSbndfCtx ctx{page_, &grid_, nullptr};
  for (double shift : {0.0, -100.0}) {
    const double C[4][3] = {{0, 0, 1}, {1, 0.5, 1.05}, {3, 0, 3}, {6, 0, 1.1}};
    double c[4][3], ta[4][3], tb[4][3];
    for (int i = 0; i < 4; ++i) {
      for (int x = 0; x < 3; ++x) c[i][x] = ta[i][x] = tb[i][x] = C[i][x];
      c[i][2] += shift;
      ta[i][2] += shift - 0.5;
      tb[i][2] += shift - 0.5;
    }
    int up[4], lo[4], nu = 0, nl = 0;
    NSbndCrDGrpDv(&ctx, &cal_, &tool_, 4, c, ta, tb, &nu, up, &nl, lo);
    EXPECT_EQ(std::vector<int>(lo, lo + nl), (std::vector<int>{0, 1, 3})) << shift;
    EXPECT_EQ(std::vector<int>(up, up + nu), (std::vector<int>{2})) << shift;
  }
}

// A line through the block: its two ends are joined directly, both used,
// the block done and no longer a branch block.
TEST_F(BranchJoinTest, TwoEndsAreJoinedDirectly) {
  Build({{3, 0.4, 2, true}, {1, 0.6, 2, true}});
  ASSERT_EQ(Pass(0), 0);
  const auto made = Lines();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].p0, pno_[0]);
  EXPECT_EQ(made[0].p1, pno_[1]);
  EXPECT_EQ(made[0].c1[0], 1.0);
  EXPECT_EQ(made[0].c1[1], 0.6);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(block_.branflg, 0);
  EXPECT_EQ(Usable(), 0);
  EXPECT_EQ(TrcFlg(pno_[0]) + TrcFlg(pno_[1]), 2);
}

// Four ends in pairs on two sides: mode 1 joins the outer two and the
// inner two, two straight lines across the block.
TEST_F(BranchJoinTest, FourEndsOnTwoSidesJoinAcross) {
  Build({{0, 0.3, 2, true}, {0, 0.7, 2, true}, {2, 0.3, 2, true}, {2, 0.7, 2, true}});
  ASSERT_EQ(Pass(0), 0);
  const auto made = Lines();
  ASSERT_EQ(made.size(), 2u);
  std::vector<std::pair<int, int>> got;
  for (const Made& m : made) got.emplace_back(std::min(m.p0, m.p1), std::max(m.p0, m.p1));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{pno_[0], pno_[2]}, {pno_[1], pno_[3]}}));
  EXPECT_EQ(done_, 1);
}

// A crossing of two lines (four ends on four sides): the pairs found by the
// directions cross each other, so all four meet at a star's centre, the mean
// of the four ends.
TEST_F(BranchJoinTest, CrossingBecomesAStar) {
  Build({{3, 0.5, 2, true}, {1, 0.5, 2, true}, {0, 0.5, 2, true}, {2, 0.5, 2, true}});
  ASSERT_EQ(Pass(0), 0);
  const auto made = Lines();
  ASSERT_EQ(made.size(), 4u);
  for (const Made& m : made) {
    EXPECT_EQ(m.p1, -1);
    EXPECT_NEAR(m.c1[0], 0.5, 1e-12);
    EXPECT_NEAR(m.c1[1], 0.5, 1e-12);
    EXPECT_NEAR(m.c1[2], 2.0, 1e-12);
  }
  EXPECT_EQ(done_, 1);
}

// A T: two traced ends whose rays meet inside the block give the star's
// centre in x and y; the untraced third end joins there too.
TEST_F(BranchJoinTest, ThreeEndsMeetWhereTheRaysCross) {
  Build({{3, 0.5, 2, true}, {0, 0.3, 2, true}, {2, 0.6, 2.3, false}});
  ASSERT_EQ(Pass(0), 0);
  const auto made = Lines();
  ASSERT_EQ(made.size(), 3u);
  for (const Made& m : made) {
    EXPECT_NEAR(m.c1[0], 0.3, 1e-9);
    EXPECT_NEAR(m.c1[1], 0.5, 1e-9);
    EXPECT_NEAR(m.c1[2], 2.1, 1e-12);
  }
}

// Ends that make no line: a block whose points have no line data is done
// at once; a single continuing end is just used (and the last one left
// with it); ends on two levels wait for the projection.
TEST_F(BranchJoinTest, BlocksLeftWithoutNewLines) {
  struct Case {
    const char* name;
    std::vector<EndSpec> ends;
    bool noData;
    bool noNeighbours;
    int done, usable;
  };
  const std::vector<Case> cases = {
      {"no line data", {{3, 0.5, 2, false}, {1, 0.5, 2, false}}, true, false, 1, 2},
      {"one continuing end", {{3, 0.5, 2, true}, {1, 0.5, 2, false}}, false, true, 1, 0},
      {"two levels", {{3, 0.5, 2, true}, {1, 0.5, 9, true}, {0, 0.5, 2, true}}, false, false, 0,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    lines_.clear();
    pno_.clear();
    for (auto& s : side_) s.clear();
    list_ = NSbndfCrDLst{};
    tbl_ = NSbndfHekInf{};
    block_ = NSbndfKukaku{};
    SetUp();
    if (c.noNeighbours) {
      for (auto& n : block_.nbrA) n = -1;
    }
    Build(c.ends);
    if (c.noData) list_ = NSbndfCrDLst{};
    ASSERT_EQ(Pass(1), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(done_, c.done);
    EXPECT_EQ(Usable(), c.usable);
  }
}

// Four continuing untraced ends beside a fifth that does not continue (the
// left side leads nowhere) wait in pass 0 and become a star in pass 1; the
// fifth, left over, is used with them.
TEST_F(BranchJoinTest, FourUntracedEndsWaitForTheSecondPass) {
  Build({{3, 0.5, 2, false}, {1, 0.3, 2, false}, {1, 0.7, 2, false}, {0, 0.5, 2, false},
         {2, 0.5, 2, false}});
  block_.nbrA[0] = -1;
  ASSERT_EQ(Pass(0), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(done_, 0);
  EXPECT_EQ(Usable(), 5);
  ASSERT_EQ(Pass(1), 0);
  const auto made = Lines();
  ASSERT_EQ(made.size(), 4u);
  for (const Made& m : made) {
    EXPECT_NE(m.p0, pno_[0]);
    EXPECT_NEAR(m.c1[0], (1 + 1 + 0.5 + 0.5) / 4.0, 1e-12);
    EXPECT_NEAR(m.c1[1], (0.3 + 0.7 + 0 + 1) / 4.0, 1e-12);
  }
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(Usable(), 0);
}

// More ends than the arrays hold: the block is left alone and nothing is
// written past the arrays (the sanitizer would see it).
TEST_F(BranchJoinTest, TooManyEndsLeaveTheBlockAlone) {
  std::vector<EndSpec> ends;
  for (int k = 0; k < NSBND_CRD_ENDMAX + 3; ++k) ends.push_back({0, (k + 1.0) / 60.0, 2, false});
  Build(ends);
  NSbndfCrDEnds e{};
  int nbr[8], st = 99;
  NSbndCrDGtBP3(&block_, &tbl_, nbr, &e, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(e.num, 0);
  ASSERT_EQ(Pass(1), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Usable(), NSBND_CRD_ENDMAX + 3);
}

// The two lists: a closed line and a line without an end on a branch
// block's boundary go to the ND list, a line with such an end and every
// untraced point to the line data; trim flags start cleared.
TEST_F(BranchJoinTest, TraceLinesAreSortedIntoTheTwoLists) {
  Build({{3, 0.5, 2, false}, {1, 0.5, 2, false}});
  const int onBlock = pno_[0];
  std::vector<NSplbfPlyLPnt> pts(2);
  pts[1].cpntA[0] = 1.0;
  NSbndfTrcPly ply{};
  ply.numPnt = 2;
  ply.rgtA = ply.lftA = pts.data();
  std::int32_t nos[3][2] = {{onBlock, onBlock}, {500, onBlock}, {500, 501}};
  NSbndfTrcLin lin[3]{};
  NSbndfTrcDat trc{3, &lin[0], &lin[2]};
  for (int k = 0; k < 3; ++k) {
    lin[k].num = 2;
    lin[k].pntA = nos[k];
    lin[k].plySP = &ply;
    lin[k].stTrm = lin[k].edTrm = 1;
    lin[k].next = k < 2 ? &lin[k + 1] : nullptr;
  }
  NSplbfPlyLPnt hi{}, lo{};
  std::int32_t untraced[1] = {77};
  NSbndfPntTrcDat pnt{1, untraced, &hi, &lo};
  NSbndfHekInf* tbl = &tbl_;
  NSbndfKukaku* blkA[1] = {&block_};
  NSbndfKukInf kuk{1, blkA};
  NSbndfCrDLst dat{}, nd{};
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  int st = 99;
  NSbndCrDMkLDt(&ctx, tbl, &pnt, &kuk, &trc, &dat, &nd, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nd.num, 2);
  EXPECT_EQ(static_cast<NSbndfCrDND*>(nd.first)->linSP, &lin[0]);
  EXPECT_EQ(static_cast<NSbndfCrDND*>(nd.last)->linSP, &lin[2]);
  ASSERT_EQ(dat.num, 2);
  EXPECT_EQ(static_cast<NSbndfCrDLinDat*>(dat.first)->linSP, &lin[1]);
  EXPECT_EQ(static_cast<NSbndfCrDLinDat*>(dat.last)->linSP, nullptr);
  EXPECT_EQ(static_cast<NSbndfCrDLinDat*>(dat.last)->st.pno, 77);
  for (const NSbndfTrcLin& l : lin) EXPECT_EQ(l.stTrm + l.edTrm, 0);
  NSbndCrDFrDtL(&dat);
  NSbndCrDFrNDt(&nd);
}

}  // namespace
