// Addressing of the mesh grid, the candidate edges of a walk and the faces
// along a trace, against an adjacency found by brute force from the
// triangle list and against plain geometry of flat sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "base/bm.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"
#include "tests/model/mesh_walk_support.h"

namespace {

using namespace mwtest;
using mtest::V3;

// Clockwise angle in degrees from "below" (-v) of the direction (x, y) in
// grid steps.
double CwAngle(double x, double y) {
  double a = std::atan2(-x, -y) * 180.0 / 3.141592653589793;
  return a < -1e-9 ? a + 360.0 : a;
}
// Ring position (1..12) of a direction round a vertex.
int RingPos(double ang) {
  static const double kAng[12] = {0, 26.565, 45, 63.435, 90, 135, 180, 206.565, 225, 243.435, 270, 315};
  int best = 0;
  for (int p = 1; p < 12; ++p) {
    if (std::fabs(ang - kAng[p]) < std::fabs(ang - kAng[best])) best = p;
  }
  EXPECT_LT(std::fabs(ang - kAng[best]), 1e-3) << "angle " << ang;
  return best + 1;
}

struct GridCase {
  const char* name;
  int nu, nv;
};
const GridCase kGrids[] = {{"OneCell", 1, 1}, {"ThreeByTwo", 3, 2}, {"FortyByThirty", 40, 30}};

class AddressTest : public WalkTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(AddressTest, CellsAndEdgesAgreeWithTheTriangleList) {
  const int nu = GetParam().nu, nv = GetParam().nv;
  NMshDat* m = Flat(nu, nv);
  const Adjacency adj(nu, nv);
  for (int c = 1; c <= nu * nv; ++c) {
    NSglbfMshDat d, byPos;
    ASSERT_EQ(NSglbEGetMhDt(static_cast<std::uint32_t>(c), 0, 0, m, &d), 0);
    ASSERT_EQ(NSglbEGetMhDt(0, static_cast<std::uint32_t>(d.upos), static_cast<std::uint32_t>(d.vpos), m, &byPos), 0);
    EXPECT_EQ(std::memcmp(&d, &byPos, sizeof(d)), 0) << c;
    const auto& up = adj.tri[static_cast<std::size_t>(2 * c - 2)];
    const auto& lo = adj.tri[static_cast<std::size_t>(2 * c - 1)];
    EXPECT_EQ((std::array<int, 3>{d.llvtx, d.urvtx, d.ulvtx}), up) << c;
    EXPECT_EQ((std::array<int, 3>{d.llvtx, d.lrvtx, d.urvtx}), lo) << c;
    EXPECT_EQ(d.upfac, 2 * c - 1);
    EXPECT_EQ(d.lofac, 2 * c);
    const std::pair<int, std::array<int, 2>> edges[4] = {{d.uledg, {d.llvtx, d.lrvtx}},
                                                         {d.uuedg, {d.ulvtx, d.urvtx}},
                                                         {d.vledg, {d.llvtx, d.ulvtx}},
                                                         {d.vredg, {d.lrvtx, d.urvtx}}};
    const std::uint8_t outs[4] = {d.ulout, d.uuout, d.vlout, d.vrout};
    for (int k = 0; k < 4; ++k) {
      const int typ = k < 2 ? 2 : 3;
      EXPECT_EQ(adj.Ends(typ, edges[k].first), edges[k].second) << c << " edge " << k;
      const auto ends = edges[k].second;
      EXPECT_EQ(outs[k] == 1, adj.FacesWith({ends[0], ends[1]}).size() == 1) << c << " edge " << k;
    }
    EXPECT_EQ(adj.Ends(4, c), (std::array<int, 2>{d.llvtx, d.urvtx}));
  }
  // Both sides of every U and V edge; a border edge has one face.
  for (int typ : {2, 3}) {
    const int count = typ == 2 ? nu * (nv + 1) : (nu + 1) * nv;
    for (int e = 1; e <= count; ++e) {
      std::int32_t f1, m1, f2, m2;
      NSglbfMshDat d1, d2;
      const int st = typ == 2 ? NSglbEInqUeFc(m, static_cast<std::uint32_t>(e), &f1, &m1, &d1, &f2, &m2, &d2)
                              : NSglbEInqVeFc(m, static_cast<std::uint32_t>(e), &f1, &m1, &d1, &f2, &m2, &d2);
      ASSERT_EQ(st, 0);
      const auto ends = adj.Ends(typ, e);
      std::vector<int> got;
      for (int f : {f1, f2}) {
        if (f != 0) got.push_back(f);
      }
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, adj.FacesWith({ends[0], ends[1]})) << typ << " " << e;
      // The first face lies below (left of) the edge: its third corner
      // sits one row (column) lower.
      for (int side = 0; side < 2; ++side) {
        const int f = side == 0 ? f1 : f2;
        if (f == 0) continue;
        const auto& t = adj.tri[static_cast<std::size_t>(f - 1)];
        const int third = t[0] != ends[0] && t[0] != ends[1] ? t[0] : t[1] != ends[0] && t[1] != ends[1] ? t[1] : t[2];
        const int axis = typ == 2 ? 1 : 0;
        const int off = adj.Pos(third)[axis] - adj.Pos(ends[0])[axis];
        EXPECT_EQ(off, side == 0 ? -1 : 1) << typ << " " << e;
      }
    }
  }
  std::int32_t f1, m1, f2, m2;
  NSglbfMshDat d1, d2;
  EXPECT_EQ(NSglbEInqUeFc(m, static_cast<std::uint32_t>(nu * (nv + 1) + 1), &f1, &m1, &d1, &f2, &m2, &d2), -1);
  EXPECT_EQ(NSglbEInqVeFc(m, 0, &f1, &m1, &d1, &f2, &m2, &d2), -1);
}

