// Analytic cases for whole runs of the program: region files of parts made
// of faces known in closed form (planes with polygon and round holes,
// cylinders, spheres and tori), area files drawn on them in plan (every
// area type), and parameter files. Models come from the independent entity
// encoder and figure writer; each part keeps its faces and its height in
// closed form, so that a checker can measure paths against the exact
// surfaces rather than against any mesh the program makes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/figure_writer.h"

namespace anacase {

using V3 = std::array<double, 3>;
using P2 = std::array<double, 2>;
// A closed polygon in plan (not repeating its first point).
using Plan = std::vector<P2>;

constexpr double kPi = 3.14159265358979323846;

// A face in closed form.
//  - kPlane: the plane through o with unit normal ax, in-plane axes e1 and
//    e2 = ax x e1; the region inside `outer` (plane coordinates along e1,
//    e2) less the `holes` and the round `circles` (centre u, v, radius).
//  - kCylinder: radius r about the axis through o along ax, angles a0 .. a1
//    from e1 towards e2, axial positions b0 .. b1.
//  - kSphere: radius r about o, longitude a0 .. a1 (from e1 towards e2),
//    latitude b0 .. b1 (towards ax).
//  - kTorus: about the axis through o along ax, tube centres at distance R
//    = r2, tube radius r; a0 .. a1 round the axis, b0 .. b1 round the tube
//    (0 outward, pi / 2 along ax).
struct Face {
  enum Kind { kPlane, kCylinder, kSphere, kTorus } kind = kPlane;
  V3 o{}, ax{0, 0, 1}, e1{1, 0, 0};
  double r = 0, r2 = 0;
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  std::vector<P2> outer;
  std::vector<std::vector<P2>> holes;
  std::vector<std::array<double, 3>> circles;
};

// The nearest point of the face to p, and the face's unit normal there
// (pointing to the side of e1 x e2 for planes, away from the axis or centre
// otherwise).
V3 Foot(const Face& f, const V3& p);
V3 Normal(const Face& f, const V3& at);

// Foot(f, p) for many points p: the same point, found faster on a plane
// face whose outline has many corners (a round face's polygon). Its edges
// are indexed in plan: the inside test looks only at the edges of p's band
// across y, the nearest edge is searched in rings of cells round p until
// no edge beyond can lie as near. It refers to f, which must outlive it.
class FaceFoot {
 public:
  explicit FaceFoot(const Face& f);
  V3 operator()(const V3& p) const;

  // The outline's edges (by their first corner) indexed in plan.
  struct EdgeIndex {
    double x0 = 0, y0 = 0, cell = 1;  // square cells from (x0, y0)
    long nx = 0, ny = 0;
    std::vector<std::vector<int>> cells;  // edges meeting each cell's box
    std::vector<std::vector<int>> bands;  // edges meeting each band of cells' rows
    // Each cell with no edge in it or round it: 1 inside the outline, 0
    // outside; -1 for the others.
    std::vector<signed char> inside;
  };

