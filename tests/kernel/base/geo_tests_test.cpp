// Geometric yes/no tests: vector relations, coincident points, points and
// boxes, points on lines, lengths within segments, pole clearance and the
// extent of arcs, checked against hand-worked cases and brute-force
// sampling of the arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(GeoVectorTest, ParallelSameAndPerpendicular) {
  struct Case {
    double a[3], b[3], tola;
    int par, same, perp;
  };
  const Case cases[] = {
      {{1, 0, 0}, {-2, 0, 0}, 0.0, 0, 1, 1},           // opposite: parallel, not same
      {{1, 2, 3}, {2, 4, 6}, 0.0, 0, 0, 1},            // equal direction
      {{1, 0, 0}, {1, 1e-3, 0}, 1e-2, 0, 0, 1},        // within tola of parallel
      {{1, 0, 0}, {0, 5, 0}, 1e-9, 1, 1, 0},           // perpendicular
      {{1, 0, 0}, {-1, 0, 0}, kPi, 0, 0, 0},           // tola of pi accepts everything
      {{0, 0, 0}, {1, 0, 0}, 0.1, 2, 2, 2},            // zero vector
      {{1, 0, 0}, {1e-310, 0, 0}, 0.1, 2, 2, 2},       // below the smallest normal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zkvt00(3, c.a, c.b, c.tola), c.par) << c.b[0] << " " << c.b[1];
    EXPECT_EQ(zkvt01(3, c.a, c.b, c.tola), c.same) << c.b[0] << " " << c.b[1];
    EXPECT_EQ(zkvt02(3, c.a, c.b, c.tola), c.perp) << c.b[0] << " " << c.b[1];
  }
  const double a[3] = {1, 0, 0};
  EXPECT_EQ(zkvt00(0, a, a, 0.1), -1);
  EXPECT_EQ(zkvt01(0, a, a, 0.1), -1);
  EXPECT_EQ(zkvt02(-1, a, a, 0.1), -1);
  // Only the first dim components count.
  const double p[3] = {1, 0, 7}, q[3] = {0, 1, -3};
  EXPECT_EQ(zkvt02(2, p, q, 1e-12), 0);
  EXPECT_EQ(zkvt02(3, p, q, 1e-12), 1);
}

TEST(GeoPointTest, CoincidenceAtTheTolerance) {
  const double p[3] = {0, 0, 0}, q[3] = {3, 4, 0}, tol[2] = {5, 0};
  EXPECT_EQ(zkpp00(3, p, q, tol), 0);
  const double tight[2] = {4.999, 0};
  EXPECT_EQ(zkpp00(2, p, q, tight), 1);
  EXPECT_EQ(zkpp00(4, p, q, tol), -1);
}

TEST(GeoBoxTest, PointAgainstBox) {
  const double box[6] = {0, 0, 0, 10, 20, 30};
  double dist = -1, pnto[3] = {7, 7, 7};
  int st = -1;
  const double inside[3] = {1, 2, 3};
  EXPECT_EQ(zkpb01(3, inside, box, 1e-5, &dist, &st, pnto), 2);
  EXPECT_EQ(pnto[0], 0.0);
  EXPECT_EQ(pnto[1], 0.0);
  EXPECT_EQ(pnto[2], 0.0);
  EXPECT_EQ(dist, 0.0);

  const double near_face[3] = {10 + 1e-6, 5, 5};
  EXPECT_EQ(zkpb01(3, near_face, box, 1e-5, &dist, &st, pnto), 1);
  EXPECT_EQ(dist, 0.0);
  EXPECT_EQ(pnto[0], near_face[0]);

  const double beyond_face[3] = {12, 5, 5};
  EXPECT_EQ(zkpb01(3, beyond_face, box, 1e-5, &dist, &st, pnto), 0);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(dist, 2.0);
  EXPECT_EQ(pnto[0], 10.0);

  const double beyond_corner[3] = {-3, -4, 40};
  EXPECT_EQ(zkpb01(3, beyond_corner, box, 1e-5, &dist, &st, pnto), 0);
  EXPECT_EQ(st, 1);
  EXPECT_DOUBLE_EQ(dist, std::sqrt(9.0 + 16.0 + 100.0));
  EXPECT_EQ(pnto[0], 0.0);
  EXPECT_EQ(pnto[1], 0.0);
  EXPECT_EQ(pnto[2], 30.0);

  // Dimension 2 ignores z: one axis outside is a face.
  const double flat[3] = {-1, 5, 99};
  EXPECT_EQ(zkpb01(2, flat, box, 1e-5, &dist, &st, pnto), 0);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(dist, 1.0);

  const double bad[6] = {10, 0, 0, 0, 20, 30};
  EXPECT_EQ(zkpb01(3, inside, bad, 1e-5, &dist, &st, pnto), -9);
  EXPECT_EQ(zkpb01(4, inside, box, 1e-5, &dist, &st, pnto), -9);
}

