// Fixture of the scan tests that raise points onto faces: the strip model
// opened, a ball tool in the calculation conditions (its cut-tool sets
// built by the run's own tool set-up), and plane patch forms parked in the
// entity store as the patches of a face, in the order the run parks them.
#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "tests/scan/section_fixture.h"
#include "tests/scan/strip_model.h"

namespace scnface {

constexpr double kR = 2.0;

class FaceTest : public scnstrip::StripTest {
 protected:
  void SetUp() override {
    scnstrip::StripTest::SetUp();
    tool_.tltyp = 1;  // BALL
    tool_.diamet = 2.0 * kR;
    toolSet_.toolSP = &tool_;
    cal_.toolSetSP = &toolSet_;
    cal_.mdlTolSP = &mdlTol_;
    cal_.dist = 0.01;
    cal_.ang = 0.1;
    cal_.tol = 0.01;
    cal_.toolRad = kR;
    cal_.setEdgFlg = 1;  // kinds from the entity store
    saved_ = NSkvnxPrmSet;
    NSkvnxPrmSet.calCndSP = &cal_;
    NSkvnxPrmSet.tarShpSP = nullptr;
    ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  }
  void Release() override {
    NSprjFreeTlSet(cal_.ctTlSetSP);
    NSprjFreeTlSet(cal_.itfTlSetSP);
    cal_.ctTlSetSP = cal_.itfTlSetSP = nullptr;
    NSkvnxPrmSet = saved_;
    NSglbPhWrkGet(-1, nullptr);  // the search keeps the arena's first block
  }
  // Parks a patch form of the plane z = z0 + a x over [x0, x1] x [0, 1]
  // (or [y0, y1]) as the patches of face.
  void ParkPlane(int face, double x0, double x1, double z0, double a, double y0 = 0, double y1 = 1) {
    scnfx::Grid g;
    g.unum = g.vnum = 4;
    g.u0 = x0;
    g.u1 = x1;
    g.v0 = y0;
    g.v1 = y1;
    g.f = [=](double u, double v, scnfx::V3& p, scnfx::V3& n) {
      p = {u, v, z0 + a * u};
      const double l = std::sqrt(1 + a * a);
      n = {-a / l, 0, 1 / l};
    };
    NMdlDat* mdl = scnfx::MakeMesh(g);
    ASSERT_NE(mdl, nullptr);
    Plyhedron2 ph{};
    std::vector<HdPatch2> pch(NSGLB_PCHMAX);
    ph.patchA = pch.data();
    int next = 0;
    ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
    ASSERT_EQ(NSglbPhChgRef(mdl, 0.01, &next, &ph), 0);
    ASSERT_EQ(next, mdl->facnum);
    // Boxed and put in spatial order, as the run parks the patches of a
    // face: the touch search stops at the first patch below the tool.
    ASSERT_EQ(NSglbPhSrtFac(2, 0.0, 0.0, &ph), 0);
    ASSERT_EQ(NSapiPutMsh2(Id(face), &ph), 0);
    std::free(mdl);
  }
  // Parks the triangle mesh of the plane z = z0 + a x over [x0, x1] x
  // [0, 1], n x n cells, as the mesh of face (converted into patches
  // chunk by chunk when searched).
  void ParkPlaneMesh(int face, double x0, double x1, double z0, double a, int n) {
    scnfx::Grid g;
    g.unum = g.vnum = n;
    g.u0 = x0;
    g.u1 = x1;
    g.f = [=](double u, double v, scnfx::V3& p, scnfx::V3& nv) {
      p = {u, v, z0 + a * u};
      const double l = std::sqrt(1 + a * a);
      nv = {-a / l, 0, 1 / l};
    };
    NMdlDat* mdl = scnfx::MakeMesh(g);
    ASSERT_NE(mdl, nullptr);
    ASSERT_EQ(NSapiPutMsh1(Id(face), mdl), 0);
    std::free(mdl);
  }
  NSatrTool tool_{};
  NSprmfTool toolSet_{};
  NSglbMdlTol mdlTol_{};
  NSkvnfCalCnd cal_{};
  NSkvnfPrmSet saved_{};
};

}  // namespace scnface
