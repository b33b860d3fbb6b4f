// Points along the partition lines of the MD mode, shared by the near-point
// search and the check of divided areas (not part of the public header).
#pragma once

#include "machining/offset/nskvn_mch.h"

namespace mch {

// The shape's points (input layout, thinned when thin is 1) divided from the
// first to the last point, by width (divType 1) or into num points (2). The
// array is the caller's (null with *cnt 0 when no point results). 0; -1 the
// shape gives no points; -2 the division failed.
int DivShpLine(NSkvnfShpAr* shp, int thin, int divType, int num, double width,
               NSkvnfDivPnt** div, int* cnt);

}  // namespace mch
