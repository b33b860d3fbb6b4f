// Snap control file and the start and end of tracing: the keyword grammar,
// ids and ranges, the snap modes, bad control files and the statuses of
// BdgFrmIni.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

using bdg_test::BdgTest;

struct GrammarCase {
  const char* ctl;
  int snap_mode;
  std::vector<int> traced;    // table bytes 1
  std::vector<int> untraced;  // table bytes 0
};

TEST_F(BdgTest, ControlFileGrammar) {
  const GrammarCase cases[] = {
      {"", 0, {}, {1, 75000}},
      {"SNAP ON\n", 1, {}, {1, 75000, 999998}},
      {"SNAP ON\n75000-75016\n", 1, {75000, 75008, 75016}, {74999, 75017}},
      {"SNAP ON\n-5\n", 1, {0, 1, 5}, {6}},
      {"SNAP ON\n+7\n", 1, {7}, {6, 8}},
      {"SNAP ON\n999990-2000000\n", 1, {999990, 999999}, {999989}},
      {"SNAP ON\n1000000\n", 1, {}, {0, 999999}},
      {"SNAP ON\nLEVEL 3 75150\n", 1, {75150}, {3}},
      {"SNAP ON\n75001 # 75002\n75003\n", 1, {75001, 75003}, {75002}},
      {"SNAP ON\r\n75001\r\n", 1, {75001}, {}},
      {"SNAP,ON:75001\t75002\n", 1, {75001, 75002}, {}},
      {"snap on\n75001\n", 0, {}, {0, 75001}},
      {"SNAP OFF\n75001\n", 0, {}, {75001}},
      {"SNAP ON\nSNAP OFF\n75001\n", 0, {}, {75001}},
      {"SNAP\nON\n75001\n", 0, {}, {75001}},
      {"SNAP ON\nSNPCHG ON\n75001\n", 1, {75001}, {}},
      {"MODE MEASURE\nSNAP ON\n", 2, {}, {}},
      {"SNAP ON\nMODE MEASURE\n", 2, {}, {}},
      {"MODE SUBMODULE SNAP ON\n", 3, {}, {}},
      {"SNAP ON MODE ELAPS\n", 4, {}, {}},
      {"MODE MEMCHECK\nSNAP ON\n", 1, {}, {}},
      {"SNAP ON\nON 75001\n", 1, {75001}, {}},
      {"SNAP ON\nSNAP 75001-75002\n", 1, {}, {75001, 75002}},
      {"SNAP ON\nEND 75001-75002\n", 1, {75001, 75002}, {}},
      {"SNAP ON\nfoo\n", 1, {0}, {1}},
  };
  for (const GrammarCase& c : cases) {
    ASSERT_EQ(Start(c.ctl), 0) << c.ctl;
    EXPECT_EQ(BdgSnpMode, c.snap_mode) << c.ctl;
    EXPECT_EQ(BdgMaxId, 999999);
    for (int id : c.traced) EXPECT_EQ(BdgLvlTbl[id], 1) << c.ctl << " id " << id;
    for (int id : c.untraced) EXPECT_EQ(BdgLvlTbl[id], 0) << c.ctl << " id " << id;
    BdgFrmTrm();
    EXPECT_EQ(BdgLvlTbl, nullptr);
    EXPECT_EQ(BdgMaxId, -1);
  }
}

// A line that begins with a NUL byte is an empty line, not the end of the
// control file: what follows it is read.
TEST_F(BdgTest, NulLedLineDoesNotEndTheControlFile) {
  ASSERT_EQ(Start(std::string("SNAP ON\n\0 75001\n75002\n", 22)), 0);
  EXPECT_EQ(BdgSnpMode, 1);
  EXPECT_EQ(BdgLvlTbl[75002], 1);
  EXPECT_EQ(BdgLvlTbl[75001], 0);  // the NUL ends that line's text
  BdgFrmTrm();
}

TEST_F(BdgTest, EntryMakesEveryUnlistedIdUndecided) {
  ASSERT_EQ(Start("SNAP ON\n75001\nENTRY NSapiFilInt\n"), 0);
  EXPECT_EQ(BdgLvlTbl[75001], 1);
  EXPECT_EQ(BdgLvlTbl[0], 255);
  EXPECT_EQ(BdgLvlTbl[75002], 255);
  EXPECT_EQ(BdgLvlTbl[999999], 255);
}

