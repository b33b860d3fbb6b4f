// Steps and helpers shared by the sources of the trimming layer and its tests.
#pragma once

#include <cstddef>

#include "kernel/base/ykernel.h"
#include "kernel/trim/ytrim.h"

// Decision of the recovery when no ray decided: votes[k] counts the targets
// that answered k (3 undecided, 4 doubtful inside, 6 doubtful outside); the
// answer k - 4 of the first k of 4, 5, 6 that holds more than 80 % of all
// votes, else 3.
int ykioP0_03(const int* votes);

// Fills a boundary datum: xyz, uv (third value 0.0), the loop and segment
// numbers from 1, the ends flag and both parameters.
void ykioP1_03(YPcbData* pcb, const double* xyz, const double* uv, int bnd_n, int seg_n,
               int ends_flag, double t_xyz, double t_uv);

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
