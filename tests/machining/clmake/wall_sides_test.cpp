// Levels climbing a wall that stands straight up. The scan model holds
// the wall only where the scan lines across it meet it (a vertical
// stretch of each one's centre line, a scan pitch apart); the scan lines
// along it never cross it. A level traced through the ranges the pitch
// pass left therefore has its sides on the wall on scan lines, up to a
// scan pitch beyond the pitch from the level before, and the patches its
// corners leave are no floor's for the corner step to drop points on.
// Here a wall y = 17 (ball centres; the ball's floor centre height 3)
// crossed by scan lines 0.4 apart, levels laid on it by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_steps_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/wall_sides_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kPitch = 1.0, kScan = 0.4, kDist = 0.01, kTol = 0.01, kRadius = 3.0;
constexpr double kWallY = 17.0, kFoot = 3.0, kTop = 10.0;

using P3 = std::array<double, 3>;
using Line = std::vector<P3>;

// Distance of p from the segment a-b.
double SegmentGap(const P3& p, const double* a, const double* b) {
  double u[3], w[3];
  for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], w[k] = p[k] - a[k];
  const double l2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  double t = l2 > 0 ? (w[0] * u[0] + w[1] * u[1] + w[2] * u[2]) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  for (int k = 0; k < 3; ++k) w[k] -= t * u[k];
  return std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
}

double PathGap(const NSplbfEltPPts* e, const P3& p) {
  double best = 1e300;
  for (int i = 0; i + 1 < e->numPnt; ++i)
    best = std::min(best, SegmentGap(p, e->pntsSP[i].cpntA, e->pntsSP[i + 1].cpntA));
  return best;
}

class WallLevels : public mchtest::MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->dist = kDist;
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    saved_ = {NSkvnxScnPth, NSkvnxSwpRadA[0], NSkvnxClpRad[0], NSkvnxClpRad[2]};
    savedDim_ = NSkvnxAreDim, savedStatus_ = NSkvnxClipStatus, savedNo_ = NSkvnxCLNo;
    NSkvnxScnPth = kScan;
    NSkvnxSwpRadA[0] = kPitch;
    NSkvnxClpRad[0] = kPitch;
    NSkvnxClpRad[2] = 0.0;
    NSkvnxAreDim = 2;
    NSkvnxClipStatus = -10;
    AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 4));
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  }
  void TearDown() override {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : nullptr, pth_, inf_);
    NSkvnxScnPth = saved_[0], NSkvnxSwpRadA[0] = saved_[1];
    NSkvnxClpRad[0] = saved_[2], NSkvnxClpRad[2] = saved_[3];
    NSkvnxAreDim = savedDim_, NSkvnxClipStatus = savedStatus_, NSkvnxCLNo = savedNo_;
    MeshTarget::TearDown();
  }
  // The y scan lines x = 0, 0.4 .. 12, each one polyline of the centres
  // line(x) gives.
  template <class LineAt>
  void LayScanLines(LineAt line) {
    const int n = 31;
    pts_.assign(n, {});
    plys_.assign(n, NSscnfScnPlyL{});
    lins_.assign(n, NSscnfScnLin{});
    recs_.assign(n, NSkvnfUnCutRng{});
    for (int k = 0; k < n; ++k) {
      const double x = k * kScan;
      for (const P3& c : line(x)) {
        NSplbfPlyLPnt p{};
        for (int a = 0; a < 3; ++a) p.cpntA[a] = p.tpntA[a] = c[a];
        pts_[k].push_back(p);
      }
      plys_[k].NPNT = static_cast<std::int32_t>(pts_[k].size());
      plys_[k].PNTP = pts_[k].data();
      lins_[k].numPly = 1;
      lins_[k].plyA = &plys_[k];
      recs_[k].scnInf.scnDir = 3;
      recs_[k].scnInf.pthPos = x;
      recs_[k].scnLinSP = &lins_[k];
    }
    ucr_ = NSkvnfUnCutRegion{};
    ucr_.numScnY = n;
    ucr_.yScnSP = recs_.data();
  }
  // Across the floor up to the wall's foot, up the wall to its top, over
  // the top; where wallAt(x) is false on over the floor (no wall there).
  template <class WallAt>
  void LayWall(WallAt wallAt) {
    LayScanLines([&](double x) {
      return wallAt(x) ? Line{{x, 10, kFoot}, {x, kWallY, kFoot}, {x, kWallY, kTop},
                              {x, kWallY + 3, kTop + 3}}
                       : Line{{x, 10, kFoot}, {x, kWallY + 3, kFoot}};
    });
  }
  // A pitch CL of the level through the points.
  NSplbfEltPPts* AddLevel(int level, const Line& l) {
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(1, sizeof(NSplbfEltPPts)));
    std::memset(e, 0, sizeof *e);
    e->numPnt = static_cast<int>(l.size());
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
    std::memset(e->pntsSP, 0, l.size() * sizeof(NSplbfPlyLPnt));
    for (std::size_t i = 0; i < l.size(); ++i)
      for (int a = 0; a < 3; ++a) e->pntsSP[i].cpntA[a] = e->pntsSP[i].tpntA[a] = l[i][a];
    e->typnum = ++no_;
    clm::EltEnds(e);
    NSplbfEltPPts* last = pth_->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    EXPECT_EQ(NSkvnAddCLLst(&pth_, last, e), 0);
    EXPECT_EQ(NSkvnMkCLInfo(&inf_, level, NSkvncCLPitch, nullptr, e), 0);
    return e;
  }
  std::vector<std::vector<NSplbfPlyLPnt>> pts_;
  std::vector<NSscnfScnPlyL> plys_;
  std::vector<NSscnfScnLin> lins_;
  std::vector<NSkvnfUnCutRng> recs_;
  NSkvnfUnCutRegion ucr_{};
  NSplbfPthPts* pth_ = nullptr;
  NSkvnfCLInfHed* inf_ = nullptr;
  int no_ = 0;
  std::array<double, 4> saved_{};
  std::int32_t savedDim_ = 0, savedStatus_ = 0, savedNo_ = 0;
};

