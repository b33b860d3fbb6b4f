// Debug data file of one divided area: scan values, the first uncut region,
// the CL of the stop level, the offset area data and the boundary lines,
// in the stored 32-bit layout (little-endian, pointer slots written 0). The
// reader checks every count against the bytes left before it allocates and
// rebuilds or clears every pointer.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUcrSz = 52, kScnSz = 96, kRngSz = 520, kPtInfSz = 112, kOffSz = 28,
                       kBndSz = 8, kLinSz = 20, kEltSz = 376, kPntSz = 96;
static_assert(sizeof(NSplbfPlyLPnt) == kPntSz);
// Bytes 0..15 and 24..367 of a stored element path are the record's bytes
// from its start and from setNo on (the two pointer slots are wider here).
constexpr std::size_t kEltMid = offsetof(NSplbfEltPPts, setNo);
static_assert(kEltMid == 24 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, nextSP) - kEltMid == 368 - 24);
// The largest file the reader takes in.
constexpr std::int64_t kMaxFile = 1LL << 30;

// ---- encoding into a byte buffer -------------------------------------------

struct Out {
  int h;
  int st;
};
void put(Out* o, const void* p, std::int32_t n) {
  if (o->st == 0 && Bfwrt(o->h, n, p) != 0) o->st = -1;
}
void putI(Out* o, std::int32_t v) { put(o, &v, 4); }
void putD(Out* o, double v) { put(o, &v, 8); }
void putZ(Out* o, std::int32_t n) {
  static const unsigned char z[8] = {};
  while (n > 0) {
    put(o, z, n < 8 ? n : 8);
    n -= 8;
  }
}
void putPtInf(Out* o, const NSkvnfCLPtInf& p) {
  putI(o, p.no);
  putI(o, p.type);
  putI(o, p.clip);
  putI(o, p.koshi);
  putI(o, p.trcIdx);
  put(o, &p.trcFlg, 1);
  put(o, &p.useFlg, 1);
  putZ(o, 2);
  putI(o, p.scnBlk);
  putI(o, p.clipCLNo);
  putZ(o, 8);  // transit point slot and padding
  putD(o, p.par);
  for (double v : p.pntS) putD(o, v);
  for (double v : p.dblA) putD(o, v);
  putD(o, p.clippar);
  putI(o, p.lin);
  putZ(o, 4);
}
void putRng(Out* o, const NSkvnfScnRng& r) {
  for (std::int32_t v : {r.type, r.clip, r.div, r.numCut, r.wrkFlg, r.word}) putI(o, v);
  for (double v : r.boxA) putD(o, v);
  for (const NSkvnfCLPtInf* p : {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS}) putPtInf(o, *p);
}
void putScn(Out* o, const NSkvnfUnCutRng& s) {
  putI(o, s.scnInf.pthNo);
  put(o, &s.scnInf.scnDir, 1);
  put(o, &s.scnInf.mltFlg, 1);
  putZ(o, 2);
  putD(o, s.scnInf.pthPos);
  putI(o, s.numRng);
  putI(o, s.numLinDat);
  putI(o, s.wrk);
  putI(o, 0);
  for (double v : s.boxA) putD(o, v);
  putZ(o, 16);  // three slots and padding
}
// A line block: the record, its ranges, its point lines with their arrays.
void putBlock(Out* o, const NSkvnfUnCutRng& s) {
  putScn(o, s);
  for (std::int32_t k = 0; k < s.numRng && s.rngSP != nullptr; ++k) putRng(o, s.rngSP[k]);
  for (std::int32_t k = 0; k < s.numLinDat && s.linDatSP != nullptr; ++k) {
    const NSkvnfPntsLin& l = s.linDatSP[k];
    putI(o, l.numPnt);
    putZ(o, 16);
    const std::int32_t n = l.numPnt > 0 ? l.numPnt : 0;
    const void* arr[4] = {l.flgP, l.iDatP, l.dDatP, l.pntsSP};
    const std::int32_t sz[4] = {4 * n, 4 * n, 8 * n, 24 * n};
    for (int a = 0; a < 4; ++a) {
      putI(o, arr[a] != nullptr ? 1 : 0);
      if (arr[a] != nullptr) put(o, arr[a], sz[a]);
    }
  }
}

