// Helpers shared by the sources of the spline layer.
#pragma once

#include <cstdint>

#include "kernel/spline/yspline.h"

namespace yspl {

// Binomial coefficients C(n, k) for n, k = 0..30 (0 when k > n).
struct BinomTable {
  std::int32_t c[YS_MAX_PDEG + 1][YS_MAX_PDEG + 1];
};

constexpr BinomTable MakeBinomTable() {
  BinomTable t{};
  for (int n = 0; n <= YS_MAX_PDEG; ++n) {
    t.c[n][0] = 1;
    for (int k = 1; k <= n; ++k) t.c[n][k] = t.c[n - 1][k - 1] + (k < n ? t.c[n - 1][k] : 0);
  }
  return t;
}

inline constexpr BinomTable kBinom = MakeBinomTable();
static_assert(kBinom.c[30][15] == 155117520);
static_assert(kBinom.c[4][2] == 6 && kBinom.c[3][4] == 0);

// n! / (n - k)!, the factor of the k-th derivative of t^n.
inline double FallFact(int n, int k) {
  double f = 1.0;
  for (int i = 0; i < k; ++i) f *= static_cast<double>(n - i);
  return f;
}

// x to the power k (k >= 0) by repeated products.
inline double IntPow(double x, int k) {
  double p = 1.0;
  for (int i = 0; i < k; ++i) p *= x;
  return p;
}

// Index of the surface entry of u-order a and v-order b.
constexpr int TriIdx(int a, int b) { return (a + b) * (a + b + 1) / 2 + b; }

// Number of entries of the surface derivatives up to total order n.
constexpr int TriCount(int n) { return (n + 1) * (n + 2) / 2; }

// Where t lies on a Bezier-segmented curve: the segment (from 0) searched
// from the nearer end, the local parameter and the factor of the
// derivatives. A periodic t beyond the break range is first wrapped into
// it; a segment shorter than 1e-10 is taken at its start with factor 1.
struct BezLocal {
  int seg;
  double u;
  double scale;
  bool ok;  // false for a periodic curve whose period is not above 0 or t not finite
};
BezLocal LocateBezSeg(int nsgm, const double* brk, bool periodic, int rl_flag, double t);

// Multiplies rows 1..n (3 doubles each) by scale to the row's order.
void ScaleRows3(int n, double scale, double* val);

}  // namespace yspl
