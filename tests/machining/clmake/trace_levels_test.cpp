// Trace CL by offset level: the offset lines as level 1, the level loop and
// its stop rules, on a flat scan region built in the test whose ranges the
// clipping by the offset lines leaves empty, so that level 2 makes no CL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/clip_region_fixture.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/trace_walk_fixture.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/test_dirs.h"

namespace {

using P2 = std::array<double, 2>;
constexpr int kLines = 20;

// A closed element path through the given points.
NSplbfEltPPts* Loop(const std::vector<P2>& xy) { return pocketscene::ClosedPath(xy); }

// A square pocket with a square island: two offset lines chained as the
// area hands them over.
NSplbfEltPPts* PocketOffsetLines() {
  NSplbfEltPPts* outer = Loop({{1.0, 1.0}, {10.0, 1.0}, {10.0, 10.0}, {1.0, 10.0}});
  NSplbfEltPPts* island = Loop({{4.0, 4.0}, {4.0, 7.0}, {7.0, 7.0}, {7.0, 4.0}});
  outer->nextSP = island;
  return outer;
}

// kLines x and y scan lines of pitch 1 in the plane z = 0 whose ranges are
// their stretches inside the shape (rectangles, inside where an odd number
// hold the point); an empty shape leaves no range.
struct PocketRegion {
  std::vector<NSkvnfUnCutRng> x, y;
  NSkvnfUnCutRegion ucr{};
  explicit PocketRegion(const walktest::Shape& shape) : x(kLines), y(kLines) {
    for (int i = 0; i < kLines; ++i) {
      std::vector<NSkvnfScnRng> rx, ry;
      for (const auto& v : walktest::Stretches(shape, true, i, kLines - 1))
        rx.push_back(cliptest::Range(1, i, v.first, v.second));
      for (const auto& v : walktest::Stretches(shape, false, i, kLines - 1))
        ry.push_back(cliptest::Range(3, i, v.first, v.second));
      cliptest::FillLine(&x[i], 1, i, kLines, rx);
      cliptest::FillLine(&y[i], 3, i, kLines, ry);
      x[i].scnInf.pthNo = y[i].scnInf.pthNo = i;
    }
    ucr.numScnX = ucr.numScnY = kLines;
    ucr.xScnNoA[1] = ucr.yScnNoA[1] = kLines - 1;
    ucr.xScnSP = x.data();
    ucr.yScnSP = y.data();
  }
  ~PocketRegion() {
    mch::ClpBoxesFree(&ucr);  // the boxes the clip kept of the lines
    for (auto& s : x) cliptest::FreeLine(&s);
    for (auto& s : y) cliptest::FreeLine(&s);
  }
};

class TraceLevels : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    saved_ = Saved{NSkvnxCLNo, NSkvnxOffLvl, NSkvnxDbgMode, NSkvnxCLStop, NSkvnxCSmoothFlg,
                   NSkvnxClipStatus, NSkvnxOffSetFlag, NSkvnxDbgSCCnt[0], NSkvnxScnPth, NSkvnxScnPth2,
                   {}};
    std::memcpy(saved_.rad, NSkvnxSwpRadA, sizeof saved_.rad);
    NSkvnxDbgMode = 1;  // DBGMODE OFF
    NSkvnxBndHldFlg = 0;  // BOND_HOLD OFF
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {kLines, kLines}};
    NSkvnxScnPth2 = NSkvnxScnPth * NSkvnxScnPth;  // as the run sets it
    // The trace places its points on the grid from the run's scan base.
    NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = 0.0;
    NSkvnxCLStop = 0;
    NSkvnxCSmoothFlg = 0;
    NSkvnxSwpRadA[0] = 2.0;
    NSkvnxSwpRadA[1] = 2.5;
    NSkvnxSwpRadA[2] = 0.5;
    NSkvnxSwpRadA[3] = 1.0;
    region_ = std::make_unique<PocketRegion>(walktest::Shape{});
  }
  void TearDown() override {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : loose_, pth_, inf_);
    pth_ = nullptr;
    inf_ = nullptr;
    loose_ = nullptr;
    region_.reset();
    NSkvnxCLNo = saved_.clNo;
    NSkvnxOffLvl = saved_.level;
    NSkvnxDbgMode = saved_.dbgMode;
    NSkvnxCLStop = saved_.clStop;
    NSkvnxCSmoothFlg = saved_.corner;
    NSkvnxClipStatus = saved_.clipStatus;
    NSkvnxOffSetFlag = saved_.offSetFlag;
    NSkvnxDbgSCCnt[0] = saved_.sLoop;
    NSkvnxScnPth = saved_.scnPitch;
    NSkvnxScnPth2 = saved_.scnPitch2;
    std::memcpy(NSkvnxSwpRadA, saved_.rad, sizeof saved_.rad);
    ClTest::TearDown();
  }
  // Run values the trace CL and these tests change, given back at the end.
  struct Saved {
    std::int32_t clNo, level, dbgMode, clStop, corner, clipStatus, offSetFlag, sLoop;
    double scnPitch, scnPitch2;
    double rad[4];
  } saved_{};
  int Run() {
    loose_ = PocketOffsetLines();
    first_ = loose_;
    second_ = loose_->nextSP;
    const int st = NSkvnMakTrsCL(&region_->ucr, loose_, nullptr, nullptr, &pth_, &inf_);
    if (pth_ != nullptr) loose_ = nullptr;
    return st;
  }
  pocketscene::FlatBall ball_;
  std::unique_ptr<PocketRegion> region_;
  NSplbfEltPPts* loose_ = nullptr;  // offset lines the CL paths did not take
  NSplbfEltPPts *first_ = nullptr, *second_ = nullptr;
  NSplbfPthPts* pth_ = nullptr;
  NSkvnfCLInfHed* inf_ = nullptr;
};

