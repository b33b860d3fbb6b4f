// Target regions of a block and the temporary polylines of a surface on a
// region model of unit squares written with the independent figure writer:
// the groups, boundaries and vertices taken against the fixture's own
// topology, and the sections of a parked mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/bdg_ids.h"
#include "model/boundary_loops_internal.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"
#include "tests/common/cmn_fixture.h"
#include "tests/scan/section_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using cmntest::Region;
using cmntest::V3;

class ScanRegionTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    // Margin 0.75 (exact in binary), planes at -2 + 0.25 k.
    Cal()->toolRad = 0.5;
    Cal()->escVal = 0.125;
    Cal()->thick = 0.125;
    set_ = NSscnfCtPnSet{{-2.0, -2.0}, 0.25, {40, 40}};
    NSscnxCtPnSet = &set_;
  }
  void TearDown() override {
    NSscnBsCacheDrop();  // the meshes in/out sections keep for the next ones
    NSscnxCtPnSet = nullptr;
    if (shp_.grpSP != nullptr) {
      for (std::int32_t g = 0; g < shp_.numGrpSrf; ++g) {
        BmFreeArea(shp_.grpSP[g].srfSP);
        BmFreeArea(shp_.grpSP[g].bndSP);
        BmFreeArea(shp_.grpSP[g].vtxSP);
      }
      BmFreeArea(shp_.grpSP);
    }
    NSkvnxPrmSet.tarShpSP = nullptr;
    CmnTest::TearDown();
  }
  // A row of three squares (group 0) and a square at y 3 (group 1).
  void Build() {
    cmntest::RegionSpec s;
    const V3 up{0, 0, 1};
    s.faces = {{0, 0, 1.0, up}, {1, 0, 1.0, up}, {2, 0, 1.0, up}, {0, 3, 1.0, up}};
    s.groups = {{0, 1, 2}, {3}};
    r_ = cmntest::BuildRegion(s);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
    ASSERT_EQ(shp_.numGrpSrf, 2);
    NSkvnxPrmSet.tarShpSP = &shp_;
  }
  // Boundary and vertex ids of the given faces, by the fixture's loops.
  std::set<std::int32_t> Bnds(const std::vector<int>& faces) const {
    std::set<std::int32_t> out;
    for (const auto& l : r_.topo.loops) {
      for (int f : faces) {
        if (l.face != r_.faceEnt(f)) continue;
        for (const auto& u : l.uses) out.insert(cmntest::BndId(r_, fd_, u.edge));
      }
    }
    return out;
  }
  std::set<std::int32_t> Vtxs(const std::vector<int>& faces) const {
    std::set<std::int32_t> out;
    for (const auto& l : r_.topo.loops) {
      for (int f : faces) {
        if (l.face != r_.faceEnt(f)) continue;
        for (const auto& u : l.uses) {
          const auto& e = r_.topo.edges[static_cast<size_t>(u.edge - 1)];
          out.insert(cmntest::VtxId(r_, fd_, e.sv));
          out.insert(cmntest::VtxId(r_, fd_, e.ev));
        }
      }
    }
    return out;
  }
  NSscnfCtPnSet set_{};
  NScmnfTarShp shp_{};
  Region r_;
  std::int32_t fd_ = 0;
};

