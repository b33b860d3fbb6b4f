// Surface meshes of the target shape on region models of unit squares
// written with the independent figure writer: group orientations, surface
// flags, boundary direction and face-side codes and vertex flags against
// the fixture's own topology; the meshes and polylines parked in the entity
// store, the model-size budget, the escape offset of constraint surfaces,
// and the reset of the shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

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
  static bool HasPolyline(std::int32_t bndId) {
    PlyLin* p = nullptr;
    if (NSapiGetPly(bndId, &p) != 0 || p == nullptr) return false;
    const bool ok = p->npnt >= 2;
    BmFreeArea(p);
    return ok;
  }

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
      EXPECT_TRUE(HasPolyline(bnd.bndId));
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

// Flags outside 0 and 1 stop the build with their statuses.
TEST_F(TargetMeshTest, InterferenceFlagErrors) {
  shp_.grpSP[0].bndSP[0].itf = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreMesh(), -12);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n### NScmnCreMesh ERROR(-12) : itfFlg error BndId=" +
                     std::to_string(shp_.grpSP[0].bndSP[0].bndId) + ", itf=2 "),
            std::string::npos)
      << out;
  shp_.grpSP[0].bndSP[0].itf = 0;
  shp_.grpSP[0].srfSP[1].itf = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NScmnCreMesh(), -4);
  const std::string out2 = testing::internal::GetCapturedStdout();
  EXPECT_NE(out2.find("\n### NScmnCreSfMdl ERROR(-13) : itfFlg error SrfId=" +
                      std::to_string(shp_.grpSP[0].srfSP[1].srfId) + ", itf=3 "),
            std::string::npos)
      << out2;
  EXPECT_NE(out2.find("\n### NScmnCreMesh ERROR(-4): Memory Alloc\n"), std::string::npos) << out2;
}

}  // namespace
