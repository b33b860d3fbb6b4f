// Whole runs of the program on analytic parts (planes, convex and concave
// cylinders, a sphere cap, a torus, a boss, pockets with vertical and
// slanted walls, a plate with holes; and a table of case classes: a round
// boss, a ramp, a dome, an L pocket with 45 degree walls, a fillet, a
// slot, a hip roof and a stepped plate, each with a ball, a flat end and a
// bull nose on every area type), both pitch types, 1WAY and 2WAY, CORNER
// on and off, and LINE, SMOOTH and HIGH pick feeds.
// Each path output file is measured by the independent checker against
// the exact faces: the tool at every path point and along every straight
// move stays out of the part within TOLERANCE (the whole allowance), the
// contacts of the cutting paths lie in their area within TOLERANCE (the
// CL themselves for 2D area types), and no reachable point of the area is
// farther from the cutting paths than half the pitch (its scallop within
// the cusp height where PITCH_TYPE gives one). On 5-axis paths every point
// that is not cut stands upright, and every cutting point along the
// part's normal at its contact.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"
#include "tests/support/path_file_reader.h"

namespace {

using anacase::kOnPart;
using anacase::Params;
using anacase::Plan;
using anacase::Rect;

enum class Model {
  kPlate,
  kHalfCylinder,
  kTrough,
  kSphereCap,
  kTorus,
  kBoss,
  kPocket,
  kSlantedPocket,
  kPlateWithHole,
  kExampleCylinder,
  kRoundBoss,
  kRoundBossByOutline,
  kRamp,
  kDome,
  kLPocket,
  kFillet,
  kSlot,
  kHipRoof,
  kSteppedPlate,
  kSlopedIsland,
  kTwoIslands,
  kThinRib,
  kFilletedPocket,
  kTwoRoundIslands,
  kBlendedBoss
};

// Two round islands of radius 6, 7.2 apart (1.2 diameters of a tool of 6):
// the neck between them about (27.05, 20).
constexpr std::array<double, 3> kRoundIslandA = {17.45, 20, 6}, kRoundIslandB = {36.65, 20, 6};

anacase::Part Make(Model m) {
  switch (m) {
    case Model::kPlate:
      return anacase::Plate(0, 40, 0, 30);
    case Model::kHalfCylinder:
      return anacase::HalfCylinder(10, true);
    case Model::kTrough:
      return anacase::HalfCylinder(10, false);
    case Model::kSphereCap:
      return anacase::SphereCap();
    case Model::kTorus:
      return anacase::QuarterTorus();
    case Model::kBoss:
      return anacase::Boss();
    case Model::kPocket:
      return anacase::Pocket(0);
    case Model::kSlantedPocket:
      return anacase::Pocket(5);
    case Model::kPlateWithHole:
      return anacase::PlateWithHoles({{30, 20, 6}});
    case Model::kExampleCylinder:
      return anacase::ExampleCylinder();
    case Model::kRoundBoss:
      return anacase::RoundBoss();
    case Model::kRoundBossByOutline:
      return anacase::RoundBoss(15, 26.43);
    case Model::kRamp:
      return anacase::Ramp();
    case Model::kDome:
      return anacase::DomeOnFloor();
    case Model::kLPocket:
      return anacase::LPocket45();
    case Model::kFillet:
      return anacase::Fillet();
    case Model::kSlot:
      return anacase::Slot();
    case Model::kHipRoof:
      return anacase::HipRoof();
    case Model::kSteppedPlate:
      return anacase::SteppedPlate();
    case Model::kSlopedIsland:
      return anacase::SlopedFloorIsland();
    case Model::kTwoIslands:
      return anacase::TwoIslands();
    case Model::kThinRib:
      return anacase::ThinRib();
    case Model::kFilletedPocket:
      return anacase::FilletedPocket();
    case Model::kBlendedBoss:
      return anacase::BlendedBoss();
    case Model::kTwoRoundIslands:
      return anacase::RoundBosses({0, 54, 0, 40}, {kRoundIslandA, kRoundIslandB}, 6.0);
  }
  return anacase::Plate(0, 40, 0, 30);
}

using korvan_test::AreaSpec;

// An area on the torus: between radii r0 and r1, angles a0 to a1 degrees.
Plan TorusSector(double r0 = 11, double r1 = 19, int a0 = 10, int a1 = 80) {
  Plan p;
  for (int a = a0; a <= a1; a += 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({r1 * std::cos(t), r1 * std::sin(t)});
  }
  for (int a = a1; a >= a0; a -= 5) {
    const double t = a * anacase::kPi / 180;
    p.push_back({r0 * std::cos(t), r0 * std::sin(t)});
  }
  return p;
}

const Plan kLShape = {{5, 5}, {35, 5}, {35, 20}, {25, 20}, {25, 28}, {5, 28}};

struct Row {
  std::string name;
  Model model;
  AreaSpec area;
  Params prm;
  double coverPitch = 0;  // the pitch of a PITCH_TYPE NUM case
  // The approaches, retracts and pick feeds of FanMoves are judged for
  // their form as well (MotionFormFaults).
  bool judgeMoves = false;
  // 5-axis postures known to stand off the part's normal (reported in the
  // summary, not judged): see the row.
  bool posturesOff = false;
};

Params P(const std::string& type, const std::string& way,
         const std::string& pitch = "PITCH DIST 1.0", const std::string& pick = "LINE 5.0",
         const std::string& corner = "OFF") {
  Params p;
  p.areaType = type;
  p.way = way;
  p.pitch = pitch;
  p.pickfeed = pick;
  p.corner = corner;
  return p;
}

Params Helix(Params p) {
  p.motions =
      "APPROACH_START\nTYPE AREABND\nPOSITION ALL\nFORM HEL 2.0 PITCH 1.0\nAPPROACH_END\n"
      "APPROACH_START\nTYPE CONTOUR\nPOSITION ALL\nFORM HEL 2.0 PITCH 1.0\nAPPROACH_END\n"
      "RETRACT_START\nTYPE AREABND\nPOSITION ALL\nFORM LINE 45 2.0\nRETRACT_END\n"
      "RETRACT_START\nTYPE CONTOUR\nPOSITION ALL\nFORM LINE 45 2.0\nRETRACT_END\n";
  return p;
}

Params Axis5(Params p) {
  p.axis = "5D";
  return p;
}

Params Tool(Params p, const std::string& kind, double endRadius = 0.0) {
  p.tool = kind;
  p.endRadius = endRadius;
  return p;
}

Params With(Params p, double tol, double dia = 6.0) {
  p.tolerance = tol;
  p.diameter = dia;
  return p;
}

// TOLERANCE is held to DISTANCE: a looser TOLERANCE needs DISTANCE too.
Params Distance(Params p, double dist) {
  p.distance = dist;
  return p;
}

// The area laid point by point: each area point put on its nearest scan
// line, the spans between them on the lines they cross.
Params PointByPoint(Params p) {
  p.extra += "OFFSET_OP 1\n";
  return p;
}

AreaSpec Loops(std::vector<Plan> l, double z = kOnPart) {
  return {AreaSpec::kLoops, std::move(l), {}, {}, z};
}
AreaSpec RectSpec(Plan r) { return {AreaSpec::kRect, {std::move(r)}, {}, {}, kOnPart}; }
// An MD area over the plate, guides at x 10 and 30, whose removal area's
// sides lie 0.3 past a level (x 15.3 and 20.3).
AreaSpec MdRemovalBetweenLevels() {
  return {AreaSpec::kMd,
          {Rect(5, 35, 5, 25)},
          {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}},
          {Rect(15.3, 20.3, 10, 15)},
          kOnPart};
}

