// Crossings of two closed plane free curves of 50 cubic segments each that
// cross 20 times: a circle of radius 3 and a ten-lobed curve about it, both
// built from points and tangents in Bezier-segmented form. The counter
// us_per_call gives the CPU microseconds per intersection (the reporter
// prints it with the suffix "s" of an inverted rate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/yintersect.h"

namespace {

constexpr int kSegs = 50;
const double kTol[2] = {1e-6, 1e-4};

// Closed C1 cubic through rad(th) = r0 + amp cos(lobes th), Hermite
// tangents turned into control points.
YCrv* Flower(double r0, double amp, int lobes) {
  const double dth = 2 * M_PI / kSegs;
  auto node = [&](double th, double* p, double* d) {
    const double r = r0 + amp * std::cos(lobes * th);
    const double dr = -amp * lobes * std::sin(lobes * th);
    p[0] = r * std::cos(th);
    p[1] = r * std::sin(th);
    d[0] = dr * std::cos(th) - r * std::sin(th);
    d[1] = dr * std::sin(th) + r * std::cos(th);
  };
  std::vector<double> cp, brk;
  for (int i = 0; i <= kSegs; ++i) brk.push_back(i);
  for (int i = 0; i < kSegs; ++i) {
    double p[2], dp[2], q[2], dq[2];
    node(i * dth, p, dp);
    node((i + 1) * dth, q, dq);
    const double s = dth / 3;
    cp.insert(cp.end(), {p[0], p[1], 0.0, p[0] + s * dp[0], p[1] + s * dp[1], 0.0,
                         q[0] - s * dq[0], q[1] - s * dq[1], 0.0});
  }
  cp.insert(cp.end(), {cp[0], cp[1], 0.0});
  YCrv* c = nullptr;
  ygfc00(2, 3, kSegs, cp.data(), brk.data(), 1, kTol, &c);
  return c;
}

void BM_TwoFreeCurves(benchmark::State& state) {
  static bool init = [] {
    BmInit(4096);
    return true;
  }();
  (void)init;
  YCrv* a = Flower(3.0, 0.0, 10);
  YCrv* b = Flower(3.0, 0.4, 10);
  int found = 0;
  for (auto _ : state) {
    YHead* h = nullptr;
    const int st = yxcc00(2, a, b, 0, nullptr, kTol, 100, &h);
    if (st == 0 && h != nullptr) {
      found = h->common_p->num_data;
      WmFreeCn(h);
    }
    benchmark::DoNotOptimize(st);
  }
  state.counters["crossings"] = found;
  state.counters["us_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  WmFreeCvC(a);
  WmFreeCvC(b);
}
BENCHMARK(BM_TwoFreeCurves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
