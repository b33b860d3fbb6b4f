// The parts of the point boxes of mch_helpers.h that only the offset
// sources use: a fold of points into a box through the kept tree, and the
// release of what the boxes and a region keep; the shapes that bound an
// area's contacts.
#pragma once

#include "machining/offset/mch_helpers.h"

namespace mch {

// b (minimum x, y, z, then maximum) folded with points a..e of the n
// points at base (stride bytes apart), through x: made for them, or made
// again when x was made for other points. False without memory, b then
// unchanged.
bool PtBoxesFold(PtBoxes* x, const char* base, std::int64_t stride, int n, int a, int e,
                 double* b);
// Frees what x holds.
void PtBoxesFree(PtBoxes* x);

// Frees what the region keeps.
void ClpBoxesFree(NSkvnfUnCutRegion* ucr);

// The shapes that bound the contacts of area in plan, by its type: a RECT
// area's four sides, a GUIDE area's outline (its second shape; the first
// is the guide line), and the closed shapes of the others (a RING's
// islands and an MD area's removal areas among them), into out (room for
// area->numshp). False when a shape the type needs is missing or has no
// segment.
bool AreaBounds(const NSkvnfArea* area, AreaBound* out, int* num);
}  // namespace mch