// ---- decoding from the file's bytes ----------------------------------------

struct In {
  const unsigned char* b;
  std::int64_t size;
  std::int64_t pos;
};
bool has(const In* in, std::int64_t n) { return n >= 0 && in->pos + n <= in->size; }
void get(In* in, void* p, std::int32_t n) {
  std::memcpy(p, in->b + in->pos, static_cast<std::size_t>(n));
  in->pos += n;
}
std::int32_t getI(In* in) {
  std::int32_t v;
  get(in, &v, 4);
  return v;
}
double getD(In* in) {
  double v;
  get(in, &v, 8);
  return v;
}
void getPtInf(In* in, NSkvnfCLPtInf* p) {
  p->no = getI(in);
  p->type = getI(in);
  p->clip = getI(in);
  p->koshi = getI(in);
  p->trcIdx = getI(in);
  get(in, &p->trcFlg, 1);
  get(in, &p->useFlg, 1);
  in->pos += 2;
  p->scnBlk = getI(in);
  p->clipCLNo = getI(in);
  in->pos += 8;
  p->trsPntSP = nullptr;
  p->par = getD(in);
  for (double& v : p->pntS) v = getD(in);
  for (double& v : p->dblA) v = getD(in);
  p->clippar = getD(in);
  p->lin = getI(in);
  in->pos += 4;
}
void getRng(In* in, NSkvnfScnRng* r) {
  for (std::int32_t* v : {&r->type, &r->clip, &r->div, &r->numCut, &r->wrkFlg, &r->word}) *v = getI(in);
  for (double& v : r->boxA) v = getD(in);
  for (NSkvnfCLPtInf* p : {&r->rngStS, &r->rngEdS, &r->clpStS, &r->clpEdS}) getPtInf(in, p);
}
void getScn(In* in, NSkvnfUnCutRng* s) {
  std::memset(s, 0, sizeof *s);
  s->scnInf.pthNo = getI(in);
  get(in, &s->scnInf.scnDir, 1);
  get(in, &s->scnInf.mltFlg, 1);
  in->pos += 2;
  s->scnInf.pthPos = getD(in);
  s->numRng = getI(in);
  s->numLinDat = getI(in);
  s->wrk = getI(in);
  in->pos += 4;
  for (double& v : s->boxA) v = getD(in);
  in->pos += 16;
}

// The first record of a section: room for it in the file (-1) and its
// allocation (-2), cleared, stored in *outP.
template <class T> int firstRecord(const In* in, std::int32_t stored, T** outP) {
  if (!has(in, stored)) return -1;
  *outP = static_cast<T*>(BmCAllocArea(BDG_ID_NSkvnRdDbgDat, static_cast<std::int32_t>(sizeof(T))));
  return *outP != nullptr ? 0 : -2;
}

template <class T> T* allocN(std::int64_t n) {
  return static_cast<T*>(BmAllocAry(BDG_ID_NSkvnRdDbgDat, n, sizeof(T)));
}

// The ranges of a scan path record just read: 0; -3 they do not fit the
// file; -4 memory.
int getRanges(In* in, NSkvnfUnCutRng* s) {
  if (s->numRng < 0 || !has(in, static_cast<std::int64_t>(s->numRng) * kRngSz)) return -3;
  if (s->numRng == 0) return 0;
  s->rngSP = allocN<NSkvnfScnRng>(s->numRng);
  if (s->rngSP == nullptr) return -4;
  for (std::int32_t k = 0; k < s->numRng; ++k) getRng(in, &s->rngSP[k]);
  return 0;
}

