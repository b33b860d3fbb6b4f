// Lines, circles and ellipses as non-rational cubic Bezier-segmented free
// curves: a line segment exactly, with equally spaced control points; every
// circular or elliptic segment by the cubic whose end handles have the
// length (4/3) tan(d/4) of the radius for a sweep d. The breaks carry the
// input's own parameter.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/base/zgeom.h"

namespace {


// A new cubic Bezier-segmented curve block with the fixed fields filled.
YCrv* NewCubic(int dim, int nsgm, int form) {
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, dim, 3, 3 * nsgm + 1, nsgm, YNRAT, YNO, form, 3);
  if (c == nullptr) return nullptr;
  c->ltyp = YFREE;
  c->prm_range_p->range_flag = YALL;
  c->prm_range_p->ts = 0.0;
  c->prm_range_p->te = 0.0;
  c->box_effect = YNEFFECT;
  c->bcrv_p->ctyp = YBFCRV;
  c->bcrv_p->dim = dim;
  c->bcrv_p->prm_form = YPRMEXP;
  return c;
}

// The allocation failure lines of a builder.
int NoBlock(bool snap, const char* name) {
  if (snap) {
    BdgSnpLinF("%s: WmPAlcFcvC error", name);
    BdgSnpLinF("%s: wmcomm_.errno_= %d", name, wmcomn_.errno_);
  }
  BdgErrSts(-10);
  return -10;
}

// The knot vector of a finished cubic; the curve is released on failure.
int Knots(bool snap, const char* line, YCrv* c, int periodic) {
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  YBsplAry* a = e->bspl_ary_p;
  if (zcfca0(a->brk_p, e->nsgm, 3, 3, periodic, e->ncp + 4, a->knot_p) != 0) {
    WmFreeCvC(c);
    return BdgFail(snap, line, -30);
  }
  return 0;
}

}  // namespace

int yaacJ1(int dim, const double* center, const double* base_x, const double* base_y, double ra,
           double rb, int form, double ts, double te, int nsgm, int prm_mode, YCrv** ocrv_p) {
  BDG_TRACE(63004, "yaacJ1");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("ra", "%26.20E", ra);
    BdgSnpVal("rb", "%26.20E", rb);
    BdgSnpVal("form", "%d", form);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("prm_mode", "%d", prm_mode);
  }
  if (dim != 2 && dim != 3) return BdgFail(snap, "yaacJ1: dim error", -40);
  // A count below 1 has no segment to build.
  if (nsgm < 1) return BdgFail(snap, "yaacJ1: nsgm error", -30);
  YCrv* c = NewCubic(dim, nsgm, form);
  if (c == nullptr) return NoBlock(snap, "yaacJ1");
  YBsplAry* a = c->bcrv_p->crv_exp_p->bspl_ary_p;
  double* brk = a->brk_p;
  double* cp = a->bspl_cp_p;
  const double d = (te - ts) / nsgm;
  const double k = d > 1e-10 ? 4.0 * (1.0 - std::cos(d / 2.0)) / std::sin(d / 2.0) : 0.0;
  const double h = k / 3.0;
  const double scale = prm_mode == 1 ? ra : 1.0;
  const int nc = dim == 3 ? 3 : 2;
  // center + x base_x + y base_y into point i.
  auto put = [&](int i, double x, double y) {
    for (int j = 0; j < 3; ++j) cp[3 * i + j] = j < nc ? center[j] + x * base_x[j] + y * base_y[j] : 0.0;
  };
  brk[0] = ts * scale;
  put(0, ra * std::cos(ts), rb * std::sin(ts));
  for (int i = 0; i < nsgm; ++i) {
    const double t = ts + i * d;
    const double t2 = i == nsgm - 1 ? te : t + d;
    const double c1 = std::cos(t), s1 = std::sin(t);
    const double c2 = std::cos(t2), s2 = std::sin(t2);
    brk[i + 1] = t2 * scale;
    put(3 * i + 1, ra * (c1 - h * s1), rb * (s1 + h * c1));
    put(3 * i + 2, ra * (c2 + h * s2), rb * (s2 - h * c2));
    put(3 * i + 3, ra * c2, rb * s2);
  }
  const int st = Knots(snap, "yaacJ1: zcfca0 error", c, form == YPERIODIC ? 1 : 0);
  if (st != 0) return st;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "ocrv", c);
    BdgSnpVal("status", "%d", 0);
  }
  *ocrv_p = c;
  return 0;
}

