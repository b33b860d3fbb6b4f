// Cache of unpacked form-2 meshes. A tile is the block NSapiGetMsh2 hands
// out (header, patches and outlines in one memory-manager area), kept as
// it is so that it never costs a fetch or an unpack again, with its patch
// boxes beside it and, once asked for, the hierarchy of its patches. The
// entity store tells the cache through NSapixMdlGone when the meshes of a
// model go away, and the run's end or the memory manager's drops what is
// left, so that no area of the cache outlives the manager. The cache hangs
// from the run's record (NSkvnxRunCch.tileSP), made on first use and let
// go when it holds nothing.
#include "model/tile_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/bm.h"
#include "base/bm_array.h"
#include "entity/nsapi.h"
#include "model/patch_internal.h"
#include "model/tile_cache_internal.h"
#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUid = NSGLB_IDXUID;
// About what a set of chunks holds per face of its mesh: the face number,
// the hierarchy's entry, box and share of the nodes.
constexpr std::int64_t kSetFaceBytes = 88;
// The most the tiles' kept calculation lines hold together (bytes).
constexpr std::int64_t kLineBytes = std::int64_t{32} << 20;

struct Tile {
  Tile() : boxes(kUid), lines(kUid) {}
  Plyhedron2* ph = nullptr;  // the block of NSapiGetMsh2
  BmArray<double> boxes;     // six per patch
  // Room for three calculation lines per patch, kept from hand-out to
  // hand-out for the patches without outline (empty when the budget
  // kLineBytes does not allow it).
  BmArray<NSglbfPhLin> lines;
  NSglbfPhIdx idx;
  int idxSts = 1;  // 1 not made yet, else what making it gave
};

struct Chunk;

// A window: room where the patches of one chunk are made when first read,
// handed from chunk to chunk, least recently used first.
struct Window {
  Window() : patches(kUid), boxes(kUid), made(kUid), lined(kUid) {}
  BmArray<HdPatch2> patches;
  BmArray<double> boxes;  // six per patch made from its face
  BmArray<std::uint8_t> made;
  // The patches given calculation lines since the last hand-out or the
  // window's last change of chunk (each at most once).
  BmArray<std::int32_t> lined;
  std::int64_t room = 0;  // patches the arrays hold
  Chunk* owner = nullptr;
  std::uint64_t used = 0;
};

// One converted chunk in compact form: per patch the face it is made from
// again, or the entry of the patches held whole (those a boundary crosses,
// and any the remaking would not give bit for bit), with their outlines,
// pin flags and boxes; the header (count, box) and the hierarchy always.
struct Chunk {
  Chunk() : face(kUid), kept(kUid), outs(kUid), pins(kUid), boxes(kUid) {}
  Plyhedron2 ph{};  // patchA: the window's patches while it has one, else null
  const NMdlDat* mdl = nullptr;  // the form-1 mesh (the cache's own)
  BmArray<std::int32_t> face;    // face number, or -(1 + entry of kept)
  BmArray<HdPatch2> kept;
  BmArray<bplySP> outs;
  BmArray<std::uint8_t> pins;
  BmArray<double> boxes;  // six per kept patch
  NSglbfPhIdx idx;
  Window* win = nullptr;
  std::int64_t bytes = 0;  // what it holds
  std::int32_t refs = 1;   // the sets it belongs to
};

// The chunks of one surface for one tolerance and pin table.
struct ChunkSet {
  ChunkSet() : chunks(kUid), out(kUid) {}
  std::int32_t entid = 0;
  double tol = 0.0;
  const void* pinKey = nullptr;
  BmArray<Chunk*> chunks;
  BmArray<NSglbfTcChunk> out;
  std::int64_t patches = 0;
  std::uint64_t used = 0;    // the cache's count at its last hand-out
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
// The patch array of a tile or window, first to one past the last.
struct Range {
  const HdPatch2* first;
  const HdPatch2* last;
  Window* win;  // the window, or null for a tile
  Tile* tile;   // the tile, or null for a window
};

}  // namespace

