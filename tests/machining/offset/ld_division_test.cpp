// LD division of the loops of a 3D offset: the containment of loops in one
// another, cross-checked by an independent point-in-polygon test of each
// loop's corners, the regrouping into outer loops with their islands, and
// the list of divided areas with its types, guide-loop counts and warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/machining/offset/region_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using rgntest::P2;
using rgntest::Poly;

Poly Square(double lo, double hi) { return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}; }
Poly Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class LdDiv : public rgntest::RgnStepTest {
 protected:
  void TearDown() override {
    FreeAreas();
    if (hd_ != nullptr) {
      if (hd_->divAreaSP != nullptr) BmFreeArea(hd_->divAreaSP);
      BmFreeArea(hd_);
    }
    RgnStepTest::TearDown();
  }
  // One area record per loop, as the projection leaves them: one input and
  // one projected work shape each, with its region arrays.
  void Loops(const std::vector<Poly>& polys, std::uint8_t type, std::int32_t outsid = 1) {
    polys_ = polys;
    num_ = static_cast<int>(polys.size());
    areas_ = static_cast<NSkvnfArea*>(
        BmCAllocArea(1, num_ * static_cast<std::int32_t>(sizeof(NSkvnfArea))));
    for (int i = 0; i < num_; ++i) {
      MakeArea(1, type);
      CutPolygon(1, polys[static_cast<std::size_t>(i)]);
      NSkvnfArea& a = areas_[i];
      a.numshp = 1;
      a.areatyp = type;
      a.outsid = outsid;
      a.arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
      a.wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
      ASSERT_EQ(NSkvnIniShpAr(&a.arshpSP[0], 1), 0);
      a.wkshpSP[0] = wk_[0];
      a.wkshpSP[0].shptyp = 10;
      // The fixture's own records give up the shape.
      wk_.clear();
      last_.clear();
      ASSERT_EQ(NSkvnFreRgnAr(&area_), 0);
      area_ = NSkvnfArea{};
      ASSERT_EQ(NSkvnIniRgnAr(&a), 0);
      ASSERT_EQ(NSkvnMakRgnDt(&a, &a.wkshpSP[0], 1), 0);
    }
  }
  void FreeAreas() {
    if (areas_ == nullptr) return;
    for (int i = 0; i < num_; ++i) {
      NSkvnfArea& a = areas_[i];
      EXPECT_EQ(NSkvnFreRgnAr(&a), 0);
      for (int k = 0; k < a.numshp; ++k) {
        NSkvnFreShpAr(&a.arshpSP[k]);
        NSkvnFreShpAr(&a.wkshpSP[k]);
      }
      BmFreeArea(a.arshpSP);
      BmFreeArea(a.wkshpSP);
    }
    BmFreeArea(areas_);
    areas_ = nullptr;
  }
  // Loop e lies inside loop l: every corner of e inside l's polygon.
  bool Inside(int e, int l) const {
    for (const P2& c : polys_[static_cast<std::size_t>(e)]) {
      if (!rgntest::Inside(polys_[static_cast<std::size_t>(l)], c[0], c[1])) return false;
    }
    return true;
  }
  // The lowest corner of a work shape's valid points (which loop it is).
  static P2 Low(const NSkvnfShpAr& s) {
    P2 lo{1e9, 1e9};
    for (const NSkvnfArePnt* p = s.pntFstSP; p != nullptr; p = p->nxvSP) {
      lo[0] = std::min(lo[0], p->ofp[0]);
      lo[1] = std::min(lo[1], p->ofp[1]);
    }
    return lo;
  }
  int Divide() {
    ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
    testing::internal::CaptureStdout();
    const int st = NSkvnMakDivLD(&num_, &areas_, &hd_);
    out_ = testing::internal::GetCapturedStdout();
    return st;
  }
  std::vector<Poly> polys_;
  int num_ = 0;
  NSkvnfArea* areas_ = nullptr;
  NSkvnfDivAreaHd* hd_ = nullptr;
  std::string out_;
};

const char kDivided2[] = "\n### WARNING: KAKO-AREA was divided into 2 areas by island separation.\n";
const char kToRing[] = "\n### WARNING: AREA type was changed from CLOSE to RING.\n";

struct RelCase {
  const char* name;
  std::vector<Poly> loops;
};

