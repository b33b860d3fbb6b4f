// Joining of boundary lines end to end. The lines are cut from one known
// polyline (or several), laid out in the list in various orders and
// directions; the joined line must give back the polyline's tool centres
// forwards or backwards, keep every right touch point on the right of its
// running direction, and keep the joint point the joining rules name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "tests/boundary/work_page.h"

namespace {

constexpr double kDist = 0.01;
constexpr double kTol = 0.01;
constexpr double kDia = 10.0;

// One point of the reference polyline: a gentle arc in the xy plane, so
// that no three points are collinear and no two ends are close by chance.
void RefPoint(double s, double* p) {
  p[0] = 10.0 * std::sin(s / 10.0);
  p[1] = 10.0 - 10.0 * std::cos(s / 10.0);
  p[2] = 0.5 * s;
}

class RidgeJoinTest : public BndPageTest {
 protected:
  void SetUp() override {
    BndPageTest::SetUp();
    toolRec_.diamet = kDia;
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
    cal_.dist = kDist;
    cal_.dist2 = kDist * kDist;
    cal_.tol = kTol;
  }
  void TearDown() override {
    // The point records stay the fixture's, also when a node took one.
    for (auto& l : owned_) {
      if (l->ply.rgtA != nullptr) BmFreeArea(l->ply.rgtA);
      if (l->ply.lftA != nullptr) BmFreeArea(l->ply.lftA);
    }
    lines_.clear();
    owned_.clear();
    list_ = NSbndfCrDLst{};
    BndPageTest::TearDown();
  }

  // A line through the reference points at parameters sA (in running
  // order), tagged: point m has figId tag * 100 + m. The side of the
  // reference polyline's running direction is fixed: forwards its right
  // touch lies at -y, so a line that runs backwards has it at +y.
  NSbndfCrDND* AddLine(const std::vector<double>& sA, int tag, std::uint8_t side) {
    auto line = std::make_unique<Line>();
    const int n = static_cast<int>(sA.size());
    NSbndfTrcPly* ply = &line->ply;
    ply->numPnt = n;
    if (n > 0) {
      ply->rgtA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * sizeof(NSplbfPlyLPnt)));
      ply->lftA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * sizeof(NSplbfPlyLPnt)));
    }
    const bool back = n >= 2 && sA[1] < sA[0];
    for (int x = 0; x < 3; ++x) {
      ply->box[2 * x] = 1e30;
      ply->box[2 * x + 1] = -1e30;
    }
    for (int m = 0; m < n; ++m) {
      NSplbfPlyLPnt& r = ply->rgtA[m];
      NSplbfPlyLPnt& l = ply->lftA[m];
      RefPoint(sA[m], r.cpntA);
      std::memcpy(l.cpntA, r.cpntA, sizeof r.cpntA);
      r.figId = l.figId = tag * 100 + m;
      std::memcpy(r.tpntA, r.cpntA, sizeof r.cpntA);
      std::memcpy(l.tpntA, r.cpntA, sizeof r.cpntA);
      r.tpntA[1] += back ? 1.0 : -1.0;
      l.tpntA[1] += back ? -1.0 : 1.0;
      for (int x = 0; x < 3; ++x) {
        ply->box[2 * x] = std::fmin(ply->box[2 * x], r.cpntA[x]);
        ply->box[2 * x + 1] = std::fmax(ply->box[2 * x + 1], r.cpntA[x]);
      }
    }
    ply->sidFlg = side;
    line->lin.plySP = ply;
    line->nd.linSP = &line->lin;
    NSbndfCrDND* nd = &line->nd;
    nd->prev = static_cast<NSbndfCrDND*>(list_.last);
    if (list_.last != nullptr) static_cast<NSbndfCrDND*>(list_.last)->next = nd;
    else list_.first = nd;
    list_.last = nd;
    ++list_.num;
    owned_.push_back(std::move(line));
    lines_.push_back(&owned_.back()->lin);
    return nd;
  }
  // Parameters from a to b (either way) in steps of 1.
  static std::vector<double> Range(int a, int b) {
    std::vector<double> s;
    for (int v = a;; v += a < b ? 1 : -1) {
      s.push_back(v);
      if (v == b) break;
    }
    return s;
  }

  int Join(int mode, double gap = 0.0) {
    const NSbndfCtx ctx{page_, nullptr, nullptr};
    int st = 99;
    NSbndCrRCon(&ctx, mode, &cal_, &tool_, nullptr, gap, &list_, &st);
    return st;
  }
  std::vector<NSbndfCrDND*> Nodes() const {
    std::vector<NSbndfCrDND*> v;
    const NSbndfCrDND* prev = nullptr;
    for (auto* nd = static_cast<NSbndfCrDND*>(list_.first); nd != nullptr; nd = nd->next) {
      EXPECT_EQ(nd->prev, prev);
      prev = nd;
      v.push_back(nd);
    }
    EXPECT_EQ(list_.last, prev);
    EXPECT_EQ(static_cast<int>(v.size()), list_.num);
    return v;
  }

  // The line runs through the reference points of sA exactly, with its
  // right touches on the right of its running direction.
  static void ExpectRuns(const NSbndfTrcPly* ply, const std::vector<double>& sA) {
    ASSERT_EQ(ply->numPnt, static_cast<int>(sA.size()));
    const bool back = sA[1] < sA[0];
    for (int m = 0; m < ply->numPnt; ++m) {
      double q[3];
      RefPoint(sA[m], q);
      for (int x = 0; x < 3; ++x) {
        EXPECT_NEAR(ply->rgtA[m].cpntA[x], q[x], 1e-12) << "point " << m;
        EXPECT_NEAR(ply->lftA[m].cpntA[x], q[x], 1e-12) << "point " << m;
      }
      EXPECT_NEAR(ply->rgtA[m].tpntA[1] - q[1], back ? 1.0 : -1.0, 1e-12) << "point " << m;
      EXPECT_NEAR(ply->lftA[m].tpntA[1] - q[1], back ? -1.0 : 1.0, 1e-12) << "point " << m;
      EXPECT_EQ(ply->rgtA[m].figId, ply->lftA[m].figId);
    }
  }

  struct Line {
    NSbndfTrcPly ply{};
    NSbndfTrcLin lin{};
    NSbndfCrDND nd{};
  };
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
  NSkvnfCalCnd cal_{};
  NSbndfCrDLst list_{};
  std::vector<std::unique_ptr<Line>> owned_;
  std::vector<NSbndfTrcLin*> lines_;
};

