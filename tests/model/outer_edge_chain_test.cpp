// Edge loops and loop area: the signed area of a polygon and the area of a
// loop of boundary sections against the shoelace formula written here, and
// the chaining of candidates into loops (any order and direction, gaps
// within the merge distance, the smallest area, open chains).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"
#include "tests/model/outer_edge_fixture.h"

namespace {

using namespace oetest;

class OuterEdgeChain : public mtest::ModelTest {};

TEST_F(OuterEdgeChain, PolygonAreaIsTheNegatedShoelace) {
  const Poly unit = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  EXPECT_DOUBLE_EQ(NSglbPolArea(5, Flat(unit).data()), 1.0);
  EXPECT_DOUBLE_EQ(NSglbPolArea(5, Flat(Reversed(unit)).data()), -1.0);
  EXPECT_EQ(NSglbPolArea(2, Flat(unit).data()), 0.0);
  // Star-shaped polygons far from the origin, z ignored.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> r(1.0, 5.0), z(-3.0, 3.0);
  for (int n = 3; n < 40; n += 3) {
    Poly p;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * mtest::kPi * i / n, rr = r(rng);
      p.push_back({1000 + rr * std::cos(a), -500 + rr * std::sin(a), z(rng)});
    }
    p.push_back(p.front());
    const double want = -Shoelace(p);
    EXPECT_NEAR(NSglbPolArea(n + 1, Flat(p).data()), want, 1e-9 * std::fabs(want)) << n;
  }
}

TEST_F(OuterEdgeChain, LoopAreaTakesTheValidSectionsInLoopOrder) {
  // A 10 x 10 square whose boundary lists run past the corners; the valid
  // sections (parameters, start and end points) cut them at the corners.
  // The right side is stored backwards and runs backwards in the loop.
  auto bnd = [](const Poly& p, double s, double e, const P& sp, const P& ep, int dir) {
    NSglbfGSfBnd b = GsfBnd(1, p);
    b.prm[0] = s;
    b.prm[1] = e;
    std::memcpy(b.spnt, sp.data(), sizeof sp);
    std::memcpy(b.epnt, ep.data(), sizeof ep);
    b.dirflg = static_cast<std::uint8_t>(dir);
    return b;
  };
  std::vector<NSglbfGSfBnd> loop = {
      bnd({{-2, 0, 0}, {5, 0, 0}, {12, 0, 0}}, 2.0 / 7, 1 + 5.0 / 7, {0, 0, 0}, {10, 0, 0}, 0),
      bnd({{10, 13, 0}, {10, 10, 0}, {10, 4, 0}, {10, 0, 0}}, 1, 3, {10, 10, 0}, {10, 0, 0}, 4),
      bnd({{10, 10, 0}, {0, 10, 0}}, 0, 1, {10, 10, 0}, {0, 10, 0}, 0),
      bnd({{0, 10, 0}, {0, 6, 0}, {0, 1, 0}, {0, -1, 0}}, 0, 2.5, {0, 10, 0}, {0, 0, 0}, 0)};
  double area = -1;
  ASSERT_EQ(NSglbCalArea(4, loop.data(), 0.01, &area), 0);
  EXPECT_NEAR(area, 100.0, 1e-9);
  // The same loop the other way round gives the same area.
  std::vector<NSglbfGSfBnd> back(loop.rbegin(), loop.rend());
  for (auto& b : back) b.dirflg = b.dirflg == 4 ? 0 : 4;
  ASSERT_EQ(NSglbCalArea(4, back.data(), 0.01, &area), 0);
  EXPECT_NEAR(area, 100.0, 1e-9);
  ASSERT_EQ(NSglbCalArea(1, loop.data(), 0.01, &area), 0);
  EXPECT_EQ(area, 0.0);
  for (auto& b : loop) BmFreeArea(b.pnts);
}

// The four sides of a square of side 10, as collected (counter-clockwise).
std::vector<Poly> Sides() {
  return {Line({0, 0, 0}, {10, 0, 0}), Line({10, 0, 0}, {10, 10, 0}),
          Line({10, 10, 0}, {0, 10, 0}), Line({0, 10, 0}, {0, 0, 0})};
}

// The section of boundary b in loop order: first and last point.
std::pair<P, P> Ends(const NSglbfGSfBnd& b) {
  P s{b.spnt[0], b.spnt[1], b.spnt[2]}, e{b.epnt[0], b.epnt[1], b.epnt[2]};
  return b.dirflg == 4 ? std::make_pair(e, s) : std::make_pair(s, e);
}