TEST_F(ScanRegionTest, GroupsMeetingTheBlockByClosedRanges) {
  Build();
  struct Case {
    const char* name;
    int first, last;
    std::vector<int> groups;
  };
  // Group 0 spans y [0, 1], widened [-0.75, 1.75]; group 1 [3, 4] -> [2.25, 4.75].
  for (const Case& c : {Case{"both", 0, 17, {0, 1}}, Case{"touches group 1 below", 17, 20, {1}},
                        Case{"touches group 1 above", 27, 30, {1}}, Case{"beyond", 28, 39, {}},
                        Case{"between", 16, 16, {}}, Case{"touches group 0 above", 15, 16, {0}}}) {
    SCOPED_TRACE(c.name);
    const int range[2] = {c.first, c.last};
    NSscnfTRgn rgn{};
    ASSERT_EQ(NSscnCreTRgn(0, range, &rgn), 0);
    ASSERT_EQ(rgn.numGrpInf, static_cast<int>(c.groups.size()));
    for (int i = 0; i < rgn.numGrpInf; ++i) {
      const NSscnfTGrpInf& g = rgn.grpInfA[i];
      const std::vector<int> faces = c.groups[static_cast<size_t>(i)] == 0 ? std::vector<int>{0, 1, 2}
                                                                            : std::vector<int>{3};
      ASSERT_EQ(g.numSrf, static_cast<int>(faces.size()));
      for (int k = 0; k < g.numSrf; ++k) {
        EXPECT_EQ(g.srfPA[k]->srfId, NSapiMkId(fd_, r_.faceEnt(faces[static_cast<size_t>(k)])));
      }
      std::set<std::int32_t> bnd, vtx;
      for (int k = 0; k < g.numBnd; ++k) EXPECT_TRUE(bnd.insert(g.bndPA[k]->bndId).second);
      for (int k = 0; k < g.numVtx; ++k) EXPECT_TRUE(vtx.insert(g.vtxPA[k]->vtxId).second);
      EXPECT_EQ(bnd, Bnds(faces));
      EXPECT_EQ(vtx, Vtxs(faces));
      EXPECT_EQ(g.bakFlg, shp_.grpSP[c.groups[static_cast<size_t>(i)]].grpFlg);
    }
    EXPECT_EQ(NSscnDelTRgn(&rgn), 0);
    EXPECT_EQ(rgn.numGrpInf, 0);
    EXPECT_EQ(rgn.grpInfA, nullptr);
  }
}

// Boundaries of a loop set as they come (a shared one twice), vertices once.
TEST_F(ScanRegionTest, BoundariesAndVerticesOfLoops) {
  Build();
  std::vector<std::int32_t> lops;
  for (int f : {0, 1}) {
    std::int32_t n = 0;
    std::int32_t* ids = nullptr;
    ASSERT_EQ(NSapiInqFacLp(NSapiMkId(fd_, r_.faceEnt(f)), &n, &ids), 0);
    lops.insert(lops.end(), ids, ids + n);
    NSapiWkFree02(ids);
  }
  int nb = 0, nv = 0;
  std::int32_t *b = nullptr, *v = nullptr;
  ASSERT_EQ(NSscnGetBdVx(static_cast<int>(lops.size()), lops.data(), &nb, &b, &nv, &v), 0);
  EXPECT_EQ(nb, 8);
  EXPECT_EQ(std::set<std::int32_t>(b, b + nb), Bnds({0, 1}));
  EXPECT_EQ(nv, 6);
  EXPECT_EQ(std::set<std::int32_t>(v, v + nv), Vtxs({0, 1}));
  BmFreeArea(b);
  BmFreeArea(v);
}

