// Steps of the main program between its stages: offset results and their
// statuses, the list of one divided area, the choice of one area with
// DBGDIVAREA, the constants of the machining module, the target shape of
// the region step with its reset and sort, and the termination's count table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::DriverTest;

struct OfsCase {
  int kind;
  int ret;
  int status;
  const char* printed;
};

class OffsetResult : public DriverTest, public ::testing::WithParamInterface<OfsCase> {};

TEST_P(OffsetResult, StatusAndWarning) {
  const OfsCase& c = GetParam();
  ::testing::internal::CaptureStdout();
  int st = NSkvnOfsSts(c.kind, c.ret);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, c.status);
  EXPECT_EQ(out, c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OffsetResult,
    ::testing::Values(OfsCase{1, 0, 0, ""}, OfsCase{1, 3, 0, ""},
                      OfsCase{1, -1, -4,
                              "\n### NSkvnSlvMan ERROR(-4): the MD offset failed, status = -1\n"},
                      OfsCase{2, 0, 0, ""}, OfsCase{2, 999, 9, ""},
                      OfsCase{2, 5, -4,
                              "\n### NSkvnSlvMan ERROR(-4): the 2D offset failed, status = 5\n"},
                      OfsCase{2, -2, -4,
                              "\n### NSkvnSlvMan ERROR(-4): the 2D offset failed, status = -2\n"},
                      OfsCase{3, 0, 0, ""}, OfsCase{3, 4, 0, ""},
                      OfsCase{3, -7, -4,
                              "\n### NSkvnSlvMan ERROR(-4): the 3D offset failed, status = -7\n"},
                      OfsCase{3, 1, 1, "\n### NSkvnSlvMan WARNING(1):CANNOT OFSET ret = 1\n"},
                      OfsCase{3, 2, 2, "\n### NSkvnSlvMan WARNING(2):CANNOT OFSET(island) ret = 2\n"}));

TEST_F(DriverTest, ListOfOneAreaAroundThe2DResults) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NSkvnxPrmSet.slvPrmSP->areTyp = 3;
  NSkvnxGudLoopNumA[0] = 2;
  NSkvnxGudLoopNumA[1] = 1;
  NSkvnfUnCutRegion a{};
  NSplbfEltPPts b{};
  NSkvnfOffAreaDat c{};
  NSkvnfDivAreaHd* list = nullptr;
  ASSERT_EQ(NSkvnMakDivOne(&a, &b, &c, &list), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->numarea, 1);
  const NSkvnfDivArea& d = list->divAreaSP[0];
  EXPECT_EQ(d.areaId, -1);
  EXPECT_EQ(d.basId, -1);
  EXPECT_EQ(d.areaLvl, -1);
  EXPECT_EQ(d.revFlg, 0);
  EXPECT_EQ(d.efctFlg, 1);
  EXPECT_EQ(d.chkFlg, 0);
  EXPECT_EQ(d.rootFlg, 0);
  EXPECT_EQ(d.sideFlg, 1);
  EXPECT_EQ(d.preareaId, -1);
  EXPECT_EQ(d.divFlg, 0);
  EXPECT_EQ(d.broNo, -1);
  EXPECT_EQ(d.cutNo, -1);
  EXPECT_EQ(d.gudLoopNumA[0], 2);
  EXPECT_EQ(d.gudLoopNumA[1], 1);
  EXPECT_EQ(d.areaTyp, 3);
  EXPECT_EQ(d.cutRngSP, &a);
  EXPECT_EQ(d.baseClSP, &b);
  EXPECT_EQ(d.offLinSP, &c);
  EXPECT_EQ(d.pthpntSP, nullptr);
  EXPECT_EQ(d.clInfHedSP, nullptr);
}

class DivAreaChoice : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      areas_[i] = NSkvnfDivArea{};
      areas_[i].areaId = 10 + i;
      areas_[i].efctFlg = i == 1 ? 0 : 1;
    }
    list_ = NSkvnfDivAreaHd{3, areas_, {0, 0, 0}, nullptr};
  }
  NSkvnfDivArea areas_[3];
  NSkvnfDivAreaHd list_;
};

TEST_F(DivAreaChoice, KeepsTheChosenAreaAndLeavesMdMode) {
  NSkvnxMDFlg = 1;
  EXPECT_EQ(NSkvnSelDivAre(&list_, 2), 0);
  EXPECT_EQ(list_.numarea, 1);
  EXPECT_EQ(areas_[0].areaId, 12);
  EXPECT_EQ(NSkvnxMDFlg, 0);
}

TEST_F(DivAreaChoice, RefusesAnAreaOutsideTheListOrWithoutCl) {
  EXPECT_EQ(NSkvnSelDivAre(&list_, 3), -16);
  EXPECT_EQ(NSkvnSelDivAre(&list_, -2), -16);
  EXPECT_EQ(NSkvnSelDivAre(nullptr, 0), -16);
  NSkvnfDivAreaHd empty{1, nullptr, {0, 0, 0}, nullptr};
  EXPECT_EQ(NSkvnSelDivAre(&empty, 0), -16);
  EXPECT_EQ(NSkvnSelDivAre(&list_, 1), -17);
  EXPECT_EQ(list_.numarea, 3);
}

