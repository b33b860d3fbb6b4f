// Page cache of the entity store: the file page table with its free list
// and the models' chains, the 150 memory page heads replaced in the order in
// which they received their pages, the page file behind them, and the room
// handed to a model for its stored data.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nspage.h"
#include "entity/page_internal.h"

NSapiPagFil NSapixPagFil;

namespace {

NSapiPagFil& pg = NSapixPagFil;

// The page file held against other runs while the cache is started: a
// second run with the same page file name in the same folder would delete
// it under this one and make its own in its place.
int pageLock = -1;

bool pageStarted() { return pg.started == NSAPI_STARTED; }

// Longest page file name: its part names add ")NNN(" and must still fit
// the file layer's path buffer.
constexpr int kPageNamMax = BF_PATHSZ - 1 - 5;

// Entries first..last of a table, empty and chained in ascending order, the
// last one ending the chain.
void pageEmpty(NSapiFPage* e) {
  e->mphedSP = nullptr;
  e->pgfadr = 0;
  e->nxtadr = 1;
  e->frewrd = NSAPI_PAGWRD;
  e->next = 0;
}

void pageChain(NSapiFPage* tbl, std::int32_t first, std::int32_t last) {
  for (std::int32_t k = first; k <= last; ++k) {
    pageEmpty(&tbl[k - 1]);
    tbl[k - 1].next = k < last ? k + 1 : 0;
  }
}

// Assignment list: circular through the list head mphed[0].
void pageUnlink(NSapiMPage* h) {
  h->prev->next = h->next;
  h->next->prev = h->prev;
  h->prev = h->next = nullptr;
}

void pageAppend(NSapiMPage* h) {
  NSapiMPage* lh = &pg.mphed[0];
  h->prev = lh->prev;
  h->next = lh;
  lh->prev->next = h;
  lh->prev = h;
}

// Writes the buffer of a changed head to its page's place in the page file,
// giving a page that was never written the next free place. On failure
// nothing changes: the head keeps its page and its content.
int pageWrtBack(NSapiMPage* h) {
  NSapiFPage* e = NSapiPageEnt(h->fpage);
  std::int32_t place = e->pgfadr != 0 ? e->pgfadr : pg.nxtfpg;
  if (NSapiBfseekEx(pg.handle, place - 1, NSAPI_PAGSIZ, "T") < 0) return -999;
  if (NSapiBfwrtEx(pg.handle, NSAPI_PAGSIZ, h->buffer) < 0) return -999;
  if (e->pgfadr == 0) {
    e->pgfadr = place;
    ++pg.nxtfpg;
  }
  h->state = 2;
  return 0;
}

// Reads page e back from the page file into a new temporary buffer.
int pageRedBack(const NSapiFPage* e, unsigned char** tmpP) {
  *tmpP = nullptr;
  unsigned char* tmp = static_cast<unsigned char*>(BmAllocArea(75183, NSAPI_PAGSIZ));
  if (tmp == nullptr) return -999;
  int rc = NSapiBfseekEx(pg.handle, e->pgfadr - 1, NSAPI_PAGSIZ, "T");
  if (rc >= 0) rc = NSapiBfredEx(pg.handle, NSAPI_PAGSIZ, tmp);
  if (rc == 0) std::printf("### ページ番号 = %d ###\n", e->pgfadr);
  // A page that does not come back whole is lost data: no zero-filled page
  // may stand in for it.
  if (rc != NSAPI_PAGSIZ) {
    BmFreeArea(tmp);
    return -999;
  }
  *tmpP = tmp;
  return 0;
}

}  // namespace

NSapiFPage* NSapiPageEnt(std::int32_t k) {
  if (pg.fpgtbl == nullptr || k < 1 || k > pg.tblsiz) return nullptr;
  return &pg.fpgtbl[k - 1];
}