// The twelve sectors round every vertex, and where a neighbour lies on them.
TEST_P(AddressTest, TwelveSectorsRoundEveryVertex) {
  const int nu = GetParam().nu, nv = GetParam().nv;
  NMshDat* m = Flat(nu, nv);
  const Adjacency adj(nu, nv);
  const int nvtx = (nu + 1) * (nv + 1);
  // Every element round a vertex with its clockwise angle, by brute force.
  std::vector<std::map<int, Elem>> ring(static_cast<std::size_t>(nvtx + 1));
  std::vector<std::map<int, int>> vtxAt(static_cast<std::size_t>(nvtx + 1));
  for (int typ = 2; typ <= 4; ++typ) {
    const int count = typ == 2 ? nu * (nv + 1) : typ == 3 ? (nu + 1) * nv : nu * nv;
    for (int e = 1; e <= count; ++e) {
      const auto ends = adj.Ends(typ, e);
      for (int s = 0; s < 2; ++s) {
        const auto a = adj.Pos(ends[static_cast<std::size_t>(s)]), b = adj.Pos(ends[static_cast<std::size_t>(1 - s)]);
        const int p = RingPos(CwAngle(b[0] - a[0], b[1] - a[1]));
        ring[static_cast<std::size_t>(ends[static_cast<std::size_t>(s)])][p] = Elem{typ, e};
        vtxAt[static_cast<std::size_t>(ends[static_cast<std::size_t>(s)])][p] = ends[static_cast<std::size_t>(1 - s)];
      }
    }
  }
  for (int f = 1; f <= 2 * nu * nv; ++f) {
    const auto& t = adj.tri[static_cast<std::size_t>(f - 1)];
    for (int k : t) {
      double cx = 0, cy = 0;
      for (int c : t) {
        cx += (adj.Pos(c)[0] - adj.Pos(k)[0]) / 3.0;
        cy += (adj.Pos(c)[1] - adj.Pos(k)[1]) / 3.0;
      }
      ring[static_cast<std::size_t>(k)][RingPos(CwAngle(cx, cy))] = Elem{1, f};
    }
  }
  for (int k = 1; k <= nvtx; ++k) {
    std::int32_t fac[6], cel[4];
    NSglbfMshDat cd[4];
    ASSERT_EQ(NSglbEInqVtFc(m, static_cast<std::uint32_t>(k), fac, cel, cd), 0);
    std::set<int> got;
    for (int f : fac) {
      if (f != 0) got.insert(f);
    }
    const auto want = adj.FacesWith({k});
    EXPECT_EQ(got, std::set<int>(want.begin(), want.end())) << k;
    const auto& r = ring[static_cast<std::size_t>(k)];
    // A neighbour on every element and on every vertex next to it.
    std::vector<std::pair<Elem, int>> nbs;
    for (const auto& [p, e] : r) nbs.push_back({e, p});
    for (const auto& [p, v] : vtxAt[static_cast<std::size_t>(k)]) nbs.push_back({Elem{5, v}, p});
    for (const auto& [e, p] : nbs) {
      NTmpPly ply = Ply();
      Add(&ply, 5, k, 0, 0, {0, 0, 0});
      Add(&ply, e.typ, e.id, 0, 0, {0, 0, 0});
      std::int32_t pos = 0, ringA[12], nno = 0;
      ASSERT_EQ(NSglbETrVtxFc(m, &ply, 1, 1, &pos, ringA, &nno), 0) << k << " " << e.typ << " " << e.id;
      EXPECT_EQ(pos, p) << "vertex " << k << " neighbour " << e.typ << "/" << e.id;
      EXPECT_EQ(nno, 2);
      for (int q = 1; q <= 12; ++q) {
        const auto it = r.find(q);
        const int want_id = it == r.end() ? 0 : it->second.id;
        EXPECT_EQ(ringA[q - 1], want_id) << "vertex " << k << " position " << q;
      }
      BmFreeVseg(ply.pntA);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, AddressTest, ::testing::ValuesIn(kGrids),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkTest, CellDataOutOfRangeAndEmpty) {
  NMshDat* m = Flat(3, 2);
  NSglbfMshDat d;
  d.mshno = 9;
  EXPECT_EQ(NSglbEGetMhDt(0, 0, 0, m, &d), 0);
  NSglbfMshDat zero{};
  EXPECT_EQ(std::memcmp(&d, &zero, sizeof(d)), 0);
  EXPECT_EQ(NSglbEGetMhDt(0, 0, 3, m, &d), -2);
  EXPECT_EQ(NSglbEGetMhDt(7, 0, 0, m, &d), -2);
  EXPECT_EQ(NSglbEGetMhDt(0, 4, 1, m, &d), -2);
  EXPECT_EQ(NSglbEGetMhDt(0, 1, 3, m, &d), -2);
  EXPECT_EQ(std::memcmp(&d, &zero, sizeof(d)), 0);
  // Face codes and the degenerate position.
  m->dgnflg[2 * 4 - 1] = 2;  // lower face of cell 4
  ASSERT_EQ(NSglbEGetMhDt(4, 0, 0, m, &d), 0);
  EXPECT_EQ(d.upcod, 0);
  EXPECT_EQ(d.locod, 2);
  EXPECT_EQ(d.dgnpos, 4);
  m->dgnflg[2 * 4 - 2] = 1;
  ASSERT_EQ(NSglbEGetMhDt(4, 0, 0, m, &d), 0);
  EXPECT_EQ(d.dgnpos, 1);
}

TEST_F(WalkTest, PlaneOfThreePoints) {
  const double a[3] = {0, 0, 0}, b[3] = {1e-4, 0, 0}, c[3] = {0, 2e-4, 0};
  double n[3];
  EXPECT_EQ(NSglbEGetFcPl(a, b, c, 1e-4, n), 0);
  EXPECT_NEAR(n[2], 1.0, 1e-12);
  EXPECT_EQ(NSglbEGetFcPl(a, b, c, 1.0001e-4, n), 1);
  EXPECT_NEAR(n[2], 1.0, 1e-12);  // written all the same
  const double p[3] = {1, 2, 3}, q[3] = {2, 2, 3}, r[3] = {1, 2, 5};
  ASSERT_EQ(NSglbEGetFcPl(p, q, r, 1e-4, n), 0);
  EXPECT_NEAR(n[0], 0, 1e-15);
  EXPECT_NEAR(n[1], -1, 1e-15);  // (1,0,0) x (-1,0,2)
  // Collinear corners with long sides have no plane.
  const double s[3] = {3, 4, 5};
  EXPECT_EQ(NSglbEGetFcPl(a, p, V3{2, 4, 6}.data(), 1e-4, n), 1);
  EXPECT_EQ(n[0], 0.0);
  EXPECT_EQ(n[1], 0.0);
  EXPECT_EQ(n[2], 0.0);
  (void)s;
}

TEST_F(WalkTest, NeighboursAcrossTheEndsOfAClosedRun) {
  NTmpPly ply = Ply();
  for (int k = 1; k <= 5; ++k) Add(&ply, 1, 10 + k, 0, 0, {0, 0, 0});
  ply.pntA[0].seflg = 1;
  ply.pntA[0].seno = 5;
  ply.pntA[4].seflg = 2;
  ply.pntA[4].seno = 1;
  struct Case {
    int from, dir, cur, nb;
  } cases[] = {{5, 1, 1, 2}, {1, 0, 5, 4}, {3, 1, 3, 4}, {3, 0, 3, 2}};
  for (const Case& c : cases) {
    std::int32_t p = c.from, typ, id, nno, ntyp, nid;
    ASSERT_EQ(NSglbEPlyFBPt(&ply, c.dir, &p, &typ, &id, &nno, &ntyp, &nid), 0);
    EXPECT_EQ(p, c.cur);
    EXPECT_EQ(id, 10 + c.cur);
    EXPECT_EQ(nno, c.nb);
    EXPECT_EQ(nid, 10 + c.nb);
  }
  // An open run's ends have no neighbour; numbers outside the run fail.
  ply.pntA[0].seflg = 0;
  std::int32_t p = 1, typ, id, nno = 9, ntyp, nid;
  EXPECT_EQ(NSglbEPlyFBPt(&ply, 0, &p, &typ, &id, &nno, &ntyp, &nid), 0);
  EXPECT_EQ(nno, 0);
  p = 6;
  EXPECT_EQ(NSglbEPlyFBPt(&ply, 1, &p, &typ, &id, &nno, &ntyp, &nid), -1);
  BmFreeVseg(ply.pntA);
}

TEST_F(WalkTest, WorkListsGrowByAThousand) {
  NTmpPly ply = Ply();
  NSglbfTrcLst lst{0, 0, nullptr};
  for (int k = 1; k <= 1001; ++k) {
    // Values read from the array itself survive its move.
    const double own[3] = {1.0 * k, 2.0 * k, 3.0 * k};
    const double* uv = k > 1 ? ply.pntA[0].uv : own;
    const double* xyz = k > 1 ? ply.pntA[0].xyz : own;
    NTmpPnt* np = nullptr;
    const int st = NSglbETmpPyRg(page_, 3, 0.5 * k, uv, xyz, own, 1, 1, 3, 2, 5, k, k, 77, 8, k, &np, &ply);
    EXPECT_EQ(st, k == 1 || k == 1001 ? 1 : 0) << k;
    EXPECT_EQ(np->pntno, k);
    EXPECT_EQ(np->topid, k);
    EXPECT_EQ(NSglbETrcFcRg(page_, k, k, k + 1, &lst), k == 1 || k == 1001 ? 1 : 0);
  }
  EXPECT_EQ(ply.maxpnt, 2000);
  EXPECT_EQ(ply.npnt, 1001);
  const NTmpPnt& last = ply.pntA[1000];
  EXPECT_EQ(last.uv[0], 1.0);
  EXPECT_EQ(last.xyz[2], 3.0);
  EXPECT_EQ(last.nrm[2], 3003.0);
  EXPECT_EQ(last.bndno, 3);
  EXPECT_EQ(last.outflg, 3);
  EXPECT_EQ(last.dgnmrk, 2);
  EXPECT_EQ(last.toptyp, 5);
  EXPECT_EQ(last.vtxid, 8);
  EXPECT_EQ(ply.pntA[999].pntno, 1000);
  EXPECT_EQ(lst.maxtrc, 2000);
  EXPECT_EQ(lst.trcA[1000].facno, 1001);
  EXPECT_EQ(lst.trcA[1000].rsv4, 0);
  EXPECT_EQ(lst.trcA[1000].epno, 1002);
  BmFreeVseg(ply.pntA);
  BmFreeVseg(lst.trcA);
}

// ---- Candidate edges ---------------------------------------------------

// Every filled entry lies in a face at the current element, carries an edge
// of that face away from the element, and together they cover the faces at
// the element that the previous point does not exclude.
void CheckEntries(const Adjacency& adj, const Elem& cur, const NSglbfFcEdg* ent, int n,
                  const std::set<int>& want) {
  std::set<int> faces;
  for (int k = 0; k < n; ++k) {
    const NSglbfFcEdg& e = ent[k];
    if (e.facno == 0) continue;
    faces.insert(e.facno);
    const auto& t = adj.tri[static_cast<std::size_t>(e.facno - 1)];
    EXPECT_TRUE(adj.FacesOf(cur).count(e.facno)) << "face " << e.facno;
    EXPECT_EQ(adj.Ends(e.edgtyp + 1, e.edgno), (std::array<int, 2>{std::min(e.svtx, e.evtx), std::max(e.svtx, e.evtx)}));
    // Start to end runs along the face's own corner cycle.
    bool ccw = false, cw = false;
    for (int i = 0; i < 3; ++i) {
      ccw = ccw || (t[static_cast<std::size_t>(i)] == e.svtx && t[static_cast<std::size_t>((i + 1) % 3)] == e.evtx);
      cw = cw || (t[static_cast<std::size_t>(i)] == e.evtx && t[static_cast<std::size_t>((i + 1) % 3)] == e.svtx);
    }
    EXPECT_TRUE(ccw || cw);
    if (cur.typ == 5) {
      EXPECT_TRUE(e.svtx != cur.id && e.evtx != cur.id);
    }
    if (cur.typ >= 2 && cur.typ <= 4) {
      EXPECT_FALSE(e.edgtyp + 1 == cur.typ && e.edgno == cur.id);
    }
    const bool border = e.edgtyp != 3 && adj.FacesWith({e.svtx, e.evtx}).size() == 1;
    EXPECT_EQ(e.outflg == 1, border);
  }
  EXPECT_EQ(faces, want);
}

TEST_F(WalkTest, CandidatesAtEveryElementCoverItsFaces) {
  const int nu = 3, nv = 2;
  NMshDat* m = Flat(nu, nv);
  const Adjacency adj(nu, nv);
  NSglbfFcEdg ent[6];
  std::int32_t edg[6];
  for (int f = 1; f <= 2 * nu * nv; ++f) {
    ASSERT_EQ(NSglbEInqFcEg(f, m, ent), 0);
    CheckEntries(adj, {1, f}, ent, 3, {f});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ent[k].basedg, 0);
    // Counter-clockwise in the face.
    const auto& t = adj.tri[static_cast<std::size_t>(f - 1)];
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ent[k].svtx, t[static_cast<std::size_t>(k)]);
  }
  for (int typ = 2; typ <= 5; ++typ) {
    const int count = typ == 2 ? nu * (nv + 1) : typ == 3 ? (nu + 1) * nv : typ == 4 ? nu * nv : (nu + 1) * (nv + 1);
    for (int id = 1; id <= count; ++id) {
      const Elem cur{typ, id};
      const std::set<int> all = adj.FacesOf(cur);
      const auto run = [&](int ptyp, int pid) {
        if (typ == 4) return NSglbEInqDvEg(ptyp, pid, id, m, ent);
        if (typ == 5) return NSglbEInqVtEg(ptyp, pid, id, m, ent, edg);
        return NSglbEInqMhEg(ptyp, pid, typ, id, m, ent);
      };
      const int n = typ == 5 ? 6 : 4;
      ASSERT_EQ(run(0, 0), 0);
      CheckEntries(adj, cur, ent, n, all);
      // Coming in across one face leaves that face out; at a vertex whose
      // faces are all left out, all come back.
      for (int f : all) {
        ASSERT_EQ(run(1, f), 0) << typ << " " << id << " from " << f;
        std::set<int> rest = all;
        rest.erase(f);
        CheckEntries(adj, cur, ent, n, rest.empty() && typ == 5 ? all : rest);
      }
    }
  }
}

