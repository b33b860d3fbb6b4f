// LD division of an area: a dumbbell area whose two rooms are joined by a
// corridor too narrow for the tool has offset points in the rooms only, so
// its offset falls apart into the two rooms; the check finds the two
// stretches along the corridor, chains the rooms into two connection sets,
// and the division makes one area per room. Smaller cases check the
// refusals and the choice of the offset point at the edge of a stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/bm_held.h"

namespace {

// Room 1 is [0,4] x [0,4], room 2 [14,18] x [0,4], the corridor between them
// [4,14] x [1.5,2.5]; edge 2 is the corridor's bottom side, edge 8 its top.
const double kPly[12][3] = {{0, 0, 0},    {4, 0, 0},    {4, 1.5, 0},  {14, 1.5, 0},
                            {14, 0, 0},   {18, 0, 0},   {18, 4, 0},   {14, 4, 0},
                            {14, 2.5, 0}, {4, 2.5, 0},  {4, 4, 0},    {0, 4, 0}};
constexpr int kNumPly = 12;

// The area-line point at parameter t, by hand.
void At(double t, double* out) {
  const int k = static_cast<int>(t);
  const double f = t - k;
  for (int c = 0; c < 3; ++c) out[c] = (1 - f) * kPly[k % 12][c] + f * kPly[(k + 1) % 12][c];
}

class AreaDivision : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxScnPth = 0.5;
    NSkvnxScnPth2 = 0.25;
    NSkvnxPrmSet.slvPrmSP->islDist = 5.0;
    NSkvnxLdmTyp = 2;  // quiet
  }
  void TearDown() override {
    FreeSets();
    if (areas_ != nullptr && areas_ != &area_) {
      for (int k = 0; k < numArea_; ++k) {
        for (NSkvnfShpAr* s : {areas_[k].arshpSP, areas_[k].wkshpSP}) {
          NSkvnFreShpAr(s);
          BmFreeArea(s);
        }
      }
      BmFreeArea(areas_);
    }
    for (NSkvnfShpAr* s : {&arShp_, &wkShp_}) NSkvnFreShpAr(s);
    NSkvnxLdmTyp = 0;  // the run's default, which other tests take for granted
    MchTest::TearDown();
  }
  void FreeSets() {
    if (sets_ == nullptr) return;
    for (int s = 0; s < numSet_; ++s) BmFreeArea(sets_[s].rngSP);
    BmFreeArea(sets_);
    sets_ = nullptr;
  }
  // Records at the given parameters; each offset point lies half a unit
  // from its area-line point towards the middle of its room.
  void Records(const std::vector<double>& pars) {
    pts_.assign(pars.size(), NSkvnfArePnt{});
    rec_.assign(pars.size(), NSkvnfOfPnt{});
    for (std::size_t i = 0; i < pars.size(); ++i) {
      double a[3];
      At(pars[i], a);
      const double mid[2] = {a[0] < 9 ? 2.0 : 16.0, 2.0};
      const double l = std::hypot(mid[0] - a[0], mid[1] - a[1]);
      pts_[i].ofp[0] = a[0] + 0.5 * (mid[0] - a[0]) / l;
      pts_[i].ofp[1] = a[1] + 0.5 * (mid[1] - a[1]) / l;
      pts_[i].pF = 1;
      pts_[i].tid = static_cast<std::int32_t>(i);
      rec_[i].pntSP = &pts_[i];
      rec_[i].par = pars[i];
    }
  }
  // Three records on every edge but the corridor's sides (edges 2 and 8).
  static std::vector<double> RoomPars() {
    std::vector<double> v;
    for (int e = 0; e < 12; ++e) {
      if (e == 2 || e == 8) continue;
      for (double f : {0.1, 0.5, 0.9}) v.push_back(e + f);
    }
    return v;
  }
  int Check() {
    FreeSets();
    numSet_ = -7;
    return NSkvnChkDivLD(static_cast<int>(rec_.size()), rec_.data(), kNumPly, kPly, &numSet_,
                         &sets_);
  }
  // An area of type 3 with one area shape (two curves over the twelve
  // corners) and one work shape holding the records' points.
  void MakeArea() {
    ASSERT_EQ(NSkvnIniShpAr(&arShp_, 1), 0);
    ASSERT_EQ(NSkvnIniShpAr(&wkShp_, 1), 0);
    arShp_.shptyp = 10;
    arShp_.ocflag = 1;
    NSkvnfArePnt* prev = nullptr;
    for (int k = 0; k < kNumPly; ++k) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&arShp_);
      ASSERT_NE(p, nullptr);
      std::memcpy(p->pnt, kPly[k], sizeof p->pnt);
      p->cid = k < 5 ? 0 : 1;
      p->preSP = prev;
      (prev == nullptr ? arShp_.pntFstSP : prev->nxtSP) = p;
      prev = p;
    }
    arShp_.pntLstSP = prev;
    for (int c = 0; c < 3; ++c) arShp_.arbox[2 * c + 1] = c == 0 ? 18 : (c == 1 ? 4 : 0);
    crv_[0] = NSkvnfShpCrv{};
    crv_[1] = NSkvnfShpCrv{};
    crv_[0].numpnt = 5;
    crv_[1].numpnt = 7;
    crv_[0].pntSP = arShp_.pntFstSP;
    crv_[0].fstBndSP = crv_[0].lstBndSP = reinterpret_cast<NSkvnfFacBnd*>(&crv_[1]);
    arShp_.numcrv = 2;
    arShp_.crvSP = static_cast<NSkvnfShpCrv*>(BmAllocArea(1, sizeof crv_));
    std::memcpy(arShp_.crvSP, crv_, sizeof crv_);
    area_ = NSkvnfArea{};
    area_.areatyp = 3;
    area_.numshp = 1;
    area_.arshpSP = &arShp_;
    area_.wkshpSP = &wkShp_;
    area_.numRgnX = 3;
    areas_ = &area_;
    numArea_ = 1;
  }
  int Divide() {
    return NSkvnDivAreLD(numSet_, sets_, static_cast<int>(rec_.size()), rec_.data(), &numArea_,
                         &areas_);
  }

  std::vector<NSkvnfArePnt> pts_;
  std::vector<NSkvnfOfPnt> rec_;
  int numSet_ = 0;
  NSkvnfDivRngHd* sets_ = nullptr;
  NSkvnfShpAr arShp_{}, wkShp_{};
  NSkvnfShpCrv crv_[2]{};
  NSkvnfArea area_{};
  NSkvnfArea* areas_ = nullptr;
  int numArea_ = 0;
};

