// The search of NSkvnInsBnd01 (opMode 1) for the place of each change
// point on a long trace line: an open line of n points along y = 0.5 (the
// argument: 2,000, 8,000, 32,000), clipped by one CL whose parameter runs
// with the point index, and n / 8 change points of that CL spread over its
// parameters, on x lines of an uncut region but far from the line, so that
// each is looked for and none is inserted: the figure is that of finding
// where to look. Only the call is timed, in processor time; the region and
// the line are rebuilt between iterations. Counter "ns_per_change_point".
//
// BM_UnclippedChangePoints: the same with change points that carry no
// clipping parameter, which try every segment of the line: found by
// position (argument 1 of the pair) and by the walk over every segment
// (argument 0: the line counted one point long, whose segments the search
// by position does not claim to know, so the walk runs as before).
//
// BM_ChangePointsNearClosedStart: the same on a closed line (its last point
// back on the first), with every change point's parameter nearest one of
// the line's second to fourth points, so that each search starts a few
// points before the first: the walk back wraps to the line's last point,
// which one call finds once. Counter "ns_per_change_point".
//
// BM_ChangePointsOverLines: the change points of one repair step over many
// trace lines, as the repair inserts them: n short open lines (the
// argument: 250, 1,000, 4,000), each by its own x line of an uncut region
// of n x lines with 4 ranges each and one change point far from every
// line, so that each line asks and none takes it. Collected for every line
// (argument 1 of the pair 0, NSkvnInsBnd01 line by line: the region walked
// n times) or kept over the lines (1). Only the calls are timed, in
// processor time. Counter "ns_per_line".
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "scan/nsscn.h"

namespace {

constexpr int kLines = 64;  // x lines holding the change points

NSkvnfCLData* makeLine(int n, bool closed = false) {
  auto* t = static_cast<NSkvnfCLData*>(BmAllocArea(1, sizeof(NSkvnfCLData)));
  if (t == nullptr) return nullptr;
  std::memset(t, 0, sizeof *t);
  t->clno = 1;
  t->clsflg = 0;
  NSkvnfCLPoint* prev = nullptr;
  for (int i = 0; i < n; ++i) {
    auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
    if (p == nullptr) break;
    std::memset(p, 0, sizeof *p);
    p->no = i + 1;
    p->scnInfS = NSkvnfScnInf{0, 7, 0, 0.0};
    p->scnInf2S = p->scnInfS;
    p->clptS.type = 1;
    p->clptS.clipCLNo = 7;
    p->clptS.clippar = i;
    p->clptS.pntS[0] = 0.25 * i;
    p->clptS.pntS[1] = 0.5;
    p->preSP = prev;
    if (prev != nullptr) prev->nxtSP = p; else t->clPntSP = p;
    prev = p;
    ++t->numclp;
  }
  if (closed && prev != nullptr && prev != t->clPntSP) {
    t->clsflg = 1;
    prev->clptS = t->clPntSP->clptS;
  }
  return t;
}

enum class Pars { kSpread, kUnclipped, kNearStart };

// n / 8 change points, one range a line in turn, at y = 1000 + line; their
// parameters spread over the line, unset, or all between its second and
// fifth point.
NSkvnfUnCutRegion* makeRegion(int n, Pars pars) {
  NSkvnfUnCutRegion* ucr = nullptr;
  const std::int32_t xs[2] = {0, kLines - 1}, ys[2] = {-1, -1};
  if (NSkvnMakUcr00(1, xs, ys, &ucr) != 0) return nullptr;
  const int m = n / 8;
  for (int l = 0; l < kLines; ++l) {
    NSkvnfUnCutRng& s = ucr->xScnSP[l];
    s.scnInf = NSkvnfScnInf{l, 1, 0, 1000.0 + l};
    const int k = (m - l + kLines - 1) / kLines;  // change points of this line
    if (k <= 0) continue;
    s.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, k, sizeof(NSkvnfScnRng)));
    s.numRng = k;
    for (int j = 0; j < k; ++j) {
      NSkvnfScnRng& r = s.rngSP[j];
      std::memset(&r, 0, sizeof r);
      const int c = l + j * kLines;  // the change point's number
      r.clpStS.type = 1;
      r.clpStS.clip = 2;
      r.clpStS.clipCLNo = 7;
      r.clpStS.clippar = pars == Pars::kSpread      ? (c + 0.37) * 8.0
                         : pars == Pars::kUnclipped ? 1.0e9
                                                    : 1.37 + c % 3;
      r.clpStS.pntS[0] = 0.25 * c * 8.0;
      r.clpStS.pntS[1] = 1000.0 + l;
      r.clpEdS = r.clpStS;
      r.clpEdS.clip = 1;
      r.rngStS = r.clpStS;
      r.rngEdS = r.clpEdS;
    }
  }
  return ucr;
}

