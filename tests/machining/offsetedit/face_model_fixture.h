// A meshed face for the face-boundary correction tests: a flat face z = 0
// with its edge along y = 201.1 (x from 100.2 to 103.2), its mesh parked for
// a face of a small entity-store model whose vertex is a vertex of the
// target shape at the edge's start, an area (type 3) whose one curve runs
// along the edge, and the shape being corrected with offset points over
// the edge and back. The scan model (grid base (100, 200), pitch 0.5) is
// made by each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "model/nsglb.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/model_samples.h"

namespace facetest {

using scntest::ScanGrid;

constexpr double kP = 0.5;
constexpr double kR = 0.6;
constexpr double kEdgeY = 201.1;
inline double Flat(double, double) { return kR; }

// Two unit squares side by side (faces 8 and 9 over curves 1 to 7) with
// their loops, boundaries (13 to 19) and vertices (20 to 25).
inline korvan_test::FigModel Strip() {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  const std::vector<entenc::V3> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                     {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  excase::Topo t;
  t.nvtx = 6;
  t.edges = {{1, 1, 2, 0}, {2, 2, 3, 0}, {3, 4, 5, 0}, {4, 5, 6, 0},
             {5, 1, 4, 0}, {6, 2, 5, 0}, {7, 3, 6, 0}};
  for (const excase::Edge& e : t.edges)
    m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(v[e.sv - 1], v[e.ev - 1])),
                                 500 + e.curve));
  for (int f = 0; f < 2; ++f) {
    entenc::Pln p{};
    p.box = {double(f), double(f + 1), 0, 1, 0, 0};
    p.pnt = {double(f), 0, 0};
    p.nrm = p.srfnrm = {0, 0, 1};
    m.ents.push_back(excase::Ent(310, entenc::pln(p), 8 + f));
  }
  m.ents.push_back(excase::Ent(500, entenc::idlist(500, {8, 9}), 10));
  t.loops = {{8, {{1, 1}, {6, 1}, {3, 2}, {5, 2}}}, {9, {{2, 1}, {7, 1}, {4, 2}, {6, 2}}}};
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

