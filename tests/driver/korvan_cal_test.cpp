// The KORVAN_CAL section: case name and directory, model files and their
// matrices, area kinds and cut ways, pitch kinds, pick feeds, switches, the
// debug keywords, and the warning, information and remark lines printed at
// its end keyword. A line of this section that is not accepted is marked but
// does not make the file fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::Refused;
using korvan_test::RunPrm;

const std::string kMust = "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n";
const std::string kQuiet = "PICK_ORDER NRM\nCL_ARRANGE ON\n";

std::string File(const std::string& body, const char* casNam = "CASE01") {
  return std::string("BEGIN_PARAMETER\nTOOL_START\nTOOLTYPE BALL\nDIAMETER 10\nTOOL_END\n") +
         "KORVAN_CAL_START " + casNam + "\n" + body + "KORVAN_CAL_END\nEND_PARAMETER\n";
}

// What the section prints after its end line, up to the next echo line.
std::string AfterEnd(const std::string& out) {
  size_t p = out.find("KORVAN_CAL_END\n");
  if (p == std::string::npos) return "<no end line>";
  p += 15;
  size_t q = out.find("END_PARAMETER\n", p);
  if (q == std::string::npos) return "<no END_PARAMETER line>";
  size_t lineStart = out.rfind('\n', q) + 1;
  return lineStart <= p ? std::string() : out.substr(p, lineStart - p);
}

NSkvnfSlvPrm* Slv() { return NSkvnxPrmSet.slvPrmSP; }

struct CalCase {
  const char* name;
  std::string body;
  std::vector<std::string> refused;
  std::string printed;  // lines after the end line
  void (*check)();
};

class KorvanCal : public DriverTest, public ::testing::WithParamInterface<CalCase> {};

TEST_P(KorvanCal, Reads) {
  const CalCase& c = GetParam();
  auto r = RunPrm(File(c.body));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Refused(r.out), c.refused) << r.out;
  EXPECT_EQ(AfterEnd(r.out), c.printed) << r.out;
  if (c.check != nullptr) c.check();
}

const auto kName = [](const ::testing::TestParamInfo<CalCase>& i) {
  return std::string(i.param.name);
};

const char* kRemarkCl = "\n     [Remark] \"CL_ARRANGE\" Set Default Value \"ON\"( not Set in Part PGM )\n";
const char* kRemarkPo =
    "\n     [Remark] \"PICK_ORDER\" Set Default Value \"NRM\" ( not Set in Part PGM )\n";

