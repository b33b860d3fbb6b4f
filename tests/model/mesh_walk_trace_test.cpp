// Placing boundary points on a mesh and walking boundary segments across
// it, against point-in-triangle searches, closest points on triangles and
// the crossings of a segment with every grid edge found by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "tests/model/mesh_walk_support.h"
#include "tests/support/snap_capture.h"

namespace {

using namespace mwtest;
using mtest::V3;
using mtest::Add;
using mtest::Dot;
using mtest::Norm;
using mtest::Scale;
using mtest::Sub;

constexpr double kTolA[2] = {1e-6, 1e-6};
constexpr double kSnap = 1e-4;

V3 Vp(const NMshDat* m, int k) { return mtest::FromPtr(&m->vtxA[k - 1].x); }
std::array<double, 2> Vuv(const NMshDat* m, int k) {
  const int i = (k - 1) % (m->unum + 1), j = (k - 1) / (m->unum + 1);
  return {m->uprmA[i], m->vprmA[j]};
}

// Closest point of the segment a-b to p.
V3 ClosestOnSegment(const V3& p, const V3& a, const V3& b) {
  const V3 ab = Sub(b, a);
  const double t = std::clamp(Dot(Sub(p, a), ab) / Dot(ab, ab), 0.0, 1.0);
  return Add(a, Scale(t, ab));
}
// Closest point of the triangle to p: the plane foot when inside, else the
// nearest of the sides.
V3 ClosestOnTriangle(const V3& p, const V3& a, const V3& b, const V3& c) {
  const V3 n = mtest::Unit(mtest::Cross(Sub(b, a), Sub(c, a)));
  const V3 f = Sub(p, Scale(Dot(Sub(p, a), n), n));
  const V3* v[3] = {&a, &b, &c};
  bool in = true;
  for (int k = 0; k < 3; ++k) {
    in = in && Dot(mtest::Cross(Sub(*v[(k + 1) % 3], *v[k]), Sub(f, *v[k])), n) >= 0;
  }
  if (in) return f;
  V3 best = ClosestOnSegment(p, a, b);
  for (const V3& q : {ClosestOnSegment(p, b, c), ClosestOnSegment(p, c, a)}) {
    if (Norm(Sub(q, p)) < Norm(Sub(best, p))) best = q;
  }
  return best;
}
// Faces (from 1) whose uv triangle holds uv (within eps of its sides).
std::vector<int> FacesHolding(const NMshDat* m, const Adjacency& adj, const double* uv, double eps) {
  std::vector<int> out;
  for (std::size_t f = 0; f < adj.tri.size(); ++f) {
    bool in = true;
    for (int k = 0; k < 3; ++k) {
      const auto a = Vuv(m, adj.tri[f][static_cast<std::size_t>(k)]);
      const auto b = Vuv(m, adj.tri[f][static_cast<std::size_t>((k + 1) % 3)]);
      const double ex = b[0] - a[0], ey = b[1] - a[1];
      const double z = (ex * (uv[1] - a[1]) - ey * (uv[0] - a[0])) / std::hypot(ex, ey);
      in = in && z >= -eps;
    }
    if (in) out.push_back(static_cast<int>(f) + 1);
  }
  return out;
}

class TraceTest : public WalkTest {
 protected:
  // The point at uv of a surface given by pos, placed on the mesh.
  NTmpPnt Place(const NMshDat* m, const NTmpPnt& b) {
    NSglbfMshDat d;
    EXPECT_EQ(NSglbEInqPMsh(m, b.uv, &d), 0);
    NTmpPnt o{};
    EXPECT_EQ(NSglbEPrjPtFc(m, &d, &b, kTolA, kSnap, &o), 0);
    return o;
  }
  // The mesh of the bicubic wave (u 0..3, v 0..2) with its adjacency.
  NMshDat* Wave(YSrf** srf) {
    *srf = Surface(NSATR_FSRF, mgtest::WaveRec());
    return Mesh(*srf, 0, 0.0, 0.01);
  }
  // Walks from a to b into a new polyline; the status.
  int Walk(const NMshDat* m, const NTmpPnt& a, const NTmpPnt& b, NTmpPly* ply) {
    *ply = Ply();
    return NSglbEPrjLnFc(page_, m, nullptr, &a, &b, kTolA, kSnap, ply);
  }
};

// ---- Placing points -------------------------------------------------------

TEST_F(TraceTest, RandomPointsOfABicubicSurfaceLandInTheirFace) {
  YSrf* s = nullptr;
  NMshDat* m = Wave(&s);
  ASSERT_NE(m, nullptr);
  const Adjacency adj(m->unum, m->vnum);
  std::mt19937 rng(61);
  std::uniform_real_distribution<double> U(0, 3), V(0, 2), J(-3e-5, 3e-5);
  std::uniform_int_distribution<int> kind(0, 3);
  int counts[6] = {};
  for (int n = 0; n < 400; ++n) {
    double u = U(rng), v = V(rng);
    // A share of the points sits next to grid lines and grid points.
    const int kd = kind(rng);
    if (kd == 1 || kd == 3) {
      const int i = std::uniform_int_distribution<int>(0, m->unum)(rng);
      u = std::clamp(m->uprmA[i] + J(rng), 0.0, 3.0);
    }
    if (kd == 2 || kd == 3) {
      const int j = std::uniform_int_distribution<int>(0, m->vnum)(rng);
      v = std::clamp(m->vprmA[j] + J(rng), 0.0, 2.0);
    }
    const NTmpPnt b = Point(u, v, mtest::SurfaceAt(s, u, v));
    NSglbfMshDat d;
    ASSERT_EQ(NSglbEInqPMsh(m, b.uv, &d), 0);
    EXPECT_TRUE(m->uprmA[d.upos - 1] <= u && u <= m->uprmA[d.upos]);
    EXPECT_TRUE(m->vprmA[d.vpos - 1] <= v && v <= m->vprmA[d.vpos]);
    NTmpPnt o{};
    ASSERT_EQ(NSglbEPrjPtFc(m, &d, &b, kTolA, kSnap, &o), 0);
    ++counts[o.toptyp];
    const V3 B = mtest::FromPtr(b.xyz), O = mtest::FromPtr(o.xyz);
    // Never farther than the cell's nearest point plus the snap distance.
    double nearest = 1e300;
    for (int f : {d.upfac, d.lofac}) {
      const auto& t = adj.tri[static_cast<std::size_t>(f - 1)];
      nearest = std::min(nearest, Norm(Sub(B, ClosestOnTriangle(B, Vp(m, t[0]), Vp(m, t[1]), Vp(m, t[2])))));
    }
    EXPECT_LE(Norm(Sub(B, O)), nearest + kSnap + 1e-9) << n;
    const Elem e{o.toptyp, o.topid};
    const std::set<int> cell{d.upfac, d.lofac};
    const std::set<int> at = adj.FacesOf(e);
    EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](int f) { return cell.count(f) != 0; })) << n;
    if (o.toptyp == 1) {
      // Inside the face whose uv triangle holds both the placed and the
      // given uv; on its plane (within told); and no side nor corner within
      // the snap distance, a side's ends measured from its corners.
      EXPECT_EQ(FacesHolding(m, adj, o.uv, 1e-12), std::vector<int>{o.topid}) << n;
      EXPECT_EQ(FacesHolding(m, adj, b.uv, 1e-12), std::vector<int>{o.topid}) << n;
      const auto& t = adj.tri[static_cast<std::size_t>(o.topid - 1)];
      EXPECT_LT(Norm(Sub(O, ClosestOnTriangle(O, Vp(m, t[0]), Vp(m, t[1]), Vp(m, t[2])))), kTolA[0]);
      for (int k = 0; k < 3; ++k) {
        const V3 a = Vp(m, t[static_cast<std::size_t>(k)]), c = Vp(m, t[static_cast<std::size_t>((k + 1) % 3)]);
        const double len = Norm(Sub(c, a));
        const double along = Dot(Sub(O, a), Sub(c, a)) / len;
        const double dist = along < kSnap ? Norm(Sub(O, a)) : along > len - kSnap ? Norm(Sub(O, c))
                                                              : Norm(Sub(O, ClosestOnSegment(O, a, c)));
        EXPECT_GE(dist, kSnap - 1e-12) << n << " side " << k;
      }
    } else if (o.toptyp <= 4) {
      const auto ends = adj.Ends(o.toptyp, o.topid);
      const V3 a = Vp(m, ends[0]), c = Vp(m, ends[1]);
      EXPECT_LT(Norm(Sub(O, ClosestOnSegment(O, a, c))), 1e-9) << n;
      EXPECT_GE(std::min(Norm(Sub(O, a)), Norm(Sub(O, c))), kSnap - 1e-12) << n;
      // The given uv lies next to that edge in uv too.
      const auto ua = Vuv(m, ends[0]), uc = Vuv(m, ends[1]);
      const double ex = uc[0] - ua[0], ey = uc[1] - ua[1];
      EXPECT_LT(std::fabs(ex * (o.uv[1] - ua[1]) - ey * (o.uv[0] - ua[0])) / std::hypot(ex, ey), 1e-12) << n;
    } else {
      ASSERT_EQ(o.toptyp, 5);
      EXPECT_EQ(O, Vp(m, o.topid));
      const auto uv = Vuv(m, o.topid);
      EXPECT_EQ(o.uv[0], uv[0]);
      EXPECT_EQ(o.uv[1], uv[1]);
    }
  }
  // Every kind of element was met.
  for (int t = 1; t <= 5; ++t) EXPECT_GT(counts[t], 0) << "type " << t;
}

