// The end of a run: the error end with its remark lines, the warning ends,
// the normal end with the termination, and the tail (MAIN END row, timing
// block, end line, memory-use log, the temporary output file taking its
// name or being removed).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A file under the output name is the result of an earlier run: a run that
// fails removes its own temporary file and nothing else, whichever stage
// failed (writing the paths, closing the path types, ending the polyline
// store, its termination).
TEST_F(SlvEnd, EveryFailedEndKeepsTheEarlierOutputFile) {
  struct EndCase {
    int status;
    int result;
  };
  for (const EndCase c : {EndCase{-5, -5}, EndCase{-6, -6}, EndCase{-14, -14},
                          EndCase{-15, -15}, EndCase{0, -9}}) {
    SCOPED_TRACE(c.status);
    Restart();
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    NSprmCopy(s->pthDir, sizeof(s->pthDir), "CASE01");
    WriteFile("CASE01", "whole");
    ASSERT_EQ(NSkvnOutTmpOpn(s), 0);
    const std::string tmp = s->pthDir;
    WriteFile(tmp, "partial");
    NSkvnOutTmpBack(s);
    EXPECT_EQ(End(c.status, s), c.result) << out_;
    EXPECT_FALSE(FileExists(tmp));
    EXPECT_EQ(ReadFile("CASE01"), "whole");
  }
}

// A run that never made its temporary file (another run holds it, or it
// could not be made) leaves the output name alone too.
TEST_F(SlvEnd, FailedEndWithoutATemporaryFileKeepsTheOutputFile) {
  for (int st : {-5, -6, -14, -15}) {
    Restart();
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    NSprmCopy(s->pthDir, sizeof(s->pthDir), "CASE01");
    WriteFile("CASE01", "whole");
    EXPECT_EQ(End(st, s), st);
    EXPECT_EQ(ReadFile("CASE01"), "whole") << st;
  }
}

TEST_F(SlvEnd, FolderOrLinkUnderTheOutputNameIsLeftAlone) {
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

// The paths go to a temporary file beside the output file: the end of a
// run that ended well gives it the output name, any other end removes it
// and leaves the output name alone.
TEST_F(SlvEnd, TemporaryOutputTakesItsNameOnlyAfterAGoodEnd) {
  struct EndCase {
    const char* name;
    int status;
    bool store;  // the entity store started, so that the termination passes
    int result;
    bool named;
  };
  const EndCase cases[] = {{"normal_end", 0, true, 0, true},
                           {"termination_failed", 0, false, -9, false},
                           {"make_cl_failed", -5, false, -5, false},
                           {"cre_path_failed", -6, false, -6, false}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    NSprmCopy(s->pthDir, sizeof(s->pthDir), "CASE02");
    std::filesystem::remove("CASE02");
    ASSERT_EQ(NSkvnOutTmpOpn(s), 0);
    const std::string tmp = s->pthDir;
    ASSERT_NE(tmp, "CASE02");
    ASSERT_EQ(tmp.rfind("CASE02.", 0), 0u);
    EXPECT_FALSE(FileExists("CASE02"));
    WriteFile(tmp, "paths");
    NSkvnOutTmpBack(s);
    if (c.store) {
      ASSERT_EQ(NSapiInit(), 0);
    }
    EXPECT_EQ(End(c.status, s), c.result) << out_;
    EXPECT_FALSE(FileExists(tmp));
    EXPECT_EQ(FileExists("CASE02"), c.named);
    if (c.named) {
      EXPECT_EQ(ReadFile("CASE02"), "paths");
    }
  }
}

// A file of that name made meanwhile is never opened or replaced by the
// temporary name.
TEST_F(SlvEnd, TemporaryOutputNameIsMadeNew) {
  NSprmCopy(slv_->pthDir, sizeof(slv_->pthDir), "CASE03");
  ASSERT_EQ(NSkvnOutTmpOpn(slv_), 0);
  const std::string first = slv_->pthDir;
  NSkvnOutTmpBack(slv_);
  EXPECT_EQ(NSkvnOutTmpEnd(false), 0);
  EXPECT_FALSE(FileExists(first));
  NSprmCopy(slv_->pthDir, sizeof(slv_->pthDir), std::string(250, 'n').c_str());
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOutTmpOpn(slv_), -1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("is too long for its temporary name"), std::string::npos) << out;
}

