// Analytic cases (see analytic_case.h).
#include "tests/support/analytic_case.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/pocket_case.h"
#include "tests/support/test_dirs.h"
#include "tests/support/trimmed_faces.h"

namespace anacase {

namespace {

constexpr double kNoMaterial = -std::numeric_limits<double>::infinity();

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Mul(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) { return Mul(a, 1.0 / std::sqrt(Dot(a, a))); }

// The angle of the range a0 .. a1 nearest to t (angles in radians).
double NearestAngle(double t, double a0, double a1) {
  double u = std::fmod(t - a0, 2 * kPi);
  if (u < 0) u += 2 * kPi;
  if (a0 + u <= a1) return a0 + u;
  return u - (a1 - a0) < 2 * kPi - u ? a1 : a0;
}

double SegDist2(const P2& p, const P2& a, const P2& b, P2* foot) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  const double u =
      l2 > 0 ? std::clamp(((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2, 0.0, 1.0) : 0.0;
  *foot = {a[0] + u * ex, a[1] + u * ey};
  return (p[0] - (*foot)[0]) * (p[0] - (*foot)[0]) + (p[1] - (*foot)[1]) * (p[1] - (*foot)[1]);
}

bool InPoly(const P2& p, const std::vector<P2>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const P2& a = poly[i];
    const P2& b = poly[j];
    if ((a[1] > p[1]) != (b[1] > p[1]) &&
        p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      in = !in;
  }
  return in;
}

using EdgeIndex = FaceFoot::EdgeIndex;

long IndexCol(const EdgeIndex& g, double x) {
  return std::clamp(static_cast<long>(std::floor((x - g.x0) / g.cell)), 0L, g.nx - 1);
}
long IndexRow(const EdgeIndex& g, double y) {
  return std::clamp(static_cast<long>(std::floor((y - g.y0) / g.cell)), 0L, g.ny - 1);
}

// InPoly(p, poly) from the edges of p's band: an edge crosses the line
// through p only where its ends' heights lie on either side of p's, so
// within its band.
bool InPolyIndexed(const P2& p, const std::vector<P2>& poly, const EdgeIndex& g) {
  bool in = false;
  for (const int e : g.bands[static_cast<std::size_t>(IndexRow(g, p[1]))]) {
    const std::size_t i = static_cast<std::size_t>(e);
    const P2& a = poly[i];
    const P2& b = poly[i + 1 == poly.size() ? 0 : i + 1];
    if ((a[1] > p[1]) != (b[1] > p[1]) &&
        p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      in = !in;
  }
  return in;
}

// InPoly(p, poly) as InPolyIndexed finds it, taken from the index where p
// lies in a cell whose every neighbour holds no edge: no edge lies within a
// cell of p, so the ray from p crosses the outline where the ray from the
// cell's centre does, with no rounding near enough to tell them apart.
bool InPolyCell(const P2& p, const std::vector<P2>& poly, const EdgeIndex& g) {
  const double u = (p[0] - g.x0) / g.cell, v = (p[1] - g.y0) / g.cell;
  if (u >= 0 && v >= 0 && u < static_cast<double>(g.nx) && v < static_cast<double>(g.ny)) {
    const signed char in =
        g.inside[static_cast<std::size_t>(IndexRow(g, p[1]) * g.nx + IndexCol(g, p[0]))];
    if (in >= 0) return in == 1;
  }
  return InPolyIndexed(p, poly, g);
}

// The nearest edge of poly to p as the whole ring's search finds it (the
// first edge of the least distance): the cells in rings round p's cell,
// until every cell left lies farther than the nearest edge found. *best
// and *foot as the ring's search leaves them.
void RingIndexed(const P2& p, const std::vector<P2>& poly, const EdgeIndex& g, double* best,
                 P2* foot) {
  const long ci = IndexCol(g, p[0]), cj = IndexRow(g, p[1]);
  double bestD = std::numeric_limits<double>::infinity();
  std::size_t bestE = poly.size();
  P2 bestFoot = p, q;
  for (long k = 0;; ++k) {
    for (long j = std::max(0L, cj - k); j <= std::min(g.ny - 1, cj + k); ++j) {
      for (long i = std::max(0L, ci - k); i <= std::min(g.nx - 1, ci + k); ++i) {
        if (std::max(std::labs(i - ci), std::labs(j - cj)) != k) continue;
        // A cell lying farther than the nearest edge found holds none
        // nearer (every edge lies in its cells), nor one as near.
        const double cx0 = g.x0 + static_cast<double>(i) * g.cell;
        const double cy0 = g.y0 + static_cast<double>(j) * g.cell;
        const double gx = std::max({cx0 - p[0], 0.0, p[0] - (cx0 + g.cell)});
        const double gy = std::max({cy0 - p[1], 0.0, p[1] - (cy0 + g.cell)});
        if (gx * gx + gy * gy > bestD * (1 + 1e-9) + 1e-18) continue;
        for (const int e : g.cells[static_cast<std::size_t>(j * g.nx + i)]) {
          const std::size_t n = static_cast<std::size_t>(e);
          const double d = SegDist2(p, poly[n], poly[n + 1 == poly.size() ? 0 : n + 1], &q);
          if (d < bestD || (d == bestD && n < bestE)) bestD = d, bestE = n, bestFoot = q;
        }
      }
    }
    // Every cell not yet searched lies beyond one side of the block of
    // cells searched: at least that side's gap from p.
    double gap = std::numeric_limits<double>::infinity();
    if (ci - k > 0) gap = std::min(gap, p[0] - (g.x0 + static_cast<double>(ci - k) * g.cell));
    if (ci + k < g.nx - 1)
      gap = std::min(gap, g.x0 + static_cast<double>(ci + k + 1) * g.cell - p[0]);
    if (cj - k > 0) gap = std::min(gap, p[1] - (g.y0 + static_cast<double>(cj - k) * g.cell));
    if (cj + k < g.ny - 1)
      gap = std::min(gap, g.y0 + static_cast<double>(cj + k + 1) * g.cell - p[1]);
    if (gap == std::numeric_limits<double>::infinity()) break;
    if (gap > std::sqrt(bestD) * (1 + 1e-9) + 1e-9) break;
  }
  if (bestD < *best) *best = bestD, *foot = bestFoot;
}

// The nearest point of a plane face's region to the plan point p (plane
// coordinates); its outline's edges searched through the index g when it
// has one.
P2 PlaneRegionFoot(const Face& f, const P2& p, const EdgeIndex* g = nullptr) {
  const bool indexed = g != nullptr && g->nx > 0;
  bool inside = indexed ? InPolyCell(p, f.outer, *g) : InPoly(p, f.outer);
  for (const auto& h : f.holes) inside = inside && !InPoly(p, h);
  for (const auto& c : f.circles) inside = inside && std::hypot(p[0] - c[0], p[1] - c[1]) >= c[2];
  if (inside) return p;
  double best = std::numeric_limits<double>::infinity();
  P2 foot = p, q;
  auto ring = [&](const std::vector<P2>& poly) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const double d = SegDist2(p, poly[i], poly[(i + 1) % poly.size()], &q);
      if (d < best) best = d, foot = q;
    }
  };
  if (indexed)
    RingIndexed(p, f.outer, *g, &best, &foot);
  else
    ring(f.outer);
  for (const auto& h : f.holes) ring(h);
  for (const auto& c : f.circles) {
    const double dx = p[0] - c[0], dy = p[1] - c[1], l = std::hypot(dx, dy);
    q = l > 0 ? P2{c[0] + c[2] * dx / l, c[1] + c[2] * dy / l} : P2{c[0] + c[2], c[1]};
    const double d = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
    if (d < best) best = d, foot = q;
  }
  return foot;
}

}  // namespace

namespace {

V3 IndexedFoot(const Face& f, const V3& p, const EdgeIndex* g) {
  const V3 e2 = Cross(f.ax, f.e1);
  const V3 w = Sub(p, f.o);
  const double t = Dot(w, f.ax), x = Dot(w, f.e1), y = Dot(w, e2);
  switch (f.kind) {
    case Face::kPlane: {
      const P2 q = PlaneRegionFoot(f, {x, y}, g);
      return Add(f.o, Add(Mul(f.e1, q[0]), Mul(e2, q[1])));
    }
    case Face::kCylinder: {
      const double a = NearestAngle(std::atan2(y, x), f.a0, f.a1);
      const double s = std::clamp(t, f.b0, f.b1);
      return Add(f.o,
                 Add(Mul(f.ax, s), Mul(Add(Mul(f.e1, std::cos(a)), Mul(e2, std::sin(a))), f.r)));
    }
    case Face::kSphere: {
      // Longitude nearest p's, then the latitude that brings the point of
      // that meridian nearest.
      const double lon = NearestAngle(std::atan2(y, x), f.a0, f.a1);
      const double a = std::hypot(x, y) * std::cos(lon - std::atan2(y, x));
      double lat = std::atan2(t, a);
      if (lat < f.b0 || lat > f.b1) {
        auto g = [&](double l) { return a * std::cos(l) + t * std::sin(l); };
        lat = g(f.b0) >= g(f.b1) ? f.b0 : f.b1;
      }
      const V3 dir = Add(Mul(f.e1, std::cos(lon)), Mul(e2, std::sin(lon)));
      return Add(f.o, Mul(Add(Mul(dir, std::cos(lat)), Mul(f.ax, std::sin(lat))), f.r));
    }
    case Face::kTorus: {
      // Every ring of the tube is a circle about the axis: the nearest
      // turning angle is p's own (clamped); then the nearest point of the
      // tube's arc in that meridian.
      const double u = NearestAngle(std::atan2(y, x), f.a0, f.a1);
      const V3 dir = Add(Mul(f.e1, std::cos(u)), Mul(e2, std::sin(u)));
      const double rho = x * std::cos(u) + y * std::sin(u);
      const double v = NearestAngle(std::atan2(t, rho - f.r2), f.b0, f.b1);
      return Add(f.o, Add(Mul(dir, f.r2 + f.r * std::cos(v)), Mul(f.ax, f.r * std::sin(v))));
    }
  }
  return p;
}

}  // namespace

V3 Foot(const Face& f, const V3& p) { return IndexedFoot(f, p, nullptr); }

FaceFoot::FaceFoot(const Face& f) : face_(&f) {
  // A few corners are searched whole; else some two edges to a cell.
  const std::vector<P2>& poly = f.outer;
  if (f.kind != Face::kPlane || poly.size() < 64) return;
  double x0 = poly[0][0], x1 = x0, y0 = poly[0][1], y1 = y0;
  for (const P2& q : poly) {
    x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]);
    y0 = std::min(y0, q[1]), y1 = std::max(y1, q[1]);
  }
  EdgeIndex& g = index_;
  const double side = std::sqrt(static_cast<double>(poly.size()) / 2);
  g.x0 = x0, g.y0 = y0;
  g.cell = std::max({x1 - x0, y1 - y0, 1e-9}) / side;
  g.nx = static_cast<long>((x1 - x0) / g.cell) + 1;
  g.ny = static_cast<long>((y1 - y0) / g.cell) + 1;
  g.cells.assign(static_cast<std::size_t>(g.nx * g.ny), {});
  g.bands.assign(static_cast<std::size_t>(g.ny), {});
  for (std::size_t e = 0; e < poly.size(); ++e) {
    const P2& a = poly[e];
    const P2& b = poly[(e + 1) % poly.size()];
    const long j0 = IndexRow(g, std::min(a[1], b[1])), j1 = IndexRow(g, std::max(a[1], b[1]));
    const long i0 = IndexCol(g, std::min(a[0], b[0])), i1 = IndexCol(g, std::max(a[0], b[0]));
    for (long j = j0; j <= j1; ++j) {
      g.bands[static_cast<std::size_t>(j)].push_back(static_cast<int>(e));
      for (long i = i0; i <= i1; ++i)
        g.cells[static_cast<std::size_t>(j * g.nx + i)].push_back(static_cast<int>(e));
    }
  }
  // Each cell whose block of neighbours holds no edge: inside or not.
  g.inside.assign(g.cells.size(), -1);
  for (long j = 0; j < g.ny; ++j) {
    for (long i = 0; i < g.nx; ++i) {
      bool clear = true;
      for (long b = std::max(0L, j - 1); b <= std::min(g.ny - 1, j + 1); ++b)
        for (long a = std::max(0L, i - 1); a <= std::min(g.nx - 1, i + 1); ++a)
          clear = clear && g.cells[static_cast<std::size_t>(b * g.nx + a)].empty();
      const P2 c{g.x0 + (static_cast<double>(i) + 0.5) * g.cell,
                 g.y0 + (static_cast<double>(j) + 0.5) * g.cell};
      if (clear) g.inside[static_cast<std::size_t>(j * g.nx + i)] = InPolyIndexed(c, poly, g) ? 1 : 0;
    }
  }
}

