// CL ordering, pick feeds and path output.
#pragma once

#include "machining/offset/nskvn_ofs.h"

int NSkvnOutMclmn(int kind, void* arg2, NSkvnfDivAreaHd* list, NSkvnfMidGudHd* midHd);
int NSkvnRdAllCL(const char* filNam, NSplbfPthPts** clPthP, NSkvnfCLInfHed** clInfP);
int NSkvnWrAllCL(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, const char* filNam);
