// Bounded copies of general free curves (rational, or with interior
// multiplicities below the degree): plain cuts, short end parts taken up by
// extension and end deformation, the merge at the probe break, periodic
// ranges, and the segment primitives. Every copy is checked against a plain
// Cox-de Boor evaluation of the source written out below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::BoundedCopyTest;
using bctest::Vec;
using evaltest::FreeShape;
using evaltest::V3;

const double kTol[2] = {0.01, 0.0175};

// Basis function N(i, p) at t by the Cox-de Boor recursion; the last
// non-empty span is closed on the right.
double Basis(const Vec& u, int i, int p, double t) {
  if (p == 0) {
    if (u[i] < u[i + 1] && u[i] <= t && t < u[i + 1]) return 1.0;
    // t at the very end: the last non-empty span takes it.
    if (t == u.back() && u[i] < u[i + 1] && u[i + 1] == u.back()) return 1.0;
    return 0.0;
  }
  double v = 0.0;
  const double a = u[i + p] - u[i];
  const double b = u[i + p + 1] - u[i + 1];
  if (a > 0) v += (t - u[i]) / a * Basis(u, i, p - 1, t);
  if (b > 0) v += (u[i + p + 1] - t) / b * Basis(u, i + 1, p - 1, t);
  return v;
}

// sum N_i(t) w_i P_i / sum N_i(t) w_i, points of 3 doubles, weights apart.
V3 CoxDeBoor(int m, const Vec& u, const Vec& p3, const Vec& w, double t) {
  const int n = static_cast<int>(p3.size()) / 3;
  V3 r{0, 0, 0};
  double ws = 0.0;
  for (int i = 0; i < n; ++i) {
    const double b = Basis(u, i, m, t) * (w.empty() ? 1.0 : w[i]);
    for (int c = 0; c < 3; ++c) r[c] += b * p3[3 * i + c];
    ws += b;
  }
  for (double& c : r) c /= ws;
  return r;
}

// A curve as knots, Cartesian points and weights.
struct Ref {
  int m = 3;
  Vec knot, p3, w;
  V3 At(double t) const { return CoxDeBoor(m, knot, p3, w, t); }
};

// The reference of a curve block read from its own arrays.
Ref RefOf(const YCrv* c) {
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  Ref r;
  r.m = e->m;
  r.knot.assign(a->knot_p, a->knot_p + e->ncp + e->m + 1);
  for (int i = 0; i < e->ncp; ++i) {
    if (e->rat == YRAT) {
      const double* q = a->bspl_cp_p + 4 * i;
      const double d = e->homo == YYES ? q[3] : 1.0;
      for (int k = 0; k < 3; ++k) r.p3.push_back(q[k] / d);
      r.w.push_back(q[3]);
    } else {
      for (int k = 0; k < 3; ++k) r.p3.push_back(a->bspl_cp_p[3 * i + k]);
    }
  }
  return r;
}

// The reference of a curve description with clamped knots.
Ref RefOf(const FreeShape& s) {
  Ref r;
  r.m = s.m;
  r.knot = evaltest::ClampedKnots(s.m, s.brk, s.unimlt, s.mlt);
  const int d = s.rat == YRAT ? 4 : 3;
  for (std::size_t i = 0; i < s.cp.size() / d; ++i) {
    for (int k = 0; k < 3; ++k) r.p3.push_back(s.cp[d * i + k]);
    if (d == 4) r.w.push_back(s.cp[d * i + 3]);
  }
  return r;
}

double D(const V3& a, const V3& b) { return bctest::Dist(a, b); }

// Largest distance of the two over t1 .. t2 (n samples).
double MaxGap(const Ref& a, const Ref& b, double t1, double t2, int n = 60) {
  double g = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double t = t1 + (t2 - t1) * i / n;
    g = std::max(g, D(a.At(t), b.At(t)));
  }
  return g;
}

// The parameter t0 + dir s (s > 0) whose chord to t0 is len, by bisection.
double ChordParam(const Ref& r, double t0, double dir, double len) {
  double lo = 0.0, hi = 0.5;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (D(r.At(t0 + dir * mid), r.At(t0)) < len ? lo : hi) = mid;
  }
  return t0 + dir * 0.5 * (lo + hi);
}

// Largest distance of the copy's points over t1 .. t2 from the source
// curve over s1 .. s2: dense samples refined by golden-section search.
double GeoGap(const Ref& copy, double t1, double t2, const Ref& src, double s1, double s2) {
  double g = 0.0;
  for (int i = 0; i <= 40; ++i) {
    const V3 p = copy.At(t1 + (t2 - t1) * i / 40);
    const int n = 400;
    int best = 0;
    double bd = 1e300;
    for (int k = 0; k <= n; ++k) {
      const double d = D(src.At(s1 + (s2 - s1) * k / n), p);
      if (d < bd) bd = d, best = k;
    }
    double lo = s1 + (s2 - s1) * std::max(0, best - 1) / n;
    double hi = s1 + (s2 - s1) * std::min(n, best + 1) / n;
    for (int it = 0; it < 60; ++it) {
      const double x1 = hi - 0.618034 * (hi - lo), x2 = lo + 0.618034 * (hi - lo);
      (D(src.At(x1), p) < D(src.At(x2), p) ? hi : lo) = D(src.At(x1), p) < D(src.At(x2), p) ? x2 : x1;
    }
    g = std::max(g, std::min(bd, D(src.At(0.5 * (lo + hi)), p)));
  }
  return g;
}