TEST_F(WalkTest, CandidatesOfThePartsCases) {
  NMshDat* m = Flat(3, 2);
  NSglbfFcEdg ent[6];
  std::int32_t edg[6];
  // Inner U edge 5 (between cells 2 and 5): face A 3, face B 10.
  ASSERT_EQ(NSglbEInqMhEg(0, 0, 2, 5, m, ent), 0);
  EXPECT_EQ(ent[0].facno, 3);
  EXPECT_EQ(ent[1].facno, 3);
  EXPECT_EQ(ent[2].facno, 10);
  EXPECT_EQ(ent[3].facno, 10);
  EXPECT_EQ(ent[0].basedg, 2);
  EXPECT_EQ(ent[2].basedg, 1);
  ASSERT_EQ(NSglbEInqMhEg(1, 3, 2, 5, m, ent), 0);
  EXPECT_EQ(ent[0].facno, 0);
  EXPECT_EQ(ent[2].facno, 10);
  // Lower border U edge: no side A.
  ASSERT_EQ(NSglbEInqMhEg(0, 0, 2, 2, m, ent), 0);
  EXPECT_EQ(ent[0].facno, 0);
  EXPECT_EQ(ent[1].facno, 0);
  EXPECT_EQ(ent[2].facno, 4);
  // A previous point away from the edge, or a bad current type.
  EXPECT_EQ(NSglbEInqMhEg(1, 1, 2, 5, m, ent), -3);
  EXPECT_EQ(NSglbEInqMhEg(0, 0, 4, 5, m, ent), -1);
  // Diagonal of cell 1 after its UL corner (vertex 5): lower face only.
  ASSERT_EQ(NSglbEInqDvEg(5, 5, 1, m, ent), 0);
  EXPECT_EQ(ent[0].facno, 0);
  EXPECT_EQ(ent[2].facno, 2);
  EXPECT_EQ(ent[2].basedg, 3);
  EXPECT_EQ(NSglbEInqDvEg(4, 1, 1, m, ent), -5);
  // Grid corner vertex 1 reached across face 1: only face 2 left.
  ASSERT_EQ(NSglbEInqVtEg(1, 1, 1, m, ent, edg), 0);
  EXPECT_EQ(ent[3].facno, 0);
  EXPECT_EQ(ent[4].facno, 2);
  // Across the cell's diagonal both faces are out: they come back.
  ASSERT_EQ(NSglbEInqVtEg(4, 1, 1, m, ent, edg), 0);
  EXPECT_EQ(ent[3].facno, 1);
  EXPECT_EQ(ent[4].facno, 2);
  EXPECT_EQ(edg[3], 1);   // V edge above
  EXPECT_EQ(edg[4], 1);   // the cell's diagonal
  EXPECT_EQ(edg[5], 1);   // U edge right
  EXPECT_EQ(NSglbEInqVtEg(2, 7, 1, m, ent, edg), -5);
}

