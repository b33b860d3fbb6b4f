// Debug path files of the run (internal): opening and closing one entry's
// file, the scan polylines written as paths and the points mapped back by
// the model transform.
#pragma once

#include <cstdint>

#include "scan/nsscn.h"

// Opens one entry's file: 0; -1.
int NScmnDbgPthOpn(NScmnfDbgPth* ent);
// Every polyline of the list with points as one path. 0; -1 a polyline
// cannot be fetched from the polyline store.
int NScmnDbgPthPutSPlyL(NScmnfDbgPth* ent, int numply, NSscnfScnPlyL* plys);
int NScmnDbgPthPutTPlyL(NScmnfDbgPth* ent, int numply, NSscnfTmpPlyL* plys);
// A copy of n points (user id 75840) with tool centres and contact points
// mapped by the inverse of the model transform; no copy for n below 1.
// 0; -1 no memory; -2 the model transform cannot be had or inverted.
int NScmnDbgPthTrn(int n, const NSplbfPlyLPnt* pnts, NSplbfPlyLPnt** copy);
// Finishes and closes one file: the close status; 2 nothing written (or
// never opened); 1 no entry; -1 failure.
int NScmnDbgPthCls(NScmnfDbgPth* ent);
