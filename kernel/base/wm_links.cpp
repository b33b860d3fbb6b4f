// The parameter-area slot of a surface block and the page of a block.
#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

YParea* WmAllcPa(YSrf* srfSP) {
  BDG_TRACE(50083, "WmAllcPa");
  wmcomn_.errno_ = WM_OK;
  if (srfSP == nullptr || srfSP->parea_p != nullptr) {
    WmFailArg(WM_EARG, "srfSP", srfSP);
    return nullptr;
  }
  srfSP->parea_p =
      reinterpret_cast<YParea*>(reinterpret_cast<char*>(srfSP) + WM_SRF_PAREA);
  return srfSP->parea_p;
}

int WmFreePa(YParea* pareaSP) {
  BDG_TRACE(50090, "WmFreePa");
  if (pareaSP == nullptr) return 0;
  YSrf* srf =
      reinterpret_cast<YSrf*>(reinterpret_cast<char*>(pareaSP) - WM_SRF_PAREA);
  srf->parea_p = nullptr;
  return 0;
}

void* WmInqPID(const void* areaP) {
  BDG_TRACE(50102, "WmInqPID");
  wmcomn_.errno_ = WM_OK;
  std::int32_t err = WM_OK;
  void* page = nullptr;
  if (areaP == nullptr) {
    err = WM_EARG;
  } else {
    page = BmInqVpage(const_cast<void*>(areaP));
    if (page == nullptr || BmStatus != 0) err = WM_EMEM;
  }
  if (err != WM_OK) {
    WmFailArg(err, "areaP", areaP);
    return nullptr;
  }
  return page;
}
