// Parameters on break points.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(PeriodFold, TableOfCases) {
  struct Case {
    double ts, te, tin, period;
    int term;
    int status;
    double tout;
  } cases[] = {
      // Closed range of one full period: ends within eps.
      {0, 2 * kPi, 2 * kPi + 1e-9, 2 * kPi, 0, 2, 2 * kPi},
      {0, 2 * kPi, 2 * kPi + 1e-9, 2 * kPi, 1, 1, 0},
      {0, 2 * kPi, -1e-9, 2 * kPi, 0, 1, 0},
      {0, 2 * kPi, -1e-9, 2 * kPi, 2, 2, 2 * kPi},
      // Range 0..1 of a curve of period 4.
      {0, 1, 4.5, 4, 0, 0, 0.5},
      {0, 1, -0.5, 4, 0, 3, -0.5},
      {0, 1, 2.6, 4, 0, 3, -1.4},
      {0, 1, 2.4, 4, 0, 3, 2.4},
      {0, 1, 2.5, 4, 0, 3, 2.5},
      {0, 1, 0.3, 4, 0, 0, 0.3},
      // Moved by whole periods onto an end.
      {0, 1, 8.0, 4, 0, 1, 0},
      {0, 1, 5.0, 4, 0, 2, 1},
      {0, 1, -7.0, 4, 0, 2, 1},
      // A moved value within eps of both ends of a closed range.
      {0, 4, 8.0 + 1e-9, 4, 2, 2, 4},
      {0, 4, 8.0 + 1e-9, 4, 0, 1, 0},
      {0, 4, 12.0 - 1e-9, 4, 2, 2, 4},
  };
  for (const Case& c : cases) {
    double out = -1234.5;
    EXPECT_EQ(zbpr00(c.ts, c.te, c.tin, c.period, c.term, 1e-8, &out), c.status)
        << "tin=" << c.tin << " term=" << c.term;
    EXPECT_NEAR(out, c.tout, 1e-12) << "tin=" << c.tin << " term=" << c.term;
  }
  // Exactly ts + eps is inside.
  double out = 0;
  EXPECT_EQ(zbpr00(0, 1, 0.25, 4, 0, 0.25, &out), 0);
  EXPECT_EQ(out, 0.25);
}

TEST(PeriodFold, Failures) {
  double out = -1234.5;
  EXPECT_EQ(zbpr00(1, 0, 0.5, 4, 0, 1e-8, &out), -1);
  EXPECT_EQ(zbpr00(0, 1, 0.5, 4, 0, 0.0, &out), -3);
  EXPECT_EQ(zbpr00(0, 1, 0.5, 1e-9, 0, 1e-8, &out), -2);
  EXPECT_EQ(out, -1234.5);
}

TEST(SegmentParameter, FromParameter) {
  const double brk[] = {0, 1, 2, 3, 4};
  struct Case {
    double prm;
    int form, term;
    int status, seg;
    double rel;
  } cases[] = {
      {2.0, YOPEN, 0, 0, 2, 1.0},          // on an interior break: the left segment
      {2.0 + 1e-10, YOPEN, 0, 0, 2, 1.0},  // less than eps above it: still the left one
      {2.5, YOPEN, 0, 0, 3, 0.5},
      {0.0, YOPEN, 0, 0, 1, 0.0},
      {4.0, YOPEN, 0, 0, 4, 1.0},
      {4.5, YOPEN, 0, 2, 4, 1.5},
      {4.5, YOPEN, 1, 1, 4, 1.0},
      {-0.25, YOPEN, 0, 2, 1, -0.25},
      {-0.25, YOPEN, 1, 1, 1, 0.0},
      {4.0 + 1e-9, YOPEN, 0, 0, 4, 1.0},
      {5.5, YPERIODIC, 0, 0, 2, 0.5},      // folded by the period 4
      {-0.5, YPERIODIC, 0, 0, 4, 0.5},
      {0.7, YOPEN, 0, 0, 1, 0.7},
      {3.2, YOPEN, 0, 0, 4, 0.2},
  };
  for (const Case& c : cases) {
    int seg = -1;
    double rel = -99;
    EXPECT_EQ(zbpr01(5, brk, c.prm, c.form, c.term, 1e-8, &seg, &rel), c.status) << "prm=" << c.prm;
    EXPECT_EQ(seg, c.seg) << "prm=" << c.prm;
    EXPECT_NEAR(rel, c.rel, 1e-9) << "prm=" << c.prm;
  }
  // A segment not longer than eps gives relative parameter 0.
  const double shortseg[] = {0, 1, 1.05, 2};
  int seg = 0;
  double rel = -1;
  EXPECT_EQ(zbpr01(4, shortseg, 1.12, YOPEN, 0, 0.1, &seg, &rel), 0);
  EXPECT_EQ(seg, 2);
  EXPECT_EQ(rel, 0.0);
  EXPECT_EQ(zbpr01(1, shortseg, 1.5, YOPEN, 0, 1e-8, &seg, &rel), -1);
}

