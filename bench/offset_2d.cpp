// The 2D offset of a CLOSE area of 500 points (a wavy loop of radius about
// 40) over flat scan lines, one polyline each, with 500 + 500 and 5,000 +
// 5,000 scan lines (pitches 0.2 and 0.02; the area data also at 1,600 + 1,600,
// to show how it grows). Time per call in ms:
// - BM_OffAre2D: the whole stage, NSkvnOffAre2D (the area is rebuilt and
//   the outputs freed outside the timing);
// - BM_CreDat2D: its area data alone, NSkvnCreDat2D from the loop's transit
//   points made once (conversion into the offset line path, offset area
//   data, scan maps and uncut ranges).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "base/bm.h"
#include "bench/bench_clip_run.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

constexpr int kLoopPts = 500;

std::vector<std::array<double, 2>> Loop() {
  std::vector<std::array<double, 2>> v;
  for (int i = 0; i < kLoopPts; ++i) {
    const double a = 2 * std::numbers::pi * i / kLoopPts;
    const double r = 40.0 + 5.0 * std::sin(7 * a) + 2.0 * std::cos(19 * a);
    v.push_back({50.0 + r * std::cos(a), 50.0 + r * std::sin(a)});
  }
  return v;
}

// Scan lines of both directions over [0, 100] x [0, 100].
struct Grid {
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lines[2];
  NSscnfScnSet sets[2]{};
  Grid(int n, double pitch) {
    for (int d = 0; d < 2; ++d) {
      plys[d].resize(static_cast<std::size_t>(n));
      lines[d].resize(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) {
        NSscnfScnPlyL& p = plys[d][static_cast<std::size_t>(k)];
        p = NSscnfScnPlyL{};
        p.NPNT = 2;
        p.PNTP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, 2, sizeof(NSplbfPlyLPnt)));
        for (int e = 0; e < 2; ++e) {
          p.PNTP[e].cpntA[d == 0 ? 0 : 1] = e == 0 ? -1.0 : 101.0;
          p.PNTP[e].cpntA[d == 0 ? 1 : 0] = k * pitch;
        }
        p.BOX[0] = p.PNTP[0].cpntA[0];
        p.BOX[1] = p.PNTP[1].cpntA[0];
        p.BOX[2] = p.PNTP[0].cpntA[1];
        p.BOX[3] = p.PNTP[1].cpntA[1];
        NSscnfScnLin& l = lines[d][static_cast<std::size_t>(k)];
        l = NSscnfScnLin{};
        l.index = k;
        l.linAxs = d == 0 ? 1 : 3;
        l.numPly = 1;
        l.plyA = &p;
      }
      sets[d] = NSscnfScnSet{n, {0, 0}, lines[d].data()};
      NSkvnxScnSetA[d] = &sets[d];
    }
  }
  ~Grid() {
    for (auto& d : plys)
      for (auto& p : d) BmFreeArea(p.PNTP);
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
  }
};

// The transit points of the loop, in order along it.
std::vector<NSscnfTrsPnt> Crossings(int n, double pitch) {
  const auto loop = Loop();
  std::vector<NSscnfTrsPnt> out;
  for (int s = 0; s < kLoopPts; ++s) {
    const auto& a = loop[static_cast<std::size_t>(s)];
    const auto& b = loop[static_cast<std::size_t>((s + 1) % kLoopPts)];
    std::vector<NSscnfTrsPnt> seg;
    for (int d = 0; d < 2; ++d) {
      const int c = d == 0 ? 1 : 0;
      const int k0 = static_cast<int>(std::ceil(std::min(a[c], b[c]) / pitch));
      for (int k = k0; k < n && k * pitch < std::max(a[c], b[c]); ++k) {
        const double t = (k * pitch - a[c]) / (b[c] - a[c]);
        NSscnfTrsPnt p;
        std::memset(&p, 0, sizeof p);
        p.Typ = 3;
        p.flg = 2;
        p.scnDir = static_cast<std::uint8_t>(d);
        p.GdNo = 1;
        p.LnNo = s;
        p.para = t;
        p.pntA[c] = k * pitch;
        p.pntA[1 - c] = a[1 - c] + t * (b[1 - c] - a[1 - c]);
        p.plyNo = 0;
        p.plyPara = (p.pntA[1 - c] + 1.0) / 102.0;
        const int cell = static_cast<int>(p.pntA[1 - c] / pitch);
        if (d == 0) {
          p.stY = p.edY = k;
          p.stX = cell;
          p.edX = cell + 1;
        } else {
          p.stX = p.edX = k;
          p.stY = cell;
          p.edY = cell + 1;
        }
        seg.push_back(p);
      }
    }
    std::sort(seg.begin(), seg.end(), [](auto& x, auto& y) { return x.para < y.para; });
    out.insert(out.end(), seg.begin(), seg.end());
  }
  return out;
}

void FreeResults(NSplbfEltPPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* dat) {
  NSkvnFreUcr00(ucr);
  NSkvnClrOffRG(dat);
  while (pth != nullptr) {
    NSplbfEltPPts* nx = pth->nextSP;
    BmFreeArea(pth->pntsSP);
    BmFreeArea(pth);
    pth = nx;
  }
}

