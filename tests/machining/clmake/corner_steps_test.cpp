// The corner step of the trace CL: nested square levels a pitch apart on
// a flat floor leave a patch beyond half the pitch along the bisector of
// every corner (0.59 of the pitch from both levels); the step clears it
// with a detour of the inner level's CL from its corner, and makes none
// where the levels keep half the pitch (round corners) or where a turn
// faces no CL (the outermost level).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_steps_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/pathout/nskvn_out.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kPitch = 1.0, kTol = 0.01, kRadius = 2.5;

using Plan = std::vector<std::array<double, 2>>;

// A square of half side h about (10, 10), corners cut by c (0: sharp),
// closed (the first point repeated).
Plan Square(double h, double c) {
  const double lo = 10.0 - h, hi = 10.0 + h;
  Plan p;
  if (c == 0.0) {
    p = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  } else {
    // A quarter circle of radius c at each corner, in 8 chords.
    const double cx[4] = {hi - c, hi - c, lo + c, lo + c}, cy[4] = {lo + c, hi - c, hi - c, lo + c};
    for (int k = 0; k < 4; ++k)
      for (int s = 0; s <= 8; ++s) {
        const double a = (k - 1) * M_PI / 2 + s * M_PI / 16;
        p.push_back({cx[k] + c * std::cos(a), cy[k] + c * std::sin(a)});
      }
  }
  p.push_back(p.front());
  return p;
}

// Distance in plan of (x, y) from an element path.
double PlanDist(const NSplbfEltPPts* e, double x, double y) {
  double best = 1e300;
  for (int i = 0; i + 1 < e->numPnt; ++i) {
    const double* a = e->pntsSP[i].cpntA;
    const double* b = e->pntsSP[i + 1].cpntA;
    const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
  }
  if (e->numPnt == 1) best = std::hypot(x - e->pntsSP[0].cpntA[0], y - e->pntsSP[0].cpntA[1]);
  return best;
}

class CornerSteps : public mchtest::MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    std::copy(NSkvnxClpRad, NSkvnxClpRad + 4, savedRad_);
    NSkvnxClpRad[0] = kPitch;
    NSkvnxClpRad[3] = 0.5 * kPitch;
    savedNo_ = NSkvnxCLNo;
    AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 4));
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
  }
  void TearDown() override {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : nullptr, pth_, inf_);
    std::copy(savedRad_, savedRad_ + 4, NSkvnxClpRad);
    NSkvnxCLNo = savedNo_;
    MeshTarget::TearDown();
  }
  // A pitch CL of the level through the points, at the ball's height.
  void AddLevel(int level, const Plan& p) {
    std::vector<std::array<double, 3>> q;
    for (const auto& xy : p) q.push_back({xy[0], xy[1], kRadius});
    AddLevel3(level, q);
  }
  // A pitch CL of the level through the points in space.
  void AddLevel3(int level, const std::vector<std::array<double, 3>>& p) {
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(1, sizeof(NSplbfEltPPts)));
    std::memset(e, 0, sizeof *e);
    e->numPnt = static_cast<int>(p.size());
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
    std::memset(e->pntsSP, 0, p.size() * sizeof(NSplbfPlyLPnt));
    for (std::size_t i = 0; i < p.size(); ++i) {
      double* c = e->pntsSP[i].cpntA;
      c[0] = p[i][0], c[1] = p[i][1], c[2] = p[i][2];
    }
    e->typnum = ++no_;
    clm::EltEnds(e);
    NSplbfEltPPts* last = pth_->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    ASSERT_EQ(NSkvnAddCLLst(&pth_, last, e), 0);
    ASSERT_EQ(NSkvnMkCLInfo(&inf_, level, NSkvncCLPitch, nullptr, e), 0);
  }
  // The largest distance in plan from every CL over the band between the
  // squares of half sides h0 > h1, and where.
  double WorstGap(double h0, double h1, double* wx = nullptr, double* wy = nullptr) const {
    double worst = 0;
    for (double x = 10 - h0; x <= 10 + h0 + 1e-9; x += 0.02)
      for (double y = 10 - h0; y <= 10 + h0 + 1e-9; y += 0.02) {
        if (std::max(std::fabs(x - 10), std::fabs(y - 10)) < h1) continue;
        double near = 1e300;
        for (int k = 0; k < inf_->numCL; ++k) near = std::min(near, PlanDist(inf_->clInfA[k].clPtrSP, x, y));
        if (near > worst) {
          worst = near;
          if (wx != nullptr) *wx = x, *wy = y;
        }
      }
    return worst;
  }
  // The largest distance in plan from the first two CL over the box
  // [x0, x1] by [y0, y1], and where.
  double WorstOfTwo(double x0, double x1, double y0, double y1, double* wx, double* wy) const {
    double w = 0;
    for (double x = x0; x <= x1 + 1e-9; x += 0.02)
      for (double y = y0; y <= y1 + 1e-9; y += 0.02) {
        const double d = std::min(PlanDist(inf_->clInfA[0].clPtrSP, x, y),
                                  PlanDist(inf_->clInfA[1].clPtrSP, x, y));
        if (d > w) w = d, *wx = x, *wy = y;
      }
    return w;
  }
  NSplbfPthPts* pth_ = nullptr;
  NSkvnfCLInfHed* inf_ = nullptr;
  int no_ = 0;
  double savedRad_[4] = {};
  std::int32_t savedNo_ = 0;
};

