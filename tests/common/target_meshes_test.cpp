// Surface meshes of the target shape on region models of unit squares
// written with the independent figure writer: group orientations, surface
// flags, boundary direction and face-side codes and vertex flags against
// the fixture's own topology; the meshes and polylines parked in the entity
// store, the model-size budget, the escape offset of constraint surfaces,
// and the reset of the shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/target_shape_internal.h"
#include "model/nsglb.h"
#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::Face;
using cmntest::Region;

// Group 0: two squares facing up. Group 1: an L of three squares facing
// down and a square facing up apart from them (a back-facing group in
// normal mode). Loops run counter-clockwise about each plane's normal, so an
// edge between squares facing both ways would be taken twice one way.
cmntest::RegionSpec Layout() {
  cmntest::RegionSpec s;
  auto sq = [](int i, int j, bool down) {
    Face f;
    f.i = i;
    f.j = j;
    f.down = down;
    return f;
  };
  s.faces = {sq(0, 0, false), sq(1, 0, false), sq(10, 0, true), sq(11, 0, true), sq(10, 1, true),
             sq(13, 0, false)};
  s.groups = {{0, 1}, {2, 3, 4, 5}};
  return s;
}

class TargetMeshTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    cmntest::CmnTest::SetUp();
    region_ = cmntest::BuildRegion(Layout());
    fd_ = Open(region_.fig);
    ASSERT_GT(fd_, 0);
    ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
    NSkvnxPrmSet.tarShpSP = &shp_;
    Cal()->toolRad = 1.0;
    Cal()->thick = 0.5;
    Cal()->itfThick = 0.25;
    NSkvnxMdlSizFlg = 0;
    NSkvnxMdlSizRem = 0;
    NSkvnxMdlSizUse = 0;
  }
  void TearDown() override {
    if (Rgn()->cnsFlg != nullptr) BmFreeArea(Rgn()->cnsFlg);
    Rgn()->cnsFlg = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
    NSkvnxMdlSizFlg = 0;
    cmntest::CmnTest::TearDown();
  }
  // The face (fixture number) of a surface id.
  int FaceOf(std::int32_t id) const { return NSapiIdx(id) - region_.firstFace; }
  // The left (use in direction 1) and right (direction 2) face numbers of
  // fixture edge k (1-based); -1 for none.
  std::pair<int, int> Sides(int k) const {
    int left = -1, right = -1;
    for (const excase::Loop& l : region_.topo.loops) {
      for (const excase::Use& u : l.uses) {
        if (u.edge != k) continue;
        (u.dir == 1 ? left : right) = l.face - region_.firstFace;
      }
    }
    return {left, right};
  }
  int EdgeOf(std::int32_t bndId) const {
    return NSapiIdx(bndId) - region_.numEnt() - region_.numLop();
  }
  // The surface flag of fixture face f after the build.
  const NScmnfTarSrf* Srf(int f) const {
    for (std::int32_t g = 0; g < shp_.numGrpSrf; ++g) {
      for (std::int32_t i = 0; i < shp_.grpSP[g].numSrfInf; ++i) {
        if (FaceOf(shp_.grpSP[g].srfSP[i].srfId) == f) return &shp_.grpSP[g].srfSP[i];
      }
    }
    return nullptr;
  }
  // Parked mesh of surface id: its vertex heights (empty when none parked).
  static std::vector<double> MeshHeights(std::int32_t id) {
    NMdlDat* m = nullptr;
    std::vector<double> z;
    if (NSapiGetMsh1(id, &m) != 0 || m == nullptr) return z;
    const NVtxDat* v = NMdlVtxA(m);
    for (std::int32_t i = 0; i < m->vtxnum; ++i) z.push_back(v[i].z);
    std::free(m);
    return z;
  }
  // Parked polyline of boundary bndId: its points (empty when none parked).
  static std::vector<cmntest::V3> Polyline(std::int32_t bndId) {
    PlyLin* p = nullptr;
    std::vector<cmntest::V3> pts;
    if (NSapiGetPly(bndId, &p) != 0 || p == nullptr) return pts;
    for (std::int32_t i = 0; i < p->npnt; ++i) {
      const double* x = p->plinP[i].pntA;
      pts.push_back({x[0], x[1], x[2]});
    }
    BmFreeArea(p);
    return pts;
  }
  static bool HasPolyline(std::int32_t bndId) { return Polyline(bndId).size() >= 2; }

  Region region_;
  std::int32_t fd_ = 0;
  NScmnfTarShp shp_{};
};

