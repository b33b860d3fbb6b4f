// Holder touch of pick-feed points over a target shape: points beside a
// tall wall get, per point, the largest lift over all parts and patches
// (the reference tests the point against every patch of the model at
// once), points far above get 0, and unplaced sets are used placed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/bf.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "projection/holder_internal.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "tests/fixtures/prj_fixture.h"
#include "tests/projection/holder_ref.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace {

using prjtest::Point;
using tooldrop::Tri;

class PickFeedHolder : public ::testing::Test {
 protected:
  void SetUp() override {
    prjtest::StartStore(&held_, entities_, &fd_);
    prjtest::TestTols(&cal_, &tol_);
    // A ball tool of radius 2.5 with a cylinder of radius 6 above it.
    shape_ = prjtest::Shape({1, 2.5});
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    cyl_ = holderref::Round(origin, up, 30, 6, 6);
    part_ = NSprjfHldPrt{NSPRJ_CYLINDER, &cyl_, {0, 0, 8}, {}};
    for (NSprjfCtTlSet* s : {&ct_, &itf_}) {
      s->tltyp = 1;
      s->calToolSP = &shape_;
      s->numHld = 1;
      s->hldSP = &part_;
    }
    cal_.ctTlSetSP = &ct_;
    cal_.itfTlSetSP = &itf_;
  }
  void TearDown() override { prjtest::EndStore(&held_); }
  korvan_test::BmHeldCheck held_;
  int entities_ = 1;  // entities of the region model, one per stored surface
  std::int32_t fd_ = 0;
  NSglbMdlTol tol_{};
  NSkvnfCalCnd cal_{};
  NSprjfCalTool shape_{};
  NSprjfHldRnd cyl_{};
  NSprjfHldPrt part_{};
  NSprjfCtTlSet ct_{}, itf_{};
};

// The target shape of one surface, the step of a floor and a wall of
// height 25 at x = 10, stored in the entity store.
class PickFeedWall : public PickFeedHolder {
 protected:
  void SetUp() override {
    PickFeedHolder::SetUp();
    mdl = tooldrop::TriModel(tooldrop::StepMesh(25, 8), (fd_ << 24) | 1);
    ASSERT_EQ(NSapiPutMsh1((fd_ << 24) | 1, mdl.get()), 0);
    std::copy(mdl->box, mdl->box + 6, srf.box);
    srf.srfId = (fd_ << 24) | 1;
    srf.vldFlg = 1;
    std::copy(mdl->box, mdl->box + 6, grp.box);
    grp.numSrfInf = 1;
    grp.srfSP = &srf;
    tar.numGrpSrf = 1;
    tar.grpSP = &grp;
  }
  tooldrop::MdlPtr mdl;
  NScmnfTarSrf srf{};
  NScmnfTarGrp grp{};
  NScmnfTarShp tar{};
};

