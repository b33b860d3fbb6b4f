// Trimming of boundary lines at their flagged ends: by distance from the
// end, continued into the single line joined at an end that was used up,
// finished from the tool's corner position; or at a change of the contact
// entity named by a refused projection. The lines run along y = 0 at
// height 5 with the wall contact at y = -r (right) and the floor contact
// below the centre (left), so that the corner position of an end at x is
// (x, -r, 5 - r).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/support/bm_held.h"

namespace {

constexpr double kR = 2.5;      // tool radius
constexpr double kPitch = 1.0;  // block pitch: trim length 2.5 - 0.4 = 2.1

class RidgeTrimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prjtest::StartStore(&held_, 4, &fd_);
    toolRec_.diamet = 2.0 * kR;
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
    cal_.dist = 0.01;
    cal_.dist2 = 1e-4;
    cal_.tol = 0.01;
    grid_.pitch = kPitch;
  }
  void TearDown() override {
    for (auto& l : lines_) {
      BmFreeArea(l->ply.rgtA);
      BmFreeArea(l->ply.lftA);
    }
    prjtest::EndStore(&held_);
  }
  // An entity id the store knows (k = 1 .. 4).
  std::int32_t Known(int k) const { return (fd_ << 24) | k; }

  struct Line {
    NSbndfTrcPly ply{};
    NSbndfTrcLin lin{};
    NSbndfCrDND nd{};
  };
  // A line through x = x0, x0 + step, ... (n points), listed at the end.
  Line* AddLine(double x0, double step, int n) {
    auto l = std::make_unique<Line>();
    const auto bytes = static_cast<std::int32_t>(n * sizeof(NSplbfPlyLPnt));
    l->ply.rgtA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, bytes));
    l->ply.lftA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, bytes));
    l->ply.numPnt = n;
    for (int m = 0; m < n; ++m) {
      const double x = x0 + m * step;
      for (NSplbfPlyLPnt* p : {&l->ply.rgtA[m], &l->ply.lftA[m]}) {
        p->cpntA[0] = x;
        p->cpntA[2] = 5.0;
        p->tpntA[0] = x;
      }
      l->ply.rgtA[m].tpntA[1] = -kR;
      l->ply.rgtA[m].tpntA[2] = 5.0;
      l->ply.lftA[m].tpntA[2] = 5.0 - kR;
    }
    l->lin.plySP = &l->ply;
    l->nd.linSP = &l->lin;
    l->nd.prev = static_cast<NSbndfCrDND*>(list_.last);
    if (list_.last != nullptr) static_cast<NSbndfCrDND*>(list_.last)->next = &l->nd;
    else list_.first = &l->nd;
    list_.last = &l->nd;
    ++list_.num;
    lines_.push_back(std::move(l));
    return lines_.back().get();
  }
  int Trim() {
    const NSbndfCtx ctx{nullptr, &grid_, nullptr};
    int st = 99;
    NSbndCrRTrimL(&ctx, &cal_, &tool_, &list_, &st);
    return st;
  }

  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSkvnfCalCnd cal_{};
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
  NSbndKukakuDef grid_{};
  std::vector<std::unique_ptr<Line>> lines_;
  NSbndfCrDLst list_{};
};

