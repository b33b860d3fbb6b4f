// The MD offset: ordering of partition lines, clipping of an offset part at
// the uncut region, and the four lines of the divided areas, on a
// rectangular pocket 10 x 6 cut by one guide line and by two.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "machining/offset/md_area_lines_internal.h"
#include "machining/offset/md_stage_steps_internal.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "scan/edge_ids_internal.h"
#include "tests/machining/offset/shape_builder.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/support/polygon_reference.h"

namespace {

using P = std::array<double, 3>;
using Pts = std::vector<P>;

// A transit-point list in memory-manager areas, as the code under test
// makes and frees them.
NSscnfTrsPntHed* MakeTrs(const Pts& pts) {
  auto* h = static_cast<NSscnfTrsPntHed*>(BmCAllocArea(1, sizeof(NSscnfTrsPntHed)));
  h->trsPntSP = static_cast<NSscnfTrsPnt*>(
      BmCAllocAry(1, static_cast<std::int64_t>(pts.size()), sizeof(NSscnfTrsPnt)));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    for (int k = 0; k < 3; ++k) h->trsPntSP[i].pntA[k] = pts[i][k];
  }
  h->trsPos = h->trsArea = static_cast<std::int32_t>(pts.size());
  return h;
}
void FreeTrs(NSscnfTrsPntHed* h) {
  if (h == nullptr) return;
  if (h->trsPntSP != nullptr) BmFreeArea(h->trsPntSP);
  BmFreeArea(h);
}
Pts PointsOf(const NSscnfTrsPntHed* h) {
  Pts r;
  for (int i = 0; h != nullptr && i < h->trsPos; ++i) {
    r.push_back({h->trsPntSP[i].pntA[0], h->trsPntSP[i].pntA[1], h->trsPntSP[i].pntA[2]});
  }
  return r;
}
double Gap(const P& a, const P& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// A partition line of the pocket: a vertical guide at x from (x, 0) to
// (x, 6), with its positions on the offset outline.
struct LineSpec {
  double x;
  int type;
  double par0, par1;
  int reach = 1;
};

class MdOffsetTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
    NSkvnxScnPth = 1.0;
  }
  void TearDown() override {
    for (int i = 0; hdr_.prtSP != nullptr && i < hdr_.numPrt; ++i) FreeTrs(hdr_.prtSP[i].afttrsSP);
    if (hdr_.prtSP != nullptr) BmFreeArea(hdr_.prtSP);
    if (hdr_.areSP != nullptr) {
      FreeTrs(hdr_.areSP->afttrsSP);
      BmFreeArea(hdr_.areSP);
    }
    for (auto& s : shapes_) s.Free();
    shapes_.clear();
    if (list_.divAreaSP != nullptr) BmFreeArea(list_.divAreaSP);
    hdr_ = NSkvnfMidGudHd{};
    list_ = NSkvnfDivAreaHd{};
    count_ = 0;
    MchTest::TearDown();
  }
  // The pocket's offset outline through the given vertices (closed) and the
  // partition lines; rgnside 1.
  void Pocket(const Pts& outline, const std::vector<LineSpec>& lines) {
    ASSERT_EQ(NSkvnIniMidAr(&hdr_.areSP, &count_, 1), 0);
    hdr_.areSP->afttrsSP = MakeTrs(outline);
    shapes_.emplace_back();
    shapes_.back().Init(1);
    for (const P& q : outline) shapes_.back().Add(q[0], q[1], q[2]);
    hdr_.areSP->aftshp = &shapes_.back().shp;
    hdr_.rgnside = 1;
    hdr_.guidId = 0;
    ASSERT_EQ(NSkvnIniMidAr(&hdr_.prtSP, &hdr_.numPrt, static_cast<int>(lines.size())), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      NSkvnfMidAr& l = hdr_.prtSP[i];
      l.id = static_cast<int>(i);
      l.type = lines[i].type;
      l.dim = 2;
      l.reachFlg = lines[i].reach;
      l.aftpr[0] = lines[i].par0;
      l.aftpr[1] = lines[i].par1;
      l.afttrsSP = MakeTrs({{lines[i].x, 0, 0}, {lines[i].x, 3, 0}, {lines[i].x, 6, 0}});
    }
  }
  // The pocket 10 x 6 with its outline vertices at the guides' ends.
  void OneGuide() {
    Pocket({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {5, 6, 0}, {0, 6, 0}, {0, 0, 0}},
           {{5, 2, 1, 4}});
  }
  void TwoGuides() {
    Pocket({{0, 0, 0},
            {3, 0, 0},
            {7, 0, 0},
            {10, 0, 0},
            {10, 6, 0},
            {7, 6, 0},
            {3, 6, 0},
            {0, 6, 0},
            {0, 0, 0}},
           {{3, 2, 1, 6}, {7, 3, 2, 5}, {9, 3, 2.5, 4.5, 0}});
  }
  // Starts again from a fresh pocket with one or two guides.
  void Fresh(int guides) {
    TearDown();
    SetUp();
    if (guides == 1) {
      OneGuide();
    } else {
      TwoGuides();
    }
  }
  int Index(int id) const {
    for (int i = 0; i < hdr_.numPrt; ++i) {
      if (hdr_.prtSP[i].id == id) return i;
    }
    return -1;
  }
  // The closed outline of one area from its four lines (base line, area
  // assist line 2, assist line backwards, area assist line 1 backwards),
  // after checking that consecutive lines meet within DISTANCE.
  Pts Loop(NSkvnfPrjLin* prj) {
    const Pts b = PointsOf(prj->trsHedSPA[0]), a = PointsOf(prj->trsHedSPA[1]),
              a1 = PointsOf(prj->trsHedSPA[2]), a2 = PointsOf(prj->trsHedSPA[3]);
    EXPECT_FALSE(b.empty() || a.empty() || a1.empty() || a2.empty());
    if (b.empty() || a.empty() || a1.empty() || a2.empty()) return {};
    const double d = NSkvnxPrmSet.calCndSP->dist;
    EXPECT_LT(Gap(b.back(), a2.front()), d);
    EXPECT_LT(Gap(a2.back(), a.back()), d);
    EXPECT_LT(Gap(a.front(), a1.back()), d);
    EXPECT_LT(Gap(a1.front(), b.front()), d);
    Pts loop = b;
    loop.insert(loop.end(), a2.begin(), a2.end());
    loop.insert(loop.end(), a.rbegin(), a.rend());
    loop.insert(loop.end(), a1.rbegin(), a1.rend());
    loop.push_back(loop.front());
    return loop;
  }
  NSkvnfMidGudHd hdr_{};
  NSkvnfDivAreaHd list_{};
  std::int32_t count_ = 0;
  std::deque<mchtest::ShapeBuilder> shapes_;
};

