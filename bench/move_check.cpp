// The checks of a ball's cutting paths against the part, along long moves:
// kvnChkMoves drops the whole ball at samples along every straight move of
// an element path and puts in the points the moves need, and kvnPlaceBall
// lifts and pushes out the points whose ball reaches into the part. The
// model: a surface on [0, 100]^2 meshed with about 10^5 triangles (n =
// 224), in surfaces of at most 10,000 triangles parked in the entity store
// as patches; a BALL tool of radius 3, TOLERANCE 0.01.
// - BM_MoveCheck: 40 element paths along x over the wavy surface, a point
//   every 5 (moves of 5, whose chords cut under the crests), dropped onto
//   the model. Reported: milliseconds per set of paths and microseconds per
//   sample (us_per_sample, the samples kvnMoveStep apart along the moves).
// - BM_PlaceBall: 40 element paths along y beside the walls of a terraced
//   surface (steps of 30 every 20 in x), every point's ball on the floor a
//   little into a wall. Reported: microseconds per point pushed
//   (us_per_point).
// A run whose check fails, or puts in no points, or leaves a point in a
// wall, fails loudly. The page file goes to a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "bench/bench_tool.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kMaxSurfaces = 32;
constexpr int kTile = 70;  // cells per tile side: 9,800 triangles
constexpr int kGrid = 224;
constexpr int kPaths = 40;
constexpr double kR = 3.0;
constexpr std::int32_t kUid = 990731;
std::int32_t g_first = 0;

// Terraces: a step of 30 every 20 along x, each a cell of the grid wide
// (walls 89 degrees steep: a ball beside one cannot be lifted off it).
constexpr double kStep = 30.0;
double Terraces(double x, double) { return kStep * std::floor(x / 20.0); }

// The element paths through the given tool centres, kPaths of np points
// each (records and points from the memory manager, as the checks expect).
std::vector<NSplbfEltPPts*> MakePaths(const std::vector<NSplbfPlyLPnt>& pts, int np) {
  std::vector<NSplbfEltPPts*> out;
  for (int k = 0; k < kPaths; ++k) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(kUid, sizeof(NSplbfEltPPts)));
    auto* p = static_cast<NSplbfPlyLPnt*>(BmAllocAry(kUid, np, sizeof(NSplbfPlyLPnt)));
    if (e == nullptr || p == nullptr) std::abort();
    std::memcpy(static_cast<void*>(p), &pts[static_cast<std::size_t>(k * np)],
                static_cast<std::size_t>(np) * sizeof(NSplbfPlyLPnt));
    e->numPnt = np;
    e->pntsSP = p;
    e->movtyp = 3;
    std::memcpy(e->stPntA, p[0].cpntA, sizeof e->stPntA);
    std::memcpy(e->edPntA, p[np - 1].cpntA, sizeof e->edPntA);
    double lo[3], hi[3];
    NSprjPlMinMax(np, p, 0, lo, hi);
    for (int c = 0; c < 3; ++c) {
      e->boxAA[c][0] = lo[c];
      e->boxAA[c][1] = hi[c];
    }
    out.push_back(e);
  }
  return out;
}

void FreePaths(std::vector<NSplbfEltPPts*>* paths) {
  for (NSplbfEltPPts* e : *paths) {
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
  }
  paths->clear();
}

// The samples kvnChkMoves takes along the moves of the paths (each move
// cut into pieces no longer than the step).
double Samples(const std::vector<NSplbfPlyLPnt>& pts, int np, double step) {
  double n = 0;
  for (int k = 0; k < kPaths; ++k) {
    for (int i = 0; i + 1 < np; ++i) {
      const double* a = pts[static_cast<std::size_t>(k * np + i)].cpntA;
      const double* b = pts[static_cast<std::size_t>(k * np + i + 1)].cpntA;
      n += std::ceil(std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                               (b[2] - a[2]) * (b[2] - a[2])) / step) + 1;
    }
  }
  return n;
}

// Times step on fresh element paths of pts (np points a path) in every
// round; making and freeing the paths is not timed. *total is the sum of
// step's counts over the paths of the last round. Returns the rounds done;
// a failed step, or a sum that ok refuses, skips the benchmark with failed
// or wrong.
template <typename Step, typename Ok>
int TimePaths(benchmark::State& state, const std::vector<NSplbfPlyLPnt>& pts, int np, Step step, Ok ok,
              const char* failed, const char* wrong, int* total) {
  int rounds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<NSplbfEltPPts*> paths = MakePaths(pts, np);
    state.ResumeTiming();
    int st = 0, sum = 0;
    for (NSplbfEltPPts* e : paths) {
      int n = 0;
      if ((st = step(e, &n)) != 0) break;
      sum += n;
    }
    state.PauseTiming();
    FreePaths(&paths);
    if (st != 0 || !ok(sum)) {
      state.SkipWithError(st != 0 ? failed : wrong);
      return 0;
    }
    *total = sum;
    ++rounds;
    state.ResumeTiming();
  }
  return rounds;
}

