// The committed inputs of the geometry fuzz target, replayed through its
// entry function: each is decoded into records and queried without a
// sanitizer report.
#include <gtest/gtest.h>

#include "fuzz/fuzz_geometry.h"
#include "tests/support/fuzz_replay.h"

TEST(FuzzRegressions, GeometryInputs) {
  korvan_test::ReplayFuzzInputs("geometry", korvan_fuzz::Geometry);
}
