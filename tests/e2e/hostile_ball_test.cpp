// The program korvan with a ball far larger than the part (200 mm over a
// 40 x 30 plate) on every area type: each run ends within seconds with its
// closing line and the status that says what became of its paths (the MD
// offset can make nothing of an area the ball covers many times over, and
// says so).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/test_dirs.h"

namespace {

using anacase::Plan;
using anacase::Rect;

struct BallCase {
  const char* name;
  const char* areaType;
  int exitCode;
  const char* line;  // a piece of the run's last words
};

korvan_test::FigModel AreaFor(const anacase::Part& p, const std::string& type) {
  const Plan outline = Rect(5, 35, 5, 25);
  if (type == "RING" || type == "2DRING") return anacase::LoopsArea(p, {outline, Rect(15, 25, 12, 18)});
  if (type == "RECT" || type == "2DRECT") return anacase::RectArea(p, 5, 35, 5, 25);
  if (type == "GUIDE" || type == "2DGUIDE") return anacase::GuideArea(p, {{0, 5}, {40, 25}}, outline);
  if (type == "MIDRECT")
    return anacase::MdArea(p, {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}}, outline,
                           {Rect(15, 20, 10, 15)});
  return anacase::LoopsArea(p, {outline});
}

class BigBall : public ::testing::TestWithParam<BallCase> {};

TEST_P(BigBall, EndsWithItsLineAndStatus) {
  const BallCase& c = GetParam();
  const anacase::Part part = anacase::Plate(0, 40, 0, 30);
  anacase::Params prm;
  prm.diameter = 200.0;
  prm.areaType = c.areaType;
  prm.way = "1WAY";
  prm.bondHold = true;
  const std::string file = anacase::WriteCase("case", part, AreaFor(part, c.areaType), prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  // A run that failed leaves no file under the path output file's name.
  EXPECT_EQ(std::filesystem::exists("case/" + prm.caseName), c.exitCode == 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Plate, BigBall,
    ::testing::Values(BallCase{"close", "CLOSE", 0, "NORMAL END AT"},
                      BallCase{"close_2d", "2DCLOSE", 0, "NORMAL END AT"},
                      BallCase{"ring", "RING", 0, "NORMAL END AT"},
                      BallCase{"ring_2d", "2DRING", 0, "NORMAL END AT"},
                      BallCase{"rect", "RECT", 0, "NORMAL END AT"},
                      BallCase{"rect_2d", "2DRECT", 0, "NORMAL END AT"},
                      BallCase{"guide", "GUIDE", 0, "NORMAL END AT"},
                      BallCase{"guide_2d", "2DGUIDE", 0, "NORMAL END AT"},
                      BallCase{"md", "MIDRECT", 252, "the MD offset failed"}),
    [](const ::testing::TestParamInfo<BallCase>& i) { return std::string(i.param.name); });

}  // namespace