void search(benchmark::State& state, int n, Pars pars, bool byPosition) {
  BenchClipRun run;
  NSscnfCtPnSet grid{{0.0, 0.0}, 1.0, {kLines, kLines}};
  NSscnxCtPnSet = &grid;
  NSkvnxKoshiTol = 0.015;
  double seconds = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = makeRegion(n, pars);
    NSkvnfCLData* t = makeLine(n, pars == Pars::kNearStart);
    if (ucr == nullptr || t == nullptr || t->numclp != n) {
      state.SkipWithError("set-up");
      break;
    }
    if (!byPosition) ++t->numclp;
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnInsBnd01(1, nullptr, ucr, t);
    const double t1 = BenchCpuSeconds();
    const double s = t1 - t0;
    state.SetIterationTime(s);
    seconds += s;
    const int after = t->numclp - (byPosition ? 0 : 1);
    NSkvnFreTrsLn(t);
    NSkvnFreUcr00(ucr);
    if (st != 0 || after != n) {
      state.SkipWithError("the change points were not searched as set up");
      break;
    }
  }
  NSscnxCtPnSet = nullptr;
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_change_point"] = 1.0e9 * seconds / iters / (n / 8);
}

void BM_ChangePointSearch(benchmark::State& state) {
  search(state, static_cast<int>(state.range(0)), Pars::kSpread, true);
}
void BM_UnclippedChangePoints(benchmark::State& state) {
  search(state, static_cast<int>(state.range(0)), Pars::kUnclipped, state.range(1) != 0);
}
void BM_ChangePointsNearClosedStart(benchmark::State& state) {
  search(state, static_cast<int>(state.range(0)), Pars::kNearStart, true);
}
// n x lines of 4 ranges each, none moved by a clipping but one far away.
NSkvnfUnCutRegion* makeWideRegion(int n) {
  NSkvnfUnCutRegion* ucr = nullptr;
  const std::int32_t xs[2] = {0, n - 1}, ys[2] = {-1, -1};
  if (NSkvnMakUcr00(1, xs, ys, &ucr) != 0) return nullptr;
  for (int l = 0; l < n; ++l) {
    NSkvnfUnCutRng& s = ucr->xScnSP[l];
    s.scnInf = NSkvnfScnInf{l, 1, 0, static_cast<double>(l)};
    s.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 4, sizeof(NSkvnfScnRng)));
    if (s.rngSP == nullptr) return ucr;
    s.numRng = 4;
    for (int j = 0; j < 4; ++j) {
      NSkvnfScnRng& r = s.rngSP[j];
      std::memset(&r, 0, sizeof r);
      r.clpStS.type = 1;
      r.clpStS.clip = 1;
      r.clpStS.pntS[0] = 10.0 * j;
      r.clpStS.pntS[1] = l;
      r.clpEdS = r.clpStS;
      r.clpEdS.type = 2;
      r.clpEdS.pntS[0] += 5.0;
      r.rngStS = r.clpStS;
      r.rngEdS = r.clpEdS;
    }
  }
  NSkvnfCLPtInf& far = ucr->xScnSP[n - 1].rngSP[3].clpEdS;
  far.clip = 2;
  far.clipCLNo = 7;
  far.clippar = 3.0;
  far.pntS[0] = 1.0e6;
  return ucr;
}

void BM_ChangePointsOverLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool kept = state.range(1) != 0;
  BenchClipRun run;
  NSscnfCtPnSet grid{{0.0, 0.0}, 1.0, {n, n}};
  NSscnxCtPnSet = &grid;
  NSkvnxKoshiTol = 0.015;
  double seconds = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = makeWideRegion(n);
    NSkvnfCLData* first = nullptr;
    NSkvnfCLData* last = nullptr;
    bool ok = ucr != nullptr && ucr->xScnSP[n - 1].numRng == 4;
    for (int i = 0; i < n && ok; ++i) {
      NSkvnfCLData* t = makeLine(3);
      ok = t != nullptr && t->numclp == 3;
      if (t == nullptr) break;
      for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) p->clptS.pntS[1] = i + 0.5;
      t->preSP = last;
      if (last != nullptr) last->nxtSP = t; else first = t;
      last = t;
    }
    int st = ok ? 0 : -100;
    const double t0 = BenchCpuSeconds();
    trsx::HekKeep keep;
    for (NSkvnfCLData* t = first; t != nullptr && st == 0; t = t->nxtSP) {
      st = kept ? trsx::InsBnd01(1, nullptr, ucr, t, &keep) : NSkvnInsBnd01(1, nullptr, ucr, t);
    }
    trsx::FreeHekKeep(&keep);
    const double t1 = BenchCpuSeconds();
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    int after = 0;
    for (NSkvnfCLData* t = first; t != nullptr;) {
      NSkvnfCLData* nx = t->nxtSP;
      after += t->numclp;
      NSkvnFreTrsLn(t);
      t = nx;
    }
    if (ucr != nullptr) NSkvnFreUcr00(ucr);
    if (st != 0 || after != 3 * n) {
      state.SkipWithError("the change points were not searched as set up");
      break;
    }
  }
  NSscnxCtPnSet = nullptr;
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["ns_per_line"] = 1.0e9 * seconds / iters / n;
}
BENCHMARK(BM_ChangePointsOverLines)
    ->ArgsProduct({{250, 1000, 4000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_ChangePointSearch)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_ChangePointsNearClosedStart)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_UnclippedChangePoints)
    ->ArgsProduct({{2000, 8000, 32000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
