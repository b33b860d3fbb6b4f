// Nearest points and overlap of two 3D segments: one table over every
// order of the end points of two collinear segments, real and deemed
// crossings checked against the points written in the cases, and the
// outcomes without a crossing.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::V3;

class SegmentOverlapTest : public XccTest {
 protected:
  double tol_[2] = {1e-3, 1e-3};
  YXccInf inf_[4];
  int num_ = -1;
  int Run(YCrv* a, YCrv* b) { return yxccU3(a, b, tol_, &num_, inf_); }
};

// One side of an expected record; all points lie on the x axis.
struct SideRec {
  double x;     // point (x, 0, 0)
  double end;   // end class
  double dup;   // overlap mark
};
struct Rec {
  SideRec s1, s2;
};

TEST_F(SegmentOverlapTest, EveryOrderOfCollinearEnds) {
  // Segment 1 runs along x from 0 to 10. Segment 2 lies on the x axis with
  // its point at x = 100 and direction +x or -x, from S2 to F2.
  struct Case {
    const char* order;  // order code on line 1: 1 s1, 2 f1, 3 S2, 4 F2
    double xs2, xf2;
    double dir;
    int num;
    Rec rec[2];
  } cases[] = {
      {"1234 touching", 10, 15, +1, 1, {{{10, +10, +10}, {10, -10, +10}}}},
      {"1234 touching within tol", 10.0005, 15, +1, 1, {{{10, +10, +10}, {10.0005, -10, +10}}}},
      {"1234 apart", 11, 15, +1, 0, {}},
      {"1243 touching", 15, 10, -1, 1, {{{10, +10, +10}, {10, +10, +10}}}},
      {"1243 apart", 15, 11, -1, 0, {}},
      {"3412 touching", -5, 0, +1, 1, {{{0, -10, +10}, {0, +10, +10}}}},
      {"3412 apart", -5, -1, +1, 0, {}},
      {"4312 touching", 0, -5, -1, 1, {{{0, -10, +10}, {0, -10, +10}}}},
      {"4312 apart", -1, -5, -1, 0, {}},
      {"1324", 5, 15, +1, 2, {{{5, 0, -10}, {5, -10, -10}}, {{10, +10, +10}, {10, 0, +10}}}},
      {"1342", 3, 7, +1, 2, {{{3, 0, -10}, {3, -10, -10}}, {{7, 0, +10}, {7, +10, +10}}}},
      {"1432", 7, 3, -1, 2, {{{7, 0, -10}, {7, -10, -10}}, {{3, 0, +10}, {3, +10, +10}}}},
      {"1423", 15, 5, -1, 2, {{{5, 0, -10}, {5, +10, -10}}, {{10, +10, +10}, {10, 0, +10}}}},
      {"3124", -5, 15, +1, 2, {{{0, -10, -10}, {0, 0, -10}}, {{10, +10, +10}, {10, 0, +10}}}},
      {"4123", 15, -5, -1, 2, {{{0, -10, -10}, {0, 0, -10}}, {{10, +10, +10}, {10, 0, +10}}}},
      {"3142", -5, 5, +1, 2, {{{0, -10, -10}, {0, 0, -10}}, {{5, 0, +10}, {5, +10, +10}}}},
      {"4132", 5, -5, -1, 2, {{{0, -10, -10}, {0, 0, -10}}, {{5, 0, +10}, {5, -10, +10}}}},
  };
  YCrv* seg1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // Parameter on line 2 of the point at x.
    auto prm2 = [&](double x) { return c.dir * (x - 100.0); };
    YCrv* seg2 = SegT(3, {100, 0, 0}, {c.dir, 0, 0}, prm2(c.xs2), prm2(c.xf2));
    ASSERT_EQ(Run(seg1, seg2), 2);
    ASSERT_EQ(num_, c.num);
    for (int k = 0; k < c.num; ++k) {
      SCOPED_TRACE(k);
      const double* r = inf_[k];
      const Rec& e = c.rec[k];
      ctest::ExpectNearV(ctest::FromPtr(r + IDX_X1), {e.s1.x, 0, 0}, 1e-12, "point 1");
      ctest::ExpectNearV(ctest::FromPtr(r + IDX_X2), {e.s2.x, 0, 0}, 1e-12, "point 2");
      EXPECT_NEAR(r[IDX_T1], e.s1.x, 1e-12);
      EXPECT_NEAR(r[IDX_T2], prm2(e.s2.x), 1e-12);
      EXPECT_EQ(r[IDX_END1], e.s1.end);
      EXPECT_EQ(r[IDX_DUP1], e.s1.dup);
      EXPECT_EQ(r[IDX_END2], e.s2.end);
      EXPECT_EQ(r[IDX_DUP2], e.s2.dup);
      EXPECT_EQ(r[IDX_ACT1], 0.0);
      EXPECT_EQ(r[IDX_ACT2], 0.0);
      EXPECT_EQ(r[IDX_DST], 0.0);
    }
    Release(seg2);
  }
}