// A level on the wall between x 2 and 8 up to z 9, and the next one as the
// trace makes it, its sides on the first scan lines the pitch pass left
// (3.2 and 6.8, 1.2 from the level before) or elsewhere; where each of its
// points must stand after the move.
struct SideCase {
  const char* name;
  double left, right;          // the next level's sides as traced
  double wallFrom;             // the wall stands from this x on
  std::uint8_t tool;
  double wantLeft, wantRight;  // its sides after the move
};

TEST_F(WallLevels, SidesOnTheWallMoveToThePitchFromTheLevelBefore) {
  const std::vector<SideCase> cases = {
      {"sides on scan lines 1.2 off", 3.2, 6.8, -1, NSPRJ_BALL, 3.0, 7.0},
      {"a tapered ball alike", 3.2, 6.8, -1, NSPRJ_TPBALL, 3.0, 7.0},
      {"sides between scan lines 1.1 off", 3.1, 6.9, -1, NSPRJ_BALL, 3.0, 7.0},
      {"sides at the pitch stay", 3.0, 7.0, -1, NSPRJ_BALL, 3.0, 7.0},
      {"no wall behind the left side", 3.2, 6.8, 3.1, NSPRJ_BALL, 3.2, 7.0},
      {"a flat end keeps its sides", 3.2, 6.8, -1, NSPRJ_FLAT, 3.2, 6.8},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayWall([&](double x) { return x > c.wallFrom; });
    ct_.tltyp = c.tool;
    const NSplbfEltPPts* prev =
        AddLevel(1, {{2, kWallY, kFoot}, {2, kWallY, 9}, {8, kWallY, 9}, {8, kWallY, kFoot}});
    NSplbfEltPPts* next = AddLevel(2, {{c.left, kWallY, kFoot}, {c.left, kWallY, 8},
                                       {c.right, kWallY, 8}, {c.right, kWallY, kFoot}});
    int moved = -1;
    ASSERT_EQ(clm::WallSidesToPitch(1, &ucr_, inf_, 2, NSkvncCLPitch, &moved), 0);
    const double want[4][3] = {{c.wantLeft, kWallY, kFoot}, {c.wantLeft, kWallY, 8},
                               {c.wantRight, kWallY, 8}, {c.wantRight, kWallY, kFoot}};
    int shifted = 0;
    ASSERT_EQ(next->numPnt, 4);
    for (int i = 0; i < 4; ++i) {
      const double* p = next->pntsSP[i].cpntA;
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(p[a], want[i][a], 1e-5) << "point " << i << " axis " << a;
      EXPECT_NEAR(next->pntsSP[i].tpntA[0], p[0], 1e-12);
      if (std::fabs(want[i][0] - (i < 2 ? c.left : c.right)) > 1e-9) ++shifted;
    }
    EXPECT_EQ(moved, shifted);
    EXPECT_NEAR(next->boxAA[0][0], c.wantLeft, 1e-5);
    EXPECT_NEAR(next->boxAA[0][1], c.wantRight, 1e-5);
    // A moved side stands the pitch from the level before, all along.
    for (double z = kFoot + 0.5; z < 8; z += 0.5) {
      if (c.wantLeft != c.left) {
        EXPECT_NEAR(PathGap(prev, {c.wantLeft, kWallY, z}), kPitch, 1e-5);
      }
      if (c.wantRight != c.right) {
        EXPECT_NEAR(PathGap(prev, {c.wantRight, kWallY, z}), kPitch, 1e-5);
      }
    }
    pocketscene::FreeCL(pth_->eltPPtsSP, pth_, inf_);
    pth_ = nullptr, inf_ = nullptr;
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  }
}

