// Where a run keeps its polylines changes nothing in its paths: a case run
// with the sectioning's temporary polylines parked in the polyline store
// (CAL_COND PLYIO ON), and with the scan polylines there as well (PLY_IO
// ON), ends normally and writes the same path file as with both off, the
// header's time stamp aside.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"

namespace {

struct PlyIoRow {
  const char* name;
  const char* kind;  // TOOLTYPE
  double endRadius;  // RADIUS tools
  const char* axis;  // PATH_AXIS
};

void PrintTo(const PlyIoRow& row, std::ostream* os) { *os << row.name; }

// Runs the case in dir with the two switches set; the path file's bytes.
std::string RunWith(const std::string& dir, const anacase::Params& prm, bool parkTemp,
                    bool parkScan) {
  const anacase::Part part = anacase::HalfCylinder(10, true);
  const std::string file = anacase::WriteCase(
      dir, part, anacase::LoopsArea(part, {anacase::Rect(-18, 18, 5, 25)}), prm);
  std::string text = korvan_test::ReadFile(file);
  const std::string cal = "PLYIO OFF\n", kase = "PLY_IO OFF\n";
  const std::size_t at = text.find(cal);
  const std::size_t bt = text.find(kase);
  EXPECT_NE(at, std::string::npos);
  EXPECT_NE(bt, std::string::npos);
  if (at == std::string::npos || bt == std::string::npos) return {};
  text.replace(at, cal.size(), parkTemp ? "PLYIO ON\n" : cal);
  text.replace(text.find(kase), kase.size(), parkScan ? "PLY_IO ON\n" : kase);
  korvan_test::WriteFile(file, text);
  const korvan_test::KorvanRun run = korvan_test::RunKorvan(file);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  return korvan_test::ReadFile(dir + "/" + prm.caseName);
}

class PlyIo : public ::testing::TestWithParam<PlyIoRow> {};

TEST_P(PlyIo, ParkingPolylinesInTheStoreLeavesThePathFileAsItIs) {
  const PlyIoRow& row = GetParam();
  anacase::Params prm;
  prm.tool = row.kind;
  prm.endRadius = row.endRadius;
  prm.axis = row.axis;
  prm.areaType = "CLOSE";
  prm.way = "2WAY";
  const std::string memory = RunWith("off", prm, false, false);
  ASSERT_GT(memory.size(), 1000u);
  struct Switches {
    const char* name;
    bool parkTemp, parkScan;
  };
  for (const Switches& s : {Switches{"PLYIO ON", true, false}, Switches{"PLY_IO ON", false, true},
                            Switches{"both ON", true, true}}) {
    SCOPED_TRACE(s.name);
    const std::string stored = RunWith("on", prm, s.parkTemp, s.parkScan);
    using korvan_test::WithoutCreationTime;
    EXPECT_TRUE(WithoutCreationTime(stored) == WithoutCreationTime(memory))
        << stored.size() << " bytes against " << memory.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlyIo,
                         ::testing::Values(PlyIoRow{"ball", "BALL", 0.0, "3D"},
                                           PlyIoRow{"flat", "FLAT", 0.0, "3D"},
                                           PlyIoRow{"bull_nose", "RADIUS", 1.0, "3D"},
                                           PlyIoRow{"flat_5_axis", "FLAT", 0.0, "5D"}),
                         [](const ::testing::TestParamInfo<PlyIoRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