// Two pieces of the reference polyline 0..6 meeting at 3, in every pairing
// of ends and side flags.
struct PairCase {
  const char* name;
  int iFrom, iTo, cFrom, cTo;  // the first listed line (i) and the second (c)
  std::uint8_t iSide, cSide;
  bool joined;
  bool forwards;    // the result runs 0 .. 6
  int keptTag;      // the line whose joint point stays (1 i, 2 c)
  std::uint8_t side;
};
const PairCase kPairs[] = {
    {"EndToStart", 0, 3, 3, 6, 0, 0, true, true, 2, 0},
    {"StartToEnd", 3, 6, 0, 3, 0, 2, true, true, 1, 2},
    {"StartToStartIFixed", 3, 6, 3, 0, 2, 0, true, true, 1, 2},
    {"StartToStartIFree", 3, 6, 3, 0, 0, 2, true, false, 2, 2},
    {"EndToEndIFixed", 0, 3, 6, 3, 2, 0, true, true, 1, 2},
    {"EndToEndIFree", 0, 3, 6, 3, 0, 0, true, false, 2, 0},
    {"StartToEndBothFixed", 3, 6, 0, 3, 2, 2, true, true, 1, 2},
    {"StartToStartBothFixed", 3, 6, 3, 0, 2, 2, false, true, 0, 2},
    {"EndToEndBothFixed", 0, 3, 6, 3, 2, 2, false, true, 0, 2},
};

class RidgeJoinPairTest : public RidgeJoinTest,
                          public ::testing::WithParamInterface<PairCase> {};

