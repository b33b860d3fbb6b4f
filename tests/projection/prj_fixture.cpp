#include "tests/projection/prj_fixture.h"

#include <stdlib.h>

#include <cmath>

#include "base/bf.h"
#include "entity/nsapi.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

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

void StartStore(korvan_test::BmHeldCheck* held, int count, std::int32_t* fd) {
  setenv("FIGUREPAGE", "pagefile", 1);
  ASSERT_EQ(BmInit(4096), 0);
  held->Note();
  ASSERT_EQ(Bfini(), 0);
  ASSERT_EQ(NSapiInit(), 0);
  ASSERT_EQ(NSglbInt(), 0);
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  for (int i = 0; i < count; ++i) {
    m.ents.push_back(excase::Ent(311, entenc::infpn({0, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}}), i + 1));
  }
  korvan_test::WriteFile("rgn.fig", korvan_test::BuildFigure(m));
  ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, fd), 0);
}

void EndStore(korvan_test::BmHeldCheck* held) {
  NSglbTrm();
  EXPECT_EQ(NSapiTerm(), 0);
  korvan_test::CloseBfHandles();
  Bftrm();
  held->Check();
  BmTerm();
  unsetenv("FIGUREPAGE");
}

void TestTols(NSkvnfCalCnd* cal, NSglbMdlTol* tol) {
  tol->chktol = 0.01;
  cal->mdlTolSP = tol;
  cal->dist = 0.01;
  cal->dist2 = 0.0001;
  cal->tol = 0.01;
  cal->ang = 0.01;
  cal->pinRRatio = 1.0;
}

void BallTest::SetBall(double r1) {
  shape_ = Shape({1, r1});
  set_.tltyp = 1;
  set_.calToolSP = &shape_;
  cal_.ctTlSetSP = &set_;
  cal_.itfTlSetSP = &set_;
  cal_.dist = 0.01;
  cal_.tol = 0.01;
  cal_.ang = 0.01;
}

void FreeChain(NSplbfPthPts* pth) {
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* next = e->nextSP;
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = next;
  }
  *pth = NSplbfPthPts{};
}

}  // namespace prjtest
