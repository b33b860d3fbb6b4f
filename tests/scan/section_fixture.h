// Meshes for the sectioning tests: grid meshes of parametric surfaces laid
// out as the polyhedral model numbers them, optionally trimmed by a polygon
// in the parameter plane, and a plain brute-force section of a mesh by a
// plane to compare the sectioning with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "model/nsglb.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "tests/support/bm_held.h"

namespace scnfx {

using V3 = std::array<double, 3>;
using UV = std::array<double, 2>;
// Point and unit normal of a surface at (u, v).
using Eval = std::function<void(double u, double v, V3& p, V3& n)>;

struct Grid {
  int unum = 4, vnum = 4;
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  Eval f;
  std::vector<UV> trim;  // counter-clockwise polygon in (u, v); empty: untrimmed
  std::int32_t entid = 0x01000005;
  std::int32_t bndid = 0x01000100;
};

// Surfaces. The normals point to the side that Su x Sv gives.
Grid Sphere(double R, int unum, int vnum);      // u around z, v latitude in [-1.2, 1.2]
Grid Cylinder(double R, double L, int unum, int vnum);  // axis along x, upper half
Grid Bicubic(int unum, int vnum);               // z a bicubic over [0, 4]^2
Grid Cup(int unum, int vnum);                   // y = x^2 + z^2 over [-1, 1]^2

struct MdlFree {
  void operator()(NMdlDat* m) const { std::free(m); }
};

// The model block of a grid (C library heap).
NMdlDat* MakeMesh(const Grid& g);
// The mesh offset by d along the vertex normals, with every boundary point
// moved likewise and then put into the plane of each face whose
// pass-through record holds it, in record order (the sectioned model).
NMdlDat* OffsetProjected(const NMdlDat* base, double d);

struct Seg {
  V3 a, b;
};
// The section of every valid face of m by the plane (axis 0 x, 1 y, 2 z, at
// pos), faces crossed by the boundary clipped to the polygon of g.
std::vector<Seg> Brute(const NMdlDat* m, const Grid& g, int axis, double pos);

double DistPntSeg(const V3& p, const V3& a, const V3& b);
double DistPntTri(const V3& p, const V3& a, const V3& b, const V3& c);
// Distance of p from the nearest valid face of m.
double DistToMesh(const NMdlDat* m, const V3& p);

// Planes of the two scan directions.
NSscnfCtPln PlaneX(double x);
NSscnfCtPln PlaneY(double y);

// Calculation conditions for the sectioning.
NSkvnfCalCnd Cond();

// The fixture: memory manager started, its areas checked at the end.
class SectionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Frees an index array of numPln planes with its pieces.
  static void FreeIdx(NSscnfTPlyIdx* idx, int numPln);
  NSkvnfCalCnd cond_{};
  korvan_test::BmHeldCheck held_;
};

}  // namespace scnfx
