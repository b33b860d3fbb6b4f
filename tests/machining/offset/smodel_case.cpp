#include "tests/machining/offset/smodel_case.h"

#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/test_dirs.h"

namespace smcase {

void SModelTest::Constants::Take() {
  *this = {NSkvnxScnPth,   NSkvnxOffRad,  NSkvnxPthPit, NSkvnxRmvMax,    NSkvnxKspDist,
           NSkvnxKspDist2, NSkvnxScnPth2, NSkvnxTol15,  NSkvnxDbgPthVal, {NSkvnxScnBasS[0], NSkvnxScnBasS[1]}};
}

void SModelTest::Constants::Put() const {
  NSkvnxScnPth = scnPth;
  NSkvnxOffRad = offRad;
  NSkvnxPthPit = pthPit;
  NSkvnxRmvMax = rmvMax;
  NSkvnxKspDist = kspDist;
  NSkvnxKspDist2 = kspDist2;
  NSkvnxScnPth2 = scnPth2;
  NSkvnxTol15 = tol15;
  NSkvnxDbgPthVal = dbgPthVal;
  NSkvnxScnBasS[0] = scnBas[0];
  NSkvnxScnBasS[1] = scnBas[1];
}

void SModelTest::SetUp() {
  saved_.Take();
  ASSERT_FALSE(NSapiStarted());
  ASSERT_EQ(BmInit(4096), 0);
  ASSERT_EQ(Bfini(), 0);
  korvan_test::ResetDriverState();
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_GE(NSplbIofInt(), 0);
  ASSERT_GE(NSplbIofPlIoI(10, groups), 0);
}

void SModelTest::TearDown() {
  NSscnTrmEdgId();
  if (NSapiStarted()) {
    EXPECT_EQ(NSapiTerm(), 0);
  }
  NSplbIofPlIoT();
  NSplbIofTrm();
  korvan_test::CloseBfHandles();
  Bftrm();
  BmTerm();
  korvan_test::ResetDriverState();
  NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
  NSscnxCtPnSet = nullptr;
  saved_.Put();
}

int SModelTest::Start(const Face& f, const korvan_test::FigModel& area, const Case& c) {
  korvan_test::WriteFile("region.fig", korvan_test::BuildFigure(Region(f)));
  korvan_test::WriteFile("area.fig", korvan_test::BuildFigure(area));
  korvan_test::WriteFile("param.txt", Param(c));
  ::testing::internal::CaptureStdout();
  NSkvnfMidGudHd* mid = nullptr;
  int st = NSkvnSlvIni("param.txt", &area_, &mid) < 0 ? -2 : 0;
  NSkvnfBndLine* bnd = nullptr;
  if (st == 0 &&
      NSkvnCreSPly(area_ != nullptr ? area_->areabox : nullptr, 0, NSkvnxScnSetA, &bnd) < 0) {
    st = -3;
  }
  if (st == 0) {
    const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    NSkvnSetCnst(cal->tol, cal->toolSetSP->toolSP->diamet * 0.5 + cal->thick);
    // As the driver sets it before the offset: no island distance divides.
    NSkvnxPrmSet.slvPrmSP->islDist = 1.0e9;
  }
  out_ = ::testing::internal::GetCapturedStdout();
  return st;
}

}  // namespace smcase