TEST_F(DriverTest, ConstantsOfTheMachiningModule) {
  NSkvnxScnPth = 0.25;
  NSkvnSetCnst(0.01, 5.0);
  EXPECT_DOUBLE_EQ(NSkvnxKspDist, 2.0 * std::sqrt(0.01 * 4.99));
  EXPECT_DOUBLE_EQ(NSkvnxKspDist2, NSkvnxKspDist * NSkvnxKspDist);
  EXPECT_DOUBLE_EQ(NSkvnxScnPth2, 0.0625);
  EXPECT_DOUBLE_EQ(NSkvnxTol15, 0.015);
}

// A target shape of groups whose box tops are given.
struct Shape {
  std::vector<NScmnfTarSrf> srf[3];
  std::vector<NScmnfTarBnd> bnd[3];
  std::vector<NScmnfTarVtx> vtx[3];
  NScmnfTarGrp grp[3];
  NScmnfTarShp shp;
  Shape() {
    const double tops[3] = {10, 30, 20};
    for (int g = 0; g < 3; ++g) {
      srf[g].resize(g + 1);
      for (int i = 0; i <= g; ++i) {
        srf[g][i] = NScmnfTarSrf{};
        srf[g][i].box[5] = (i == 0 ? 1.0 : 5.0);
        srf[g][i].srfId = 100 * g + i;
      }
      bnd[g].resize(2);
      vtx[g].resize(1);
      grp[g] = NScmnfTarGrp{};
      grp[g].box[5] = tops[g];
      grp[g].numSrfInf = g + 1;
      grp[g].srfSP = srf[g].data();
      grp[g].numBndInf = 2;
      grp[g].bndSP = bnd[g].data();
      grp[g].numVtxInf = 1;
      grp[g].vtxSP = vtx[g].data();
    }
    shp = NScmnfTarShp{};
    shp.numGrpSrf = 3;
    shp.grpSP = grp;
  }
};

TEST_F(DriverTest, TargetGroupsAndSurfacesSortHighestFirst) {
  Shape s;
  NScmnfRunSts rs{};
  NSkvnSrtRgn(&s.shp, &rs);
  EXPECT_EQ(rs.srfNum, 6);
  EXPECT_EQ(rs.bndNum, 6);
  EXPECT_DOUBLE_EQ(s.grp[0].box[5], 30);
  EXPECT_DOUBLE_EQ(s.grp[1].box[5], 20);
  EXPECT_DOUBLE_EQ(s.grp[2].box[5], 10);
  // The former third group (tops 1, 5, 5): the two equal tops keep their order.
  const NScmnfTarGrp& g = s.grp[1];
  ASSERT_EQ(g.numSrfInf, 3);
  EXPECT_EQ(g.srfSP[0].srfId, 201);
  EXPECT_EQ(g.srfSP[1].srfId, 202);
  EXPECT_EQ(g.srfSP[2].srfId, 200);
}

TEST_F(DriverTest, TargetShapeIsMarkedValidAgain) {
  Shape s;
  NSkvnRstTarShp(&s.shp);
  for (int g = 0; g < 3; ++g) {
    for (const auto& x : s.srf[g]) EXPECT_EQ(x.vldFlg, 1);
    for (const auto& x : s.bnd[g]) EXPECT_EQ(x.vldFlg, 1);
    for (const auto& x : s.vtx[g]) EXPECT_EQ(x.vldFlg, 1);
  }
  NSkvnRstTarShp(nullptr);
}

TEST_F(DriverTest, TargetShapeNeedsShapes) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NSkvnfArea area{};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreRgn(&area), -1);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n### NSkvnCreRgn ERROR(-1): Kako Ryoiki\n");
  EXPECT_EQ(NSkvnxPrmSet.tarShpSP, nullptr);
}

// Without a region model there is no surface-group list: the target shape
// fails and its header stays with the run.
TEST_F(DriverTest, TargetShapeFailsWithoutARegionModel) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NSkvnfArea area{};
  area.numshp = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreRgn(&area), -5);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n### NSkvnCreRgn ERROR(-5): Taisyou_keijyou Set\n");
  EXPECT_NE(NSkvnxPrmSet.tarShpSP, nullptr);
}

