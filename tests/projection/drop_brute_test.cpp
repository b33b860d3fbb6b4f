// The tool drop on runs of patches against the brute-force drop of the
// test support, for every tool type with contact formulas, over meshed
// shapes and a triangle soup. Disagreements are counted by cause: the reach
// rule (a touch that the rule takes within DISTANCE of the tool's rim, or
// past a line's end by the parametric margin, or a torus contact measured
// from a line's end) and the rest, which must not occur.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "projection/prj_internal.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using prjtest::Point;
using tooldrop::Tool;
using tooldrop::Tri;

struct Shape {
  const char* name;
  std::vector<Tri> tris;
  double x0, x1, y0, y1;  // where the points fall
};

std::vector<Shape> Shapes() {
  return {
      {"tilted plane", tooldrop::PlaneMesh(0.3, -0.2, 1, 0, 20, 0, 20, 8), 3, 17, 3, 17},
      {"sphere", tooldrop::SphereMesh({10, 10, 0}, 8, 24, 8), 1, 19, 1, 19},
      {"torus", tooldrop::TorusMesh({10, 10, 0}, 6, 2.5, 24, 8), 1, 19, 1, 19},
      {"wall with a step", tooldrop::StepMesh(4, 6), 3, 17, 3, 17},
      {"triangle soup", tooldrop::SoupMesh(60, 0, 20, 4, 5), 2, 18, 2, 18},
  };
}

const Tool kTools[] = {
    {1, 2.5, 0, 0, 0},                   // BALL
    {2, 3, 1, 0, 20 * M_PI / 180},       // TPBALL
    {3, 2.5, 0, 0, 0},                   // FLAT
    {4, 3, 1, 0, 0},                     // RADIUS
    {5, 3, 0.8, 1, 15 * M_PI / 180},     // TPRADIUS
};
const char* kNames[] = {"", "BALL", "TPBALL", "FLAT", "RADIUS", "TPRADIUS"};

class DropBrute : public prjtest::PrjTest {};

TEST_F(DropBrute, AgreesWithTheBruteForce) {
  const double dist = 0.01;
  std::mt19937 rng(11);
  int total = 0, reach = 0, margin = 0, folded = 0;
  for (const Shape& s : Shapes()) {
    auto mdl = tooldrop::TriModel(s.tris, 5);
    Patches(mdl.get());
    std::uniform_real_distribution<double> ux(s.x0, s.x1), uy(s.y0, s.y1);
    for (const Tool& t : kTools) {
      SCOPED_TRACE(std::string(s.name) + " / " + kNames[t.type]);
      const NSprjfCalTool shape = prjtest::Shape(t);
      const double o = tooldrop::RefOffset(t);
      for (int i = 0; i < 80; ++i) {
        const double x = ux(rng), y = uy(rng);
        NSplbfPlyLPnt p = Point(x, y, -DBL_MAX);
        for (std::int32_t g = 0; g < ph_.numpatch; g += NSGLB_PHGRP) {
          Plyhedron2 run{std::min(NSGLB_PHGRP, ph_.numpatch - g), ph_.patchA + g, {}};
          ASSERT_GE(NSprjPntSfTch(&p, 5, 1, &run, static_cast<std::uint8_t>(t.type), &shape,
                                  nullptr, nullptr, &dist),
                    0);
        }
        const tooldrop::Drop d = tooldrop::DropAll(t, s.tris, x, y);
        ++total;
        const bool touched = p.cpntA[2] > -DBL_MAX;
        if (!touched && !d.hit) {
          EXPECT_EQ(p.zchgflg, 0);  // nothing written
          continue;
        }
        if (touched && d.hit && std::fabs(p.cpntA[2] - (d.tip + o)) <= 1e-7 * t.r1) {
          // The touch point lies on the tool's surface over the model.
          const double rho = std::hypot(p.tpntA[0] - x, p.tpntA[1] - y);
          EXPECT_LE(rho, t.r1 + dist);
          continue;
        }
        // The reach rule: a touch found within DISTANCE outside the tool's
        // rim (brute force lower or none), or a line touched up to the
        // margin past its end (the line formula is a little higher).
        const double rho = touched ? std::hypot(p.tpntA[0] - x, p.tpntA[1] - y) : 0.0;
        const bool higher = touched && (!d.hit || p.cpntA[2] > d.tip + o);
        if (higher && rho > t.r1 - 1e-9 && rho <= t.r1 + dist + 1e-9) {
          ++reach;
          continue;
        }
        if (higher && d.hit && p.cpntA[2] - (d.tip + o) <= dist) {
          ++margin;
          continue;
        }
        // The torus tools measure a line's plan distance to its end when
        // the foot falls within the margin before it: the corner contact
        // then comes out a hair low.
        if (touched && d.hit && (t.type == 4 || t.type == 5) &&
            std::fabs(p.cpntA[2] - (d.tip + o)) <= 1e-5 * t.r1) {
          ++folded;
          continue;
        }
        ADD_FAILURE() << "at (" << x << ", " << y << "): drop "
                      << (touched ? p.cpntA[2] : -1e300) << " touch (" << p.tpntA[0] << ", "
                      << p.tpntA[1] << ", " << p.tpntA[2] << "), brute force "
                      << (d.hit ? d.tip + o : -1e300) << " touch (" << d.touch[0] << ", "
                      << d.touch[1] << ", " << d.touch[2] << ")";
      }
    }
  }
  std::printf("tool drops %d: reach rule %d, line margin %d, folded foot %d\n", total, reach,
              margin, folded);
}

