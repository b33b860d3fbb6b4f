// SCANDUMP file: the scan sets of a run with their scan lines, polylines and
// points, and the boundary lines of the machining area, in the 32-bit
// stored layout of the records (little-endian, pointer slots written as 0
// and never read back). The reader checks every count against the bytes the
// file still holds before it allocates anything, so a damaged or foreign
// file is refused, never followed.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = 78092;
constexpr std::int32_t kSetSz = 16;
constexpr std::int32_t kLinSz = 96;
constexpr std::int32_t kPlySz = 96;
constexpr std::int32_t kPntSz = 96;
constexpr std::int32_t kBndHedSz = 8;
constexpr std::int32_t kUcrSz = 96;
constexpr std::int32_t kRngSz = 520;
constexpr std::int32_t kInfSz = 112;
constexpr std::int32_t kPlnSz = 20;
static_assert(sizeof(NSplbfPlyLPnt) == kPntSz);

using Buf = unsigned char;

// ---- Records, field by field ----

void encSet(const NSscnfScnSet* s, Buf* b) {
  std::memset(b, 0, kSetSz);
  if (s == nullptr) return;
  BfPutI32(b + 0, s->numScnLin);
  BfPutI32(b + 4, s->rsvA[0]);
  BfPutI32(b + 8, s->rsvA[1]);
}
void decSet(const Buf* b, NSscnfScnSet* s) {
  s->numScnLin = BfGetI32(b + 0);
  s->rsvA[0] = BfGetI32(b + 4);
  s->rsvA[1] = BfGetI32(b + 8);
  s->scnLinA = nullptr;
}

void encLin(const NSscnfScnLin& l, Buf* b) {
  std::memset(b, 0, kLinSz);
  BfPutI32(b + 0, l.index);
  b[8] = l.nrmAxs;
  b[9] = l.linAxs;
  BfPutF64(b + 16, l.min);
  BfPutF64(b + 24, l.max);
  for (int k = 0; k < 3; ++k) BfPutF64(b + 32 + 8 * k, l.nrmA[k]);
  BfPutF64(b + 56, l.dist);
  for (int k = 0; k < 3; ++k) BfPutF64(b + 64 + 8 * k, l.dirA[k]);
  BfPutI32(b + 88, l.numPly);
}
void decLin(const Buf* b, NSscnfScnLin* l) {
  std::memset(l, 0, sizeof *l);
  l->index = BfGetI32(b + 0);
  l->nrmAxs = b[8];
  l->linAxs = b[9];
  l->min = BfGetF64(b + 16);
  l->max = BfGetF64(b + 24);
  for (int k = 0; k < 3; ++k) l->nrmA[k] = BfGetF64(b + 32 + 8 * k);
  l->dist = BfGetF64(b + 56);
  for (int k = 0; k < 3; ++k) l->dirA[k] = BfGetF64(b + 64 + 8 * k);
  l->numPly = BfGetI32(b + 88);
}

void encPly(const NSscnfScnPlyL& p, Buf* b) {
  std::memset(b, 0, kPlySz);
  BfPutI32(b + 0, p.adr.typno);
  BfPutI32(b + 4, p.adr.grpno);
  BfPutI32(b + 8, p.adr.logicadr);
  BfPutI32(b + 12, p.adr.numpnt);
  BfPutI32(b + 16, p.NPNT);
  for (int k = 0; k < 6; ++k) BfPutF64(b + 32 + 8 * k, p.BOX[k]);
  BfPutF64(b + 80, p.SPARA);
  BfPutF64(b + 88, p.EPARA);
}
void decPly(const Buf* b, NSscnfScnPlyL* p) {
  std::memset(p, 0, sizeof *p);
  p->adr.typno = BfGetI32(b + 0);
  p->adr.grpno = BfGetI32(b + 4);
  p->adr.logicadr = BfGetI32(b + 8);
  p->adr.numpnt = BfGetI32(b + 12);
  p->NPNT = BfGetI32(b + 16);
  for (int k = 0; k < 6; ++k) p->BOX[k] = BfGetF64(b + 32 + 8 * k);
  p->SPARA = BfGetF64(b + 80);
  p->EPARA = BfGetF64(b + 88);
}