V3 FaceFoot::operator()(const V3& p) const { return IndexedFoot(*face_, p, &index_); }

V3 Normal(const Face& f, const V3& at) {
  const V3 w = Sub(at, f.o);
  switch (f.kind) {
    case Face::kPlane:
      return f.ax;
    case Face::kCylinder:
      return Unit(Sub(w, Mul(f.ax, Dot(w, f.ax))));
    case Face::kSphere:
      return Unit(w);
    case Face::kTorus: {
      const V3 plan = Sub(w, Mul(f.ax, Dot(w, f.ax)));
      return Unit(Sub(w, Mul(Unit(plan), f.r2)));
    }
  }
  return f.ax;
}

namespace {

using trimfig::Builder;
using trimfig::EdgeGeo;

// A region under construction: the builder, the faces in closed form, and
// the vertices by their points, so that an edge between two vertices is
// made once and used by both of its faces.
struct Region {
  Builder b;
  Part* part;
  std::vector<std::int32_t> faceEnts;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> lines;

  std::int32_t Vtx() { return b.Vtx(); }
  // The straight edge from vertex s (at a) to vertex e (at q), in the
  // direction the loop runs.
  excase::Use Line(std::int32_t s, const V3& a, std::int32_t e, const V3& q) {
    auto it = lines.find({e, s});
    if (it != lines.end()) return {it->second, 2};
    const std::int32_t id = b.Line(a, q, s, e, 0);
    lines[{s, e}] = id;
    return {id, 1};
  }
  std::int32_t Face(std::int32_t type, const entenc::Bytes& data) {
    const std::int32_t n = b.Ent(type, data);
    faceEnts.push_back(n);
    return n;
  }
  // The surface set and the surface-group list, then the topology.
  korvan_test::FigModel Finish() {
    const std::int32_t set = b.Ent(500, entenc::idlist(500, faceEnts));
    b.Ent(1410, entenc::idlist(1410, {set}));
    excase::EncodeTopo(b.topo, &b.fig.model.loops, &b.fig.model.bounds, &b.fig.model.verts);
    b.fig.model.ctime = "2026/12/15-09:00:00";
    return b.fig.model;
  }
};

// A plane face through the corners (counter-clockwise seen from the side
// its normal n points to), with round holes (centre, radius; in the plane
// z = const only). Its outer loop's edges are lines between the vertices
// given; the holes' loops are added by the caller.
std::int32_t PlaneFace(Region* g, const std::vector<V3>& pts, const std::vector<std::int32_t>& vs,
                       const V3& n, const std::vector<std::array<double, 3>>& circles = {}) {
  entenc::Pln pl{};
  std::vector<V3> all = pts;
  pl.box = excase::BoxOf(all);
  pl.pnt = pts.front();
  pl.nrm = n;
  pl.srfnrm = n;
  const std::int32_t f = g->Face(310, entenc::pln(pl));
  std::vector<excase::Use> uses;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const std::size_t j = (i + 1) % pts.size();
    uses.push_back(g->Line(vs[i], pts[i], vs[j], pts[j]));
  }
  g->b.Loop(f, uses);
  anacase::Face face;
  face.kind = Face::kPlane;
  face.o = pts.front();
  face.ax = n;
  face.e1 = Unit(Sub(pts[1], pts[0]));
  const V3 e2 = Cross(face.ax, face.e1);
  for (const V3& q : pts)
    face.outer.push_back({Dot(Sub(q, face.o), face.e1), Dot(Sub(q, face.o), e2)});
  for (const auto& c : circles) {
    const V3 cc{c[0], c[1], pts.front()[2]};
    face.circles.push_back({Dot(Sub(cc, face.o), face.e1), Dot(Sub(cc, face.o), e2), c[2]});
  }
  g->part->faces.push_back(face);
  return f;
}

// A plane face's plan polygon hole (in a level plane): added to the last
// plane face, its loop running clockwise seen from above.
void PolygonHole(Region* g, std::int32_t face, const std::vector<V3>& pts,
                 const std::vector<std::int32_t>& vs) {
  std::vector<excase::Use> uses;
  const std::size_t n = pts.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = n - k, j = n - k - 1;  // backwards round the hole
    uses.push_back(g->Line(vs[i % n], pts[i % n], vs[j], pts[j]));
  }
  g->b.Loop(face, uses);
  anacase::Face& f = g->part->faces.back();
  const V3 e2 = Cross(f.ax, f.e1);
  std::vector<P2> h;
  for (const V3& q : pts) h.push_back({Dot(Sub(q, f.o), f.e1), Dot(Sub(q, f.o), e2)});
  f.holes.push_back(h);
}

// A round hole of a level plane as two half arcs between the vertices at
// angle 0 and pi; returns the two arc edges (0 to pi, pi to 2 pi, both
// counter-clockwise seen from above).
std::array<std::int32_t, 2> Circle(Region* g, const V3& c, double r, std::int32_t v0,
                                   std::int32_t v1) {
  const V3 z{0, 0, 1};
  const V3 p0{c[0] + r, c[1], c[2]}, p1{c[0] - r, c[1], c[2]};
  return {g->b.Arc(c, z, r, p0, p1, v0, v1, 0), g->b.Arc(c, z, r, p1, p0, v1, v0, 0)};
}

std::vector<std::int32_t> Vtxs(Region* g, int n) {
  std::vector<std::int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(g->Vtx());
  return v;
}

std::vector<V3> Corners(double x0, double x1, double y0, double y1, double z) {
  return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

}  // namespace

Part Plate(double x0, double x1, double y0, double y1) {
  Part p;
  p.name = "plate";
  Region g{{}, &p, {}, {}};
  PlaneFace(&g, Corners(x0, x1, y0, y1, 0), Vtxs(&g, 4), {0, 0, 1});
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 0.0 : kNoMaterial;
  };
  return p;
}

Part HalfCylinder(double r, bool convex) {
  Part p;
  p.name = convex ? "half cylinder" : "trough";
  Region g{{}, &p, {}, {}};
  constexpr double kLen = 30.0, kStrip = 10.0;
  // Vertices: -r and +r at y 0 and y kLen, and the strips' outer corners.
  const std::vector<std::int32_t> v = Vtxs(&g, 8);
  const V3 a0{-r, 0, 0}, b0{r, 0, 0}, a1{-r, kLen, 0}, b1{r, kLen, 0};
  const double s = convex ? 1.0 : -1.0;
  // Axis along +y from the origin; angle 0 at -x turning over the top for
  // the half cylinder, at +x turning under for the trough.
  entenc::Cyl c{};
  c.revlv = 1;
  c.box = {-r, r, 0, kLen, convex ? 0 : -r, convex ? r : 0};
  c.xvec = {-s, 0, 0};
  c.yvec = {0, 0, s};
  c.zvec = {0, 1, 0};
  c.length = kLen;
  c.radius = r;
  c.sang = 0;
  c.eang = kPi;
  c.srfnrm = {0, 0, 1};
  const std::int32_t f = g.Face(340, entenc::cyl(c));
  // The end arcs from angle 0 to pi, about +y. The loop runs
  // counter-clockwise in the face's parameters: seen from above for the
  // half cylinder, from below for the trough, which then has edges of its
  // own beside the strips' (the two sides of a shared edge would run the
  // same way).
  const V3 turn{0, 1, 0};
  if (convex) {
    const std::int32_t arc0 = g.b.Arc({0, 0, 0}, turn, r, a0, b0, v[0], v[1], 0);
    const std::int32_t arc1 = g.b.Arc({0, kLen, 0}, turn, r, a1, b1, v[2], v[3], 0);
    g.b.Loop(f, {{arc0, 1}, g.Line(v[1], b0, v[3], b1), {arc1, 2}, g.Line(v[2], a1, v[0], a0)});
  } else {
    const std::vector<std::int32_t> w = Vtxs(&g, 4);
    const std::int32_t arc0 = g.b.Arc({0, 0, 0}, turn, r, b0, a0, w[1], w[0], 0);
    const std::int32_t arc1 = g.b.Arc({0, kLen, 0}, turn, r, b1, a1, w[3], w[2], 0);
    g.b.Loop(f, {{arc0, 1}, g.Line(w[0], a0, w[2], a1), {arc1, 2}, g.Line(w[3], b1, w[1], b0)});
  }
  anacase::Face cf;
  cf.kind = Face::kCylinder;
  cf.o = {0, 0, 0};
  cf.ax = {0, 1, 0};
  cf.e1 = {-1, 0, 0};  // e2 = ax x e1 = (0, 0, 1)
  cf.r = r;
  cf.a0 = convex ? 0 : kPi;
  cf.a1 = convex ? kPi : 2 * kPi;
  cf.b0 = 0;
  cf.b1 = kLen;
  p.faces.push_back(cf);
  // The strips, each sharing its inner side with the cylinder.
  PlaneFace(&g, {{-r - kStrip, 0, 0}, a0, a1, {-r - kStrip, kLen, 0}}, {v[4], v[0], v[2], v[5]},
            {0, 0, 1});
  PlaneFace(&g, {b0, {r + kStrip, 0, 0}, {r + kStrip, kLen, 0}, b1}, {v[1], v[6], v[7], v[3]},
            {0, 0, 1});
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (y < 0 || y > kLen || std::fabs(x) > r + kStrip) return kNoMaterial;
    if (std::fabs(x) >= r) return 0.0;
    return s * std::sqrt(r * r - x * x);
  };
  return p;
}

