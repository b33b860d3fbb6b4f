// Pass ends of a GUIDE area carried into the corners of its outline: on a
// flat floor, passes along x + y = c a pitch apart inside the square loop
// of tool centres [0, 20] x [0, 20] stop on its sides, and a corner that
// no pass crosses lies a fraction of the pitch beyond the nearest pass,
// where the tool never goes. The nearest pass end is carried along the
// loop to it; a corner some pass crosses keeps its passes as they are.
//
// Passes of a flat end carried into a corner of the floor: on a floor with
// two walls meeting at (10, 10), a pass that runs along the foot of one
// wall and turns off it short of the corner, where the flat would reach,
// gets a visit to the corner; a corner another pass reaches, one that lies
// outside the loop and a ball's passes get none.
//
// Passes of a flat end carried along the foot of a round boss they meet,
// between the places they touch it, and along the foot of a round face that
// rises gently, from the places on their moves where the tool leaves the
// floor.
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
#include "projection/nsprj.h"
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

// The floor z = 0 of a pocket whose walls x = 10 and y = 10 rise to z = 3
// and meet at (10, 10): the flat end of radius 2.5 rests on the floor up to
// x = 7.5 and y = 7.5, its corner (7.5, 7.5).
constexpr double kWall = 10.0, kTop = 3.0, kFold = kWall - kRadius;

std::vector<tooldrop::Tri> CornerPocket() {
  std::vector<tooldrop::Tri> v = tooldrop::PlaneMesh(0, 0, 0, -5, kWall, -5, kWall, 6);
  for (const auto& t : tooldrop::PlaneMesh(0, 0, kTop, kWall, 15, -5, 15, 4)) v.push_back(t);
  for (const auto& t : tooldrop::PlaneMesh(0, 0, kTop, -5, kWall, kWall, 15, 4)) v.push_back(t);
  for (int j = 0; j < 6; ++j) {
    const double a = -5 + 15.0 * j / 6, b = -5 + 15.0 * (j + 1) / 6;
    v.push_back({{kWall, a, 0}, {kWall, b, 0}, {kWall, b, kTop}});
    v.push_back({{kWall, a, 0}, {kWall, b, kTop}, {kWall, a, kTop}});
    v.push_back({{a, kWall, 0}, {b, kWall, kTop}, {b, kWall, 0}});
    v.push_back({{a, kWall, 0}, {a, kWall, kTop}, {b, kWall, kTop}});
  }
  return v;
}

using Pass = std::vector<std::array<double, 2>>;

// Along the foot of the wall x = 10 up to 0.7 short of the corner, then
// off it across the floor.
const Pass kAlongX = {{kFold, 2}, {kFold, 4}, {kFold, 6.8}, {5, 7.3}, {0, 7.3}};
// Down the floor to the foot of the wall y = 10, along it towards the
// corner up to 1.2 short of it, and back across the floor.
const Pass kAlongY = {{2, 3}, {3, kFold}, {6.3, kFold}, {6, 5}};
// Along the same foot, turning off it 2 short of the corner.
const Pass kAlongXShort = {{kFold, 0}, {kFold, 5.5}, {5, 6}, {0, 6}};
// Through the corner.
const Pass kThrough = {{4, 4}, {kFold, kFold}, {4, 6}};
// Along the foot of the wall x = 10 into the corner and on along the foot
// of the wall y = 10.
const Pass kRound = {{kFold, 6.5}, {kFold, kFold}, {4, kFold}};

struct FootCase {
  const char* name;
  std::vector<Pass> passes;
  double loopSide;  // the loop [-4, loopSide]^2
  bool flat;
  int visits;       // the passes that visit the corner (bit k: pass k)
};

const FootCase kFootCases[] = {
    {"a pass turning off a wall's foot short of the corner", {kAlongX}, 9, true, 1},
    {"runs along both feet towards the corner, each", {kAlongY, kAlongX}, 9, true, 3},
    {"of two runs along one foot the nearer one", {kAlongXShort, kAlongX}, 9, true, 2},
    // The pass through the corner leaves the foot before it.
    {"a corner another pass reaches across the floor", {kAlongX, kThrough}, 9, true, 1},
    {"a corner and the foot before it another pass reaches", {kAlongX, kRound}, 9, true, 0},
    {"a corner outside the loop", {kAlongX}, 7, true, 0},
    {"a ball's passes", {kAlongX}, 9, false, 0},
};

