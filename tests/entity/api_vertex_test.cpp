// Vertex fans, vertex points and outer edges: the fan of an inner vertex
// and of border vertices, a fan with two gaps, the bounded work list, the
// mean of the curve ends, the boundaries and outer edges of surface sets and
// their sorting into closed chains.
#include <cmath>
#include <set>

#include "entity/api_internal.h"
#include "tests/entity/api_fixture.h"

namespace apitest {
namespace {

using korvan_test::FigSet32;
using V = std::vector<std::int32_t>;

class ApiVertex : public StoreTest {};

struct Fan {
  std::int32_t nedg = 0, nsrf = 0;
  Ids ids;
};

int Fb(std::int32_t vtx, Fan* f) {
  int rc = NSapiInqVtxFb(vtx, &f->nedg, &f->nsrf, &f->ids.p);
  f->ids.n = f->nedg == f->nsrf ? 2 * f->nedg : 2 * f->nedg - 1;
  if (f->ids.p == nullptr) f->ids.n = 0;
  return rc;
}

// True when the edge (a curve id) has the face on one of its sides.
bool Borders(std::int32_t crv, std::int32_t face) {
  std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
  return NSapiInqEdgFc(crv, &rf, &rl, &lf, &ll) == 0 && (rf == face || lf == face);
}

TEST_F(ApiVertex, InnerVertexOfTheGridHasFourEdgesAndFourFaces) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  Fan f;
  ASSERT_EQ(Fb(Id(fd, 33 + 5), &f), 0);  // vertex (1, 1)
  EXPECT_EQ(f.nedg, 4);
  EXPECT_EQ(f.nsrf, 4);
  const V a = f.ids.vec();
  ASSERT_EQ(a.size(), 8u);
  std::set<std::int32_t> curves, faces;
  for (int i = 0; i < 4; ++i) {
    curves.insert(a[2 * i]);
    faces.insert(a[2 * i + 1]);
    // Each face lies between the curve before it and the curve after it.
    EXPECT_TRUE(Borders(a[2 * i], a[2 * i + 1])) << i;
    EXPECT_TRUE(Borders(a[(2 * i + 2) % 8], a[2 * i + 1])) << i;
  }
  EXPECT_EQ(curves, (std::set<std::int32_t>{Id(fd, 3), Id(fd, 4), Id(fd, 8), Id(fd, 11)}));
  EXPECT_EQ(faces, (std::set<std::int32_t>{Id(fd, 13), Id(fd, 14), Id(fd, 15), Id(fd, 16)}));
}

// Strip ids: curves 1-7, faces 8 and 9, set 10, loops 11-12, boundaries
// 13-19, vertices 20-25.
TEST_F(ApiVertex, BorderVertexFanEndsWithACurve) {
  const std::int32_t fd = Open(OpenStrip());
  ASSERT_EQ(fd, 1);
  Fan f;
  ASSERT_EQ(Fb(Id(fd, 21), &f), 0);  // vertex (1, 0); its boundary is the border line 1
  EXPECT_EQ(f.nedg, 3);
  EXPECT_EQ(f.nsrf, 2);
  EXPECT_EQ(f.ids.vec(), (V{Id(fd, 1), Id(fd, 8), Id(fd, 6), Id(fd, 9), Id(fd, 2)}));
  Fan c;
  ASSERT_EQ(Fb(Id(fd, 20), &c), 0);  // the corner (0, 0)
  EXPECT_EQ(c.ids.vec(), (V{Id(fd, 1), Id(fd, 8), Id(fd, 5)}));

  // From the inner boundary the first walk reaches the border in two
  // steps and is not repeated: the other side is left out.
  FigModel m = OpenStrip();
  FigSet32(&m.verts, 8, 6);
  const std::int32_t fd2 = Open(m, "inner.fig");
  ASSERT_EQ(fd2, 2);
  Fan g;
  ASSERT_EQ(Fb(Id(fd2, 21), &g), 0);
  EXPECT_EQ(g.ids.vec(), (V{Id(fd2, 6), Id(fd2, 8), Id(fd2, 1)}));
}

// A fan with two gaps keeps the interleaved form: curves at the even
// places, 0 where a face is missing.
TEST_F(ApiVertex, FanWithTwoGapsWarnsAndKeepsTheInterleavedForm) {
  FigModel m = OpenStrip();
  FigSet32(&m.verts, 8, 6);           // vertex 2 starts at boundary 6
  FigSet32(&m.bounds, 5 * 40 + 8, 0);  // boundary 6 loses its left loop
  FigSet32(&m.bounds, 28, 2);         // boundary 1 links to boundary 2 at its end
  testing::internal::CaptureStdout();
  const std::int32_t fd = Open(m);
  Fan f;
  const int rc = Fb(Id(fd, 21), &f);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(fd, 1);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(f.nedg, 3);
  EXPECT_EQ(f.nsrf, 1);
  EXPECT_EQ(f.ids.vec(), (V{Id(fd, 1), 0, Id(fd, 2), Id(fd, 9), Id(fd, 6)}));
  const std::string line =
      "### WARNING : Vtx-ID:" + std::to_string(Id(fd, 21)) + " nsrf:1 nedg:3\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
}

TEST_F(ApiVertex, FanWalkThatLeavesTheVertexFailsTheOpen) {
  FigModel m = OpenStrip();
  FigSet32(&m.verts, 8, 4);  // vertex 2 names boundary 4, which does not touch it
  EXPECT_EQ(Open(m), -7);
  EXPECT_EQ(NSapixStore.nopen, 0);
  ASSERT_EQ(Open(OpenStrip()), 1);
  Fan f;
  EXPECT_EQ(Fb(Id(1, 19), &f), -2);
  EXPECT_EQ(Fb(20, &f), -2);
  EXPECT_EQ(f.ids.p, nullptr);
}

// A vertex where n triangles meet, each with its own plane face.
FigModel Star(int n) {
  FigModel m;
  excase::Topo t;
  t.nvtx = n + 1;  // 1 the centre, 2..n+1 the rim
  std::vector<entenc::V3> v{{0, 0, 0}};
  for (int k = 0; k < n; ++k) {
    const double a = 6.283185307179586 * k / n;
    v.push_back({std::cos(a), std::sin(a), 0});
  }
  // Spokes 1..n from the centre, rim edges n+1..2n.
  for (int k = 0; k < n; ++k) t.edges.push_back({k + 1, 1, k + 2, 0});
  for (int k = 0; k < n; ++k) t.edges.push_back({n + k + 1, k + 2, (k + 1) % n + 2, 0});
  for (const excase::Edge& e : t.edges) {
    m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(v[e.sv - 1], v[e.ev - 1])), 0));
  }
  for (int k = 0; k < n; ++k) {
    m.ents.push_back(excase::Ent(310, entenc::pln({}), 0));
    t.loops.push_back({2 * n + k + 1, {{k + 1, 1}, {n + k + 1, 1}, {(k + 1) % n + 1, 2}}});
  }
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

