// Indices on grids of lines or cells taken from coordinates: bounded, so
// that a coordinate far beyond a grid (a damaged model's, say) never casts
// a double out of int's range.
#pragma once

// A real index (a coordinate's place on a grid, rounded as the caller
// wants) as an int bounded to lo .. hi (lo <= 0 <= hi): truncated toward
// zero inside, the bound on its side beyond; NaN gives lo.
inline int zqIdxIn(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

// The bound of an index that is only compared with others, never used to
// address a line: far beyond any grid, and the difference of two such
// indices still fits an int.
constexpr int kZIdxFar = 1000000000;
