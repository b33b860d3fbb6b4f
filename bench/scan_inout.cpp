// In/out judgement of points against closed loops: NSscnJdgInOut of one
// point against a wavy star-shaped loop of 100 and of 10,000 points (time
// per judgement; the points lie inside, outside and near the loop), and the
// same judgements through the loop's edge index (the time to make the index,
// and the time per judgement once it is made), the index also for 100,000
// points and with a tolerance of 0.01 (second argument 1; 0 is 1e-4), above
// the spacing of the densest loop's points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "scan/inout_index.h"
#include "scan/nsscn.h"

namespace {

std::vector<double> Loop(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = 50.0 + 8.0 * std::sin(7 * a) + 3.0 * std::cos(23 * a);
    v.push_back(r * std::cos(a));
    v.push_back(r * std::sin(a));
    v.push_back(0.0);
  }
  return v;
}

void BM_JdgInOut(benchmark::State& state) {
  BmInit(4096);
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> loop = Loop(n);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(-65.0, 65.0);
  std::vector<double> pts;
  for (int i = 0; i < 1024; ++i) {
    pts.push_back(u(rng));
    pts.push_back(u(rng));
  }
  std::size_t k = 0;
  int io = 0;
  double edge[6];
  for (auto _ : state) {
    if (NSscnJdgInOut(&pts[2 * k], 3, n, reinterpret_cast<const double(*)[3]>(loop.data()), 1e-4, &io,
                      edge) != 0) {
      state.SkipWithError("NSscnJdgInOut failed");
      break;
    }
    benchmark::DoNotOptimize(io);
    k = (k + 1) % 1024;
  }
  state.SetLabel(std::to_string(n) + " points");
  BmTerm();
}
BENCHMARK(BM_JdgInOut)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

double Tol(const benchmark::State& state) { return state.range(1) == 0 ? 1e-4 : 1e-2; }

void BM_JdgIdxMake(benchmark::State& state) {
  BmInit(4096);
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> loop = Loop(n);
  for (auto _ : state) {
    NSscnfJdgIdx idx;
    idx.Make(n, reinterpret_cast<const double(*)[3]>(loop.data()), Tol(state));
    if (idx.plain) {
      state.SkipWithError("no index made");
      break;
    }
    benchmark::DoNotOptimize(idx.nb);
  }
  state.SetLabel(std::to_string(n) + " points, tol " + std::to_string(Tol(state)));
  BmTerm();
}
BENCHMARK(BM_JdgIdxMake)
    ->ArgsProduct({{100, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_JdgIdxInOut(benchmark::State& state) {
  BmInit(4096);
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> loop = Loop(n);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(-65.0, 65.0);
  std::vector<double> pts;
  for (int i = 0; i < 1024; ++i) {
    pts.push_back(u(rng));
    pts.push_back(u(rng));
    pts.push_back(0.0);
  }
  {
    NSscnfJdgIdx idx;
    idx.Make(n, reinterpret_cast<const double(*)[3]>(loop.data()), Tol(state));
    if (idx.plain) state.SkipWithError("no index made");
    std::size_t k = 0;
    int io = 0;
    for (auto _ : state) {
      if (idx.plain) break;
      if (idx.InOut(&pts[3 * k], &io) != 0) {
        state.SkipWithError("the indexed judgement failed");
        break;
      }
      benchmark::DoNotOptimize(io);
      k = (k + 1) % 1024;
    }
  }
  state.SetLabel(std::to_string(n) + " points, tol " + std::to_string(Tol(state)));
  BmTerm();
}
BENCHMARK(BM_JdgIdxInOut)
    ->ArgsProduct({{100, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