class FootCorners : public mchtest::MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    AddSurface(1, CornerPocket());
  }
  void TearDown() override {
    Free();
    MeshTarget::TearDown();
  }
  void Free() {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : nullptr, pth_, nullptr);
    pth_ = nullptr;
    passes_.clear();
  }
  void Lay(const std::vector<Pass>& passes) {
    Free();
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
    for (const Pass& pass : passes) {
      auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(1, sizeof(NSplbfEltPPts)));
      std::memset(e, 0, sizeof *e);
      e->numPnt = static_cast<std::int32_t>(pass.size());
      e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
      std::memset(e->pntsSP, 0, pass.size() * sizeof(NSplbfPlyLPnt));
      for (int i = 0; i < e->numPnt; ++i) {
        double* p = e->pntsSP[i].cpntA;
        p[0] = e->pntsSP[i].xyA[0] = pass[static_cast<std::size_t>(i)][0];
        p[1] = e->pntsSP[i].xyA[1] = pass[static_cast<std::size_t>(i)][1];
        p[2] = kRadius;
      }
      clm::EltEnds(e);
      NSplbfEltPPts* last = pth_->eltPPtsSP;
      while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
      ASSERT_EQ(NSkvnAddCLLst(&pth_, last, e), 0);
      passes_.push_back(e);
    }
  }
  int Reach(double side) {
    const std::vector<std::array<double, 3>> loop = {
        {-4, -4, 0}, {side, -4, 0}, {side, side, 0}, {-4, side, 0}, {-4, -4, 0}};
    return clm::ReachFootCorners(1, pth_->eltPPtsSP, static_cast<int>(loop.size()),
                                 reinterpret_cast<const double(*)[3]>(loop.data()), 4.0);
  }
  NSplbfPthPts* pth_ = nullptr;
  std::vector<NSplbfEltPPts*> passes_;
};

// The pass that visits the corner runs on from the end of its run along
// the foot to the corner, where the tool rests on the floor touching both
// walls, and back; its own points stay in their order. A corner another
// pass reaches is visited still along a foot that no pass reaches midway
// between the run's end and the corner. No other pass changes, and no
// pass reaches the corner where none visits it.
TEST_F(FootCorners, ARunAlongAWallsFootIsCarriedIntoTheCornerNoPassReaches) {
  for (const FootCase& c : kFootCases) {
    SCOPED_TRACE(c.name);
    Lay(c.passes);
    ct_.tltyp = c.flat ? NSPRJ_FLAT : NSPRJ_BALL;
    bool reachedBefore = false;
    for (const NSplbfEltPPts* e : passes_)
      reachedBefore = reachedBefore || PlanDist(e, kFold, kFold) <= kTol;
    for (const NSplbfEltPPts* e : passes_)
      ASSERT_GT(PlanDist(e, kFold, kFold), reachedBefore ? -1.0 : 0.5);  // the fault
    ASSERT_EQ(Reach(c.loopSide), 0);
    double gap = 1e300;
    for (std::size_t k = 0; k < passes_.size(); ++k) {
      const NSplbfEltPPts* e = passes_[k];
      const Pass& given = c.passes[k];
      gap = std::min(gap, PlanDist(e, kFold, kFold));
      const bool visits = (c.visits & (1 << k)) != 0;
      ASSERT_EQ(e->numPnt, static_cast<int>(given.size()) + (visits ? 2 : 0));
      int j = 0;
      for (int i = 0; i < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        if (j < static_cast<int>(given.size()) && p[0] == given[static_cast<std::size_t>(j)][0] &&
            p[1] == given[static_cast<std::size_t>(j)][1]) {
          ++j;
          continue;
        }
        // The visit: the corner, then the point it left from again.
        ASSERT_TRUE(visits) << i;
        ASSERT_GT(j, 0);
        ASSERT_LT(i + 1, e->numPnt);
        EXPECT_NEAR(p[0], kFold, kTol) << i;
        EXPECT_NEAR(p[1], kFold, kTol) << i;
        EXPECT_LE(std::max(p[0], p[1]), kFold + kTol / 4) << i;  // not into a wall
        EXPECT_NEAR(p[2], 0.0, kTol) << i;                      // on the floor
        ++i;
        EXPECT_EQ(e->pntsSP[i].cpntA[0], given[static_cast<std::size_t>(j - 1)][0]);
        EXPECT_EQ(e->pntsSP[i].cpntA[1], given[static_cast<std::size_t>(j - 1)][1]);
      }
      EXPECT_EQ(j, static_cast<int>(given.size()));
      EXPECT_DOUBLE_EQ(e->edPntA[0], e->pntsSP[e->numPnt - 1].cpntA[0]);
    }
    if (c.visits != 0 || reachedBefore) {
      EXPECT_LE(gap, kTol);
    } else {
      EXPECT_GT(gap, 0.5);
    }
  }
}

}  // namespace

