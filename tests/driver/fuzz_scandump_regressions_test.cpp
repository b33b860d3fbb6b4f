// The committed inputs of the SCANDUMP fuzz target, replayed through its
// entry function: each reads to its end without a sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, ScanDumpInputs) {
  korvan_test::ReplayFuzzInputs("scandump", korvan_fuzz::ScanDumpFile);
}
