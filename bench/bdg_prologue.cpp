// Cost of the trace prologue with tracing off: an empty traced function
// against an empty untraced one, called 2^20 times a batch, with the level
// table in place (control file absent, so every level is 0). Prints the
// ratio of the two times per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"

namespace {

constexpr int kCalls = 1 << 20;

__attribute__((noinline)) int Traced(int x) {
  BDG_TRACE(70001, "Traced");
  benchmark::ClobberMemory();
  return x;
}

__attribute__((noinline)) int Untraced(int x) {
  benchmark::ClobberMemory();
  return x;
}

template <int (*F)(int)>
void BM_Calls(benchmark::State& state) {
  for (auto _ : state) {
    int s = 0;
    for (int i = 0; i < kCalls; ++i) s += F(i);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Calls<Untraced>)->Name("BM_Untraced");
BENCHMARK(BM_Calls<Traced>)->Name("BM_Traced");

// Keeps the time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  if (BmInit(4096) != 0 || Bfini() != 0) return 1;
  if (BdgFrmIni("no-snap-control-file", nullptr, nullptr, 6) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double t = reporter.times["BM_Traced"], u = reporter.times["BM_Untraced"];
  if (t > 0 && u > 0) std::printf("traced / untraced time per call: %.2f\n", t / u);
  BdgFrmTrm();
  Bftrm();
  BmTerm();
  return 0;
}
