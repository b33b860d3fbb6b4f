// Dumps of surfaces, base surfaces, B-spline expressions of surfaces and
// boundary loops into the snap output. Flags choose the parts (WM_SNP_...).
#include <cstddef>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {


void Vec(const char* fmt, const double* v) { WmSnpFmt(fmt, v[0], v[1], v[2]); }

void SnpPole(const YPoleInf* p) {
  WmSnpFmt("area=YPoleInf poleu=%s polev=%s", WmEnmStr("YePole", p->poleu),
           WmEnmStr("YePole", p->polev));
  WmSnpFmt("              su_nrm_flag=%s eu_nrm_flag=%s sv_nrm_flag=%s ev_nrm_flag=%s",
           WmEnmStr("YeEffect", p->su_nrm_flag), WmEnmStr("YeEffect", p->eu_nrm_flag),
           WmEnmStr("YeEffect", p->sv_nrm_flag), WmEnmStr("YeEffect", p->ev_nrm_flag));
  WmSnpFmt("              str_poleu_par=%.20e end_poleu_par=%.20e", p->str_poleu_par,
           p->end_poleu_par);
  Vec("              str_poleu_xyz (x=%.20e y=%.20e z=%.20e)", p->str_poleu_xyz);
  Vec("              end_poleu_xyz (x=%.20e y=%.20e z=%.20e)", p->end_poleu_xyz);
  Vec("              str_poleu_nrm (x=%.20e y=%.20e z=%.20e)", p->str_poleu_nrm);
  Vec("              end_poleu_nrm (x=%.20e y=%.20e z=%.20e)", p->end_poleu_nrm);
  WmSnpFmt("              str_polev_par=%.20e end_polev_par=%.20e", p->str_polev_par,
           p->end_polev_par);
  Vec("              str_polev_xyz (x=%.20e y=%.20e z=%.20e)", p->str_polev_xyz);
  Vec("              end_polev_xyz (x=%.20e y=%.20e z=%.20e)", p->end_polev_xyz);
  Vec("              str_polev_nrm (x=%.20e y=%.20e z=%.20e)", p->str_polev_nrm);
  Vec("              end_polev_nrm (x=%.20e y=%.20e z=%.20e)", p->end_polev_nrm);
  WmSnpTrl(p, sizeof *p);
}

// center, base_x, base_y and base_z lines of cylinders, cones and spheres.
void SnpWmSnpFrm(const double* center, const double* bx, const double* by,
              const double* bz) {
  Vec("             center(x=%.20e y=%.20e z=%.20e)", center);
  Vec("             base_x(x=%.20e y=%.20e z=%.20e)", bx);
  Vec("             base_y(x=%.20e y=%.20e z=%.20e)", by);
  Vec("             base_z(x=%.20e y=%.20e z=%.20e)", bz);
}

void SnpAttribute(const YBsrf* b) {
  switch (b->styp) {
    case YBPLANE: {
      const auto* a = static_cast<const YPlnAtr*>(b->attribute_u);
      Vec("area=YPlnAtr pnt (x=%.20e y=%.20e z=%.20e)", a->pnt);
      Vec("             base_x(x=%.20e y=%.20e z=%.20e)", a->base_x);
      Vec("             base_y(x=%.20e y=%.20e z=%.20e)", a->base_y);
      WmSnpTrl(a, sizeof *a);
      break;
    }
    case YBTABCYL: {
      const auto* a = static_cast<const YTbcAtr*>(b->attribute_u);
      WmSnpFmt("area=YTbcAtr crv_p=%08lx", WmAdr(a->crv_p));
      Vec("             norm_vec(x=%.20e y=%.20e z=%.20e)", a->norm_vec);
      WmSnpTrl(a, sizeof *a);
      break;
    }
    case YBREVOLUTION: {
      const auto* a = static_cast<const YRvlAtr*>(b->attribute_u);
      WmSnpFmt("area=YRvlAtr rlflag=%s crv_p=%08lx", WmEnmStr("YeRlflag", a->rlflag),
               WmAdr(a->crv_p));
      Vec("             pnt (x=%.20e y=%.20e z=%.20e)", a->pnt);
      Vec("             rev_vec(x=%.20e y=%.20e z=%.20e)", a->rev_vec);
      WmSnpFmt("             pole_inf_p=%08lx", WmAdr(a->pole_inf_p));
      WmSnpTrl(a, sizeof *a);
      break;
    }
    case YBCYLINDER: {
      const auto* a = static_cast<const YCylAtr*>(b->attribute_u);
      WmSnpFmt("area=YCylAtr rlflag=%s", WmEnmStr("YeRlflag", a->rlflag));
      SnpWmSnpFrm(a->center, a->base_x, a->base_y, a->base_z);
      WmSnpFmt("             radius=%.20e", a->radius);
      WmSnpTrl(a, sizeof *a);
      break;
    }
    case YBCONE: {
      const auto* a = static_cast<const YCneAtr*>(b->attribute_u);
      WmSnpFmt("area=YCneAtr rlflag=%s", WmEnmStr("YeRlflag", a->rlflag));
      SnpWmSnpFrm(a->center, a->base_x, a->base_y, a->base_z);
      WmSnpFmt("             radius=%.20e pos=%.20e pole_inf_p=%08lx", a->radius,
               a->pos, WmAdr(a->pole_inf_p));
      WmSnpTrl(a, sizeof *a);
      break;
    }
    case YBSPHERE: {
      const auto* a = static_cast<const YSphAtr*>(b->attribute_u);
      WmSnpFmt("area=YSphAtr rlflag=%s", WmEnmStr("YeRlflag", a->rlflag));
      SnpWmSnpFrm(a->center, a->base_x, a->base_y, a->base_z);
      WmSnpFmt("             radius=%.20e pole_inf_p=%08lx", a->radius,
               WmAdr(a->pole_inf_p));
      WmSnpTrl(a, sizeof *a);
      break;
    }
    default:
      break;
  }
}

