// The clipping of an uncut region by one clip CL as the region grows:
// n x lines and n y lines at pitch 1 (the argument: 64, 128, 256), n scan
// points each, a range of 12 points in every 16 (n / 16 ranges a line),
// and a clip CL at clip status -10 (swept radius 1) that runs to and fro
// between the x lines in segments of length 1, as the passes of a level
// below do (about n^2 segments; each x line is reached by the 3n of the
// passes beside it, each y line by one segment of every pass), through
// NSkvnMakScnBD.
//
// BM_RangeBoxesScale: the same region (the argument: 200, 400, 800) clipped
// by a small square clip CL of side 8 in its middle, which reaches a few
// lines only: every other range takes the box of its points again, and the
// counters show what that costs per range and how many ranges still fetch
// their points.
//
// BM_SideBoxesFromPoints / BM_SideBoxesThroughKeptBoxes: the box that every
// range of a line gets at every clip CL, for one line of n points (the
// argument: 4,096, 16,384, 65,536) with 32 ranges of n / 40 points each:
// from a loop over the range's points, and through the boxes the region
// keeps of the line (made in the first iteration, as at a region's first
// clip CL). Items are range boxes.
//
// BM_PassClipScale / BM_PassClipPlain: the same region (the argument: 200,
// 400, 800) clipped by a pass of 16 small square CL of side 8 spread over
// it (4 by 4), after one another: through the pass state, which passes by
// the lines a CL cannot reach once their ranges hold their boxes, and
// through NSkvnMakScnBD at every CL. Counters: "ms_per_cl" the time per
// CL, "ms_per_later_cl" that of the CL after the first (which clips every
// line).
//
// BM_PassClipFewLines: a pass of 36 small square CL of half side 1.5 (6 by
// 6, cleaned for before each as the pass does) over n x lines and n y lines
// (the argument: 1,000, 4,000, 16,000) of 64 points each, one range a line:
// the CL reach the same few dozen lines near the corner where the lines of
// both families meet, and every other line, settled at the first CL, is
// one a later CL passes by, so that a later CL's clip should not grow with
// n. Counter "us_per_later_cl" the time of a clip after the first.
//
// BM_LongRangeClip: the cost of a clip CL as the ranges it reaches grow
// longer at a fixed CL: 4 x lines of n points (the argument: 4,096,
// 32,768, 262,144), one range over each, cut by 17 small CL (zigzags of
// 8 segments across the 4 lines within 6 along them) one after the other
// at places spread along the lines, through NSkvnMakScnBD. The first CL,
// which makes the boxes and orders the region keeps of its lines, is not
// timed. Counters: "us_per_cl" the time per later CL, "fetches_per_cl"
// the sides whose points were fetched (copied) per later CL.
//
// BM_LevelsClip: the clip at growing levels x lines, as a finishing pass
// makes it: n x lines and n y lines (the argument: 64, 128, 256, 512) of n
// points, one range over each, clipped by n / 4 levels of closed square CL
// (each 2 inside the one before, the swept radius 1, in segments of
// length 4, as the trace gives them) one after the other, the pass's clean
// before each, through the pass state as the program clips them. Every CL
// crosses every line of either family inside its square, and the lines
// under a side run along it, so that the pairs of a level and a line it
// changes grow as n^2 while the CL points grow as n: the clip per such
// pair must not grow. Counters: "ns_per_level_line" the clip's time per
// level and line of the region, "ns_per_level_line_clean" the cleans'.
//
// Only the clipping is timed, in
// processor time (the region is rebuilt between iterations). Counters:
// "ns_per_range" the time per range of the region, "fetches_per_range" the
// calls of NSkvnGetClpPT (the points of a range's side) per range, which
// the program counts by wrapping it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "bench/bench_cpu.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

namespace {
long gFetches = 0;
}  // namespace

// NSkvnGetClpPT, counted.
int RealGetClpPT(int, NSkvnfUnCutRng*, int, int, int*, double (**)[3], double*) __asm__(
    "__real__Z13NSkvnGetClpPTiP14NSkvnfUnCutRngiiPiPPA3_dPd");
int WrapGetClpPT(int m, NSkvnfUnCutRng* s, int a, int b, int* n, double (**p)[3], double* par)
    __asm__("__wrap__Z13NSkvnGetClpPTiP14NSkvnfUnCutRngiiPiPPA3_dPd");
int WrapGetClpPT(int m, NSkvnfUnCutRng* s, int a, int b, int* n, double (**p)[3], double* par) {
  ++gFetches;
  return RealGetClpPT(m, s, a, b, n, p, par);
}