// Sharp nested squares: every corner of an inner level gets a detour out
// along the bisector and back, on the floor; the outermost level's turns
// face no CL and keep their points, and no CL is added. The band between
// the levels is then within half the pitch (and TOLERANCE) of the CL,
// where before the corners lay 0.59 of the pitch off.
TEST_F(CornerSteps, SharpCornersOfNestedLevelsAreCleared) {
  AddLevel(1, Square(9, 0));
  AddLevel(2, Square(8, 0));
  AddLevel(3, Square(7, 0));
  ASSERT_GT(WorstGap(9, 7), 0.58 * kPitch);  // the fault the step mends
  ASSERT_EQ(clm::CornerSteps(inf_, 0, 3, 0), 0);
  ASSERT_EQ(inf_->numCL, 3);
  EXPECT_EQ(inf_->clInfA[0].clPtrSP->numPnt, 5);
  for (int k = 1; k < 3; ++k) {
    const NSplbfEltPPts* e = inf_->clInfA[k].clPtrSP;
    const double h = 9.0 - k;
    SCOPED_TRACE("level " + std::to_string(k + 1));
    int detours = 0;
    for (int i = 0; i < e->numPnt; ++i) {
      const double* p = e->pntsSP[i].cpntA;
      EXPECT_NEAR(p[2], kRadius, kTol);
      const double off = std::max(std::fabs(p[0] - 10), std::fabs(p[1] - 10)) - h;
      if (off < 1e-9) continue;
      // Off the level: out along a corner's bisector by less than the
      // pitch, between the turn and the level outside it, then back to the
      // same corner.
      EXPECT_NEAR(std::fabs(p[0] - 10), std::fabs(p[1] - 10), 0.05);
      EXPECT_LT(off, 1.0 * kPitch / std::sqrt(2.0));
      ASSERT_GT(i, 0);
      ASSERT_LT(i + 1, e->numPnt);
      const double* a = e->pntsSP[i - 1].cpntA;
      const double* b = e->pntsSP[i + 1].cpntA;
      EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), 0.0, 1e-9);
      EXPECT_NEAR(std::fabs(a[0] - 10), h, 1e-9);
      EXPECT_NEAR(std::fabs(a[1] - 10), h, 1e-9);
      ++detours;
    }
    EXPECT_EQ(detours, 4);
  }
  double wx = 0, wy = 0;
  EXPECT_LE(WorstGap(9, 7, &wx, &wy), 0.5 * kPitch + kTol) << "at " << wx << ", " << wy;
  // A second pass finds nothing left.
  const int n2 = inf_->clInfA[1].clPtrSP->numPnt, n3 = inf_->clInfA[2].clPtrSP->numPnt;
  EXPECT_EQ(clm::CornerSteps(inf_, 0, 3, 0), 0);
  EXPECT_EQ(inf_->clInfA[1].clPtrSP->numPnt, n2);
  EXPECT_EQ(inf_->clInfA[2].clPtrSP->numPnt, n3);
}

