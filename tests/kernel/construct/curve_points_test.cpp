// Point approximation of curves: for every curve kind every chord of the
// output stays within the tolerance of the curve (dense sampling of each
// chord), the counts and statuses of the drivers, the initial sequence of a
// free curve and the refinement passes on hand-made work sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/approx_internal.h"
#include "kernel/construct/yapprox.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "base/bdg.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

using evaltest::FreeShape;
using evaltest::k2Pi;
using evaltest::kPi;
using evaltest::V3;
using Vec = std::vector<double>;

struct Approx {
  int st = 0;
  int dim = 0;
  int num = 0;
  Vec pnt;
  Vec prm;
};

// Distance of p from the segment a..b (x and y only when plane).
double SegmentDistance(const V3& p, const V3& a, const V3& b, bool plane) {
  const int n = plane ? 2 : 3;
  double ab[3] = {0, 0, 0}, ap[3] = {0, 0, 0};
  double h = 0.0, dot = 0.0;
  for (int i = 0; i < n; ++i) {
    ab[i] = b[i] - a[i];
    ap[i] = p[i] - a[i];
    h += ab[i] * ab[i];
    dot += ab[i] * ap[i];
  }
  const double s = h > 0.0 ? std::fmin(1.0, std::fmax(0.0, dot / h)) : 0.0;
  double d = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = ap[i] - s * ab[i];
    d += x * x;
  }
  return std::sqrt(d);
}

class CurvePointsTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    evaltest::EvalTest::TearDown();
  }

  // yacp02; the arrays copied out and freed.
  static Approx Run(const YCrv* crv, int rngflg, double ts, double te, int dstflg,
                    double maxdst, int pntflg, double tol0, int maxpnt) {
    Approx a;
    const double tol[2] = {tol0, 0.0175};
    double* pnt = reinterpret_cast<double*>(1);
    double* prm = reinterpret_cast<double*>(1);
    a.st = yacp02(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt, &a.dim, &a.num,
                  &pnt, &prm);
    if (a.st >= 0 && a.st <= 3) {
      EXPECT_NE(pnt, nullptr);
      EXPECT_NE(prm, nullptr);
      if (pnt != nullptr && prm != nullptr) {
        a.pnt.assign(pnt, pnt + 3 * a.num);
        a.prm.assign(prm, prm + a.num);
      }
      EXPECT_EQ(WmFreeWk(pnt), 0);
      EXPECT_EQ(WmFreeWk(prm), 0);
    } else {
      EXPECT_EQ(pnt, nullptr);
      EXPECT_EQ(prm, nullptr);
    }
    return a;
  }

  // Every point on the curve at its parameter, the parameters running from
  // ta to tb, and no sample of the curve between two neighbours farther
  // than tol from their chord; with maxdst above 0 no chord longer.
  static void ExpectWithin(const YCrv* crv, const Approx& a, double ta, double tb, double tol,
                           double maxdst, int samples = 48) {
    ASSERT_GE(a.num, 2);
    ASSERT_EQ(a.prm.size(), static_cast<size_t>(a.num));
    const bool plane = crv->bcrv_p->dim == 2;
    EXPECT_EQ(a.prm.front(), ta);
    EXPECT_EQ(a.prm.back(), tb);
    double worst = 0.0, longest = 0.0;
    for (int i = 0; i < a.num; ++i) {
      const V3 p{a.pnt[3 * i], a.pnt[3 * i + 1], a.pnt[3 * i + 2]};
      const V3 q = evaltest::CurvePoint(crv->bcrv_p, a.prm[static_cast<size_t>(i)]);
      for (int c = 0; c < 3; ++c) {
        ASSERT_NEAR(p[c], q[c], 1e-12 * (1.0 + std::fabs(q[c]))) << "point " << i;
      }
      if (i == 0) continue;
      const double t0 = a.prm[static_cast<size_t>(i - 1)], t1 = a.prm[static_cast<size_t>(i)];
      if (tb > ta) {
        EXPECT_GT(t1, t0) << "parameters rise at " << i;
      } else if (tb < ta) {
        EXPECT_LT(t1, t0) << "parameters fall at " << i;
      }
      const V3 p0{a.pnt[3 * i - 3], a.pnt[3 * i - 2], a.pnt[3 * i - 1]};
      longest = std::fmax(longest, SegmentDistance(p, p0, p0, plane));
      for (int k = 1; k < samples; ++k) {
        const V3 s = evaltest::CurvePoint(crv->bcrv_p, t0 + (t1 - t0) * k / samples);
        worst = std::fmax(worst, SegmentDistance(s, p0, p, plane));
      }
    }
    EXPECT_LE(worst, tol * (1.0 + 1e-9)) << "farthest curve point from its chord";
    if (maxdst > 0.0) {
      EXPECT_LE(longest, maxdst * (1.0 + 1e-12)) << "longest chord";
    }
  }

  // Curve builders.
  YCrv* FreeCurve(FreeShape s, int flag = YALL, double ts = 0, double te = 0) {
    return Free(s, flag, ts, te);
  }
};

// A random cubic of nsgm segments (fixed seed), Bezier-segmented.
FreeShape RandomCubic(int nsgm, unsigned seed, int dim = 3) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-20.0, 20.0);
  FreeShape s;
  s.dim = dim;
  for (int k = 0; k <= nsgm; ++k) s.brk.push_back(0.5 * k + 0.1 * (k % 3));
  for (int i = 0; i <= 3 * nsgm; ++i) {
    s.cp.insert(s.cp.end(), {u(rng), u(rng), dim == 3 ? u(rng) : 0.0});
  }
  return s;
}

