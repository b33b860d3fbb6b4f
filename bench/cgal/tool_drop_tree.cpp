// The project's tool drop side by side with an AABB-tree drop (CGAL) of the
// same triangles: a smooth (wavy) and a rough surface on [0, 100]^2 meshed
// with 10^4, 10^5 and 10^6 triangles, parked as the tool-drop benchmark
// parks them; a ball (radius 3), a flat (radius 3) and a bull nose (radius
// 3, corner radius 1) dropped at 1,000 points along a line or scattered
// over the surface in one call. The tree drop walks the tree best first,
// cut off by the best tip height found so far minus the tool's profile at
// the plan distance of a box, and takes the exact contact of the tool with
// each triangle in reach (face, edges, vertices). Each round runs both
// drops; reported per row: us_prj and us_tree (thread CPU microseconds per
// point) and their ratio. The tip heights of the two must agree within
// 1e-6 relative, else the row fails. A last row times the set-up of 10^6
// triangles: parking and the first drop against the tree's build. The plain
// figures need the release build; peak memory is the tool-drop benchmark's
// (no tree beside it).
#include <benchmark/benchmark.h>
#include <time.h>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "bench/bench_tool.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

namespace {

using K = CGAL::Simple_cartesian<double>;
using Tri = K::Triangle_3;
using Tris = std::vector<Tri>;
using Prim = CGAL::AABB_triangle_primitive<K, Tris::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Prim>>;

constexpr std::int32_t kMaxSurfaces = 128;
constexpr int kTile = 70;  // cells per tile side: 9,800 triangles
constexpr int kPoints = 1000;
// DISTANCE 1e-4: the on-patch test of a face touch lets the contact lie up
// to that far outside its triangle, which must stay below the comparison's
// 1e-6.
constexpr double kDistance = 1e-4;
std::int32_t g_first = 0;

double RoughHeight(double x, double y) {
  // The wave with bumps of a few cells and a hash of the plan point.
  const double h = std::sin(12.9898 * x + 78.233 * y) * 43758.5453;
  return BenchWavyHeight(x, y) + 0.5 * std::sin(1.3 * x) * std::sin(1.7 * y) +
         0.4 * (h - std::floor(h) - 0.5);
}

// ---------------------------------------------------------------------------
// The tool: radius R, corner radius r (R ball, 0 flat), kappa = R - r.
// ---------------------------------------------------------------------------

struct Tool {
  double R, r, kap;
  // Height of the tool's surface above its tip at plan distance d <= R.
  double Profile(double d) const {
    if (d <= kap) return 0.0;
    const double e = d - kap;
    return r - std::sqrt(std::max(0.0, r * r - e * e));
  }
  // Its slope there (d < R).
  double Slope(double d) const {
    if (d <= kap) return 0.0;
    const double e = d - kap;
    return e / std::sqrt(std::max(1e-300, r * r - e * e));
  }
};

// Highest tip height of the tool over (px, py) touching segment a-b (its
// inner points; the ends are vertices), or -inf.
double EdgeTip(const Tool& t, double px, double py, const K::Point_3& a, const K::Point_3& b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y(), dz = b.z() - a.z();
  const double ax = a.x() - px, ay = a.y() - py;
  const double L2 = dx * dx + dy * dy;
  if (L2 < 1e-300) return -DBL_MAX;
  // The part of the segment within R in plan: t in [t0, t1].
  const double B = ax * dx + ay * dy, C = ax * ax + ay * ay - t.R * t.R;
  const double disc = B * B - L2 * C;
  if (disc < 0.0) return -DBL_MAX;
  const double sq = std::sqrt(disc);
  const double t0 = std::max(0.0, (-B - sq) / L2), t1 = std::min(1.0, (-B + sq) / L2);
  if (t0 > t1) return -DBL_MAX;
  auto at = [&](double s) {
    const double qx = ax + s * dx, qy = ay + s * dy;
    const double d = std::min(t.R, std::sqrt(qx * qx + qy * qy));
    return a.z() + s * dz - t.Profile(d);
  };
  if (t.r == 0.0) return std::max(at(t0), at(t1));  // flat: linear in s
  if (t.kap == 0.0) {
    // Ball: the circle of the sphere in the edge's vertical plane dropped
    // onto the edge's line.
    const double L = std::sqrt(L2);
    const double u = -B / L;  // plan foot along the edge from a
    const double dd = (ax * dy - ay * dx) / L;
    const double rr = std::sqrt(std::max(0.0, t.R * t.R - dd * dd));
    const double m = dz / L, s1 = std::sqrt(1.0 + m * m);
    const double uc = u + rr * m / s1;  // contact along the edge
    const double s = uc / L;
    if (s <= 0.0 || s >= 1.0) return -DBL_MAX;
    return a.z() + s * dz + rr / s1 - t.R;
  }
  // Bull nose: the tip height along the edge is concave; its top by
  // bisection of the slope.
  auto slope = [&](double s) {
    const double qx = ax + s * dx, qy = ay + s * dy;
    const double d = std::sqrt(qx * qx + qy * qy);
    if (d <= t.kap) return dz;
    if (d >= t.R) return (qx * dx + qy * dy) > 0.0 ? -DBL_MAX : DBL_MAX;
    return dz - t.Slope(d) * (qx * dx + qy * dy) / d;
  };
  double lo = t0, hi = t1;
  if (slope(lo) <= 0.0) return at(lo);
  if (slope(hi) >= 0.0) return at(hi);
  for (int k = 0; k < 200 && hi - lo > 1e-15; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (slope(mid) > 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return at(0.5 * (lo + hi));
}

// Highest tip height of the tool over (px, py) touching triangle T.
double TriTip(const Tool& t, double px, double py, const Tri& T) {
  double best = -DBL_MAX;
  for (int i = 0; i < 3; ++i) {
    const K::Point_3& v = T[i];
    const double d = std::hypot(v.x() - px, v.y() - py);
    if (d <= t.R) best = std::max(best, v.z() - t.Profile(d));
    best = std::max(best, EdgeTip(t, px, py, T[i], T[(i + 1) % 3]));
  }
  // Face: the contact point of the tool with the triangle's plane.
  const K::Point_3 &a = T[0], &b = T[1], &c = T[2];
  double n[3] = {(b.y() - a.y()) * (c.z() - a.z()) - (b.z() - a.z()) * (c.y() - a.y()),
                 (b.z() - a.z()) * (c.x() - a.x()) - (b.x() - a.x()) * (c.z() - a.z()),
                 (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x())};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(len > 0.0)) return best;
  for (double& v : n) v /= n[2] < 0.0 ? -len : len;
  if (n[2] < 1e-12) return best;
  const double s = std::hypot(n[0], n[1]);
  double cx = px, cy = py, lift = 0.0;
  if (s > 1e-15) {
    const double off = t.kap / s + t.r;  // ring radius along the slope, then the corner
    cx = px - off * n[0];
    cy = py - off * n[1];
    lift = t.r * n[2] - t.r;
  }
  // Inside test in plan (the triangle's plan orientation from n[2] > 0).
  auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
    return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
  };
  if (side(a.x(), a.y(), b.x(), b.y(), cx, cy) < 0.0 ||
      side(b.x(), b.y(), c.x(), c.y(), cx, cy) < 0.0 ||
      side(c.x(), c.y(), a.x(), a.y(), cx, cy) < 0.0) {
    return best;
  }
  const double zc = a.z() - (n[0] * (cx - a.x()) + n[1] * (cy - a.y())) / n[2];
  return std::max(best, zc + lift);
}

// The best-first walk of the tree for one point.
struct DropTraits {
  const Tool* t;
  double px, py, best = -DBL_MAX;
  using Priority = double;
  // Upper bound of the tip height over a box: its top minus the profile at
  // its plan distance; false when out of reach.
  bool Bound(const CGAL::Bbox_3& b, double* up) const {
    const double dx = std::max({0.0, b.xmin() - px, px - b.xmax()});
    const double dy = std::max({0.0, b.ymin() - py, py - b.ymax()});
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > t->R) return false;
    *up = b.zmax() - t->Profile(d);
    return *up > best;
  }
  bool go_further() const { return true; }
  template <class Node>
  bool do_intersect(const Tri&, const Node& node) const {
    double up;
    return Bound(node.bbox(), &up);
  }
  template <class Node>
  std::pair<bool, double> do_intersect_with_priority(const Tri&, const Node& node) const {
    double up = 0.0;
    const bool in = Bound(node.bbox(), &up);
    return {in, up};
  }
  void intersection(const Tri&, const Prim& p) {
    const Tri& T = *p.id();
    double up;
    if (!Bound(T.bbox(), &up)) return;
    best = std::max(best, TriTip(*t, px, py, T));
  }
};

