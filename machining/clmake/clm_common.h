// Small helpers shared by the CL making sources (not part of the public
// header): the case's DISTANCE and TOLERANCE and an empty scan info.
#pragma once

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"

namespace clm {

inline double Dist() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01; }
inline double Tol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.01; }

// A scan info that names no scan line (direction 7).
inline void EmptyScn(NSkvnfScnInf* s) {
  s->pthNo = 0;
  s->scnDir = 7;
  s->mltFlg = 0;
  s->pthPos = 0.0;
}

}  // namespace clm