// Orientation, flags, codes and the parked models in normal mode.
TEST_F(TargetMeshTest, GroupsSurfacesBoundariesAndVertices) {
  ASSERT_EQ(NScmnCreMesh(), 0);
  ASSERT_EQ(shp_.numGrpSrf, 2);
  EXPECT_EQ(shp_.grpSP[0].grpFlg, 0);
  EXPECT_EQ(shp_.grpSP[1].grpFlg, 1);  // three of four face down
  // Surface flags: the front group keeps class 0; in the back group the
  // downward squares become 0 and the upward one 1.
  const int want[6] = {0, 0, 0, 0, 0, 1};
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    const NScmnfTarSrf* s = Srf(f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fukkFlg, want[f]);
    EXPECT_EQ(s->hoflg, 1);
    EXPECT_EQ(s->angle[0], f >= 2 && f <= 4 ? -90.0 : 90.0);
    EXPECT_EQ(s->vldFlg, 1);
    // The parked mesh lies on the surface itself (z = 0), not on the
    // surface offset by THICK + tool radius (1.5).
    const std::vector<double> z = MeshHeights(s->srfId);
    ASSERT_FALSE(z.empty());
    for (double h : z) EXPECT_NEAR(h, 0.0, 1e-9);
  }
  for (std::int32_t g = 0; g < 2; ++g) {
    const NScmnfTarGrp& grp = shp_.grpSP[g];
    for (std::int32_t b = 0; b < grp.numBndInf; ++b) {
      const NScmnfTarBnd& bnd = grp.bndSP[b];
      const auto [left, right] = Sides(EdgeOf(bnd.bndId));
      SCOPED_TRACE("group " + std::to_string(g) + " edge " + std::to_string(EdgeOf(bnd.bndId)));
      // Direction code: both faces of class 0 in the group give 2 plus the
      // group's flag, any other 4.
      const bool any1 = (left >= 0 && want[left] == 1) || (right >= 0 && want[right] == 1);
      EXPECT_EQ(bnd.dirCod, any1 ? 4 : 2 + grp.grpFlg);
      EXPECT_EQ(bnd.vldFlg, 1);
      // The parked polyline runs along the edge itself, end to end.
      const std::vector<cmntest::V3> pts = Polyline(bnd.bndId);
      ASSERT_GE(pts.size(), 2u);
      const int e = EdgeOf(bnd.bndId);
      const cmntest::V3 a = region_.sp[e - 1], c = region_.ep[e - 1];
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pts.front()[k], a[k], 1e-12);
        EXPECT_NEAR(pts.back()[k], c[k], 1e-12);
      }
      for (const cmntest::V3& q : pts) {
        // On the segment: the cross product with its direction vanishes.
        const double dx = c[0] - a[0], dy = c[1] - a[1];
        EXPECT_NEAR((q[0] - a[0]) * dy - (q[1] - a[1]) * dx, 0.0, 1e-9);
        EXPECT_NEAR(q[2], 0.0, 1e-9);
      }
      // Face-side code from the states of the right and left faces.
      const int r = right < 0 ? -1 : want[right], l = left < 0 ? -1 : want[left];
      int code = 0;
      if (r == 0 && l < 0) code = 1;
      if (r < 0 && l == 0) code = 2;
      if (r == 0 && l == 0) code = 3;
      if (r == 1 && l < 0) code = 4;
      if (r < 0 && l == 1) code = 5;
      if (r == 1 && l == 1) code = 6;
      if (r == 1 && l == 0) code = 7;
      if (r == 0 && l == 1) code = 8;
      EXPECT_EQ(bnd.fukkFlg, code);
    }
    // Vertices: class 1 around the upward square of the back group alone.
    for (std::int32_t v = 0; v < grp.numVtxInf; ++v) {
      const NScmnfTarVtx& vtx = grp.vtxSP[v];
      SCOPED_TRACE("vertex at " + std::to_string(vtx.pnt[0]) + " " + std::to_string(vtx.pnt[1]));
      EXPECT_EQ(vtx.vldFlg, 1);
      EXPECT_EQ(vtx.fukkFlg, vtx.pnt[0] >= 13.0 ? 1 : 0);
    }
  }
  // The reset marks everything usable and drops the parked models.
  for (std::int32_t b = 0; b < shp_.grpSP[0].numBndInf; ++b) shp_.grpSP[0].bndSP[b].vldFlg = 0;
  ASSERT_EQ(NScmnDelMesh(), 0);
  EXPECT_EQ(shp_.grpSP[0].bndSP[0].vldFlg, 1);
  EXPECT_EQ(shp_.grpSP[1].vtxSP[0].vldFlg, 1);
  EXPECT_TRUE(MeshHeights(shp_.grpSP[0].srfSP[0].srfId).empty());
  EXPECT_FALSE(HasPolyline(shp_.grpSP[0].bndSP[0].bndId));
}

