// CL making and cut lines.
#pragma once

#include "machining/offset/nskvn_ofs.h"

int NSkvnMakMclmn(int kind, NSkvnfBndLine* bndLine, NSkvnfMidGudHd* midHd,
                  NSkvnfDivAreaHd* list);