// A flat mesh parked at the first square: its sections lie at the offset
// height, on the other side with the back-face flag (planes negated), and
// twice with the negative-angle flag.
TEST_F(ScanRegionTest, SurfacePiecesOfAParkedMesh) {
  Build();
  scnfx::Grid g;
  g.unum = g.vnum = 4;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {u, v, 0};
    n = {0, 0, 1};
  };
  g.entid = NSapiMkId(fd_, r_.faceEnt(0));
  std::unique_ptr<NMdlDat, scnfx::MdlFree> mesh(scnfx::MakeMesh(g));
  ASSERT_EQ(NSapiPutMsh1(g.entid, mesh.get()), 0);
  NScmnfTarSrf& srf = shp_.grpSP[0].srfSP[0];
  std::vector<NSscnfCtPln> pl = {scnfx::PlaneX(0.3), scnfx::PlaneX(0.8), scnfx::PlaneX(1.7)};
  Cal()->tol = 0.01;
  struct Case {
    const char* name;
    int revFlg, fkkFlg;
    std::vector<double> z;  // heights of the items of planes 0 and 1
  };
  for (const Case& c : {Case{"front", 0, 0, {0.625}}, Case{"back", 1, 0, {-0.625}},
                        Case{"both passes", 0, 1, {0.625, -0.625}}}) {
    SCOPED_TRACE(c.name);
    NSscnfTpPlTbl tbl{};
    ASSERT_EQ(NSscnCreTpSf(3, pl.data(), &srf, c.revFlg, c.fkkFlg, &tbl), 0);
    EXPECT_EQ(tbl.plnA[2].numItm, 0);
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(tbl.plnA[k].numItm, static_cast<int>(c.z.size()));
      for (int i = 0; i < tbl.plnA[k].numItm; ++i) {
        const NSscnfTPlyIdx& it = tbl.plnA[k].itmA[i];
        ASSERT_EQ(it.numPlyL, 1);
        const NSscnfTmpPlyL& t = it.tPlyLSP[0];
        EXPECT_EQ(t.ENTID, srf.srfId);
        ASSERT_EQ(t.NPNT, 2);
        for (int j = 0; j < 2; ++j) {
          EXPECT_EQ(t.PNTP[j].cpntA[0], pl[static_cast<size_t>(k)].orgA[0]);
          EXPECT_NEAR(t.PNTP[j].cpntA[2], c.z[static_cast<size_t>(i)], 1e-12);
          EXPECT_NEAR(t.PNTP[j].tpntA[2], 0.0, 1e-12);
        }
        EXPECT_EQ(std::min(t.PNTP[0].cpntA[1], t.PNTP[1].cpntA[1]), 0.0);
        EXPECT_EQ(std::max(t.PNTP[0].cpntA[1], t.PNTP[1].cpntA[1]), 1.0);
        BmFreeArea(t.PNTP);
        BmFreeArea(it.tPlyLSP);
      }
      BmFreeArea(tbl.plnA[k].itmA);
    }
  }
}

// A flat grid mesh over the unit square of face f, parked at the face.
void ParkSquare(const Region& r, std::int32_t fd, int f) {
  scnfx::Grid g;
  g.unum = g.vnum = 3;
  const double x0 = r.faces[static_cast<size_t>(f)].i, y0 = r.faces[static_cast<size_t>(f)].j;
  g.f = [x0, y0](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {x0 + u, y0 + v, 0};
    n = {0, 0, 1};
  };
  g.entid = NSapiMkId(fd, r.faceEnt(f));
  std::unique_ptr<NMdlDat, scnfx::MdlFree> mesh(scnfx::MakeMesh(g));
  ASSERT_EQ(NSapiPutMsh1(g.entid, mesh.get()), 0);
}

