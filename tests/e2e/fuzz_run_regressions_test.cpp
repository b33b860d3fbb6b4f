// The committed inputs of the whole-run fuzz target, replayed through its
// entry function: each case runs in a child process to a status of its own,
// without a crash, a sanitizer report or a run past its time.
#include <gtest/gtest.h>

#include "fuzz/fuzz_run.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, WholeRunInputs) { korvan_test::ReplayFuzzInputs("run", korvan_fuzz::WholeRun); }