// Derivative of a reference by differences: central (dir 0), backward
// (dir -1) or forward (dir 1).
V3 Deriv(const Ref& r, double t, int dir) {
  const double h = dir == 0 ? 1e-5 : 1e-7;
  const double a = dir == 1 ? t : t - h, b = dir == -1 ? t : t + h;
  V3 d;
  for (int k = 0; k < 3; ++k) d[k] = (r.At(b)[k] - r.At(a)[k]) / (b - a);
  return d;
}

std::vector<double> Breaks(const YCrv* c) {
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  return {e->bspl_ary_p->brk_p, e->bspl_ary_p->brk_p + e->nsgm + 1};
}

int MultAt(const YCrv* c, int i) {
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  if (e->unimlt == 0) return e->bspl_ary_p->mlt_p[i];
  if (e->form != YPERIODIC && (i == 0 || i == e->nsgm)) return e->m + 1;
  return e->unimlt;
}

// A C2 cubic of five segments over 0 .. 5 (uniform multiplicity 1), about
// 1 across, so that removals within 1e-15 are not lost to rounding.
FreeShape C2Cubic() {
  FreeShape s;
  s.m = 3;
  s.unimlt = 1;
  s.brk = {0, 1, 2, 3, 4, 5};
  s.cp = {0,   0,   0,   0.2, 0.3, 0,   0.45, 0.1,  0.05, 0.7, 0.35, 0.1,
          0.9, 0.0, 0.0, 1.1, 0.2, 0.05, 1.3, 0.45, 0.0,  1.5, 0.3,  0.0};
  return s;
}

// A rational cubic over 0 .. 3 with uniform multiplicity 1 (points stored
// Cartesian with their weights).
FreeShape RationalCubic() {
  FreeShape s;
  s.m = 3;
  s.rat = YRAT;
  s.homo = YNO;
  s.unimlt = 1;
  s.brk = {0, 1, 2, 3};
  s.cp = {0,   0,   0,   1.0, 0.3, 0.4, 0,   1.5, 0.6,  0.3, 0.1, 0.7,
          0.9, 0.0, 0.1, 1.2, 1.2, 0.3, 0.0, 0.9, 1.5,  0.2, 0.0, 1.0};
  return s;
}

class GeneralCopyTest : public BoundedCopyTest {
 protected:
  YCrv* Copy(const YCrv* src, int flag, double t1, double t2, int* st,
             const double* tol = kTol) {
    YCrv* out = reinterpret_cast<YCrv*>(1);
    *st = ydcvD6(src, flag, t1, t2, tol, &out);
    return Out(out);
  }
  // The source and its reference, unchanged by the copy.
  void ExpectUnchanged(const YCrv* c, const Ref& before) {
    const Ref now = RefOf(c);
    EXPECT_EQ(now.p3, before.p3);
    EXPECT_EQ(now.knot, before.knot);
  }
  // A periodic uniform cubic over 0 .. 6 through the constructor: the six
  // points Q repeat cyclically, the knots run uniformly on past both ends.
  YCrv* PeriodicCubic(Ref* ref) {
    const Vec q = {1, 0, 0, 0.5, 0.85, 0.1, -0.5, 0.85, 0, -1, 0, -0.1, -0.5, -0.85, 0, 0.5, -0.85, 0.1};
    Vec cp = q;
    for (int i = 0; i < 9; ++i) cp.push_back(q[i]);
    const Vec brk = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<std::int32_t> mult(7, 1);
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc01(3, 3, 6, brk.data(), mult.data(), 9, cp.data(), 1, kTol, &c), 0);
    crvs_.push_back(c);
    ref->m = 3;
    ref->p3 = cp;
    ref->knot.clear();
    for (int j = -3; j <= 9; ++j) ref->knot.push_back(j);
    return c;
  }
};

// ---------------------------------------------------------------------------
// Plain cuts (flag 0) and the range
// ---------------------------------------------------------------------------

TEST_F(GeneralCopyTest, RationalPlainCutLiesOnTheCurve) {
  const FreeShape s = RationalCubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  int st = 0;
  YCrv* c = Copy(src, 0, 0.5, 2.5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Breaks(c), (std::vector<double>{0.5, 1, 2, 2.5}));
  EXPECT_EQ(c->bcrv_p->crv_exp_p->rat, YRAT);
  EXPECT_EQ(c->bcrv_p->crv_exp_p->homo, YNO);
  EXPECT_EQ(c->bcrv_p->crv_exp_p->form, YOPEN);
  EXPECT_LT(MaxGap(RefOf(c), ref, 0.5, 2.5), 1e-12);
  // The copy's own evaluator agrees with the reference too.
  const V3 mid = evaltest::CurvePoint(c->bcrv_p, 1.7);
  EXPECT_LT(D(mid, ref.At(1.7)), 1e-12);
  ExpectUnchanged(src, ref);
}

