// Sectioning of surface meshes by cut planes: the pieces of each plane
// against a brute-force section of every valid triangle of the offset mesh
// (clipped to the trimmed region), the touch points on the base mesh, and
// closed sections.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bm.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"
#include "tests/scan/section_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using scnfx::Grid;
using scnfx::MdlFree;
using scnfx::Seg;
using scnfx::V3;
using MdlPtr = std::unique_ptr<NMdlDat, MdlFree>;
using SectionTest = scnfx::SectionTest;

V3 cpnt(const NSplbfPlyLPnt& p) { return {p.cpntA[0], p.cpntA[1], p.cpntA[2]}; }
V3 tpnt(const NSplbfPlyLPnt& p) { return {p.tpntA[0], p.tpntA[1], p.tpntA[2]}; }

double segLen(const V3& a, const V3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct MeshCase {
  const char* name;
  Grid (*grid)();
  double ofs;
  int axis;  // 0 planes x = const, 1 planes y = const
  std::vector<double> pos;
};

Grid sphere() { return scnfx::Sphere(10.0, 24, 16); }
Grid cylinder() { return scnfx::Cylinder(3.0, 8.0, 10, 18); }
Grid bicubic() { return scnfx::Bicubic(12, 12); }
Grid bicubicCoarse() { return scnfx::Bicubic(5, 7); }
Grid cup() { return scnfx::Cup(14, 14); }

class SectionMeshTest : public scnfx::SectionTest, public ::testing::WithParamInterface<MeshCase> {};

// Every piece point lies exactly on its plane and on a brute-force segment,
// every brute-force segment is covered by the pieces, the lengths agree,
// and mesh touch points lie on the base mesh.
TEST_P(SectionMeshTest, PiecesEqualTheBruteForceSection) {
  const MeshCase& mc = GetParam();
  const Grid g = mc.grid();
  MdlPtr base(scnfx::MakeMesh(g));
  ASSERT_NE(base, nullptr);
  MdlPtr ofs(scnfx::OffsetProjected(base.get(), mc.ofs));
  std::vector<NSscnfCtPln> planes;
  for (double p : mc.pos) planes.push_back(mc.axis == 0 ? scnfx::PlaneX(p) : scnfx::PlaneY(p));
  const int n = static_cast<int>(planes.size());
  NSscnfTPlyIdx* idx = nullptr;
  ASSERT_EQ(NSscnCutMsh2(1, base.get(), 77, 0, mc.ofs, n, planes.data(), &cond_, &idx), 0);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("plane " + std::to_string(mc.pos[static_cast<size_t>(i)]));
    const std::vector<Seg> ref = scnfx::Brute(ofs.get(), g, mc.axis, mc.pos[static_cast<size_t>(i)]);
    std::vector<Seg> got;
    double refLen = 0, gotLen = 0;
    for (const Seg& s : ref) refLen += segLen(s.a, s.b);
    for (int k = 0; k < idx[i].numPlyL; ++k) {
      const NSscnfTmpPlyL& t = idx[i].tPlyLSP[k];
      EXPECT_EQ(t.ENTID, 77);
      EXPECT_EQ(t.ENTT, 1);
      EXPECT_GE(t.NPNT, 2);
      for (int j = 0; j < t.NPNT; ++j) {
        const NSplbfPlyLPnt& p = t.PNTP[j];
        EXPECT_EQ(p.cpntA[mc.axis], mc.pos[static_cast<size_t>(i)]);
        double best = 1e300;
        for (const Seg& s : ref) best = std::min(best, scnfx::DistPntSeg(cpnt(p), s.a, s.b));
        EXPECT_LT(best, 1e-9) << "piece " << k << " point " << j;
        EXPECT_LT(scnfx::DistToMesh(ofs.get(), cpnt(p)), 1e-9);
        EXPECT_LT(scnfx::DistToMesh(base.get(), tpnt(p)), 1e-9);
        EXPECT_EQ(p.pnttyp, 1);
        EXPECT_EQ(p.movtyp, 3);
        EXPECT_EQ(p.tgtflg, 2);
        if (j > 0) {
          got.push_back({cpnt(t.PNTP[j - 1]), cpnt(p)});
          gotLen += segLen(cpnt(t.PNTP[j - 1]), cpnt(p));
        }
      }
    }
    for (const Seg& s : ref) {
      if (segLen(s.a, s.b) < 1e-9) continue;
      for (const V3& e : {s.a, s.b}) {
        double best = 1e300;
        for (const Seg& q : got) best = std::min(best, scnfx::DistPntSeg(e, q.a, q.b));
        EXPECT_LT(best, 1e-7);
      }
    }
    EXPECT_NEAR(gotLen, refLen, 1e-7 * (1 + refLen));
  }
  FreeIdx(idx, n);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SectionMeshTest,
    ::testing::Values(MeshCase{"sphere_x", sphere, 0.5, 0, {-9.71, -4.123, 0.0731, 3.3, 8.802}},
                      MeshCase{"sphere_y", sphere, -0.5, 1, {-6.01, 0.317, 7.77}},
                      MeshCase{"cylinder_x", cylinder, 0.4, 0, {0.213, 2.6191, 7.9}},
                      MeshCase{"cylinder_y", cylinder, 0.4, 1, {-2.3, -0.051, 1.477}},
                      MeshCase{"bicubic_x", bicubic, 0.5, 0, {0.55, 1.0173, 1.81, 2.5031, 3.27, 3.55}},
                      MeshCase{"bicubic_y", bicubic, 0.5, 1, {0.47, 0.9, 1.6613, 2.2, 2.97, 3.5}},
                      MeshCase{"bicubic_coarse", bicubicCoarse, 0.3, 0, {0.71, 1.43, 2.2222, 3.01}},
                      MeshCase{"cup_y", cup, 0.1, 1, {0.2531, 0.617, 1.31}}),
    [](const ::testing::TestParamInfo<MeshCase>& i) { return std::string(i.param.name); });

