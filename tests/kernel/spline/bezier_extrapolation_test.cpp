// Extrapolation of one Bezier segment beyond an end, and the split's work
// area, against Bernstein sums of the input segment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/spline/spline_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::Bezier;
using bctest::Vec;

class BezierExtrapolationTest : public bctest::BoundedCopyTest {
 protected:
  wmtest::Usage Before() const { return wmtest::ReportOf(wmcomn_.uid); }
};

const Vec kCubic = {0, 0, 0, 1, 3, 0.5, 4, 3, 1, 5, 0, 2};

void ExpectSame(const bctest::V3& a, const bctest::V3& b, double tol, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " coord " << k;
}

struct ExtCase {
  const char* name;
  double t_ext;
  double lo, hi;  // the input's parameters that the output spans
};

class ExtrapolationCases : public BezierExtrapolationTest,
                           public ::testing::WithParamInterface<ExtCase> {};

TEST_P(ExtrapolationCases, OutputIsTheSamePolynomialOverTheLongerInterval) {
  const ExtCase& c = GetParam();
  double out[12];
  ASSERT_EQ(zefcM0(3, 3, kCubic.data(), c.t_ext, out), 0);
  for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    ExpectSame(Bezier(3, out, u), Bezier(3, kCubic.data(), c.lo + u * (c.hi - c.lo)), 1e-10,
               c.name);
  }
  double out2[12];
  ASSERT_EQ(zefc00(3, 3, kCubic.data(), c.t_ext, 1e-8, out2), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out2[i], out[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrapolationCases,
    ::testing::Values(ExtCase{"BackwardByOne", -1.0, -1.0, 1.0},
                      ExtCase{"BackwardSlightly", -0.05, -0.05, 1.0},
                      ExtCase{"ForwardToTwo", 2.0, 0.0, 2.0},
                      ExtCase{"ForwardSlightly", 1.3, 0.0, 1.3}),
    [](const ::testing::TestParamInfo<ExtCase>& i) { return std::string(i.param.name); });

TEST_F(BezierExtrapolationTest, LineSegmentForwardToTwoDoublesTheReach) {
  const double seg[6] = {1, 2, 3, 4, 6, 8};
  double out[6];
  ASSERT_EQ(zefcM0(3, 1, seg, 2.0, out), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(out[k], seg[k]);
    EXPECT_DOUBLE_EQ(out[3 + k], 2 * seg[3 + k] - seg[k]);
  }
}

TEST_F(BezierExtrapolationTest, InsideTheUnitIntervalTheCopyIsUnchanged) {
  double out[12];
  for (double t : {0.0, 0.5, 1.0}) {
    ASSERT_EQ(zefcM0(3, 3, kCubic.data(), t, out), 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], kCubic[i]);
  }
  // The dead band of zefc00: status 1 and an unchanged copy.
  for (double t : {-5e-9, 1 + 5e-9, 0.5}) {
    ASSERT_EQ(zefc00(3, 3, kCubic.data(), t, 1e-8, out), 1) << t;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], kCubic[i]);
  }
  ASSERT_EQ(zefc00(3, 3, kCubic.data(), -2e-8, 1e-8, out), 0);
  EXPECT_NE(out[0], kCubic[0]);
}

TEST_F(BezierExtrapolationTest, BadSizeOrNullOutputFailsWithoutWriting) {
  double out[12] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(zefcM0(3, -1, kCubic.data(), 2.0, out), -9);
  EXPECT_EQ(zefc00(3, -1, kCubic.data(), 2.0, 1e-8, out), -9);
  for (double v : out) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(zefcM0(3, 3, kCubic.data(), 2.0, nullptr), -9);
  EXPECT_EQ(zefc00(3, 3, kCubic.data(), 2.0, 1e-8, nullptr), -9);
}

TEST_F(BezierExtrapolationTest, PlaneSegmentKeepsTheInputsHeight) {
  const double seg[12] = {0, 0, 9, 1, 1, 8, 2, 0, 7, 3, 1, 6};
  double out[12];
  ASSERT_EQ(zefcM0(2, 3, seg, -0.5, out), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[3 * i + 2], seg[3 * i + 2]);
  const bctest::V3 want = Bezier(3, seg, -0.5);
  EXPECT_NEAR(out[0], want[0], 1e-12);
  EXPECT_NEAR(out[1], want[1], 1e-12);
}

TEST_F(BezierExtrapolationTest, ExtendBackThenSplitAtTheMiddleGivesTheInputBack) {
  double ext[12], f[12], b[12];
  ASSERT_EQ(zefcM0(3, 3, kCubic.data(), -1.0, ext), 0);
  ASSERT_EQ(zdfc10(3, 3, ext, 0.5, f, b), 0);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(b[i], kCubic[i], 1e-12);
}

TEST_F(BezierExtrapolationTest, SplitOnEitherSideOfTheStackLimitLeavesNoWorkArea) {
  for (int m : {10, 11}) {
    Vec cp(3 * (m + 1));
    for (int i = 0; i <= m; ++i) {
      cp[3 * i] = i;
      cp[3 * i + 1] = std::cos(0.5 * i);
      cp[3 * i + 2] = 0.1 * i * i;
    }
    Vec f(cp.size()), b(cp.size());
    const auto before = Before();
    ASSERT_EQ(zdfc10(3, m, cp.data(), 0.4, f.data(), b.data()), 0);
    const auto after = wmtest::ReportOf(wmcomn_.uid);
    EXPECT_EQ(after.areas, before.areas);
    EXPECT_EQ(after.pages, before.pages);
    for (double u : {0.0, 0.3, 1.0}) {
      ExpectSame(Bezier(m, f.data(), u), Bezier(m, cp.data(), 0.4 * u), 1e-11, "front");
      ExpectSame(Bezier(m, b.data(), u), Bezier(m, cp.data(), 0.4 + 0.6 * u), 1e-11, "back");
    }
  }
}

TEST_F(BezierExtrapolationTest, DegreesBeyondAnyWorkAreaAreRefusedUntouched) {
  double f[6] = {7, 7, 7, 7, 7, 7}, b[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(zdfc10(3, 100000000, kCubic.data(), 0.5, f, b), -10);
  EXPECT_EQ(zefcM0(3, 200000000, kCubic.data(), 2.0, f), -9);
  for (double v : f) EXPECT_EQ(v, 7.0);
  for (double v : b) EXPECT_EQ(v, 7.0);
}

TEST_F(BezierExtrapolationTest, PlaneSplitLeavesTheCallersHeights) {
  const double cp[9] = {0, 0, 1, 1, 2, 1, 2, 0, 1};
  double f[9], b[9];
  for (int i = 0; i < 9; ++i) f[i] = b[i] = 42.0;
  ASSERT_EQ(zdfc10(2, 2, cp, 0.3, f, b), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f[3 * i + 2], 42.0);
    EXPECT_EQ(b[3 * i + 2], 42.0);
  }
}

}  // namespace
