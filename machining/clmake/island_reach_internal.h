// The inner loop of a RING area for a flat or bull-nose end, slid towards
// the island as far as the tool itself reaches, and for a ball, taken
// round the island's corners (island_reach.cpp).
#pragma once

#include <cstdint>

#include "store/nsplb.h"

namespace clm {

// Drops the m probes q (each a plan position in cpntA[0..1], cpntA[2]
// below everything) with the whole tool: cpntA the tool's point, tpntA its
// touch, zchgflg 1 where it touches the part. 0, or below 0 when the drop
// failed.
using IslandDrop = int (*)(void* ctx, int m, NSplbfPlyLPnt* q);

// What the loop is laid by.
struct IslandLoopIn {
  const double (*island)[3];  // the inner loop as read, in plan (m points)
  int m;
  double flat;  // the radius of the flat tip
  double tol;   // TOLERANCE
  const double (*loop)[3];  // the loop laid by the area's lines (n points)
  int n;
};

// A RING area laid for a flat or bull-nose end is laid by the ball of the
// tool's radius touching the island grown by the flat's radius, and the
// tool is dropped at the ball's plan point. Where the face slopes up
// towards the island the ball's touch stands uphill of its centre, so the
// loop stands off the island by as much, and where the touch falls into
// the crease at the slope's foot the loop stays at the crease's ball; at
// the grown island's corners the loop turns at the mitre, off the round
// the flat reaches. Each point of the loop is slid straight towards the
// island's nearest point as far as the whole flat stays off the island
// (its centre the flat's radius from it) and the tool dropped there
// touches the part outside the island (within TOLERANCE / 4): the place
// found by halving, where the slide's end does not hold. A point already
// within the flat's radius of the island, or inside it, stays. Points slid
// round an island's corner keep the flat's radius from it, the chord
// between two of them does not: where the tool's centre run along a chord
// (the loop closed) comes nearer to a corner than both its ends, and the
// flat's radius, by more than TOLERANCE / 4, the loop's point midway
// between the two is slid as well and put between them, again until no
// chord cuts a corner (eight times at most). *out gets the loop's *count
// points (n and those put between), a point slid the tool's point as
// dropped, else as it was; memory under uid, the caller's (BmFreeArea). 0
// (*out null when nothing was slid, or a probe touches nothing); -1
// memory; -2 a drop failed.
int IslandLoop(std::int32_t uid, const IslandLoopIn& in, IslandDrop drop, void* ctx,
               double (**out)[3], int* count);

// A ball's inner loop, laid by the ball touching the island's line, runs
// from scan line to scan line: past a convex corner of the island it takes
// a chord, and the ball there touches inside the corner. Where the ball at
// a chord's middle touches inside the island by more than TOLERANCE / 2,
// with a convex corner within the chord's length of that touch that the
// balls at neither end touch (within TOLERANCE), the loop turns at the
// mitre: the legs beside the chord (from the point before it to its start,
// from the point after it back to its end), each running along the side
// of the island its balls touch, are carried on to where they meet in plan
// (within the ball's radius of the chord's ends), and the ball dropped
// there, touching the corner, comes in, unless it stands within TOLERANCE
// / 4 of the chord. The loop of in (in.flat not read) is closed from its
// last point to its first unless they coincide. *out, *numOut the loop
// with those balls put in (their tool points as dropped); memory under
// uid, the caller's (BmFreeArea). 0 (*out null when none was put in, or a
// probe touches nothing); -1 memory; -2 a drop failed.
int BallCorners(std::int32_t uid, const IslandLoopIn& in, double radius, IslandDrop drop,
                void* ctx, double (**out)[3], int* numOut);

// The whole tool of the run dropped, as the path's points are (the
// touching tool's drop, thinner by TOLERANCE / 4 at a wall's top edge): an
// IslandDrop whose ctx is ignored.
int DropRunTool(void* ctx, int m, NSplbfPlyLPnt* q);

}  // namespace clm