TEST_F(TraceTest, PlacingOnAPlaneSnapsWithinTheSnapDistance) {
  NMshDat* m = Flat(3, 2);
  struct Case {
    const char* what;
    double u, v;
    int typ, id;
  } cases[] = {
      {"interior of the upper face of cell 1", 0.3, 0.6, 1, 1},
      {"interior of the lower face of cell 5", 1.7, 1.2, 1, 10},
      {"on the diagonal of a flat cell", 0.5, 0.5, 4, 1},
      {"an inner U break value belongs to the lower cell", 1.0, 0.3, 3, 2},
      {"nearer than t to the U edge 5", 1.5, 1.0 + 0.5e-4, 2, 5},
      {"just outside t of the U edge 5", 1.5, 1.0 + 1.5e-4, 1, 10},
      {"nearer than t to a corner along the edge", 2.0 - 0.5e-4, 1.0 + 0.5e-4, 5, 7},
      {"on the outer V edge 4", 3.0, 0.5, 3, 4},
  };
  for (const Case& c : cases) {
    const NTmpPnt o = Place(m, Point(c.u, c.v, {c.u, c.v, 0}));
    EXPECT_EQ(o.toptyp, c.typ) << c.what;
    EXPECT_EQ(o.topid, c.id) << c.what;
  }
  NSglbfMshDat d;
  const double uv[2] = {1.0, 0.3};
  ASSERT_EQ(NSglbEInqPMsh(m, uv, &d), 0);
  EXPECT_EQ(d.upos, 1);
  NMshDat* none = Grid({0}, {0});
  EXPECT_EQ(NSglbEInqPMsh(none, uv, &d), -2);
}

