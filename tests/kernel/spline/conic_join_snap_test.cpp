// Traced conversions of conics and the join of curves: their failure lines
// and status reports in the snap output; outcomes that are no failure write
// their line without a status report.
#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

const double kTol[2] = {0.01, 0.0002617};

class ConicJoinSnapTest : public wmtest::WmTest {
 protected:
  void Start(const std::string& ids) {
    korvan_test::WriteFile("snapctrl", "SNAP ON\n" + ids + "\n");
    ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  }
  std::string Stop() {
    BdgFrmTrm();
    return korvan_test::ReadFile("snapout");
  }
  static bool Has(const std::string& out, const char* text) {
    return out.find(text) != std::string::npos;
  }
};

TEST_F(ConicJoinSnapTest, ConversionsWriteTheirFailureLines) {
  YCirAtr cir{};
  cir.base_x[0] = 1;
  cir.base_y[1] = 1;
  cir.radius = 1;
  YCrv* arc = nullptr;
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, o, n, 1.0, kTol, &arc), 0);
  Start("66350\n63002\n66358\n61182");
  YCrv* c = nullptr;
  EXPECT_EQ(yzcl00(3, &cir, 0, 1, 5, 0, kTol, &c), -5);
  EXPECT_EQ(yaac01(3, arc, 0, 1, kTol, &c), -3);
  double cp[3] = {1, 0, 0};
  const double bx[3] = {1, 0, 0};
  EXPECT_EQ(yzclD2(3, o, bx, bx, 1, cp, kTol), -9);
  int m = 0, ncp = 0, nsgm = 0;
  double* brk = nullptr;
  double* scp = nullptr;
  YBcrv odd = *arc->bcrv_p;
  odd.ctyp = static_cast<YeCtyp>(7);
  EXPECT_EQ(yksg01Y0(&odd, 1, 0, 1, 0, 0, &m, &ncp, &nsgm, &brk, &scp), -50);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "rep_type is illegal")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -5 ")) << out;
  EXPECT_TRUE(Has(out, "yaac01: dir error")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -3 ")) << out;
  EXPECT_TRUE(Has(out, "円座標系の法線が求まらない")) << out;
  EXPECT_TRUE(Has(out, "***** Process [yksg01Y0] *****")) << out;
  EXPECT_TRUE(Has(out, "***** Finish [yksg01Y0] *****")) << out;
  EXPECT_TRUE(Has(out, "ctyp is error")) << out;
  WmFreeCvC(arc);
}

TEST_F(ConicJoinSnapTest, JoinWritesItsLines) {
  YCrv* a = nullptr;
  YCrv* b = nullptr;
  const double p[3] = {0, 0, 0}, q[3] = {2, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  ASSERT_EQ(ygln05(3, p, x, 0, 2, kTol, &a), 0);
  ASSERT_EQ(ygln05(3, q, y, 0, 2, kTol, &b), 0);
  const double bad[2] = {0.01, 0.0};
  Start("63090\n63380");
  YCrv* r = nullptr;
  EXPECT_EQ(yjcv00(a, b, bad, &r), -31);
  EXPECT_EQ(yjcv00(a, b, kTol, &r), 1);
  double pt[6];
  EXPECT_EQ(ywgetCPJ0(a, 0, pt), -1);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "yjcv00:tol error")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -31 ")) << out;
  EXPECT_TRUE(Has(out, "connect check 1 error")) << out;
  EXPECT_FALSE(Has(out, "STATUS = 1 ")) << out;
  EXPECT_TRUE(Has(out, "ywgetCPJ0 : crv_p error")) << out;
  WmFreeCvC(a);
  WmFreeCvC(b);
}

}  // namespace
