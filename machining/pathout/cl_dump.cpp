// CL dump file: the CL info list and the CL path list of one divided area,
// kept between runs. Every record is encoded field by field in its 32-bit
// stored layout (little-endian ints, IEEE doubles, 4-byte pointer slots
// written as 0 and never read back). The reader checks every count it reads
// against the bytes the file still holds and against the stored capacity
// before it allocates or links anything.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "machining/pathout/nskvn_out.h"

namespace {

constexpr std::int32_t kRdUid = 78088;  // user id of every area the reader takes
constexpr std::int32_t kHedSz = 16;     // CL info header
constexpr std::int32_t kEntSz = 56;     // one CL info entry
constexpr std::int32_t kPthSz = 112;    // path header
constexpr std::int32_t kEltSz = static_cast<std::int32_t>(NSPLB_ELT_STORED);
constexpr std::int32_t kPntSz = static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt));
// Entries the stored capacity may hold beyond the entries in use: a list
// grows by 100 and shrinks only in its count, so far less in practice; the
// bound keeps a damaged capacity from sizing a huge allocation.
constexpr std::int64_t kCapSlack = 65536;
static_assert(kPntSz == 96);

void encEnt(const NSkvnfCLInf& e, unsigned char* b) {
  std::memset(b, 0, kEntSz);
  BfPutI32(b + 0, e.No);
  BfPutI32(b + 4, e.Id);
  BfPutI32(b + 8, e.Lvl);
  BfPutI32(b + 12, e.preId);
  b[20] = e.divFlg;
  b[21] = e.mark;
  BfPutI32(b + 24, e.clType);
  BfPutI32(b + 28, e.clGrp);
  BfPutI32(b + 32, e.grpId);
  BfPutI32(b + 36, e.basGrpNo);
  BfPutI32(b + 40, e.argGrpNo);
  BfPutI32(b + 44, e.numpath);
}
void decEnt(const unsigned char* b, NSkvnfCLInf* e) {
  std::memset(e, 0, sizeof *e);
  e->No = BfGetI32(b + 0);
  e->Id = BfGetI32(b + 4);
  e->Lvl = BfGetI32(b + 8);
  e->preId = BfGetI32(b + 12);
  e->divFlg = b[20];
  e->mark = b[21];
  e->clType = BfGetI32(b + 24);
  e->clGrp = BfGetI32(b + 28);
  e->grpId = BfGetI32(b + 32);
  e->basGrpNo = BfGetI32(b + 36);
  e->argGrpNo = BfGetI32(b + 40);
  e->numpath = BfGetI32(b + 44);
}

void encPth(const NSplbfPthPts& p, unsigned char* b) {
  std::memset(b, 0, kPthSz);
  for (int a = 0; a < 3; ++a) {
    BfPutF64(b + 16 * a, p.boxAA[a][0]);
    BfPutF64(b + 16 * a + 8, p.boxAA[a][1]);
    BfPutF64(b + 48 + 8 * a, p.stPntA[a]);
    BfPutF64(b + 72 + 8 * a, p.edPntA[a]);
  }
  BfPutI32(b + 96, p.numEltPPts);
}
void decPth(const unsigned char* b, NSplbfPthPts* p) {
  std::memset(p, 0, sizeof *p);
  for (int a = 0; a < 3; ++a) {
    p->boxAA[a][0] = BfGetF64(b + 16 * a);
    p->boxAA[a][1] = BfGetF64(b + 16 * a + 8);
    p->stPntA[a] = BfGetF64(b + 48 + 8 * a);
    p->edPntA[a] = BfGetF64(b + 72 + 8 * a);
  }
  p->numEltPPts = BfGetI32(b + 96);
}

// The element path is its stored image with the point-array slot and the
// next-element slot widened in memory: bytes 0..19 and 24..367 of the image
// are the record's bytes from the start and from setNo on.
constexpr std::size_t kEltMid = offsetof(NSplbfEltPPts, setNo);
static_assert(kEltMid == 24 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, nextSP) - kEltMid == 368 - 24);
static_assert(offsetof(NSplbfEltPPts, numPnt) == 16);

