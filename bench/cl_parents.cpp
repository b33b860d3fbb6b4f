// The CL info entry of a trace CL (NSkvnMkCLInfo) whose line was clipped by
// many CL: a line of n points (the argument: 4,000, 16,000, 64,000) in runs
// of 1 to 3 points clipped by one CL, the CL drawn from n / 16 numbers, so
// that the parent list grows with the line. Only the call is timed, in
// processor time; the list and the line are rebuilt between iterations.
// Counter "ns_per_point".
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"

namespace {

void BM_TraceClParents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int distinct = n / 16;
  BenchClipRun run;
  std::vector<NSkvnfCLPoint> pts(static_cast<std::size_t>(n));
  unsigned r = 12345;
  for (int i = 0; i < n;) {
    r = r * 1103515245u + 12345u;
    const int clip = static_cast<int>((r >> 8) % static_cast<unsigned>(distinct)) + 1;
    for (int k = 0; k <= static_cast<int>((r >> 20) % 3) && i < n; ++k, ++i) {
      NSkvnfCLPoint& p = pts[static_cast<std::size_t>(i)];
      std::memset(&p, 0, sizeof p);
      p.clptS.type = 1 + i % 2;
      p.clptS.clipCLNo = clip;
    }
  }
  NSkvnfCLData t{};
  t.clPntSP = &pts[0];
  t.numclp = n;
  for (int i = 0; i < n; ++i) {
    pts[static_cast<std::size_t>(i)].preSP = i > 0 ? &pts[static_cast<std::size_t>(i - 1)] : nullptr;
    pts[static_cast<std::size_t>(i)].nxtSP = i + 1 < n ? &pts[static_cast<std::size_t>(i + 1)] : nullptr;
  }
  NSplbfPlyLPnt two[2]{};
  two[1].cpntA[0] = 1.0;
  NSplbfEltPPts elt{};
  elt.typnum = distinct + 10;
  elt.numPnt = 2;
  elt.pntsSP = two;
  double seconds = 0.0;
  for (auto _ : state) {
    NSkvnfCLInfHed* list = nullptr;
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnMkCLInfo(&list, 2, 1, &t, &elt);
    const double t1 = BenchCpuSeconds();
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    const int parents = st == 0 && list != nullptr && list->numCL == 1 &&
                                list->clInfA[0].parentP != nullptr
                            ? list->clInfA[0].parentP[0]
                            : -1;
    if (list != nullptr) {
      if (list->numCL > 0 && list->clInfA[0].parentP != nullptr) BmFreeArea(list->clInfA[0].parentP);
      BmFreeArea(list->clInfA);
      BmFreeArea(list);
    }
    if (parents < distinct / 2) {
      state.SkipWithError("the parent list was not made as set up");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_point"] = 1.0e9 * seconds / iters / n;
}
BENCHMARK(BM_TraceClParents)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
