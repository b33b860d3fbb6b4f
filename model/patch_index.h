// A bounding-volume hierarchy of the patches of one chunk, for the touch
// searches: the valid boxed patches split in halves by plan position, each
// node carrying the plan box and the highest top of its patches, so that a
// search skips what lies out of the tool's reach or below the best height
// found so far.
#pragma once

#include <cstdint>

#include "base/bm_array.h"
#include "model/nsglb.h"

struct NSglbfPhNode {
  double box[5];       // x min, x max, y min, y max, highest top
  std::int32_t first;  // leaf: first entry of ord; inner: the second child
  std::int32_t count;  // leaf: its patches; inner: 0 (the first child follows)
};

// The memory-manager user id of the hierarchies' areas and of the tile
// cache's own (model/tile_cache.h).
constexpr std::int32_t NSGLB_IDXUID = 80273;

// Its arrays are memory-manager areas, released with the record.
struct NSglbfPhIdx {
  NSglbfPhIdx() : nodes(NSGLB_IDXUID), ord(NSGLB_IDXUID), pbox(NSGLB_IDXUID) {}
  BmArray<NSglbfPhNode> nodes;  // root first; empty for a chunk without valid patches
  BmArray<std::int32_t> ord;    // patch numbers in ph->patchA, leaf by leaf
  BmArray<double> pbox;         // per entry of ord: x min, x max, y min, y max, top
  bool pins = false;                // a patch carries a pin flag
  double pln[4] = {0.0, 0.0, 1.0, 0.0};  // the chunk's plane of NSglbPhGrpFac
  // A converted chunk of the tile cache keeps its patches in a compact form
  // and makes each in a window when first read (NSglbTcAt): its record
  // there, or null for patches held whole; while the chunk holds a window,
  // per patch 1 once made.
  void* lazy = nullptr;
  std::uint8_t* made = nullptr;
};

// The hierarchy of ph's patches (setflg 1) into *idx, with the chunk's
// plane as NSglbPhGrpFac gives it. The patches must be
// boxed and stay in place while the index is used. 0; -1 no memory; -2 a
// valid patch without a box.
int NSglbPhIdxMake(const Plyhedron2* ph, NSglbfPhIdx* idx);
