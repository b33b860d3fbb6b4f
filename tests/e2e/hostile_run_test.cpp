// The program korvan under hostile input and interruption: every such run
// ends within seconds with a line that says what went wrong and a status of
// its own, and never leaves a file under the path output file's name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::ReadFile;
using korvan_test::WriteFile;

const char kOut[] = "examples/basic/BASIC01";

// The files of the example's folder whose names begin with the output
// file's name: the output file and any temporary file beside it.
std::vector<std::string> OutputFiles() {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator("examples/basic")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("BASIC01", 0) == 0) v.push_back(name);
  }
  return v;
}

// The example's parameter file with each (from, to) line replaced, written
// as examples/basic/hostile.txt.
std::string ExampleWith(const std::vector<std::pair<std::string, std::string>>& edits) {
  korvan_test::CopyExample("basic");
  std::string prm = ReadFile("examples/basic/param.txt");
  for (const auto& [from, to] : edits) {
    const std::size_t at = prm.find(from + "\n");
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) prm.replace(at, from.size(), to);
  }
  WriteFile("examples/basic/hostile.txt", prm);
  return "examples/basic/hostile.txt";
}

// Two path output files alike but for the time stamp of the header.
bool SameButTimeStamp(std::string a, std::string b) {
  constexpr std::size_t kStampAt = 64, kStampLen = 20;
  if (a.size() != b.size() || a.size() < kStampAt + kStampLen) return false;
  a.replace(kStampAt, kStampLen, kStampLen, ' ');
  b.replace(kStampAt, kStampLen, kStampLen, ' ');
  return a == b;
}

struct BadCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> edits;
  int exitCode;
  const char* line;  // a piece of the line that says what was refused
};

class HostileInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(HostileInput, EndsWithItsLineAndStatusAndNoOutputFile) {
  const BadCase& c = GetParam();
  const std::string prm = ExampleWith(c.edits);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(prm);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
  EXPECT_TRUE(OutputFiles().empty()) << r.out;
}

// The example is a part of about 40 x 30 at heights 0 to 10.
const std::string kShift = " MTX 1 0 0 0 1 0 0 0 1 0 0 ";

