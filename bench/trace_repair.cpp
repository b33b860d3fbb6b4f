// The repair of one offset level of trace lines: the walk of bench
// trace_walk over 100 concentric square rings on a grid of 400 x 400 scan
// lines at pitch 1 (about 159k trace points in 199 closed lines, the inner
// and outer edges of the rings), then NSkvnRepTrsLN in run mode 1 (without the boundary
// path and the island-split steps) over all of them. Only the repair is
// timed; the walk is rebuilt between iterations. Without a scan model the
// correction of a step finds no scan points and leaves it as it is, so the
// figure is that of the meshes, crossings, touching points, direction and
// change points. Counter "points" the trace points repaired per second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_rings.h"

namespace {

void BM_RepairRings(benchmark::State& state) {
  BenchRings scene;
  double points = 0.0;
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
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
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
}

}  // namespace

BENCHMARK(BM_RepairRings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
