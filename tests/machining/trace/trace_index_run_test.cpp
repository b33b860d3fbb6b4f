// The held index of a region's range ends in whole runs of the program: in
// this (debug) build every check of a held index that skips its lines, as
// no range array or count was edited since they last fitted, also looks at
// every line, and stops the program when a line no longer fits (an edit that
// no writer told). The example cases at pitches where the walks of a level
// are many run to their end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "korvan_test_paths.h"

#ifdef KORVAN_EXE
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* dir;    // under examples/
  const char* pitch;  // path pitch in place of the example's, or null
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TraceIndexRun : public testing::TestWithParam<Case> {};

TEST_P(TraceIndexRun, NoLineChangesUntold) {
  const Case& c = GetParam();
  char tmpl[] = "/tmp/korvan_ixrun_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root(tmpl);
  const fs::path ex = root / "examples" / c.dir;
  fs::create_directories(ex);
  fs::copy(fs::path(KORVAN_SOURCE_DIR) / "examples" / c.dir, ex,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (c.pitch != nullptr) {
    std::string prm = readAll(ex / "param.txt");
    const std::string from = "PITCH_TYPE PITCH DIST 0.5";
    const std::size_t at = prm.find(from);
    ASSERT_NE(at, std::string::npos);
    prm.replace(at, from.size(), std::string("PITCH_TYPE PITCH DIST ") + c.pitch);
    std::ofstream(ex / "param.txt") << prm;
  }
  const std::string cmd = "cd '" + root.string() + "' && '" KORVAN_EXE "' examples/" + c.dir +
                          "/param.txt > out.txt 2> err.txt";
  const int st = std::system(cmd.c_str());
  const std::string err = readAll(root / "err.txt");
  EXPECT_EQ(st, 0) << err;
  EXPECT_EQ(err.find("###"), std::string::npos) << err;
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Examples, TraceIndexRun,
                         testing::Values(Case{"basic_pitch_0_25", "basic", "0.25"},
                                         Case{"five_axis", "five_axis", nullptr},
                                         Case{"pitch_num", "pitch_num", nullptr}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
#endif  // KORVAN_EXE
