// Scan points on the scan lines of a model of about 10^5 triangles (a wavy
// height field of 224 x 224 cells of 0.5 with a round hole, sectioned by
// 224 scan planes per direction at a pitch of 0.5):
// - NearestScanPoint: NSkvnCalScnPt of one point near a scan line (mode 3,
//   tol 1e-4; time per query);
// - AreaLineSpan: NSkvnTrsPrjLn of one span of 1 to 5 units in a random
//   direction on the model (time per span);
// - FacePoints: NSscnCalFacPt of 64 points along a span of 20 units (a
//   ball of radius 3) on a surface whose triangle mesh (the wavy surface of
//   bench_models.h, 224 x 224 cells over [0, 100]^2: about 10^5 triangles,
//   more than ten chunks of patches) is parked in the entity store (time
//   per call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "base/bm.h"
#include "bench/bench_models.h"
#include "bench/bench_scratch.h"
#include "bench/bench_tool.h"
#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"

namespace {

constexpr int kCells = 224;
constexpr double kCell = 0.5;
constexpr double kBase = 0.1;
constexpr double kPitch = 0.5;
constexpr int kLines = 224;

double Height(double x, double y) {
  return 3.0 * std::sin(x / 7.0) + 2.0 * std::cos(y / 5.0) + 0.02 * x;
}

bool InHole(double x, double y) { return std::hypot(x - 56.0, y - 56.0) < 10.0; }

struct Tri {
  double p[3][3];
};

std::vector<Tri> Model() {
  std::vector<Tri> t;
  t.reserve(2 * kCells * kCells);
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      const double x0 = i * kCell, y0 = j * kCell, x1 = x0 + kCell, y1 = y0 + kCell;
      if (InHole(x0 + kCell / 2, y0 + kCell / 2)) continue;
      auto v = [](double x, double y, double* o) {
        o[0] = x;
        o[1] = y;
        o[2] = Height(x, y);
      };
      Tri a{}, b{};
      v(x0, y0, a.p[0]);
      v(x1, y0, a.p[1]);
      v(x1, y1, a.p[2]);
      v(x0, y0, b.p[0]);
      v(x1, y1, b.p[1]);
      v(x0, y1, b.p[2]);
      t.push_back(a);
      t.push_back(b);
    }
  }
  return t;
}

// The section of the model by the plane of line v of direction dir, as
// polylines along the line (a new one where the section has a gap).
std::vector<std::vector<std::array<double, 3>>> Section(const std::vector<Tri>& tris, int dir,
                                                        double v) {
  const int c = dir == 0 ? 1 : 0, r = 1 - c;
  std::vector<std::array<double, 3>> pts;
  for (const Tri& t : tris) {
    for (int e = 0; e < 3; ++e) {
      const double* a = t.p[e];
      const double* b = t.p[(e + 1) % 3];
      if ((a[c] - v) * (b[c] - v) >= 0.0) continue;
      const double s = (v - a[c]) / (b[c] - a[c]);
      pts.push_back({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])});
      pts.back()[c] = v;
    }
  }
  std::sort(pts.begin(), pts.end(), [r](const auto& a, const auto& b) { return a[r] < b[r]; });
  std::vector<std::vector<std::array<double, 3>>> out;
  for (const auto& p : pts) {
    if (out.empty() || p[r] - out.back().back()[r] > 1.0) out.emplace_back();
    if (!out.back().empty() && p[r] - out.back().back()[r] < 1e-9) continue;
    out.back().push_back(p);
  }
  return out;
}

struct Run {
  NSscnfCtPnSet set{{kBase, kBase}, kPitch, {kLines, kLines}};
  std::vector<NSscnfScnLin> lin[2];
  std::vector<std::vector<NSscnfScnPlyL>> ply[2];
  NSscnfScnSet scn[2]{};
  Run() {
    BmInit(4096);
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    if (NSkvnSetIni(&NSkvnxPrmSet) != 0) std::abort();
    NSkvnxPrmSet.calCndSP->plyTolSP->verttol = 1.0e-5;
    NSscnxCtPnSet = &set;
    const std::vector<Tri> tris = Model();
    for (int dir = 0; dir < 2; ++dir) {
      lin[dir].resize(kLines);
      ply[dir].resize(kLines);
      for (int k = 0; k < kLines; ++k) {
        const double v = kBase + k * kPitch;
        for (const auto& s : Section(tris, dir, v)) {
          if (s.size() < 2) continue;
          NSscnfScnPlyL p{};
          p.NPNT = static_cast<std::int32_t>(s.size());
          p.PNTP = static_cast<NSplbfPlyLPnt*>(
              BmCAllocArea(1, static_cast<std::int32_t>(s.size() * sizeof(NSplbfPlyLPnt))));
          for (int q = 0; q < 3; ++q) {
            p.BOX[2 * q] = 1e9;
            p.BOX[2 * q + 1] = -1e9;
          }
          for (std::size_t i = 0; i < s.size(); ++i) {
            for (int q = 0; q < 3; ++q) {
              p.PNTP[i].cpntA[q] = p.PNTP[i].tpntA[q] = s[i][q];
              p.BOX[2 * q] = std::min(p.BOX[2 * q], s[i][q]);
              p.BOX[2 * q + 1] = std::max(p.BOX[2 * q + 1], s[i][q]);
            }
          }
          ply[dir][static_cast<std::size_t>(k)].push_back(p);
        }
        NSscnfScnLin& l = lin[dir][static_cast<std::size_t>(k)];
        l.index = k;
        l.linAxs = dir == 0 ? 1 : 3;
        l.nrmAxs = dir == 0 ? 4 : 1;
        l.nrmA[dir == 0 ? 1 : 0] = dir == 0 ? -1.0 : 1.0;
        l.dist = dir == 0 ? -v : v;
        l.numPly = static_cast<std::int32_t>(ply[dir][static_cast<std::size_t>(k)].size());
        l.plyA = ply[dir][static_cast<std::size_t>(k)].data();
      }
      scn[dir].numScnLin = kLines;
      scn[dir].scnLinA = lin[dir].data();
      NSkvnxScnSetA[dir] = &scn[dir];
    }
  }
  ~Run() {
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
    BmTerm();
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
  }
};

