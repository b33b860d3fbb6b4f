// Merge of two polylines of a scan plane: the result follows the upper
// envelope of the two (checked at dense u against the larger of the two
// interpolated heights), changes over at the crossings and keeps walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "store/nsplb.h"
#include "tests/store/ply_fixture.h"
#include "tests/support/bm_held.h"

namespace {

struct UV {
  double u, v;
};

// Height of a polyline (u non-decreasing) at u: the largest height of the
// non-vertical segments over u; false when u lies outside the polyline.
bool HeightAt(const std::vector<UV>& p, double u, double* v) {
  bool found = false;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const UV a = p[i], b = p[i + 1];
    if (b.u <= a.u || u < a.u || u > b.u) continue;
    const double h = a.v + (u - a.u) * (b.v - a.v) / (b.u - a.u);
    *v = found ? std::max(*v, h) : h;
    found = true;
  }
  return found;
}

class MergeTest : public ply_test::PlyTest {
 protected:
  // Points of the plane y = 3 (scan direction 0) or x = 3 (direction 1).
  static std::vector<NSplbfPlyLPnt> Line(const std::vector<UV>& uv, int dir, int fig) {
    std::vector<NSplbfPlyLPnt> v;
    for (const UV& p : uv) {
      ply_test::P3 c = dir == 0 ? ply_test::P3{p.u, 3.0, p.v} : ply_test::P3{3.0, p.u, p.v};
      v.push_back(ply_test::Pnt(c, fig));
    }
    return v;
  }

  // Merges copies of a and b (direction dir, endno 0): the status; the
  // result in (u, v) in *out and as points in *pts.
  int Merge(std::vector<NSplbfPlyLPnt> a, std::vector<NSplbfPlyLPnt> b, int dir,
            std::vector<UV>* out, std::vector<NSplbfPlyLPnt>* pts = nullptr, int endno = 0) {
    double box2[6] = {0, 0, 0, 0, -1e300, -1e300};
    for (auto& p : b) box2[5] = std::max(box2[5], p.cpntA[2]);
    int n = -1;
    NSplbfPlyLPnt* res = nullptr;
    int rc = NSplbMrgPlyL2(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
                           b.data(), nullptr, box2, &endno, dir, 0, 0, 0, &n, &res);
    out->clear();
    if (pts != nullptr) pts->clear();
    if (res != nullptr) {
      for (int i = 0; i < n; ++i) {
        out->push_back({res[i].cpntA[dir == 0 ? 0 : 1], res[i].cpntA[2]});
        if (pts != nullptr) pts->push_back(res[i]);
      }
      BmFreeArea(res);
    } else {
      EXPECT_EQ(n, 0);
    }
    return rc;
  }
};

// A random polyline over [u0, u1] with steps of 0.1 to 1.
std::vector<UV> RandomLine(std::mt19937* g, double u0, double u1) {
  std::uniform_real_distribution<double> step(0.1, 1.0), h(0.0, 5.0);
  std::vector<UV> v;
  for (double u = u0; u < u1; u += step(*g)) v.push_back({u, h(*g)});
  v.push_back({u1, h(*g)});
  return v;
}

