// Memory manager call log (BMLOG), integrity check and guard words. The log
// mode is decided once per process, so each case runs in a child process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <regex>
#include <string>

#include "base/bm.h"
#include "base/bm_internal.h"
#include "tests/support/test_dirs.h"

namespace {

// Masks the time field (third field) of every log line.
std::string MaskTimes(const std::string& log) {
  return std::regex_replace(log, std::regex("^(-?[0-9]+:[A-Za-z]+:)[0-9]+", std::regex::multiline),
                            "$1T");
}

// The calls every case makes, in a fresh process.
void RunCalls() {
  BmInit(4096);
  void* p = BmAllocArea(10, 100);
  BmAllocArea(10, 0);  // fails: no result line
  BmFreeArea(p);
  BmTerm();
  char addr[32];
  std::snprintf(addr, sizeof addr, "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(p)));
  korvan_test::WriteFile("addr.txt", addr);
}

TEST(BmLogDeathTest, TraceWritesEveryLineToTheNamedFile) {
  EXPECT_EXIT(
      {
        setenv("BMLOG", "TRACE:calls.log", 1);
        RunCalls();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::string a = korvan_test::ReadFile("addr.txt");
  std::string expect =
      "-1:BMLOG:T\n"
      "0:BmInit:T\n"
      "1:BmInit:T:4096:0:0:0:0\n"
      "2:BmInit:T:0\n"
      "0:BmAllocArea:T\n"
      "1:BmAllocArea:T:10:100:" + a + ":0:0\n"
      "2:BmAllocArea:T:0\n"
      "0:BmAllocArea:T\n"
      "2:BmAllocArea:T:-2\n"
      "0:BmFreeArea:T\n"
      "1:BmFreeArea:T:" + a + ":0:0:0:0\n"
      "2:BmFreeArea:T:0\n"
      "0:BmTerm:T\n"
      "1:BmTerm:T:0:0:0:0:0\n"
      "-2:BMLOG:T\n"
      "2:BmTerm:T:0\n";
  EXPECT_EQ(MaskTimes(korvan_test::ReadFile("calls.log")), expect);
}

TEST(BmLogDeathTest, OnWritesResultLinesToBmLog) {
  EXPECT_EXIT(
      {
        setenv("BMLOG", "ON", 1);
        RunCalls();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::string a = korvan_test::ReadFile("addr.txt");
  EXPECT_EQ(MaskTimes(korvan_test::ReadFile("BmLog")),
            "1:BmInit:T:4096:0:0:0:0\n"
            "1:BmAllocArea:T:10:100:" + a + ":0:0\n"
            "1:BmFreeArea:T:" + a + ":0:0:0:0\n"
            "1:BmTerm:T:0:0:0:0:0\n");
}

TEST(BmLogDeathTest, LowerCaseOrUnsetDisablesTheLog) {
  const char* const values[] = {"on", "TRACEX:f", "", nullptr};
  for (const char* v : values) {
    EXPECT_EXIT(
        {
          if (v) {
            setenv("BMLOG", v, 1);
          } else {
            unsetenv("BMLOG");
          }
          RunCalls();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(korvan_test::FileExists("BmLog")) << (v ? v : "unset");
    EXPECT_FALSE(korvan_test::FileExists("f"));
  }
}

TEST(BmLogDeathTest, UnopenableFileSendsTheLogToStandardOutput) {
  EXPECT_EXIT(
      {
        setenv("BMLOG", "ON:no/such/dir/log", 1);
        RunCalls();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The child's standard output is not captured by the death test; run the
  // calls again with stdout redirected into a file.
  EXPECT_EXIT(
      {
        if (std::freopen("out.txt", "w", stdout) == nullptr) std::exit(2);
        setenv("BMLOG", "ON:no/such/dir/log", 1);
        RunCalls();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::string out = MaskTimes(korvan_test::ReadFile("out.txt"));
  EXPECT_NE(out.find("1:BmInit:T:4096:0:0:0:0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1:BmTerm:T:0:0:0:0:0\n"), std::string::npos) << out;
}

// Writes a word into the manager's guarded bytes, as a stray write would.
#if defined(KORVAN_ASAN)
__attribute__((no_sanitize("address")))
#endif
void Smash(void* p) {
  *static_cast<volatile unsigned int*>(p) = 0x12345678u;
}

TEST(BmMemChkDeathTest, SmashedGuardWordsAbort) {
  unsetenv("BMLOG");
  ASSERT_EQ(BmInit(4096), 0);
  char* a = static_cast<char*>(BmAllocArea(1, 100));  // 116 -> 256-byte block
  char* block = a - 16 - 24;
  BmMemChk();  // sound: returns
  EXPECT_DEATH(
      {
        Smash(block + 256 - 4);  // tail guard
        BmMemChk();
      },
      "");
  EXPECT_DEATH(
      {
        Smash(block);  // head guard
        BmMemChk();
      },
      "");
  void* vp = BmAllocVpage(2, 1);
  char* seg = static_cast<char*>(BmAllocVseg(vp, 10));
  EXPECT_DEATH(
      {
        Smash(seg - 16 - 24);
        BmMemChk();
      },
      "");
  void* f = BmAllocFpage(3, 8, 64);
  char* fs = static_cast<char*>(BmRefFseg(f, 0));  // data block of 8 x 8 + 8 bytes
  EXPECT_DEATH(
      {
        Smash(fs - 8 - 24 + 128 - 4);
        BmMemChk();
      },
      "");
  // A smashed free block is found on its free list.
  char* freed = static_cast<char*>(BmAllocArea(4, 2000));
  BmFreeArea(freed);
  EXPECT_DEATH(
      {
        Smash(freed - 16 - 24);
        BmMemChk();
      },
      "");
  BmTerm();
}

#if defined(KORVAN_ASAN)
TEST(BmSanitizerDeathTest, OneBytePastAnAreaIsReported) {
  unsetenv("BMLOG");
  ASSERT_EQ(BmInit(4096), 0);
  volatile char* p = static_cast<char*>(BmAllocArea(1, 10));
  p[9] = 1;  // inside
  EXPECT_DEATH(p[10] = 1, "AddressSanitizer");
  EXPECT_DEATH((void)p[-1], "AddressSanitizer");  // the area header
  char* q = static_cast<char*>(BmAllocArea(1, 10));
  BmFreeArea(q);
  EXPECT_DEATH(static_cast<volatile char*>(q)[0] = 1, "AddressSanitizer");  // freed
  BmTerm();
}
#endif

}  // namespace
