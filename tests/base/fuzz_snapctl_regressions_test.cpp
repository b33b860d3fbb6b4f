// The committed inputs of the snap-control fuzz target, replayed through its
// entry function: each starts tracing, traces and ends without a sanitizer
// report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, SnapControlInputs) {
  korvan_test::ReplayFuzzInputs("snapctl", korvan_fuzz::SnapCtl);
}
