// The sides of a pitch level that climb a wall, and the corners of a
// level between two walls (wall_sides.cpp).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"

namespace clm {

// A wall standing straight up is held by the scan model only where the
// scan lines across it meet it: each is a vertical stretch of its centre
// line, and the scan lines along the wall never cross it. A level's side
// climbing such a wall therefore stands on the first scan line the pitch
// pass left uncut, up to a scan pitch more than the pitch from the level
// before, and its corners are cut by chords between scan lines. Every
// point of the CL of `level` (type clType, points in memory) beside a
// segment that climbs or falls, where the scan model holds a wall through
// it (see OnScanWall) and the stretch at its height of one neighbouring
// scan line lies within the pitch (NSkvnxSwpRadA[0]) of the CL of the
// level before, moves along the wall towards that stretch, on their chord
// (the wall as the scan model takes it), as far as the pitch from the
// level before holds. 3D pitch passes of a ball only; *moved (when not
// null): how many points moved. 0; -1 memory or a store read failed (the
// paths moved before it stay moved, the rest as they were).
int WallSidesToPitch(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* inf, int level,
                     int clType, int* moved = nullptr);

// Whether the scan model holds a wall through q: a vertical stretch of
// the scan line q stands on, or of the two it stands between with q on
// their chord (the wall between them as the scan model takes it). A
// stretch is a run of a scan line's centres at one plan position (within
// DISTANCE) that rises by a scan pitch or more. 1 yes, 0 no, -1 a store
// read failed.
int OnScanWall(NSkvnfUnCutRegion* ucr, const double* q);

// A level whose points the trace takes on the scan lines meets a crease of
// the ball's centre surface that runs between scan lines (two walls
// meeting in a corner no rounder than the ball, where the ball touches
// both) only by the chord from the last point on one wall to the first on
// the other, and the ball on that chord stands off the corner: on a
// concave crease what it leaves grows with its distance from the crease,
// not with its square as on open ground. Every segment of the CL of
// `level` (type clType, points in memory) between two level runs (their
// points at one height within DISTANCE), its ends on walls the scan model
// holds (OnScanWall), whose runs carried on past its ends meet within a
// scan pitch of both ends ahead of them, where the ball dropped five
// TOLERANCEs on past the meeting along either run rests above the level by
// more than TOLERANCE (the runs' faces each stop the other there), gets a
// point put in at the level's height: the place nearest the meeting, back
// along the corner's bisector towards the segment (32 places up to it),
// where the ball dropped rests no higher than a quarter TOLERANCE above
// the level (the mesh's facets stand off a concave face by up to its
// tolerance). None where no such place fits. Ball ends, and flat and
// bull-nose ends upright (3-axis), whose levels are laid for the ball of
// their radius and whose flank cuts the corner where that ball touches it
// (the ball is what is dropped); *put (when not null): how many points. 0;
// -1 memory.
int WallCorners(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* inf, int level,
                int clType, int* put = nullptr);

}  // namespace clm
