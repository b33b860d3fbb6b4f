// The parameter file at the top level: echo, section heads, BEGIN and END
// lines, comments, line lengths and line ends, the THICK check, statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::Echoes;
using korvan_test::GoodFile;
using korvan_test::Refused;
using korvan_test::RunPrm;

using PrmFile = DriverTest;

TEST_F(PrmFile, EchoesEveryLineWithItsNumber) {
  auto r = RunPrm(GoodFile());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "   1           BEGIN_PARAMETER\n"
            "   2           TOOL_START\n"
            "   3           TOOLTYPE BALL\n"
            "   4           DIAMETER 10.0\n"
            "   5           TOOL_END\n"
            "   6           KORVAN_CAL_START CASE01\n"
            "   7           AREA area.fig\n"
            "   8           REGION region.fig\n"
            "   9           AREA_TYPE RING 1WAY\n"
            "  10           PITCH_TYPE PITCH 0.5\n"
            "  11           PICK_ORDER NRM\n"
            "  12           CL_ARRANGE ON\n"
            "  13           KORVAN_CAL_END\n"
            "  14           END_PARAMETER\n");
}

TEST_F(PrmFile, RefusedLineIsMarkedAndTheFileFails) {
  auto r = RunPrm(GoodFile("BOGUS 1\n"));
  EXPECT_EQ(r.status, -3);
  EXPECT_NE(r.out.find("  14 <*Error*> BOGUS 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("### NSkvnSetPrm ERROR(-3): Parameter Set\n"), std::string::npos);
}

TEST_F(PrmFile, WindowsLineEndsReadLikeUnixOnes) {
  std::string unix = GoodFile("# a comment\n");
  std::string dos;
  for (char c : unix) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  auto a = RunPrm(unix, "unix.txt");
  auto b = RunPrm(dos, "dos.txt");
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_STREQ(NSkvnxPrmSet.slvPrmSP->areFil, "npath/area.fig");
}

// Top-level layouts and their results.
struct LayoutCase {
  const char* name;
  std::string text;
  int status;
  std::vector<std::string> refused;
};

class PrmLayout : public DriverTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PrmLayout, ResultAndMarkedLines) {
  const LayoutCase& c = GetParam();
  auto r = RunPrm(c.text);
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_EQ(Refused(r.out), c.refused) << r.out;
}

const std::string kTool = "TOOL_START\nTOOLTYPE BALL\nDIAMETER 10.0\nTOOL_END\n";
const std::string kCal =
    "KORVAN_CAL_START C1\nAREA a.fig\nREGION r.fig\nAREA_TYPE RECT\nPITCH_TYPE PITCH 1\n"
    "PICK_ORDER NRM\nCL_ARRANGE ON\nKORVAN_CAL_END\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, PrmLayout,
    ::testing::Values(
        LayoutCase{"complete", "BEGIN_PARAMETER\n" + kTool + kCal + "END_PARAMETER\n", 0, {}},
        LayoutCase{"no_end_parameter", "BEGIN_PARAMETER\n" + kTool + kCal, 0, {}},
        LayoutCase{"sections_in_any_order", "BEGIN_PARAMETER\n" + kCal + kTool + "END_PARAMETER\n",
                   0, {}},
        LayoutCase{"comments_everywhere",
                   "# written by the CAM system\n/* note */\nBEGIN_PARAMETER\n"
                   "TOOL_START\n# in a section\nTOOLTYPE BALL\n/*x*/\nDIAMETER 10.0\nTOOL_END\n" +
                       kCal + "#end\nEND_PARAMETER\n",
                   0, {}},
        LayoutCase{"separators_before_keyword",
                   " \t,BEGIN_PARAMETER\n" + kTool + kCal + "\t END_PARAMETER\n", 0, {}},
        LayoutCase{"mixed_separators", "BEGIN_PARAMETER\nTOOL_START\nTOOLTYPE,,BALL\n"
                                       "DIAMETER\t \t10.0\nTOOL_END\n" + kCal,
                   0, {}},
        LayoutCase{"blank_lines_are_ignored", "\nBEGIN_PARAMETER\n\n   \n" + kTool + kCal, 0, {}},
        LayoutCase{"no_begin_parameter",
                   kTool + "END_PARAMETER\n",
                   -3,
                   {"TOOL_START", "TOOLTYPE BALL", "DIAMETER 10.0", "TOOL_END", "END_PARAMETER"}},
        LayoutCase{"second_begin_parameter",
                   "BEGIN_PARAMETER\nBEGIN_PARAMETER\n" + kTool + kCal, -3, {"BEGIN_PARAMETER"}},
        LayoutCase{"lower_case_keyword", "BEGIN_PARAMETER\n" + kTool + kCal + "end_parameter\n", -3,
                   {"end_parameter"}},
        LayoutCase{"end_before_tool", "BEGIN_PARAMETER\n" + kCal + "END_PARAMETER\n" + kTool, -3,
                   {"END_PARAMETER"}},
        LayoutCase{"end_before_korvan_cal",
                   "BEGIN_PARAMETER\n" + kTool + "END_PARAMETER\n" + kCal, -3, {"END_PARAMETER"}},
        LayoutCase{"end_after_tool_with_errors",
                   "BEGIN_PARAMETER\nTOOL_START\nTOOLTYPE BALL\nTOOL_END\n" + kCal +
                       "END_PARAMETER\n",
                   -3,
                   {"TOOL_END", "END_PARAMETER"}},
        LayoutCase{"korvan_cal_without_case_name",
                   "BEGIN_PARAMETER\n" + kTool + "KORVAN_CAL_START\nAREA a.fig\nKORVAN_CAL_END\n",
                   -3,
                   {"KORVAN_CAL_START", "AREA a.fig", "KORVAN_CAL_END"}},
        LayoutCase{"unknown_top_level_keyword",
                   "BEGIN_PARAMETER\n" + kTool + kCal + "MILLING_START\n", -3, {"MILLING_START"}},
        LayoutCase{"section_after_end_parameter_is_read",
                   "BEGIN_PARAMETER\n" + kTool + kCal + "END_PARAMETER\nTOOL_START\nTOOLTYPE X\n"
                   "TOOL_END\n",
                   -3,
                   {"TOOLTYPE X", "TOOL_END"}},
        LayoutCase{"section_without_end_keyword", "BEGIN_PARAMETER\n" + kTool + "CUT_COND_START\n",
                   -10, {}},
        LayoutCase{"no_tool_section", "BEGIN_PARAMETER\n" + kCal, -3, {}},
        LayoutCase{"empty_file", "", -3, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// A line with a NUL byte, first or later, at the top level and inside
// sections of either reading loop: echoed as an error with its NUL bytes as
// blanks, and every line after it is still read.
TEST_F(PrmFile, LinesWithNulBytesAreErrorsNotTheEnd) {
  const std::string nul(1, '\0');
  // A TOOL section with a bad line is not a good TOOL section, so
  // END_PARAMETER is refused too; KORVAN_CAL marks its lines and goes on.
  struct {
    const char* name;
    std::string text;
    int status;
    std::vector<std::string> refused;
  } cases[] = {
      {"top_level_nul_led", nul + "\n" + GoodFile(), -3, {" "}},
      {"top_level_nul_inside", "BEGIN_PARAMETER\n# c" + nul + "x\n" + GoodFile().substr(16), -3,
       {"# c x"}},
      {"tool_section", GoodFile().insert(27, nul + "DIAMETER 3\n"), -3,
       {" DIAMETER 3", "END_PARAMETER"}},
      {"korvan_cal_section", GoodFile().insert(GoodFile().find("AREA "), nul + nul + "\n"), 0,
       {"  "}},
      {"snap_section", GoodFile("SNAP_START\n" + nul + "PLY 1\nSNAP_END\n"), -3, {" PLY 1"}},
  };
  for (const auto& c : cases) {
    auto r = RunPrm(c.text);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
    EXPECT_EQ(Refused(r.out), c.refused) << c.name << "\n" << r.out;
    // Every line was read to the end, the file's last one included.
    ASSERT_FALSE(Echoes(r.out).empty()) << c.name;
    EXPECT_EQ(Echoes(r.out).back().text, "END_PARAMETER") << c.name << r.out;
    EXPECT_EQ(NSkvnxPrmSet.calCndSP->toolSetSP->toolSP->diamet, 10.0) << c.name;
  }
}

TEST_F(PrmFile, NoToolSectionSaysSo) {
  auto r = RunPrm("BEGIN_PARAMETER\n" + kCal);
  EXPECT_EQ(r.status, -3);
  EXPECT_NE(r.out.find("### NSkvnSetPrm ERROR(-3): No TOOL Section\n"), std::string::npos);
}

TEST_F(PrmFile, MissingEndKeywordGivesTheReaderLine) {
  auto r = RunPrm("BEGIN_PARAMETER\nSNAP_START\nPLY 1 2\n");
  EXPECT_EQ(r.status, -10);
  EXPECT_NE(r.out.find("### NSkvnSetPrm ERROR(-10) \n"), std::string::npos);
  EXPECT_EQ(Echoes(r.out).size(), 3u);
}

TEST_F(PrmFile, MissingFileFailsToOpen) {
  ::testing::internal::CaptureStdout();
  int st = NSkvnSetPrm("no_such_file.txt", &NSkvnxPrmSet);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -1);
  EXPECT_EQ(out, "### NSkvnSetPrm ERROR(-1): File Open, fd = -3\n");
}

// A parameter file that would never end is refused: a device other than
// the null device cannot be opened (with a line that says why), and a file
// read past 1 MiB stops there. The null device is an empty file.
TEST_F(PrmFile, EndlessFilesAreRefused) {
  for (const char* dev : {"/dev/zero", "/dev/urandom"}) {
    ::testing::internal::CaptureStdout();
    const int st = NSkvnSetPrm(dev, &NSkvnxPrmSet);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, -1) << dev;
    EXPECT_EQ(out, std::string("### NSkvnSetPrm ERROR(-1): File Open, fd = -4\n"
                               "### NSkvnSetPrm ERROR(-1): ") + dev + " is a device, not a file\n");
  }
  // A file past 1 MiB is refused before a line is read; one at 1 MiB reads.
  std::string body = "BEGIN_PARAMETER\n";
  while (body.size() < (1u << 20) - 200) body += "# " + std::string(100, 'c') + "\n";
  body += "END_PARAMETER\n";
  const std::string fill((1u << 20) - body.size(), '#');
  auto r = RunPrm(body + fill + "\n");
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.out, "### NSkvnSetPrm ERROR(-1): File longer than 1048576 bytes\n");
  r = RunPrm(body + fill.substr(1) + "\n");
  EXPECT_EQ(r.status, -3);  // read whole: no TOOL section
  EXPECT_EQ(Echoes(r.out).back().no, static_cast<int>(Echoes(r.out).size()));
  ::testing::internal::CaptureStdout();
  const int st = NSkvnSetPrm("/dev/null", &NSkvnxPrmSet);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -3);
  EXPECT_EQ(out, "### NSkvnSetPrm ERROR(-3): No TOOL Section\n");
}

