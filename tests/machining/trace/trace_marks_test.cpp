// Marks of traced range ends, the extension of open trace lines to the area
// lines, the release of trace lines and the refusals of their conversion.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

class TraceMarksTest : public trstest::GridTest {
 protected:
  // A trace line (CL number 5) through the given range ends of x line 3.
  NSkvnfCLData* Line3(const std::vector<const NSkvnfCLPtInf*>& ends) {
    NSkvnfCLData* t = nullptr;
    NSkvnfCLPoint* cur = nullptr;
    int no = 1;
    for (const NSkvnfCLPtInf* e : ends) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
      *p = PointAt(0, 3, *e);
      p->no = no++;
      p->preSP = p->nxtSP = nullptr;
      EXPECT_EQ(NSkvnAddTrpCL(5, &t, 1, &cur, p), 0);
    }
    return t;
  }
  // A ball of radius 2.5 as the calculation tool over a target shape
  // without surfaces, so every dropped point keeps its height.
  NSkvnfCalCnd* UseBall() {
    ball_.r1 = 2.5;
    ball_.r1r1 = 6.25;
    ballSet_.tltyp = 1;
    ballSet_.calToolSP = &ball_;
    NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    cal->ctTlSetSP = cal->itfTlSetSP = &ballSet_;
    cal->toolRad = 2.5;
    NSkvnxPrmSet.tarShpSP = &noSurfaces_;
    return cal;
  }
  // The ball's records are the fixture's: nothing points at them after it.
  void TearDown() override {
    NSkvnxPrmSet.tarShpSP = nullptr;
    if (NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP; cal != nullptr) {
      cal->ctTlSetSP = cal->itfTlSetSP = nullptr;
    }
    trstest::GridTest::TearDown();
  }
  NSprjfCalTool ball_{};
  NSprjfCtTlSet ballSet_{};
  NScmnfTarShp noSurfaces_{};
};

TEST_F(TraceMarksTest, MarkAndReleaseARangeEnd) {
  NSkvnfScnRng* r = Add(0, 3, 1.0, 2.0, 2, 2);
  NSkvnfCLPoint p = PointAt(0, 3, r->clpEdS);
  NSkvnxCLNo = 12;
  ASSERT_EQ(NSkvnChkTrsFg(1, ucr_, &p, 4), 0);
  EXPECT_EQ(r->clpEdS.trcFlg, 1);
  EXPECT_EQ(r->clpEdS.trcIdx, 4);
  EXPECT_EQ(r->clpEdS.lin, 12);
  EXPECT_EQ(r->clpStS.trcFlg, 0);
  NSkvnxCLNo = 13;
  ASSERT_EQ(NSkvnChkTrsFg(0, ucr_, &p, 99), 0);  // release keeps index and line
  EXPECT_EQ(r->clpEdS.trcFlg, 0);
  EXPECT_EQ(r->clpEdS.trcIdx, 4);
  EXPECT_EQ(r->clpEdS.lin, 12);
  ASSERT_EQ(NSkvnChkTrsFg(1, ucr_, &p, 6), 0);   // marking again overwrites
  EXPECT_EQ(r->clpEdS.trcIdx, 6);
  EXPECT_EQ(r->clpEdS.lin, 13);
  EXPECT_EQ(NSkvnChkTrsFg(2, ucr_, &p, 1), -1);
  p.scnInfS.scnDir = 7;
  EXPECT_EQ(NSkvnChkTrsFg(1, ucr_, &p, 1), -2);
  p.scnInfS.scnDir = 1;
  p.clptS.type = 4;
  EXPECT_EQ(NSkvnChkTrsFg(1, ucr_, &p, 1), -3);
  p.clptS.type = 1;
  p.clptS.no = 3;  // no such range
  EXPECT_EQ(NSkvnChkTrsFg(1, ucr_, &p, 1), -1);
}

