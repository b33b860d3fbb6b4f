// Helpers shared by the boundary-box and dissection sources of this folder.
#pragma once

#include <cstddef>

#include "kernel/trim/ytrim.h"

namespace trim {

constexpr double kBoxOpen = 1.0e50;

// Empty uv box: minima 1.0e50, maxima -1.0e50.
inline void EmptyUv(double* box) {
  box[0] = box[1] = kBoxOpen;
  box[2] = box[3] = -kBoxOpen;
}
// box grows by add (both uv boxes).
inline void UnionUv(double* box, const double* add) {
  for (int k = 0; k < 2; ++k) {
    if (add[k] < box[k]) box[k] = add[k];
    if (add[k + 2] > box[k + 2]) box[k + 2] = add[k + 2];
  }
}
// box of the two uv points a and b.
inline void PairUv(const double* a, const double* b, double* box) {
  for (int k = 0; k < 2; ++k) {
    box[k] = a[k] < b[k] ? a[k] : b[k];
    box[k + 2] = a[k] < b[k] ? b[k] : a[k];
  }
}

// One zero-filled work area of size bytes; null (with msg snapped when
// snap and the failure reported) when none can be had.
void* NewRecord(std::size_t size, bool snap, const char* msg);

// Frees one loop record with its segment ring. 0; -9 a release failed.
int FreeLoopRecord(CBOUNDARY_DATA* cbd);

}  // namespace trim