TEST_F(ApiVertex, TheFanWorkListIsBounded) {
  const std::int32_t fd = Open(Star(100), "star100.fig");
  ASSERT_EQ(fd, 1);
  Fan f;
  ASSERT_EQ(Fb(Id(fd, 300 + 100 + 200 + 1), &f), 0);
  EXPECT_EQ(f.nedg, 100);
  EXPECT_EQ(f.nsrf, 100);
  double p[3];
  ASSERT_EQ(NSapiGetVtx(Id(fd, 601), p), 0);
  EXPECT_NEAR(p[0], 0.0, 1e-15);
  // One triangle more: the centre's fan does not fit, the model is refused.
  EXPECT_EQ(Open(Star(101), "star101.fig"), -7);
}

TEST_F(ApiVertex, VertexPointIsTheMeanOfTheCurveEnds) {
  FigModel m = OpenStrip();
  // The three lines at vertex 2 end a little apart.
  m.ents[0] = excase::Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0.3, 0})), 0);
  m.ents[1] = excase::Ent(220, entenc::lin(excase::Line({1.3, 0, 0}, {2, 0, 0})), 0);
  m.ents[5] = excase::Ent(220, entenc::lin(excase::Line({1, 0, 0.6}, {1, 1, 0})), 0);
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  double p[3];
  ASSERT_EQ(NSapiGetVtx(Id(fd, 21), p), 0);
  EXPECT_DOUBLE_EQ(p[0], 1.1);
  EXPECT_DOUBLE_EQ(p[1], 0.1);
  EXPECT_DOUBLE_EQ(p[2], 0.2);
  EXPECT_EQ(NSapiSetVtxPt(255), -2);
  EXPECT_EQ(NSapiSetVtxPt(0), -2);
  EXPECT_EQ(NSapiSetVtxPt(fd), 0);
}

TEST_F(ApiVertex, CurvesWithoutEndPointsFailTheVertexPoints) {
  FigModel m = CylinderSeam();
  entenc::Crc c{};
  c.nrm = {0, 0, 1};
  c.radius = 5;
  c.box = {-5, 5, -5, 5, 0, 0};
  m.ents[0] = excase::Ent(230, entenc::crc(c), 0);  // a full circle has no end points
  EXPECT_EQ(Open(m), -7);
  EXPECT_EQ(Open(CylinderSeam(), "seam.fig"), 1);
}