// On random terrain, rough and nearly level, the drop of every tool kind
// equals the brute-force drop to 1e-9 of the model's size once the reach
// tolerance is negligible: no contact is lost to an unconverged solve.
TEST_F(DropBrute, EqualsTheBruteForceOnRandomTerrain) {
  struct Terrain {
    const char* name;
    double amp;
  };
  const Terrain terrains[] = {{"rough", 2.0}, {"nearly level", 0.05}};
  const Tool tools[] = {
      {1, 5, 0, 0, 0},                  // BALL
      {2, 5, 1.5, 0, 20 * M_PI / 180},  // TPBALL
      {3, 5, 0, 0, 0},                  // FLAT
      {4, 5, 4.75, 0, 0},               // RADIUS, large corner
      {4, 5.5, 2.5, 0, 0},              // RADIUS
      {4, 5.02, 0.02, 0, 0},            // RADIUS, small corner (a grown flat)
      {5, 5, 1, 2, 15 * M_PI / 180},    // TPRADIUS
  };
  const double dist = 1e-12, size = 100;
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(30, 70);
  for (const Terrain& tr : terrains) {
    const std::vector<Tri> tris = tooldrop::TerrainMesh(0, 100, 0, 100, 40, 17, tr.amp, 3);
    auto mdl = tooldrop::TriModel(tris, 5);
    Patches(mdl.get());
    for (const Tool& t : tools) {
      SCOPED_TRACE(std::string(tr.name) + " / " + kNames[t.type] + " r1 " + std::to_string(t.r1));
      const NSprjfCalTool shape = prjtest::Shape(t);
      const double o = tooldrop::RefOffset(t);
      for (int i = 0; i < 40; ++i) {
        const double x = u(rng), y = u(rng);
        NSplbfPlyLPnt p = Point(x, y, -DBL_MAX);
        for (std::int32_t g = 0; g < ph_.numpatch; g += NSGLB_PHGRP) {
          Plyhedron2 run{std::min(NSGLB_PHGRP, ph_.numpatch - g), ph_.patchA + g, {}};
          ASSERT_GE(NSprjPntSfTch(&p, 5, 1, &run, static_cast<std::uint8_t>(t.type), &shape,
                                  nullptr, nullptr, &dist),
                    0);
        }
        const tooldrop::Drop d = tooldrop::DropAll(t, tris, x, y);
        ASSERT_TRUE(d.hit);
        EXPECT_NEAR(p.cpntA[2], d.tip + o, 1e-9 * size)
            << "at (" << x << ", " << y << "): touch (" << p.tpntA[0] << ", " << p.tpntA[1]
            << ", " << p.tpntA[2] << "), brute force touch (" << d.touch[0] << ", "
            << d.touch[1] << ", " << d.touch[2] << ")";
      }
    }
  }
}

}  // namespace
