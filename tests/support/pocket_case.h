// A rectangular pocket in a block, written for the tests by the independent
// entity encoder and figure writer: the region is the block's top plane with
// the pocket's opening as a hole, four vertical walls and a level floor,
// every face one trimmed plane; the machining area is a closed rectangle
// around the opening. The geometry is kept here so that the checks can
// work out the tool centres in closed form.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/entity_encoder.h"
#include "tests/support/figure_writer.h"

namespace pocket {

// The block's top (z = kTop) spans kBlock; the pocket's opening kOpen, its
// floor at z = kFloor. Boxes are x min, x max, y min, y max.
constexpr double kTop = 0.0;
constexpr double kFloor = -10.0;
constexpr std::array<double, 4> kBlock{-20.0, 60.0, -20.0, 40.0};
constexpr std::array<double, 4> kOpen{0.0, 40.0, 0.0, 20.0};
// The machining area, on the top plane.
constexpr std::array<double, 4> kArea{-10.0, 50.0, -10.0, 30.0};

korvan_test::FigModel Area();

using Rect = std::array<double, 4>;  // x min, x max, y min, y max
// An area file of closed rectangles on the top plane: one curve set per
// entry of sets, each set holding its rectangles as loops.
// The sides of r on the top plane, counter-clockwise when r is written
// x min, x max.
std::vector<std::array<entenc::V3, 2>> RectLines(const Rect& r);
korvan_test::FigModel LoopArea(const std::vector<std::vector<Rect>>& sets);
// A GUIDE area: the guide, an open polyline of its own curve set, then the
// closed rectangle r as the area's outline.
korvan_test::FigModel GuideArea(const std::vector<entenc::V3>& guide, const Rect& r);
korvan_test::FigModel Region();

struct Segment {
  entenc::V3 a, b;
};
// Centre lines of a ball of radius r touching the floor and one wall: four
// level segments at z = kFloor + r, inset by r from the walls, ending
// where the ball touches two walls.
std::vector<Segment> FloorWallCentres(double r);
// The ridge of the same centres at each vertical corner of the pocket: up
// the corner from the floor's centre line to the top's level, then over
// the rim's corner point along the diagonal, where the ball touches both
// rim edges (height sqrt(r^2 - a^2) at a from both edges), to the corner
// itself; the arc as a polyline of n chords.
std::vector<Segment> CornerCentres(double r, int n = 400);
// Distance from p to the segment.
double Distance(const entenc::V3& p, const Segment& s);

// The parameter file of a case over the pocket: a 6 mm ball, DISTANCE and
// TOLERANCE 0.01, the area file areaFig and the region file region.fig in
// the directory "pocket", AREA_TYPE areaType, PITCH 0.5, BOND_HOLD as
// given, OFS_SIDE 1WAY unless extra names it, then the lines of extra; the
// lines of snap in a SNAP section when not empty.
std::string Parameters(const std::string& areaFig, const std::string& areaType, bool bondHold,
                       const std::string& extra, const std::string& snap = "");

}  // namespace pocket
