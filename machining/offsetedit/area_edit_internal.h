// Shared pieces of the area editing: the reference shape of the
// face-boundary correction, the length of an offset line, and appending a
// point to a shape's list.
#pragma once

#include "driver/nskvn.h"

namespace oae {

// The area shape that the correction of shape sid follows, by the area's
// type: 1 the first work shape; 2 the area shape sid; 4 the second area
// shape; else the first area shape. Null when the area has no such shape.
NSkvnfShpAr* RefShape(NSkvnfArea* area, int sid);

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