// Run 1 on both pockets: one area per bounding line and side, the first
// guide line's once per side, the line that does not reach never.
TEST_F(MdOffsetTest, RunOneMakesOneAreaPerBoundingLine) {
  struct Area {
    int basLineId, side, root;
  };
  struct Case {
    const char* name;
    int guides;
    std::vector<Area> areas;
  } cases[] = {
      {"one guide", 1, {{0, 1, 1}, {0, 2, 1}}},
      {"two guides", 2, {{0, 1, 1}, {0, 2, 1}, {1, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.guides);
    testing::internal::CaptureStdout();
    ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list_.numarea, static_cast<int>(c.areas.size()));
    EXPECT_EQ(hdr_.prtSP[hdr_.guidId].id, 0);
    for (int k = 0; k < list_.numarea; ++k) {
      const NSkvnfDivArea& a = list_.divAreaSP[k];
      EXPECT_EQ(a.areaId, k);
      EXPECT_EQ(hdr_.prtSP[a.basId].id, c.areas[k].basLineId) << k;
      EXPECT_EQ(a.sideFlg, c.areas[k].side) << k;
      EXPECT_EQ(a.rootFlg, c.areas[k].root) << k;
      EXPECT_EQ(a.mdFlg, 1);
      // The callees that make the uncut region are not in this build yet.
      EXPECT_EQ(a.efctFlg, 0);
    }
  }
}

// A first guide that lies on the outline bounds no part inside it (its
// clipping left ioflg 0 and no guidId): the mid-guide that does leads run
// 1, with one root area on each of its sides.
TEST_F(MdOffsetTest, GuideOnTheOutlineLeavesTheLeadToTheNextLine) {
  TwoGuides();
  for (int i = 0; i < hdr_.numPrt; ++i) {
    if (hdr_.prtSP[i].id == 0) hdr_.prtSP[i].ioflg = 0;
  }
  hdr_.guidId = -1;
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_GE(hdr_.guidId, 0);
  EXPECT_EQ(hdr_.prtSP[hdr_.guidId].id, 1);
  ASSERT_EQ(list_.numarea, 2);
  for (int k = 0; k < list_.numarea; ++k) {
    const NSkvnfDivArea& a = list_.divAreaSP[k];
    EXPECT_EQ(hdr_.prtSP[a.basId].id, 1) << k;
    EXPECT_EQ(a.sideFlg, k + 1) << k;
    EXPECT_EQ(a.rootFlg, 1) << k;
  }
}

// The guides lie on the pocket's outline (its left and right sides): the
// part offsets gave the first no section and never reached the second, so
// nothing would lead run 1. The first becomes the base line of the whole
// pocket: its line after the offset is the left side of the offset outline
// between the points nearest its ends, and the area on one side of it is
// the whole pocket; the second is passed over.
TEST_F(MdOffsetTest, OnlyGuidesOnTheOutlineLeadTheWholeArea) {
  Pocket({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {5, 6, 0}, {0, 6, 0}, {0, 0, 0}},
         {{0, 2, 0, 0}, {10, 2, 0, 0}});
  NSkvnfMidAr& g = hdr_.prtSP[0];
  g.ioflg = 0;
  hdr_.prtSP[1].ioflg = 2;
  shapes_.emplace_back();
  shapes_.back().Init(1);
  shapes_.back().Add(0, 0.2, 0);
  shapes_.back().Add(0, 5.8, 0);
  g.bfrshp = &shapes_.back().shp;
  hdr_.guidId = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), -4);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(mdstage::OutlineGuideLeads(0, &hdr_), 0);
  EXPECT_EQ(g.ioflg, 1);
  EXPECT_EQ(hdr_.prtSP[1].ioflg, 0);
  // Both ends lie on the last segment, from (0, 6) down to (0, 0).
  EXPECT_NEAR(g.aftpr[0], 5.0 + 29.0 / 30.0, 1e-9);
  EXPECT_NEAR(g.aftpr[1], 5.0 + 1.0 / 30.0, 1e-9);
  const Pts sec = PointsOf(g.afttrsSP);
  ASSERT_GE(sec.size(), 2u);
  for (const P& q : sec) EXPECT_NEAR(q[0], 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(sec.front()[1] - sec.back()[1]), 5.6, 1e-9);
  // Nothing more to do once a line bounds a part.
  const double a0 = g.aftpr[0];
  ASSERT_EQ(mdstage::OutlineGuideLeads(0, &hdr_), 0);
  EXPECT_EQ(g.aftpr[0], a0);

  std::vector<Pts> loops;
  for (int side = 1; side <= 2; ++side) {
    g.nxtId = -1;
    NSkvnfPrjLin prj{};
    int chain = -1, found = -1;
    EXPECT_EQ(mdarea::BuildLines(&hdr_, 0, side, 1, &prj, &chain, &found), 0);
    loops.push_back(Loop(&prj));
    NSkvnFrePrjLn(&prj);
  }
  int whole = 0;
  for (const Pts& l : loops) {
    bool all = !l.empty();
    for (double x = 0.25; all && x < 10.0; x += 0.5) {
      for (double y = 0.25; all && y < 6.0; y += 0.5) all = polyref::Winding({x, y, 0}, l) != 0;
    }
    whole += all ? 1 : 0;
  }
  EXPECT_EQ(whole, 1);
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_GE(hdr_.guidId, 0);
  EXPECT_EQ(hdr_.prtSP[hdr_.guidId].id, 0);
  ASSERT_GE(list_.numarea, 1);
  for (int k = 0; k < list_.numarea; ++k) {
    EXPECT_EQ(hdr_.prtSP[list_.divAreaSP[k].basId].id, 0) << k;
    EXPECT_EQ(list_.divAreaSP[k].rootFlg, 1) << k;
  }
}

