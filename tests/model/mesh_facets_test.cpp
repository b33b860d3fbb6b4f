// Faces of a surface's mesh: triangles no boundary crosses are classed
// inside or outside the trimmed face, checked against an independent
// point-in-polygon test of the loop; vertex numbers, the untouched crossed
// triangles and the all-outside grid without crossings. Also the boundary
// traces of a trimmed plane laid over its mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "model/iof_internal.h"
#include "model/mesh_trace_internal.h"
#include "model/nsiof.h"
#include "tests/model/mesh_grid_support.h"
#include "tests/support/snap_capture.h"

namespace {

using namespace mtest;
using UV = std::array<double, 2>;

const entenc::Box kBox = {-1000, 1000, -1000, 1000, -1000, 1000};

// Even-odd point-in-polygon test of uv against a closed polygon.
bool InPolygon(const std::vector<UV>& poly, const UV& p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const UV& a = poly[i];
    const UV& b = poly[j];
    if ((a[1] > p[1]) != (b[1] > p[1]) &&
        p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) {
      in = !in;
    }
  }
  return in;
}

// Corners of face f (from 0) of a grid, in uv.
std::array<UV, 3> Corners(const NMshDat* m, std::int32_t f) {
  const std::int32_t cell = f / 2, i = cell % m->unum, j = cell / m->unum;
  const double* U = m->uprmA;
  const double* V = m->vprmA;
  const UV A{U[i], V[j]}, B{U[i + 1], V[j]}, C{U[i + 1], V[j + 1]}, D{U[i], V[j + 1]};
  if (f % 2 == 0) return {A, C, D};
  return {A, B, C};
}

bool InTriangle(const std::array<UV, 3>& t, const UV& p) {
  auto side = [&](const UV& a, const UV& b) {
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
  };
  const double s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
  const double e = -1e-12;
  return (s0 >= e && s1 >= e && s2 >= e) || (s0 <= -e && s1 <= -e && s2 <= -e);
}

