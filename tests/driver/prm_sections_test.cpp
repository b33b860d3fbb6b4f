// The CAL_COND, CUT_COND, SNAP, TOOL, APPROACH, RETRACT and PICKFEED
// sections: each case feeds one or more sections through the reader and
// checks the status, the lines marked as not accepted and the record fields.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;
using korvan_test::Echoes;
using korvan_test::GoodFile;
using korvan_test::Refused;
using korvan_test::RunPrm;

constexpr double kDeg = 0.017453292519943295;

NSkvnfCalCnd* Cal() { return NSkvnxPrmSet.calCndSP; }
NSatrTool* Tool() { return Cal()->toolSetSP->toolSP; }
NSprmfAprRet* ApRt() { return NSkvnxPrmSet.aprRetSP; }

struct SecCase {
  const char* name;
  std::string sections;  // placed before END_PARAMETER of a good file
  int status;
  std::vector<std::string> refused;
  void (*check)();
};

class PrmSection : public DriverTest, public ::testing::WithParamInterface<SecCase> {};

TEST_P(PrmSection, ReadsIntoTheRecords) {
  const SecCase& c = GetParam();
  auto r = RunPrm(GoodFile(c.sections));
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_EQ(Refused(r.out), c.refused) << r.out;
  if (c.check != nullptr) c.check();
}

std::string Sec(const char* head, const std::string& body) {
  std::string h = head;
  return h + "_START\n" + body + h + "_END\n";
}

const auto kName = [](const ::testing::TestParamInfo<SecCase>& i) {
  return std::string(i.param.name);
};

