// The inner loop of a RING area for a flat or bull-nose end slid towards
// the island. The part: a floor z = 0 for y < 10 and a ramp z = (y - 10) / 2
// rising from it, the island the rectangle [15, 25] x [12, 18] on the ramp.
// The loop as the ball of the tool's radius lays it round the island grown
// by the flat's radius stands at the ball in the crease (y 9.29) below the
// island and turns at the grown island's corner (27, 9.29). The tool is
// dropped in closed form (an upright end on the floor or on the ramp, the
// higher). Each point slides towards the island until the flat's radius
// from it, or until the tool's touch comes onto the island's line; a point
// already that near stays, and a probe over nothing leaves the loop as laid.
// Where the chord between two points slid round a corner cuts it, points
// are slid between them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/island_reach_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

constexpr double kTol = 0.01;
constexpr double kFoot = 10.0;  // the ramp's foot, y
constexpr double kRise = 0.5;   // its slope
// The island as read: a rectangle, counter-clockwise.
constexpr double kIsland[4][3] = {{15, 12, 0}, {25, 12, 0}, {25, 18, 0}, {15, 18, 0}};

struct EndTool {
  double flat, corner;
};

// The upright end dropped at plan (x, y): tool point and touch. On the
// ramp its corner touches uphill of the centre, where the ramp's normal
// (0, -sin a, cos a) meets the corner's circle; on the floor the touch is
// taken under the centre. The higher of the two stands.
void DropEnd(const EndTool& t, double x, double y, double* c, double* touch) {
  const double a = std::atan(kRise);
  const double ty = y + t.flat + t.corner * std::sin(a);
  double tip = 0.0;
  touch[0] = x, touch[1] = y, touch[2] = 0.0;
  if (ty >= kFoot) {
    // The corner's centre stands the corner's radius off the ramp.
    const double onRamp = kRise * (y + t.flat - kFoot) + t.corner / std::cos(a) - t.corner;
    if (onRamp > tip) {
      tip = onRamp;
      touch[1] = ty;
      touch[2] = kRise * (ty - kFoot);
    }
  }
  c[0] = x, c[1] = y, c[2] = tip;
}

struct Ctx {
  EndTool tool;
  double nothingBeyondX;  // probes beyond this x touch nothing
};

int Drop(void* ctx, int m, NSplbfPlyLPnt* q) {
  const Ctx& c = *static_cast<const Ctx*>(ctx);
  for (int i = 0; i < m; ++i) {
    EXPECT_LT(q[i].cpntA[2], -1.0e6);  // dropped from below everything
    if (q[i].cpntA[0] > c.nothingBeyondX) continue;
    DropEnd(c.tool, q[i].cpntA[0], q[i].cpntA[1], q[i].cpntA, q[i].tpntA);
    q[i].zchgflg = 1;
  }
  return 0;
}

struct SlideCase {
  const char* what;
  EndTool tool;
  std::array<double, 2> from;
  std::array<double, 2> to;  // where it ends, in closed form
  double along;              // how close: the halving's step
};

class IslandReach : public mchtest::MchTest {};

// The sine of the ramp's angle, for the places where the touch comes onto
// the island's line y = 12.
const double kSin = kRise / std::sqrt(1 + kRise * kRise);

