// The dissection list: rings of sets and crossing records, the sort by the
// curve parameter (contents move, links stay), the exchange of two
// records, runs of coincident crossings, the crossing-type table and the
// dump. Expected orders and runs are written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

const double kTol[2] = {1.0e-3, 1.0e-3};

class DissectionListTest : public korvan_test::SnapCapture<wmtest::WmTest> {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    heads_.clear();
    ExpectNothingLeft();
    wmtest::WmTest::TearDown();
  }
  YDscHead* Head() {
    auto* h = static_cast<YDscHead*>(ydscLcr(0));
    EXPECT_NE(h, nullptr);
    if (h != nullptr) heads_.push_back(h);
    return h;
  }
  // Appends a record with cs3prm t, its point at x on the x axis and sgmno
  // tag (to follow the contents).
  YDscData* Add(YDscHead* h, double t, double x, int tag) {
    auto* d = static_cast<YDscData*>(ydscLcr(1));
    EXPECT_NE(d, nullptr);
    d->cs3prm = t;
    d->cs_xyz[0] = x;
    d->sgmno = tag;
    EXPECT_EQ(ydscLa2(h, 0, d), 0);
    return d;
  }
  std::vector<YDscHead*> heads_;
};

std::vector<int> Tags(const YDscHead* h) {
  std::vector<int> out;
  const YDscData* d = h->data_p;
  for (int k = 0; k < h->data_num; ++k, d = d->next_p) out.push_back(d->sgmno);
  return out;
}
std::vector<const YDscData*> Ring(const YDscHead* h) {
  std::vector<const YDscData*> out;
  const YDscData* d = h->data_p;
  for (int k = 0; k < h->data_num; ++k, d = d->next_p) out.push_back(d);
  return out;
}

TEST_F(DissectionListTest, FreshRecordsAreZero) {
  YDscHead* h = Head();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->data_num + h->set_num + h->st_prd2 + h->st_prd3 + h->prm_consis, 0);
  EXPECT_EQ(h->data_p, nullptr);
  auto* s = static_cast<YDscSet*>(ydscLcr(2));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->num + s->detect_trig, 0);
  EXPECT_EQ(s->cs3prm, 0.0);
  ASSERT_EQ(ydscLa1(h, s), 0);
  EXPECT_EQ(ydscLa1(h, nullptr), 0);
  EXPECT_EQ(ydscLa1(nullptr, s), -1);
  EXPECT_EQ(ydscLa2(nullptr, 0, nullptr), -1);
  EXPECT_EQ(h->set_num, 1);
  EXPECT_EQ(s->next_p, s);
  EXPECT_EQ(ydscLdl(nullptr), 0);
}