// Quintic Hermite segments of the helix (r cos t, r sin t, c t).
FreeShape Helix(double r, double c, int nsgm) {
  FreeShape s;
  s.m = 5;
  s.unimlt = 5;
  for (int k = 0; k <= nsgm; ++k) s.brk.push_back(2.0 * kPi * k / nsgm);
  auto put = [&](double x, double y, double z) { s.cp.insert(s.cp.end(), {x, y, z}); };
  for (int k = 0; k < nsgm; ++k) {
    const double a = s.brk[static_cast<size_t>(k)], b = s.brk[static_cast<size_t>(k + 1)];
    const double h = b - a;
    auto P = [&](double t, int d, int i) {
      const double v[3][3] = {{r * std::cos(t), r * std::sin(t), c * t},
                              {-r * std::sin(t), r * std::cos(t), c},
                              {-r * std::cos(t), -r * std::sin(t), 0.0}};
      return v[d][i];
    };
    if (k == 0) put(P(a, 0, 0), P(a, 0, 1), P(a, 0, 2));
    double q[4][3];
    for (int i = 0; i < 3; ++i) {
      q[0][i] = P(a, 0, i) + h * P(a, 1, i) / 5.0;
      q[1][i] = P(a, 0, i) + 2.0 * h * P(a, 1, i) / 5.0 + h * h * P(a, 2, i) / 20.0;
      q[2][i] = P(b, 0, i) - 2.0 * h * P(b, 1, i) / 5.0 + h * h * P(b, 2, i) / 20.0;
      q[3][i] = P(b, 0, i) - h * P(b, 1, i) / 5.0;
    }
    for (auto& row : q) put(row[0], row[1], row[2]);
    put(P(b, 0, 0), P(b, 0, 1), P(b, 0, 2));
  }
  return s;
}

// A periodic cubic through 12 points of a wavy loop, 4 segments.
FreeShape PeriodicLoop() {
  FreeShape s;
  s.form = YPERIODIC;
  s.brk = {0.0, 1.0, 2.0, 3.0, 4.0};
  for (int i = 0; i < 12; ++i) {
    const double a = 2.0 * kPi * i / 12.0;
    const double r = 10.0 + 3.0 * (i % 2);
    s.cp.insert(s.cp.end(), {r * std::cos(a), r * std::sin(a), 2.0 * std::sin(2 * a)});
  }
  s.cp.insert(s.cp.end(), s.cp.begin(), s.cp.begin() + 3);
  return s;
}

// Rational quadratic circle of radius 4, two quarter segments.
FreeShape RationalArc() {
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  s.brk = {0.0, 1.0, 2.0};
  const double w = std::sqrt(0.5);
  s.cp = {4, 0, 0, 1, 4, 4, 0, w, 0, 4, 0, 1, -4, 4, 0, w, -4, 0, 0, 1};
  return s;
}

// A general (not Bezier-segmented) cubic B-spline of 5 spans.
FreeShape GeneralSpline() {
  FreeShape s;
  s.unimlt = 1;
  s.brk = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  s.cp = {0, 0, 0, 3, 8, 1, 6, -5, 2, 9, 7, 0, 12, -2, -1, 15, 6, 3, 18, 0, 0, 21, 4, 1};
  return s;
}

TEST_F(CurvePointsTest, EveryKindStaysWithinTheTolerance) {
  const double s = 1.0 / std::sqrt(2.0);
  FreeShape quad;
  quad.dim = 2;
  quad.m = 2;
  quad.unimlt = 2;
  quad.brk = {0.0, 1.0, 2.5, 3.0};
  quad.cp = {0, 0, 0, 4, 9, 0, 8, -3, 0, 12, 5, 0, 13, 0, 0, 15, 1, 0, 16, 0, 0};
  FreeShape loop;  // one closed segment
  loop.form = YCLOSE;
  loop.brk = {0.0, 1.0};
  loop.cp = {0, 0, 0, 20, 20, 0, -20, 20, 5, 0, 0, 0};
  struct Case {
    const char* name;
    std::function<YCrv*()> make;
    double t0, t1;  // a part for rngflg 3
    double tol, maxdst;
  };
  const Case cases[] = {
      {"line segment", [&] { return Line({1, 2, 3}, {0.6, 0.8, 0}, YBND, -2.0, 11.0); }, 0.5,
       9.0, 0.01, 1.5},
      {"line slow direction", [&] { return Line({0, 0, 0}, {0.2, 0, 0.1}, YBND, 0.0, 50.0, 3); },
       10.0, 40.0, 0.01, 0.7},
      {"circle", [&] { return Circle({1, 1, 1}, {s, 0, s}, {0, 1, 0}, 10.0); }, 0.5, 5.0, 0.01,
       2.0},
      {"plane arc", [&] { return Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, YBND, 0.3, 4.0, 2); },
       1.0, 2.0, 0.002, 0.5},
      {"ellipse", [&] { return Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 8.0, 3.0); }, 1.0, 6.0,
       0.01, 1.0},
      {"ellipse with its radii swapped",
       [&] { return Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 9.0); }, 1.0, 2.0, 0.01, 1.0},
      {"elliptic arc",
       [&] { return Ellipse({2, 0, 1}, {0, s, s}, {1, 0, 0}, 5.0, 1.0, YBND, -1.0, 2.0); }, -0.5,
       1.5, 0.005, 0.8},
      {"random cubic", [&] { return FreeCurve(RandomCubic(6, 7)); }, 0.3, 2.6, 0.01, 2.0},
      {"plane random cubic", [&] { return FreeCurve(RandomCubic(3, 11, 2)); }, 0.2, 1.3, 0.01,
       2.0},
      {"plane quadratic", [&] { return FreeCurve(quad); }, 0.5, 2.7, 0.01, 1.0},
      {"helix", [&] { return FreeCurve(Helix(5.0, 1.0, 8)); }, 1.0, 5.5, 0.01, 1.5},
      {"rational circle", [&] { return FreeCurve(RationalArc()); }, 0.4, 1.9, 0.005, 1.0},
      {"general spline", [&] { return FreeCurve(GeneralSpline()); }, 0.7, 4.2, 0.01, 2.0},
      {"periodic loop", [&] { return FreeCurve(PeriodicLoop()); }, 2.5, 5.5, 0.01, 2.0},
      {"closed segment", [&] { return FreeCurve(loop); }, 0.1, 0.9, 0.01, 3.0},
  };
  for (const Case& k : cases) {
    const YCrv* crv = k.make();
    double ends[2];
    int kind;
    ASSERT_EQ(yvtp01(crv, ends, &kind), 0) << k.name;
    for (int rng = 1; rng <= 4; ++rng) {
      // rngflg 1, 2, 3 forward and 3 backward.
      const int rngflg = rng < 4 ? rng : 3;
      double ta = rng == 2 ? ends[1] : ends[0], tb = rng == 2 ? ends[0] : ends[1];
      if (rng == 3) {
        ta = k.t0;
        tb = k.t1;
      } else if (rng == 4) {
        ta = k.t1;
        tb = k.t0;
      }
      for (int pntflg = 0; pntflg <= 1; ++pntflg) {
        for (int dstflg = 0; dstflg <= 1; ++dstflg) {
          SCOPED_TRACE(std::string(k.name) + " rng " + std::to_string(rng) + " pntflg " +
                       std::to_string(pntflg) + " dstflg " + std::to_string(dstflg));
          const Approx a = Run(crv, rngflg, ta, tb, dstflg, k.maxdst, pntflg, k.tol, 20000);
          ASSERT_EQ(a.st, 0);
          EXPECT_EQ(a.dim, crv->bcrv_p->dim);
          ExpectWithin(crv, a, ta, tb, k.tol, dstflg == 1 ? k.maxdst : 0.0);
        }
      }
    }
  }
}

