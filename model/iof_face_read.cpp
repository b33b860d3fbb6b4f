// The trimmed kernel surface of a face of the entity store: its record, its
// loops and the boundary curve records of each loop read, converted and
// released again.
#include <algorithm>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

int NSiofFacSrfSY(std::int32_t srfid, const double* tolA, std::int32_t uid, YSrf** srfP,
                  std::int32_t* nlopP, std::int32_t** lopidsP) {
  *srfP = nullptr;
  if (nlopP != nullptr) *nlopP = 0;
  if (lopidsP != nullptr) *lopidsP = nullptr;
  NSentRec* geo = nullptr;
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  std::int32_t* counts = nullptr;
  NSentRec*** lists = nullptr;
  int st = 0;
  if (NSapiGetGeo(srfid, 1, &geo) != 0) {
    st = -1;
  } else if (NSapiInqFacLp(srfid, &nlop, &lopids) != 0) {
    st = -2;
  } else {
    const std::int32_t n = std::max<std::int32_t>(nlop, 1);
    counts = static_cast<std::int32_t*>(BmCAllocAry(uid, n, sizeof(std::int32_t)));
    if (counts == nullptr) {
      st = -3;
    } else {
      lists = static_cast<NSentRec***>(BmCAllocAry(uid, n, sizeof(NSentRec**)));
      if (lists == nullptr) st = -4;
    }
  }
  for (std::int32_t l = 0; st == 0 && l < nlop; ++l) {
    NSentRec** tops = nullptr;
    if (NSapiGetLop(lopids[l], &counts[l], &tops, &lists[l]) != 0) st = -5;
    if (tops != nullptr) {
      NSapiWkFree01(counts[l], tops);
      NSapiWkFree02(tops);
    }
  }
  if (st == 0 && NSiofChgSrfSY(geo, nlop, counts, lists, tolA, srfP) != 0) {
    if (*srfP != nullptr) WmFreeSfC(*srfP);
    *srfP = nullptr;
    st = -6;
  }
  for (std::int32_t l = 0; lists != nullptr && l < nlop; ++l) {
    if (lists[l] == nullptr) continue;
    NSapiWkFree01(counts[l], lists[l]);
    NSapiWkFree02(lists[l]);
  }
  if (lists != nullptr) BmFreeArea(lists);
  if (counts != nullptr) BmFreeArea(counts);
  if (st == 0 && lopidsP != nullptr) {
    *lopidsP = lopids;
    if (nlopP != nullptr) *nlopP = nlop;
  } else if (lopids != nullptr) {
    NSapiWkFree02(lopids);
  }
  if (geo != nullptr) NSapiWkFree01(1, &geo);
  return st;
}
