// KVN pick feeds between the CL of ordered tool paths built here: where a
// pick feed is made and where it is refused, its shape, its element path,
// and the smooth and spiral joins of closed CL.
#include <gtest/gtest.h>

#include "tests/machining/pathout/pick_feed_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using pftest::P3;

class PickFeeds : public pftest::PickFeedTest {
 protected:
  // n open CL along x at y = i, height 0.5 i, each from x 0 to x 10.
  std::vector<NSplbfEltPPts*> Lines(int n) {
    std::vector<NSplbfEltPPts*> v;
    for (int i = 0; i < n; ++i) {
      const double y = i, z = 0.5 * i;
      v.push_back(Elt({{0, y, z}, {5, y, z}, {10, y, z}}));
    }
    return v;
  }
  int Run(NSplbfPthPts* p, const std::vector<int>& grp) {
    const int iofA[3] = {0, 0, 0};
    const int st = NSkvnKvnPic(iofA, 1, nullptr, &tar_, &cal_, grp.data(), p);
    Adopt(*p);
    return st;
  }
};

// One pick feed per gap where the group rule of PICK_ORDER allows it:
// with NRM only into a CL whose group number is not positive, with REV only
// out of such a CL, with RIGHT and LEFT always (same groups always join).
TEST_F(PickFeeds, GroupRuleOfEachPickOrder) {
  struct Case {
    const char* name;
    int order;
    std::vector<int> grp;
    std::vector<int> made;  // per gap
  } cases[] = {
      {"NRM, continuing CL join, new groups do not", 0, {1, -1, 2, 3}, {1, 0, 0}},
      {"NRM, into a CL of group 0 or negative", 0, {1, 2, -2, 0}, {0, 1, 1}},
      {"REV, out of a CL of a negative group", 1, {1, -1, 2, 3}, {1, 1, 0}},
      {"RIGHT never refuses", 2, {1, 2, 3, 4}, {1, 1, 1}},
      {"LEFT never refuses", 3, {1, 2, 3, 4}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.pckOrd = static_cast<std::uint8_t>(c.order);
    std::vector<NSplbfEltPPts*> cl = Lines(4);
    NSplbfPthPts p = Path(cl);
    ASSERT_EQ(Run(&p, c.grp), 0);
    const std::vector<NSplbfEltPPts*> ch = Chain(p);
    int made = 0;
    for (int m : c.made) made += m;
    ASSERT_EQ(p.numEltPPts, 4 + made);
    ASSERT_EQ(static_cast<int>(ch.size()), 4 + made);
    // Walk the chain: every CL is followed by its gap's pick feed, if made.
    std::size_t k = 0;
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(ch[k++], cl[static_cast<std::size_t>(i)]);
      if (i == 3 || c.made[static_cast<std::size_t>(i)] == 0) continue;
      const NSplbfEltPPts* pf = ch[k++];
      EXPECT_EQ(pf->movtyp, 4);
      const std::vector<P3> v = Pts(pf);
      // From the exit of CL i to the entry of CL i + 1, straight, in steps
      // of at most the cusp pitch.
      const P3 S{10, double(i), 0.5 * i}, E{0, double(i + 1), 0.5 * (i + 1)};
      EXPECT_EQ(v.front(), S);
      EXPECT_EQ(v.back(), E);
      for (std::size_t j = 0; j < v.size(); ++j) {
        EXPECT_NEAR(pftest::SegDist(v[j].data(), S.data(), E.data()), 0.0, 1e-9);
        if (j + 1 < v.size()) {
          EXPECT_LE(pftest::Dist(v[j].data(), v[j + 1].data()), Cusp() + 1e-9);
        }
      }
      EXPECT_GT(v.size(), 2u);
    }
  }
}

