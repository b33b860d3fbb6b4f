// The committed inputs of the area dump fuzz target, replayed through its
// entry function: each reads to its end without a sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, AreaDumpInputs) {
  korvan_test::ReplayFuzzInputs("areadump", korvan_fuzz::AreaDumpFile);
}
