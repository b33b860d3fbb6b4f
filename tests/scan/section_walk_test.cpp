// Face walk services against independent facts: grid neighbours against a
// search of every face, axis codes, faces passed by a plane, vertices and
// edges lying in the plane, and a failing face sectioning reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "base/bm.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"
#include "tests/scan/section_fixture.h"

namespace {

using scnfx::Grid;
using SectionTest = scnfx::SectionTest;
using MdlPtr = std::unique_ptr<NMdlDat, scnfx::MdlFree>;

// The faces of m holding all of the given vertices, found by a search.
std::set<int> facesWith(const NMdlDat* m, std::vector<int> v) {
  std::set<int> out;
  for (int f = 1; f <= m->facnum; ++f) {
    const NFacDat& fc = NMdlFacA(m)[f - 1];
    bool all = true;
    for (int x : v) all = all && (fc.vtx1 == x || fc.vtx2 == x || fc.vtx3 == x);
    if (all) out.insert(f);
  }
  return out;
}

TEST_F(SectionTest, GridNeighboursMatchASearchOfAllFaces) {
  Grid g;
  g.unum = 4;
  g.vnum = 3;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {u, v, 0};
    n = {0, 0, 1};
  };
  MdlPtr m(scnfx::MakeMesh(g));
  NSscnfCutMsh ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.mdl = m.get();
  const int U = g.unum + 1;
  for (int v = 1; v <= m->vtxnum; ++v) {
    int face[6];
    ASSERT_EQ(NSscnGetFacVt(&ctx, v, face), 0);
    std::set<int> got;
    for (int f : face) {
      if (f != 0) {
        EXPECT_TRUE(got.insert(f).second) << "vertex " << v;
      }
    }
    EXPECT_EQ(got, facesWith(m.get(), {v})) << "vertex " << v;
    // Edges to the right, up and along the diagonal.
    const int c = (v - 1) % U, r = (v - 1) / U;
    std::vector<int> ends;
    if (c < g.unum) ends.push_back(v + 1);
    if (r < g.vnum) ends.push_back(v + U);
    if (c < g.unum && r < g.vnum) ends.push_back(v + U + 1);
    for (int w : ends) {
      for (int order = 0; order < 2; ++order) {
        const int e[2] = {order == 0 ? v : w, order == 0 ? w : v};
        int fe[2];
        ASSERT_EQ(NSscnGetFacEg(&ctx, e, fe), 0);
        std::set<int> ge;
        for (int f : fe) {
          if (f != 0) ge.insert(f);
        }
        EXPECT_EQ(ge, facesWith(m.get(), {v, w})) << "edge " << v << " " << w;
      }
    }
  }
  int face[6];
  EXPECT_EQ(NSscnGetFacVt(&ctx, 0, face), -1);
  const int e0[2] = {0, 3};
  EXPECT_EQ(NSscnGetFacEg(&ctx, e0, face), -1);
}

TEST(SectionAxis, AxisCodesOfUnitVectors) {
  struct Case {
    double v[3];
    int sts, axs;
  };
  const double s = std::sqrt(0.5);
  for (const Case& c : {Case{{1, 0, 0}, 0, 1}, Case{{-2, 0, 0}, 0, 2}, Case{{0, 3, 0}, 0, 3},
                        Case{{0, -1, 0}, 0, 4}, Case{{0, 0, 1}, 0, 5}, Case{{0, 0, -1}, 0, 6},
                        Case{{s, s, 0}, -1, 0}, Case{{1, 2e-4, 0}, -1, 0}, Case{{1, 1e-4, 0}, 0, 1}}) {
    int axs = 0;
    EXPECT_EQ(NSscnChkAxsVt(c.v, &axs), c.sts) << c.v[0] << " " << c.v[1];
    if (c.sts == 0) {
      EXPECT_EQ(axs, c.axs);
    }
  }
}

