// The independent path checker on path files written by hand with the
// entity encoder, each holding a fault of known size: a ball, flat or
// bull-nose tool set too low over a face (3- and 5-axis postures), a
// straight move whose chord dips into a convex face between two points
// that touch it (the repositioning from a retract to the next approach is
// no move of the path), a contact outside the area, and a strip left
// between two cutting paths higher than the pitch allows, on faces flat,
// convex, concave and saddle-shaped, by a ball and by flat and bull-nose
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

enum class Shape { kPlate, kHalfCylinder, kSphereCap, kBoss, kHipRoof };

anacase::Part Make(Shape s) {
  switch (s) {
    case Shape::kPlate: return anacase::Plate(0, 40, 0, 30);
    case Shape::kHalfCylinder: return anacase::HalfCylinder(10, true);
    case Shape::kSphereCap: return anacase::SphereCap();
    case Shape::kBoss: return anacase::Boss();
    case Shape::kHipRoof: return anacase::HipRoof();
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

// A flat end (radius 3, flank 4 long) leaning 0.1 rad towards the box
// boss's wall x = -10 (material x > -10 below z 8), its end's middle at
// z 1: the end's rim stays 0.449 off the wall, and the flank's top rim,
// 4 sin 0.1 farther towards it, enters it by 0.05 at z 4.68.
constexpr double kLean = 0.1;
const V3 kLeanAxis{std::sin(kLean), 0, std::cos(kLean)};
const V3 kLeanAt{-10 + 0.05 - 4 * std::sin(kLean) - 3 * std::cos(kLean), 0, 1};
// A bull nose (radius 3, corner 1) upright over the hip roof's face rising
// towards +y at a slope of 1 / 2 (normal (0, -1, 2) / sqrt 5), its corner
// circle's uphill point (20, 7, z) 0.98 off the face.
const double kOnRoof = (7 + std::sqrt(5.0) * 0.98) / 2;

// The report on a path file of the element paths over the part, the
// area holding all of it.
pathcheck::Report CheckOver(const std::vector<Elt>& elts, Shape shape, const pathcheck::Tool& t) {
  pathcheck::Options o;
  o.tool = t;
  o.area.outlines = {anacase::Rect(-100, 100, -100, 100)};
  return pathcheck::CheckPathFile(PathFile(elts), Make(shape), o);
}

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
    {"flat end into a wall", Shape::kBoss, {3, 0}, {{1, {{-12.98, 0, 2}}, {}}}, 0.02, false},
    {"flat end moved into a wall", Shape::kBoss, {3, 0},
     {{1, {{-14, -3, 2}, {-12.98, 0, 2}, {-14, 3, 2}}, {}}}, 0.02, false},
    {"bull-nose corner into a slope", Shape::kHipRoof, {3, 1}, {{1, {{20, 5, kOnRoof}}, {}}},
     0.02, false},
    {"flat end leaning, its flank into a wall", Shape::kBoss, {3, 0, 4},
     {{1, {kLeanAt}, {kLeanAxis}}}, 0.05, false},
    {"flat end leaning, moved with its flank into a wall", Shape::kBoss, {3, 0, 4},
     {{1,
       {{kLeanAt[0] - 1, -3, kLeanAt[2]}, {kLeanAt[0] + 0.1, 0, kLeanAt[2]},
        {kLeanAt[0] - 1, 3, kLeanAt[2]}},
       {kLeanAxis, kLeanAxis, kLeanAxis}}},
     0.15, false},
};

TEST(PathCheck, MeasuresTheDepthOfKnownFaults) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(c.name);
    const pathcheck::Options o;
    const pathcheck::Report r = CheckOver(c.elts, c.shape, c.tool);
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
// middle is 1 from both, so its scallop is sqrt(10) - 3 (0.162): what a
// pitch of 2 leaves there, beyond the 0.041 of a pitch of 1 by more than
// TOLERANCE; over a cusp of 0.1, within 0.2.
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
    EXPECT_NEAR(r.worstScallop, std::sqrt(10.0) - 3.0, 1e-9);
  }
}

