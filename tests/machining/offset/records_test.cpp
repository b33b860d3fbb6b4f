// The makers of the machining records: uncut regions over ranges of scan
// lines, empty offset area data, mid-guide entry arrays; their refusals and
// the release of what a failing maker took.
#include <cmath>

#include "machining/clmake/nskvn_clm.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using mchtest::MchTest;

void ExpectEmptyLine(const NSkvnfUnCutRng* l) {
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->scnInf.pthNo, 0);
  EXPECT_EQ(l->scnInf.scnDir, 7);
  EXPECT_EQ(l->scnInf.mltFlg, 0);
  EXPECT_EQ(l->scnInf.pthPos, -1.0e9);
  EXPECT_EQ(l->numRng, 0);
  EXPECT_EQ(l->numLinDat, 0);
  EXPECT_EQ(l->wrk, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(l->boxA[k], 1.0e9);
    EXPECT_EQ(l->boxA[3 + k], -1.0e9);
  }
  EXPECT_EQ(l->rngSP, nullptr);
  EXPECT_EQ(l->scnLinSP, nullptr);
  EXPECT_EQ(l->linDatSP, nullptr);
}

TEST_F(MchTest, UncutRegionWithoutXLines) {
  NSscnfScnLin ylines[8] = {};
  NSscnfScnSet yset{8, {0, 0}, ylines};
  NSkvnxScnSetA[1] = &yset;
  const std::int32_t x[2] = {-1, -1}, y[2] = {2, 5};
  NSkvnfUnCutRegion* r = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(7, x, y, &r), 0);
  EXPECT_EQ(r->id, 7);
  EXPECT_EQ(r->level, 1);
  EXPECT_EQ(r->numScnX, 0);
  EXPECT_EQ(r->xScnSP, nullptr);
  EXPECT_EQ(r->xScnNoA[0], 0);
  EXPECT_EQ(r->xScnNoA[1], 0);
  ASSERT_EQ(r->numScnY, 4);
  EXPECT_EQ(r->yScnNoA[0], 2);
  EXPECT_EQ(r->yScnNoA[1], 5);
  EXPECT_EQ(r->preSP, nullptr);
  EXPECT_EQ(r->nxtSP, nullptr);
  for (int k = 0; k < 4; ++k) {
    const NSkvnfUnCutRng& p = r->yScnSP[k];
    EXPECT_EQ(p.scnInf.pthNo, 2 + k);
    EXPECT_EQ(p.scnInf.scnDir, 3);
    EXPECT_DOUBLE_EQ(p.scnInf.pthPos, 100.0 + (2 + k) * 0.5);  // base x + index x pitch
    EXPECT_EQ(p.scnLinSP, &ylines[2 + k]);
    EXPECT_EQ(p.numRng, 0);
    EXPECT_EQ(p.rngSP, nullptr);
    EXPECT_EQ(p.linDatSP, nullptr);
  }
  EXPECT_EQ(NSkvnFreUcr00(r), 0);
}

TEST_F(MchTest, UncutRegionOverXLinesUsesBaseY) {
  const std::int32_t x[2] = {0, 9}, y[2] = {-1, -1};
  NSkvnfUnCutRegion* r = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, x, y, &r), 0);
  ASSERT_EQ(r->numScnX, 10);
  EXPECT_EQ(r->numScnY, 0);
  EXPECT_EQ(r->xScnSP[9].scnInf.scnDir, 1);
  EXPECT_DOUBLE_EQ(r->xScnSP[9].scnInf.pthPos, 200.0 + 9 * 0.5);
  EXPECT_EQ(r->xScnSP[9].scnLinSP, nullptr);  // no scan model yet
  EXPECT_EQ(NSkvnFreUcr00(r), 0);
}

struct BadRange {
  const char* name;
  std::int32_t x[2], y[2];
};

class UcrRefused : public MchTest, public ::testing::WithParamInterface<BadRange> {};

TEST_P(UcrRefused, InputError) {
  const BadRange& c = GetParam();
  NSkvnfUnCutRegion* r = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakUcr00(1, c.x, c.y, &r), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnMakUcr00 ERROR] Input Parameter\n");
  EXPECT_EQ(r, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ranges, UcrRefused,
                         ::testing::Values(BadRange{"FirstAboveLast", {5, 4}, {-1, -1}},
                                           BadRange{"XBeyondItsLines", {0, 10}, {-1, -1}},
                                           BadRange{"YBeyondItsLines", {-1, -1}, {3, 8}},
                                           BadRange{"AbsentButReversed", {-1, -1}, {-1, -2}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MchTest, UncutRegionWithoutScanSettingsRefused) {
  NSscnxCtPnSet = nullptr;
  const std::int32_t x[2] = {0, 1}, y[2] = {0, 1};
  NSkvnfUnCutRegion* r = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakUcr00(1, x, y, &r), -1);
  ::testing::internal::GetCapturedStdout();
}

// An array the memory manager cannot hand out: the region and the x array
// already made are released again (the leak check of the fixture).
TEST_F(MchTest, UncutRegionMemoryFailureReleasesWhatItTook) {
  scn_.numCtPlA[1] = 100000000;
  const std::int32_t x[2] = {0, 3}, y[2] = {0, 99999999};
  NSkvnfUnCutRegion* r = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakUcr00(1, x, y, &r), -2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnMakUcr00 ERROR] BmAllocArea() return NULL\n");
  EXPECT_EQ(r, nullptr);
}