// Every pool request of the merge failed in turn, over crossing lines, a
// line inside the other and lines meeting end to start: an error status and
// nothing held, or the result of the run without failures.
TEST_F(MergeTest, NothingLeftUnderEveryFailedRequest) {
  std::mt19937 g(11);
  std::vector<std::pair<std::vector<UV>, std::vector<UV>>> pairs;
  for (int rep = 0; rep < 4; ++rep) pairs.push_back({RandomLine(&g, 0.0, 10.0), RandomLine(&g, 3.0, 12.0)});
  pairs.push_back({{{0, 1}, {4, 3}, {10, 1}}, {{2, 5}, {5, 0}, {8, 5}}});
  pairs.push_back({{{0, 1}, {5, 1}}, {{5, 2}, {9, 2}}});
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  testing::internal::CaptureStdout();
  for (size_t c = 0; c < pairs.size(); ++c) {
    const int dir = static_cast<int>(c % 2);
    const auto a = Line(pairs[c].first, dir, 1), b = Line(pairs[c].second, dir, 2);
    std::vector<UV> want, out;
    const int wantRc = Merge(a, b, dir, &want);
    bool failed = false;
    for (std::int64_t k = 1; k < 500; ++k) {
      BmFailNth(k);
      const int rc = Merge(a, b, dir, &out);
      const bool fired = BmFailFired();
      BmFailNth(0);
      if (rc < 0) {
        failed = true;
      } else {
        EXPECT_EQ(rc, wantRc) << c << " " << k;
        EXPECT_EQ(out.size(), want.size()) << c << " " << k;
      }
      EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << c << " " << k;
      if (!fired) break;
    }
    EXPECT_TRUE(failed) << c;
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(MergeTest, FollowsTheUpperEnvelopeAndMarksCrossings) {
  std::mt19937 g(3);
  std::uniform_real_distribution<double> ua(-3.0, 5.0), ub(5.0, 13.0);
  int crossings = 0;
  for (int rep = 0; rep < 60; ++rep) {
    const int dir = rep % 2;
    auto l1 = RandomLine(&g, 0.0, 10.0);
    auto l2 = RandomLine(&g, ua(g), ub(g));
    std::vector<UV> out;
    std::vector<NSplbfPlyLPnt> pts;
    const int rc = Merge(Line(l1, dir, 1), Line(l2, dir, 2), dir, &out, &pts);
    if (rc == 2) {
      // Only when line 2 lies inside line 1's range and under all of it.
      double v1, v2;
      for (const UV& p : l2) ASSERT_TRUE(HeightAt(l1, p.u, &v1) && v1 >= p.v) << rep;
      (void)v2;
      continue;
    }
    ASSERT_EQ(rc, 0) << "rep " << rep;
    for (size_t i = 0; i + 1 < out.size(); ++i) ASSERT_LE(out[i].u, out[i + 1].u + 1e-9) << rep;
    // Dense u, away from the vertices where a vertical step may stand.
    std::vector<double> knots;
    for (auto* l : {&l1, &l2})
      for (const UV& p : *l) knots.push_back(p.u);
    const double lo = std::min(l1.front().u, l2.front().u), hi = std::max(l1.back().u, l2.back().u);
    for (double u = lo; u <= hi; u += 0.0137) {
      bool nearKnot = false;
      for (double k : knots) nearKnot |= std::fabs(u - k) < 1e-4;
      if (nearKnot) continue;
      double v1 = -1e300, v2 = -1e300, vr;
      bool in1 = HeightAt(l1, u, &v1), in2 = HeightAt(l2, u, &v2);
      ASSERT_TRUE(HeightAt(out, u, &vr)) << "rep " << rep << " u " << u;
      ASSERT_TRUE(in1 || in2);
      ASSERT_NEAR(vr, std::max(v1, v2), 1e-6) << "rep " << rep << " u " << u;
    }
    // Each place where the two change order carries a point with ccvflg 1.
    const double olo = std::max(l1.front().u, l2.front().u),
                 ohi = std::min(l1.back().u, l2.back().u);
    double pu = olo, pd = 0;
    for (double u = olo; u <= ohi; u += 0.001) {
      double v1, v2;
      HeightAt(l1, u, &v1);
      HeightAt(l2, u, &v2);
      const double d = v1 - v2;
      if (u > olo && d * pd < 0 && std::fabs(d) > 1e-5 && std::fabs(pd) > 1e-5) {
        // The crossing lies between pu and u: the linear zero of d.
        const double uc = pu + (u - pu) * pd / (pd - d);
        bool marked = false;
        for (size_t i = 1; i + 1 < pts.size(); ++i)
          marked |= std::fabs(out[i].u - uc) < 1e-5 && pts[i].ccvflg == 1;
        EXPECT_TRUE(marked) << "rep " << rep << " crossing at " << uc;
        ++crossings;
      }
      pu = u;
      pd = d;
    }
    EXPECT_EQ(pts.front().ccvflg, 0);
    EXPECT_EQ(pts.back().ccvflg, 0);
  }
  EXPECT_GT(crossings, 50);
}

TEST_F(MergeTest, CrossingOnceJoinsTheUpperParts) {
  std::vector<UV> out;
  std::vector<NSplbfPlyLPnt> pts;
  // Line 2 rises through line 1 at u = 5.
  ASSERT_EQ(Merge(Line({{0, 2}, {10, 2}}, 0, 1), Line({{0, 0}, {10, 4}}, 0, 2), 0, &out, &pts), 0);
  // The crossing is made once on each line, with that line's attributes.
  const UV want[4] = {{0, 2}, {5, 2}, {5, 2}, {10, 4}};
  const int fig[4] = {1, 1, 2, 2}, ccv[4] = {0, 1, 1, 0};
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[i].u, want[i].u, 1e-12) << i;
    EXPECT_NEAR(out[i].v, want[i].v, 1e-12) << i;
    EXPECT_EQ(pts[i].figId, fig[i]) << i;
    EXPECT_EQ(pts[i].ccvflg, ccv[i]) << i;
    EXPECT_DOUBLE_EQ(pts[i].cpntA[1], 3.0) << "on the scan plane";
  }
  EXPECT_NEAR(pts[1].tpntA[2], 1.0, 1e-12) << "touch point interpolated on line 1";
  EXPECT_NEAR(pts[2].tpntA[2], 1.0, 1e-12) << "and on line 2";
}

