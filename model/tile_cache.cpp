// Cache of unpacked form-2 meshes. A tile is the block NSapiGetMsh2 hands
// out (header, patches and outlines in one memory-manager area), kept as
// it is so that it never costs a fetch or an unpack again, with its patch
// boxes beside it and, once asked for, the hierarchy of its patches. The
// entity store tells the cache through NSapixMdlGone when the meshes of a
// model go away, and the memory manager's end drops what is left, so that
// no area of the cache outlives the manager.
#include "model/tile_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/bm.h"
#include "base/bm_array.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUid = NSGLB_IDXUID;

struct Tile {
  Tile() : boxes(kUid) {}
  Plyhedron2* ph = nullptr;  // the block of NSapiGetMsh2
  BmArray<double> boxes;     // six per patch
  NSglbfPhIdx idx;
  int idxSts = 1;  // 1 not made yet, else what making it gave
};

// One chunk: its patches with their outlines, pin flags and boxes.
struct Chunk {
  Chunk() : patches(kUid), outs(kUid), pins(kUid), boxes(kUid) {}
  Plyhedron2 ph{};
  BmArray<HdPatch2> patches;
  BmArray<bplySP> outs;
  BmArray<std::uint8_t> pins;
  BmArray<double> boxes;
  NSglbfPhIdx idx;
};

// The chunks of one surface for one tolerance and pin table.
struct ChunkSet {
  ChunkSet() : chunks(kUid), out(kUid) {}
  std::int32_t entid = 0;
  double tol = 0.0;
  const void* pinKey = nullptr;
  BmArray<Chunk*> chunks;
  BmArray<NSglbfTcChunk> out;
};

struct TileAt {
  std::int32_t entid;
  Tile* t;
};
struct SetAt {
  std::int32_t entid;
  ChunkSet* s;
};
struct MeshAt {
  std::int32_t entid;
  NMdlDat* m;  // from the C library's heap
};
// The patch array of a tile, first to one past the last.
struct Range {
  const HdPatch2* first;
  const HdPatch2* last;
};

// Everything the cache holds, in one memory-manager area made with the
// first entry and released with the last.
struct Cache {
  Cache() : tiles(kUid), sets(kUid), meshes(kUid), ranges(kUid), lined(kUid) {}
  BmArray<TileAt> tiles;  // by entid
  BmArray<SetAt> sets;    // by entid
  BmArray<MeshAt> meshes;  // by entid
  BmArray<Range> ranges;   // by first patch
  // The patches of tiles that got calculation lines since the last
  // hand-out (each at most once, so never more than the tiles' patches): a
  // hand-out clears the lines of those that still lie in a tile (a tile
  // dropped since is never written). When the log could not grow, every
  // tile is cleared whole.
  BmArray<HdPatch2*> lined;
};

std::uint32_t g_epoch = 0;
Cache* g_cache = nullptr;
bool g_lost = false;

template <typename T>
T* Make() {
  void* a = BmAllocArea(kUid, static_cast<std::int32_t>(sizeof(T)));
  return a != nullptr ? new (a) T() : nullptr;
}

template <typename T>
void Unmake(T* p) {
  p->~T();
  BmFreeArea(p);
}

void FreeTile(Tile* t) {
  if (t->ph != nullptr) BmFreeArea(t->ph);
  Unmake(t);
}

void FreeSet(ChunkSet* s) {
  for (Chunk* k : s->chunks) Unmake(k);
  Unmake(s);
}

void Gone(std::int32_t fd) { NSglbTcDrop(fd); }
void End() { NSglbTcDrop(0); }

// The cache, made on first use; null when it cannot be.
Cache* Held() {
  if (g_cache == nullptr) {
    g_cache = Make<Cache>();
    if (g_cache == nullptr) return nullptr;
    NSapixMdlGone = Gone;
    BmOnTerm(End);
  }
  return g_cache;
}

// Lets the cache go when it holds nothing; returns st.
int Tidy(int st) {
  if (Cache* c = g_cache; c != nullptr && c->tiles.empty() && c->sets.empty() && c->meshes.empty()) {
    Unmake(c);
    g_cache = nullptr;
  }
  return st;
}

// The first entry of a (sorted by entid) at or after entid.
template <typename T>
std::int64_t Find(const BmArray<T>& a, std::int32_t entid) {
  const T* at = std::lower_bound(a.begin(), a.end(), entid, [](const T& e, std::int32_t id) { return e.entid < id; });
  return at - a.begin();
}