// The same two paths 2 apart at a pitch of 1: the strip between them
// left uncut by request (as the MD road leaves pieces shorter than
// REMOVE_MAX) holds no coverage sample; a strip that misses the middle
// leaves it judged.
TEST(PathCheck, LeavesStripsUncutByRequestUnjudged) {
  const std::string file = PathFile({{1, {{2, 10, 3}, {18, 10, 3}}, {}},
                                     {5, {{18, 10, 3}, {18, 12, 3}}, {}},
                                     {1, {{18, 12, 3}, {2, 12, 3}}, {}}});
  const struct {
    const char* name;
    double y0, y1;
    bool over;
  } cases[] = {{"the middle uncut", 10.5, 11.5, false}, {"beside it", 11.5, 12.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pathcheck::Options o;
    o.area.outlines = {anacase::Rect(2, 18, 10, 12)};
    o.uncut = {anacase::Rect(0, 20, c.y0, c.y1)};
    o.pitch = 1.0;
    o.coverStep = 0.25;
    const pathcheck::Report r = pathcheck::CheckPathFile(file, Make(Shape::kPlate), o);
    EXPECT_GT(r.coverSamples, 0);
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
  }
}

// Passes of a ball (radius 3) along x over the hip roof's face z = y / 2,
// their centres in the area [18, 22] x [8, 12] in plan, 0.8 apart: on the
// face they stand 0.89 apart and leave 0.033. The ball touches the face
// 1.34 uphill of its centre, so the strip of the face y 8 .. 9.34 is
// touched only from centres outside the area. For a 2D area type, whose
// ball centres stay in the area, that strip is out of reach and nothing
// is left over the pitch; judged by the contacts, the strip is in reach
// and the passes leave up to 0.354 there (its point y 8 the farthest).
TEST(PathCheck, AreaHoldingTheCentresBoundsTheBallsReach) {
  std::vector<Elt> elts;
  for (double y = 8; y <= 12 + 1e-9; y += 0.8) {
    const double z = y / 2 + 1.5 * std::sqrt(5.0);
    elts.push_back({1, {{18, y, z}, {22, y, z}}, {}});
  }
  const std::string file = PathFile(elts);
  for (const bool centres : {true, false}) {
    SCOPED_TRACE(centres ? "centres in the area" : "contacts in the area");
    pathcheck::Options o;
    o.area.outlines = {anacase::Rect(18, 22, 8, 12)};
    o.pitch = 1.0;
    o.centresInArea = centres;
    o.coverStep = 0.25;
    const pathcheck::Report r = pathcheck::CheckPathFile(file, Make(Shape::kHipRoof), o);
    EXPECT_GT(r.coverSamples, 0);
    if (centres) {
      EXPECT_EQ(r.gapsOver, 0) << r.Summary();
    } else {
      EXPECT_GT(r.gapsOver, 0) << r.Summary();
      EXPECT_GT(r.worstScallop, 0.3) << r.Summary();
    }
  }
}

// Seven cutting paths whose ball centres lie one pitch apart across a
// face, one way and back:
// - on the plate, at height R, along y;
// - on the convex half cylinder (radius 10) and a concave one (radius 24,
//   about as curved as the quarter torus across its inner side), along
//   its axis, on the circle of centres (radius 10 + R, 24 - R) one pitch
//   of arc apart;
// - over the sphere cap's top, in the planes x = const one pitch apart;
// - over the quarter torus's inner half, along its tube, one pitch apart
//   across the tube's top (nearer below it).
// Midway between two paths the material left is the distance from the
// centres less R: on the convex cylinder less than on the floor, on the
// concave one more, within TOLERANCE of it, though there the contact
// lines lie 24 / 21 of a pitch apart, farther than the pitch and
// TOLERANCE allow. A path left out leaves a strip on every face.
enum class Across { kFloor, kConvex, kConcave, kSphere, kTorus };

constexpr double kBall = 3.0, kPitch = 1.0;
constexpr int kPaths = 7;

struct PathsAcross {
  anacase::Part part;
  std::vector<std::vector<V3>> paths;  // the centres of each path
  anacase::Plan area;
  // In closed form where known (floor and cylinders; else negative): the
  // material left midway between two paths, and its distance from their
  // contact lines.
  double left = -1, gap = -1;
};

// A sector of plan radii r0 .. r1 between the angles a0 and a1 (radians).
anacase::Plan Sector(double r0, double r1, double a0, double a1) {
  anacase::Plan p;
  constexpr int kSteps = 16;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = a0 + (a1 - a0) * i / kSteps;
    p.push_back({r1 * std::cos(a), r1 * std::sin(a)});
  }
  for (int i = kSteps; i >= 0; --i) {
    const double a = a0 + (a1 - a0) * i / kSteps;
    p.push_back({r0 * std::cos(a), r0 * std::sin(a)});
  }
  return p;
}

PathsAcross MakeAcross(Across f) {
  PathsAcross a;
  constexpr double kStep = 0.25;  // the coverage grid
  switch (f) {
    case Across::kFloor:
    case Across::kConvex:
    case Across::kConcave: {
      // The face's radius and the centres' (0 for the floor).
      const double faceR = f == Across::kConvex ? 10 : f == Across::kConcave ? 24 : 0;
      const double centreR = f == Across::kConvex ? 10 + kBall : faceR - kBall;
      a.part = f == Across::kFloor ? anacase::Plate(0, 40, 0, 30)
                                   : anacase::HalfCylinder(faceR, f == Across::kConvex);
      // Across by t (a length of the circle of centres) from the middle.
      auto centre = [&](double t, double y) -> V3 {
        if (f == Across::kFloor) return {20 + t, y, kBall};
        const double z = centreR * std::cos(t / centreR);
        return {centreR * std::sin(t / centreR), y, f == Across::kConvex ? z : -z};
      };
      auto faceX = [&](double t) {
        return f == Across::kFloor ? 20 + t : faceR * std::sin(t / centreR);
      };
      for (int k = 0; k < kPaths; ++k) {
        const double t = (k - 3) * kPitch, y0 = k % 2 == 0 ? 5 : 25;
        a.paths.push_back({centre(t, y0), centre(t, 30 - y0)});
      }
      // From a grid step short of the first midway line, so that a column
      // of samples lies on it, to the last midway line.
      a.area = anacase::Rect(faceX(-2.5 * kPitch) - kStep, faceX(2.5 * kPitch), 5, 25);
      a.left = std::sqrt(kBall * kBall + kPitch * kPitch / 4) - kBall;
      a.gap = kPitch / 2;
      if (f != Across::kFloor) {
        const double half = kPitch / 2 / centreR;  // the angle to midway
        a.left = std::sqrt(faceR * faceR + centreR * centreR -
                           2 * faceR * centreR * std::cos(half)) -
                 kBall;
        a.gap = 2 * faceR * std::sin(half / 2);
      }
      return a;
    }
    case Across::kSphere: {
      // Centres on the sphere of radius 13 about (0, 0, -6), in the planes
      // x = (k - 3) pitches, within 40 degrees of the top.
      a.part = anacase::SphereCap();
      for (int k = 0; k < kPaths; ++k) {
        const double x = (k - 3) * kPitch, rr = std::sqrt(13.0 * 13.0 - x * x);
        std::vector<V3> pts;
        for (int i = -20; i <= 20; ++i) {
          const double b = (k % 2 == 0 ? i : -i) * 2 * anacase::kPi / 180;
          pts.push_back({x, rr * std::sin(b), -6 + rr * std::cos(b)});
        }
        a.paths.push_back(pts);
      }
      a.area = anacase::Rect(-2.5 * kPitch, 2.5 * kPitch, -4, 4);
      return a;
    }
    case Across::kTorus: {
      // Centres on the torus of tube radius 8 about the ring of radius 15,
      // along the tube at the turning angles (k - 3) / 15 from 45 degrees:
      // one pitch apart over the tube's top, nearer below it inward.
      a.part = anacase::QuarterTorus();
      const double u0 = anacase::kPi / 4, du = kPitch / 15;
      for (int k = 0; k < kPaths; ++k) {
        const double u = u0 + (k - 3) * du;
        std::vector<V3> pts;
        for (int i = 0; i <= 40; ++i) {
          const double v = anacase::kPi / 2 + (k % 2 == 0 ? i : 40 - i) * anacase::kPi / 180;
          const double rho = 15 + 8 * std::cos(v);
          pts.push_back({rho * std::cos(u), rho * std::sin(u), 8 * std::sin(v)});
        }
        a.paths.push_back(pts);
      }
      // The face below the centres: plan radii 15 down to 15 - 5 sin 40°.
      a.area = Sector(15 - 5 * std::sin(40 * anacase::kPi / 180) + 0.2, 15, u0 - 2.5 * du,
                      u0 + 2.5 * du);
      return a;
    }
  }
  return a;
}

