// What the elementary geometry writes into the snap output when traced:
// failure messages with the status report, answers without one, and the
// enter and exit lines of the untraced helpers inside a traced caller.
#include <gtest/gtest.h>

#include <string>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

class GeoTraceTest : public wmtest::WmTest {
 protected:
  // Traces the given ids (and the caller 70999) into "snapout".
  void Start(const std::string& ids) {
    korvan_test::WriteFile("snapctrl", "SNAP ON\n70999\n" + ids);
    ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  }
  std::string Finish() {
    BdgFrmTrm();
    return korvan_test::ReadFile("snapout");
  }
};

void TracedCaller(double* out) {
  BDG_TRACE(70999, "geotest");
  znpcRn(10.0, 0.0, 1.0, 4.0, out);
}

void QuietCaller(double* out) {
  BDG_TRACE(70998, "geoquiet");
  znpcRn(10.0, 0.0, 1.0, 4.0, out);
}

TEST_F(GeoTraceTest, FailureMessageAndStatusReport) {
  Start("60255\n");
  const double p[3] = {1, 2, 3}, o[3] = {0, 0, 0}, tiny[3] = {0, 0, 1e-7};
  double h[3], t = 0, d = 0;
  EXPECT_EQ(zhpl00(3, p, 3, o, tiny, 1e-3, 0, h, &t, &d), -9);
  const std::string out = Finish();
  EXPECT_NE(out.find(" line vector is illegal \n"), std::string::npos) << out;
  EXPECT_NE(out.find("STATUS = -9 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("zhpl00(60255)"), std::string::npos) << out;
}

TEST_F(GeoTraceTest, AnswersAreNotReported) {
  Start("61813\n61810\n");
  const double p[3] = {0, 0, 0}, n1[3] = {0, 0, 1}, n2[3] = {0, 1e-9, 1};
  double lp[3], lv[3];
  EXPECT_EQ(zxip00(p, n1, p, n2, 1e-6, lp, lv), 1);
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(zkvt00(3, zero, n1, 0.1), 2);
  const std::string out = Finish();
  EXPECT_NE(out.find("法線ベクトルは平行\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" vector norm error\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("STATUS ="), std::string::npos) << out;
}

TEST_F(GeoTraceTest, HelpersWriteIntoTheirTracedCaller) {
  Start("");
  double a = 0, b = 0;
  TracedCaller(&a);
  QuietCaller(&b);
  const std::string out = Finish();
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 2.0);
  const std::size_t enter = out.find("enter : znpcRn\n");
  const std::size_t exit = out.find("exit  : znpcRn\n");
  ASSERT_NE(enter, std::string::npos) << out;
  ASSERT_NE(exit, std::string::npos) << out;
  EXPECT_LT(enter, exit);
  EXPECT_EQ(out.find("enter : znpcRn", exit), std::string::npos) << out;  // once only
}

}  // namespace
