// uv forms of space curves lying on surfaces, the point approximation of
// curves within a chord tolerance, and the shadows of curves on the XY
// plane.
#pragma once

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// uv packet chain
// ---------------------------------------------------------------------------

// One sample of a space curve on a surface.
struct YUvPkt {
  YUvPkt* next_p;            // null at the tail and when not linked
  YUvPkt* prev_p;            // null at the head and when not linked
  double uv[3];              // u, v, 0
  double tan[3];             // du/dt, dv/dt, 0
  double t;                  // space-curve parameter
  double pnt[3];             // space-curve point at t
  int effect;                // tan: 0 not set, 1 computed, 2 estimated
  int dummy;                 // sample index of the boundary uv arrays
};
