// Helpers shared by the clipping of uncut ranges (not part of the public
// header): the run's tolerances, end tests and the empty range.
#pragma once

#include <cstring>

#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"

namespace clp {

using mch::Dist;
using mch::Tol;

// Two range ends coincide: parameters within 1e-4, points within 1e-3.
inline bool Coincide(const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b) {
  const double d = a.par - b.par;
  return d > -1.0e-4 && d < 1.0e-4 && zqDist2(3, a.pntS, b.pntS) < 1.0e-6;
}

// An unset end: clip code 1, use flag 1, parameter and point 1.0e9.
inline void EmptyEnd(NSkvnfCLPtInf* e) {
  std::memset(e, 0, sizeof *e);
  e->clip = 1;
  e->useFlg = 1;
  e->par = 1.0e9;
  for (int k = 0; k < 3; ++k) e->pntS[k] = 1.0e9;
}
// An empty range: type 0, inverted box, unset ends.
inline void EmptyRange(NSkvnfScnRng* r) {
  std::memset(r, 0, sizeof *r);
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = 1.0e9;
    r->boxA[3 + k] = -1.0e9;
  }
  EmptyEnd(&r->rngStS);
  EmptyEnd(&r->rngEdS);
  EmptyEnd(&r->clpStS);
  EmptyEnd(&r->clpEdS);
}

// The block of a range: the scan block of its clipped start.
inline int Blk(const NSkvnfScnRng& r) { return r.clpStS.scnBlk; }

}  // namespace clp
