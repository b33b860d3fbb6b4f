// Closed plane curves for the crossing tests and the crossing benchmark: a
// uniform cubic B-spline with a plain evaluator of its own, and the kernel
// records of the same geometry with simple knots and in Bezier form.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/base/ykernel.h"
#include "kernel/construct/yconstruct.h"

namespace cspline {

// Closed uniform cubic B-spline of n spans (period n): n control points
// (x, y).
struct Spline {
  int n = 0;
  std::vector<double> d;
  // Point at t by the uniform cubic basis on span floor(t); its derivative
  // in der when asked.
  std::array<double, 2> At(double t, std::array<double, 2>* der = nullptr) const {
    t = std::fmod(t, n);
    if (t < 0) t += n;
    int k = static_cast<int>(t);
    if (k >= n) k = n - 1;
    const double u = t - k, v = 1 - u;
    const double w[4] = {v * v * v / 6, (3 * u * u * u - 6 * u * u + 4) / 6,
                         (-3 * u * u * u + 3 * u * u + 3 * u + 1) / 6, u * u * u / 6};
    const double dw[4] = {-v * v / 2, (9 * u * u - 12 * u) / 6, (-9 * u * u + 6 * u + 3) / 6,
                          u * u / 2};
    std::array<double, 2> p = {0, 0}, dp = {0, 0};
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 2; ++c) {
        p[c] += w[i] * d[2 * ((k + i) % n) + c];
        dp[c] += dw[i] * d[2 * ((k + i) % n) + c];
      }
    if (der != nullptr) *der = dp;
    return p;
  }
};

// n control points on the polar curve r0 + amp cos(lobes th + phase) about
// (cx, cy).
inline Spline Ring(int n, double cx, double cy, double r0, double amp, int lobes, double phase) {
  Spline s;
  s.n = n;
  for (int i = 0; i < n; ++i) {
    const double th = 2 * M_PI * i / n;
    const double r = r0 + amp * std::cos(lobes * th + phase);
    s.d.insert(s.d.end(), {cx + r * std::cos(th), cy + r * std::sin(th)});
  }
  return s;
}

// The record with simple knots: n + 3 points, the last three repeating the
// first three. Null when the maker refuses.
inline YCrv* SimpleKnots(const Spline& s, const double* tol) {
  std::vector<double> cp, brk;
  std::vector<std::int32_t> mlt(s.n + 1, 1);
  for (int i = 0; i <= s.n; ++i) brk.push_back(i);
  for (int i = 0; i < s.n + 3; ++i)
    cp.insert(cp.end(), {s.d[2 * (i % s.n)], s.d[2 * (i % s.n) + 1], 0.0});
  YCrv* c = nullptr;
  ygfc01(2, 3, s.n, brk.data(), mlt.data(), s.n + 3, cp.data(), 1, tol, &c);
  return c;
}

// The same geometry in Bezier form: each span's Bezier points from the
// uniform B-spline points. The seam's tangent legs agree only to rounding,
// which the maker's angle test sees as about 1e-8: tol[1] must allow it.
inline YCrv* BezierForm(const Spline& s, const double* tol) {
  std::vector<double> cp, brk;
  auto P = [&](int i, int c) { return s.d[2 * (i % s.n) + c]; };
  for (int i = 0; i <= s.n; ++i) brk.push_back(i);
  for (int k = 0; k < s.n; ++k) {
    double b[3][2];
    for (int c = 0; c < 2; ++c) {
      b[0][c] = (P(k, c) + 4 * P(k + 1, c) + P(k + 2, c)) / 6;
      b[1][c] = (2 * P(k + 1, c) + P(k + 2, c)) / 3;
      b[2][c] = (P(k + 1, c) + 2 * P(k + 2, c)) / 3;
    }
    for (const auto& v : b) cp.insert(cp.end(), {v[0], v[1], 0.0});
  }
  cp.insert(cp.end(), {cp[0], cp[1], 0.0});
  YCrv* c = nullptr;
  ygfc00(2, 3, s.n, cp.data(), brk.data(), 1, tol, &c);
  return c;
}

}  // namespace cspline