void encInf(const NSkvnfCLPtInf& f, Buf* b) {
  std::memset(b, 0, kInfSz);
  BfPutI32(b + 0, f.no);
  BfPutI32(b + 4, f.type);
  BfPutI32(b + 8, f.clip);
  BfPutI32(b + 12, f.koshi);
  BfPutI32(b + 16, f.trcIdx);
  b[20] = f.trcFlg;
  b[21] = f.useFlg;
  BfPutI32(b + 24, f.scnBlk);
  BfPutI32(b + 28, f.clipCLNo);
  BfPutF64(b + 40, f.par);
  for (int k = 0; k < 3; ++k) BfPutF64(b + 48 + 8 * k, f.pntS[k]);
  for (int k = 0; k < 3; ++k) BfPutF64(b + 72 + 8 * k, f.dblA[k]);
  BfPutF64(b + 96, f.clippar);
  BfPutI32(b + 104, f.lin);
}
void decInf(const Buf* b, NSkvnfCLPtInf* f) {
  std::memset(f, 0, sizeof *f);
  f->no = BfGetI32(b + 0);
  f->type = BfGetI32(b + 4);
  f->clip = BfGetI32(b + 8);
  f->koshi = BfGetI32(b + 12);
  f->trcIdx = BfGetI32(b + 16);
  f->trcFlg = b[20];
  f->useFlg = b[21];
  f->scnBlk = BfGetI32(b + 24);
  f->clipCLNo = BfGetI32(b + 28);
  f->par = BfGetF64(b + 40);
  for (int k = 0; k < 3; ++k) f->pntS[k] = BfGetF64(b + 48 + 8 * k);
  for (int k = 0; k < 3; ++k) f->dblA[k] = BfGetF64(b + 72 + 8 * k);
  f->clippar = BfGetF64(b + 96);
  f->lin = BfGetI32(b + 104);
}

void encRng(const NSkvnfScnRng& r, Buf* b) {
  std::memset(b, 0, kRngSz);
  BfPutI32(b + 0, r.type);
  BfPutI32(b + 4, r.clip);
  BfPutI32(b + 8, r.div);
  BfPutI32(b + 12, r.numCut);
  BfPutI32(b + 16, r.wrkFlg);
  BfPutI32(b + 20, r.word);
  for (int k = 0; k < 6; ++k) BfPutF64(b + 24 + 8 * k, r.boxA[k]);
  const NSkvnfCLPtInf* inf[4] = {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS};
  for (int k = 0; k < 4; ++k) encInf(*inf[k], b + 72 + kInfSz * k);
}
void decRng(const Buf* b, NSkvnfScnRng* r) {
  std::memset(r, 0, sizeof *r);
  r->type = BfGetI32(b + 0);
  r->clip = BfGetI32(b + 4);
  r->div = BfGetI32(b + 8);
  r->numCut = BfGetI32(b + 12);
  r->wrkFlg = BfGetI32(b + 16);
  r->word = BfGetI32(b + 20);
  for (int k = 0; k < 6; ++k) r->boxA[k] = BfGetF64(b + 24 + 8 * k);
  NSkvnfCLPtInf* inf[4] = {&r->rngStS, &r->rngEdS, &r->clpStS, &r->clpEdS};
  for (int k = 0; k < 4; ++k) decInf(b + 72 + kInfSz * k, inf[k]);
}

void encUcr(const NSkvnfUnCutRng& u, Buf* b) {
  std::memset(b, 0, kUcrSz);
  BfPutI32(b + 0, u.scnInf.pthNo);
  b[4] = u.scnInf.scnDir;
  b[5] = u.scnInf.mltFlg;
  BfPutF64(b + 8, u.scnInf.pthPos);
  BfPutI32(b + 16, u.numRng);
  BfPutI32(b + 20, u.numLinDat);
  BfPutI32(b + 24, u.wrk);
  for (int k = 0; k < 6; ++k) BfPutF64(b + 32 + 8 * k, u.boxA[k]);
}
void decUcr(const Buf* b, NSkvnfUnCutRng* u) {
  std::memset(u, 0, sizeof *u);
  u->scnInf.pthNo = BfGetI32(b + 0);
  u->scnInf.scnDir = b[4];
  u->scnInf.mltFlg = b[5];
  u->scnInf.pthPos = BfGetF64(b + 8);
  u->numRng = BfGetI32(b + 16);
  u->numLinDat = BfGetI32(b + 20);
  u->wrk = BfGetI32(b + 24);
  for (int k = 0; k < 6; ++k) u->boxA[k] = BfGetF64(b + 32 + 8 * k);
}

