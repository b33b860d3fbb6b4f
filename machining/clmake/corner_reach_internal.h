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

// An MD area laid for a flat or bull-nose end has its outline narrowed by
// the radius r of the flat tip; the levels of its parts and their far
// sides follow the narrowed outline but cut its convex corners short, so
// the flat never reaches the area's corners. For every convex corner of the
// narrowed outline (the area's line as read moved in by r off both sides)
// that no CL of pth passes within tol of in plan, nor reaches past a
// removal area, the CL passing nearest to it, within reach, is run through
// it; memory taken under uid. 0; -1 memory.
int ReachMdCorners(std::int32_t uid, const NSkvnfMidGudHd* hd, NSplbfPthPts* pth, double r,
                   double tol, double reach);

}  // namespace clm