void BM_MoveCheck(benchmark::State& state) {
  NSapiFilInt();
  BenchTarget t;
  if (!BenchParkWavy(kGrid, kTile, g_first, &t)) {
    state.SkipWithError("parking failed");
    return;
  }
  BenchTool tool(NSPRJ_BALL, 2 * kR, 0.0, 0.01);
  if (!tool.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  // Points every 5 along x at y = 5 + 2.25 k, dropped onto the model.
  constexpr int kPts = 19;
  std::vector<NSplbfPlyLPnt> pts(kPaths * kPts);
  for (int k = 0; k < kPaths; ++k) {
    for (int i = 0; i < kPts; ++i) {
      NSplbfPlyLPnt& p = pts[static_cast<std::size_t>(k * kPts + i)];
      p.cpntA[0] = p.xyA[0] = 5.0 + 5.0 * i;
      p.cpntA[1] = p.xyA[1] = 5.0 + 2.25 * k;
      p.movtyp = 3;
    }
  }
  if (NSprjPlyLPnt(&t.shp, tool.Cal(), 1, kPaths * kPts, pts.data()) != 0) {
    state.SkipWithError("the drop of the paths failed");
    return;
  }
  const double samples = Samples(pts, kPts, kvnMoveStep(tool.Cal()));
  int total = 0;
  const int rounds = TimePaths(
      state, pts, kPts,
      [&](NSplbfEltPPts* e, int* added) { return kvnChkMoves(e, &t.shp, tool.Cal(), kUid, added); },
      [](int n) { return n > 0; }, "the moves check failed", "the moves check put in no points", &total);
  state.counters["points_added"] = total;
  const double done = rounds * samples;
  if (done > 0) {
    state.counters["us_per_sample"] =
        benchmark::Counter(done / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

void BM_PlaceBall(benchmark::State& state) {
  NSapiFilInt();
  BenchTarget t;
  if (!BenchParkWavy(kGrid, kTile, g_first, &t, Terraces)) {
    state.SkipWithError("parking failed");
    return;
  }
  // The surfaces by falling top, as a run orders them (the drop stops at
  // the first surface below its reach).
  std::sort(t.srf.begin(), t.srf.end(),
            [](const NScmnfTarSrf& a, const NScmnfTarSrf& b) { return a.box[5] > b.box[5]; });
  t.grp.srfSP = t.srf.data();
  BenchTool tool(NSPRJ_BALL, 2 * kR, 0.0, 0.01);
  if (!tool.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  // Beside the walls at x = 20, 40, 60, 80, each rising over one cell from
  // the last grid line before it: the ball's centre on the floor, nearer to
  // the wall's plane than its radius by a little more than TOLERANCE.
  const double h = 100.0 / kGrid;
  const double in = 1.13 * tool.Cal()->tol;
  const double len = std::sqrt(kStep * kStep + h * h);
  constexpr int kPts = 25;
  std::vector<NSplbfPlyLPnt> pts(kPaths * kPts);
  for (int k = 0; k < kPaths; ++k) {
    const int m = 1 + k % 4;
    const double foot = (std::ceil(20.0 * m / h) - 1.0) * h;
    const double floor = Terraces(foot, 0.0);
    const double x = foot + (h * kR - (kR - in) * len) / kStep;
    for (int i = 0; i < kPts; ++i) {
      NSplbfPlyLPnt& p = pts[static_cast<std::size_t>(k * kPts + i)];
      p.cpntA[0] = p.xyA[0] = x;
      p.cpntA[1] = p.xyA[1] = 5.0 + 3.5 * i + 0.05 * k;
      p.cpntA[2] = floor + kR;
      p.tpntA[0] = x;
      p.tpntA[1] = p.cpntA[1];
      p.tpntA[2] = floor;
      p.movtyp = 3;
    }
  }
  int total = 0;
  const int rounds = TimePaths(
      state, pts, kPts,
      [&](NSplbfEltPPts* e, int* moved) { return kvnPlaceBall(e, &t.shp, tool.Cal(), kUid, moved); },
      [](int n) { return n == kPaths * kPts; }, "placing the ball failed", "a point was left in a wall", &total);
  const double pushed = static_cast<double>(rounds) * total;
  if (pushed > 0) {
    state.counters["us_per_point"] =
        benchmark::Counter(pushed / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

BENCHMARK(BM_MoveCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceBall)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("move_check");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("rgn.fig");
  if (!scratch.Start(true) || BenchPlaneModel(file, kMaxSurfaces, &g_first) != 0) return 1;
  std::printf("triangles: %d, element paths: %d\n", 2 * kGrid * kGrid, kPaths);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
