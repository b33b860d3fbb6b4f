// The program korvan on a plain step: a floor at z = 0, a vertical wall at
// x = 20 up to z = 6 and a plateau beyond, each face one trimmed plane
// written by the tests' figure writers. Every tool centre of the path file
// keeps the ball at least its radius less TOLERANCE from the step, measured
// in closed form; along the wall's convex top edge the chord errors of the
// meshes and the drop together must stay within that budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"

namespace {

using entenc::V3;
using korvan_test::KorvanRun;
using korvan_test::ReadFile;
using korvan_test::RunKorvan;
using korvan_test::WriteFile;

constexpr double kWallX = 20.0, kTop = 6.0, kSide = 40.0;

entenc::Pln Plane(std::int32_t cadid, const std::vector<V3>& corners, const V3& nrm) {
  entenc::Pln p{};
  p.cadid = cadid;
  p.box = excase::BoxOf(corners);
  p.pnt = corners.front();
  p.nrm = nrm;
  p.srfnrm = nrm;
  return p;
}

korvan_test::FigModel StepRegion() {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  // Vertices 1 to 4: the floor's corners; 5 to 8: the plateau's; each set
  // counter-clockwise seen from above, starting at y = 0 on the left.
  const std::vector<V3> v{{0, 0, 0},          {kWallX, 0, 0},        {kWallX, kSide, 0},
                          {0, kSide, 0},      {kWallX, 0, kTop},     {kSide, 0, kTop},
                          {kSide, kSide, kTop}, {kWallX, kSide, kTop}};
  // Edges 1 to 4 round the floor (2 the wall's foot), 5 to 8 round the
  // plateau (8 the wall's top), 9 and 10 up the wall's ends.
  excase::Topo t;
  t.nvtx = 8;
  const int ends[10][2] = {{1, 2}, {2, 3}, {4, 3}, {1, 4}, {5, 6},
                           {6, 7}, {8, 7}, {5, 8}, {2, 5}, {3, 8}};
  for (int k = 0; k < 10; ++k) t.edges.push_back({k + 1, ends[k][0], ends[k][1], 2001 + k});
  for (const excase::Edge& e : t.edges)
    m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(v[e.sv - 1], v[e.ev - 1])),
                                 1000 + e.curve));
  // Faces 11 floor, 12 plateau, 13 wall; normals out of the material.
  m.ents.push_back(
      excase::Ent(310, entenc::pln(Plane(1011, {v[0], v[1], v[2], v[3]}, {0, 0, 1})), 1011));
  m.ents.push_back(
      excase::Ent(310, entenc::pln(Plane(1012, {v[4], v[5], v[6], v[7]}, {0, 0, 1})), 1012));
  m.ents.push_back(
      excase::Ent(310, entenc::pln(Plane(1013, {v[1], v[4], v[7], v[2]}, {-1, 0, 0})), 1013));
  m.ents.push_back(excase::Ent(500, entenc::idlist(500, {11, 12, 13}), 1014));
  m.ents.push_back(excase::Ent(1410, entenc::idlist(1410, {14}), 1015));
  // Loops counter-clockwise seen from the outer side.
  t.loops.push_back({11, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}});
  t.loops.push_back({12, {{5, 1}, {6, 1}, {7, 2}, {8, 2}}});
  t.loops.push_back({13, {{9, 1}, {8, 1}, {10, 2}, {2, 2}}});
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

std::string Parameters(double diameter, double tol, const std::string& areaType) {
  const std::string d = std::to_string(diameter), t = std::to_string(tol);
  return "BEGIN_PARAMETER\n"
         "CAL_COND_START\n"
         "DISTANCE " + t + "\nANGLE 0.5\nSEG 0.01\nFACE 0.1\nMESH 0.01\nDIVMIN 2\nDIVMAX 8\n"
         "THINTYPE ON\nPLYIO OFF\nOUTBND OFF\nFKKDIST 0.01\n"
         "CAL_COND_END\n"
         "CUT_COND_START\nTOLERANCE " + t + "\nLINE_MIN 0.01\nLINE_MAX 2.0\nCUT_COND_END\n"
         "TOOL_START\nTOOLTYPE BALL\nDIAMETER " + d + "\nLENGTH 60.0\nYUUKOU 20.0\n"
         "POSITION CENTER\nVECTOR POSZ\nTOOL_END\n"
         "KORVAN_CAL_START STEP\n"
         "FILE step\nAREA area.fig\nREGION region.fig\nTHICK 0.0\n"
         "AREA_TYPE " + areaType + "\nPITCH_TYPE PITCH DIST 0.5\nPICK_ORDER NRM\nCL_ARRANGE ON\n"
         "PICKFEED LINE 5.0\nPATH_AXIS 3D\nBOND_HOLD ON\nOFS_SIDE 1WAY\n"
         "CORNER OFF\nPLY_IO OFF\nDBGPRT OFF\nMEMLOG OFF\n"
         "KORVAN_CAL_END\n"
         "END_PARAMETER\n";
}

// Distance from p to the step's material: the floor slab z <= 0 and the
// block x >= 20, z <= 6, both over the model's plan square.
double StepDistance(const std::array<double, 3>& p) {
  auto out = [](double v, double lo, double hi) { return std::max({0.0, lo - v, v - hi}); };
  const double dy = out(p[1], 0, kSide);
  const double floor = std::hypot(out(p[0], 0, kSide), dy, std::max(0.0, p[2]));
  const double block = std::hypot(out(p[0], kWallX, kSide), dy, std::max(0.0, p[2] - kTop));
  return std::min(floor, block);
}

TEST(KorvanStep, BallKeepsItsRadiusLessToleranceFromTheStep) {
  const double radius = 5.0, tol = 0.01;
  std::filesystem::create_directories("step");
  WriteFile("step/region.fig", korvan_test::BuildFigure(StepRegion()));
  WriteFile("step/area.fig", korvan_test::BuildFigure(excase::RectArea(5, 35, 5, 35, kTop)));
  WriteFile("step/step.txt", Parameters(2 * radius, tol, "CLOSE 2WAY"));
  const KorvanRun r = RunKorvan("step/step.txt");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const korvan_test::PathFile f = korvan_test::ReadPathFile(ReadFile("step/STEP"));
  ASSERT_EQ(f.error, "");
  int points = 0, deep = 0;
  double worst = 1e9;
  std::array<double, 3> at{};
  for (const auto& e : f.ents) {
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt)) continue;
    for (const auto& q : elt.pts) {
      ++points;
      const double d = StepDistance(q.pnt);
      if (d < radius - tol) ++deep;
      if (d < worst) {
        worst = d;
        at = q.pnt;
      }
    }
  }
  ASSERT_GT(points, 0);
  EXPECT_EQ(deep, 0) << "worst " << worst << " at (" << at[0] << ", " << at[1] << ", " << at[2]
                     << ") of " << points << " points";
  EXPECT_GE(worst, radius - tol);
}

}  // namespace
