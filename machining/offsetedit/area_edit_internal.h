// Shared pieces of the area editing: the reference shape of the
// face-boundary correction, the length of an offset line, and appending a
// point to a shape's list.
#pragma once

#include "machining/offset/mch_helpers.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace oae {

// The area shape that the correction of shape sid follows, by the area's
// type: 1 the first work shape; 2 the area shape sid; 4 the second area
// shape; else the first area shape. Null when the area has no such shape.
NSkvnfShpAr* RefShape(NSkvnfArea* area, int sid);

// Whether the edge s-e of an area polygon lies at chkdist within chktol of
// pnt, in the plane (dim 2) or in space (3): the test NSkvnChkDstAr makes of
// each edge. *dist gets the distance; edge gets the edge's two ends (six
// doubles) when it lies so.
inline bool EdgeAtDistance(const double* s, const double* e, const double* pnt, int dim,
                           double chkdist, double chktol, double* dist, double* edge) {
  double q[3];
  *dist = mch::SegDist(s, e, pnt, dim, q);
  if (!(chkdist - chktol <= *dist && *dist <= chkdist + chktol)) return false;
  for (int k = 0; k < 3; ++k) {
    edge[k] = s[k];
    edge[3 + k] = e[k];
  }
  return true;
}

// Room of a reference shape's stretch buffer: every curve takes at most
// one record over all corrections, so the buffer never has to grow (and
// the curves' references into it stay valid).
inline int BndCap(const NSkvnfShpAr* ref) { return ref->numcrv > 1024 ? ref->numcrv : 1024; }

// Appends p at the end of the shape's list (next and previous links, first
// and last point); p's next link is cleared.
inline void AppendToList(NSkvnfShpAr* shp, NSkvnfArePnt* p) {
  p->nxtSP = nullptr;
  p->preSP = shp->pntLstSP;
  if (shp->pntLstSP == nullptr) {
    shp->pntFstSP = p;
  } else {
    shp->pntLstSP->nxtSP = p;
  }
  shp->pntLstSP = p;
}

}  // namespace oae

// The length of the shape's closed offset line: the offset points of its
// valid points along the edit chain, from the first with valid byte 1, and
// back to it (0 without one). Returns 0.
int kvnCalAraLen(const NSkvnfShpAr* shp, double* len);

// Face-boundary stretches (see nskvn_oae.h for the public operations).
struct NBptDat;
// 1 when the area polyline from a to b (next links, going on at first
// after the end) and the n boundary points (in their order for dir +1,
// reversed for -1) lie on each other within d; 0 when not; -1 n < 2 or a
// bad direction; -2 no a; -3 no b. maxdist: the largest nearest distance
// measured. The two are one operation under two names.
int kvnBndOnAra_13(const NSkvnfArePnt* first, const NSkvnfArePnt* a, const NSkvnfArePnt* b, int dir,
                   double d, int n, const NBptDat* pts, double* maxdist);
int kvnBndOnAra_18(const NSkvnfArePnt* first, const NSkvnfArePnt* a, const NSkvnfArePnt* b, int dir,
                   double d, int n, const NBptDat* pts, double* maxdist);
// 1 when a segment of the area polyline from a to b lies nearer than d to
// p, else 0.
int kvnE18Sub00(const NSkvnfArePnt* a, const NSkvnfArePnt* b, const double* p, double d);
// The next record of the reference shape's stretch buffer. 0; -1 none.
int kvnE13Sub00(NSkvnfShpAr* ref, NSkvnfFacBnd** recP);