class FacetTest : public mgtest::MeshTest {
 protected:
  // A plane face bounded by the closed polygon poly, given in the plane's
  // own (u, v) frame.
  YSrf* PlaneFace(const std::vector<UV>& poly) {
    Rec pln(NSATR_PLN, entenc::pln({0, {-500, 500, -500, 500, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
    YSrf* base = nullptr;
    EXPECT_EQ(NSiofChgBSfSY(pln.get(), kTol, &base), 0);
    const auto* a = static_cast<const YPlnAtr*>(base->bsrf_p->attribute_u);
    const V3 o = FromPtr(a->pnt), x = FromPtr(a->base_x), y = FromPtr(a->base_y);
    EXPECT_EQ(WmFreeSfC(base), 0);
    auto at = [&](const UV& p) { return Add(o, Add(Scale(p[0], x), Scale(p[1], y))); };
    std::vector<std::unique_ptr<Rec>> recs;
    std::vector<NSentRec*> ptrs;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      recs.push_back(std::make_unique<Rec>(
          NSATR_LIN, entenc::lin({kBox, at(poly[i]), at(poly[(i + 1) % poly.size()])})));
      ptrs.push_back(recs.back()->get());
    }
    const std::int32_t cnt = static_cast<std::int32_t>(ptrs.size());
    NSentRec* const* heads[1] = {ptrs.data()};
    YSrf* out = nullptr;
    EXPECT_EQ(NSiofChgSrfSY(pln.get(), 1, &cnt, heads, kTol, &out), 0);
    return Keep(out);
  }
  // A grid of nu x nv equal cells over the face's parameter area with the
  // triangles the polygon's boundary touches marked crossed (3), found by
  // dense sampling of its edges.
  NMshDat* Marked(const YSrf* s, int nu, int nv, const std::vector<UV>& poly) {
    const YParea* pa = s->parea_p;
    std::vector<double> U, V;
    for (int i = 0; i <= nu; ++i) U.push_back(pa->su + (pa->eu - pa->su) * i / nu);
    for (int j = 0; j <= nv; ++j) V.push_back(pa->sv + (pa->ev - pa->sv) * j / nv);
    NMshDat* m = Grid(U, V);
    const std::int32_t nf = 2 * nu * nv;
    m->facflg = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(nf), 1));
    for (std::size_t e = 0; e < poly.size(); ++e) {
      const UV& a = poly[e];
      const UV& b = poly[(e + 1) % poly.size()];
      for (int k = 0; k <= 4000; ++k) {
        const UV p{a[0] + (b[0] - a[0]) * k / 4000.0, a[1] + (b[1] - a[1]) * k / 4000.0};
        // Only the cells round the point can hold it.
        const int ci = static_cast<int>((p[0] - U[0]) / (U[1] - U[0]));
        const int cj = static_cast<int>((p[1] - V[0]) / (V[1] - V[0]));
        for (int j = std::max(0, cj - 1); j <= std::min(nv - 1, cj + 1); ++j) {
          for (int i = std::max(0, ci - 1); i <= std::min(nu - 1, ci + 1); ++i) {
            for (std::int32_t f = 2 * (j * nu + i); f < 2 * (j * nu + i) + 2; ++f) {
              if (InTriangle(Corners(m, f), p)) m->facflg[f] = 3;
            }
          }
        }
      }
    }
    return m;
  }
};

struct FacetCase {
  const char* name;
  int nu, nv;  // rows walked when nu > nv, else columns
  std::vector<UV> poly;
};

class FacetClasses : public FacetTest, public ::testing::WithParamInterface<FacetCase> {};

TEST_P(FacetClasses, OpenTrianglesFollowThePolygon) {
  const FacetCase& c = GetParam();
  YSrf* s = PlaneFace(c.poly);
  ASSERT_NE(s, nullptr);
  NMshDat* m = Marked(s, c.nu, c.nv, c.poly);
  const std::vector<std::uint8_t> before(m->facflg, m->facflg + 2 * c.nu * c.nv);
  m->vtxnum = 17;
  m->vtxA = nullptr;
  int vtxnum = -1, facnum = -1;
  NVtxDat* vtx = reinterpret_cast<NVtxDat*>(0x1);
  NFacDat* fac = nullptr;
  ASSERT_EQ(NSglbNFacCre(nullptr, s, m, kTol, kTol, 1.0e-5, &vtxnum, &vtx, &facnum, &fac), 0);
  std::unique_ptr<NFacDat, decltype(&std::free)> hold(fac, &std::free);
  EXPECT_EQ(vtxnum, 17);
  EXPECT_EQ(vtx, nullptr);
  ASSERT_EQ(facnum, 2 * c.nu * c.nv);
  int inside = 0, outside = 0, crossed = 0;
  for (std::int32_t f = 0; f < facnum; ++f) {
    const std::array<UV, 3> t = Corners(m, f);
    const UV g{(t[0][0] + t[1][0] + t[2][0]) / 3, (t[0][1] + t[1][1] + t[2][1]) / 3};
    if (before[f] == 3) {
      EXPECT_EQ(fac[f].valid, 3) << f;
      ++crossed;
    } else {
      // Not touched by the boundary: wholly on one side of it.
      const int want = InPolygon(c.poly, g) ? 1 : 2;
      EXPECT_EQ(fac[f].valid, want) << "face " << f << " at " << g[0] << " " << g[1];
      (want == 1 ? inside : outside)++;
    }
    EXPECT_EQ(m->facflg[f], fac[f].valid);
    EXPECT_EQ(fac[f].tiny, 0);
    // Vertex numbers: (A, C, D) then (A, B, C) of the cell.
    const std::int32_t cell = f / 2, i = cell % c.nu, j = cell / c.nu;
    const std::int32_t A = j * (c.nu + 1) + i + 1, B = A + 1, C = A + c.nu + 2, D = A + c.nu + 1;
    const std::array<std::int32_t, 3> want =
        f % 2 == 0 ? std::array<std::int32_t, 3>{A, C, D} : std::array<std::int32_t, 3>{A, B, C};
    EXPECT_EQ((std::array<std::int32_t, 3>{fac[f].vtx1, fac[f].vtx2, fac[f].vtx3}), want) << f;
  }
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 10);
  EXPECT_GT(crossed, 10);
}

