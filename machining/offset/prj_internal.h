// Shared pieces of the projection of area shapes (not part of the public
// header).
#pragma once

#include <cstdint>

#include "driver/nskvn.h"

namespace prj {

// The closed outline of a shape: its valid points in list order, a point
// within 1e-14 of the previous kept one on every coordinate left out, and
// the last one left out when it repeats the first. *pts is a new array
// (user id uid; null when the shape has no valid point), corner the
// componentwise maximum. 0, or -1 when the array cannot be had.
int AreaOutline(const NSkvnfShpAr* shp, std::int32_t uid, double (**pts)[3], int* n,
                double corner[3]);

}  // namespace prj
