// Sizes of curve, surface and loop blocks. Counts come from model data, so
// every size is summed in 64 bits and refused (0) when a count is negative
// or the block would not fit an int32 size.
#include <cstdint>
#include <limits>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

std::int32_t Fit(std::int64_t bytes) {
  return (bytes > 0 && bytes <= kMaxSize) ? static_cast<std::int32_t>(bytes) : 0;
}

// Bytes of the arrays of a free curve; -1 for counts that give no size.
std::int64_t FcvArrays(std::int64_t nsgm, std::int64_t ncp, std::int64_t m,
                       std::int64_t ncpd, std::int32_t unimlt) {
  if (nsgm < 0 || ncp < 0 || m < 0 || (ncpd != 3 && ncpd != 4)) return -1;
  std::int64_t n = 8 * (nsgm + 1) + 8 * (m + ncp + 1) + 8 * ncp * ncpd;
  if (unimlt == 0) n += 4 * (nsgm + 1);
  return n;
}

// Bytes of the arrays of a free surface; -1 for counts that give no size.
std::int64_t FsfArrays(std::int64_t nsgmu, std::int64_t nsgmv, std::int64_t nup,
                       std::int64_t nvp, std::int64_t mu, std::int64_t mv,
                       std::int64_t ncpd, std::int32_t unimltu,
                       std::int32_t unimltv) {
  if (nsgmu < 0 || nsgmv < 0 || nup < 0 || nvp < 0 || mu < 0 || mv < 0 ||
      (ncpd != 3 && ncpd != 4))
    return -1;
  const std::int64_t npnt = nup * nvp;  // below 2^62
  if (npnt > kMaxSize / (8 * ncpd)) return -1;
  std::int64_t n = 8 * (nsgmu + 1) + 8 * (nsgmv + 1) + 8 * (mu + nup + 1) +
                   8 * (mv + nvp + 1) + 8 * ncpd * npnt;
  if (unimltu == 0) n += 4 * (nsgmu + 1);
  if (unimltv == 0) n += 4 * (nsgmv + 1);
  return n;
}

std::int64_t SexpArrays(const YSrfExp* sexp) {
  if (sexp == nullptr || sexp->srf_bspl_ary_p == nullptr) return 0;
  const std::int64_t ncpd = (sexp->ratu == YRAT || sexp->ratv == YRAT) ? 4 : 3;
  return FsfArrays(sexp->nsgmu, sexp->nsgmv, sexp->nup, sexp->nvp, sexp->mu,
                   sexp->mv, ncpd, sexp->unimltu, sexp->unimltv);
}

}  // namespace

std::int32_t WmSizLinC() {
  BDG_TRACE(50067, "WmSizLinC");
  return static_cast<std::int32_t>(WM_CRV_ATR + sizeof(YLinAtr));
}

std::int32_t WmSizCirC() {
  BDG_TRACE(50068, "WmSizCirC");
  return static_cast<std::int32_t>(WM_CRV_ATR + sizeof(YCirAtr));
}

std::int32_t WmSizElpC() {
  BDG_TRACE(50069, "WmSizElpC");
  return static_cast<std::int32_t>(WM_CRV_ATR + sizeof(YElpAtr));
}

std::int32_t WmSizFcvC(std::int32_t nsgm, std::int32_t ncp, std::int32_t m,
                       std::int32_t ncpd, std::int32_t unimlt) {
  BDG_TRACE(50071, "WmSizFcvC");
  const std::int64_t arrays = FcvArrays(nsgm, ncp, m, ncpd, unimlt);
  if (arrays < 0) return 0;
  return Fit(static_cast<std::int64_t>(WM_FCV_DATA) + arrays);
}

std::int32_t WmSizFsfC(std::int32_t nsgmu, std::int32_t nsgmv, std::int32_t nup,
                       std::int32_t nvp, std::int32_t mu, std::int32_t mv,
                       std::int32_t ncpd, std::int32_t unimltu,
                       std::int32_t unimltv, std::int32_t pole) {
  BDG_TRACE(50082, "WmSizFsfC");
  if (pole != 0 && pole != 1) return 0;
  const std::int64_t arrays =
      FsfArrays(nsgmu, nsgmv, nup, nvp, mu, mv, ncpd, unimltu, unimltv);
  if (arrays < 0) return 0;
  std::int64_t n = static_cast<std::int64_t>(WM_FSF_POLE) + arrays;
  if (pole == 1) n += static_cast<std::int64_t>(sizeof(YPoleInf));
  return Fit(n);
}

