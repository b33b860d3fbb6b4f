// Pick-feed motions and their element paths: which gaps get a motion and
// by which record, the heights of each kind, the division by the cusp
// pitch, and the element path each kind makes of its motion.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using P3 = std::array<double, 3>;
const int kNoStore[3] = {0, 0, 0};

class PickFeed : public prjtest::BallTest {
 protected:
  void SetUp() override {
    prjtest::BallTest::SetUp();
    SetBall(5);
  }
  void TearDown() override {
    FreeAll();
    prjtest::BallTest::TearDown();
  }
  void FreeAll() {
    prjtest::FreeChain(&pth_);
    for (int k = 0; k < npf_; ++k) {
      if (pf_[k].wplySP != nullptr) BmFreeArea(pf_[k].wplySP);
    }
    if (pf_ != nullptr) BmFreeArea(pf_);
    pf_ = nullptr;
    npf_ = 0;
  }
  // A tool path of two-point element paths between the given ends.
  void Path(const std::vector<std::array<P3, 2>>& ends) {
    NSplbfEltPPts* prev = nullptr;
    for (const auto& se : ends) {
      auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
      auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 2 * sizeof(NSplbfPlyLPnt)));
      for (int i = 0; i < 2; ++i) {
        std::memcpy(p[i].cpntA, se[static_cast<std::size_t>(i)].data(), 24);
        p[i].shapetyp = 4;
      }
      e->numPnt = 2;
      e->pntsSP = p;
      e->movtyp = 3;
      e->pntdir = 1;
      e->reladr = 17;
      std::memcpy(e->stPntA, p[0].cpntA, 24);
      std::memcpy(e->edPntA, p[1].cpntA, 24);
      (prev == nullptr ? pth_.eltPPtsSP : prev->nextSP) = e;
      prev = e;
      ++pth_.numEltPPts;
    }
  }
  static std::vector<P3> Pts(const NSplbfPlyLPnt* p, int n) {
    std::vector<P3> v;
    for (int i = 0; i < n; ++i) v.push_back({p[i].cpntA[0], p[i].cpntA[1], p[i].cpntA[2]});
    return v;
  }
  NSplbfPthPts pth_{};
  NSprjfPfPath* pf_ = nullptr;
  int npf_ = 0;
};

TEST_F(PickFeed, NothingToCreate) {
  const NSprmfPicFed high{NSPRJ_PF_HIGH, 0, 1, 0, 0}, none{NSPRJ_PF_NONE, 0, 0, 0, 0};
  Path({{P3{0, 0, 0}, P3{10, 0, 0}}});
  EXPECT_EQ(NSprjACCrePF(1, &high, &cal_, nullptr, &pth_, 0, &npf_, &pf_), 1);
  EXPECT_EQ(pf_, nullptr);
  FreeAll();
  Path({{P3{0, 0, 0}, P3{10, 0, 0}}, {P3{10, 5, 0}, P3{0, 5, 0}}});
  EXPECT_EQ(NSprjACCrePF(1, &none, &cal_, nullptr, &pth_, 0, &npf_, &pf_), 1);
  EXPECT_EQ(NSprjACCrePF(0, &high, &cal_, nullptr, &pth_, 0, &npf_, &pf_), 1);
  EXPECT_EQ(npf_, 0);
  EXPECT_EQ(pf_, nullptr);
}

