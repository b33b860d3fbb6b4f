// Feet and nearest points of lines, segments and planes: every foot lies on
// its line or plane with a perpendicular connecting vector, and nearest
// points of segments are checked against brute-force sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Cross;
using geotest::Dist;
using geotest::Dot;
using geotest::LineDist;
using geotest::Norm;

struct LineCase {
  double pnt[3], lp[3], ld[3];
};

const LineCase kLines[] = {
    {{3, 4, 5}, {0, 0, 0}, {1, 0, 0}},
    {{-1, 2, 0.5}, {1, 1, 1}, {0.3, -0.7, 2.0}},
    {{10, -10, 3}, {-2, 5, 7}, {1e-3, 2e-3, -1e-3}},
    {{0, 0, 0}, {5, 5, 5}, {1, 1, 1}},
    {{1, 1, 1}, {1, 1, 1}, {0, 3, 4}},  // the point on the line
};

TEST(GeoFootTest, FootOnInfiniteLineIsPerpendicular) {
  for (const LineCase& c : kLines) {
    double h[3], t = 0, d = 0;
    ASSERT_EQ(zhpl00(3, c.pnt, 3, c.lp, c.ld, 1e-3, 1e-3, h, &t, &d), 0);
    EXPECT_LT(LineDist(h, c.lp, c.ld), 1e-12);
    const double w[3] = {c.pnt[0] - h[0], c.pnt[1] - h[1], c.pnt[2] - h[2]};
    EXPECT_NEAR(Dot(w, c.ld), 0.0, 1e-12 * Norm(c.ld) * (1 + Norm(w)));
    EXPECT_NEAR(d, Dist(c.pnt, h), 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h[i], c.lp[i] + t * c.ld[i], 1e-12);
    EXPECT_NEAR(d, LineDist(c.pnt, c.lp, c.ld), 1e-9);
  }
}

TEST(GeoFootTest, FootParameterIsInUnitsOfTheDirection) {
  const double p[3] = {4, 1, 0}, o[3] = {0, 0, 0}, d[3] = {2, 0, 0};
  double h[3], t = 0, dist = 0;
  ASSERT_EQ(zhpl00(3, p, 3, o, d, 1e-3, 0, h, &t, &dist), 0);
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_DOUBLE_EQ(dist, 1.0);
}

TEST(GeoFootTest, DegenerateDirections) {
  const double p[3] = {1, 2, 3}, o[3] = {4, 6, 9}, tiny[3] = {0, 0, 1e-7};
  double h[3] = {-1, -1, -1}, t = -1, d = -1;
  EXPECT_EQ(zhpl00(3, p, 3, o, tiny, 1e-3, 0, h, &t, &d), -9);
  // A 2D point with a 3D line along z: the line's point, xy distance.
  const double vz[3] = {0, 0, 1};
  EXPECT_EQ(zhpl00(2, p, 3, o, vz, 1e-3, 0, h, &t, &d), 1);
  EXPECT_EQ(h[0], 4.0);
  EXPECT_EQ(h[1], 6.0);
  EXPECT_EQ(h[2], 9.0);
  EXPECT_EQ(t, 0.0);
  EXPECT_DOUBLE_EQ(d, 5.0);
  // A negative tolerance gives no room to divide by a zero direction.
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zhpl00(3, p, 3, o, zero, -1.0, 0, h, &t, &d), -9);
}

TEST(GeoFootTest, TwoDimensionalPointOnThreeDimensionalLine) {
  const double p[3] = {2, 3, 0}, o[3] = {0, 0, 1}, d[3] = {1, 0, 2};
  double h[3], t = 0, dist = 0;
  ASSERT_EQ(zhpl00(2, p, 3, o, d, 1e-3, 0, h, &t, &dist), 0);
  EXPECT_DOUBLE_EQ(h[0], 2.0);  // the xy foot
  EXPECT_DOUBLE_EQ(h[1], 0.0);
  EXPECT_DOUBLE_EQ(h[2], 5.0);  // lifted onto the 3D line
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_DOUBLE_EQ(dist, 3.0);
}

