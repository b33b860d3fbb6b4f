// Corners of a ball's levels put back into creases, on meshed planes whose
// ball-centre heights are known in closed form: a ball of radius r over a
// plane z = a x + b y + c has its centre r sqrt(1 + a^2 + b^2) above it,
// and over two crossing planes on the higher of the two (the valley of two
// walls z = 2 (x - 10) and z = 2 (y - 10) that meet along x = y). A level
// at one height runs along y = 14 on the one wall and down x = 14 on the
// other; traced through scan lines it cuts the corner at (14, 14) by a
// short move that passes above the valley. That corner comes back as a
// point at the level's height; every move of the result stays on or above
// the ball-centre surface. A turn the level rounds, coming down both walls
// into the crease, gets the crease point at its own height. On one plane
// the same turn keeps its cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/pathout/path_output_internal.h"
#include "tests/machining/support/ball_path_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kR = 2.5;  // the fixture's ball
constexpr double kTol = mchtest::kBallPathTol;
constexpr std::int32_t kUid = 999324;

using V = std::array<double, 3>;

class CreaseCorner : public mchtest::BallPath {
 protected:
  // The ball's centre height over (x, y): on the valley, or on the plane z = 0.
  double Centre(double x, double y) const {
    return valley_ ? std::max(2 * (x - 10), 2 * (y - 10)) + kR * std::sqrt(5.0) : kR;
  }
  void Use(bool valley) {
    valley_ = valley;
    if (valley) {
      AddSurface(1, tooldrop::PlaneMesh(2, 0, -20, 5, 20, 5, 20, 8));
      AddSurface(2, tooldrop::PlaneMesh(0, 2, -20, 5, 20, 5, 20, 8));
    } else {
      AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, 5, 20, 5, 20, 8));
    }
  }
  // The level through plan points xy, at the ball's centre heights.
  void MakePath(const std::vector<std::array<double, 2>>& xy) {
    std::vector<V> centres;
    for (const auto& q : xy) centres.push_back({q[0], q[1], Centre(q[0], q[1])});
    NewPath(centres, kUid);
    elt_.movtyp = 3;
  }
  V At(int i) const {
    return {elt_.pntsSP[i].cpntA[0], elt_.pntsSP[i].cpntA[1], elt_.pntsSP[i].cpntA[2]};
  }
  // Every move of the path, finely sampled, stays on or above the surface
  // of ball centres by no more than TOLERANCE / 4 below it.
  void ExpectMovesClear() const {
    for (int i = 0; i + 1 < elt_.numPnt; ++i) {
      const V a = At(i), b = At(i + 1);
      for (int k = 0; k <= 50; ++k) {
        const double w = k / 50.0;
        const V p = {a[0] + w * (b[0] - a[0]), a[1] + w * (b[1] - a[1]), a[2] + w * (b[2] - a[2])};
        EXPECT_GE(p[2], Centre(p[0], p[1]) - kTol / 4) << "move " << i << " at " << w;
      }
    }
  }
  bool valley_ = false;
};

// The level along the wall y = 14 and down the wall x = 14, its turn cut
// between the crossings (13.7, 14) and (14, 13.75).
const std::vector<std::array<double, 2>> kTurn = {{10, 14},   {12, 14}, {13.7, 14},
                                                  {14, 13.75}, {14, 12}, {14, 10}};

