// In/out tests against a plain winding-number reference: random convex and
// concave polygons with collinear runs and vertices on the grid lines, so
// that rays run through vertices and along edges; the hand-made cases of
// rays through vertices; the side change at a crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "scan/guide_internal.h"
#include "scan/inout_index.h"
#include "scan/nsscn.h"
#include "tests/scan/scan_loops.h"
#include "tests/scan/mem_fixture.h"

namespace {

using scnloop::P2;
using scnloop::Poly;

class InOut : public scnmem::MemTest {};

std::vector<double> Triples(const Poly& p) {
  std::vector<double> v;
  for (const P2& q : p) {
    v.push_back(q[0]);
    v.push_back(q[1]);
    v.push_back(7.0);  // z is not looked at
  }
  return v;
}

int Judge(const Poly& poly, const P2& p, double tol, double edge[6] = nullptr) {
  const std::vector<double> t = Triples(poly);
  double pnt[3] = {p[0], p[1], -3.0};
  double e[6] = {};
  int io = -5;
  EXPECT_EQ(NSscnJdgInOut(pnt, 3, static_cast<int>(poly.size()), reinterpret_cast<const double(*)[3]>(t.data()), tol,
                          &io, e),
            0);
  if (edge != nullptr) std::memcpy(edge, e, sizeof e);
  return io;
}

// Test points: the half grid over the polygon's box and around it, plus
// random points.
std::vector<P2> Probes(std::mt19937& rng, double x0, double x1, double y0, double y1) {
  std::vector<P2> v;
  for (double x = x0 - 1; x <= x1 + 1; x += 0.5)
    for (double y = y0 - 1; y <= y1 + 1; y += 0.5) v.push_back({x, y});
  std::uniform_real_distribution<double> ux(x0 - 1, x1 + 1), uy(y0 - 1, y1 + 1);
  for (int i = 0; i < 300; ++i) v.push_back({ux(rng), uy(rng)});
  return v;
}

struct PolyCase {
  const char* name;
  int width;
  bool convex;
};
const PolyCase kPolys[] = {{"concave", 8, false}, {"concave wide", 12, false}, {"convex", 8, true}};

TEST_F(InOut, JudgementAgreesWithWindingNumber) {
  std::mt19937 rng(75);
  const double tol = 1e-6;
  for (const PolyCase& c : kPolys) {
    for (int rep = 0; rep < 6; ++rep) {
      const Poly poly = scnloop::MonotonePolygon(rng, c.width, c.convex);
      for (const P2& p : Probes(rng, 0, c.width, -7, 9)) {
        const int near = scnloop::FirstNearEdge(poly, p, tol);
        double edge[6];
        const int io = Judge(poly, p, tol, edge);
        if (near >= 0) {
          ASSERT_EQ(io, 2) << c.name << " " << p[0] << "," << p[1];
          const P2& a = poly[static_cast<std::size_t>(near)];
          const P2& b = poly[(static_cast<std::size_t>(near) + 1) % poly.size()];
          EXPECT_EQ(edge[0], a[0]);
          EXPECT_EQ(edge[1], a[1]);
          EXPECT_EQ(edge[2], 7.0);
          EXPECT_EQ(edge[3], b[0]);
          EXPECT_EQ(edge[4], b[1]);
        } else {
          ASSERT_EQ(io, scnloop::Winding(poly, p) != 0 ? 1 : 0) << c.name << " " << p[0] << "," << p[1];
        }
      }
      // Points just off an edge, within and beyond the tolerance.
      for (std::size_t k = 0; k < poly.size(); ++k) {
        const P2& a = poly[k];
        const P2& b = poly[(k + 1) % poly.size()];
        const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        const double nx = -(b[1] - a[1]) / len, ny = (b[0] - a[0]) / len;
        const P2 mid{(a[0] + b[0]) / 2 + 0.5 * tol * nx, (a[1] + b[1]) / 2 + 0.5 * tol * ny};
        EXPECT_EQ(Judge(poly, mid, tol), 2);
        const P2 in{(a[0] + b[0]) / 2 + 1e-3 * nx, (a[1] + b[1]) / 2 + 1e-3 * ny};
        if (scnloop::MinDist(poly, in) > 2 * tol) {
          EXPECT_EQ(Judge(poly, in, tol), scnloop::Winding(poly, in) != 0 ? 1 : 0);
        }
      }
    }
  }
}

// The bucketed judgement of many points against one point line gives the
// plain judgement's answer: 2 near an edge, else the winding number's, also
// for a line whose edges all span its width (no buckets).
TEST_F(InOut, BucketedJudgementAgreesWithWindingNumber) {
  std::mt19937 rng(76);
  const double tol = 1e-6;
  Poly zigzag;
  for (int k = 0; k < 40; ++k) zigzag.push_back({k % 2 == 0 ? 0.0 : 30.0, 0.5 * k});
  zigzag.push_back({-1, 19.5});
  zigzag.push_back({-1, 0});
  struct Case {
    const char* name;
    Poly poly;
    double x1;
  };
  std::vector<Case> cases;
  for (const PolyCase& c : kPolys) cases.push_back({c.name, scnloop::MonotonePolygon(rng, c.width, c.convex), double(c.width)});
  cases.push_back({"concave many points", scnloop::MonotonePolygon(rng, 60, false), 60});
  cases.push_back({"zigzag across the width", zigzag, 30});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> t = Triples(c.poly);
    NSscnfJdgIdx idx;
    idx.Make(static_cast<int>(c.poly.size()), reinterpret_cast<const double(*)[3]>(t.data()), tol);
    std::vector<P2> probes = Probes(rng, 0, c.x1, -7, 21);
    for (const P2& v : c.poly) probes.push_back(v);  // on the vertices
    for (std::size_t k = 0; k < c.poly.size(); ++k) {
      const P2& a = c.poly[k];
      const P2& b = c.poly[(k + 1) % c.poly.size()];
      probes.push_back({(a[0] + b[0]) / 2 + 0.5 * tol, (a[1] + b[1]) / 2});
    }
    for (const P2& p : probes) {
      const double pnt[3] = {p[0], p[1], 0.0};
      int io = -5;
      ASSERT_EQ(idx.InOut(pnt, &io), 0);
      const int want = scnloop::FirstNearEdge(c.poly, p, tol) >= 0 ? 2
                       : scnloop::Winding(c.poly, p) != 0      ? 1
                                                               : 0;
      ASSERT_EQ(io, want) << p[0] << "," << p[1];
    }
  }
}