int NSapiPageInit() {
  BDG_TRACE(75182, "NSapiPageInit");
  if (pageStarted()) return BdgFail(-1);
  const char* env = std::getenv("FIGUREPAGE");
  if (env == nullptr) env = "FIGUREPAGE";
  // A name cut to fit would name another file, which the start and the end
  // would then delete: a name whose parts the file layer cannot name
  // ("name)NNN(") is refused and nothing is touched.
  if (std::strlen(env) > static_cast<std::size_t>(kPageNamMax)) {
    std::printf("\n### NSapiPageInit ERROR : page file name (FIGUREPAGE) longer than %d "
                "characters\n",
                kPageNamMax);
    return BdgFail(-999);
  }
  char name[256];
  std::snprintf(name, sizeof name, "%s", env);
  const char* host = Bfhost();
  if (BfLckTst(name, '+') == -1) {
    std::printf("\n### NSapiPageInit ERROR : page file %s is in use by another run; give each "
                "run of one folder its own FIGUREPAGE\n",
                name);
    return BdgFail(-999);
  }
  (void)NSapiDelFil(host, name);

  NSapiFPage* tbl = static_cast<NSapiFPage*>(
      BmCAllocAry(bdg_trc.id(), NSAPI_FPGSTP, sizeof(NSapiFPage)));
  if (tbl == nullptr) return BdgFail(-999);
  // A page file that cannot be made would lose every page that has to
  // leave memory: the start is refused.
  int handle = NSapiBfopnEx(host, name, "DW+", "B");
  if (handle < 0) {
    BmFreeArea(tbl);
    return BdgFail(-999);
  }

  // A page file of this machine is locked for the run (a file on another
  // host stays unlocked). Another run that took the name in between wins.
  pageLock = BfLckHold(name);
  if (pageLock == -2) {
    (void)NSapiBfclsEx(handle);
    BmFreeArea(tbl);
    std::printf("\n### NSapiPageInit ERROR : page file %s is in use by another run; give each "
                "run of one folder its own FIGUREPAGE\n",
                name);
    return BdgFail(-999);
  }
  std::memcpy(pg.name, name, sizeof pg.name);
  pg.handle = handle;
  pg.nxtfpg = 1;
  pg.fpgtbl = tbl;
  pg.tblsiz = NSAPI_FPGSTP;
  pageChain(tbl, 1, NSAPI_FPGSTP);
  pg.frehed = 1;
  NSapiMPage* lh = &pg.mphed[0];
  std::memset(lh, 0, sizeof *lh);
  lh->prev = lh->next = lh;
  pg.frehd = nullptr;
  for (std::int32_t k = NSAPI_MPGNUM; k >= 1; --k) {
    NSapiMPage* h = &pg.mphed[k];
    std::memset(h, 0, sizeof *h);
    h->state = 2;
    h->frelnk = pg.frehd;
    pg.frehd = h;
  }
  for (std::int32_t& f : pg.fstpag) f = 0;
  pg.started = NSAPI_STARTED;
  return 0;
}

int NSapiPageTerm() {
  BDG_TRACE(75184, "NSapiPageTerm");
  if (!pageStarted()) return BdgFail(-1);
  for (std::int32_t k = 1; k <= NSAPI_MPGNUM; ++k) {
    NSapiMPage* h = &pg.mphed[k];
    if (h->buffer != nullptr) BmFreeArea(h->buffer);
    h->buffer = nullptr;
  }
  BmFreeArea(pg.fpgtbl);
  pg.fpgtbl = nullptr;
  pg.tblsiz = 0;
  pg.frehed = 0;
  pg.started = 0;
  int rc1 = NSapiBfclsEx(pg.handle);
  BfLckFree(pageLock);  // the delete's own lock test would find it
  pageLock = -1;
  int rc2 = NSapiDelFil(Bfhost(), pg.name);
  if (rc1 < 0 || rc2 < 0) return BdgFail(-999);
  return 0;
}

int NSapiPageFFre(std::int32_t fileno) {
  BDG_TRACE(75181, "NSapiPageFFre");
  if (!pageStarted()) return BdgFail(-1);
  if (fileno < 0 || fileno >= NSAPI_MDLNUM) return BdgFail(-2);
  std::int32_t first = pg.fstpag[fileno];
  if (first == 0) return 0;
  std::int32_t last = first;
  for (std::int32_t k = first; k != 0;) {
    NSapiFPage* e = NSapiPageEnt(k);
    if (e == nullptr) break;
    NSapiMPage* h = e->mphedSP;
    if (h != nullptr) {
      // The content is dropped without being written.
      pageUnlink(h);
      h->fpage = 0;
      h->state = 2;
      h->frelnk = pg.frehd;
      pg.frehd = h;
    }
    std::int32_t next = e->next;
    pageEmpty(e);
    e->next = next;
    last = k;
    k = next;
  }
  NSapiPageEnt(last)->next = pg.frehed;
  pg.frehed = first;
  pg.fstpag[fileno] = 0;
  return 0;
}

