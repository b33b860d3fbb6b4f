// The caches of the run: what a fast run keeps between calls (the tile
// cache's unpacked tiles and converted chunks, the section cache of a scan
// stage, the meshes of the offset stage's in/out sections, the idle work
// patch models of the touch searches, the open trace
// run's knowledge of its CL chain) and the counts against which a holder
// of something cached knows it is still good. One record, reached from
// here by every stage: each owner keeps its part's definition in its own
// folder and makes the part on first need; the driver clears the record
// when the run starts and drops every part at the end and on the ways out
// (NSkvnDropCch).
#pragma once

#include <cstdint>

struct NSglbfTcCch;     // the tile cache (model/tile_cache.cpp)
struct NSscnfSecCache;  // the section cache of a scan stage (scan/section_cache_internal.h)
struct NSscnfBsCache;   // the in/out sections' meshes (scan/section_cache_internal.h)
struct NSprjfWrkMdl;    // a work patch model (projection/work_mesh.cpp)
struct NSkvnfChainRun;  // the open trace run's chain (machining/clmake/clm_common_internal.h)

struct NSkvnfRunCch {
  // The tile cache's tiles, form-1 meshes and windows, in memory-manager
  // areas (user id NSGLB_IDXUID); null while it holds nothing.
  NSglbfTcCch* tileSP;
  // Changes whenever the tile cache forgets anything: a form-1 mesh handed
  // out under another count may be gone.
  std::uint32_t tileEpoch;
  // The sectioning cache of the scan stage in progress; null outside one.
  NSscnfSecCache* secSP;
  // The meshes the in/out sections of the offset stage cut (NSscnCutMshBs),
  // each read and offset once; a memory-manager area, null while none is
  // kept.
  NSscnfBsCache* bsSP;
  // The idle work patch models, kept between drops (a list through the
  // models, a few at most), and how many wait in it.
  NSprjfWrkMdl* wmIdleSP;
  std::int32_t wmIdleNum;
  // The trace run open now, null outside one.
  NSkvnfChainRun* chainSP;
  // Edits of scan lines' range arrays and counts so far: a held trace
  // index that noted the same count knows its lines unchanged.
  std::int64_t rngEdits;
};

// The run's record (every pointer null, every count 0 before the run).
extern NSkvnfRunCch NSkvnxRunCch;
