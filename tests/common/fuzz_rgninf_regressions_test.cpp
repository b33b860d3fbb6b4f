// The committed inputs of the information-file fuzz target, replayed through
// its entry function: each reads to its end without a sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, InformationFileInputs) {
  korvan_test::ReplayFuzzInputs("rgninf", korvan_fuzz::RgnInfFile);
}
