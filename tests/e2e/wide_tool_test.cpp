// Whole runs of the program with a tool wider than its area on the area
// types that bound it by open sides, an outline beside a guide line or an
// outline less removal areas: RECT, GUIDE and MD. Where the area ends the
// tool cannot touch the part inside it (it rests on a trough's rims or on
// a boss's top beyond the area instead). The run either refuses the tool
// (cannot offset, status 1, with the line naming the contact outside the
// area, and no path output file) or writes paths whose every contact the
// independent checker finds inside the area, measured against the exact
// faces.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"

namespace {

using anacase::Plan;
using anacase::Rect;

struct Row {
  const char* name;
  anacase::Part (*part)();
  const char* type;  // RECT, GUIDE or MIDRECT
  Plan outline;      // the RECT's rectangle, the GUIDE's or MD area's outline
  Plan guide;        // GUIDE: the guide line
  Plan removal;      // MD: the removal area
  double diameter;   // of a ball
};

anacase::Part Trough() { return anacase::HalfCylinder(10, false); }

// The trough's floor lies 10 below its rims at x -10 and 10; a ball of
// diameter 200 over an area 16 wide rests on both rims. The boss's top
// stands 8 over the plate; a ball of diameter 40 over an area 30 deep rests
// on it at the area's sides, touching the plate's edges beyond them.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"trough RECT ball 200", Trough, "RECT", Rect(-8, 8, 5, 25), {}, {}, 200},
      {"trough GUIDE ball 200", Trough, "GUIDE", Rect(-8, 8, 5, 25), {{-20, 10}, {20, 20}}, {}, 200},
      {"boss RECT ball 40", anacase::Boss, "RECT", Rect(-25, 25, -15, 15), {}, {}, 40},
      {"boss GUIDE ball 40", anacase::Boss, "GUIDE", Rect(-25, 25, -15, 15), {{-30, -10}, {30, 10}},
       {}, 40},
      {"boss MD ball 40", anacase::Boss, "MIDRECT", Rect(-25, 25, -15, 15), {},
       Rect(-20, -15, -3, 3), 40},
  };
  return rows;
}

korvan_test::FigModel AreaOf(const anacase::Part& part, const Row& row) {
  const std::string type = row.type;
  const Plan& o = row.outline;
  if (type == "RECT") return anacase::RectArea(part, o[0][0], o[1][0], o[0][1], o[2][1]);
  if (type == "GUIDE") return anacase::GuideArea(part, row.guide, o);
  // Two guides across the outline, a sixth of its width in from its sides.
  const double x0 = o[0][0], x1 = o[1][0], y0 = o[0][1] - 2, y1 = o[2][1] + 2;
  const double g0 = x0 + (x1 - x0) / 6, g1 = x1 - (x1 - x0) / 6;
  return anacase::MdArea(part, {{{g0, y0}, {g0, y1}}, {{g1, y0}, {g1, y1}}}, o, {row.removal});
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class WideTool : public ::testing::TestWithParam<Row> {};

TEST_P(WideTool, IsRefusedOrKeepsItsContactsInTheArea) {
  const Row& row = GetParam();
  const anacase::Part part = row.part();
  anacase::Params prm;
  prm.areaType = row.type;
  prm.way = "1WAY";
  prm.diameter = row.diameter;
  const korvan_test::CaseRun r = korvan_test::RunCase(part, AreaOf(part, row), prm);
  if (r.exitCode == 1) {
    EXPECT_NE(r.out.find("the tool cannot keep its contacts in the area"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n### NSkvnSlvMan WARNING(1):CANNOT OFSET ret = 1\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
    return;
  }
  ASSERT_EQ(r.exitCode, 0) << r.out;
  pathcheck::Options o = korvan_test::CheckOptions(prm);
  o.area.outlines = {row.outline};
  if (!row.removal.empty()) o.area.islands = {row.removal};
  const pathcheck::Report rep = pathcheck::CheckPathFile(r.path, part, o);
  std::printf("[ wide tool ] %s: %s\n", row.name, rep.Summary().c_str());
  ASSERT_EQ(rep.error, "");
  EXPECT_GT(rep.contacts, 0);
  EXPECT_LE(rep.worstDepth, prm.tolerance) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, WideTool, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
