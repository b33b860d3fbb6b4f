// Writing a figure file: open, entities with their names, attributes,
// topology blocks, and the close that writes the directory, the name table
// and, last, the header. Blocks go through a write buffer of 327,680 bytes;
// a larger block is written straight to the file.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/bdg.h"
#include "base/bf.h"
#include "entity/atr_internal.h"
#include "entity/fig_internal.h"
#include "entity/nsatr.h"

namespace {

NSfigWrtFil& wf = NSfigxWrtFil;

bool figStarted() { return NSfigxStarted == NSFIG_STARTED; }

// Releases the writer's tables and marks it closed.
void figWrtRel() {
  std::free(wf.dirtbl);
  std::free(wf.namtbl);
  wf.dirtbl = nullptr;
  wf.namtbl = nullptr;
  wf.dircap = wf.dirnum = 0;
  wf.namcap = wf.namnum = 0;
  wf.handle = -1;
}

// A table of cap + step zero-filled entries holding the num old ones; the
// old table is released. Null when memory runs out (the old one stays).
template <typename T>
T* figGrow(T* old, std::int32_t num, std::int32_t cap, std::int32_t step) {
  T* tbl = static_cast<T*>(std::calloc(static_cast<std::size_t>(cap) + step, sizeof(T)));
  if (tbl == nullptr) return nullptr;
  if (num > 0) std::memcpy(tbl, old, static_cast<std::size_t>(num) * sizeof(T));
  std::free(old);
  return tbl;
}

// Writes the bytes held in the buffer.
int figFlush() {
  if (wf.bufpos > 0) {
    if (Bfwrt(wf.handle, wf.bufpos, wf.buf) < 0) return -999;
    wf.bufofs += wf.bufpos;
    wf.bufpos = 0;
    wf.bufrem = NSFIG_BUFSIZ;
  }
  return 0;
}

// Puts one block; *ofsP receives its file offset. -999 when a write fails
// or the block would end beyond what an int32 offset can address.
int figPutBlk(const void* data, std::int32_t size, std::int32_t* ofsP) {
  if (static_cast<std::int64_t>(wf.bufofs) + wf.bufpos + size > INT32_MAX) return -999;
  if (wf.bufrem >= size) {
    std::memcpy(wf.buf + wf.bufpos, data, static_cast<std::size_t>(size));
    *ofsP = wf.bufofs + wf.bufpos;
    wf.bufpos += size;
    wf.bufrem -= size;
    return 0;
  }
  if (figFlush() != 0) return -999;
  if (size > NSFIG_BUFSIZ) {
    if (Bfwrt(wf.handle, size, data) < 0) return -999;
    *ofsP = wf.bufofs;
    wf.bufofs += size;
  } else {
    std::memcpy(wf.buf, data, static_cast<std::size_t>(size));
    *ofsP = wf.bufofs;
    wf.bufpos = size;
    wf.bufrem -= size;
  }
  return 0;
}

// Writes num records of rsz bytes each, encoded by enc, at the current end
// of the file; *ofsP the offset of the first. The write buffer, empty here,
// stages the encoded records.
template <typename T>
int figWrtTbl(const T* tbl, std::int32_t num, std::int32_t rsz,
              void (*enc)(const T*, unsigned char*), std::int32_t* ofsP) {
  int pos = Bftel(wf.handle);
  if (pos < 0) return -999;
  *ofsP = pos;
  std::int32_t per = NSFIG_BUFSIZ / rsz;
  for (std::int32_t k = 0; k < num;) {
    std::int32_t n = num - k < per ? num - k : per;
    for (std::int32_t i = 0; i < n; ++i) enc(&tbl[k + i], wf.buf + static_cast<std::size_t>(i) * rsz);
    if (Bfwrt(wf.handle, n * rsz, wf.buf) < 0) return -999;
    k += n;
  }
  return 0;
}

// The close after the buffer has been written: the directory and name
// tables written after the data, then the header, with their offsets and
// sizes, over the file's first bytes.
int figFinTail() {
  NSfigHdr* h = &wf.hdr;
  h->dirofs = h->dirsiz = 0;
  h->namofs = h->namsiz = 0;
  if (wf.dirnum > 0) {
    if (figWrtTbl(wf.dirtbl, wf.dirnum, NSFIG_DIRSIZ, NSfigEncDir, &h->dirofs) != 0) return -999;
    h->dirsiz = wf.dirnum * NSFIG_DIRSIZ;
  }
  if (wf.namnum > 0) {
    if (figWrtTbl(wf.namtbl, wf.namnum, NSFIG_NAMSIZ, NSfigEncNam, &h->namofs) != 0) return -999;
    h->namsiz = wf.namnum * NSFIG_NAMSIZ;
  }
  unsigned char out[NSFIG_HDRSIZ];
  NSfigEncHdr(h, out);
  if (Bfseek(wf.handle, 0, "T") < 0) return -999;
  if (Bfwrt(wf.handle, NSFIG_HDRSIZ, out) < 0) return -999;
  return 0;
}

}  // namespace

