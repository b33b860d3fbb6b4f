// Point and line operations of the machining stages on lines of 10,000
// points:
// - NearestPoint: NSkvnGetNerPt of one query point on a 10,000-point line
//   (full search; time per query);
// - PolylineCrossing: NSkvnPlyCrsPT in the plane of two 10,000-point
//   polylines that cross about 100 times (time per call).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"

namespace {

using P3 = double[3];

struct Run {
  NSkvnfCalCnd cal{};
  Run() {
    BmInit(4096);
    std::memset(&cal, 0, sizeof cal);
    cal.dist = 0.01;
    cal.dist2 = 0.0001;
    cal.ang = 0.015 * NSKVN_DEGRAD;
    NSkvnxPrmSet.calCndSP = &cal;
  }
  ~Run() {
    NSkvnxPrmSet.calCndSP = nullptr;
    BmTerm();
  }
};

constexpr int kN = 10000;

// A gently wavy line along x, one unit between points.
std::vector<double> Wavy(double amp, double period, double lift) {
  std::vector<double> v(3 * kN);
  for (int i = 0; i < kN; ++i) {
    v[3 * i] = i;
    v[3 * i + 1] = amp * std::sin(2.0 * M_PI * i / period);
    v[3 * i + 2] = lift + 0.001 * i;
  }
  return v;
}

void BM_NearestPoint(benchmark::State& state) {
  Run r;
  std::vector<double> line = Wavy(3.0, 500.0, 0.0);
  const auto* pts = reinterpret_cast<const P3*>(line.data());
  double q[3] = {0, 10, 0}, nr[3], prm = 0, md = 0;
  int cnt = 0, same = 0, k = 0;
  for (auto _ : state) {
    q[0] = (k++ * 7919) % kN;
    if (NSkvnGetNerPt(q, 1, pts, nullptr, nullptr, kN, nr, &cnt, &prm, 0.0, &same, &md) != 0) {
      state.SkipWithError("NSkvnGetNerPt failed");
      break;
    }
    benchmark::DoNotOptimize(md);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PolylineCrossing(benchmark::State& state) {
  Run r;
  // A line with a tiny wiggle and a wave of period 200 around it: two
  // crossings per period, 100 in all.
  std::vector<double> a = Wavy(0.001, 7.0, 0.0), b = Wavy(20.0, 200.0, 5.0);
  for (int i = 0; i < kN; ++i) b[3 * i + 1] += 0.37;  // no crossing at a vertex
  const auto* p1 = reinterpret_cast<const P3*>(a.data());
  const auto* p2 = reinterpret_cast<const P3*>(b.data());
  int num = 0;
  for (auto _ : state) {
    NSkvnfCrsPnt* crs = nullptr;
    const int st = NSkvnPlyCrsPT(kN, p1, kN, p2, 2, 0.01, 0.0, &num, &crs);
    if (crs != nullptr) BmFreeArea(crs);
    if (st != 0) {
      state.SkipWithError("NSkvnPlyCrsPT failed");
      break;
    }
  }
  state.counters["crossings"] = num;
}

}  // namespace

BENCHMARK(BM_NearestPoint);
BENCHMARK(BM_PolylineCrossing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