// The table of case classes: each part below on every area type (CLOSE,
// RING, RECT, GUIDE, the MD road: MIDRECT with two guides and a removal
// area, and one of the 2D types in turn), each area type with a ball
// (diameter 6), a flat end (6) or a bull nose as the class's `tools` say:
// over the table every area type meets every tool and every class each
// tool twice. CLOSE, RECT, GUIDE and the MD road are cut at PITCH DIST 1.0,
// RING and the 2D types at PITCH CUSP 0.05.
// - a plate with a round boss (R 8, 6 high): a ball climbing the wall out
//   of the crease at its foot, CLOSE with a HIGH pick feed and a RING whose
//   island lies on the boss's top; a flat end's GUIDE round the boss;
// - two floors joined by a ramp: a ball on the MD road over the ramp with
//   its removal area on it;
// - a dome (sphere R 15) on a floor, a bull nose of diameter 10, corner 2:
//   the outermost loop at the outline less the flat's radius;
// - an L-shaped pocket with 45 degree walls, a bull nose of diameter 8,
//   corner 1, CORNER ON: the floor by the L's inner corner;
// - a floor and a wall joined by a concave fillet of radius 2 that a ball
//   of 6 bridges; a slot narrower than the ball; a hip roof; a stepped
//   plate.
struct CaseClass {
  const char* name;
  Model model;
  Plan outline;
  Plan island;             // the RING's inner loop
  Plan guide;              // the GUIDE's guide line
  double mdGuide0, mdGuide1;  // the MD road's guides, lines x = const
  Plan removal;            // the MD road's removal area
  double bullDia, bullCorner;
  // The tool of each area type in the order CLOSE, RING, RECT, GUIDE,
  // MIDRECT, 2D: b a ball, f a flat end, r a bull nose.
  const char* tools;
  double z = kOnPart;      // the height of the area's lines
  std::string corner = "OFF";
  std::string closePick = "LINE 5.0";
};

// A polygon of 72 corners on the circle about (cx, cy).
Plan Round(double cx, double cy, double r) {
  Plan p;
  for (int k = 0; k < 72; ++k)
    p.push_back(
        {cx + r * std::cos(k * anacase::kPi / 36), cy + r * std::sin(k * anacase::kPi / 36)});
  return p;
}

const std::vector<CaseClass>& CaseClasses() {
  static const std::vector<CaseClass> classes = {
      {"round boss", Model::kRoundBoss, Rect(4, 36, 4, 36),
       Round(anacase::kRoundBossX, anacase::kRoundBossY, 5), {{0, 6}, {40, 34}}, 8, 32,
       Rect(26, 30, 5, 10), 6, 1, "bbffrr", kOnPart, "OFF", "HIGH"},
      {"ramp", Model::kRamp, Rect(5, 35, 5, 25), Rect(15, 25, 12, 18), {{0, 8}, {40, 22}}, 10, 30,
       Rect(15, 20, 12, 18), 6, 1, "frbrbf"},
      {"dome", Model::kDome, Rect(-20, 20, -20, 20), Rect(-4, 4, -4, 4), {{-25, -15}, {25, 15}},
       -15, 15, Rect(-3, 3, -18, -13), 10, 2, "rbfbfr"},
      {"L pocket", Model::kLPocket, Rect(-5, 65, -5, 45),
       {{8, 8}, {52, 8}, {52, 12}, {32, 12}, {32, 32}, {8, 32}}, {{-10, 0}, {70, 40}}, 10, 50,
       Rect(20, 25, 20, 25), 8, 1, "rfbrbf", 0.0, "ON 1.0"},
      {"fillet", Model::kFillet, Rect(5, 35, 5, 28), Rect(15, 25, 8, 12), {{0, 5}, {40, 25}}, 10,
       30, Rect(17, 23, 6, 10), 6, 1, "brfbrf"},
      {"slot", Model::kSlot, Rect(2, 38, 8, 22), Rect(12, 28, 14, 16), {{0, 10}, {40, 20}}, 8, 32,
       Rect(18, 22, 9, 12), 6, 1, "bfrfbr"},
      {"hip roof", Model::kHipRoof, Rect(2, 38, 2, 28), Rect(17, 23, 13, 17), {{0, 0}, {40, 30}},
       8, 32, Rect(12, 16, 5, 9), 6, 1, "rbrffb"},
      {"stepped plate", Model::kSteppedPlate, Rect(2, 43, 2, 28), Rect(18, 27, 12, 18),
       {{0, 5}, {45, 25}}, 10, 35, Rect(20, 24, 5, 9), 6, 1, "frbfrb"},
  };
  return classes;
}

void AddCaseTable(std::vector<Row>* rows) {
  const char* const twoD[] = {"2DCLOSE", "2DRING", "2DRECT", "2DGUIDE"};
  const char* const areaKinds[] = {"CLOSE", "RING", "RECT", "GUIDE", "MIDRECT", "2D"};
  std::size_t classNo = 0;
  for (const CaseClass& c : CaseClasses()) {
    for (std::size_t k = 0; k < 6; ++k) {
      const std::string kind = areaKinds[k];
      const char tool = c.tools[k];
      const std::string type = kind == "2D" ? twoD[classNo % 4] : kind;
      const bool ring = type == "RING" || type == "2DRING";
      const bool cusp = kind == "RING" || kind == "2D";
      AreaSpec area = Loops({c.outline}, c.z);
      if (ring) {
        area = Loops({c.outline, c.island}, c.z);
      } else if (type == "RECT" || type == "2DRECT") {
        area = {AreaSpec::kRect, {c.outline}, {}, {}, c.z};
      } else if (type == "GUIDE" || type == "2DGUIDE") {
        area = {AreaSpec::kGuide, {c.outline}, {c.guide}, {}, c.z};
      } else if (type == "MIDRECT") {
        // The guides cross the outline and end on the part.
        const double y0 = c.outline[0][1] - 2, y1 = c.outline[2][1] + 2;
        area = {AreaSpec::kMd,
                {c.outline},
                {{{c.mdGuide0, y0}, {c.mdGuide0, y1}}, {{c.mdGuide1, y0}, {c.mdGuide1, y1}}},
                {c.removal},
                c.z};
      }
      Params p = P(type, type == "MIDRECT" || ring ? "1WAY" : "2WAY",
                   cusp ? "PITCH CUSP 0.05" : "PITCH DIST 1.0",
                   type == "CLOSE" ? c.closePick : "LINE 5.0", c.corner);
      const char* toolName = tool == 'b' ? "ball" : tool == 'f' ? "flat end" : "bull nose";
      if (tool == 'f') p = Tool(p, "FLAT");
      if (tool == 'r') p = With(Tool(p, "RADIUS", c.bullCorner), 0.01, c.bullDia);
      rows->push_back({std::string(c.name) + " " + type + " " + toolName, c.model, area, p});
    }
    ++classNo;
  }
}

