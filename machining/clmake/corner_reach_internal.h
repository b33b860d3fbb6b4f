// Pass ends carried into the convex corners of a GUIDE area's outline
// (corner_reach.cpp).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"
#include "store/nsplb.h"

namespace clm {

// The passes of a GUIDE area run along its guide and stop where they meet
// the outline, so the corners of the outline lie beyond the last pass near
// them, or between the ends of two passes: the tool never goes where its
// whole end could reach. loop holds the tool centres of the outline (n
// points, closed implicitly; the area's assist line, whose convex corners
// were put back where the tool touches the vertex). For every convex
// corner of it that no CL of the chain from first passes within TOLERANCE,
// the CL end nearest to it along the loop (one lying on the loop, at most
// `reach` from the corner along it, with no other corner between) is
// carried along the loop to the corner, the points dropped with the whole
// tool; memory taken under uid. 0; -1 memory; below -1 the drop failed.
int ReachLoopCorners(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                     double reach);

}  // namespace clm