TEST_F(PrmFile, LongLineIsReadIn127CharacterPieces) {
  // 127 characters and a newline: one line, then an empty rest.
  std::string exact = "#" + std::string(126, 'x');
  auto r = RunPrm(GoodFile(exact + "\n"));
  EXPECT_EQ(r.status, 0) << r.out;
  auto e = Echoes(r.out);
  ASSERT_EQ(e.size(), 16u);
  EXPECT_EQ(e[13].text, exact);
  EXPECT_EQ(e[14].text, "");
  EXPECT_EQ(e[15].no, 16);
}

TEST_F(PrmFile, OverlongLineRestIsTheNextLine) {
  std::string line = "#" + std::string(126, 'x') + "TAIL";
  auto r = RunPrm(GoodFile(line + "\n"));
  EXPECT_EQ(r.status, -3);
  EXPECT_EQ(Refused(r.out), std::vector<std::string>{"TAIL"});
}

TEST_F(PrmFile, OverlongLineSplitsItsValue) {
  std::string name(200, 'n');
  auto r = RunPrm(GoodFile("CAL_COND_START\nRGNINFO " + name + "\nCAL_COND_END\n"));
  EXPECT_EQ(r.status, -3);  // the rest of the line is not a keyword
  EXPECT_EQ(std::string(NSkvnxPrmSet.calCndSP->rgnInfSP->rgnInfFilA), std::string(119, 'n'));
}

