// The stage MAKE KVN-CL over small area lists: its statuses, the lines on
// standard output, the progress rows of the BATCHF log, the path pitch, and
// the case values restored after every return.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/machining/support/cl_fixture.h"

namespace {

struct AreaDef {
  std::uint8_t type;
  int efct;
  bool offData;  // offset area data without lines
};

struct StageCase {
  const char* name;
  std::uint8_t caseKind;
  std::vector<AreaDef> areas;
  int kind;
  int bondHold;
  bool bnd;  // boundary lines given
  int md;
  bool dbgStop;  // DBGMODE ON and OP_STOP 40000
  double pitch;
  int wantSt;
  std::string wantOut;
  std::vector<std::string> wantRows;  // comment and counts of each progress row
  double wantPitch;
  std::vector<int> wantEfct;
};

class ClStage : public cltest::ClTest, public ::testing::WithParamInterface<StageCase> {
 protected:
  void TearDown() override {
    for (NSkvnfOffAreaDat* d : oad_) NSkvnClrOffRG(d);
    unsetenv("BATCHF");
    NSkvnxMDFlg = 0;
    NSkvnxDbgOff = 1;
    NSkvnxOpStop = -1;
    cltest::ClTest::TearDown();
  }
  // The rows of the log: comment and counts, times left out.
  static std::vector<std::string> Rows(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
      // Progress rows only: the comment column starts after three blanks.
      if (line.size() < 60 || line.compare(0, 4, "   7") != 0 || line.compare(17, 3, "   ") != 0)
        continue;
      std::string body = line.substr(20, 37);
      while (!body.empty() && body.back() == ' ') body.pop_back();
      rows.push_back(body);
    }
    return rows;
  }
  std::vector<NSkvnfOffAreaDat*> oad_;
};

TEST_P(ClStage, StatusOutputRowsAndRestore) {
  const StageCase& c = GetParam();
  slv_.areTyp = c.caseKind;
  slv_.cutWay = 3;
  slv_.ofsSide = 1;
  slv_.pitTyp = 1;
  NSkvnxOfstSideFlg = 1;
  NSkvnxGudLoopNumA[0] = 5;
  NSkvnxGudLoopNumA[1] = 6;
  NSkvnxBndHldFlg = c.bondHold;
  NSkvnxMDFlg = c.md;
  NSkvnxScnPth = 1.0;
  NSkvnxPthPit = c.pitch;
  if (c.dbgStop) {
    NSkvnxDbgOff = 0;
    NSkvnxOpStop = 40000;
  }
  std::vector<NSkvnfDivArea> areas(c.areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    areas[i].areaTyp = c.areas[i].type;
    areas[i].efctFlg = c.areas[i].efct;
    areas[i].gudLoopNumA[0] = 1;
    if (c.areas[i].offData) {
      NSkvnfOffAreaDat* d = nullptr;
      ASSERT_EQ(NSkvnMakIniOA(c.areas[i].type, c.areas[i].type == 1 ? 4 : 2, &d), 0);
      oad_.push_back(d);
      areas[i].offLinSP = d;
    }
  }
  NSkvnfDivAreaHd list{};
  list.numarea = static_cast<int>(areas.size());
  list.divAreaSP = areas.data();
  NSkvnfBndLine bnd{};
  NSkvnfMidGudHd mid{};
  std::ofstream("batch.log").close();  // the log is written only when it exists
  setenv("BATCHF", "batch.log", 1);
  ASSERT_EQ(NScmnBatStr(0, 0, ""), 0);
  NScmnBatStr(1, 7, "MAKE KVN-CL");
  ::testing::internal::CaptureStdout();
  const int st = NSkvnMakMclmn(c.kind, c.bnd ? &bnd : nullptr, &mid, &list);
  const std::string out = ::testing::internal::GetCapturedStdout();
  NScmnBatEnd(0);
  EXPECT_EQ(st, c.wantSt);
  EXPECT_EQ(out, c.wantOut);
  EXPECT_EQ(Rows("batch.log"), c.wantRows);
  EXPECT_DOUBLE_EQ(NSkvnxPthPit, c.wantPitch);
  // The case values are those of the start.
  EXPECT_EQ(slv_.areTyp, c.caseKind);
  EXPECT_EQ(slv_.cutWay, 3);
  EXPECT_EQ(slv_.ofsSide, 1);
  EXPECT_EQ(NSkvnxOfstSideFlg, 1);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], 5);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], 6);
  for (std::size_t i = 0; i < c.wantEfct.size(); ++i) EXPECT_EQ(areas[i].efctFlg, c.wantEfct[i]) << i;
}