void encElt(const NSplbfEltPPts& e, unsigned char* b) {
  std::memset(b, 0, kEltSz);
  const auto* m = reinterpret_cast<const unsigned char*>(&e);
  std::memcpy(b, m, 16);
  BfPutI32(b + 16, e.numPnt);
  std::memcpy(b + 24, m + kEltMid, 368 - 24);
  BfPutI32(b + 372, e.typnum);
}
void decElt(const unsigned char* b, NSplbfEltPPts* e) {
  std::memset(e, 0, sizeof *e);
  auto* m = reinterpret_cast<unsigned char*>(e);
  std::memcpy(m, b, 16);
  e->numPnt = BfGetI32(b + 16);
  std::memcpy(m + kEltMid, b + 24, 368 - 24);
  e->typnum = BfGetI32(b + 372);
}

int wrt(int h, std::int32_t size, const void* buf) { return Bfwrt(h, size, buf) == 0 ? 0 : -1; }
int red(int h, std::int32_t size, void* buf) { return Bfred(h, size, buf) == size ? 0 : -1; }

// Writes the CL info part. 0; -1 seek, -2 header, -3 entry, -5 count,
// -6 parent list.
int kvnOutCLHed(int h, const NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_kvnOutCLHed, "kvnOutCLHed");
  if (Bfseek(h, 0, "T") != 0) return -1;
  unsigned char b[kEntSz];
  std::memset(b, 0, kHedSz);
  BfPutI32(b, inf->word);
  BfPutI32(b + 4, inf->numCL);
  BfPutI32(b + 8, inf->maxCL);
  if (wrt(h, kHedSz, b) != 0) return -2;
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    const NSkvnfCLInf& e = inf->clInfA[i];
    encEnt(e, b);
    if (wrt(h, kEntSz, b) != 0) return -3;
    const std::int32_t k = e.parentP != nullptr ? e.parentP[0] : 0;
    unsigned char kb[4];
    BfPutI32(kb, k);
    if (wrt(h, 4, kb) != 0) return -5;
    for (std::int32_t j = 0; k != 0 && j <= k; ++j) {
      BfPutI32(kb, e.parentP[j]);
      if (wrt(h, 4, kb) != 0) return -6;
    }
  }
  return 0;
}

// Writes the path part after the CL info part. 0; -1 seek, -2 header,
// -3 element, -4 points (also points that rest in the polyline store and
// so are not in memory), -5 a chain shorter than its count.
int kvnOutCL(int h, const NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_kvnOutCL, "kvnOutCL");
  if (Bfseek(h, 0, "B") != 0) return -1;
  unsigned char b[kEltSz];
  encPth(*pth, b);
  if (wrt(h, kPthSz, b) != 0) return -2;
  std::int32_t n = 0;
  for (const NSplbfEltPPts* e = pth->eltPPtsSP; n < pth->numEltPPts && e != nullptr;
       e = e->nextSP, ++n) {
    encElt(*e, b);
    if (wrt(h, kEltSz, b) != 0) return -3;
    if (e->numPnt < 0 || (e->numPnt > 0 && e->pntsSP == nullptr)) return -4;
    for (std::int32_t i = 0; i < e->numPnt; ++i) {
      if (wrt(h, kPntSz, &e->pntsSP[i]) != 0) return -4;
    }
  }
  return n < pth->numEltPPts ? -5 : 0;
}

