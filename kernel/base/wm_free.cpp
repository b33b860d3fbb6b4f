// Release of curve, surface and boundary-loop blocks.
#include <cstdlib>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

int FreeFail(std::int32_t err, const char* label, const void* arg) {
  WmFailArg(err, label, arg);
  return 1;
}

}  // namespace

int WmFreeCvC(YCrv* crvSP) {
  BDG_TRACE(50034, "WmFreeCvC");
  wmcomn_.errno_ = WM_OK;
  if (crvSP == nullptr) return 0;
  if (BmFreeVsgP(crvSP) != 0) return FreeFail(WM_EMEM, "crvSP", crvSP);
  WmMemTrcDel(WM_TRC_BY_ADDR, crvSP, 0);
  return 0;
}

int WmFreeSfC(YSrf* srfSP) {
  BDG_TRACE(50035, "WmFreeSfC");
  wmcomn_.errno_ = WM_OK;
  if (srfSP == nullptr) return 0;
  void* page = BmInqVpage(srfSP);
  if (page == nullptr) return FreeFail(WM_EMEM, "srfSP", srfSP);

  // The generating curve or profile. One in another page goes by its
  // address for a tabulated cylinder; a revolution's profile page belongs
  // to the surface alone and goes whole.
  YCrv** crvp = WmSrfAtrCrvP(srfSP->bsrf_p);
  if (crvp != nullptr && *crvp != nullptr) {
    YCrv* crv = *crvp;
    void* cpage = BmInqVpage(crv);
    if (cpage == nullptr) return FreeFail(WM_EMEM, "srfSP", srfSP);
    if (cpage == page || srfSP->bsrf_p->styp == YBTABCYL) {
      if (WmFreeCvC(crv) != 0) return FreeFail(wmcomn_.errno_, "srfSP", srfSP);
    } else {
      if (BmFreeVpage(cpage) != 0) return FreeFail(WM_EMEM, "srfSP", srfSP);
      WmMemTrcDel(WM_TRC_BY_PAGE, cpage, 0);
    }
    *crvp = nullptr;
  }
  if (srfSP->cbnd_p != nullptr) {
    if (WmFreeCbS2(srfSP->cbnd_p) != 0)
      return FreeFail(wmcomn_.errno_, "srfSP", srfSP);
    srfSP->cbnd_p = nullptr;
  }
  YSrfExp* sexp = srfSP->bsrf_p != nullptr && srfSP->bsrf_p->styp == YBFSRF
                      ? srfSP->bsrf_p->srf_exp_p
                      : nullptr;
  if (sexp != nullptr && sexp->bez_form_p != nullptr) {
    std::free(sexp->bez_form_p);
    sexp->bez_form_p = nullptr;
  }
  if (BmFreeVsgP(srfSP) != 0) return FreeFail(WM_EMEM, "srfSP", srfSP);
  WmMemTrcDel(WM_TRC_BY_ADDR, srfSP, 0);
  return 0;
}

int WmFreeCbS2(YCbnd* cbndSP) {
  BDG_TRACE(50196, "WmFreeCbS2");
  wmcomn_.errno_ = WM_OK;
  if (cbndSP == nullptr) return 0;
  YCbnd* loop = cbndSP;
  do {
    YSgm* seg = loop->sgm_p;
    for (std::int32_t k = 0; k < loop->n_sgm && seg != nullptr; ++k) {
      if (seg->seg_type == YCRVSEG) {
        if (seg->crv_p != nullptr) {
          if (WmFreeCvC(seg->crv_p) != 0)
            return FreeFail(wmcomn_.errno_, "cbndSP", cbndSP);
          seg->crv_p = nullptr;
        }
        if (seg->prm_crv_p != nullptr) {
          if (WmFreeCvC(seg->prm_crv_p) != 0)
            return FreeFail(wmcomn_.errno_, "cbndSP", cbndSP);
          seg->prm_crv_p = nullptr;
        }
      }
      seg = seg->next_p;
    }
    loop = loop->next_p;
  } while (loop != nullptr && loop != cbndSP);
  if (WmFreeCbSg(cbndSP) != 0) return FreeFail(wmcomn_.errno_, "cbndSP", cbndSP);
  return 0;
}

int WmFreeCbSg(YCbnd* cbndSP) {
  BDG_TRACE(50187, "WmFreeCbSg");
  wmcomn_.errno_ = WM_OK;
  if (cbndSP == nullptr) return FreeFail(WM_OK, "cbndSP", cbndSP);
  // Loops of a surface leave the surface's page; a loop made on its own
  // takes its page with it.
  const int rc = cbndSP->srf_p != nullptr ? BmFreeVseg(cbndSP) : BmFreeVsgP(cbndSP);
  if (rc != 0) return FreeFail(WM_EMEM, "cbndSP", cbndSP);
  WmMemTrcDel(WM_TRC_BY_ADDR, cbndSP, 0);
  return 0;
}
