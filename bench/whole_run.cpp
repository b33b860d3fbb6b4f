// The whole run of the program korvan on a copy of the example case (the
// part of four faces, 60 x 20 machining area, 6 mm ball, pitch 0.5): as it
// is (3D CLOSE area) and with its area taken as a 2D closed area, 3-axis
// and 5-axis output; from the parameter file through INIT, SET S_MODEL, the
// offset, MAKE KVN-CL and CRE PATH to the path output file. Wall time per run in ms; the counter
// peak_rss_MiB is the largest resident memory of the program's process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A scratch copy of the example case with the area type and the axis count
// replaced; its parameter file name, or "" when it cannot be made.
std::string CaseCopy(const std::string& dir, const std::string& area, const std::string& axis) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir + "/examples/basic", ec);
  fs::copy(std::string(KORVAN_SOURCE_DIR) + "/examples/basic", dir + "/examples/basic",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return "";
  std::ifstream in(dir + "/examples/basic/param.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string prm = ss.str();
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"AREA_TYPE CLOSE 2WAY",
                                                                     "AREA_TYPE " + area + " 2WAY"},
                                 {"PATH_AXIS 3D", "PATH_AXIS " + axis}}) {
    const std::size_t at = prm.find(from);
    if (at == std::string::npos) return "";
    prm.replace(at, from.size(), to);
  }
  std::ofstream(dir + "/examples/basic/whole.txt") << prm;
  return "examples/basic/whole.txt";
}

// Runs the program in dir on the parameter file, its output discarded;
// the exit status, and the child's peak resident memory in KiB.
int RunProgram(const std::string& dir, const std::string& prm, long* maxRssKiB) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    unsetenv("BATCHF");
    execl(KORVAN_EXE, KORVAN_EXE, prm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return -1;
  *maxRssKiB = ru.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_WholeRun(benchmark::State& state, const char* area, const char* axis) {
  char tmpl[] = "/tmp/korvan_whole_XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string dir = tmpl;
  const std::string prm = CaseCopy(dir, area, axis);
  long peak = 0;
  if (prm.empty()) state.SkipWithError("the example case cannot be copied");
  for (auto _ : state) {
    long rss = 0;
    if (RunProgram(dir, prm, &rss) != 0) {
      state.SkipWithError("the run did not end with status 0");
      break;
    }
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK_CAPTURE(BM_WholeRun, example_close_3axis, "CLOSE", "3D")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeRun, example_2dclose_3axis, "2DCLOSE", "3D")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeRun, example_2dclose_5axis, "2DCLOSE", "5D")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
