// CL ordering of one area: NSkvnEdtSeq on 2,000 closed CL in 200 base
// groups (a chain of 10 CL that divides into 199 chains of 10, spread over a
// grid). Reports the time per CL ("per_cl", seconds); the list is rebuilt
// outside the timing before every run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

constexpr int kChain = 10;
constexpr int kBranches = 199;
constexpr int kCl = kChain * (kBranches + 1);

struct Area {
  NSkvnfCLInfHed hed{};
  std::vector<NSplbfEltPPts> elts = std::vector<NSplbfEltPPts>(kCl);
  void Add(int i, int lvl, int pre, double cx, double cy, double r, int div) {
    NSkvnfCLInf& c = hed.clInfA[i];
    std::memset(&c, 0, sizeof c);
    c.No = c.Id = i + 1;
    c.Lvl = lvl;
    c.preId = pre;
    c.divFlg = static_cast<std::uint8_t>(div);
    NSplbfEltPPts& e = elts[static_cast<std::size_t>(i)];
    std::memset(&e, 0, sizeof e);
    e.numPnt = 5;
    e.pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt)) * 5));
    const double xs[5] = {-r, r, r, -r, -r}, ys[5] = {-r, -r, r, r, -r};
    for (int k = 0; k < 5; ++k) {
      e.pntsSP[k].cpntA[0] = cx + xs[k];
      e.pntsSP[k].cpntA[1] = cy + ys[k];
    }
    e.opnflg = 1;
    std::memcpy(e.stPntA, e.pntsSP[0].cpntA, sizeof e.stPntA);
    std::memcpy(e.edPntA, e.pntsSP[4].cpntA, sizeof e.edPntA);
    c.clPtrSP = &e;
  }
  Area() {
    hed.numCL = hed.maxCL = kCl;
    hed.clInfA = static_cast<NSkvnfCLInf*>(BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf)) * kCl));
    for (int i = 0; i < kChain; ++i) Add(i, i + 1, i, 0, 0, 1000.0 - i, i == kChain - 1 ? 1 : 0);
    int at = kChain;
    for (int b = 0; b < kBranches; ++b) {
      const double cx = (b % 15) * 60.0 - 420.0, cy = (b / 15) * 60.0 - 400.0;
      for (int k = 0; k < kChain; ++k, ++at) {
        Add(at, kChain + 1 + k, k == 0 ? kChain : at, cx, cy, 25.0 - 2.0 * k, 0);
      }
    }
  }
  ~Area() {
    for (auto& e : elts) BmFreeArea(e.pntsSP);
    BmFreeArea(hed.clInfA);
  }
};

void BM_ClOrdering(benchmark::State& state) {
  BmInit(4096);
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  cal.dist = 0.01;
  slv.areTyp = 3;
  slv.cutWay = 1;
  slv.clArrange = 1;
  NSkvnxPrmSet.calCndSP = &cal;
  NSkvnxPrmSet.slvPrmSP = &slv;
  std::fflush(stdout);
  const int saved = dup(1);
  const int nul = open("/dev/null", O_WRONLY);
  dup2(nul, 1);
  close(nul);
  std::vector<int> grp(kCl);
  for (auto _ : state) {
    state.PauseTiming();
    auto* a = new Area();
    NSplbfPthPts pth{};
    state.ResumeTiming();
    const int st = NSkvnEdtSeq(&pth, &a->hed, grp.data());
    state.PauseTiming();
    if (st != 0) state.SkipWithError("NSkvnEdtSeq failed");
    delete a;
    state.ResumeTiming();
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  state.counters["per_cl"] = benchmark::Counter(static_cast<double>(kCl),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
  NSkvnxPrmSet.calCndSP = nullptr;
  NSkvnxPrmSet.slvPrmSP = nullptr;
  BmTerm();
}
BENCHMARK(BM_ClOrdering)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
