// Internal helpers of the CL ordering of an area (not part of the public
// header): CL lookups by id, group ends, and the nearest-point work on CL.
#pragma once

#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"

// Position of the CL with this id (CL number n is expected at n - 1), -1 none.
inline int kvnCOPos(const NSkvnfCLInfHed* h, int id) {
  if (id >= 1 && id <= h->numCL && h->clInfA[id - 1].Id == id) return id - 1;
  for (int i = 0; i < h->numCL; ++i) {
    if (h->clInfA[i].Id == id) return i;
  }
  return -1;
}
// Whether CL c names id as its parent: in its parent list, or without a list
// as its preId.
inline bool kvnCONames(const NSkvnfCLInf& c, int id) {
  if (c.parentP != nullptr && c.parentP[0] > 0) {
    for (int k = 1; k <= c.parentP[0]; ++k) {
      if (c.parentP[k] == id) return true;
    }
    return false;
  }
  return c.preId == id;
}
inline bool kvnCOHasPrn(const NSkvnfCLInf& c) { return c.parentP != nullptr && c.parentP[0] > 0; }
inline int kvnCORoot(const NSkvnfBasGrp& g) { return g.clNum > 0 ? g.clIdxA[0] : -1; }
inline int kvnCOLast(const NSkvnfBasGrp& g) { return g.clNum > 0 ? g.clIdxA[g.clNum - 1] : -1; }
inline bool kvnCOInCL(const NSkvnfCLInfHed* h, int i) { return i >= 0 && i < h->numCL; }
inline const NSplbfEltPPts* kvnCOElt(const NSkvnfCLInfHed* h, int i) { return h->clInfA[i].clPtrSP; }
inline bool kvnCOClosed(const NSkvnfCLInfHed* h, int i) { return h->clInfA[i].clPtrSP->opnflg != 0; }

// Shortest distance from p to the point line of CL i (0; -1 the search failed).
int kvnCOCLDist(const NSkvnfCLInfHed* h, int i, const double* p, double* dist);
// Makes closed CL i start at its point nearest to p; p becomes its new end
// point. Open CL are left alone. 0; -1 nearest search, -2 rotation failed.
int kvnCOCLSt(NSkvnfCLInfHed* h, int i, double* p);
// Starts of the closed CL of group g entered after group l (or first, l -1):
// from the end of l's last CL through g's CL, or, without l, from the end of
// g's root CL through its CL after the root; with openRootSkips nothing for
// an open root CL.
// 0; -1/-2 as kvnCOCLSt.
int kvnCOGrpSt(NSkvnfCLInfHed* h, NSkvnfBasGrp* grpA, int g, int l, bool openRootSkips);
// Releases a group table of n groups with their lists.
void kvnCOFreGrp(int n, NSkvnfBasGrp* tbl);

// The start and end vectors of the n points p: the unit direction of
// travel from the first point to the first one apart from it, and into
// the last point from the last one apart from it (0 when the tool centres
// all coincide).
void kvnEndVecs(const NSplbfPlyLPnt* p, int n, double* sv, double* ev);
// Start and end vectors (kvnEndVecs) and start and end points of every
// element path of hdr. 0; -1 input.
int kvnSetseVec(NSplbfPthPts* hdr);

// Moves CL pos of an area to the front: the CL info entries 0 and pos are
// exchanged (numbers stay by position: 1 and pos + 1), preIds and parent
// list ids naming one of the two numbers name the other, and the chain of
// element paths is rebuilt in CL info order with type numbers 1, 2, ....
// 0; -1 input.
int kvnCOClFront(NSplbfPthPts* pth, NSkvnfCLInfHed* h, int pos);