 private:
  const Face* face_;
  EdgeIndex index_;  // empty (nx 0) where the outline is searched whole
};

// A part: its faces, and its top over every plan point (the material lies
// below it; -infinity where there is no material).
struct Part {
  std::string name;
  std::vector<Face> faces;
  std::function<double(double, double)> height;
  korvan_test::FigModel region;
};

// The models. Sizes in mm; the part's top lies at z 0 unless said.
// A plate z = 0 over [x0, x1] x [y0, y1].
Part Plate(double x0, double x1, double y0, double y1);
// A half cylinder of radius r about the y axis (z = 0), y 0 .. 30, between
// two floor strips z = 0 of width 10 on either side: standing up (convex)
// or sunk as a trough (concave).
Part HalfCylinder(double r, bool convex);
// A floor z = 0 over [-20, 20]^2 with a round hole of radius 8 about the
// origin, filled by the cap of the sphere of radius 10 about (0, 0, -6)
// (its top at z 4).
Part SphereCap();
// A quarter torus about the z axis: tube centres at radius 15, tube radius
// 5, its upper half (z >= 0) between the angles 0 and 90 degrees.
Part QuarterTorus();
// A plate z = 0 over [-30, 30] x [-20, 20] with a box boss [-10, 10] x
// [-6, 6] of height 8 on it (vertical walls, top plane).
Part Boss();
constexpr double kBossTop = 8.0;
// A rectangular pocket: the top z = 0 over [-20, 60] x [-20, 40] with the
// opening [0, 40] x [0, 20], the floor at z = -10 inset by `inset` on every
// side (0: vertical walls, the pocket case's own region), four plane walls.
Part Pocket(double inset);
// A plate z = 0 over [0, 60] x [0, 40] with round through holes (x, y,
// radius each).
Part PlateWithHoles(const std::vector<std::array<double, 3>>& holes);

// A plate z = 0 over [0, 40] x [0, 40] with a round boss of radius 8 and
// height 6 about (kRoundBossX, kRoundBossY): a vertical cylinder wall (two
// half faces) and a level round top.
Part RoundBoss();
// The same with the boss about (cx, cy), both within 8 .. 32.
Part RoundBoss(double cx, double cy);
constexpr double kRoundBossX = 20.0, kRoundBossY = 20.0;
// Round bosses (x, y, radius each) of height h on a plate z = 0 over
// `block` (x0, x1, y0, y1).
Part RoundBosses(const std::array<double, 4>& block, const std::vector<std::array<double, 3>>& bosses,
                 double h);
constexpr double kRoundBossR = 8.0, kRoundBossTop = 6.0;
// The round boss of RoundBoss() with a concave blend of radius kBlendR at
// its foot: the plate z = 0 to radius kRoundBossR + kBlendR about the
// boss's axis, a quarter of the torus about it (tube centres at that
// radius and height kBlendR, tube radius kBlendR) up to the wall, the wall
// from z kBlendR to the top.
Part BlendedBoss();
constexpr double kBlendR = 2.0;
// Two level floors joined by a plane ramp, x 0 .. 40: z 0 for y 0 .. 10,
// the ramp rising to z kRampTop from y 10 to y 20, z kRampTop for y 20 .. 30.
Part Ramp();
constexpr double kRampTop = 5.0;
// A floor z = 0 over [-25, 25]^2 with a dome on it: the cap of the sphere
// of radius 15 about (0, 0, -10), its foot a circle of radius sqrt(125)
// (about 11.18), its top at z 5.
Part DomeOnFloor();
// An L-shaped pocket with 45 degree walls, 5 deep: the top z = 0 over
// [-10, 70] x [-10, 50] with the opening kLOpening, the floor z = -5 the
// L kLFloor (the opening inset by 5; its inner corner at (35, 15)), six
// plane walls.
Part LPocket45();
extern const Plan kLOpening, kLFloor;
// A floor z = 0 (y 0 .. 18) and a vertical wall y = 20 (z 2 .. 10, facing
// -y) joined by a concave fillet of radius 2 about the line y 18, z 2, and
// a level top z 10 for y 20 .. 30; x 0 .. 40.
Part Fillet();
// A plate z = 0 over [0, 40] x [0, 30] with a slot [5, 35] x [13, 17],
// 3 deep, vertical walls and a flat bottom.
Part Slot();
// A hip roof over [0, 40] x [0, 30]: four planes rising at a slope of 1 / 2
// from the eaves (z 0) to the ridge y 15, x 15 .. 25 (z 7.5).
Part HipRoof();
// A stepped plate over [0, 45] x [0, 30]: z 0 for x 0 .. 15, z 3 for x
// 15 .. 30, z 6 for x 30 .. 45, vertical step walls.
Part SteppedPlate();

// The cylinder of the 5-axis example (excase::CylinderCase): radius 20
// about the y axis, within 60 degrees of its top, y 0 .. 40, its own region.
Part ExampleCylinder();

// A floor rising kSlopedFloorDeg degrees along +x (z = tan(10 deg) x)
// over [0, 40] x [0, 30] with a box island kSlopedIsland (x0, x1, y0, y1)
// standing on it, vertical walls, its level top at kSlopedIslandTop.
Part SlopedFloorIsland();
constexpr double kSlopedFloorDeg = 10.0;
constexpr std::array<double, 4> kSlopedIsland = {15, 25, 11, 19};
constexpr double kSlopedIslandTop = 12.0;
// A floor z = 0 over [0, 54] x [0, 40] with two box islands of height
// kIslandTop, 7.2 apart in x (1.2 diameters of a tool of 6): the neck
// between them x 23.45 .. 30.65, about (27.05, 20).
Part TwoIslands();
constexpr std::array<double, 4> kIslandA = {13.45, 23.45, 14, 26};
constexpr std::array<double, 4> kIslandB = {30.65, 40.65, 14, 26};
constexpr double kIslandTop = 6.0;
// A floor z = 0 over [0, 40] x [0, 30] with a thin rib kRib (1 wide)
// standing kRibTop high.
Part ThinRib();
constexpr std::array<double, 4> kRib = {19.5, 20.5, 5, 25};
constexpr double kRibTop = 8.0;
// A pocket with filleted corners: the top z kFPocketTop over [-10, 50] x
// [-10, 30] with the opening [0, kFPocketX] x [0, kFPocketY]; vertical
// walls; the walls meet in vertical concave fillets of radius
// kFPocketCornerR and the floor z = 0 in concave fillets of radius
// kFPocketFloorR along their feet; where these meet in a corner, a
// quarter of a torus about the corner fillet's axis (tube centres
// kFPocketCornerR - kFPocketFloorR from it, tube radius kFPocketFloorR).
Part FilletedPocket();
constexpr double kFPocketTop = 10.0, kFPocketX = 40.0, kFPocketY = 20.0;
constexpr double kFPocketCornerR = 3.0, kFPocketFloorR = 2.0;

// Areas on a part. Each loop or line is written as straight lines of at
// most 0.5 mm in plan, lifted onto the part's top (or at height z when z is
// given).
inline constexpr double kOnPart = 1e300;
// A closed area: one closed curve set per loop, in order (the outline
// first, islands after).
korvan_test::FigModel LoopsArea(const Part& p, const std::vector<Plan>& loops, double z = kOnPart);
// A RECT area over [x0, x1] x [y0, y1]: the sides y = y0 and y = y1 first,
// then x = x0 and x = x1, one open curve set each.
korvan_test::FigModel RectArea(const Part& p, double x0, double x1, double y0, double y1,
                               double z = kOnPart);
// A GUIDE area: the open guide line, then the closed outline.
korvan_test::FigModel GuideArea(const Part& p, const Plan& guide, const Plan& outline,
                                double z = kOnPart);
// An MD area: the guides (open), then the machining area, then the removal
// areas (closed), each its own curve set.
korvan_test::FigModel MdArea(const Part& p, const std::vector<Plan>& guides, const Plan& area,
                             const std::vector<Plan>& removals, double z = kOnPart);
// The rectangle as a plan polygon, counter-clockwise.
Plan Rect(double x0, double x1, double y0, double y1);

// What a run's parameter file sets.
struct Params {
  std::string caseName = "ANA01";  // names the path output file
  std::string tool = "BALL";       // BALL, FLAT or RADIUS
  double diameter = 6.0;
  double endRadius = 0.0;  // RADIUS tools
  double tolerance = 0.01, distance = 0.01, mesh = 0.01;
  std::string areaType = "CLOSE";        // CLOSE, RING, RECT, GUIDE, 2D..., MIDRECT
  std::string way = "2WAY";              // 1WAY, 2WAY
  std::string pitch = "PITCH DIST 1.0";  // PITCH_TYPE
  std::string pickfeed = "LINE 5.0";     // PICKFEED
  std::string corner = "OFF";            // CORNER
  std::string axis = "3D";               // PATH_AXIS
  std::string vector = "POSZ";           // tool VECTOR
  bool bondHold = false;
  std::string extra;  // further lines of the case section
  // The approach, retract and pick-feed sections after the case section.
  std::string motions =
      "APPROACH_START\nTYPE AREABND\nPOSITION ALL\nFORM ARC 90 3.0\nAPPROACH_END\n"
      "APPROACH_START\nTYPE CONTOUR\nPOSITION ALL\nFORM LINE 45 2.0\nAPPROACH_END\n"
      "RETRACT_START\nTYPE AREABND\nPOSITION ALL\nFORM ARC 90 3.0\nRETRACT_END\n"
      "RETRACT_START\nTYPE CONTOUR\nPOSITION ALL\nFORM LINE 45 2.0\nRETRACT_END\n"
      "PICKFEED_START\nDISTANCE 10.0\nHEIGHT 5.0\nPICKFEED_END\n";
};
// The parameter file; the area and region files are area.fig and
// region.fig in dir, the path output file dir/caseName.
std::string ParamFile(const Params& c, const std::string& dir);

// Writes dir/region.fig, dir/area.fig and dir/param.txt; returns the
// parameter file's name.
std::string WriteCase(const std::string& dir, const Part& p, const korvan_test::FigModel& area,
                      const Params& c);

}  // namespace anacase
