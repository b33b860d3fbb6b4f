// Outlines of crossed faces: on grids trimmed by boundary loops, the
// patches of every face cover exactly the part of the triangle inside the
// trimmed area, as clipping the triangle with the loops gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/nsglb.h"
#include "tests/model/patch_test_mesh.h"

namespace {

using phtest::Grid;
using phtest::Loop;
using phtest::PatchTest;

constexpr double kTol = 1e-3;

struct Case {
  const char* name;
  int nu, nv;
  std::vector<Loop> loops;
  int minOutlined;  // faces expected with an outline, at least
  int twoPieces;    // faces expected with two patches, at least
};

// Loops given in the xy plane; the area lies to their left.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // A strip outside the area across a column of cells: the triangles
      // it crosses keep two pieces each.
      {"strip", 3, 2,
       {{{{-1, -1}, {1.3, -1}, {1.3, 3}, {-1, 3}}, 1}, {{{1.6, -1}, {4, -1}, {4, 3}, {1.6, 3}}, 11}},
       4, 4},
      // A rectangle whose corners lie inside triangles; the loop closes in
      // the triangle of its first corner, next to an edge.
      {"corner", 3, 3, {{{{0.35, 0.3}, {2.65, 0.4}, {2.6, 2.7}, {0.4, 2.55}}, 1}}, 8, 0},
      // A hole inside one triangle of an area covering the grid; the hole
      // is the second loop, so the segment from the end of the first loop
      // to its start is no boundary.
      {"hole", 3, 3,
       {{{{-1, -1}, {4, -1}, {4, 4}, {-1, 4}}, 1}, {{{1.6, 1.2}, {1.8, 1.5}, {1.85, 1.25}}, 11}},
       1, 0},
      // An island inside one triangle, nothing else; also behind a first
      // loop outside the grid.
      {"island", 2, 2, {{{{0.3, 1.5}, {0.4, 1.8}, {0.2, 1.7}}, 1}}, 1, 0},
      {"island second", 2, 2,
       {{{{3, 3}, {4, 3}, {4, 4}, {3, 4}}, 1}, {{{0.3, 1.5}, {0.4, 1.8}, {0.2, 1.7}}, 11}}, 1, 0},
      // The boundary runs along mesh edges: faces inside stay whole, faces
      // outside go.
      {"along edges", 4, 4, {{{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 1}}, 0, 0},
      // Boundary along one edge and across cells.
      {"edge and cross", 4, 3, {{{{1, 0.5}, {3.3, 0.5}, {3.3, 2.5}, {1, 2.5}}, 1}}, 6, 0},
      // A loop winding through several cells with corners in triangles.
      {"winding", 4, 4,
       {{{{0.3, 0.2}, {3.7, 0.35}, {3.6, 3.7}, {2.2, 3.65}, {2.3, 1.35}, {1.55, 1.45}, {1.4, 3.8},
          {0.25, 3.6}}, 1}},
       10, 0},
  };
  return cases;
}

class PatchOutline : public PatchTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(PatchOutline, PatchesCoverThePartOfEachTriangleInsideTheArea) {
  const Case& c = Cases()[static_cast<std::size_t>(GetParam().first)];
  Grid g;
  g.nu = c.nu;
  g.nv = c.nv;
  if (GetParam().second) {
    g.a = 0.3;
    g.b = -0.2;
    g.c = 1.0;
  }
  phtest::Traced t = phtest::Trace(g, c.loops);
  int idx = 0;
  ASSERT_EQ(Convert(t.mdl.get(), kTol, &idx), 0);
  EXPECT_EQ(idx, t.mdl->facnum);
  std::map<std::int32_t, std::vector<const HdPatch2*>> byFace;
  for (std::int32_t i = 0; i < ph_.numpatch; ++i) byFace[pch_[static_cast<std::size_t>(i)].facno].push_back(&pch_[static_cast<std::size_t>(i)]);
  int outlined = 0, two = 0;
  for (std::int32_t f = 1; f <= t.mdl->facnum; ++f) {
    SCOPED_TRACE("face " + std::to_string(f));
    const NFacDat& fd = t.fac[static_cast<std::size_t>(f - 1)];
    const NVtxDat& v1 = t.vtx[static_cast<std::size_t>(fd.vtx1 - 1)];
    const NVtxDat& v2 = t.vtx[static_cast<std::size_t>(fd.vtx2 - 1)];
    const NVtxDat& v3 = t.vtx[static_cast<std::size_t>(fd.vtx3 - 1)];
    const double want = phtest::InsideFraction({v1.x, v1.y}, {v2.x, v2.y}, {v3.x, v3.y}, c.loops);
    const auto& ps = byFace[f];
    double got = 0.0;
    for (const HdPatch2* p : ps) {
      EXPECT_EQ(p->ptype, fd.valid == 3 ? 2 : 1);
      EXPECT_EQ(p->plnd, ps[0]->plnd);
      EXPECT_EQ(p->nrm[2], ps[0]->nrm[2]);
      if (p->numout == 0) {
        got += 1.0;
        continue;
      }
      ++outlined;
      const double a2 = phtest::Area2(p->outA, p->numout);
      EXPECT_GT(a2, 0.0) << "outline turns counter-clockwise";
      got += a2;
      for (std::int32_t k = 0; k < p->numout; ++k) {
        const bplySP& q = p->outA[k];
        EXPECT_GE(q.s, 0.0);
        EXPECT_GE(q.t, 0.0);
        EXPECT_LE(q.s + q.t, 1.0 + 1e-15);
      }
    }
    if (ps.size() == 2) ++two;
    EXPECT_NEAR(got, want, 1e-12);
    if (fd.valid != 3) {
      EXPECT_EQ(ps.size(), fd.valid == 1 ? 1u : 0u);
    }
  }
  EXPECT_GE(outlined, c.minOutlined);
  EXPECT_GE(two, c.twoPieces);
}

