#include "tests/e2e/korvan_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/test_dirs.h"

namespace korvan_test {

KorvanRun RunKorvan(const std::string& prm, const char* snapOut, const char* batchf) {
  int fds[2];
  if (pipe(fds) != 0) return KorvanRun{-1000, "pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    if (batchf != nullptr) {
      setenv("BATCHF", batchf, 1);
    } else {
      unsetenv("BATCHF");
    }
    if (snapOut != nullptr) setenv("SNAPOUT", snapOut, 1);
    execl(KORVAN_EXE, KORVAN_EXE, prm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return KorvanRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status), out};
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
