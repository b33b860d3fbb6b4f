// Allocation of surface blocks: planes, cylinders, cones, spheres,
// tabulated cylinders and surfaces of revolution with their curves, and
// free surfaces.
#include <algorithm>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

void Refuse(std::int32_t err) { WmFailArg(err, nullptr, nullptr); }

// Fields common to every surface block.
YSrf* LinkSurface(char* blk, YeStyp styp, YeMtyp mtype) {
  YSrf* srf = reinterpret_cast<YSrf*>(blk);
  YBsrf* bsrf = reinterpret_cast<YBsrf*>(blk + WM_SRF_BSRF);
  srf->bsrf_p = bsrf;
  srf->mtype = mtype;
  srf->parea_p = nullptr;
  srf->cbnd_p = nullptr;
  srf->srfpriv_p = nullptr;
  bsrf->styp = styp;
  bsrf->attribute_u = styp == YBFSRF ? nullptr : blk + WM_SRF_ATR;
  bsrf->srf_exp_p = nullptr;
  return srf;
}

// A plane, cylinder, cone or sphere block; a cone and a sphere carry their
// YPoleInf after the attribute.
YSrf* AlcSimple(void* pageid, std::int32_t clear, YeStyp styp, YeMtyp mtype,
                WeAreaTyp tag, std::int32_t trcid, const char* name) {
  const std::size_t atr = WmSrfAtrSize(styp);
  const bool pole = styp == YBCONE || styp == YBSPHERE;
  const auto size = static_cast<std::int32_t>(WM_SRF_ATR + atr +
                                              (pole ? sizeof(YPoleInf) : 0));
  void* page = nullptr;
  char* blk = WmTake(pageid, size, clear, size, &page);
  if (blk == nullptr) {
    Refuse(WM_EMEM);
    return nullptr;
  }
  YSrf* srf = LinkSurface(blk, styp, mtype);
  if (pole) *WmSrfAtrPoleP(srf->bsrf_p) = reinterpret_cast<YPoleInf*>(blk + WM_SRF_ATR + atr);
  WmMemTrcAdd(page, blk, size, trcid, name, WeMemTyp::VPAGE, tag);
  return srf;
}

// Size of the curve block of kind ctyp with the curve kind arguments; 0
// for a kind out of range or counts that give no size.
std::int32_t CurveSize(std::int32_t ctyp, std::int32_t m, std::int32_t ncp,
                       std::int32_t nsgm, std::int32_t rat, std::int32_t unimlt) {
  switch (ctyp) {
    case YBLINE: return WmSizLinC();
    case YBCIRCLE: return WmSizCirC();
    case YBELLIPS: return WmSizElpC();
    case YBFCRV: return WmSizFcvC(nsgm, ncp, m, rat == YRAT ? 4 : 3, unimlt);
    default: return 0;
  }
}