TEST_F(PickFeedWall, BesideATallWall) {

  // Pick-feed points on the floor side of the wall (x = 10), at several
  // distances from it, and two far above everything.
  std::vector<NSplbfPlyLPnt> pts;
  for (int i = 0; i < 12; ++i) pts.push_back(Point(1 + 0.7 * i, 3 + 1.1 * i, 2.5));
  pts.push_back(Point(5, 5, 100));
  pts.push_back(Point(15, 12, 80));
  const std::vector<NSplbfPlyLPnt> given = pts;
  ASSERT_EQ(NSprjPcFHdTch(&tar, &cal_, 0, static_cast<int>(pts.size()), pts.data()), 0);
  // The run's sets are not changed; the test used placed copies.
  EXPECT_EQ(part_.vecA[2], 8);
  EXPECT_EQ(ct_.box[1], 0);

  // Reference: every patch of the model at once with a placed copy.
  std::vector<HdPatch2> pch(NSGLB_PCHMAX);
  Plyhedron2 ph{0, pch.data(), {}};
  int idx = 0;
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  ASSERT_EQ(NSglbPhChgRef(mdl.get(), 0.01, &idx, &ph), 0);
  NSprjfCtTlSet* placed = nullptr;
  ASSERT_EQ(NSprjACCpyCalTl(&ct_, &placed), 0);
  const double origin[3] = {0, 0, 0}, tolA[2] = {0.01, 0.01};
  ASSERT_EQ(NSprjACSetCalPt(origin, 0, tolA, placed), 0);
  int touched = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    NSplbfPlyLPnt ref = given[i];
    ref.xyA[0] = 0;
    const int all[1] = {1};
    ASSERT_GE(NSprjHdPtSfT(&ref, &ph, placed, all, tolA), 0);
    EXPECT_DOUBLE_EQ(pts[i].xyA[0], ref.xyA[0]);
    EXPECT_EQ(pts[i].cpntA[2], given[i].cpntA[2]);  // mode 0 keeps the heights
    if (ref.xyA[0] > 0) ++touched;
  }
  EXPECT_GT(touched, 3);
  EXPECT_LT(touched, 12);
  EXPECT_EQ(pts[12].xyA[0], 0);
  EXPECT_EQ(pts[13].xyA[0], 0);
  NSprjFreeTlSet(placed);
}

// Scenes of many patch groups, stored as one surface, with a ball tool
// whose holder is a cylinder of radius 8 standing 25 above the tool point:
// the holder reaches far beyond the tool, into groups whose boxes lie well
// away from the point.
class PickFeedScene : public PickFeedHolder {
 protected:
  PickFeedScene() { entities_ = 2; }
  void SetUp() override {
    PickFeedHolder::SetUp();
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    cyl_ = holderref::Round(origin, up, 30, 8, 8);
    part_.vecA[2] = 25;
  }
  // Stores the triangles under entity n as the target shape's one surface.
  void Store(const std::vector<Tri>& tris, int n) {
    const std::int32_t id = (fd_ << 24) | n;
    mdl = tooldrop::TriModel(tris, id);
    ASSERT_EQ(NSapiPutMsh1(id, mdl.get()), 0);
    std::copy(mdl->box, mdl->box + 6, srf.box);
    srf.srfId = id;
    srf.vldFlg = 1;
    std::copy(mdl->box, mdl->box + 6, grp.box);
    grp.numSrfInf = 1;
    grp.srfSP = &srf;
    tar.numGrpSrf = 1;
    tar.grpSP = &grp;
  }
  // The lift of every point with the holder tested against every patch of
  // the model at once.
  std::vector<double> Reference(const std::vector<NSplbfPlyLPnt>& pts) {
    std::vector<double> lift;
    std::vector<HdPatch2> pch(NSGLB_PCHMAX);
    Plyhedron2 ph{0, pch.data(), {}};
    int idx = 0;
    EXPECT_EQ(NSglbPhWrkGet(0, nullptr), 0);
    EXPECT_EQ(NSglbPhChgRef(mdl.get(), 0.01, &idx, &ph), 0);
    EXPECT_EQ(ph.numpatch, mdl->facnum);  // one chunk holds them all
    NSprjfCtTlSet* placed = nullptr;
    EXPECT_EQ(NSprjACCpyCalTl(&ct_, &placed), 0);
    const double origin[3] = {0, 0, 0}, tolA[2] = {0.01, 0.01};
    EXPECT_EQ(NSprjACSetCalPt(origin, 0, tolA, placed), 0);
    for (const NSplbfPlyLPnt& p : pts) {
      NSplbfPlyLPnt ref = p;
      ref.xyA[0] = 0;
      const int all[1] = {1};
      EXPECT_GE(NSprjHdPtSfT(&ref, &ph, placed, all, tolA), 0);
      lift.push_back(ref.xyA[0]);
    }
    NSprjFreeTlSet(placed);
    return lift;
  }
  tooldrop::MdlPtr mdl;
  NScmnfTarSrf srf{};
  NScmnfTarGrp grp{};
  NScmnfTarShp tar{};
};

