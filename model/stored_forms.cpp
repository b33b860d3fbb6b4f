// Stored forms of the boundary-edge polyline and of the patch form: one
// compile-time-checked field map per record (stored offset to native
// offset), and the packing and unpacking that walk it. Reference slots are
// stored as the byte offset of what they point to inside the stored block
// (0 for none); padding and reserved holes are stored as 0.
#include <cstring>

#include "model/nsglb.h"
#include "model/stored_forms_internal.h"

namespace {

enum : std::uint8_t {
  F_VAL,   // bytes carried as they are
  F_REF,   // 4-byte slot stored, pointer in memory; set by the walk
  F_ZERO,  // stored hole, written 0, not in memory
};

struct Fld {
  std::uint16_t soff;
  std::uint16_t len;   // stored length
  std::uint16_t noff;  // native offset (F_VAL, F_REF)
  std::uint8_t kind;
};

#define FV(S, m, so) Fld{so, sizeof(S::m), offsetof(S, m), F_VAL}
#define FP(S, m, so) Fld{so, 4, offsetof(S, m), F_REF}
#define FZ(so, n) Fld{so, n, 0, F_ZERO}

// The fields tile the stored record without gap and lie in the native one
// in the same order without overlap.
template <std::size_t N>
constexpr bool Tiles(const Fld (&f)[N], unsigned ssize, unsigned nsize) {
  unsigned spos = 0, nend = 0;
  for (const Fld& x : f) {
    if (x.soff != spos) return false;
    spos += x.len;
    if (x.kind == F_ZERO) continue;
    const unsigned nlen = x.kind == F_REF ? sizeof(void*) : x.len;
    if (x.noff < nend || x.noff + nlen > nsize) return false;
    if (x.kind == F_REF && x.len != 4) return false;
    nend = x.noff + nlen;
  }
  return spos == ssize;
}

constexpr Fld kPlyF[] = {
    FV(PlyLin, npnt, 0),    FV(PlyLin, rsv4, 4),    FV(PlyLin, revflg, 8),
    FV(PlyLin, rsv12, 12),  FV(PlyLin, rsv13, 13),  FZ(14, 2),
    FP(PlyLin, plinP, 16),  FV(PlyLin, bndid, 20),  FV(PlyLin, svtxid, 24),
    FV(PlyLin, evtxid, 28), FV(PlyLin, lsfid, 32),  FV(PlyLin, rsfid, 36),
    FV(PlyLin, boxmin, 40), FV(PlyLin, boxmax, 64)};
constexpr Fld kPntF[] = {
    FP(PLinData, prev, 0),      FP(PLinData, next, 4),      FV(PLinData, pntA, 8),
    FV(PLinData, tanA, 32),     FV(PLinData, prm, 56),      FV(PLinData, lsflg, 64),
    FV(PLinData, rsflg, 68),    FV(PLinData, lnrmflg, 72),  FV(PLinData, rnrmflg, 76),
    FV(PLinData, lsnrmA, 80),   FV(PLinData, rsnrmA, 104),  FV(PLinData, lsprm, 128),
    FV(PLinData, rsprm, 144),   FV(PLinData, addflg, 160),  FV(PLinData, calflg, 164),
    FV(PLinData, shtflg, 168),  FV(PLinData, zflg, 172),    FV(PLinData, vecflg, 176),
    FV(PLinData, secflg, 180),  FZ(181, 3)};
constexpr Fld kPh2F[] = {FV(Plyhedron2, numpatch, 0), FP(Plyhedron2, patchA, 4),
                         FV(Plyhedron2, box, 8)};
constexpr Fld kPchF[] = {
    FV(HdPatch2, setflg, 0),  FZ(4, 4),                 FV(HdPatch2, nrm, 8),
    FV(HdPatch2, plncos, 32), FV(HdPatch2, plnsin, 40), FV(HdPatch2, plnd, 48),
    FV(HdPatch2, pnt1, 56),   FV(HdPatch2, pnt2, 80),   FV(HdPatch2, pnt3, 104),
    FV(HdPatch2, numout, 128), FP(HdPatch2, outA, 132), FP(HdPatch2, linA, 136),
    FP(HdPatch2, boxP, 140),  FV(HdPatch2, facno, 144), FV(HdPatch2, ptype, 148),
    FP(HdPatch2, pflgA, 152), FZ(156, 4)};

constexpr std::int32_t kPlyS = 88, kPntS = 184, kPh2S = 56, kPchS = 160, kOutS = 16;
static_assert(Tiles(kPlyF, kPlyS, sizeof(PlyLin)), "PlyLin does not tile");
static_assert(Tiles(kPntF, kPntS, sizeof(PLinData)), "PLinData does not tile");
static_assert(Tiles(kPh2F, kPh2S, sizeof(Plyhedron2)), "Plyhedron2 does not tile");
static_assert(Tiles(kPchF, kPchS, sizeof(HdPatch2)), "HdPatch2 does not tile");

constexpr std::int64_t kLim = 0x7fffffff;

// A record's carried fields as runs: neighbouring fields that follow one
// another both stored and in memory are copied as one.
struct Runs {
  Fld f[32];
  int n;
  unsigned size;  // stored bytes
};

template <std::size_t N>
constexpr Runs Merge(const Fld (&f)[N]) {
  static_assert(N <= 32, "a longer field map");
  Runs r{};
  for (const Fld& x : f) {
    r.size = x.soff + x.len;
    if (x.kind != F_VAL) continue;
    Fld& last = r.f[r.n > 0 ? r.n - 1 : 0];
    if (r.n > 0 && last.soff + last.len == x.soff && last.noff + last.len == x.noff) {
      last.len = static_cast<std::uint16_t>(last.len + x.len);
    } else {
      r.f[r.n++] = x;
    }
  }
  return r;
}

constexpr Runs kPlyR = Merge(kPlyF), kPntR = Merge(kPntF), kPh2R = Merge(kPh2F), kPchR = Merge(kPchF);

// Stored record from a native one, every slot and hole 0 (the fields tile
// the record).
void Enc(const Runs& r, const void* nat, unsigned char* out) {
  const auto* src = static_cast<const unsigned char*>(nat);
  std::memset(out, 0, r.size);
  for (int i = 0; i < r.n; ++i) std::memcpy(out + r.f[i].soff, src + r.f[i].noff, r.f[i].len);
}

// Native record from a stored one, every reference null.
void Dec(const Runs& r, const unsigned char* in, void* nat) {
  auto* dst = static_cast<unsigned char*>(nat);
  for (int i = 0; i < r.n; ++i) std::memcpy(dst + r.f[i].noff, in + r.f[i].soff, r.f[i].len);
}

void Slot(unsigned char* rec, int soff, std::int64_t v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  std::memcpy(rec + soff, &u, 4);
}

std::int32_t Get32(const unsigned char* p, int off) {
  std::int32_t v;
  std::memcpy(&v, p + off, 4);
  return v;
}

}  // namespace

