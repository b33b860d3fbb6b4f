// The sides of a pitch level that climb a wall (wall_sides.cpp).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"

namespace clm {

// A wall standing straight up is held by the scan model only where the
// scan lines across it meet it: each is a vertical stretch of its centre
// line, and the scan lines along the wall never cross it. A level's side
// climbing such a wall therefore stands on the first scan line the pitch
// pass left uncut, up to a scan pitch more than the pitch from the level
// before. Every point of the CL of `level` (type clType, points in memory)
// on a vertical stretch of the CL that lies on a scan line moves along the
// wall, towards the neighbouring scan line whose stretch at its height the
// level before covers, to where it stands the pitch (NSkvnxSwpRadA[0])
// from that level's CL: on the chord between its own stretch and the
// neighbour's at its height, the wall as the scan model holds it there.
// 3D pitch passes of a ball only; *moved (when not null): how many points
// moved. 0; -1 memory or a store read failed (the points as they were).
int WallSidesToPitch(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* inf, int level,
                     int clType, int* moved = nullptr);

// Whether the scan model holds a wall through q: a vertical stretch of
// the scan line q stands on, or of the two it stands between with q on
// their chord (the wall between them as the scan model takes it). 1 yes,
// 0 no, -1 a store read failed.
int OnScanWall(NSkvnfUnCutRegion* ucr, const double* q);

}  // namespace clm