TEST_F(CurvePointsTest, LineCounts) {
  const YCrv* seg = Line({0, 0, 0}, {1, 0, 0}, YBND, 0.0, 10.0);
  Approx a = Run(seg, 1, 0, 0, 1, 3.0, 0, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.prm, (Vec{0.0, 2.5, 5.0, 7.5, 10.0}));
  a = Run(seg, 1, 0, 0, 0, 3.0, 0, 0.01, 100);
  EXPECT_EQ(a.prm, (Vec{0.0, 10.0}));
  // No longer than the tolerance: two points even with the chord limit.
  a = Run(seg, 3, 4.0, 4.005, 1, 3.0, 0, 0.01, 100);
  EXPECT_EQ(a.num, 2);
  // A direction of length 2: the chords are measured in space (10 chords
  // of 2, not 4 of 5).
  const YCrv* fast = Line({0, 0, 0}, {2, 0, 0}, YBND, 0.0, 10.0);
  a = Run(fast, 1, 0, 0, 1, 3.0, 0, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.num, 8);
  ExpectWithin(fast, a, 0.0, 10.0, 0.01, 3.0);
  // Clipped at maxpnt: always 3 for a line.
  a = Run(seg, 2, 0, 0, 1, 0.5, 0, 0.01, 6);
  EXPECT_EQ(a.st, 3);
  EXPECT_EQ(a.prm, (Vec{10.0, 8.0, 6.0, 4.0, 2.0, 0.0}));
}

TEST_F(CurvePointsTest, InfiniteLines) {
  const YCrv* inf = Line({0, 0, 0}, {0, 1, 0}, YALL);
  const YCrv* half = Line({0, 0, 0}, {0, 1, 0}, YLBND, 0.0, 0.0);
  for (const YCrv* c : {inf, half}) {
    for (int rngflg : {1, 2}) {
      const Approx a = Run(c, rngflg, 0, 0, 0, 1.0, 0, 0.01, 100);
      EXPECT_EQ(a.st, 4);
      EXPECT_EQ(a.num, 0);
    }
  }
  const Approx a = Run(inf, 3, -3.0, 3.0, 1, 2.0, 0, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.prm, (Vec{-3.0, -1.5, 0.0, 1.5, 3.0}));
  EXPECT_NEAR(a.pnt[4], -1.5, 1e-15);
}

