// Crossing sets of a dissection list: grouping of coincident crossings and
// the parameters a set takes, the triggers from the states around each
// crossing, the seam repair of a closed curve's first and last set, and
// the turn of a closed curve's list to its first start. The lists are laid
// down by hand along a 3D line whose parameter is the distance along x.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/construct/yconstruct.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

const double kTol[2] = {1.0e-3, 1.0e-3};

struct Rec {
  int tag;
  double t;           // cs3prm; cs_xyz = (x, 0, 0)
  double x;
  double cb_off;      // cb_xyz = cs_xyz moved by this in y
  int prev, post;     // states
  int data_type = 1;
  double t2 = 0.0;    // cs2prm
};

class DissectionSetsTest : public korvan_test::SnapCapture<wmtest::WmTest> {
 protected:
  void SetUp() override {
    wmtest::WmTest::SetUp();
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0};
    ASSERT_EQ(ygln01(3, a, b, kTol, &line_), 0);
  }
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    heads_.clear();
    WmFreeCvC(line_);
    ExpectNothingLeft();
    wmtest::WmTest::TearDown();
  }
  YDscHead* List(const std::vector<Rec>& recs) {
    auto* h = static_cast<YDscHead*>(ydscLcr(0));
    EXPECT_NE(h, nullptr);
    heads_.push_back(h);
    h->crv3_p = line_;
    h->crv2_p = line_;
    h->st_prd2 = h->st_prd3 = 2;
    for (const Rec& r : recs) {
      auto* d = static_cast<YDscData*>(ydscLcr(1));
      d->sgmno = r.tag;
      d->cs3prm = r.t;
      d->cs2prm = r.t2;
      d->cs_xyz[0] = d->cb_xyz[0] = r.x;
      d->cb_xyz[1] = r.cb_off;
      d->cros_prev = r.prev;
      d->cros_post = r.post;
      d->data_type = r.data_type;
      EXPECT_EQ(ydscLa2(h, 0, d), 0);
    }
    return h;
  }
  YCrv* line_ = nullptr;
  std::vector<YDscHead*> heads_;
};

std::vector<YDscSet*> Sets(const YDscHead* h) {
  std::vector<YDscSet*> out;
  YDscSet* s = h->set_p;
  for (int k = 0; k < h->set_num; ++k, s = s->next_p) out.push_back(s);
  return out;
}
std::vector<int> Tags(const YDscSet* s) {
  std::vector<int> out;
  const YDscData* d = s->start_p;
  for (int k = 0; k < s->num; ++k, d = d->next_p) out.push_back(d->sgmno);
  EXPECT_EQ(d->prev_p, s->end_p);
  return out;
}
std::vector<int> RingTags(const YDscHead* h) {
  std::vector<int> out;
  const YDscData* d = h->data_p;
  for (int k = 0; k < h->data_num; ++k, d = d->next_p) out.push_back(d->sgmno);
  return out;
}

// Runs within the line's parametric tolerance (1e-3) and 1e-3 in space
// group; a set takes the parameters of a record whose boundary point lies
// within 1e-4 of its curve point, else the means over the run.
TEST_F(DissectionSetsTest, GroupingAndTheParametersOfASet) {
  YDscHead* h = List({{1, 0.0, 0.0, 0.0, 0, 0, 0, 5.0},
                      {2, 1.0, 1.0, 0.0, 0, 0, 1, 10.0},
                      {3, 1.0005, 1.0005, 5e-4, 0, 0, 1, 11.0},
                      {4, 2.0, 2.0, 5e-4, 0, 0, 1, 20.0},
                      {5, 2.0002, 2.0002, 3e-4, 0, 0, 1, 21.0},
                      {6, 9.0, 2.0002, 0.0, 0, 0, 1, 30.0}});
  ASSERT_EQ(ydscK04(h, kTol), 0);
  const auto sets = Sets(h);
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(Tags(sets[0]), (std::vector<int>{1}));
  EXPECT_EQ(Tags(sets[1]), (std::vector<int>{2, 3}));
  EXPECT_EQ(Tags(sets[2]), (std::vector<int>{4, 5}));
  // Far in parameter, same place in space: a set of its own.
  EXPECT_EQ(Tags(sets[3]), (std::vector<int>{6}));
  EXPECT_EQ(sets[0]->cs3prm, 0.0);
  EXPECT_EQ(sets[0]->cs2prm, 5.0);
  EXPECT_EQ(sets[1]->cs3prm, 1.0);
  EXPECT_EQ(sets[1]->cs2prm, 10.0);
  EXPECT_NEAR(sets[2]->cs3prm, 2.0001, 1e-12);
  EXPECT_NEAR(sets[2]->cs2prm, 20.5, 1e-12);
  // A uv curve periodic over its whole period takes an end record at once.
  YDscHead* p = List({{1, 3.0, 3.0, 0.0, 0, 0, 1, 1.0}, {2, 3.0, 3.0, 5e-4, 0, 0, 0, 2.0}});
  p->st_prd2 = 0;
  ASSERT_EQ(ydscK04(p, kTol), 0);
  ASSERT_EQ(p->set_num, 1);
  EXPECT_EQ(p->set_p->cs2prm, 2.0);
  // A run at the end of the ring that meets the first record stops there.
  YDscHead* w = List({{1, 0.0, 0.0, 0.0, 0, 0}, {2, 5.0, 5.0, 0.0, 0, 0}, {3, 0.0, 0.0, 0.0, 0, 0}});
  ASSERT_EQ(ydscK04(w, kTol), 0);
  const auto ws = Sets(w);
  ASSERT_EQ(ws.size(), 3u);
  EXPECT_EQ(Tags(ws[2]), (std::vector<int>{3}));
}

