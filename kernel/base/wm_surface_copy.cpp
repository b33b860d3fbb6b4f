// Copies of surface blocks with their curve and boundary loops, and copies
// of the boundary loops of one surface onto another.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

WeAreaTyp SurfaceTag(std::int32_t styp) {
  switch (styp) {
    case YBPLANE: return WeAreaTyp::WmPln;
    case YBTABCYL: return WeAreaTyp::WmTab;
    case YBREVOLUTION: return WeAreaTyp::WmRvl;
    case YBCYLINDER: return WeAreaTyp::WmCyl;
    case YBCONE: return WeAreaTyp::WmCne;
    case YBSPHERE: return WeAreaTyp::WmSph;
    default: return WeAreaTyp::WmFsf;
  }
}

YSrf* CpySfFail(std::int32_t err, const YSrf* src) {
  WmFailArg(err, "canonSP", src);
  return nullptr;
}

// Points the copied block's own pointers into the block at blk, each only
// where the source's pointer is set.
void RebaseSurface(char* blk, const YSrf* src) {
  YSrf* srf = reinterpret_cast<YSrf*>(blk);
  srf->bsrf_p = reinterpret_cast<YBsrf*>(blk + WM_SRF_BSRF);
  if (src->parea_p != nullptr)
    srf->parea_p = reinterpret_cast<YParea*>(blk + WM_SRF_PAREA);
  YBsrf* bsrf = srf->bsrf_p;
  const YBsrf* sbsrf = src->bsrf_p;
  if (sbsrf->styp != YBFSRF) {
    if (sbsrf->attribute_u == nullptr) return;
    bsrf->attribute_u = blk + WM_SRF_ATR;
    YPoleInf** spole = WmSrfAtrPoleP(sbsrf);
    if (spole != nullptr && *spole != nullptr) {
      *WmSrfAtrPoleP(bsrf) =
          reinterpret_cast<YPoleInf*>(blk + WM_SRF_ATR + WmSrfAtrSize(sbsrf->styp));
    }
    return;
  }
  const YSrfExp* ssexp = sbsrf->srf_exp_p;
  if (ssexp == nullptr) return;
  YSrfExp* sexp = reinterpret_cast<YSrfExp*>(blk + WM_SRF_ATR);
  bsrf->srf_exp_p = sexp;
  sexp->bez_form_p = nullptr;  // the source's own
  if (ssexp->pole_inf_p != nullptr)
    sexp->pole_inf_p = reinterpret_cast<YPoleInf*>(blk + WM_FSF_POLE);
  const YSrfBsplAry* sary = ssexp->srf_bspl_ary_p;
  if (sary == nullptr) return;
  YSrfBsplAry* ary = reinterpret_cast<YSrfBsplAry*>(blk + WM_FSF_ARY);
  sexp->srf_bspl_ary_p = ary;
  YSrfBsplAry lay;
  WmFsfLay(blk + WM_FSF_POLE +
               (ssexp->pole_inf_p != nullptr ? sizeof(YPoleInf) : 0),
           sexp, &lay);
  ary->brku_p = sary->brku_p != nullptr ? lay.brku_p : nullptr;
  ary->brkv_p = sary->brkv_p != nullptr ? lay.brkv_p : nullptr;
  ary->knotu_p = sary->knotu_p != nullptr ? lay.knotu_p : nullptr;
  ary->knotv_p = sary->knotv_p != nullptr ? lay.knotv_p : nullptr;
  ary->bspl_cp_p = sary->bspl_cp_p != nullptr ? lay.bspl_cp_p : nullptr;
  ary->mltu_p = sary->mltu_p != nullptr ? lay.mltu_p : nullptr;
  ary->mltv_p = sary->mltv_p != nullptr ? lay.mltv_p : nullptr;
}

}  // namespace

YSrf* WmPCpySfC(void* pageid, const YSrf* canonSP) {
  BDG_TRACE(50046, "WmPCpySfC");
  wmcomn_.errno_ = WM_OK;
  const YSrf* src = canonSP;
  if (src == nullptr || src->bsrf_p == nullptr || src->bsrf_p->styp < YBPLANE ||
      src->bsrf_p->styp > YBFSRF)
    return CpySfFail(WM_EARG, src);
  const std::int32_t size = WmSbSizSfC(src);
  if (size == 0) return CpySfFail(WM_EARG, src);
  std::int64_t sum = size;
  if (src->cbnd_p != nullptr) sum += WmSbSizCbSg(src);
  YCrv** scrvp = WmSrfAtrCrvP(src->bsrf_p);
  const YCrv* scrv = scrvp != nullptr ? *scrvp : nullptr;
  if (scrv != nullptr) {
    if (scrv->bcrv_p == nullptr || scrv->bcrv_p->ctyp < YBLINE ||
        scrv->bcrv_p->ctyp > YBFCRV)
      return CpySfFail(WM_EARG, src);
    sum += WmSbSizCvC(scrv);
  }
  const auto hint = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
  void* page = nullptr;
  char* blk = WmTake(pageid, hint, 0, size, &page);
  if (blk == nullptr) return CpySfFail(WM_EMEM, src);

  std::memcpy(blk, src, static_cast<std::size_t>(size));
  RebaseSurface(blk, src);
  YSrf* srf = reinterpret_cast<YSrf*>(blk);
  YCrv* crv = nullptr;
  if (scrv != nullptr) {
    crv = WmPCpyCvC(page, scrv);
    if (crv == nullptr) {
      const std::int32_t err = wmcomn_.errno_;
      WmUntake(pageid, page, blk);
      return CpySfFail(err, src);
    }
    *WmSrfAtrCrvP(srf->bsrf_p) = crv;
  }
  if (src->cbnd_p != nullptr) {
    YCbnd* loops = WmSbCpCbSg(src, srf);
    if (loops == nullptr) {
      const std::int32_t err = wmcomn_.errno_ != WM_OK ? wmcomn_.errno_ : WM_EREC;
      if (crv != nullptr) WmFreeCvC(crv);
      WmUntake(pageid, page, blk);
      return CpySfFail(err, src);
    }
    srf->cbnd_p = loops;
  }
  WmMemTrcAdd(page, blk, size, bdg_trc.id(), "WmPCpySfC", WeMemTyp::VPAGE,
              SurfaceTag(src->bsrf_p->styp));
  return srf;
}

