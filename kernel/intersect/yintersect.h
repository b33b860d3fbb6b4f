// Curve/curve intersection and the boxes of general free curves.
#pragma once

#include "kernel/base/ykernel.h"

// Box (min x, y, z, max x, y, z) of a general free curve over its range
// (range_flag 0) or over ts..te (1). 0; negative on failure.
int ykcbNx(const YCrv* crv_p, int range_flag, double ts, double te, double* box);