TEST(GeoFootTest, FootOnSegment) {
  const double tol = 1e-3;
  const double s[3] = {0, 0, 0}, e[3] = {1, 0, 0};
  struct Case {
    double pnt[3];
    int status;
    double h[3], prm;
  };
  const Case cases[] = {
      {{0.25, 2, 0}, 0, {0.25, 0, 0}, 0.25},
      // 0.5 told beyond the end, nearly straight above it: the end.
      {{1 + 0.5 * tol, 100, 0}, 0, {1, 0, 0}, 1.0},
      // 0.5 told beyond the end, at a slant: the end, answer 1.
      {{1 + 0.5 * tol, 0.01, 0}, 1, {1, 0, 0}, 1.0},
      // Three told before the start: the foot on the carrying line with a
      // distance parameter.
      {{-3 * tol, 1, 0}, 1, {-3 * tol, 0, 0}, -3 * tol},
  };
  for (const Case& c : cases) {
    double h[3], t = 0, d = 0;
    EXPECT_EQ(zhpl01(3, c.pnt, 3, s, e, tol, 1e-3, h, &t, &d), c.status) << c.pnt[0];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h[i], c.h[i], 1e-15) << c.pnt[0];
    EXPECT_NEAR(t, c.prm, 1e-15) << c.pnt[0];
    EXPECT_NEAR(d, Dist(c.pnt, h), 1e-12);
  }
  double h[3], t = -1, d = 0;
  const double p[3] = {3, 4, 0};
  EXPECT_EQ(zhpl01(3, p, 3, s, s, tol, 1e-3, h, &t, &d), 2);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(h[0], 0.0);
  EXPECT_DOUBLE_EQ(d, 5.0);
}

TEST(GeoFootTest, NearestPointOfSegmentAgreesWithSampling) {
  const double s[3] = {1, -2, 0.5}, e[3] = {-3, 4, 2};
  const double pts[][3] = {{0, 0, 0}, {5, 5, 5}, {-10, 10, 0}, {2, -3, 1}, {-1, 1, 1.25}};
  for (const auto& p : pts) {
    double best = HUGE_VAL;
    for (int i = 0; i <= 100000; ++i) {
      double q[3];
      geotest::Lerp(s, e, i / 100000.0, q);
      best = std::min(best, Dist(p, q));
    }
    double n[3], prm = 0, d = 0;
    int hf = -1;
    ASSERT_EQ(znpl01(3, p, 3, s, e, 1e-6, 1e-6, n, &prm, &hf, &d), 0);
    EXPECT_LE(d, best + 1e-12);
    EXPECT_GE(d, best - 1e-3);
    double q[3];
    geotest::Lerp(s, e, prm, q);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], q[i], 1e-12);
    EXPECT_EQ(hf, (prm == 0.0 || prm == 1.0) ? 1 : 0);
  }
}

TEST(GeoFootTest, NearestEndOfSegment) {
  const double s[3] = {0, 0, 0}, e[3] = {2, 0, 0};
  const double beyond[3] = {3, 1, 0};
  double n[3], prm = -1, d = 0;
  int hf = -1;
  ASSERT_EQ(znpl01(3, beyond, 3, s, e, 1e-6, 1e-6, n, &prm, &hf, &d), 0);
  EXPECT_EQ(hf, 1);
  EXPECT_EQ(prm, 1.0);
  EXPECT_EQ(n[0], 2.0);
  EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));
  ASSERT_EQ(znpl01(3, beyond, 3, s, s, 1e-6, 1e-6, n, &prm, &hf, &d), 2);
  EXPECT_EQ(hf, 0);
}

TEST(GeoFootTest, FootOnPlane) {
  const double o[3] = {1, 1, 1};
  const double n[3] = {0, 0.6, 0.8};
  const double below[3] = {5, 1, 0};  // against the normal
  double h[3], d = 0;
  EXPECT_EQ(zhpi01(below, o, n, 1e-6, h, &d), 0);
  EXPECT_DOUBLE_EQ(d, -0.8);
  EXPECT_NEAR(Dot(n, h) - Dot(n, o), 0.0, 1e-15);  // on the plane
  double w[3] = {below[0] - h[0], below[1] - h[1], below[2] - h[2]}, c[3];
  Cross(w, n, c);
  EXPECT_LT(Norm(c), 1e-15);  // along the normal
  EXPECT_EQ(zhpi00(below, o, n, 1e-6, h, &d), 0);
  EXPECT_DOUBLE_EQ(d, 0.8);
  EXPECT_EQ(zhpi01(below, o, n, 0.8, h, &d), 1);
  EXPECT_EQ(zhpi00(below, o, n, 0.8, h, &d), 1);
  EXPECT_DOUBLE_EQ(d, 0.8);
}