// With a model-size budget of 0 nothing is parked and the build succeeds;
// a budget that holds the first models takes their sizes.
TEST_F(TargetMeshTest, ModelSizeBudget) {
  NSkvnxMdlSizFlg = 1;
  NSkvnxMdlSizRem = 0;
  ASSERT_EQ(NScmnCreMesh(), 0);
  EXPECT_EQ(NSkvnxMdlSizUse, 0);
  for (std::int32_t g = 0; g < shp_.numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = shp_.grpSP[g];
    for (std::int32_t i = 0; i < grp.numSrfInf; ++i) {
      EXPECT_EQ(grp.srfSP[i].vldFlg, 1);
      EXPECT_TRUE(MeshHeights(grp.srfSP[i].srfId).empty());
    }
    for (std::int32_t b = 0; b < grp.numBndInf; ++b) EXPECT_FALSE(HasPolyline(grp.bndSP[b].bndId));
  }
  ASSERT_EQ(NScmnDelMesh(), 0);
  NSkvnxMdlSizRem = 1000000;
  ASSERT_EQ(NScmnCreMesh(), 0);
  EXPECT_GT(NSkvnxMdlSizUse, 0);
  EXPECT_EQ(NSkvnxMdlSizUse + NSkvnxMdlSizRem, 1000000);
  EXPECT_FALSE(MeshHeights(shp_.grpSP[1].srfSP[0].srfId).empty());
}

// A constraint surface moves by the escape value along its offset side
// only when the value exceeds 0.01; the others stay on their surfaces.
TEST_F(TargetMeshTest, EscapeOffsetOfConstraintSurfaces) {
  struct Case {
    const char* name;
    double esc;
    double z0;  // height of the front group's first square (code 1, along its normal (0, 0, 1))
    double z2;  // of the back group's first square (code 2, against its normal (0, 0, -1))
  };
  const Case cases[] = {{"at the threshold", 0.01, 0.0, 0.0}, {"above it", 0.03, 0.03, 0.03}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (Rgn()->cnsFlg == nullptr) {
      Rgn()->cnsFlg = static_cast<std::uint8_t*>(BmCAllocArea(80120, region_.numEnt()));
      ASSERT_NE(Rgn()->cnsFlg, nullptr);
      Rgn()->cnsFlg[region_.faceEnt(0) - 1] = 1;
      Rgn()->cnsFlg[region_.faceEnt(2) - 1] = 1;
    }
    Cal()->escVal = k.esc;
    ASSERT_EQ(NScmnCreMesh(), 0);
    for (const auto& [f, z] : {std::pair{0, k.z0}, {2, k.z2}, {1, 0.0}}) {
      const std::vector<double> h = MeshHeights(Srf(f)->srfId);
      ASSERT_FALSE(h.empty()) << f;
      for (double v : h) EXPECT_NEAR(v, z, 1e-9) << f;
    }
    ASSERT_EQ(NScmnDelMesh(), 0);
  }
}

