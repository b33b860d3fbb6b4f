// The BATCHF progress log, the timing lines on standard output and the
// signal handler.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

#include "base/bdg.h"
#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::FileExists;
using korvan_test::MaskTimes;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

class BatchLog : public DriverTest {
 protected:
  void TearDown() override {
    unsetenv("BATCHF");
    DriverTest::TearDown();
  }
};

TEST_F(BatchLog, OffWithoutTheVariable) {
  unsetenv("BATCHF");
  EXPECT_EQ(NScmnBatStr(0, 0, ""), 0);
  EXPECT_EQ(NScmnBatStr(1, 1, "INIT"), 0);
  EXPECT_EQ(NScmnBatPrg("X", 0, 0, 0), 0);
  EXPECT_EQ(NScmnBatEnd(0), 0);
}

TEST_F(BatchLog, MissingFileIsNeverCreated) {
  setenv("BATCHF", "batch.log", 1);
  EXPECT_EQ(NScmnBatStr(0, 0, ""), 0);
  NScmnBatStr(1, 1, "INIT");
  NScmnBatEnd(1);
  NScmnBatEnd(0);
  EXPECT_FALSE(FileExists("batch.log"));
}

TEST_F(BatchLog, RowsOfARun) {
  WriteFile("batch.log", "");
  setenv("BATCHF", "batch.log", 1);
  ASSERT_EQ(NScmnBatStr(0, 0, ""), 0);
  NScmnBatStr(1, 2, "SET S_MODEL");
  NScmnBatPrg("CRE MESH", 0, 0, 0);
  NScmnBatPrg("  MARGE", 1, 3, 120);
  NScmnBatPrg("A COMMENT LONGER THAN TWENTY", 1, 123456, 7);
  NScmnBatEnd(1);
  NScmnBatEnd(1);  // an END row without a new START repeats the stage
  NScmnBatStr(1, 3, "A-STAGE-NAME-TOO-LONG");
  NScmnBatEnd(1);
  NScmnBatEnd(0);
  EXPECT_EQ(MaskTimes(ReadFile("batch.log")),
            "  NO COMMAND      COMMENT                   END / ALL   TOTAL-TIME CMD-TIME\n"
            "   0 MAIN         START                                   hh:mm:ss\n"
            "   2 SET S_MODEL  START                                   hh:mm:ss   hh:mm:ss\n"
            "   2 SET S_MODEL    CRE MESH                              hh:mm:ss   hh:mm:ss\n"
            "   2 SET S_MODEL      MARGE                   3 /   120   hh:mm:ss   hh:mm:ss\n"
            "   2 SET S_MODEL    A COMMENT LONGER THA 123456 /     7   hh:mm:ss   hh:mm:ss\n"
            "   2 SET S_MODEL  END                                     hh:mm:ss   hh:mm:ss\n"
            "   2 SET S_MODEL  END                                     hh:mm:ss   hh:mm:ss\n"
            "   3 A-STAGE-NAME START                                   hh:mm:ss   hh:mm:ss\n"
            "   3 A-STAGE-NAME END                                     hh:mm:ss   hh:mm:ss\n"
            "   0 MAIN         END                                     hh:mm:ss\n");
}

TEST_F(BatchLog, StartRowsShowZeroTimes) {
  WriteFile("batch.log", "previous run\n");
  setenv("BATCHF", "batch.log", 1);
  NScmnBatStr(0, 0, "");
  NScmnBatStr(1, 1, "INIT");
  std::string log = ReadFile("batch.log");
  EXPECT_EQ(log.substr(0, 13), "previous run\n");  // rows are appended
  EXPECT_NE(log.find("   0 MAIN         START                                   00:00:00\n"),
            std::string::npos);
  EXPECT_NE(log.find("   1 INIT         START                                   "),
            std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 12), "   00:00:00\n");
}

const std::regex kDateLine(
    "<< KORVAN Version 5.18aN for Windows >> (START|NORMAL END|ERROR END) AT "
    "[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4}\n");

TEST_F(DriverTest, StartLineMakesTheRunStatistics) {
  ::testing::internal::CaptureStdout();
  std::time_t before = std::time(nullptr);
  EXPECT_EQ(NScmnPrtTime(NSkvnxBanner, 0, 0, &NSkvnxPrmSet), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(out, kDateLine)) << out;
  EXPECT_EQ(out.find("START AT"), 40u);
  const NScmnfRunSts* rs = NSkvnxPrmSet.runStsSP;
  ASSERT_NE(rs, nullptr);
  EXPECT_GE(rs->strTim, before);
  EXPECT_EQ(rs->pntNum, 0);
  EXPECT_EQ(rs->clkSum, rs->clkStr);
}