TEST(GeoFootTest, FootOnUnitLine) {
  const double o[3] = {1, 2, 3}, u[3] = {0, 0.6, 0.8};
  const double p[3] = {4, 5, 6};
  double pn[3], tn = 0, dn = 0;
  ASSERT_EQ(znpiD1(3, p, u, o, 1e-9, pn, &tn, &dn), 0);
  EXPECT_DOUBLE_EQ(tn, 0.6 * 3 + 0.8 * 3);
  EXPECT_NEAR(dn, LineDist(p, o, u), 1e-12);
  const double on[3] = {1, 2.6, 3.8};
  ASSERT_EQ(znpiD1(3, on, u, o, 1e-9, pn, &tn, &dn), 0);
  EXPECT_EQ(dn, 0.0);
  const double longer[3] = {0, 0, 1 + 2e-6};
  EXPECT_EQ(znpiD1(3, p, longer, o, 1e-6, pn, &tn, &dn), -2);
  EXPECT_EQ(znpiD1(4, p, u, o, 1e-6, pn, &tn, &dn), -1);
}

TEST(GeoFootTest, PointAlongLineFromFoot) {
  const double o[3] = {0, 0, 0}, u[3] = {0.6, 0.8, 0};
  const double p[3] = {3, 4, 7};  // foot at parameter 5
  double q[3], prm = 0;
  ASSERT_EQ(zlpa00(3, o, u, p, 2.0, q, &prm), 0);
  EXPECT_DOUBLE_EQ(prm, 7.0);
  EXPECT_DOUBLE_EQ(q[0], 4.2);
  EXPECT_DOUBLE_EQ(q[1], 5.6);
  EXPECT_EQ(zlpa00(0, o, u, p, 2.0, q, &prm), -9);
  EXPECT_EQ(prm, 0.0);
}

TEST(GeoNearestLinesTest, CrossingAndSkewLines) {
  struct Case {
    double p1[3], d1[3], p2[3], d2[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 2, 0}},
      {{1, 2, 3}, {0.5, -1, 2}, {-1, 0, 4}, {1, 1, 0}},
      {{5, 5, 5}, {1, 1, 1}, {5, 5, 5}, {1, -1, 0}},
  };
  for (const Case& c : cases) {
    double nst[9];
    ASSERT_EQ(znln00(3, 3, c.p1, c.d1, 3, c.p2, c.d2, 1e-3, 1e-3, nst), 0);
    const double w[3] = {nst[0] - nst[4], nst[1] - nst[5], nst[2] - nst[6]};
    EXPECT_NEAR(Dot(w, c.d1), 0.0, 1e-12);
    EXPECT_NEAR(Dot(w, c.d2), 0.0, 1e-12);
    EXPECT_NEAR(nst[8], Norm(w), 1e-12);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(nst[i], c.p1[i] + nst[3] * c.d1[i], 1e-12);
      EXPECT_NEAR(nst[4 + i], c.p2[i] + nst[7] * c.d2[i], 1e-12);
    }
  }
}