// ---------------------------------------------------------------------------
// Models: parked for the project, triangles and tree for the reference.
// ---------------------------------------------------------------------------

struct Model {
  int n = 0;
  bool rough = false;
  BenchTarget tgt;
  Tris tris;
  std::unique_ptr<Tree> tree;
};

Model& Current() {
  static Model m;
  return m;
}

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Thread CPU seconds of the set-up steps: the parking, the first drop (which
// fetches and indexes every tile) and the tree's build.
struct SetUp {
  double park = 0.0, first = 0.0, tree = 0.0;
};

// Parks model n (rough or smooth) and builds its tree, unless it is the one
// held; with times, always anew, the steps timed there.
bool Load(int n, bool rough, SetUp* times = nullptr) {
  Model& m = Current();
  if (times == nullptr && m.n == n && m.rough == rough) return true;
  m.tree.reset();
  m.tris.clear();
  m.n = 0;
  NSapiFilInt();  // forget the meshes of the last model
  const BenchHeight height = rough ? RoughHeight : BenchWavyHeight;
  double park = 0.0;
  if (!BenchParkWavy(n, kTile, g_first, &m.tgt, height, &park)) return false;
  const double h = 100.0 / n;
  auto P = [&](int i, int j) {
    const double x = i * h, y = j * h;
    return K::Point_3(x, y, height(x, y));
  };
  m.tris.reserve(2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      m.tris.emplace_back(P(i, j), P(i + 1, j), P(i + 1, j + 1));
      m.tris.emplace_back(P(i, j), P(i + 1, j + 1), P(i, j + 1));
    }
  }
  double t0 = ThreadSeconds();
  m.tree = std::make_unique<Tree>(m.tris.cbegin(), m.tris.cend());
  m.tree->build();
  const double tree = ThreadSeconds() - t0;
  // The tree is built before the rounds, and so are the project's cached
  // tiles: one drop over the whole surface (a grid 5 apart, the ball
  // reaching 3 about each point) fetches every one of them.
  BenchTool ball(NSPRJ_BALL, 6.0, 0.0, kDistance);
  if (!ball.Ok()) return false;
  std::vector<NSplbfPlyLPnt> grid(21 * 21);
  for (std::size_t k = 0; k < grid.size(); ++k) {
    grid[k].cpntA[0] = 5.0 * static_cast<double>(k % 21);
    grid[k].cpntA[1] = 5.0 * static_cast<double>(k / 21);
  }
  t0 = ThreadSeconds();
  if (NSprjPlyLPnt(&m.tgt.shp, ball.Cal(), 1, static_cast<int>(grid.size()), grid.data()) != 0) return false;
  const double first = ThreadSeconds() - t0;
  if (times != nullptr) *times = SetUp{park, first, tree};
  m.n = n;
  m.rough = rough;
  return true;
}

