// Point and unit normal of a trimmed surface at a parameter point, with a
// normal taken from the neighbourhood where the surface's own one is
// undefined or unreliable (poles, degenerate sides, weak derivatives).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

// Whether Su and Sv of val (point, Su, Sv) are long enough and far enough
// from parallel for the normal to be their cross product.
bool glbStrong(const double* val) {
  const double* su = val + 3;
  const double* sv = val + 6;
  double a = 0.0, b = 0.0, cc = 0.0, c[3];
  zqvt02(3, su, su, &a);
  zqvt02(3, sv, sv, &b);
  zqVecCross(su, sv, c);
  zqvt02(3, c, c, &cc);
  const double s = a * b <= 1.0e-14 ? 0.0 : cc / (a * b);
  return a >= 1.0e-4 && b >= 1.0e-4 && s >= 1.0e-4;
}

bool glbFinite(const double* a, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(a[i])) return false;
  }
  return true;
}

bool glbNear(const double* p, const double* q) {
  double d[3], dd = 0.0;
  zqvt01(3, p, q, d);
  zqvt02(3, d, d, &dd);
  return dd <= 0.1;
}

}  // namespace

int NSglbCSfPtNrm(const YSrf* srf, const double* uv, int mode, const double* tolA,
                  double* pnt, double* nrm) {
  BDG_TRACE(BDG_ID_NSglbCSfPtNrm, "NSglbCSfPtNrm");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("status =", "%d", st);
    return st;
  };
  double val[9];
  double n[3] = {0.0, 0.0, 0.0};
  const int est = yvsf00(srf->bsrf_p, uv, 1, val, n);
  if (est < 0 || est == 2 || est == 4) return end(-1);
  std::memcpy(pnt, val, 3 * sizeof(double));
  std::memcpy(nrm, n, 3 * sizeof(double));
  if (mode == 0) return end(0);
  if (est == 3) {
    double p[3] = {val[0], val[1], val[2]};
    double pn[3];
    if (NSglbPolNVCal(srf, uv, p, tolA, pn) == 0) {
      std::memcpy(pnt, p, sizeof p);
      std::memcpy(nrm, pn, sizeof pn);
    }
    return end(1);
  }
  if (!glbStrong(val)) {
    double p[3] = {val[0], val[1], val[2]};
    double pn[3];
    if (NSglbPolNVCal(srf, uv, p, tolA, pn) == 0) std::memcpy(nrm, pn, sizeof pn);
    return end(2);
  }
  return end(0);
}

int NSglbPolNVCal(const YSrf* srf, const double* uv, double* pnt, const double* tolA,
                  double* nrm) {
  BDG_TRACE(77768, "NSglbPolNVCal");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) {
      Bdgsnp("prmA", "E", uv, 2, 2);
      Bdgsnp("pntA", "E", pnt, 3, 3);
      Bdgsnp("tolA", "E", tolA, 2, 2);
      if (st == 0) Bdgsnp("nrmA", "E", nrm, 3, 3);
      BdgSnpVal("stat", "%d", st);
    }
    return st;
  };
  double du = 0.0, dv = 0.0;
  if (ybsf01(srf, tolA, &du, &dv) != 0) return end(-3);
  const YBsrf* bs = srf->bsrf_p;
  double step[2] = {0.0, 0.0};
  const double* pole = nullptr;
  YPoleInf* pi = nullptr;
  const bool poled = bs->styp == YBFSRF || bs->styp == YBREVOLUTION || bs->styp == YBCONE ||
                     bs->styp == YBSPHERE;
  if (poled && yibs03(bs, &pi) == 0 && pi != nullptr) {
    const bool us = pi->poleu == YS || pi->poleu == YB;
    const bool ue = pi->poleu == YE || pi->poleu == YB;
    const bool vs = pi->polev == YS || pi->polev == YB;
    const bool ve = pi->polev == YE || pi->polev == YB;
    if (us && glbNear(pnt, pi->str_poleu_xyz)) {
      pole = pi->str_poleu_xyz;
      step[0] = du;
    } else if (ue && glbNear(pnt, pi->end_poleu_xyz)) {
      pole = pi->end_poleu_xyz;
      step[0] = -du;
    } else if (vs && glbNear(pnt, pi->str_polev_xyz)) {
      pole = pi->str_polev_xyz;
      step[1] = dv;
    } else if (ve && glbNear(pnt, pi->end_polev_xyz)) {
      pole = pi->end_polev_xyz;
      step[1] = -dv;
    }
  }
  if (pole == nullptr) {
    // Towards the middle of the parameter area, in both parameters.
    const YParea* pa = srf->parea_p;
    step[0] = uv[0] < 0.5 * (pa->su + pa->eu) ? du : -du;
    step[1] = uv[1] < 0.5 * (pa->sv + pa->ev) ? dv : -dv;
  }
  double at[2] = {uv[0] + step[0], uv[1] + step[1]};
  bool have = false;
  double best[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k <= 30; ++k, at[0] += step[0], at[1] += step[1]) {
    double val[9];
    double n[3];
    const int st = yvsf00(bs, at, 1, val, n);
    if ((st != 0 && st != 3) || !glbFinite(val, 9) || !glbFinite(n, 3)) continue;
    // The last evaluation that gave a normal stands when none is strong.
    std::memcpy(best, n, sizeof n);
    have = true;
    if (glbStrong(val)) break;
  }
  if (!have) return end(-4);
  std::memcpy(nrm, best, sizeof best);
  if (pole != nullptr) std::memcpy(pnt, pole, 3 * sizeof(double));
  return end(0);
}
