// Workers of the join of two free curves: the control points of an end
// segment, the class of a parameter against a curve's breaks and range,
// the reparametrisation of the second curve to continue the first at the
// joint, and the concatenation of the two control polygons.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kSmall = 1e-14;

const YCrvExp* ExpOf(const YCrv* c) {
  if (c == nullptr || c->bcrv_p == nullptr || c->bcrv_p->ctyp != YBFCRV) return nullptr;
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  if (e == nullptr || e->bspl_ary_p == nullptr || e->bspl_ary_p->brk_p == nullptr) return nullptr;
  return e;
}

// Non-rational and Bezier-segmented.
bool BezNonRat(const YCrvExp* e) { return e->unimlt == e->m && e->rat == YNRAT; }

// True when tol exceeds the distance of a and b in dim.
bool Near(int dim, const double* a, const double* b, double tol) {
  double d = 0.0;
  if (znpp00(dim, a, b, &d) != 0) return false;
  return tol > d;
}

}  // namespace

int ywgetCPJ0(const YCrv* crv_p, int opt, double* pt) {
  BDG_TRACE(63380, "ywgetCPJ0");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  const YCrvExp* e = ExpOf(crv_p);
  // Only a non-rational Bezier-segmented polygon has segments of m + 1
  // points of 3 doubles to hand out.
  if (e == nullptr || crv_p->ltyp != YFREE || !BezNonRat(e) || e->bspl_ary_p->bspl_cp_p == nullptr) {
    return BdgFail(snap, "ywgetCPJ0 : crv_p error", -1);
  }
  const int first = opt == 0 ? 0 : (e->nsgm - 1) * e->m;
  const double* src = e->bspl_ary_p->bspl_cp_p + 3 * first;
  for (int i = 0; i < 3 * (e->m + 1); ++i) pt[i] = src[i];
  return 0;
}

int ywrngcvJ3(const YCrv* crv, double prm, double tol) {
  BDG_TRACE(63313, "ywrngcvJ3");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv", crv);
    BdgSnpVal("prm", "%26.20E", prm);
    BdgSnpVal("tol", "%26.20E", tol);
  }
  // A failed evaluation gives -9, never a class: a class of 0 would read as
  // "inside the range" to the caller.
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->prm_range_p == nullptr) {
    return BdgFail(snap, nullptr, -9);
  }
  double r = prm;
  if (ywrngcvJ5(crv, prm, &r) < 0) return BdgFail(snap, nullptr, -9);
  const int dim = crv->bcrv_p->dim;
  double s[3] = {0.0, 0.0, 0.0}, e[3] = {0.0, 0.0, 0.0}, p[3];
  if (yvtp00(crv, 0, s) < 0) return BdgFail(snap, "ywrngcvJ3: yvtp00 STpnt error", -9);
  if (yvtp00(crv, 1, e) < 0) return BdgFail(snap, "ywrngcvJ3: yvtp00 ETpnt error", -9);
  if (yvcv00(crv->bcrv_p, r, 0, p) != 0) return BdgFail(snap, "ywrngcvJ3: yvcv00 PRMpnt error", -9);
  int tens = 0;
  const YCrvExp* x = ExpOf(crv);
  if (x != nullptr && x->form != YPERIODIC) {
    const double b0 = x->bspl_ary_p->brk_p[0], bn = x->bspl_ary_p->brk_p[x->nsgm];
    if ((r < b0 && r < bn) || (r > b0 && r > bn)) tens = 3;
    double q[3];
    if (yvcv00(crv->bcrv_p, b0, 0, q) != 0)
      return BdgFail(snap, "ywrngcvJ3: yvcv00 SBpnt error", -9);
    if (Near(dim, q, p, tol)) tens = 1;
    if (yvcv00(crv->bcrv_p, bn, 0, q) != 0)
      return BdgFail(snap, "ywrngcvJ3: yvcv00 EBpnt error", -9);
    if (Near(dim, q, p, tol)) tens = 2;
  }
  const YaPrmRange* rg = crv->prm_range_p;
  int units = 0;
  switch (rg->range_flag) {
    case YALL:
    case YRALL:
      units = tens;
      break;
    case YBND:
      if ((r < rg->ts && r < rg->te) || (r > rg->ts && r > rg->te)) units = 3;
      if (Near(dim, s, p, tol)) units = 1;
      if (Near(dim, e, p, tol)) units = 2;
      break;
    case YUBND:
      if (r > rg->te) units = 3;
      if (Near(dim, e, p, tol)) units = 2;
      break;
    case YRLBND:
      if (r < rg->te) units = 3;
      if (Near(dim, e, p, tol)) units = 2;
      break;
    case YRUBND:
      if (r > rg->ts) units = 3;
      if (Near(dim, s, p, tol)) units = 1;
      break;
    case YLBND:
      if (r < rg->ts) units = 3;
      if (Near(dim, s, p, tol)) units = 1;
      break;
    default:
      break;
  }
  const int code = 10 * tens + units;
  if (snap) BdgSnpVal("code", "%d", code);
  return code;
}

