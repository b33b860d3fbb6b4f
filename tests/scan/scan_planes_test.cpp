// Growing arrays, cut planes of a block, target regions and scan lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"
#include "tests/scan/section_fixture.h"

namespace {

using SectionTest = scnfx::SectionTest;

TEST_F(SectionTest, GrowingArraysGrowByOneRecord) {
  NSscnMemIniPL();
  // The first growth allocates one record whatever the pointer held.
  NSscnfTmpPlyL* arr = reinterpret_cast<NSscnfTmpPlyL*>(&cond_);
  NSscnfTmpPlyL* rec = nullptr;
  int num = 0;
  ASSERT_EQ(NSscnMemTPlyL(&arr, &num, &rec), 0);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(rec, arr);
  rec->ENTID = 41;
  ASSERT_EQ(NSscnMemTPlyL(&arr, &num, &rec), 0);
  EXPECT_EQ(num, 2);
  EXPECT_EQ(rec, arr + 1);
  EXPECT_EQ(arr[0].ENTID, 41);
  EXPECT_EQ(NSscnxNumTmpPlyL, 2);
  EXPECT_EQ(NSscnxMaxTmpPlyL, 2);
  // A reset starts a new array of one record.
  NSscnMemIniPL();
  NSscnfTmpPlyL* arr2 = nullptr;
  ASSERT_EQ(NSscnMemTPlyL(&arr2, &num, &rec), 0);
  EXPECT_EQ(num, 1);
  EXPECT_NE(arr2, arr);
  BmFreeArea(arr);
  BmFreeArea(arr2);
  // Scan polylines likewise, with their own counters.
  NSscnfScnPlyL* sa = nullptr;
  NSscnfScnPlyL* sr = nullptr;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(NSscnMemSPlyL(&sa, &num, &sr), 0);
    EXPECT_EQ(num, k);
    EXPECT_EQ(sr, sa + k - 1);
  }
  EXPECT_EQ(NSscnxNumTmpPlyL, 1);
  BmFreeArea(sa);
}

TEST_F(SectionTest, ArraysOfAGivenCount) {
  NSscnfTPlyIdx* idx = reinterpret_cast<NSscnfTPlyIdx*>(&cond_);
  EXPECT_EQ(NSscnMemTPIdx(0, &idx), -1);
  EXPECT_EQ(idx, reinterpret_cast<NSscnfTPlyIdx*>(&cond_));
  ASSERT_EQ(NSscnMemTPIdx(3, &idx), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(idx[i].numPlyL, 0);
    EXPECT_EQ(idx[i].tPlyLSP, nullptr);
  }
  BmFreeArea(idx);
  const auto before = korvan_test::BmHeldNow().areas;
  EXPECT_EQ(NSscnMmNSPlyL(2, nullptr), -1);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, before);
  NSscnfScnPlyL* s = nullptr;
  EXPECT_EQ(NSscnMmNSPlyL(-1, &s), -1);
  NSplbfPlyLPnt* p = nullptr;
  EXPECT_EQ(NSscnMemPLPnt(0, &p), -1);
  ASSERT_EQ(NSscnMemPLPnt(5, &p), 0);
  BmFreeArea(p);
  NSscnfTmpPlyL* t = nullptr;
  ASSERT_EQ(NSscnMmNTPlyL(2, &t), 0);
  BmFreeArea(t);
}

class ScanPlanesTest : public SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    set_ = NSscnfCtPnSet{{-3.5, 2.25}, 0.75, {7, 120}};
    NSscnxCtPnSet = &set_;
    cond_.toolRad = 0.5;
    cond_.escVal = 0.1;
    cond_.thick = 0.2;
    NSkvnxPrmSet.calCndSP = &cond_;
  }
  void TearDown() override {
    NSscnSecCacheDrop();  // a stage left unfinished keeps its models
    NSscnxCtPnSet = nullptr;
    NSkvnxPrmSet.calCndSP = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    SectionTest::TearDown();
  }
  NSscnfCtPnSet set_{};
};