struct StripCase {
  const char* name;
  Across face;
  int leftOut;  // the index of the path left out, or -1
  bool over;
};

const StripCase kStripCases[] = {
    {"floor at the pitch", Across::kFloor, -1, false},
    {"floor, a path left out", Across::kFloor, 3, true},
    {"convex cylinder at the pitch", Across::kConvex, -1, false},
    {"convex cylinder, a path left out", Across::kConvex, 3, true},
    {"concave cylinder at the pitch", Across::kConcave, -1, false},
    {"concave cylinder, a path left out", Across::kConcave, 3, true},
    {"sphere at the pitch", Across::kSphere, -1, false},
    {"sphere, a path left out", Across::kSphere, 3, true},
    {"torus's inner half at the pitch", Across::kTorus, -1, false},
    {"torus's inner half, a path left out", Across::kTorus, 3, true},
};

TEST(PathCheck, JudgesStripsByTheMaterialLeftOnEveryFace) {
  for (const StripCase& c : kStripCases) {
    SCOPED_TRACE(c.name);
    const PathsAcross a = MakeAcross(c.face);
    std::vector<Elt> elts;
    for (int k = 0; k < kPaths; ++k)
      if (k != c.leftOut) elts.push_back({1, a.paths[static_cast<std::size_t>(k)], {}});
    pathcheck::Options o;
    o.pitch = kPitch;
    o.coverStep = 0.25;
    o.area.outlines = {a.area};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), a.part, o);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.coverSamples, 100);
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
    EXPECT_NEAR(r.pitchScallop, std::sqrt(kBall * kBall + kPitch * kPitch / 4) - kBall, 1e-12);
    if (c.leftOut < 0 && a.left >= 0) {
      EXPECT_NEAR(r.worstScallop, a.left, 1e-6) << r.Summary();
      EXPECT_NEAR(r.worstGap, a.gap, 1e-6) << r.Summary();
    }
  }
}

// Five cutting paths along y of a flat end (radius 3) or a bull nose
// (radius 3, corner 1), their reference points `spacing` apart:
// - on the plate, upright: midway the floor's distance from the nearer
//   tool is nothing while the flats overlap (spacing <= 2 (R - rc)), else
//   its distance from the corner circle, hypot(spacing / 2 - (R - rc), rc)
//   - rc (from the flank for a flat end);
// - on the convex half cylinder (radius 10), a flat end square to the face
//   with its end's middle on it, `spacing` of arc apart: midway the face
//   lies 10 (1 - cos(spacing / 20)) below the two flats, more than a floor
//   keeps.
// Each is judged against what `pitch` leaves on open floor. The area
// bounds the tools' centres, as a 2D area does, so that its strip between
// the outer paths is all within reach.
struct EndCase {
  const char* name;
  bool cylinder;
  double corner, spacing, pitch;
  double left;  // the material left midway, in closed form
  bool over;
};

const EndCase kEndCases[] = {
    {"flat end on a floor", false, 0, 1, 1, 0, false},
    {"flat end on a floor, paths wider apart than it", false, 0, 7, 1, 0.5, true},
    {"flat end on a floor, judged at that width", false, 0, 7, 7, 0.5, false},
    {"bull nose on a floor, flats apart", false, 1, 5, 5, std::hypot(0.5, 1.0) - 1, false},
    {"bull nose on a floor, judged where flats meet", false, 1, 5, 4, std::hypot(0.5, 1.0) - 1,
     true},
    {"flat end square to a cylinder", true, 0, 0.8, 0.8, 10 * (1 - std::cos(0.04)), false},
    {"flat end square to a cylinder, a pitch of 1", true, 0, 1, 1, 10 * (1 - std::cos(0.05)),
     true},
};

TEST(PathCheck, MeasuresTheMaterialAFlatOrBullNoseEndLeaves) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    constexpr double kStep = 0.25;
    std::vector<Elt> elts;
    for (int k = 0; k < 5; ++k) {
      const double y0 = k % 2 == 0 ? 5 : 25;
      if (!c.cylinder) {
        const double x = 20 + (k - 2) * c.spacing;
        elts.push_back({1, {{x, y0, c.corner}, {x, 30 - y0, c.corner}}, {}});
        continue;
      }
      const double t = (k - 2) * c.spacing / 10;
      const V3 n{std::sin(t), 0, std::cos(t)};
      elts.push_back({1, {{10 * n[0], y0, 10 * n[2]}, {10 * n[0], 30 - y0, 10 * n[2]}}, {n, n}});
    }
    // From a grid step short of the first midway line to the last.
    const double mid = c.cylinder ? 10 * std::sin(1.5 * c.spacing / 10) : 1.5 * c.spacing;
    const double x0 = c.cylinder ? 0 : 20;
    pathcheck::Options o;
    o.tool = {3, c.corner};
    o.centresInArea = true;
    o.pitch = c.pitch;
    o.coverStep = kStep;
    o.area.outlines = {anacase::Rect(x0 - mid - kStep, x0 + mid, 5, 25)};
    const pathcheck::Report r = pathcheck::CheckPathFile(
        PathFile(elts), Make(c.cylinder ? Shape::kHalfCylinder : Shape::kPlate), o);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.coverSamples, 100);
    const double g = c.pitch / 2 - (3 - c.corner);
    EXPECT_NEAR(r.pitchScallop, g > 0 ? std::hypot(g, c.corner) - c.corner : 0.0, 1e-12);
    EXPECT_NEAR(r.worstScallop, c.left, 1e-6) << r.Summary();
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
  }
}

// A strip narrower than the coverage grid along the area's outline,
// between it and the last pass, on the plate inside [0, 20]^2 (grid nodes
// at every 0.5): passes along x across the whole area, at every y from
// `first` to 19 (the flat's whole end inside the area: y 3 .. 16), then
// one at `last`.
// - A flat end (radius 3) whose last pass lies at 16.6 leaves the band
//   19.6 .. 20 beside the outline: at y the material left is y - 19.6 (the
//   point's distance from the rim, on the plane of the tool's end), 0.3 at
//   y 19.9. The grid's nodes at 19.5 (cut) and 20 (on the outline) miss it.
// - A ball (radius 3) whose last centre line lies at 19.3 leaves at y the
//   distance from that line less the radius: 0.059 at y 19.9, over the
//   0.041 that a pitch of 1 leaves; the grid's nodes see 0.041 at most
//   (midway between the lines one apart).
// The samples fineStep apart along the grid lines of the cells beside the
// outline find both.
struct OutlineStripCase {
  const char* name;
  double corner, first, last, fineStep;
  double left;  // the worst material left, in closed form
};

