// Offset copies of a polyhedral model: the copy's block, vertices and
// boundary points moved along their own normals, the parameters spaced
// again by chord length between origin points, and the box of the valid
// faces, each checked against values worked out in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/mesh_surface_internal.h"
#include "model/nsglb.h"
#include "tests/model/model_test_support.h"
#include "tests/support/model_encoder.h"
#include "tests/support/model_samples.h"
#include "tests/support/snap_capture.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

struct Freed {
  NMdlDat* m = nullptr;
  ~Freed() { std::free(m); }
};

// A flat n x n grid of unit cells at height z, normals (0, 0, 1), all faces
// valid, with the boundary points given.
mdlenc::Mdl Plane(int n, double z, std::vector<mdlenc::Bpt> bpt) {
  mdlenc::Mdl m;
  m.type = 1;
  m.entid = 0x01000000 + 7;
  m.unum = m.vnum = n;
  m.lists = true;
  for (int i = 0; i <= n; ++i) {
    m.u.push_back(i);
    m.v.push_back(i);
  }
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) m.vtx.push_back({{double(i), double(j), z}, {0, 0, 1}});
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 1, d = c + 1;
      m.fac.push_back({1, 0, 0, 0, a, d, c});
      m.fac.push_back({1, 0, 0, 0, a, b, d});
    }
  }
  m.bpt = std::move(bpt);
  m.trc = {{1, 0, 1, 2}};
  m.bln = {{11, 0, 1, static_cast<std::int32_t>(m.bpt.size())}};
  m.box = {0, double(n), 0, double(n), z, z};
  return m;
}

mdlenc::Bpt Bp(mdlenc::V3 xyz, mdlenc::V3 nrm, double prm, std::uint8_t org) {
  return {11, 0, 0, 0, org, 0, 0, 0, 0, xyz, nrm, prm};
}

// The box of the faces with valid 1 or 3, worked out vertex by vertex.
std::vector<double> BruteBox(const NMdlDat* m) {
  std::vector<double> box = {kMax, -kMax, kMax, -kMax, kMax, -kMax};
  for (std::int32_t f = 0; f < m->facnum; ++f) {
    const NFacDat& fc = NMdlFacA(m)[f];
    if (fc.valid != 1 && fc.valid != 3) continue;
    for (std::int32_t no : {fc.vtx1, fc.vtx2, fc.vtx3}) {
      const NVtxDat& v = NMdlVtxA(m)[no - 1];
      const double p[3] = {v.x, v.y, v.z};
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], p[a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], p[a]);
      }
    }
  }
  return box;
}


TEST(MeshOffset, SmallOffsetsGiveAnExactCopy) {
  const mdlenc::Mdl d = mdlsmp::Mesh(true, 3, 2, 5, 2, 1);
  Freed src{mdlsmp::Make(d)};
  ASSERT_NE(src.m, nullptr);
  for (double ofs : {0.0, 9.0e-7, -9.0e-7}) {
    Freed out;
    ASSERT_EQ(NSglbOfsMsh(src.m, ofs, &out.m), 0);
    ASSERT_NE(out.m, src.m);
    EXPECT_EQ(mdlsmp::Block(out.m), mdlsmp::Block(src.m)) << ofs;
  }
  // Without lists the copy has none either.
  Freed bare{mdlsmp::Make(mdlsmp::Mesh(false, 2, 2, 3, 1, 1, 4))};
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(bare.m, 0.0, &out.m), 0);
  EXPECT_EQ(out.m->uprmA, 0u);
  EXPECT_EQ(mdlsmp::Block(out.m), mdlsmp::Block(bare.m));
}

