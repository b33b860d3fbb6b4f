// A case on one bicubic face for the tests and benchmarks that run INIT
// and SET S_MODEL: the face over a square (its 4 x 4 control net x and y
// evenly spaced, heights given per control point, so that the face is
// z = h(x, y) with h a tensor Bezier polynomial evaluated here), its region
// model, machining areas whose outline points lie on the face, and the
// parameter file of the case. Models come from the independent figure
// writer.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/figure_writer.h"

namespace smcase {

// Heights of the control points, row j (y) by column i (x).
using Net = std::array<std::array<double, 4>, 4>;

// The face over [0, side]^2.
struct Face {
  double side = 100.0;
  Net z{};
  // Height of the face over (x, y) (x, y in [0, side]).
  double Height(double x, double y) const;
};

// The region model of the face: four cubic edges, the face, its surface set
// and surface-group list, one loop.
korvan_test::FigModel Region(const Face& f);

// A closed polygon in plan.
using Plan = std::vector<std::pair<double, double>>;
// The rectangle x0 .. x1 by y0 .. y1, `per` points a side, from (x0, y0)
// with x first.
Plan RectPlan(double x0, double x1, double y0, double y1, int per);
// A machining area on the face: one curve set per loop, in order, each the
// closed polygon through the plan points with its lines' ends on the face
// (lift above it, when given).
korvan_test::FigModel AreaOnFace(const Face& f, const std::vector<Plan>& loops, double lift = 0.0);

// What a case sets in its parameter file.
struct Case {
  std::string areaType = "CLOSE";        // AREA_TYPE
  std::string pitch = "PITCH DIST 2.0";  // PITCH_TYPE and its values
  double diameter = 6.0;                 // ball tool
  double tolerance = 0.01;               // TOLERANCE
  double mesh = 0.005;                   // MESH
  std::string extra;                     // further lines of the KORVAN_CAL section
};
// The parameter file; the models are area.fig and region.fig in dir.
std::string Param(const Case& c, const std::string& dir = ".");

}  // namespace smcase
