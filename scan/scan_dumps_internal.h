// Snap dumps of scan polylines and of the temporary polylines (pieces) of
// the sectioning (internal). They write into the snap output and are
// called only where the caller is traced.
#pragma once

#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"

// num scan polylines: with a non-zero flag the count first; flag 9 gives
// each as a PLY block of its tool centres and touch points, any other
// flag its header and every point in full.
void scnDmpScnPly(int flag, int num, const NSscnfScnPlyL* ply);
// Every field of num points.
void scnDmpPlyPnt(int num, const NSplbfPlyLPnt* pnt);
// The tool centre ("C") and touch point ("#T") of num points.
void scnDmpPlyCT(int num, const NSplbfPlyLPnt* pnt);
// The pieces of num cut planes (one index entry each) and a piece alone.
void scnDmpTmpIdx(int num, const NSscnfTPlyIdx* idx);
void scnDmpTmpPly(int no, const NSscnfTmpPlyL* t);
// The entries of a chain from its head along the links, with their pieces'
// points, after the debug path settings' current plane (for the debug path
// table).
void scnDmpLstPth(const NSscnfTmpLstIdx* chain, const NSscnfTmpLst* lstA);
