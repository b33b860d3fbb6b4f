// Smoothing of one work shape of about 10,000 area points: the crossings of
// a wavy ring (radius 600 + 20 sin 12t about (650, 650)) with the scan lines
// of a flat grid at a pitch of 0.5 (2,600 lines each way, one straight
// section each), the area's own outline 2.0 inside it as one curve of 4,000
// points. Time per NSkvnOfAEd100 (building the shape not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"

namespace {

constexpr double kPitch = 0.5;
constexpr int kLines = 2600;
constexpr double kR = 2.0;
constexpr double kC = 650.0;

double Radius(double t) { return 600.0 + 20.0 * std::sin(12.0 * t); }

struct Run {
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  NSscnfCtPnSet set{{0.0, 0.0}, kPitch, {kLines, kLines}};
  std::vector<NSplbfPlyLPnt> secPts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lines[2];
  NSscnfScnSet sets[2]{};
  // The area: one shape of one curve.
  std::vector<NSkvnfArePnt> arePts;
  NSkvnfShpCrv crv{};
  NSkvnfShpAr areShp{};
  NSkvnfArea area{};
  // The work shape's crossings: (direction, line, x, y), in order.
  struct X {
    int dir, line;
    double x, y;
  };
  std::vector<X> crossings;

  Run() {
    BmInit(4096);
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    cal.tol = 0.01;
    cal.dist = 0.001;
    cal.dist2 = 1e-6;
    cal.toolRad = 1.0;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSscnxCtPnSet = &set;
    NSkvnxScnPth = kPitch;
    NSkvnxOffRad = kR;
    const double lo = -kPitch, hi = kLines * kPitch;
    for (int dir = 0; dir < 2; ++dir) {
      secPts[dir].resize(2 * kLines);
      plys[dir].resize(kLines);
      lines[dir].resize(kLines);
      for (int k = 0; k < kLines; ++k) {
        const double v = k * kPitch;
        NSplbfPlyLPnt* p = &secPts[dir][2 * static_cast<std::size_t>(k)];
        for (int e = 0; e < 2; ++e) {
          const double a = e == 0 ? lo : hi;
          p[e].cpntA[dir] = p[e].tpntA[dir] = a;
          p[e].cpntA[1 - dir] = p[e].tpntA[1 - dir] = v;
        }
        NSscnfScnPlyL& ply = plys[dir][static_cast<std::size_t>(k)];
        ply.NPNT = 2;
        ply.PNTP = p;
        NSscnfScnLin& lin = lines[dir][static_cast<std::size_t>(k)];
        lin.index = k;
        lin.nrmAxs = dir == 0 ? 4 : 1;
        lin.linAxs = dir == 0 ? 1 : 3;
        lin.dirA[dir] = 1.0;
        lin.numPly = 1;
        lin.plyA = &ply;
      }
      sets[dir].numScnLin = kLines;
      sets[dir].scnLinA = lines[dir].data();
      NSkvnxScnSetA[dir] = &sets[dir];
    }
    // The area outline.
    const int m = 4000;
    arePts.resize(m + 1);
    for (int k = 0; k <= m; ++k) {
      const double t = 2.0 * M_PI * (k % m) / m;
      NSkvnfArePnt& p = arePts[static_cast<std::size_t>(k)];
      p.cid = 1;
      p.pF = 1;
      p.pnt[0] = kC + (Radius(t) - kR) * std::cos(t);
      p.pnt[1] = kC + (Radius(t) - kR) * std::sin(t);
      if (k > 0) arePts[static_cast<std::size_t>(k) - 1].nxtSP = &p;
    }
    crv.cid = 1;
    crv.pntSP = arePts.data();
    for (int c = 0; c < 3; ++c) {
      crv.crvbox[2 * c] = areShp.arbox[2 * c] = -1e9;
      crv.crvbox[2 * c + 1] = areShp.arbox[2 * c + 1] = 1e9;
    }
    areShp.sid = 1;
    areShp.numcrv = 1;
    areShp.crvSP = &crv;
    areShp.pntFstSP = arePts.data();
    area.areatyp = 3;
    area.numshp = 1;
    area.arshpSP = &areShp;
    // The ring's crossings, segment by segment of a fine polygon.
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double t0 = 2.0 * M_PI * i / n, t1 = 2.0 * M_PI * (i + 1) / n;
      const double a[2] = {kC + Radius(t0) * std::cos(t0), kC + Radius(t0) * std::sin(t0)};
      const double b[2] = {kC + Radius(t1) * std::cos(t1), kC + Radius(t1) * std::sin(t1)};
      std::vector<std::pair<double, X>> xs;
      for (int dir = 0; dir < 2; ++dir) {
        const int c = 1 - dir;
        const double l0 = std::min(a[c], b[c]), l1 = std::max(a[c], b[c]);
        for (int L = static_cast<int>(std::ceil(l0 / kPitch)); L * kPitch <= l1; ++L) {
          const double t = (L * kPitch - a[c]) / (b[c] - a[c]);
          if (t <= 0.0 || t > 1.0) continue;
          xs.push_back({t, X{dir, L, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])}});
        }
      }
      std::sort(xs.begin(), xs.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
      for (const auto& x : xs) crossings.push_back(x.second);
    }
  }
  ~Run() {
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
    BmTerm();
  }

  void Make(NSkvnfShpAr* shp) {
    NSkvnIniShpAr(shp, 1);
    shp->shptyp = 10;
    shp->ocflag = 1;
    for (const X& x : crossings) {
      NSkvnfArePnt* p = NSkvnGetShpPt(shp);
      p->sid = 1;
      p->pF = 1;
      p->cF = static_cast<std::uint8_t>(x.dir);
      p->sF = static_cast<std::uint8_t>(x.dir + 1);
      p->sno[x.dir] = x.line;
      p->ofp[0] = x.x;
      p->ofp[1] = x.y;
      p->prvSP = shp->pntLstSP;
      if (shp->pntLstSP == nullptr) {
        shp->pntFstSP = p;
      } else {
        shp->pntLstSP->nxvSP = p;
      }
      shp->pntLstSP = p;
    }
  }
};

void BM_Smoothing(benchmark::State& state) {
  Run run;
  for (auto _ : state) {
    state.PauseTiming();
    NSkvnfShpAr shp{};
    run.Make(&shp);
    state.ResumeTiming();
    const int st = NSkvnOfAEd100(&run.area, &shp);
    state.PauseTiming();
    if (st != 0) state.SkipWithError("the smoothing failed");
    NSkvnFreShpAr(&shp);
    state.ResumeTiming();
  }
  state.counters["points"] = static_cast<double>(run.crossings.size());
}
BENCHMARK(BM_Smoothing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
