// Offset area editing and uncut regions: the debug listings of points.
#pragma once

#include "machining/offset/nskvn_ofs.h"

// Lists a CL point info (four snap lines while the caller is traced); -1
// for a null record, else 0.
int NSkvnDspCLPtInf(const NSkvnfCLPtInf* inf);
// Lists positions: form 0 one line each (numbered from first unless it is
// -1), form 1 a polyline block; any other form nothing. Returns 0.
int NSkvnDspPntLst(const char* label, int form, int first, int count, const double (*pnts)[3]);
