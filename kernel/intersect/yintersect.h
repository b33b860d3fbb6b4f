// Curve/curve intersection and the boxes of general free curves.
#pragma once

#include "kernel/base/ykernel.h"

// Box (min x, y, z, max x, y, z) of a general free curve over its range
// (range_flag 0) or over ts..te (1). 0; negative on failure.
int ykcbNx(const YCrv* crv_p, int range_flag, double ts, double te, double* box);

// Crossings of two bounded curves within tol, in the plane (dim 2) or in
// space (dim 3), at most max_num of them (ip_flag 1: the one nearest ip):
// 0 with a new YHICC list in *head_p (the caller frees it with WmFreeCn),
// 1 the curves are apart; negative on failure (*head_p null).
int yxcc00(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, const double* ip, const double* tol,
           int max_num, YHead** head_p);