namespace {

// A level floor z = 0 over [-half, half]^2 whose round hole about the
// origin is filled by the cap of the sphere of radius rad about
// (0, 0, -depth).
Part CapOnFloor(const char* name, double rad, double depth, double half) {
  Part p;
  p.name = name;
  Region g{{}, &p, {}, {}};
  const double hole = std::sqrt(rad * rad - depth * depth);
  const std::vector<std::int32_t> v = Vtxs(&g, 4);
  const std::int32_t floor =
      PlaneFace(&g, Corners(-half, half, -half, half, 0), v, {0, 0, 1}, {{0, 0, hole}});
  // The hole's rim in quarters (vertices at 0, 90, 180 and 270 degrees),
  // the cap in four faces between meridians meeting at its top.
  const V3 c{0, 0, -depth}, top{0, 0, rad - depth};
  const std::vector<std::int32_t> rim = Vtxs(&g, 4);
  const std::int32_t pole = g.Vtx();
  auto at = [&](int k) {
    return V3{hole * std::cos(k * kPi / 2), hole * std::sin(k * kPi / 2), 0};
  };
  std::array<std::int32_t, 4> quarter{}, meridian{};
  for (int k = 0; k < 4; ++k) {
    quarter[static_cast<std::size_t>(k)] =
        g.b.Arc({0, 0, 0}, {0, 0, 1}, hole, at(k), at(k + 1), rim[static_cast<std::size_t>(k)],
                rim[static_cast<std::size_t>((k + 1) % 4)], 0);
    const double phi = k * kPi / 2;
    meridian[static_cast<std::size_t>(k)] =
        g.b.Arc(c, {std::sin(phi), -std::cos(phi), 0}, rad, at(k), top,
                rim[static_cast<std::size_t>(k)], pole, 0);
  }
  g.b.Loop(floor, {{quarter[3], 2}, {quarter[2], 2}, {quarter[1], 2}, {quarter[0], 2}});
  for (int k = 0; k < 4; ++k) {
    entenc::Sph s{};
    s.revlv = 1;
    s.box = {-hole, hole, -hole, hole, 0, rad - depth};
    s.cntr = c;
    // Each face's frame turned to its quarter, so that its loop never
    // crosses the seam of the longitudes.
    const double phi = k * kPi / 2;
    s.xvec = {std::cos(phi), std::sin(phi), 0};
    s.yvec = {-std::sin(phi), std::cos(phi), 0};
    s.zvec = {0, 0, 1};
    s.radius = rad;
    s.lons = 0;
    s.lone = 2 * kPi;
    s.lats = -kPi / 2;
    s.late = kPi / 2;
    s.srfnrm = {0, 0, 1};
    entenc::PolIf pl{};
    pl.poleu = 1;
    pl.polev = 4;
    pl.vspar = -kPi / 2;
    pl.vepar = kPi / 2;
    pl.vspnt = {0, 0, -depth - rad};
    pl.vepnt = top;
    const std::int32_t f = g.Face(360, entenc::sph(s, &pl));
    g.b.Loop(f, {{quarter[static_cast<std::size_t>(k)], 1},
                 {meridian[static_cast<std::size_t>((k + 1) % 4)], 1},
                 {meridian[static_cast<std::size_t>(k)], 2}});
  }
  anacase::Face sf;
  sf.kind = Face::kSphere;
  sf.o = c;
  sf.r = rad;
  sf.a0 = 0;
  sf.a1 = 2 * kPi;
  sf.b0 = std::asin(depth / rad);
  sf.b1 = kPi / 2;
  p.faces.push_back(sf);
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (std::fabs(x) > half || std::fabs(y) > half) return kNoMaterial;
    const double q = x * x + y * y;
    return q < hole * hole ? std::sqrt(rad * rad - q) - depth : 0.0;
  };
  return p;
}

}  // namespace

Part SphereCap() { return CapOnFloor("sphere cap", 10, 6, 20); }

Part DomeOnFloor() { return CapOnFloor("dome on a floor", 15, 10, 25); }

Part QuarterTorus() {
  Part p;
  p.name = "quarter torus";
  Region g{{}, &p, {}, {}};
  constexpr double kRing = 15, kTube = 5;
  const std::vector<std::int32_t> v = Vtxs(&g, 4);
  // The generating half circle in the plane y = 0, from outside over the top.
  const V3 out0{kRing + kTube, 0, 0}, in0{kRing - kTube, 0, 0};
  const V3 out1{0, kRing + kTube, 0}, in1{0, kRing - kTube, 0};
  const std::int32_t gen = g.b.Arc({kRing, 0, 0}, {0, -1, 0}, kTube, out0, in0, v[0], v[1], 0);
  entenc::Rev rv{};
  rv.crvno = g.b.topo.edges[static_cast<std::size_t>(gen) - 1].curve;
  rv.box = {0, kRing + kTube, 0, kRing + kTube, 0, kTube};
  rv.revlv = 1;
  rv.axpnt = {0, 0, 0};
  rv.axvec = {0, 0, 1};
  rv.sang = 0;
  rv.eang = kPi / 2;
  rv.srfnrm = {0, 0, 1};
  const std::int32_t f = g.Face(330, entenc::rev_file(rv, nullptr));
  const std::int32_t far = g.b.Arc({0, kRing, 0}, {1, 0, 0}, kTube, out1, in1, v[2], v[3], 0);
  const std::int32_t outer =
      g.b.Arc({0, 0, 0}, {0, 0, 1}, kRing + kTube, out0, out1, v[0], v[2], 0);
  const std::int32_t inner = g.b.Arc({0, 0, 0}, {0, 0, 1}, kRing - kTube, in0, in1, v[1], v[3], 0);
  g.b.Loop(f, {{outer, 1}, {far, 1}, {inner, 2}, {gen, 2}});
  anacase::Face tf;
  tf.kind = Face::kTorus;
  tf.r = kTube;
  tf.r2 = kRing;
  tf.a0 = 0;
  tf.a1 = kPi / 2;
  tf.b0 = 0;
  tf.b1 = kPi;
  p.faces.push_back(tf);
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < 0 || y < 0) return kNoMaterial;
    const double d = std::hypot(x, y) - kRing;
    return std::fabs(d) <= kTube ? std::sqrt(kTube * kTube - d * d) : kNoMaterial;
  };
  return p;
}

namespace {

// A level plate over `block` at z 0 with a polygon opening `open`
// (counter-clockwise, at z 0) whose plane walls run to the level face
// `floor` at z `deep` (a pocket's floor when deep < 0, a boss's top when
// deep > 0), corner k of the one below corner k of the other; the walls'
// normals point away from the material.
void PlateWithOpening(Region* g, const std::array<double, 4>& block, const std::vector<V3>& po,
                      const std::vector<V3>& pf, double deep) {
  const int n = static_cast<int>(po.size());
  const std::vector<std::int32_t> vb = Vtxs(g, 4), vo = Vtxs(g, n), vf = Vtxs(g, n);
  const std::vector<V3> pb = Corners(block[0], block[1], block[2], block[3], 0);
  const std::int32_t top = PlaneFace(g, pb, vb, {0, 0, 1});
  PolygonHole(g, top, po, vo);
  PlaneFace(g, pf, vf, {0, 0, 1});
  for (int k = 0; k < n; ++k) {
    const int a = k, b = (k + 1) % n;
    // Counter-clockwise seen from the air side: for a pocket the wall faces
    // inward, for a boss outward.
    const auto A = static_cast<std::size_t>(a), B = static_cast<std::size_t>(b);
    const std::vector<V3> q = deep < 0 ? std::vector<V3>{pf[A], po[A], po[B], pf[B]}
                                       : std::vector<V3>{po[A], po[B], pf[B], pf[A]};
    const std::vector<std::int32_t> qv =
        deep < 0 ? std::vector<std::int32_t>{vf[A], vo[A], vo[B], vf[B]}
                 : std::vector<std::int32_t>{vo[A], vo[B], vf[B], vf[A]};
    const V3 nrm = Unit(Cross(Sub(q[1], q[0]), Sub(q[3], q[0])));
    PlaneFace(g, q, qv, nrm);
  }
}

// The same with a rectangular opening and its level face inset by `inset`
// on every side.
void PlateWithBox(Region* g, const std::array<double, 4>& block, const std::array<double, 4>& open,
                  double deep, double inset) {
  PlateWithOpening(
      g, block, Corners(open[0], open[1], open[2], open[3], 0),
      Corners(open[0] + inset, open[1] - inset, open[2] + inset, open[3] - inset, deep), deep);
}

// The box of each plane face's outline in its own coordinates (u low, v
// low, u high, v high; unbounded for a face without one).
std::vector<std::array<double, 4>> OutlineBoxes(const std::vector<Face>& faces) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<std::array<double, 4>> boxes;
  for (const Face& f : faces) {
    std::array<double, 4> b{-kInf, -kInf, kInf, kInf};
    if (!f.outer.empty()) {
      b = {kInf, kInf, -kInf, -kInf};
      for (const P2& q : f.outer)
        b = {std::min(b[0], q[0]), std::min(b[1], q[1]), std::max(b[2], q[0]),
             std::max(b[3], q[1])};
    }
    boxes.push_back(b);
  }
  return boxes;
}

