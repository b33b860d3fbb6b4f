// The crease points of a ball's passes across concave folds
// (fold_creases.cpp).
#pragma once

#include <cstdint>

#include "store/nsplb.h"

namespace clm {

// A ball's pass that crosses a concave fold of the part (a floor meeting a
// face that rises from it) steps from the centre sheet over one face to
// the sheet over the other, and the straight move between the last point
// on one and the first on the other passes above the crease of the two
// sheets, where the ball touches both faces: the material in the fold is
// left uncut. Every such move of the CL of the chain from first (points in
// memory, 3-axis ball centres) gets the point of the crease, the ball
// dropped with the whole tool where its touch turns from the one face to
// the other; where the pass climbs a wall standing straight up from the
// floor (the point on the wall stands above its own drop), the point of
// the fold below it. A point comes in only where the move passes the crease
// by more than a quarter of TOLERANCE. *added (when not null): how many
// points came in. 0; -1 memory; -2 a drop failed (the CL then as it was).
int PutFoldCreases(std::int32_t uid, NSplbfEltPPts* first, int* added = nullptr);

}  // namespace clm
