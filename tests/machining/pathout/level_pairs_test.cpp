// The plan index of the levels cut and the pairing through it: a point of
// the next level is paired with the place square across from it on the
// filed levels (not the nearest place), the nearer of the two normals at a
// vertex, within the index's reach and past a level through the point
// itself; the nearest-place query agrees with a plain scan of the segments.
// Levels of more segments than a chunk holds are filed and found alike,
// and every failed memory request leaves the index usable and nothing
// behind once it is freed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/bm.h"
#include "machining/pathout/path_output_internal.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

constexpr std::int32_t kUid = 999323;

std::vector<NSplbfPlyLPnt> Poly(const std::vector<std::array<double, 2>>& xy) {
  std::vector<NSplbfPlyLPnt> p(xy.size());
  for (std::size_t i = 0; i < xy.size(); ++i) {
    p[i] = NSplbfPlyLPnt{};
    p[i].cpntA[0] = xy[i][0];
    p[i].cpntA[1] = xy[i][1];
  }
  return p;
}

// The square of half side h round (0, 0), n points a side, closed.
std::vector<NSplbfPlyLPnt> Square(double h, int n) {
  const double cx[5] = {-h, h, h, -h, -h}, cy[5] = {-h, -h, h, h, -h};
  std::vector<std::array<double, 2>> xy;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      xy.push_back({cx[s] + t * (cx[s + 1] - cx[s]), cy[s] + t * (cy[s + 1] - cy[s])});
    }
  }
  xy.push_back(xy.front());
  return Poly(xy);
}

class LevelPairs : public mchtest::MchTest {
 protected:
  void TearDown() override {
    kvnLvlIdxFree(&x_);
    MchTest::TearDown();
  }
  void Start(double reach, std::int64_t hint) {
    const double box[4] = {-20, 20, -20, 20};
    ASSERT_EQ(kvnLvlIdxInit(&x_, kUid, box, reach, hint), 0);
  }
  KvnLvlIdx x_{};
};

// The outer square of half side 10 (sides 4 points long) filed; points of
// levels inside it. Where the inner level turns, the nearest place on the
// outer square can lie on the side beside, the square-across place on the
// side the level runs along.
struct Pairing {
  const char* name;
  std::vector<std::array<double, 2>> level;
  int k;        // the point paired
  double skip;  // how near a level through the point is passed over
  bool found;
  double at[2];
};

const Pairing kPairings[] = {
    {"across a straight stretch", {{9, -5}, {9, 0}, {9, 5}}, 1, 0.01, true, {10, 0}},
    {"at a turn, the nearer of both normals",
     {{0, 8.9}, {8.8, 8.9}, {8.8, 0}},
     1,
     0.01,
     true,
     {8.8, 10}},
    // The normal of a diagonal cut of a turn runs into the outer corner,
    // farther than the nearest place on either side.
    {"a cut corner, square to the cut", {{8.6, 9.6}, {9.1, 9.1}, {9.6, 8.6}}, 1, 0.01, true,
     {10, 10}},
    {"beyond reach", {{7, -5}, {7, 0}, {7, 5}}, 1, 0.01, false, {0, 0}},
    {"a level through the point passed over", {{10, -5}, {10, 0}, {10, 5}}, 1, 0.01, true,
     {-10, 0}},
    {"an end point, its one move's normal", {{9, 2}, {9, 3}}, 1, 0.01, true, {10, 3}},
};

TEST_F(LevelPairs, APointPairsSquareAcrossWithinReach) {
  Start(1.5, 64);
  const std::vector<NSplbfPlyLPnt> outer = Square(10, 4);
  ASSERT_EQ(kvnLvlIdxAdd(&x_, outer.data(), static_cast<int>(outer.size())), 0);
  for (const Pairing& c : kPairings) {
    SCOPED_TRACE(c.name);
    std::vector<NSplbfPlyLPnt> l = Poly(c.level);
    // The level through the point itself: the reach must span the square.
    if (c.at[0] == -10) {
      kvnLvlIdxFree(&x_);
      Start(25, 64);
      ASSERT_EQ(kvnLvlIdxAdd(&x_, outer.data(), static_cast<int>(outer.size())), 0);
    }
    double at[2] = {-1, -1};
    EXPECT_EQ(kvnLvlPair(&x_, l.data(), static_cast<int>(l.size()), c.k, c.skip, at), c.found);
    if (c.found) {
      EXPECT_NEAR(at[0], c.at[0], 1e-12);
      EXPECT_NEAR(at[1], c.at[1], 1e-12);
    }
  }
}

