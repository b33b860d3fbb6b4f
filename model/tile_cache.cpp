// Cache of unpacked form-2 meshes. A tile is a copy of what NSapiGetMsh2
// hands out, moved to the C library's heap (so that it outlives the memory
// manager's areas and never costs a fetch, an unpack or a page return
// again), with its patch boxes beside it and, once asked for, the
// hierarchy of its patches. The entity store tells the cache
// through NSapixMdlGone when the meshes of a model go away.
#include "model/tile_cache.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/bm.h"
#include "entity/nsapi.h"

namespace {

struct Tile {
  Plyhedron2 ph{};
  std::vector<HdPatch2> patches;
  std::vector<bplySP> outs;
  std::vector<std::uint8_t> pins;
  std::vector<double> boxes;
  NSglbfPhIdx idx;
  int idxSts = 1;  // 1 not made yet, else what making it gave
};

// The tile's hierarchy, made on the first request; null when it failed.
const NSglbfPhIdx* Index(Tile* t) {
  if (t->idxSts == 1) t->idxSts = NSglbPhIdxMake(&t->ph, &t->idx);
  return t->idxSts == 0 ? &t->idx : nullptr;
}

std::unordered_map<std::int32_t, std::unique_ptr<Tile>>& Tiles() {
  static std::unordered_map<std::int32_t, std::unique_ptr<Tile>> tiles;
  return tiles;
}

struct FreeMdl {
  void operator()(NMdlDat* m) const { std::free(m); }
};

std::unordered_map<std::int32_t, std::unique_ptr<NMdlDat, FreeMdl>>& Meshes() {
  static std::unordered_map<std::int32_t, std::unique_ptr<NMdlDat, FreeMdl>> meshes;
  return meshes;
}

std::uint32_t g_epoch = 0;
// The patch arrays of the tiles (first patch to one past the last), and
// the patches of tiles that got calculation lines since the last hand-out
// (each at most once, so never more than the tiles' patches): a hand-out
// clears the lines of those that still lie in a tile (a tile dropped since
// is never written). When the log could not grow, every tile is cleared
// whole.
std::map<const HdPatch2*, const HdPatch2*, std::less<>>& Ranges() {
  static std::map<const HdPatch2*, const HdPatch2*, std::less<>> ranges;
  return ranges;
}
std::vector<HdPatch2*>& Lined() {
  static std::vector<HdPatch2*> lined;
  return lined;
}
bool g_lost = false;

bool InTile(const HdPatch2* p) {
  const auto& ranges = Ranges();
  auto it = ranges.upper_bound(p);
  if (it == ranges.begin()) return false;
  --it;
  return std::less<>{}(p, it->second);
}

void ClearLines() {
  auto& tiles = Tiles();
  if (g_lost) {
    for (auto& [id, t] : tiles) {
      for (HdPatch2& p : t->patches) p.linA = nullptr;
    }
    g_lost = false;
  } else {
    for (HdPatch2* p : Lined()) {
      if (InTile(p)) p->linA = nullptr;
    }
  }
  Lined().clear();
}

void Gone(std::int32_t fd) { NSglbTcDrop(fd); }

// A copy of the unpacked patches src on the heap, boxed with the work
// arena's help. 0, -1 or -8.
int Copy(const Plyhedron2* src, Tile* t) {
  const std::int32_t n = src->numpatch;
  std::size_t nout = 0, npin = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const HdPatch2& p = src->patchA[i];
    if (p.outA != nullptr && p.numout > 0) nout += static_cast<std::size_t>(p.numout);
    if (p.pflgA != nullptr && p.numout > 0) npin += static_cast<std::size_t>(p.numout);
  }
  try {
    t->patches.assign(src->patchA, src->patchA + n);
    t->outs.resize(nout);
    t->pins.resize(npin);
    t->boxes.resize(6 * static_cast<std::size_t>(n));
  } catch (...) {
    return -1;
  }
  std::size_t o = 0, q = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    HdPatch2& p = t->patches[static_cast<std::size_t>(i)];
    p.linA = nullptr;
    p.boxP = nullptr;
    if (p.outA != nullptr && p.numout > 0) {
      std::memcpy(&t->outs[o], p.outA, sizeof(bplySP) * static_cast<std::size_t>(p.numout));
      p.outA = &t->outs[o];
      o += static_cast<std::size_t>(p.numout);
    }
    if (p.pflgA != nullptr && p.numout > 0) {
      std::memcpy(&t->pins[q], p.pflgA, static_cast<std::size_t>(p.numout));
      p.pflgA = &t->pins[q];
      q += static_cast<std::size_t>(p.numout);
    }
  }
  t->ph.numpatch = n;
  t->ph.patchA = t->patches.data();
  std::memcpy(t->ph.box, src->box, sizeof t->ph.box);
  // The boxes come from the arena first, the same as for a fetched copy.
  if (NSglbPhSrtFac(1, 0.0, 0.0, &t->ph) != 0) return -8;
  for (std::int32_t i = 0; i < n; ++i) {
    double* b = &t->boxes[6 * static_cast<std::size_t>(i)];
    std::memcpy(b, t->patches[static_cast<std::size_t>(i)].boxP, 6 * sizeof(double));
    t->patches[static_cast<std::size_t>(i)].boxP = b;
  }
  return 0;
}

}  // namespace

