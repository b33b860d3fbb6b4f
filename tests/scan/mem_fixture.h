// Fixture of the scan tests that need only the memory manager: started
// around each test, its areas checked at the end; a transit-point header
// that the tests may fill, freed before the check.
#pragma once

#include <gtest/gtest.h>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "tests/support/bm_held.h"

namespace scnmem {

class MemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    if (hed_.trsPntSP != nullptr) BmFreeArea(hed_.trsPntSP);
    held_.Check();
    BmTerm();
  }
  korvan_test::BmHeldCheck held_;
  NSscnfTrsPntHed hed_{};
};

}  // namespace scnmem
