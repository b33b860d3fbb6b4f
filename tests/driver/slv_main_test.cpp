// The main program run in-process: the command line, the model-size budget
// of MAXMDLSIZ and where a run stops while the later stages are not built.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "tests/driver/driver_fixture.h"

namespace {

using korvan_test::FileExists;
using korvan_test::GoodFile;
using korvan_test::SignalKeeper;
using korvan_test::WriteFile;

class SlvMan : public ::testing::Test {
 protected:
  void SetUp() override {
    korvan_test::ResetDriverState();
    for (const char* v : {"BATCHF", "SNAPCTRL", "SNAPOUT", "ERRORMSG", "MAXMDLSIZ"}) unsetenv(v);
  }
  void TearDown() override {
    unsetenv("MAXMDLSIZ");
    korvan_test::ResetDriverState();
  }
  int Main(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    SignalKeeper keep;
    ::testing::internal::CaptureStdout();
    int st = NSkvnSlvMan(static_cast<int>(args.size()), argv.data());
    out_ = ::testing::internal::GetCapturedStdout();
    return st;
  }
  std::string out_;
};

TEST_F(SlvMan, UsageBeforeAnythingStarts) {
  EXPECT_EQ(Main({"kv"}), -1);
  EXPECT_EQ(out_, "Usage: kv parameter-file-name\n");
  EXPECT_EQ(Main({"kv", "a", "b"}), -1);
  EXPECT_EQ(out_, "Usage: kv parameter-file-name\n");
  EXPECT_EQ(NSkvnxPrmSet.runStsSP, nullptr);
}

TEST_F(SlvMan, RunStopsInInitWhileTheEntityStoreIsMissing) {
  WriteFile("p.txt", GoodFile());
  EXPECT_EQ(Main({"kv", "p.txt"}), -2);
  EXPECT_NE(out_.find("\n### NSkvnSlvIni ERROR(-2): NSapi Initialize, status = \n"
                      "\n### kv ERROR : status = -2\n"),
            std::string::npos)
      << out_;
  EXPECT_FALSE(FileExists("memorylog"));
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
  Main({"kv", "p.txt"});
  EXPECT_EQ(NSkvnxMdlSizFlg, c.flag);
  EXPECT_EQ(NSkvnxMdlSizRem, c.rem);
  EXPECT_EQ(NSkvnxMdlSizUse, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, SlvManBudget,
                         ::testing::Values(BudgetCase{nullptr, 0, 0}, BudgetCase{"5", 1, 5000000},
                                           BudgetCase{"abc", 1, 0},
                                           BudgetCase{"5000", 1, INT_MAX}));

}  // namespace