const OutlineStripCase kOutlineStrips[] = {
    {"flat end, grid alone", 0, 3, 16.6, 0, 0},
    {"flat end, fine samples", 0, 3, 16.6, 0.1, 19.9 - 19.6},
    {"ball, grid alone", 3, 0, 19.3, 0, std::sqrt(9 + 0.25) - 3},
    {"ball, fine samples", 3, 0, 19.3, 0.1, std::sqrt(9 + 0.36) - 3},
};

TEST(PathCheck, FindsAStripNarrowerThanTheGridAlongTheOutline) {
  for (const OutlineStripCase& c : kOutlineStrips) {
    SCOPED_TRACE(c.name);
    const double inset = 3 - c.corner;  // how far the tool's centre keeps off the outline
    std::vector<Elt> elts;
    std::vector<double> ys;
    for (double y = c.first; y <= 19 - inset; y += 1) ys.push_back(y);
    ys.push_back(c.last);
    for (std::size_t k = 0; k < ys.size(); ++k) {
      const double xa = k % 2 == 0 ? -3 : 23;
      elts.push_back({1, {{xa, ys[k], c.corner}, {20 - xa, ys[k], c.corner}}, {}});
    }
    pathcheck::Options o;
    o.tool = {3, c.corner};
    o.pitch = 1;
    o.fineStep = c.fineStep;
    o.area.outlines = {anacase::Rect(0, 20, 0, 20)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), Make(Shape::kPlate), o);
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(r.worstScallop, c.left, 1e-6) << r.Summary();
    EXPECT_EQ(r.gapsOver > 0, c.left > r.pitchScallop + o.tolerance) << r.Summary();
  }
}

// Passes along the pocket's wall x = 0 (vertical, facing +x, z -10 .. 0;
// the top z = 0 beyond it, the floor z = -10 before it), y 3 .. 17, judged
// on the area x -0.4 .. 0.4 (a ball) or -3 .. 6 (a flat end, whose whole
// flat must fit inside), y 5 .. 15. The plan grid never meets the wall;
// its own samples do.
// - A ball (radius 3) touching the wall at every height from -7 (on the
//   floor) up to 0, a pitch of 1 apart, then round the top edge: between
//   two levels the wall keeps sqrt(9 + 0.25) - 3, what the pitch allows.
//   With the level at -4 left out, the wall keeps up to sqrt(9 + 1) - 3
//   (0.162) there: over.
// - A flat end (radius 3, its flank 20 long) along the wall's foot, and
//   one on the top beside the edge: its flank cuts the whole wall, 10
//   high, above its end. A flank taken only a diameter up would leave the
//   wall from z -4 up, 2 at z -2.
struct WallCase {
  const char* name;
  double corner;
  double leftOut;  // the ball's level left out (z), or 1 for none
  bool over;
  double least, most;  // the worst material left lies within these
};

const WallCase kWallCases[] = {
    {"ball at every level", 3, 1, false, 0, std::sqrt(9.25) - 3},
    {"ball, a level left out", 3, -4, true, std::sqrt(9 + 0.75 * 0.75) - 3, std::sqrt(10.0) - 3},
    {"flat end at the wall's foot", 0, 1, false, 0, 0},
};

TEST(PathCheck, JudgesTheMaterialLeftOnAnUprightWall) {
  const anacase::Part pocket = anacase::Pocket(0);
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.name);
    std::vector<V3> centres;  // one pass along y through each
    if (c.corner > 0) {
      for (double z = -7; z <= 0; z += 1)
        if (z != c.leftOut) centres.push_back({3, 0, z});
      for (int k = 1; k <= 6; ++k) {
        const double a = k * anacase::kPi / 12;
        centres.push_back({3 * std::cos(a), 0, 3 * std::sin(a)});
      }
    } else {
      centres = {{3, 0, -10}, {-3, 0, 0}};
    }
    std::vector<Elt> elts;
    for (std::size_t k = 0; k < centres.size(); ++k) {
      const V3& q = centres[k];
      const double y0 = k % 2 == 0 ? 3 : 17;
      elts.push_back({1, {{q[0], y0, q[2]}, {q[0], 20 - y0, q[2]}}, {}});
    }
    pathcheck::Options o;
    o.tool = {3, c.corner};
    o.pitch = 1;
    o.coverStep = 0.25;
    o.area.outlines = {c.corner > 0 ? anacase::Rect(-0.4, 0.4, 5, 15) : anacase::Rect(-3, 6, 5, 15)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), pocket, o);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
    EXPECT_GE(r.worstScallop, c.least - 1e-9) << r.Summary();
    EXPECT_LE(r.worstScallop, c.most + 1e-9) << r.Summary();
    // The wall's samples: none lies on the top or the floor's grid nodes
    // at x 0.
    EXPECT_NEAR(r.worstScallopAt[0], 0, 1e-9) << r.Summary();
  }
}