namespace {

// The clip of the region by the CL of points pts, timed.
void clipRegion(benchmark::State& state, int n, std::vector<NSplbfPlyLPnt>& pts) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  NSplbfEltPPts elt{};
  elt.numPnt = static_cast<std::int32_t>(pts.size());
  elt.pntsSP = pts.data();
  elt.typnum = 1;
  BenchRegion region(n);
  NSkvnfCLInfHed inf{};
  double seconds = 0.0, ranges = 0.0;
  long fetches = 0;
  for (auto _ : state) {
    ranges = region.Fill();
    NSkvnfUnCutRegion* u = &region.ucr;
    gFetches = 0;
    const double t0 = BenchCpuSeconds();
    const int st = NSkvnMakScnBD(&elt, &u, &inf);
    const double t1 = BenchCpuSeconds();
    fetches = gFetches;
    const double s = t1 - t0;
    state.SetIterationTime(s);
    seconds += s;
    region.Free();
    if (st < 0) {
      state.SkipWithError("clipping failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0 && ranges > 0) {
    state.counters["ns_per_range"] = 1.0e9 * seconds / iters / ranges;
    state.counters["fetches_per_range"] = static_cast<double>(fetches) / ranges;
  }
}
void BM_RangeClipScale(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int rows = n - 1, per = n - 2;
  std::vector<NSplbfPlyLPnt> pts;
  for (int k = 0; k < rows; ++k) {
    for (int i = 0; i <= per; ++i) pts.push_back(BenchPlanPoint(0.5 + (k % 2 == 0 ? i : per - i), 0.5 + k));
  }
  clipRegion(state, n, pts);
}

void BM_RangeBoxesScale(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<NSplbfPlyLPnt> pts = BenchSquare(0.5 * n + 0.5, 0.5 * n + 0.5, 4);
  clipRegion(state, n, pts);
}

// A pass of 16 small squares over the region of n lines, timed; through
// the pass state or NSkvnMakScnBD.
void clipPass(benchmark::State& state, bool keep) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  const int n = static_cast<int>(state.range(0));
  constexpr int kSide = 4;
  std::vector<std::vector<NSplbfPlyLPnt>> cls;
  for (int a = 0; a < kSide; ++a) {
    for (int b = 0; b < kSide; ++b) {
      cls.push_back(BenchSquare((a + 0.5) * n / kSide + 0.25, (b + 0.5) * n / kSide + 0.25, 4));
    }
  }
  BenchRegion region(n);
  NSkvnfCLInfHed inf{};
  double seconds = 0.0, later = 0.0;
  for (auto _ : state) {
    region.Fill();
    NSkvnfUnCutRegion* u = &region.ucr;
    trs::ClipPass* pass = nullptr;
    int st = 0;
    const double t0 = BenchCpuSeconds();
    double tFirst = t0;
    for (std::size_t c = 0; c < cls.size() && st >= 0; ++c) {
      NSplbfEltPPts elt{};
      elt.numPnt = 5;
      elt.pntsSP = cls[c].data();
      elt.typnum = static_cast<std::int32_t>(c) + 1;
      st = keep ? trs::MakScnBD(&elt, &u, &inf, &pass) : NSkvnMakScnBD(&elt, &u, &inf);
      if (c == 0) tFirst = BenchCpuSeconds();
    }
    const double t1 = BenchCpuSeconds();
    later += t1 - tFirst;
    trs::ClipPassFree(&pass);
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    region.Free();
    if (st < 0) {
      state.SkipWithError("clipping failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) {
    const double m = static_cast<double>(cls.size());
    state.counters["ms_per_cl"] = 1.0e3 * seconds / iters / m;
    state.counters["ms_per_later_cl"] = 1.0e3 * later / iters / (m - 1.0);
  }
}
void BM_PassClipScale(benchmark::State& state) { clipPass(state, true); }
void BM_PassClipPlain(benchmark::State& state) { clipPass(state, false); }

// A region of x lines and y lines (as many as x and y hold), line i of
// each at position i with `points` points and one clip range from point lo
// to point hi.
NSkvnfUnCutRegion crossedLines(std::vector<NSkvnfUnCutRng>* x, std::vector<NSkvnfUnCutRng>* y,
                               int points, double lo, double hi) {
  const int n = static_cast<int>(x->size());
  for (int i = 0; i < n; ++i) {
    for (auto [v, dir] : {std::pair{x, 1}, std::pair{y, 3}})
      BenchOneRangeLine(&(*v)[static_cast<std::size_t>(i)], dir, i, points, lo, hi);
  }
  NSkvnfUnCutRegion ucr{};
  ucr.numScnX = ucr.numScnY = n;
  ucr.xScnSP = x->data();
  ucr.yScnSP = y->data();
  return ucr;
}

// Frees what crossedLines made and a clip left.
void freeCrossed(NSkvnfUnCutRegion* ucr, std::vector<NSkvnfUnCutRng>* x,
                 std::vector<NSkvnfUnCutRng>* y) {
  mch::ClpBoxesFree(ucr);
  for (auto* v : {x, y}) {
    for (NSkvnfUnCutRng& l : *v) BenchFreeLine(&l);
  }
}

// The pass of BM_PassClipFewLines over n lines a family of kPoints points.
void clipFewLines(benchmark::State& state) {
  constexpr int kPoints = 64;
  constexpr int kSide = 6;
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  const int n = static_cast<int>(state.range(0));
  std::vector<std::vector<NSplbfPlyLPnt>> cls;
  for (int a = 0; a < kSide; ++a) {
    for (int b = 0; b < kSide; ++b) cls.push_back(BenchSquare(8.25 + 9.0 * a, 8.25 + 9.0 * b, 1.5));
  }
  std::vector<NSkvnfUnCutRng> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  NSkvnfCLInfHed inf{};
  double later = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion ucr = crossedLines(&x, &y, kPoints, 1.0, kPoints - 2.0);
    double cleans = 0.0, s = 0.0;
    const int st = BenchCleanClipPass(&ucr, &inf, cls, true, &cleans, &s);
    state.SetIterationTime(s);
    later += s;
    freeCrossed(&ucr, &x, &y);
    if (st < 0) {
      state.SkipWithError("a clean or clip failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  if (iters > 0) state.counters["us_per_later_cl"] = 1.0e6 * later / iters / (cls.size() - 1.0);
}
void BM_PassClipFewLines(benchmark::State& state) { clipFewLines(state); }

// The closed square CL centred at (c, c) of side 2 half, in segments of
// length at most 4.
std::vector<NSplbfPlyLPnt> levelSquare(double c, double half) {
  const double corner[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  const int steps = std::max(1, static_cast<int>(std::ceil(2.0 * half / 4.0)));
  std::vector<NSplbfPlyLPnt> pts;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double x = corner[s][0] + t * (corner[s + 1][0] - corner[s][0]);
      const double y = corner[s][1] + t * (corner[s + 1][1] - corner[s][1]);
      pts.push_back(BenchPlanPoint(c + half * x, c + half * y));
    }
  }
  pts.push_back(pts.front());
  return pts;
}

void BM_LevelsClip(benchmark::State& state) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  const int n = static_cast<int>(state.range(0));
  const int levels = n / 4;
  const double c = 0.5 * (n - 1);
  std::vector<std::vector<NSplbfPlyLPnt>> cls;
  for (int k = 0; k < levels; ++k) cls.push_back(levelSquare(c + 0.25, c - 1.0 - 2.0 * k));
  std::vector<NSkvnfUnCutRng> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  NSkvnfCLInfHed inf{};
  double clips = 0.0, cleans = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion ucr = crossedLines(&x, &y, n, 0.5, n - 1.5);
    double clean = 0.0, later = 0.0;
    const double t0 = BenchCpuSeconds();
    const int st = BenchCleanClipPass(&ucr, &inf, cls, true, &clean, &later);
    const double all = BenchCpuSeconds() - t0;
    state.SetIterationTime(all);
    clips += all - clean;
    cleans += clean;
    freeCrossed(&ucr, &x, &y);
    if (st < 0) {
      state.SkipWithError("a clean or clip failed");
      break;
    }
  }
  const double pairs = static_cast<double>(state.iterations()) * levels * 2.0 * n;
  if (pairs > 0) {
    state.counters["ns_per_level_line"] = 1.0e9 * clips / pairs;
    state.counters["ns_per_level_line_clean"] = 1.0e9 * cleans / pairs;
  }
}
BENCHMARK(BM_LevelsClip)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The 4 long lines of n points, one range over each.
struct LongLines {
  std::vector<NSkvnfUnCutRng> x;
  NSkvnfUnCutRegion ucr{};
  LongLines() : x(4) {}
  void Fill(int n) {
    for (int i = 0; i < 4; ++i) {
      NSkvnfUnCutRng* s = &x[i];
      BenchOneRangeLine(s, 1, i, n, 1.5, n - 1.5);
    }
    ucr = NSkvnfUnCutRegion{};
    ucr.numScnX = 4;
    ucr.xScnSP = x.data();
  }
  void Free() {
    mch::ClpBoxesFree(&ucr);
    for (NSkvnfUnCutRng& l : x) BenchFreeLine(&l);
  }
};

void BM_LongRangeClip(benchmark::State& state) {
  BenchClipRun run;
  NSkvnxSwpRadA[0] = 1.0;
  NSkvnxClipStatus = -10;
  const int n = static_cast<int>(state.range(0));
  constexpr int kCLs = 17;
  std::vector<std::vector<NSplbfPlyLPnt>> cls;
  for (int c = 0; c < kCLs; ++c) {
    const double at = 10.0 + (n - 30.0) * c / (kCLs - 1);
    std::vector<NSplbfPlyLPnt> z;
    for (int i = 0; i <= 8; ++i) z.push_back(BenchPlanPoint(at + 0.75 * i, i % 2 == 0 ? -0.5 : 3.5));
    cls.push_back(z);
  }
  LongLines lines;
  NSkvnfCLInfHed inf{};
  double seconds = 0.0;
  long fetches = 0;
  for (auto _ : state) {
    lines.Fill(n);
    NSkvnfUnCutRegion* u = &lines.ucr;
    int st = 0;
    double t0 = 0.0;
    for (int c = 0; c < kCLs && st >= 0; ++c) {
      NSplbfEltPPts elt{};
      elt.numPnt = static_cast<std::int32_t>(cls[c].size());
      elt.pntsSP = cls[c].data();
      elt.typnum = c + 1;
      if (c == 1) t0 = BenchCpuSeconds(), gFetches = 0;
      st = NSkvnMakScnBD(&elt, &u, &inf);
    }
    const double t1 = BenchCpuSeconds();
    fetches += gFetches;
    state.SetIterationTime(t1 - t0);
    seconds += t1 - t0;
    lines.Free();
    if (st < 0) {
      state.SkipWithError("clipping failed");
      break;
    }
  }
  const double later = static_cast<double>(state.iterations()) * (kCLs - 1);
  if (later > 0) {
    state.counters["us_per_cl"] = 1.0e6 * seconds / later;
    state.counters["fetches_per_cl"] = static_cast<double>(fetches) / later;
  }
}
BENCHMARK(BM_LongRangeClip)
    ->Arg(4096)
    ->Arg(32768)
    ->Arg(262144)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// The boxes of the 32 ranges of a line of n points, again and again.
void sideBoxes(benchmark::State& state, bool kept) {
  BenchClipRun run;
  const int n = static_cast<int>(state.range(0));
  NSkvnfUnCutRng s;
  BenchScanLine(&s, 1, 0.0, n);
  for (int k = 0; k < n; ++k) s.linDatSP->pntsSP[k][2] = std::sin(0.01 * k);
  s.numRng = 32;
  s.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, s.numRng, sizeof(NSkvnfScnRng)));
  const int len = n / 40;
  for (int i = 0; i < s.numRng; ++i) {
    NSkvnfScnRng& r = s.rngSP[i];
    const double ends[2] = {1.25 + (n / 32) * i, 1.25 + (n / 32) * i + len};
    NSkvnfCLPtInf* e[2] = {&r.rngStS, &r.rngEdS};
    for (int j = 0; j < 2; ++j) {
      e[j]->type = j + 1;
      e[j]->clip = 1;
      e[j]->par = ends[j];
      e[j]->pntS[0] = ends[j];
    }
    r.clpStS = r.rngStS;
    r.clpEdS = r.rngEdS;
    r.boxA[0] = 0.0;  // not the empty box
  }
  mch::PtBoxes boxes{};
  double sum = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < s.numRng; ++i) {
      double b[6];
      if (!mch::ClpPtBox(1, &s, i, -1, b, kept ? &boxes : nullptr, kept ? 1 : 0)) {
        state.SkipWithError("no box");
        break;
      }
      sum += b[5];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * s.numRng);
  mch::PtBoxesFree(&boxes);
  BmFreeArea(s.rngSP);
  BmFreeArea(s.linDatSP->pntsSP);
  BmFreeArea(s.linDatSP);
}
void BM_SideBoxesFromPoints(benchmark::State& state) { sideBoxes(state, false); }
void BM_SideBoxesThroughKeptBoxes(benchmark::State& state) { sideBoxes(state, true); }
BENCHMARK(BM_SideBoxesFromPoints)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_SideBoxesThroughKeptBoxes)->Arg(4096)->Arg(16384)->Arg(65536);

BENCHMARK(BM_RangeBoxesScale)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_PassClipScale)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PassClipPlain)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_PassClipFewLines)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_RangeClipScale)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
