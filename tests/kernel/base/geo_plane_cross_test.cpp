// Intersections with planes and boxes: crossing points satisfy the plane
// equations and the line equation; zero directions are refused as bad
// input.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Dot;
using geotest::LineDist;
using geotest::Norm;

TEST(GeoLinePlaneTest, CrossingLiesOnLineAndPlane) {
  struct Case {
    double lp[3], ld[3], pp[3], pn[3];
  };
  const double s3 = 1 / std::sqrt(3.0);
  const Case cases[] = {
      {{0, 0, 5}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}},
      {{1, 2, 3}, {0.3, -0.2, 0.9}, {-1, 0, 2}, {s3, s3, s3}},
      {{-4, 4, 0}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    double x[3] = {}, t = -1;
    ASSERT_EQ(zxli00(c.lp, c.ld, c.pp, c.pn, 1e-6, 1e-6, x, &t), 0);
    const double w[3] = {x[0] - c.pp[0], x[1] - c.pp[1], x[2] - c.pp[2]};
    EXPECT_NEAR(Dot(w, c.pn), 0.0, 1e-12);
    EXPECT_LT(LineDist(x, c.lp, c.ld), 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], c.lp[i] + t * c.ld[i], 1e-12);
  }
  double x[3], t = 0;
  const double lp[3] = {0, 0, 5}, ld[3] = {0, 0, -1}, o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  ASSERT_EQ(zxli00(lp, ld, o, n, 1e-6, 1e-6, x, &t), 0);
  EXPECT_EQ(x[2], 0.0);
  EXPECT_EQ(t, 5.0);
}

TEST(GeoLinePlaneTest, ParallelLinesAndZeroDirections) {
  const double told = 1e-3, tola = 1e-3;
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  const double ld[3] = {1, 0, 0.5 * tola};
  const double in[3] = {0, 0, 0.5 * told}, off[3] = {0, 0, 2 * told};
  double x[3] = {7, 7, 7}, t = 9;
  EXPECT_EQ(zxli00(in, ld, o, n, told, tola, x, &t), 2);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(zxli00(off, ld, o, n, told, tola, x, &t), 1);
  EXPECT_EQ(x[0], 7.0);
  // A zero direction or normal has no angle: bad input, not a division.
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zxli00(in, zero, o, n, told, tola, x, &t), -9);
  EXPECT_EQ(zxli00(in, ld, o, zero, told, tola, x, &t), -9);
  EXPECT_EQ(x[0], 7.0);
  EXPECT_EQ(t, 0.0);
}

TEST(GeoPlanePlaneTest, IntersectionLine) {
  const double p1[3] = {1, 0, 0}, n1[3] = {1, 0, 0};
  const double p2[3] = {0, 2, 0}, n2[3] = {0, 1, 0};
  double lp[3], lv[3];
  ASSERT_EQ(zxip00(p1, n1, p2, n2, 1e-6, lp, lv), 0);
  EXPECT_DOUBLE_EQ(lv[2], 1.0);
  EXPECT_DOUBLE_EQ(lp[0], 1.0);
  EXPECT_DOUBLE_EQ(lp[1], 2.0);
  EXPECT_DOUBLE_EQ(lp[2], 0.0);

  const double q1[3] = {1, 2, 3}, m1[3] = {0.36, 0.48, 0.8};
  const double q2[3] = {-2, 0, 1}, m2[3] = {0, 0.6, -0.8};
  ASSERT_EQ(zxip00(q1, m1, q2, m2, 1e-6, lp, lv), 0);
  EXPECT_NEAR(Norm(lv), 1.0, 1e-15);
  for (double s : {-3.0, 0.0, 2.5}) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = lp[i] + s * lv[i];
    const double w1[3] = {p[0] - q1[0], p[1] - q1[1], p[2] - q1[2]};
    const double w2[3] = {p[0] - q2[0], p[1] - q2[1], p[2] - q2[2]};
    EXPECT_NEAR(Dot(w1, m1), 0.0, 1e-12);
    EXPECT_NEAR(Dot(w2, m2), 0.0, 1e-12);
  }
  EXPECT_NEAR(Dot(lp, lv), 0.0, 1e-12);  // nearest to the origin

  const double n3[3] = {1, 1e-7, 0};
  EXPECT_EQ(zxip00(p1, n1, p2, n3, 1e-6, lp, lv), 1);
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zxip00(p1, zero, p2, n2, 1e-6, lp, lv), -30);
}

