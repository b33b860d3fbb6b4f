// The whole run of the program on a large mesh: the tests' bicubic wave face
// over 100 x 100 (control heights -10 to 30) with a closed machining area
// 10 .. 90 x 10 .. 90 lying on it, the default settings of the face case (a
// 6 mm ball, pitch 2.0), its mesh tolerance (MESH) giving about 10^5, 10^6
// and 1.18 x 10^6 triangles; and at 1.18 x 10^6 the same area lifted 1 mm
// above the face, whose touch points on the area line lie below it, so
// that the offset judges them in or out by vertical sections of the mesh
// (16 sections). The triangles SET S_MODEL parks are counted once
// per case in a child process (wrapping NSapiPutMsh1); then the program
// korvan runs as a child of its own, from the parameter file to the path
// output file. Reported per case: the triangles, the program's peak
// resident memory ("peak_rss_MiB") and its CPU seconds (user and system,
// "cpu_s"), and the peak's bytes per triangle beyond a 16 MiB base
// ("rss_B_per_tri"). With LARGE_RUN_OTHER naming another build of the
// program, each round runs that one first and this one after (interleaved),
// and its figures come as "other_peak_rss_MiB" and "other_cpu_s". A run
// that does not end with status 0 fails the case. LARGE_RUN_KEEP keeps the
// scratch case (its path printed) for runs by hand.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_child.h"
#include "bench/bench_face_run.h"
#include "bench/bench_scratch.h"
#include "tests/support/face_case.h"

namespace {

std::string g_dir;

struct Count {
  int status = 0;
  long long triangles = 0;
};

struct Usage {
  int status = -1;
  double peakMiB = 0.0;
  double cpu = 0.0;
};

// The case of mesh tolerance mesh, its area lift mm above the face, in its
// own folder under g_dir; the parameter file's name relative to that folder.
std::string CaseFolder(double mesh, double lift, std::string* folder) {
  char name[64];
  std::snprintf(name, sizeof name, "/mesh_%g_lift_%g", mesh, lift);
  *folder = g_dir + name;
  std::filesystem::create_directories(*folder);
  const smcase::Face f = WaveFace();
  {
    std::ofstream r(*folder + "/region.fig", std::ios::binary);
    r << korvan_test::BuildFigure(smcase::Region(f));
    std::ofstream a(*folder + "/area.fig", std::ios::binary);
    a << korvan_test::BuildFigure(smcase::AreaOnFace(f, {smcase::RectPlan(10.0, 90.0, 10.0, 90.0, 40)}, lift));
  }
  smcase::Case c;
  c.mesh = mesh;
  std::ofstream(*folder + "/param.txt") << smcase::Param(c, ".");
  return "param.txt";
}

Usage RunProgram(const char* exe, const std::string& folder, const std::string& prm) {
  Usage u;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    unsetenv("BATCHF");
    execl(exe, exe, prm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int ws = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &ws, 0, &ru) != pid) return u;
  u.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  u.peakMiB = static_cast<double>(ru.ru_maxrss) / 1024.0;
  u.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  return u;
}

// range(0): MESH in units of 10^-5; range(1): the area's lift in mm.
void BM_LargeRun(benchmark::State& state) {
  const double mesh = 1e-5 * static_cast<double>(state.range(0));
  std::string folder;
  const std::string prm = CaseFolder(mesh, static_cast<double>(state.range(1)), &folder);
  Count cnt{};
  const std::string why = RunInChild("LARGE_RUN_SHOW", [&] {
    Count c{};
    NSkvnfArea* area = nullptr;
    NSkvnfMidGudHd* mid = nullptr;
    if (chdir(folder.c_str()) != 0) {
      c.status = -1;
      return c;
    }
    // The cut of a large surface mesh takes blocks beyond the memory
    // manager's default largest one.
    setenv("BMMAXBIT", "28", 1);
    c.status = FaceRunInit(prm, &area, &mid);
    c.triangles = g_faceTriangles;
    return c;
  }, &cnt);
  if (!why.empty() || cnt.status != 0 || cnt.triangles <= 0) {
    state.SkipWithError(("the model could not be made, status " + std::to_string(cnt.status) + " " + why).c_str());
    return;
  }
  const char* other = std::getenv("LARGE_RUN_OTHER");
  Usage mine{}, theirs{};
  for (auto _ : state) {
    if (other != nullptr) {
      const Usage t = RunProgram(other, folder, prm);
      if (t.status != 0) {
        state.SkipWithError(("the other program ended with status " + std::to_string(t.status)).c_str());
        return;
      }
      theirs.peakMiB = std::max(theirs.peakMiB, t.peakMiB);
      theirs.cpu += t.cpu;
    }
    const Usage u = RunProgram(KORVAN_EXE, folder, prm);
    if (u.status != 0) {
      state.SkipWithError(("the program ended with status " + std::to_string(u.status)).c_str());
      return;
    }
    mine.peakMiB = std::max(mine.peakMiB, u.peakMiB);
    mine.cpu += u.cpu;
    state.SetIterationTime(u.cpu);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["triangles"] = static_cast<double>(cnt.triangles);
  state.counters["peak_rss_MiB"] = mine.peakMiB;
  state.counters["cpu_s"] = mine.cpu / it;
  state.counters["rss_B_per_tri"] = (mine.peakMiB - 16.0) * 1048576.0 / static_cast<double>(cnt.triangles);
  if (other != nullptr) {
    state.counters["other_peak_rss_MiB"] = theirs.peakMiB;
    state.counters["other_cpu_s"] = theirs.cpu / it;
  }
}
BENCHMARK(BM_LargeRun)
    ->ArgNames({"mesh_e5", "lift"})
    ->Args({56, 0})
    ->Args({8, 0})
    ->Args({6, 0})
    ->Args({6, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  BenchScratch scratch("large_model_run");
  if (!scratch.Ok()) return 1;
  g_dir = scratch.Path("case");
  std::filesystem::create_directories(g_dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (std::getenv("LARGE_RUN_KEEP") != nullptr) {
    const std::string kept = "/tmp/large_model_run_case_" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::rename(g_dir, kept, ec);
    std::printf("case %s in %s\n", ec ? "not kept" : "kept", kept.c_str());
  }
  return 0;
}