const RelCase kRelCases[] = {
    {"outer, island, inner", {Square(0.6, 10.4), Square(2.3, 8.7), Square(4.4, 6.6)}},
    {"inner given first", {Square(4.4, 6.6), Square(0.6, 10.4), Square(2.3, 8.7)}},
    {"two disjoint", {Rect(1.2, 1.2, 4.6, 4.6), Rect(6.3, 1.2, 9.6, 4.6)}},
    {"boxes overlapping, loops apart",
     {{{1.2, 1.2}, {9.6, 1.2}, {1.2, 9.6}}, {{9.7, 9.7}, {9.7, 4.3}, {4.3, 9.7}}}},
    {"two islands in one outer",
     {Square(0.6, 10.4), Rect(1.7, 1.7, 4.4, 8.3), Rect(6.4, 1.7, 9.3, 8.3)}},
    // Loop 1 straddles loop 0's right side: 8 of its range ends on loop 0's
    // region and 8 off it, so it is not counted as inside.
    {"half inside, equal votes", {Rect(0.6, 0.6, 5.5, 10.4), Rect(3.3, 3.3, 7.7, 7.7)}},
};

TEST_F(LdDiv, RelationsAgreeWithPointInPolygon) {
  for (const RelCase& c : kRelCases) {
    Loops(c.loops, 3);
    ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
    NSkvnfLopRelInf* rel = nullptr;
    ASSERT_EQ(NSkvnSetRltLD(num_, areas_, &rel), 0) << c.name;
    for (int e = 0; e < num_; ++e) {
      std::vector<int> want, got(rel[e].relIdP, rel[e].relIdP + rel[e].numRel);
      for (int l = 0; l < num_; ++l) {
        if (l != e && Inside(e, l)) want.push_back(l);
      }
      EXPECT_EQ(got, want) << c.name << " loop " << e;
      EXPECT_EQ(rel[e].cutRngSP, nullptr);
      if (rel[e].relIdP != nullptr) BmFreeArea(rel[e].relIdP);
    }
    BmFreeArea(rel);
    FreeAreas();
  }
}

TEST_F(LdDiv, OneLoopGivesOneAreaOfItsType) {
  Loops({Square(1.5, 8.5)}, 3);
  ASSERT_EQ(Divide(), 0);
  ASSERT_EQ(num_, 1);
  ASSERT_EQ(hd_->numarea, 1);
  const NSkvnfDivArea& d = hd_->divAreaSP[0];
  EXPECT_EQ(d.areaTyp, 3);
  EXPECT_EQ(d.areaId, -1);
  EXPECT_EQ(d.cutNo, -1);
  EXPECT_EQ(d.efctFlg, 1);
  EXPECT_EQ(d.sideFlg, 1);
  EXPECT_EQ(d.gudLoopNumA[0], 0);
  EXPECT_EQ(out_, "");
}

TEST_F(LdDiv, TwoDisjointLoopsGiveTwoCloseAreas) {
  Loops(kRelCases[2].loops, 3);
  ASSERT_EQ(Divide(), 0);
  ASSERT_EQ(num_, 2);
  ASSERT_EQ(hd_->numarea, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(areas_[i].areatyp, 3);
    EXPECT_EQ(areas_[i].numshp, 1);
    EXPECT_EQ(areas_[i].outsid, 1);
    EXPECT_EQ(hd_->divAreaSP[i].areaTyp, 3);
  }
  EXPECT_LT(Low(areas_[0].wkshpSP[0])[0], 5.0);
  EXPECT_GT(Low(areas_[1].wkshpSP[0])[0], 5.0);
  EXPECT_EQ(out_, kDivided2);
}