namespace {

// A boss of radius 4 and height 3 about (10, 10) on the floor z = 0 (its
// wall of 240 facets, within 1e-4 of the circle): the flat end of radius
// 2.5 rests on the floor up to 6.5 from the axis and touches the foot with
// its rim there.
constexpr double kBossX = 10.0, kBossY = 10.0, kBossR = 4.0, kBossTop = 3.0;
constexpr double kTouch = kBossR + kRadius;

std::vector<tooldrop::Tri> BossOnFloor() {
  std::vector<tooldrop::Tri> v = tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 6);
  constexpr int kFacets = 240;
  const tooldrop::V3 top{kBossX, kBossY, kBossTop};
  for (int k = 0; k < kFacets; ++k) {
    const double a = 2 * M_PI * k / kFacets, b = 2 * M_PI * (k + 1) / kFacets;
    const tooldrop::V3 p0{kBossX + kBossR * std::cos(a), kBossY + kBossR * std::sin(a), 0};
    const tooldrop::V3 p1{kBossX + kBossR * std::cos(b), kBossY + kBossR * std::sin(b), 0};
    const tooldrop::V3 q0{p0[0], p0[1], kBossTop}, q1{p1[0], p1[1], kBossTop};
    v.push_back({p0, p1, q1});
    v.push_back({p0, q1, q0});
    v.push_back({q0, q1, top});
  }
  return v;
}

// A pass along x at height y from x = 0 to the boss's wall (its rim 0.01
// off the foot) and on onto the boss's top.
Pass ToTheBoss(double y) {
  const double x = kBossX - std::sqrt(kTouch * kTouch - (y - kBossY) * (y - kBossY));
  return {{0, y}, {x - 0.01, y}, {x + 0.3, y}};
}

// The most floor left along the boss's foot between angles a0 and a1
// (degrees about its axis): the foot's points, every 0.1 degree, less the
// tool's radius from the nearest move whose both ends rest on the floor
// (the tool's rim off the wall in plan).
double FootLeft(const std::vector<NSplbfEltPPts*>& passes, double a0, double a1) {
  double most = 0.0;
  for (double a = a0; a <= a1 + 1e-9; a += 0.1) {
    const double t = a * M_PI / 180;
    const double fx = kBossX + kBossR * std::cos(t), fy = kBossY + kBossR * std::sin(t);
    double best = 1e300;
    for (const NSplbfEltPPts* e : passes) {
      for (int i = 0; i + 1 < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        const double* q = e->pntsSP[i + 1].cpntA;
        if (std::min(std::hypot(p[0] - kBossX, p[1] - kBossY),
                     std::hypot(q[0] - kBossX, q[1] - kBossY)) < kTouch - kTol)
          continue;
        const double dx = q[0] - p[0], dy = q[1] - p[1], l2 = dx * dx + dy * dy;
        const double u =
            l2 > 0 ? std::clamp(((fx - p[0]) * dx + (fy - p[1]) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(fx - p[0] - u * dx, fy - p[1] - u * dy));
      }
    }
    most = std::max(most, best - kRadius);
  }
  return most;
}

struct GapCase {
  const char* name;
  std::vector<double> ys;  // the passes' heights
  double loopSide;         // the loop [-4, loopSide]^2
  bool flat;
  bool walks;              // points are put in
};

const GapCase kGapCases[] = {
    {"two passes meeting the boss a pitch apart", {9.5, 10.5}, 24, true, true},
    {"passes meeting the boss two pitches apart", {8.0, 10.0, 12.0}, 24, true, true},
    {"a ball's passes", {9.5, 10.5}, 24, false, false},
};

class FootGaps : public FootCorners {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    AddSurface(1, BossOnFloor());
  }
  int Walk(double side) {
    const std::vector<std::array<double, 3>> loop = {
        {-4, -4, 0}, {side, -4, 0}, {side, side, 0}, {-4, side, 0}, {-4, -4, 0}};
    return clm::ReachFootGaps(1, pth_->eltPPtsSP, static_cast<int>(loop.size()),
                              reinterpret_cast<const double(*)[3]>(loop.data()),
                              std::sqrt(2.0 * kRadius * kTol), 2.0);
  }
};

