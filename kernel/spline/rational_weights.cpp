// Weights of rational curves and surfaces: control points multiplied by
// and divided by their weights, and the quotient rule that turns the
// derivatives of a homogeneous curve or patch into Cartesian ones.
#include <cmath>
#include <cstring>

#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

int zbbs92(int mode, int dim, int npts, const double* src, double* dst) {
  if ((mode != 0 && mode != 1) || dim < 1) return -1;
  for (int i = 0; i < npts; ++i) {
    const double* p = src + static_cast<long>(i) * dim;
    double* q = dst + static_cast<long>(i) * dim;
    const double w = p[dim - 1];
    const bool keep = mode == 1 && std::fabs(w) < 1e-16;
    for (int c = 0; c < dim - 1; ++c) q[c] = keep ? p[c] : p[c] * w;
    q[dim - 1] = w;
  }
  return 0;
}

int zbbs93(int dim, int npts, const double* src, double* dst) {
  if (dim < 1) return -1;
  for (int i = 0; i < npts; ++i) {
    const double* p = src + static_cast<long>(i) * dim;
    double* q = dst + static_cast<long>(i) * dim;
    const double w = p[dim - 1];
    const bool keep = std::fabs(w) < 1e-16;
    for (int c = 0; c < dim - 1; ++c) q[c] = keep ? p[c] : p[c] / w;
    q[dim - 1] = w;
  }
  return 0;
}

int zsRatMulW(int mode, int hdim, int count, const double* in, double* out) {
  return zbbs92(mode, hdim, count, in, out);
}

int zsRatDivW(int hdim, int count, const double* in, double* out) {
  return zbbs93(hdim, count, in, out);
}

int zsRatDivDer(int dim, int nder, const double* src, double* dst,
                std::int32_t* binom) {
  const double w = src[dim - 1];
  if (std::fabs(w) < 1e-16) return -1;
  if (dst != src) std::memmove(dst, src, sizeof(double) * dim * (nder + 1));
  const double rw = 1.0 / w;
  const int nc = dim - 1;
  for (int c = 0; c < nc; ++c) dst[c] *= rw;
  binom[0] = 1;
  for (int j = 1; j <= nder; ++j) {
    // Row j of the binomial triangle from row j - 1, in place.
    binom[j] = 1;
    for (int i = j - 1; i >= 1; --i) binom[i] += binom[i - 1];
    double* row = dst + j * dim;
    for (int i = j; i >= 1; --i) {
      const double f = binom[i] * src[i * dim + dim - 1];
      const double* lower = dst + (j - i) * dim;
      for (int c = 0; c < nc; ++c) row[c] -= f * lower[c];
    }
    for (int c = 0; c < nc; ++c) row[c] *= rw;
  }
  return 0;
}

int zsRatDivDer2(int dim, int nder, const double* src, double* dst,
                 std::int32_t* binom) {
  using yspl::TriIdx;
  const double w = src[dim - 1];
  if (std::fabs(w) < 1e-16) return -1;
  if (dst != src) std::memmove(dst, src, sizeof(double) * dim * yspl::TriCount(nder));
  const double rw = 1.0 / w;
  const int nc = dim - 1;
  for (int c = 0; c < nc; ++c) dst[c] *= rw;
  // Rows 0..nder of the binomial triangle, row k from index k(k + 1)/2.
  for (int k = 0; k <= nder; ++k) {
    std::int32_t* row = binom + k * (k + 1) / 2;
    row[0] = 1;
    row[k] = 1;
    for (int i = 1; i < k; ++i) row[i] = binom[(k - 1) * k / 2 + i - 1] + binom[(k - 1) * k / 2 + i];
  }
  auto C = [binom](int n, int k) { return binom[n * (n + 1) / 2 + k]; };
  // Weight derivative of u-order i and v-order l.
  auto W = [src, dim](int i, int l) { return src[TriIdx(i, l) * dim + dim - 1]; };
  for (int J = 1; J <= nder; ++J) {
    for (int b = 0; b <= J; ++b) {
      const int a = J - b;
      double* e = dst + TriIdx(a, b) * dim;
      for (int l = 1; l <= b; ++l) {
        const double f = C(b, l) * W(0, l);
        const double* s = dst + TriIdx(a, b - l) * dim;
        for (int c = 0; c < nc; ++c) e[c] -= f * s[c];
      }
      for (int i = 1; i <= a; ++i) {
        for (int l = 0; l <= b; ++l) {
          const double f = static_cast<double>(C(a, i)) * C(b, l) * W(i, l);
          const double* s = dst + TriIdx(a - i, b - l) * dim;
          for (int c = 0; c < nc; ++c) e[c] -= f * s[c];
        }
      }
      for (int c = 0; c < nc; ++c) e[c] *= rw;
    }
  }
  return 0;
}