struct StopCase {
  const char* name;
  int corner;      // CORNER ON (1) or OFF (0)
  int clStop;      // CLSTOP
  int status;      // of NSkvnMakTrsCL
  int baseType;    // CL type of the offset lines
};
const StopCase kStops[] = {
    {"corner off, no stop", 0, 0, 0, NSkvncCLPitch},
    {"corner on, no stop", 1, 0, 0, NSkvncCLSmooth},
    {"stop at the level that made nothing", 0, 2, 999, NSkvncCLPitch},
    {"stop level beyond the last level", 0, 3, 0, NSkvncCLPitch},
    {"corner on, stop at level 2", 1, 2, 999, NSkvncCLSmooth},
    // CLSTOP 1 stops after the offset lines only in DBGMODE.
    {"stop 1 without debug mode", 0, 1, 0, NSkvncCLPitch},
};

// The offset lines become the CL of level 1 in chain order, the level that
// makes no CL still runs its half-pitch step and the re-making, and the
// loop ends there (or stops with 999 when CLSTOP names it).
TEST_F(TraceLevels, OffsetLinesAreLevelOneAndAnEmptyLevelEndsTheLoop) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    NSkvnxCSmoothFlg = c.corner;
    NSkvnxCLStop = c.clStop;
    ASSERT_EQ(Run(), c.status);
    ASSERT_NE(pth_, nullptr);
    ASSERT_NE(inf_, nullptr);
    EXPECT_EQ(pth_->numEltPPts, 2);
    EXPECT_EQ(pth_->eltPPtsSP, first_);
    EXPECT_EQ(first_->nextSP, second_);
    EXPECT_EQ(second_->nextSP, nullptr);
    EXPECT_EQ(first_->pntdir, 1);
    EXPECT_EQ(first_->islflg, 1);
    ASSERT_EQ(inf_->numCL, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(inf_->clInfA[i].Lvl, 1);
      EXPECT_EQ(inf_->clInfA[i].clType, c.baseType);
      EXPECT_EQ(inf_->clInfA[i].clPtrSP, i == 0 ? first_ : second_);
    }
    // Level 2 was made (and made nothing); no work CL is left behind.
    EXPECT_EQ(NSkvnxOfsLvl, 2);
    for (int i = 0; i < inf_->numCL; ++i) EXPECT_NE(inf_->clInfA[i].clType, NSkvncCLWork);
  }
}

// CLSTOP 1 in debug mode ends right after the offset lines with 999: no
// level 2 is begun, and the debug data file is still written.
TEST_F(TraceLevels, StopOneInDebugModeEndsAfterTheOffsetLines) {
  std::filesystem::create_directories("path");
  NSkvnxDbgMode = 0;  // DBGMODE ON
  NSkvnxCLStop = 1;
  testing::internal::CaptureStdout();
  const int st = Run();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 999);
  ASSERT_NE(inf_, nullptr);
  ASSERT_EQ(inf_->numCL, 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(inf_->clInfA[i].Lvl, 1);
  EXPECT_EQ(NSkvnxOfsLvl, 1);
  EXPECT_EQ(first_->pntdir, 1);
  EXPECT_EQ(first_->islflg, 1);
  EXPECT_TRUE(korvan_test::FileExists("path/DebugFile"));
}

// One pass of a level on the empty region: the clipping and the trace make
// no CL, so the pass reports 1; without a CL of the level before there is
// no trace base point.
TEST_F(TraceLevels, PassWithoutNewCLAndTraceWithoutBasePoint) {
  loose_ = PocketOffsetLines();
  ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  NSplbfEltPPts* second = loose_->nextSP;
  loose_->nextSP = nullptr;
  ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, loose_), 0);
  ASSERT_EQ(NSkvnAddCLLst(&pth_, loose_, second), 0);
  loose_ = nullptr;
  ASSERT_EQ(NSkvnMkCLInfo(&inf_, 1, NSkvncCLPitch, nullptr, pth_->eltPPtsSP), 0);
  ASSERT_EQ(NSkvnMkCLInfo(&inf_, 1, NSkvncCLPitch, nullptr, second), 0);
  NSkvnxClipStatus = -10;
  EXPECT_EQ(NSkvnClpTrsOP(pth_, &region_->ucr, nullptr, nullptr, &inf_, 2, 2, NSkvncCLPitch), 1);
  EXPECT_EQ(NSkvnOffSetCL(pth_, &region_->ucr, nullptr, nullptr, &inf_, 2, NSkvncCLPitch), 0);
  EXPECT_EQ(NSkvnMakTrsLN(0, pth_, &region_->ucr, nullptr, nullptr, &inf_, 2, NSkvncCLPitch), 0);
  EXPECT_EQ(inf_->numCL, 2);
  // Level 4 grows from level 3, which holds no CL.
  EXPECT_EQ(NSkvnMakTrsLN(0, pth_, &region_->ucr, nullptr, nullptr, &inf_, 4, NSkvncCLPitch), -11);
  // Offset CL for uncut regions grow only from additional or offset CL.
  EXPECT_EQ(NSkvnMakTrsLN(0, pth_, &region_->ucr, nullptr, nullptr, &inf_, 2, NSkvncOfsUcrCL), -11);
}

