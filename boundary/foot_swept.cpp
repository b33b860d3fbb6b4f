// Feet on tabulated cylinders and surfaces of revolution whose curve has no
// closed form: a one-parameter Newton search on the generating or profile
// curve, started in eight parts of every Bezier segment of it.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"

using bndfoot::Fail;

namespace {

constexpr double kEps = 1.0e-10;
constexpr int kParts = 8;

// The search range of the curve parameter: the parameter area's range
// widened by two parametric tolerances at each end.
int CurveRange(bool snap, const YBcrv* bcrv, double lo, double hi, const double* tol, double* plo,
               double* phi) {
  if (ybcv00(bcrv, lo, tol, plo) != 0 || ybcv00(bcrv, hi, tol, phi) != 0) {
    return Fail(snap, "ybcv00 でエラー", -30);
  }
  return 0;
}

// Calls search(lower, upper) on every Bezier segment of a free curve clipped
// to [lo, hi] (the end segments widened like the range), or once on the
// whole range; a result of 1 ends the walk.
template <typename Search>
int WalkSegments(const YBcrv* bcrv, double lo, double hi, double plo, double phi, Search search) {
  const double rlo = lo - 2.0 * plo, rhi = hi + 2.0 * phi;
  const YCrvExp* e = bcrv->crv_exp_p;
  if (bcrv->ctyp != YBFCRV || e == nullptr) return search(rlo, rhi);
  const double* brk = e->bspl_ary_p->brk_p;
  for (int k = 0; k < e->nsgm; ++k) {
    double a = brk[k], b = brk[k + 1];
    if (k == 0) a -= 2.0 * plo;
    if (k == e->nsgm - 1) b += 2.0 * phi;
    a = std::fmax(a, rlo);
    b = std::fmin(b, rhi);
    if (a > b) continue;
    const int st = search(a, b);
    if (st != 0) return st;
  }
  return 0;
}

// The one-parameter Newton iteration shared by both kinds. eval(t, f, df)
// evaluates; strict selects |f'| < eps (else <= eps) as a vanishing
// derivative. 0 converged at *t, 1 no foot, negative from eval.
template <typename Eval>
int Newton(double t0, double tl, double th, double eps, bool strict, double* tout, Eval eval) {
  double t = t0, f = 0.0, df = 0.0;
  int st = eval(t, &f, &df);
  if (st != 0) return st;
  bool small_before = false;
  for (int updates = 0;; ++updates) {
    *tout = t;
    const bool flat = strict ? std::fabs(df) < eps : !(std::fabs(df) > eps);
    if (flat) return std::fabs(f) < eps ? 0 : 1;
    const double dt = -f / df;
    if (std::fabs(f) < eps && std::fabs(dt) < eps) {
      if (small_before) return 0;
      small_before = true;
    } else {
      small_before = false;
    }
    if ((t <= tl && dt < 0.0) || (t >= th && dt > 0.0)) return 1;
    if (updates >= 21) return 1;
    t = std::fmin(th, std::fmax(tl, t + dt));
    st = eval(t, &f, &df);
    if (st != 0) return st;
  }
}

}  // namespace

int NSbndyhpsP1_03(const double* point, const YBcrv* bcrv, const double* n, double t, double* f,
                   double* df, double* v) {
  BDG_TRACE(BDG_ID_NSbndyhpsP1_03, "NSbndyhpsP1_03");
  double val[9];
  if (yvcv00(bcrv, t, 2, val) != 0) return Fail(bdg_trc.snapping(), "yvcv00 でエラー", -30);
  const double* c1 = val + 3;
  const double* c2 = val + 6;
  const double d[3] = {val[0] - point[0], val[1] - point[1], val[2] - point[2]};
  const double h = zqDot(3, d, n);
  *v = -h;
  const double w[3] = {d[0] - h * n[0], d[1] - h * n[1], d[2] - h * n[2]};
  const double cn = zqDot(3, c1, n);
  const double cp[3] = {c1[0] - cn * n[0], c1[1] - cn * n[1], c1[2] - cn * n[2]};
  *f = zqDot(3, w, c1);
  *df = zqDot(3, cp, cp) + zqDot(3, w, c2);
  return 0;
}

