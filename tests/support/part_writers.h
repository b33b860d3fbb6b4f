// The tests' own writers of a part "written another way": the same region,
// area and parameters as another CAD system might export them, placed
// elsewhere, turned about the z axis, in other units, with each face loop
// starting at another of its boundaries, each area curve set run the other
// way, loose boxes, the boundaries' curves run the other way or the area's
// lines split in two. None of these changes the part, so none may
// change whether a run ends, whether it refuses, or whether its paths cut
// the part.
//
// The writers work on the figure models as the tests build them: each
// record's fields are decoded at their offsets and written back
// transformed, every other byte carried as it is. Points move with the
// frame, directions and normals turn with it, lengths (radii, a
// cylinder's length) scale with it, angles stay. A turned record's box is
// the box of the turned record (below), then grown when the writing asks
// for loose boxes. Records of kinds the writers do not know make the
// writing fail with a reason rather than pass unchanged.
//
// Boxes under a turn: a line's is its ends', an arc's or circle's its
// exact box, a free-form curve's or surface's its control points' (the
// tests' writers' own rule), a curve set's the union of its curves'. A
// face's (a plane, cylinder, sphere or surface of revolution named by a
// loop) spans in x and y the boxes of its loops' edges and in z its
// first box's range moved: a turn about z keeps heights, and the faces of
// the tests' parts reach their sideways extremes on their edges (planes
// and cylinders are ruled; their sphere and torus faces keep to one side
// of their equators). A record named by no loop gets the box of its
// turned box's corners. Moves and scales map boxes exactly.
//
// The run's units. A scaled writing scales the tool (diameter, end
// radius, LENGTH, YUUKOU), the pitch (PITCH DIST, PITCH CUSP), the pick
// feed, the corner radius and the lengths of the approach, retract and
// pick-feed motions with the part. The tolerances (TOLERANCE, DISTANCE,
// MESH, SEG, FACE, FKKDIST, LINE_MIN, LINE_MAX and the curve sets'
// continuity tolerance) scale too only when the writing says so.
//
// Judging the paths: a run's path output file is moved back into the
// first writing's frame (every point and tool axis through the inverse
// transform) and judged against the first writing's part and area. The
// tolerance judged is the tolerance the run was given divided by the
// scale: the same figure in the part's own units when the tolerances
// scaled, a stricter one when they did not (the program promised its
// TOLERANCE in the units it was given).
#pragma once

#include <array>
#include <string>

#include "tests/support/analytic_case.h"
#include "tests/support/figure_writer.h"

namespace partwrite {

using anacase::V3;

// p -> scale * R(turn) * (p - about) + about + shift, R turning about +z.
struct Frame {
  double scale = 1.0;
  double turnDegrees = 0.0;
  V3 about{0, 0, 0};
  V3 shift{0, 0, 0};

  V3 Point(const V3& p) const;
  V3 Dir(const V3& d) const;  // turned only
  V3 PointBack(const V3& p) const;
  V3 DirBack(const V3& d) const;
  bool Identity() const;
};

struct Writing {
  std::string name;
  Frame frame;
  bool scaleTolerances = false;  // with the scale: the tolerances too
  int nextBoundary = 0;          // each region loop starts this many boundaries on
  bool areaBackwards = false;    // each area curve set runs the other way
  double boxGrowth = 0.0;        // every box's sides moved out by this share of its size
  // Each region boundary's curve run the other way (its record's sides,
  // neighbours and ends swapped to match; a curve that also generates a
  // surface stays), and each area line split at its middle.
  bool boundariesReversed = false;
  bool areaSplit = false;
};

// The writings of the same-part table.
Writing AsFirst();
Writing Moved();       // by (5000, -3000, 200)
Writing Turned30();    // 30 degrees about the origin
Writing TurnedOdd();   // 37.3 degrees about (12.5, -7.25)
Writing ScaledUp();    // x10, the tolerances kept
Writing ScaledDown();  // x0.1, the tolerances with it
Writing LoopsNextBoundary();
Writing LoopsSecondBoundary();  // two boundaries on
Writing AreaBackwards();
Writing LooseBoxes();  // every box grown by a quarter
Writing BoundariesReversed();
Writing AreaSplit();

// The region written the other way (frame, loops' first boundaries,
// boxes); false with the reason when a record cannot be written.
bool WriteRegion(const korvan_test::FigModel& in, const Writing& w, korvan_test::FigModel* out,
                 std::string* why);
// The area written the other way (frame, curve sets' direction, boxes).
bool WriteArea(const korvan_test::FigModel& in, const Writing& w, korvan_test::FigModel* out,
               std::string* why);
// The parameter file of the case in dir (its area.fig, region.fig and
// path output file dir/caseName) in the writing's units; false with the
// reason for a length text it does not know how to scale.
bool WriteParamFile(const anacase::Params& prm, const std::string& dir, const Writing& w,
                    std::string* text, std::string* why);
// The tolerance to judge the moved-back paths with.
double JudgedTolerance(const anacase::Params& prm, const Writing& w);
// A path output file's points and tool axes moved back into the first
// writing's frame, the file encoded again.
bool MovePathsBack(const std::string& bytes, const Writing& w, std::string* out, std::string* why);

}  // namespace partwrite