// opt 1 names the new record first; the former first follows it.
TEST_F(DissectionListTest, AppendFirstOrLast) {
  YDscHead* h = Head();
  auto* a = static_cast<YDscData*>(ydscLcr(1));
  a->sgmno = 1;
  ASSERT_EQ(ydscLa2(h, 1, a), 0);
  EXPECT_EQ(h->data_p, a);
  EXPECT_EQ(a->next_p, a);
  Add(h, 0, 0, 2);
  auto* c = static_cast<YDscData*>(ydscLcr(1));
  c->sgmno = 3;
  ASSERT_EQ(ydscLa2(h, 1, c), 0);
  EXPECT_EQ(Tags(h), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(h->data_num, 3);
  EXPECT_EQ(c->prev_p->sgmno, 2);
}

TEST_F(DissectionListTest, SortMovesContentsNotLinks) {
  struct Case {
    const char* name;
    std::vector<double> keys;
    int opt;
    std::vector<int> want;  // tags (positions in keys, from 1) in ring order
  };
  const Case cases[] = {
      {"one record", {2.0}, 0, {1}},
      {"ascending", {3.0, 1.0, 2.0, 0.5}, 0, {4, 2, 3, 1}},
      {"descending", {3.0, 1.0, 2.0, 0.5}, 1, {1, 3, 2, 4}},
      // Of equal keys the earliest is taken; exchanges may reorder the rest.
      {"ties take the earliest", {1.0, 0.0, 1.0, 0.0}, 0, {2, 4, 3, 1}},
      {"all equal", {1.0, 1.0, 1.0}, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    YDscHead* h = Head();
    for (int k = 0; k < static_cast<int>(c.keys.size()); ++k) Add(h, c.keys[k], 0, k + 1);
    const auto ring = Ring(h);
    EXPECT_EQ(ydscLs2(h, c.opt), 0);
    EXPECT_EQ(Ring(h), ring) << c.name;
    EXPECT_EQ(Tags(h), c.want) << c.name;
  }
}

TEST_F(DissectionListTest, ExchangeKeepsLinks) {
  YDscHead* h = Head();
  YDscData* a = Add(h, 1.0, 5.0, 1);
  YDscData* b = Add(h, 2.0, 6.0, 2);
  YDscData* c = Add(h, 3.0, 7.0, 3);
  a->cros_prev = 1;
  c->cros_post = 4;
  EXPECT_EQ(ydscLc2(a, c), 0);
  EXPECT_EQ(a->next_p, b);
  EXPECT_EQ(a->prev_p, c);
  EXPECT_EQ(c->next_p, a);
  EXPECT_EQ(a->cs3prm, 3.0);
  EXPECT_EQ(a->cs_xyz[0], 7.0);
  EXPECT_EQ(a->cros_post, 4);
  EXPECT_EQ(c->cros_prev, 1);
  EXPECT_EQ(c->sgmno, 1);
}

// Runs: equal parameter within told and points within tol[0]; a run may
// wrap from the last record into the first, never beyond data_num - 1
// steps.
TEST_F(DissectionListTest, RunsOfCoincidentCrossings) {
  YDscHead* h = Head();
  YDscData* r1 = Add(h, 0.0, 0.0, 1);
  YDscData* r2 = Add(h, 0.0, 0.0005, 2);
  YDscData* r3 = Add(h, 0.0, 0.5, 3);    // same parameter, far in space
  YDscData* r4 = Add(h, 1.0, 0.5, 4);    // same place, far in parameter
  YDscData* r5 = Add(h, 1.0, 0.5, 5);
  YDscData* r6 = Add(h, 1.00005, 0.5, 6);
  int num = 0;
  YDscData* next = nullptr;
  struct Case {
    const char* name;
    YDscData* start;
    int num;
    YDscData* next;
  };
  const Case cases[] = {{"two together", r1, 2, r3},
                        {"alone in space", r3, 1, r4},
                        {"three within told", r4, 3, r1},
                        {"last one alone", r6, 1, r1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ydscFg2(h, c.start, 1e-4, kTol, &num, &next), 0);
    EXPECT_EQ(num, c.num) << c.name;
    EXPECT_EQ(next, c.next) << c.name;
  }
  // The last record runs on into the first when they coincide.
  r6->cs3prm = 0.0;
  r6->cs_xyz[0] = 0.0;
  EXPECT_EQ(ydscFg2(h, r6, 1e-4, kTol, &num, &next), 0);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(next, r3);
  // A ring of one place never counts past its records.
  for (YDscData* d : {r1, r2, r3, r4, r5, r6}) d->cs3prm = 0.0, d->cs_xyz[0] = 0.0;
  EXPECT_EQ(ydscFg2(h, r3, 1e-4, kTol, &num, &next), 0);
  EXPECT_EQ(num, 6);
  EXPECT_EQ(next, r3);
}

TEST(DissectionTypeTest, TableOfStates) {
  const int want[4][4] = {{0, 2, 0, 2}, {1, 0, 1, 0}, {0, 2, 0, 2}, {1, 0, 1, -1}};
  for (int p = 1; p <= 4; ++p) {
    for (int q = 1; q <= 4; ++q) {
      int type = 9;
      const int st = ydscLck(p, q, &type);
      if (want[p - 1][q - 1] < 0) {
        EXPECT_EQ(st, -1);
        EXPECT_EQ(type, 0);
      } else {
        EXPECT_EQ(st, 0) << p << "," << q;
        EXPECT_EQ(type, want[p - 1][q - 1]) << p << "," << q;
      }
    }
  }
  int type = 9;
  EXPECT_EQ(ydscLck(0, 1, &type), -1);
  EXPECT_EQ(ydscLck(1, 5, &type), -1);
  EXPECT_EQ(type, 0);
}

TEST_F(DissectionListTest, DumpOnlyForATracedCaller) {
  YDscHead* h = Head();
  Add(h, 0.5, 1.0, 7);
  auto* s = static_cast<YDscSet*>(ydscLcr(2));
  s->num = 1;
  ydscLa1(h, s);
  Start("99999");
  wmtest::InQuietFrame([&] { EXPECT_EQ(ydscLpr(h), 0); });
  std::string out = Stop();
  EXPECT_FALSE(Has(out, "[/--- head ---/]")) << out;
  Start("99999");
  wmtest::InTracedFrame([&] { EXPECT_EQ(ydscLpr(h), 0); });
  out = Stop();
  for (const char* line : {"[/--- head ---/]  ", "  set_num : 1", "  data_num : 1",
                           "[/--- set_data ---/]  ", " ### set_data number : 1 ###", "  num : 1",
                           "[/--- data ---/]  ", " ### data number : 1 ###", "  sgmno  : 7",
                           "  cs3prm : 5.000000E-01"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

}  // namespace
