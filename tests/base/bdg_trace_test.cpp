// Trace chain and trace lines: ENTER and EXIT lines driven by real control
// files, levels decided by ENTRY names, wildcards and callers, the balance
// of the chain on every return, the measurement modes and the inquiries.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

using bdg_test::BdgTest;

// Depth and chain head seen inside the innermost function.
std::int32_t g_depth_seen = -1;
const BdgTrcDsc* g_caller_seen[4];

int TstLeaf() {
  BDG_TRACE(70004, "TstLeaf");
  g_depth_seen = BdgDepth;
  for (int n = 0; n < 4; ++n) g_caller_seen[n] = BdgInqCaller(n);
  return 0;
}
int TstC() {
  BDG_TRACE(70003, "TstC");
  return 0;
}
int TstD() {
  BDG_TRACE(70005, "TstD");
  return 0;
}
int TstB() {
  BDG_TRACE(70002, "TstB");
  TstC();
  TstD();
  return 0;
}
int TstA() {
  BDG_TRACE(70001, "TstA");
  TstB();
  TstC();
  TstD();
  return 0;
}

// Three ways out; the middle one calls a traced function first.
int TstRet(int k) {
  BDG_TRACE(70010, "TstRet");
  if (k == 0) return 10;
  if (k == 1) {
    TstC();
    return 11;
  }
  return 12;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(BdgTest, TracedIdsWriteEnterAndExitLinesAtTheirDepth) {
  ASSERT_EQ(Start("SNAP ON\n70001 70003\n"), 0);
  TstA();
  EXPECT_EQ(Finish(),
            "ENTER 1 TstA(70001) hh:mm:ss\n"
            "ENTER 3 TstC(70003) hh:mm:ss\n"
            "EXIT  3 TstC(70003) hh:mm:ss\n"
            "ENTER 2 TstC(70003) hh:mm:ss\n"
            "EXIT  2 TstC(70003) hh:mm:ss\n"
            "EXIT  1 TstA(70001) hh:mm:ss\n");
}

TEST_F(BdgTest, SnapOffKeepsTheChainAndWritesNothing) {
  ASSERT_EQ(Start("70001 70003 70004\n"), 0);
  EXPECT_EQ(BdgSnpMode, 0);
  TstLeaf();
  EXPECT_EQ(g_depth_seen, 1);
  TstA();
  EXPECT_EQ(BdgDepth, 0);
  EXPECT_EQ(BdgChain, &BdgRootFrm);
  EXPECT_EQ(Finish(), "");
}

TEST_F(BdgTest, PrologueWorksBeforeTracingStarts) {
  TstA();
  TstLeaf();
  EXPECT_EQ(g_depth_seen, 1);
  EXPECT_EQ(BdgDepth, 0);
  EXPECT_EQ(BdgChain, &BdgRootFrm);
}

TEST_F(BdgTest, EveryReturnPathLeavesTheChainBalanced) {
  ASSERT_EQ(Start("SNAP ON\n70010 70003\n"), 0);
  const int expect[3] = {10, 11, 12};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TstRet(k), expect[k]);
    EXPECT_EQ(BdgDepth, 0) << k;
    EXPECT_EQ(BdgChain, &BdgRootFrm) << k;
  }
  EXPECT_EQ(Finish(),
            "ENTER 1 TstRet(70010) hh:mm:ss\n"
            "EXIT  1 TstRet(70010) hh:mm:ss\n"
            "ENTER 1 TstRet(70010) hh:mm:ss\n"
            "ENTER 2 TstC(70003) hh:mm:ss\n"
            "EXIT  2 TstC(70003) hh:mm:ss\n"
            "EXIT  1 TstRet(70010) hh:mm:ss\n"
            "ENTER 1 TstRet(70010) hh:mm:ss\n"
            "EXIT  1 TstRet(70010) hh:mm:ss\n");
}

TEST_F(BdgTest, EntryNamesAndWildcardsDecideAtTheFirstCall) {
  ASSERT_EQ(Start("SNAP ON\nENTRY TstB\nENTRY Tst*D\n"), 0);
  EXPECT_EQ(BdgLvlTbl[70002], 255);
  EXPECT_EQ(BdgLvlTbl[12345], 255);
  TstA();
  EXPECT_EQ(BdgLvlTbl[70001], 0);
  EXPECT_EQ(BdgLvlTbl[70002], 1);
  EXPECT_EQ(BdgLvlTbl[70003], 0);
  EXPECT_EQ(BdgLvlTbl[70005], 1);
  EXPECT_EQ(BdgLvlTbl[12345], 255);
  EXPECT_EQ(Finish(),
            "ENTER 2 TstB(70002) hh:mm:ss\n"
            "ENTER 3 TstD(70005) hh:mm:ss\n"
            "EXIT  3 TstD(70005) hh:mm:ss\n"
            "EXIT  2 TstB(70002) hh:mm:ss\n"
            "ENTER 2 TstD(70005) hh:mm:ss\n"
            "EXIT  2 TstD(70005) hh:mm:ss\n");
}

