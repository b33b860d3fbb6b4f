// Snap output of the ray test and the segment solver: the failure lines,
// the enter and exit lines of the untraced workers under their caller's
// level, and the reports of negative statuses only.
#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace xtest;

class IntersectSnapTest : public korvan_test::SnapCapture<XccTest> {};

TEST_F(IntersectSnapTest, RayTestLinesAndStatuses) {
  YCrv* circle = Circle(2, {3, 0, 0}, 1.0);
  YCrv* space = Circle(3, {3, 0, 0}, 1.0);
  Start("65800");
  double origin[2] = {0, 0}, direc[2] = {1, 0}, t1[4], t2[4], uv[12];
  int nt = 0;
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, circle, 4, -1.0, &nt, t1, t2, uv), -1);
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, space, 4, 0.0, &nt, t1, t2, uv), -2);
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, circle, 4, 0.0, &nt, t1, t2, uv), 0);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "許容誤差が負である。")) << out;
  EXPECT_TRUE(Has(out, "線の次元が２でない")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -1 ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -2 ")) << out;
  EXPECT_TRUE(Has(out, "enter : yxccR12")) << out;
  EXPECT_TRUE(Has(out, "exit  : yxccR12")) << out;
  EXPECT_TRUE(Has(out, "kekka")) << out;
}

TEST_F(IntersectSnapTest, SegmentSolverReportsOnlyFailures) {
  YCrv* a = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* b = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* line = Line(3, {0, 0, 0}, {0, 1, 0});
  Start("66474");
  double tol[2] = {1e-3, 1e-3};
  YXccInf inf[4];
  int num = 0;
  EXPECT_EQ(yxccU3(a, b, tol, &num, inf), 2);
  EXPECT_EQ(yxccU3(a, line, tol, &num, inf), -2);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "重複ケースの交点算出(DUP)")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -2 ")) << out;
  EXPECT_FALSE(Has(out, "STATUS = 2 ")) << out;
}

}  // namespace
