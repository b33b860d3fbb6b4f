// Whole runs of the program where an upright flat or bull-nose end's
// levels meet a face rising from level ground near the area's outline: the
// level beside the fold slides into it, and the outermost level, which
// cuts the band along the outline, must keep its place. Each path output
// file is measured by the independent checker against the exact faces: no
// depth beyond TOLERANCE at any point or move, contacts inside the area,
// and the material left at every point the tool can reach within what the
// pitch leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"

namespace {

using anacase::Params;
using anacase::Plan;
using anacase::Rect;

struct Row {
  const char* name;
  anacase::Part (*part)();
  Plan outline;
  Params prm;
};

Params Case(const std::string& tool, double dia, double corner, const std::string& type) {
  Params p;
  p.areaType = type;
  p.way = "2WAY";
  p.tool = tool;
  p.diameter = dia;
  p.endRadius = corner;
  return p;
}

// The dome's foot is a circle of radius 11.18 on the floor; a bull nose of
// diameter 10 and corner 2 meets the dome with its corner while its centre
// stands nearer than 15.04 to the dome's axis. The outline at 18.5 puts
// the outermost level (the outline less the flat's radius 3) at 15.5 in
// the middle of each side: within a pitch of that fold, the next level in
// lifted by the dome. Sliding it into the fold would leave a band 0.5 wide
// along the outline that no other level cuts.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"dome on a floor bull nose outermost level beside the fold", anacase::DomeOnFloor,
       Rect(-18.5, 18.5, -18.5, 18.5), Case("RADIUS", 10, 2, "CLOSE")},
  };
  return rows;
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BullCover : public ::testing::TestWithParam<Row> {};

TEST_P(BullCover, LeavesNoMoreThanThePitch) {
  const Row& row = GetParam();
  const anacase::Part part = row.part();
  const korvan_test::CaseRun r =
      korvan_test::RunCase(part, anacase::LoopsArea(part, {row.outline}), row.prm);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  pathcheck::Options o = korvan_test::CheckOptions(row.prm);
  o.area.outlines = {row.outline};
  o.pitch = 1.0;
  const pathcheck::Report rep = pathcheck::CheckPathFile(r.path, part, o);
  std::printf("[ bull cover ] %s: %s\n", row.name, rep.Summary().c_str());
  ASSERT_EQ(rep.error, "");
  EXPECT_GT(rep.contacts, 0);
  EXPECT_LE(rep.worstDepth, row.prm.tolerance) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
  EXPECT_EQ(rep.gapsOver, 0) << rep.Summary();
  EXPECT_EQ(rep.scallopsOver, 0) << rep.Summary();
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, BullCover, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