// A flat end's pass that meets the boss touches its foot at one place; the
// floor along the foot between two passes' places lies out of both rims'
// reach (0.03 between passes a pitch apart). Each pass is carried along the
// foot from its place both ways, on the floor with its rim on the wall and
// never into it, and back to its place, so that the foot between the
// passes keeps no more than TOLERANCE; its own points stay in order. A
// ball's passes stay as laid.
TEST_F(FootGaps, PassesMeetingARoundWallAreCarriedAlongItsFoot) {
  for (const GapCase& c : kGapCases) {
    SCOPED_TRACE(c.name);
    std::vector<Pass> passes;
    for (double y : c.ys) passes.push_back(ToTheBoss(y));
    Lay(passes);
    ct_.tltyp = c.flat ? NSPRJ_FLAT : NSPRJ_BALL;
    auto angle = [](double y) {
      return 180.0 - std::asin((y - kBossY) / kTouch) * 180 / M_PI;
    };
    const double a0 = angle(c.ys.back()), a1 = angle(c.ys.front());
    ASSERT_GT(FootLeft(passes_, a0, a1), 2 * kTol);  // the fault
    ASSERT_EQ(Walk(c.loopSide), 0);
    for (std::size_t k = 0; k < passes_.size(); ++k) {
      const NSplbfEltPPts* e = passes_[k];
      const Pass& given = passes[k];
      if (!c.walks) {
        ASSERT_EQ(e->numPnt, static_cast<int>(given.size()));
        continue;
      }
      ASSERT_GT(e->numPnt, static_cast<int>(given.size()));
      std::size_t j = 0;
      for (int i = 0; i < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        if (j < given.size() && p[0] == given[j][0] && p[1] == given[j][1]) {
          ++j;
          continue;
        }
        // Back at the pass's place the walk left from.
        if (j == 2 && p[0] == given[1][0] && p[1] == given[1][1]) continue;
        // A place along the foot: on the floor, the rim on the wall.
        EXPECT_EQ(j, 2u) << i;
        EXPECT_NEAR(p[2], 0.0, kTol) << i;
        EXPECT_NEAR(std::hypot(p[0] - kBossX, p[1] - kBossY), kTouch, kTol) << i;
        EXPECT_GE(std::hypot(p[0] - kBossX, p[1] - kBossY), kTouch - kTol / 4) << i;
      }
      EXPECT_EQ(j, given.size());
      EXPECT_DOUBLE_EQ(e->edPntA[0], e->pntsSP[e->numPnt - 1].cpntA[0]);
    }
    if (c.walks) {
      EXPECT_LE(FootLeft(passes_, a0, a1), kTol);
    }
  }
}

}  // namespace

namespace {

// A round face rising gently from its foot: a cone frustum about the boss's
// axis, its foot the boss's (radius 4) on the floor, rising at 45 degrees
// to radius 2.5 at height 1.5, a flat top (240 facets, within 1e-4 of the
// circles). A flat end that meets it leaves the floor where its rim reaches
// the foot; a pass whose points stand apart along it steps over that place.
constexpr double kConeTop = 1.5;

std::vector<tooldrop::Tri> ConeOnFloor() {
  std::vector<tooldrop::Tri> v = tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 6);
  constexpr int kFacets = 240;
  const tooldrop::V3 top{kBossX, kBossY, kConeTop};
  const double rTop = kBossR - kConeTop;
  for (int k = 0; k < kFacets; ++k) {
    const double a = 2 * M_PI * k / kFacets, b = 2 * M_PI * (k + 1) / kFacets;
    const tooldrop::V3 p0{kBossX + kBossR * std::cos(a), kBossY + kBossR * std::sin(a), 0};
    const tooldrop::V3 p1{kBossX + kBossR * std::cos(b), kBossY + kBossR * std::sin(b), 0};
    const tooldrop::V3 q0{kBossX + rTop * std::cos(a), kBossY + rTop * std::sin(a), kConeTop};
    const tooldrop::V3 q1{kBossX + rTop * std::cos(b), kBossY + rTop * std::sin(b), kConeTop};
    v.push_back({p0, p1, q1});
    v.push_back({p0, q1, q0});
    v.push_back({q0, q1, top});
  }
  return v;
}

// A pass along x at height y from x = 0 towards the cone: its last point on
// the floor stands 0.6 short of the place where the rim reaches the foot,
// the next 0.6 past it, up the face.
Pass ToTheCone(double y) {
  const double x = kBossX - std::sqrt(kTouch * kTouch - (y - kBossY) * (y - kBossY));
  return {{0, y}, {x - 0.6, y}, {x + 0.6, y}};
}