int NSglbSizPly(const PlyLin* ply, std::int32_t* sizeP) {
  if (ply->npnt < 0 || (ply->npnt > 0 && ply->plinP == nullptr)) return -1;
  const std::int64_t total = kPlyS + std::int64_t{kPntS} * ply->npnt;
  if (total > kLim) return -1;
  *sizeP = static_cast<std::int32_t>(total);
  return 0;
}

int NSglbSizPh2(const Plyhedron2* ph, std::int32_t* sizeP) {
  if (ph->numpatch < 0 || (ph->numpatch > 0 && ph->patchA == nullptr)) return -1;
  std::int64_t total = kPh2S + std::int64_t{kPchS} * ph->numpatch;
  for (std::int32_t i = 0; i < ph->numpatch && total <= kLim; ++i) {
    const HdPatch2& p = ph->patchA[i];
    if (p.numout < 0 || (p.numout > 0 && p.outA == nullptr)) return -1;
    total += std::int64_t{kOutS} * p.numout;
  }
  if (total > kLim) return -1;
  *sizeP = static_cast<std::int32_t>(total);
  return 0;
}

int NSglbPckPly(const PlyLin* ply, void* out) {
  std::int32_t size = 0;
  if (NSglbSizPly(ply, &size) != 0) return -1;
  auto* o = static_cast<unsigned char*>(out);
  Enc(kPlyR, ply, o);
  if (ply->npnt > 0) Slot(o, 16, kPlyS);
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    unsigned char* rec = o + kPlyS + std::int64_t{kPntS} * i;
    Enc(kPntR, &ply->plinP[i], rec);
    if (i > 0) Slot(rec, 0, kPlyS + std::int64_t{kPntS} * (i - 1));
    if (i + 1 < ply->npnt) Slot(rec, 4, kPlyS + std::int64_t{kPntS} * (i + 1));
  }
  return 0;
}