// ---- Faces along a trace ------------------------------------------------

TEST_F(WalkTest, LeftAndRightOfEveryEdge) {
  const int nu = 3, nv = 2;
  // A sheared sheet: space and parameters differ but keep their sides.
  NMshDat* m = Sheet({0, 1, 2.5, 3}, {0, 2, 3}, [](double u, double v) { return V3{2 * u + 0.5 * v, v, 0.3 * u}; });
  const Adjacency adj(nu, nv);
  auto centroid = [&](int f) {
    V3 c{0, 0, 0};
    for (int k : adj.tri[static_cast<std::size_t>(f - 1)]) {
      for (int i = 0; i < 3; ++i) c[static_cast<std::size_t>(i)] += (&m->vtxA[k - 1].x)[i] / 3;
    }
    return c;
  };
  for (int typ = 2; typ <= 4; ++typ) {
    const int count = typ == 2 ? nu * (nv + 1) : typ == 3 ? (nu + 1) * nv : nu * nv;
    for (int e = 1; e <= count; ++e) {
      const auto ends = adj.Ends(typ, e);
      for (int dir = 0; dir < 2; ++dir) {
        NTmpPly ply = Ply();
        const int a = ends[static_cast<std::size_t>(dir)], b = ends[static_cast<std::size_t>(1 - dir)];
        Add(&ply, 5, a, 0, 0, mtest::FromPtr(&m->vtxA[a - 1].x));
        Add(&ply, 5, b, 0, 0, mtest::FromPtr(&m->vtxA[b - 1].x));
        std::int32_t lf = -1, rf = -1;
        ASSERT_EQ(NSglbETrFcLR(m, &ply, typ, e, 1, 2, &lf, &rf), 0);
        const auto faces = adj.FacesWith({a, b});
        std::set<int> got;
        const V3 pa = mtest::FromPtr(&m->vtxA[a - 1].x), d = mtest::Sub(mtest::FromPtr(&m->vtxA[b - 1].x), pa);
        const V3 up{-0.3, -0.6, 1.0};  // normal side of the sheet
        for (const auto& [f, left] : {std::pair{lf, true}, std::pair{rf, false}}) {
          if (f == 0) continue;
          got.insert(f);
          const double side = mtest::Dot(mtest::Cross(d, mtest::Sub(centroid(f), pa)), up);
          EXPECT_EQ(side > 0, left) << typ << " " << e << " dir " << dir;
        }
        EXPECT_EQ(got, std::set<int>(faces.begin(), faces.end()));
        BmFreeVseg(ply.pntA);
      }
    }
  }
  // Perpendicular to a diagonal: the lower face is on the left.
  NMshDat* f = Flat(1, 1);
  NTmpPly ply = Ply();
  Add(&ply, 4, 1, 0, 0, {0.6, 0.4, 0});
  Add(&ply, 4, 1, 0, 0, {0.4, 0.6, 0});
  std::int32_t lf, rf;
  ASSERT_EQ(NSglbETrFcLR(f, &ply, 4, 1, 1, 2, &lf, &rf), 0);
  EXPECT_EQ(lf, 2);
  EXPECT_EQ(rf, 1);
  EXPECT_EQ(NSglbETrFcLR(f, &ply, 5, 1, 1, 2, &lf, &rf), -4);
  BmFreeVseg(ply.pntA);
}