TEST_P(RidgeJoinPairTest, JoinsTouchingEnds) {
  const PairCase& c = GetParam();
  NSbndfCrDND* ni = AddLine(Range(c.iFrom, c.iTo), 1, c.iSide);
  NSbndfCrDND* nc = AddLine(Range(c.cFrom, c.cTo), 2, c.cSide);
  ASSERT_EQ(Join(0), 0);
  const auto nodes = Nodes();
  if (!c.joined) {
    ASSERT_EQ(nodes.size(), 2u);
    ExpectRuns(ni->linSP->plySP, Range(c.iFrom, c.iTo));
    ExpectRuns(nc->linSP->plySP, Range(c.cFrom, c.cTo));
    return;
  }
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0], ni);
  EXPECT_EQ(ni->done, 0);
  const NSbndfTrcPly* ply = ni->linSP->plySP;
  ExpectRuns(ply, c.forwards ? Range(0, 6) : Range(6, 0));
  EXPECT_EQ(ply->rgtA[3].figId / 100, c.keptTag);
  EXPECT_EQ(ply->sidFlg, c.side);
  const NSbndfTrcPly* gone = nc->linSP->plySP;
  EXPECT_EQ(gone->numPnt, 0);
  EXPECT_EQ(gone->rgtA, nullptr);
  EXPECT_EQ(gone->lftA, nullptr);
  // The box spans the whole polyline.
  double lo[3], hi[3];
  RefPoint(0, lo);
  RefPoint(6, hi);
  for (int x = 0; x < 3; ++x) {
    EXPECT_DOUBLE_EQ(ply->box[2 * x], std::fmin(lo[x], hi[x]));
    EXPECT_DOUBLE_EQ(ply->box[2 * x + 1], std::fmax(lo[x], hi[x]));
  }
}
INSTANTIATE_TEST_SUITE_P(Pairs, RidgeJoinPairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// A polyline cut into four pieces, listed in a shuffled order with mixed
// directions, comes back as one line through all its points.
struct ChainCase {
  const char* name;
  int order[4];  // which piece each listed line is (piece p spans 3p .. 3p + 3)
  bool rev[4];
};
const ChainCase kChains[] = {
    {"InOrder", {0, 1, 2, 3}, {false, false, false, false}},
    {"Shuffled", {2, 0, 3, 1}, {false, true, true, false}},
    {"MiddleFirst", {1, 3, 0, 2}, {true, false, false, true}},
    {"Reversed", {3, 2, 1, 0}, {true, true, true, true}},
};
class RidgeJoinChainTest : public RidgeJoinTest,
                           public ::testing::WithParamInterface<ChainCase> {};
TEST_P(RidgeJoinChainTest, GrowsAtBothEnds) {
  const ChainCase& c = GetParam();
  for (int q = 0; q < 4; ++q) {
    const int a = 3 * c.order[q], b = a + 3;
    AddLine(c.rev[q] ? Range(b, a) : Range(a, b), q + 1, 0);
  }
  ASSERT_EQ(Join(0), 0);
  const auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  const NSbndfTrcPly* ply = nodes[0]->linSP->plySP;
  ASSERT_EQ(ply->numPnt, 13);
  double p0[3];
  RefPoint(0, p0);
  const bool forwards = std::fabs(ply->rgtA[0].cpntA[0] - p0[0]) < 1e-9 &&
                        std::fabs(ply->rgtA[0].cpntA[2] - p0[2]) < 1e-9;
  ExpectRuns(ply, forwards ? Range(0, 12) : Range(12, 0));
}
INSTANTIATE_TEST_SUITE_P(Chains, RidgeJoinChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RidgeJoinTest, ThreeCloseEndsStayOpenInBothModes) {
  // Two pieces of the polyline and a third line ending at their joint.
  AddLine(Range(0, 3), 1, 0);
  AddLine(Range(3, 6), 2, 0);
  NSbndfCrDND* third = AddLine({3, 3}, 3, 0);
  // Make the third a real line: from the joint out along +z.
  third->linSP->plySP->rgtA[1].cpntA[2] += 2.0;
  third->linSP->plySP->lftA[1].cpntA[2] += 2.0;
  ASSERT_EQ(Join(0), 0);
  EXPECT_EQ(Nodes().size(), 3u);
  ASSERT_EQ(Join(1, 10 * kDist), 0);
  const auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 3u);
  for (auto* nd : nodes) EXPECT_EQ(nd->linSP->plySP->numPnt, nd == third ? 2 : 4);
}

TEST_F(RidgeJoinTest, ClosedLinesAreNeverJoined) {
  // A closed loop 0 .. 6 .. 0 (the last point back at the first), a line
  // ending at its start, and a closed two-point line that leaves the list.
  std::vector<double> loop = Range(0, 6);
  NSbndfCrDND* closed = AddLine(loop, 1, 0);
  NSbndfTrcPly* cp = closed->linSP->plySP;
  cp->rgtA[6].cpntA[0] = cp->lftA[6].cpntA[0] = cp->rgtA[0].cpntA[0];
  cp->rgtA[6].cpntA[1] = cp->lftA[6].cpntA[1] = cp->rgtA[0].cpntA[1];
  cp->rgtA[6].cpntA[2] = cp->lftA[6].cpntA[2] = cp->rgtA[0].cpntA[2];
  NSbndfCrDND* open = AddLine(Range(-3, 0), 2, 0);
  NSbndfCrDND* tiny = AddLine({20, 20}, 3, 0);
  ASSERT_EQ(Join(0), 0);
  auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0], closed);
  EXPECT_EQ(nodes[1], open);
  EXPECT_EQ(cp->numPnt, 7);
  EXPECT_EQ(open->linSP->plySP->numPnt, 4);
  EXPECT_EQ(tiny->linSP->plySP->numPnt, 2);
  // Mode 1 with a wide gap limit does not bridge to it either.
  ASSERT_EQ(Join(1, 1.0), 0);
  nodes = Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(open->linSP->plySP->numPnt, 4);
}

TEST_F(RidgeJoinTest, ShortLinesAreDroppedAndFewLinesLeftAlone) {
  NSbndfCrDND* one = AddLine({0}, 1, 0);
  NSbndfCrDND* two = AddLine(Range(0, 3), 2, 0);
  ASSERT_EQ(Join(0), 0);
  const auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(one->done, 1);
  EXPECT_EQ(one->linSP->plySP->numPnt, 0);
  EXPECT_EQ(two->done, 0);
  EXPECT_EQ(two->linSP->plySP->numPnt, 4);
}

TEST_F(RidgeJoinTest, NullListFails) {
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  int st = 0;
  NSbndCrRCon(&ctx, 0, &cal_, &tool_, nullptr, 0.0, nullptr, &st);
  EXPECT_EQ(st, -1);
}

