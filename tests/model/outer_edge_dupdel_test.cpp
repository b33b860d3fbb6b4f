// Doubled-back boundaries of a collected loop, on loops built here: spikes
// deleted or cut back, slivers and loops left with too little removed, and
// the output form's point lists of the valid sections (counts, order, gap
// entries, dropped near-end points) with the surfaces of a loop.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/outer_edge_collect_internal.h"
#include "tests/model/outer_edge_fixture.h"

namespace {

using namespace oetest;

class CollectedLoops : public mtest::ModelTest {
 protected:
  // A loop record of the boundaries (ids from 1 in order, or as given).
  NSglbfGSfLop* Loop(const std::vector<Poly>& bnds, std::vector<std::int32_t> ids = {}) {
    auto* l = static_cast<NSglbfGSfLop*>(BmCAllocAry(1, 1, sizeof(NSglbfGSfLop)));
    l->nBnd = static_cast<std::int32_t>(bnds.size());
    l->bnds = static_cast<NSglbfGSfBnd*>(BmCAllocAry(1, l->nBnd, sizeof(NSglbfGSfBnd)));
    Poly all;
    for (std::size_t i = 0; i < bnds.size(); ++i) {
      l->bnds[i] = GsfBnd(ids.empty() ? static_cast<std::int32_t>(i) + 1 : ids[i], bnds[i]);
      all.insert(all.end(), bnds[i].begin(), bnds[i].end());
    }
    BoxOf(all, l->box);
    return l;
  }
  void Free(NSglbfGSfLop* l) {
    NSglbfEdgGSfInf g{};
    g.nLop = 1;
    g.lops = static_cast<NSglbfGSfLop*>(BmCAllocAry(1, 1, sizeof(NSglbfGSfLop)));
    g.lops[0] = *l;
    BmFreeArea(l);
    auto* gp = static_cast<NSglbfEdgGSfInf*>(BmCAllocAry(1, 1, sizeof(NSglbfEdgGSfInf)));
    *gp = g;
    EXPECT_EQ(NSglbFreEdgInf(1, gp), 0);
  }
  static std::vector<std::int32_t> Ids(const NSglbfGSfLop* l) {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < l->nBnd; ++i) v.push_back(l->bnds[i].bndId);
    return v;
  }
};

const double kTolLen = 0.01;

TEST_F(CollectedLoops, LoopWithoutSpikesIsUntouched) {
  NSglbfGSfLop* l = Loop({Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {0, 4, 0}),
                          Reversed(Line({0, 0, 0}, {0, 4, 0}))});
  NSglbfGSfBnd* before = l->bnds;
  EXPECT_EQ(NSglbChkDelBd(kTolA, kTolLen, &l), 0);
  EXPECT_EQ(l->bnds, before);
  EXPECT_EQ(Ids(l), (std::vector<std::int32_t>{1, 2, 3}));
  Free(l);
}

