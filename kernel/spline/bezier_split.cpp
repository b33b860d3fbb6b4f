// Splitting one Bezier segment of a free curve at a relative parameter and
// extrapolating it beyond an end, both by de Casteljau's construction.
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

int zdfc10(int dim, int m, const double* cp, double t, double* f_cp, double* b_cp) {
  BDG_TRACE(61187, "zdfc10");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("m", "%d", m);
    if (m >= 0) Bdgsnp("cp", "E", cp, 3 * (m + 1), 3);
    BdgSnpVal("t", "%26.20E", t);
  }
  if ((dim != 2 && dim != 3) || m < 1) {
    BdgErrSts(-1);
    return -1;
  }
  if (t <= 1e-15 || t >= 1.0 - 1e-15) return 1;
  // Scratch of m points: on the stack up to degree 10.
  double stack[3 * 10];
  double* w = stack;
  if (m > 10) {
    // A size that does not fit the allocator's count is refused as memory.
    const std::int64_t bytes = static_cast<std::int64_t>(m) * 24;
    w = bytes > INT32_MAX ? nullptr : static_cast<double*>(WmAllcWk(WmSizAry(bytes, 1)));
    if (w == nullptr) {
      BdgErrSts(-10);
      return -10;
    }
  }
  const double s = 1.0 - t;
  for (int c = 0; c < dim; ++c) {
    f_cp[c] = cp[c];
    b_cp[3 * m + c] = cp[3 * m + c];
    for (int i = 0; i < m; ++i) w[3 * i + c] = s * cp[3 * i + c] + t * cp[3 * (i + 1) + c];
    f_cp[3 + c] = w[c];
    b_cp[3 * (m - 1) + c] = w[3 * (m - 1) + c];
    for (int j = 2; j <= m; ++j) {
      for (int i = 0; i <= m - j; ++i) w[3 * i + c] = s * w[3 * i + c] + t * w[3 * (i + 1) + c];
      f_cp[3 * j + c] = w[c];
      b_cp[3 * (m - j) + c] = w[3 * (m - j) + c];
    }
  }
  if (m > 10) WmFreeWk(w);
  if (snap) {
    BdgSnpVal("status", "%d", 0);
    Bdgsnp("f_cp", "E", f_cp, 3 * (m + 1), 3);
    Bdgsnp("b_cp", "E", b_cp, 3 * (m + 1), 3);
  }
  return 0;
}

namespace {

// De Casteljau steps in place on the output: backward (t < 0) gives the
// segment over t .. 1, forward (t > 1) the segment over 0 .. t. Each step
// reads a neighbour that the same pass has not overwritten yet.
void Extrapolate(int dim, int m, double t, double* p) {
  const int nc = dim == 2 ? 2 : 3;
  const double s = 1.0 - t;
  for (int c = 0; c < nc; ++c) {
    if (t < 0.0) {
      for (int r = 0; r < m; ++r) {
        for (int k = 0; k <= m - 1 - r; ++k) p[3 * k + c] = s * p[3 * k + c] + t * p[3 * (k + 1) + c];
      }
    } else {
      for (int r = 0; r < m; ++r) {
        for (int k = m; k >= r + 1; --k) p[3 * k + c] = s * p[3 * (k - 1) + c] + t * p[3 * k + c];
      }
    }
  }
}

// The common body of zefcM0 and zefc00 (dead band eps, 0 for zefcM0).
int ExtendSegment(bool snap, int dim, int m, const double* cpi_p, double t_ext, double eps,
                  double* cpo_p) {
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("m", "%d", m);
    if (m >= 0 && cpi_p != nullptr) Bdgsnp("cpi_p", "E", cpi_p, 3 * (m + 1), 3);
    BdgSnpVal("t_ext", "%26.20E", t_ext);
  }
  if (m < 0 || m > 100000000 || cpo_p == nullptr || cpi_p == nullptr) {
    if (snap) BdgSnpVal("status", "%d", -9);
    BdgErrSts(-9);
    return -9;
  }
  const int n = 3 * (m + 1);
  if (cpo_p != cpi_p) {
    for (int i = 0; i < n; ++i) cpo_p[i] = cpi_p[i];
  }
  int status = 1;
  if (t_ext < -eps || t_ext > 1.0 + eps) {
    Extrapolate(dim, m, t_ext, cpo_p);
    status = 0;
  }
  if (snap) {
    Bdgsnp("cpo_p", "E", cpo_p, n, 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

}  // namespace

int zefcM0(int dim, int m, const double* cpi_p, double t_ext, double* cpo_p) {
  BDG_TRACE(67003, "zefcM0");
  const int st = ExtendSegment(bdg_trc.snapping(), dim, m, cpi_p, t_ext, 0.0, cpo_p);
  return st == 1 ? 0 : st;
}

int zefc00(int dim, int m, const double* cpi_p, double t_ext, double eps, double* cpo_p) {
  BDG_TRACE(66100, "zefc00");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("eps", "%26.20E", eps);
  return ExtendSegment(snap, dim, m, cpi_p, t_ext, eps, cpo_p);
}
