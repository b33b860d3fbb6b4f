// Polyline scans: crossings of an axis-parallel line with closed and open
// polylines, vertices on the line, full output arrays, and the nearest
// point of a polyline against brute-force sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/base/ygeom.h"

namespace {

// A closed square loop around (0, 0) of half side 1.
const double kSquare[10] = {-1, -1, 1, -1, 1, 1, -1, 1, -1, -1};

TEST(GeoPolylineCrossTest, ClosedSquareAroundThePoint) {
  const double p[2] = {0, 0};
  int n = -1;
  // dir_flag 1: the line v = 0, positions along u.
  EXPECT_EQ(zxlnE1(p, 1, -10, 10, 5, kSquare, &n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(zxlnE1(p, 1, 0, 10, 5, kSquare, &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(zxlnE1(p, 0, 10, 0, 5, kSquare, &n), 0);  // range in either order
  EXPECT_EQ(n, 1);
  double x[8], t[4], sg[4];
  ASSERT_EQ(zxlnE0(p, 1, -10, 10, 5, kSquare, 4, &n, x, t, sg), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], 0.0);
  EXPECT_EQ(t[0], 1.0);
  EXPECT_EQ(sg[0], 1.5);
  EXPECT_EQ(x[2], -1.0);
  EXPECT_EQ(t[1], -1.0);
  EXPECT_EQ(sg[1], 3.5);
}

TEST(GeoPolylineCrossTest, CrossingsLieOnTheLineAndThePolyline) {
  const double poly[12] = {-2, 3, 0.5, -1.5, 1.25, 2.0, 3, -0.7, 4, 0.1, 5, 2.5};
  const double p[2] = {0.3, 0.4};
  int n = 0;
  double x[12], t[6], sg[6];
  ASSERT_EQ(zxlnE0(p, 1, -100, 100, 6, poly, 6, &n, x, t, sg), 0);
  int counted = 0;
  EXPECT_EQ(zxlnE1(p, 1, -100, 100, 6, poly, &counted), 0);
  EXPECT_EQ(counted, n);
  EXPECT_EQ(n, 4);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(x[2 * k + 1], 0.4, 1e-15);  // on the line
    EXPECT_NEAR(t[k], x[2 * k] - 0.3, 1e-15);
    // On the polyline at its parameter.
    const int j = static_cast<int>(sg[k]);
    const double f = sg[k] - j;
    EXPECT_NEAR(x[2 * k], poly[2 * j] + f * (poly[2 * j + 2] - poly[2 * j]), 1e-14);
    EXPECT_NEAR(x[2 * k + 1], poly[2 * j + 1] + f * (poly[2 * j + 3] - poly[2 * j + 1]), 1e-14);
  }
}

TEST(GeoPolylineCrossTest, VertexOnTheLine) {
  const double p[2] = {0, 0};
  // A vertex on v = 0 with both neighbours below: both segments cross there.
  const double dip[6] = {-1, -1, 0, 0, 1, -1};
  int n = 0;
  EXPECT_EQ(zxlnE1(p, 1, -5, 5, 3, dip, &n), 0);
  EXPECT_EQ(n, 2);
  double x[4], t[2], sg[2];
  ASSERT_EQ(zxlnE0(p, 1, -5, 5, 3, dip, 2, &n, x, t, sg), 0);
  EXPECT_EQ(n, 1);  // the second is a duplicate
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(sg[0], 1.0);
  // Both neighbours above: no crossing.
  const double peak[6] = {-1, 1, 0, 0, 1, 1};
  EXPECT_EQ(zxlnE1(p, 1, -5, 5, 3, peak, &n), 0);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(zxlnE0(p, 1, -5, 5, 3, peak, 2, &n, x, t, sg), 0);
  EXPECT_EQ(n, 0);
}

TEST(GeoPolylineCrossTest, OpenPolylineStartingOnTheLine) {
  const double p[2] = {0, 0};
  const double up[6] = {2, 5e-11, 2, 1, 3, 2};
  const double down[6] = {2, -5e-11, 2, -1, 3, -2};
  int n = 0;
  double x[4], t[2], sg[2];
  ASSERT_EQ(zxlnE0(p, 1, -5, 5, 3, up, 2, &n, x, t, sg), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(sg[0], 0.0, 1e-10);
  ASSERT_EQ(zxlnE0(p, 1, -5, 5, 3, down, 2, &n, x, t, sg), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(sg[0], 0.0, 1e-10);
  // Ending within 1e-10 of the line.
  const double end[6] = {0, -1, 1, -2, 2, -5e-11};
  ASSERT_EQ(zxlnE0(p, 1, -5, 5, 3, end, 2, &n, x, t, sg), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(sg[0], 2.0, 1e-10);
}

TEST(GeoPolylineCrossTest, FullOutputArrays) {
  const double p[2] = {0, 0};
  int n = -1;
  double x[2], t[1], sg[1];
  EXPECT_EQ(zxlnE0(p, 1, -10, 10, 5, kSquare, 0, &n, x, t, sg), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(zxlnE0(p, 1, -10, 10, 5, kSquare, 1, &n, x, t, sg), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(zxlnE0(p, 1, -10, 10, 0, kSquare, 1, &n, x, t, sg), 0);
  EXPECT_EQ(n, 0);
}

TEST(GeoPolylineNearestTest, AgreesWithSampling) {
  const double poly[15] = {0, 0, 0, 2, 1, 0, 2, 3, 1, -1, 4, 2, 0, 0, -3};
  const double pts[][3] = {{1, 1, 1}, {5, 5, 5}, {-2, -1, 0}, {1, 2, 0.5}, {0, 0, -4}};
  for (const auto& q : pts) {
    double best = HUGE_VAL;
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k <= 20000; ++k) {
        const double f = k / 20000.0;
        double d2 = 0;
        for (int i = 0; i < 3; ++i) {
          const double c = poly[3 * j + i] + f * (poly[3 * j + 3 + i] - poly[3 * j + i]);
          d2 += (q[i] - c) * (q[i] - c);
        }
        best = std::min(best, std::sqrt(d2));
      }
    }
    double h[3], sg = 0, d = 0;
    ASSERT_EQ(znplE0(3, q, 5, poly, h, &sg, &d), 0);
    EXPECT_LE(d, best + 1e-12);
    EXPECT_GE(d, best - 1e-3);
    const int j = std::min(static_cast<int>(sg), 3);
    const double f = sg - j;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(h[i], poly[3 * j + i] + f * (poly[3 * j + 3 + i] - poly[3 * j + i]), 1e-12);
    }
    EXPECT_NEAR(d, std::sqrt((q[0] - h[0]) * (q[0] - h[0]) + (q[1] - h[1]) * (q[1] - h[1]) +
                             (q[2] - h[2]) * (q[2] - h[2])),
                1e-12);
  }
}

TEST(GeoPolylineNearestTest, EndsAndShortPolylines) {
  const double poly[6] = {0, 0, 1, 0, 3, 0};
  const double beyond[2] = {5, 1};
  double h[2] = {-1, -1}, sg = -1, d = 0;
  ASSERT_EQ(znplE0(2, beyond, 3, poly, h, &sg, &d), 0);
  EXPECT_EQ(h[0], 3.0);
  EXPECT_EQ(sg, 2.0);
  EXPECT_DOUBLE_EQ(d, std::sqrt(5.0));
  h[0] = -1;
  sg = -1;
  ASSERT_EQ(znplE0(2, beyond, 1, poly, h, &sg, &d), 0);
  EXPECT_EQ(d, 1e50);
  EXPECT_EQ(h[0], -1.0);
  EXPECT_EQ(sg, -1.0);
}

}  // namespace