// A level cut between scan lines round a dome's foot on the floor: it
// turns its corner in four bends (the chord between two scan lines and a
// bend before and after it), each less than the least turn within half
// the pitch, its ends climbing the dome; the level outside it cuts its own
// corner shorter (and has its detour already). The patch between them, 0.68
// from both at (9.5, 9.3), gets a detour from one of the bends, on the
// floor; the bends after it find the patch cleared, and so does a second
// pass.
TEST_F(CornerSteps, TurnSpreadOverBendsWithinAPitchIsCleared) {
  NSkvnxClpRad[0] = 1.09087;
  NSkvnxClpRad[3] = 0.5 * NSkvnxClpRad[0];
  const double thr = 0.5 * NSkvnxClpRad[0] + kTol;
  AddLevel3(1, {{10.183, 6.172, 2.999}, {10.576, 6.232, 2.661}, {10.527, 6.643, 2.500},
                {10.251, 7.055, 2.500}, {10.182, 7.467, 2.500}, {10.182, 9.114, 2.500},
                {10.182, 9.937, 2.500}, {10.392, 10.303, 2.500}, {10.182, 9.937, 2.500},
                {9.937, 10.182, 2.500}, {8.290, 10.182, 2.500}, {7.467, 10.182, 2.500},
                {7.055, 10.255, 2.500}, {6.643, 10.526, 2.500}, {6.232, 10.576, 2.661},
                {6.221, 10.245, 2.927}});
  AddLevel3(2, {{9.426, 6.232, 3.504}, {9.514, 6.643, 3.256}, {9.525, 6.667, 3.236},
                {9.525, 6.686, 3.226}, {9.364, 7.055, 3.151}, {9.226, 7.467, 3.025},
                {9.217, 7.878, 2.798}, {9.286, 8.290, 2.500}, {9.114, 8.477, 2.500},
                {9.091, 8.702, 2.500}, {8.702, 9.091, 2.500}, {8.478, 9.114, 2.500},
                {8.290, 9.284, 2.500}, {8.084, 9.251, 2.664}, {7.878, 9.217, 2.798},
                {7.467, 9.228, 3.028}, {7.055, 9.366, 3.151}, {6.690, 9.525, 3.224},
                {6.666, 9.525, 3.235}, {6.643, 9.515, 3.255}, {6.232, 9.427, 4.006}});
  // The worst distance in plan from both CL over the corner between them.
  auto worst = [&](double* wx, double* wy) { return WorstOfTwo(9.0, 10.1, 9.0, 10.1, wx, wy); };
  double wx = 0, wy = 0;
  ASSERT_GT(worst(&wx, &wy), 0.6);  // the fault the step mends
  const int outer = inf_->clInfA[0].clPtrSP->numPnt, inner = inf_->clInfA[1].clPtrSP->numPnt;
  ASSERT_EQ(clm::CornerSteps(inf_, 1, 2, 0), 0);
  EXPECT_EQ(inf_->clInfA[0].clPtrSP->numPnt, outer);
  const NSplbfEltPPts* e = inf_->clInfA[1].clPtrSP;
  ASSERT_GT(e->numPnt, inner);
  // One way out and back, on the floor, beyond the bends.
  int off = 0;
  for (int i = 0; i < e->numPnt; ++i) {
    const double* p = e->pntsSP[i].cpntA;
    if (p[0] + p[1] < 17.9) continue;
    EXPECT_NEAR(p[2], kRadius, kTol);
    EXPECT_LT(p[0] + p[1], 10.182 + 9.937);
    ++off;
  }
  EXPECT_GT(off, 0);
  EXPECT_LE(worst(&wx, &wy), thr) << "at " << wx << ", " << wy;
  EXPECT_EQ(clm::CornerSteps(inf_, 1, 2, 0), 0);
  EXPECT_EQ(inf_->clInfA[1].clPtrSP->numPnt, e->numPnt);
}

// A level round a dome's foot whose square corner on the floor falls
// between scan lines: it comes down the dome onto the floor, cuts the
// corner by one chord there (two turns of 45 degrees) and climbs the dome
// again. Half a pitch out, each turn's span reaches up the dome, so the
// plane the two directions span tilts some 40 degrees down towards the
// corner and passes under the floor beside it. The patch between the
// chord and the level outside it, 0.6 from both at (10.9, 10.6), lies on
// the floor: one of the turns gets a detour into it there.
TEST_F(CornerSteps, TurnSpreadOverAFoldFindsThePatchOnTheFloor) {
  AddLevel3(1, {{9.9576, 12.6451, 2.5}, {10.0, 12.2334, 2.5}, {10.0, 10.5865, 2.5},
                {9.7512, 9.9498, 2.5}, {10.0, 10.5865, 2.5}, {10.0, 10.1748, 2.5},
                {10.1748, 10.0, 2.5}, {11.8217, 10.0, 2.5}, {12.2334, 10.0, 2.5},
                {12.6451, 9.9633, 2.5}, {12.9199, 9.7631, 2.5}});
  AddLevel3(2, {{10.7716, 12.6451, 3.0868}, {10.7825, 12.2334, 2.8645}, {10.8912, 11.8217, 2.6904},
                {10.9908, 11.4099, 2.5}, {11.4099, 10.9982, 2.5}, {11.6158, 10.9447, 2.6174},
                {11.8217, 10.8912, 2.6904}, {12.2334, 10.7945, 2.8738}, {12.6451, 10.7750, 3.0886}});
  AddLevel3(3, {{11.6154, 12.6451, 3.6234}, {11.6483, 12.2334, 3.4212}, {11.7328, 11.8217, 3.2306},
                {11.8217, 11.7317, 3.2336}, {12.2334, 11.6562, 3.4266}, {12.6451, 11.6196, 3.6240}});
  const double thr = 0.5 * kPitch + kTol;
  // The worst distance in plan from the two CL over the corner between them.
  auto worst = [&](double* wx, double* wy) { return WorstOfTwo(10.0, 11.0, 10.0, 11.0, wx, wy); };
  double wx = 0, wy = 0;
  ASSERT_GT(worst(&wx, &wy), 0.58);  // the fault the step mends
  const int outer = inf_->clInfA[0].clPtrSP->numPnt, inner = inf_->clInfA[1].clPtrSP->numPnt;
  ASSERT_EQ(clm::CornerSteps(inf_, 1, 2, 0), 0);
  EXPECT_EQ(inf_->clInfA[0].clPtrSP->numPnt, outer);
  const NSplbfEltPPts* e = inf_->clInfA[1].clPtrSP;
  ASSERT_GT(e->numPnt, inner);
  // Out onto the floor beyond the chord, and back.
  int off = 0;
  for (int i = 0; i < e->numPnt; ++i) {
    const double* p = e->pntsSP[i].cpntA;
    if (p[0] + p[1] > 22.3 || p[0] > 11.5 || p[1] > 11.5) continue;
    EXPECT_NEAR(p[2], kRadius, kTol);
    EXPECT_GT(std::min(p[0], p[1]), 10.0);
    ++off;
  }
  EXPECT_GT(off, 0);
  EXPECT_LE(worst(&wx, &wy), thr) << "at " << wx << ", " << wy;
  EXPECT_EQ(clm::CornerSteps(inf_, 1, 2, 0), 0);
  EXPECT_EQ(inf_->clInfA[1].clPtrSP->numPnt, e->numPnt);
}