// One gap from (0, 0, z1) to (dx, 0, z2) per case.
TEST_F(PickFeed, MotionOfAGap) {
  struct Case {
    const char* name;
    std::vector<NSprmfPicFed> recs;
    int chkrapid;
    double dx, z1, z2;
    int delflg, pftype, npt;
    double zs, ze;  // heights of the motion's ends
  } cases[] = {
      {"shorter than DISTANCE", {{8, 0, 1, 0, 0}}, 0, 0.005, 0, 0, 0, 0, 0, 0, 0},
      {"beyond the last record's reach", {{8, 1, 1, 5, 0}}, 0, 6, 0, 0, 0, 0, 0, 0, 0},
      {"distsel 0 serves from DISTANCE up", {{8, 0, 1, 0, 0}}, 0, 0.02, 0, 0, 1, 8, 2, 0, 0},
      {"gap 12 takes the second record", {{8, 1, 1, 5, 0}, {10, 1, 1, 20, 0}}, 0, 12, 0, 0, 1, 10, 20, 0, 0},
      {"gap 5 takes the first (bound inclusive)", {{8, 1, 1, 5, 0}, {10, 1, 1, 20, 0}}, 0, 5, 0, 0, 1, 8, 9, 0, 0},
      {"HIGH from 10 to 4", {{8, 0, 1, 0, 0}}, 0, 3, 10, 4, 1, 8, 6, 10, 10},
      {"MEN from 10 to 4", {{10, 0, 1, 0, 0}}, 0, 3, 10, 4, 1, 10, 6, 10, 10},
      {"INC 7 from 10 to 4, rapid", {{9, 0, 1, 0, 7}}, 1, 3, 10, 4, 1, 9, 2, 17, 17},
      {"ABS 50, rapid", {{12, 0, 1, 0, 50}}, 1, 3, 10, 4, 1, 12, 2, 50, 50},
      {"ABS 50, divided", {{12, 0, 1, 0, 50}}, 0, 3, 10, 4, 1, 12, 6, 50, 50},
      {"AVOID keeps both heights", {{11, 0, 1, 0, 0}}, 0, 3, 10, 4, 1, 11, 2, 10, 4},
      {"eleven records: the last serves 10.5",
       {{8, 1, 1, 1, 0}, {8, 1, 1, 2, 0}, {8, 1, 1, 3, 0}, {8, 1, 1, 4, 0}, {8, 1, 1, 5, 0},
        {8, 1, 1, 6, 0}, {8, 1, 1, 7, 0}, {8, 1, 1, 8, 0}, {8, 1, 1, 9, 0}, {8, 1, 1, 10, 0},
        {13, 1, 1, 11, 0}},
       0, 10.5, 0, 0, 1, 13, 18, 0, 0},
      {"ROND keeps both heights", {{13, 0, 1, 0, 0}}, 0, 3, 10, 4, 1, 13, 12, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Path({{P3{-5, 0, c.z1}, P3{0, 0, c.z1}}, {P3{c.dx, 0, c.z2}, P3{c.dx + 5, 0, c.z2}}});
    ASSERT_EQ(NSprjACCrePF(static_cast<int>(c.recs.size()), c.recs.data(), &cal_, nullptr, &pth_,
                           c.chkrapid, &npf_, &pf_),
              0);
    ASSERT_EQ(npf_, 1);
    const NSprjfPfPath& f = pf_[0];
    EXPECT_EQ(f.delflg, c.delflg);
    EXPECT_EQ(f.spntA[2], c.z1);
    EXPECT_EQ(f.epntA[2], c.z2);
    if (c.delflg == 1) {
      EXPECT_EQ(f.pftype, c.pftype);
      ASSERT_EQ(f.npt, c.npt);
      EXPECT_DOUBLE_EQ(f.wplySP[0].cpntA[2], c.zs);
      EXPECT_DOUBLE_EQ(f.wplySP[f.npt - 1].cpntA[2], c.ze);
      EXPECT_DOUBLE_EQ(f.min[2], std::fmin(c.zs, c.ze));
      EXPECT_DOUBLE_EQ(f.max[2], std::fmax(c.zs, c.ze));
      EXPECT_EQ(f.tchflg, 0);
    }
    FreeAll();
  }
}

// The cusp pitch of a ball of radius 5 and TOLERANCE 0.01 is 0.632139:
// a gap of 10 is divided into 16 equal steps.
TEST_F(PickFeed, DivisionByTheCuspPitch) {
  const double lp = 2 * std::sqrt(25 - 4.99 * 4.99);
  EXPECT_NEAR(lp, 0.632139, 1e-6);
  const NSprmfPicFed high{8, 0, 1, 0, 0};
  Path({{P3{-5, 0, 0}, P3{0, 0, 0}}, {P3{10, 0, 0}, P3{15, 0, 0}}});
  ASSERT_EQ(NSprjACCrePF(1, &high, &cal_, nullptr, &pth_, 0, &npf_, &pf_), 0);
  ASSERT_EQ(pf_[0].npt, 17);
  for (int i = 0; i < 17; ++i) EXPECT_NEAR(pf_[0].wplySP[i].cpntA[0], 10.0 * i / 16, 1e-12);
}

// Element paths of motions (made by hand: the checks' results given):
// hand-worked HIGH, MEN and raised examples, and the flags of each kind.
TEST_F(PickFeed, ElementPathOfAMotion) {
  struct Case {
    const char* name;
    int htyp;
    int tchflg;
    P3 s, e;
    std::vector<P3> motion;
    std::vector<P3> want;
    int movtyp, fedElt, fedPnt, type2;
  } cases[] = {
      {"HIGH up to a raised line", 8, 0, {0, 0, 4}, {6, 0, 10}, {{0, 0, 10}, {3, 0, 10}, {6, 0, 10}},
       {{0, 0, 4}, {0, 0, 10}, {6, 0, 10}}, 4, 1, 1, 2},
      {"HIGH at one height: straight", 8, 0, {0, 0, 4}, {6, 0, 4}, {{0, 0, 4}, {3, 0, 4}, {6, 0, 4}},
       {{0, 0, 4}, {6, 0, 4}}, 4, 1, 1, 2},
      {"HIGH raised to 12, acval 2", 8, 1, {0, 0, 4}, {6, 0, 4}, {{0, 0, 4}, {3, 0, 12}, {6, 0, 4}},
       {{0, 0, 4}, {0, 0, 14}, {6, 0, 14}, {6, 0, 4}}, 4, 1, 1, 2},
      {"MEN: the motion's points, ends put back", 10, 0, {0, 0, 4}, {6, 0, 3},
       {{0, 0, 5}, {3, 0, 7}, {6, 0, 5}}, {{0, 0, 4}, {3, 0, 7}, {6, 0, 3}}, 4, 1, 1, 1},
      {"ROND", 13, 0, {0, 0, 4}, {6, 0, 4}, {{0, 0, 4}, {6, 0, 4}}, {{0, 0, 4}, {6, 0, 4}}, 4, 1, 1, 0},
      {"INC rapid", 9, 0, {0, 0, 4}, {6, 0, 4}, {{0, 0, 9}, {6, 0, 9}},
       {{0, 0, 4}, {0, 0, 9}, {6, 0, 9}, {6, 0, 4}}, 5, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Path({{P3{-5, 0, c.s[2]}, c.s}, {c.e, P3{c.e[0] + 5, 0, c.e[2]}}});
    pf_ = static_cast<NSprjfPfPath*>(BmCAllocArea(1, sizeof(NSprjfPfPath)));
    npf_ = 1;
    NSprjfPfPath& f = pf_[0];
    f.delflg = 1;
    f.tchflg = c.tchflg;
    f.pftype = c.htyp;
    f.acval = 2;
    std::memcpy(f.spntA, c.s.data(), 24);
    std::memcpy(f.epntA, c.e.data(), 24);
    f.npt = static_cast<int>(c.motion.size());
    f.wplySP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, f.npt * static_cast<int>(sizeof(NSplbfPlyLPnt))));
    for (int i = 0; i < f.npt; ++i) std::memcpy(f.wplySP[i].cpntA, c.motion[static_cast<std::size_t>(i)].data(), 24);
    ASSERT_EQ(NSprjACSetPF(kNoStore, 1, nullptr, &cal_, nullptr, 0, 1, pf_, 0.0, &pth_), 0);
    ASSERT_EQ(pth_.numEltPPts, 3);
    const NSplbfEltPPts* E = pth_.eltPPtsSP->nextSP;
    EXPECT_EQ(Pts(E->pntsSP, E->numPnt), c.want);
    EXPECT_EQ(E->movtyp, c.movtyp);
    EXPECT_EQ(E->fedflg, c.fedElt);
    EXPECT_EQ(E->pathtype2, c.type2);
    EXPECT_EQ(E->reladr, 17);
    EXPECT_EQ(E->pntdir, 1);
    ASSERT_NE(E->nextSP, nullptr);
    EXPECT_EQ(E->nextSP->stPntA[0], c.e[0]);
    for (int i = 0; i < E->numPnt; ++i) {
      EXPECT_EQ(E->pntsSP[i].extflgA[4], c.fedPnt);
      EXPECT_EQ(E->pntsSP[i].movtyp, 4);
      EXPECT_EQ(E->pntsSP[i].shapetyp, 4);
      EXPECT_EQ(E->pntsSP[i].figtyp, 1);
    }
    EXPECT_DOUBLE_EQ(E->boxAA[2][1], c.want[1][2] > c.want[0][2] ? c.want[1][2] : std::fmax(c.s[2], c.e[2]));
    FreeAll();
  }
  // A motion with delflg 0 leaves the gap alone.
  Path({{P3{0, 0, 0}, P3{1, 0, 0}}, {P3{2, 0, 0}, P3{3, 0, 0}}});
  pf_ = static_cast<NSprjfPfPath*>(BmCAllocArea(1, sizeof(NSprjfPfPath)));
  npf_ = 1;
  ASSERT_EQ(NSprjACSetPF(kNoStore, 1, nullptr, &cal_, nullptr, 0, 1, pf_, 0.0, &pth_), 0);
  EXPECT_EQ(pth_.numEltPPts, 2);
}

}  // namespace
