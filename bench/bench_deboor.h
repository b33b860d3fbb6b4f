// The benchmarks' own curve evaluation, written apart from the kernel so
// that it can serve as their reference: Cox-de Boor at t of a B-spline of
// degree m with knots k and points of 3 (weights w, or none).
#pragma once

#include <array>
#include <vector>

inline std::array<double, 3> BenchDeBoor(int m, const std::vector<double>& k,
                                         const std::vector<double>& cp,
                                         const std::vector<double>& w, double t) {
  const int ncp = static_cast<int>(cp.size()) / 3;
  int s = m;
  for (int i = m; i < ncp; ++i)
    if (k[i] <= t && k[i] < k[i + 1]) s = i;
  std::vector<double> N(k.size(), 0.0);
  N[s] = 1.0;
  for (int d = 1; d <= m; ++d) {
    std::vector<double> M(k.size(), 0.0);
    for (int i = 0; i + d + 1 < static_cast<int>(k.size()); ++i) {
      double v = 0.0;
      if (k[i + d] > k[i]) v += (t - k[i]) / (k[i + d] - k[i]) * N[i];
      if (k[i + d + 1] > k[i + 1]) v += (k[i + d + 1] - t) / (k[i + d + 1] - k[i + 1]) * N[i + 1];
      M[i] = v;
    }
    N = M;
  }
  std::array<double, 3> p{0, 0, 0};
  double ws = 0.0;
  for (int i = 0; i < ncp; ++i) {
    const double wi = w.empty() ? 1.0 : w[i];
    for (int c = 0; c < 3; ++c) p[c] += N[i] * wi * cp[3 * i + c];
    ws += N[i] * wi;
  }
  for (double& c : p) c /= ws;
  return p;
}
