// The ridge lines of whole boundary builds on meshed models whose concave
// edges are known: every ridge point lies within TOLERANCE plus one scan
// pitch of the closed-form tool-centre line of its edge (the ball touching
// both faces), and each edge is covered by one continuous line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "scan/nsscn.h"
#include "tests/boundary/ridge_scene.h"
#include "tests/boundary/work_page.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop.h"

namespace {

using ridgescene::P2;
using ridgescene::Ridge;
using Seg = std::array<std::array<double, 3>, 2>;

constexpr double kR = 2.0;  // ball radius
const tooldrop::Tool kBall{1, kR};

class RidgeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prjtest::StartStore(&held_, 6, &fd_);
    prjtest::TestTols(&cal_, &mdlTol_);
    ptol_ = RunPlyTols(cal_.dist, cal_.ang, cal_.tol);
    cal_.plyTolSP = &ptol_;
    shape_ = prjtest::Shape(kBall);
    ct_.tltyp = 1;
    ct_.calToolSP = &shape_;
    cal_.ctTlSetSP = cal_.itfTlSetSP = &ct_;
    toolRec_.diamet = 2.0 * kR;
    tool_.toolSP = &toolRec_;
    cal_.toolSetSP = &tool_;
    cal_.toolRad = kR;
    saved_ = NSkvnxPrmSet;
    NSkvnxPrmSet.calCndSP = &cal_;
    NSkvnxPrmSet.tarShpSP = &tar_;
    savedCtPn_ = NSscnxCtPnSet;
  }
  void TearDown() override {
    if (out_ != nullptr) {
      EXPECT_EQ(NSbndDelBPly(out_), 0);
    }
    NSkvnxPrmSet = saved_;
    NSscnxCtPnSet = savedCtPn_;
    prjtest::EndStore(&held_);
  }
  std::int32_t Fig(int k) const { return (fd_ << 24) | k; }
  void SetModel(const std::vector<tooldrop::Tri>& tris) {
    auto mdl = tooldrop::TriModel(tris, Fig(1));
    ASSERT_EQ(NSapiPutMsh1(Fig(1), mdl.get()), 0);
    srf_ = NScmnfTarSrf{};
    std::copy(mdl->box, mdl->box + 6, srf_.box);
    std::copy(mdl->box, mdl->box + 6, grp_.box);
    std::copy(mdl->box, mdl->box + 6, tar_.box);
    srf_.srfId = Fig(1);
    srf_.vldFlg = 1;
    grp_.numSrfInf = 1;
    grp_.srfSP = &srf_;
    tar_.numGrpSrf = 1;
    tar_.grpSP = &grp_;
  }
  // The boundary build over the scene's scan sets.
  int Run(double x0, double x1, double y0, double y1, double pitch,
          const std::vector<Ridge>& ridges) {
    ridgescene::Build(&scene_, ridges, kR, x0, x1, y0, y1, pitch);
    NSscnxCtPnSet = &scene_.ctpn;
    prm_ = *NSbndSlvPrm();
    prm_.condist = 2.5 * pitch;
    prm_.dirscale = 0.7;
    NSscnfScnSet* sets[2] = {&scene_.sets[0], &scene_.sets[1]};
    return NSbndCreBPly(sets, &out_, &prm_);
  }
  // Every ridge point within the limit of some segment; the points of each
  // continuous line.
  std::vector<std::vector<std::array<double, 3>>> Lines() const {
    std::vector<std::vector<std::array<double, 3>>> v;
    for (int c = 0; c < out_->numCon; ++c) {
      std::vector<std::array<double, 3>> pts;
      const NSbndfRidLinNod* nod = out_->conA[c].nodSP;
      for (int k = 0; k < out_->conA[c].numNod && nod != nullptr; ++k, nod = nod->nextSP) {
        for (int m = 0; m < nod->plySP->numPnt; ++m) {
          const double* p = nod->plySP->rgtA[m].cpntA;
          pts.push_back({p[0], p[1], p[2]});
        }
      }
      v.push_back(pts);
    }
    return v;
  }
  static double Near(const std::array<double, 3>& p, const std::vector<Seg>& segs) {
    double d = 1e300;
    for (const Seg& s : segs) d = std::min(d, ridgescene::SegDist(p.data(), s[0], s[1]));
    return d;
  }

  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSglbMdlTol mdlTol_{};
  NSplbTol ptol_{};
  NSkvnfCalCnd cal_{};
  NSprjfCalTool shape_{};
  NSprjfCtTlSet ct_{};
  NSatrTool toolRec_{};
  NSprmfTool tool_{};
  NScmnfTarSrf srf_{};
  NScmnfTarGrp grp_{};
  NScmnfTarShp tar_{};
  NSkvnfPrmSet saved_{};
  NSscnfCtPnSet* savedCtPn_ = nullptr;
  NSkvnfBndSlvPrm prm_{};
  ridgescene::Scene scene_;
  NSbndfRidLinMng* out_ = nullptr;
};

