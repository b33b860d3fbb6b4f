// Traced construction operations: their messages and status reports in
// the snap output, and the answers that are not reported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/construct/construct_internal.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace ctest;

class ConstructSnapTest : public korvan_test::SnapCapture<ConstructTest> {};

const double kTol[2] = {1e-6, 1e-4};

TEST_F(ConstructSnapTest, LineAndCircleMessages) {
  Start("61020\n60754\n61022\n61023\n60308");
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0}, n[3] = {0, 0, 1};
  YCrv* crv = nullptr;
  EXPECT_EQ(ygln00(3, 5, p, v, kTol, &crv), -2);
  EXPECT_EQ(ygln05(3, p, v, 1, 1, kTol, &crv), -2);
  EXPECT_EQ(ygcl00(3, p, n, 0.0, kTol, &crv), -2);
  const double p1[3] = {1, 0, 0}, lifted[3] = {0, std::sqrt(0.99), 0.1};
  EXPECT_EQ(ygcl01(3, p, n, p1, lifted, kTol, &crv), -5);
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &crv), 0);
  Keep(crv);
  int flag, dim;
  double rad, c[3], nv[3], q1[3], q2[3];
  EXPECT_EQ(ygcl02(crv, &flag, &dim, &rad, c, nv, q1, q2), -2);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "線種フラグが １または２以外")) << out;
  EXPECT_TRUE(Has(out, "始終点が一致")) << out;
  EXPECT_TRUE(Has(out, "半径が０以下")) << out;
  EXPECT_TRUE(Has(out, "中心から始点または終点方向へのベクトルと法線ベクトルが直交していない"))
      << out;
  EXPECT_TRUE(Has(out, "STATUS = -5 ")) << out;
  EXPECT_TRUE(Has(out, "ygcl01(61023)")) << out;
  EXPECT_TRUE(Has(out, "line_p")) << out;
  EXPECT_TRUE(Has(out, "ygcl02 canon sanp")) << out;
}

TEST_F(ConstructSnapTest, ThreePointAnswersAreNotReported) {
  Start("61190");
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {2, 0, 0};
  YCrv* crv = nullptr;
  EXPECT_EQ(yccl00(3, a, b, c, kTol, &crv), 3);
  EXPECT_EQ(yccl00(3, a, a, c, kTol, &crv), 2);
  EXPECT_EQ(yccl00(5, a, b, c, kTol, &crv), -1);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "入力点が同一線上")) << out;
  EXPECT_TRUE(Has(out, "point1, point2 が同一点")) << out;
  EXPECT_TRUE(Has(out, "dim error")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -1 ")) << out;
  EXPECT_FALSE(Has(out, "STATUS = 3 ")) << out;
  EXPECT_FALSE(Has(out, "STATUS = 2 ")) << out;
}

TEST_F(ConstructSnapTest, OpenEndsOfAPeriodicRequestAreNotReported) {
  Start("62730\n66212");
  const double brk[3] = {0, 1, 2};
  const double cp[21] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 2, -1, 0, 1, -1, 0, 0.5, 0, 0};
  YCrv* crv = nullptr;
  EXPECT_EQ(ygfc00(3, 3, 2, cp, brk, 1, kTol, &crv), -4);
  std::string out = Stop();
  EXPECT_TRUE(Has(out, "** 始終点距離がtolより離れている **")) << out;
  EXPECT_FALSE(Has(out, "STATUS = -4 ")) << out;

  Start("62730\n66212");
  const std::int32_t mult[3] = {3, 3, 3};
  EXPECT_EQ(ygfc01(3, 3, 2, brk, mult, 7, cp, 1, kTol, &crv), -4);
  EXPECT_EQ(ygfc00(3, 0, 2, cp, brk, 0, kTol, &crv), -2);
  out = Stop();
  EXPECT_TRUE(Has(out, "STATUS = -4 ")) << out;
  EXPECT_TRUE(Has(out, "deg")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -2 ")) << out;
}

TEST_F(ConstructSnapTest, ReversalAndTransformMessages) {
  Start("61410\n61411\n61038\n61039\n61502\n61503");
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &line), 0);
  Keep(line);
  YCrv* out_crv = nullptr;
  EXPECT_EQ(yrcv00(line, 3, &out_crv), -1);
  double zero[16] = {};
  EXPECT_EQ(yfcv00(3, line, zero), -9);
  EXPECT_EQ(yfcv05(2, line, v), -40);
  EXPECT_EQ(yfbc05(2, line->bcrv_p, v), -40);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, " crv_flag error ")) << out;
  EXPECT_TRUE(Has(out, " システム・エラー ")) << out;
  EXPECT_TRUE(Has(out, " 指示された次元と入力線の次元が異なる ")) << out;
  EXPECT_TRUE(Has(out, " 指示された次元と入力基底線の次元が異なる ")) << out;
  EXPECT_TRUE(Has(out, "yfbc00(61039)")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -9 ")) << out;
}

}  // namespace
