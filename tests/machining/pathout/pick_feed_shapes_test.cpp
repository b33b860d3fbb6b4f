// Shapes of the KVN pick feeds against plain geometry: point queries along
// a path, the straight pick feed, and the smooth curve between two loops.
#include <gtest/gtest.h>

#include "tests/machining/pathout/pick_feed_fixture.h"
#include "machining/pathout/nskvn_out_internal.h"

namespace {

using pftest::P3;

class PickFeedShapes : public pftest::PickFeedTest {};

// The segment of a path nearest to P: the first in path order within
// ndist, else the nearest, against a brute-force scan of the segments.
TEST_F(PickFeedShapes, NearestSegmentAgreesWithAScanOfTheSegments) {
  // Four segments; the third runs from (2, 1) to (2, 2) at height 5.
  NSplbfEltPPts* e = Elt({{0, 0, 0}, {1, 0, 0}, {2, 1, 5}, {2, 2, 5}, {4, 2, 0}});
  struct Case {
    const char* name;
    int dim;
    P3 p;
    double ndist;
    int ret;
    int seg;
  } cases[] = {
      {"on the third segment", 3, {2, 1.5, 5}, 0.0, 1, 2},
      {"heights ignored in the plane", 2, {2, 1.5, 0}, 0.0, 1, 2},
      {"heights count in space", 3, {2, 1.5, 0}, 0.0, 0, -1},
      {"one away from every segment", 3, {3, 3, 0}, 0.0, 0, -1},
      {"first within ndist wins over a nearer later one", 2, {1.5, 0.2, 0}, 0.6, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double Q[3] = {0, 0, 0};
    int seg = -7;
    const int ret = NSkvnCrePfd19(e, c.dim, c.p.data(), Q, &seg, c.ndist);
    EXPECT_EQ(ret, c.ret);
    // The reference: the distance of P to every segment.
    std::vector<P3> v = Pts(e);
    double best = 1e300;
    int bestSeg = -1, firstNear = -1;
    for (int k = 0; k + 1 < static_cast<int>(v.size()); ++k) {
      const double d = pftest::SegDist(c.p.data(), v[k].data(), v[k + 1].data(), c.dim == 2);
      if (d < best) {
        best = d;
        bestSeg = k;
      }
      if (firstNear < 0 && d <= c.ndist + 1e-6) firstNear = k;
    }
    EXPECT_EQ(seg, c.seg >= 0 ? c.seg : bestSeg);
    if (c.ret == 1) {
      EXPECT_EQ(seg, firstNear);
    }
    // Q lies on that segment at the distance found.
    EXPECT_NEAR(pftest::SegDist(Q, v[seg].data(), v[seg + 1].data(), c.dim == 2), 0.0, 1e-9);
    const double q2[3] = {Q[0], Q[1], c.dim == 2 ? 0.0 : Q[2]};
    const double p2[3] = {c.p[0], c.p[1], c.dim == 2 ? 0.0 : c.p[2]};
    EXPECT_NEAR(pftest::Dist(q2, p2), pftest::SegDist(c.p.data(), v[seg].data(), v[seg + 1].data(), c.dim == 2),
                1e-9);
    if (c.ret == 0) {
      EXPECT_NEAR(pftest::Dist(q2, p2), best, 1e-9);
    }
  }
  double Q[3];
  int seg = 0;
  EXPECT_EQ(NSkvnCrePfd19(nullptr, 3, Q, Q, &seg, 0.0), -1);
}

// The point m further along a closed path agrees with arc length measured
// plainly along the polygon.
TEST_F(PickFeedShapes, WalkAlongAClosedPathAgreesWithArcLength) {
  const std::vector<P3> sq = pftest::Square(2.0, 4);  // 16 segments of length 1
  NSplbfEltPPts* e = Elt(sq);
  const double L = pftest::Length(sq);
  ASSERT_NEAR(L, 16.0, 1e-12);
  struct Case {
    const char* name;
    P3 E;
    int seg;
    double m;
  } cases[] = {
      {"inside E's segment", {2, 0.25, 0}, 0, 0.5},
      {"ends within t of a vertex", {2, 0.25, 0}, 0, 0.755},
      {"crosses several segments", {2, 0.25, 0}, 0, 3.6},
      {"from a vertex", {2, 1, 0}, 1, 2.3},
      {"past the last point wraps to point 0", {2, -0.5, 0}, 15, 1.2},
      {"a full lap and more", {2, 0.25, 0}, 0, 17.5},
  };
  const double t = 0.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double P1[3];
    int seg = -1;
    ASSERT_EQ(NSkvnCrePfd12(e, c.E.data(), c.seg, c.m, t, P1, &seg), 0);
    // Reference: the point at arc length (s(E) + m) mod L, snapped to a
    // vertex when within t of it.
    double want = std::fmod(pftest::ArcAt(sq, c.E.data()) + c.m, L);
    const double atVertex = std::round(want);
    if (std::fabs(want - atVertex) < t) want = atVertex;
    const double got = pftest::ArcAt(sq, P1);
    EXPECT_NEAR(std::fmod(got - want + L + L / 2, L) - L / 2, 0.0, 1e-9);
    EXPECT_NEAR(pftest::PolyDist(P1, sq), 0.0, 1e-12);
    // The segment returned holds P1.
    const int s = seg >= 16 ? 0 : seg;
    const double onSeg = std::min(pftest::SegDist(P1, sq[s].data(), sq[s + 1].data()),
                                  seg == 16 ? pftest::Dist(P1, sq[16].data()) : 1e300);
    EXPECT_NEAR(onSeg, 0.0, 1e-9);
  }
}

TEST_F(PickFeedShapes, StraightPickFeedHasOnlyItsTwoToolCentres) {
  const double S[3] = {1, 2, 3}, E[3] = {4, 5, 6};
  int n = 0;
  NSplbfPlyLPnt* p = nullptr;
  ASSERT_EQ(NSkvnSePfCre(S, E, &n, &p), 0);
  ASSERT_EQ(n, 2);
  NSplbfPlyLPnt want[2]{};
  std::memcpy(want[0].cpntA, S, sizeof S);
  std::memcpy(want[1].cpntA, E, sizeof E);
  EXPECT_EQ(std::memcmp(p, want, sizeof want), 0);
  BmFreeArea(p);
}

// The smooth curve from an inner loop to an outer loop: it starts at S,
// ends at the arrival point mvdist along the outer loop from E, keeps its
// steps within the cusp pitch plus TOLERANCE and stays between the loops;
// the outer loop then begins at the arrival point.
struct Loops {
  const char* name;
  std::vector<P3> inner, outer;
  double mvdist;
  // distance from the centre that lies between the loops (circle: radius,
  // square: the larger of |x| and |y|)
  bool square;
};

class SmoothCurve : public PickFeedShapes, public ::testing::WithParamInterface<Loops> {};

TEST_P(SmoothCurve, RunsBetweenTheLoopsIntoTheArrivalPoint) {
  const Loops& c = GetParam();
  slv_.picKnd = 2;
  slv_.picVal1 = 100.0;
  slv_.picVal2 = c.mvdist;
  NSplbfEltPPts* cur = Elt(c.inner);
  NSplbfEltPPts* next = Elt(c.outer);
  const double lpitch = 0.5;
  const double* S = c.inner.back().data();
  // E: the point of the outer loop nearest to S, by a scan.
  double E[3];
  int eSeg = 0;
  ASSERT_GE(NSkvnCrePfd19(next, 3, S, E, &eSeg, 0.0), 0);
  const double L = pftest::Length(c.outer);
  const double sE = pftest::ArcAt(c.outer, E);
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  ASSERT_EQ(NSkvnCrePfd11(cur, next, S, E, eSeg, c.mvdist, lpitch, &cal_, &tar_, &n, &pts), 0);
  ASSERT_GE(n, 3);
  const std::vector<P3> v = Pts(pts, n);
  EXPECT_EQ(v.front(), c.inner.back());
  // The arrival point: on the outer loop, mvdist (at most a fifth of it) on from E.
  const double* P1 = v.back().data();
  EXPECT_NEAR(pftest::PolyDist(P1, c.outer), 0.0, 1e-9);
  const double moved = std::fmod(pftest::ArcAt(c.outer, P1) - sE + L, L);
  EXPECT_NEAR(moved, std::min(c.mvdist, 0.2 * L), 1e-6);
  // It turns round the centre with the loops, never back, from S's angle
  // to the arrival point's.
  double sweep = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double da = std::remainder(std::atan2(v[i + 1][1], v[i + 1][0]) - std::atan2(v[i][1], v[i][0]), 2 * M_PI);
    EXPECT_GE(da, -1e-9) << "step " << i;
    sweep += da;
  }
  EXPECT_NEAR(sweep, std::atan2(P1[1], P1[0]) - std::atan2(v[0][1], v[0][0]), 1e-9);
  for (int i = 0; i + 1 < n; ++i) {
    EXPECT_LE(pftest::Dist(v[i].data(), v[i + 1].data()), lpitch + cal_.tol) << "step " << i;
  }
  const double rin = c.square ? 5.0 : 5.0 * std::cos(M_PI / 64);  // polygon's inner radius
  for (int i = 0; i < n; ++i) {
    const double r = c.square ? std::max(std::fabs(v[i][0]), std::fabs(v[i][1])) : std::hypot(v[i][0], v[i][1]);
    EXPECT_GE(r, rin - cal_.tol) << "point " << i;
    EXPECT_LE(r, 10.0 + cal_.tol) << "point " << i;
    // The z-change byte marks interior points within DISTANCE of a loop (xy).
    if (i == 0 || i == n - 1) {
      EXPECT_EQ(pts[i].zchgflg, 0);
      continue;
    }
    const double d = std::min(pftest::PolyDist(v[i].data(), c.inner, true), pftest::PolyDist(v[i].data(), c.outer, true));
    if (std::fabs(d - cal_.dist) > 1e-9) {
      EXPECT_EQ(pts[i].zchgflg, d < cal_.dist ? 2 : 0) << "point " << i;
    }
  }
  // The outer loop now begins (and ends) at the arrival point.
  EXPECT_EQ(Pts(next).front(), v.back());
  EXPECT_EQ(Pts(next).back(), v.back());
  EXPECT_NEAR(pftest::Length(Pts(next)), L, 1e-9);
  BmFreeArea(pts);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SmoothCurve,
    ::testing::Values(Loops{"circles", pftest::Circle(5, 64), pftest::Circle(10, 64, 0.3), 2.0, false},
                      Loops{"squares", pftest::Square(5, 10), pftest::Square(10, 20), 2.0, true},
                      Loops{"move capped at a fifth", pftest::Circle(5, 64), pftest::Circle(10, 64, 0.3), 40.0, false}),
    [](const ::testing::TestParamInfo<Loops>& i) {
      std::string s = i.param.name;
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

// A vertex of the next loop lying on the current loop: the blend there has
// no direction of its own; the curve passes through that vertex and stays
// finite, within the pitch.
TEST_F(PickFeedShapes, SmoothCurveThroughAVertexOnTheCurrentLoop) {
  slv_.picKnd = 2;
  slv_.picVal2 = 2.0;
  const std::vector<P3> inner = pftest::Circle(5, 64);
  std::vector<P3> outer = pftest::Circle(10, 64, 0.3);
  outer[62] = inner[1];  // between E (angle about 0) and the arrival point
  NSplbfEltPPts* cur = Elt(inner);
  NSplbfEltPPts* next = Elt(outer);
  const double S[3] = {5, 0, 0};
  double E[3];
  int eSeg = 0;
  ASSERT_GE(NSkvnCrePfd19(next, 3, S, E, &eSeg, 0.0), 0);
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  ASSERT_EQ(NSkvnCrePfd11(cur, next, S, E, eSeg, 2.0, 0.5, &cal_, &tar_, &n, &pts), 0);
  const std::vector<P3> v = Pts(pts, n);
  bool through = false;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(v[i][k])) << "point " << i;
    through = through || pftest::Dist(v[i].data(), inner[1].data()) < 1e-9;
    if (i + 1 < n) {
      EXPECT_LE(pftest::Dist(v[i].data(), v[i + 1].data()), 0.5 + cal_.tol);
    }
  }
  EXPECT_TRUE(through);
  BmFreeArea(pts);
}

