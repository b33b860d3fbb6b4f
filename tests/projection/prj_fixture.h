// Shared set-up of the projection tests: the memory manager with its leak
// check and the polyhedral model layer; tool shapes and patch forms made
// from triangle lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/bm.h"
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

// The tool shape of a test tool (the derived fields as the tool set makes
// them) and its type.
NSprjfCalTool Shape(const tooldrop::Tool& t);

// A point with its tool centre at (x, y, z), every other byte 0.
NSplbfPlyLPnt Point(double x, double y, double z);

}  // namespace prjtest
