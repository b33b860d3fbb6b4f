// Common ranges and close ranges of two curves: where two curves lie on
// each other within the distance tolerance (ykcc00 family) and where they
// run within a given separation of each other (ykcc05 family).
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Common ranges
// ---------------------------------------------------------------------------

// Common ranges of two bounded curves within tol[0]: at most two pairs,
// pair k being range1[k] on crv1 and range2[k] on crv2, both running the
// same way through the common stretch. 0 found (*num_p 1 or 2); 1 none;
// -1 dim; -2 tol[0]; -9 the classification method failed; -10 memory;
// -30 a method failed; -40 a plane curve in 3D; -50 an unsupported curve.
int ykcc00(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
           YaPrmRange range2[]);

// Coincidence records of the general method, all in the caller's frame.
// One point of a curve: an end point (YCoinEndInf) or the nearest point on
// this curve of an end of the other curve (YCoinNearInf, same fields).
struct YCoinEndInf {
  std::int32_t pair_flag;  // -1 none; 0 unpaired; 1, 2 paired with 1 or 2 ends; 3 with a nearest point
  YCoinEndInf* pair_p;     // first partner on the other curve
  YCoinEndInf* pair2_p;    // second partner (pair_flag 2)
  double prm;
  double pnt[3];
  double tan[3];           // first derivative at prm
};
