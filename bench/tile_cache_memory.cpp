// The memory the tile cache keeps per triangle of a parked form-1 mesh, and
// the set-up it costs: the wavy surface over 100 x 100 meshed with 2 n^2
// triangles (n = 224, 707, 767: about 10^5, 10^6 and 1.18 x 10^6) parked as
// one surface's form-1 mesh, then a ball (radius 3) dropped at 1,000
// scattered points, which converts the mesh into the cache's chunks on the
// first drop. Timed per round (thread CPU): the parking ("s_park"), the
// first drop with the conversion ("s_first_drop") and a second drop of the
// same points over the kept chunks ("us_per_point"). Reported: the bytes
// the chunk sets hold per triangle ("set_B_per_tri"), the windows' bytes
// ("win_MiB"), the windows given to a chunk ("win_misses") and the patches
// made in them per point ("made_per_point"). A round fails when a step
// fails, when the second drop gives other points than the first, or when
// the sets hold more than 100 bytes a triangle.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "bench/bench_tool.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "model/tile_cache_internal.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

namespace {

constexpr int kPoints = 1000;
constexpr double kMaxSetBytesPerTri = 100.0;
std::int32_t g_first = 0;

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

std::vector<NSplbfPlyLPnt> Scattered() {
  std::vector<NSplbfPlyLPnt> p(kPoints);
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> u(5.0, 95.0);
  for (NSplbfPlyLPnt& q : p) {
    q = NSplbfPlyLPnt{};
    q.cpntA[0] = u(gen);
    q.cpntA[1] = u(gen);
  }
  return p;
}

void BM_CacheMemory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchTool ball(NSPRJ_BALL, 6.0, 0.0, 0.01);
  if (!ball.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  const std::vector<NSplbfPlyLPnt> plan = Scattered();
  double park = 0.0, first = 0.0, again = 0.0, perTri = 0.0, winMiB = 0.0, misses = 0.0, made = 0.0;
  for (auto _ : state) {
    NSapiFilInt();  // forget the mesh (and the cache's chunks) of the last round
    NScmnfTarSrf srf{};
    NMdlDat* m = BenchWavyTile(n, 0, n, 0, n, srf.box);
    double t0 = ThreadSeconds();
    const int ps = NSapiPutMsh1(g_first, m);
    park += ThreadSeconds() - t0;
    std::free(m);
    if (ps != 0) {
      state.SkipWithError("parking the mesh failed");
      return;
    }
    srf.srfId = g_first;
    srf.vldFlg = 1;
    NScmnfTarGrp grp{};
    std::memcpy(grp.box, srf.box, sizeof grp.box);
    grp.numSrfInf = 1;
    grp.srfSP = &srf;
    NScmnfTarShp shp{};
    shp.numGrpSrf = 1;
    shp.grpSP = &grp;
    std::vector<NSplbfPlyLPnt> a = plan, b = plan;
    t0 = ThreadSeconds();
    const int s1 = NSprjPlyLPnt(&shp, ball.Cal(), 1, kPoints, a.data());
    first += ThreadSeconds() - t0;
    NSglbfTcUse u1{};
    NSglbTcInqUse(&u1);
    t0 = ThreadSeconds();
    const int s2 = NSprjPlyLPnt(&shp, ball.Cal(), 1, kPoints, b.data());
    again += ThreadSeconds() - t0;
    NSglbfTcUse u{};
    NSglbTcInqUse(&u);
    if (s1 != 0 || s2 != 0 || u.setsMade != 1 || u.patches <= 0) {
      state.SkipWithError("a drop failed or the cache kept no chunks");
      return;
    }
    if (std::memcmp(a.data(), b.data(), a.size() * sizeof(NSplbfPlyLPnt)) != 0) {
      state.SkipWithError("the drop over the kept chunks gave other points");
      return;
    }
    perTri = static_cast<double>(u.setBytes) / static_cast<double>(u.patches);
    if (perTri > kMaxSetBytesPerTri) {
      state.SkipWithError(("the chunk sets hold " + std::to_string(perTri) + " bytes a triangle").c_str());
      return;
    }
    winMiB = static_cast<double>(u.winBytes) / 1048576.0;
    misses = static_cast<double>(u.winMisses);
    made = static_cast<double>(u.made - u1.made) / kPoints;
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["triangles"] = 2.0 * n * n;
  state.counters["s_park"] = park / it;
  state.counters["s_first_drop"] = first / it;
  state.counters["us_per_point"] = 1e6 * again / (it * kPoints);
  state.counters["set_B_per_tri"] = perTri;
  state.counters["win_MiB"] = winMiB;
  state.counters["win_misses"] = misses;
  state.counters["made_per_point"] = made;
}
BENCHMARK(BM_CacheMemory)->ArgName("n")->Arg(224)->Arg(707)->Arg(767)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("tile_cache_memory");
  if (!scratch.Ok()) return 1;
  // One surface carries a mesh of more than 10^6 triangles.
  setenv("BMMAXBIT", "28", 1);
  if (!scratch.Start(true) || BenchPlaneModel(scratch.Path("rgn.fig"), 1, &g_first) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
