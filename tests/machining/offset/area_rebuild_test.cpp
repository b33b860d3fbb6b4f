// The rebuild of the machining area record for an offset of the MD mode:
// from the machining-area entry and from a removal area (the entry's shape
// as the one area shape), and from divided parts walked along partition
// lines and the outline of a 10 x 10 square, in both outline directions,
// with a reversed partition line, a chain of two lines, and the chain
// alone (run mode 1); the record emptied first; bad input and a chain
// whose links go round refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using P2 = std::array<double, 2>;

// The outline: a 10 x 10 square through its corners and side middles,
// counter-clockwise from the origin, closed (position k is point k).
const std::vector<P2> kSquare = {{0, 0},   {5, 0},   {10, 0}, {10, 5},
                                 {10, 10}, {5, 10}, {0, 10}, {0, 5}};

class AreaRebuild : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
  }
  void TearDown() override {
    for (NSkvnfShpAr* s : shapes_) {
      EXPECT_EQ(NSkvnFreShpAr(s), 0);
      BmFreeArea(s);
    }
    shapes_.clear();
    EmptyArea();
    MchTest::TearDown();
  }
  // A shape of one curve through pts (closed flag ocflag), kept until the
  // test ends.
  NSkvnfShpAr* Shape(const std::vector<P2>& pts, int ocflag) {
    auto* s = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
    EXPECT_EQ(NSkvnIniShpAr(s, 1), 0);
    s->numcrv = 1;
    s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
    s->crvSP[0].entid = 77;
    NSkvnfArePnt* prev = nullptr;
    for (const P2& q : pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(s);
      p->pF = 1;
      p->pnt[0] = q[0];
      p->pnt[1] = q[1];
      if (prev != nullptr) prev->nxtSP = p;
      else s->pntFstSP = p;
      p->preSP = prev;
      prev = p;
    }
    s->pntLstSP = prev;
    s->ocflag = static_cast<std::uint8_t>(ocflag);
    s->shptyp = 4;
    s->arbox[0] = -1.0;
    s->ofboxAA[5] = 42.0;
    shapes_.push_back(s);
    return s;
  }
  // A partition line from a (outline position pa) to b (pb).
  NSkvnfMidAr Part(P2 a, double pa, P2 b, double pb, int nxt, int rev = 0, int dim = 2) {
    NSkvnfMidAr m{};
    m.id = 1;
    m.dim = dim;
    m.nxtId = nxt;
    m.revFlg = rev;
    m.bfrpar[0] = rev == 0 ? pa : pb;
    m.bfrpar[1] = rev == 0 ? pb : pa;
    m.bfrshp = rev == 0 ? Shape({a, b}, 0) : Shape({b, a}, 0);
    return m;
  }
  void EmptyArea() {
    if (area_.arshpSP != nullptr) {
      for (int i = 0; i < area_.numshp; ++i) EXPECT_EQ(NSkvnFreShpAr(&area_.arshpSP[i]), 0);
      BmFreeArea(area_.arshpSP);
    }
    if (area_.wkshpSP != nullptr) BmFreeArea(area_.wkshpSP);
    area_ = NSkvnfArea{};
  }
  // The area shape's points in plan, consecutive repeats dropped.
  std::vector<P2> Points() const {
    std::vector<P2> v;
    if (area_.arshpSP == nullptr) return v;
    for (const NSkvnfArePnt* p = area_.arshpSP[0].pntFstSP; p != nullptr; p = p->nxtSP) {
      const P2 q{std::round(p->pnt[0] * 1e9) / 1e9, std::round(p->pnt[1] * 1e9) / 1e9};
      if (v.empty() || v.back() != q) v.push_back(q);
    }
    return v;
  }
  std::vector<NSkvnfShpAr*> shapes_;
  NSkvnfArea area_{};
};