int wrt(int h, std::int32_t n, const void* b) { return Bfwrt(h, n, b) == 0 ? 0 : -1; }

std::int64_t fileSize(int h) {
  if (Bfseek(h, 0, "B") != 0) return -1;
  const int s = Bftel(h);
  return s < 0 ? -1 : s;
}

// Reads of a file whose size is known: every count is checked against the
// bytes left before anything is allocated.
struct Reader {
  int h;
  std::int64_t size;
  std::int64_t pos;
  bool left(std::int64_t n) const { return n >= 0 && n <= size - pos; }
  int read(std::int32_t n, void* b) {
    if (!left(n) || Bfred(h, n, b) != n) return -1;
    pos += n;
    return 0;
  }
};

template <typename T>
T* take(std::int64_t count) {
  const std::int64_t bytes = count * static_cast<std::int64_t>(sizeof(T));
  if (count <= 0 || bytes > INT32_MAX) return nullptr;
  return static_cast<T*>(BmCAllocAry(kUid, bytes, 1));
}

bool plyIoOn() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo != 0; }

}  // namespace

int NSkvnWrBndDat(int h, const NSkvnfBndLine* bnd) {
  if (bnd == nullptr || Bfseek(h, 0, "B") != 0) return -1;
  Buf b[kRngSz];
  BfPutI32(b, bnd->numLin);
  BfPutI32(b + 4, 0);
  if (wrt(h, kBndHedSz, b) != 0) return -2;
  for (int i = 0; i < bnd->numLin && bnd->linSP != nullptr; ++i) {
    const NSkvnfUnCutRng& u = bnd->linSP[i];
    encUcr(u, b);
    if (wrt(h, kUcrSz, b) != 0) return -3;
    for (int r = 0; r < u.numRng && u.rngSP != nullptr; ++r) {
      encRng(u.rngSP[r], b);
      if (wrt(h, kRngSz, b) != 0) return -4;
    }
    for (int l = 0; l < u.numLinDat && u.linDatSP != nullptr; ++l) {
      const NSkvnfPntsLin& pl = u.linDatSP[l];
      std::memset(b, 0, kPlnSz);
      BfPutI32(b, pl.numPnt);
      if (wrt(h, kPlnSz, b) != 0) return -5;
      const int c = pl.numPnt > 0 ? pl.numPnt : 0;
      // Four optional arrays, each behind its presence word.
      const void* arr[4] = {pl.flgP, pl.iDatP, pl.dDatP, pl.pntsSP};
      const int elem[4] = {4, 4, 8, 24};
      for (int a = 0; a < 4; ++a) {
        Buf w[4];
        BfPutI32(w, arr[a] != nullptr ? 1 : 0);
        if (wrt(h, 4, w) != 0) return -6 - 2 * a;
        if (arr[a] == nullptr) continue;
        for (int k = 0; k < c; ++k) {
          Buf e[24];
          if (a < 2) {
            BfPutI32(e, static_cast<const std::int32_t*>(arr[a])[k]);
          } else if (a == 2) {
            BfPutF64(e, pl.dDatP[k]);
          } else {
            for (int x = 0; x < 3; ++x) BfPutF64(e + 8 * x, pl.pntsSP[k][x]);
          }
          if (wrt(h, elem[a], e) != 0) return -7 - 2 * a;
        }
      }
    }
  }
  return 0;
}