int NSbndyhpsP1_02(const double* point, const YTbcAtr* atr, double t0, double tl, double th,
                   double eps, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsP1_02, "NSbndyhpsP1_02");
  double v = 0.0, t = t0;
  const int st = Newton(t0, tl, th, eps, false, &t, [&](double x, double* f, double* df) {
    return NSbndyhpsP1_03(point, atr->crv_p->bcrv_p, atr->norm_vec, x, f, df, &v);
  });
  uv[0] = t;
  uv[1] = v;
  return st;
}

int NSbndyhpsP1_01(const double* point, double tl, double th, const YTbcAtr* atr, int ip_flag,
                   const double* ip, const double* tol, int max_num, YSrf* surface,
                   YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP1_01, "NSbndyhpsP1_01");
  const bool snap = bdg_trc.snapping();
  for (int j = 0; j < kParts; ++j) {
    const double l = ((kParts - j) * tl + j * th) / kParts;
    const double h = ((kParts - 1 - j) * tl + (j + 1) * th) / kParts;
    double uv[2];
    int st = NSbndyhpsP1_02(point, atr, (l + h) / 2.0, l, h, kEps, uv);
    if (st < 0) return Fail(snap, "NSbndyhpsP1_02 でエラー", st);
    if (st != 0) continue;
    st = NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
    if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
    if (st == 1) return 1;
  }
  return 0;
}

int NSbndyhpsP1(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP1, "NSbndyhpsP1");
  const bool snap = bdg_trc.snapping();
  const auto* atr = static_cast<const YTbcAtr*>(surface->bsrf_p->attribute_u);
  const YBcrv* bcrv = atr->crv_p->bcrv_p;
  const YParea* pa = surface->parea_p;
  if (pa == nullptr) return BdgFail(snap, "パラメータ領域がない", -30);
  double plo = 0.0, phi = 0.0;
  int st = CurveRange(snap, bcrv, pa->su, pa->eu, tol, &plo, &phi);
  if (st != 0) return st;
  st = WalkSegments(bcrv, pa->su, pa->eu, plo, phi, [&](double a, double b) {
    return NSbndyhpsP1_01(point, a, b, atr, ip_flag, ip, tol, max_num, surface, list);
  });
  if (st < 0) return Fail(snap, "NSbndyhpsP1_01 でエラー", st);
  return 0;
}

int NSbndyhpsP2_03(double rp, double zp, const YBcrv* bcrv, const double* a, const double* axis,
                   double t, double* f, double* df, double* c) {
  BDG_TRACE(BDG_ID_NSbndyhpsP2_03, "NSbndyhpsP2_03");
  double val[9];
  if (yvcv00(bcrv, t, 2, val) != 0) return Fail(bdg_trc.snapping(), "yvcv00 でエラー", -30);
  const double* c1 = val + 3;
  const double* c2 = val + 6;
  const double w[3] = {val[0] - a[0], val[1] - a[1], val[2] - a[2]};
  const double z = zqDot(3, w, axis);
  const double xy[3] = {w[0] - z * axis[0], w[1] - z * axis[1], w[2] - z * axis[2]};
  const double z1 = zqDot(3, c1, axis);
  const double dxy[3] = {c1[0] - z1 * axis[0], c1[1] - z1 * axis[1], c1[2] - z1 * axis[2]};
  double r = 0.0;
  if (zqvt04(3, xy, &r, c) != 0) {
    // The profile point lies on the axis: the radial direction is that of
    // the profile's own radial motion.
    r = 0.0;
    double len = 0.0;
    zqvt04(3, dxy, &len, c);
  }
  double diff[3];
  for (int k = 0; k < 3; ++k) diff[k] = (z - zp) * axis[k] + (r - rp) * c[k];
  *f = zqDot(3, diff, c1);
  if (r > 0.0) {
    const double xd = zqDot(3, xy, dxy);
    *df = (xd * zqDot(3, c1, xy) / (r * r) - zqDot(3, c1, dxy)) * rp / r + zqDot(3, c1, c1) +
          zqDot(3, diff, c2);
    return 0;
  }
  const double c2a = zqDot(3, c2, axis);
  const double c2r[3] = {c2[0] - c2a * axis[0], c2[1] - c2a * axis[1], c2[2] - c2a * axis[2]};
  const double d2 = zqDot(3, dxy, dxy);
  const double dl = std::sqrt(d2);
  const double k = zqDot(3, dxy, c2r) / d2;
  double g[3];
  for (int i = 0; i < 3; ++i) {
    const double dc = (c2r[i] - k * dxy[i]) / dl;
    g[i] = z1 * axis[i] + d2 * c[i] - rp * dc;
  }
  *df = zqDot(3, c1, g) + zqDot(3, diff, c2);
  return 0;
}