INSTANTIATE_TEST_SUITE_P(
    CalCond, PrmSection,
    ::testing::Values(
        SecCase{"distance_and_angle", Sec("CAL_COND", "DISTANCE 0.02\nANGLE 30\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->dist, 0.02);
                  EXPECT_DOUBLE_EQ(Cal()->dist2, 0.0004);
                  EXPECT_DOUBLE_EQ(Cal()->ang, 30 * kDeg);
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->tolA[0], 0.02);
                  EXPECT_DOUBLE_EQ(Cal()->plyTolSP->tolA[0], 0.02);
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->tolA[1], 30 * kDeg);
                  EXPECT_DOUBLE_EQ(Cal()->plyTolSP->tolA[1], 30 * kDeg);
                }},
        SecCase{"zero_tolerances_are_accepted", Sec("CAL_COND", "DISTANCE 0\nANGLE 0\n"), 0, {},
                [] { EXPECT_DOUBLE_EQ(Cal()->dist, 0.0); }},
        SecCase{"negative_distance", Sec("CAL_COND", "DISTANCE -0.1\n"), -3, {"DISTANCE -0.1"},
                [] { EXPECT_DOUBLE_EQ(Cal()->dist, 0.01); }},
        SecCase{"trailing_characters", Sec("CAL_COND", "SEG 0.5mm\nFACE\n"), -3,
                {"SEG 0.5mm", "FACE"}, [] { EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->segtol, 0.01); }},
        SecCase{"modelling_values",
                Sec("CAL_COND", "SEG 0.2\nFACE 0.3\nMESH 0.04\nDIVMIN 3\nDIVMAX 7\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->segtol, 0.2);
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->facetol, 0.3);
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->chktol, 0.04);
                  EXPECT_EQ(Cal()->mdlTolSP->divmin, 3);
                  EXPECT_EQ(Cal()->mdlTolSP->divmax, 7);
                }},
        SecCase{"divmin_not_an_integer", Sec("CAL_COND", "DIVMIN 2.5\nDIVMAX -1\n"), -3,
                {"DIVMIN 2.5", "DIVMAX -1"}, [] { EXPECT_EQ(Cal()->mdlTolSP->divmin, 2); }},
        SecCase{"switches", Sec("CAL_COND", "THINTYPE OFF\nPLYIO ON\nOUTBND ON\nTHINTYPE on\n"), -3,
                {"THINTYPE on"},
                [] {
                  EXPECT_EQ(Cal()->thinFlg, 0);
                  EXPECT_EQ(Cal()->plyIoFlg, 1);
                  EXPECT_EQ(Cal()->setEdgFlg, 1);
                }},
        SecCase{"fkkdist_is_stored_before_its_check", Sec("CAL_COND", "FKKDIST -2.5x\n"), -3,
                {"FKKDIST -2.5x"}, [] { EXPECT_DOUBLE_EQ(Cal()->fkkDist, -2.5); }},
        SecCase{"out_atari_alone_sets_the_first_value", Sec("CAL_COND", "OUT_ATARI 0.02\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->outAtariA[0], 0.02);
                  EXPECT_DOUBLE_EQ(Cal()->outAtariA[1], 0.01);
                }},
        SecCase{"out_values",
                Sec("CAL_COND", "OUT_ATARI 0.3 0.4\nOUT_SIZE 2\nOUT_INLOOP 3\nOUT_TOL 4\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->outAtariA[1], 0.4);
                  EXPECT_DOUBLE_EQ(Cal()->outSize, 2.0);
                  EXPECT_DOUBLE_EQ(Cal()->outInLoop, 3.0);
                  EXPECT_DOUBLE_EQ(Cal()->outTol, 4.0);
                }},
        SecCase{"information_files",
                Sec("CAL_COND", "RGNINFO rgn.inf\nCNSSRFINFO cns.inf\nPINBNDINFO pin.inf\n"
                                "ESCAPE_VAL 0.5\nPIN_R_RATIO 0.25\n"),
                0, {},
                [] {
                  EXPECT_STREQ(Cal()->rgnInfSP->rgnInfFilA, "rgn.inf");
                  EXPECT_STREQ(Cal()->rgnInfSP->cnsInfFilA, "cns.inf");
                  EXPECT_STREQ(Cal()->rgnInfSP->pinInfFilA, "pin.inf");
                  EXPECT_DOUBLE_EQ(Cal()->escVal, 0.5);
                  EXPECT_DOUBLE_EQ(Cal()->pinRRatio, 0.25);
                }},
        SecCase{"escape_val_needs_its_file_in_the_same_appearance",
                Sec("CAL_COND", "CNSSRFINFO cns.inf\n") +
                    Sec("CAL_COND", "ESCAPE_VAL 0.5\nPIN_R_RATIO 0.5\n"),
                0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->escVal, 0.0);
                  EXPECT_DOUBLE_EQ(Cal()->pinRRatio, 1.0);
                }},
        SecCase{"pin_r_ratio_range", Sec("CAL_COND", "PINBNDINFO\nPIN_R_RATIO 1.0\nPIN_R_RATIO 1.01\n"),
                -3, {"PINBNDINFO", "PIN_R_RATIO 1.01"},
                [] { EXPECT_DOUBLE_EQ(Cal()->pinRRatio, 1.0); }},
        SecCase{"unknown_keyword", Sec("CAL_COND", "DISTANCE 0.02\nTOLERANCE 0.1\n"), -3,
                {"TOLERANCE 0.1"}, nullptr}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    CutCond, PrmSection,
    ::testing::Values(
        SecCase{"tolerance_bounded_by_distance", Sec("CUT_COND", "TOLERANCE 0.05\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->tol, 0.01);
                  // Half of TOLERANCE is the meshes' chord error.
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->chktol, 0.005);
                }},
        SecCase{"distance_read_before_tolerance",
                Sec("CAL_COND", "DISTANCE 0.1\n") + Sec("CUT_COND", "TOLERANCE 0.05\n"), 0, {},
                [] { EXPECT_DOUBLE_EQ(Cal()->tol, 0.05); }},
        SecCase{"later_mesh_wins",
                Sec("CUT_COND", "TOLERANCE 0.005\n") + Sec("CAL_COND", "MESH 0.3\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->tol, 0.005);
                  EXPECT_DOUBLE_EQ(Cal()->mdlTolSP->chktol, 0.3);
                }},
        SecCase{"zero_is_below_the_floor", Sec("CUT_COND", "TOLERANCE 0\nLINE_MAX 0\nLINE_MIN 1e-15\n"),
                -3, {"TOLERANCE 0", "LINE_MAX 0", "LINE_MIN 1e-15"},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->tol, 0.01);
                  EXPECT_DOUBLE_EQ(Cal()->lineMin, 0.01);
                }},
        SecCase{"line_limits", Sec("CUT_COND", "LINE_MIN 0.05\nLINE_MAX 2\n"), 0, {},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->lineMin, 0.05);
                  EXPECT_DOUBLE_EQ(Cal()->lineMax, 2.0);
                }}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Tool, PrmSection,
    ::testing::Values(
        SecCase{"ball_with_sizes",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 6\nLENGTH 60\nYUUKOU 20\nPOSITION CUTEND\n"), 0,
                {},
                [] {
                  EXPECT_EQ(Tool()->tltyp, 1);
                  EXPECT_DOUBLE_EQ(Tool()->diamet, 6.0);
                  EXPECT_DOUBLE_EQ(Cal()->toolRad, 3.0);
                  EXPECT_DOUBLE_EQ(Tool()->tllng1, 60.0);
                  EXPECT_DOUBLE_EQ(Tool()->tllng2, 20.0);
                  EXPECT_EQ(Cal()->toolSetSP->posKnd, 2);
                }},
        SecCase{"radius_needs_endradius", Sec("TOOL", "TOOLTYPE RADIUS\nDIAMETER 10\n"), -3,
                {"TOOL_END"}, [] { EXPECT_EQ(Tool()->tltyp, 4); }},
        SecCase{"radius_with_endradius", Sec("TOOL", "TOOLTYPE RADIUS\nDIAMETER 10\nENDRADIUS 1\n"),
                0, {}, [] { EXPECT_DOUBLE_EQ(Tool()->toprad, 1.0); }},
        SecCase{"tpradius_with_angle_only", Sec("TOOL", "TOOLTYPE TPRADIUS\nDIAMETER 10\nANGLE 30\n"),
                0, {}, [] { EXPECT_DOUBLE_EQ(Tool()->angle, 30.0); }},
        SecCase{"tpball_needs_angle_or_enddiameter", Sec("TOOL", "TOOLTYPE TPBALL\nDIAMETER 10\n"),
                -3, {"TOOL_END"}, nullptr},
        SecCase{"tpflat_with_enddiameter",
                Sec("TOOL", "TOOLTYPE TPFLAT\nDIAMETER 10\nENDDIAMETER 4\n"), 0, {},
                [] { EXPECT_DOUBLE_EQ(Tool()->topdia, 4.0); }},
        SecCase{"flat_chip_needs_two_values",
                Sec("TOOL", "TOOLTYPE FLAT CHIP 1\nTOOLTYPE FLAT CHIP 1 -2\nTOOLTYPE FLAT X\n"
                            "DIAMETER 10\n"),
                -3, {"TOOLTYPE FLAT CHIP 1", "TOOLTYPE FLAT CHIP 1 -2", "TOOLTYPE FLAT X", "TOOL_END"},
                nullptr},
        SecCase{"flat_chip", Sec("TOOL", "TOOLTYPE FLAT CHIP 1.5 2.5\nDIAMETER 10\n"), 0, {},
                [] {
                  EXPECT_EQ(Tool()->tltyp, 3);
                  EXPECT_EQ(Tool()->chip, 1);
                  EXPECT_DOUBLE_EQ(Tool()->chip1, 1.5);
                  EXPECT_DOUBLE_EQ(Tool()->chip2, 2.5);
                }},
        SecCase{"radius_chip_ignores_values",
                Sec("TOOL", "TOOLTYPE RADIUS CHIP 2\nDIAMETER 10\nENDRADIUS 2\nRCHIPANGLE 45\n"), 0,
                {},
                [] {
                  EXPECT_EQ(Tool()->chip, 1);
                  EXPECT_DOUBLE_EQ(Tool()->chip1, 0.0);
                  EXPECT_DOUBLE_EQ(Tool()->chip2, 45.0);
                }},
        SecCase{"sizes_out_of_range",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER -1\nDIAMETER 10\nENDRADIUS 0\nANGLE -3\n"
                            "LENGTH -1\nDIAMETER 10x\n"),
                -3, {"DIAMETER -1", "ENDRADIUS 0", "ANGLE -3", "LENGTH -1", "DIAMETER 10x"},
                [] { EXPECT_DOUBLE_EQ(Tool()->diamet, 10.0); }},
        SecCase{"zero_diameter_is_refused", Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 0\nDIAMETER 0.0\n"),
                -3, {"DIAMETER 0", "DIAMETER 0.0", "TOOL_END"}, nullptr},
        SecCase{"angle_is_kept_in_degrees",
                Sec("TOOL", "TOOLTYPE DRILL\nDIAMETER 8\nANGLE 118\n"), 0, {},
                [] { EXPECT_DOUBLE_EQ(Tool()->angle, 118.0); }},
        SecCase{"vector_words",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 10\nVECTOR NEGY\nUVECTOR POSX\n"), 0, {},
                [] {
                  const NSprmfTool* t = Cal()->toolSetSP;
                  EXPECT_EQ(t->vecKnd, 4);
                  EXPECT_DOUBLE_EQ(t->vecA[1], -1.0);
                  EXPECT_EQ(t->uvecKnd, 1);
                  EXPECT_DOUBLE_EQ(t->uvecA[0], 1.0);
                }},
        SecCase{"free_vector_near_z_becomes_posz",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 10\nVECTOR FREE 0 0 1\n"), 0, {},
                [] { EXPECT_EQ(Cal()->toolSetSP->vecKnd, 5); }},
        SecCase{"free_vector_is_not_normalised",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 10\nVECTOR FREE 0 0 2\nUVECTOR FREE 0 0 1\n"), 0,
                {},
                [] {
                  EXPECT_EQ(Cal()->toolSetSP->vecKnd, 7);
                  EXPECT_DOUBLE_EQ(Cal()->toolSetSP->vecA[2], 2.0);
                  EXPECT_EQ(Cal()->toolSetSP->uvecKnd, 7);
                }},
        SecCase{"unknown_vector_leaves_the_axis_cleared",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 10\nVECTOR UP\n"), -3, {"VECTOR UP"},
                [] {
                  const NSprmfTool* t = Cal()->toolSetSP;
                  EXPECT_EQ(t->vecKnd, 5);
                  EXPECT_DOUBLE_EQ(t->vecA[2], 0.0);
                }},
        SecCase{"free_vector_keeps_the_values_before_a_fault",
                Sec("TOOL", "TOOLTYPE BALL\nDIAMETER 10\nVECTOR FREE 0.5 0.25\n"), -3,
                {"VECTOR FREE 0.5 0.25"},
                [] {
                  EXPECT_DOUBLE_EQ(Cal()->toolSetSP->vecA[0], 0.5);
                  EXPECT_DOUBLE_EQ(Cal()->toolSetSP->vecA[1], 0.25);
                  EXPECT_DOUBLE_EQ(Cal()->toolSetSP->vecA[2], 0.0);
                }},
        SecCase{"second_appearance_must_name_type_and_diameter", Sec("TOOL", "LENGTH 5\n"), -3,
                {"TOOL_END"}, [] { EXPECT_DOUBLE_EQ(Tool()->diamet, 10.0); }}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Snap, PrmSection,
    ::testing::Values(
        SecCase{"ply_selection", Sec("SNAP", "PLY 3 -1 2\n"), 0, {},
                [] {
                  EXPECT_EQ(NSprmxSnpPly->plySelA[0], 3);
                  EXPECT_EQ(NSprmxSnpPly->plySelA[1], -1);
                  EXPECT_EQ(NSprmxSnpPly->plyLvl, 2);
                }},
        SecCase{"ply_numbers_end_where_a_word_starts", Sec("SNAP", "PLY 4 x 2\n"), 0, {},
                [] {
                  EXPECT_EQ(NSprmxSnpPly->plySelA[0], 4);
                  EXPECT_EQ(NSprmxSnpPly->plySelA[1], -999);
                }},
        SecCase{"dbgpathprm_alone_selects_everything", Sec("SNAP", "DBGPATHPRM XY\n"), 0, {},
                [] {
                  const NScmnfDbgPthSet* p = NScmnxDbgPth;
                  EXPECT_EQ(p->pthOn, 1);
                  EXPECT_EQ(p->dir, 3);
                  EXPECT_EQ(p->selKnd, 3);
                  EXPECT_DOUBLE_EQ(p->posA[0], -10000.0);
                  EXPECT_DOUBLE_EQ(p->posA[1], 10000.0);
                  EXPECT_EQ(p->noA[0], 0);
                  EXPECT_EQ(p->noA[1], 10000);
                }},
        SecCase{"dbgpathprm_ranges", Sec("SNAP", "DBGPATHPRM X POS -5 7.5\nDBGPATHPRM Y NO 3 9\n"), 0,
                {},
                [] {
                  const NScmnfDbgPthSet* p = NScmnxDbgPth;
                  EXPECT_EQ(p->dir, 2);
                  EXPECT_EQ(p->selKnd, 2);
                  EXPECT_DOUBLE_EQ(p->posA[1], 7.5);
                  EXPECT_EQ(p->noA[1], 9);
                }},
        SecCase{"dbgpathprm_faults", Sec("SNAP", "DBGPATHPRM Z\nDBGPATHPRM X NO 3\n"), -3,
                {"DBGPATHPRM Z", "DBGPATHPRM X NO 3"}, [] { EXPECT_EQ(NScmnxDbgPth->pthOn, 0); }},
        SecCase{"dbgpathent_fills_the_table",
                Sec("SNAP", "DBGPATHENT a.txt 78064 1 SNAP 2\nDBGPATHENT b.txt 780641 2\n"
                            "DBGPATHENT c.txt 5\n"),
                -3, {"DBGPATHENT c.txt 5"},
                [] {
                  const NScmnfDbgPthSet* p = NScmnxDbgPth;
                  ASSERT_EQ(p->entNum, 2);
                  EXPECT_STREQ(p->entA[0].filNam, "a.txt");
                  EXPECT_EQ(p->entA[0].key, 78064);
                  EXPECT_EQ(p->entA[0].kind, 1);
                  EXPECT_EQ(p->entA[0].snpFlg, 1);
                  EXPECT_EQ(p->entA[0].snpLvl, 2);
                  EXPECT_EQ(p->entA[1].snpFlg, 0);
                }},
        SecCase{"eleventh_dbgpathent_is_refused",
                Sec("SNAP",
                    [] {
                      std::string s;
                      for (int i = 0; i < 11; ++i) s += "DBGPATHENT f" + std::to_string(i) + " 1 1\n";
                      return s;
                    }()),
                -3, {"DBGPATHENT f10 1 1"},
                [] {
                  EXPECT_EQ(NScmnxDbgPth->entNum, 10);
                  EXPECT_STREQ(NScmnxDbgPth->entA[9].filNam, "f9");
                }},
        SecCase{"switches_and_windows",
                Sec("SNAP", "LDMTYPE DBGLDM\nLDMTYPE\nDBGPATHPOS -3 4 5\nDBGPATHEID 12.9\n"
                            "DBGPATHCAL PART\nDBGPATHCAL\n"),
                0, {},
                [] {
                  const NScmnfDbgPthSet* p = NScmnxDbgPth;
                  EXPECT_EQ(p->dbgLdm, 1);
                  EXPECT_DOUBLE_EQ(p->areA[0], -3.0);
                  EXPECT_DOUBLE_EQ(p->areA[1], 4.0);
                  EXPECT_EQ(p->entId, 12);
                  EXPECT_EQ(p->pthCal, 1);
                }}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    ApproachRetract, PrmSection,
    ::testing::Values(
        SecCase{"line_form", Sec("APPROACH", "TYPE AREABND\nPOSITION START\nFORM LINE 45 5\n"), 0,
                {},
                [] {
                  const NSprmfArPrm* d = ApRt()->areaappSP;
                  EXPECT_EQ(d->type, 2);
                  EXPECT_EQ(d->addtype, 3);
                  EXPECT_DOUBLE_EQ(d->par2, 0.7853981633974483);
                  EXPECT_DOUBLE_EQ(d->par1, 5.0);
                  EXPECT_DOUBLE_EQ(d->par3, 0.0);
                }},
        SecCase{"arc_form_with_interpolation",
                Sec("RETRACT", "TYPE CONTOUR\nPOSITION END\nFORM ARC ARCIPL 90 3 2\n"), 0, {},
                [] {
                  const NSprmfArPrm* d = ApRt()->cntretSP;
                  EXPECT_EQ(d->type, 1);
                  EXPECT_EQ(d->addtype, 4);
                  EXPECT_EQ(d->iplKnd, 2);
                  EXPECT_DOUBLE_EQ(d->par2, std::numbers::pi / 2);
                  EXPECT_DOUBLE_EQ(d->par1, 3.0);
                  EXPECT_DOUBLE_EQ(d->par3, 2.0);
                  EXPECT_DOUBLE_EQ(d->par4, 0.0);
                }},
        SecCase{"arc_form_default_interpolation",
                Sec("APPROACH", "TYPE CONTOUR\nPOSITION ALL\nFORM ARC 90 3\n"), 0, {},
                [] { EXPECT_EQ(ApRt()->cntappSP->iplKnd, 1); }},
        SecCase{"helix_form", Sec("APPROACH", "TYPE AREABND\nPOSITION ALL\nFORM HEL 4 PITCH 1.5\n"),
                0, {},
                [] {
                  const NSprmfArPrm* d = ApRt()->areaappSP;
                  EXPECT_EQ(d->type, 3);
                  EXPECT_EQ(d->iplKnd, 1);
                  EXPECT_DOUBLE_EQ(d->par1, 4.0);
                  EXPECT_EQ(d->pchAngKnd, 1);
                  EXPECT_DOUBLE_EQ(d->par2, 1.5);
                }},
        SecCase{"helix_needs_pitch_or_angle",
                Sec("APPROACH", "TYPE AREABND\nPOSITION ALL\nFORM HEL HELIPL 4\n"), -3,
                {"FORM HEL HELIPL 4", "APPROACH_END"},
                [] { EXPECT_EQ(ApRt()->areaappSP->iplKnd, 2); }},
        SecCase{"insert_form", Sec("APPROACH", "TYPE AREABND\nPOSITION ALL\nFORM INS ANGLE 10\n"), 0,
                {},
                [] {
                  const NSprmfArPrm* d = ApRt()->areaappSP;
                  EXPECT_EQ(d->type, 4);
                  EXPECT_EQ(d->pchAngKnd, 2);
                  EXPECT_DOUBLE_EQ(d->par1, 0.17453292519943295);
                }},
        SecCase{"form_and_position_need_type",
                Sec("APPROACH", "FORM LINE 45 5\nPOSITION ALL\nTYPE AREABND\nPOSITION ALL\n"
                                "FORM LINE 45 5\n"),
                -3, {"FORM LINE 45 5", "POSITION ALL"}, nullptr},
        SecCase{"retract_refuses_approach_words",
                Sec("RETRACT", "TYPE AREABND\nPOSITION START\nFORM HEL 4 PITCH 1\nFORM INS PITCH 1\n"
                               "POSITION ALL\nFORM LINE 10 1\n"),
                -3, {"POSITION START", "FORM HEL 4 PITCH 1", "FORM INS PITCH 1"}, nullptr},
        SecCase{"approach_refuses_end_position",
                Sec("APPROACH", "TYPE AREABND\nPOSITION END\nPOSITION ALL\nFORM LINE 10 1\n"), -3,
                {"POSITION END"}, nullptr},
        SecCase{"one_form_per_appearance",
                Sec("APPROACH", "TYPE AREABND\nPOSITION ALL\nFORM LINE 10 1\nTYPE CONTOUR\n"
                                "FORM LINE 20 2\n"),
                -3, {"FORM LINE 20 2"},
                [] { EXPECT_EQ(ApRt()->cntappSP->type, 0); }},
        SecCase{"end_needs_type_position_and_form", Sec("RETRACT", "TYPE AREABND\n"), -3,
                {"RETRACT_END"}, nullptr}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Pickfeed, PrmSection,
    ::testing::Values(
        SecCase{"distance_and_height", Sec("PICKFEED", "DISTANCE 10\nHEIGHT 5\n"), 0, {},
                [] {
                  const NSprmfPicFed* p = ApRt()->picfedSP;
                  EXPECT_EQ(p->distsel, 1);
                  EXPECT_DOUBLE_EQ(p->pkdist, 10.0);
                  EXPECT_EQ(p->htyp, 8);
                  EXPECT_DOUBLE_EQ(p->acval, 5.0);
                  EXPECT_EQ(ApRt()->picfed2SP->htyp, 1000000000);
                }},
        SecCase{"height_only", Sec("PICKFEED", "HEIGHT 5\n"), -3, {"PICKFEED_END"}, nullptr},
        SecCase{"distance_with_trailing_characters",
                Sec("PICKFEED", "DISTANCE 1.0x\nHEIGHT 2y\n"), -3,
                {"DISTANCE 1.0x", "HEIGHT 2y", "PICKFEED_END"},
                [] {
                  const NSprmfPicFed* p = ApRt()->picfedSP;
                  EXPECT_DOUBLE_EQ(p->pkdist, 1.0);
                  EXPECT_EQ(p->distsel, 0);
                  EXPECT_DOUBLE_EQ(p->acval, 2.0);
                  EXPECT_EQ(p->htyp, 1000000000);
                }}),
    kName);

TEST_F(DriverTest, SecondPlyLineIsCountedButNotEchoed) {
  auto r = RunPrm(GoodFile("SNAP_START\nPLY 1 2\nPLY 3 4\nSNAP_END\n"));
  EXPECT_EQ(r.status, 0);
  auto e = Echoes(r.out);
  ASSERT_EQ(e.size(), 17u);
  EXPECT_EQ(e[14].text, "PLY 1 2");
  EXPECT_EQ(e[15].no, 17);
  EXPECT_EQ(e[15].text, "SNAP_END");
  EXPECT_EQ(NSprmxSnpPly->plySelA[0], 1);
}

}  // namespace
