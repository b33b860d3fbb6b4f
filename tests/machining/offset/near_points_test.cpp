// Nearest points on segments and point lines against closed forms and brute
// force computed in long double.
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "tests/machining/support/mch_fixture.h"

namespace {

using LD = long double;
using P3 = std::array<double, 3>;

// Closed-form foot of p on segment a-b, clamped; parameter and distance.
void footRef(const P3& a, const P3& b, const P3& p, LD* t, LD* d) {
  LD ab[3], ap[3], l2 = 0, dot = 0;
  for (int k = 0; k < 3; ++k) {
    ab[k] = static_cast<LD>(b[k]) - a[k];
    ap[k] = static_cast<LD>(p[k]) - a[k];
    l2 += ab[k] * ab[k];
    dot += ab[k] * ap[k];
  }
  LD u = dot / l2;
  if (u < 0) u = 0;
  if (u > 1) u = 1;
  LD s = 0;
  for (int k = 0; k < 3; ++k) {
    LD e = a[k] + u * ab[k] - p[k];
    s += e * e;
  }
  *t = u;
  *d = std::sqrt(s);
}

class NearPointsTest : public mchtest::MchTest {};

TEST_F(NearPointsTest, FootOnSegmentEdgeCases) {
  struct Case {
    const char* name;
    P3 s, e, p;
    double tol;
    int status;
    double dist, prm;
  } cases[] = {
      {"on the start", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 1e-6, 1, 0.0, 0.0},
      {"above the start", {0, 0, 0}, {10, 0, 0}, {0, 3, 0}, 1e-6, 1, 3.0, 0.0},
      {"beyond the end", {0, 0, 0}, {10, 0, 0}, {13, 4, 0}, 1e-6, 2, 5.0, 1.0},
      {"foot at the end", {0, 0, 0}, {10, 0, 0}, {10, 2, 0}, 1e-6, 2, 2.0, 1.0},
      {"inside", {0, 0, 0}, {10, 0, 0}, {4, 0, 3}, 1e-6, 0, 3.0, 0.4},
      {"segment exactly tol", {0, 0, 0}, {0.5, 0, 0}, {0.25, 1, 0}, 0.5, 0, 1.0, 0.5},
      {"segment shorter than tol", {0, 0, 0}, {0.5, 0, 0}, {0.25, 1, 0}, 0.6, -1, 0, 0},
      {"tol below 1e-6", {0, 0, 0}, {10, 0, 0}, {4, 1, 0}, 1e-7, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double d = -7, q[3] = {-7, -7, -7}, prm = -7;
    EXPECT_EQ(NSkvnNptLinpt(c.s.data(), c.e.data(), c.p.data(), c.tol, &d, q, &prm), c.status);
    if (c.status < 0) {
      EXPECT_EQ(d, -7);  // nothing written
      continue;
    }
    EXPECT_NEAR(d, c.dist, 1e-12);
    EXPECT_NEAR(prm, c.prm, 1e-12);
  }
}

TEST_F(NearPointsTest, FootOnSegmentMatchesClosedForm) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int i = 0; i < 2000; ++i) {
    P3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)}, p{u(rng), u(rng), u(rng)};
    double d, q[3], prm;
    int st = NSkvnNptLinpt(a.data(), b.data(), p.data(), 1e-6, &d, q, &prm);
    ASSERT_GE(st, 0);
    LD t, dr;
    footRef(a, b, p, &t, &dr);
    EXPECT_NEAR(d, static_cast<double>(dr), 1e-9);
    EXPECT_NEAR(prm, static_cast<double>(t), 1e-9);
    EXPECT_EQ(st, t <= 0 ? 1 : t >= 1 ? 2 : 0);
  }
}