int NSbndyhpsP2_02(double rp, double zp, const double* e, const YRvlAtr* atr, double t0,
                   double tl, double th, double eps, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsP2_02, "NSbndyhpsP2_02");
  double c[3] = {0, 0, 0}, t = t0;
  const int st = Newton(t0, tl, th, eps, true, &t, [&](double x, double* f, double* df) {
    return NSbndyhpsP2_03(rp, zp, atr->crv_p->bcrv_p, atr->pnt, atr->rev_vec, x, f, df, c);
  });
  double ang = 0.0;
  if (rp != 0.0) {
    double ac[3];
    zqVecCross(atr->rev_vec, c, ac);
    ang = std::atan2(zqDot(3, e, ac), zqDot(3, e, c));
    if (atr->rlflag != YRIGHT) ang = -ang;
    if (ang < 0.0) ang += 2.0 * kZPi;
  }
  uv[0] = ang;
  uv[1] = t;
  return st;
}

int NSbndyhpsP2_01(double rp, double zp, const double* e, double tl, double th,
                   const YRvlAtr* atr, int ip_flag, const double* ip, const double* tol,
                   int max_num, YSrf* surface, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP2_01, "NSbndyhpsP2_01");
  const bool snap = bdg_trc.snapping();
  const double ne[3] = {-e[0], -e[1], -e[2]};
  for (int j = 0; j < kParts; ++j) {
    const double l = ((kParts - j) * tl + j * th) / kParts;
    const double h = ((kParts - 1 - j) * tl + (j + 1) * th) / kParts;
    const double mid = (l + h) / 2.0;
    double uv[2];
    int st = NSbndyhpsP2_02(rp, zp, e, atr, mid, l, h, kEps, uv);
    if (st < 0) return Fail(snap, "NSbndyhpsP2_02 でエラー", st);
    if (st == 0) {
      if (rp == 0.0) {
        st = NSbndyhpsQ1(surface, 0, 0.0, tol, uv);
        if (st < 0) return Fail(snap, "NSbndyhpsQ1 でエラー", st);
      }
      st = NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
      if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
      if (st == 1 || rp == 0.0) return 1;
    }
    st = NSbndyhpsP2_02(-rp, zp, ne, atr, mid, l, h, kEps, uv);
    if (st < 0) return Fail(snap, "NSbndyhpsP2_02 でエラー", st);
    if (st == 0) {
      st = NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
      if (st < 0) return Fail(snap, "NSbndyhpsP4 でエラー", st);
      if (st == 1) return 1;
    }
  }
  return 0;
}

int NSbndyhpsP2(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP2, "NSbndyhpsP2");
  const bool snap = bdg_trc.snapping();
  const auto* atr = static_cast<const YRvlAtr*>(surface->bsrf_p->attribute_u);
  const YBcrv* bcrv = atr->crv_p->bcrv_p;
  const YParea* pa = surface->parea_p;
  if (pa == nullptr) return BdgFail(snap, "パラメータ領域がない", -30);
  const double d[3] = {point[0] - atr->pnt[0], point[1] - atr->pnt[1], point[2] - atr->pnt[2]};
  const double zp = zqDot(3, atr->rev_vec, d);
  const double radial[3] = {d[0] - zp * atr->rev_vec[0], d[1] - zp * atr->rev_vec[1],
                            d[2] - zp * atr->rev_vec[2]};
  double rp = 0.0, e[3] = {0, 0, 0};
  zqvt04(3, radial, &rp, e);
  if (rp < tol[0]) rp = 0.0;
  double plo = 0.0, phi = 0.0;
  int st = CurveRange(snap, bcrv, pa->sv, pa->ev, tol, &plo, &phi);
  if (st != 0) return st;
  st = WalkSegments(bcrv, pa->sv, pa->ev, plo, phi, [&](double a, double b) {
    return NSbndyhpsP2_01(rp, zp, e, a, b, atr, ip_flag, ip, tol, max_num, surface, list);
  });
  if (st < 0) return Fail(snap, "NSbndyhpsP2_01 でエラー", st);
  return 0;
}
