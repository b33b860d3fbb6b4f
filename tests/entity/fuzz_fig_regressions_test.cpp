// The committed inputs of the figure-file fuzz target, replayed through its
// entry function: each is read by the figure module and the entity store
// without a sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, FigureFileInputs) {
  korvan_test::ReplayFuzzInputs("fig", korvan_fuzz::FigFile);
}
