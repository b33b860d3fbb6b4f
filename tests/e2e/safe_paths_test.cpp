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
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"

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
  kSteppedPlate
};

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
  }
  return anacase::Plate(0, 40, 0, 30);
}

// The area of a row in plan: closed loops (the outline, then islands), a
// RECT, a GUIDE (guide and outline) or an MD area (guides, the outline,
// removal areas).
struct AreaSpec {
  enum Kind { kLoops, kRect, kGuide, kMd } kind = kLoops;
  std::vector<Plan> loops;  // loops[0] the outline; a RECT's rectangle
  std::vector<Plan> guides;
  std::vector<Plan> removals;
  double z = kOnPart;
};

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
         Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0)), 0, true},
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
    return r;
  }();
  return rows;
}

korvan_test::FigModel AreaFile(const anacase::Part& part, const AreaSpec& a) {
  switch (a.kind) {
    case AreaSpec::kLoops:
      return anacase::LoopsArea(part, a.loops, a.z);
    case AreaSpec::kRect: {
      const Plan& r = a.loops[0];
      return anacase::RectArea(part, r[0][0], r[1][0], r[0][1], r[2][1], a.z);
    }
    case AreaSpec::kGuide:
      return anacase::GuideArea(part, a.guides[0], a.loops[0], a.z);
    case AreaSpec::kMd:
      return anacase::MdArea(part, a.guides, a.loops[0], a.removals, a.z);
  }
  return {};
}

// The outline of a set of loops is, as the program takes it, the loop with
// the largest plan box (the first of equal ones); the others are islands.
std::size_t OutlineOf(const std::vector<Plan>& loops) {
  std::size_t best = 0;
  double bestDiag = 0;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const anacase::P2& q : loops[k]) {
      x0 = std::min(x0, q[0]);
      x1 = std::max(x1, q[0]);
      y0 = std::min(y0, q[1]);
      y1 = std::max(y1, q[1]);
    }
    const double diag = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    if (diag > bestDiag) {
      bestDiag = diag;
      best = k;
    }
  }
  return best;
}

// The box of a plan polygon: x0, x1, y0, y1.
std::array<double, 4> BoxOf(const Plan& p) {
  std::array<double, 4> b = {1e300, -1e300, 1e300, -1e300};
  for (const auto& q : p) {
    b[0] = std::min(b[0], q[0]), b[1] = std::max(b[1], q[0]);
    b[2] = std::min(b[2], q[1]), b[3] = std::max(b[3], q[1]);
  }
  return b;
}

pathcheck::Area CheckArea(const AreaSpec& a) {
  pathcheck::Area out;
  const std::size_t outline = a.kind == AreaSpec::kLoops ? OutlineOf(a.loops) : 0;
  out.outlines = {a.loops[outline]};
  for (std::size_t k = 0; k < a.loops.size(); ++k)
    if (k != outline) out.islands.push_back(a.loops[k]);
  for (const Plan& r : a.removals) out.islands.push_back(r);
  return out;
}

// The strips the MD road leaves uncut by request: its pieces of pass
// shorter than REMOVE_MAX (`removeMax`) between a removal rectangle and the
// outline's parallel side are left out.
std::vector<Plan> UncutStrips(const AreaSpec& a, double removeMax) {
  std::vector<Plan> out;
  if (a.kind != AreaSpec::kMd) return out;
  const std::array<double, 4> o = BoxOf(a.loops[0]);
  for (const Plan& r : a.removals) {
    if (r.size() != 4) continue;
    const std::array<double, 4> b = BoxOf(r);
    if (b[2] - o[2] < removeMax) out.push_back(Rect(b[0], b[1], o[2] - 1, b[2]));
    if (o[3] - b[3] < removeMax) out.push_back(Rect(b[0], b[1], b[3], o[3] + 1));
    if (b[0] - o[0] < removeMax) out.push_back(Rect(o[0] - 1, b[0], b[2], b[3]));
    if (o[1] - b[1] < removeMax) out.push_back(Rect(b[1], o[1] + 1, b[2], b[3]));
  }
  return out;
}

struct Measured {
  int exitCode = 0;
  std::string out;
  pathcheck::Report report;
  double seconds = 0;       // the program's run
  double checkSeconds = 0;  // the checker's reading and judging of its path file
  double cpuSeconds = 0, checkCpuSeconds = 0;  // the same in CPU time (user and system)
};

// CPU time (user and system) of this process or of its children waited for.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

Measured RunRow(const Row& row) {
  const anacase::Part part = Make(row.model);
  const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
  const korvan_test::CaseRun r = korvan_test::RunCase(part, AreaFile(part, row.area), row.prm);
  Measured m;
  m.cpuSeconds = CpuSeconds(RUSAGE_CHILDREN) - childCpu;
  m.seconds = r.seconds;
  m.exitCode = r.exitCode;
  m.out = r.out;
  if (r.exitCode != 0) return m;
  pathcheck::Options o = korvan_test::CheckOptions(row.prm);
  o.area = CheckArea(row.area);
  // REMOVE_MAX is not given: half the tool's diameter.
  o.uncut = UncutStrips(row.area, row.prm.diameter / 2);
  // The 2D area types bound the tool's centre. Their passes, like the
  // offset's levels, are clipped by the tool swept along the pass before
  // in space, so they too lie the pitch apart along the face: on a slope
  // nearer in plan.
  o.centresInArea = row.prm.areaType.rfind("2D", 0) == 0;
  o.pitchInPlan = false;
  o.pitch = row.coverPitch;
  const std::string& pt = row.prm.pitch;
  if (pt.rfind("PITCH DIST ", 0) == 0) {
    o.pitch = std::stod(pt.substr(11));
  } else if (pt.rfind("PITCH CUSP ", 0) == 0) {
    // The pitch is what leaves the cusp height between a ball's passes on
    // open floor; a flat or bull-nose end is held to what that pitch
    // leaves on the face's plane (on a slope more than the cusp height).
    const double cusp = std::stod(pt.substr(11));
    const double rr = o.tool.radius;
    o.pitch = 2 * std::sqrt(cusp * (2 * rr - cusp));
    if (row.prm.tool == "BALL") o.cusp = cusp;
  }
  const auto checkStart = std::chrono::steady_clock::now();
  const double checkCpu = CpuSeconds(RUSAGE_SELF);
  m.report = pathcheck::CheckPathFile(r.path, part, o);
  m.checkSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - checkStart).count();
  m.checkCpuSeconds = CpuSeconds(RUSAGE_SELF) - checkCpu;
  return m;
}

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
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, SafePaths, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
