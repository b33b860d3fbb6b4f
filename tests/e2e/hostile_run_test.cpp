// The program korvan under hostile input, interruption and a hostile
// output folder: every such run ends within seconds with a line that says
// what went wrong and a status of its own, never leaves a file under the
// path output file's name, and never removes the file an earlier run left
// there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/child_output.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"
#include "korvan_test_paths.h"

namespace {

using korvan_test::ReadFile;
using korvan_test::WithoutCreationTime;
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
  // No figure of the run is printed as NaN (a pitch made from an offset
  // radius whose square overflows was).
  EXPECT_FALSE(std::regex_search(r.out, std::regex("\\bnan\\b", std::regex::icase))) << r.out;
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
                "too coarse for the tolerance 1e-300"},
        // A cusp height no cusp of the tool reaches: its pitch was printed
        // as NaN.
        BadCase{"cusp_beyond_the_offset_diameter",
                {{"PITCH_TYPE PITCH DIST 0.5", "PITCH_TYPE PITCH CUSP 7"}}, 254,
                "Path Pitch = none: PITCH_TYPE PITCH CUSP 7 is beyond the offset diameter 6"},
        // Model files the store cannot open: named, with what is wrong.
        BadCase{"region_file_missing", {{"REGION region.fig", "REGION no_such_region.fig"}}, 254,
                "the Region file \"examples/basic/no_such_region.fig\": there is no such file"},
        BadCase{"area_file_not_a_figure_file", {{"AREA area.fig", "AREA param.txt"}}, 254,
                "the Area file \"examples/basic/param.txt\": it is not a figure file"},
        // An offset radius whose square overflows: it worked for 19 s on
        // meshes and then printed its scan pitch as NaN.
        BadCase{"thick_1e300", {{"THICK 0.0", "THICK 1e300"}}, 254,
                "ERROR:THICK=1e+300  tool radius=3: the offset radius 1e+300 (tool radius + THICK) "
                "is too large: doubles there are 2.22045e+284 apart"},
        // One the doubles still resolve but no scan grid can cover: its
        // offset meshes asked for more memory than there is.
        BadCase{"thick_7e7", {{"THICK 0.0", "THICK 7e7"}}, 253,
                "no scan planes can be laid over the area of 60 x 20 mm with TOLERANCE 0.01 and "
                "the offset radius 7e+07 (tool radius + THICK): the scan pitch 0.5 gives "}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// What keeps a run from writing its paths, set up in the example's folder
// before the run.
enum class Block {
  kFolder,      // a folder under the temporary name
  kLink,        // a link under the temporary name, to the earlier result
  kFifo,        // a FIFO under the temporary name
  kHeld,        // another run writing the same output (its temporary file locked)
  kSizeLimit,   // RLIMIT_FSIZE of 16 KiB on the run
  kFullFolder,  // the folder a small file system that is all but full
  kPageFile,    // a page file (FIGUREPAGE) in a folder that does not exist
};

struct KeepCase {
  const char* name;
  Block block;
  int exitCode;
  const char* line;  // a piece of the line that says why
};

const char kTmp[] = "examples/basic/BASIC01.kvntmp";
const char kEarlier[] = "the path output file an earlier run of the case wrote";

