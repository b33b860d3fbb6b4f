// Machining order of the CL of an area: every CL once, the chain of element
// paths in step with the group numbers, parents before children, the base
// side before the assist side, and the pick orders against NRM.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "tests/machining/pathout/cl_order_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using clotest::ClDef;
using clotest::Line;
using clotest::P3;
using clotest::Square;

std::vector<ClDef> Pocket() {
  return {{1, 0, {}, Square(20)}, {2, 1, {}, Square(16)}, {3, 2, {}, Square(12)}, {4, 3, {}, Square(8)}};
}
std::vector<ClDef> Split() {
  return {{1, 0, {}, Square(20), 1},           {2, 1, {}, Square(5, -10, 0)}, {2, 1, {}, Square(5, 10, 0)},
          {3, 2, {}, Square(2, -10, 0)},       {3, 3, {}, Square(2, 10, 0)}};
}
std::vector<ClDef> Ring() {
  return {{1, 0, {}, Square(20)}, {1, 0, {}, Square(2)}, {2, 1, {}, Square(16)}, {2, 2, {}, Square(5)},
          {3, 0, {3, 4}, Square(10)}};
}
std::vector<ClDef> Rect() {
  return {{1, 0, {}, Line({0, 0, 0}, {10, 0, 0})},
          {2, 1, {}, Line({0, 1, 0}, {10, 1, 0})},
          {3, 2, {}, Line({0, 2, 0}, {10, 2, 0})}};
}

struct Result {
  std::vector<int> ids;   // CL ids along the chain
  std::vector<int> grp;   // group numbers
  std::map<int, P3> first;  // first point of each CL after ordering
};

class ClAreaTest : public clotest::ClOrderTest {
 protected:
  int Run(const std::vector<ClDef>& defs, Result* r) {
    NSkvnfCLInfHed* h = List(defs);
    NSplbfPthPts pth{};
    pth.numEltPPts = h->numCL;
    std::vector<int> out(static_cast<std::size_t>(h->numCL), 12345);
    const int st = NSkvnEdtSeq(&pth, h, out.data());
    EXPECT_EQ(pth.numEltPPts, h->numCL);
    r->grp = out;
    for (NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr && r->ids.size() <= 64; e = e->nextSP) {
      r->ids.push_back(e->typnum);
      r->first[e->typnum] = {e->pntsSP[0].cpntA[0], e->pntsSP[0].cpntA[1], e->pntsSP[0].cpntA[2]};
    }
    return st;
  }
  // Checks that hold for every order: each CL once, the group numbers in
  // step, negative exactly for a CL continuing its predecessor on one side.
  void CheckCommon(const std::vector<ClDef>& defs, const Result& r) {
    std::vector<int> sorted = r.ids, all(defs.size());
    std::sort(sorted.begin(), sorted.end());
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all);
    ASSERT_EQ(r.grp.size(), r.ids.size());
    for (std::size_t i = 0; i < r.ids.size(); ++i) {
      const NSkvnfCLInf& c = hed_.clInfA[r.ids[i] - 1];
      const bool cont = i > 0 && c.preId == r.ids[i - 1] &&
                        c.clGrp == hed_.clInfA[r.ids[i - 1] - 1].clGrp;
      EXPECT_EQ(r.grp[i] < 0, cont) << "position " << i;
    }
  }
  std::size_t Pos(const Result& r, int id) {
    return static_cast<std::size_t>(std::find(r.ids.begin(), r.ids.end(), id) - r.ids.begin());
  }
  void Reset() {
    FreeList();
  }
};

TEST_F(ClAreaTest, PocketSplitAndRectFollowTheirParents) {
  slv_.cutWay = 1;
  slv_.clArrange = 1;
  for (const auto& defs : {Pocket(), Split(), Rect()}) {
    slv_.areTyp = defs[0].pts.size() == 3 ? 1 : 3;
    Result r;
    ASSERT_EQ(Run(defs, &r), 0);
    CheckCommon(defs, r);
    for (std::size_t i = 0; i < defs.size(); ++i) {
      if (defs[i].preId != 0) {
        EXPECT_LT(Pos(r, defs[i].preId), Pos(r, static_cast<int>(i) + 1));
      }
    }
    Reset();
  }
}

TEST_F(ClAreaTest, PocketIsOneChain) {
  slv_.cutWay = 1;
  Result r;
  ASSERT_EQ(Run(Pocket(), &r), 0);
  EXPECT_EQ(r.ids, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(r.grp, (std::vector<int>{1, -1, -1, -1}));
}

TEST_F(ClAreaTest, RingOffsetOnBothSidesPutsTheBaseSideFirst) {
  slv_.areTyp = 2;
  slv_.cutWay = 1;
  NSkvnxOfstSideFlg = 2;
  NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 1;
  Result r;
  ASSERT_EQ(Run(Ring(), &r), 0);
  CheckCommon(Ring(), r);
  std::size_t lastBase = 0, firstAst = r.ids.size();
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    if (hed_.clInfA[r.ids[i] - 1].clGrp == 1) lastBase = std::max(lastBase, i);
    if (hed_.clInfA[r.ids[i] - 1].clGrp == 2) firstAst = std::min(firstAst, i);
  }
  EXPECT_LT(lastBase, firstAst);
  EXPECT_EQ(r.ids, (std::vector<int>{1, 3, 5, 4, 2}));  // the assist side from its deepest level up

  // RIGHT and LEFT: the assist side first, unreversed.
  Reset();
  slv_.pckOrd = 2;
  Result s;
  ASSERT_EQ(Run(Ring(), &s), 0);
  EXPECT_EQ(s.ids, (std::vector<int>{4, 2, 1, 3, 5}));

  // REV: both sides in descending order, the assist side first, which is
  // the NRM sequence backwards.
  Reset();
  slv_.pckOrd = 1;
  Result v;
  ASSERT_EQ(Run(Ring(), &v), 0);
  EXPECT_EQ(v.ids, (std::vector<int>{2, 4, 5, 3, 1}));
}

