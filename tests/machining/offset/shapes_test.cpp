// Shapes of a machining area: points in a fixed page that never move,
// region lists of cut points per scan line, and the conversion of a shape's
// chain into plain points, a point line or transit points.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/machining/support/mch_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using mchtest::MchTest;

class ShapeTest : public MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 2), 0);
  }
  void TearDown() override {
    EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
    MchTest::TearDown();
  }
  // Appends a point to the input chain (and to the valid chain when valid).
  NSkvnfArePnt* Add(double x, double y, double z, bool valid = true) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
    EXPECT_NE(p, nullptr);
    p->pnt[0] = x;
    p->pnt[1] = y;
    p->pnt[2] = z;
    p->ofp[0] = x + 100;
    p->ofp[1] = y;
    p->ofp[2] = z;
    p->pF = valid ? 1 : 0;
    if (shp_.pntFstSP == nullptr) shp_.pntFstSP = p;
    if (last_ != nullptr) last_->nxtSP = p;
    last_ = p;
    if (valid) {
      if (lastValid_ != nullptr) lastValid_->nxvSP = p;
      lastValid_ = p;
    }
    shp_.pntLstSP = p;
    return p;
  }
  NSkvnfShpAr shp_{};
  NSkvnfArePnt* last_ = nullptr;
  NSkvnfArePnt* lastValid_ = nullptr;
};

TEST_F(ShapeTest, EmptiedShape) {
  EXPECT_EQ(shp_.sid, 2);
  EXPECT_EQ(shp_.numpnt, 0);
  EXPECT_EQ(shp_.numcrv, 0);
  EXPECT_NE(shp_.pntPage, nullptr);
  EXPECT_EQ(shp_.pntFstSP, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(shp_.arbox[2 * k], 1.0e9);
    EXPECT_EQ(shp_.arbox[2 * k + 1], -1.0e9);
    EXPECT_EQ(shp_.ofboxAA[2 * k], 1.0e9);
    EXPECT_EQ(shp_.ofboxAA[2 * k + 1], -1.0e9);
  }
}

TEST_F(ShapeTest, PointsKeepTheirAddressesWhileThePageGrows) {
  std::vector<NSkvnfArePnt*> at;
  for (int i = 0; i < 3000; ++i) {
    NSkvnfArePnt* p = Add(i, 2.0 * i, 0.0);
    EXPECT_EQ(p->pid, i);
    at.push_back(p);
  }
  EXPECT_EQ(shp_.numpnt, 3000);
  int i = 0;
  for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxtSP, ++i) {
    ASSERT_EQ(p, at[i]);
    EXPECT_EQ(p->pnt[1], 2.0 * i);
  }
  EXPECT_EQ(i, 3000);
}

// A new point reads zero but for its number, also when the page's blocks
// were written all over by an earlier shape's points.
TEST_F(ShapeTest, NewPointsAreEmptyOnReusedMemory) {
  NSkvnfShpAr old{};
  ASSERT_EQ(NSkvnIniShpAr(&old, 3), 0);
  for (int i = 0; i < 2500; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&old);
    ASSERT_NE(p, nullptr);
    std::memset(static_cast<void*>(p), 0xA5, sizeof *p);
  }
  ASSERT_EQ(NSkvnFreShpAr(&old), 0);
  NSkvnfArePnt empty;
  std::memset(static_cast<void*>(&empty), 0, sizeof empty);
  for (int i = 0; i < 2500; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pid, i);
    empty.pid = i;
    ASSERT_EQ(std::memcmp(static_cast<const void*>(p), static_cast<const void*>(&empty), sizeof *p), 0) << i;
  }
}

TEST_F(ShapeTest, FreedShapeForgetsItsParts) {
  shp_.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  Add(1, 1, 1);
  EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
  EXPECT_EQ(shp_.sid, 0);
  EXPECT_EQ(shp_.crvSP, nullptr);
  EXPECT_EQ(shp_.pntPage, nullptr);
  EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);  // twice is harmless
}