// A dense wavy loop judged with tolerances from below to above its point
// spacing (the buckets then no narrower than twice the tolerance): on the
// vertices, off the edges' middles by half and one and a half tolerances on
// both sides, and at random, the index gives the plain judgement's answer.
TEST_F(InOut, BucketedJudgementOfADenseLoopAgreesWithWindingNumber) {
  Poly loop;
  const int n = 600;  // points about 0.42 apart
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = 40.0 + 6.0 * std::sin(7 * a) + 2.0 * std::cos(19 * a);
    loop.push_back({r * std::cos(a), r * std::sin(a)});
  }
  const std::vector<double> t = Triples(loop);
  struct Tol {
    const char* name;
    double tol;
  };
  const Tol tols[] = {{"tolerance far below the spacing", 1e-6},
                      {"tolerance near half the spacing", 0.2},
                      {"tolerance above the spacing", 1.0}};
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> u(-50.0, 50.0);
  for (const Tol& c : tols) {
    SCOPED_TRACE(c.name);
    NSscnfJdgIdx idx;
    ASSERT_EQ(idx.Make(n, reinterpret_cast<const double(*)[3]>(t.data()), c.tol), 0);
    ASSERT_FALSE(idx.plain);
    std::vector<P2> probes(loop.begin(), loop.end());
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const P2& a = loop[k];
      const P2& b = loop[(k + 1) % loop.size()];
      const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
      const double nx = -(b[1] - a[1]) / len, ny = (b[0] - a[0]) / len;
      for (double f : {-1.5, -0.5, 0.5, 1.5})
        probes.push_back({(a[0] + b[0]) / 2 + f * c.tol * nx, (a[1] + b[1]) / 2 + f * c.tol * ny});
    }
    for (int i = 0; i < 1000; ++i) probes.push_back({u(rng), u(rng)});
    for (const P2& p : probes) {
      const double pnt[3] = {p[0], p[1], 0.0};
      int io = -5;
      ASSERT_EQ(idx.InOut(pnt, &io), 0);
      const int want = scnloop::FirstNearEdge(loop, p, c.tol) >= 0 ? 2
                       : scnloop::Winding(loop, p) != 0         ? 1
                                                                : 0;
      ASSERT_EQ(io, want) << p[0] << "," << p[1];
    }
  }
}

