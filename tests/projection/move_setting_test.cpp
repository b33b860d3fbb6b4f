// Choosing and inserting approach and retract moves: the choice by turn
// count, the fallback, z-up and z-only moves, the chain after insertion and
// the moves handed to the store; which area element paths get moves; the
// visiting order of the holder check of candidates.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/support/bf_cleanup.h"

namespace {

using P3 = std::array<double, 3>;
constexpr double kDeg = M_PI / 180;
const double kTolA[2] = {0.01, 0.01};
const int kNoStore[3] = {0, 0, 0};

class MoveSetting : public prjtest::BallTest {
 protected:
  void SetUp() override {
    prjtest::BallTest::SetUp();
    SetBall(2.5);
  }
  void TearDown() override {
    for (NSprjfMvPath& m : mv_) FreeMv(&m);
    prjtest::FreeChain(&pth_);
    prjtest::BallTest::TearDown();
  }
  static void FreeMv(NSprjfMvPath* m) {
    for (int s = 0; s < 2; ++s) {
      NSplbfEltPPts* c = s == 0 ? m->aprSP : m->retSP;
      const int n = s == 0 ? m->napr : m->nret;
      for (int j = 0; c != nullptr && j < n; ++j) {
        if (c[j].pntsSP != nullptr) BmFreeArea(c[j].pntsSP);
      }
      if (c != nullptr) BmFreeArea(c);
      NSplbfEltPPts* f = s == 0 ? m->Si : m->So;
      if (f != nullptr && f->pntsSP != nullptr) BmFreeArea(f->pntsSP);
      if (f != nullptr) BmFreeArea(f);
    }
    *m = NSprjfMvPath{};
  }
  // A tool path of straight area element paths along x at y = 10 k (each
  // from x 0 to 20 at height 0), in memory.
  void Lines(int n, double gap = 5) {
    NSplbfEltPPts* prev = nullptr;
    for (int k = 0; k < n; ++k) {
      auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
      auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 3 * sizeof(NSplbfPlyLPnt)));
      for (int i = 0; i < 3; ++i) {
        p[i].cpntA[0] = 10 * i;
        p[i].cpntA[1] = gap * k;
        p[i].shapetyp = 6;
        p[i].extflgA[0] = 9;
        p[i].movtyp = 3;
      }
      e->numPnt = 3;
      e->pntsSP = p;
      e->movtyp = 3;
      e->pntdir = 1;
      e->reladr = 40 + k;
      e->outflg = 3;
      std::memcpy(e->stPntA, p[0].cpntA, 24);
      std::memcpy(e->edPntA, p[2].cpntA, 24);
      e->stVctA[0] = e->edVctA[0] = 1;
      (prev == nullptr ? pth_.eltPPtsSP : prev->nextSP) = e;
      prev = e;
    }
    pth_.numEltPPts = n;
    mv_.assign(static_cast<std::size_t>(n), NSprjfMvPath{});
  }
  // Candidates of both sides of element path k: LINE fans of length 10 at
  // 45 degrees (ldist 0: z-only lines), fallbacks by the ramp.
  void Fans(int k, double ldist = 10) {
    NSprjfMvPath& m = mv_[static_cast<std::size_t>(k)];
    NSplbfEltPPts* e = pth_.eltPPtsSP;
    for (int i = 0; i < k; ++i) e = e->nextSP;
    for (int s = 1; s <= 2; ++s) {
      auto* c = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, 12 * sizeof(NSplbfEltPPts)));
      auto* f = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
      (s == 1 ? m.aprSP : m.retSP) = c;
      (s == 1 ? m.Si : m.So) = f;
      (s == 1 ? m.napr : m.nret) = 12;
      (s == 1 ? m.iaprflg : m.oaprflg) = 1;
      ASSERT_EQ(NSprjMovPlyLn(s, e, ldist, ldist > 0 ? 45 * kDeg : 0, 1, 0.01, kTolA, &m), 0);
      ASSERT_EQ(NSprjIOMovSp(s, e, 4, 4, kTolA, f), 0);
    }
    m.artype = 2;
  }
  static std::vector<P3> Pts(const NSplbfEltPPts* e) {
    std::vector<P3> v;
    for (int i = 0; i < e->numPnt; ++i) v.push_back({e->pntsSP[i].cpntA[0], e->pntsSP[i].cpntA[1], e->pntsSP[i].cpntA[2]});
    return v;
  }
  static void ExpectPts(const NSplbfEltPPts* e, const std::vector<P3>& want) {
    ASSERT_EQ(e->numPnt, static_cast<int>(want.size()));
    for (int i = 0; i < e->numPnt; ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(e->pntsSP[i].cpntA[k], want[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], 1e-9) << i << "," << k;
    }
  }
  NSplbfPthPts pth_{};
  std::vector<NSprjfMvPath> mv_;
};