TEST_F(RidgeJoinTest, MoreNearEndsThanTheCandidateListHolds) {
  // 103 lines leave one point in different directions: every end there is
  // ambiguous, nothing is joined, and nothing is written past the list.
  for (int q = 0; q < 103; ++q) {
    NSbndfCrDND* nd = AddLine({0, 0}, q, 0);
    NSbndfTrcPly* ply = nd->linSP->plySP;
    const double a = 2.0 * M_PI * q / 103.0;
    ply->rgtA[1].cpntA[0] = ply->lftA[1].cpntA[0] = 3.0 * std::cos(a);
    ply->rgtA[1].cpntA[1] = ply->lftA[1].cpntA[1] = 3.0 * std::sin(a);
  }
  ASSERT_EQ(Join(0), 0);
  EXPECT_EQ(Nodes().size(), 103u);
  for (auto& l : owned_) EXPECT_EQ(l->ply.numPnt, 2);
}

// Mode 1 closes gaps shorter than one bridge step without bridge points,
// keeping both end points; gaps above the limit stay open.
TEST_F(RidgeJoinTest, ShortGapJoinsWithoutBridgePoints) {
  const double step = 2.0 * std::sqrt(kTol * (kDia - kTol));  // about 0.63
  // The reference parameter advances about one unit of length per unit.
  NSbndfCrDND* a = AddLine(Range(0, 3), 1, 0);
  AddLine({3.5, 4.5, 5.5}, 2, 0);
  ASSERT_GT(step, 0.5);  // the gap 3 .. 3.5 is below one step
  ASSERT_EQ(Join(1, 0.4), 0);  // the gap is above this limit
  EXPECT_EQ(Nodes().size(), 2u);
  ASSERT_EQ(Join(1, 1.0), 0);
  const auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0], a);
  ExpectRuns(a->linSP->plySP, {0, 1, 2, 3, 3.5, 4.5, 5.5});
}

// ---------------------------------------------------------------------------
// Connection into continuous ridge lines
// ---------------------------------------------------------------------------
class RidgeConnectTest : public RidgeJoinTest {
 protected:
  void TearDown() override {
    if (mng_ != nullptr) {
      // The point records are the fixture's: free everything else.
      for (int c = 0; c < mng_->numCon; ++c) {
        NSbndfRidLinNod* nod = mng_->conA[c].nodSP;
        for (int k = 0; k < mng_->conA[c].numNod; ++k) {
          NSbndfRidLinNod* next = nod->nextSP;
          if (nod->preA != nullptr) BmFreeArea(nod->preA);
          if (nod->pstA != nullptr) BmFreeArea(nod->pstA);
          BmFreeArea(nod);
          nod = next;
        }
      }
      BmFreeArea(mng_->conA);
      BmFreeArea(mng_);
      mng_ = nullptr;
    }
    RidgeJoinTest::TearDown();
  }
  // A line that carries a concave point (mark 1 on its left side).
  NSbndfCrDND* AddRidge(const std::vector<double>& sA, int tag, std::uint8_t side) {
    NSbndfCrDND* nd = AddLine(sA, tag, side);
    nd->linSP->plySP->lftA[sA.size() / 2].ccvflg = 1;
    return nd;
  }
  int Connect(const NSkvnfBndSlvPrm* prm = nullptr) {
    const NSbndfCtx ctx{page_, nullptr, prm};
    int st = 99;
    NSbndCrRMain(&ctx, &cal_, &tool_, nullptr, &list_, &mng_, &st);
    return st;
  }
  // The joins of one end as (node id, end) pairs.
  static std::vector<std::pair<int, int>> Joins(int num, const NSbndfRidLinJoin* arr) {
    std::vector<std::pair<int, int>> v;
    for (int q = 0; q < num; ++q) v.push_back({arr[q].nodSP->id, arr[q].end});
    return v;
  }
  // The node ids of continuous line c, in chain order.
  std::vector<int> Chain(int c) const {
    std::vector<int> v;
    const NSbndfRidLinNod* nod = mng_->conA[c].nodSP;
    for (int k = 0; k < mng_->conA[c].numNod; ++k, nod = nod->nextSP) v.push_back(nod->id);
    return v;
  }
  NSbndfRidLinMng* mng_ = nullptr;
};
using Joined = std::vector<std::pair<int, int>>;

