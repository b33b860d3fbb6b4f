// The program korvan on damaged region and area files: a face loop that
// crosses or touches itself, a surface-group list that names its group
// again and again, boundary curves that leave their vertices, run against
// their loop or lie off their boxes, surfaces and the reach the tolerance
// resolves, faces smaller than the tolerance, and area loops of curves the
// reading takes as points are refused at INIT within seconds with a line
// naming the file, what in it was refused and why, and no path output file
// is left. A region scaled within the reach but far beyond what its meshes
// can be made of at the chord tolerance is refused at SET S_MODEL, before
// any mesh is made.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/damaged_figure.h"
#include "tests/support/entity_encoder.h"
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


// ---- Faces whose records disagree with themselves ----
//
// Each row damages one record of a sound analytic case, as a mutated
// byte of a user's file would: a boundary curve whose end left its
// vertex, an arc run the wrong way round its loop, a centre or a radius
// far outside the record's box, a region blown up beyond what the
// tolerance resolves, a face far smaller than the tolerance. The run is
// refused at INIT with a line that names the region file, the face or
// curve and the fault; it never hangs, crashes or ends with paths.

enum class Model { kPocket, kSphereCap, kCylinder, kPlate, kSpeck, kTorus };

struct DamageCase {
  const char* name;
  Model model;
  const char* areaType;  // CLOSE over the part's area, RECT or GUIDE
  std::function<void(korvan_test::FigModel*)> damage;
  const char* line;  // a part of the refusal's line
};

anacase::Part MakePart(Model m) {
  switch (m) {
    case Model::kPocket:
      return anacase::Pocket(0.0);
    case Model::kSphereCap:
      return anacase::SphereCap();
    case Model::kCylinder:
      return anacase::ExampleCylinder();
    case Model::kPlate:
      return anacase::Plate(0, 40, 0, 30);
    case Model::kSpeck:
      return anacase::Plate(0, 0.001, 0, 0.001);
    case Model::kTorus:
      return anacase::QuarterTorus();
  }
  return {};
}

korvan_test::FigModel AreaOf(const anacase::Part& p, Model m, const std::string& type,
                             anacase::Params* prm) {
  using anacase::Rect;
  switch (m) {
    case Model::kPocket:
      if (type == "GUIDE") return anacase::GuideArea(p, {{-15, 0}, {55, 20}}, Rect(-10, 50, -10, 30), 0.0);
      return anacase::LoopsArea(p, {Rect(-10, 50, -10, 30)}, 0.0);
    case Model::kSphereCap:
      return anacase::LoopsArea(p, {Rect(-15, 15, -15, 15)});
    case Model::kCylinder:
      prm->axis = "5D";
      prm->pitch = "NUM 11";
      return anacase::RectArea(p, -12, 12, 5, 35);
    case Model::kPlate:
      return anacase::LoopsArea(p, {Rect(5, 35, 5, 25)});
    case Model::kSpeck:
      return anacase::LoopsArea(p, {Rect(-5, 5, -5, 5)}, 0.0);
    case Model::kTorus: {
      // Over the torus between radii 11 and 19, 10 to 80 degrees round.
      prm->axis = "5D";
      anacase::Plan sector;
      for (int a = 10; a <= 80; a += 5)
        sector.push_back({19 * std::cos(a * anacase::kPi / 180), 19 * std::sin(a * anacase::kPi / 180)});
      for (int a = 80; a >= 10; a -= 5)
        sector.push_back({11 * std::cos(a * anacase::kPi / 180), 11 * std::sin(a * anacase::kPi / 180)});
      return anacase::LoopsArea(p, {sector});
    }
  }
  return {};
}

// The n-th line of the region moved at its start or end by d.
std::function<void(korvan_test::FigModel*)> MoveLineEnd(int n, bool start, damfig::V3 d) {
  return [=](korvan_test::FigModel* m) {
    korvan_test::FigEntity& e = m->ents[damfig::Nth(*m, 220, n)];
    const std::size_t off = start ? damfig::kLinSp : damfig::kLinEp;
    damfig::V3 p = damfig::Get3(e, off);
    for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>(k)] += d[static_cast<std::size_t>(k)];
    damfig::Set3(&e, off, p);
  };
}

