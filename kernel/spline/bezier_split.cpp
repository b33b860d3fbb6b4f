// Splitting one Bezier segment of a free curve at a relative parameter by
// de Casteljau's construction.
#include "base/bdg.h"
#include "kernel/base/wm.h"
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
    w = static_cast<double*>(WmAllcWk(static_cast<std::int32_t>(m * 24)));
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
