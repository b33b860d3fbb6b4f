// CL order of GUIDE areas through the relation tree: the split of the first
// CL's children into sides, the output orders of CL_ARRANGE and PICK_ORDER,
// the reversal of CL by the level flags, and CL outside the first CL's tree.
#include <gtest/gtest.h>

#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/pathout/cl_order_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using clotest::ClDef;
using clotest::Line;
using clotest::P3;

class GuideTree : public clotest::ClOrderTest {
 protected:
  void SetUp() override {
    ClOrderTest::SetUp();
    slv_.areTyp = 4;
    slv_.pitTyp = 2;  // NUM: no direction judged
    slv_.cutWay = 1;
    slv_.clArrange = 1;
  }
  // The chain of the list's element paths in list order.
  NSplbfPthPts Chain(NSkvnfCLInfHed* h) {
    NSplbfPthPts p{};
    for (int i = 0; i < h->numCL; ++i) {
      h->clInfA[i].clPtrSP->nextSP = i + 1 < h->numCL ? h->clInfA[i + 1].clPtrSP : nullptr;
    }
    p.numEltPPts = h->numCL;
    p.eltPPtsSP = h->numCL > 0 ? h->clInfA[0].clPtrSP : nullptr;
    return p;
  }
  // The CL ids of the chain, in chain order.
  static std::vector<int> Ids(const NSplbfPthPts& p) {
    std::vector<int> v;
    for (const NSplbfEltPPts* e = p.eltPPtsSP; e != nullptr; e = e->nextSP) v.push_back(e->typnum);
    return v;
  }
};

// The first CL runs along x from (0, 0) to (20, 0); right of it lies
// y < 0, left y > 0. 2 and 4 are its right children, 3 its left child;
// 5, 6 and 7 are children of 2, 4 and 3.
std::vector<ClDef> Tree() {
  return {
      {1, 0, {}, Line({0, 0, 0}, {20, 0, 0})},
      {2, 1, {}, Line({2, -2, 0}, {6, -2, 0})},
      {2, 1, {}, Line({2, 2, 0}, {6, 2, 0})},
      {2, 1, {}, Line({12, -2, 0}, {16, -2, 0})},
      {3, 2, {}, Line({2, -4, 0}, {6, -4, 0})},
      {3, 4, {}, Line({12, -4, 0}, {16, -4, 0})},
      {3, 3, {}, Line({2, 4, 0}, {6, 4, 0})},
  };
}

