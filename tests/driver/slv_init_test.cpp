// The INIT stage: the checks of what a run cannot do without, the offset
// radius, REMOVE_MAX and the path pitch derived from the case, the region and
// area models opened in the entity store with their matrices and the tool
// frame, and where INIT stops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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

// The model files a case finds. Without a FILE line the names of the
// KORVAN_CAL section are taken in the directory "npath".
enum class Figs {
  kNone,        // neither r.fig nor a.fig
  kRegion,      // the example region as r.fig
  kJunkRegion,  // r.fig is a text file
  kBoth,        // the example region as r.fig and its area as a.fig
};

void WriteFigs(Figs f) {
  if (f == Figs::kNone) return;
  std::filesystem::create_directories("npath");
  if (f == Figs::kRegion || f == Figs::kBoth)
    WriteFile("npath/r.fig", korvan_test::BuildFigure(excase::ExampleRegion()));
  if (f == Figs::kJunkRegion) WriteFile("npath/r.fig", "REGION r.fig\n");
  if (f == Figs::kBoth) WriteFile("npath/a.fig", korvan_test::BuildFigure(excase::ExampleArea()));
}

// The figure reader's statuses: -5 the file is not there, -3 it is not a
// figure file.
const char kNoRegion[] = "\n### NSkvnSlvIni ERROR(-4): Region File Open, status = -5\n";
// With both models open INIT reads the region information (no information
// files: nothing to read), sets up the calculation tool and reads the
// machining area; the test's area file holds no curve set the RING check
// takes (-20), so INIT ends with -10. Without an area model the area list
// cannot be made (-8).
const char kCalTool[] = "\n### NSkvnChkAre ERROR(-20)";
const char kNoAreaList[] = "\n### NSkvnCreAre ERROR(-1)";

struct IniCase {
  const char* name;
  std::string text;
  int status;
  const char* line;  // expected in standard output
  Figs figs = Figs::kNone;
};

class SlvIni : public DriverTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(SlvIni, StopsWithItsLine) {
  const IniCase& c = GetParam();
  WriteFigs(c.figs);
  auto r = RunIni(c.text);
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SlvIni,
    ::testing::Values(
        // The file refused is named with what its status says.
        IniCase{"region_file_missing", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"), -4,
                "\n### NSkvnSlvIni ERROR(-4): Region File Open, status = -5\n"
                "### NSkvnSlvIni ERROR(-4): the Region file \"npath/r.fig\": there is no such "
                "file\n"},
        IniCase{"region_file_not_a_figure_file",
                Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"), -4,
                "\n### NSkvnSlvIni ERROR(-4): Region File Open, status = -3\n"
                "### NSkvnSlvIni ERROR(-4): the Region file \"npath/r.fig\": it is not a figure "
                "file\n",
                Figs::kJunkRegion},
        IniCase{"area_file_missing", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"), -5,
                "\n### NSkvnSlvIni ERROR(-5): Area File Open, status = -5\n"
                "### NSkvnSlvIni ERROR(-5): the Area file \"npath/a.fig\": there is no such file\n",
                Figs::kRegion},
        IniCase{"tool_vector_of_length_zero",
                Case("DIAMETER 10\nVECTOR FREE 0 0 0\n", kFiles + "PITCH_TYPE PITCH 0.5\n"), -6,
                "\n### NSkvnSetMtx ERROR(-8): Tool Vector\n", Figs::kBoth},
        IniCase{"both_models_open", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"), -10,
                kCalTool, Figs::kBoth},
        IniCase{"parameter_file_fails", Case("", kFiles + "PITCH_TYPE PITCH 0.5\n"), -1,
                "### NSkvnSetPrm ERROR(-3): Parameter Set\n"},
        IniCase{"no_region_file", Case("DIAMETER 10\n", "AREA a.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"),
                -3, "\n### NSkvnSlvIni ERROR(-3): Region File Name\n"},
        IniCase{"no_area_file", Case("DIAMETER 10\n", "REGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"),
                -8, kNoAreaList, Figs::kRegion},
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
                "\n### NSkvnSlvIni ERROR(-1): Path Pitch = none: PITCH_TYPE PITCH CUSP 11 is beyond "
                "the offset diameter 10 (2 x (tool radius + THICK)), which no cusp of the tool "
                "reaches\n"},
        IniCase{"no_path_in_the_count", Case("DIAMETER 10\n", kFiles + "PITCH_TYPE NUM 0.5\n"), -1,
                "\n### NSkvnSlvIni ERROR(-1): Path Number = 0\n"}),
    [](const ::testing::TestParamInfo<IniCase>& i) { return std::string(i.param.name); });