// A rectangular pocket [0.25, 20.25] x [0.35, 16.35] of depth 6: the
// tool-centre loop runs round [2.25, 18.25] x [2.35, 14.35] at height 2.
TEST_F(RidgeLinesTest, PocketGivesOneLoopThroughItsCorners) {
  SetModel(ridgescene::PocketMesh(0.25, 20.25, 0.35, 16.35, 6.0, 4.0, 10));
  const double a = 2.25, b = 18.25, c = 2.35, d = 14.35;
  // Counter-clockwise: the walls lie on the right.
  const Ridge loop{{{a, c}, {b, c}, {b, d}, {a, d}}, true, kR, Fig(2), Fig(3), {}};
  for (double pitch : {1.0, 0.7}) {
    SCOPED_TRACE(pitch);
    if (out_ != nullptr) {
      EXPECT_EQ(NSbndDelBPly(out_), 0);
    }
    out_ = nullptr;
    ASSERT_EQ(Run(-3.0, 23.0, -3.0, 19.0, pitch, {loop}), 0);
    ASSERT_NE(out_, nullptr);
    const std::vector<Seg> segs = {Seg{{{a, c, kR}, {b, c, kR}}}, Seg{{{b, c, kR}, {b, d, kR}}},
                                   Seg{{{b, d, kR}, {a, d, kR}}}, Seg{{{a, d, kR}, {a, c, kR}}}};
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& p : lines[0]) EXPECT_LE(Near(p, segs), cal_.tol + pitch) << p[0] << " " << p[1];
    // Each side is covered from one corner to the other.
    for (const Seg& s : segs) {
      for (const auto& end : s) {
        double best = 1e300;
        for (const auto& p : lines[0]) {
          best = std::min(best, std::hypot(p[0] - end[0], p[1] - end[1]));
        }
        EXPECT_LE(best, 2.0 * pitch) << end[0] << " " << end[1];
      }
    }
  }
}

// A straight step across the model: one open line along the foot of its
// wall.
TEST_F(RidgeLinesTest, StepGivesOneLineAlongItsFoot) {
  SetModel(tooldrop::StepMesh(3.0, 10));
  // Wall x = 10 faces -x; the centre line x = 8 runs in -y so the wall
  // lies on its right.
  const Ridge foot{{{8.0, 19.5}, {8.0, 0.5}}, false, kR, Fig(2), Fig(3), {}};
  ASSERT_EQ(Run(0.3, 19.3, 0.3, 19.3, 1.0, {foot}), 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<Seg> segs = {Seg{{{8.0, 0.5, kR}, {8.0, 19.5, kR}}}};
  double ymin = 1e300, ymax = -1e300;
  for (const auto& p : lines[0]) {
    EXPECT_LE(Near(p, segs), cal_.tol + 1.0);
    ymin = std::min(ymin, p[1]);
    ymax = std::max(ymax, p[1]);
  }
  EXPECT_LT(ymin, 3.0);
  EXPECT_GT(ymax, 17.0);
}

// No concave edge: no ridge line.
TEST_F(RidgeLinesTest, NoConcaveEdgeGivesNone) {
  SetModel(tooldrop::PlaneMesh(0, 0, 0, 0, 20, 0, 20, 4));
  EXPECT_EQ(Run(0.3, 19.3, 0.3, 19.3, 1.0, {}), 1);
  EXPECT_EQ(out_, nullptr);
}

// A pocket whose floor steps up by 3 at x = 10.25: the lower loop runs round
// [2.25, 8.25] x [2.35, 14.35] at height 2; along the side walls the centre
// climbs over the step's edge on the arc z = 3 + sqrt(4 - (10.25 - x)^2)
// from (8.25, 3) to (10.25, 5) and runs on round the upper floor at height
// 5. Both levels' lines keep to their closed forms and cover their walls.
TEST_F(RidgeLinesTest, PocketWithAStepOfTwoLevels) {
  SetModel(ridgescene::TwoLevelPocketMesh(0.25, 10.25, 20.25, 0.35, 16.35, 3.0, 8.0, 4.0, 10));
  const double a = 2.25, s = 8.25, b = 18.25, c = 2.35, d = 14.35;
  const Ridge lower{{{a, c}, {s, c}, {s, d}, {a, d}}, true, kR, Fig(2), Fig(3), {}};
  Ridge upper{{}, false, 0.0, Fig(4), Fig(5), {}};
  auto arc = [&](double y, bool up) {
    for (int k = 0; k <= 8; ++k) {
      const double x = up ? s + 2.0 * k / 8.0 : s + 2.0 * (8 - k) / 8.0;
      upper.pts.push_back({x, y});
      upper.zs.push_back(3.0 + std::sqrt(std::max(0.0, 4.0 - (10.25 - x) * (10.25 - x))));
    }
  };
  arc(c, true);
  for (const P2& q : {P2{b, c}, P2{b, d}}) {
    upper.pts.push_back(q);
    upper.zs.push_back(5.0);
  }
  arc(d, false);
  ASSERT_EQ(Run(-3.0, 23.0, -3.0, 19.0, 1.0, {lower, upper}), 0);
  std::vector<Seg> segs;
  for (const Ridge* r : {&lower, static_cast<const Ridge*>(&upper)}) {
    const std::size_t n = r->pts.size(), m = r->closed ? n : n - 1;
    for (std::size_t i = 0; i < m; ++i) {
      const std::size_t j = (i + 1) % n;
      segs.push_back(Seg{{{r->pts[i][0], r->pts[i][1], r->Z(i)}, {r->pts[j][0], r->pts[j][1], r->Z(j)}}});
    }
  }
  // The drop from the arc's foot down to the lower loop.
  segs.push_back(Seg{{{s, c, 3.0}, {s, c, kR}}});
  segs.push_back(Seg{{{s, d, 3.0}, {s, d, kR}}});
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 1u);
  for (const auto& l : lines) {
    for (const auto& p : l) EXPECT_LE(Near(p, segs), cal_.tol + 1.0) << p[0] << " " << p[1] << " " << p[2];
  }
  // Both levels are reached.
  double zlo = 1e300, zhi = -1e300;
  for (const auto& l : lines) {
    for (const auto& p : l) {
      zlo = std::min(zlo, p[2]);
      zhi = std::max(zhi, p[2]);
    }
  }
  EXPECT_NEAR(zlo, kR, 0.05);
  EXPECT_NEAR(zhi, 5.0, 0.05);
  // The lower loop and the upper floor's walls are covered.
  auto covered = [&](double x, double y, double z) {
    for (const auto& l : lines) {
      for (const auto& p : l) {
        if (std::hypot(p[0] - x, p[1] - y) <= 1.0 && std::fabs(p[2] - z) < 0.05) return true;
      }
    }
    return false;
  };
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    EXPECT_TRUE(covered(a + t * (s - a), c, kR)) << t;
    EXPECT_TRUE(covered(s, c + t * (d - c), kR)) << t;
    EXPECT_TRUE(covered(a, c + t * (d - c), kR)) << t;
    EXPECT_TRUE(covered(11.0 + t * (b - 11.0), c, 5.0)) << t;
    EXPECT_TRUE(covered(b, c + t * (d - c), 5.0)) << t;
  }
}