// Pieces of a surface are noted in the block's cut-line topology table:
// one entry per plane position, per surface the pieces' end points.
TEST_F(ScanRegionTest, SurfacePiecesNotedInTheTopologyTable) {
  Build();
  ParkSquare(r_, fd_, 0);
  Cal()->tol = 1.0;  // above THICK + tool radius: the table is kept
  Cal()->dist = 0.01;
  std::vector<NSscnfCtPln> pl = {scnfx::PlaneY(0.25), scnfx::PlaneY(0.255), scnfx::PlaneY(0.75)};
  NSscnxNumCutTop = 0;
  NSscnxCutTopA = static_cast<NSscnfCutTop*>(BmCAllocAry(1, 3, sizeof(NSscnfCutTop)));
  NSscnfTpPlTbl tbl{};
  NScmnfTarSrf& srf = shp_.grpSP[0].srfSP[0];
  ASSERT_EQ(NSscnCreTpSf(3, pl.data(), &srf, 0, 0, &tbl), 0);
  // Planes 0.25 and 0.255 lie within DISTANCE: one entry, two surface records.
  ASSERT_EQ(NSscnxNumCutTop, 2);
  const NSscnfCutTop& a = NSscnxCutTopA[0];
  EXPECT_EQ(a.val, 0.25);
  ASSERT_EQ(a.numSfInf, 2);
  EXPECT_EQ(NSscnxCutTopA[1].val, 0.75);
  for (int k = 0; k < a.numSfInf; ++k) {
    EXPECT_EQ(a.sfInfA[k].srfId, srf.srfId);
    ASSERT_EQ(a.sfInfA[k].numLin, 1);
    const NSscnfCutTopLn& l = a.sfInfA[k].linA[0];
    EXPECT_EQ(std::min(l.pntA1[0], l.pntA2[0]), 0.0);
    EXPECT_EQ(std::max(l.pntA1[0], l.pntA2[0]), 1.0);
    EXPECT_NEAR(l.pntA1[1], 0.625, 1e-12);  // z of the offset plane
  }
  for (int e = 0; e < NSscnxNumCutTop; ++e) {
    for (int k = 0; k < NSscnxCutTopA[e].numSfInf; ++k) BmFreeArea(NSscnxCutTopA[e].sfInfA[k].linA);
    BmFreeArea(NSscnxCutTopA[e].sfInfA);
  }
  BmFreeArea(NSscnxCutTopA);
  NSscnxCutTopA = nullptr;
  NSscnxNumCutTop = 0;
  for (NSscnfTpPlEnt& e : tbl.plnA) {
    for (int i = 0; i < e.numItm; ++i) {
      for (int k = 0; k < e.itmA[i].numPlyL; ++k) BmFreeArea(e.itmA[i].tPlyLSP[k].PNTP);
      BmFreeArea(e.itmA[i].tPlyLSP);
    }
    if (e.itmA != nullptr) BmFreeArea(e.itmA);
  }
}

// The meshes of a list of surfaces cut by one plane: one piece a square,
// the result growing past its first room of 20.
TEST_F(ScanRegionTest, SurfaceListCutByOnePlane) {
  cmntest::RegionSpec s;
  for (int i = 0; i < 23; ++i) s.faces.push_back({i, 0, 1.0, {0, 0, 1}});
  s.groups = {{}};
  for (int i = 0; i < 23; ++i) s.groups[0].push_back(i);
  r_ = cmntest::BuildRegion(s);
  fd_ = Open(r_.fig);
  ASSERT_GT(fd_, 0);
  ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
  std::vector<NScmnfTarSrf*> srf;
  for (int i = 0; i < 23; ++i) {
    ParkSquare(r_, fd_, i);
    srf.push_back(&shp_.grpSP[0].srfSP[i]);
  }
  NSscnfCtPln pl = scnfx::PlaneY(0.4);
  int n = 0;
  NSscnfTmpPlyL* t = nullptr;
  ASSERT_EQ(NSscnCutMshBs(23, srf.data(), &pl, &n, &t), 0);
  ASSERT_EQ(n, 23);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(t[i].ENTID, srf[static_cast<size_t>(i)]->srfId);
    ASSERT_EQ(t[i].NPNT, 2);
    EXPECT_EQ(t[i].PNTP[0].cpntA[1], 0.4);
    EXPECT_EQ(t[i].PNTP[0].cpntA[2], 0.0);
    BmFreeArea(t[i].PNTP);
  }
  BmFreeArea(t);
}

// The in/out sections of the offset stage: a run of sections over two
// surfaces with parked meshes (a trimmed bicubic and a cup) gives, section
// by section, the pieces of each mesh read and cut alone and lying on the
// brute-force section of the mesh; the two meshes are read and offset once
// for the whole run. When the parked meshes go and others are parked under
// the same surfaces, the next sections cut the new ones.
class InOutSectionTest : public korvan_test::SnapCapture<ScanRegionTest> {
 protected:
  // Parks grid g as the mesh of face f.
  void Park(int f, scnfx::Grid g) {
    g.entid = NSapiMkId(fd_, r_.faceEnt(f));
    std::unique_ptr<NMdlDat, scnfx::MdlFree> mesh(scnfx::MakeMesh(g));
    ASSERT_EQ(NSapiPutMsh1(g.entid, mesh.get()), 0);
  }
  // ENTER lines of the trace id in the snap output.
  static int Entries(const std::string& out, std::int32_t id) {
    const std::string key = "(" + std::to_string(id) + ") ";
    int n = 0;
    for (std::size_t at = out.find("ENTER "); at != std::string::npos; at = out.find("ENTER ", at + 1)) {
      if (out.substr(at, out.find('\n', at) - at).find(key) != std::string::npos) ++n;
    }
    return n;
  }
  static constexpr std::int32_t kGetMsh1 = 75178;  // the trace id of NSapiGetMsh1
};