// A strip left along a fold, narrower than the coverage grid: ball passes
// (radius 3) along x on either side of the ramp's upper, convex fold (y 20,
// z 5; the ramp below it rises at 1 / 2, the floor beyond it is level), the
// nearest on each side 0.7 off the fold along its face, the others a pitch
// of 1 apart beyond them. The fold is left sqrt(0.7^2 + 9) - 3 (0.081),
// over the 0.041 + TOLERANCE of the pitch only within 0.15 of it: the
// grid's rows 0.25 off the fold on either side see no more than the pitch
// leaves; the samples 0.1 apart along the grid lines of the fold's cells
// find the strip, the worst 0.05 off the fold on the floor, sqrt(0.65^2 +
// 9) - 3.
TEST(PathCheck, FindsAStripLeftAlongAFold) {
  const double s5 = std::sqrt(5.0);
  const V3 upRamp{0, 2 / s5, 1 / s5}, nrm{0, -1 / s5, 2 / s5};
  std::vector<Elt> elts;
  auto pass = [&](const V3& c) {
    const bool back = elts.size() % 2 == 0;
    elts.push_back({1, {{back ? 35.0 : 5.0, c[1], c[2]}, {back ? 5.0 : 35.0, c[1], c[2]}}, {}});
  };
  for (int k = 2; k >= 0; --k) pass({0, 20.7 + k, 5 + 3});
  // Over the fold in the air to the ramp's passes.
  elts.push_back({5, {{5, 20.7, 8}, {5, 20.7, 20}, {5, 18, 20}}, {}});
  for (int k = 0; k < 4; ++k) {
    const double b = 0.7 + k;
    pass({0, 20 - b * upRamp[1] + 3 * nrm[1], 5 - b * upRamp[2] + 3 * nrm[2]});
  }
  for (const double fine : {0.0, 0.1}) {
    SCOPED_TRACE(fine);
    pathcheck::Options o;
    o.pitch = 1;
    o.fineStep = fine;
    o.area.outlines = {anacase::Rect(5, 35, 17.25, 22.25)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), anacase::Ramp(), o);
    ASSERT_EQ(r.error, "");
    EXPECT_LE(r.worstDepth, 1e-9) << r.Summary();
    if (fine == 0) {
      EXPECT_EQ(r.gapsOver, 0) << r.Summary();
      continue;
    }
    EXPECT_GT(r.gapsOver, 0) << r.Summary();
    EXPECT_NEAR(r.worstScallop, std::sqrt(0.65 * 0.65 + 9) - 3, 1e-6) << r.Summary();
    EXPECT_NEAR(r.worstScallopAt[1], 20.05, 1e-9) << r.Summary();
  }
}

// What two neighbouring passes of an upright flat end (radius 3) or bull
// nose (corner 1) leave on a plane sloping at th, worked out by hand in
// the cross-section across the passes (x uphill, z up), with the passes w
// apart along the face:
// - along the level lines, a flat end: a point u up the face from the
//   first contact is u cos th off the first tool's flank and (w - u) sin th
//   below the second tool's flat; they cross at u = w sin th / (sin th +
//   cos th), leaving w sin th cos th / (sin th + cos th);
// - along the level lines, a bull nose on a steep slope (w / 2 <= tan th):
//   both corner circles are nearest and it leaves what a ball of the
//   corner radius leaves, sqrt(1 + w^2 / 4) - 1;
// - on a gentle slope the first corner circle, sqrt(u^2 + 1) - 1 off,
//   meets the second tool's flat, (w - u) sin th + cos th - 1 below: the
//   root of (1 - sin^2) u^2 + 2 K sin u + 1 - K^2 = 0, K = w sin + cos;
// - passes `pitch` apart in plan on a slope lie pitch / cos th apart along
//   it;
// - a 5-axis tool square to the face leaves what it leaves on open floor.
double Contour(double th, double w) {
  return w * std::sin(th) * std::cos(th) / (std::sin(th) + std::cos(th));
}
double GentleBull(double th, double w) {
  const double s = std::sin(th), k = w * s + std::cos(th);
  const double a = 1 - s * s, b = 2 * k * s, c = 1 - k * k;
  const double u = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return std::hypot(u, 1.0) - 1;
}
constexpr double kDeg = anacase::kPi / 180;

struct SlopeCase {
  const char* name;
  double corner, degrees;
  V3 pass;  // the passes' direction
  bool inPlan, square;
  double left;
};

const SlopeCase kSlopeCases[] = {
    {"flat end on a level face", 0, 0, {0, 1, 0}, false, false, 0},
    {"flat end at 20 degrees along the level lines", 0, 20, {0, 1, 0}, false, false,
     Contour(20 * kDeg, 1)},
    {"flat end at 45 degrees along the level lines", 0, 45, {0, 1, 0}, false, false,
     0.5 / std::sqrt(2.0)},
    {"flat end at 45 degrees, passes spaced in plan", 0, 45, {0, 1, 0}, true, false, 0.5},
    {"bull nose at 45 degrees along the level lines", 1, 45, {0, 1, 0}, false, false,
     std::sqrt(1.25) - 1},
    {"bull nose at 20 degrees along the level lines", 1, 20, {0, 1, 0}, false, false,
     GentleBull(20 * kDeg, 1)},
    {"bull nose on a level face, flats apart", 1, 0, {0, 1, 0}, false, false, 0},
    {"flat end square to a 45 degree face", 0, 45, {0, 1, 0}, false, true, 0},
    {"bull nose square to a 45 degree face", 1, 45, {0, 1, 0}, false, true, 0},
};

