// Reversal of a curve: a copy that covers the same points the other way,
// either by reversing its parameter range (crv_flag 0) or by reversing the
// base curve itself and carrying the range over (crv_flag 1).
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"

namespace {

// A worker's signature: it copies the curve into *out and edits the copy;
// a failure after the copy leaves the copy in *out for yrcv00 to release.
using Worker = int (*)(const YCrv*, int, YCrv**);

// The copy every worker edits; -10 (reported) when memory runs out.
int CopyCurve(bool snap, const YCrv* crv_p, YCrv** out) {
  *out = WmPCpyCvC(nullptr, crv_p);
  if (*out == nullptr) return BdgFail(snap, " WmPCpyCvC alloc error ", -10);
  return 0;
}

void Swap(double* a, double* b) {
  const double t = *a;
  *a = *b;
  *b = t;
}

// Reversal by the range of a line or a free curve.
void ReverseRangeOpen(YaPrmRange* r) {
  const double ts = r->ts, te = r->te;
  switch (r->range_flag) {
    case YALL: r->range_flag = YRALL; break;
    case YRALL: r->range_flag = YALL; break;
    case YBND: r->ts = te; r->te = ts; break;
    case YUBND: r->range_flag = YRUBND; r->ts = te; break;
    case YRUBND: r->range_flag = YUBND; r->te = ts; break;
    case YLBND: r->range_flag = YRLBND; r->te = ts; break;
    case YRLBND: r->range_flag = YLBND; r->ts = te; break;
  }
}

// Reversal by the range of a circle or an ellipse.
void ReverseRangeClosed(YaPrmRange* r) {
  switch (r->range_flag) {
    case YALL: r->range_flag = YRALL; break;
    case YRALL: r->range_flag = YALL; break;
    default: Swap(&r->ts, &r->te); break;
  }
}

// The range carried over to the base reversed as t -> c - t (lines: c 0).
void MirrorRange(YaPrmRange* r, double c) {
  const double ts = r->ts, te = r->te;
  switch (r->range_flag) {
    case YBND: r->ts = c - te; r->te = c - ts; break;
    case YUBND: r->range_flag = YLBND; r->ts = c - te; break;
    case YRUBND: r->range_flag = YRLBND; r->te = c - ts; break;
    case YLBND: r->range_flag = YUBND; r->te = c - ts; break;
    case YRLBND: r->range_flag = YRUBND; r->ts = c - te; break;
    default: break;
  }
}

int yrcv00_00(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61411, "yrcv00_00");
  const bool snap = bdg_trc.snapping();
  const int st = CopyCurve(snap, crv_p, out);
  if (st != 0) return st;
  YCrv* c = *out;
  if (crv_flag == 0) {
    ReverseRangeOpen(c->prm_range_p);
  } else {
    auto* atr = static_cast<YLinAtr*>(c->bcrv_p->attribute_u);
    for (double& v : atr->drc_vec) v = -v;
    MirrorRange(c->prm_range_p, 0.0);
  }
  return 0;
}

// Circles and ellipses: base_y negated, t -> 2 pi - t whatever the flag.
template <typename Atr>
int ReverseConic(bool snap, const YCrv* crv_p, int crv_flag, YCrv** out) {
  const int st = CopyCurve(snap, crv_p, out);
  if (st != 0) return st;
  YCrv* c = *out;
  YaPrmRange* r = c->prm_range_p;
  if (crv_flag == 0) {
    ReverseRangeClosed(r);
  } else {
    auto* atr = static_cast<Atr*>(c->bcrv_p->attribute_u);
    for (double& v : atr->base_y) v = -v;
    const double ts = r->ts, te = r->te;
    r->ts = kZ2Pi - te;
    r->te = kZ2Pi - ts;
  }
  return 0;
}

int yrcv00_01(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61412, "yrcv00_01");
  return ReverseConic<YCirAtr>(bdg_trc.snapping(), crv_p, crv_flag, out);
}

int yrcv00_02(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61413, "yrcv00_02");
  return ReverseConic<YElpAtr>(bdg_trc.snapping(), crv_p, crv_flag, out);
}