struct InOutPlane {
  int axis;  // 0 x = pos, 1 y = pos
  double pos;
};

TEST_F(InOutSectionTest, MeshesReadAndOffsetOnceWithTheSamePieces) {
  Build();
  const std::vector<InOutPlane> planes = {{0, 0.55},  {1, 0.47},  {0, 2.5031}, {1, 0.617},
                                          {0, -0.31}, {1, 2.97},  {0, 0.55},   {1, 1.6613}};
  using Grids = std::vector<scnfx::Grid>;
  const std::vector<Grids> phases = {{scnfx::Bicubic(9, 11), scnfx::Cup(12, 10)},
                                     {scnfx::Cup(7, 9), scnfx::Bicubic(6, 5)}};
  std::vector<NScmnfTarSrf*> srf = {&shp_.grpSP[0].srfSP[0], &shp_.grpSP[0].srfSP[1]};
  for (std::size_t ph = 0; ph < phases.size(); ++ph) {
    SCOPED_TRACE("phase " + std::to_string(ph));
    if (ph > 0) {
      ASSERT_EQ(NSapiFilInt(), 0);  // the parked meshes go
    }
    for (int f = 0; f < 2; ++f) Park(f, phases[ph][static_cast<std::size_t>(f)]);
    // Each section as it was made before the meshes were kept: every
    // surface's mesh read and cut alone.
    std::vector<std::vector<NSplbfPlyLPnt>> want;
    for (const InOutPlane& q : planes) {
      NSscnfCtPln pl = q.axis == 0 ? scnfx::PlaneX(q.pos) : scnfx::PlaneY(q.pos);
      for (std::size_t k = 0; k < srf.size(); ++k) {
        NMdlDat* mesh = nullptr;
        ASSERT_EQ(NSapiGetMsh1(srf[k]->srfId, &mesh), 0);
        NSscnfTPlyIdx* idx = nullptr;
        ASSERT_EQ(NSscnCutMsh2(1, mesh, srf[k]->srfId, 0, 0.0, 1, &pl, Cal(), &idx), 0);
        std::free(mesh);
        for (int i = 0; i < idx[0].numPlyL; ++i) {
          const NSscnfTmpPlyL& t = idx[0].tPlyLSP[i];
          want.emplace_back(t.PNTP, t.PNTP + t.NPNT);
        }
        for (int i = 0; i < idx[0].numPlyL; ++i) BmFreeArea(idx[0].tPlyLSP[i].PNTP);
        if (idx[0].tPlyLSP != nullptr) BmFreeArea(idx[0].tPlyLSP);
        BmFreeArea(idx);
      }
    }
    Start(std::to_string(kGetMsh1) + "\n" + std::to_string(BDG_ID_NSglbOfsMsh));
    std::size_t w = 0;
    for (const InOutPlane& q : planes) {
      SCOPED_TRACE(std::to_string(q.axis) + " " + std::to_string(q.pos));
      NSscnfCtPln pl = q.axis == 0 ? scnfx::PlaneX(q.pos) : scnfx::PlaneY(q.pos);
      int n = 0;
      NSscnfTmpPlyL* t = nullptr;
      ASSERT_EQ(NSscnCutMshBs(2, srf.data(), &pl, &n, &t), 0);
      for (int i = 0; i < n; ++i, ++w) {
        ASSERT_LT(w, want.size());
        ASSERT_EQ(t[i].NPNT, static_cast<int>(want[w].size()));
        EXPECT_EQ(std::memcmp(t[i].PNTP, want[w].data(), want[w].size() * sizeof(NSplbfPlyLPnt)), 0) << i;
        // On the brute-force section of its mesh.
        const int f = t[i].ENTID == srf[0]->srfId ? 0 : 1;
        const scnfx::Grid& g = phases[ph][static_cast<std::size_t>(f)];
        std::unique_ptr<NMdlDat, scnfx::MdlFree> base(scnfx::MakeMesh(g));
        std::unique_ptr<NMdlDat, scnfx::MdlFree> cut(scnfx::OffsetProjected(base.get(), 0.0));
        const std::vector<scnfx::Seg> ref = scnfx::Brute(cut.get(), g, q.axis, q.pos);
        for (int j = 0; j < t[i].NPNT; ++j) {
          const double* c = t[i].PNTP[j].cpntA;
          double best = 1e300;
          for (const scnfx::Seg& sg : ref) best = std::min(best, scnfx::DistPntSeg({c[0], c[1], c[2]}, sg.a, sg.b));
          EXPECT_LT(best, 1e-9) << "piece " << i << " point " << j;
        }
        BmFreeArea(t[i].PNTP);
      }
      BmFreeArea(t);
    }
    EXPECT_EQ(w, want.size());
    const std::string out = Stop();
    EXPECT_EQ(Entries(out, kGetMsh1), 2) << out;
    EXPECT_EQ(Entries(out, BDG_ID_NSglbOfsMsh), 2) << out;
  }
}

