// Traced segment forms, sub-surfaces and surfaces from patch data: their
// process lines, messages and status reports in the snap output.
#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

class SegmentSnapTest : public korvan_test::SnapCapture<wmtest::WmTest> {};

TEST_F(SegmentSnapTest, SegmentFormSnapsItsProcessAndFailures) {
  YCrv* line = WmPAlcLinC(nullptr, 1);
  line->bcrv_p->dim = 3;
  auto* a = static_cast<YLinAtr*>(line->bcrv_p->attribute_u);
  a->drc_vec[0] = 1;
  Start("61182");
  int m = 0, ncp = 0, nsgm = 0;
  double* brk = nullptr;
  double* cp = nullptr;
  ASSERT_EQ(yksg01(line->bcrv_p, 1, 0, 2, 0, 0, &m, &ncp, &nsgm, &brk, &cp), 0);
  WmFreeWk(brk);
  WmFreeWk(cp);
  line->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  EXPECT_EQ(yksg01(line->bcrv_p, 1, 0, 2, 0, 0, &m, &ncp, &nsgm, &brk, &cp), -50);
  line->bcrv_p->ctyp = YBLINE;
  EXPECT_EQ(brk, nullptr);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "***** Process [yksg01] *****")) << out;
  EXPECT_TRUE(Has(out, "***** Finish [yksg01] *****")) << out;
  EXPECT_TRUE(Has(out, "ctyp is error")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -50 ")) << out;
  WmFreeCvC(line);
}

TEST_F(SegmentSnapTest, PatchSurfaceSnapsItsInputsAndRefusals) {
  const double cp[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  const double brk[2] = {0, 1};
  const double bad[2] = {0.01, 0};
  const double tol[2] = {0.01, 0.01};
  Start("63069");
  YSrf* srf = nullptr;
  EXPECT_EQ(ygfs00(1, 1, 1, 1, cp, brk, brk, 0, 0, 0, 0, bad, &srf), -31);
  ASSERT_EQ(ygfs00(1, 1, 1, 1, cp, brk, brk, 0, 0, 0, 0, tol, &srf), 0);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "ygfs00: tol error")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -31 ")) << out;
  EXPECT_TRUE(Has(out, "ygfs00:u 方向の次数")) << out;
  EXPECT_TRUE(Has(out, "ygfs00:許容誤差")) << out;
  EXPECT_TRUE(Has(out, "ygfs00:status=")) << out;
  WmFreeSfC(srf);
}

TEST_F(SegmentSnapTest, SubSurfaceOfNothingIsReported) {
  Start("60457");
  int n[6];
  double* p[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(ykpt01(nullptr, 0, nullptr, 0, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &p[0],
                   &p[1], &p[2]),
            -9);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, " bsrf_p is NULL ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -9 ")) << out;
}

}  // namespace
