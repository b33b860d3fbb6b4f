// Outer loops of the outer edges on output forms built here: orientation of
// outer loops and holes (signed shoelace area), holes below the smallest
// area dropped with what lies inside them, fold-back spikes removed, loops
// that degenerate, and the loop polylines with their direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "model/nsglb.h"
#include "tests/model/outer_edge_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using namespace oetest;

class OuterEdgeLoops : public mtest::ModelTest {
 protected:
  // NSglbGetEdgOt with OUT_TOL 0.01, OUT_ATARI 0.5 and the given smallest
  // loop area; standard output kept in out_.
  int Run(NSglbfOutEdg** e, double lopVal = 1.0, std::int32_t maxelt = 0) {
    testing::internal::CaptureStdout();
    const int st = NSglbGetEdgOt(e, maxelt, kTolA, 0.01, 0.5, lopVal);
    out_ = testing::internal::GetCapturedStdout();
    return st;
  }
  void TearDown() override {
    if (edg_ != nullptr) {
      EXPECT_EQ(NSglbFreOutEdg(edg_), 0);
    }
    mtest::ModelTest::TearDown();
  }
  NSglbfOutEdg* edg_ = nullptr;
  std::string out_;
};

// A closed polygon (counter-clockwise as given) as boundaries of two
// points each, one per side, ids from first.
std::vector<OutB> Sides(const Poly& closed, std::int32_t first) {
  std::vector<OutB> v;
  for (std::size_t i = 0; i + 1 < closed.size(); ++i)
    v.push_back({first + static_cast<std::int32_t>(i), {closed[i], closed[i + 1]}});
  return v;
}

TEST_F(OuterEdgeLoops, OuterLoopsRunCounterClockwiseAndHolesClockwise) {
  // Outer loop given clockwise, its hole counter-clockwise, an island in
  // the hole clockwise, a second outer loop counter-clockwise beside it.
  edg_ = OutEdg({{Sides(Reversed(Square(0, 0, 40)), 10), {1}},
                 {Sides(Square(0, 0, 20), 20), {1}},
                 {Sides(Reversed(Square(0, 0, 8)), 30), {1}},
                 {Sides(Square(100, 0, 10), 40), {2}}});
  ASSERT_EQ(Run(&edg_), 0);
  ASSERT_NE(edg_, nullptr);
  ASSERT_EQ(edg_->nLop, 4);
  // Pre-order of the tree: the big loop, its hole, the island, the other.
  const double want[4] = {1600, -400, 64, 100};
  for (int l = 0; l < 4; ++l) {
    const Poly p = Joined(edg_->lops[l]);
    EXPECT_NEAR(Shoelace(p), want[l], 1e-9) << l;
    EXPECT_EQ(edg_->lops[l].nBnd, 4);
  }
  // A turned loop has its boundaries in reverse order, points reversed.
  EXPECT_EQ(edg_->lops[0].bnds[0].bndId, 13);
  EXPECT_EQ(edg_->lops[1].bnds[0].bndId, 23);
  EXPECT_EQ(edg_->lops[2].bnds[0].bndId, 33);
  EXPECT_EQ(edg_->lops[3].bnds[0].bndId, 40);
  EXPECT_EQ(edg_->lops[3].srfIds[0], 2);
  EXPECT_DOUBLE_EQ(edg_->box[0], -20);
  EXPECT_DOUBLE_EQ(edg_->box[1], 105);
}

TEST_F(OuterEdgeLoops, SmallHoleIsDroppedWithWhatLiesInside) {
  // The hole's area is half the smallest loop area.
  edg_ = OutEdg({{Sides(Square(0, 0, 40), 10), {1, 2}},
                 {Sides(Square(0, 0, 2), 20), {2, 1}},
                 {Sides(Square(0, 0, 1), 30), {1, 2}}});
  ASSERT_EQ(Run(&edg_, 8.0), 0);
  ASSERT_EQ(edg_->nLop, 1);
  EXPECT_EQ(edg_->lops[0].bnds[0].bndId, 10);
}

TEST_F(OuterEdgeLoops, ThinHoleIsTooSmallForTheCheckTolerance) {
  // Area 1, length 20.2: with the check tolerance 0.5 the smallest area of
  // the thin loop is 5.05, above its area.
  const Poly thin = {{-5, -0.05, 0}, {5, -0.05, 0}, {5, 0.05, 0}, {-5, 0.05, 0}, {-5, -0.05, 0}};
  edg_ = OutEdg({{Sides(Square(0, 0, 40), 10), {1}}, {Sides(thin, 20), {1}}});
  ASSERT_EQ(Run(&edg_, 0.5), 0);
  EXPECT_EQ(edg_->nLop, 1);
  const std::vector<double> f = Flat(thin);
  const NSglbfOutLop& a = edg_->lops[0];
  EXPECT_EQ(NSglbChkSfExt(0.5, 0.5, &a, &a, 5, f.data()), 1);
  EXPECT_EQ(NSglbChkSfExt(0.5, 0.0, &a, &a, 5, f.data()), 0);
  EXPECT_EQ(NSglbChkSfExt(1.0, 0.0, &a, &a, 5, f.data()), 1);
}