// The gap's length decides: very short gaps get a two-point pick feed,
// gaps beyond the maximum length none; MEN's maximum is 1000.
TEST_F(PickFeeds, GapLengthDecidesTheShape) {
  struct Case {
    const char* name;
    int kind;
    double pkMax;
    P3 entry;   // entry of the second CL (the first exits at (10, 0, 0))
    int count;  // points of the pick feed, 0 none
  } cases[] = {
      {"half DISTANCE apart", 1, 100.0, {10.005, 0, 0.3}, 2},
      {"beyond LINE's maximum", 1, 5.0, {10, 6, 0}, 0},
      {"MEN reaches 1000", 11, 1000.0, {10, 6, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.picKnd = static_cast<std::uint8_t>(c.kind);
    slv_.picVal1 = c.pkMax;
    NSplbfEltPPts* a = Elt({{0, 0, 0}, {10, 0, 0}});
    NSplbfEltPPts* b = Elt({c.entry, {c.entry[0] + 5, c.entry[1], c.entry[2]}});
    NSplbfPthPts p = Path({a, b});
    ASSERT_EQ(Run(&p, {1, 1}), 0);
    if (c.count == 0) {
      EXPECT_EQ(p.numEltPPts, 2);
      EXPECT_EQ(a->nextSP, b);
      continue;
    }
    ASSERT_EQ(p.numEltPPts, 3);
    const NSplbfEltPPts* pf = a->nextSP;
    EXPECT_EQ(pf->nextSP, b);
    if (c.count > 0) {
      EXPECT_EQ(pf->numPnt, c.count);
    } else {
      // Equal steps of at most the cusp pitch; a rest below DISTANCE takes none.
      EXPECT_EQ(pf->numPnt, static_cast<int>(std::ceil((6.0 - cal_.dist) / Cusp())) + 1);
    }
    EXPECT_EQ(Pts(pf).back(), c.entry);
  }
}

TEST_F(PickFeeds, OneElementPathIsLeftAlone) {
  NSplbfEltPPts* a = Elt({{0, 0, 0}, {10, 0, 0}});
  NSplbfPthPts p = Path({a});
  int num = -1;
  NSkvnfPicFdDat* dat = reinterpret_cast<NSkvnfPicFdDat*>(&num);
  EXPECT_EQ(NSkvnPicFdCre(nullptr, &cal_, &p, nullptr, &num, &dat, &tar_), 1);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(dat, nullptr);
  EXPECT_EQ(Run(&p, {1}), 0);
  EXPECT_EQ(p.numEltPPts, 1);
  EXPECT_EQ(a->nextSP, nullptr);
}

// The element path of a pick feed and its points carry the values that
// later stages read: motion type 4 (3 for SPIRAL) and the fixed flags.
TEST_F(PickFeeds, PickFeedElementPathRecord) {
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    slv_.picKnd = static_cast<std::uint8_t>(kind);
    slv_.picVal2 = 0.0;  // straight shapes for SPIRAL too (move below DISTANCE)
    NSplbfEltPPts* a = Elt({{0, 0, 0}, {10, 0, 0}});
    NSplbfEltPPts* b = Elt({{10, 3, 1}, {0, 3, 1}});
    NSplbfPthPts p = Path({a, b});
    ASSERT_EQ(Run(&p, {1, 1}), 0);
    const NSplbfEltPPts* e = a->nextSP;
    ASSERT_NE(e, b);
    const std::uint8_t mov = kind == 3 ? 3 : 4;
    EXPECT_EQ(e->movtyp, mov);
    EXPECT_EQ(e->reladr, 1);
    EXPECT_EQ(e->pthtyp, 0);
    EXPECT_EQ(e->cntflg, 0);
    EXPECT_EQ(e->fedflg, kind == 3 ? 1 : 2);
    EXPECT_EQ(e->outflg, 1);
    EXPECT_EQ(e->opnflg, 0);
    EXPECT_EQ(e->islflg, 1);
    EXPECT_EQ(e->pntdir, 1);
    EXPECT_EQ(e->outval, 1.0);
    EXPECT_EQ(e->iofAdr.typno, 0);
    // Box, end points and unit end vectors of the straight line (10,0,0) -> (10,3,1).
    const double len = std::sqrt(10.0);
    const double u[3] = {0, 3 / len, 1 / len};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e->stVctA[k], u[k], 1e-12);
      EXPECT_NEAR(e->edVctA[k], u[k], 1e-12);
    }
    EXPECT_EQ(e->boxAA[1][0], 0.0);
    EXPECT_EQ(e->boxAA[1][1], 3.0);
    EXPECT_EQ(e->boxAA[2][1], 1.0);
    EXPECT_EQ(P3({e->stPntA[0], e->stPntA[1], e->stPntA[2]}), P3({10, 0, 0}));
    EXPECT_EQ(P3({e->edPntA[0], e->edPntA[1], e->edPntA[2]}), P3({10, 3, 1}));
    for (int i = 0; i < e->numPnt; ++i) {
      const NSplbfPlyLPnt& q = e->pntsSP[i];
      EXPECT_EQ(q.figId, 0);
      EXPECT_EQ(q.shapetyp, 1);
      EXPECT_EQ(q.figtyp, 1);
      EXPECT_EQ(q.movtyp, mov);
      EXPECT_EQ(q.cutflg, 0);
      const std::uint8_t ext[7] = {0, 0, 0, 0, 1, 0, 0};
      EXPECT_EQ(std::memcmp(q.extflgA, ext, 7), 0);
      EXPECT_EQ(q.tgtflg, 99);
      EXPECT_EQ(q.pnttyp, 99);
      EXPECT_EQ(q.auxflg, 0);
    }
  }
}