int NSfigFinish(bool snap) {
  if (snap) {
    BdgSnpVal("stpos = ", "%d", wf.bufofs);
    BdgSnpVal("pos = ", "%d", wf.bufpos);
    BdgSnpVal("size = ", "%d", wf.bufrem);
  }
  int rc = figFlush();
  if (rc == 0) rc = figFinTail();
  if (rc == 0) {
    if (Bfcls(wf.handle) < 0) rc = -3;
  } else {
    // The file stays unfinished (its header unwritten, so no reader takes
    // it), but its handle is not kept open.
    (void)Bfcls(wf.handle);
  }
  figWrtRel();
  return rc;
}

int NSfigPutOpn(const char* hnameA, const char* fnameA) {
  BDG_TRACE(75015, "NSfigPutOpn");
  if (!figStarted()) return NSfigErr(-1);
  if (wf.handle >= 0) return NSfigErr(-2);
  const char* host = hnameA != nullptr ? hnameA : Bfhost();
  if (fnameA == nullptr || std::strlen(fnameA) >= sizeof wf.fname) return NSfigErr(-3);
  int handle = Bfopn(host, fnameA, "DW", "B");
  if (handle < 0) return NSfigErr(-3);
  if (Bfseek(handle, NSFIG_HDRSIZ, "T") < 0) {
    (void)Bfcls(handle);
    return NSfigErr(-999);
  }
  std::strcpy(wf.fname, fnameA);
  NSfigHdr* h = &wf.hdr;
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->version, NSFIG_VERSION, std::strlen(NSFIG_VERSION) + 1);
  std::memcpy(h->cadtag, NSFIG_CADTAG, std::strlen(NSFIG_CADTAG) + 1);

  char kind = 0;
  char perm[10];
  std::int32_t rec[6];
  std::tm tm{};
  std::time_t mtime = 0;
  if (Bfstat(host, fnameA, &kind, perm, rec) < 0 ||
      (mtime = static_cast<std::time_t>(rec[4]), localtime_r(&mtime, &tm) == nullptr)) {
    (void)Bfcls(handle);
    return NSfigErr(-999);
  }
  char text[64];
  // The header is zero-filled: the text goes in cut to the field, which
  // keeps its terminating zero.
  std::size_t len = std::strftime(text, sizeof text, "%Y/%m/%d-%H:%M:%S", &tm);
  std::memcpy(h->ctime, text, std::min(len, sizeof h->ctime - 1));

  wf.dirtbl = static_cast<NSfigDirEnt*>(std::calloc(NSFIG_DIRSTP, sizeof(NSfigDirEnt)));
  wf.namtbl = static_cast<NSfigNamEnt*>(std::calloc(NSFIG_NAMSTP, sizeof(NSfigNamEnt)));
  if (wf.dirtbl == nullptr || wf.namtbl == nullptr) {
    (void)Bfcls(handle);
    figWrtRel();
    return NSfigErr(-999);
  }
  wf.dircap = NSFIG_DIRSTP;
  wf.namcap = NSFIG_NAMSTP;
  wf.dirnum = wf.namnum = 0;
  wf.bufofs = NSFIG_HDRSIZ;
  wf.bufpos = 0;
  wf.bufrem = NSFIG_BUFSIZ;
  wf.handle = handle;
  return 0;
}