// Curves that are refused or made straight: nothing allocated and the
// next loop left alone when refused.
TEST_F(PickFeedShapes, SmoothCurveRefusedOrStraight) {
  struct Case {
    const char* name;
    double pkMax;
    double mvdist;
    double Sx;  // S on the x axis, next is the circle of radius 10
    int ret;
  } cases[] = {
      {"longer than the maximum", 2.0, 2.0, 5.0, 2},
      {"arrival next to the nearest point: straight", 100.0, 0.001, 5.0, 0},
      {"S within DISTANCE of E: kept at its heights", 100.0, 2.0, 10.002, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.picVal1 = c.pkMax;
    const std::vector<P3> inner = pftest::Circle(c.Sx, 64);
    const std::vector<P3> outer = pftest::Circle(10, 64, 0.3);
    NSplbfEltPPts* cur = Elt(inner);
    NSplbfEltPPts* next = Elt(outer);
    const double S[3] = {c.Sx, 0, 0};
    double E[3];
    int eSeg = 0;
    NSkvnCrePfd19(next, 3, S, E, &eSeg, 0.0);
    int n = -1;
    NSplbfPlyLPnt* pts = nullptr;
    ASSERT_EQ(NSkvnCrePfd11(cur, next, S, E, eSeg, c.mvdist, 0.5, &cal_, &tar_, &n, &pts), c.ret);
    if (c.ret == 2) {
      EXPECT_EQ(pts, nullptr);
      EXPECT_EQ(Pts(next), outer);
      continue;
    }
    ASSERT_GE(n, 2);
    std::vector<P3> v = Pts(pts, n);
    EXPECT_EQ(v.front()[0], c.Sx);
    if (c.mvdist < cal_.tol) {
      // the straight division from S to the arrival point
      for (const P3& p : v) EXPECT_NEAR(pftest::SegDist(p.data(), v.front().data(), v.back().data()), 0.0, 1e-9);
    }
    BmFreeArea(pts);
  }
}

}  // namespace