TEST_F(GeneralCopyTest, RangeIsOrderedAndLimited) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  int st = 0;
  YCrv* c = Copy(src, 0, 2.0, 1.0, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Breaks(c), (std::vector<double>{1, 2}));
  EXPECT_LT(MaxGap(RefOf(c), ref, 1, 2), 1e-12);
  // Limited to the curve's breaks.
  c = Copy(src, 0, -1.0, 1.5, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Breaks(c), (std::vector<double>{0, 1, 1.5}));
  EXPECT_LT(MaxGap(RefOf(c), ref, 0, 1.5), 1e-12);
  // Too short.
  c = Copy(src, 0, 1.0 + 5e-9, 1.0, &st);
  EXPECT_EQ(st, -4);
  EXPECT_EQ(c, nullptr);
  c = Copy(src, 0, 6.0, 7.0, &st);
  EXPECT_EQ(st, -4);
  EXPECT_EQ(c, nullptr);
}

TEST_F(GeneralCopyTest, ShortCopyIsFlaggedThree) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  int st = 0;
  YCrv* c = Copy(src, 0, 2.0, 2.0 + 1e-3, &st);
  EXPECT_EQ(st, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_LT(MaxGap(RefOf(c), RefOf(s), 2.0, 2.001), 1e-12);
}

TEST_F(GeneralCopyTest, BadArgumentsAreRefused) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  int st = 0;
  EXPECT_EQ(Copy(src, 3, 1, 2, &st), nullptr);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Copy(nullptr, 0, 1, 2, &st), nullptr);
  EXPECT_EQ(st, -1);
}

// ---------------------------------------------------------------------------
// Short end parts (flag 1)
// ---------------------------------------------------------------------------

// Both end parts of a two-segment range short, their sum long enough: one
// segment from exactly p1 to exactly p2, close to the curve.
TEST_F(GeneralCopyTest, TwoShortPartsBecomeOneSegment) {
  const FreeShape s = RationalCubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  const double t1 = ChordParam(ref, 1.0, -1, 0.7 * kTol[0]);
  const double t2 = ChordParam(ref, 1.0, 1, 0.6 * kTol[0]);
  int st = 0;
  YCrv* c = Copy(src, 1, t1, t2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->bcrv_p->crv_exp_p->nsgm, 1);
  EXPECT_EQ(Breaks(c), (std::vector<double>{t1, t2}));
  const Ref cr = RefOf(c);
  EXPECT_LT(D(cr.At(t1), ref.At(t1)), 1e-12);
  EXPECT_LT(D(cr.At(t2), ref.At(t2)), 1e-12);
  EXPECT_LT(GeoGap(cr, t1, t2, ref, t1, t2), kTol[0]);
  // Their sum within tol[0] as well: too short.
  EXPECT_EQ(Copy(src, 1, ChordParam(ref, 1.0, -1, 0.45 * kTol[0]),
                 ChordParam(ref, 1.0, 1, 0.45 * kTol[0]), &st),
            nullptr);
  EXPECT_EQ(st, -4);
}

// A short start part on a curve of three or more segments: the copy starts
// exactly at the curve point of t1, its first segment runs to the probe
// break, joined there with multiplicity 2 (C1), and from there on it is
// the curve itself.
TEST_F(GeneralCopyTest, ShortStartIsTakenUpByTheNextSegment) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  const double t1 = 1.0 - 0.01, t2 = 3.5;
  ASSERT_LT(D(ref.At(t1), ref.At(1.0)), kTol[0]);
  int st = 0;
  YCrv* c = Copy(src, 1, t1, t2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const std::vector<double> b = Breaks(c);
  ASSERT_GE(b.size(), 3u);
  EXPECT_GT(b[1], 1.0);
  EXPECT_LT(b[1], 2.0);
  EXPECT_EQ(MultAt(c, 1), 2);
  EXPECT_DOUBLE_EQ(b.back(), t2);
  const Ref cr = RefOf(c);
  EXPECT_LT(D(cr.At(b.front()), ref.At(t1)), 1e-12);
  // The moved start continues the curve: its derivative is the curve's.
  EXPECT_LT(D(Deriv(cr, b.front(), 1), Deriv(ref, t1, 0)), 1e-4);
  EXPECT_LT(MaxGap(cr, ref, b[1], t2), 1e-12);
  EXPECT_LT(D(cr.At(t2), ref.At(t2)), 1e-12);
  EXPECT_LT(GeoGap(cr, b.front(), b[1], ref, t1, b[1]), kTol[0]);
  // C1 at the probe break: one-sided difference quotients agree.
  const double h = 1e-6;
  V3 dl, dr;
  for (int k = 0; k < 3; ++k) {
    dl[k] = (cr.At(b[1])[k] - cr.At(b[1] - h)[k]) / h;
    dr[k] = (cr.At(b[1] + h)[k] - cr.At(b[1])[k]) / h;
  }
  EXPECT_LT(D(dl, dr), 1e-4);
  ExpectUnchanged(src, ref);
}