// Whether the plane face's region holds the plan point p (plane
// coordinates) within eps: inside it, or within eps of an edge or circle
// of its outline (where PlaneRegionFoot's foot lies within eps of p). An
// edge whose box lies farther than eps from p is passed over unmeasured.
bool RegionHolds(const Face& f, const P2& p, double eps) {
  bool inside = InPoly(p, f.outer);
  for (const auto& h : f.holes) inside = inside && !InPoly(p, h);
  for (const auto& c : f.circles) inside = inside && std::hypot(p[0] - c[0], p[1] - c[1]) >= c[2];
  if (inside) return true;
  P2 q;
  auto near = [&](const std::vector<P2>& poly) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P2& a = poly[i];
      const P2& b = poly[(i + 1) % poly.size()];
      if (p[0] < std::min(a[0], b[0]) - eps || p[0] > std::max(a[0], b[0]) + eps ||
          p[1] < std::min(a[1], b[1]) - eps || p[1] > std::max(a[1], b[1]) + eps)
        continue;
      if (std::sqrt(SegDist2(p, a, b, &q)) <= eps) return true;
    }
    return false;
  };
  if (near(f.outer)) return true;
  for (const auto& h : f.holes)
    if (near(h)) return true;
  for (const auto& c : f.circles)
    if (std::fabs(std::hypot(p[0] - c[0], p[1] - c[1]) - c[2]) <= eps) return true;
  return false;
}

// The height of plane face f (not upright) over plan point (x, y).
double PlaneZ(const Face& f, double x, double y) {
  return f.o[2] - (f.ax[0] * (x - f.o[0]) + f.ax[1] * (y - f.o[1])) / f.ax[2];
}

// Whether plane face f holds its point (x, y, z) in its region (within
// 1e-9), passed over at once where the point lies farther than 1e-6 from
// the box b of its outline in the face's own frame.
bool PlaneHolds(const Face& f, const std::array<double, 4>& b, double x, double y, double z) {
  const V3 w{x - f.o[0], y - f.o[1], z - f.o[2]};
  const V3 e2 = Cross(f.ax, f.e1);
  const P2 q{Dot(w, f.e1), Dot(w, e2)};
  if (q[0] < b[0] - 1e-6 || q[1] < b[1] - 1e-6 || q[0] > b[2] + 1e-6 || q[1] > b[3] + 1e-6)
    return false;
  return RegionHolds(f, q, 1e-9);
}

// The top of a part whose faces not standing upright are planes: the
// highest of them over (x, y) whose region holds the point (within 1e-9,
// so that a point on an edge belongs to both faces). A face whose outline's
// box lies farther than that from the point (by 1e-6, well beyond the
// rounding of the foot) cannot hold it and is passed over.
double PlanesTop(const std::vector<Face>& faces, const std::vector<std::array<double, 4>>& boxes,
                 double x, double y) {
  double top = kNoMaterial;
  for (std::size_t k = 0; k < faces.size(); ++k) {
    const Face& f = faces[k];
    if (f.kind != Face::kPlane || std::fabs(f.ax[2]) < 1e-9) continue;
    const double z = PlaneZ(f, x, y);
    // A face no higher here than one found to hold the point cannot raise the top.
    if (z <= top) continue;
    if (PlaneHolds(f, boxes[k], x, y, z)) top = z;
  }
  return top;
}

// The plane faces not standing upright indexed in plan cells, for
// PlanesTop: in each cell the faces whose outline's plan box comes within
// 1e-6 of it (no other face can hold a point of the cell) but for those
// whose region surely holds no point of it, each marked where its region
// surely holds every point of the cell.
struct TopIndex {
  double x0 = 0, y0 = 0, cell = 0.5;
  long nx = 0, ny = 0;
  std::vector<std::vector<std::pair<std::size_t, bool>>> cells;
};

// Whether the plane face's region holds every plan point of the box
// [x0, x1] x [y0, y1] as RegionHolds finds it (1), none of them (0), or
// some may lie either way (-1): the box lies on the face's plane as a
// parallelogram; where no edge or circle comes within 1e-6 of the
// parallelogram's box, each of its points lies inside the region or not as
// its centre does, farther from every edge than any rounding could undo.
int HoldsWhole(const Face& f, double x0, double x1, double y0, double y1) {
  const V3 e2 = Cross(f.ax, f.e1);
  auto onPlane = [&](double x, double y) {
    const double z = PlaneZ(f, x, y);
    const V3 w{x - f.o[0], y - f.o[1], z - f.o[2]};
    return P2{Dot(w, f.e1), Dot(w, e2)};
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double u0 = kInf, u1 = -kInf, v0 = kInf, v1 = -kInf;
  for (const P2& c : {onPlane(x0, y0), onPlane(x1, y0), onPlane(x0, y1), onPlane(x1, y1)})
    u0 = std::min(u0, c[0]), u1 = std::max(u1, c[0]), v0 = std::min(v0, c[1]),
    v1 = std::max(v1, c[1]);
  constexpr double kGap = 1e-6;
  auto meets = [&](double a0, double a1, double b0, double b1) {
    return a0 <= u1 + kGap && a1 >= u0 - kGap && b0 <= v1 + kGap && b1 >= v0 - kGap;
  };
  auto clear = [&](const std::vector<P2>& poly) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P2& a = poly[i];
      const P2& b = poly[i + 1 == poly.size() ? 0 : i + 1];
      if (meets(std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]),
                std::max(a[1], b[1])))
        return false;
    }
    return true;
  };
  if (f.outer.empty() || !clear(f.outer)) return -1;
  for (const auto& h : f.holes)
    if (!clear(h)) return -1;
  for (const auto& c : f.circles)
    if (meets(c[0] - c[2], c[0] + c[2], c[1] - c[2], c[1] + c[2])) return -1;
  const P2 mid{(u0 + u1) / 2, (v0 + v1) / 2};
  bool inside = InPoly(mid, f.outer);
  for (const auto& h : f.holes) inside = inside && !InPoly(mid, h);
  for (const auto& c : f.circles)
    inside = inside && std::hypot(mid[0] - c[0], mid[1] - c[1]) >= c[2];
  return inside ? 1 : 0;
}

TopIndex TopIndexOf(const std::vector<Face>& faces) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  TopIndex g;
  std::vector<std::array<double, 4>> plan;  // each face's outline's plan box
  double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
  for (const Face& f : faces) {
    std::array<double, 4> b{kInf, -kInf, kInf, -kInf};
    const V3 e2 = Cross(f.ax, f.e1);
    for (const P2& q : f.outer) {
      const V3 at = Add(f.o, Add(Mul(f.e1, q[0]), Mul(e2, q[1])));
      b = {std::min(b[0], at[0]), std::max(b[1], at[0]), std::min(b[2], at[1]),
           std::max(b[3], at[1])};
    }
    plan.push_back(b);
    if (f.kind != Face::kPlane || std::fabs(f.ax[2]) < 1e-9) continue;
    if (f.outer.empty()) return g;  // unbounded: no index
    x0 = std::min(x0, b[0]), x1 = std::max(x1, b[1]), y0 = std::min(y0, b[2]),
    y1 = std::max(y1, b[3]);
  }
  if (!(x0 <= x1 && y0 <= y1)) return g;
  g.x0 = x0, g.y0 = y0;
  g.nx = static_cast<long>((x1 - x0) / g.cell) + 1;
  g.ny = static_cast<long>((y1 - y0) / g.cell) + 1;
  g.cells.assign(static_cast<std::size_t>(g.nx * g.ny), {});
  constexpr double kGap = 1e-6;
  for (long j = 0; j < g.ny; ++j) {
    for (long i = 0; i < g.nx; ++i) {
      const double cx0 = x0 + static_cast<double>(i) * g.cell, cx1 = cx0 + g.cell;
      const double cy0 = y0 + static_cast<double>(j) * g.cell, cy1 = cy0 + g.cell;
      for (std::size_t k = 0; k < faces.size(); ++k) {
        const Face& f = faces[k];
        if (f.kind != Face::kPlane || std::fabs(f.ax[2]) < 1e-9) continue;
        const std::array<double, 4>& b = plan[k];
        if (b[0] > cx1 + kGap || b[1] < cx0 - kGap || b[2] > cy1 + kGap || b[3] < cy0 - kGap)
          continue;
        const int holds = HoldsWhole(f, cx0, cx1, cy0, cy1);
        if (holds != 0) g.cells[static_cast<std::size_t>(j * g.nx + i)].push_back({k, holds == 1});
      }
    }
  }
  return g;
}

// PlanesTop through the index: the faces of the point's cell alone, and
// those that hold the whole cell without the test of their region.
double PlanesTopIndexed(const std::vector<Face>& faces,
                        const std::vector<std::array<double, 4>>& boxes, const TopIndex& g,
                        double x, double y) {
  const double u = (x - g.x0) / g.cell, v = (y - g.y0) / g.cell;
  if (!(u >= 0 && v >= 0 && u < static_cast<double>(g.nx) && v < static_cast<double>(g.ny)))
    return PlanesTop(faces, boxes, x, y);
  const auto& list =
      g.cells[static_cast<std::size_t>(static_cast<long>(v) * g.nx + static_cast<long>(u))];
  double top = kNoMaterial;
  for (const auto& [k, whole] : list) {
    const Face& f = faces[k];
    const double z = PlaneZ(f, x, y);
    if (z <= top) continue;
    if (whole) {
      top = z;
      continue;
    }
    if (PlaneHolds(f, boxes[k], x, y, z)) top = z;
  }
  return top;
}

