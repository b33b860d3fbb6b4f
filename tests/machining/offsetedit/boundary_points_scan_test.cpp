// Boundary points on synthetic scan grids: the predicted scan lines and
// windows of an area point (trial point, tie between the directions), and
// the edge point nearest to an area point's touch point in the cell about
// a boundary candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

double Flat(double, double) { return 0.0; }

// A flat grid with concave edge points where x + y = sum.
ScanGrid EdgeGrid(const NSscnfCtPnSet& s, double sum, bool onlyLine2 = false) {
  return scntest::EdgeGrid(s, Flat, sum, onlyLine2);
}

class BoundaryPointsScan : public scntest::ScnTest {
 protected:
  void SetUp() override {
    ScnTest::SetUp();
    NSkvnxOffRad = 1.0;
  }
  // A boundary candidate on x line 2 (y = 201) at x, placed by its index.
  static NSkvnfArePnt Candidate(double x) {
    NSkvnfArePnt p{};
    p.ofp[0] = x;
    p.ofp[1] = 201.0;
    p.sF = 1;
    p.tF = 0;
    p.sno[0] = 2;
    p.bF = 4;
    double pos[3] = {x, 201.0, 0.0};
    std::uint8_t f1 = 0, f2 = 0;
    NSplbfPlyLPnt* sp = nullptr;
    EXPECT_EQ(
        NSkvnGetScnPt(&NSkvnxScnSetA[0]->scnLinA[2], 0, &p.lno[0], &p.par[0], pos, &f1, &f2, &sp),
        0);
    return p;
  }
};

TEST_F(BoundaryPointsScan, PredictedLinesAndWindows) {
  ScanGrid grid(scn_, Flat, 0.25);
  NSkvnfArePnt nb{}, a{};
  struct Case {
    const char* name;
    std::uint8_t kind;
    double t[2], n[2];
    std::int32_t st[2], lo[2], hi[2];
  };
  const Case cases[] = {
      {"plain point: nearest lines and the span",
       1,
       {101.3, 202.2},
       {0, 0},
       {4, 3},
       {0, 0},
       {8, 7}},
      {"neighbour within a pitch is the trial point; tie goes to y lines",
       2,
       {101.0, 202.0},
       {101.25, 202.25},
       {4, 1},
       {2, 0},
       {6, 3}},
      {"far neighbour: one pitch toward it",
       3,
       {101.0, 202.0},
       {103.0, 202.0},
       {4, 2},
       {2, 0},
       {6, 4}},
  };
  for (const Case& c : cases) {
    a = NSkvnfArePnt{};
    nb = NSkvnfArePnt{};
    a.aF = c.kind;
    a.pnt[0] = c.t[0];
    a.pnt[1] = c.t[1];
    nb.pnt[0] = c.n[0];
    nb.pnt[1] = c.n[1];
    a.nxtSP = a.preSP = &nb;
    std::int32_t st[2], lo[2], hi[2];
    ASSERT_EQ(NSkvnSrhPrjPt(&a, st, lo, hi), 0) << c.name;
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(st[d], c.st[d]) << c.name << " direction " << d;
      EXPECT_EQ(lo[d], c.lo[d]) << c.name << " direction " << d;
      EXPECT_EQ(hi[d], c.hi[d]) << c.name << " direction " << d;
    }
  }
}

TEST_F(BoundaryPointsScan, NothingFound) {
  ScanGrid grid(scn_, Flat, 0.25,
                [](int, int, std::vector<Pt>) { return std::vector<std::vector<Pt>>{}; });
  NSkvnfArePnt a{}, nb{};
  a.aF = 2;
  a.nxtSP = &nb;
  std::int32_t st[2], lo[2], hi[2];
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSrhPrjPt(&a, st, lo, hi), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "### NSkvnSrhPrjPt ERROR(-1): Can not offset \n");
}

TEST_F(BoundaryPointsScan, EdgePointNearestTheTouchPoint) {
  {
    ScanGrid grid = EdgeGrid(scn_, 302.4);
    const NSkvnfArePnt cand = Candidate(101.4);
    struct Case {
      const char* name;
      double t[3];
      double c[3];
      std::uint8_t sF, cF;
      std::int32_t sno1;
    };
    const Case cases[] = {
        {"foot on the edge inside the cell", {101.45, 200.95, 0}, {101.45, 200.95, 0}, 0, 0, -1},
        {"foot on a y line takes its index", {101.5, 200.9, 0}, {101.5, 200.9, 0}, 2, 2, 3},
    };
    for (const Case& c : cases) {
      NSkvnfArePnt a{};
      a.aF = 1;
      a.sno[1] = -1;
      for (int k = 0; k < 3; ++k) a.pnt[k] = c.t[k];
      ASSERT_EQ(NSkvnCalBndPt(&cand, &a), 0) << c.name;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.ofp[k], c.c[k], 1e-12) << c.name;
      EXPECT_EQ(a.bF, 4) << c.name;
      EXPECT_EQ(a.sF, c.sF) << c.name;
      EXPECT_EQ(a.cF, c.cF) << c.name;
      EXPECT_EQ(a.sno[1], c.sno1) << c.name;
      if (c.sF == 2) {
        const NSplbfPlyLPnt* q =
            &NSkvnxScnSetA[1]->scnLinA[3].plyA[a.lno[1]].PNTP[static_cast<int>(a.par[1])];
        EXPECT_EQ(q->ccvflg, 1) << c.name;
      }
    }
    NSkvnfArePnt bad = cand;
    bad.lno[0] = 5;
    NSkvnfArePnt a{};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnCalBndPt(&bad, &a), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "### NSkvnCalBndPt ERROR(-1) \n");
  }
  {
    // A candidate on a grid node: the lines on both sides of its y line are
    // searched, and the foot at the node gets the numbers of both lines.
    ScanGrid grid = EdgeGrid(scn_, 302.5);
    const NSkvnfArePnt cand = Candidate(101.5);
    NSkvnfArePnt a{};
    a.aF = 1;
    a.pnt[0] = 101.5;
    a.pnt[1] = 201.0;
    ASSERT_EQ(NSkvnCalBndPt(&cand, &a), 0);
    EXPECT_EQ(a.cF, 3);
    EXPECT_EQ(a.sF, 3);
    EXPECT_EQ(a.sno[0], 2);
    EXPECT_EQ(a.sno[1], 3);
    EXPECT_EQ(a.ofp[0], 101.5);
    EXPECT_EQ(a.ofp[1], 201.0);
  }
  {
    // No line about the candidate holds a point: the candidate's own place.
    ScanGrid grid = EdgeGrid(scn_, 302.4, true);
    const NSkvnfArePnt cand = Candidate(101.4);
    NSkvnfArePnt a{};
    a.pnt[0] = 101.45;
    a.pnt[1] = 200.95;
    ASSERT_EQ(NSkvnCalBndPt(&cand, &a), 0);
    EXPECT_EQ(a.ofp[0], 101.4);
    EXPECT_EQ(a.sF, 1);
    EXPECT_EQ(a.bF, 4);
    EXPECT_EQ(a.par[0], cand.par[0]);
  }
}

}  // namespace
