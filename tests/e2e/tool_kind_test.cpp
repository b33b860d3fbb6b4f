// Whole runs with each kind of end mill over a flat plate: the path points
// stand at the tool's own reference point, the ball's centre for a ball,
// the corner's centre (the corner radius above the tip) for a bull-nose,
// the tip for a flat end. Over the plate's top z = 0, away from its edges,
// every cutting point must stand at that height within TOLERANCE: higher
// leaves stock, lower cuts into the part.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"

namespace {

struct ToolRow {
  const char* name;
  const char* kind;      // TOOLTYPE
  double diameter;
  double endRadius;      // RADIUS tools
  double pointHeight;    // the reference point's height above the tip
};

void PrintTo(const ToolRow& row, std::ostream* os) { *os << row.name; }

class ToolKinds : public ::testing::TestWithParam<ToolRow> {};

TEST_P(ToolKinds, CuttingPointsStandAtTheToolPointOverAPlate) {
  const ToolRow& row = GetParam();
  constexpr double x0 = 0, x1 = 40, y0 = 0, y1 = 30;
  const anacase::Part part = anacase::Plate(x0, x1, y0, y1);
  const anacase::Plan area = anacase::Rect(5, 35, 5, 25);
  anacase::Params prm;
  prm.tool = row.kind;
  prm.diameter = row.diameter;
  prm.endRadius = row.endRadius;
  prm.areaType = "CLOSE";
  prm.way = "2WAY";
  const std::string file =
      anacase::WriteCase("case", part, anacase::LoopsArea(part, {area}), prm);
  const korvan_test::KorvanRun run = korvan_test::RunKorvan(file);
  ASSERT_EQ(run.exitCode, 0) << run.out;

  const std::string bytes = korvan_test::ReadFile("case/" + prm.caseName);
  const korvan_test::PathFile pf = korvan_test::ReadPathFile(bytes);
  ASSERT_EQ(pf.error, "");
  // Cutting points whose whole tool lies over the plate's top.
  const double R = row.diameter / 2, tol = prm.tolerance;
  int over = 0, off = 0;
  double worst = 0;
  for (const korvan_test::PathFileEntity& e : pf.ents) {
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt) || elt.flags[2] != 1) continue;
    for (const korvan_test::PathFilePoint& q : elt.pts) {
      const double x = q.pnt[0], y = q.pnt[1];
      if (x < x0 + R + tol || x > x1 - R - tol || y < y0 + R + tol || y > y1 - R - tol) continue;
      ++over;
      const double dz = q.pnt[2] - row.pointHeight;
      if (std::fabs(dz) > tol) ++off;
      if (std::fabs(dz) > std::fabs(worst)) worst = dz;
    }
  }
  EXPECT_GT(over, 100);
  EXPECT_EQ(off, 0) << "of " << over << " points; worst " << worst << " from z "
                    << row.pointHeight;

  // Nowhere does the tool cut into the plate, measured on the exact faces.
  pathcheck::Options o;
  o.tool.radius = R;
  o.tool.corner = row.pointHeight;
  o.tolerance = tol;
  o.area.outlines = {area};
  const pathcheck::Report rep = pathcheck::CheckPathFile(bytes, part, o);
  ASSERT_EQ(rep.error, "");
  EXPECT_LE(rep.worstDepth, tol) << rep.Summary();
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolKinds,
                         ::testing::Values(ToolRow{"ball", "BALL", 6.0, 0.0, 3.0},
                                           ToolRow{"flat", "FLAT", 6.0, 0.0, 0.0},
                                           ToolRow{"bull_nose_r1", "RADIUS", 6.0, 1.0, 1.0},
                                           ToolRow{"bull_nose_r2_d10", "RADIUS", 10.0, 2.0, 2.0}),
                         [](const ::testing::TestParamInfo<ToolRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