TEST_F(AreaDivision, DumbbellSplitsIntoItsTwoRooms) {
  Records(RoomPars());
  ASSERT_EQ(Check(), 0);
  ASSERT_EQ(numSet_, 2);
  ASSERT_NE(sets_, nullptr);
  // Set 0 is room 2, from the corridor's bottom side round to its top side.
  ASSERT_EQ(sets_[0].numRng, 1);
  EXPECT_DOUBLE_EQ(sets_[0].rngSP[0].par0, 3.1);
  EXPECT_DOUBLE_EQ(sets_[0].rngSP[0].par1, 7.9);
  EXPECT_EQ(sets_[0].rngSP[0].cntFlg, 0);
  EXPECT_DOUBLE_EQ(sets_[0].rngSP[0].stPntA[0], rec_[6].pntSP->ofp[0]);   // record at 3.1
  EXPECT_DOUBLE_EQ(sets_[0].rngSP[0].edPntA[1], rec_[20].pntSP->ofp[1]);  // record at 7.9
  // Set 1 is room 1; it runs over the start of the polyline and is split.
  ASSERT_EQ(sets_[1].numRng, 2);
  EXPECT_DOUBLE_EQ(sets_[1].rngSP[0].par0, 0.0);
  EXPECT_DOUBLE_EQ(sets_[1].rngSP[0].par1, 1.9);
  EXPECT_DOUBLE_EQ(sets_[1].rngSP[1].par0, 9.1);
  EXPECT_DOUBLE_EQ(sets_[1].rngSP[1].par1, 12.0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(sets_[1].rngSP[k].cntFlg, 1);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(sets_[1].rngSP[k].stPntA[c], 0.0);
      EXPECT_EQ(sets_[1].rngSP[k].edPntA[c], 0.0);
    }
  }

  MakeArea();
  std::vector<const NSkvnfArePnt*> before;
  for (const NSkvnfOfPnt& r : rec_) before.push_back(r.pntSP);
  ASSERT_EQ(Divide(), 0);
  ASSERT_EQ(numArea_, 2);
  ASSERT_NE(areas_, &area_);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    const NSkvnfArea& a = areas_[s];
    EXPECT_EQ(a.areatyp, 3);
    EXPECT_EQ(a.numshp, 1);
    EXPECT_EQ(a.numRgnX, 0);
    // The work shape holds the offset points of one room, in record order,
    // each record referring to its copy.
    const NSkvnfShpAr* wk = a.wkshpSP;
    ASSERT_NE(wk, nullptr);
    EXPECT_EQ(wk->sid, 1);
    const NSkvnfArePnt* p = wk->pntFstSP;
    double lo = 1e9, hi = -1e9;
    for (std::size_t i = 0; i < rec_.size(); ++i) {
      const bool room2 = before[i]->ofp[0] > 9.0;
      if (room2 != (s == 0)) continue;
      EXPECT_EQ(rec_[i].trsflg, s);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(rec_[i].pntSP, p);
      EXPECT_EQ(p->tid, before[i]->tid);
      EXPECT_EQ(p->ofp[0], before[i]->ofp[0]);
      lo = std::fmin(lo, p->ofp[0]);
      hi = std::fmax(hi, p->ofp[0]);
      p = p->nxtSP;
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(wk->ofboxAA[0], lo);
    EXPECT_EQ(wk->ofboxAA[1], hi);
    // The area shape is a whole copy with its curves on the new points.
    const NSkvnfShpAr* ar = a.arshpSP;
    ASSERT_NE(ar, nullptr);
    EXPECT_EQ(ar->shptyp, 10);
    EXPECT_EQ(ar->ocflag, 1);
    EXPECT_EQ(ar->arbox[1], 18.0);
    ASSERT_EQ(ar->numcrv, 2);
    const NSkvnfArePnt* q = ar->pntFstSP;
    for (int k = 0; k < kNumPly; ++k, q = q->nxtSP) {
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->pnt[0], kPly[k][0]);
      if (k == 0 || k == 5) {
        EXPECT_EQ(ar->crvSP[k == 0 ? 0 : 1].pntSP, q);
      }
    }
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(ar->crvSP[0].fstBndSP, nullptr);
    EXPECT_EQ(ar->crvSP[0].lstBndSP, nullptr);
  }
}

