// Crossings of closed plane free curves (yxcc00, dim 2), each pair stored
// with simple knots and in Bezier form of the same geometry:
// - TwoFreeCurves: a circle of radius 3 and a ten-lobed curve about it, 50
//   cubic spans each, 20 crossings.
// - PlanarPairs: 200 pairs of closed uniform cubic B-splines of 50 spans
//   (a wavy ring against a lobed one) with 2 to 20 crossings each, compared
//   with a reference crossing search written plainly here (dense sampling
//   of both curves, every crossing chord pair refined by Newton on the
//   curves' own uniform cubic basis).
// Counters: us_per_pair (CPU microseconds per intersection; the reporter
// prints it with the suffix "s" of an inverted rate), crossings (found in
// all pairs), missed (reference crossings not found), apart (pairs with
// crossings answered 1).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/closed_spline_fixture.h"

namespace {

constexpr int kSpans = 50;
const double kTol[2] = {1e-6, 1e-4};

using cspline::Spline;

Spline Ring(double cx, double cy, double r0, double amp, int lobes, double phase) {
  return cspline::Ring(kSpans, cx, cy, r0, amp, lobes, phase);
}
YCrv* SimpleKnots(const Spline& s) { return cspline::SimpleKnots(s, kTol); }
YCrv* BezierForm(const Spline& s) { return cspline::BezierForm(s, kTol); }

// Reference crossings: chords of 20 samples per span, every crossing chord
// pair refined by Newton on a(t) - b(u) = 0, repeats within 1e-7 dropped.
std::vector<std::array<double, 2>> Reference(const Spline& a, const Spline& b) {
  const int m = 20 * kSpans;
  std::vector<std::array<double, 2>> pa(m + 1), pb(m + 1), out;
  for (int i = 0; i <= m; ++i) {
    pa[i] = a.At(static_cast<double>(a.n) * i / m);
    pb[i] = b.At(static_cast<double>(b.n) * i / m);
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      const double dx = pa[i + 1][0] - pa[i][0], dy = pa[i + 1][1] - pa[i][1];
      const double ex = pb[j + 1][0] - pb[j][0], ey = pb[j + 1][1] - pb[j][1];
      const double den = dx * ey - dy * ex;
      if (den == 0.0) continue;
      const double wx = pb[j][0] - pa[i][0], wy = pb[j][1] - pa[i][1];
      const double p = (wx * ey - wy * ex) / den, q = (wx * dy - wy * dx) / den;
      if (p < 0 || p >= 1 || q < 0 || q >= 1) continue;
      double t = (i + p) * a.n / m, u = (j + q) * b.n / m;
      for (int it = 0; it < 30; ++it) {
        std::array<double, 2> da, db;
        const auto A = a.At(t, &da), B = b.At(u, &db);
        const double r0 = A[0] - B[0], r1 = A[1] - B[1];
        const double det = -da[0] * db[1] + db[0] * da[1];
        if (det == 0.0) break;
        t -= (r0 * -db[1] + db[0] * r1) / det;
        u -= (da[0] * r1 - da[1] * r0) / det;
      }
      const auto X = a.At(t);
      bool dup = false;
      for (const auto& o : out) dup = dup || std::hypot(o[0] - X[0], o[1] - X[1]) < 1e-7;
      if (!dup) out.push_back(X);
    }
  return out;
}

struct Pair {
  YCrv* simple[2];
  YCrv* bezier[2];
  std::vector<std::array<double, 2>> ref;
};

// 200 pairs: a slightly wavy ring of radius 3 against a ring of 1 to 10
// lobes, so 2 to 20 crossings.
std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs = [] {
    BmInit(4096);
    std::mt19937 rng(54);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    std::vector<Pair> out;
    for (int k = 0; k < 200; ++k) {
      const Spline a = Ring(0.05 * uni(rng), 0.05 * uni(rng), 3.0, 0.05, 3, 6 * uni(rng));
      const Spline b = Ring(0.0, 0.0, 3.0, 0.2 + 0.4 * uni(rng), 1 + k % 10, 6 * uni(rng));
      Pair p{{SimpleKnots(a), SimpleKnots(b)}, {BezierForm(a), BezierForm(b)}, Reference(a, b)};
      out.push_back(p);
    }
    return out;
  }();
  return pairs;
}

// Crossings of one pair: the count found and the count of reference
// crossings without a found one within 1e-5.
int Cross(YCrv* a, YCrv* b, const std::vector<std::array<double, 2>>* ref, int* missed) {
  YHead* h = nullptr;
  const int st = yxcc00(2, a, b, 0, nullptr, kTol, 100, &h);
  int found = 0;
  std::vector<std::array<double, 2>> got;
  if (st == 0 && h != nullptr) {
    found = h->common_p->num_data;
    if (ref != nullptr) {
      const YChain* first = h->common_p->start_chain_p;
      const YChain* c = first;
      do {
        const auto* d = static_cast<const YIccData*>(c->data_p_p);
        got.push_back({d->point_p1->point[0], d->point_p1->point[1]});
        c = c->next_p;
      } while (c != first);
    }
    WmFreeCn(h);
  }
  if (ref != nullptr) {
    for (const auto& r : *ref) {
      bool hit = false;
      for (const auto& g : got) hit = hit || std::hypot(g[0] - r[0], g[1] - r[1]) < 1e-5;
      *missed += hit ? 0 : 1;
    }
  }
  return st == 1 ? -1 : found;
}

void BM_PlanarPairs(benchmark::State& state) {
  const bool simple = state.range(0) == 0;
  auto& pairs = Pairs();
  int found = 0, missed = 0, apart = 0;
  for (const auto& p : pairs) {
    YCrv* const* c = simple ? p.simple : p.bezier;
    const int n = Cross(c[0], c[1], &p.ref, &missed);
    if (n < 0 && !p.ref.empty()) ++apart;
    found += n > 0 ? n : 0;
  }
  for (auto _ : state) {
    for (const auto& p : pairs) {
      YCrv* const* c = simple ? p.simple : p.bezier;
      benchmark::DoNotOptimize(Cross(c[0], c[1], nullptr, nullptr));
    }
  }
  state.SetLabel(simple ? "simple knots" : "Bezier form");
  state.counters["crossings"] = found;
  state.counters["missed"] = missed;
  state.counters["apart"] = apart;
  state.counters["us_per_pair"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(pairs.size()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanarPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TwoFreeCurves(benchmark::State& state) {
  const bool simple = state.range(0) == 0;
  Pairs();  // the memory manager
  const Spline a = Ring(0, 0, 3.0, 0.0, 10, 0.0), b = Ring(0, 0, 3.0, 0.4, 10, 0.0);
  YCrv* ca = simple ? SimpleKnots(a) : BezierForm(a);
  YCrv* cb = simple ? SimpleKnots(b) : BezierForm(b);
  int found = 0;
  for (auto _ : state) {
    int missed = 0;
    found = Cross(ca, cb, nullptr, &missed);
  }
  state.SetLabel(simple ? "simple knots" : "Bezier form");
  state.counters["crossings"] = found;
  state.counters["us_per_pair"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  WmFreeCvC(ca);
  WmFreeCvC(cb);
}
BENCHMARK(BM_TwoFreeCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
