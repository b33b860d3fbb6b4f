// An independent checker of path output files against parts known in
// closed form (analytic_case.h). The file is read with the independent
// path-file reader; the tool (ball, flat or bull-nose end, its reference
// point the tool's centre as POSITION CENTER places it) is put at every
// point of every element path and at steps of at most TOLERANCE / 2 along
// every straight move between consecutive points (cuts, pick feeds,
// approaches, retracts, and the joins between element paths, but for the
// repositioning from a retract to the next approach), its axis
// the posture of a 5-axis point (turned evenly along a move) or +z. Its
// depth into the part is the most by which the tool as a solid reaches
// past the exact faces or below the part's top: its cutting end (the disc
// of the flat end swept by the corner ball) and, for a tilted axis, its
// flank (the cylinder of the tool's radius from the corner centres up to
// its length); the faces are never the program's mesh. An upright tool's
// flank reaches no deeper than its end: the material lies below the part's
// top, every flank point has a point of the end straight below it, and
// going down leads no nearer the air.
//
// A CL point touches where its tool comes within TOLERANCE of the part:
// its contact is the point of the part nearest the tool's end. Contacts of
// cutting paths must lie in the area in plan (centres, for 2D area types).
// Coverage: at every point of the area's surface that the tool can reach
// (for the 2D area types with its centre, or its flat, inside the area),
// the material left is no more than the pitch leaves midway between two
// paths on open floor (for an upright flat or bull-nose end, between two
// passes on the plane of the point's face: PlaneScallop; on a concave
// cylinder along the passes, what two tools touching it a pitch apart
// leave on its section), nor more than
// the cusp height, each within TOLERANCE. For a ball the material left is
// the point's distance from the cutting paths' centre lines less the
// ball's radius; for a flat or bull-nose end, its distance from the tool
// (end, and flank up to the tool's length) swept along the cutting paths
// in its postures. The material left, not the spacing
// of the contact lines, is what a pitch promises: on a concave face the
// contact lines lie farther apart than the centre lines the pitch spaces,
// on a convex face nearer, and a ball leaves a different scallop on each.
//
// 5-axis postures (path files of 5-axis element paths): every point of an
// element path that is not cut (approach, retract, pick feed, ...) carries
// the axis (0, 0, 1); every cutting point whose tool touches the part
// stands along the part's normal at its contact: the tip of its end (the
// corner radius below the reference point along the axis; a ball's touch
// point) lies within TOLERANCE of a face and the axis within the facet
// turn of that face's normal there. The postures come from the program's
// mesh, whose facets part from a face by up to TOLERANCE: a facet spanning
// sqrt(8 rho TOLERANCE) along a curve of radius rho turns its normal by up
// to half the curve's turn across it, sqrt(2 TOLERANCE / rho) (on a face
// curving both ways the two added: a sphere's sqrt(4 TOLERANCE / rho); a
// plane's facets lie on it). Where the tip lies within TOLERANCE of two or
// three faces (a convex edge or corner that the tool rolls round) any axis
// in the cone of their normals stands along the normal, and so for a ball
// touching two faces. Beside a concave fold the tool turns from one face's
// normal to the other's and, where no tool square to a face fits, touches
// with its rim; the postures there come from the ball of the tool's
// radius touching both faces: a cutting point whose contact lies within
// the tool's diameter of a face that meets the contact's face in a
// concave fold is counted apart, not judged.
//
// Where coverage is sampled: the nodes of a plan grid of step coverStep,
// and points fineStep apart along the grid lines of every cell whose
// corners lie on different faces, on either side of the area's outline or
// of the edge of the tool's reach, and of the cells round it: along folds,
// face boundaries, the outline and the reach's edge, where passes end,
// turn and step over. There every strip left at least fineStep wide and
// coverStep long holds a sample (it crosses a grid line with a chord no
// shorter than its width); elsewhere every patch that holds a disc of
// diameter coverStep * sqrt(2). A sliver thinner than fineStep, as in the
// very line of a fold, can pass between the samples. The plan grid meets
// an upright face (its normal leaning more than 60 degrees from +z)
// sparsely, more than 2 coverStep apart along it, and a vertical one never:
// there the face itself is sampled, points about coverStep apart along it
// over its own parameters (a plane's axes, a cylinder's angle and axial
// place, a sphere's or torus's two angles), each judged as the grid's are,
// its normal the face's pointing into the air: the material left beyond
// what the pitch leaves, where the tool can reach it.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/analytic_case.h"

