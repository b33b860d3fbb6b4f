// The whole-run entry of the fuzz targets: one input holds the three files
// of a case, the parameter file, then after kAreaMark the area file and after
// kRegionMark the region file, and the case is run as the program runs it.
// After kDumpMark there may follow a fourth file, cl.dump, the CL dump that
// a parameter file with PATHDUMP R reads back.
// A run is the work of one process (its end shuts the run-time base down,
// and an error end leaves the entity store to the process end), so it runs
// in a child process of its own, in a fresh folder under `dir`, with the
// environment of a plain run. The child must come back by itself: a status
// of the run, whatever it is, is an answer; a crash, a sanitizer report, a
// signal, or a run past its time or memory is a fault, on which the caller
// aborts.
#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/nskvn.h"

// The edge counters of the fuzz build (fuzz_run_cov.cpp; absent, and so
// null, in any other build): the child hands its counters back, so that the
// fuzzer sees the edges a run in a child process took.
extern "C" __attribute__((weak)) std::uint8_t* KorvanFuzzCounters(std::size_t* size);

namespace korvan_fuzz {

inline constexpr char kAreaMark[] = "\n@@ area.fig @@\n";
inline constexpr char kRegionMark[] = "\n@@ region.fig @@\n";
inline constexpr char kDumpMark[] = "\n@@ cl.dump @@\n";

// CPU seconds, wall seconds and resident memory a run may take: a run
// beyond them is a fault of its own (a hang, memory without bound),
// whatever the input. The memory is watched from outside, since the
// sanitizers' address space rules out RLIMIT_AS.
inline constexpr int kRunCpuSeconds = 60;
inline constexpr int kRunWallSeconds = 120;
inline constexpr long long kRunRssMb = 4096;

enum class RunEnd { kDone, kTime, kMemory };

struct CaseBytes {
  std::string param, area, region;
  bool hasDump = false;
  std::string dump;
};

// The files of an input; false when a mark is missing or the parameter
// file names a path with a folder in it (every file a run reads or writes
// must stay in its own folder).
inline bool SplitCase(const std::uint8_t* data, std::size_t size, CaseBytes* c) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::size_t a = in.find(kAreaMark);
  if (a == std::string::npos) return false;
  const std::size_t areaAt = a + sizeof kAreaMark - 1;
  const std::size_t r = in.find(kRegionMark, areaAt);
  if (r == std::string::npos) return false;
  const std::size_t regionAt = r + sizeof kRegionMark - 1;
  const std::size_t d = in.find(kDumpMark, regionAt);
  c->param = in.substr(0, a);
  c->area = in.substr(areaAt, r - areaAt);
  c->hasDump = d != std::string::npos;
  c->region = in.substr(regionAt, c->hasDump ? d - regionAt : std::string::npos);
  c->dump = c->hasDump ? in.substr(d + sizeof kDumpMark - 1) : std::string();
  return c->param.find('/') == std::string::npos;
}

// The edge counters and their number; none outside the fuzz build.
inline std::uint8_t* Counters(std::size_t* size) {
  *size = 0;
  return KorvanFuzzCounters != nullptr ? KorvanFuzzCounters(size) : nullptr;
}

inline void WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

// The child: the run of param.txt in the folder `run`, then its counters.
[[noreturn]] inline void RunChild(const std::string& run, int covFd) {
  if (chdir(run.c_str()) != 0) _exit(126);
  for (const char* v : {"BATCHF", "SNAPCTRL", "SNAPOUT", "ERRORMSG", "FIGUREPAGE", "CAMWORK",
                        "MAXMDLSIZ", "BMMAXBIT"}) {
    unsetenv(v);
  }
  const struct rlimit cpu = {kRunCpuSeconds, kRunCpuSeconds + 5};
  setrlimit(RLIMIT_CPU, &cpu);
  char prog[] = "korvan";
  char prm[] = "param.txt";
  char* argv[] = {prog, prm, nullptr};
  (void)NSkvnSlvMan(2, argv);
  std::fflush(stdout);
  std::size_t n = 0;
  const std::uint8_t* cov = Counters(&n);
  if (cov != nullptr) WriteAll(covFd, cov, n);
  _exit(0);
}

// The resident memory of a process in MB; -1 when it cannot be read.
inline long long RssMb(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/statm";
  long long size = 0, resident = -1;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    if (std::fscanf(f, "%lld %lld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
  }
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Reads the child's counters until the child closes its end, within the
// wall time and the memory bound.
inline RunEnd ReadCoverage(int fd, pid_t pid, std::vector<std::uint8_t>* cov) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunWallSeconds);
  std::uint8_t buf[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return RunEnd::kTime;
    if (RssMb(pid) > kRunRssMb) return RunEnd::kMemory;
    struct pollfd p = {fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
    if (ready <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return RunEnd::kDone;
    cov->insert(cov->end(), buf, buf + n);
  }
}

// A whole run of the case in the input; aborts when the run did not end by
// itself with a status.
inline int WholeRun(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  CaseBytes c;
  if (!SplitCase(data, size, &c)) return 0;
  const std::string run = dir + "/whole_run";
  std::error_code ec;
  std::filesystem::remove_all(run, ec);
  std::filesystem::create_directories(run, ec);
  for (const auto& [name, bytes] : {std::pair<const char*, const std::string*>{"param.txt", &c.param},
                                    {"area.fig", &c.area},
                                    {"region.fig", &c.region},
                                    {"cl.dump", &c.dump}}) {
    if (bytes == &c.dump && !c.hasDump) continue;
    if (FILE* f = std::fopen((run + "/" + name).c_str(), "wb")) {
      std::fwrite(bytes->data(), 1, bytes->size(), f);
      std::fclose(f);
    }
  }
  int cov[2];
  if (pipe(cov) != 0) return 0;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(cov[0]);
    close(cov[1]);
    return 0;
  }
  if (pid == 0) {
    close(cov[0]);
    RunChild(run, cov[1]);
  }
  close(cov[1]);
  std::vector<std::uint8_t> got;
  const RunEnd end = ReadCoverage(cov[0], pid, &got);
  close(cov[0]);
  if (end != RunEnd::kDone) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The edges the child took count as this process's own.
  std::size_t n = 0;
  std::uint8_t* mine = Counters(&n);
  n = std::min(got.size(), n);
  for (std::size_t i = 0; i < n; ++i) mine[i] = std::max(mine[i], got[i]);
  std::filesystem::remove_all(run, ec);
  if (end == RunEnd::kDone && WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (end == RunEnd::kTime) {
    std::fprintf(stderr, "korvan_fuzz::WholeRun: the run took more than %d s\n", kRunWallSeconds);
  } else if (end == RunEnd::kMemory) {
    std::fprintf(stderr, "korvan_fuzz::WholeRun: the run took more than %lld MB\n", kRunRssMb);
  } else if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "korvan_fuzz::WholeRun: the run was ended by signal %d\n",
                 WTERMSIG(status));
  } else {
    std::fprintf(stderr, "korvan_fuzz::WholeRun: the run's process exited with %d\n",
                 WEXITSTATUS(status));
  }
  std::abort();
}

}  // namespace korvan_fuzz