TEST(MeshOffset, EveryPointMovesAlongItsOwnNormal) {
  // Sample normals are arbitrary vectors: the move is d times each, and the
  // source stays as it was.
  const mdlenc::Mdl d = mdlsmp::Mesh(true, 4, 3, 6, 3, 2, 2);
  Freed src{mdlsmp::Make(d)};
  const mdlenc::Bytes before = mdlsmp::Block(src.m);
  const double ofs = 1.75;
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(src.m, ofs, &out.m), 0);
  EXPECT_EQ(mdlsmp::Block(src.m), before);
  ASSERT_EQ(out.m->vtxnum, src.m->vtxnum);
  for (std::int32_t i = 0; i < src.m->vtxnum; ++i) {
    const NVtxDat& s = NMdlVtxA(src.m)[i];
    const NVtxDat& o = NMdlVtxA(out.m)[i];
    EXPECT_DOUBLE_EQ(o.x, s.x + ofs * s.nx);
    EXPECT_DOUBLE_EQ(o.y, s.y + ofs * s.ny);
    EXPECT_DOUBLE_EQ(o.z, s.z + ofs * s.nz);
    EXPECT_EQ(std::memcmp(&o.nx, &s.nx, 24), 0);
  }
  for (std::int32_t i = 0; i < src.m->bptnum; ++i) {
    const NBptDat& s = NMdlBptA(src.m)[i];
    const NBptDat& o = NMdlBptA(out.m)[i];
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(o.xyz[a], s.xyz[a] + ofs * s.nrm[a]);
    // Every sample point is an origin point: nothing lies between two.
    EXPECT_EQ(o.prm, s.prm);
  }
  const std::vector<double> box = BruteBox(out.m);
  for (int a = 0; a < 6; ++a) EXPECT_EQ(out.m->box[a], box[a]) << a;
  // Faces, records, lines, lists and the other header fields are copied.
  EXPECT_EQ(std::memcmp(NMdlFacA(out.m), NMdlFacA(src.m), 16 * src.m->facnum), 0);
  EXPECT_EQ(std::memcmp(NMdlTrcA(out.m), NMdlTrcA(src.m), 16 * src.m->trcnum), 0);
  EXPECT_EQ(std::memcmp(NMdlBlnA(out.m), NMdlBlnA(src.m), 16 * src.m->blnnum), 0);
  EXPECT_EQ(std::memcmp(NMdlUprmA(out.m), NMdlUprmA(src.m), 8 * (src.m->unum + 1)), 0);
  EXPECT_EQ(std::memcmp(out.m, src.m, 64), 0);
  EXPECT_EQ(std::memcmp(&out.m->lsrfid, &src.m->lsrfid, 16), 0);
}

TEST(MeshOffset, PlaneLoweredByTwo) {
  // A point with normal (0, 0, 1) moves with the vertices; one made without
  // offset (normal 0) stays where it is.
  Freed src{mdlsmp::Make(Plane(3, 5.0, {Bp({0.5, 0, 5}, {0, 0, 1}, 0, 1),
                                        Bp({1.5, 0, 5}, {0, 0, 0}, 1, 1)}))};
  ASSERT_NE(src.m, nullptr);
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(src.m, -2.0, &out.m), 0);
  for (std::int32_t i = 0; i < out.m->vtxnum; ++i) EXPECT_EQ(NMdlVtxA(out.m)[i].z, 3.0);
  const double box[6] = {0, 3, 0, 3, 3, 3};
  for (int a = 0; a < 6; ++a) EXPECT_EQ(out.m->box[a], box[a]) << a;
  EXPECT_EQ(NMdlBptA(out.m)[0].xyz[2], 3.0);
  EXPECT_EQ(NMdlBptA(out.m)[1].xyz[2], 5.0);
  EXPECT_EQ(NMdlBptA(out.m)[1].xyz[0], 1.5);
}

TEST(MeshOffset, BoxTakesOnlyValidFaces) {
  mdlenc::Mdl d = Plane(2, 0.0, {Bp({0, 0, 0}, {0, 0, 0}, 0, 1)});
  // Only the two faces of cell (1, 1) stay valid (1 and 3).
  for (auto& f : d.fac) f.valid = 2;
  d.fac[6].valid = 1;
  d.fac[7].valid = 3;
  Freed src{mdlsmp::Make(d)};
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(src.m, 1.0, &out.m), 0);
  const double box[6] = {1, 2, 1, 2, 1, 1};
  for (int a = 0; a < 6; ++a) EXPECT_EQ(out.m->box[a], box[a]) << a;
  // No valid face: the box keeps its start values.
  for (auto& f : d.fac) f.valid = 2;
  Freed none{mdlsmp::Make(d)};
  Freed out2;
  ASSERT_EQ(NSglbOfsMsh(none.m, 1.0, &out2.m), 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(out2.m->box[2 * a], kMax);
    EXPECT_EQ(out2.m->box[2 * a + 1], -kMax);
  }
}

