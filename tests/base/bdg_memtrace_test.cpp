// Memory watches of the control file: words shown after each trace line,
// the display modes, pointer watches, and addresses outside the memory
// manager's chunks, which are never read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

using bdg_test::BdgTest;

void (*g_body)() = nullptr;

void Watched() {
  BDG_TRACE(70300, "Watched");
  if (g_body != nullptr) g_body();
}

std::string Hex(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
  return buf;
}

class BdgWatchTest : public BdgTest {
 protected:
  void SetUp() override {
    BdgTest::SetUp();
    words_ = static_cast<std::int32_t*>(BmAllocArea(1, 64));
    ASSERT_NE(words_, nullptr);
    for (int i = 0; i < 16; ++i) words_[i] = i + 1;
    g_body = nullptr;
  }
  void TearDown() override {
    if (words_ != nullptr) BmFreeArea(words_);
    BdgTest::TearDown();
  }
  std::int32_t* words_ = nullptr;
  std::int32_t outside_ = 0;  // on the stack: not held by the memory manager
};

TEST_F(BdgWatchTest, ModeSShowsAWatchOnlyWhenItsFirstWordChanges) {
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(words_) + " 4 S\n"), 0);
  Watched();
  words_[0] = 9;
  Watched();
  Watched();
  EXPECT_EQ(Finish(),
            "ENTER 1 Watched(70300) hh:mm:ss (ADDR) 00000001 \n"
            "00000 (ADDR) : 00000001 00000002 00000003 00000004 \n"
            "ENTER 1 Watched(70300) hh:mm:ss (ADDR) 00000009 \n"
            "00000 (ADDR) : 00000009 00000002 00000003 00000004 \n");
}

TEST_F(BdgWatchTest, RowsOfFiveAndAddedWatches) {
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(words_ + 1) + " 1\n#!MEMTRACEADD " +
                  Hex(&outside_) + ";2\n#!MEMTRACEADD " + Hex(words_) + ",7\n"),
            0);
  Watched();
  EXPECT_EQ(Finish(),
            std::string("ENTER 1 Watched(70300) hh:mm:ss (ADDR) 00000002 \n"
                        "(ADDR) -------- \n"
                        "00000 (ADDR) : 00000001 00000002 00000003 00000004 00000005 \n"
                        "00005 (ADDR) : 00000006 00000007 \n") +
                "EXIT  1 Watched(70300) hh:mm:ss (ADDR) 00000002 \n"
                "(ADDR) -------- \n"
                "00000 (ADDR) : 00000001 00000002 00000003 00000004 00000005 \n"
                "00005 (ADDR) : 00000006 00000007 \n");
}

TEST_F(BdgWatchTest, PointerWatchFollowsThePointerLessTheOffset) {
  std::int32_t** cell = static_cast<std::int32_t**>(BmAllocArea(1, sizeof(void*)));
  ASSERT_NE(cell, nullptr);
  *cell = words_ + 2;
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE *" + Hex(cell) + " 3 D 2\n"), 0);
  Watched();
  const std::string out = FinishRaw();
  EXPECT_NE(out.find("(" + Hex(words_) + ") 00000001 \n"), std::string::npos) << out;
  EXPECT_EQ(bdg_test::Mask(out),
            "ENTER 1 Watched(70300) hh:mm:ss (ADDR) 00000001 \n"
            "00000 (ADDR) : 00000001 00000002 00000003 \n"
            "EXIT  1 Watched(70300) hh:mm:ss (ADDR) 00000001 \n"
            "00000 (ADDR) : 00000001 00000002 00000003 \n");
  BmFreeArea(cell);
}

TEST_F(BdgWatchTest, UnreadableAddressesAreShownNotRead) {
  const std::string cases[][2] = {
      {"#!MEMTRACE *" + Hex(&outside_) + " 2\n",
       "ENTER 1 Watched(70300) hh:mm:ss (ADDR) ........ \n"
       "EXIT  1 Watched(70300) hh:mm:ss (ADDR) ........ \n"},
      {"#!MEMTRACE " + Hex(&outside_) + " 2\n",
       "ENTER 1 Watched(70300) hh:mm:ss (ADDR) -------- \n"
       "EXIT  1 Watched(70300) hh:mm:ss (ADDR) -------- \n"},
      // Mode S shows the unreadable state once.
      {"#!MEMTRACE 16 1 S\n", "ENTER 1 Watched(70300) hh:mm:ss (ADDR) -------- \n"},
      {"#!MEMTRACE 0 4\n",
       "ENTER 1 Watched(70300) hh:mm:ss\nEXIT  1 Watched(70300) hh:mm:ss\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Start("SNAP ON\n70300\n" + c[0]), 0);
    Watched();
    EXPECT_EQ(Finish(), c[1]) << c[0];
  }
}

TEST_F(BdgWatchTest, WatchOverTheManagersOwnHeaderIsSafe) {
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(words_ - 6) + " 12\n"), 0);
  Watched();
  const std::string out = Finish();
  const std::regex shape(
      "ENTER 1 Watched\\(70300\\) hh:mm:ss \\(ADDR\\) [0-9a-f]{8} \n"
      "00000 \\(ADDR\\) : ([0-9a-f]{8} ){5}\n"
      "00005 \\(ADDR\\) : ([0-9a-f]{8} ){5}\n"
      "00010 \\(ADDR\\) : ([0-9a-f]{8} ){2}\n"
      "EXIT .*");
  EXPECT_TRUE(std::regex_search(out, shape)) << out;
  EXPECT_NE(out.find(" 00000001 00000002 00000003 00000004 \n00010 (ADDR) : 00000005 00000006 \n"),
            std::string::npos)
      << out;
}

