// Segment lookup of a range, neighbouring segments and tangent-continuous
// break values, against the curves' own break and point arrays.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/spline/spline_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::FreeShape;
using bctest::Vec;

class SegmentLookupTest : public bctest::BoundedCopyTest {
 protected:
  struct Look {
    int st = 0, seg1 = 0, seg2 = 0, n = 0;
    double t1 = 0, t2 = 0;
    double p1[3] = {}, p2[3] = {}, brk1[2] = {}, brk2[2] = {};
    Vec cp1 = Vec(12), cp2 = Vec(12);
  };
  Look Run(YCrv* c, double t1, double t2) {
    Look l;
    l.t1 = t1;
    l.t2 = t2;
    l.st = ydcvF50(c, &l.t1, &l.t2, 1e-8, l.p1, l.p2, &l.seg1, &l.seg2, l.brk1, l.brk2,
                   l.cp1.data(), l.cp2.data(), &l.n);
    return l;
  }
};

TEST_F(SegmentLookupTest, StartJustPastABreakSnapsOntoIt) {
  const FreeShape s = bctest::OpenC1();
  YCrv* c = Free(s);
  const Look l = Run(c, 1 + 5e-9, 2.5);
  ASSERT_EQ(l.st, 0);
  EXPECT_EQ(l.t1, 1.0);
  EXPECT_EQ(l.seg1, 2);
  EXPECT_EQ(l.seg2, 3);
  EXPECT_EQ(l.n, 2);
  EXPECT_EQ(l.brk1[0], 1.0);
  EXPECT_EQ(l.brk2[1], 3.0);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(l.cp1[i], s.cp[9 + i]);
    EXPECT_EQ(l.cp2[i], s.cp[18 + i]);
  }
  const auto want = bctest::ShapePoint(s, 2.5);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(l.p2[k], want[k], 1e-12);
}

TEST_F(SegmentLookupTest, SnappedEndBelongsToTheSegmentThatEndsThere) {
  YCrv* c = Free(bctest::OpenC1());
  const Look l = Run(c, 0.5, 3.0 - 4e-9);
  ASSERT_EQ(l.st, 0);
  EXPECT_EQ(l.t2, 3.0);
  EXPECT_EQ(l.seg2, 3);
  EXPECT_EQ(l.n, 3);
}

TEST_F(SegmentLookupTest, RangeOnTheWrongEndBreakFails) {
  YCrv* c = Free(bctest::OpenC1());
  EXPECT_EQ(Run(c, 4.0, 4.0).st, -9);
  EXPECT_EQ(Run(c, 0.0, 0.0).st, -9);
}

struct PeriodicCase {
  const char* name;
  double t1, t2;
  int st, seg1, seg2, n;
  double out_t1, out_t2;
};

class PeriodicLookup : public SegmentLookupTest,
                       public ::testing::WithParamInterface<PeriodicCase> {};