// The plan points: along the diagonal line of the tool-drop benchmark, or
// scattered over [5, 95]^2.
std::vector<std::pair<double, double>> Points(bool scattered) {
  std::vector<std::pair<double, double>> p(kPoints);
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> u(5.0, 95.0);
  for (int i = 0; i < kPoints; ++i) {
    if (scattered) {
      const double x = u(gen);
      p[static_cast<std::size_t>(i)] = {x, u(gen)};
    } else {
      const double s = 5.0 + 90.0 * i / (kPoints - 1.0);
      p[static_cast<std::size_t>(i)] = {s, 0.3 * s + 30.0};
    }
  }
  return p;
}

enum ToolKind { kBall, kFlat, kBull };

// The two timed sides of a row, each a function of its own so that an
// instruction count can take one side alone (valgrind --tool=callgrind
// --toggle-collect='*DropByProject*' or '*DropByTree*').
[[gnu::noinline]] int DropByProject(Model& m, NSkvnfCalCnd* cal, std::vector<NSplbfPlyLPnt>& pts) {
  return NSprjPlyLPnt(&m.tgt.shp, cal, 1, static_cast<int>(pts.size()), pts.data());
}

[[gnu::noinline]] void DropByTree(const Model& m, const Tool& tool, const std::vector<std::pair<double, double>>& plan,
                                  std::vector<double>& tips) {
  for (std::size_t i = 0; i < plan.size(); ++i) {
    DropTraits tr{&tool, plan[i].first, plan[i].second};
    const K::Triangle_3 q;  // the walk reads only the traits
    m.tree->traversal_with_priority(q, tr);
    tips[i] = tr.best;
  }
}

