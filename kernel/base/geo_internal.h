// Helpers shared by the elementary-geometry sources of kernel/base: failure
// reports, snap lines and small copies. Not part of the public interface.
#pragma once

#include "base/bdg.h"

// Snaps one message line when the function snaps.
inline void geoMsg(bool snap, const char* msg) {
  if (snap) BdgSnpLin(msg);
}

// Snaps a double array when the function snaps and the count is positive.
inline void geoSnapD(bool snap, const char* label, const double* v, int n, int cols) {
  if (snap && n > 0) Bdgsnp(label, "%E", v, n, cols);
}

inline void geoCopy(int n, const double* from, double* to) {
  for (int i = 0; i < n; ++i) to[i] = from[i];
}

inline void geoZero(int n, double* v) {
  for (int i = 0; i < n; ++i) v[i] = 0.0;
}
