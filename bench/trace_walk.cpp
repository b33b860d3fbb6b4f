// The trace walk over an uncut region of n x lines and n y lines at pitch 1
// (the argument: 100, 200, 400) whose ranges form n / 4 concentric square
// rings (ring k between the half widths 2k + 1 and 2k + 2 about the centre;
// the outer edge of the last ring falls on the grid's border), walked by
// repeated NSkvnTrsScnPT calls until no line is left: each call looks for
// its start point and marks the ends by the line it made, so the figures
// show how the walk grows with the lines and their number. Only the walks
// are timed (the region is rebuilt between iterations). Counters: "points"
// the trace points made per second, "lines" the trace lines made and
// "us_per_line" the time per trace line.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_rings.h"

namespace {

void BM_TraceWalkRings(benchmark::State& state) {
  BenchRings scene(static_cast<int>(state.range(0)));
  double points = 0.0, seconds = 0.0;
  int lines = 0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    lines = 0;
    BenchRings::Walk(ucr, [&](NSkvnfCLData* trs) {
      points += trs->numclp;
      ++lines;
      NSkvnFreTrsLn(trs);
    });
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    NSkvnFreUcr00(ucr);
  }
  state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  state.counters["lines"] = lines;
  const double iters = static_cast<double>(state.iterations());
  state.counters["us_per_line"] = lines > 0 && iters > 0 ? 1.0e6 * seconds / iters / lines : 0.0;
}

}  // namespace

BENCHMARK(BM_TraceWalkRings)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