std::function<double(double, double)> PlanesTopOf(const std::vector<Face>& faces) {
  auto index = std::make_shared<const TopIndex>(TopIndexOf(faces));
  return [faces, boxes = OutlineBoxes(faces), index](double x, double y) {
    return PlanesTopIndexed(faces, boxes, *index, x, y);
  };
}

}  // namespace

Part Boss() {
  Part p;
  p.name = "boss";
  Region g{{}, &p, {}, {}};
  const std::array<double, 4> block{-30, 30, -20, 20}, box{-10, 10, -6, 6};
  PlateWithBox(&g, block, box, kBossTop, 0.0);
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < block[0] || x > block[1] || y < block[2] || y > block[3]) return kNoMaterial;
    return x > box[0] && x < box[1] && y > box[2] && y < box[3] ? kBossTop : 0.0;
  };
  return p;
}

Part Pocket(double inset) {
  Part p;
  p.name = inset > 0 ? "slanted pocket" : "pocket";
  const auto& block = pocket::kBlock;
  const auto& open = pocket::kOpen;
  Region g{{}, &p, {}, {}};
  PlateWithBox(&g, block, open, pocket::kFloor, inset);
  // The vertical pocket is the pocket case's own region; the faces in
  // closed form are the same.
  p.region = inset > 0 ? g.Finish() : pocket::Region();
  const double depth = pocket::kTop - pocket::kFloor;
  p.height = [=](double x, double y) {
    if (x < block[0] || x > block[1] || y < block[2] || y > block[3]) return kNoMaterial;
    const double a = std::min({x - open[0], open[1] - x, y - open[2], open[3] - y});
    if (a <= 0) return pocket::kTop;
    if (inset <= 0 || a >= inset) return pocket::kFloor;
    return pocket::kTop - depth * a / inset;
  };
  return p;
}

Part PlateWithHoles(const std::vector<std::array<double, 3>>& holes) {
  Part p;
  p.name = "plate with holes";
  Region g{{}, &p, {}, {}};
  const std::int32_t f = PlaneFace(&g, Corners(0, 60, 0, 40, 0), Vtxs(&g, 4), {0, 0, 1}, holes);
  for (const auto& h : holes) {
    const std::int32_t a = g.Vtx(), b = g.Vtx();
    const auto arcs = Circle(&g, {h[0], h[1], 0}, h[2], a, b);
    g.b.Loop(f, {{arcs[1], 2}, {arcs[0], 2}});
  }
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < 0 || x > 60 || y < 0 || y > 40) return kNoMaterial;
    for (const auto& h : holes)
      if (std::hypot(x - h[0], y - h[1]) < h[2]) return kNoMaterial;
    return 0.0;
  };
  return p;
}

namespace {

// A round boss's wall about the vertical axis through (cx, cy), radius r,
// from z0 to its level top at h: its foot and its rim, each two half arcs
// between the vertices at angles 0 and pi, counter-clockwise seen from
// above.
struct RoundWall {
  double cx, cy, r, z0, h;
  std::int32_t f0, f1, t0, t1;
  std::array<std::int32_t, 2> foot, rim;
};

RoundWall RoundWallEdges(Region* g, double cx, double cy, double r, double z0, double h) {
  RoundWall w{cx, cy, r, z0, h, g->Vtx(), g->Vtx(), g->Vtx(), g->Vtx(), {}, {}};
  w.foot = Circle(g, {cx, cy, z0}, r, w.f0, w.f1);
  w.rim = Circle(g, {cx, cy, h}, r, w.t0, w.t1);
  return w;
}

// The wall's faces and the top's, on its edges.
void RoundWallFaces(Region* g, const RoundWall& w) {
  const double cx = w.cx, cy = w.cy, r = w.r, z0 = w.z0, h = w.h;
  // The wall in two half faces, each with its frame turned to its half so
  // that its loop never crosses the seam of the angles: its loop runs the
  // foot's arc forwards, up the side at angle pi, back along the rim, down
  // the side at angle 0 (counter-clockwise in angle and height).
  const V3 f0p{cx + r, cy, z0}, f1p{cx - r, cy, z0}, t0p{cx + r, cy, h}, t1p{cx - r, cy, h};
  for (int k = 0; k < 2; ++k) {
    const double s = k == 0 ? 1.0 : -1.0;
    entenc::Cyl c{};
    c.revlv = 1;
    c.box = {cx - r, cx + r, cy - r, cy + r, z0, h};
    c.xvec = {s, 0, 0};
    c.yvec = {0, s, 0};
    c.zvec = {0, 0, 1};
    c.cntr = {cx, cy, z0};
    c.length = h - z0;
    c.radius = r;
    c.sang = 0;
    c.eang = kPi;
    c.srfnrm = {0, 0, 1};
    const std::int32_t f = g->Face(340, entenc::cyl(c));
    const std::size_t i = static_cast<std::size_t>(k);
    if (k == 0)
      g->b.Loop(f, {{w.foot[i], 1}, g->Line(w.f1, f1p, w.t1, t1p), {w.rim[i], 2},
                    g->Line(w.t0, t0p, w.f0, f0p)});
    else
      g->b.Loop(f, {{w.foot[i], 1}, g->Line(w.f0, f0p, w.t0, t0p), {w.rim[i], 2},
                    g->Line(w.t1, t1p, w.f1, f1p)});
  }
  Face wall;
  wall.kind = Face::kCylinder;
  wall.o = {cx, cy, z0};
  wall.ax = {0, 0, 1};
  wall.e1 = {1, 0, 0};
  wall.r = r;
  wall.a0 = 0;
  wall.a1 = 2 * kPi;
  wall.b0 = 0;
  wall.b1 = h - z0;
  g->part->faces.push_back(wall);
  // The round top: a plane face whose loop is the rim; in closed form its
  // region is a polygon of 1440 corners on the rim (within 2e-5 of it; the
  // wall's top edge is the rim itself).
  entenc::Pln pl{};
  pl.box = {cx - r, cx + r, cy - r, cy + r, h, h};
  pl.pnt = {cx, cy, h};
  pl.nrm = {0, 0, 1};
  pl.srfnrm = {0, 0, 1};
  const std::int32_t top = g->Face(310, entenc::pln(pl));
  g->b.Loop(top, {{w.rim[0], 1}, {w.rim[1], 1}});
  Face tf;
  tf.kind = Face::kPlane;
  tf.o = {cx, cy, h};
  for (int k = 0; k < 1440; ++k)
    tf.outer.push_back({r * std::cos(k * kPi / 720), r * std::sin(k * kPi / 720)});
  g->part->faces.push_back(tf);
}

}  // namespace

Part RoundBoss() { return RoundBoss(kRoundBossX, kRoundBossY); }

Part RoundBoss(double cx, double cy) {
  Part p = RoundBosses({0, 40, 0, 40}, {{cx, cy, kRoundBossR}}, kRoundBossTop);
  p.name = "round boss";
  return p;
}

Part RoundBosses(const std::array<double, 4>& block, const std::vector<std::array<double, 3>>& bosses,
                 double h) {
  Part p;
  p.name = "round bosses";
  Region g{{}, &p, {}, {}};
  const std::int32_t plate =
      PlaneFace(&g, Corners(block[0], block[1], block[2], block[3], 0), Vtxs(&g, 4), {0, 0, 1},
                bosses);
  for (const auto& [cx, cy, r] : bosses) {
    const RoundWall w = RoundWallEdges(&g, cx, cy, r, 0, h);
    g.b.Loop(plate, {{w.foot[1], 2}, {w.foot[0], 2}});
    RoundWallFaces(&g, w);
  }
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < block[0] || x > block[1] || y < block[2] || y > block[3]) return kNoMaterial;
    for (const auto& [cx, cy, r] : bosses)
      if (std::hypot(x - cx, y - cy) <= r) return h;
    return 0.0;
  };
  return p;
}

Part BlendedBoss() {
  Part p;
  p.name = "round boss with a blend";
  Region g{{}, &p, {}, {}};
  constexpr double cx = kRoundBossX, cy = kRoundBossY, r = kRoundBossR, h = kRoundBossTop;
  constexpr double rf = kBlendR, rb = r + rf;  // the blend's radius, its foot's
  const std::int32_t plate =
      PlaneFace(&g, Corners(0, 40, 0, 40, 0), Vtxs(&g, 4), {0, 0, 1}, {{cx, cy, rb}});
  // The plate's hole; the blend's own edges: its foot and its top (the
  // wall's foot) in halves from angle 0 to pi and on, and the profiles at
  // angles 0 and pi, each from the foot up to the wall.
  {
    const std::int32_t a = g.Vtx(), b = g.Vtx();
    const auto hole = Circle(&g, {cx, cy, 0}, rb, a, b);
    g.b.Loop(plate, {{hole[1], 2}, {hole[0], 2}});
  }
  const std::int32_t f0 = g.Vtx(), f1 = g.Vtx(), w0 = g.Vtx(), w1 = g.Vtx();
  const auto foot = Circle(&g, {cx, cy, 0}, rb, f0, f1);
  const auto top = Circle(&g, {cx, cy, rf}, r, w0, w1);
  const std::array<std::int32_t, 2> profile = {
      g.b.Arc({cx + rb, cy, rf}, {0, 1, 0}, rf, {cx + rb, cy, 0}, {cx + r, cy, rf}, f0, w0, 0),
      g.b.Arc({cx - rb, cy, rf}, {0, -1, 0}, rf, {cx - rb, cy, 0}, {cx - r, cy, rf}, f1, w1, 0)};
  for (std::size_t k = 0; k < 2; ++k) {
    entenc::Rev rv{};
    rv.crvno = g.b.topo.edges[static_cast<std::size_t>(profile[k]) - 1].curve;
    rv.box = {cx - rb, cx + rb, cy - rb, cy + rb, 0, rf};
    rv.revlv = 1;
    rv.axpnt = {cx, cy, 0};
    rv.axvec = {0, 0, 1};
    rv.sang = 0;
    rv.eang = kPi;
    rv.srfnrm = {0, 0, 1};
    const std::int32_t f = g.Face(330, entenc::rev_file(rv, nullptr));
    g.b.Loop(f, {{foot[k], 1}, {profile[1 - k], 1}, {top[k], 2}, {profile[k], 2}});
  }
  Face bf;
  bf.kind = Face::kTorus;
  bf.o = {cx, cy, rf};
  bf.r = rf;
  bf.r2 = rb;
  bf.a0 = 0;
  bf.a1 = 2 * kPi;
  bf.b0 = kPi;  // the wall's foot, towards the axis
  bf.b1 = 3 * kPi / 2;  // the floor
  p.faces.push_back(bf);
  // The wall from the blend up, with edges of its own.
  RoundWallFaces(&g, RoundWallEdges(&g, cx, cy, r, rf, h));
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < 0 || x > 40 || y < 0 || y > 40) return kNoMaterial;
    const double rho = std::hypot(x - cx, y - cy);
    if (rho <= r) return h;
    if (rho >= rb) return 0.0;
    return rf - std::sqrt(std::max(0.0, rf * rf - (rb - rho) * (rb - rho)));
  };
  return p;
}

