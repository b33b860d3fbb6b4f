// CL ordering, pick feeds and path output.
#pragma once

#include "machining/offset/nskvn_ofs.h"

int NSkvnOutMclmn(int kind, void* arg2, NSkvnfDivAreaHd* list, NSkvnfMidGudHd* midHd);
// Writes the CL info list and the CL path list of one area to the dump file
// (0; -1 input, -2 open, -3 CL info part, -4 path part, -5 close). Pointer
// slots are written as 0; element paths must hold their points in memory.
// Reads them back as new allocations of the caller (0; -2 open, -3 CL info
// part, -4 path part, -5 close); a file whose counts cannot hold is refused
// and nothing of it is kept (both results null).
int NSkvnRdAllCL(const char* filNam, NSplbfPthPts** clPthP, NSkvnfCLInfHed** clInfP);
int NSkvnWrAllCL(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, const char* filNam);

// Makes the empty CL path list in *clListSPP when it is null (-4 no memory),
// else adds addCLSP after addPosSP, or as the first element when addPosSP is
// null (-5 no element). The added element's own next link is left alone.
int NSkvnAddCLLst(NSplbfPthPts** clListSPP, NSplbfEltPPts* addPosSP, NSplbfEltPPts* addCLSP);
