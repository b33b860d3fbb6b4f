#include "tests/projection/prj_fixture.h"

#include <cmath>

namespace prjtest {

void PrjTest::SetUp() {
  ASSERT_EQ(BmInit(4096), 0);
  held_.Note();
  ASSERT_EQ(NSglbInt(), 0);
  pch_.assign(NSGLB_PCHMAX, HdPatch2{});
  ph_ = Plyhedron2{};
  ph_.patchA = pch_.data();
}

void PrjTest::TearDown() {
  NSglbTrm();
  held_.Check();
  BmTerm();
}

void PrjTest::Patches(const NMdlDat* mdl, bool sort, double tol) {
  ASSERT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  int idx = 0;
  ASSERT_EQ(NSglbPhChgRef(mdl, tol, &idx, &ph_), 0);
  ASSERT_EQ(NSglbPhSrtFac(sort ? 2 : 1, 0.0, 0.0, &ph_), 0);
}

NSprjfCalTool Shape(const tooldrop::Tool& t) {
  NSprjfCalTool c{};
  c.r1 = t.r1;
  c.r1r1 = t.r1 * t.r1;
  if (t.type == 2 || t.type == 4 || t.type == 5) {
    c.r = t.r;
    c.rr = t.r * t.r;
  }
  if (t.type == 2 || t.type == 5) {
    c.r2 = t.r2;
    c.r2r2 = t.r2 * t.r2;
    c.ang = t.ang;
    c.csa = std::cos(t.ang);
    c.sna = std::sin(t.ang);
    c.r3 = t.r * c.csa + t.r2;
    c.r3r3 = c.r3 * c.r3;
    c.l2 = c.csa * (c.r1 - c.r3) / c.sna;
    c.l1 = c.l2 + c.r - c.r * c.sna;
  }
  return c;
}

NSplbfPlyLPnt Point(double x, double y, double z) {
  NSplbfPlyLPnt p{};
  p.cpntA[0] = x;
  p.cpntA[1] = y;
  p.cpntA[2] = z;
  return p;
}

}  // namespace prjtest