TEST_F(ApiVertex, BoundariesAndOuterEdgesOfASurfaceSet) {
  const std::int32_t fd = Open(OpenStrip());
  ASSERT_EQ(fd, 1);
  Ids all;
  ASSERT_EQ(NSapiInqCsfEg(Id(fd, 10), &all.n, &all.p), 0);
  const std::int32_t b = 12;  // boundary k is Id(fd, b + k)
  EXPECT_EQ(all.vec(), (V{Id(fd, b + 1), Id(fd, b + 6), Id(fd, b + 3), Id(fd, b + 5),
                          Id(fd, b + 2), Id(fd, b + 7), Id(fd, b + 4), Id(fd, b + 6)}));
  std::int32_t nlop = 0;
  Ids sizes, edges;
  ASSERT_EQ(NSapiInqEdgOt(Id(fd, 10), &nlop, &sizes.p, &edges.p), 0);
  sizes.n = nlop;
  edges.n = 6;
  EXPECT_EQ(sizes.vec(), (V{6}));
  // From the first border edge on, each next edge is the first one not yet
  // placed that meets the chain's end.
  EXPECT_EQ(edges.vec(), (V{Id(fd, b + 1), Id(fd, b + 2), Id(fd, b + 7), Id(fd, b + 4),
                            Id(fd, b + 3), Id(fd, b + 5)}));
  std::int32_t n = 3;
  std::int32_t* p = reinterpret_cast<std::int32_t*>(8);
  EXPECT_EQ(NSapiInqCsfEg(Id(fd, 8), &n, &p), -2);  // a face is no set
  EXPECT_EQ(n, 0);
  EXPECT_EQ(p, nullptr);
}

TEST_F(ApiVertex, OuterEdgesOfAPlateWithHolesCloseIntoThreeLoops) {
  FigModel m = HoledPlate();
  m.ents.push_back(excase::Ent(500, entenc::idlist(500, {13}), 0));
  const std::int32_t fd = Open(m);
  ASSERT_EQ(fd, 1);
  std::int32_t nlop = 0;
  Ids sizes, edges;
  ASSERT_EQ(NSapiInqEdgOt(Id(fd, 14), &nlop, &sizes.p, &edges.p), 0);
  sizes.n = nlop;
  EXPECT_EQ(sizes.vec(), (V{4, 4, 4}));
  edges.n = 12;
  const std::int32_t b = 14 + 3;
  EXPECT_EQ(edges.vec()[0], Id(fd, b + 1));
  EXPECT_EQ(edges.vec()[4], Id(fd, b + 8));
  EXPECT_EQ(edges.vec()[8], Id(fd, b + 12));
}

// Plate ids: boundaries 17-28, the outer square 17-20.
TEST_F(ApiVertex, EdgesAreSortedIntoClosedChains) {
  const std::int32_t fd = Open(HoledPlate());
  ASSERT_EQ(fd, 1);
  const std::int32_t in[4] = {Id(fd, 17), Id(fd, 19), Id(fd, 18), Id(fd, 20)};
  std::int32_t nlop = 0;
  Ids sizes, out;
  ASSERT_EQ(NSapiSrtOutEg(4, in, &nlop, &sizes.p, &out.p), 0);
  sizes.n = nlop;
  out.n = 4;
  EXPECT_EQ(sizes.vec(), (V{4}));
  EXPECT_EQ(out.vec(), (V{Id(fd, 17), Id(fd, 18), Id(fd, 19), Id(fd, 20)}));

  // An open chain: the loops closed so far (none) and the edges placed.
  Ids s2, o2;
  EXPECT_EQ(NSapiSrtOutEg(3, in, &nlop, &s2.p, &o2.p), 1);
  EXPECT_EQ(nlop, 0);
  o2.n = 3;
  EXPECT_EQ(o2.vec(), (V{Id(fd, 17), Id(fd, 18), Id(fd, 19)}));

  const std::int32_t bare[2] = {17, 18};
  std::int32_t* a = nullptr;
  std::int32_t* c = nullptr;
  EXPECT_EQ(NSapiSrtOutEg(2, bare, &nlop, &a, &c), -2);
  const std::int32_t face[2] = {Id(fd, 17), Id(fd, 13)};
  EXPECT_EQ(NSapiSrtOutEg(2, face, &nlop, &a, &c), -2);
  EXPECT_EQ(a, nullptr);
}

}  // namespace
}  // namespace apitest