TEST_F(GuideTree, OutputOrderOfEachArrangeAndPickOrder) {
  struct Case {
    const char* name;
    int arrange, order, cutWay;
    std::vector<int> ids;
  } cases[] = {
      {"ON NRM: first, right subtrees pre-order, left subtrees", 1, 0, 1, {1, 2, 5, 4, 6, 3, 7}},
      {"ON REV: right subtrees post-order, first, left post-order", 1, 1, 1, {5, 2, 6, 4, 1, 7, 3}},
      {"ON RIGHT: only the right pass reversed", 1, 2, 1, {5, 2, 6, 4, 1, 3, 7}},
      {"ON LEFT: left side first, reversed", 1, 3, 1, {7, 3, 1, 2, 5, 4, 6}},
      {"OFF NRM 1WAY: level by level in parent order", 0, 0, 1, {1, 2, 4, 5, 6, 3, 7}},
      {"OFF REV 1WAY: deepest level first, first CL last", 0, 1, 1, {5, 6, 2, 4, 1, 7, 3}},
      // 2WAY: level-2 CL run reversed, the right children chain from the
      // first CL's end (4 before 2), the next level gathered backwards.
      {"OFF NRM 2WAY: gathering alternates", 0, 0, 2, {1, 4, 2, 5, 6, 3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.clArrange = static_cast<std::uint8_t>(c.arrange);
    slv_.pckOrd = static_cast<std::uint8_t>(c.order);
    slv_.cutWay = static_cast<std::uint8_t>(c.cutWay);
    NSkvnfCLInfHed* h = List(Tree());
    NSplbfPthPts p = Chain(h);
    ASSERT_EQ(NSkvnEdtSeqGd(&p, h), 0);
    EXPECT_EQ(Ids(p), c.ids);
    EXPECT_EQ(p.numEltPPts, 7);
    FreeList();
  }
}

// Every memory request of the ordering failed in turn, for both output
// orders: a failure status, the chain in its list order and nothing held;
// the call that no failure reaches gives the order.
TEST_F(GuideTree, FailedRequestsLeaveTheChain) {
  struct Case {
    const char* name;
    int arrange;
    std::vector<int> ids;
  } cases[] = {
      {"ON: branch by branch", 1, {1, 2, 5, 4, 6, 3, 7}},
      {"OFF: level by level", 0, {1, 2, 4, 5, 6, 3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.clArrange = static_cast<std::uint8_t>(c.arrange);
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    int failed = 0;
    for (std::int64_t k = 1;; ++k) {
      NSkvnfCLInfHed* h = List(Tree());
      NSplbfPthPts p = Chain(h);
      ::testing::internal::CaptureStdout();
      BmFailNth(k);
      const int st = NSkvnEdtSeqGd(&p, h);
      const bool fired = BmFailFired();
      BmFailNth(0);
      ::testing::internal::GetCapturedStdout();
      if (fired) {
        ++failed;
        EXPECT_LT(st, 0) << "request " << k;
        EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "request " << k;
      } else {
        EXPECT_EQ(st, 0);
        EXPECT_EQ(Ids(p), c.ids);
      }
      EXPECT_EQ(p.numEltPPts, 7) << "request " << k;
      FreeList();
      EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
      if (!fired) break;
    }
    EXPECT_GE(failed, 3);
  }
}

// With PITCH_TYPE NUM the direction flag is 0: a CL is reversed exactly
// when its level's flag differs from level 0's, that is on even levels
// with 2WAY. The points are reversed whole: each touch point stays with
// its tool centre. Start and end points follow the tool centres.
TEST_F(GuideTree, LevelFlagsReverseWholePoints) {
  for (int way : {1, 2}) {
    SCOPED_TRACE(way);
    slv_.cutWay = static_cast<std::uint8_t>(way);
    NSkvnfCLInfHed* h = List(Tree());
    std::vector<std::vector<P3>> before;
    for (int i = 0; i < h->numCL; ++i) {
      const NSplbfEltPPts* e = h->clInfA[i].clPtrSP;
      std::vector<P3> v;
      for (int k = 0; k < e->numPnt; ++k) v.push_back({e->pntsSP[k].cpntA[0], e->pntsSP[k].cpntA[1], e->pntsSP[k].cpntA[2]});
      before.push_back(v);
    }
    NSplbfPthPts p = Chain(h);
    ASSERT_EQ(NSkvnEdtSeqGd(&p, h), 0);
    for (int i = 0; i < h->numCL; ++i) {
      const NSplbfEltPPts* e = h->clInfA[i].clPtrSP;
      const bool rev = way == 2 && h->clInfA[i].Lvl % 2 == 0;
      for (int k = 0; k < e->numPnt; ++k) {
        const P3& want = before[static_cast<std::size_t>(i)][static_cast<std::size_t>(rev ? e->numPnt - 1 - k : k)];
        EXPECT_EQ(P3({e->pntsSP[k].cpntA[0], e->pntsSP[k].cpntA[1], e->pntsSP[k].cpntA[2]}), want);
        EXPECT_EQ(std::memcmp(e->pntsSP[k].tpntA, e->pntsSP[k].cpntA, sizeof(double) * 3), 0);
      }
      EXPECT_EQ(std::memcmp(e->stPntA, e->pntsSP[0].cpntA, sizeof(double) * 3), 0);
      EXPECT_EQ(std::memcmp(e->edPntA, e->pntsSP[e->numPnt - 1].cpntA, sizeof(double) * 3), 0);
    }
    FreeList();
  }
}

// Children of the first CL by side; a child starting on its line joins the
// right side when some child lies left, else it is the left side. Each side
// keeps the children's list order.
TEST_F(GuideTree, SplitOfTheFirstChildren) {
  struct Case {
    const char* name;
    std::vector<P3> starts;    // start points of the children 2, 3, ...
    std::vector<int> want;     // child positions: left, -1, right
  } cases[] = {
      {"both sides in list order", {{5, -1, 0}, {6, 1, 0}, {9, -1, 0}, {3, 2, 0}}, {2, 4, -1, 1, 3}},
      {"on the line with a left child: right", {{25, 0, 0}, {6, 1, 0}, {9, -1, 0}}, {2, -1, 3, 1}},
      {"on the line without left children: left", {{25, 0, 0}, {9, -1, 0}}, {1, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ClDef> defs = {{1, 0, {}, Line({0, 0, 0}, {20, 0, 0})}};
    for (const P3& s : c.starts) defs.push_back({2, 1, {}, Line(s, {s[0] + 1, s[1], 0})});
    NSkvnfCLInfHed* h = List(defs);
    std::vector<NSplbfEltPPts*> tbl;
    for (int i = 0; i < h->numCL; ++i) tbl.push_back(h->clInfA[i].clPtrSP);
    std::vector<NSkvnfRelDat> rel(tbl.size());
    ASSERT_EQ(NSkvnMakTreDt(tbl.data(), h, rel.data()), 0);
    ASSERT_EQ(rel[0].numchild, static_cast<int>(c.starts.size()));
    EXPECT_EQ(std::vector<int>(rel[0].childidxP, rel[0].childidxP + rel[0].numchild + 1), c.want);
    for (NSkvnfRelDat& r : rel) {
      if (r.childidxP != nullptr) BmFreeArea(r.childidxP);
    }
    FreeList();
  }
}

// A second root and the CL under it are not lost: they follow the first
// CL's tree, in pre-order.
TEST_F(GuideTree, SecondRootFollowsTheFirstTree) {
  std::vector<ClDef> defs = Tree();
  defs.push_back({1, 0, {}, Line({0, 30, 0}, {20, 30, 0})});
  defs.push_back({2, 8, {}, Line({2, 28, 0}, {6, 28, 0})});
  NSkvnfCLInfHed* h = List(defs);
  NSplbfPthPts p = Chain(h);
  ASSERT_EQ(NSkvnEdtSeqGd(&p, h), 0);
  EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 5, 4, 6, 3, 7, 8, 9}));
  EXPECT_EQ(p.numEltPPts, 9);
}

TEST_F(GuideTree, FirstCLWithoutChildrenKeepsTheListOrder) {
  NSkvnfCLInfHed* h = List({{1, 0, {}, Line({0, 0, 0}, {20, 0, 0})}, {1, 0, {}, Line({0, 5, 0}, {20, 5, 0})}});
  NSplbfPthPts p = Chain(h);
  ASSERT_EQ(NSkvnEdtSeqGd(&p, h), 0);
  EXPECT_EQ(Ids(p), (std::vector<int>{1, 2}));
  NSplbfPthPts q = p;
  q.numEltPPts = 3;  // the header and the list disagree
  EXPECT_EQ(NSkvnEdtSeqGd(&q, h), -1);
  EXPECT_EQ(NSkvnEdtSeqGd(nullptr, h), -1);
}

}  // namespace