TEST_F(ScanPlanesTest, CutPlanesOfABlock) {
  struct Case {
    const char* name;
    int dir, first, last;
  };
  for (const Case& c : {Case{"dir0 first block", 0, 0, 49}, Case{"dir0 last block", 0, 100, 119},
                        Case{"dir1 one plane", 1, 0, 0}, Case{"dir1 middle", 1, 3, 6}}) {
    SCOPED_TRACE(c.name);
    const int range[2] = {c.first, c.last};
    int n = 0;
    NSscnfCtPln* pl = nullptr;
    ASSERT_EQ(NSscnGetCtPl(c.dir, range, &n, &pl), 0);
    ASSERT_EQ(n, c.last - c.first + 1);
    for (int k = 0; k < n; ++k) {
      const double pos = (c.dir == 1 ? -3.5 : 2.25) + (c.first + k) * 0.75;
      EXPECT_EQ(pl[k].entTyp, 311);
      const double wantOrg[3] = {c.dir == 1 ? pos : 0, c.dir == 0 ? pos : 0, 0};
      const double wantNrm[3] = {c.dir == 1 ? 1.0 : 0, c.dir == 0 ? -1.0 : 0, 0};
      for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(pl[k].orgA[a], wantOrg[a]);
        EXPECT_EQ(pl[k].nrmA[a], wantNrm[a]);
      }
    }
    BmFreeArea(pl);
  }
  const int bad[2] = {5, 4};
  int n = 9;
  NSscnfCtPln* pl = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSscnGetCtPl(0, bad, &n, &pl), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSscnGetCtPl ERROR(-1): Setsudan_heimen No. fusei\n");
  EXPECT_EQ(n, 0);
}