const FacetCase kFacets[] = {
    {"triangle_by_rows", 30, 20, {{2, 2}, {17, 4.3}, {8.1, 15.2}}},
    {"triangle_by_columns", 16, 26, {{2, 2}, {17, 4.3}, {8.1, 15.2}}},
    {"square_grid_by_columns", 24, 24, {{1.3, 1.1}, {11.7, 2.2}, {10.4, 9.9}, {5.5, 5.1}, {1.9, 11.2}}},
    // A notch whose rows enter and leave the face twice.
    {"notch_by_rows",
     40,
     22,
     {{0.5, 0.5}, {20.3, 0.7}, {20.1, 12.4}, {10.2, 3.1}, {0.8, 12.6}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FacetClasses, ::testing::ValuesIn(kFacets),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(FacetTest, NoCrossedTriangleLeavesEveryFaceOutside) {
  const std::vector<UV> poly = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  YSrf* s = PlaneFace(poly);
  ASSERT_NE(s, nullptr);
  for (const auto& nn : {std::array<int, 2>{2, 1}, std::array<int, 2>{3, 5}}) {
    NMshDat* m = Grid({2, 3, 4}, {4, 5});
    if (nn[0] == 3) m = Grid({2, 3, 4, 5}, {2, 3, 4, 5, 6, 7});
    m->facflg = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(2 * nn[0] * nn[1]), 1));
    int vn = 0, fn = 0;
    NVtxDat* v = nullptr;
    NFacDat* fac = nullptr;
    ASSERT_EQ(NSglbNFacCre(nullptr, s, m, kTol, kTol, 1.0e-5, &vn, &v, &fn, &fac), 0);
    std::unique_ptr<NFacDat, decltype(&std::free)> hold(fac, &std::free);
    ASSERT_EQ(fn, 2 * nn[0] * nn[1]);
    for (int f = 0; f < fn; ++f) EXPECT_EQ(fac[f].valid, 2);
    if (nn[0] == 2) {
      EXPECT_EQ((std::array<int, 3>{fac[0].vtx1, fac[0].vtx2, fac[0].vtx3}), (std::array<int, 3>{1, 5, 4}));
      EXPECT_EQ((std::array<int, 3>{fac[1].vtx1, fac[1].vtx2, fac[1].vtx3}), (std::array<int, 3>{1, 2, 5}));
    }
  }
}

TEST_F(FacetTest, FailingInOutTestIsNotTakenAsInside) {
  const std::vector<UV> poly = {{2, 2}, {17, 4.3}, {8.1, 15.2}};
  YSrf* s = PlaneFace(poly);
  ASSERT_NE(s, nullptr);
  NMshDat* m = Marked(s, 30, 20, poly);
  m->vtxnum = 5;
  m->vtxA = reinterpret_cast<NVtxDat*>(m->facflg);  // any non-null array
  const double bad[2] = {1e-3, 0.0};  // the in/out test refuses a zero angle
  int vn = -1, fn = -1;
  NVtxDat* v = nullptr;
  NFacDat* fac = reinterpret_cast<NFacDat*>(0x1);
  EXPECT_EQ(NSglbNFacCre(nullptr, s, m, bad, kTol, 1.0e-5, &vn, &v, &fn, &fac), -3);
  EXPECT_EQ(fac, nullptr);
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(v, nullptr);
  m->vtxA = nullptr;
}

// ---- Boundary traces ----

// A loop of straight edges through the corners, each edge a polyline of n
// points on surface srfid's right side.
struct HandLoop {
  std::vector<std::vector<PLinData>> pts;
  std::vector<PlyLin> ply;
  NLopDat lop{};
  NLopSet set{};
  HandLoop(const std::vector<UV>& corners, int n, std::int32_t srfid) {
    const std::size_t m = corners.size();
    pts.resize(m);
    ply.resize(m);
    for (std::size_t j = 0; j < m; ++j) {
      const UV& a = corners[j];
      const UV& b = corners[(j + 1) % m];
      for (int i = 0; i < n; ++i) {
        PLinData q{};
        q.rsprm[0] = a[0] + (b[0] - a[0]) * i / (n - 1);
        q.rsprm[1] = a[1] + (b[1] - a[1]) * i / (n - 1);
        q.lsprm[0] = q.lsprm[1] = -99;
        pts[j].push_back(q);
      }
      PlyLin& p = ply[j];
      p.npnt = n;
      p.plinP = pts[j].data();
      p.bndid = 100 + static_cast<std::int32_t>(j);
      p.svtxid = 200 + static_cast<std::int32_t>(j);
      p.evtxid = 200 + static_cast<std::int32_t>((j + 1) % m);
      p.rsfid = srfid;
      p.lsfid = srfid + 1;
    }
    lop.nply = static_cast<std::int32_t>(m);
    lop.plyA = ply.data();
    set.nlop = 1;
    set.lopA = &lop;
  }
};

TEST_F(FacetTest, PeriodicParametersBroughtIntoRange) {
  const double pi = 3.141592653589793;
  YSrf* cyl = Surface(NSATR_CYL, mgtest::CylinderRec(5, 10, 0, 2 * pi));
  ASSERT_NE(cyl, nullptr);
  double out[2];
  const double near[2] = {2 * pi + 0.05, 3}, far[2] = {2 * pi + 1, 3}, low[2] = {-0.05, 4};
  EXPECT_EQ(NSglbETmpPly_01(cyl, 0, 2 * pi, 0, 10, near, out), 0);
  EXPECT_EQ(out[0], 2 * pi);
  EXPECT_EQ(NSglbETmpPly_01(cyl, 0, 2 * pi, 0, 10, far, out), 0);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_EQ(NSglbETmpPly_01(cyl, 0, 2 * pi, 0, 10, low, out), 0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 4.0);
  YSrf* pln = PlaneFace({{0, 0}, {1, 0}, {0, 1}});
  const double off[2] = {-7, 9};
  EXPECT_EQ(NSglbETmpPly_01(pln, 0, 1, 0, 1, off, out), 1);
  EXPECT_EQ(out[0], -7.0);
  EXPECT_EQ(out[1], 9.0);
}

TEST_F(FacetTest, TraceOfASquareLoopOverAPlaneMesh) {
  const std::vector<UV> sq = {{2, 2}, {8, 2.5}, {7.5, 8}, {2.5, 7}};
  YSrf* s = PlaneFace(sq);
  ASSERT_NE(s, nullptr);
  NMshDat* m = Mesh(s, 0, 0.0, 0.01);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->facflg, nullptr);
  const std::int32_t nf = 2 * m->unum * m->vnum;
  for (std::int32_t f = 0; f < nf; ++f) m->facflg[f] = 0;
  HandLoop loop(sq, 7, 77);
  const double uvtol[2] = {1e-6, 1e-6};
  // Polyline 1 on its own: first points carry their edge's start vertex,
  // the closing point the last edge's end vertex and no line id.
  NTmpPly p1{};
  ASSERT_EQ(NSglbETmpPly(page_, 77, s, m, &loop.lop, 0, kTol, uvtol, 1e-4, &p1), 0);
  ASSERT_EQ(p1.npnt, 4 * 6 + 1);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(p1.pntA[6 * j].vtxid, 200 + j);
    EXPECT_EQ(p1.pntA[6 * j].bndid, 100 + j);
    EXPECT_EQ(p1.pntA[6 * j + 1].vtxid, 0);
  }
  EXPECT_EQ(p1.pntA[24].bndid, 0);
  EXPECT_EQ(p1.pntA[24].vtxid, 200);
  EXPECT_EQ(p1.pntA[24].bndno, 4);
  BmFreeVseg(p1.pntA);

  std::int32_t nb = 0, nt = 0, nl = 0;
  NBptDat* bpt = nullptr;
  NTrcDat* trc = nullptr;
  NBlnDat* bln = nullptr;
  ASSERT_EQ(NSglbETrIfCre(page_, 77, s, &loop.set, m, 0, 0.0, kTol, uvtol, 1e-4, &nb, &bpt, &nt,
                          &trc, &nl, &bln),
            0);
  ASSERT_EQ(nl, 4);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(bln[j].bndid, 100 + j);
  ASSERT_GE(nb, 25);
  EXPECT_EQ(bpt[0].seflg, 1);
  EXPECT_EQ(bpt[nb - 1].seflg, 2);
  ASSERT_GT(nt, 0);
  const auto* a = static_cast<const YPlnAtr*>(s->bsrf_p->attribute_u);
  const V3 o = FromPtr(a->pnt), x = FromPtr(a->base_x), y = FromPtr(a->base_y);
  auto uvOf = [&](const double* p) {
    const V3 d = Sub(FromPtr(p), o);
    return UV{Dot(d, x), Dot(d, y)};
  };
  for (std::int32_t k = 0; k < nt; ++k) {
    const NTrcDat& r = trc[k];
    if (k > 0) {
      const NTrcDat& q = trc[k - 1];
      EXPECT_TRUE(q.facno < r.facno || (q.facno == r.facno && (q.spno < r.spno ||
                                                               (q.spno == r.spno && q.epno <= r.epno))));
    }
    EXPECT_EQ(m->facflg[r.facno - 1], 3);
    // The face's uv triangle holds the boundary points it is recorded for.
    const std::array<UV, 3> t = Corners(m, r.facno - 1);
    for (std::int32_t pn : {r.spno, r.epno}) {
      const UV p = uvOf(bpt[pn - 1].xyz);
      double best = 1e9;
      for (const UV& q : {p, UV{p[0] + 1e-6, p[1]}, UV{p[0] - 1e-6, p[1]}, UV{p[0], p[1] + 1e-6},
                          UV{p[0], p[1] - 1e-6}}) {
        if (InTriangle(t, q)) best = 0;
      }
      EXPECT_EQ(best, 0) << "record " << k << " point " << pn;
    }
  }
  // Without offset the boundary points carry no normal.
  for (std::int32_t k = 0; k < nb; ++k) EXPECT_EQ(bpt[k].nrm[2], 0.0);
}

