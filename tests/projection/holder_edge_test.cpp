// Edge contact of holder parts against a brute force: the segment sampled
// densely, each sample's vertical line searched for the part's lowest
// point through a plain outside measure, refined by a golden-section
// search about the best sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "model/nsglb.h"
#include "projection/nsprj.h"

namespace {

constexpr double kDist = 0.01;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kTolA[2] = {kDist, 0.01};

void Unit(double* v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) v[k] /= n;
}
double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

NSprjfHldRnd Round(const double* p1, const double* j0, double l, double r1, double r2) {
  NSprjfHldRnd h{};
  std::memcpy(h.j, j0, sizeof h.j);
  Unit(h.j);
  h.csa = h.j[2];
  h.sna = std::hypot(h.j[0], h.j[1]);
  h.l = l;
  h.r1 = r1;
  h.r1r1 = r1 * r1;
  h.r2 = r2;
  h.r2r2 = r2 * r2;
  const double s = std::hypot(l, r2 - r1);
  h.tcsa = l / s;
  h.tsna = (r2 - r1) / s;
  for (int k = 0; k < 3; ++k) {
    h.p1[k] = p1[k];
    h.v12[k] = l * h.j[k];
    h.p2[k] = p1[k] + h.v12[k];
  }
  return h;
}

// A box with lower-face centre P, turned by angle a about z and tilted by
// b about its x edge.
NSprjfHldCub Box(const double* P, double a, double b, double lx, double ly, double lz) {
  NSprjfHldCub c{};
  const double vx[3] = {std::cos(a), std::sin(a), 0};
  const double vy0[3] = {-std::sin(a), std::cos(a), 0};
  for (int k = 0; k < 3; ++k) {
    c.vx[k] = vx[k];
    c.vy[k] = std::cos(b) * vy0[k] + (k == 2 ? std::sin(b) : 0);
    c.vz[k] = -std::sin(b) * vy0[k] + (k == 2 ? std::cos(b) : 0);
    c.j[k] = c.vz[k];
  }
  c.csa = c.j[2];
  c.sna = std::hypot(c.j[0], c.j[1]);
  c.lx = lx;
  c.ly = ly;
  c.lz = lz;
  const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  for (int q = 0; q < 4; ++q) {
    for (int k = 0; k < 3; ++k) {
      c.bottom[q][k] = P[k] + sx[q] * lx / 2 * c.vx[k] + sy[q] * ly / 2 * c.vy[k];
      c.upper[q][k] = c.bottom[q][k] + lz * c.vz[k];
    }
  }
  return c;
}

NSglbfPhLin Line(const double* a, const double* b) {
  NSglbfPhLin L{};
  const bool swap = a[2] > b[2];
  const double* lo = swap ? b : a;
  const double* hi = swap ? a : b;
  for (int k = 0; k < 3; ++k) {
    L.spnt[k] = lo[k];
    L.epnt[k] = hi[k];
    L.v12[k] = hi[k] - lo[k];
  }
  L.l12 = std::sqrt(Dot(L.v12, L.v12));
  L.flg = 1;
  L.v122d[0] = L.v12[0];
  L.v122d[1] = L.v12[1];
  L.l122d = std::hypot(L.v12[0], L.v12[1]);
  L.lsin = L.v12[2] / L.l12;
  L.lcos = L.l122d / L.l12;
  return L;
}

// How far X lies outside the part (negative inside): the largest of the
// violated bounds. Convex in X, as the parts are convex.
double OutRound(const NSprjfHldRnd& h, const double* X) {
  const double w[3] = {X[0] - h.p1[0], X[1] - h.p1[1], X[2] - h.p1[2]};
  const double t = Dot(h.j, w);
  const double rad = std::sqrt(std::fmax(0.0, Dot(w, w) - t * t));
  return std::fmax(rad - (h.r1 + (h.r2 - h.r1) * t / h.l), std::fmax(-t, t - h.l));
}
double OutBox(const NSprjfHldCub& c, const double* X) {
  const double w[3] = {X[0] - c.bottom[0][0], X[1] - c.bottom[0][1], X[2] - c.bottom[0][2]};
  const double* d[3] = {c.vx, c.vy, c.vz};
  const double s[3] = {c.lx, c.ly, c.lz};
  double g = -kInf;
  for (int k = 0; k < 3; ++k) {
    const double u = Dot(d[k], w);
    g = std::fmax(g, std::fmax(-u, u - s[k]));
  }
  return g;
}

using Outside = std::function<double(const double*)>;