// Surfaces are taken when their widened range meets the block's closed range.
TEST_F(ScanPlanesTest, SurfacesOfATargetRegionByClosedRanges) {
  // Margin 0.8; block of direction 0 from y = 2.25 + 2 * 0.75 = 3.75 to 4.5.
  const double cut[2] = {3.75, 4.5};
  std::vector<NScmnfTarSrf> srf(4);
  std::memset(srf.data(), 0, srf.size() * sizeof(NScmnfTarSrf));
  const double ys[4][2] = {{0.0, 2.95}, {5.3, 9.0}, {5.3000001, 9.0}, {0.0, 2.9499999}};
  for (int i = 0; i < 4; ++i) {
    srf[static_cast<size_t>(i)].srfId = i + 1;
    srf[static_cast<size_t>(i)].box[2] = ys[i][0];
    srf[static_cast<size_t>(i)].box[3] = ys[i][1];
  }
  NScmnfTarGrp grp;
  std::memset(&grp, 0, sizeof grp);
  grp.numSrfInf = 4;
  grp.srfSP = srf.data();
  int n = 0;
  NScmnfTarSrf** sel = nullptr;
  ASSERT_EQ(NSscnSetTSfR(0, cut, &grp, &n, &sel), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(sel[0]->srfId, 1);
  EXPECT_EQ(sel[1]->srfId, 2);
  BmFreeArea(sel);
  // Direction 1 reads the x range (all 0 here): none taken, no array.
  sel = nullptr;
  ASSERT_EQ(NSscnSetTSfR(1, cut, &grp, &n, &sel), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(sel, nullptr);
}

// A block whose range meets no group, or a group none of whose surfaces,
// gives no target region.
TEST_F(ScanPlanesTest, BlockWithoutTargetRegions) {
  NScmnfTarSrf s;
  std::memset(&s, 0, sizeof s);
  s.box[2] = 100;
  s.box[3] = 101;
  NScmnfTarGrp grp[2];
  std::memset(grp, 0, sizeof grp);
  grp[0].box[2] = 50;  // far from the block
  grp[0].box[3] = 60;
  grp[1].box[2] = 0;  // meets the block, its surface does not
  grp[1].box[3] = 200;
  grp[1].numSrfInf = 1;
  grp[1].srfSP = &s;
  NScmnfTarShp shp;
  std::memset(&shp, 0, sizeof shp);
  shp.numGrpSrf = 2;
  shp.grpSP = grp;
  NSkvnxPrmSet.tarShpSP = &shp;
  const int range[2] = {0, 49};
  NSscnfTRgn rgn{7, reinterpret_cast<NSscnfTGrpInf*>(&s)};
  ASSERT_EQ(NSscnCreTRgn(0, range, &rgn), 0);
  EXPECT_EQ(rgn.numGrpInf, 0);
  EXPECT_EQ(rgn.grpInfA, nullptr);
  EXPECT_EQ(NSscnDelTRgn(&rgn), 0);
}

// Scan lines: polylines sorted by SPARA (equal keys in their order), the
// extent along the line, the distance of the plane (negated in direction 0).
TEST_F(ScanPlanesTest, ScanLinesOfADirection) {
  set_.numCtPlA[0] = 3;
  std::vector<NSscnfRgPlTbl> tbl(3);
  std::memset(tbl.data(), 0, tbl.size() * sizeof(NSscnfRgPlTbl));
  auto* ply = static_cast<NSscnfScnPlyL*>(BmAllocAry(1, 3, sizeof(NSscnfScnPlyL)));
  std::memset(ply, 0, 3 * sizeof(NSscnfScnPlyL));
  const double spara[3] = {4.0, -1.0, 4.0};
  const double xr[3][2] = {{4.0, 6.0}, {-1.0, 2.0}, {4.0, 9.5}};
  for (int k = 0; k < 3; ++k) {
    ply[k].SPARA = spara[k];
    ply[k].BOX[0] = xr[k][0];
    ply[k].BOX[1] = xr[k][1];
    ply[k].NPNT = k + 10;  // marks the original order
  }
  tbl[1] = NSscnfRgPlTbl{3, 3, ply};
  NSscnfScnSet* set = nullptr;
  ASSERT_EQ(NSscnCreScPl(0, tbl.data(), &set), 0);
  ASSERT_EQ(set->numScnLin, 3);
  EXPECT_EQ(set->rsvA[0], 0);
  const NSscnfScnLin& L = set->scnLinA[1];
  EXPECT_EQ(L.index, 1);
  EXPECT_EQ(L.nrmAxs, 4);
  EXPECT_EQ(L.linAxs, 1);
  EXPECT_EQ(L.dist, -(2.25 + 0.75));
  EXPECT_EQ(L.dirA[0], 1.0);
  EXPECT_EQ(L.nrmA[1], -1.0);
  ASSERT_EQ(L.numPly, 3);
  EXPECT_EQ(L.plyA[0].NPNT, 11);
  EXPECT_EQ(L.plyA[1].NPNT, 10);
  EXPECT_EQ(L.plyA[2].NPNT, 12);
  EXPECT_EQ(L.min, -1.0);
  EXPECT_EQ(L.max, 9.5);
  EXPECT_EQ(set->scnLinA[0].numPly, 0);
  EXPECT_EQ(set->scnLinA[2].dist, -(2.25 + 1.5));
  BmFreeArea(ply);
  BmFreeArea(set->scnLinA);
  BmFreeArea(set);
}

// The block driver keeps the cut-line topology table only while it runs.
TEST_F(ScanPlanesTest, BlockDriverReleasesTheTopologyTable) {
  cond_.tol = 2.0;  // above THICK + tool radius: the table is made
  const int range[2] = {0, 2};
  int n = 0;
  NSscnfCtPln* pl = nullptr;
  ASSERT_EQ(NSscnGetCtPl(0, range, &n, &pl), 0);
  NSscnfTRgn rgn{0, nullptr};
  std::vector<NSscnfRgPlTbl> tbl(3);
  std::memset(tbl.data(), 0, tbl.size() * sizeof(NSscnfRgPlTbl));
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSscnCrRgPlPm(0, range, n, pl, &rgn, tbl.data()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (const NSscnfRgPlTbl& e : tbl) EXPECT_EQ(e.numPly, 0);
  EXPECT_EQ(NSscnxCutTopA, nullptr);
  EXPECT_EQ(NSscnxNumCutTop, 0);
  BmFreeArea(pl);
}

}  // namespace