TEST_F(OuterEdgeChain, SquareClosesInAnyOrderAndDirection) {
  std::vector<int> order = {0, 1, 2, 3};
  do {
    for (int mask = 0; mask < 16; ++mask) {
      const std::vector<Poly> sides = Sides();
      std::vector<NSglbfGSfBnd> bs;
      for (int k = 0; k < 4; ++k) {
        const int s = order[static_cast<std::size_t>(k)];
        const Poly p = (mask >> k & 1) ? Reversed(sides[static_cast<std::size_t>(s)])
                                       : sides[static_cast<std::size_t>(s)];
        bs.push_back(GsfBnd(100 + s, p));
      }
      std::int32_t ngrp = 2;  // candidates spread over two groups
      NSglbfEdgGSfInf* info = GsfInfo({{{bs[0], bs[1]}}, {{bs[2]}, {bs[3]}}});
      const double tol[2] = {0.01, 0.01};
      const std::string what = "order " + std::to_string(order[0]) + std::to_string(order[1]) +
                               std::to_string(order[2]) + std::to_string(order[3]) + " mask " +
                               std::to_string(mask);
      ASSERT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.5), 0) << what;
      ASSERT_EQ(ngrp, 1);
      ASSERT_EQ(info[0].nLop, 1);
      const NSglbfGSfLop& lop = info[0].lops[0];
      ASSERT_EQ(lop.nBnd, 4) << what;
      // Chained from the first candidate, forwards; each section starts
      // where the previous one ends; no gaps.
      EXPECT_EQ(lop.bnds[0].bndId, bs[0].bndId);
      EXPECT_EQ(lop.bnds[0].dirflg, 0);
      for (int k = 0; k < 4; ++k) {
        const auto cur = Ends(lop.bnds[k]);
        const auto nxt = Ends(lop.bnds[(k + 1) % 4]);
        EXPECT_EQ(cur.second, nxt.first) << what << " boundary " << k;
        EXPECT_EQ(lop.bnds[k].jntflg, 0);
        EXPECT_NE(lop.bnds[k].pnts, nullptr);
      }
      double area = 0;
      ASSERT_EQ(NSglbCalArea(4, lop.bnds, 0.01, &area), 0);
      EXPECT_NEAR(area, 100.0, 1e-9);
      EXPECT_DOUBLE_EQ(lop.box[1], 10.0);
      EXPECT_DOUBLE_EQ(info[0].box[3], 10.0);
      ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

struct GapCase {
  const char* name;
  double gap;     // width of the gap at the corner (10, 10)
  double chkTol;  // merge distance 1.0, or 1.01 chkTol from 1.0 on
  int status;
};

class OuterEdgeGap : public OuterEdgeChain, public ::testing::WithParamInterface<GapCase> {};

TEST_P(OuterEdgeGap, GapWithinTheMergeDistanceIsJoinedAndMarked) {
  const GapCase& c = GetParam();
  // The top side starts above the corner, the gap crossed straight.
  const double g = c.gap;
  std::vector<NSglbfGSfBnd> bs = {GsfBnd(1, Line({0, 0, 0}, {10, 0, 0})),
                                  GsfBnd(2, Line({10, 0, 0}, {10, 10, 0})),
                                  GsfBnd(3, Line({10, 10 + g, 0}, {0, 10 + g, 0})),
                                  GsfBnd(4, Line({0, 10 + g, 0}, {0, 0, 0}))};
  std::int32_t ngrp = 1;
  NSglbfEdgGSfInf* info = GsfInfo({{bs}});
  const double tol[2] = {0.01, 0.01};
  testing::internal::CaptureStdout();
  const int st = NSglbChkEdgLp(&ngrp, &info, 0.01, tol, c.chkTol);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, c.status);
  if (st == 0) {
    const NSglbfGSfLop& lop = info[0].lops[0];
    ASSERT_EQ(lop.nBnd, 4);
    EXPECT_EQ(lop.bnds[2].bndId, 3);
    EXPECT_EQ(lop.bnds[2].jntflg, 3);
    for (int k : {0, 1, 3}) EXPECT_EQ(lop.bnds[k].jntflg, 0);
    double area = 0;
    ASSERT_EQ(NSglbCalArea(4, lop.bnds, 0.01, &area), 0);
    EXPECT_NEAR(area, 10 * (10 + g), 1e-9);
  } else {
    // No loop: every rejected candidate is no outer edge any more.
    EXPECT_NE(out.find("\n### NSglbChkEdgLp WARNING: OUTLOP Nothing\n"), std::string::npos);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(info[0].lops[0].bnds[k].outflg, 2) << k;
  }
  ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OuterEdgeGap,
    ::testing::Values(GapCase{"small_check_tolerance_joins_below_one", 0.99, 0.5, 0},
                      GapCase{"small_check_tolerance_refuses_above_one", 1.01, 0.5, 3},
                      GapCase{"check_tolerance_two_joins_below_2_02", 2.0, 2.0, 0},
                      GapCase{"check_tolerance_two_refuses_above_2_02", 2.03, 2.0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OuterEdgeChain, StrayJoinedAcrossAGapIsLeftOutAndTheChainTurned) {
  // At (10, 10) a stray boundary lies nearer than the top side, both across
  // a gap: the chain takes the stray, gets stuck, leaves it out again, turns
  // round and closes from the other side, across the gap at the top.
  std::vector<NSglbfGSfBnd> bs = {GsfBnd(1, Line({0, 0, 0}, {10, 0, 0})),
                                  GsfBnd(2, Line({10, 0, 0}, {10, 10, 0})),
                                  GsfBnd(3, Line({10, 10.6, 0}, {0, 10.6, 0})),
                                  GsfBnd(4, Line({0, 10.6, 0}, {0, 0, 0})),
                                  GsfBnd(5, Line({10.3, 10.3, 0}, {20, 20, 0}))};
  std::int32_t ngrp = 1;
  NSglbfEdgGSfInf* info = GsfInfo({{bs}});
  const double tol[2] = {0.01, 0.01};
  ASSERT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 0);
  ASSERT_EQ(info[0].nLop, 1);
  const NSglbfGSfLop& lop = info[0].lops[0];
  ASSERT_EQ(lop.nBnd, 4);
  const int ids[4] = {2, 1, 4, 3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(lop.bnds[k].bndId, ids[k]);
    EXPECT_EQ(lop.bnds[k].dirflg, 4);
    EXPECT_EQ(lop.bnds[k].jntflg, 0);
  }
  double area = 0;
  ASSERT_EQ(NSglbCalArea(4, lop.bnds, 0.01, &area), 0);
  EXPECT_NEAR(area, 106.0, 1e-9);
  ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
}

TEST_F(OuterEdgeChain, GapAtTheClosingJunctionIsNotMarked) {
  std::vector<NSglbfGSfBnd> bs = {GsfBnd(1, Line({0, 0, 0}, {10, 0, 0})),
                                  GsfBnd(2, Line({10, 0, 0}, {10, 10, 0})),
                                  GsfBnd(3, Line({10, 10, 0}, {0, 10, 0})),
                                  GsfBnd(4, Line({0, 10, 0}, {0.5, 0.5, 0}))};
  std::int32_t ngrp = 1;
  NSglbfEdgGSfInf* info = GsfInfo({{bs}});
  const double tol[2] = {0.01, 0.01};
  ASSERT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 0);
  const NSglbfGSfLop& lop = info[0].lops[0];
  ASSERT_EQ(lop.nBnd, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lop.bnds[k].jntflg, 0);
  double area = 0;
  ASSERT_EQ(NSglbCalArea(4, lop.bnds, 0.01, &area), 0);
  const Poly ref = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0.5, 0.5, 0}};
  EXPECT_NEAR(area, std::fabs(Shoelace(ref)), 1e-9);
  ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
}