// Puts v into a at position i, moving the later entries up; false when a
// cannot grow.
template <typename T>
bool InsertAt(BmArray<T>* a, std::int64_t i, const T& v) {
  if (!a->Push(v)) return false;
  std::rotate(a->begin() + i, a->end() - 1, a->end());
  return true;
}

template <typename T>
void EraseAt(BmArray<T>* a, std::int64_t i) {
  std::rotate(a->begin() + i, a->begin() + i + 1, a->end());
  a->Truncate(a->size() - 1);
}

bool InTile(const Cache& c, const HdPatch2* p) {
  const Range* at = std::upper_bound(c.ranges.begin(), c.ranges.end(), p,
                                     [](const HdPatch2* q, const Range& r) { return std::less<>{}(q, r.first); });
  if (at == c.ranges.begin()) return false;
  --at;
  return std::less<>{}(p, at->last);
}

// Notes the n patches from first as a cache's own; false when the list
// cannot grow.
bool AddRange(Cache* c, const HdPatch2* first, std::int32_t n) {
  if (n <= 0) return true;
  const std::int64_t r =
      std::upper_bound(c->ranges.begin(), c->ranges.end(), first,
                       [](const HdPatch2* q, const Range& e) { return std::less<>{}(q, e.first); }) -
      c->ranges.begin();
  return InsertAt(&c->ranges, r, Range{first, first + n});
}

void DropRange(Cache* c, const HdPatch2* first, std::int32_t n) {
  if (n <= 0) return;
  const Range* r = std::lower_bound(c->ranges.begin(), c->ranges.end(), first,
                                    [](const Range& x, const HdPatch2* q) { return std::less<>{}(x.first, q); });
  if (r != c->ranges.end() && r->first == first) EraseAt(&c->ranges, r - c->ranges.begin());
}

void ClearLines(Cache* c) {
  if (g_lost) {
    for (const TileAt& e : c->tiles) {
      for (std::int32_t i = 0; i < e.t->ph->numpatch; ++i) e.t->ph->patchA[i].linA = nullptr;
    }
    for (const SetAt& e : c->sets) {
      for (Chunk* k : e.s->chunks) {
        for (HdPatch2& p : k->patches) p.linA = nullptr;
      }
    }
    g_lost = false;
  } else {
    for (HdPatch2* p : c->lined) {
      if (InTile(*c, p)) p->linA = nullptr;
    }
  }
  c->lined.Clear();
}

// The tile's hierarchy, made on the first request; null when it failed.
const NSglbfPhIdx* Index(Tile* t) {
  if (t->idxSts == 1) t->idxSts = NSglbPhIdxMake(t->ph, &t->idx);
  return t->idxSts == 0 ? &t->idx : nullptr;
}

// Takes over the block got: patch lines cleared and boxes made (from the
// work arena first, then kept in the tile). 0, -1 or -8.
int Adopt(Plyhedron2* got, Tile* t) {
  const std::int32_t n = got->numpatch;
  if (!t->boxes.SetSize(6 * std::int64_t{n})) return -1;
  for (std::int32_t i = 0; i < n; ++i) {
    got->patchA[i].linA = nullptr;
    got->patchA[i].boxP = nullptr;
  }
  if (NSglbPhSrtFac(1, 0.0, 0.0, got) != 0) return -8;
  for (std::int32_t i = 0; i < n; ++i) {
    double* b = &t->boxes[6 * std::int64_t{i}];
    std::memcpy(b, got->patchA[i].boxP, 6 * sizeof(double));
    got->patchA[i].boxP = b;
  }
  return 0;
}

}  // namespace

