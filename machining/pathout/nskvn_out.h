// CL ordering, pick feeds and path output.
#pragma once

#include "machining/offset/nskvn_ofs.h"

int NSkvnOutMclmn(int kind, void* arg2, NSkvnfDivAreaHd* list, NSkvnfMidGudHd* midHd);
int NSkvnRdAllCL(const char* filNam, void** clPthP, void** clInfP);
int NSkvnWrAllCL(void* clPth, void* clInf, const char* filNam);