TEST_F(OuterEdgeLoops, InnerLoopOfOtherSurfacesIsReportedAndDropped) {
  edg_ = OutEdg({{Sides(Square(0, 0, 40), 10), {1}}, {Sides(Square(0, 0, 10), 20), {5}}});
  ASSERT_EQ(Run(&edg_, 1.0, 1), 0);
  EXPECT_EQ(edg_->nLop, 1);
  EXPECT_NE(out_.find("\n### WARNING : More surfaces area on more surfaces. ###\n"),
            std::string::npos);
  EXPECT_NE(out_.find(" file=00000005\n"), std::string::npos) << out_;
}

TEST_F(OuterEdgeLoops, CoincidingLoopsAreBothDropped) {
  edg_ = OutEdg({{Sides(Square(0, 0, 10), 10), {1}},
                 {Sides(Reversed(Square(0, 0, 10)), 20), {1}},
                 {Sides(Square(50, 0, 10), 30), {1}}});
  ASSERT_EQ(Run(&edg_), 0);
  ASSERT_EQ(edg_->nLop, 1);
  EXPECT_EQ(edg_->lops[0].bnds[0].bndId, 30);
}

TEST_F(OuterEdgeLoops, TurnedCurvesRunTheOtherWay) {
  // A clockwise loop whose two boundaries carry line curves: one over its
  // whole range, one bounded.
  const Poly a = {{0, 0, 0}, {0, 10, 0}}, b = {{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
  edg_ = OutEdg({{{{1, a}, {2, b}}, {3}}});
  const double tol[2] = {1e-6, 1e-6};
  ASSERT_EQ(ygln01(3, a[0].data(), a[1].data(), tol, &edg_->lops[0].bnds[0].crv), 0);
  ASSERT_EQ(ygln01(3, b[0].data(), b[3].data(), tol, &edg_->lops[0].bnds[1].crv), 0);
  YaPrmRange* r1 = edg_->lops[0].bnds[0].crv->prm_range_p;
  YaPrmRange* r2 = edg_->lops[0].bnds[1].crv->prm_range_p;
  r1->range_flag = YALL;
  r2->range_flag = YBND;
  r2->ts = 0.25;
  r2->te = 0.75;
  ASSERT_EQ(Run(&edg_), 0);
  ASSERT_EQ(edg_->nLop, 1);
  const NSglbfOutLop& l = edg_->lops[0];
  EXPECT_EQ(l.bnds[0].bndId, 2);
  EXPECT_EQ(l.bnds[0].crv->prm_range_p->range_flag, YBND);
  EXPECT_EQ(l.bnds[0].crv->prm_range_p->ts, 0.75);
  EXPECT_EQ(l.bnds[0].crv->prm_range_p->te, 0.25);
  EXPECT_EQ(l.bnds[1].crv->prm_range_p->range_flag, YRALL);
  EXPECT_EQ(PolyOf(l.bnds[0].pnts, 4), Reversed(b));
  EXPECT_GT(Shoelace(Joined(l)), 0.0);
}

TEST_F(OuterEdgeLoops, DegenerateAndEmptyRecords) {
  NSglbfOutEdg* none = nullptr;
  EXPECT_EQ(NSglbGetEdgOt(&none, 0, kTolA, 0.01, 0.5, 1.0), 0);
  // A vertical loop has no xy area and gives no polyline: nothing is kept.
  edg_ = OutEdg({{Sides({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}, {0, 0, 0}}, 1), {1}}});
  ASSERT_EQ(Run(&edg_), 1);
  EXPECT_EQ(edg_, nullptr);
  EXPECT_NE(out_.find("\n### NSglbGetEdgOt WARNING(1): OUTLOP Nothing\n"), std::string::npos);
  // A record without loops, and loops without boundaries, keep nothing
  // either (no empty allocation is asked for).
  edg_ = OutEdg({});
  EXPECT_EQ(Run(&edg_), 1);
  EXPECT_EQ(edg_, nullptr);
  edg_ = OutEdg({{{}, {1}}});
  EXPECT_EQ(Run(&edg_), 1);
  EXPECT_EQ(edg_, nullptr);
}

TEST_F(OuterEdgeLoops, LoopsWithoutSurfacesAndLeadingGaps) {
  // Neither loop lists a surface: they bound the same (no) surfaces, so the
  // inner one is a hole. The outer loop begins with a gap entry.
  std::vector<OutB> outer = Sides(Square(0, 0, 40), 10);
  outer.insert(outer.begin(), OutB{0, {}});
  edg_ = OutEdg({{outer, {}}, {Sides(Square(0, 0, 10), 20), {}}});
  ASSERT_EQ(Run(&edg_), 0);
  ASSERT_EQ(edg_->nLop, 2);
  EXPECT_NEAR(Shoelace(Joined(edg_->lops[0])), 1600, 1e-9);
  EXPECT_NEAR(Shoelace(Joined(edg_->lops[1])), -100, 1e-9);
}

// The loop (0,0) (10,0) (10,10) j k ... with a spike j, k at (10,10).
struct SpikeCase {
  const char* name;
  Poly j, k;                  // out along y = 10 and back
  Poly rest;                  // on from the end of k to (0, 0)
  Poly want;                  // the loop polygon that is left
  std::vector<std::int32_t> ids;  // boundary ids left (0 a gap entry)
};

class OuterEdgeSpike : public OuterEdgeLoops, public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(OuterEdgeSpike, FoldBackIsRemoved) {
  const SpikeCase& c = GetParam();
  std::vector<OutB> bs = {{1, {{0, 0, 0}, {10, 0, 0}}}, {2, {{10, 0, 0}, {10, 10, 0}}},
                          {3, c.j}, {4, c.k}};
  for (std::size_t i = 0; i + 1 < c.rest.size(); ++i)
    bs.push_back({5 + static_cast<std::int32_t>(i), {c.rest[i], c.rest[i + 1]}});
  edg_ = OutEdg({{bs, {1}}});
  // The two boundaries of the spike carry line curves, trimmed with them.
  const double tol[2] = {1e-6, 1e-6};
  for (int b : {2, 3}) {
    const NSglbfOutBnd& ob = edg_->lops[0].bnds[b];
    ASSERT_EQ(ygln01(3, ob.pnts[0].cpntA, ob.pnts[ob.npnt - 1].cpntA, tol,
                     &edg_->lops[0].bnds[b].crv),
              0);
  }
  ASSERT_EQ(Run(&edg_), 0) << out_;
  ASSERT_EQ(edg_->nLop, 1);
  const NSglbfOutLop& l = edg_->lops[0];
  std::vector<std::int32_t> ids;
  for (int b = 0; b < l.nBnd; ++b) ids.push_back(l.bnds[b].bndId);
  EXPECT_EQ(ids, c.ids);
  EXPECT_NEAR(Shoelace(Joined(l)), Shoelace(c.want), 1e-9);
  for (int b = 0; b < l.nBnd; ++b) {
    const NSglbfOutBnd& ob = l.bnds[b];
    if (ob.crv == nullptr) continue;
    const YaPrmRange* r = ob.crv->prm_range_p;
    ASSERT_EQ(r->range_flag, YBND) << ob.bndId;
    mtest::ExpectNearRel(mtest::CurveAt(ob.crv, r->ts), PolyOf(ob.pnts, 1)[0], 1e-9, "start");
    mtest::ExpectNearRel(mtest::CurveAt(ob.crv, r->te), PolyOf(ob.pnts, ob.npnt).back(), 1e-9,
                         "end");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OuterEdgeSpike,
    ::testing::Values(
        SpikeCase{"first_longer_is_cut_second_deleted",
                  {{10, 10, 0}, {15, 10, 0}, {20, 10, 0}},
                  {{20, 10, 0}, {15, 10, 0}},
                  {{15, 10, 0}, {15, 20, 0}, {0, 20, 0}, {0, 0, 0}},
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {15, 10, 0}, {15, 20, 0}, {0, 20, 0}},
                  {1, 2, 3, 5, 6, 7}},
        SpikeCase{"second_longer_is_cut_first_deleted",
                  {{10, 10, 0}, {14, 10, 0}},
                  {{14, 10, 0}, {5, 10, 0}},
                  {{5, 10, 0}, {5, 20, 0}, {0, 20, 0}, {0, 0, 0}},
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {5, 20, 0}, {0, 20, 0}},
                  {1, 2, 4, 5, 6, 7}},
        SpikeCase{"equal_lengths_are_both_deleted",
                  {{10, 10, 0}, {14, 10, 0}},
                  {{14, 10, 0}, {10, 10, 0}},
                  {{10, 10, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}},
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}},
                  {1, 2, 5, 6, 7}},
        SpikeCase{"ends_apart_get_a_gap_entry",
                  {{10, 10, 0}, {14, 10, 0}},
                  {{14, 10, 0}, {10.5, 10, 0}},
                  {{10.5, 10, 0}, {10.5, 20, 0}, {0, 20, 0}, {0, 0, 0}},
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10.5, 10, 0}, {10.5, 20, 0}, {0, 20, 0}},
                  {1, 2, 0, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OuterEdgeLoops, TwoBoundariesAreNeverCleaned) {
  // Out and back along one line: no area, so no loop; but the entry keeps
  // both boundaries through the spike pass.
  edg_ = OutEdg({{{{1, {{0, 0, 0}, {10, 0, 0}}}, {2, {{10, 0, 0}, {0, 0, 0}}}}, {1}}});
  auto* node = static_cast<NSglbfLpTree*>(BmCAllocAry(1, 1, sizeof(NSglbfLpTree)));
  node->lopInf = &edg_->lops[0];
  EXPECT_EQ(NSglbDupDel(kTolA, 0.01, node), 0);
  EXPECT_EQ(edg_->lops[0].nBnd, 2);
  EXPECT_EQ(NSglbDelTree(node), 0);
}

