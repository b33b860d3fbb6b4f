// Pre-tests of the touch on a run of patches: the bounding-sphere plane
// test, the stop at the first patch below the tool's reach and the move
// check's threshold.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "projection/prj_internal.h"
#include "tests/fixtures/prj_fixture.h"

namespace {

using prjtest::Point;
using tooldrop::Tri;

class RunTouch : public prjtest::PrjTest {
 protected:
  void Make(const std::vector<Tri>& tris) {
    mdl_ = tooldrop::TriModel(tris, 9);
    Patches(mdl_.get(), false);
  }
  Plyhedron2 Run() { return Plyhedron2{ph_.numpatch, ph_.patchA, {}}; }
  tooldrop::MdlPtr mdl_;
  const double dist_ = 0.01;
  const NSprjfCalTool ball_ = prjtest::Shape({1, 5});
};

// The bounding-sphere test: a ball whose centre stands 4.99 above a level
// patch is examined (and not raised: it is above the touch); at 5.0 the
// plane test skips the patch, so the point's old height stays even with the
// zflg-1 rule that would raise a lower point.
TEST_F(RunTouch, SpherePlaneTest) {
  Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  Plyhedron2 run = Run();
  NSplbfPlyLPnt low = Point(0, 0, 4.99);
  EXPECT_EQ(NSprjPntSfTch(&low, 9, 1, &run, 1, &ball_, nullptr, nullptr, &dist_), 1);
  EXPECT_EQ(low.cpntA[2], 5.0);
  NSplbfPlyLPnt at = Point(0, 0, 5.0);
  EXPECT_EQ(NSprjPntSfTch(&at, 9, 1, &run, 1, &ball_, nullptr, nullptr, &dist_), 0);
  EXPECT_EQ(at.zchgflg, 0);
}

// The first valid patch lying wholly below the reach ends the scan; an
// invalid one before it is passed over.
TEST_F(RunTouch, StopsAtTheFirstPatchBelowReach) {
  Make({{{-50, -50, -20}, {50, -50, -20}, {0, 50, -20}}, {{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  Plyhedron2 run = Run();
  NSplbfPlyLPnt p = Point(0, 0, 0);
  EXPECT_EQ(NSprjPntSfTch(&p, 9, 1, &run, 1, &ball_, nullptr, nullptr, &dist_), 0);
  EXPECT_EQ(p.cpntA[2], 0.0);
  pch_[0].setflg = 0;
  EXPECT_EQ(NSprjPntSfTc2(&p, 9, 2, &run, 1, &ball_, nullptr, nullptr, 0.01, &dist_), 1);
  EXPECT_EQ(p.cpntA[2], 5.0);
  EXPECT_EQ(p.shapetyp, 2);
  EXPECT_EQ(p.figId, 9);
}

TEST_F(RunTouch, MoveCheck) {
  Make({{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}});
  Plyhedron2 run = Run();
  const double tol = 0.01;
  struct Case {
    const char* name;
    double z;
    int result;
  };
  const Case cases[] = {
      {"touching exactly at the height", 5.0, 0},
      {"half the tolerance below", 5.0 - 0.005, 0},
      {"a little more below", 5.0 - 0.0051, 1},
      {"well above", 6.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSplbfPlyLPnt p = Point(0, 0, c.z);
    EXPECT_EQ(NSprjMPtSfTch(&p, 9, &run, 1, &ball_, nullptr, tol, &dist_), c.result);
    EXPECT_EQ(p.cpntA[2], c.z);
  }
  const NSplbfPlyLPnt p = Point(0, 0, 0);
  EXPECT_EQ(NSprjMPtSfTch(&p, 9, &run, 6, &ball_, nullptr, tol, &dist_), -3);
}

}  // namespace
