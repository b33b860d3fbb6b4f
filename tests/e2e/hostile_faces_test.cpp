// The program korvan on damaged region files: a face loop that crosses or
// touches itself, and a surface-group list that names its group again and
// again, are refused within seconds with a line naming what was refused,
// and no path output file is left.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/example_case.h"
#include "tests/support/test_dirs.h"
#include "tests/support/trimmed_faces.h"

namespace {

using V3 = std::array<double, 3>;

// The level plate of trimfig::LevelPlate as a case of the analytic checker.
anacase::Part Plate(const std::vector<int>& order, const std::vector<V3>& hole, int groups) {
  korvan_test::FigModel m = trimfig::LevelPlate(order, hole, groups);
  m.ctime = "2026/12/15-09:00:00";
  anacase::Part p;
  p.name = "damaged plate";
  p.region = m;
  p.height = [](double x, double y) {
    return x >= 0 && x <= 40 && y >= 0 && y <= 30 ? 0.0 : -std::numeric_limits<double>::infinity();
  };
  return p;
}

struct FaceCase {
  const char* name;
  std::vector<int> order;
  std::vector<V3> hole;
  int groups;
  int exitCode;
  const char* line;
};

class DamagedFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(DamagedFace, EndsWithItsLineAndStatus) {
  const FaceCase& c = GetParam();
  const anacase::Part part = Plate(c.order, c.hole, c.groups);
  anacase::Params prm;
  const std::string file =
      anacase::WriteCase("case", part, anacase::LoopsArea(part, {anacase::Rect(5, 35, 5, 25)}), prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  if (c.exitCode != 0) {
    EXPECT_EQ(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, DamagedFace,
    ::testing::Values(
        // The sound plate: a normal end.
        FaceCase{"sound_plate", {0, 1, 2, 3}, {}, 1, 0, "NORMAL END AT"},
        // Two corners of the outer loop swapped: a bow tie.
        FaceCase{"outer_loop_corners_swapped", {0, 1, 3, 2}, {}, 1, 254,
                 "loop 1 of face 1 of the region file crosses itself"},
        // A sound outer loop with a hole whose loop is a bow tie.
        FaceCase{"hole_loop_corners_swapped",
                 {0, 1, 2, 3},
                 {{10, 10, 0}, {10, 20, 0}, {30, 10, 0}, {30, 20, 0}},
                 1,
                 254,
                 "loop 2 of face 1 of the region file crosses itself"},
        // A forged surface-group list: the one group 50 times.
        FaceCase{"group_list_50_times", {0, 1, 2, 3}, {}, 50, 254,
                 "the surface-group list (1410) of the region file names the group of surface"}),
    [](const ::testing::TestParamInfo<FaceCase>& i) { return std::string(i.param.name); });

}  // namespace
