// Temporary polylines of a vertex filed into the block table, and the
// table's growth past its first room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"
#include "scan/section_internal.h"
#include "tests/scan/section_fixture.h"

namespace {

class TempPolylineTest : public scnfx::SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    cond_.toolRad = 1.0;
    cond_.thick = 0.25;
    cond_.itfThick = 0.5;
    NSkvnxPrmSet.calCndSP = &cond_;
    std::memset(&tbl_, 0, sizeof tbl_);
  }
  void TearDown() override {
    for (NSscnfTpPlEnt& e : tbl_.plnA) {
      for (int i = 0; i < e.numItm; ++i) {
        for (int k = 0; k < e.itmA[i].numPlyL; ++k) BmFreeArea(e.itmA[i].tPlyLSP[k].PNTP);
        BmFreeArea(e.itmA[i].tPlyLSP);
      }
      if (e.itmA != nullptr) BmFreeArea(e.itmA);
    }
    NSkvnxPrmSet.calCndSP = nullptr;
    SectionTest::TearDown();
  }
  NSscnfTpPlTbl tbl_;
};

// The offset radius is tool radius + THICK, or + ITF_THICK with the
// interference flag (then shape class 2); every call appends one item to
// the planes it reached.
TEST_F(TempPolylineTest, VertexPiecesFiledPerPlane) {
  NScmnfTarVtx v;
  std::memset(&v, 0, sizeof v);
  v.pnt[0] = 5.0;
  v.vtxId = 0x01000077;
  std::vector<NSscnfCtPln> pl = {scnfx::PlaneX(3.0), scnfx::PlaneX(4.0), scnfx::PlaneX(5.5), scnfx::PlaneX(6.4)};
  ASSERT_EQ(NSscnCreTpVx(4, pl.data(), &v, v.vtxId, 0, &tbl_), 0);
  v.itf = 1;
  ASSERT_EQ(NSscnCreTpVx(4, pl.data(), &v, v.vtxId, 0, &tbl_), 0);
  // r = 1.25: planes at distance 1 and 0.5 only; r = 1.5: also 1.4.
  const int items[4] = {0, 2, 2, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(tbl_.plnA[k].numItm, items[k]) << k;
  const NSscnfTmpPlyL& a = tbl_.plnA[1].itmA[0].tPlyLSP[0];
  const NSscnfTmpPlyL& b = tbl_.plnA[1].itmA[1].tPlyLSP[0];
  EXPECT_NEAR(a.RAD, std::sqrt(1.25 * 1.25 - 1.0), 1e-14);
  EXPECT_NEAR(b.RAD, std::sqrt(1.5 * 1.5 - 1.0), 1e-14);
  EXPECT_EQ(a.PNTP[0].shapetyp, 1);
  EXPECT_EQ(b.PNTP[0].shapetyp, 2);
  EXPECT_EQ(tbl_.plnA[3].itmA[0].tPlyLSP[0].PNTP[0].shapetyp, 2);
}

TEST_F(TempPolylineTest, TableGrowsByAHundredItems) {
  for (int call = 0; call < 230; ++call) {
    NSscnfTPlyIdx idx[2] = {{0, nullptr}, {1, nullptr}};
    ASSERT_EQ(NSscnMmNTPlyL(1, &idx[1].tPlyLSP), 0);
    std::memset(idx[1].tPlyLSP, 0, sizeof(NSscnfTmpPlyL));
    idx[1].tPlyLSP->ENTID = call;
    ASSERT_EQ(NSscnSetCpTp(2, idx, &tbl_), 0);
  }
  EXPECT_EQ(tbl_.plnA[0].numItm, 0);
  EXPECT_EQ(tbl_.plnA[0].itmA, nullptr);
  ASSERT_EQ(tbl_.plnA[1].numItm, 230);
  EXPECT_EQ(tbl_.plnA[1].capacity, 300);
  for (int i = 0; i < 230; ++i) EXPECT_EQ(tbl_.plnA[1].itmA[i].tPlyLSP->ENTID, i);
}

}  // namespace
