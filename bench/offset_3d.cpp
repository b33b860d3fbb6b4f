// Projection of a 3D machining area onto the scan model, the fallback road:
// a CLOSE area of 2,000 points (an ellipse, radii 40 and 35) is projected
// point by point (NSkvnPrjPnt), its doubled points and crossing marks are
// settled (NSkvnChkPrjPt), its work shape is cut on the scan lines
// (NSkvnPrjShp), ordered into one chain (NSkvnTrsArePt) and made into the
// uncut region (NSkvnMakRgnDt, NSkvnCreRgnAr). The scan model stands for
// that of a 10^5-triangle mesh of a wavy surface over 100 x 100 (224 x 224
// vertices): scan polylines sample the surface every 0.2 along each line,
// tool centres 0.5 above the touch points. Pitches 1.0 and 0.5. Reports ms
// per projection, the cut points of the work shape ("cut_points"), those in
// its ordered chain ("chained") and the crossings of the ellipse's polygon
// with the scan lines ("crossings"), one chained point each when nothing
// is lost.
// Lines that the steps print on standard output go to /dev/null.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/bm.h"
#include "bench/bench_quiet.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"

namespace {

constexpr int kAreaPnt = 2000;
constexpr double kSide = 100.0;
constexpr double kStep = 0.2;

double Height(double x, double y) { return 2.0 * std::sin(x / 7.0) * std::cos(y / 9.0); }

// Scan lines of both directions over the surface at one pitch.
struct Model {
  NSscnfCtPnSet ss{};
  std::vector<NSplbfPlyLPnt> pts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lins[2];
  NSscnfScnSet sets[2]{};
  explicit Model(double pitch) {
    const int n = static_cast<int>(kSide / pitch) + 1;
    ss = NSscnfCtPnSet{{0.0, 0.0}, pitch, {n, n}};
    const int len = static_cast<int>(kSide / kStep) + 1;
    for (int d = 0; d < 2; ++d) {
      pts[d].resize(static_cast<std::size_t>(n) * len);
      plys[d].resize(n);
      lins[d].resize(n);
      for (int i = 0; i < n; ++i) {
        const double c = i * pitch;
        NSplbfPlyLPnt* p = &pts[d][static_cast<std::size_t>(i) * len];
        for (int j = 0; j < len; ++j) {
          std::memset(&p[j], 0, sizeof p[j]);
          const double s = j * kStep;
          const double x = d == 0 ? s : c, y = d == 0 ? c : s;
          p[j].tpntA[0] = p[j].cpntA[0] = x;
          p[j].tpntA[1] = p[j].cpntA[1] = y;
          p[j].tpntA[2] = Height(x, y);
          p[j].cpntA[2] = p[j].tpntA[2] + 0.5;
          p[j].figtyp = 1;
        }
        NSscnfScnPlyL& ply = plys[d][i];
        std::memset(&ply, 0, sizeof ply);
        ply.NPNT = len;
        ply.PNTP = p;
        ply.SPARA = 0.0;
        ply.EPARA = kSide;
        NSscnfScnLin& lin = lins[d][i];
        std::memset(&lin, 0, sizeof lin);
        lin.index = i;
        lin.nrmAxs = d == 0 ? 4 : 1;
        lin.linAxs = d == 0 ? 1 : 3;
        lin.nrmA[0] = d == 0 ? 0.0 : 1.0;
        lin.nrmA[1] = d == 0 ? -1.0 : 0.0;
        lin.dist = d == 0 ? -c : c;
        lin.dirA[d] = 1.0;
        lin.min = 0.0;
        lin.max = kSide;
        lin.numPly = 1;
        lin.plyA = &ply;
      }
      sets[d] = NSscnfScnSet{n, {0, 0}, lins[d].data()};
      NSkvnxScnSetA[d] = &sets[d];
    }
    NSscnxCtPnSet = &ss;
    NSkvnxScnPth = pitch;
  }
  ~Model() {
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
  }
};

struct Run {
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  BenchQuiet quiet;
  Run() {
    BmInit(4096);
    cal.dist = 0.01;
    cal.tol = 0.01;
    slv.areTyp = 3;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSkvnxOffRad = 0.5;
  }
  ~Run() {
    NSkvnxPrmSet.calCndSP = nullptr;
    NSkvnxPrmSet.slvPrmSP = nullptr;
    BmTerm();
  }
};

// The ellipse as one closed curve of kAreaPnt points on the surface.
void MakeArea(std::vector<NSkvnfArePnt>& pts, NSkvnfShpCrv& crv, NSkvnfShpAr& shp, NSkvnfArea& area) {
  pts.assign(kAreaPnt, NSkvnfArePnt{});
  for (int i = 0; i < kAreaPnt; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kAreaPnt;
    NSkvnfArePnt& p = pts[static_cast<std::size_t>(i)];
    p.pid = i;
    p.pF = 1;
    p.aF = 1;
    p.pnt[0] = 50.0 + 40.0 * std::cos(a);
    p.pnt[1] = 50.0 + 35.0 * std::sin(a);
    p.pnt[2] = Height(p.pnt[0], p.pnt[1]);
    p.nxtSP = i + 1 < kAreaPnt ? &pts[static_cast<std::size_t>(i) + 1] : nullptr;
    p.preSP = i > 0 ? &pts[static_cast<std::size_t>(i) - 1] : nullptr;
  }
  crv = NSkvnfShpCrv{};
  crv.numpnt = kAreaPnt;
  crv.pntSP = pts.data();
  shp = NSkvnfShpAr{};
  shp.sid = 1;
  shp.numcrv = 1;
  shp.crvSP = &crv;
  shp.pntFstSP = pts.data();
  shp.pntLstSP = &pts.back();
  shp.shptyp = 10;
  shp.ocflag = 1;
  area = NSkvnfArea{};
  area.numshp = 1;
  area.arshpSP = &shp;
  area.outsid = 1;
  area.areatyp = 3;
}

void BM_ProjectArea(benchmark::State& state) {
  Run r;
  Model model(state.range(0) / 10.0);
  std::vector<NSkvnfArePnt> pts;
  NSkvnfShpCrv crv{};
  NSkvnfShpAr shp{};
  NSkvnfArea area{};
  int cut = 0, chained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeArea(pts, crv, shp, area);
    NSkvnfShpAr wk{};
    area.wkshpSP = &wk;
    NSkvnfUnCutRegion* ucr = nullptr;
    state.ResumeTiming();
    if (NSkvnPrjPnt(&area) != 0 || NSkvnChkPrjPt(&area, &shp) != 0 || NSkvnIniShpAr(&wk, 1) != 0 ||
        NSkvnPrjShp(&shp, &wk) != 0 || NSkvnTrsArePt(&wk) != 0 || NSkvnIniRgnAr(&area) != 0 ||
        NSkvnMakRgnDt(&area, &wk, 1) != 0 || NSkvnCreRgnAr(&area, &ucr, 0, nullptr) != 0)
      std::abort();
    state.PauseTiming();
    cut = wk.numpnt;
    chained = 0;
    for (const NSkvnfArePnt* p = wk.pntFstSP; p != nullptr; p = p->nxvSP) ++chained;
    NSkvnFreUcr00(ucr);
    NSkvnFreRgnAr(&area);
    NSkvnFreShpAr(&wk);
    state.ResumeTiming();
  }
  state.counters["cut_points"] = cut;
  state.counters["chained"] = chained;
  int crossings = 0;
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < model.ss.numCtPlA[d]; ++k) {
      const double v = k * model.ss.pitch;
      for (int i = 0; i < kAreaPnt; ++i) {
        const NSkvnfArePnt& a = pts[static_cast<std::size_t>(i)];
        const NSkvnfArePnt& b = pts[static_cast<std::size_t>((i + 1) % kAreaPnt)];
        const double ca = d == 0 ? a.pnt[1] : a.pnt[0], cb = d == 0 ? b.pnt[1] : b.pnt[0];
        if ((ca < v) != (cb < v)) ++crossings;
      }
    }
  state.counters["crossings"] = crossings;
}
BENCHMARK(BM_ProjectArea)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