// An index that cannot get its buckets says so and still answers, by the
// walk over every edge; what it took goes back with it.
TEST_F(InOut, IndexWithoutMemoryStillAnswers) {
  const Poly square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<double> t = Triples(square);
  const auto* pts = reinterpret_cast<const double(*)[3]>(t.data());
  struct Probe {
    const char* name;
    P2 p;
    int want;
  };
  const Probe probes[] = {{"inside", {5, 5}, 1}, {"outside", {15, 5}, 0}, {"on an edge", {10, 5}, 2}};
  for (std::int64_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    NSscnfJdgIdx idx;
    BmFailNth(nth);
    const int st = idx.Make(4, pts, 1e-6);
    const bool fired = BmFailFired();
    BmFailNth(0);
    EXPECT_EQ(idx.plain, fired);
    EXPECT_EQ(st, fired ? -1 : 0);
    for (const Probe& q : probes) {
      const double pnt[3] = {q.p[0], q.p[1], 0.0};
      int io = -5;
      ASSERT_EQ(idx.InOut(pnt, &io), 0) << q.name;
      EXPECT_EQ(io, q.want) << q.name;
    }
    if (!fired) break;
    ASSERT_LT(nth, 10);
  }
}

struct RayCase {
  const char* name;
  Poly poly;
  P2 pnt;
  int want;
};

TEST_F(InOut, RaysThroughVertices) {
  const Poly square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const RayCase cases[] = {
      {"square centre", square, {5, 5}, 1},
      {"square outside", square, {15, 5}, 0},
      {"square left of it", square, {-1, 5}, 0},
      // The boundary passes the ray's line at the top vertex: once.
      {"diamond top vertex", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, {5, 5}, 1},
      {"below the diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, {5, -2}, 0},
      // Both edges at the vertex go to larger x: counted twice.
      {"turn back to the right",
       {{0, 0}, {10, 0}, {10, 4}, {5, 4}, {10, 6}, {10, 10}, {0, 10}}, {5, 2}, 1},
      // Both to smaller x: not counted.
      {"turn back to the left",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {5, 4}, {0, 4}}, {5, 2}, 1},
      // A collinear run along the ray's column.
      {"vertical run", {{0, 0}, {4, 0}, {4, 3}, {4, 6}, {8, 6}, {8, 10}, {0, 10}}, {4, -1}, 0},
  };
  for (const RayCase& c : cases) {
    EXPECT_EQ(Judge(c.poly, c.pnt, 1e-9), c.want) << c.name;
    EXPECT_EQ(scnloop::Winding(c.poly, c.pnt) != 0 ? 1 : 0, c.want) << c.name;
  }
  // Near an edge: 2 with that edge's end points.
  double e[6];
  EXPECT_EQ(Judge(square, {5, 0.0004}, 1e-3, e), 2);
  EXPECT_EQ(std::vector<double>(e, e + 6), (std::vector<double>{0, 0, 7, 10, 0, 7}));
  EXPECT_EQ(Judge(square, {10.0009, 5}, 1e-3, e), 2);
  EXPECT_EQ(std::vector<double>(e, e + 6), (std::vector<double>{10, 0, 7, 10, 10, 7}));
  // The first point repeated at the end changes nothing.
  Poly closed = square;
  closed.push_back(square[0]);
  for (const P2& p : {P2{5, 5}, P2{15, 5}, P2{3, 10.5}}) EXPECT_EQ(Judge(closed, p, 1e-9), Judge(square, p, 1e-9));
}

TEST_F(InOut, JudgementNeedsTwoPoints) {
  const double pts[1][3] = {{0, 0, 0}};
  const double p[2] = {0, 0};
  int io = 7;
  EXPECT_EQ(NSscnJdgInOut(p, 2, 1, pts, 1e-6, &io, nullptr), -1);
  EXPECT_EQ(io, -1);
}

// The loop check of the curve cutting: three axis-parallel rays, exact.
int Check(const scnloop::LoopHeader& lh, int lopNo, const P2& p) {
  const double c[3] = {p[0], p[1], 0.0};
  int io = -5;
  EXPECT_EQ(NSscnChkInOut(c, &lh.h, lopNo, &io), 0);
  return io;
}