std::int32_t WmSbSizCvC(const YCrv* crvSP) {
  BDG_TRACE(50077, "WmSbSizCvC");
  if (crvSP == nullptr || crvSP->bcrv_p == nullptr) return 0;
  const YBcrv* bcrv = crvSP->bcrv_p;
  std::size_t atr = 0;
  switch (bcrv->ctyp) {
    case YBLINE: atr = sizeof(YLinAtr); break;
    case YBCIRCLE: atr = sizeof(YCirAtr); break;
    case YBELLIPS: atr = sizeof(YElpAtr); break;
    case YBFCRV: {
      const YCrvExp* exp = bcrv->crv_exp_p;
      if (exp == nullptr) return static_cast<std::int32_t>(WM_CRV_ATR);
      if (exp->bspl_ary_p == nullptr) return static_cast<std::int32_t>(WM_FCV_ARY);
      const std::int64_t arrays =
          FcvArrays(exp->nsgm, exp->ncp, exp->m, exp->rat == YRAT ? 4 : 3,
                    exp->unimlt);
      if (arrays < 0) return 0;
      return Fit(static_cast<std::int64_t>(WM_FCV_DATA) + arrays);
    }
    default: return 0;
  }
  if (bcrv->attribute_u == nullptr) return static_cast<std::int32_t>(WM_CRV_ATR);
  return static_cast<std::int32_t>(WM_CRV_ATR + atr);
}

std::int32_t WmSbSizSfC(const YSrf* srfSP) {
  BDG_TRACE(50078, "WmSbSizSfC");
  if (srfSP == nullptr || srfSP->bsrf_p == nullptr) return 0;
  return WmSbSizBsf(srfSP->bsrf_p);
}

std::int32_t WmSbSizBsf(const YBsrf* bsrfSP) {
  BDG_TRACE(50075, "WmSbSizBsf");
  if (bsrfSP == nullptr) return 0;
  const std::int32_t styp = bsrfSP->styp;
  if (styp == YBFSRF) {
    const YSrfExp* sexp = bsrfSP->srf_exp_p;
    if (sexp == nullptr) return static_cast<std::int32_t>(WM_SRF_ATR);
    std::int64_t n = static_cast<std::int64_t>(WM_FSF_POLE);
    if (sexp->pole_inf_p != nullptr) n += static_cast<std::int64_t>(sizeof(YPoleInf));
    const std::int64_t arrays = SexpArrays(sexp);
    if (arrays < 0) return 0;
    return Fit(n + arrays);
  }
  const std::size_t atr = WmSrfAtrSize(styp);
  if (atr == 0) return 0;
  std::size_t n = WM_SRF_ATR + atr;
  // A cone and a sphere always carry their YPoleInf; a surface of
  // revolution only when it was made with pole information.
  if (styp == YBCONE || styp == YBSPHERE) {
    n += sizeof(YPoleInf);
  } else if (styp == YBREVOLUTION) {
    YPoleInf** pole = WmSrfAtrPoleP(bsrfSP);
    if (pole != nullptr && *pole != nullptr) n += sizeof(YPoleInf);
  }
  return static_cast<std::int32_t>(n);
}

std::int32_t WmSbSizSfS(const YSrfExp* sexpSP) {
  BDG_TRACE(50079, "WmSbSizSfS");
  const std::int64_t arrays = SexpArrays(sexpSP);
  return arrays < 0 ? 0 : Fit(arrays);
}

std::int32_t WmSbSizCbSg(const YSrf* srfSP) {
  BDG_TRACE(50435, "WmSbSizCbSg");
  if (srfSP == nullptr || srfSP->cbnd_p == nullptr) return 0;
  std::int64_t n = 0;
  const YCbnd* loop = srfSP->cbnd_p;
  for (std::int32_t i = 0; i < srfSP->n_bnd && loop != nullptr; ++i) {
    n += static_cast<std::int64_t>(sizeof(YCbnd));
    if (loop->bnd_form == YSING) {
      n += static_cast<std::int64_t>(sizeof(YSgm) + 2 * sizeof(YaPoint));
    } else if (loop->n_sgm > 0) {
      n += static_cast<std::int64_t>(sizeof(YSgm)) * loop->n_sgm;
    }
    loop = loop->next_p;
    if (loop == srfSP->cbnd_p) break;
  }
  return Fit(n);
}