// The face-side codes and vertex flags from the states of the surfaces of
// the front group (two squares sharing an edge), set by hand: class 0 or 1,
// or absent (not valid); another class is an error.
TEST_F(TargetMeshTest, FaceSideCodesAndVertexStates) {
  ASSERT_EQ(NScmnCreMesh(), 0);
  NScmnfTarGrp& g = shp_.grpSP[0];
  ASSERT_EQ(g.numSrfInf, 2);
  const int shared = region_.topo.loops[1].uses[3].edge;  // left edge of the second square
  NScmnfTarBnd* sb = nullptr;
  for (std::int32_t b = 0; b < g.numBndInf; ++b) {
    if (EdgeOf(g.bndSP[b].bndId) == shared) sb = &g.bndSP[b];
  }
  ASSERT_NE(sb, nullptr);
  const auto [left, right] = Sides(shared);
  ASSERT_TRUE(left >= 0 && right >= 0);
  struct Case {
    const char* name;
    int state[2];  // of faces 0 and 1: 0, 1, or -1 absent
    int status;
  };
  const Case cases[] = {{"both 0", {0, 0}, 0},       {"both 1", {1, 1}, 0},
                        {"first 1, second 0", {1, 0}, 0}, {"first 0, second 1", {0, 1}, 0},
                        {"first absent", {-1, 1}, 0},  {"both absent", {-1, -1}, 0},
                        {"class 2 on the right", {2, 0}, -99}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int f = 0; f < 2; ++f) {
      NScmnfTarSrf* s = &g.srfSP[FaceOf(g.srfSP[0].srfId) == f ? 0 : 1];
      s->vldFlg = k.state[f] < 0 ? 0 : 1;
      s->fukkFlg = static_cast<std::uint8_t>(k.state[f] < 0 ? 0 : k.state[f]);
    }
    sb->vldFlg = 1;
    sb->fukkFlg = 0;
    const int st = NScmnSetBVFg(&g);
    if (k.status != 0) {
      // The error names the side of the class-2 face.
      EXPECT_EQ(st, right == 0 ? -2 : -3);
      continue;
    }
    ASSERT_EQ(st, 0);
    const int r = k.state[right], l = k.state[left];
    if (r < 0 && l < 0) {
      EXPECT_EQ(sb->vldFlg, 0);
      EXPECT_EQ(sb->fukkFlg, 0);
      continue;
    }
    static const int kCode[3][3] = {{0, 2, 5}, {1, 3, 8}, {4, 7, 6}};  // [right + 1][left + 1]
    EXPECT_EQ(sb->fukkFlg, kCode[r + 1][l + 1]);
    // The vertices at the ends of the shared edge see both squares: class
    // 1 only when no square of class 0 is around and the last one seen is
    // of class 1; the corners of one square follow it.
    for (std::int32_t v = 0; v < g.numVtxInf; ++v) {
      const NScmnfTarVtx& x = g.vtxSP[v];
      const int f = x.pnt[0] < 1.0 ? 0 : x.pnt[0] > 1.0 ? 1 : -1;
      if (f >= 0) {
        EXPECT_EQ(x.vldFlg, k.state[f] >= 0 ? 1 : 0);
        EXPECT_EQ(x.fukkFlg, k.state[f] == 1 ? 1 : 0);
      } else if (k.state[0] == 0 || k.state[1] == 0) {
        EXPECT_EQ(x.fukkFlg, 0);
        EXPECT_EQ(x.vldFlg, 1);
      } else if (k.state[0] == 1 && k.state[1] == 1) {
        EXPECT_EQ(x.fukkFlg, 1);
      }
    }
  }
}

// A boundary whose faces cannot be asked stops the build with -1.
TEST_F(TargetMeshTest, FaceQueryFailure) {
  shp_.grpSP[0].bndSP[0].bndId = shp_.grpSP[0].srfSP[0].srfId;  // a surface, not a boundary
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreMesh(), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n### NScmnCreMesh ERROR(-1): NSapiInqEdgFc ERROR (-2)\n"), std::string::npos) << out;
}