TEST_F(CurvePointsTest, CircleCounts) {
  const YCrv* c10 = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0);
  Approx a = Run(c10, 1, 0, 0, 0, 1.0, 0, 0.01, 1000);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.num, 72);
  EXPECT_EQ(a.prm.front(), 0.0);
  EXPECT_EQ(a.prm.back(), k2Pi);
  a = Run(c10, 1, 0, 0, 0, 1.0, 0, 0.01, 50);
  EXPECT_EQ(a.st, 2);
  EXPECT_EQ(a.num, 50);

  // Radius below the tolerance: half-turn steps (pntflg 0) or quarter-turn
  // steps (pntflg 1); an exact multiple still gets one segment more.
  const YCrv* c1 = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
  EXPECT_EQ(Run(c1, 1, 0, 0, 0, 1.0, 0, 2.0, 100).num, 4);
  EXPECT_EQ(Run(c1, 1, 0, 0, 0, 1.0, 1, 2.0, 100).num, 6);
  a = Run(c1, 1, 0, 0, 0, 1.0, 1, 2.0, 100);
  ExpectWithin(c1, a, 0.0, k2Pi, 2.0, 0.0);

  // A reversed whole circle (YRALL) runs from 2 pi down to 0.
  const YCrv* rev = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0, YRALL);
  a = Run(rev, 1, 0, 0, 0, 1.0, 0, 0.01, 1000);
  EXPECT_EQ(a.prm.front(), k2Pi);
  EXPECT_EQ(a.prm.back(), 0.0);

  // Coordinates nearer to 0 than 1e-16 come out as 0.0 (cos(pi / 2) here).
  a = Run(c1, 3, 0.0, kPi, 0, 1.0, 1, 2.0, 3);
  EXPECT_EQ(a.st, 2);
  ASSERT_EQ(a.num, 3);
  EXPECT_EQ(a.pnt[3], 0.0);
  EXPECT_EQ(a.pnt[4], 1.0);

  const YCrv* zero = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0);
  EXPECT_EQ(Run(zero, 1, 0, 0, 0, 1.0, 0, 0.01, 100).st, -1);
  const YCrv* flat = Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0, 0.0);
  EXPECT_EQ(Run(flat, 1, 0, 0, 0, 1.0, 0, 0.01, 100).st, -1);
}

TEST_F(CurvePointsTest, ArcBackwardsIsTheReverse) {
  for (const YCrv* arc : {Circle({1, 2, 0}, {0, 1, 0}, {-1, 0, 0}, 4.0, YBND, 0.2, 2.9),
                          Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 6.0, 2.0, YBND, -1.0, 1.0)}) {
    const Approx f = Run(arc, 1, 0, 0, 1, 0.9, 0, 0.01, 1000);
    const Approx b = Run(arc, 2, 0, 0, 1, 0.9, 0, 0.01, 1000);
    ASSERT_EQ(f.st, 0);
    ASSERT_EQ(b.st, 0);
    ASSERT_EQ(f.num, b.num);
    for (int i = 0; i < f.num; ++i) {
      const int j = f.num - 1 - i;
      EXPECT_NEAR(f.prm[static_cast<size_t>(i)], b.prm[static_cast<size_t>(j)], 1e-12);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(f.pnt[3 * i + c], b.pnt[3 * j + c], 1e-12);
    }
  }
}

TEST_F(CurvePointsTest, CircleChordLimit) {
  const YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0, YBND, 0.0, kPi);
  // A stretch of span 0 under the chord limit: its two (equal) end points.
  Approx a = Run(c, 3, 1.0, 1.0, 1, 2.0, 0, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.prm, (Vec{1.0, 1.0}));
  // The chord limit clipped at maxpnt: 3 when the chord-height rule was
  // met (it needs 36 segments here), 2 when not.
  a = Run(c, 1, 0, 0, 1, 0.1, 0, 0.01, 100);
  EXPECT_EQ(a.st, 3);
  EXPECT_EQ(a.num, 100);
  ExpectWithin(c, a, 0.0, kPi, 0.01, 0.0);
  a = Run(c, 1, 0, 0, 1, 0.1, 0, 0.01, 20);
  EXPECT_EQ(a.st, 2);
  EXPECT_EQ(a.num, 20);
}

TEST_F(CurvePointsTest, ArgumentChecks) {
  const YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0, YBND, 0.0, 2.0);
  double* pnt = nullptr;
  double* prm = nullptr;
  int dim = 0, num = 0;
  const double tol[2] = {0.01, 0.01};
  EXPECT_EQ(yacp02(nullptr, 1, 0, 0, 0, 1, 0, tol, 10, &dim, &num, &pnt, &prm), -1);
  struct Case {
    const char* name;
    int rngflg, dstflg, pntflg, maxpnt;
    double maxdst, tol0;
    int want;
  };
  const Case cases[] = {
      {"rngflg", 4, 0, 0, 10, 1.0, 0.01, -2},  {"dstflg", 1, 2, 0, 10, 1.0, 0.01, -4},
      {"tol zero", 1, 0, 0, 10, 1.0, 0.0, -7}, {"maxdst at tol", 1, 1, 0, 10, 0.01, 0.01, -5},
      {"pntflg", 1, 0, 2, 10, 1.0, 0.01, -6},  {"maxpnt 1", 1, 0, 0, 1, 1.0, 0.01, -8},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Run(c, k.rngflg, 0, 0, k.dstflg, k.maxdst, k.pntflg, k.tol0, k.maxpnt).st, k.want)
        << k.name;
  }
  // ts just outside the range but within the parametric tolerance is pulled
  // onto its end; farther out it is refused.
  Approx a = Run(c, 3, -1e-5, 1.0, 0, 1.0, 0, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.prm.front(), 0.0);
  EXPECT_EQ(Run(c, 3, -0.1, 1.0, 0, 1.0, 0, 0.01, 100).st, -3);
  const YCrv* f = FreeCurve(RandomCubic(3, 5));
  EXPECT_EQ(Run(f, 3, 0.3, 9.0, 0, 1.0, 0, 0.01, 100).st, -3);
  // An unsupported base curve kind.
  YCrv* odd = FreeCurve(RandomCubic(1, 3));
  odd->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  EXPECT_EQ(Run(odd, 1, 0, 0, 0, 1.0, 0, 0.01, 100).st, -50);
  odd->bcrv_p->ctyp = YBFCRV;
}

