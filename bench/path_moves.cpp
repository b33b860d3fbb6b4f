// Approach/retract and pick-feed moves of one tool path: 200 element paths
// (one-way lines of 21 points dropped onto the model) over a wavy surface on
// [0, 100]^2 meshed with about 10^5 triangles (n = 224), in surfaces of at
// most 10,000 triangles parked in the entity store as patches; a BALL tool
// of radius 3. NSprjACApRt adds LINE approaches and retracts to every
// element path (fans of twelve candidates, touch-checked), NSprjACPicFed
// adds HIGH pick feeds between them. Reported: milliseconds per tool path
// (the time per iteration) and microseconds per checked move point
// (us_per_point: the time over the candidate points after division for the
// approach/retract moves, over the inner points of the pick-feed motions
// for the pick feeds). The page file goes to a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kMaxSurfaces = 16;
constexpr int kTile = 70;  // cells per tile side: 9,800 triangles
constexpr int kGrid = 224;
constexpr int kPaths = 200;
constexpr int kPts = 21;
std::int32_t g_first = 0;

struct Scene {
  BenchTarget tgt;
  NSglbMdlTol tol{};
  NSatrTool tool{};
  NSprmfTool ts{};
  NSkvnfCalCnd cal{};
  std::vector<NSplbfPlyLPnt> dropped;  // kPaths x kPts tool centres on the model
};

bool Build(Scene* s) {
  if (!BenchParkWavy(kGrid, kTile, g_first, &s->tgt)) return false;
  s->tol.chktol = 0.01;
  s->tool.tltyp = NSPRJ_BALL;
  s->tool.diamet = 6;
  s->ts.toolSP = &s->tool;
  NSkvnfCalCnd& cal = s->cal;
  cal.toolSetSP = &s->ts;
  cal.mdlTolSP = &s->tol;
  cal.dist = 0.01;
  cal.dist2 = 1e-4;
  cal.tol = 0.01;
  cal.ang = 0.01;
  cal.pinRRatio = 1;
  cal.toolRad = 3;
  if (NSprjSetCalTl(&cal) != 0) return false;
  // One-way lines along +x at y = 5 + 0.45 k, dropped onto the model.
  s->dropped.assign(kPaths * kPts, NSplbfPlyLPnt{});
  for (int k = 0; k < kPaths; ++k) {
    for (int i = 0; i < kPts; ++i) {
      NSplbfPlyLPnt& p = s->dropped[static_cast<std::size_t>(k * kPts + i)];
      const double t = 5.0 + 90.0 * i / (kPts - 1);
      p.cpntA[0] = t;
      p.cpntA[1] = 5.0 + 0.45 * k;
    }
  }
  return NSprjPlyLPnt(&s->tgt.shp, &cal, 1, kPaths * kPts, s->dropped.data()) == 0;
}

// A fresh tool path of the dropped lines (records and points from the
// memory manager, as the drivers expect).
NSplbfPthPts MakePath(const Scene& s) {
  NSplbfPthPts pth{};
  NSplbfEltPPts* prev = nullptr;
  for (int k = 0; k < kPaths; ++k) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    auto* p = static_cast<NSplbfPlyLPnt*>(BmAllocArea(1, kPts * static_cast<int>(sizeof(NSplbfPlyLPnt))));
    std::memcpy(p, &s.dropped[static_cast<std::size_t>(k * kPts)], kPts * sizeof(NSplbfPlyLPnt));
    e->numPnt = kPts;
    e->pntsSP = p;
    e->movtyp = 3;
    e->pntdir = 1;
    std::memcpy(e->stPntA, p[0].cpntA, 24);
    std::memcpy(e->edPntA, p[kPts - 1].cpntA, 24);
    double lo[3], hi[3];
    NSprjPlMinMax(kPts, p, 0, lo, hi);
    for (int c = 0; c < 3; ++c) {
      e->boxAA[c][0] = lo[c];
      e->boxAA[c][1] = hi[c];
      e->stVctA[c] = p[1].cpntA[c] - p[0].cpntA[c];
      e->edVctA[c] = p[kPts - 1].cpntA[c] - p[kPts - 2].cpntA[c];
    }
    (prev == nullptr ? pth.eltPPtsSP : prev->nextSP) = e;
    prev = e;
  }
  pth.numEltPPts = kPaths;
  return pth;
}

