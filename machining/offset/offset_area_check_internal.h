// Steps of the offset outline check (not part of the public header). They
// live in a namespace of their own: the edited-area check of the offset
// editing has helpers of the same names.
#pragma once

#include "machining/offset/nskvn_mch.h"

namespace ofschk {

// Makes clp a work CL point at the tool centre of the cut point cp (point
// info type 1, no links, all else cleared). 0.
int kvnCOASub00(NSkvnfCLPoint* clp, const NSkvnfArePnt* cp);
// The scan infos (lower, upper x line; lower, upper y line) of the cell
// holding the step from F to C. 0; 1 F's line outside the grid; 2 C's line
// outside the grid; 3 the points lie more than one scan line apart.
int kvnCOASub01(NSkvnfScnInf* infA, const NSkvnfArePnt* F, const NSkvnfArePnt* C);

}  // namespace ofschk
