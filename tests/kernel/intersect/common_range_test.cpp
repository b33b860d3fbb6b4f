// Common ranges of two curves: every cell of the half-line tables in one
// table with the feet computed along the x axis by hand, 3D segments
// against ranges read off their end points, and the merging of verified
// ranges on real circles and arcs checked by the points at the range ends.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/yeval.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/ycommon.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::V3;

constexpr double kTwoPi = 6.283185307179586;

class CommonRangeTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
  // A line along x through (x0, y0, 0) with direction sign d; flag 0 makes
  // it infinite, otherwise a half line with that range flag and bound b.
  YCrv* XLine(double x0, double d, int flag, double b, double y0 = 0.0) {
    YCrv* c = Line(3, {x0, y0, 0}, {d, 0, 0});
    if (c != nullptr && flag != 0) {
      c->ltyp = YHINFLIN;
      c->prm_range_p->range_flag = static_cast<YeRangeFlag>(flag);
      c->prm_range_p->ts = b;
      c->prm_range_p->te = b;
    }
    return c;
  }
};

// The field of a half-bounded range that its flag uses.
double Used(const YaPrmRange& r) {
  return (r.range_flag == YLBND || r.range_flag == YRUBND) ? r.ts : r.te;
}

TEST_F(CommonRangeTest, HalfAndInfiniteLineTables) {
  // Line 1: x = t through the origin along +x. Line 2 through (10, 0, 0)
  // along +x (d2 = +1: x = 10 + t) or -x (x = 10 - t). A half line's bound
  // is given by its own parameter; 0 as flag means an infinite line.
  struct Case {
    const char* name;
    int f1;
    double b1;
    int f2;
    double b2, d2;
    int status;
    int o1;
    double v1a, v1b;  // YBND: ts, te; half: the used field; v1b unused
    int o2;
    double v2a, v2b;
  } cases[] = {
      {"infinite lines same way", 0, 0, 0, 0, +1, 0, YALL, 0, 0, YALL, 0, 0},
      {"infinite lines opposite", 0, 0, 0, 0, -1, 0, YALL, 0, 0, YRALL, 0, 0},
      {"inf, lower same", 0, 0, YLBND, 2, +1, 0, YLBND, 12, 0, YLBND, 2, 0},
      {"inf, lower opposite", 0, 0, YLBND, 2, -1, 0, YUBND, 8, 0, YRLBND, 2, 0},
      {"inf, upper same", 0, 0, YUBND, 2, +1, 0, YUBND, 12, 0, YUBND, 2, 0},
      {"inf, upper opposite", 0, 0, YUBND, 2, -1, 0, YLBND, 8, 0, YRUBND, 2, 0},
      {"lower, inf same", YLBND, 3, 0, 0, +1, 0, YLBND, 3, 0, YLBND, -7, 0},
      {"lower, inf opposite", YLBND, 3, 0, 0, -1, 0, YLBND, 3, 0, YRUBND, 7, 0},
      {"upper, inf same", YUBND, 3, 0, 0, +1, 0, YUBND, 3, 0, YUBND, -7, 0},
      {"upper, inf opposite", YUBND, 3, 0, 0, -1, 0, YUBND, 3, 0, YRLBND, 7, 0},
      {"2 in 1: lower lower", YLBND, 0, YLBND, 2, +1, 0, YLBND, 12, 0, YLBND, 2, 0},
      {"2 in 1: lower upper", YLBND, 0, YUBND, 2, -1, 0, YLBND, 8, 0, YRUBND, 2, 0},
      {"2 in 1: upper lower", YUBND, 20, YLBND, 2, -1, 0, YUBND, 8, 0, YRLBND, 2, 0},
      {"2 in 1: upper upper", YUBND, 20, YUBND, 2, +1, 0, YUBND, 12, 0, YUBND, 2, 0},
      {"1 in 2: lower lower", YLBND, 15, YLBND, 2, +1, 0, YLBND, 15, 0, YLBND, 5, 0},
      {"1 in 2: lower upper", YLBND, 0, YUBND, 20, -1, 0, YLBND, 0, 0, YRUBND, 10, 0},
      {"1 in 2: upper lower", YUBND, 0, YLBND, -20, -1, 0, YUBND, 0, 0, YRLBND, 10, 0},
      {"1 in 2: upper upper", YUBND, 0, YUBND, 0, +1, 0, YUBND, 0, 0, YUBND, -10, 0},
      {"both in, same: lower lower", YLBND, 10, YLBND, 0, +1, 0, YLBND, 10, 0, YLBND, 0, 0},
      {"both in, same: lower upper", YLBND, 0, YUBND, 2, +1, 0, YBND, 0, 12, YBND, -10, 2},
      {"both in, same: upper lower", YUBND, 12, YLBND, -10, +1, 0, YBND, 0, 12, YBND, -10, 2},
      {"both in, same: upper upper", YUBND, 5, YUBND, -5, +1, 0, YUBND, 5, 0, YUBND, -5, 0},
      {"both in, opp: lower lower", YLBND, 0, YLBND, -2, -1, 0, YBND, 0, 12, YBND, 10, -2},
      {"both in, opp: lower upper", YLBND, 0, YUBND, 10, -1, 0, YLBND, 0, 0, YRUBND, 10, 0},
      {"both in, opp: upper lower", YUBND, 0, YLBND, 10, -1, 0, YUBND, 0, 0, YRLBND, 10, 0},
      {"both in, opp: upper upper", YUBND, 12, YUBND, 10, -1, 0, YBND, 0, 12, YBND, 10, -2},
      {"reversed flags keep their bounds", YRLBND, 0, YRUBND, 2, +1, 0, YBND, 0, 12, YBND, -10, 2},
      {"pointing away", YLBND, 0, YUBND, -15, +1, 1, 0, 0, 0, 0, 0, 0},
      {"touching heads only", YLBND, 0, YUBND, -10, +1, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* c1 = XLine(0, +1, k.f1, k.b1);
    YCrv* c2 = XLine(10, k.d2, k.f2, k.b2);
    YaPrmRange r1[2] = {{YBND, -99, -99}, {YBND, -99, -99}};
    YaPrmRange r2[2] = {{YBND, -99, -99}, {YBND, -99, -99}};
    int num = -1;
    ASSERT_EQ(ykcc00Mi(3, c1, c2, tol_, &num, r1, r2), k.status);
    if (k.status != 0) {
      EXPECT_EQ(num, 0);
      continue;
    }
    ASSERT_EQ(num, 1);
    EXPECT_EQ(r1[0].range_flag, k.o1);
    EXPECT_EQ(r2[0].range_flag, k.o2);
    if (k.o1 == YBND) {
      EXPECT_NEAR(r1[0].ts, k.v1a, 1e-12);
      EXPECT_NEAR(r1[0].te, k.v1b, 1e-12);
      EXPECT_NEAR(r2[0].ts, k.v2a, 1e-12);
      EXPECT_NEAR(r2[0].te, k.v2b, 1e-12);
    } else if (k.o1 != YALL) {
      EXPECT_NEAR(Used(r1[0]), k.v1a, 1e-12);
      EXPECT_NEAR(Used(r2[0]), k.v2a, 1e-12);
      // The field the flag does not use is left as it was.
      const double other1 = Used(r1[0]) == r1[0].ts ? r1[0].te : r1[0].ts;
      EXPECT_EQ(other1, -99.0);
    }
    // Independent check of a bounded answer: both ends are one point.
    if (k.o1 == YBND) {
      for (int e = 0; e < 2; ++e) {
        const double t1 = e == 0 ? r1[0].ts : r1[0].te;
        const double t2 = e == 0 ? r2[0].ts : r2[0].te;
        EXPECT_NEAR(t1, 10 + k.d2 * t2, 1e-12);
      }
    }
    Release(c1);
    Release(c2);
  }
}

TEST_F(CommonRangeTest, UnboundedLinesApartOrAtAnAngle) {
  // Parallel 1e-3 apart with a tolerance of 1e-6.
  YCrv* a = XLine(0, +1, 0, 0);
  YCrv* b = XLine(0, +1, 0, 0, 1e-3);
  YaPrmRange r1[2], r2[2];
  int num = -1;
  EXPECT_EQ(ykcc00Mi(3, a, b, tol_, &num, r1, r2), 1);
  EXPECT_EQ(num, 0);
  // Crossing at the origin at 1e-6 rad: far above the slack tol[0] / 1e10.
  YCrv* c = Line(3, {0, 0, 0}, {1, 1e-6, 0});
  EXPECT_EQ(ykcc00Mi(3, a, c, tol_, &num, r1, r2), 1);
  EXPECT_EQ(num, 0);
}

// ---------------------------------------------------------------------------
// Two 3D segments
// ---------------------------------------------------------------------------

TEST_F(CommonRangeTest, SegmentsInSpace) {
  const V3 dir = ctest::Unit({1, 2, 2});  // |(1,2,2)| = 3
  auto P = [&](double s) { return ctest::Scale(s, dir); };
  struct Case {
    const char* name;
    double a0, a1;  // segment 1 from P(a0) to P(a1)
    double b0, b1;  // segment 2 from P(b0) to P(b1) (offset by off)
    V3 off;
    int status;
    double r1s, r1e;  // expected range on segment 1 (its own parameter)
    double r2s, r2e;
  } cases[] = {
      {"equal, same way", 0, 6, 0, 6, {0, 0, 0}, 0, 0, 6, 0, 6},
      {"equal, opposite", 0, 6, 6, 0, {0, 0, 0}, 0, 0, 6, 6, 0},
      {"short inside long", 0, 9, 3, 5, {0, 0, 0}, 0, 3, 5, 0, 2},
      {"short inside long, reversed", 0, 9, 5, 3, {0, 0, 0}, 0, 3, 5, 2, 0},
      {"partial overlap", 0, 6, 4, 10, {0, 0, 0}, 0, 4, 6, 0, 2},
      {"ends within tol snap", 0, 6, 4, 6.0000004, {0, 0, 0}, 0, 4, 6, 0, 2.0000004},
      {"touch end to end", 0, 6, 6, 10, {0, 0, 0}, 1, 0, 0, 0, 0},
      {"parallel apart", 0, 6, 0, 6, {0, 0, 1e-3}, 1, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* s1 = Seg(3, P(k.a0), P(k.a1));
    YCrv* s2 = Seg(3, ctest::Add(P(k.b0), k.off), ctest::Add(P(k.b1), k.off));
    YaPrmRange r1{}, r2{};
    ASSERT_EQ(ykcc00Ns3(s1, s2, tol_, &r1, &r2), k.status);
    if (k.status == 0) {
      EXPECT_EQ(r1.range_flag, YBND);
      EXPECT_NEAR(r1.ts, k.r1s, 1e-9);
      EXPECT_NEAR(r1.te, k.r1e, 1e-9);
      EXPECT_NEAR(r2.ts, k.r2s, 1e-6);
      EXPECT_NEAR(r2.te, k.r2e, 1e-6);
      // The matching ends are one point.
      ctest::ExpectNearV(ctest::At(s1, r1.ts), ctest::At(s2, r2.ts), 1e-6, "start");
      ctest::ExpectNearV(ctest::At(s1, r1.te), ctest::At(s2, r2.te), 1e-6, "end");
    }
    Release(s1);
    Release(s2);
  }
  // Segments crossing at an angle.
  YCrv* x1 = Seg(3, {-1, 0, 0}, {1, 0, 0});
  YCrv* x2 = Seg(3, {0, -1, 0}, {0, 1, 0});
  YaPrmRange r1{}, r2{};
  EXPECT_EQ(ykcc00Ns3(x1, x2, tol_, &r1, &r2), 1);
}

// ---------------------------------------------------------------------------
// Merging
// ---------------------------------------------------------------------------

TEST_F(CommonRangeTest, CircleAndArcAcrossTheSeamMergeIntoOne) {
  YCrv* circle = Circle(3, {1, 2, 0}, 3.0);
  YCrv* arc = Arc(3, {1, 2, 0}, 3.0, 5.28, 7.28);
  // The verified ranges of the circle's working copy (0 to 2 pi): from its
  // start to the arc's end, and from the arc's start to its own end.
  YaPrmRange r1[3] = {{YBND, 0.0, 7.28 - kTwoPi}, {YBND, 5.28, kTwoPi}};
  YaPrmRange r2[3] = {{YBND, kTwoPi, 7.28}, {YBND, 5.28, kTwoPi}};
  int num = 2;
  ASSERT_EQ(ykcc00M3(circle, arc, &num, r1, r2), 0);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(r1[0].range_flag, YBND);
  EXPECT_NEAR(r1[0].ts, 5.28 - kTwoPi, 1e-12);  // about -1.0
  EXPECT_NEAR(r1[0].te, 7.28 - kTwoPi, 1e-12);
  EXPECT_NEAR(r2[0].ts, 5.28, 1e-12);
  EXPECT_NEAR(r2[0].te, 7.28, 1e-12);
  ctest::ExpectNearV(ctest::At(circle, r1[0].ts), ctest::At(arc, r2[0].ts), 1e-12, "start");
  ctest::ExpectNearV(ctest::At(circle, r1[0].te), ctest::At(arc, r2[0].te), 1e-12, "end");
}

TEST_F(CommonRangeTest, TwoWholeCirclesBecomeFullTurns) {
  struct Case {
    const char* name;
    V3 n2;
    double r2[4];
    int flag2;
  } cases[] = {
      {"same orientation", {0, 0, 1}, {0, M_PI, M_PI, kTwoPi}, YALL},
      {"opposite orientation", {0, 0, -1}, {kTwoPi, M_PI, M_PI, 0}, YRALL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* c1 = Circle(3, {0, 0, 0}, 2.0);
    YCrv* c2 = Circle(3, {0, 0, 0}, 2.0, k.n2);
    YaPrmRange r1[3] = {{YBND, 0, M_PI}, {YBND, M_PI, kTwoPi}};
    YaPrmRange r2[3] = {{YBND, k.r2[0], k.r2[1]}, {YBND, k.r2[2], k.r2[3]}};
    // The ranges handed in are common: their end points agree.
    for (int i = 0; i < 2; ++i) {
      ctest::ExpectNearV(ctest::At(c1, r1[i].ts), ctest::At(c2, r2[i].ts), 1e-12, "ts");
      ctest::ExpectNearV(ctest::At(c1, r1[i].te), ctest::At(c2, r2[i].te), 1e-12, "te");
    }
    int num = 2;
    ASSERT_EQ(ykcc00M3(c1, c2, &num, r1, r2), 0);
    ASSERT_EQ(num, 1);
    EXPECT_EQ(r1[0].range_flag, YALL);
    EXPECT_EQ(r2[0].range_flag, k.flag2);
    Release(c1);
    Release(c2);
  }
}

TEST_F(CommonRangeTest, MergeCountsAndSegments) {
  YCrv* a = Seg(3, {0, 0, 0}, {9, 0, 0});
  YCrv* b = Seg(3, {0, 0, 0}, {9, 0, 0});
  // Three ranges that meet one after the other become one.
  YaPrmRange r1[4] = {{YBND, 0, 3}, {YBND, 3, 6}, {YBND, 6, 9}};
  YaPrmRange r2[4] = {{YBND, 0, 3}, {YBND, 3, 6}, {YBND, 6, 9}};
  int num = 3;
  ASSERT_EQ(ykcc00M3(a, b, &num, r1, r2), 0);
  ASSERT_EQ(num, 1);
  EXPECT_DOUBLE_EQ(r1[0].te, 9);
  EXPECT_DOUBLE_EQ(r2[0].te, 9);
  EXPECT_EQ(r1[0].range_flag, YBND);
  // Ranges that do not meet on the second curve stay apart.
  YaPrmRange s1[3] = {{YBND, 0, 3}, {YBND, 3, 6}};
  YaPrmRange s2[3] = {{YBND, 0, 3}, {YBND, 4, 7}};
  num = 2;
  ASSERT_EQ(ykcc00M3(a, b, &num, s1, s2), 0);
  EXPECT_EQ(num, 2);
  // More than three: a failure.
  num = 4;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ykcc00M3(a, b, &num, r1, r2), -9);
  testing::internal::GetCapturedStdout();
  num = 0;
  EXPECT_EQ(ykcc00M3(a, b, &num, r1, r2), 0);
  EXPECT_EQ(num, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry
// ---------------------------------------------------------------------------

namespace {

class CommonEntryTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
  YaPrmRange r1_[2] = {}, r2_[2] = {};
  int num_ = -1;
  int Run(int dim, YCrv* a, YCrv* b) { return ykcc00(dim, a, b, tol_, &num_, r1_, r2_); }
  int RunQuiet(int dim, YCrv* a, YCrv* b) {
    testing::internal::CaptureStdout();
    const int st = Run(dim, a, b);
    testing::internal::GetCapturedStdout();
    return st;
  }
};

TEST_F(CommonEntryTest, ArgumentChecks) {
  YCrv* s3 = Seg(3, {0, 0, 0}, {1, 0, 0});
  YCrv* s2 = Seg(2, {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(RunQuiet(4, s3, s3), -1);
  EXPECT_EQ(num_, 0);
  tol_[0] = 0.0;
  EXPECT_EQ(RunQuiet(3, s3, s3), -2);
  tol_[0] = 1e-6;
  EXPECT_EQ(RunQuiet(3, s3, s2), -40);
}

TEST_F(CommonEntryTest, BoxesApartAndTheClosedForms) {
  // Boxes apart: no projection at all.
  YCrv* a = Seg(3, {0, 0, 0}, {1, 0, 0});
  YCrv* b = Seg(3, {0, 1, 0}, {1, 1, 0});
  EXPECT_EQ(Run(3, a, b), 1);
  EXPECT_EQ(num_, 0);
  // Two infinite lines on one carrier, opposite ways.
  YCrv* l1 = Line(3, {0, 0, 0}, {1, 0, 0});
  YCrv* l2 = Line(3, {5, 0, 0}, {-1, 0, 0});
  ASSERT_EQ(Run(3, l1, l2), 0);
  EXPECT_EQ(num_, 1);
  EXPECT_EQ(r1_[0].range_flag, YALL);
  EXPECT_EQ(r2_[0].range_flag, YRALL);
  // Two 3D segments: a short one on a long one.
  YCrv* lng = Seg(3, {0, 0, 0}, {0, 0, 9});
  YCrv* sht = Seg(3, {0, 0, 2}, {0, 0, 5});
  ASSERT_EQ(Run(3, lng, sht), 0);
  ASSERT_EQ(num_, 1);
  EXPECT_NEAR(r1_[0].ts, 2, 1e-9);
  EXPECT_NEAR(r1_[0].te, 5, 1e-9);
  EXPECT_NEAR(r2_[0].ts, 0, 1e-9);
  EXPECT_NEAR(r2_[0].te, 3, 1e-9);
}

TEST_F(CommonEntryTest, CachedBoxesAreWidenedByTheTolerance) {
  // Two axis-parallel segments half a tolerance apart whose cached boxes
  // are exact: they lie on each other within the tolerance.
  YCrv* a = Seg(3, {0, 0, 0}, {4, 0, 0});
  YCrv* b = Seg(3, {0, 0.5e-6, 0}, {4, 0.5e-6, 0});
  const double ba[6] = {0, 0, 0, 4, 0, 0}, bb[6] = {0, 0.5e-6, 0, 4, 0.5e-6, 0};
  for (int i = 0; i < 6; ++i) {
    a->box[i] = ba[i];
    b->box[i] = bb[i];
  }
  a->box_effect = b->box_effect = YEFFECT;
  ASSERT_EQ(Run(3, a, b), 0);
  EXPECT_EQ(num_, 1);
  EXPECT_NEAR(r1_[0].ts, 0, 1e-9);
  EXPECT_NEAR(r1_[0].te, 4, 1e-9);
}

TEST_F(CommonEntryTest, PlaneSegmentsByTheGeneralMethod) {
  struct Case {
    const char* name;
    V3 p1, q1, p2, q2;
    int status;
    double r1[2], r2[2];
    bool projects;  // unpaired ends are projected onto the other curve
  } cases[] = {
      {"equal, same way", {0, 0, 0}, {3, 4, 0}, {0, 0, 0}, {3, 4, 0}, 0, {0, 5}, {0, 5}, false},
      {"equal, opposite", {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {0, 0, 0}, 0, {0, 5}, {5, 0}, false},
      {"touching end to end", {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {6, 8, 0}, 1, {}, {}, true},
      {"short inside long", {0, 0, 0}, {6, 8, 0}, {3, 4, 0}, {4.5, 6, 0}, 0, {5, 7.5}, {0, 2.5},
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* a = Seg(2, k.p1, k.q1);
    YCrv* b = Seg(2, k.p2, k.q2);
    ASSERT_EQ(Run(2, a, b), k.status);
    if (k.status == 0) {
      ASSERT_EQ(num_, 1);
      EXPECT_EQ(r1_[0].range_flag, YBND);
      EXPECT_NEAR(r1_[0].ts, k.r1[0], 1e-9);
      EXPECT_NEAR(r1_[0].te, k.r1[1], 1e-9);
      EXPECT_NEAR(r2_[0].ts, k.r2[0], 1e-9);
      EXPECT_NEAR(r2_[0].te, k.r2[1], 1e-9);
    } else {
      EXPECT_EQ(num_, 0);
    }
    Release(a);
    Release(b);
  }
}

TEST_F(CommonEntryTest, CirclesAndArcs) {
  // A whole circle and an arc across its seam: one pair after the merge,
  // the circle's range starting one period below its base interval.
  YCrv* c = Circle(3, {0, 0, 0}, 2.0);
  YCrv* arc = Arc(3, {0, 0, 0}, 2.0, 5.28, 7.28);
  ASSERT_EQ(Run(3, c, arc), 0);
  ASSERT_EQ(num_, 1);
  EXPECT_NEAR(r1_[0].ts, 5.28 - kTwoPi, 1e-6);
  EXPECT_NEAR(r1_[0].te, 7.28 - kTwoPi, 1e-6);
  ctest::ExpectNearV(ctest::At(c, r1_[0].ts), ctest::At(arc, r2_[0].ts), 1e-6, "start");
  ctest::ExpectNearV(ctest::At(c, r1_[0].te), ctest::At(arc, r2_[0].te), 1e-6, "end");
  // Two whole circles of opposite orientation.
  YCrv* d = Circle(3, {0, 0, 0}, 2.0, {0, 0, -1});
  ASSERT_EQ(Run(3, c, d), 0);
  ASSERT_EQ(num_, 1);
  EXPECT_EQ(r1_[0].range_flag, YALL);
  EXPECT_EQ(r2_[0].range_flag, YRALL);
}

}  // namespace

// ---------------------------------------------------------------------------
// The classification method
// ---------------------------------------------------------------------------

namespace {

class CommonClassTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
  YCrv* Half(const V3& p, const V3& d, int flag, double b) {
    YCrv* c = Line(3, p, d);
    c->ltyp = YHINFLIN;
    c->prm_range_p->range_flag = static_cast<YeRangeFlag>(flag);
    c->prm_range_p->ts = c->prm_range_p->te = b;
    return c;
  }
};

TEST_F(CommonClassTest, ClassesAndOrderByTheNumberOfEnds) {
  YCrv* seg = Seg(3, {0, 0, 0}, {1, 0, 0});
  YCrv* half = Half({0, 0, 0}, {1, 0, 0}, YLBND, 0.0);
  YCrv* line = Line(3, {0, 0, 0}, {1, 0, 0});
  YCrv* circle = Circle(3, {0, 0, 0}, 1.0);
  YCrv* arc = Arc(3, {0, 0, 0}, 1.0, 0.5, 2.0);
  struct Case {
    const char* name;
    YCrv *a, *b;
    int cls, swap;
  } cases[] = {
      {"segment, segment", seg, seg, 6, 0},     {"segment, half line", seg, half, 5, 0},
      {"half line, segment", half, seg, 5, 1},  {"half, half", half, half, 4, 0},
      {"segment, line", seg, line, 3, 0},       {"line, segment", line, seg, 3, 1},
      {"segment, circle", seg, circle, 3, 0},   {"circle, half line", circle, half, 2, 1},
      {"half line, line", half, line, 2, 0},    {"line, line", line, line, 1, 0},
      {"circle, line", circle, line, 1, 1},     {"line, circle", line, circle, 1, 0},
      {"circle, circle", circle, circle, 1, 0}, {"arc, segment: open first", arc, seg, 6, 1},
      {"segment, arc", seg, arc, 6, 0},
  };
  for (const Case& k : cases) {
    int cls = 0;
    EXPECT_EQ(ykccA0(k.a, k.b, &cls), k.swap) << k.name;
    EXPECT_EQ(cls, k.cls) << k.name;
  }
}

TEST_F(CommonClassTest, JoiningValidSpans) {
  YaPrmRange c[3] = {{YBND, 0, 1}, {YBND, 1, 2}, {YBND, 2, 3}};
  struct Case {
    const char* name;
    int flags[3];
    int num;
    double r[2][2];
  } cases[] = {
      {"none", {0, 0, 0}, 0, {}},
      {"one", {0, 1, 0}, 1, {{1, 2}}},
      {"two that touch", {1, 1, 0}, 1, {{0, 2}}},
      {"two apart", {1, 0, 1}, 2, {{0, 1}, {2, 3}}},
      {"three", {1, 1, 1}, 1, {{0, 3}}},
  };
  for (const Case& k : cases) {
    YaPrmRange out[2] = {};
    int num = 0;
    int flags[3] = {k.flags[0], k.flags[1], k.flags[2]};
    EXPECT_EQ(ykccA4(3, c, flags, &num, out), 0);
    ASSERT_EQ(num, k.num) << k.name;
    for (int i = 0; i < num; ++i) {
      EXPECT_EQ(out[i].ts, k.r[i][0]) << k.name;
      EXPECT_EQ(out[i].te, k.r[i][1]) << k.name;
    }
  }
}

TEST_F(CommonClassTest, ArgumentChecksAndResults) {
  YCrv* a = Seg(3, {0, 0, 0}, {6, 0, 0});
  YCrv* b2 = Seg(2, {0, 0, 0}, {6, 0, 0});
  YaPrmRange r1[2], r2[2];
  int num = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ykcc00Old(4, a, a, tol_, &num, r1, r2), -1);
  EXPECT_EQ(ykcc00Old(3, a, b2, tol_, &num, r1, r2), -40);
  tol_[0] = 0;
  EXPECT_EQ(ykcc00Old(3, a, a, tol_, &num, r1, r2), -2);
  testing::internal::GetCapturedStdout();
  tol_[0] = 1e-6;
  // Two segments overlapping in part, opposite ways: one pair, alike.
  YCrv* b = Seg(3, {10, 0, 0}, {4, 0, 0});
  ASSERT_EQ(ykcc00Old(3, a, b, tol_, &num, r1, r2), 0);
  ASSERT_EQ(num, 1);
  EXPECT_NEAR(r1[0].ts, 4, 1e-9);
  EXPECT_NEAR(r1[0].te, 6, 1e-9);
  ctest::ExpectNearV(ctest::At(a, r1[0].ts), ctest::At(b, r2[0].ts), 1e-6, "start");
  ctest::ExpectNearV(ctest::At(a, r1[0].te), ctest::At(b, r2[0].te), 1e-6, "end");
  // Two coinciding infinite lines, opposite ways.
  YCrv* l1 = Line(3, {0, 0, 0}, {1, 0, 0});
  YCrv* l2 = Line(3, {3, 0, 0}, {-1, 0, 0});
  ASSERT_EQ(ykcc00Old(3, l1, l2, tol_, &num, r1, r2), 0);
  EXPECT_EQ(r1[0].range_flag, YALL);
  EXPECT_EQ(r2[0].range_flag, YRALL);
}

}  // namespace