INSTANTIATE_TEST_SUITE_P(
    Refused, HostileInput,
    ::testing::Values(
        // A tool without diameter, however much THICK adds to its radius.
        BadCase{"diameter_zero_with_thick",
                {{"DIAMETER 6.0", "DIAMETER 0.0"}, {"THICK 0.0", "THICK 1.5"}},
                254,
                "DIAMETER 0.0"},
        // The part and its area moved up far enough that neighbouring doubles
        // are more than 1e-6 apart.
        BadCase{"model_at_1e10",
                {{"AREA area.fig", "AREA area.fig" + kShift + "1e10"},
                 {"REGION region.fig", "REGION region.fig" + kShift + "1e10"}},
                254,
                "coordinates reach 1e+10"},
        BadCase{"model_at_1e15",
                {{"AREA area.fig", "AREA area.fig" + kShift + "1e15"},
                 {"REGION region.fig", "REGION region.fig" + kShift + "1e15"}},
                254,
                "coordinates reach 1e+15"},
        // Path pitches whose trace lines over the area (60 x 20) make far
        // more points than a run may: refused before the meshes are made.
        // At 0.001 the run went on for minutes and many GB.
        BadCase{"pitch_1e_minus_3", {{"PITCH_TYPE PITCH DIST 0.5", "PITCH_TYPE PITCH DIST 0.001"}}, 253,
                "PITCH_TYPE PITCH DIST 0.001 is too fine for the area of 60 x 20 mm"},
        BadCase{"pitch_1e_minus_4", {{"PITCH_TYPE PITCH DIST 0.5", "PITCH_TYPE PITCH DIST 0.0001"}}, 253,
                "about 1.2e+11 trace points"},
        BadCase{"pitch_1e_minus_5", {{"PITCH_TYPE PITCH DIST 0.5", "PITCH_TYPE PITCH DIST 0.00001"}}, 253,
                "a run may make at most 2e+07 trace points: choose a larger pitch"},
        // A chord tolerance no double near the part can resolve.
        BadCase{"distance_1e_minus_300", {{"DISTANCE 0.01", "DISTANCE 1e-300"}}, 254,
                "too coarse for the tolerance 1e-300"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// Runs of the example stopped after a random delay within the time a whole
// run takes: the run either ended on its own (status 0, the output file
// complete) or was stopped, and then no file is left under the output name;
// a run stopped by a signal it can catch also leaves no temporary file and
// ends with the status of a stopped run and its line. One test per signal,
// so that the shards of the program share them out.
class HostileStop : public ::testing::TestWithParam<int> {};

TEST_P(HostileStop, StoppedRunsLeaveNoFileUnderTheOutputName) {
  const int sig = GetParam();
  korvan_test::CopyExample("basic");
  const auto t0 = std::chrono::steady_clock::now();
  const korvan_test::KorvanRun whole = korvan_test::RunKorvan("examples/basic/param.txt");
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - t0)
                        .count();
  ASSERT_EQ(whole.exitCode, 0) << whole.out;
  ASSERT_TRUE(korvan_test::FileExists(kOut));
  const std::string wholeFile = ReadFile(kOut);
  const std::uint64_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<long long> when(0, span);
  for (int round = 0; round < 6; ++round) {
    std::filesystem::remove(kOut);
    const long long delay = when(rng);
    SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(delay) + " us");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      unsetenv("BATCHF");
      execl(KORVAN_EXE, KORVAN_EXE, "examples/basic/param.txt", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::thread stopper([pid, sig, delay] {
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      kill(pid, sig);
    });
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    stopper.join();
    if (korvan_test::FileExists(kOut)) {
      // The file takes its name only when it is whole: the run ended before
      // the signal came, or the signal came after the rename, while the
      // process was ending (perhaps before its last line was out).
      EXPECT_TRUE(SameButTimeStamp(ReadFile(kOut), wholeFile)) << out;
      continue;
    }
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out.find("NORMAL END AT"), std::string::npos) << out;
    if (sig == SIGKILL || (WIFSIGNALED(status) && WTERMSIG(status) == sig)) {
      // Killed outright, or stopped before its handler was set up.
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << out;
      EXPECT_EQ(WEXITSTATUS(status), 234) << out;
      EXPECT_NE(out.find("the run was stopped by signal " + std::to_string(sig)),
                std::string::npos)
          << out;
      EXPECT_TRUE(OutputFiles().empty()) << out;
    }
    // A temporary file left by a killed run is no output file; the next
    // round starts without it.
    for (const std::string& f : OutputFiles()) std::filesystem::remove("examples/basic/" + f);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, HostileStop, ::testing::Values(SIGKILL, SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGKILL  ? "kill"
                                              : i.param == SIGINT ? "interrupt"
                                                                  : "terminate");
                         });

// The temporary file a killed run leaves beside the output is removed by
// the next run of the same output, which then ends normally; files that
// only share the start of its name stay.
TEST(HostileLeftover, NextRunRemovesTheTemporaryFileAKilledRunLeft) {
  korvan_test::CopyExample("basic");
  WriteFile("examples/basic/BASIC01.kvntmp", "the start of a path output file");
  WriteFile("examples/basic/BASIC01.kvntmp.keep", "kept");
  WriteFile("examples/basic/BASIC01.ABCDEF", "kept");
  const korvan_test::KorvanRun r = korvan_test::RunKorvan("examples/basic/param.txt");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("removed \"examples/basic/BASIC01.kvntmp\""), std::string::npos) << r.out;
  EXPECT_FALSE(korvan_test::FileExists("examples/basic/BASIC01.kvntmp"));
  EXPECT_TRUE(korvan_test::FileExists(kOut));
  EXPECT_EQ(ReadFile("examples/basic/BASIC01.kvntmp.keep"), "kept");
  EXPECT_EQ(ReadFile("examples/basic/BASIC01.ABCDEF"), "kept");
}

}  // namespace