// The ordering of the two-guide pocket: the first guide sits in the arc
// rangeAA[0] = [1, 6]; rangeFlg is 1 (rgnside 1, fstdirFlg 0), so lines in
// that arc have side 2 and the sort is descending; the line that does not
// reach goes last; the second guide's chain base is the first guide.
TEST_F(MdOffsetTest, OrderingOfTwoGuides) {
  TwoGuides();
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(hdr_.numPrt, 3);
  EXPECT_EQ(hdr_.prtSP[0].id, 1);
  EXPECT_EQ(hdr_.prtSP[1].id, 0);
  EXPECT_EQ(hdr_.prtSP[2].id, 2);
  EXPECT_EQ(hdr_.guidId, 1);
  const NSkvnfMidAr& g2 = hdr_.prtSP[0];
  EXPECT_EQ(g2.side, 2);
  EXPECT_EQ(g2.revFlg, 0);
  EXPECT_DOUBLE_EQ(g2.srhpar[0], 2.0);
  EXPECT_DOUBLE_EQ(g2.srhpar[1], 5.0);
  EXPECT_EQ(g2.basLinId, 1);
  EXPECT_EQ(g2.broNo, 0);
  // The first guide carries the second arc after the walk's side-2 pass.
  EXPECT_DOUBLE_EQ(hdr_.prtSP[1].srhpar[0], 1.0);
  EXPECT_DOUBLE_EQ(hdr_.prtSP[1].srhpar[1], 6.0);
  for (int k = 0; k < list_.numarea; ++k) EXPECT_NE(list_.divAreaSP[k].basId, 2);
}

// Positions below the first guide's lower end go round once (by the number
// of outline points less one); the lower end itself and negative positions
// stay; a swap of the search positions sets revFlg.
TEST_F(MdOffsetTest, SearchPositionsUnwrapAroundTheFirstGuide) {
  Pocket({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {5, 6, 0}, {0, 6, 0}, {0, 0, 0}},
         {{5, 2, 1, 4}, {2, 3, 0.5, 1.0}, {8, 3, -0.5, 3.0}, {4, 3, 4.5, 0.99999}});
  for (int i = 1; i < 4; ++i) hdr_.prtSP[i].reachFlg = 0;  // kept out of the walk
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  struct Want {
    int id;
    double s0, s1;
    int rev;
  } want[] = {
      // 0.5 -> 6.5, 1.0 stays: [6.5, 1.0] lies outside [1, 4]; with fstdirFlg 0
      // a rising pair is swapped, a falling one kept.
      {1, 6.5, 1.0, 0},
      // -0.5 stays, 3.0 inside: -0.5 is outside the arc, rising, so swapped.
      {2, 3.0, -0.5, 1},
      // 4.5 stays, 0.99999 -> 6.99999: outside, rising, swapped.
      {3, 6.99999, 4.5, 1},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.id);
    const NSkvnfMidAr& l = hdr_.prtSP[Index(w.id)];
    EXPECT_NEAR(l.srhpar[0], w.s0, 1e-12);
    EXPECT_NEAR(l.srhpar[1], w.s1, 1e-12);
    EXPECT_EQ(l.revFlg, w.rev);
  }
}

// The four lines of every divided area of both pockets close into one
// loop, and a dense grid over the pocket outside the removal area lies in
// exactly one area each (the areas cut the pocket without gaps or overlap).
TEST_F(MdOffsetTest, FourLinesCloseAndTheAreasCoverThePocket) {
  struct Area {
    int base, side;
    std::vector<int> chain;
  };
  struct Case {
    const char* name;
    int guides;
    std::vector<Area> areas;
  } cases[] = {
      {"one guide", 1, {{0, 1, {}}, {0, 2, {}}}},
      {"two guides", 2, {{0, 1, {}}, {0, 2, {1}}, {1, 2, {}}}},
  };
  const double rmv[4] = {4.2, 5.8, 2.0, 4.0};  // removal area x and y ranges
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.guides);
    std::vector<Pts> loops;
    for (const Area& a : c.areas) {
      for (int i = 0; i < hdr_.numPrt; ++i) hdr_.prtSP[i].nxtId = -1;
      int prev = a.base;
      for (int f : a.chain) {
        hdr_.prtSP[prev].nxtId = f;
        prev = f;
      }
      NSkvnfPrjLin prj{};
      int chain = -1, found = -1;
      EXPECT_EQ(mdarea::BuildLines(&hdr_, a.base, a.side, 1, &prj, &chain, &found), 0);
      EXPECT_EQ(chain, static_cast<int>(a.chain.size()));
      EXPECT_EQ(found, 1);
      // Marks: the base line's points name it, the outline's points 999999999.
      for (int i = 0; i < prj.trsHedSPA[0]->trsPos; ++i) {
        EXPECT_EQ(prj.trsHedSPA[0]->trsPntSP[i].ID, a.base);
      }
      EXPECT_EQ(prj.trsHedSPA[0]->trsPntSP[0].Typ, 0);
      EXPECT_EQ(prj.trsHedSPA[2]->trsPntSP[0].ID, 999999999);
      loops.push_back(Loop(&prj));
      NSkvnFrePrjLn(&prj);
    }
    for (double x = 0.05; x < 10.0; x += 0.1) {
      for (double y = 0.05; y < 6.0; y += 0.1) {
        if (x > rmv[0] && x < rmv[1] && y > rmv[2] && y < rmv[3]) continue;
        int in = 0;
        for (const Pts& l : loops) in += polyref::Winding({x, y, 0}, l) != 0 ? 1 : 0;
        ASSERT_EQ(in, 1) << x << "," << y;
      }
    }
  }
}