std::vector<std::pair<int, bool>> AllCases() {
  std::vector<std::pair<int, bool>> v;
  for (int i = 0; i < static_cast<int>(Cases().size()); ++i) {
    v.emplace_back(i, false);
    v.emplace_back(i, true);
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Regions, PatchOutline, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<std::pair<int, bool>>& i) {
                           std::string n = Cases()[static_cast<std::size_t>(i.param.first)].name;
                           for (char& ch : n) {
                             if (ch == ' ') ch = '_';
                           }
                           return n + (i.param.second ? "_tilted" : "_flat");
                         });

// One run entering on the edge pnt1-pnt2 and leaving on pnt2-pnt3 cuts
// the corner at pnt2: the outline is the run's points, pnt3 and pnt1.
TEST_F(PatchTest, ACornerCutAtTheSecondVertex) {
  Grid g;
  g.nu = 2;
  g.nv = 2;
  const std::vector<Loop> loops = {{{{-1, -1}, {-0.3, -1}, {3, 2.3}, {3, 3}, {-1, 3}}, 1}};
  phtest::Traced t = phtest::Trace(g, loops);
  int idx = 0;
  ASSERT_EQ(Convert(t.mdl.get(), kTol, &idx), 0);
  const HdPatch2* p = nullptr;
  for (std::int32_t i = 0; i < ph_.numpatch; ++i) {
    if (pch_[static_cast<std::size_t>(i)].facno == 2) p = &pch_[static_cast<std::size_t>(i)];
  }
  ASSERT_NE(p, nullptr);
  const bplySP want[4] = {{0.7, 0.0}, {0.7, 0.3}, {0.0, 1.0}, {0.0, 0.0}};
  ASSERT_EQ(p->numout, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(p->outA[k].s, want[k].s, 1e-12) << k;
    EXPECT_NEAR(p->outA[k].t, want[k].t, 1e-12) << k;
  }
  EXPECT_EQ(p->pflgA, nullptr);
}

// A crossed face without pass-through records is whole; one with an edge
// shorter than a tenth of the tolerance gives nothing.
TEST_F(PatchTest, CrossedFacesWithoutPassesOrTooSmall) {
  std::vector<NVtxDat> vtx = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1},
                              {5, 5, 0, 0, 0, 1}, {5 + 5e-5, 5, 0, 0, 0, 1}, {5, 6, 0, 0, 0, 1}};
  std::vector<NFacDat> fac = {{3, 0, 0, 0, 1, 2, 3}, {3, 0, 0, 0, 4, 5, 6}, {1, 0, 0, 0, 1, 2, 3}};
  NBptDat b{};
  b.xyz[0] = 5;
  b.xyz[1] = 5.5;
  std::vector<NBptDat> bpt = {b, b};
  std::vector<NTrcDat> trc = {{2, 0, 1, 2}};
  auto m = phtest::MakeModel(fac, vtx, bpt, trc);
  int idx = 0;
  ASSERT_EQ(Convert(m.get(), kTol, &idx), 0);
  ASSERT_EQ(ph_.numpatch, 2);
  EXPECT_EQ(pch_[0].facno, 1);
  EXPECT_EQ(pch_[0].numout, 0);
  EXPECT_EQ(pch_[0].ptype, 2);
  EXPECT_EQ(pch_[1].facno, 3);
}

// A boundary that only touches the edge pnt1-pnt3 at one point: the side
// it turns the area to decides whether the triangle is whole or gone.
TEST_F(PatchTest, ATouchAtOnePointIsDecidedByTheBoundarysTurn) {
  std::vector<NVtxDat> vtx = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
  std::vector<NFacDat> fac = {{3, 0, 0, 0, 1, 2, 3}};
  auto at = [](double x, double y) {
    NBptDat b{};
    b.bndid = 1;
    b.xyz[0] = x;
    b.xyz[1] = y;
    return b;
  };
  const NBptDat A = at(-0.5, 0.5), B = at(0.0, 0.5), C = at(-0.5, 1.0);
  const struct {
    const char* name;
    std::vector<NBptDat> bpt;
    std::int32_t patches;
  } cases[] = {{"area to the north-west", {A, B, C}, 0}, {"area to the east", {C, B, A}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = phtest::MakeModel(fac, vtx, c.bpt, {{1, 0, 2, 2}});
    int idx = 0;
    ASSERT_EQ(Convert(m.get(), 1e-3, &idx), 0);
    EXPECT_EQ(ph_.numpatch, c.patches);
    if (ph_.numpatch == 1) {
      EXPECT_EQ(pch_[0].numout, 0);
    }
  }
}

}  // namespace