// A surface that cannot be classed is warned about, taken as undetermined
// and still given to the modelling (which drops it here); the build goes on.
TEST_F(TargetMeshTest, ClassCheckFailure) {
  NScmnfTarGrp& g = shp_.grpSP[0];
  const std::int32_t bad = g.bndSP[0].bndId;  // a boundary, not a surface
  g.srfSP[1].srfId = bad;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreMesh(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string want = "\n### NScmnCreMesh WARNING : Offset Direction Check Error\n" +
                           std::string(27, ' ') + "NSglbChkSrfOf() status = -1\n" +
                           "        Surface-ID = " + std::to_string(bad) + "\n";
  EXPECT_NE(out.find(want), std::string::npos) << out;
  // Class 3 in a front group becomes 1.
  EXPECT_EQ(g.srfSP[1].fukkFlg, 1);
  EXPECT_EQ(g.srfSP[1].vldFlg, 0);
  EXPECT_EQ(g.srfSP[0].vldFlg, 1);
}

// Interference flags outside 0 and 1 stop the build with their statuses
// and lines.
TEST_F(TargetMeshTest, InterferenceFlagErrors) {
  NScmnfTarBnd& bnd = shp_.grpSP[0].bndSP[0];
  NScmnfTarSrf& srf = shp_.grpSP[0].srfSP[1];
  struct Case {
    const char* name;
    std::uint8_t* flag;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"boundary", &bnd.itf, -12,
       {"\n### NScmnCreMesh ERROR(-12) : itfFlg error BndId=" + std::to_string(bnd.bndId) + ", itf=2 "}},
      {"surface", &srf.itf, -4,
       {"\n### NScmnCreSfMdl ERROR(-13) : itfFlg error SrfId=" + std::to_string(srf.srfId) + ", itf=2 ",
        "\n### NScmnCreMesh ERROR(-4): Memory Alloc\n"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    *k.flag = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NScmnCreMesh(), k.status);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l), std::string::npos) << out;
    *k.flag = 0;
  }
}

}  // namespace

namespace {

// Information mode: every surface and boundary takes its side from the
// offset-side check of its group (all sides agree here, so each member's
// side is its group's direction).
TEST_F(TargetMeshTest, InformationModeSides) {
  Rgn()->ofsFlg = 1;
  Rgn()->cnsFlg = static_cast<std::uint8_t*>(BmCAllocArea(80120, region_.numEnt()));
  ASSERT_NE(Rgn()->cnsFlg, nullptr);
  Rgn()->cnsFlg[region_.faceEnt(0) - 1] = 1;
  Rgn()->cnsFlg[region_.faceEnt(2) - 1] = 1;
  Cal()->escVal = 0.03;
  ASSERT_EQ(NScmnCreMesh(), 0);
  EXPECT_EQ(Rgn()->ofsFlg, 1);
  // Group 1: one upward against three downward squares faces back.
  const int grpFlg[2] = {0, 1};
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    const NScmnfTarGrp& grp = shp_.grpSP[g];
    EXPECT_EQ(grp.grpFlg, grpFlg[g]);
    EXPECT_EQ(grp.bside, 1);
    for (std::int32_t i = 0; i < grp.numSrfInf; ++i) EXPECT_EQ(grp.srfSP[i].ofsdir, grpFlg[g]);
    for (std::int32_t b = 0; b < grp.numBndInf; ++b) EXPECT_EQ(grp.bndSP[b].dirCod, 2 + grpFlg[g]);
  }
  // The constraint squares move by the escape value: along the normal of
  // the front group's square (z up), against the downward normal of the
  // back group's square (z up as well).
  for (int f : {0, 2}) {
    const std::vector<double> h = MeshHeights(Srf(f)->srfId);
    ASSERT_FALSE(h.empty()) << f;
    for (double v : h) EXPECT_NEAR(v, 0.03, 1e-9) << f;
  }
}

}  // namespace