TEST_F(CurvePointsTest, FreeCurveSpecialOutcomes) {
  const YCrv* f = FreeCurve(RandomCubic(4, 21));
  // A stretch that begins and ends at one point (pntflg 0): 5, no arrays.
  EXPECT_EQ(Run(f, 3, 0.7, 0.7, 0, 1.0, 0, 0.01, 100).st, 5);
  // pntflg 1 takes it: two equal points.
  const Approx one = Run(f, 3, 0.7, 0.7, 0, 1.0, 1, 0.01, 100);
  EXPECT_EQ(one.st, 0);
  EXPECT_EQ(one.num, 2);

  // maxpnt reached: 2 while out of tolerance, 3 with only long chords.
  Approx a = Run(f, 1, 0, 0, 0, 1.0, 1, 1e-4, 12);
  EXPECT_EQ(a.st, 2);
  EXPECT_EQ(a.num, 12);
  FreeShape straight;
  straight.brk = {0.0, 1.0};
  straight.cp = {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0};
  const YCrv* line = FreeCurve(straight);
  a = Run(line, 1, 0, 0, 1, 1.0, 1, 0.01, 8);
  EXPECT_EQ(a.st, 3);
  EXPECT_EQ(a.num, 8);
  ExpectWithin(line, a, 0.0, 1.0, 0.01, 0.0);

  // More kept breaks than maxpnt: thinned, not refined (status 1), both
  // ends kept. Arches of alternating height give a curvature jump at every
  // break, so every break is kept.
  FreeShape many;
  many.cp = {0, 0, 0};
  for (int k = 0; k <= 1000; ++k) many.brk.push_back(k);
  for (int k = 0; k < 1000; ++k) {
    const double x = 30.0 * k, h = k % 2 == 0 ? 20.0 : 0.5;
    many.cp.insert(many.cp.end(), {x + 10, 0, 0, x + 20, h, 0, x + 30, 0, 0});
  }
  const YCrv* poly = FreeCurve(many);
  for (int pntflg : {0, 1}) {
    a = Run(poly, 1, 0, 0, 0, 1.0, pntflg, 0.01, 500);
    EXPECT_EQ(a.st, 1) << pntflg;
    EXPECT_EQ(a.num, 500);
    EXPECT_EQ(a.prm.front(), 0.0);
    EXPECT_EQ(a.prm.back(), 1000.0);
  }
}

TEST_F(CurvePointsTest, StraightCurveSplitUnderTheChordLimit) {
  // Length 30, maxdst 7: halved until every chord is shorter: 8 chords.
  FreeShape straight;
  straight.brk = {0.0, 1.0};
  straight.cp = {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0};
  const YCrv* line = FreeCurve(straight);
  Approx a = Run(line, 1, 0, 0, 1, 7.0, 1, 0.01, 100);
  ASSERT_EQ(a.st, 0);
  EXPECT_EQ(a.num, 9);
  for (int i = 0; i < a.num; ++i) EXPECT_NEAR(a.pnt[3 * i], 3.75 * i, 1e-12);
  // Without the limit the two ends suffice.
  a = Run(line, 1, 0, 0, 0, 7.0, 1, 0.01, 100);
  EXPECT_EQ(a.num, 2);
}

// ---------------------------------------------------------------------------
// Initial sequence
// ---------------------------------------------------------------------------

struct Seq {
  int st = 0;
  int n = 0;
  Vec pnt, prm;
  std::vector<std::int32_t> p_flag, chp_flag;
};

Seq Initial(const YCrv* crv, int rngflg, double ts, double te, int pntflg, int maxpnt,
            double tol0 = 0.01) {
  const double tol[2] = {tol0, 0.0175};
  double ptol = 0.0;
  EXPECT_EQ(ybcv01(crv, tol, &ptol), 0);
  double *pnt, *prm, *ip, *it;
  std::int32_t *pf, *cf;
  int dim = 0;
  Seq s;
  s.st = ywivscvI0(crv, rngflg, ts, te, 0, 0.0, pntflg, tol, ptol, maxpnt, &dim, &s.n, &pnt,
                   &prm, &pf, &cf, &ip, &it);
  if (s.st < 0) {
    EXPECT_EQ(pnt, nullptr);
    return s;
  }
  s.pnt.assign(pnt, pnt + 3 * s.n);
  s.prm.assign(prm, prm + s.n);
  s.p_flag.assign(pf, pf + s.n - 1);
  s.chp_flag.assign(cf, cf + s.n - 1);
  // All six parts lie in one work area of 72 n - 40 bytes.
  const auto* base = reinterpret_cast<const unsigned char*>(pnt);
  const size_t n = static_cast<size_t>(s.n);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(prm), base + 24 * n);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(pf), base + 32 * n);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(cf), base + 36 * n - 4);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(ip), base + 40 * n - 8);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(it), base + 64 * n - 32);
  EXPECT_EQ(WmFreeWk(pnt), 0);
  return s;
}