// A boundary's parked polyline model is fetched and sectioned (without
// the polyhedron builder, to nothing); the creation side comes from the
// face-side code, an unknown code is refused before any model is made.
TEST_F(ScanRegionTest, BoundaryCreationSides) {
  Build();
  NScmnfTarBnd& bnd = shp_.grpSP[1].bndSP[0];
  PLinData pts[3] = {};
  pts[0].pntA[0] = 0;
  pts[1].pntA[0] = 1;
  pts[0].next = &pts[1];
  pts[1].prev = &pts[0];
  PlyLin ply{};
  ply.npnt = 2;
  ply.plinP = pts;
  ply.bndid = bnd.bndId;
  ASSERT_EQ(NSapiPutPly(bnd.bndId, &ply), 0);
  std::vector<NSscnfCtPln> pl = {scnfx::PlaneX(0.5)};
  NSscnfTpPlTbl tbl{};
  struct Case {
    std::uint8_t fukkFlg;
    int sts;
  };
  testing::internal::CaptureStdout();
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{7, 0}, Case{8, 0}, Case{4, -4}, Case{6, -4}}) {
    bnd.fukkFlg = c.fukkFlg;
    EXPECT_EQ(NSscnCreTpBd(1, pl.data(), &bnd, bnd.bndId, 0, 0, 0, &tbl), c.sts) << int(c.fukkFlg);
  }
  // A surface that is neither face of the boundary.
  EXPECT_EQ(NSscnCreTpBd(1, pl.data(), &bnd, bnd.bndId, NSapiMkId(fd_, r_.faceEnt(0)), 0, 0, &tbl), -3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n### NSscnCreTpBd ERROR(-4): Fukaku Flag fusei, status = 4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Bound - Srf kankei furyou"), std::string::npos);
  EXPECT_EQ(tbl.plnA[0].numItm, 0);
}