TEST_F(IslandReach, LoopPointsSlideTowardsTheIslandAsFarAsTheToolReaches) {
  const EndTool bull{2.0, 1.0}, flat{2.0, 0.0};
  // The corner (25, 12) seen from (27, 9.29): the point stops the flat's
  // radius from it, its touch uphill at x 26.19, outside the island.
  const double dx = 27 - 25, dy = 9.29 - 12, d = std::hypot(dx, dy);
  const std::vector<SlideCase> cases = {
      {"below the island, bull nose: the touch onto y 12", bull, {20, 9.29}, {20, 12 - 2 - kSin}, 0.71},
      {"below the island, flat end: the flat's radius off", flat, {20, 9.29}, {20, 10}, 0.71},
      {"by the corner, on the round the flat's rim keeps", bull, {27, 9.29},
       {25 + 2 * dx / d, 12 + 2 * dy / d}, d - 2},
      {"by the far corner, over the ramp", bull, {13, 20}, {15 - std::sqrt(2.0), 18 + std::sqrt(2.0)},
       std::hypot(2, 2) - 2},
      {"beside the island, already the flat's radius off", bull, {27, 15}, {27, 15}, 0},
      {"within the flat's radius of the island", bull, {26, 15}, {26, 15}, 0},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The loop: the case's point and one that stays.
    const double loop[2][3] = {{c.from[0], c.from[1], 3.0}, {27, 15, 3.0}};
    Ctx ctx{c.tool, 1.0e9};
    const clm::IslandLoopIn in{kIsland, 4, c.tool.flat, kTol, loop, 2};
    double(*out)[3] = nullptr;
    int count = 0;
    ASSERT_EQ(clm::IslandLoop(1, in, Drop, &ctx, &out, &count), 0);
    if (c.along == 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    // The touch is held within a quarter of TOLERANCE of the island's line
    // and the slide halved to a thousandth.
    const double slack = c.along / 1000.0 + kTol / 4;
    EXPECT_NEAR(out[0][0], c.to[0], slack);
    EXPECT_NEAR(out[0][1], c.to[1], slack);
    // The point slid is the tool's point as dropped; the other is as laid.
    double cp[3], touch[3];
    DropEnd(c.tool, out[0][0], out[0][1], cp, touch);
    EXPECT_DOUBLE_EQ(out[0][2], cp[2]);
    bool kept = false;  // points slid round a corner may come between
    for (int k = 1; k < count; ++k) kept |= std::memcmp(out[k], loop[1], sizeof loop[1]) == 0;
    EXPECT_TRUE(kept);
    // Never nearer to the island than the flat's radius, never its touch
    // inside the island past a quarter of TOLERANCE.
    const double gapX = std::fmax(std::fmax(15 - out[0][0], out[0][0] - 25), 0.0);
    const double gapY = std::fmax(std::fmax(12 - out[0][1], out[0][1] - 18), 0.0);
    EXPECT_GE(std::hypot(gapX, gapY), c.tool.flat - 1e-9);
    const bool inX = touch[0] > 15 + kTol / 4 && touch[0] < 25 - kTol / 4;
    const bool inY = touch[1] > 12 + kTol / 4 && touch[1] < 18 - kTol / 4;
    EXPECT_FALSE(inX && inY) << touch[0] << " " << touch[1];
    BmFreeArea(out);
  }
}

// The plan distance of p from the island's rectangle.
double FromIsland(const double* p) {
  const double gapX = std::fmax(std::fmax(15 - p[0], p[0] - 25), 0.0);
  const double gapY = std::fmax(std::fmax(12 - p[1], p[1] - 18), 0.0);
  return std::hypot(gapX, gapY);
}

TEST_F(IslandReach, ChordsRoundACornerKeepTheFlatOffIt) {
  // A loop laid coarsely round the corner (25, 12), 4 from it, 45 degrees
  // apart: slid to the flat's radius, the chords between the points would
  // pass 0.15 nearer to the corner; points come between until none passes
  // nearer than a quarter of TOLERANCE (the loop closed).
  const EndTool flat{2.0, 0.0};
  const double r = 4.0, c45 = r * std::sqrt(0.5);
  const double loop[3][3] = {{25, 12 - r, 3.0}, {25 + c45, 12 - c45, 3.0}, {25 + r, 12, 3.0}};
  Ctx ctx{flat, 1.0e9};
  const clm::IslandLoopIn in{kIsland, 4, flat.flat, kTol, loop, 3};
  double(*out)[3] = nullptr;
  int count = 0;
  ASSERT_EQ(clm::IslandLoop(1, in, Drop, &ctx, &out, &count), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_GT(count, 3);
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    const double* a = out[k];
    const double* b = out[(k + 1) % count];
    EXPECT_GE(FromIsland(a), flat.flat - 1e-9);
    // The chord sampled finely: its nearest place to the corner.
    double nearest = 1e300;
    for (int s = 0; s <= 1000; ++s) {
      const double t = s / 1000.0;
      const double p[2] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
      nearest = std::fmin(nearest, FromIsland(p));
    }
    EXPECT_GE(nearest, flat.flat - kTol / 4);
  }
  // The loop's own points keep their order: the first and the corner's
  // slid to the flat's radius straight towards the corner.
  EXPECT_NEAR(out[0][0], 25, 1e-9);
  EXPECT_NEAR(out[0][1], 10, 1e-9);
  BmFreeArea(out);
}

TEST_F(IslandReach, AProbeOverNothingLeavesTheLoopAsLaid) {
  const double loop[3][3] = {{20, 9.29, 3.0}, {27, 9.29, 3.0}, {27, 15, 3.0}};
  // Probes beyond x 26 touch nothing: the corner's point finds no ground.
  Ctx ctx{{2.0, 1.0}, 26.0};
  const clm::IslandLoopIn in{kIsland, 4, 2.0, kTol, loop, 3};
  double(*out)[3] = nullptr;
  int count = 0;
  ASSERT_EQ(clm::IslandLoop(1, in, Drop, &ctx, &out, &count), 0);
  EXPECT_EQ(out, nullptr);
}

}  // namespace

