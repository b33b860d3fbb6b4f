// The trace walk over an uncut region of 400 x lines and 400 y lines at pitch
// 1 whose ranges form 100 concentric square rings (ring k between the half
// widths 2k + 1 and 2k + 2 about the centre; the outer edge of the last ring
// falls on the grid's border), walked by repeated NSkvnTrsScnPT calls until
// no line is left. Only the walks are timed (the region is rebuilt between
// iterations). Counter "points" the trace points made per second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_rings.h"

namespace {

void BM_TraceWalkRings(benchmark::State& state) {
  BenchRings scene;
  double points = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    BenchRings::Walk(ucr, [&](NSkvnfCLData* trs) {
      points += trs->numclp;
      NSkvnFreTrsLn(trs);
    });
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    NSkvnFreUcr00(ucr);
  }
  state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_TraceWalkRings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