void BM_DropVsTree(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool rough = state.range(1) != 0;
  const auto kind = static_cast<ToolKind>(state.range(2));
  const bool scattered = state.range(3) != 0;
  if (!Load(n, rough)) {
    state.SkipWithError("parking the model failed");
    return;
  }
  Model& m = Current();
  Tool tool{3.0, kind == kBall ? 3.0 : kind == kBull ? 1.0 : 0.0, 0.0};
  tool.kap = tool.R - tool.r;
  BenchTool shape(kind == kBall ? NSPRJ_BALL : kind == kBull ? NSPRJ_RADIUS : NSPRJ_FLAT,
                  2.0 * tool.R, tool.r, kDistance);
  if (!shape.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  // The project's height is the tip's raised by the tool's offset.
  const double ofs = kind == kBall ? tool.R : kind == kBull ? tool.r : 0.0;
  const auto plan = Points(scattered);
  std::vector<NSplbfPlyLPnt> pts(kPoints);
  std::vector<double> tips(kPoints);
  double tPrj = 0.0, tTree = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      pts[static_cast<std::size_t>(i)] = NSplbfPlyLPnt{};
      pts[static_cast<std::size_t>(i)].cpntA[0] = plan[static_cast<std::size_t>(i)].first;
      pts[static_cast<std::size_t>(i)].cpntA[1] = plan[static_cast<std::size_t>(i)].second;
    }
    double t0 = ThreadSeconds();
    const int st = DropByProject(m, shape.Cal(), pts);
    double t1 = ThreadSeconds();
    tPrj += t1 - t0;
    if (st != 0) {
      state.SkipWithError("the project's drop failed");
      return;
    }
    t0 = ThreadSeconds();
    DropByTree(m, tool, plan, tips);
    t1 = ThreadSeconds();
    tTree += t1 - t0;
  }
  double worst = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    const double a = pts[static_cast<std::size_t>(i)].cpntA[2] - ofs, b = tips[static_cast<std::size_t>(i)];
    if (!(a > -1e300) || !(b > -1e300)) {
      state.SkipWithError("a drop found no triangle");
      return;
    }
    const double rel = std::fabs(a - b) / std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
    worst = std::max(worst, rel);
    if (rel > 1e-6) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "heights disagree at point %d (%.9f, %.9f): project %.12f, tree %.12f", i,
                    plan[static_cast<std::size_t>(i)].first, plan[static_cast<std::size_t>(i)].second, a, b);
      state.SkipWithError(msg);
      return;
    }
  }
  const double it = static_cast<double>(state.iterations()) * kPoints;
  state.counters["triangles"] = 2.0 * n * n;
  state.counters["us_prj"] = 1e6 * tPrj / it;
  state.counters["us_tree"] = 1e6 * tTree / it;
  state.counters["ratio"] = tPrj / std::max(1e-12, tTree);
  state.counters["worst_rel"] = worst;
}

void Rows(benchmark::internal::Benchmark* b) {
  // The rows of one model together: each model is parked and treed once.
  for (int n : {71, 224, 707}) {
    for (int rough : {0, 1}) {
      for (int tool : {kBall, kFlat, kBull}) {
        for (int sc : {0, 1}) b->Args({n, rough, tool, sc});
      }
    }
  }
}

BENCHMARK(BM_DropVsTree)->ArgNames({"n", "rough", "tool", "scattered"})->Apply(Rows)->Unit(benchmark::kMillisecond);

// The set-up of a model of 2 n^2 triangles on each side: the project parks
// the tiles' meshes (conversion, sort and store) and its first drop fetches
// and indexes every tile; the reference builds its tree of the same
// triangles (the making of either side's input is not timed). Reported in
// seconds: s_park, s_first, s_prj (their sum), s_tree and ratio = s_prj /
// s_tree.
void BM_SetUpVsTree(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetUp sum;
  for (auto _ : state) {
    SetUp t;
    if (!Load(n, false, &t)) {
      state.SkipWithError("parking the model or its first drop failed");
      return;
    }
    sum.park += t.park;
    sum.first += t.first;
    sum.tree += t.tree;
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["triangles"] = 2.0 * n * n;
  state.counters["s_park"] = sum.park / it;
  state.counters["s_first"] = sum.first / it;
  state.counters["s_prj"] = (sum.park + sum.first) / it;
  state.counters["s_tree"] = sum.tree / it;
  state.counters["ratio"] = (sum.park + sum.first) / std::max(1e-12, sum.tree);
}

BENCHMARK(BM_SetUpVsTree)->ArgNames({"n"})->Arg(707)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("tool_drop_tree");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("rgn.fig");
  if (!scratch.Start(true) || BenchPlaneModel(file, kMaxSurfaces, &g_first) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