TEST_F(WalkTest, FaceOfTheNeighbourOfAnEdgePoint) {
  NMshDat* m = Flat(3, 2);
  // U edge 5 (cells 2 below, 5 above), V edge 6 (cells 1 left, 2 right? no:
  // row 1 col 2: cells 1 and 2), diagonal of cell 2.
  struct Case {
    int typ, id, ntyp, nid, fac, opp;
  } cases[] = {
      {2, 5, 1, 3, 3, 10},  {2, 5, 3, 2, 3, 10},  {2, 5, 4, 2, 3, 10},  {2, 5, 5, 2, 3, 10},
      {2, 5, 1, 10, 10, 3}, {2, 5, 3, 7, 10, 3},  {2, 5, 4, 5, 10, 3},  {2, 5, 5, 11, 10, 3},
      {2, 5, 2, 5, 0, 0},   {2, 5, 1, 1, 0, 0},   {3, 2, 1, 2, 2, 3},   {3, 2, 2, 1, 2, 3},
      {3, 2, 5, 1, 2, 3},   {3, 2, 1, 3, 3, 2},   {3, 2, 2, 5, 3, 2},   {3, 2, 5, 7, 3, 2},
      {4, 2, 1, 3, 3, 4},   {4, 2, 2, 5, 3, 4},   {4, 2, 3, 2, 3, 4},   {4, 2, 5, 6, 3, 4},
      {4, 2, 1, 4, 4, 3},   {4, 2, 2, 2, 4, 3},   {4, 2, 3, 3, 4, 3},   {4, 2, 5, 3, 4, 3},
      {2, 2, 1, 4, 4, 0},   {1, 3, 1, 4, 0, 0},
  };
  for (const Case& c : cases) {
    NTmpPly ply = Ply();
    Add(&ply, c.typ, c.id, 0, 0, {0, 0, 0});
    Add(&ply, c.ntyp, c.nid, 0, 0, {0, 0, 0});
    std::int32_t fac = -1, opp = -1, nno = 0;
    ASSERT_EQ(NSglbETrEdgFc(m, &ply, 1, 1, &fac, &opp, &nno), 0);
    EXPECT_EQ(fac, c.fac) << c.typ << "/" << c.id << " -> " << c.ntyp << "/" << c.nid;
    EXPECT_EQ(opp, c.opp) << c.typ << "/" << c.id << " -> " << c.ntyp << "/" << c.nid;
    EXPECT_EQ(nno, 2);
    BmFreeVseg(ply.pntA);
  }
}

