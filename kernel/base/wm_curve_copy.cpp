// Copies of curve blocks: into a new block, and into an existing curve of
// the same kind and counts.
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

YCrv* WmPCpyCvC(void* pageid, const YCrv* canonSP) {
  BDG_TRACE(50045, "WmPCpyCvC");
  wmcomn_.errno_ = WM_OK;
  std::int32_t err = WM_OK;
  std::int32_t size = 0;
  if (canonSP == nullptr || canonSP->bcrv_p == nullptr ||
      canonSP->bcrv_p->ctyp < YBLINE || canonSP->bcrv_p->ctyp > YBFCRV) {
    err = WM_EARG;
  } else {
    size = WmSbSizCvC(canonSP);
    if (size == 0) err = WM_EARG;
  }
  void* page = nullptr;
  char* blk = nullptr;
  if (err == WM_OK) {
    blk = WmTake(pageid, size, 0, size, &page);
    if (blk == nullptr) err = WM_EMEM;
  }
  if (err != WM_OK) {
    WmFailArg(err, "canonSP", canonSP);
    return nullptr;
  }

  // One move of the whole block, then the pointers into the new block.
  std::memcpy(blk, canonSP, static_cast<std::size_t>(size));
  YCrv* crv = reinterpret_cast<YCrv*>(blk);
  crv->bcrv_p = reinterpret_cast<YBcrv*>(blk + WM_CRV_BCRV);
  if (canonSP->prm_range_p != nullptr)
    crv->prm_range_p = reinterpret_cast<YaPrmRange*>(blk + WM_CRV_RANGE);
  YBcrv* bcrv = crv->bcrv_p;
  const YBcrv* sbcrv = canonSP->bcrv_p;
  if (sbcrv->ctyp != YBFCRV) {
    if (sbcrv->attribute_u != nullptr) bcrv->attribute_u = blk + WM_CRV_ATR;
  } else if (sbcrv->crv_exp_p != nullptr) {
    YCrvExp* exp = reinterpret_cast<YCrvExp*>(blk + WM_CRV_ATR);
    bcrv->crv_exp_p = exp;
    const YBsplAry* sary = sbcrv->crv_exp_p->bspl_ary_p;
    if (sary != nullptr) {
      YBsplAry* ary = reinterpret_cast<YBsplAry*>(blk + WM_FCV_ARY);
      exp->bspl_ary_p = ary;
      YBsplAry lay;
      WmFcvLay(blk + WM_FCV_DATA, exp, &lay);
      ary->brk_p = sary->brk_p != nullptr ? lay.brk_p : nullptr;
      ary->knot_p = sary->knot_p != nullptr ? lay.knot_p : nullptr;
      ary->bspl_cp_p = sary->bspl_cp_p != nullptr ? lay.bspl_cp_p : nullptr;
      ary->mlt_p = sary->mlt_p != nullptr ? lay.mlt_p : nullptr;
    }
  }
  WmMemTrcAdd(page, blk, size, bdg_trc.id(), "WmPCpyCvC", WeMemTyp::VPAGE,
              WmCrvTag(sbcrv->ctyp));
  return crv;
}

namespace {

std::int32_t CCpyFail(std::int32_t err, const YCrv* t, const YCrv* f) {
  WmFail(err);
  if (WmSnpOn()) {
    WmSnpSts();
    WmSnpPtr("tcanonSP", t);
    WmSnpPtr("fcanonSP", f);
  }
  return err;
}

std::size_t AnalyticAtrSize(std::int32_t ctyp) {
  switch (ctyp) {
    case YBLINE: return sizeof(YLinAtr);
    case YBCIRCLE: return sizeof(YCirAtr);
    case YBELLIPS: return sizeof(YElpAtr);
    default: return 0;
  }
}

}  // namespace

