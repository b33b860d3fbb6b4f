// The steps of the 3D offset stage on hand-made regions and offset lines:
// the side array per area type, which clipped end of a range lies on a
// loop, the clearing of those marks, the reversal of a line datum, the
// island flags, directions and reversals of the offset lines of an area,
// and the stage's debug stop and refusal of missing input, after which
// the case values are as they were.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/offset/shape_builder.h"

namespace {

class Offset3DStage : public mchtest::MchTest {
 protected:
  void TearDown() override {
    for (NSplbfEltPPts* e : paths_) {
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
    }
    paths_.clear();
    if (ucr_ != nullptr) {
      EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
    }
    ucr_ = nullptr;
    for (auto& b : wk_) b.Free();
    NSkvnxOfstSideFlg = 1;
    MchTest::TearDown();
  }
  // A region over x scan lines 2..4 and y scan lines 1..2, with room for
  // two ranges on each line.
  NSkvnfUnCutRegion* Region() {
    const std::int32_t x[2] = {2, 4}, y[2] = {1, 2};
    EXPECT_EQ(NSkvnMakUcr00(1, x, y, &ucr_), 0);
    for (int d = 0; d < 2; ++d) {
      NSkvnfUnCutRng* lines = d == 0 ? ucr_->xScnSP : ucr_->yScnSP;
      const int n = d == 0 ? ucr_->numScnX : ucr_->numScnY;
      for (int l = 0; l < n; ++l) {
        lines[l].rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, 2, sizeof(NSkvnfScnRng)));
        lines[l].numRng = 0;
      }
    }
    return ucr_;
  }
  // Appends a range to x (d 0) or y (d 1) scan line idx whose clipped ends
  // lie on loops st and ed.
  void Range(int d, int idx, int st, int ed) {
    NSkvnfUnCutRng& l = (d == 0 ? ucr_->xScnSP : ucr_->yScnSP)[idx - (d == 0 ? 2 : 1)];
    NSkvnfScnRng& r = l.rngSP[l.numRng++];
    r.type = 3;
    r.clpStS.lin = st;
    r.clpEdS.lin = ed;
  }
  // Work shape k with sid k + 1 whose first point lies on scan line sno of
  // direction cF.
  void Shape(int k, int cF, int sno, int shptyp = 10) {
    wk_[k].Init(k + 1);
    NSkvnfArePnt* p = wk_[k].Add(0.0, 0.0, 0.0);
    p->cF = static_cast<std::uint8_t>(cF);
    p->sno[cF] = sno;
    wk_[k].shp.shptyp = static_cast<std::uint8_t>(shptyp);
    shp_[k] = wk_[k].shp;
  }
  // An offset line of n points along x at height 1, appended to the chain.
  NSplbfEltPPts* Path(int n, double y) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocAry(1, 1, sizeof(NSplbfEltPPts)));
    e->numPnt = n;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, n, sizeof(NSplbfPlyLPnt)));
    for (int i = 0; i < n; ++i) {
      e->pntsSP[i].cpntA[0] = i;
      e->pntsSP[i].cpntA[1] = y;
      e->pntsSP[i].cpntA[2] = 1.0;
    }
    e->islflg = 9;
    e->pntdir = 9;
    if (!paths_.empty()) paths_.back()->nextSP = e;
    paths_.push_back(e);
    return e;
  }
  std::array<mchtest::ShapeBuilder, 3> wk_;
  NSkvnfShpAr shp_[3]{};
  NSkvnfUnCutRegion* ucr_ = nullptr;
  std::vector<NSplbfEltPPts*> paths_;
};

