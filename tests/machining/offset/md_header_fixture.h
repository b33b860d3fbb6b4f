// A mid-guide header of the MD mode built by hand for the machining tests:
// the machining area, guide lines and removal areas as shapes of one curve
// each, freed again with every partition line the code under test made.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "tests/machining/support/mch_fixture.h"

namespace mchtest {

using P = std::array<double, 3>;
using Pts = std::vector<P>;

// A shape of the given points in one curve (input and offset positions the
// same), with its box; the caller frees it with FreeShape.
inline NSkvnfShpAr* MakeShape(const Pts& pts, bool closed, int sid = 1) {
  auto* s = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
  EXPECT_EQ(NSkvnIniShpAr(s, sid), 0);
  s->ocflag = closed ? 1 : 0;
  s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  s->numcrv = 1;
  NSkvnfArePnt* prev = nullptr;
  for (const P& q : pts) {
    NSkvnfArePnt* p = NSkvnGetShpPt(s);
    p->sid = sid;
    p->pF = 1;
    p->aF = 1;
    for (int k = 0; k < 3; ++k) {
      p->pnt[k] = p->ofp[k] = q[k];
      if (q[k] < s->arbox[2 * k]) s->arbox[2 * k] = q[k];
      if (q[k] > s->arbox[2 * k + 1]) s->arbox[2 * k + 1] = q[k];
    }
    p->parOutl = -1.0;
    if (prev == nullptr) {
      s->pntFstSP = p;
    } else {
      prev->nxtSP = p;
      prev->nxvSP = p;
      p->prvSP = prev;
    }
    p->preSP = prev;
    prev = p;
  }
  s->pntLstSP = prev;
  s->crvSP->sid = sid;
  s->crvSP->numpnt = s->numpnt;
  s->crvSP->pntSP = s->pntFstSP;
  std::memcpy(s->crvSP->crvbox, s->arbox, sizeof s->arbox);
  return s;
}

inline void FreeShape(NSkvnfShpAr* s) {
  if (s == nullptr) return;
  EXPECT_EQ(NSkvnFreShpAr(s), 0);
  BmFreeArea(s);
}

inline Pts PointsOf(const NSkvnfShpAr* s, int layout = 0) {
  Pts v;
  std::int32_t j = 0;
  for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr && j < s->numpnt;
       p = layout == 0 ? p->nxtSP : p->nxvSP, ++j) {
    const double* c = layout == 0 ? p->pnt : p->ofp;
    v.push_back({c[0], c[1], c[2]});
  }
  return v;
}

// One guide line: its points, type (2 guide, 3 mid-guide) and dim.
struct Guide {
  Pts pts;
  int type;
  int dim = 2;
};

class MdHeaderTest : public MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
    c->dist = 0.01;
    c->dist2 = 0.0001;
    c->toolRad = 0.5;
    c->thick = 0.0;
    NSkvnxOffRad = 0.5;
  }
  void TearDown() override {
    auto freeEntries = [](NSkvnfMidAr* e, std::int32_t n) {
      if (e == nullptr) return;
      for (std::int32_t i = 0; i < n; ++i) {
        FreeShape(e[i].bfrshp);
        FreeShape(e[i].aftshp);
      }
      BmFreeArea(e);
    };
    freeEntries(hd_.areSP, hd_.areSP != nullptr ? 1 : 0);
    freeEntries(hd_.gudSP, hd_.numGud);
    freeEntries(hd_.prtSP, hd_.numPrt);
    freeEntries(hd_.rmvSP, hd_.numRmv);
    if (hd_.astSP != nullptr) BmFreeArea(hd_.astSP);
    std::memset(&hd_, 0, sizeof hd_);
    MchTest::TearDown();
  }
  // The header of a machining area outline (closed: its last point repeats
  // the first), its guide lines and removal areas.
  void Build(const Pts& outline, const std::vector<Guide>& guides,
             const std::vector<Pts>& removals = {}) {
    std::memset(&hd_, 0, sizeof hd_);
    hd_.rgnside = 1;
    hd_.guidId = -1;
    std::int32_t one = 0;
    ASSERT_EQ(NSkvnIniMidAr(&hd_.areSP, &one, 1), 0);
    hd_.areSP->id = 0;
    hd_.areSP->type = 1;
    hd_.areSP->bfrshp = MakeShape(outline, true);
    for (const Guide& g : guides) {
      ASSERT_EQ(NSkvnIniMidAr(&hd_.gudSP, &hd_.numGud, 1), 0);
      NSkvnfMidAr& e = hd_.gudSP[hd_.numGud - 1];
      e.id = hd_.numGud - 1;
      e.type = g.type;
      e.dim = g.dim;
      e.bfrshp = MakeShape(g.pts, false, hd_.numGud);
    }
    for (const Pts& r : removals) {
      ASSERT_EQ(NSkvnIniMidAr(&hd_.rmvSP, &hd_.numRmv, 1), 0);
      NSkvnfMidAr& e = hd_.rmvSP[hd_.numRmv - 1];
      e.id = hd_.numRmv - 1;
      e.type = 4;
      e.bfrshp = MakeShape(r, true);
    }
  }
  NSkvnfMidGudHd hd_{};
};

}  // namespace mchtest