TEST(SegmentParameter, ToParameter) {
  const double brk[] = {0, 1, 2, 3, 4};
  struct Case {
    int seg;
    double rel;
    int form, term;
    int status;
    double prm;
  } cases[] = {
      {0, 0.5, YPERIODIC, 0, 0, 3.5},   // segment 0 is segment 4
      {5, 0.5, YPERIODIC, 0, 0, 0.5},   // segment 5 is segment 1
      {-1, 0.5, YPERIODIC, 0, 0, 2.5},  // segment -1 is segment 3
      {8, 0.25, YPERIODIC, 0, 0, 3.25},
      {2, 0.5, YOPEN, 0, 0, 1.5},
      {4, 1.5, YOPEN, 0, 2, 4.5},
      {4, 1.5, YOPEN, 1, 1, 4.0},
      {1, -0.5, YOPEN, 1, 1, 0.0},
      {1, -0.5, YOPEN, 0, 2, -0.5},
      {4, 1.5, YPERIODIC, 0, 0, 4.5},   // never clamped when periodic
  };
  for (const Case& c : cases) {
    double prm = -99;
    EXPECT_EQ(zbpr02(5, brk, c.seg, c.rel, c.form, c.term, 1e-8, &prm), c.status) << c.seg;
    EXPECT_NEAR(prm, c.prm, 1e-12) << c.seg;
  }
  // An open curve has no segment 0 or 5.
  double prm = -99;
  EXPECT_EQ(zbpr02(5, brk, 0, 0.5, YOPEN, 0, 1e-8, &prm), -1);
  EXPECT_EQ(zbpr02(5, brk, 5, 0.5, YOPEN, 0, 1e-8, &prm), -1);
  EXPECT_EQ(prm, -99);
}

TEST(SortedInterval, TableOfCases) {
  const double a[] = {0, 1, 2, 3, 4, 5};
  struct Case {
    double prm;
    int status, idx;
  } cases[] = {
      {2.0 + 1e-10, 3, 2}, {2.5, 0, 3}, {0.5, 0, 1}, {4.5, 0, 5}, {-1, 1, 0},
      {0 - 1e-10, 3, 0},   {6, 2, 5},   {5, 3, 5},   {3.0, 3, 3}, {1.0, 3, 1},
  };
  for (const Case& c : cases) {
    int idx = -1;
    EXPECT_EQ(zbpr03(6, a, c.prm, 1e-8, &idx), c.status) << c.prm;
    EXPECT_EQ(idx, c.idx) << c.prm;
  }
  int idx = -1;
  const double two[] = {0, 1};
  EXPECT_EQ(zbpr03(2, two, 0.5, 1e-8, &idx), 0);
  EXPECT_EQ(idx, 1);
  idx = 7;
  EXPECT_EQ(zbpr03(1, a, 0.5, 1e-8, &idx), -1);
  EXPECT_EQ(idx, 0);
  idx = 7;
  EXPECT_EQ(zbpr03(6, a, 0.5, -1e-8, &idx), -2);
  EXPECT_EQ(idx, 0);
}

TEST(PeriodWrap, IntoHalfOpenPeriod) {
  struct Case {
    double a, b, v, w;
    int n;
  } cases[] = {
      {0, 4, 5, 1, 1}, {0, 4, -1, 3, -1}, {1, 3, 3, 1, 1}, {1, 3, 1, 1, 0}, {-2, 2, 13, 1, 3},
  };
  for (const Case& c : cases) {
    double w = -99;
    int n = -99;
    ASSERT_EQ(zwtseprG0(c.a, c.b, c.v, &w, &n), 0);
    EXPECT_NEAR(w, c.w, 1e-12);
    EXPECT_EQ(n, c.n);
    ASSERT_EQ(zqPrdWrap(c.a, c.b, c.v, &w, &n), 0);
    EXPECT_NEAR(w, c.w, 1e-12);
  }
  double w = -99;
  int n = -99;
  EXPECT_EQ(zwtseprG0(2, 2, 5, &w, &n), -1);
  EXPECT_EQ(zqPrdWrap(2, 2, 5, &w, &n), -1);
  // Far more periods than an int counts, or not a number.
  EXPECT_EQ(zwtseprG0(0, 1e-12, 1e9, &w, &n), -1);
  EXPECT_EQ(zwtseprG0(0, 1, std::nan(""), &w, &n), -1);
  EXPECT_EQ(w, -99);
  EXPECT_EQ(n, -99);
}

}  // namespace