// A line block into *s (pointers rebuilt or cleared). 0; -3 the file ends
// early or a count is impossible; -4 memory. What was read stays in *s.
int getBlock(In* in, NSkvnfUnCutRng* s) {
  if (!has(in, kScnSz)) return -3;
  getScn(in, s);
  const std::int32_t nLin = s->numLinDat;
  int st = getRanges(in, s);
  if (st != 0) {
    s->numRng = 0;
    s->numLinDat = 0;
    return st;
  }
  s->numLinDat = 0;
  if (nLin < 0 || !has(in, static_cast<std::int64_t>(nLin) * (kLinSz + 16))) return -3;
  if (nLin == 0) return 0;
  s->linDatSP = static_cast<NSkvnfPntsLin*>(
      BmCAllocAry(BDG_ID_NSkvnRdDbgDat, nLin, sizeof(NSkvnfPntsLin)));
  if (s->linDatSP == nullptr) return -4;
  for (std::int32_t k = 0; k < nLin; ++k) {
    if (!has(in, kLinSz)) return -3;
    NSkvnfPntsLin* l = &s->linDatSP[k];
    s->numLinDat = k + 1;
    l->numPnt = getI(in);
    in->pos += 16;
    if (l->numPnt < 0) return -3;
    const std::int64_t n = l->numPnt;
    void** arr[4] = {reinterpret_cast<void**>(&l->flgP), reinterpret_cast<void**>(&l->iDatP),
                     reinterpret_cast<void**>(&l->dDatP), reinterpret_cast<void**>(&l->pntsSP)};
    const std::int64_t sz[4] = {4 * n, 4 * n, 8 * n, 24 * n};
    for (int a = 0; a < 4; ++a) {
      if (!has(in, 4)) return -3;
      const std::int32_t flg = getI(in);
      if (flg == 0) continue;
      if (flg != 1 || !has(in, sz[a]) || sz[a] > INT32_MAX) return -3;
      if (sz[a] == 0) continue;
      *arr[a] = BmAllocAry(BDG_ID_NSkvnRdDbgDat, sz[a], 1);
      if (*arr[a] == nullptr) return -4;
      get(in, *arr[a], static_cast<std::int32_t>(sz[a]));
    }
  }
  return 0;
}

}  // namespace

// ---- section writers ----------------------------------------------------------

static int kvnOutExtVal(int h) {
  BDG_TRACE(BDG_ID_kvnOutExtVal, "kvnOutExtVal");
  Out o{h, Bfseek(h, 0, "B") == 0 ? 0 : -1};
  putD(&o, NSkvnxScnPth);
  putD(&o, NSkvnxScnBasS[0]);
  putD(&o, NSkvnxScnBasS[1]);
  putD(&o, 0.0);
  return o.st;
}

static int kvnOutUCR(int h, const NSkvnfUnCutRegion* u) {
  BDG_TRACE(BDG_ID_kvnOutUCR, "kvnOutUCR");
  Out o{h, Bfseek(h, 0, "B") == 0 ? 0 : -1};
  for (std::int32_t v : {u->id, u->level, u->numScnX, u->numScnY, u->xScnNoA[0], u->xScnNoA[1],
                         u->yScnNoA[0], u->yScnNoA[1]})
    putI(&o, v);
  putZ(&o, 16);
  putI(&o, u->clpPntNum);
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* a = d == 0 ? u->xScnSP : u->yScnSP;
    const std::int32_t n = d == 0 ? u->numScnX : u->numScnY;
    for (std::int32_t k = 0; k < n && a != nullptr; ++k) putScn(&o, a[k]);
    for (std::int32_t k = 0; k < n && a != nullptr; ++k)
      for (std::int32_t r = 0; r < a[k].numRng && a[k].rngSP != nullptr; ++r) putRng(&o, a[k].rngSP[r]);
  }
  return o.st;
}

static int kvnOutCL(int h, const NSkvnfCLInfHed* inf, int stopLvl) {
  BDG_TRACE(BDG_ID_kvnOutCLDbg, "kvnOutCL");
  Out o{h, Bfseek(h, 0, "B") == 0 ? 0 : -1};
  std::int32_t n = 0;
  const std::int32_t num = inf != nullptr ? inf->numCL : 0;
  for (std::int32_t i = 0; i < num; ++i)
    n += inf->clInfA[i].Lvl == stopLvl && inf->clInfA[i].clPtrSP != nullptr ? 1 : 0;
  putI(&o, n);
  for (std::int32_t i = 0; i < num && o.st == 0; ++i) {
    const NSplbfEltPPts* e = inf->clInfA[i].clPtrSP;
    if (inf->clInfA[i].Lvl != stopLvl || e == nullptr) continue;
    if (e->numPnt > 0 && e->pntsSP == nullptr) return -2;  // points not in memory
    unsigned char b[kEltSz] = {};
    const auto* m = reinterpret_cast<const unsigned char*>(e);
    std::memcpy(b, m, 16);
    std::memcpy(b + 16, &e->numPnt, 4);
    std::memcpy(b + 24, m + kEltMid, 368 - 24);
    std::memcpy(b + 372, &e->typnum, 4);
    put(&o, b, kEltSz);
    if (e->numPnt > 0) put(&o, e->pntsSP, e->numPnt * kPntSz);
  }
  return o.st;
}