int yaacJ0(int dim, const YCrv* crv_p, double ts, double te, int nsgm, int prm_mode,
           YCrv** ocrv_p) {
  BDG_TRACE(63003, "yaacJ0");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("prm_mode", "%d", prm_mode);
  }
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->bcrv_p->ctyp != YBLINE ||
      crv_p->bcrv_p->attribute_u == nullptr) {
    return BdgFail(snap, "yaacJ0: crv_p ctyp error", -2);
  }
  const YBcrv* b = crv_p->bcrv_p;
  if (dim != 2 && dim != 3) return BdgFail(snap, "yaacJ0: dim error", -40);
  if (dim == 3 && b->dim == 2) return BdgFail(snap, "yaacJ0: bcrv_p_dim error", -40);
  if (nsgm < 1) return BdgFail(snap, "yaacJ0: nsgm error", -30);
  YCrv* c = NewCubic(dim, nsgm, YOPEN);
  if (c == nullptr) return NoBlock(snap, "yaacJ0");
  const YLinAtr* l = static_cast<const YLinAtr*>(b->attribute_u);
  double ps[3] = {0.0, 0.0, 0.0}, pe[3] = {0.0, 0.0, 0.0};
  for (int j = 0; j < dim; ++j) {
    ps[j] = l->pnt[j] + ts * l->drc_vec[j];
    pe[j] = l->pnt[j] + te * l->drc_vec[j];
  }
  double span = te - ts;
  if (prm_mode == 1) {
    static const double kLenTol[2] = {1e-5, 1e-5};
    if (yncv01(dim, b, ts, te, kLenTol, &span) < 0) {
      WmFreeCvC(c);
      return BdgFail(snap, "yaacJ0: yncv01 error", -9);
    }
  }
  YBsplAry* a = c->bcrv_p->crv_exp_p->bspl_ary_p;
  a->brk_p[0] = ts;
  for (int i = 1; i <= nsgm; ++i) a->brk_p[i] = a->brk_p[i - 1] + span / nsgm;
  const int st = Knots(snap, "yaacJ0: zcfca0 error", c, 0);
  if (st != 0) return st;
  const int n = 3 * nsgm;
  double* cp = a->bspl_cp_p;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < 3; ++j) {
      cp[3 * i + j] = i == n ? pe[j] : ps[j] + (pe[j] - ps[j]) * i / n;
    }
  }
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "ocrv", c);
    BdgSnpVal("status", "%d", 0);
  }
  *ocrv_p = c;
  return 0;
}

int yaac01(int dim, const YCrv* crv_p, int dir, int nsgm, const double tol[2], YCrv** ocrv_p) {
  BDG_TRACE(63002, "yaac01");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
    BdgSnpVal("dir", "%d", dir);
    BdgSnpVal("nsgm", "%d", nsgm);
    if (tol != nullptr) Bdgsnp("tol", "E", tol, 2, 2);
  }
  const YBcrv* b = crv_p == nullptr ? nullptr : crv_p->bcrv_p;
  if (b == nullptr || b->attribute_u == nullptr ||
      (b->ctyp != YBLINE && b->ctyp != YBCIRCLE && b->ctyp != YBELLIPS)) {
    return BdgFail(snap, "yaac01: crv_p ctyp error", -2);
  }
  double par[2] = {0.0, 0.0};
  int state = 0;
  if (yvtp01(crv_p, par, &state) != 0 || state != 0) {
    return BdgFail(snap, "yaac01: yvtp01 error", -2);
  }
  if (tol == nullptr || !(tol[0] > 0.0) || !(tol[1] > 0.0)) {
    return BdgFail(snap, "yaac01: tol error", -31);
  }
  if (dir != 1 && dir != 2) return BdgFail(snap, "yaac01: dir error", -3);
  if (dim != 2 && dim != 3) return BdgFail(snap, "yaac01: dim error", -40);
  if (dim == 3 && b->dim == 2) return BdgFail(snap, "yaac01: bcrv_p_dim error", -40);
  double pnt[3];
  if (yvtp00(crv_p, 0, pnt) < 0) return BdgFail(snap, "yaac00: yvtp00 Spnt error", -2);
  if (yvtp00(crv_p, 1, pnt) < 0) return BdgFail(snap, "yaac00: yvtp00 Epnt error", -2);
  const int orient = yicv01(crv_p);
  const double lo = orient == 1 ? par[1] : par[0];
  const double hi = orient == 1 ? par[0] : par[1];
  double period = 0.0;
  const int pst = yicv02(crv_p, &period);
  if (pst < 0) return BdgFail(snap, "yaac01: yicv02 error", -9);
  const int form = pst == 0 ? YPERIODIC : YOPEN;
  YCrv* c = nullptr;
  if (b->ctyp == YBLINE) {
    if (yaacJ0(dim, crv_p, lo, hi, nsgm, 0, &c) != 0)
      return BdgFail(snap, "yaac01: yaacJ0 error", -30);
  } else if (b->ctyp == YBCIRCLE) {
    const YCirAtr* a = static_cast<const YCirAtr*>(b->attribute_u);
    if (yaacJ1(dim, a->center, a->base_x, a->base_y, a->radius, a->radius, form, lo, hi, nsgm, 0,
               &c) != 0) {
      return BdgFail(snap, "yaac01: yaacJ1 circle error", -30);
    }
  } else {
    const YElpAtr* a = static_cast<const YElpAtr*>(b->attribute_u);
    if (yaacJ1(dim, a->center, a->base_x, a->base_y, a->lradius, a->sradius, form, lo, hi, nsgm,
               0, &c) != 0) {
      return BdgFail(snap, "yaac01: yaacJ1 ellipse error", -30);
    }
  }
  if (b->ctyp != YBLINE && crv_p->prm_range_p->range_flag == YBND &&
      std::fabs(std::fabs(hi - lo) - kZ2Pi) <= tol[1]) {
    c->bcrv_p->crv_exp_p->form = YCLOSE;
  }
  if ((orient == 0 && dir == 2) || (orient == 1 && dir == 1)) {
    if (yworicvJ3(c) != 0) {
      WmFreeCvC(c);
      return BdgFail(snap, "yaac01: yworicvJ3  error", -9);
    }
  }
  c->box_effect = YNEFFECT;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "ocrv", c);
    BdgSnpVal("status", "%d", 0);
  }
  *ocrv_p = c;
  return 0;
}
