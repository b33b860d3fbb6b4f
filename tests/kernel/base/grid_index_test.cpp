// Indices of coordinates on grids: truncated toward zero inside the bounds,
// and the bound on its side for a coordinate far beyond them (the place of
// a damaged model's point), never a double cast out of int's range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/base/zgrid.h"

namespace {

struct IdxCase {
  const char* name;
  double v;
  int lo, hi, want;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const IdxCase kIdx[] = {
    {"inside, truncated", 2.7, -2, 11, 2},
    {"inside below zero, truncated toward zero", -0.5, -2, 11, 0},
    {"inside, negative", -1.5, -2, 11, -1},
    {"on the lower bound", -2.0, -2, 11, -2},
    {"on the upper bound", 11.0, -2, 11, 11},
    {"just past the upper bound", 11.5, -2, 11, 11},
    {"far beyond the grid", 5.0e12, -2, 11, 11},
    {"far before the grid", -5.0e12, -2, 11, -2},
    {"beyond any double's int", 1.0e300, -2, 11, 11},
    {"infinite", kInf, -2, 11, 11},
    {"minus infinite", -kInf, -2, 11, -2},
    {"not a number", std::nan(""), -2, 11, -2},
    {"far bounds, inside", 123456.9, -kZIdxFar, kZIdxFar, 123456},
    {"far bounds, far beyond", 4.0e15, -kZIdxFar, kZIdxFar, kZIdxFar},
    {"far bounds, far before", -4.0e15, -kZIdxFar, kZIdxFar, -kZIdxFar},
};

TEST(GridIndex, TruncatedInsideBoundedBeyond) {
  for (const IdxCase& c : kIdx) EXPECT_EQ(zqIdxIn(c.v, c.lo, c.hi), c.want) << c.name;
  // Two indices bounded far beyond any grid still have a difference.
  EXPECT_EQ(zqIdxIn(1e300, -kZIdxFar, kZIdxFar) - zqIdxIn(-1e300, -kZIdxFar, kZIdxFar),
            2 * kZIdxFar);
}

}  // namespace
