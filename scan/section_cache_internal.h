// The sectioning cache of a scan stage (not public): the models that the
// blocks of a stage section one after the other (a surface's mesh and its
// offset, a boundary's edge polyhedron), kept from the first block that
// needs them to the end of the stage, with their faces sorted along the
// scan axes. A block then costs what its planes reach instead of a fetch,
// an offset, a build and a sort of every model it meets.
//
// The cache is open only inside NSscnCrRgPlPm and lives while the blocks
// follow each other as a stage lays them: the blocks of direction 0 in
// order, NSscnCreScPl of direction 0, the blocks of direction 1 in order.
// Any other call, a failure, the last block of direction 1 or
// NSscnCreScPl of direction 1 drops it. Its memory is the C library's
// (the models come from there), so the memory manager's areas of a block
// are the same with and without it.
#pragma once

#include <cstdint>

#include "model/nsglb.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

namespace scnsec {

// The faces of a model with valid flag 1 or 3 in buckets of equal width
// by their lowest coordinate along one axis: the faces bucket by bucket
// (bucket b holds fac[start[b]] .. fac[start[b + 1] - 1]) and the highest
// coordinate of the faces in buckets 0 .. b (reach[b]). nb < 0 while not
// built.
struct AxisFaces {
  std::int32_t nb;
  double org, width;
  std::int32_t* fac;
  std::int32_t* start;
  double* reach;
};

// A model owned by the cache, with the free byte of each face as it was
// made (the sectioning marks faces in it), the first pass-through record
// of each face (status -3 when a crossed face has none) and its faces
// along x and y.
struct CutModel {
  NMdlDat* mdl;
  std::uint8_t* marks;
  std::int32_t* trcIdx;
  int trcSts;
  AxisFaces axis[2];
  NSscnfFacDst* fdBuf;  // the faces of a block's planes, kept for the next
  std::int32_t fdCap;
};

// A surface's mesh (null when it could not be meshed) and its offsets.
struct SurfEnt {
  std::int32_t srfId;
  int revFlg;
  bool filled;  // mesh set (or known not to be had)
  bool shared;  // mesh is the tile cache's read-only copy, not freed here
  std::uint32_t epoch;  // the tile cache's count when the shared mesh was taken
  NMdlDat* mesh;
  int nOfs;
  double ofsV[2];
  CutModel* ofs[2];
};

// One build of a boundary-edge polyhedron: its answer, the polyline
// header and points as the build left them, and the model (null if none).
struct BndCall {
  int ans;
  PlyLin hdr;
  PLinData* pts;
  CutModel* model;
};

// The builds of a boundary's sectioning call and the inputs they came from.
struct BndEnt {
  std::int32_t bndId;
  int shape, side, oedflg, nagaFlg;
  double undrHgt, ofsVal;
  PlyLin hdrIn;
  PLinData* ptsIn;
  int nCall;
  BndCall call[2];
  bool complete;
};

}  // namespace scnsec

// The cache record: the stage it belongs to (the cut-plane set, the
// stage's table and calculation conditions), where the stage stands (the
// direction, the next block's first plane, 1 once NSscnCreScPl closed
// direction 0), whether a block has it open, its entries, and the face
// normals table its blocks take in turn.
struct NSscnfSecCache {
  const void* ctpn;
  const void* tbl;
  const void* cal;
  int dir;
  int next;
  int dirDone;
  bool open;
  int nSrf, capSrf;
  scnsec::SurfEnt** srf;
  int nBnd, capBnd;
  scnsec::BndEnt** bnd;
  scnsec::FaceNrm nrm;
};

// The meshes of the in/out sections (NSscnCutMshBs): per surface whose
// mesh is parked, the mesh read once (the tile cache's read-only copy, or
// the section's own when the tile cache cannot keep it) and its model
// offset by 0 with the boundary points put back into their faces, made at
// the first section and cut again by every later one. The record and its
// entries are memory-manager areas (user id of NSscnCutMshBs), the models
// are the C library's as the meshes are. It holds while the tile cache
// counts the same (no model's meshes have gone since), and goes with the
// offset stage (NSscnBsCacheDrop).
struct NSscnfBsCache {
  std::uint32_t epoch;  // the tile cache's count when the entries were made
  int num, cap;
  scnsec::SurfEnt* srf;
};

namespace scnsec {

// The open cache, or null outside a block of a stage.
NSscnfSecCache* secOpen();

// Opens the cache for a block of NSscnCrRgPlPm; secClose ends the block
// (ok: the block succeeded).
void secBegin(int scnDir, const int rangeA[2], const NSscnfRgPlTbl* tbl);
void secClose(int scnDir, const int rangeA[2], bool ok);

// A model into the cache's keeping (null when memory fails; the model is
// then still the caller's).
CutModel* secModel(NMdlDat* mdl);

// Releases what a surface entry holds (its own mesh, its offset models),
// leaving it empty.
void secSurfClear(SurfEnt* e);

// The entry of surface srfId in the run's in/out section cache (made, empty,
// when missing; every entry dropped first when a model's meshes have gone
// since they were made); null when no memory.
SurfEnt* secBsSurf(std::int32_t srfId);

// Frees a model of the cache's keeping with what it holds.
void secFree(CutModel* m);

// The entry of a surface, made (empty) when missing; null on no memory.
SurfEnt* secSurf(NSscnfSecCache* c, std::int32_t srfId, int revFlg);
// The offset model of a surface entry for offset value v, or null.
CutModel* secSurfOfs(SurfEnt* e, double v);
// Files an offset model of the surface entry; false on no memory or no room.
bool secSurfPutOfs(SurfEnt* e, double v, CutModel* m);

// The entry of a boundary's sectioning call with these inputs: complete
// when an earlier block recorded its builds, else fresh (any older entry
// of the same call replaced). Null on no memory.
BndEnt* secBound(NSscnfSecCache* c, std::int32_t bndId, int shape, int side, int oedflg, int nagaFlg,
                 double undrHgt, double ofsVal, const PlyLin* ply);
// Records a build (call k) into a fresh entry: the header, points and
// model (taken into the cache's keeping). False on no memory: the entry is
// then dropped from the cache and the model stays the caller's.
bool secBoundPut(NSscnfSecCache* c, BndEnt* e, int ans, const PlyLin* hdr, NMdlDat* mdl);
// Replays build k of a complete entry into hdr and its points; the model.
NMdlDat* secBoundGet(const BndEnt* e, int k, PlyLin* hdr, int* ans);
// The cached model of build k, or null.
CutModel* secBoundModel(const BndEnt* e, int k);

// NSscnCutMsh2 with the offset model of the surface entry se (made and
// filed there when missing); se null: NSscnCutMsh2 itself.
int secCutMsh(SurfEnt* se, int shape, NMdlDat* mesh, int figId, int nagaFlg, double ofsVal, int numInfPln,
              NSscnfCtPln* planes, NSkvnfCalCnd* calCnd, NSscnfTPlyIdx** out);

// Sections a cached model by the planes of a block, as NSscnCutMsh00 does
// on a fresh copy of it, with the faces each plane meets taken from the
// model's sorted faces.
int secCutBlock(NSscnfCutMsh* ctx, int numInfPln, NSscnfCtPln* planes, NSscnfTPlyIdx* idxA, CutModel* cm);

}  // namespace scnsec
