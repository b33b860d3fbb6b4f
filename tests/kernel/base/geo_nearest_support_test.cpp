// Support routines of the nearest-point queries: the foot test, periodic
// folding, rotation angles about an axis, Bezier derivatives against the
// Bernstein closed form, and the end test of a parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(GeoSupportTest, FootOfSurfacePoint) {
  const double tol[2] = {1e-3, 1e-3};
  const double point[3] = {1, 2, 5};
  // Surface point straight below: diff along the normal.
  const double foot[9] = {1, 2, 0, 1, 0, 0, 0, 1, 0};
  int st = -1;
  EXPECT_EQ(znpsRp(point, foot, tol, &st), 0);
  EXPECT_EQ(st, 0);
  // Leaning against Su.
  const double lean[9] = {1.5, 2, 0, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(znpsRp(point, lean, tol, &st), 0);
  EXPECT_EQ(st, 1);
  const double lean_v[9] = {1, 2.5, 0, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(znpsRp(point, lean_v, tol, &st), 0);
  EXPECT_EQ(st, 1);
  // Within the distance tolerance: always a foot.
  const double close[9] = {1 + 5e-4, 2, 5, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(znpsRp(point, close, tol, &st), 0);
  EXPECT_EQ(st, 0);
  // A slant below the angle tolerance is a foot.
  const double slight[9] = {1 + 2e-3, 2, 0, 1, 0, 0, 0, 1, 0};  // cosine 4e-4
  EXPECT_EQ(znpsRp(point, slight, tol, &st), 0);
  EXPECT_EQ(st, 0);
}

TEST(GeoSupportTest, PeriodicFolding) {
  const double p = 2 * kPi;
  struct Case {
    double t, ts, te;
    double out;
    int st;
  };
  const Case cases[] = {
      {1.0, 0, 0.75 * p, 1.0, 0},                      // inside
      {1.0 + 3 * p, 0, 0.75 * p, 1.0, 0},              // whole periods above
      {1.0 - 5 * p, 0, 0.75 * p, 1.0, 0},              // whole periods below
      {0.9 * p, 0, 0.75 * p, 0.9 * p - p, 1},          // gap, nearer the start
      {0.8 * p, 0, 0.75 * p, 0.8 * p, 1},              // gap, nearer the end
      {0.9 * p + 4 * p, 0, 0.75 * p, 0.9 * p - p, 1},
      {-0.15 * p, 0, 0.75 * p, 0.85 * p, 1},         // gap, nearer the end
      {1e300, 0, 0.75 * p, 0, -1},                     // far away: no overflow
  };
  for (const Case& c : cases) {
    double out = 0;
    const int st = znpcRn(c.t, c.ts, c.te, p, &out);
    if (c.st < 0) {
      EXPECT_TRUE(std::isfinite(out));
      continue;
    }
    EXPECT_EQ(st, c.st) << c.t;
    EXPECT_NEAR(out, c.out, 1e-9) << c.t;
  }
  double out = 0;
  EXPECT_EQ(znpcRn(9.0, 0, 1, 0.0, &out), 1);
  EXPECT_EQ(out, 9.0);
}

TEST(GeoSupportTest, RotationAngleAboutAxis) {
  const double o[3] = {1, 1, 1}, ax[3] = {0, 0, 1};
  const double p1[3] = {3, 1, 5}, p2[3] = {1, 4, -2};  // +90 degrees
  double a = 0;
  EXPECT_EQ(znpsRr(o, ax, p1, p2, 1, &a), 0);
  EXPECT_DOUBLE_EQ(a, kPi / 2);
  EXPECT_EQ(znpsRr(o, ax, p1, p2, 0, &a), 0);
  EXPECT_DOUBLE_EQ(a, -kPi / 2);
  const double on_axis[3] = {1, 1, 9};
  EXPECT_EQ(znpsRr(o, ax, on_axis, p2, 1, &a), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(znpsRr(o, ax, p1, on_axis, 1, &a), 0);
  EXPECT_EQ(a, 0.0);
  // A general axis: p2 is p1 turned by 2.5 radians about it.
  const double s3 = 1 / std::sqrt(3.0);
  const double k[3] = {s3, s3, s3}, v[3] = {1, -1, 0};
  const double th = 2.5;
  double kv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  double q1[3], q2[3];
  for (int i = 0; i < 3; ++i) {
    q1[i] = o[i] + v[i] + 0.7 * k[i];
    q2[i] = o[i] + v[i] * std::cos(th) + kv[i] * std::sin(th) - 1.3 * k[i];
  }
  EXPECT_EQ(znpsRr(o, k, q1, q2, 1, &a), 0);
  EXPECT_NEAR(a, th, 1e-14);
}

// Bernstein form of the k-th derivative at t, computed apart.
double Bernstein(int n, int i, double t) {
  if (i < 0 || i > n) return 0.0;
  double c = 1;
  for (int j = 1; j <= i; ++j) c = c * (n - i + j) / j;
  return c * std::pow(t, i) * std::pow(1 - t, n - i);
}

TEST(GeoSupportTest, BezierDerivativesAgreeWithBernstein) {
  const int deg = 5;
  double cp[3 * 6];
  for (int i = 0; i <= deg; ++i) {
    cp[3 * i] = std::sin(1.0 + i);
    cp[3 * i + 1] = i * i - 3.0;
    cp[3 * i + 2] = std::cos(0.5 * i);
  }
  for (double t : {0.0, 0.3, 0.77, 1.0}) {
    double val[3 * 7];
    ASSERT_EQ(znpcRv(t, deg, cp, 6, val), 0);
    for (int c = 0; c < 3; ++c) {
      // Derivative k: n!/(n-k)! sum_i Delta^k P_i B(n-k, i).
      std::vector<double> d(deg + 1);
      for (int i = 0; i <= deg; ++i) d[i] = cp[3 * i + c];
      double factor = 1;
      for (int k = 0; k <= 6; ++k) {
        const int m = deg - k;
        double want = 0;
        for (int i = 0; i <= m; ++i) want += d[i] * Bernstein(m, i, t);
        if (m < 0) want = 0;
        EXPECT_NEAR(val[3 * k + c], factor * want, 1e-11) << "t " << t << " k " << k;
        for (int i = 0; i < m; ++i) d[i] = d[i + 1] - d[i];
        factor *= m;
      }
    }
  }
  double val[3];
  EXPECT_EQ(znpcRv(0.5, 21, cp, 0, val), -1);  // beyond the room of degree 20
}

TEST(GeoSupportTest, EndOfRange) {
  const double tol[2] = {0.1, 0};
  const double val[6] = {0, 0, 0, 2, 0, 0};  // speed 2
  int e = YPON;
  EXPECT_EQ(znpcRe(3, val, 0, 1, 0.5, tol, &e), 0);
  EXPECT_EQ(e, YOFF);  // midway tests the end, 0.5 * 2 > 0.1
  EXPECT_EQ(znpcRe(3, val, 0, 1, 0.96, tol, &e), 0);
  EXPECT_EQ(e, YEON);
  EXPECT_EQ(znpcRe(3, val, 0, 1, 0.04, tol, &e), 0);
  EXPECT_EQ(e, YSON);
  EXPECT_EQ(znpcRe(3, val, 0, 1, 0.06, tol, &e), 0);
  EXPECT_EQ(e, YOFF);
  const double tol_big[2] = {1.0, 0};
  EXPECT_EQ(znpcRe(3, val, 0, 1, 0.5, tol_big, &e), 0);
  EXPECT_EQ(e, YEON);
}

}  // namespace