TEST_F(TraceTest, PoleOfACollapsedBorder) {
  // A fan: the column u = 0 collapses into the origin.
  NMshDat* m = Sheet({0, 1, 2}, {0, 0.5, 1}, [](double u, double v) { return V3{u * std::cos(v), u * std::sin(v), 0}; });
  m->us = 1;
  struct Case {
    double r;
    bool pole;
  } cases[] = {{0.005, true}, {0.0099, true}, {0.01, false}, {0.05, false}};
  for (const Case& c : cases) {
    const double v = 0.7;
    const NTmpPnt o = Place(m, Point(c.r, v, {c.r * std::cos(v), c.r * std::sin(v), 0}));
    // The pole vertex of the point's own cell (row 0.5 to 1): vertex 4 at
    // (0, 0.5), not the grid's corner (0, 0).
    if (c.pole) {
      EXPECT_EQ(o.toptyp, 5) << c.r;
      EXPECT_EQ(o.topid, 4) << c.r;
      EXPECT_EQ(o.uv[0], 0.0);
      EXPECT_EQ(o.uv[1], 0.5);
    } else {
      EXPECT_FALSE(o.toptyp == 5 && (o.topid == 1 || o.topid == 4 || o.topid == 7)) << c.r;
      EXPECT_NEAR(Norm(mtest::FromPtr(o.xyz)), c.r, 0.01) << c.r;
    }
  }
}

