// A real case run through INIT and SET S_MODEL in the test's process: a
// region model of one bicubic face over a square (its 4 x 4 control net
// x and y evenly spaced, heights given per control point, so that the face
// is z = h(x, y) with h a tensor Bezier polynomial the test evaluates
// itself), a machining area of the independent figure writer, and the
// parameter file of the case. The scan model, the area read at INIT and
// the case records are those of a run; the offset and CL stages can be
// called on them directly.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "tests/support/bm_held.h"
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

// A CLOSE area on the face: the rectangle x0 .. x1 by y0 .. y1 in plan,
// each side `per` lines whose ends lie on the face, in one curve set.
korvan_test::FigModel AreaOnFace(const Face& f, double x0, double x1, double y0, double y1,
                                 int per);

// What a case sets in its parameter file.
struct Case {
  std::string areaType = "CLOSE";  // AREA_TYPE
  std::string pitch = "PITCH DIST 2.0";  // PITCH_TYPE and its values
  double diameter = 6.0;           // ball tool
  double tolerance = 0.01;         // TOLERANCE
  double mesh = 0.005;             // MESH
  std::string extra;               // further lines of the KORVAN_CAL section
};
std::string Param(const Case& c);

// Memory manager, file layer and polyline store started, the driver's
// records cleared; Start writes the models and the parameter file and runs
// INIT and SET S_MODEL. Everything a run keeps is dropped at the end with
// the memory manager.
class SModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // INIT and SET S_MODEL on the face and the area; 0 or the failing
  // stage's status (-2 INIT, -3 S_MODEL). Their output goes to out_.
  int Start(const Face& f, const korvan_test::FigModel& area, const Case& c);
  NSkvnfArea* area_ = nullptr;
  std::string out_;
};

}  // namespace smcase