// A plane through the cup below its rim cuts a closed ring: one piece,
// closed (CFLG 3) with identical first and last points.
TEST_F(SectionTest, CupRingIsOneClosedPiece) {
  const Grid g = scnfx::Cup(14, 14);
  MdlPtr base(scnfx::MakeMesh(g));
  NSscnfCtPln pl = scnfx::PlaneY(0.4137);
  NSscnfTPlyIdx* idx = nullptr;
  ASSERT_EQ(NSscnCutMsh2(1, base.get(), 5, 0, 0.0, 1, &pl, &cond_, &idx), 0);
  ASSERT_EQ(idx[0].numPlyL, 1);
  const NSscnfTmpPlyL& t = idx[0].tPlyLSP[0];
  EXPECT_EQ(t.CFLG, 3);
  ASSERT_GT(t.NPNT, 10);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(t.PNTP[0].cpntA[k], t.PNTP[t.NPNT - 1].cpntA[k]);
  // The ring lies on x^2 + z^2 = 0.4137 up to the chord error of the grid.
  for (int j = 0; j < t.NPNT; ++j) {
    const double r2 = t.PNTP[j].cpntA[0] * t.PNTP[j].cpntA[0] + t.PNTP[j].cpntA[2] * t.PNTP[j].cpntA[2];
    EXPECT_NEAR(r2, 0.4137, 0.02);
  }
  FreeIdx(idx, 1);
}

// The surface parameters of mesh points interpolate the grid's lists; the
// box is the box of the tool centres; open pieces have CFLG 0.
TEST_F(SectionTest, PointFieldsAndBox) {
  const Grid g = scnfx::Cylinder(3.0, 8.0, 8, 12);
  MdlPtr base(scnfx::MakeMesh(g));
  NSscnfCtPln pl = scnfx::PlaneX(2.71);
  NSscnfTPlyIdx* idx = nullptr;
  ASSERT_EQ(NSscnCutMsh2(2, base.get(), 9, 1, 0.0, 1, &pl, &cond_, &idx), 0);
  ASSERT_EQ(idx[0].numPlyL, 1);
  const NSscnfTmpPlyL& t = idx[0].tPlyLSP[0];
  EXPECT_EQ(t.CFLG, 0);
  EXPECT_EQ(t.SHPTYP, 2);
  double box[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (int j = 0; j < t.NPNT; ++j) {
    const NSplbfPlyLPnt& p = t.PNTP[j];
    EXPECT_EQ(p.shapetyp, 2);
    EXPECT_EQ(p.negflg, 1);
    EXPECT_EQ(p.d2flg, 1);
    // u is x on this cylinder; v the angle of (y, z) = (3 cos v, 3 sin v).
    EXPECT_NEAR(p.xyA[0], 2.71, 1e-12);
    EXPECT_NEAR(std::cos(p.xyA[1]) * 3, p.tpntA[1], 0.15);
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::min(box[2 * a], p.cpntA[a]);
      box[2 * a + 1] = std::max(box[2 * a + 1], p.cpntA[a]);
    }
  }
  for (int a = 0; a < 6; ++a) EXPECT_EQ(t.BOX[a], box[a]);
  FreeIdx(idx, 1);
}

using SectionSnap = korvan_test::SnapCapture<scnfx::SectionTest>;

// Traced, the face sectioning dumps each chain: its management record, its
// lines and cut points, as a PLY block.
TEST_F(SectionSnap, ChainDumpOfATracedSectioning) {
  const Grid g = scnfx::Cylinder(3.0, 8.0, 4, 6);
  MdlPtr base(scnfx::MakeMesh(g));
  NSscnfCtPln pl = scnfx::PlaneX(2.71);
  NSscnfTPlyIdx* idx = nullptr;
  Start("80349");
  ASSERT_EQ(NSscnCutMsh2(1, base.get(), 9, 0, 0.0, 1, &pl, &cond_, &idx), 0);
  const std::string out = Stop();
  ASSERT_EQ(idx[0].numPlyL, 1);
  FreeIdx(idx, 1);
  EXPECT_TRUE(Has(out, "--- 切断線接続管理情報 ---")) << out;
  // One line per face of the column the plane crosses (2 per cell, 6 cells).
  EXPECT_TRUE(Has(out, "\t切断線数 =  12 "));
  EXPECT_TRUE(Has(out, "#\t 線番号("));
  EXPECT_TRUE(Has(out, "C 2.7100000000 "));
  EXPECT_TRUE(Has(out, "$$%% PLY END"));
}

}  // namespace
