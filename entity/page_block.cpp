// Addressing the stored block of an entity in its model's page chain: in
// place when the block lies in one page, else as a copy gathered page by
// page along the chain.
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsatr.h"
#include "entity/nspage.h"

namespace {

// The buffer of page k, brought into memory when it is not.
unsigned char* blockPage(std::int32_t k, int* rcP) {
  NSapiFPage* e = NSapiPageEnt(k);
  if (e == nullptr) {
    *rcP = -999;
    return nullptr;
  }
  NSapiMPage* h = e->mphedSP;
  if (h == nullptr) {
    *rcP = NSapiPageMAsg(k, &h);
    if (*rcP != 0) return nullptr;
  }
  *rcP = 0;
  return h->buffer;
}

}  // namespace

int NSapiGetBuf(const NSapiEntId* idSP, void** bufP) {
  BDG_TRACE(75142, "NSapiGetBuf");
  *bufP = nullptr;
  int errtyp = 0;
  int rtnv = 0;
  int rc = -999;
  unsigned char* copy = nullptr;
  const bool heap = idSP->type == NSATR_BSTR;
  const std::int32_t fadrs = idSP->fadrs;
  const std::int32_t size = idSP->size;

  // A block must start on a word inside its page and hold at least a word.
  if (NSapiPageEnt(idSP->fpage) == nullptr || fadrs < 1 || fadrs > NSAPI_PAGSIZ ||
      (fadrs - 1) % 4 != 0 || size <= 0) {
    errtyp = 14;
    rtnv = -999;
  } else if (NSAPI_PAGWRD - (fadrs - 1) / 4 >= size) {
    unsigned char* buf = blockPage(idSP->fpage, &rtnv);
    if (buf == nullptr) {
      errtyp = 14;
    } else {
      *bufP = buf + (fadrs - 1);
      return 0;
    }
  } else {
    std::int64_t bytes = static_cast<std::int64_t>(size) * 4;
    if (bytes <= INT32_MAX) {
      copy = static_cast<unsigned char*>(
          heap ? std::malloc(static_cast<std::size_t>(bytes))
               : BmAllocArea(bdg_trc.id(), static_cast<std::int32_t>(bytes)));
    }
    if (copy == nullptr) {
      errtyp = 11;
      rtnv = -999;
    } else {
      std::int32_t k = idSP->fpage;
      unsigned char* buf = blockPage(k, &rtnv);
      std::int32_t words = NSAPI_PAGWRD - (fadrs - 1) / 4;
      std::int32_t done = 0;
      if (buf == nullptr) {
        errtyp = 12;
      } else {
        std::memcpy(copy, buf + (fadrs - 1), static_cast<std::size_t>(words) * 4);
        done = words;
      }
      while (errtyp == 0 && done < size) {
        k = NSapiPageEnt(k)->next;
        buf = blockPage(k, &rtnv);  // a chain that ends early fails here
        if (buf == nullptr) {
          if (rtnv == 0) rtnv = -999;
          errtyp = 13;
          break;
        }
        std::int32_t n = size - done < NSAPI_PAGWRD ? size - done : NSAPI_PAGWRD;
        std::memcpy(copy + static_cast<std::size_t>(done) * 4, buf, static_cast<std::size_t>(n) * 4);
        done += n;
      }
      if (errtyp == 0) {
        *bufP = copy;
        return 1;
      }
    }
  }

  if (copy != nullptr) {
    if (heap) {
      std::free(copy);
    } else {
      BmFreeArea(copy);
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("errtyp =", "%d", errtyp);
    BdgSnpVal("rtnv =", "%d", rtnv);
  }
  return BdgFail(rc);
}