int NSglbTcGet(std::int32_t entid, Plyhedron2** phP, const NSglbfPhIdx** idxP) {
  *phP = nullptr;
  if (idxP != nullptr) *idxP = nullptr;
  if (Cache* c = g_cache; c != nullptr) {
    const std::int64_t at = Find(c->tiles, entid);
    if (at < c->tiles.size() && c->tiles[at].entid == entid) {
      Tile* t = c->tiles[at].t;
      ClearLines(c);
      *phP = t->ph;
      if (idxP != nullptr) *idxP = Index(t);
      return 0;
    }
  }
  Plyhedron2* got = nullptr;
  const int gs = NSapiGetMsh2(entid, &got);
  if (gs != 0) return gs;
  Cache* c = Held();
  if (c == nullptr) {
    BmFreeArea(got);
    return -1;
  }
  const std::int64_t at = Find(c->tiles, entid);
  Tile* t = Make<Tile>();
  if (t == nullptr) {
    BmFreeArea(got);
    return Tidy(-1);
  }
  t->ph = got;
  if (const int as = Adopt(got, t); as != 0) {
    FreeTile(t);
    return Tidy(as);
  }
  if (!AddRange(c, got->patchA, got->numpatch)) {
    FreeTile(t);
    return Tidy(-1);
  }
  if (!InsertAt(&c->tiles, at, TileAt{entid, t})) {
    DropRange(c, got->patchA, got->numpatch);
    FreeTile(t);
    return Tidy(-1);
  }
  *phP = t->ph;
  if (idxP != nullptr) *idxP = Index(t);
  return 0;
}

int NSglbTcMsh1(std::int32_t entid, const NMdlDat** mdlP) {
  *mdlP = nullptr;
  if (const Cache* c = g_cache; c != nullptr) {
    const std::int64_t at = Find(c->meshes, entid);
    if (at < c->meshes.size() && c->meshes[at].entid == entid) {
      *mdlP = c->meshes[at].m;
      return 0;
    }
  }
  NMdlDat* got = nullptr;
  const int gs = NSapiGetMsh1(entid, &got);
  if (gs != 0 || got == nullptr) {
    std::free(got);
    return gs != 0 ? gs : -1;
  }
  Cache* c = Held();
  if (c == nullptr || !InsertAt(&c->meshes, Find(c->meshes, entid), MeshAt{entid, got})) {
    std::free(got);
    return Tidy(-1);
  }
  *mdlP = got;
  return 0;
}

namespace {

// A copy of the converted chunk w (boxed and sorted, its outlines and
// boxes in the work arena) in k. false when an area cannot be had.
bool Keep(const Plyhedron2& w, Chunk* k) {
  const std::int32_t n = w.numpatch;
  std::int64_t nout = 0, npin = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const HdPatch2& p = w.patchA[i];
    if (p.outA != nullptr && p.numout > 0) nout += p.numout;
    // A pin array without outline holds three flags.
    if (p.pflgA != nullptr) npin += p.numout > 0 ? p.numout : 3;
  }
  if (!k->patches.SetSize(n) || !k->outs.Reserve(nout) || !k->pins.Reserve(npin) ||
      !k->boxes.Assign(6 * std::int64_t{n}, 0.0)) {
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    HdPatch2& p = k->patches[i];
    p = w.patchA[i];
    p.linA = nullptr;
    if (p.outA != nullptr && p.numout > 0) {
      const std::int64_t o = k->outs.size();
      for (std::int32_t j = 0; j < p.numout; ++j) k->outs.Push(p.outA[j]);
      p.outA = &k->outs[o];
    }
    if (p.pflgA != nullptr) {
      const std::int64_t o = k->pins.size();
      const std::int32_t m = p.numout > 0 ? p.numout : 3;
      for (std::int32_t j = 0; j < m; ++j) k->pins.Push(p.pflgA[j]);
      p.pflgA = &k->pins[o];
    }
    if (p.boxP != nullptr) {
      double* b = &k->boxes[6 * std::int64_t{i}];
      std::memcpy(b, p.boxP, 6 * sizeof(double));
      p.boxP = b;
    }
  }
  k->ph.numpatch = n;
  k->ph.patchA = k->patches.data();
  std::memcpy(k->ph.box, w.box, sizeof k->ph.box);
  return true;
}

// Converts mdl chunk by chunk into s. 0, -1, -7 or -8.
int Convert(const NMdlDat* mdl, double tol, ChunkSet* s) {
  BmArray<HdPatch2> work(kUid);
  if (!work.Assign(NSGLB_PCHMAX, HdPatch2{})) return -1;
  Plyhedron2 w{0, work.data(), {}};
  int facidx = 0;
  for (;;) {
    if (NSglbPhWrkGet(0, nullptr) != 0) return -1;
    const int st = NSglbPhChgRef(mdl, tol, &facidx, &w);
    if (st == 1) return 0;
    if (st < 0) return -7;
    if (NSglbPhSrtFac(2, 0.0, 0.0, &w) != 0) return -8;
    Chunk* k = Make<Chunk>();
    if (k == nullptr) return -1;
    if (!Keep(w, k) || !s->chunks.Push(k)) {
      Unmake(k);
      return -1;
    }
    if (NSglbPhIdxMake(&k->ph, &k->idx) != 0) k->idx.nodes.Clear();
  }
}

}  // namespace

