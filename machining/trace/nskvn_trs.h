// Trace CL and clipping.
#pragma once

#include "machining/offset/nskvn_ofs.h"

// The range end that a CL point stands for: the start (point type 1) or end
// (type 2) after clipping of range clptS.no on the point's scan line in the
// uncut region. 0; -1 input, -2/-3 x/y line outside the region, -4 scan
// direction, -5 range index, -6 not a range end. *rngBDP is null on failure
// (left alone for -1).
int NSkvnGetRngBD(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* clPntSP, NSkvnfCLPtInf** rngBDP);