// A base line without a chain under PITCH: the assist line is the outline
// between its ends on the part's side, the area assist lines two equal
// points each, at the base line's ends.
TEST_F(MdOffsetTest, BaseLineWithoutChain) {
  OneGuide();
  NSkvnfPrjLin prj{};
  int chain = -1, found = -1;
  ASSERT_EQ(mdarea::BuildLines(&hdr_, 0, 1, 1, &prj, &chain, &found), 0);
  EXPECT_EQ(chain, 0);
  // The walk over the outline's seam meets its first point twice (the
  // closing copy); repeated points are merged before the comparison.
  Pts a;
  for (const P& q : PointsOf(prj.trsHedSPA[1])) {
    if (a.empty() || Gap(a.back(), q) > 1e-9) a.push_back(q);
  }
  const Pts want = {{5, 0, 0}, {0, 0, 0}, {0, 6, 0}, {5, 6, 0}};
  ASSERT_EQ(a.size(), want.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_LT(Gap(a[i], want[i]), 1e-9) << i;
  for (int g = 2; g < 4; ++g) {
    const Pts e = PointsOf(prj.trsHedSPA[g]);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(e[0], (P{5, g == 2 ? 0.0 : 6.0, 0}));
    EXPECT_EQ(prj.trsHedSPA[g]->trsPntSP[0].ID, 999999999);
  }
  NSkvnFrePrjLn(&prj);
}

// An area whose part holds a crossing line is appended without lines and
// marked not effective; bad input appends nothing.
TEST_F(MdOffsetTest, DividedAreaInputAndCrossingLine) {
  OneGuide();
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakDivAr(&hdr_, 0, 2, 0, 1, &list_), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n### WARNING: This Area is not effective. Because this Area include cross line.\n"
            "   --- Area Infomation ----------\n"
            "   Base  Line (    5.0000,    0.0000,    0.0000)-(    5.0000,    6.0000,    0.0000)");
  ASSERT_EQ(list_.numarea, 1);
  const NSkvnfDivArea& a = list_.divAreaSP[0];
  EXPECT_EQ(a.efctFlg, 0);
  EXPECT_EQ(a.basId, 0);
  EXPECT_EQ(a.sideFlg, 2);
  EXPECT_EQ(a.rootFlg, 1);
  EXPECT_EQ(a.cutRngSP, nullptr);
  EXPECT_EQ(a.offLinSP, nullptr);
  for (auto bad : {std::array<int, 4>{1, 1, 0, 0}, {0, 3, 0, 0}, {0, 1, 2, 0}, {0, 1, 0, 2}}) {
    EXPECT_EQ(NSkvnMakDivAr(&hdr_, bad[0], bad[1], bad[2], bad[3], &list_), -1);
  }
  EXPECT_EQ(NSkvnMakDivAr(nullptr, 0, 1, 0, 0, &list_), -1);
  EXPECT_EQ(list_.numarea, 1);
}

// Run 0 without a line of dim 2 and no crossing changes nothing but the
// marks; run 1 without a first guide line and without a line that bounds a
// part fails with -4.
TEST_F(MdOffsetTest, RunsWithoutAFirstGuide) {
  OneGuide();
  hdr_.prtSP[0].dim = 1;
  hdr_.prtSP[0].chkFlg = hdr_.prtSP[0].revFlg = 1;
  hdr_.prtSP[0].srhpar[0] = 7.0;
  EXPECT_EQ(NSkvnSrtPrtLn(0, &hdr_, nullptr), 0);
  EXPECT_EQ(hdr_.prtSP[0].chkFlg, 0);
  EXPECT_EQ(hdr_.prtSP[0].revFlg, 0);
  EXPECT_EQ(hdr_.prtSP[0].srhpar[0], 7.0);
  hdr_.guidId = -1;
  hdr_.prtSP[0].ioflg = 0;
  EXPECT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), -4);
  EXPECT_EQ(NSkvnSrtPrtLn(0, nullptr, nullptr), -1);
  EXPECT_EQ(list_.numarea, 0);
}

