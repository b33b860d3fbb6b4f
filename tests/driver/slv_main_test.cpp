// The main program: the command line, the model-size budget of MAXMDLSIZ and
// where a run stops. Each run has a process of its own, as it has when the
// CAM system starts the program: the run's tail ends the memory manager and
// the file layer, while an error end leaves the entity store started on top
// of them for the process end to take. The child sends back its status, its
// standard output and the run globals the tests read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"
#include "tests/support/child_output.h"
#include "korvan_test_paths.h"

namespace {

using korvan_test::FileExists;
using korvan_test::GoodFile;
using korvan_test::WriteFile;

// What the child reports after the run.
struct Report {
  int status;
  int mdlSizFlg;
  int mdlSizRem;
  int mdlSizUse;
  int runSts;        // 1 when the run statistics record was made
  int storeStarted;  // 1 when the run left the entity store started
};

class SlvMan : public ::testing::Test {
 protected:
  void SetUp() override {
    korvan_test::ResetDriverState();
    for (const char* v : {"BATCHF", "SNAPCTRL", "SNAPOUT", "ERRORMSG", "MAXMDLSIZ"}) unsetenv(v);
  }
  void TearDown() override { unsetenv("MAXMDLSIZ"); }

  // Runs the main program in a child process; its status, or INT_MIN when
  // the child did not report.
  int Main(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int repFd[2];
    if (pipe(repFd) != 0) return Failed("pipe");
    const korvan_test::ChildOutput child = korvan_test::RunWithOutput([&] {
      close(repFd[0]);
      Report r{};
      r.status = NSkvnSlvMan(static_cast<int>(args.size()), argv.data());
      std::fflush(stdout);
      r.mdlSizFlg = NSkvnxMdlSizFlg;
      r.mdlSizRem = NSkvnxMdlSizRem;
      r.mdlSizUse = NSkvnxMdlSizUse;
      r.runSts = NSkvnxPrmSet.runStsSP != nullptr;
      r.storeStarted = NSapiStarted();
      bool sent = write(repFd[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
      _exit(sent ? 0 : 1);
    });
    close(repFd[1]);
    out_ = child.out;
    Report r{};
    const ssize_t n = read(repFd[0], &r, sizeof r);
    close(repFd[0]);
    if (n != static_cast<ssize_t>(sizeof r) || child.exitCode != 0)
      return Failed("the run did not come back (exit " + std::to_string(child.exitCode) + ")");
    rep_ = r;
    return r.status;
  }
  int Failed(const std::string& what) {
    ADD_FAILURE() << what << "\n" << out_;
    return INT_MIN;
  }
  std::string out_;
  Report rep_{};
};

TEST_F(SlvMan, UsageBeforeAnythingStarts) {
  EXPECT_EQ(Main({"kv"}), -1);
  EXPECT_EQ(out_, "Usage: kv parameter-file-name\n");
  EXPECT_EQ(Main({"kv", "a", "b"}), -1);
  EXPECT_EQ(out_, "Usage: kv parameter-file-name\n");
  EXPECT_EQ(rep_.runSts, 0);
  EXPECT_EQ(rep_.storeStarted, 0);
}

// Where INIT stops a run of the good parameter file, by the model files it
// finds; the error end leaves the entity store started.
struct StopCase {
  const char* name;
  bool models;       // the example region and area in the directory "npath"
  const char* line;  // INIT's last line, followed by the driver's error line
};

class SlvManStop : public SlvMan, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SlvManStop, RunStopsInInit) {
  const StopCase& c = GetParam();
  if (c.models) korvan_test::WriteExampleModels("npath/region.fig", "npath/area.fig");
  WriteFile("p.txt", GoodFile());
  EXPECT_EQ(Main({"kv", "p.txt"}), -2);
  EXPECT_NE(out_.find(std::string(c.line) + "\n### kv ERROR : status = -2\n"), std::string::npos)
      << out_;
  EXPECT_EQ(rep_.storeStarted, 1);
  EXPECT_FALSE(FileExists("memorylog"));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SlvManStop,
    ::testing::Values(
        StopCase{"region_file_missing", false,
                 "\n### NSkvnSlvIni ERROR(-4): Region File Open, status = -5\n"
                 "### NSkvnSlvIni ERROR(-4): the Region file \"npath/region.fig\": there is no "
                 "such file\n"},
        // Both models open, the region information read and the calculation
        // tool set up; the example's area of one curve is no RING.
        StopCase{"at_the_area_check", true,
                 "\n### NSkvnChkAre ERROR(-20)\n"
                 "\t>>>RING Area Data Error : [AREA CRV NUM < 2 [1]]\n"}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// A CL stage that fails under CLOUTPUT: the run names the failure, still
// writes the path output file from the CL made so far (none here) and ends
// with the status of a run whose paths are incomplete. The stage fails at
// once: it is to replay its area from a debug data file that is not there.
TEST_F(SlvMan, FailedClStageUnderClOutputWritesWhatItHas) {
  const std::string src = std::string(KORVAN_SOURCE_DIR) + "/examples/basic/";
  std::string prm = korvan_test::ReadFile(src + "param.txt");
  const auto swap = [&prm](const std::string& from, const std::string& to) {
    const std::size_t at = prm.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    prm.replace(at, from.size(), to);
  };
  swap("FILE examples/basic\n", "FILE ex\n");
  swap("DBGPRT OFF\n", "DBGPRT ON\nDBGMODE ON no_such_debug_data\nCLOUTPUT\n");
  korvan_test::WriteExampleModels("ex/region.fig", "ex/area.fig");
  WriteFile("ex/param.txt", prm);
  WriteFile("snapctrl", "SNAP ON\nMODE TRACE\nENTRY NSkvnMakMclmn\n");
  setenv("SNAPCTRL", "snapctrl", 1);
  setenv("SNAPOUT", "snapout", 1);
  const int status = Main({"kv", "ex/param.txt"});
  unsetenv("SNAPCTRL");
  unsetenv("SNAPOUT");
  EXPECT_EQ(status, 3) << out_;
  EXPECT_NE(out_.find("\n### NSkvnSlvMan ERROR(-5): MAKE KVN-CL failed, status = -90; CLOUTPUT ON "
                      "writes the CL made so far\n"),
            std::string::npos)
      << out_;
  EXPECT_TRUE(FileExists("ex/BASIC01")) << out_;
}

struct BudgetCase {
  const char* value;
  int flag;
  int rem;
};

class SlvManBudget : public SlvMan, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(SlvManBudget, ModelSizeBudget) {
  const BudgetCase& c = GetParam();
  if (c.value != nullptr) setenv("MAXMDLSIZ", c.value, 1);
  WriteFile("p.txt", GoodFile());
  EXPECT_EQ(Main({"kv", "p.txt"}), -2);
  EXPECT_EQ(rep_.mdlSizFlg, c.flag);
  EXPECT_EQ(rep_.mdlSizRem, c.rem);
  EXPECT_EQ(rep_.mdlSizUse, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, SlvManBudget,
                         ::testing::Values(BudgetCase{nullptr, 0, 0}, BudgetCase{"5", 1, 5000000},
                                           BudgetCase{"abc", 1, 0},
                                           BudgetCase{"5000", 1, INT_MAX}));

}  // namespace