namespace pathcheck {

using anacase::Plan;
using anacase::V3;

struct Tool {
  double radius = 3.0;  // half the diameter
  double corner = 3.0;  // corner radius: the radius for a ball, 0 for a flat end
  double length = 20.0;  // the flank's length above the corner centres (0: none)
};

// The machining area in plan: inside some outline and no island.
struct Area {
  std::vector<Plan> outlines;
  std::vector<Plan> islands;
};

struct Options {
  Tool tool;
  double tolerance = 0.01;
  Area area;
  bool centresInArea = false;  // 2D area types: the CL themselves lie in the area
  // Parts of the area the parameters ask to leave uncut (the MD road's
  // pieces of pass shorter than REMOVE_MAX): no coverage sample there.
  std::vector<Plan> uncut;
  double pitch = 0.0;          // > 0: material left within what it leaves (see PlaneScallop)
  bool pitchInPlan = false;    // the passes lie `pitch` apart in plan (2D area types), not
                               // along the face (the offset's levels)
  double cusp = 0.0;           // > 0: material left within it
  double coverStep = 0.5;      // grid of the coverage samples in plan
  double fineStep = 0.1;       // along the grid lines where strips hide (0: the grid alone)
};

struct Report {
  std::string error;  // non-empty when the file did not read
  int elements = 0, points = 0, moves = 0;
  // Depth into the part: the worst, where and on what.
  double worstDepth = -std::numeric_limits<double>::infinity();
  V3 worstAt{};
  int worstElement = -1, worstKind = 0;
  bool worstOnMove = false;
  int pointsOver = 0;  // path points whose tool reaches past TOLERANCE
  int movesOver = 0;   // moves with a sampled position past TOLERANCE
  // Contacts of cutting paths outside the area (by more than TOLERANCE).
  int contacts = 0, outside = 0;
  double worstOutside = 0.0;
  V3 worstOutsideAt{};
  // Coverage: the largest distance of a reachable area point from the
  // contact lines (where they part most; reported, not judged), the most
  // material left (the scallop), and what the pitch leaves midway between
  // two paths on open floor: for a ball sqrt(R^2 + pitch^2 / 4) - R; for a
  // corner radius rc, nothing while pitch <= 2 (R - rc), else the distance
  // of the midpoint from the corner circle, sqrt(rc^2 + g^2) - rc with
  // g = pitch / 2 - (R - rc). A ball is allowed that everywhere; an upright
  // flat or bull-nose end, where a face slopes across its passes, what two
  // passes leave on the sample's plane (PlaneScallop).
  int coverSamples = 0;
  double worstGap = 0.0, worstScallop = 0.0, pitchScallop = 0.0;
  V3 worstGapAt{}, worstScallopAt{};
  // The most by which the material left exceeds what the pitch allows
  // there, where, and that allowance.
  double worstExcess = -std::numeric_limits<double>::infinity(), excessAllowed = 0.0;
  V3 worstExcessAt{};
  // Samples left higher than the pitch allows, and than the cusp height,
  // by more than TOLERANCE.
  int gapsOver = 0, scallopsOver = 0;
  // 5-axis postures. The points of element paths that are not cut, and
  // those of them whose axis is not (0, 0, 1); the most tilted of those
  // (radians), where, its axis as written, its element path.
  int restPoints = 0, restTilted = 0;
  double worstRestTilt = 0.0;
  V3 worstRestTiltAt{}, worstRestTiltAxis{};
  int worstRestTiltElement = -1;
  // The cutting points whose tool touches the part, and those of them that
  // do not stand along the normal at their contact; the one farthest past
  // what is allowed: its angle off the normal and that allowance (radians),
  // where, its tip's height above the skin, its element path; the highest
  // tip of all and where.
  // Those beside a concave fold are not judged (`folded`).
  int posedCuts = 0, offNormal = 0, folded = 0;
  double worstOffNormal = -std::numeric_limits<double>::infinity(), offNormalAllowed = 0.0;
  V3 worstOffNormalAt{};
  double worstOffNormalTip = 0.0;
  int worstOffNormalElement = -1;
  double worstTip = -std::numeric_limits<double>::infinity();
  V3 worstTipAt{};

  std::string Summary() const;
};

Report CheckPathFile(const std::string& bytes, const anacase::Part& part, const Options& o);

// The depth of the tool at reference point p with unit axis a into the
// part (negative: its clearance), and the part's point nearest its end.
double ToolDepth(const anacase::Part& part, const Tool& t, const V3& p, const V3& a,
                 V3* contact = nullptr);

// What two neighbouring straight passes of the tool leave on a plane of
// upward unit normal n, the most material left between them as the
// coverage measures it: the tool's axis a (unit), the passes along `pass`
// (projected onto the plane), `pitch` apart across them along the plane,
// or in plan with pitchInPlan. On a level face under an upright tool, and
// for a tool square to the face, the open floor's figure.
double PlaneScallop(const Tool& t, const V3& n, const V3& a, const V3& pass, double pitch,
                    bool pitchInPlan);

// Signed distance of p from the outline in plan: positive outside the
// area, negative inside.
double OutsideArea(const Area& area, double x, double y);

}  // namespace pathcheck
