// The retry rule of the mesh of one surface, apart from the pipeline it
// runs, so that the rule can be driven by any run function.
#pragma once

#include <cstdint>

#include "model/nsglb.h"

namespace glbmsh {

// One run of the mesh pipeline (the arguments of NSglbNMdlSrf1).
using Run = int (*)(void* page, std::int32_t srfid, NSglbMdlTol* tol, int ofsdir, int uvflg,
                    NMdlDat** mdlP, int* numP, std::int32_t* cadidP);

// Runs run up to ten times: after a run ending with -13 or -14 (runs 1 to
// 9) a warning block of status 14, chktol doubled (raised to 0.01 after
// run 9) and a new run. The status of the last run; chktol is the caller's
// again on return.
int Retry(Run run, void* page, std::int32_t srfid, NSglbMdlTol* tol, int ofsdir, int uvflg,
          NMdlDat** mdlP, int* numP, std::int32_t* cadidP);

}  // namespace glbmsh
