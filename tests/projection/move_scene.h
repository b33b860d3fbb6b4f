// Scenes of the move tests: triangle models parked in the entity store as
// the surfaces of a target shape, the run's tool set made from a tool
// record (a ball with a cylinder holder), tool paths of straight element
// paths, and an independent check of moves by brute-force drops of the tool
// over all triangles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop.h"

namespace movetest {

using tooldrop::Tri;
using tooldrop::V3;

// A closed box block of triangles (top and four walls) over [x0, x1] x
// [y0, y1] from z 0 to h, n cells per side of each face.
std::vector<Tri> BlockMesh(double x0, double x1, double y0, double y1, double h, int n);

class MoveScene : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Parks the triangles as the model of a new surface of the target shape.
  void AddSurface(const std::vector<Tri>& tris);
  NScmnfTarShp* Target();
  // The run's tool: type (1 BALL, 3 FLAT), diameter, with a cylinder holder
  // of the given diameter and length standing hz above the tip (none when
  // its length is 0). Builds both sets of cal_.
  void SetTool(int type, double diam, double hdiam = 0, double hlen = 0, double hz = 0);
  // An element path through the tool centres pts (cutting, area path,
  // forward, open), its record and points from the memory manager.
  NSplbfEltPPts* Elt(const std::vector<V3>& pts, std::uint8_t pthtyp = 0);
  // A tool path of the element paths, chained in order.
  NSplbfPthPts Path(const std::vector<NSplbfEltPPts*>& elts);
  // Frees every element path of the path and its points.
  void FreePath(NSplbfPthPts* pth);
  // The largest height by which the model lifts the run's tool (full size)
  // above the polyline of the tool centres, sampled no more than step
  // apart; triangles that cannot lift it by more than `bound` are passed
  // over. The lowest value reported is -1e300.
  double MaxLift(const NSplbfPlyLPnt* pts, int n, double step, double bound) const;

  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
  NSglbMdlTol tol_{};
  NSkvnfCalCnd cal_{};
  NSprmfTool ts_{};
  NSatrTool tool_{};
  NSatrHld hld_{};
  tooldrop::Tool drop_{};
  std::vector<Tri> all_;
  std::vector<NScmnfTarSrf> srf_;
  NScmnfTarGrp grp_{};
  NScmnfTarShp tar_{};
  int nsrf_ = 0;
};

}  // namespace movetest