TEST_F(BdgTest, CalledByTracesOnlyCallsFromTheListedCaller) {
  ASSERT_EQ(Start("SNAP ON\nCALLEDBY TstB ENTRY TstC\n"), 0);
  TstA();  // TstC from TstB (traced), then from TstA (not)
  EXPECT_EQ(BdgLvlTbl[70003], 254);
  TstB();  // decided again at every call
  EXPECT_EQ(Finish(),
            "ENTER 3 TstC(70003) hh:mm:ss\n"
            "EXIT  3 TstC(70003) hh:mm:ss\n"
            "ENTER 2 TstC(70003) hh:mm:ss\n"
            "EXIT  2 TstC(70003) hh:mm:ss\n");
}

TEST_F(BdgTest, TargetMatchesEveryCallerListedForIt) {
  // TstD is called from TstB, then from TstA; empty groups match no call.
  const char* const ctls[] = {
      "SNAP ON\nCALLEDBY TstA ENTRY TstD\nCALLEDBY TstB ENTRY TstD\n",
      "SNAP ON\nCALLEDBY ENTRY TstC\nCALLEDBY TstA TstB ENTRY TstD\n",
  };
  for (const char* ctl : ctls) {
    ASSERT_EQ(Start(ctl), 0);
    TstA();
    EXPECT_EQ(Finish(),
              "ENTER 3 TstD(70005) hh:mm:ss\n"
              "EXIT  3 TstD(70005) hh:mm:ss\n"
              "ENTER 2 TstD(70005) hh:mm:ss\n"
              "EXIT  2 TstD(70005) hh:mm:ss\n")
        << ctl;
  }
}

TEST_F(BdgTest, SubmoduleModeWritesNothing) {
  ASSERT_EQ(Start("SNAP ON\nMODE SUBMODULE\n70001 70003\n"), 0);
  EXPECT_EQ(BdgSnpMode, 3);
  TstA();
  EXPECT_EQ(BdgDepth, 0);
  EXPECT_EQ(Finish(), "");
}

TEST_F(BdgTest, MeasureModeBuffersUntilTheEnd) {
  ASSERT_EQ(Start("MODE MEASURE\nSNAP ON\n70001 70003\n"), 0);
  TstA();
  EXPECT_EQ(korvan_test::ReadFile("snapout"), "");
  const std::vector<std::string> lines = Lines(Finish());
  ASSERT_EQ(lines.size(), 8u);
  const char* const expect[8] = {
      "ENTER 1 TstA\\(70001\\)", "ENTER 3 TstC\\(70003\\)", "EXIT  3 TstC\\(70003\\)",
      "ENTER 2 TstC\\(70003\\)", "EXIT  2 TstC\\(70003\\)", "EXIT  1 TstA\\(70001\\)",
      "ENTER 1 BdgFlshBuf\\(000\\)", "EXIT  1 BdgFlshBuf\\(000\\)"};
  for (int i = 0; i < 8; ++i) {
    // Clock and first record word are the same; the second word is 0.
    const std::regex re(std::string(expect[i]) + " hh:mm:ss ([0-9]+) \\1 0");
    EXPECT_TRUE(std::regex_match(lines[i], re)) << lines[i];
  }
}

TEST_F(BdgTest, MeasureBufferFlushesBeforeTheRecordBeyondTenThousand) {
  ASSERT_EQ(Start("MODE MEASURE\nSNAP ON\n70003\n"), 0);
  for (int i = 0; i < 5000; ++i) TstC();
  EXPECT_EQ(korvan_test::ReadFile("snapout"), "");
  TstLeaf();  // not traced
  TstC();     // its ENTER is the 10,001st record
  const std::vector<std::string> lines = Lines(Finish());
  ASSERT_EQ(lines.size(), 10006u);
  EXPECT_EQ(lines[9999].rfind("EXIT  1 TstC(70003) ", 0), 0u) << lines[9999];
  EXPECT_EQ(lines[10000].rfind("ENTER 2 BdgFlshBuf(000) ", 0), 0u) << lines[10000];
  EXPECT_EQ(lines[10001].rfind("EXIT  2 BdgFlshBuf(000) ", 0), 0u) << lines[10001];
  EXPECT_EQ(lines[10002].rfind("ENTER 1 TstC(70003) ", 0), 0u) << lines[10002];
  EXPECT_EQ(lines[10003].rfind("EXIT  1 TstC(70003) ", 0), 0u) << lines[10003];
  EXPECT_EQ(lines[10004].rfind("ENTER 1 BdgFlshBuf(000) ", 0), 0u) << lines[10004];
}