// The example region through the driver's region step: the face beyond the
// area (x 50) is left out, the other three form the one group, ordered by
// the top of their boxes (the raised free-form face first, the two faces of
// top 10 in their order), with the counts of the run.
TEST_F(DriverTest, TargetShapeOfTheExampleRegion) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  korvan_test::WriteExampleModels("region.fig", "area.fig");
  ASSERT_EQ(NSapiInit(), 0);
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_EQ(NSapiGetOpn(nullptr, "region.fig", nullptr, &s->rgnMdlNo), 0);
  NScmnfRunSts rs{};
  NSkvnxPrmSet.runStsSP = &rs;
  NSkvnxOffRad = 0.0;  // no margin around the area
  NSkvnfArea area{};
  area.numshp = 1;
  const double box[6] = {-15, 45, 5, 25, 0, 0};
  std::copy(box, box + 6, area.areabox);
  EXPECT_EQ(NSkvnCreRgn(&area), 0);
  NScmnfTarShp* t = NSkvnxPrmSet.tarShpSP;
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->numGrpSrf, 1);
  const NScmnfTarGrp& g = t->grpSP[0];
  ASSERT_EQ(g.numSrfInf, 3);
  EXPECT_EQ(NSapiIdx(g.srfSP[0].srfId), 14);
  EXPECT_EQ(NSapiIdx(g.srfSP[1].srfId), 15);
  EXPECT_EQ(NSapiIdx(g.srfSP[2].srfId), 16);
  EXPECT_EQ(rs.srfNum, 3);
  EXPECT_EQ(rs.bndNum, 10);
  EXPECT_EQ(g.numVtxInf, 8);
  // The arrays of the shape are the run's; released here for the leak check.
  BmFreeArea(g.srfSP);
  BmFreeArea(g.bndSP);
  BmFreeArea(g.vtxSP);
  BmFreeArea(t->grpSP);
  NSkvnxPrmSet.runStsSP = nullptr;
}

TEST_F(DriverTest, TerminationPrintsTheCountTable) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NScmnfRunSts rs{};
  rs.srfNum = 12;
  rs.bndNum = 34;
  rs.eltNum = 2;
  rs.pntNum = 50;
  NSkvnxPrmSet.runStsSP = &rs;
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvTrm();
  std::string out = ::testing::internal::GetCapturedStdout();
  NSkvnxPrmSet.runStsSP = nullptr;
  // No model is open and the entity store was never started: ending it
  // fails with -1.
  EXPECT_EQ(st, -3);
  EXPECT_EQ(out,
            "========================================\n"
            "       Surface         =     12\n"
            "       Boundary        =     34\n"
            "       Elementary Path =      2\n"
            "       Path Point      =     50\n"
            "========================================\n"
            "\n### NSkvnSlvTrm ERROR(-3): NSapi Terminate, status = -1\n");
}

TEST_F(DriverTest, TerminationClosesTheModelsAndEndsTheStore) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  korvan_test::WriteExampleModels("region.fig", "area.fig");
  ASSERT_EQ(NSapiInit(), 0);
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  NSprmCopy(s->areFil, sizeof(s->areFil), "area.fig");
  ASSERT_EQ(NSapiGetOpn(nullptr, "region.fig", nullptr, &s->rgnMdlNo), 0);
  ASSERT_EQ(NSapiGetOpn(nullptr, "area.fig", nullptr, &s->areMdlNo), 0);
  ASSERT_TRUE(korvan_test::FileExists("FIGUREPAGE"));
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvTrm();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, std::string(korvan_test::kEmptyCountTable));
  EXPECT_EQ(s->rgnMdlNo, 0);
  EXPECT_EQ(s->areMdlNo, 0);
  EXPECT_FALSE(NSapiStarted());
  // The page file of the store goes with it.
  EXPECT_FALSE(korvan_test::FileExists("FIGUREPAGE"));
}

TEST_F(DriverTest, TerminationStopsAtAnAreaModelThatDoesNotClose) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  ASSERT_EQ(NSapiInit(), 0);
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  NSprmCopy(s->areFil, sizeof(s->areFil), "area.fig");
  s->areMdlNo = 5;  // no model of that number is open
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvTrm();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -2);
  EXPECT_NE(out.find("\n### NSkvnSlvTrm ERROR(-2): Area File Close, status = -3\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(s->areMdlNo, 5);
  // The termination stopped before the end of the store.
  EXPECT_TRUE(NSapiStarted());
}

// An area model that is open while the case names no area file is left to
// the end of the store, which closes it as well.
TEST_F(DriverTest, TerminationLeavesAnUnnamedAreaModelToTheStore) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  korvan_test::WriteExampleModels("region.fig", "area.fig");
  ASSERT_EQ(NSapiInit(), 0);
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  ASSERT_EQ(NSapiGetOpn(nullptr, "region.fig", nullptr, &s->rgnMdlNo), 0);
  ASSERT_EQ(NSapiGetOpn(nullptr, "area.fig", nullptr, &s->areMdlNo), 0);
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvTrm();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 0);
  EXPECT_EQ(s->rgnMdlNo, 0);
  EXPECT_EQ(s->areMdlNo, 2);
  EXPECT_FALSE(NSapiStarted());
  EXPECT_EQ(NSapixStore.nopen, 0);
}

TEST_F(DriverTest, TerminationClosesTheRegionModelFirst) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  NSkvnxPrmSet.slvPrmSP->rgnMdlNo = 2;
  ::testing::internal::CaptureStdout();
  int st = NSkvnSlvTrm();
  std::string out = ::testing::internal::GetCapturedStdout();
  // The store was never started: closing fails with -1.
  EXPECT_EQ(st, -1);
  EXPECT_NE(out.find("\n### NSkvnSlvTrm ERROR(-1): Region File Close, status = -1\n"),
            std::string::npos);
  EXPECT_EQ(NSkvnxPrmSet.slvPrmSP->rgnMdlNo, 2);
}

}  // namespace
