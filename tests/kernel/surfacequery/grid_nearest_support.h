// Brute-force nearest point on a base surface through the kernel's own
// evaluation: a parameter grid over a rectangle, its best point refined by
// a pattern search that halves its step (u free, v kept in the rectangle).
#pragma once

#include <cmath>

#include "kernel/base/yeval.h"

namespace gridnear {

inline double Dist(const YBsrf* b, const double* p, double u, double v) {
  const double uv[2] = {u, v};
  double val[3];
  yvsf13(b, uv, 0, -1, -1, val);
  return std::sqrt((val[0] - p[0]) * (val[0] - p[0]) + (val[1] - p[1]) * (val[1] - p[1]) +
                   (val[2] - p[2]) * (val[2] - p[2]));
}

// Distance of the nearest point over u0..u1 x v0..v1 (nu x nv grid cells).
inline double Nearest(const YBsrf* b, const double* p, double u0, double u1, int nu, double v0,
                      double v1, int nv) {
  double best = 1e300, bu = u0, bv = v0;
  for (int iu = 0; iu <= nu; ++iu) {
    for (int iv = 0; iv <= nv; ++iv) {
      const double u = u0 + (u1 - u0) * iu / nu, v = v0 + (v1 - v0) * iv / nv;
      const double d = Dist(b, p, u, v);
      if (d < best) {
        best = d;
        bu = u;
        bv = v;
      }
    }
  }
  for (double st = 0.5 * std::fmin((u1 - u0) / nu, (v1 - v0) / nv); st > 1e-11;) {
    bool moved = false;
    for (int a = -1; a <= 1; ++a) {
      for (int e = -1; e <= 1; ++e) {
        const double v = std::fmin(std::fmax(bv + e * st, v0), v1);
        const double d = Dist(b, p, bu + a * st, v);
        if (d < best) {
          best = d;
          bu += a * st;
          bv = v;
          moved = true;
        }
      }
    }
    if (!moved) st *= 0.5;
  }
  return best;
}

}  // namespace gridnear
