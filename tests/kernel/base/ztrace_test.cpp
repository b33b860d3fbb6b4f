// What the traced numerics write into the snap output: status reports
// with their call chain on failure and the message lines when traced.
#include <gtest/gtest.h>

#include <string>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

class ZTraceTest : public bdg_test::BdgTest {};

bool Has(const std::string& out, const std::string& what) {
  return out.find(what) != std::string::npos;
}

TEST_F(ZTraceTest, FailuresAreReportedWithTheirChain) {
  ASSERT_EQ(Start(""), 0);  // not traced: only the status reports
  double r[2] = {1, 2};
  EXPECT_EQ(zwrecSTG1(1, 2, 0, 0, r, r), -3);
  double m[16], mi[16];
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(zfmx00(p, p, m, mi), -1);
  const std::string out = Finish();
  EXPECT_EQ(out, "STATUS = -3 \nzwrecSTG1(62040)\nSTATUS = -1 \nzfmx00(61036)\n");
}

TEST_F(ZTraceTest, AnswersAreNotFailures) {
  ASSERT_EQ(Start(""), 0);
  double solv[2];
  const double sing[6] = {1, 2, 3, 2, 4, 6};
  EXPECT_EQ(zbeq00(sing, solv), 1);
  const double aa[3] = {1, 0, -2};
  double work[3], xx;
  int loop;
  EXPECT_EQ(zxccL0(2, aa, 2.0, 3.0, 1e-12, work, &xx, &loop), kZxccNoBracket);
  double m[16], mi[16];
  const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1}, f3[3] = {0, 0, -1};
  EXPECT_EQ(zfmx02(3, e1, e2, e3, e1, e1, e2, f3, e1, m, mi), 1);
  EXPECT_EQ(Finish(), "");
}

TEST_F(ZTraceTest, TracedFailuresSnapTheirMessage) {
  ASSERT_EQ(Start("SNAP ON\n61506\n62040\n61446\n61501\n"), 0);
  double m[16], mi[16];
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(zfmx01(5, p, p, 1.0, m, mi), -1);
  double r[1] = {1};
  EXPECT_EQ(zwrecSTG1(1, 1, 1, 3, r, r), -4);
  double x[3], y[3];
  EXPECT_EQ(zwcrcdA0(p, x, y), -30);
  EXPECT_EQ(zfpt05(3, 0, 3, p, r, r), -2);
  const std::string out = Finish();
  EXPECT_TRUE(Has(out, " dim error \nSTATUS = -1 \nzfmx01(61506)\n")) << out;
  EXPECT_TRUE(Has(out, "ERROR: input argument\n")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -4 \nzwrecSTG1(62040)\n")) << out;
  EXPECT_TRUE(Has(out, " zqvt04() システムエラー \nSTATUS = -30 \nzwcrcdA0(61446)\n")) << out;
  EXPECT_TRUE(Has(out, " num_pnti error \nSTATUS = -2 \nzfpt05(61501)\n")) << out;
}

TEST_F(ZTraceTest, TracedRootSearchSnapsTheBadBracket) {
  ASSERT_EQ(Start("SNAP ON\n63227\n"), 0);
  const double aa[3] = {1, 0, -2};
  double work[3], xx;
  int loop;
  EXPECT_EQ(zxccL0(2, aa, 2.0, 3.0, 1e-12, work, &xx, &loop), kZxccNoBracket);
  const std::string out = Finish();
  EXPECT_TRUE(Has(out, "*******zxccL0 : bad init ******** \n")) << out;
  EXPECT_TRUE(Has(out, "zxccL0 : status=   1 ")) << out;
}

// zqvt14 has no frame of its own: it snaps in its traced caller's frame.
void AngleCaller() {
  BDG_TRACE(70300, "AngleCaller");
  const double a[2] = {1, 0}, z[2] = {0, 0};
  double ang = 5.0;
  EXPECT_EQ(zqvt14(a, z, &ang), 1);
}

TEST_F(ZTraceTest, AngleFailureSnapsInTheCallersFrame) {
  ASSERT_EQ(Start("SNAP ON\n70300\n"), 0);
  AngleCaller();
  EXPECT_TRUE(Has(Finish(), "zqvt14: intv1 or intv2 error\n"));
  ASSERT_EQ(Start("SNAP ON\n"), 0);
  AngleCaller();
  EXPECT_FALSE(Has(Finish(), "zqvt14"));
}

}  // namespace
