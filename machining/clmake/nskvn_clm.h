// CL making and cut lines.
#pragma once

#include "machining/offset/nskvn_ofs.h"

int NSkvnMakMclmn(int kind, NSkvnfBndLine* bndLine, NSkvnfMidGudHd* midHd,
                  NSkvnfDivAreaHd* list);
// Appends an empty range to the scan path data (0; -1 input; -2 memory).
int NSkvnGetMemRG(NSkvnfUnCutRng* scn);
// Unlinks the region from its list and frees it with everything it holds.
int NSkvnDelRmnRG(NSkvnfUnCutRegion** headP, NSkvnfUnCutRegion* ucr);
