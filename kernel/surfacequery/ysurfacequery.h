// Point queries on surfaces.
#pragma once

#include "kernel/base/ykernel.h"

// The uv of a point lying on the base surface and its in/out flag *uvio_p.
// 0 inverted; 1 the point is not on the surface within tol[0] (uv the best
// found); negative on failure.
int yvsp01(const YBsrf* bsrf_p, const double* pnt, const double* tol, double* uv,
           int* uvio_p);
// The uv of a point on the trimmed surface, folded into its periodic range.
// 0; positive when not found; negative on failure (-10 memory).
int yvsp00(const YSrf* srf, const double* point, const double* tol, double* uv);