TEST_F(TraceMarksTest, SetTrsFgMarksUntilAnEndIsAlreadyTraced) {
  Add(1, 2, 1.0, 2.0, 2, 2);
  Add(1, 2, 3.0, 4.0, 2, 2);
  NSkvnfScnRng* a = &Line(1, 2)->rngSP[0];
  NSkvnfScnRng* b = &Line(1, 2)->rngSP[1];
  NSkvnfCLPtInf infs[3] = {a->clpStS, b->clpEdS, a->clpEdS};
  infs[2].type = 7;  // passed over
  const NSkvnfScnInf line{2, 3, 0, 2.0};
  NSkvnxCLNo = 4;
  const int all[2] = {0, 2};
  ASSERT_EQ(NSkvnSetTrsFg(ucr_, line, 3, infs, all, 9), 0);
  EXPECT_EQ(a->clpStS.trcFlg, 1);
  EXPECT_EQ(a->clpStS.trcIdx, 9);
  EXPECT_EQ(b->clpEdS.lin, 4);
  EXPECT_EQ(a->clpEdS.trcFlg, 0);
  // b's start is new, a's start already traced: 1, b's start stays marked.
  NSkvnfCLPtInf again[2] = {b->clpStS, a->clpStS};
  const int both[2] = {0, 1};
  EXPECT_EQ(NSkvnSetTrsFg(ucr_, line, 2, again, both, 2), 1);
  EXPECT_EQ(b->clpStS.trcFlg, 1);
  EXPECT_EQ(a->clpStS.trcIdx, 9);
  NSkvnfScnInf none{2, 7, 0, 0.0};
  NSkvnfCLPtInf t5 = a->clpStS;
  t5.type = 5;
  EXPECT_EQ(NSkvnSetTrsFg(ucr_, none, 1, &t5, both, 1), 2);
  EXPECT_EQ(NSkvnSetTrsFg(ucr_, none, 1, infs, both, 1), -2);
  EXPECT_EQ(NSkvnSetTrsFg(ucr_, line, 0, infs, both, 1), -1);
  EXPECT_EQ(NSkvnSetTrsFg(nullptr, line, 1, infs, both, 1), -1);
}

TEST_F(TraceMarksTest, OpenLineEndsReachTheAreaLinesWithinTwoPitches) {
  NSkvnfScnRng* r = Add(0, 3, 2.2, 3.4, 2, 2);
  NSkvnfOffAreaDat* oad = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(1, 4, &oad), 0);
  NSkvnfUnCutRng* lines[4] = {oad->basLinSP, oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
  auto end = [](NSkvnfUnCutRng* l, double x, double y, int clip, int trc) {
    EXPECT_EQ(NSkvnGetMemRG(l), 0);
    NSkvnfCLPtInf& e = l->rngSP[l->numRng - 1].clpStS;
    e.no = l->numRng - 1;
    e.type = 1;
    e.clip = clip;
    e.trcFlg = static_cast<std::uint8_t>(trc);
    e.pntS[0] = x;
    e.pntS[1] = y;
    l->rngSP[l->numRng - 1].clpEdS.clip = 1;
    return l->numRng - 1;
  };
  end(lines[0], 2.0, 3.0, 2, 0);                        // base line: never searched
  const int head = end(lines[1], 0.9, 3.1, 2, 0);  // 1.30 from the head
  end(lines[1], 0.5, 3.0, 2, 0);                        // farther
  end(lines[2], 1.9, 3.0, 2, 1);                        // traced
  end(lines[2], 2.1, 3.05, 1, 0);                       // not clipped
  const int tail = end(lines[3], 4.5, 3.2, 5, 0);  // 1.12 from the tail
  end(lines[3], 6.0, 3.0, 2, 0);                        // beyond two pitches
  NSkvnfCLData* t = Line3({&r->clpStS, &r->clpEdS});
  NSkvnxCLNo = 5;
  NSkvnxOfstSideFlg = 1;
  ASSERT_EQ(NSkvnSetAreBD(ucr_, oad, &t), 0);
  NSkvnfCLPoint* first = t->clPntSP;
  NSkvnfCLPoint* last = first;
  while (last->nxtSP != nullptr) last = last->nxtSP;
  EXPECT_EQ(first->clptS.pntS[0], 0.9);
  EXPECT_EQ(first->clptS.type, 4);
  EXPECT_EQ(first->clptS.trcFlg, 1);
  EXPECT_EQ(first->clptS.lin, 5);
  EXPECT_EQ(first->no, 0);
  EXPECT_EQ(last->clptS.pntS[0], 4.5);
  EXPECT_EQ(last->no, 3);
  EXPECT_EQ(lines[1]->rngSP[head].clpStS.trcFlg, 1);
  EXPECT_EQ(lines[3]->rngSP[tail].clpStS.trcFlg, 1);
  EXPECT_EQ(lines[3]->rngSP[tail].clpStS.lin, 5);
  // A second call finds nothing more within reach except the farther assist
  // end at the head.
  const int before = t->numclp;
  ASSERT_EQ(NSkvnSetAreBD(ucr_, oad, &t), 0);
  EXPECT_EQ(t->clPntSP->clptS.pntS[0], 0.5);
  EXPECT_GE(t->numclp, before + 1);
  EXPECT_EQ(NSkvnFreTrsLn(t), 0);
  // Two-way offset: the assist line is left out; nothing else in reach.
  NSkvnxOfstSideFlg = 2;
  t = Line3({&r->clpStS, &r->clpEdS});
  end(lines[1], 1.5, 3.0, 2, 0);
  ASSERT_EQ(NSkvnSetAreBD(ucr_, oad, &t), 0);
  EXPECT_EQ(t->numclp, 2);
  EXPECT_EQ(t->clPntSP->clptS.pntS[0], 2.2);
  EXPECT_EQ(NSkvnSetAreBD(nullptr, oad, &t), -1);
  EXPECT_EQ(NSkvnFreTrsLn(t), 0);
  NSkvnfCLData empty{};
  NSkvnfCLData* e = &empty;
  EXPECT_EQ(NSkvnSetAreBD(ucr_, oad, &e), -2);
  for (NSkvnfUnCutRng* l : lines) {
    if (l->rngSP != nullptr) BmFreeArea(l->rngSP);
    BmFreeArea(l);
  }
  BmFreeArea(oad->offPntsSP);
  BmFreeArea(oad);
}

