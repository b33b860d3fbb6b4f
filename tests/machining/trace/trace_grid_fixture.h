// A small scan grid for the trace walk tests: pitch 1 from the origin, x
// scan lines 0..7 at y = n and y scan lines 0..7 at x = m, an uncut region
// over all of them whose ranges each test lays down, DISTANCE 0.01,
// TOLERANCE 0.005 (grid tolerance 0.0075).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace trstest {

constexpr double kDist = 0.01;
constexpr double kTol = 0.005;

class GridTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    saved_ = Saved{NSkvnxScnPth, {NSkvnxScnBasS[0], NSkvnxScnBasS[1], NSkvnxScnBasS[2]},
                   NSkvnxKoshiTol, NSkvnxCLNo, NSkvnxOfstSideFlg, NSkvnxDbgMode};
    NSkvnxCLNo = 0;
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {8, 8}};
    NSkvnxScnPth = 1.0;
    NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = NSkvnxScnBasS[2] = 0.0;
    NSkvnxPrmSet.calCndSP->dist = kDist;
    NSkvnxPrmSet.calCndSP->dist2 = kDist * kDist;
    NSkvnxPrmSet.calCndSP->tol = kTol;
    NSkvnxKoshiTol = 1.5 * kTol;
    NSkvnxPrmSet.slvPrmSP->areTyp = 1;
    NSkvnxTrsStPtInf = nullptr;
    NSkvnxTrsStExstFlg = 0;
    const std::int32_t xs[2] = {0, 7}, ys[2] = {0, 7};
    ASSERT_EQ(NSkvnMakUcr00(1, xs, ys, &ucr_), 0);
    for (int i = 0; i < 8; ++i) {
      ucr_->xScnSP[i].scnInf = NSkvnfScnInf{i, 1, 0, static_cast<double>(i)};
      ucr_->yScnSP[i].scnInf = NSkvnfScnInf{i, 3, 0, static_cast<double>(i)};
    }
  }
  void TearDown() override {
    if (ucr_ != nullptr) {
      EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
    }
    ucr_ = nullptr;
    NSkvnxTrsStPtInf = nullptr;
    NSkvnxTrsStExstFlg = 0;
    NSkvnxScnPth = saved_.pitch;
    for (int k = 0; k < 3; ++k) NSkvnxScnBasS[k] = saved_.base[k];
    NSkvnxKoshiTol = saved_.koshiTol;
    NSkvnxCLNo = saved_.clNo;
    NSkvnxOfstSideFlg = saved_.sideFlg;
    NSkvnxDbgMode = saved_.dbgMode;
    MchTest::TearDown();
  }
  // Removes every range of the region.
  void ClearRanges() {
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < 8; ++no) {
        NSkvnfUnCutRng* l = Line(fam, no);
        if (l->rngSP != nullptr) BmFreeArea(l->rngSP);
        l->rngSP = nullptr;
        l->numRng = 0;
      }
    }
  }
  NSkvnfUnCutRng* Line(int fam, int no) { return fam == 0 ? &ucr_->xScnSP[no] : &ucr_->yScnSP[no]; }
  // A range on line no of family fam (0 x line, 1 y line) whose clipped ends
  // lie at a and b along the line, with clip codes cs and ce.
  NSkvnfScnRng* Add(int fam, int no, double a, double b, int cs, int ce, double za = 0.0,
                    double zb = 0.0) {
    NSkvnfUnCutRng* l = Line(fam, no);
    const int idx = l->numRng;
    EXPECT_EQ(NSkvnGetMemRG(l), 0);  // counts the new range
    NSkvnfScnRng* r = &l->rngSP[idx];
    auto set = [&](NSkvnfCLPtInf* e, int type, double s, int clip, double z) {
      e->no = idx;
      e->type = type;
      e->clip = clip;
      e->trcIdx = -1;
      e->trcFlg = 0;
      e->useFlg = 1;
      e->pntS[0] = fam == 0 ? s : no;
      e->pntS[1] = fam == 0 ? no : s;
      e->pntS[2] = z;
    };
    set(&r->clpStS, 1, a, cs, za);
    set(&r->clpEdS, 2, b, ce, zb);
    r->rngStS = r->clpStS;
    r->rngEdS = r->clpEdS;
    return r;
  }
  // A CL point standing for range end e of line no of family fam.
  static NSkvnfCLPoint PointAt(int fam, int no, const NSkvnfCLPtInf& e) {
    NSkvnfCLPoint p{};
    p.no = 2;
    p.scnInfS = NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0,
                             static_cast<double>(no)};
    p.scnInf2S = NSkvnfScnInf{0, 7, 0, -1.0e9};
    p.clptS = e;
    return p;
  }
  // The two ends a ball of radius rad about (x, y, 0) leaves on a run of
  // scan points (parameters 0 to n - 1), made by the clip sweep itself; false
  // when the sweep does not give exactly one range.
  static bool BallClipEnds(const std::vector<std::array<double, 3>>& pts, double x, double y,
                           double rad, NSkvnfCLPtInf* st, NSkvnfCLPtInf* ed) {
    const double par[2] = {0.0, static_cast<double>(pts.size() - 1)};
    NSkvnfSphFig ball{};
    ball.rad = rad;
    ball.orgS[0] = x;
    ball.orgS[1] = y;
    auto run = std::make_unique<double[][3]>(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      for (int k = 0; k < 3; ++k) run[i][k] = pts[i][k];
    }
    int n = 0;
    NSkvnfScnRng* r = nullptr;
    const int st0 = NSkvnClpScnCS(static_cast<int>(pts.size()), run.get(), par, 0, NSkvncSphKind,
                                  nullptr, &ball, &n, &r);
    const bool one = st0 == 0 && n == 1;
    if (one) {
      *st = r[0].clpStS;
      *ed = r[0].clpEdS;
    }
    if (r != nullptr) BmFreeArea(r);
    return one;
  }
  // A line of copies of pts on the memory manager (the steps that delete
  // points free them), and its release.
  static NSkvnfCLData HeapLine(const std::vector<NSkvnfCLPoint>& pts, int closed, int clno) {
    NSkvnfCLData t{};
    NSkvnfCLPoint* prev = nullptr;
    for (const NSkvnfCLPoint& q : pts) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
      *p = q;
      p->preSP = prev;
      p->nxtSP = nullptr;
      if (prev != nullptr) prev->nxtSP = p;
      if (t.clPntSP == nullptr) t.clPntSP = p;
      prev = p;
    }
    t.numclp = static_cast<std::int32_t>(pts.size());
    t.clsflg = closed;
    t.clno = clno;
    return t;
  }
  static void FreeHeapLine(NSkvnfCLData* t) {
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr;) {
      NSkvnfCLPoint* n = p->nxtSP;
      BmFreeArea(p);
      p = n;
    }
    *t = NSkvnfCLData{};
  }
  NSkvnfUnCutRegion* ucr_ = nullptr;

 private:
  // Run settings the tests change, given back at the end.
  struct Saved {
    double pitch;
    double base[3];
    double koshiTol;
    std::int32_t clNo, sideFlg, dbgMode;
  } saved_{};
};

}  // namespace trstest
