// Shared set-up of the kernel memory-layer tests: a started memory manager,
// the memory manager's report of the kernel's user id, and a traced frame
// whose snap output the dump tests read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "tests/support/bm_held.h"

namespace wmtest {

// What the memory-use report shows for one user id.
struct Usage {
  int areas = 0;
  int pages = 0;
};

// Writes the memory-use report and reads the row of user id uid (all 0
// when the user owns nothing).
Usage ReportOf(int uid);

// Memory manager started (and the file layer for the snap output),
// memory trace off, errno_ cleared.
class WmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Nothing of the kernel's user id is left in the memory manager.
  static void ExpectNothingLeft();
  korvan_test::BmHeldCheck held_;
};

// Tracing started with the snap output "snapout" and the control text ctl
// (by default trace id 99999 traced in TRACE mode). Stop() ends it and
// returns the lines written, without the ENTER and EXIT lines.
class SnapCapture {
 public:
  void Start(const char* ctl = "SNAP ON\n99999\n");
  std::vector<std::string> Stop();
};

// Runs body inside a traced frame (trace id 99999).
template <typename F>
void InTracedFrame(F body) {
  BDG_TRACE(99999, "wmtest");
  body();
}

// Runs body inside a frame that is not traced (trace id 99998).
template <typename F>
void InQuietFrame(F body) {
  BDG_TRACE(99998, "wmquiet");
  body();
}

// A dump line with every non-null pointer value (after "_p=", "_u=",
// "addr=") replaced by "PTR", and raw-word lines replaced by "W".
std::string Mask(const std::string& line);
std::vector<std::string> MaskAll(const std::vector<std::string>& lines);

// Fills n doubles from p with first, first + 1, ...
void Fill(double* p, long n, double first);

}  // namespace wmtest
