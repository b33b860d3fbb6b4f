// Divided CL of a flat RECT area: 300 cut lines (straight, across the area
// at y = 0 .. 299, each of 400 points one unit apart, as cut over a 400 x
// 400 scan grid) in the point-line work file are divided into 300 points
// each (NSkvnDivCutLN) and joined into 300 level CL (NSkvnPicDivPT).
// Reports CL points made per second ("cl_points", a rate) and the memory
// manager's areas held when all of them are alive ("peak_areas"), which is
// the peak of the run. (The projection of the CL onto the model, which the
// whole stage also runs, is not part of this build and not measured.)
#include <benchmark/benchmark.h>

#include <string>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "base/bm_internal.h"
#include "bench/bench_quiet.h"
#include "driver/nskvn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

constexpr int kLines = 300;
constexpr int kLinePnt = 400;
constexpr int kCL = 300;

void BM_DividedCL(benchmark::State& state) {
  BmInit(1 << 20);
  Bfini();
  NSkvnfCalCnd cal{};
  cal.dist = cal.tol = 0.01;
  cal.ang = 0.01;
  NSkvnfSlvPrm slv{};
  slv.pitTyp = 2;
  slv.areTyp = 1;
  NSkvnxPrmSet.calCndSP = &cal;
  NSkvnxPrmSet.slvPrmSP = &slv;
  NSkvnxScnPth = 1.0;
  const char* name = "bench_divided_cl.work";
  NSkvnxWrkFileIDA[0] = Bfopn(Bfhost(), name, "DW+", "B");
  std::vector<NSkvnfCutPos> cut(kLines);
  {
    std::vector<double> pts(3 * kLinePnt);
    std::vector<std::int32_t> flg(kLinePnt, 1), kind(kLinePnt, 0);
    kind.front() = kind.back() = 4;
    flg.back() = 0;
    for (int i = 0; i < kLines; ++i) {
      for (int k = 0; k < kLinePnt; ++k) {
        pts[3 * k] = k;
        pts[3 * k + 1] = i;
        pts[3 * k + 2] = 0.0;
      }
      NSkvnfPntsLin l{};
      l.numPnt = kLinePnt;
      l.flgP = flg.data();
      l.iDatP = kind.data();
      l.pntsSP = reinterpret_cast<double(*)[3]>(pts.data());
      NSkvnfCutPos& c = cut[i];
      std::memset(&c, 0, sizeof c);
      c.id = i;
      c.type = 2;
      c.crvLng = kLinePnt - 1;
      NSkvnWrtPntLN(NSkvnxWrkFileIDA[0], &l, &c.fp);
    }
  }
  std::int32_t peak = 0;
  for (auto _ : state) {
    NSkvnfCLData* recs = nullptr;
    NSkvnfCLData* lvl = nullptr;
    int setCnt[2] = {kLines, 0};
    int maxNum = 0;
    int st = 0;
    {
      BenchQuiet quiet;
      st = NSkvnDivCutLN(2, kCL, 0.0, kLines, cut.data(), setCnt, &recs, &maxNum);
      if (st >= 0) st = NSkvnPicDivPT(kLines, recs, kCL, &lvl);
    }
    if (st < 0) {
      state.SkipWithError(("the division failed, status " + std::to_string(st)).c_str());
      break;
    }
    std::int32_t areas = 0, fp = 0, vp = 0;
    BmInqUse(&areas, &fp, &vp);
    peak = areas > peak ? areas : peak;
    state.PauseTiming();
    for (int L = 0; lvl != nullptr && L < kCL; ++L)
      for (NSkvnfCLPoint* p = lvl[L].clPntSP; p != nullptr;) {
        NSkvnfCLPoint* n = p->nxtSP;
        BmFreeArea(p);
        p = n;
      }
    if (lvl != nullptr) BmFreeArea(lvl);
    if (recs != nullptr) BmFreeArea(recs);
    state.ResumeTiming();
  }
  state.counters["cl_points"] =
      benchmark::Counter(static_cast<double>(kLines) * kCL, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_areas"] = peak;
  Bfcls(NSkvnxWrkFileIDA[0]);
  NSkvnxWrkFileIDA[0] = -1;
  Bfdel(Bfhost(), name);
  NSkvnxPrmSet.calCndSP = nullptr;
  NSkvnxPrmSet.slvPrmSP = nullptr;
  Bftrm();
  BmTerm();
}
BENCHMARK(BM_DividedCL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
