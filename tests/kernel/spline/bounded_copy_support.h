// Shared set-up of the bounded-copy tests: a fixture that frees every curve
// a test makes and checks that no kernel memory is left, test curves built
// from junction points and tangents, and plain references (Bernstein sums
// of a curve's own segments, the distance of a point from a curve by
// sampling refined by golden-section search).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace bctest {

using evaltest::FreeShape;
using evaltest::V3;
using Vec = std::vector<double>;

inline double Binom(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Bernstein sum of m + 1 points (3 doubles each) at u.
inline V3 Bezier(int m, const double* cp, double u) {
  V3 p{0, 0, 0};
  for (int i = 0; i <= m; ++i) {
    const double b = Binom(m, i) * std::pow(u, i) * std::pow(1 - u, m - i);
    for (int k = 0; k < 3; ++k) p[k] += b * cp[3 * i + k];
  }
  return p;
}

inline double Dist(const V3& a, const V3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}
inline double Dist(const double* a, const double* b) {
  return Dist(V3{a[0], a[1], a[2]}, V3{b[0], b[1], b[2]});
}

// A Bezier-segmented curve given by its breaks and points (periodic t
// wrapped into the breaks first).
inline V3 PointOf(int m, const Vec& brk, const double* cp, bool periodic, double t) {
  const int n = static_cast<int>(brk.size()) - 1;
  if (periodic) {
    const double P = brk[n] - brk[0];
    t = brk[0] + std::fmod(t - brk[0], P);
    if (t < brk[0]) t += P;
  }
  int k = 1;
  while (k < n && t > brk[k]) ++k;
  return Bezier(m, cp + 3 * m * (k - 1), (t - brk[k - 1]) / (brk[k] - brk[k - 1]));
}
inline V3 ShapePoint(const FreeShape& s, double t) {
  return PointOf(s.m, s.brk, s.cp.data(), s.form == YPERIODIC, t);
}

// The arrays of a free curve made by the code under test.
struct Copy {
  int m = 0, nsgm = 0, form = 0;
  Vec brk, cp;
  double ts = 0, te = 0;
};
inline Copy Read(const YCrv* c) {
  Copy r;
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  r.m = e->m;
  r.nsgm = e->nsgm;
  r.form = e->form;
  r.brk.assign(e->bspl_ary_p->brk_p, e->bspl_ary_p->brk_p + e->nsgm + 1);
  r.cp.assign(e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->bspl_cp_p + 3 * e->ncp);
  r.ts = c->prm_range_p->ts;
  r.te = c->prm_range_p->te;
  return r;
}
inline V3 CopyPoint(const Copy& c, double t) {
  return PointOf(c.m, c.brk, c.cp.data(), false, t);
}
inline double SegChord(const Copy& c, int k) {
  return Dist(c.cp.data() + 3 * c.m * k, c.cp.data() + 3 * c.m * (k + 1));
}

// Distance of p from the source curve over a .. b: dense samples, then a
// golden-section search around the best one.
inline double DistToShape(const FreeShape& s, const V3& p, double a, double b) {
  const int n = 400;
  int best = 0;
  double bd = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double d = Dist(ShapePoint(s, a + (b - a) * i / n), p);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  double lo = a + (b - a) * std::max(0, best - 1) / n;
  double hi = a + (b - a) * std::min(n, best + 1) / n;
  const double g = 0.6180339887498949;
  for (int it = 0; it < 80; ++it) {
    const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    if (Dist(ShapePoint(s, x1), p) < Dist(ShapePoint(s, x2), p)) {
      hi = x2;
    } else {
      lo = x1;
    }
  }
  return std::min(bd, Dist(ShapePoint(s, 0.5 * (lo + hi)), p));
}

// A cubic through junction points J[k] with leg vectors: segment k runs
// J[k], J[k] + a[k] T[k], J[k+1] - b[k+1] T[k+1], J[k+1] over breaks brk.
// a = b = 1 with equal parameter lengths gives a C1 curve.
inline FreeShape Cubic(const std::vector<V3>& J, const std::vector<V3>& T, const Vec& a,
                      const Vec& b, const Vec& brk, int form = YOPEN) {
  FreeShape s;
  s.m = 3;
  s.unimlt = 3;
  s.form = form;
  s.brk = brk;
  const int n = static_cast<int>(J.size()) - 1;
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c) s.cp.push_back(J[k][c]);
    for (int c = 0; c < 3; ++c) s.cp.push_back(J[k][c] + a[k] * T[k][c]);
    for (int c = 0; c < 3; ++c) s.cp.push_back(J[k + 1][c] - b[k + 1] * T[k + 1][c]);
  }
  for (int c = 0; c < 3; ++c) s.cp.push_back(J[n][c]);
  return s;
}

// An open C1 cubic of four segments over 0 .. 4 (about 12 long).
inline FreeShape OpenC1() {
  return Cubic({{0, 0, 0}, {3, 1, 0}, {6, 0, 1}, {9, -1, 0}, {12, 0, 0}},
               {{1, 0.5, 0}, {1, 0, 0.3}, {1, -0.4, 0}, {1, 0, -0.3}, {1, 0.5, 0}},
               {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4});
}
// The same points with legs 1 and 2 at every inner junction: G1, not C1.
inline FreeShape OpenKinked() {
  return Cubic({{0, 0, 0}, {3, 1, 0}, {6, 0, 1}, {9, -1, 0}, {12, 0, 0}},
               {{1, 0.5, 0}, {0.5, 0, 0.15}, {0.5, -0.2, 0}, {0.5, 0, -0.15}, {1, 0.5, 0}},
               {1, 2, 2, 2, 1}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4});
}
// A closed periodic C1 cubic of four segments over 0 .. 4 (a rounded
// square of side about 6).
inline FreeShape PeriodicC1() {
  return Cubic({{3, 0, 0}, {0, 3, 0.5}, {-3, 0, 0}, {0, -3, -0.5}, {3, 0, 0}},
               {{0, 1.5, 0}, {-1.5, 0, 0}, {0, -1.5, 0}, {1.5, 0, 0}, {0, 1.5, 0}},
               {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, YPERIODIC);
}

// The same closed curve with legs 2 and 1 at every junction, the seam
// included: G1, not C1.
inline FreeShape PeriodicKinked() {
  return Cubic({{3, 0, 0}, {0, 3, 0.5}, {-3, 0, 0}, {0, -3, -0.5}, {3, 0, 0}},
               {{0, 1.0, 0}, {-1.0, 0, 0}, {0, -1.0, 0}, {1.0, 0, 0}, {0, 1.0, 0}},
               {2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, YPERIODIC);
}

// Frees every curve of the test, then checks that nothing of the kernel's
// memory is left.
class BoundedCopyTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : outs_) WmFreeCvC(c);
    outs_.clear();
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    evaltest::EvalTest::TearDown();
  }
  YCrv* Out(YCrv* c) {
    if (c != nullptr) outs_.push_back(c);
    return c;
  }
  std::vector<YCrv*> outs_;
};

}  // namespace bctest
