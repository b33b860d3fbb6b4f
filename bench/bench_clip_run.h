// Run set-up of the clipping benchmarks: the memory manager, DISTANCE and
// TOLERANCE 0.01 and a scan pitch of 1, undone at the end.
#pragma once

#include <cstring>

#include "base/bm.h"
#include "driver/nskvn.h"

struct BenchClipRun {
  NSkvnfCalCnd cal{};
  BenchClipRun() {
    BmInit(4096);
    std::memset(&cal, 0, sizeof cal);
    cal.dist = 0.01;
    cal.tol = 0.01;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxScnPth = 1.0;
  }
  ~BenchClipRun() {
    NSkvnxPrmSet.calCndSP = nullptr;
    BmTerm();
  }
  BenchClipRun(const BenchClipRun&) = delete;
  BenchClipRun& operator=(const BenchClipRun&) = delete;
};
