// One Bezier segment of a Bezier-segmented curve: point and derivatives by
// de Casteljau from the nearer end, and the power form of a cubic segment
// with its evaluation. Untraced; on the innermost evaluation path.
#include <cstddef>
#include <cstdint>

#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"

namespace {
// Degrees below this use stack scratch; higher ones a work area.
constexpr int kZPolyStackPts = 30;
}  // namespace

int zqPolyPnt(int dim, int deg, const double* cp, double u, int nder, double* out) {
  if (deg < 0 || nder < 0) return -1;

  double stack[kZPolyStackPts * 3];
  void* wk = nullptr;
  double* Q = stack;
  if (deg >= kZPolyStackPts) {
    if (deg >= INT32_MAX / static_cast<int>(3 * sizeof(double))) return -10;
    wk = WmAllcWk(WmSizAry(static_cast<std::int64_t>(deg + 1) * 3, sizeof(double)));
    if (wk == nullptr) return -10;
    Q = static_cast<double*>(wk);
  }

  // First level, out of place; the list runs from the nearer end.
  double t, s;
  if (u < 0.5) {
    for (int j = 0; j < deg; ++j) {
      const double* p0 = cp + 3 * j;
      const double* p1 = p0 + 3;
      for (int c = 0; c < 3; ++c) Q[3 * j + c] = p0[c] + u * (p1[c] - p0[c]);
    }
    for (int c = 0; c < 3; ++c) Q[3 * deg + c] = cp[3 * deg + c];
    t = u;
    s = 1.0 / (1.0 - u);
  } else {
    for (int j = 0; j < deg; ++j) {
      const double* p0 = cp + 3 * j;
      const double* p1 = p0 + 3;
      double* q = Q + 3 * (deg - 1 - j);
      for (int c = 0; c < 3; ++c) q[c] = p0[c] + u * (p1[c] - p0[c]);
    }
    for (int c = 0; c < 3; ++c) Q[3 * deg + c] = cp[c];
    t = 1.0 - u;
    s = -1.0 / u;
  }

  // Later levels in place: Q becomes the polygon from C(u) to the nearer end.
  for (int m = deg - 1; m >= 1; --m) {
    for (int i = 0; i < m; ++i) {
      double* q0 = Q + 3 * i;
      const double* q1 = q0 + 3;
      for (int c = 0; c < 3; ++c) q0[c] += t * (q1[c] - q0[c]);
    }
  }

  for (int c = 0; c < 3; ++c) out[c] = Q[c];

  // Derivatives: forward differences at the start of that polygon.
  const int top = nder < deg ? nder : deg;
  double fac = 1.0;
  for (int k = 1; k <= top; ++k) {
    for (int j = top; j >= k; --j) {
      for (int c = 0; c < 3; ++c) Q[3 * j + c] -= Q[3 * (j - 1) + c];
    }
    fac *= static_cast<double>(deg - k + 1) * s;
    for (int c = 0; c < 3; ++c) out[3 * k + c] = fac * Q[3 * k + c];
  }
  for (int k = deg + 1; k <= nder; ++k) {
    for (int c = 0; c < 3; ++c) out[3 * k + c] = 0.0;
  }
  if (dim == 2) {
    for (int k = 0; k <= nder; ++k) out[3 * k + 2] = 0.0;
  }
  if (wk != nullptr) WmFreeWk(wk);
  return 0;
}

int zsCubBezPow(int dim, const double* cp, int k, double* coef) {
  if (k < 1) return -1;
  const double* p = cp + static_cast<std::size_t>(9) * (k - 1);
  const int nc = dim < 3 ? dim : 3;
  for (int c = 0; c < 3; ++c) {
    if (c >= nc) {
      coef[c] = coef[3 + c] = coef[6 + c] = coef[9 + c] = 0.0;
      continue;
    }
    const double p0 = p[c], p1 = p[3 + c], p2 = p[6 + c], p3 = p[9 + c];
    coef[c] = p0;
    coef[3 + c] = 3.0 * (p1 - p0);
    coef[6 + c] = 3.0 * (p2 - 2.0 * p1 + p0);
    coef[9 + c] = p3 - 3.0 * p2 + 3.0 * p1 - p0;
  }
  return 0;
}

int zsCubPowVal(int dim, const double* coef, double u, int nder, double* out) {
  const double* a0 = coef;
  const double* a1 = coef + 3;
  const double* a2 = coef + 6;
  const double* a3 = coef + 9;
  for (int c = 0; c < 3; ++c) {
    out[c] = a0[c] + u * (a1[c] + u * (a2[c] + u * a3[c]));
    if (nder >= 1) out[3 + c] = a1[c] + u * (2.0 * a2[c] + 3.0 * a3[c] * u);
    if (nder >= 2) out[6 + c] = 2.0 * a2[c] + 6.0 * a3[c] * u;
    if (nder >= 3) out[9 + c] = 6.0 * a3[c];
  }
  for (int k = 4; k <= nder; ++k) {
    for (int c = 0; c < 3; ++c) out[3 * k + c] = 0.0;
  }
  if (dim == 2) {
    for (int k = 0; k <= nder; ++k) out[3 * k + 2] = 0.0;
  }
  return (u >= 0.0 && u <= 1.0) ? 0 : 1;
}
