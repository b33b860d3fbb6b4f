// Priority marks of point sequences on free curves, the break points of a
// curve between two parameters and the thinning of point sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using Vec = std::vector<double>;
using Marks = std::vector<std::int32_t>;

const double kTol[2] = {0.01, 0.01};

class PointMarkTest : public evaltest::EvalTest {
 protected:
  // Non-rational Bezier-segmented curve of degree m from its control points.
  YCrv* Curve(int m, const Vec& brk, const Vec& cp, int form = YOPEN) {
    FreeShape s;
    s.m = m;
    s.unimlt = m;
    s.form = form;
    s.brk = brk;
    s.cp = cp;
    return Free(s);
  }
  // Points of the curve at the parameters.
  static Vec PointsAt(const YCrv* crv, const Vec& prm) {
    Vec xyz;
    for (double t : prm) {
      const evaltest::V3 p = evaltest::CurvePoint(crv->bcrv_p, t);
      xyz.insert(xyz.end(), p.begin(), p.end());
    }
    return xyz;
  }
  // yccvAc with key points at both ends.
  static Marks Classify(const YCrv* crv, const Vec& prm, int* status = nullptr) {
    const int n = static_cast<int>(prm.size());
    const Vec xyz = PointsAt(crv, prm);
    std::vector<std::int32_t> kpt(static_cast<size_t>(n), 0);
    kpt.front() = 1;
    kpt.back() = 1;
    Vec right(static_cast<size_t>(n)), left(static_cast<size_t>(n));
    Marks pri(static_cast<size_t>(n), -1);
    const int st = yccvAc(crv, n, 0.1, xyz.data(), prm.data(), kpt.data(), right.data(),
                          left.data(), kTol, pri.data());
    if (status != nullptr) {
      *status = st;
    } else {
      EXPECT_EQ(st, 0);
    }
    return pri;
  }
};

// A straight cubic from (0,0,0) to (30,15,0), segments of equal length.
Vec StraightPoints(int nsgm) {
  Vec cp;
  for (int i = 0; i <= 3 * nsgm; ++i) {
    const double x = 10.0 * i;
    cp.insert(cp.end(), {x, 0.5 * x, 0.0});
  }
  return cp;
}

// Plane cubic segments k = 0.. over x 30k .. 30k + 30: points (30k, 0),
// (30k + 10, 0), (30k + 20, a_k), (30k + 30, 0). The curvature at a
// segment's start is a_k / 150, at its end 40 a_k / 3 / (100 + a_k^2)^1.5.
Vec BumpPoints(const Vec& a) {
  Vec cp{0.0, 0.0, 0.0};
  for (size_t k = 0; k < a.size(); ++k) {
    const double x = 30.0 * static_cast<double>(k);
    cp.insert(cp.end(), {x + 10.0, 0.0, 0.0, x + 20.0, a[k], 0.0, x + 30.0, 0.0, 0.0});
  }
  return cp;
}
double StartCurvature(double a) { return a / 150.0; }
double EndCurvature(double a) { return 40.0 * a / 3.0 / std::pow(100.0 + a * a, 1.5); }

TEST_F(PointMarkTest, TwoPointsAreBothKeyPoints) {
  const YCrv* crv = Curve(3, {0.0, 1.0}, StraightPoints(1));
  EXPECT_EQ(Classify(crv, {0.0, 1.0}), (Marks{10, 10}));
  // A curve without a first derivative has no curvature.
  const YCrv* dead = Curve(3, {0.0, 1.0}, Vec(12, 2.0));
  int st = 0;
  Classify(dead, {0.0, 0.5, 1.0}, &st);
  EXPECT_EQ(st, -30);
}

// All curvatures below 0.001: interior points 80, the ends 50; one run
// from the first point covers the sequence, its interior points become
// 100 plus the spacing step and only the ends stay at or below 59.
TEST_F(PointMarkTest, StraightCurveKeepsOnlyItsEnds) {
  const Vec brk{0.0, 1.0, 2.0, 3.0, 4.0};
  const YCrv* crv = Curve(3, brk, StraightPoints(4));
  const int n = 5;
  Vec right(n), left(n);
  Marks pri(n);
  ASSERT_EQ(yccvBb(crv, n, brk.data(), right.data(), pri.data()), 0);
  EXPECT_EQ(pri, (Marks{80, 80, 80, 80, 80}));
  for (double c : right) EXPECT_NEAR(c, 0.0, 1e-12);
  ASSERT_EQ(yccvBc(crv, n, brk.data(), right.data(), left.data(), pri.data()), 0);
  EXPECT_EQ(pri, (Marks{50, 80, 80, 80, 50}));
  const Vec xyz = PointsAt(crv, brk);
  ASSERT_EQ(yccvBd(crv, n, xyz.data(), brk.data(), 0.1, kTol, pri.data()), 0);
  EXPECT_EQ(pri, (Marks{50, 100, 100, 100, 50}));
  // Evenly spaced: both neighbours at least a tenth of the mean chord.
  EXPECT_EQ(Classify(crv, brk), (Marks{10, 101, 101, 101, 10}));
}