TEST_F(TraceTest, FoldedFacesAreChosenInUv) {
  // The UR corner pulled below the diagonal: the faces fold over.
  NMshDat* m = Sheet({0, 1}, {0, 1}, [](double u, double v) {
    return u == 1 && v == 1 ? V3{1, -0.2, 0} : V3{u, v, 0};
  });
  const NTmpPnt up = Place(m, Point(0.3, 0.6, {0.3, 0.5, 0}));
  const NTmpPnt lo = Place(m, Point(0.6, 0.3, {0.3, 0.5, 0}));
  const Adjacency adj(1, 1);
  EXPECT_TRUE(adj.FacesOf({up.toptyp, up.topid}).count(1));
  EXPECT_TRUE(adj.FacesOf({lo.toptyp, lo.topid}).count(2));
}

// ---- Walking segments -------------------------------------------------------

// Crossings of the uv segment a-b with every grid edge, in order along it,
// as (type, id) with those meeting at one point merged into a vertex.
std::vector<Elem> Crossings(const NMshDat* m, const double* a, const double* b) {
  const int nu = m->unum, nv = m->vnum;
  const double* U = m->uprmA;
  const double* V = m->vprmA;
  std::vector<std::pair<double, Elem>> xs;
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  // Segment p-q against the uv segment: parameters along both.
  auto hit = [&](double px, double py, double qx, double qy, double* la, double* mu) {
    const double ex = qx - px, ey = qy - py;
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-15) return false;
    *la = ((px - a[0]) * ey - (py - a[1]) * ex) / den;
    *mu = ((px - a[0]) * dy - (py - a[1]) * dx) / den;
    return *la > 1e-12 && *la < 1 - 1e-12 && *mu > -1e-12 && *mu < 1 + 1e-12;
  };
  const auto vtx = [&](int i, int j) { return j * (nu + 1) + i + 1; };
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      double la, mu;
      if (!hit(U[i], V[j], U[i + 1], V[j], &la, &mu)) continue;
      const bool end = mu < 1e-9 || mu > 1 - 1e-9;
      xs.push_back({la, end ? Elem{5, vtx(mu < 0.5 ? i : i + 1, j)} : Elem{2, j * nu + i + 1}});
    }
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      double la, mu;
      if (!hit(U[i], V[j], U[i], V[j + 1], &la, &mu)) continue;
      const bool end = mu < 1e-9 || mu > 1 - 1e-9;
      xs.push_back({la, end ? Elem{5, vtx(i, mu < 0.5 ? j : j + 1)} : Elem{3, j * (nu + 1) + i + 1}});
    }
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      double la, mu;
      if (!hit(U[i], V[j], U[i + 1], V[j + 1], &la, &mu)) continue;
      const bool end = mu < 1e-9 || mu > 1 - 1e-9;
      xs.push_back({la, end ? Elem{5, mu < 0.5 ? vtx(i, j) : vtx(i + 1, j + 1)} : Elem{4, j * nu + i + 1}});
    }
  }
  std::sort(xs.begin(), xs.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<Elem> out;
  double last = -1;
  for (const auto& [la, e] : xs) {
    if (!out.empty() && la - last < 1e-9) {
      if (e.typ == 5) out.back() = e;
      continue;
    }
    out.push_back(e);
    last = la;
  }
  return out;
}

// Smallest distance in space from a grid vertex to the segment a-b that
// does not pass through it.
double NearMiss(const NMshDat* m, const V3& a, const V3& b) {
  double best = 1e300;
  for (int k = 1; k <= m->vtxnum; ++k) {
    const double d = Norm(Sub(Vp(m, k), ClosestOnSegment(Vp(m, k), a, b)));
    if (d > 1e-12) best = std::min(best, d);
  }
  return best;
}

struct SheetCase {
  const char* name;
  std::vector<double> U, V;
  bool throughVertices;
};