TEST_F(LdDiv, NestedLoopsGiveARingAndTheInnermostAlone) {
  slv_.areTyp = 3;  // the case is CLOSE
  Loops(kRelCases[0].loops, 3);
  ASSERT_EQ(Divide(), 0);
  ASSERT_EQ(num_, 2);
  const NSkvnfArea& ring = areas_[0];
  EXPECT_EQ(ring.areatyp, 2);
  ASSERT_EQ(ring.numshp, 2);
  EXPECT_EQ(ring.outsid, 1);
  EXPECT_EQ(ring.midgudtyp, 1);
  // The outer loop first (input state 1), the island after it (state 2);
  // every valid point carries its shape's new sid.
  EXPECT_NEAR(Low(ring.wkshpSP[0])[0], 0.6, 0.5);
  EXPECT_NEAR(Low(ring.wkshpSP[1])[0], 2.3, 0.5);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(ring.arshpSP[k].shptyp, k + 1);
    EXPECT_EQ(ring.wkshpSP[k].sid, k + 1);
    EXPECT_EQ(ring.wkshpSP[k].shptyp, 10);
    for (const NSkvnfArePnt* p = ring.wkshpSP[k].pntFstSP; p != nullptr; p = p->nxvSP) {
      EXPECT_EQ(p->sid, k + 1);
    }
  }
  EXPECT_NE(ring.rgnXSP, nullptr);
  const NSkvnfArea& inner = areas_[1];
  EXPECT_EQ(inner.areatyp, 3);
  ASSERT_EQ(inner.numshp, 1);
  EXPECT_NEAR(Low(inner.wkshpSP[0])[0], 4.4, 0.5);
  ASSERT_EQ(hd_->numarea, 2);
  EXPECT_EQ(hd_->divAreaSP[0].areaTyp, 2);
  EXPECT_EQ(hd_->divAreaSP[0].gudLoopNumA[0], 1);
  EXPECT_EQ(hd_->divAreaSP[0].gudLoopNumA[1], 1);
  EXPECT_EQ(hd_->divAreaSP[1].areaTyp, 3);
  EXPECT_EQ(out_, std::string(kDivided2) + kToRing);
}

TEST_F(LdDiv, OuterLineNotFirstPutsTheIslandsFirst) {
  slv_.areTyp = 2;
  Loops({Square(0.6, 10.4), Rect(1.7, 1.7, 4.4, 8.3), Rect(6.4, 1.7, 9.3, 8.3)}, 2, 2);
  ASSERT_EQ(Divide(), 0);
  ASSERT_EQ(num_, 1);
  const NSkvnfArea& ring = areas_[0];
  ASSERT_EQ(ring.numshp, 3);
  EXPECT_EQ(ring.outsid, 3);
  EXPECT_NEAR(Low(ring.wkshpSP[0])[0], 1.7, 0.5);
  EXPECT_NEAR(Low(ring.wkshpSP[1])[0], 6.4, 0.5);
  EXPECT_NEAR(Low(ring.wkshpSP[2])[0], 0.6, 0.5);
  EXPECT_EQ(ring.arshpSP[0].shptyp, 1);
  EXPECT_EQ(ring.arshpSP[1].shptyp, 1);
  EXPECT_EQ(ring.arshpSP[2].shptyp, 2);
  EXPECT_EQ(hd_->divAreaSP[0].gudLoopNumA[0], 2);
  EXPECT_EQ(hd_->divAreaSP[0].gudLoopNumA[1], 1);
  EXPECT_EQ(out_, "");
}

TEST_F(LdDiv, BadInput) {
  int n = 0;
  NSkvnfArea a{};
  NSkvnfArea* ap = &a;
  EXPECT_EQ(NSkvnMakDivLD(&n, &ap, &hd_), -1);
  EXPECT_EQ(hd_, nullptr);
  NSkvnfLopRelInf* rel = nullptr;
  EXPECT_EQ(NSkvnSetRltLD(1, &a, &rel), -1);
  n = 1;
  EXPECT_EQ(NSkvnMakRltLD(&n, &ap, rel), -1);
}

}  // namespace

namespace {

#if defined(KORVAN_BM_FAULTS)
TEST_F(LdDiv, OutOfMemoryAnywhereLeavesRecordsTheCallerCanFree) {
  // Every request of the division fails in turn: a failure status, with the
  // list made when the failure came after it, and area records that free
  // without a leak (checked when the test ends).
  for (std::int64_t n = 1; n < 100000; ++n) {
    Loops(kRelCases[0].loops, 3);
    ucrtest::ScanSets sets(rgntest::Grid(kLines, 0), rgntest::Grid(kLines, 1));
    testing::internal::CaptureStdout();
    BmFailNth(n);
    const int st = NSkvnMakDivLD(&num_, &areas_, &hd_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (!fired) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(num_, 2);
      break;
    }
    EXPECT_TRUE(st == 0 || st == -2 || st == -3 || st == -4) << n << ": " << st;
    if (st == -3 || st == -4) {
      EXPECT_NE(hd_, nullptr) << n;
    }
    FreeAreas();
    if (hd_ != nullptr) {
      if (hd_->divAreaSP != nullptr) BmFreeArea(hd_->divAreaSP);
      BmFreeArea(hd_);
      hd_ = nullptr;
    }
  }
}
#endif

}  // namespace
