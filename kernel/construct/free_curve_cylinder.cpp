// The enclosing cylinder of a free curve from the control points that act on
// its range (the curve lies in their convex hull): along the chord of a
// non-rational Bezier-segmented curve, or along the spread of the acting
// control points of any other free curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/cylinder_internal.h"
#include "kernel/construct/ycylinder.h"
#include "kernel/spline/yspline.h"

namespace {


// A bounded range lo .. hi of a periodic curve moved by whole periods to
// start inside brk[0] .. brk[nsgm]. False when the range covers a whole
// period or runs over the seam, so that every control point acts on it.
bool FoldPeriodic(const double* brk, int nsgm, double* lo, double* hi) {
  const double b0 = brk[0], bn = brk[nsgm], T = bn - b0;
  if (!(T > 0.0) || *hi - *lo >= T - 1.0e-10) return false;
  const double k = std::floor((*lo - b0) / T);
  *lo -= k * T;
  *hi -= k * T;
  if (*lo >= bn) {
    *lo -= T;
    *hi -= T;
  }
  return *hi <= bn + 1.0e-10;
}

}  // namespace

int ykcy00_96(YCrv* crv_p, int* first, int* last) {
  BDG_TRACE(60022, "ykcy00_96");
  const YaPrmRange* r = crv_p->prm_range_p;
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  const int m = e->m, nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const int flag = r->range_flag;
  bool has_lo = flag == YBND || flag == YRUBND || flag == YLBND;
  bool has_hi = flag == YBND || flag == YUBND || flag == YRLBND;
  double lo = r->ts, hi = r->te;
  const int dir = yicv01(crv_p);
  if (dir < 0) return BdgFail(-9);
  if (dir == 1) {
    const double v = lo;
    lo = hi;
    hi = v;
    const bool h = has_lo;
    has_lo = has_hi;
    has_hi = h;
  }
  // A range of a periodic curve taken over the seam or beyond the break
  // range is folded first; one that crosses the seam takes every segment.
  if (e->form == YPERIODIC && has_lo && has_hi && !FoldPeriodic(brk, nsgm, &lo, &hi)) {
    has_lo = false;
    has_hi = false;
  }
  *first = 1;
  *last = e->ncp;
  if (has_lo) {
    for (int s = 1; s <= nsgm && brk[s] < lo; ++s) *first += m;
  }
  if (has_hi) {
    for (int s = nsgm - 1; s >= 0 && brk[s] > hi; --s) *last -= m;
  }
  return 0;
}

