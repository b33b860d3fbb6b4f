// Roots of Bezier functions of degree 1 to 3 on [0, 1]: every sign pattern
// of the control values (zeros included) against a brute-force reference
// (dense sampling refined by bisection), named cases with multiple roots
// and touching extremes, and inputs that must not make the finders loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "kernel/intersect/intersect_internal.h"

namespace {

// f(t) = sum c_k B_k(t), evaluated plainly from the binomial form.
double Bernstein(const std::vector<double>& c, double t) {
  const int n = static_cast<int>(c.size()) - 1;
  const double s = 1.0 - t;
  static const double binom[4][4] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
  double f = 0.0;
  for (int k = 0; k <= n; ++k) {
    double term = c[k] * binom[n][k];
    for (int j = 0; j < k; ++j) term *= t;
    for (int j = k; j < n; ++j) term *= s;
    f += term;
  }
  return f;
}

// Distinct roots in [0, 1] where f changes sign or is exactly zero at a
// sample (simple roots and exact end roots; touching roots are named cases).
std::vector<double> ReferenceRoots(const std::vector<double>& c) {
  const int n = 5000;
  std::vector<double> roots;
  auto add = [&](double r) {
    if (roots.empty() || std::fabs(roots.back() - r) > 1e-7) roots.push_back(r);
  };
  double t0 = 0.0, f0 = Bernstein(c, 0.0);
  if (f0 == 0.0) add(0.0);
  for (int i = 1; i <= n; ++i) {
    const double t1 = static_cast<double>(i) / n;
    const double f1 = i == n ? c.back() : Bernstein(c, t1);
    if (f1 == 0.0) {
      add(t1);
    } else if (f0 != 0.0 && (f0 < 0.0) != (f1 < 0.0)) {
      double lo = t0, hi = t1, flo = f0;
      for (int k = 0; k < 80; ++k) {
        const double mid = 0.5 * (lo + hi);
        const double fm = Bernstein(c, mid);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      add(0.5 * (lo + hi));
    }
    t0 = t1;
    f0 = f1;
  }
  return roots;
}

std::vector<double> Find(const std::vector<double>& c) {
  double roots[8];
  for (double& r : roots) r = -999.0;
  int ns = -1;
  switch (c.size()) {
    case 2: yxccR14_10(c.data(), &ns, roots); break;
    case 3: yxccR14_20(c.data(), &ns, roots); break;
    default: yxccR14_30(c.data(), &ns, roots); break;
  }
  EXPECT_GE(ns, 0);
  EXPECT_LE(ns, 3) << "more roots than slots";
  // The slots past three are never written.
  for (int k = 3; k < 8; ++k) EXPECT_EQ(roots[k], -999.0);
  return std::vector<double>(roots, roots + std::max(0, std::min(ns, 3)));
}

std::string Show(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  for (double x : v) s << x << ' ';
  return s.str();
}

// Every reference root is found, every reported root is a root in [0, 1],
// and the roots ascend.
void CheckAgainstReference(const std::vector<double>& c) {
  SCOPED_TRACE("control values " + Show(c));
  const std::vector<double> got = Find(c);
  const bool all_zero = std::all_of(c.begin(), c.end(), [](double v) { return v == 0.0; });
  if (all_zero) {
    // The function lies on the line: both ends are reported.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], 0.0);
    EXPECT_EQ(got[1], 1.0);
    return;
  }
  double scale = 0.0;
  for (double v : c) scale = std::max(scale, std::fabs(v));
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_GE(got[k], 0.0);
    EXPECT_LE(got[k], 1.0);
    EXPECT_NEAR(Bernstein(c, got[k]), 0.0, 1e-9 * scale) << "root " << got[k];
    if (k > 0) {
      EXPECT_LE(got[k - 1], got[k]);
    }
  }
  for (double r : ReferenceRoots(c)) {
    const bool found = std::any_of(got.begin(), got.end(),
                                   [&](double g) { return std::fabs(g - r) < 1e-8; });
    EXPECT_TRUE(found) << "missed root " << r << "; got " << Show(got);
  }
}

TEST(BezierRootsTest, EverySignPatternAgreesWithSampling) {
  std::mt19937 rng(4101);
  std::uniform_real_distribution<double> mag(0.05, 3.0);
  for (int deg = 1; deg <= 3; ++deg) {
    int patterns = 1;
    for (int k = 0; k <= deg; ++k) patterns *= 3;
    for (int p = 0; p < patterns; ++p) {
      std::vector<int> sign(deg + 1);
      int q = p;
      for (int k = 0; k <= deg; ++k) {
        sign[k] = q % 3 - 1;
        q /= 3;
      }
      const bool all_pos = std::all_of(sign.begin(), sign.end(), [](int s) { return s > 0; });
      const bool all_neg = std::all_of(sign.begin(), sign.end(), [](int s) { return s < 0; });
      // The finders are called only when the values do not all lie strictly
      // on one side.
      if (all_pos || all_neg) continue;
      for (int trial = 0; trial < 12; ++trial) {
        std::vector<double> c(deg + 1);
        for (int k = 0; k <= deg; ++k) c[k] = sign[k] * mag(rng);
        CheckAgainstReference(c);
      }
    }
  }
}

TEST(BezierRootsTest, NamedCases) {
  struct Case {
    const char* name;
    std::vector<double> c;
    std::vector<double> roots;  // expected, ascending
    double tol;
  } cases[] = {
      {"line across", {2, -1}, {2.0 / 3.0}, 1e-15},
      {"line starting on it", {0, 1}, {0.0}, 0},
      {"line ending on it", {-1, 0}, {1.0}, 0},
      {"quadratic two roots", {1, -2, 1}, {(3 - std::sqrt(3.0)) / 6, (3 + std::sqrt(3.0)) / 6},
       1e-14},
      {"quadratic touching at 0.5", {1, -1, 1}, {0.5}, 0},
      {"quadratic double root at 0 listed twice", {0, 0, 1}, {0.0, 0.0}, 0},
      {"quadratic both ends", {0, 1, 0}, {0.0, 1.0}, 0},
      {"quadratic one sign change", {-1, 3, 2}, {}, -1},
      {"cubic two roots", {1, -2, -2, 1}, {}, -1},
      {"cubic three roots", {1, -3, 3, -1}, {}, -1},
      {"cubic ends and middle", {0, 1, -1, 0}, {0.0, 0.5, 1.0}, 1e-15},
      {"cubic touching at 0.5", {3, -1, -1, 3}, {0.5}, 0},
      {"cubic triple root at 0", {0, 0, 0, 1}, {0.0}, 0},
      {"cubic triple root at 1", {1, 0, 0, 0}, {1.0}, 0},
      {"cubic both ends double", {0, 1, 0, 0}, {0.0, 1.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> got = Find(c.c);
    if (c.tol < 0) {
      // Checked against the sampling reference only.
      CheckAgainstReference(c.c);
      continue;
    }
    ASSERT_EQ(got.size(), c.roots.size()) << Show(got);
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.roots[k], c.tol);
  }
  // Two roots symmetric about 0.5 and three roots in ascending order.
  std::vector<double> r = Find({1, -2, -2, 1});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[0] + r[1], 1.0, 1e-12);
  EXPECT_NEAR(Bernstein({1, -2, -2, 1}, r[0]), 0.0, 1e-12);
  r = Find({1, -3, 3, -1});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_LT(r[0], r[1]);
  EXPECT_LT(r[1], r[2]);
  EXPECT_NEAR(r[1], 0.5, 1e-12);
}

TEST(BezierRootsTest, QuadraticEquationKeepsRootsOfTheUnitInterval) {
  struct Case {
    const char* name;
    double a[3];
    std::vector<double> x;
  } cases[] = {
      {"two inside", {0.06, -0.5, 1.0}, {0.2, 0.3}},
      {"small leading term, reciprocal form", {1.0, -4.0, 0.5}, {4.0 - std::sqrt(14.0)}},
      {"one outside", {-0.5, 0.0, 0.5}, {1.0}},
      {"double root", {1.0, -2.0, 1.0}, {1.0}},
      {"no real root", {1.0, 0.0, 1.0}, {}},
      {"linear", {-0.25, 1.0, 0.0}, {0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double det = c.a[1] * c.a[1] - 4.0 * c.a[0] * c.a[2];
    double x[2] = {-9, -9};
    int n = -1;
    yxccR14_02(c.a, det, &n, x);
    ASSERT_EQ(n, static_cast<int>(c.x.size()));
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(x[k], c.x[k], 1e-12);
      EXPECT_NEAR(c.a[0] + c.a[1] * x[k] + c.a[2] * x[k] * x[k], 0.0, 1e-12);
    }
  }
}

TEST(BezierRootsTest, BracketedRootAndEvaluationOfTheCubic) {
  // The evaluation agrees with the Bernstein form and a central difference
  // on both halves of the interval.
  const double c[4] = {0.7, -2.1, 1.3, -0.4};
  const std::vector<double> cv(c, c + 4);
  for (double t : {0.0, 0.1, 0.49, 0.5, 0.77, 1.0}) {
    double f0 = 0.0, f1 = 0.0;
    yxccR14_39(c, t, &f0, &f1);
    EXPECT_NEAR(f0, Bernstein(cv, t), 1e-14);
    const double h = 1e-6;
    EXPECT_NEAR(f1, (Bernstein(cv, t + h) - Bernstein(cv, t - h)) / (2 * h), 1e-7);
  }
  // A bracket whose Newton steps leave it falls back to bisection; the root
  // stays inside the bracket.
  const double flat[4] = {-1.0, 5.0, -5.0, 1.0};
  double fl = 0.0, fu = 0.0, d = 0.0, root = -1.0;
  yxccR14_39(flat, 0.0, &fl, &d);
  yxccR14_39(flat, 1.0, &fu, &d);
  yxccR14_38(flat, 0.0, 1.0, fl, fu, &root);
  EXPECT_GE(root, 0.0);
  EXPECT_LE(root, 1.0);
  EXPECT_NEAR(Bernstein({-1.0, 5.0, -5.0, 1.0}, root), 0.0, 1e-9);
}

TEST(BezierRootsTest, ExtremeValuesEndWithRootsInTheInterval) {
  // Values whose Newton steps stall in floating point: the finders return
  // (the loops are capped) and never report more than three roots.
  const std::vector<std::vector<double>> cases = {
      {1e300, -1e-300, 1e-300, -1e300},
      {1e-300, -1e300, 1e300, -1e-300},
      {-1e-308, 1e-308, 1e-308},
      {1.0, -1e-17, 1e-17, -1.0},
      {1e-12, -1.0, 1.0, 1e-12},
      {-1.0, 1e200, 1e200},
      {5e-324, -5e-324},
  };
  for (const std::vector<double>& c : cases) {
    SCOPED_TRACE(Show(c));
    const std::vector<double> got = Find(c);
    for (double r : got) {
      EXPECT_GE(r, 0.0);
      EXPECT_LE(r, 1.0);
    }
  }
}

}  // namespace