// A small file system mounted over a folder for the length of a test;
// mounted() is false where this process may not mount one.
class SmallFs {
 public:
  explicit SmallFs(std::string dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    ok_ = mount("korvan_test", dir_.c_str(), "tmpfs", 0, "size=128k") == 0;
  }
  ~SmallFs() {
    if (ok_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallFs(const SmallFs&) = delete;
  SmallFs& operator=(const SmallFs&) = delete;
  bool mounted() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

// Fills the file system of dir until about 8 KiB are left: less than the
// path output file of the example takes.
void FillUpTo8K(const std::string& dir) {
  struct statvfs fs {};
  ASSERT_EQ(statvfs(dir.c_str(), &fs), 0);
  const unsigned long long left = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  ASSERT_GT(left, 8192u);
  WriteFile(dir + "/filler", std::string(left - 8192, 'f'));
}

class HostileOutput : public ::testing::TestWithParam<KeepCase> {};

// The run ends with its status and the line that says why, its own
// temporary file gone, what stood under the temporary name still there,
// and the earlier result under the output name unchanged. Before, every
// -6 end removed the file under the output name.
TEST_P(HostileOutput, RefusedRunKeepsTheEarlierResult) {
  const KeepCase& c = GetParam();
  std::unique_ptr<SmallFs> fs;
  if (c.block == Block::kFullFolder) {
    fs = std::make_unique<SmallFs>("examples/basic");
    if (!fs->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here, the file-size case stands in";
  }
  // A coarse pitch: the run reaches CRE PATH in a few seconds.
  const std::string prm =
      ExampleWith({{"PITCH_TYPE PITCH DIST 0.5", "PITCH_TYPE PITCH DIST 2.0"}});
  WriteFile(kOut, kEarlier);
  int held = -1;
  switch (c.block) {
    case Block::kFolder: ASSERT_EQ(mkdir(kTmp, 0755), 0); break;
    case Block::kLink: ASSERT_EQ(symlink("BASIC01", kTmp), 0); break;
    case Block::kFifo: ASSERT_EQ(mkfifo(kTmp, 0644), 0); break;
    case Block::kHeld:
      held = open(kTmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      ASSERT_GE(held, 0);
      ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
      break;
    case Block::kFullFolder: FillUpTo8K("examples/basic"); break;
    case Block::kSizeLimit:
    case Block::kPageFile: break;
  }
  const korvan_test::ChildOutput r = korvan_test::RunWithOutput([&] {
    unsetenv("BATCHF");
    if (c.block == Block::kSizeLimit) {
      const struct rlimit lim = {16384, 16384};
      setrlimit(RLIMIT_FSIZE, &lim);
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    }
    if (c.block == Block::kPageFile) setenv("FIGUREPAGE", "no_such_folder/page", 1);
    execl(KORVAN_EXE, KORVAN_EXE, prm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  });
  if (held >= 0) close(held);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(kOut), kEarlier) << r.out;
  struct stat st {};
  switch (c.block) {
    case Block::kFolder:
      EXPECT_TRUE(lstat(kTmp, &st) == 0 && S_ISDIR(st.st_mode));
      break;
    case Block::kLink:
      EXPECT_TRUE(lstat(kTmp, &st) == 0 && S_ISLNK(st.st_mode));
      break;
    case Block::kFifo:
      EXPECT_TRUE(lstat(kTmp, &st) == 0 && S_ISFIFO(st.st_mode));
      break;
    case Block::kHeld:
      EXPECT_TRUE(lstat(kTmp, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0);
      break;
    case Block::kSizeLimit:
    case Block::kFullFolder:
    case Block::kPageFile:
      EXPECT_FALSE(korvan_test::FileExists(kTmp));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocked, HostileOutput,
    ::testing::Values(
        KeepCase{"folder_under_the_temporary_name", Block::kFolder, 250,
                 "\"examples/basic/BASIC01.kvntmp\", where the temporary path output file goes, "
                 "is not a file a run left behind"},
        KeepCase{"link_under_the_temporary_name", Block::kLink, 250,
                 "\"examples/basic/BASIC01.kvntmp\", where the temporary path output file goes, "
                 "is not a file a run left behind"},
        KeepCase{"fifo_under_the_temporary_name", Block::kFifo, 250,
                 "\"examples/basic/BASIC01.kvntmp\", where the temporary path output file goes, "
                 "is not a file a run left behind"},
        KeepCase{"another_run_writes_the_output", Block::kHeld, 250,
                 "the path output file \"examples/basic/BASIC01\" is being written by another run"},
        KeepCase{"file_size_limit", Block::kSizeLimit, 250,
                 "[NSkvnOutMclmn] ERROR(-3): Path File Close\n\n### NSkvnOutMclmn ERROR(-11): the "
                 "path output file \"examples/basic/BASIC01.kvntmp\" cannot be written out: File "
                 "too large\n"},
        KeepCase{"folder_full", Block::kFullFolder, 250,
                 "[NSkvnOutMclmn] ERROR(-3): Path File Close\n\n### NSkvnOutMclmn ERROR(-11): the "
                 "path output file \"examples/basic/BASIC01.kvntmp\" cannot be written out: No "
                 "space left on device\n"},
        KeepCase{"page_file_cannot_be_made", Block::kPageFile, 254,
                 "NSapi Initialize, status = -999: the entity store cannot start: its page file "
                 "\"no_such_folder/page\" (FIGUREPAGE) cannot be made or is held by another run "
                 "(No such file or directory)"}),
    [](const ::testing::TestParamInfo<KeepCase>& i) { return std::string(i.param.name); });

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
      EXPECT_TRUE(WithoutCreationTime(ReadFile(kOut)) == WithoutCreationTime(wholeFile)) << out;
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
