// Segment forms of lines, circular and elliptic arcs: the rational
// quadratic segments built on the control points (middle weight cos of half
// the segment angle) must run on the circle or ellipse to 1e-12 and pass
// the curve's points at the break parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "tests/kernel/base/geo_test_support.h"

namespace {

using geotest::Dist;
using geotest::Dot;

constexpr double kPi = 3.141592653589793;

// Point of the conic centre + a cos t bx + b sin t by.
void Conic(const double* c, const double* bx, const double* by, double a, double b, double t,
           double* p) {
  for (int i = 0; i < 3; ++i) p[i] = c[i] + a * std::cos(t) * bx[i] + b * std::sin(t) * by[i];
}

// Rational quadratic Bezier point at u with middle weight w.
void RatQuad(const double* p0, const double* p1, const double* p2, double w, double u,
             double* out) {
  const double b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * w, b2 = u * u;
  const double den = b0 + b1 + b2;
  for (int i = 0; i < 3; ++i) out[i] = (b0 * p0[i] + b1 * p1[i] + b2 * p2[i]) / den;
}

struct Frame {
  double c[3], bx[3], by[3];
};

const double kS = std::sqrt(0.5);
const Frame kFrames[] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {{1, -2, 3}, {kS, kS, 0}, {0, 0, 1}},
    {{-5, 4, 0.5}, {0.6, 0, 0.8}, {0, -1, 0}},
};

struct Range {
  double ts, te;
  int nsgm;
};
const Range kRanges[] = {{0.0, kPi / 2, 1}, {0.3, 2 * kPi + 0.3, 4}, {-1.0, 2.5, 3},
                         {2.0, -1.0, 3},    {kPi, 0.0, 2},           {5.0, 5.3, 1}};

// Checks a conic segment form: break points step evenly from ts to te,
// even control points are the curve at the breaks, and each rational
// segment lies on the conic and passes its mid-parameter point.
void CheckConicForm(const Frame& f, double a, double b, const Range& r,
                    const std::vector<double>& brk, const std::vector<double>& cp, int dim) {
  const int n = r.nsgm;
  EXPECT_EQ(brk[0], r.ts);
  EXPECT_EQ(brk[n], r.te);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(brk[i + 1] - brk[i], (r.te - r.ts) / n, 1e-14) << "break " << i;
  }
  for (int i = 0; i < n; ++i) {
    const double* p0 = &cp[6 * i];
    const double* p1 = &cp[6 * i + 3];
    const double* p2 = &cp[6 * i + 6];
    double q[3];
    Conic(f.c, f.bx, f.by, a, b, brk[i], q);
    if (dim == 2) q[2] = 0;
    EXPECT_LT(Dist(p0, q), 1e-12);
    const double w = std::cos((brk[i + 1] - brk[i]) / 2);
    for (int k = 0; k <= 16; ++k) {
      double p[3];
      RatQuad(p0, p1, p2, w, k / 16.0, p);
      const double d[3] = {p[0] - f.c[0], p[1] - f.c[1], p[2] - (dim == 2 ? 0 : f.c[2])};
      const double x = Dot(d, f.bx) / a, y = Dot(d, f.by) / b;
      EXPECT_NEAR(x * x + y * y, 1.0, 1e-12) << "segment " << i << " u " << k;
    }
    double mid[3], want[3];
    RatQuad(p0, p1, p2, w, 0.5, mid);
    Conic(f.c, f.bx, f.by, a, b, (brk[i] + brk[i + 1]) / 2, want);
    if (dim == 2) want[2] = 0;
    EXPECT_LT(Dist(mid, want), 1e-12) << "segment " << i;
  }
}

TEST(GeoSegmentFormTest, CircularArcsLieOnTheCircle) {
  for (const Frame& f : kFrames) {
    for (const Range& r : kRanges) {
      const int ncp = 2 * r.nsgm + 1;
      std::vector<double> brk(r.nsgm + 1), cp(3 * ncp);
      ASSERT_EQ(zksgA1(3, f.c, f.bx, f.by, 2.5, r.ts, r.te, ncp, r.nsgm, 0, brk.data(),
                       cp.data()),
                0)
          << r.ts << ".." << r.te;
      CheckConicForm(f, 2.5, 2.5, r, brk, cp, 3);
    }
  }
}

TEST(GeoSegmentFormTest, EllipticArcsLieOnTheEllipse) {
  for (const Frame& f : kFrames) {
    for (const Range& r : kRanges) {
      const int ncp = 2 * r.nsgm + 1;
      std::vector<double> brk(r.nsgm + 1), cp(3 * ncp);
      ASSERT_EQ(zksgA2(3, f.c, f.bx, f.by, 3.0, 1.25, r.ts, r.te, ncp, r.nsgm, 0, brk.data(),
                       cp.data()),
                0)
          << r.ts << ".." << r.te;
      CheckConicForm(f, 3.0, 1.25, r, brk, cp, 3);
    }
  }
}

