// The model folder's public face for the tool-touch searches: the patches
// of the surfaces parked in the entity store, kept between the searches by
// the tile cache, with a bounding-volume hierarchy per chunk of patches.
//
// Unpacked form-2 meshes and converted form-1 meshes kept between the touch
// searches: the patches of a surface parked in the entity store are fetched
// and unpacked (or converted) once, boxed, indexed, and handed out again
// until the model they were read from is closed, the store's parked meshes
// are freed or the memory manager ends (the cache's areas are the manager's,
// user id NSGLB_IDXUID and the store's unpacked blocks). Converted chunks
// are kept compact (about 85 bytes a triangle beside the form-1 mesh) and
// their patches made in a small pool of windows when read.
#pragma once

#include <cstdint>

#include "base/bm_array.h"
#include "model/nsglb.h"

// A bounding-volume hierarchy of the patches of one chunk, for the touch
// searches: the valid boxed patches split in halves by plan position, each
// node carrying the plan box and the highest top of its patches, so that a
// search skips what lies out of the tool's reach or below the best height
// found so far.
struct NSglbfPhNode {
  double box[5];       // x min, x max, y min, y max, highest top
  std::int32_t first;  // leaf: first entry of ord; inner: the second child
  std::int32_t count;  // leaf: its patches; inner: 0 (the first child follows)
};

// The memory-manager user id of the hierarchies' areas and of the tile
// cache's own.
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

// The patches of surface entid (boxes made, calculation lines null) into
// *phP, owned by the cache: the caller neither frees nor reorders them and
// may set calculation lines (from the work arena, through NSglbChgPhLin),
// which the next hand-out clears. 0; 1 nothing parked; 2 a form-1 mesh is
// parked; -1 no memory; a failure status of NSapiGetMsh2. With idxP, *idxP is the tile's patch hierarchy (made on the
// first request and kept with the tile), or null when it could not be made.
int NSglbTcGet(std::int32_t entid, Plyhedron2** phP, const NSglbfPhIdx** idxP = nullptr);
// The form-1 mesh parked for surface entid, read once and kept read-only
// (owned by the cache: the caller neither frees nor changes it) until its
// model goes. 0; 1 nothing parked; 2 only patches are parked; or a failure
// status of NSapiGetMsh1.
int NSglbTcMsh1(std::int32_t entid, const NMdlDat** mdlP);
// One converted chunk of a form-1 mesh: its header (count and box, always
// valid; the patches readable only as NSglbTcOpen or NSglbTcAt give them),
// the hierarchy of its patches (null when it could not be made) and the
// cache's record.
struct NSglbfTcChunk {
  Plyhedron2* ph;
  const NSglbfPhIdx* idx;
  void* rec;
};
// The form-1 mesh parked for surface entid converted into patch chunks
// with tolerance tol, chunk after chunk as NSglbPhChgRef gives them, each
// boxed and put in the patch sort's order (NSglbPhSrtFac mode 2), kept with
// their hierarchies in compact form: per patch the face it is made from
// again (bit for bit as the conversion made it, box included), or a whole
// copy of the patches a boundary crosses. *chunksP the n chunks (owned by
// the cache; lines as for NSglbTcGet). The sets of chunks are kept until
// the model goes or, while they hold more than the budget (NSglbTcBudget),
// the one handed out least recently is forgotten (never the one handed
// out now). Resets the work arena. 0; 1 nothing parked; 2 only patches are
// parked; -1 no memory; -7 a conversion could not finish; -8 the boxes
// could not be made; or a failure status of NSapiGetMsh1.
int NSglbTcChunks(std::int32_t entid, double tol, const NSglbfTcChunk** chunksP, std::int32_t* nP);
// Makes the patches of chunk ch readable in ch->ph->patchA: a window of the
// cache's pool is given to the chunk (the one used least recently taken
// from its chunk), and with full every patch is made in it; without, the
// reader takes each patch through NSglbTcAt. The patches stay readable
// until another chunk takes the window (NSGLB_TCWINS opens later at the
// earliest). 0; -1 no memory.
int NSglbTcOpen(const NSglbfTcChunk* ch, bool full);
// Patch k of a chunk's hierarchy idx made in its window (given one first
// when it has none); null when no window can be had.
HdPatch2* NSglbTcMake(const NSglbfPhIdx* idx, std::int32_t k);
// Patch k of ph, whose hierarchy is idx: made first when ph is a chunk of
// NSglbTcChunks and k is not made yet; null when that fails.
inline HdPatch2* NSglbTcAt(const NSglbfPhIdx* idx, Plyhedron2* ph, std::int32_t k) {
  if (idx->lazy != nullptr && (idx->made == nullptr || idx->made[k] == 0)) return NSglbTcMake(idx, k);
  return &ph->patchA[k];
}
// A count that changes whenever the cache forgets anything: a form-1 mesh
// handed out under another count may be gone.
std::uint32_t NSglbTcEpoch();
// Forgets the tiles and form-1 meshes of model fd (0: of every model); the
// driver drops the whole cache so at the end of the run.
void NSglbTcDrop(std::int32_t fd);
