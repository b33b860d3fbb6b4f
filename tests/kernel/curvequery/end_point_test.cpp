// The end-point test of bounded curves: points at the start, the end, both,
// neither, and curves without ends, in the curve's own direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;

class EndPointTest : public KeepTest {};

const double kTol[2] = {1e-3, 1e-4};

struct EndCase {
  const char* name;
  double pnt[3];
  int flag;
};

void Check(const YCrv* c, const EndCase* cases, int n) {
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].name);
    int flag = -1;
    EXPECT_EQ(yktp00(c, cases[i].pnt, kTol, &flag), cases[i].flag != 0 ? 1 : 0);
    EXPECT_EQ(flag, cases[i].flag);
  }
}

TEST_F(EndPointTest, SegmentEndsInclusiveOfTheTolerance) {
  const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, p1, p2, kTol, &l), 0);
  Keep(l);
  const EndCase cases[] = {
      {"start", {0, 0, 0}, 1},
      {"end", {2, 0, 0}, 2},
      {"exactly tol from the start", {0, 0, 1e-3}, 1},
      {"just beyond tol", {0, 0, 1.001e-3}, 0},
      {"middle", {1, 0, 0}, 0},
  };
  Check(l, cases, 5);
  // Reversed: the start in the curve's own direction is the point at ts.
  std::swap(l->prm_range_p->ts, l->prm_range_p->te);
  const EndCase rev[] = {{"start of the reversed", {2, 0, 0}, 1},
                         {"end of the reversed", {0, 0, 0}, 2}};
  Check(l, rev, 2);
}

TEST_F(EndPointTest, HalfBoundedLineHasOnlyAnEnd) {
  const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, p1, p2, kTol, &l), 0);
  Keep(l);
  l->prm_range_p->range_flag = YUBND;
  const EndCase cases[] = {{"the bound end", {2, 0, 0}, 2}, {"where a start would be", {0, 0, 0}, 0}};
  Check(l, cases, 2);
}

TEST_F(EndPointTest, WholeCircleHasNoEnds) {
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  YCrv* ci = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 1.0, kTol, &ci), 0);
  Keep(ci);
  const EndCase cases[] = {{"on it", {1, 0, 0}, 4}, {"far away", {50, 50, 50}, 4}};
  Check(ci, cases, 2);
}

TEST_F(EndPointTest, ArcWhoseEndsMeetGivesBoth) {
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  const double p1[3] = {1, 0, 0};
  const double p2[3] = {std::cos(-4e-4), std::sin(-4e-4), 0};
  YCrv* a = nullptr;
  ASSERT_EQ(ygcl01(3, c, n, p1, p2, kTol, &a), 0);
  Keep(a);
  ASSERT_EQ(a->prm_range_p->range_flag, YBND);
  const EndCase cases[] = {{"at both", {1, -2e-4, 0}, 3}, {"opposite", {-1, 0, 0}, 0}};
  Check(a, cases, 2);
}

TEST_F(EndPointTest, PlaneCurveReadsOnlyXAndY) {
  const double p1[2] = {0, 0}, p2[2] = {3, 4};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(2, p1, p2, kTol, &l), 0);
  Keep(l);
  const EndCase cases[] = {{"end with a z", {3, 4, 100}, 2}};
  Check(l, cases, 1);
}

TEST_F(EndPointTest, MissingCurveFails) {
  int flag = 7;
  const double p[3] = {0, 0, 0};
  testing::internal::CaptureStdout();
  EXPECT_LT(yktp00(nullptr, p, kTol, &flag), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(flag, 0);
}

}  // namespace

namespace {

using namespace boxtest;

class EndPointRangeTest : public KeepTest {};

// A range the end inquiry refuses counts as a curve without ends: 0 and the
// flag 0, as callers of the test expect of a degenerate piece.
TEST_F(EndPointRangeTest, RefusedRangeGivesNoEnd) {
  const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, tol[2] = {1e-3, 1e-4};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, p1, p2, tol, &l), 0);
  Keep(l);
  l->prm_range_p->te = l->prm_range_p->ts;
  int flag = 9;
  testing::internal::CaptureStdout();
  EXPECT_EQ(yktp00(l, p1, tol, &flag), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(flag, 0);
}

}  // namespace
