// Projection internals shared by its files and tests: the contact of the
// tool with one calculation line of a patch edge.
#pragma once

#include <cstdint>

struct NSglbfPhLin;
struct NSprjfCalTool;

// The tool tip height *tipP at which the tool of type tltyp, lowered along
// z over (x, y), first touches the line or one of its ends, and the touch
// point T. dist: the reach tolerance. 0; -1 out of reach; -4 a type without
// contact formulas (FLAT, BALL, RADIUS, TPBALL and TPRADIUS have them).
int NSprjEdgTch(std::uint8_t tltyp, const NSglbfPhLin* lin, const NSprjfCalTool* tool, double x,
                double y, double dist, double* tipP, double* T);

// The reference height o of the tool centre above the tip: r1 for BALL, r
// for TPBALL, RADIUS and TPRADIUS, 0 for the others.
double NSprjTlOfs(std::uint8_t tltyp, const NSprjfCalTool* tool);

// Newton's root of the torus contact quartic of a sloped line (plan
// distance rho2 squared of the line's foot, slope k = tan of the line's
// angle, centre-circle radius kap, tube radius r), from kap + r, at most 10
// steps, stopping at a step below 1e-10.
double NSprjTrsQrt(double rho2, double k, double kap, double r);

// Bounding sphere of the tool about its reference point C: centre
// (C.x, C.y, C.z + a), radius b, and the depth c of the tool below C.
// bfac is the factor of r1 in b for the radius, tapered radius and flat
// tools.
struct NSprjfTlSph {
  double a, b, c;
};
NSprjfTlSph NSprjTlSph(std::uint8_t tltyp, const NSprjfCalTool* tool, double bfac);
constexpr double NSPRJ_SQRT2 = 1.41421357;

// True when the plane (n, d) passes within b of the sphere centre
// (x, y, zc), or the centre lies below it.
inline bool NSprjSphPln(const double* n, double d, double x, double y, double zc, double b) {
  return n[0] * x + n[1] * y + n[2] * zc + d - b <= -1e-14;
}