static int kvnOutOff(int h, const NSkvnfOffAreaDat* d) {
  BDG_TRACE(BDG_ID_kvnOutOff, "kvnOutOff");
  Out o{h, Bfseek(h, 0, "B") == 0 ? 0 : -1};
  putI(&o, d->arType);
  putI(&o, d->numLine);
  putZ(&o, 20);
  const NSkvnfUnCutRng* lines[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (std::int32_t k = 0; k < d->numLine && k < 4; ++k) {
    if (lines[k] == nullptr) return -2;
    putBlock(&o, *lines[k]);
  }
  return o.st;
}

// ---- section readers --------------------------------------------------------

static int kvnGetExtVal(In* in) {
  BDG_TRACE(BDG_ID_kvnGetExtVal, "kvnGetExtVal");
  if (!has(in, 32)) return -1;
  NSkvnxScnPth = getD(in);
  NSkvnxScnBasS[0] = getD(in);
  NSkvnxScnBasS[1] = getD(in);
  getD(in);
  NSkvnxScnBasS[2] = 0.0;
  return 0;
}

static int kvnGetUCR(In* in, NSkvnfUnCutRegion** ucrP) {
  BDG_TRACE(BDG_ID_kvnGetUCR, "kvnGetUCR");
  const int first = firstRecord(in, kUcrSz, ucrP);
  if (first != 0) return first;
  NSkvnfUnCutRegion* u = *ucrP;
  u->id = getI(in);
  u->level = getI(in);
  const std::int32_t nx = getI(in), ny = getI(in);
  for (std::int32_t* v : {&u->xScnNoA[0], &u->xScnNoA[1], &u->yScnNoA[0], &u->yScnNoA[1]}) *v = getI(in);
  in->pos += 16;
  u->clpPntNum = getI(in);
  u->id = u->level = 1;
  for (int d = 0; d < 2; ++d) {
    const std::int32_t n = d == 0 ? nx : ny;
    if (n < 0 || !has(in, static_cast<std::int64_t>(n) * kScnSz)) return -3;
    if (n == 0) continue;
    NSkvnfUnCutRng* a = static_cast<NSkvnfUnCutRng*>(
        BmCAllocAry(BDG_ID_NSkvnRdDbgDat, n, sizeof(NSkvnfUnCutRng)));
    if (a == nullptr) return -4;
    (d == 0 ? u->xScnSP : u->yScnSP) = a;
    (d == 0 ? u->numScnX : u->numScnY) = n;
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    for (std::int32_t k = 0; k < n; ++k) {
      getScn(in, &a[k]);
      a[k].numLinDat = 0;  // the region's scan paths carry no point lines here
      const std::int32_t no = a[k].scnInf.pthNo;
      a[k].scnLinSP = set != nullptr && set->scnLinA != nullptr && no >= 0 && no < set->numScnLin
                          ? &set->scnLinA[no]
                          : nullptr;
    }
    for (std::int32_t k = 0; k < n; ++k) {
      const int st = getRanges(in, &a[k]);
      if (st != 0) {
        for (std::int32_t r = k; r < n; ++r) a[r].numRng = 0;
        return st;
      }
    }
  }
  return 0;
}

static int kvnGetCL(In* in, NSplbfEltPPts** pthP) {
  BDG_TRACE(BDG_ID_kvnGetCLDbg, "kvnGetCL");
  if (!has(in, 4)) return -1;
  const std::int32_t n = getI(in);
  if (n < 0 || !has(in, static_cast<std::int64_t>(n) * kEltSz)) return -3;
  NSplbfEltPPts* last = nullptr;
  for (std::int32_t k = 0; k < n; ++k) {
    if (!has(in, kEltSz)) return -3;
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(BDG_ID_NSkvnRdDbgDat, sizeof(NSplbfEltPPts)));
    if (e == nullptr) return -4;
    auto* m = reinterpret_cast<unsigned char*>(e);
    const unsigned char* b = in->b + in->pos;
    std::memcpy(m, b, 16);
    std::memcpy(&e->numPnt, b + 16, 4);
    std::memcpy(m + kEltMid, b + 24, 368 - 24);
    in->pos += kEltSz;
    e->pntsSP = nullptr;
    e->nextSP = nullptr;
    e->typnum = e->setNo = k + 1;
    (last == nullptr ? *pthP : last->nextSP) = e;
    last = e;
    if (e->numPnt < 0 || !has(in, static_cast<std::int64_t>(e->numPnt) * kPntSz)) {
      e->numPnt = 0;
      return -3;
    }
    if (e->numPnt == 0) continue;
    e->pntsSP = allocN<NSplbfPlyLPnt>(e->numPnt);
    if (e->pntsSP == nullptr) {
      e->numPnt = 0;
      return -4;
    }
    get(in, e->pntsSP, e->numPnt * kPntSz);
  }
  return 0;
}

