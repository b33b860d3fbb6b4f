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
// detour that would climb or fall steeper than it runs is left, but on a
// wall standing straight up that ucr, when given, holds through every
// point of the detour it runs in the wall's plane; a turn whose two
// directions span no plane of the ground beside it, as one spread over a
// fold, is looked at again in the plane of the ground on its outer side,
// where the tool dropped there stands). The CL
// round such a patch enclose it: one that opens towards the edge of the
// area, or towards a level not made yet, is left. 0, or a negative status
// when memory ran out.
int CornerSteps(NSkvnfCLInfHed* inf, int examFirst, int examEnd, int segFirst,
                NSkvnfUnCutRegion* ucr = nullptr);

// A segment of a CL near a turn in the turn's frame (along the outer
// bisector, across it, off the plane), with the CL info entry it is from.
struct CornerSeg {
  double a[3];
  double b[3];
  int entry;
};

// Distance of the in-plane point (u, v, 0) from segment s.
double CornerSegDistance(const CornerSeg& s, double u, double v);

// The least distance of (u, v, 0) from segs[0 .. n - 1] (1.0e9 when there
// are none); or, where a segment lies within `near` of it, that segment's
// distance (then at most near, and no less than the least): a caller that
// asks only whether the point lies farther than near from every segment
// gets the same answer either way. The search starts at segment *last
// (grid points asked one after the other lie side by side) and sets it to
// the segment found within near.
double CornerNearest(const CornerSeg* segs, int n, double u, double v, double near, int* last);

}  // namespace clm