int ymfcJ0(const YCrv* crv1_p, YCrv* crv2_p, int cont1, int cont2) {
  BDG_TRACE(63120, "ymfcJ0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv1_p", crv1_p);
    WmSnpCrv(bdg_trc.id(), "crv2_p", crv2_p);
    BdgSnpVal("cont1", "%d", cont1);
    BdgSnpVal("cont2", "%d", cont2);
  }
  const YCrvExp* e1 = ExpOf(crv1_p);
  YCrvExp* e2 = crv2_p == nullptr ? nullptr : const_cast<YCrvExp*>(ExpOf(crv2_p));
  if (e1 == nullptr || e2 == nullptr || crv2_p->prm_range_p == nullptr) {
    return BdgFail(snap, nullptr, -1);
  }
  if (!((cont1 == 1 && cont2 == 1) || (cont1 == 1 && cont2 == 2) || (cont1 == 2 && cont2 == 1))) {
    cont1 = cont2 = 2;
  }
  const double* b1 = e1->bspl_ary_p->brk_p;
  double* b2 = e2->bspl_ary_p->brk_p;
  const int n1 = e1->nsgm, n2 = e2->nsgm;
  const double o = cont1 == 1 ? b1[0] : b1[n1];
  const double l = cont2 == 1 ? b2[0] : b2[n2];
  const int dim = crv1_p->bcrv_p->dim;
  const bool bez = BezNonRat(e1) && BezNonRat(e2);
  double s = 0.0;
  if (bez) {
    const int m1 = e1->m, m2 = e2->m;
    double stack[2 * 3 * 32];
    double* pq = stack;
    const int need = 3 * (m1 + 1) + 3 * (m2 + 1);
    if (need > 2 * 3 * 32) {
      pq = static_cast<double*>(WmAllcWk(WmSizAry(need, 8)));
      if (pq == nullptr) return BdgFail(snap, nullptr, -1);
    }
    double* P = pq;
    double* Q = pq + 3 * (m1 + 1);
    int st = 0;
    const char* what = nullptr;
    if (ywgetCPJ0(crv1_p, cont1 == 1 ? 0 : 1, P) != 0) {
      what = "ymfcJ0 : ywinfcvJ2-1 error";
      st = -1;
    } else if (ywgetCPJ0(crv2_p, cont2 == 1 ? 0 : 1, Q) != 0) {
      what = " ymfcJ0 : ywinfcvJ2-2 error";
      st = -1;
    }
    double d1 = 0.0, d2 = 0.0;
    if (st == 0) {
      if (cont1 == 1) znpp00(dim, P, P + 3, &d1);
      else znpp00(dim, P + 3 * (m1 - 1), P + 3 * m1, &d1);
      if (cont2 == 1) znpp00(dim, Q, Q + 3, &d2);
      else znpp00(dim, Q + 3 * (m2 - 1), Q + 3 * m2, &d2);
    }
    if (pq != stack) WmFreeWk(pq);
    if (st != 0) return BdgFail(snap, what, st);
    const double dl1 = cont1 == 1 ? b1[1] - b1[0] : b1[n1] - b1[n1 - 1];
    const double dl2 = cont2 == 1 ? b2[1] - b2[0] : b2[n2] - b2[n2 - 1];
    // A second curve without a leg at the joint would collapse to one
    // parameter value, so it is refused like a short first curve.
    if (d1 < kSmall || d2 < kSmall || std::fabs(dl2) < kSmall) {
      return BdgFail(snap,
                  cont2 == 1 ? " ymfcJ0 : crv2 first segment is small"
                             : " ymfcJ0 : crv2 last segment is small",
                  -1);
    }
    s = (dl1 / dl2) * (d2 / d1);
    if (cont1 == cont2) s = -s;
  } else {
    double v1[6], v2[6];
    if (yvcv00(crv1_p->bcrv_p, o, 1, v1) != 0 || yvcv00(crv2_p->bcrv_p, l, 1, v2) != 0) {
      return BdgFail(snap, " ymfcJ0 : yvcv00 error", -1);
    }
    double d1 = 0.0, d2 = 0.0;
    if (zqvt06(dim, v1 + 3, &d1) != 0 || zqvt06(dim, v2 + 3, &d2) != 0) {
      return BdgFail(snap, " ymfcJ0 : zqvt06 error", -1);
    }
    if (d1 < kSmall) return BdgFail(snap, " ymfcJ0 : dist1 zero error", -1);
    if (d2 < kSmall) return BdgFail(snap, " ymfcJ0 : dist2 zero error", -1);
    s = d2 / d1;
  }
  for (int k = 0; k <= n2; ++k) b2[k] = o + s * (b2[k] - l);
  YaPrmRange* rg = crv2_p->prm_range_p;
  const int f = rg->range_flag;
  if (f == YBND || f == YRUBND || f == YLBND) rg->ts = o + s * (rg->ts - l);
  if (f == YBND || f == YUBND || f == YRLBND) rg->te = o + s * (rg->te - l);
  YBsplAry* a2 = e2->bspl_ary_p;
  if (bez) {
    if (zcfca0(b2, n2, e2->m, e2->unimlt, e2->form == YPERIODIC ? 1 : 0, e2->ncp + e2->m + 1,
               a2->knot_p) != 0) {
      return BdgFail(snap, "ymfcJ0: zcfca0 error", -1);
    }
  } else {
    int nk = 0;
    if (zbbs91(e2->m, n2, e2->form, e2->unimlt, b2, a2->mlt_p, e2->ncp + e2->m + 1, a2->knot_p,
               &nk) != 0) {
      return BdgFail(snap, "ymfcJ0: zbbs91 error", -1);
    }
  }
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv2_p", crv2_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yjcvJ1(const YCrv* fcrv1_p, const YCrv* fcrv2_p, int form, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(63093, "yjcvJ1");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  *out_crv_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "fcrv1_p", fcrv1_p);
    WmSnpCrv(bdg_trc.id(), "fcrv2_p", fcrv2_p);
    BdgSnpVal("form", "%d", form);
  }
  const YCrvExp* ea = ExpOf(fcrv1_p);
  const YCrvExp* eb = ExpOf(fcrv2_p);
  // Two free curves of one degree and dimension are required; anything
  // else would write a polygon of the wrong shape.
  if (ea == nullptr || eb == nullptr || ea->m != eb->m ||
      fcrv1_p->bcrv_p->dim != fcrv2_p->bcrv_p->dim || form < YOPEN || form > YPERIODIC) {
    return BdgFail(snap, "yjcvJ1: argument error", -1);
  }
  double pa[2], pb[2];
  int sa = 0, sb = 0;
  if (yvtp01(fcrv1_p, pa, &sa) != 0 || yvtp01(fcrv2_p, pb, &sb) != 0) {
    return BdgFail(snap, "yjcvJ1:yvtp01  error ", -1);
  }
  const int m = ea->m;
  const int dim = fcrv1_p->bcrv_p->dim;
  const int na = ea->nsgm, nb = eb->nsgm;
  const int ncpa = ea->ncp, ncpb = eb->ncp;
  const int ncp = ncpa + ncpb - 1;
  const int nsgm = na + nb;
  const bool bez = BezNonRat(ea) && BezNonRat(eb);
  std::int32_t rat = YNRAT, homo = YNO, unimlt = 0;
  if (bez) {
    rat = ea->rat;
    homo = ea->homo;
    unimlt = ea->unimlt;
  } else {
    unimlt = (ea->unimlt == m && eb->unimlt == m) ? m : 0;
    if (ea->rat == YRAT) {
      rat = YRAT;
      homo = ea->homo;
    } else if (eb->rat == YRAT) {
      rat = YRAT;
      homo = eb->homo;
    }
  }
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, dim, m, ncp, nsgm, rat, homo,
                       bez ? ea->form : form, unimlt);
  if (c == nullptr) {
    if (snap) BdgSnpVal("yjcvJ1:WmPAlcFcvC() errno= ", "%d", wmcomn_.errno_);
    return BdgFail(snap, nullptr, -10);
  }
  auto fail = [&](const char* line, int status) {
    WmFreeCvC(c);
    return BdgFail(snap, line, status);
  };
  c->ltyp = YFREE;
  c->prm_range_p->range_flag = YBND;
  c->box_effect = YNEFFECT;
  c->bcrv_p->ctyp = YBFCRV;
  c->bcrv_p->dim = dim;
  c->bcrv_p->prm_form = YPRMEXP;
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  e->ctyp = YBFCRV;
  e->dim = dim;
  e->form = static_cast<YeForm>(form);
  YBsplAry* a = e->bspl_ary_p;
  const double* ba = ea->bspl_ary_p->brk_p;
  const double* bb = eb->bspl_ary_p->brk_p;
  for (int k = 0; k < na; ++k) a->brk_p[k] = ba[k];
  for (int u = 0; u <= nb; ++u) a->brk_p[na + u] = bb[u] + ba[na] - bb[0];

  // Knots.
  const int nknot = ncp + m + 1;
  if (e->unimlt == m && e->rat == YNRAT) {
    if (zcfca0(a->brk_p, nsgm, m, e->unimlt, form == YPERIODIC ? 1 : 0, nknot, a->knot_p) != 0) {
      return fail("yjcvJ1: zcfca0 error", -30);
    }
  } else {
    if (e->unimlt == 0) {
      std::int32_t* mt = a->mlt_p;
      for (int k = 0; k < na; ++k) {
        mt[k] = ea->unimlt == 0 ? ea->bspl_ary_p->mlt_p[k] : (k == 0 ? m + 1 : ea->unimlt);
      }
      mt[na] = m;
      for (int u = 1; u <= nb; ++u) {
        mt[na + u] = eb->unimlt == 0 ? eb->bspl_ary_p->mlt_p[u] : (u == nb ? m + 1 : eb->unimlt);
      }
      if (form == YPERIODIC) mt[0] = mt[nsgm] = m;
    }
    int nk = 0;
    if (zbbs91(m, nsgm, form, e->unimlt, a->brk_p, a->mlt_p, nknot, a->knot_p, &nk) != 0) {
      return fail("yjcvJ1: zbbs91 error", -30);
    }
  }

  // Control points.
  const double* ca = ea->bspl_ary_p->bspl_cp_p;
  const double* cb = eb->bspl_ary_p->bspl_cp_p;
  double* cp = a->bspl_cp_p;
  if (rat != YRAT) {
    for (int i = 0; i < 3 * ncpa; ++i) cp[i] = ca[i];
    for (int i = 0; i < 3 * ncpb; ++i) cp[3 * (ncpa - 1) + i] = cb[i];
  } else {
    const bool ra = ea->rat == YRAT, rb = eb->rat == YRAT;
    for (int i = 0; i < ncpa; ++i) {
      for (int j = 0; j < 3; ++j) cp[4 * i + j] = ra ? ca[4 * i + j] : ca[3 * i + j];
      cp[4 * i + 3] = ra ? ca[4 * i + 3] : 1.0;
    }
    // The second polygon's weights are scaled by s so that its first weight
    // equals the first polygon's last one: both parts keep their shape (a
    // rational piece is unchanged when all its weights scale alike), also
    // when the weights at the joint differ or the two store their points in
    // different forms.
    for (int i = 0; i < ncpb; ++i) {
      if (rb && !(cb[4 * i + 3] >= kYMinWeight)) return fail("zero weight error", -30);
    }
    const double wlast = cp[4 * (ncpa - 1) + 3];
    const double wfirst = rb ? cb[3] : 1.0;
    const double s = wlast / wfirst;
    for (int i = 0; i < ncpb; ++i) {
      double x[3];
      double w = 1.0;
      if (rb) {
        w = cb[4 * i + 3];
        for (int j = 0; j < 3; ++j) x[j] = eb->homo == YYES ? cb[4 * i + j] / w : cb[4 * i + j];
      } else {
        for (int j = 0; j < 3; ++j) x[j] = cb[3 * i + j];
      }
      double* o = cp + 4 * (ncpa - 1 + i);
      const double ws = w * s;
      for (int j = 0; j < 3; ++j) o[j] = homo == YYES ? x[j] * ws : x[j];
      o[3] = ws;
    }
  }

  // Range: the first curve's start over both lengths.
  YaPrmRange* rg = c->prm_range_p;
  rg->ts = pa[0];
  rg->te = pa[1] + std::fabs(pb[1] - pb[0]);
  if (std::fabs(rg->ts - a->brk_p[0]) < 1e-10 && std::fabs(rg->te - a->brk_p[nsgm]) < 1e-10) {
    rg->range_flag = YALL;
  }
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "out_crv_p", c);
    BdgSnpVal("status", "%d", 0);
  }
  *out_crv_p = c;
  return 0;
}