TEST(GeoSegmentFormTest, TwoDimensionalArcsHaveZeroHeights) {
  const Frame f = {{1, 1, 7}, {0, 1, 0}, {-1, 0, 0}};
  const Range r = {0.5, 3.0, 2};
  std::vector<double> brk(3), cp(15, 9.0);
  ASSERT_EQ(zksgA1(2, f.c, f.bx, f.by, 2.0, r.ts, r.te, 5, 2, 0, brk.data(), cp.data()), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cp[3 * i + 2], 0.0);
  CheckConicForm(f, 2.0, 2.0, r, brk, cp, 2);
  ASSERT_EQ(zksgA2(2, f.c, f.bx, f.by, 2.0, 0.5, r.ts, r.te, 5, 2, 0, brk.data(), cp.data()), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cp[3 * i + 2], 0.0);
  CheckConicForm(f, 2.0, 0.5, r, brk, cp, 2);
}

TEST(GeoSegmentFormTest, QuarterCircleMiddlePointAtTheCorner) {
  const Frame& f = kFrames[0];
  double brk[2], cp[9];
  ASSERT_EQ(zksgA1(3, f.c, f.bx, f.by, 1.0, 0.0, kPi / 2, 3, 1, 0, brk, cp), 0);
  EXPECT_NEAR(cp[3], 1.0, 1e-15);
  EXPECT_NEAR(cp[4], 1.0, 1e-15);
  EXPECT_NEAR(std::hypot(cp[3], cp[4]), std::sqrt(2.0), 1e-15);
}

TEST(GeoSegmentFormTest, OptionsAndRoom) {
  const Frame& f = kFrames[1];
  double brk[4] = {-7, -7, -7, -7}, cp[21];
  for (double& v : cp) v = -7;
  ASSERT_EQ(zksgA1(3, f.c, f.bx, f.by, 1.0, 0.0, 3.0, 7, 3, 1, brk, cp), 0);
  EXPECT_EQ(brk[0], -7.0);
  EXPECT_EQ(cp[0], -7.0);
  ASSERT_EQ(zksgA2(3, f.c, f.bx, f.by, 1.0, 0.5, 0.0, 3.0, 7, 3, 2, brk, cp), 0);
  EXPECT_EQ(brk[0], 0.0);
  EXPECT_EQ(brk[3], 3.0);
  EXPECT_EQ(cp[0], -7.0);
  // Room for two segments only: the third is refused before it is written.
  ASSERT_EQ(zksgA1(3, f.c, f.bx, f.by, 1.0, 0.0, 3.0, 5, 3, 0, brk, cp), -9);
  EXPECT_EQ(cp[15], -7.0);
  EXPECT_NE(cp[12], -7.0);
  // No segment at all: nothing to make.
  EXPECT_EQ(zksgA1(3, f.c, f.bx, f.by, 1.0, 0.0, 3.0, 7, 0, 0, brk, cp), -9);
  EXPECT_EQ(zksgA2(3, f.c, f.bx, f.by, 1.0, 0.5, 0.0, 3.0, 7, -1, 2, brk, cp), -9);
}

TEST(GeoSegmentFormTest, HalfTurnSegmentsAreRefused) {
  const Frame& f = kFrames[0];
  double brk[2], cp[9];
  EXPECT_EQ(zksgA1(3, f.c, f.bx, f.by, 1.0, 0.0, kPi, 3, 1, 0, brk, cp), -9);
  EXPECT_EQ(zksgA2(3, f.c, f.bx, f.by, 2.0, 1.0, 0.0, kPi, 3, 1, 0, brk, cp), -9);
  // Zero radius: the chord vanishes.
  EXPECT_EQ(zksgA1(3, f.c, f.bx, f.by, 0.0, 0.0, 1.0, 3, 1, 0, brk, cp), -9);
}

TEST(GeoSegmentFormTest, VeryShortEllipticSegments) {
  // In the plane the end tangent lines of a short segment coincide within
  // told 0.01 and tola 0.001.
  const Frame f = {{1, -2, 0}, {kS, kS, 0}, {-kS, kS, 0}};
  const double a = 10, b = 5;
  double brk[2], cp[9];
  ASSERT_EQ(zksgA2(2, f.c, f.bx, f.by, a, b, 0.5, 0.5 + 1e-4, 3, 1, 0, brk, cp), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cp[3 + i], (cp[i] + cp[6 + i]) / 2, 1e-15);
  // Across the long-axis end at 0 and at pi.
  ASSERT_EQ(zksgA2(2, f.c, f.bx, f.by, a, b, -5e-5, 5e-5, 3, 1, 0, brk, cp), 0);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(cp[3 + i], f.c[i] + a * f.bx[i], 1e-14);
  ASSERT_EQ(zksgA2(2, f.c, f.bx, f.by, a, b, kPi + 5e-5, kPi - 5e-5, 3, 1, 0, brk, cp), 0);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(cp[3 + i], f.c[i] - a * f.bx[i], 1e-14);
  ASSERT_EQ(zksgA2(2, f.c, f.bx, f.by, a, b, 2 * kPi - 5e-5, 2 * kPi + 5e-5, 3, 1, 0, brk, cp),
            0);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(cp[3 + i], f.c[i] + a * f.bx[i], 1e-14);
  EXPECT_EQ(cp[5], 0.0);
}

