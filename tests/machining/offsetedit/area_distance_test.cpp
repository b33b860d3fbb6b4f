// Distances of points to outlines and area lines, and the in/out judgement
// of points against area polylines, against brute force over every segment
// and an independent winding-number test.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/bm_area_set.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"
#include "tests/machining/support/ucr_scan_fixture.h"

namespace {

using P3 = std::array<double, 3>;
using Poly = std::vector<P3>;
using ucrtest::AreaBuild;

const double (*Pts(const Poly& p))[3] { return reinterpret_cast<const double(*)[3]>(p.data()); }

// Distance from p to segment a-b (dim 2 in the plane, 3 in space), by the
// projection parameter clamped to [0, 1].
double SegDistRef(const P3& a, const P3& b, const P3& p, int dim) {
  double ab2 = 0, dot = 0;
  for (int k = 0; k < dim; ++k) {
    ab2 += (b[k] - a[k]) * (b[k] - a[k]);
    dot += (b[k] - a[k]) * (p[k] - a[k]);
  }
  double t = ab2 > 0 ? std::clamp(dot / ab2, 0.0, 1.0) : 0.0;
  double s = 0;
  for (int k = 0; k < dim; ++k) {
    double e = a[k] + t * (b[k] - a[k]) - p[k];
    s += e * e;
  }
  return std::sqrt(s);
}

double MinDistRef(const Poly& poly, const P3& p, int dim) {
  double m = 1e300;
  for (std::size_t i = 0; i < poly.size(); ++i)
    m = std::min(m, SegDistRef(poly[i], poly[(i + 1) % poly.size()], p, dim));
  return m;
}

// Winding number of the closed polygon about p (non-zero: inside).
int Winding(const Poly& poly, const P3& p) {
  int wn = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P3& a = poly[i];
    const P3& b = poly[(i + 1) % n];
    const double cr = (b[0] - a[0]) * (p[1] - a[1]) - (p[0] - a[0]) * (b[1] - a[1]);
    if (a[1] <= p[1]) {
      if (b[1] > p[1] && cr > 0) ++wn;
    } else if (b[1] <= p[1] && cr < 0) {
      --wn;
    }
  }
  return wn;
}

// A star-shaped polygon about (cx, cy): convex when radii are all equal,
// concave otherwise; z varies along it.
Poly Star(std::mt19937& rng, int n, bool concave, double cx, double cy) {
  std::uniform_real_distribution<double> r(concave ? 3.0 : 10.0, 10.0), z(-2.0, 2.0),
      jit(-0.3, 0.3);
  Poly p;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * (i + 0.5 + (concave ? jit(rng) : 0.0)) / n;
    const double rad = concave ? r(rng) : 10.0;
    p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a), z(rng)});
  }
  return p;
}

P3 Corner(const Poly& p) {
  P3 c{-1e300, -1e300, -1e300};
  for (const P3& q : p)
    for (int k = 0; k < 3; ++k) c[k] = std::max(c[k], q[k]);
  return c;
}

int Judge(const Poly& poly, const P3& p, double tol, double* edge = nullptr) {
  const P3 c = Corner(poly);
  int ans = -1;
  EXPECT_EQ(NSkvnJdgInOut(p.data(), 2, static_cast<int>(poly.size()), Pts(poly), c.data(), tol,
                          &ans, edge),
            0);
  return ans;
}

class AreaDistanceTest : public mchtest::MchTest {};

TEST_F(AreaDistanceTest, JudgementAgreesWithWindingOnRandomPolygons) {
  std::mt19937 rng(871);
  const double tol = 0.01;
  int checked = 0, onLine = 0;
  for (int poly = 0; poly < 60; ++poly) {
    const bool concave = poly % 2 == 1;
    const Poly pg = Star(rng, 5 + poly % 17, concave, 3.0, -2.0);
    std::uniform_real_distribution<double> u(-10.0, 16.0);
    for (int k = 0; k < 200; ++k) {
      P3 p{u(rng), u(rng) - 5.0, 0.0};
      // Every other point is put near an edge, to meet the band.
      if (k % 4 == 0) {
        const P3& a = pg[k % pg.size()];
        const P3& b = pg[(k + 1) % pg.size()];
        const double t = (k % 7) / 7.0 + 0.05;
        p = {a[0] + t * (b[0] - a[0]) + 0.003 * (k % 3 - 1),
             a[1] + t * (b[1] - a[1]) + 0.004 * (k % 5 - 2), 0.0};
      }
      const double d = MinDistRef(pg, p, 2);
      SCOPED_TRACE(::testing::Message() << "polygon " << poly << " point " << k);
      if (d < 0.5 * tol) {
        EXPECT_EQ(Judge(pg, p, tol), 2);
        ++onLine;
      } else if (d > 3.0 * tol) {
        EXPECT_EQ(Judge(pg, p, tol), Winding(pg, p) != 0 ? 1 : 0);
        ++checked;
      }
    }
  }
  EXPECT_GT(onLine, 100);
  EXPECT_GT(checked, 5000);
}