class PlaneWalkTest : public TraceTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(PlaneWalkTest, InsertsExactlyTheCrossingsWithTheGridEdges) {
  const SheetCase& sc = GetParam();
  // An affine map of the parameters onto a tilted plane.
  const auto pos = [](double u, double v) { return V3{2 * u + 0.3 * v, 1.5 * v - 0.2 * u, 0.1 * u + 0.4 * v}; };
  NMshDat* m = Sheet(sc.U, sc.V, pos, mtest::Unit({-0.1, -0.28, 3.06}));
  const double u0 = sc.U.front(), u1 = sc.U.back(), v0 = sc.V.front(), v1 = sc.V.back();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> RU(u0, u1), RV(v0, v1);
  int walks = 0, vertexPoints = 0;
  for (int n = 0; walks < 150 && n < 2000; ++n) {
    double a[2] = {RU(rng), RV(rng)}, b[2] = {RU(rng), RV(rng)};
    if (sc.throughVertices) {
      // Through an inner grid point, so that it is met as a vertex.
      const int i = std::uniform_int_distribution<int>(1, m->unum - 1)(rng);
      const int j = std::uniform_int_distribution<int>(1, m->vnum - 1)(rng);
      const double s = std::uniform_real_distribution<double>(0.2, 0.8)(rng);
      const double c[2] = {sc.U[static_cast<std::size_t>(i)], sc.V[static_cast<std::size_t>(j)]};
      b[0] = c[0] + (c[0] - a[0]) * s / (1 - s);
      b[1] = c[1] + (c[1] - a[1]) * s / (1 - s);
      if (b[0] < u0 || b[0] > u1 || b[1] < v0 || b[1] > v1) continue;
    }
    const V3 A = pos(a[0], a[1]), B = pos(b[0], b[1]);
    const NTmpPnt pa = Place(m, Point(a[0], a[1], A)), pb = Place(m, Point(b[0], b[1], B));
    // Ends inside faces, and no grid point within a few snap distances of
    // the segment without lying on it (the snap would move the crossing).
    if (pa.toptyp != 1 || pb.toptyp != 1 || NearMiss(m, A, B) < 5 * kSnap) continue;
    const std::vector<Elem> want = Crossings(m, a, b);
    NTmpPly ply;
    ASSERT_EQ(Walk(m, pa, pb, &ply), 0) << n;
    std::vector<Elem> got;
    for (int k = 0; k < ply.npnt; ++k) {
      const NTmpPnt& p = ply.pntA[k];
      got.push_back({p.toptyp, p.topid});
      EXPECT_EQ(p.bndid, 77);
      EXPECT_EQ(p.orgflg, 0);
      // On the segment in space and at its uv.
      const V3 X = mtest::FromPtr(p.xyz);
      EXPECT_LT(Norm(Sub(X, ClosestOnSegment(X, A, B))), 1e-9) << n << " point " << k;
      EXPECT_LT(Norm(Sub(pos(p.uv[0], p.uv[1]), X)), 1e-9) << n << " point " << k;
      if (p.toptyp == 5) ++vertexPoints;
    }
    EXPECT_EQ(got, want) << "walk " << n;
    BmFreeVseg(ply.pntA);
    ++walks;
  }
  EXPECT_EQ(walks, 150);
  if (sc.throughVertices) {
    EXPECT_GE(vertexPoints, 150);
  }
}

const SheetCase kSheets[] = {
    {"Irregular", {0, 0.7, 1.1, 2.0, 2.3, 3.5, 4.0}, {-1, -0.2, 0.5, 1.8, 2.0, 3.0}, false},
    {"IrregularThroughVertices", {0, 0.7, 1.1, 2.0, 2.3, 3.5, 4.0}, {-1, -0.2, 0.5, 1.8, 2.0, 3.0}, true},
    {"Fine", [] {
       std::vector<double> L;
       for (int i = 0; i <= 40; ++i) L.push_back(0.1 * i);
       return L;
     }(),
     [] {
       std::vector<double> L;
       for (int j = 0; j <= 30; ++j) L.push_back(0.1 * j);
       return L;
     }(),
     false},
};
INSTANTIATE_TEST_SUITE_P(Sheets, PlaneWalkTest, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, WalksOnABicubicSurfacePassThroughSharedFaces) {
  YSrf* s = nullptr;
  NMshDat* m = Wave(&s);
  ASSERT_NE(m, nullptr);
  const Adjacency adj(m->unum, m->vnum);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> U(0, 3), V(0, 2);
  for (int n = 0; n < 120; ++n) {
    const double a[2] = {U(rng), V(rng)}, b[2] = {U(rng), V(rng)};
    const NTmpPnt pa = Place(m, Point(a[0], a[1], mtest::SurfaceAt(s, a[0], a[1])));
    const NTmpPnt pb = Place(m, Point(b[0], b[1], mtest::SurfaceAt(s, b[0], b[1])));
    NTmpPly ply;
    ASSERT_EQ(Walk(m, pa, pb, &ply), 0) << n;
    std::vector<Elem> chain{{pa.toptyp, pa.topid}};
    for (int k = 0; k < ply.npnt; ++k) chain.push_back({ply.pntA[k].toptyp, ply.pntA[k].topid});
    chain.push_back({pb.toptyp, pb.topid});
    for (std::size_t k = 1; k < chain.size(); ++k) {
      const std::set<int> f1 = adj.FacesOf(chain[k - 1]), f2 = adj.FacesOf(chain[k]);
      EXPECT_TRUE(std::any_of(f1.begin(), f1.end(), [&](int f) { return f2.count(f) != 0; }))
          << "walk " << n << " step " << k;
      EXPECT_FALSE(chain[k] == chain[k - 1] && k + 1 < chain.size()) << "walk " << n << " step " << k;
      EXPECT_GE(chain[k].typ, 1);
    }
    // The inserted points follow the segment: their uv move monotonically
    // from a towards b.
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    double last = -1e-9;
    for (int k = 0; k < ply.npnt; ++k) {
      const double la = ((ply.pntA[k].uv[0] - a[0]) * dx + (ply.pntA[k].uv[1] - a[1]) * dy) / (dx * dx + dy * dy);
      EXPECT_GE(la, last - 1e-3) << "walk " << n;
      last = la;
    }
    BmFreeVseg(ply.pntA);
  }
}

