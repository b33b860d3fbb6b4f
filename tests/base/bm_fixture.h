// The fixture of the memory manager's own tests: the manager started on a
// smallest block of 4096 bytes with none of its environment settings (BMLOG,
// the block bits, BMALCCNT, BMMAXBIT), what it holds noted after the start
// and checked before it ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/bm.h"
#include "tests/support/bm_held.h"

namespace bmtest {

class BmFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT", "BMMAXBIT"}) unsetenv(v);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    held_.Check();
    BmTerm();
  }
  korvan_test::BmHeldCheck held_;
};

}  // namespace bmtest
