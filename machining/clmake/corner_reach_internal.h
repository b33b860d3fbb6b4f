// Passes carried into the corners no pass of a GUIDE area reaches: the
// convex corners of its outline and the corners of the floor where the
// feet of two faces meet (corner_reach.cpp).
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

// The levels of an MD area's parts laid for a ball of radius R end where
// they meet the offset line of the area's outline, whose corners the
// smoothing cuts by chords: the level beside a convex corner (as the half-
// pitch level by the outline) stops short of it and leaves material in
// the corner. For every convex corner of the area's line, outside the
// removal areas, the tool centre touching it (the corner moved by the
// offset of the touches beside it, where those on either side agree) is
// put into the CL passing nearest to it, within reach and not already
// within tol of it; memory taken under uid. 0; -1 memory.
int ReachMdBallCorners(std::int32_t uid, const NSkvnfMidGudHd* hd, NSplbfPthPts* pth, double R,
                       double tol, double reach);

// The passes are laid for the ball of the tool's radius, which reaches no
// farther into a corner of the floor, where the feet of two faces meet,
// than its passes round it; the flat of a flat or bull-nose end reaches
// the whole flat farther and leaves the corner uncut. Where a pass runs
// along the foot of a face (its points resting on the floor, the tool
// touching the face) and the run ends, the whole tool is slid on along
// the foot, up to `reach`, until a second face stops it; where that face
// turns from the first by 30 degrees at least, the place lies inside the
// loop (the tool centres of the outline, n points) and no CL of the chain
// from first passes within TOLERANCE of it or of the foot midway between
// the run's end and it (a pass reaching the corner along the other foot,
// or across the floor, leaves that foot uncut), it is a corner the foot
// leads to unreached. Each such corner is visited once along each foot,
// from the run end nearest to it along that foot: the point of the run's
// end is followed by the tool dropped at the corner and by the run's end
// again. Upright flat and bull-nose ends only (3-axis paths); memory under
// uid. 0; -1 memory; -2 a drop failed.
int ReachFootCorners(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                     double reach);

// A pass of a flat or bull-nose end that meets a face rising from its
// ground touches the face's foot with its rim at one place (a point of the
// pass, or, where its points step over it, the place on the move where the
// tool leaves the ground); where the foot curves away in plan (round a
// boss or a dome) the floor along it between two passes' places keeps a
// cusp the flat could cut. From each such place
// the whole tool is carried along the foot both ways, in steps of `step`,
// until a CL on the same ground comes within half a step of it, a second
// face stops it, it leaves the loop (the tool centres of the outline, n
// points) or `reach` is walked, and back. Upright flat and bull-nose ends
// only (3-axis paths); memory under uid. 0; -1 memory; -2 a drop failed.
int ReachFootGaps(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                  double step, double reach);

}  // namespace clm