TEST(MeshOffset, ParametersSpacedBetweenOriginPoints) {
  // Origin points at 1, 4 and 5; the points moved by the offset are spaced
  // by their new chord lengths, the points before the first and after the
  // last origin point keep their parameters.
  Freed src{mdlsmp::Make(Plane(4, 0.0, {
                                           Bp({0, 0, 0}, {0, 0, 1}, 0.5, 1),
                                           Bp({1, 0, 0}, {0, 0, 1}, 7.0, 0),
                                           Bp({3, 0, 0}, {0, 0, 1}, 8.0, 0),
                                           Bp({4, 0, 0}, {0, 0, 1}, 12.5, 1),
                                           Bp({4, 1, 0}, {0, 0, 1}, 13.0, 1),
                                           Bp({4, 2, 0}, {0, 0, 1}, 99.0, 0),
                                       }))};
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(src.m, 0.25, &out.m), 0);
  const double want[6] = {0.5, 0.5 + 12.0 / 4 * 1, 0.5 + 12.0 / 4 * 3, 12.5, 13.0, 99.0};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(NMdlBptA(out.m)[i].prm, want[i]) << i;
}

TEST(MeshOffset, NullArguments) {
  Freed src{mdlsmp::Make(mdlsmp::Mesh(true, 1, 1, 1, 1, 1))};
  NMdlDat* out = reinterpret_cast<NMdlDat*>(src.m);
  EXPECT_EQ(NSglbOfsMsh(nullptr, 1.0, &out), -2);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(NSglbOfsMsh(src.m, 1.0, nullptr), -2);
}

class OffsetTrace : public korvan_test::SnapCapture<mtest::ModelTest> {};

TEST_F(OffsetTrace, TracedOffsetWritesSizesAndTheModel) {
  Freed src{mdlsmp::Make(Plane(1, 0.0, {Bp({0, 0, 0}, {0, 0, 1}, 0, 1),
                                        Bp({0.5, 0, 0}, {0, 0, 1}, 7, 0),
                                        Bp({1, 0, 0}, {0, 0, 1}, 9, 1)}))};
  Start("80519\n80520");
  Freed out;
  ASSERT_EQ(NSglbOfsMsh(src.m, 1.0, &out.m), 0);
  const std::string text = Stop();
  // 2 faces, 4 vertices, 3 boundary points, 1 record, 1 line, lists of 2.
  EXPECT_TRUE(Has(text, "hedsiz:128,facsiz:32,vtxsiz:192,bptsiz:240,trcsiz:16,blnsiz:16totalsiz:656"))
      << text;
  EXPECT_TRUE(Has(text, "ofsval = ")) << text;
  EXPECT_TRUE(Has(text, "sptno=1  eptno=3")) << text;
  EXPECT_TRUE(Has(text, "sprm=    0.000000  eprm=    9.000000 tleng=    1.000000 plval=    9.000000"))
      << text;
  EXPECT_TRUE(Has(text, "=-=-=-=  オフセット多面体データ  =-=-=-=")) << text;
  EXPECT_DOUBLE_EQ(NMdlBptA(out.m)[1].prm, 4.5);
}

// ---- Chord spacing of boundary-point parameters ----

struct SpaceCase {
  const char* name;
  std::vector<mdlenc::V3> xyz;
  std::vector<double> prm, want;
  int spt, ept;
};

const SpaceCase kSpace[] = {
    {"worked_example", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {0, 7, 9}, {0, 3, 9}, 1, 3},
    {"neighbours_change_nothing", {{0, 0, 0}, {5, 0, 0}}, {1, 2}, {1, 2}, 1, 2},
    {"diagonal_chords",
     {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {3, 4, 17}},
     {10, 0, 0, 20},
     {10, 10 + 10.0 * 5 / 22, 10 + 10.0 * 17 / 22, 20},
     1,
     4},
    {"inner_range_only",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {9, 9, 9}},
     {-1, 0, 5, 6, 42},
     {-1, 0, 2, 6, 42},
     2,
     4},
    // Coincident points give no length to space by: parameters kept.
    {"coincident_points_keep_parameters",
     {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
     {0, 0.3, 1},
     {0, 0.3, 1},
     1,
     3},
};

class BptSpacing : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(BptSpacing, MatchesChordShares) {
  const SpaceCase& c = GetParam();
  std::vector<NBptDat> b(c.xyz.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    std::memcpy(b[i].xyz, c.xyz[i].data(), 24);
    b[i].prm = c.prm[i];
  }
  EXPECT_EQ(NSglbEBptPrm(c.spt, c.ept, b.data()), 0);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_DOUBLE_EQ(b[i].prm, c.want[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, BptSpacing, ::testing::ValuesIn(kSpace),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