int NSglbTcGet(std::int32_t entid, Plyhedron2** phP, const NSglbfPhIdx** idxP) {
  *phP = nullptr;
  if (idxP != nullptr) *idxP = nullptr;
  auto& tiles = Tiles();
  if (auto it = tiles.find(entid); it != tiles.end()) {
    Tile* t = it->second.get();
    ClearLines();
    *phP = &t->ph;
    if (idxP != nullptr) *idxP = Index(t);
    return 0;
  }
  Plyhedron2* got = nullptr;
  const int gs = NSapiGetMsh2(entid, &got);
  if (gs != 0) return gs;
  auto t = std::make_unique<Tile>();
  const int cs = Copy(got, t.get());
  BmFreeArea(got);
  if (cs != 0) return cs;
  NSapixMdlGone = Gone;
  Tile* kept = t.get();
  const HdPatch2* first = kept->patches.data();
  try {
    if (!kept->patches.empty()) Ranges().emplace(first, first + kept->patches.size());
    tiles.emplace(entid, std::move(t));
  } catch (...) {
    if (!kept->patches.empty()) Ranges().erase(first);
    return -1;
  }
  *phP = &kept->ph;
  if (idxP != nullptr) *idxP = Index(kept);
  return 0;
}

int NSglbTcMsh1(std::int32_t entid, const NMdlDat** mdlP) {
  *mdlP = nullptr;
  auto& meshes = Meshes();
  if (auto it = meshes.find(entid); it != meshes.end()) {
    *mdlP = it->second.get();
    return 0;
  }
  NMdlDat* got = nullptr;
  const int gs = NSapiGetMsh1(entid, &got);
  if (gs != 0 || got == nullptr) {
    std::free(got);
    return gs != 0 ? gs : -1;
  }
  std::unique_ptr<NMdlDat, FreeMdl> own(got);
  NSapixMdlGone = Gone;
  try {
    meshes.emplace(entid, std::move(own));
  } catch (...) {
    return -1;
  }
  *mdlP = got;
  return 0;
}

std::uint32_t NSglbTcEpoch() { return g_epoch; }

void NSglbTcLined(HdPatch2* pch) {
  if (g_lost || Ranges().empty() || !InTile(pch)) return;
  try {
    Lined().push_back(pch);
  } catch (...) {
    g_lost = true;
  }
}

void NSglbTcDrop(std::int32_t fd) {
  ++g_epoch;
  auto& tiles = Tiles();
  auto& meshes = Meshes();
  auto& ranges = Ranges();
  for (auto it = tiles.begin(); it != tiles.end();) {
    if (fd != 0 && NSapiMdl(it->first) != fd) {
      ++it;
      continue;
    }
    if (!it->second->patches.empty()) ranges.erase(it->second->patches.data());
    it = tiles.erase(it);
  }
  if (tiles.empty()) {
    Lined().clear();
    g_lost = false;
  }
  for (auto it = meshes.begin(); it != meshes.end();) {
    it = fd == 0 || NSapiMdl(it->first) == fd ? meshes.erase(it) : std::next(it);
  }
}
