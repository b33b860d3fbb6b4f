// The program korvan on regions whose surfaces ask the chord tolerance for
// meshes larger than one mesh holds: the quarter torus scaled by 1e5 or 1e6
// (coordinates up to 2e6 and 2e7, which the reach of TOLERANCE 0.01
// accepts) is refused at SET S_MODEL before any mesh is made, with status
// -3 and a line naming the surface and the estimate, CREMESH ON or not, and
// leaves no path output file; the torus as drawn runs to its normal end. A
// mesh of the torus at 1e6 was made coarser than the tolerance by the
// thousands and took minutes under the sanitizers before the run ended.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/damaged_figure.h"

namespace {

struct ScaleCase {
  const char* name;
  double scale;      // of the region (the area stays as drawn on the torus)
  const char* axis;  // PATH_AXIS
  bool creMesh;      // CREMESH ON: the run makes the meshes only
  int exitCode;
  const char* line;  // a piece of the run's output
};

// The area between radii 11 and 19 of the torus as drawn, 10 to 80 degrees
// round.
anacase::Plan Sector() {
  anacase::Plan p;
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

class ScaledRegion : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledRegion, RefusedBeforeTheMeshesWhenTooLarge) {
  const ScaleCase& c = GetParam();
  anacase::Part part = anacase::QuarterTorus();
  const korvan_test::FigModel area = anacase::LoopsArea(part, {Sector()});
  if (c.scale != 1.0) damfig::Scale(&part.region, c.scale);
  anacase::Params prm;
  prm.axis = c.axis;
  if (c.creMesh) prm.extra = "CREMESH ON\n";
  const std::string file = anacase::WriteCase("case", part, area, prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  if (c.exitCode != 0) {
    // Refused before the surface was meshed: no modelling line of it.
    EXPECT_EQ(r.out.find("Surface Modeling"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("NORMAL END AT"), std::string::npos) << r.out;
  }
  EXPECT_EQ(std::filesystem::exists("case/" + prm.caseName), c.exitCode == 0 && !c.creMesh) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Torus, ScaledRegion,
    ::testing::Values(
        ScaleCase{"as_drawn_5_axis", 1.0, "5D", false, 0, "NORMAL END AT"},
        ScaleCase{"scaled_1e5", 1e5, "3D", false, 253,
                  "\n### NSkvnCreSPly ERROR(-3): surface 2 of the region file case/region.fig is too "
                  "large to mesh within the chord tolerance 0.005: its box of 2e+06 x 2e+06 x 500000 mm, "},
        ScaleCase{"scaled_1e6_5_axis", 1e6, "5D", false, 253,
                  "surface 2 of the region file case/region.fig is too large to mesh within the chord "
                  "tolerance 0.005: its box of 2e+07 x 2e+07 x 5e+06 mm, 2.87228e+07 across with the "
                  "offset, gives about 1.44e+09 triangles, more than the 5.37e+07 one mesh holds: check "
                  "the region's scale or raise MESH\n"},
        ScaleCase{"scaled_1e6_meshes_only", 1e6, "5D", true, 253,
                  "surface 2 of the region file case/region.fig is too large to mesh"}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

}  // namespace
