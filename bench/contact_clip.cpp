// The range clip where centre and contact spacing part, with wide passes:
// one scan line over a concave fold (a wall's foot: the centres run down the
// wall's offset and along the floor's, the fold point twice with the contact
// of either face), one range over all of it, clipped by a CL that crosses
// the line n times (the argument: 16, 64, 256 segments) at a swept radius of
// 4 ball radii' worth of scan points, so that every segment's shapes reach
// the range and the points beside it, and every shape looks for the CL's
// point and the folds across. Items are segments tried against the range.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "projection/nsprj.h"

namespace {

constexpr double kR = 3.0;      // ball radius
constexpr double kStep = 0.25;  // between scan points

// The x line at y 0 over a wall x = -3 (centres x 0, z 8 down to 3) meeting
// a floor z 0 (centres z 3, x 0 to 8), contacts kR from the centres.
struct FoldLine {
  std::vector<NSplbfPlyLPnt> pts;
  NSscnfScnPlyL ply{};
  NSscnfScnLin line{};
  NSkvnfUnCutRng rec{};
  FoldLine() {
    auto put = [&](double x, double z, double tx, double tz) {
      NSplbfPlyLPnt p;
      std::memset(&p, 0, sizeof p);
      p.cpntA[0] = x, p.cpntA[2] = z;
      p.tpntA[0] = tx, p.tpntA[2] = tz;
      pts.push_back(p);
    };
    for (double z = 8.0; z >= kR; z -= kStep) put(0.0, z, -kR, z);
    for (double x = 0.0; x <= 8.0; x += kStep) put(x, kR, x, 0.0);
    ply.NPNT = static_cast<std::int32_t>(pts.size());
    ply.PNTP = pts.data();
    line.numPly = 1;
    line.plyA = &ply;
    rec.scnInf.scnDir = 1;
    rec.scnInf.pthPos = 0.0;
    rec.scnLinSP = &line;
    rec.numRng = 1;
    rec.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 1, sizeof(NSkvnfScnRng)));
  }
  ~FoldLine() { BmFreeArea(rec.rngSP); }
  FoldLine(const FoldLine&) = delete;
  FoldLine& operator=(const FoldLine&) = delete;
  // The one range over the whole line, its box not yet known.
  void Reset() {
    for (int k = 0; k < 3; ++k) rec.boxA[k] = 1.0e9, rec.boxA[3 + k] = -1.0e9;
    NSkvnfScnRng& r = rec.rngSP[0];
    std::memset(&r, 0, sizeof r);
    const double par[2] = {0.0, static_cast<double>(pts.size() - 1)};
    NSkvnfCLPtInf* ends[2] = {&r.rngStS, &r.rngEdS};
    for (int j = 0; j < 2; ++j) {
      NSkvnfCLPtInf& e = *ends[j];
      e.type = j + 1;
      e.clip = 1;
      e.useFlg = 1;
      e.trcIdx = -1;
      e.par = par[j];
      const double* c = pts[j == 0 ? 0 : pts.size() - 1].cpntA;
      for (int k = 0; k < 3; ++k) e.pntS[k] = c[k];
    }
    r.clpStS = r.rngStS;
    r.clpEdS = r.rngEdS;
    for (int k = 0; k < 3; ++k) r.boxA[k] = 1.0e9, r.boxA[3 + k] = -1.0e9;
  }
};

void BM_ContactClipWidePass(benchmark::State& state) {
  BenchClipRun run;
  NSkvnfCalCnd& cal = run.cal;
  NSprjfCtTlSet ball{};
  ball.tltyp = 1;  // BALL
  cal.toolRad = kR;
  cal.thick = 0.0;
  cal.ctTlSetSP = &ball;
  const std::int32_t dim = NSkvnxAreDim, status = NSkvnxClipStatus;
  const double swept = NSkvnxSwpRadA[0];
  NSkvnxAreDim = 2;  // the 3D offset
  NSkvnxClipStatus = -10;
  NSkvnxSwpRadA[0] = 4.0;
  const int n = static_cast<int>(state.range(0));
  // The CL zigzags across the line, just above the fold on the wall.
  std::vector<NSplbfPlyLPnt> cl(static_cast<std::size_t>(n) + 1);
  for (int j = 0; j <= n; ++j) {
    std::memset(&cl[j], 0, sizeof cl[j]);
    cl[j].cpntA[0] = 0.5 * j / n;
    cl[j].cpntA[1] = j % 2 == 0 ? -5.0 : 5.0;
    cl[j].cpntA[2] = 3.6;
  }
  NSplbfEltPPts elt{};
  elt.numPnt = n + 1;
  elt.pntsSP = cl.data();
  elt.typnum = 7;
  FoldLine line;
  int found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    line.Reset();
    state.ResumeTiming();
    NSkvnfScnRng* out = nullptr;
    const int st = NSkvnClpRngCL(&elt, &line.rec, 0, &found, &out);
    if (out != nullptr) BmFreeArea(out);
    if (st != 0 || found < n) {
      state.SkipWithError("the clip failed or missed a segment");
      break;
    }
  }
  NSkvnxAreDim = dim;
  NSkvnxClipStatus = status;
  NSkvnxSwpRadA[0] = swept;
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ranges"] = found;
}

}  // namespace

BENCHMARK(BM_ContactClipWidePass)->Arg(16)->Arg(64)->Arg(256);

BENCHMARK_MAIN();