// The mirror: a short end part taken up by the previous segment.
TEST_F(GeneralCopyTest, ShortEndIsTakenUpByThePreviousSegment) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  const double t1 = 0.5, t2 = 4.0 + 0.01;
  ASSERT_LT(D(ref.At(4.0), ref.At(t2)), kTol[0]);
  int st = 0;
  YCrv* c = Copy(src, 1, t1, t2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const std::vector<double> b = Breaks(c);
  const int n = static_cast<int>(b.size()) - 1;
  EXPECT_DOUBLE_EQ(b.front(), t1);
  EXPECT_GT(b[n - 1], 3.0);
  EXPECT_LT(b[n - 1], 4.0);
  EXPECT_EQ(MultAt(c, n - 1), 2);
  const Ref cr = RefOf(c);
  EXPECT_LT(D(cr.At(b.back()), ref.At(t2)), 1e-12);
  EXPECT_LT(D(Deriv(cr, b.back(), -1), Deriv(ref, t2, 0)), 1e-4);
  EXPECT_LT(MaxGap(cr, ref, t1, b[n - 1]), 1e-12);
  EXPECT_LT(GeoGap(cr, b[n - 1], b.back(), ref, b[n - 1], t2), kTol[0]);
}

// Both ends short on a rational curve of three segments.
TEST_F(GeneralCopyTest, RationalShortEndsBothSides) {
  const FreeShape s = RationalCubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  const double t1 = 1.0 - 0.004, t2 = 2.0 + 0.004;
  int st = 0;
  YCrv* c = Copy(src, 1, t1, t2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const std::vector<double> b = Breaks(c);
  const Ref cr = RefOf(c);
  EXPECT_LT(D(cr.At(b.front()), ref.At(t1)), 1e-12);
  EXPECT_LT(D(cr.At(b.back()), ref.At(t2)), 1e-12);
  EXPECT_LT(GeoGap(cr, b.front(), b.back(), ref, t1, t2), kTol[0]);
}

// Flag 2 drops a short start part: the copy starts on the next break.
TEST_F(GeneralCopyTest, FlagTwoMovesAShortEndOntoTheBreak) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  int st = 0;
  YCrv* c = Copy(src, 2, 1.0 - 0.01, 3.5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Breaks(c), (std::vector<double>{1, 2, 3, 3.5}));
  EXPECT_LT(MaxGap(RefOf(c), ref, 1, 3.5), 1e-12);
}

// Extension needs degree 3: a quadratic with a short end fails.
TEST_F(GeneralCopyTest, QuadraticWithShortEndFails) {
  FreeShape s;
  s.m = 2;
  s.unimlt = 1;
  s.brk = {0, 1, 2, 3};
  s.cp = {0, 0, 0, 0.3, 0.4, 0, 0.7, 0.3, 0, 1.0, 0.6, 0, 1.4, 0.5, 0};
  YCrv* src = Free(s);
  int st = 0;
  EXPECT_EQ(Copy(src, 1, 0.5, 2.0 + 0.005, &st), nullptr);
  EXPECT_EQ(st, -30);
  // The plain cut of the same range works.
  YCrv* c = Copy(src, 0, 0.5, 2.005, &st);
  EXPECT_EQ(st, 0);
  EXPECT_LT(MaxGap(RefOf(c), RefOf(s), 0.5, 2.005), 1e-12);
}

