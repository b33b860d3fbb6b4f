// Topology queries on small models: topology records, the loops of a face,
// the walks of a loop (a grid, a cylinder closed by a seam, a loop of one
// closed boundary, a walk that does not close), the records of a loop, the
// faces and vertices of an edge, vertex positions and the set of a face.
#include "entity/api_internal.h"
#include "tests/entity/api_fixture.h"

namespace apitest {
namespace {

using korvan_test::FigSet32;

class ApiTopology : public StoreTest {};

// Grid ids: entities 1-17, loops 18-21, boundaries 22-33, vertices 34-42.
constexpr std::int32_t kLop = 17, kBnd = 21, kVtx = 33;

struct Walk {
  std::int32_t n = 0;
  Ids b, c, d;
};

int ElpEg(std::int32_t lop, Walk* w) {
  int rc = NSapiInqElpEg(lop, &w->n, &w->b.p, &w->c.p, &w->d.p);
  w->b.n = w->c.n = w->d.n = w->n;
  return rc;
}

int LopBd(std::int32_t lop, Walk* w) {
  int rc = NSapiInqLopBd(lop, &w->n, &w->b.p, &w->d.p);
  w->b.n = w->d.n = w->n;
  return rc;
}

using V = std::vector<std::int32_t>;

TEST_F(ApiTopology, TopologyRecordsOfLoopsBoundariesAndVertices) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  Rec l, b, v;
  ASSERT_EQ(NSapiGetTop(Id(fd, kLop + 2), &l.p), 0);
  EXPECT_EQ(l.p->type, 2100);
  EXPECT_EQ(l.atr<NSapiTopLop>()->ids, Id(fd, 14));
  EXPECT_EQ(l.atr<NSapiTopLop>()->bno, Id(fd, kBnd + 2));
  ASSERT_EQ(NSapiGetTop(Id(fd, kBnd + 8), &b.p), 0);  // w(1,0): between faces 13 and 14
  EXPECT_EQ(b.p->type, 2200);
  const NSapiTopBnd* r = b.atr<NSapiTopBnd>();
  EXPECT_EQ(r->idc, Id(fd, 8));
  EXPECT_EQ(r->loopl, Id(fd, kLop + 1));
  EXPECT_EQ(r->loopr, Id(fd, kLop + 2));
  EXPECT_EQ(r->svno, Id(fd, kVtx + 2));
  EXPECT_EQ(r->evno, Id(fd, kVtx + 5));
  ASSERT_EQ(NSapiGetTop(Id(fd, kVtx + 9), &v.p), 0);
  EXPECT_EQ(v.p->type, 2300);
  NSentRec* none = nullptr;
  EXPECT_EQ(NSapiGetTop(Id(fd, 13), &none), -3);
  EXPECT_EQ(NSapiGetTop(Id(fd, 0), &none), -3);
  EXPECT_EQ(NSapiGetTop(Id(fd, kVtx + 10), &none), -2);
  EXPECT_EQ(NSapiGetTop(kLop + 1, &none), -2);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ApiTopology, LoopsOfAFaceAreConsecutiveInTheBlock) {
  FigModel plate = HoledPlate();
  const std::int32_t fd = Open(plate);
  ASSERT_EQ(fd, 1);
  Ids lops;
  ASSERT_EQ(NSapiInqFacLp(Id(fd, 13), &lops.n, &lops.p), 0);
  EXPECT_EQ(lops.vec(), (V{Id(fd, 14), Id(fd, 15), Id(fd, 16)}));
  // A hole is walked clockwise, the face on its left.
  Walk w;
  ASSERT_EQ(ElpEg(Id(fd, 15), &w), 0);
  EXPECT_EQ(w.c.vec(), (V{Id(fd, 8), Id(fd, 7), Id(fd, 6), Id(fd, 5)}));
  EXPECT_EQ(w.d.vec(), (V{2, 2, 2, 2}));

  std::int32_t n = 9;
  std::int32_t* p = reinterpret_cast<std::int32_t*>(8);
  EXPECT_EQ(NSapiInqFacLp(Id(fd, 1), &n, &p), -3);  // a line: no loop
  EXPECT_EQ(NSapiInqFacLp(Id(fd, 14), &n, &p), -2);  // a loop id
  EXPECT_EQ(NSapiInqFacLp(13, &n, &p), -2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(p, nullptr);
  const std::int32_t area = Open(excase::ExampleArea(), "area.fig");
  EXPECT_EQ(NSapiInqFacLp(Id(area, 1), &n, &p), -3);  // no loops at all
}

TEST_F(ApiTopology, GridLoopsRunLeftOfTheirBoundaries) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  // Face (1,1): h(1,1) = 4, w(2,1) = 12, h(1,2) = 6 reversed, w(1,1) = 11 reversed.
  for (bool lopbd : {false, true}) {
    Walk w;
    ASSERT_EQ(lopbd ? LopBd(Id(fd, kLop + 4), &w) : ElpEg(Id(fd, kLop + 4), &w), 0);
    EXPECT_EQ(w.b.vec(), (V{Id(fd, kBnd + 4), Id(fd, kBnd + 12), Id(fd, kBnd + 6), Id(fd, kBnd + 11)}));
    EXPECT_EQ(w.d.vec(), (V{1, 1, 2, 2}));
    if (!lopbd) {
      EXPECT_EQ(w.c.vec(), (V{Id(fd, 4), Id(fd, 12), Id(fd, 6), Id(fd, 11)}));
    }
  }
  Walk bad;
  EXPECT_EQ(ElpEg(Id(fd, 13), &bad), -2);
  EXPECT_EQ(ElpEg(Id(fd, kBnd + 1), &bad), -2);
  EXPECT_EQ(bad.b.p, nullptr);
}

// The seam runs twice along the loop: up from the bottom vertex, down from
// the top one. Both walks answer it the same way.
TEST_F(ApiTopology, CylinderSeamIsWalkedOnceInEachDirection) {
  const std::int32_t fd = Open(CylinderSeam());
  ASSERT_EQ(fd, 1);
  const std::int32_t lop = Id(fd, 6), b1 = Id(fd, 7), b2 = Id(fd, 8), b3 = Id(fd, 9);
  Walk e, l;
  ASSERT_EQ(ElpEg(lop, &e), 0);
  EXPECT_EQ(e.b.vec(), (V{b1, b3, b2, b3}));
  EXPECT_EQ(e.c.vec(), (V{Id(fd, 1), Id(fd, 3), Id(fd, 2), Id(fd, 3)}));
  EXPECT_EQ(e.d.vec(), (V{1, 1, 2, 2}));
  ASSERT_EQ(LopBd(lop, &l), 0);
  EXPECT_EQ(l.b.vec(), e.b.vec());
  EXPECT_EQ(l.d.vec(), e.d.vec());

  // The records of the loop: the seam forward, then reversed.
  std::int32_t n = 0;
  NSentRec** bnd = nullptr;
  NSentRec** crv = nullptr;
  ASSERT_EQ(NSapiGetLop(lop, &n, &bnd, &crv), 0);
  ASSERT_EQ(n, 4);
  const auto* up = static_cast<const NSatrLin*>(crv[1]->atrP);
  const auto* down = static_cast<const NSatrLin*>(crv[3]->atrP);
  EXPECT_EQ(up->spnt[2], 0.0);
  EXPECT_EQ(up->epnt[2], 10.0);
  EXPECT_EQ(down->spnt[2], 10.0);
  EXPECT_EQ(down->epnt[2], 0.0);
  EXPECT_EQ(static_cast<const NSatrCArc*>(crv[2]->atrP)->nrm[2], -1.0);  // the top, reversed
  EXPECT_EQ(bnd[1]->type, 2200);
  EXPECT_EQ(static_cast<const NSapiTopBnd*>(bnd[1]->atrP)->idc, Id(fd, 3));
  NSapiWkFree01(n, bnd);
  NSapiWkFree01(n, crv);
  NSapiWkFree02(bnd);
  NSapiWkFree02(crv);
}

TEST_F(ApiTopology, WalksThatDoNotCloseFail) {
  // A loop of one closed boundary (a full circle).
  FigModel disk;
  entenc::CArc a{};
  a.nrm = {0, 0, 1};
  a.radius = 1;
  a.sp = a.ep = {1, 0, 0};
  a.box = {-1, 1, -1, 1, 0, 0};
  disk.ents.push_back(excase::Ent(231, entenc::carc(a), 0));
  disk.ents.push_back(excase::Ent(310, entenc::pln({}), 0));
  excase::Topo t;
  t.nvtx = 1;
  t.edges = {{1, 1, 1, 0}};
  t.loops = {{2, {{1, 1}}}};
  excase::EncodeTopo(t, &disk.loops, &disk.bounds, &disk.verts);
  const std::int32_t fd = Open(disk, "disk.fig");
  ASSERT_EQ(fd, 1);
  Walk e, l;
  EXPECT_EQ(ElpEg(Id(fd, 3), &e), -4);
  EXPECT_EQ(LopBd(Id(fd, 3), &l), -4);
  EXPECT_EQ(e.b.p, nullptr);
  std::int32_t n = 5;
  NSentRec** bnd = reinterpret_cast<NSentRec**>(8);
  NSentRec** crv = nullptr;
  EXPECT_EQ(NSapiGetLop(Id(fd, 3), &n, &bnd, &crv), -999);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(bnd, nullptr);

  // A neighbour link cut: the walk stops short of its start.
  FigModel strip = OpenStrip();
  FigSet32(&strip.bounds, 24, 0);  // elbno of boundary 1
  const std::int32_t fd2 = Open(strip, "strip.fig");
  ASSERT_EQ(fd2, 2);
  Walk w;
  EXPECT_EQ(ElpEg(Id(fd2, 11), &w), -4);
}

TEST_F(ApiTopology, FacesAndVerticesOfAnEdge) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  struct Case {
    std::int32_t edge;
    std::int32_t rface, rloop, lface, lloop, sv, ev;
  } cases[] = {
      // w(1,0), by its boundary and by its curve.
      {Id(fd, kBnd + 8), Id(fd, 14), Id(fd, kLop + 2), Id(fd, 13), Id(fd, kLop + 1), Id(fd, kVtx + 2), Id(fd, kVtx + 5)},
      {Id(fd, 8), Id(fd, 14), Id(fd, kLop + 2), Id(fd, 13), Id(fd, kLop + 1), Id(fd, kVtx + 2), Id(fd, kVtx + 5)},
      // h(0,0) on the border: no face on its right.
      {Id(fd, 1), 0, 0, Id(fd, 13), Id(fd, kLop + 1), Id(fd, kVtx + 1), Id(fd, kVtx + 2)},
      // h(1,2) on the far border: no face on its left.
      {Id(fd, kBnd + 6), Id(fd, 16), Id(fd, kLop + 4), 0, 0, Id(fd, kVtx + 8), Id(fd, kVtx + 9)},
  };
  for (const Case& c : cases) {
    std::int32_t rf = -1, rl = -1, lf = -1, ll = -1, sv = -1, ev = -1;
    ASSERT_EQ(NSapiInqEdgFc(c.edge, &rf, &rl, &lf, &ll), 0) << c.edge;
    EXPECT_EQ(rf, c.rface);
    EXPECT_EQ(rl, c.rloop);
    EXPECT_EQ(lf, c.lface);
    EXPECT_EQ(ll, c.lloop);
    ASSERT_EQ(NSapiInqEdgVx(c.edge, &sv, &ev), 0);
    EXPECT_EQ(sv, c.sv);
    EXPECT_EQ(ev, c.ev);
  }
  for (std::int32_t bad : {Id(fd, 13), Id(fd, 17), Id(fd, kLop + 1), Id(fd, kVtx + 1), Id(fd, 0), 8}) {
    std::int32_t rf = -1, rl = -1, lf = -1, ll = -1, sv = -1, ev = -1;
    EXPECT_EQ(NSapiInqEdgFc(bad, &rf, &rl, &lf, &ll), -2) << bad;
    EXPECT_EQ(NSapiInqEdgVx(bad, &sv, &ev), -2) << bad;
    EXPECT_EQ(rf + rl + lf + ll + sv + ev, 0);
  }
}