int NSglbPckPh2(const Plyhedron2* ph, void* out) {
  std::int32_t size = 0;
  if (NSglbSizPh2(ph, &size) != 0) return -1;
  auto* o = static_cast<unsigned char*>(out);
  Enc(kPh2R, ph, o);
  if (ph->numpatch > 0) Slot(o, 4, kPh2S);
  std::int64_t at = kPh2S + std::int64_t{kPchS} * ph->numpatch;  // next outline
  for (std::int32_t i = 0; i < ph->numpatch; ++i) {
    const HdPatch2& p = ph->patchA[i];
    unsigned char* rec = o + kPh2S + std::int64_t{kPchS} * i;
    Enc(kPchR, &p, rec);
    if (p.numout > 0) {
      Slot(rec, 132, at);
      std::memcpy(o + at, p.outA, static_cast<std::size_t>(kOutS) * static_cast<std::size_t>(p.numout));
      at += std::int64_t{kOutS} * p.numout;
    }
  }
  return 0;
}

int NSglbNszPly(const void* sdat, std::int32_t size, std::int32_t* nsizeP) {
  const auto* s = static_cast<const unsigned char*>(sdat);
  if (size < kPlyS) return -1;
  const std::int32_t n = Get32(s, 0);
  if (n < 0 || kPlyS + std::int64_t{kPntS} * n != size) return -1;
  const std::int64_t nsize =
      static_cast<std::int64_t>(sizeof(PlyLin)) + static_cast<std::int64_t>(sizeof(PLinData)) * (n + 1);
  if (nsize > kLim) return -1;
  *nsizeP = static_cast<std::int32_t>(nsize);
  return 0;
}

int NSglbNszPh2(const void* sdat, std::int32_t size, std::int32_t* nsizeP) {
  const auto* s = static_cast<const unsigned char*>(sdat);
  if (size < kPh2S) return -1;
  const std::int32_t np = Get32(s, 0);
  if (np < 0 || kPh2S + std::int64_t{kPchS} * np > size) return -1;
  std::int64_t total = kPh2S + std::int64_t{kPchS} * np, outs = 0;
  for (std::int32_t i = 0; i < np; ++i) {
    const std::int32_t no = Get32(s, kPh2S + kPchS * i + 128);
    if (no < 0) return -1;
    outs += no;
    total += std::int64_t{kOutS} * no;
    if (total > size) return -1;
  }
  if (total != size) return -1;
  const std::int64_t nsize = static_cast<std::int64_t>(sizeof(Plyhedron2)) +
                             static_cast<std::int64_t>(sizeof(HdPatch2)) * np +
                             static_cast<std::int64_t>(sizeof(bplySP)) * outs;
  if (nsize > kLim) return -1;
  *nsizeP = static_cast<std::int32_t>(nsize);
  return 0;
}

void NSglbUnpPly(const void* sdat, void* block) {
  const auto* s = static_cast<const unsigned char*>(sdat);
  auto* ply = static_cast<PlyLin*>(block);
  const std::int32_t n = Get32(s, 0);
  // The walk sets every field of the header and of each point; the spare
  // point behind them is handed over empty.
  std::memset(ply, 0, sizeof *ply);
  Dec(kPlyR, s, ply);
  auto* pts = reinterpret_cast<PLinData*>(ply + 1);
  std::memset(&pts[n], 0, sizeof(PLinData));
  ply->plinP = n > 0 ? pts : nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    Dec(kPntR, s + kPlyS + std::int64_t{kPntS} * i, &pts[i]);
    pts[i].prev = i > 0 ? &pts[i - 1] : nullptr;
    pts[i].next = i + 1 < n ? &pts[i + 1] : nullptr;
  }
}