// Faces whose vertices lie exactly the range beyond the plane are listed,
// a little farther not.
// The face normals a block keeps equal NSscnGetVecFc's, bit for bit, with
// its answer, over a mesh whose faces fill the table past its growth steps
// and its last size (the faces past it are taken plainly), whose collapsed
// first row gives degenerate faces, looked up in order and then scattered,
// each face several times.
TEST_F(SectionTest, KeptFaceNormalsEqualThePlainOnes) {
  Grid g;
  g.unum = 150;
  g.vnum = 80;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    const double r = v;  // the row v = 0 collapses to the centre
    p = {r * std::cos(6.0 * u), r * std::sin(6.0 * u), 0.3 * std::sin(5.0 * u) * v + v * v};
    n = {0, 0, 1};
  };
  MdlPtr m(scnfx::MakeMesh(g));
  NSscnfCutMsh ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.mdl = m.get();
  const int n = m->facnum;
  ASSERT_GT(n, 2 * 8192);
  std::vector<int> order;
  for (int f = 1; f <= n; ++f) order.push_back(f);
  for (int f = 1; f <= n; ++f) order.push_back(1 + static_cast<int>((static_cast<long long>(f) * 7919) % n));
  for (int f = n; f >= 1; f -= 3) order.push_back(f);
  // Two blocks in turn through one table: the second starts empty and
  // answers from its own lookups, not the first block's.
  scnsec::FaceNrm fn{nullptr, 0, 0, 0};
  for (int block = 0; block < 2; ++block) {
    scnsec::nrmNext(&fn);
    EXPECT_EQ(fn.used, 0);
    int degenerate = 0;
    for (int f : order) {
      double want[3] = {9, 9, 9}, got[3] = {9, 9, 9};
      const int rw = NSscnGetVecFc(&ctx, 1, f, want);
      const int rg = scnsec::facNrm(&ctx, &fn, f, got);
      ASSERT_EQ(rg, rw) << "block " << block << " face " << f;
      if (rw == 1) {
        ++degenerate;
        continue;
      }
      EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << "block " << block << " face " << f;
    }
    EXPECT_GT(degenerate, 0);
    EXPECT_LE(fn.used, 8192);
    EXPECT_GT(fn.used, 8000);
  }
  scnsec::nrmFree(&fn);
}

TEST_F(SectionTest, FacesPassedWithinTheRange) {
  NSscnfCtPln base = scnfx::PlaneX(0.0), at = scnfx::PlaneX(1.0);
  double dst[6] = {0.5, 0.9, 0.9, 1.1, 1.1 + 1e-9, 1.2};
  NSscnfVtxDst vd{6, dst};
  std::vector<NSscnfFacDst> fd = {{1, 1, 0.2, 0.9}, {2, 1, 0.5, 0.9 - 1e-9}, {3, 1, 1.1, 1.3}, {4, 1, 1.1 + 1e-9, 2}};
  NSscnfPasFac pas{0, 0, 0, nullptr};
  ASSERT_EQ(NSscnMakPasFC(&base, 1, &at, &vd, 4, fd.data(), 0.1, &pas), 0);
  ASSERT_EQ(pas.num, 2);
  EXPECT_EQ(pas.facA[0], 1);
  EXPECT_EQ(pas.facA[1], 3);
  EXPECT_EQ(pas.firstPos, 0);
  // The next plane starts at the first face taken.
  NSscnfCtPln at2 = scnfx::PlaneX(1.25);
  ASSERT_EQ(NSscnMakPasFC(&base, 1, &at2, &vd, 4, fd.data(), 0.1, &pas), 0);
  EXPECT_EQ(pas.num, 2);
  EXPECT_EQ(pas.firstPos, 2);
  EXPECT_EQ(NSscnMakPasFC(&base, 7, &at2, &vd, 4, fd.data(), 0.1, &pas), -2);
  BmFreeArea(pas.facA);
}

// A flat grid z = 0 cut by planes x = const: a plane through a column of
// vertices cuts through them (the cut points are the vertices, not
// interpolations), a plane between columns through the edges; a plane
// missing the mesh gives nothing.
TEST_F(SectionTest, PlaneThroughVerticesCutsAtTheVertices) {
  Grid g;
  g.unum = 4;
  g.vnum = 3;
  g.u1 = 4;
  g.v1 = 3;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {u, v, 0.1 * u};
    n = {-0.1 / std::sqrt(1.01), 0, 1 / std::sqrt(1.01)};
  };
  MdlPtr m(scnfx::MakeMesh(g));
  struct Case {
    double x;
    int pieces;
  };
  for (const Case& c : {Case{2.0, 1}, Case{2.0 + 5e-9, 1}, Case{1.5, 1}, Case{4.0, 1}, Case{4.5, 0}}) {
    NSscnfCtPln pl = scnfx::PlaneX(c.x);
    NSscnfTPlyIdx* idx = nullptr;
    ASSERT_EQ(NSscnCutMsh2(1, m.get(), 3, 0, 0.0, 1, &pl, &cond_, &idx), 0) << c.x;
    ASSERT_EQ(idx[0].numPlyL, c.pieces) << c.x;
    if (c.pieces == 1) {
      const NSscnfTmpPlyL& t = idx[0].tPlyLSP[0];
      // Straight along y from 0 to 3: thinned to its two ends.
      ASSERT_EQ(t.NPNT, 2) << c.x;
      const double y0 = std::min(t.PNTP[0].cpntA[1], t.PNTP[1].cpntA[1]);
      const double y1 = std::max(t.PNTP[0].cpntA[1], t.PNTP[1].cpntA[1]);
      EXPECT_EQ(y0, 0.0);
      EXPECT_EQ(y1, 3.0);
      if (c.x == 2.0 + 5e-9) {
        EXPECT_EQ(t.PNTP[0].cpntA[2], 0.2) << "the vertex itself";
      }
    }
    FreeIdx(idx, 1);
  }
}