// Missing inputs are refused before anything is made.
TEST_F(TraceLevels, MissingInputsAreRefused) {
  struct InCase {
    const char* name;
    bool ucr, ofs;
    int areaType, bondHold;
  };
  const InCase cases[] = {
      {"no uncut region", false, true, 3, 0},
      {"no offset lines", true, false, 3, 0},
      {"RECT without offset area data", true, true, 1, 0},
      {"RING without offset area data", true, true, 2, 0},
      {"BOND_HOLD without boundary lines", true, true, 3, 1},
  };
  for (const InCase& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.areTyp = static_cast<std::uint8_t>(c.areaType);
    NSkvnxBndHldFlg = c.bondHold;
    NSplbfEltPPts* ofs = c.ofs ? PocketOffsetLines() : nullptr;
    EXPECT_EQ(NSkvnMakTrsCL(c.ucr ? &region_->ucr : nullptr, ofs, nullptr, nullptr, &pth_, &inf_),
              -1);
    EXPECT_EQ(pth_, nullptr);
    EXPECT_EQ(inf_, nullptr);
    if (ofs != nullptr) {
      BmFreeArea(ofs->nextSP->pntsSP);
      BmFreeArea(ofs->nextSP);
      BmFreeArea(ofs->pntsSP);
      BmFreeArea(ofs);
    }
  }
  slv_.areTyp = 3;
  NSkvnxBndHldFlg = 0;
  EXPECT_EQ(NSkvnClpTrsOP(nullptr, &region_->ucr, nullptr, nullptr, &inf_, 2, 2, 1), -1);
  NSplbfPthPts pth{};
  EXPECT_EQ(NSkvnClpTrsOP(&pth, nullptr, nullptr, nullptr, &inf_, 2, 2, 1), -1);
  EXPECT_EQ(NSkvnOffSetCL(&pth, &region_->ucr, nullptr, nullptr, nullptr, 2, 1), -1);
  // The trace needs an existing CL info list.
  EXPECT_EQ(NSkvnMakTrsLN(0, &pth, &region_->ucr, nullptr, nullptr, &inf_, 2, 1), -1);
}


// A failure in the clipping of the area lines of a RECT area fails the
// pass (-5) instead of leaving the area lines half cut behind a success:
// every pool request of the pass is failed in turn, and each failure that
// lands in the area-line clip must come back as -5.
TEST_F(TraceLevels, FailedAreaLineClipFailsThePass) {
  slv_.areTyp = 1;  // RECT
  NSkvnfUnCutRng areaLine{};
  NSkvnfOffAreaDat oad{};
  oad.arType = 1;
  oad.numLine = 2;
  oad.astLinSP = &areaLine;
  // One pitch CL of level 1 across the middle of the area line's range.
  NSplbfEltPPts* cl = Loop({{5.0, 0.0}, {5.0, 10.0}});
  cl->numPnt = 2;
  ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, cl), 0);
  ASSERT_EQ(NSkvnMkCLInfo(&inf_, 1, NSkvncCLPitch, nullptr, cl), 0);
  NSkvnxClipStatus = -10;
  int inAreaClip = 0;
  for (std::int64_t k = 1;; ++k) {
    cliptest::FreeLine(&areaLine);
    cliptest::FillLine(&areaLine, 1, 5.0, kLines, {cliptest::Range(1, 5.0, 2.0, 9.0)});
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnOffSetCL(pth_, &region_->ucr, &oad, nullptr, &inf_, 2, NSkvncCLPitch);
    const bool fired = BmFailFired();
    BmFailNth(0);
    const std::string out = testing::internal::GetCapturedStdout();
    if (!fired) {
      EXPECT_EQ(rc, 0);
      // The clip cut the range around the CL.
      EXPECT_GE(areaLine.numRng, 2);
      break;
    }
    if (out.find("[NSkvnMakAreBD ERROR]") != std::string::npos) {
      ++inAreaClip;
      EXPECT_EQ(rc, -5) << "request " << k << "\n" << out;
    }
  }
  EXPECT_GT(inAreaClip, 0);
  cliptest::FreeLine(&areaLine);
}

// Distance in the plane from (x, y) to the tool centres of an element path
// taken as a polyline.
double DistToCL(const NSplbfEltPPts* e, double x, double y) {
  std::vector<P2> poly;
  for (int k = 0; k < e->numPnt; ++k) poly.push_back({e->pntsSP[k].cpntA[0], e->pntsSP[k].cpntA[1]});
  return cliptest::PolyDist(poly, x, y);
}