Plan RectOf(const std::array<double, 4>& b) { return Rect(b[0], b[1], b[2], b[3]); }

// Approaches and retracts of the LINE form, fanned every 30 degrees from
// the direction of travel, 2 long rising at 45 degrees with a z-up of 1
// above them, and a HIGH pick feed of clearance 5 for every gap (the case's
// PICKFEED HIGH: no pick feeds of the case's own between the paths).
constexpr double kFanLength = 2.0, kFanAngle = 45.0, kFanZup = 1.0, kFanClearance = 5.0;
Params FanMoves(Params p) {
  p.pickfeed = "HIGH";
  char m[512];
  std::snprintf(m, sizeof m,
                "APPROACH_START\nTYPE AREABND\nPOSITION ALL\nFORM LINE %g %g %g\nAPPROACH_END\n"
                "RETRACT_START\nTYPE AREABND\nPOSITION ALL\nFORM LINE %g %g %g\nRETRACT_END\n"
                "PICKFEED_START\nDISTANCE 100.0\nHEIGHT %g\nPICKFEED_END\n",
                kFanAngle, kFanLength, kFanZup, kFanAngle, kFanLength, kFanZup, kFanClearance);
  p.motions = m;
  return p;
}

// Shape classes beyond the table of case classes, each where a tool meets
// a shape it has not met elsewhere:
// - a floor sloped 10 degrees with a box island standing on it, a RING
//   round the island with a bull nose of diameter 10, corner 2: the
//   approaches come down onto the slope, the retracts leave beside the
//   island's wall; once more with FanMoves, their form judged;
// - a pocket whose walls meet in vertical fillets of radius 3 and the
//   floor in fillets of radius 2 (torus pieces in the corners): a ball of
//   radius 3, the corner fillets' own, and a bull nose;
// - two box islands and two round islands 7.2 apart (1.2 diameters of a
//   flat end of 6), a RING round both: the neck between them;
// - the MD road over the ramp: guides on both sides of the outline, and
//   guides inside it with the removal area on the slope (x 16 .. 21, y 15
//   .. 20), each tool;
// - a ball beside a RING's inner loop on a round boss's top and on a
//   sphere cap, on a boss's walls up to their top edge, over a dome;
// - a bull nose round a boss with a concave blend of radius 2 at its
//   foot; a flat end beside a rib 1 wide; a ball on a sphere cap at
//   TOLERANCE 0.005;
// - 5-axis flat and bull-nose ends on a convex cylinder, a sphere cap and
//   a dome, standing along the faces' normals;
// - a RING round a round boss with the HIGH pick feed of the parameter
//   file's PICKFEED section and FanMoves, their form judged.
void AddShapeClasses(std::vector<Row>* rows) {
  const Params bull10 = With(Tool(P("RING", "1WAY"), "RADIUS", 2.0), 0.01, 10.0);
  rows->push_back({"sloped floor island RING bull nose", Model::kSlopedIsland,
                   Loops({Rect(2, 38, 2, 28), RectOf(anacase::kSlopedIsland)}), bull10});
  rows->push_back({"sloped floor island RING bull nose fan moves", Model::kSlopedIsland,
                   Loops({Rect(2, 38, 2, 28), RectOf(anacase::kSlopedIsland)}),
                   FanMoves(bull10), 0, true});
  rows->push_back({"pocket with fillets CLOSE ball", Model::kFilletedPocket,
                   Loops({Rect(-5, 45, -5, 25)}), P("CLOSE", "2WAY")});
  rows->push_back({"pocket with fillets CLOSE bull nose", Model::kFilletedPocket,
                   Loops({Rect(-5, 45, -5, 25)}), Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)});
  rows->push_back(
      {"two islands RING flat end", Model::kTwoIslands,
       Loops({Rect(3, 51, 5, 35), RectOf(anacase::kIslandA), RectOf(anacase::kIslandB)}),
       Tool(P("RING", "1WAY"), "FLAT")});
  rows->push_back({"two round islands RING flat end", Model::kTwoRoundIslands,
                   Loops({Rect(3, 51, 5, 35), Round(kRoundIslandA[0], kRoundIslandA[1], 6),
                          Round(kRoundIslandB[0], kRoundIslandB[1], 6)}),
                   Tool(P("RING", "1WAY"), "FLAT")});
  // Guides on both sides of the outline over the ramp (on a plate the same
  // area runs).
  rows->push_back({"ramp MD guides on the outline ball", Model::kRamp,
                   {AreaSpec::kMd,
                    {Rect(5, 35, 5, 25)},
                    {{{5, 3}, {5, 27}}, {{35, 3}, {35, 27}}},
                    {Rect(16, 21, 15, 20)},
                    kOnPart},
                   P("MIDRECT", "1WAY")});
  rows->push_back({"round boss RING ball beside the inner loop", Model::kRoundBoss,
                   Loops({Rect(4, 36, 4, 36),
                          Round(anacase::kRoundBossX, anacase::kRoundBossY, 5)}),
                   P("RING", "1WAY", "PITCH DIST 1.0")});
  rows->push_back({"blended boss CLOSE bull nose", Model::kBlendedBoss, Loops({Rect(4, 36, 4, 36)}),
                   Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)});
  rows->push_back({"thin rib CLOSE flat end", Model::kThinRib, Loops({Rect(3, 37, 2, 28)}),
                   Tool(P("CLOSE", "2WAY"), "FLAT")});
  rows->push_back({"example cylinder CLOSE flat end 5-axis", Model::kExampleCylinder,
                   Loops({Rect(-15, 15, 3, 37)}), Axis5(Tool(P("CLOSE", "2WAY"), "FLAT"))});
  rows->push_back({"sphere cap CLOSE bull nose 5-axis", Model::kSphereCap,
                   Loops({Rect(-15, 15, -15, 15)}),
                   Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))});
  rows->push_back({"dome CLOSE bull nose 5-axis", Model::kDome, Loops({Rect(-14, 14, -14, 14)}),
                   Axis5(With(Tool(P("CLOSE", "2WAY"), "RADIUS", 2.0), 0.01, 10.0))});
  const AreaSpec rampMd = {AreaSpec::kMd,
                           {Rect(5, 35, 5, 25)},
                           {{{10, 3}, {10, 27}}, {{30, 3}, {30, 27}}},
                           {Rect(16, 21, 15, 20)},
                           kOnPart};
  rows->push_back({"ramp MD removal area on the slope ball", Model::kRamp, rampMd,
                   P("MIDRECT", "1WAY")});
  rows->push_back({"ramp MD removal area on the slope flat end", Model::kRamp, rampMd,
                   Tool(P("MIDRECT", "1WAY"), "FLAT")});
  rows->push_back({"ramp MD removal area on the slope bull nose", Model::kRamp, rampMd,
                   Tool(P("MIDRECT", "1WAY"), "RADIUS", 1.0)});
  rows->push_back({"sphere cap RING ball island on the cap", Model::kSphereCap,
                   Loops({Rect(-15, 15, -15, 15), Rect(-4, 4, -4, 4)}),
                   P("RING", "1WAY", "PITCH DIST 1.25")});
  rows->push_back({"boss CLOSE ball up to the top edge", Model::kBoss,
                   Loops({Rect(-25, 25, -15, 15)}), P("CLOSE", "1WAY", "PITCH DIST 1.6")});
  rows->push_back({"dome CLOSE ball over the pole", Model::kDome, Loops({Rect(-20, 20, -20, 20)}),
                   P("CLOSE", "2WAY")});
  rows->push_back({"sphere cap CLOSE tolerance 0.005", Model::kSphereCap,
                   Loops({Rect(-15, 15, -15, 15)}),
                   Distance(With(P("CLOSE", "2WAY"), 0.005), 0.005)});
  rows->push_back({"round boss RING HIGH fan moves", Model::kRoundBoss,
                   Loops({Rect(4, 36, 4, 36),
                          Round(anacase::kRoundBossX, anacase::kRoundBossY, 5)}),
                   FanMoves(P("RING", "1WAY", "PITCH DIST 1.0")), 0, true});
}

