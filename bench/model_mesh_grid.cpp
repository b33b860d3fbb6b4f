// Mesh grid of one surface: the initial patches, the grid with its chord
// checks and re-division, and the vertices with normals, as the mesh
// pipeline runs them per surface. Inputs: a C2 bicubic wave of n x n spans
// (n = 2, 4, 8, 16 over a square of side 10 n, the same waviness per span,
// so the surface grows with n) and a sphere of radius 10, at chktol 0.01
// and 0.001, without offset and with 5 on both sides. Reported per surface
// (time per iteration), with the grid's vertex count and vertices per
// second: time should grow with the vertex count, not faster.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "model/iof_internal.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_internal.h"

namespace {

constexpr double kTol[2] = {0.001, 0.0017453292519943296};

struct Wave {
  std::vector<double> brk, cp;
  YSrf* srf = nullptr;
};

// The C2 wave of n x n spans.
void MakeWave(int n, Wave* w) {
  for (int i = 0; i <= n; ++i) w->brk.push_back(i);
  const int ncp = n + 3;
  for (int j = 0; j < ncp; ++j) {
    for (int i = 0; i < ncp; ++i) {
      const double z = 2.0 * std::sin(1.3 * i) * std::cos(0.9 * j);
      w->cp.insert(w->cp.end(), {10.0 * i, 10.0 * j, z});
    }
  }
  NSatrFSrf a{};
  a.type = NSATR_FSRF;
  a.udgr = a.vdgr = 3;
  a.unumcp = a.vnumcp = ncp;
  a.unumseg = a.vnumseg = n;
  a.urat = a.vrat = 2;
  a.homo = 2;
  a.uform = a.vform = 1;
  a.umulti = a.vmulti = 1;
  a.ubrkP = w->brk.data();
  a.vbrkP = w->brk.data();
  a.cpP = w->cp.data();
  a.srfnrm[2] = 1.0;
  if (NSiofChgSFsf(&a, kTol, &w->srf) != 0) w->srf = nullptr;
}

YSrf* MakeSphere() {
  NSatrSph a{};
  a.type = NSATR_SPH;
  a.revlv = 1;
  for (int k = 0; k < 3; ++k) {
    a.MINMAX[2 * k] = -20.0;
    a.MINMAX[2 * k + 1] = 20.0;
  }
  a.xvec[0] = a.yvec[1] = a.zvec[2] = 1.0;
  a.radius = 10.0;
  a.lons = 0.0;
  a.lone = 2.0 * 3.141592653589793;
  a.lats = -1.5;
  a.late = 1.5;
  a.srfnrm[2] = 1.0;
  YSrf* s = nullptr;
  return NSiofChgSSph(&a, kTol, &s) == 0 ? s : nullptr;
}

// One surface through the three steps; its vertex count, or -1.
std::int64_t Grid(YSrf* srf, int ofsdir, double ofsval, double chktol) {
  const double ptol = chktol < 0.001 ? chktol : 0.001;
  const double plytol = chktol - chktol * (srf->bsrf_p->styp == YBSPHERE ? 0.5 : 0.25);
  double prmtol[2];
  if (NSglbNPrTolEx(srf, kTol, ptol, ofsdir, ofsval, prmtol) != 0) return -1;
  void* page = BmAllocVpage(77700, 4096);
  const YParea* pa = srf->parea_p;
  NLopDat lop{};
  NLopSet set{};
  set.nlop = 1;
  set.lopA = &lop;
  const double box[4] = {pa->su, pa->sv, pa->eu, pa->ev};
  for (int i = 0; i < 4; ++i) set.uvbox[i] = lop.uvbox[i] = box[i];
  std::int64_t n = -1;
  NPchDat* pch = nullptr;
  NMshDat* m = nullptr;
  if (NSglbNInPcCre(page, srf, ofsdir, ofsval, kTol, prmtol, chktol, plytol, &pch) == 0 &&
      NSglbNInMhCre(page, pch, srf, &set, ofsdir, ofsval, kTol, prmtol, chktol, plytol, &m) >= 0 &&
      NSglbEVtxCre(page, srf, kTol, 1.0e-4, ofsdir, m) >= 0) {
    n = m->vtxnum;
  }
  if (m != nullptr) {
    std::free(m->facflg);
    std::free(m->dgnflg);
    std::free(m->vtxA);
  }
  BmFreeVpage(page);
  return n;
}

void Run(benchmark::State& state, YSrf* srf) {
  const double chktol = state.range(1) == 0 ? 0.01 : 0.001;
  const int ofsdir = state.range(2) == 0 ? 0 : 3;
  const double ofsval = ofsdir == 0 ? 0.0 : 5.0;
  if (srf == nullptr) {
    state.SkipWithError("the surface could not be made");
    return;
  }
  std::int64_t vertices = 0;
  for (auto _ : state) {
    const std::int64_t n = Grid(srf, ofsdir, ofsval, chktol);
    if (n < 0) {
      state.SkipWithError("the grid failed");
      break;
    }
    vertices += n;
  }
  state.counters["vertices/surface"] =
      benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] =
      benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
}

void BM_MeshGridWave(benchmark::State& state) {
  BmInit(4096);
  Wave w;
  MakeWave(static_cast<int>(state.range(0)), &w);
  Run(state, w.srf);
  if (w.srf != nullptr) WmFreeSfC(w.srf);
  BmTerm();
}

void BM_MeshGridSphere(benchmark::State& state) {
  BmInit(4096);
  YSrf* s = MakeSphere();
  Run(state, s);
  if (s != nullptr) WmFreeSfC(s);
  BmTerm();
}

// Arguments: spans per direction; chktol (0: 0.01, 1: 0.001); offset (0
// none, 1: 5 on both sides).
BENCHMARK(BM_MeshGridWave)
    ->ArgNames({"spans", "chk001x", "ofs"})
    ->ArgsProduct({{2, 4, 8, 16}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshGridSphere)
    ->ArgNames({"r10", "chk001x", "ofs"})
    ->ArgsProduct({{1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