TEST_F(Offset3DStage, SideArrayPerAreaType) {
  struct Case {
    const char* name;
    int areatyp;
    std::int32_t gud[2];
    int side;  // OFS_SIDE flag
    int basLinNum;
  };
  const Case cases[] = {
      {"guide", 4, {0, 0}, 1, 0},     {"close", 3, {0, 0}, 1, 2}, {"rect", 1, {0, 0}, 2, 2},
      {"ring 1WAY", 2, {3, 2}, 1, 4}, {"ring 2WAY", 2, {3, 2}, 2, 6},
  };
  int* side = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfArea a{};
    a.areatyp = static_cast<std::uint8_t>(c.areatyp);
    NSkvnxOfstSideFlg = c.side;
    int n = -1;
    // The array of the case before is freed on the way.
    ASSERT_EQ(kvnOA0Sub03(0, &a, c.gud, &n, &side), 0);
    EXPECT_EQ(n, c.basLinNum);
    if (n == 0) {
      EXPECT_EQ(side, nullptr);
      continue;
    }
    ASSERT_NE(side, nullptr);
    for (int k = 0; k < n; ++k) EXPECT_EQ(side[k], 0);
  }
  NSkvnfArea a{};
  EXPECT_EQ(kvnOA0Sub03(0, nullptr, NSkvnxGudLoopNumA, &a.numshp, &side), -1);
  if (side != nullptr) BmFreeArea(side);
}

// The first range on the scan line through a loop's first point with an
// end on that loop tells whether the loop starts (1) or ends (2) it.
TEST_F(Offset3DStage, EndOfTheFirstRangeOnTheLoop) {
  Region();
  Range(0, 3, 1, 2);  // x line 3: from loop 1 to loop 2
  Range(0, 3, 2, 1);  // then from loop 2 to loop 1
  Range(1, 2, 3, 1);  // y line 2: from loop 3 to loop 1
  struct Case {
    const char* name;
    int sid, cF, sno;
    int rc, out;
  };
  const Case cases[] = {
      {"loop 1 starts the first range", 1, 0, 3, 0, 1},
      {"loop 2 ends the first range", 2, 0, 3, 0, 2},
      {"y line: loop 1 ends it", 1, 1, 2, 0, 2},
      {"no range on the loop", 3, 0, 3, 0, 0},
      {"line without ranges", 1, 0, 2, 0, 0},
      {"x line beyond the region", 1, 0, 5, 1, 0},
      {"y line before the region", 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mchtest::ShapeBuilder b;
    b.Init(c.sid);
    NSkvnfArePnt* p = b.Add(0.0, 0.0, 0.0);
    p->cF = static_cast<std::uint8_t>(c.cF);
    p->sno[c.cF] = c.sno;
    int out = -9;
    EXPECT_EQ(kvnOA0Sub01(0, ucr_, &b.shp, &out), c.rc);
    EXPECT_EQ(out, c.out);
    b.Free();
  }
  int out = 0;
  EXPECT_EQ(kvnOA0Sub01(0, nullptr, &shp_[0], &out), -1);
  // Clearing leaves no mark on any range.
  ASSERT_EQ(kvnOA0Sub02(0, ucr_), 0);
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* lines = d == 0 ? ucr_->xScnSP : ucr_->yScnSP;
    for (int l = 0; l < (d == 0 ? ucr_->numScnX : ucr_->numScnY); ++l)
      for (int r = 0; r < lines[l].numRng; ++r) {
        EXPECT_EQ(lines[l].rngSP[r].clpStS.lin, 0);
        EXPECT_EQ(lines[l].rngSP[r].clpEdS.lin, 0);
      }
  }
  EXPECT_EQ(kvnOA0Sub02(0, nullptr), -1);
}

