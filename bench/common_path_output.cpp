// Path output of the common services: element paths of 10,000 points
// through NScmnCreEP3D (minimum pitch 1e-4, maximum pitch 0.12 over points
// 0.05 and 0.3 apart, so that both thinning and insertion work), and tool
// postures through NScmnSetNrm5D on the scan model of a sphere cap with 200
// scan lines per direction (pitch 0.5, 200 points per line, filed in the
// polyline store) for 2,000 CL points at random places. The counters give
// points per second and microseconds per posture.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr int kEltPoints = 10000;
constexpr int kLines = 200;
constexpr int kLinePoints = 200;
constexpr int kClPoints = 2000;
constexpr double kPitch = 0.5;
constexpr double kRho = 205.0;  // sphere 200 under a ball of 5

// Memory manager, file layer, case records and polyline store, with the
// store's spill files in a directory of their own.
struct Run {
  std::string dir;
  Run() {
    dir = std::filesystem::temp_directory_path().string() + "/cmn_bench_XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) dir.clear();
    setenv("NSPLBFIGFILE", (dir + "/f").c_str(), 1);
    BmInit(4096);
    Bfini();
    Forget();
    NSkvnSetIni(&NSkvnxPrmSet);
    NSplbIofInt();
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    NSplbIofPlIoI(10, groups);
  }
  ~Run() {
    NSplbIofTrm();
    Bftrm();
    BmTerm();
    Forget();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // The case records live in the memory manager: forgotten with it.
  static void Forget() {
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    NSprmxSnpPly = nullptr;
    NScmnxDbgPth = nullptr;
  }
};

void BM_CreEP3D(benchmark::State& state) {
  Run run;
  std::vector<NSplbfPlyLPnt> pts(kEltPoints);
  double x = 0;
  for (int i = 0; i < kEltPoints; ++i) {
    x += i % 2 == 0 ? 0.05 : 0.3;
    pts[i].cpntA[0] = x;
    pts[i].cpntA[1] = std::sin(0.01 * x);
    pts[i].cpntA[2] = std::cos(0.02 * x);
    pts[i].cutflg = 1;
  }
  NSplbfEltPPts elt{};
  elt.numPnt = kEltPoints;
  elt.pntsSP = pts.data();
  elt.movtyp = 3;
  for (auto _ : state) {
    NScmnfEltPath rec{};
    if (NScmnCreEP3D(&elt, 1e-4, 0.12, &rec) != 0) {
      state.SkipWithError("NScmnCreEP3D failed");
      break;
    }
    benchmark::DoNotOptimize(rec.clpP);
    BmFreeArea(rec.clpP);
  }
  state.SetItemsProcessed(state.iterations() * kEltPoints);
}

void BM_SetNrm5D(benchmark::State& state) {
  Run run;
  const double half = 0.5 * (kLines - 1) * kPitch;
  NSscnfCtPnSet cp{{-half, -half}, kPitch, {kLines, kLines}};
  NSscnxCtPnSet = &cp;
  std::vector<NSscnfScnLin> lines[2];
  std::vector<NSscnfScnPlyL> plys[2];
  NSscnfScnSet sets[2]{};
  const double step = 2 * (half + kPitch) / (kLinePoints - 1);
  for (int d = 0; d < 2; ++d) {
    lines[d].resize(kLines);
    plys[d].resize(kLines);
    for (int i = 0; i < kLines; ++i) {
      const double cross = -half + i * kPitch;
      auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, kLinePoints * static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt))));
      NSscnfScnPlyL& ply = plys[d][i];
      for (int j = 0; j < kLinePoints; ++j) {
        const double u = -(half + kPitch) + j * step;
        p[j].cpntA[d] = u;
        p[j].cpntA[1 - d] = cross;
        p[j].cpntA[2] = std::sqrt(kRho * kRho - u * u - cross * cross);
        for (int k = 0; k < 3; ++k) p[j].tpntA[k] = p[j].cpntA[k] * 200.0 / kRho;
      }
      for (int k = 0; k < 3; ++k) {
        ply.BOX[2 * k] = std::fmin(p[0].cpntA[k], p[kLinePoints - 1].cpntA[k]);
        ply.BOX[2 * k + 1] = std::fmax(p[0].cpntA[k], p[kLinePoints - 1].cpntA[k]);
      }
      ply.BOX[4] = 0;
      ply.BOX[5] = kRho;
      ply.NPNT = kLinePoints;
      ply.PNTP = p;
      NSplbIofPlPtA(2, 1, 1, &ply);
      lines[d][i].index = i;
      lines[d][i].linAxs = d == 0 ? 1 : 3;
      lines[d][i].numPly = 1;
      lines[d][i].plyA = &ply;
    }
    sets[d].numScnLin = kLines;
    sets[d].scnLinA = lines[d].data();
  }
  NSscnfScnSet* pair[2] = {&sets[0], &sets[1]};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-half + 1, half - 1);
  std::vector<NSplbfPlyLPnt> cl(kClPoints);
  for (NSplbfPlyLPnt& q : cl) {
    q.cpntA[0] = u(rng);
    q.cpntA[1] = u(rng);
    q.cpntA[2] = std::sqrt(kRho * kRho - q.cpntA[0] * q.cpntA[0] - q.cpntA[1] * q.cpntA[1]);
  }
  NSplbfEltPPts elt{};
  elt.movtyp = 3;
  elt.numPnt = kClPoints;
  elt.pntsSP = cl.data();
  NSplbfPthPts path{};
  path.numEltPPts = 1;
  path.eltPPtsSP = &elt;
  for (auto _ : state) {
    if (NScmnSetNrm5D(0, pair, &path) != 0) {
      state.SkipWithError("NScmnSetNrm5D failed");
      break;
    }
  }
  state.counters["us_per_posture"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kClPoints * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  NSscnxCtPnSet = nullptr;
}

}  // namespace

BENCHMARK(BM_CreEP3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetNrm5D)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
