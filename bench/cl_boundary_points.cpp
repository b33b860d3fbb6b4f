// Boundary-point insertion: NSkvnInsBnd02 on a CL of 10,000 points (one
// unit apart along x, gently wavy, tool centres 0.5 above a flat floor)
// against 50 boundary lines of 1,000 points each that cross it (along y,
// 0.01 apart, 0.05 below it in z), over a scan model of the floor (pitch 1,
// 13 x lines of 10,001 points, 10,003 y lines of 13 points). Reports the
// time per CL segment ("per_segment", seconds) and the points inserted per
// CL ("inserted"). Lines that the build prints on standard output during the
// run go to /dev/null.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "bench/bench_quiet.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "scan/nsscn.h"

namespace {

constexpr int kClPnt = 10000;
constexpr int kLines = 50;
constexpr int kLinePnt = 1000;

// The scan lines of the floor z = -0.5 under the CL: direction 0 lines
// y = -6 .. 6 along x from -1 to 10,001, direction 1 lines x = -1 .. 10,001
// along y from -6 to 6, points one unit apart.
struct Floor {
  NSscnfCtPnSet ss{{-1.0, -6.0}, 1.0, {13, 10003}};
  std::vector<NSplbfPlyLPnt> pts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lins[2];
  NSscnfScnSet sets[2]{};
  Floor() {
    const int len[2] = {10003, 13};
    for (int d = 0; d < 2; ++d) {
      const int n = ss.numCtPlA[d];
      pts[d].resize(static_cast<std::size_t>(n) * len[d]);
      plys[d].resize(n);
      lins[d].resize(n);
      for (int i = 0; i < n; ++i) {
        NSplbfPlyLPnt* p = &pts[d][static_cast<std::size_t>(i) * len[d]];
        for (int j = 0; j < len[d]; ++j) {
          std::memset(&p[j], 0, sizeof p[j]);
          p[j].cpntA[0] = p[j].tpntA[0] = d == 0 ? -1.0 + j : -1.0 + i;
          p[j].cpntA[1] = p[j].tpntA[1] = d == 0 ? -6.0 + i : -6.0 + j;
          p[j].tpntA[2] = -0.5;
        }
        std::memset(&plys[d][i], 0, sizeof plys[d][i]);
        plys[d][i].NPNT = len[d];
        plys[d][i].PNTP = p;
        std::memset(&lins[d][i], 0, sizeof lins[d][i]);
        lins[d][i].index = i;
        lins[d][i].numPly = 1;
        lins[d][i].plyA = &plys[d][i];
      }
      sets[d] = NSscnfScnSet{n, {0, 0}, lins[d].data()};
      NSkvnxScnSetA[d] = &sets[d];
    }
    NSscnxCtPnSet = &ss;
  }
  ~Floor() {
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
  }
};

struct Run {
  Floor floor;
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  BenchQuiet quiet;
  Run() {
    BmInit(4096);
    cal.dist = 0.01;
    cal.tol = 0.01;
    cal.ang = 0.015 * NSKVN_DEGRAD;
    slv.pitTyp = 2;
    slv.areTyp = 3;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSkvnxScnPth = 1.0;
    NSkvnxBndHldFlg = 1;
  }
  ~Run() {
    NSkvnxBndHldFlg = 0;
    NSkvnxPrmSet.calCndSP = nullptr;
    NSkvnxPrmSet.slvPrmSP = nullptr;
    BmTerm();
  }
};

NSkvnfCLData* MakeCl() {
  NSkvnfCLData* cl = nullptr;
  NSkvnfCLPoint* base = nullptr;
  for (int i = 0; i < kClPnt; ++i) {
    auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
    p->scnInfS.scnDir = 1;
    p->clptS.pntS[0] = i;
    p->clptS.pntS[1] = 0.3 * std::sin(i / 50.0);
    if (NSkvnAddTrpCL(1, &cl, 1, &base, p) != 0) std::abort();
  }
  return cl;
}

void FreeCl(NSkvnfCLData* cl) {
  for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
  BmFreeArea(cl);
}

void BM_InsertBoundaryPoints(benchmark::State& state) {
  Run r;
  std::vector<std::vector<double>> pts(kLines, std::vector<double>(3 * kLinePnt));
  std::vector<NSkvnfPntsLin> pl(kLines);
  std::vector<NSkvnfUnCutRng> lines(kLines);
  for (int j = 0; j < kLines; ++j) {
    const double x = 100.0 + 200.0 * j + 0.37;
    for (int k = 0; k < kLinePnt; ++k) {
      pts[j][3 * k] = x + 0.002 * k;
      pts[j][3 * k + 1] = -5.0 + 0.01 * k;
      pts[j][3 * k + 2] = -0.05;
    }
    pl[j] = NSkvnfPntsLin{kLinePnt, nullptr, nullptr, nullptr,
                          reinterpret_cast<double(*)[3]>(pts[j].data())};
    std::memset(&lines[j], 0, sizeof lines[j]);
    lines[j].numLinDat = 1;
    lines[j].linDatSP = &pl[j];
  }
  NSkvnfBndLine bnd{kLines, lines.data()};
  NSkvnfUnCutRegion ucr{};
  int inserted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NSkvnfCLData* cl = MakeCl();
    state.ResumeTiming();
    const int st = NSkvnInsBnd02(&bnd, &ucr, cl);
    state.PauseTiming();
    inserted = cl->numclp - kClPnt;
    FreeCl(cl);
    if (st != 0) {
      state.SkipWithError("NSkvnInsBnd02 failed");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["inserted"] = inserted;
  state.counters["per_segment"] = benchmark::Counter(
      kClPnt - 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertBoundaryPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