// Everything the cache holds, in one memory-manager area made with the
// first entry and released with the last; the run's record holds it
// (NSkvnxRunCch.tileSP).
struct NSglbfTcCch {
  NSglbfTcCch() : tiles(kUid), sets(kUid), meshes(kUid), ranges(kUid), lined(kUid), wins(kUid) {}
  BmArray<TileAt> tiles;  // by entid
  BmArray<SetAt> sets;    // by entid
  BmArray<MeshAt> meshes;  // by entid
  BmArray<Range> ranges;   // by first patch
  // The patches of tiles that got calculation lines since the last
  // hand-out (each at most once, so never more than the tiles' patches): a
  // hand-out clears their lines. The entries of a tile go with it, so that
  // a dropped tile is never written. When the log could not grow, every
  // tile is cleared whole.
  BmArray<HdPatch2*> lined;
  BmArray<Window*> wins;
  std::uint64_t tick = 0;  // counts hand-outs and window uses
  std::int64_t lastRange = 0;  // the range RangeNear found last (checked before use)
  std::int64_t lineBytes = 0;  // the bytes of the tiles' kept lines
  std::int64_t setBudget = NSGLB_TCSETS;
  std::int32_t winMax = NSGLB_TCWINS;
  NSglbfTcUse use{};  // the counts (bytes and patches made on inquiry)
  // The log of lined patches could not grow: a hand-out clears every tile.
  bool lost = false;
};

