// Shared set-up of the machining tests: the memory manager with its leak
// check, the driver's case records (DISTANCE), the scan settings of the
// run, and a traced frame to run snap dumps in.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/support/bm_fail_each.h"
#include "tests/support/bm_held.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace mchtest {

class MchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
    NSkvnIniGlb();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    scn_ = NSscnfCtPnSet{{100.0, 200.0}, 0.5, {10, 8}};
    NSscnxCtPnSet = &scn_;
  }
  void TearDown() override {
    NSscnxCtPnSet = nullptr;
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    Bftrm();
    held_.Check({78003});
    BmTerm();
    std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
    NSkvnIniGlb();
  }
  NSscnfCtPnSet scn_{};
  korvan_test::BmHeldCheck held_;
};

// Runs f inside a function of its own trace id, so that the dumps it calls
// snap while that function is traced.
inline int InTracedFrame(const std::function<int()>& f) {
  BDG_TRACE(999321, "kvnTstDmp");
  return f();
}

using korvan_test::FailEachRequest;

class SnapTest : public korvan_test::SnapCapture<MchTest> {
 protected:
  // The snap lines that f writes when traced (the trace frame's own lines
  // left out), and its result in *st.
  std::string Traced(const std::function<int()>& f, int* st = nullptr) {
    Start("MODE TRACE\nENTRY kvnTstDmp");
    int r = InTracedFrame(f);
    if (st != nullptr) *st = r;
    return Body(Stop());
  }
  // The same call with tracing off must write nothing.
  static std::string Body(const std::string& out) {
    std::string r;
    std::size_t pos = 0;
    while (pos < out.size()) {
      std::size_t e = out.find('\n', pos);
      if (e == std::string::npos) e = out.size();
      std::string line = out.substr(pos, e - pos);
      if (line.find("kvnTstDmp") == std::string::npos) r += line + "\n";
      pos = e + 1;
    }
    return r;
  }
};

}  // namespace mchtest
