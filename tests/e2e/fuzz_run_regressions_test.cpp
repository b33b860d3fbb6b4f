// The committed inputs of the whole-run fuzz target, replayed through its
// entry function: each case runs in a child process to a status of its own,
// without a crash, a sanitizer report or a run past its time. The seeds
// that carry a CL dump are what they claim: the case reads its dump back to
// a normal end with a path output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_run.h"
#include "tests/e2e/korvan_run.h"
#include "tests/support/fuzz_replay.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"

TEST(FuzzRegressions, WholeRunInputs) { korvan_test::ReplayFuzzInputs("run", korvan_fuzz::WholeRun); }

TEST(FuzzRunSeeds, DumpSeedsReadBackToPaths) {
  int seeds = 0;
  for (const std::filesystem::path& p : korvan_test::FuzzInputs("run")) {
    if (p.parent_path().filename() != "seeds") continue;
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    korvan_fuzz::CaseBytes c;
    ASSERT_TRUE(korvan_fuzz::SplitCase(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size(), &c))
        << p;
    if (!c.hasDump) continue;
    SCOPED_TRACE(p.string());
    ++seeds;
    ASSERT_NE(c.param.find("\nPATHDUMP R cl.dump\n"), std::string::npos);
    // The seeds name their folder with FILE ., the case's name the output.
    const std::string dir = p.filename().string();
    std::filesystem::create_directories(dir);
    korvan_test::WriteFile(dir + "/param.txt", c.param);
    korvan_test::WriteFile(dir + "/area.fig", c.area);
    korvan_test::WriteFile(dir + "/region.fig", c.region);
    korvan_test::WriteFile(dir + "/cl.dump", c.dump);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const korvan_test::KorvanRun r = korvan_test::RunKorvan("param.txt");
    std::filesystem::current_path(here);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::size_t name = c.param.find("KORVAN_CAL_START ");
    ASSERT_NE(name, std::string::npos);
    const std::string kase = c.param.substr(name + 17, c.param.find('\n', name) - name - 17);
    ASSERT_TRUE(std::filesystem::exists(dir + "/" + kase)) << r.out;
    const korvan_test::PathFile f = korvan_test::ReadPathFile(korvan_test::ReadFile(dir + "/" + kase));
    EXPECT_EQ(f.error, "");
    EXPECT_GT(f.ents.size(), 2u);
  }
  EXPECT_GT(seeds, 0);
}