TEST_F(CurvePointsTest, InitialSequenceOfBreaks) {
  // A single segment: its two ends, every interval unjudged.
  const YCrv* one = FreeCurve(RandomCubic(1, 4));
  Seq s = Initial(one, 1, 0, 0, 0, 100);
  EXPECT_EQ(s.st, 0);
  EXPECT_EQ(s.prm, (Vec{0.0, 0.6}));
  EXPECT_EQ(s.p_flag, (std::vector<std::int32_t>{-2}));
  EXPECT_EQ(s.chp_flag, (std::vector<std::int32_t>{1}));

  // A closed single segment: the middle is added.
  FreeShape loop;
  loop.form = YCLOSE;
  loop.brk = {0.0, 1.0};
  loop.cp = {0, 0, 0, 20, 20, 0, -20, 20, 0, 0, 0, 0};
  s = Initial(FreeCurve(loop), 1, 0, 0, 0, 100);
  EXPECT_EQ(s.prm, (Vec{0.0, 0.5, 1.0}));

  // Every break (pntflg 1) or only the marked ones (pntflg 0): a straight
  // run of segments keeps none of its inner breaks.
  FreeShape straight;
  straight.brk = {0.0, 1.0, 2.0, 3.0, 4.0};
  for (int i = 0; i <= 12; ++i) straight.cp.insert(straight.cp.end(), {10.0 * i, 5.0 * i, 0.0});
  const YCrv* line = FreeCurve(straight);
  s = Initial(line, 3, 0.5, 3.5, 1, 100);
  EXPECT_EQ(s.prm, (Vec{0.5, 1.0, 2.0, 3.0, 3.5}));
  s = Initial(line, 3, 0.5, 3.5, 0, 100);
  EXPECT_EQ(s.prm, (Vec{0.5, 3.5}));
  // Backwards: the same points in reverse.
  const Seq fwd = Initial(line, 3, 0.5, 3.5, 1, 100);
  const Seq bwd = Initial(line, 3, 3.5, 0.5, 1, 100);
  ASSERT_EQ(fwd.n, bwd.n);
  for (int i = 0; i < fwd.n; ++i) {
    EXPECT_EQ(fwd.prm[static_cast<size_t>(i)], bwd.prm[static_cast<size_t>(fwd.n - 1 - i)]);
  }
}

TEST_F(CurvePointsTest, InitialSequenceAcrossThePeriodicSeam) {
  const YCrv* crv = FreeCurve(PeriodicLoop());
  for (int pntflg : {0, 1}) {
    Seq s = Initial(crv, 3, 2.5, 5.5, pntflg, 100);
    ASSERT_GE(s.st, 0);
    // The breaks before the seam, the seam once, then the next period.
    if (pntflg == 1) {
      EXPECT_EQ(s.prm, (Vec{2.5, 3.0, 4.0, 5.0, 5.5}));
    }
    for (int i = 1; i < s.n; ++i) EXPECT_GT(s.prm[static_cast<size_t>(i)], s.prm[i - 1u]);
    s = Initial(crv, 3, 5.5, 2.5, pntflg, 100);
    if (pntflg == 1) {
      EXPECT_EQ(s.prm, (Vec{5.5, 5.0, 4.0, 3.0, 2.5}));
    }
    for (int i = 1; i < s.n; ++i) EXPECT_LT(s.prm[static_cast<size_t>(i)], s.prm[i - 1u]);
    // The points are the curve's points there.
    for (int i = 0; i < s.n; ++i) {
      const V3 q = evaltest::CurvePoint(crv->bcrv_p, s.prm[static_cast<size_t>(i)]);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(s.pnt[3 * i + c], q[c], 1e-12);
    }
  }
  // The whole loop lists every break from 0 to 4.
  const Seq all = Initial(crv, 1, 0, 0, 1, 100);
  EXPECT_EQ(all.prm, (Vec{0.0, 1.0, 2.0, 3.0, 4.0}));
}

// ---------------------------------------------------------------------------
// Refinement on hand-made work sequences
// ---------------------------------------------------------------------------

// A work sequence of the points of crv at prm in the documented layout.
struct Work {
  int n = 0;
  double *pnt = nullptr, *prm = nullptr, *ip = nullptr, *it = nullptr;
  std::int32_t *pf = nullptr, *cf = nullptr;
};

Work MakeWork(const YCrv* crv, const Vec& prm, std::int32_t pflag, std::int32_t chp) {
  Work w;
  w.n = static_cast<int>(prm.size());
  const size_t n = prm.size();
  auto* base = static_cast<unsigned char*>(WmAllcWk(static_cast<std::int32_t>(72 * n - 40)));
  w.pnt = reinterpret_cast<double*>(base);
  w.prm = reinterpret_cast<double*>(base + 24 * n);
  w.pf = reinterpret_cast<std::int32_t*>(base + 32 * n);
  w.cf = reinterpret_cast<std::int32_t*>(base + 36 * n - 4);
  w.ip = reinterpret_cast<double*>(base + 40 * n - 8);
  w.it = reinterpret_cast<double*>(base + 64 * n - 32);
  for (size_t i = 0; i < n; ++i) {
    w.prm[i] = prm[i];
    const V3 p = evaltest::CurvePoint(crv->bcrv_p, prm[i]);
    std::memcpy(w.pnt + 3 * i, p.data(), sizeof(double) * 3);
    if (i + 1 < n) {
      w.pf[i] = pflag;
      w.cf[i] = chp;
    }
  }
  return w;
}

int Judge(const YCrv* crv, Work* w, double tol0, int dstflg, double maxdst) {
  const double tol[2] = {tol0, 0.0175};
  double ptol = 0.0;
  EXPECT_EQ(ybcv01(crv, tol, &ptol), 0);
  int dim = crv->bcrv_p->dim;
  return ykprI0(crv, tol, ptol, dstflg, maxdst, 100, &dim, &w->n, &w->pnt, &w->prm, &w->pf,
                &w->cf, &w->ip, &w->it);
}

int Grow(const YCrv* crv, Work* w, int maxpnt, int dstflg) {
  return ywvrecvI0(crv, maxpnt, dstflg, 0, &w->n, &w->pnt, &w->prm, &w->pf, &w->cf, &w->ip,
                   &w->it);
}