// The choice among twelve LINE candidates of one approach: the usable one
// of lowest turn count, the counter-clockwise one on a tie, the fallback
// when none is usable (also when the candidates hold no points).
TEST_F(MoveSetting, ChoiceByTurnCount) {
  const double c = 10 * std::cos(M_PI / 6), s = 5;
  struct Case {
    const char* name;
    std::vector<int> touching;  // candidates with tchflg 1
    bool empty;                 // candidates without points
    std::vector<P3> want;       // the approach inserted
  } cases[] = {
      {"candidate 0 free", {}, false, {{-10, 0, 10}, {0, 0, 0}}},
      {"0, 1 touch, 2 and 11 free: 11", {0, 1}, false, {{-c, s, 10}, {0, 0, 0}}},
      {"0 touches, 1 and 11 free: 1", {0}, false, {{-c, -s, 10}, {0, 0, 0}}},
      {"all touch: the fallback", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, {{4, 0, 4}, {0, 0, 0}}},
      {"no points: the fallback", {}, true, {{4, 0, 4}, {0, 0, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Lines(1);
    Fans(0);
    NSprjfMvPath& m = mv_[0];
    m.oaprflg = 0;
    for (int j : k.touching) m.aprSP[j].cntflg = 1;
    if (k.empty) {
      for (int j = 0; j < 12; ++j) {
        BmFreeArea(m.aprSP[j].pntsSP);
        m.aprSP[j] = NSplbfEltPPts{};
      }
    }
    const double zup[4] = {0, 0, 0, 0};
    ASSERT_EQ(NSprjACSetAR(kNoStore, &pth_, 1, mv_.data(), zup, kTolA), 0);
    ASSERT_EQ(pth_.numEltPPts, 2);
    ExpectPts(pth_.eltPPtsSP, k.want);
    TearDown();
    SetUp();
  }
}

// z-up heights: a hand-worked LINE example, a z-up below DISTANCE, z-only
// moves (also when flagged), and the retract's raised last point.
TEST_F(MoveSetting, ZupAndZonly) {
  struct Case {
    const char* name;
    double ldist, zup;
    bool flagAll;
    std::vector<P3> apr, ret;
    double aprEndVz;  // z of the approach's end direction
  } cases[] = {
      {"z-up 5", 10, 5, false, {{-10, 0, 15}, {-10, 0, 10}, {0, 0, 0}}, {{20, 0, 0}, {30, 0, 10}, {30, 0, 15}}, -1 / std::sqrt(2.0)},
      {"z-up 0.005: none", 10, 0.005, false, {{-10, 0, 10}, {0, 0, 0}}, {{20, 0, 0}, {30, 0, 10}}, -1 / std::sqrt(2.0)},
      {"z-only, flagged", 0, 5, true, {{0, 0, 5}, {0, 0, 0}}, {{20, 0, 0}, {20, 0, 5}}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Lines(1);
    Fans(0, k.ldist);
    if (k.flagAll) {
      for (int j = 0; j < 12; ++j) mv_[0].aprSP[j].cntflg = mv_[0].retSP[j].cntflg = 1;
    }
    const double zup[4] = {k.zup, k.zup, 0, 0};
    ASSERT_EQ(NSprjACSetAR(kNoStore, &pth_, 1, mv_.data(), zup, kTolA), 0);
    const NSplbfEltPPts* a = pth_.eltPPtsSP;
    const NSplbfEltPPts* r = a->nextSP->nextSP;
    ExpectPts(a, k.apr);
    ExpectPts(r, k.ret);
    EXPECT_NEAR(a->edVctA[2], k.aprEndVz, 1e-12);
    if (k.zup > 0.01) {
      EXPECT_EQ(a->stVctA[2], -1);
      EXPECT_EQ(r->edVctA[2], 1);
      EXPECT_NEAR(a->stPntA[2], k.apr[0][2], 1e-9);
      EXPECT_GE(a->boxAA[2][1], a->pntsSP[0].cpntA[2]);
    }
    TearDown();
    SetUp();
  }
}

// Three element paths with both moves: approach, path, retract three times
// over; the flags of the new points and element paths.
TEST_F(MoveSetting, ChainAfterInsertion) {
  Lines(3);
  for (int k = 0; k < 3; ++k) Fans(k);
  const double zup[4] = {1, 1, 0, 0};
  ASSERT_EQ(NSprjACSetAR(kNoStore, &pth_, 3, mv_.data(), zup, kTolA), 0);
  EXPECT_EQ(pth_.numEltPPts, 9);
  int i = 0;
  for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP, ++i) {
    SCOPED_TRACE(i);
    const int want = i % 3 == 0 ? 1 : (i % 3 == 1 ? 3 : 2);
    ASSERT_EQ(e->movtyp, want);
    if (want == 3) continue;
    EXPECT_EQ(e->reladr, 40 + i / 3);
    EXPECT_EQ(e->outflg, 3);
    EXPECT_EQ(e->fedflg, 1);
    EXPECT_EQ(e->cntflg, 0);
    EXPECT_EQ(e->pntdir, 1);
    for (int p = 0; p < e->numPnt; ++p) {
      EXPECT_EQ(e->pntsSP[p].shapetyp, 6);
      EXPECT_EQ(e->pntsSP[p].extflgA[0], 9);
      EXPECT_EQ(e->pntsSP[p].extflgA[4], 1);
      EXPECT_EQ(e->pntsSP[p].figtyp, 1);
      EXPECT_EQ(e->pntsSP[p].movtyp, want);
      EXPECT_EQ(e->pntsSP[p].cutflg, 0);
    }
  }
  EXPECT_EQ(i, 9);
}

// With the put flag the new element paths are filed and keep no points.
TEST_F(MoveSetting, PutFlagHandsTheMovesToTheStore) {
  for (const char* v : {"NSPLBTMPFILE", "NSPLBFIGFILE", "CAMWORK", "NSPLBPAGESIZ", "NSPLBFILESIZ"}) unsetenv(v);
  ASSERT_EQ(Bfini(), 0);
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  Lines(2);
  for (int k = 0; k < 2; ++k) Fans(k);
  const int store[3] = {1, 4, 1};
  const double zup[4] = {1, 1, 0, 0};
  ASSERT_EQ(NSprjACSetAR(store, &pth_, 2, mv_.data(), zup, kTolA), 0);
  EXPECT_EQ(pth_.numEltPPts, 6);
  for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->movtyp == 3) continue;
    EXPECT_EQ(e->pntsSP, nullptr);
    EXPECT_EQ(e->iofAdr.typno, 4);
    EXPECT_GT(e->numPnt, 1);
  }
  EXPECT_EQ(NSplbIofTrm(), 0);
  korvan_test::CloseBfHandles();
  Bftrm();
}

// Which area element paths get moves, by addtype and by the gaps.
TEST_F(MoveSetting, AreaPathsThatGetMoves) {
  struct Case {
    const char* name;
    NSprmfArPrm app, ret;
    double gap;                        // between the element paths (0: they join)
    std::vector<std::array<int, 2>> want;  // iaprflg, oaprflg per element path
  } cases[] = {
      {"LINE approach START, retract END", {2, 3, 10, 1, 0, 0, 0, 1, 1}, {2, 4, 10, 1, 0, 0, 0, 1, 1}, 5, {{1, 0}, {0, 0}, {0, 1}}},
      {"ALL on both sides", {2, 2, 10, 1, 0, 0, 0, 1, 1}, {1, 2, 10, 1, 0, 0, 0, 1, 1}, 5, {{1, 1}, {1, 1}, {1, 1}}},
      {"joined paths: only the ends", {2, 2, 10, 1, 0, 0, 0, 1, 1}, {2, 2, 10, 1, 0, 0, 0, 1, 1}, 0, {{1, 0}, {0, 0}, {0, 1}}},
      {"par1 0, par3 0: none", {2, 2, 0, 1, 0, 0, 0, 1, 1}, {2, 2, 0, 1, 0, 0, 0, 1, 1}, 5, {{0, 0}, {0, 0}, {0, 0}}},
      {"ARC of angle 0 without z-up: none", {1, 2, 10, 0, 0, 0, 0, 1, 1}, {0, 2, 10, 1, 0, 0, 0, 1, 1}, 5, {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Element paths that join end to start: each starts where the one
    // before ends (a zig-zag), or 'gap' apart.
    Lines(3, k.gap);
    if (k.gap == 0) {
      NSplbfEltPPts* e = pth_.eltPPtsSP;
      for (int i = 0; i < 3; ++i, e = e->nextSP) {
        for (int p = 0; p < 3; ++p) e->pntsSP[p].cpntA[0] = 20.0 * i + 10 * p;
        e->stPntA[0] = 20.0 * i;
        e->edPntA[0] = 20.0 * i + 20;
      }
    }
    ASSERT_EQ(NSprjACAreAR(&k.app, &k.ret, &cal_, &pth_, 3, mv_.data()), 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(mv_[static_cast<std::size_t>(i)].iaprflg, k.want[static_cast<std::size_t>(i)][0]) << i;
      EXPECT_EQ(mv_[static_cast<std::size_t>(i)].oaprflg, k.want[static_cast<std::size_t>(i)][1]) << i;
      if (mv_[static_cast<std::size_t>(i)].iaprflg == 1) {
        EXPECT_EQ(mv_[static_cast<std::size_t>(i)].napr, 12);
      }
    }
    TearDown();
    SetUp();
  }
  // z-only: twelve lines of length 0 at the start and a fallback ramp of
  // the tool radius.
  Lines(1);
  const NSprmfArPrm zonly{2, 2, 0, 0, 5, 0, 0, 1, 1};
  ASSERT_EQ(NSprjACAreAR(&zonly, nullptr, &cal_, &pth_, 1, mv_.data()), 0);
  for (int j = 0; j < 12; ++j) ExpectPts(&mv_[0].aprSP[j], {{0, 0, 0}, {0, 0, 0}});
  ExpectPts(mv_[0].Si, {{2.5, 0, 2.5}, {0, 0, 0}});
  // Contour element paths take no part in the area moves.
  TearDown();
  SetUp();
  Lines(1);
  pth_.eltPPtsSP->pthtyp = 1;
  const NSprmfArPrm line{2, 2, 10, 1, 0, 0, 0, 1, 1};
  ASSERT_EQ(NSprjACAreAR(&line, &line, &cal_, &pth_, 1, mv_.data()), 0);
  EXPECT_EQ(mv_[0].iaprflg, 0);
  EXPECT_EQ(mv_[0].aprSP, nullptr);
}

// The holder check of candidates far above an empty target shape: with
// allcheck 0 a free candidate 0 marks the others without a check, in the
// order 1, 4, 2, 3 (of five); with allcheck 1 every one is checked.
TEST_F(MoveSetting, HolderCheckOfCandidates) {
  NScmnfTarShp none{};
  Lines(1);
  Fans(0);
  NSprjfMvPath& m = mv_[0];
  m.napr = 5;
  m.oaprflg = 0;
  const std::vector<P3> own = Pts(&m.aprSP[0]);
  ASSERT_EQ(NSprjACHdTch2(&none, &cal_, 1, 1, &m), 0);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(m.aprSP[j].cntflg, 0) << j;
  EXPECT_EQ(Pts(&m.aprSP[0]), own);  // a LIN candidate is judged on divided points
  ASSERT_EQ(NSprjACHdTch2(&none, &cal_, 0, 1, &m), 0);
  EXPECT_EQ(m.aprSP[0].cntflg, 0);
  for (int j = 1; j < 5; ++j) EXPECT_EQ(m.aprSP[j].cntflg, 1) << j;
  // Candidate 0 already flagged: 1 is checked and free, then 4, 2, 3 flagged.
  for (int j = 0; j < 5; ++j) m.aprSP[j].cntflg = j == 0 ? 1 : 0;
  ASSERT_EQ(NSprjACHdTch2(&none, &cal_, 0, 1, &m), 0);
  EXPECT_EQ(m.aprSP[1].cntflg, 0);
  for (int j : {2, 3, 4}) EXPECT_EQ(m.aprSP[j].cntflg, 1) << j;
  struct Bad {
    const char* name;
    int allcheck, npath;
    bool nullRgn;
  } bad[] = {{"allcheck 2", 2, 1, false}, {"no paths", 0, 0, false}, {"no region", 0, 1, true}};
  for (const Bad& b : bad) {
    EXPECT_EQ(NSprjACHdTch2(b.nullRgn ? nullptr : &none, &cal_, b.allcheck, b.npath, &m), -2) << b.name;
  }
  m.napr = 12;  // all twelve are freed
}

}  // namespace