TEST_F(RidgeConnectTest, EmptyAndNullLists) {
  EXPECT_EQ(Connect(), 0);
  EXPECT_EQ(mng_, nullptr);
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  int st = 0;
  NSbndCrRMain(&ctx, &cal_, &tool_, nullptr, nullptr, &mng_, &st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(mng_, nullptr);
}

TEST_F(RidgeConnectTest, NoConcavePointMeansNoLine) {
  NSbndfCrDND* a = AddLine(Range(0, 3), 1, 0);
  NSbndfCrDND* b = AddLine(Range(5, 8), 2, 0);
  b->linSP->plySP->lftA[1].ccvflg = 2;  // a candidate does not count
  EXPECT_EQ(Connect(), 1);
  EXPECT_EQ(mng_, nullptr);
  for (NSbndfCrDND* nd : {a, b}) {
    EXPECT_EQ(nd->done, 1);
    EXPECT_EQ(nd->linSP->plySP->numPnt, 0);
  }
}

// Two fixed-direction lines meeting end to end stay two lines of one
// continuous line; a far line is a continuous line of its own; a line
// without a concave point is dropped.
TEST_F(RidgeConnectTest, LinesThatMeetAreGrouped) {
  NSbndfCrDND* a = AddRidge(Range(0, 3), 1, 2);
  NSbndfCrDND* far = AddRidge(Range(10, 12), 2, 0);
  NSbndfCrDND* plain = AddLine(Range(20, 22), 3, 0);
  NSbndfCrDND* b = AddRidge(Range(6, 3), 4, 2);
  NSbndfTrcPly* pa = a->linSP->plySP;
  NSbndfTrcPly* pb = b->linSP->plySP;
  ASSERT_EQ(Connect(), 0);
  ASSERT_NE(mng_, nullptr);
  ASSERT_EQ(mng_->numCon, 2);
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 2}));
  EXPECT_EQ(Chain(1), (std::vector<int>{1}));
  const NSbndfRidLinNod* na = mng_->conA[0].nodSP;
  const NSbndfRidLinNod* nb = na->nextSP;
  EXPECT_EQ(na->plySP, pa);
  EXPECT_EQ(nb->plySP, pb);
  EXPECT_EQ(Joins(na->numPre, na->preA), Joined{});
  EXPECT_EQ(Joins(na->numPst, na->pstA), (Joined{{2, 2}}));
  EXPECT_EQ(Joins(nb->numPst, nb->pstA), (Joined{{0, 2}}));
  const NSbndfRidLinNod* nf = mng_->conA[1].nodSP;
  EXPECT_EQ(nf->numPre + nf->numPst, 0);
  // The records went over to the nodes; the plain line was dropped.
  EXPECT_EQ(a->linSP->plySP, nullptr);
  EXPECT_EQ(far->linSP->plySP, nullptr);
  EXPECT_EQ(plain->done, 1);
  EXPECT_EQ(plain->linSP->plySP->numPnt, 0);
  double lo[3], hi[3];
  RefPoint(0, lo);
  RefPoint(6, hi);
  for (int x = 0; x < 3; ++x) {
    EXPECT_DOUBLE_EQ(mng_->conA[0].box[2 * x], std::fmin(lo[x], hi[x]));
    EXPECT_DOUBLE_EQ(mng_->conA[0].box[2 * x + 1], std::fmax(lo[x], hi[x]));
  }
}

// Three lines from one point each list the two others at that end; a line
// starting on a closed loop's start lists the loop with both ends.
TEST_F(RidgeConnectTest, BranchAndClosedLoop) {
  AddRidge({3, 4, 5}, 1, 0);
  NSbndfCrDND* up = AddRidge({3, 3}, 2, 0);
  NSbndfTrcPly* pu = up->linSP->plySP;
  pu->rgtA[1].cpntA[2] = pu->lftA[1].cpntA[2] = pu->rgtA[0].cpntA[2] + 2.0;
  AddRidge({3, 2, 1}, 3, 0);
  NSbndfCrDND* loop = AddRidge(Range(20, 26), 4, 0);
  NSbndfTrcPly* pl = loop->linSP->plySP;
  std::memcpy(pl->rgtA[6].cpntA, pl->rgtA[0].cpntA, sizeof pl->rgtA[0].cpntA);
  std::memcpy(pl->lftA[6].cpntA, pl->rgtA[0].cpntA, sizeof pl->rgtA[0].cpntA);
  AddRidge({20, 21.5, 22}, 5, 0);
  NSbndfTrcPly* tail = owned_.back()->lin.plySP;
  // The fifth line starts on the loop's start and leaves it upwards.
  for (int m = 1; m < 3; ++m) {
    tail->rgtA[m].cpntA[2] = tail->lftA[m].cpntA[2] = pl->rgtA[0].cpntA[2] + m;
  }
  ASSERT_EQ(Connect(), 0);
  ASSERT_NE(mng_, nullptr);
  ASSERT_EQ(mng_->numCon, 2);
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Chain(1), (std::vector<int>{3, 4}));
  const NSbndfRidLinNod* n0 = mng_->conA[0].nodSP;
  const NSbndfRidLinNod* n1 = n0->nextSP;
  const NSbndfRidLinNod* n2 = n1->nextSP;
  EXPECT_EQ(Joins(n0->numPre, n0->preA), (Joined{{1, 1}, {2, 1}}));
  EXPECT_EQ(Joins(n1->numPre, n1->preA), (Joined{{0, 1}, {2, 1}}));
  EXPECT_EQ(Joins(n2->numPre, n2->preA), (Joined{{0, 1}, {1, 1}}));
  EXPECT_EQ(n0->numPst + n1->numPst + n2->numPst, 0);
  const NSbndfRidLinNod* nl = mng_->conA[1].nodSP;
  const NSbndfRidLinNod* nt = nl->nextSP;
  EXPECT_EQ(nl->plySP->clsFlg, 1);
  EXPECT_EQ(Joins(nl->numPre, nl->preA), (Joined{{4, 1}}));
  EXPECT_EQ(nl->numPst, 0);
  EXPECT_EQ(Joins(nt->numPre, nt->preA), (Joined{{3, 3}}));
}