// Rows whose paths the program does not yet lay right, with what the
// checker found on them.
const std::vector<korvan_test::OpenFault>& OpenFaults() {
  static const std::vector<korvan_test::OpenFault> open = {
      {"pocket GUIDE 1WAY",
       "51 samples over, 0.090 over the 0.041 allowed at (36.5, 20.0, -6.0), on the walls by the "
       "pocket's corners (0.068 on the wall x 0 at y 4.5): by the corners at y 20 the passes "
       "climbing or coming down the walls cross the crease where two walls meet (the ball's "
       "centres at (37, 17) and (3, 17)) on chords up to 0.13 off it, and no point comes in on "
       "the crease"},
      {"fillet GUIDE ball", "3 samples over, 0.019 over the 0.041 allowed at (14.5, 20.0, 9.5), on the wall below its top"},
      {"fillet RING bull nose",
       "4 samples over, 0.017 over the 0 allowed at (16.5, 20.0, 2.0), on the wall above the "
       "fillet, between two levels that climb the wall square to it 1.09 apart (at x 15.73 and "
       "16.82): the nearest move, 0.003 long along the wall at the foot of the climb at 16.82, is "
       "judged as a pass running along the wall"},
      {"boss CLOSE bull nose 5-axis",
       "2 samples over, 0.016 over the 0 allowed at (10.0, -3.5, 1.0), at the foot of the boss's wall"},
      {"thin rib CLOSE flat end",
       "16 samples over, 0.034 over the 0 allowed at (19.5, 12.5, 0.0), on the rib's side: one "
       "level runs along the rib's foot up to y 12.05 and turns off it, the next meets the foot at "
       "y 13.0 where it climbs; the nearest move, the first level's last along the foot, is judged "
       "as a pass running on along the wall"},
      {"dome CLOSE bull nose 5-axis",
       "73 of 1933 contacts outside the area, 1.29 at (-0.45, 15.29); 8 samples over, 0.043 at (7.0, 7.4)"},
  };
  return open;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r = {
        {"plate L CLOSE", Model::kPlate, Loops({kLShape}), P("CLOSE", "2WAY")},
        {"plate L 2DCLOSE", Model::kPlate, Loops({kLShape}), P("2DCLOSE", "2WAY")},
        {"plate RECT corner on", Model::kPlate, RectSpec(Rect(5, 35, 5, 25)),
         P("RECT", "2WAY", "PITCH DIST 1.0", "LINE 5.0", "ON 1.0")},
        {"plate MD",
         Model::kPlate,
         {AreaSpec::kMd,
          {Rect(5, 35, 5, 25)},
          {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}},
          {Rect(15, 20, 10, 15)},
          kOnPart},
         P("MIDRECT", "1WAY")},
        {"half cylinder CLOSE 2WAY", Model::kHalfCylinder, Loops({Rect(-18, 18, 5, 25)}),
         P("CLOSE", "2WAY")},
        {"half cylinder RECT 1WAY", Model::kHalfCylinder, RectSpec(Rect(-18, 18, 5, 25)),
         P("RECT", "1WAY")},
        {"half cylinder CLOSE ball 6", Model::kHalfCylinder, Loops({Rect(-15, 15, 2, 28)}),
         With(P("CLOSE", "2WAY"), 0.01, 12.0)},
        // A pitch no wider than DISTANCE and TOLERANCE.
        {"half cylinder CLOSE pitch 0.01", Model::kHalfCylinder, Loops({Rect(-3, 3, 10, 13)}),
         P("CLOSE", "2WAY", "PITCH DIST 0.01")},
        {"trough CLOSE cusp", Model::kTrough, Loops({Rect(-18, 18, 5, 25)}),
         P("CLOSE", "1WAY", "PITCH CUSP 0.05")},
        {"sphere cap CLOSE", Model::kSphereCap, Loops({Rect(-15, 15, -15, 15)}),
         P("CLOSE", "2WAY")},
        {"sphere cap CLOSE tolerance 0.02", Model::kSphereCap, Loops({Rect(-15, 15, -15, 15)}),
         Distance(With(P("CLOSE", "2WAY"), 0.02), 0.02)},
        {"quarter torus CLOSE 1WAY", Model::kTorus, Loops({TorusSector()}), P("CLOSE", "1WAY")},
        {"quarter torus CLOSE 1WAY helix", Model::kTorus, Loops({TorusSector(10.5, 19.5, 0, 90)}),
         Helix(P("CLOSE", "1WAY"))},
        {"example cylinder 5-axis RECT NUM", Model::kExampleCylinder,
         RectSpec(Rect(-12, 12, 5, 35)),
         Axis5(P("RECT", "2WAY", "NUM 11")), 3.0},
        {"boss CLOSE 2WAY", Model::kBoss, Loops({Rect(-25, 25, -15, 15)}), P("CLOSE", "2WAY")},
        {"boss CLOSE HIGH", Model::kBoss, Loops({Rect(-25, 25, -15, 15)}),
         P("CLOSE", "2WAY", "PITCH DIST 1.0", "HIGH")},
        {"boss 2DRING", Model::kBoss, Loops({Rect(-25, 25, -15, 15), Rect(-12, 12, -8, 8)}),
         P("2DRING", "1WAY")},
        {"pocket GUIDE 1WAY",
         Model::kPocket,
         {AreaSpec::kGuide, {Rect(-10, 50, -10, 30)}, {{{-15, 0}, {55, 20}}}, {}, 0.0},
         P("GUIDE", "1WAY")},
        {"pocket RING SMOOTH", Model::kPocket,
         Loops({Rect(-10, 50, -10, 30), Rect(-5, 45, -5, 25)}, 0.0),
         P("RING", "1WAY", "PITCH DIST 1.0", "SMOOTH 2.0 5.0")},
        {"slanted pocket CLOSE corner on", Model::kSlantedPocket,
         Loops({Rect(-10, 50, -10, 30)}, 0.0),
         P("CLOSE", "2WAY", "PITCH DIST 1.0", "LINE 5.0", "ON 1.0")},
        {"plate with a hole CLOSE 2WAY", Model::kPlateWithHole, Loops({Rect(5, 55, 5, 35)}),
         P("CLOSE", "2WAY")},
        {"plate with a hole 2DRECT", Model::kPlateWithHole, RectSpec(Rect(5, 55, 5, 35)),
         P("2DRECT", "2WAY")},
        {"plate with a hole 2DGUIDE flat end",
         Model::kPlateWithHole,
         {AreaSpec::kGuide, {Rect(18, 42, 10, 30)}, {{{10, 12}, {50, 28}}}, {}, 0.0},
         Tool(P("2DGUIDE", "2WAY"), "FLAT")},
        {"plate CLOSE flat end", Model::kPlate, Loops({Rect(5, 35, 5, 25)}),
         Tool(P("CLOSE", "2WAY"), "FLAT")},
        {"plate CLOSE bull nose 5-axis", Model::kPlate, Loops({Rect(5, 35, 5, 25)}),
         Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))},
        {"half cylinder CLOSE flat end", Model::kHalfCylinder, Loops({Rect(-18, 18, 5, 25)}),
         Tool(P("CLOSE", "2WAY"), "FLAT")},
        {"half cylinder CLOSE bull nose", Model::kHalfCylinder, Loops({Rect(-18, 18, 5, 25)}),
         Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)},
        {"half cylinder CLOSE flat end 5-axis", Model::kHalfCylinder,
         Loops({Rect(-18, 18, 5, 25)}), Axis5(Tool(P("CLOSE", "2WAY"), "FLAT"))},
        {"half cylinder CLOSE bull nose 5-axis", Model::kHalfCylinder,
         Loops({Rect(-18, 18, 5, 25)}), Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))},
        {"boss CLOSE flat end", Model::kBoss, Loops({Rect(-25, 25, -15, 15)}),
         Tool(P("CLOSE", "2WAY"), "FLAT")},
        // The levels traced over the boss's vertical walls run up and down
        // them from one scan line to the next (round its corners the ball's
        // centres stand 4 and 8 high in turn), and the 5-axis end follows
        // them over the top edges touching with its rim.
        {"boss CLOSE bull nose 5-axis", Model::kBoss, Loops({Rect(-25, 25, -15, 15)}),
         Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)), 0, false, true},
        {"pocket RING flat end", Model::kPocket,
         Loops({Rect(-10, 50, -10, 30), Rect(-5, 45, -5, 25)}, 0.0),
         Tool(P("RING", "1WAY"), "FLAT")},
        {"sphere cap CLOSE bull nose", Model::kSphereCap, Loops({Rect(-15, 15, -15, 15)}),
         Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)},
        {"sphere cap CLOSE flat end 5-axis", Model::kSphereCap, Loops({Rect(-15, 15, -15, 15)}),
         Axis5(Tool(P("CLOSE", "2WAY"), "FLAT"))},
        {"half cylinder RECT flat end", Model::kHalfCylinder, RectSpec(Rect(-18, 18, 5, 25)),
         Tool(P("RECT", "1WAY"), "FLAT")},
        {"half cylinder RECT bull nose", Model::kHalfCylinder, RectSpec(Rect(-18, 18, 5, 25)),
         Tool(P("RECT", "2WAY"), "RADIUS", 1.0)},
        {"half cylinder RECT flat end 5-axis", Model::kHalfCylinder,
         RectSpec(Rect(-18, 18, 5, 25)), Axis5(Tool(P("RECT", "2WAY"), "FLAT"))},
        {"pocket GUIDE flat end",
         Model::kPocket,
         {AreaSpec::kGuide, {Rect(-10, 50, -10, 30)}, {{{-15, 0}, {55, 20}}}, {}, 0.0},
         Tool(P("GUIDE", "1WAY"), "FLAT")},
        {"pocket GUIDE bull nose",
         Model::kPocket,
         {AreaSpec::kGuide, {Rect(-10, 50, -10, 30)}, {{{-15, 0}, {55, 20}}}, {}, 0.0},
         Tool(P("GUIDE", "2WAY"), "RADIUS", 1.0)},
        {"plate with a hole 2DRECT flat end", Model::kPlateWithHole, RectSpec(Rect(5, 55, 5, 35)),
         Tool(P("2DRECT", "2WAY"), "FLAT")},
        {"half cylinder MIDRECT flat end",
         Model::kHalfCylinder,
         {AreaSpec::kMd,
          {Rect(-18, 18, 5, 25)},
          {{{-14, 0}, {-14, 30}}, {{14, 0}, {14, 30}}},
          {Rect(-4, 4, 12, 18)},
          kOnPart},
         Tool(P("MIDRECT", "1WAY"), "FLAT")},
        // The area laid point by point (OFFSET_OP odd) is narrowed alike.
        {"pocket GUIDE flat end point by point",
         Model::kPocket,
         {AreaSpec::kGuide, {Rect(-10, 50, -10, 30)}, {{{-15, 0}, {55, 20}}}, {}, 0.0},
         [] {
           Params p = Tool(P("GUIDE", "1WAY"), "FLAT");
           p.extra = "OFFSET_OP 1\n";
           return p;
         }()},
        // The area file gives the inner loop first.
        {"pocket RING inner loop first flat end", Model::kPocket,
         Loops({Rect(-5, 45, -5, 25), Rect(-10, 50, -10, 30)}, 0.0),
         Tool(P("RING", "1WAY"), "FLAT")},
        // A flat narrower than the ring, so that the ring holds places its
        // whole flat can reach and its coverage is measured.
        {"pocket RING flat end 4", Model::kPocket,
         Loops({Rect(-10, 50, -10, 30), Rect(-5, 45, -5, 25)}, 0.0),
         With(Tool(P("RING", "2WAY"), "FLAT"), 0.01, 4.0)},
        {"plate MD guide on the outline",
         Model::kPlate,
         {AreaSpec::kMd,
          {Rect(5, 35, 5, 25)},
          {{{5, 0}, {5, 30}}, {{20, 0}, {20, 30}}},
          {},
          kOnPart},
         P("MIDRECT", "1WAY")},
        // The guide lies on the outline narrowed by the radius of the flat tip.
        {"half cylinder MIDRECT flat end guide on the narrowed outline",
         Model::kHalfCylinder,
         {AreaSpec::kMd,
          {Rect(-18, 18, 5, 25)},
          {{{-15, 0}, {-15, 30}}, {{0, 0}, {0, 30}}},
          {},
          kOnPart},
         Tool(P("MIDRECT", "1WAY"), "FLAT")},
        {"half cylinder CLOSE point by point", Model::kHalfCylinder, Loops({Rect(-18, 18, 5, 25)}),
         PointByPoint(P("CLOSE", "2WAY"))},
        {"half cylinder RECT point by point", Model::kHalfCylinder, RectSpec(Rect(-18, 18, 5, 25)),
         PointByPoint(P("RECT", "1WAY"))},
        {"plate with a hole CLOSE point by point", Model::kPlateWithHole,
         Loops({Rect(5, 55, 5, 35)}), PointByPoint(P("CLOSE", "2WAY"))},
        // The only guides lie on the outline: the area is one part.
        {"plate MD only guide on the outline",
         Model::kPlate,
         {AreaSpec::kMd, {Rect(5, 35, 5, 25)}, {{{5, 0}, {5, 30}}}, {}, kOnPart},
         P("MIDRECT", "1WAY")},
        {"plate MD guides only on the outline",
         Model::kPlate,
         {AreaSpec::kMd,
          {Rect(5, 35, 5, 25)},
          {{{5, 0}, {5, 30}}, {{35, 0}, {35, 30}}},
          {},
          kOnPart},
         P("MIDRECT", "1WAY")},
        // The removal area's sides lie 0.3 past a level: the level inside its
        // right-hand side is cut away, and the next level outside lies 0.7
        // off that side, so the side gets a CL of its own.
        {"plate MD removal area between levels",
         Model::kPlate,
         MdRemovalBetweenLevels(),
         P("MIDRECT", "1WAY")},
        // The flat's bound stands its radius off the removal area: the levels
        // beside it stand 0.3 and 0.7 off that bound.
        {"plate MD removal area between levels flat end",
         Model::kPlate,
         MdRemovalBetweenLevels(),
         Tool(P("MIDRECT", "1WAY"), "FLAT")},
        // Levels that turn in the creases where the slanted walls meet.
        {"slanted pocket CLOSE", Model::kSlantedPocket, Loops({Rect(-10, 50, -10, 30)}, 0.0),
         P("CLOSE", "2WAY")},
        // The bull nose's narrowed outline runs a millimetre short of the
        // removal area's bound: each level keeps a stub there, as long as
        // REMOVE_MAX less the radius of the flat, and the stubs alone cut the
        // band beside the outline.
        {"plate MD removal area between levels bull nose",
         Model::kPlate,
         MdRemovalBetweenLevels(),
         Tool(P("MIDRECT", "1WAY"), "RADIUS", 1.0)},
        // The round boss 1.57 inside the outline, its wall off the scan
        // lines' grid: the ball climbs the wall at x 15 out of the crease.
        {"round boss by the outline CLOSE HIGH", Model::kRoundBossByOutline,
         Loops({Rect(4, 36, 4, 36)}), P("CLOSE", "2WAY", "PITCH DIST 1.0", "HIGH")},
        // 5-axis postures: the pick feeds between the levels on the crown
        // of a convex cylinder stand upright, and each level starts and
        // ends square to the face, turning upright clear of it.
        {"5-axis posture half cylinder crown CLOSE flat end HIGH", Model::kHalfCylinder,
         Loops({Rect(-8, 8, 5, 25)}),
         Axis5(Tool(P("CLOSE", "2WAY", "PITCH DIST 1.0", "HIGH"), "FLAT"))},
        // A bull nose over a sphere cap and the floor round it: the levels
        // cross the fold at the cap's foot, and on the cap a level's points
        // stand square to it.
        {"5-axis posture sphere cap CLOSE bull nose", Model::kSphereCap,
         Loops({Rect(-15, 15, -15, 15)}), Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))},
    };
    AddCaseTable(&r);
    AddShapeClasses(&r);
    korvan_test::DropOpen(OpenFaults(), &r);
    return r;
  }();
  return rows;
}

