// The vector, box and point-comparison operations under their other names,
// against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

TEST(ZServiceNamesTest, AnglesAgainstClosedForms) {
  const double a[3] = {1, 0, 0}, b[3] = {0, 2, 0}, z[3] = {0, 0, 1}, nz[3] = {0, 0, -1};
  const double zero[3] = {0, 0, 0};
  double ang = -1;
  EXPECT_EQ(zqVecAngle(3, a, b, &ang), 0);
  EXPECT_NEAR(ang, kZPi / 2, 1e-15);
  EXPECT_EQ(zqVecAngle(3, a, zero, &ang), -2);
  EXPECT_EQ(zqVecAngle(0, a, b, &ang), -1);
  EXPECT_EQ(zqVecAngle2Pi(a, b, z, &ang), 0);
  EXPECT_NEAR(ang, kZPi / 2, 1e-15);
  EXPECT_EQ(zqVecAngle2Pi(a, b, nz, &ang), 0);
  EXPECT_NEAR(ang, 3 * kZPi / 2, 1e-15);
  EXPECT_EQ(zqVecAngle2Pi(a, zero, z, &ang), 1);
  EXPECT_EQ(ang, 0);
  const double c[2] = {1, 1}, d[2] = {1, -1};
  EXPECT_EQ(zqVecAngle2D(c, d, &ang), 0);
  EXPECT_NEAR(ang, 3 * kZPi / 2, 1e-15);
  EXPECT_EQ(zqVecAngle2D(d, c, &ang), 0);
  EXPECT_NEAR(ang, kZPi / 2, 1e-15);
}

TEST(ZServiceNamesTest, LengthBoxAndPointComparison) {
  const double v[4] = {1, 2, 2, 4};
  double len = 0;
  EXPECT_EQ(zqVecLen(3, v, &len), 0);
  EXPECT_DOUBLE_EQ(len, 3);
  const double pts[6] = {1, 5, -2, -1, 3, 4};
  double box[6];
  EXPECT_EQ(zkpb00(2, pts, 0.5, box), 0);
  const double want[6] = {-1.5, 2.5, -2.5, 1.5, 5.5, 4.5};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(box[i], want[i]) << i;
  const double p[3] = {0, 0, 0}, q[3] = {0, 0.09, 0};
  EXPECT_EQ(zwcchpcG0(1.0, p, 1.05, q, 0.1, 0.1), 0);
  EXPECT_EQ(zwcchpcG0(1.0, p, 1.1, q, 0.1, 0.1), 1);
  EXPECT_EQ(zwcchpcG0(1.0, p, 1.05, q, 0.1, 0.09), 1);
  EXPECT_EQ(zwcchpcG0(1.0, p, 1.0, q, -0.1, 0.1), -1);
}

}  // namespace