TEST_F(NearPointsTest, NearestPointsOfTwoSegments) {
  const double tolA[2] = {0.01, NSkvnxPrmSet.calCndSP->ang};
  NSkvnfLLNerInf inf;
  const double o[3] = {0, 0, 0}, x10[3] = {10, 0, 0};
  const double py0[3] = {0, 1, 0}, py1[3] = {10, 1, 0};
  EXPECT_EQ(NSkvnLLNerPnt(tolA, 0.01, o, x10, py0, py1, &inf), -2);  // parallel
  const double c0[3] = {5, -5, 0}, c1[3] = {5, 5, 0};
  ASSERT_EQ(NSkvnLLNerPnt(tolA, 0.01, o, x10, c0, c1, &inf), 0);
  EXPECT_EQ(inf.dist2, 0.0);
  EXPECT_DOUBLE_EQ(inf.par1, 0.5);
  EXPECT_DOUBLE_EQ(inf.par2, 0.5);
  // Segment 2 ends 0.005 short of the crossing: its end point is taken.
  const double s0[3] = {5, -5, 0}, s1[3] = {5, -0.005, 0};
  ASSERT_EQ(NSkvnLLNerPnt(tolA, 0.01, o, x10, s0, s1, &inf), 0);
  EXPECT_EQ(inf.pnt2A[1], -0.005);
  EXPECT_EQ(inf.par2, 1.0);
  // Beyond the end by 0.5 with an allowance of 1: outcome 2.
  const double f1[3] = {5, -0.5, 0};
  EXPECT_EQ(NSkvnLLNerPnt(tolA, 1.0, o, x10, s0, f1, &inf), 2);
  EXPECT_EQ(NSkvnLLNerPnt(tolA, 0.01, o, x10, s0, f1, &inf), -2);

  // Random skew segments whose line nearest points lie inside both.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-10, 10);
  int tested = 0;
  for (int i = 0; i < 3000; ++i) {
    P3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)}, c{u(rng), u(rng), u(rng)},
        d{u(rng), u(rng), u(rng)};
    LD d1[3], d2[3], w[3];
    for (int k = 0; k < 3; ++k) {
      d1[k] = static_cast<LD>(b[k]) - a[k];
      d2[k] = static_cast<LD>(d[k]) - c[k];
      w[k] = static_cast<LD>(a[k]) - c[k];
    }
    auto dot = [](const LD* x, const LD* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    LD A = dot(d1, d1), B = dot(d1, d2), C = dot(d2, d2), D = dot(d1, w), E = dot(d2, w);
    LD den = A * C - B * B;
    if (den < 1e-6L * A * C) continue;
    LD s = (B * E - C * D) / den, t = (A * E - B * D) / den;
    if (s < 0.01L || s > 0.99L || t < 0.01L || t > 0.99L) continue;
    ++tested;
    ASSERT_EQ(NSkvnLLNerPnt(tolA, 0.01, a.data(), b.data(), c.data(), d.data(), &inf), 0);
    EXPECT_NEAR(inf.par1, static_cast<double>(s), 1e-9);
    EXPECT_NEAR(inf.par2, static_cast<double>(t), 1e-9);
    LD q = 0;
    for (int k = 0; k < 3; ++k) {
      LD e = w[k] + s * d1[k] - t * d2[k];
      q += e * e;
    }
    EXPECT_NEAR(inf.dist2, static_cast<double>(q), 1e-8);
  }
  EXPECT_GT(tested, 100);
}

// Brute force: the first segment (in order) at the least distance.
struct NearRef {
  int seg;
  LD dist, t;
};
NearRef nearRef(const std::vector<P3>& line, const P3& p) {
  NearRef r{-1, 1e300L, 0};
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    LD t, d;
    footRef(line[i], line[i + 1], p, &t, &d);
    if (d < r.dist) r = NearRef{static_cast<int>(i), d, t};
  }
  return r;
}

TEST_F(NearPointsTest, NearestPointOnPointLineMatchesBruteForce) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-100, 100);
  for (int n : {2, 3, 10, 57, 500}) {
    std::vector<P3> line(n);
    for (P3& q : line) q = {u(rng), u(rng), u(rng)};
    for (int i = 0; i < 40; ++i) {
      P3 p{u(rng), u(rng), u(rng)};
      double nr[3], prm = -1, md = -1;
      int cnt = -9, same = -9;
      ASSERT_EQ(NSkvnGetNerPt(p.data(), 1, reinterpret_cast<const double(*)[3]>(line.data()),
                              nullptr, nullptr, n, nr, &cnt, &prm, 0.0, &same, &md),
                0);
      NearRef r = nearRef(line, p);
      EXPECT_EQ(cnt, r.seg);
      EXPECT_NEAR(md, static_cast<double>(r.dist), 1e-9);
      if (same == 0) {
        EXPECT_NEAR(prm, static_cast<double>(r.t), 1e-9);
      }
    }
  }
}

