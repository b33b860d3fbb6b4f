// BM_RepairRings: the repair of one offset level of trace lines: the walk
// of bench trace_walk over n / 4 concentric square rings on a grid of n x n
// scan lines at pitch 1 (the argument: 100, 200, 400; at 400 about 159k
// trace points in 199 closed lines, the inner and outer edges of the
// rings), then NSkvnRepTrsLN in run mode 1 (without the boundary path and
// the island-split steps) over all of them. Only the repair is timed; the
// walk is rebuilt between iterations. Without a scan model the correction
// of a step finds no scan points and leaves it as it is, so the figure is
// that of the meshes, crossings, touching points, direction and change
// points. Counter "points" the trace points repaired per second,
// "ns_per_point" the time per trace point (flat as n grows when every step
// stays proportional to the points and ranges it reaches).
//
// BM_GapRepairIsland: the gap repair of the uncut ranges (NSkvnChkUcr03)
// over a square pocket with a square island in its middle on a grid of n x
// and n y lines at pitch 1 (the argument: 250, 500, 1000). Every line across
// the island has a gap whose crossing lines are all open there, so the
// repair changes nothing and the figure is that of looking at the crossing
// lines of each gap; the region is rebuilt between iterations. Counter
// "ns_per_line" the time per scan line.
//
// BM_RangeCleanRings: the cleaning of the clipped ranges (NSkvnChkUcr01) of
// the rings of bench trace_walk on n x n lines (the argument: 100, 200,
// 400; n / 4 rings, up to n / 2 ranges on a line), whose ranges are already
// in order and distinct, so that the figure is that of finding so. Counter
// "ns_per_range" the time per range.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_rings.h"

namespace {

void BM_RepairRings(benchmark::State& state) {
  BenchRings scene(static_cast<int>(state.range(0)));
  double points = 0.0, seconds = 0.0;
  int lines = 0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    NSkvnfCLData* first = nullptr;
    NSkvnfCLData* last = nullptr;
    int num = 0;
    double made = 0.0;
    BenchRings::Walk(ucr, [&](NSkvnfCLData* trs) {
      trs->preSP = last;
      trs->nxtSP = nullptr;
      if (last != nullptr) last->nxtSP = trs;
      if (first == nullptr) first = trs;
      last = trs;
      ++num;
      made += trs->numclp;
    });
    const auto t0 = std::chrono::steady_clock::now();
    const int st = NSkvnRepTrsLN(1, nullptr, nullptr, ucr, nullptr, &num, &first);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    for (NSkvnfCLData* t = first; t != nullptr;) {
      NSkvnfCLData* n = t->nxtSP;
      NSkvnFreTrsLn(t);
      t = n;
    }
    NSkvnFreUcr00(ucr);
    if (st != 0) {
      state.SkipWithError("the repair failed");
      break;
    }
    points += made;
    lines = num;
  }
  state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  state.counters["lines"] = lines;
  state.counters["ns_per_point"] = points > 0.0 ? 1.0e9 * seconds / points : 0.0;
}

}  // namespace

// Times one step over the region of the scene, rebuilt for each iteration;
// count(ucr) gives what the step's time is divided by (scan lines, ranges).
// The seconds per counted item, or 0 when no iteration ran.
template <typename Count>
double TimeRegionStep(benchmark::State& state, BenchRings& scene,
                      int (*step)(NSkvnfOfsClpArg*), const char* failed, Count count) {
  double seconds = 0.0, items = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    items = count(ucr);
    NSkvnfOfsClpArg arg{};
    arg.ucrSP = ucr;
    const auto t0 = std::chrono::steady_clock::now();
    const int st = step(&arg);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    NSkvnFreUcr00(ucr);
    if (st != 0) {
      state.SkipWithError(failed);
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  return iters > 0 && items > 0 ? seconds / iters / items : 0.0;
}

void BM_GapRepairIsland(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double lo = 0.5, hi = n - 1.5, a = 0.25 * n + 0.5, b = 0.75 * n + 0.5;
  BenchRings scene(n, walktest::Shape{{lo, lo, hi, hi}, {a, a, b, b}});
  const double perLine = TimeRegionStep(state, scene, NSkvnChkUcr03, "the gap repair failed",
                                        [n](const NSkvnfUnCutRegion*) { return 2.0 * n; });
  state.counters["ns_per_line"] = 1.0e9 * perLine;
}

void BM_RangeCleanRings(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchRings scene(n);
  const double perRange =
      TimeRegionStep(state, scene, NSkvnChkUcr01, "the range cleaning failed",
                     [n](const NSkvnfUnCutRegion* ucr) {
                       double ranges = 0.0;
                       for (int i = 0; i < n; ++i)
                         ranges += ucr->xScnSP[i].numRng + ucr->yScnSP[i].numRng;
                       return ranges;
                     });
  state.counters["ns_per_range"] = 1.0e9 * perRange;
}

BENCHMARK(BM_RepairRings)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_GapRepairIsland)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_RangeCleanRings)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