// The edges of one face sectioned for that face alone (side 3: the face is
// the edge's left face, 4: its right face): the polyhedron is made from the
// face offset to both of its sides, so that each outer edge of the lone
// square, which has no face on its other side, yields pieces in a plane
// across its middle, on the half circle of the offset radius about it.
TEST_F(ScanRegionTest, OneFaceEdgesTurnAboutTheEdge) {
  Build();
  ParkSquare(r_, fd_, 3);
  NSglbMdlTol mt{};
  mt.chktol = 0.01;
  mt.segtol = 0.001;
  mt.tolA[0] = 0.001;
  mt.tolA[1] = 0.0017453292519943296;
  struct Keep {
    NSglbMdlTol* was = Cal()->mdlTolSP;
    ~Keep() { Cal()->mdlTolSP = was; }
  } keep;
  Cal()->mdlTolSP = &mt;
  Cal()->dist = Cal()->tol = 0.01;
  const double ofs = 0.5;
  const std::int32_t face = NSapiMkId(fd_, r_.faceEnt(3));
  std::set<int> sides;
  for (std::int32_t bnd : Bnds({3})) {
    for (bool rev : {false, true}) {
      PlyLin ply{};
      ASSERT_EQ(NSglbMdlBndLn(bnd, 1, ofs, mt.chktol, mt.segtol, mt.tolA, &ply), 0);
      if (rev) {  // the edge as a loop that runs it backwards holds it
        ASSERT_EQ(NSglbMdlBndRv(&ply, mt.tolA), 0);
        std::swap(ply.svtxid, ply.evtxid);
        std::swap(ply.lsfid, ply.rsfid);
      }
      ASSERT_EQ(ply.lsfid == face ? ply.rsfid : ply.lsfid, 0);  // an outer edge
      const int side = ply.lsfid == face ? 3 : 4;
      sides.insert(side);
      const PLinData a = ply.plinP[0];
      const PLinData b = ply.plinP[ply.npnt - 1];
      // The plane across the edge's middle (the square spans x 0..1, y 3..4).
      const bool alongX = std::fabs(a.pntA[0] - b.pntA[0]) > 0.5;
      NSscnfCtPln pl = alongX ? scnfx::PlaneX(0.5) : scnfx::PlaneY(3.5);
      NSscnfTPlyIdx* idx = nullptr;
      testing::internal::CaptureStdout();
      const int st = NSscnCutBnd2(1, &ply, bnd, side, 0, 0.0, 0, ofs, Cal(), 1, &pl, &idx);
      testing::internal::GetCapturedStdout();
      BmFreeArea(ply.plinP);
      ASSERT_EQ(st, 0) << bnd;
      ASSERT_NE(idx, nullptr);
      EXPECT_GE(idx[0].numPlyL, 1) << "side " << side;
      for (int k = 0; k < idx[0].numPlyL; ++k) {
        const NSscnfTmpPlyL& t = idx[0].tPlyLSP[k];
        for (int i = 0; i < t.NPNT; ++i) {
          // Distance from the edge's line, in the plane across it.
          const double* c = t.PNTP[i].cpntA;
          const double d = alongX ? std::hypot(c[1] - a.pntA[1], c[2] - a.pntA[2])
                                  : std::hypot(c[0] - a.pntA[0], c[2] - a.pntA[2]);
          EXPECT_NEAR(d, ofs, mt.chktol) << "side " << side << " point " << i;
        }
        BmFreeArea(t.PNTP);
      }
      if (idx[0].tPlyLSP != nullptr) BmFreeArea(idx[0].tPlyLSP);
      BmFreeArea(idx);
    }
  }
  EXPECT_EQ(sides.size(), 2u);  // both sides met
}

// Without a boundary-edge polyhedron a boundary yields no piece and 0.
TEST_F(ScanRegionTest, BoundaryWithoutPolyhedronYieldsNothing) {
  PlyLin ply{};
  ply.bndid = 77;
  NSscnfCtPln pl = scnfx::PlaneX(0.5);
  NSscnfTPlyIdx* idx = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(NSscnCutBnd2(1, &ply, 77, 0, 0, 0.0, 0, 0.5, Cal(), 1, &pl, &idx), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(idx, nullptr);
  EXPECT_EQ(idx[0].numPlyL, 0);
  BmFreeArea(idx);
  EXPECT_EQ(NSscnCutBnd2(5, &ply, 77, 0, 0, 0.0, 0, 0.5, Cal(), 1, &pl, &idx), -1);
}

}  // namespace