TEST_F(NearPointsTest, NearestPointOnPointLineRules) {
  double nr[3], prm = -1, md = -1;
  int cnt = -9, same = -9;
  const double p[3] = {5, 5, 0};
  // One point: no segment.
  const double one[1][3] = {{0, 0, 0}};
  ASSERT_EQ(NSkvnGetNerPt(p, 1, one, nullptr, nullptr, 1, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(cnt, -1);
  EXPECT_EQ(md, DBL_MAX);
  // Equidistant from two segments: the earlier.
  const double vee[3][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const double q[3] = {5, 5, 0};
  ASSERT_EQ(NSkvnGetNerPt(q, 1, vee, nullptr, nullptr, 3, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(cnt, 0);
  // On the vertex between segments 0 and 1: segment 0, same flag 2.
  const double v[3] = {12, -2, 0};
  ASSERT_EQ(NSkvnGetNerPt(v, 1, vee, nullptr, nullptr, 3, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(cnt, 0);
  EXPECT_EQ(same, 2);
  EXPECT_EQ(prm, 1.0);
  // Kind 3 reads the tool centres.
  NSplbfPlyLPnt pl[3] = {};
  for (int i = 0; i < 3; ++i) std::memcpy(pl[i].cpntA, vee[i], sizeof vee[i]);
  ASSERT_EQ(NSkvnGetNerPt(v, 3, nullptr, pl, nullptr, 3, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(same, 2);
  // Kind 2 makes no same-point judgement.
  ASSERT_EQ(NSkvnGetNerPt(v, 2, nullptr, nullptr, vee, 3, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(same, 0);
  EXPECT_EQ(prm, 1.0);
  // A positive stop distance stops at the first improving segment near enough.
  const double zz[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 0.5, 0}, {0, 0.5, 0}};
  const double r[3] = {5, 0.4, 0};
  ASSERT_EQ(NSkvnGetNerPt(r, 1, zz, nullptr, nullptr, 4, nr, &cnt, &prm, 1.0, &same, &md), 0);
  EXPECT_EQ(cnt, 0);
  EXPECT_NEAR(md, 0.4, 1e-12);
  ASSERT_EQ(NSkvnGetNerPt(r, 1, zz, nullptr, nullptr, 4, nr, &cnt, &prm, 0.0, &same, &md), 0);
  EXPECT_EQ(cnt, 2);
  // Bad input.
  EXPECT_EQ(NSkvnGetNerPt(nullptr, 1, vee, nullptr, nullptr, 3, nr, &cnt, &prm, 0, &same, &md), -1);
  EXPECT_EQ(NSkvnGetNerPt(v, 3, vee, nullptr, nullptr, 3, nr, &cnt, &prm, 0, &same, &md), -1);
  EXPECT_EQ(NSkvnGetNerPt(v, 4, vee, nullptr, vee, 3, nr, &cnt, &prm, 0, &same, &md), -1);
}

// Two points closer than DISTANCE: the nearer end, always reported on the one
// segment 0 (never a segment 1 that does not exist).
TEST_F(NearPointsTest, ShortOnlySegmentReportsSegmentZero) {
  const double two[2][3] = {{0, 0, 0}, {0.004, 0, 0}};
  double nr[3], prm = -1, md = -1;
  int cnt = -9, same = -9;
  const double nearEnd[3] = {1, 0, 0}, nearStart[3] = {-1, 0, 0}, tie[3] = {0.002, 1, 0};
  for (const double* p : {nearEnd, nearStart, tie}) {
    ASSERT_EQ(NSkvnGetNerPt(p, 1, two, nullptr, nullptr, 2, nr, &cnt, &prm, 0.0, &same, &md), 0);
    EXPECT_EQ(cnt, 0);
    EXPECT_EQ(same, 2);  // both ends lie within DISTANCE of the result
    EXPECT_EQ(prm, 1.0);
  }
  ASSERT_EQ(NSkvnGetNerPt(nearEnd, 1, two, nullptr, nullptr, 2, nr, &cnt, &prm, 0, &same, &md), 0);
  EXPECT_EQ(nr[0], 0.004);
  EXPECT_NEAR(md, 0.996, 1e-12);
  ASSERT_EQ(NSkvnGetNerPt(nearStart, 1, two, nullptr, nullptr, 2, nr, &cnt, &prm, 0, &same, &md), 0);
  EXPECT_EQ(nr[0], 0.0);
  ASSERT_EQ(NSkvnGetNerPt(tie, 1, two, nullptr, nullptr, 2, nr, &cnt, &prm, 0, &same, &md), 0);
  EXPECT_EQ(nr[0], 0.004);  // a tie takes the end
}

}  // namespace

namespace {

class NearPointsSnapTest : public korvan_test::SnapCapture<mchtest::MchTest> {};

// With the segment call traced the search takes the traced road and finds
// the same point.
TEST_F(NearPointsSnapTest, TracedSegmentCallsGiveTheSameResult) {
  const double line[3][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const double p[3] = {12, 4, 0};
  double nr[3], prm = 0, md = 0;
  int cnt = 0, same = 0;
  Start("MODE TRACE\nENTRY NSkvnNptLinpt");
  ASSERT_EQ(NSkvnGetNerPt(p, 1, line, nullptr, nullptr, 3, nr, &cnt, &prm, 0.0, &same, &md), 0);
  const std::string out = Stop();
  EXPECT_EQ(cnt, 1);
  EXPECT_DOUBLE_EQ(prm, 0.4);
  EXPECT_DOUBLE_EQ(md, 2.0);
  EXPECT_TRUE(Has(out, "status = 0  distance = 2.000000")) << out;
  EXPECT_TRUE(Has(out, "nearptA = 10.000000 4.000000 0.000000  nearprm = 0.400000")) << out;
}

}  // namespace