TEST(PathCheck, AllowsAFlatOrBullNoseEndWhatTwoPassesLeaveOnItsPlane) {
  for (const SlopeCase& c : kSlopeCases) {
    SCOPED_TRACE(c.name);
    const double th = c.degrees * kDeg;
    const V3 n{-std::sin(th), 0, std::cos(th)};  // the face rises towards +x
    const V3 axis = c.square ? n : V3{0, 0, 1};
    EXPECT_NEAR(pathcheck::PlaneScallop({3, c.corner}, n, axis, c.pass, 1.0, c.inPlan), c.left,
                1e-7);
  }
  // The bull nose with its flats apart on a level face: the open floor's
  // corner cusp, also square to a slope.
  const double floor5 = std::hypot(0.5, 1.0) - 1;
  EXPECT_NEAR(pathcheck::PlaneScallop({3, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, 5.0, false),
              floor5, 1e-12);
  const V3 n45{-std::sqrt(0.5), 0, std::sqrt(0.5)};
  EXPECT_NEAR(pathcheck::PlaneScallop({3, 1}, n45, n45, {0, 1, 0}, 5.0, false), floor5, 1e-12);
  // Passes up the slope leave the flat end's rim a broad ellipse across
  // them: less than along the level lines, more than on a level face.
  const double up = pathcheck::PlaneScallop({3, 0}, n45, {0, 0, 1}, {1, 0, 1}, 1.0, false);
  EXPECT_GT(up, 0.01);
  EXPECT_LT(up, 0.1);
}

// A plane rising at th towards +x through the origin, over x 0 .. 30 in
// plan and y 0 .. 30.
anacase::Part Slope(double th) {
  anacase::Part p;
  anacase::Face f;
  f.kind = anacase::Face::kPlane;
  f.ax = {-std::sin(th), 0, std::cos(th)};
  f.e1 = {std::cos(th), 0, std::sin(th)};
  const double u1 = 30 / std::cos(th);
  f.outer = {{0, 0}, {u1, 0}, {u1, 30}, {0, 30}};
  p.faces = {f};
  p.height = [th](double x, double y) {
    return x >= 0 && x <= 30 && y >= 0 && y <= 30 ? x * std::tan(th)
                                                   : -std::numeric_limits<double>::infinity();
  };
  return p;
}

// Five upright passes along y on a slope, their contact lines `spacing`
// apart along the face, judged at a pitch of 1 (along the face, or in plan
// with pitchInPlan): the checker allows what two passes leave there, so
// passes the pitch apart pass and passes farther apart do not. The area
// bounds the tools' centres; a coverage sample lies on the first ridge.
struct SlopeFileCase {
  const char* name;
  double corner, degrees, spacing;
  bool inPlan;
  double left, ridge;  // the most left, and where up the face from a contact
  bool over;
};

TEST(PathCheck, JudgesAFlatOrBullNoseEndOnASlopeByWhatItsPassesLeaveThere) {
  const double s45 = std::sqrt(0.5);
  const SlopeFileCase cases[] = {
      {"flat end at 45 degrees, passes a pitch apart", 0, 45, 1, false, Contour(45 * kDeg, 1),
       0.5, false},
      {"flat end at 45 degrees, passes wider apart", 0, 45, 1.5, false, Contour(45 * kDeg, 1.5),
       0.75, true},
      {"flat end at 20 degrees", 0, 20, 1, false, Contour(20 * kDeg, 1),
       std::sin(20 * kDeg) / (std::sin(20 * kDeg) + std::cos(20 * kDeg)), false},
      {"flat end at 45 degrees, a pitch apart in plan", 0, 45, 1 / s45, true, 0.5, 0.5 / s45,
       false},
      {"flat end at 45 degrees, a pitch apart in plan, judged along the face", 0, 45, 1 / s45,
       false, 0.5, 0.5 / s45, true},
      {"bull nose at 45 degrees", 1, 45, 1, false, std::sqrt(1.25) - 1, 0.5, false},
  };
  for (const SlopeFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double th = c.degrees * kDeg;
    const V3 n{-std::sin(th), 0, std::cos(th)};
    const double flat = 3 - c.corner;
    constexpr double kStep = 0.25;
    // Contacts up the face from plan x 9: the tool stands its flat's radius
    // downhill of its contact, the corner's radius off the face.
    const double x0 = 9.0;
    auto contact = [&](double u) {
      const double x = x0 + u * std::cos(th);
      return V3{x, 0, x * std::tan(th)};
    };
    std::vector<Elt> elts;
    for (int k = 0; k < 5; ++k) {
      const V3 q = contact(k * c.spacing);
      const V3 ref{q[0] - flat + c.corner * n[0], 0, q[2] + c.corner * n[2]};
      const double y0 = k % 2 == 0 ? 5 : 25;
      elts.push_back({1, {{ref[0], y0, ref[2]}, {ref[0], 30 - y0, ref[2]}}, {}});
    }
    // The samples from the first ridge to the last lie on the plan grid
    // from the area's low side, their tools' centres inside the area.
    const double ridge1 = contact(c.spacing + c.ridge)[0];
    const double ridge3 = contact(3 * c.spacing + c.ridge)[0];
    const double back = std::ceil(3.0 / kStep) * kStep;
    pathcheck::Options o;
    o.tool = {3, c.corner};
    o.centresInArea = true;
    o.pitch = 1;
    o.pitchInPlan = c.inPlan;
    o.coverStep = kStep;
    o.area.outlines = {anacase::Rect(ridge1 - back, ridge3, 10, 20)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), Slope(th), o);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.coverSamples, 50);
    EXPECT_EQ(r.pitchScallop, 0.0);
    EXPECT_NEAR(r.worstScallop, c.left, 1e-6) << r.Summary();
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
  }
}

// Where a level turns, a sample lies between passes of both directions:
// on a 45 degree slope two flat-end passes 1 apart along the level lines
// leave their ridge, 0.354, and a pass up the slope across them at y 15
// cuts it down within its radius. Just beyond that pass's rim the ridge
// is nearest that pass, whose direction alone would allow the ellipse of
// its rim (under 0.05); the level-line passes half a pitch beyond allow
// the ridge.
TEST(PathCheck, AllowsWhatThePassesAlongTheLevelLinesLeaveWhereALevelTurns) {
  const double th = 45 * kDeg, c = std::cos(th);
  auto ref = [&](double u) {  // the tool whose rim touches u up the face from x 9
    const double x = 9 + u * c;
    return V3{x - 3, 0, x};
  };
  std::vector<Elt> elts;
  for (double u : {0.0, 1.0})
    elts.push_back({1, {{ref(u)[0], 5, ref(u)[2]}, {ref(u)[0], 25, ref(u)[2]}}, {}});
  elts.push_back({1, {{ref(-1)[0], 15, ref(-1)[2]}, {ref(2)[0], 15, ref(2)[2]}}, {}});
  const double ridge = ref(0.5)[0] + 3;
  pathcheck::Options o;
  o.tool = {3, 0};
  o.centresInArea = true;
  o.pitch = 1;
  o.coverStep = 0.25;
  o.area.outlines = {anacase::Rect(ridge - 3, ridge + 0.1, 10.1, 20)};
  const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), Slope(th), o);
  ASSERT_EQ(r.error, "");
  EXPECT_GT(r.coverSamples, 20);
  EXPECT_NEAR(r.worstScallop, Contour(th, 1), 1e-6) << r.Summary();
  EXPECT_EQ(r.gapsOver, 0) << r.Summary();
}