// The scan model of the flat region: one straight polyline per scan line
// of direction d (0 x, 1 y), points a quarter apart in the plane z = 0.
ucrtest::ScanSets::Lines FlatLines(int d) {
  ucrtest::ScanSets::Lines l;
  for (int j = 0; j < kLines; ++j) {
    std::vector<ucrtest::P3> cs;
    for (double t = 0.0; t <= kLines - 1 + 1e-9; t += 0.25)
      cs.push_back(d == 0 ? ucrtest::P3{t, double(j), 0.0} : ucrtest::P3{double(j), t, 0.0});
    l.push_back({ucrtest::Along(cs)});
  }
  return l;
}

struct PocketCase {
  const char* name;
  walktest::Shape shape;
  std::vector<std::vector<P2>> offsetLines;  // the boundary loops of the shape
  // CORNER OFF: a strip wider than the pitch is left (the innermost level's
  // middle, or where the levels part at an inner corner) and gets
  // half-pitch CL.
  bool middleLeft = false;
};
const PocketCase kPockets[] = {
    {"square", {{1.0, 1.0, 18.0, 18.0}}, {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 18.0}, {1.0, 18.0}}},
     true},
    {"L shape",
     {{1.0, 1.0, 18.0, 9.5}, {1.0, 9.5, 9.5, 18.0}},
     {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 9.5}, {9.5, 9.5}, {9.5, 18.0}, {1.0, 18.0}}},
     true},
    {"square with a square island",
     {{1.0, 1.0, 18.0, 18.0}, {7.5, 7.5, 11.5, 11.5}},
     {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 18.0}, {1.0, 18.0}},
      {{7.5, 7.5}, {7.5, 11.5}, {11.5, 11.5}, {11.5, 7.5}}},
     true},
};

// Flat pockets, path pitch 2 on a scan pitch of 1, CORNER OFF and ON: the
// levels step inwards by the pitch until one makes no CL; each level's CL
// keep the pitch from the level before, stay in the pocket, name parents
// of the level before, and together the CL cover the pocket. CORNER ON
// makes smoothed CL and leaves no work CL.
TEST_F(TraceLevels, PocketLevelsStepInByThePitch) {
  constexpr double kPitch = 2.0;
  for (const PocketCase& pc : kPockets) {
    for (int corner = 0; corner <= 1; ++corner) {
      SCOPED_TRACE(std::string(pc.name) + (corner == 1 ? ", CORNER ON" : ", CORNER OFF"));
      TearDown();
      SetUp();
      ball_.Use(&cal_);
      NSkvnxCSmoothFlg = corner;
      PocketRegion reg(pc.shape);
      ucrtest::ScanSets model(FlatLines(0), FlatLines(1));
      for (int i = 0; i < kLines; ++i) {
        reg.x[i].scnLinSP = &NSkvnxScnSetA[0]->scnLinA[i];
        reg.y[i].scnLinSP = &NSkvnxScnSetA[1]->scnLinA[i];
      }
      // Numbered as the offset stage numbers them: the CL of level 2 name
      // them as parents, which keeps an island's ring apart from the outer.
      NSplbfEltPPts* last = nullptr;
      int no = 0;
      for (const auto& loop : pc.offsetLines) {
        NSplbfEltPPts* e = Loop(loop);
        e->typnum = ++no;
        (last != nullptr ? last->nextSP : loose_) = e;
        last = e;
      }
      ASSERT_EQ(NSkvnMakTrsCL(&reg.ucr, loose_, nullptr, nullptr, &pth_, &inf_), 0);
      loose_ = nullptr;
      ASSERT_NE(inf_, nullptr);
      int top = 1;
      for (int i = 0; i < inf_->numCL; ++i) top = std::max(top, static_cast<int>(inf_->clInfA[i].Lvl));
      ASSERT_GE(top, 2) << "level 2 made no CL";
      auto clsOf = [&](int lvl) {
        std::vector<const NSkvnfCLInf*> v;
        for (int i = 0; i < inf_->numCL; ++i)
          if (inf_->clInfA[i].Lvl == lvl) v.push_back(&inf_->clInfA[i]);
        return v;
      };
      for (int lvl = 2; lvl <= top; ++lvl) {
        const auto prev = clsOf(lvl - 1);
        const auto cur = clsOf(lvl);
        ASSERT_FALSE(cur.empty()) << "level " << lvl;
        for (const NSkvnfCLInf* c : cur) {
          // CORNER OFF makes pitch CL and, beside a CL that no CL of the
          // next level follows, half-pitch CL; CORNER ON smoothed CL and
          // where material is left half-pitch, additional and offset CL.
          const bool pitchCL = c->clType == (corner == 1 ? NSkvncCLSmooth : NSkvncCLPitch);
          const bool extraCL = c->clType == NSkvncCLHalfP ||
                               (corner == 1 && (c->clType == NSkvncAddUcrCL ||
                                                c->clType == NSkvncOfsUcrCL));
          EXPECT_TRUE(pitchCL || extraCL) << "CL " << c->No << " type " << c->clType;
          const NSplbfEltPPts* e = c->clPtrSP;
          ASSERT_NE(e, nullptr);
          // The smoothed levels of CORNER ON keep between the pitch and
          // CORNER + pitch from their parents, with the check-region CL
          // between them; only their kinds are checked here.
          if (corner == 1) continue;
          for (int k = 0; k < e->numPnt; ++k) {
            const double x = e->pntsSP[k].cpntA[0], y = e->pntsSP[k].cpntA[1];
            EXPECT_TRUE(walktest::Inside(pc.shape, x, y)) << "CL " << c->No << " at " << x << "," << y;
            if (!pitchCL && c->clType != NSkvncCLHalfP) continue;
            const double step = pitchCL ? kPitch : 0.5 * kPitch;
            double near = 1.0e300;
            for (const NSkvnfCLInf* p : prev) {
              if (p->clType != NSkvncCLHalfP) near = std::min(near, DistToCL(p->clPtrSP, x, y));
            }
            // Where the CL of a level part, half-pitch CL lie between them.
            for (const NSkvnfCLInf* p : cur) {
              if (!pitchCL && p->clType != NSkvncCLHalfP)
                near = std::min(near, DistToCL(p->clPtrSP, x, y));
            }
            // Range ends lie at the step; chords across a rounded corner
            // sag a little inside it.
            EXPECT_GT(near, 0.75 * step) << "CL " << c->No << " point " << k;
            EXPECT_LT(near, step + 0.5) << "CL " << c->No << " point " << k;
          }
          if (c->parentP != nullptr) {
            for (int q = 1; q <= c->parentP[0]; ++q) {
              bool found = false;
              for (const NSkvnfCLInf* p : prev) found = found || p->No == c->parentP[q];
              for (const NSkvnfCLInf* p : cur)
                found = found || (c->clType == NSkvncCLHalfP && p->No == c->parentP[q]);
              EXPECT_TRUE(found) << "CL " << c->No << " parent " << c->parentP[q];
            }
          }
        }
      }
      for (int i = 0; i < inf_->numCL; ++i) EXPECT_NE(inf_->clInfA[i].clType, NSkvncCLWork);
      if (corner == 1) continue;
      // A middle strip that the innermost level leaves gets half-pitch CL.
      int halfPitch = 0;
      for (int i = 0; i < inf_->numCL; ++i) halfPitch += inf_->clInfA[i].clType == NSkvncCLHalfP;
      EXPECT_EQ(halfPitch > 0, pc.middleLeft);
      // Coverage on a fine grid: every point of the pocket within the pitch
      // (and the scan pitch of the grid the ranges live on) of some CL.
      for (double x = 1.0; x <= 18.0; x += 0.25) {
        for (double y = 1.0; y <= 18.0; y += 0.25) {
          if (!walktest::Inside(pc.shape, x, y)) continue;
          double near = 1.0e300;
          for (int i = 0; i < inf_->numCL; ++i)
            near = std::min(near, DistToCL(inf_->clInfA[i].clPtrSP, x, y));
          EXPECT_LE(near, kPitch + 1.0) << x << "," << y;
        }
      }
    }
  }
}