// Reads the CL info part; *off gets the bytes read (where the path part
// starts). 0; -1 seek, -2 header allocation, -3 short header, -4 entry array
// (capacity below the count or beyond what the file can mean), -5 short
// entry, -6 short count, -7 parent list allocation, -8 short parent list.
int kvnGetCLHed(NSkvnfCLInfHed** infP, int h, std::int64_t size, std::int32_t* off) {
  BDG_TRACE(BDG_ID_kvnGetCLHed, "kvnGetCLHed");
  if (Bfseek(h, 0, "T") != 0) return -1;
  auto* inf = static_cast<NSkvnfCLInfHed*>(BmAllocArea(kRdUid, sizeof(NSkvnfCLInfHed)));
  if (inf == nullptr) return -2;
  std::memset(inf, 0, sizeof *inf);
  *infP = inf;
  unsigned char b[kEntSz];
  if (size < kHedSz || red(h, kHedSz, b) != 0) return -3;
  std::int64_t pos = kHedSz;
  const std::int32_t n = BfGetI32(b + 4);
  const std::int32_t cap = BfGetI32(b + 8);
  inf->word = BfGetI32(b);
  // Each entry takes at least its 56 bytes and its count.
  if (n < 0 || static_cast<std::int64_t>(n) * (kEntSz + 4) > size - pos) return -5;
  if (cap < n || cap - static_cast<std::int64_t>(n) > kCapSlack) return -4;
  const std::int64_t bytes = static_cast<std::int64_t>(cap) * sizeof(NSkvnfCLInf);
  if (bytes > INT32_MAX) return -4;
  if (cap > 0) {
    inf->clInfA = static_cast<NSkvnfCLInf*>(BmAllocAry(kRdUid, bytes, 1));
    if (inf->clInfA == nullptr) return -4;
    std::memset(inf->clInfA, 0, static_cast<std::size_t>(bytes));
  }
  inf->maxCL = cap;
  for (std::int32_t i = 0; i < n; ++i) {
    if (size - pos < kEntSz || red(h, kEntSz, b) != 0) return -5;
    decEnt(b, &inf->clInfA[i]);
    inf->numCL = i + 1;
    pos += kEntSz;
    if (size - pos < 4 || red(h, 4, b) != 0) return -6;
    pos += 4;
    const std::int32_t k = BfGetI32(b);
    if (k == 0) continue;
    // The list repeats its count; the rest of the entries still follow.
    const std::int64_t lst = (static_cast<std::int64_t>(k) + 1) * 4;
    if (k < 0 || lst > size - pos - static_cast<std::int64_t>(n - 1 - i) * (kEntSz + 4)) return -8;
    auto* par = static_cast<std::int32_t*>(BmAllocAry(kRdUid, lst, 1));
    if (par == nullptr) return -7;
    inf->clInfA[i].parentP = par;
    if (red(h, static_cast<std::int32_t>(lst), par) != 0) return -8;
    for (std::int32_t j = 0; j <= k; ++j) par[j] = BfGetI32(reinterpret_cast<unsigned char*>(par + j));
    pos += lst;
    if (par[0] != k) return -8;
  }
  *off = static_cast<std::int32_t>(pos);
  return 0;
}

// Reads the path part at off and links element path i to CL info entry i.
// 0; -1 seek, -2 header allocation, -3 short header, -5 element allocation
// (also more element paths than CL info entries), -6 short element,
// -7 point allocation, -8 short points.
int kvnGetCL(int h, std::int32_t off, std::int64_t size, NSplbfPthPts** pthP,
             NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_kvnGetCL, "kvnGetCL");
  if (Bfseek(h, off, "T") != 0) return -1;
  auto* pth = static_cast<NSplbfPthPts*>(BmAllocArea(kRdUid, sizeof(NSplbfPthPts)));
  if (pth == nullptr) return -2;
  std::memset(pth, 0, sizeof *pth);
  *pthP = pth;
  unsigned char b[kEltSz];
  std::int64_t pos = off;
  if (size - pos < kPthSz || red(h, kPthSz, b) != 0) return -3;
  pos += kPthSz;
  decPth(b, pth);
  const std::int32_t m = pth->numEltPPts;
  pth->numEltPPts = 0;
  if (m < 0) return -3;
  if (m > inf->numCL) return -5;
  if (static_cast<std::int64_t>(m) * kEltSz > size - pos) return -6;
  NSplbfEltPPts* last = nullptr;
  for (std::int32_t i = 0; i < m; ++i) {
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(kRdUid, sizeof(NSplbfEltPPts)));
    if (e == nullptr) return -5;
    std::memset(e, 0, sizeof *e);
    if (last == nullptr) {
      pth->eltPPtsSP = e;
    } else {
      last->nextSP = e;
    }
    last = e;
    pth->numEltPPts = i + 1;
    inf->clInfA[i].clPtrSP = e;
    if (red(h, kEltSz, b) != 0) return -6;
    pos += kEltSz;
    decElt(b, e);
    const std::int32_t np = e->numPnt;
    e->numPnt = 0;
    // The points and the element paths still to come must fit the file.
    const std::int64_t pb = static_cast<std::int64_t>(np) * kPntSz;
    if (np < 0 || pb > size - pos - static_cast<std::int64_t>(m - 1 - i) * kEltSz || pb > INT32_MAX) {
      return -8;
    }
    if (np == 0) continue;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(kRdUid, pb, 1));
    if (e->pntsSP == nullptr) return -7;
    if (red(h, static_cast<std::int32_t>(pb), e->pntsSP) != 0) return -8;
    e->numPnt = np;
    pos += pb;
  }
  return 0;
}