// Trim at a change of the contact entity: the ids along the right ('1' ..
// '4' known entities, 'u' unknown, '.' id 0) and left contacts of a line of
// 6 points; the walk anchors at a listed id and cuts at the next other known
// id of that side.
TEST_F(RidgeTrimTest, CutsAtAChangeOfTheContactEntity) {
  struct Case {
    const char* name;
    const char* rgt;
    const char* lft;
    const char* listed;
    int side;
    int status, first, num;  // first kept point and count
  };
  const Case cases[] = {
      {"start: cut keeps the point before", "112222", "......", "1", 0, 1, 1, 5},
      {"start: unknown ids do not cut", "1uu222", "......", "1", 0, 1, 2, 4},
      {"start: known ids before the anchor do not cut", "212222", "......", "1", 0, 1, 1, 5},
      {"start: no listed id", "112222", "......", "3", 0, 0, 0, 6},
      {"start: the last point is not walked", "111112", "......", "1", 0, 0, 0, 6},
      {"start: left side cuts too", "......", "111333", "1", 0, 1, 2, 4},
      {"end: cut keeps the point after", "222211", "......", "1", 1, 1, 0, 5},
      {"end: the first point is not walked", "211111", "......", "1", 1, 0, 0, 6},
      {"end: one of several listed", "443322", "......", "24", 1, 1, 0, 5},
  };
  for (const Case& c : cases) {
    Line* l = AddLine(0.0, 1.0, 6);
    auto id = [&](char ch) -> std::int32_t {
      if (ch == 'u') return Known(9);
      return ch == '.' ? 0 : Known(ch - '0');
    };
    for (int m = 0; m < 6; ++m) {
      l->ply.rgtA[m].figId = id(c.rgt[m]);
      l->ply.lftA[m].figId = id(c.lft[m]);
      l->ply.rgtA[m].pnttyp = l->ply.lftA[m].pnttyp = static_cast<std::uint8_t>(m);
    }
    std::vector<std::int32_t> ids;
    for (const char* p = c.listed; *p != '\0'; ++p) ids.push_back(Known(*p - '0'));
    double dist = -1.0;
    int st = 99;
    NSbndCrDTrmLn2(2, l->ply.rgtA[0].cpntA, 1.0, c.side, &l->ply, static_cast<int>(ids.size()),
                   ids.data(), &dist, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_EQ(dist, 0.0) << c.name;
    ASSERT_EQ(l->ply.numPnt, c.num) << c.name;
    for (int m = 0; m < c.num; ++m) {
      EXPECT_EQ(l->ply.rgtA[m].pnttyp, c.first + m) << c.name;
      EXPECT_EQ(l->ply.lftA[m].pnttyp, c.first + m) << c.name;
    }
  }
}

// A flagged start of a line x = 0 .. 10: the points within 2.1 of the end go
// (the last kept one is x = 2); from the corner position (2, -2.5) pulled to
// 2.5 of the end (0, 0), i.e. O = -2.5 e with e = (-2, 2.5) / |(-2, 2.5)|,
// the point Q = O + 2.1 e + |C - O| n (n the perpendicular towards C) trims
// again by 2.1: Q = (1.8122, 0.9375) reaches x <= 3.6913, so the line
// starts at x = 3.5. The end was not flagged and stays.
TEST_F(RidgeTrimTest, FlaggedStartIsTrimmedAndFinishedFromTheCorner) {
  Line* l = AddLine(0.0, 0.5, 21);
  l->lin.stTrm = 1;
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(l->lin.stTrm, 0);
  EXPECT_EQ(l->nd.done, 0);
  ASSERT_EQ(l->ply.numPnt, 14);
  EXPECT_DOUBLE_EQ(l->ply.rgtA[0].cpntA[0], 3.5);
  EXPECT_DOUBLE_EQ(l->ply.lftA[0].cpntA[0], 3.5);
  EXPECT_DOUBLE_EQ(l->ply.rgtA[13].cpntA[0], 10.0);
  // A flagged end mirrors it.
  Line* r = AddLine(-10.0, 0.5, 21);
  r->lin.edTrm = 1;
  l->lin.stTrm = 0;
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(r->lin.edTrm, 0);
  ASSERT_EQ(r->ply.numPnt, 14);
  EXPECT_DOUBLE_EQ(r->ply.rgtA[13].cpntA[0], -3.5);
  EXPECT_EQ(l->ply.numPnt, 14);  // untouched the second time
}

// A line x = 0 .. 1 shorter than the trim length is used up (the last
// distance recorded is 0.5) and the trim goes on into the line joined at
// x = 1 with the rest 1.6: x <= 2.5 go but 2.5; the finish from the corner,
// pulled to 2.5 of the chain start (0, 0), reaches x <= 3.4427, so the
// joined line starts at x = 3.
TEST_F(RidgeTrimTest, UsedUpLineContinuesIntoTheLineJoinedAtItsOtherEnd) {
  Line* a = AddLine(0.0, 0.5, 3);
  Line* b = AddLine(1.0, 0.5, 19);
  a->lin.stTrm = 1;
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(a->nd.done, 1);
  EXPECT_EQ(a->ply.numPnt, 0);
  EXPECT_EQ(b->nd.done, 0);
  ASSERT_EQ(b->ply.numPnt, 15);
  EXPECT_DOUBLE_EQ(b->ply.rgtA[0].cpntA[0], 3.0);
}

// Two lines joined at the far end stop the chain: the used-up line is done
// and both others keep all their points.
TEST_F(RidgeTrimTest, TwoLinesJoinedAtTheFarEndStopTheChain) {
  Line* a = AddLine(0.0, 0.5, 3);
  Line* b = AddLine(1.0, 0.5, 19);
  // A second line starting at x = 1, running in y.
  Line* d = AddLine(1.0, 0.5, 5);
  for (int m = 0; m < 5; ++m) {
    d->ply.rgtA[m].cpntA[0] = d->ply.lftA[m].cpntA[0] = 1.0;
    d->ply.rgtA[m].cpntA[1] = d->ply.lftA[m].cpntA[1] = 0.5 * m;
  }
  a->lin.stTrm = 1;
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(a->nd.done, 1);
  EXPECT_EQ(a->ply.numPnt, 0);
  EXPECT_EQ(b->ply.numPnt, 19);
  EXPECT_EQ(d->ply.numPnt, 5);
}

// A refused projection names the edges where the line's end is cut: the
// ids are taken over and freed, the cut ends the trim of that side (no
// trim by distance follows).
TEST_F(RidgeTrimTest, EdgeListCutsInsteadOfTheDistance) {
  Line* l = AddLine(0.0, 0.5, 21);
  for (int m = 0; m < 21; ++m) l->ply.rgtA[m].figId = Known(m < 3 ? 1 : 2);
  l->lin.stTrm = 1;
  l->lin.numEdg = 1;
  l->lin.edgA = static_cast<std::int32_t*>(BmAllocArea(1, sizeof(std::int32_t)));
  l->lin.edgA[0] = Known(1);
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(l->lin.numEdg, 0);
  EXPECT_EQ(l->lin.edgA, nullptr);
  EXPECT_EQ(l->lin.stTrm, 0);
  ASSERT_EQ(l->ply.numPnt, 19);
  EXPECT_DOUBLE_EQ(l->ply.rgtA[0].cpntA[0], 1.0);
  // Without a listed id met, the distance trim applies.
  Line* k = AddLine(20.0, 0.5, 21);
  k->lin.stTrm = 1;
  k->lin.numEdg = 1;
  k->lin.edgA = static_cast<std::int32_t*>(BmAllocArea(1, sizeof(std::int32_t)));
  k->lin.edgA[0] = Known(3);
  ASSERT_EQ(Trim(), 0);
  EXPECT_EQ(k->ply.numPnt, 14);
}

TEST_F(RidgeTrimTest, MissingGridOrListFails) {
  int st = 99;
  const NSbndfCtx noGrid{nullptr, nullptr, nullptr};
  NSbndCrRTrimL(&noGrid, &cal_, &tool_, &list_, &st);
  EXPECT_EQ(st, -1);
  st = 99;
  NSbndCrRTrimL(nullptr, &cal_, &tool_, &list_, &st);
  EXPECT_EQ(st, -1);
  const NSbndfCtx ctx{nullptr, &grid_, nullptr};
  NSbndCrRTrimL(&ctx, &cal_, &tool_, nullptr, &st);
  EXPECT_EQ(st, -1);
}

}  // namespace