void BM_NearestScanPoint(benchmark::State& state) {
  Run r;
  std::mt19937 rng(86);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  struct Q {
    NSscnfScnLin* lin;
    double p[3];
  };
  std::vector<Q> qs(4096);
  for (Q& q : qs) {
    const int dir = u(rng) < 0.5 ? 0 : 1;
    const int k = static_cast<int>(u(rng) * kLines) % kLines;
    q.lin = &r.lin[dir][static_cast<std::size_t>(k)];
    const double v = kBase + k * kPitch + (u(rng) - 0.5) * 0.4;
    const double a = u(rng) * kCells * kCell;
    q.p[dir == 0 ? 0 : 1] = a;
    q.p[dir == 0 ? 1 : 0] = v;
    q.p[2] = Height(q.p[0], q.p[1]) + (u(rng) - 0.5) * 2.0;
  }
  std::size_t i = 0;
  int lno = 0;
  double par = 0, pos[3], md = 0;
  for (auto _ : state) {
    const Q& q = qs[i++ % qs.size()];
    if (NSkvnCalScnPt(q.lin, 3, 0, 1e-4, q.p, &lno, &par, pos, &md) < 0) {
      state.SkipWithError("NSkvnCalScnPt failed");
      break;
    }
    benchmark::DoNotOptimize(par);
  }
}

void BM_AreaLineSpan(benchmark::State& state) {
  Run r;
  std::mt19937 rng(160);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  NSkvnfShpAr shp{};
  if (NSkvnIniShpAr(&shp, 1) != 0) std::abort();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++n % 2000 == 0) {
      NSkvnFreShpAr(&shp);
      if (NSkvnIniShpAr(&shp, 1) != 0) std::abort();
    }
    NSkvnfArePnt st{}, ed{};
    const double x = 5 + 100 * u(rng), y = 5 + 100 * u(rng);
    const double len = 1 + 4 * u(rng), ang = 2 * M_PI * u(rng);
    st.ofp[0] = x;
    st.ofp[1] = y;
    ed.ofp[0] = x + len * std::cos(ang);
    ed.ofp[1] = y + len * std::sin(ang);
    st.ofp[2] = Height(st.ofp[0], st.ofp[1]);
    ed.ofp[2] = Height(ed.ofp[0], ed.ofp[1]);
    st.bF = ed.bF = 1;
    state.ResumeTiming();
    if (NSkvnTrsPrjLn(&shp, &st, &ed) < 0) {
      state.SkipWithError("NSkvnTrsPrjLn failed");
      break;
    }
  }
  NSkvnFreShpAr(&shp);
}

void BM_FacePoints(benchmark::State& state) {
  BenchScratch scratch("scan_points");
  std::int32_t face = 0;
  if (!scratch.Ok() || !scratch.Start(true) || BenchPlaneModel(scratch.Path("rgn.fig"), 1, &face) != 0) {
    state.SkipWithError("the plane model could not be made");
    return;
  }
  double box[6];
  NMdlDat* mdl = BenchWavyTile(kCells, 0, kCells, 0, kCells, box);
  const int put = NSapiPutMsh1(face, mdl);
  std::free(mdl);
  if (put != 0) {
    state.SkipWithError("parking the mesh failed");
    return;
  }
  BenchTool tool(NSPRJ_BALL, 6.0, 0.0, 0.01);
  if (!tool.Ok()) {
    state.SkipWithError("the tool set-up failed");
    return;
  }
  NSkvnfCalCnd* cal = tool.Cal();
  cal->ang = 0.1;
  cal->setEdgFlg = 1;  // kinds from the entity store
  const NSkvnfPrmSet saved = NSkvnxPrmSet;
  NSkvnxPrmSet.calCndSP = cal;
  NSkvnxPrmSet.tarShpSP = nullptr;
  std::mt19937 rng(47);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<NSplbfPlyLPnt> pts(64);
  for (auto _ : state) {
    state.PauseTiming();
    const double x = 10 + 60 * u(rng), y = 10 + 80 * u(rng);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      pts[i] = NSplbfPlyLPnt{};
      pts[i].cpntA[0] = x + 20.0 * static_cast<double>(i) / static_cast<double>(pts.size());
      pts[i].cpntA[1] = y;
    }
    state.ResumeTiming();
    if (NSscnCalFacPt(static_cast<int>(pts.size()), pts.data(), 1, face) != 1) {
      state.SkipWithError("the face points failed or touched nothing");
      break;
    }
  }
  NSkvnxPrmSet = saved;
}

}  // namespace

BENCHMARK(BM_NearestScanPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaLineSpan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacePoints)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