TEST_F(CurvePointsTest, JudgementOfIntervals) {
  // Quadratic arch: the middle of the chord 0..1 lies exactly 0.5 off.
  FreeShape arch;
  arch.m = 2;
  arch.unimlt = 2;
  arch.brk = {0.0, 1.0};
  arch.cp = {0, 0, 0, 5, 1, 0, 10, 0, 0};
  const YCrv* crv = FreeCurve(arch);
  Work w = MakeWork(crv, {0.0, 1.0}, -2, 0);
  ASSERT_EQ(Judge(crv, &w, 0.5, 0, 0.0), 0);
  EXPECT_EQ(w.pf[0], -1);  // a sample at exactly tol[0] fails
  EXPECT_EQ(w.it[0], 0.5);
  EXPECT_EQ(w.ip[1], 0.5);
  w.pf[0] = -2;
  ASSERT_EQ(Judge(crv, &w, 0.5 + 1e-9, 0, 0.0), 0);
  EXPECT_EQ(w.pf[0], 1);
  // Within tolerance but longer than maxdst: 2, the middle to insert.
  w.pf[0] = -2;
  ASSERT_EQ(Judge(crv, &w, 0.6, 1, 4.0), 0);
  EXPECT_EQ(w.pf[0], 2);
  EXPECT_EQ(w.it[0], 0.5);
  w.pf[0] = -2;
  ASSERT_EQ(Judge(crv, &w, 0.1, 1, 4.0), 0);
  EXPECT_EQ(w.pf[0], -2);
  w.pf[0] = -2;
  ASSERT_EQ(Judge(crv, &w, 0.1, 1, 40.0), 0);
  EXPECT_EQ(w.pf[0], -1);
  // A quadratic segment needs one sample: the count is not asked again.
  w.pf[0] = -2;
  w.cf[0] = 1;
  ASSERT_EQ(Judge(crv, &w, 0.1, 0, 0.0), 0);
  EXPECT_EQ(w.cf[0], 0);
  WmFreeWk(w.pnt);

  // A cubic tests three samples in a whole segment (breaks 0, 0.6, 1.2),
  // one in a quarter of one.
  const YCrv* cubic = FreeCurve(RandomCubic(2, 9));
  w = MakeWork(cubic, {0.0, 0.6, 0.75, 1.2}, -2, 1);
  ASSERT_EQ(Judge(cubic, &w, 1e-3, 0, 0.0), 0);
  EXPECT_EQ(w.cf[0], 1);
  EXPECT_EQ(w.cf[1], 0);
  EXPECT_EQ(w.cf[2], 1);
  WmFreeWk(w.pnt);

  // A closed segment: the chord has no length, its middle is inserted; a
  // chord without length whose middle is an end is settled.
  FreeShape loop;
  loop.brk = {0.0, 1.0};
  loop.cp = {0, 0, 0, 20, 20, 0, -20, 20, 0, 0, 0, 0};
  const YCrv* lc = FreeCurve(loop);
  w = MakeWork(lc, {0.0, 1.0}, -2, 1);
  ASSERT_EQ(Judge(lc, &w, 0.01, 0, 0.0), 0);
  EXPECT_EQ(w.pf[0], -1);
  EXPECT_EQ(w.it[0], 0.5);
  WmFreeWk(w.pnt);
  w = MakeWork(lc, {0.3, 0.3}, -2, 0);
  ASSERT_EQ(Judge(lc, &w, 0.01, 0, 0.0), 0);
  EXPECT_EQ(w.pf[0], 1);
  WmFreeWk(w.pnt);
}

TEST_F(CurvePointsTest, SampleCountAcrossThePeriodicSeam) {
  // 1.5 segments of a periodic cubic across the seam: more than one sample
  // (the count is kept to be computed again).
  const YCrv* crv = FreeCurve(PeriodicLoop());
  Work w = MakeWork(crv, {3.5, 5.0}, -2, 1);
  ASSERT_EQ(Judge(crv, &w, 1e-6, 0, 0.0), 0);
  EXPECT_EQ(w.cf[0], 1);
  EXPECT_EQ(w.pf[0], -1);
  EXPECT_GT(w.it[0], 3.5);
  EXPECT_LT(w.it[0], 5.0);
  WmFreeWk(w.pnt);
  w = MakeWork(crv, {4.5, 3.0}, -2, 1);
  ASSERT_EQ(Judge(crv, &w, 1e-6, 0, 0.0), 0);
  EXPECT_EQ(w.cf[0], 1);
  EXPECT_LT(w.it[0], 4.5);
  EXPECT_GT(w.it[0], 3.0);
  WmFreeWk(w.pnt);
}

