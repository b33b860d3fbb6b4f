// The angle and period helpers of the kernel: sine and cosine of large angle
// parameters and the folds of periodic parameters, against a floor-based
// reference and the properties a fold must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/base/zgeom.h"

namespace {

struct FoldCase {
  const char* what;
  double t, start, period;
};

// Whole periods between a and b (a - b), by rounding.
double Periods(double a, double b, double period) { return std::round((a - b) / period); }

TEST(ZPeriod, FoldLandsInOnePeriodAndMovesByWholePeriods) {
  const FoldCase cases[] = {
      {"inside", 1.0, 0.0, 2.0},
      {"one period above", 3.5, 0.0, 2.0},
      {"many periods above", 101.25, 1.0, 2.5},
      {"below", -0.5, 0.0, 2.0},
      {"far below", -1000.75, 0.0, std::numbers::pi},
      {"at the start", 2.0, 2.0, 3.0},
      {"at the end", 5.0, 2.0, 3.0},
      {"negative start", 7.0, -std::numbers::pi, 2.0 * std::numbers::pi},
  };
  for (const FoldCase& c : cases) {
    const double w = zqPrdFold(c.t, c.start, c.period);
    EXPECT_GE(w, c.start) << c.what;
    EXPECT_LT(w, c.start + c.period) << c.what;
    const double k = Periods(c.t, w, c.period);
    EXPECT_NEAR(c.t - k * c.period, w, 1e-9) << c.what;
    const double ref = c.t - std::floor((c.t - c.start) / c.period) * c.period;
    EXPECT_NEAR(w, ref, 1e-9) << c.what;
  }
}

TEST(ZPeriod, FoldEndsKeepsInsideValuesAndBringsOthersIn) {
  const FoldCase cases[] = {
      {"inside", 1.0, 0.0, 4.0},         {"at b0", 0.0, 0.0, 4.0},
      {"at bn", 4.0, 0.0, 4.0},          {"just above", 4.5, 0.0, 4.0},
      {"far above", 41.0, 0.0, 4.0},     {"just below", -0.5, 0.0, 4.0},
      {"far below", -41.0, 0.0, 4.0},    {"shifted range", 10.0, 1.0, 3.0},
  };
  for (const FoldCase& c : cases) {
    const double b0 = c.start, bn = c.start + c.period;
    const double w = zqPrdFoldEnds(c.t, b0, bn);
    if (c.t >= b0 && c.t <= bn) {
      EXPECT_EQ(w, c.t) << c.what;
      continue;
    }
    EXPECT_GE(w, b0) << c.what;
    EXPECT_LE(w, bn) << c.what;
    const double k = Periods(c.t, w, c.period);
    EXPECT_NEAR(c.t - k * c.period, w, 1e-9) << c.what;
  }
  // Above, a whole number of periods lands on b0; below, on bn.
  EXPECT_EQ(zqPrdFoldEnds(12.0, 0.0, 4.0), 0.0);
  EXPECT_EQ(zqPrdFoldEnds(-8.0, 0.0, 4.0), 4.0);
}

TEST(ZPeriod, AngleSineAndCosineOverTheRanges) {
  const double small[] = {0.0, 0.5, -2.0, 1e3, -1e8};
  for (double x : small) {
    double s = 9.0, c = 9.0;
    zqAngSinCos(x, &s, &c);
    EXPECT_EQ(s, std::sin(x)) << x;
    EXPECT_EQ(c, std::cos(x)) << x;
  }
  // Beyond 1e8 the remainder modulo 2 pi is used: still a point of the
  // unit circle, and the same point as its remainder gives.
  const double large[] = {1.5e8, -3e12, 9e14};
  for (double x : large) {
    double s = 9.0, c = 9.0;
    zqAngSinCos(x, &s, &c);
    EXPECT_NEAR(s * s + c * c, 1.0, 1e-15) << x;
    EXPECT_EQ(s, std::sin(std::fmod(x, 2.0 * std::numbers::pi))) << x;
  }
  double s = 9.0, c = 9.0;
  zqAngSinCos(2e15, &s, &c);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(c, 1.0);
}

}  // namespace
