// The committed inputs of the parameter-file fuzz target, replayed through
// its entry function: each reads to its end without a sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, ParameterFileInputs) {
  korvan_test::ReplayFuzzInputs("prm", korvan_fuzz::PrmFile);
}