TEST_F(OuterEdgeLoops, LoopPolylineIsClosedAndItsDirectionTaken) {
  // Ends within the tolerance: the last point becomes the first. Ends
  // apart: the first point is appended.
  for (double end : {0.005, 0.5}) {
    edg_ = OutEdg({{{{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
                     {2, {{10, 10, 0}, {0, 10, 0}, {0, end, 0}}}},
                    {1}}});
    NSglbfLpTree* node = nullptr;
    ASSERT_EQ(NSglbGetLp(kTolA, 0.01, &edg_->lops[0], &node), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->dir, 1);
    EXPECT_EQ(node->npnts, end < 0.01 ? 5 : 6);
    EXPECT_EQ(node->pnts[3 * (node->npnts - 1) + 1], 0.0);
    EXPECT_EQ(node->lopInf, &edg_->lops[0]);
    EXPECT_EQ(NSglbDelTree(node), 0);
    EXPECT_EQ(NSglbFreOutEdg(edg_), 0);
    edg_ = nullptr;
  }
  const Poly sq = Square(0, 0, 2);
  EXPECT_EQ(NSglbLpDir(1e-6, 5, Flat(sq).data()), 1);
  EXPECT_EQ(NSglbLpDir(1e-6, 5, Flat(Reversed(sq)).data()), 0);
  const Poly flat = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(NSglbLpDir(1e-6, 4, Flat(flat).data()), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSglbLpDir(1e-6, 2, Flat(flat).data()), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSglbLpDir ERROR(-2): Few Points!##\n");
}

class TracedOuterEdges : public korvan_test::SnapCapture<OuterEdgeLoops> {};

// Traced, the loop stage writes its polylines, areas, tree and kept loops.
TEST_F(TracedOuterEdges, WritesPolylinesAreasAndKeptLoops) {
  std::vector<OutB> outer = Sides(Square(0, 0, 40), 10);
  outer.push_back({0, {}});
  edg_ = OutEdg({{outer, {1}},
                 {{{3, {{10, 10, 0}, {14, 10, 0}}}, {4, {{14, 10, 0}, {10, 10, 0}}},
                   {5, {{10, 10, 0}, {10, 14, 0}}},
                   {6, {{10, 14, 0}, {6, 14, 0}, {6, 10, 0}}},
                   {7, {{6, 10, 0}, {10, 10, 0}}}},
                  {1}}});
  std::string ids = "MODE TRACE";
  for (const char* f : {"NSglbGetEdgOt", "NSglbGetLp", "NSglbDupDel", "NSglbLpDir", "NSglbCreTree",
                        "NSglbAddTree", "NSglbLpInOt", "NSglbPntInOt", "NSglbChkLp",
                        "NSglbChkSfExt", "NSglbExtLp", "NSglbDelLp", "NSglbDelTree",
                        "NSglbFreOutEdg", "NSglbChkEdgLp", "NSglbCalArea", "NSglbInqSfInf"})
    ids += std::string("\nENTRY ") + f;
  Start(ids);
  ASSERT_EQ(Run(&edg_), 0);
  std::vector<NSglbfGSfBnd> bs;
  int id = 1;
  for (const Poly& p : {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {0, 4, 0}),
                        Line({0, 4, 0}, {0, 0, 0})})
    bs.push_back(GsfBnd(id++, p));
  std::int32_t ngrp = 1;
  NSglbfEdgGSfInf* info = GsfInfo({{bs}});
  const double tol[2] = {0.01, 0.01};
  EXPECT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 0);
  EXPECT_EQ(NSglbDspEdgInf(ngrp, info), 0);
  EXPECT_EQ(NSglbFreEdgInf(ngrp, info), 0);
  const std::string out = Stop();
  for (const char* line : {"$$%% PLY START", "C    0.00000    0.00000    0.00000", "dir:1, npnts:",
                           "idxA:0 - 1", "spnum:1, numBnd:5->3", "ntree:2 treeSPP:", "return code 2",
                           "minlop = 1.0000000000000000 Area = 16.0000000000000000",
                           "after numlp:2", "Area:8.0000000000000000", "minlop:0.010000"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

}  // namespace
