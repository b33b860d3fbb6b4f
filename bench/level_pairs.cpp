// Pairing the loops of an area square across through the plan index of the
// loops cut before (kvnLvlIdxAdd, kvnLvlPair): N concentric square loops a
// pitch of 1 apart, their points 0.5 apart, each paired with all loops
// before it and then filed, as the path output pairs the loops of a CLOSE
// area. The argument is N (the points grow with N^2). Reported: the time
// per iteration and nanoseconds per paired point (ns_per_point), which stays
// flat as N grows when a pairing looks only at the loops near its point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/bm.h"
#include "machining/pathout/path_output_internal.h"

namespace {

constexpr double kPitch = 1.0;
constexpr double kStep = 0.5;

// Loop k of n: the square of half side n - k round the origin, from its
// lower left corner round, kStep apart.
std::vector<NSplbfPlyLPnt> Loop(int n, int k) {
  const double h = n - k;
  const int per = static_cast<int>(std::lround(2 * h / kStep));
  const double cx[5] = {-h, h, h, -h, -h}, cy[5] = {-h, -h, h, h, -h};
  std::vector<NSplbfPlyLPnt> p;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < per; ++i) {
      NSplbfPlyLPnt q{};
      const double t = static_cast<double>(i) / per;
      q.cpntA[0] = cx[s] + t * (cx[s + 1] - cx[s]);
      q.cpntA[1] = cy[s] + t * (cy[s + 1] - cy[s]);
      p.push_back(q);
    }
  }
  p.push_back(p.front());
  return p;
}

void BM_PairLoops(benchmark::State& state) {
  if (BmInit(4096) != 0) {
    state.SkipWithError("BmInit failed");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::vector<std::vector<NSplbfPlyLPnt>> loops;
  std::int64_t points = 0;
  for (int k = 0; k < n; ++k) {
    loops.push_back(Loop(n, k));
    points += static_cast<std::int64_t>(loops.back().size());
  }
  const double box[4] = {-n - 1.0, n + 1.0, -n - 1.0, n + 1.0};
  std::int64_t paired = 0;
  for (auto _ : state) {
    KvnLvlIdx x{};
    if (kvnLvlIdxInit(&x, 1, box, 1.5 * kPitch, points) != 0) {
      state.SkipWithError("kvnLvlIdxInit failed");
      break;
    }
    int missed = 0;
    for (int k = 0; k < n; ++k) {
      const std::vector<NSplbfPlyLPnt>& l = loops[static_cast<std::size_t>(k)];
      const int m = static_cast<int>(l.size());
      for (int i = 0; k > 0 && i < m; ++i) {
        double at[2];
        // Every point but those of the innermost loops' corners has its
        // neighbour a pitch away.
        if (!kvnLvlPair(&x, l.data(), m, i, 0.01, at)) ++missed;
        ++paired;
      }
      if (kvnLvlIdxAdd(&x, l.data(), m) != 0) {
        state.SkipWithError("kvnLvlIdxAdd failed");
        break;
      }
    }
    kvnLvlIdxFree(&x);
    if (missed > 0) {
      state.SkipWithError("a loop point found no neighbour");
      break;
    }
  }
  state.counters["ns_per_point"] = benchmark::Counter(
      static_cast<double>(paired) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["points"] = static_cast<double>(points);
  BmTerm();
}

BENCHMARK(BM_PairLoops)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
