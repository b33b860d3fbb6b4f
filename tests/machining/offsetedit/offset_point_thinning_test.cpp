// Cleaning of offset-point sequences: the points of a loop that the offset
// line makes at a narrow concave corner are dropped (and nothing else, on
// sequences built by hand where the loop is known), and gaps between the
// kept points around a run of dropped ones are bridged by the nearest points
// ahead, with the link order written for every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

constexpr double kPitch = 0.5;

class OffsetPointThinning : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxScnPth = kPitch;
  }
  // Records over the points (x, y), all valid, flags clear.
  void Build(const std::vector<std::pair<double, double>>& xy) {
    pts_.assign(xy.size(), NSkvnfArePnt{});
    rec_.assign(xy.size(), NSkvnfOfPnt{});
    for (std::size_t k = 0; k < xy.size(); ++k) {
      pts_[k].ofp[0] = xy[k].first;
      pts_[k].ofp[1] = xy[k].second;
      pts_[k].pF = 1;
      rec_[k].pntSP = &pts_[k];
    }
    order_.resize(xy.size());
    std::iota(order_.begin(), order_.end(), 0);
  }
  int n() const { return static_cast<int>(rec_.size()); }
  std::set<int> DroppedSet() const {
    std::set<int> s;
    for (int k = 0; k < n(); ++k) {
      const NSkvnfOfPnt& r = rec_[static_cast<std::size_t>(k)];
      if (r.skipA == 1 || r.skipB == 1) s.insert(k);
    }
    return s;
  }
  std::vector<NSkvnfArePnt> pts_;
  std::vector<NSkvnfOfPnt> rec_;
  std::vector<int> order_;
};

// The square 0..4 traversed anticlockwise in steps of 0.1, with an optional
// loop after the point (2.0, 0) of the bottom side: the offset line runs up
// and round and comes back down onto the bottom side at (2.02, 0).
std::vector<std::pair<double, double>> SquareWithLoop(bool loop, std::set<int>* loopIdx) {
  std::vector<std::pair<double, double>> v;
  for (int k = 0; k <= 20; ++k) v.emplace_back(0.1 * k, 0.0);
  if (loop) {
    for (auto p : {std::pair{2.1, 0.08}, {2.1, 0.18}, {2.0, 0.24}, {1.9, 0.18}, {1.9, 0.08}}) {
      loopIdx->insert(static_cast<int>(v.size()));
      v.push_back(p);
    }
    v.emplace_back(2.02, 0.0);
  }
  for (int k = 21; k < 40; ++k) v.emplace_back(0.1 * k, 0.0);
  for (int k = 0; k < 40; ++k) v.emplace_back(4.0, 0.1 * k);
  for (int k = 0; k < 40; ++k) v.emplace_back(4.0 - 0.1 * k, 4.0);
  for (int k = 0; k < 40; ++k) v.emplace_back(0.0, 4.0 - 0.1 * k);
  return v;
}

