// Global nearest point on a free surface of 20 x 20 patches through the
// global entry (ynps10), for 10,000 random points lying 0.5 to 10 above
// the surface along its normal (fixed seed).  Reports "us_per_query" and
// "global_share", the share of queries whose answer is the global nearest
// point (distance within 1e-6 of a brute-force reference computed once at
// set-up: a grid of 9 x 9 points per patch, the best ten refined by a
// projected Newton descent), and "failed", queries with a failing status.
// - OpenBicubic: a plain open bicubic net, which the entry sends to the
//   patch walk; skipped when the patch walk is not in this build.
// - ClosedBicubic: the same net marked closed in u, which the entry sends
//   to the control-net search with its Newton runs.
// - Degree4: a net of degree 4 in both directions, also the control-net
//   search, evaluating through a packet table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/kernel/surfacequery/bezier_net_fixture.h"

namespace {

constexpr int kPatches = 20;
constexpr int kPoints = 10000;
const double kTol[2] = {1.0e-6, 1.0e-4};

struct Case {
  bnet::Net net;
  std::vector<bnet::V3> pts;
  std::vector<double> ref;  // reference nearest distance per point
};

double Height(double x, double y) {
  return 0.8 * std::sin(0.9 * x + 0.4) * std::cos(0.7 * y) + 0.3 * std::sin(0.37 * x * y) +
         0.2 * std::cos(1.9 * x - 1.3 * y);
}

void Build(Case& c, int deg) {
  bnet::HeightNet(c.net, deg, deg, kPatches, kPatches, Height, 0.0, 1.0, 0.0, 1.0);
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> ru(0.0, kPatches), rh(0.5, 10.0);
  const bnet::Grid grid = bnet::MakeGrid(c.net, 8);
  for (int k = 0; k < kPoints; ++k) {
    const double u = ru(rng), v = ru(rng), h = rh(rng);
    const bnet::V3 s = bnet::Point(c.net, u, v), n = bnet::Normal(c.net, u, v);
    const bnet::V3 p{s[0] + h * n[0], s[1] + h * n[1], s[2] + h * n[2]};
    c.pts.push_back(p);
    c.ref.push_back(bnet::BruteNearest(c.net, grid, p).dist);
  }
}

// 0 open bicubic, 1 the same marked closed in u, 2 degree 4.
const Case& Get(int which) {
  static Case cases[3];
  static bool made[3] = {false, false, false};
  if (!made[which]) {
    static bool started = false;
    if (!started) {
      BmInit(4096);
      started = true;
    }
    if (which == 1 && made[0]) {
      cases[1] = cases[0];
    } else {
      Build(cases[which], which == 2 ? 4 : 3);
    }
    cases[which].net.Link(which == 1 ? YCLOSE : YOPEN, YOPEN);
    made[which] = true;
  }
  return cases[which];
}

void Run(benchmark::State& state, int which) {
  const Case& c = Get(which);
  double hpnt[3], huv[2], hdist;
  int hstat;
  if (ynps10(c.pts[0].data(), &c.net.bsrf, kTol, hpnt, huv, &hdist, &hstat) < 0) {
    state.SkipWithError("this surface's road is not in this build");
    return;
  }
  std::vector<double> got(kPoints);
  int failed = 0;
  for (auto _ : state) {
    failed = 0;
    for (int k = 0; k < kPoints; ++k) {
      const int st = ynps10(c.pts[k].data(), &c.net.bsrf, kTol, hpnt, huv, &hdist, &hstat);
      if (st < 0) ++failed;
      got[k] = st < 0 ? 1e50 : hdist;
    }
    benchmark::DoNotOptimize(got.data());
  }
  int global = 0;
  for (int k = 0; k < kPoints; ++k)
    if (got[k] <= c.ref[k] + 1e-6) ++global;
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["global_share"] = static_cast<double>(global) / kPoints;
  state.counters["failed"] = failed;
}

void BM_OpenBicubic(benchmark::State& state) { Run(state, 0); }
void BM_ClosedBicubic(benchmark::State& state) { Run(state, 1); }
void BM_Degree4(benchmark::State& state) { Run(state, 2); }

BENCHMARK(BM_OpenBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Degree4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