TEST_F(BdgWatchTest, ModePAlsoPrintsOnStandardOutput) {
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(words_) + " 1 P\n"), 0);
  testing::internal::CaptureStdout();
  Watched();
  const std::string printed = bdg_test::Mask(testing::internal::GetCapturedStdout());
  EXPECT_EQ(printed,
            "ENTER 1 Watched(70300) hh:mm:ss (ADDR) 00000001 \n"
            "EXIT  1 Watched(70300) hh:mm:ss (ADDR) 00000001 \n");
  EXPECT_EQ(Finish(), printed);
}

TEST_F(BdgWatchTest, ModesMAndSStopValueSnapsButNotWordDumps) {
  for (const char* mode : {"M", "S"}) {
    ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE 16 1 " + std::string(mode) + "\n"), 0);
    g_body = [] {
      static const std::int32_t v[2] = {10, 11};
      Bdgsnp("vals", "%d", v, 2, 2);
      BdgSnpVal("i", "%d", 1);
      BdgSnpLin("text");
      BdgDumpWords("w", "%x", v, 2, 2);
    };
    Watched();
    const std::string out = Finish();
    EXPECT_EQ(out.find("vals"), std::string::npos) << mode;
    EXPECT_EQ(out.find("text"), std::string::npos) << mode;
    EXPECT_NE(out.find("w \n00000 (ADDR) :  a         b       \n"), std::string::npos) << out;
  }
}

}  // namespace

namespace {

// A watch of 2^31 - 1 words writes a bounded line after each trace line:
// at most 1024 words, and never past the end of the held memory.
TEST_F(BdgWatchTest, HugeWatchWritesABoundedLine) {
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(words_) + " 2147483647\n"), 0);
  Watched();
  const std::string out = Finish();
  // Two trace lines, each with at most 1024 words in rows of five.
  EXPECT_LT(out.size(), 2u * (205u * 61u + 200u)) << out.size();
  EXPECT_EQ(out.find("--------"), std::string::npos);
  EXPECT_NE(out.find("00000 (ADDR) : 00000001 00000002 00000003 00000004 00000005 \n"),
            std::string::npos)
      << out.substr(0, 400);
  const std::size_t last = out.rfind("\n01020 (ADDR) : ");
  const std::size_t cut = out.rfind("\n01025 (ADDR) : ");
  EXPECT_EQ(cut, std::string::npos);
  // The rows run on to the word limit unless the held memory ends first.
  if (last == std::string::npos) {
    EXPECT_NE(out.find("\n00005 (ADDR) : "), std::string::npos);
  }
}

// The rows stop where the held memory ends: a watch that starts on the last
// held word shows that word alone.
TEST_F(BdgWatchTest, WatchStopsAtTheEndOfTheHeldMemory) {
  // A first start takes the memory a start needs, so that the end found
  // below stays the end during the second.
  ASSERT_EQ(Start("SNAP ON\n70300\n"), 0);
  Finish();
  const char* end = nullptr;
  for (const char* p = reinterpret_cast<const char*>(words_); BmInqHeld(p, 4); p += 4096) end = p;
  ASSERT_NE(end, nullptr);
  while (BmInqHeld(end + 4, 4)) end += 4;
  ASSERT_EQ(Start("SNAP ON\n70300\n#!MEMTRACE " + Hex(end) + " 40\n"), 0);
  Watched();
  const std::string out = Finish();
  EXPECT_NE(out.find("\n00000 (ADDR) : "), std::string::npos) << out;
  EXPECT_EQ(out.find("\n00001 (ADDR)"), std::string::npos) << out;
  EXPECT_EQ(out.find("--------"), std::string::npos) << out;
  const std::regex oneWord("\n00000 \\(ADDR\\) : [0-9a-f]{8} \n");
  EXPECT_TRUE(std::regex_search(out, oneWord)) << out;
}

}  // namespace
