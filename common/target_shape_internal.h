// Collection of the machining target shape (internal): the surfaces,
// boundaries and vertices of one group, the interference shape's marks, and
// the flags of a group's boundaries and vertices once its surfaces are
// modelled.
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// The surfaces of one group: 0; 1 none kept (nothing allocated); -1 no
// memory; -3 the group cannot be read; -4 a surface's box, -5 its direction
// cannot be had.
int NScmnSetTSrf(int araflg, const double* areaAA, std::int32_t grpSrfId, std::int32_t* numP,
                 NScmnfTarSrf** srfAP, double* boxAA, std::uint8_t* dirP);
// The boundaries of the surfaces of one group: 0; 1 none; -1 no memory;
// -3 loops of a surface, -4 boundaries of a loop, -5 topology of a
// boundary, -6 box of its curve cannot be had.
int NScmnSetTBnd(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numBndInfP,
                 NScmnfTarBnd** bndAP);
// The vertices: 0; 1 none; -1 no memory; -3 loops, -4 boundaries of a
// loop, -5 end vertices, -6 topology of a boundary, -7 end points of its
// curve cannot be had.
int NScmnSetTVtx(std::int32_t numSrf, const NScmnfTarSrf* srfA, std::int32_t* numVtxInfP,
                 NScmnfTarVtx** vtxAP);
// Marks the surfaces of the interference shape (first 1510 entity): 0 (also
// without one); -3 a member, -4 the shape cannot be read.
int NScmnSetItf(int mdlNo, std::int32_t numGrp, NScmnfTarGrp* grpA);
// Face-side codes of the group's boundaries and the flags of its vertices
// from the states of their surfaces. 0; -1 a face query failed; -2, -3, -5
// a surface's class is neither 0 nor 1; -4 a vertex query; -6 a free.
int NScmnSetBVFg(NScmnfTarGrp* grp);
