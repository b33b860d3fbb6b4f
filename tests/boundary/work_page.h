// A fixture for the boundary trace: the memory manager started and one work
// page of the trace's size, released and checked for leaks at the end.
#pragma once

#include <gtest/gtest.h>

#include "base/bm.h"
#include "tests/support/bm_held.h"

class BndPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    page_ = BmAllocVpage(777, 40960);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(BmFreeVpage(page_), 0);
    held_.Check();
    BmTerm();
  }

  void* page_ = nullptr;
  korvan_test::BmHeldCheck held_;
};