TEST_F(OuterEdgeChain, AreaLimitAndSingleBoundaries) {
  const double tol[2] = {0.01, 0.01};
  auto square = [] {
    std::vector<NSglbfGSfBnd> bs;
    int id = 1;
    for (const Poly& p : Sides()) bs.push_back(GsfBnd(id++, p));
    return bs;
  };
  // A loop of exactly the smallest area is refused; just below it is kept.
  for (auto [minlop, want] : std::vector<std::pair<double, int>>{{100.0, 3}, {99.99, 0}}) {
    std::int32_t ngrp = 1;
    NSglbfEdgGSfInf* info = GsfInfo({{square()}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSglbChkEdgLp(&ngrp, &info, minlop, tol, 0.0), want) << minlop;
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
  }
  // One boundary closing on itself: a chain of one is never a loop.
  Poly ring = Square(0, 0, 4);
  std::int32_t ngrp = 1;
  NSglbfEdgGSfInf* info = GsfInfo({{{GsfBnd(9, ring)}}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 3);
  EXPECT_EQ(info[0].lops[0].bnds[0].outflg, 2);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
  // No candidate at all.
  NSglbfGSfBnd off = GsfBnd(9, ring);
  off.outflg = 2;
  info = GsfInfo({{{off}}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSglbChkEdgLp WARNING: OUTEDG Nothing\n");
  ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
}

TEST_F(OuterEdgeChain, LongOpenChainsNameTheirFreeEnds) {
  const double tol[2] = {0.01, 0.01};
  for (int n : {10, 11}) {
    std::vector<NSglbfGSfBnd> bs;
    // Given from the middle, so the chain is turned round once.
    for (int i = 0; i < n; ++i) {
      const int k = (i + n / 2) % n;
      bs.push_back(GsfBnd(k + 1, Line({1.0 * k, 0.1 * (k % 2), 0}, {k + 1.0, 0.1 * ((k + 1) % 2), 0})));
    }
    std::int32_t ngrp = 1;
    NSglbfEdgGSfInf* info = GsfInfo({{bs}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSglbChkEdgLp(&ngrp, &info, 0.01, tol, 0.0), 3);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string warn = "\n### WARNING: Not Create Loop. ###\n";
    if (n == 10) {
      EXPECT_EQ(out.find(warn), std::string::npos);
    } else {
      char ends[200];
      std::snprintf(ends, sizeof ends, "Pnt:( %10.5f, %10.5f, %10.5f )\nPnt:( %10.5f, %10.5f, %10.5f )\n",
                    11.0, 0.1, 0.0, 0.0, 0.0, 0.0);
      EXPECT_NE(out.find(warn + ends), std::string::npos) << out;
    }
    ASSERT_EQ(NSglbFreEdgInf(ngrp, info), 0);
  }
}

}  // namespace