TEST_F(AreaDivision, WarningListsTheStretchesUnlessQuiet) {
  Records(RoomPars());
  NSkvnxLdmTyp = 0;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Check(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n### WARNING: Not Reached AREA Line in this ranges.\n"
            "\t(    4.00000,    1.35000,    0.00000)-(   14.00000,    1.35000,    0.00000)\n"
            "\t(   14.00000,    2.65000,    0.00000)-(    4.00000,    2.65000,    0.00000)\n");
  NSkvnxLdmTyp = 2;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Outcomes of the check that leave the area whole.
TEST_F(AreaDivision, OneSetCases) {
  std::vector<double> oneGap = RoomPars();
  for (double f : {0.1, 0.3, 0.5, 0.7, 0.9}) oneGap.push_back(8 + f);  // the tool runs along the top
  std::sort(oneGap.begin(), oneGap.end());
  const struct {
    const char* name;
    std::vector<double> pars;
    double island;
  } cases[] = {
      {"island distance 1e9", RoomPars(), 1.0e9},
      {"a single stretch", oneGap, 5.0},
      {"stretches shorter than the island distance", RoomPars(), 10.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxPrmSet.slvPrmSP->islDist = c.island;
    Records(c.pars);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(numSet_, 1);
    EXPECT_EQ(sets_, nullptr);
  }
}

TEST_F(AreaDivision, CheckRefusals) {
  Records({0.5, 1.0, 1.5});
  rec_[2].par = 1.0 - 2e-5;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Check(), -5);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnChkDivLD ERROR(-5)] Not Sort linpar\n");
  rec_[2].par = 1.0 - 5e-6;
  EXPECT_EQ(Check(), 0);

  // Too few records or polyline points: nothing written.
  numSet_ = -7;
  EXPECT_EQ(NSkvnChkDivLD(1, rec_.data(), kNumPly, kPly, &numSet_, &sets_), 0);
  EXPECT_EQ(NSkvnChkDivLD(3, rec_.data(), 2, kPly, &numSet_, &sets_), 0);
  EXPECT_EQ(numSet_, -7);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkDivLD(3, rec_.data(), kNumPly, kPly, nullptr, &sets_), -1);
  EXPECT_EQ(NSkvnChkDivLD(3, rec_.data(), kNumPly, nullptr, &numSet_, &sets_), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnChkDivLD ERROR(-1)] Input Parameter\n"
            "\n[NSkvnChkDivLD ERROR(-1)] Input Parameter\n");
}