// One array of doubles of a free surface, 5 a line by index.
void SnpDoubles(const char* area, const double* p, std::int64_t n) {
  WmSnpFmt("area=%s addr=%08lx n=%ld", area, WmAdr(p), static_cast<long>(n));
  WmDmpDbl(5, 2, p, WmSnpBytes(n, 8));
  BdgSnpLin(" ");
}

void SnpWords(const char* area, const std::int32_t* p, std::int64_t n) {
  WmSnpFmt("area=%s addr=%08lx n=%ld", area, WmAdr(p), static_cast<long>(n));
  WmDmpWrd(8, 2, p, WmSnpBytes(n, 4));
  BdgSnpLin(" ");
}


}  // namespace

void WmSnpSexpTree(const YSrfExp* e, std::int32_t flags) {
  if (flags & WM_SNP_SEXP) {
    WmSnpFmt("area=YSrfExp exp_form=%s styp=%s mu=%ld mv=%ld ",
             WmEnmStr("YeExpForm", e->exp_form), WmEnmStr("YeStyp", e->styp),
             static_cast<long>(e->mu), static_cast<long>(e->mv));
    WmSnpFmt("             nup=%ld nvp=%ld nsgmu=%ld nsgmv=%ld", static_cast<long>(e->nup),
             static_cast<long>(e->nvp), static_cast<long>(e->nsgmu),
             static_cast<long>(e->nsgmv));
    WmSnpFmt("             ratu=%s ratv=%s homo=%s", WmEnmStr("YeRat", e->ratu),
             WmEnmStr("YeRat", e->ratv), WmEnmStr("YeHomo", e->homo));
    WmSnpFmt("             formu=%s formv=%s unimltu=%ld unimltv=%ld",
             WmEnmStr("YeForm", e->formu), WmEnmStr("YeForm", e->formv),
             static_cast<long>(e->unimltu), static_cast<long>(e->unimltv));
    WmSnpFmt("             cur_segu=%ld cur_segv=%ld", static_cast<long>(e->cur_segu),
             static_cast<long>(e->cur_segv));
    WmSnpFmt("             cur_knotu=%ld cur_knotv=%ld", static_cast<long>(e->cur_knotu),
             static_cast<long>(e->cur_knotv));
    WmSnpFmt("             pole_inf_p=%08lx srf_bspl_ary_p=%08lx", WmAdr(e->pole_inf_p),
             WmAdr(e->srf_bspl_ary_p));
    // The queries' Bezier form that follows the record's fields is no part
    // of its dump.
    WmSnpTrl(e, offsetof(YSrfExp, bez_form_p));
  }
  if ((flags & WM_SNP_POLE) && e->pole_inf_p != nullptr) SnpPole(e->pole_inf_p);
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  if (a == nullptr) return;
  if (flags & WM_SNP_SARY) {
    WmSnpFmt("area=YSrfBsplAry brku_p=%08lx brkv_p=%08lx", WmAdr(a->brku_p),
             WmAdr(a->brkv_p));
    WmSnpFmt("                 knotu_p=%08lx knotv_p=%08lx", WmAdr(a->knotu_p),
             WmAdr(a->knotv_p));
    WmSnpFmt("                 bspl_cp_p=%08lx", WmAdr(a->bspl_cp_p));
    WmSnpFmt("                 mltu_p=%08lx mltv_p=%08lx", WmAdr(a->mltu_p),
             WmAdr(a->mltv_p));
    WmSnpTrl(a, sizeof *a);
  }
  const std::int64_t nbu = static_cast<std::int64_t>(e->nsgmu) + 1;
  const std::int64_t nbv = static_cast<std::int64_t>(e->nsgmv) + 1;
  if ((flags & WM_SNP_BPU) && a->brku_p != nullptr) SnpDoubles("BP-u", a->brku_p, nbu);
  if ((flags & WM_SNP_BPV) && a->brkv_p != nullptr) SnpDoubles("BP-v", a->brkv_p, nbv);
  if ((flags & WM_SNP_KNOTU) && a->knotu_p != nullptr)
    SnpDoubles("knot-u", a->knotu_p, static_cast<std::int64_t>(e->mu) + e->nup + 1);
  if ((flags & WM_SNP_KNOTV) && a->knotv_p != nullptr)
    SnpDoubles("knot-v", a->knotv_p, static_cast<std::int64_t>(e->mv) + e->nvp + 1);
  if ((flags & WM_SNP_CP) && a->bspl_cp_p != nullptr) {
    const std::int64_t n = static_cast<std::int64_t>(e->nup) * e->nvp;
    const bool rat = e->ratu == YRAT || e->ratv == YRAT;
    WmSnpFmt("area=CP addr=%08lx n=%ld ratu=%s ratv=%s", WmAdr(a->bspl_cp_p),
             static_cast<long>(n), WmEnmStr("YeRat", e->ratu), WmEnmStr("YeRat", e->ratv));
    WmDmpDbl(rat ? 4 : 3, 3, a->bspl_cp_p, WmSnpBytes(n, rat ? 32 : 24));
    BdgSnpLin(" ");
  }
  if ((flags & WM_SNP_MLTU) && a->mltu_p != nullptr) SnpWords("mlt-u", a->mltu_p, nbu);
  if ((flags & WM_SNP_MLTV) && a->mltv_p != nullptr) SnpWords("mlt-v", a->mltv_p, nbv);
}