TEST_F(MergeTest, ApartTouchingAndBelow) {
  std::vector<UV> out;
  auto l1 = Line({{0, 1}, {2, 1.5}, {5, 1}}, 0, 1);
  // Apart along the scan line, in either order: 1 and no output.
  EXPECT_EQ(Merge(l1, Line({{6, 0}, {9, 0}}, 0, 2), 0, &out), 1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(Merge(l1, Line({{-9, 0}, {-1, 0}}, 0, 2), 0, &out), 1);
  // Touching end to start within 1e-6: the two one after the other.
  // Line 2 is higher there, so a vertical step joins them.
  std::vector<NSplbfPlyLPnt> pts;
  ASSERT_EQ(Merge(l1, Line({{5 + 5e-7, 3}, {8, 3}}, 0, 2), 0, &out, &pts), 0);
  const UV want[6] = {{0, 1}, {2, 1.5}, {5, 1}, {5, 1}, {5 + 5e-7, 3}, {8, 3}};
  const int fig[6] = {1, 1, 1, 2, 2, 2};
  ASSERT_EQ(out.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(out[i].u, want[i].u, 1e-12) << i;
    EXPECT_NEAR(out[i].v, want[i].v, 1e-12) << i;
    EXPECT_EQ(pts[i].figId, fig[i]) << i;
  }
  EXPECT_EQ(pts[3].d1flg, 2) << "the step point";
  // Inside line 1's range and wholly below it: 2.
  EXPECT_EQ(Merge(l1, Line({{1, 0}, {4, 0.5}}, 0, 2), 0, &out), 2);
  EXPECT_TRUE(out.empty());
  // Inside but rising above it somewhere: merged.
  ASSERT_EQ(Merge(l1, Line({{1, 0}, {2, 3}, {4, 0.5}}, 0, 2), 0, &out), 0);
  double v;
  ASSERT_TRUE(HeightAt(out, 2.0, &v));
  EXPECT_NEAR(v, 3.0, 1e-9);
  ASSERT_TRUE(HeightAt(out, 4.5, &v));
  EXPECT_NEAR(v, 1 + 0.5 * 0.5 / 3, 1e-9);
}

TEST_F(MergeTest, WallReachingBelowTheOtherLineStays) {
  // Line 1 runs at 5; line 2 at 8 with a wall down to 0 at its start or its
  // end, both lines sharing that u.
  struct Case {
    const char* name;
    std::vector<UV> l2;
    UV foot;
  };
  const Case cases[] = {
      {"wall at the start", {{0, 0}, {0, 8}, {10, 8}}, {0, 0}},
      {"wall at the end", {{0, 8}, {10, 8}, {10, 0}}, {10, 0}},
  };
  for (const Case& t : cases) {
    for (int dir : {0, 1}) {
      std::vector<UV> out;
      ASSERT_EQ(Merge(Line({{0, 5}, {10, 5}}, dir, 1), Line(t.l2, dir, 2), dir, &out), 0) << t.name;
      ASSERT_GE(out.size(), 3u) << t.name;
      const UV foot = t.foot.u == 0 ? out.front() : out.back();
      EXPECT_NEAR(foot.u, t.foot.u, 1e-12) << t.name;
      EXPECT_NEAR(foot.v, t.foot.v, 1e-12) << t.name << ": the foot of the wall";
      double v;
      ASSERT_TRUE(HeightAt(out, 5.0, &v));
      EXPECT_NEAR(v, 8, 1e-12) << t.name;
      for (const UV& p : out) {
        if (p.v < 7.9) {
          EXPECT_NEAR(p.u, t.foot.u, 1e-12) << t.name << ": only the wall lies below the top";
        }
      }
    }
  }
}

TEST_F(MergeTest, FoldBackIsClampedInTheCallersArray) {
  auto l1 = Line({{0, 1}, {2, 1}, {1.9, 1}, {5, 1}}, 0, 1);
  auto l2 = Line({{1, 3}, {4, 3}}, 0, 2);
  double box2[6] = {0, 0, 0, 0, 0, 3};
  int endno = 0, n = 0;
  NSplbfPlyLPnt* res = nullptr;
  ASSERT_EQ(NSplbMrgPlyL2(4, l1.data(), 2, l2.data(), nullptr, box2, &endno, 0, 0, 0, 0, &n, &res),
            0);
  EXPECT_EQ(l1[2].cpntA[0], 2.0) << "u set back onto the point before";
  BmFreeArea(res);
}

TEST_F(MergeTest, RefusedInput) {
  std::vector<UV> out;
  auto l1 = Line({{0, 1}, {5, 1}}, 0, 1);
  // Off the scan plane by more than 1e-6.
  auto l2 = Line({{1, 0}, {2, 3}, {4, 0}}, 0, 2);
  l2[1].cpntA[1] += 2e-6;
  EXPECT_EQ(Merge(l1, l2, 0, &out), -4);
  l2[1].cpntA[1] -= 1.5e-6;
  EXPECT_EQ(Merge(l1, l2, 0, &out), 0) << "within 1e-6 of the plane";
  EXPECT_EQ(Merge(l1, {}, 0, &out), -1);
  double box2[6] = {};
  int endno = 0, n = 7;
  NSplbfPlyLPnt* res = nullptr;
  EXPECT_EQ(NSplbMrgPlyL2(2, nullptr, 2, l1.data(), nullptr, box2, &endno, 0, 0, 0, 0, &n, &res),
            -1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Merge(l1, Line({{1, 0}, {2, 3}}, 0, 2), 2, &out), -1) << "scan direction 2";
}

TEST_F(MergeTest, PrefixBeforeTheOverlapIsKept) {
  std::vector<UV> out;
  auto l1 = Line({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {6, 1}}, 0, 1);
  auto l2 = Line({{4, 2}, {5, 2}}, 0, 2);
  ASSERT_EQ(Merge(l1, l2, 0, &out, nullptr, 0), 0);
  double v;
  for (double u : {0.5, 2.5, 4.5, 5.5}) {
    ASSERT_TRUE(HeightAt(out, u, &v)) << u;
    EXPECT_NEAR(v, u > 4 && u < 5 ? 2.0 : 1.0, 1e-12) << u;
  }
}

}  // namespace