TEST_F(TraceTest, WalkEdgeCases) {
  NMshDat* m = Flat(3, 2);
  // Start and end in one face: nothing inserted.
  NTmpPly ply;
  EXPECT_EQ(Walk(m, Place(m, Point(0.2, 0.7, {0.2, 0.7, 0})), Place(m, Point(0.1, 0.5, {0.1, 0.5, 0})), &ply), 0);
  EXPECT_EQ(ply.npnt, 0);
  // Along the outer lower edge: the crossing becomes the corner.
  const NTmpPnt a = Place(m, Point(0.5, 0, {0.5, 0, 0})), b = Place(m, Point(1.5, 0, {1.5, 0, 0}));
  ASSERT_EQ(a.toptyp, 2);
  ASSERT_EQ(Walk(m, a, b, &ply), 0);
  ASSERT_EQ(ply.npnt, 1);
  EXPECT_EQ(ply.pntA[0].toptyp, 5);
  EXPECT_EQ(ply.pntA[0].topid, 2);
  BmFreeVseg(ply.pntA);
  // Ending on an edge at the walking vertex: no point after the vertex.
  const NTmpPnt c = Place(m, Point(1.0, 1.5, {1.0, 1.5, 0})), e = Place(m, Point(1.0, 0.5, {1.0, 0.5, 0}));
  ASSERT_EQ(c.toptyp, 3);
  ASSERT_EQ(e.toptyp, 3);
  ASSERT_EQ(Walk(m, c, e, &ply), 0);
  ASSERT_EQ(ply.npnt, 1);
  EXPECT_EQ(ply.pntA[0].toptyp, 5);
  EXPECT_EQ(ply.pntA[0].topid, 6);
  BmFreeVseg(ply.pntA);
  // A start point of no valid type.
  NTmpPnt bad = c;
  bad.toptyp = 7;
  EXPECT_EQ(Walk(m, bad, e, &ply), -5);
  BmFreeVseg(ply.pntA);
}

TEST_F(TraceTest, WalkThatCannotReachItsEndStopsWithAStatus) {
  NMshDat* m = Flat(4, 4);
  // The end names a face the segment never meets: the walk leaves the
  // grid's last face without a transfer point.
  NTmpPnt a = Place(m, Point(0.5, 0.7, {0.5, 0.7, 0}));
  NTmpPnt b = Place(m, Point(3.5, 3.2, {3.5, 3.2, 0}));
  b.topid = 2;
  NTmpPly ply;
  EXPECT_EQ(Walk(m, a, b, &ply), -6);
  BmFreeVseg(ply.pntA);
  // An end whose position and parameters disagree: only the crossing in
  // space leaves the face, and the step finds no transfer point (no point
  // of no topology is appended).
  NMshDat* one = Flat(1, 1);
  a = Place(one, Point(0.3, 0.8, {0.3, 0.8, 0}));
  b = Point(0.2, 0.7, {0.9, 2.0, 0});
  b.toptyp = 1;
  b.topid = 2;
  EXPECT_EQ(Walk(one, a, b, &ply), -6);
  EXPECT_EQ(ply.npnt, 0);
  BmFreeVseg(ply.pntA);
  // Grids whose space and parameters disagree: every walk ends, with a
  // status, within the step bound.
  NMshDat* twisted = Sheet({0, 1, 2, 3}, {0, 1, 2, 3}, [](double u, double v) {
    return V3{std::fmod(7.3 * u + 3.1 * v, 2.0), std::fmod(5.7 * v + 1.3 * u * u, 2.0), 0.0};
  });
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> R(0, 3);
  for (int n = 0; n < 300; ++n) {
    NTmpPnt p = Point(R(rng), R(rng), {R(rng), R(rng), 0}), q = Point(R(rng), R(rng), {R(rng), R(rng), 0});
    NSglbfMshDat d;
    if (NSglbEInqPMsh(twisted, p.uv, &d) != 0) continue;
    NTmpPnt pp{}, qq{};
    if (NSglbEPrjPtFc(twisted, &d, &p, kTolA, kSnap, &pp) != 0) continue;
    if (NSglbEInqPMsh(twisted, q.uv, &d) != 0 || NSglbEPrjPtFc(twisted, &d, &q, kTolA, kSnap, &qq) != 0) continue;
    const int st = Walk(twisted, pp, qq, &ply);
    EXPECT_TRUE(st == 0 || (st <= -1 && st >= -7)) << st;
    EXPECT_LE(ply.npnt, 4 * 9 + 11);
    BmFreeVseg(ply.pntA);
  }
}

