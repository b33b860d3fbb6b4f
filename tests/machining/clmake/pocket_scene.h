// A flat pocket for the trace CL by offset level, for the tests and the
// benchmark: n x and n y scan lines of pitch h from the origin in the plane
// z = 0, a flat scan model of one straight polyline per line, and uncut
// ranges that are the stretches of the lines inside the pocket (polygons
// taken by the even-odd rule: the outer loop and its islands). The pocket's
// loops themselves are the offset lines of level 1. Range parameters run
// along the line data, one point per unit of length, so a parameter is the
// coordinate along the line.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_mch.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/machining/support/range_end_fixture.h"

namespace pocketscene {

using P2 = std::array<double, 2>;
using Loop = std::vector<P2>;
using Pocket = std::vector<Loop>;  // outer loop first, then the islands

// Even-odd point in polygon over all loops of the pocket.
inline bool Inside(const Pocket& pk, double x, double y) {
  bool in = false;
  for (const Loop& l : pk) {
    for (std::size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
      const P2& a = l[i];
      const P2& b = l[j];
      if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
        in = !in;
    }
  }
  return in;
}

// The stretches of the line at constant coordinate c (x lines: y = c, along
// x) inside the pocket, cut to [0, last]: the sorted crossings of the loop
// edges, kept where the middle of a stretch is inside.
inline std::vector<P2> Stretches(const Pocket& pk, bool xLine, double c, double last) {
  std::vector<double> cuts = {0.0, last};
  const int u = xLine ? 0 : 1, v = 1 - u;
  for (const Loop& l : pk) {
    for (std::size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
      const P2& a = l[i];
      const P2& b = l[j];
      if ((a[v] > c) == (b[v] > c)) continue;
      const double t = a[u] + (c - a[v]) * (b[u] - a[u]) / (b[v] - a[v]);
      if (t > 0.0 && t < last) cuts.push_back(t);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<P2> out;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    if (cuts[k + 1] - cuts[k] < 1.0e-9) continue;
    const double m = 0.5 * (cuts[k] + cuts[k + 1]);
    if (!(xLine ? Inside(pk, m, c) : Inside(pk, c, m))) continue;
    if (!out.empty() && std::fabs(out.back()[1] - cuts[k]) < 1.0e-9) {
      out.back()[1] = cuts[k + 1];
    } else {
      out.push_back({cuts[k], cuts[k + 1]});
    }
  }
  return out;
}

// Distance in the plane from (x, y) to the tool centres of an element path
// taken as a polyline.
inline double DistToPath(const NSplbfEltPPts* e, double x, double y) {
  double best = 1.0e300;
  for (int k = 0; k < e->numPnt; ++k) {
    const double* a = e->pntsSP[k].cpntA;
    const double* b = e->pntsSP[k + 1 < e->numPnt ? k + 1 : k].cpntA;
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
  }
  return best;
}

// A closed element path of the memory manager through the points of the
// loop (its first point repeated at the end).
inline NSplbfEltPPts* ClosedPath(const Loop& l) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  e->numPnt = static_cast<int>(l.size()) + 1;
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
  for (int i = 0; i < e->numPnt; ++i) {
    const P2& p = l[static_cast<std::size_t>(i) % l.size()];
    e->pntsSP[i].cpntA[0] = p[0];
    e->pntsSP[i].cpntA[1] = p[1];
  }
  e->opnflg = 1;
  return e;
}

// Releases a chain of element paths (the CL paths' elements, or offset
// lines that no CL paths took), the CL paths and the CL info list.
inline void FreeCL(NSplbfEltPPts* chain, NSplbfPthPts* pth, NSkvnfCLInfHed* inf) {
  for (NSplbfEltPPts* e = chain; e != nullptr;) {
    NSplbfEltPPts* nx = e->nextSP;
    BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = nx;
  }
  if (pth != nullptr) BmFreeArea(pth);
  if (inf == nullptr) return;
  for (int i = 0; i < inf->numCL; ++i)
    if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
  BmFreeArea(inf->clInfA);
  BmFreeArea(inf);
}

// A ball tool of radius 1 over a target shape without surfaces, so that
// the CL keep the height of the flat region when they are projected.
struct FlatBall {
  NSprjfCalTool ball{};
  NSprjfCtTlSet tool{};
  NScmnfTarShp tar{};
  NSglbMdlTol mdl{};
  // Puts the tool into the calculation conditions and the target shape
  // into the run's records.
  void Use(NSkvnfCalCnd* cal) {
    ball.r1 = ball.r1r1 = 1.0;
    tool.tltyp = 1;
    tool.calToolSP = &ball;
    cal->ctTlSetSP = cal->itfTlSetSP = &tool;
    cal->toolRad = 1.0;
    mdl.dia = 0.1;
    cal->mdlTolSP = &mdl;
    NSkvnxPrmSet.tarShpSP = &tar;
  }
};

// The scene and the run values it sets (scan grid, scan model, scan base,
// scan pitch and its square, given back at its end);
// the caller sets the case records (calculation conditions, tool) and the
// CL run values (pitch radii, CORNER) before the run.
class Scene {
 public:
  Scene(const Pocket& pocket, int n, double h) : pocket_(pocket), n_(n), h_(h) {
    grid_ = NSscnfCtPnSet{{0.0, 0.0}, h, {n, n}};
    NSscnxCtPnSet = &grid_;
    saved_ = {NSkvnxScnPth, NSkvnxScnPth2, NSkvnxScnBasS[0], NSkvnxScnBasS[1]};
    NSkvnxScnPth = h;
    NSkvnxScnPth2 = h * h;  // as the run sets it with the scan pitch
    NSkvnxScnBasS[0] = grid_.basPosA[0];  // and the scan base with the grid
    NSkvnxScnBasS[1] = grid_.basPosA[1];
    const double last = (n - 1) * h;
    pts_ = static_cast<int>(std::ceil(last)) + 1;
    for (int d = 0; d < 2; ++d) {
      plys_[d].resize(static_cast<std::size_t>(n));
      lins_[d].resize(static_cast<std::size_t>(n));
      rng_[d].resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        plys_[d][i] = FlatPolyline(d, i * h, last);
        lins_[d][i] = NSscnfScnLin{};
        lins_[d][i].index = i;
        lins_[d][i].numPly = 1;
        lins_[d][i].plyA = &plys_[d][i];
      }
      sets_[d] = NSscnfScnSet{n, {0, 0}, lins_[d].data()};
      NSkvnxScnSetA[d] = &sets_[d];
    }
    Lay();
  }
  ~Scene() {
    Clear();
    for (auto& d : plys_)
      for (NSscnfScnPlyL& p : d)
        if (p.PNTP != nullptr) BmFreeArea(p.PNTP);
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
    NSkvnxScnPth = saved_[0];
    NSkvnxScnPth2 = saved_[1];
    NSkvnxScnBasS[0] = saved_[2];
    NSkvnxScnBasS[1] = saved_[3];
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Lays the ranges of the pocket afresh (after a run changed them).
  void Lay() {
    Clear();
    const double last = (n_ - 1) * h_;
    for (int d = 0; d < 2; ++d) {
      for (int i = 0; i < n_; ++i) {
        NSkvnfUnCutRng& s = rng_[d][i];
        std::memset(&s, 0, sizeof s);
        const int dir = d == 0 ? 1 : 3;
        const double pos = i * h_;
        s.scnInf.scnDir = static_cast<std::uint8_t>(dir);
        s.scnInf.pthPos = pos;
        s.scnInf.pthNo = i;
        s.scnLinSP = &lins_[d][i];
        s.numLinDat = 1;
        s.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocAry(1, 1, sizeof(NSkvnfPntsLin)));
        s.linDatSP->numPnt = pts_;
        s.linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocAry(1, pts_, 24));
        for (int k = 0; k < pts_; ++k) cliptest::LinePoint(dir, pos, k, s.linDatSP->pntsSP[k]);
        for (int k = 0; k < 3; ++k) s.boxA[k] = 1.0e9, s.boxA[3 + k] = -1.0e9;
        const std::vector<P2> st = Stretches(pocket_, d == 0, pos, last);
        s.numRng = static_cast<std::int32_t>(st.size());
        if (st.empty()) continue;
        s.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocAry(1, s.numRng, sizeof(NSkvnfScnRng)));
        for (int r = 0; r < s.numRng; ++r) {
          NSkvnfScnRng& g = s.rngSP[r];
          g.rngStS = g.clpStS = cliptest::End(dir, pos, st[r][0], 1);
          g.rngEdS = g.clpEdS = cliptest::End(dir, pos, st[r][1], 2);
          for (int k = 0; k < 3; ++k) {
            g.boxA[k] = std::min(g.rngStS.pntS[k], g.rngEdS.pntS[k]);
            g.boxA[3 + k] = std::max(g.rngStS.pntS[k], g.rngEdS.pntS[k]);
          }
        }
      }
    }
    ucr_ = NSkvnfUnCutRegion{};
    ucr_.numScnX = ucr_.numScnY = n_;
    ucr_.xScnNoA[1] = ucr_.yScnNoA[1] = n_ - 1;
    ucr_.xScnSP = rng_[0].data();
    ucr_.yScnSP = rng_[1].data();
  }

  NSkvnfUnCutRegion* Region() { return &ucr_; }
  const Pocket& pocket() const { return pocket_; }

  // The pocket's loops as a chain of closed element paths of the memory
  // manager: the offset lines of level 1, numbered 1, 2, ... as the offset
  // stage numbers them (the CL numbers of level 1, which the CL of level 2
  // name as parents).
  NSplbfEltPPts* OffsetLines() const {
    NSplbfEltPPts* first = nullptr;
    NSplbfEltPPts* last = nullptr;
    int no = 0;
    for (const Loop& l : pocket_) {
      NSplbfEltPPts* e = ClosedPath(l);
      e->typnum = ++no;
      (last != nullptr ? last->nextSP : first) = e;
      last = e;
    }
    return first;
  }

 private:
  // One straight polyline along the whole line, points a quarter apart.
  static NSscnfScnPlyL FlatPolyline(int d, double pos, double last) {
    const int m = static_cast<int>(std::floor(4.0 * last + 1e-9)) + 1;
    NSscnfScnPlyL p{};
    p.NPNT = m;
    p.PNTP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, m * static_cast<int>(sizeof(NSplbfPlyLPnt))));
    for (int i = 0; i < m; ++i) {
      NSplbfPlyLPnt& q = p.PNTP[i];
      cliptest::LinePoint(d == 0 ? 1 : 3, pos, 0.25 * i, q.cpntA);
      // The ball of radius 1 touches the flat region straight below its centre.
      std::memcpy(q.tpntA, q.cpntA, sizeof q.tpntA);
      q.tpntA[2] -= 1.0;
      q.figId = 1;
    }
    const double lo[2] = {d == 0 ? 0.0 : pos, d == 0 ? pos : 0.0};
    const double hi[2] = {d == 0 ? 0.25 * (m - 1) : pos, d == 0 ? pos : 0.25 * (m - 1)};
    p.BOX[0] = lo[0], p.BOX[1] = hi[0], p.BOX[2] = lo[1], p.BOX[3] = hi[1];
    p.BOX[4] = p.BOX[5] = 0.0;
    return p;
  }
  void Clear() {
    mch::ClpBoxesFree(&ucr_);  // the boxes the clip kept of the lines
    for (auto& d : rng_) {
      for (NSkvnfUnCutRng& s : d) {
        if (s.rngSP != nullptr) BmFreeArea(s.rngSP);
        for (int i = 0; s.linDatSP != nullptr && i < s.numLinDat; ++i)
          if (s.linDatSP[i].pntsSP != nullptr) BmFreeArea(s.linDatSP[i].pntsSP);
        if (s.linDatSP != nullptr) BmFreeArea(s.linDatSP);
        s.rngSP = nullptr;
        s.linDatSP = nullptr;
        s.numRng = 0;
      }
    }
  }

  Pocket pocket_;
  int n_;
  double h_;
  int pts_ = 0;
  NSscnfCtPnSet grid_{};
  std::vector<NSscnfScnPlyL> plys_[2];
  std::vector<NSscnfScnLin> lins_[2];
  NSscnfScnSet sets_[2]{};
  std::vector<NSkvnfUnCutRng> rng_[2];
  NSkvnfUnCutRegion ucr_{};
  std::array<double, 4> saved_{};  // scan pitch, its square and the scan base before the scene
};

}  // namespace pocketscene