// The clipping of an offset part. The area's region: x scan lines at
// y = 0 .. 6, those at y = 1 .. 5 with one range over x in [0, 10]. The
// part (left of a guide at x = 3) has its outline points on the x scan
// lines; the points along the guide lie on the region, those along the
// pocket outline on a range end or on a line without ranges, so off it.
class MdClipTest : public MdOffsetTest {
 protected:
  void SetUp() override {
    MdOffsetTest::SetUp();
    const std::int32_t xNo[2] = {0, 6}, yNo[2] = {-1, -1};
    ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr_), 0);
    for (int i = 0; i <= 6; ++i) {
      NSkvnfUnCutRng& s = ucr_->xScnSP[i];
      s.scnInf.pthPos = i;
      if (i == 0 || i == 6) continue;
      s.numRng = 1;
      s.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, sizeof(NSkvnfScnRng)));
      NSkvnfScnRng& g = s.rngSP[0];
      g.rngEdS.pntS[0] = 10;
      g.rngStS.pntS[1] = g.rngEdS.pntS[1] = i;
      g.rngEdS.par = 10;
    }
  }
  void TearDown() override {
    NSkvnFreUcr00(ucr_);
    MdOffsetTest::TearDown();
  }
  // The part outline (closed: the last point repeats the first), each point
  // on the x scan line of its y with its x as parameter.
  static Pts Part() {
    Pts p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (int y = 1; y <= 6; ++y) p.push_back({3, double(y), 0});
    for (int x = 2; x >= 0; --x) p.push_back({double(x), 6, 0});
    for (int y = 5; y >= 0; --y) p.push_back({0, double(y), 0});
    return p;
  }
  static void OnScanLines(NSscnfTrsPntHed* h) {
    for (int i = 0; i < h->trsPos; ++i) {
      NSscnfTrsPnt& t = h->trsPntSP[i];
      t.stX = 0;
      t.edX = 1;
      t.stY = t.edY = static_cast<int>(std::lround(t.pntA[1]));
      t.para = t.pntA[0];
    }
  }
  NSkvnfUnCutRegion* ucr_ = nullptr;
};

// Two sections: off the region from the guide's top round to its foot, on
// it along the guide; each end is where the outline crosses the pocket's
// offset outline, the nearer of the two crossings of the guide's line.
TEST_F(MdClipTest, SectionsOfThePartOutline) {
  NSscnfTrsPntHed* area = MakeTrs({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}});
  struct Want {
    P st, ed;
    double stPrt, edPrt, stAre, edAre, io;
  };
  struct Case {
    const char* name;
    int rotate;  // the outline starts at this point of Part()
    Want want[2];
  } cases[] = {
      {"starting at the pocket corner",
       0,
       {{{3, 6, 0}, {3, 0, 0}, 9, 3, 2.7, 0.3, -1.0}, {{3, 0, 0}, {3, 6, 0}, 3, 9, 0.3, 2.7, 1.0}}},
      // A change at the first point takes the last real point as the point
      // before it, for the section that ends there and the one that starts.
      {"starting at the first point on the region",
       4,
       {{{3, 6, 0}, {3, 0, 0}, 5, 17, 2.7, 0.3, -1.0}, {{3, 0, 0}, {3, 6, 0}, 17, 5, 0.3, 2.7, 1.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts pts = Part();
    pts.pop_back();
    std::rotate(pts.begin(), pts.begin() + c.rotate, pts.end());
    pts.push_back(pts.front());
    NSscnfTrsPntHed* part = MakeTrs(pts);
    OnScanLines(part);
    NSkvnfDivTerm* t = nullptr;
    int n = 0;
    ASSERT_EQ(NSkvnCrsPlyMS(ucr_, area, part, &t, &n), 0);
    ASSERT_EQ(n, 2);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const Want& w = c.want[k];
      for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(t[k].stPntA[d], w.st[d], 1e-9);
        EXPECT_NEAR(t[k].edPntA[d], w.ed[d], 1e-9);
      }
      EXPECT_EQ(t[k].stPrtPar, w.stPrt);
      EXPECT_EQ(t[k].edPrtPar, w.edPrt);
      EXPECT_NEAR(t[k].stArePar, w.stAre, 1e-9);
      EXPECT_NEAR(t[k].edArePar, w.edAre, 1e-9);
      EXPECT_EQ(t[k].inOut, w.io);
      EXPECT_EQ(t[k].use, 1.0);
    }
    for (int i = 0; i + 1 < part->trsPos; ++i) EXPECT_EQ(part->trsPntSP[i].flg, 2);
    BmFreeArea(t);
    FreeTrs(part);
  }
  // An outline wholly off the region has no change.
  NSscnfTrsPntHed* part = MakeTrs(Part());
  OnScanLines(part);
  for (int i = 0; i < part->trsPos; ++i) part->trsPntSP[i].stY = part->trsPntSP[i].edY = 0;
  NSkvnfDivTerm* t = nullptr;
  int n = 0;
  EXPECT_EQ(NSkvnCrsPlyMS(ucr_, area, part, &t, &n), 1);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(NSkvnCrsPlyMS(nullptr, area, part, &t, &n), -1);
  FreeTrs(part);
  FreeTrs(area);
}

// The guide that bounds the part takes the on-region section backwards,
// with its area positions swapped, and becomes the header's guide line; a
// chain line along the pocket's edge is left the section off the region:
// ioflg 0, its old points kept. A second guide line of the header that gets
// a section ends with -5.
TEST_F(MdClipTest, PartLinesTakeTheirSections) {
  Pocket({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}},
         {{3, 2, 0.3, 2.7}, {0, 3, 0, 0}});
  hdr_.areSP->ucrSP = ucr_;
  hdr_.guidId = -1;
  hdr_.prtSP[0].nxtId = 1;
  mchtest::ShapeBuilder& part = shapes_.emplace_back();
  mchtest::ShapeBuilder& line = shapes_.emplace_back();
  mchtest::ShapeBuilder& edge = shapes_.emplace_back();
  part.Init(1);
  line.Init(2);
  edge.Init(3);
  for (int y = 0; y <= 6; ++y) line.Add(3, y, 0);
  for (int y = 0; y <= 6; ++y) edge.Add(0, y, 0);
  hdr_.prtSP[0].bfrshp = &line.shp;
  hdr_.prtSP[1].bfrshp = &edge.shp;
  const NSscnfTrsPntHed* edgeOld = hdr_.prtSP[1].afttrsSP;
  // The part's offset shape is open: the clipping closes its outline.
  Pts open = Part();
  open.pop_back();
  for (const P& q : open) {
    NSkvnfArePnt* a = part.Add(q[0], q[1], q[2]);
    a->cF = 0;
    a->sno[0] = static_cast<int>(std::lround(q[1]));
    a->par[0] = q[0];
  }
  ASSERT_EQ(NSkvnClpOfPrt(&hdr_, &part.shp, 0), 0);
  const NSkvnfMidAr& g = hdr_.prtSP[0];
  EXPECT_EQ(g.ioflg, 1);
  EXPECT_EQ(hdr_.guidId, 0);
  EXPECT_NEAR(g.aftpr[0], 2.7, 1e-9);
  EXPECT_NEAR(g.aftpr[1], 0.3, 1e-9);
  const Pts got = PointsOf(g.afttrsSP);
  ASSERT_EQ(got.size(), 7u);
  for (int y = 0; y <= 6; ++y) EXPECT_LT(Gap(got[y], {3, 6.0 - y, 0}), 1e-9) << y;
  EXPECT_EQ(hdr_.prtSP[1].ioflg, 0);
  EXPECT_EQ(hdr_.prtSP[1].afttrsSP, edgeOld);
  // The same part again, the header already holding a guide line.
  hdr_.guidId = 5;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnClpOfPrt(&hdr_, &part.shp, 0), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnClpOfPrt ERROR] CL Calculate end because Guide Line is many\n");
  hdr_.areSP->ucrSP = nullptr;
}

}  // namespace