TEST(GeoPlanePlaneTest, ThreePlanesAndEquation) {
  const double p1[3] = {1, 0, 0}, n1[3] = {1, 0, 0};
  const double p2[3] = {0, 2, 0}, n2[3] = {0, 1, 1};
  const double p3[3] = {0, 0, 3}, n3[3] = {1, 1, 2};
  double x[3] = {9, 9, 9};
  ASSERT_EQ(zxip01(p1, n1, p2, n2, p3, n3, x), 0);
  for (const double* pl : {p1, p2, p3}) {
    const double* nn = pl == p1 ? n1 : (pl == p2 ? n2 : n3);
    const double w[3] = {x[0] - pl[0], x[1] - pl[1], x[2] - pl[2]};
    EXPECT_NEAR(Dot(w, nn), 0.0, 1e-12);
  }
  double y[3] = {9, 9, 9};
  EXPECT_EQ(zxip01(p1, n1, p2, n1, p3, n3, y), 1);
  EXPECT_EQ(y[0], 9.0);
  double coef[4];
  const double pp[3] = {1, 2, 3}, pn[3] = {0.5, -1, 2};
  ASSERT_EQ(zgip00(pp, pn, coef), 0);
  EXPECT_EQ(coef[0], 0.5);
  EXPECT_EQ(coef[1], -1.0);
  EXPECT_EQ(coef[2], 2.0);
  EXPECT_EQ(coef[3], 4.5);
}

TEST(GeoLineBoxTest, EdgeLinesOfTheBox) {
  const double box[6] = {0, 0, 0, 10, 10, 0};
  const double p[3] = {-5, 5, 0}, d[3] = {1, 0, 0};
  double a[3] = {9, 9, 9}, b[3] = {9, 9, 9}, ta = 0, tb = 0;
  ASSERT_EQ(zwkblJ2(2, p, d, box, 1e-6, 1e-6, a, &ta, b, &tb), 0);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(a[1], 5.0);
  EXPECT_EQ(a[2], 0.0);
  EXPECT_EQ(ta, 5.0);
  EXPECT_EQ(b[0], 10.0);
  EXPECT_EQ(tb, 15.0);
  // Vertical line through the box, direction downwards.
  const double pv[3] = {3, 20, 0}, dv[3] = {0, -2, 0};
  ASSERT_EQ(zwkblJ2(2, pv, dv, box, 1e-6, 1e-6, a, &ta, b, &tb), 0);
  EXPECT_EQ(ta, 5.0);
  EXPECT_EQ(a[1], 10.0);
  EXPECT_EQ(tb, 10.0);
  EXPECT_EQ(b[1], 0.0);
  // The diagonal: first and last of the four crossings, beyond the box.
  const double tall[6] = {0, 0, 0, 10, 20, 0};
  const double pd[3] = {-5, -5, 0}, dd[3] = {1, 1, 0};
  ASSERT_EQ(zwkblJ2(2, pd, dd, tall, 1e-6, 1e-6, a, &ta, b, &tb), 0);
  EXPECT_EQ(ta, 5.0);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(tb, 25.0);
  EXPECT_EQ(b[0], 20.0);
  EXPECT_EQ(b[1], 20.0);
  // Lines that miss: the points are still written.
  const double pm[3] = {-5, 15, 0};
  EXPECT_EQ(zwkblJ2(2, pm, d, box, 1e-6, 1e-6, a, &ta, b, &tb), 1);
  EXPECT_EQ(ta, 5.0);
  const double pmv[3] = {11, 0, 0};
  EXPECT_EQ(zwkblJ2(2, pmv, dv, box, 1e-6, 1e-6, a, &ta, b, &tb), 1);
  const double pmd[3] = {20, 0, 0};
  EXPECT_EQ(zwkblJ2(2, pmd, dd, box, 1e-6, 1e-6, a, &ta, b, &tb), 1);
}

TEST(GeoLineBoxTest, BadTolerancesAndDirections) {
  const double box[6] = {0, 0, 0, 10, 10, 0};
  const double p[3] = {-5, 5, 0}, d[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
  double a[3] = {9, 9, 9}, b[3] = {9, 9, 9}, ta = 3, tb = 3;
  EXPECT_EQ(zwkblJ2(2, p, d, box, 0.0, 1e-6, a, &ta, b, &tb), -9);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(ta, 0.0);
  EXPECT_EQ(zwkblJ2(2, p, d, box, 1e-6, 0.0, a, &ta, b, &tb), -9);
  EXPECT_EQ(zwkblJ2(2, p, zero, box, 1e-6, 1e-6, a, &ta, b, &tb), -9);
  // An angle tolerance so wide that every direction looks vertical.
  EXPECT_EQ(zwkblJ2(2, p, d, box, 1e-6, 2.0, a, &ta, b, &tb), -9);
}

}  // namespace
