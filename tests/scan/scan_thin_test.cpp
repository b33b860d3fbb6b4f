// Thinning of the scan module: runs split at concave points, the joins of
// runs, element paths thinned in place and cut lines thinned in a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"
#include "scan/thin_internal.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"
#include "tests/support/bm_held.h"
#include "tests/store/ply_fixture.h"

namespace {

using ply_test::Cond;
using ply_test::P3;
using ply_test::Pnts;

class ScanThinTest : public ply_test::PlyTest {
 protected:
  static std::vector<NSplbfPlyLPnt> Thin(const std::vector<NSplbfPlyLPnt>& in,
                                         const NSkvnfCalCnd& c, int* rc) {
    return ply_test::ThinWith(NSscnThnPlyL, in, 0, c, rc);
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = nullptr;
    PlyTest::TearDown();
  }
};

// A straight line along x with n points 0.1 apart, figure ids from 1.
std::vector<NSplbfPlyLPnt> Straight(int n) {
  std::vector<NSplbfPlyLPnt> v;
  for (int i = 0; i < n; ++i) v.push_back(ply_test::Pnt({i * 0.1, 0, 0}, i + 1));
  return v;
}

TEST_F(ScanThinTest, StraightLineThinsToItsEnds) {
  int rc = -9;
  auto out = Thin(Straight(30), Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].figId, 1);
  EXPECT_EQ(out[1].figId, 30);
  // Two points pass unchanged in count.
  out = Thin(Straight(2), Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out.size(), 2u);
  // Fewer than 2 points, and inconsistent pitch bounds.
  out = Thin(Straight(1), Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, -1);
  out = Thin(Straight(3), Cond(0.01, 0.02, 0.03), &rc);
  EXPECT_EQ(rc, -6);
  EXPECT_TRUE(out.empty());
}

// A line that runs out and comes back to its start keeps its far end: a
// chord whose ends coincide takes only the points within the tolerance of
// them. A closed loop keeps its corners the same way.
TEST_F(ScanThinTest, OutAndBackKeepsItsFarEnd) {
  struct Case {
    const char* name;
    std::vector<P3> in;
    std::vector<P3> want;
  } cases[] = {
      {"out and back",
       {{9, 7, 0}, {10, 7, 0}, {11, 7, 0}, {11, 7, 0}, {9, 7, 0}},
       {{9, 7, 0}, {11, 7, 0}, {9, 7, 0}}},
      {"square loop",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}},
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}},
      {"jitter back to the start",
       {{0, 0, 0}, {0.004, 0, 0}, {0.002, 0.003, 0}, {0, 0, 0}},
       {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int rc = -9;
    const auto out = Thin(Pnts(c.in), Cond(0.01, 0.0, 0.0), &rc);
    EXPECT_GE(rc, 0);
    ASSERT_EQ(out.size(), c.want.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].cpntA[0], c.want[i].x) << i;
      EXPECT_EQ(out[i].cpntA[1], c.want[i].y) << i;
      EXPECT_EQ(out[i].cpntA[2], c.want[i].z) << i;
    }
  }
}

TEST_F(ScanThinTest, ConcavePointEndsARun) {
  // A corner at point 10 flagged concave, with the next point on the same
  // spot (within 0.001): the join of the two runs appears once.
  std::vector<P3> c;
  for (int i = 0; i <= 10; ++i) c.push_back({i * 0.1, 0, 0});
  c.push_back({1.0, 0.0005, 0});
  for (int i = 1; i <= 10; ++i) c.push_back({1.0, i * 0.1, 0});
  auto in = Pnts(c);
  for (size_t i = 0; i < in.size(); ++i) in[i].figId = static_cast<int>(i);
  in[10].ccvflg = 1;
  int rc = -9;
  auto out = Thin(in, Cond(0.01, 0.0, 0.0), &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].figId, 0);
  EXPECT_EQ(out[1].figId, 11) << "the run's first point replaced the concave point";
  EXPECT_EQ(out[2].figId, 21);
}