// Whether the scan model holds the wall through a point: on a scan line's
// vertical stretch, or between two with the point on their chord; not off
// the wall, above or below it, where a neighbour has no wall, or on a step
// between two points close in plan that rises less than a scan pitch (the
// scan lines from x 8.2 on climb 0.2 at the wall's foot, 0.005 in plan).
TEST_F(WallLevels, ScanWallIsWhereTheScanLinesHoldIt) {
  LayScanLines([](double x) {
    if (x > 8.1) return Line{{x, 10, kFoot}, {x, kWallY, kFoot}, {x, kWallY + 0.005, kFoot + 0.2},
                             {x, kWallY + 3, kFoot + 0.2}};
    if (x > 6.1) return Line{{x, 10, kFoot}, {x, kWallY + 3, kFoot}};
    return Line{{x, 10, kFoot}, {x, kWallY, kFoot}, {x, kWallY, kTop}, {x, kWallY + 3, kTop + 3}};
  });
  struct Probe {
    P3 q;
    int want;
  };
  const std::vector<Probe> probes = {
      {{2.0, kWallY, 5.0}, 1},          {{2.2, kWallY, 5.0}, 1},
      {{2.2, kWallY, kFoot}, 1},        {{2.2, kWallY, kTop}, 1},
      {{2.2, kWallY + 0.05, 5.0}, 0},   {{2.2, kWallY, kTop + 0.5}, 0},
      {{2.2, kWallY, kFoot - 0.5}, 0},  {{6.2, kWallY, 5.0}, 0},
      {{6.0, kWallY, 5.0}, 1},          {{2.2, 12.0, kFoot}, 0},
      {{8.4, kWallY, kFoot + 0.1}, 0},  {{8.6, kWallY, kFoot + 0.1}, 0},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(clm::OnScanWall(&ucr_, p.q.data()), p.want) << p.q[0] << ", " << p.q[1] << ", " << p.q[2];
}

// Nested squares on the wall a pitch apart leave a patch at every corner,
// 0.59 of the pitch from both levels, which a floor's corner step clears
// by points dropped in plan; on the wall such a drop climbs steeper than
// it runs and the patch stays. With the scan model's wall the step runs in
// the wall's plane and clears it.
TEST_F(WallLevels, CornerStepsRunInTheWallsPlane) {
  LayWall([](double) { return true; });
  auto square = [](double h) {
    const double lo = 6.0 - h, hi = 6.0 + h, zl = 6.5 - h, zh = 6.5 + h;
    return Line{{lo, kWallY, zl}, {hi, kWallY, zl}, {hi, kWallY, zh}, {lo, kWallY, zh}, {lo, kWallY, zl}};
  };
  // The largest distance in the wall's plane from every CL over the band
  // between the outer and the inner square.
  auto worstGap = [&] {
    double worst = 0;
    for (double x = 3.0; x <= 9.0 + 1e-9; x += 0.02)
      for (double z = 3.5; z <= 9.5 + 1e-9; z += 0.02) {
        if (std::max(std::fabs(x - 6.0), std::fabs(z - 6.5)) < 1.0) continue;
        double near = 1e300;
        for (int k = 0; k < inf_->numCL; ++k)
          near = std::min(near, PathGap(inf_->clInfA[k].clPtrSP, {x, kWallY, z}));
        worst = std::max(worst, near);
      }
    return worst;
  };
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "with the scan model's wall" : "without it");
    AddLevel(1, square(3));
    AddLevel(2, square(2));
    AddLevel(3, square(1));
    ASSERT_GT(worstGap(), 0.58 * kPitch);
    ASSERT_EQ(clm::CornerSteps(inf_, 0, 3, 0, wall ? &ucr_ : nullptr), 0);
    if (!wall) {
      EXPECT_EQ(inf_->clInfA[1].clPtrSP->numPnt, 5);
      EXPECT_GT(worstGap(), 0.58 * kPitch);
    } else {
      EXPECT_LE(worstGap(), 0.5 * kPitch + kTol);
      for (int k = 0; k < inf_->numCL; ++k) {
        const NSplbfEltPPts* e = inf_->clInfA[k].clPtrSP;
        for (int i = 0; i < e->numPnt; ++i) {
          EXPECT_NEAR(e->pntsSP[i].cpntA[1], kWallY, 1e-9);
          EXPECT_EQ(clm::OnScanWall(&ucr_, e->pntsSP[i].cpntA), 1);
        }
      }
    }
    pocketscene::FreeCL(pth_->eltPPtsSP, pth_, inf_);
    pth_ = nullptr, inf_ = nullptr;
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  }
}

}  // namespace
