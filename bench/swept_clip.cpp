// Clipping of runs of 1,000 scan points by the shapes that one CL segment
// sweeps (NSkvnClpScnCS); items are scan points, so the rate is scan points
// per second:
// - CylinderAcross: a tool cylinder of radius 5 lying across a wavy scan
//   line (about 100 of the points inside);
// - CylinderAlong: the same cylinder lying along the line (about 600
//   inside);
// - Sphere: a sphere of radius 5 on the line (about 100 inside).
//
// BM_ShapeClipEverySegment / BM_ShapeClipByPosition: a run of n points in
// order along x (the argument: 4,000, 16,000, 64,000) clipped by a sphere
// of radius 5 (about 100 points inside), as NSkvnClpScnCS walks it over
// every segment and as the range clip gives it with the run's order, which
// finds the segments the sphere can reach by position. Items are clip calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

namespace {

using P3 = double[3];

constexpr int kN = 1000;

// A wavy scan line along x, 0.1 between points.
std::vector<double> Line() {
  std::vector<double> v(3 * kN);
  for (int i = 0; i < kN; ++i) {
    v[3 * i] = 0.1 * i;
    v[3 * i + 1] = 0.0;
    v[3 * i + 2] = 0.5 * std::sin(0.05 * i);
  }
  return v;
}

void Clip(benchmark::State& state, int kind, const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph) {
  BenchClipRun r;
  std::vector<double> line = Line();
  const auto* pts = reinterpret_cast<const P3*>(line.data());
  const double par[2] = {0.0, kN - 1.0};
  int num = 0;
  for (auto _ : state) {
    NSkvnfScnRng* rng = nullptr;
    const int st = NSkvnClpScnCS(kN, pts, par, 0, kind, cyl, sph, &num, &rng);
    if (rng != nullptr) BmFreeArea(rng);
    if (st != 0) {
      state.SkipWithError("NSkvnClpScnCS failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kN);
  state.counters["ranges"] = num;
}

void BM_CylinderAcross(benchmark::State& state) {
  const NSkvnfCylFig cyl{5.0, {50, -20, 0}, {50, 20, 0}};
  Clip(state, NSkvncCylKind, &cyl, nullptr);
}
void BM_CylinderAlong(benchmark::State& state) {
  const NSkvnfCylFig cyl{5.0, {20, 0, 0}, {80, 0.5, 0.2}};
  Clip(state, NSkvncCylKind, &cyl, nullptr);
}
void BM_Sphere(benchmark::State& state) {
  const NSkvnfSphFig sph{5.0, {50, 0, 0}};
  Clip(state, NSkvncSphKind, nullptr, &sph);
}

// The sphere clip of a run of n points by either walk.
void LongRun(benchmark::State& state, bool byPosition) {
  BenchClipRun r;
  const int n = static_cast<int>(state.range(0));
  std::vector<double> line(3 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    line[3 * i] = 0.1 * i;
    line[3 * i + 1] = 0.0;
    line[3 * i + 2] = 0.5 * std::sin(0.05 * i);
  }
  const auto* pts = reinterpret_cast<const P3*>(line.data());
  const double par[2] = {0.0, n - 1.0};
  const clp::RunOrder order = byPosition ? clp::OrderOf(n, pts, 0) : clp::RunOrder{};
  if (byPosition && order.ax != 0) {
    state.SkipWithError("the run is not in order");
    return;
  }
  const NSkvnfSphFig sph{5.0, {0.05 * n, 0, 0}};
  int num = 0;
  for (auto _ : state) {
    NSkvnfScnRng* rng = nullptr;
    const int st = clp::ClpScnCS(n, pts, par, 0, NSkvncSphKind, nullptr, &sph, &num, &rng, order);
    if (rng != nullptr) BmFreeArea(rng);
    if (st != 0 || num != 1) {
      state.SkipWithError("the sphere clip did not find its one range");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_ShapeClipEverySegment(benchmark::State& state) { LongRun(state, false); }
void BM_ShapeClipByPosition(benchmark::State& state) { LongRun(state, true); }

}  // namespace

BENCHMARK(BM_ShapeClipEverySegment)->Arg(4000)->Arg(16000)->Arg(64000);
BENCHMARK(BM_ShapeClipByPosition)->Arg(4000)->Arg(16000)->Arg(64000);
BENCHMARK(BM_CylinderAcross);
BENCHMARK(BM_CylinderAlong);
BENCHMARK(BM_Sphere);

BENCHMARK_MAIN();