int NSkvnRdBndDat(int h, NSkvnfBndLine** bndP, std::int32_t offset, std::int32_t* posP) {
  *bndP = nullptr;
  const std::int64_t size = fileSize(h);
  if (size < 0 || Bfseek(h, offset, "T") != 0) return -1;
  Reader r{h, size, offset};
  auto* bnd = take<NSkvnfBndLine>(1);
  if (bnd == nullptr) return -2;
  *bndP = bnd;  // handed out at once: what is read stays the caller's
  Buf b[kRngSz];
  if (r.read(kBndHedSz, b) != 0) return -3;
  const std::int32_t n = BfGetI32(b);
  if (n > 0) {
    if (!r.left(static_cast<std::int64_t>(n) * kUcrSz)) return -5;
    bnd->linSP = take<NSkvnfUnCutRng>(n);
    if (bnd->linSP == nullptr) return -4;
    bnd->numLin = n;
  }
  for (int i = 0; i < bnd->numLin; ++i) {
    NSkvnfUnCutRng& u = bnd->linSP[i];
    if (r.read(kUcrSz, b) != 0) return -5;
    decUcr(b, &u);
    if (u.numRng > 0) {
      if (!r.left(static_cast<std::int64_t>(u.numRng) * kRngSz)) return -7;
      u.rngSP = take<NSkvnfScnRng>(u.numRng);
      if (u.rngSP == nullptr) return -6;
      for (int k = 0; k < u.numRng; ++k) {
        if (r.read(kRngSz, b) != 0) return -7;
        decRng(b, &u.rngSP[k]);
      }
    } else {
      u.numRng = 0;
    }
    if (u.numLinDat > 0) {
      if (!r.left(static_cast<std::int64_t>(u.numLinDat) * (kPlnSz + 16))) return -9;
      u.linDatSP = take<NSkvnfPntsLin>(u.numLinDat);
      if (u.linDatSP == nullptr) return -8;
    } else {
      u.numLinDat = 0;
    }
    for (int l = 0; l < u.numLinDat; ++l) {
      NSkvnfPntsLin& pl = u.linDatSP[l];
      if (r.read(kPlnSz, b) != 0) return -9;
      pl.numPnt = BfGetI32(b);
      const std::int64_t c = pl.numPnt > 0 ? pl.numPnt : 0;
      const int elem[4] = {4, 4, 8, 24};
      for (int a = 0; a < 4; ++a) {
        Buf w[4];
        if (r.read(4, w) != 0) return -10 - 3 * a;
        if (BfGetI32(w) == 0) continue;
        if (!r.left(c * elem[a])) return -12 - 3 * a;
        Buf e[24];
        if (a < 2) {
          auto* v = take<std::int32_t>(c);
          if (c > 0 && v == nullptr) return -11 - 3 * a;
          (a == 0 ? pl.flgP : pl.iDatP) = v;
          for (std::int64_t k = 0; k < c; ++k) {
            if (r.read(4, e) != 0) return -12 - 3 * a;
            v[k] = BfGetI32(e);
          }
        } else if (a == 2) {
          pl.dDatP = take<double>(c);
          if (c > 0 && pl.dDatP == nullptr) return -17;
          for (std::int64_t k = 0; k < c; ++k) {
            if (r.read(8, e) != 0) return -18;
            pl.dDatP[k] = BfGetF64(e);
          }
        } else {
          pl.pntsSP = static_cast<double(*)[3]>(static_cast<void*>(take<double>(3 * c)));
          if (c > 0 && pl.pntsSP == nullptr) return -20;
          for (std::int64_t k = 0; k < c; ++k) {
            if (r.read(24, e) != 0) return -21;
            for (int x = 0; x < 3; ++x) pl.pntsSP[k][x] = BfGetF64(e + 8 * x);
          }
        }
      }
    }
  }
  if (posP != nullptr) *posP = static_cast<std::int32_t>(r.pos);
  return 0;
}

int NSkvnWrScnDat(NSkvnfBndLine* bnd) {
  BDG_TRACE(78091, "NSkvnWrScnDat");
  const bool bondHold = NSkvnxBndHldFlg == 1;
  if (bondHold && bnd == nullptr) return BdgFail(-1);
  const int h = Bfopn(Bfhost(), NSkvnxScnDmpFil, "DW+", "B");
  if (h < 0) return BdgFail(-1);
  auto done = [&](int st) {
    Bfcls(h);
    return st == 0 ? 0 : BdgFail(st);
  };
  Buf b[kLinSz];
  for (int d = 0; d < 2; ++d) {
    encSet(NSkvnxScnSetA[d], b);
    if (wrt(h, kSetSz, b) != 0) return done(d == 0 ? -2 : -3);
  }
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* s = NSkvnxScnSetA[d];
    for (int l = 0; s != nullptr && l < s->numScnLin; ++l) {
      encLin(s->scnLinA[l], b);
      if (wrt(h, kLinSz, b) != 0) return done(-3);
    }
  }
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* s = NSkvnxScnSetA[d];
    for (int l = 0; s != nullptr && l < s->numScnLin; ++l) {
      const NSscnfScnLin& lin = s->scnLinA[l];
      for (int k = 0; k < lin.numPly; ++k) {
        encPly(lin.plyA[k], b);
        if (wrt(h, kPlySz, b) != 0) return done(-4);
      }
    }
  }
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* s = NSkvnxScnSetA[d];
    for (int l = 0; s != nullptr && l < s->numScnLin; ++l) {
      NSscnfScnLin& lin = s->scnLinA[l];
      for (int k = 0; k < lin.numPly; ++k) {
        NSscnfScnPlyL& ply = lin.plyA[k];
        if (ply.NPNT <= 0) continue;
        const bool fetched = ply.PNTP == nullptr;
        if (fetched && NSplbIofPlGtA(&ply) < 0) return done(-6);
        if (wrt(h, ply.NPNT * kPntSz, ply.PNTP) != 0) return done(-5);
        if (fetched && plyIoOn()) {
          if (BmFreeArea(ply.PNTP) != 0) return done(-7);
          ply.PNTP = nullptr;
        }
      }
    }
  }
  if (bondHold && NSkvnWrBndDat(h, bnd) != 0) return done(-3);
  return done(0);
}

