// Hand-built polyhedral models for the patch-form tests: a grid of
// triangles over a plane, trimmed by boundary loops that are laid over it
// here the way the boundary trace lays them (points where a loop crosses a
// mesh edge, passes through faces), and the independent reference: the
// part of each triangle inside the trimmed area by polygon clipping.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/nsglb.h"
#include "tests/model/model_test_support.h"

namespace phtest {

using P2 = std::array<double, 2>;

struct FreeDel {
  void operator()(NMdlDat* m) const { std::free(m); }
};
using MdlPtr = std::unique_ptr<NMdlDat, FreeDel>;

// A model block from its arrays (any count may be 0).
MdlPtr MakeModel(const std::vector<NFacDat>& fac, const std::vector<NVtxDat>& vtx,
                 const std::vector<NBptDat>& bpt, const std::vector<NTrcDat>& trc);

// A grid of nu x nv cells of size h over the plane z = a x + b y + c, with
// the face and vertex numbering of a surface mesh.
struct Grid {
  int nu = 4, nv = 4;
  double h = 1.0;
  double a = 0.0, b = 0.0, c = 0.0;
  double Z(double x, double y) const { return a * x + b * y + c; }
};

// Loops of the trimmed area in the xy plane: the area lies to the left of
// each (outer loops counter-clockwise, holes clockwise). Boundary ids of a
// loop's segments: bndid0 + segment number.
struct Loop {
  std::vector<P2> pts;
  std::int32_t bndid0 = 1;
};

struct Traced {
  MdlPtr mdl;
  std::vector<NFacDat> fac;
  std::vector<NVtxDat> vtx;
  std::vector<NBptDat> bpt;
  std::vector<NTrcDat> trc;
};

// The mesh of the grid trimmed by the loops: faces with passes valid 3,
// others 1 inside the area and 2 outside.
Traced Trace(const Grid& g, const std::vector<Loop>& loops);

// Fraction of the area of triangle (p1, p2, p3) inside the area of the
// loops (xy plane), by clipping each loop with the triangle.
double InsideFraction(const P2& p1, const P2& p2, const P2& p3, const std::vector<Loop>& loops);

// Twice the signed area of an outline in (s, t).
double Area2(const bplySP* o, std::int32_t n);

// The model tests' memory fixture with the polyhedral model layer started
// and ended around each test, and a patch array of the callers' size.
class PatchTest : public mtest::ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Resets the arena and converts from face *idx into ph_.
  int Convert(const NMdlDat* m, double tol, int* idx);
  std::vector<HdPatch2> pch_;
  Plyhedron2 ph_{};
};

}  // namespace phtest