// Every point's lift equals the lift over every patch, on a rough terrain
// (its patches in groups of strips across it) and beside a hemisphere.
TEST_F(PickFeedScene, LiftEqualsEveryPatchReference) {
  struct Scene {
    const char* name;
    std::vector<Tri> tris;
    std::vector<NSplbfPlyLPnt> pts;
  };
  std::vector<Scene> scenes;
  {
    Scene s{"terrain", tooldrop::TerrainMesh(0, 100, 0, 100, 40, 0, 20, 9), {}};
    s.pts.push_back(Point(21.491287748165234, 58.992444850654039, -9.6212142392617892));
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(5, 95), z(-14, -4);
    for (int i = 0; i < 60; ++i) s.pts.push_back(Point(u(rng), u(rng), z(rng)));
    scenes.push_back(std::move(s));
  }
  {
    // A hemisphere of radius 30 about (50, 50, 0); points 20 below its
    // rim around it, at 31 to 41 from its axis: the holder's bottom at
    // z = 5 meets its flank from 23 to 30 from the axis.
    Scene s{"hemisphere", tooldrop::SphereMesh({50, 50, 0}, 30, 48, 16), {}};
    for (int i = 0; i < 36; ++i) {
      const double a = 2 * M_PI * i / 36, d = 31 + 0.8 * (i % 13);
      s.pts.push_back(Point(50 + d * std::cos(a), 50 + d * std::sin(a), -20));
    }
    scenes.push_back(std::move(s));
  }
  for (std::size_t n = 0; n < scenes.size(); ++n) {
    const Scene& s = scenes[n];
    SCOPED_TRACE(s.name);
    Store(s.tris, static_cast<int>(n) + 1);
    if (HasFatalFailure()) return;
    const std::vector<double> want = Reference(s.pts);
    std::vector<NSplbfPlyLPnt> pts = s.pts;
    ASSERT_EQ(NSprjPcFHdTch(&tar, &cal_, 0, static_cast<int>(pts.size()), pts.data()), 0);
    int lifted = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "point " << i << " (" << s.pts[i].cpntA[0] << ", "
                                      << s.pts[i].cpntA[1] << ", " << s.pts[i].cpntA[2] << ")");
      EXPECT_EQ(pts[i].xyA[0], want[i]);
      if (want[i] > 0) ++lifted;
    }
    // The scene makes the holder collide at many points, not at all.
    EXPECT_GT(lifted, static_cast<int>(pts.size()) / 4);
    EXPECT_LT(lifted, static_cast<int>(pts.size()));
  }
}

// Mode 1 first puts every point at the lowest height: the flags read "not
// raised", and every point within plan reach of the model gets a lift of
// the order of the largest double; a point far off in plan keeps 0.
TEST_F(PickFeedWall, ModeOneStartsAtTheLowestHeight) {
  std::vector<NSplbfPlyLPnt> pts = {Point(3, 4, 2.5), Point(15, 12, 80), Point(500, 500, 0)};
  for (NSplbfPlyLPnt& p : pts) {
    p.zchgflg = 1;
    p.zchglflg = 11;
    p.xyA[0] = 3;
  }
  ASSERT_EQ(NSprjPcFHdTch(&tar, &cal_, 1, static_cast<int>(pts.size()), pts.data()), 0);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pts[i].zchgflg, 2);
    EXPECT_EQ(pts[i].zchglflg, 0);
    EXPECT_EQ(pts[i].cpntA[2], -1.7976931348623157e308);
  }
  EXPECT_GT(pts[0].xyA[0], 1e300);
  EXPECT_GT(pts[1].xyA[0], 1e300);
  EXPECT_EQ(pts[2].xyA[0], 0);
}

}  // namespace
