// Fixture of the trace facility's tests: the memory manager and the file
// layer started, a snap control file written, tracing started and ended,
// and the snap output read back with times and addresses masked (the masking,
// which needs std::regex, is compiled once in tests/support/snap_mask.cpp).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "tests/support/bm_held.h"
#include "tests/support/test_dirs.h"

namespace bdg_test {

// Times of day become "hh:mm:ss"; addresses in parentheses become "(ADDR)".
std::string Mask(const std::string& s);

class BdgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
  }
  void TearDown() override {
    BdgFrmTrm();
    Bftrm();
    held_.Check();
    BmTerm();
  }
  korvan_test::BmHeldCheck held_;
  // Writes the control file and starts tracing into "snapout".
  int Start(const std::string& ctl, std::int32_t digits = 6) {
    korvan_test::WriteFile("snapctrl", ctl);
    return BdgFrmIni("snapctrl", "snapout", nullptr, digits);
  }
  // Ends tracing and gives the snap output, unmasked.
  std::string FinishRaw() {
    BdgFrmTrm();
    return korvan_test::ReadFile("snapout");
  }
  // Ends tracing and gives the snap output, masked.
  std::string Finish() { return Mask(FinishRaw()); }
};

}  // namespace bdg_test
