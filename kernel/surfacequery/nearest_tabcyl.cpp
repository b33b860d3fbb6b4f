// Nearest point on a tabulated cylinder C(u) + v n: u from the nearest
// point of the generating curve seen along n, v from the foot on the
// ruling through C(u).
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr double kNoLimit = 1.0e50;
constexpr double kEndEps = 1.0e-6;

// v - (v . n) n in place.
void Flatten(double* v, const double* n) {
  const double d = zqDot(3, v, n);
  for (int k = 0; k < 3; ++k) v[k] -= d * n[k];
}

int Pass(int st) { return st == -10 ? -10 : -30; }

// u of a circle or ellipse generating curve.
int ConicU(bool snap, const double* point, const YBcrv* bc, const YaPrmRange* rng,
           const double* n, int isw, const double* iuv, const double* tol, double* u_out) {
  const double *center, *bx, *by;
  double a, b;
  if (bc->ctyp == YBCIRCLE) {
    const auto* c = static_cast<const YCirAtr*>(bc->attribute_u);
    center = c->center, bx = c->base_x, by = c->base_y, a = b = c->radius;
  } else {
    const auto* e = static_cast<const YElpAtr*>(bc->attribute_u);
    center = e->center, bx = e->base_x, by = e->base_y, a = e->lradius, b = e->sradius;
  }
  double ts = 0.0, te = kZ2Pi;
  if (rng != nullptr && rng->range_flag == YBND) {
    ts = std::fmin(rng->ts, rng->te);
    te = std::fmax(rng->ts, rng->te);
  }
  int np = 1;
  double t[2] = {0.0, 0.0};
  const int qst = ynpsQ1(point, center, a, b, bx, by, n, tol, &np, t);
  if (snap) {
    BdgSnpVal("n_p", "%d", np);
    Bdgsnp("t", "%f", t, np, np);
  }
  if (qst == 1) {
    *u_out = isw > 0 ? iuv[0] : ts;
    return 1;
  }
  double m[2] = {t[0], t[1]};
  int in[2] = {0, 0};
  for (int i = 0; i < np; ++i) {
    const int st = zbpr00(ts, te, t[i], kZ2Pi, 0, kEndEps, &m[i]);
    if (st < 0) return -9;
    in[i] = st != 3;
  }
  int keep0 = 1, keep1 = np == 2;
  if (np == 2 && in[0] != in[1]) {
    keep0 = in[0];
    keep1 = in[1];
    if (snap) BdgSnpLin(in[0] ? "select t[0] only" : "select t[1] only");
  }
  if (isw <= 0) {
    if (!keep1) {
      *u_out = keep0 ? m[0] : m[1];
      return 0;
    }
    // Both in or both out: the nearer curve point to the point moved into
    // the conic's plane along n.
    double nrm[3], len = 0.0, moved[3] = {point[0], point[1], point[2]}, prm = 0.0;
    zqUnitCross(bx, by, &len, nrm);
    double xp[3];
    if (zxli00(point, n, center, nrm, 1.0e-10, 1.0e-10, xp, &prm) == 0) {
      moved[0] = xp[0], moved[1] = xp[1], moved[2] = xp[2];
    }
    double c0[3], c1[3];
    int st = yvcv00(bc, m[0], 0, c0);
    if (st == 0) st = yvcv00(bc, m[1], 0, c1);
    if (st != 0) return BdgFail(snap, "yvcv00 でエラー", Pass(st));
    double d0 = 0.0, d1 = 0.0;
    for (int k = 0; k < 3; ++k) {
      d0 += (c0[k] - moved[k]) * (c0[k] - moved[k]);
      d1 += (c1[k] - moved[k]) * (c1[k] - moved[k]);
    }
    *u_out = d1 < d0 ? m[1] : m[0];
    if (snap && d1 < d0) BdgSnpLin("select uv2[0]");
    return 0;
  }
  // From a start: each kept candidate within half a turn of the start.
  const double s = iuv[0], lo = s - kZPi, hi = s + kZPi;
  double w[2];
  int at[2] = {0, 0};  // -1 at lo, 1 at hi
  int nk = 0;
  int src[2];
  if (keep0) src[nk++] = 0;
  if (keep1) src[nk++] = 1;
  for (int i = 0; i < nk; ++i) {
    const int st = zbpr00(lo, hi, m[src[i]], kZ2Pi, 0, kEndEps, &w[i]);
    if (st < 0 || st == 3) return -9;
    if (std::fabs(w[i] - lo) <= kEndEps) at[i] = -1;
    else if (std::fabs(w[i] - hi) <= kEndEps) at[i] = 1;
  }
  int win = 0;
  if (nk == 2 && std::fabs(w[1] - s) < std::fabs(w[0] - s)) win = 1;
  double u = w[win];
  if (at[win] != 0) {
    const double dlo = lo < ts ? ts - lo : (lo > te ? lo - te : 0.0);
    const double dhi = hi < ts ? ts - hi : (hi > te ? hi - te : 0.0);
    if (dlo > dhi && at[win] == -1) u += kZ2Pi;
    else if (dlo <= dhi && at[win] == 1) u -= kZ2Pi;
  }
  *u_out = u;
  return 0;
}

