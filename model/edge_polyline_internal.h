// Helpers shared by the boundary-edge polyline files: small vector
// arithmetic, the start box, and the point arrays (one spare point) that
// every step makes and links. Internal to model/edge_polyline*.cpp and
// model/boundary_loops.cpp.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

namespace eply {


// The polyline's box at its start values.
inline void BoxStart(PlyLin* ply) {
  for (int i = 0; i < 3; ++i) {
    ply->boxmin[i] = DBL_MAX;
    ply->boxmax[i] = -DBL_MAX;
  }
}
inline void BoxTake(PlyLin* ply, const double* p) {
  for (int i = 0; i < 3; ++i) {
    ply->boxmin[i] = std::fmin(ply->boxmin[i], p[i]);
    ply->boxmax[i] = std::fmax(ply->boxmax[i], p[i]);
  }
}

// A zero-filled point array with room for n + 1 points; null when the
// memory manager has none (or n is out of reach).
PLinData* NewPoints(std::int32_t uid, std::int64_t n);
// Links points 0 .. n - 1 of a to their neighbours.
void Link(PLinData* a, std::int32_t n);
// The kept points (keep[i] 1) copied in order into a new array that
// replaces the polyline's, which is released. 0; -1 memory (unchanged).
int Rebuild(std::int32_t uid, const std::int32_t* keep, PlyLin* ply);

// The faces named by lrflg.
inline bool HasLeft(int lrflg) { return lrflg == 1 || lrflg == 3; }
inline bool HasRight(int lrflg) { return lrflg == 2 || lrflg == 3; }

// The offset flag of the parameter tolerances for an edge's offset kind.
inline int PrmOfs(int ofsdir) { return ofsdir == 1 ? 0 : ofsdir == 2 ? 1 : ofsdir == 3 ? 2 : 3; }

}  // namespace eply
