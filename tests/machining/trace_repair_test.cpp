// The repair of the trace lines of a level: its refusals, and a run over a
// closed line whose steps all leave one cell or run along a scan line (so
// that no step asks for a mesh correction): the meshes and folded flags of
// every point are those of its incoming segment, and no range end keeps
// the link the repair made.
#include <vector>

#include "base/bm.h"
#include "tests/machining/trace_grid_fixture.h"

namespace {

class TraceRepairTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    for (NSkvnfCLPoint* p = line_.clPntSP; p != nullptr;) {
      NSkvnfCLPoint* n = p->nxtSP;
      BmFreeArea(p);
      p = n;
    }
    GridTest::TearDown();
  }
  // A closed rectangle on x lines 2 and 4: (2.5, 2) to (4.5, 2) along line
  // 2, up to (4.5, 4), back along line 4 to (2.5, 4), down to the start;
  // its corners are the ends of one range on each line.
  NSkvnfCLData* Rectangle() {
    ClearRanges();
    Add(0, 2, 2.5, 4.5, 2, 2);
    Add(0, 4, 2.5, 4.5, 2, 2);
    NSkvnfScnRng& lo = Line(0, 2)->rngSP[0];
    NSkvnfScnRng& hi = Line(0, 4)->rngSP[0];
    for (NSkvnfCLPtInf* e : {&lo.clpStS, &lo.clpEdS, &hi.clpStS, &hi.clpEdS}) {
      e->trcFlg = 1;
      e->lin = 6;
    }
    const NSkvnfCLPoint pts[5] = {PointAt(0, 2, lo.clpStS), PointAt(0, 2, lo.clpEdS),
                                  PointAt(0, 4, hi.clpEdS), PointAt(0, 4, hi.clpStS),
                                  PointAt(0, 2, lo.clpStS)};
    NSkvnfCLPoint* prev = nullptr;
    for (const NSkvnfCLPoint& q : pts) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
      *p = q;
      p->preSP = prev;
      p->nxtSP = nullptr;
      if (prev != nullptr) prev->nxtSP = p;
      if (line_.clPntSP == nullptr) line_.clPntSP = p;
      prev = p;
    }
    line_.clno = 6;
    line_.numclp = 5;
    line_.clsflg = 1;
    return &line_;
  }
  NSkvnfCLData line_{};
};

TEST_F(TraceRepairTest, Refusals) {
  NSkvnfCLData* t = Rectangle();
  int num = 1;
  NSkvnfCLData* first = t;
  int zero = 0;
  NSplbfPthPts pth{};
  NSkvnfCLInfHed inf{};
  const int bond = NSkvnxBondHold;
  struct Case {
    const char* name;
    int mode;
    bool path, info, region, bondHold;
    int* numP;
    int st;
  } cases[] = {
      {"an unknown run mode", 2, true, true, true, false, &num, -1},
      {"no region", 1, true, true, false, false, &num, -2},
      {"no line", 1, true, true, true, false, &zero, -2},
      {"run mode 0 without a boundary path", 0, false, true, true, false, &num, -3},
      {"run mode 0 without a CL info list", 0, true, false, true, false, &num, -4},
      {"BOND_HOLD without its list", 1, true, true, true, true, &num, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxBondHold = c.bondHold ? 1 : 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRepTrsLN(c.mode, c.path ? &pth : nullptr, c.info ? &inf : nullptr,
                            c.region ? ucr_ : nullptr, nullptr, c.numP, &first),
              c.st);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[NSkvnRepTrsLN ERROR(" + std::to_string(c.st) + ")] Input Parameter\n");
  }
  NSkvnxBondHold = bond;
  EXPECT_EQ(first, t);
  EXPECT_EQ(t->numclp, 5);
}

TEST_F(TraceRepairTest, LineWithoutCellStepsKeepsItsShapeAndLosesItsLinks) {
  NSkvnfCLData* t = Rectangle();
  const int bond = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  int num = 1;
  NSkvnfCLData* first = t;
  ASSERT_EQ(NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first), 0);
  NSkvnxBondHold = bond;
  ASSERT_EQ(num, 1);
  ASSERT_EQ(first, t);
  ASSERT_EQ(t->numclp, 5);
  const double want[5][2] = {{2.5, 2}, {4.5, 2}, {4.5, 4}, {2.5, 4}, {2.5, 2}};
  int i = 0;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[0], want[i][0]);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[1], want[i][1]);
    if (p->preSP == nullptr) continue;
    // The mesh of the incoming segment, worked out again here, with the
    // union of its side flags in the first side.
    NSkvnfCLPoint a = *p->preSP, b = *p;
    NSkvnfSrhMesh m{};
    ASSERT_GE(NSkvnSetMshSA(1, &a, &b, ucr_, NSkvnxKoshiTol, &m), 0);
    std::uint8_t u = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p->meshA[k].pthNo, m.scnInfA[k].pthNo) << k;
      u |= m.scnInfA[k].mltFlg;
    }
    EXPECT_EQ(p->meshA[0].mltFlg, u);
  }
  for (int no : {2, 4}) {
    const NSkvnfScnRng& r = Line(0, no)->rngSP[0];
    EXPECT_EQ(r.clpStS.trsPntSP, nullptr);
    EXPECT_EQ(r.clpEdS.trsPntSP, nullptr);
  }
}

}  // namespace
