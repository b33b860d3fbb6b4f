// Shared pieces of the mesh grid files: the offset of a
// surface point along its normal, the distance of a point from a chord,
// and lists taken from the pipeline's work page.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"

// p moved by d along the unit normal n.
inline void mgOffset(const double* p, const double* n, double d, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = p[i] + d * n[i];
}

// The offsets a check takes for ofsdir: +ofsval for 1 and 3, -ofsval for 2
// and 3, none (0) otherwise. Returns how many of ds are set.
inline int mgOffsetSides(int ofsdir, double ofsval, double* ds) {
  int k = 0;
  if (ofsdir == 1 || ofsdir == 3) ds[k++] = ofsval;
  if (ofsdir == 2 || ofsdir == 3) ds[k++] = -ofsval;
  if (k == 0) ds[k++] = 0.0;
  return k;
}

// Distance of M from the line through A and B (from A when they coincide).
inline double mgChordDev(const double* A, const double* M, const double* B) {
  double b[3], m[3], c[3];
  zqvt01(3, B, A, b);
  zqvt01(3, M, A, m);
  const double bl = std::sqrt(zqDot(3, b, b));
  if (!(bl > 0.0)) return std::sqrt(zqDot(3, m, m));
  zqVecCross(m, b, c);
  return std::sqrt(zqDot(3, c, c)) / bl;
}

// n doubles from the work page (null when n is not above 0 or no room).
inline double* mgTakeList(void* page, std::int64_t n) {
  if (n < 1 || n > INT32_MAX / 8) return nullptr;
  return static_cast<double*>(BmAllocVsgAry(page, n, 8));
}

// Snaps a parameter list five values to a line ("   %12.6f" each).
void mgSnpList(const double* list, std::int32_t n);