TEST_F(CreaseCorner, ATurnCutAcrossACreaseGetsItsCornerBack) {
  Use(true);
  MakePath(kTurn);
  const double level = Centre(12, 14);
  ASSERT_DOUBLE_EQ(Centre(14, 12), level);
  // The cut passes above the valley by far more than TOLERANCE.
  EXPECT_GT(level - Centre(13.85, 13.875), 10 * kTol);
  int added = -1;
  ASSERT_EQ(kvnCreaseCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(elt_.numPnt, 7);
  const V c = At(3);
  EXPECT_NEAR(c[0], 14, kTol);
  EXPECT_NEAR(c[1], 14, kTol);
  EXPECT_NEAR(c[2], level, kTol);
  // The points given stay, in their order.
  for (int i = 0; i < 7; ++i) {
    if (i == 3) continue;
    const auto& q = kTurn[static_cast<std::size_t>(i < 3 ? i : i - 1)];
    EXPECT_EQ(At(i)[0], q[0]) << i;
    EXPECT_EQ(At(i)[1], q[1]) << i;
  }
  EXPECT_NEAR(elt_.boxAA[2][1], level, kTol);
  ExpectMovesClear();
}

// A closed level that starts on its cut: the corner comes in before the
// repeated first point.
TEST_F(CreaseCorner, ALoopStartingOnItsCutGetsItsCornerBack) {
  Use(true);
  MakePath({{13.85, 13.875}, {14, 13.75}, {14, 12}, {14, 10}, {10, 10}, {10, 14}, {12, 14},
            {13.7, 14}, {13.85, 13.875}});
  // The loop's start on the cut, at the level's height.
  for (int i : {0, 8}) elt_.pntsSP[i].cpntA[2] = Centre(12, 14);
  int added = -1;
  ASSERT_EQ(kvnCreaseCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(elt_.numPnt, 10);
  EXPECT_NEAR(At(8)[0], 14, kTol);
  EXPECT_NEAR(At(8)[1], 14, kTol);
  EXPECT_NEAR(At(8)[2], Centre(12, 14), kTol);
  EXPECT_EQ(At(9), At(0));
}

// A level that rounds its turn, coming down each wall into the crease:
// its runs carried on meet below it, and the corner is the crease point at
// the height of the cut's ends, (13.8, 13.8).
TEST_F(CreaseCorner, ARoundedTurnGetsTheCreasePointAtItsHeight) {
  Use(true);
  MakePath({{10, 14}, {12, 14}, {13.6, 13.8}, {13.8, 13.6}, {14, 12}, {14, 10}});
  const double level = Centre(13.8, 13.8);
  ASSERT_DOUBLE_EQ(Centre(13.6, 13.8), level);
  int added = -1;
  ASSERT_EQ(kvnCreaseCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(elt_.numPnt, 7);
  const V c = At(3);
  EXPECT_NEAR(c[0], 13.8, 2 * kTol);
  EXPECT_NEAR(c[1], 13.8, 2 * kTol);
  EXPECT_NEAR(c[2], level, kTol);
  ExpectMovesClear();
}

// The cut already holding the ball dropped where it crosses the crease,
// below it: the level dips into the valley under its corner. The corner at
// the level's height takes the dipping point's place, on an open level and
// on a loop whose first move is the cut.
TEST_F(CreaseCorner, ADipUnderTheCutGivesWayToTheCorner) {
  Use(true);
  const double level = Centre(12, 14);
  const double t = 0.3 / 0.55;  // (13.7, 14) -> (14, 13.75) crosses x = y
  const std::array<double, 2> dip = {13.7 + 0.3 * t, 14 - 0.25 * t};
  struct Case {
    const char* name;
    std::vector<std::array<double, 2>> xy;
    int at;  // the dipping point given, and the corner in its place
  };
  const Case cases[] = {
      {"open level", {{10, 14}, {12, 14}, {13.7, 14}, dip, {14, 13.75}, {14, 12}, {14, 10}}, 3},
      {"loop",
       {{13.7, 14}, dip, {14, 13.75}, {14, 12}, {14, 10}, {10, 10}, {10, 14}, {12, 14}, {13.7, 14}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakePath(c.xy);
    ASSERT_LT(At(c.at)[2], level - 10 * kTol);
    int added = -1;
    ASSERT_EQ(kvnCreaseCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(elt_.numPnt, static_cast<int>(c.xy.size()));
    const V x = At(c.at);
    EXPECT_NEAR(x[0], 14, kTol);
    EXPECT_NEAR(x[1], 14, kTol);
    EXPECT_NEAR(x[2], level, kTol);
    // Every other point given stays, in its place.
    for (int i = 0; i < elt_.numPnt; ++i) {
      if (i == c.at) continue;
      EXPECT_EQ(At(i)[0], c.xy[static_cast<std::size_t>(i)][0]) << i;
      EXPECT_EQ(At(i)[1], c.xy[static_cast<std::size_t>(i)][1]) << i;
    }
    ExpectMovesClear();
    BmFreeArea(elt_.pntsSP);
    elt_.pntsSP = nullptr;
  }
}

// On one plane the same cut stays: it passes over no valley.
TEST_F(CreaseCorner, ACutOverNoValleyStays) {
  Use(false);
  MakePath(kTurn);
  int added = -1;
  ASSERT_EQ(kvnCreaseCorners(&elt_, NSkvnxPrmSet.tarShpSP, cal_, kUid, &added), 0);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(elt_.numPnt, 6);
}

}  // namespace
