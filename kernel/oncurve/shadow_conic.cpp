// Shadows of circles and ellipses on the XY plane: a line segment when the
// plane is seen edge-on (or a circle is tilted so far that its shadow has
// no width), the same curve at z = 0 when the plane is horizontal, and an
// ellipse otherwise; an ellipse whose half-axes agree becomes a circle.
// Arcs keep the same stretch of the curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yuvcurve.h"

namespace {

// Base vectors and half-axes (ra along base_x, rb along base_y) of a
// circle or an ellipse.
void Axes(const YCrv* crv, const double** bx, const double** by, double* ra, double* rb) {
  const YBcrv* bc = crv->bcrv_p;
  if (bc->ctyp == YBCIRCLE) {
    const auto* a = static_cast<const YCirAtr*>(bc->attribute_u);
    *bx = a->base_x, *by = a->base_y, *ra = *rb = a->radius;
  } else {
    const auto* a = static_cast<const YElpAtr*>(bc->attribute_u);
    *bx = a->base_x, *by = a->base_y, *ra = a->lradius, *rb = a->sradius;
  }
}

// The normal base_x x base_y.
int Normal(const YCrv* crv, double* g) {
  const double* bx = nullptr;
  const double* by = nullptr;
  double ra = 0.0, rb = 0.0;
  Axes(crv, &bx, &by, &ra, &rb);
  return zqVecCross(bx, by, g);
}

// Old range mapped onto the new curve: the parameters on it of the shadows
// of the old points at ts and te. 0; -9.
int Remap(YCrv* ncrv, double ts, double te, const double* ps, const double* pe,
          const double* tol) {
  const double itol[2] = {tol[0], 0.1};
  int kind = 0;  // 0 forward, 1 backward, 2 whole forward, 3 whole backward, 4 empty
  if (te > ts + kZ2Pi) kind = 2;
  else if (te < ts - kZ2Pi) kind = 3;
  else if (te == ts) kind = 4;
  else kind = te > ts ? 0 : 1;
  double ts2 = 0.0, te2 = 0.0;
  int tio = 0;
  const double p2s[3] = {ps[0], ps[1], 0.0};
  if (yvcp01(2, ncrv->bcrv_p, p2s, itol, &ts2, &tio) != 0) return -9;
  if (kind == 2) te2 = ts2 + kZ2Pi;
  else if (kind == 3) te2 = ts2 - kZ2Pi;
  else if (kind == 4) te2 = ts2;
  else {
    const double p2e[3] = {pe[0], pe[1], 0.0};
    if (yvcp01(2, ncrv->bcrv_p, p2e, itol, &te2, &tio) != 0) return -9;
    if (te2 > ts2 && kind == 1) te2 -= kZ2Pi;
    else if (te2 < ts2 && kind == 0) te2 += kZ2Pi;
    else if (te2 == ts2 && std::fabs(ts - te) > kZPi) te2 = kind == 0 ? ts2 + kZ2Pi : ts2 - kZ2Pi;
  }
  ncrv->prm_range_p->ts = ts2;
  ncrv->prm_range_p->te = te2;
  return 0;
}

// The old points at the range ends. 0; -9.
int EndPoints(const YCrv* crv, double* ps, double* pe) {
  if (yvcv00(crv->bcrv_p, crv->prm_range_p->ts, 0, ps) != 0) return -9;
  if (yvcv00(crv->bcrv_p, crv->prm_range_p->te, 0, pe) != 0) return -9;
  return 0;
}

// Edge-on shadow of a circle or an ellipse. 1; -9; -10.
int ToLine(YSdwArg* arg, const double* g, const double* center, const double* bx,
           const double* by) {
  const bool snap = BdgCallerSnaps();
  YCrv* line = WmPAlcLinC(nullptr, 1);
  if (line == nullptr) {
    if (snap) BdgSnpLin(" linp alloc error ");
    return -10;
  }
  YBcrv* b = line->bcrv_p;
  auto* atr = static_cast<YLinAtr*>(b->attribute_u);
  b->ctyp = YBLINE;
  b->dim = 2;
  b->prm_form = YPRMEXP;
  b->crv_exp_p = nullptr;
  atr->pnt[0] = center[0];
  atr->pnt[1] = center[1];
  atr->pnt[2] = 0.0;
  const double* dec = std::fabs(by[2]) >= std::fabs(bx[2]) ? by : bx;
  const double v[2] = {dec[2] > 0.0 ? g[1] : -g[1], dec[2] > 0.0 ? -g[0] : g[0]};
  double len = 0.0, u[2] = {0, 0};
  if (zqvt04(2, v, &len, u) != 0) {
    WmFreeCvC(line);
    return -9;
  }
  atr->drc_vec[0] = u[0];
  atr->drc_vec[1] = u[1];
  atr->drc_vec[2] = 0.0;
  line->ltyp = YLSEG;
  line->box_effect = YNEFFECT;
  line->crvpriv_p = nullptr;
  const int st = yfcvC0(arg, line);
  if (st < 0) {
    WmFreeCvC(line);
    return st;
  }
  line->prm_range_p->range_flag = YBND;
  if (WmFreeCvC(*arg->crv_p) != 0) {
    WmFreeCvC(line);
    return -10;
  }
  *arg->crv_p = line;
  return 1;
}

}  // namespace

