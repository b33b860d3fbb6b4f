// Scan models built directly for the tests of the guide-line services: the
// scan settings and the two scan sets over a height function, each scan
// line holding polylines over given stretches, points at a fixed spacing
// carrying known ids, tool-centre z from the function and the contact
// point a fixed offset below.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace scnmdl {

using Height = std::function<double(double x, double y)>;

// A stretch [lo, hi] along a scan line covered by one polyline.
struct Stretch {
  double lo, hi;
};

constexpr double kContactDrop = 2.5;  // contact point: tool centre minus this in z

// Figure id of point k of polyline p on line j of direction d.
inline std::int32_t PointId(int d, int j, int p, int k) { return 100000 * (d + 1) + 1000 * j + 100 * p + k; }

struct ScanModel {
  NSscnfCtPnSet set{};
  std::array<NSscnfScnSet, 2> scn{};
  std::array<std::vector<NSscnfScnLin>, 2> lines;
  std::vector<std::vector<NSscnfScnPlyL>> plys;  // per line
  std::vector<std::vector<NSplbfPlyLPnt>> pnts;  // per polyline
  double spacing = 0.25;
  NSscnfCtPnSet* saved = nullptr;

  // stretches(d, j): the stretches of line j of direction d.
  // ids(d, j, p, k): the figure id of a point (PointId when empty).
  ScanModel(double bx, double by, double pitch, int nx, int ny, const Height& z,
            const std::function<std::vector<Stretch>(int d, int j)>& stretches, double spacingIn = 0.25,
            const std::function<std::int32_t(int, int, int, int)>& ids = {})
      : spacing(spacingIn) {
    set.basPosA[0] = bx;
    set.basPosA[1] = by;
    set.pitch = pitch;
    set.numCtPlA[0] = ny;
    set.numCtPlA[1] = nx;
    plys.reserve(static_cast<std::size_t>(nx + ny));
    pnts.reserve(1000);
    for (int d = 0; d < 2; ++d) {
      const int n = d == 0 ? ny : nx;
      for (int j = 0; j < n; ++j) {
        NSscnfScnLin l{};
        l.index = j;
        plys.emplace_back();
        std::vector<NSscnfScnPlyL>& pl = plys.back();
        const double c = (d == 0 ? by : bx) + j * pitch;
        int pi = 0;
        for (const Stretch& s : stretches(d, j)) {
          pnts.emplace_back();
          std::vector<NSplbfPlyLPnt>& v = pnts.back();
          const int m = static_cast<int>(std::lround((s.hi - s.lo) / spacing));
          for (int k = 0; k <= m; ++k) {
            NSplbfPlyLPnt p{};
            const double a = s.lo + k * spacing;
            p.cpntA[d == 0 ? 0 : 1] = a;
            p.cpntA[d == 0 ? 1 : 0] = c;
            p.cpntA[2] = z(p.cpntA[0], p.cpntA[1]);
            p.tpntA[0] = p.cpntA[0] + 0.125;
            p.tpntA[1] = p.cpntA[1] - 0.0625;
            p.tpntA[2] = p.cpntA[2] - kContactDrop;
            p.figId = ids ? ids(d, j, pi, k) : PointId(d, j, pi, k);
            p.shapetyp = static_cast<std::uint8_t>(1 + k % 3);
            p.tgtflg = static_cast<std::uint8_t>(k % 2);
            p.pnttyp = static_cast<std::uint8_t>(7 + k % 2);
            v.push_back(p);
          }
          NSscnfScnPlyL ply{};
          ply.NPNT = static_cast<std::int32_t>(v.size());
          ply.PNTP = v.data();
          pl.push_back(ply);
          ++pi;
        }
        l.numPly = static_cast<std::int32_t>(pl.size());
        l.plyA = pl.empty() ? nullptr : pl.data();
        lines[static_cast<std::size_t>(d)].push_back(l);
      }
      scn[static_cast<std::size_t>(d)].numScnLin = n;
      scn[static_cast<std::size_t>(d)].scnLinA = lines[static_cast<std::size_t>(d)].data();
    }
    saved = NSscnxCtPnSet;
    NSscnxCtPnSet = &set;
  }
  ~ScanModel() { NSscnxCtPnSet = saved; }
  ScanModel(const ScanModel&) = delete;
  ScanModel& operator=(const ScanModel&) = delete;
  NSscnfScnSet* pair[2] = {&scn[0], &scn[1]};
};

// A guide-line header over polylines given as xy points; the arrays live
// in this object.
struct Guides {
  NSscnfGidHed h{};
  std::vector<NSscnfGidLin> lin;
  std::vector<NSscnfGidSeg> seg;
  std::vector<std::array<double, 2>> pts;
  explicit Guides(const std::vector<std::vector<std::array<double, 2>>>& lines,
                  const std::vector<int>& crsFlg = {}) {
    double box[4] = {1e9, -1e9, 1e9, -1e9};
    for (std::size_t g = 0; g < lines.size(); ++g) {
      NSscnfGidLin l{};
      l.numLin = static_cast<std::int32_t>(lines[g].size()) - 1;
      l.linIdx = static_cast<std::int32_t>(seg.size());
      l.crsPntFlg = g < crsFlg.size() ? crsFlg[g] : 0;
      l.boxA[0] = l.boxA[2] = 1e9;
      l.boxA[1] = l.boxA[3] = -1e9;
      const auto first = static_cast<std::int32_t>(pts.size());
      for (std::size_t k = 0; k < lines[g].size(); ++k) {
        const auto& p = lines[g][k];
        pts.push_back(p);
        l.boxA[0] = std::fmin(l.boxA[0], p[0]);
        l.boxA[1] = std::fmax(l.boxA[1], p[0]);
        l.boxA[2] = std::fmin(l.boxA[2], p[1]);
        l.boxA[3] = std::fmax(l.boxA[3], p[1]);
        if (k > 0) {
          seg.push_back({static_cast<std::int32_t>(g), static_cast<std::int32_t>(k - 1),
                         first + static_cast<std::int32_t>(k - 1), first + static_cast<std::int32_t>(k)});
        }
      }
      for (int i = 0; i < 4; ++i) box[i] = i % 2 == 0 ? std::fmin(box[i], l.boxA[i]) : std::fmax(box[i], l.boxA[i]);
      lin.push_back(l);
    }
    h.numGid = static_cast<std::int32_t>(lin.size());
    h.gidA = lin.data();
    h.segA = seg.data();
    h.pntA = reinterpret_cast<double (*)[2]>(pts.data());
    for (int i = 0; i < 4; ++i) h.boxA[i] = box[i];
  }
};

}  // namespace scnmdl
