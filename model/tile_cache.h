// Unpacked form-2 meshes and converted form-1 meshes kept between the touch
// searches: the patches of a surface parked in the entity store are fetched
// and unpacked (or converted) once, boxed, indexed, and handed out again
// until the model they were read from is closed, the store's parked meshes
// are freed or the memory manager ends (the cache's areas are the manager's,
// user id NSGLB_IDXUID and the store's unpacked blocks).
#pragma once

#include <cstdint>

#include "model/nsglb.h"
#include "model/patch_index.h"

// The patches of surface entid (boxes made, calculation lines null) into
// *phP, owned by the cache: the caller neither frees nor reorders them and
// may set calculation lines (from the work arena, through NSglbChgPhLin),
// which the next hand-out clears. 0; 1 nothing parked; 2 a form-1 mesh is
// parked; -1 no memory; a failure status of NSapiGetMsh2; -8 the boxes could
// not be made. With idxP, *idxP is the tile's patch hierarchy (made on the
// first request and kept with the tile), or null when it could not be made.
int NSglbTcGet(std::int32_t entid, Plyhedron2** phP, const NSglbfPhIdx** idxP = nullptr);
// Notes that patch pch got calculation lines (NSglbChgPhLin), so that a
// hand-out clears the lines of the patches that got some instead of
// those of every patch.
void NSglbTcLined(HdPatch2* pch);
// The form-1 mesh parked for surface entid, read once and kept read-only
// (owned by the cache: the caller neither frees nor changes it) until its
// model goes. 0; 1 nothing parked; 2 only patches are parked; or a failure
// status of NSapiGetMsh1.
int NSglbTcMsh1(std::int32_t entid, const NMdlDat** mdlP);
// One converted chunk of a form-1 mesh and the hierarchy of its patches
// (null when it could not be made).
struct NSglbfTcChunk {
  Plyhedron2* ph;
  const NSglbfPhIdx* idx;
};
// The form-1 mesh parked for surface entid converted into patch chunks
// with tolerance tol, chunk after chunk as NSglbPhChgRef gives them, each
// boxed and put in the patch sort's order (NSglbPhSrtFac mode 2), kept with
// their hierarchies until the model goes: *chunksP the n chunks (owned by
// the cache; lines as for NSglbTcGet). Resets the work arena. 0; 1 nothing
// parked; 2 only patches are parked; -1 no memory; -7 a conversion could
// not finish; -8 the boxes could not be made; or a failure status of
// NSapiGetMsh1.
int NSglbTcChunks(std::int32_t entid, double tol, const NSglbfTcChunk** chunksP, std::int32_t* nP);
// A count that changes whenever the cache forgets anything: a form-1 mesh
// handed out under another count may be gone.
std::uint32_t NSglbTcEpoch();
// Forgets the tiles and form-1 meshes of model fd (0: of every model).
void NSglbTcDrop(std::int32_t fd);