// A ball's inner loop round the same island on a level floor z = 0: the
// ball's touch under its centre, so the loop as the ball lays it runs on
// the island's line, from scan line to scan line. Past the convex corner
// (25, 12) it takes a chord whose middle ball touches inside the island;
// the loop turns at the corner, where the legs beside the chord meet.
int DropOnFloor(void*, int m, NSplbfPlyLPnt* q) {
  for (int i = 0; i < m; ++i) {
    EXPECT_LT(q[i].cpntA[2], -1.0e6);
    q[i].cpntA[2] = 0.0;
    std::memcpy(q[i].tpntA, q[i].cpntA, sizeof q[i].tpntA);
    q[i].zchgflg = 1;
  }
  return 0;
}

struct CornerCase {
  const char* what;
  std::vector<std::array<double, 3>> loop;
  std::vector<std::array<double, 3>> out;  // empty: the loop as laid
};

TEST_F(IslandReach, ABallsLoopTurnsAtTheIslandsCornersItsChordsCut) {
  const std::vector<CornerCase> cases = {
      {"the chord past the corner (25, 12): the corner comes in",
       {{20, 12, 0}, {24.9, 12, 0}, {25, 12.1, 0}, {25, 15, 0}},
       {{20, 12, 0}, {24.9, 12, 0}, {25, 12, 0}, {25, 12.1, 0}, {25, 15, 0}}},
      {"the closing chord past the corner (15, 12), the loop closed by its first point",
       {{15, 12.1, 0}, {15, 18, 0}, {25, 18, 0}, {25, 12, 0}, {15.1, 12, 0}, {15, 12.1, 0}},
       {{15, 12.1, 0}, {15, 18, 0}, {25, 18, 0}, {25, 12, 0}, {15.1, 12, 0}, {15, 12, 0},
        {15, 12.1, 0}}},
      {"a chord within TOLERANCE / 2 of the corner stays",
       {{20, 12, 0}, {24.997, 12, 0}, {25, 12.003, 0}, {25, 15, 0}},
       {}},
      {"a chord outside the island stays",
       {{20, 11, 0}, {24.9, 11, 0}, {26, 12.1, 0}, {26, 15, 0}},
       {}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.loop.size());
    const auto* loop = reinterpret_cast<const double(*)[3]>(c.loop.data());
    const clm::IslandLoopIn in{kIsland, 4, 0.0, kTol, loop, n};
    double(*out)[3] = nullptr;
    int m = -1;
    ASSERT_EQ(clm::BallCorners(1, in, 3.0, DropOnFloor, nullptr, &out, &m), 0);
    if (c.out.empty()) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(m, static_cast<int>(c.out.size()));
    for (int i = 0; i < m; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[i][k], c.out[i][k], 1e-12) << i << " " << k;
    BmFreeArea(out);
  }
}

TEST_F(IslandReach, ABallsProbeOverNothingLeavesItsLoopAsLaid) {
  const double loop[4][3] = {{20, 12, 0}, {24.9, 12, 0}, {25, 12.1, 0}, {25, 15, 0}};
  Ctx ctx{{0.0, 3.0}, 24.0};  // probes beyond x 24 touch nothing
  const clm::IslandLoopIn in{kIsland, 4, 0.0, kTol, loop, 4};
  double(*out)[3] = nullptr;
  int m = -1;
  ASSERT_EQ(clm::BallCorners(1, in, 3.0, Drop, &ctx, &out, &m), 0);
  EXPECT_EQ(out, nullptr);
}