TEST_F(CurvePointsTest, InsertionPasses) {
  const YCrv* crv = FreeCurve(RandomCubic(3, 13));
  // Settled everywhere: 0 and nothing changes.
  Work w = MakeWork(crv, {0.0, 0.5, 1.0}, 1, 1);
  double* before = w.pnt;
  EXPECT_EQ(Grow(crv, &w, 100, 0), 0);
  EXPECT_EQ(w.pnt, before);
  EXPECT_EQ(w.n, 3);
  WmFreeWk(w.pnt);

  // Unsettled intervals get their points; the halves inherit the flags.
  w = MakeWork(crv, {0.0, 0.5, 1.0, 1.5}, 1, 1);
  w.pf[0] = -1;
  w.pf[2] = -1;
  w.cf[2] = 0;
  w.it[0] = 0.2;
  w.it[2] = 1.3;
  EXPECT_EQ(Grow(crv, &w, 100, 0), 1);
  ASSERT_EQ(w.n, 6);
  EXPECT_EQ((Vec{w.prm, w.prm + 6}), (Vec{0.0, 0.2, 0.5, 1.0, 1.3, 1.5}));
  EXPECT_EQ((std::vector<std::int32_t>{w.pf, w.pf + 5}),
            (std::vector<std::int32_t>{-1, -1, 1, -1, -1}));
  EXPECT_EQ((std::vector<std::int32_t>{w.cf, w.cf + 5}),
            (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  WmFreeWk(w.pnt);

  // maxpnt reached: the first unsettled intervals get the room; 2 while
  // any is out of tolerance, 3 with only long ones (chord limit).
  w = MakeWork(crv, {0.0, 0.5, 1.0, 1.5}, 2, 1);
  w.it[0] = 0.25;
  w.it[1] = 0.75;
  w.it[2] = 1.25;
  EXPECT_EQ(Grow(crv, &w, 5, 1), 3);
  ASSERT_EQ(w.n, 5);
  EXPECT_EQ((Vec{w.prm, w.prm + 5}), (Vec{0.0, 0.25, 0.5, 1.0, 1.5}));
  WmFreeWk(w.pnt);
  w = MakeWork(crv, {0.0, 0.5, 1.0, 1.5}, 2, 1);
  w.pf[2] = -2;
  w.it[0] = 0.25;
  w.it[2] = 1.25;
  EXPECT_EQ(Grow(crv, &w, 4, 1), 2);
  EXPECT_EQ(w.n, 4);
  EXPECT_EQ((Vec{w.prm, w.prm + 4}), (Vec{0.0, 0.5, 1.0, 1.5}));
  WmFreeWk(w.pnt);

  w = MakeWork(crv, {0.0}, 1, 1);
  EXPECT_EQ(Grow(crv, &w, 4, 1), -1);
  WmFreeWk(w.pnt);
}

}  // namespace

namespace {

TEST_F(CurvePointsTest, RandomCurvesAndStretchesStayWithinTheTolerance) {
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int round = 0; round < 12; ++round) {
    const int nsgm = 1 + round % 5;
    FreeShape s = RandomCubic(nsgm, 100u + static_cast<unsigned>(round), round % 3 == 0 ? 2 : 3);
    if (round % 4 == 1) {
      // Degree 4 and 2 pieces from the same random points.
      s.m = round % 8 == 1 ? 2 : 4;
      s.unimlt = s.m;
      s.cp.resize(static_cast<size_t>(3 * (s.m * nsgm + 1)));
    }
    const YCrv* crv = FreeCurve(s);
    const double lo = s.brk.front(), hi = s.brk.back();
    for (int k = 0; k < 4; ++k) {
      double ta = lo + (hi - lo) * u(rng), tb = lo + (hi - lo) * u(rng);
      if (std::fabs(ta - tb) < 1e-3) tb = hi;
      const double tol = k % 2 == 0 ? 0.003 : 0.03;
      SCOPED_TRACE("round " + std::to_string(round) + " stretch " + std::to_string(k));
      const Approx a = Run(crv, 3, ta, tb, k / 2, 2.0, k % 2, tol, 100000);
      ASSERT_EQ(a.st, 0);
      ExpectWithin(crv, a, ta, tb, tol, k / 2 == 1 ? 2.0 : 0.0, 200);
    }
  }
}

}  // namespace

namespace {

TEST_F(CurvePointsTest, TracedMessagesAndUnreportedOutcomes) {
  // yacp02, yacpI0, yacpI1, yacpI2, ykiaI0, ywcptcvG0 and yvcv01 traced.
  korvan_test::WriteFile("snapctrl", "SNAP ON\n60339\n62311\n62312\n62313\n62314\n62155\n60024\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  const YCrv* circle = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5.0);
  const YCrv* zero = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0);
  const YCrv* inf = Line({0, 0, 0}, {1, 0, 0}, YALL);
  const YCrv* f = FreeCurve(RandomCubic(2, 8));
  EXPECT_EQ(Run(circle, 1, 0, 0, 0, 1.0, 0, 0.01, 1).st, -8);
  EXPECT_EQ(Run(zero, 1, 0, 0, 0, 1.0, 0, 0.01, 10).st, -1);
  EXPECT_EQ(Run(inf, 1, 0, 0, 0, 1.0, 0, 0.01, 10).st, 4);
  EXPECT_EQ(Run(f, 3, 0.4, 0.4, 0, 1.0, 0, 0.01, 10).st, 5);
  FreeShape cusp;
  cusp.brk = {0.0, 1.0};
  cusp.cp = {1, 1, 0, 1, 1, 0, 4, 2, 0, 6, 0, 0};
  const YCrv* c = FreeCurve(cusp);
  double k = 0.0, nrm[3], pnt[3];
  EXPECT_EQ(yvcv01(3, c->bcrv_p, 0.0, &k, nrm, pnt), 2);
  BdgFrmTrm();
  const std::string out = korvan_test::ReadFile("snapout");
  for (const char* line : {"ykiaI0 - maxpnt error", "yacpI1 - argument error",
                           "yacp02 - yacpI1 error", "CIRCLE:radius <= 0",
                           "yacpI1 - ywcptcvG0 error", "** len1 = 0.0 **"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_NE(out.find("STATUS = -8 "), std::string::npos) << out;
  EXPECT_NE(out.find("STATUS = 2 "), std::string::npos) << out;
  // The special outcomes 4 and 5 are answers, not failures.
  EXPECT_EQ(out.find("STATUS = 4 "), std::string::npos) << out;
  EXPECT_EQ(out.find("STATUS = 5 "), std::string::npos) << out;
}

}  // namespace