// Two neighbouring breaks in different curvature classes with no
// significant jump: the one with the smaller jump becomes 50.
struct JumpCase {
  const char* name;
  double a0;  // first bump; a1 = 1.2 (class 70), a2 = 1.8 (class 60)
};

class CurvatureJumpTest : public PointMarkTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(CurvatureJumpTest, SmallerJumpIsMarked) {
  const double a0 = GetParam().a0, a1 = 1.2, a2 = 1.8;
  const Vec brk{0.0, 1.0, 2.0, 3.0};
  const YCrv* crv = Curve(3, brk, BumpPoints({a0, a1, a2}));
  Vec right(4), left(4);
  Marks pri(4);
  ASSERT_EQ(yccvBb(crv, 4, brk.data(), right.data(), pri.data()), 0);
  EXPECT_NEAR(right[1], StartCurvature(a1), 1e-12);
  EXPECT_NEAR(right[2], StartCurvature(a2), 1e-12);
  ASSERT_EQ(pri[1], 70);
  ASSERT_EQ(pri[2], 60);
  ASSERT_EQ(pri[0], 70);  // no group boundary before break 1
  ASSERT_EQ(yccvBc(crv, 4, brk.data(), right.data(), left.data(), pri.data()), 0);
  // Independent jumps: |right - left| at breaks 1 and 2.
  const double d1 = std::fabs(StartCurvature(a1) - EndCurvature(a0));
  const double d2 = std::fabs(StartCurvature(a2) - EndCurvature(a1));
  EXPECT_NEAR(left[1], EndCurvature(a0), 1e-12);
  EXPECT_NEAR(left[2], EndCurvature(a1), 1e-12);
  ASSERT_LT(d1, 0.01);
  ASSERT_LT(d2, 0.05);
  ASSERT_NE(d1, d2);
  Marks want{50, 70, 60, 50};
  want[d2 < d1 ? 2 : 1] = 50;
  EXPECT_EQ(pri, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurvatureJumpTest,
                         ::testing::Values(JumpCase{"SecondSmaller", 1.2},
                                           JumpCase{"FirstSmaller", 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A significant jump marks its own point at once.
TEST_F(PointMarkTest, SignificantJumpMarksThePoint) {
  const Vec brk{0.0, 1.0, 2.0, 3.0};
  // Break 1: right 2.4 / 150 = 0.016 against left near 0 (a0 = 0.05).
  const YCrv* crv = Curve(3, brk, BumpPoints({0.05, 2.4, 2.4}));
  Vec right(4), left(4);
  Marks pri(4);
  ASSERT_EQ(yccvBb(crv, 4, brk.data(), right.data(), pri.data()), 0);
  EXPECT_EQ(pri, (Marks{80, 60, 60, 60}));
  ASSERT_EQ(yccvBc(crv, 4, brk.data(), right.data(), left.data(), pri.data()), 0);
  EXPECT_EQ(pri, (Marks{50, 50, 60, 50}));
}

// A curved point very near a key point gives way; a mark of 100 or more
// is kept.
TEST_F(PointMarkTest, NearNeighboursOfKeyPoints) {
  const Vec brk{0.0, 1.0, 2.0};
  const YCrv* bent = Curve(3, brk, BumpPoints({20.0, 20.0}));
  const Vec prm{0.0, 1e-6, 0.5, 1.0, 1.5, 2.0};
  const Marks pri = Classify(bent, prm);
  EXPECT_EQ(pri[0], 10);
  EXPECT_EQ(pri[1], 100);  // 60 + 3 before, within the tolerances of point 0
  EXPECT_EQ(pri[5], 10);

  const YCrv* flat = Curve(3, {0.0, 1.0, 2.0}, StraightPoints(2));
  const Marks fm = Classify(flat, prm);
  EXPECT_EQ(fm.front(), 10);
  EXPECT_GE(fm[1], 100);  // already 100 or more: kept
  EXPECT_EQ(fm[1], 103);  // one near and one far neighbour
}

// Groups of equal marks and the runs that follow a chord.
TEST(PointMarkGroups, GroupsAndRuns) {
  int e = -7, g = -7;
  const Marks m{50, 70, 70, 70, 80, 50};
  EXPECT_EQ(yccvCc(6, 0, m.data(), &e, &g), 0);
  EXPECT_EQ(g, 70);
  EXPECT_EQ(e, 4);
  const Marks m2{50, 50, 80};
  EXPECT_EQ(yccvCc(3, 0, m2.data(), &e, &g), 0);
  EXPECT_EQ(g, 50);
  EXPECT_EQ(e, 2);
  const Marks m3{50, 50, 50};  // no other mark follows: the group ends on the last point
  EXPECT_EQ(yccvCc(3, 0, m3.data(), &e, &g), 0);
  EXPECT_EQ(e, 2);
  const Marks m4{70, 80, 80};
  e = g = -7;
  EXPECT_EQ(yccvCc(3, 0, m4.data(), &e, &g), 1);
  EXPECT_EQ(yccvCc(3, 2, m4.data(), &e, &g), 2);
  EXPECT_EQ(e, -7);

  const double tol[2] = {1e-6, 1e-6};
  const Vec line{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  int s = -1, r = -1;
  EXPECT_EQ(yccvCd(3, 0, 4, 0, line.data(), 0.1, tol, &s, &r), 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(r, 4);
  Vec bent = line;
  bent[3 * 3 + 1] = 0.12;  // the last interior point off the chord
  EXPECT_EQ(yccvCd(3, 0, 4, 0, bent.data(), 0.1, tol, &s, &r), 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(r, 3);
  bent[3 * 2 + 1] = -0.5;  // too few interior points remain
  EXPECT_EQ(yccvCd(3, 0, 4, 0, bent.data(), 0.1, tol, &s, &r), 1);
  s = r = -9;
  EXPECT_EQ(yccvCd(3, 3, 5, 0, line.data(), 0.1, tol, &s, &r), 1);
  EXPECT_EQ(s, -9);
}

// The spacing step against a tenth of the mean chord.
TEST(PointMarkSpacing, AddsOneTwoOrThree) {
  // Chords 10, 10, 0.5, 0.5, 10: mean 6.2, threshold 0.62.
  const Vec xyz{0, 0, 0, 10, 0, 0, 20, 0, 0, 20.5, 0, 0, 21, 0, 0, 31, 0, 0};
  Marks pri{50, 80, 80, 80, 80, 50};
  ASSERT_EQ(yccvBa(3, 6, xyz.data(), pri.data()), 0);
  EXPECT_EQ(pri, (Marks{50, 81, 83, 82, 83, 50}));
}

// ---------------------------------------------------------------------------
// Thinning
// ---------------------------------------------------------------------------

std::vector<int> Thin(int num, int maxpnt) {
  Vec pnt, prm;
  for (int i = 0; i < num; ++i) {
    pnt.insert(pnt.end(), {1.0 * i, 2.0 * i, 3.0 * i});
    prm.push_back(i);
  }
  EXPECT_EQ(ywivscvE0(num, maxpnt, pnt.data(), prm.data()), 0);
  std::vector<int> kept;
  for (int i = 0; i < maxpnt; ++i) {
    kept.push_back(static_cast<int>(prm[static_cast<size_t>(i)]));
    EXPECT_EQ(pnt[3 * static_cast<size_t>(i) + 2], 3.0 * prm[static_cast<size_t>(i)]);
  }
  return kept;
}

TEST(PointThinning, KeepsThePositionsOfTheRule) {
  EXPECT_EQ(Thin(13, 3), (std::vector<int>{0, 8, 12}));
  EXPECT_EQ(Thin(10, 6), (std::vector<int>{0, 1, 4, 6, 8, 9}));
  EXPECT_EQ(Thin(7, 2), (std::vector<int>{0, 6}));
  // Every count keeps both ends and an ascending sequence.
  for (int num = 3; num <= 40; ++num) {
    for (int maxpnt = 2; maxpnt < num; ++maxpnt) {
      const std::vector<int> k = Thin(num, maxpnt);
      ASSERT_EQ(k.front(), 0);
      ASSERT_EQ(k.back(), num - 1) << num << " " << maxpnt;
      for (size_t i = 1; i < k.size(); ++i) ASSERT_LT(k[i - 1], k[i]) << num << " " << maxpnt;
    }
  }
}

// ---------------------------------------------------------------------------
// Break points between two parameters
// ---------------------------------------------------------------------------

class BreakPointTest : public PointMarkTest {
 protected:
  // The parameters listed for range (a, b); the points are checked against
  // the curve and the block is freed.
  Vec Breaks(const YCrv* crv, double a, double b, int* status = nullptr) {
    const double range[2] = {a, b};
    int n = 0;
    double* pnt = nullptr;
    double* prm = nullptr;
    const int st = ywfcpbkE0(crv, range, kTol, kTol, &n, &pnt, &prm);
    if (status != nullptr) *status = st;
    if (st != 0) {
      EXPECT_EQ(pnt, nullptr);
      EXPECT_EQ(prm, nullptr);
      return {};
    }
    EXPECT_EQ(prm, pnt + 3 * n);
    Vec out(prm, prm + n);
    for (int i = 0; i < n; ++i) {
      const evaltest::V3 p = evaltest::CurvePoint(crv->bcrv_p, prm[i]);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(pnt[3 * i + c], p[static_cast<size_t>(c)], 1e-12);
    }
    EXPECT_EQ(WmFreeWk(pnt), 0);
    return out;
  }
};

TEST_F(BreakPointTest, OpenCurveBothDirections) {
  const Vec brk{0.0, 1.0, 2.0, 3.0, 4.0};
  const YCrv* crv = Curve(3, brk, StraightPoints(4));
  EXPECT_EQ(Breaks(crv, 0.5, 2.5), (Vec{0.0, 1.0, 2.0, 3.0}));
  EXPECT_EQ(Breaks(crv, 2.5, 0.5), (Vec{3.0, 2.0, 1.0, 0.0}));
  EXPECT_EQ(Breaks(crv, 1.0 + 1e-12, 3.0), (Vec{1.0, 2.0, 3.0}));  // ends on breaks
  EXPECT_EQ(Breaks(crv, 1.2, 1.4), (Vec{1.0, 2.0}));
  // One break: the next is added, or the one before at the end; an empty
  // range counts as descending.
  EXPECT_EQ(Breaks(crv, 2.0, 2.0), (Vec{3.0, 2.0}));
  EXPECT_EQ(Breaks(crv, 4.0, 4.0), (Vec{4.0, 3.0}));
  int st = 0;
  EXPECT_TRUE(Breaks(crv, 4.5, 5.0, &st).empty());
  EXPECT_EQ(st, -9);
  EXPECT_TRUE(Breaks(crv, -2.0, -1.0, &st).empty());
  EXPECT_EQ(st, -9);
}

TEST_F(BreakPointTest, PeriodicCurveContinuesIntoTheNextPeriod) {
  const Vec brk{0.0, 1.0, 2.0, 3.0, 4.0};
  Vec cp;
  for (int i = 0; i < 12; ++i) {
    const double a = 2.0 * evaltest::kPi * i / 12.0;
    cp.insert(cp.end(), {10.0 * std::cos(a), 10.0 * std::sin(a), 0.0});
  }
  cp.insert(cp.end(), cp.begin(), cp.begin() + 3);
  const YCrv* crv = Curve(3, brk, cp, YPERIODIC);
  EXPECT_EQ(Breaks(crv, 2.5, 5.5), (Vec{2.0, 3.0, 4.0, 5.0, 6.0}));
  EXPECT_EQ(Breaks(crv, 5.5, 2.5), (Vec{6.0, 5.0, 4.0, 3.0, 2.0}));
  EXPECT_EQ(Breaks(crv, 3.5, 5.0), (Vec{3.0, 4.0, 5.0}));
  EXPECT_EQ(Breaks(crv, -0.5, 0.5), (Vec{-1.0, 0.0, 1.0}));
  EXPECT_EQ(Breaks(crv, 4.5, 5.5), (Vec{4.0, 5.0, 6.0}));
  EXPECT_EQ(Breaks(crv, 5.5, 4.5), (Vec{6.0, 5.0, 4.0}));
  EXPECT_EQ(Breaks(crv, 0.0, 4.0), (Vec{0.0, 1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(Breaks(crv, -4.0, -3.5), (Vec{-4.0, -3.0}));
  EXPECT_EQ(Breaks(crv, 4.0 - 1e-12, 5.0), (Vec{4.0, 5.0}));
}

}  // namespace
