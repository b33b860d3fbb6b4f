// Growable arrays in memory-manager areas: they grow
// with their contents kept, report a growth the manager refuses instead of
// throwing, and give their area back on every way out.
#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "base/bm.h"
#include "base/bm_array.h"
#include "base/bm_internal.h"
#include "tests/support/bm_held.h"

namespace {

class BmArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    BmFailNth(0);
    held_.Check();
    BmTerm();
  }

  korvan_test::BmHeldCheck held_;
};

TEST_F(BmArrayTest, GrowsKeepingItsRecordsInOneArea) {
  std::int32_t areas = 0, fpages = 0, vpages = 0;
  BmInqUse(&areas, &fpages, &vpages);
  {
    BmArray<std::int32_t> a(4711);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(a.Push(3 * i));
    ASSERT_EQ(a.size(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a[i], 3 * i);
    std::int32_t now = 0;
    BmInqUse(&now, &fpages, &vpages);
    EXPECT_EQ(now, areas + 1);  // one area, counted by the manager
    a.Truncate(10);
    EXPECT_EQ(a.size(), 10);
    EXPECT_EQ(a.back(), 27);
    a.Truncate(20);  // never grows
    EXPECT_EQ(a.size(), 10);
  }
  std::int32_t after = 0;
  BmInqUse(&after, &fpages, &vpages);
  EXPECT_EQ(after, areas);
}

TEST_F(BmArrayTest, RefusedGrowthKeepsTheContents) {
  BmArray<double> a(4711);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(a.Push(i + 0.5));  // the first area
  // The next request for memory fails, at whichever growth asks first.
  BmFailNth(1);
  bool refused = false;
  for (int i = 8; i < 100000 && !refused; ++i) refused = !a.Push(i + 0.5);
  BmFailNth(0);
  ASSERT_TRUE(refused);
  const std::int64_t n = a.size();
  ASSERT_GE(n, 8);
  for (std::int64_t i = 0; i < n; ++i) ASSERT_EQ(a[i], static_cast<double>(i) + 0.5);
  EXPECT_TRUE(a.Push(99.0));
  EXPECT_EQ(a.size(), n + 1);
  EXPECT_EQ(a.back(), 99.0);
}

TEST_F(BmArrayTest, AssignAndMoveHandTheAreaOn) {
  BmArray<int> a(4711);
  ASSERT_TRUE(a.Assign(5, -1));
  EXPECT_EQ(a.size(), 5);
  for (int v : a) EXPECT_EQ(v, -1);
  BmArray<int> b(std::move(a));
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(b.size(), 5);
  BmArray<int> c(4711);
  ASSERT_TRUE(c.Push(1));
  c = std::move(b);  // c's own area is given back
  EXPECT_EQ(c.size(), 5);
  BmFailNth(1);
  BmArray<int> d(4711);
  EXPECT_FALSE(d.Assign(3, 0));
  EXPECT_TRUE(d.empty());
}

}  // namespace