// u of a non-rational Bezier-form free curve: the projected control
// points' nearest point to the origin.
int BezierU(bool snap, const double* point, const YCrvExp* e, const double* n, double* u_out) {
  const int ncp = e->m * e->nsgm + 1;
  auto* cp = static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(ncp) * 3, sizeof(double))));
  if (cp == nullptr) return BdgFail(snap, "WmAllcWk でエラー", -10);
  const double* src = e->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < ncp; ++i) {
    for (int k = 0; k < 3; ++k) cp[3 * i + k] = src[3 * i + k] - point[k];
    Flatten(&cp[3 * i], n);
  }
  const double* brk = e->bspl_ary_p->brk_p;
  const double period = e->form == YPERIODIC ? brk[e->nsgm] - brk[0] : 0.0;
  const double origin[3] = {0.0, 0.0, 0.0};
  double dist = kNoLimit, xyz[3];
  double u = brk[0];
  const int st = ynpcQ2(3, origin, e->m, e->nsgm, brk, cp, period, brk[0], brk[e->nsgm],
                        kNoLimit, &dist, &u, xyz);
  if (WmFreeWk(cp) != 0) return BdgFail(snap, "WmFreeWk でエラー", -10);
  *u_out = u;
  return st;
}

// u of any other free curve: a copy with its control points projected.
int NurbsU(bool snap, const double* point, const YCrv* crv, const double* n, const double* tol,
           double* u_out) {
  if (snap) BdgSnpLin("母線はＮＵＲＢＳ");
  YCrv* cp = WmPCpyCvC(nullptr, crv);
  if (cp == nullptr) return BdgFail(-10);
  YCrvExp* e = cp->bcrv_p->crv_exp_p;
  const int stride = e->rat == YRAT && e->homo == YYES ? 4 : (e->rat == YRAT ? 4 : 3);
  double* c = e->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < e->ncp; ++i) {
    double* q = c + stride * i;
    const double w = e->rat == YRAT && e->homo == YYES ? q[3] : 1.0;
    double v[3] = {q[0] / w - point[0], q[1] / w - point[1], q[2] / w - point[2]};
    Flatten(v, n);
    for (int k = 0; k < 3; ++k) q[k] = v[k] * w;
  }
  const double origin[3] = {0.0, 0.0, 0.0};
  double hpnt[3], hdist = 0.0, u = 0.0;
  int hstat = 0;
  const int st = ynpc10(3, origin, cp->bcrv_p, tol, hpnt, &u, &hdist, &hstat);
  if (WmFreeCvC(cp) != 0) return BdgFail(-10);
  if (st < 0) return BdgFail(Pass(st));
  *u_out = u;
  return 0;
}

}  // namespace

int yhpsR1(const double* point, const double* origin, const double* x, const double* y,
           const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_yhpsR1, "yhpsR1");
  const double c = zqDot(3, x, y);
  const double d = 1.0 - c * c;
  if (d < tol[1]) {
    if (bdg_trc.snapping()) BdgSnpLin("ｘ軸とｙ軸の内積が１か－１である。");
    return 1;
  }
  const double p[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  const double a = zqDot(3, p, x), b = zqDot(3, p, y);
  uv[0] = (a - b * c) / d;
  uv[1] = (b - a * c) / d;
  return 0;
}

