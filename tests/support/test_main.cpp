// Test entry point: every test runs in a fresh temporary working directory,
// removed again when the test ends, so nothing writes into the source tree.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_dirs.h"

namespace korvan_test {
namespace {

std::string g_start_dir;
std::string g_test_dir;
// A death-test child (which gets no test events) runs in its parent
// test's directory, passed down in the environment.
bool g_death_child = false;
constexpr const char* kDirVar = "KORVAN_TEST_DIR";
// Tests that left file descriptors open; the program then fails.
int g_fd_leaks = 0;

// The number of open file descriptors of the process.
int OpenFds() {
  DIR* d = opendir("/proc/self/fd");
  if (d == nullptr) return -1;
  int n = 0;
  while (readdir(d) != nullptr) ++n;
  closedir(d);
  return n;
}

class TempDirListener : public ::testing::EmptyTestEventListener {
  int fds_ = -1;

  void OnTestStart(const ::testing::TestInfo&) override {
    fds_ = OpenFds();
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/korvan_test_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) {
      perror("mkdtemp");
      abort();
    }
    g_test_dir = tmpl;
    setenv(kDirVar, g_test_dir.c_str(), 1);
    if (chdir(g_test_dir.c_str()) != 0) {
      perror("chdir");
      abort();
    }
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    // A test leaves no state behind: a descriptor left open would change
    // what a later test sees (the shuffled order finds such tests).
    int fds = OpenFds();
    if (fds_ >= 0 && fds > fds_) {
      std::printf("[  LEAKED  ] %s.%s left %d file descriptor(s) open\n", info.test_suite_name(),
                  info.name(), fds - fds_);
      ++g_fd_leaks;
    }
    if (chdir(g_start_dir.c_str()) != 0) perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(g_test_dir, ec);
    g_test_dir.clear();
  }
};

}  // namespace

const std::string& CurrentTestDir() { return g_test_dir; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace korvan_test

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).find("internal_run_death_test") != std::string::npos) {
      korvan_test::g_death_child = true;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests fork; "threadsafe" re-executes the binary, which is safe
  // with the sanitizers and the temporary directories.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  korvan_test::g_start_dir = std::filesystem::current_path().string();
  if (korvan_test::g_death_child) {
    const char* dir = getenv(korvan_test::kDirVar);
    if (dir == nullptr || chdir(dir) != 0) {
      perror("death test directory");
      abort();
    }
    korvan_test::g_test_dir = dir;
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new korvan_test::TempDirListener);
  int status = RUN_ALL_TESTS();
  if (korvan_test::g_fd_leaks > 0) {
    std::printf("%d test(s) left file descriptors open\n", korvan_test::g_fd_leaks);
    if (status == 0) status = 1;
  }
  return status;
}
