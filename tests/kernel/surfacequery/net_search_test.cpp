// Global nearest point on multi-patch free surfaces in Bezier form, through
// the control-net search directly and through the global entry, against a
// brute-force reference (dense grid refined by Newton) written here.
// Points where the search settles on a local minimum that is not the
// global one are counted and their share printed; the bounds asserted are
// those measured with some margin, not zero.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/bezier_net_fixture.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using bnet::V3;

const double kTol[2] = {1.0e-6, 1.0e-4};

class NetSearchTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

struct Tally {
  int points = 0;
  int misses = 0;
  double worst = 0.0;  // largest excess of a miss over the reference distance
};

// Random points lying hlo..hhi above the surface along its normal (fixed
// seed); each is searched by `search`, which gives the uv found, and
// compared with the reference.  A point counts as a miss when the distance
// found exceeds the reference by more than 1e-6.
template <typename Search>
Tally Sweep(const bnet::Net& n, int count, double hlo, double hhi, unsigned seed, Search search) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ru(n.bu.front(), n.bu.back());
  std::uniform_real_distribution<double> rv(n.bv.front(), n.bv.back());
  std::uniform_real_distribution<double> rh(hlo, hhi);
  const bnet::Grid grid = bnet::MakeGrid(n);
  Tally t;
  for (int k = 0; k < count; ++k) {
    const double u = ru(rng), v = rv(rng), h = rh(rng);
    const V3 s = bnet::Point(n, u, v), nr = bnet::Normal(n, u, v);
    const V3 p{s[0] + h * nr[0], s[1] + h * nr[1], s[2] + h * nr[2]};
    const bnet::Ref ref = bnet::BruteNearest(n, grid, p);
    double uv[2] = {0.0, 0.0};
    if (!search(p, uv)) {
      ADD_FAILURE() << "search failed at point " << k;
      continue;
    }
    ++t.points;
    // The pair lies in the domain and its distance is measured plainly.
    EXPECT_GE(uv[0], n.bu.front() - 1e-12);
    EXPECT_LE(uv[0], n.bu.back() + 1e-12);
    EXPECT_GE(uv[1], n.bv.front() - 1e-12);
    EXPECT_LE(uv[1], n.bv.back() + 1e-12);
    const double d = std::sqrt(bnet::Dist2(n, p, uv[0], uv[1]));
    // Never nearer than the true nearest point by more than the
    // reference's own precision.
    EXPECT_GE(d, ref.dist - 1e-6) << "reference not global at point " << k;
    if (d > ref.dist + 1e-6) {
      ++t.misses;
      t.worst = std::max(t.worst, d - ref.dist);
    }
  }
  return t;
}

void Report(const char* what, const Tally& t) {
  std::printf("[ miss share ] %s: %d of %d points (%.2f%%), worst excess %.4g\n", what,
              t.misses, t.points, t.points ? 100.0 * t.misses / t.points : 0.0, t.worst);
}

struct Shape {
  const char* name;
  int mu, mv, nsgmu, nsgmv;
  double (*h)(double, double);
  double hhi;        // points lie 0.05 .. hhi above the surface
  double max_share;  // measured share of misses, with a margin
};

const Shape kShapes[] = {
    {"bicubic 4 x 3", 3, 3, 4, 3, bnet::Hills, 2.5, 0.01},
    {"degree 3 x 4", 3, 4, 3, 3, bnet::Hills, 2.5, 0.01},
    {"degree 4 x 4", 4, 4, 3, 3, bnet::Hills, 2.5, 0.01},
    {"degree 5 x 6", 5, 6, 2, 3, bnet::Hills, 2.5, 0.01},
    {"bicubic ripples 6 x 5", 3, 3, 6, 5, bnet::Ripples, 6.0, 0.01},
    {"degree 4 ripples 5 x 5", 4, 4, 5, 5, bnet::Ripples, 6.0, 0.01},
};

TEST_F(NetSearchTest, ControlNetSearchFindsTheGlobalNearestPoint) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.name);
    bnet::Net n;
    bnet::HeightNet(n, sh.mu, sh.mv, sh.nsgmu, sh.nsgmv, sh.h);
    const Tally t = Sweep(n, 250, 0.05, sh.hhi, 17, [&](const V3& p, double* uv) {
      return ynpsP13(p.data(), &n.bsrf, uv) == 0;
    });
    Report(sh.name, t);
    EXPECT_LE(t.misses, sh.max_share * t.points);
  }
}