void WmSnpBsrfTree(const YBsrf* b, std::int32_t flags) {
  if (flags & WM_SNP_BSRF) {
    WmSnpFmt("area=YBsrf styp=%s attribute_u=%08lx prm_form=%s srf_exp_p=%08lx",
             WmEnmStr("YeStyp", b->styp), WmAdr(b->attribute_u),
             WmEnmStr("YePrmForm", b->prm_form), WmAdr(b->srf_exp_p));
    WmSnpTrl(b, sizeof *b);
  }
  if ((flags & WM_SNP_ATR) && b->attribute_u != nullptr) SnpAttribute(b);
  YCrv** crvp = WmSrfAtrCrvP(b);
  if ((flags & WM_SNP_CRV) && crvp != nullptr && *crvp != nullptr) WmSnpCrvTree(*crvp);
  YPoleInf** polep = WmSrfAtrPoleP(b);
  if ((flags & WM_SNP_POLE) && polep != nullptr && *polep != nullptr) SnpPole(*polep);
  if (b->styp == YBFSRF && b->srf_exp_p != nullptr) WmSnpSexpTree(b->srf_exp_p, flags);
}

void WmSnpLoops(const YCbnd* cbnd, std::int32_t flags) {
  const YCbnd* loop = cbnd;
  do {
    if (flags & WM_SNP_CBND) {
      WmSnpFmt("area=YCbnd next_p=%08lx prev_p=%08lx bnd_form=%s", WmAdr(loop->next_p),
               WmAdr(loop->prev_p), WmEnmStr("YeBndForm", loop->bnd_form));
      WmSnpFmt("           srf_p=%08lx n_sgm=%ld sgm_p=%08lx", WmAdr(loop->srf_p),
               static_cast<long>(loop->n_sgm), WmAdr(loop->sgm_p));
      WmSnpTrl(loop, sizeof *loop);
    }
    const YSgm* seg = loop->sgm_p;
    for (std::int32_t k = 0; k < loop->n_sgm && seg != nullptr; ++k) {
      const bool pnt = seg->seg_type == YPNTSEG;
      if (flags & WM_SNP_SGM) {
        WmSnpFmt("area=YSgm next_p=%08lx prev_p=%08lx slit=%ld cbnd_p=%08lx seg_type=%s",
                 WmAdr(seg->next_p), WmAdr(seg->prev_p), static_cast<long>(seg->slit),
                 WmAdr(seg->cbnd_p), WmEnmStr("YeSegType", seg->seg_type));
        if (pnt) {
          WmSnpFmt("          xyz_p=%08lx uv_p=%08lx", WmAdr(seg->xyz_p), WmAdr(seg->uv_p));
        } else if (seg->seg_type == YCRVSEG) {
          WmSnpFmt("          crv_p=%08lx prm_crv_p=%08lx", WmAdr(seg->crv_p),
                   WmAdr(seg->prm_crv_p));
        }
        WmSnpTrl(seg, sizeof *seg);
        if (pnt && seg->xyz_p != nullptr) {
          WmSnpFmt("area=YaPoint xyz_p(x=%.20e y=%.20e z=%.20e) ", seg->xyz_p->x,
                   seg->xyz_p->y, seg->xyz_p->z);
          WmSnpTrl(seg->xyz_p, sizeof *seg->xyz_p);
        }
        if (pnt && seg->uv_p != nullptr) {
          WmSnpFmt("area=YaPoint uv_p(x=%.20e y=%.20e z=%.20e)", seg->uv_p->x,
                   seg->uv_p->y, seg->uv_p->z);
          WmSnpTrl(seg->uv_p, sizeof *seg->uv_p);
        }
      }
      if ((flags & WM_SNP_CRV) && seg->seg_type == YCRVSEG) {
        if (seg->crv_p != nullptr) WmSnpCrvTree(seg->crv_p);
        if (seg->prm_crv_p != nullptr) WmSnpCrvTree(seg->prm_crv_p);
      }
      seg = seg->next_p;
    }
    loop = loop->next_p;
  } while (loop != nullptr && loop != cbnd);
}