// Two equal boundaries running out and back: both go; the third boundary,
// stored against the loop, comes back in its own direction.
TEST_F(CollectedLoops, EqualSpikeIsDeleted) {
  const Poly c = Line({0, 0, 0}, {0, 4, 0});  // stored from (0,0) up
  NSglbfGSfLop* l = Loop({Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {6, 0, 0}),
                          Line({6, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {0, 4, 0}), c});
  ASSERT_EQ(NSglbChkDelBd(kTolA, kTolLen, &l), 1);
  EXPECT_EQ(Ids(l), (std::vector<std::int32_t>{1, 4, 5}));
  const NSglbfGSfBnd& b = l->bnds[2];
  EXPECT_EQ(b.dirflg, 0);
  EXPECT_EQ(PolyOf(b.pnts, b.npnt), c);
  EXPECT_EQ(b.spnt[1], 0.0);
  double box[6];
  BoxOf({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, box);
  for (int a = 0; a < 6; ++a) EXPECT_DOUBLE_EQ(l->box[a], box[a]) << a;
  Free(l);
}

// A long boundary with a short one running back along its end part: the
// long one is cut at the foot of the short one's end, the short one goes.
TEST_F(CollectedLoops, LongBoundaryIsCutBack) {
  NSglbfGSfLop* l = Loop({Line({0, 0, 0}, {4, 0, 0}, 5), Line({4, 0, 0}, {2, 0, 0}),
                          Line({2, 0, 0}, {0, 3, 0}), Line({0, 3, 0}, {0, 0, 0})});
  ASSERT_EQ(NSglbChkDelBd(kTolA, kTolLen, &l), 1);
  EXPECT_EQ(Ids(l), (std::vector<std::int32_t>{1, 3, 4}));
  const NSglbfGSfBnd& a = l->bnds[0];
  EXPECT_EQ(a.cutflg, 1);
  EXPECT_EQ(PolyOf(a.pnts, a.npnt), (Poly{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(a.prm[0], 0.0);
  EXPECT_EQ(a.prm[1], 2.0);
  EXPECT_EQ(a.mpnt[0], 1.0);
  EXPECT_EQ(a.epnt[0], 2.0);
  EXPECT_EQ(a.box[1], 2.0);
  Free(l);
}

// Loops that enclose (almost) nothing are removed whole.
TEST_F(CollectedLoops, SliversAndShortRemaindersAreRemoved) {
  struct Case {
    const char* name;
    std::vector<Poly> bnds;
  };
  const Case cases[] = {
      {"two_boundary_sliver", {Line({0, 0, 0}, {5, 0, 0}), Line({5, 0.001, 0}, {0, 0, 0})}},
      {"short_remainder",
       {Line({0, 0, 0}, {2, 0, 0}), Line({2, 0, 0}, {0, 0, 0}), Line({0, 0, 0}, {0.005, 0, 0})}},
  };
  for (const Case& c : cases) {
    NSglbfGSfLop* l = Loop(c.bnds);
    EXPECT_EQ(NSglbChkDelBd(kTolA, kTolLen, &l), 2) << c.name;
    EXPECT_EQ(l->nBnd, 0) << c.name;
    EXPECT_EQ(l->bnds, nullptr) << c.name;
    BmFreeArea(l);
  }
  // A two-boundary loop of real area stays.
  NSglbfGSfLop* l = Loop({Line({0, 0, 0}, {5, 0, 0}), Poly{{5, 0, 0}, {2.5, 3, 0}, {0, 0, 0}}});
  EXPECT_EQ(NSglbChkDelBd(kTolA, kTolLen, &l), 0);
  EXPECT_EQ(l->nBnd, 2);
  Free(l);
}

// A planned failure of any memory request of the check, in the passes over
// its work copy or in the rebuild of the loop, ends it with a memory
// status (-1 its own request, -3 one of a pass) and leaves nothing held
// once the loop is released; a check that gets through gives the plain
// result.
TEST_F(CollectedLoops, EachAllocationFailureEndsWithAMemoryStatus) {
  struct Case {
    const char* name;
    std::vector<Poly> bnds;
  };
  const Case cases[] = {
      {"no_spike", {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {0, 4, 0}),
                    Reversed(Line({0, 0, 0}, {0, 4, 0}))}},
      {"equal_spike", {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {6, 0, 0}),
                       Line({6, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {0, 4, 0}),
                       Line({0, 0, 0}, {0, 4, 0})}},
      {"long_cut_back", {Line({0, 0, 0}, {4, 0, 0}, 5), Line({4, 0, 0}, {2, 0, 0}),
                         Line({2, 0, 0}, {0, 3, 0}), Line({0, 3, 0}, {0, 0, 0})}},
      {"two_spikes", {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {6, 0, 0}),
                      Line({6, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {4, 4, 0}),
                      Line({4, 4, 0}, {4, 6, 0}), Line({4, 6, 0}, {4, 4, 0}),
                      Line({4, 4, 0}, {0, 0, 0})}},
      {"short_remainder",
       {Line({0, 0, 0}, {2, 0, 0}), Line({2, 0, 0}, {0, 0, 0}), Line({0, 0, 0}, {0.005, 0, 0})}},
  };
  auto release = [this](NSglbfGSfLop* l) {
    if (l->nBnd == 0 && l->bnds == nullptr) {
      BmFreeArea(l);
    } else {
      Free(l);
    }
  };
  for (const Case& c : cases) {
    const std::int32_t base = korvan_test::BmHeldNow().areas;
    NSglbfGSfLop* l = Loop(c.bnds);
    const int want = NSglbChkDelBd(kTolA, kTolLen, &l);
    ASSERT_GE(want, 0) << c.name;
    const std::vector<std::int32_t> wantIds = Ids(l);
    release(l);
    l = Loop(c.bnds);
    const int failed = mtest::FailEachRequest(
        [&] { return NSglbChkDelBd(kTolA, kTolLen, &l); },
        [&](std::int64_t k, int rc, bool fired, const std::string&) {
          if (rc >= 0) {
            EXPECT_EQ(rc, want) << c.name << " " << k;
            EXPECT_EQ(Ids(l), wantIds) << c.name << " " << k;
          } else {
            EXPECT_TRUE(fired) << c.name << " " << k;
            EXPECT_TRUE(rc == -1 || rc == -3) << c.name << " " << k << " rc " << rc;
          }
          release(l);
          EXPECT_EQ(korvan_test::BmHeldNow().areas, base) << c.name << " " << k;
          l = Loop(c.bnds);
        });
    EXPECT_GT(failed, 0) << c.name;
    release(l);
  }
}

// ---- Output form ----

class OutputForm : public CollectedLoops {
 protected:
  void TearDown() override {
    if (out_ != nullptr) {
      EXPECT_EQ(NSglbFreOutEdg(out_), 0);
    }
    if (sf_ != nullptr) {
      EXPECT_EQ(NSglbFreSfInf(sf_), 0);
    }
    CollectedLoops::TearDown();
  }
  // The output form of one group of one loop of the boundaries given.
  void Make(const std::vector<NSglbfGSfBnd>& bnds) {
    NSglbfEdgGSfInf* g = GsfInfo({{bnds}});
    ASSERT_EQ(NSglbSetEdgInf(1, g, sf_, 0, kTolA, &out_), 0);
    EXPECT_EQ(NSglbFreEdgInf(1, g), 0);
  }
  NSglbfSrfInf* Add(std::int32_t id) {
    const char* step = nullptr;
    EXPECT_EQ(glbSfInfAdd(1, &sf_, id, &step), 0);
    return sf_->srfInfs[sf_->numSrf - 1];
  }
  NSglbfGrpSrfInf* sf_ = nullptr;
  NSglbfOutEdg* out_ = nullptr;
};

TEST_F(OutputForm, SectionsInRunningDirection) {
  const Poly six = Line({0, 0, 0}, {5, 0, 0}, 6);  // points at x = 0 .. 5
  auto with = [&](double s, double e, std::uint8_t dir, std::uint8_t jnt) {
    NSglbfGSfBnd b = GsfBnd(7, six);
    b.prm[0] = s;
    b.prm[1] = e;
    b.spnt[0] = s;
    b.epnt[0] = e;
    b.nValid = s == 0 && e == 5 ? 0 : 1;
    b.dirflg = dir;
    b.jntflg = jnt;
    return b;
  };
  struct Case {
    const char* name;
    double s, e;
    std::uint8_t dir, jnt;
    Poly pts;
    int entries;
  };
  const Case cases[] = {
      {"whole", 0, 5, 0, 0, six, 1},
      {"ends_inside_segments", 0.5, 3.5, 0, 0,
       {{0.5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3.5, 0, 0}}, 1},
      {"end_on_a_point_one_fewer", 0.5, 3, 0, 0, {{0.5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1},
      {"reversed_starts_at_end", 0.5, 3.5, 4, 0,
       {{3.5, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, 1},
      {"gap_entry_first", 0, 5, 0, 3, six, 2},
      // Points within tolA[0] of an end of a cut boundary go.
      {"near_end_points_dropped", 0.995, 4.005, 0, 0,
       {{0.995, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4.005, 0, 0}}, 1},
      // Both ends near the one inner point: it goes once, the ends stay.
      {"ends_always_kept", 0.995, 1.005, 0, 0, {{0.995, 0, 0}, {1.005, 0, 0}}, 1},
  };
  Add(0);
  for (const Case& c : cases) {
    Make({with(c.s, c.e, c.dir, c.jnt)});
    ASSERT_EQ(out_->nLop, 1) << c.name;
    const NSglbfOutLop& l = out_->lops[0];
    ASSERT_EQ(l.nBnd, c.entries) << c.name;
    const NSglbfOutBnd& b = l.bnds[c.entries - 1];
    EXPECT_EQ(b.bndId, 7) << c.name;
    EXPECT_EQ(PolyOf(b.pnts, b.npnt), c.pts) << c.name;
    if (c.entries == 2) {
      EXPECT_EQ(l.bnds[0].bndId, 0);
      EXPECT_EQ(l.bnds[0].npnt, 0);
      EXPECT_EQ(l.bnds[0].pnts, nullptr);
    }
    EXPECT_EQ(b.crv, nullptr) << c.name;
    EXPECT_EQ(NSglbFreOutEdg(out_), 0);
    out_ = nullptr;
  }
}

// The loop's surfaces: those of its boundaries with all their neighbours,
// each once.
TEST_F(OutputForm, SurfacesWithNeighboursOnce) {
  NSglbfSrfInf* a = Add(11);
  NSglbfSrfInf* b = Add(12);
  Add(13);
  NSglbfSrfInf* d = Add(14);
  ASSERT_EQ(NSglbAddSfInf(a, b), 0);
  ASSERT_EQ(NSglbAddSfInf(b, d), 0);
  NSglbfGSfBnd x = GsfBnd(1, Line({0, 0, 0}, {1, 0, 0}));
  NSglbfGSfBnd y = GsfBnd(2, Line({1, 0, 0}, {0, 1, 0}));
  NSglbfGSfBnd z = GsfBnd(3, Line({0, 1, 0}, {0, 0, 0}));
  x.srfId = 11;
  y.srfId = 12;
  z.srfId = 14;
  Make({x, y, z});
  const NSglbfOutLop& l = out_->lops[0];
  EXPECT_EQ(std::vector<std::int32_t>(l.srfIds, l.srfIds + l.nSrf),
            (std::vector<std::int32_t>{11, 12, 14}));
  double box[6];
  BoxOf({{0, 0, 0}, {1, 1, 0}}, box);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(l.box[k], box[k]) << k;
}

}  // namespace
