// Polylines of a boundary edge: a cubic free curve shared by two bicubic
// faces (the common boundary row of two Bezier patches, 30 long, raised
// into a gentle S), made by the point pipeline of one edge (sampling with
// both faces, parameter refinement, pole repair, thinning, reversal
// removal) at chktol 0.01 and 0.001, without offset and with the tool
// offset 5 on both sides of the faces. Reported per edge (time per
// iteration, microseconds) and in points made per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/bm.h"
#include "bench/bench_curves.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"

namespace {

constexpr double kTol[2] = {0.001, 0.0017453292519943296};
double g_brk[2] = {0.0, 1.0};

// The shared row: x = 0, 10, 20, 30 at y = 0, z an S.
const double kRowZ[4] = {0.0, 4.0, -4.0, 0.0};

struct Faces {
  YCrv* crv = nullptr;
  YSrf* srf[2] = {nullptr, nullptr};
  std::vector<double> cp[3];
};

// Bicubic patch over the row, running away from it along side (+1 or -1)
// in y, bending down on one side and up on the other.
YSrf* Patch(double side, std::vector<double>* cp) {
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const double z = kRowZ[i] + side * 1.5 * j * j;
      cp->insert(cp->end(), {10.0 * i, side * 8.0 * j, z});
    }
  }
  NSatrFSrf a{};
  a.type = NSATR_FSRF;
  a.udgr = a.vdgr = 3;
  a.unumcp = a.vnumcp = 4;
  a.unumseg = a.vnumseg = 1;
  a.urat = a.vrat = 2;
  a.homo = 2;
  a.uform = a.vform = 1;
  a.umulti = a.vmulti = 3;
  a.ubrkP = g_brk;
  a.vbrkP = g_brk;
  a.cpP = cp->data();
  a.srfnrm[2] = 1.0;
  YSrf* s = nullptr;
  return NSiofChgSFsf(&a, kTol, &s) == 0 ? s : nullptr;
}

YCrv* Row(std::vector<double>* cp) { return BenchCubicCurve(kRowZ, cp, kTol); }

// One edge through the point pipeline; its point count, or -1.
std::int32_t Edge(const Faces& f, int ofsdir, double ofsval, double chktol) {
  PlyLin ply{};
  const double dsttol = 0.001;
  int st = NSglbMdlBndPt(1, f.crv, 3, f.srf[0], f.srf[1], ofsdir, ofsval, chktol, dsttol,
                         chktol - 0.25 * chktol, kTol, &ply);
  if (st == 0) {
    st = NSglbBndUVChk(&ply, f.crv, 3, f.srf[0], f.srf[1], ofsdir, ofsval, chktol, dsttol, kTol);
  }
  if (st == 0) {
    NSglbBndReMak(3, f.srf[0], f.srf[1], &ply);
    st = NSglbMdlBndFr(&ply, kTol);
    NSglbMdlBndAs(&ply, kTol);
  }
  const std::int32_t n = ply.npnt;
  if (ply.plinP != nullptr) BmFreeArea(ply.plinP);
  return st == 0 ? n : -1;
}

void BM_EdgePolyline(benchmark::State& state) {
  const double chktol = state.range(0) == 0 ? 0.01 : 0.001;
  const int ofsdir = state.range(1) == 0 ? 1 : 4;
  const double ofsval = ofsdir == 1 ? 0.0 : 5.0;
  BmInit(4096);
  Faces f;
  f.crv = Row(&f.cp[0]);
  f.srf[0] = Patch(1.0, &f.cp[1]);
  f.srf[1] = Patch(-1.0, &f.cp[2]);
  if (f.crv == nullptr || f.srf[0] == nullptr || f.srf[1] == nullptr) {
    state.SkipWithError("the edge could not be made");
  } else {
    std::int64_t points = 0;
    for (auto _ : state) {
      const std::int32_t n = Edge(f, ofsdir, ofsval, chktol);
      if (n < 0) {
        state.SkipWithError("the pipeline failed");
        break;
      }
      points += n;
    }
    state.counters["points/edge"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
  }
  if (f.crv != nullptr) WmFreeCvC(f.crv);
  for (YSrf* s : f.srf) {
    if (s != nullptr) WmFreeSfC(s);
  }
  BmTerm();
}

// Arguments: chktol (0: 0.01, 1: 0.001), offset (0 none, 1: 5 on both sides).
BENCHMARK(BM_EdgePolyline)
    ->ArgNames({"chk001x", "ofs"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