struct OaCase {
  const char* name;
  std::int32_t type, lines;
  int status;
};

class OffAreaDat : public MchTest, public ::testing::WithParamInterface<OaCase> {};

TEST_P(OffAreaDat, MadeEmptyOrRefused) {
  const OaCase& c = GetParam();
  NSkvnfOffAreaDat sentinel{};
  NSkvnfOffAreaDat* d = &sentinel;  // set to null first
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakIniOA(c.type, c.lines, &d), c.status);
  std::string out = ::testing::internal::GetCapturedStdout();
  if (c.status != 0) {
    EXPECT_EQ(out, "\n[NSkvnMakIniOA ERROR] Input Parameter\n");
    EXPECT_EQ(d, nullptr);
    return;
  }
  EXPECT_EQ(out, "");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->arType, c.type);
  EXPECT_EQ(d->numLine, c.lines);
  if (c.type == 4) {  // the guide table in place of the point line
    EXPECT_EQ(d->offPntsSP, nullptr);
    ASSERT_NE(d->gudCrsSP, nullptr);
    EXPECT_EQ(d->gudCrsSP->row, 0);
    EXPECT_EQ(d->gudCrsSP->gudpassPP, nullptr);
    EXPECT_EQ(d->gudCrsSP->gudPntSP, nullptr);
    BmFreeArea(d->gudCrsSP);
  } else {
    EXPECT_EQ(d->gudCrsSP, nullptr);
    ASSERT_NE(d->offPntsSP, nullptr);
    EXPECT_EQ(d->offPntsSP->numPnt, 0);
    EXPECT_EQ(d->offPntsSP->pntsSP, nullptr);
    BmFreeArea(d->offPntsSP);
  }
  NSkvnfUnCutRng* slots[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (int i = 0; i < 4; ++i) {
    if (i < c.lines) {
      ExpectEmptyLine(slots[i]);
      BmFreeArea(slots[i]);
    } else {
      EXPECT_EQ(slots[i], nullptr);
    }
  }
  BmFreeArea(d);
}

INSTANTIATE_TEST_SUITE_P(Types, OffAreaDat,
                         ::testing::Values(OaCase{"Rect", 1, 4, 0}, OaCase{"RectThreeLines", 1, 3, -1},
                                           OaCase{"RingNoLine", 2, 0, 0}, OaCase{"RingFour", 2, 4, 0},
                                           OaCase{"RingFive", 2, 5, -1}, OaCase{"CloseOne", 3, 1, 0},
                                           OaCase{"GuideTwo", 4, 2, 0}, OaCase{"TypeFive", 5, 1, -1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MchTest, MidGuideEntriesGrowInitialised) {
  NSkvnfMidAr* a = nullptr;
  std::int32_t n = 0;
  ASSERT_EQ(NSkvnIniMidAr(&a, &n, 3), 0);
  ASSERT_EQ(n, 3);
  a[1].id = 42;
  ASSERT_EQ(NSkvnIniMidAr(&a, &n, 2), 0);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(a[1].id, 42);  // kept through the growth
  for (int i : {0, 2, 3, 4}) {
    const NSkvnfMidAr& e = a[i];
    EXPECT_EQ(e.id, -1);
    EXPECT_EQ(e.type, 0);
    EXPECT_EQ(e.dim, 2);
    EXPECT_EQ(e.side, 1);
    EXPECT_EQ(e.org, -1);
    EXPECT_EQ(e.chkFlg, 0);
    EXPECT_EQ(e.reachFlg, 1);
    EXPECT_EQ(e.crsFlg, 0);
    EXPECT_EQ(e.ioflg, 1);
    EXPECT_EQ(e.bfrpar[1], 0.0);
    EXPECT_EQ(e.nxtId, -1);
    EXPECT_EQ(e.basLinId, -1);
    EXPECT_EQ(e.broNo, -1);
    EXPECT_EQ(e.bfrshp, nullptr);
    EXPECT_EQ(e.ucrSP, nullptr);
  }
  BmFreeArea(a);
}

TEST_F(MchTest, MidGuideEntriesRefused) {
  NSkvnxDbgOff = 0;  // DBGMODE ON: the lines print
  NSkvnfMidAr* a = nullptr;
  std::int32_t n = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnIniMidAr(&a, &n, 0), -2);
  n = 2;
  EXPECT_EQ(NSkvnIniMidAr(&a, &n, 1), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnIniMidAr ERROR] Memory Alloc\n"
            "\n[NSkvnIniMidAr ERROR] Input Parameter [ CL No. 0 ]\n");
  EXPECT_EQ(a, nullptr);
  NSkvnxDbgOff = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnIniMidAr(&a, &n, 1), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // quiet without DBGMODE
}

}  // namespace