TEST(GeoSegmentFormTest, LineSegment) {
  const double p[3] = {1, 2, 3}, d[3] = {0.5, -1, 2};
  double brk[2] = {-7, -7}, cp[6] = {-7, -7, -7, -7, -7, -7};
  ASSERT_EQ(zksgA0(3, p, d, 1.0, -2.0, 1, brk, cp), 0);
  EXPECT_EQ(brk[0], -7.0);
  ASSERT_EQ(zksgA0(3, p, d, 1.0, -2.0, 2, brk, cp), 0);
  EXPECT_EQ(brk[0], 1.0);
  EXPECT_EQ(brk[1], -2.0);
  EXPECT_EQ(cp[0], -7.0);
  ASSERT_EQ(zksgA0(2, p, d, 1.0, -2.0, 0, brk, cp), 0);
  EXPECT_EQ(cp[0], 1.5);
  EXPECT_EQ(cp[1], 1.0);
  EXPECT_EQ(cp[2], -7.0);  // z untouched in dimension 2
  EXPECT_EQ(cp[3], 0.0);
  EXPECT_EQ(cp[4], 4.0);
  ASSERT_EQ(zksgA0(3, p, d, 1.0, -2.0, 0, brk, cp), 0);
  EXPECT_EQ(cp[2], 5.0);
  EXPECT_EQ(cp[5], -1.0);
}

TEST(GeoSegmentFormTest, SegmentCountForTolerance) {
  const double p1[3] = {0, 0, 0}, p2[3] = {4, 0, 0};
  const double t0[3] = {1, 0, 0}, t1[3] = {0, 2, 0}, t2[3] = {0, 0, 3};
  int n = -1;
  ASSERT_EQ(zacl02(3, p1, p2, t0, t0, 1e-3, &n), 0);
  EXPECT_EQ(n, 1);
  // |t1 x c| = 8, |t2 x c| = 12: sqrt(20 / 8e-2) + 1 = 16.8.
  ASSERT_EQ(zacl02(3, p1, p2, t1, t2, 1e-2, &n), 0);
  EXPECT_EQ(n, 16);
  // In dimension 2 the z components do not count.
  ASSERT_EQ(zacl02(2, p1, p2, t1, t2, 1e-2, &n), 0);
  EXPECT_EQ(n, static_cast<int>(std::sqrt(8.0 / 8e-2) + 1));
  n = -1;
  EXPECT_EQ(zacl02(3, p1, p2, t1, t2, 1e-17, &n), -9);
  EXPECT_EQ(zacl02(3, p1, p2, t1, t2, NAN, &n), -9);
  const double huge[3] = {0, 1e300, 0};
  EXPECT_EQ(zacl02(3, p1, p2, huge, huge, 1e-16, &n), -9);
  EXPECT_EQ(n, -1);
}

TEST(GeoSegmentFormTest, SegmentAngleTable) {
  struct Row {
    double tol, deg;
  };
  const Row rows[] = {{1e-12, 5},  {5e-10, 5},  {1e-8, 5},  {3.3e-8, 5}, {1e-7, 10},
                      {1e-6, 20},  {1e-5, 30},  {1e-4, 45}, {2.7e-4, 45}, {1e-3, 60},
                      {1.0, 60},   {2.0, 60},   {NAN, 60}};
  for (const Row& r : rows) {
    double ang = 0;
    EXPECT_EQ(zwaclTBJ0(r.tol, &ang), 0);
    EXPECT_DOUBLE_EQ(ang, r.deg * kPi / 180) << r.tol;
  }
}

TEST(GeoSegmentFormTest, ReverseTables) {
  double odd[5] = {1, 2, 3, 4, 5};
  zwrvsTBJ0(odd, 5, odd);
  const double want_odd[5] = {5, 4, 3, 2, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(odd[i], want_odd[i]);
  double pts[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, out[12];
  zwrvsTBJ1(pts, 4, out);
  const double want[12] = {9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], want[i]);
  zwrvsTBJ1(pts, 4, pts);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pts[i], want[i]);
}

}  // namespace
