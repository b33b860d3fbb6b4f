// Shared set-up of the mesh grid tests: a work page, a loop set of given uv
// boxes, the grid of a surface made by the steps of the mesh pipeline
// (patches, grid, vertices) and the surfaces of the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "tests/model/model_test_support.h"

namespace mgtest {

using mtest::V3;

// Loop set whose first loop has box outer and whose holes have the boxes
// holes (u min, v min, u max, v max each).
struct Loops {
  std::vector<NLopDat> lops;
  NLopSet set{};
  Loops(const std::vector<double>& outer, const std::vector<std::vector<double>>& holes = {});
};

class MeshTest : public mtest::ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A grid record of page with the given lists (heap arrays not made).
  NMshDat* Grid(const std::vector<double>& U, const std::vector<double>& V);
  // Patches, grid and vertices of srf as the mesh pipeline makes them
  // (parameter tolerances from NSglbNPrTolEx, plytol by kind); asserts
  // each step's status is not negative. The heap arrays are freed at the
  // end of the test.
  NMshDat* Mesh(YSrf* srf, int ofsdir, double ofsval, double chktol, const Loops* loops = nullptr,
                int* vtxst = nullptr);
  void* page_ = nullptr;
  std::vector<NMshDat*> grids_;
};

// The list of a grid direction as a vector.
std::vector<double> ListOf(const double* a, std::int32_t num);

// Surfaces of the tests (records through the converter).
entenc::Box BigBox();
entenc::Bytes CylinderRec(double radius, double length, double sang, double eang);
entenc::Bytes SphereRec(double radius, const entenc::PolIf* pole);
// Cone of radius 4 at its centre and apex at v = 8 (pole at the end of v).
entenc::Bytes ConeRec();
// Torus part: tube radius 2 about a circle of radius 6 (profile arc from
// the outer to the inner equator over the top), u 0 to 3.
entenc::Bytes TorusRec();
// Bicubic surfaces: one Bezier dome, and a C2 wave of 3 x 2 spans.
entenc::Bytes DomeRec();
entenc::Bytes WaveRec();

}  // namespace mgtest
