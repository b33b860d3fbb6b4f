// The independent path checker on path files written by hand with the
// entity encoder, each holding a fault of known size: a ball, flat or
// bull-nose tool set too low over a face (3- and 5-axis postures), a
// straight move whose chord dips into a convex face between two points
// that touch it (the repositioning from a retract to the next approach is
// no move of the path), a contact outside the area, and a strip left
// between two cutting paths wider than the pitch allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/analytic_case.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/path_check.h"

namespace {

using anacase::V3;

struct Elt {
  int kind;  // 1 cut, 5 pick feed
  std::vector<V3> pts;
  std::vector<V3> axes;  // 5-axis postures; empty for 3-axis
};

std::string PathFile(const std::vector<Elt>& elts) {
  korvan_test::FigModel m;
  m.ctime = "2026/12/15-09:00:00";
  for (const Elt& e : elts) {
    entenc::EltPath r{};
    r.type = e.axes.empty() ? 1110 : 1130;
    r.numclp = static_cast<std::int32_t>(e.pts.size());
    r.box = excase::BoxOf(e.pts);
    r.pathtype = static_cast<std::uint8_t>(e.kind);
    r.reladr = 1;
    r.withPts = true;
    for (std::size_t i = 0; i < e.pts.size(); ++i)
      r.pts.push_back({0, 0, e.pts[i], e.axes.empty() ? V3{0, 0, 0} : e.axes[i]});
    m.ents.push_back(excase::Ent(r.type, entenc::eltpath(r), 0));
  }
  return korvan_test::BuildFigure(m);
}

enum class Shape { kPlate, kHalfCylinder, kSphereCap };

anacase::Part Make(Shape s) {
  switch (s) {
    case Shape::kPlate: return anacase::Plate(0, 40, 0, 30);
    case Shape::kHalfCylinder: return anacase::HalfCylinder(10, true);
    case Shape::kSphereCap: return anacase::SphereCap();
  }
  return anacase::Plate(0, 40, 0, 30);
}

// The sphere cap's top is (0, 0, 4), its centre (0, 0, -6), radius 10.
V3 OnSphere(double lat, double lon, double lift) {
  const double r = 10 + lift;
  return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon),
          -6 + r * std::sin(lat)};
}
V3 SphereNormal(double lat, double lon) {
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// Centres at ±a about the half cylinder's top (radius 10 about the y axis)
// at distance 13 from the axis: a ball of radius 3 touches at both, and
// the chord between them dips by 13 (1 - cos a).
constexpr double kChordAngle = 0.0877;  // 13 (1 - cos a) = 0.05

struct DepthCase {
  const char* name;
  Shape shape;
  pathcheck::Tool tool;
  std::vector<Elt> elts;
  double depth;  // the worst depth, in closed form
  bool onMove;
};

const DepthCase kDepthCases[] = {
    {"ball low over a plate", Shape::kPlate, {3, 3},
     {{1, {{10, 10, 2.98}, {20, 10, 2.98}}, {}}}, 0.02, false},
    {"ball clear over a plate", Shape::kPlate, {3, 3},
     {{1, {{10, 10, 3.0}, {20, 10, 3.0}}, {}}}, 0.0, false},
    {"chord over a cylinder", Shape::kHalfCylinder, {3, 3},
     {{1,
       {{13 * std::sin(-kChordAngle), 15, 13 * std::cos(kChordAngle)},
        {13 * std::sin(kChordAngle), 15, 13 * std::cos(kChordAngle)}},
       {}}},
     13 * (1 - std::cos(kChordAngle)), true},
    {"pick feed across a cylinder", Shape::kHalfCylinder, {3, 3},
     {{5, {{-16, 15, 3}, {16, 15, 3}}, {}}}, 13.0 - 3.0, true},
    {"repositioning from a retract to an approach", Shape::kHalfCylinder, {3, 3},
     {{3, {{-16, 15, 3}, {-16, 15, 6}}, {}}, {2, {{16, 15, 6}, {16, 15, 3}}, {}}}, 0.0, false},
    {"flat end low beside the sphere's top", Shape::kSphereCap, {3, 0},
     {{1, {{1.5, 0.5, 3.97}}, {}}}, 0.03, false},
    {"bull nose low over a cylinder", Shape::kHalfCylinder, {3, 1},
     {{1, {{1.5, 15, 10.98}}, {}}}, 0.02, false},
    {"flat end tilted on the sphere", Shape::kSphereCap, {3, 0},
     {{1, {OnSphere(1.2, 0.5, -0.02)}, {SphereNormal(1.2, 0.5)}}},
     0.02, false},
};

TEST(PathCheck, MeasuresTheDepthOfKnownFaults) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(c.name);
    pathcheck::Options o;
    o.tool = c.tool;
    o.area.outlines = {anacase::Rect(-100, 100, -100, 100)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(c.elts), Make(c.shape), o);
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(r.worstDepth, c.depth, 2e-4) << r.Summary();
    EXPECT_EQ(r.worstOnMove, c.onMove) << r.Summary();
    EXPECT_EQ(r.pointsOver > 0, !c.onMove && c.depth > o.tolerance) << r.Summary();
    EXPECT_EQ(r.movesOver > 0, c.depth > o.tolerance && r.moves > 0) << r.Summary();
  }
}