TEST(GeoBoxTest, PointFarOutsidePointSet) {
  const double pary[9] = {0, 0, 0, 1, 2, 0, -1, 1, 5};
  const double exact[3] = {2, 1, 0};  // exactly 1 beyond x max
  EXPECT_EQ(zkpb02(3, exact, 3, pary, 1.0), 0);
  const double beyond[3] = {2.0001, 1, 0};
  EXPECT_EQ(zkpb02(3, beyond, 3, pary, 1.0), 1);
  const double below_z[3] = {0, 0, -1.5};
  EXPECT_EQ(zkpb02(3, below_z, 3, pary, 1.0), 1);
  EXPECT_EQ(zkpb02(2, below_z, 3, pary, 1.0), 0);  // z is not looked at
  EXPECT_EQ(zkpb02(3, below_z, 0, pary, 1.0), -1);  // no box to test against
}

TEST(GeoBoxTest, BoxOfPointSetWidened) {
  const double pnt[9] = {1, 5, 100, -2, 3, -100, 4, -1, 7};
  double box[6];
  EXPECT_EQ(zkpbJ0(3, pnt, 0.5, box), 0);
  const double want[6] = {-2.5, -1.5, 0, 4.5, 5.5, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
}

TEST(GeoLineTest, PointOnLine) {
  const double lp[3] = {1, 1, 1}, ld[3] = {0, 0, 2};
  const double on[3] = {1, 1 + 1e-7, 5};
  double prm = -1;
  EXPECT_EQ(zkpl10(on, 3, lp, ld, 1e-6, 1e-3, &prm), 0);
  EXPECT_DOUBLE_EQ(prm, 2.0);  // in units of the direction
  const double off[3] = {1, 1.1, 5};
  EXPECT_EQ(zkpl10(off, 3, lp, ld, 1e-6, 1e-3, &prm), 1);
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zkpl10(on, 3, lp, zero, 1e-6, 1e-3, &prm), -9);
  EXPECT_EQ(prm, 0.0);
}

TEST(GeoLineTest, LengthWithinSegment) {
  const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
  double o = -1;
  EXPECT_EQ(zklnDa(3, 5.0, a, b, &o), 0);
  EXPECT_EQ(o, 1.0);
  EXPECT_EQ(zklnDa(3, 2.5, a, b, &o), 0);
  EXPECT_EQ(o, 0.5);
  EXPECT_EQ(zklnDa(3, 5.0 + 1e-12, a, b, &o), 1);
  EXPECT_EQ(zklnDa(3, -1e-12, a, b, &o), 1);
  EXPECT_EQ(zklnDa(3, 0.0, a, a, &o), 0);
  EXPECT_EQ(o, 0.0);
}

TEST(GeoPoleTest, PolesClearOfPoint) {
  const double origin[3] = {0, 0, 0};
  const double poles[6] = {1, 0, 0, 2, 0, 0};
  EXPECT_EQ(zkhuM0(origin, 2, poles, 0.25), 1);
  EXPECT_EQ(zkhuM0(origin, 2, poles, 1.0), 0);  // m = 1, m^2 not above tol
  const double straddle[6] = {-1, 0, 0, 3, 0, 0};
  EXPECT_EQ(zkhuM0(origin, 2, straddle, 0.0), 0);
  double many[3 * 101];
  for (int i = 0; i < 101; ++i) many[3 * i] = 1.0 + i, many[3 * i + 1] = 0, many[3 * i + 2] = 0;
  EXPECT_EQ(zkhuM0(origin, 100, many, 0.25), 1);
  EXPECT_EQ(zkhuM0(origin, 101, many, 0.25), 0);
  EXPECT_EQ(zkhuM0(origin, 2, poles, -1.0), 0);
}