TEST_F(FacetTest, OuterEdgeClassesOfTheBoundaryPoints) {
  // A run on the outer edge from the start of edge 1 to the start of edge 2:
  // 1 opens it, the points inside take 3, 2 closes it, all others 0.
  const std::vector<UV> sq = {{2, 2}, {8, 2.5}, {7.5, 8}, {2.5, 7}};
  YSrf* s = PlaneFace(sq);
  NMshDat* m = Mesh(s, 0, 0.0, 0.01);
  HandLoop loop(sq, 5, 77);
  loop.pts[1][0].secflg = 1;
  loop.pts[2][0].secflg = 2;
  const double uvtol[2] = {1e-6, 1e-6};
  std::int32_t nb = 0, nt = 0, nl = 0;
  NBptDat* bpt = nullptr;
  NTrcDat* trc = nullptr;
  NBlnDat* bln = nullptr;
  ASSERT_EQ(NSglbETrIfCre(page_, 77, s, &loop.set, m, 0, 0.0, kTol, uvtol, 1e-4, &nb, &bpt, &nt,
                          &trc, &nl, &bln),
            0);
  std::int32_t open = -1, close = -1;
  for (std::int32_t k = 0; k < nb; ++k) {
    if (bpt[k].vtxid == 201) open = k;
    if (bpt[k].vtxid == 202) close = k;
  }
  ASSERT_GE(open, 0);
  ASSERT_GT(close, open);
  for (std::int32_t k = 0; k < nb; ++k) {
    const int want = k == open ? 1 : k == close ? 2 : (k > open && k < close) ? 3 : 0;
    EXPECT_EQ(bpt[k].outflg, want) << k;
  }
}

