// The program korvan at path pitches too fine for a run to end in reasonable
// time and memory: such a run is refused before the scan model is cut, with
// one line that names PITCH_TYPE, the pitches and the estimate, status -3
// and no file under the path output file's name; a fine pitch the run can
// still make is not refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/example_case.h"
#include "tests/support/test_dirs.h"

namespace {

// The example part with a GUIDE area: the guide runs across the example's
// area rectangle from corner to corner, the outline is that rectangle, both
// at the height of the part's top plane.
std::string GuideCase(const std::string& pitch) {
  anacase::Part part;
  part.name = "example";
  part.region = excase::ExampleRegion();
  const double z = excase::kExampleAreaZ;
  anacase::Params prm;
  prm.caseName = "GUIDE01";
  prm.areaType = "GUIDE";
  prm.way = "2WAY";
  prm.pitch = pitch;
  prm.bondHold = true;
  return anacase::WriteCase(
      "guide", part,
      anacase::GuideArea(part, {{-15.0, 5.0}, {45.0, 25.0}}, anacase::Rect(-15, 45, 5, 25), z), prm);
}

struct PitchCase {
  const char* name;
  const char* pitch;  // PITCH_TYPE
  const char* line;   // a piece of the refusal line
};

class GuidePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(GuidePitch, IsRefusedWithItsLineAndNoOutputFile) {
  const PitchCase& c = GetParam();
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(GuideCase(c.pitch));
  EXPECT_EQ(r.exitCode, 253) << r.out;
  EXPECT_NE(r.out.find(std::string("PITCH_TYPE ") + c.pitch +
                       " is too fine for the area of 60 x 20 mm"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("a run may make at most 2e+07 trace points: choose a larger pitch"),
            std::string::npos)
      << r.out;
  // Refused before the meshes: no stage after INIT reports a step.
  EXPECT_EQ(r.out.find("Scan Pitch :"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
  for (const auto& e : std::filesystem::directory_iterator("guide")) {
    EXPECT_NE(e.path().filename().string().rfind("GUIDE01", 0), 0u) << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fine, GuidePitch,
    ::testing::Values(PitchCase{"pitch_1e_minus_3", "PITCH DIST 0.001",
                                "the path pitch 0.001 and the scan pitch 0.001"},
                      PitchCase{"pitch_1e_minus_4", "PITCH DIST 0.0001",
                                "about 1.2e+11 trace points"},
                      // A cusp height of 1e-7 under the ball of radius 3 is a
                      // path pitch of 2 sqrt(1e-7 (6 - 1e-7)) = 0.00154919.
                      PitchCase{"cusp_1e_minus_7", "PITCH CUSP 1e-07",
                                "the path pitch 0.00154919 and the scan pitch 0.00154919"}),
    [](const ::testing::TestParamInfo<PitchCase>& i) { return std::string(i.param.name); });

// A pitch well inside what a run may make runs to its end as before.
TEST(GuidePitchRuns, CoarsePitchEndsNormally) {
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(GuideCase("PITCH DIST 0.5"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(korvan_test::FileExists("guide/GUIDE01")) << r.out;
}

}  // namespace