static int kvnGetOff(In* in, NSkvnfOffAreaDat** oadP) {
  BDG_TRACE(BDG_ID_kvnGetOff, "kvnGetOff");
  const int first = firstRecord(in, kOffSz, oadP);
  if (first != 0) return first;
  NSkvnfOffAreaDat* d = *oadP;
  d->arType = getI(in);
  const std::int32_t n = getI(in);
  in->pos += 20;
  if (n < 0 || n > 4) return -3;
  NSkvnfUnCutRng** slots[4] = {&d->basLinSP, &d->astLinSP, &d->arAstLinSA[0], &d->arAstLinSA[1]};
  for (std::int32_t k = 0; k < n; ++k) {
    *slots[k] = static_cast<NSkvnfUnCutRng*>(BmCAllocArea(BDG_ID_NSkvnRdDbgDat, sizeof(NSkvnfUnCutRng)));
    if (*slots[k] == nullptr) return -4;
    d->numLine = k + 1;
    const int st = getBlock(in, *slots[k]);
    if (st != 0) return st;
  }
  return 0;
}

static int kvnGetBnd(In* in, NSkvnfBndLine** bndP) {
  BDG_TRACE(BDG_ID_kvnGetBnd, "kvnGetBnd");
  const int first = firstRecord(in, kBndSz, bndP);
  if (first != 0) return first;
  NSkvnfBndLine* b = *bndP;
  const std::int32_t n = getI(in);
  in->pos += 4;
  if (n <= 0) return 0;
  if (!has(in, static_cast<std::int64_t>(n) * kScnSz)) return -3;
  b->linSP = static_cast<NSkvnfUnCutRng*>(
      BmCAllocAry(BDG_ID_NSkvnRdDbgDat, n, sizeof(NSkvnfUnCutRng)));
  if (b->linSP == nullptr) return -4;
  for (std::int32_t k = 0; k < n; ++k) {
    b->numLin = k + 1;
    const int st = getBlock(in, &b->linSP[k]);
    if (st != 0) return st;
  }
  return 0;
}