TEST_F(DissectionSetsTest, TriggersFromTheStates) {
  struct Case {
    const char* name;
    std::vector<Rec> recs;
    int trig;
  };
  const Case cases[] = {
      {"outside to inside starts", {{1, 1, 1, 0, 2, 1}}, 1},
      {"inside to outside ends", {{1, 1, 1, 0, 1, 2}}, 2},
      {"beyond the start into the face", {{1, 1, 1, 0, 4, 3}}, 1},
      {"a start, an end and a touch", {{1, 1, 1, 0, 2, 1}, {2, 1, 1, 0, 1, 2}, {3, 1, 1, 0, 1, 1}}, 0},
      {"two starts and a touch", {{1, 1, 1, 0, 2, 1}, {2, 1, 1, 0, 2, 3}, {3, 1, 1, 0, 1, 1}}, 1},
  };
  for (const Case& c : cases) {
    YDscHead* h = List(c.recs);
    ASSERT_EQ(ydscK04(h, kTol), 0);
    ASSERT_EQ(h->set_num, 1) << c.name;
    EXPECT_EQ(ydscK06(h, kTol), 0) << c.name;
    EXPECT_EQ(h->set_p->detect_trig, c.trig) << c.name;
    if (c.trig != 0) {
      EXPECT_EQ(h->data_p->csends_flag, c.trig) << c.name;
    }
  }
  YDscHead* bad = List({{1, 1, 1, 0, 2, 1}, {2, 5, 5, 0, 4, 4}, {3, 8, 8, 0, 1, 2}});
  ASSERT_EQ(ydscK04(bad, kTol), 0);
  EXPECT_EQ(ydscK06(bad, kTol), 1);
  const auto sets = Sets(bad);
  EXPECT_EQ(sets[0]->detect_trig, 1);
  EXPECT_EQ(sets[2]->detect_trig, 0);
}