// A straight CL across the pocket along x = c.
NSplbfEltPPts* CrossLine(double c) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  e->numPnt = 2;
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, 2, sizeof(NSplbfPlyLPnt)));
  for (int i = 0; i < 2; ++i) {
    e->pntsSP[i].cpntA[0] = c;
    e->pntsSP[i].cpntA[1] = i == 0 ? -1.0 : kLines;
  }
  return e;
}

// The second corner pass gives back CORNER about the work CL; where the
// first pass stopped short of P + CORNER from the level before (as the
// contact spacing does at a fold), that would reach into what the level
// before covers at the pitch. The 3D offset takes that again; the 2D
// offset, whose first pass always sweeps P + CORNER, keeps the give-back.
TEST_F(TraceLevels, CornerGiveBackStopsAtThePitchFromTheLevelBefore) {
  struct Case {
    const char* name;
    std::int32_t dim;
    double start;  // where the ranges of the x lines begin after the pass
  };
  const Case cases[] = {{"3D offset", 2, 4.0}, {"2D offset", 1, 3.0}};
  const std::int32_t savedDim = NSkvnxAreDim;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    ball_.Use(&cal_);
    NSkvnxAreDim = k.dim;
    PocketRegion reg(walktest::Shape{{1.0, 1.0, 18.0, 18.0}});
    ucrtest::ScanSets model(FlatLines(0), FlatLines(1));
    for (int i = 0; i < kLines; ++i) {
      reg.x[i].scnLinSP = &NSkvnxScnSetA[0]->scnLinA[i];
      reg.y[i].scnLinSP = &NSkvnxScnSetA[1]->scnLinA[i];
    }
    // Level 1 on the pocket's edge x = 1; the first pass (P + CORNER =
    // 2.5) cuts to 3.5, where the work CL lies.
    NSplbfEltPPts* prev = CrossLine(1.0);
    NSplbfEltPPts* work = CrossLine(3.5);
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, prev), 0);
    ASSERT_EQ(NSkvnMkCLInfo(&inf_, 1, NSkvncCLSmooth, nullptr, prev), 0);
    NSkvnxClipStatus = -20;
    ASSERT_EQ(NSkvnOffSetCL(pth_, &reg.ucr, nullptr, nullptr, &inf_, 2, NSkvncCLWork), 0);
    ASSERT_EQ(NSkvnAddCLLst(&pth_, prev, work), 0);
    ASSERT_EQ(NSkvnMkCLInfo(&inf_, 2, NSkvncCLWork, nullptr, work), 0);
    // The level before now covers to 4 at the pitch (2): the work CL lies
    // 1.5 from it, less than P + CORNER, and the give-back about it (to 3)
    // would reach into that.
    for (int i = 0; i < 2; ++i) prev->pntsSP[i].cpntA[0] = 2.0;
    NSkvnxClipStatus = -30;
    ASSERT_EQ(NSkvnOffSetCL(pth_, &reg.ucr, nullptr, nullptr, &inf_, 2, NSkvncCLSmooth), 0);
    for (int j = 2; j <= 16; j += 7) {
      const NSkvnfUnCutRng& line = reg.x[j];
      double start = 1.0e9;
      for (int r = 0; r < line.numRng; ++r)
        if (line.rngSP[r].type != NSkvncRngDel) start = std::min(start, line.rngSP[r].clpStS.pntS[0]);
      EXPECT_NEAR(start, k.start, 1e-6) << "x line " << j;
    }
  }
  NSkvnxAreDim = savedDim;
}