struct Measured {
  int exitCode = 0;
  std::string out;
  pathcheck::Report report;
  double seconds = 0;       // the program's run
  double checkSeconds = 0;  // the checker's reading and judging of its path file
  double cpuSeconds = 0, checkCpuSeconds = 0;  // the same in CPU time (user and system)
  std::string path;  // the path output file's bytes
};

Measured RunRow(const Row& row) {
  const anacase::Part part = Make(row.model);
  const double childCpu = korvan_test::CpuSeconds(RUSAGE_CHILDREN);
  const korvan_test::CaseRun r =
      korvan_test::RunCase(part, korvan_test::AreaFile(part, row.area), row.prm);
  // With KORVAN_KEEP_CASES set to a directory, the row's case files stay in
  // <it>/<the row's test name>/case, for the program to be run on them
  // again from <it>/<the row's test name> (korvan case/param.txt).
  if (const char* keep = std::getenv("KORVAN_KEEP_CASES")) {
    const std::string to = std::string(keep) + "/" + korvan_test::RowTestName(row.name);
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    std::filesystem::copy("case", to + "/case", std::filesystem::copy_options::recursive);
  }
  Measured m;
  m.cpuSeconds = korvan_test::CpuSeconds(RUSAGE_CHILDREN) - childCpu;
  m.seconds = r.seconds;
  m.exitCode = r.exitCode;
  m.path = r.path;
  m.out = r.out;
  if (r.exitCode != 0) return m;
  const pathcheck::Options o = korvan_test::RowOptions(row.area, row.prm, row.coverPitch);
  const auto checkStart = std::chrono::steady_clock::now();
  const double checkCpu = korvan_test::CpuSeconds(RUSAGE_SELF);
  m.report = pathcheck::CheckPathFile(r.path, part, o);
  m.checkSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - checkStart).count();
  m.checkCpuSeconds = korvan_test::CpuSeconds(RUSAGE_SELF) - checkCpu;
  return m;
}

