// Work areas (one block alone in a variable page of its own) and plain
// areas of the memory manager, under Wm's user id.
#include <cmath>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

void SnapWork(const void* workP, std::int32_t clear, std::int32_t size) {
  if (!WmSnpOn()) return;
  WmSnpSts();
  if (workP != nullptr) WmSnpPtr("workP", workP);
  if (clear >= 0) WmSnpInt("clear", clear);
  if (size >= 0) WmSnpInt("size", size);
}

// A work area of size bytes in a new page; errno_ set on failure.
void* NewWork(std::int32_t clear, std::int32_t size, std::int32_t trcid,
              const char* name) {
  if (size == 0) {
    wmcomn_.errno_ = WM_EARG;
    return nullptr;
  }
  void* page = nullptr;
  char* blk = WmTake(nullptr, size, clear, size, &page);
  if (blk == nullptr) return nullptr;
  WmMemTrcAdd(page, blk, size, trcid, name, WeMemTyp::VPAGE, WeAreaTyp::WORK);
  return blk;
}

// A plain area of size bytes; errno_ set on failure.
void* NewArea(std::int32_t clear, std::int32_t size, std::int32_t trcid,
              const char* name) {
  if (size == 0) {
    wmcomn_.errno_ = WM_EARG;
    return nullptr;
  }
  void* area = clear != 0 ? BmCAllocArea(wmcomn_.uid, size)
                          : BmAllocArea(wmcomn_.uid, size);
  if (area == nullptr) {
    wmcomn_.errno_ = WM_EMEM;
    return nullptr;
  }
  WmMemTrcAdd(nullptr, area, size, trcid, name, WeMemTyp::AREA, WeAreaTyp::Area);
  return area;
}

}  // namespace

void* WmAllcWk(std::int32_t size) {
  BDG_TRACE(50041, "WmAllcWk");
  wmcomn_.errno_ = WM_OK;
  void* work = NewWork(1, size, bdg_trc.id(), "WmAllcWk");
  // The one failure that writes no status report.
  if (work == nullptr) SnapWork(nullptr, -1, size);
  return work;
}

void* WmFAllcWk(std::int32_t clear, std::int32_t size) {
  BDG_TRACE(50189, "WmFAllcWk");
  wmcomn_.errno_ = WM_OK;
  void* work = NewWork(clear, size, bdg_trc.id(), "WmFAllcWk");
  if (work == nullptr) {
    BdgErrSts(wmcomn_.errno_);
    SnapWork(nullptr, clear, size);
  }
  return work;
}

void* WmRAlcWk(void* workP, std::int32_t size) {
  BDG_TRACE(50165, "WmRAlcWk");
  wmcomn_.errno_ = WM_OK;
  void* work = BmReallocVseg(workP, size);
  void* page = work != nullptr ? BmInqVpage(work) : nullptr;
  if (work == nullptr || page == nullptr) {
    WmFail(WM_EMEM);
    SnapWork(workP, -1, size);
    return nullptr;
  }
  WmMemTrcDel(WM_TRC_BY_ADDR, workP, 0);
  WmMemTrcAdd(page, work, size, bdg_trc.id(), "WmRAlcWk", WeMemTyp::VPAGE,
              WeAreaTyp::WORK);
  return work;
}

int WmFreeWk(void* workP) {
  BDG_TRACE(50043, "WmFreeWk");
  wmcomn_.errno_ = WM_OK;
  if (workP == nullptr) return 0;
  void* page = BmInqVpage(workP);
  if (page == nullptr || BmFreeVpage(page) != 0) {
    WmFail(WM_EMEM);
    SnapWork(workP, -1, -1);
    return 1;
  }
  WmMemTrcDel(WM_TRC_BY_PAGE, page, 0);
  return 0;
}

int WmFreeWkS(void* workP) {
  BDG_TRACE(50094, "WmFreeWkS");
  wmcomn_.errno_ = WM_OK;
  if (workP == nullptr) return 0;
  if (BmFreeVsgP(workP) != 0) {
    WmFail(WM_EMEM);
    SnapWork(workP, -1, -1);
    return 1;
  }
  WmMemTrcDel(WM_TRC_BY_ADDR, workP, 0);
  return 0;
}

void* WmAllcAr(std::int32_t size) {
  BDG_TRACE(50038, "WmAllcAr");
  wmcomn_.errno_ = WM_OK;
  void* area = NewArea(1, size, bdg_trc.id(), "WmAllcAr");
  if (area == nullptr) {
    BdgErrSts(wmcomn_.errno_);
    SnapWork(nullptr, -1, size);
  }
  return area;
}

void* WmFAllcAr(std::int32_t clear, std::int32_t size) {
  BDG_TRACE(50188, "WmFAllcAr");
  wmcomn_.errno_ = WM_OK;
  void* area = NewArea(clear, size, bdg_trc.id(), "WmFAllcAr");
  if (area == nullptr) {
    BdgErrSts(wmcomn_.errno_);
    SnapWork(nullptr, clear, size);
  }
  return area;
}

int WmFreeAr(void* workP) {
  BDG_TRACE(50040, "WmFreeAr");
  wmcomn_.errno_ = WM_OK;
  if (workP == nullptr) return 0;
  if (BmFreeArea(workP) != 0) {
    WmFail(WM_EMEM);
    SnapWork(workP, -1, -1);
    return 1;
  }
  WmMemTrcDel(WM_TRC_BY_ADDR, workP, 0);
  return 0;
}

double BmSqrt(double x) { return std::sqrt(x); }
