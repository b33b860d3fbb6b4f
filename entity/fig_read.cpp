// Reading from an open figure file: stepping through the directory, the
// topology blocks, entity data and sizes, and closing the file. Entity data
// is checked against the record of its type code before it is handed out.
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "entity/atr_internal.h"
#include "entity/fig_internal.h"
#include "entity/nsatr.h"

namespace {

// The slot of a file number, or the status that refuses it: -1 not started,
// -999 no file open for reading, -2 a bad file number or a free slot.
int figSlot(std::int32_t fileid, NSfigRedFil** sP) {
  *sP = nullptr;
  if (NSfigxStarted != NSFIG_STARTED) return -1;
  if (NSfigxRedNum <= 0) return -999;
  if (fileid < 1 || fileid > NSFIG_REDNUM || NSfigxRedFil[fileid - 1].handle < 0) return -2;
  *sP = &NSfigxRedFil[fileid - 1];
  return 0;
}

// Reads size bytes at ofs: -999 unless all of them come.
int figRedAt(const NSfigRedFil* s, std::int32_t ofs, std::int32_t size, void* buf) {
  if (size == 0) return 0;
  if (Bfseek(s->handle, ofs, "T") < 0) return -999;
  int n = Bfred(s->handle, size, buf);
  return n == size ? 0 : -999;
}

std::int32_t figGet32(const unsigned char* p) {
  std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    (static_cast<std::uint32_t>(p[2]) << 16) |
                    (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

// True when size bytes of data hold a whole record of the type code. The
// tabulated surface and the surface of revolution are in their file form
// (168 and 176 bytes, the latter followed by 256 bytes of pole information
// when its pole field is not zero); every other type in its stored form.
bool figFits(std::int32_t type, const void* data, std::int32_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  if (type == NSATR_TBL) return size >= 168;
  if (type == NSATR_REV) return size >= 176 && (figGet32(p + 80) == 0 || size >= 176 + 256);
  std::uint32_t nsize = 0;
  return NSapiInqAtrSz(type, static_cast<std::uint32_t>(size), data, &nsize) == 0;
}

}  // namespace

int NSfigGetSeq02(std::int32_t fileid, std::int32_t* typeP, std::int32_t* entidP,
                  std::int32_t* entsizP, std::int32_t* atrsizP, std::int32_t* cadidP,
                  std::int32_t* markP) {
  BDG_TRACE(75009, "NSfigGetSeq02");
  *entsizP = 0;
  *atrsizP = 0;
  *cadidP = 0;
  *markP = 0;
  NSfigRedFil* s = nullptr;
  int rc = figSlot(fileid, &s);
  if (rc != 0) return NSfigErr(rc);
  std::int32_t k = *entidP == 0 ? 1 : *entidP;
  if (k < 1 || k > s->dirnum) return NSfigErr(-4);
  const NSfigDirEnt* e = &s->dirtbl[k - 1];
  *typeP = e->type;
  *entsizP = e->datsiz;
  *atrsizP = e->atrsiz;
  *cadidP = e->cadid;
  *markP = e->mark;
  if (k == s->dirnum) {
    *entidP = 0;
    return 1;
  }
  *entidP = k + 1;
  return 0;
}

int NSfigGetTop(std::int32_t fileid, std::int32_t toptype, std::int32_t bufsiz,
                std::int32_t* topsizP, void* topdatP) {
  BDG_TRACE(75011, "NSfigGetTop");
  NSfigRedFil* s = nullptr;
  int rc = figSlot(fileid, &s);
  if (rc != 0) return NSfigErr(rc);
  *topsizP = 0;
  std::int32_t ofs = 0;
  std::int32_t size = 0;
  switch (toptype) {
    case NSATR_TOPLOP:
      ofs = s->hdr.lopofs;
      size = s->hdr.lopsiz;
      break;
    case NSATR_TOPBND:
      ofs = s->hdr.bndofs;
      size = s->hdr.bndsiz;
      break;
    case NSATR_TOPVTX:
      ofs = s->hdr.vtxofs;
      size = s->hdr.vtxsiz;
      break;
    default:
      return NSfigErr(-3);
  }
  *topsizP = size;
  if (bufsiz < size) return NSfigErr(-4);
  if (figRedAt(s, ofs, size, topdatP) != 0) {
    *topsizP = 0;
    return NSfigErr(-999);
  }
  return 0;
}

int NSfigGetData(std::int32_t fileid, std::int32_t endid, std::int32_t bufsiz,
                 std::int32_t* enttypP, std::int32_t* entsizP, void* entdatP) {
  BDG_TRACE(75004, "NSfigGetData");
  NSfigRedFil* s = nullptr;
  int rc = figSlot(fileid, &s);
  if (rc != 0) return NSfigErr(rc);
  *enttypP = 0;
  *entsizP = 0;
  if (endid < 1 || endid > s->dirnum) return 1;
  const NSfigDirEnt* e = &s->dirtbl[endid - 1];
  *entsizP = e->datsiz;
  if (bufsiz < e->datsiz) return NSfigErr(-4);
  *enttypP = e->type;
  if (figRedAt(s, e->datofs, e->datsiz, entdatP) != 0 || !figFits(e->type, entdatP, e->datsiz)) {
    *enttypP = 0;
    *entsizP = 0;
    return NSfigErr(-999);
  }
  return 0;
}

int NSfigGetSiz(std::int32_t fileid, std::int32_t endid, std::int32_t* entsizP,
                std::int32_t* atrsizP) {
  BDG_TRACE(75010, "NSfigGetSiz");
  NSfigRedFil* s = nullptr;
  int rc = figSlot(fileid, &s);
  if (rc != 0) return NSfigErr(rc);
  *entsizP = 0;
  *atrsizP = 0;
  if (endid < 1 || endid > s->dirnum) return NSfigErr(-3);
  *entsizP = s->dirtbl[endid - 1].datsiz;
  *atrsizP = s->dirtbl[endid - 1].atrsiz;
  return 0;
}

int NSfigGetCls(std::int32_t fileid) {
  BDG_TRACE(75003, "NSfigGetCls");
  NSfigRedFil* s = nullptr;
  int rc = figSlot(fileid, &s);
  if (rc != 0) return NSfigErr(rc);
  if (Bfcls(s->handle) < 0) return NSfigErr(-3);
  --NSfigxRedNum;
  NSfigFreSlt(s);
  return 0;
}
