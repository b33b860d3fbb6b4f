// The choice between the crossing list and the common-range list of the
// iso-line path, and the refusals of its crossing collector.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

class ChoiceTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    heads_.clear();
    ExpectNothingLeft();
    wmtest::WmTest::TearDown();
  }
  // A list of one set per trigger, one record per set at parameters 1, 2, ...
  YDscHead* List(const std::vector<int>& trig) {
    auto* h = static_cast<YDscHead*>(ydscLcr(0));
    heads_.push_back(h);
    for (int k = 0; k < static_cast<int>(trig.size()); ++k) {
      auto* d = static_cast<YDscData*>(ydscLcr(1));
      d->cs3prm = k + 1.0;
      ydscLa2(h, 0, d);
      auto* s = static_cast<YDscSet*>(ydscLcr(2));
      s->detect_trig = trig[k];
      s->num = 1;
      s->start_p = s->end_p = d;
      s->cs3prm = d->cs3prm;
      ydscLa1(h, s);
    }
    return h;
  }
  std::vector<YDscHead*> heads_;
};

TEST_F(ChoiceTest, WhichListIsTheResult) {
  const double tol[2] = {1e-6, 1e-6};
  struct Case {
    const char* name;
    std::vector<int> crossings, ranges;
    bool swapped;
  };
  const Case cases[] = {{"no common range", {1, 2}, {}, false},
                        {"no crossing", {}, {1, 2}, true},
                        {"crossings with two triggers", {1, 2}, {1, 2}, false},
                        {"ranges without triggers", {0}, {0, 0, 0}, true}};
  for (const Case& c : cases) {
    YDscHead* h1 = List(c.crossings);
    YDscHead* h2 = List(c.ranges);
    YDscHead* a = h1;
    YDscHead* b = h2;
    ASSERT_EQ(ydscJc(nullptr, tol, &a, &b), 0) << c.name;
    EXPECT_EQ(a == h2, c.swapped) << c.name;
    EXPECT_EQ(b == h1, c.swapped) << c.name;
  }
  // Without any trigger the first set starts and the last set ends, the
  // last taking the first's records and parameters.
  YDscHead* h2 = heads_.back();
  const YDscSet* first = h2->set_p;
  const YDscSet* last = first->prev_p;
  EXPECT_EQ(first->detect_trig, 1);
  EXPECT_EQ(last->detect_trig, 2);
  EXPECT_EQ(last->start_p, first->start_p);
  EXPECT_EQ(last->cs3prm, first->cs3prm);
  YDscHead* none = nullptr;
  YDscHead* a = h2;
  EXPECT_EQ(ydscJc(nullptr, tol, &none, &a), -1);
  EXPECT_EQ(ydscJc(nullptr, tol, &a, &none), -1);
}

TEST_F(ChoiceTest, CollectorRefusesABadDirection) {
  const double tol[2] = {1e-6, 1e-6};
  YDscHead* h1 = reinterpret_cast<YDscHead*>(&h1);
  YDscHead* h2 = h1;
  int sx = 7;
  YGpaHead gpa{};
  EXPECT_EQ(ydscJ10(nullptr, &gpa, nullptr, nullptr, 2, 0.0, tol, tol, &h1, &h2, &sx), -1);
  EXPECT_EQ(h1, nullptr);
  EXPECT_EQ(h2, nullptr);
  EXPECT_EQ(ydscJ10(nullptr, nullptr, nullptr, nullptr, 0, 0.0, tol, tol, &h1, &h2, &sx), -1);
}

}  // namespace