TEST_F(BdgTest, ElapsModeWritesSecondsAndMicroseconds) {
  ASSERT_EQ(Start("SNAP ON\nMODE ELAPS\n70003\n"), 0);
  EXPECT_EQ(BdgSnpMode, 4);
  TstC();
  const std::vector<std::string> lines = Lines(Finish());
  ASSERT_EQ(lines.size(), 4u);
  const std::regex rec("(ENTER|EXIT ) 1 TstC\\(70003\\) [0-9]+ ([0-9]*000|0)");
  EXPECT_TRUE(std::regex_match(lines[0], rec)) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], rec)) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("ENTER 1 BdgFlshBuf\\(000\\) [0-9]+ [0-9]+")))
      << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], std::regex("EXIT 1 BdgFlshBuf\\(000\\) [0-9]+ [0-9]+")))
      << lines[3];
}

TEST_F(BdgTest, InqCallerWalksUpTheChain) {
  ASSERT_EQ(Start(""), 0);
  TstLeaf();  // called from here: no traced caller
  EXPECT_STREQ(g_caller_seen[0]->name, "TstLeaf");
  EXPECT_EQ(g_caller_seen[1], nullptr);
  EXPECT_EQ(BdgInqCaller(0), nullptr);
}

int TstMid() {
  BDG_TRACE(70006, "TstMid");
  return TstLeaf();
}
int TstTop() {
  BDG_TRACE(70007, "TstTop");
  return TstMid();
}

TEST_F(BdgTest, InqCallerGivesEachFrameUpToTheDepth) {
  ASSERT_EQ(Start(""), 0);
  TstTop();
  EXPECT_EQ(g_caller_seen[0]->id, 70004);
  EXPECT_EQ(g_caller_seen[1]->id, 70006);
  EXPECT_EQ(g_caller_seen[2]->id, 70007);
  EXPECT_EQ(g_caller_seen[3], nullptr);
}

int TstSetsOwnLevel(std::int32_t lvl) {
  BDG_TRACE(70008, "TstSetsOwnLevel");
  BdgSetLvl(lvl, 70008);
  return bdg_trc.level();
}

TEST_F(BdgTest, SetLvlRefusesBadArgumentsAndChangesTableAndFrame) {
  ASSERT_EQ(Start("SNAP ON\n"), 0);
  EXPECT_EQ(BdgSetLvl(2, 70001), -1);
  EXPECT_EQ(BdgSetLvl(1, 0), -1);
  EXPECT_EQ(BdgSetLvl(1, 1000000), -1);
  EXPECT_EQ(BdgSetLvl(-1, 70001), -1);
  EXPECT_EQ(BdgSetLvl(1, 999999), 0);

  EXPECT_EQ(BdgSetLvl(1, 70003), 0);
  EXPECT_EQ(BdgLvlTbl[70003], 1);
  TstC();
  // Raised inside the call: the frame is traced from there on.
  EXPECT_EQ(TstSetsOwnLevel(1), 1);
  EXPECT_EQ(BdgLvlTbl[70008], 1);
  EXPECT_EQ(Finish(),
            "ENTER 1 TstC(70003) hh:mm:ss\n"
            "EXIT  1 TstC(70003) hh:mm:ss\n"
            "EXIT  1 TstSetsOwnLevel(70008) hh:mm:ss\n");
}

TEST_F(BdgTest, SetLvlChangesNothingWhileSnapIsOff) {
  ASSERT_EQ(Start(""), 0);
  EXPECT_EQ(BdgSetLvl(1, 70003), 0);
  EXPECT_EQ(BdgLvlTbl[70003], 0);
  EXPECT_EQ(TstSetsOwnLevel(1), 0);
}

TEST_F(BdgTest, CpuAndWallClocks) {
  std::int32_t rec[4] = {-1, -1, -1, -1};
  const std::uint32_t ms = BdgCpuTim(rec);
  EXPECT_EQ(static_cast<std::uint32_t>(rec[0]), ms);
  EXPECT_EQ(rec[1], 0);
  EXPECT_EQ(rec[3], 0);
  EXPECT_GE(BdgCpuTim(nullptr), ms);

  std::int32_t wc[2], tz[2] = {-1, -1};
  EXPECT_EQ(BdgWalClk(wc, tz), 0);
  EXPECT_NEAR(static_cast<double>(wc[0]), static_cast<double>(time(nullptr)), 2.0);
  EXPECT_EQ(wc[1] % 1000, 0);
  EXPECT_LT(wc[1], 1000000);
  EXPECT_EQ(tz[1], 0);
}

}  // namespace
