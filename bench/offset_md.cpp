// The MD offset stage (NSkvnOffAreMD) on a real case: one bicubic face over
// 100 x 100 (a wave, control heights -10 to 30) written with the tests'
// figure writer and meshed by SET S_MODEL into about 10^5 triangles (MESH
// 0.00058); an area file in the MD order: two guide lines across the
// machining area (x = 35 and x = 65, lying on the face), the machining area
// 10 .. 90 by 10 .. 90 and a removal area 45 .. 55 by 40 .. 60, all with
// their points on the face; a 6 mm ball, path pitch 1.0. INIT and SET
// S_MODEL run first in a child process (a run's records live until its
// process ends), where the stage is timed once; three such runs. Reports
// ms per stage, the triangles parked ("triangles"), the divided areas made
// ("areas") and the effective ones ("effective"), and ms per divided area
// ("ms_per_area"). OFFSET_MD_SHOW set keeps the child's lines on standard
// output.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_child.h"
#include "bench/bench_face_run.h"
#include "bench/bench_scratch.h"
#include "machining/offset/nskvn_ofs.h"
#include "tests/support/face_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/md_case.h"

namespace {

std::string g_dir;

struct MdTimes {
  int status = 0;
  double ms = 0;
  long long triangles = 0;
  int areas = 0;
  int effective = 0;
};

// A shape of the area file with its points on the face.
mdcase::Shape OnFace(const smcase::Face& f, const smcase::Plan& plan, bool closed) {
  mdcase::Shape s;
  s.closed = closed;
  for (const auto& [x, y] : plan) s.pts.push_back({x, y, f.Height(x, y)});
  return s;
}

// A guide line at x from y = 2 to y = 98, n segments.
smcase::Plan Guide(double x, int n) {
  smcase::Plan p;
  for (int i = 0; i <= n; ++i) p.push_back({x, 2.0 + 96.0 * i / n});
  return p;
}

// INIT, SET S_MODEL and the MD offset stage in this process.
MdTimes RunStage(const std::string& prm) {
  MdTimes t;
  NSkvnfArea* area = nullptr;
  NSkvnfMidGudHd* mid = nullptr;
  t.status = FaceRunInit(prm, &area, &mid);
  if (t.status == 0 && mid == nullptr) t.status = -2;
  if (t.status != 0) return t;
  NSkvnfDivAreaHd* list = nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  const int st = NSkvnOffAreMD(area, mid, &list);
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (st != 0 || list == nullptr) {
    t.status = st != 0 ? st : -4;
    return t;
  }
  t.areas = list->numarea;
  for (int i = 0; i < list->numarea; ++i) t.effective += list->divAreaSP[i].efctFlg == 1 ? 1 : 0;
  t.triangles = g_faceTriangles;
  return t;
}

void BM_OffsetMd(benchmark::State& state) {
  const std::string prm = g_dir + "/param.txt";
  MdTimes sum{};
  double totalMs = 0.0;
  int runs = 0;
  for (auto _ : state) {
    MdTimes t{};
    const std::string why = RunInChild("OFFSET_MD_SHOW", [&] { return RunStage(prm); }, &t);
    if (!why.empty() || t.status != 0) {
      state.SkipWithError(("the run failed, status " + std::to_string(t.status) + " " + why).c_str());
      break;
    }
    state.SetIterationTime(t.ms / 1000.0);
    sum = t;
    totalMs += t.ms;
    ++runs;
  }
  state.counters["triangles"] = static_cast<double>(sum.triangles);
  state.counters["areas"] = sum.areas;
  state.counters["effective"] = sum.effective;
  state.counters["ms_per_area"] = sum.areas > 0 && runs > 0 ? totalMs / runs / sum.areas : 0.0;
}
BENCHMARK(BM_OffsetMd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("offset_md");
  if (!scratch.Ok()) return 1;
  // The cut of a large surface mesh takes blocks beyond the memory
  // manager's default largest one.
  setenv("BMMAXBIT", "28", 1);
  g_dir = scratch.Path("case");
  std::filesystem::create_directories(g_dir);
  const smcase::Face f = WaveFace();
  {
    std::ofstream r(g_dir + "/region.fig", std::ios::binary);
    r << korvan_test::BuildFigure(smcase::Region(f));
    std::ofstream a(g_dir + "/area.fig", std::ios::binary);
    a << korvan_test::BuildFigure(
        mdcase::AreaFile({OnFace(f, Guide(35.0, 48), false), OnFace(f, Guide(65.0, 48), false),
                          OnFace(f, smcase::RectPlan(10.0, 90.0, 10.0, 90.0, 40), true),
                          OnFace(f, smcase::RectPlan(45.0, 55.0, 40.0, 60.0, 10), true)}));
    smcase::Case c;
    c.areaType = "MIDRECT";
    c.pitch = "PITCH DIST 1.0";
    c.mesh = 0.00058;
    std::ofstream p(g_dir + "/param.txt");
    p << smcase::Param(c, g_dir);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