TEST_F(BdgTest, MissingControlFileLeavesTracingOff) {
  EXPECT_EQ(BdgFrmIni("no-such-file", "snapout", nullptr, 6), 0);
  EXPECT_EQ(BdgSnpMode, 0);
  EXPECT_EQ(BdgLvlTbl[1], 0);
  EXPECT_EQ(Bdgctl(nullptr), 0);
  EXPECT_EQ(Bdgctl("no-such-file"), 0);
}

// A control file that would never end is refused with -2 and a line on
// standard output, tracing off: a device other than the null device at
// once, a file past 16 MiB where it passes that size. The null device is
// an empty control file.
TEST_F(BdgTest, EndlessControlFilesAreRefused) {
  struct Case {
    const char* path;
    int ini, ctl;
    const char* line;
  };
  std::string big = "SNAP ON\n";
  while (big.size() < (17u << 20)) big += "#" + std::string(150, 'x') + "\n";
  korvan_test::WriteFile("huge_snapctrl", big);
  const Case cases[] = {
      {"/dev/zero", -2, -2, "\n### Bdgctl ERROR(-2): snap control file /dev/zero is a device, not a file\n"},
      {"/dev/urandom", -2, -2,
       "\n### Bdgctl ERROR(-2): snap control file /dev/urandom is a device, not a file\n"},
      {"huge_snapctrl", -2, -2,
       "\n### Bdgctl ERROR(-2): snap control file huge_snapctrl is longer than 16777216 bytes\n"},
      {"/dev/null", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(BdgFrmIni(c.path, "snapout", nullptr, 6), c.ini);
    EXPECT_EQ(Bdgctl(c.path), c.ctl);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(c.line) + c.line);
    EXPECT_EQ(BdgSnpMode, 0);
    BdgFrmTrm();
  }
}

TEST_F(BdgTest, BadDigitsAndUnopenableOutputFail) {
  korvan_test::WriteFile("snapctrl", "SNAP ON\n1\n");
  EXPECT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 0), -1);
  EXPECT_EQ(BdgMaxId, -1);
  EXPECT_EQ(BdgLvlTbl, nullptr);
  EXPECT_EQ(BdgFrmIni("snapctrl", "no/such/dir/snapout", nullptr, 6), -1);
  EXPECT_EQ(BdgSnpMode, 1);  // tracing runs without an output
  EXPECT_EQ(BdgFrmIni("snapctrl", nullptr, nullptr, 6), 0);
  EXPECT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 3), 0);
  EXPECT_EQ(BdgMaxId, 999);
}

TEST_F(BdgTest, LevelTableTooLargeWritesTheBoxAndFails) {
  korvan_test::WriteFile("snapctrl", "SNAP ON\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 10), -1);
  const std::string box =
      "**********************************************\n"
      "*** There is not enough memory to allocate ***\n"
      "*** in DEBUG ROUTINE initialize(BdgFrmIni) ***\n"
      "*** Promram is termianted by exit(1)       ***\n"
      "**********************************************\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), box);
  EXPECT_EQ(BdgLvlTbl, nullptr);
  EXPECT_EQ(FinishRaw(), box);
}

// n lines "<key>pre0post\n", "<key>pre1post\n", ...
std::string Names(const char* key, const char* pre, int n, const char* post = "") {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s.append(key).append(pre).append(std::to_string(i)).append(post).append("\n");
  }
  return s;
}

TEST_F(BdgTest, FullEntryTablesIgnoreNamesAndReportOnRequest) {
  const std::string ctl =
      "SNAP ON\n" + Names("ENTRY ", "Fn", 30) + Names("ENTRY ", "W", 29, "W*");
  testing::internal::CaptureStderr();
  ASSERT_EQ(Start(ctl), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv("BDG_ENTEY_OVER_PRINT", "1", 1);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Start(ctl), 0);
  unsetenv("BDG_ENTEY_OVER_PRINT");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Snap Entry Table Overflow : ignored Fn28\n"
            "Snap Entry Table Overflow : ignored Fn29\n"
            "Snap WC Entry Table Overflow : ignored W28W*\n");
}

int Fn27() {
  BDG_TRACE(76027, "Fn27");
  return 0;
}
int Fn28() {
  BDG_TRACE(76028, "Fn28");
  return 0;
}
int W27Wx() {
  BDG_TRACE(76127, "W27Wx");
  return 0;
}
int W28Wx() {
  BDG_TRACE(76128, "W28Wx");
  return 0;
}
int LongNamed() {
  BDG_TRACE(76200, "ThisFunctionNameIsLongerThan27");
  return 0;
}