// SMOOTH between three concentric closed CL: each pick feed leaves its CL
// where that CL ends and arrives where the next CL now begins; with a move
// distance below DISTANCE the pick feeds are straight, from end to start.
TEST_F(PickFeeds, SmoothJoinsOfClosedCL) {
  for (double mv : {1.5, 0.001}) {
    SCOPED_TRACE(mv);
    slv_.picKnd = 2;
    slv_.picVal2 = mv;
    std::vector<std::vector<P3>> loops = {pftest::Circle(3, 48), pftest::Circle(6, 48, 0.1), pftest::Circle(9, 48, 0.2)};
    std::vector<NSplbfEltPPts*> cl;
    for (const auto& l : loops) cl.push_back(Elt(l));
    NSplbfPthPts p = Path(cl);
    ASSERT_EQ(Run(&p, {1, 1, 1}), 0);
    ASSERT_EQ(p.numEltPPts, 5);
    const std::vector<NSplbfEltPPts*> ch = Chain(p);
    for (int g = 0; g < 2; ++g) {
      const NSplbfEltPPts* cur = ch[static_cast<std::size_t>(2 * g)];
      const NSplbfEltPPts* pf = ch[static_cast<std::size_t>(2 * g + 1)];
      const NSplbfEltPPts* next = ch[static_cast<std::size_t>(2 * g + 2)];
      EXPECT_EQ(pf->movtyp, 4);
      EXPECT_EQ(Pts(pf).front(), Pts(cur).back());
      EXPECT_EQ(Pts(pf).back(), Pts(next).front());
      // The next CL is still the whole loop, closed.
      EXPECT_EQ(next->opnflg, 1);
      EXPECT_NEAR(pftest::Length(Pts(next)), pftest::Length(loops[static_cast<std::size_t>(g + 1)]), 1e-9);
      if (mv < cal_.dist) {
        EXPECT_EQ(Pts(next), loops[static_cast<std::size_t>(g + 1)]);  // not rotated
      } else {
        EXPECT_GT(pf->numPnt, 3);
      }
    }
  }
}

// SPIRAL over three nested loops: the middle loop is cut open and ends at
// its point nearest to the first loop's exit; it begins where the first
// pick feed arrives. The pick feeds have motion type 3.
TEST_F(PickFeeds, SpiralCutsTheMiddleLoopOpen) {
  slv_.picKnd = 3;
  slv_.picVal2 = 1.5;
  const std::vector<P3> mid = pftest::Circle(6, 48, 0.1);
  std::vector<NSplbfEltPPts*> cl = {Elt(pftest::Circle(3, 48)), Elt(mid), Elt(pftest::Circle(9, 48, 0.2))};
  NSplbfPthPts p = Path(cl);
  ASSERT_EQ(Run(&p, {1, 1, 1}), 0);
  ASSERT_EQ(p.numEltPPts, 5);
  const std::vector<NSplbfEltPPts*> ch = Chain(p);
  EXPECT_EQ(ch[1]->movtyp, 3);
  EXPECT_EQ(ch[3]->movtyp, 3);
  const NSplbfEltPPts* m = ch[2];
  EXPECT_EQ(m->opnflg, 0);
  // Its end: the point of the middle loop nearest to (3, 0, 0), by a scan.
  const P3 exit0{3, 0, 0};
  const std::vector<P3> v = Pts(m);
  EXPECT_NEAR(pftest::Dist(v.back().data(), exit0.data()), pftest::PolyDist(exit0.data(), mid), 1e-9);
  EXPECT_EQ(v.front(), Pts(ch[1]).back());
  EXPECT_EQ(P3({m->edPntA[0], m->edPntA[1], m->edPntA[2]}), v.back());
  // The second pick feed leaves from there.
  EXPECT_EQ(Pts(ch[3]).front(), v.back());
  EXPECT_EQ(Pts(ch[3]).back(), Pts(ch[4]).front());
}

}  // namespace