// Line datum revID of the base line, counting on into the assist line, is
// reversed when it starts at the offset line's first tool centre.
TEST_F(Offset3DStage, LineDatumReversal) {
  NSkvnfOffAreaDat* dat = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(2, 2, &dat), 0);
  NSkvnfUnCutRng* lines[2] = {dat->basLinSP, dat->astLinSP};
  const int count[2] = {2, 1};
  for (int l = 0; l < 2; ++l) {
    lines[l]->numLinDat = count[l];
    lines[l]->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocAry(1, count[l], sizeof(NSkvnfPntsLin)));
    for (int k = 0; k < count[l]; ++k) {
      NSkvnfPntsLin& d = lines[l]->linDatSP[k];
      d.numPnt = 3;
      d.pntsSP = static_cast<double(*)[3]>(BmAllocAry(1, 3, 24));
      for (int i = 0; i < 3; ++i) {
        d.pntsSP[i][0] = i;
        d.pntsSP[i][1] = 10.0 * (l * 2 + k);  // datum number in y
        d.pntsSP[i][2] = 1.0;
      }
    }
  }
  struct Case {
    const char* name;
    int revID;
    double y;  // the offset line's first point in y
    int rc;
  };
  const Case cases[] = {
      {"second base datum", 1, 10.0, 0},  {"assist datum", 2, 20.0, 0},
      {"negative id", -1, 0.0, -2},       {"beyond both lines", 3, 30.0, -3},
      {"start farther than DISTANCE", 0, 0.02, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSplbfEltPPts* e = Path(2, c.y);
    EXPECT_EQ(kvnOA0Sub04(0, e, c.revID, dat), c.rc);
  }
  // Reversed exactly the two data the offset lines started on.
  const double firstX[3] = {0.0, 2.0, 2.0};
  for (int n = 0; n < 3; ++n) {
    const NSkvnfPntsLin& d = n < 2 ? dat->basLinSP->linDatSP[n] : dat->astLinSP->linDatSP[0];
    EXPECT_EQ(d.pntsSP[0][0], firstX[n]) << "datum " << n;
    EXPECT_EQ(d.pntsSP[2][0], 2.0 - firstX[n]) << "datum " << n;
  }
  EXPECT_EQ(kvnOA0Sub04(0, nullptr, 0, dat), -1);
  for (NSkvnfUnCutRng* l : lines) {
    for (int k = 0; k < l->numLinDat; ++k) BmFreeArea(l->linDatSP[k].pntsSP);
    BmFreeArea(l->linDatSP);
    l->linDatSP = nullptr;
    l->numLinDat = 0;
  }
  BmFreeArea(dat->basLinSP);
  BmFreeArea(dat->astLinSP);
  BmFreeArea(dat->offPntsSP);
  BmFreeArea(dat);
}

// A RING area of a base loop and one more loop: the first line's island
// flag follows the end of the base loop's first range, its direction the
// base loop's side; the second line is turned round exactly when the
// loops' ends and sides say that it runs against the base loop.
TEST_F(Offset3DStage, RingLinesJudged) {
  struct Case {
    const char* name;
    int baseEnd, loopEnd;  // 1 the loop starts, 2 it ends its first range
    int baseSide, loopSide;  // the side votes (negative: side 2)
    int islflg, pntdir;
    bool reversed;
  };
  // Reversal: same ends and different sides, or different ends and equal
  // sides.
  const Case cases[] = {
      {"same ends, same sides", 1, 1, 3, 2, 1, 1, false},
      {"same ends, sides differ", 1, 1, 3, -2, 1, 1, true},
      {"ends differ, same sides", 1, 2, -3, -1, 1, 2, true},
      {"ends differ, sides differ", 2, 1, -3, 4, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    NSkvnxOfstSideFlg = 1;
    NSkvnxPrmSet.slvPrmSP->pitTyp = 2;  // no line datum to reverse
    Region();
    // x line 2 for the base loop (sid 1), x line 3 for the other (sid 2).
    Range(0, 2, c.baseEnd == 1 ? 1 : 5, c.baseEnd == 2 ? 1 : 5);
    Range(0, 3, c.loopEnd == 1 ? 2 : 5, c.loopEnd == 2 ? 2 : 5);
    Shape(0, 0, 2);
    Shape(1, 0, 3);
    NSkvnfArea a{};
    a.areatyp = 2;
    a.numshp = 2;
    a.wkshpSP = shp_;
    int side[3] = {0, c.baseSide, c.loopSide};
    NSplbfEltPPts* first = Path(3, 0.0);
    NSplbfEltPPts* second = Path(3, 5.0);
    ASSERT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 3, side, nullptr), 0);
    EXPECT_EQ(first->islflg, c.islflg);
    EXPECT_EQ(first->pntdir, c.pntdir);
    EXPECT_EQ(second->pntsSP[0].cpntA[0], c.reversed ? 2.0 : 0.0);
    EXPECT_EQ(second->stPntA[0], c.reversed ? 2.0 : 0.0);
    // The side votes become flags; the marks are cleared.
    EXPECT_EQ(side[1], c.baseSide < 0 ? 1 : 0);
    EXPECT_EQ(ucr_->xScnSP[0].rngSP[0].clpStS.lin + ucr_->xScnSP[0].rngSP[0].clpEdS.lin, 0);
  }
}