TEST_F(BdgTest, OnlyNamesThatFitTheTablesAreTraced) {
  // The long name comes first: it must not take a place in the table.
  const std::string ctl = "SNAP ON\nENTRY ThisFunctionNameIsLongerThan27\n" +
                          Names("ENTRY ", "Fn", 30) + Names("ENTRY ", "W", 29, "W*");
  ASSERT_EQ(Start(ctl), 0);
  Fn27();
  Fn28();
  W27Wx();
  W28Wx();
  LongNamed();
  EXPECT_EQ(Finish(),
            "ENTER 1 Fn27(76027) hh:mm:ss\nEXIT  1 Fn27(76027) hh:mm:ss\n"
            "ENTER 1 W27Wx(76127) hh:mm:ss\nEXIT  1 W27Wx(76127) hh:mm:ss\n");
}

int Target() {
  BDG_TRACE(76300, "Target");
  return 0;
}
int Caller49() {
  BDG_TRACE(76301, "C49");
  return Target();
}
int Caller50() {
  BDG_TRACE(76302, "C50");
  return Target();
}

TEST_F(BdgTest, CallerAndTargetTablesStopAtFifty) {
  // CALLEDBY holds across lines: one caller a line.
  std::string ctl = "SNAP ON\nCALLEDBY\n" + Names("", "C", 55) + "ENTRY Target\n";
  for (int i = 0; i < 55; ++i) ctl += "CALLEDBY C1 ENTRY T" + std::to_string(i) + "\n";
  ASSERT_EQ(Start(ctl), 0);
  Caller49();
  Caller50();  // beyond the caller table
  EXPECT_EQ(Finish(),
            "ENTER 2 Target(76300) hh:mm:ss\nEXIT  2 Target(76300) hh:mm:ss\n");
}

TEST_F(BdgTest, OddControlFilesNeverBreakTheRun) {
  std::string binary(4000, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 % 256);
  const std::string cases[] = {
      std::string(5000, 'x') + "\n",
      "SNAP ON\n" + std::string(300, '7') + "\n",
      "SNAP ON\nENTRY " + std::string(400, '*') + "\n",
      "SNAP ON\nENTRY a[b* \\(* x\\{1*\n",
      "CALLEDBY CALLEDBY ENTRY ENTRY END ENTRY\n",
      "#!MEMTRACEADD\n#!MEMTRACE\n#!MEMTRACE *\n#!MEMTRACE 0x\n#!\n",
      "SNAP ON\n76300\n#!MEMTRACE 0x1000 99999999999 -99999999999999999999999 9999999999999999999\n"
      "#!MEMTRACEADD *0xffffffffffffffff 3 99999999999999999999\n",
      binary,
  };
  for (const std::string& ctl : cases) {
    ASSERT_GE(Start(ctl), 0);
    Target();
    Caller49();
    BdgErrSts(-1);
    EXPECT_EQ(BdgDepth, 0);
    BdgFrmTrm();
  }
}

std::string ErrMsgFile(const char* magic, std::int32_t off, std::int32_t len, size_t size) {
  std::string f(size, '\0');
  std::memcpy(&f[0], magic, std::strlen(magic) + 1);
  std::memcpy(&f[124], &off, 4);
  std::memcpy(&f[128], &len, 4);
  return f;
}

TEST_F(BdgTest, ErrorMessageFileChangesNothing) {
  const std::string files[] = {
      ErrMsgFile("ERRMSGO", 200, 16, 216),
      ErrMsgFile("ERRMSGO", 200, 100000, 10000),
      ErrMsgFile("ERRMSGO", -5, -1, 200),
      ErrMsgFile("ERRMSGX", 200, 16, 216),
      "short",
  };
  for (const std::string& f : files) {
    korvan_test::WriteFile("errormsg", f);
    korvan_test::WriteFile("snapctrl", "SNAP ON\n");
    EXPECT_EQ(BdgFrmIni("snapctrl", "snapout", "errormsg", 6), 0);
    EXPECT_EQ(BdgSnpMode, 1);
  }
  EXPECT_EQ(BdgFrmIni("snapctrl", "snapout", "no-such-errormsg", 6), 0);
}

}  // namespace
