// The end of a run: the error end with its remark lines, the warning ends,
// the normal end with the termination, and the tail (MAIN END row, timing
// block, end line, memory-use log, removal of a half-written output file).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::FileExists;
using korvan_test::MaskTimes;
using korvan_test::ReadFile;
using korvan_test::WriteFile;

const char kRemarks[] =
    "\n### korvan ERROR : status = %d\n"
    "\n\n"
    "Remark) If you retry after doing the following, korvan-LDM may end normally.\n"
    "          ・Change KAKO-AREA a little.\n"
    "          ・Change KAKO-Condition. For example, change Path-Picth a little.\n";

std::string Remarks(int status) {
  char buf[512];
  std::snprintf(buf, sizeof(buf), kRemarks, status);
  return buf;
}

// The tail as it prints after the end lines of the stages.
std::string Tail(const char* endWord) {
  return std::string("\n") +
         "=====================================================\n"
         " total sup = <t> : sup/point = <p>\n"
         " total cpu = <t> : cpu/point = <p>\n"
         "=====================================================\n"
         "<< KORVAN Version 5.18aN for Windows >> " +
         endWord +
         " <date>\n";
}

std::string MaskBlock(const std::string& s) {
  static const std::regex tot("= +-?[0-9.]+ :");
  static const std::regex per("point = +[-a-z0-9.]+");
  return std::regex_replace(std::regex_replace(MaskTimes(s), tot, "= <t> :"), per, "point = <p>");
}

class SlvEnd : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    unsetenv("BATCHF");
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    slv_ = NSkvnxPrmSet.slvPrmSP;
  }
  // A new run after the tail has shut the run-time base down.
  void Restart() {
    BmInit(4096);
    korvan_test::ResetDriverState();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  }
  int End(int status, NSkvnfSlvPrm* slv) {
    ::testing::internal::CaptureStdout();
    int st = NSkvnSlvEnd("korvan", status, slv);
    out_ = MaskBlock(::testing::internal::GetCapturedStdout());
    return st;
  }
  NSkvnfSlvPrm* slv_ = nullptr;
  std::string out_;
};

TEST_F(SlvEnd, ErrorEndPrintsTheStatusAndTheRemarks) {
  EXPECT_EQ(End(-2, nullptr), -2);
  EXPECT_EQ(out_, Remarks(-2) + Tail("ERROR END AT"));
}

TEST_F(SlvEnd, WarningEndsPrintNoErrorLines) {
  EXPECT_EQ(End(1, slv_), 1);
  EXPECT_EQ(out_, Tail("ERROR END AT"));
}

TEST_F(SlvEnd, TwoDimensionalStopEndsQuietly) {
  EXPECT_EQ(End(9, slv_), 9);
  EXPECT_EQ(out_, Tail("ERROR END AT"));
}

TEST_F(SlvEnd, NormalEndRunsTheTermination) {
  // The entity store was never started, so the termination fails and the
  // run ends with -9 and no error lines of the driver.
  EXPECT_EQ(End(0, slv_), -9);
  EXPECT_NE(out_.find("\n========================================\n       Surface         ="),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("\n### NSkvnSlvTrm ERROR(-3): NSapi Terminate, status = -1\n" + Tail("ERROR END AT")),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("Remark)"), std::string::npos);
}

TEST_F(SlvEnd, NormalEndWithTheStoreStarted) {
  ASSERT_EQ(NSapiInit(), 0);
  EXPECT_EQ(End(0, slv_), 0);
  EXPECT_EQ(out_, std::string("\n") + korvan_test::kEmptyCountTable +
                      Tail("NORMAL END AT"));
  EXPECT_FALSE(NSapiStarted());
}

TEST_F(SlvEnd, HalfWrittenOutputIsRemoved) {
  for (int st : {-6, -14, -15}) {
    Restart();
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    NSprmCopy(s->pthDir, sizeof(s->pthDir), "CASE01");
    WriteFile("CASE01", "partial");
    EXPECT_EQ(End(st, s), st);
    EXPECT_FALSE(FileExists("CASE01")) << st;
  }
}

TEST_F(SlvEnd, OtherFailuresKeepTheOutputFile) {
  NSprmCopy(slv_->pthDir, sizeof(slv_->pthDir), "CASE01");
  WriteFile("CASE01", "whole");
  EXPECT_EQ(End(-5, slv_), -5);
  EXPECT_EQ(ReadFile("CASE01"), "whole");
}

TEST_F(SlvEnd, OnlyARegularFileIsRemoved) {
  ASSERT_EQ(mkdir("outdir", 0755), 0);
  ASSERT_EQ(symlink("target", "outlink"), 0);
  WriteFile("target", "kept");
  NSprmCopy(slv_->pthDir, sizeof(slv_->pthDir), "outdir");
  EXPECT_EQ(End(-6, slv_), -6);
  struct stat st;
  EXPECT_EQ(stat("outdir", &st), 0);

  Restart();
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  NSprmCopy(s->pthDir, sizeof(s->pthDir), "outlink");
  EXPECT_EQ(End(-6, s), -6);
  EXPECT_EQ(lstat("outlink", &st), 0);
  EXPECT_EQ(ReadFile("target"), "kept");
}

TEST_F(SlvEnd, MemoryLogWhenTheCaseAsksForIt) {
  slv_->memLog = 1;
  End(-3, slv_);
  EXPECT_TRUE(FileExists("memorylog"));
}

TEST_F(SlvEnd, NoMemoryLogWithoutACaseRecord) {
  slv_->memLog = 1;
  End(-2, nullptr);
  EXPECT_FALSE(FileExists("memorylog"));
}

TEST_F(SlvEnd, MainEndRowClosesTheProgressLog) {
  WriteFile("batch.log", "");
  setenv("BATCHF", "batch.log", 1);
  NScmnBatStr(0, 0, "");
  NScmnBatStr(1, 1, "INIT");
  End(-2, nullptr);
  unsetenv("BATCHF");
  EXPECT_EQ(MaskTimes(ReadFile("batch.log")),
            "  NO COMMAND      COMMENT                   END / ALL   TOTAL-TIME CMD-TIME\n"
            "   0 MAIN         START                                   hh:mm:ss\n"
            "   1 INIT         START                                   hh:mm:ss   hh:mm:ss\n"
            "   0 MAIN         END                                     hh:mm:ss\n");
}

}  // namespace