TEST(GeoArcExtentTest, AgreesWithSampledArc) {
  // Ellipse centre (1, 2, 3), axes 3 and 1.5 in a tilted frame; dir not unit.
  const double centre[3] = {1, 2, 3};
  const double s2 = std::sqrt(0.5);
  const double bx[3] = {s2, s2, 0}, by[3] = {0, 0, 1};
  const double pnt[3] = {0.5, -1, 2};
  const double dir[3] = {0.3, -0.4, 0.8};
  const double ra = 3, rb = 1.5;
  struct Range {
    double ts, te;
  };
  const Range ranges[] = {{0.2, 1.1}, {1.0, 5.5}, {-2.0, 0.5}, {4.0, -1.0}, {2.9, 3.5},
                          {-7.0, -6.0}, {0.0, 2 * kPi}};
  for (const Range& r : ranges) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const double a = std::min(r.ts, r.te), b = std::max(r.ts, r.te);
    for (int i = 0; i <= 200000; ++i) {
      const double t = a + (b - a) * i / 200000.0;
      double f = 0;
      for (int k = 0; k < 3; ++k) {
        const double p = centre[k] + ra * std::cos(t) * bx[k] + rb * std::sin(t) * by[k];
        f += (p - pnt[k]) * dir[k];
      }
      lo = std::min(lo, f);
      hi = std::max(hi, f);
    }
    double ts = 0, te = 0;
    const int st = zkclM0(3, ra, rb, centre, bx, by, r.ts, r.te, pnt, dir, 1, 1, 1e-3, &ts, &te);
    EXPECT_EQ(st, 1);
    EXPECT_NEAR(ts, lo, 1e-9) << r.ts << ".." << r.te;
    EXPECT_NEAR(te, hi, 1e-9) << r.ts << ".." << r.te;
  }
  // Output flag 0 writes nothing for an arc.
  double ts = 77, te = 77;
  zkclM0(3, ra, rb, centre, bx, by, 0.2, 1.1, pnt, dir, 1, 0, 1e-3, &ts, &te);
  EXPECT_EQ(ts, 77.0);
  EXPECT_EQ(te, 77.0);
  EXPECT_EQ(zkclM0(0, ra, rb, centre, bx, by, 0.2, 1.1, pnt, dir, 1, 1, 1e-3, &ts, &te), -30);
}

TEST(GeoArcExtentTest, FullCircleAndPlaneTest) {
  const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  double ts = 0, te = 0;
  EXPECT_EQ(zkclM0(3, 1, 1, o, x, y, 0, 0, o, x, 0, 0, 0.5, &ts, &te), 1);
  EXPECT_DOUBLE_EQ(ts, -1.0);
  EXPECT_DOUBLE_EQ(te, 1.0);
  // A circle lying in the plane normal to dir through pnt.
  const double z[3] = {0, 0, 1};
  EXPECT_EQ(zkclM0(3, 1, 1, o, x, y, 0, 0, o, z, 0, 0, 1e-9, &ts, &te), 0);
  EXPECT_EQ(zkclM0(3, 1, 1, o, x, y, 0.5, 2.0, o, z, 1, 1, 1e-9, &ts, &te), 0);
}

TEST(GeoArcExtentTest, AmplitudeAndPhase) {
  double amp = -1, alpha = -1;
  EXPECT_EQ(zbsi00(0, 1, &amp, &alpha), 0);
  EXPECT_DOUBLE_EQ(amp, 1.0);
  EXPECT_DOUBLE_EQ(alpha, kPi / 2);
  EXPECT_EQ(zbsi00(1e-6, 0, &amp, &alpha), 0);
  EXPECT_EQ(amp, 0.0);
  EXPECT_EQ(alpha, 0.0);
  // a cos t + b sin t = amp cos(t - alpha) at a few t.
  zbsi00(-2, 3, &amp, &alpha);
  for (double t = -3; t < 3; t += 0.37) {
    EXPECT_NEAR(-2 * std::cos(t) + 3 * std::sin(t), amp * std::cos(t - alpha), 1e-14);
  }
}

}  // namespace