// Ten squares a pitch apart (half sides 10, 9, ..., 1) of points 0.01
// apart, more segments than a chunk holds: each point of the next square
// (half side 0.5) finds the square of half side 1 half a pitch away square
// across, and the nearest-place query agrees with a plain scan of all
// segments.
TEST_F(LevelPairs, ManyLevelsAreFiledAndFoundAcrossChunks) {
  Start(1.5, 1000);
  std::vector<std::vector<NSplbfPlyLPnt>> levels;
  int segs = 0;
  for (int h = 10; h >= 1; --h) {
    levels.push_back(Square(h, 200 * h));
    segs += static_cast<int>(levels.back().size()) - 1;
    ASSERT_EQ(kvnLvlIdxAdd(&x_, levels.back().data(), static_cast<int>(levels.back().size())), 0);
  }
  ASSERT_GT(segs, 2 * kvnLvlChunk);
  EXPECT_EQ(x_.numSeg, segs);
  const std::vector<NSplbfPlyLPnt> next = Square(0.5, 50);
  for (int k = 0; k < static_cast<int>(next.size()); k += 7) {
    double at[2];
    ASSERT_TRUE(kvnLvlPair(&x_, next.data(), static_cast<int>(next.size()), k, 0.01, at)) << k;
    const double* p = next[static_cast<std::size_t>(k)].cpntA;
    EXPECT_NEAR(std::fmax(std::fabs(at[0]), std::fabs(at[1])), 1.0, 1e-9) << k;
    EXPECT_NEAR(std::hypot(at[0] - p[0], at[1] - p[1]), 0.5, 1e-9) << k;
  }
  // Nearest places against a plain scan, at points scattered over the box.
  for (int i = 0; i < 200; ++i) {
    const double px = -11 + 22 * std::fmod(i * 0.618034, 1.0);
    const double py = -11 + 22 * std::fmod(i * 0.414214, 1.0);
    double best = 1.5;
    for (const auto& l : levels) {
      for (std::size_t j = 0; j + 1 < l.size(); ++j) {
        const double* a = l[j].cpntA;
        const double* b = l[j + 1].cpntA;
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double t =
            std::fmin(1, std::fmax(0, ((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy)));
        const double d = std::hypot(px - a[0] - t * dx, py - a[1] - t * dy);
        best = std::fmin(best, d);
      }
    }
    double at[2];
    const bool found = kvnLvlNear(&x_, px, py, at);
    ASSERT_EQ(found, best < 1.5) << i;
    if (found) {
      EXPECT_NEAR(std::hypot(at[0] - px, at[1] - py), best, 1e-12) << i;
    }
  }
}

TEST_F(LevelPairs, AFailedRequestLeavesNothingBehind) {
  const std::vector<NSplbfPlyLPnt> big = Square(10, 3000);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    const double box[4] = {-20, 20, -20, 20};
    BmFailNth(k);
    int st = kvnLvlIdxInit(&x_, kUid, box, 1.5, 4);
    if (st == 0) st = kvnLvlIdxAdd(&x_, big.data(), static_cast<int>(big.size()));
    const bool fired = BmFailFired();
    BmFailNth(0);
    EXPECT_EQ(st, fired ? -1 : 0) << "request " << k;
    if (!fired) {
      double at[2];
      EXPECT_TRUE(kvnLvlNear(&x_, 9.5, 0, at));
      EXPECT_NEAR(at[0], 10, 1e-12);
    }
    kvnLvlIdxFree(&x_);
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) break;
    ++failed;
  }
  EXPECT_GE(failed, 3);
}

}  // namespace
