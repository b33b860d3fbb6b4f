// Boundary lines of the machining area from ridge data built in the test:
// thinning, the drop of short two-point lines, joining end to end with
// PITCH_TYPE PITCH (not with NUM), and the one range of every line.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "driver/smodel_internal.h"
#include "machining/offset/nskvn_mch.h"
#include "tests/driver/driver_fixture.h"

namespace {

using Pts = std::vector<std::array<double, 3>>;

class BndLinesTest : public korvan_test::DriverTest {
 protected:
  void SetUp() override {
    korvan_test::DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
  }
  void TearDown() override {
    if (rid_ != nullptr) {
      EXPECT_EQ(NSbndDelBPly(rid_), 0);
    }
    FreeBnd();
    korvan_test::DriverTest::TearDown();
  }
  // Ridge data of one continuous line per polyline.
  void Ridge(const std::vector<Pts>& plys) {
    rid_ = static_cast<NSbndfRidLinMng*>(BmCAllocArea(1, sizeof(NSbndfRidLinMng)));
    rid_->numCon = static_cast<int>(plys.size());
    rid_->conA = static_cast<NSbndfRidLinCon*>(
        BmCAllocArea(1, rid_->numCon * static_cast<int>(sizeof(NSbndfRidLinCon))));
    for (int c = 0; c < rid_->numCon; ++c) {
      auto* nod = static_cast<NSbndfRidLinNod*>(BmCAllocArea(1, sizeof(NSbndfRidLinNod)));
      auto* ply = static_cast<NSbndfTrcPly*>(BmCAllocArea(1, sizeof(NSbndfTrcPly)));
      ply->numPnt = static_cast<int>(plys[c].size());
      ply->rgtA = static_cast<NSplbfPlyLPnt*>(
          BmCAllocArea(1, ply->numPnt * static_cast<int>(sizeof(NSplbfPlyLPnt))));
      for (int i = 0; i < ply->numPnt; ++i) {
        for (int x = 0; x < 3; ++x) ply->rgtA[i].cpntA[x] = plys[c][i][x];
      }
      nod->plySP = ply;
      rid_->conA[c].numNod = 1;
      rid_->conA[c].nodSP = nod;
    }
  }
  Pts Line(int i) const {
    const NSkvnfPntsLin* pl = bnd_->linSP[i].linDatSP;
    Pts p;
    for (int k = 0; k < pl->numPnt; ++k) p.push_back({pl->pntsSP[k][0], pl->pntsSP[k][1], pl->pntsSP[k][2]});
    return p;
  }
  void FreeBnd() {
    if (bnd_ == nullptr) return;
    for (int i = 0; bnd_->linSP != nullptr && i < bnd_->numLin; ++i) {
      NSkvnfUnCutRng& u = bnd_->linSP[i];
      if (u.rngSP != nullptr) BmFreeArea(u.rngSP);
      if (u.linDatSP != nullptr) {
        if (u.linDatSP->pntsSP != nullptr) BmFreeArea(u.linDatSP->pntsSP);
        BmFreeArea(u.linDatSP);
      }
    }
    if (bnd_->linSP != nullptr) BmFreeArea(bnd_->linSP);
    BmFreeArea(bnd_);
    bnd_ = nullptr;
  }
  NSbndfRidLinMng* rid_ = nullptr;
  NSkvnfBndLine* bnd_ = nullptr;
};

const std::array<double, 3> A{0, 0, 1}, B{5, 0, 1}, C{5, 4, 1}, D{9, 4, 2};

TEST_F(BndLinesTest, ChainsJoinEndToEnd) {
  Ridge({{A, B}, {B, C}, {C, D}});
  ASSERT_EQ(kvnCBPConv(rid_, nullptr, &bnd_), 0);
  ASSERT_EQ(bnd_->numLin, 1);
  EXPECT_EQ(Line(0), (Pts{A, B, C, D}));
  const NSkvnfUnCutRng& u = bnd_->linSP[0];
  ASSERT_EQ(u.numRng, 1);
  const NSkvnfScnRng& r = *u.rngSP;
  EXPECT_EQ(r.type, 3);
  EXPECT_EQ(r.clpStS.type, 1);
  EXPECT_EQ(r.clpEdS.type, 2);
  EXPECT_EQ(r.clpEdS.par, 3.0);
  EXPECT_EQ(r.rngEdS.pntS[0], 9.0);
  EXPECT_EQ(r.clpStS.clippar, -1.0e9);
  EXPECT_EQ(u.boxA[0], 0.0);
  EXPECT_EQ(u.boxA[4], 4.0);
  EXPECT_EQ(u.boxA[5], 2.0);
}

TEST_F(BndLinesTest, StartToStartRunsThroughTheMeetingPoint) {
  Ridge({{B, A}, {B, C}});
  ASSERT_EQ(kvnCBPConv(rid_, nullptr, &bnd_), 0);
  ASSERT_EQ(bnd_->numLin, 1);
  EXPECT_EQ(Line(0), (Pts{A, B, C}));
}

TEST_F(BndLinesTest, NumPitchDoesNotJoin) {
  NSkvnxPrmSet.slvPrmSP->pitTyp = 2;
  Ridge({{A, B}, {B, C}, {C, D}});
  ASSERT_EQ(kvnCBPConv(rid_, nullptr, &bnd_), 0);
  ASSERT_EQ(bnd_->numLin, 3);
  EXPECT_EQ(Line(1), (Pts{B, C}));
}

TEST_F(BndLinesTest, ShortLinesAreDroppedAndLinesThinned) {
  // A line of two points 0.005 apart goes; a straight line of five points
  // keeps its ends only.
  const std::array<double, 3> near{0.005, 0, 1};
  Ridge({{A, near}, {A, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, B}, {{0, 9, 0}}});
  ASSERT_EQ(kvnCBPConv(rid_, nullptr, &bnd_), 0);
  ASSERT_EQ(bnd_->numLin, 1);
  EXPECT_EQ(Line(0), (Pts{A, B}));
}

TEST_F(BndLinesTest, DriverInputsAndBondHoldOff) {
  NSkvnfBndLine* out = reinterpret_cast<NSkvnfBndLine*>(this);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreBPly(nullptr, &out), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnCreBPly ERROR(-1)] Input Parameter\n");
  NSscnfScnSet s[2] = {};
  NSscnfScnSet* sets[2] = {&s[0], &s[1]};
  NSkvnxBndHldFlg = 0;
  EXPECT_EQ(NSkvnCreBPly(sets, &out), 0);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