TEST(GeoNearestLinesTest, ParallelAndDegenerateLines) {
  const double p1[3] = {0, 0, 0}, d1[3] = {1, 0, 0};
  const double p2[3] = {3, 5e-4, 0}, d2[3] = {-2, 0, 0};
  double nst[9];
  EXPECT_EQ(znln00(3, 3, p1, d1, 3, p2, d2, 1e-3, 1e-3, nst), 2);
  for (double v : nst) EXPECT_EQ(v, 0.0);
  const double far[3] = {3, 1, 0};
  EXPECT_EQ(znln00(3, 3, p1, d1, 3, far, d2, 1e-3, 1e-3, nst), 1);
  // 1e-12 radians apart: parallel by the unit-vector test.
  const double d3[3] = {1, 1e-12, 0};
  EXPECT_EQ(znln00(3, 3, p1, d1, 3, far, d3, 1e-3, 1e-3, nst), 1);
  // Two points 1e-6 apart.
  const double zero[3] = {0, 0, 0}, q[3] = {1e-6, 0, 0};
  EXPECT_EQ(znln00(3, 3, p1, zero, 3, q, zero, 1e-3, 1e-3, nst), 2);
  EXPECT_EQ(znln00(3, 3, p1, zero, 3, q, zero, 1e-5, 1e-3, nst), 1);
  // One direction missing: the foot of the point on the other line.
  const double pt[3] = {2, 3, 0};
  ASSERT_EQ(znln00(3, 3, pt, zero, 3, p1, d1, 1e-3, 1e-3, nst), 0);
  EXPECT_EQ(nst[0], 2.0);
  EXPECT_EQ(nst[3], 0.0);
  EXPECT_DOUBLE_EQ(nst[4], 2.0);
  EXPECT_DOUBLE_EQ(nst[7], 2.0);
  EXPECT_DOUBLE_EQ(nst[8], 3.0);
  ASSERT_EQ(znln00(3, 3, p1, d1, 3, pt, zero, 1e-3, 1e-3, nst), 0);
  EXPECT_DOUBLE_EQ(nst[0], 2.0);
  EXPECT_DOUBLE_EQ(nst[3], 2.0);
  EXPECT_EQ(nst[5], 3.0);
  EXPECT_DOUBLE_EQ(nst[8], 3.0);
}

TEST(GeoNearestLinesTest, ParallelVectorTest) {
  const double a[3] = {1, 2, 3}, b[3] = {-2, -4, -6}, c[3] = {1, 2, 3.001};
  const double z[3] = {1e-11, 0, 0};
  EXPECT_EQ(zqVecParallel(3, a, a), 0);
  EXPECT_EQ(zqVecParallel(3, a, b), 0);
  EXPECT_EQ(zqVecParallel(3, a, c), 1);
  EXPECT_EQ(zqVecParallel(3, a, z), 2);
  EXPECT_EQ(zqVecParallel(0, a, a), -1);
}

// Brute-force nearest squared distance of two segments.
double SampleSegSeg(const double* p0, const double* p1, const double* q0, const double* q1) {
  double best = HUGE_VAL;
  const int n = 600;
  for (int i = 0; i <= n; ++i) {
    double p[3];
    geotest::Lerp(p0, p1, static_cast<double>(i) / n, p);
    for (int j = 0; j <= n; ++j) {
      double q[3];
      geotest::Lerp(q0, q1, static_cast<double>(j) / n, q);
      const double d = Dist(p, q);
      best = std::min(best, d * d);
    }
  }
  return best;
}

TEST(GeoNearestSegmentsTest, AgreesWithSampling) {
  struct Case {
    double p0[3], p1[3], q0[3], q1[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0.5, -1, 1}, {0.5, 1, 1}},          // interior pair
      {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {3, 1, 0.5}},            // beyond an end
      {{0, 0, 0}, {1, 1, 1}, {-2, 0, 1}, {-1, 3, -2}},            // s < 0 side
      {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 1, 0}},               // parallel overlapping
      {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {5, 1, 0}},               // parallel apart
      {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {4, 0, 0}},               // first is a point
      {{-1, -1e-4, 0}, {1, 1e-4, 0}, {-1, 1e-4, 0}, {1, -1e-4, 0}},  // nearly parallel, crossing
      {{0, 0, 0}, {10, 1e-3, 0}, {10, -1e-3, 1e-4}, {0, 1e-3, 1e-4}},
  };
  for (const Case& c : cases) {
    double nst[9];
    ASSERT_EQ(znlnD0(3, 3, c.p0, c.p1, 3, c.q0, c.q1, 1e-3, 1e-3, nst), 0);
    const double best = SampleSegSeg(c.p0, c.p1, c.q0, c.q1);
    EXPECT_LE(nst[8], best + 1e-12) << c.q0[0];
    // The pair is real: points on the segments at their parameters.
    double p[3], q[3];
    geotest::Lerp(c.p0, c.p1, nst[3], p);
    geotest::Lerp(c.q0, c.q1, nst[7], q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(nst[i], p[i], 1e-12);
      EXPECT_NEAR(nst[4 + i], q[i], 1e-12);
    }
    EXPECT_NEAR(nst[8], Dist(nst, nst + 4) * Dist(nst, nst + 4), 1e-15);
    EXPECT_GE(nst[3], 0.0);
    EXPECT_LE(nst[3], 1.0);
    EXPECT_GE(nst[7], 0.0);
    EXPECT_LE(nst[7], 1.0);
  }
}

