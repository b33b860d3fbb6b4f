// Crossing of two 2D segments and meeting of CL segments, against an exact
// reference in integer arithmetic over every pair of segments of a small
// grid, and a table of cases within and at the tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "store/nsplb.h"

namespace {

using I = std::int64_t;

struct G {
  I x, y;
};

// Grid points are (x, y) * kH + kOff: exact in binary.
constexpr double kH = 0.5;
constexpr double kOff = -0.75;
double Co(I c) { return static_cast<double>(c) * kH + kOff; }

I Orient(G a, G b, G c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
I Dot(G a, G b, G p) { return (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y); }
I Len2(G a, G b) { return Dot(a, b, b); }
bool Eq(G a, G b) { return a.x == b.x && a.y == b.y; }

// Whether p (collinear with a-b) lies on the closed segment a-b.
bool OnClosed(G a, G b, G p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// A meeting point in exact form: segment 1 at tn / td.
struct RefPt {
  I tn, td;
};

struct Ref {
  int n = 0;
  RefPt pt[2];
};

// The exact meeting set of a-b with c-d (both of positive length).
Ref Meet(G a, G b, G c, G d) {
  Ref r;
  const I o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (o1 == 0 && o2 == 0) {
    const I L = Len2(a, b), tc = Dot(a, b, c), td = Dot(a, b, d);
    const I lo = std::max<I>(0, std::min(tc, td)), hi = std::min(L, std::max(tc, td));
    if (lo > hi) return r;
    r.pt[r.n++] = {lo, L};
    if (hi > lo) r.pt[r.n++] = {hi, L};
    return r;
  }
  const bool cross = (o1 * o2 < 0 && o3 * o4 < 0) || (o1 == 0 && OnClosed(a, b, c)) ||
                     (o2 == 0 && OnClosed(a, b, d)) || (o3 == 0 && OnClosed(c, d, a)) ||
                     (o4 == 0 && OnClosed(c, d, b));
  if (!cross) return r;
  // a + t (b - a) on line c-d: t = orient(c, d, a) / (orient(c, d, a) - orient(c, d, b)).
  r.pt[r.n++] = {o3, o3 - o4};
  return r;
}

// Coordinates and place of an exact meeting point on segment p-q whose
// parameter on segment 1 (a-b) is given.
struct Placed {
  double u, v, par1, par2;
  int st1, st2;
};

Placed Place(G a, G b, G c, G d, RefPt t) {
  Placed p;
  // The point times td, exactly: a td + tn (b - a).
  const I X = a.x * t.td + t.tn * (b.x - a.x), Y = a.y * t.td + t.tn * (b.y - a.y);
  auto is = [&](G g) { return X == g.x * t.td && Y == g.y * t.td; };
  p.u = static_cast<double>(X) / static_cast<double>(t.td) * kH + kOff;
  p.v = static_cast<double>(Y) / static_cast<double>(t.td) * kH + kOff;
  p.par1 = static_cast<double>(t.tn) / static_cast<double>(t.td);
  p.st1 = is(a) ? 1 : is(b) ? 2 : 0;
  // On segment 2: ((P - c) . (d - c)) / |d - c|^2, with P = (X, Y) / td.
  const I n2 = (X - c.x * t.td) * (d.x - c.x) + (Y - c.y * t.td) * (d.y - c.y);
  p.par2 = static_cast<double>(n2) / static_cast<double>(t.td * Len2(c, d));
  p.st2 = is(c) ? 1 : is(d) ? 2 : 0;
  return p;
}

std::vector<G> Grid() {
  std::vector<G> g;
  for (I x = 0; x < 4; ++x)
    for (I y = 0; y < 4; ++y) g.push_back({x, y});
  return g;
}

// Calls f(a, b, c, d) for every ordered pair of grid segments a-b, c-d
// (degenerate ones included).
template <class F>
void EveryPair(F f) {
  const auto g = Grid();
  for (G a : g)
    for (G b : g)
      for (G c : g)
        for (G d : g) f(a, b, c, d);
}

bool BoxesApart(G a, G b, G c, G d) {
  return std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
         std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y);
}

int CrsLN(G a, G b, G c, G d, double tol, std::int32_t* s1, double* p1, std::int32_t* s2,
          double* p2, double (*uv)[2]) {
  const double A[2] = {Co(a.x), Co(a.y)}, B[2] = {Co(b.x), Co(b.y)};
  const double C[2] = {Co(c.x), Co(c.y)}, D[2] = {Co(d.x), Co(d.y)};
  return NSplbMrgCrsLN(A, B, C, D, tol, s1, p1, s2, p2, uv);
}

// Every pair of segments of a 4 x 4 grid, with a tolerance far below the
// grid: the result is the exact meeting set, with places and parameters.
TEST(SegmentCrossing, EveryGridPairMatchesTheExactMeetingSet) {
  int counts[5] = {0, 0, 0, 0, 0};
  EveryPair([&](G a, G b, G c, G d) {
    std::int32_t s1[2], s2[2];
    double p1[2], p2[2], uv[2][2];
    const int rc = CrsLN(a, b, c, d, 1e-9, s1, p1, s2, p2, uv);
    int want;
    Ref r;
    if (BoxesApart(a, b, c, d)) {
      want = 0;
    } else if (Eq(a, b)) {
      want = -1;
    } else if (Eq(c, d)) {
      want = -2;
    } else {
      r = Meet(a, b, c, d);
      want = r.n;
    }
    ASSERT_EQ(rc, want) << a.x << a.y << b.x << b.y << " / " << c.x << c.y << d.x << d.y;
    ++counts[want + 2];
    for (int k = 0; k < r.n; ++k) {
      const Placed p = Place(a, b, c, d, r.pt[k]);
      ASSERT_NEAR(uv[k][0], p.u, 1e-12);
      ASSERT_NEAR(uv[k][1], p.v, 1e-12);
      ASSERT_EQ(s1[k], p.st1);
      ASSERT_EQ(s2[k], p.st2);
      ASSERT_NEAR(p1[k], p.par1, 1e-12);
      ASSERT_NEAR(p2[k], p.par2, 1e-12);
    }
    if (rc == 2) {
      ASSERT_LT(p1[0], p1[1]) << "overlap ends in the order of segment 1";
    }
  });
  for (int k = 0; k < 5; ++k) EXPECT_GT(counts[k], 100) << "result " << k - 2;
}

// With tol 0 only crossings strictly inside both segments are found.
TEST(SegmentCrossing, ZeroToleranceFindsOnlyProperCrossings) {
  EveryPair([](G a, G b, G c, G d) {
    std::int32_t s1[2], s2[2];
    double p1[2], p2[2], uv[2][2];
    const int rc = CrsLN(a, b, c, d, 0.0, s1, p1, s2, p2, uv);
    const I o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    const int want = o1 * o2 < 0 && o3 * o4 < 0 ? 1 : 0;
    ASSERT_EQ(rc, want) << a.x << a.y << b.x << b.y << " / " << c.x << c.y << d.x << d.y;
    if (rc == 1) {
      ASSERT_EQ(s1[0], 0);
      ASSERT_EQ(s2[0], 0);
      ASSERT_NEAR(uv[1][0], uv[0][0], 1e-12) << "second point from segment 2";
    }
  });
}

// Cases within and at the tolerance, each with its answer written out.
TEST(SegmentCrossing, WithinAndAtTheTolerance) {
  struct Case {
    const char* name;
    double s1[4], s2[4];  // st.u st.v ed.u ed.v
    double tol;
    int rc;
    double uv[2][2];
    int st1[2], st2[2];
  };
  const Case cases[] = {
      {"T within tol", {0, 0, 4, 0}, {2, 0.25, 2, 3}, 0.5, 1, {{2, 0.25}}, {0}, {1}},
      {"T exactly tol away", {0, 0, 4, 0}, {2, 0.5, 2, 3}, 0.5, 0, {}, {}, {}},
      {"ends within tol", {0, 0, 4, 0}, {4.25, 0.25, 6, 3}, 0.5, 1, {{4, 0}}, {2}, {1}},
      {"ends exactly tol apart", {0, 0, 4, 0}, {4.5, 0, 6, 3}, 0.5, 0, {}, {}, {}},
      {"parallel within tol",
       {0, 0, 4, 0},
       {1, 0.25, 3, 0.25},
       0.5,
       2,
       {{1, 0.25}, {3, 0.25}},
       {0, 0},
       {1, 2}},
      {"parallel reversed",
       {0, 0, 4, 0},
       {3, 0.25, 1, 0.25},
       0.5,
       2,
       {{1, 0.25}, {3, 0.25}},
       {0, 0},
       {2, 1}},
      {"parallel beyond tol", {0, 0, 4, 0}, {1, 0.75, 3, 0.75}, 0.5, 0, {}, {}, {}},
      {"equal", {0, 0, 4, 2}, {0, 0, 4, 2}, 1e-6, 2, {{0, 0}, {4, 2}}, {1, 2}, {1, 2}},
      {"equal reversed", {0, 0, 4, 2}, {4, 2, 0, 0}, 1e-6, 2, {{0, 0}, {4, 2}}, {1, 2}, {2, 1}},
      {"short segment 1", {0, 0, 0.25, 0}, {0, 0, 4, 4}, 0.5, -1, {}, {}, {}},
      // Not degenerate; both its ends lie within tol of segment 2.
      {"segment 1 exactly tol long",
       {0, 0, 0.5, 0},
       {0.25, -1, 0.25, 1},
       0.5,
       2,
       {{0, 0}, {0.5, 0}},
       {1, 2},
       {0, 0}},
      {"short segment far away", {9, 9, 9.25, 9}, {0, 0, 4, 4}, 0.5, 0, {}, {}, {}},
      {"short segment 2", {0, 0, 4, 4}, {1, 1, 1, 1.25}, 0.5, -2, {}, {}, {}},
      {"boxes only touch", {0, 0, 1, 1}, {1.5, 1.5, 3, 0}, 0.25, 0, {}, {}, {}},
  };
  for (const Case& t : cases) {
    std::int32_t s1[2], s2[2];
    double p1[2], p2[2], uv[2][2];
    const int rc = NSplbMrgCrsLN(&t.s1[0], &t.s1[2], &t.s2[0], &t.s2[2], t.tol, s1, p1, s2, p2, uv);
    ASSERT_EQ(rc, t.rc) << t.name;
    for (int k = 0; k < rc; ++k) {
      EXPECT_NEAR(uv[k][0], t.uv[k][0], 1e-12) << t.name;
      EXPECT_NEAR(uv[k][1], t.uv[k][1], 1e-12) << t.name;
      EXPECT_EQ(s1[k], t.st1[k]) << t.name;
      EXPECT_EQ(s2[k], t.st2[k]) << t.name;
    }
  }
}

// ---- Meeting of CL segments ----

int Cll(G a, G b, G c, G d, double* pt) {
  const double A[2] = {Co(a.x), Co(a.y)}, B[2] = {Co(b.x), Co(b.y)};
  const double C[2] = {Co(c.x), Co(c.y)}, D[2] = {Co(d.x), Co(d.y)};
  NSplbTol tol{{0.01, 0.01}, 0.0, 0.0, 0.0, 0.0};
  int flg = -1;
  pt[0] = pt[1] = 1e9;
  EXPECT_EQ(NSplbMrgCll10(A, B, C, D, &tol, &flg, pt), 0);
  return flg;
}

TEST(ClSegmentMeeting, EveryGridPairMatchesTheExactKind) {
  int counts[4] = {0, 0, 0, 0};
  EveryPair([&](G a, G b, G c, G d) {
    if (Eq(a, b) || Eq(c, d)) return;
    double pt[2];
    const int kind = Cll(a, b, c, d, pt);
    const Ref r = Meet(a, b, c, d);
    const bool collinear = Orient(a, b, c) == 0 && Orient(a, b, d) == 0;
    const bool sharedEnd = Eq(a, c) || Eq(a, d) || Eq(b, c) || Eq(b, d);
    int want;
    if (r.n == 0) {
      want = 0;
    } else if (r.n == 2) {
      want = 2;
    } else if (sharedEnd) {
      want = 3;
    } else {
      want = collinear ? 3 : 1;
    }
    ASSERT_EQ(kind, want) << a.x << a.y << b.x << b.y << " / " << c.x << c.y << d.x << d.y;
    ++counts[want];
    if (want == 0) return;
    // The point: the meeting point, or an end of the common stretch.
    bool ok = false;
    for (int k = 0; k < r.n; ++k) {
      const Placed p = Place(a, b, c, d, r.pt[k]);
      ok |= std::abs(pt[0] - p.u) < 1e-12 && std::abs(pt[1] - p.v) < 1e-12;
    }
    ASSERT_TRUE(ok) << a.x << a.y << b.x << b.y << " / " << c.x << c.y << d.x << d.y;
  });
  for (int k = 0; k < 4; ++k) EXPECT_GT(counts[k], 100) << "kind " << k;
}

TEST(ClSegmentMeeting, SameSegmentGivesTheFirstPoint) {
  double pt[2];
  EXPECT_EQ(Cll({0, 0}, {3, 2}, {0, 0}, {3, 2}, pt), 2);
  EXPECT_EQ(pt[0], Co(0));
  EXPECT_EQ(Cll({0, 0}, {3, 2}, {3, 2}, {0, 0}, pt), 2);
  EXPECT_EQ(pt[1], Co(0));
}

}  // namespace