TEST_F(AreaDistanceTest, JudgementCases) {
  const Poly square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // A notch whose vertex (5, 5) lies on the ray line of points at y = 5.
  const Poly notch{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 10, 0}, {5, 5, 0}, {3, 10, 0},
                   {0, 10, 0}};
  // A vertex (8, 5) where the outline crosses the ray line at y = 5.
  const Poly kink{{0, 0, 0}, {8, 5, 0}, {10, 10, 0}, {0, 10, 0}};
  // A slanted spike whose upper edge along y = 5 cuts both x and y rays.
  const Poly step{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {15, 5, 0}, {15, 6, 0}, {10, 6, 0},
                  {10, 10, 0}, {0, 10, 0}};
  struct Case {
    const char* name;
    const Poly* poly;
    P3 p;
    int answer;
  } cases[] = {
      {"inside", &square, {5, 5, 0}, 1},
      {"outside", &square, {15, 5, 0}, 0},
      {"on an edge", &square, {10, 4, 0}, 2},
      {"on a vertex", &square, {10, 10, 0}, 2},
      {"within the band of an edge", &square, {5, 10.005, 0}, 2},
      {"just outside the band", &square, {5, 10.02, 0}, 0},
      {"ray touches a vertex from below, point inside", &notch, {2, 5, 0}, 1},
      {"ray touches a vertex from below, point outside", &notch, {-2, 5, 0}, 0},
      {"ray passes a crossing vertex", &kink, {2, 5, 0}, 1},
      {"ray passes a crossing vertex from outside", &kink, {-3, 5, 0}, 0},
      {"edge along the ray line, point before it", &step, {5, 5, 0}, 1},
      {"edge along the ray line, point on it", &step, {12, 5, 0}, 2},
      {"edge along the ray line, point beyond it", &step, {17, 5, 0}, 0},
      {"in the spike", &step, {12, 5.5, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Judge(*c.poly, c.p, 0.01), c.answer);
  }
  const Poly two{{0, 0, 0}, {10, 0, 0}};
  EXPECT_EQ(Judge(two, {5, 0, 0}, 0.01), 0);
}

