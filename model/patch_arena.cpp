// Polyhedron work arena and the start and end of the polyhedral model layer.
// The arena hands out chunks from a chain of large blocks and is reset or
// released as a whole.
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"
#include "model/tile_cache.h"
#include "model/tile_cache_internal.h"

NSglbfPhWrk NSglbxPhWrk{};

namespace {

constexpr std::int64_t kMillion = 1000000;

// Frees every link behind the first with its block; the first link then
// ends the chain.
void FreeChain() {
  NSglbfPhWrk* l = NSglbxPhWrk.next;
  while (l != nullptr) {
    NSglbfPhWrk* nx = l->next;
    if (l->block != nullptr) BmFreeArea(l->block);
    BmFreeArea(l);
    l = nx;
  }
  NSglbxPhWrk.next = nullptr;
}

// Frees the first block and clears the first link.
void FreeFirst() {
  if (NSglbxPhWrk.block != nullptr) BmFreeArea(NSglbxPhWrk.block);
  NSglbxPhWrk = NSglbfPhWrk{};
}

}  // namespace

int NSglbPhWrkGet(int size, void** chunkP) {
  BDG_TRACE(NSGLB_PHWRK_UID, "NSglbPhWrkGet");
  if (size > 0) {
    const std::int64_t r = (std::int64_t{size} - 1) / 8 * 8 + 8;
    NSglbfPhWrk* last = &NSglbxPhWrk;
    for (NSglbfPhWrk* l = &NSglbxPhWrk; l != nullptr; l = l->next) {
      last = l;
      if (l->block != nullptr && l->capacity - l->used > r) {
        *chunkP = l->block + l->used;
        l->used += static_cast<std::int32_t>(r);
        return 0;
      }
    }
    const std::int64_t cap = r <= NSGLB_PHWRK_BLK ? NSGLB_PHWRK_BLK : (r / kMillion + 1) * kMillion;
    if (cap > INT32_MAX) return BdgFail(-1);
    auto* link = static_cast<NSglbfPhWrk*>(
        BmAllocArea(NSGLB_PHWRK_UID, static_cast<std::int32_t>(sizeof(NSglbfPhWrk))));
    if (link == nullptr) return BdgFail(-1);
    auto* blk = static_cast<unsigned char*>(
        BmAllocAry(NSGLB_PHWRK_UID, cap, 1));
    if (blk == nullptr) {
      // A link is only ever chained with its block.
      BmFreeArea(link);
      return BdgFail(-1);
    }
    *link = NSglbfPhWrk{static_cast<std::int32_t>(cap), static_cast<std::int32_t>(r), blk, nullptr};
    last->next = link;
    *chunkP = blk;
    return 0;
  }
  if (size == 0) {
    // Links appended before the first block existed are freed as well, so
    // that nothing outlives the reset.
    FreeChain();
    if (NSglbxPhWrk.block != nullptr) {
      NSglbxPhWrk.used = 0;
      return 0;
    }
    auto* blk = static_cast<unsigned char*>(BmAllocArea(NSGLB_PHWRK_UID, NSGLB_PHWRK_BLK));
    if (blk == nullptr) return BdgFail(-1);
    NSglbxPhWrk = NSglbfPhWrk{NSGLB_PHWRK_BLK, 0, blk, nullptr};
    return 0;
  }
  // Release: the further links go with the first block.
  FreeChain();
  FreeFirst();
  return 0;
}

int NSglbInt() {
  BDG_TRACE(BDG_ID_NSglbInt, "NSglbInt");
  NSglbxPhWrk = NSglbfPhWrk{};
  return 0;
}

int NSglbTrm() {
  BDG_TRACE(BDG_ID_NSglbTrm, "NSglbTrm");
  NSglbTcDrop(0);  // the unpacked meshes go with the module
  FreeChain();
  FreeFirst();
  return 0;
}
