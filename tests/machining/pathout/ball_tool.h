// The run's tool of the pick-feed tests: a ball of radius r1 made the
// calculation tool of the conditions (its cusp pitch spaces the points of
// the pick feeds; the projections with it find no surface in an empty
// target shape).
#pragma once

#include "driver/nskvn.h"
#include "projection/nsprj.h"

namespace pftest {

struct BallTool {
  NSprjfCalTool shape{};
  NSprjfCtTlSet set{};
  void Attach(NSkvnfCalCnd* cal, double r1) {
    shape = NSprjfCalTool{};
    shape.r1 = r1;
    shape.r1r1 = r1 * r1;
    set = NSprjfCtTlSet{};
    set.tltyp = 1;
    set.calToolSP = &shape;
    cal->ctTlSetSP = cal->itfTlSetSP = &set;
    cal->toolRad = r1;
  }
};

}  // namespace pftest