// THICK against the tool radius: refused when radius + THICK is below
// TOLERANCE, or below 0.01 when TOLERANCE is larger (a negative offset
// radius included), and when radius + THICK is so large that the doubles
// there are more than 1e-6 / 64 apart (about 7.04e7).
struct ThickCase {
  const char* name;
  const char* extra;  // lines of the KORVAN_CAL and CUT_COND sections
  int status;
  bool large = false;  // refused as too large rather than too small
};

class PrmThick : public DriverTest, public ::testing::WithParamInterface<ThickCase> {};

TEST_P(PrmThick, Check) {
  const ThickCase& c = GetParam();
  auto r = RunPrm(GoodFile(c.extra));
  EXPECT_EQ(r.status, c.status) << r.out;
  bool lines = r.out.find("ERROR:THICK in the -direction which is equal to tool radius can't be "
                          "indicated.\n") != std::string::npos;
  EXPECT_EQ(lines, c.status == -4 && !c.large);
  const bool tooLarge = r.out.find("(tool radius + THICK) is too large") != std::string::npos;
  EXPECT_EQ(tooLarge, c.status == -4 && c.large) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Thick, PrmThick,
    ::testing::Values(
        ThickCase{"minus_radius", "KORVAN_CAL_START C2\nTHICK -5\nKORVAN_CAL_END\n", -4},
        ThickCase{"below_the_limit", "KORVAN_CAL_START C2\nTHICK -4.995\nKORVAN_CAL_END\n", -4},
        ThickCase{"just_inside_tolerance",
                  "CUT_COND_START\nTOLERANCE 0.0078125\nCUT_COND_END\n"
                  "KORVAN_CAL_START C2\nTHICK -4.9921876\nKORVAN_CAL_END\n",
                  -4},
        ThickCase{"at_the_limit",
                  "CUT_COND_START\nTOLERANCE 0.0078125\nCUT_COND_END\n"
                  "KORVAN_CAL_START C2\nTHICK -4.9921875\nKORVAN_CAL_END\n",
                  0},
        ThickCase{"tolerance_limit",
                  "CUT_COND_START\nTOLERANCE 0.002\nCUT_COND_END\n"
                  "KORVAN_CAL_START C2\nTHICK -4.997\nKORVAN_CAL_END\n",
                  0},
        ThickCase{"more_negative_than_radius", "KORVAN_CAL_START C2\nTHICK -8\nKORVAN_CAL_END\n",
                  -4},
        ThickCase{"positive", "KORVAN_CAL_START C2\nTHICK 0.3\nKORVAN_CAL_END\n", 0},
        ThickCase{"large_within_the_limit", "KORVAN_CAL_START C2\nTHICK 7e7\nKORVAN_CAL_END\n", 0},
        ThickCase{"beyond_the_limit", "KORVAN_CAL_START C2\nTHICK 7.1e7\nKORVAN_CAL_END\n", -4,
                  true},
        ThickCase{"whose_square_overflows", "KORVAN_CAL_START C2\nTHICK 1e300\nKORVAN_CAL_END\n",
                  -4, true},
        ThickCase{"largest_double", "KORVAN_CAL_START C2\nTHICK 1.7976931348623157e308\nKORVAN_CAL_END\n",
                  -4, true}),
    [](const ::testing::TestParamInfo<ThickCase>& i) { return std::string(i.param.name); });