// Other outcomes of the judgement: a CLOSE area's one line is an island
// bounding line with the direction of its side; a GUIDE area is refused;
// a RING area without a projected loop, or with fewer lines than loops,
// fails; a loop of state 20 takes no line; a loop whose first scan line is
// outside the region is left unjudged (2).
TEST_F(Offset3DStage, OtherJudgements) {
  Region();
  Range(0, 2, 1, 5);
  Range(0, 3, 2, 5);
  Shape(0, 0, 2);
  Shape(1, 0, 3);
  Shape(2, 0, 7);
  NSkvnfArea a{};
  a.numshp = 1;
  a.outsid = 1;
  a.wkshpSP = shp_;
  int side[4] = {0, -1, 0, 0};
  NSplbfEltPPts* first = Path(2, 0.0);
  a.areatyp = 3;
  EXPECT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 2, side, nullptr), 0);
  EXPECT_EQ(first->islflg, 1);
  EXPECT_EQ(first->pntdir, 2);
  EXPECT_EQ(side[1], -1);  // only a RING area turns votes into flags
  a.areatyp = 4;
  EXPECT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 0, side, nullptr), -1);
  a.areatyp = 2;
  shp_[0].shptyp = 20;
  EXPECT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 3, side, nullptr), -6);
  shp_[0].shptyp = 10;
  // Two loops, one line.
  a.numshp = 2;
  Range(0, 2, 1, 5);
  EXPECT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 3, side, nullptr), -7);
  // A loop of state 20 between: no line taken for it, the third loop's
  // scan line lies outside the region.
  a.numshp = 3;
  shp_[1].shptyp = 20;
  Path(2, 5.0);
  EXPECT_EQ(kvnOA0Sub00(0, &a, ucr_, first, 4, side, nullptr), 2);
}

// The debug stop and missing input end the stage at once; the case values
// it changes are untouched.
TEST_F(Offset3DStage, StopAndMissingInput) {
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  s->areTyp = 2;
  s->ofsSide = 2;
  NSkvnxOfstSideFlg = 2;
  NSkvnxGudLoopNumA[0] = 3;
  NSkvnxGudLoopNumA[1] = 4;
  NSkvnfArea area{};
  NSkvnfDivAreaHd* hd = reinterpret_cast<NSkvnfDivAreaHd*>(&area);
  const std::int32_t dbgMode = NSkvnxDbgMode;
  NSkvnxDbgMode = 0;
  NSkvnxOpStop = 30000;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOffAre(&area, nullptr, nullptr, &hd), -999);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnOffAre STOP] Stop ID = 30000\n");
  EXPECT_EQ(hd, nullptr);
  NSkvnxOpStop = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOffAre(nullptr, nullptr, nullptr, &hd), -1);
  EXPECT_EQ(NSkvnOffAre(&area, nullptr, nullptr, nullptr), -1);
  NSkvnxMDFlg = 1;
  EXPECT_EQ(NSkvnOffAre(&area, nullptr, nullptr, &hd), -1);
  NSkvnxMDFlg = 0;
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnOffAre ERROR] Input Parameter\n"
            "\n[NSkvnOffAre ERROR] Input Parameter\n"
            "\n[NSkvnOffAre ERROR] Input Parameter\n");
  EXPECT_EQ(s->areTyp, 2);
  EXPECT_EQ(s->ofsSide, 2);
  EXPECT_EQ(NSkvnxOfstSideFlg, 2);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], 3);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], 4);
  NSkvnxDbgMode = dbgMode;
}

}  // namespace