const std::string kInput = "\n[NSkvnMakMclmn ERROR] Input Parameter [ CL No. 0 ]\n";

const StageCase kStageCases[] = {
    {"EmptyList", 2, {}, 1, 0, false, 0, false, 2.0, 0, "", {}, 2.0, {}},
    {"AreasSwitchedOff", 2, {{2, 0, false}, {2, 0, false}}, 1, 0, false, 0, false, 2.0, 0, "", {}, 2.0,
     {0, 0}},
    {"OpStopAtTheStage", 2, {{2, 1, false}}, 1, 0, false, 0, true, 1.005, 999,
     "\n[NSkvnMakMclmn STOP] Stop ID = 40000\n", {}, 1.005, {1}},
    {"TypeOutOfRange", 2, {{2, 1, false}}, 4, 0, false, 0, false, 2.0, -1, kInput, {}, 2.0, {1}},
    {"BondHoldWithoutLines", 2, {{2, 1, false}}, 1, 1, false, 0, false, 2.0, -1, kInput, {}, 2.0, {1}},
    {"RectAreaInRingCase", 2, {{1, 1, false}}, 1, 0, false, 0, false, 2.0, -9,
     "\n[NSkvnMakMclmn ERROR] Area Type [ CL No. 0 ]\n", {"DIV AREA                  1 /     1"},
     2.0, {1}},
    // A RING area in a CLOSE case and a CLOSE area in a RING case pass the
    // type rules and stop at the missing uncut regions, after the pitch step.
    {"RingAreaInCloseCasePitchNearScanPitch", 3, {{2, 1, false}}, 2, 0, false, 0, false, 1.005, -1,
     kInput, {"DIV AREA                  1 /     1"}, 0.9045, {1}},
    {"CloseAreaInRingCasePitchOneHundredthAway", 2, {{3, 0, false}, {3, 1, false}}, 2, 0, false, 0,
     false, 1.01, -1, kInput, {"DIV AREA                  2 /     2"}, 1.01, {0, 1}},
    // In MD mode a failed clipping at the boundary lines switches the area
    // off with its warning; the stage goes on and returns 0.
    {"MdClipFailureSwitchesAreaOff", 2, {{2, 1, false}, {2, 1, false}}, 3, 1, true, 1, false, 2.0, 0,
     "\n[NSkvnClpBndBD ERROR] Input Parameter\n"
     "\n### NSkvnMakMclmn WARNING: Failed Clip Bnd Line,\n    this Area cannot create CL.\n"
     "\n[NSkvnClpBndBD ERROR] Input Parameter\n"
     "\n### NSkvnMakMclmn WARNING: Failed Clip Bnd Line,\n    this Area cannot create CL.\n",
     {"DIV AREA                  1 /     2", "CLIP BND_LINE", "DIV AREA                  2 /     2",
      "CLIP BND_LINE"},
     2.0, {0, 0}},
    {"ClipFailureEndsStageOutsideMd", 2, {{2, 1, false}, {2, 1, false}}, 3, 1, true, 0, false, 2.0, -7,
     "\n[NSkvnClpBndBD ERROR] Input Parameter\n"
     "\n[NSkvnMakMclmn ERROR] in NSkvnClpBndBD(): -1 [ CL No. 0 ]\n",
     {"DIV AREA                  1 /     2", "CLIP BND_LINE"}, 2.0, {1, 1}},
    // Type 2 neither inserts nor clips.
    {"TypeTwoNeitherInsertsNorClips", 2, {{2, 1, false}}, 2, 1, true, 0, false, 2.0, -1, kInput,
     {"DIV AREA                  1 /     1"}, 2.0, {1}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ClStage, ::testing::ValuesIn(kStageCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