TEST_F(OffsetPointThinning, LoopAtConcaveCornerDropped) {
  struct Case {
    const char* name;
    bool loop;
    int shift;  // the sequence starts at this record of the path
  };
  const Case cases[] = {
      {"plain square", false, 0},
      {"loop", true, 0},
      {"loop, sequence starting inside it", true, 23},
      {"loop, sequence starting just after it", true, 27},
      {"loop, sequence starting far from it", true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> loop;
    auto v = SquareWithLoop(c.loop, &loop);
    const int N = static_cast<int>(v.size());
    std::vector<std::pair<double, double>> w(v.size());
    std::set<int> want;
    for (int k = 0; k < N; ++k) w[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>((k + c.shift) % N)];
    for (int k : loop) want.insert(((k - c.shift) % N + N) % N);
    Build(w);
    int skip = -1;
    ASSERT_EQ(NSkvnMbkOfPnt(n(), rec_.data(), &skip), 0);
    EXPECT_EQ(DroppedSet(), want);
    EXPECT_EQ(skip, static_cast<int>(want.size()));
    for (int k = 0; k < n(); ++k) EXPECT_EQ(pts_[static_cast<std::size_t>(k)].pF, want.count(k) ? 0 : 1);
    // The kept points lie close together around the loop: nothing to bridge.
    int add = -1;
    ASSERT_EQ(NSkvnChkOfPnt(n(), rec_.data(), order_.data(), &add), 0);
    EXPECT_EQ(add, 0);
  }
}

// A detour point that only one pass drops (the other keeps going straight
// on): the verdict stands when skipping the point shortens the path by more
// than a third, else the point is kept. Either way round the sequence.
TEST_F(OffsetPointThinning, OnePassVerdictSettledByPathLength) {
  struct Case {
    const char* name;
    double x, y;  // the detour point between (0.4, 0) and (0.5, 0)
    bool reversed;
    bool dropped;
  };
  const Case cases[] = {
      {"slight detour kept", 0.405, 0.038, false, false},
      {"slight detour kept, reversed", 0.405, 0.038, true, false},
      {"wide detour dropped", 0.41, 0.09, false, true},
      {"wide detour dropped, reversed", 0.41, 0.09, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> none;
    auto v = SquareWithLoop(false, &none);
    v.insert(v.begin() + 5, {c.x, c.y});
    int at = 5;
    if (c.reversed) {
      std::reverse(v.begin(), v.end());
      at = static_cast<int>(v.size()) - 1 - at;
    }
    Build(v);
    int skip = -1;
    ASSERT_EQ(NSkvnMbkOfPnt(n(), rec_.data(), &skip), 0);
    // Exactly one pass found the detour.
    const NSkvnfOfPnt& r = rec_[static_cast<std::size_t>(at)];
    EXPECT_EQ((r.skipA != 0) + (r.skipB != 0), 1);
    EXPECT_EQ(DroppedSet(), c.dropped ? std::set<int>{at} : std::set<int>{});
    EXPECT_EQ(skip, c.dropped ? 1 : 0);
    EXPECT_EQ(pts_[static_cast<std::size_t>(at)].pF, c.dropped ? 0 : 1);
  }
}

// Too few records for a loop search, and none at all.
TEST_F(OffsetPointThinning, SmallSequences) {
  // Seven points with a knot: the window holds only the successor.
  Build({{0, 0}, {1, 0}, {1.1, 0.1}, {0.9, 0.1}, {1.02, 0}, {2, 0}, {1, 1}});
  int skip = -1;
  ASSERT_EQ(NSkvnMbkOfPnt(n(), rec_.data(), &skip), 0);
  EXPECT_EQ(skip, 0);
  EXPECT_TRUE(DroppedSet().empty());
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMbkOfPnt(0, rec_.data(), &skip), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSkvnMbkOfPnt ERROR(1): error\n");
  EXPECT_EQ(skip, 0);
}

// Gaps around runs of dropped records (flags set by hand): which records come
// back, the order written, and the refusals.
TEST_F(OffsetPointThinning, GapBridging) {
  using XY = std::vector<std::pair<double, double>>;
  auto Line = [](int n, double step) {
    XY v;
    for (int k = 0; k < n; ++k) v.emplace_back(step * k, 0.0);
    return v;
  };
  struct Case {
    const char* name;
    XY pts;
    std::vector<int> dropped;
    int ret;
    std::vector<int> back;   // records brought back
    std::vector<int> order;  // whole order array afterwards
  };
  XY behind = Line(12, 0.5);
  behind[3] = {0.8, 0.1};  // behind record 2 (1, 0) as seen towards record 6
  behind[4] = {1.5, 0.0};
  behind[5] = {2.0, 0.0};
  behind[6] = {2.5, 0.0};
  XY wrap = Line(12, 0.25);
  wrap[10] = {0.0, 0.0};
  wrap[11] = {0.5, 0.0};
  wrap[0] = {-0.3, 0.1};
  wrap[1] = {1.0, 0.0};
  wrap[2] = {1.5, 0.0};
  for (int k = 3; k < 10; ++k) wrap[static_cast<std::size_t>(k)] = {1.5 + 0.25 * (k - 2), 0.0};
  XY limit = Line(8, 0.25);
  limit[3] = {0.25, 0.25};  // kept neighbours 2 and 4 exactly 2 pitch² apart
  limit[4] = {0.75, 0.5};
  limit[2] = {0.25, 0.0};
  XY wide = limit;
  wide[4] = {1.0, 0.0};  // 1.5 pitches from record 2
  wide[3] = {0.6, 0.0};
  const Case cases[] = {
      {"no gap", Line(10, 0.1), {4, 5}, 0, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"gap of 1.5 pitches bridged", wide, {3}, 0, {3}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"gap of exactly 2 pitch squared left", limit, {3}, 0, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"point behind left out, ordered before the next kept",
       behind,
       {3, 4, 5},
       0,
       {4, 5},
       {0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 10, 11}},
      {"run round the start", wrap, {11, 0, 1}, 0, {11, 1}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"exactly half dropped", Line(4, 0.1), {1, 2}, 0, {}, {0, 1, 2, 3}},
      {"more than half dropped", Line(5, 0.1), {1, 2, 3}, 1, {}, {0, 1, 2, 3, 4}},
      {"nothing dropped", Line(5, 0.1), {}, 0, {}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.pts);
    for (int k : c.dropped) {
      rec_[static_cast<std::size_t>(k)].skipA = 1;
      pts_[static_cast<std::size_t>(k)].pF = 0;
    }
    int add = -1;
    ASSERT_EQ(NSkvnChkOfPnt(n(), rec_.data(), order_.data(), &add), c.ret);
    EXPECT_EQ(add, static_cast<int>(c.back.size()));
    const std::set<int> back(c.back.begin(), c.back.end());
    const std::set<int> dropped(c.dropped.begin(), c.dropped.end());
    for (int k = 0; k < n(); ++k) {
      const int want = dropped.count(k) && !back.count(k) ? 0 : 1;
      EXPECT_EQ(pts_[static_cast<std::size_t>(k)].pF, want) << "record " << k;
    }
    EXPECT_EQ(order_, c.order);
  }
  int add0 = -1;
  EXPECT_EQ(NSkvnChkOfPnt(0, rec_.data(), order_.data(), &add0), 0);
  EXPECT_EQ(add0, 0);
}

}  // namespace
