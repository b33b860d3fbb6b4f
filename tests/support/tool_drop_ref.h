// The brute-force tool drop of the projection tests and benchmarks: an
// independent drop of a tool along z onto plain triangle lists (dense
// sampling of each triangle's face, edges, vertices and the tool's rim
// circle, refined by local search on the tool's own profile; no contact
// formulas), and the triangle lists of test shapes. A reference of the
// tests: it includes no header of the program and calls none of its code
// (the program's model blocks of the triangles are in tool_drop.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tooldrop {

using V3 = std::array<double, 3>;
struct Tri {
  V3 a, b, c;
};

// Triangle lists of test shapes.
// The plane z = a x + b y + c over [x0, x1] x [y0, y1], n x n cells.
std::vector<Tri> PlaneMesh(double a, double b, double c, double x0, double x1, double y0,
                           double y1, int n);
// Upper half of a sphere (centre, radius), nu x nv cells in longitude and
// latitude.
std::vector<Tri> SphereMesh(const V3& centre, double rad, int nu, int nv);
// Upper half of a torus about the z axis through centre (radii R, r).
std::vector<Tri> TorusMesh(const V3& centre, double R, double r, int nu, int nv);
// A floor at z = 0 over [0, 20] x [0, 20] with a vertical wall at x = 10
// up to z = h (the floor beyond at height h), n cells per side.
std::vector<Tri> StepMesh(double h, int n);
// A terrain over [x0, x1] x [y0, y1]: n x n cells, two triangles each,
// the grid's heights z0 + a uniform random value in [-amp, amp] (seeded).
std::vector<Tri> TerrainMesh(double x0, double x1, double y0, double y1, int n, double z0,
                             double amp, unsigned seed);
// count random triangles in [lo, hi]^3 of sizes up to size (seeded).
std::vector<Tri> SoupMesh(int count, double lo, double hi, double size, unsigned seed);

// Tool by its primary sizes: type 1 BALL, 2 TPBALL, 3 FLAT, 4 RADIUS,
// 5 TPRADIUS; r1 the shank radius, r the tip or corner radius, r2 the
// flat tip radius (TPRADIUS), ang the flank angle from the axis (radians).
// rimArc above 0 (types 2 and 5): the tool is a tapered tool of shank
// radius r1 - rimArc offset outward by rimArc, so that beyond its flank the
// lower surface is the arc of radius rimArc about the old rim, ending at r1
// level with the old rim.
struct Tool {
  int type = 1;
  double r1 = 5.0, r = 0.0, r2 = 0.0, ang = 0.0;
  double rimArc = 0.0;
};
// Height of the tool's lower surface above its tip at plan distance rho
// from the axis (rho <= r1).
double Profile(const Tool& t, double rho);
// Height of the reference point above the tip.
double RefOffset(const Tool& t);

struct Drop {
  bool hit = false;
  double tip = 0.0;  // highest tip height
  V3 touch{};        // where the tool touches
};
// Highest tip of the tool lowered over (x, y) onto the triangle.
Drop DropTri(const Tool& t, const Tri& tri, double x, double y);
// Over all triangles.
Drop DropAll(const Tool& t, const std::vector<Tri>& tris, double x, double y);

}  // namespace tooldrop