class FaceModelTest : public scntest::ShapeTest {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ShapeTest::SetUp();
    ASSERT_EQ(NSapiInit(), 0);
    ASSERT_EQ(NSglbInt(), 0);
    korvan_test::WriteFile("rgn.fig", korvan_test::BuildFigure(Strip()));
    ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, &fd_), 0);
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    NSkvnxPrmSet.calCndSP->mdlTolSP->dia = 1.0;
    NSkvnxOffRad = kR;
    NSkvnxScnPth = kP;
    NSkvnxBndCorFlg = 1;
  }
  void TearDown() override {
    NSkvnFreShpAr(&ref_);
    NSkvnxPrmSet.tarShpSP = nullptr;
    NSglbTrm();
    EXPECT_EQ(NSapiTerm(), 0);
    korvan_test::CloseBfHandles();
    ShapeTest::TearDown();
    unsetenv("FIGUREPAGE");
    NSkvnxBndCorFlg = 1;
  }
  // The store's vertex vtxNo (20 to 25) is the one at the edge's start; the
  // faces (8, 9) get the mesh of the flat face (face_ the first).
  // With rightEdge the mesh has a second boundary line, up the face's
  // right edge from (103.2, 201.1) to (103.2, 203.1).
  void UseVertex(int vtxNo, std::initializer_list<int> faces, bool rightEdge = false) {
    vtx_ = NSapiMkId(fd_, vtxNo);
    face_ = NSapiMkId(fd_, *faces.begin());
    for (int f : faces) ParkFace(NSapiMkId(fd_, f), rightEdge);
  }
  // The mesh of the flat face, its one boundary line along the edge from a
  // point at the store's vertex.
  void ParkFace(std::int32_t face, bool rightEdge) {
    mdlenc::Mdl m;
    m.type = 1;
    m.entid = face;
    m.unum = m.vnum = 1;
    const double x0 = 100.2, x1 = 103.2, y1 = 203.1;
    m.vtx = {{{x0, kEdgeY, 0}, {0, 0, 1}}, {{x1, kEdgeY, 0}, {0, 0, 1}},
             {{x0, y1, 0}, {0, 0, 1}}, {{x1, y1, 0}, {0, 0, 1}}};
    m.fac = {{1, 0, 0, 0, 1, 2, 4}, {1, 0, 0, 0, 1, 4, 3}};
    for (int k = 0; k < 6; ++k) {
      mdlenc::Bpt b{};
      b.bndid = 13;
      b.vtxid = k == 0 ? vtx_ : 0;
      b.bptno = k + 1;
      b.xyz = {x0 + 0.6 * k, kEdgeY, 0.0};
      b.nrm = {0, 0, 1};
      b.prm = k;
      m.bpt.push_back(b);
    }
    m.trc = {{1, 0, 1, 6}};
    m.bln = {{13, 0, 1, 6}};
    if (rightEdge) {
      for (int k = 0; k < 3; ++k) {
        mdlenc::Bpt b{};
        b.bndid = 14;
        b.bptno = k + 1;
        b.xyz = {x1, kEdgeY + 1.0 * k, 0.0};
        b.nrm = {0, 0, 1};
        b.prm = k;
        m.bpt.push_back(b);
      }
      m.bln.push_back({14, 0, 7, 9});
    }
    m.box = {x0, x1, kEdgeY, y1, 0, 0};
    NMdlDat* mdl = mdlsmp::Make(m);
    ASSERT_NE(mdl, nullptr);
    ASSERT_EQ(NSapiPutMsh1(face, mdl), 0);
    std::free(mdl);
  }
  // The target shape: one group with the vertex at (vx, vy, 0).
  void Target(double vx, double vy) {
    tv_ = NScmnfTarVtx{};
    tv_.pnt[0] = vx;
    tv_.pnt[1] = vy;
    tv_.vtxId = vtx_;
    grp_ = NScmnfTarGrp{};
    grp_.numVtxInf = 1;
    grp_.vtxSP = &tv_;
    tar_ = NScmnfTarShp{};
    tar_.numGrpSrf = 1;
    tar_.grpSP = &grp_;
    NSkvnxPrmSet.tarShpSP = &tar_;
  }
  // The area (type 3): its one curve along the edge, seven points, then the
  // points of more (going on from (103.2, 201.1)).
  void Area(const std::vector<std::array<double, 2>>& more = {}) {
    ASSERT_EQ(NSkvnIniShpAr(&ref_, 1), 0);
    NSkvnfArePnt* prev = nullptr;
    const int n = 7 + static_cast<int>(more.size());
    for (int k = 0; k < n; ++k) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&ref_);
      p->pnt[0] = k < 7 ? 100.2 + 0.5 * k : more[k - 7][0];
      p->pnt[1] = k < 7 ? kEdgeY : more[k - 7][1];
      p->cid = 0;
      p->pF = 1;
      p->preSP = prev;
      (prev == nullptr ? ref_.pntFstSP : prev->nxtSP) = p;
      prev = p;
    }
    ref_.pntLstSP = prev;
    ref_.numcrv = 1;
    ref_.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
    ref_.crvSP[0].numpnt = n;
    ref_.crvSP[0].pntSP = ref_.pntFstSP;
    const double box[6] = {100.2, 104.5, kEdgeY, 203.5, 0, 0};
    std::copy(box, box + 6, ref_.crvSP[0].crvbox);
    std::copy(box, box + 6, ref_.arbox);
    area_ = NSkvnfArea{};
    area_.areatyp = 3;
    area_.numshp = 1;
    area_.arshpSP = &ref_;
  }
  // The shape being corrected (shp_, id 1): six offset points over the edge
  // at y = edgeY (touch points on the edge), then 26 back along y = backY.
  void Offsets(double edgeY, double backY) {
    NSkvnfArePnt* prev = nullptr;
    auto add = [&](double x, double y, double ty) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
      p->ofp[0] = x;
      p->ofp[1] = y;
      p->ofp[2] = kR;
      p->pnt[0] = x;
      p->pnt[1] = ty;
      p->pF = 1;
      p->cF = 1;
      p->sno[1] = static_cast<std::int32_t>(std::lround((x - 100.0) / kP));
      p->prvSP = prev;
      (prev == nullptr ? shp_.pntFstSP : prev->nxvSP) = p;
      prev = p;
    };
    for (int n = 1; n <= 6; ++n) add(100.0 + n * kP, edgeY, kEdgeY);
    for (int k = 0; k < 26; ++k) add(103.0 - 0.1 * k, backY, backY + 0.3);
    shp_.pntLstSP = prev;
  }
  // Everything made afresh: the target vertex at (vx, edge y), the area
  // with the points of more after the edge, the offset points.
  void Fresh(double vx, const std::vector<std::array<double, 2>>& more, double edgeY,
             double backY) {
    Reset();
    NSkvnFreShpAr(&ref_);
    Target(vx, kEdgeY);
    Area(more);
    Offsets(edgeY, backY);
  }
  std::vector<std::array<double, 3>> Points() const {
    std::vector<std::array<double, 3>> v;
    for (const NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxvSP)
      v.push_back({p->ofp[0], p->ofp[1], p->ofp[2]});
    return v;
  }

  std::int32_t fd_ = 0, face_ = 0, vtx_ = 0;
  NScmnfTarVtx tv_{};
  NScmnfTarGrp grp_{};
  NScmnfTarShp tar_{};
  NSkvnfShpAr ref_{};
  NSkvnfArea area_{};
};

}  // namespace facetest
