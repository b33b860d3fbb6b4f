// Shared pieces of the parameter-area operations: the fixed tolerance pair,
// uv boxes (umin, vmin, umax, vmax), clamping to a base range and storing.
#pragma once

#include <algorithm>

#include "base/bdg.h"
#include "kernel/base/ykernel.h"

namespace parea {

// Distance 0.01 and angle 0.00026179994 rad.
inline constexpr double kAreaTol[2] = {0.01, 0.00026179994};

inline void EmptyUv(double* b) {
  b[0] = b[1] = 1.0e50;
  b[2] = b[3] = -1.0e50;
}

inline void UnionUv(double* b, const double* add) {
  b[0] = std::min(b[0], add[0]);
  b[1] = std::min(b[1], add[1]);
  b[2] = std::max(b[2], add[2]);
  b[3] = std::max(b[3], add[3]);
}

// Clamps the uv box to the bounded ends of the ranges tu, tv (bound states
// st_u, st_v: 0 both, 1 no upper, 2 no lower, 3 neither).
inline void ClampUv(double* box, const double* tu, const double* tv, int st_u, int st_v) {
  const bool lo_u = st_u == 0 || st_u == 1, hi_u = st_u == 0 || st_u == 2;
  const bool lo_v = st_v == 0 || st_v == 1, hi_v = st_v == 0 || st_v == 2;
  if (lo_u && box[0] < tu[0]) box[0] = tu[0];
  if (hi_u && box[2] > tu[1]) box[2] = tu[1];
  if (lo_v && box[1] < tv[0]) box[1] = tv[0];
  if (hi_v && box[3] > tv[1]) box[3] = tv[1];
}

// Stores the box as su..eu, sv..ev, each pair in increasing order.
inline void StoreUv(YParea* pa, const double* box, bool snap) {
  pa->su = box[0];
  pa->eu = box[2];
  pa->sv = box[1];
  pa->ev = box[3];
  if (pa->eu < pa->su) {
    if (snap) BdgSnpLin("** PAREA u方向の大小逆転防止 **");
    std::swap(pa->su, pa->eu);
  }
  if (pa->ev < pa->sv) {
    if (snap) BdgSnpLin("** PAREA v方向の大小逆転防止 **");
    std::swap(pa->sv, pa->ev);
  }
}

}  // namespace parea