int NSkvnWrDbgDat(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed* inf, int stopLvl, const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnWrDbgDat, "NSkvnWrDbgDat");
  static const char me[] = "NSkvnWrDbgDat";
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool close = slv != nullptr && slv->areTyp == 3;
  const bool bondHold = NSkvnxBndHldFlg == 1;
  if (ucr == nullptr || filNam == nullptr || slv == nullptr || (slv->pitTyp == 1 && ofsPth == nullptr) ||
      (bondHold && bnd == nullptr) || (!close && oad == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  const int h = Bfopn(Bfhost(), filNam, "DW+", "B");
  if (h < 0) {
    std::printf("\n[%s ERROR] in open() [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-2);
  }
  struct Step {
    const char* name;
    int fail;
  };
  int rc = 0;
  int st = kvnOutExtVal(h);
  const Step* failed = nullptr;
  static const Step steps[] = {{"kvnOutExtVal", -6}, {"kvnOutUCR", -3}, {"kvnOutCL", -4},
                               {"kvnOutOff", -7},    {"kvnOutBnd", -8}};
  if (st != 0) failed = &steps[0];
  if (failed == nullptr && (st = kvnOutUCR(h, ucr)) != 0) failed = &steps[1];
  if (failed == nullptr && (st = kvnOutCL(h, inf, stopLvl)) != 0) failed = &steps[2];
  if (failed == nullptr && !close && (st = kvnOutOff(h, oad)) != 0) failed = &steps[3];
  if (failed == nullptr && bondHold && (st = NSkvnWrBndDat(h, bnd)) != 0) failed = &steps[4];
  if (failed != nullptr) {
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, failed->name, st, NSkvnxCLNo);
    rc = failed->fail;
  }
  const int cs = Bfcls(h);
  if (rc == 0 && cs != 0) {
    std::printf("\n[%s ERROR] in Bfcls(): %d [ CL No. %d ]\n", me, cs, NSkvnxCLNo);
    rc = -5;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, rc);
  return rc != 0 ? BdgFail(rc) : 0;
}

int NSkvnRdDbgDat(const char* filNam, NSkvnfUnCutRegion** ucrP, NSplbfEltPPts** ofsPthP,
                  NSkvnfOffAreaDat** oadP, NSkvnfBndLine** bndP) {
  BDG_TRACE(BDG_ID_NSkvnRdDbgDat, "NSkvnRdDbgDat");
  static const char me[] = "NSkvnRdDbgDat";
  if (bndP != nullptr) *bndP = nullptr;
  // The file is opened for reading only: it is a name from outside.
  const int h = filNam != nullptr && ucrP != nullptr && ofsPthP != nullptr && oadP != nullptr &&
                        bndP != nullptr
                    ? Bfopn(Bfhost(), filNam, "DR", "B")
                    : -1;
  if (h < 0) {
    std::printf("\n[%s ERROR] in open() [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-2);
  }
  std::int64_t size = Bfseek(h, 0, "B") == 0 ? Bftel(h) : -1;
  unsigned char* buf = nullptr;
  int rc = 0;
  if (size < 0 || size > kMaxFile || Bfseek(h, 0, "T") != 0) {
    rc = -6;
  } else if (size > 0) {
    buf = static_cast<unsigned char*>(BmAllocAry(BDG_ID_NSkvnRdDbgDat, size, 1));
    if (buf == nullptr || Bfred(h, static_cast<std::int32_t>(size), buf) != size) rc = -6;
  }
  if (rc != 0) std::printf("\n[%s ERROR] in kvnGetExtVal(): %d [ CL No. %d ]\n", me, -1, NSkvnxCLNo);
  In in{buf, size, 0};
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool close = slv != nullptr && slv->areTyp == 3;
  int st = 0;
  auto fail = [&](const char* step, int sts) {
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, step, st, NSkvnxCLNo);
    rc = sts;
  };
  if (rc == 0 && (st = kvnGetExtVal(&in)) != 0) fail("kvnGetExtVal", -6);
  if (rc == 0) {
    *ucrP = nullptr;
    if ((st = kvnGetUCR(&in, ucrP)) != 0) fail("kvnGetUCR", -3);
  }
  if (rc == 0) {
    *ofsPthP = nullptr;
    if ((st = kvnGetCL(&in, ofsPthP)) != 0) fail("kvnGetCL", -4);
  }
  if (rc == 0 && !close) {
    *oadP = nullptr;
    if ((st = kvnGetOff(&in, oadP)) != 0) fail("kvnGetOff", -7);
  }
  if (rc == 0 && NSkvnxBndHldFlg == 1 && (st = kvnGetBnd(&in, bndP)) != 0) fail("kvnGetBnd", -8);
  if (buf != nullptr) BmFreeArea(buf);
  const int cs = Bfcls(h);
  if (rc == 0 && cs != 0) {
    std::printf("\n[%s ERROR] in Bfcls(): %d [ CL No. %d ]\n", me, cs, NSkvnxCLNo);
    rc = -5;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, rc);
  return rc != 0 ? BdgFail(rc) : 0;
}
