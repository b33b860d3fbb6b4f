// Parking form-1 meshes in the entity store and reading them back, through
// the page cache: meshes of 10^4 and 10^6 triangles (a grid of 100 x 50 and
// 1000 x 500 cells with its vertices, one boundary point, pass-through
// record and boundary line), reported in bytes per second of the stored
// block. The page file goes to a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "model/stored_forms_internal.h"

namespace {

// The read model: kSurfaces planes, ids from g_first; each put takes the
// next one, and the store is reset (untimed) when all carry a mesh.
constexpr std::int32_t kSurfaces = 2000;
std::int32_t g_first = 0;
std::int32_t g_next = 0;

std::int32_t NextFace(benchmark::State& state) {
  if (g_next == kSurfaces) {
    state.PauseTiming();
    NSapiFilInt();
    g_next = 0;
    state.ResumeTiming();
  }
  return g_first + g_next++;
}

// A mesh of unum x vnum cells.
NMdlDat* Grid(std::int32_t unum, std::int32_t vnum) {
  const std::int32_t nv = (unum + 1) * (vnum + 1), nf = 2 * unum * vnum;
  std::vector<double> u(static_cast<std::size_t>(unum) + 1), v(static_cast<std::size_t>(vnum) + 1);
  for (std::size_t i = 0; i < u.size(); ++i) u[i] = static_cast<double>(i);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
  std::vector<NVtxDat> vtx(static_cast<std::size_t>(nv));
  for (std::int32_t j = 0, k = 0; j <= vnum; ++j) {
    for (std::int32_t i = 0; i <= unum; ++i, ++k) vtx[k] = {double(i), double(j), 0, 0, 0, 1};
  }
  std::vector<NFacDat> fac(static_cast<std::size_t>(nf));
  for (std::int32_t j = 0, k = 0; j < vnum; ++j) {
    for (std::int32_t i = 0; i < unum; ++i) {
      const std::int32_t a = j * (unum + 1) + i + 1, d = a + unum + 2;
      fac[k++] = {1, 0, 0, 0, a, d, a + unum + 1};
      fac[k++] = {1, 0, 0, 0, a, a + 1, d};
    }
  }
  NBptDat bpt{};
  NTrcDat trc{1, 0, 1, 1};
  NBlnDat bln{1, 0, 1, 1};
  NMdlDat* m = nullptr;
  NSglbNOtDtCre(1, unum, vnum, nf, nv, 1, 1, 1, u.data(), v.data(), fac.data(), vtx.data(),
                &bpt, &trc, &bln, &m);
  return m;
}

std::int32_t Bytes(const NMdlDat* m) {
  std::int32_t size = 0;
  NSapiInqMdlSz(1, m, &size);
  return size;
}

void BM_Park(benchmark::State& state) {
  NMdlDat* m = Grid(static_cast<std::int32_t>(state.range(0)),
                    static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    if (NSapiPutMsh1(NextFace(state), m) != 0) {
      state.SkipWithError("put failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Bytes(m));
  state.counters["triangles"] = m->facnum;
  std::free(m);
}

void BM_ReadBack(benchmark::State& state) {
  NMdlDat* m = Grid(static_cast<std::int32_t>(state.range(0)),
                    static_cast<std::int32_t>(state.range(1)));
  const std::int32_t face = NextFace(state);
  if (NSapiPutMsh1(face, m) != 0) state.SkipWithError("put failed");
  for (auto _ : state) {
    NMdlDat* back = nullptr;
    if (NSapiGetMsh1(face, &back) != 0) {
      state.SkipWithError("get failed");
      break;
    }
    benchmark::DoNotOptimize(back);
    std::free(back);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Bytes(m));
  state.counters["triangles"] = m->facnum;
  std::free(m);
}

BENCHMARK(BM_Park)->Args({100, 50})->Args({1000, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBack)->Args({100, 50})->Args({1000, 500})->Unit(benchmark::kMillisecond);

// The read model of planes, written by the store itself.
int MakeModel(const std::string& file) { return BenchPlaneModel(file, kSurfaces, &g_first); }

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("model_parking");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("one.fig");
  if (!scratch.Start(false) || MakeModel(file) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
