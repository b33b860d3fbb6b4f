// Opening a figure file for reading: a free slot, the header with its
// version check, and the directory and name table loaded whole. Every
// block the header and the directory name must lie inside the file, so no
// later read goes past its end.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/fig_internal.h"

namespace {

// Length of the longest leading part of s that reads as a decimal number
// (blanks, sign, digits, point, digits, exponent); 0 when none does.
std::size_t figDecLen(const char* s) {
  std::size_t i = 0;
  while (s[i] == ' ' || s[i] == '\t') ++i;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t digits = 0;
  while (std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (s[i] == '.') {
    ++i;
    while (std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    std::size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  return i;
}

// Version check of a header: 0 accepted; -3 not a figure file; -8 a
// version below 2.1; -999 no memory for the number text.
int figVersion(const NSfigHdr* h, bool snap) {
  char field[33];
  std::memcpy(field, h->version, 32);
  field[32] = '\0';
  if (std::strncmp(field, NSFIG_VERSION, 13) == 0) return 0;
  if (std::strncmp(field, "3RURU", 5) != 0) return -3;
  // Nothing between "3RURU(Ver" and the last character: no version at all.
  std::int32_t len = static_cast<std::int32_t>(std::strlen(field));
  if (len < 10) return -3;
  std::int32_t lngs2 = len - 9;
  char* chr = static_cast<char*>(BmAllocArea(75007, lngs2 + 1));
  if (chr == nullptr) return -999;
  std::memcpy(chr, field + 9, static_cast<std::size_t>(lngs2));
  chr[lngs2 - 1] = '\0';  // without the last character
  double ver = 0.0;
  std::size_t n = figDecLen(chr);
  if (n > 0) {
    char num[32];
    std::snprintf(num, sizeof num, "%.*s", static_cast<int>(n), chr);
    ver = std::strtod(num, nullptr);
  }
  if (snap) {
    char line[96];
    std::snprintf(line, sizeof line, "lngs2: %d", lngs2);
    BdgSnpLin(line);
    std::snprintf(line, sizeof line, "VERSION: %s", NSFIG_VERSION);
    BdgSnpLin(line);
    std::snprintf(line, sizeof line, "fnameA: %s", field);
    BdgSnpLin(line);
    std::snprintf(line, sizeof line, "CHRVER: %s", chr);
    BdgSnpLin(line);
    std::snprintf(line, sizeof line, "INTVER: %f", ver);
    BdgSnpLin(line);
  }
  BmFreeArea(chr);
  return ver < 2.1 ? -8 : 0;
}

// True when a block of size bytes at ofs lies inside a file of filsiz bytes.
bool figInside(std::int32_t ofs, std::int32_t size, std::int64_t filsiz) {
  return ofs >= 0 && size >= 0 && static_cast<std::int64_t>(ofs) + size <= filsiz;
}

// Reads a table of size / rsz records at ofs into a zero-filled table from
// the C library's heap, decoding each record in place; *numP the records
// read. -6 when it cannot be read whole.
template <typename T>
int figRedTbl(int handle, std::int32_t ofs, std::int32_t size, std::int32_t rsz,
              void (*dec)(const unsigned char*, T*), T** tblP, std::int32_t* numP) {
  std::int32_t num = size / rsz;
  if (num == 0) return 0;
  T* tbl = static_cast<T*>(std::calloc(static_cast<std::size_t>(num), sizeof(T)));
  if (tbl == nullptr) return -999;
  *tblP = tbl;
  if (Bfseek(handle, ofs, "T") < 0) return -6;
  int n = Bfred(handle, num * rsz, tbl);
  if (n <= 0 || n / rsz < num) return -6;
  *numP = num;
  unsigned char raw[sizeof(T)];
  for (std::int32_t k = 0; k < num; ++k) {
    std::memcpy(raw, &tbl[k], sizeof raw);
    dec(raw, &tbl[k]);
  }
  return 0;
}

// Everything after the file is open: 0 or the status of the open.
int figOpnBody(NSfigRedFil* s, bool snap) {
  if (Bfseek(s->handle, 0, "B") < 0) return -6;
  int end = Bftel(s->handle);
  if (end < 0 || Bfseek(s->handle, 0, "T") < 0) return -6;
  s->filsiz = end;

  unsigned char raw[NSFIG_HDRSIZ] = {};
  int n = Bfred(s->handle, NSFIG_HDRSIZ, raw);
  if (n <= 0) return -6;
  NSfigDecHdr(raw, &s->hdr);
  int rc = figVersion(&s->hdr, snap);
  if (rc != 0) return rc;
  if (n < NSFIG_HDRSIZ) return -6;  // a header cut short

  const NSfigHdr* h = &s->hdr;
  if (!figInside(h->atrofs, h->atrsiz, s->filsiz) || !figInside(h->dirofs, h->dirsiz, s->filsiz) ||
      !figInside(h->lopofs, h->lopsiz, s->filsiz) || !figInside(h->bndofs, h->bndsiz, s->filsiz) ||
      !figInside(h->vtxofs, h->vtxsiz, s->filsiz) || !figInside(h->namofs, h->namsiz, s->filsiz)) {
    return -6;
  }
  if (h->dirsiz != 0) {
    rc = figRedTbl(s->handle, h->dirofs, h->dirsiz, NSFIG_DIRSIZ, NSfigDecDir, &s->dirtbl,
                   &s->dirnum);
    if (rc != 0) return rc;
  }
  // Every entity's data and attribute block lies inside the file.
  for (std::int32_t k = 0; k < s->dirnum; ++k) {
    const NSfigDirEnt* e = &s->dirtbl[k];
    if (e->datsiz <= 0 || !figInside(e->datofs, e->datsiz, s->filsiz) ||
        !figInside(e->atrofs, e->atrsiz, s->filsiz)) {
      return -6;
    }
  }
  if (h->namsiz != 0) {
    rc = figRedTbl(s->handle, h->namofs, h->namsiz, NSFIG_NAMSIZ, NSfigDecNam, &s->namtbl,
                   &s->namnum);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int NSfigGetOpn(const char* hnameA, const char* fnameA, std::int32_t* fileidP,
                std::int32_t* atrsizP, std::int32_t* entnumP, std::int32_t* lopsizP,
                std::int32_t* bndsizP, std::int32_t* vtxsizP) {
  BDG_TRACE(75007, "NSfigGetOpn");
  if (NSfigxStarted != NSFIG_STARTED) return NSfigErr(-1);
  if (NSfigxRedNum >= NSFIG_REDNUM) return NSfigErr(-2);
  NSfigRedFil* s = nullptr;
  for (std::int32_t k = 0; k < NSFIG_REDNUM && s == nullptr; ++k) {
    if (NSfigxRedFil[k].handle < 0) s = &NSfigxRedFil[k];
  }
  if (s == nullptr) return NSfigErr(-2);
  *fileidP = static_cast<std::int32_t>(s - NSfigxRedFil) + 1;

  const char* host = hnameA != nullptr ? hnameA : Bfhost();
  if (fnameA == nullptr || std::strlen(fnameA) >= sizeof s->fname) return NSfigErr(-999);
  int handle = Bfopn(host, fnameA, "DR", "B");
  if (handle < 0) {
    switch (handle) {
      case -2:
        return NSfigErr(-4);
      case -3:
        return NSfigErr(-5);
      case -5:
        return NSfigErr(-6);
      default:
        return NSfigErr(-999);
    }
  }
  s->handle = handle;
  std::strcpy(s->fname, fnameA);
  s->dirtbl = nullptr;
  s->namtbl = nullptr;
  s->dirnum = s->namnum = 0;
  int rc = figOpnBody(s, bdg_trc.snapping());
  if (rc != 0) {
    (void)Bfcls(handle);
    NSfigFreSlt(s);
    return NSfigErr(rc);
  }
  ++NSfigxRedNum;
  *atrsizP = s->hdr.atrsiz;
  *entnumP = s->hdr.dirsiz / NSFIG_DIRSIZ;
  *lopsizP = s->hdr.lopsiz;
  *bndsizP = s->hdr.bndsiz;
  *vtxsizP = s->hdr.vtxsiz;
  return 0;
}
