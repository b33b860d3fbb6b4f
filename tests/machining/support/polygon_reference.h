// Plain references of the clipping tests: whether the scan module's polygon
// in/out judgement answers right on the unit square, and the winding number
// of a point.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "scan/nsscn.h"

namespace polyref {

using P = std::array<double, 3>;
using Pts = std::vector<P>;

// The clipping judges points with the scan module's in/out operation; the
// tests that need it assert first that it finds the centre of the unit
// square inside, so that a wrong judgement fails them rather than their
// clipping checks alone.
inline bool InOutAvailable() {
  const double sq[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const double p[3] = {0.5, 0.5, 0};
  int io = -1;
  double edge[6];
  return NSscnJdgInOut(p, 3, 4, sq, 0.01, &io, edge) == 0 && io == 1;
}

// Winding number of p in XY about the closed polygon (last point = first).
inline int Winding(const P& p, const Pts& poly) {
  int w = 0;
  for (std::size_t j = 0; j + 1 < poly.size(); ++j) {
    const P& a = poly[j];
    const P& b = poly[j + 1];
    const double c = (b[0] - a[0]) * (p[1] - a[1]) - (p[0] - a[0]) * (b[1] - a[1]);
    if (a[1] <= p[1] && b[1] > p[1] && c > 0) ++w;
    if (a[1] > p[1] && b[1] <= p[1] && c < 0) --w;
  }
  return w;
}

// 1 when the segments a-b and c-d cross properly in XY, else 0.
inline int Crosses(const double* a, const double* b, const double* c, const double* d) {
  auto orient = [](const double* p, const double* q, const double* r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0)) ? 1 : 0;
}

}  // namespace polyref