namespace {

using Cache = NSglbfTcCch;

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

// Frees tile t of cache c, its lines' room given back to the budget.
void DropTile(Cache* c, Tile* t) {
  c->lineBytes -= t->lines.size() * static_cast<std::int64_t>(sizeof(NSglbfPhLin));
  FreeTile(t);
}

// Takes chunk k's window from it (the window stays in the pool).
void Unwindow(Chunk* k) {
  if (k->win != nullptr) k->win->owner = nullptr;
  k->win = nullptr;
  k->ph.patchA = nullptr;
  k->idx.made = nullptr;
}

void FreeSet(ChunkSet* s) {
  for (Chunk* k : s->chunks) {
    if (--k->refs > 0) continue;
    Unwindow(k);
    Unmake(k);
  }
  Unmake(s);
}

// The bytes of the sets' chunks, each chunk counted once.
std::int64_t SetBytes(const Cache& c) {
  std::int64_t held = 0;
  for (const SetAt& e : c.sets) {
    for (const Chunk* k : e.s->chunks) held += k->bytes / k->refs;
  }
  return held;
}

void FreeWindow(Window* w) {
  if (w->owner != nullptr) Unwindow(w->owner);
  Unmake(w);
}

void Gone(std::int32_t fd) { NSglbTcDrop(fd); }
void End() { NSglbTcDrop(0); }

// The cache, made on first use; null when it cannot be.
Cache* Held() {
  if (NSkvnxRunCch.tileSP == nullptr) {
    NSkvnxRunCch.tileSP = Make<Cache>();
    if (NSkvnxRunCch.tileSP == nullptr) return nullptr;
    // The log's area comes with the cache (it grows in place later), so
    // that a drop that lines a tile's patches for the first time holds
    // no new area after it.
    NSkvnxRunCch.tileSP->lined.Reserve(64);
    NSapixMdlGone = Gone;
    BmOnTerm(End);
  }
  return NSkvnxRunCch.tileSP;
}

void DropWindows(Cache* c);

// Lets the cache go when it holds nothing; returns st.
int Tidy(int st) {
  Cache* c = NSkvnxRunCch.tileSP;
  if (c != nullptr && c->tiles.empty() && c->sets.empty() && c->meshes.empty()) {
    DropWindows(c);
    Unmake(c);
    NSkvnxRunCch.tileSP = nullptr;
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

// The tile or window holding patch p, or null.
const Range* RangeOf(const Cache& c, const HdPatch2* p) {
  const Range* at = std::upper_bound(c.ranges.begin(), c.ranges.end(), p,
                                     [](const HdPatch2* q, const Range& r) { return std::less<>{}(q, r.first); });
  if (at == c.ranges.begin()) return nullptr;
  --at;
  return std::less<>{}(p, at->last) ? at : nullptr;
}

bool InTile(const Cache& c, const HdPatch2* p) { return RangeOf(c, p) != nullptr; }

// The range of patch p, looked for first where the last one was found: the
// patches asked one after another mostly lie in one tile or window.
const Range* RangeNear(Cache* c, const HdPatch2* p) {
  if (c->lastRange < c->ranges.size()) {
    const Range& h = c->ranges[c->lastRange];
    if (!std::less<>{}(p, h.first) && std::less<>{}(p, h.last)) return &h;
  }
  const Range* r = RangeOf(*c, p);
  if (r != nullptr) c->lastRange = r - c->ranges.begin();
  return r;
}

// Notes the n patches from first as a cache's own; false when the list
// cannot grow.
bool AddRange(Cache* c, const HdPatch2* first, std::int32_t n, Window* win = nullptr, Tile* tile = nullptr) {
  if (n <= 0) return true;
  const std::int64_t r =
      std::upper_bound(c->ranges.begin(), c->ranges.end(), first,
                       [](const HdPatch2* q, const Range& e) { return std::less<>{}(q, e.first); }) -
      c->ranges.begin();
  return InsertAt(&c->ranges, r, Range{first, first + n, win, tile});
}

void DropRange(Cache* c, const HdPatch2* first, std::int32_t n) {
  if (n <= 0) return;
  const Range* r = std::lower_bound(c->ranges.begin(), c->ranges.end(), first,
                                    [](const Range& x, const HdPatch2* q) { return std::less<>{}(x.first, q); });
  if (r != c->ranges.end() && r->first == first) EraseAt(&c->ranges, r - c->ranges.begin());
}

void ClearLines(Cache* c) {
  if (c->lost) {
    for (const TileAt& e : c->tiles) {
      for (std::int32_t i = 0; i < e.t->ph->numpatch; ++i) e.t->ph->patchA[i].linA = nullptr;
    }
    for (Window* w : c->wins) {
      for (HdPatch2& p : w->patches) p.linA = nullptr;
    }
    c->lost = false;
  } else {
    for (HdPatch2* p : c->lined) p->linA = nullptr;
    for (Window* w : c->wins) {
      for (const std::int32_t k : w->lined) w->patches[k].linA = nullptr;
    }
  }
  c->lined.Clear();
  for (Window* w : c->wins) w->lined.Clear();
}

// The tile's hierarchy, made on the first request; null when it failed.
const NSglbfPhIdx* Index(Tile* t) {
  if (t->idxSts == 1) t->idxSts = NSglbPhIdxMake(t->ph, &t->idx);
  return t->idxSts == 0 ? &t->idx : nullptr;
}

// Takes over the block got: patch lines cleared and boxes made in the
// tile's own array. 0 or -1.
int Adopt(Plyhedron2* got, Tile* t) {
  const std::int32_t n = got->numpatch;
  if (!t->boxes.SetSize(6 * std::int64_t{n})) return -1;
  for (std::int32_t i = 0; i < n; ++i) got->patchA[i].linA = nullptr;
  if (n > 0) NSglbPhBoxIn(got, t->boxes.data());
  return 0;
}

}  // namespace

int NSglbTcGet(std::int32_t entid, Plyhedron2** phP, const NSglbfPhIdx** idxP) {
  *phP = nullptr;
  if (idxP != nullptr) *idxP = nullptr;
  if (Cache* c = NSkvnxRunCch.tileSP; c != nullptr) {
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
  // Room for the tile's lines, made with the tile while the budget allows
  // (without it the lines come from the work arena).
  const std::int64_t nl = 3 * std::int64_t{got->numpatch};
  const std::int64_t lb = nl * static_cast<std::int64_t>(sizeof(NSglbfPhLin));
  if (c->lineBytes + lb <= kLineBytes && t->lines.SetSize(nl)) c->lineBytes += lb;
  if (!AddRange(c, got->patchA, got->numpatch, nullptr, t)) {
    DropTile(c, t);
    return Tidy(-1);
  }
  if (!InsertAt(&c->tiles, at, TileAt{entid, t})) {
    DropRange(c, got->patchA, got->numpatch);
    DropTile(c, t);
    return Tidy(-1);
  }
  *phP = t->ph;
  if (idxP != nullptr) *idxP = Index(t);
  return 0;
}

int NSglbTcMsh1(std::int32_t entid, const NMdlDat** mdlP) {
  *mdlP = nullptr;
  if (const Cache* c = NSkvnxRunCch.tileSP; c != nullptr) {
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

// Whether face p.facno gives patch p (boxed by the patch sort) again bit
// for bit, its box included: a plain patch of a face no boundary crosses,
// made by the conversion from that face's vertices (the plane data and the
// box follow from them by the same steps).
bool Remade(const NMdlDat* mdl, const HdPatch2& p) {
  if (p.setflg == 0 || p.numout != 0 || p.outA != nullptr || p.pflgA != nullptr || p.boxP == nullptr ||
      p.ptype != 1 || p.facno < 1 || p.facno > mdl->facnum) {
    return false;
  }
  const NFacDat& f = NMdlFacA(mdl)[p.facno - 1];
  if (f.valid == 2 || f.valid == 3 || f.tiny == 1) return false;
  const NVtxDat* vtx = NMdlVtxA(mdl);
  const std::int32_t vn[3] = {f.vtx1, f.vtx2, f.vtx3};
  const double* at[3] = {p.pnt1, p.pnt2, p.pnt3};
  for (int k = 0; k < 3; ++k) {
    if (vn[k] < 1 || vn[k] > mdl->vtxnum) return false;
    const NVtxDat& v = vtx[vn[k] - 1];
    const double q[3] = {v.x, v.y, v.z};
    if (std::memcmp(q, at[k], sizeof q) != 0) return false;
  }
  return true;
}

// The compact form of the converted chunk w (boxed and sorted, its
// outlines and boxes in the work arena) in k. false when an area cannot be
// had.
bool Compact(const Plyhedron2& w, const NMdlDat* mdl, Chunk* k) {
  const std::int32_t n = w.numpatch;
  if (!k->face.SetSize(n)) return false;
  std::int64_t nkept = 0, nout = 0, npin = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const HdPatch2& p = w.patchA[i];
    if (Remade(mdl, p)) {
      k->face[i] = p.facno;
      continue;
    }
    k->face[i] = static_cast<std::int32_t>(-1 - nkept++);
    if (p.outA != nullptr && p.numout > 0) nout += p.numout;
    // A pin array without outline holds three flags.
    if (p.pflgA != nullptr) npin += p.numout > 0 ? p.numout : 3;
  }
  if (!k->kept.Reserve(nkept) || !k->outs.Reserve(nout) || !k->pins.Reserve(npin) ||
      !k->boxes.Assign(6 * nkept, 0.0)) {
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (k->face[i] > 0) continue;
    HdPatch2 p = w.patchA[i];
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
      double* b = &k->boxes[6 * k->kept.size()];
      std::memcpy(b, p.boxP, 6 * sizeof(double));
      p.boxP = b;
    }
    k->kept.Push(p);
  }
  k->mdl = mdl;
  k->ph.numpatch = n;
  k->ph.patchA = nullptr;
  std::memcpy(k->ph.box, w.box, sizeof k->ph.box);
  return true;
}

// Whether the converted chunk w is chunk o bit for bit (patches, their
// outlines, pin flags and boxes, and the chunk's box).
bool Same(const Plyhedron2& w, const NMdlDat* mdl, const Chunk& o) {
  auto same = [](const void* x, const void* y, std::size_t n) { return std::memcmp(x, y, n) == 0; };
  if (o.mdl != mdl || o.ph.numpatch != w.numpatch || !same(o.ph.box, w.box, sizeof w.box)) return false;
  for (std::int32_t i = 0; i < w.numpatch; ++i) {
    const HdPatch2& p = w.patchA[i];
    const std::int32_t f = o.face[i];
    if (f > 0) {
      if (f != p.facno || !Remade(mdl, p)) return false;
      continue;
    }
    const HdPatch2& q = o.kept[-1 - std::int64_t{f}];
    if (q.setflg != p.setflg || q.numout != p.numout || q.facno != p.facno || q.ptype != p.ptype ||
        !same(q.nrm, p.nrm, 6 * sizeof(double)) || !same(q.pnt1, p.pnt1, 9 * sizeof(double)) ||
        (q.outA == nullptr) != (p.outA == nullptr) || (q.pflgA == nullptr) != (p.pflgA == nullptr) ||
        (q.boxP == nullptr) != (p.boxP == nullptr)) {
      return false;
    }
    if (p.outA != nullptr && p.numout > 0 && !same(q.outA, p.outA, sizeof(bplySP) * static_cast<std::size_t>(p.numout))) {
      return false;
    }
    if (p.pflgA != nullptr && !same(q.pflgA, p.pflgA, static_cast<std::size_t>(p.numout > 0 ? p.numout : 3))) {
      return false;
    }
    if (p.boxP != nullptr && !same(q.boxP, p.boxP, 6 * sizeof(double))) return false;
  }
  return true;
}

// What chunk k holds, in bytes.
std::int64_t Bytes(const Chunk& k) {
  const NSglbfPhIdx& x = k.idx;
  return static_cast<std::int64_t>(sizeof k) + 4 * k.face.size() +
         static_cast<std::int64_t>(sizeof(HdPatch2)) * k.kept.size() + 16 * k.outs.size() + k.pins.size() +
         8 * k.boxes.size() + static_cast<std::int64_t>(sizeof(NSglbfPhNode)) * x.nodes.size() +
         4 * x.ord.size() + 8 * x.pbox.size();
}

// Converts mdl chunk by chunk into s, each kept in compact form with its
// hierarchy; a chunk that comes out as the one in the same place of set
// like (of the same mesh for another tolerance or pin table, or null) is
// shared with it. 0, -1, -7 or -8.
int Convert(const NMdlDat* mdl, double tol, const ChunkSet* like, ChunkSet* s) {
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
    const std::int64_t at = s->chunks.size();
    if (like != nullptr && at < like->chunks.size() && Same(w, mdl, *like->chunks[at])) {
      Chunk* o = like->chunks[at];
      if (!s->chunks.Push(o)) return -1;
      ++o->refs;
      s->patches += w.numpatch;
      continue;
    }
    Chunk* k = Make<Chunk>();
    if (k == nullptr) return -1;
    if (!Compact(w, mdl, k) || !s->chunks.Push(k)) {
      Unmake(k);
      return -1;
    }
    if (NSglbPhIdxMake(&w, &k->idx) != 0) k->idx.nodes.Clear();
    k->idx.lazy = k;
    k->bytes = Bytes(*k);
    s->patches += w.numpatch;
  }
}

// Gives window w room for n patches (its patches noted as the cache's
// own). false when an area cannot be had (the window then holds none).
bool Room(Cache* c, Window* w, std::int64_t n) {
  if (w->room >= n) return true;
  if (w->room > 0) DropRange(c, w->patches.data(), static_cast<std::int32_t>(w->room));
  w->room = 0;
  // The log of lined patches takes each patch at most once: its room is
  // had with the window's, and it never grows in a drop.
  if (!w->patches.SetSize(n) || !w->boxes.SetSize(6 * n) || !w->made.SetSize(n) || !w->lined.Reserve(n)) {
    return false;
  }
  if (!AddRange(c, w->patches.data(), static_cast<std::int32_t>(n), w)) return false;
  w->room = n;
  return true;
}

// A window for chunk k: its own, a new one while the pool has room, else
// the one used least recently. false when none can be had.
bool Attach(Cache* c, Chunk* k) {
  if (k->win != nullptr) {
    k->win->used = ++c->tick;
    return true;
  }
  Window* w = nullptr;
  if (c->wins.size() < c->winMax) {
    w = Make<Window>();
    if (w != nullptr && !c->wins.Push(w)) {
      Unmake(w);
      w = nullptr;
    }
  }
  if (w == nullptr) {
    for (Window* v : c->wins) {
      if (w == nullptr || v->used < w->used) w = v;
    }
  }
  if (w == nullptr) return false;
  if (w->owner != nullptr) Unwindow(w->owner);
  if (!Room(c, w, k->ph.numpatch)) return false;
  std::memset(w->made.data(), 0, static_cast<std::size_t>(k->ph.numpatch));
  w->lined.Clear();  // its patches are made anew, without lines
  w->owner = k;
  w->used = ++c->tick;
  k->win = w;
  k->ph.patchA = w->patches.data();
  k->idx.made = w->made.data();
  ++c->use.winMisses;
  return true;
}

// Makes patch i of chunk k (which holds a window) from its face or its
// whole copy.
void MakeOne(Cache* c, Chunk* k, std::int32_t i) {
  Window* w = k->win;
  const std::int32_t f = k->face[i];
  HdPatch2& p = w->patches[i];
  if (f > 0) {
    HdPatch2 r{};
    NSglbPhFace(k->mdl, f, &r);
    double* b = &w->boxes[6 * std::int64_t{i}];
    NSglbPhBox(r, 0.0, b);
    r.boxP = b;
    p = r;
  } else {
    p = k->kept[-1 - std::int64_t{f}];
    p.linA = nullptr;
  }
  w->made[i] = 1;
  ++c->use.made;
}

void DropWindows(Cache* c) {
  for (Window* w : c->wins) {
    if (w->room > 0) DropRange(c, w->patches.data(), static_cast<std::int32_t>(w->room));
    FreeWindow(w);
  }
  c->wins.Clear();
}

// Forgets the sets handed out least recently, other than keep and, with
// other set, those of surface other, while the sets' chunks and more
// bytes hold more than the budget.
void Fit(Cache* c, const ChunkSet* keep, std::int32_t other, std::int64_t more) {
  for (;;) {
    std::int64_t lru = -1;
    for (std::int64_t i = 0; i < c->sets.size(); ++i) {
      const ChunkSet* t = c->sets[i].s;
      if (t == keep || (other != 0 && t->entid == other)) continue;
      if (lru < 0 || t->used < c->sets[lru].s->used) lru = i;
    }
    if (lru < 0 || SetBytes(*c) + more <= c->setBudget) return;
    FreeSet(c->sets[lru].s);
    EraseAt(&c->sets, lru);
    ++c->use.setsDropped;
  }
}

}  // namespace

int NSglbTcChunks(std::int32_t entid, double tol, const NSglbfTcChunk** chunksP, std::int32_t* nP) {
  *chunksP = nullptr;
  *nP = 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const void* pinKey = cal != nullptr && cal->rgnInfSP != nullptr ? cal->rgnInfSP->pinFlg : nullptr;
  if (Cache* c = NSkvnxRunCch.tileSP; c != nullptr) {
    for (std::int64_t at = Find(c->sets, entid); at < c->sets.size() && c->sets[at].entid == entid; ++at) {
      ChunkSet* s = c->sets[at].s;
      if (s->tol == tol && s->pinKey == pinKey) {
        ClearLines(c);
        s->used = ++c->tick;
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
  // Room for the new set first (about what a set of the mesh holds per
  // face), keeping the sets of the same surface to share chunks with.
  Fit(c, nullptr, entid, kSetFaceBytes * mdl->facnum);
  ChunkSet* s = Make<ChunkSet>();
  if (s == nullptr) return -1;
  s->entid = entid;
  s->tol = tol;
  s->pinKey = pinKey;
  const ChunkSet* like = nullptr;
  for (std::int64_t at = Find(c->sets, entid); at < c->sets.size() && c->sets[at].entid == entid; ++at) {
    if (like == nullptr || c->sets[at].s->used > like->used) like = c->sets[at].s;
  }
  int st = Convert(mdl, tol, like, s);
  NSglbPhWrkGet(0, nullptr);
  for (std::int64_t i = 0; st == 0 && i < s->chunks.size(); ++i) {
    Chunk* k = s->chunks[i];
    if (!s->out.Push({&k->ph, k->idx.nodes.empty() ? nullptr : &k->idx, k})) st = -1;
  }
  if (st == 0 && !InsertAt(&c->sets, Find(c->sets, entid), SetAt{entid, s})) st = -1;
  if (st != 0) {
    FreeSet(s);
    return st;
  }
  ++c->use.setsMade;
  s->used = ++c->tick;
  Fit(c, s, 0, 0);
  ClearLines(c);
  *chunksP = s->out.data();
  *nP = static_cast<std::int32_t>(s->out.size());
  return 0;
}

int NSglbTcOpen(const NSglbfTcChunk* ch, bool full) {
  auto* k = static_cast<Chunk*>(ch->rec);
  Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr || !Attach(c, k)) return -1;
  if (full) {
    for (std::int32_t i = 0; i < k->ph.numpatch; ++i) {
      if (k->win->made[i] == 0) MakeOne(c, k, i);
    }
  }
  return 0;
}

HdPatch2* NSglbTcMake(const NSglbfPhIdx* idx, std::int32_t i) {
  auto* k = static_cast<Chunk*>(idx->lazy);
  Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr || (k->win == nullptr && !Attach(c, k))) return nullptr;
  if (k->win->made[i] == 0) MakeOne(c, k, i);
  return &k->win->patches[i];
}

void NSglbTcInqUse(NSglbfTcUse* u) {
  *u = NSglbfTcUse{};
  const Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr) return;
  *u = c->use;
  u->setBytes = SetBytes(*c);
  for (const SetAt& e : c->sets) u->patches += e.s->patches;
  for (const Window* w : c->wins) {
    u->winBytes += static_cast<std::int64_t>(sizeof(HdPatch2) + 6 * sizeof(double) + 1) * w->room;
  }
}

void NSglbTcBudget(std::int64_t setBytes, std::int32_t windows) {
  Cache* c = Held();
  if (c == nullptr) return;
  c->setBudget = setBytes;
  c->winMax = windows < 1 ? 1 : windows;
}

std::uint32_t NSglbTcEpoch() { return NSkvnxRunCch.tileEpoch; }

NSglbfPhLin* NSglbTcLineRoom(const HdPatch2* pch) {
  Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr || pch->numout > 0 || c->ranges.empty()) return nullptr;
  const Range* r = RangeNear(c, pch);
  if (r == nullptr) return nullptr;
  Tile* t = r->tile;
  if (t == nullptr || t->lines.empty()) return nullptr;
  return &t->lines[3 * (pch - t->ph->patchA)];
}

