// The choice of CL for a half-pitch clip (NSkvnSrhHfpCL), which asks of
// every CL whether a later CL names it as parent: a list of n CL entries
// (the argument: 2,000, 8,000, 32,000) of one level, each the child of a CL
// drawn from the 16 before it (a quarter of them with a parent list of 1 to
// 3 such numbers), so that about a third of the CL have no child and a
// walk over the later entries would go to the end of the list for each of
// them. Only the call is timed, in processor time; the marks and clip
// numbers are given back between iterations. Counter "ns_per_cl".
#include <benchmark/benchmark.h>

#include <vector>

#include "base/bm.h"
#include "bench/bench_cpu.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

void BM_HalfPitchChoice(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BmInit(4096);
  std::vector<NSplbfEltPPts> elts(static_cast<std::size_t>(n));
  std::vector<NSkvnfCLInf> inf(static_cast<std::size_t>(n));
  std::vector<std::vector<std::int32_t>> lists(static_cast<std::size_t>(n));
  unsigned r = 2024;
  auto draw = [&](unsigned m) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % m;
  };
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    elts[u] = NSplbfEltPPts{};
    elts[u].typnum = elts[u].setNo = i + 1;
    elts[u].opnflg = 1;
    elts[u].nextSP = i + 1 < n ? &elts[u + 1] : nullptr;
    inf[u] = NSkvnfCLInf{};
    inf[u].No = inf[u].Id = i + 1;
    inf[u].Lvl = 1;
    inf[u].clType = NSkvncCLPitch;
    auto parent = [&] { return i - static_cast<int>(draw(16)); };
    inf[u].preId = parent();
    if (draw(4) == 0) {
      const int m = 1 + static_cast<int>(draw(3));
      lists[u].push_back(m);
      for (int k = 0; k < m; ++k) lists[u].push_back(parent());
      inf[u].parentP = lists[u].data();
    }
    inf[u].clPtrSP = &elts[u];
  }
  NSplbfPthPts pth{};
  pth.eltPPtsSP = elts.data();
  pth.numEltPPts = n;
  NSkvnfCLInfHed hed{0, n, n, inf.data()};
  double seconds = 0.0;
  for (auto _ : state) {
    for (NSkvnfCLInf& c : inf) c.mark = 0;
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnSrhHfpCL(2, &pth, &hed);
    const double t1 = BenchCpuSeconds();
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    int chosen = 0;
    for (const NSplbfEltPPts& e : elts) chosen += e.setNo == -40 ? 1 : 0;
    if (st != 0 || chosen < n / 8 || chosen > n / 2) {
      state.SkipWithError("the half-pitch choice did not choose the childless CL");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_cl"] = 1.0e9 * seconds / iters / n;
}
BENCHMARK(BM_HalfPitchChoice)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