int NSkvnGetScn(NSkvnfBndLine** bndLineP) {
  BDG_TRACE(78090, "NSkvnGetScn");
  *bndLineP = nullptr;
  const int h = Bfopn(Bfhost(), NSkvnxScnDmpFil, "DR+", "B");
  if (h < 0) return BdgFail(-1);
  auto done = [&](int st) {
    Bfcls(h);
    return st == 0 ? 0 : BdgFail(st);
  };
  const std::int64_t size = fileSize(h);
  if (size < 0 || Bfseek(h, 0, "T") != 0) return done(-2);
  Reader r{h, size, 0};
  Buf b[kLinSz];
  for (int d = 0; d < 2; ++d) {
    if (r.read(kSetSz, b) != 0) return done(-2);
    auto* s = take<NSscnfScnSet>(1);
    if (s == nullptr) return done(d == 0 ? -31 : -32);
    decSet(b, s);
    NSkvnxScnSetA[d] = s;
  }
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* s = NSkvnxScnSetA[d];
    if (s->numScnLin <= 0) {
      s->numScnLin = 0;
      continue;
    }
    if (!r.left(static_cast<std::int64_t>(s->numScnLin) * kLinSz)) return done(-2);
    s->scnLinA = take<NSscnfScnLin>(s->numScnLin);
    if (s->scnLinA == nullptr) return done(-33);
    for (int l = 0; l < s->numScnLin; ++l) {
      if (r.read(kLinSz, b) != 0) return done(-2);
      decLin(b, &s->scnLinA[l]);
    }
  }
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* s = NSkvnxScnSetA[d];
    for (int l = 0; l < s->numScnLin; ++l) {
      NSscnfScnLin& lin = s->scnLinA[l];
      if (lin.numPly <= 0) {
        lin.numPly = 0;
        continue;
      }
      if (!r.left(static_cast<std::int64_t>(lin.numPly) * kPlySz)) return done(-2);
      lin.plyA = take<NSscnfScnPlyL>(lin.numPly);
      if (lin.plyA == nullptr) return done(-34);
      for (int k = 0; k < lin.numPly; ++k) {
        if (r.read(kPlySz, b) != 0) return done(-2);
        decPly(b, &lin.plyA[k]);
      }
    }
  }
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* s = NSkvnxScnSetA[d];
    for (int l = 0; l < s->numScnLin; ++l) {
      NSscnfScnLin& lin = s->scnLinA[l];
      for (int k = 0; k < lin.numPly; ++k) {
        NSscnfScnPlyL& ply = lin.plyA[k];
        if (ply.NPNT <= 0) {
          ply.NPNT = 0;
          continue;
        }
        if (!r.left(static_cast<std::int64_t>(ply.NPNT) * kPntSz)) return done(-2);
        ply.PNTP = take<NSplbfPlyLPnt>(ply.NPNT);
        if (ply.PNTP == nullptr) return done(-35);
        if (r.read(ply.NPNT * kPntSz, ply.PNTP) != 0) return done(-2);
        if (plyIoOn()) {
          const int st = NSplbIofPlPtA(2, 1, 1, &ply);
          if (st < 0) {
            std::printf("\n### NSkvnGetScn ERROR(%d): NSplbIofPlPtA, status = %d\n", -4, st);
            return done(-4);
          }
        }
      }
    }
  }
  if (NSkvnxBndHldFlg == 1) {
    std::int32_t pos = 0;
    if (NSkvnRdBndDat(h, bndLineP, static_cast<std::int32_t>(r.pos), &pos) != 0) return done(-5);
  }
  return done(0);
}
