// The trace CL of a flat square pocket by offset level: NSkvnMakTrsCL over
// all levels, from the pocket's outline as level 1 until a level makes no
// CL, on x and y scan lines of pitch 0.5 with a flat scan model, path pitch
// 2, CORNER OFF, a ball tool of radius 1 over a target without surfaces
// (the scene of the trace CL tests, grown; the pocket's edges fall between
// the scan lines, as most edges do). The argument is the pocket's side (50
// to 400), so the figures show how the run grows with the pocket; a second
// benchmark keeps the side at 50 and makes the pitches finer (scan pitch
// 1 / argument, path pitch 4 x the scan pitch), as a finer PITCH does. Only
// NSkvnMakTrsCL is timed; the region and the outline are laid afresh
// between iterations. Counters: "levels", "ms_per_level", "cl" (CL made),
// "cl_points" (their points) and "points_per_s" (CL points made per
// second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/clmake/pocket_scene.h"

namespace {

constexpr double kScanPitch = 0.5;

// The run values of one area of the trace CL, set up and given back.
struct LevelRun {
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  pocketscene::FlatBall ball;
  LevelRun() {
    BmInit(4096);
    Bfini();
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    NSkvnIniGlb();
    NSkvnSetIni(&NSkvnxPrmSet);
    cal.dist = cal.tol = cal.ang = 0.01;
    slv.pitTyp = 1;  // PITCH
    slv.areTyp = 3;  // CLOSE
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    ball.Use(&cal);
    NSkvnxDbgMode = 1;  // DBGMODE OFF
    NSkvnxBndHldFlg = 0;
    NSkvnxCLStop = 0;
    NSkvnxCSmoothFlg = 0;
  }
  ~LevelRun() {
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    NSkvnIniGlb();
    Bftrm();
    BmTerm();
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;
};

// One pocket of the given side on scan lines of pitch h (path pitch 4 h).
void TraceLevels(benchmark::State& state, double side, double h) {
  LevelRun run;
  const double rad[4] = {4.0 * h, 4.0 * h + 0.5, 0.5, 2.0 * h};  // pitch, CORNER + pitch, CORNER, half pitch
  std::memcpy(NSkvnxSwpRadA, rad, sizeof rad);
  // Edges between the scan lines, as a pocket's edges mostly fall.
  const double lo = 1.2, hi = lo + side;
  const pocketscene::Pocket pocket = {{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}};
  const int lines = static_cast<int>((side + 2.0) / h) + 1;
  pocketscene::Scene scene(pocket, lines, h);
  double points = 0.0, seconds = 0.0;
  int levels = 0, cls = 0;
  for (auto _ : state) {
    scene.Lay();
    NSplbfEltPPts* outline = scene.OffsetLines();
    NSplbfPthPts* pth = nullptr;
    NSkvnfCLInfHed* inf = nullptr;
    const auto t0 = std::chrono::steady_clock::now();
    const int st = NSkvnMakTrsCL(scene.Region(), outline, nullptr, nullptr, &pth, &inf);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    levels = 0;
    cls = inf != nullptr ? inf->numCL : 0;
    double made = 0.0;
    for (int i = 0; i < cls; ++i) {
      levels = std::max(levels, static_cast<int>(inf->clInfA[i].Lvl));
      if (inf->clInfA[i].Lvl > 1) made += inf->clInfA[i].clPtrSP->numPnt;
    }
    points += made;
    pocketscene::FreeCL(pth != nullptr ? pth->eltPPtsSP : outline, pth, inf);
    if (st != 0) {
      state.SkipWithError("the trace CL failed");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["levels"] = levels;
  state.counters["cl"] = cls;
  state.counters["cl_points"] = iters > 0 ? points / iters : 0.0;
  state.counters["ms_per_level"] = levels > 0 && iters > 0 ? 1000.0 * seconds / iters / levels : 0.0;
  state.counters["points_per_s"] = seconds > 0.0 ? points / seconds : 0.0;
}

void BM_TraceLevels(benchmark::State& state) {
  TraceLevels(state, static_cast<double>(state.range(0)), kScanPitch);
}

void BM_TraceLevelsFinerPitch(benchmark::State& state) {
  TraceLevels(state, 50.0, 1.0 / static_cast<double>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_TraceLevels)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_TraceLevelsFinerPitch)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
