// The tidying steps a pass of clip CL repeats, as the CL grow many.
//
// BM_PassCleanScale / BM_PassCleanPlain: a region of 400 x lines and 400 y
// lines at pitch 1, 400 scan points each, a range of 12 points in every 16,
// clipped at clip status -10 (swept radius 1) by a pass of m small square
// CL of side 4 spread over it (the argument m: 64, 256, 1,024), each
// cleaned for (NSkvnChkUcr01's clean) before it is clipped: through the
// pass, which cleans the lines the CL before changed, and cleaning every
// line. Only the cleans are timed, in processor time (the clips go through
// the pass state in both); the region is rebuilt between iterations.
// Counter "us_per_clean" the time per clean.
//
// BM_DelWorkCL: the deletion of the work CL of a level (NSkvnDelCLLst,
// mode 7) from a list of n entries (the argument: 2,000, 8,000, 32,000),
// every other entry a work CL of the level, each entry naming the one
// before as its parent and some the two before as parents, their element
// paths chained in the CL paths. Only the deletion is timed. Counter
// "ns_per_entry" the time per entry of the list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"

namespace {

constexpr int kLines = 400;  // the region's x and y lines

void passClean(benchmark::State& state, bool pass) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  const int m = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::lround(std::sqrt(m)));
  std::vector<std::vector<NSplbfPlyLPnt>> cls;
  for (int a = 0; a < side; ++a) {
    for (int b = 0; b < side; ++b) {
      const double cx = (a + 0.5) * kLines / side + 0.25, cy = (b + 0.5) * kLines / side + 0.25;
      cls.push_back(BenchSquare(cx, cy, 2));
    }
  }
  BenchRegion region(kLines);
  NSkvnfCLInfHed inf{};
  double seconds = 0.0;
  for (auto _ : state) {
    region.Fill();
    double s = 0.0, clips = 0.0;
    const int st = BenchCleanClipPass(&region.ucr, &inf, cls, pass, &s, &clips);
    state.SetIterationTime(s);
    seconds += s;
    region.Free();
    if (st < 0) {
      state.SkipWithError("a clean or clip failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["us_per_clean"] = 1.0e6 * seconds / iters / m;
}
void BM_PassCleanScale(benchmark::State& state) { passClean(state, true); }
void BM_PassCleanPlain(benchmark::State& state) { passClean(state, false); }

// The list of n entries and their element paths; every other entry a work
// CL of level 2.
void buildList(int n, NSplbfPthPts* pth, NSkvnfCLInfHed** inf) {
  NSplbfEltPPts* last = nullptr;
  for (int i = 0; i < n; ++i) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    e->typnum = i + 1;
    if (NSkvnMkCLInfo(inf, 2, i % 2 == 1 ? NSkvncCLWork : NSkvncCLPitch, nullptr, e) != 0) return;
    NSkvnfCLInf& c = (*inf)->clInfA[(*inf)->numCL - 1];
    c.preId = i;
    if (i % 3 == 0 && i >= 2) {
      c.parentP = static_cast<std::int32_t*>(BmAllocAry(1, 3, sizeof(std::int32_t)));
      c.parentP[0] = 2;
      c.parentP[1] = i - 1;
      c.parentP[2] = i;
    }
    (last == nullptr ? pth->eltPPtsSP : last->nextSP) = e;
    last = e;
    pth->numEltPPts += 1;
  }
}

void freeList(NSplbfPthPts* pth, NSkvnfCLInfHed** inf) {
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* next = e->nextSP;
    BmFreeArea(e);
    e = next;
  }
  *pth = NSplbfPthPts{};
  for (int i = 0; *inf != nullptr && i < (*inf)->numCL; ++i) {
    if ((*inf)->clInfA[i].parentP != nullptr) BmFreeArea((*inf)->clInfA[i].parentP);
  }
  if (*inf != nullptr) {
    BmFreeArea((*inf)->clInfA);
    BmFreeArea(*inf);
  }
  *inf = nullptr;
}

void BM_DelWorkCL(benchmark::State& state) {
  BenchClipRun run;
  const int n = static_cast<int>(state.range(0));
  double seconds = 0.0;
  for (auto _ : state) {
    NSplbfPthPts pth{};
    NSkvnfCLInfHed* inf = nullptr;
    buildList(n, &pth, &inf);
    if (inf == nullptr || inf->numCL != n) {
      freeList(&pth, &inf);
      state.SkipWithError("the list could not be built");
      break;
    }
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnDelCLLst(NSkvncCLWork, &pth, inf, 2);
    const double s = BenchCpuSeconds() - t0;
    const bool halved = inf->numCL == n - n / 2 && pth.numEltPPts == inf->numCL;
    state.SetIterationTime(s);
    seconds += s;
    freeList(&pth, &inf);
    if (st != 0 || !halved) {
      state.SkipWithError("the deletion failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_entry"] = 1.0e9 * seconds / iters / n;
}

BENCHMARK(BM_PassCleanScale)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PassCleanPlain)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_DelWorkCL)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
