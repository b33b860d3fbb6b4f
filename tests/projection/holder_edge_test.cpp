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
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "tests/projection/holder_ref.h"

namespace {

constexpr double kDist = 0.01;
const double kTolA[2] = {kDist, 0.01};

using namespace holderref;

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
