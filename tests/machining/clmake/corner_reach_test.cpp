// Pass ends of a GUIDE area carried into the corners of its outline: on a
// flat floor, passes along x + y = c a pitch apart inside the square loop
// of tool centres [0, 20] x [0, 20] stop on its sides, and a corner that
// no pass crosses lies a fraction of the pitch beyond the nearest pass,
// where the tool never goes. The nearest pass end is carried along the
// loop to it; a corner some pass crosses keeps its passes as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_reach_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kTol = 0.01, kRadius = 2.5, kSide = 20.0;
constexpr std::array<std::array<double, 2>, 4> kCorners{{{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}}};

// Distance in plan of (x, y) from an element path.
double PlanDist(const NSplbfEltPPts* e, double x, double y) {
  double best = std::hypot(x - e->pntsSP[0].cpntA[0], y - e->pntsSP[0].cpntA[1]);
  for (int i = 0; i + 1 < e->numPnt; ++i) {
    const double* a = e->pntsSP[i].cpntA;
    const double* b = e->pntsSP[i + 1].cpntA;
    const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
  }
  return best;
}

class CornerReach : public mchtest::MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 4));
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
    // The loop counter-clockwise, a point a millimetre, closed.
    for (int s = 0; s < 4; ++s)
      for (int k = 0; k < 20; ++k) {
        const auto& a = kCorners[s];
        const auto& b = kCorners[(s + 1) % 4];
        loop_.push_back({a[0] + (b[0] - a[0]) * k / 20, a[1] + (b[1] - a[1]) * k / 20, kRadius});
      }
    loop_.push_back(loop_.front());
  }
  void TearDown() override {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : nullptr, pth_, nullptr);
    MeshTarget::TearDown();
  }
  // The pass x + y = c across the square, from its end on the left or
  // bottom side to its end on the right or top side, at the ball's height.
  void AddPass(double c) {
    const double x0 = std::max(0.0, c - kSide), x1 = std::min(kSide, c);
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(1, sizeof(NSplbfEltPPts)));
    std::memset(e, 0, sizeof *e);
    e->numPnt = 5;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
    std::memset(e->pntsSP, 0, 5 * sizeof(NSplbfPlyLPnt));
    for (int i = 0; i < 5; ++i) {
      double* p = e->pntsSP[i].cpntA;
      p[0] = x0 + (x1 - x0) * i / 4;
      p[1] = c - p[0];
      p[2] = kRadius;
    }
    clm::EltEnds(e);
    NSplbfEltPPts* last = pth_->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    ASSERT_EQ(NSkvnAddCLLst(&pth_, last, e), 0);
    passes_.push_back(e);
  }
  double CornerGap(const std::array<double, 2>& v) const {
    double d = 1e300;
    for (const NSplbfEltPPts* e : passes_) d = std::min(d, PlanDist(e, v[0], v[1]));
    return d;
  }
  int Reach() {
    return clm::ReachLoopCorners(1, pth_->eltPPtsSP, static_cast<int>(loop_.size()),
                                 reinterpret_cast<const double(*)[3]>(loop_.data()), 4.0);
  }
  NSplbfPthPts* pth_ = nullptr;
  std::vector<NSplbfEltPPts*> passes_;
  std::vector<std::array<double, 3>> loop_;
};

// No pass crosses a corner: the passes nearest to them end 0.3 to 0.7
// along the sides from them. Each corner is then reached, by a pass whose
// end was carried along the side to it, on the floor at the ball's
// height; the passes keep their own points in their order.
TEST_F(CornerReach, PassEndsAreCarriedIntoEveryCorner) {
  for (double c = 0.7; c < 2 * kSide; c += 1.0) AddPass(c);
  for (const auto& v : kCorners) ASSERT_GT(CornerGap(v), 0.2);  // the fault mended
  std::vector<std::vector<std::array<double, 3>>> before;
  for (const NSplbfEltPPts* e : passes_) {
    before.emplace_back();
    for (int i = 0; i < e->numPnt; ++i)
      before.back().push_back({e->pntsSP[i].cpntA[0], e->pntsSP[i].cpntA[1], e->pntsSP[i].cpntA[2]});
  }
  ASSERT_EQ(Reach(), 0);
  for (const auto& v : kCorners) EXPECT_LE(CornerGap(v), kTol) << v[0] << ", " << v[1];
  int grown = 0;
  for (std::size_t k = 0; k < passes_.size(); ++k) {
    const NSplbfEltPPts* e = passes_[k];
    const int add = e->numPnt - static_cast<int>(before[k].size());
    ASSERT_GE(add, 0);
    if (add > 0) ++grown;
    // The pass's own points stay together, at the start or after the
    // points put before them.
    int at = -1;
    for (int s = 0; s <= add && at < 0; ++s)
      if (std::fabs(e->pntsSP[s].cpntA[0] - before[k][0][0]) < 1e-12 &&
          std::fabs(e->pntsSP[s].cpntA[1] - before[k][0][1]) < 1e-12)
        at = s;
    ASSERT_GE(at, 0);
    for (std::size_t i = 0; i < before[k].size(); ++i)
      EXPECT_EQ(e->pntsSP[at + static_cast<int>(i)].cpntA[0], before[k][i][0]);
    for (int i = 0; i < e->numPnt; ++i) {
      const double* p = e->pntsSP[i].cpntA;
      EXPECT_NEAR(p[2], kRadius, kTol);  // dropped onto the floor
      EXPECT_GE(p[0], -kTol);
      EXPECT_LE(p[0], kSide + kTol);
      EXPECT_GE(p[1], -kTol);
      EXPECT_LE(p[1], kSide + kTol);
    }
    EXPECT_DOUBLE_EQ(e->stPntA[0], e->pntsSP[0].cpntA[0]);
    EXPECT_DOUBLE_EQ(e->edPntA[1], e->pntsSP[e->numPnt - 1].cpntA[1]);
  }
  // The pass x + y = 19.7 ends nearest to both side corners and reaches
  // each with one of its ends.
  EXPECT_EQ(grown, 3);
  EXPECT_EQ(passes_[19]->numPnt, 7);
}

// A pass through a corner reaches it: only the other two corners get a
// carried end, and the pass through the corners keeps its points.
TEST_F(CornerReach, ACornerThatAPassCrossesKeepsItsPasses) {
  for (double c = 0.6; c < 2 * kSide; c += 1.0) AddPass(c);
  AddPass(kSide);  // through (20, 0) and (0, 20)
  const int diagonal = passes_.back()->numPnt;
  ASSERT_EQ(Reach(), 0);
  EXPECT_EQ(passes_.back()->numPnt, diagonal);
  int grown = 0;
  for (const NSplbfEltPPts* e : passes_) grown += e->numPnt > 5 ? 1 : 0;
  EXPECT_EQ(grown, 2);
  for (const auto& v : kCorners) EXPECT_LE(CornerGap(v), kTol);
}

}  // namespace
