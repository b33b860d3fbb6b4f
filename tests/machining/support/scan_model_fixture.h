// A small scan model built directly from its records: the scan lines of
// both directions over a surface z = f(x, y), each line one polyline of
// points `step` apart whose touch points lie on the surface and whose tool
// centres lie `lift` above them. The scan settings are those of the test
// (base, pitch, counts); the point arrays come from the memory manager so
// that the polyline store can take them over.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"

namespace scantest {

class ScanModel {
 public:
  using Surface = std::function<double(double, double)>;
  // Lines of direction 0 run along x over [lo[0], hi[0]], of direction 1
  // along y over [lo[1], hi[1]].
  ScanModel(const NSscnfCtPnSet& ss, const Surface& f, double lift, double step, const double* lo,
            const double* hi)
      : ss_(ss) {
    for (int d = 0; d < 2; ++d) {
      const int n = ss.numCtPlA[d];
      lines_[d].resize(static_cast<std::size_t>(n));
      plys_[d].resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double c = ss.basPosA[d == 0 ? 1 : 0] + i * ss.pitch;
        const int np = static_cast<int>((hi[d] - lo[d]) / step + 0.5) + 1;
        auto* pts = static_cast<NSplbfPlyLPnt*>(
            BmCAllocArea(1, np * static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt))));
        for (int j = 0; j < np; ++j) {
          const double s = lo[d] + j * step;
          const double x = d == 0 ? s : c, y = d == 0 ? c : s;
          NSplbfPlyLPnt& p = pts[j];
          p.tpntA[0] = p.cpntA[0] = x;
          p.tpntA[1] = p.cpntA[1] = y;
          p.tpntA[2] = f(x, y);
          p.cpntA[2] = p.tpntA[2] + lift;
        }
        NSscnfScnPlyL& ply = plys_[d][i];
        std::memset(&ply, 0, sizeof ply);
        ply.NPNT = np;
        ply.PNTP = pts;
        ply.SPARA = lo[d];
        ply.EPARA = hi[d];
        NSscnfScnLin& lin = lines_[d][i];
        std::memset(&lin, 0, sizeof lin);
        lin.index = i;
        lin.numPly = 1;
        lin.plyA = &ply;
      }
      sets_[d] = NSscnfScnSet{n, {0, 0}, lines_[d].data()};
      NSkvnxScnSetA[d] = &sets_[d];
    }
    NSscnxCtPnSet = &ss_;
  }
  ~ScanModel() {
    for (auto& dir : plys_) {
      for (NSscnfScnPlyL& p : dir) {
        if (p.PNTP != nullptr) BmFreeArea(p.PNTP);
      }
    }
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
  }
  NSscnfScnPlyL& ply(int d, int i) { return plys_[d][static_cast<std::size_t>(i)]; }
  NSscnfScnLin& line(int d, int i) { return lines_[d][static_cast<std::size_t>(i)]; }

 private:
  NSscnfCtPnSet ss_;
  std::vector<NSscnfScnLin> lines_[2];
  std::vector<NSscnfScnPlyL> plys_[2];
  NSscnfScnSet sets_[2]{};
};

}  // namespace scantest
