// Close ranges of two curves: the argument checks of the entry, two line
// segments against ranges read off their end points, two free curves (the
// cubic and the general worker) against ranges known from how the curves
// were made, the duplicate removal on hand-made records, and the
// control-point box of a free curve against the control points themselves
// and against sampled curve points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::V3;

class CloseRangeTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
  double r1_[8][2] = {}, r2_[8][2] = {};
  int num_ = -1;
  int Run(int dim, YCrv* a, YCrv* b, double chk, int max_num = 8) {
    return ykcc05(dim, a, b, chk, tol_, max_num, &num_, r1_, r2_);
  }
  // Straight cubic Bezier-segmented curve from p to q in nsgm segments,
  // breaks 0 .. nsgm.
  YCrv* StraightCubic(const V3& p, const V3& q, int nsgm) {
    std::vector<double> cp, brk;
    const int ncp = 3 * nsgm + 1;
    for (int i = 0; i < ncp; ++i) {
      const double s = static_cast<double>(i) / (ncp - 1);
      for (int c = 0; c < 3; ++c) cp.push_back(p[c] + s * (q[c] - p[c]));
    }
    for (int i = 0; i <= nsgm; ++i) brk.push_back(i);
    return Bezier(3, 3, nsgm, cp.data(), brk.data());
  }
};

TEST_F(CloseRangeTest, ArgumentChecks) {
  YCrv* s = Seg(3, {0, 0, 0}, {1, 0, 0});
  YCrv* c = Circle(3, {0, 0, 0}, 1.0);
  struct Case {
    const char* name;
    int dim;
    YCrv *a, *b;
    double chk, t0, t1;
    int max_num;
    int status;
  } cases[] = {
      {"dim 4", 4, s, s, 0.1, 1e-6, 1e-6, 8, -1},
      {"null curve", 3, nullptr, s, 0.1, 1e-6, 1e-6, 8, -99},
      {"chk_dist 0", 3, s, s, 0.0, 1e-6, 1e-6, 8, -2},
      {"distance tolerance 0", 3, s, s, 0.1, 0.0, 1e-6, 8, -31},
      {"angle tolerance 0", 3, s, s, 0.1, 1e-6, 0.0, 8, -31},
      {"max_num 0", 3, s, s, 0.1, 1e-6, 1e-6, 0, -3},
      {"a circle", 3, s, c, 0.1, 1e-6, 1e-6, 8, -99},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double tol[2] = {k.t0, k.t1};
    num_ = 5;
    EXPECT_EQ(ykcc05(k.dim, k.a, k.b, k.chk, tol, k.max_num, &num_, r1_, r2_), k.status);
    EXPECT_EQ(num_, 0);
  }
}