// Several records near the edge of a stretch: the offset point taken is the
// one nearest to the point a pitch from the stretch's end along the area
// line (into the corridor here).
TEST_F(AreaDivision, EdgePointNearestAlongTheLine) {
  std::vector<double> pars = RoomPars();
  pars.push_back(3.2);
  pars.push_back(3.3);
  std::sort(pars.begin(), pars.end());
  Records(pars);
  // Records at 3.1, 3.2 and 3.3 lie within a pitch of the stretch's end
  // (14, 1.35); the one at 3.2 is put nearest to (13.5, 1.35).
  const auto idx = [&](double t) {
    for (std::size_t i = 0; i < pars.size(); ++i)
      if (std::fabs(pars[i] - t) < 1e-9) return i;
    return pars.size();
  };
  const double c31[3] = {14.5, 1.2, 0}, c32[3] = {13.7, 1.3, 0}, c33[3] = {14.5, 0.9, 0};
  std::memcpy(pts_[idx(3.1)].ofp, c31, sizeof c31);
  std::memcpy(pts_[idx(3.2)].ofp, c32, sizeof c32);
  std::memcpy(pts_[idx(3.3)].ofp, c33, sizeof c33);
  ASSERT_EQ(Check(), 0);
  ASSERT_EQ(numSet_, 2);
  EXPECT_EQ(sets_[0].rngSP[0].stPntA[0], 13.7);
  EXPECT_EQ(sets_[0].rngSP[0].stPntA[1], 1.3);
}

TEST_F(AreaDivision, DivisionRefusals) {
  Records(RoomPars());
  ASSERT_EQ(Check(), 0);
  ASSERT_EQ(numSet_, 2);
  MakeArea();
  const struct {
    const char* name;
    std::function<void()> spoil;
    int want;
  } cases[] = {
      {"area type not 3", [this] { area_.areatyp = 1; }, -1},
      {"more than one area", [this] { numArea_ = 2; }, -1},
      {"fewer than two sets", [this] { numSet_ = 1; }, -1},
      {"a record in no set", [this] { rec_[5].par = 2.5; }, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int keepSet = numSet_;
    const double keepPar = rec_[5].par;
    c.spoil();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Divide(), c.want);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n[NSkvnDivAreLD ERROR(" + std::to_string(c.want) + ")] Input Parameter\n");
    EXPECT_EQ(areas_, &area_);
    area_.areatyp = 3;
    numArea_ = 1;
    numSet_ = keepSet;
    rec_[5].par = keepPar;
  }
  // Fewer than two records: nothing done.
  EXPECT_EQ(NSkvnDivAreLD(numSet_, sets_, 1, rec_.data(), &numArea_, &areas_), 0);
  EXPECT_EQ(areas_, &area_);
}

// Every memory request of the check and of the division failing in turn:
// a failure status, nothing of the division left (the area, the records and
// the manager's areas as before), or the whole result.
TEST_F(AreaDivision, MemoryFailuresLeaveNothingBehind) {
  Records(RoomPars());
  MakeArea();
  std::vector<NSkvnfArePnt*> before;
  for (const NSkvnfOfPnt& r : rec_) before.push_back(r.pntSP);
  const korvan_test::BmHeld held = korvan_test::BmHeldNow();
  for (std::int64_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    int st = Check();
    if (st == 0 && numSet_ == 2) st = Divide();
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    if (!fired) {
      ASSERT_EQ(st, 0);
      ASSERT_EQ(numArea_, 2);
      break;
    }
    EXPECT_LT(st, 0);
    EXPECT_EQ(areas_, &area_);
    EXPECT_EQ(numArea_, 1);
    for (std::size_t i = 0; i < rec_.size(); ++i) EXPECT_EQ(rec_[i].pntSP, before[i]);
    FreeSets();
    const korvan_test::BmHeld now = korvan_test::BmHeldNow();
    EXPECT_EQ(now.areas, held.areas);
    EXPECT_EQ(now.fpages, held.fpages);
  }
}

}  // namespace
