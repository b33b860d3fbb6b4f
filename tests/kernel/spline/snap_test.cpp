// Traced spline operations: their snaps, messages and status reports in the
// snap output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"

namespace {

class SplineSnapTest : public korvan_test::SnapCapture<wmtest::WmTest> {};

TEST_F(SplineSnapTest, KnotChecksWriteTheirMessages) {
  Start("66329\n61809\n66208");
  const std::int32_t mult[] = {2, 1, 1, 1};
  int uni = 0, sum = 0;
  EXPECT_EQ(zbbs96(3, 3, mult, 1, &uni, &sum), -3);
  const std::int32_t zero[] = {4, 0, 1, 4};
  EXPECT_EQ(zbbs96(3, 3, zero, 0, &uni, &sum), -3);
  double knot[12];
  const double brk[] = {0, 1, 2, 3, 4};
  EXPECT_EQ(zcfca0(brk, 4, 3, 0, 0, 11, knot), -4);
  EXPECT_EQ(zcfca0(brk, 4, 3, 1, 0, 11, knot), 0);
  int k = 0;
  EXPECT_EQ(zbbs95(3, 4, 1, nullptr, 2, &k), 0);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "周期的なのに端ノット多重度が等しくない")) << out;
  EXPECT_TRUE(Has(out, "多重度０以下の箇所がある No.")) << out;
  EXPECT_TRUE(Has(out, "tazyuudo err")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -3 ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -4 ")) << out;
  EXPECT_TRUE(Has(out, "zbbs96(66329)")) << out;
  EXPECT_TRUE(Has(out, "knot")) << out;
  EXPECT_TRUE(Has(out, "*knotno_p")) << out;
}

TEST_F(SplineSnapTest, BreakParametersSnapInputsAndResults) {
  Start("60848\n60886\n60887\n66121");
  const double brk[] = {0, 1, 2, 3, 4};
  double out_t = 0;
  int seg = 0, idx = 0;
  EXPECT_EQ(zbpr00(0, 1, 4.5, 4, 0, 1e-8, &out_t), 0);
  EXPECT_EQ(zbpr01(5, brk, 2.5, YPERIODIC, 0, 1e-8, &seg, &out_t), 0);
  EXPECT_EQ(zbpr02(5, brk, 2, 0.5, YOPEN, 0, 1e-8, &out_t), 0);
  EXPECT_EQ(zbpr03(1, brk, 0.5, 1e-8, &idx), -1);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "*tout_p")) << out;
  EXPECT_TRUE(Has(out, "prd_form : 周期的")) << out;
  EXPECT_TRUE(Has(out, "prd_form : 非周期的")) << out;
  EXPECT_TRUE(Has(out, "*no_sgm_p")) << out;
  EXPECT_TRUE(Has(out, "*prm_p")) << out;
  EXPECT_TRUE(Has(out, "num < 2でエラー")) << out;
  EXPECT_TRUE(Has(out, "zbpr03(66121)")) << out;
}

TEST_F(SplineSnapTest, PowerFormsAndCurvatureSnap) {
  Start("66459\n66460\n66461\n66381\n66385\n66387\n66388\n60999");
  // A packet table over a two-segment cubic.
  YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, 7, 2, YNRAT, YNO, YOPEN, 3);
  ASSERT_NE(crv, nullptr);
  crv->bcrv_p->dim = 3;
  YBsplAry* ary = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  for (int i = 0; i < 3; ++i) ary->brk_p[i] = i;
  for (int i = 0; i < 21; ++i) ary->bspl_cp_p[i] = std::sin(i);
  YvfcPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfcD0(3, 3, 2, &tbl), 0);
  double val[9];
  EXPECT_EQ(yvfcD1(crv->bcrv_p, tbl, 1.5, 2, 1, val), 0);
  EXPECT_EQ(yvfcD2(tbl), 0);
  // Corner forms of one bicubic patch.
  std::vector<double> net(48);
  for (int i = 0; i < 48; ++i) net[i] = std::cos(0.3 * i);
  std::vector<double> c(4 * 48);
  EXPECT_EQ(zzfs55(net.data(), 3, 3, 1, 1, 1, 1, c.data(), c.data() + 48, c.data() + 96, c.data() + 144), 0);
  EXPECT_EQ(zvfs55(3, 3, c.data(), c.data() + 48, c.data() + 96, c.data() + 144, 0.2, 0.7, 1, val), 0);
  EXPECT_EQ(zvfs55(3, 31, c.data(), c.data(), c.data(), c.data(), 0.2, 0.7, 1, val), -2);
  // Curvature at a vanishing tangent.
  const double cusp[] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
  const double brk[] = {0, 1};
  double cur = 0, nrm[3];
  EXPECT_EQ(zvfc01(3, 2, 1, cusp, brk, 0, 0.0, 1, 1e-16, 1e-16, &cur, nrm), 2);
  WmFreeCvC(crv);
  const std::string out = Stop();
  for (const char* label : {"ipkt_pp", "seg#", "coef_p", "coef1", "coef4", "val", "d1vec is zero",
                            "STATUS = -2 ", "zvfs55(66388)", "cp_ary"}) {
    EXPECT_TRUE(Has(out, label)) << label << "\n" << out;
  }
  ExpectNothingLeft();
}

}  // namespace