// Levels whose corners are rounded keep the pitch all round (the band
// measured ends inside the outermost level's round corner): no step.
TEST_F(CornerSteps, RoundCornersKeepThePitchAndGetNoStep) {
  AddLevel(1, Square(9, 2.0));
  AddLevel(2, Square(8, 1.0));
  AddLevel(3, Square(7, 0.0));
  ASSERT_LE(WorstGap(8.5, 7), 0.5 * kPitch + kTol);
  int before[3];
  for (int k = 0; k < 3; ++k) before[k] = inf_->clInfA[k].clPtrSP->numPnt;
  ASSERT_EQ(clm::CornerSteps(inf_, 0, 3, 0), 0);
  ASSERT_EQ(inf_->numCL, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(inf_->clInfA[k].clPtrSP->numPnt, before[k]);
}

// The search for the nearest CL of a grid point, which stops at the first
// segment within reach and starts where it stopped last, against the
// least distance over every segment: every threshold at or beyond the
// reach gets the same answer, and a point beyond the reach of every
// segment gets the least distance itself. Segments round a turn, some off
// the plane and some of no length; points asked row after row as the
// patch search asks them, under several reaches and starting points.
TEST(CornerNearest, AnswersEveryThresholdAsTheLeastDistanceDoes) {
  std::vector<clm::CornerSeg> segs;
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> coord(-2.0, 2.0);
  auto next = [&] { return coord(rng); };
  for (int k = 0; k < 60; ++k) {
    clm::CornerSeg s{{next(), next(), 0.2 * next()}, {0, 0, 0}, k};
    for (int c = 0; c < 3; ++c) s.b[c] = k % 7 == 0 ? s.a[c] : s.a[c] + 0.3 * next();
    segs.push_back(s);
  }
  const int n = static_cast<int>(segs.size());
  for (const double reach : {0.0, 0.05, 0.3, 0.6, 5.0}) {
    for (const int start : {0, 17, n - 1, n + 3}) {
      int last = start;
      for (double v = -2.5; v <= 2.5; v += 0.125)
        for (double u = -2.5; u <= 2.5; u += 0.125) {
          double least = 1.0e9;
          for (const clm::CornerSeg& s : segs) least = std::min(least, clm::CornerSegDistance(s, u, v));
          const double got = clm::CornerNearest(segs.data(), n, u, v, reach, &last);
          if (least > reach) {
            ASSERT_EQ(got, least) << u << ", " << v << " reach " << reach;
          } else {
            // The segment found within reach, which the next search starts at.
            ASSERT_LE(got, reach) << u << ", " << v;
            ASSERT_GE(got, least) << u << ", " << v;
            ASSERT_TRUE(last >= 0 && last < n);
            ASSERT_EQ(clm::CornerSegDistance(segs[last], u, v), got);
          }
          for (const double thr : {reach, reach + 0.01, reach + 0.25})
            ASSERT_EQ(got > thr, least > thr) << u << ", " << v << " thr " << thr;
        }
    }
  }
  int last = 5;
  EXPECT_EQ(clm::CornerNearest(segs.data(), 0, 0.0, 0.0, 0.5, &last), 1.0e9);
}

}  // namespace
