// Ridge lines of a whole boundary build on a meshed rectangular pocket
// (100 x 80, depth 6, vertical walls; 8,960 triangles) for a ball of radius
// 2: the scan sets cross the pocket's tool-centre loop at three pitches
// (1, 0.5 and 0.25: about 360, 720 and 1,440 concave points), each build
// traces, joins, trims, re-projects onto the mesh and connects the lines.
// Reported: milliseconds per 1,000 concave points (ms_per_1000). The page
// file goes to a temporary directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "base/bm.h"
#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "projection/nsprj.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/boundary/ridge_scene.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kR = 2.0;
std::int32_t g_first = 0;

void BM_BoundaryLines(benchmark::State& state) {
  const double pitch = 1.0 / static_cast<double>(state.range(0));
  NSapiFilInt();
  const auto tris = ridgescene::PocketMesh(0.25, 100.25, 0.35, 80.35, 6.0, 4.0, 40);
  auto mdl = tooldrop::TriModel(tris, g_first);
  if (NSapiPutMsh1(g_first, mdl.get()) != 0) {
    state.SkipWithError("parking failed");
    return;
  }
  NScmnfTarSrf srf{};
  NScmnfTarGrp grp{};
  NScmnfTarShp tar{};
  std::copy(mdl->box, mdl->box + 6, srf.box);
  std::copy(mdl->box, mdl->box + 6, grp.box);
  std::copy(mdl->box, mdl->box + 6, tar.box);
  srf.srfId = g_first;
  srf.vldFlg = 1;
  grp.numSrfInf = 1;
  grp.srfSP = &srf;
  tar.numGrpSrf = 1;
  tar.grpSP = &grp;

  NSprjfCalTool shape{};
  shape.r1 = shape.r = kR;
  shape.r1r1 = shape.rr = kR * kR;
  NSprjfCtTlSet set{};
  set.tltyp = NSPRJ_BALL;
  set.calToolSP = &shape;
  NSglbMdlTol tol{};
  tol.chktol = 0.01;
  NSplbTol ptol{{0.01, 0.01}, 0.01, std::cos(5.0 * M_PI / 180.0), 1e-5,
                std::cos(3.0 * M_PI / 180.0)};
  NSatrTool toolRec{};
  toolRec.diamet = 2.0 * kR;
  NSprmfTool tool{};
  tool.toolSP = &toolRec;
  NSkvnfCalCnd cal{};
  cal.toolSetSP = &tool;
  cal.mdlTolSP = &tol;
  cal.plyTolSP = &ptol;
  cal.dist = 0.01;
  cal.dist2 = 1e-4;
  cal.tol = 0.01;
  cal.ang = 0.01;
  cal.toolRad = kR;
  cal.pinRRatio = 1;
  cal.ctTlSetSP = &set;
  cal.itfTlSetSP = &set;

  const double a = 2.25, b = 98.25, c = 2.35, d = 78.35;
  const ridgescene::Ridge loop{{{a, c}, {b, c}, {b, d}, {a, d}}, true, kR, g_first, g_first, {}};
  ridgescene::Scene scene;
  ridgescene::Build(&scene, {loop}, kR, -3.0, 103.0, -3.0, 83.0, pitch);
  const NSkvnfPrmSet saved = NSkvnxPrmSet;
  NSscnfCtPnSet* savedCtPn = NSscnxCtPnSet;
  NSkvnxPrmSet.calCndSP = &cal;
  NSkvnxPrmSet.tarShpSP = &tar;
  NSscnxCtPnSet = &scene.ctpn;
  NSkvnfBndSlvPrm prm = *NSbndSlvPrm();
  prm.condist = 2.5 * pitch;
  prm.dirscale = 0.7;
  NSscnfScnSet* sets[2] = {&scene.sets[0], &scene.sets[1]};
  auto build = [&] {
    NSbndfRidLinMng* out = nullptr;
    if (NSbndCreBPly(sets, &out, &prm) != 0 || out == nullptr) return false;
    NSbndDelBPly(out);
    return true;
  };
  // The first build makes and files the mesh's work patches; later builds
  // fetch them.
  if (!build()) state.SkipWithError("boundary build failed");
  double ms = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!build()) {
      state.SkipWithError("boundary build failed");
      break;
    }
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  NSkvnxPrmSet = saved;
  NSscnxCtPnSet = savedCtPn;
  state.counters["concave_points"] = scene.pairs;
  state.counters["ms_per_1000"] =
      ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
      (scene.pairs / 1000.0);
}

// Scan pitch 1 / k.
BENCHMARK(BM_BoundaryLines)->ArgName("per_unit")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("boundary_lines");
  if (!scratch.Ok()) return 1;
  const std::string file = scratch.Path("rgn.fig");
  if (!scratch.Start(true) || BenchPlaneModel(file, 4, &g_first) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
