// Clipping of an uncut region of 500 x lines and 500 y lines (500 scan
// points each at pitch 1, one range over 2..497 per line) by a wavy clip CL
// of 1,000 segments at clip status -10 (swept radius 1), through
// NSkvnMakScnBD. Only the clipping is timed (the region is rebuilt between
// iterations). Counters: "per_segment" the time per CL segment, and
// "ranges_clipped" the source ranges (one per line) cut or deleted per
// second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

namespace {

constexpr int kLines = 500;
constexpr int kSegs = 1000;

void fillLine(NSkvnfUnCutRng* s, int dir, double pos) {
  BenchScanLine(s, dir, pos, kLines);
  s->numRng = 1;
  s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 1, sizeof(NSkvnfScnRng)));
  BenchRange(&s->rngSP[0], dir, pos, 2.0, kLines - 3.0);
}

void BM_ClipRegion(benchmark::State& state) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  std::vector<NSplbfPlyLPnt> pts(kSegs + 1);
  for (int i = 0; i <= kSegs; ++i) {
    std::memset(&pts[i], 0, sizeof pts[i]);
    const double t = static_cast<double>(i) / kSegs;
    pts[i].cpntA[0] = 10.0 + 480.0 * t;
    pts[i].cpntA[1] = 250.0 + 200.0 * std::sin(20.0 * std::numbers::pi * t);
  }
  NSplbfEltPPts elt{};
  elt.numPnt = kSegs + 1;
  elt.pntsSP = pts.data();
  elt.typnum = 1;
  std::vector<NSkvnfUnCutRng> x(kLines), y(kLines);
  NSkvnfCLInfHed inf{};
  double clipped = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) fillLine(&x[i], 1, i), fillLine(&y[i], 3, i);
    NSkvnfUnCutRegion ucr{};
    ucr.numScnX = ucr.numScnY = kLines;
    ucr.xScnSP = x.data();
    ucr.yScnSP = y.data();
    NSkvnfUnCutRegion* u = &ucr;
    const auto t0 = std::chrono::steady_clock::now();
    const int st = NSkvnMakScnBD(&elt, &u, &inf);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (st < 0) state.SkipWithError("clipping failed");
    for (auto* v : {&x, &y}) {
      for (NSkvnfUnCutRng& s : *v) {
        for (int i = 0; i < s.numRng; ++i) {
          if (s.rngSP[i].numCut > 0 || s.rngSP[i].type == NSkvncRngDel) {
            clipped += 1.0;
            break;
          }
        }
        BenchFreeLine(&s);
      }
    }
  }
  state.counters["per_segment"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSegs,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ranges_clipped"] = benchmark::Counter(clipped, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClipRegion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
