// The crease points of a ball's passes across concave folds
// (fold_creases.cpp).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"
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
// the other (across a wall standing straight up between the two, at the
// wall's foot, and first at its top where the move down off the top edge
// passes below it); where the pass climbs a wall standing
// straight up from the floor (the point on the wall stands above its own
// drop), the point of the fold below it; where a point off its drop
// stands on no such wall (its pass holds it off a steep face's sheet, as
// chords across the face's curve do), the crease of the face its drop
// touches. A point comes in only where the move passes the crease by more
// than a quarter of TOLERANCE.
// Where a pass runs along such a fold (the ball touching both faces; at
// the foot of a wall standing straight up a point may stand within
// TOLERANCE inside the wall's centre sheet, its own drop landing on what
// the wall holds up) and leaves it onto one face, the other face's foot
// beyond is left to the pass beside it, which comes into the fold farther
// on: the run's end is carried on along the fold, up to 1.5 pitches
// (NSkvnxPthPit; none without a pitch), until it comes within half the
// pitch of another pass that cuts that foot (in the fold, or on the face
// the run's end leaves behind), and back; with bounds (the area's,
// mch::CopyBounds), no farther than the fold's touch points (the 2D
// offset's: its centres) stay inside the area. A pass that crosses such a
// fold at a slant leaves the foot of each face on one side of its crossing
// to the pass beside it: it is carried so from its crossing both ways.
// *added (when not null): how many points came in. 0; -1 memory; -2 a
// drop failed (the element path then as it was).
int PutFoldCreases(std::int32_t uid, NSplbfEltPPts* first, const NSkvnfCntBnd* bounds = nullptr,
                   int* added = nullptr);

}  // namespace clm