// Lowest point of the part on the vertical line through (x, y) within
// [zlo, zhi]: the deepest point by a golden-section search of the convex
// outside measure, then bisection down to the boundary; +inf when none.
double LowestOn(const Outside& out, double x, double y, double zlo, double zhi) {
  auto g = [&](double z) {
    const double X[3] = {x, y, z};
    return out(X);
  };
  double a = zlo, b = zhi;
  for (int it = 0; it < 80; ++it) {
    const double m1 = a + (b - a) * 0.382, m2 = a + (b - a) * 0.618;
    if (g(m1) < g(m2)) {
      b = m2;
    } else {
      a = m1;
    }
  }
  const double deep = 0.5 * (a + b);
  if (g(deep) > 0) return kInf;
  double lo = zlo, hi = deep;
  for (int it = 0; it < 60; ++it) {
    const double m = 0.5 * (lo + hi);
    (g(m) <= 0 ? hi : lo) = m;
  }
  return hi;
}

// Brute-force least value (part height above the segment) over the segment.
double Brute(const Outside& in, const NSglbfPhLin& L, double zlo, double zhi) {
  auto f = [&](double s) {
    const double x = L.spnt[0] + s * L.v12[0], y = L.spnt[1] + s * L.v12[1];
    return LowestOn(in, x, y, zlo, zhi) - (L.spnt[2] + s * L.v12[2]);
  };
  constexpr int kS = 80;
  double best = kInf;
  int bi = -1;
  for (int i = 0; i <= kS; ++i) {
    const double v = f(static_cast<double>(i) / kS);
    if (v < best) {
      best = v;
      bi = i;
    }
  }
  if (bi < 0) return kInf;
  double a = std::fmax(0.0, (bi - 1.0) / kS), b = std::fmin(1.0, (bi + 1.0) / kS);
  for (int it = 0; it < 40; ++it) {
    const double m1 = a + (b - a) * 0.382, m2 = a + (b - a) * 0.618;
    const double f1 = f(m1), f2 = f(m2);
    best = std::fmin(best, std::fmin(f1, f2));
    if (f1 < f2) {
      b = m2;
    } else {
      a = m1;
    }
  }
  return best;
}

struct Tally {
  int contacts = 0, misses = 0;
};

// One placement: the routine against the brute force (the caller checks
// that the part point over the contact lies on the part).
void Check(int rc, const double* pcA, const double* ptA, double refZ, const Outside& in,
           const NSglbfPhLin& L, double zlo, double zhi, Tally* t) {
  const double brute = Brute(in, L, zlo, zhi);
  if (rc != 0) {
    EXPECT_EQ(brute, kInf) << "a contact the routine missed";
    ++t->misses;
    return;
  }
  ++t->contacts;
  const double value = refZ - pcA[2];
  // The contact point lies on the segment and the part point over it on
  // the part (within the reach).
  double s = -1;
  for (int k = 0; k < 3 && s < 0; ++k) {
    if (std::fabs(L.v12[k]) > 1e-9) s = (ptA[k] - L.spnt[k]) / L.v12[k];
  }
  EXPECT_GE(s, -1e-9);
  EXPECT_LE(s, 1 + 1e-9);
  if (brute == kInf) return;  // a graze within reach the samples do not see
  EXPECT_NEAR(value, brute, kDist);
  EXPECT_LE(value, brute + 1e-7);
}

class HolderEdgeTest : public ::testing::Test {
 protected:
  std::mt19937 rng_{20261214};
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
};

TEST_F(HolderEdgeTest, RoundPartsAgreeWithBruteForce) {
  struct Kind {
    const char* name;
    bool tilt;
    double r1, r2;
  } kinds[] = {{"upright cylinder", false, 5, 5},   {"tilted cylinder", true, 5, 5},
               {"upright cone", false, 3, 7},       {"tilted cone", true, 3, 7},
               {"tilted narrowing cone", true, 7, 3}, {"cone with equal radii", true, 4, 4}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Tally t;
    for (int n = 0; n < 250; ++n) {
      const double p1[3] = {U(-3, 3), U(-3, 3), U(0, 5)};
      double j[3] = {0, 0, 1};
      if (k.tilt) {
        j[0] = U(-0.8, 0.8);
        j[1] = U(-0.8, 0.8);
      }
      const NSprjfHldRnd h = Round(p1, j, 12, k.r1, k.r2);
      const double a[3] = {U(-12, 12), U(-12, 12), U(-10, 0)};
      double b[3] = {U(-12, 12), U(-12, 12), U(-10, 0)};
      if (n % 10 == 0) {  // vertical segments
        b[0] = a[0];
        b[1] = a[1];
      }
      const NSglbfPhLin L = Line(a, b);
      double pc[3] = {p1[0], p1[1], p1[2]}, pt[3] = {};
      const int rc = k.r1 == k.r2 && !k.tilt ? NStchCylLin(&h, &L, kTolA, pc, pt)
                                              : NStchConLin(&h, &L, kTolA, pc, pt);
      Outside in = [&](const double* X) { return OutRound(h, X); };
      Check(rc, pc, pt, p1[2], in, L, p1[2] - 20, p1[2] + 20, &t);
      if (rc == 0) {  // the part point over the contact lies on the part
        const double X[3] = {pt[0], pt[1], pt[2] + p1[2] - pc[2]};
        EXPECT_LE(OutRound(h, X), kDist + 1e-9);
      }
    }
    EXPECT_GT(t.contacts, 50);
    EXPECT_GT(t.misses, 10);
  }
}