void NSglbUnpPh2(const void* sdat, void* block) {
  const auto* s = static_cast<const unsigned char*>(sdat);
  auto* ph = static_cast<Plyhedron2*>(block);
  const std::int32_t np = Get32(s, 0);
  std::memset(ph, 0, sizeof *ph);
  Dec(kPh2R, s, ph);
  auto* pch = reinterpret_cast<HdPatch2*>(ph + 1);
  ph->patchA = np > 0 ? pch : nullptr;
  auto* out = reinterpret_cast<bplySP*>(pch + np);
  const unsigned char* sout = s + kPh2S + std::int64_t{kPchS} * np;
  for (std::int32_t i = 0; i < np; ++i) {
    HdPatch2& p = pch[i];
    std::memset(&p, 0, sizeof p);
    Dec(kPchR, s + kPh2S + std::int64_t{kPchS} * i, &p);
    if (p.numout > 0) {
      const std::size_t len = sizeof(bplySP) * static_cast<std::size_t>(p.numout);
      std::memcpy(out, sout, len);
      p.outA = out;
      out += p.numout;
      sout += len;
    }
  }
}

void NSglbPh2PutBeg(const Plyhedron2* ph, NSglbfPh2Put* w) {
  w->ph = ph;
  w->pos = 0;
  w->nextOut = kPh2S + std::int64_t{kPchS} * ph->numpatch;
  w->rec = -1;
  w->op = 0;
  w->opUsed = 0;
}

void NSglbPh2Put(NSglbfPh2Put* w, unsigned char* to, std::int64_t n) {
  static_assert(sizeof w->buf == kPchS && kPh2S <= kPchS, "the record room");
  const Plyhedron2* ph = w->ph;
  const std::int64_t recEnd = kPh2S + std::int64_t{kPchS} * ph->numpatch;
  while (n > 0) {
    const unsigned char* from = nullptr;
    std::int64_t k = 0;
    if (w->pos < kPh2S) {
      if (w->pos == 0) {
        Enc(kPh2R, ph, w->buf);
        if (ph->numpatch > 0) Slot(w->buf, 4, kPh2S);
      }
      from = w->buf + w->pos;
      k = kPh2S - w->pos;
    } else if (w->pos < recEnd) {
      const auto i = static_cast<std::int32_t>((w->pos - kPh2S) / kPchS);
      const std::int64_t off = (w->pos - kPh2S) % kPchS;
      if (i != w->rec) {  // records come in order: i is the one after
        const HdPatch2& p = ph->patchA[i];
        Enc(kPchR, &p, w->buf);
        if (p.numout > 0) {
          Slot(w->buf, 132, w->nextOut);
          w->nextOut += std::int64_t{kOutS} * p.numout;
        }
        w->rec = i;
      }
      from = w->buf + off;
      k = kPchS - off;
    } else {
      while (w->op < ph->numpatch && (ph->patchA[w->op].numout <= 0 ||
                                      w->opUsed == std::int64_t{kOutS} * ph->patchA[w->op].numout)) {
        ++w->op;
        w->opUsed = 0;
      }
      if (w->op >= ph->numpatch) {  // past the form: nothing more to give
        std::memset(to, 0, static_cast<std::size_t>(n));
        return;
      }
      const HdPatch2& p = ph->patchA[w->op];
      from = reinterpret_cast<const unsigned char*>(p.outA) + w->opUsed;
      k = std::int64_t{kOutS} * p.numout - w->opUsed;
      w->opUsed += k < n ? k : n;
    }
    if (k > n) k = n;
    std::memcpy(to, from, static_cast<std::size_t>(k));
    to += k;
    n -= k;
    w->pos += k;
  }
}

