// Distance of a point from one segment of an outline, in the plane (dim 2)
// or in space (dim 3), as the undercut checks and the area distance
// services measure it: lengths below 1e-14 count as 0, and the foot is
// clamped to the segment's ends.
#pragma once

#include <cmath>

namespace kvnseg {

// Distance of p from segment s-e and the nearest point (all three
// coordinates; in the plane its z follows the segment's slope).
inline double Dist(const double* s, const double* e, const double* p, int dim, double* near) {
  double u[3] = {0, 0, 0}, w[3] = {0, 0, 0};
  double L = 0.0, lv = 0.0, le = 0.0;
  for (int k = 0; k < dim; ++k) {
    u[k] = e[k] - s[k];
    w[k] = p[k] - s[k];
    L += u[k] * u[k];
    lv += w[k] * w[k];
    le += (p[k] - e[k]) * (p[k] - e[k]);
  }
  L = std::sqrt(L);
  lv = std::sqrt(lv);
  le = std::sqrt(le);
  if (L < 1e-14) L = 0.0;
  if (lv < 1e-14) lv = 0.0;
  if (le < 1e-14) le = 0.0;
  double c = 0.0;
  for (int k = 0; k < dim; ++k) {
    u[k] = L > 0.0 ? u[k] / L : 0.0;
    w[k] = lv > 0.0 ? w[k] / lv : 0.0;
    c += u[k] * w[k];
  }
  if (c > 1.0) c = 1.0;
  if (c <= 0.0) {
    for (int k = 0; k < 3; ++k) near[k] = s[k];
    return lv;
  }
  const double a = c * lv;
  if (a < L) {
    for (int k = 0; k < dim; ++k) near[k] = s[k] + u[k] * a;
    if (dim == 2) near[2] = s[2] + (e[2] - s[2]) / L * a;
    return lv * std::sqrt(1.0 - c * c);
  }
  for (int k = 0; k < 3; ++k) near[k] = e[k];
  return le;
}

}  // namespace kvnseg