TEST_F(PrmFile, ThickLinesShowThickAndRadius) {
  auto r = RunPrm(GoodFile("KORVAN_CAL_START C2\nTHICK -5\nKORVAN_CAL_END\n"));
  EXPECT_NE(r.out.find("ERROR:THICK=-5.000000  tool radius=5.000000\n"
                       "### NSkvnSetPrm ERROR(-4): Parameter Set\n"),
            std::string::npos);
}

TEST_F(PrmFile, LargeThickLinesShowThickRadiusAndSpacing) {
  auto r = RunPrm(GoodFile("KORVAN_CAL_START C2\nTHICK 1e300\nKORVAN_CAL_END\n"));
  EXPECT_NE(r.out.find("ERROR:THICK=1e+300  tool radius=5: the offset radius 1e+300 (tool radius + "
                       "THICK) is too large: doubles there are 2.22045e+284 apart, too coarse for "
                       "the lengths of 1e-06 the calculation resolves\n"
                       "### NSkvnSetPrm ERROR(-4): Parameter Set\n"),
            std::string::npos)
      << r.out;
}

// The case records and their defaults.
TEST_F(PrmFile, DefaultsOfTheCaseRecords) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->thinFlg, 1);
  EXPECT_EQ(c->plyIoFlg, 0);
  EXPECT_DOUBLE_EQ(c->outAtariA[0], 0.01);
  EXPECT_DOUBLE_EQ(c->outAtariA[1], 0.01);
  EXPECT_DOUBLE_EQ(c->outTol, 0.02);
  EXPECT_DOUBLE_EQ(c->dist, 0.01);
  EXPECT_DOUBLE_EQ(c->ang, 2.617993877991494e-4);
  EXPECT_DOUBLE_EQ(c->dist2, 0.0001);
  EXPECT_DOUBLE_EQ(c->tol, 0.01);
  EXPECT_DOUBLE_EQ(c->fkkDist, 0.01);
  EXPECT_DOUBLE_EQ(c->pinRRatio, 1.0);
  EXPECT_DOUBLE_EQ(c->lineMin, 0.01);
  EXPECT_DOUBLE_EQ(c->lineMax, 0.0);
  EXPECT_EQ(c->toolSetSP->posKnd, 1);
  EXPECT_EQ(c->toolSetSP->vecKnd, 5);
  EXPECT_DOUBLE_EQ(c->toolSetSP->vecA[2], 1.0);
  EXPECT_EQ(c->toolSetSP->toolSP->type, 1200);
  EXPECT_EQ(c->toolSetSP->toolSP->tltyp, 1);
  EXPECT_DOUBLE_EQ(c->mdlTolSP->tolA[0], 0.01);
  EXPECT_DOUBLE_EQ(c->mdlTolSP->tolA[1], c->ang);
  EXPECT_DOUBLE_EQ(c->mdlTolSP->segtol, 0.01);
  EXPECT_DOUBLE_EQ(c->mdlTolSP->facetol, 0.1);
  EXPECT_DOUBLE_EQ(c->mdlTolSP->chktol, 0.005);  // half the default TOLERANCE
  EXPECT_EQ(c->mdlTolSP->divmin, 2);
  EXPECT_EQ(c->mdlTolSP->divmax, 2);
  EXPECT_DOUBLE_EQ(c->plyTolSP->tolA[1], c->ang);
  EXPECT_EQ(c->rgnInfSP->rgnInfFilA[0], '\0');
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  EXPECT_EQ(s->cutWay, 1);
  EXPECT_EQ(s->clArrange, 1);
  EXPECT_EQ(s->pthAxis, 3);
  EXPECT_EQ(s->swA[0], 1);
  EXPECT_EQ(s->swA[1], 0);
  EXPECT_EQ(s->swA[2], 1);
  EXPECT_EQ(s->areDim, 2);
  EXPECT_EQ(s->bndHold, 1);
  EXPECT_EQ(s->ofsSide, 1);
  EXPECT_DOUBLE_EQ(s->rmvMax, -1.0);
  EXPECT_EQ(s->rsvNo, -1);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_DOUBLE_EQ(s->mtxAreAA[i][j], i == j ? 1.0 : 0.0);
      EXPECT_DOUBLE_EQ(s->mtxRgnAA[i][j], i == j ? 1.0 : 0.0);
    }
  const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
  EXPECT_EQ(ar->areaappSP->type, 0);
  EXPECT_EQ(ar->cntretSP->type, 0);
  EXPECT_EQ(ar->picfedSP->htyp, 1000000000);
  EXPECT_EQ(ar->picfed2SP->htyp, 1000000000);
  EXPECT_EQ(ar->picfed2SP->distsel, 0);
  EXPECT_EQ(NSprmxSnpPly->plySelA[0], -999);
  EXPECT_EQ(NSprmxSnpPly->plySelA[1], -999);
  EXPECT_EQ(NScmnxDbgPth->entNum, 0);
  EXPECT_DOUBLE_EQ(NScmnxDbgPth->areA[0], -1.0e9);
  EXPECT_DOUBLE_EQ(NScmnxDbgPth->areA[1], 1.0e9);
}