// Two ridges crossing on a floor (a scene of the scan sets only; the floor
// is the plane the lines are re-projected on): the crossing's branch block
// gets connecting lines, which the connection joins into the lines it
// keeps; every record of a line it absorbs or drops is given back (the
// fixture's check of the memory manager).
TEST_F(RidgeLinesTest, CrossingRidgesAreJoinedThroughTheirBranchBlock) {
  SetModel(tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 6));
  const Ridge across{{{2.25, 8.35}, {18.25, 8.35}}, false, kR, Fig(2), Fig(3), {}};
  const Ridge along{{{10.25, 2.35}, {10.25, 14.35}}, false, kR, Fig(4), Fig(3), {}};
  ASSERT_EQ(Run(-3.0, 23.0, -3.0, 19.0, 1.0, {across, along}), 0);
  const std::vector<Seg> segs = {Seg{{{2.25, 8.35, kR}, {18.25, 8.35, kR}}},
                                 Seg{{{10.25, 2.35, kR}, {10.25, 14.35, kR}}}};
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 1u);
  for (const auto& l : lines) {
    for (const auto& p : l) EXPECT_LE(Near(p, segs), cal_.tol + 1.0) << p[0] << " " << p[1];
  }
  // The lines that meet at the crossing form one continuous line.
  EXPECT_EQ(lines.size(), 1u);
}

// Every request for memory failing in turn in the build of the crossing:
// a failure status, and everything taken is given back.
TEST_F(RidgeLinesTest, EveryFailingAllocationGivesBackWhatWasTaken) {
  SetModel(tooldrop::PlaneMesh(0, 0, 0, -5, 25, -5, 25, 6));
  const Ridge across{{{2.25, 8.35}, {18.25, 8.35}}, false, kR, Fig(2), Fig(3), {}};
  const Ridge along{{{10.25, 2.35}, {10.25, 14.35}}, false, kR, Fig(4), Fig(3), {}};
  ASSERT_EQ(Run(-3.0, 23.0, -3.0, 19.0, 1.0, {across, along}), 0);
  ASSERT_EQ(NSbndDelBPly(out_), 0);
  out_ = nullptr;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  for (std::int64_t nth = 1;; ++nth) {
    testing::internal::CaptureStdout();
    BmFailNth(nth);
    const int st = Run(-3.0, 23.0, -3.0, 19.0, 1.0, {across, along});
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (out_ != nullptr) {
      EXPECT_EQ(NSbndDelBPly(out_), 0);
      out_ = nullptr;
    }
    const korvan_test::BmHeld after = korvan_test::BmHeldNow();
    EXPECT_EQ(after.areas, before.areas) << nth;
    EXPECT_EQ(after.vpages, before.vpages) << nth;
    if (!fired) break;
    EXPECT_LT(st, 0) << nth;
    ASSERT_LT(nth, 100000);
  }
}

}  // namespace
