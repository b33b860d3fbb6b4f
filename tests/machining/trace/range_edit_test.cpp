// Divided marks, joining of neighbours and moving of range ends onto the
// scan polylines of a line.
#include <gtest/gtest.h>

#include <cmath>

#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/range_check_fixture.h"

namespace {

using rngtest::Line;
using rngtest::Steps;

const rngtest::Height kFlat = [](double, double) { return 0.0; };
const rngtest::Height kRamp = [](double x, double) { return 0.5 * x; };

class RangeEditTest : public cltest::ClTest {
 protected:
  void TearDown() override {
    line_.Free();
    if (scn_.rngSP != nullptr) BmFreeArea(scn_.rngSP);
    cltest::ClTest::TearDown();
  }
  Line line_;
  NSkvnfUnCutRng scn_{};
};

TEST_F(RangeEditTest, DividedMarksFollowCoincidingStartsBeforeClipping) {
  line_.fam = 0;
  auto r = [&](double a, double b) { return rngtest::Range(line_, kFlat, a, b); };
  std::vector<NSkvnfScnRng> rs = {r(0, 1), r(2, 3), r(4, 5), r(6, 7)};
  rs[1].rngStS = rs[0].rngStS;             // 0 and 1 cut from one range
  rs[3].rngStS = rs[2].rngStS;             // 2 and 3 differ by 2e-5 in z
  rs[3].rngStS.pntS[2] += 2.0e-5;
  rs[2].div = rs[3].div = 1;               // stale marks are cleared
  rngtest::SetRanges(&scn_, rs);
  ASSERT_EQ(NSkvnSetDivFg(&scn_), 0);
  const int want[4] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scn_.rngSP[i].div, want[i]) << i;
  EXPECT_EQ(NSkvnSetDivFg(nullptr), -1);
}

TEST_F(RangeEditTest, JoiningTakesTheNextEndAndRenumbers) {
  auto r = [&](double a, double b) { return rngtest::Range(line_, kFlat, a, b); };
  struct Case {
    const char* name;
    int k;
    int nextWork;
    int wantWork;
  } cases[] = {{"last two of three", 1, 1, 1}, {"first two", 0, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfScnRng> rs = {r(0, 1), r(2, 3), r(4, 5)};
    rs[c.k + 1].wrkFlg = c.nextWork;
    rngtest::SetRanges(&scn_, rs);
    ASSERT_EQ(NSkvnAddScnRG(&scn_, c.k), 0);
    ASSERT_EQ(scn_.numRng, 2);
    EXPECT_EQ(scn_.rngSP[c.k].wrkFlg, c.wantWork);
    EXPECT_DOUBLE_EQ(scn_.rngSP[c.k].clpEdS.pntS[0], rs[c.k + 1].clpEdS.pntS[0]);
    EXPECT_DOUBLE_EQ(scn_.rngSP[c.k].clpStS.pntS[0], rs[c.k].clpStS.pntS[0]);
    EXPECT_DOUBLE_EQ(scn_.rngSP[1].clpEdS.pntS[0], 5.0);  // the last end stays last
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(scn_.rngSP[i].clpStS.no, i);
      EXPECT_EQ(scn_.rngSP[i].clpEdS.no, i);
    }
  }
  EXPECT_EQ(NSkvnAddScnRG(&scn_, 1), -1);  // no range 2
  EXPECT_EQ(NSkvnAddScnRG(nullptr, 0), -1);
}

// A ramp polyline z = x / 2 at running coordinates 0, 1, ..., 10 along x.
class ExpandTest : public RangeEditTest {
 protected:
  void SetUp() override {
    RangeEditTest::SetUp();
    line_.fam = 0;
    line_.pos = 3.0;
    line_.AddPoly(Steps(0, 10, 1), kRamp);
    rng_ = rngtest::Range(line_, kRamp, 4.0, 6.0);
  }
  int Expand(double v, double w, int kind) {
    const double pos[2] = {v, w};
    return NSkvnExpScnLN(&line_.lin, pos, kind, &rng_);
  }
  NSkvnfScnRng rng_{};
};

