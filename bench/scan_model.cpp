// SET S_MODEL on a generated case, the stage's own code from the parameter
// file on: one bicubic face over a square of side 100 (a saddle-shaped wave
// of height 40, so that its mesh grows as the mesh tolerance shrinks),
// a closed machining area inside it, a 6 mm ball, BOND_HOLD ON. The mesh
// tolerance (MESH) sets the model size, TOLERANCE the scan pitch (the
// chord of the ball: 0.41 at 0.01, 0.21 at 0.0025).
//
// Each run is a child process, since a run's records live until its
// process ends. The parts of the stage are timed by wrapping their calls
// (linker --wrap), in processor time (the machine may be shared; the
// case's own time is the wall time): the meshes (NScmnCreMesh), the
// concave marking of the scan polylines (NSbndSetHek00), the boundary
// lines (NSkvnCreBPly); the sections are the rest of the stage's
// processor time (cut regions, cut planes, section polylines, scan sets,
// point marks). The largest block of the memory
// manager is raised to 2^28 bytes (BMMAXBIT) for the large meshes. Reported in seconds per part, the
// triangles parked and scan points made per second of the whole stage, the
// processor time of the stage (cpu_s, the child's user and system time)
// and the child's peak resident memory (peak_rss_MB). A stage that fails or
// makes no scan points fails the case.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "bench/bench_child.h"
#include "bench/bench_cpu.h"
#include "bench/bench_scratch.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/face_case.h"
#include "tests/support/figure_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
  double mesh = 0, concave = 0, bndLines = 0, stage = 0, cpu = 0, rssMB = 0;
  long long triangles = 0, points = 0;
  int status = 0;
};
Times g_t;

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

// The wrapped calls of the stage.
int RealCreMesh() __asm__("__real__Z12NScmnCreMeshv");
int WrapCreMesh() __asm__("__wrap__Z12NScmnCreMeshv");
int WrapCreMesh() {
  const double t0 = BenchCpuSeconds();
  const int st = RealCreMesh();
  g_t.mesh += BenchCpuSeconds() - t0;
  return st;
}

int RealSetHek00(NSscnfRgPlTbl*, int, const int*, const NSbndfFltInf*, int) __asm__(
    "__real__Z13NSbndSetHek00P13NSscnfRgPlTbliPKiPK12NSbndfFltInfi");
int WrapSetHek00(NSscnfRgPlTbl*, int, const int*, const NSbndfFltInf*, int) __asm__(
    "__wrap__Z13NSbndSetHek00P13NSscnfRgPlTbliPKiPK12NSbndfFltInfi");
int WrapSetHek00(NSscnfRgPlTbl* tbl, int d, const int* range, const NSbndfFltInf* flt, int mode) {
  const double t0 = BenchCpuSeconds();
  const int st = RealSetHek00(tbl, d, range, flt, mode);
  g_t.concave += BenchCpuSeconds() - t0;
  return st;
}

int RealCreBPly(NSscnfScnSet**, NSkvnfBndLine**) __asm__(
    "__real__Z12NSkvnCreBPlyPP12NSscnfScnSetPP13NSkvnfBndLine");
int WrapCreBPly(NSscnfScnSet**, NSkvnfBndLine**) __asm__(
    "__wrap__Z12NSkvnCreBPlyPP12NSscnfScnSetPP13NSkvnfBndLine");
int WrapCreBPly(NSscnfScnSet** set, NSkvnfBndLine** out) {
  const double t0 = BenchCpuSeconds();
  const int st = RealCreBPly(set, out);
  g_t.bndLines += BenchCpuSeconds() - t0;
  return st;
}

int RealPutMsh1(std::int32_t, const NMdlDat*) __asm__("__real__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t, const NMdlDat*) __asm__("__wrap__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t id, const NMdlDat* mdl) {
  if (mdl != nullptr) g_t.triangles += mdl->facnum;
  return RealPutMsh1(id, mdl);
}

namespace {

constexpr double kSide = 100.0;
constexpr double kHeight = 40.0;

// The face: a wave that rises and falls once across each direction.
korvan_test::FigModel Region() {
  static const double w[4] = {0.0, 1.0, -1.0, 0.0};
  smcase::Face f;
  f.side = kSide;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) f.z[j][i] = kHeight * (w[i] + w[j]) * 0.5 + kHeight * w[i] * w[j];
  return smcase::Region(f);
}

korvan_test::FigModel Area() { return excase::RectArea(10, 90, 10, 90); }