TEST_F(WalkTest, TouchOfAFace) {
  NMshDat* m = Flat(1, 1);
  // Around corner LR (vertex 2) of the lower face: a boundary turning
  // counter-clockwise seen from the face's normal side touches it.
  struct Case {
    V3 prev, cur, next;
    int flg;
  } cases[] = {{{0.5, -0.5, 0}, {1, 0, 0}, {1.5, 0.5, 0}, 0},
               {{1.5, 0.5, 0}, {1, 0, 0}, {0.5, -0.5, 0}, 0},
               {{0.5, -1, 0}, {1, 0, 0}, {2, 0.2, 0}, 1},
               {{2, 0.2, 0}, {1, 0, 0}, {0.5, -1, 0}, 0}};
  for (const Case& c : cases) {
    NTmpPly ply = Ply();
    Add(&ply, 0, 0, 0, 0, c.prev);
    Add(&ply, 5, 2, 0, 0, c.cur);
    Add(&ply, 0, 0, 0, 0, c.next);
    std::int32_t flg = -1;
    ASSERT_EQ(NSglbETrTchPt(m, &ply, 2, 2, 1, 3, 1e-4, &flg), 0);
    // The reference: the normal of (prev, cur, next) against +z.
    const V3 n = mtest::Cross(mtest::Sub(c.cur, c.prev), mtest::Sub(c.next, c.cur));
    const int want = n[2] <= 0 ? 1 : 0;
    EXPECT_EQ(flg, want);
    BmFreeVseg(ply.pntA);
  }
  // On a degenerate face the turn is taken in uv; straight through is 1.
  m->dgnflg[0] = 1;
  NTmpPly ply = Ply();
  Add(&ply, 0, 0, 0.25, 0.5, {0, 0, 0});
  Add(&ply, 3, 1, 0.5, 0.625, {0, 0, 0});
  Add(&ply, 0, 0, 0.75, 0.75, {0, 0, 0});
  std::int32_t flg = -1;
  ASSERT_EQ(NSglbETrTchPt(m, &ply, 1, 2, 1, 3, 1e-4, &flg), 0);
  EXPECT_EQ(flg, 1);
  ply.pntA[2].uv[1] = 0.9;  // turning left
  ASSERT_EQ(NSglbETrTchPt(m, &ply, 1, 2, 1, 3, 1e-4, &flg), 0);
  EXPECT_EQ(flg, 0);
  EXPECT_EQ(NSglbETrTchPt(m, &ply, 3, 2, 1, 3, 1e-4, &flg), -1);
  BmFreeVseg(ply.pntA);
  // A regular face with a side shorter than t.
  NMshDat* tiny = Sheet({0, 1}, {0, 1}, [](double u, double v) { return V3{u * 1e-5, v, 0}; });
  NTmpPly p2 = Ply();
  for (int k = 0; k < 3; ++k) Add(&p2, 0, 0, 0, 0, {0, 0.1 * k, 0});
  EXPECT_EQ(NSglbETrTchPt(tiny, &p2, 1, 2, 1, 3, 1e-4, &flg), -2);
  BmFreeVseg(p2.pntA);
}