TEST_F(TraceTest, CrossingsInUvAndInSpace) {
  NMshDat* m = Flat(2, 2);
  NSglbfFcEdg ent[3], inner[3];
  ASSERT_EQ(NSglbEInqFcEg(1, m, ent), 0);    // diagonal, U-upper 3, V-left 1 (outer)
  ASSERT_EQ(NSglbEInqFcEg(3, m, inner), 0);  // diagonal, U-upper 4, V-left 2 (inner)
  NSglbfTrfPnt t2, t3;
  // Horizontal segment against a vertical inner edge: (x of the edge, y of
  // the segment), the same in uv and in space.
  NTmpPnt c = Point(1.8, 0.6, {1.8, 0.6, 0}), e = Point(0.5, 0.6, {0.5, 0.6, 0});
  ASSERT_EQ(NSglbEPrjInt2(m, &c, &e, &inner[2], kTolA, kSnap, &t2), 0);
  ASSERT_EQ(NSglbEPrjInt3(m, &c, &e, &inner[2], kTolA, kSnap, &t3), 0);
  for (const NSglbfTrfPnt* t : {&t2, &t3}) {
    EXPECT_EQ(t->trftyp, 3);
    EXPECT_EQ(t->toptyp, 3);
    EXPECT_EQ(t->topid, 2);
    EXPECT_DOUBLE_EQ(t->uv[0], 1.0);
    EXPECT_DOUBLE_EQ(t->uv[1], 0.6);
    EXPECT_DOUBLE_EQ(t->xyz[0], 1.0);
  }
  // On the outer V-left edge the crossing moves to a corner (UL, vertex 4).
  c = Point(0.8, 0.6, {0.8, 0.6, 0});
  e = Point(-0.5, 0.6, {-0.5, 0.6, 0});
  ASSERT_EQ(NSglbEPrjInt2(m, &c, &e, &ent[2], kTolA, kSnap, &t2), 0);
  ASSERT_EQ(NSglbEPrjInt3(m, &c, &e, &ent[2], kTolA, kSnap, &t3), 0);
  EXPECT_EQ(t2.trftyp, 1);
  EXPECT_EQ(t3.trftyp, 1);
  EXPECT_EQ(t2.topid, 4);
  EXPECT_EQ(t3.topid, 4);
  // Parallel to the U-upper edge: no crossing; behind the segment: none.
  e = Point(0.1, 0.6, {0.1, 0.6, 0});
  c = Point(0.3, 0.6, {0.3, 0.6, 0});
  EXPECT_EQ(NSglbEPrjInt2(m, &c, &e, &ent[1], kTolA, kSnap, &t2), 1);
  EXPECT_EQ(NSglbEPrjInt3(m, &c, &e, &ent[1], kTolA, kSnap, &t3), 1);
  EXPECT_EQ(NSglbEPrjInt2(m, &e, &c, &ent[2], kTolA, kSnap, &t2), 1);
  // An empty entry yields no transfer and status 0.
  NSglbfFcEdg empty{};
  EXPECT_EQ(NSglbEPrjInt2(m, &c, &e, &empty, kTolA, kSnap, &t2), 0);
  EXPECT_EQ(t2.trftyp, 0);
  EXPECT_EQ(NSglbEPrjLnEg(m, &c, &e, 1, &empty, kTolA, kSnap, &t2), -6);
  // Leaving exactly through a corner: both give the corner, taken at once.
  c = Point(0.25, 0.5, {0.25, 0.5, 0});
  e = Point(-0.25, 1.5, {-0.25, 1.5, 0});
  ASSERT_EQ(NSglbEPrjLnEg(m, &c, &e, 3, ent, kTolA, kSnap, &t2), 0);
  EXPECT_EQ(t2.toptyp, 5);
  EXPECT_EQ(t2.topid, 4);
}