// Pockets with acute corners and an island on scan lines of pitch 0.5 and
// 1, path pitch 2, CORNER 0.5, CORNER OFF and ON, against references worked
// out in the test: each CL of a level keeps its radius from the CL it is
// clipped by (pitch CL the pitch from the pitch CL of the level before;
// smoothed CL between the pitch and CORNER + pitch from the smoothed CL
// of the level before; half-pitch CL half the pitch from the CL they grew
// from; additional CL at least the pitch from the smoothed CL of their
// level and the level before), no CL leaves the pocket or enters the
// island, and every point of the pocket lies within the pitch and half a
// scan pitch of some CL (the ranges know the pocket only on the lines, and
// a remnant shorter than a scan pitch makes only a short line, which
// becomes no CL). Where the smoothed CL round an acute corner off, CORNER
// ON adds additional CL in it. The levels of the convex pockets and the
// island's ring are closed loops, also where a pocket's edges lie on scan
// lines.
TEST_F(TraceLevels, AcuteCornersAndIslandsAgainstDistanceReferences) {
  // Pitch and half-pitch CL keep their radius within TOLERANCE; smoothed
  // CL sag by chords across their rounded corners.
  constexpr double kPitch = 2.0, kCorner = 0.5, kTol = 0.05;
  const double tol = cal_.tol;
  struct CornerCase {
    const char* name;
    pocketscene::Pocket pocket;
    bool additional;  // CORNER ON must make additional CL
    bool closed;      // on scan lines of pitch 0.5 every level is closed loops
  };
  const CornerCase cases[] = {
      {"square", {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 18.0}, {1.0, 18.0}}}, false, true},
      {"square with a square island",
       {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 18.0}, {1.0, 18.0}},
        {{7.5, 7.5}, {7.5, 11.5}, {11.5, 11.5}, {11.5, 7.5}}},
       false, true},
      // Edges at 30 and 60 degrees from (1, 1): a corner of 30 degrees.
      {"kite with a 30 degree corner",
       {{{1.0, 1.0}, {18.0, 1.0 + 17.0 * std::tan(M_PI / 6.0)}, {18.0, 18.0},
         {1.0 + 17.0 * std::tan(M_PI / 6.0), 18.0}}},
       true, true},
      {"square with a narrow notch",
       {{{1.0, 1.0}, {18.0, 1.0}, {18.0, 18.0}, {1.0, 18.0}, {1.0, 10.0}, {12.0, 9.0}, {1.0, 8.0}}},
       true, false},
  };
  for (const CornerCase& cc : cases) {
    for (int run = 0; run < 4; ++run) {
      const int corner = run % 2;
      const double scanPitch = run < 2 ? 0.5 : 1.0;
      SCOPED_TRACE(std::string(cc.name) + (corner == 1 ? ", CORNER ON" : ", CORNER OFF") +
                   ", scan pitch " + std::to_string(scanPitch));
      TearDown();
      SetUp();
      ball_.Use(&cal_);
      NSkvnxCSmoothFlg = corner;
      pocketscene::Scene scene(cc.pocket, static_cast<int>(19.0 / scanPitch) + 1, scanPitch);
      loose_ = scene.OffsetLines();
      testing::internal::CaptureStdout();
      const int st = NSkvnMakTrsCL(scene.Region(), loose_, nullptr, nullptr, &pth_, &inf_);
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(st, 0);
      loose_ = nullptr;
      ASSERT_NE(inf_, nullptr);
      // The CL of level lvl and one of the given types.
      auto nearest = [&](double x, double y, int lvl, std::initializer_list<int> types) {
        double near = 1.0e300;
        for (int j = 0; j < inf_->numCL; ++j) {
          const NSkvnfCLInf& p = inf_->clInfA[j];
          if (p.Lvl == lvl && std::find(types.begin(), types.end(), p.clType) != types.end())
            near = std::min(near, pocketscene::DistToPath(p.clPtrSP, x, y));
        }
        return near;
      };
      const int pitchType = corner == 1 ? NSkvncCLSmooth : NSkvncCLPitch;
      auto isParent = [](const NSkvnfCLInf& c, int no) {
        if (c.parentP == nullptr) return c.preId == no;
        for (int q = 1; q <= c.parentP[0]; ++q)
          if (c.parentP[q] == no) return true;
        return false;
      };
      int counts[8] = {};
      for (int i = 0; i < inf_->numCL; ++i) {
        const NSkvnfCLInf& c = inf_->clInfA[i];
        ASSERT_GE(c.clType, 1);
        ASSERT_LE(c.clType, 7);
        ++counts[c.clType];
        if (c.Lvl < 2) continue;
        const NSplbfEltPPts* e = c.clPtrSP;
        ASSERT_NE(e, nullptr);
        if (cc.closed && scanPitch == 0.5 && c.clType == pitchType) {
          EXPECT_EQ(e->pntsSP[0].cpntA[0], e->pntsSP[e->numPnt - 1].cpntA[0]) << "CL " << c.No;
          EXPECT_EQ(e->pntsSP[0].cpntA[1], e->pntsSP[e->numPnt - 1].cpntA[1]) << "CL " << c.No;
        }
        for (int k = 0; k < e->numPnt; ++k) {
          const double x = e->pntsSP[k].cpntA[0], y = e->pntsSP[k].cpntA[1];
          SCOPED_TRACE("CL " + std::to_string(c.No) + " type " + std::to_string(c.clType) + " at " +
                       std::to_string(x) + "," + std::to_string(y));
          EXPECT_TRUE(pocketscene::Inside(cc.pocket, x, y));
          switch (c.clType) {
            case NSkvncCLPitch: {
              const double d = nearest(x, y, c.Lvl - 1, {NSkvncCLPitch});
              EXPECT_NEAR(d, kPitch, tol);
              break;
            }
            case NSkvncCLSmooth: {
              const double d = nearest(x, y, c.Lvl - 1, {NSkvncCLSmooth});
              EXPECT_GT(d, kPitch - kTol);
              EXPECT_LT(d, kPitch + kCorner + kTol);
              break;
            }
            case NSkvncCLHalfP: {
              // Half the pitch from the CL it grew from, whatever its kind.
              double d = 1.0e300;
              for (int j = 0; j < inf_->numCL; ++j) {
                const NSkvnfCLInf& p = inf_->clInfA[j];
                if (isParent(c, p.No)) d = std::min(d, pocketscene::DistToPath(p.clPtrSP, x, y));
              }
              EXPECT_NEAR(d, 0.5 * kPitch, tol) << "parent " << c.preId;
              break;
            }
            case NSkvncAddUcrCL:
              EXPECT_GT(std::min(nearest(x, y, c.Lvl, {NSkvncCLSmooth}),
                                 nearest(x, y, c.Lvl - 1, {NSkvncCLSmooth})),
                        kPitch - kTol);
              break;
            case NSkvncOfsUcrCL:
              EXPECT_NEAR(nearest(x, y, c.Lvl - 1, {NSkvncAddUcrCL, NSkvncOfsUcrCL}), kPitch, tol);
              break;
            default:
              ADD_FAILURE() << "unexpected CL type";
          }
        }
      }
      EXPECT_EQ(counts[NSkvncCLWork], 0);
      EXPECT_GT(counts[pitchType], static_cast<int>(cc.pocket.size())) << "no level 2";
      if (corner == 0) {
        EXPECT_EQ(counts[NSkvncAddUcrCL] + counts[NSkvncOfsUcrCL], 0);
      } else if (cc.additional) {
        EXPECT_GT(counts[NSkvncAddUcrCL], 0);
      }
      // Coverage on a grid of a tenth.
      for (double x = 1.0; x <= 18.0; x += 0.1) {
        for (double y = 1.0; y <= 18.0; y += 0.1) {
          if (!pocketscene::Inside(cc.pocket, x, y)) continue;
          double near = 1.0e300;
          for (int i = 0; i < inf_->numCL; ++i)
            near = std::min(near, pocketscene::DistToPath(inf_->clInfA[i].clPtrSP, x, y));
          EXPECT_LE(near, kPitch + 0.5 * scanPitch) << x << "," << y;
          // CORNER OFF: half-pitch CL also fill the strips where the
          // levels part (the acute corner, the notch), so every point lies
          // within half the pitch of a CL, and a scan pitch more at the
          // corners that a trace between scan lines cuts.
          if (corner == 0) {
            EXPECT_LE(near, 0.5 * kPitch + scanPitch) << x << "," << y;
          }
        }
      }
    }
  }
}