// A tabulated cylinder (pole -1) or surface of revolution with its curve
// block in the same page.
YSrf* AlcSwept(void* pageid, std::int32_t clear, YeStyp styp, std::int32_t ctyp,
               std::int32_t exp_form, std::int32_t dim, std::int32_t m,
               std::int32_t ncp, std::int32_t nsgm, std::int32_t rat,
               std::int32_t homo, std::int32_t form, std::int32_t unimlt,
               std::int32_t pole, std::int32_t trcid, const char* name) {
  const bool rvl = styp == YBREVOLUTION;
  // Every argument is checked before anything is taken.
  if (rvl && pole != 0 && pole != 1) {
    Refuse(WM_EARG);
    return nullptr;
  }
  const std::int32_t cvsize = CurveSize(ctyp, m, ncp, nsgm, rat, unimlt);
  if (cvsize == 0) {
    Refuse(WM_EARG);
    return nullptr;
  }
  const std::size_t atr = WmSrfAtrSize(styp);
  const auto size = static_cast<std::int32_t>(
      WM_SRF_ATR + atr + (rvl && pole == 1 ? sizeof(YPoleInf) : 0));
  const std::int64_t sum = static_cast<std::int64_t>(cvsize) + size;
  const auto hint = static_cast<std::int32_t>(
      std::min<std::int64_t>(sum, INT32_MAX));
  if (pageid == nullptr && WmSnpOn()) {
    WmSnpInt("cvsize", cvsize);
    WmSnpInt("size", hint);
  }
  void* page = nullptr;
  char* blk = WmTake(pageid, hint, clear, size, &page);
  if (blk == nullptr) {
    Refuse(WM_EMEM);
    return nullptr;
  }
  if (WmSnpOn()) WmSnpInt(rvl ? "rvlsize" : "tavsize", size);
  YSrf* srf = LinkSurface(blk, styp, rvl ? YREVOLUTION : YTABCYL);
  if (rvl) {
    *WmSrfAtrPoleP(srf->bsrf_p) =
        pole == 1 ? reinterpret_cast<YPoleInf*>(blk + WM_SRF_ATR + atr) : nullptr;
  }
  YCrv* crv = nullptr;
  switch (ctyp) {
    case YBLINE: crv = WmPAlcLinC(page, clear); break;
    case YBCIRCLE: crv = WmPAlcCirC(page, clear); break;
    case YBELLIPS: crv = WmPAlcElpC(page, clear); break;
    default:
      crv = WmSbFcvC(page, clear, exp_form, dim, m, ncp, nsgm, rat, homo, form,
                     unimlt);
      break;
  }
  if (crv == nullptr) {
    const std::int32_t err = wmcomn_.errno_;
    WmUntake(pageid, page, blk);
    Refuse(err);
    return nullptr;
  }
  *WmSrfAtrCrvP(srf->bsrf_p) = crv;
  WmMemTrcAdd(page, blk, size, trcid, name, WeMemTyp::VPAGE,
              rvl ? WeAreaTyp::WmRvl : WeAreaTyp::WmTab);
  return srf;
}

}  // namespace

YSrf* WmPAlcPlnC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50178, "WmPAlcPlnC");
  wmcomn_.errno_ = WM_OK;
  return AlcSimple(pageid, clear, YBPLANE, YPLANE, WeAreaTyp::WmPln, bdg_trc.id(),
                   "WmPAlcPlnC");
}

YSrf* WmPAlcCylC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50181, "WmPAlcCylC");
  wmcomn_.errno_ = WM_OK;
  return AlcSimple(pageid, clear, YBCYLINDER, YCYLINDER, WeAreaTyp::WmCyl,
                   bdg_trc.id(), "WmPAlcCylC");
}

YSrf* WmPAlcCneC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50182, "WmPAlcCneC");
  wmcomn_.errno_ = WM_OK;
  return AlcSimple(pageid, clear, YBCONE, YCONE, WeAreaTyp::WmCne, bdg_trc.id(),
                   "WmPAlcCneC");
}

YSrf* WmPAlcSphC(void* pageid, std::int32_t clear) {
  BDG_TRACE(50183, "WmPAlcSphC");
  wmcomn_.errno_ = WM_OK;
  return AlcSimple(pageid, clear, YBSPHERE, YSPHERE, WeAreaTyp::WmSph, bdg_trc.id(),
                   "WmPAlcSphC");
}

YSrf* WmPAlcTabC(void* pageid, std::int32_t clear, std::int32_t ctyp,
                 std::int32_t exp_form, std::int32_t dim, std::int32_t m,
                 std::int32_t ncp, std::int32_t nsgm, std::int32_t rat,
                 std::int32_t homo, std::int32_t form, std::int32_t unimlt) {
  BDG_TRACE(50179, "WmPAlcTabC");
  wmcomn_.errno_ = WM_OK;
  return AlcSwept(pageid, clear, YBTABCYL, ctyp, exp_form, dim, m, ncp, nsgm,
                  rat, homo, form, unimlt, 0, bdg_trc.id(), "WmPAlcTabC");
}