// A closed curve meets its start again: the first and the last set lie
// at one point. The records of the set without trigger join the other.
TEST_F(DissectionSetsTest, SeamRepairMovesRecordsBetweenFirstAndLastSet) {
  // First set without trigger, last set a start.
  YDscHead* a = List({{1, 0, 0, 0, 1, 1}, {2, 0, 0, 0, 1, 1}, {3, 4, 4, 0, 1, 2},
                      {4, 10, 0, 0, 2, 1, 1, 7.0}, {5, 10, 0, 0, 2, 1, 1, 7.0}});
  a->data_p->next_p->csends_flag = 9;
  ASSERT_EQ(ydscK04(a, kTol), 0);
  ASSERT_EQ(a->set_num, 3);
  ASSERT_EQ(ydscK06(a, kTol), 0);
  auto sets = Sets(a);
  EXPECT_EQ(RingTags(a), (std::vector<int>{1, 3, 4, 2, 5}));
  EXPECT_EQ(Tags(sets[0]), (std::vector<int>{1}));
  EXPECT_EQ(Tags(sets[1]), (std::vector<int>{3}));
  EXPECT_EQ(Tags(sets[2]), (std::vector<int>{4, 2, 5}));
  const YDscData* moved = sets[2]->start_p->next_p;
  EXPECT_EQ(moved->cs3prm, sets[2]->cs3prm);
  EXPECT_EQ(moved->csends_flag, 1);
  EXPECT_EQ(sets[2]->detect_trig, 1);
  // First set a start, last set without trigger.
  YDscHead* b = List({{1, 0, 0, 0, 2, 1}, {2, 4, 4, 0, 1, 2}, {3, 10, 0, 0, 1, 1},
                      {4, 10, 0, 0, 1, 1}, {5, 10, 0, 0, 1, 1}});
  ASSERT_EQ(ydscK04(b, kTol), 0);
  ASSERT_EQ(ydscK06(b, kTol), 0);
  sets = Sets(b);
  EXPECT_EQ(RingTags(b), (std::vector<int>{1, 3, 4, 2, 5}));
  EXPECT_EQ(Tags(sets[0]), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Tags(sets[1]), (std::vector<int>{2}));
  EXPECT_EQ(Tags(sets[2]), (std::vector<int>{5}));
  EXPECT_EQ(sets[0]->start_p->next_p->cs3prm, 0.0);
  EXPECT_EQ(sets[0]->start_p->next_p->csends_flag, 1);
}

// Rotation of a closed curve's list (period 10 in 3D, 4 in uv).
TEST_F(DissectionSetsTest, ClosedCurveTurnsToItsFirstStart) {
  struct Case {
    const char* name;
    std::vector<Rec> recs;
    std::vector<int> ring;     // record tags from data_p after the turn
    std::vector<int> trigs;    // triggers from set_p after the turn
    double first_t;            // cs3prm of the new first set
  };
  const Case cases[] = {
      {"begins with an end", {{1, 1, 1, 0, 1, 2}, {2, 3, 3, 0, 2, 1}, {3, 5, 5, 0, 1, 2}},
       {2, 3, 1}, {1, 2, 2}, 3.0},
      {"start and end a period apart, triggers between",
       {{1, 0, 0, 0, 2, 1}, {2, 4, 4, 0, 1, 2}, {3, 6, 6, 0, 2, 1}, {4, 10, 10, 0, 1, 2}},
       {3, 4, 1, 2}, {1, 0, 0, 2}, 6.0},
      {"start and end a period apart alone", {{1, 0, 0, 0, 2, 1}, {2, 10, 10, 0, 1, 2}},
       {1, 2}, {1, 2}, 0.0},
  };
  for (const Case& c : cases) {
    YDscHead* h = List(c.recs);
    h->st_prd3 = 0;
    h->period3 = 10.0;
    h->st_prd2 = 0;
    h->period2 = 4.0;
    ASSERT_EQ(ydscK04(h, kTol), 0);
    ASSERT_EQ(ydscK06(h, kTol), 0);
    ASSERT_EQ(ydscK07(h), 0);
    EXPECT_EQ(RingTags(h), c.ring) << c.name;
    std::vector<int> trigs;
    for (const YDscSet* s : Sets(h)) trigs.push_back(s->detect_trig);
    EXPECT_EQ(trigs, c.trigs) << c.name;
    EXPECT_EQ(h->set_p->cs3prm, c.first_t) << c.name;
    EXPECT_EQ(h->data_p, h->set_p->start_p);
  }
  // The sets passed over moved one period on, in 3D and in uv.
  YDscHead* h = List({{1, 1, 1, 0, 1, 2, 1, 0.5}, {2, 3, 3, 0, 2, 1, 1, 1.5}});
  h->st_prd3 = 0;
  h->period3 = 10.0;
  h->st_prd2 = 2;
  ASSERT_EQ(ydscK04(h, kTol), 0);
  ASSERT_EQ(ydscK06(h, kTol), 0);
  ASSERT_EQ(ydscK07(h), 0);
  const YDscSet* moved = h->set_p->next_p;
  EXPECT_EQ(moved->cs3prm, 11.0);
  EXPECT_EQ(moved->start_p->cs3prm, 11.0);
  // A bounded uv line moves by the length of its range (20).
  EXPECT_NEAR(moved->cs2prm, 20.5, 1e-12);
  EXPECT_NEAR(moved->start_p->cs2prm, 20.5, 1e-12);
}

}  // namespace