int NSapiPageFAsg(std::int32_t fileno, std::int32_t* maxpageP, std::int32_t size,
                  std::int32_t* pageP, std::int32_t* adrP, std::int32_t* grantP,
                  void** roomP) {
  BDG_TRACE(75180, "NSapiPageFAsg");
  if (!pageStarted()) return BdgFail(-1);
  if (fileno < 0 || fileno >= NSAPI_MDLNUM || size < 0 ||
      (*maxpageP != 0 && NSapiPageEnt(*maxpageP) == nullptr)) {
    return BdgFail(-2);
  }
  std::int32_t k = *maxpageP;
  if (k == 0 || NSapiPageEnt(k)->frewrd <= 0) {
    if (pg.frehed == 0) {
      // The table grows by 1,000 entries; the old entries keep their content.
      std::int64_t n = static_cast<std::int64_t>(pg.tblsiz) + NSAPI_FPGSTP;
      std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(NSapiFPage));
      if (bytes > INT32_MAX) return BdgFail(-2);
      NSapiFPage* tbl =
          static_cast<NSapiFPage*>(BmCAllocAry(bdg_trc.id(), bytes, 1));
      if (tbl == nullptr) return BdgFail(-2);
      std::memcpy(tbl, pg.fpgtbl, static_cast<std::size_t>(pg.tblsiz) * sizeof(NSapiFPage));
      BmFreeArea(pg.fpgtbl);
      pg.fpgtbl = tbl;
      pageChain(tbl, pg.tblsiz + 1, static_cast<std::int32_t>(n));
      pg.frehed = pg.tblsiz + 1;
      pg.tblsiz = static_cast<std::int32_t>(n);
    }
    std::int32_t p = pg.frehed;
    NSapiFPage* e = NSapiPageEnt(p);
    pg.frehed = e->next;
    if (k != 0) {
      NSapiPageEnt(k)->next = p;
    } else {
      pg.fstpag[fileno] = p;
    }
    *maxpageP = p;
    pageEmpty(e);
    k = p;
  }
  NSapiFPage* e = NSapiPageEnt(k);
  NSapiMPage* h = e->mphedSP;
  if (h == nullptr && NSapiPageMAsg(k, &h) != 0) return BdgFail(-999);
  h->state = 1;
  *pageP = k;
  *adrP = e->nxtadr;
  *roomP = h->buffer + (e->nxtadr - 1);
  int rc = 0;
  if (e->frewrd < size) {
    *grantP = e->frewrd;
    e->frewrd = 0;
    rc = 1;
  } else {
    *grantP = size;
    e->nxtadr += 4 * size;
    e->frewrd -= size;
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("*maxpageP", "%d", *maxpageP);
    BdgSnpVal("size", "%d", size);
    BdgSnpVal("*pageP", "%d", *pageP);
    BdgSnpVal("*adrP", "%d", *adrP);
  }
  return rc;
}

int NSapiPageMAsg(std::int32_t fpage, NSapiMPage** headP) {
  BDG_TRACE(75183, "NSapiPageMAsg");
  *headP = nullptr;
  if (!pageStarted()) return BdgFail(-1);
  NSapiFPage* e = NSapiPageEnt(fpage);
  if (e == nullptr) return BdgFail(-999);
  if (e->mphedSP != nullptr) {
    *headP = e->mphedSP;  // already in memory
    return 0;
  }
  // The page is read back before any head changes, so a failed read leaves
  // the cache as it was.
  unsigned char* tmp = nullptr;
  if (e->pgfadr != 0 && pageRedBack(e, &tmp) != 0) return BdgFail(-999);

  NSapiMPage* h = pg.frehd;
  if (h != nullptr) {
    if (h->buffer == nullptr) {
      h->buffer = static_cast<unsigned char*>(BmAllocArea(bdg_trc.id(), NSAPI_PAGSIZ));
      if (h->buffer == nullptr) {
        if (tmp != nullptr) BmFreeArea(tmp);
        return BdgFail(-999);
      }
    }
    pg.frehd = h->frelnk;
    h->frelnk = nullptr;
    pageAppend(h);
  } else {
    h = pg.mphed[0].next;  // the head that received its page longest ago
    NSapiFPage* old = NSapiPageEnt(h->fpage);
    if (bdg_trc.snapping()) {
      BdgSnpVal("wbufSP->fpage", "%d", h->fpage);
      BdgSnpVal("fpageSP->pgfadr", "%d", old->pgfadr);
      BdgSnpVal("fpageSP->mphedSP->fpage", "%d", old->mphedSP->fpage);
      BdgSnpAdr("fpageSP->mphedSP", old->mphedSP);
    }
    // A changed page that cannot be written back would be lost: fail.
    if (h->state == 1 && pageWrtBack(h) != 0) {
      if (tmp != nullptr) BmFreeArea(tmp);
      return BdgFail(-999);
    }
    pageUnlink(h);
    pageAppend(h);
    old->mphedSP = nullptr;
  }
  h->fpage = fpage;
  e->mphedSP = h;
  if (tmp != nullptr) {
    std::memcpy(h->buffer, tmp, NSAPI_PAGSIZ);
    BmFreeArea(tmp);
    h->state = 2;
  } else {
    h->state = 1;
  }
  *headP = h;
  return 0;
}
