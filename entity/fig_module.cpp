// Start and end of the figure module, and its state: the writer and the
// slots of the files open for reading.
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "entity/fig_internal.h"

std::int32_t NSfigxStarted = 0;
NSfigWrtFil NSfigxWrtFil;
NSfigRedFil NSfigxRedFil[NSFIG_REDNUM];
std::int32_t NSfigxRedNum = 0;

namespace {

void figClrPairs(NSfigHdr* h) {
  h->atrofs = h->atrsiz = 0;
  h->dirofs = h->dirsiz = 0;
  h->lopofs = h->lopsiz = 0;
  h->bndofs = h->bndsiz = 0;
  h->vtxofs = h->vtxsiz = 0;
  h->namofs = h->namsiz = 0;
}

}  // namespace

int NSfigErr(int status) { return BdgFail(status); }

void NSfigFreSlt(NSfigRedFil* s) {
  std::free(s->dirtbl);
  std::free(s->namtbl);
  s->dirtbl = nullptr;
  s->namtbl = nullptr;
  s->dirnum = 0;
  s->namnum = 0;
  s->filsiz = 0;
  s->handle = -1;
}

int NSfigInit() {
  BDG_TRACE(75000, "NSfigInit");
  if (NSfigxStarted == NSFIG_STARTED) return NSfigErr(-1);
  for (NSfigRedFil& s : NSfigxRedFil) {
    s.handle = -1;
    s.dirnum = 0;
    s.namnum = 0;
    s.dirtbl = nullptr;
    s.namtbl = nullptr;
  }
  NSfigxRedNum = 0;
  NSfigWrtFil* w = &NSfigxWrtFil;
  w->handle = -1;
  w->dircap = w->dirnum = 0;
  w->namcap = w->namnum = 0;
  w->dirtbl = nullptr;
  w->namtbl = nullptr;
  figClrPairs(&w->hdr);
  NSfigxStarted = NSFIG_STARTED;
  return 0;
}

int NSfigTerm() {
  BDG_TRACE(75001, "NSfigTerm");
  if (NSfigxStarted != NSFIG_STARTED) return NSfigErr(-1);
  for (NSfigRedFil& s : NSfigxRedFil) {
    if (s.handle < 0) continue;
    if (Bfcls(s.handle) < 0) return NSfigErr(-2);
    NSfigFreSlt(&s);
    --NSfigxRedNum;
  }
  if (NSfigxWrtFil.handle >= 0) {
    int rc = NSfigFinish(false);
    if (rc < 0) return NSfigErr(rc);
  }
  NSfigxStarted = 0;
  return 0;
}
