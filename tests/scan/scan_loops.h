// Polygons for the in/out and loop-cutting tests: x-monotone polygons with
// collinear runs and vertices on grid lines, a loop-line header built from
// polygons, and a plain winding-number reference.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace scnloop {

using P2 = std::array<double, 2>;
using Poly = std::vector<P2>;

// Squared distance from p to the segment a-b.
inline double SqDistSeg(const P2& p, const P2& a, const P2& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0.0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
  return ex * ex + ey * ey;
}

// Winding number of the closed polygon around p (p not on the boundary).
inline int Winding(const Poly& poly, const P2& p) {
  int w = 0;
  const std::size_t n = poly.size();
  for (std::size_t k = 0; k < n; ++k) {
    const P2& a = poly[k];
    const P2& b = poly[(k + 1) % n];
    const double side = (b[0] - a[0]) * (p[1] - a[1]) - (p[0] - a[0]) * (b[1] - a[1]);
    if (a[1] <= p[1]) {
      if (b[1] > p[1] && side > 0) ++w;
    } else if (b[1] <= p[1] && side < 0) {
      --w;
    }
  }
  return w;
}

// The first edge (index of its start) within tol of p, or -1.
inline int FirstNearEdge(const Poly& poly, const P2& p, double tol) {
  for (std::size_t k = 0; k < poly.size(); ++k) {
    if (SqDistSeg(p, poly[k], poly[(k + 1) % poly.size()]) < tol * tol) return static_cast<int>(k);
  }
  return -1;
}

inline double MinDist(const Poly& poly, const P2& p) {
  double d = 1e300;
  for (std::size_t k = 0; k < poly.size(); ++k)
    d = std::fmin(d, SqDistSeg(p, poly[k], poly[(k + 1) % poly.size()]));
  return std::sqrt(d);
}

// An x-monotone polygon over columns 0..w: bottom chain through (x, -lo[x])
// left to right, top chain through (x, hi[x]) right to left. Integer
// heights give axis-parallel edges, collinear runs and vertices on the grid
// lines; convex gives a convex polygon (parabolic chains, with one collinear
// run inserted on each).
inline Poly MonotonePolygon(std::mt19937& rng, int w, bool convex) {
  std::vector<double> hi(static_cast<std::size_t>(w + 1)), lo(hi.size());
  std::uniform_int_distribution<int> h(1, 6);
  for (int x = 0; x <= w; ++x) {
    if (convex) {
      const double c = x - w / 2.0;
      hi[static_cast<std::size_t>(x)] = 8.0 - 0.3 * c * c;
      lo[static_cast<std::size_t>(x)] = 4.0 - 0.2 * c * c;
    } else {
      hi[static_cast<std::size_t>(x)] = h(rng);
      lo[static_cast<std::size_t>(x)] = h(rng) - 1;
    }
  }
  if (!convex) {
    // Collinear runs: equal heights and an arithmetic step.
    hi[1] = hi[0];
    if (w >= 4) hi[4] = 2 * hi[3] - hi[2];
    if (hi[4] < 1) hi[4] = hi[3] = hi[2];
  }
  Poly p;
  for (int x = 0; x <= w; ++x) {
    p.push_back({static_cast<double>(x), -lo[static_cast<std::size_t>(x)]});
    if (convex && x == 1) p.push_back({1.5, -(lo[1] + lo[2]) / 2});
  }
  for (int x = w; x >= 0; --x) {
    p.push_back({static_cast<double>(x), hi[static_cast<std::size_t>(x)]});
    if (convex && x == 2) p.push_back({1.5, (hi[1] + hi[2]) / 2});
  }
  return p;
}

// A loop-line header over polygons; the points live in this object.
struct LoopHeader {
  NSscnfLopHed h{};
  std::vector<NSplbfPlyLPnt> pts;
  std::vector<NSscnfLopEnd> ends;
  std::vector<std::int32_t> ord;
  std::vector<NSscnfLopLin> lops;
  explicit LoopHeader(const std::vector<Poly>& polys) {
    std::size_t total = 0;
    for (const Poly& p : polys) total += p.size();
    pts.resize(total);
    ends.resize(total);
    std::size_t k = 0;
    for (const Poly& p : polys) {
      lops.push_back({static_cast<std::int32_t>(p.size()), static_cast<std::int32_t>(k)});
      for (const P2& q : p) {
        pts[k] = NSplbfPlyLPnt{};
        pts[k].cpntA[0] = q[0];
        pts[k].cpntA[1] = q[1];
        ends[k].pntSP = &pts[k];
        // The order list runs backwards through the end points, so that
        // the test sees the indirection.
        ord.push_back(static_cast<std::int32_t>(k));
        ++k;
      }
    }
    // Reverse the end-point list and point the order list at the new places.
    for (std::size_t i = 0; i < total; ++i) ends[i].pntSP = &pts[total - 1 - i];
    for (std::size_t i = 0; i < total; ++i) ord[i] = static_cast<std::int32_t>(total - 1 - i);
    h.numLop = static_cast<std::int32_t>(polys.size());
    h.lopA = lops.data();
    h.ordA = ord.data();
    h.ordArea = h.ordPos = static_cast<std::int32_t>(total);
    h.endA = ends.data();
  }
};

}  // namespace scnloop