TEST(GeoNearestSegmentsTest, NearlyParallelCrossingIsADistanceOfZero) {
  const double p0[3] = {-1, -1e-4, 0}, p1[3] = {1, 1e-4, 0};
  const double q0[3] = {-1, 1e-4, 0}, q1[3] = {1, -1e-4, 0};
  double nst[9];
  ASSERT_EQ(znlnD0(3, 3, p0, p1, 3, q0, q1, 1e-3, 1e-3, nst), 0);
  EXPECT_LT(nst[8], 1e-24);
  EXPECT_NEAR(nst[3], 0.5, 1e-8);
  EXPECT_NEAR(nst[7], 0.5, 1e-8);
  EXPECT_NEAR(nst[0], 0.0, 1e-8);
  EXPECT_NEAR(nst[1], 0.0, 1e-12);
}

TEST(GeoNearestSegmentsTest, ParallelOverlapTakesTheFirstCandidate) {
  // P0 projects inside segment 2 at distance 1: the first candidate wins
  // over the equally near Q0 and Q1 candidates.
  const double p0[3] = {1, 0, 0}, p1[3] = {3, 0, 0};
  const double q0[3] = {0, 1, 0}, q1[3] = {4, 1, 0};
  double nst[9];
  ASSERT_EQ(znlnD0(3, 3, p0, p1, 3, q0, q1, 1e-3, 1e-3, nst), 0);
  EXPECT_EQ(nst[3], 0.0);
  EXPECT_EQ(nst[0], 1.0);
  EXPECT_DOUBLE_EQ(nst[7], 0.25);
  EXPECT_DOUBLE_EQ(nst[8], 1.0);
}

TEST(GeoNearestSegmentsTest, TwoDimensionalFillsZeroHeights) {
  const double p0[3] = {0, 0, 5}, p1[3] = {1, 1, 5}, q0[3] = {0, 1, -3}, q1[3] = {1, 0, 9};
  double nst[9];
  ASSERT_EQ(znlnD0(2, 2, p0, p1, 2, q0, q1, 1e-3, 1e-3, nst), 0);
  EXPECT_EQ(nst[2], 0.0);
  EXPECT_EQ(nst[6], 0.0);
  EXPECT_NEAR(nst[8], 0.0, 1e-30);
  EXPECT_DOUBLE_EQ(nst[0], 0.5);
}

TEST(GeoNearestSegmentsTest, PointOnShortSegment) {
  const double a[3] = {0, 0, 0}, b[3] = {1e-6, 0, 0}, p[3] = {5e-7, 1, 0};
  double d2 = 0, u = -1, q[3];
  zqPntSegNear(a, b, p, &d2, &u, q);
  EXPECT_EQ(u, 1.0);
  EXPECT_EQ(q[0], 1e-6);
  const double c[3] = {0, 2, 0}, r[3] = {1, 1, 0};
  zqPntSegNear(a, c, r, &d2, &u, q);
  EXPECT_DOUBLE_EQ(u, 0.5);
  EXPECT_DOUBLE_EQ(d2, 1.0);
}

TEST(GeoNearestRecordTest, FirstOfEqualMinima) {
  // Records of 4 doubles, the point at position 1.
  const double recs[16] = {9, 1, 0, 0, 9, 0, 1, 0, 9, -1, 0, 0, 9, 5, 5, 5};
  const double pnt[3] = {0, 0, 0};
  double d = 0;
  int idx = -1;
  ASSERT_EQ(znpp01(3, pnt, 4, 4, 1, recs, &d, &idx), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(d, 1.0);
  const double near2[3] = {0, 0.9, 0};
  ASSERT_EQ(znpp01(3, near2, 4, 4, 1, recs, &d, &idx), 0);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(znpp01(1, pnt, 4, 4, 1, recs, &d, &idx), -1);
  EXPECT_EQ(znpp01(3, pnt, 0, 4, 1, recs, &d, &idx), -2);
  EXPECT_EQ(znpp01(3, pnt, 4, 2, 0, recs, &d, &idx), -3);
  EXPECT_EQ(znpp01(3, pnt, 4, 4, -1, recs, &d, &idx), -4);
  EXPECT_EQ(znpp01(3, pnt, 4, 3, 1, recs, &d, &idx), -5);
}

}  // namespace
