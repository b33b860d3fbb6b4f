// SMOOTH KVN pick feeds: NSkvnKvnPic on a tool path of 200 concentric
// closed CL of 1,000 points each (199 gaps, radii 5 to 602, move distance
// 2, ball of radius 2), over an empty target shape. Reports the time per
// pick feed ("us_per_pick_feed", microseconds); the path is rebuilt outside
// the timing before every run.
#include <benchmark/benchmark.h>

#include <string>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "bench/bench_tool.h"
#include "driver/nskvn.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "projection/nsprj.h"

namespace {

constexpr int kLoops = 200;
constexpr int kPnts = 1000;

NSplbfEltPPts* Loop(double r, double a0) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  e->numPnt = kPnts;
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt)) * kPnts));
  for (int i = 0; i < kPnts; ++i) {
    const double a = a0 + 2.0 * M_PI * (i % (kPnts - 1)) / (kPnts - 1);
    e->pntsSP[i].cpntA[0] = r * std::cos(a);
    e->pntsSP[i].cpntA[1] = r * std::sin(a);
  }
  e->opnflg = 1;
  e->pntdir = 1;
  e->movtyp = 3;
  std::memcpy(e->stPntA, e->pntsSP[0].cpntA, sizeof e->stPntA);
  std::memcpy(e->edPntA, e->pntsSP[kPnts - 1].cpntA, sizeof e->edPntA);
  return e;
}

void FreePath(NSplbfPthPts* p) {
  for (NSplbfEltPPts* e = p->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* n = e->nextSP;
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = n;
  }
  *p = NSplbfPthPts{};
}

void BM_SmoothPickFeeds(benchmark::State& state) {
  BmInit(4096);
  Bfini();
  std::optional<BenchTool> tool(std::in_place, NSPRJ_BALL, 4.0, 0.0, 0.01);
  if (!tool->Ok()) {
    tool.reset();
    Bftrm();
    BmTerm();
    state.SkipWithError("the tool set-up failed");
    return;
  }
  NSkvnfCalCnd& cal = *tool->Cal();
  NSkvnfSlvPrm slv{};
  NScmnfTarShp tar{};
  cal.ang = 0.01;
  slv.areTyp = 3;
  slv.picKnd = 2;
  slv.picVal1 = 1000.0;
  slv.picVal2 = 2.0;
  NSkvnxPrmSet.calCndSP = &cal;
  NSkvnxPrmSet.slvPrmSP = &slv;
  std::vector<int> grp(kLoops, 1);
  const int iofA[3] = {0, 0, 0};
  std::fflush(stdout);
  const int saved = dup(1);
  const int nul = open("/dev/null", O_WRONLY);
  dup2(nul, 1);
  close(nul);
  int made = 0;
  double us = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    NSplbfPthPts p{};
    NSplbfEltPPts* last = nullptr;
    for (int i = 0; i < kLoops; ++i) {
      NSplbfEltPPts* e = Loop(5.0 + 3.0 * i, 0.01 * i);
      if (last == nullptr) {
        p.eltPPtsSP = e;
      } else {
        last->nextSP = e;
      }
      last = e;
    }
    p.numEltPPts = kLoops;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int st = NSkvnKvnPic(iofA, 1, nullptr, &tar, &cal, grp.data(), &p);
    if (st < 0) {
      state.SkipWithError(("NSkvnKvnPic failed, status " + std::to_string(st)).c_str());
      break;
    }
    us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    made = p.numEltPPts - kLoops;
    FreePath(&p);
    state.ResumeTiming();
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  state.counters["pick_feeds"] = made;
  state.counters["us_per_pick_feed"] = us / (static_cast<double>(state.iterations()) * (kLoops - 1));
  NSkvnxPrmSet.calCndSP = nullptr;
  NSkvnxPrmSet.slvPrmSP = nullptr;
  tool.reset();
  Bftrm();
  BmTerm();
}
BENCHMARK(BM_SmoothPickFeeds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