TEST_F(HolderEdgeTest, BoxesAgreeWithBruteForce) {
  for (bool tilt : {false, true}) {
    SCOPED_TRACE(tilt ? "tilted box" : "upright box");
    Tally t;
    for (int n = 0; n < 250; ++n) {
      const double P[3] = {U(-3, 3), U(-3, 3), U(0, 5)};
      const NSprjfHldCub c = Box(P, U(0, 3), tilt ? U(-0.7, 0.7) : 0.0, 10, 6, 12);
      const double a[3] = {U(-12, 12), U(-12, 12), U(-10, 0)};
      double b[3] = {U(-12, 12), U(-12, 12), U(-10, 0)};
      if (n % 10 == 0) {
        b[0] = a[0];
        b[1] = a[1];
      }
      const NSglbfPhLin L = Line(a, b);
      double pc[3] = {P[0], P[1], P[2]}, pt[3] = {};
      const int rc = NStchCubLin(&c, &L, kTolA, pc, pt);
      Outside in = [&](const double* X) { return OutBox(c, X); };
      Check(rc, pc, pt, P[2], in, L, P[2] - 20, P[2] + 20, &t);
      if (rc == 0) {
        const double X[3] = {pt[0], pt[1], pt[2] + P[2] - pc[2]};
        EXPECT_LE(OutBox(c, X), kDist + 1e-9);
      }
    }
    EXPECT_GT(t.contacts, 50);
    EXPECT_GT(t.misses, 10);
  }
}

// Closed cases: the disc's chord end on a horizontal edge, the reach, a
// vertical edge, and the box over a vertical edge.
TEST_F(HolderEdgeTest, ClosedCases) {
  const double p1[3] = {0, 0, 10}, up[3] = {0, 0, 1};
  const NSprjfHldRnd cyl = Round(p1, up, 20, 5, 5);
  struct Case {
    double y;
    int rc;
    double x;
  } cases[] = {{3, 0, 4}, {5 + kDist / 2, 0, 0}, {6, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    const double a[3] = {-10, c.y, 0}, b[3] = {10, c.y, 0};
    const NSglbfPhLin L = Line(a, b);
    double pc[3] = {0, 0, 10}, pt[3] = {};
    ASSERT_EQ(NStchCylLin(&cyl, &L, kTolA, pc, pt), c.rc);
    if (c.rc != 0) {
      EXPECT_EQ(pc[2], 10);
      continue;
    }
    EXPECT_NEAR(pc[2], 0, 1e-9);
    EXPECT_NEAR(pt[1], c.y, 1e-9);
    if (c.y == 3) {
      EXPECT_NEAR(std::fabs(pt[0]), 4, 1e-6);
    }
  }
  {  // a vertical edge under the cylinder: its upper end decides
    const double a[3] = {1, 1, -3}, b[3] = {1, 1, 2};
    const NSglbfPhLin L = Line(a, b);
    double pc[3] = {0, 0, 10}, pt[3] = {};
    ASSERT_EQ(NStchCylLin(&cyl, &L, kTolA, pc, pt), 0);
    EXPECT_NEAR(pc[2], 2, 1e-9);
    EXPECT_NEAR(pt[2], 2, 1e-9);
  }
  const double P[3] = {0, 0, 5};
  const NSprjfHldCub box = Box(P, 0, 0, 10, 10, 10);
  for (double x : {4.0, 6.0}) {
    const double a[3] = {x, 4, 0}, b[3] = {x, 4, 2};
    const NSglbfPhLin L = Line(a, b);
    double pc[3] = {0, 0, 5}, pt[3] = {};
    const int rc = NStchCubLin(&box, &L, kTolA, pc, pt);
    if (x == 4.0) {
      ASSERT_EQ(rc, 0);
      EXPECT_NEAR(pc[2], 2, 1e-9);
      EXPECT_NEAR(pt[0], 4, 1e-9);
      EXPECT_NEAR(pt[2], 2, 1e-9);
    } else {
      EXPECT_EQ(rc, -1);
      EXPECT_EQ(pc[2], 5);
    }
  }
}

}  // namespace