TEST_P(PeriodicLookup, SegmentsAndCountAcrossTheSeam) {
  const PeriodicCase& pc = GetParam();
  YCrv* c = Free(bctest::PeriodicC1());
  const Look l = Run(c, pc.t1, pc.t2);
  ASSERT_EQ(l.st, pc.st);
  EXPECT_EQ(l.seg1, pc.seg1);
  EXPECT_EQ(l.seg2, pc.seg2);
  EXPECT_EQ(l.n, pc.n);
  EXPECT_NEAR(l.t1, pc.out_t1, 1e-12);
  EXPECT_NEAR(l.t2, pc.out_t2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodicLookup,
    ::testing::Values(PeriodicCase{"AcrossTheSeam", 3.5, 4.5, 0, 4, 1, 2, 3.5, 0.5},
                      PeriodicCase{"OnePeriodInsideASegment", 1.5, 5.5, 0, 2, 2, 5, 1.5, 1.5},
                      PeriodicCase{"OnePeriodOnABreak", 1.0, 5.0, 0, 2, 1, 4, 1.0, 1.0},
                      PeriodicCase{"LongerThanAPeriod", 1.5, 7.0, 1, 2, 2, 5, 1.5, 1.5},
                      PeriodicCase{"WholeBaseRange", 0.0, 4.0, 0, 1, 4, 4, 0.0, 4.0},
                      PeriodicCase{"ShiftedByPeriods", 9.25, 10.75, 0, 2, 3, 2, 1.25, 2.75}),
    [](const ::testing::TestParamInfo<PeriodicCase>& i) { return std::string(i.param.name); });

TEST_F(SegmentLookupTest, NeighboursWrapOnlyOnAPeriodicCurve) {
  const FreeShape so = bctest::OpenC1();
  const FreeShape sp = bctest::PeriodicC1();
  YCrv* o = Free(so);
  YCrv* p = Free(sp);
  int seg = 0;
  double brk[2] = {7, 7};
  Vec cp(12, 7.0);
  EXPECT_EQ(ydcvF51(o, 1, 1, &seg, brk, cp.data()), -9);
  EXPECT_EQ(ydcvF51(o, 4, 0, &seg, brk, cp.data()), -9);
  EXPECT_EQ(ydcvF51(o, 0, 0, &seg, brk, cp.data()), -9);
  EXPECT_EQ(ydcvF51(o, 2, 2, &seg, brk, cp.data()), -9);
  EXPECT_EQ(brk[0], 7.0);
  ASSERT_EQ(ydcvF51(p, 1, 1, &seg, brk, cp.data()), 0);
  EXPECT_EQ(seg, 4);
  EXPECT_EQ(brk[0], 3.0);
  EXPECT_EQ(brk[1], 4.0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cp[i], sp.cp[27 + i]);
  ASSERT_EQ(ydcvF51(p, 4, 0, &seg, brk, cp.data()), 0);
  EXPECT_EQ(seg, 1);
  EXPECT_EQ(brk[0], 0.0);
  EXPECT_EQ(brk[1], 1.0);
  ASSERT_EQ(ydcvF51(o, 2, 0, &seg, brk, cp.data()), 0);
  EXPECT_EQ(seg, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cp[i], so.cp[18 + i]);
}

// A polygon of cubic segments whose legs at junction k are a[k] (end of
// segment k) and b[k] (start of segment k + 1), along the x axis.
Vec Polygon(const Vec& a, const Vec& b, int nsgm) {
  Vec cp;
  double x = 0.0;
  auto put = [&](double v) {
    cp.push_back(v);
    cp.push_back(0.0);
    cp.push_back(0.0);
  };
  put(x);
  for (int k = 0; k < nsgm; ++k) {
    const double first = k == 0 ? b[nsgm] : b[k];
    const double last = k == nsgm - 1 ? a[nsgm] : a[k + 1];
    put(x + first);
    put(x + first + 1.0);
    x += first + 1.0 + last;
    put(x);
  }
  return cp;
}

TEST_F(SegmentLookupTest, TangentContinuousBreaksOfTwoSegments) {
  // Legs 1 and 2 at the junction: the second segment gets twice the length.
  const Vec cp = Polygon({0, 1, 1}, {1, 2, 1}, 2);
  double brk[3];
  ASSERT_EQ(zcfc20(3, 3, 2, cp.data(), 0, 0.0, 3.0, 1e-8, brk), 0);
  EXPECT_DOUBLE_EQ(brk[0], 0.0);
  EXPECT_DOUBLE_EQ(brk[1], 1.0);
  EXPECT_DOUBLE_EQ(brk[2], 3.0);
}

TEST_F(SegmentLookupTest, TangentContinuousBreaksMakeTheDerivativesMeet) {
  const Vec cp = Polygon({0, 1, 2, 0.5}, {0.7, 2, 1, 0.3}, 3);
  Vec brk(4);
  ASSERT_EQ(zcfc20(3, 3, 3, cp.data(), 0, 1.0, 7.0, 1e-8, brk.data()), 0);
  EXPECT_EQ(brk[0], 1.0);
  EXPECT_EQ(brk[3], 7.0);
  for (int k = 1; k <= 2; ++k) {
    // Derivatives on both sides of break k: 3 (leg) / (segment length).
    const double left = 3 * (cp[3 * (3 * k)] - cp[3 * (3 * k - 1)]) / (brk[k] - brk[k - 1]);
    const double right = 3 * (cp[3 * (3 * k + 1)] - cp[3 * (3 * k)]) / (brk[k + 1] - brk[k]);
    EXPECT_NEAR(left, right, 1e-12) << k;
  }
}

TEST_F(SegmentLookupTest, ClosingJunctionOfAPeriodicPolygon) {
  // A closed square with the inner scales 2 and 0.5 and equal closing legs.
  auto P = [](double x, double y) { return std::vector<double>{x, y, 0}; };
  std::vector<Vec> pts = {P(0, 0), P(1, 0), P(2, 0), P(3, 0),     // segment 1, last leg 1
                          P(3, 2), P(3, 2.5), P(3, 4),             // first leg 2, last leg 1.5
                          P(2.25, 4), P(1, 4), P(0, 4),            // first leg 0.75, last leg 1
                          P(0, 3), P(0, 1)};                       // closing legs 1
  Vec cp;
  for (const Vec& p : pts) cp.insert(cp.end(), p.begin(), p.end());
  cp.insert(cp.end(), {0, 0, 0});
  Vec brk(5);
  EXPECT_EQ(zcfc20(3, 3, 4, cp.data(), 1, 0.0, 4.0, 1e-8, brk.data()), 0);
  // Scale the closing junction wrongly: product 1.1.
  cp[3 * 1] = 1.1;
  EXPECT_EQ(zcfc20(3, 3, 4, cp.data(), 1, 0.0, 4.0, 1e-8, brk.data()), 1);
  EXPECT_EQ(brk[4], 4.0);
  EXPECT_LT(brk[1], brk[2]);
}

TEST_F(SegmentLookupTest, ArgumentErrorsInTheirOrder) {
  const Vec cp = Polygon({0, 1, 1}, {1, 2, 1}, 2);
  double brk[3] = {7, 7, 7};
  EXPECT_EQ(zcfc20(4, 0, 0, cp.data(), 0, 0, 0, 0, brk), -9);
  EXPECT_EQ(zcfc20(3, 0, 0, cp.data(), 0, 0, 0, 0, brk), -1);
  EXPECT_EQ(zcfc20(3, 3, 0, cp.data(), 0, 0, 0, 0, brk), -2);
  EXPECT_EQ(zcfc20(3, 3, 2, cp.data(), 0, 0, 1e-9, 1e-8, brk), -3);
  EXPECT_EQ(zcfc20(3, 3, 2, cp.data(), 0, 0, 3, 0.0, brk), -4);
  EXPECT_EQ(brk[0], 7.0);
  Vec flat = cp;
  flat[3 * 2] = flat[3 * 3];  // a leg of length 0 before the junction
  EXPECT_EQ(zcfc20(3, 3, 2, flat.data(), 0, 0, 3, 1e-8, brk), -9);
}

}  // namespace