std::string Param(const std::string& dir, double mesh, double tol) {
  char buf[2048];
  std::snprintf(buf, sizeof buf,
                "BEGIN_PARAMETER\n"
                "CUT_COND_START\nTOLERANCE %g\nLINE_MIN 0.01\nLINE_MAX 2.0\nCUT_COND_END\n"
                "CAL_COND_START\nDISTANCE 0.01\nANGLE 0.5\nSEG 0.01\nFACE 0.1\nMESH %g\n"
                "DIVMIN 2\nDIVMAX 8\nTHINTYPE ON\nPLYIO OFF\nOUTBND OFF\nFKKDIST 0.01\nCAL_COND_END\n"
                "TOOL_START\nTOOLTYPE BALL\nDIAMETER 6.0\nLENGTH 60.0\nYUUKOU 20.0\n"
                "POSITION CENTER\nVECTOR POSZ\nTOOL_END\n"
                "KORVAN_CAL_START BENCH01\nFILE %s\nAREA area.fig\nREGION region.fig\nTHICK 0.0\n"
                "AREA_TYPE CLOSE 2WAY\nPITCH_TYPE PITCH DIST 1.0\nPICK_ORDER NRM\nCL_ARRANGE ON\n"
                "PICKFEED LINE 5.0\nPATH_AXIS 3D\nBOND_HOLD ON\nOFS_SIDE 1WAY\nCORNER OFF\n"
                "PLY_IO OFF\nCREMESH OFF\nDBGPRT OFF\nMEMLOG OFF\nKORVAN_CAL_END\n"
                "END_PARAMETER\n",
                tol, mesh, dir.c_str());
  return buf;
}

std::string g_dir;

// INIT and SET S_MODEL in this process; the figures go into g_t.
void RunStage(const std::string& prm) {
  g_t = Times{};
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (BmInit(4096) != 0 || Bfini() != 0 || NSplbIofInt() < 0 || NSplbIofPlIoI(10, groups) < 0) {
    g_t.status = -100;
    return;
  }
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSkvnfArea* area = nullptr;
  NSkvnfMidGudHd* mid = nullptr;
  if (NSkvnSlvIni(prm.c_str(), &area, &mid) < 0) {
    g_t.status = -2;
    return;
  }
  NSkvnfBndLine* bnd = nullptr;
  const auto t0 = Clock::now();
  const double c0 = BenchCpuSeconds();
  g_t.status = NSkvnCreSPly(area != nullptr ? area->areabox : nullptr, 0, NSkvnxScnSetA, &bnd);
  g_t.cpu = BenchCpuSeconds() - c0;
  g_t.stage = Since(t0);
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) == 0) g_t.rssMB = static_cast<double>(ru.ru_maxrss) / 1024.0;
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    for (int l = 0; set != nullptr && l < set->numScnLin; ++l) {
      for (int k = 0; k < set->scnLinA[l].numPly; ++k) g_t.points += set->scnLinA[l].plyA[k].NPNT;
    }
  }
}

// range(0): MESH in units of 10^-5; range(1): TOLERANCE in units of 10^-4.
void BM_SetSModel(benchmark::State& state) {
  const double mesh = 1e-5 * static_cast<double>(state.range(0));
  const double tol = 1e-4 * static_cast<double>(state.range(1));
  const std::string prm = g_dir + "/param.txt";
  {
    std::ofstream out(prm);
    out << Param(g_dir, mesh, tol);
  }
  Times sum{};
  for (auto _ : state) {
    Times t{};
    const auto stage = [&prm] {
      RunStage(prm);
      return g_t;
    };
    if (const std::string why = RunInChild("SCAN_MODEL_SHOW", stage, &t); !why.empty() || t.status != 0) {
      state.SkipWithError(("the stage failed, status " + std::to_string(t.status) + " " + why).c_str());
      break;
    }
    if (t.points == 0 || t.triangles == 0) {
      state.SkipWithError("the stage made no scan points or parked no mesh");
      break;
    }
    state.SetIterationTime(t.stage);
    sum.mesh += t.mesh;
    sum.concave += t.concave;
    sum.bndLines += t.bndLines;
    sum.stage += t.stage;
    sum.cpu += t.cpu;
    sum.rssMB = std::max(sum.rssMB, t.rssMB);
    sum.triangles = t.triangles;
    sum.points = t.points;
  }
  const double it = static_cast<double>(state.iterations());
  if (it == 0) return;
  state.counters["triangles"] = static_cast<double>(sum.triangles);
  state.counters["scan_points"] = static_cast<double>(sum.points);
  state.counters["s_meshes"] = sum.mesh / it;
  state.counters["s_concave"] = sum.concave / it;
  state.counters["s_bnd_lines"] = sum.bndLines / it;
  state.counters["s_sections"] = (sum.cpu - sum.mesh - sum.concave - sum.bndLines) / it;
  state.counters["cpu_s"] = sum.cpu / it;
  state.counters["peak_rss_MB"] = sum.rssMB;
  state.counters["points/s"] = static_cast<double>(sum.points) * it / sum.stage;
}

BENCHMARK(BM_SetSModel)
    ->ArgNames({"mesh_e5", "tol_e4"})
    ->Args({140, 100})
    ->Args({140, 25})
    ->Args({44, 100})
    ->Args({14, 100})
    ->Args({14, 25})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("scan_model");
  if (!scratch.Ok()) return 1;
  // The cut of a large surface mesh takes one block of its vertices'
  // distances to the planes of a block entry: more than the memory
  // manager's default largest block (2^24 bytes) from about 10^5 triangles.
  setenv("BMMAXBIT", "28", 1);
  g_dir = scratch.Path("case");
  std::filesystem::create_directories(g_dir);
  {
    std::ofstream r(g_dir + "/region.fig", std::ios::binary);
    r << korvan_test::BuildFigure(Region());
    std::ofstream a(g_dir + "/area.fig", std::ios::binary);
    a << korvan_test::BuildFigure(Area());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
