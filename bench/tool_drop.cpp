// The tool drop of polylines onto meshed models: a BALL and a RADIUS tool
// (shank radius 3, corner radius 1) dropped at the 1,000 points of a
// diagonal polyline over a wavy surface on [0, 100]^2 meshed with 10^4,
// 10^5 and 10^6 triangles, in surfaces of at most 10,000 triangles parked
// in the entity store as patches. Reported: microseconds per tool position
// (the us_per_point counter). The page file goes to a temporary directory.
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
#include "bench/bench_tool.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kMaxSurfaces = 128;
constexpr int kTile = 70;  // cells per tile side: 9,800 triangles
std::int32_t g_first = 0;

// The planes that carry the surfaces' meshes, written by the store itself.
int MakeModel(const std::string& file) { return BenchPlaneModel(file, kMaxSurfaces, &g_first); }

// The target shape of an n x n grid in tiles, each parked as patches.
using Target = BenchTarget;

bool Park(int n, Target* t) {
  NSapiFilInt();  // forget the meshes of the last size
  return BenchParkWavy(n, kTile, g_first, t);
}

void BM_ToolDrop(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  Target t;
  if (!Park(n, &t)) {
    state.SkipWithError("parking failed");
    return;
  }
  BenchTool tool(type, 6.0, 1.0, 0.01);
  if (!tool.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  std::vector<NSplbfPlyLPnt> pts(1000);
  for (auto _ : state) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      pts[i] = NSplbfPlyLPnt{};
      const double s = 5.0 + 90.0 * static_cast<double>(i) / 999.0;
      pts[i].cpntA[0] = s;
      pts[i].cpntA[1] = 0.3 * s + 30.0;
    }
    if (NSprjPlyLPnt(&t.shp, tool.Cal(), 1, 1000, pts.data()) != 0) {
      state.SkipWithError("projection failed");
      break;
    }
  }
  state.counters["triangles"] = 2.0 * n * n;
  state.counters["us_per_point"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// n x n cells: 2 n^2 triangles, about 10^4, 10^5 and 10^6.
BENCHMARK(BM_ToolDrop)
    ->ArgNames({"type", "n"})
    ->Args({NSPRJ_BALL, 71})
    ->Args({NSPRJ_BALL, 224})
    ->Args({NSPRJ_BALL, 707})
    ->Args({NSPRJ_RADIUS, 71})
    ->Args({NSPRJ_RADIUS, 224})
    ->Args({NSPRJ_RADIUS, 707})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("tool_drop");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("rgn.fig");
  if (!scratch.Start(true) || MakeModel(file) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
