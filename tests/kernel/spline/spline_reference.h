// Independent references for the spline tests: B-spline basis functions
// and their derivatives by the Cox-de Boor recursion, Bernstein polynomials
// and their derivatives written out plainly, and central differences.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace splref {

// The polynomial piece of span `span` (knot[span-1] <= t < knot[span]) of
// the basis function N_{i,p} and its k-th derivative at t, by the
// Cox-de Boor recursion (0/0 taken as 0). Outside the span the piece is
// continued as a polynomial.
inline double Basis(const std::vector<double>& knot, int span, int i, int p, int k, double t) {
  if (p == 0) return (k == 0 && i == span - 1) ? 1.0 : 0.0;
  const double d1 = knot[i + p] - knot[i];
  const double d2 = knot[i + p + 1] - knot[i + 1];
  double r = 0.0;
  if (k == 0) {
    if (d1 != 0.0) r += (t - knot[i]) / d1 * Basis(knot, span, i, p - 1, 0, t);
    if (d2 != 0.0) r += (knot[i + p + 1] - t) / d2 * Basis(knot, span, i + 1, p - 1, 0, t);
  } else {
    if (d1 != 0.0) r += p / d1 * Basis(knot, span, i, p - 1, k - 1, t);
    if (d2 != 0.0) r -= p / d2 * Basis(knot, span, i + 1, p - 1, k - 1, t);
  }
  return r;
}

// The k-th derivative of the curve sum N_{i,p} P_i (points of dim doubles)
// on span `span`.
inline std::vector<double> Curve(const std::vector<double>& knot, int p, const std::vector<double>& cp,
                                 int dim, int span, int k, double t) {
  std::vector<double> out(dim, 0.0);
  for (int i = span - 1 - p; i <= span - 1; ++i) {
    const double b = Basis(knot, span, i, p, k, t);
    for (int c = 0; c < dim; ++c) out[c] += b * cp[i * dim + c];
  }
  return out;
}

// Rational curve point from 4-double Cartesian points (x, y, z, w).
inline std::vector<double> RatCurve(const std::vector<double>& knot, int p,
                                    const std::vector<double>& cp4, int span, double t) {
  double num[3] = {0, 0, 0};
  double den = 0.0;
  for (int i = span - 1 - p; i <= span - 1; ++i) {
    const double b = Basis(knot, span, i, p, 0, t) * cp4[4 * i + 3];
    for (int c = 0; c < 3; ++c) num[c] += b * cp4[4 * i + c];
    den += b;
  }
  return {num[0] / den, num[1] / den, num[2] / den};
}

inline double Choose(int n, int k) {
  if (k < 0 || k > n) return 0.0;
  const double nk = n - k;
  double r = 1.0;
  for (long i = 1; i <= k; ++i) r = r * (nk + static_cast<double>(i)) / static_cast<double>(i);
  return r;
}

// k-th derivative of the Bernstein polynomial B_{i,n}(u) = C(n,i) u^i (1-u)^(n-i).
inline double Bern(int n, int i, int k, double u) {
  if (i < 0 || i > n) return 0.0;
  if (k == 0) return Choose(n, i) * std::pow(u, i) * std::pow(1.0 - u, n - i);
  if (n == 0) return 0.0;
  return n * (Bern(n - 1, i - 1, k - 1, u) - Bern(n - 1, i, k - 1, u));
}

// Derivative (a in u, b in v) of the tensor Bezier patch of net[r][s]
// (rows r = 0..n across v, points s = 0..m along u, 3 doubles each).
inline std::vector<double> BezPatch(const std::vector<double>& net, int m, int n, int a, int b,
                                    double u, double v) {
  std::vector<double> out(3, 0.0);
  for (int r = 0; r <= n; ++r) {
    const double bv = Bern(n, r, b, v);
    for (int s = 0; s <= m; ++s) {
      const double f = Bern(m, s, a, u) * bv;
      for (int c = 0; c < 3; ++c) out[c] += f * net[3 * (r * (m + 1) + s) + c];
    }
  }
  return out;
}

// k-th derivative (k = 1..3) of f at t by central differences of step h.
inline std::vector<double> CentralDiff(const std::function<std::vector<double>(double)>& f,
                                       double t, double h, int k) {
  const std::vector<double> pm2 = f(t - 2 * h), pm1 = f(t - h), p0 = f(t), pp1 = f(t + h),
                            pp2 = f(t + 2 * h);
  std::vector<double> out(p0.size());
  for (std::size_t c = 0; c < p0.size(); ++c) {
    if (k == 1) out[c] = (-pp2[c] + 8 * pp1[c] - 8 * pm1[c] + pm2[c]) / (12 * h);
    if (k == 2) out[c] = (-pp2[c] + 16 * pp1[c] - 30 * p0[c] + 16 * pm1[c] - pm2[c]) / (12 * h * h);
    if (k == 3) out[c] = (pp2[c] - 2 * pp1[c] + 2 * pm1[c] - pm2[c]) / (2 * h * h * h);
  }
  return out;
}

}  // namespace splref