namespace {

// NUM: the base line without a chain gets a line of type 5 along the
// outline between the first and the last assist point in its search range;
// the four lines then enclose the part on the base line's side.
TEST_F(MdOffsetTest, NumAssistPointLine) {
  OneGuide();
  NSkvnxPrmSet.slvPrmSP->pitTyp = 2;
  hdr_.areSP->bfrshp = hdr_.areSP->aftshp;
  NSkvnfShpAr& outl = *hdr_.areSP->bfrshp;  // one curve through all its points
  outl.numcrv = 1;
  outl.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  outl.crvSP[0].numpnt = outl.numpnt;
  NSkvnfMidAr& g = hdr_.prtSP[0];
  g.srhpar[0] = 7.0;
  g.srhpar[1] = 4.0;
  NSkvnfAstPnt ast[3] = {};
  const double at[3][4] = {{0, 6, 5, 5.0}, {10, 0, 2, 2.0}, {0, 0, 0, 6.0}};  // x, y, index, search
  for (int k = 0; k < 3; ++k) {
    ast[k].pntA[0] = ast[k].ofsA[0] = at[k][0];
    ast[k].pntA[1] = ast[k].ofsA[1] = at[k][1];
    ast[k].outPar = ast[k].ofsIdx = at[k][2];
    ast[k].srhPar = at[k][3];
  }
  hdr_.astSP = ast;
  hdr_.numAst = 3;
  NSkvnfPrjLin prj{};
  int chain = -1, found = -1;
  ASSERT_EQ(mdarea::BuildLines(&hdr_, 0, 1, 1, &prj, &chain, &found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(chain, 0);
  ASSERT_EQ(hdr_.numPrt, 2);
  const NSkvnfMidAr& n = hdr_.prtSP[1];
  EXPECT_EQ(n.type, 5);
  EXPECT_EQ(n.dim, 2);
  EXPECT_EQ(n.side, hdr_.prtSP[0].side);
  EXPECT_EQ(n.aftpr[0], 0.0);
  EXPECT_EQ(n.aftpr[1], 5.0);
  EXPECT_EQ(hdr_.prtSP[0].nxtId, 1);
  ASSERT_NE(n.bfrshp, nullptr);
  EXPECT_EQ(n.afttrsSP->trsPntSP[0].ID, 999999999);
  const Pts loop = Loop(&prj);
  for (double x = 0.05; x < 10.0; x += 0.1) {
    for (double y = 0.05; y < 6.0; y += 0.1) {
      ASSERT_EQ(polyref::Winding({x, y, 0}, loop) != 0, x < 5.0) << x << "," << y;
    }
  }
  NSkvnFrePrjLn(&prj);
  ASSERT_EQ(NSkvnFreShpAr(n.bfrshp), 0);
  BmFreeArea(n.bfrshp);
  hdr_.prtSP[1].bfrshp = nullptr;
  // One assist point in the range finds no line; nothing is appended.
  hdr_.prtSP[0].nxtId = -1;
  hdr_.numAst = 2;
  ast[0].srhPar = 2.5;
  ast[1].srhPar = 6.0;
  ASSERT_EQ(mdarea::BuildLines(&hdr_, 0, 1, 1, &prj, &chain, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(hdr_.numPrt, 2);
  NSkvnFrePrjLn(&prj);
  hdr_.areSP->bfrshp = nullptr;
  hdr_.astSP = nullptr;
  hdr_.numAst = 0;
}

// The scan cell of a segment: scan lines at y = 200 + 0.5 k (k < 10) and
// x = 100 + 0.5 k (k < 8). A point on a scan line takes its index; equal
// indices give the point with the larger coordinate the next one.
TEST_F(MdOffsetTest, ScanCellOfASegment) {
  auto onX = [](int k, double x) {
    NSscnfTrsPnt t{};
    t.stX = 0;
    t.edX = 1;
    t.stY = t.edY = k;
    t.pntA[0] = x;
    t.pntA[1] = 200 + 0.5 * k;
    return t;
  };
  auto onY = [](int k, double y) {
    NSscnfTrsPnt t{};
    t.stX = t.edX = k;
    t.stY = 0;
    t.edY = 1;
    t.pntA[0] = 100 + 0.5 * k;
    t.pntA[1] = y;
    return t;
  };
  struct Case {
    const char* name;
    NSscnfTrsPnt a, b;
    int st;
    int lo[2], up[2];
  } cases[] = {
      {"one x line, one column", onX(2, 101.2), onX(2, 101.4), 0, {2, 2}, {3, 3}},
      {"two x lines", onX(2, 101.2), onX(3, 101.7), 0, {2, 2}, {3, 3}},
      {"one y line, two x lines", onY(3, 200.2), onY(3, 200.9), 0, {0, 3}, {1, 4}},
      {"three x lines apart", onX(2, 101.2), onX(5, 101.2), 3, {0, 0}, {0, 0}},
      {"a below the first x line", onY(2, 199.0), onY(2, 199.2), 1, {0, 0}, {0, 0}},
      {"b past the last x line", onX(9, 101.2), onY(3, 204.9), 2, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfScnInf cell[4] = {};
    ASSERT_EQ(mdarea::kvnMDASub05(0, cell, &c.a, &c.b), c.st);
    if (c.st != 0) continue;
    for (int i = 0; i < 2; ++i) {
      const double base = i == 0 ? 200.0 : 100.0;
      EXPECT_EQ(cell[2 * i].pthNo, c.lo[i]);
      EXPECT_EQ(cell[2 * i + 1].pthNo, c.up[i]);
      EXPECT_DOUBLE_EQ(cell[2 * i].pthPos, base + 0.5 * c.lo[i]);
      EXPECT_DOUBLE_EQ(cell[2 * i + 1].pthPos, base + 0.5 * c.up[i]);
      EXPECT_EQ(cell[2 * i].scnDir, i == 0 ? 1 : 3);
      EXPECT_EQ(cell[2 * i + 1].scnDir, i == 0 ? 3 : 1);
    }
  }
  EXPECT_EQ(mdarea::kvnMDASub05(0, nullptr, &cases[0].a, &cases[0].b), 3);
}

// A line nested inside a chain line is left out of the outer chain and
// joins the chain of the line around it, which then bounds an area of its
// own; the nested line bounds the innermost one.
TEST_F(MdOffsetTest, NestedLineJoinsTheInnerChain) {
  TwoGuides();
  hdr_.prtSP[2].reachFlg = 1;
  hdr_.prtSP[2].aftpr[0] = 3.0;
  hdr_.prtSP[2].aftpr[1] = 4.0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnSrtPrtLn(1, &hdr_, &list_), 0);
  testing::internal::GetCapturedStdout();
  const int g1 = Index(0), g2 = Index(1), l3 = Index(2);
  EXPECT_EQ(hdr_.prtSP[g2].basLinId, g1);
  EXPECT_EQ(hdr_.prtSP[l3].basLinId, g2);
  const int want[4][2] = {{g1, 1}, {g1, 2}, {g2, 2}, {l3, 2}};
  ASSERT_EQ(list_.numarea, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(list_.divAreaSP[k].basId, want[k][0]) << k;
    EXPECT_EQ(list_.divAreaSP[k].sideFlg, want[k][1]) << k;
  }
}

}  // namespace

#include "machining/offset/md_stage_steps_internal.h"

namespace {

// Partition lines whose sections cross are both marked crossing and warned
// about; a third line crossing the first is no longer compared with it.
// Every sectioned line gets an empty offset shape with its points' box.
TEST_F(MdOffsetTest, CrossingPartitionLines) {
  Pocket({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}},
         {{2, 3, 0, 0}, {5, 3, 0, 0}, {8, 3, 0, 0}});
  const Pts lines[3] = {{{1, 1, 0}, {9, 5, 2}}, {{1, 5, 0}, {9, 1, 0}}, {{2, 5, 0}, {8, 0, 0}}};
  for (int i = 0; i < 3; ++i) {
    FreeTrs(hdr_.prtSP[i].afttrsSP);
    hdr_.prtSP[i].afttrsSP = MakeTrs(lines[i]);
  }
  testing::internal::CaptureStdout();
  ASSERT_EQ(mdstage::kvnOAMSub01(0, &hdr_), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(hdr_.prtSP[0].crsFlg, 1);
  EXPECT_EQ(hdr_.prtSP[1].crsFlg, 1);
  EXPECT_EQ(hdr_.prtSP[2].crsFlg, 0);
  EXPECT_EQ(out.rfind("\n[NSkvnOffAreMD Warning] These Line cross \n", 0), 0u);
  const double box[6] = {1, 9, 1, 5, 0, 2};
  ASSERT_NE(hdr_.prtSP[0].aftshp, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(hdr_.prtSP[0].aftshp->ofboxAA[k], box[k]) << k;
  // A line that already has an offset shape is refused.
  for (int i = 0; i < 3; ++i) hdr_.prtSP[i].crsFlg = 0;
  EXPECT_EQ(mdstage::kvnOAMSub01(0, &hdr_), -5);
  for (int i = 0; i < 3; ++i) {
    if (hdr_.prtSP[i].aftshp == nullptr) continue;
    EXPECT_EQ(NSkvnFreShpAr(hdr_.prtSP[i].aftshp), 0);
    BmFreeArea(hdr_.prtSP[i].aftshp);
  }
}

// An area whose base line lies in the chain of another area's base line on
// the same side takes that area as its preareaId.
TEST_F(MdOffsetTest, PreviousAreaChain) {
  TwoGuides();
  hdr_.prtSP[1].basLinId = 0;
  NSkvnfDivArea a[3] = {};
  const int rows[3][3] = {{0, 1, 0}, {0, 2, 0}, {1, 2, 0}};  // basId, side, chkFlg
  for (int k = 0; k < 3; ++k) {
    a[k].areaId = k;
    a[k].basId = rows[k][0];
    a[k].sideFlg = rows[k][1];
    a[k].preareaId = -1;
  }
  NSkvnfDivAreaHd list{3, a, {0, 0, 0}, nullptr};
  ASSERT_EQ(mdstage::kvnOAMSub02(0, &hdr_, &list), 0);
  EXPECT_EQ(a[0].preareaId, -1);
  EXPECT_EQ(a[1].preareaId, -1);
  EXPECT_EQ(a[2].preareaId, 1);
}

// A line without heights reaches the offset outline when both its ends lie
// within one scan pitch of it (exactly one included: the ends lie straight
// beyond outline vertices, where the distance is exact); its positions are
// those of the nearest points.
TEST_F(MdOffsetTest, ReachOfLinesWithoutHeights) {
  Pocket({{0, 0, 0}, {8, 0, 0}, {8, 4, 0}, {0, 4, 0}, {0, 0, 0}}, {{2, 2, 0, 0}, {4, 2, 0, 0}});
  NSkvnxScnPth = 1.0;
  const Pts ends[2] = {{{0, -1, 0}, {0, 5, 0}}, {{4, -1.5, 0}, {4, 4, 0}}};
  for (int i = 0; i < 2; ++i) {
    hdr_.prtSP[i].dim = 1;
    FreeTrs(hdr_.prtSP[i].afttrsSP);
    hdr_.prtSP[i].afttrsSP = MakeTrs(ends[i]);
  }
  testing::internal::CaptureStdout();
  ASSERT_EQ(mdstage::kvnOAMSub03(0, &hdr_), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnOffAreMD Warning] This Line doesn't reach to KAKO Area\n"
            "[NSkvnOffAreMD Warning] Start Point 4.000000,-1.500000,0.000000\n"
            "[NSkvnOffAreMD Warning] End Point 4.000000,4.000000,0.000000\n");
  EXPECT_EQ(hdr_.prtSP[0].reachFlg, 1);
  EXPECT_EQ(hdr_.prtSP[0].aftpr[0], 0.0);
  EXPECT_EQ(hdr_.prtSP[0].aftpr[1], 3.0);
  EXPECT_EQ(hdr_.prtSP[1].reachFlg, 0);
}

// The range ends of the region that lie on a transit point of the offset
// outline (within 1e-6 along the scan line and in z) are marked, the start
// first; a point off the region's scan lines is refused.
TEST_F(MdOffsetTest, RangeEndsOnTheOffsetOutline) {
  const std::int32_t xNo[2] = {2, 3}, yNo[2] = {-1, -1};
  NSkvnfUnCutRegion* u = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &u), 0);
  NSkvnfUnCutRng& s = u->xScnSP[1];
  s.numRng = 2;
  s.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, 2, sizeof(NSkvnfScnRng)));
  const double ends[2][2] = {{1.0, 4.0}, {6.0, 9.0}};
  for (int r = 0; r < 2; ++r) {
    s.rngSP[r].clpStS.pntS[0] = ends[r][0];
    s.rngSP[r].clpEdS.pntS[0] = ends[r][1];
  }
  NSscnfTrsPntHed* t = MakeTrs({{1.0000005, 3, 0}, {9, 3, 0}, {6.1, 3, 0}});
  for (int k = 0; k < 3; ++k) {
    t->trsPntSP[k].stX = 0;
    t->trsPntSP[k].edX = 1;
    t->trsPntSP[k].stY = t->trsPntSP[k].edY = 3;
  }
  ASSERT_EQ(mdstage::kvnOAMSub05(0, t, u), 0);
  EXPECT_EQ(s.rngSP[0].clpStS.trcFlg, 1);
  EXPECT_EQ(s.rngSP[0].clpEdS.trcFlg, 0);
  EXPECT_EQ(s.rngSP[1].clpStS.trcFlg, 0);
  EXPECT_EQ(s.rngSP[1].clpEdS.trcFlg, 1);
  t->trsPntSP[2].stY = t->trsPntSP[2].edY = 5;
  EXPECT_EQ(mdstage::kvnOAMSub05(0, t, u), -2);
  t->trsPntSP[2].edY = 6;
  t->trsPntSP[2].stX = t->trsPntSP[2].edX = 0;
  EXPECT_EQ(mdstage::kvnOAMSub05(0, t, u), -3);
  EXPECT_EQ(mdstage::kvnOAMSub05(0, nullptr, u), -1);
  FreeTrs(t);
  NSkvnFreUcr00(u);
}

// The stage refuses missing arguments with -1 and clears the caller's
// list; a stage that fails after making the edge-id table releases it.
TEST_F(MdOffsetTest, StageInputAndEdgeIdTable) {
  OneGuide();
  NSkvnfDivAreaHd* list = &list_;
  EXPECT_EQ(NSkvnOffAreMD(nullptr, &hdr_, &list), -1);
  EXPECT_EQ(list, nullptr);
  auto* area = static_cast<NSkvnfArea*>(BmCAllocArea(1, sizeof(NSkvnfArea)));
  EXPECT_EQ(NSkvnOffAreMD(area, nullptr, &list), -1);
  NSkvnxPrmSet.slvPrmSP->rgnMdlNo = 1;
  testing::internal::CaptureStdout();
  const int st = NSkvnOffAreMD(area, &hdr_, &list);
  testing::internal::GetCapturedStdout();
  // An entry without a shape cannot be rebuilt: the stage stops there.
  EXPECT_EQ(st, -2);
  EXPECT_EQ(NSscnxEdgIdTbl, nullptr);
  EXPECT_EQ(list, nullptr);
  BmFreeArea(area);
}

}  // namespace

namespace {

// Run 0 stops with -2 when the part of a line cannot be rebuilt for its
// offset, and releases its work area.
TEST_F(MdOffsetTest, RunZeroStopsWhenAPartCannotBeRebuilt) {
  OneGuide();
  hdr_.areSP->bfrshp = hdr_.areSP->aftshp;
  hdr_.prtSP[0].bfrpar[0] = 1.0;
  hdr_.prtSP[0].bfrpar[1] = 4.0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSrtPrtLn(0, &hdr_, nullptr), -2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(hdr_.prtSP[0].chkFlg, 0);
  hdr_.areSP->bfrshp = nullptr;
}

}  // namespace
