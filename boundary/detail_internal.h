// Small vector helpers shared by the detail calculation of the boundary
// lines.
#pragma once

#include <cmath>

namespace bnddtl {

inline double Dist2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}
// u = unit(b - a); zero for coincident points.
inline void Unit(const double* a, const double* b, double* u) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int x = 0; x < 3; ++x) u[x] = l > 0.0 ? d[x] / l : 0.0;
}

}  // namespace bnddtl