namespace {

// Lines on a coarse grid: shared vertices, common stretches, crossings at
// vertices and lines starting or ending together.
// With walls, a point may stand on the u of the point before (one wall at a
// u: scan polylines do not zigzag up and down on one spot).
std::vector<UV> GridLine(std::mt19937* g, int u0, int u1, bool walls) {
  std::uniform_int_distribution<int> h(0, 4), st(walls ? 0 : 1, 2);
  std::vector<UV> v;
  for (int u = u0; u < u1;) {
    v.push_back({u * 0.5, h(*g) * 0.5});
    const size_t n = v.size();
    if (n > 1 && v[n - 2].u == v[n - 1].u && v[n - 2].v == v[n - 1].v) v.pop_back();
    const bool wall = n > 1 && v[n - 2].u == v[n - 1].u;
    int s = st(*g);
    u += wall && s == 0 ? 1 : s;
  }
  v.push_back({u1 * 0.5, h(*g) * 0.5});
  return v;
}

TEST_F(MergeTest, GridLinesFollowTheUpperEnvelope) {
  std::mt19937 g(8);
  std::uniform_int_distribution<int> a(-4, 10), b(10, 24);
  int merged = 0;
  for (int rep = 0; rep < 600; ++rep) {
    auto l1 = GridLine(&g, 0, 20, rep >= 300);
    auto l2 = GridLine(&g, a(g), b(g), rep >= 300);
    // Walls of both lines standing on one u are left out: there the upper
    // line at the start of an interval is taken from the first heights.
    if (rep >= 300)
      for (UV& p : l2) p.u += 0.25;
    std::vector<UV> out;
    const int rc = Merge(Line(l1, 0, 1), Line(l2, 0, 2), 0, &out);
    if (rc == 2) continue;
    ASSERT_EQ(rc, 0) << "rep " << rep;
    ++merged;
    for (size_t i = 0; i + 1 < out.size(); ++i) ASSERT_LE(out[i].u, out[i + 1].u + 1e-9) << rep;
    const double lo = std::min(l1.front().u, l2.front().u), hi = std::max(l1.back().u, l2.back().u);
    for (double u = lo + 0.01; u < hi; u += 0.0731) {
      if (std::fabs(u * 4 - std::round(u * 4)) < 1e-3) continue;  // a grid u: steps stand there
      double v1 = -1e300, v2 = -1e300, vr;
      HeightAt(l1, u, &v1);
      HeightAt(l2, u, &v2);
      ASSERT_TRUE(HeightAt(out, u, &vr)) << "rep " << rep << " u " << u;
      ASSERT_NEAR(vr, std::max(v1, v2), 1e-6) << "rep " << rep << " u " << u;
    }
  }
  EXPECT_GT(merged, 400);
}

}  // namespace

namespace {

// A line that is one wall from end to end (first and last heights equal)
// never reaches the height it walks towards: no vertical addition is made
// and the walk stays inside the line.
TEST_F(MergeTest, LineThatIsOneWallMakesNoAddition) {
  std::vector<UV> out;
  ASSERT_EQ(Merge(Line({{0, 1}, {5, 1}}, 0, 1), Line({{0, 0}, {0, 0.5}, {0, 0.25}, {0, 0}}, 0, 2),
                  0, &out),
            0);
  double v;
  ASSERT_TRUE(HeightAt(out, 2.5, &v));
  EXPECT_NEAR(v, 1.0, 1e-12);
  // A wall whose ends differ is refused as a work line.
  EXPECT_EQ(Merge(Line({{0, 1}, {5, 1}}, 0, 1), Line({{0, 0}, {0, 0.5}}, 0, 2), 0, &out), -4);
}

}  // namespace