int y_SdwCir(YSdwArg* arg) {
  BDG_TRACE(61730, "y_SdwCir");
  const bool snap = bdg_trc.snapping();
  const YCrv* crv = *arg->crv_p;
  const auto* c = static_cast<const YCirAtr*>(crv->bcrv_p->attribute_u);
  double g[3];
  if (Normal(crv, g) != 0) return BdgFail(-9);
  if (snap) Bdgsnp("gvec", "%22.16E", g, 3, 3);
  const double r = c->radius;
  int st = 0;
  const bool vertical = std::fabs(g[2]) < 1e-5;
  const bool flat = std::fabs(1.0 - g[2]) < 1e-5 || std::fabs(1.0 + g[2]) < 1e-5;
  if (vertical) {
    st = y_SdwCitoLn(arg, g);
  } else if (flat && arg->tol[0] * arg->tol[0] >= r * r - g[2] * g[2] * r * r) {
    st = y_SdwCitoCi(arg);
  } else {
    const double b = std::cos(kZHalfPi - std::acos(std::sqrt(g[1] * g[1] + g[0] * g[0]))) * r;
    st = b >= arg->tol[0] ? y_SdwCitoEl(arg, g) : y_SdwCitoLn(arg, g);
  }
  if (st < 0) return BdgFail(-9);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int y_SdwCitoLn(YSdwArg* arg, const double* g) {
  BDG_TRACE(61731, "y_SdwCitoLn");
  const auto* c = static_cast<const YCirAtr*>((*arg->crv_p)->bcrv_p->attribute_u);
  const int st = ToLine(arg, g, c->center, c->base_x, c->base_y);
  return st < 0 ? BdgFail(st) : st;
}

int y_SdwEltoLn(YSdwArg* arg, const double* g) {
  BDG_TRACE(61735, "y_SdwEltoLn");
  const auto* e = static_cast<const YElpAtr*>((*arg->crv_p)->bcrv_p->attribute_u);
  const int st = ToLine(arg, g, e->center, e->base_x, e->base_y);
  return st < 0 ? BdgFail(st) : st;
}

int yfcvC0(YSdwArg* arg, YCrv* line) {
  BDG_TRACE(61737, "yfcvC0");
  const YCrv* crv = *arg->crv_p;
  const YBcrv* bc = crv->bcrv_p;
  const double* bx = nullptr;
  const double* by = nullptr;
  double ra = 0.0, rb = 0.0;
  Axes(crv, &bx, &by, &ra, &rb);
  auto* la = static_cast<YLinAtr*>(line->bcrv_p->attribute_u);
  const double a1 = zqDot(3, bx, la->drc_vec);
  const double a2 = zqDot(3, by, la->drc_vec);
  const double th0 = std::fabs(a2) >= 1e-10 ? std::atan2(a2 * rb, a1 * ra) : 0.0;
  const double th[2] = {th0, th0 + kZPi};
  double P[2][3];
  int s[2];
  for (int i = 0; i < 2; ++i) {
    double t = 0.0;
    s[i] = yicv04(crv, th[i], &t);
    if (s[i] < 0) return BdgFail(-9);
    if (yvcv00(bc, s[i] == 0 ? t : th[i], 0, P[i]) != 0) return BdgFail(-9);
  }
  const double* q0 = P[0];
  const double* q1 = P[1];
  double ps[3], pe[3];
  if (crv->prm_range_p->range_flag == YBND) {
    if (EndPoints(crv, ps, pe) != 0) return BdgFail(-9);
    auto d = [](const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
    if (s[0] == 1 && s[1] == 1) {
      q0 = ps, q1 = pe;
    } else if (s[0] == 0 && s[1] == 1) {
      if (d(P[0], pe) >= d(P[0], ps)) q0 = P[0], q1 = pe;
      else q0 = ps, q1 = P[0];
    } else if (s[0] == 1 && s[1] == 0) {
      if (d(P[1], pe) >= d(P[1], ps)) q0 = P[1], q1 = pe;
      else q0 = ps, q1 = P[1];
    }
  }
  auto signed_dist = [&](const double* q) {
    const double w[2] = {q[0] - la->pnt[0], q[1] - la->pnt[1]};
    const double l = std::hypot(w[0], w[1]);
    return w[0] * la->drc_vec[0] + w[1] * la->drc_vec[1] > 0.0 ? l : -l;
  };
  line->prm_range_p->ts = signed_dist(q0);
  line->prm_range_p->te = signed_dist(q1);
  return 0;
}

int y_SdwCitoCi(YSdwArg* arg) {
  BDG_TRACE(61732, "y_SdwCitoCi");
  YCrv* crv = *arg->crv_p;
  static_cast<YCirAtr*>(crv->bcrv_p->attribute_u)->center[2] = 0.0;
  crv->bcrv_p->dim = 2;
  return 0;
}

int y_SdwCitoEl(YSdwArg* arg, const double* g) {
  BDG_TRACE(61733, "y_SdwCitoEl");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = *arg->crv_p;
  const auto* c = static_cast<const YCirAtr*>(crv->bcrv_p->attribute_u);
  YCrv* el = WmPAlcElpC(nullptr, 1);
  if (el == nullptr) return BdgFail(snap, " ellp alloc error ", -10);
  auto fail = [&](int st) {
    WmFreeCvC(el);
    return BdgFail(st);
  };
  YBcrv* b = el->bcrv_p;
  auto* ea = static_cast<YElpAtr*>(b->attribute_u);
  b->ctyp = YBELLIPS;
  b->dim = 2;
  b->prm_form = YRADEXP;
  b->crv_exp_p = nullptr;
  ea->center[0] = c->center[0];
  ea->center[1] = c->center[1];
  ea->center[2] = 0.0;
  double len = 0.0;
  if (std::fabs(g[0]) >= 1e-6) {
    const double v[2] = {-g[1] / g[0], 1.0};
    if (zqvt04(2, v, &len, ea->base_x) != 0) return fail(-9);
  } else {
    ea->base_x[0] = 1.0;
    ea->base_x[1] = 0.0;
  }
  ea->base_x[2] = 0.0;
  const double z[3] = {0.0, 0.0, g[2] >= 0.0 ? 1.0 : -1.0};
  double y[3];
  zqVecCross(z, ea->base_x, y);
  if (zqvt04(2, y, &len, ea->base_y) != 0) return fail(-9);
  ea->base_y[2] = 0.0;
  ea->lradius = c->radius;
  ea->sradius = std::cos(kZHalfPi - std::acos(std::sqrt(g[1] * g[1] + g[0] * g[0]))) * c->radius;
  el->ltyp = crv->ltyp == YCIRCLE ? YELLIPSE : YELPARC;
  el->box_effect = YNEFFECT;
  el->crvpriv_p = nullptr;
  *el->prm_range_p = *crv->prm_range_p;
  if (crv->prm_range_p->range_flag == YBND) {
    double ps[3], pe[3];
    if (EndPoints(crv, ps, pe) != 0) return fail(-9);
    if (Remap(el, crv->prm_range_p->ts, crv->prm_range_p->te, ps, pe, arg->tol) != 0)
      return fail(-9);
  }
  if (WmFreeCvC(crv) != 0) return fail(-10);
  *arg->crv_p = el;
  return 1;
}

int y_SdwEll(YSdwArg* arg) {
  BDG_TRACE(61734, "y_SdwEll");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = *arg->crv_p;
  double g[3];
  if (Normal(crv, g) != 0) return BdgFail(-9);
  if (std::fabs(g[2]) < 1e-5) {
    const int st = y_SdwEltoLn(arg, g);
    if (st != 1) return BdgFail(-9);
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  if (std::fabs(g[2] - 1.0) >= 1e-5 && std::fabs(g[2] + 1.0) >= 1e-5) {
    if (y_SdwEltoEl(arg, g) < 0) return BdgFail(-9);
  } else {
    auto* e = static_cast<YElpAtr*>(crv->bcrv_p->attribute_u);
    e->center[2] = e->base_x[2] = e->base_y[2] = 0.0;
    crv->bcrv_p->dim = 2;
  }
  const int m = yfelM0(arg->crv_p, arg->tol);
  int st = 0;
  if (m == 0) st = 1;
  else if (m == 1) st = 0;
  else return BdgFail(-9);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int y_SdwEltoEl(YSdwArg* arg, const double* g) {
  BDG_TRACE(61736, "y_SdwEltoEl");
  YCrv* crv = *arg->crv_p;
  auto* e = static_cast<YElpAtr*>(crv->bcrv_p->attribute_u);
  const YaPrmRange old = *crv->prm_range_p;
  double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0};
  if (old.range_flag == YBND && EndPoints(crv, ps, pe) != 0) return BdgFail(-9);
  e->center[2] = 0.0;
  const double U[2] = {e->lradius * e->base_x[0], e->lradius * e->base_x[1]};
  const double V[2] = {e->sradius * e->base_y[0], e->sradius * e->base_y[1]};
  const double A = U[1] * U[1] + V[1] * V[1];
  const double B = -2.0 * (U[0] * U[1] + V[0] * V[1]);
  const double C = U[0] * U[0] + V[0] * V[0];
  const double D = (U[0] * V[1] - U[1] * V[0]) * (U[0] * V[1] - U[1] * V[0]);
  double phi = std::fabs(A - C) > 1e-5 ? std::atan(B / (A - C)) / 2.0 : kZPi / 4.0;
  const double cs = std::cos(phi), sn = std::sin(phi);
  const double r1 = std::sqrt(D / (A * cs * cs + B * sn * cs + C * sn * sn));
  const double r2 = std::sqrt(D / (A * sn * sn + C * cs * cs - B * sn * cs));
  if (r2 > r1) phi -= kZHalfPi;
  e->base_x[0] = std::cos(phi);
  e->base_x[1] = std::sin(phi);
  e->base_x[2] = 0.0;
  const double sy = g[2] < 0.0 ? -1.0 : 1.0;
  e->base_y[0] = sy * std::cos(phi + kZHalfPi);
  e->base_y[1] = sy * std::sin(phi + kZHalfPi);
  e->base_y[2] = 0.0;
  e->lradius = r2 >= r1 ? r2 : r1;
  e->sradius = r2 >= r1 ? r1 : r2;
  crv->bcrv_p->dim = 2;
  if (old.range_flag == YBND && Remap(crv, old.ts, old.te, ps, pe, arg->tol) != 0)
    return BdgFail(-9);
  return 0;
}

int yfelM0(YCrv** crv_p, const double* tol) {
  BDG_TRACE(66559, "yfelM0");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = *crv_p;
  if (snap) {
    BdgSnpAdr("crv_p (in)", crv);
    Bdgsnp("tol", "%24.16E", tol, 2, 2);
  }
  if (crv->bcrv_p->ctyp != YBELLIPS) return BdgFail(-50);
  const auto* e = static_cast<const YElpAtr*>(crv->bcrv_p->attribute_u);
  if (e->lradius < 1e-10) return BdgFail(-9);
  const double rel = std::fmin(tol[0] * 0.5 / e->lradius, 1e-4);
  if (e->lradius - e->sradius > tol[0] * 0.5 || std::fabs(1.0 - e->sradius / e->lradius) > rel) {
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  YCrv* c = WmPAlcCirC(nullptr, 1);
  if (c == nullptr) return BdgFail(-10);
  auto* ca = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
  c->ltyp = crv->ltyp == YELPARC ? YCRCARC : YCIRCLE;
  *c->prm_range_p = *crv->prm_range_p;
  c->bcrv_p->ctyp = YBCIRCLE;
  c->bcrv_p->dim = crv->bcrv_p->dim;
  c->bcrv_p->prm_form = crv->bcrv_p->prm_form;
  c->bcrv_p->crv_exp_p = nullptr;
  for (int i = 0; i < 3; ++i) {
    ca->center[i] = e->center[i];
    ca->base_x[i] = e->base_x[i];
    ca->base_y[i] = e->base_y[i];
  }
  ca->radius = 0.5 * (e->lradius + e->sradius);
  c->box_effect = YNEFFECT;
  c->crvpriv_p = nullptr;
  if (WmFreeCvC(crv) != 0) {
    WmFreeCvC(c);
    return BdgFail(-10);
  }
  *crv_p = c;
  if (snap) {
    BdgSnpAdr("crv_p (out)", c);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
