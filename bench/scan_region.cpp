// Region polylines of the scan model for a region of 50 faces: unit squares
// in a 10 x 5 grid (one surface group), written with the tests' own figure
// writer, meshed by the run's own steps (edges and corners included), then
// cut by planes of pitch 0.1 in both directions (120 planes x = const, 70
// planes y = const, in blocks of at most 50). Reported in microseconds per
// cut plane and scan-polyline points per second (points of the planes'
// final polylines); the counter us_per_plane is printed with the unit "s"
// of an inverted rate and reads as microseconds. The region file and the
// page file go to a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "tests/common/cmn_fixture.h"

namespace {

constexpr int kCols = 10, kRows = 5;
NSscnfCtPnSet g_set{{-1.0, -1.0}, 0.1, {70, 120}};
NScmnfTarShp g_shp{};

// One direction, all blocks: the points of the final polylines, or -1 when
// a block fails.
std::int64_t buildDirection(int d) {
  const int n = g_set.numCtPlA[d];
  std::vector<NSscnfRgPlTbl> tbl(static_cast<std::size_t>(n), NSscnfRgPlTbl{0, 0, nullptr});
  std::int64_t points = 0;
  bool failed = false;
  for (int first = 0; first < n; first += NSSCN_BLKPLN) {
    const int range[2] = {first, std::min(n, first + NSSCN_BLKPLN) - 1};
    NSscnfTRgn rgn{0, nullptr};
    int num = 0;
    NSscnfCtPln* pl = nullptr;
    const bool ok = NSscnCreTRgn(d, range, &rgn) == 0 && NSscnGetCtPl(d, range, &num, &pl) == 0 &&
                    NSscnCrRgPlPm(d, range, num, pl, &rgn, tbl.data()) == 0;
    NSscnDelTRgn(&rgn);
    if (pl != nullptr) BmFreeArea(pl);
    if (!ok) {
      std::fprintf(stderr, "block %d of direction %d failed\n", first, d);
      failed = true;
      break;
    }
  }
  for (NSscnfRgPlTbl& e : tbl) {
    for (int k = 0; k < e.numPly; ++k) {
      points += e.plyA[k].NPNT;
      BmFreeArea(e.plyA[k].PNTP);
    }
    if (e.plyA != nullptr) BmFreeArea(e.plyA);
  }
  return failed ? -1 : points;
}

void BM_ScanRegion(benchmark::State& state) {
  std::int64_t points = 0;
  const std::int64_t planes = g_set.numCtPlA[0] + g_set.numCtPlA[1];
  for (auto _ : state) {
    const std::int64_t a = buildDirection(0), b = a < 0 ? -1 : buildDirection(1);
    if (a < 0 || b < 0) {
      state.SkipWithError("a block of scan planes failed");
      break;
    }
    points = a + b;
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["us_per_plane"] = benchmark::Counter(
      static_cast<double>(planes) * iters * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(points) * iters, benchmark::Counter::kIsRate);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ScanRegion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/korvan_scan_region_XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  setenv("FIGUREPAGE", "pagefile", 1);
  cmntest::RegionSpec s;
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i) s.faces.push_back({i, j, 0.0, cmntest::V3{0, 0, 1}});
  std::vector<int> all;
  for (int f = 0; f < kCols * kRows; ++f) all.push_back(f);
  s.groups = {all};
  const cmntest::Region r = cmntest::BuildRegion(s);
  {
    std::ofstream out("rgn.fig", std::ios::binary);
    const std::string bytes = korvan_test::BuildFigure(r.fig);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::int32_t fd = 0;
  if (BmInit(4096) != 0 || Bfini() != 0 || NSkvnSetIni(&NSkvnxPrmSet) != 0 || NSapiInit() != 0 ||
      NSapiGetOpn(nullptr, "rgn.fig", nullptr, &fd) != 0 || NScmnSetRgn(fd, 0, nullptr, &g_shp) != 0) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  c->toolRad = 0.5;
  c->thick = 0.125;
  c->tol = 0.01;
  c->dist = 0.01;
  c->plyIoFlg = 0;
  NSkvnxPrmSet.tarShpSP = &g_shp;
  NSscnxCtPnSet = &g_set;
  if (NScmnCreMesh() != 0) {
    std::fprintf(stderr, "meshes failed\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  NSapiTerm();
  std::remove("rgn.fig");
  std::remove("pagefile");
  if (chdir("/") != 0) return 0;
  rmdir(dir);
  return 0;
}
