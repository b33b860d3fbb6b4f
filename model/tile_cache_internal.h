// The tile cache's own controls: the calculation lines kept with a tile,
// the budget and use counts of the converted chunks, and the dropping of a
// model's tiles.
#pragma once

#include <cstdint>

#include "model/tile_cache.h"

// Room for the three calculation lines of patch pch kept with its tile
// (it stays until the tile goes, and a hand-out does not clear lines made
// there), or null: pch has an outline, is no tile's, or the tiles' lines
// would hold more than the cache allows.
NSglbfPhLin* NSglbTcLineRoom(const HdPatch2* pch);
// Notes that patch pch got calculation lines (NSglbChgPhLin), so that a
// hand-out clears the lines of the patches that got some instead of
// those of every patch.
void NSglbTcLined(HdPatch2* pch);
// The default budget of the chunk sets (bytes: about 10^7 triangles) and
// windows in the pool.
constexpr std::int64_t NSGLB_TCSETS = std::int64_t{1} << 30;
constexpr std::int32_t NSGLB_TCWINS = 4;
// Sets the budget of the chunk sets in bytes and the windows of the pool,
// until the cache next holds nothing.
void NSglbTcBudget(std::int64_t setBytes, std::int32_t windows);
// What the converted chunks hold and how often they were made.
struct NSglbfTcUse {
  std::int64_t setBytes;     // bytes held by the sets of chunks
  std::int64_t winBytes;     // bytes held by the windows
  std::int64_t patches;      // patches of the sets held
  std::int64_t setsMade;     // sets converted
  std::int64_t setsDropped;  // sets forgotten for the budget
  std::int64_t winMisses;    // windows given to a chunk without one
  std::int64_t made;         // patches made in a window
};
// The counts since the cache was last made (all 0 while it holds nothing).
void NSglbTcInqUse(NSglbfTcUse* u);