TEST_F(TraceMarksTest, ConversionRefusalsGiveBackEverything) {
  NSkvnfScnRng* r = Add(0, 3, 2.2, 3.4, 2, 2);
  NSkvnfCLData* t = Line3({&r->clpStS, &r->clpEdS});
  NSplbfPthPts pth{};
  NSkvnfCLInfHed* inf = nullptr;
  NSplbfEltPPts* lastElt = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCnvTrsCL(0, nullptr, ucr_, 1, 1, &inf, &t, &lastElt), -1);
  EXPECT_EQ(NSkvnCnvTrsCL(0, &pth, ucr_, 1, 1, nullptr, &t, &lastElt), -1);
  EXPECT_EQ(NSkvnCnvTrsCL(0, &pth, nullptr, 1, 1, &inf, &t, &lastElt), -1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n[NSkvnCnvTrsCL ERROR(-1)] Input Parameter\n"), std::string::npos);
  // An empty list converts to nothing.
  NSkvnfCLData* none = nullptr;
  EXPECT_EQ(NSkvnCnvTrsCL(1, &pth, ucr_, 1, 1, nullptr, &none, &lastElt), 0);
  EXPECT_EQ(pth.numEltPPts, 0);
  // A failing projection stops the conversion; the line stays in the list.
  const int st = NSkvnCnvTrsCL(0, &pth, ucr_, 1, 1, &inf, &t, &lastElt);
  if (st != 0) {
    EXPECT_EQ(st, -5);
    EXPECT_EQ(inf, nullptr);
    EXPECT_EQ(lastElt, nullptr);
    ASSERT_NE(t, nullptr);
  }
  EXPECT_EQ(NSkvnFreTrsLn(t), 0);
  EXPECT_EQ(NSkvnFreTrsLn(nullptr), -1);
}

