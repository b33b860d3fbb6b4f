// The stage MAKE KVN-CL: the CL of every divided area in effect, with its
// per-area case values, boundary clipping, CL removal of the MD mode and
// debug stops.
#include <cstdint>

#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"

double NSkvnxClpRad[4] = {0.0, 0.0, 0.0, 0.0};
std::int32_t NSkvnxClipStatus = -99;
std::int32_t NSkvnxOffSetFlag = -99;
std::int32_t NSkvnxOpId = 0;
std::int32_t NSkvnxAreaNo = 0;
std::int32_t NSkvnxDbgPrt = 0;
double NSkvnxCrnVal = 0.0;
