// Scan lines built directly from the scan records for the touch-line and
// posture tests: every polyline point has a tool centre C and a touch point
// T = C - r n for a given direction n.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace cmntest {

using D3 = std::array<double, 3>;

// One point of a line: coordinate along the line, z, direction T -> C, and
// the length of C - T.
struct LinePt {
  double u, z;
  D3 n;
  double r = 1.0;
};

// A scan line of direction dir (0 along x at y = cross, 1 along y at
// x = cross) holding the given polylines.
struct ScanLine {
  std::vector<std::vector<NSplbfPlyLPnt>> pts;
  std::vector<NSscnfScnPlyL> plys;
  NSscnfScnLin lin{};

  ScanLine(int dir, double cross, const std::vector<std::vector<LinePt>>& polys) {
    const int along = dir, other = 1 - dir;
    for (const auto& poly : polys) {
      std::vector<NSplbfPlyLPnt> v;
      for (const LinePt& p : poly) {
        NSplbfPlyLPnt q{};
        q.cpntA[along] = p.u;
        q.cpntA[other] = cross;
        q.cpntA[2] = p.z;
        for (int k = 0; k < 3; ++k) q.tpntA[k] = q.cpntA[k] - p.r * p.n[k];
        v.push_back(q);
      }
      pts.push_back(v);
    }
    for (auto& v : pts) {
      NSscnfScnPlyL r{};
      r.NPNT = static_cast<std::int32_t>(v.size());
      r.PNTP = v.data();
      const double big = std::numeric_limits<double>::max();
      for (int k = 0; k < 3; ++k) {
        r.BOX[2 * k] = big;
        r.BOX[2 * k + 1] = -big;
      }
      for (const NSplbfPlyLPnt& q : v) {
        for (int k = 0; k < 3; ++k) {
          r.BOX[2 * k] = std::fmin(r.BOX[2 * k], q.cpntA[k]);
          r.BOX[2 * k + 1] = std::fmax(r.BOX[2 * k + 1], q.cpntA[k]);
        }
      }
      plys.push_back(r);
    }
    lin.linAxs = dir == 0 ? 1 : 3;
    lin.nrmAxs = dir == 0 ? 4 : 1;
    lin.numPly = static_cast<std::int32_t>(plys.size());
    lin.plyA = plys.data();
  }
  ScanLine(const ScanLine&) = delete;
  ScanLine& operator=(const ScanLine&) = delete;
};

inline D3 Unit(D3 v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

}  // namespace cmntest