// With a calculation tool and a target shape (here one without surfaces,
// so every dropped point keeps its height), a rising trace line converts
// into one CL element path from its first to its last end, and a CL info
// entry of its level.
TEST_F(TraceMarksTest, RisingTraceLineConvertsIntoCL) {
  NSkvnfCalCnd* cal = UseBall();
  NSkvnfScnRng* r = Add(0, 3, 1.0, 4.0, 2, 2, 0.0, 1.5);
  NSkvnfCLData* t = Line3({&r->clpStS, &r->clpEdS});
  NSplbfPthPts pth{};
  NSkvnfCLInfHed* inf = nullptr;
  NSplbfEltPPts* lastElt = nullptr;
  ASSERT_EQ(NSkvnCnvTrsCL(0, &pth, ucr_, 2, 1, &inf, &t, &lastElt), 0);
  ASSERT_EQ(pth.numEltPPts, 1);
  NSplbfEltPPts* e = pth.eltPPtsSP;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(lastElt, e);
  // The insertion points lie on the straight line, so the thinning of the
  // path leaves its two ends.
  ASSERT_EQ(e->numPnt, 2);
  EXPECT_EQ(e->pntsSP[0].cpntA[0], 1.0);
  EXPECT_EQ(e->pntsSP[1].cpntA[0], 4.0);
  EXPECT_EQ(e->pntsSP[1].cpntA[2], 1.5);
  ASSERT_NE(inf, nullptr);
  ASSERT_EQ(inf->numCL, 1);
  EXPECT_EQ(inf->clInfA[0].Lvl, 2);
  EXPECT_EQ(inf->clInfA[0].clPtrSP, e);
  EXPECT_EQ(cal->dist, trstest::kDist);
  EXPECT_EQ(ball_.r1, 2.5);
  BmFreeArea(e->pntsSP);
  BmFreeArea(e);
  EXPECT_EQ(NSkvnFreTrsLn(t), 0);
  for (int i = 0; i < inf->numCL; ++i) {
    if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
  }
  BmFreeArea(inf->clInfA);
  BmFreeArea(inf);
}

// A trace line whose CL has no length in plan (a rise straight up a wall
// the scan plane lies in, or one point) is dropped: no CL, no CL info, the
// line freed and both its range ends marked traced. One that moves in plan
// stays.
struct PlanLengthCase {
  const char* name;
  double a, b;    // the range ends along x line 3
  double za, zb;  // and their heights
  bool kept;
};

TEST_F(TraceMarksTest, TraceLineWithoutPlanLengthMakesNoCL) {
  const PlanLengthCase cases[] = {
      {"rising across the line stays", 1.0, 4.0, 0.0, 1.5, true},
      {"straight up by 0.63 is dropped", 2.0, 2.0, -6.37, -5.74, false},
      {"straight up within 0.001 in plan is dropped", 2.0, 2.0009, 0.0, 2.0, false},
      {"one point is dropped", 2.0, 2.0, 0.5, 0.5, false},
  };
  UseBall();
  for (const PlanLengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRanges();
    NSkvnfScnRng* r = Add(0, 3, c.a, c.b, 2, 2, c.za, c.zb);
    NSkvnfCLData* t = Line3({&r->clpStS, &r->clpEdS});
    NSplbfPthPts pth{};
    NSkvnfCLInfHed* inf = nullptr;
    NSplbfEltPPts* lastElt = nullptr;
    ASSERT_EQ(NSkvnCnvTrsCL(0, &pth, ucr_, 2, 1, &inf, &t, &lastElt), 0);
    r = &Line(0, 3)->rngSP[0];
    if (c.kept) {
      EXPECT_EQ(pth.numEltPPts, 1);
      ASSERT_NE(inf, nullptr);
      EXPECT_EQ(inf->numCL, 1);
      EXPECT_NE(t, nullptr);
    } else {
      EXPECT_EQ(pth.numEltPPts, 0);
      EXPECT_EQ(pth.eltPPtsSP, nullptr);
      EXPECT_EQ(lastElt, nullptr);
      EXPECT_EQ(inf, nullptr);
      EXPECT_EQ(t, nullptr);
      EXPECT_EQ(r->clpStS.trcFlg, 1);
      EXPECT_EQ(r->clpEdS.trcFlg, 1);
    }
    if (NSplbfEltPPts* e = pth.eltPPtsSP; e != nullptr) {
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
    }
    if (t != nullptr) {
      EXPECT_EQ(NSkvnFreTrsLn(t), 0);
    }
    if (inf != nullptr) {
      for (int i = 0; i < inf->numCL; ++i) {
        if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
      }
      BmFreeArea(inf->clInfA);
      BmFreeArea(inf);
    }
  }
}

}  // namespace