TEST_F(WalkTest, OffsetVectorKeepsThePointOnTheOffsetMesh) {
  // A bent sheet whose vertex normals differ, offset by 0.7.
  const std::vector<double> U{0, 1, 2}, V{0, 1.5};
  NMshDat* m = Sheet(U, V, [](double u, double v) { return V3{u, v, 0.2 * u * u}; });
  for (int k = 0; k < m->vtxnum; ++k) {
    NVtxDat& x = m->vtxA[k];
    const V3 n = mtest::Unit({-0.4 * x.x, 0.1 * x.y, 1.0});
    x.nx = n[0];
    x.ny = n[1];
    x.nz = n[2];
  }
  const auto vp = [&](int k) { return mtest::FromPtr(&m->vtxA[k - 1].x); };
  const auto vn = [&](int k) { return mtest::FromPtr(&m->vtxA[k - 1].nx); };
  const double d = 0.7;
  // A point inside face 2 (corners 1, 2, 5) at barycentric (0.3, 0.2).
  const V3 P = mtest::Add(vp(1), mtest::Add(mtest::Scale(0.3, mtest::Sub(vp(2), vp(1))), mtest::Scale(0.2, mtest::Sub(vp(5), vp(1)))));
  for (int dir : {1, 2}) {
    const double dd = dir == 1 ? d : -d;
    NTmpPnt p = Point(0, 0, P);
    p.toptyp = 1;
    p.topid = 2;
    ASSERT_EQ(NSglbEPlyNrm(m, dir, d, &p), 0);
    const V3 moved = mtest::Add(P, mtest::Scale(dd, mtest::FromPtr(p.nrm)));
    const V3 q[3] = {mtest::Add(vp(1), mtest::Scale(dd, vn(1))), mtest::Add(vp(2), mtest::Scale(dd, vn(2))),
                     mtest::Add(vp(5), mtest::Scale(dd, vn(5)))};
    const V3 want = mtest::Add(q[0], mtest::Add(mtest::Scale(0.3, mtest::Sub(q[1], q[0])), mtest::Scale(0.2, mtest::Sub(q[2], q[0]))));
    mtest::ExpectNearRel(moved, want, 1e-12, "face point moved onto the offset triangle");
  }
  // An edge point a third along U edge 4 (vertices 4 -> 5).
  {
    const V3 E = mtest::Add(vp(4), mtest::Scale(1.0 / 3, mtest::Sub(vp(5), vp(4))));
    NTmpPnt p = Point(0, 0, E);
    p.toptyp = 2;
    p.topid = 3;
    ASSERT_EQ(NSglbEPlyNrm(m, 1, d, &p), 0);
    const V3 q4 = mtest::Add(vp(4), mtest::Scale(d, vn(4))), q5 = mtest::Add(vp(5), mtest::Scale(d, vn(5)));
    mtest::ExpectNearRel(mtest::Add(E, mtest::Scale(d, mtest::FromPtr(p.nrm))),
                         mtest::Add(q4, mtest::Scale(1.0 / 3, mtest::Sub(q5, q4))), 1e-12, "edge point");
  }
  // A vertex point takes the unit vertex normal.
  NTmpPnt pv = Point(0, 0, vp(6));
  pv.toptyp = 5;
  pv.topid = 6;
  ASSERT_EQ(NSglbEPlyNrm(m, 2, d, &pv), 0);
  mtest::ExpectNearRel(mtest::FromPtr(pv.nrm), vn(6), 1e-15, "vertex normal");
  // Without an offset the vector is the limit of small offsets, not NaN.
  NTmpPnt p0 = Point(0, 0, P), ps = p0;
  p0.toptyp = ps.toptyp = 1;
  p0.topid = ps.topid = 2;
  ASSERT_EQ(NSglbEPlyNrm(m, 1, 0.0, &p0), 0);
  ASSERT_EQ(NSglbEPlyNrm(m, 1, 1e-7, &ps), 0);
  mtest::ExpectNearRel(mtest::FromPtr(p0.nrm), mtest::FromPtr(ps.nrm), 1e-6, "zero offset");
  // Midway between parallel normals the vector is that normal.
  NMshDat* flat = Flat(2, 1);
  NTmpPnt pm = Point(0, 0, {0.5, 0, 0});
  pm.toptyp = 2;
  pm.topid = 1;
  ASSERT_EQ(NSglbEPlyNrm(flat, 3, 2.0, &pm), 0);
  mtest::ExpectNearRel(mtest::FromPtr(pm.nrm), {0, 0, 1}, 1e-15, "parallel normals");
  EXPECT_EQ(NSglbEPlyNrm(flat, 4, 2.0, &pm), -2);
  pm.toptyp = 0;
  EXPECT_EQ(NSglbEPlyNrm(flat, 1, 2.0, &pm), -4);
}

}  // namespace
