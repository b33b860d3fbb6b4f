// The mesh of one surface behind NSglbNMdlSrf: one run of its pipeline,
// the retry rule apart from the pipeline it runs (so that the rule can be
// driven by any run function), and the spacing of boundary-point
// parameters.
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// One run of the mesh pipeline (same arguments and statuses); everything it
// takes besides the model is released on every path.
int NSglbNMdlSrf1(void* page, std::int32_t srfId, NSglbMdlTol* tol, int ofsdir, int mode,
                  NMdlDat** mdlP, int* numP, std::int32_t* srcIdP);
// Spaces the line parameters of the boundary points strictly between points
// sptno and eptno (from 1) by 3D chord length, the end parameters kept;
// coincident points keep theirs. 0.
int NSglbEBptPrm(int sptno, int eptno, NBptDat* bptA);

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
