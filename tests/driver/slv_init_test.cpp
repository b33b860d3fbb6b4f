// The INIT stage: the checks of what a run cannot do without, the offset
// radius, REMOVE_MAX and the path pitch derived from the case, and where INIT
// stops while the entity store is not built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::WriteFile;

std::string Case(const std::string& tool, const std::string& cal) {
  return "BEGIN_PARAMETER\nTOOL_START\nTOOLTYPE BALL\n" + tool + "TOOL_END\nKORVAN_CAL_START C1\n" +
         cal + "PICK_ORDER NRM\nCL_ARRANGE ON\nKORVAN_CAL_END\nEND_PARAMETER\n";
}

struct IniRun {
  int status;
  std::string out;
};

IniRun RunIni(const std::string& text) {
  WriteFile("param.txt", text);
  NSkvnfArea* area = nullptr;
  NSkvnfMidGudHd* midHd = nullptr;
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvIni("param.txt", &area, &midHd);
  return IniRun{st, ::testing::internal::GetCapturedStdout()};
}

const std::string kFiles = "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\n";

struct IniCase {
  const char* name;
  std::string text;
  int status;
  const char* line;  // expected in standard output
};

class SlvIni : public DriverTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(SlvIni, StopsWithItsLine) {
  const IniCase& c = GetParam();
  auto r = RunIni(c.text);
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SlvIni,
    ::testing::Values(
        IniCase{"reaches_the_entity_store", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"),
                -2,
                "\n### NSapiInit ERROR: not available in this build\n"
                "\n### NSkvnSlvIni ERROR(-2): NSapi Initialize, status = \n"},
        IniCase{"parameter_file_fails", Case("", kFiles + "PITCH_TYPE PITCH 0.5\n"), -1,
                "### NSkvnSetPrm ERROR(-3): Parameter Set\n"},
        IniCase{"no_region_file", Case("DIAMETER 10\n", "AREA a.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"),
                -3, "\n### NSkvnSlvIni ERROR(-3): Region File Name\n"},
        IniCase{"no_area_file", Case("DIAMETER 10\n", "REGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"),
                -1, "\n### NSkvnSlvIni ERROR(-1): Area File Name\n"},
        IniCase{"no_area_type", Case("DIAMETER 10\n", "AREA a.fig\nREGION r.fig\nPITCH_TYPE PITCH 1\n"),
                -1, "\n### NSkvnSlvIni ERROR(-1): AREA_TYPE not set\n"},
        IniCase{"unknown_area_type",
                Case("DIAMETER 10\n", kFiles + "AREA_TYPE OVAL\nPITCH_TYPE PITCH 1\n"), -1,
                "\n### NSkvnSlvIni ERROR(-1): AREA_TYPE not set\n"},
        IniCase{"no_pitch_type", Case("DIAMETER 10\n", kFiles), -1,
                "\n### NSkvnSlvIni ERROR(-1): PITCH_TYPE not set\n"},
        IniCase{"refused_pitch_leaves_none",
                Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0\n"), -1,
                "\n### NSkvnSlvIni ERROR(-1): Path Pitch = 0.000000\n"},
        IniCase{"cusp_of_the_tool_diameter", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 10\n"),
                -1, "\n### NSkvnSlvIni ERROR(-1): Path Pitch = 0.000000\n"},
        IniCase{"cusp_beyond_the_tool_diameter",
                Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 11\n"), -1,
                "\n### NSkvnSlvIni ERROR(-1): Path Pitch = "},
        IniCase{"no_path_in_the_count", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE NUM 0.5\n"), -1,
                "\n### NSkvnSlvIni ERROR(-1): Path Number = 0\n"}),
    [](const ::testing::TestParamInfo<IniCase>& i) { return std::string(i.param.name); });

TEST_F(DriverTest, RegionNameCheckComesBeforeAnythingIsOpened) {
  auto r = RunIni(Case("DIAMETER 10\n", "AREA a.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"));
  EXPECT_EQ(r.status, -3);
  EXPECT_EQ(r.out.find("not available"), std::string::npos) << r.out;
}

TEST_F(DriverTest, RefusedPitchValueIsNotTaken) {
  // The PITCH_TYPE line with 0 is refused, so the pitch of the first one stands.
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 1\nPITCH_TYPE PITCH 0\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_DOUBLE_EQ(NSkvnxPthPit, 1.0);
}

TEST_F(DriverTest, CuspPitchFromTheOffsetRadius) {
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 0.01\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_DOUBLE_EQ(NSkvnxOffRad, 5.0);
  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.slvPrmSP->offRad, 5.0);
  EXPECT_DOUBLE_EQ(NSkvnxPthPit, 2.0 * std::sqrt(0.01 * 9.99));
  EXPECT_NEAR(NSkvnxPthPit, 0.632, 0.001);
  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.slvPrmSP->pthPit, NSkvnxPthPit);
}

TEST_F(DriverTest, DistancePitchAndThickInTheRadius) {
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH DIST 0.5\nTHICK 0.2\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_DOUBLE_EQ(NSkvnxOffRad, 5.2);
  EXPECT_DOUBLE_EQ(NSkvnxPthPit, 0.5);
}

TEST_F(DriverTest, RemoveMaxDefaultsToTheToolRadius) {
  auto r = RunIni(Case("DIAMETER 6\n", kFiles + "PITCH_TYPE PITCH 0.5\nTHICK 0.5\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.slvPrmSP->rmvMax, 3.0);
  EXPECT_DOUBLE_EQ(NSkvnxRmvMax, 3.0);
}

TEST_F(DriverTest, GivenRemoveMaxIsKept) {
  auto r = RunIni(Case("DIAMETER 6\n", kFiles + "PITCH_TYPE PITCH 0.5\nREMOVE_MAX 1.25\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.slvPrmSP->rmvMax, 1.25);
  EXPECT_DOUBLE_EQ(NSkvnxRmvMax, 1.25);
}

TEST_F(DriverTest, InitResetsTheRunGlobalsFirst) {
  NSkvnxDbgAreNo = 7;
  NSkvnxMDFlg = 1;
  NSkvnxPthDmpMod = 2;
  NSkvnxDbgCSLoop = 3;
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_EQ(NSkvnxDbgAreNo, -1);
  EXPECT_EQ(NSkvnxMDFlg, 0);
  EXPECT_EQ(NSkvnxPthDmpMod, 0);
  EXPECT_EQ(NSkvnxDbgCSLoop, -9);
}

}  // namespace
