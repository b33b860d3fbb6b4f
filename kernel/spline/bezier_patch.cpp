// One non-rational Bezier patch given by its own control net: point and
// partial derivatives by de Casteljau from the nearer end in each
// direction, derivatives from forward differences of the sub-patch nets.
#include <cstring>

#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

using DeCasteljau = int (*)(int, const double*, int, double, double*);

// The routine of each end: 0 from the start (x < 0.5), 1 from the end.
constexpr DeCasteljau kEndRoutine[2] = {zsBezPatchVal_01, zsBezPatchVal_02};

// Forward differences of orders 1..K of the points pts[0..K] (3 doubles,
// stride points apart), step d leaving the d-th difference in entry d.
// Calls back each(d) after step d.
template <typename Each>
void ForwardDiffs(double* pts, int stride, int K, Each each) {
  for (int d = 1; d <= K; ++d) {
    for (int s = K; s >= d; --s) {
      double* p = pts + 3 * s * stride;
      const double* q = p - 3 * stride;
      for (int c = 0; c < 3; ++c) p[c] -= q[c];
    }
    each(d);
  }
}

void Put(double* val, int a, int b, double f, const double* p) {
  double* e = val + 3 * yspl::TriIdx(a, b);
  for (int c = 0; c < 3; ++c) e[c] = f * p[c];
}

}  // namespace

int zsBezPatchVal_01(int n, const double* pts, int stride, double x, double* out) {
  for (int i = 0; i < n; ++i) {
    const double* p0 = pts + 3 * i * stride;
    const double* p1 = p0 + 3 * stride;
    for (int c = 0; c < 3; ++c) out[3 * i + c] = p0[c] + x * (p1[c] - p0[c]);
  }
  std::memcpy(out + 3 * n, pts + 3 * n * stride, sizeof(double) * 3);
  for (int lvl = n - 1; lvl >= 1; --lvl) {
    for (int j = 0; j < lvl; ++j) {
      for (int c = 0; c < 3; ++c) out[3 * j + c] += x * (out[3 * (j + 1) + c] - out[3 * j + c]);
    }
  }
  return 0;
}

int zsBezPatchVal_02(int n, const double* pts, int stride, double x, double* out) {
  for (int j = 0; j < n; ++j) {
    const double* p0 = pts + 3 * (n - 1 - j) * stride;
    const double* p1 = p0 + 3 * stride;
    for (int c = 0; c < 3; ++c) out[3 * j + c] = p0[c] + x * (p1[c] - p0[c]);
  }
  std::memcpy(out + 3 * n, pts, sizeof(double) * 3);
  const double y = 1.0 - x;
  for (int lvl = n - 1; lvl >= 1; --lvl) {
    for (int k = 0; k < lvl; ++k) {
      for (int c = 0; c < 3; ++c) out[3 * k + c] += (out[3 * (k + 1) + c] - out[3 * k + c]) * y;
    }
  }
  return 0;
}

int zsBezPatchVal(int m, int n, const double* net, const double* uv, int nder,
                  double* val) {
  if (m < 0 || n < 0 || nder < 0) return -1;
  const int big = m > n ? m : n;
  double col_stack[YS_PATCH_STACK_DEG * 3];
  double net_stack[YS_PATCH_STACK_DEG * YS_PATCH_STACK_DEG * 3];
  double* col = col_stack;
  double* wnet = net_stack;
  void* col_wk = nullptr;
  void* net_wk = nullptr;
  if (big >= YS_PATCH_STACK_DEG) {
    const long pts = big + 1;
    if (pts * pts * 3 * static_cast<long>(sizeof(double)) > 0x7fffffffL) return -10;
    col_wk = WmAllcWk(WmSizAry(static_cast<std::int64_t>(pts) * 3, sizeof(double)));
    net_wk = col_wk != nullptr ? WmAllcWk(WmSizAry(static_cast<std::int64_t>(pts) * pts * 3, sizeof(double)))
                               : nullptr;
    if (net_wk == nullptr) {
      if (col_wk != nullptr) WmFreeWk(col_wk);
      return -10;
    }
    col = static_cast<double*>(col_wk);
    wnet = static_cast<double*>(net_wk);
  }

  const double u = uv[0];
  const double v = uv[1];
  const int eu = u >= 0.5 ? 1 : 0;
  const int ev = v >= 0.5 ? 1 : 0;
  const double fu = eu ? -1.0 / u : 1.0 / (1.0 - u);
  const double fv = ev ? -1.0 / v : 1.0 / (1.0 - v);
  const DeCasteljau ru = kEndRoutine[eu];
  const DeCasteljau rv = kEndRoutine[ev];

  std::memset(val, 0, sizeof(double) * 3 * yspl::TriCount(nder));
  const int row = m + 1;  // points per work row
  for (int r = 0; r <= n; ++r) ru(m, net + 3 * r * row, 1, u, wnet + 3 * r * row);

  // Column 0: the point and the pure v derivatives.
  rv(n, wnet, row, v, col);
  Put(val, 0, 0, 1.0, col);
  const int Kv = nder < n ? nder : n;
  ForwardDiffs(col, 1, Kv, [&](int d) {
    Put(val, 0, d, yspl::FallFact(n, d) * yspl::IntPow(fv, d), col + 3 * d);
  });

  // Columns 1..Ku: u derivatives, then their mixed v derivatives.
  const int Ku = nder < m ? nder : m;
  for (int r = 0; r <= n; ++r) ForwardDiffs(wnet + 3 * r * row, 1, Ku, [](int) {});
  for (int g = 1; g <= Ku; ++g) {
    const double fg = yspl::FallFact(m, g) * yspl::IntPow(fu, g);
    rv(n, wnet + 3 * g, row, v, col);
    Put(val, g, 0, fg, col);
    const int Kl = (nder - g) < n ? (nder - g) : n;
    ForwardDiffs(col, 1, Kl, [&](int l) {
      Put(val, g, l, yspl::FallFact(n, l) * yspl::IntPow(fv, l) * fg, col + 3 * l);
    });
  }

  if (col_wk != nullptr) {
    WmFreeWk(net_wk);
    WmFreeWk(col_wk);
  }
  return 0;
}
