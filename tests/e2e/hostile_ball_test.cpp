// The program korvan on work it cannot do soundly:
// - a ball far larger than the part (200 mm over a 40 x 30 plate) on every
//   area type: each run ends within seconds with its closing line and the
//   status that says what became of its paths (the MD offset can make
//   nothing of an area the ball covers many times over, and says so);
// - a 200 mm ball on analytic parts whose area it cannot touch where the
//   area ends (it rests on a rim or a crown beyond the area instead): the
//   3D offset refuses it (cannot offset, status 1) with a line naming the
//   contact outside the area, in place of paths whose contacts lie outside;
// - the 5-axis example's cylinder given a radius far larger than its
//   record's box: the run is refused with a line and a status, never a
//   crash, a memory that grows without bound or a run of minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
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

// An area on the quarter torus between radii 11 and 19, 10 to 80 degrees.
Plan TorusSector() {
  Plan p;
  for (int a = 10; a <= 80; a += 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({19 * std::cos(t), 19 * std::sin(t)});
  }
  for (int a = 80; a >= 10; a -= 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({11 * std::cos(t), 11 * std::sin(t)});
  }
  return p;
}

struct PartCase {
  const char* name;
  anacase::Part (*make)();
  Plan outline;  // of the CLOSE area
};

class BigBallBeyondTheArea : public ::testing::TestWithParam<PartCase> {};

// Where the area ends the 200 mm ball cannot touch the part inside it: on
// the cylinder and the sphere cap it rests on their crowns, beside the boss
// on its top, on the torus on its tube, and past them on the part's rims
// outside the area. The offset refuses the tool rather than cut with
// contacts outside the area.
TEST_P(BigBallBeyondTheArea, IsRefusedAsCannotOffset) {
  const PartCase& c = GetParam();
  const anacase::Part part = c.make();
  anacase::Params prm;
  prm.diameter = 200.0;
  prm.areaType = "CLOSE";
  prm.way = "2WAY";
  const std::string file =
      anacase::WriteCase("case", part, anacase::LoopsArea(part, {c.outline}), prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("the tool cannot keep its contacts in the area"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n### NSkvnSlvMan WARNING(1):CANNOT OFSET ret = 1\n"), std::string::npos)
      << r.out;
  EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BigBallBeyondTheArea,
    ::testing::Values(
        PartCase{"half_cylinder", [] { return anacase::HalfCylinder(10, true); },
                 Rect(-18, 18, 5, 25)},
        PartCase{"sphere_cap", [] { return anacase::SphereCap(); }, Rect(-15, 15, -15, 15)},
        PartCase{"torus", [] { return anacase::QuarterTorus(); }, TorusSector()},
        PartCase{"boss", [] { return anacase::Boss(); }, Rect(-25, 25, -15, 15)}),
    [](const ::testing::TestParamInfo<PartCase>& i) { return std::string(i.param.name); });

// The 5-axis example's region with its cylinder's radius set to r, the
// record's box, axes and angles left as they were.
korvan_test::FigModel CylinderOfRadius(double r) {
  using C = excase::CylinderCase;
  korvan_test::FigModel m = excase::CylinderRegion();
  const double half = C::kHalfAngle * anacase::kPi / 180.0;
  const double r0 = C::kRadius;
  entenc::Cyl cyl{};
  cyl.revlv = 1;
  cyl.cadid = 1005;
  cyl.box = {-r0 * std::sin(half), r0 * std::sin(half), 0, C::kLength, r0 * std::cos(half), r0};
  cyl.xvec = {-std::sin(half), 0, std::cos(half)};
  cyl.yvec = {std::cos(half), 0, std::sin(half)};
  cyl.zvec = {0, 1, 0};
  cyl.cntr = {0, 0, 0};
  cyl.length = C::kLength;
  cyl.radius = r;
  cyl.sang = 0;
  cyl.eang = 2 * half;
  cyl.srfnrm = {0, 0, 1};
  int found = 0;
  for (korvan_test::FigEntity& e : m.ents) {
    if (e.type != 340) continue;
    e.data = excase::Str(entenc::cyl(cyl));
    ++found;
  }
  EXPECT_EQ(found, 1);
  return m;
}

class FarSurface : public ::testing::TestWithParam<double> {};

// Meshed as it is, the surface lies millions of pitches beyond the box the
// scan grid is laid over. The run is refused, by the offset (status -4,
// the line naming the scan line and how far it reaches past the target's
// box) unless the surface's check against its box at INIT (status -2)
// refuses it first; never a signal or a path file.
TEST_P(FarSurface, IsRefusedWithItsLine) {
  korvan_test::CopyExample("five_axis");
  korvan_test::WriteFile("examples/five_axis/region.fig",
                         korvan_test::BuildFigure(CylinderOfRadius(GetParam())));
  std::filesystem::remove("examples/five_axis/FIVE01");
  const korvan_test::KorvanRun r = korvan_test::RunKorvan("examples/five_axis/param.txt");
  if (r.exitCode == 254) {
    EXPECT_NE(r.out.find("ERROR"), std::string::npos) << r.out;
  } else {
    EXPECT_EQ(r.exitCode, 252) << r.out;
    EXPECT_NE(r.out.find("past the box of the machining target"), std::string::npos) << r.out;
  }
  EXPECT_NE(r.out.find("ERROR END AT"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("examples/five_axis/FIVE01")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Radius, FarSurface, ::testing::Values(1e12, 1e10, 1e5),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "r" + std::to_string(static_cast<int>(std::log10(i.param)));
                         });

}  // namespace