// Where faces meet a sample lies on the plane of each. Flat-end passes
// 1 apart climb the half cylinder (radius 10) from its floor across its
// foot at x = 10, where it stands vertical: on the floor the tools' flats
// overlap, but no pass can cut the foot between two of them flush (the
// tool would have to stand on the floor with its rim on the foot, x 13,
// and the passes' rims reach it only at their own y), so the rims leave
// sqrt(3^2 + 0.5^2) - 3 there, which two passes leave on the plane of the
// cylinder at its foot (a wall the tools run up): allowed, not over. The
// same holds for 5-axis passes: no tool square to either face fits into
// the fold, and only the rim of an end reaches its line.
TEST(PathCheck, AllowsASampleWhereFacesMeetTheMostOfTheirPlanes) {
  for (const bool fiveAxis : {false, true}) {
    SCOPED_TRACE(fiveAxis);
    std::vector<Elt> elts;
    for (int k = 0; k < 4; ++k) {
      Elt e{1, {}, {}};
      for (int i = 0; i <= 200; ++i) {
        const double x = 15 - 0.02 * i;
        e.pts.push_back({x, 8.0 + k, x >= 13 ? 0.0 : std::sqrt(100 - (x - 3) * (x - 3))});
        if (fiveAxis) e.axes.push_back({0, 0, 1});
      }
      elts.push_back(e);
    }
    pathcheck::Options o;
    o.tool = {3, 0};
    o.centresInArea = true;
    o.pitch = 1;
    o.coverStep = 0.25;
    o.area.outlines = {anacase::Rect(9.75, 14, 8.25, 10.75)};
    const pathcheck::Report r =
        pathcheck::CheckPathFile(PathFile(elts), Make(Shape::kHalfCylinder), o);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.coverSamples, 50);
    EXPECT_NEAR(r.worstScallop, std::sqrt(9.25) - 3, 1e-3) << r.Summary();
    EXPECT_NEAR(r.worstScallopAt[0], 10, 1e-12) << r.Summary();
    EXPECT_EQ(r.gapsOver, 0) << r.Summary();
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

// Two flat-end passes (radius 3) along a concave fillet (radius 2 about the
// line y 18, z 2, rising from the floor z 0 to a wall at y 20), the first
// on the floor with its rim at the fillet's foot (18, 0), the second
// hanging on the fillet by its rim, that touch `apart` from the first's
// rim: at u across from the foot the fillet stands 2 - sqrt(4 - u^2) and
// the chord from the foot is sqrt(8 - 4 sqrt(4 - u^2)), so a chord a
// gives sqrt(4 - (8 - a^2)^2 / 16). A point of the fillet y up from the
// foot lies hypot(y, z) off the first tool's flank and z2 - z under the
// second tool's flat. Touches a pitch of 1 apart, as the levels of such a
// tool are kept, leave 0.23 where the tangent plane's figure (the passes a
// pitch apart along that plane) is 0.11: the face curves up under the
// second tool. The checker allows what two tools touching a pitch apart
// leave on the fillet itself, and still finds touches 1.3 apart.
TEST(PathCheck, AllowsAFlatEndOnAConcaveFilletWhatTwoPassesTouchingAPitchApartLeave) {
  auto rimAt = [](double a) {  // across from the foot, touches a apart
    return std::sqrt(4 - (8 - a * a) * (8 - a * a) / 16);
  };
  auto fillet = [](double u) { return 2 - std::sqrt(4 - u * u); };
  struct Case {
    double apart;
    bool over;
  };
  for (const Case c : {Case{1.0, false}, Case{1.3, true}}) {
    SCOPED_TRACE(c.apart);
    const double u2 = rimAt(c.apart), z2 = fillet(u2);
    ASSERT_NEAR(std::hypot(u2, z2), c.apart, 1e-12);
    std::vector<Elt> elts = {{1, {{8, 15, 0}, {32, 15, 0}}, {}},
                             {1, {{32, 15 + u2, z2}, {8, 15 + u2, z2}}, {}}};
    // The most the two leave, on the fillet between their rims.
    double left = 0, at = 0;
    for (double y = 0; y <= u2; y += 1e-4) {
      const double m = std::min(std::hypot(y, fillet(y)), z2 - fillet(y));
      if (m > left) left = m, at = y;
    }
    pathcheck::Options o;
    o.tool = {3, 0};
    o.centresInArea = true;
    o.pitch = 1;
    o.area.outlines = {anacase::Rect(12, 28, 15, 19)};
    const pathcheck::Report r = pathcheck::CheckPathFile(PathFile(elts), anacase::Fillet(), o);
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.coverSamples, 100);
    EXPECT_NEAR(r.worstScallop, left, 0.02) << r.Summary();
    EXPECT_EQ(r.gapsOver > 0, c.over) << r.Summary();
    // The tangent plane's figure where the most is left.
    const double sn = at / 2, cs = std::sqrt(1 - sn * sn);
    const double plane =
        pathcheck::PlaneScallop({3, 0}, {0, -sn, cs}, {0, 0, 1}, {1, 0, 0}, 1, false);
    if (!c.over) {
      EXPECT_NEAR(left, 0.235, 0.005);
      EXPECT_GT(left, plane + 0.1);
    }
  }
}