class DamagedRecord : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecord, RefusedAtInitWithItsLine) {
  const DamageCase& c = GetParam();
  anacase::Part part = MakePart(c.model);
  c.damage(&part.region);
  anacase::Params prm;
  prm.areaType = c.areaType;
  const korvan_test::FigModel area = AreaOf(part, c.model, c.areaType, &prm);
  const std::string file = anacase::WriteCase("case", part, area, prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_NE(r.out.find("NSkvnCreRgn ERROR(-8): region file case/region.fig, face "),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("SET S_MODEL"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
}

std::vector<DamageCase> DamageRows() {
  return {
      // A wall's line of the pocket starts 35 mm from its vertex.
      {"pocket_line_start_35mm_off", Model::kPocket, "CLOSE", MoveLineEnd(4, true, {0, 0, 35}),
       "at its vertex"},
      // A GUIDE run over the pocket with a line's end 10 mm off.
      {"pocket_guide_line_end_10mm_off", Model::kPocket, "GUIDE", MoveLineEnd(6, false, {10, 0, 0}),
       "at its vertex"},
      // The first quarter of the dome's foot runs from its end vertex to
      // its start vertex: the other three quarters of the circle.
      {"dome_foot_arc_ends_swapped", Model::kSphereCap, "CLOSE",
       [](korvan_test::FigModel* m) {
         korvan_test::FigEntity& e = m->ents[damfig::Nth(*m, 231, 0)];
         const damfig::V3 s = damfig::Get3(e, damfig::kArcSp), t = damfig::Get3(e, damfig::kArcEp);
         damfig::Set3(&e, damfig::kArcSp, t);
         damfig::Set3(&e, damfig::kArcEp, s);
       },
       "at its vertex"},
      // An end arc of the cylinder with its centre at z 1e15.
      {"cylinder_arc_centre_at_1e15", Model::kCylinder, "RECT",
       [](korvan_test::FigModel* m) {
         korvan_test::FigEntity& e = m->ents[damfig::Nth(*m, 231, 0)];
         damfig::V3 c = damfig::Get3(e, damfig::kArcCntr);
         c[2] = 1e15;
         damfig::Set3(&e, damfig::kArcCntr, c);
       },
       "has a coordinate beyond 7.03687e+07, the reach the tolerance resolves"},
      // The cylinder's radius 1e12, its box left as it was.
      {"cylinder_radius_1e12_box_kept", Model::kCylinder, "RECT",
       [](korvan_test::FigModel* m) {
         damfig::SetF64(&m->ents[damfig::Nth(*m, 340, 0)], damfig::kCylRad, 1e12);
       },
       "lies on a surface whose data are not finite or beyond 7.03687e+07"},
      // The same with the radius 1e5: the boundary lies far off the surface.
      {"cylinder_radius_1e5_box_kept", Model::kCylinder, "RECT",
       [](korvan_test::FigModel* m) {
         damfig::SetF64(&m->ents[damfig::Nth(*m, 340, 0)], damfig::kCylRad, 1e5);
       },
       "has an end off the face's surface by 99980"},
      // A face of 0.001 mm, far below the tolerance: nothing of it can be
      // modelled.
      {"face_of_a_micron", Model::kSpeck, "CLOSE", [](korvan_test::FigModel*) {},
       "face 1, loop 1: spans only 0.001, no more than the tolerance"},
      // The dome region scaled by 1e9 with its boxes as they were.
      {"dome_scaled_1e9_boxes_kept", Model::kSphereCap, "CLOSE",
       [](korvan_test::FigModel* m) { damfig::Scale(m, 1e9, true); },
       "has a coordinate beyond 7.03687e+07"},
      // A 5-axis torus region scaled by 1e9 with its boxes as they were: the
      // face-loop check once took minutes over such a face.
      {"torus_5_axis_scaled_1e9_boxes_kept", Model::kTorus, "CLOSE",
       [](korvan_test::FigModel* m) { damfig::Scale(m, 1e9, true); },
       "has a coordinate beyond 7.03687e+07"},
  };
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, ::testing::ValuesIn(DamageRows()),
                         [](const ::testing::TestParamInfo<DamageCase>& i) {
                           return std::string(i.param.name);
                         });


// ---- Regions too large to mesh at the chord tolerance ----
//
// The 5-axis torus case with its region scaled by 1e5 or 1e6 (coordinates
// up to 2e6 and 2e7, within the reach of TOLERANCE 0.01) asks for about
// 1.4 x 10^8 and 1.4 x 10^9 triangles: it is refused before the meshes with
// status -3 and a line naming the surface and the estimate, CREMESH ON or
// not. At 1e6 its mesh was made for over a minute under the sanitizers,
// coarser than the tolerance by thousands of times, before the run ended
// elsewhere. The torus as drawn runs to its normal end.
struct ScaleCase {
  const char* name;
  double scale;
  bool creMesh;  // CREMESH ON: the run makes the meshes only
  int exitCode;
  const char* line;  // a piece of the run's output
};

class ScaledRegion : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledRegion, RefusedBeforeTheMeshesWhenTooLarge) {
  const ScaleCase& c = GetParam();
  anacase::Part part = MakePart(Model::kTorus);
  anacase::Params prm;
  const korvan_test::FigModel area = AreaOf(part, Model::kTorus, "CLOSE", &prm);
  if (c.scale != 1.0) damfig::Scale(&part.region, c.scale);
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
        ScaleCase{"as_drawn", 1.0, false, 0, "NORMAL END AT"},
        ScaleCase{"scaled_1e5", 1e5, false, 253,
                  "\n### NSkvnCreSPly ERROR(-3): surface 2 of the region file case/region.fig is too "
                  "large to mesh within the chord tolerance 0.005: its box of 2e+06 x 2e+06 x 500000 mm, "},
        ScaleCase{"scaled_1e6", 1e6, false, 253,
                  "surface 2 of the region file case/region.fig is too large to mesh within the chord "
                  "tolerance 0.005: its box of 2e+07 x 2e+07 x 5e+06 mm, 2.87228e+07 across with the "
                  "offset, gives about 1.44e+09 triangles, more than the 5.37e+07 one mesh holds: check "
                  "the region's scale or raise MESH\n"},
        ScaleCase{"scaled_1e6_meshes_only", 1e6, true, 253,
                  "surface 2 of the region file case/region.fig is too large to mesh"}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });


// ---- Area loops of curves the reading takes as points ----

// Closed area loops on the plate drawn with straight curves of `step` mm:
// a curve no longer than the chordal tolerance the area is read at (half
// the DISTANCE) is refused with a line naming the area file, the curve set
// and the curve, not only with the conversion's status.
struct AreaStepCase {
  const char* name;
  std::array<double, 4> loop;  // x0, x1, y0, y1
  double step;
};

class FineAreaLoop : public ::testing::TestWithParam<AreaStepCase> {};

TEST_P(FineAreaLoop, RefusedWithTheCurveAndItsLength) {
  const AreaStepCase& c = GetParam();
  const anacase::Part part = anacase::Plate(0, 40, 0, 30);
  std::vector<std::array<entenc::V3, 2>> lines;
  const double x0 = c.loop[0], x1 = c.loop[1], y0 = c.loop[2], y1 = c.loop[3];
  const std::array<std::array<double, 4>, 4> sides{
      {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}}};
  for (const auto& sd : sides) {
    const int k = static_cast<int>(std::lround(std::hypot(sd[2] - sd[0], sd[3] - sd[1]) / c.step));
    for (int j = 0; j < k; ++j) {
      const double a = static_cast<double>(j) / k, b = static_cast<double>(j + 1) / k;
      lines.push_back({entenc::V3{sd[0] + a * (sd[2] - sd[0]), sd[1] + a * (sd[3] - sd[1]), 0},
                       entenc::V3{sd[0] + b * (sd[2] - sd[0]), sd[1] + b * (sd[3] - sd[1]), 0}});
    }
  }
  anacase::Params prm;
  const std::string file = anacase::WriteCase("case", part, excase::SetsArea({{true, lines}}), prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_NE(r.out.find("NSkvnSlvIni ERROR(-8): area file case/area.fig, curve set "),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" long, no longer than 0.005, the tolerance the area's curves are read at"),
            std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("case/" + prm.caseName)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FineAreaLoop,
    ::testing::Values(AreaStepCase{"loop_of_0_02_mm", {10, 10.02, 10, 10.02}, 0.004},
                      AreaStepCase{"loop_of_20_mm_in_0_004_mm_curves", {10, 30, 10, 20}, 0.004}),
    [](const ::testing::TestParamInfo<AreaStepCase>& i) { return std::string(i.param.name); });

}  // namespace