// The offset radius R = diameter / 2 + THICK, REMOVE_MAX (the tool radius
// when not given) and the path pitch (the PITCH value, or 2 sqrt(h (2R - h))
// for a cusp height h), in the run globals and in the case record. Each case
// goes on past the start of the store and stops at the missing region file.
struct DerivedCase {
  const char* name;
  std::string text;
  double offRad;
  double pthPit;
  double rmvMax;
};

class DerivedValues : public DriverTest, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedValues, FromTheCase) {
  const DerivedCase& c = GetParam();
  auto r = RunIni(c.text);
  EXPECT_EQ(r.status, -4) << r.out;
  EXPECT_NE(r.out.find(kNoRegion), std::string::npos) << r.out;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(NSkvnxOffRad, c.offRad);
  EXPECT_DOUBLE_EQ(s->offRad, c.offRad);
  EXPECT_DOUBLE_EQ(NSkvnxPthPit, c.pthPit);
  EXPECT_DOUBLE_EQ(s->pthPit, c.pthPit);
  EXPECT_DOUBLE_EQ(NSkvnxRmvMax, c.rmvMax);
  EXPECT_DOUBLE_EQ(s->rmvMax, c.rmvMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedValues,
    ::testing::Values(
        // The PITCH_TYPE line with 0 is refused, so the pitch of the first one stands.
        DerivedCase{"refused_pitch_value_is_not_taken",
                    Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 1\nPITCH_TYPE PITCH 0\n"), 5.0,
                    1.0, 5.0},
        // 2 sqrt(0.01 x 9.99), about 0.632.
        DerivedCase{"cusp_pitch_from_the_offset_radius",
                    Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 0.01\n"), 5.0,
                    2.0 * std::sqrt(0.01 * 9.99), 5.0},
        DerivedCase{"cusp_pitch_with_thick_in_the_radius",
                    Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 0.5\nTHICK 0.5\n"), 5.5,
                    2.0 * std::sqrt(0.5 * 10.5), 5.0},
        DerivedCase{"distance_pitch_and_thick_in_the_radius",
                    Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH DIST 0.5\nTHICK 0.2\n"), 5.2, 0.5,
                    5.0},
        DerivedCase{"remove_max_defaults_to_the_tool_radius",
                    Case("DIAMETER 6\n", kFiles + "PITCH_TYPE PITCH 0.5\nTHICK 0.5\n"), 3.5, 0.5, 3.0},
        DerivedCase{"given_remove_max_is_kept",
                    Case("DIAMETER 6\n", kFiles + "PITCH_TYPE PITCH 0.5\nREMOVE_MAX 1.25\n"), 3.0, 0.5,
                    1.25}),
    [](const ::testing::TestParamInfo<DerivedCase>& i) { return std::string(i.param.name); });

TEST_F(DriverTest, CuspPitchIsAboutTheExpectedWidth) {
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH CUSP 0.01\n"));
  EXPECT_EQ(r.status, -4) << r.out;
  EXPECT_NEAR(NSkvnxPthPit, 0.632, 0.001);
}

TEST_F(DriverTest, InitResetsTheRunGlobalsFirst) {
  NSkvnxDbgAreNo = 7;
  NSkvnxMDFlg = 1;
  NSkvnxPthDmpMod = 2;
  NSkvnxDbgCSLoop = 3;
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"));
  EXPECT_EQ(r.status, -4) << r.out;
  EXPECT_NE(r.out.find(kNoRegion), std::string::npos) << r.out;
  EXPECT_EQ(NSkvnxDbgAreNo, -1);
  EXPECT_EQ(NSkvnxMDFlg, 0);
  EXPECT_EQ(NSkvnxPthDmpMod, 0);
  EXPECT_EQ(NSkvnxDbgCSLoop, -9);
}

TEST_F(DriverTest, SecondStartOfTheStoreIsRefused) {
  ASSERT_EQ(NSapiInit(), 0);
  WriteFigs(Figs::kBoth);
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"));
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_NE(r.out.find("\n### NSkvnSlvIni ERROR(-2): NSapi Initialize, status = -1: the entity "
                       "store is started already\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(NSapiStarted());
  EXPECT_EQ(NSapixStore.nopen, 0);
}

// A page file that cannot be made: the line gives the store's status, the
// page file's name and the system's cause.
TEST_F(DriverTest, PageFileThatCannotBeMadeIsNamedWithItsCause) {
  WriteFigs(Figs::kBoth);
  setenv("FIGUREPAGE", "no_such_folder/page", 1);
  auto r = RunIni(Case("DIAMETER 10\n", kFiles + "PITCH_TYPE PITCH 0.5\n"));
  unsetenv("FIGUREPAGE");
  // The store counts as started without its page file; its end fails, and
  // the process end of a run takes what is left.
  (void)NSapiTerm();
  EXPECT_EQ(r.status, -2) << r.out;
  EXPECT_NE(r.out.find("\n### NSkvnSlvIni ERROR(-2): NSapi Initialize, status = -999: the entity "
                       "store cannot start: its page file \"no_such_folder/page\" (FIGUREPAGE) "
                       "cannot be made or is held by another run (No such file or directory)\n"),
            std::string::npos)
      << r.out;
}

TEST_F(DriverTest, RegionNameCheckComesBeforeAnythingIsOpened) {
  WriteFigs(Figs::kBoth);
  auto r = RunIni(Case("DIAMETER 10\n", "AREA a.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"));
  EXPECT_EQ(r.status, -3);
  EXPECT_EQ(r.out.find("File Open"), std::string::npos) << r.out;
  // The store has started; INIT leaves it so on a failure.
  EXPECT_TRUE(NSapiStarted());
  EXPECT_EQ(NSapixStore.nopen, 0);
  EXPECT_EQ(NSkvnxPrmSet.slvPrmSP->rgnMdlNo, 0);
  EXPECT_EQ(NSkvnxPrmSet.slvPrmSP->areMdlNo, 0);
}

TEST_F(DriverTest, EmptyAreaNameLeavesTheAreaModelUnopened) {
  WriteFigs(Figs::kBoth);
  auto r = RunIni(Case("DIAMETER 10\n", "REGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n"));
  EXPECT_EQ(r.status, -8) << r.out;
  EXPECT_EQ(NSapixStore.nopen, 1);
  EXPECT_EQ(NSkvnxPrmSet.slvPrmSP->rgnMdlNo, 1);
  EXPECT_EQ(NSkvnxPrmSet.slvPrmSP->areMdlNo, 0);
}

// Both models stay open after the failure, the region in the first free
// model number and the area in the next; the NEGZ frame (X (0, 1, 0),
// Y (1, 0, 0), Z (0, 0, -1)) is in the store with its axes as the rows.
TEST_F(DriverTest, InitOpensBothModelsAndSetsTheToolFrame) {
  WriteFigs(Figs::kBoth);
  auto r = RunIni(Case("DIAMETER 10\nVECTOR NEGZ\n", kFiles + "PITCH_TYPE PITCH 0.5\n"));
  EXPECT_EQ(r.status, -10) << r.out;
  EXPECT_NE(r.out.find(kCalTool), std::string::npos) << r.out;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_TRUE(NSapiStarted());
  EXPECT_EQ(NSapixStore.nopen, 2);
  EXPECT_EQ(s->rgnMdlNo, 1);
  EXPECT_EQ(s->areMdlNo, 2);
  EXPECT_STREQ(NSapixStore.tbl[1].fname, "npath/r.fig");
  EXPECT_STREQ(NSapixStore.tbl[2].fname, "npath/a.fig");
  EXPECT_EQ(NSapixStore.tbl[1].mtxflg, 1);
  EXPECT_EQ(NSapixStore.tbl[2].mtxflg, 1);
  EXPECT_EQ(NSapixStore.mtxflg, 2);
  const double want[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  double got[16];
  ASSERT_EQ(NSapiGetMtx02(got), 0);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-15) << i;
}

// "MTX": nine numbers give rows 1 to 3 (each divided by its length), three
// more the translation; the store gets the whole matrix of each file.
TEST_F(DriverTest, ModelMatricesGoWithTheirFiles) {
  WriteFigs(Figs::kBoth);
  auto r = RunIni(Case("DIAMETER 10\n",
                       "AREA a.fig MTX 1 0 0 0 0 3 0 -4 0 -1 -2 -3\n"
                       "REGION r.fig MTX 0 2 0 -3 0 0 0 0 1 10 20 30\n"
                       "AREA_TYPE RING\nPITCH_TYPE PITCH 0.5\n"));
  EXPECT_EQ(r.status, -10) << r.out;
  const double region[16] = {0, 1, 0, 10, -1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
  const double area[16] = {1, 0, 0, -1, 0, 0, 1, -2, 0, -1, 0, -3, 0, 0, 0, 1};
  const NSapiIdTbl& rt = NSapixStore.tbl[1];
  const NSapiIdTbl& at = NSapixStore.tbl[2];
  EXPECT_EQ(rt.mtxflg, 2);
  EXPECT_EQ(at.mtxflg, 2);
  for (int i = 0; i < 16; ++i) {
    EXPECT_DOUBLE_EQ(rt.mtx[i], region[i]) << i;
    EXPECT_DOUBLE_EQ(at.mtx[i], area[i]) << i;
  }
  // VECTOR POSZ is the model frame: the store keeps its own matrix.
  EXPECT_EQ(NSapixStore.mtxflg, 1);
}

}  // namespace
