// The area dump file: the work shape of an area with its points, kept for
// debugging so that a later run can read it back instead of projecting the
// shape again. The file holds the 144-byte shape record and one 160-byte
// record per point of the shape's list, little-endian, field by field; the
// address words are written as 0 and the links are rebuilt on reading. The
// name is made from the case name with only safe characters, under
// "./path/".
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr int kHdr = NSKVN_AREDMP_HDR;
constexpr int kRec = NSKVN_AREPNT_STORED;
static_assert(kHdr == 144 && kRec == 160);

using Byte = unsigned char;

void PutI32(Byte* b, int off, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[off + k] = static_cast<Byte>((u >> (8 * k)) & 0xFFu);
}
void PutF64(Byte* b, int off, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) b[off + k] = static_cast<Byte>((u >> (8 * k)) & 0xFFu);
}
std::int32_t GetI32(const Byte* b, int off) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(b[off + k]) << (8 * k);
  return static_cast<std::int32_t>(u);
}
double GetF64(const Byte* b, int off) {
  std::uint64_t u = 0;
  for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(b[off + k]) << (8 * k);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// The shape record; its address words (curve array, page, first and last
// point, stretch buffer) stay 0.
void EncodeShape(const NSkvnfShpAr* s, std::int32_t n, Byte* b) {
  std::memset(b, 0, kHdr);
  PutI32(b, 0, s->pagcnt);
  PutI32(b, 4, s->sid);
  PutI32(b, 8, s->numcrv);
  PutI32(b, 16, n);
  PutI32(b, 32, s->numbnd);
  b[40] = s->shptyp;
  b[41] = s->rgside;
  b[42] = s->ocflag;
  b[43] = s->dirflg;
  for (int k = 0; k < 6; ++k) PutF64(b, 48 + 8 * k, s->arbox[k]);
  for (int k = 0; k < 6; ++k) PutF64(b, 96 + 8 * k, s->ofboxAA[k]);
}

// One point record; the six link words at 136 .. 159 stay 0.
void EncodePoint(const NSkvnfArePnt* p, Byte* b) {
  std::memset(b, 0, kRec);
  PutI32(b, 0, p->pid);
  PutI32(b, 4, p->cid);
  PutI32(b, 8, p->sid);
  PutI32(b, 12, p->tid);
  const std::uint8_t bytes[8] = {p->pF, p->aF, p->bF, p->sF, p->cF, p->rF, p->tF, p->mflg};
  std::memcpy(b + 16, bytes, 8);
  for (int d = 0; d < 2; ++d) {
    PutI32(b, 24 + 4 * d, p->sno[d]);
    PutI32(b, 32 + 4 * d, p->lno[d]);
    PutF64(b, 40 + 8 * d, p->par[d]);
  }
  for (int k = 0; k < 3; ++k) {
    PutF64(b, 56 + 8 * k, p->pnt[k]);
    PutF64(b, 80 + 8 * k, p->ofp[k]);
  }
  PutF64(b, 104, p->of);
  PutF64(b, 112, p->scnDst);
  PutF64(b, 120, p->parScn);
  PutF64(b, 128, p->parOutl);
}

// The fields of a point record; every link of the point is cleared.
void DecodePoint(const Byte* b, NSkvnfArePnt* p) {
  p->pid = GetI32(b, 0);
  p->cid = GetI32(b, 4);
  p->sid = GetI32(b, 8);
  p->tid = GetI32(b, 12);
  p->pF = b[16];
  p->aF = b[17];
  p->bF = b[18];
  p->sF = b[19];
  p->cF = b[20];
  p->rF = b[21];
  p->tF = b[22];
  p->mflg = b[23];
  for (int d = 0; d < 2; ++d) {
    p->sno[d] = GetI32(b, 24 + 4 * d);
    p->lno[d] = GetI32(b, 32 + 4 * d);
    p->par[d] = GetF64(b, 40 + 8 * d);
  }
  for (int k = 0; k < 3; ++k) {
    p->pnt[k] = GetF64(b, 56 + 8 * k);
    p->ofp[k] = GetF64(b, 80 + 8 * k);
  }
  p->of = GetF64(b, 104);
  p->scnDst = GetF64(b, 112);
  p->parScn = GetF64(b, 120);
  p->parOutl = GetF64(b, 128);
  p->nxtSP = p->preSP = p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = nullptr;
}

// The points of the shape's list, at most its point count (a list that
// came back on itself ends there).
std::int32_t ListLength(const NSkvnfShpAr* shp) {
  std::int32_t n = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && n < shp->numpnt; p = p->nxtSP) ++n;
  return n;
}