// Free curves: control points of w doubles, breaks, multiplicities and
// knots mirrored; bezier selects the knot builder.
int ReverseFree(bool snap, const YCrv* crv_p, int crv_flag, YCrv** out, int w, bool bezier) {
  const int st = CopyCurve(snap, crv_p, out);
  if (st != 0) return st;
  YCrv* c = *out;
  if (crv_flag == 0) {
    ReverseRangeOpen(c->prm_range_p);
    return 0;
  }
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  YBsplAry* a = e->bspl_ary_p;
  const int n = e->nsgm;
  const int ncp = e->ncp;
  const int m = e->m;

  double* cp = a->bspl_cp_p;
  for (int i = 0, j = ncp - 1; i < j; ++i, --j) {
    for (int k = 0; k < w; ++k) Swap(cp + w * i + k, cp + w * j + k);
  }

  // The copy keeps the interval brk[0] .. brk[n]; t becomes c - t.
  double* brk = a->brk_p;
  const double* src = crv_p->bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
  const double sum = src[0] + src[n];
  for (int s = 1; s < n; ++s) brk[s] = sum - src[n - s];
  brk[0] = src[0];
  brk[n] = src[n];

  if (e->unimlt == 0) {
    std::int32_t* mlt = a->mlt_p;
    for (int i = 0, j = n; i < j; ++i, --j) {
      const std::int32_t t = mlt[i];
      mlt[i] = mlt[j];
      mlt[j] = t;
    }
  }

  if (bezier) {
    const int periodic = e->form == YPERIODIC ? 1 : 0;
    if (zcfca0(brk, n, m, e->unimlt, periodic, m * (n + 1) + 2, a->knot_p) != 0) {
      return BdgFail(snap, nullptr, -30);
    }
  } else {
    int nknot = 0;
    if (zbbs91(m, n, e->form, e->unimlt, brk, a->mlt_p, m + ncp + 1, a->knot_p, &nknot) != 0) {
      return BdgFail(snap, " zbbs91 error ", -40);
    }
  }
  MirrorRange(c->prm_range_p, sum);
  return 0;
}

int yrcv00_03(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61414, "yrcv00_03");
  return ReverseFree(bdg_trc.snapping(), crv_p, crv_flag, out, 3, true);
}

int yrcv00_04(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61414, "yrcv00_04");
  return ReverseFree(bdg_trc.snapping(), crv_p, crv_flag, out, 4, true);
}

int yrcv00_05(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61414, "yrcv00_05");
  return ReverseFree(bdg_trc.snapping(), crv_p, crv_flag, out, 3, false);
}

int yrcv00_06(const YCrv* crv_p, int crv_flag, YCrv** out) {
  BDG_TRACE(61414, "yrcv00_06");
  return ReverseFree(bdg_trc.snapping(), crv_p, crv_flag, out, 4, false);
}

}  // namespace

int yrcv00(const YCrv* crv_p, int crv_flag, YCrv** out_crv_p) {
  BDG_TRACE(61410, "yrcv00");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (snap) BdgSnpVal("crv_flag", "d", crv_flag);
  if (crv_flag != 0 && crv_flag != 1) return BdgFail(snap, " crv_flag error ", -1);
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->prm_range_p == nullptr) {
    return BdgFail(snap, " crv_p error ", -1);
  }
  if (snap) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);

  const YBcrv* b = crv_p->bcrv_p;
  Worker worker = nullptr;
  const char* msg = nullptr;
  switch (b->ctyp) {
    case YBLINE: worker = yrcv00_00; msg = " yrcv00_00 error "; break;
    case YBCIRCLE: worker = yrcv00_01; msg = " yrcv00_01 error "; break;
    case YBELLIPS: worker = yrcv00_02; msg = " yrcv00_02 error "; break;
    case YBFCRV: {
      const YCrvExp* e = b->crv_exp_p;
      if (e == nullptr || e->bspl_ary_p == nullptr) return BdgFail(snap, " crv_p error ", -1);
      const bool bezier = e->unimlt == e->m;
      const bool rational = e->rat != YNRAT;
      if (bezier) {
        worker = rational ? yrcv00_04 : yrcv00_03;
        msg = rational ? " yrcv00_04 error " : " yrcv00_03 error ";
      } else {
        worker = rational ? yrcv00_06 : yrcv00_05;
        msg = rational ? " yrcv00_06 error " : " yrcv00_05 error ";
      }
      break;
    }
  }
  if (worker == nullptr) return BdgFail(snap, " ctyp error ", -50);

  YCrv* copy = nullptr;
  const int st = worker(crv_p, crv_flag, &copy);
  if (st != 0) {
    if (copy != nullptr) WmFreeCvC(copy);
    return BdgFail(snap, msg, st);
  }
  if (copy->box_effect == YEFFECT) copy->box_effect = YNEFFECT;
  *out_crv_p = copy;
  if (snap) WmSnpCrv(bdg_trc.id(), "out_crv_p", copy);
  return 0;
}
