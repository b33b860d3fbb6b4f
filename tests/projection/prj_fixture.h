// Shared set-up of the projection tests: the memory manager with its leak
// check and the polyhedral model layer; tool shapes and patch forms made
// from triangle lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"
#include "tests/support/bm_held.h"
#include "tests/support/tool_drop.h"

namespace prjtest {

class PrjTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The patches of a model (at most NSGLB_PCHMAX faces) in pch_ / ph_,
  // boxed and, with sort, in the order of the patch sort.
  void Patches(const NMdlDat* mdl, bool sort = true, double tol = 0.01);
  korvan_test::BmHeldCheck held_;
  std::vector<HdPatch2> pch_;
  Plyhedron2 ph_{};
};

// The start of a test that searches target shapes: the memory manager
// (its holdings noted in held), the file layer, the entity store and the
// polyhedral model layer, and a region model of count planes opened for
// reading (FIGUREPAGE in the test's directory), whose ids carry the
// surfaces' meshes; *fd its model slot. EndStore ends them all and checks
// held.
void StartStore(korvan_test::BmHeldCheck* held, int count, std::int32_t* fd);
void EndStore(korvan_test::BmHeldCheck* held);
// The tolerances of the tests' calculation conditions: DISTANCE,
// TOLERANCE, ANGLE and chktol 0.01 (tol becomes cal's model tolerances).
void TestTols(NSkvnfCalCnd* cal, NSglbMdlTol* tol);

// The tool shape of a test tool (the derived fields as the tool set makes
// them) and its type.
NSprjfCalTool Shape(const tooldrop::Tool& t);

// A point with its tool centre at (x, y, z), every other byte 0.
NSplbfPlyLPnt Point(double x, double y, double z);

// Frees the element paths chained from pth, and their points, and clears
// pth.
void FreeChain(NSplbfPthPts* pth);

// A test of moves without a model: the memory manager and the model
// layer, and calculation conditions whose two sets are one ball tool.
class BallTest : public PrjTest {
 protected:
  void SetBall(double r1);
  NSprjfCalTool shape_{};
  NSprjfCtTlSet set_{};
  NSkvnfCalCnd cal_{};
};

}  // namespace prjtest
