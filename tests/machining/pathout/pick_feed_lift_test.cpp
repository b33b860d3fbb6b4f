// Lifting of KVN pick feeds onto a model: triangle models parked in the
// entity store as the surfaces of the target shape, against an independent
// brute-force drop of the tool; and the vertical wall at a gap.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/pathout/ball_tool.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"
#include "tests/support/tool_drop.h"

namespace {

using tooldrop::Tri;

class PickFeedLift : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSapiInit(), 0);
    ASSERT_EQ(NSglbInt(), 0);
    // A region file of plain entities whose ids carry the surfaces' models.
    korvan_test::FigModel m;
    m.ctime = "2026/01/05-09:00:00";
    for (int i = 0; i < 2; ++i) {
      m.ents.push_back(excase::Ent(311, entenc::infpn({0, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}}), i + 1));
    }
    korvan_test::WriteFile("rgn.fig", korvan_test::BuildFigure(m));
    ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, &fd_), 0);
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    tol_.chktol = 0.01;
    cal_.mdlTolSP = &tol_;
    cal_.dist = cal_.tol = cal_.ang = 0.01;
    cal_.dist2 = 1e-4;
    cal_.pinRRatio = 1.0;
    ball_.Attach(&cal_, 2.0);
    slv_.picKnd = 1;
    slv_.picVal1 = 100.0;
    slv_.areTyp = 3;
    NSkvnxPrmSet.calCndSP = &cal_;
    NSkvnxPrmSet.slvPrmSP = &slv_;
  }
  void TearDown() override {
    for (NSplbfEltPPts* e : elts_) {
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
    }
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    NSglbTrm();
    EXPECT_EQ(NSapiTerm(), 0);
    korvan_test::CloseBfHandles();
    Bftrm();
    held_.Check();
    BmTerm();
    unsetenv("FIGUREPAGE");
  }
  // The triangles as the one surface of the target shape.
  NScmnfTarShp* Target(const std::vector<Tri>& tris) {
    const std::int32_t id = (fd_ << 24) | 1;
    auto mdl = tooldrop::TriModel(tris, id);
    EXPECT_EQ(NSapiPutMsh1(id, mdl.get()), 0);
    srf_ = NScmnfTarSrf{};
    std::copy(mdl->box, mdl->box + 6, srf_.box);
    srf_.srfId = id;
    srf_.vldFlg = 1;
    grp_ = NScmnfTarGrp{};
    std::copy(mdl->box, mdl->box + 6, grp_.box);
    grp_.numSrfInf = 1;
    grp_.srfSP = &srf_;
    tar_ = NScmnfTarShp{};
    std::copy(mdl->box, mdl->box + 6, tar_.box);
    tar_.numGrpSrf = 1;
    tar_.grpSP = &grp_;
    all_ = tris;
    return &tar_;
  }
  // An open two-point element path from a to b.
  NSplbfEltPPts* Elt(const tooldrop::V3& a, const tooldrop::V3& b) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    e->numPnt = 2;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, 2 * static_cast<int>(sizeof(NSplbfPlyLPnt))));
    std::memcpy(e->pntsSP[0].cpntA, a.data(), sizeof(double) * 3);
    std::memcpy(e->pntsSP[1].cpntA, b.data(), sizeof(double) * 3);
    std::memcpy(e->stPntA, a.data(), sizeof(double) * 3);
    std::memcpy(e->edPntA, b.data(), sizeof(double) * 3);
    e->pntdir = 1;
    e->movtyp = 3;
    elts_.push_back(e);
    return e;
  }
  NSplbfPthPts Path(NSplbfEltPPts* a, NSplbfEltPPts* b) {
    a->nextSP = b;
    NSplbfPthPts p{};
    p.numEltPPts = 2;
    p.eltPPtsSP = a;
    return p;
  }
  int Run(NSplbfPthPts* p) {
    const int iofA[3] = {0, 0, 0};
    const int grp[2] = {1, 1};
    const int st = NSkvnKvnPic(iofA, 1, nullptr, &tar_, &cal_, grp, p);
    if (p->eltPPtsSP->nextSP != nullptr && p->eltPPtsSP->nextSP->movtyp == 4) elts_.push_back(p->eltPPtsSP->nextSP);
    return st;
  }
  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSglbMdlTol tol_{};
  NSkvnfCalCnd cal_{};
  NSkvnfSlvPrm slv_{};
  pftest::BallTool ball_;
  NScmnfTarSrf srf_{};
  NScmnfTarGrp grp_{};
  NScmnfTarShp tar_{};
  std::vector<Tri> all_;
  std::vector<NSplbfEltPPts*> elts_;
};

// A pitched pick feed over a rising plane: its interior points rise to
// the height where the tool touches the plane; where the projection finds
// no surface (beyond the plane) they keep the height of the line.
TEST_F(PickFeedLift, InteriorPointsRiseToTheToolTouch) {
  Target(tooldrop::PlaneMesh(0.2, 0.0, 0.0, 0.0, 10.0, -5.0, 5.0, 8));
  // From (0, 0) over the plane to (16, 0), beyond its end; the CL ends lie
  // at height 0, under the rising plane.
  NSplbfPthPts p = Path(Elt({-4, 0, 0}, {0, 0, 0}), Elt({16, 0, 0}, {20, 0, 0}));
  ASSERT_EQ(Run(&p), 0);
  ASSERT_EQ(p.numEltPPts, 3);
  const NSplbfEltPPts* pf = p.eltPPtsSP->nextSP;
  ASSERT_GT(pf->numPnt, 10);
  const tooldrop::Tool t{1, 2.0};
  int lifted = 0, kept = 0;
  for (int i = 1; i + 1 < pf->numPnt; ++i) {
    const double* c = pf->pntsSP[i].cpntA;
    const tooldrop::Drop d = tooldrop::DropAll(t, all_, c[0], c[1]);
    const double touch = d.hit ? d.tip + tooldrop::RefOffset(t) : -1e300;
    if (touch > tar_.box[4]) {
      EXPECT_NEAR(c[2], touch, cal_.dist) << "x " << c[0];
      ++lifted;
    } else {
      EXPECT_EQ(c[2], 0.0) << "x " << c[0];
      ++kept;
    }
  }
  EXPECT_GT(lifted, 0);
  EXPECT_GT(kept, 0);
  // The ends stay where the CL end and begin.
  EXPECT_EQ(pf->pntsSP[0].cpntA[2], 0.0);
  EXPECT_EQ(pf->pntsSP[pf->numPnt - 1].cpntA[2], 0.0);
}

// A gap whose both ends lie far below the model (a vertical wall between
// them): no pick feed, but a straight two-point one in a CLOSE area.
TEST_F(PickFeedLift, VerticalWallAtTheGap) {
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    slv_.areTyp = static_cast<std::uint8_t>(kind);
    Target(tooldrop::StepMesh(5.0, 8));
    // Both ends under the high floor beyond the wall (x > 10, height 5).
    NSplbfPthPts p = Path(Elt({12, 2, -1}, {12, 5, -1}), Elt({18, 5, -1}, {18, 8, -1}));
    ASSERT_EQ(Run(&p), 0);
    if (kind == 3) {
      ASSERT_EQ(p.numEltPPts, 3);
      EXPECT_EQ(p.eltPPtsSP->nextSP->numPnt, 2);
    } else {
      EXPECT_EQ(p.numEltPPts, 2);
    }
  }
}

}  // namespace