TEST_F(FacetTest, LoopWithTooFewPointsIsTooSmall) {
  const std::vector<UV> sq = {{2, 2}, {8, 2.5}, {7.5, 8}};
  YSrf* s = PlaneFace(sq);
  NMshDat* m = Mesh(s, 0, 0.0, 0.01);
  HandLoop loop({{3, 3}, {3.00001, 3}}, 2, 77);
  loop.lop.nply = 1;
  const double uvtol[2] = {1e-6, 1e-6};
  NTmpPly p1{};
  EXPECT_EQ(NSglbETmpPly(page_, 77, s, m, &loop.lop, 0, kTol, uvtol, 1e-4, &p1), 10);
  EXPECT_LE(p1.npnt, 2);
  if (p1.pntA != nullptr) BmFreeVseg(p1.pntA);
}

class FacetTraceTest : public korvan_test::SnapCapture<FacetTest> {};

TEST_F(FacetTraceTest, PeriodicAreaMovedOntoTheLoopAndPutBack) {
  // A cylinder with the area u in [-2 pi, 0] and a first loop (one line
  // along u) at u in [0.5 pi, 1.5 pi]: the area is moved by one period
  // while the faces are classed and is the caller's again afterwards.
  const double pi = 3.141592653589793;
  YSrf* cyl = Surface(NSATR_CYL, mgtest::CylinderRec(5, 10, 0, 2 * pi));
  ASSERT_NE(cyl, nullptr);
  YLinAtr lin{{0, 5, 0}, {1, 0, 0}};
  YBcrv bcrv{};
  bcrv.ctyp = YBLINE;
  bcrv.dim = 2;
  bcrv.attribute_u = &lin;
  YaPrmRange rng{YBND, 0.5 * pi, 1.5 * pi};
  YCrv crv{};
  crv.bcrv_p = &bcrv;
  crv.ltyp = YLSEG;
  crv.prm_range_p = &rng;
  YSgm sgm{};
  sgm.seg_type = YCRVSEG;
  sgm.prm_crv_p = &crv;
  sgm.next_p = sgm.prev_p = &sgm;
  YCbnd lop{};
  lop.n_sgm = 1;
  lop.sgm_p = &sgm;
  YParea area{-2 * pi, 0, 0, 10};
  YSrf s = *cyl;
  s.parea_p = &area;
  s.cbnd_p = &lop;
  s.n_bnd = 1;
  // No crossed triangle: no in/out test is needed.
  NMshDat* m = Grid({-2 * pi, -pi, 0}, {0, 10});
  m->facflg = static_cast<std::uint8_t*>(std::calloc(4, 1));
  Start("80521");
  int vn = 0, fn = 0;
  NVtxDat* v = nullptr;
  NFacDat* fac = nullptr;
  const int st = NSglbNFacCre(nullptr, &s, m, kTol, kTol, 1.0e-5, &vn, &v, &fn, &fac);
  const std::string out = Stop();
  std::free(fac);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Has(out, "\tbnd u=[1.570796, 4.712389]  v=[5.000000, 5.000000]")) << out;
  EXPECT_TRUE(Has(out, "\torg u=[-6.283185, 0.000000]  v=[0.000000, 10.000000]")) << out;
  EXPECT_TRUE(Has(out, "\truv u=[0.000000, 6.283185]  v=[0.000000, 10.000000]")) << out;
  EXPECT_EQ(area.su, -2 * pi);
  EXPECT_EQ(area.eu, 0.0);
  // A loop lying a whole period beyond an area of [0, 2 pi] moves nothing.
  area = {0, 2 * pi, 0, 10};
  rng = {YBND, 2.5 * pi, 3.5 * pi};
  Start("80521");
  ASSERT_EQ(NSglbNFacCre(nullptr, &s, m, kTol, kTol, 1.0e-5, &vn, &v, &fn, &fac), 0);
  const std::string out2 = Stop();
  std::free(fac);
  EXPECT_FALSE(Has(out2, "\truv")) << out2;
  EXPECT_EQ(area.eu, 2 * pi);
}

}  // namespace
