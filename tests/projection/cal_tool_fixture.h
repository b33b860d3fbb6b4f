// The fixture of the calculation-tool tests: calculation conditions whose
// tool set holds one tool record (all 0 until a test fills it), over the
// memory manager with its leak check; the two tool sets a test had made are
// freed at its end. Holder gives a holder part along the z axis.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "tests/support/bm_held.h"

namespace prjtest {

class CalToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    std::memset(&cal_, 0, sizeof cal_);
    std::memset(&ts_, 0, sizeof ts_);
    std::memset(&tool_, 0, sizeof tool_);
    ts_.toolSP = &tool_;
    cal_.toolSetSP = &ts_;
  }
  void TearDown() override {
    FreeSet(cal_.ctTlSetSP);
    FreeSet(cal_.itfTlSetSP);
    held_.Check();
    BmTerm();
  }
  static void FreeSet(NSprjfCtTlSet* s) { NSprjFreeTlSet(s); }
  // A holder record of shape geom: base position, axis z, sizes.
  static NSatrHld Holder(std::uint8_t geom, double bz, double x, double y, double z) {
    NSatrHld h{};
    h.type = 1300;
    h.hdgeom = geom;
    h.bpos[2] = bz;
    h.xvec[0] = 1;
    h.yvec[1] = 1;
    h.zvec[2] = 1;
    h.xlng = x;
    h.ylng = y;
    h.zlng = z;
    return h;
  }
  korvan_test::BmHeldCheck held_;
  NSkvnfCalCnd cal_;
  NSprmfTool ts_;
  NSatrTool tool_;
};

}  // namespace prjtest