int ykcy00_06(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(60016, "ykcy00_06");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  const int dim = crv_p->bcrv_p->dim;
  if (e->rat != YNRAT) return BdgFail(snap, "The curve type not support_No1", -50);
  double P0[3], P1[3];
  for (int end = 0; end < 2; ++end) {
    const int st = yvtp00(crv_p, end, end == 0 ? P0 : P1);
    if (st < 0) {
      const char* msg = nullptr;
      if (st == -1) msg = "Data Error at ykcy00_06";
      if (st == -50)
        msg = end == 0 ? "The curve type not support_No2" : "The curve type not support_No3";
      return BdgFail(snap, msg, st);
    }
  }
  int first = 0, last = 0;
  if (ykcy00_96(crv_p, &first, &last) != 0)
    return BdgFail(snap, "ykcy00_06:ykcy00_96 error", -9);
  if (dim == 2) P0[2] = P1[2] = 0.0;
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  auto cpt = [&](int k, double* p) {
    for (int i = 0; i < 3; ++i) p[i] = i < dim ? cp[3 * k + i] : 0.0;
  };
  double L = zqDist3(P1, P0);
  if (L < tol[0]) {
    // A closed or tiny curve: the axis runs to the last control point that
    // stands apart from the start.
    bool found = false;
    for (int k = last - 1; k >= first - 1; --k) {
      double q[3];
      cpt(k, q);
      const double dk = zqDist3(q, P0);
      if (dk >= tol[0]) {
        for (int i = 0; i < 3; ++i) P1[i] = q[i];
        L = dk;
        found = true;
        break;
      }
    }
    if (!found) {
      static const double kX[3] = {1.0, 0.0, 0.0};
      ykcy00_91(dim, P0, kX, tol[0], tol[0], tol, cyl);
      return 0;
    }
  }
  double v[3], u[3], len = 0.0;
  for (int i = 0; i < 3; ++i) v[i] = P1[i] - P0[i];
  if (zqvt04(3, v, &len, u) != 0) return BdgFail(snap, "ykcy00_06:zqvt04 error(1)", -9);
  if (dim == 2) u[2] = 0.0;
  double rho = 0.0;
  for (int k = first - 1; k <= last - 1; ++k) {
    double q[3], F[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0;
    cpt(k, q);
    if (znpiD1(dim, q, u, P0, tol[0], F, &t, &d) != 0)
      return BdgFail(snap, "ykcy00_06:znpiD1 error(1)", -9);
    if (dim == 2) F[2] = 0.0;
    if (d > rho) rho = d;
    if (t < -tol[0]) {
      const double dF = zqDist3(F, P1);
      if (dF > L) {
        L = dF;
        for (int i = 0; i < 3; ++i) P0[i] = F[i];
      }
    } else {
      const double dF = zqDist3(F, P0);
      if (dF > L) {
        L = dF;
        for (int i = 0; i < 3; ++i) P1[i] = F[i];
      }
    }
  }
  double h = L * 0.5;
  if (h < tol[0]) h = tol[0];
  if (rho < tol[0]) rho = tol[0];
  double M[3];
  for (int i = 0; i < 3; ++i) M[i] = (P0[i] + P1[i]) * 0.5;
  ykcy00_91(dim, M, u, rho, h, tol, cyl);
  return 0;
}

int ykcy00N0(YCrv* crv_p, const double tol[2], YCrvCyl* cyl) {
  BDG_TRACE(66562, "ykcy00N0");
  const YBcrv* bc = crv_p->bcrv_p;
  const YCrvExp* e = bc->crv_exp_p;
  const int dim = bc->dim;
  const int m = e->m, nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const int per = yibc02(bc);
  if (per < 0) return BdgFail(-30);
  double si = 0.0, ei = 0.0;
  if (yicv03(crv_p, &si, &ei) != 0) return BdgFail(-30);
  if (per != 0) {
    if (brk[0] + 1.0e-06 > si) si = brk[0];
    if (brk[nsgm] - 1.0e-06 < ei) ei = brk[nsgm];
  } else if (ei - si > brk[nsgm] - brk[0] - 1.0e-06 || !FoldPeriodic(brk, nsgm, &si, &ei)) {
    // Nearly a whole period, or a range over the seam: every control point.
    si = brk[0];
    ei = brk[nsgm];
  }
  int seg = 0, i1 = 0, i2 = 0;
  if (zbbs90(m, nsgm, e->unimlt, brk, e->bspl_ary_p->mlt_p, si, 1, &seg, &i1) != 0 ||
      zbbs90(m, nsgm, e->unimlt, brk, e->bspl_ary_p->mlt_p, ei, -1, &seg, &i2) != 0)
    return BdgFail(-30);
  const int b = i1 - m - 1, en = i2 - 1;
  if (b < 0 || en >= e->ncp || b > en) return BdgFail(-30);
  const bool rat = e->rat == YRAT;
  const bool homo = rat && e->homo == YYES;
  const int w = rat ? 4 : 3;
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  // The point of control point k; false for a weight below 1e-10.
  auto pt = [&](int k, double* p) {
    const double* c = cp + w * k;
    double s = 1.0;
    if (homo) {
      if (c[3] < 1.0e-10) return false;
      s = 1.0 / c[3];
    }
    for (int i = 0; i < 3; ++i) p[i] = i < dim ? c[i] * s : 0.0;
    return true;
  };
  const int f = (b + en) / 2;
  double pb[3], pe[3], pf[3];
  if (!pt(b, pb) || !pt(en, pe) || !pt(f, pf)) return BdgFail(-50);
  double g[3];
  for (int i = 0; i < 3; ++i) g[i] = (pf[i] + pb[i] + pe[i]) / 3.0;
  double u[3] = {1.0, 0.0, 0.0}, v[3], len = 0.0;
  for (int i = 0; i < 3; ++i) v[i] = pb[i] - pe[i];
  if (zqDist3(pb, pe) >= 1.0e-06) {
    zqvt04(3, v, &len, u);
  } else if (zqDist3(pb, pf) >= 1.0e-06) {
    for (int i = 0; i < 3; ++i) v[i] = pb[i] - pf[i];
    zqvt04(3, v, &len, u);
  }
  double tmin = 0.0, tmax = 0.0, dmax = 0.0;
  for (int k = b; k <= en; ++k) {
    double q[3], F[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0;
    if (!pt(k, q)) return BdgFail(-50);
    if (znpiD1(dim, q, u, g, tol[0], F, &t, &d) != 0) return BdgFail(-30);
    if (dim == 2) F[2] = 0.0;
    // The distance as it is: a control point up to tol[0] off the axis
    // still counts.
    d = zqDist3(q, F);
    if (k == b) {
      tmin = tmax = t;
      dmax = d;
    } else {
      if (t < tmin) tmin = t;
      if (t > tmax) tmax = t;
      if (d > dmax) dmax = d;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const bool used = i < 2 || dim == 3;
    cyl->spnt[i] = used ? g[i] + tmin * u[i] : 0.0;
    cyl->epnt[i] = used ? g[i] + tmax * u[i] : 0.0;
  }
  cyl->radius = dmax + tol[0];
  return 0;
}