// A RECT area of a flat end cut from one side: once a level makes no CL the
// far side (the area's assist line) becomes the last CL, a child of a CL
// made before, on the level after. The parts of an MD area are laid as
// RECT areas with the part's outline beyond its levels as the assist line,
// and get it alike; a ball, whose levels reach the far side from within the
// pitch, does not. A 2D RECT bounds the tool's centre, and its levels can
// end up to a pitch short of the far side: a ball runs the far side, a flat
// end whose flat reaches past the pitch beside its centre does not. A GUIDE
// area's passes meet its outline at a shallow angle, up to the pitch over
// the angle's sine apart along it, and leave wedges beside it: every tool
// runs the outline (the assist line, walked round to its first point), on
// the 3D offset and on the 2D one, whose outline bounds the tool's centre
// alike (a ball's passes ending a stepped plate's outline on a wall's top
// edge left the floor's wedge by the fold 0.16 high at a pitch's 0.05).
// A RING area offset from its outline only gets its inner loop (the assist
// line, walked round) for a flat end, on the 3D offset and on the 2D one,
// whose levels end at the loop in pieces joined by links and left the
// strip beside the loop's side on a slope uncut (0.105 high where the
// pitch leaves 0.070); a ball, whose levels the loop bounds, does not. A
// RING round two islands has an inner loop round each, and gets both,
// each a child of the same CL (with only the first, a flat end left 0.074
// beside the second island where its levels turn away from it).
TEST_F(TraceLevels, AFlatEndsRectAndMdPartsEndWithTheFarSide) {
  struct FarCase {
    const char* name;
    std::uint8_t tltyp;  // 1 BALL, 3 FLAT
    std::int32_t md;
    std::int32_t dim;  // 2 the 3D offset, 1 the 2D offset
    bool far;
    std::int32_t areTyp = 1;  // 1 RECT, 2 RING, 4 GUIDE
    std::int32_t lines = 1;   // of the assist line
  };
  const FarCase cases[] = {
      {"RECT flat end", 3, 0, 2, true},
      {"MD part flat end", 3, 1, 2, true},
      {"MD part ball", 1, 1, 2, false},
      {"RECT ball", 1, 0, 2, false},
      {"2D RECT ball", 1, 0, 1, true},
      {"2D RECT flat end", 3, 0, 1, false},
      {"GUIDE ball", 1, 0, 2, true, 4},
      {"2D GUIDE ball", 1, 0, 1, true, 4},
      {"2D GUIDE flat end", 3, 0, 1, true, 4},
      {"RING flat end", 3, 0, 2, true, 2},
      {"2D RING flat end", 3, 0, 1, true, 2},
      {"2D RING ball", 1, 0, 1, false, 2},
      {"RING round two islands flat end", 3, 0, 2, true, 2, 2},
      {"2D RING round two islands flat end", 3, 0, 1, true, 2, 2},
  };
  const std::int32_t aredim = NSkvnxAreDim, side = NSkvnxOfstSideFlg, md = NSkvnxMDFlag;
  const double pitch = NSkvnxPthPit;
  const std::vector<std::array<double, 3>> farSide = {{1, 10, 0}, {5, 10, 0}, {10, 10, 0}};
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    NSatrTool tool{};
    tool.tltyp = c.tltyp;
    tool.diamet = 4.0;
    NSprmfTool set{};
    set.toolSP = &tool;
    cal_.toolSetSP = &set;
    slv_.areTyp = c.areTyp;  // an MD case reads as a RECT
    slv_.pthAxis = 3;
    NSkvnxAreDim = c.dim;
    NSkvnxOfstSideFlg = 1;
    NSkvnxMDFlag = c.md;
    NSkvnxPthPit = 1.0;
    // The second line: the first 20 farther in y.
    std::vector<std::array<double, 3>> pts[2] = {farSide, farSide};
    NSkvnfPntsLin lin[2] = {};
    for (int l = 0; l < 2; ++l) {
      for (auto& p : pts[l]) p[1] += 20 * l;
      lin[l].numPnt = static_cast<std::int32_t>(pts[l].size());
      lin[l].pntsSP = reinterpret_cast<double(*)[3]>(pts[l].data());
    }
    NSkvnfUnCutRng ast{};
    ast.numLinDat = c.lines;
    ast.linDatSP = lin;
    ast.boxA[0] = 1;
    ast.boxA[1] = ast.boxA[4] = 10;
    ast.boxA[3] = 10;
    NSkvnfOffAreaDat oad{};
    oad.arType = 1;
    oad.numLine = 4;
    oad.astLinSP = &ast;
    loose_ = PocketOffsetLines();
    const int st = NSkvnMakTrsCL(&region_->ucr, loose_, &oad, nullptr, &pth_, &inf_);
    if (pth_ != nullptr) loose_ = nullptr;
    cal_.toolSetSP = nullptr;
    ASSERT_EQ(st, 0);
    ASSERT_NE(inf_, nullptr);
    ASSERT_EQ(inf_->numCL, c.far ? 2 + c.lines : 2);
    if (!c.far) continue;
    for (int l = 0; l < c.lines; ++l) {
      SCOPED_TRACE(l);
      const NSkvnfCLInf& last = inf_->clInfA[2 + l];
      EXPECT_EQ(last.Lvl, 3);
      EXPECT_GT(last.preId, 0);
      EXPECT_EQ(last.preId, inf_->clInfA[2].preId);
      // A GUIDE's outline and a RING's inner loop are walked round to their
      // first point again.
      const int n = c.areTyp == 4 || c.areTyp == 2 ? 4 : 3;
      ASSERT_EQ(last.clPtrSP->numPnt, n);
      for (int k = 0; k < n; ++k)
        for (int a = 0; a < 3; ++a)
          EXPECT_EQ(last.clPtrSP->pntsSP[k].cpntA[a], farSide[k % 3][a] + (a == 1 ? 20 * l : 0));
    }
  }
  NSkvnxAreDim = aredim;
  NSkvnxOfstSideFlg = side;
  NSkvnxMDFlag = md;
  NSkvnxPthPit = pitch;
}

}  // namespace