// Releases what a failed read took.
void freeRead(NSplbfPthPts** pthP, NSkvnfCLInfHed** infP) {
  if (NSplbfPthPts* pth = *pthP; pth != nullptr) {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* nx = e->nextSP;
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = nx;
    }
    BmFreeArea(pth);
  }
  if (NSkvnfCLInfHed* inf = *infP; inf != nullptr) {
    for (std::int32_t i = 0; inf->clInfA != nullptr && i < inf->numCL; ++i) {
      if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
    }
    if (inf->clInfA != nullptr) BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
  *pthP = nullptr;
  *infP = nullptr;
}

// The size of the open file, or -1.
std::int64_t fileSize(int h) {
  if (Bfseek(h, 0, "B") != 0) return -1;
  const int s = Bftel(h);
  return s < 0 ? -1 : s;
}

// The end of a call on an open file: the failing step's line (none when
// step is null), the file closed, and the status; a failing close gives -5.
int endCall(bool snap, const char* me, int h, const char* step, int st, int ret) {
  if (step != nullptr) {
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, step, st, NSkvnxCLNo);
    Bfcls(h);
  } else if (const int c = Bfcls(h); c < 0) {
    std::printf("\n[%s ERROR] in Bfcls(): %d [ CL No. %d ]\n", me, c, NSkvnxCLNo);
    ret = -5;
  }
  if (ret != 0 && snap) BdgSnpLinF("<%s>  Return Status: %d", me, ret);
  return ret;
}

}  // namespace

int NSkvnWrAllCL(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnWrAllCL, "NSkvnWrAllCL");
  static const char me[] = "NSkvnWrAllCL";
  auto fail = [&](int st) {
    if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, st);
    return st;
  };
  if (clPth == nullptr || clInf == nullptr || filNam == nullptr ||
      (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return fail(-1);
  }
  const int h = Bfopn(Bfhost(), filNam, "DW+", "B");
  if (h < 0) {
    std::printf("\n[%s ERROR] in Bfopn(): %d [ CL No. %d ]\n", me, h, NSkvnxCLNo);
    return fail(-2);
  }
  const bool snap = bdg_trc.snapping();
  int st = kvnOutCLHed(h, clInf);
  if (st != 0) return endCall(snap, me, h, "kvnOutCLHed", st, -3);
  st = kvnOutCL(h, clPth);
  if (st != 0) return endCall(snap, me, h, "kvnOutCL", st, -4);
  return endCall(snap, me, h, nullptr, 0, 0);
}

int NSkvnRdAllCL(const char* filNam, NSplbfPthPts** clPthP, NSkvnfCLInfHed** clInfP) {
  BDG_TRACE(78088, "NSkvnRdAllCL");
  static const char me[] = "NSkvnRdAllCL";
  auto fail = [&](int st) {
    if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, st);
    return st;
  };
  const int h = filNam != nullptr && clPthP != nullptr && clInfP != nullptr
                    ? Bfopn(Bfhost(), filNam, "DR+", "B")
                    : -1;
  if (h < 0) {
    std::printf("\n[%s ERROR] in open() [ CL No. %d ]\n", me, NSkvnxCLNo);
    return fail(-2);
  }
  *clPthP = nullptr;
  *clInfP = nullptr;
  const std::int64_t size = fileSize(h);
  std::int32_t off = 0;
  const bool snap = bdg_trc.snapping();
  int st = size < 0 ? -1 : kvnGetCLHed(clInfP, h, size, &off);
  if (st != 0) {
    freeRead(clPthP, clInfP);
    return endCall(snap, me, h, "kvnGetCLHed", st, -3);
  }
  st = kvnGetCL(h, off, size, clPthP, *clInfP);
  if (st != 0) {
    freeRead(clPthP, clInfP);
    return endCall(snap, me, h, "kvnGetCL", st, -4);
  }
  return endCall(snap, me, h, nullptr, 0, 0);
}
