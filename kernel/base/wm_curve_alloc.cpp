// Allocation of curve blocks: lines, circles, ellipses and free curves.
#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

// A curve block of size bytes with its YCrv, YaPrmRange and YBcrv linked
// and the base curve's kind set; null (reported) on failure.
char* TakeCurve(void* pageid, std::int32_t clear, YeCtyp ctyp, std::int32_t size,
                void** page) {
  char* blk = WmTake(pageid, size, clear, size, page);
  if (blk == nullptr) {
    WmFailArg(WM_EMEM, nullptr, nullptr);
    return nullptr;
  }
  YCrv* crv = reinterpret_cast<YCrv*>(blk);
  crv->bcrv_p = reinterpret_cast<YBcrv*>(blk + WM_CRV_BCRV);
  crv->prm_range_p = reinterpret_cast<YaPrmRange*>(blk + WM_CRV_RANGE);
  crv->crvpriv_p = nullptr;
  crv->bcrv_p->ctyp = ctyp;
  return blk;
}

// A line, circle or ellipse block of size bytes with its pointers set.
YCrv* AlcAnalytic(void* pageid, std::int32_t clear, YeCtyp ctyp,
                  std::int32_t size, std::int32_t trcid, const char* name) {
  void* page = nullptr;
  char* blk = TakeCurve(pageid, clear, ctyp, size, &page);
  if (blk == nullptr) return nullptr;
  YCrv* crv = reinterpret_cast<YCrv*>(blk);
  crv->bcrv_p->attribute_u = blk + WM_CRV_ATR;
  crv->bcrv_p->crv_exp_p = nullptr;
  WmMemTrcAdd(page, blk, size, trcid, name, WeMemTyp::VPAGE, WmCrvTag(ctyp));
  return crv;
}

}  // namespace

YCrv* WmPAlcLinC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50174, "WmPAlcLinC");
  wmcomn_.errno_ = WM_OK;
  return AlcAnalytic(pageid, clear, YBLINE, WmSizLinC(), bdg_trc.id(), "WmPAlcLinC");
}

YCrv* WmPAlcCirC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50175, "WmPAlcCirC");
  wmcomn_.errno_ = WM_OK;
  return AlcAnalytic(pageid, clear, YBCIRCLE, WmSizCirC(), bdg_trc.id(), "WmPAlcCirC");
}

YCrv* WmPAlcElpC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50176, "WmPAlcElpC");
  wmcomn_.errno_ = WM_OK;
  return AlcAnalytic(pageid, clear, YBELLIPS, WmSizElpC(), bdg_trc.id(), "WmPAlcElpC");
}

YCrv* WmSbFcvC(void* pageid, std::int32_t clear, std::int32_t exp_form,
               std::int32_t dim, std::int32_t m, std::int32_t ncp,
               std::int32_t nsgm, std::int32_t rat, std::int32_t homo,
               std::int32_t form, std::int32_t unimlt) {
  BDG_TRACE(50191, "WmSbFcvC");
  wmcomn_.errno_ = WM_OK;
  // Counts that give no size are refused before anything is taken.
  const std::int32_t size = WmSizFcvC(nsgm, ncp, m, rat == YRAT ? 4 : 3, unimlt);
  if (size == 0) {
    WmFailArg(WM_EARG, nullptr, nullptr);
    return nullptr;
  }
  void* page = nullptr;
  char* blk = TakeCurve(pageid, clear, YBFCRV, size, &page);
  if (blk == nullptr) return nullptr;
  YCrv* crv = reinterpret_cast<YCrv*>(blk);
  YCrvExp* exp = reinterpret_cast<YCrvExp*>(blk + WM_CRV_ATR);
  YBsplAry* ary = reinterpret_cast<YBsplAry*>(blk + WM_FCV_ARY);
  crv->bcrv_p->attribute_u = nullptr;
  crv->bcrv_p->crv_exp_p = exp;
  exp->exp_form = static_cast<YeExpForm>(exp_form);
  exp->ctyp = YBFCRV;
  exp->dim = dim;
  exp->m = m;
  exp->ncp = ncp;
  exp->nsgm = nsgm;
  exp->rat = static_cast<YeRat>(rat);
  exp->homo = static_cast<YeHomo>(homo);
  exp->form = static_cast<YeForm>(form);
  exp->unimlt = unimlt;
  exp->bspl_ary_p = ary;
  WmFcvLay(blk + WM_FCV_DATA, exp, ary);
  WmMemTrcAdd(page, blk, size, bdg_trc.id(), "WmSbFcvC", WeMemTyp::VPAGE,
              WeAreaTyp::WmFcv);
  return crv;
}

YCrv* WmPAlcFcvC(void* pageid, std::int32_t clear, std::int32_t exp_form,
                 std::int32_t dim, std::int32_t m, std::int32_t ncp,
                 std::int32_t nsgm, std::int32_t rat, std::int32_t homo,
                 std::int32_t form, std::int32_t unimlt) {
  BDG_TRACE(50177, "WmPAlcFcvC");
  wmcomn_.errno_ = WM_OK;
  YCrv* crv = WmSbFcvC(pageid, clear, exp_form, dim, m, ncp, nsgm, rat, homo,
                       form, unimlt);
  if (crv == nullptr) {
    BdgErrSts(wmcomn_.errno_);
    if (WmSnpOn()) WmSnpSts();
  }
  return crv;
}
