// Dumps of curves, base curves and B-spline expressions of curves into the
// snap output.
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

void WmSnpCexpTree(const YCrvExp* e) {
  WmSnpFmt("area=YCrvExp exp_form=%s ctyp=%s dim=%ld m=%ld ncp=%ld",
           WmEnmStr("YeExpForm", e->exp_form), WmEnmStr("YeCtyp", e->ctyp),
           static_cast<long>(e->dim), static_cast<long>(e->m),
           static_cast<long>(e->ncp));
  WmSnpFmt("             nsgm=%ld rat=%s homo=%s form=%s ",
           static_cast<long>(e->nsgm), WmEnmStr("YeRat", e->rat),
           WmEnmStr("YeHomo", e->homo), WmEnmStr("YeForm", e->form));
  WmSnpFmt("             unimlt=%ld bspl_ary_p=%08lx", static_cast<long>(e->unimlt),
           WmAdr(e->bspl_ary_p));
  WmSnpTrl(e, sizeof *e);
  const YBsplAry* a = e->bspl_ary_p;
  if (a != nullptr) {
    WmSnpFmt("area=YBsplAry brk_p=%08lx knot_p=%08lx bspl_cp_p=%08lx mlt_p=%08lx",
             WmAdr(a->brk_p), WmAdr(a->knot_p), WmAdr(a->bspl_cp_p),
             WmAdr(a->mlt_p));
    WmSnpTrl(a, sizeof *a);
    const std::int64_t nbrk = static_cast<std::int64_t>(e->nsgm) + 1;
    if (a->brk_p != nullptr) {
      WmSnpFmt("area=BP addr=%08lx n=%ld", WmAdr(a->brk_p), static_cast<long>(nbrk));
      WmDmpDbl(5, 2, a->brk_p, WmSnpBytes(nbrk, 8));
      BdgSnpLin(" ");
    }
    if (a->knot_p != nullptr) {
      const std::int64_t n = static_cast<std::int64_t>(e->m) + e->ncp + 1;
      WmSnpFmt("area=knotP addr=%08lx n=%ld", WmAdr(a->knot_p), static_cast<long>(n));
      WmDmpDbl(5, 2, a->knot_p, WmSnpBytes(n, 8));
      BdgSnpLin(" ");
    }
    if (a->bspl_cp_p != nullptr) {
      const bool rat = e->rat == YRAT;
      WmSnpFmt(rat ? "area=CP addr=%08lx n=%ld rat=YRAT"
                   : "area=CP addr=%08lx n=%ld rat=YNRAT",
               WmAdr(a->bspl_cp_p), static_cast<long>(e->ncp));
      WmDmpDbl(rat ? 4 : 3, 3, a->bspl_cp_p, WmSnpBytes(e->ncp, rat ? 32 : 24));
      BdgSnpLin(" ");
    }
    if (a->mlt_p != nullptr && e->unimlt == 0) {
      WmSnpFmt("area=mlt addr=%08lx n=%ld", WmAdr(a->mlt_p), static_cast<long>(nbrk));
      WmDmpWrd(8, 2, a->mlt_p, WmSnpBytes(nbrk, 4));
      BdgSnpLin(" ");
    }
  }
  BdgSnpLin(" ");
}

void WmSnpBcrvTree(const YBcrv* b) {
  WmSnpFmt("area=YBcrv ctyp=%s dim=%ld attribute_u=%08lx prm_form=%s crv_exp_p=%08lx",
           WmEnmStr("YeCtyp", b->ctyp), static_cast<long>(b->dim),
           WmAdr(b->attribute_u), WmEnmStr("YePrmForm", b->prm_form),
           WmAdr(b->crv_exp_p));
  WmSnpTrl(b, sizeof *b);
  if (b->attribute_u != nullptr) {
    if (b->ctyp == YBLINE) {
      const auto* a = static_cast<const YLinAtr*>(b->attribute_u);
      WmSnpFmt("area=YLinAtr pnt(x=%.20e y=%.20e z=%.20e)", a->pnt[0], a->pnt[1],
               a->pnt[2]);
      WmSnpFmt("             drc_vec(x=%.20e y=%.20e z=%.20e)", a->drc_vec[0],
               a->drc_vec[1], a->drc_vec[2]);
      WmSnpTrl(a, sizeof *a);
    } else if (b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) {
      // An ellipse begins as a circle does.
      const auto* c = static_cast<const YCirAtr*>(b->attribute_u);
      const auto* e = static_cast<const YElpAtr*>(b->attribute_u);
      const bool cir = b->ctyp == YBCIRCLE;
      WmSnpFmt(cir ? "area=YCirAtr  center(x=%.20e y=%.20e z=%.20e)"
                   : "area=YElpAtr  center(x=%.20e y=%.20e z=%.20e)",
               c->center[0], c->center[1], c->center[2]);
      WmSnpFmt("              base_x(x=%.20e y=%.20e z=%.20e)", c->base_x[0],
               c->base_x[1], c->base_x[2]);
      WmSnpFmt("              base_y(x=%.20e y=%.20e z=%.20e)", c->base_y[0],
               c->base_y[1], c->base_y[2]);
      if (cir) {
        WmSnpFmt("              radius=%.20e", c->radius);
        WmSnpTrl(c, sizeof *c);
      } else {
        WmSnpFmt("              lradius=%.20e sradius=%.20e", e->lradius, e->sradius);
        WmSnpTrl(e, sizeof *e);
      }
    }
  }
  if (b->crv_exp_p != nullptr) WmSnpCexpTree(b->crv_exp_p);
}

bool WmSnpCrvTree(const YCrv* c) {
  WmSnpFmt("area=YCrv bcrv_p=%08lx ltyp=%s prm_range_p=%08lx", WmAdr(c->bcrv_p),
           WmEnmStr("YeLtyp", c->ltyp), WmAdr(c->prm_range_p));
  WmSnpFmt("          box_effect=%s crvpriv_p=%08lx",
           WmEnmStr("YeEffect", c->box_effect), WmAdr(c->crvpriv_p));
  if (c->box_effect == YEFFECT) {
    WmSnpFmt("          box (%.20e, %.20e, %.20e)", c->box[0], c->box[1], c->box[2]);
    WmSnpFmt("              (%.20e, %.20e, %.20e)", c->box[3], c->box[4], c->box[5]);
  }
  WmSnpTrl(c, sizeof *c);
  if (c->bcrv_p == nullptr) return false;
  const YaPrmRange* r = c->prm_range_p;
  if (r != nullptr) {
    WmSnpFmt("area=YaPrmRange range_flag=%s ts=%.20e te=%.20e",
             WmEnmStr("YeRangeFlag", r->range_flag), r->ts, r->te);
    WmSnpTrl(r, sizeof *r);
  }
  WmSnpBcrvTree(c->bcrv_p);
  return true;
}

int WmSnpCrv(std::int32_t, const char* title, const YCrv* crv_p) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (crv_p == nullptr || !WmSnpCrvTree(crv_p)) return 0;
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}

int WmSnpBcrv(std::int32_t, const char* title, const YBcrv* bcrv_p) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (bcrv_p == nullptr) return 0;
  WmSnpBcrvTree(bcrv_p);
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}

int WmSnpCexp(std::int32_t, const char* title, const YCrvExp* cexp_p) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (cexp_p == nullptr) return 0;
  WmSnpCexpTree(cexp_p);
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}