int NSfigPutEnt(std::int32_t enttyp, const char* entnameA, std::int32_t entsiz,
                std::int32_t cadid, const void* entdatP, std::int32_t mark,
                std::int32_t* entidP) {
  BDG_TRACE(75014, "NSfigPutEnt");
  if (!figStarted()) return NSfigErr(-1);
  if (wf.handle < 0) return NSfigErr(-2);
  if (entsiz <= 0 || entdatP == nullptr) return NSfigErr(-4);
  // The directory's size must stay an int32.
  if (wf.dirnum >= INT32_MAX / NSFIG_DIRSIZ) return NSfigErr(-999);
  if (wf.dirnum + 1 > wf.dircap) {
    NSfigDirEnt* t = figGrow(wf.dirtbl, wf.dirnum, wf.dircap, NSFIG_DIRSTP);
    if (t == nullptr) return NSfigErr(-999);
    wf.dirtbl = t;
    wf.dircap += NSFIG_DIRSTP;
  }
  if (entnameA != nullptr && wf.namnum + 1 > wf.namcap) {
    NSfigNamEnt* t = figGrow(wf.namtbl, wf.namnum, wf.namcap, NSFIG_NAMSTP);
    if (t == nullptr) return NSfigErr(-999);
    wf.namtbl = t;
    wf.namcap += NSFIG_NAMSTP;
  }
  std::int32_t ofs = 0;
  if (figPutBlk(entdatP, entsiz, &ofs) != 0) return NSfigErr(-999);

  NSfigDirEnt* e = &wf.dirtbl[wf.dirnum++];
  std::memset(e, 0, sizeof *e);
  e->kind = entnameA != nullptr ? 1 : 2;
  e->type = enttyp;
  e->datofs = ofs;
  e->datsiz = entsiz;
  e->cadid = cadid;
  e->mark = mark;
  if (entnameA != nullptr) {
    NSfigNamEnt* n = &wf.namtbl[wf.namnum++];
    std::memset(n, 0, sizeof *n);
    n->entno = wf.dirnum;
    // A longer name is cut to the 15 characters the field holds.
    std::strncpy(n->name, entnameA, NSFIG_NAMLEN);
  }
  *entidP = wf.dirnum;
  return 0;
}

int NSfigPutAtr(std::int32_t entid, std::int32_t atrsiz, const void* atrdatP) {
  BDG_TRACE(75012, "NSfigPutAtr");
  if (!figStarted()) return NSfigErr(-1);
  if (wf.handle < 0) return NSfigErr(-2);
  if (entid < 0 || entid > wf.dirnum) return NSfigErr(-3);
  if (atrsiz <= 0 || atrdatP == nullptr) return NSfigErr(-4);
  std::int32_t ofs = 0;
  if (figPutBlk(atrdatP, atrsiz, &ofs) != 0) return NSfigErr(-999);
  if (entid == 0) {
    wf.hdr.atrofs = ofs;
    wf.hdr.atrsiz = atrsiz;
  } else {
    wf.dirtbl[entid - 1].atrofs = ofs;
    wf.dirtbl[entid - 1].atrsiz = atrsiz;
  }
  return 0;
}

int NSfigPutTop(std::int32_t toptype, std::int32_t topsiz, const void* topdatP) {
  BDG_TRACE(75016, "NSfigPutTop");
  if (!figStarted()) return NSfigErr(-1);
  if (wf.handle < 0) return NSfigErr(-2);
  std::int32_t* ofsP = nullptr;
  std::int32_t* sizP = nullptr;
  switch (toptype) {
    case NSATR_TOPLOP:
      ofsP = &wf.hdr.lopofs;
      sizP = &wf.hdr.lopsiz;
      break;
    case NSATR_TOPBND:
      ofsP = &wf.hdr.bndofs;
      sizP = &wf.hdr.bndsiz;
      break;
    case NSATR_TOPVTX:
      ofsP = &wf.hdr.vtxofs;
      sizP = &wf.hdr.vtxsiz;
      break;
    default:
      return NSfigErr(-3);
  }
  if (topsiz <= 0 || topdatP == nullptr) return NSfigErr(-4);
  std::int32_t ofs = 0;
  if (figPutBlk(topdatP, topsiz, &ofs) != 0) return NSfigErr(-999);
  *ofsP = ofs;
  *sizP = topsiz;
  return 0;
}

int NSfigPutCls() {
  BDG_TRACE(75013, "NSfigPutCls");
  if (!figStarted()) return NSfigErr(-1);
  if (wf.handle < 0) return NSfigErr(-2);
  int rc = NSfigFinish(bdg_trc.snapping());
  return rc < 0 ? NSfigErr(rc) : 0;
}