Part Ramp() {
  Part p;
  p.name = "ramp";
  Region g{{}, &p, {}, {}};
  constexpr double h = kRampTop;
  // Corners at y 0, 10, 20 and 30, x 0 and 40.
  const std::vector<std::int32_t> v = Vtxs(&g, 8);
  const V3 a0{0, 0, 0}, b0{40, 0, 0}, a1{0, 10, 0}, b1{40, 10, 0};
  const V3 a2{0, 20, h}, b2{40, 20, h}, a3{0, 30, h}, b3{40, 30, h};
  PlaneFace(&g, {a0, b0, b1, a1}, {v[0], v[1], v[3], v[2]}, {0, 0, 1});
  PlaneFace(&g, {a1, b1, b2, a2}, {v[2], v[3], v[5], v[4]}, Unit({0, -h, 10}));
  PlaneFace(&g, {a2, b2, b3, a3}, {v[4], v[5], v[7], v[6]}, {0, 0, 1});
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

const Plan kLOpening = {{0, 0}, {60, 0}, {60, 20}, {40, 20}, {40, 40}, {0, 40}};
const Plan kLFloor = {{5, 5}, {55, 5}, {55, 15}, {35, 15}, {35, 35}, {5, 35}};

Part LPocket45() {
  Part p;
  p.name = "L pocket with 45 degree walls";
  Region g{{}, &p, {}, {}};
  std::vector<V3> po, pf;
  for (const P2& q : kLOpening) po.push_back({q[0], q[1], 0});
  for (const P2& q : kLFloor) pf.push_back({q[0], q[1], -5});
  PlateWithOpening(&g, {-10, 70, -10, 50}, po, pf, -5);
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

namespace {

// A concave fillet of radius r between a floor and a wall: the quarter of
// the cylinder about the level line from o along the unit t, len long,
// from angle 0 straight below the line (the floor's edge) to pi / 2
// towards the unit level d (the wall's foot). Concave: like the trough,
// its loop runs the same way as the floor's and the wall's along the
// shared lines, so it has edges of its own.
void ConcaveFillet(Region* g, const V3& o, const V3& t, const V3& d, double r, double len) {
  const V3 e = Add(o, Mul(t, len));
  const V3 f0 = Sub(o, {0, 0, r}), w0 = Add(o, Mul(d, r));
  const V3 f1 = Sub(e, {0, 0, r}), w1 = Add(e, Mul(d, r));
  entenc::Cyl c{};
  c.revlv = 1;
  c.box = {std::min({f0[0], w0[0], f1[0], w1[0]}), std::max({f0[0], w0[0], f1[0], w1[0]}),
           std::min({f0[1], w0[1], f1[1], w1[1]}), std::max({f0[1], w0[1], f1[1], w1[1]}),
           f0[2], o[2]};
  c.xvec = {0, 0, -1};
  c.yvec = d;
  c.zvec = t;
  c.cntr = o;
  c.length = len;
  c.radius = r;
  c.sang = 0;
  c.eang = kPi / 2;
  c.srfnrm = {0, 0, 1};
  const std::int32_t f = g->Face(340, entenc::cyl(c));
  const std::vector<std::int32_t> u = Vtxs(g, 4);
  const std::int32_t arc0 = g->b.Arc(o, t, r, f0, w0, u[0], u[1], 0);
  const std::int32_t arc1 = g->b.Arc(e, t, r, f1, w1, u[2], u[3], 0);
  g->b.Loop(f, {{arc0, 1}, g->Line(u[1], w0, u[3], w1), {arc1, 2}, g->Line(u[2], f1, u[0], f0)});
  Face cf;
  cf.kind = Face::kCylinder;
  cf.o = o;
  cf.ax = t;
  cf.e1 = {0, 0, -1};  // e2 = ax x e1 = d
  cf.r = r;
  cf.a0 = 0;
  cf.a1 = kPi / 2;
  cf.b0 = 0;
  cf.b1 = len;
  g->part->faces.push_back(cf);
}

}  // namespace

Part Fillet() {
  Part p;
  p.name = "fillet";
  Region g{{}, &p, {}, {}};
  constexpr double len = 40, foot = 18, wall = 20, r = 2, top = 10, back = 30;
  const std::vector<std::int32_t> v = Vtxs(&g, 10);
  const V3 f0{0, 0, 0}, f1{len, 0, 0}, f2{len, foot, 0}, f3{0, foot, 0};
  const V3 w0{0, wall, r}, w1{len, wall, r}, w2{len, wall, top}, w3{0, wall, top};
  const V3 t2{len, back, top}, t3{0, back, top};
  PlaneFace(&g, {f0, f1, f2, f3}, {v[0], v[1], v[2], v[3]}, {0, 0, 1});
  PlaneFace(&g, {w0, w1, w2, w3}, {v[4], v[5], v[6], v[7]}, {0, -1, 0});
  PlaneFace(&g, {w3, w2, t2, t3}, {v[7], v[6], v[8], v[9]}, {0, 0, 1});
  // The fillet about the line y 18, z 2 along +x.
  ConcaveFillet(&g, {0, foot, r}, {1, 0, 0}, {0, 1, 0}, r, len);
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < 0 || x > len || y < 0 || y > back) return kNoMaterial;
    if (y <= foot) return 0.0;
    if (y < wall) return r - std::sqrt(std::max(0.0, r * r - (y - foot) * (y - foot)));
    return top;
  };
  return p;
}