void FreePath(NSplbfPthPts* pth) {
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* next = e->nextSP;
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = next;
  }
}

Scene* g_scene = nullptr;
const int kNoStore[3] = {0, 0, 0};

// The LINE moves: length 8 rising at 30 degrees, z-up 2.
const NSprmfArPrm kLine{2, 2, 8, 30 * M_PI / 180, 2, 0, 0, 1, 1};

// Candidate points of the approach/retract checks after division: twelve
// candidates per side, both sides of every element path, each line of
// length L divided at the cusp pitch of the shrunk tool.
double CandidatePoints() {
  const double r1 = 3 - 0.01, t = 0.01;
  const double pitch = 2 * std::sqrt((2 * r1 - t) * t);
  const double len = kLine.par1 / std::cos(kLine.par2);
  const double per = std::floor((len - 0.01) / pitch) + 2;
  return 2.0 * kPaths * 12 * per;
}

// Inner points of the HIGH pick-feed motions (the projected batch).
double PickFeedPoints(const Scene& s) {
  const double r1 = 3 - 0.01, t = 0.01;
  const double lpitch = 2 * std::sqrt(r1 * r1 - (r1 - t) * (r1 - t));
  double n = 0;
  for (int k = 0; k + 1 < kPaths; ++k) {
    const double* a = s.dropped[static_cast<std::size_t>(k * kPts + kPts - 1)].cpntA;
    const double* b = s.dropped[static_cast<std::size_t>((k + 1) * kPts)].cpntA;
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);  // both ends at the same height
    // (the gaps are long and nearly level: the height difference is ignored)
    if (len > lpitch) n += std::floor((len - 0.01) / lpitch);
  }
  return n;
}

void BM_ApproachRetract(benchmark::State& state) {
  double points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NSplbfPthPts pth = MakePath(*g_scene);
    state.ResumeTiming();
    const int st = NSprjACApRt(kNoStore, 1, &kLine, &kLine, nullptr, &g_scene->tgt.shp, &g_scene->cal,
                               0, 0, &pth);
    state.PauseTiming();
    if (st != 0 || pth.numEltPPts != 3 * kPaths) {
      state.SkipWithError("approach and retract failed");
      FreePath(&pth);
      break;
    }
    FreePath(&pth);
    points += CandidatePoints();
    state.ResumeTiming();
  }
  state.counters["elements"] = kPaths;
  if (points > 0) {
    state.counters["us_per_point"] =
        benchmark::Counter(points / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

void BM_PickFeeds(benchmark::State& state) {
  const NSprmfPicFed high{NSPRJ_PF_HIGH, 0, 1.0, 0.0, 0.0};
  double points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NSplbfPthPts pth = MakePath(*g_scene);
    state.ResumeTiming();
    const int st = NSprjACPicFed(kNoStore, 1, 1, &high, &g_scene->tgt.shp, &g_scene->cal, 0, 0.0, &pth);
    state.PauseTiming();
    if (st != 0 || pth.numEltPPts != 2 * kPaths - 1) {
      state.SkipWithError("pick feeds failed");
      FreePath(&pth);
      break;
    }
    FreePath(&pth);
    points += PickFeedPoints(*g_scene);
    state.ResumeTiming();
  }
  state.counters["elements"] = kPaths;
  if (points > 0) {
    state.counters["us_per_point"] =
        benchmark::Counter(points / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

BENCHMARK(BM_ApproachRetract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickFeeds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("path_moves");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("rgn.fig");
  if (!scratch.Start(true) || BenchPlaneModel(file, kMaxSurfaces, &g_first) != 0) return 1;
  static Scene scene;
  if (!Build(&scene)) {
    std::fprintf(stderr, "scene set-up failed\n");
    return 1;
  }
  g_scene = &scene;
  std::printf("triangles: %d, element paths: %d of %d points\n", 2 * kGrid * kGrid, kPaths, kPts);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
