// The merge of range gaps within one mesh cell (NSkvnChkUcr00) over a grid
// of n x lines and n y lines at pitch 1 on the plane z 0 (the argument:
// 100, 200, 400). Every x line holds a clipped range in each cell, from 0.1
// to 0.9 of it, so that every gap straddles a y line: each range and each
// gap is put to the mesh test of its two ends (n - 1 ranges a line, about
// n * n in all) and none is joined or deleted. The figure is that of
// finding the crossing lines near the ends. Only the call is timed, in
// processor time; the ranges are laid afresh between iterations. Counter
// "ns_per_range".
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "scan/nsscn.h"

namespace {

// The scan lines of one family at the whole positions 0 .. n - 1, each one
// polyline of n scan points one apart from 0 on the plane z 0.
struct Family {
  std::vector<NSscnfScnPlyL> ply;
  std::vector<NSscnfScnLin> lin;
  std::vector<NSkvnfUnCutRng> scn;
  Family(int fam, int n) : ply(n), lin(n), scn(n) {
    for (int i = 0; i < n; ++i) {
      NSscnfScnPlyL& p = ply[i];
      p = NSscnfScnPlyL{};
      p.NPNT = n;
      p.PNTP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, n, sizeof(NSplbfPlyLPnt)));
      for (int k = 0; p.PNTP != nullptr && k < n; ++k) {
        std::memset(&p.PNTP[k], 0, sizeof p.PNTP[k]);
        p.PNTP[k].cpntA[fam == 0 ? 0 : 1] = k;
        p.PNTP[k].cpntA[fam == 0 ? 1 : 0] = i;
      }
      p.BOX[0] = p.BOX[2] = 0.0;
      p.BOX[1] = p.BOX[3] = n - 1.0;
      p.BOX[4] = p.BOX[5] = 0.0;
      p.SPARA = 0.0;
      p.EPARA = n - 1.0;
      lin[i] = NSscnfScnLin{};
      lin[i].index = i;
      lin[i].linAxs = fam == 0 ? 1 : 3;
      lin[i].numPly = 1;
      lin[i].plyA = &ply[i];
      std::memset(&scn[i], 0, sizeof scn[i]);
      scn[i].scnInf = NSkvnfScnInf{i, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0,
                                   static_cast<double>(i)};
      scn[i].scnLinSP = &lin[i];
    }
  }
  ~Family() {
    for (NSkvnfUnCutRng& s : scn) {
      if (s.rngSP != nullptr) BmFreeArea(s.rngSP);
    }
    for (NSscnfScnPlyL& p : ply) {
      if (p.PNTP != nullptr) BmFreeArea(p.PNTP);
    }
  }
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;
  bool Made() const {
    for (const NSscnfScnPlyL& p : ply) {
      if (p.PNTP == nullptr) return false;
    }
    return true;
  }
};

// Line i of the x lines gets a range from j + 0.1 to j + 0.9 in every cell
// j, both ends cut by CL j; the number of ranges, or -1.
int LayRanges(NSkvnfUnCutRng* s, int i, int n) {
  if (s->rngSP != nullptr) BmFreeArea(s->rngSP);
  s->numRng = n - 1;
  s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, s->numRng, sizeof(NSkvnfScnRng)));
  if (s->rngSP == nullptr) return -1;
  for (int j = 0; j < s->numRng; ++j) {
    NSkvnfScnRng& r = s->rngSP[j];
    std::memset(&r, 0, sizeof r);
    r.type = 1;
    const double ends[2] = {j + 0.1, j + 0.9};
    NSkvnfCLPtInf* e[2] = {&r.clpStS, &r.clpEdS};
    for (int k = 0; k < 2; ++k) {
      e[k]->type = k + 1;
      e[k]->clip = 2;
      e[k]->no = j;
      e[k]->clipCLNo = j + 1;
      e[k]->clippar = 0.5;
      e[k]->par = ends[k];
      e[k]->pntS[0] = ends[k];
      e[k]->pntS[1] = i;
    }
    r.rngStS = r.clpStS;
    r.rngEdS = r.clpEdS;
    r.rngStS.clip = r.rngEdS.clip = 1;
    r.boxA[0] = ends[0];
    r.boxA[3] = ends[1];
    r.boxA[1] = r.boxA[4] = i;
  }
  return s->numRng;
}

void BM_RangeGapMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchClipRun run;
  NSkvnxScnPth2 = 1.0;
  NSkvnxPthPch = 2.0;
  NSscnfCtPnSet grid{{0.0, 0.0}, 1.0, {n, n}};
  NSscnxCtPnSet = &grid;
  double seconds = 0.0, ranges = 0.0;
  {
    Family xs(0, n), ys(1, n);
    NSkvnfUnCutRegion ucr{};
    ucr.numScnX = ucr.numScnY = n;
    ucr.xScnNoA[0] = ucr.yScnNoA[0] = 0;
    ucr.xScnNoA[1] = ucr.yScnNoA[1] = n - 1;
    ucr.xScnSP = xs.scn.data();
    ucr.yScnSP = ys.scn.data();
    for (auto _ : state) {
      int laid = xs.Made() && ys.Made() ? 0 : -1;
      for (int i = 0; i < n && laid >= 0; ++i) {
        const int k = LayRanges(&xs.scn[i], i, n);
        laid = k < 0 ? -1 : laid + k;
      }
      if (laid < 0) {
        state.SkipWithError("set-up");
        break;
      }
      NSkvnfOfsClpArg arg{};
      arg.ucrSP = &ucr;
      const double t0 = BenchCpuSeconds();
      const int st = NSkvnChkUcr00(&arg);
      const double t1 = BenchCpuSeconds();
      state.SetIterationTime(t1 - t0);
      seconds += t1 - t0;
      ranges += laid;
      int left = 0;
      for (int i = 0; i < n; ++i) left += xs.scn[i].numRng;
      if (st != 0 || left != laid) {
        state.SkipWithError("the gaps were not tested as set up");
        break;
      }
    }
  }
  NSscnxCtPnSet = nullptr;
  NSkvnxScnPth2 = 0.0;
  if (ranges > 0) state.counters["ns_per_range"] = 1.0e9 * seconds / ranges;
}
BENCHMARK(BM_RangeGapMerge)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