// Nothing to merge at the probe break (ntime 0): on a rational
// Bezier-segmented curve whose next segment is shorter than ten tolerances
// the probe falls on that segment's end, a break of multiplicity m. The
// deformed segment is still assembled with the rest, the break keeps its
// multiplicity and the rest is the curve itself.
TEST_F(GeneralCopyTest, NothingToMergeKeepsTheBreak) {
  // A tangent-continuous cubic through five junctions, made rational with
  // weights 1 at the junctions and others between; segment 2 (1 .. 2) is
  // about 0.05 long.
  const FreeShape g = bctest::Cubic(
      {{0, 0, 0}, {0.3, 0.05, 0}, {0.35, 0.06, 0}, {1.0, 0.5, 0}, {1.4, 0.6, 0}},
      {{0.1, 0.02, 0}, {0.017, 0.0034, 0}, {0.017, 0.0034, 0}, {0.15, 0.05, 0}, {0.13, 0.03, 0}},
      {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4});
  FreeShape s = g;
  s.rat = YRAT;
  s.homo = YNO;
  s.cp.clear();
  for (std::size_t k = 0; k < g.cp.size() / 3; ++k) {
    for (int c = 0; c < 3; ++c) s.cp.push_back(g.cp[3 * k + c]);
    s.cp.push_back(k % 3 == 0 ? 1.0 : (k % 3 == 1 ? 1.2 : 0.9));
  }
  YCrv* src = Free(s);
  const Ref ref = RefOf(s);
  const double t1 = 1.0 - 0.02, t2 = 3.0 + 0.01;
  ASSERT_LT(D(ref.At(t1), ref.At(1.0)), kTol[0]);
  ASSERT_LT(D(ref.At(3.0), ref.At(t2)), kTol[0]);
  ASSERT_LT(D(ref.At(1.0), ref.At(2.0)), 10 * kTol[0]);
  int st = 0;
  YCrv* c = Copy(src, 1, t1, t2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const std::vector<double> b = Breaks(c);
  const Ref cr = RefOf(c);
  ASSERT_GE(b.size(), 3u);
  EXPECT_DOUBLE_EQ(b[1], 2.0);
  EXPECT_EQ(MultAt(c, 1), 3);
  EXPECT_LT(D(cr.At(b.front()), ref.At(t1)), 1e-12);
  EXPECT_LT(D(cr.At(b.back()), ref.At(t2)), 1e-12);
  EXPECT_LT(D(cr.At(2.0), ref.At(2.0)), 1e-12);
  EXPECT_LT(GeoGap(cr, b.front(), b.back(), ref, t1, t2), kTol[0]);
  // The mirror at the far end: the short end part after break 2 is taken
  // up by the segment 1 .. 2, whose probe falls on its start, a break of
  // multiplicity m: nothing is merged there either.
  const double u2 = ChordParam(ref, 2.0, 1, 0.5 * kTol[0]);
  c = Copy(src, 1, 0.5, u2, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const std::vector<double> b2 = Breaks(c);
  const Ref cr2 = RefOf(c);
  ASSERT_EQ(b2.size(), 3u);
  EXPECT_DOUBLE_EQ(b2[0], 0.5);
  EXPECT_DOUBLE_EQ(b2[1], 1.0);
  EXPECT_EQ(MultAt(c, 1), 3);
  EXPECT_LT(MaxGap(cr2, ref, 0.5, 1.0), 1e-12);
  EXPECT_LT(D(cr2.At(b2.back()), ref.At(u2)), 1e-12);
  EXPECT_LT(GeoGap(cr2, 1.0, b2.back(), ref, 1.0, u2), kTol[0]);
}

// ---------------------------------------------------------------------------
// Periodic curves
// ---------------------------------------------------------------------------

TEST_F(GeneralCopyTest, WholePeriodFromABreakComesBackPeriodic) {
  Ref ref;
  YCrv* src = PeriodicCubic(&ref);
  int st = 0;
  YCrv* c = Copy(src, 0, 2.0, 8.0, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->form, YPERIODIC);
  const std::vector<double> b = Breaks(c);
  EXPECT_DOUBLE_EQ(b.front(), 2.0);
  EXPECT_DOUBLE_EQ(b.back(), 8.0);
  // The seam keeps the curve's own multiplicity.
  EXPECT_EQ(MultAt(c, 0), 1);
  const Ref cr = RefOf(c);
  for (int i = 0; i <= 48; ++i) {
    const double t = 2.0 + 6.0 * i / 48;
    const double tw = t >= 6.0 ? t - 6.0 : t;
    EXPECT_LT(D(cr.At(t), ref.At(tw)), 1e-9) << t;
  }
}

TEST_F(GeneralCopyTest, WholePeriodInsideASegmentComesBackPeriodic) {
  Ref ref;
  YCrv* src = PeriodicCubic(&ref);
  int st = 0;
  YCrv* c = Copy(src, 0, 2.5, 8.5, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->bcrv_p->crv_exp_p->form, YPERIODIC);
  const std::vector<double> b = Breaks(c);
  EXPECT_DOUBLE_EQ(b.front(), 2.5);
  EXPECT_DOUBLE_EQ(b.back(), 8.5);
  EXPECT_EQ(MultAt(c, 0), 2);
  // The knots the set-up put in at 3 and 8 are out again.
  ASSERT_EQ(b.size(), 8u);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(MultAt(c, i), 1) << i;
  const Ref cr = RefOf(c);
  for (int i = 0; i <= 48; ++i) {
    const double t = 2.5 + 6.0 * i / 48;
    const double tw = t >= 6.0 ? t - 6.0 : t;
    EXPECT_LT(D(cr.At(t), ref.At(tw)), 1e-9) << t;
  }
}

TEST_F(GeneralCopyTest, RationalWholePeriodComesBackPeriodic) {
  const Vec q = {1, 0, 0, 0.5, 0.85, 0.1, -0.5, 0.85, 0, -1, 0, -0.1, -0.5, -0.85, 0, 0.5, -0.85, 0.1};
  const Vec wq = {1, 1.3, 0.8, 1.1, 0.9, 1.2};
  Ref ref;
  ref.m = 3;
  ref.p3 = q;
  ref.w = wq;
  for (int i = 0; i < 9; ++i) ref.p3.push_back(q[i]);
  for (int i = 0; i < 3; ++i) ref.w.push_back(wq[i]);
  for (int j = -3; j <= 9; ++j) ref.knot.push_back(j);
  const Vec brk = {0, 1, 2, 3, 4, 5, 6};
  const std::vector<std::int32_t> mult(7, 1);
  YCrv* src = nullptr;
  ASSERT_EQ(ygfc02(3, 3, 6, brk.data(), mult.data(), 9, ref.p3.data(), ref.w.data(), 1, kTol, &src),
            0);
  crvs_.push_back(src);
  for (double t0 : {2.0, 2.5}) {
    int st = 0;
    YCrv* c = Copy(src, 0, t0, t0 + 6.0, &st);
    ASSERT_EQ(st, 0);
    ASSERT_NE(c, nullptr);
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    EXPECT_EQ(e->form, YPERIODIC);
    EXPECT_EQ(e->rat, YRAT);
    EXPECT_EQ(e->homo, YNO);
    const Ref cr = RefOf(c);
    for (int i = 0; i <= 48; ++i) {
      const double t = t0 + 6.0 * i / 48;
      EXPECT_LT(D(cr.At(t), ref.At(t >= 6.0 ? t - 6.0 : t)), 1e-9) << t;
    }
  }
}

TEST_F(GeneralCopyTest, RangeAcrossTheSeamIsUnwrapped) {
  Ref ref;
  YCrv* src = PeriodicCubic(&ref);
  for (int flag = 0; flag <= 1; ++flag) {
    int st = 0;
    YCrv* c = Copy(src, flag, 4.5, 7.5, &st);
    ASSERT_EQ(st, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->bcrv_p->crv_exp_p->form, YPERIODIC);
    const std::vector<double> b = Breaks(c);
    EXPECT_DOUBLE_EQ(b.front(), 4.5);
    EXPECT_DOUBLE_EQ(b.back(), 7.5);
    const Ref cr = RefOf(c);
    for (int i = 0; i <= 30; ++i) {
      const double t = 4.5 + 3.0 * i / 30;
      const double tw = t >= 6.0 ? t - 6.0 : t;
      EXPECT_LT(D(cr.At(t), ref.At(tw)), 1e-9) << t;
    }
  }
}

// The case lines and the size of the end move go to the snap output.
TEST_F(GeneralCopyTest, CaseLinesAreTraced) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n66394\n");
  int st = 0;
  Copy(src, 1, 1.0 - 0.01, 3.5, &st);
  Copy(src, 1, 0.5, 3.5, &st);
  std::string all;
  for (const std::string& l : cap.Stop()) all += l + "\n";
  EXPECT_EQ(st, 0);
  EXPECT_NE(all.find("---nseg 微小＋ｊ１"), std::string::npos) << all;
  EXPECT_NE(all.find("--- 外挿延長＋局所変形 変位量："), std::string::npos) << all;
  EXPECT_NE(all.find("---nseg 十分＋ｊ１"), std::string::npos) << all;
  EXPECT_NE(all.find("---nseg ｊ２＋十分"), std::string::npos) << all;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

struct SetupOut {
  int short_end = 0, periodic_full = 0, end_mlt = 0, seg1 = 0, seg2 = 0, nocp1 = 0, nocp2 = 0,
      ext_num = 0;
  double p1[4], p2[4], wp1[3], wp2[3], brk1[2], brk2[2], cp1[16], cp2[16];
  double dist1 = 0, dist2 = 0;
};

class SetupTest : public GeneralCopyTest {
 protected:
  int Run(YCrv** c, double* t1, double* t2, int flag, SetupOut* u) {
    return ydcvF60(c, t1, t2, flag, 1e-10, kTol, &u->short_end, &u->periodic_full, &u->end_mlt,
                   u->p1, u->p2, u->wp1, u->wp2, &u->seg1, &u->seg2, u->brk1, u->brk2, &u->nocp1,
                   &u->nocp2, u->cp1, u->cp2, &u->ext_num, &u->dist1, &u->dist2);
  }
};

TEST_F(SetupTest, EndSegmentsBecomeBezierSegments) {
  const FreeShape s = C2Cubic();
  YCrv* c = WmPCpyCvC(nullptr, Free(s));
  double t1 = 1.5, t2 = 3.5;
  SetupOut u;
  ASSERT_EQ(Run(&c, &t1, &t2, 0, &u), 0);
  crvs_.push_back(c);
  EXPECT_EQ(MultAt(c, 1), 3);
  EXPECT_EQ(MultAt(c, 4), 3);
  EXPECT_EQ(u.seg1, 2);
  EXPECT_EQ(u.seg2, 4);
  EXPECT_EQ(u.ext_num, 3);
  EXPECT_LT(MaxGap(RefOf(c), RefOf(s), 0, 5), 1e-12);
  // nocp1 is the curve point at brk[1], nocp2 the one at brk[4].
  const double* cp = c->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  EXPECT_LT(D({cp[3 * u.nocp1], cp[3 * u.nocp1 + 1], cp[3 * u.nocp1 + 2]}, RefOf(s).At(1)), 1e-12);
  EXPECT_LT(D({cp[3 * u.nocp2], cp[3 * u.nocp2 + 1], cp[3 * u.nocp2 + 2]}, RefOf(s).At(4)), 1e-12);
}

TEST_F(SetupTest, SnapsMovesAndMarksShortParts) {
  const FreeShape s = C2Cubic();
  YCrv* src = Free(s);
  {
    YCrv* c = WmPCpyCvC(nullptr, src);
    double t1 = 2.0 + 1e-11, t2 = 3.5;
    SetupOut u;
    EXPECT_EQ(Run(&c, &t1, &t2, 0, &u), 0);
    crvs_.push_back(c);
    EXPECT_EQ(t1, 2.0);
  }
  {
    YCrv* c = WmPCpyCvC(nullptr, src);
    double t1 = 1.0 - 0.01, t2 = 3.0 + 0.01;
    SetupOut u;
    EXPECT_EQ(Run(&c, &t1, &t2, 1, &u), 0);
    crvs_.push_back(c);
    EXPECT_EQ(u.short_end, 3);
  }
  {
    YCrv* c = WmPCpyCvC(nullptr, src);
    double t1 = 1.0 - 0.01, t2 = 3.5;
    SetupOut u;
    EXPECT_EQ(Run(&c, &t1, &t2, 2, &u), 0);
    crvs_.push_back(c);
    EXPECT_EQ(t1, 1.0);
    const Ref ref = RefOf(s);
    EXPECT_NEAR(u.dist1, D(ref.At(1.0), ref.At(2.0)), 1e-12);
  }
}

TEST_F(SetupTest, RangeAcrossTheSeamUnwrapsTheWorkCurve) {
  Ref ref;
  YCrv* c = WmPCpyCvC(nullptr, PeriodicCubic(&ref));
  double t1 = 4.5, t2 = 7.5;
  SetupOut u;
  ASSERT_EQ(Run(&c, &t1, &t2, 0, &u), 0);
  crvs_.push_back(c);
  EXPECT_EQ(u.periodic_full, 0);
  EXPECT_DOUBLE_EQ(t2, 7.5);
  EXPECT_EQ(Breaks(c), (std::vector<double>{4, 5, 6, 7, 8}));
  EXPECT_EQ(u.ext_num, 4);
  const Ref cr = RefOf(c);
  for (int i = 0; i <= 40; ++i) {
    const double t = 4.0 + 4.0 * i / 40;
    EXPECT_LT(D(cr.At(t), ref.At(t >= 6.0 ? t - 6.0 : t)), 1e-12) << t;
  }
}

TEST_F(SetupTest, WholePeriodOnABreakSetsTheSeamMultiplicity) {
  Ref ref;
  YCrv* c = WmPCpyCvC(nullptr, PeriodicCubic(&ref));
  double t1 = 2.0, t2 = 8.0;
  SetupOut u;
  ASSERT_EQ(Run(&c, &t1, &t2, 0, &u), 0);
  crvs_.push_back(c);
  EXPECT_EQ(u.periodic_full, 1);
  EXPECT_EQ(u.end_mlt, 1);
  EXPECT_DOUBLE_EQ(t2, 8.0);
  EXPECT_NE(c->bcrv_p->crv_exp_p->form, YPERIODIC);
}

// ---------------------------------------------------------------------------
// Segment primitives
// ---------------------------------------------------------------------------

TEST_F(GeneralCopyTest, ExtrapolationKeepsTheOldEnds) {
  const double cp[16] = {0, 0, 0, 1, 1, 2, 0, 2, 2, 1, 1, 0.5, 3, 0, 0.5, 1};
  double out[16];
  ASSERT_EQ(zefcE00(4, 3, cp, 1.5, 1e-8, out), 0);
  // Homogeneous Bernstein sums: the old end at 1 / 1.5, the old start at 0.
  auto hom = [](const double* q, double u) {
    std::vector<double> r(4, 0.0);
    const double b[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * (1 - u) * (1 - u),
                         3 * u * u * (1 - u), u * u * u};
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) r[k] += b[i] * q[4 * i + k];
    return r;
  };
  std::vector<double> e = hom(out, 1 / 1.5);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(e[k], cp[12 + k], 1e-12);
  ASSERT_EQ(zefcE00(4, 3, cp, -0.5, 1e-8, out), 0);
  e = hom(out, 0.5 / 1.5);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(e[k], cp[k], 1e-12);
  EXPECT_EQ(zefcE00(4, 3, cp, 1 + 1e-9, 1e-8, out), 1);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(out[k], cp[k]);
  // Subdivision at the very end writes nothing.
  double f[16], g[16];
  for (double& x : f) x = -7;
  EXPECT_EQ(ydfcE10(4, 3, cp, 1e-16, f, g), 1);
  EXPECT_EQ(f[0], -7);
  EXPECT_EQ(ydfcE10(5, 3, cp, 0.5, f, g), -1);
  // Subdivision and extrapolation are inverse: the left part at 0.4
  // extrapolated to 1 / 0.4 is the segment again.
  ASSERT_EQ(ydfcE10(4, 3, cp, 0.4, f, g), 0);
  ASSERT_EQ(zefcE00(4, 3, f, 1 / 0.4, 1e-8, out), 0);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(out[k], cp[k], 1e-12);
}

TEST_F(GeneralCopyTest, EndDeformationMeetsPointAndDerivative) {
  const double cp[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
  const double p[3] = {3.2, 0.1, 0}, v[3] = {3, -3, 0};
  double work[12], mod[4], disp = 0;
  EXPECT_EQ(zmfcE0(3, 3, 2, cp, 0, 1, 1, p, v, work, mod, &disp), -1);
  ASSERT_EQ(zmfcE0(3, 3, 3, cp, 0, 2, 1, p, v, work, mod, &disp), 0);
  // The new neighbour gives the derivative v over the interval 0 .. 2.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(3 * (p[k] - mod[k]) / 2, v[k], 1e-12);
  // The largest displacement is at least the end move.
  EXPECT_GE(disp, std::sqrt(0.2 * 0.2 + 0.1 * 0.1) - 1e-12);
  // A pure end move of length 2 with the neighbour in place: 2, not more.
  const double v0[3] = {3, -3, 0};
  const double p2[3] = {3, 2, 0};
  double cpq[12];
  std::memcpy(cpq, cp, sizeof cpq);
  // Neighbour chosen so that the new neighbour equals the old one.
  cpq[6] = p2[0] - v0[0] / 3;
  cpq[7] = p2[1] - v0[1] / 3;
  ASSERT_EQ(zmfcE0(3, 3, 3, cpq, 0, 1, 1, p2, v0, work, mod, &disp), 0);
  EXPECT_NEAR(disp, 2.0, 1e-12);
}

TEST_F(GeneralCopyTest, PartOfOneSegment) {
  const FreeShape s = RationalCubic();
  YCrv* src = Free(s);
  YCrv* c = WmPCpyCvC(nullptr, src);
  crvs_.push_back(c);
  // The first segment as Bezier points: split at 1 with the knot routine.
  ASSERT_EQ(ymfc00(&crvs_.back(), 1.0, kTol), 0);
  c = crvs_.back();
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  Vec icp(e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->bspl_cp_p + 16);
  zbbs92(0, 4, 4, icp.data(), icp.data());
  const double brk[2] = {0, 1};
  const Ref ref = RefOf(s);
  V3 a = ref.At(0), b = ref.At(1);
  double p1[4] = {a[0], a[1], a[2], 1}, p2[4] = {b[0], b[1], b[2], 1};
  double work[32], ocp[16];
  const double whole[2] = {0, 1};
  ASSERT_EQ(ydcvE60(c, icp.data(), brk, p1, p2, whole, work, kTol, ocp), 0);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(ocp[k], icp[k], 1e-15);
  const double big[2] = {D(a, b), 0};
  EXPECT_EQ(ydcvE60(c, icp.data(), brk, p1, p2, whole, work, big, ocp), -4);
}

// The merge of a segment that was not deformed at all: all m knots come
// out and the break is gone.
TEST_F(GeneralCopyTest, MergeOfAnUndeformedSegmentRemovesTheBreak) {
  const FreeShape s = C2Cubic();
  YCrv* c = WmPCpyCvC(nullptr, Free(s));
  crvs_.push_back(c);
  // Break 2 raised to 3 and a new break at 2.5 inside the segment 2 .. 3:
  // the segment 2 .. 2.5 is a Bezier segment, and the curve runs through
  // 2.5 as one polynomial.
  ASSERT_EQ(ymfc00(&crvs_.back(), 2.0, kTol), 0);
  ASSERT_EQ(ymfc00(&crvs_.back(), 2.5, kTol), 0);
  c = crvs_.back();
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  const int first = MultAt(c, 1) + MultAt(c, 2);  // segment 3 starts here
  std::vector<double> cp(3 * (e->ncp + 4 * 3 + 1), 0.0);
  std::memcpy(cp.data(), e->bspl_ary_p->bspl_cp_p + 3 * first, sizeof(double) * 12);
  int ncp = 0, nsg = 0;
  std::vector<double> brk(e->nsgm + 5);
  std::vector<std::int32_t> mlt(e->nsgm + 5);
  ASSERT_EQ(ydcvE63(c, 2.0, 5.0, 1, first, 2, 3, cp.data(), &ncp, &nsg, brk.data(), mlt.data()),
            0);
  // 2, 2.5, 3, 4, 5 with 2.5 merged away.
  ASSERT_EQ(nsg, 3);
  EXPECT_EQ(brk[0], 2.0);
  EXPECT_EQ(brk[1], 3.0);
  EXPECT_EQ(mlt[1], 1);
  Ref r;
  r.m = 3;
  r.p3.assign(cp.begin(), cp.begin() + 3 * ncp);
  r.knot = evaltest::ClampedKnots(3, Vec(brk.begin(), brk.begin() + nsg + 1), 0, mlt);
  EXPECT_LT(MaxGap(r, RefOf(s), 2.0, 5.0), 1e-12);
  // The far end: the same segment as the last one of the result.
  std::memcpy(cp.data(), e->bspl_ary_p->bspl_cp_p + 3 * first, sizeof(double) * 12);
  ASSERT_EQ(ydcvE63(c, 2.5, 0.0, 0, first, 4, 3, cp.data(), &ncp, &nsg, brk.data(), mlt.data()),
            0);
  // 0, 1, 2, 2.5: nothing after the segment, so nothing to merge there.
  EXPECT_EQ(nsg, 3);
  EXPECT_EQ(brk[nsg], 2.5);
  r.p3.assign(cp.begin(), cp.begin() + 3 * ncp);
  r.knot = evaltest::ClampedKnots(3, Vec(brk.begin(), brk.begin() + nsg + 1), 0, mlt);
  EXPECT_LT(MaxGap(r, RefOf(s), 0.0, 2.5), 1e-12);
}

}  // namespace