TEST_F(TraceTest, ChordLengthParameters) {
  NTmpPly ply = Ply();
  const double xs[5] = {0, 1, 3, 6, 6};
  for (double x : xs) Add(&ply, 1, 1, 0, 0, {x, 0, 0});
  ply.pntA[0].prm = 10;
  ply.pntA[3].prm = 22;
  ply.pntA[4].prm = 30;
  ASSERT_EQ(NSglbEPlyPrm(1, 4, &ply), 0);
  EXPECT_DOUBLE_EQ(ply.pntA[1].prm, 12.0);
  EXPECT_DOUBLE_EQ(ply.pntA[2].prm, 16.0);
  EXPECT_DOUBLE_EQ(ply.pntA[3].prm, 22.0);
  ply.pntA[1].prm = 5;
  ASSERT_EQ(NSglbEPlyPrm(1, 2, &ply), 0);
  EXPECT_EQ(ply.pntA[1].prm, 5.0);
  // Coincident points keep their parameters.
  Add(&ply, 1, 1, 0, 0, {6, 0, 0});
  ply.pntA[5].prm = 31;
  ASSERT_EQ(NSglbEPlyPrm(4, 6, &ply), 0);
  EXPECT_EQ(ply.pntA[4].prm, 30.0);
  EXPECT_EQ(NSglbEPlyPrm(0, 3, &ply), -1);
  EXPECT_EQ(NSglbEPlyPrm(2, 7, &ply), -1);
  BmFreeVseg(ply.pntA);
}

}  // namespace

namespace {

class WalkTraceTest : public korvan_test::SnapCapture<TraceTest> {};

// Traced, the services write their lines into the snap output.
TEST_F(WalkTraceTest, TracedWalkWritesItsLines) {
  std::string ids;
  for (int id = 77782; id <= 77809; ++id) ids += std::to_string(id) + "\n";
  Start(ids);
  NMshDat* m = Flat(3, 2);
  const NTmpPnt a = Place(m, Point(0.3, 0.6, {0.3, 0.6, 0}));
  const NTmpPnt b = Place(m, Point(2.6, 1.7, {2.6, 1.7, 0}));
  NTmpPly ply;
  ASSERT_EQ(Walk(m, a, b, &ply), 0);
  ASSERT_GE(ply.npnt, 3);
  std::int32_t lf, rf, pos, ring[12], nno, flg;
  NSglbETrFcLR(m, &ply, ply.pntA[0].toptyp, ply.pntA[0].topid, 1, 2, &lf, &rf);
  NSglbETrVtxFc(m, &ply, 1, 1, &pos, ring, &nno);
  NSglbETrTchPt(m, &ply, 1, 2, 1, 3, kSnap, &flg);
  NTmpPnt p = ply.pntA[1];
  NSglbEPlyNrm(m, 1, 0.5, &p);
  NSglbEPlyPrm(1, ply.npnt, &ply);
  BmFreeVseg(ply.pntA);
  const std::string out = Stop();
  for (const char* line : {"<< ﾌｪｲｽ投影 >> 始点ﾀｲﾌﾟ:1 始点ID:1 終点ﾀｲﾌﾟ:1 終点ID:", "候補(1) フェイス:1",
                           "trcnum:", "3D乗り移り点[", "2D乗り移り点[", "<< メッシュ投影>> 点[",
                           "投影フェイス判定：３次元判定で上側フェイス", "<<メッシュ情報>> メッシュ番号:",
                           "<<フェイス左右判定>> 左フェイス:", "<<点接触>> 有効領域:", "<<境界線点法線>> 法線ベクトル[",
                           "sptno=1", "直線1は"}) {
    EXPECT_TRUE(Has(out, line)) << line;
  }
}

}  // namespace