// The start line of a run, its standard output dropped.
void Start() {
  ::testing::internal::CaptureStdout();
  NScmnPrtTime(NSkvnxBanner, 0, 0, &NSkvnxPrmSet);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(DriverTest, EndBlockWithPerPointFigures) {
  Start();
  NSkvnxPrmSet.runStsSP->pntNum = 4;
  NSkvnxPrmSet.runStsSP->clkStr -= 2000;  // two seconds of processor time
  NSkvnxPrmSet.runStsSP->clkSum -= 1000;
  ::testing::internal::CaptureStdout();
  NScmnPrtTime(NSkvnxBanner, 1, 0, &NSkvnxPrmSet);
  std::string out = ::testing::internal::GetCapturedStdout();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      out, m,
      std::regex("=====================================================\n"
                 " total sup = +([0-9.]+) : sup/point = ([0-9.]+)\n"
                 " total cpu = +([0-9.]+) : cpu/point = ([0-9.]+)\n"
                 "=====================================================\n"
                 "(.*\n)")))
      << out;
  EXPECT_NEAR(std::stod(m[1]), 1.0, 0.5);
  EXPECT_NEAR(std::stod(m[3]), 2.0, 0.5);
  EXPECT_NEAR(std::stod(m[4]), std::stod(m[3]) / 4, 0.0001);
  EXPECT_TRUE(std::regex_match(m[5].str(), kDateLine));
  EXPECT_NE(out.find("NORMAL END AT"), std::string::npos);
  EXPECT_EQ(out.find(" total sup = "), 54u);
}

TEST_F(DriverTest, EndBlockOfAFailedRunWithoutPoints) {
  Start();
  ::testing::internal::CaptureStdout();
  NScmnPrtTime(NSkvnxBanner, 1, -2, &NSkvnxPrmSet);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR END AT"), std::string::npos);
  // Without a path point the per-point figures are 0, never a quotient by zero.
  EXPECT_NE(out.find(" : sup/point = 0.0000\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" : cpu/point = 0.0000\n"), std::string::npos) << out;
}

TEST_F(DriverTest, ClockLineWithItsLabel) {
  ::testing::internal::CaptureStdout();
  NSkvnPrtNowTm("オフセット領域　:");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(out, std::regex("オフセット領域　: \\d{2}:\\d{2}:\\d{2}\n"))) << out;
}

// The handler prints on standard output; the death test reads standard error.
void RaiseCaught(int sig) {
  dup2(2, 1);
  NScmnSetSig(NSkvnxBanner);
  std::raise(sig);
}

using SignalDeathTest = DriverTest;

// A run stopped from outside ends with the status of a stopped run, one
// that crashed with the status of a crash; neither with the warning status
// of a finished run.
TEST_F(SignalDeathTest, CaughtSignalsEndWithTheirOwnStatusAndLine) {
  struct SigCase {
    int sig;
    int code;
    const char* says;
  };
  const SigCase cases[] = {
      {SIGINT, 234, "the run was stopped by signal"},  {SIGTERM, 234, "the run was stopped by signal"},
      {SIGHUP, 234, "the run was stopped by signal"},  {SIGILL, 233, "the run crashed with signal"},
      {SIGABRT, 233, "the run crashed with signal"},   {SIGFPE, 233, "the run crashed with signal"},
      {SIGSEGV, 233, "the run crashed with signal"},   {SIGBUS, 233, "the run crashed with signal"},
  };
  for (const SigCase& c : cases) {
    const std::string n = std::to_string(c.sig);
    EXPECT_EXIT(RaiseCaught(c.sig), ::testing::ExitedWithCode(c.code),
                " Error Signal \\(" + n + "\\) !!!\n### korvan ERROR : " + c.says + " " + n +
                    "; no path output file was written \\(status = " + std::to_string(c.code - 256) +
                    "\\)\n<< KORVAN Version 5.18aN for Windows >> ERROR END AT ")
        << c.sig;
  }
}

// The temporary path output file of a run goes with the run that is stopped.
TEST_F(SignalDeathTest, StoppedRunRemovesItsTemporaryOutputFile) {
  auto stopWhileWriting = [] {
    NSkvnfSlvPrm slv{};
    std::snprintf(slv.pthDir, sizeof slv.pthDir, "%s", "CASE01");
    if (NSkvnOutTmpOpn(&slv) != 0) std::_Exit(3);
    const std::string tmp = slv.pthDir;
    if (tmp.rfind("CASE01.", 0) != 0 || !korvan_test::FileExists(tmp)) std::_Exit(4);
    RaiseCaught(SIGTERM);
  };
  EXPECT_EXIT(stopWhileWriting(), ::testing::ExitedWithCode(234), "stopped by signal");
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    EXPECT_NE(e.path().filename().string().rfind("CASE01", 0), 0u) << e.path();
  }
}

}  // namespace