TEST_F(PrmFile, ExistingRecordsKeepTheirValues) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  cal->dist = 0.5;
  NSatrTool* tool = cal->toolSetSP->toolSP;
  cal->toolSetSP->toolSP = nullptr;
  cal->mdlTolSP = nullptr;
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  EXPECT_EQ(NSkvnxPrmSet.calCndSP, cal);
  EXPECT_DOUBLE_EQ(cal->dist, 0.5);
  ASSERT_NE(cal->toolSetSP->toolSP, nullptr);
  EXPECT_NE(cal->toolSetSP->toolSP, tool);
  EXPECT_DOUBLE_EQ(cal->mdlTolSP->tolA[0], 0.5);  // taken from dist as it stands
  EXPECT_EQ(NSkvnSetIni(nullptr), -1);
}

TEST_F(PrmFile, ReadersRefuseMissingRecords) {
  NSkvnfPrmSet empty{};
  int lineNo = 0;
  EXPECT_EQ(NSprmSetCalC(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSprmSetCutC(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSprmSetTool(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSkvnSetPrmC(0, &empty, &lineNo, "C"), -1);
  EXPECT_EQ(NSprmSetAprC(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSprmSetRetC(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSprmSetPicC(0, &empty, &lineNo), -1);
  EXPECT_EQ(NSprmSetSnpC(0, &lineNo), -1);  // no snap records made yet
  EXPECT_EQ(lineNo, 0);
}

}  // namespace
