// The mesh of one trimmed surface, whole pipeline from the entity store to
// the packed model: the bicubic face with a wavy loop (x 0 to 8, y from the
// wave up to 10) and the cylinder segment with a window (radius 10, 90
// degrees, 20 long) of tests/support's trimmed faces, at chktol 0.01 and
// 0.001. Reported in triangles made per second and stored model bytes per
// triangle. Beside it the self-crossing check of the same faces' loops
// (their polylines made and swept for meeting segments), reported in
// checks per second. The region file and the page file go to a temporary
// directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_scratch.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "tests/support/figure_writer.h"
#include "tests/support/trimmed_faces.h"

namespace {

trimfig::Figure g_fig;
std::int32_t g_fd = 0;

// range(0): the face (FaceNo); range(1): chktol in units of 0.001.
void BM_MeshSurface(benchmark::State& state) {
  const std::int32_t srfid =
      NSapiMkId(g_fd, g_fig.face[static_cast<std::size_t>(state.range(0))]);
  NSglbMdlTol tol{};
  tol.tolA[0] = 0.001;
  tol.tolA[1] = 0.0017453292519943296;
  tol.segtol = 0.01;
  tol.chktol = 0.001 * static_cast<double>(state.range(1));
  std::int64_t triangles = 0;
  std::int32_t bytes = 0, facnum = 0;
  for (auto _ : state) {
    void* page = BmAllocVpage(77700, 4096);
    NMdlDat* mdl = nullptr;
    int num = 0;
    std::int32_t cad = 0;
    const int st = NSglbNMdlSrf(page, srfid, &tol, 0, 1, &mdl, &num, &cad);
    BmFreeVpage(page);
    if (st != 0 || mdl == nullptr) {
      state.SkipWithError("the mesh failed");
      std::free(mdl);
      break;
    }
    triangles += mdl->facnum;
    facnum = mdl->facnum;
    NSapiInqMdlSz(NSGLB_MDL_MSH, mdl, &bytes);
    std::free(mdl);
  }
  state.counters["triangles"] = facnum;
  state.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
  state.counters["bytes/triangle"] = facnum > 0 ? static_cast<double>(bytes) / facnum : 0.0;
}

BENCHMARK(BM_MeshSurface)
    ->ArgNames({"face", "chktol_e3"})
    ->Args({trimfig::kWavy, 10})
    ->Args({trimfig::kWavy, 1})
    ->Args({trimfig::kCylWindow, 10})
    ->Args({trimfig::kCylWindow, 1})
    ->Unit(benchmark::kMillisecond);

// range(0): the face (FaceNo); range(1): chktol in units of 0.001.
void BM_LoopCrossing(benchmark::State& state) {
  const std::int32_t srfid =
      NSapiMkId(g_fd, g_fig.face[static_cast<std::size_t>(state.range(0))]);
  const double tolA[2] = {0.001, 0.0017453292519943296};
  const double chktol = 0.001 * static_cast<double>(state.range(1));
  for (auto _ : state) {
    std::int32_t lop = 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    const int st = NSglbMdlLpCrs(srfid, chktol, 0.001, tolA, &lop, xyz);
    if (st != 0) {
      state.SkipWithError("the loop check failed or found a crossing");
      break;
    }
    benchmark::DoNotOptimize(xyz);
  }
  state.counters["checks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoopCrossing)
    ->ArgNames({"face", "chktol_e3"})
    ->Args({trimfig::kWavy, 10})
    ->Args({trimfig::kWavy, 1})
    ->Args({trimfig::kCylWindow, 10})
    ->Args({trimfig::kPlaneHole, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("model_mesh");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("trim.fig");
  g_fig = trimfig::TrimmedFaces();
  {
    std::ofstream out(file, std::ios::binary);
    out << korvan_test::BuildFigure(g_fig.model);
  }
  if (!scratch.Start(true) || NSapiGetOpn(nullptr, file.c_str(), nullptr, &g_fd) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  NSapiGetCls(g_fd);
  return 0;
}