// The judgement and the plane class through the polyline's segment index
// give the walk over every segment's answer and edge: on random polygons, on a staircase whose
// vertices and level edges lie on cell bounds, and on a polygon with
// repeated points, for points near vertices, on the bounds and anywhere,
// with bands narrower and wider than a cell.
TEST_F(AreaDistanceTest, IndexedJudgementMatchesTheWalk) {
  std::mt19937 rng(4417);
  std::vector<Poly> polys;
  for (int k = 0; k < 24; ++k) polys.push_back(Star(rng, 6 + 7 * k, k % 2 == 1, 3.0, -2.0));
  // Stairs of 40 points over 0 .. 20 in x and y: 20 cells of 1.0 each way.
  Poly stairs{{0, 0, 0}};
  for (int k = 0; k < 19; ++k) {
    stairs.push_back({k + 1.0, k + 0.0, 0});
    stairs.push_back({k + 1.0, k + 1.0, 0});
  }
  stairs.push_back({20, 20, 0});
  stairs.push_back({0, 20, 0});
  polys.push_back(stairs);
  Poly doubled;
  for (const P3& q : polys[3]) {
    doubled.push_back(q);
    doubled.push_back(q);
  }
  polys.push_back(doubled);
  int indexed = 0;
  for (std::size_t g = 0; g < polys.size(); ++g) {
    const Poly& pg = polys[g];
    const int n = static_cast<int>(pg.size());
    const P3 c = Corner(pg);
    BmAreaSet set(1);
    oae::IoIndex ix{};
    ASSERT_EQ(oae::IoIndexMake(&set, n, Pts(pg), &ix), 0);
    ASSERT_GT(ix.cells, 0);
    indexed += ix.cells;
    std::uniform_real_distribution<double> u(-12.0, 22.0), near(-0.02, 0.02);
    for (int k = 0; k < 400; ++k) {
      P3 p{u(rng), u(rng), 0.0};
      const P3& v = pg[k % n];
      if (k % 4 == 1) p = {v[0] + near(rng), v[1] + near(rng), 0.0};
      if (k % 4 == 2) p = {v[0], u(rng), 0.0};  // on the vertex's lines
      if (k % 4 == 3) p = {u(rng), ix.lo[1] + (k % 7) * ix.step[1], 0.0};  // on a cell bound
      for (double tol : {0.01, 0.6}) {
        SCOPED_TRACE(::testing::Message() << "polygon " << g << " point " << k << " tol " << tol);
        int want = -1, got = -1;
        double we[6] = {}, ge[6] = {};
        ASSERT_EQ(NSkvnJdgInOut(p.data(), 2, n, Pts(pg), c.data(), tol, &want, we), 0);
        ASSERT_EQ(oae::JudgeInOut(&ix, p.data(), n, Pts(pg), c.data(), tol, &got, ge), 0);
        ASSERT_EQ(got, want);
        for (int e = 0; e < 6; ++e) ASSERT_EQ(ge[e], we[e]);
        // The plane class (a check against every edge within tol first).
        const oae::TpArea plain{n, Pts(pg), c.data(), 0};
        const oae::TpArea fast{n, Pts(pg), c.data(), 0, &ix};
        double pe[6] = {}, fe[6] = {};
        ASSERT_EQ(oae::PlaneClass(fast, p.data(), tol, 0, n, fe),
                  oae::PlaneClass(plain, p.data(), tol, 0, n, pe));
        for (int e = 0; e < 6; ++e) ASSERT_EQ(fe[e], pe[e]);
      }
    }
  }
  EXPECT_GT(indexed, 100);
}