void NSglbTcLined(HdPatch2* pch) {
  Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr || c->lost || c->ranges.empty()) return;
  const Range* r = RangeNear(c, pch);
  if (r == nullptr) return;
  const bool kept = r->win != nullptr ? r->win->lined.Push(static_cast<std::int32_t>(pch - r->first))
                                      : c->lined.Push(pch);
  if (!kept) c->lost = true;
}

void NSglbTcDrop(std::int32_t fd) {
  ++NSkvnxRunCch.tileEpoch;
  Cache* c = NSkvnxRunCch.tileSP;
  if (c == nullptr) return;
  std::int64_t n = 0;
  for (const TileAt& e : c->tiles) {
    if (fd != 0 && NSapiMdl(e.entid) != fd) {
      c->tiles[n++] = e;
      continue;
    }
    DropRange(c, e.t->ph->patchA, e.t->ph->numpatch);
    DropTile(c, e.t);
  }
  c->tiles.Truncate(n);
  // The log keeps only patches of the tiles left.
  n = 0;
  for (HdPatch2* p : c->lined) {
    if (InTile(*c, p)) c->lined[n++] = p;
  }
  c->lined.Truncate(n);
  n = 0;
  for (const SetAt& e : c->sets) {
    if (fd != 0 && NSapiMdl(e.entid) != fd) {
      c->sets[n++] = e;
      continue;
    }
    FreeSet(e.s);
  }
  c->sets.Truncate(n);
  if (c->sets.empty()) DropWindows(c);
  if (c->tiles.empty() && c->sets.empty()) {
    c->lined.Clear();
    c->lost = false;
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
    NSkvnxRunCch.tileSP = nullptr;
  }
}