// REV is the exact reverse of NRM with every CL reversed.
TEST_F(ClAreaTest, RevIsTheReverseOfNrm) {
  slv_.cutWay = 1;
  for (const auto& defs : {Pocket(), Split()}) {
    slv_.pckOrd = 0;
    Result nrm, rev;
    ASSERT_EQ(Run(defs, &nrm), 0);
    Reset();
    slv_.pckOrd = 1;
    ASSERT_EQ(Run(defs, &rev), 0);
    std::vector<int> back(nrm.ids.rbegin(), nrm.ids.rend());
    EXPECT_EQ(rev.ids, back);
    // Squares are given counter-clockwise round their centre (the centre on
    // the left of the travel); reversed ones run clockwise.
    for (std::size_t i = 0; i < defs.size(); ++i) {
      const double* a = hed_.clInfA[i].clPtrSP->pntsSP[0].cpntA;
      const double* b = hed_.clInfA[i].clPtrSP->pntsSP[1].cpntA;
      const double cx = (defs[i].pts[0][0] + defs[i].pts[2][0]) / 2;
      const double cy = (defs[i].pts[0][1] + defs[i].pts[2][1]) / 2;
      const double turn = (b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0]);
      EXPECT_LT(turn, 0.0) << "CL " << i + 1;
    }
    Reset();
  }
}

TEST_F(ClAreaTest, ArrangeOffOneWayGoesLevelByLevel) {
  slv_.cutWay = 1;
  slv_.clArrange = 0;
  Result r;
  ASSERT_EQ(Run(Split(), &r), 0);
  CheckCommon(Split(), r);
  for (std::size_t i = 1; i < r.ids.size(); ++i) {
    EXPECT_LE(hed_.clInfA[r.ids[i - 1] - 1].Lvl, hed_.clInfA[r.ids[i] - 1].Lvl);
  }
}

TEST_F(ClAreaTest, TwoWayReversesEvenLevels) {
  slv_.cutWay = 2;
  slv_.areTyp = 1;
  Result r;
  ASSERT_EQ(Run(Rect(), &r), 0);
  CheckCommon(Rect(), r);
  EXPECT_EQ(r.first[1][0], 0.0);
  EXPECT_EQ(r.first[2][0], 10.0);
  EXPECT_EQ(r.first[3][0], 0.0);
}

TEST_F(ClAreaTest, UnusableListsAreRefusedUnchanged) {
  struct Case {
    const char* name;
    std::vector<ClDef> defs;
  };
  std::vector<Case> cases = {
      {"parent number no CL has", {{1, 0, {}, Square(20)}, {2, 9, {}, Square(16)}}},
      {"parent list entry no CL has", {{1, 0, {}, Square(20)}, {2, 0, {1, 7}, Square(16)}}},
      {"level below 1", {{1, 0, {}, Square(20)}, {0, 1, {}, Square(16)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLInfHed* h = List(c.defs);
    NSplbfEltPPts* first = h->clInfA[1].clPtrSP;
    NSplbfPthPts pth{};
    pth.eltPPtsSP = first;
    const double x0 = first->pntsSP[0].cpntA[0];
    int out[2] = {7, 7};
    EXPECT_EQ(NSkvnEdtSeq(&pth, h, out), -1);
    EXPECT_EQ(pth.eltPPtsSP, first);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(first->pntsSP[0].cpntA[0], x0);
    EXPECT_EQ(h->clInfA[0].clGrp, 0);
    Reset();
  }
}

TEST_F(ClAreaTest, ConsistencyCheckOfTheLdmMode) {
  NSkvnxLdmType = 2;
  NSkvnxCornerFlg = 0;
  NSkvnfCLInfHed* h = List(Pocket());
  h->clInfA[2].No = 7;  // CL numbers out of order
  NSplbfPthPts pth{};
  int out[4] = {};
  EXPECT_EQ(NSkvnEdtSeq(&pth, h, out), -1);
  EXPECT_EQ(pth.eltPPtsSP, nullptr);
  h->clInfA[2].No = 3;
  EXPECT_EQ(NSkvnEdtSeq(&pth, h, out), 0);
  NSkvnxLdmType = 0;
}

}  // namespace

namespace {

// An area whose CL all lie on the assist side: ordered from the assist side
// alone, every CL once.
TEST_F(ClAreaTest, EmptyBaseSideOrdersTheAssistSide) {
  slv_.areTyp = 2;
  slv_.cutWay = 1;
  NSkvnxOfstSideFlg = 2;
  NSkvnxGudLoopNumA[0] = 0;
  NSkvnxGudLoopNumA[1] = 1;
  const std::vector<ClDef> defs = {{1, 0, {}, Square(5)}, {2, 1, {}, Square(8)}};
  Result r;
  ASSERT_EQ(Run(defs, &r), 0);
  CheckCommon(defs, r);
  EXPECT_EQ(hed_.clInfA[0].clGrp, 2);
}

}  // namespace
