// Stored model forms that only the model folder and its tests handle whole:
// the packing of a finished mesh's arrays into one model block, and the
// patch form's stored form taken and made in one piece (the entity store
// parks patch forms piece by piece, NSglbPh2Put and NSglbPh2Get of
// model/nsglb.h).
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// Packs the arrays of a finished mesh into one new block (free with free).
// 0; -2 a count of faces, vertices, boundary points, pass-through records
// or boundary lines not above 0, or (with uvflg 1) unum or vnum below 0;
// -1 the block cannot be allocated (or its size exceeds an int32).
int NSglbNOtDtCre(int uvflg, std::int32_t unum, std::int32_t vnum, std::int32_t facnum,
                  std::int32_t vtxnum, std::int32_t bptnum, std::int32_t trcnum,
                  std::int32_t blnnum, const double* uprmA, const double* vprmA,
                  const NFacDat* facA, const NVtxDat* vtxA, const NBptDat* bptA,
                  const NTrcDat* trcA, const NBlnDat* blnA, NMdlDat** mdlP);

// The patch form's stored form (statuses as NSglbPckPly, NSglbNszPly and
// NSglbUnpPly give them): into out (NSglbSizPh2 bytes; padding and reserved
// bytes 0, linA, boxP and pflgA never carried), checked (*nsizeP the bytes
// of its block in memory), and unpacked into a block of that size (the
// header, its arrays behind it, outlines set, arena references null).
int NSglbPckPh2(const Plyhedron2* ph, void* out);
int NSglbNszPh2(const void* sdat, std::int32_t size, std::int32_t* nsizeP);
void NSglbUnpPh2(const void* sdat, void* block);