// Region arrays of 10 x and 8 y scan lines.
class RegionTest : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    ASSERT_EQ(NSkvnIniRgnAr(&area_), 0);
  }
  void TearDown() override {
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    EXPECT_EQ(area_.rgnXSP, nullptr);
    ShapeTest::TearDown();
  }
  NSkvnfArePnt* Cut(int dir, int sno, int lno, double par, bool valid = true) {
    NSkvnfArePnt* p = Add(sno, lno, par, valid);
    p->cF = static_cast<std::uint8_t>(dir);
    p->sno[dir] = sno;
    p->lno[dir] = lno;
    p->par[dir] = par;
    return p;
  }
  std::vector<int> List(int dir, int sno) {
    std::vector<int> v;
    const NSkvnfRgnEnt& e = dir == 0 ? area_.rgnXSP[sno] : area_.rgnYSP[sno];
    for (const NSkvnfArePnt* p = e.pntSP; p != nullptr; p = dir == 0 ? p->nxXSP : p->nxYSP)
      v.push_back(p->pid);
    EXPECT_EQ(e.numpnt, static_cast<int>(v.size()));
    return v;
  }
  NSkvnfArea area_{};
};

TEST_F(RegionTest, ListsSortedByPolylineThenParameter) {
  EXPECT_EQ(area_.numRgnX, 10);
  EXPECT_EQ(area_.numRgnY, 8);
  Cut(0, 3, 2, 0.5);      // pid 0
  Cut(0, 3, 1, 7.0);      // pid 1
  Cut(0, 3, 1, 3.5);      // pid 2
  Cut(0, 3, 1, 1.25);     // pid 3
  Cut(0, 3, 1, 3.5);      // pid 4: equal to pid 2, after it
  Cut(1, 7, 0, 2.0);      // pid 5
  Cut(0, 3, 0, 9.0, false);  // pid 6: not valid, not listed
  Cut(0, 10, 0, 1.0);     // pid 7: beyond the x lines, passed over
  Cut(1, -1, 0, 1.0);     // pid 8: before the y lines, passed over
  ASSERT_EQ(NSkvnMakRgnDt(&area_, &shp_, 0), 0);
  EXPECT_EQ(List(0, 3), (std::vector<int>{3, 2, 4, 1, 0}));
  EXPECT_EQ(List(1, 7), (std::vector<int>{5}));
  EXPECT_EQ(List(0, 0), (std::vector<int>{}));
}

TEST_F(RegionTest, ValidChainVisitsOnlyLinkedPoints) {
  Cut(0, 1, 0, 1.0);
  NSkvnfArePnt* b = Cut(0, 1, 0, 2.0);
  Cut(0, 1, 0, 3.0);
  shp_.pntFstSP->nxvSP = b->nxvSP;  // the valid chain skips b
  ASSERT_EQ(NSkvnMakRgnDt(&area_, &shp_, 1), 0);
  EXPECT_EQ(List(0, 1), (std::vector<int>{0, 2}));
}

TEST_F(MchTest, RegionArraysWithoutYLines) {
  scn_.numCtPlA[1] = 0;
  NSkvnfArea a{};
  ASSERT_EQ(NSkvnIniRgnAr(&a), 0);
  EXPECT_EQ(a.numRgnY, 0);
  EXPECT_EQ(a.rgnYSP, nullptr);
  ASSERT_EQ(a.numRgnX, 10);
  EXPECT_EQ(a.rgnXSP[9].numpnt, 0);
  EXPECT_EQ(NSkvnFreRgnAr(&a), 0);
}

// The chain x = 0, 1/128, 1/64, 0.05, 1 with DISTANCE 0.01: thinning keeps
// only points farther than DISTANCE from the last one kept.
class ConvertTest : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.calCndSP->dist2 = 0.01 * 0.01;
    const double xs[5] = {0.0, 0.0078125, 0.015625, 0.05, 1.0};
    for (double x : xs) Add(x, 0, 0);
    // A y line point and an x line point for the transit form.
    shp_.pntFstSP->cF = 1;
    shp_.pntFstSP->sno[1] = 4;
    shp_.pntFstSP->par[1] = 2.5;
    last_->cF = 0;
    last_->sno[0] = 6;
    last_->par[0] = 1.5;
  }
};

