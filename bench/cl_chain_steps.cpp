// The steps of one trace level on the chain of an area's CL and on its
// check region, as the chain and the region grow.
//
// BM_LevelChain: a chain of n CL already made (the argument: 2,000, 8,000,
// 32,000; each element path allocated on its own, as the levels make them),
// then one level: 32 CL appended after the chain's last element (half of
// them work CL), the work CL deleted, the clip marks of all CL reset, a
// third of the last 64 CL (those the level reaches) marked -40 for a
// half-pitch clip, asked for and reset again. Within a trace run the last element and the marks come from the
// run and the entries; BM_LevelChainWalked takes the same steps outside a
// run, walking the chain for each, for comparison. Counter "us_per_level".
//
// BM_CheckRegion: the check region of an uncut region of 600 x scan lines
// with r ranges each (the argument: 3, 9, 27; a line's check ranges stay
// within what the memory manager hands out without new pages from the
// system, which would swamp the figures), every range cut at both ends, so
// that each line's check region takes 2 r ranges. Counter "ns_per_range"
// (per check range made).
//
// Only the steps are timed, in processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "scan/nsscn.h"

namespace {

constexpr int kPerLevel = 32;

// An element path of number no, alone in its allocation.
NSplbfEltPPts* newElt(std::int32_t no) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  if (e != nullptr) e->typnum = e->setNo = no;
  return e;
}

// Appends CL no of the level and type after the chain's last element.
bool append(NSplbfPthPts* pth, NSkvnfCLInfHed** inf, std::int32_t no, int level, int type) {
  NSplbfEltPPts* e = newElt(no);
  if (e == nullptr || NSkvnMkCLInfo(inf, level, type, nullptr, e) != 0) return false;
  NSplbfEltPPts* last = clm::ChainTail(pth);
  NSplbfPthPts* p = pth;
  if (NSkvnAddCLLst(&p, last, e) != 0) return false;
  clm::ChainTailIs(pth, e);
  return true;
}

void levelChain(benchmark::State& state, bool inRun) {
  const int n = static_cast<int>(state.range(0));
  BenchClipRun run;
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  if (NSkvnAddCLLst(&pth, nullptr, nullptr) != 0) {
    state.SkipWithError("no CL paths");
    return;
  }
  std::optional<clm::ChainRun> chain;
  if (inRun) chain.emplace(pth, &inf);
  std::int32_t no = 0;
  for (int i = 0; i < n; ++i) {
    if (!append(pth, &inf, ++no, 2 + i / 1000, NSkvncCLPitch)) {
      state.SkipWithError("the chain could not be made");
      return;
    }
  }
  double seconds = 0.0;
  int level = 2 + n / 1000;
  for (auto _ : state) {
    ++level;
    const double t0 = BenchCpuSeconds();
    bool ok = true;
    for (int k = 0; k < kPerLevel && ok; ++k) {
      ok = append(pth, &inf, ++no, level, k % 2 == 0 ? NSkvncCLWork : NSkvncCLPitch);
    }
    ok = ok && NSkvnDelCLLst(NSkvncCLWork, pth, inf, level) == 0;
    clm::ResetClipMarks(pth, inf, false);
    for (int k = std::max(0, inf->numCL - 2 * kPerLevel); ok && k < inf->numCL; k += 3) {
      inf->clInfA[k].clPtrSP->setNo = -40;
    }
    ok = ok && clm::AnyHalfMark(pth, inf);
    clm::ResetClipMarks(pth, inf, true);
    const double t1 = BenchCpuSeconds();
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    const NSplbfEltPPts* last = pth->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    ok = ok && clm::ChainTail(pth) == last && last != nullptr && last->setNo == last->typnum &&
         pth->numEltPPts == inf->numCL;
    if (!ok) {
      state.SkipWithError("the level's steps left the chain wrong");
      break;
    }
  }
  chain.reset();
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["us_per_level"] = 1.0e6 * seconds / iters;
}

void BM_LevelChain(benchmark::State& state) { levelChain(state, true); }
void BM_LevelChainWalked(benchmark::State& state) { levelChain(state, false); }

// Lists of 2k, 8k and 32k CL, both ways alike.
void levelChainSizes(benchmark::internal::Benchmark* b) {
  b->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
}
BENCHMARK(BM_LevelChain)->Apply(levelChainSizes);
BENCHMARK(BM_LevelChainWalked)->Apply(levelChainSizes);

void BM_CheckRegion(benchmark::State& state) {
  const int r = static_cast<int>(state.range(0));
  constexpr int kLines = 600;
  BenchClipRun run;
  NSkvnfSlvPrm slv{};
  slv.areTyp = 3;  // CLOSE: no area lines
  NSkvnxPrmSet.slvPrmSP = &slv;
  NSscnfCtPnSet cp{};
  cp.numCtPlA[0] = cp.numCtPlA[1] = kLines;
  cp.pitch = 1.0;
  NSscnfCtPnSet* savedCp = NSscnxCtPnSet;
  NSscnxCtPnSet = &cp;
  const std::int32_t savedBnd = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  const int points = 16 * r + 2;
  std::vector<NSkvnfUnCutRng> x(kLines);
  for (int i = 0; i < kLines; ++i) {
    BenchScanLine(&x[i], 1, i, points);
    x[i].numRng = r;
    x[i].rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, r, sizeof(NSkvnfScnRng)));
    for (int k = 0; k < r; ++k) {
      NSkvnfScnRng& g = x[i].rngSP[k];
      BenchClipRange(&g, 1, i, 1.0 + 16 * k, 13.0 + 16 * k);
      g.clpStS.par += 2.0;
      g.clpEdS.par -= 2.0;
      g.clpStS.pntS[0] += 2.0;
      g.clpEdS.pntS[0] -= 2.0;
      g.clpStS.clip = g.clpEdS.clip = 2;
    }
  }
  NSkvnfUnCutRegion ucr{};
  ucr.numScnX = kLines;
  ucr.xScnNoA[1] = kLines - 1;
  ucr.yScnNoA[0] = ucr.yScnNoA[1] = -1;
  ucr.xScnSP = x.data();
  double seconds = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* cu = nullptr;
    NSkvnfOffAreaDat* co = nullptr;
    NSkvnfBndLine* cb = nullptr;
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnMkChkUcr(&ucr, nullptr, nullptr, &cu, &co, &cb);
    const double t1 = BenchCpuSeconds();
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    const bool ok = st == 0 && cu != nullptr && cu->numScnX == kLines &&
                    cu->xScnSP[kLines - 1].numRng == 2 * r;
    if (cu != nullptr) NSkvnFreUcr00(cu);
    if (!ok) {
      state.SkipWithError("the check region is not the one of the cut ranges");
      break;
    }
  }
  for (NSkvnfUnCutRng& l : x) BenchFreeLine(&l);
  NSscnxCtPnSet = savedCp;
  NSkvnxBondHold = savedBnd;
  NSkvnxPrmSet.slvPrmSP = nullptr;
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_range"] = 1.0e9 * seconds / iters / (2.0 * kLines * r);
}
BENCHMARK(BM_CheckRegion)
    ->Arg(3)
    ->Arg(9)
    ->Arg(27)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