// The global entry sends a non-rational surface in Bezier form that the
// patch walk does not take (degree 4 and more, or a bicubic net marked
// closed) to the control-net search and completes the result.
TEST_F(NetSearchTest, GlobalEntryOnSurfacesOfTheControlNetRoad) {
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(sh.name);
    bnet::Net n;
    bnet::HeightNet(n, sh.mu, sh.mv, sh.nsgmu, sh.nsgmv, sh.h);
    n.Link(YCLOSE, YOPEN);
    const Tally t = Sweep(n, 200, 0.05, sh.hhi, 29, [&](const V3& p, double* uv) {
      double hpnt[3], huv[2], hdist;
      int hstat = -1;
      if (ynps10(p.data(), &n.bsrf, kTol, hpnt, huv, &hdist, &hstat) != 0) return false;
      const V3 s = bnet::Point(n, huv[0], huv[1]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(hpnt[k], s[k], 1e-9);
      EXPECT_NEAR(hdist, std::sqrt(bnet::Dist2(n, p, huv[0], huv[1])), 1e-9);
      EXPECT_TRUE(hstat == 0 || hstat == 1);
      uv[0] = huv[0];
      uv[1] = huv[1];
      return true;
    });
    Report(sh.name, t);
    EXPECT_LE(t.misses, sh.max_share * t.points);
  }
}

// Points beyond the sides and corners of the surface: the nearest point
// lies on the boundary, reached by the Newton runs along the border or by
// the search over the boundary curves.
TEST_F(NetSearchTest, PointsBeyondTheBorderFindBoundaryFeet) {
  bnet::Net n;
  bnet::HeightNet(n, 3, 3, 3, 2, bnet::Hills);
  struct Case {
    const char* name;
    V3 p;
  } cases[] = {
      {"beyond u low", {-1.0, 0.9, 0.3}},   {"beyond u high", {4.2, 1.1, -0.2}},
      {"beyond v low", {1.4, -0.8, 0.5}},   {"beyond v high", {2.2, 3.1, 0.1}},
      {"beyond corner", {-0.7, -0.6, 1.0}}, {"far corner", {4.0, 3.0, 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double uv[2];
    ASSERT_EQ(ynpsP13(c.p.data(), &n.bsrf, uv), 0);
    const bnet::Ref ref = bnet::BruteNearest(n, c.p, 20, 20);
    EXPECT_NEAR(std::sqrt(bnet::Dist2(n, c.p, uv[0], uv[1])), ref.dist, 1e-7);
    const bool on_border = uv[0] == n.bu.front() || uv[0] == n.bu.back() ||
                           uv[1] == n.bv.front() || uv[1] == n.bv.back();
    EXPECT_TRUE(on_border) << uv[0] << " " << uv[1];
  }
}

// One patch, a point on the surface, and a point inside the control hull.
TEST_F(NetSearchTest, OnePatchAndPointsOnTheSurface) {
  bnet::Net n;
  bnet::HeightNet(n, 3, 3, 1, 1, bnet::Hills);
  double uv[2];
  const V3 on = bnet::Point(n, 1.3, 2.4);
  ASSERT_EQ(ynpsP13(on.data(), &n.bsrf, uv), 0);
  EXPECT_LT(std::sqrt(bnet::Dist2(n, on, uv[0], uv[1])), 1e-5);

  bnet::Net m;
  bnet::HeightNet(m, 5, 4, 3, 2, bnet::Hills);
  const V3 on2 = bnet::Point(m, 2.1, 2.9);
  ASSERT_EQ(ynpsP13(on2.data(), &m.bsrf, uv), 0);
  EXPECT_LT(std::sqrt(bnet::Dist2(m, on2, uv[0], uv[1])), 1e-9);
}

TEST_F(NetSearchTest, RationalOrNotBezierIsRefused) {
  bnet::Net n;
  bnet::HeightNet(n, 3, 3, 2, 2, bnet::Hills);
  const double p[3] = {1, 1, 1};
  double uv[2] = {7, 7};
  n.exp.ratu = YRAT;
  EXPECT_EQ(ynpsP13(p, &n.bsrf, uv), -50);
  n.exp.ratu = YNRAT;
  n.exp.unimltv = 1;
  EXPECT_EQ(ynpsP13(p, &n.bsrf, uv), -50);
  EXPECT_EQ(uv[0], 7);
  EXPECT_EQ(uv[1], 7);
}

}  // namespace