// The most floor left along the foot between angles a0 and a1 (degrees
// about the axis), judged by the reference drop: the foot's points, every
// 0.1 degree, less the tool's radius from the nearest place along the
// passes (sampled 0.01 apart near the foot) where the dropped flat end
// rests on the floor.
double FootLeftByDrop(const std::vector<NSplbfEltPPts*>& passes, const std::vector<tooldrop::Tri>& m,
                      double a0, double a1) {
  tooldrop::Tool t;
  t.type = 3;
  t.r1 = kRadius;
  std::vector<std::array<double, 2>> onFloor;
  for (const NSplbfEltPPts* e : passes) {
    for (int i = 0; i + 1 < e->numPnt; ++i) {
      const double* p = e->pntsSP[i].cpntA;
      const double* q = e->pntsSP[i + 1].cpntA;
      const int n = 1 + static_cast<int>(std::hypot(q[0] - p[0], q[1] - p[1]) / 0.01);
      for (int k = 0; k <= n; ++k) {
        const double x = p[0] + (q[0] - p[0]) * k / n, y = p[1] + (q[1] - p[1]) * k / n;
        if (std::fabs(std::hypot(x - kBossX, y - kBossY) - kTouch) > 0.5) continue;
        if (tooldrop::DropAll(t, m, x, y).tip <= kTol / 4) onFloor.push_back({x, y});
      }
    }
  }
  double most = 0.0;
  for (double a = a0; a <= a1 + 1e-9; a += 0.1) {
    const double r = a * M_PI / 180;
    const double fx = kBossX + kBossR * std::cos(r), fy = kBossY + kBossR * std::sin(r);
    double best = 1e300;
    for (const auto& c : onFloor) best = std::min(best, std::hypot(fx - c[0], fy - c[1]));
    most = std::max(most, best - kRadius);
  }
  return most;
}

struct SlopeGapCase {
  const char* name;
  std::vector<Pass> passes;
};

const SlopeGapCase kSlopeGapCases[] = {
    {"passes whose last point on the floor stands clear of the foot",
     {ToTheCone(9.5), ToTheCone(10.5)}},
    // Its ends rest on the floor; between them the tool rides the face's
    // lip 0.1 up, clear of the floor the walks come to.
    {"beside a move that crosses the lip between two points on the floor",
     {ToTheCone(9.5), ToTheCone(10.5), {{kBossX - kTouch + 0.1, 4}, {kBossX - kTouch + 0.1, 16}}}},
};

class FootGapsOnASlope : public FootGaps {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kRadius;
    AddSurface(1, ConeOnFloor());
  }
};

// Each pass to the cone is walked along the foot from the place on its
// move where the tool leaves the floor, its rim on the foot, both ways and
// back to that place, then goes on up the face: the foot between the
// passes keeps no more than TOLERANCE. A move that rides the face's lip
// does not end a walk as though it reached the floor there.
TEST_F(FootGapsOnASlope, PassesSteppingOverTheFootAreCarriedAlongIt) {
  const std::vector<tooldrop::Tri> cone = ConeOnFloor();
  tooldrop::Tool flat;
  flat.type = 3;
  flat.r1 = kRadius;
  for (const SlopeGapCase& c : kSlopeGapCases) {
    SCOPED_TRACE(c.name);
    Lay(c.passes);
    ct_.tltyp = NSPRJ_FLAT;
    auto angle = [](double y) { return 180.0 - std::asin((y - kBossY) / kTouch) * 180 / M_PI; };
    const double a0 = angle(10.5), a1 = angle(9.5);
    ASSERT_GT(FootLeftByDrop(passes_, cone, a0, a1), 2 * kTol);  // the fault
    ASSERT_EQ(Walk(24), 0);
    for (std::size_t k = 0; k < 2; ++k) {
      const NSplbfEltPPts* e = passes_[k];
      const Pass& given = c.passes[k];
      ASSERT_GT(e->numPnt, static_cast<int>(given.size()));
      // The pass's own points in order, the walk between its second and
      // third: places on the floor with the rim on the foot.
      std::size_t j = 0;
      for (int i = 0; i < e->numPnt; ++i) {
        const double* p = e->pntsSP[i].cpntA;
        if (j < given.size() && p[0] == given[j][0] && p[1] == given[j][1]) {
          ++j;
          continue;
        }
        EXPECT_EQ(j, 2u) << i;
        EXPECT_NEAR(p[2], 0.0, kTol) << i;  // on the floor
        EXPECT_NEAR(std::hypot(p[0] - kBossX, p[1] - kBossY), kTouch, kTol) << i;
        EXPECT_LE(tooldrop::DropAll(flat, cone, p[0], p[1]).tip - p[2], kTol) << i;  // not into it
      }
      EXPECT_EQ(j, given.size());
    }
    if (c.passes.size() > 2) {
      EXPECT_EQ(passes_[2]->numPnt, 2);
    }
    EXPECT_LE(FootLeftByDrop(passes_, cone, a0, a1), kTol);
  }
}

}  // namespace
