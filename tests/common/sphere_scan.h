// A scan model of a sphere cap built directly from the scan records: a
// sphere of radius rs about the origin under a ball tool of radius rt, so
// that every tool centre C lies on the sphere of radius rs + rt and the
// touch point is T = C rs / (rs + rt). Lines of both directions cover
// [-half, half] at the given pitch; their polylines are filed in the
// polyline store (type 2, group 1), as the path output stage finds them.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace cmntest {

struct SphereScan {
  double rs, rt, half, pitch;
  int n;  // lines per direction
  NSscnfCtPnSet cp{};
  std::vector<NSscnfScnLin> lines[2];
  std::vector<NSscnfScnPlyL> plys[2];
  NSscnfScnSet sets[2]{};
  NSscnfScnSet* pair[2]{};
  int putStatus = 0;

  SphereScan(double rs_, double rt_, double half_, double pitch_, double step)
      : rs(rs_), rt(rt_), half(half_), pitch(pitch_) {
    n = static_cast<int>(std::lround(2 * half / pitch)) + 1;
    cp.basPosA[0] = cp.basPosA[1] = -half;
    cp.pitch = pitch;
    cp.numCtPlA[0] = cp.numCtPlA[1] = n;
    const double rho = rs + rt;
    const int m = static_cast<int>(std::lround(2 * (half + pitch) / step)) + 1;
    for (int d = 0; d < 2; ++d) {
      lines[d].resize(static_cast<std::size_t>(n));
      plys[d].resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double cross = -half + i * pitch;
        auto* pts = static_cast<NSplbfPlyLPnt*>(
            BmCAllocArea(1, m * static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt))));
        NSscnfScnPlyL& ply = plys[d][i];
        const double big = std::numeric_limits<double>::max();
        for (int k = 0; k < 3; ++k) ply.BOX[2 * k] = big, ply.BOX[2 * k + 1] = -big;
        for (int j = 0; j < m; ++j) {
          const double u = -(half + pitch) + j * step;
          NSplbfPlyLPnt& p = pts[j];
          p.cpntA[d] = u;
          p.cpntA[1 - d] = cross;
          p.cpntA[2] = std::sqrt(rho * rho - u * u - cross * cross);
          for (int k = 0; k < 3; ++k) {
            p.tpntA[k] = p.cpntA[k] * rs / rho;
            ply.BOX[2 * k] = std::fmin(ply.BOX[2 * k], p.cpntA[k]);
            ply.BOX[2 * k + 1] = std::fmax(ply.BOX[2 * k + 1], p.cpntA[k]);
          }
        }
        ply.NPNT = m;
        ply.PNTP = pts;
        ply.SPARA = pts[0].cpntA[d];
        ply.EPARA = pts[m - 1].cpntA[d];
        const int st = NSplbIofPlPtA(2, 1, 1, &ply);
        if (st != 0 && putStatus == 0) putStatus = st;
        NSscnfScnLin& l = lines[d][i];
        l.index = i;
        l.linAxs = d == 0 ? 1 : 3;
        l.nrmAxs = d == 0 ? 4 : 1;
        l.numPly = 1;
        l.plyA = &ply;
      }
      sets[d].numScnLin = n;
      sets[d].scnLinA = lines[d].data();
      pair[d] = &sets[d];
    }
  }
  SphereScan(const SphereScan&) = delete;
  SphereScan& operator=(const SphereScan&) = delete;

  // Lines whose points are in memory now.
  int Loaded() const {
    int k = 0;
    for (const auto& v : plys) {
      for (const NSscnfScnPlyL& p : v) k += p.PNTP != nullptr ? 1 : 0;
    }
    return k;
  }

  // A tool centre over (x, y).
  NSplbfPlyLPnt At(double x, double y) const {
    NSplbfPlyLPnt p{};
    const double rho = rs + rt;
    p.cpntA[0] = x;
    p.cpntA[1] = y;
    p.cpntA[2] = std::sqrt(rho * rho - x * x - y * y);
    return p;
  }
};

// The sphere of the posture tests: radius 50 under a ball of radius 5,
// lines 0.5 apart over [-10, 10], points 0.1 apart along them; its grid
// becomes the run's cut-plane set.
inline std::unique_ptr<SphereScan> PostureSphere() {
  auto s = std::make_unique<SphereScan>(50, 5, 10, 0.5, 0.1);
  EXPECT_EQ(s->putStatus, 0);
  NSscnxCtPnSet = &s->cp;
  return s;
}

}  // namespace cmntest