// Every pool request of the thinning failed in turn, over two runs and a
// short one: an error status and nothing held, or the full result.
TEST_F(ScanThinTest, NothingLeftUnderEveryFailedRequest) {
  std::vector<P3> c;
  for (int i = 0; i <= 10; ++i) c.push_back({i * 0.1, 0, 0});
  for (int i = 1; i <= 10; ++i) c.push_back({1.0, i * 0.1, 0});
  c.push_back({1.05, 1.0, 0});
  auto in = Pnts(c);
  in[10].ccvflg = 1;
  in[20].ccvflg = 1;
  int rc = -9;
  const auto want = Thin(in, Cond(0.01, 0.0, 0.0), &rc);
  ASSERT_EQ(rc, 0);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  bool failed = false;
  testing::internal::CaptureStdout();
  for (std::int64_t k = 1; k < 200; ++k) {
    BmFailNth(k);
    const auto out = Thin(in, Cond(0.01, 0.0, 0.0), &rc);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (rc < 0) {
      failed = true;
      EXPECT_TRUE(out.empty()) << k;
    } else {
      EXPECT_EQ(out.size(), want.size()) << k;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << k;
    if (!fired) break;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(failed);
}

TEST_F(ScanThinTest, EndCorrectionOfTheScanModule) {
  const std::vector<ply_test::EndCase> cases = {
      {"replaced", 0.15, {0, 5, 9, 10}, {0, 5, 8, 10}, 0},
      {"removed near the one before", 0.25, {0, 5, 9, 10}, {0, 5, 10}, 1},
      // Every candidate down to e + 1 too close to the end: removed.
      {"removed at e + 1", 0.35, {0, 7, 9, 10}, {0, 7, 10}, 1},
      {"three entries", 0.15, {0, 9, 10}, {0, 8, 10}, 0},
      {"two entries", 0.5, {0, 10}, {0, 10}, 0},
  };
  ply_test::CheckEndCases(NSscnThnPly02, cases);
}

TEST_F(ScanThinTest, ElementPathThinnedInPlace) {
  NSkvnfCalCnd cal = Cond(0.01, 0.0, 0.0);
  NSkvnxPrmSet.calCndSP = &cal;
  NSplbfEltPPts elt{};
  elt.numPnt = 1;
  elt.pntsSP = ply_test::BmCopy(Straight(1));
  NSplbfPlyLPnt* one = elt.pntsSP;
  EXPECT_EQ(NSscnThnBPly(&elt), 0);
  EXPECT_EQ(elt.numPnt, 1);
  EXPECT_EQ(elt.pntsSP, one);
  BmFreeArea(elt.pntsSP);

  elt.numPnt = 40;
  elt.pntsSP = ply_test::BmCopy(Straight(40));
  EXPECT_EQ(NSscnThnBPly(&elt), 0);
  ASSERT_EQ(elt.numPnt, 2);
  EXPECT_EQ(elt.pntsSP[1].figId, 40);
  BmFreeArea(elt.pntsSP);

  // A failed thinning leaves the record with its own, live points.
  cal = Cond(0.01, 0.02, 0.03);
  elt.numPnt = 5;
  elt.pntsSP = ply_test::BmCopy(Straight(5));
  EXPECT_EQ(NSscnThnBPly(&elt), -1);
  ASSERT_EQ(elt.numPnt, 5);
  EXPECT_EQ(elt.pntsSP[4].figId, 5);
  BmFreeArea(elt.pntsSP);
}

TEST_F(ScanThinTest, CutLineThinnedInItsPlane) {
  // Collinear in (y, z), zigzagging in x: in the plane x = const (plane 1)
  // only its ends stay; in space, or in the (x, z) plane, the zigzag stays.
  std::vector<P3> c;
  for (int i = 0; i <= 20; ++i) c.push_back({(i % 2) * 0.5, i * 0.1, i * 0.05});
  auto in = Pnts(c);
  NSkvnfCalCnd cal = Cond(0.01, 0.0, 0.0);
  int n = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSscnThnP2D00(1, 21, in.data(), 0, &cal, &n, &out), 0);
  EXPECT_EQ(n, 2);
  BmFreeArea(out);
  ASSERT_EQ(NSscnThnP2D00(0, 21, in.data(), 1, &cal, &n, &out), 0);
  EXPECT_EQ(n, 21);
  BmFreeArea(out);
  ASSERT_EQ(NSplbThnPlyL(21, in.data(), 0, &cal, &n, &out), 0);
  EXPECT_EQ(n, 21);
  BmFreeArea(out);
  EXPECT_EQ(NSscnThnP2D00(1, 1, in.data(), 0, &cal, &n, &out), -1);
  cal = Cond(0.01, 0.02, 0.03);
  EXPECT_EQ(NSscnThnP2D00(1, 21, in.data(), 0, &cal, &n, &out), -3);
}

// The chord test of a moving end answers as the plain walk over every point
// between, in space and in both planes, for the greedy order of calls (one
// base, ends moving forward, a new base at the end before a failure) and
// for calls out of that order.
TEST(ScanChordRun, AnswersAsThePlainWalk) {
  constexpr double kTol = 0.01;
  struct Case {
    const char* name;
    std::vector<double> z;  // heights of points 0.01 apart along x (and y)
  };
  std::vector<Case> cases;
  {
    // Straight and flat: one long run.
    cases.push_back({"flat", std::vector<double>(600, 0.0)});
    // Within tol of the base's chord early (0.99 tol at the second point),
    // then a line that falls away slowly: the early point is the first to
    // leave the tolerance as the chord turns, after many new ends.
    std::vector<double> z(400, 0.0);
    z[1] = 0.99 * kTol;
    for (std::size_t k = 6; k < z.size(); ++k) z[k] = -2.0 * kTol * (0.01 * k - 0.05);
    cases.push_back({"early point leaves as the chord turns", z});
    // A slow arc: runs end on the sagitta.
    std::vector<double> arc(500);
    for (std::size_t k = 0; k < arc.size(); ++k) {
      const double x = 0.01 * k - 2.5;
      arc[k] = std::sqrt(100.0 - x * x);
    }
    cases.push_back({"slow arc", arc});
    // Noise up to just under tol on a line that rises.
    std::uint32_t s = 12345;
    for (double amp : {0.4 * kTol, 0.999 * kTol}) {
      std::vector<double> n(800);
      for (std::size_t k = 0; k < n.size(); ++k) {
        s = s * 1103515245u + 12345u;
        n[k] = 0.003 * k + amp * ((s >> 8) % 20001 / 10000.0 - 1.0);
      }
      cases.push_back({amp < 0.5 * kTol ? "noise 0.4 tol" : "noise 0.999 tol", n});
    }
    // Out and back: the chord is a point when the line returns.
    std::vector<double> back(300, 0.0);
    cases.push_back({"out and back", back});
  }
  for (const Case& c : cases) {
    std::vector<NSplbfPlyLPnt> pts(c.z.size());
    for (std::size_t k = 0; k < pts.size(); ++k) {
      std::memset(&pts[k], 0, sizeof pts[k]);
      double x = 0.01 * static_cast<double>(k);
      if (std::string(c.name) == "out and back" && k >= pts.size() / 2) {
        x = 0.01 * static_cast<double>(pts.size() - 1 - k);
      }
      pts[k].cpntA[0] = x;
      pts[k].cpntA[1] = 0.5 * x;
      pts[k].cpntA[2] = c.z[k];
    }
    std::vector<const NSplbfPlyLPnt*> p(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) p[k] = &pts[k];
    const int n = static_cast<int>(p.size());
    for (int plane : {-1, 0, 1}) {
      auto plain = [&](int i, int j) {
        return plane < 0 ? scnChkThnTol(p.data(), kTol, 0.0, i, j)
                         : scnChkThnTol2(plane, p.data(), kTol, 0.0, i, j);
      };
      ScnChordRun run(plane, p.data(), kTol);
      int b = 0, fails = 0, longest = 0;
      for (int o = 2; o < n; ++o) {
        const int want = plain(b, o);
        ASSERT_EQ(run.Test(b, o), want) << c.name << " plane " << plane << " chord " << b << "-" << o;
        longest = std::max(longest, o - b);
        if (want != 0) {
          ++fails;
          b = o - 1;
        }
      }
      if (std::string(c.name) == "flat") {
        EXPECT_EQ(fails, 0);
      }
      if (std::string(c.name) == "early point leaves as the chord turns" && plane != 1) {
        EXPECT_GT(fails, 0) << plane;
        EXPECT_GT(longest, 8) << plane;
      }
      // Out of order: an end moved back, a base moved, a reversed chord.
      ScnChordRun jump(plane, p.data(), kTol);
      const int probes[][2] = {{0, 40}, {0, 20}, {0, 60}, {5, 60}, {5, 61}, {61, 5}, {0, 80}};
      for (const auto& q : probes) {
        EXPECT_EQ(jump.Test(q[0], q[1]), plain(q[0], q[1]))
            << c.name << " plane " << plane << " chord " << q[0] << "-" << q[1];
      }
    }
  }
}

}  // namespace
