// The self-crossing check of a face's loops (NSglbMdlLpCrs) as INIT runs
// it, on the quarter torus of the analytic cases scaled by 1 to 1e6: the
// loop's polylines are made at the run's chordal tolerance, so a larger
// face gives more points, and the sweep over their segments must grow no
// faster than n log n with them. range(0) is the scale's power of ten;
// reported in milliseconds a check and the loop's points. The region files
// go to a temporary directory; a check that fails or finds a crossing
// stops the benchmark with an error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_scratch.h"
#include "entity/nsapi.h"
#include "model/boundary_loops_internal.h"
#include "model/nsglb.h"
#include "tests/support/analytic_case.h"
#include "tests/support/damaged_figure.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

// The analytic cases' writer of whole case folders needs the tests' file
// helper; this program writes its files itself and never calls it.
namespace korvan_test {
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
}  // namespace korvan_test

namespace {

BenchScratch* g_scratch = nullptr;

void BM_LoopCheckScaled(benchmark::State& state) {
  const double scale = std::pow(10.0, static_cast<double>(state.range(0)));
  korvan_test::FigModel m = anacase::QuarterTorus().region;
  damfig::Scale(&m, scale);
  const std::string file = g_scratch->Path(("torus" + std::to_string(state.range(0)) + ".fig").c_str());
  {
    std::ofstream out(file, std::ios::binary);
    out << korvan_test::BuildFigure(m);
  }
  std::int32_t fd = 0;
  if (NSapiGetOpn(nullptr, file.c_str(), nullptr, &fd) != 0) {
    state.SkipWithError("the region file did not open");
    return;
  }
  // The torus face is the figure's entity 2 (after its generating arc).
  std::int32_t srfid = 0;
  if (NSapiInqSeq01(fd, 330, &srfid) != 0 || srfid == 0) {
    state.SkipWithError("no surface of revolution");
    NSapiGetCls(fd);
    return;
  }
  // TOLERANCE 0.01 as a run sets the model tolerances from it.
  const double tolA[2] = {0.01, 0.5 * 3.14159265358979 / 180.0};
  const double chktol = 0.005, dsttol = 0.01;
  for (auto _ : state) {
    std::int32_t lop = 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    const int st = NSglbMdlLpCrs(srfid, chktol, dsttol, tolA, &lop, xyz);
    if (st != 0) {
      state.SkipWithError(st < 0 ? "the loop check failed" : "the loop check found a crossing");
      break;
    }
    benchmark::DoNotOptimize(xyz);
  }
  // The loop's points, as the check makes them.
  NLopSet* set = nullptr;
  double points = 0.0;
  if (NSglbMdlBndLp(srfid, 1, 0.0, chktol, dsttol, tolA, &set) == 0) {
    for (std::int32_t l = 0; l < set->nlop; ++l)
      for (std::int32_t i = 0; i < set->lopA[l].nply; ++i) points += set->lopA[l].plyA[i].npnt;
  }
  NSglbMdlBndFre(set);
  NSapiGetCls(fd);
  state.counters["scale"] = scale;
  state.counters["points"] = points;
}

BENCHMARK(BM_LoopCheckScaled)
    ->ArgNames({"scale_e"})
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("region_loop_check");
  if (!scratch.Ok() || !scratch.Start(true)) return 1;
  g_scratch = &scratch;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
