// Shared set-up of the driver tests: a started memory manager and file
// layer, cleared case records and run globals, the entity store ended again
// when a test left it started, and helpers that run a parameter file through
// the reader with standard output captured or write model files. The helpers
// that match text (std::regex, costly to compile) are in driver_fixture.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "tests/support/bm_held.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

// Clears what a run leaves in the driver's globals.
inline void ResetDriverState() {
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSprmxSnpPly = nullptr;
  NScmnxDbgPth = nullptr;
  NSkvnIniGlb();
  NSkvnxAreDim = 0;
  NSkvnxLdmTyp = 0;
  NSkvnxLdmNrmFlg = 1;
  NSkvnxGudSlvFlg = 0;
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(NSapiStarted()) << "an earlier test left the entity store started";
    BmInit(4096);
    held_.Note();
    Bfini();
    ResetDriverState();
  }
  korvan_test::BmHeldCheck held_;
  void TearDown() override {
    // INIT stops at its first failure and leaves the store started with the
    // models it opened (a run relies on the process end for that); the store
    // is ended here while the memory manager and the file layer are still up.
    if (NSapiStarted()) {
      EXPECT_EQ(NSapiTerm(), 0);
    }
    CloseBfHandles();
    Bftrm();
    // The records of a run live until the process ends: the case records,
    // the run statistics, the list of one area of the 2D offset and the
    // machining target shape, the cut-tool sets and the machining areas read
    // at INIT.
    held_.Check({78003, 75801, 78000, 78008, 80470, 78005, 78006, 80772});
    BmTerm();
    ResetDriverState();
  }
};

// The case records made as INIT makes them, with the example's DISTANCE
// (0.01) and angle tolerance (0.5 degrees), for tests of the area readers.
class CaseRecordsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.calCndSP->dist2 = 0.0001;
    NSkvnxPrmSet.calCndSP->ang = 0.5 * NSKVN_DEGRAD;
  }
};

// The example case's region and area models as figure files of the
// independent writer (their directories made as needed).
inline void WriteExampleModels(const std::string& region, const std::string& area) {
  for (const std::string& p : {region, area}) {
    std::filesystem::path dir = std::filesystem::path(p).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir);
  }
  WriteFile(region, BuildFigure(excase::ExampleRegion()));
  WriteFile(area, BuildFigure(excase::ExampleArea()));
}

// The termination's count table of a run that counted nothing.
inline constexpr char kEmptyCountTable[] =
    "========================================\n"
    "       Surface         =      0\n"
    "       Boundary        =      0\n"
    "       Elementary Path =      0\n"
    "       Path Point      =      0\n"
    "========================================\n";

// The result of reading a parameter file: status and standard output.
struct PrmRun {
  int status;
  std::string out;
};

inline PrmRun RunPrm(const std::string& text, const char* path = "param.txt") {
  WriteFile(path, text);
  ::testing::internal::CaptureStdout();
  int st = NSkvnSetPrm(path, &NSkvnxPrmSet);
  return PrmRun{st, ::testing::internal::GetCapturedStdout()};
}

// One echo line of standard output.
struct Echo {
  int no;
  bool ok;
  std::string text;
};

// The echo lines of a reader's standard output, in order.
std::vector<Echo> Echoes(const std::string& out);

// The texts of the echo lines that were marked as not accepted.
inline std::vector<std::string> Refused(const std::string& out) {
  std::vector<std::string> v;
  for (const Echo& e : Echoes(out))
    if (!e.ok) v.push_back(e.text);
  return v;
}

// Times of day and dates in standard output, masked for comparisons.
std::string MaskTimes(const std::string& s);

// A complete parameter file that reads without fault; `extra` is placed
// just before END_PARAMETER.
inline std::string GoodFile(const std::string& extra = "") {
  return "BEGIN_PARAMETER\n"
         "TOOL_START\n"
         "TOOLTYPE BALL\n"
         "DIAMETER 10.0\n"
         "TOOL_END\n"
         "KORVAN_CAL_START CASE01\n"
         "AREA area.fig\n"
         "REGION region.fig\n"
         "AREA_TYPE RING 1WAY\n"
         "PITCH_TYPE PITCH 0.5\n"
         "PICK_ORDER NRM\n"
         "CL_ARRANGE ON\n"
         "KORVAN_CAL_END\n" +
         extra + "END_PARAMETER\n";
}

}  // namespace korvan_test