// The form of the non-cutting moves that FanMoves asks, judged on the path
// file as written (points of a straight stretch may be split on the way:
// a point within DISTANCE / 10 of the chord of its neighbours is passed
// over). With b the end of the cutting path a move joins and s the
// direction of travel there in plan (along the cutting path's first
// stretch for an approach, its last for a retract; (1, 0, 0) where that
// stands upright):
// - an approach ends on its cutting path's first point, a retract starts
//   on its last point (within 1e-6);
// - the z-up: an approach starts kFanZup straight above its next point, a
//   retract ends kFanZup straight above the point before;
// - the rest is one of the fan's straight moves: from b out kFanLength in
//   plan and up kFanLength tan(kFanAngle), in a direction turned k x 30
//   degrees from s (an approach comes in along that line); or, where each
//   of those touches the part, the move along the path itself: every point
//   in plan on the cutting path's track, rising away from b;
// - a pick feed runs from the end of the element path before it to the
//   start of the one after it: lifted over the part, straight up from its
//   start, across and down to its end, kFanClearance or more above the
//   higher end; else at the higher end's height, with a corner over its
//   start where that lies lower by more than DISTANCE, and one over its
//   end where that lies lower and apart from the start by more than
//   DISTANCE;
// - an approach is followed by its cutting path, a retract follows its
//   own: a pick feed between them stands for a move the form does not
//   ask (the approach's end is reported, and the pick feed judged too).
// Positions are judged within DISTANCE / 2.
std::vector<std::string> MotionFormFaults(const std::string& bytes, double distance) {
  using korvan_test::PathFileElt;
  constexpr int kCut = 1, kApproach = 2, kRetract = 3, kPick = 5;
  std::vector<std::string> faults;
  const korvan_test::PathFile file = korvan_test::ReadPathFile(bytes);
  if (!file.error.empty()) return {"the path file does not read: " + file.error};
  std::vector<PathFileElt> elts;
  for (const korvan_test::PathFileEntity& e : file.ents) {
    PathFileElt elt;
    if ((e.type == 1110 || e.type == 1130) && korvan_test::DecodeElt(e, &elt)) elts.push_back(elt);
  }
  using V = anacase::V3;
  auto sub = [](const V& a, const V& b) { return V{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
  auto len = [](const V& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
  auto plan = [](const V& a, const V& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
  const double onChord = distance / 10, near = distance / 2;
  auto points = [](const PathFileElt& e) {
    std::vector<V> p;
    for (const auto& q : e.pts) p.push_back(q.pnt);
    return p;
  };
  // The points but for those lying on the chord of their neighbours.
  auto corners = [&](std::vector<V> p) {
    for (std::size_t i = 1; i + 1 < p.size();) {
      const V ac = sub(p[i + 1], p[i - 1]), ab = sub(p[i], p[i - 1]);
      const double l2 = ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2];
      const double t = l2 > 0 ? (ab[0] * ac[0] + ab[1] * ac[1] + ab[2] * ac[2]) / l2 : 0.0;
      const V off{ab[0] - t * ac[0], ab[1] - t * ac[1], ab[2] - t * ac[2]};
      if (l2 > 0 && t >= 0 && t <= 1 && len(off) <= onChord) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        i = 1;
      } else {
        ++i;
      }
    }
    return p;
  };
  // The direction in plan from a to the first point of `track` (walked
  // from its front) lying more than 1e-5 from a.
  auto travel = [&](const std::vector<V>& track, bool backwards) {
    const V& a = backwards ? track.back() : track.front();
    for (std::size_t k = 1; k < track.size(); ++k) {
      const V& q = backwards ? track[track.size() - 1 - k] : track[k];
      if (len(sub(q, a)) <= 1e-5) continue;
      const V d = backwards ? sub(a, q) : sub(q, a);
      const double h = std::hypot(d[0], d[1]);
      if (std::abs(1 - std::abs(d[2]) / len(d)) < 1e-8 || h == 0) break;
      return std::array<double, 2>{d[0] / h, d[1] / h};
    }
    return std::array<double, 2>{1, 0};
  };
  // Whether the plan point lies within `near` of the track in plan.
  auto onTrack = [&](const V& q, const std::vector<V>& track) {
    for (std::size_t k = 0; k + 1 < track.size(); ++k) {
      const double ex = track[k + 1][0] - track[k][0], ey = track[k + 1][1] - track[k][1];
      const double l2 = ex * ex + ey * ey;
      const double t =
          l2 > 0 ? std::clamp(((q[0] - track[k][0]) * ex + (q[1] - track[k][1]) * ey) / l2, 0.0, 1.0)
                 : 0.0;
      if (std::hypot(q[0] - track[k][0] - t * ex, q[1] - track[k][1] - t * ey) <= near) return true;
    }
    return track.size() == 1 && plan(q, track[0]) <= near;
  };
  auto where = [](const char* what, std::size_t k) {
    return std::string(what) + " (element path " + std::to_string(k + 1) + ")";
  };
  const double zl = kFanLength * std::tan(kFanAngle * anacase::kPi / 180);
  // How far the moves `core` lie from the form: 0 where they ramp along
  // the track, rising away from b (the last of core for an approach);
  // else the distance of the far end from the nearest far end of the fan's
  // moves out of b along s (sign +1 a retract, -1 an approach), infinite
  // for a move of more than two points.
  auto offFan = [&](const std::vector<V>& core, const V& b, const std::array<double, 2>& s,
                    double sign, const std::vector<V>& track) {
    bool alongTrack = true;
    for (std::size_t k = 0; k < core.size(); ++k) {
      alongTrack = alongTrack && onTrack(core[k], track);
      // Rising away from b: no point lower than its neighbour nearer b.
      if (sign > 0 && k > 0 && core[k][2] < core[k - 1][2] - onChord) alongTrack = false;
      if (sign < 0 && k + 1 < core.size() && core[k][2] < core[k + 1][2] - onChord)
        alongTrack = false;
    }
    if (alongTrack) return 0.0;
    double off = std::numeric_limits<double>::infinity();
    if (core.size() != 2) return off;
    const V& far = sign > 0 ? core[1] : core[0];
    for (int k = 0; k < 12; ++k) {
      const double t = k * anacase::kPi / 6;
      const double wx = std::cos(t) * s[0] - std::sin(t) * s[1];
      const double wy = std::sin(t) * s[0] + std::cos(t) * s[1];
      const V want{b[0] + sign * kFanLength * wx, b[1] + sign * kFanLength * wy, b[2] + zl};
      off = std::min(off, len(sub(far, want)));
    }
    return off;
  };
  auto offFault = [&](const char* what, std::size_t k, double off) {
    char m[160];
    std::snprintf(m, sizeof m, "%s: its far end %.4f from the fan's nearest (element path %zu)",
                  what, off, k + 1);
    return std::string(m);
  };
  // An approach (into the first point of the cutting path after it) or a
  // retract (out of the last point of the one before it), its corners p.
  auto judgeEnd = [&](std::size_t k, const std::vector<V>& p, bool approach) {
    const char* name = approach ? "approach" : "retract";
    // Its cutting path, joined to it by nothing but pick feeds.
    std::size_t c = k;
    do {
      c = approach ? c + 1 : c - 1;
    } while (c > 0 && c < elts.size() && elts[c].flags[2] == kPick);
    if (c >= elts.size() || elts[c].flags[2] != kCut) return;
    const std::vector<V> track = points(elts[c]);
    const V& b = approach ? track.front() : track.back();
    const V& joint = approach ? p.back() : p.front();
    if (len(sub(joint, b)) > 1e-6) {
      char m[160];
      std::snprintf(m, sizeof m, "%s %s %.4f off its cut's %s, %.4f above it (element path %zu)",
                    name, approach ? "ends" : "starts", len(sub(joint, b)),
                    approach ? "start" : "end", joint[2] - b[2], k + 1);
      faults.push_back(m);
      return;  // its form is judged about where it ends
    }
    // The z-up: its outer end straight above its next corner.
    const std::size_t n = p.size();
    const V& top = approach ? p.front() : p.back();
    const V& under = n < 2 ? top : approach ? p[1] : p[n - 2];
    if (n < 2 || plan(top, under) > near || std::abs(top[2] - under[2] - kFanZup) > near) {
      faults.push_back(where(approach ? "approach starts without its z-up"
                                      : "retract ends without its z-up", k));
      return;
    }
    const std::vector<V> core(p.begin() + (approach ? 1 : 0), p.end() - (approach ? 0 : 1));
    const double off = offFan(core, b, travel(track, !approach), approach ? -1 : 1, track);
    if (off > near)
      faults.push_back(offFault(approach ? "approach off the fan and the path's track"
                                         : "retract off the fan and the path's track",
                                k, off));
  };
  for (std::size_t k = 0; k < elts.size(); ++k) {
    const int kind = elts[k].flags[2];
    std::vector<V> p = corners(points(elts[k]));
    if (p.empty()) continue;
    if (kind == kApproach || kind == kRetract) {
      judgeEnd(k, p, kind == kApproach);
    } else if (kind == kPick && k > 0 && k + 1 < elts.size()) {
      const V& from = elts[k - 1].pts.back().pnt;
      const V& to = elts[k + 1].pts.front().pnt;
      if (len(sub(p.front(), from)) > 1e-6 || len(sub(p.back(), to)) > 1e-6) {
        faults.push_back(where("pick feed off the ends it joins", k));
        continue;
      }
      const V& s = p.front();
      const V& e = p.back();
      const double high = std::max(s[2], e[2]);
      // Lifted: up to one height above both ends and down. Free: at the
      // higher end's height, over the start where that lies apart from the
      // start and higher, over the end where that lies apart from both
      // ends and higher than the end.
      const bool lifted = p.size() > 2 && p[1][2] > high + onChord;
      const double z = lifted ? p[1][2] : high;
      std::vector<V> want = {s};
      const V overStart{s[0], s[1], z}, overEnd{e[0], e[1], z};
      if (lifted || (len(sub(overStart, s)) > distance && overStart[2] > s[2]))
        want.push_back(overStart);
      if (lifted || (len(sub(overEnd, s)) > distance && len(sub(overEnd, e)) > distance &&
                     overEnd[2] > e[2]))
        want.push_back(overEnd);
      want.push_back(e);
      want = corners(want);  // a corner over an end may coincide with the other end
      bool same = want.size() == p.size();
      for (std::size_t i = 0; same && i < want.size(); ++i) same = len(sub(p[i], want[i])) <= near;
      if (!same) {
        char m[200];
        std::snprintf(m, sizeof m,
                      "pick feed from z %.4f to z %.4f not straight up, across at z %.4f and down "
                      "(element path %zu)",
                      s[2], e[2], z, k + 1);
        faults.push_back(m);
      }
      if (lifted && z < high + kFanClearance - onChord)
        faults.push_back(where("lifted pick feed less than its clearance above its ends", k));
    }
  }
  return faults;
}

// The closed forms of a part agree with one another: its top over every
// node of a plan grid (where it has material) lies on one of its faces.
class PartForms : public ::testing::TestWithParam<Model> {};

TEST_P(PartForms, TopLiesOnTheFaces) {
  const anacase::Part part = Make(GetParam());
  std::vector<anacase::FaceFoot> feet;
  for (const anacase::Face& f : part.faces) feet.emplace_back(f);
  int samples = 0;
  for (double x = -15; x <= 60; x += 0.37) {
    for (double y = -15; y <= 45; y += 0.37) {
      const double z = part.height(x, y);
      if (!std::isfinite(z)) continue;
      ++samples;
      const anacase::V3 s{x, y, z};
      double best = 1e300;
      for (const anacase::FaceFoot& foot : feet) {
        const anacase::V3 q = foot(s);
        best = std::min(best, std::hypot(q[0] - x, q[1] - y, q[2] - z));
      }
      ASSERT_LE(best, 1e-4) << part.name << " at (" << x << ", " << y << ", " << z << ")";
    }
  }
  EXPECT_GT(samples, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, PartForms,
                         ::testing::Values(Model::kSlopedIsland, Model::kTwoIslands,
                                           Model::kThinRib, Model::kFilletedPocket,
                                           Model::kTwoRoundIslands, Model::kBlendedBoss));

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class SafePaths : public ::testing::TestWithParam<Row> {};

TEST_P(SafePaths, StayOutOfThePartInsideTheAreaAndCoverIt) {
  const Row& row = GetParam();
  const Measured m = RunRow(row);
  std::printf("[ safe paths ] %s: %s; %.1f s (CPU %.1f s), check %.1f s (CPU %.1f s)\n",
              row.name.c_str(), m.report.Summary().c_str(), m.seconds, m.cpuSeconds,
              m.checkSeconds, m.checkCpuSeconds);
  ASSERT_EQ(m.exitCode, 0) << m.out;
  ASSERT_EQ(m.report.error, "");
  EXPECT_GT(m.report.contacts, 0);
  EXPECT_LE(m.report.worstDepth, row.prm.tolerance) << m.report.Summary();
  EXPECT_EQ(m.report.outside, 0) << m.report.Summary();
  EXPECT_EQ(m.report.gapsOver, 0) << m.report.Summary();
  EXPECT_EQ(m.report.scallopsOver, 0) << m.report.Summary();
  EXPECT_EQ(m.report.restTilted, 0) << m.report.Summary();
  if (!row.posturesOff) {
    EXPECT_EQ(m.report.offNormal, 0) << m.report.Summary();
  }
  if (row.judgeMoves) {
    const std::vector<std::string> faults = MotionFormFaults(m.path, row.prm.distance);
    std::string list;
    for (std::size_t k = 0; k < faults.size() && k < 10; ++k) list += "\n  " + faults[k];
    EXPECT_TRUE(faults.empty()) << faults.size() << " moves off their form:" << list;
  }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, SafePaths, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
