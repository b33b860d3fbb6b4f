// Parametric tolerances of surfaces: the steps in u and v that move a
// surface's point by about the distance tolerance, at one parameter pair
// and over the parameter area of a trimmed surface.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

using namespace yeval;

int ybsf00(const YBsrf* bsrf_p, const double* uv, const double* tol, double* utol,
           double* vtol) {
  BDG_TRACE(60471, "ybsf00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpBsrf(bdg_trc.id(), "ybsf00 bsrf snap", bsrf_p, WM_SNP_ALL);
    Bdgsnp("uv", "E", uv, 2, 2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  *utol = 0.0;
  *vtol = 0.0;
  if (!(tol[0] > 0.0)) return Done(snap, -1, "tol[0] is error");
  double val[9];
  const int st = yvsf13(bsrf_p, uv, 1, -1, -1, val);
  if (st < 0) return Done(snap, st == -50 ? -50 : -9, "error in yvsf13");
  const double* su = val + 3;
  const double* sv = val + 6;
  const double d = zqDot(3, su, sv);
  const double a = zqDot(3, su, su);
  const double b = zqDot(3, sv, sv);
  bool done = false;
  if (std::fabs(d) >= 1e-10 && a >= 1e-10 && b >= 1e-10) {
    const double rad = 1.0 - d * d / (a * b);
    const double sn = rad > 0.0 ? std::sqrt(rad) : 0.0;
    if (sn >= 1e-10) {
      *utol = tol[0] / (std::sqrt(a) * sn);
      *vtol = tol[0] / (std::sqrt(b) * sn);
      done = true;
    }
  }
  if (!done) {
    *utol = tol[0] / std::fmax(std::sqrt(a), 1e-10);
    *vtol = tol[0] / std::fmax(std::sqrt(b), 1e-10);
  }
  *utol = std::fmin(*utol, 0.8);
  *vtol = std::fmin(*vtol, 0.8);
  if (snap) {
    BdgSnpVal("utol", "%26.20E", *utol);
    BdgSnpVal("vtol", "%26.20E", *vtol);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int ybsf01(const YSrf* srf_p, const double* tol, double* utol_p, double* vtol_p) {
  BDG_TRACE(60472, "ybsf01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ybsf01 srf snap", srf_p, WM_SNP_ALL);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  *utol_p = 0.0;
  *vtol_p = 0.0;
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr) return Done(snap, -50, "bsrf_p == NULL");
  const YParea* pa = srf_p->parea_p;
  if (pa == nullptr) return Done(snap, -50, "parea_p == NULL");
  if (!(tol[0] > 0.0)) return Done(snap, -1, "tol[0] is error");
  const double u1 = 0.75 * pa->su + 0.25 * pa->eu;
  const double u3 = 0.25 * pa->su + 0.75 * pa->eu;
  const double v1 = 0.75 * pa->sv + 0.25 * pa->ev;
  const double v3 = 0.25 * pa->sv + 0.75 * pa->ev;
  const double pairs[4][2] = {{u1, v1}, {u3, v1}, {u1, v3}, {u3, v3}};
  double ubest = 0.0, vbest = 0.0;
  for (int i = 0; i < 4; ++i) {
    double ut, vt;
    const int st = ybsf00(srf_p->bsrf_p, pairs[i], tol, &ut, &vt);
    if (st != 0) return Done(snap, st, nullptr);
    if (i == 0 || ut < ubest) ubest = ut;
    if (i == 0 || vt < vbest) vbest = vt;
  }
  *utol_p = ubest;
  *vtol_p = vbest;
  if (snap) {
    BdgSnpVal("utol_p", "%26.20E", ubest);
    BdgSnpVal("vtol_p", "%26.20E", vbest);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