TEST_F(ApiTopology, VertexPositionsUnderTheSolverMatrix) {
  const std::int32_t fd = Open(Grid2x2());
  ASSERT_EQ(fd, 1);
  double p[3] = {};
  ASSERT_EQ(NSapiGetVtx(Id(fd, kVtx + 6), p), 0);  // vertex (2, 1)
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(p[1], 1.0);
  EXPECT_EQ(p[2], 0.0);
  double s[3], e[3];
  ASSERT_EQ(NSapiGetEdgPt(Id(fd, 11), s, e), 0);  // w(1,1) from (1,1) to (1,2)
  EXPECT_EQ(s[1], 1.0);
  EXPECT_EQ(e[1], 2.0);
  // x' = -y + 10, y' = x + 20, z' = z + 30.
  double turn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
  ASSERT_EQ(NSapiSetMtx02(turn), 0);
  ASSERT_EQ(NSapiGetVtx(Id(fd, kVtx + 6), p), 0);
  EXPECT_EQ(p[0], 9.0);
  EXPECT_EQ(p[1], 22.0);
  EXPECT_EQ(p[2], 30.0);
  ASSERT_EQ(NSapiGetEdgPt(Id(fd, kBnd + 11), s, e), 0);
  EXPECT_EQ(e[0], 8.0);
  EXPECT_EQ(e[1], 21.0);

  // A vertex without a position.
  NSapixStore.tbl[fd].ptSP[4].setflg = 0;
  double q[3] = {7, 7, 7};
  EXPECT_EQ(NSapiGetVtx(Id(fd, kVtx + 5), q), 1);
  EXPECT_EQ(q[0], 7.0);
  EXPECT_EQ(NSapiGetEdgPt(Id(fd, 11), s, e), -3);
  EXPECT_EQ(NSapiGetVtx(Id(fd, kBnd + 1), q), -2);
  EXPECT_EQ(NSapiGetVtx(kVtx + 1, q), -2);
  EXPECT_EQ(NSapiGetEdgPt(Id(fd, 13), s, e), -2);
}

TEST_F(ApiTopology, SurfaceSetOfAFace) {
  const std::int32_t grid = Open(Grid2x2(), "grid.fig");
  const std::int32_t plate = Open(HoledPlate(), "plate.fig");
  std::int32_t set = -1;
  EXPECT_EQ(NSapiInqFacCm(Id(grid, 15), &set), 0);
  EXPECT_EQ(set, Id(grid, 17));
  EXPECT_EQ(NSapiInqFacCm(Id(plate, 13), &set), -3);  // no set in the model
  EXPECT_EQ(set, 0);
  EXPECT_EQ(NSapiInqFacCm(Id(grid, 18), &set), -2);
  EXPECT_EQ(NSapiInqFacCm(15, &set), -2);
}

}  // namespace
}  // namespace apitest