int NSglbPh2GetSiz(const void* hdr, std::int32_t size, std::int32_t* nsizeP) {
  const auto* s = static_cast<const unsigned char*>(hdr);
  if (size < kPh2S) return -1;
  const std::int32_t np = Get32(s, 0);
  if (np < 0 || kPh2S + std::int64_t{kPchS} * np > size) return -1;
  const std::int64_t rest = size - (kPh2S + std::int64_t{kPchS} * np);
  if (rest % kOutS != 0) return -1;
  const std::int64_t nsize = static_cast<std::int64_t>(sizeof(Plyhedron2)) +
                             static_cast<std::int64_t>(sizeof(HdPatch2)) * np +
                             static_cast<std::int64_t>(sizeof(bplySP)) * (rest / kOutS);
  if (nsize > kLim) return -1;
  *nsizeP = static_cast<std::int32_t>(nsize);
  return 0;
}

void NSglbPh2GetBeg(std::int32_t size, void* block, NSglbfPh2Get* r) {
  r->ph = static_cast<Plyhedron2*>(block);
  r->pch = reinterpret_cast<HdPatch2*>(r->ph + 1);
  r->size = size;
  r->pos = 0;
  r->np = 0;
  r->recEnd = kPh2S;
  r->outsLeft = 0;
  r->nextOut = nullptr;
  r->bad = false;
}

namespace {

// The header or record whose bytes end in from (the record's own bytes).
void GetRecord(NSglbfPh2Get* r, const unsigned char* rec) {
  if (r->pos < kPh2S) {
    Plyhedron2* ph = r->ph;
    r->np = Get32(rec, 0);
    if (r->np < 0 || kPh2S + std::int64_t{kPchS} * r->np > r->size ||
        (r->size - kPh2S - std::int64_t{kPchS} * r->np) % kOutS != 0) {
      r->bad = true;  // taken no further
      r->np = 0;
      r->pos = r->size;
      return;
    }
    std::memset(ph, 0, sizeof *ph);
    Dec(kPh2R, rec, ph);
    ph->patchA = r->np > 0 ? r->pch : nullptr;
    r->recEnd = kPh2S + std::int64_t{kPchS} * r->np;
    r->outsLeft = (r->size - r->recEnd) / kOutS;
    r->nextOut = reinterpret_cast<bplySP*>(r->pch + r->np);
    return;
  }
  HdPatch2& p = r->pch[(r->pos - kPh2S) / kPchS];
  std::memset(&p, 0, sizeof p);
  Dec(kPchR, rec, &p);
  if (p.numout < 0 || p.numout > r->outsLeft) {
    r->bad = true;
    p.numout = 0;
  }
  if (p.numout > 0) {
    p.outA = r->nextOut;
    r->nextOut += p.numout;
    r->outsLeft -= p.numout;
  }
}

}  // namespace

void NSglbPh2Get(NSglbfPh2Get* r, const unsigned char* from, std::int64_t n) {
  while (n > 0 && r->pos < r->size) {
    if (r->pos >= r->recEnd) {  // the outlines, in their order
      const std::int64_t k = n < r->size - r->pos ? n : r->size - r->pos;
      std::memcpy(reinterpret_cast<unsigned char*>(r->pch + r->np) + (r->pos - r->recEnd), from,
                  static_cast<std::size_t>(k));
      r->pos += k;
      from += k;
      n -= k;
      continue;
    }
    const std::int64_t start = r->pos < kPh2S ? 0 : kPh2S + (r->pos - kPh2S) / kPchS * kPchS;
    const std::int64_t len = r->pos < kPh2S ? kPh2S : kPchS;
    const std::int64_t off = r->pos - start;
    const std::int64_t k = n < len - off ? n : len - off;
    const unsigned char* rec = nullptr;
    if (off == 0 && k == len) {
      rec = from;  // whole in this piece
    } else {
      std::memcpy(r->buf + off, from, static_cast<std::size_t>(k));
      if (off + k == len) rec = r->buf;
    }
    if (rec != nullptr) {
      r->pos = start;  // the record is placed by where it starts
      GetRecord(r, rec);
      if (!r->bad || r->pos != r->size) r->pos = start + len;
    } else {
      r->pos += k;
    }
    from += k;
    n -= k;
  }
}

int NSglbPh2GetEnd(const NSglbfPh2Get* r) {
  return r->bad || r->pos != r->size || r->outsLeft != 0 ? -1 : 0;
}
