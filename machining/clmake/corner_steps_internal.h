// The corner step of the trace CL (corner_steps.cpp): short detours of the
// CL that clear what the convex corners of nested offset levels leave
// between them.
#pragma once

#include "machining/offset/nskvn_mch.h"

namespace clm {

// Where a turn of a CL of entries examFirst to examEnd (but half-pitch
// and work CL) leaves a patch farther than half the pitch and TOLERANCE
// from every CL of the entries from segFirst on, the CL runs from the
// turn through the patch and back (points dropped with the whole tool; a
// detour that would climb or fall steeper than it runs is left). The CL
// round such a patch enclose it: one that opens towards the edge of the
// area, or towards a level not made yet, is left. 0, or a negative status
// when memory ran out.
int CornerSteps(NSkvnfCLInfHed* inf, int examFirst, int examEnd, int segFirst);

}  // namespace clm