int WmSnpSrf(std::int32_t, const char* title, const YSrf* srf_p, std::int32_t flags) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (srf_p != nullptr) {
    const YSrf* s = srf_p;
    if (flags & WM_SNP_SRF) {
      WmSnpFmt("area=YSrf bsrf_p=%08lx mtype=%s", WmAdr(s->bsrf_p),
               WmEnmStr("YeMtyp", s->mtype));
      WmSnpFmt("          uv_effect=%s para_contsist=%s uv_form=%s apx_tol=%.20e",
               WmEnmStr("YeEffect", s->uv_effect), WmEnmStr("YeParaCons", s->para_contsist),
               WmEnmStr("YeUvForm", s->uv_form), s->apx_tol);
      WmSnpFmt("          srf_side=%s  parea_p=%08lx pareaf=%s",
               WmEnmStr("BOOL", s->srf_side), WmAdr(s->parea_p),
               WmEnmStr("YePareaf", s->pareaf));
      WmSnpFmt("          box_effect=%s", WmEnmStr("YeEffect", s->box_effect));
      if (s->box_effect == YEFFECT) {
        WmSnpFmt("          box (%.20e, %.20e, %.20e)", s->box[0], s->box[1], s->box[2]);
        WmSnpFmt("              (%.20e, %.20e, %.20e)", s->box[3], s->box[4], s->box[5]);
      }
      WmSnpFmt("          n_bnd=%ld cbnd_p=%08lx srfpriv_p=%08lx",
               static_cast<long>(s->n_bnd), WmAdr(s->cbnd_p), WmAdr(s->srfpriv_p));
      WmSnpTrl(s, sizeof *s);
    }
    if ((flags & WM_SNP_PAREA) && s->parea_p != nullptr) {
      const YParea* p = s->parea_p;
      WmSnpFmt("area=YParea su=%.20e eu=%.20e", p->su, p->eu);
      WmSnpFmt("            sv=%.20e ev=%.20e", p->sv, p->ev);
      WmSnpTrl(p, sizeof *p);
    }
    if (s->bsrf_p != nullptr) WmSnpBsrfTree(s->bsrf_p, flags);
    if (s->cbnd_p != nullptr) WmSnpLoops(s->cbnd_p, flags);
  }
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}

int WmSnpBsrf(std::int32_t, const char* title, const YBsrf* bsrf_p, std::int32_t flags) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (bsrf_p == nullptr) return 0;
  WmSnpBsrfTree(bsrf_p, flags);
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}

int WmSnpSexp(std::int32_t, const char* title, const YSrfExp* sexp_p, std::int32_t flags) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (sexp_p != nullptr) WmSnpSexpTree(sexp_p, flags);
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}
