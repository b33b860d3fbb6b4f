// Crossing of two segments (every row of the end-coincidence and overlap
// tables, the general solve) and of two polylines against brute force.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/machining/support/mch_fixture.h"

namespace {

using P3 = std::array<double, 3>;
using LD = long double;

class CrossingTest : public mchtest::MchTest {};

struct SegCase {
  const char* name;
  P3 sp1, ed1, sp2, ed2;
  int result;
  P3 pnt[2];
  int stat1[2];
  double par1[2];
  int stat2[2];
  double par2[2];
};

constexpr double k4 = 4.0 / 6.0, k2 = 2.0 / 6.0;

const SegCase kSegCases[] = {
    {"coincide", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2,
     {{0, 0, 0}, {10, 0, 0}}, {1, 2}, {0, 1}, {1, 2}, {0, 1}},
    {"coincide reversed", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2,
     {{0, 0, 0}, {10, 0, 0}}, {1, 2}, {0, 1}, {2, 1}, {1, 0}},
    {"overlap row 1", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {4, 0, 0}, 2,
     {{0, 0, 0}, {4, 0, 0}}, {1, 0}, {0, 0.4}, {1, 2}, {0, 1}},
    {"overlap row 2", {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2,
     {{0, 0, 0}, {4, 0, 0}}, {1, 2}, {0, 1}, {1, 0}, {0, 0.4}},
    {"overlap row 3", {0, 0, 0}, {10, 0, 0}, {6, 0, 0}, {10, 0, 0}, 2,
     {{6, 0, 0}, {10, 0, 0}}, {0, 2}, {0.6, 1}, {1, 2}, {0, 1}},
    {"overlap row 4", {6, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2,
     {{6, 0, 0}, {10, 0, 0}}, {1, 2}, {0, 1}, {0, 2}, {0.6, 1}},
    {"overlap row 5", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {0, 0, 0}, 2,
     {{0, 0, 0}, {4, 0, 0}}, {1, 0}, {0, 0.4}, {2, 1}, {1, 0}},
    {"overlap row 6", {0, 0, 0}, {4, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2,
     {{0, 0, 0}, {4, 0, 0}}, {1, 2}, {0, 1}, {2, 0}, {1, 0.6}},
    {"overlap row 7", {6, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2,
     {{6, 0, 0}, {10, 0, 0}}, {1, 2}, {0, 1}, {0, 1}, {0.4, 0}},
    {"overlap row 8", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {6, 0, 0}, 2,
     {{6, 0, 0}, {10, 0, 0}}, {0, 2}, {0.6, 1}, {2, 1}, {1, 0}},
    {"overlap row 9", {2, 0, 0}, {5, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2,
     {{2, 0, 0}, {5, 0, 0}}, {1, 2}, {0, 1}, {0, 0}, {0.2, 0.5}},
    {"overlap row 10", {0, 0, 0}, {10, 0, 0}, {7, 0, 0}, {3, 0, 0}, 2,
     {{3, 0, 0}, {7, 0, 0}}, {0, 0}, {0.3, 0.7}, {2, 1}, {1, 0}},
    {"overlap row 11", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {7, 0, 0}, 2,
     {{3, 0, 0}, {7, 0, 0}}, {0, 0}, {0.3, 0.7}, {1, 2}, {0, 1}},
    {"overlap row 12", {0, 0, 0}, {6, 0, 0}, {4, 0, 0}, {10, 0, 0}, 2,
     {{4, 0, 0}, {6, 0, 0}}, {0, 2}, {k4, 1}, {1, 0}, {0, k2}},
    {"overlap row 13", {0, 0, 0}, {6, 0, 0}, {10, 0, 0}, {4, 0, 0}, 2,
     {{4, 0, 0}, {6, 0, 0}}, {0, 2}, {k4, 1}, {2, 0}, {1, k4}},
    {"overlap row 14", {4, 0, 0}, {10, 0, 0}, {6, 0, 0}, {0, 0, 0}, 2,
     {{4, 0, 0}, {6, 0, 0}}, {1, 0}, {0, k2}, {0, 1}, {k2, 0}},
    {"overlap row 15", {4, 0, 0}, {10, 0, 0}, {0, 0, 0}, {6, 0, 0}, 2,
     {{4, 0, 0}, {6, 0, 0}}, {1, 0}, {0, k2}, {0, 2}, {k4, 1}},
    {"end row 1", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, 1,
     {{0, 0, 0}}, {1, 0}, {0, 0}, {1, 0}, {0, 0}},
    {"end row 2", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 1,
     {{0, 0, 0}}, {1, 0}, {0, 0}, {2, 0}, {1, 0}},
    {"end row 3", {5, 0, 0}, {5, 10, 0}, {0, 0, 0}, {10, 0, 0}, 1,
     {{5, 0, 0}}, {1, 0}, {0, 0}, {0, 0}, {0.5, 0}},
    {"end row 4", {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}, 1,
     {{10, 0, 0}}, {2, 0}, {1, 0}, {2, 0}, {1, 0}},
    {"end row 5", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, 1,
     {{10, 0, 0}}, {2, 0}, {1, 0}, {1, 0}, {0, 0}},
    {"end row 6", {5, 10, 0}, {5, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1,
     {{5, 0, 0}}, {2, 0}, {1, 0}, {0, 0}, {0.5, 0}},
    {"end row 7", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {3, 5, 0}, 1,
     {{3, 0, 0}}, {0, 0}, {0.3, 0}, {1, 0}, {0, 0}},
    {"end row 8", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, {3, 0, 0}, 1,
     {{3, 0, 0}}, {0, 0}, {0.3, 0}, {2, 0}, {1, 0}},
    {"interior crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, 1,
     {{5, 5, 0}, {5, 5, 0}}, {0, 0}, {0.5, 0}, {0, 0}, {0.5, 0}},
    {"skew within tol", {0, 0, 0}, {10, 0, 0}, {4, -5, 0.005}, {4, 5, 0.005}, 1,
     {{4, 0, 0}, {4, 0, 0.005}}, {0, 0}, {0.4, 0}, {0, 0}, {0.5, 0}},
    {"skew beyond tol", {0, 0, 0}, {10, 0, 0}, {4, -5, 0.2}, {4, 5, 0.2}, 0,
     {}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"parallel apart", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0,
     {}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"collinear meeting within tol", {0, 0, 0}, {10, 0, 0}, {10.005, 0, 0}, {20, 0, 0}, 1,
     {{10, 0, 0}}, {2, 0}, {1, 0}, {1, 0}, {0, 0}},
    {"segment 1 short", {0, 0, 0}, {0.005, 0, 0}, {0, 0, 0}, {0.001, 0, 0}, -1,
     {}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"segment 2 short", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0.001, 0, 0}, -2,
     {}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

TEST_F(CrossingTest, SegmentCrossingTables) {
  for (const SegCase& c : kSegCases) {
    SCOPED_TRACE(c.name);
    int st1[2] = {9, 9}, st2[2] = {9, 9};
    double p1[2] = {9, 9}, p2[2] = {9, 9}, cp[2][3];
    const int r = NSrztLinCrsPT(c.sp1.data(), c.ed1.data(), c.sp2.data(), c.ed2.data(), 0.01, st1,
                                p1, st2, p2, cp);
    ASSERT_EQ(r, c.result);
    const int checked = c.result == 1 && c.name[0] != 'e' && c.name[0] != 'c' ? 2 : c.result;
    for (int k = 0; k < (r > 0 ? 2 : 0); ++k) {
      EXPECT_EQ(st1[k], c.stat1[k]) << k;
      EXPECT_NEAR(p1[k], c.par1[k], 1e-12) << k;
      EXPECT_EQ(st2[k], c.stat2[k]) << k;
      EXPECT_NEAR(p2[k], c.par2[k], 1e-12) << k;
    }
    for (int k = 0; k < checked; ++k) {
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(cp[k][a], c.pnt[k][a], 1e-12) << k;
    }
    if (r <= 0) {
      EXPECT_EQ(st1[0], 0);
      EXPECT_EQ(p2[1], 0.0);
    }
  }
}

// Closed-form crossing of two segments in the plane: parameters on both.
bool planeCross(const P3& a, const P3& b, const P3& c, const P3& d, LD* s, LD* t) {
  LD r[2] = {static_cast<LD>(b[0]) - a[0], static_cast<LD>(b[1]) - a[1]};
  LD q[2] = {static_cast<LD>(d[0]) - c[0], static_cast<LD>(d[1]) - c[1]};
  LD w[2] = {static_cast<LD>(c[0]) - a[0], static_cast<LD>(c[1]) - a[1]};
  LD den = r[0] * q[1] - r[1] * q[0];
  if (std::fabs(den) < 1e-12L) return false;
  *s = (w[0] * q[1] - w[1] * q[0]) / den;
  *t = (w[0] * r[1] - w[1] * r[0]) / den;
  return *s >= 0 && *s <= 1 && *t >= 0 && *t <= 1;
}

std::vector<P3> randomLine(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> u(-50, 50);
  std::vector<P3> l(n);
  for (P3& p : l) p = {u(rng), u(rng), u(rng)};
  return l;
}

using Pts = const double (*)[3];
Pts raw(const std::vector<P3>& v) { return reinterpret_cast<Pts>(v.data()); }

struct Found {
  int n = 0;
  NSkvnfCrsPnt* a = nullptr;
  ~Found() {
    if (a != nullptr) BmFreeArea(a);
  }
};

TEST_F(CrossingTest, PlaneCrossingsOfRandomPolylinesMatchBruteForce) {
  std::mt19937 rng(5);
  for (int n1 : {2, 3, 40, 500}) {
    for (int n2 : {2, 17, 500}) {
      SCOPED_TRACE(testing::Message() << n1 << " x " << n2);
      std::vector<P3> l1 = randomLine(rng, n1), l2 = randomLine(rng, n2);
      std::vector<std::pair<LD, LD>> ref;
      for (int i = 0; i + 1 < n1; ++i) {
        for (int j = 0; j + 1 < n2; ++j) {
          LD s, t;
          if (planeCross(l1[i], l1[i + 1], l2[j], l2[j + 1], &s, &t)) {
            ref.push_back({i + s, j + t});
          }
        }
      }
      std::sort(ref.begin(), ref.end());
      Found f;
      // A tolerance this small leaves no near miss among random segments.
      ASSERT_EQ(NSkvnPlyCrsPT(n1, raw(l1), n2, raw(l2), 2, 1e-6, 0.0, &f.n, &f.a), 0);
      ASSERT_EQ(f.n, static_cast<int>(ref.size()));
      EXPECT_EQ(f.a == nullptr, ref.empty());
      for (int k = 0; k < f.n; ++k) {
        EXPECT_NEAR(f.a[k].par1, static_cast<double>(ref[k].first), 1e-9) << k;
        EXPECT_NEAR(f.a[k].par2, static_cast<double>(ref[k].second), 1e-9) << k;
        EXPECT_EQ(f.a[k].dist, 0.0);
        const int i = static_cast<int>(f.a[k].par1);
        const double u = f.a[k].par1 - i;
        const P3& a = l1[i];
        const P3& b = l1[std::min(i + 1, n1 - 1)];
        EXPECT_NEAR(f.a[k].pnt1A[2], a[2] + u * (b[2] - a[2]), 1e-9);  // z of polyline 1
        if (k > 0) {
          EXPECT_LE(f.a[k - 1].par1, f.a[k].par1);
        }
      }
    }
  }
}

TEST_F(CrossingTest, SpaceCrossingsAtKnownPoints) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(0.1, 0.9), v(-20, 20);
  for (int n1 : {2, 30, 500}) {
    // Polyline 1 wanders in the plane z = 0 along x.
    std::vector<P3> l1(n1);
    for (int i = 0; i < n1; ++i) l1[i] = {10.0 * i, v(rng), 0.0};
    // Polyline 2 passes through chosen points of polyline 1, coming down
    // through them and going back up far away.
    std::vector<std::pair<LD, LD>> ref;
    std::vector<P3> l2;
    const int k = std::min(n1 - 1, 25);
    for (int c = 0; c < k; ++c) {
      const int i = (c * (n1 - 1)) / k;
      const double t = u(rng);
      P3 T{l1[i][0] + t * (l1[i + 1][0] - l1[i][0]), l1[i][1] + t * (l1[i + 1][1] - l1[i][1]), 0};
      l2.push_back({T[0] + 1, T[1] + 2, 10});
      l2.push_back({T[0] - 1, T[1] - 2, -10});
      l2.push_back({T[0], 1000, -10});
      l2.push_back({T[0], 1000, 10});
      ref.push_back({i + t, static_cast<LD>(4 * c) + 0.5L});
    }
    Found f;
    ASSERT_EQ(NSkvnPlyCrsPT(n1, raw(l1), static_cast<int>(l2.size()), raw(l2), 3, 0.0, 0.01, &f.n,
                            &f.a),
              0);
    ASSERT_EQ(f.n, k);
    for (int c = 0; c < k; ++c) {
      EXPECT_NEAR(f.a[c].par1, static_cast<double>(ref[c].first), 1e-9);
      EXPECT_NEAR(f.a[c].par2, static_cast<double>(ref[c].second), 1e-9);
      EXPECT_LT(f.a[c].dist, 1e-12);
    }
  }
}

TEST_F(CrossingTest, PolylineSpecialCases) {
  // A crossing at a vertex of polyline 1 is reported by both its segments.
  const double l1[3][3] = {{0, 0, 0}, {5, 0, 1}, {10, 0, 2}};
  const double l2[2][3] = {{5, -5, 7}, {5, 5, 7}};
  Found f;
  ASSERT_EQ(NSkvnPlyCrsPT(3, l1, 2, l2, 2, 0.01, 0.0, &f.n, &f.a), 0);
  ASSERT_EQ(f.n, 2);
  EXPECT_EQ(f.a[0].par1, 1.0);
  EXPECT_EQ(f.a[1].par1, 1.0);
  EXPECT_EQ(f.a[0].pnt1A[2], 1.0);
  EXPECT_EQ(f.a[0].pnt2A[2], 7.0);

  // A vertical segment of polyline 1 standing on polyline 2.
  const double v1[3][3] = {{-5, 3, 0}, {2, 3, 0}, {2, 3, 8}};
  const double v2[2][3] = {{0, -7, 1}, {4, 13, 5}};
  Found g;
  ASSERT_EQ(NSkvnPlyCrsPT(3, v1, 2, v2, 2, 0.01, 0.0, &g.n, &g.a), 0);
  // Segment 0 ends on polyline 2 (which passes x = 2 at y = 3).
  int vertical = 0;
  for (int k = 0; k < g.n; ++k) {
    if (g.a[k].par1 >= 1.0) {
      ++vertical;
      EXPECT_NEAR(g.a[k].pnt2A[2], 1.0 + 4.0 * g.a[k].par2, 1e-9);
    }
  }
  EXPECT_EQ(vertical, 3);  // the end of segment 0 and both ends of segment 1

  // Collinear overlap: the two ends.
  const double o1[2][3] = {{0, 0, 0}, {10, 0, 0}};
  const double o2[2][3] = {{3, 0, 0}, {20, 0, 0}};
  Found h;
  ASSERT_EQ(NSkvnPlyCrsPT(2, o1, 2, o2, 2, 0.01, 0.0, &h.n, &h.a), 0);
  ASSERT_EQ(h.n, 2);
  EXPECT_DOUBLE_EQ(h.a[0].par1, 0.3);
  EXPECT_DOUBLE_EQ(h.a[1].par1, 1.0);

  // No meeting: null array.
  const double far2[2][3] = {{0, 5, 0}, {10, 5, 0}};
  Found e;
  ASSERT_EQ(NSkvnPlyCrsPT(2, o1, 2, far2, 2, 0.01, 0.0, &e.n, &e.a), 0);
  EXPECT_EQ(e.n, 0);
  EXPECT_EQ(e.a, nullptr);
  EXPECT_EQ(NSkvnPlyCrsPT(2, o1, 2, far2, 4, 0.01, 0.01, &e.n, &e.a), 0);
  EXPECT_EQ(e.a, nullptr);

  // Bad input.
  Found b;
  EXPECT_EQ(NSkvnPlyCrsPT(1, o1, 2, far2, 2, 0.01, 0.0, &b.n, &b.a), -1);
  EXPECT_EQ(NSkvnPlyCrsPT(2, o1, 2, far2, 5, 0.01, 0.0, &b.n, &b.a), -1);

  // Space: nearest points 0.005 apart cross with tol3 0.01, 0.2 apart do
  // not. (Segments 0.05 apart on z do not either: the box pre-test takes
  // tol3 itself, before the squared distance is compared with it.)
  const double s2a[2][3] = {{5, -5, 0.005}, {5, 5, 0.005}};
  const double s2b[2][3] = {{5, -5, 0.2}, {5, 5, 0.2}};
  const double s2c[2][3] = {{5, -5, 0.05}, {5, 5, 0.05}};
  Found s1, s2, s3;
  ASSERT_EQ(NSkvnPlyCrsPT(2, o1, 2, s2a, 3, 0.0, 0.01, &s1.n, &s1.a), 0);
  ASSERT_EQ(s1.n, 1);
  EXPECT_NEAR(s1.a[0].dist, 0.000025, 1e-12);
  ASSERT_EQ(NSkvnPlyCrsPT(2, o1, 2, s2b, 3, 0.0, 0.01, &s2.n, &s2.a), 0);
  EXPECT_EQ(s2.n, 0);
  ASSERT_EQ(NSkvnPlyCrsPT(2, o1, 2, s2c, 3, 0.0, 0.01, &s3.n, &s3.a), 0);
  EXPECT_EQ(s3.n, 0);
}

// Mode 4: after a plane crossing, a segment of polyline 1 that passes 0.25
// from polyline 2 without touching it (boxes within 0.1) yields its nearest
// approach, with the squared distance 0.0625.
TEST_F(CrossingTest, NearApproachInModeFour) {
  const double l1[3][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  // The second line's nearest point Q lies 0.25 from (10, 5, 0) along the
  // common normal (0.5, 0, -1) / |.| of the two directions.
  const double c = 0.5, nl = std::sqrt(1 + c * c);
  const double q[3] = {10 + 0.25 * c / nl, 5, -0.25 / nl};
  const double l2[4][3] = {{q[0] - 0.06, 5, q[2] - 0.06 * c}, {q[0] + 1, 5, q[2] + c},
                           {12, -1, 0}, {5, 1, 0}};
  Found f;
  ASSERT_EQ(NSkvnPlyCrsPT(3, l1, 4, l2, 4, 0.01, 0.01, &f.n, &f.a), 0);
  int plane = 0, approach = 0;
  for (int k = 0; k < f.n; ++k) {
    if (f.a[k].par1 < 1.0 && f.a[k].dist == 0.0) ++plane;
    if (f.a[k].par1 > 1.0) {
      ++approach;
      EXPECT_NEAR(f.a[k].dist, 0.0625, 1e-12);
      EXPECT_NEAR(f.a[k].par1, 1.5, 1e-12);
      EXPECT_NEAR(f.a[k].pnt2A[0], q[0], 1e-12);
    }
  }
  EXPECT_GE(plane, 1);
  EXPECT_EQ(approach, 1);
}

}  // namespace

namespace {

class CrossingSnapTest : public korvan_test::SnapCapture<mchtest::MchTest> {};

// Traced, the crossing writes its arguments, the pairs it tests and the
// records it adds.
TEST_F(CrossingSnapTest, TracedLines) {
  Start("MODE TRACE\nENTRY NSkvnPlyCrsPT");
  const double l1[2][3] = {{0, 0, 0}, {10, 0, 0}};
  const double l2[2][3] = {{5, -5, 0}, {5, 5, 0}};
  int n = 0;
  NSkvnfCrsPnt* a = nullptr;
  ASSERT_EQ(NSkvnPlyCrsPT(2, l1, 2, l2, 4, 0.01, 0.01, &n, &a), 0);
  const std::string out = Stop();
  BmFreeArea(a);
  for (const char* line : {"dim=4, tol2=0.010000, tol3=0.010000", "##### ply1AP #####",
                           "[  1]   10.0000,    0.0000,    0.0000",
                           "Sub01: dim=2, numply1=2, numply2=2, tol=0.010000", "Check [  0:  0]",
                           "[  0:  0] minmax Hit",
                           "Cross Point1[0]    5.0000,0.0000,0.0000/0.5000/5.0000,0.0000,0.0000/0.5000/0.0000",
                           "Sub02: numply1=2, numply2=2, *numCrsP=1, tol=0.010000",
                           "add[1]    5.0000,0.0000,0.0000/0.5000/5.0000,0.0000,0.0000/0.5000/0.0000",
                           "(*numCrsP) = 2", "Return Status = 0"}) {
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  }
}

}  // namespace