// A ball touching the plate at (x, 10): the contact is outside the area
// [0, 20] x [0, 20] by 0.5 at x = 20.5, inside at 19.995 (within
// TOLERANCE); for a 2D area the centre itself is measured.
TEST(PathCheck, FindsContactsOutsideTheArea) {
  const struct {
    const char* name;
    double x;
    bool centres;
    int outside;
  } cases[] = {{"outside", 20.5, false, 1}, {"on the line", 20.005, false, 0},
               {"centre outside", 20.5, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pathcheck::Options o;
    o.area.outlines = {anacase::Rect(0, 20, 0, 20)};
    o.centresInArea = c.centres;
    const pathcheck::Report r = pathcheck::CheckPathFile(
        PathFile({{1, {{10, 10, 3}, {c.x, 10, 3}}, {}}}), Make(Shape::kPlate), o);
    EXPECT_EQ(r.contacts, 2);
    EXPECT_EQ(r.outside, c.outside) << r.Summary();
    if (c.outside > 0) {
      EXPECT_NEAR(r.worstOutside, 0.5, 1e-9);
    }
  }
}

// Two cutting paths 2 apart over the plate, the area between them: the
// middle is 1 from both, within half of a pitch of 2, beyond half of 1;
// the ball's scallop there is sqrt(10) - 3 (0.162), over a cusp of 0.1,
// within 0.2.
TEST(PathCheck, FindsStripsLeftBetweenPaths) {
  const struct {
    const char* name;
    double pitch, cusp;
    bool over;
  } cases[] = {{"pitch 2", 2.0, 0, false}, {"pitch 1", 1.0, 0, true},
               {"cusp 0.2", 0, 0.2, false}, {"cusp 0.1", 0, 0.1, true}};
  const std::string file = PathFile({{1, {{2, 10, 3}, {18, 10, 3}}, {}},
                                     {5, {{18, 10, 3}, {18, 12, 3}}, {}},
                                     {1, {{18, 12, 3}, {2, 12, 3}}, {}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pathcheck::Options o;
    o.area.outlines = {anacase::Rect(2, 18, 10, 12)};
    o.pitch = c.pitch;
    o.cusp = c.cusp;
    o.coverStep = 0.25;
    const pathcheck::Report r = pathcheck::CheckPathFile(file, Make(Shape::kPlate), o);
    EXPECT_GT(r.coverSamples, 0);
    EXPECT_EQ(r.gapsOver + r.scallopsOver > 0, c.over) << r.Summary();
    if (c.pitch > 0) {
      EXPECT_NEAR(r.worstGap, 1.0, 1e-9);
    }
    if (c.cusp > 0) {
      EXPECT_NEAR(r.worstScallop, std::sqrt(10.0) - 3.0, 1e-9);
    }
  }
}

// A ball in the fold at the boss's foot (x = 10 wall, floor z = 0), a hair
// into the wall, touches the floor too and cuts it: beside a path 1 away on
// the floor the strip between them is covered within half of a pitch of 1.
// Taking only its nearest contact (on the wall) would leave the strip 0.75
// from the contact lines.
TEST(PathCheck, ABallInAFoldCutsBothFaces) {
  const std::string file = PathFile({{1, {{12.998, -4, 3}, {12.998, 4, 3}}, {}},
                                     {5, {{12.998, 4, 3}, {14, 4, 3}}, {}},
                                     {1, {{14, 4, 3}, {14, -4, 3}}, {}}});
  pathcheck::Options o;
  o.area.outlines = {anacase::Rect(13, 14, -4, 4)};
  o.pitch = 1.0;
  o.coverStep = 0.25;
  const pathcheck::Report r = pathcheck::CheckPathFile(file, anacase::Boss(), o);
  EXPECT_GT(r.coverSamples, 0);
  EXPECT_EQ(r.gapsOver, 0) << r.Summary();
  EXPECT_NEAR(r.worstGap, 0.5, 1e-6) << r.Summary();
}

}  // namespace
