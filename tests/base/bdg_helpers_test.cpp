// The small helpers of the trace facility that the other subsystems share:
// the caller-snaps test, the failure tails, the address form and the line
// of a function not built yet, each read back from a real trace run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

using bdg_test::BdgTest;

void (*g_body)() = nullptr;
bool g_callerSnaps = false;

void Traced() {
  BDG_TRACE(70300, "Traced");
  g_body();
}

// Runs body inside the traced function (tracing started by the test), ends
// tracing and gives the raw snap output between the ENTER and EXIT lines.
std::string SnapOf(void (*body)()) {
  g_body = body;
  Traced();
  BdgFrmTrm();
  const std::string out = korvan_test::ReadFile("snapout");
  const std::size_t a = out.find('\n');
  const std::size_t b = out.rfind("EXIT ");
  if (a == std::string::npos || b == std::string::npos || b < a) return out;
  return out.substr(a + 1, b - a - 1);
}

TEST_F(BdgTest, CallerSnapsFollowsTheInnermostTracedFrame) {
  ASSERT_EQ(Start("SNAP ON\n70300\n"), 0);
  EXPECT_FALSE(BdgCallerSnaps());  // no traced frame
  g_body = [] { g_callerSnaps = BdgCallerSnaps(); };
  Traced();
  EXPECT_TRUE(g_callerSnaps);
  FinishRaw();

  ASSERT_EQ(Start("SNAP ON\n"), 0);  // the function is not traced
  g_callerSnaps = true;
  Traced();
  EXPECT_FALSE(g_callerSnaps);
}

TEST_F(BdgTest, GuardGivesItsOwnTraceId) {
  ASSERT_EQ(Start(""), 0);
  std::int32_t id = 0;
  {
    BDG_TRACE(70301, "Inner");
    id = bdg_trc.id();
  }
  EXPECT_EQ(id, 70301);
}

struct AdrCase {
  const char* what;
  std::uintptr_t value;
  const char* text;
};

TEST_F(BdgTest, AddressesPrintWithAtLeastEightHexDigits) {
  const AdrCase cases[] = {
      {"null", 0, "00000000"},
      {"short", 0x1234, "00001234"},
      {"eight digits", 0xdeadbeef, "deadbeef"},
      {"wider than 32 bits", 0x123456789abull, "123456789ab"},
  };
  for (const AdrCase& c : cases) {
    char text[32];
    std::snprintf(text, sizeof text, BDG_ADR, BdgAdr(reinterpret_cast<const void*>(c.value)));
    EXPECT_STREQ(text, c.text) << c.what;
  }
}

TEST_F(BdgTest, SnapOfAPointerUsesTheAddressForm) {
  ASSERT_EQ(Start("SNAP ON\n70300\n"), 0);
  const std::string out = SnapOf([] {
    BdgSnpAdr("p", nullptr);
    BdgSnpAdr("q", reinterpret_cast<const void*>(std::uintptr_t{0xabc}));
  });
  EXPECT_EQ(out, "p   [00000000]\nq   [00000abc]\n");
}

TEST_F(BdgTest, FailureTailsSnapWhenAskedAndReportTheStatus) {
  ASSERT_EQ(Start("SNAP ON\n70300\n"), 0);
  const std::string out = SnapOf([] {
    EXPECT_EQ(BdgFail(-4), -4);
    EXPECT_EQ(BdgFail(true, "bad input", -5), -5);
    EXPECT_EQ(BdgFail(false, "not written", -6), -6);
    EXPECT_EQ(BdgFailSts(true, nullptr, -7), -7);
  });
  EXPECT_EQ(out,
            "STATUS = -4 \nTraced(70300)\n"
            "bad input\nSTATUS = -5 \nTraced(70300)\n"
            "STATUS = -6 \nTraced(70300)\n"
            "status   -7          \nSTATUS = -7 \nTraced(70300)\n");
}

TEST(BdgLines, NotBuiltAndFailLinePrintTheirLines) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(BdgNotBuilt("NSxxxAbc", -121), -121);
  EXPECT_EQ(BdgFailLine("NSxxxDef", -3, "no file"), -3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n### NSxxxAbc ERROR: not available in this build\n"
            "\n### NSxxxDef ERROR(-3): no file\n");
}

}  // namespace
