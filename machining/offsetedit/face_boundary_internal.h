// Shared pieces of the face-boundary correction of an offset area.
#pragma once

#include "driver/nskvn.h"

namespace oae {

// The area shape that the correction of shape sid follows, by the area's
// type: 1 the first work shape; 2 the area shape sid; 4 the second area
// shape; else the first area shape. Null when the area has no such shape.
NSkvnfShpAr* RefShape(NSkvnfArea* area, int sid);

}  // namespace oae

// The length of the shape's closed offset line: the offset points of its
// valid points along the edit chain, from the first with valid byte 1, and
// back to it (0 without one). Returns 0.
int kvnCalAraLen(const NSkvnfShpAr* shp, double* len);