std::int32_t WmCCpyCvC(YCrv* tcanonSP, const YCrv* fcanonSP) {
  BDG_TRACE(50195, "WmCCpyCvC");
  wmcomn_.errno_ = WM_OK;
  const YCrv* f = fcanonSP;
  YCrv* t = tcanonSP;
  if (t == nullptr || f == nullptr) return CCpyFail(WM_EARG, t, f);
  if (t->bcrv_p == nullptr || t->prm_range_p == nullptr ||
      f->bcrv_p == nullptr || f->prm_range_p == nullptr)
    return CCpyFail(WM_EREC, t, f);
  YBcrv* tb = t->bcrv_p;
  const YBcrv* fb = f->bcrv_p;
  if (tb->ctyp != fb->ctyp) return CCpyFail(WM_EARG, t, f);

  // Everything is checked before anything is written.
  const std::int32_t ctyp = fb->ctyp;
  YCrvExp* te = nullptr;
  const YCrvExp* fe = nullptr;
  if (ctyp == YBLINE || ctyp == YBCIRCLE || ctyp == YBELLIPS) {
    if (tb->attribute_u == nullptr || fb->attribute_u == nullptr)
      return CCpyFail(WM_EREC, t, f);
  } else if (ctyp == YBFCRV) {
    te = tb->crv_exp_p;
    fe = fb->crv_exp_p;
    if (te == nullptr || fe == nullptr || te->bspl_ary_p == nullptr ||
        fe->bspl_ary_p == nullptr)
      return CCpyFail(WM_EREC, t, f);
    // The arrays move with the target's counts, so the source must have
    // the same ones.
    if (te->m != fe->m || te->ncp != fe->ncp || te->nsgm != fe->nsgm ||
        te->rat != fe->rat || te->unimlt != fe->unimlt || te->m < 0 ||
        te->ncp < 0 || te->nsgm < 0)
      return CCpyFail(WM_EARG, t, f);
    const YBsplAry* ta = te->bspl_ary_p;
    const YBsplAry* fa = fe->bspl_ary_p;
    if (ta->brk_p == nullptr || fa->brk_p == nullptr || ta->knot_p == nullptr ||
        fa->knot_p == nullptr || ta->bspl_cp_p == nullptr ||
        fa->bspl_cp_p == nullptr ||
        (te->unimlt == 0 && (ta->mlt_p == nullptr || fa->mlt_p == nullptr)))
      return CCpyFail(WM_EREC, t, f);
  } else {
    return CCpyFail(WM_EARG, t, f);
  }

  t->ltyp = f->ltyp;
  t->box_effect = f->box_effect;
  std::memmove(t->box, f->box, sizeof t->box);
  tb->ctyp = fb->ctyp;
  tb->dim = fb->dim;
  tb->prm_form = fb->prm_form;
  t->prm_range_p->range_flag = f->prm_range_p->range_flag;
  t->prm_range_p->ts = f->prm_range_p->ts;
  t->prm_range_p->te = f->prm_range_p->te;
  if (te == nullptr) {
    std::memmove(tb->attribute_u, fb->attribute_u, AnalyticAtrSize(ctyp));
    return WM_OK;
  }
  const std::size_t nsgm = static_cast<std::size_t>(te->nsgm);
  const std::size_t nknot = static_cast<std::size_t>(te->m) + te->ncp + 1;
  const std::size_t ncpd = te->rat == YRAT ? 4 : 3;
  const bool mlt = te->unimlt == 0;
  te->ctyp = fe->ctyp;
  te->dim = fe->dim;
  te->m = fe->m;
  te->ncp = fe->ncp;
  te->nsgm = fe->nsgm;
  te->rat = fe->rat;
  te->homo = fe->homo;
  te->form = fe->form;
  te->unimlt = fe->unimlt;
  YBsplAry* ta = te->bspl_ary_p;
  const YBsplAry* fa = fe->bspl_ary_p;
  std::memmove(ta->brk_p, fa->brk_p, (nsgm + 1) * sizeof(double));
  std::memmove(ta->knot_p, fa->knot_p, nknot * sizeof(double));
  std::memmove(ta->bspl_cp_p, fa->bspl_cp_p,
               static_cast<std::size_t>(te->ncp) * ncpd * sizeof(double));
  if (mlt) std::memmove(ta->mlt_p, fa->mlt_p, (nsgm + 1) * sizeof(std::int32_t));
  return WM_OK;
}
