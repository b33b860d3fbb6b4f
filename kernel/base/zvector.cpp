// Vector arithmetic of the kernel: differences, dot products, lengths,
// normalisation, scaling, sums, midpoints, linear combinations, distances
// and cross products. Pure functions on the innermost loops: no trace, no
// allocation. Element i of the inputs is read before element i of the
// output is written, so an output may be one of the inputs.
#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {
// Squared length below which a vector cannot be normalised (length 1e-9).
constexpr double kZUnitMin2 = 1.0e-18;
// Sums of squares inside (kZSumLo, kZSumHi) lost nothing to overflow or
// underflow: their square root is the length as it always was.
constexpr double kZSumLo = 1.0e-290;
constexpr double kZSumHi = 1.0e290;
}  // namespace

double zqVecNorm(int n, const double* v) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  if (s > kZSumLo && s < kZSumHi) return std::sqrt(s);
  double m = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = std::fabs(v[i]);
    if (a > m) m = a;
  }
  if (m == 0.0 || std::isinf(m)) return std::isnan(s) ? s : m;  // NaN when a component is
  double t = 0.0;
  for (int i = 0; i < n; ++i) {
    const double q = v[i] / m;
    t += q * q;
  }
  return m * std::sqrt(t);
}

int zqvt01(int n, const double* a, const double* b, double* out) {
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i) out[i] = a[i] - b[i];
  return 0;
}

int zqvt02(int n, const double* a, const double* b, double* dot) {
  if (n <= 0) return -1;
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += a[i] * b[i];
  *dot = s;
  return 0;
}

int zqvt06(int n, const double* v, double* len) {
  if (n <= 0) return -1;
  *len = zqVecNorm(n, v);
  return 0;
}

int zqvt04(int n, const double* v, double* len, double* unit) {
  if (n <= 0) return -1;
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  if (s >= kZUnitMin2) {
    // A sum that overflowed: the scaled length.
    const double l = s < kZSumHi ? std::sqrt(s) : zqVecNorm(n, v);
    *len = l;
    for (int i = 0; i < n; ++i) unit[i] = v[i] / l;
    return 0;
  }
  *len = 0.0;
  for (int i = 0; i < n; ++i) unit[i] = v[i];
  return -2;
}

int zqVecScale(int n, double s, const double* v, double* out) {
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i) out[i] = s * v[i];
  return 0;
}

int zqVecAdd(int n, const double* a, const double* b, double* out) {
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
  return 0;
}

int zqVecMid(int n, const double* a, const double* b, double* out) {
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i) out[i] = (a[i] + b[i]) / 2.0;
  return 0;
}

int zqVecLinCmb(int n, double s, const double* u, double t, const double* v, double* out) {
  if (n <= 0) return -1;
  for (int i = 0; i < n; ++i) out[i] = s * u[i] + t * v[i];
  return 0;
}

// The threshold is on the distance itself, not on its square.
int zqvt09(int n, const double* a, const double* b, double* dist, double* unit) {
  if (n < 1) return -1;
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = a[i] - b[i];
    unit[i] = d;
    s += d * d;
  }
  const double l = s > kZSumLo && s < kZSumHi ? std::sqrt(s) : zqVecNorm(n, unit);
  *dist = l;
  if (l < 1.0e-18) return 1;
  for (int i = 0; i < n; ++i) unit[i] /= l;
  return 0;
}

int znpp00(int dim, const double* p, const double* q, double* dist) {
  if (dim != 2 && dim != 3) return -1;
  double d[3];
  for (int i = 0; i < dim; ++i) d[i] = p[i] - q[i];
  *dist = zqVecNorm(dim, d);
  return 0;
}

int zqVecCross(const double* a, const double* b, double* out) {
  const double ax = a[0], ay = a[1], az = a[2];
  const double bx = b[0], by = b[1], bz = b[2];
  out[0] = ay * bz - az * by;
  out[1] = az * bx - ax * bz;
  out[2] = ax * by - ay * bx;
  return 0;
}

int zqUnitCross(const double* a, const double* b, double* len, double* unit) {
  double c[3];
  zqVecCross(a, b, c);
  return zqvt04(3, c, len, unit) == 0 ? 0 : 1;
}