// The temporary file a killed run left under the temporary name of the
// same output is removed when the next run of that output starts writing;
// a temporary file a live run holds, a link, a folder under that name and
// every other file beside it are left alone.
TEST_F(SlvEnd, StaleTemporaryOfTheSameOutputIsRemovedAndNothingElse) {
  enum class Left { kNothing, kStaleFile, kHeldFile, kLink, kFolder };
  struct StaleCase {
    const char* name;
    Left left;
    int result;
    const char* line;
  };
  const StaleCase cases[] = {
      {"nothing_left", Left::kNothing, 0, ""},
      {"file_of_a_killed_run", Left::kStaleFile, 0, "removed \"CASE04.kvntmp\""},
      {"file_of_a_live_run", Left::kHeldFile, -1, "is being written by another run"},
      {"link_under_the_name", Left::kLink, -1, "is not a file a run left behind"},
      {"folder_under_the_name", Left::kFolder, -1, "is not a file a run left behind"},
  };
  const std::string tmp = "CASE04.kvntmp";
  // Names that only look like it: never touched.
  const char* const others[] = {"CASE04", "CASE04.kvntmp2", "CASE04.kvntm", "CASE04.abcdef",
                                "CASE0.kvntmp", "xCASE04.kvntmp"};
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::filesystem::remove_all(tmp);
    for (const char* o : others) WriteFile(o, o);
    WriteFile("target", "kept");
    int holder = -1;
    switch (c.left) {
      case Left::kNothing: break;
      case Left::kStaleFile: WriteFile(tmp, "stale paths"); break;
      case Left::kHeldFile:
        WriteFile(tmp, "live paths");
        holder = open(tmp.c_str(), O_RDONLY);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        break;
      case Left::kLink: ASSERT_EQ(symlink("target", tmp.c_str()), 0); break;
      case Left::kFolder: ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0); break;
    }
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    NSprmCopy(s->pthDir, sizeof(s->pthDir), "CASE04");
    ::testing::internal::CaptureStdout();
    const int rc = NSkvnOutTmpOpn(s);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.result) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    struct stat st;
    if (rc == 0) {
      EXPECT_EQ(s->pthDir, tmp);
      ASSERT_EQ(lstat(tmp.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_size, 0) << "the file left behind was opened, not replaced";
      NSkvnOutTmpBack(s);
      EXPECT_EQ(NSkvnOutTmpEnd(false), 0);
      EXPECT_FALSE(FileExists(tmp));
    } else {
      EXPECT_EQ(std::string(s->pthDir), "CASE04");
      ASSERT_EQ(lstat(tmp.c_str(), &st), 0);
      EXPECT_EQ(S_ISLNK(st.st_mode), c.left == Left::kLink);
      EXPECT_EQ(S_ISDIR(st.st_mode), c.left == Left::kFolder);
      if (c.left == Left::kHeldFile) {
        EXPECT_EQ(ReadFile(tmp), "live paths");
      }
    }
    EXPECT_EQ(ReadFile("target"), "kept");
    for (const char* o : others) EXPECT_EQ(ReadFile(o), o) << o;
    if (holder >= 0) close(holder);
    std::filesystem::remove_all(tmp);
  }
}

// A run that printed an ERROR line on the way and still reached its normal
// end ends with the warning status 3, quoting the first such line; its
// paths keep their name.
TEST_F(SlvEnd, ErrorLinesOnTheWayMakeTheWarningStatus) {
  struct TapCase {
    const char* name;
    const char* printed;
    int result;
    const char* first;
  };
  // A line longer than the part of it that is kept, with ERROR at its end.
  static const std::string longLine = std::string(200, 'x') + " ERROR\n";
  static const std::string longKept = std::string(159, 'x');
  const TapCase cases[] = {
      {"error_beyond_the_kept_part", longLine.c_str(), 3, longKept.c_str()},
      {"no_error_line", "### WARNING : Surface Modeling  db=1 file=2 ###\nline\n", 0, ""},
      {"one_error_line", "a\n### NSbndCrTBHdr3 ERROR(-1): End List Full\nb\n", 3,
       "### NSbndCrTBHdr3 ERROR(-1): End List Full"},
      {"two_error_lines_first_quoted",
       "### ERROR   : Surface Modeling  db=1 file=2 ###\n"
       "    >>> Output Memoly Allocation Error (Skiped)\nx ERROR y\n",
       3, "### ERROR   : Surface Modeling  db=1 file=2 ###"},
      // A surface left out of the model counts, whatever the reason: the
      // paths do not see it.
      {"small_surface_left_out",
       "### ERROR   : Surface Modeling  db=00000000 file=00000007 ###\n"
       "    >>> Small Surface (Skiped)\nline\n",
       3, "### ERROR   : Surface Modeling  db=00000000 file=00000007 ###"},
      {"internal_error_left_out",
       "### ERROR   : Surface Modeling  db=00000000 file=00000008 ###\n"
       "    >>> Internal Error Status = -9 (Skiped)\n",
       3, "### ERROR   : Surface Modeling  db=00000000 file=00000008 ###"},
      {"modelling_head_last",
       "a\n### ERROR   : Surface Modeling  db=00000000 file=00000009 ###\n", 3,
       "### ERROR   : Surface Modeling  db=00000000 file=00000009 ###"},
      {"small_surface_after_another_head",
       "### ERROR   : Surface Modeling  db=00000000 file=00000003 ###\n"
       "### ERROR   : Surface Modeling  db=00000000 file=00000004 ###\n"
       "    >>> Small Surface (Skiped)\n",
       3, "### ERROR   : Surface Modeling  db=00000000 file=00000003 ###"},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ASSERT_EQ(NSapiInit(), 0);
    ::testing::internal::CaptureStdout();
    NSkvnTapOn();
    std::printf("%s", c.printed);
    const char* first = nullptr;
    const std::int32_t n = NSkvnTapErr(&first);
    EXPECT_EQ(n > 0, c.result != 0);
    EXPECT_STREQ(first, c.first);
    const int st = NSkvnSlvEnd("korvan", 0, NSkvnxPrmSet.slvPrmSP);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, c.result) << out;
    EXPECT_EQ(out.find(c.printed), 0u) << out;
    if (c.result != 0) {
      EXPECT_NE(out.find(std::string("\n### korvan WARNING(3) : ") + std::to_string(n) +
                         " ERROR line(s) above from stages that went on, the first: \"" + c.first +
                         "\""),
                std::string::npos)
          << out;
    }
  }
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