// The second join pass runs only when the connection distance exceeds
// DISTANCE.
TEST_F(RidgeConnectTest, GapPassFollowsTheConnectionDistance) {
  for (double condist : {0.0, 1.0}) {
    SCOPED_TRACE(condist);
    NSkvnfBndSlvPrm prm = *NSbndSlvPrm();
    prm.condist = condist;
    AddRidge(Range(0, 3), 1, 0);
    AddRidge({3.5, 4.5, 5.5}, 2, 0);
    ASSERT_EQ(Connect(&prm), 0);
    ASSERT_NE(mng_, nullptr);
    EXPECT_EQ(mng_->numCon, condist > 0 ? 1 : 2);
    EXPECT_EQ(mng_->conA[0].nodSP->plySP->numPnt, condist > 0 ? 7 : 4);
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------------------
// Clean-up: dummy points and trimming
// ---------------------------------------------------------------------------
// Lines with dummy points ('D' on the right copy, 'd' on the left copy, '.'
// a real point) split into the runs of at least 2 real points: the first
// stays the line, the others follow in new lines at the list's end.
struct DummyCase {
  const char* name;
  const char* pattern;
  std::vector<std::vector<int>> lines;  // point numbers per line, in list order
};
class RidgeDummyTest : public RidgeJoinTest, public ::testing::WithParamInterface<DummyCase> {};
TEST_P(RidgeDummyTest, SplitsAtDummies) {
  const DummyCase& c = GetParam();
  const int n = static_cast<int>(std::strlen(c.pattern));
  NSbndfCrDND* first = AddLine(Range(0, n - 1), 1, 2);
  NSbndfTrcPly* ply = first->linSP->plySP;
  for (int m = 0; m < n; ++m) {
    if (c.pattern[m] == 'D') ply->rgtA[m].shapetyp = 5;
    if (c.pattern[m] == 'd') ply->lftA[m].shapetyp = 5;
  }
  NSbndfCrDND* other = AddLine(Range(20, 22), 2, 0);  // no dummy: left alone
  int st = 99;
  {
    const NSbndfCtx ctx{page_, nullptr, nullptr};
    NSbndCrRDlDmy(&ctx, &list_, &st);
  }
  ASSERT_EQ(st, 0);
  std::vector<std::vector<int>> got;
  std::vector<NSbndfTrcPly*> made;
  for (NSbndfCrDND* nd : Nodes()) {
    NSbndfTrcPly* p = nd->linSP->plySP;
    if (nd == other) {
      EXPECT_EQ(p->numPnt, 3);
      continue;
    }
    if (nd != first) made.push_back(p);
    if (nd->done != 0) {
      EXPECT_EQ(p->numPnt, 0);
      continue;
    }
    std::vector<int> ids;
    for (int m = 0; m < p->numPnt; ++m) {
      EXPECT_EQ(p->rgtA[m].figId, p->lftA[m].figId);
      EXPECT_EQ(p->sidFlg, 2);
      ids.push_back(p->rgtA[m].figId % 100);
    }
    got.push_back(ids);
  }
  EXPECT_EQ(got, c.lines);
  for (NSbndfTrcPly* p : made) {
    BmFreeArea(p->rgtA);
    BmFreeArea(p->lftA);
    BmFreeArea(p);
  }
}
const DummyCase kDummies[] = {
    {"NoDummy", "....", {{0, 1, 2, 3}}},
    {"BothEnds", "D...d", {{1, 2, 3}}},
    {"Middle", "..D..", {{0, 1}, {3, 4}}},
    {"SinglePointRunsGo", ".D.d.", {}},
    {"ThreeRuns", "D.d..D...d..", {{3, 4}, {6, 7, 8}, {10, 11}}},
};
INSTANTIATE_TEST_SUITE_P(Dummies, RidgeDummyTest, ::testing::ValuesIn(kDummies),
                         [](const auto& info) { return std::string(info.param.name); });

// Every request for memory of the split failing in turn: a failure status,
// and nothing of a new line that could not be made stays taken (the lines
// made before the failure stay in the list and are given back here).
TEST_F(RidgeJoinTest, DummySplitGivesBackWhatItTookOnEveryFailure) {
  for (std::int64_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    NSbndfCrDND* first = AddLine(Range(0, 7), 1, 2);
    NSbndfTrcPly* ply = first->linSP->plySP;
    ply->rgtA[2].shapetyp = 5;
    ply->lftA[5].shapetyp = 5;
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    int st = 99;
    BmFailNth(nth);
    {
      const NSbndfCtx ctx{page_, nullptr, nullptr};
      NSbndCrRDlDmy(&ctx, &list_, &st);
    }
    const bool fired = BmFailFired();
    BmFailNth(0);
    int made = 0;
    for (NSbndfCrDND* nd : Nodes()) {
      if (nd == first) continue;
      NSbndfTrcPly* p = nd->linSP->plySP;
      BmFreeArea(p->rgtA);
      BmFreeArea(p->lftA);
      BmFreeArea(p);
      ++made;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas);
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(made, 2);  // runs 3 4 and 6 7 follow the first line's 0 1
      break;
    }
    EXPECT_EQ(st, -1);
    ASSERT_LT(nth, 100);
    TearDown();
    SetUp();
  }
}

// Trimming by distance on points at x = 0 .. 5 (y 0, z 3), from a point at
// height 0: mode 2 measures in the plane, mode 0 in space.
TEST(RidgeTrim, TrimsByDistance) {
  struct Case {
    const char* name;
    int mode, side;
    double px, len;
    int first, num;  // the points kept (num 0: emptied)
    double dist;
  };
  const Case cases[] = {
      {"start: three within", 2, 0, 0, 2.5, 2, 4, 2},
      {"start: only the first within", 2, 0, 0, 0.5, 0, 6, 0},
      {"start: none within", 2, 0, -10, 1, 0, 6, 0},
      {"start: all but the last within", 2, 0, 0, 4.5, 0, 0, 4},
      {"start: in space all beyond", 0, 0, 0, 2.5, 0, 6, 0},
      {"start: in space", 0, 0, 0, 4.5, 3, 3, std::sqrt(9.0 + 9.0)},
      {"end: three within", 2, 1, 5, 2.5, 0, 4, 2},
      {"end: only the last within", 2, 1, 5, 0.5, 0, 6, 0},
      {"end: all but the first within", 2, 1, 5, 4.5, 0, 0, 4},
  };
  for (const Case& c : cases) {
    std::vector<NSplbfPlyLPnt> rgt(6), lft(6);
    for (int m = 0; m < 6; ++m) {
      rgt[m].cpntA[0] = lft[m].cpntA[0] = m;
      rgt[m].cpntA[2] = lft[m].cpntA[2] = 3.0;
      rgt[m].figId = lft[m].figId = m;
    }
    NSbndfTrcPly ply{};
    ply.numPnt = 6;
    ply.rgtA = rgt.data();
    ply.lftA = lft.data();
    const double p[3] = {c.px, 0.0, 0.0};
    double dist = -1;
    int st = 99;
    NSbndCrDTrmLn(c.mode, p, c.len, c.side, &ply, &dist, &st);
    EXPECT_EQ(st, 0) << c.name;
    EXPECT_NEAR(dist, c.dist, 1e-12) << c.name;
    ASSERT_EQ(ply.numPnt, c.num) << c.name;
    for (int m = 0; m < c.num; ++m) {
      EXPECT_EQ(ply.rgtA[m].figId, c.first + m) << c.name;
      EXPECT_EQ(ply.lftA[m].figId, c.first + m) << c.name;
    }
  }
}

// ---------------------------------------------------------------------------
// Line lists of the detail calculation
// ---------------------------------------------------------------------------
// The line data of a two-point line: A is the wall side by the side flag,
// the directions point out of the line at both ends, the point numbers are
// the line's first and last; an untraced point repeats its start at its end.
TEST_F(RidgeJoinTest, LineDataAndTheirMoveToTheNdList) {
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  NSbndfCrDLst dat{};
  int st = 99;
  for (std::uint8_t side : {2, 0}) {
    NSbndfCrDND* nd = AddLine({0, 2}, side, side);
    NSbndfTrcLin* lin = nd->linSP;
    std::int32_t pnos[3] = {7, 8, 9};
    lin->num = 3;
    lin->pntA = pnos;
    lin->plySP->rgtA[1].shapetyp = 5;
    NSbndCrDMkLD1(&ctx, &dat, lin, &st);
    ASSERT_EQ(st, 0);
    const auto* d = static_cast<NSbndfCrDLinDat*>(dat.last);
    EXPECT_EQ(d->linSP, lin);
    const NSbndfTrcPly* ply = lin->plySP;
    const NSplbfPlyLPnt* A = side == 2 ? ply->rgtA : ply->lftA;
    const NSplbfPlyLPnt* B = side == 2 ? ply->lftA : ply->rgtA;
    double c0[3], c1[3];
    RefPoint(0, c0);
    RefPoint(2, c1);
    const double len = std::sqrt((c1[0] - c0[0]) * (c1[0] - c0[0]) +
                                 (c1[1] - c0[1]) * (c1[1] - c0[1]) +
                                 (c1[2] - c0[2]) * (c1[2] - c0[2]));
    for (int x = 0; x < 3; ++x) {
      EXPECT_NEAR(d->st.dir[x], (c0[x] - c1[x]) / len, 1e-12);
      EXPECT_NEAR(d->ed.dir[x], (c1[x] - c0[x]) / len, 1e-12);
      EXPECT_EQ(d->st.TA[x], A[0].tpntA[x]);
      EXPECT_EQ(d->ed.TB[x], B[1].tpntA[x]);
    }
    // The touch points lie 1 off the centre along y.
    EXPECT_NEAR(d->st.uA[1], A[0].tpntA[1] - A[0].cpntA[1], 1e-12);
    EXPECT_NEAR(std::fabs(d->st.uB[1]), 1.0, 1e-12);
    EXPECT_EQ(d->st.pno, 7);
    EXPECT_EQ(d->ed.pno, 9);
    EXPECT_EQ(d->st.A.shapetyp, 0);
    EXPECT_EQ(d->ed.A.shapetyp, 5);
    EXPECT_EQ(d->ed.B.shapetyp, 5);
    lin->pntA = nullptr;
    lin->num = 0;
  }
  NSplbfPlyLPnt p1{}, p2{};
  p1.cpntA[2] = p2.cpntA[2] = 1.0;
  p1.tpntA[0] = 1.0;
  p1.tpntA[2] = 1.0;
  p2.tpntA[2] = -1.0;
  p1.figId = 11;
  p2.figId = 12;
  NSbndCrDMkLD3(&ctx, &dat, 42, &p1, &p2, &st);
  ASSERT_EQ(st, 0);
  const auto* pt = static_cast<NSbndfCrDLinDat*>(dat.last);
  EXPECT_EQ(pt->linSP, nullptr);
  EXPECT_EQ(pt->ed.pno, 42);
  EXPECT_EQ(pt->ed.figA, 11);
  EXPECT_EQ(pt->ed.figB, 0);
  EXPECT_EQ(pt->ed.uA[0], 1.0);
  EXPECT_EQ(pt->ed.uB[2], -1.0);
  EXPECT_EQ(pt->st.dir[0] + pt->st.dir[1] + pt->st.dir[2], 0.0);

  NSbndfCrDLst nd{};
  NSbndCrDDtoND(&ctx, &dat, &nd, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(dat.num, 0);
  ASSERT_EQ(nd.num, 2);
  const auto* n0 = static_cast<NSbndfCrDND*>(nd.first);
  EXPECT_EQ(n0->linSP, lines_[0]);
  EXPECT_EQ(n0->next->linSP, lines_[1]);
  EXPECT_EQ(n0->next, nd.last);
  EXPECT_EQ(n0->done + n0->next->done, 0);
  NSbndCrDFrNDt(&nd);
  EXPECT_EQ(nd.num, 0);
  EXPECT_EQ(nd.first, nullptr);
  NSbndCrDMkLD1(&ctx, nullptr, lines_[0], &st);
  EXPECT_EQ(st, -1);
  NSbndCrDMkLD2(&ctx, &nd, nullptr, &st);
  EXPECT_EQ(st, -1);
}

// The branch blocks and their usable points: sides left, right, bottom,
// top, then the corners; used-up (complemented) and excluded points are
// skipped, a point shared by two blocks is listed for each.
TEST_F(RidgeJoinTest, BranchBlocksAndTheirPoints) {
  NSbndfHekInf tbl{};
  int no[5];
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(NSbndCrTAddPt(page_, 0, k, k, 0, k == 2 ? -1 : 0, 0, 0, &no[k], &tbl), 0);
  }
  std::int32_t left0[3] = {no[0], ~no[1], no[2]};
  std::int32_t top0[1] = {no[4]};
  std::int32_t right1[1] = {no[1]};
  std::int32_t bottom2[2] = {no[1], no[0]};
  NSbndfKukaku b[3]{};
  for (auto& k : b) {
    for (auto& c : k.cornerA) c = -1;
  }
  b[0].branflg = 1;
  b[0].sideA[0] = {3, left0};
  b[0].sideA[3] = {1, top0};
  b[0].cornerA[0] = no[3];
  b[1].sideA[1] = {1, right1};
  b[2].branflg = 1;
  b[2].sideA[2] = {2, bottom2};
  NSbndfKukaku* blkA[3] = {&b[0], &b[1], &b[2]};
  NSbndfKukInf kuk{3, blkA};
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  int n = -1, st = 99;
  int* pnts = nullptr;
  NSbndCrDGtBP1(&ctx, &tbl, &kuk, &n, &pnts, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::vector<int>(pnts, pnts + n), (std::vector<int>{no[0], no[4], no[3], no[1], no[0]}));
  int* done = nullptr;
  int* blk = nullptr;
  NSbndCrDGtNTB(&ctx, &tbl, &kuk, &n, &done, &blk, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(std::vector<int>(blk, blk + n), (std::vector<int>{0, 2}));
  EXPECT_EQ(done[0] + done[1], 0);
  b[0].branflg = b[2].branflg = 0;
  NSbndCrDGtBP1(&ctx, &tbl, &kuk, &n, &pnts, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(pnts, nullptr);
  NSbndCrDGtNTB(&ctx, &tbl, &kuk, &n, &done, &blk, &st);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(blk, nullptr);
}

}  // namespace