int NSglbTcChunks(std::int32_t entid, double tol, const NSglbfTcChunk** chunksP, std::int32_t* nP) {
  *chunksP = nullptr;
  *nP = 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const void* pinKey = cal != nullptr && cal->rgnInfSP != nullptr ? cal->rgnInfSP->pinFlg : nullptr;
  if (Cache* c = g_cache; c != nullptr) {
    for (std::int64_t at = Find(c->sets, entid); at < c->sets.size() && c->sets[at].entid == entid; ++at) {
      const ChunkSet* s = c->sets[at].s;
      if (s->tol == tol && s->pinKey == pinKey) {
        ClearLines(c);
        *chunksP = s->out.data();
        *nP = static_cast<std::int32_t>(s->out.size());
        return 0;
      }
    }
  }
  const NMdlDat* mdl = nullptr;
  const int gs = NSglbTcMsh1(entid, &mdl);
  if (gs != 0) return gs;
  Cache* c = Held();  // holds the form-1 mesh now
  ChunkSet* s = Make<ChunkSet>();
  if (s == nullptr) return -1;
  s->entid = entid;
  s->tol = tol;
  s->pinKey = pinKey;
  int st = Convert(mdl, tol, s);
  NSglbPhWrkGet(0, nullptr);
  std::int64_t ranged = 0;
  for (; st == 0 && ranged < s->chunks.size(); ++ranged) {
    const Chunk* k = s->chunks[ranged];
    if (!AddRange(c, k->ph.patchA, k->ph.numpatch) ||
        !s->out.Push({&s->chunks[ranged]->ph, k->idx.nodes.empty() ? nullptr : &k->idx})) {
      st = -1;
    }
  }
  if (st == 0 && !InsertAt(&c->sets, Find(c->sets, entid), SetAt{entid, s})) st = -1;
  if (st != 0) {
    for (std::int64_t i = 0; i < ranged; ++i) DropRange(c, s->chunks[i]->ph.patchA, s->chunks[i]->ph.numpatch);
    FreeSet(s);
    return st;
  }
  ClearLines(c);
  *chunksP = s->out.data();
  *nP = static_cast<std::int32_t>(s->out.size());
  return 0;
}

std::uint32_t NSglbTcEpoch() { return g_epoch; }

void NSglbTcLined(HdPatch2* pch) {
  Cache* c = g_cache;
  if (c == nullptr || g_lost || c->ranges.empty() || !InTile(*c, pch)) return;
  if (!c->lined.Push(pch)) g_lost = true;
}

void NSglbTcDrop(std::int32_t fd) {
  ++g_epoch;
  Cache* c = g_cache;
  if (c == nullptr) return;
  std::int64_t n = 0;
  for (const TileAt& e : c->tiles) {
    if (fd != 0 && NSapiMdl(e.entid) != fd) {
      c->tiles[n++] = e;
      continue;
    }
    DropRange(c, e.t->ph->patchA, e.t->ph->numpatch);
    FreeTile(e.t);
  }
  c->tiles.Truncate(n);
  n = 0;
  for (const SetAt& e : c->sets) {
    if (fd != 0 && NSapiMdl(e.entid) != fd) {
      c->sets[n++] = e;
      continue;
    }
    for (Chunk* k : e.s->chunks) DropRange(c, k->ph.patchA, k->ph.numpatch);
    FreeSet(e.s);
  }
  c->sets.Truncate(n);
  if (c->tiles.empty() && c->sets.empty()) {
    c->lined.Clear();
    g_lost = false;
  }
  n = 0;
  for (const MeshAt& e : c->meshes) {
    if (fd == 0 || NSapiMdl(e.entid) == fd) {
      std::free(e.m);
    } else {
      c->meshes[n++] = e;
    }
  }
  c->meshes.Truncate(n);
  if (c->tiles.empty() && c->sets.empty() && c->meshes.empty()) {
    Unmake(c);
    g_cache = nullptr;
  }
}
