// Area and CL order of MD cases: the walk through the area tree (next area
// the nearest one, against a greedy brute force), the join of the two sides
// in the four pick orders, pick feeds between parent and child areas and
// their removal, and areas that cannot be ordered.
#include <gtest/gtest.h>

#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/pathout/ball_tool.h"
#include "tests/machining/pathout/area_order_fixture.h"
#include "tests/machining/pathout/pick_feed_fixture.h"

namespace {

using areatest::AreaDef;
using clotest::Line;
using clotest::P3;

struct Node {
  int root, side, pre;
};

class AreaOrderMD : public areatest::AreaOrderTest {
 protected:
  void SetUp() override {
    AreaOrderTest::SetUp();
    slv_.areTyp = 1;
    slv_.cutWay = 1;
    slv_.picKnd = 0;
    slv_.picVal1 = 100.0;
    ball_.Attach(&cal_, 2.0);
    NSkvnxPrmSet.tarShpSP = &tar_;
    NSkvnxMDFlag = 1;
  }
  // Releases the result of the last run with the pick feeds it made.
  void Done() {
    if (res_ != nullptr) {
      AdoptNew(res_);
      BmFreeArea(res_);
    }
    res_ = nullptr;
  }
  void TearDown() override {
    Done();
    FreeAreas();
    NSkvnxPrmSet.tarShpSP = nullptr;
    NSkvnxMDFlag = 0;
    AreaOrderTest::TearDown();
  }
  // Open one-CL areas over the lines, placed in the tree.
  NSkvnfDivAreaHd* Tree(const std::vector<std::vector<P3>>& lines, const std::vector<Node>& nodes) {
    Done();
    std::vector<AreaDef> defs;
    for (const auto& l : lines) defs.push_back({1, {{1, 0, {}, l}}});
    NSkvnfDivAreaHd* hd = Areas(defs);
    for (std::size_t a = 0; a < nodes.size(); ++a) {
      areas_[a].rootFlg = nodes[a].root;
      areas_[a].sideFlg = nodes[a].side;
      areas_[a].preareaId = nodes[a].pre;
    }
    return hd;
  }
  int Run(NSkvnfDivAreaHd* hd) {
    return NSkvnEdtSeqMD(&md_, hd, &res_);
  }
  pftest::BallTool ball_;
  NScmnfTarShp tar_{};
  NSkvnfMidGudHd md_{};
  NSplbfPthPts* res_ = nullptr;
};

// Order numbers 0 and 1 on side 1 (a root and its child), 2 and 3 on side
// 2: the sides joined in the four pick orders.
TEST_F(AreaOrderMD, SidesJoinedInEachPickOrder) {
  struct Case {
    const char* name;
    int order;
    std::vector<int> areas;
  } cases[] = {
      {"NRM", 0, {0, 1, 2, 3}},
      {"REV", 1, {1, 0, 3, 2}},
      {"RIGHT", 2, {1, 0, 2, 3}},
      {"LEFT", 3, {3, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.pckOrd = static_cast<std::uint8_t>(c.order);
    NSkvnfDivAreaHd* hd = Tree({Line({0, 0, 0}, {4, 0, 0}), Line({0, 2, 0}, {4, 2, 0}), Line({0, -2, 0}, {4, -2, 0}),
                                Line({0, -4, 0}, {4, -4, 0})},
                               {{1, 1, -1}, {0, 1, 0}, {1, 2, -1}, {0, 2, 2}});
    ASSERT_EQ(Run(hd), 0);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(areas_[static_cast<std::size_t>(a)].cutNo, a);
    std::vector<int> tags;
    for (int a : c.areas) tags.push_back(100 * a + 1);
    EXPECT_EQ(Tags(res_), tags);
    EXPECT_EQ(res_->numEltPPts, 4);
    EXPECT_EQ(slv_.pckOrd, c.order);
  }
}

// Children of one root: each next area is the one whose CL starts nearest
// to where the area before ended (1WAY compares start points).
TEST_F(AreaOrderMD, NextAreaIsTheNearest) {
  const std::vector<std::vector<P3>> lines = {Line({0, 0, 0}, {10, 0, 0}), Line({30, 0, 0}, {32, 0, 0}),
                                              Line({12, 1, 0}, {14, 1, 0}), Line({20, 5, 0}, {22, 5, 0}),
                                              Line({15, -6, 0}, {17, -6, 0})};
  NSkvnfDivAreaHd* hd = Tree(lines, {{1, 1, -1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  ASSERT_EQ(Run(hd), 0);
  // Greedy brute force: from the end of the root's line, the nearest start.
  std::vector<int> want = {0};
  std::vector<bool> used(lines.size(), false);
  used[0] = true;
  P3 at = lines[0].back();
  for (std::size_t r = 1; r < lines.size(); ++r) {
    int bi = -1;
    double bd = 1e300;
    for (std::size_t a = 1; a < lines.size(); ++a) {
      if (used[a]) continue;
      const double d = std::hypot(lines[a].front()[0] - at[0], lines[a].front()[1] - at[1]);
      if (d < bd) {
        bd = d;
        bi = static_cast<int>(a);
      }
    }
    used[static_cast<std::size_t>(bi)] = true;
    want.push_back(bi);
    at = lines[static_cast<std::size_t>(bi)].back();
  }
  for (std::size_t r = 0; r < want.size(); ++r) EXPECT_EQ(areas_[static_cast<std::size_t>(want[r])].cutNo, static_cast<int>(r));
}

// LINE pick feeds: one from the end of the parent's CL to the start of its
// child, appended to the parent's path; none between brothers. One that
// crosses a removal area is removed again.
TEST_F(AreaOrderMD, PickFeedsBetweenParentAndChild) {
  slv_.picKnd = 1;
  const std::vector<std::vector<P3>> lines = {Line({0, 0, 0}, {10, 0, 0}), Line({12, 1, 0}, {14, 1, 0}),
                                              Line({20, 5, 0}, {22, 5, 0})};
  for (bool removal : {false, true}) {
    SCOPED_TRACE(removal);
    NSkvnfArePnt pa{}, pb{};
    NSkvnfShpAr shp{};
    NSkvnfMidAr ar{};
    md_ = NSkvnfMidGudHd{};
    if (removal) {
      // an open outline across the pick feed (10, 0) -> (12, 1)
      pa.pnt[0] = 11;
      pa.pnt[1] = -3;
      pb.pnt[0] = 11;
      pb.pnt[1] = 3;
      pa.nxtSP = &pb;
      shp.pntFstSP = &pa;
      shp.numpnt = 2;
      ar.id = 1;
      ar.dim = 1;
      ar.bfrshp = &shp;
      md_.rmvSP = &ar;
      md_.numRmv = 1;
    }
    NSkvnfDivAreaHd* hd = Tree(lines, {{1, 1, -1}, {0, 1, 0}, {0, 1, 0}});
    ASSERT_EQ(Run(hd), 0);
    std::vector<const NSplbfEltPPts*> ch;
    for (const NSplbfEltPPts* e = res_->eltPPtsSP; e != nullptr; e = e->nextSP) ch.push_back(e);
    ASSERT_EQ(ch.size(), removal ? 3u : 4u);
    EXPECT_EQ(ch[0]->setNo, 1);
    if (!removal) {
      EXPECT_EQ(ch[1]->movtyp, 4);
      EXPECT_EQ(P3({ch[1]->stPntA[0], ch[1]->stPntA[1], ch[1]->stPntA[2]}), P3({10, 0, 0}));
      EXPECT_EQ(P3({ch[1]->edPntA[0], ch[1]->edPntA[1], ch[1]->edPntA[2]}), P3({12, 1, 0}));
    }
    EXPECT_EQ(ch[removal ? 1 : 2]->setNo, 101);
    EXPECT_EQ(ch.back()->setNo, 201);
  }
}

// With pick feeds in the two-sided tree, every pick feed of the joined path
// leads from where the element before it ends to where the element after
// it begins, in each pick order; RIGHT and LEFT add the pick feed between
// the roots of the two sides.
TEST_F(AreaOrderMD, JoinedPathRunsOnThroughItsPickFeeds) {
  slv_.picKnd = 1;
  for (int order = 0; order < 4; ++order) {
    SCOPED_TRACE(order);
    slv_.pckOrd = static_cast<std::uint8_t>(order);
    NSkvnfDivAreaHd* hd = Tree({Line({0, 0, 0}, {4, 0, 0}), Line({0, 2, 0}, {4, 2, 0}), Line({0, -2, 0}, {4, -2, 0}),
                                Line({0, -4, 0}, {4, -4, 0})},
                               {{1, 1, -1}, {0, 1, 0}, {1, 2, -1}, {0, 2, 2}});
    ASSERT_EQ(Run(hd), 0);
    std::vector<const NSplbfEltPPts*> ch;
    for (const NSplbfEltPPts* e = res_->eltPPtsSP; e != nullptr; e = e->nextSP) ch.push_back(e);
    int feeds = 0;
    for (std::size_t i = 0; i < ch.size(); ++i) {
      if (ch[i]->movtyp != 4) continue;
      ++feeds;
      const NSplbfPlyLPnt* q = ch[i]->pntsSP;
      const int n = ch[i]->numPnt;
      if (i > 0) {
        EXPECT_NEAR(pftest::Dist(ch[i - 1]->edPntA, q[0].cpntA), 0.0, 1e-9) << "feed " << i;
      }
      if (i + 1 < ch.size()) {
        EXPECT_NEAR(pftest::Dist(ch[i + 1]->stPntA, q[n - 1].cpntA), 0.0, 1e-9) << "feed " << i;
      }
    }
    EXPECT_EQ(feeds, order >= 2 ? 3 : 2);
    EXPECT_EQ(static_cast<int>(ch.size()), 4 + feeds);
  }
}

// An area whose CL cannot be ordered is left out with a warning, and the
// walk goes on from it: every other area is worked once.
TEST_F(AreaOrderMD, UnorderableAreaLeftOutOnce) {
  slv_.picKnd = 1;
  std::vector<std::vector<P3>> lines = {Line({0, 0, 0}, {10, 0, 0}), {{12, 1, 0}}, Line({20, 5, 0}, {22, 5, 0}),
                                        Line({30, 0, 0}, {32, 0, 0})};
  NSkvnfDivAreaHd* hd = Tree(lines, {{1, 1, -1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  testing::internal::CaptureStdout();
  const int st = Run(hd);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  EXPECT_NE(out.find("### WARNING: area 1 is left out"), std::string::npos);
  EXPECT_EQ(areas_[1].efctFlg, 0);
  std::vector<int> cl;
  for (const NSplbfEltPPts* e = res_->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->movtyp == 3) cl.push_back(e->setNo);
  }
  EXPECT_EQ(cl, (std::vector<int>{1, 201, 301}));
}

// Areas so far away that no distance is below the search bound are still
// taken (the first candidate); a single root of side 2 is ordered alone.
TEST_F(AreaOrderMD, FarAreasAndLoneRoot) {
  NSkvnfDivAreaHd* hd = Tree({Line({0, 0, 0}, {1, 0, 0}), Line({1e5, 0, 0}, {1e5 + 1, 0, 0}), Line({0, 1e5, 0}, {1, 1e5, 0})},
                             {{1, 1, -1}, {0, 1, 0}, {0, 1, 0}});
  ASSERT_EQ(Run(hd), 0);
  EXPECT_EQ(areas_[1].cutNo, 1);
  EXPECT_EQ(areas_[2].cutNo, 2);
  EXPECT_EQ(res_->numEltPPts, 3);
  hd = Tree({Line({0, 0, 0}, {1, 0, 0})}, {{1, 2, -1}});
  ASSERT_EQ(Run(hd), 0);
  EXPECT_EQ(Tags(res_), (std::vector<int>{1}));
}

}  // namespace
