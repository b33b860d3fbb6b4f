// The corner step of the trace CL (corner_steps.cpp): short CL that clear
// what the convex corners of nested offset levels leave between them.
#pragma once

#include "machining/offset/nskvn_mch.h"
#include "store/nsplb.h"

namespace clm {

// Where a turn of a CL of entries examFirst to examEnd (but half-pitch
// and work CL) leaves a patch farther than half the pitch and TOLERANCE
// from every CL of the entries from segFirst on, a half-pitch CL of the
// level runs from the turn through the patch. The CL round such a patch
// enclose it: one that opens towards the edge of the area, or towards a
// level not made yet, is left. 0, or a negative status when a CL could not
// be made.
int CornerSteps(NSplbfPthPts* pth, NSkvnfCLInfHed** clInfP, int level, int examFirst,
                int examEnd, int segFirst);

}  // namespace clm
