// Layout of the arrays of free curves and free surfaces in their blocks,
// and the kind-dependent parts of the base surfaces' attribute records.
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

void WmFcvLay(char* data, const YCrvExp* exp, YBsplAry* ary) {
  const std::size_t ncpd = exp->rat == YRAT ? 4 : 3;
  double* brk = reinterpret_cast<double*>(data);
  double* knot = brk + (exp->nsgm + 1);
  double* cp = knot + (exp->m + exp->ncp + 1);
  ary->brk_p = brk;
  ary->knot_p = knot;
  ary->bspl_cp_p = cp;
  ary->mlt_p = exp->unimlt == 0
                   ? reinterpret_cast<std::int32_t*>(cp + ncpd * exp->ncp)
                   : nullptr;
}

void WmFsfLay(char* data, const YSrfExp* sexp, YSrfBsplAry* ary) {
  const std::size_t ncpd = (sexp->ratu == YRAT || sexp->ratv == YRAT) ? 4 : 3;
  double* brku = reinterpret_cast<double*>(data);
  double* brkv = brku + (sexp->nsgmu + 1);
  double* knotu = brkv + (sexp->nsgmv + 1);
  double* knotv = knotu + (sexp->mu + sexp->nup + 1);
  double* cp = knotv + (sexp->mv + sexp->nvp + 1);
  std::int32_t* after = reinterpret_cast<std::int32_t*>(
      cp + ncpd * static_cast<std::size_t>(sexp->nup) *
               static_cast<std::size_t>(sexp->nvp));
  ary->brku_p = brku;
  ary->brkv_p = brkv;
  ary->knotu_p = knotu;
  ary->knotv_p = knotv;
  ary->bspl_cp_p = cp;
  ary->mltu_p = sexp->unimltu == 0 ? after : nullptr;
  ary->mltv_p = sexp->unimltv == 0
                    ? (ary->mltu_p != nullptr ? after + (sexp->nsgmu + 1) : after)
                    : nullptr;
}

std::size_t WmSrfAtrSize(std::int32_t styp) {
  switch (styp) {
    case YBPLANE: return sizeof(YPlnAtr);
    case YBTABCYL: return sizeof(YTbcAtr);
    case YBREVOLUTION: return sizeof(YRvlAtr);
    case YBCYLINDER: return sizeof(YCylAtr);
    case YBCONE: return sizeof(YCneAtr);
    case YBSPHERE: return sizeof(YSphAtr);
    default: return 0;
  }
}

YPoleInf** WmSrfAtrPoleP(const YBsrf* bsrf) {
  if (bsrf == nullptr || bsrf->attribute_u == nullptr) return nullptr;
  switch (bsrf->styp) {
    case YBREVOLUTION: return &static_cast<YRvlAtr*>(bsrf->attribute_u)->pole_inf_p;
    case YBCONE: return &static_cast<YCneAtr*>(bsrf->attribute_u)->pole_inf_p;
    case YBSPHERE: return &static_cast<YSphAtr*>(bsrf->attribute_u)->pole_inf_p;
    default: return nullptr;
  }
}

YCrv** WmSrfAtrCrvP(const YBsrf* bsrf) {
  if (bsrf == nullptr || bsrf->attribute_u == nullptr) return nullptr;
  switch (bsrf->styp) {
    case YBTABCYL: return &static_cast<YTbcAtr*>(bsrf->attribute_u)->crv_p;
    case YBREVOLUTION: return &static_cast<YRvlAtr*>(bsrf->attribute_u)->crv_p;
    default: return nullptr;
  }
}