INSTANTIATE_TEST_SUITE_P(
    Case, KorvanCal,
    ::testing::Values(
        CalCase{"names_and_defaults", kMust + kQuiet, {}, "",
                [] {
                  EXPECT_STREQ(Slv()->casNam, "CASE01");
                  EXPECT_STREQ(Slv()->pthDir, "npath/CASE01");
                  EXPECT_STREQ(Slv()->areFil, "npath/a.fig");
                  EXPECT_STREQ(Slv()->rgnFil, "npath/r.fig");
                  EXPECT_EQ(Slv()->areTyp, 2);
                  EXPECT_EQ(Slv()->areDim, 2);
                  EXPECT_EQ(NSkvnxAreDim, 2);
                  EXPECT_EQ(Slv()->cutWay, 1);
                  EXPECT_EQ(Slv()->areMtxFlg, 0);
                }},
        CalCase{"file_prefix", "AREA a.fig\nFILE /data/job\nREGION r.fig\nRINGAREA ring.fig\n" +
                                   std::string("AREA_TYPE RING\nPITCH_TYPE PITCH 1\n") + kQuiet,
                {}, "",
                [] {
                  EXPECT_STREQ(Slv()->areFil, "npath/a.fig");
                  EXPECT_STREQ(Slv()->rgnFil, "/data/job/r.fig");
                  EXPECT_STREQ(Slv()->pthDir, "/data/job/CASE01");
                  EXPECT_STREQ(NSkvnxRingAreFil, "/data/job/ring.fig");
                  EXPECT_EQ(NSkvnxShpArFlg, 1);
                }},
        CalCase{"area_matrix_rows_are_normalised",
                "AREA a.fig MTX 2 0 0 0 3 0 0 0 4 10 20 30\n" + kMust.substr(11) + kQuiet, {}, "",
                [] {
                  const NSkvnfSlvPrm* s = Slv();
                  EXPECT_EQ(s->areMtxFlg, 1);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[0][0], 1.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[1][1], 1.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[2][2], 1.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[0][3], 10.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[1][3], 20.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[2][3], 30.0);
                  EXPECT_DOUBLE_EQ(s->mtxAreAA[3][3], 1.0);
                }},
        CalCase{"region_matrix_row_of_zero_length_stays",
                "REGION r.fig MTX 0 0 0 0 1 0 3 4 0 1 2 3\nAREA a.fig\nAREA_TYPE RING\n"
                "PITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {}, "",
                [] {
                  const NSkvnfSlvPrm* s = Slv();
                  EXPECT_EQ(s->rgnMtxFlg, 1);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[0][0], 0.0);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[2][0], 0.6);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[2][1], 0.8);
                }},
        // Squares of such rows overflow (or underflow) a double: the rows
        // are still normalised into the identity rotation.
        CalCase{"area_matrix_rows_of_huge_values_are_normalised",
                "AREA a.fig MTX 1e200 0 0 0 1e200 0 0 0 1e300 0 0 0\n" + kMust.substr(11) +
                    kQuiet,
                {}, "",
                [] {
                  const NSkvnfSlvPrm* s = Slv();
                  for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                      EXPECT_EQ(s->mtxAreAA[i][j], i == j ? 1.0 : 0.0) << i << " " << j;
                }},
        CalCase{"region_matrix_rows_of_huge_and_tiny_values_keep_their_directions",
                "REGION r.fig MTX 3e300 4e300 0 0 -1e-300 0 0 3e-200 4e-200 1 2 3\nAREA a.fig\n"
                "AREA_TYPE RING\nPITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {}, "",
                [] {
                  const NSkvnfSlvPrm* s = Slv();
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[0][0], 0.6);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[0][1], 0.8);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[1][1], -1.0);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[2][1], 0.6);
                  EXPECT_DOUBLE_EQ(s->mtxRgnAA[2][2], 0.8);
                }},
        CalCase{"partial_matrix_keeps_numbers_and_flags_off",
                "AREA a.fig MTX 2 0 0 0 3\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {"AREA a.fig MTX 2 0 0 0 3", "KORVAN_CAL_END"}, "",
                [] {
                  EXPECT_EQ(Slv()->areMtxFlg, 0);
                  EXPECT_DOUBLE_EQ(Slv()->mtxAreAA[0][0], 2.0);
                  EXPECT_DOUBLE_EQ(Slv()->mtxAreAA[1][1], 3.0);
                }},
        CalCase{"thick_is_stored_before_its_check", kMust + kQuiet + "THICK 1.5x\n",
                {"THICK 1.5x"}, "",
                [] {
                  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.calCndSP->thick, 1.5);
                  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.calCndSP->itfThick, 1.5);
                }},
        CalCase{"itf_thick_given_first_is_kept", kMust + kQuiet + "ITF_THICK 0.2\nTHICK 0.3\n", {}, "",
                [] {
                  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.calCndSP->thick, 0.3);
                  EXPECT_DOUBLE_EQ(NSkvnxPrmSet.calCndSP->itfThick, 0.2);
                }},
        CalCase{"missing_required_keywords_mark_the_end_line", kQuiet, {"KORVAN_CAL_END"}, "",
                nullptr},
        CalCase{"unknown_keyword_is_marked", kMust + kQuiet + "SPEED 100\nREMOVE_MAX 0\n",
                {"SPEED 100", "REMOVE_MAX 0"}, "", nullptr},
        CalCase{"switches",
                kMust + kQuiet +
                    "PATH_AXIS 5D\nBOND_HOLD OFF\nPLY_IO ON\nCREMESH ON\nDBGPRT ON\nMEMLOG ON\n"
                    "REMOVE_MAX 2.5\nMIDFILE m1\nLDMTYPE 1AREA\nPATH_AXIS 4D\n",
                {"PATH_AXIS 4D"}, "",
                [] {
                  const NSkvnfSlvPrm* s = Slv();
                  EXPECT_EQ(s->pthAxis, 5);
                  EXPECT_EQ(s->bndHold, 0);
                  EXPECT_EQ(NSkvnxBndHldFlg, 0);
                  EXPECT_EQ(s->plyIo, 1);
                  EXPECT_EQ(s->creMesh, 1);
                  EXPECT_EQ(s->dbgPrt, 1);
                  EXPECT_EQ(s->memLog, 1);
                  EXPECT_DOUBLE_EQ(s->rmvMax, 2.5);
                  EXPECT_DOUBLE_EQ(NSkvnxRmvMax, 2.5);
                  EXPECT_EQ(NSkvnxLdmTyp, 2);
                  EXPECT_EQ(NSkvnxLdmNrmFlg, 0);
                }}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    AreaType, KorvanCal,
    ::testing::Values(
        CalCase{"close_keeps_the_cut_way",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RECT 2WAY\nAREA_TYPE CLOSE\n"
                "PITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {}, "",
                [] {
                  EXPECT_EQ(Slv()->areTyp, 3);
                  EXPECT_EQ(Slv()->cutWay, 2);
                }},
        CalCase{"rect_resets_the_cut_way",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE CLOSE 2WAY\nAREA_TYPE RECT\n"
                "PITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {}, "", [] { EXPECT_EQ(Slv()->cutWay, 1); }},
        CalCase{"two_dimensional_kind",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE 2DRING 2WAY\nPITCH_TYPE PITCH 1\n" + kQuiet, {},
                "",
                [] {
                  EXPECT_EQ(Slv()->areTyp, 2);
                  EXPECT_EQ(Slv()->areDim, 1);
                  EXPECT_EQ(NSkvnxAreDim, 1);
                  EXPECT_EQ(NSkvnxMDFlg, 0);
                }},
        CalCase{"midrect_is_md_mode_with_ply_io",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE MIDRECT\nPITCH_TYPE PITCH 1\n" + kQuiet, {}, "",
                [] {
                  EXPECT_EQ(Slv()->areTyp, 1);
                  EXPECT_EQ(NSkvnxMDFlg, 1);
                  EXPECT_EQ(Slv()->plyIo, 1);
                }},
        CalCase{"unknown_kind_leaves_no_dimension",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nAREA_TYPE OVAL\nPITCH_TYPE PITCH 1\n" +
                    kQuiet,
                {"AREA_TYPE OVAL"}, "",
                [] {
                  EXPECT_EQ(NSkvnxAreDim, 0);
                  EXPECT_EQ(Slv()->areDim, 0);
                }},
        CalCase{"unknown_cut_way_warns",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING 3WAY\nPITCH_TYPE PITCH 1\n" + kQuiet,
                {"AREA_TYPE RING 3WAY", "KORVAN_CAL_END"}, "", nullptr}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Pitch, KorvanCal,
    ::testing::Values(
        CalCase{"pitch_value", "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 0.5\n" + kQuiet,
                {}, "",
                [] {
                  EXPECT_EQ(Slv()->pitTyp, 1);
                  EXPECT_EQ(Slv()->pitSub, 2);
                  EXPECT_DOUBLE_EQ(Slv()->pitVal, 0.5);
                }},
        CalCase{"pitch_cusp",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH CUSP 0.01\n" + kQuiet, {},
                "",
                [] {
                  EXPECT_EQ(Slv()->pitSub, 1);
                  EXPECT_DOUBLE_EQ(Slv()->pitVal, 0.01);
                }},
        CalCase{"number_of_paths",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE NUM 12.7\n" + kQuiet, {}, "",
                [] {
                  EXPECT_EQ(Slv()->pitTyp, 2);
                  EXPECT_EQ(Slv()->pitSub, 3);
                  EXPECT_EQ(Slv()->pitNum, 12);
                }},
        CalCase{"num_dist", "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE NUM DIST 0.3\n" + kQuiet,
                {}, "",
                [] {
                  EXPECT_EQ(Slv()->pitSub, 2);
                  EXPECT_DOUBLE_EQ(Slv()->pitVal, 0.3);
                }},
        CalCase{"bad_pitches",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE PITCH 0\n"
                "PITCH_TYPE PITCH 0.5x\nPITCH_TYPE STEP 1\nPITCH_TYPE NUM\nPITCH_TYPE\n" +
                    kQuiet,
                {"PITCH_TYPE PITCH 0", "PITCH_TYPE PITCH 0.5x", "PITCH_TYPE STEP 1", "PITCH_TYPE NUM",
                 "PITCH_TYPE", "KORVAN_CAL_END"},
                "", [] { EXPECT_DOUBLE_EQ(Slv()->pitVal, 0.0); }}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Reconcile, KorvanCal,
    ::testing::Values(
        CalCase{"remarks_when_not_given", kMust, {}, std::string(kRemarkCl) + kRemarkPo, nullptr},
        CalCase{"spiral_on_rect_becomes_line",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RECT\nPITCH_TYPE PITCH 1\nPICKFEED SPIRAL 2 3\n" +
                    kQuiet,
                {},
                "\n     [Warning] Reset \"PICKFEED SMOOTH/SPIRAL\" -> \"PICKFEED LINE\"\n"
                "     [Warning] Because \"PICKFEED SMOOTH/SPIRAL Support LOOP-Type CL ONLY\n\n",
                [] {
                  EXPECT_EQ(Slv()->picKnd, 1);
                  EXPECT_DOUBLE_EQ(Slv()->picVal1, 3.0);
                  EXPECT_DOUBLE_EQ(Slv()->picVal2, 2.0);
                }},
        CalCase{"smooth_on_two_way_ring_becomes_line",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING 2WAY\nPITCH_TYPE PITCH 1\n"
                "PICKFEED SMOOTH 2 3\n" +
                    kQuiet,
                {},
                "\n     [Warning] Reset \"PICKFEED SMOOTH/SPIRAL\" -> \"PICKFEED LINE\"\n"
                "     [Warning] Because \"PICKFEED SMOOTH/SPIRAL Support 1WAY CL ONLY\n\n",
                [] { EXPECT_EQ(Slv()->picKnd, 1); }},
        CalCase{"pick_feed_kinds", kMust + kQuiet + "PICKFEED MEN 5\nPICKFEED LINE\n",
                {"PICKFEED LINE"}, "",
                [] {
                  EXPECT_EQ(Slv()->picKnd, 1);  // the kind is stored before the fault
                  EXPECT_DOUBLE_EQ(Slv()->picVal1, 1000.0);
                  EXPECT_DOUBLE_EQ(Slv()->picVal2, 5.0);
                }},
        CalCase{"two_way_side_needs_ring",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE CLOSE\nPITCH_TYPE PITCH 1\nOFS_SIDE 2WAY\n" +
                    kQuiet,
                {},
                "\n     [Warning] Clear \"OFS_SIDE 2WAY\"\n"
                "     [Warning] Because \"OFS_SIDE 2WAY\" Support RING ONLY\n\n",
                [] {
                  EXPECT_EQ(NSkvnxOfstSideFlg, 1);
                  EXPECT_EQ(Slv()->ofsSide, 1);
                }},
        CalCase{"ex1way_with_two_way_side_informs",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING EX1WAY\nPITCH_TYPE PITCH 1\nOFS_SIDE 2WAY\n" +
                    kQuiet,
                {},
                "\n     [Infomation] \"EX1WAY\" will cause the same result as \"1WAY\".\n"
                "     [Infomation] Because you set \"2WAY\" as the parameter \"OFS_SIDE\"\n\n",
                [] {
                  EXPECT_EQ(Slv()->cutWay, 3);
                  EXPECT_EQ(NSkvnxOfstSideFlg, 2);
                }},
        CalCase{"ex1way_with_num_informs",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING EX1WAY\nPITCH_TYPE NUM 4\n" + kQuiet, {},
                "\n     [Infomation] \"EX1WAY\" will cause the same result as \"1WAY\".\n"
                "     [Infomation] Because you set \"NUM\" as the parameter \"PITCH_TYPE\"\n\n",
                nullptr},
        CalCase{"ex1way_needs_ring",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE CLOSE EX1WAY\nPITCH_TYPE PITCH 1\n" + kQuiet, {},
                "\n     [Warning] Reset \"EX1WAY\"\n"
                "     [Warning] Because \"EX1WAY\" Support RING ONLY\n\n",
                [] { EXPECT_EQ(Slv()->cutWay, 1); }},
        CalCase{"corner_with_num_is_cleared",
                "AREA a.fig\nREGION r.fig\nAREA_TYPE RING\nPITCH_TYPE NUM 4\nCORNER ON 0.5\n" + kQuiet,
                {},
                "     [Warning] Clear \"CORNER ON\"\n"
                "     [Warning] Because \"CORNER ON\" Support \"PITCH_TYPE PICTH\" ONLY\n\n",
                [] {
                  EXPECT_EQ(NSkvnxCSmoothFlg, 0);
                  EXPECT_EQ(Slv()->cSmooth, 0);
                  EXPECT_DOUBLE_EQ(Slv()->cSmoothVal, 0.5);
                  EXPECT_DOUBLE_EQ(NSkvnxCSmoothVal, 0.5);
                }},
        CalCase{"corner_value_must_be_positive", kMust + kQuiet + "CORNER ON 0\n", {"CORNER ON 0"}, "",
                [] { EXPECT_EQ(NSkvnxCSmoothFlg, 1); }}),
    kName);

// Debug keywords and the settings they give.
INSTANTIATE_TEST_SUITE_P(
    Debug, KorvanCal,
    ::testing::Values(
        CalCase{"dumps_and_modes",
                kMust + kQuiet +
                    "PATHDUMP W cl.dmp\nSCANDUMP R scan.dmp\nDBGMODE ON dbg.txt\nDBGDIVAREA 2\n"
                    "CLOUTPUT\nOFFSET_OP 5.9\nOP_STOP 30000\nCLSTOP 7\n",
                {}, "",
                [] {
                  EXPECT_EQ(NSkvnxPthDmpMod, 2);
                  EXPECT_STREQ(NSkvnxPthDmpFil, "cl.dmp");
                  EXPECT_EQ(NSkvnxScnDmpMod, 1);
                  EXPECT_EQ(NSkvnxDbgOff, 0);
                  EXPECT_EQ(NSkvnxDbgFilFlg, 1);
                  EXPECT_STREQ(NSkvnxDbgFil, "dbg.txt");
                  EXPECT_EQ(NSkvnxDbgAreNo, 2);
                  EXPECT_EQ(NSkvnxCLOutFlg, 1);
                  EXPECT_EQ(NSkvnxOfsOp, 5);
                  EXPECT_EQ(NSkvnxOpStop, 30000);
                  EXPECT_EQ(NSkvnxCLStop, 7);
                }},
        CalCase{"ranges_and_boxes",
                kMust + kQuiet +
                    "SCAN_PRN XY 1 2 3\nDBGOFSLVL RNG 2 4\nDBGCLPTRS 10 5 6\nDBGCLIP SCAN 3 -1.5 2.5\n"
                    "DBGCLMK PART 4 8\nDBGADDCLMK ST ALL\nDBGTRS RNG 1 2 3 4\nDBGCHKUCR Y 0.5 1.5\n"
                    "DBGINFOPRT 1 2 3 0.1\nSCANPATH 3 s1.txt s2.txt\nMEMCHK ON\nBNDHLDDMP ON\n"
                    "DBGFLNUM W\nDBGPRJARE 1 2 3\n",
                {}, "",
                [] {
                  EXPECT_EQ(NSkvnxScnPrnDir, 3);
                  EXPECT_EQ(NSkvnxScnPrnA[2], 3);
                  EXPECT_EQ(NSkvnxDbgOfsMod, 1);
                  EXPECT_EQ(NSkvnxDbgOfsLvlA[1], 4);
                  EXPECT_EQ(NSkvnxDbgCLPtrs, 10);
                  EXPECT_EQ(NSkvnxDbgCLPtrsA[1], 6);
                  EXPECT_EQ(NSkvnxDbgClpMod, 0);
                  EXPECT_EQ(NSkvnxDbgClpNo, 3);
                  EXPECT_DOUBLE_EQ(NSkvnxDbgClpRngA[0], -1.5);
                  EXPECT_EQ(NSkvnxDbgClmkMod, 2);
                  EXPECT_EQ(NSkvnxDbgClmkRngA[1], 8);
                  EXPECT_EQ(NSkvnxDbgAddMod, 1);
                  EXPECT_EQ(NSkvnxDbgAddRngA[0], -1000000000);
                  EXPECT_EQ(NSkvnxDbgTrsMod, 1);
                  EXPECT_DOUBLE_EQ(NSkvnxDbgTrsBoxA[3], 4.0);
                  EXPECT_EQ(NSkvnxDbgChkUcrDir, 1);
                  EXPECT_DOUBLE_EQ(NSkvnxDbgChkUcrRngA[1], 1.5);
                  EXPECT_EQ(NSkvnxDbgInfFlg, 1);
                  EXPECT_DOUBLE_EQ(NSkvnxDbgInfA[3], 0.1);
                  EXPECT_STREQ(NSkvnxScnPthFilAA[1], "s2.txt");
                  EXPECT_EQ(NSkvnxMemChkFlg, 1);
                  EXPECT_EQ(NSkvnxBndHldDmp, 1);
                  EXPECT_EQ(NSkvnxDbgFlNum, 2);
                  EXPECT_EQ(NSkvnxDbgPrjAreA[1], 2);
                }},
        CalCase{"taken_without_effect",
                kMust + kQuiet +
                    "UCRAREA 0.5\nDBGDIVCLMK EQUAL 3\nDBGADDCLMK XX\nMEMCHK OFF\n"
                    "RECTAREA2 1 2 REV\nGUIDENUM 4\n",
                {}, "",
                [] {
                  EXPECT_EQ(NSkvnxDbgAddMod, 0);
                  EXPECT_EQ(NSkvnxMemChkFlg, 0);
                  EXPECT_EQ(NSkvnxShpArFlg, 1);
                  EXPECT_EQ(NSkvnxCLStop, 4);
                }},
        CalCase{"missing_numbers_and_words",
                kMust + kQuiet +
                    "DBGCL 1\nDBGCLPTRS 2 5\nSCANDUMP X f\nPATHDUMP R\nDBGCLIP FULL 1\nDBGTRS\n"
                    "DBGDIVAREA\nSCANPATH 1\n",
                {"DBGCL 1", "DBGCLPTRS 2 5", "SCANDUMP X f", "PATHDUMP R", "DBGCLIP FULL 1", "DBGTRS",
                 "DBGDIVAREA", "SCANPATH 1"},
                "",
                [] {
                  EXPECT_EQ(NSkvnxDbgCLA[0], 1);  // stored before the missing one
                  EXPECT_EQ(NSkvnxPthDmpMod, 0);
                  EXPECT_EQ(NSkvnxDbgAreNo, -1);
                }}),
    kName);

TEST_F(DriverTest, UnknownCutWayWarnsBeforeItsEcho) {
  auto r = RunPrm(File("AREA a.fig\nREGION r.fig\nAREA_TYPE RING 3WAY\n" + kQuiet));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("   8           REGION r.fig\n"
                       "\n     [Warning] Cut-Way ERROR! -> SET Default 1WAY\n\n"
                       "   9 <*Error*> AREA_TYPE RING 3WAY\n"),
            std::string::npos)
      << r.out;
}

TEST_F(DriverTest, CaseNameIsCutTo15Characters) {
  auto r = RunPrm(File(kMust + kQuiet, "ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(r.status, 0);
  EXPECT_STREQ(Slv()->casNam, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(Slv()->pthDir, "npath/ABCDEFGHIJKLMNO");
}

TEST_F(DriverTest, SectionHeadResetsItsSettings) {
  auto r = RunPrm(File(kMust + kQuiet + "LDMTYPE 1AREA\nCORNER ON 2\nBOND_HOLD OFF\n") +
                  "KORVAN_CAL_START C2\nKORVAN_CAL_END\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(NSkvnxLdmNrmFlg, 1);
  EXPECT_EQ(NSkvnxLdmTyp, 2);
  EXPECT_EQ(Slv()->cSmooth, 0);
  EXPECT_EQ(Slv()->bndHold, 1);
  EXPECT_EQ(NSkvnxBndHldFlg, 0);  // the module-wide twin is not reset
  EXPECT_EQ(NSkvnxCSmoothFlg, 1);
}

TEST_F(DriverTest, FileEndingInsideTheSectionStillReconciles) {
  auto r = RunPrm(
      "BEGIN_PARAMETER\nTOOL_START\nTOOLTYPE BALL\nDIAMETER 10\nTOOL_END\n"
      "KORVAN_CAL_START C1\nAREA_TYPE CLOSE\nOFS_SIDE 2WAY\n");
  EXPECT_EQ(r.status, -10);
  EXPECT_NE(r.out.find("   8           OFS_SIDE 2WAY\n"
                       "\n     [Warning] Clear \"OFS_SIDE 2WAY\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("### NSkvnSetPrm ERROR(-10) \n"), std::string::npos);
}

}  // namespace