Part Slot() {
  Part p;
  p.name = "slot";
  Region g{{}, &p, {}, {}};
  PlateWithBox(&g, {0, 40, 0, 30}, {5, 35, 13, 17}, -3, 0.0);
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

Part HipRoof() {
  Part p;
  p.name = "hip roof";
  Region g{{}, &p, {}, {}};
  const std::vector<std::int32_t> v = Vtxs(&g, 6);
  const V3 c0{0, 0, 0}, c1{40, 0, 0}, c2{40, 30, 0}, c3{0, 30, 0};
  const V3 r0{15, 15, 7.5}, r1{25, 15, 7.5};
  // Two trapezoids along the long sides, two triangles at the ends, each
  // counter-clockwise seen from above.
  PlaneFace(&g, {c0, c1, r1, r0}, {v[0], v[1], v[5], v[4]}, Unit({0, -1, 2}));
  PlaneFace(&g, {c1, c2, r1}, {v[1], v[2], v[5]}, Unit({1, 0, 2}));
  PlaneFace(&g, {c2, c3, r0, r1}, {v[2], v[3], v[4], v[5]}, Unit({0, 1, 2}));
  PlaneFace(&g, {c3, c0, r0}, {v[3], v[0], v[4]}, Unit({-1, 0, 2}));
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

Part SteppedPlate() {
  Part p;
  p.name = "stepped plate";
  Region g{{}, &p, {}, {}};
  // Levels of 15 along x, each 3 above the one before; each step's wall
  // faces -x, its foot the lower level's edge, its top the upper's.
  const std::vector<std::int32_t> v = Vtxs(&g, 12);
  auto id = [&](int level, int corner) { return v[static_cast<std::size_t>(4 * level + corner)]; };
  for (int k = 0; k < 3; ++k) {
    const double x0 = 15.0 * k, x1 = x0 + 15, z = 3.0 * k;
    // Corners: (x0, 0), (x1, 0), (x1, 30), (x0, 30); the lower corners of a
    // level's far side are the next wall's foot.
    PlaneFace(&g, Corners(x0, x1, 0, 30, z), {id(k, 0), id(k, 1), id(k, 2), id(k, 3)}, {0, 0, 1});
    if (k == 2) break;
    const V3 a{x1, 0, z}, b{x1, 30, z}, c{x1, 30, z + 3}, d{x1, 0, z + 3};
    // The next level's near corners stand on top of the wall.
    PlaneFace(&g, {b, a, d, c}, {id(k, 2), id(k, 1), id(k + 1, 0), id(k + 1, 3)}, {-1, 0, 0});
  }
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

Part ExampleCylinder() {
  using C = excase::CylinderCase;
  Part p;
  p.name = "example cylinder";
  Face f;
  f.kind = Face::kCylinder;
  f.ax = {0, 1, 0};
  f.e1 = {0, 0, 1};  // e2 = ax x e1 = (1, 0, 0): angles from the top towards +x
  f.r = C::kRadius;
  f.a0 = -C::kHalfAngle * kPi / 180;
  f.a1 = C::kHalfAngle * kPi / 180;
  f.b0 = 0;
  f.b1 = C::kLength;
  p.faces.push_back(f);
  p.region = excase::CylinderRegion();
  p.height = [](double x, double y) {
    const double half = C::kRadius * std::sin(C::kHalfAngle * kPi / 180);
    if (y < 0 || y > C::kLength || std::fabs(x) > half) return kNoMaterial;
    return std::sqrt(C::kRadius * C::kRadius - x * x);
  };
  return p;
}

namespace {

// A floor plane z = slope x over `block` with box bosses (plan boxes x0,
// x1, y0, y1) standing on it to the level top z `top`: the floor has a
// hole for each boss's foot, each boss four vertical walls facing out and
// its top.
void FloorWithBoxes(Region* g, const std::array<double, 4>& block, double slope,
                    const std::vector<std::array<double, 4>>& boxes, double top) {
  auto on = [&](double x, double y) { return V3{x, y, slope * x}; };
  const std::vector<V3> pb = {on(block[0], block[2]), on(block[1], block[2]),
                              on(block[1], block[3]), on(block[0], block[3])};
  const std::int32_t floor = PlaneFace(g, pb, Vtxs(g, 4), Unit({-slope, 0, 1}));
  struct Boss {
    std::vector<V3> foot, cap;
    std::vector<std::int32_t> vf, vt;
  };
  std::vector<Boss> bosses;
  // The holes first, while the floor is the last face in closed form.
  for (const auto& b : boxes) {
    Boss q;
    q.foot = {on(b[0], b[2]), on(b[1], b[2]), on(b[1], b[3]), on(b[0], b[3])};
    q.cap = Corners(b[0], b[1], b[2], b[3], top);
    q.vf = Vtxs(g, 4);
    q.vt = Vtxs(g, 4);
    PolygonHole(g, floor, q.foot, q.vf);
    bosses.push_back(q);
  }
  for (const Boss& q : bosses) {
    PlaneFace(g, q.cap, q.vt, {0, 0, 1});
    for (std::size_t a = 0; a < 4; ++a) {
      const std::size_t b = (a + 1) % 4;
      const std::vector<V3> w = {q.foot[a], q.foot[b], q.cap[b], q.cap[a]};
      PlaneFace(g, w, {q.vf[a], q.vf[b], q.vt[b], q.vt[a]},
                Unit(Cross(Sub(w[1], w[0]), Sub(w[3], w[0]))));
    }
  }
}

Part BoxesOnFloor(const char* name, const std::array<double, 4>& block, double slope,
                  const std::vector<std::array<double, 4>>& boxes, double top) {
  Part p;
  p.name = name;
  Region g{{}, &p, {}, {}};
  FloorWithBoxes(&g, block, slope, boxes, top);
  p.region = g.Finish();
  const std::vector<Face> faces = p.faces;
  p.height = PlanesTopOf(faces);
  return p;
}

// The points of the arc about c of radius r from angle t0 to t1, its ends
// included, `steps` chords apart.
void ArcPoints(Plan* p, const P2& c, double r, double t0, double t1, int steps) {
  for (int k = 0; k <= steps; ++k) {
    const double t = t0 + (t1 - t0) * k / steps;
    p->push_back({c[0] + r * std::cos(t), c[1] + r * std::sin(t)});
  }
}

// A level plane face in closed form at height z, its outline in plan.
Face LevelFace(double z, Plan outline) {
  Face f;
  f.kind = Face::kPlane;
  f.o = {0, 0, z};
  f.outer = std::move(outline);
  return f;
}

std::int32_t LevelPlaneEnt(Region* g, const std::array<double, 4>& box, double z) {
  entenc::Pln pl{};
  pl.box = {box[0], box[1], box[2], box[3], z, z};
  pl.pnt = {box[0], box[2], z};
  pl.nrm = {0, 0, 1};
  pl.srfnrm = {0, 0, 1};
  return g->Face(310, entenc::pln(pl));
}

}  // namespace

Part SlopedFloorIsland() {
  return BoxesOnFloor("sloped floor with an island", {0, 40, 0, 30},
                      std::tan(kSlopedFloorDeg * kPi / 180), {kSlopedIsland}, kSlopedIslandTop);
}

Part TwoIslands() {
  return BoxesOnFloor("two islands", {0, 54, 0, 40}, 0.0, {kIslandA, kIslandB}, kIslandTop);
}

Part ThinRib() { return BoxesOnFloor("thin rib", {0, 40, 0, 30}, 0.0, {kRib}, kRibTop); }

Part FilletedPocket() {
  Part p;
  p.name = "pocket with fillets";
  Region g{{}, &p, {}, {}};
  constexpr double top = kFPocketTop, rv = kFPocketCornerR, rf = kFPocketFloorR;
  constexpr double x1 = kFPocketX, y1 = kFPocketY;
  constexpr int kSteps = 360;  // chords of a quarter arc in closed form
  const std::array<double, 4> block{-10, x1 + 10, -10, y1 + 10};
  // Wall k: its normal into the pocket, its foot running from a to b
  // (along z x n); corner k, the vertical fillet's axis, follows it.
  const std::array<V3, 4> n = {V3{0, 1, 0}, V3{1, 0, 0}, V3{0, -1, 0}, V3{-1, 0, 0}};
  const std::array<P2, 4> a = {P2{x1 - rv, 0}, P2{0, rv}, P2{rv, y1}, P2{x1, y1 - rv}};
  const std::array<P2, 4> b = {P2{rv, 0}, P2{0, y1 - rv}, P2{x1 - rv, y1}, P2{x1, rv}};
  const std::array<P2, 4> c = {P2{rv, rv}, P2{rv, y1 - rv}, P2{x1 - rv, y1 - rv}, P2{x1 - rv, rv}};
  // Corner k's quarter, counter-clockwise from the next wall's start.
  const std::array<double, 4> alpha = {kPi, kPi / 2, 0, 3 * kPi / 2};
  auto at = [](const P2& q, double z) { return V3{q[0], q[1], z}; };
  auto dir = [](double t) { return V3{std::cos(t), std::sin(t), 0}; };
  auto plus = [](const P2& q, const V3& v, double s) { return P2{q[0] + s * v[0], q[1] + s * v[1]}; };

  // The top: the block less the opening (its closed form in two halves,
  // below and above y1 / 2, each a simple polygon).
  const std::int32_t topEnt = LevelPlaneEnt(&g, block, top);
  {
    const std::int32_t f = topEnt;
    const std::vector<std::int32_t> vb = Vtxs(&g, 4);
    const std::vector<V3> pb = Corners(block[0], block[1], block[2], block[3], top);
    std::vector<excase::Use> outer;
    for (std::size_t i = 0; i < 4; ++i) outer.push_back(g.Line(vb[i], pb[i], vb[(i + 1) % 4], pb[(i + 1) % 4]));
    g.b.Loop(f, outer);
  }
  // The wall tops' vertices, shared by the top and the walls.
  const std::vector<std::int32_t> ta = Vtxs(&g, 4), tb = Vtxs(&g, 4);
  {
    // The opening's loop, clockwise seen from above: each wall's top from
    // a to b, then the corner's arc.
    std::vector<excase::Use> hole;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t m = (k + 1) % 4;
      hole.push_back(g.Line(ta[k], at(a[k], top), tb[k], at(b[k], top)));
      hole.push_back({g.b.Arc(at(c[k], top), {0, 0, -1}, rv, at(b[k], top), at(a[m], top), tb[k],
                              ta[m], 0),
                      1});
    }
    g.b.Loop(topEnt, hole);
    const double ym = y1 / 2;
    Plan lower = {{block[0], block[2]}, {block[1], block[2]}, {block[1], ym}, {x1, ym}};
    ArcPoints(&lower, c[3], rv, 0, -kPi / 2, kSteps);
    ArcPoints(&lower, c[0], rv, -kPi / 2, -kPi, kSteps);
    lower.push_back({0, ym});
    lower.push_back({block[0], ym});
    Plan upper = {{block[0], ym}, {0, ym}};
    ArcPoints(&upper, c[1], rv, kPi, kPi / 2, kSteps);
    ArcPoints(&upper, c[2], rv, kPi / 2, 0, kSteps);
    upper.push_back({x1, ym});
    upper.push_back({block[1], ym});
    upper.push_back({block[1], block[3]});
    upper.push_back({block[0], block[3]});
    p.faces.push_back(LevelFace(top, lower));
    p.faces.push_back(LevelFace(top, upper));
  }
  // The floor: the opening inset by the floor fillets' radius, its corners
  // rounded by rv - rf where the corner pieces meet it.
  {
    const double rc = rv - rf;
    const std::int32_t f = LevelPlaneEnt(&g, {rf, x1 - rf, rf, y1 - rf}, 0);
    std::vector<excase::Use> cw;  // clockwise seen from above, as the opening's loop
    const std::vector<std::int32_t> va = Vtxs(&g, 4), vb = Vtxs(&g, 4);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t m = (k + 1) % 4;
      const V3 p0 = at(plus(a[k], n[k], rf), 0), p1 = at(plus(b[k], n[k], rf), 0);
      const V3 q0 = at(plus(a[m], n[m], rf), 0);
      cw.push_back(g.Line(va[k], p0, vb[k], p1));
      cw.push_back({g.b.Arc(at(c[k], 0), {0, 0, -1}, rc, p1, q0, vb[k], va[m], 0), 1});
    }
    std::vector<excase::Use> ccw;
    for (auto it = cw.rbegin(); it != cw.rend(); ++it) ccw.push_back({it->edge, it->dir == 1 ? 2 : 1});
    g.b.Loop(f, ccw);
    Plan floor;
    for (std::size_t j = 0; j < 4; ++j) {
      // Counter-clockwise: the corners 3, 2, 1 and 0 in turn.
      const std::size_t k = 3 - j;
      ArcPoints(&floor, c[k], rc, alpha[k], alpha[k] + kPi / 2, kSteps);
    }
    p.faces.push_back(LevelFace(0, floor));
  }
  // The floor fillets along the walls' feet: concave, with edges of their
  // own (their loops run the same way as their neighbours' along the
  // shared lines). Angle 0 straight down, pi / 2 towards the wall.
  for (std::size_t k = 0; k < 4; ++k) {
    ConcaveFillet(&g, at(plus(a[k], n[k], rf), rf), Cross({0, 0, 1}, n[k]), Mul(n[k], -1), rf,
                  std::hypot(b[k][0] - a[k][0], b[k][1] - a[k][1]));
  }
  // The corner pieces: a quarter of the torus about corner k's axis, tube
  // centres rv - rf from it at height rf, tube radius rf, from the vertical
  // fillet's foot (outward) down to the floor; edges of their own.
  for (std::size_t k = 0; k < 4; ++k) {
    const double rc = rv - rf;
    const V3 e0 = dir(alpha[k]), e1 = dir(alpha[k] + kPi / 2);
    const std::vector<std::int32_t> v = Vtxs(&g, 4);
    const V3 w0 = at(plus(c[k], e0, rv), rf), f0 = at(plus(c[k], e0, rc), 0);
    const V3 w1 = at(plus(c[k], e1, rv), rf), f1 = at(plus(c[k], e1, rc), 0);
    const std::int32_t gen =
        g.b.Arc(at(plus(c[k], e0, rc), rf), Cross({0, 0, 1}, e0), rf, w0, f0, v[0], v[1], 0);
    entenc::Rev rv2{};
    rv2.crvno = g.b.topo.edges[static_cast<std::size_t>(gen) - 1].curve;
    rv2.box = {c[k][0] - rv, c[k][0] + rv, c[k][1] - rv, c[k][1] + rv, 0, rf};
    rv2.revlv = 1;
    rv2.axpnt = at(c[k], 0);
    rv2.axvec = {0, 0, 1};
    rv2.sang = 0;
    rv2.eang = kPi / 2;
    rv2.srfnrm = {0, 0, 1};
    const std::int32_t f = g.Face(330, entenc::rev_file(rv2, nullptr));
    const std::int32_t far =
        g.b.Arc(at(plus(c[k], e1, rc), rf), Cross({0, 0, 1}, e1), rf, w1, f1, v[2], v[3], 0);
    const std::int32_t outer = g.b.Arc(at(c[k], rf), {0, 0, 1}, rv, w0, w1, v[0], v[2], 0);
    const std::int32_t inner = g.b.Arc(at(c[k], 0), {0, 0, 1}, rc, f0, f1, v[1], v[3], 0);
    g.b.Loop(f, {{outer, 1}, {far, 1}, {inner, 2}, {gen, 2}});
    Face tf;
    tf.kind = Face::kTorus;
    tf.o = at(c[k], rf);
    tf.r = rf;
    tf.r2 = rc;
    tf.a0 = alpha[k];
    tf.a1 = alpha[k] + kPi / 2;
    tf.b0 = -kPi / 2;
    tf.b1 = 0;
    p.faces.push_back(tf);
  }
  // The walls, from the floor fillets' tops to the top.
  for (std::size_t k = 0; k < 4; ++k) {
    const std::vector<std::int32_t> vf = Vtxs(&g, 2);
    PlaneFace(&g, {at(a[k], rf), at(b[k], rf), at(b[k], top), at(a[k], top)},
              {vf[0], vf[1], tb[k], ta[k]}, n[k]);
  }
  // The vertical fillets in the corners: concave, edges of their own; the
  // loop runs the foot's arc forwards, up, back along the rim, down.
  for (std::size_t k = 0; k < 4; ++k) {
    const double t0 = alpha[k];
    entenc::Cyl cy{};
    cy.revlv = 1;
    cy.box = {c[k][0] - rv, c[k][0] + rv, c[k][1] - rv, c[k][1] + rv, rf, top};
    cy.xvec = dir(t0);
    cy.yvec = dir(t0 + kPi / 2);
    cy.zvec = {0, 0, 1};
    cy.cntr = at(c[k], rf);
    cy.length = top - rf;
    cy.radius = rv;
    cy.sang = 0;
    cy.eang = kPi / 2;
    cy.srfnrm = {0, 0, 1};
    const std::int32_t f = g.Face(340, entenc::cyl(cy));
    const std::vector<std::int32_t> v = Vtxs(&g, 4);
    const V3 p0 = at(plus(c[k], dir(t0), rv), rf), p1 = at(plus(c[k], dir(t0 + kPi / 2), rv), rf);
    const V3 q0 = at(plus(c[k], dir(t0), rv), top), q1 = at(plus(c[k], dir(t0 + kPi / 2), rv), top);
    const std::int32_t foot = g.b.Arc(at(c[k], rf), {0, 0, 1}, rv, p0, p1, v[0], v[1], 0);
    const std::int32_t rim = g.b.Arc(at(c[k], top), {0, 0, 1}, rv, q0, q1, v[3], v[2], 0);
    g.b.Loop(f, {{foot, 1}, g.Line(v[1], p1, v[2], q1), {rim, 2}, g.Line(v[3], q0, v[0], p0)});
    Face cf;
    cf.kind = Face::kCylinder;
    cf.o = at(c[k], rf);
    cf.ax = {0, 0, 1};
    cf.e1 = {1, 0, 0};
    cf.r = rv;
    cf.a0 = t0;
    cf.a1 = t0 + kPi / 2;
    cf.b0 = 0;
    cf.b1 = top - rf;
    p.faces.push_back(cf);
  }
  p.region = g.Finish();
  p.height = [=](double x, double y) {
    if (x < block[0] || x > block[1] || y < block[2] || y > block[3]) return kNoMaterial;
    // Plan distance from the core [rv, x1 - rv] x [rv, y1 - rv]: the
    // opening lies within rv of it, the floor within rv - rf.
    const double dx = std::max({rv - x, 0.0, x - (x1 - rv)});
    const double dy = std::max({rv - y, 0.0, y - (y1 - rv)});
    const double d = std::hypot(dx, dy);
    if (d >= rv) return top;
    const double q = d - (rv - rf);
    if (q <= 0) return 0.0;
    return rf - std::sqrt(std::max(0.0, rf * rf - q * q));
  };
  return p;
}

namespace {

// The polygon as lines of at most 0.5 mm in plan, lifted.
std::vector<std::array<entenc::V3, 2>> Lifted(const Part& p, const Plan& pts, bool closed,
                                              double z) {
  std::vector<std::array<entenc::V3, 2>> lines;
  const std::size_t n = pts.size();
  auto at = [&](double x, double y) { return entenc::V3{x, y, z == kOnPart ? p.height(x, y) : z}; };
  for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const P2& a = pts[i];
    const P2& b = pts[(i + 1) % n];
    const int k =
        std::max(1, static_cast<int>(std::ceil(std::hypot(b[0] - a[0], b[1] - a[1]) / 0.5)));
    for (int j = 0; j < k; ++j) {
      const double s = static_cast<double>(j) / k, t = static_cast<double>(j + 1) / k;
      lines.push_back({at(a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1])),
                       at(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))});
    }
  }
  return lines;
}

}  // namespace

