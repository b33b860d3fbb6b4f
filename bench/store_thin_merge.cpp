// Thinning and merging of scan polylines of n points (1,000 to 100,000;
// 10,000 is the size of a long scan line). A scan polyline here is a wavy
// profile in the plane y = 0 with points 0.01 apart in x. The counters give
// input points per second:
// - Thin: NSplbThnPlyL at TOLERANCE 0.01, LINE_MIN 0.01, LINE_MAX 1;
// - ScanThin: NSscnThnPlyL on the same line with a concave point every
//   500 points (runs, then the whole);
// - Merge: NSplbMrgPlyL2 of two such profiles of n points each, shifted so
//   that they cross about every 60 points (both inputs counted);
// - Crossing: NSplbMrgCrsLN on a batch of 1,000 segment pairs (pairs per
//   second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

struct Mem {
  Mem() { BmInit(4096); }
  ~Mem() { BmTerm(); }
};

std::vector<NSplbfPlyLPnt> Profile(int n, double phase, double lift) {
  std::vector<NSplbfPlyLPnt> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    NSplbfPlyLPnt& p = v[static_cast<std::size_t>(i)];
    std::memset(&p, 0, sizeof p);
    const double x = i * 0.01;
    p.figId = i + 1;
    p.cpntA[0] = x;
    p.cpntA[2] = lift + std::sin(x * 0.7 + phase) + 0.2 * std::sin(x * 5.3);
    p.tpntA[0] = x;
    p.tpntA[2] = p.cpntA[2] - 1.0;
  }
  return v;
}

NSkvnfCalCnd Cond() {
  NSkvnfCalCnd c;
  std::memset(&c, 0, sizeof c);
  c.tol = 0.01;
  c.lineMin = 0.01;
  c.lineMax = 1.0;
  return c;
}

using ThinFn = int (*)(int, const NSplbfPlyLPnt*, int, const NSkvnfCalCnd*, int*, NSplbfPlyLPnt**);

// Thinning of one profile by fn, with a concave point every `every` points.
void Thin(benchmark::State& state, ThinFn fn, int every) {
  Mem m;
  const int n = static_cast<int>(state.range(0));
  auto in = Profile(n, 0.0, 0.0);
  for (int i = every; every > 0 && i < n; i += every) in[static_cast<std::size_t>(i)].ccvflg = 1;
  NSkvnfCalCnd c = Cond();
  int kept = 0;
  for (auto _ : state) {
    NSplbfPlyLPnt* out = nullptr;
    const int st = fn(n, in.data(), 0, &c, &kept, &out);
    if (out != nullptr) BmFreeArea(out);
    if (st < 0) {
      state.SkipWithError("the thinning failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["kept"] = kept;
}

void BM_Thin(benchmark::State& state) { Thin(state, NSplbThnPlyL, 0); }
void BM_ScanThin(benchmark::State& state) { Thin(state, NSscnThnPlyL, 500); }

void BM_Merge(benchmark::State& state) {
  Mem m;
  const int n = static_cast<int>(state.range(0));
  const auto a = Profile(n, 0.0, 0.0), b = Profile(n, 1.3, 0.05);
  double box2[6] = {0, 0, 0, 0, 0, 10};
  int num = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p1 = a, p2 = b;  // the merge clamps its inputs in place
    state.ResumeTiming();
    int endno = 0;
    NSplbfPlyLPnt* out = nullptr;
    const int st =
        NSplbMrgPlyL2(n, p1.data(), n, p2.data(), nullptr, box2, &endno, 0, 0, 0, 0, &num, &out);
    if (out != nullptr) BmFreeArea(out);
    if (st != 0) {
      state.SkipWithError("NSplbMrgPlyL2 failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.counters["out"] = num;
}

void BM_Crossing(benchmark::State& state) {
  std::vector<double> q(4000 * 2);
  unsigned s = 7;
  for (double& x : q) {
    s = s * 1103515245u + 12345u;
    x = (s >> 8) % 1000 / 100.0;
  }
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
      const double* p = &q[static_cast<std::size_t>(i) * 8];
      std::int32_t s1[2], s2[2];
      double p1[2], p2[2], uv[2][2];
      hits += NSplbMrgCrsLN(p, p + 2, p + 4, p + 6, 1e-6, s1, p1, s2, p2, uv);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_Thin)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_ScanThin)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_Merge)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_Crossing);

}  // namespace

BENCHMARK_MAIN();
