// Nearest-point queries on a free curve of 50 cubic segments, for 4096
// points near the curve (off by up to 0.05 on a curve about 1.2 long):
// - the Bezier-segmented form (global search, exact per segment);
// - the same geometry as a B-spline with single interior knots (global
//   search by the walk along the curve);
// - the Bezier-segmented form searched locally from the parameter the
//   point was made at;
// - the B-spline as a bounded curve (the search over its range, which also
//   goes down the distance from either end).
// The counter us_per_query gives the CPU microseconds per query (the
// reporter prints it with the suffix "s" of an inverted rate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kSegs = 50;
constexpr int kPoints = 4096;
const double kTol[2] = {1e-6, 1e-4};

struct Data {
  YCrv* bezier = nullptr;
  YCrv* bspline = nullptr;
  std::vector<double> pts;  // 3 doubles a point
  std::vector<double> prm;  // parameter the point was made at
};

void Shape(double s, double* p) {
  p[0] = s;
  p[1] = 0.3 * std::sin(9.0 * s);
  p[2] = 0.2 * std::cos(5.0 * s);
}

const Data& D() {
  static const Data d = [] {
    BmInit(4096);
    Data x;
    // B-spline with single interior knots, 53 control points.
    const int ncp = kSegs + 3;
    std::vector<double> cp;
    for (int i = 0; i < ncp; ++i) {
      double p[3];
      Shape(static_cast<double>(i) / (ncp - 1), p);
      cp.insert(cp.end(), p, p + 3);
    }
    std::vector<double> brk(kSegs + 1);
    for (int i = 0; i <= kSegs; ++i) brk[i] = static_cast<double>(i) / kSegs;
    std::vector<std::int32_t> mult(kSegs + 1, 1);
    mult[0] = mult[kSegs] = 4;
    ygfc01(3, 3, kSegs, brk.data(), mult.data(), ncp, cp.data(), 0, kTol, &x.bspline);
    // Bezier-segmented control points of the same geometry: points and
    // thirds of each segment sampled and fitted by the cubic through them.
    std::vector<double> bcp;
    for (int s = 0; s < kSegs; ++s) {
      double q[4][3];
      for (int k = 0; k < 4; ++k) {
        double v[3];
        yvcv00(x.bspline->bcrv_p, brk[s] + (brk[s + 1] - brk[s]) * k / 3.0, 0, v);
        for (int j = 0; j < 3; ++j) q[k][j] = v[j];
      }
      // Interpolating cubic at 0, 1/3, 2/3, 1 in Bezier form.
      if (s == 0) bcp.insert(bcp.end(), q[0], q[0] + 3);
      for (int j = 0; j < 3; ++j)
        bcp.push_back((-5.0 * q[0][j] + 18.0 * q[1][j] - 9.0 * q[2][j] + 2.0 * q[3][j]) / 6.0);
      for (int j = 0; j < 3; ++j)
        bcp.push_back((2.0 * q[0][j] - 9.0 * q[1][j] + 18.0 * q[2][j] - 5.0 * q[3][j]) / 6.0);
      for (int j = 0; j < 3; ++j) bcp.push_back(q[3][j]);
    }
    ygfc00(3, 3, kSegs, bcp.data(), brk.data(), 0, kTol, &x.bezier);
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0.0, 1.0), off(-0.05, 0.05);
    for (int i = 0; i < kPoints; ++i) {
      const double t = u(g);
      double v[3];
      yvcv00(x.bezier->bcrv_p, t, 0, v);
      for (int j = 0; j < 3; ++j) x.pts.push_back(v[j] + off(g));
      x.prm.push_back(t);
    }
    return x;
  }();
  return d;
}

void Report(benchmark::State& state) {
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GlobalBezierSegmented(benchmark::State& state) {
  const Data& d = D();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ynpc10(3, &d.pts[3 * i], d.bezier->bcrv_p, kTol, h, &t, &dist, &hs);
      benchmark::DoNotOptimize(dist);
    }
  }
  Report(state);
}
BENCHMARK(BM_GlobalBezierSegmented)->Unit(benchmark::kMillisecond);

void BM_GlobalBspline(benchmark::State& state) {
  const Data& d = D();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ynpc10(3, &d.pts[3 * i], d.bspline->bcrv_p, kTol, h, &t, &dist, &hs);
      benchmark::DoNotOptimize(dist);
    }
  }
  Report(state);
}
BENCHMARK(BM_GlobalBspline)->Unit(benchmark::kMillisecond);

void BM_LocalBezierSegmented(benchmark::State& state) {
  const Data& d = D();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ynpc11(3, &d.pts[3 * i], d.bezier->bcrv_p, d.prm[i], kTol, h, &t, &dist, &hs);
      benchmark::DoNotOptimize(dist);
    }
  }
  Report(state);
}
BENCHMARK(BM_LocalBezierSegmented)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_BoundedBspline(benchmark::State& state) {
  const Data& d = D();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double dist = 0.0;
      int st = 0;
      YHead* h = nullptr;
      ynpc00(3, &d.pts[3 * i], d.bspline, kTol, &dist, &st, &h);
      if (h != nullptr) WmFreeCn(h);
      benchmark::DoNotOptimize(dist);
    }
  }
  Report(state);
}
BENCHMARK(BM_BoundedBspline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
