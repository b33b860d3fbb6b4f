// Face sectioning of a surface mesh by cut planes: a wavy grid mesh of
// about 10^6 triangles (708 x 708 cells over a square of side 100) offset
// by 0.5 and cut by 200 planes x = const across it, as one block entry
// sections a model. Reports faces sectioned per second (the triangles the
// planes cross, counted once outside the timing) and microseconds per cut
// plane; a second run with 50 planes shows the cost per plane staying flat.
// The memory manager's largest block is raised to 2^26 bytes (BMMAXBIT).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "model/nsglb.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

namespace {

constexpr int kCells = 708;
constexpr double kSide = 100.0;

double height(double x, double y) { return 2.0 * std::sin(0.13 * x) * std::cos(0.09 * y); }

// The grid mesh: vertices row by row, two triangles a cell, unit normals.
NMdlDat* makeMesh() {
  const int n = kCells, U = n + 1;
  NMdlDat hdr;
  std::memset(&hdr, 0, sizeof hdr);
  hdr.type = 1;
  hdr.entid = 0x01000001;
  hdr.unum = hdr.vnum = n;
  hdr.facnum = 2 * n * n;
  hdr.vtxnum = U * U;
  NSglbLayMdl(&hdr, true);
  std::int32_t size = 0;
  if (NSglbSizMdl(&hdr, &size) != 0) return nullptr;
  auto* m = static_cast<NMdlDat*>(std::calloc(1, static_cast<size_t>(size)));
  std::memcpy(m, &hdr, sizeof hdr);
  const double h = kSide / n;
  for (int i = 0; i <= n; ++i) {
    NMdlUprmA(m)[i] = i * h;
    NMdlVprmA(m)[i] = i * h;
  }
  for (int r = 0; r <= n; ++r) {
    for (int c = 0; c <= n; ++c) {
      const double x = c * h, y = r * h;
      const double zx = 0.26 * std::cos(0.13 * x) * std::cos(0.09 * y);
      const double zy = -0.18 * std::sin(0.13 * x) * std::sin(0.09 * y);
      const double l = std::sqrt(zx * zx + zy * zy + 1);
      NMdlVtxA(m)[r * U + c] = NVtxDat{x, y, height(x, y), -zx / l, -zy / l, 1 / l};
    }
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const int a = r * U + c + 1, k = 2 * (r * n + c);
      NMdlFacA(m)[k] = NFacDat{1, 0, 0, 0, a, a + U + 1, a + U};
      NMdlFacA(m)[k + 1] = NFacDat{1, 0, 0, 0, a, a + 1, a + U + 1};
    }
  }
  const double box[6] = {0, kSide, 0, kSide, -2.5, 2.5};
  std::memcpy(m->box, box, sizeof box);
  return m;
}

void BM_SectionMesh(benchmark::State& state) {
  const int numPln = static_cast<int>(state.range(0));
  // The face distance list of 10^6 faces (24 MB) is beyond the memory
  // manager's default largest block (2^24 bytes): widen it for this size.
  setenv("BMMAXBIT", "26", 1);
  BmInit(4096);
  NMdlDat* mesh = makeMesh();
  std::vector<NSscnfCtPln> pl(static_cast<size_t>(numPln));
  for (int i = 0; i < numPln; ++i) {
    NSscnfCtPln& p = pl[static_cast<size_t>(i)];
    std::memset(&p, 0, sizeof p);
    p.entTyp = 311;
    p.orgA[0] = 0.37 + i * (kSide - 1.0) / numPln;
    p.nrmA[0] = 1.0;
  }
  // Faces the planes cross (on the mesh before the offset; nearly the same).
  std::int64_t crossed = 0;
  for (const NSscnfCtPln& p : pl) {
    for (std::int32_t f = 0; f < mesh->facnum; ++f) {
      const NFacDat& fc = NMdlFacA(mesh)[f];
      const double a = NMdlVtxA(mesh)[fc.vtx1 - 1].x - p.orgA[0], b = NMdlVtxA(mesh)[fc.vtx2 - 1].x - p.orgA[0],
                   c = NMdlVtxA(mesh)[fc.vtx3 - 1].x - p.orgA[0];
      if (std::fmin(a, std::fmin(b, c)) < 0 && std::fmax(a, std::fmax(b, c)) > 0) ++crossed;
    }
  }
  NSkvnfCalCnd cond;
  std::memset(&cond, 0, sizeof cond);
  cond.tol = cond.dist = 0.01;
  cond.ang = 0.01;
  std::int64_t pieces = 0;
  for (auto _ : state) {
    NSscnfTPlyIdx* idx = nullptr;
    if (NSscnCutMsh2(1, mesh, 7, 0, 0.5, numPln, pl.data(), &cond, &idx) != 0) {
      state.SkipWithError("sectioning failed");
      break;
    }
    for (int i = 0; i < numPln; ++i) {
      pieces += idx[i].numPlyL;
      for (int k = 0; k < idx[i].numPlyL; ++k) BmFreeArea(idx[i].tPlyLSP[k].PNTP);
      if (idx[i].tPlyLSP != nullptr) BmFreeArea(idx[i].tPlyLSP);
    }
    BmFreeArea(idx);
  }
  state.counters["triangles"] = mesh->facnum;
  state.counters["planes"] = numPln;
  state.counters["faces_per_s"] =
      benchmark::Counter(static_cast<double>(crossed), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["us_per_plane"] = benchmark::Counter(
      static_cast<double>(numPln) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pieces"] = static_cast<double>(pieces) / static_cast<double>(state.iterations());
  std::free(mesh);
  BmTerm();
}
BENCHMARK(BM_SectionMesh)->Arg(200)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
