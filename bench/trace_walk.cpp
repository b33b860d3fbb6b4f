// The trace walk over an uncut region of 400 x lines and 400 y lines at pitch
// 1 whose ranges form 100 concentric square rings (ring k between the half
// widths 2k + 1 and 2k + 2 about the centre; the outer edge of the last ring
// falls on the grid's border), walked by repeated NSkvnTrsScnPT calls until
// no line is left. Only the walks are timed (the region is rebuilt between
// iterations). Counter "points" the trace points made per second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/trace/nskvn_trs.h"
#include "scan/nsscn.h"
#include "tests/machining/trace_walk_fixture.h"

namespace {

constexpr int kLines = 400;
constexpr int kRings = 100;

void BM_TraceWalkRings(benchmark::State& state) {
  BenchClipRun run;
  NSscnfCtPnSet scn{{0.0, 0.0}, 1.0, {kLines, kLines}};
  NSscnxCtPnSet = &scn;
  NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = NSkvnxScnBasS[2] = 0.0;
  NSkvnxScnPth2 = 1.0;
  NSkvnxKoshiTol = 1.5 * run.cal.tol;
  NSkvnxBondHold = 0;
  const walktest::Shape shape = walktest::Rings(kLines, kRings);
  double points = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = nullptr;
    const std::int32_t nos[2] = {0, kLines - 1};
    if (NSkvnMakUcr00(1, nos, nos, &ucr) != 0) {
      state.SkipWithError("region");
      break;
    }
    walktest::LayShape(ucr, kLines, shape);
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 1;; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 0;
      if (NSkvnTrsScnPT(k, 0.0, 0.0, 0.0, ucr, nullptr, nullptr, &more, &trs, nullptr) != 0 ||
          trs == nullptr) {
        if (trs != nullptr) NSkvnFreTrsLn(trs);
        break;
      }
      points += trs->numclp;
      NSkvnFreTrsLn(trs);
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    NSkvnFreUcr00(ucr);
  }
  state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  NSscnxCtPnSet = nullptr;
}

}  // namespace

BENCHMARK(BM_TraceWalkRings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
