// Thinning of polylines: the kept points are checked by brute force against
// the chord tolerance and the pitch bounds, and the worked examples of the
// thinning hold.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "scan/thin_internal.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"
#include "tests/store/ply_fixture.h"

namespace {

using ply_test::Cond;
using ply_test::P3;
using ply_test::Pnts;

class ThinTest : public ply_test::PlyTest {
 protected:
  static std::vector<NSplbfPlyLPnt> Thin(const std::vector<NSplbfPlyLPnt>& in, int dir,
                                         const NSkvnfCalCnd& c, int* rc) {
    return ply_test::ThinWith(NSplbThnPlyL, in, dir, c, rc);
  }
};

double Dist(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Distance of p from the chord a-b, and its projection along the chord.
void ChordPlace(const double* p, const double* a, const double* b, double* h, double* s,
                double* len) {
  double d[3], w[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = b[k] - a[k];
    w[k] = p[k] - a[k];
  }
  *len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  *s = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / *len;
  double ww = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  *h = std::sqrt(std::fmax(0.0, ww - *s * *s));
}

// Indices of the kept points in the input (they are copies, in order).
std::vector<int> KeptIndices(const std::vector<NSplbfPlyLPnt>& in,
                             const std::vector<NSplbfPlyLPnt>& out) {
  std::vector<int> idx;
  size_t j = 0;
  for (size_t i = 0; i < in.size() && j < out.size(); ++i)
    if (in[i].figId == out[j].figId) {
      idx.push_back(static_cast<int>(i));
      ++j;
    }
  return idx;
}

// A random walk in space: steps of 0.02..0.2, turning by up to bend radians.
std::vector<NSplbfPlyLPnt> Walk(std::mt19937* g, int n, double bend) {
  std::uniform_real_distribution<double> step(0.02, 0.2), turn(-bend, bend);
  std::vector<NSplbfPlyLPnt> v;
  double x = 0, y = 0, z = 0, a = 0, b = 0;
  for (int i = 0; i < n; ++i) {
    NSplbfPlyLPnt p = ply_test::Pnt({x, y, z}, i + 1);
    v.push_back(p);
    a += turn(*g);
    b = 0.8 * b + 0.3 * turn(*g);
    double s = step(*g);
    x += s * std::cos(a) * std::cos(b);
    y += s * std::sin(a) * std::cos(b);
    z += s * std::sin(b);
  }
  return v;
}

TEST_F(ThinTest, DroppedPointsLieWithinTheChordTolerance) {
  std::mt19937 g(11);
  for (double tol : {0.002, 0.01, 0.05}) {
    for (int dir : {0, 1}) {
      for (int rep = 0; rep < 20; ++rep) {
        auto in = Walk(&g, 150, 0.1);
        int rc = 0;
        auto out = Thin(in, dir, Cond(tol, 0.0, 0.0), &rc);
        ASSERT_EQ(rc, 0);
        auto idx = KeptIndices(in, out);
        ASSERT_EQ(idx.size(), out.size()) << "kept points are input points in order";
        ASSERT_EQ(idx.front(), 0);
        ASSERT_EQ(idx.back(), 149);
        EXPECT_LT(out.size(), in.size());
        for (size_t k = 0; k + 1 < idx.size(); ++k) {
          const double* a = in[idx[k]].cpntA;
          const double* b = in[idx[k + 1]].cpntA;
          for (int i = idx[k] + 1; i < idx[k + 1]; ++i) {
            double h, s, len;
            ChordPlace(in[i].cpntA, a, b, &h, &s, &len);
            EXPECT_LE(h, tol / 2 + 1e-12) << "point " << i << " tol " << tol;
            EXPECT_GT(s, -tol / 2);
            EXPECT_LT(s, len + tol / 2);
          }
        }
      }
    }
  }
}

TEST_F(ThinTest, KeptPointsKeepThePitchBounds) {
  std::mt19937 g(5);
  const double minPch = 0.3, maxPch = 0.8;
  int checked = 0;
  for (int rep = 0; rep < 40; ++rep) {
    auto in = Walk(&g, 200, 0.03);
    int rc = 0;
    auto out = Thin(in, rep % 2, Cond(0.1, minPch, maxPch), &rc);
    ASSERT_GE(rc, 0);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.front().figId, 1);
    EXPECT_EQ(out.back().figId, 200);
    if (rc != 0) continue;  // a spacing outside the bounds was accepted
    ++checked;
    for (size_t k = 0; k + 1 < out.size(); ++k) {
      double d = Dist(out[k].cpntA, out[k + 1].cpntA);
      EXPECT_LE(d, maxPch + 1e-12) << "pair " << k;
      // Only the spacing at the end point may fall short of the minimum.
      bool endPair = rep % 2 == 0 ? k + 2 == out.size() : k == 0;
      if (!endPair) {
        EXPECT_GE(d, minPch - 1e-12) << "pair " << k;
      }
    }
  }
  EXPECT_GT(checked, 10);
}

TEST_F(ThinTest, WorkedExamples) {
  int rc = -9;
  // Three collinear points 1 apart, no pitch bounds: the two ends.
  auto out = Thin(Pnts({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 0, Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].cpntA[0], 2.0);
  // 100 points 0.001 apart, LINE_MIN 0.01: the two ends.
  std::vector<P3> line;
  for (int i = 0; i < 100; ++i) line.push_back({i * 0.001, 0.5, 1.0});
  out = Thin(Pnts(line), 0, Cond(0.01, 0.01, 0.0), &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_DOUBLE_EQ(out[1].cpntA[0], 0.099);
  // LINE_MIN 0.02 with LINE_MAX 0.03 is refused; so are fewer than 2 points.
  out = Thin(Pnts(line), 0, Cond(0.01, 0.02, 0.03), &rc);
  EXPECT_EQ(rc, -3);
  EXPECT_TRUE(out.empty());
  out = Thin(Pnts({{0, 0, 0}}), 0, Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, -1);
  // A pitch bound at 1e-14 is off: 0.02 with 1e-14 is no conflict.
  out = Thin(Pnts(line), 0, Cond(0.01, 0.02, 1e-14), &rc);
  EXPECT_EQ(rc, 0);
}

TEST_F(ThinTest, FromTheEndKeepsTheInputOrder) {
  // A corner near the start: thinning from either end keeps it and both
  // results run in the input's order.
  std::vector<P3> c;
  for (int i = 0; i <= 10; ++i) c.push_back({i * 0.1, 0, 0});
  for (int i = 1; i <= 30; ++i) c.push_back({1.0, i * 0.1, 0});
  auto in = Pnts(c);
  for (size_t i = 0; i < in.size(); ++i) in[i].figId = static_cast<int>(i);
  for (int dir : {0, 1}) {
    int rc = 0;
    auto out = Thin(in, dir, Cond(0.01, 0.0, 0.7), &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_GE(out.size(), 3u);
    for (size_t k = 0; k + 1 < out.size(); ++k) EXPECT_LT(out[k].figId, out[k + 1].figId);
    bool corner = false;
    for (auto& p : out) corner |= p.figId == 10;
    EXPECT_TRUE(corner) << "dir " << dir;
  }
}

// The second pass on a hand-made kept list.
TEST_F(ThinTest, SecondPassMovesOrRemovesThePointBeforeTheEnd) {
  const std::vector<ply_test::EndCase> cases = {
      // 9 lies 0.1 from the end 10, below LINE_MIN 0.15: the nearest
      // earlier point at least 0.15 from the end (8) takes its place.
      {"replaced", 0.15, {0, 5, 9, 10}, {0, 5, 8, 10}, 0},
      // With LINE_MIN 0.25 the replacement (7) lies closer than that to 5:
      // the point before the end is removed.
      {"removed", 0.25, {0, 5, 9, 10}, {0, 5, 10}, 1},
      // Far enough from the end: unchanged.
      {"kept", 0.05, {0, 5, 9, 10}, {0, 5, 9, 10}, 0},
      // Fewer than 4 entries are left alone.
      {"short", 0.5, {0, 9, 10}, {0, 9, 10}, 0},
  };
  ply_test::CheckEndCases(NSplbThnPly02, cases);
}

// The chord and pitch tests at their boundaries.
TEST_F(ThinTest, ChordAndPitchTestsAtTheirBounds) {
  auto in = Pnts({{0, 0, 0}, {1, 0.25, 0}, {4, 0, 0}});
  std::vector<const NSplbfPlyLPnt*> p = {&in[0], &in[1], &in[2]};
  EXPECT_EQ(scnChkThnTol(p.data(), 0.25, 0.0, 0, 2), 0) << "exactly tol off the chord";
  EXPECT_EQ(scnChkThnTol(p.data(), 0.24, 0.0, 2, 0), 1);
  in[1].cpntA[0] = -0.25;
  in[1].cpntA[1] = 0.0;
  EXPECT_EQ(scnChkThnTol(p.data(), 0.25, 0.0, 0, 2), 1) << "exactly tol before the start";
  in[1].cpntA[0] = 4.125;
  EXPECT_EQ(scnChkThnTol(p.data(), 0.25, 0.0, 0, 2), 0) << "within tol past the end";
  EXPECT_EQ(scnChkThnTol2(1, p.data(), 0.25, 0.0, 0, 2), 0) << "(y, z) plane: one spot";
  // Ends that coincide: the point between goes only within tol of them.
  auto back = Pnts({{0, 0, 0}, {0.2, 0, 0.1}, {0, 0, 0}});
  std::vector<const NSplbfPlyLPnt*> b = {&back[0], &back[1], &back[2]};
  EXPECT_EQ(scnChkThnTol(b.data(), 0.25, 0.0, 0, 2), 0) << "within tol of the spot";
  EXPECT_EQ(scnChkThnTol(b.data(), 0.2, 0.0, 0, 2), 1) << "out and back";
  EXPECT_EQ(scnChkThnTol2(0, b.data(), 0.25, 0.0, 0, 2), 0) << "(x, z) plane: within tol";
  EXPECT_EQ(scnChkThnTol2(0, b.data(), 0.2, 0.0, 0, 2), 1) << "(x, z) plane: out and back";

  auto q = Pnts({{0, 0, 0}, {0.5, 0, 0}, {0.75, 0, 0}});
  std::vector<const NSplbfPlyLPnt*> pp = {&q[0], &q[1], &q[2]};
  EXPECT_EQ(scnChkThnPch(pp.data(), 0, 1, 0.5, 0.0), 0) << "exactly minPch";
  EXPECT_EQ(scnChkThnPch(pp.data(), 0, 1, 0.5000001, 0.0), 1);
  EXPECT_EQ(scnChkThnPch(pp.data(), 0, 2, 0.0, 0.5), 2);
  EXPECT_EQ(scnChkThnPch(pp.data(), 0, 2, 1e-14, 1e-14), 0) << "bounds off";
  EXPECT_EQ(scnChkThnPch2(pp.data(), 0, 1, 0.5, 0.0), 0);
  EXPECT_EQ(scnChkThnPch2(pp.data(), 0, 2, 0.25, 0.5), 2);
}

}  // namespace