TEST_F(CloseRangeTest, TwoLineSegments) {
  struct Case {
    const char* name;
    V3 p1, q1, p2, q2;
    double chk;
    int status;
    double r1[2], r2[2];
  } cases[] = {
      // crv2 runs from x = 15 down to x = 5: the overlap 5..10, range2
      // following crv2 downwards from its parameter 10 to 5.
      {"collinear overlap, opposite", {0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {5, 0, 0}, 0.01, 0,
       {5, 10}, {10, 5}},
      {"parallel within chk_dist", {0, 0, 0}, {10, 0, 0}, {2, 0.005, 0}, {7, 0.005, 0}, 0.01, 0,
       {2, 7}, {0, 5}},
      {"all four ends paired", {0, 0, 0}, {10, 0, 0}, {0, 0.001, 0}, {10, 0.001, 0}, 0.01, 0,
       {0, 10}, {0, 10}},
      {"touching at one end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}, 0.01, 1, {}, {}},
      {"apart", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0.01, 1, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* a = Seg(3, k.p1, k.q1);
    YCrv* b = Seg(3, k.p2, k.q2);
    ASSERT_EQ(Run(3, a, b, k.chk), k.status);
    if (k.status == 0) {
      ASSERT_EQ(num_, 1);
      EXPECT_NEAR(r1_[0][0], k.r1[0], 1e-9);
      EXPECT_NEAR(r1_[0][1], k.r1[1], 1e-9);
      EXPECT_NEAR(r2_[0][0], k.r2[0], 1e-9);
      EXPECT_NEAR(r2_[0][1], k.r2[1], 1e-9);
    } else {
      EXPECT_EQ(num_, 0);
    }
    Release(a);
    Release(b);
  }
}

// A wavy cubic (2 segments, breaks 0, 1, 2) and a wavy quartic (2
// segments, breaks 0, 1, 2), for the two free-curve workers.
const double kCubicCp[] = {0, 0, 0, 1, 1, 0, 2, -1, 0.5, 3, 0, 0, 4, 1, 0, 5, -1, 0, 6, 0, 0};
const double kQuarticCp[] = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 1, 0.5, 4, 0, 0,
                             5, -1, 0, 6, 1, 0, 7, -1, 0, 8, 0, 0};
const double kBrk2[] = {0, 1, 2};

TEST_F(CloseRangeTest, IdenticalFreeCurvesGiveOneRangeOverBoth) {
  struct Case {
    const char* name;
    int deg;
    const double* cp;
  } cases[] = {{"cubic worker", 3, kCubicCp}, {"general worker", 4, kQuarticCp}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* a = Bezier(3, k.deg, 2, k.cp, kBrk2);
    YCrv* b = Bezier(3, k.deg, 2, k.cp, kBrk2);
    ASSERT_EQ(Run(3, a, b, 1e-6), 0);
    ASSERT_EQ(num_, 1);
    EXPECT_DOUBLE_EQ(r1_[0][0], 0.0);
    EXPECT_DOUBLE_EQ(r1_[0][1], 2.0);
    EXPECT_DOUBLE_EQ(r2_[0][0], 0.0);
    EXPECT_DOUBLE_EQ(r2_[0][1], 2.0);
    Release(a);
    Release(b);
  }
}

TEST_F(CloseRangeTest, FreeCurvesCrossingOnceHaveNoCloseRange) {
  // Along x and along y, crossing at (1.3, 0, 0) between check points.
  YCrv* a = StraightCubic({0, 0, 0}, {3, 0, 0}, 2);
  YCrv* b = StraightCubic({1.3, -1, 0}, {1.3, 2, 0}, 2);
  EXPECT_EQ(Run(3, a, b, 1e-6), 1);
  EXPECT_EQ(num_, 0);
}

TEST_F(CloseRangeTest, ParallelFreeCurvesWithinChkDistOnBothWorkers) {
  // Both straight along x, 0.005 apart with chk_dist 0.01: the segments'
  // control-point boxes are apart, the curves are close all along.
  const double cpA[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  const double cpB[] = {0, 0.005, 0, 1, 0.005, 0, 2, 0.005, 0, 3, 0.005, 0, 4, 0.005, 0};
  const double brk1[] = {0, 1};
  struct Case {
    const char* name;
    YCrv *a, *b;
  } cases[] = {
      {"cubic worker", StraightCubic({0, 0, 0}, {4, 0, 0}, 2),
       StraightCubic({0, 0.005, 0}, {4, 0.005, 0}, 2)},
      {"general worker", Bezier(3, 4, 1, cpA, brk1), Bezier(3, 4, 1, cpB, brk1)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(Run(3, k.a, k.b, 0.01), 0);
    ASSERT_EQ(num_, 1);
    const double end = k.a->prm_range_p->te;
    EXPECT_NEAR(r1_[0][0], 0.0, 1e-9);
    EXPECT_NEAR(r1_[0][1], end, 1e-9);
    // The matching points on the second curve lie 0.005 off the first's.
    const V3 s = ctest::At(k.b, r2_[0][0]), e = ctest::At(k.b, r2_[0][1]);
    EXPECT_NEAR(s[0], 0.0, 1e-6);
    EXPECT_NEAR(e[0], 4.0, 1e-6);
  }
}

TEST_F(CloseRangeTest, MarkingOneSegmentAgainstTheOtherCurve) {
  // A along x from 0 to 6, B along x 0.005 above it from 1.5 to 7.5 (both
  // two cubic segments, breaks 0, 1, 2, so B's parameter of x is
  // (x - 1.5) / 3). Records: 4 per segment and the end.
  YCrv* a = StraightCubic({0, 0, 0}, {6, 0, 0}, 2);
  YCrv* b = StraightCubic({1.5, 0.005, 0}, {7.5, 0.005, 0}, 2);
  YChkPnt ra[9] = {}, rb[9] = {};
  for (int i = 0; i < 9; ++i) {
    const double t = i * 0.25;
    ra[i][0] = t;
    ra[i][2] = 3 * t;
    rb[i][0] = 1.0e50;
    rb[i][1] = t;
    rb[i][2] = 1.5 + 3 * t;
    rb[i][3] = 0.005;
  }
  int list[2] = {0, 1};
  ASSERT_EQ(ykcc05E2(3, a, b, 0, ra, 2, list, rb, 0.01, tol_, 1), 0);
  // Segment 0 of A: records 0..4 (x = 0, 0.75, 1.5, 2.25, 3). Those at x <
  // 1.5 have B's nearest point at its start, 0.005 off only at x = 1.5.
  for (int i = 0; i < 5; ++i) {
    const double x = 3 * ra[i][0];
    SCOPED_TRACE(i);
    if (x < 1.5 - 0.01) {
      EXPECT_EQ(ra[i][8], 0.0);
    } else {
      EXPECT_EQ(ra[i][8], 1.0);
      EXPECT_NEAR(ra[i][1], (x - 1.5) / 3.0, 1e-9);
    }
  }
  // Records of the next segment are left alone.
  for (int i = 5; i < 9; ++i) EXPECT_EQ(ra[i][8], 0.0);
}

TEST_F(CloseRangeTest, RangeWalkOverMarkedRuns) {
  // Records at t1 = x (P = (x, 0, 0)), t2 = 10 x, marks as given; the free
  // curve rule with tol[0] 0.5 and room for max_num ranges.
  struct Case {
    const char* name;
    const char* marks;  // one character per record at x = 0, 1, 2, ...
    int max_num;
    int status;
    int num;
    double r1[2][2];
  } cases[] = {
      {"one run", "0111100", 8, 0, 1, {{1, 4}}},
      {"two runs", "1100110", 8, 0, 2, {{0, 1}, {4, 5}}},
      {"max_num stops the walk", "1100110", 1, 0, 1, {{0, 1}}},
      {"a lone mark joins the next across a gap", "0100010", 8, 0, 1, {{1, 5}}},
      {"a run to the last record", "0000111", 8, 0, 1, {{4, 6}}},
      {"lone marks only", "0100000", 8, 1, 0, {}},
      {"nothing marked", "0000000", 8, 1, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int n = static_cast<int>(std::string(k.marks).size());
    std::vector<double> buf(9 * n, 0.0);
    auto* recs = reinterpret_cast<YChkPnt*>(buf.data());
    for (int i = 0; i < n; ++i) {
      recs[i][0] = i;
      recs[i][1] = 10.0 * i;
      recs[i][2] = i;
      recs[i][8] = k.marks[i] == '1' ? 1.0 : 0.0;
    }
    int num = -1;
    double r1[8][2], r2[8][2];
    EXPECT_EQ(ykcc05Walk(n, recs, 0, 1, YkccRule::kFree, 3, 0.5, k.max_num, &num, r1, r2),
              k.status);
    ASSERT_EQ(num, k.num);
    for (int i = 0; i < num; ++i) {
      EXPECT_EQ(r1[i][0], k.r1[i][0]);
      EXPECT_EQ(r1[i][1], k.r1[i][1]);
      EXPECT_EQ(r2[i][0], 10.0 * k.r1[i][0]);
      EXPECT_EQ(r2[i][1], 10.0 * k.r1[i][1]);
    }
  }
}

TEST_F(CloseRangeTest, DuplicateRecordsAreRemoved) {
  // t1 and mark only; the rest zero.
  auto rec = [](YChkPnt r, double t1, double mark) {
    std::fill(r, r + 9, 0.0);
    r[0] = t1;
    r[8] = mark;
  };
  YChkPnt recs[6];
  rec(recs[0], 0.0, 1);
  rec(recs[1], 0.5, 1);
  rec(recs[2], 0.5, 0);  // unmarked after marked: removed
  rec(recs[3], 0.7, 0);
  rec(recs[4], 0.7, 1);  // marked after unmarked: the unmarked one goes
  rec(recs[5], 0.9, 0);
  int cnt = 6;
  EXPECT_EQ(ykcc05E3(&cnt, recs), 0);
  ASSERT_EQ(cnt, 4);
  const double want[4][2] = {{0.0, 1}, {0.5, 1}, {0.7, 1}, {0.9, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(recs[i][0], want[i][0]) << i;
    EXPECT_EQ(recs[i][8], want[i][1]) << i;
  }
  // An unmarked duplicate as the last record stays.
  rec(recs[0], 0.1, 1);
  rec(recs[1], 0.1, 0);
  cnt = 2;
  EXPECT_EQ(ykcc05E3(&cnt, recs), 0);
  EXPECT_EQ(cnt, 2);
}

TEST_F(CloseRangeTest, SegmentAlongAFreeCurve) {
  // A straight cubic along x from 0 to 6 and a segment on it from 1 to 4,
  // in both orders.
  YCrv* f = StraightCubic({0, 0, 0}, {6, 0, 0}, 2);
  YCrv* s = Seg(3, {1, 0, 0}, {4, 0, 0});
  ASSERT_EQ(Run(3, s, f, 1e-3), 0);
  ASSERT_EQ(num_, 1);
  EXPECT_NEAR(r1_[0][0], 0.0, 1e-6);
  EXPECT_NEAR(r1_[0][1], 3.0, 1e-6);
  ctest::ExpectNearV(ctest::At(f, r2_[0][0]), {1, 0, 0}, 1e-6, "start on f");
  ctest::ExpectNearV(ctest::At(f, r2_[0][1]), {4, 0, 0}, 1e-6, "end on f");
  ASSERT_EQ(Run(3, f, s, 1e-3), 0);
  ASSERT_EQ(num_, 1);
  ctest::ExpectNearV(ctest::At(f, r1_[0][0]), {1, 0, 0}, 1e-6, "start on f");
  ctest::ExpectNearV(ctest::At(f, r1_[0][1]), {4, 0, 0}, 1e-6, "end on f");
}

// ---------------------------------------------------------------------------
// Control-point box
// ---------------------------------------------------------------------------

class ControlBoxTest : public XccTest {
 protected:
  // Box of control points from..to (3 doubles each) of cp.
  static void CpBox(const double* cp, int from, int to, int dim, double* box) {
    for (int c = 0; c < 3; ++c) {
      box[c] = 1e300;
      box[3 + c] = -1e300;
    }
    for (int k = from; k <= to; ++k) {
      for (int c = 0; c < dim; ++c) {
        box[c] = std::min(box[c], cp[3 * k + c]);
        box[3 + c] = std::max(box[3 + c], cp[3 * k + c]);
      }
    }
    if (dim == 2) box[2] = box[5] = 0.0;
  }
  static void ExpectBox(const double* got, const double* want, const char* what) {
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << what << " [" << i << "]";
  }
};

// Three cubic segments, breaks 0, 1, 2, 3; every control point distinct.
const double kCp3[] = {0, 0, 0,  1, 2, 1,  2, -1, 3, 3, 0, -2, 4, 3, 1,
                       5, -2, 0, 6, 1, 4,  7, 0, 0,  8, 5, -1, 9, 0, 2};
const double kBrk3[] = {0, 1, 2, 3};

TEST_F(ControlBoxTest, RangesAgainstTheGoverningControlPoints) {
  YCrv* c = Bezier(3, 3, 3, kCp3, kBrk3);
  struct Case {
    const char* name;
    int flag;
    double ts, te;
    int from, to;  // control points that govern the range
  } cases[] = {
      {"whole curve by its own range", 0, 0, 0, 0, 9},
      {"exactly the middle segment", 1, 1, 2, 3, 6},
      {"inside the middle segment", 1, 1.2, 1.7, 3, 6},
      {"ends swapped", 1, 1.7, 1.2, 3, 6},
      {"across a break", 1, 0.5, 1.5, 0, 6},
      {"beyond the end: clamped", 1, 2.5, 7.0, 6, 9},
      {"ending just after the start: whole curve", 1, 0.0, 5e-7, 0, 9},
      {"one interior break: all points", 1, 1.0, 1.0, 0, 9},
  };
  for (const Case& k : cases) {
    double box[6], want[6];
    ASSERT_EQ(ykcbNx(c, k.flag, k.ts, k.te, box), 0) << k.name;
    CpBox(kCp3, k.from, k.to, 3, want);
    ExpectBox(box, want, k.name);
  }
  // Swapped ends give the same box everywhere.
  std::mt19937 rng(43);
  std::uniform_real_distribution<double> u(0.0, 3.0);
  for (int i = 0; i < 50; ++i) {
    const double a = u(rng), b = u(rng);
    double b1[6], b2[6];
    ASSERT_EQ(ykcbNx(c, 1, a, b, b1), 0);
    ASSERT_EQ(ykcbNx(c, 1, b, a, b2), 0);
    ExpectBox(b1, b2, "swapped");
    // The box holds the curve over the range.
    for (int j = 0; j <= 40; ++j) {
      const double t = std::min(a, b) + (std::max(a, b) - std::min(a, b)) * j / 40.0;
      const V3 p = ctest::At(c, t);
      for (int d = 0; d < 3; ++d) {
        EXPECT_GE(p[d], b1[d] - 1e-12);
        EXPECT_LE(p[d], b1[3 + d] + 1e-12);
      }
    }
  }
}

TEST_F(ControlBoxTest, PlaneCurveHasAFlatZ) {
  const double cp[] = {0, 0, 0, 1, 2, 0, 2, -1, 0, 3, 0, 0};
  const double brk[] = {0, 1};
  YCrv* c = Bezier(2, 3, 1, cp, brk);
  double box[6], want[6];
  ASSERT_EQ(ykcbNx(c, 0, 0, 0, box), 0);
  CpBox(cp, 0, 3, 2, want);
  ExpectBox(box, want, "plane");
}

TEST_F(ControlBoxTest, PeriodicRangeAcrossTheSeamHoldsOnlyItsPart) {
  // A closed cubic of four segments around the unit circle, breaks 0..4,
  // seam at (1, 0).
  const double k = 0.5522847498;
  const double cp[] = {1, 0, 0,  1, k, 0,  k, 1, 0,  0, 1, 0,  -k, 1, 0,  -1, k, 0, -1, 0, 0,
                       -1, -k, 0, -k, -1, 0, 0, -1, 0, k, -1, 0, 1, -k, 0, 1, 0, 0};
  const double brk[] = {0, 1, 2, 3, 4};
  YCrv* c = Bezier(3, 3, 4, cp, brk, 1);
  ASSERT_NE(c, nullptr);
  double box[6], want[6];
  // From the middle of the last segment to the middle of the first: the
  // last and the first segments' control points, right of x = 0.
  ASSERT_EQ(ykcbNx(c, 1, 3.5, 4.5, box), 0);
  CpBox(cp, 0, 3, 3, want);
  double tail[6];
  CpBox(cp, 9, 12, 3, tail);
  for (int d = 0; d < 3; ++d) {
    want[d] = std::min(want[d], tail[d]);
    want[3 + d] = std::max(want[3 + d], tail[3 + d]);
  }
  ExpectBox(box, want, "across the seam");
  for (int j = 0; j <= 40; ++j) {
    const double t = 3.5 + j / 40.0;
    const V3 p = ctest::At(c, t > 4 ? t - 4 : t);
    for (int d = 0; d < 3; ++d) {
      EXPECT_GE(p[d], box[d] - 1e-12);
      EXPECT_LE(p[d], box[3 + d] + 1e-12);
    }
  }
  // The same range given below the seam's other side.
  double box2[6];
  ASSERT_EQ(ykcbNx(c, 1, -0.5, 0.5, box2), 0);
  ExpectBox(box2, want, "given as -0.5 .. 0.5");
}

}  // namespace

// A straight free curve beside a segment along x, in both orders and in
// both knot forms (the cubic Bezier worker and the general one): the close
// range is the exact overlap of the two x ranges, read on each curve by its
// linear parametrisation.
TEST_F(CloseRangeTest, SegmentBesideAStraightFreeCurveGivesTheExactOverlap) {
  struct Case {
    const char* name;
    double f0, f1, y;  // the free curve from (f0, y) to (f1, y) over 0..1 (0..3)
    double s0, s1;     // the segment from (s0, 0) to (s1, 0), parameter x
  };
  const Case cases[] = {
      {"curve within the segment", 1, 5, 0.003, 0, 6},
      {"curve past the segment's end", 1, 7, 0.003, 0, 6},
      {"curve before the segment's start", -1, 3, -0.004, 0, 6},
      {"segment within the curve", 0, 6, 0.002, 1, 4},
      {"curve running back", 5, 1, 0.003, 0, 6},
  };
  for (const Case& k : cases) {
    for (const bool simple : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (simple ? ", simple knots" : ", Bezier"));
      YCrv* f = nullptr;
      double fend = 1.0;
      if (simple) {
        // Clamped cubic over 0..3 with simple knots; points at the Greville
        // abscissae keep the parametrisation linear.
        const double grev[6] = {0, 1.0 / 3, 1, 2, 8.0 / 3, 3};
        std::vector<double> cp;
        for (double g : grev) cp.insert(cp.end(), {k.f0 + (k.f1 - k.f0) * g / 3, k.y, 0.0});
        const double brk[4] = {0, 1, 2, 3};
        const std::int32_t mlt[4] = {4, 1, 1, 4};
        ASSERT_EQ(ygfc01(3, 3, 3, brk, mlt, 6, cp.data(), 0, tol_, &f), 0);
        Keep(f);
        fend = 3.0;
      } else {
        f = StraightCubic({k.f0, k.y, 0}, {k.f1, k.y, 0}, 1);
      }
      YCrv* s = SegT(3, {0, 0, 0}, {1, 0, 0}, k.s0, k.s1);
      // The overlap in x and its parameters on the free curve.
      const double lo = std::max(std::min(k.f0, k.f1), k.s0);
      const double hi = std::min(std::max(k.f0, k.f1), k.s1);
      auto fp = [&](double x) { return fend * (x - k.f0) / (k.f1 - k.f0); };
      const double flo = std::min(fp(lo), fp(hi)), fhi = std::max(fp(lo), fp(hi));
      ASSERT_EQ(Run(3, f, s, 0.01), 0);
      ASSERT_EQ(num_, 1);
      EXPECT_NEAR(r1_[0][0], flo, 1e-6);
      EXPECT_NEAR(r1_[0][1], fhi, 1e-6);
      EXPECT_NEAR(r2_[0][0], flo == fp(lo) ? lo : hi, 1e-6);
      EXPECT_NEAR(r2_[0][1], flo == fp(lo) ? hi : lo, 1e-6);
      ASSERT_EQ(Run(3, s, f, 0.01), 0);
      ASSERT_EQ(num_, 1);
      EXPECT_NEAR(r1_[0][0], lo, 1e-6);
      EXPECT_NEAR(r1_[0][1], hi, 1e-6);
      EXPECT_NEAR(r2_[0][0], fp(lo), 1e-6);
      EXPECT_NEAR(r2_[0][1], fp(hi), 1e-6);
    }
  }
}
