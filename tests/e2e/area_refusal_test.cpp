// The program korvan on area files it cannot machine:
// - an area curve with a coordinate that is no finite number or lies
//   beyond the reach any tolerance resolves: refused at INIT (status -2)
//   with a line naming the area file, the curve set, the curve, the point
//   and the value (and the reach), and no path output file;
// - the two loops of a RING area given to AREA_TYPE 2DGUIDE: the first loop
//   is taken as the guide line and lies wholly outside the second, the
//   outline; the 2D offset refuses it with a line that says so (status -4),
//   and the guide's record is released once.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/damaged_figure.h"
#include "tests/support/test_dirs.h"

namespace {

using anacase::Rect;

struct ValueCase {
  const char* name;
  const char* areaType;  // CLOSE, RECT or GUIDE over the plate
  int line;              // the line of the area file (from 0) that is damaged
  bool end;              // its end point, else its start point
  int coordinate;        // 0 x, 1 y, 2 z
  double value;
  const char* where;     // the curve set and the curve, as the line names them
  const char* what;      // the point and its value, as the line names them
};

korvan_test::FigModel AreaFor(const anacase::Part& p, const std::string& type) {
  if (type == "RECT") return anacase::RectArea(p, 5, 35, 5, 25);
  if (type == "GUIDE") return anacase::GuideArea(p, {{0, 10}, {40, 20}}, Rect(5, 35, 5, 25));
  return anacase::LoopsArea(p, {Rect(5, 35, 5, 25)});
}

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class AreaValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AreaValue, RefusedAtInitNamingTheCurveAndTheValue) {
  const ValueCase& c = GetParam();
  const anacase::Part part = anacase::Plate(0, 40, 0, 30);
  anacase::Params prm;
  prm.areaType = c.areaType;
  korvan_test::FigModel area = AreaFor(part, c.areaType);
  korvan_test::FigEntity& e = area.ents[damfig::Nth(area, 220, c.line)];
  const std::size_t off = c.end ? damfig::kLinEp : damfig::kLinSp;
  damfig::SetF64(&e, off + 8 * static_cast<std::size_t>(c.coordinate), c.value);
  const std::string file = anacase::WriteCase("case", part, area, prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_NE(r.out.find(std::string("NSkvnSlvIni ERROR(-8): area file case/area.fig, ") + c.where),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(c.what), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("SET S_MODEL"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The lines are at most 0.5 long: the CLOSE loop's 200 lines start with 60
// along y 5; the RECT's sides are 60, 60, 40 and 40 lines; the GUIDE's
// guide line (its first curve set) has 82. A curve set is named by its
// entity's number in the file, as its curves are: each set follows its
// curves.
INSTANTIATE_TEST_SUITE_P(
    Values, AreaValue,
    ::testing::Values(
        ValueCase{"close_start_x_nan", "CLOSE", 10, false, 0, kNaN,
                  "curve set 201, curve 11 of 200 (entity 11)",
                  "its start point's x is nan, not a finite number: its loop cannot be read"},
        ValueCase{"close_end_y_1e300", "CLOSE", 150, true, 1, 1e300,
                  "curve set 201, curve 151 of 200 (entity 151)",
                  "its end point's y is 1e+300, beyond 7.03687e+07, the reach any tolerance "
                  "resolves"},
        ValueCase{"rect_start_z_infinite", "RECT", 70, false, 2, kInf,
                  "curve set 122, curve 11 of 60 (entity 72)",
                  "its start point's z is inf, not a finite number"},
        ValueCase{"rect_end_x_minus_1e10", "RECT", 130, true, 0, -1e10,
                  "curve set 163, curve 11 of 40 (entity 133)",
                  "its end point's x is -1e+10, beyond 7.03687e+07"},
        ValueCase{"guide_outline_start_y_1e300", "GUIDE", 100, false, 1, 1e300,
                  "curve set 285, curve 18 of 200 (entity 102)",
                  "its start point's y is 1e+300, beyond 7.03687e+07"}),
    [](const ::testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

// The plate's RING case: an outline and an island, run as a 2DGUIDE.
TEST(RingAs2dGuide, RefusedWithItsLineTheGuideReleasedOnce) {
  const anacase::Part part = anacase::Plate(0, 40, 0, 30);
  anacase::Params prm;
  prm.areaType = "2DGUIDE";
  prm.way = "1WAY";
  const std::string file = anacase::WriteCase(
      "case", part, anacase::LoopsArea(part, {Rect(5, 35, 5, 25), Rect(15, 25, 12, 18)}), prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, 252) << r.out;
  EXPECT_NE(r.out.find("the guide line (the area file's first curve set) lies wholly outside "
                       "the outline (its second)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the 2D offset failed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ERROR END AT"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
}

}  // namespace