TEST_F(ExpandTest, MovesEndsOntoThePolyline) {
  struct Case {
    const char* name;
    double v, w;
    int kind;
    double st, ed;      // expected running coordinates of the clipped ends
    double stPar, edPar;
  } cases[] = {
      {"start onto a point", 2.0, 6.0, 0, 2.0, 6.0, 2.0, 6.0},
      {"start between points", 2.25, 6.0, 0, 2.25, 6.0, 2.25, 6.0},
      {"end between points", 4.0, 8.5, 1, 4.0, 8.5, 4.0, 8.5},
      {"whole range", 1.5, 3.0, 2, 1.5, 3.0, 1.5, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rng_ = rngtest::Range(line_, kRamp, 4.0, 6.0);
    ASSERT_EQ(Expand(c.v, c.w, c.kind), 0);
    EXPECT_NEAR(rng_.clpStS.pntS[0], c.st, 1e-12);
    EXPECT_NEAR(rng_.clpEdS.pntS[0], c.ed, 1e-12);
    EXPECT_NEAR(rng_.clpStS.pntS[2], 0.5 * c.st, 1e-12);  // on the ramp
    EXPECT_NEAR(rng_.clpEdS.pntS[2], 0.5 * c.ed, 1e-12);
    EXPECT_NEAR(rng_.clpStS.pntS[1], 3.0, 1e-12);
    EXPECT_NEAR(rng_.clpStS.par, c.stPar, 1e-12);
    EXPECT_NEAR(rng_.clpEdS.par, c.edPar, 1e-12);
    if (c.kind != 1) {
      EXPECT_EQ(rng_.clpStS.koshi, 1);
      EXPECT_DOUBLE_EQ(rng_.boxA[0], c.st);
    }
    if (c.kind != 0) {
      EXPECT_EQ(rng_.clpEdS.koshi, 1);
      EXPECT_DOUBLE_EQ(rng_.boxA[3], c.ed);
    }
    if (c.kind == 2) {
      EXPECT_EQ(rng_.clpStS.clip, 6);
      EXPECT_EQ(rng_.clpEdS.clip, 6);
      EXPECT_EQ(rng_.clpStS.type, 1);
      EXPECT_EQ(rng_.clpEdS.type, 2);
    } else {
      EXPECT_EQ(rng_.clpStS.clip, 1);
    }
  }
}

TEST_F(ExpandTest, WarningsLeaveTheRangeAlone) {
  struct Case {
    const char* name;
    double v, w;
    int kind;
    int want;
  } cases[] = {
      {"positions half a DISTANCE apart", 2.0, 2.005, 0, 2},
      {"w beyond the last point", 4.0, 12.0, 1, 1},
      {"v before the first point", -0.5, 5.0, 0, 1},
      {"v beyond every point", 11.0, 12.0, 0, 1},
      {"new start within DISTANCE of the end", 5.995, 7.0, 0, 3},
      {"new end within DISTANCE of the start", 2.0, 4.005, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSkvnfScnRng before = rng_;
    EXPECT_EQ(Expand(c.v, c.w, c.kind), c.want);
    EXPECT_EQ(std::memcmp(&before, &rng_, sizeof rng_), 0);
  }
  const double pos[2] = {1, 2};
  EXPECT_EQ(NSkvnExpScnLN(&line_.lin, pos, 3, &rng_), -1);
  EXPECT_EQ(NSkvnExpScnLN(nullptr, pos, 0, &rng_), -1);
}

TEST_F(ExpandTest, SecondPolylineHoldsTheSpan) {
  line_.AddPoly(Steps(20, 30, 1), kRamp);
  rng_ = rngtest::Range(line_, kRamp, 24.0, 26.0, 1, 20.0, 1.0);
  ASSERT_EQ(Expand(22.5, 26.0, 0), 0);
  EXPECT_NEAR(rng_.clpStS.par, 2.5, 1e-12);  // index on the second polyline
  EXPECT_NEAR(rng_.clpStS.pntS[2], 11.25, 1e-12);
}

TEST_F(ExpandTest, PointsParkedInTheStoreAreFreedAgainWithPlyIo) {
  slv_.plyIo = 1;
  ASSERT_EQ(Expand(2.0, 6.0, 0), 0);
  EXPECT_EQ(line_.plys[0].PNTP, nullptr);
}

}  // namespace
