// Division of a curve range into points whose chords stay within a chord
// tolerance: a free curve is cut into arcs of equal parameter length, each
// arc divided by the count its end tangents and chord ask for. A cubic
// Bezier span with known control points is divided on its Hermite form
// without any curve evaluation.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"

namespace {

enum class Method { kGeneral, kPacket, kBezier, kCubic };

struct Divider {
  int dim;
  const YBcrv* bcrv;
  Method method;
  const double* cp;      // control points of the span (3 doubles each)
  int deg;
  double ts, te;
  double hc[4][3];       // Hermite coefficients of the cubic span
  YvfcPktTbl* tbl;
};

void Unit(int dim, const double* v, double* u) {
  double w[3] = {v[0], v[1], dim == 2 ? 0.0 : v[2]};
  const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  for (int i = 0; i < 3; ++i) u[i] = l > 0.0 ? w[i] / l : 0.0;
}

// Point and unit tangent at t by curve evaluation. 0; negative on failure.
int EvalCurve(Divider* dv, double t, double* p, double* tan) {
  double val[6] = {0, 0, 0, 0, 0, 0};
  const int st = dv->method == Method::kPacket ? yvfcD1(dv->bcrv, dv->tbl, t, 1, -1, val)
                                               : yvcv00(dv->bcrv, t, 1, val);
  if (st < 0) return st;
  for (int i = 0; i < 3; ++i) p[i] = val[i];
  if (tan != nullptr) Unit(dv->dim, val + 3, tan);
  return 0;
}

// Point at t by the method of the call. 0; negative on failure.
int PointAt(Divider* dv, double t, double* p) {
  const double s = (t - dv->ts) / (dv->te - dv->ts);
  if (dv->method == Method::kCubic) {
    for (int i = 0; i < 3; ++i)
      p[i] = dv->hc[0][i] + s * (dv->hc[1][i] + s * (dv->hc[2][i] + s * dv->hc[3][i]));
    return 0;
  }
  if (dv->method == Method::kBezier) {
    double out[3] = {0, 0, 0};
    const int st = zqPolyPnt(3, dv->deg, dv->cp, s, 0, out);
    if (st < 0) return st;
    for (int i = 0; i < 3; ++i) p[i] = out[i];
    return 0;
  }
  return EvalCurve(dv, t, p, nullptr);
}

// Whether ts lies strictly inside the first span or te strictly inside the
// last span of the curve's breaks.
bool CutsEndSpan(const YCrvExp* e, double ts, double te) {
  const double* brk = e->bspl_ary_p->brk_p;
  const int n = e->nsgm;
  return (ts > brk[0] && ts < brk[1]) || (te > brk[n - 1] && te < brk[n]);
}

}  // namespace

int yacpD0(int dim, YCrv* crv, double ts, double te, const double* cp, const double* tol,
           int maxdiv, int* ndiv_p, double* prm, double* pnt) {
  BDG_TRACE(60545, "yacpD0");
  Divider dv{};
  dv.dim = dim;
  dv.bcrv = crv->bcrv_p;
  dv.cp = cp;
  dv.ts = ts;
  dv.te = te;
  dv.method = Method::kGeneral;
  const YBcrv* b = crv->bcrv_p;
  const YCrvExp* e = b->ctyp == YBFCRV ? b->crv_exp_p : nullptr;
  int narc = 1;
  if (e != nullptr) {
    dv.deg = e->m;
    narc = e->m / 2 < 1 ? 1 : e->m / 2;
    if (e->rat == YNRAT && e->m > 3 && e->m <= 30 && e->unimlt == e->m) {
      dv.method = Method::kPacket;
    } else if (cp != nullptr && !CutsEndSpan(e, ts, te) && ykfcD0(e) == 0) {
      dv.method = e->m == 3 ? Method::kCubic : Method::kBezier;
    }
  }
  if (dv.method == Method::kPacket && yvfcD0(3, e->m, 1, &dv.tbl) < 0) {
    dv.tbl = nullptr;
    dv.method = Method::kGeneral;
  }
  auto finish = [&](int st) {
    if (dv.tbl != nullptr) yvfcD2(dv.tbl);
    if (st < 0) BdgErrSts(st);
    return st;
  };

  const double d = (te - ts) / narc;
  const int c = (maxdiv - (narc + 1)) / narc;
  double ptan[3] = {0, 0, 0};
  int n = 0;
  prm[0] = ts;
  if (dv.method == Method::kCubic || dv.method == Method::kBezier) {
    for (int i = 0; i < 3; ++i) pnt[i] = cp[i];
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = cp[3 + i] - cp[i];
    Unit(dim, v, ptan);
    if (dv.method == Method::kCubic) {
      for (int i = 0; i < 3; ++i) {
        const double p0 = cp[i], p1 = cp[3 + i], p2 = cp[6 + i], p3 = cp[9 + i];
        const double ds = 3.0 * (p1 - p0), de = 3.0 * (p3 - p2);
        dv.hc[0][i] = p0;
        dv.hc[1][i] = ds;
        dv.hc[2][i] = 3.0 * (p3 - p0) - 2.0 * ds - de;
        dv.hc[3][i] = 2.0 * (p0 - p3) + ds + de;
      }
    }
  } else {
    EvalCurve(&dv, ts, pnt, ptan);
  }
  n = 1;
  for (int j = 0; j < narc; ++j) {
    const double t0 = ts + j * d;
    const double t1 = j == narc - 1 ? te : t0 + d;
    double ep[3] = {0, 0, 0}, etan[3] = {0, 0, 0};
    if (dv.method == Method::kCubic) {
      const int m = dv.deg;
      double v[3];
      for (int i = 0; i < 3; ++i) {
        ep[i] = cp[3 * m + i];
        v[i] = cp[3 * m + i] - cp[3 * (m - 1) + i];
      }
      Unit(dim, v, etan);
    } else {
      EvalCurve(&dv, t1, ep, etan);
    }
    const double* prev = pnt + 3 * (n - 1);
    int k = 0;
    if (zacl02(dim, prev, ep, ptan, etan, tol[0], &k) < 0) return finish(-9);
    if (k == 1) {
      double len = 0.0, u[3] = {0, 0, 0};
      double a[3] = {ep[0], ep[1], dim == 2 ? 0.0 : ep[2]};
      double bb[3] = {prev[0], prev[1], dim == 2 ? 0.0 : prev[2]};
      const int vst = zqvt09(3, a, bb, &len, u);
      if (vst == 1 || len < 1e-18 || len < 10.0 * tol[0] || zqDot(3, ptan, u) < 0.999 ||
          zqDot(3, u, etan) < 0.999)
        k = 2;
    }
    if (crv->ltyp == YFREE && k < 2) k = 2;
    if (k > c) k = c;
    for (int i = 1; i < k; ++i) {
      const double t = t0 + i * d / k;
      prm[n] = t;
      if (PointAt(&dv, t, pnt + 3 * n) < 0) return finish(-9);
      ++n;
    }
    prm[n] = t1;
    for (int i = 0; i < 3; ++i) pnt[3 * n + i] = ep[i];
    ++n;
    for (int i = 0; i < 3; ++i) ptan[i] = etan[i];
  }
  *ndiv_p = n;
  return finish(0);
}
