// Taking blocks of curves and surfaces from variable pages and giving them
// back when the operation that took them fails.
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

char* WmTake(void* pageid, std::int32_t hint, std::int32_t clear,
             std::int32_t size, void** page) {
  void* pg = pageid;
  if (pg == nullptr) {
    pg = BmAllocVpage(wmcomn_.uid, hint);
    if (pg == nullptr) {
      wmcomn_.errno_ = WM_EMEM;
      return nullptr;
    }
  }
  void* blk = clear != 0 ? BmCAllocVseg(pg, size) : BmAllocVseg(pg, size);
  if (blk == nullptr) {
    wmcomn_.errno_ = WM_EMEM;
    if (pageid == nullptr) {
      const std::int32_t status = BmStatus;
      BmFreeVpage(pg);
      BmStatus = status;  // report the failure of the allocation
    }
    return nullptr;
  }
  *page = pg;
  return static_cast<char*>(blk);
}

void WmUntake(void* pageid, void* page, void* blk) {
  if (pageid == nullptr) {
    BmFreeVpage(page);
    WmMemTrcDel(WM_TRC_BY_PAGE, page, 0);
  } else {
    BmFreeVseg(blk);
    WmMemTrcDel(WM_TRC_BY_ADDR, blk, 0);
  }
}