// A sheet folded back along a grid column (x = 2 - |u - 2|): the plane
// through the fold only touches it and gives nothing; a plane before the
// fold cuts both sheets.
TEST_F(SectionTest, FoldTouchingThePlaneGivesNoCut) {
  Grid g;
  g.unum = 4;
  g.vnum = 3;
  g.u1 = 4;
  g.v1 = 3;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {2 - std::fabs(u - 2), v, u};
    n = {u < 2 ? -std::sqrt(0.5) : std::sqrt(0.5), 0, u < 2 ? std::sqrt(0.5) : std::sqrt(0.5)};
  };
  MdlPtr m(scnfx::MakeMesh(g));
  struct Case {
    double x;
    int pieces;
  };
  for (const Case& c : {Case{2.0, 0}, Case{1.5, 2}}) {
    NSscnfCtPln pl = scnfx::PlaneX(c.x);
    NSscnfTPlyIdx* idx = nullptr;
    ASSERT_EQ(NSscnCutMsh2(1, m.get(), 3, 0, 0.0, 1, &pl, &cond_, &idx), 0) << c.x;
    EXPECT_EQ(idx[0].numPlyL, c.pieces) << c.x;
    FreeIdx(idx, 1);
  }
}

// A model whose face numbering does not follow the grid makes the face
// sectioning fail; the failure is reported, not swallowed.
TEST_F(SectionTest, FaceSectioningFailureIsReported) {
  Grid g = scnfx::Cylinder(2.0, 4.0, 6, 6);
  MdlPtr m(scnfx::MakeMesh(g));
  // A face carrying the vertices of another cell of its column.
  NMdlFacA(m.get())[13] = NMdlFacA(m.get())[37];
  std::vector<NSscnfCtPln> pl;
  for (double x = 0.1; x < 4; x += 0.37) pl.push_back(scnfx::PlaneX(x));
  NSscnfTPlyIdx* idx = nullptr;
  EXPECT_EQ(NSscnCutMsh2(1, m.get(), 3, 0, 0.2, static_cast<int>(pl.size()), pl.data(), &cond_, &idx), -4);
  EXPECT_EQ(idx, nullptr);
}

TEST_F(SectionTest, ArgumentsOfTheMeshEntry) {
  Grid g = scnfx::Cylinder(2.0, 4.0, 3, 3);
  MdlPtr m(scnfx::MakeMesh(g));
  NSscnfCtPln pl = scnfx::PlaneX(1.0);
  NSscnfTPlyIdx* idx = nullptr;
  EXPECT_EQ(NSscnCutMsh2(0, m.get(), 3, 0, 0.0, 1, &pl, &cond_, &idx), -1);
  EXPECT_EQ(NSscnCutMsh2(5, m.get(), 3, 0, 0.0, 1, &pl, &cond_, &idx), -1);
  EXPECT_EQ(NSscnCutMsh2(1, m.get(), 3, 2, 0.0, 1, &pl, &cond_, &idx), -1);
  // Planes that miss the model's box give empty entries.
  NSscnfCtPln far[2] = {scnfx::PlaneX(-5.0), scnfx::PlaneX(9.0)};
  ASSERT_EQ(NSscnCutMsh2(1, m.get(), 3, 0, 0.0, 2, far, &cond_, &idx), 0);
  EXPECT_EQ(idx[0].numPlyL, 0);
  EXPECT_EQ(idx[1].numPlyL, 0);
  FreeIdx(idx, 2);
}

}  // namespace