namespace {

YCbnd* CpLoopFail(std::int32_t err, const YSrf* rd, const YSrf* wr) {
  WmFail(err);
  if (WmSnpOn()) {
    WmSnpSts();
    WmSnpPtr("rdsrfSP", rd);
    WmSnpPtr("wrsrfSP", wr);
  }
  return nullptr;
}

// Copies slits, points and the curves of curve segments from the source
// loops into the new ones; false (errno_ set) when a curve copy fails.
bool FillLoops(const YCbnd* sloop, YCbnd* tloop, std::int32_t nbnd) {
  for (std::int32_t i = 0; i < nbnd; ++i) {
    const YSgm* ss = sloop->sgm_p;
    YSgm* ts = tloop->sgm_p;
    for (std::int32_t k = 0; k < tloop->n_sgm && ss != nullptr; ++k) {
      ts->slit = ss->slit;
      if (ss->seg_type == YPNTSEG && ts->seg_type == YPNTSEG) {
        if (ss->xyz_p != nullptr) *ts->xyz_p = *ss->xyz_p;
        if (ss->uv_p != nullptr) *ts->uv_p = *ss->uv_p;
      } else if (ss->seg_type == YCRVSEG && ts->seg_type == YCRVSEG) {
        if (ss->crv_p != nullptr) {
          ts->crv_p = WmPCpyCvC(nullptr, ss->crv_p);
          if (ts->crv_p == nullptr) return false;
        }
        if (ss->prm_crv_p != nullptr) {
          ts->prm_crv_p = WmPCpyCvC(nullptr, ss->prm_crv_p);
          if (ts->prm_crv_p == nullptr) return false;
        }
      }
      ss = ss->next_p;
      ts = ts->next_p;
    }
    sloop = sloop->next_p;
    tloop = tloop->next_p;
  }
  return true;
}

}  // namespace

YCbnd* WmSbCpCbSg(const YSrf* rdsrfSP, YSrf* wrsrfSP) {
  BDG_TRACE(50161, "WmSbCpCbSg");
  wmcomn_.errno_ = WM_OK;
  if (rdsrfSP == nullptr || wrsrfSP == nullptr || rdsrfSP->cbnd_p == nullptr ||
      wrsrfSP->cbnd_p == nullptr)
    return nullptr;
  const std::int32_t nbnd = rdsrfSP->n_bnd;
  if (nbnd < 1 || nbnd > INT32_MAX / 4) return CpLoopFail(WM_EARG, rdsrfSP, wrsrfSP);

  // Forms and segment counts of the source loops.
  auto* forms = static_cast<std::int32_t*>(WmFAllcAr(0, WmSizAry(nbnd, 4)));
  auto* counts = forms != nullptr
                     ? static_cast<std::int32_t*>(WmFAllcAr(0, WmSizAry(nbnd, 4)))
                     : nullptr;
  if (counts == nullptr) {
    const std::int32_t err = wmcomn_.errno_;
    WmFreeAr(forms);
    return CpLoopFail(err, rdsrfSP, wrsrfSP);
  }
  const YCbnd* sloop = rdsrfSP->cbnd_p;
  bool whole = true;
  for (std::int32_t i = 0; i < nbnd; ++i) {
    if (sloop == nullptr) {
      whole = false;
      break;
    }
    forms[i] = sloop->bnd_form;
    counts[i] = sloop->n_sgm;
    sloop = sloop->next_p;
  }
  YCbnd* const old_cbnd = wrsrfSP->cbnd_p;
  const std::int32_t old_nbnd = wrsrfSP->n_bnd;
  YCbnd* first = whole ? WmAllcCbSg(0, wrsrfSP, nbnd, forms, counts) : nullptr;
  std::int32_t err = whole ? wmcomn_.errno_ : WM_EREC;
  WmFreeAr(forms);
  WmFreeAr(counts);
  if (first == nullptr) return CpLoopFail(err, rdsrfSP, wrsrfSP);

  if (!FillLoops(rdsrfSP->cbnd_p, first, nbnd)) {
    err = wmcomn_.errno_;
    WmFreeCbS2(first);
    wrsrfSP->cbnd_p = old_cbnd;
    wrsrfSP->n_bnd = old_nbnd;
    return CpLoopFail(err, rdsrfSP, wrsrfSP);
  }
  return first;
}