// The run of a 2D CLOSE case with PITCH_TYPE PITCH, 1WAY, LDMTYPE 1AREA
// (the closed loop gets no side correction) over n scan lines per
// direction on [0, 100]; undone at the end.
struct Run2D {
  BenchClipRun run;
  NSscnfCtPnSet scn{};
  NSkvnfSlvPrm slv{};
  double pitch;
  explicit Run2D(int n) : pitch(100.0 / n) {
    scn = NSscnfCtPnSet{{0.0, 0.0}, pitch, {n, n}};
    NSscnxCtPnSet = &scn;
    slv.areTyp = 3;
    slv.pitTyp = 1;
    slv.rgnMdlNo = 1;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSkvnxAreDim = 1;
    NSkvnxOfstSideFlg = 1;
    NSkvnxLdmTyp = 2;
  }
  ~Run2D() {
    NSkvnxPrmSet.slvPrmSP = nullptr;
    NSscnxCtPnSet = nullptr;
    NSkvnxAreDim = 0;
    NSkvnxOfstSideFlg = 0;
    NSkvnxLdmTyp = 0;
  }
  Run2D(const Run2D&) = delete;
  Run2D& operator=(const Run2D&) = delete;
};

void BM_CreDat2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Run2D run(n);
  const double pitch = run.pitch;
  {
    Grid grid(n, pitch);
    const auto pts = Crossings(n, pitch);
    NSscnfTrsPntHed hed{};
    hed.trsPntSP =
        static_cast<NSscnfTrsPnt*>(BmAllocAry(1, static_cast<int>(pts.size()), sizeof(NSscnfTrsPnt)));
    std::memcpy(hed.trsPntSP, pts.data(), pts.size() * sizeof(NSscnfTrsPnt));
    hed.trsArea = hed.trsPos = static_cast<int>(pts.size());
    NSkvnfPrjLin prj{};
    prj.arType = 3;
    prj.linNumA[0] = 1;
    prj.trsHedSPA[0] = &hed;
    NSkvnfShpAr shp{};
    NSkvnfArea area{};
    area.numshp = 1;
    area.arshpSP = &shp;
    for (auto _ : state) {
      NSplbfEltPPts* pth = nullptr;
      NSkvnfUnCutRegion* ucr = nullptr;
      NSkvnfOffAreaDat* dat = nullptr;
      const int st = NSkvnCreDat2D(&area, &prj, nullptr, &pth, &ucr, &dat);
      state.PauseTiming();
      FreeResults(pth, ucr, dat);
      if (st != 0) {
        state.SkipWithError("NSkvnCreDat2D failed");
        break;
      }
      state.ResumeTiming();
    }
    BmFreeArea(hed.trsPntSP);
    state.SetLabel(std::to_string(2 * n) + " scan lines, " + std::to_string(pts.size()) +
                   " transit points");
  }
}
BENCHMARK(BM_CreDat2D)->Arg(500)->Arg(1600)->Arg(5000)->Unit(benchmark::kMillisecond);

// The CLOSE area as the area reader leaves it: one closed shape.
NSkvnfArea* MakeArea() {
  auto* a = static_cast<NSkvnfArea*>(BmCAllocArea(1, sizeof(NSkvnfArea)));
  a->areatyp = 3;
  a->numshp = 1;
  a->arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
  a->wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
  NSkvnfShpAr* s = a->arshpSP;
  NSkvnIniShpAr(s, 1);
  s->numcrv = 1;
  s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  auto loop = Loop();
  loop.push_back(loop.front());
  for (const auto& q : loop) {
    NSkvnfArePnt* p = NSkvnGetShpPt(s);
    p->pnt[0] = q[0];
    p->pnt[1] = q[1];
    p->sid = 1;
    // The shape's box bounds the crossings the stage looks for.
    s->arbox[0] = std::min(s->arbox[0], q[0]);
    s->arbox[1] = std::max(s->arbox[1], q[0]);
    s->arbox[2] = std::min(s->arbox[2], q[1]);
    s->arbox[3] = std::max(s->arbox[3], q[1]);
    p->preSP = s->pntLstSP;
    if (s->pntLstSP != nullptr) {
      s->pntLstSP->nxtSP = p;
    } else {
      s->pntFstSP = p;
    }
    s->pntLstSP = p;
  }
  s->crvSP[0].numpnt = s->numpnt;
  s->crvSP[0].pntSP = s->pntFstSP;
  s->ocflag = 1;
  return a;
}

void BM_OffAre2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Run2D run(n);
  const double pitch = run.pitch;
  {
    Grid grid(n, pitch);
    for (auto _ : state) {
      state.PauseTiming();
      NSkvnfArea* area = MakeArea();
      NSplbfEltPPts* pth = nullptr;
      NSkvnfUnCutRegion* ucr = nullptr;
      NSkvnfOffAreaDat* dat = nullptr;
      state.ResumeTiming();
      const int st = NSkvnOffAre2D(area, &ucr, &pth, &dat);
      state.PauseTiming();
      if (st != 0) {
        state.SkipWithError("NSkvnOffAre2D failed");
        break;
      }
      FreeResults(pth, ucr, dat);
      state.ResumeTiming();
    }
    state.SetLabel(std::to_string(2 * n) + " scan lines");
  }
}
BENCHMARK(BM_OffAre2D)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