TEST_F(AreaDistanceTest, JudgementReportsTheEdgeItLiesOn) {
  const Poly square{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
  double edge[6] = {};
  EXPECT_EQ(Judge(square, {10, 4, 0}, 0.01, edge), 2);
  const double want[6] = {10, 0, 2, 10, 10, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(edge[k], want[k]);
}

TEST_F(AreaDistanceTest, TiltedJudgement) {
  const Poly square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const P3 c = Corner(square);
  NSplbfPlyLPnt rec{};
  auto judge = [&](P3 t, P3 dir, double h, double tol, int* ans) {
    for (int k = 0; k < 3; ++k) rec.tpntA[k] = t[k];
    return NSkvnGetInOut(&rec, dir.data(), h, 2, 4, Pts(square), c.data(), tol, ans, nullptr);
  };
  int ans = -1;
  // A direction within +-tol in x and y cannot be judged.
  EXPECT_EQ(judge({5, 5, 0}, {0.005, -0.005, 1}, 1.0, 0.01, &ans), 1);
  EXPECT_EQ(ans, 2);
  // An edge along x does not move under a turn about y: a point 0.005
  // beside it is on the line with the plain tolerance (height below tol)
  // and off it with tol / 3 (height exactly tol: sine 1.5 capped to 0.5).
  EXPECT_EQ(judge({5, 10.005, 0}, {1, 0, 0}, 0.0099, 0.01, &ans), 0);
  EXPECT_EQ(ans, 2);
  EXPECT_EQ(judge({5, 10.005, 0}, {1, 0, 0}, 0.01, 0.01, &ans), 0);
  EXPECT_EQ(ans, 0);
  // A point 0.02 beyond the edge at x = 10 and 1.0 above it: the sine is
  // 1.5 x 0.01 / 1.0 raised to 0.05, so the edge moves by about 0.05 away
  // from the point (to x = 9.95) for a contact direction -x and past it (to
  // x = 10.05) for +x.
  EXPECT_EQ(judge({10.02, 5, 1.0}, {-1, 0, 0}, 1.0, 0.01, &ans), 0);
  EXPECT_EQ(ans, 0);
  EXPECT_EQ(judge({10.02, 5, 1.0}, {1, 0, 0}, 1.0, 0.01, &ans), 0);
  EXPECT_EQ(ans, 1);
  // Below a height of 0.3 the sine 1.5 x 0.01 / h exceeds 0.05 and the
  // edge moves by 0.015 only: a point 0.03 beyond it stays outside at h 0.1
  // but is passed at h 1.0 (move 0.05).
  EXPECT_EQ(judge({10.03, 5, 0.1}, {1, 0, 0}, 0.1, 0.01, &ans), 0);
  EXPECT_EQ(ans, 0);
  EXPECT_EQ(judge({10.03, 5, 1.0}, {1, 0, 0}, 1.0, 0.01, &ans), 0);
  EXPECT_EQ(ans, 1);
}

TEST_F(AreaDistanceTest, OutlineDistancesAgreeWithBruteForce) {
  std::mt19937 rng(87);
  std::uniform_real_distribution<double> u(-14.0, 14.0);
  for (int poly = 0; poly < 40; ++poly) {
    const Poly pg = Star(rng, 4 + poly % 13, poly % 2 == 1, 0.0, 0.0);
    const int n = static_cast<int>(pg.size());
    for (int k = 0; k < 100; ++k) {
      const P3 p{u(rng), u(rng), u(rng) * 0.2};
      for (int dim = 2; dim <= 3; ++dim) {
        SCOPED_TRACE(::testing::Message() << "polygon " << poly << " point " << k << " dim "
                                          << dim);
        const double ref = MinDistRef(pg, p, dim);
        double d = -1, seg[2][3], q[3];
        ASSERT_EQ(NSkvnGetDstAr(p.data(), dim, n, Pts(pg), 0.01, &d, -1, -1, seg, q), 0);
        EXPECT_NEAR(d, ref, 1e-9);
        // The nearest point lies on the segment returned, at that distance.
        const P3 s{seg[0][0], seg[0][1], seg[0][2]}, e{seg[1][0], seg[1][1], seg[1][2]};
        const P3 qq{q[0], q[1], q[2]};
        EXPECT_NEAR(SegDistRef(s, e, qq, 3), 0.0, 1e-9);
        double dq = 0;
        for (int c = 0; c < dim; ++c) dq += (q[c] - p[c]) * (q[c] - p[c]);
        EXPECT_NEAR(std::sqrt(dq), ref, 1e-9);
        // Check with a band about the minimum: accepted just above, refused
        // just below (then no edge comes nearer).
        double edge[6];
        EXPECT_EQ(NSkvnChkDstAr(p.data(), dim, n, Pts(pg), ref + 1e-9, 0.0, 0, n, edge), 1);
        if (ref > 1e-6) {
          EXPECT_EQ(NSkvnChkDstAr(p.data(), dim, n, Pts(pg), ref - 1e-6, 0.0, 0, n, edge), 0);
        }
      }
    }
  }
}

TEST_F(AreaDistanceTest, OutlineDistanceCases) {
  const Poly sq{{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}};
  struct Case {
    const char* name;
    P3 p;
    int mode, first, last;
    double dist;
    P3 near, s, e;
  } cases[] = {
      {"on a vertex: the segment that ends there comes first", {10, 0, 1}, 2, -1, -1, 0.0,
       {10, 0, 1}, {0, 0, 0}, {10, 0, 1}},
      {"beyond a segment's end", {13, -4, 0}, 2, 0, 1, 5.0, {10, 0, 1}, {0, 0, 0}, {10, 0, 1}},
      {"foot inside, z along the segment", {4, -3, 9}, 2, -1, -1, 3.0, {4, 0, 0.4}, {0, 0, 0},
       {10, 0, 1}},
      {"in space", {4, -3, 0.4}, 3, 0, 1, 3.0, {4, 0, 0.4}, {0, 0, 0}, {10, 0, 1}},
      {"closing segment only", {-2, 5, 0}, 2, 3, 99, 2.0, {0, 5, 1.5}, {0, 10, 3}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double d = -1, seg[2][3], q[3];
    ASSERT_EQ(NSkvnGetDstAr(c.p.data(), c.mode, 4, Pts(sq), 0.01, &d, c.first, c.last, seg, q), 0);
    EXPECT_NEAR(d, c.dist, 1e-12);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(q[k], c.near[k], 1e-12);
      EXPECT_EQ(seg[0][k], c.s[k]);
      EXPECT_EQ(seg[1][k], c.e[k]);
    }
  }
  double d = 0, seg[2][3], q[3];
  EXPECT_EQ(NSkvnGetDstAr(sq[0].data(), 4, 4, Pts(sq), 0.01, &d, -1, -1, seg, q), -1);
  EXPECT_EQ(NSkvnGetDstAr(sq[0].data(), 2, 4, Pts(sq), 0.01, &d, 2, 2, seg, q), 0);
  EXPECT_EQ(d, 1.0e9);
}

TEST_F(AreaDistanceTest, EdgeDistanceCheckCases) {
  const Poly sq{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const Poly zero{{0, 0, 0}, {0, 0, 0}, {5, 5, 0}};
  double edge[6];
  struct Case {
    const char* name;
    const Poly* poly;
    P3 p;
    int dim;
    double tol, dist;
    int first, end, result;
  } cases[] = {
      {"on an edge's start", &sq, {10, 0, 0}, 2, 0.0, 0.0, 1, 2, 1},
      {"at the asked distance", &sq, {5, -2, 0}, 2, 0.01, 2.0, 0, 4, 1},
      {"band bounds inclusive", &sq, {5, -2.25, 0}, 2, 0.25, 2.0, 0, 4, 1},
      {"beyond the band", &sq, {5, -2.3, 0}, 2, 0.25, 2.0, 0, 4, 0},
      {"closing edge only", &sq, {-1, 5, 0}, 2, 0.01, 1.0, 3, 4, 1},
      {"closing edge only, other edges not seen", &sq, {5, -1, 0}, 2, 0.01, 1.0, 3, 4, 0},
      {"height counts in space", &sq, {5, -3, 4}, 3, 0.01, 5.0, 0, 4, 1},
      {"height ignored in the plane", &sq, {5, -3, 4}, 2, 0.01, 3.0, 0, 4, 1},
      {"zero-length edge: distance to its start", &zero, {3, 4, 0}, 2, 1e-9, 5.0, 0, 1, 1},
      {"first at the end: no edge, any dimension", &sq, {0, 0, 0}, 7, 1.0, 0.0, 4, 4, 0},
      {"bad dimension", &sq, {0, 0, 0}, 7, 1.0, 0.0, 0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NSkvnChkDstAr(c.p.data(), c.dim, static_cast<int>(c.poly->size()), Pts(*c.poly),
                            c.tol, c.dist, c.first, c.end, edge),
              c.result);
  }
  ASSERT_EQ(NSkvnChkDstAr(P3{-1, 5, 0}.data(), 2, 4, Pts(sq), 0.01, 1.0, -5, 99, edge), 1);
  const double want[6] = {0, 10, 0, 0, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(edge[k], want[k]);
}

TEST_F(AreaDistanceTest, AreaLineSearchAgreesWithBruteForce) {
  std::mt19937 rng(1987);
  std::uniform_real_distribution<double> u(-40.0, 40.0);
  Poly a = Star(rng, 12, true, -15.0, 0.0), b = Star(rng, 9, true, 15.0, 5.0);
  a.push_back(a[0]);
  b.push_back(b[0]);
  // Two curves in the second shape: b split in two runs that share a point.
  const Poly b1(b.begin(), b.begin() + 5), b2(b.begin() + 4, b.end());
  AreaBuild ab(3, {{a}, {b1, b2}});
  auto segs = [](const std::vector<Poly>& curves) {
    std::vector<std::pair<P3, P3>> s;
    for (const Poly& c : curves)
      for (std::size_t i = 0; i + 1 < c.size(); ++i) s.push_back({c[i], c[i + 1]});
    return s;
  };
  const auto all = [&] {
    auto s = segs({a});
    auto t = segs({b1, b2});
    s.insert(s.end(), t.begin(), t.end());
    return s;
  }();
  for (int k = 0; k < 500; ++k) {
    const P3 p{u(rng), u(rng), u(rng) * 0.1};
    for (int shpNo = 0; shpNo <= 2; ++shpNo) {
      SCOPED_TRACE(::testing::Message() << "point " << k << " shape " << shpNo);
      const auto list = shpNo == 0 ? all : shpNo == 1 ? segs({a}) : segs({b1, b2});
      double ref = 1e300;
      for (const auto& sg : list) ref = std::min(ref, SegDistRef(sg.first, sg.second, p, 3));
      double d = 0, q[3] = {};
      NSkvnfArePnt* np = nullptr;
      EXPECT_EQ(NSkvnCalDstAr(&ab.area, shpNo, 0, p.data(), &d, q, &np), 0);
      EXPECT_NEAR(d, ref, 1e-9);
      ASSERT_NE(np, nullptr);
      ASSERT_NE(np->nxtSP, nullptr);
      const P3 s{np->pnt[0], np->pnt[1], np->pnt[2]};
      const P3 e{np->nxtSP->pnt[0], np->nxtSP->pnt[1], np->nxtSP->pnt[2]};
      EXPECT_NEAR(SegDistRef(s, e, p, 3), ref, 1e-9);
      // Check mode at that distance finds a segment; far beyond it none.
      double cd = ref;
      EXPECT_EQ(NSkvnCalDstAr(&ab.area, shpNo, 1, p.data(), &cd, q, &np), 1);
      cd = ref - 3.0 * NSkvnxPrmSet.calCndSP->dist;
      if (cd > 0) {
        bool any = false;
        for (const auto& sg : list) {
          const double ds = SegDistRef(sg.first, sg.second, p, 3);
          any = any || (cd - 2.0 * NSkvnxPrmSet.calCndSP->dist <= ds &&
                        ds <= cd + NSkvnxPrmSet.calCndSP->dist);
        }
        EXPECT_EQ(NSkvnCalDstAr(&ab.area, shpNo, 1, p.data(), &cd, q, &np), any ? 1 : 0);
      }
    }
  }
}

TEST_F(AreaDistanceTest, AreaLineCases) {
  const double D = NSkvnxPrmSet.calCndSP->dist;
  const Poly l1{{0, 0, 0}, {10, 0, 0}}, l2{{0, 5, 0}, {10, 5, 0}};
  const Poly dup{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  const P3 p{5, 1, 0};
  double d = 0, q[3] = {-7, -7, -7};
  NSkvnfArePnt* np = nullptr;
  {
    SCOPED_TRACE("type 4 never reports its first shape");
    AreaBuild ab(4, {{l1}, {l2}});
    EXPECT_EQ(NSkvnCalDstAr(&ab.area, 0, 0, p.data(), &d, q, &np), 0);
    EXPECT_NEAR(d, 4.0, 1e-12);
    EXPECT_EQ(np, &ab.pts[1][0]);
  }
  {
    SCOPED_TRACE("type 1 searches all shapes whatever is asked");
    AreaBuild ab(1, {{l1}, {l2}});
    EXPECT_EQ(NSkvnCalDstAr(&ab.area, 2, 0, p.data(), &d, q, &np), 0);
    EXPECT_NEAR(d, 1.0, 1e-12);
  }
  {
    SCOPED_TRACE("shape number filters other types");
    AreaBuild ab(3, {{l1}, {l2}});
    EXPECT_EQ(NSkvnCalDstAr(&ab.area, 2, 0, p.data(), &d, q, &np), 0);
    EXPECT_NEAR(d, 4.0, 1e-12);
  }
  {
    SCOPED_TRACE("ties keep the segment met first");
    const P3 mid{5, 2.5, 0};
    AreaBuild ab(3, {{l1}, {l2}});
    EXPECT_EQ(NSkvnCalDstAr(&ab.area, 0, 0, mid.data(), &d, q, &np), 0);
    EXPECT_EQ(np, &ab.pts[0][0]);
  }
  {
    SCOPED_TRACE("no shape measured: outputs untouched");
    AreaBuild ab(3, {{dup}});
    double q2[3] = {-7, -7, -7};
    NSkvnfArePnt* np2 = nullptr;
    EXPECT_EQ(NSkvnCalDstAr(&ab.area, 0, 0, p.data(), &d, q2, &np2), 0);
    EXPECT_EQ(d, 1.0e9);
    EXPECT_EQ(q2[0], -7);
    EXPECT_EQ(np2, nullptr);
    AreaBuild none(3, {});
    EXPECT_EQ(NSkvnCalDstAr(&none.area, 0, 0, p.data(), &d, q2, &np2), 0);
    EXPECT_EQ(d, 1.0e9);
  }
  {
    SCOPED_TRACE("check mode bounds are inclusive");
    AreaBuild ab(3, {{l1}});
    struct Row {
      double y, chk;
      int result;
    } rows[] = {{2.0 + D - 1e-12, 2.0, 1},
                {2.0 - 2.0 * D + 1e-12, 2.0, 1},
                {2.0 + 1.01 * D, 2.0, 0},
                {2.0 - 2.01 * D, 2.0, 0}};
    for (const Row& r : rows) {
      const P3 pp{5, r.y, 0};
      double cd = r.chk;
      EXPECT_EQ(NSkvnCalDstAr(&ab.area, 0, 1, pp.data(), &cd, q, &np), r.result) << r.y;
      EXPECT_EQ(cd, r.chk);
    }
  }
}

}  // namespace