TEST_F(SegmentOverlapTest, RealCrossings) {
  YCrv* seg1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  // Inside both.
  ASSERT_EQ(Run(seg1, Seg(3, {5, -5, 0}, {5, 5, 0})), 0);
  ASSERT_EQ(num_, 1);
  ctest::ExpectNearV(ctest::FromPtr(inf_[0] + IDX_X1), {5, 0, 0}, 1e-14, "X1");
  ctest::ExpectNearV(ctest::FromPtr(inf_[0] + IDX_X2), {5, 0, 0}, 1e-14, "X2");
  EXPECT_NEAR(inf_[0][IDX_T1], 5.0, 1e-14);
  EXPECT_NEAR(inf_[0][IDX_T2], 5.0, 1e-14);
  EXPECT_EQ(inf_[0][IDX_END1], 0.0);
  EXPECT_EQ(inf_[0][IDX_END2], 0.0);
  EXPECT_LE(inf_[0][IDX_DST], 1e-6 * 1.00001);
  // Skew by less than tol: IDX_DST is the squared distance.
  ASSERT_EQ(Run(seg1, Seg(3, {5, -5, 0.0004}, {5, 5, 0.0004})), 0);
  EXPECT_NEAR(inf_[0][IDX_DST], 0.0004 * 0.0004, 1e-18);
  // Up to tol beyond the end: moved onto the end.
  ASSERT_EQ(Run(seg1, Seg(3, {10.0005, -5, 0}, {10.0005, 5, 0})), 0);
  EXPECT_EQ(inf_[0][IDX_END1], 10.0);
  EXPECT_EQ(inf_[0][IDX_T1], 10.0);
  ctest::ExpectNearV(ctest::FromPtr(inf_[0] + IDX_X1), {10, 0, 0}, 0, "X1 on the end");
  // At the start of segment 2.
  ASSERT_EQ(Run(seg1, Seg(3, {4, 0, 0}, {4, 5, 0})), 0);
  EXPECT_EQ(inf_[0][IDX_END2], -10.0);
  EXPECT_EQ(inf_[0][IDX_END1], 0.0);
}

TEST_F(SegmentOverlapTest, ReversedRangeExchangesStartAndEnd) {
  // The crossing lies at x = 0: the start of a forward segment 1, the end of
  // one whose range runs from 10 down to 0.
  YCrv* fwd = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* rev = SegT(3, {0, 0, 0}, {1, 0, 0}, 10.0, 0.0);
  YCrv* other = Seg(3, {0, -3, 0}, {0, 3, 0});
  ASSERT_EQ(Run(fwd, other), 0);
  const double t_fwd = inf_[0][IDX_T1];
  EXPECT_EQ(inf_[0][IDX_END1], -10.0);
  ASSERT_EQ(Run(rev, other), 0);
  EXPECT_EQ(inf_[0][IDX_END1], 10.0);
  EXPECT_EQ(inf_[0][IDX_T1], t_fwd);
  EXPECT_EQ(inf_[0][IDX_END2], 0.0);
  // Collinear touching records flip likewise.
  ASSERT_EQ(Run(rev, Seg(3, {10, 0, 0}, {15, 0, 0})), 2);
  ASSERT_EQ(num_, 1);
  EXPECT_EQ(inf_[0][IDX_END1], -10.0);
  EXPECT_EQ(inf_[0][IDX_END2], -10.0);
}

TEST_F(SegmentOverlapTest, DeemedCrossingAtAnEnd) {
  // Segment 2 rises at a shallow angle from 0.0005 above segment 1; its line
  // meets line 1 about 5 units before its start.
  YCrv* seg1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  const double th = 1e-4;
  const V3 d = {std::cos(th), std::sin(th), 0};
  const V3 e = {5, 0.0005, 0};
  YCrv* seg2 = SegT(3, e, d, 0.0, 10.0);
  ASSERT_EQ(Run(seg1, seg2), 1);
  ASSERT_EQ(num_, 1);
  const double* r = inf_[0];
  ctest::ExpectNearV(ctest::FromPtr(r + IDX_X2), e, 1e-15, "the end of segment 2");
  EXPECT_EQ(r[IDX_T2], 0.0);
  EXPECT_EQ(r[IDX_END2], -10.0);
  ctest::ExpectNearV(ctest::FromPtr(r + IDX_X1), {5, 0, 0}, 1e-15, "its foot on segment 1");
  EXPECT_NEAR(r[IDX_T1], 5.0, 1e-15);
  EXPECT_EQ(r[IDX_END1], 0.0);
  EXPECT_EQ(r[IDX_ACT1], 10.0);
  EXPECT_EQ(r[IDX_ACT2], 10.0);
  EXPECT_NEAR(r[IDX_DST], 0.0005 * 0.0005, 1e-18);
  // The same end 0.002 above: no crossing.
  ASSERT_EQ(Run(seg1, SegT(3, {5, 0.002, 0}, d, 0.0, 10.0)), 5);
  EXPECT_EQ(num_, 0);
}

TEST_F(SegmentOverlapTest, NoCrossing) {
  YCrv* seg1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  // Skew lines farther apart than tol.
  EXPECT_EQ(Run(seg1, Seg(3, {5, -5, 0.01}, {5, 5, 0.01})), 5);
  EXPECT_EQ(num_, 0);
  // Parallel, two tolerances apart.
  EXPECT_EQ(Run(seg1, Seg(3, {0, 0.002, 0}, {10, 0.002, 0})), 5);
  // Lines crossing outside both segments.
  EXPECT_EQ(Run(seg1, Seg(3, {20, -5, 0}, {20, 5, 0})), 5);
  // Directions apart by far less than 1e-12 in sine count as parallel:
  // collinear and overlapping.
  const double th = 1e-14;
  EXPECT_EQ(Run(seg1, SegT(3, {2, 0, 0}, {std::cos(th), std::sin(th), 0}, 0.0, 5.0)), 2);
  EXPECT_EQ(num_, 2);
  // A curve that is not a segment.
  EXPECT_EQ(Run(seg1, Line(3, {0, 0, 0}, {0, 1, 0})), -2);
  EXPECT_EQ(num_, 0);
}

}  // namespace
