// Addressing the stored block of an entity in its model's page chain: in
// place when the block lies in one page, else as a copy gathered page by
// page along the chain.
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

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

namespace {

// Stores a block of words words made by fill(to, bytes) in order, asking
// room for its remainder until all of it is stored.
template <typename Fill>
int WrtBy(std::int32_t fileno, std::int32_t* curpageP, std::int32_t words, std::int32_t* pageP,
          std::int32_t* adrP, int* rtnvP, bool* laterP, Fill fill) {
  *laterP = false;
  std::int32_t done = 0;  // words stored
  while (done < words) {
    std::int32_t page = 0, adr = 0, grant = 0;
    void* room = nullptr;
    int rc = NSapiPageFAsg(fileno, curpageP, words - done, &page, &adr, &grant, &room);
    if (rc < 0 || grant <= 0) {
      *rtnvP = rc;
      *laterP = done > 0;
      return -1;
    }
    if (done == 0) {
      *pageP = page;
      *adrP = adr;
    }
    fill(static_cast<unsigned char*>(room), std::int64_t{grant} * 4);
    done += grant;
  }
  return 0;
}

// Reads a block of words words from byte address fadrs of page fpage along
// the chain, handing each page's part to take(from, bytes) in order.
template <typename Take>
int RedBy(std::int32_t fpage, std::int32_t fadrs, std::int32_t words, int* rtnvP, bool* laterP,
          Take take) {
  *laterP = false;
  if (NSapiPageEnt(fpage) == nullptr || fadrs < 1 || fadrs > NSAPI_PAGSIZ ||
      (fadrs - 1) % 4 != 0 || words < 0) {
    *rtnvP = -999;
    return -1;
  }
  std::int32_t k = fpage;
  unsigned char* buf = blockPage(k, rtnvP);
  if (buf == nullptr) return -1;
  const std::int32_t first = NSAPI_PAGWRD - (fadrs - 1) / 4;
  std::int32_t done = words < first ? words : first;
  take(buf + (fadrs - 1), std::int64_t{done} * 4);
  while (done < words) {
    k = NSapiPageEnt(k)->next;
    buf = blockPage(k, rtnvP);  // a chain that ends early fails here
    if (buf == nullptr) {
      if (*rtnvP == 0) *rtnvP = -999;
      *laterP = true;
      return -1;
    }
    const std::int32_t n = words - done < NSAPI_PAGWRD ? words - done : NSAPI_PAGWRD;
    take(buf, std::int64_t{n} * 4);
    done += n;
  }
  return 0;
}

}  // namespace

int NSapiPageWrt(std::int32_t fileno, std::int32_t* curpageP, const NSapiPiece* pc, int npc,
                 std::int32_t words, std::int32_t* pageP, std::int32_t* adrP, int* rtnvP,
                 bool* laterP) {
  int i = 0;              // current piece
  std::int64_t used = 0;  // bytes of it stored
  return WrtBy(fileno, curpageP, words, pageP, adrP, rtnvP, laterP, [&](unsigned char* to, std::int64_t left) {
    while (left > 0 && i < npc) {
      const std::int64_t n = pc[i].n - used < left ? pc[i].n - used : left;
      std::memcpy(to, static_cast<const unsigned char*>(pc[i].p) + used, static_cast<std::size_t>(n));
      to += n;
      left -= n;
      used += n;
      if (used == pc[i].n) {
        ++i;
        used = 0;
      }
    }
    if (left > 0) std::memset(to, 0, static_cast<std::size_t>(left));
  });
}

int NSapiPageWrtBy(std::int32_t fileno, std::int32_t* curpageP, NSapiPut put, void* ctx,
                   std::int32_t words, std::int32_t* pageP, std::int32_t* adrP, int* rtnvP,
                   bool* laterP) {
  return WrtBy(fileno, curpageP, words, pageP, adrP, rtnvP, laterP,
               [&](unsigned char* to, std::int64_t n) { put(ctx, to, n); });
}

int NSapiPageRed(std::int32_t fpage, std::int32_t fadrs, std::int32_t words, void* dst,
                 int* rtnvP, bool* laterP) {
  auto* to = static_cast<unsigned char*>(dst);
  return RedBy(fpage, fadrs, words, rtnvP, laterP, [&](const unsigned char* from, std::int64_t n) {
    std::memcpy(to, from, static_cast<std::size_t>(n));
    to += n;
  });
}

int NSapiPageRedBy(std::int32_t fpage, std::int32_t fadrs, std::int32_t words, NSapiTake take,
                   void* ctx, int* rtnvP, bool* laterP) {
  return RedBy(fpage, fadrs, words, rtnvP, laterP,
               [&](const unsigned char* from, std::int64_t n) { take(ctx, from, n); });
}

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
               : BmAllocAry(bdg_trc.id(), bytes, 1));
    }
    if (copy == nullptr) {
      errtyp = 11;
      rtnv = -999;
    } else {
      bool later = false;
      if (NSapiPageRed(idSP->fpage, fadrs, size, copy, &rtnv, &later) != 0) {
        errtyp = later ? 13 : 12;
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