int ynpsQ1(const double* point, const double* center, double a, double b, const double* x,
           const double* y, const double* norm_vec, const double* tol, int* n_p, double* t) {
  BDG_TRACE(BDG_ID_ynpsQ1, "ynpsQ1");
  double X[3] = {x[0], x[1], x[2]}, Y[3] = {y[0], y[1], y[2]};
  Flatten(X, norm_vec);
  Flatten(Y, norm_vec);
  const double e = zqDot(3, X, X), f = zqDot(3, X, Y), g = zqDot(3, Y, Y);
  const double p = a * a * e - b * b * g, q = 2.0 * a * b * f;
  const double alpha = std::fabs(p) + std::fabs(q) == 0.0 ? 0.0 : std::atan2(q, p) / 2.0;
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  double A[3], B[3];
  for (int k = 0; k < 3; ++k) {
    A[k] = a * ca * X[k] + b * sa * Y[k];
    B[k] = b * ca * Y[k] - a * sa * X[k];
  }
  double aa = 0.0, bb = 0.0, xx[3] = {0, 0, 0}, yy[3] = {0, 0, 0};
  zqvt04(3, A, &aa, xx);
  zqvt04(3, B, &bb, yy);
  int status = 0;
  double dist[2], xyz[6];
  if (aa * 1.0e-10 > bb) {
    double s = 0.0;
    ynpcR31(3, point, center, xx, kNoLimit, dist, &s, xyz);
    s = std::fmax(-aa, std::fmin(aa, s));
    if (s == aa) {
      *n_p = 1, t[0] = 0.0;
    } else if (s == -aa) {
      *n_p = 1, t[0] = kZPi;
    } else {
      *n_p = 2, t[0] = std::acos(s / aa), t[1] = -t[0];
    }
  } else if (aa * 0.9999999999 < bb) {
    *n_p = 1;
    status = ynpcR32(3, point, center, aa, xx, yy, kNoLimit, tol[0], dist, &t[0], xyz);
    if (status != 1) status = 0;
  } else {
    int n = 1;
    ynpcR33(3, point, center, aa, bb, xx, yy, kNoLimit, &n, dist, t, xyz);
    *n_p = n;
  }
  for (int i = 0; i < *n_p; ++i) t[i] += alpha;
  if (bdg_trc.snapping()) Bdgsnp("t", "%f", t, *n_p, *n_p);
  return status;
}

int ynpsP11(const double* point, const YBsrf* bsrf, int isw, const double* iuv,
            const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsP11, "ynpsP11");
  const bool snap = bdg_trc.snapping();
  const auto* atr = static_cast<const YTbcAtr*>(bsrf->attribute_u);
  const YCrv* crv = atr->crv_p;
  const YBcrv* bc = crv->bcrv_p;
  const double* n = atr->norm_vec;
  double dist = 0.0, xyz[3];
  int status = 0;
  double u = 0.0;
  switch (bc->ctyp) {
    case YBLINE: {
      const auto* l = static_cast<const YLinAtr*>(bc->attribute_u);
      status = yhpsR1(point, l->pnt, l->drc_vec, n, tol, uv);
      if (status == 1) {
        ynpcR31(3, point, l->pnt, l->drc_vec, kNoLimit, &dist, &uv[0], xyz);
        uv[1] = 0.0;
      }
      if (snap) Bdgsnp("uv", "%f", uv, 2, 2);
      return status;
    }
    case YBCIRCLE:
    case YBELLIPS:
      status = ConicU(snap, point, bc, crv->prm_range_p, n, isw, iuv, tol, &u);
      if (status < 0) return BdgFail(status);
      break;
    case YBFCRV: {
      const YCrvExp* e = bc->crv_exp_p;
      if (e->rat == YNRAT && e->unimlt == e->m) {
        status = BezierU(snap, point, e, n, &u);
      } else {
        status = NurbsU(snap, point, crv, n, tol, &u);
      }
      if (status < 0) return status;
      break;
    }
    default:
      return BdgFail(snap, "まだサポートしていない型の面です。", -50);
  }
  double c[3];
  const int st = yvcv00(bc, u, 0, c);
  if (st != 0) return BdgFail(snap, "yvcv00 でエラー", Pass(st));
  uv[0] = u;
  ynpcR31(3, point, c, n, kNoLimit, &dist, &uv[1], xyz);
  if (snap) Bdgsnp("uv", "%f", uv, 2, 2);
  return status;
}
