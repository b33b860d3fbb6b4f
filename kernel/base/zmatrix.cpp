// General matrix arithmetic of the kernel: product, inverse by scaled
// partial pivoting and determinant. Untraced; they only return a status.
// The inverse and the determinant take work areas only for large sizes.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

int zqmx02(int l, int m, const double* A, int m2, int n, const double* B, double* C) {
  if (l < 1) return -1;
  if (m < 1) return -2;
  if (m2 < 1) return -3;
  if (n < 1) return -4;
  if (m != m2) return -5;
  for (int i = 0; i < l; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < m; ++k) s += A[i * m + k] * B[k * n + j];
      C[i * n + j] = s;
    }
  }
  return 0;
}

namespace {

// Sizes up to which the inverse and the determinant need no work area.
constexpr int kZInvLocalMax = 10;
constexpr int kZDetLocalMax = 4;

// Inverts the n x n matrix M in place: scaled partial pivoting by rows,
// then inversion of the factors and the column interchanges undone.
// piv holds n ints, s and t n doubles each. 0; -2 singular.
int zqmxInvInPlace(int n, double* M, int* piv, double* s, double* t) {
  auto at = [M, n](int i, int j) -> double& { return M[static_cast<std::size_t>(i) * n + j]; };

  // Row scales: reciprocal of the largest magnitude (0 for a zero row).
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) {
      const double a = std::fabs(at(i, j));
      if (a > big) big = a;
    }
    s[i] = big > 0.0 ? 1.0 / big : 0.0;
  }

  // Factorisation.
  for (int k = 0; k < n; ++k) {
    int r = k;
    double best = std::fabs(at(k, k)) * s[k];
    for (int i = k + 1; i < n; ++i) {
      const double c = std::fabs(at(i, k)) * s[i];
      if (c > best) {
        best = c;
        r = i;
      }
    }
    if (!(best > kZDblMin)) return -2;
    piv[k] = r;
    if (r != k) {
      for (int j = 0; j < n; ++j) {
        const double w = at(r, j);
        at(r, j) = at(k, j);
        at(k, j) = w;
      }
      const double w = s[r];
      s[r] = s[k];
      s[k] = w;
    }
    const double d = 1.0 / at(k, k);
    at(k, k) = d;
    for (int i = k + 1; i < n; ++i) at(i, k) *= d;
    for (int i = k + 1; i < n; ++i) {
      const double mik = at(i, k);
      for (int j = k + 1; j < n; ++j) at(i, j) -= mik * at(k, j);
    }
  }

  // Inversion of the factors; the trailing block k+1.. is already inverted.
  // s now serves as w.
  double* w = s;
  for (int k = n - 2; k >= 0; --k) {
    for (int j = k + 1; j < n; ++j) {
      double sum = 0.0;
      for (int q = k + 1; q < n; ++q) sum += at(q, k) * at(j, q);
      w[j] = -sum;
    }
    for (int q = k + 1; q < n; ++q) t[q] = at(k, q);
    const double d = at(k, k);
    for (int j = k + 1; j < n; ++j) at(j, k) = w[j];
    double tw = 0.0;
    for (int q = k + 1; q < n; ++q) tw += t[q] * w[q];
    at(k, k) = (1.0 - tw) * d;
    for (int j = k + 1; j < n; ++j) {
      double sum = 0.0;
      for (int q = k + 1; q < n; ++q) sum += at(q, j) * t[q];
      at(k, j) = -sum * d;
    }
  }

  // Undo the interchanges on the columns.
  for (int k = n - 2; k >= 0; --k) {
    const int r = piv[k];
    if (r == k) continue;
    for (int i = 0; i < n; ++i) {
      const double v = at(i, k);
      at(i, k) = at(i, r);
      at(i, r) = v;
    }
  }
  return 0;
}

}  // namespace

int zqmx03(int n, const double* mat, double* matinv) {
  if (n <= 0) return 0;
  const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  if (matinv != mat) std::memmove(matinv, mat, nn * sizeof(double));

  if (n <= kZInvLocalMax) {
    int piv[kZInvLocalMax];
    double s[kZInvLocalMax];
    double t[kZInvLocalMax];
    return zqmxInvInPlace(n, matinv, piv, s, t);
  }

  // Two arrays of n doubles and n pivot indices: 20 n bytes.
  const std::int64_t bytes = static_cast<std::int64_t>(n) * (2 * sizeof(double) + sizeof(int));
  if (bytes > INT32_MAX) return -10;
  void* wk = WmAllcWk(WmSizAry(bytes, 1));
  if (wk == nullptr) return -10;
  double* s = static_cast<double*>(wk);
  double* t = s + n;
  int* piv = reinterpret_cast<int*>(t + n);
  const int sts = zqmxInvInPlace(n, matinv, piv, s, t);
  WmFreeWk(wk);
  return sts;
}

int zfMtxApply(int n, const double* a, double* ainv) { return zqmx03(n, a, ainv); }

int zqMtxDet(int n, const double* mat, double* det_p) {
  if (n <= 0) return -1;
  const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  double local[kZDetLocalMax * kZDetLocalMax];
  void* wk = nullptr;
  double* w = local;
  if (n > kZDetLocalMax) {
    const std::int64_t bytes = static_cast<std::int64_t>(nn) * sizeof(double);
    if (bytes > INT32_MAX) return -10;
    wk = WmAllcWk(WmSizAry(bytes, 1));
    if (wk == nullptr) return -10;
    w = static_cast<double*>(wk);
  }
  std::memcpy(w, mat, nn * sizeof(double));
  auto at = [w, n](int i, int j) -> double& { return w[static_cast<std::size_t>(i) * n + j]; };

  double sign = 1.0;
  bool singular = false;
  for (int p = 0; p < n; ++p) {
    int c = p;
    double best = std::fabs(at(p, p));
    for (int j = p + 1; j < n; ++j) {
      const double a = std::fabs(at(p, j));
      if (a > best) {
        best = a;
        c = j;
      }
    }
    if (!(best > kZDblMin)) {
      singular = true;
      break;
    }
    if (c != p) {
      for (int i = p; i < n; ++i) {
        const double v = at(i, p);
        at(i, p) = at(i, c);
        at(i, c) = v;
      }
      sign = -sign;
    }
    for (int l = p + 1; l < n; ++l) {
      const double f = at(p, l) / at(p, p);
      for (int i = p; i < n; ++i) at(i, l) -= at(i, p) * f;
    }
  }

  double det = 0.0;
  if (!singular) {
    det = sign;
    for (int i = 0; i < n; ++i) det *= at(i, i);
  }
  *det_p = det;
  if (wk != nullptr) WmFreeWk(wk);
  return 0;
}
