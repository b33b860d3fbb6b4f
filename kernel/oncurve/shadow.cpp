// Shadow of a curve on the XY plane: every point (x, y, z) becomes (x, y)
// and the curve becomes two-dimensional. Lines and free curves keep their
// kind; a free curve drops the Bezier segments whose shadow collapses.
// Shadows no longer than the distance tolerance are reported as points.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yuvcurve.h"
#include "kernel/spline/yspline.h"

namespace {

// Squared x-y distance of two control points of s doubles (weighted ones
// divided by their weight first).
double Step2(const double* a, const double* b, bool weighted, int s) {
  double ax = a[0], ay = a[1], bx = b[0], by = b[1];
  if (weighted && s == 4) {
    ax /= a[3];
    ay /= a[3];
    bx /= b[3];
    by /= b[3];
  }
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Moves the knots and control points of a free curve to follow its break
// array directly.
void Compact(YCrvExp* e) {
  YBsplAry* a = e->bspl_ary_p;
  const int s = e->rat == YRAT ? 4 : 3;
  double* knot = a->brk_p + (e->nsgm + 1);
  const int nknot = e->m + e->ncp + 1;
  std::memmove(knot, a->knot_p, sizeof(double) * static_cast<std::size_t>(nknot));
  double* cp = knot + nknot;
  std::memmove(cp, a->bspl_cp_p, sizeof(double) * static_cast<std::size_t>(s * e->ncp));
  a->knot_p = knot;
  a->bspl_cp_p = cp;
}

void Flatten(YCrv* crv) {
  YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const int s = e->rat == YRAT ? 4 : 3;
  for (int i = 0; i < e->ncp; ++i) e->bspl_ary_p->bspl_cp_p[s * i + 2] = 0.0;
  e->dim = 2;
  crv->bcrv_p->dim = 2;
}

}  // namespace

// Removes segment a (from 1) of a Bezier-segmented free curve. Always 0.
int y_SdwFre_01(YCrv* crv, int a) {
  YCrvExp* e = crv->bcrv_p->crv_exp_p;
  YBsplAry* ar = e->bspl_ary_p;
  double* brk = ar->brk_p;
  const int nsgm = e->nsgm;
  const int m = e->m;
  const int s = e->rat == YRAT ? 4 : 3;
  YaPrmRange* r = crv->prm_range_p;
  if (a == 1) {
    const auto rf = r->range_flag;
    if ((rf == YBND || rf == YRUBND || rf == YLBND) && r->ts >= brk[0] && r->ts <= brk[1])
      r->ts = brk[1];
    if ((rf == YBND || rf == YUBND || rf == YRLBND) && r->te >= brk[0] && r->te <= brk[1])
      r->te = brk[1];
  }
  if (a >= 2) {
    // The segment before a stretches over a's interval: range ends in the
    // two are carried along, so that they keep their points.
    const double b0 = brk[a - 2], b1 = brk[a - 1], b2 = brk[a];
    auto carry = [&](double t) {
      if (t < b0 || t > b2) return t;
      return t <= b1 ? b0 + (t - b0) * (b2 - b0) / (b1 - b0) : b2;
    };
    const auto rf = r->range_flag;
    if (rf == YBND || rf == YRUBND || rf == YLBND) r->ts = carry(r->ts);
    if (rf == YBND || rf == YUBND || rf == YRLBND) r->te = carry(r->te);
  }
  if (a == nsgm) {
    brk[nsgm - 1] = brk[nsgm];
  } else {
    for (int i = a - 1; i < nsgm; ++i) brk[i] = brk[i + 1];
  }
  const int ncp = e->ncp;
  zcfca0(brk, nsgm - 1, m, e->unimlt, e->form == YPERIODIC ? 1 : 0, m + ncp - e->unimlt + 1,
         ar->knot_p);
  double* cp = ar->bspl_cp_p;
  if (a == nsgm) {
    std::memmove(cp + s * (nsgm - 1) * m, cp + s * nsgm * m, sizeof(double) * s);
  } else {
    // Segments after a move down by one; the joint before a takes a's end.
    const int from = a * m;
    const int to = (a - 1) * m;
    std::memmove(cp + s * to, cp + s * from,
                 sizeof(double) * static_cast<std::size_t>(s * (ncp - from)));
  }
  e->nsgm = nsgm - 1;
  e->ncp = ncp - m;
  return 0;
}

int yfcv02(YCrv** crv_p, const double* tol) {
  BDG_TRACE(61041, "yfcv02");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = *crv_p;
  if (snap) {
    Bdgsnp("tol", "%24.16E", tol, 2, 2);
    BdgSnpAdr("crv_p (in)", crv);
  }
  if (crv->bcrv_p->dim == 2) return BdgFail(snap, " curve is 2-D error ", -1);
  const YeCtyp ct = crv->bcrv_p->ctyp;
  if (ct == YBCIRCLE || ct == YBELLIPS) {
    const int st = yfcv02M1(crv, tol);
    if (st == 2) return 2;
    if (st < 0) return BdgFail(-9);
  }
  YSdwArg arg{crv_p, tol};
  int st = 0;
  switch (ct) {
    case YBLINE:
      st = y_SdwLin(&arg);
      break;
    case YBCIRCLE:
      st = y_SdwCir(&arg);
      break;
    case YBELLIPS:
      st = y_SdwEll(&arg);
      break;
    default:
      st = y_SdwFre(&arg);
      break;
  }
  if (st < 0) return BdgFail(st);
  crv = *crv_p;
  if (st > 0) {
    crv->box_effect = YNEFFECT;
  } else if (crv->box_effect == YEFFECT) {
    crv->box[2] = 0.0;
    crv->box[5] = 0.0;
  }
  if (snap) {
    BdgSnpAdr("crv_p (out)", crv);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}

int yfcv02M1(YCrv* crv, const double* tol) {
  BDG_TRACE(67140, "yfcv02M1");
  const bool snap = bdg_trc.snapping();
  double len = 0.0;
  int st = yicv10(2, crv, &len);
  if (st < 0) return BdgFail(-9);
  if (st > 0) return 1;
  if (len > tol[0]) return 0;
  int m = 0, ncp = 0, nsgm = 0;
  double* brk = nullptr;
  double* cp = nullptr;
  st = yksg00(crv, 0, 0.0, 0.0, 0, 0, &m, &ncp, &nsgm, &brk, &cp);
  if (st < 0) return BdgFail(-9);
  if (st > 0 && (brk == nullptr || cp == nullptr)) return 1;
  const double t2 = tol[0] * tol[0];
  int result = 2;
  for (int k = 0; k < nsgm && result == 2; ++k)
    if (Step2(cp + 3 * k * m, cp + 3 * (k + 1) * m, false, 3) > t2) result = 0;
  double sum = 0.0;
  for (int i = 1; i < ncp && result == 2; ++i) {
    const double d2 = Step2(cp + 3 * (i - 1), cp + 3 * i, false, 3);
    sum += std::sqrt(d2);
    if (d2 > t2 || sum > tol[0]) result = 0;
  }
  if (result == 2 && snap) BdgSnpLin(" ########## 正投影した結果が点となる ##########");
  if (brk != nullptr) WmFreeWk(brk);
  if (cp != nullptr) WmFreeWk(cp);
  return result;
}

int y_SdwLin(YSdwArg* arg) {
  BDG_TRACE(61728, "y_SdwLin");
  YCrv* crv = *arg->crv_p;
  auto* atr = static_cast<YLinAtr*>(crv->bcrv_p->attribute_u);
  atr->drc_vec[2] = 0.0;
  atr->pnt[2] = 0.0;
  const double L = std::sqrt(atr->drc_vec[0] * atr->drc_vec[0] + atr->drc_vec[1] * atr->drc_vec[1]);
  if (L < 1e-18) return 2;
  atr->drc_vec[0] /= L;
  atr->drc_vec[1] /= L;
  YaPrmRange* r = crv->prm_range_p;
  switch (r->range_flag) {
    case YBND:
      r->ts *= L;
      r->te *= L;
      break;
    case YLBND:
    case YRUBND:
      r->ts *= L;
      break;
    case YUBND:
    case YRLBND:
      r->te *= L;
      break;
    default:
      break;
  }
  if (r->range_flag == YBND) {
    const double dx = (r->te - r->ts) * atr->drc_vec[0];
    const double dy = (r->te - r->ts) * atr->drc_vec[1];
    if (dx * dx + dy * dy < arg->tol[0] * arg->tol[0]) return 2;
  }
  crv->bcrv_p->dim = 2;
  return 0;
}

int y_SdwFre(YSdwArg* arg) {
  BDG_TRACE(61729, "y_SdwFre");
  const bool snap = bdg_trc.snapping();
  YCrv* crv = *arg->crv_p;
  YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const int s = e->rat == YRAT ? 4 : 3;
  const bool bezier = e->unimlt == e->m && s == 3;
  const bool weighted = e->rat == YRAT && e->homo == YYES;
  if (snap) BdgSnpVal("** y_SdwFre: bezier_flag **", "%d", bezier ? 1 : 0);
  const int nsgm = e->nsgm;
  int local[500];
  int* shortl = local;
  if (nsgm > 500) {
    shortl = static_cast<int*>(WmAllcWk(WmSizAry(nsgm, sizeof(int))));
    if (shortl == nullptr) return BdgFail(snap, "y_SdwFerでWmAllcWk ｴﾗｰ!", -10);
  }
  YCrv* copy = nullptr;
  auto done = [&](int st) {
    if (copy != nullptr && WmFreeCvC(copy) != 0 && st >= 0)
      st = BdgFail(snap, " WmFreeCvC error", -10);
    if (shortl != local && WmFreeWk(shortl) != 0 && st >= 0)
      st = BdgFail(snap, "y_SdwFreでWmFreeWk ｴﾗｰ!", -10);
    return st;
  };
  const double t2 = arg->tol[0] * arg->tol[0];
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  int st = 2;
  int nshort = 0;
  if (bezier) {
    for (int k = 0; k < nsgm; ++k) {
      if (Step2(cp + s * k * e->m, cp + s * (k + 1) * e->m, weighted, s) > t2) st = 0;
      else shortl[nshort++] = k;
    }
  }
  if (st == 2) {
    for (int i = 1; i < e->ncp && st == 2; ++i)
      if (Step2(cp + s * (i - 1), cp + s * i, weighted, s) > t2) st = 0;
    if (st == 2) return done(2);
  }
  YCrv* work = crv;
  if (nshort > 0 && crv->prm_range_p->range_flag == YBND) {
    copy = WmPCpyCvC(nullptr, crv);
    if (copy == nullptr) return done(BdgFail(snap, " WmPCpyCvC error", -10));
    work = copy;
  }
  bool removed = false;
  for (int j = nshort - 1; j >= 0; --j) {
    const YCrvExp* we = work->bcrv_p->crv_exp_p;
    if (we->nsgm <= 1) break;
    const double* wcp = we->bspl_ary_p->bspl_cp_p;
    const int k = shortl[j];
    bool tiny = true;
    for (int i = k * we->m + 1; i <= (k + 1) * we->m && tiny; ++i)
      if (Step2(wcp + s * (i - 1), wcp + s * i, weighted, s) > t2) tiny = false;
    if (!tiny) continue;
    y_SdwFre_01(work, k + 1);
    removed = true;
  }
  if (copy != nullptr) {
    const YaPrmRange* cr = copy->prm_range_p;
    if (std::fabs(cr->ts - cr->te) < 1e-8) {
      if (snap) BdgSnpLin("### 自由曲線始終レンジ一致で点になる ###");
      return done(2);
    }
    if (snap) BdgSnpLin("### 自由曲線のポインタを戻す ###");
    const YCrvExp* ce = copy->bcrv_p->crv_exp_p;
    crv->prm_range_p->ts = cr->ts;
    crv->prm_range_p->te = cr->te;
    e->nsgm = ce->nsgm;
    e->ncp = ce->ncp;
    e->form = ce->form;
    YBsplAry* a = e->bspl_ary_p;
    std::memmove(a->brk_p, ce->bspl_ary_p->brk_p, sizeof(double) * (ce->nsgm + 1));
    a->knot_p = a->brk_p + (e->nsgm + 1);
    int nknot = 0;
    if (zbbs91(e->m, e->nsgm, e->form, e->unimlt, a->brk_p, ce->bspl_ary_p->mlt_p,
               e->m + e->ncp + 1, a->knot_p, &nknot) < 0)
      return done(BdgFail(-9));
    a->bspl_cp_p = a->knot_p + (e->m + e->ncp + 1);
    std::memmove(a->bspl_cp_p, ce->bspl_ary_p->bspl_cp_p, sizeof(double) * s * e->ncp);
    Flatten(crv);
    return done(0);
  }
  if (removed) Compact(e);
  Flatten(crv);
  return done(0);
}
