// The growing arrays of the sectioning (internal): temporary polylines,
// their index entries, scan polylines and points, and their counters.
#pragma once

#include <cstdint>

#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

// Counters of the growing arrays.
extern std::int32_t NSscnxNumTmpPlyL;
extern std::int32_t NSscnxMaxTmpPlyL;
extern std::int32_t NSscnxNumScnPlyL;
extern std::int32_t NSscnxMaxScnPlyL;
// Growing arrays (memory-manager user id 76414). Every service but the
// reset answers 0, or -1 for a count below 1, a missing output or no memory.
void NSscnMemIniPL();
int NSscnMemTPIdx(int n, NSscnfTPlyIdx **idxAP);
int NSscnMemTPlyL(NSscnfTmpPlyL **TmpPlyLSPP, int *numP,
                  NSscnfTmpPlyL **tPlyLSPP);
int NSscnMmNTPlyL(int n, NSscnfTmpPlyL **aP);
int NSscnMemSPlyL(NSscnfScnPlyL **scnPlyLSPP, int *numPlyL,
                  NSscnfScnPlyL **sPlyLSPP);
int NSscnMmNSPlyL(int n, NSscnfScnPlyL **aP);
int NSscnMemPLPnt(int n, NSplbfPlyLPnt **aP);