// 5-axis postures judged on paths written by hand: points of element paths
// that are not cut carry (0, 0, 1); a cutting point stands along the
// normal where its end's tip lies on a face within TOLERANCE and its axis
// within the turn of the program's mesh facets of that face's normal
// (sqrt(2 TOLERANCE / rho) per curved direction: on the sphere cap of
// radius 10, 3.62 degrees; on a plane none), or in the cone of the normals
// of the faces its tip lies on (a convex edge or corner); a tool touching
// within its diameter of a concave fold is counted apart.
// - A flat end square to the sphere at its tangent point P = O + 10 a
//   (7.4 from the fold at the cap's foot), its tip d along its flat from
//   P: the tip stands sqrt(100 + d^2) - 10 off the sphere where its
//   normal parts from a by atan(d / 10): 0.0045 and 1.72 degrees for d
//   0.3, 0.050 and 5.71 degrees for d 1.
// - A flat end on the plate tilted 0.1 degrees, its tip on it (its rim
//   0.0052 in, within TOLERANCE).
// - An upright flat end over the half cylinder's crown at x 2, resting on
//   the crown by its flat: its tip 0.198 off the face.
// - An upright flat end hanging by its rim on the half cylinder's foot at
//   x -9.9, 1.41 over the floor: beside the fold.
// - A bull nose (radius 3, corner 1) rolling round the boss's top edge,
//   its tip on the edge, leaning 45 degrees; and on its corner, its axis
//   (1, 1, 1) / sqrt 3.
TEST(PathCheck, JudgesFiveAxisPostures) {
  const V3 up{0, 0, 1};
  const double lat = 1.4, lon = 0.5;
  const V3 a = SphereNormal(lat, lon);
  const V3 east{-std::sin(lon), std::cos(lon), 0};  // square to a
  auto onSphere = [&](double d) {
    const V3 p = OnSphere(lat, lon, 0);
    return V3{p[0] + d * east[0], p[1] + d * east[1], p[2] + d * east[2]};
  };
  const double tilt = 0.1 * anacase::kPi / 180;
  const V3 tilted{std::sin(tilt), 0, std::cos(tilt)};
  const double foot = std::sqrt(100 - 9.9 * 9.9);
  const double s2 = std::sqrt(0.5), s3 = std::sqrt(1.0 / 3);
  const V3 lean{s2, 0, s2}, corner{s3, s3, s3};
  const V3 pickTilt{0.229, -0.016, 0.973};
  struct Case {
    const char* name;
    Shape shape;
    pathcheck::Tool tool;
    std::vector<Elt> elts;
    int restTilted, offNormal, folded;
  };
  const Case cases[] = {
      {"pick feed upright", Shape::kPlate, {3, 0},
       {{1, {{10, 10, 0}}, {up}}, {5, {{10, 10, 0}, {10, 10, 5}, {20, 10, 5}}, {up, up, up}}},
       0, 0, 0},
      {"pick feed tilted", Shape::kPlate, {3, 0},
       {{1, {{10, 10, 0}}, {up}}, {5, {{10, 10, 5}, {20, 10, 5}}, {pickTilt, up}}}, 1, 0, 0},
      {"flat end on the sphere, tip 0.3 off its tangent point", Shape::kSphereCap, {3, 0},
       {{1, {onSphere(0.3)}, {a}}}, 0, 0, 0},
      {"flat end on the sphere, tip 1 off its tangent point", Shape::kSphereCap, {3, 0},
       {{1, {onSphere(1.0)}, {a}}}, 0, 1, 0},
      {"flat end tilted on the plate", Shape::kPlate, {3, 0}, {{1, {{10, 10, 0}}, {tilted}}}, 0,
       1, 0},
      {"flat end upright over the cylinder's crown", Shape::kHalfCylinder, {3, 0},
       {{1, {{2, 15, 10}}, {up}}}, 0, 1, 0},
      {"flat end hanging on the cylinder's foot", Shape::kHalfCylinder, {3, 0},
       {{1, {{-12.9, 15, foot}}, {up}}}, 0, 0, 1},
      {"bull nose rolling round the boss's edge", Shape::kBoss, {3, 1},
       {{1, {{10 + lean[0], 0, 8 + lean[2]}}, {lean}}}, 0, 0, 0},
      {"bull nose rolling round the boss's corner", Shape::kBoss, {3, 1},
       {{1, {{10 + s3, 6 + s3, 8 + s3}}, {corner}}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pathcheck::Report r = CheckOver(c.elts, c.shape, c.tool);
    ASSERT_EQ(r.error, "");
    EXPECT_LE(r.worstDepth, pathcheck::Options().tolerance) << r.Summary();
    EXPECT_EQ(r.posedCuts, 1) << r.Summary();
    EXPECT_EQ(r.restTilted, c.restTilted) << r.Summary();
    EXPECT_EQ(r.offNormal, c.offNormal) << r.Summary();
    EXPECT_EQ(r.folded, c.folded) << r.Summary();
  }
  // The figures of the tip 0.3 and 1 off the sphere's tangent point.
  for (const double d : {0.3, 1.0}) {
    const pathcheck::Report r = CheckOver({{1, {onSphere(d)}, {a}}}, Shape::kSphereCap, {3, 0});
    EXPECT_NEAR(r.worstTip, std::sqrt(100 + d * d) - 10, 1e-9) << r.Summary();
    if (d < 0.5) {
      EXPECT_NEAR(r.worstOffNormal, std::atan(d / 10), 1e-9) << r.Summary();
      EXPECT_NEAR(r.offNormalAllowed, std::sqrt(4 * pathcheck::Options().tolerance / 10), 1e-12)
          << r.Summary();
    }
  }
}

// The checker's indexed foot on a face is the plain search's point, to the
// bit, on every face of parts with a round face (its outline a polygon of
// many corners) and parts of few corners: on a grid of points round and
// over each face's outline, at its corners and on its edges' middles.
TEST(PathCheck, IndexedFootIsThePlainFoot) {
  const anacase::Part parts[] = {anacase::RoundBoss(), anacase::RoundBoss(3.5, 31.25),
                                 anacase::SphereCap(), anacase::LPocket45(),
                                 anacase::Boss()};
  for (const anacase::Part& part : parts) {
    for (const anacase::Face& f : part.faces) {
      const anacase::FaceFoot indexed(f);
      std::vector<V3> at;
      double x0 = -40, x1 = 80, y0 = -40, y1 = 80;
      if (f.kind == anacase::Face::kPlane && !f.outer.empty()) {
        x0 = x1 = f.outer[0][0], y0 = y1 = f.outer[0][1];
        for (const anacase::P2& q : f.outer) {
          x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]);
          y0 = std::min(y0, q[1]), y1 = std::max(y1, q[1]);
        }
        const V3 e2{f.ax[1] * f.e1[2] - f.ax[2] * f.e1[1], f.ax[2] * f.e1[0] - f.ax[0] * f.e1[2],
                    f.ax[0] * f.e1[1] - f.ax[1] * f.e1[0]};
        auto world = [&](double u, double v, double h) -> V3 {
          return {f.o[0] + u * f.e1[0] + v * e2[0] + h * f.ax[0],
                  f.o[1] + u * f.e1[1] + v * e2[1] + h * f.ax[1],
                  f.o[2] + u * f.e1[2] + v * e2[2] + h * f.ax[2]};
        };
        for (std::size_t i = 0; i < f.outer.size(); ++i) {
          const anacase::P2& a = f.outer[i];
          const anacase::P2& b = f.outer[(i + 1) % f.outer.size()];
          at.push_back(world(a[0], a[1], 0.0));
          at.push_back(world((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0.5));
        }
        const double mx = (x1 - x0) / 4 + 1, my = (y1 - y0) / 4 + 1;
        for (int i = 0; i <= 120; ++i)
          for (int j = 0; j <= 120; ++j)
            at.push_back(world(x0 - mx + (x1 - x0 + 2 * mx) * i / 120.0,
                               y0 - my + (y1 - y0 + 2 * my) * j / 120.0, (i + j) % 7 - 3.0));
      } else {
        for (int i = 0; i <= 60; ++i)
          for (int j = 0; j <= 60; ++j) at.push_back({x0 + 2.0 * i, y0 + 2.0 * j, (i - j) % 9 * 1.5});
      }
      for (const V3& p : at) {
        const V3 plain = anacase::Foot(f, p), fast = indexed(p);
        ASSERT_EQ(plain, fast) << part.name << " face of " << f.outer.size() << " corners at ("
                               << p[0] << ", " << p[1] << ", " << p[2] << ")";
      }
    }
  }
}

}  // namespace