// Writes the shape and its listed points. 0; -1 seek; -2 the shape record;
// -3 a point record.
int kvnOutArea(int fd, const NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_kvnOutArea, "kvnOutArea");
  if (Bfseek(fd, 0, "B") < 0) return -1;
  const std::int32_t n = ListLength(shp);
  Byte buf[kRec];
  EncodeShape(shp, n, buf);
  if (Bfwrt(fd, kHdr, buf) != 0) return -2;
  const NSkvnfArePnt* p = shp->pntFstSP;
  for (std::int32_t i = 0; i < n; ++i, p = p->nxtSP) {
    EncodePoint(p, buf);
    if (Bfwrt(fd, kRec, buf) != 0) return -3;
  }
  return 0;
}

// Reads the points of the file and appends them to the shape's list. 0; -1
// seek; -2 no work block; -3 the shape record is short; -4 the shape's page
// gives no segment; -5 a point record is short, or the shape record counts
// more (or fewer than 0) records than the file holds (then nothing is
// appended).
int kvnGetArea(int fd, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_kvnGetArea, "kvnGetArea");
  if (Bfseek(fd, 0, "B") < 0) return -1;
  const std::int64_t size = Bftel(fd);
  if (size < 0 || Bfseek(fd, 0, "T") < 0) return -1;
  auto* hdr = static_cast<Byte*>(BmAllocArea(bdg_trc.id(), kHdr));
  if (hdr == nullptr) return -2;
  const int got = Bfred(fd, kHdr, hdr);
  const std::int32_t n = GetI32(hdr, 16);
  BmFreeArea(hdr);
  if (got != kHdr) return -3;
  if (n < 0 || kHdr + static_cast<std::int64_t>(n) * kRec > size) return -5;

  Byte buf[kRec];
  for (std::int32_t i = 0; i < n; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(shp);
    if (p == nullptr) return -4;
    if (Bfred(fd, kRec, buf) != kRec) return -5;
    DecodePoint(buf, p);
    oae::AppendToList(shp, p);
  }
  return 0;
}

// The snap line of both entries, and their status.
int Done(bool snapping, const char* name, int st) {
  if (snapping || st != 0) BdgSnpLinF("<%s>  Return Status: %d", name, st);
  if (st != 0) BdgErrSts(st);
  return st;
}

// The end of both entries: -3 when the writer or reader failed, -4 when
// closing did, else 0.
int Closed(bool snap, const char* name, const char* step, int st, int cst) {
  if (st != 0) {
    std::printf("\n[%s ERROR] in %s(): %d\n", name, step, st);
    return Done(snap, name, -3);
  }
  if (cst != 0) {
    std::printf("\n[%s ERROR] in Bfcls(): %d\n", name, cst);
    return Done(snap, name, -4);
  }
  return Done(snap, name, 0);
}

}  // namespace

int NSkvnAreDatNam(int sid, char* out, int size) {
  if (out == nullptr || size < 1) return -1;
  out[0] = '\0';
  if (NSkvnxPrmSet.slvPrmSP == nullptr) return -1;
  const char* cas = NSkvnxPrmSet.slvPrmSP->casNam;
  char raw[BF_PATHSZ];
  std::snprintf(raw, sizeof raw, "AreaFile%d.%.*s", sid,
                static_cast<int>(strnlen(cas, sizeof NSkvnxPrmSet.slvPrmSP->casNam)), cas);
  return NSkvnDbgSafePath(raw, out, size);
}

int NSkvnWrAreDat(NSkvnfShpAr* shp, const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnWrAreDat, "NSkvnWrAreDat");
  const bool snap = bdg_trc.snapping();
  if (shp == nullptr || filNam == nullptr) {
    std::printf("\n[NSkvnWrAreDat ERROR] Input Parameter\n");
    return Done(snap, "NSkvnWrAreDat", -1);
  }
  const int fd = Bfopn(Bfhost(), filNam, "DW+", "B");
  if (fd < 0) {
    std::printf("\n[NSkvnWrAreDat ERROR] in open()\n");
    return Done(snap, "NSkvnWrAreDat", -2);
  }
  const int st = kvnOutArea(fd, shp);
  const int cst = Bfcls(fd);
  return Closed(snap, "NSkvnWrAreDat", "kvnOutArea", st, cst);
}

int NSkvnRdAreDat(const char* filNam, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnRdAreDat, "NSkvnRdAreDat");
  const bool snap = bdg_trc.snapping();
  if (shp == nullptr || filNam == nullptr) {
    std::printf("\n[NSkvnRdAreDat ERROR] Input Parameter\n");
    return Done(snap, "NSkvnRdAreDat", -1);
  }
  // The file is only read: it is opened for reading alone.
  const int fd = Bfopn(Bfhost(), filNam, "DR", "B");
  if (fd < 0) {
    std::printf("\n[NSkvnRdAreDat ERROR] in open(): %s\n", filNam);
    return Done(snap, "NSkvnRdAreDat", -2);
  }
  const int st = kvnGetArea(fd, shp);
  const int cst = Bfcls(fd);
  return Closed(snap, "NSkvnRdAreDat", "kvnGetArea", st, cst);
}