TEST_F(ConvertTest, PlainPoints) {
  double (*p)[3] = nullptr;
  int n = 0;
  ASSERT_EQ(NSkvnCnvShpDt(4, &shp_, 0, 0, nullptr, nullptr, &p, &n), 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(p[1][0], 0.0078125);
  BmFreeArea(p);
  ASSERT_EQ(NSkvnCnvShpDt(4, &shp_, 1, 1, nullptr, nullptr, &p, &n), 0);
  ASSERT_EQ(n, 4);  // 0.0078125 dropped; 0.015625 is beyond DISTANCE of 0
  const double want[4] = {100.0, 100.015625, 100.05, 101.0};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(p[i][0], want[i]);
  BmFreeArea(p);
}

TEST_F(ConvertTest, PointLine) {
  NSkvnfPntsLin l{};
  ASSERT_EQ(NSkvnCnvShpDt(5, &shp_, 0, 1, nullptr, &l, nullptr, nullptr), 0);
  EXPECT_EQ(l.numPnt, 4);
  EXPECT_EQ(l.flgP, nullptr);
  EXPECT_EQ(l.pntsSP[3][0], 1.0);
  BmFreeArea(l.pntsSP);
}

TEST_F(ConvertTest, TransitPoints) {
  NSscnfTrsPntHed h{};
  ASSERT_EQ(NSkvnCnvShpDt(6, &shp_, 0, 1, &h, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(h.trsPos, 4);
  const NSscnfTrsPnt& a = h.trsPntSP[0];
  EXPECT_EQ(a.ID, 0);
  EXPECT_EQ(a.Typ, 3);
  EXPECT_EQ(a.shapetyp, 1);
  EXPECT_EQ(a.tgtflg, 2);
  EXPECT_EQ(a.pnttyp, 1);
  EXPECT_EQ(a.flg, 2);
  EXPECT_EQ(a.pntA[0], 100.0);  // offset coordinates
  EXPECT_EQ(a.para, 2.5);
  EXPECT_EQ(a.stX, 4);
  EXPECT_EQ(a.edX, 4);
  EXPECT_EQ(a.stY, 0);
  EXPECT_EQ(a.edY, 1);
  const NSscnfTrsPnt& e = h.trsPntSP[3];
  EXPECT_EQ(e.ID, 4);  // the index of the point in the chain
  EXPECT_EQ(e.stY, 6);
  EXPECT_EQ(e.edY, 6);
  EXPECT_EQ(e.stX, 0);
  EXPECT_EQ(e.edX, 1);
  EXPECT_EQ(e.para, 1.5);
  BmFreeArea(h.trsPntSP);
}

// A point exactly DISTANCE from the last one kept is dropped; the first
// point is always kept.
TEST_F(ShapeTest, ThinningDropsAPointAtExactlyDistance) {
  NSkvnxPrmSet.calCndSP->dist = 0.5;
  NSkvnxPrmSet.calCndSP->dist2 = 0.25;
  for (double x : {0.0, 0.5, 0.75, 1.5}) Add(x, 0, 0);
  double (*p)[3] = nullptr;
  int n = 0;
  ASSERT_EQ(NSkvnCnvShpDt(4, &shp_, 0, 1, nullptr, nullptr, &p, &n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(p[0][0], 0.0);
  EXPECT_EQ(p[1][0], 0.75);
  EXPECT_EQ(p[2][0], 1.5);
  BmFreeArea(p);
}

TEST_F(MchTest, ConversionFailures) {
  NSkvnfShpAr s{};
  ASSERT_EQ(NSkvnIniShpAr(&s, 1), 0);
  double (*p)[3] = nullptr;
  int n = 0;
  NSkvnfPntsLin l{};
  NSscnfTrsPntHed h{};
  NSkvnxDbgOff = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCnvShpDt(4, &s, 0, 0, nullptr, nullptr, &p, &n), -4);  // no points
  EXPECT_EQ(NSkvnCnvShpDt(5, &s, 0, 0, nullptr, &l, nullptr, nullptr), -3);
  EXPECT_EQ(NSkvnCnvShpDt(6, &s, 0, 0, &h, nullptr, nullptr, nullptr), -2);
  EXPECT_EQ(NSkvnCnvShpDt(4, nullptr, 0, 0, nullptr, nullptr, &p, &n), -1);
  EXPECT_EQ(NSkvnCnvShpDt(7, &s, 0, 0, nullptr, nullptr, &p, &n), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnCnvShpDt ERROR] on kvnCSDSub02 status=-7\n"
            "\n[NSkvnCnvShpDt ERROR] on kvnCSDSub01 status=-2\n"
            "\n[NSkvnCnvShpDt ERROR] on kvnCSDSub00 status=-2\n"
            "\n[NSkvnCnvShpDt ERROR] Input Parameter [ CL No. 0 ]\n");
  EXPECT_EQ(NSkvnFreShpAr(&s), 0);
}

}  // namespace
