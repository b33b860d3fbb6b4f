// Small vector helpers of the elementary-geometry tests, written apart from
// the kernel's own so that results are checked by independent arithmetic.
#pragma once

#include <cmath>

namespace geotest {

inline double Dot(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double Dist(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(Dot(d, d));
}

inline double Dist2D(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

inline void Cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double Norm(const double* a) { return std::sqrt(Dot(a, a)); }

// Distance of p from the infinite line through a with direction d.
inline double LineDist(const double* p, const double* a, const double* d) {
  const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double c[3];
  Cross(w, d, c);
  return Norm(c) / Norm(d);
}

// Point a + t (b - a).
inline void Lerp(const double* a, const double* b, double t, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + t * (b[i] - a[i]);
}

}  // namespace geotest
