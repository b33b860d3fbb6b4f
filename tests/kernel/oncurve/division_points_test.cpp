// Division points of a curve range: chord counts of lines, the Hermite
// division of a cubic Bezier span checked against de Casteljau and the
// chord tolerance, the cap on the points per arc, and a bad tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

class DivisionTest : public xtest::XccTest {};

double Casteljau(const double* cp, int deg, double u, int axis) {
  double v[8];
  for (int i = 0; i <= deg; ++i) v[i] = cp[3 * i + axis];
  for (int r = 1; r <= deg; ++r)
    for (int i = 0; i <= deg - r; ++i) v[i] = (1 - u) * v[i] + u * v[i + 1];
  return v[0];
}

TEST_F(DivisionTest, LineSegments) {
  const double tol[2] = {1e-3, 1e-4};
  double prm[50], pnt[150];
  int n = 0;
  YCrv* lng = Seg(3, {0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(yacpD0(3, lng, 0.0, 1.0, nullptr, tol, 50, &n, prm, pnt), 0);
  EXPECT_EQ(n, 2);
  YCrv* shrt = Seg(3, {0, 0, 0}, {0.005, 0, 0});
  ASSERT_EQ(yacpD0(3, shrt, 0.0, 0.005, nullptr, tol, 50, &n, prm, pnt), 0);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(pnt[3], 0.0025, 1e-15);
  const double bad[2] = {1e-17, 1e-4};
  testing::internal::CaptureStdout();
  EXPECT_EQ(yacpD0(3, lng, 0.0, 1.0, nullptr, bad, 50, &n, prm, pnt), -9);
  testing::internal::GetCapturedStdout();
}

TEST_F(DivisionTest, CubicSpanStaysWithinTheChordTolerance) {
  const double cp[12] = {0, 0, 0, 1, 2, 0, 3, -1, 0, 4, 1, 0};
  const double brk[2] = {0, 1};
  YCrv* c = Bezier(3, 3, 1, cp, brk);
  const double tol[2] = {1e-3, 1e-4};
  double prm[50], pnt[150];
  int n = 0;
  ASSERT_EQ(yacpD0(3, c, 0.0, 1.0, cp, tol, 50, &n, prm, pnt), 0);
  ASSERT_GE(n, 3);
  EXPECT_EQ(pnt[3 * (n - 1)], 4.0);
  EXPECT_EQ(pnt[3 * (n - 1) + 1], 1.0);
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(pnt[3 * i + a], Casteljau(cp, 3, prm[i], a), 1e-12);
  // The count comes from an estimate by the end tangents: every chord stays
  // within a few tol[0] of the curve between its ends.
  for (int i = 0; i + 1 < n; ++i) {
    double worst = 0;
    for (int s = 1; s < 20; ++s) {
      const double u = prm[i] + (prm[i + 1] - prm[i]) * s / 20;
      const double x = Casteljau(cp, 3, u, 0), y = Casteljau(cp, 3, u, 1);
      const double ax = pnt[3 * i], ay = pnt[3 * i + 1];
      const double dx = pnt[3 * i + 3] - ax, dy = pnt[3 * i + 4] - ay;
      const double d = std::fabs((x - ax) * dy - (y - ay) * dx) / std::hypot(dx, dy);
      worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 4e-3) << "chord " << i;
  }
}

TEST_F(DivisionTest, PointsPerArcAreCapped) {
  // Degree 5: two arcs, with maxdiv 50 at most 23 entries per arc.
  double cp[18];
  for (int i = 0; i < 6; ++i) {
    cp[3 * i] = i;
    cp[3 * i + 1] = (i % 2 == 0) ? 0.0 : 3.0;
    cp[3 * i + 2] = 0;
  }
  const double brk[2] = {0, 1};
  YCrv* c = Bezier(3, 5, 1, cp, brk);
  const double tol[2] = {1e-9, 1e-4};
  double prm[50], pnt[150];
  int n = 0;
  ASSERT_EQ(yacpD0(3, c, 0.0, 1.0, cp, tol, 50, &n, prm, pnt), 0);
  EXPECT_EQ(n, 1 + 2 * 23);
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(pnt[3 * i + a], Casteljau(cp, 5, prm[i], a), 1e-9);
  ASSERT_EQ(yacpD0(3, c, 0.0, 1.0, cp, tol, 4, &n, prm, pnt), 0);
  EXPECT_EQ(n, 3);
}

}  // namespace