YSrf* WmPAlcRvlC(void* pageid, std::int32_t clear, std::int32_t ctyp,
                 std::int32_t exp_form, std::int32_t dim, std::int32_t m,
                 std::int32_t ncp, std::int32_t nsgm, std::int32_t rat,
                 std::int32_t homo, std::int32_t form, std::int32_t unimlt,
                 std::int32_t pole) {
  BDG_TRACE(50180, "WmPAlcRvlC");
  wmcomn_.errno_ = WM_OK;
  return AlcSwept(pageid, clear, YBREVOLUTION, ctyp, exp_form, dim, m, ncp,
                  nsgm, rat, homo, form, unimlt, pole, bdg_trc.id(), "WmPAlcRvlC");
}

YSrf* WmPAlcFsfC(void* pageid, std::int32_t clear, std::int32_t exp_form,
                 std::int32_t mu, std::int32_t mv, std::int32_t nup,
                 std::int32_t nvp, std::int32_t nsgmu, std::int32_t nsgmv,
                 std::int32_t ratu, std::int32_t ratv, std::int32_t homo,
                 std::int32_t formu, std::int32_t formv, std::int32_t unimltu,
                 std::int32_t unimltv, std::int32_t pole) {
  BDG_TRACE(50184, "WmPAlcFsfC");
  wmcomn_.errno_ = WM_OK;
  // The pole flag and the counts are checked before anything is taken.
  if (pole != 0 && pole != 1) {
    Refuse(WM_EARG);
    return nullptr;
  }
  const std::int32_t ncpd = (ratu == YRAT || ratv == YRAT) ? 4 : 3;
  const std::int32_t size = WmSizFsfC(nsgmu, nsgmv, nup, nvp, mu, mv, ncpd,
                                      unimltu, unimltv, pole);
  if (WmSnpOn()) WmSnpInt("size", size);
  if (size == 0) {
    Refuse(WM_EARG);
    return nullptr;
  }
  void* page = nullptr;
  char* blk = WmTake(pageid, size, clear, size, &page);
  if (blk == nullptr) {
    Refuse(WM_EMEM);
    return nullptr;
  }
  YSrf* srf = LinkSurface(blk, YBFSRF, YFSRF);
  YSrfExp* sexp = reinterpret_cast<YSrfExp*>(blk + WM_SRF_ATR);
  YSrfBsplAry* ary = reinterpret_cast<YSrfBsplAry*>(blk + WM_FSF_ARY);
  srf->bsrf_p->srf_exp_p = sexp;
  sexp->exp_form = static_cast<YeExpForm>(exp_form);
  sexp->styp = YBFSRF;
  sexp->mu = mu;
  sexp->mv = mv;
  sexp->nup = nup;
  sexp->nvp = nvp;
  sexp->nsgmu = nsgmu;
  sexp->nsgmv = nsgmv;
  sexp->ratu = static_cast<YeRat>(ratu);
  sexp->ratv = static_cast<YeRat>(ratv);
  sexp->homo = static_cast<YeHomo>(homo);
  sexp->formu = static_cast<YeForm>(formu);
  sexp->formv = static_cast<YeForm>(formv);
  sexp->unimltu = unimltu;
  sexp->unimltv = unimltv;
  sexp->pole_inf_p = pole == 1 ? reinterpret_cast<YPoleInf*>(blk + WM_FSF_POLE) : nullptr;
  sexp->srf_bspl_ary_p = ary;
  sexp->bez_form_p = nullptr;
  WmFsfLay(blk + WM_FSF_POLE + (pole == 1 ? sizeof(YPoleInf) : 0), sexp, ary);
  WmMemTrcAdd(page, blk, size, bdg_trc.id(), "WmPAlcFsfC", WeMemTyp::VPAGE,
              WeAreaTyp::WmFsf);
  return srf;
}
