// Type and extent judgement of every scan polyline of a model of about 10^5
// triangles (a wavy height field of 224 x 224 cells of 0.5, each cell cut
// along its rising diagonal) against an area outline of 1,000 points lying
// on the model (a wavy ring about the middle). The scan polylines are the
// exact sections of the mesh by 224 lines per direction at a pitch of 0.5,
// tool centres 1.0 above the touch points. Time per judgement of one scan
// polyline (the figure types given: every point of surface type 128).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offsetedit/type_extent_internal.h"

namespace {

constexpr int kCells = 224;
constexpr double kCell = 0.5;
constexpr double kPitch = 0.5;
constexpr double kBase = 0.1;
constexpr int kOutline = 1000;

double Height(double x, double y) { return 2.5 * std::sin(x / 6.0) * std::cos(y / 8.0); }

// The mesh's height at (x, y): the plane of the triangle of its cell.
double MeshHeight(double x, double y) {
  const int i = std::clamp(static_cast<int>(x / kCell), 0, kCells - 1);
  const int j = std::clamp(static_cast<int>(y / kCell), 0, kCells - 1);
  const double x0 = i * kCell, y0 = j * kCell, u = (x - x0) / kCell, v = (y - y0) / kCell;
  const double z00 = Height(x0, y0), z11 = Height(x0 + kCell, y0 + kCell);
  if (u >= v) return z00 + u * (Height(x0 + kCell, y0) - z00) + v * (z11 - Height(x0 + kCell, y0));
  return z00 + v * (Height(x0, y0 + kCell) - z00) + u * (z11 - Height(x0, y0 + kCell));
}

// The section of the mesh along line v of direction dir: a point on every
// grid line and every diagonal the line crosses.
std::vector<std::array<double, 3>> Section(int dir, double v) {
  std::vector<double> as;
  const double off = std::fmod(v, kCell);
  for (int i = 0; i <= kCells; ++i) {
    as.push_back(i * kCell);
    if (i < kCells) as.push_back(i * kCell + off);
  }
  std::vector<std::array<double, 3>> pts;
  for (double a : as) {
    const double x = dir == 0 ? a : v, y = dir == 0 ? v : a;
    pts.push_back({x, y, MeshHeight(x, y)});
  }
  return pts;
}

struct Run {
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<std::array<double, 3>> outline;
  double corner[3] = {-1e300, -1e300, -1e300};
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  NSglbMdlTol mdl{};
  Run() {
    BmInit(4096);
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    cal.dist = 0.01;
    cal.tol = 0.01;
    cal.ang = 0.01;
    mdl.dia = 0.1;
    cal.mdlTolSP = &mdl;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSkvnxOffRad = 2.0;
    for (int dir = 0; dir < 2; ++dir) {
      for (int k = 0; k < kCells; ++k) {
        const auto s = Section(dir, kBase + k * kPitch);
        NSscnfScnPlyL p{};
        p.NPNT = static_cast<std::int32_t>(s.size());
        p.PNTP = static_cast<NSplbfPlyLPnt*>(
            BmCAllocArea(1, static_cast<std::int32_t>(s.size() * sizeof(NSplbfPlyLPnt))));
        for (std::size_t i = 0; i < s.size(); ++i) {
          for (int q = 0; q < 3; ++q) p.PNTP[i].tpntA[q] = p.PNTP[i].cpntA[q] = s[i][q];
          p.PNTP[i].cpntA[2] += 1.0;
        }
        plys[dir].push_back(p);
      }
    }
    for (int i = 0; i < kOutline; ++i) {
      const double t = 2.0 * M_PI * i / kOutline, r = 35.0 + 8.0 * std::sin(9.0 * t);
      const double x = 56.0 + r * std::cos(t), y = 56.0 + r * std::sin(t);
      outline.push_back({x, y, MeshHeight(x, y)});
      for (int q = 0; q < 3; ++q) corner[q] = std::max(corner[q], outline.back()[q]);
    }
  }
  ~Run() {
    BmTerm();
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
  }
};

void BM_TypeExtent(benchmark::State& state) {
  Run r;
  const oae::TpArea ar{kOutline, reinterpret_cast<const double(*)[3]>(r.outline.data()), r.corner,
                       0};
  std::vector<int> types(2 * kCells + 2, 128), flg(500);
  std::vector<double> prm(1000);
  long calls = 0, extents = 0;
  bool ok = true;
  for (auto _ : state) {
    for (int dir = 0; dir < 2 && ok; ++dir) {
      for (NSscnfScnPlyL& p : r.plys[dir]) {
        int num = 0;
        NSscnfScnPlyL* ext = nullptr;
        ok = oae::TpJudge(nullptr, nullptr, ar, dir, &p, types.data(), &num, &ext, flg.data(),
                          prm.data()) == 0;
        if (!ok) break;
        for (int e = 0; e < num; ++e) BmFreeArea(ext[e].PNTP);
        if (ext != nullptr) BmFreeArea(ext);
        extents += num;
        ++calls;
      }
    }
    if (!ok) {
      state.SkipWithError("TpJudge failed");
      break;
    }
  }
  state.counters["us_per_call"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["extents_per_call"] =
      static_cast<double>(extents) / static_cast<double>(std::max(calls, 1L));
}
BENCHMARK(BM_TypeExtent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