bool OnAxisParallelEdge(const Poly& poly, const P2& p) {
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const P2& a = poly[k];
    const P2& b = poly[(k + 1) % poly.size()];
    if (a[1] == b[1] && p[1] == a[1] && std::fmin(a[0], b[0]) <= p[0] && p[0] <= std::fmax(a[0], b[0]))
      return true;
    if (a[0] == b[0] && p[0] == a[0] && std::fmin(a[1], b[1]) <= p[1] && p[1] <= std::fmax(a[1], b[1]))
      return true;
  }
  return false;
}

TEST_F(InOut, LoopCheckAgreesWithWindingNumber) {
  std::mt19937 rng(76);
  for (const PolyCase& c : kPolys) {
    for (int rep = 0; rep < 6; ++rep) {
      const Poly a = scnloop::MonotonePolygon(rng, c.width, c.convex);
      // The second loop: the same polygon moved, so that loop numbers count.
      Poly b = a;
      for (P2& q : b) q[0] += 30;
      const scnloop::LoopHeader lh({a, b});
      for (const P2& p : Probes(rng, 0, c.width, -7, 9)) {
        for (int l = 0; l < 2; ++l) {
          const P2 q{p[0] + 30 * l, p[1]};
          const Poly& poly = l == 0 ? a : b;
          if (OnAxisParallelEdge(poly, q)) {
            ASSERT_EQ(Check(lh, l, q), 2) << c.name << " " << q[0] << "," << q[1];
          } else if (scnloop::MinDist(poly, q) > 1e-12) {
            ASSERT_EQ(Check(lh, l, q), scnloop::Winding(poly, q) != 0 ? 1 : 0)
                << c.name << " " << q[0] << "," << q[1];
          }
        }
      }
    }
  }
}

TEST_F(InOut, LoopCheckCases) {
  const Poly square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Poly two{{0, 0}, {10, 0}};
  // The loop turns back at (5, 4) on the vertical ray through (5, 1), and
  // at (5, 5) on the horizontal one through (1, 5).
  const Poly notch{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {5, 4}, {0, 2}};
  const Poly notchUp{{0, 0}, {2, 0}, {5, 5}, {8, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Poly zero{{0, 0}, {10, 0}, {10, 0}, {10, 10}};
  const scnloop::LoopHeader lh({square, two, notch, notchUp, zero});
  EXPECT_EQ(Check(lh, 0, {5, 5}), 1);
  EXPECT_EQ(Check(lh, 0, {12, 5}), 0);
  EXPECT_EQ(Check(lh, 0, {10, 3}), 2);  // on an axis-parallel edge
  EXPECT_EQ(Check(lh, 0, {0, 0}), 2);   // on a corner
  EXPECT_EQ(Check(lh, 1, {5, 0}), 0);   // two points: no ray at all
  EXPECT_EQ(Check(lh, 2, {8, 4}), 1);
  EXPECT_EQ(Check(lh, 2, {2, 4}), 0);
  EXPECT_EQ(Check(lh, 2, {5, 1}), 1);
  EXPECT_EQ(Check(lh, 3, {1, 5}), 1);
  EXPECT_EQ(Check(lh, 3, {5, 2}), 0);
  // A zero-length edge stops the check.
  const double c[3] = {5, 5, 0};
  int io = 9;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSscnChkInOut(c, &lh.h, 4, &io), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSscnChkInOut ERROR(-1): Length ZERO\n");
  EXPECT_EQ(io, 0);
}

struct SideCase {
  const char* name;
  P2 prev, next;
  int want;  // side change after the call, from 9
  int ret;
};

TEST_F(InOut, SideChangeAtACrossing) {
  // The transit line runs along +x through the crossing (0, 0); right of
  // it is -y.
  const double bs[2] = {-5, 0}, be[2] = {5, 0}, x[2] = {0, 0};
  const SideCase cases[] = {
      {"left to right", {-1, 1}, {1, -1}, 1, 0},
      {"right to left", {-1, -1}, {1, 1}, 2, 0},
      {"touches from the left", {-1, 1}, {1, 1}, 9, 0},
      {"touches from the right", {-1, -1}, {1, -2}, 9, 0},
      {"previous on the line", {-2, 0}, {1, 1}, 9, 1},
      {"next on the line", {-1, 1}, {3, 0}, 9, 1},
      {"next at the crossing", {-1, 1}, {0, 0}, 9, 1},
  };
  for (const SideCase& c : cases) {
    int chg = 9;
    EXPECT_EQ(NSscnChkCrPIO(x, c.prev.data(), c.next.data(), bs, be, &chg), c.ret) << c.name;
    EXPECT_EQ(chg, c.want) << c.name;
  }
}

}  // namespace