namespace {

// A group whose one surface is not classed 0 or 1 (a vertical plane off
// its square's loop): in information mode the build warns, drops the mode
// and frees the constraint and pin flags; the wall is not modelled, the
// square is.
class TargetMeshOwnRegion : public cmntest::CmnTest {
 protected:
  // Builds the shape of faces in groups as the run's target shape.
  void Build(const std::vector<Face>& faces, const std::vector<std::vector<int>>& groups) {
    cmntest::RegionSpec layout;
    layout.faces = faces;
    layout.groups = groups;
    region_ = cmntest::BuildRegion(layout);
    const std::int32_t fd = Open(region_.fig);
    ASSERT_GT(fd, 0);
    ASSERT_EQ(NScmnSetRgn(fd, 0, nullptr, &shp_), 0);
    NSkvnxPrmSet.tarShpSP = &shp_;
  }
  void TearDown() override {
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
    cmntest::CmnTest::TearDown();
  }
  static Face Square(int i, bool down = false, bool wall = false) {
    Face f;
    f.i = i;
    f.down = down;
    f.wall = wall;
    return f;
  }
  Region region_;
  NScmnfTarShp shp_{};
};

// A boundary between two groups counts in each only the face of that
// group: one face of class 0 (code 2 in a front group), and the face-side
// code of that face alone.
TEST_F(TargetMeshOwnRegion, BoundaryBetweenGroups) {
  Face lower, upper;
  upper.j = 1;
  Build({lower, upper}, {{0}, {1}});
  ASSERT_EQ(NScmnCreMesh(), 0);
  int seen = 0;
  for (std::int32_t g = 0; g < 2; ++g) {
    const NScmnfTarGrp& grp = shp_.grpSP[g];
    for (std::int32_t b = 0; b < grp.numBndInf; ++b) {
      const NScmnfTarBnd& bnd = grp.bndSP[b];
      EXPECT_EQ(bnd.dirCod, 2);
      const NScmnfTarGrp& other = shp_.grpSP[1 - g];
      if (std::none_of(other.bndSP, other.bndSP + other.numBndInf,
                       [&](const NScmnfTarBnd& o) { return o.bndId == bnd.bndId; })) {
        continue;
      }
      ++seen;
      // The lower square takes the shared edge forwards (left face), the
      // upper one backwards (right face).
      EXPECT_EQ(bnd.fukkFlg, g == 0 ? 2 : 1);
    }
  }
  EXPECT_EQ(seen, 2);
}

// Orientation of a group in normal mode: it faces back unless fewer of its
// surfaces face down (fully or partly) than not; a tie faces back.
TEST_F(TargetMeshOwnRegion, OrientationInNormalMode) {
  struct Case {
    const char* name;
    std::vector<bool> down;
    int grpFlg;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {"one of two down (a tie)", {false, true}, 1, {1, 0}},
      {"one of three down", {false, false, true}, 0, {0, 0, 1}},
      {"all down", {true, true}, 1, {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<Face> faces;
    std::vector<int> group;
    // Squares apart from each other, so that each keeps its own edges.
    for (std::size_t f = 0; f < k.down.size(); ++f) {
      faces.push_back(Square(3 * static_cast<int>(f), k.down[f]));
      group.push_back(static_cast<int>(f));
    }
    Build(faces, {group});
    ASSERT_EQ(NScmnCreMesh(), 0);
    const NScmnfTarGrp& g = shp_.grpSP[0];
    EXPECT_EQ(g.grpFlg, k.grpFlg);
    for (std::int32_t i = 0; i < g.numSrfInf; ++i) {
      const int f = NSapiIdx(g.srfSP[i].srfId) - region_.firstFace;
      EXPECT_EQ(g.srfSP[i].fukkFlg, k.flags[f]) << f;
    }
    // Each edge has the one square: code 2 plus the direction for class 0,
    // 4 for class 1.
    for (std::int32_t b = 0; b < g.numBndInf; ++b) {
      const int e = NSapiIdx(g.bndSP[b].bndId) - region_.numEnt() - region_.numLop();
      const int f = (e - 1) / 4;
      EXPECT_EQ(g.bndSP[b].dirCod, k.flags[f] == 0 ? 2 + k.grpFlg : 4) << e;
    }
    ASSERT_EQ(NScmnDelMesh(), 0);
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
  }
}

TEST_F(TargetMeshOwnRegion, GroupWithoutClassedSurfaceLeavesInformationMode) {
  Build({Square(0), Square(5, false, true)}, {{0}, {1}});
  Rgn()->ofsFlg = 1;
  Rgn()->cnsFlg = static_cast<std::uint8_t*>(BmCAllocArea(80120, region_.numEnt()));
  Rgn()->pinFlg = static_cast<std::uint8_t*>(BmCAllocArea(80121, region_.numBnd()));
  testing::internal::CaptureStdout();
  const int st = NScmnCreMesh();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 0) << out;
  EXPECT_NE(out.find("    >>> Small Surface (Skiped)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("### NScmnCreMesh WARNING : GrpSrf Attr ERROR\n"), std::string::npos) << out;
  EXPECT_EQ(Rgn()->ofsFlg, 0);
  EXPECT_EQ(Rgn()->cnsFlg, nullptr);
  EXPECT_EQ(Rgn()->pinFlg, nullptr);
  EXPECT_EQ(shp_.grpSP[0].srfSP[0].vldFlg, 1);
  EXPECT_EQ(shp_.grpSP[1].srfSP[0].fukkFlg, 1);  // 3 when unclassed, then 1 in a front group
  EXPECT_EQ(shp_.grpSP[1].srfSP[0].vldFlg, 0);
}

}  // namespace

namespace {

// A boundary that cannot be approximated (one of its faces is a plane
// without normal) is warned about, and the surfaces of the group on it are
// not modelled; a square apart from it still is.
TEST_F(TargetMeshOwnRegion, BoundaryThatCannotBeApproximated) {
  Face good, bad, apart;
  bad.i = 1;
  bad.nonrm = true;
  apart.i = 5;
  Build({good, bad, apart}, {{0, 1, 2}});
  testing::internal::CaptureStdout();
  const int st = NScmnCreMesh();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 0) << out;
  const NScmnfTarGrp& g = shp_.grpSP[0];
  auto srf = [&](int f) -> const NScmnfTarSrf& {
    return *std::find_if(g.srfSP, g.srfSP + g.numSrfInf,
                         [&](const NScmnfTarSrf& x) { return x.srfId == NSapiMkId(NSapiMdl(x.srfId), region_.faceEnt(f)); });
  };
  const std::string id0 = std::to_string(srf(0).srfId), id1 = std::to_string(srf(1).srfId);
  EXPECT_NE(out.find("NSglbChkSrfOf() status = -6\n        Surface-ID = " + id1 + "\n"), std::string::npos) << out;
  // The edge the two squares share names both; the bad square's own edges
  // name it alone.
  const int shared = region_.topo.loops[1].uses[3].edge;
  const std::int32_t sharedId = NSapiMkId(NSapiMdl(srf(0).srfId), region_.numEnt() + region_.numLop() + shared);
  const std::string head = "\n### NScmnCreMesh WARNING : Boundary oresen ka Error\n\t\t\t   NSglbMdlBndLn() status = -13\n";
  const std::string block = head + "\tBoundary-ID = " + std::to_string(sharedId) + "\n";
  const std::size_t at = out.find(block);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string faces = out.substr(at + block.size(), 2 * 25 + 2 * id0.size());
  EXPECT_NE(faces.find("\tSurface-ID  = " + id0 + "\n"), std::string::npos) << faces;
  EXPECT_NE(faces.find("\tSurface-ID  = " + id1 + "\n"), std::string::npos) << faces;
  EXPECT_EQ(srf(0).vldFlg, 0);
  EXPECT_EQ(srf(1).vldFlg, 0);
  EXPECT_EQ(srf(2).vldFlg, 1);
  // Edges 1 to 4 are the first square's, 5 to 7 the second's own, 8 to 11
  // the square's apart. The first square's other edges are approximated
  // and parked, but with no valid face left they end invalid too.
  for (std::int32_t b = 0; b < g.numBndInf; ++b) {
    const int e = NSapiIdx(g.bndSP[b].bndId) - region_.numEnt() - region_.numLop();
    const bool ofBad = e == shared || (e >= 5 && e <= 7);
    PlyLin* p = nullptr;
    EXPECT_EQ(NSapiGetPly(g.bndSP[b].bndId, &p), ofBad ? 1 : 0) << e;
    if (p != nullptr) BmFreeArea(p);
    EXPECT_EQ(g.bndSP[b].vldFlg, e >= 8 ? 1 : 0) << e;
  }
}

// Without a surface modelled in any group the build fails with -11.
TEST_F(TargetMeshOwnRegion, NoSurfaceModelled) {
  Build({Square(0, false, true)}, {{0}});
  testing::internal::CaptureStdout();
  const int st = NScmnCreMesh();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, -11);
  EXPECT_EQ(out.substr(out.size() - 37), "\n### NScmnCreMesh ERROR(-11) : no srf") << out;
  EXPECT_EQ(shp_.grpSP[0].srfSP[0].fukkFlg, 1);  // class 3, made 1 in a front group
}

}  // namespace