// Types 1 and 4: the entry's whole shape as the one area shape (sid 1, its
// flags and boxes), an empty work shape, a CLOSE record of midgudtyp 1 or
// 4; what the record held before is freed.
TEST_F(AreaRebuild, WholeEntries) {
  NSkvnfMidAr are{}, rmv[2]{};
  are.bfrshp = Shape(kSquare, 1);
  rmv[1].bfrshp = Shape({{2, 2}, {4, 2}, {4, 4}, {2, 4}}, 1);
  NSkvnfMidGudHd hd{};
  hd.areSP = &are;
  hd.rmvSP = rmv;
  hd.numRmv = 2;
  struct Case {
    const char* name;
    int type, elmtId;
    std::vector<P2> pts;
  };
  const Case cases[] = {{"machining area", 1, 0, kSquare},
                        {"removal area 1", 4, 1, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(NSkvnSetOffAr(0, &hd, c.type, c.elmtId, &area_), 0);
    EXPECT_EQ(area_.numshp, 1);
    EXPECT_EQ(area_.areatyp, 3);
    EXPECT_EQ(area_.midgudtyp, c.type);
    ASSERT_NE(area_.wkshpSP, nullptr);
    EXPECT_EQ(area_.wkshpSP[0].pntFstSP, nullptr);
    const NSkvnfShpAr& s = area_.arshpSP[0];
    EXPECT_EQ(s.sid, 1);
    EXPECT_EQ(s.ocflag, 1);
    EXPECT_EQ(s.ofboxAA[5], 42.0);
    EXPECT_EQ(Points(), c.pts);
  }
  // A removal area the header does not hold.
  EXPECT_EQ(NSkvnSetOffAr(0, &hd, 4, 2, &area_), -2);
}

// Type 2 on partition lines across the square; the outline is walked from
// the base line's start to the next line's start, the next line taken
// whole, and the loop closed along the outline to the base line's end and
// back down the base line.
TEST_F(AreaRebuild, DividedParts) {
  NSkvnfMidAr are{};
  are.bfrshp = Shape(kSquare, 1);
  struct Case {
    const char* name;
    int side;      // of the base line; the header's rgnside is 1
    int baseRev;   // the base line given from its end
    bool chain;    // a second line at x = 7 after the base line at x = 3
    std::vector<P2> pts;
  };
  const Case cases[] = {
      {"alone, forward", 0, 0, false, {{3, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {3, 10}, {3, 0}}},
      {"alone, backward", 1, 0, false, {{3, 0}, {0, 0}, {0, 5}, {0, 10}, {3, 10}, {3, 0}}},
      {"alone, reversed line", 0, 1, false,
       {{3, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {3, 10}, {3, 0}}},
      {"chain of two", 0, 0, true, {{3, 0}, {5, 0}, {7, 0}, {7, 10}, {5, 10}, {3, 10}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfMidAr> prt;
    prt.push_back(Part({3, 0}, 0.6, {3, 10}, 5.4, c.chain ? 1 : -1, c.baseRev));
    prt[0].side = c.side;
    if (c.chain) prt.push_back(Part({7, 0}, 1.4, {7, 10}, 4.6, -1));
    NSkvnfMidGudHd hd{};
    hd.areSP = &are;
    hd.rgnside = 1;
    hd.prtSP = prt.data();
    hd.numPrt = static_cast<std::int32_t>(prt.size());
    ASSERT_EQ(NSkvnSetOffAr(0, &hd, 2, 0, &area_), 0);
    EXPECT_EQ(area_.numshp, 1);
    EXPECT_EQ(area_.areatyp, 3);
    EXPECT_EQ(area_.midgudtyp, 2);
    EXPECT_EQ(area_.entid, 0);
    EXPECT_EQ(area_.numRgnX, 0);
    ASSERT_NE(area_.wkshpSP, nullptr);
    EXPECT_EQ(area_.arshpSP[0].sid, 1);
    EXPECT_EQ(Points(), c.pts);
  }
}

// Run mode 1 takes the chain alone: no outline before the first next
// line, lines of dim 1 give no points (only the outline around them), and
// no work shape; a chain that yields nothing fails.
TEST_F(AreaRebuild, ChainAlone) {
  NSkvnfMidAr are{};
  are.bfrshp = Shape(kSquare, 1);
  struct Case {
    const char* name;
    int dim2, dim3;  // of the second and third line
    bool third;      // the second line leads on to the third
    int rc;
    std::vector<P2> pts;
  };
  const Case cases[] = {
      {"both lines", 2, 2, true, 0, {{6, 0}, {6, 10}, {5, 10}, {4, 10}, {4, 0}}},
      {"second without heights", 1, 2, true, 0, {{6, 10}, {5, 10}, {4, 10}, {4, 0}}},
      {"both without heights", 1, 1, true, 0, {{6, 10}, {5, 10}, {4, 10}}},
      {"one line without heights", 1, 1, false, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfMidAr> prt;
    prt.push_back(Part({2, 0}, 0.4, {2, 10}, 5.6, 1));
    prt.push_back(Part({6, 0}, 1.2, {6, 10}, 4.8, c.third ? 2 : -1, 0, c.dim2));
    prt.push_back(Part({4, 10}, 5.2, {4, 0}, 0.8, -1, 0, c.dim3));
    NSkvnfMidGudHd hd{};
    hd.areSP = &are;
    hd.prtSP = prt.data();
    hd.numPrt = 3;
    const int rc = NSkvnSetOffAr(1, &hd, 2, 0, &area_);
    EXPECT_EQ(rc, c.rc);
    if (rc != 0) continue;
    EXPECT_EQ(area_.numshp, 1);
    EXPECT_EQ(area_.areatyp, 3);
    EXPECT_EQ(area_.wkshpSP, nullptr);
    EXPECT_EQ(Points(), c.pts);
  }
}

TEST_F(AreaRebuild, BadInput) {
  NSkvnfMidAr are{};
  are.bfrshp = Shape(kSquare, 1);
  NSkvnfMidGudHd hd{};
  hd.areSP = &are;
  // A chain whose links go round: refused instead of walked for ever.
  std::vector<NSkvnfMidAr> prt;
  prt.push_back(Part({3, 0}, 0.6, {3, 10}, 5.4, 1));
  prt.push_back(Part({7, 0}, 1.4, {7, 10}, 4.6, 0));
  hd.prtSP = prt.data();
  hd.numPrt = 2;
  const std::int32_t dbg = NSkvnxDbgMode;
  NSkvnxDbgMode = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSetOffAr(0, nullptr, 1, 0, &area_), -1);
  EXPECT_EQ(NSkvnSetOffAr(0, &hd, 1, 0, nullptr), -1);
  EXPECT_EQ(NSkvnSetOffAr(0, &hd, 2, 0, &area_), -2);
  EXPECT_EQ(NSkvnSetOffAr(0, &hd, 2, 5, &area_), -2);
  EXPECT_EQ(NSkvnSetOffAr(0, &hd, 3, 0, &area_), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  NSkvnxDbgMode = dbg;
  EXPECT_NE(out.find("\n[NSkvnSetOffAr ERROR] Input Parameter [ CL No. 0 ]\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n[NSkvnSetOffAr ERROR] on kvnSOASub00 status=-2\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n[NSkvnSetOffAr ERROR] on kvnSOASub00 status=-1\n"), std::string::npos)
      << out;
}

}  // namespace
