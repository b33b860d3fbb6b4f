#include "tests/e2e/korvan_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/child_output.h"
#include "tests/support/test_dirs.h"
#include "korvan_test_paths.h"

namespace korvan_test {

KorvanRun RunKorvan(const std::string& prm, const char* snapOut, const char* batchf,
                    double cpuSeconds) {
  const ChildOutput r = RunWithOutput([&] {
    if (cpuSeconds > 0) {
      // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
      const auto soft = static_cast<rlim_t>(std::ceil(cpuSeconds));
      const rlimit lim{soft, soft + 1};
      setrlimit(RLIMIT_CPU, &lim);
    }
    if (batchf != nullptr) {
      setenv("BATCHF", batchf, 1);
    } else {
      unsetenv("BATCHF");
    }
    if (snapOut != nullptr) setenv("SNAPOUT", snapOut, 1);
    execl(KORVAN_EXE, KORVAN_EXE, prm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  });
  return KorvanRun{r.exitCode, r.out};
}

void CopyExample(const std::string& dir) {
  const std::string to = "examples/" + dir + "/";
  std::filesystem::create_directories(to);
  for (const char* f : {"param.txt", "area.fig", "region.fig"}) {
    std::filesystem::copy_file(std::string(KORVAN_SOURCE_DIR) + "/" + to + f, to + f,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::string ExampleAs(const std::string& areaType) {
  CopyExample("basic");
  std::string prm = ReadFile("examples/basic/param.txt");
  const std::string from = "AREA_TYPE CLOSE 2WAY\n";
  const std::size_t at = prm.find(from);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) prm.replace(at, from.size(), "AREA_TYPE " + areaType + " 2WAY\n");
  WriteFile("examples/basic/param2d.txt", prm);
  return "examples/basic/param2d.txt";
}

}  // namespace korvan_test
