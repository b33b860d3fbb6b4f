// Gouge removal (NSplbMgZItfMn) of folded scan polylines in the plane y = 0.
// The polyline is a wavy profile with points 0.01 apart in x that folds
// back every 40 points: it runs 8 points back under itself (an undercut)
// with a vertical step down and up again, then on. Counters:
// - Folded/10000: input points per second on 10,000-point polylines;
// - Folded/200: the time per call is the time of one 200-point polyline;
// - Unfolded/10000: the same profile without folds (the copy path).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "store/nsplb.h"

namespace {

struct Mem {
  Mem() { BmInit(4096); }
  ~Mem() { BmTerm(); }
};

NSplbfPlyLPnt Pnt(double x, double z, int fig) {
  NSplbfPlyLPnt p;
  std::memset(&p, 0, sizeof p);
  p.figId = fig;
  p.cpntA[0] = x;
  p.cpntA[2] = z;
  p.tpntA[0] = x;
  p.tpntA[2] = z - 1.0;
  return p;
}

double Height(double x) { return std::sin(x * 0.7) + 0.2 * std::sin(x * 5.3); }

std::vector<NSplbfPlyLPnt> Profile(int n, bool folded) {
  std::vector<NSplbfPlyLPnt> v;
  double x = 0.0;
  while (static_cast<int>(v.size()) < n) {
    v.push_back(Pnt(x, Height(x), static_cast<int>(v.size()) / 40 + 1));
    if (folded && v.size() % 40 == 0 && static_cast<int>(v.size()) + 12 < n) {
      v.push_back(Pnt(x, Height(x) - 0.3, 0));
      for (int k = 1; k <= 8; ++k) v.push_back(Pnt(x - 0.01 * k, Height(x) - 0.3 - 0.01 * k, 0));
      v.push_back(Pnt(x - 0.08, Height(x) - 0.5, 0));
      v.push_back(Pnt(x - 0.08, Height(x) - 0.45, 0));
      v.push_back(Pnt(x + 0.005, Height(x + 0.005) - 0.02, 0));
    }
    x += 0.01;
  }
  v.resize(static_cast<std::size_t>(n));
  return v;
}

void Run(benchmark::State& state, bool folded) {
  Mem m;
  const int n = static_cast<int>(state.range(0));
  const std::vector<NSplbfPlyLPnt> in = Profile(n, folded);
  std::vector<NSplbfPlyLPnt> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = in;
    state.ResumeTiming();
    int numLin = 0;
    NSplbfGujRtnLin* line = nullptr;
    const int rc = NSplbMgZItfMn(n, work.data(), 1, 0.0, nullptr, &numLin, &line);
    if (rc != 0) {
      state.SkipWithError("gouge removal failed");
      break;
    }
    BmFreeArea(line->pntA);
    BmFreeArea(line);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void Folded(benchmark::State& state) { Run(state, true); }
void Unfolded(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(Folded)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Unfolded)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