korvan_test::FigModel LoopsArea(const Part& p, const std::vector<Plan>& loops, double z) {
  std::vector<excase::CurveSet> sets;
  for (const Plan& l : loops) sets.push_back({true, Lifted(p, l, true, z)});
  return excase::SetsArea(sets);
}

korvan_test::FigModel RectArea(const Part& p, double x0, double x1, double y0, double y1,
                               double z) {
  return excase::SetsArea({{false, Lifted(p, {{x0, y0}, {x1, y0}}, false, z)},
                           {false, Lifted(p, {{x0, y1}, {x1, y1}}, false, z)},
                           {false, Lifted(p, {{x0, y0}, {x0, y1}}, false, z)},
                           {false, Lifted(p, {{x1, y0}, {x1, y1}}, false, z)}});
}

korvan_test::FigModel GuideArea(const Part& p, const Plan& guide, const Plan& outline, double z) {
  return excase::SetsArea(
      {{false, Lifted(p, guide, false, z)}, {true, Lifted(p, outline, true, z)}});
}

korvan_test::FigModel MdArea(const Part& p, const std::vector<Plan>& guides, const Plan& area,
                             const std::vector<Plan>& removals, double z) {
  std::vector<excase::CurveSet> sets;
  for (const Plan& gd : guides) sets.push_back({false, Lifted(p, gd, false, z)});
  sets.push_back({true, Lifted(p, area, true, z)});
  for (const Plan& r : removals) sets.push_back({true, Lifted(p, r, true, z)});
  return excase::SetsArea(sets);
}

Plan Rect(double x0, double x1, double y0, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::string ParamFile(const Params& c, const std::string& dir) {
  char tol[256];
  std::snprintf(tol, sizeof tol, "TOLERANCE %g\nLINE_MIN 0.01\nLINE_MAX 2.0\n", c.tolerance);
  char cal[512];
  std::snprintf(cal, sizeof cal,
                "DISTANCE %g\nANGLE 0.5\nSEG 0.01\nFACE 0.1\nMESH %g\nDIVMIN 2\nDIVMAX 8\n"
                "THINTYPE ON\nPLYIO OFF\nOUTBND OFF\nFKKDIST 0.01\n",
                c.distance, c.mesh);
  char tool[256];
  std::snprintf(tool, sizeof tool, "TOOLTYPE %s\nDIAMETER %g\n", c.tool.c_str(), c.diameter);
  std::string toolSec = tool;
  if (c.tool == "RADIUS") {
    char er[64];
    std::snprintf(er, sizeof er, "ENDRADIUS %g\n", c.endRadius);
    toolSec += er;
  }
  return "BEGIN_PARAMETER\nCAL_COND_START\n" + std::string(cal) + "CAL_COND_END\nCUT_COND_START\n" +
         tol + "CUT_COND_END\nTOOL_START\n" + toolSec +
         "LENGTH 60.0\nYUUKOU 20.0\nPOSITION CENTER\nVECTOR " + c.vector + "\nTOOL_END\n" +
         "KORVAN_CAL_START " + c.caseName + "\nFILE " + dir +
         "\nAREA area.fig\nREGION region.fig\nTHICK 0.0\nAREA_TYPE " + c.areaType + " " + c.way +
         "\nPITCH_TYPE " + c.pitch + "\nPICK_ORDER NRM\nCL_ARRANGE ON\nPICKFEED " + c.pickfeed +
         "\nPATH_AXIS " + c.axis + "\nBOND_HOLD " + (c.bondHold ? "ON" : "OFF") +
         "\nOFS_SIDE 1WAY\nCORNER " + c.corner +
         "\nPLY_IO OFF\nCREMESH OFF\nDBGPRT OFF\nMEMLOG OFF\n" + c.extra + "KORVAN_CAL_END\n" +
         c.motions + "END_PARAMETER\n";
}

std::string WriteCase(const std::string& dir, const Part& p, const korvan_test::FigModel& area,
                      const Params& c) {
  std::filesystem::create_directories(dir);
  korvan_test::WriteFile(dir + "/region.fig", korvan_test::BuildFigure(p.region));
  korvan_test::WriteFile(dir + "/area.fig", korvan_test::BuildFigure(area));
  const std::string prm = dir + "/param.txt";
  korvan_test::WriteFile(prm, ParamFile(c, dir));
  std::filesystem::remove(dir + "/" + c.caseName);
  return prm;
}

}  // namespace anacase
