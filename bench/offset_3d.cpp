// Projection of a 3D machining area onto the scan model, the fallback road:
// a CLOSE area of 2,000 points (an ellipse, radii 40 and 35) is projected
// point by point (NSkvnPrjPnt), its doubled points and crossing marks are
// settled (NSkvnChkPrjPt), its work shape is cut on the scan lines
// (NSkvnPrjShp), ordered into one chain (NSkvnTrsArePt) and made into the
// uncut region (NSkvnMakRgnDt, NSkvnCreRgnAr). The scan model stands for
// that of a 10^5-triangle mesh of a wavy surface over 100 x 100 (224 x 224
// vertices): scan polylines sample the surface every 0.2 along each line,
// tool centres 0.5 above the touch points. Pitches 1.0 and 0.5. Reports ms
// per projection, the cut points of the work shape ("cut_points"), those in
// its ordered chain ("chained") and the crossings of the ellipse's polygon
// with the scan lines ("crossings"), one chained point each when nothing
// is lost.
//
// The first projection (NSkvnPrjAre00) beside it, on a real case: one
// bicubic face over 100 x 100 (a wave, control heights -10 to 30) written
// with the tests' figure writer, a CLOSE area of 2,000 lines along the same
// ellipse lying on the face, a 40 mm ball; INIT and SET S_MODEL run first,
// their mesh tolerance (MESH) giving about 10^5 or 10^6 triangles, the path
// pitch a scan pitch of 1.0 or 0.5. Each case runs in a child process (a
// run's records live until its process ends), where the projection is
// timed once; three such runs per case. Reports ms per projection, the
// triangles parked ("triangles"), the scan pitch ("scan_pitch") and the
// valid cut points of the work shape ("cut_points"). OFFSET_3D_SHOW set
// keeps the child's lines on standard output.
// Lines that the steps print on standard output go to /dev/null.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/bm.h"
#include "bench/bench_quiet.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "bench/bench_scratch.h"
#include "base/bf.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "tests/support/face_case.h"

namespace {

constexpr int kAreaPnt = 2000;
constexpr double kSide = 100.0;
constexpr double kStep = 0.2;

double Height(double x, double y) { return 2.0 * std::sin(x / 7.0) * std::cos(y / 9.0); }

// Scan lines of both directions over the surface at one pitch.
struct Model {
  NSscnfCtPnSet ss{};
  std::vector<NSplbfPlyLPnt> pts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lins[2];
  NSscnfScnSet sets[2]{};
  explicit Model(double pitch) {
    const int n = static_cast<int>(kSide / pitch) + 1;
    ss = NSscnfCtPnSet{{0.0, 0.0}, pitch, {n, n}};
    const int len = static_cast<int>(kSide / kStep) + 1;
    for (int d = 0; d < 2; ++d) {
      pts[d].resize(static_cast<std::size_t>(n) * len);
      plys[d].resize(n);
      lins[d].resize(n);
      for (int i = 0; i < n; ++i) {
        const double c = i * pitch;
        NSplbfPlyLPnt* p = &pts[d][static_cast<std::size_t>(i) * len];
        for (int j = 0; j < len; ++j) {
          std::memset(&p[j], 0, sizeof p[j]);
          const double s = j * kStep;
          const double x = d == 0 ? s : c, y = d == 0 ? c : s;
          p[j].tpntA[0] = p[j].cpntA[0] = x;
          p[j].tpntA[1] = p[j].cpntA[1] = y;
          p[j].tpntA[2] = Height(x, y);
          p[j].cpntA[2] = p[j].tpntA[2] + 0.5;
          p[j].figtyp = 1;
        }
        NSscnfScnPlyL& ply = plys[d][i];
        std::memset(&ply, 0, sizeof ply);
        ply.NPNT = len;
        ply.PNTP = p;
        ply.SPARA = 0.0;
        ply.EPARA = kSide;
        NSscnfScnLin& lin = lins[d][i];
        std::memset(&lin, 0, sizeof lin);
        lin.index = i;
        lin.nrmAxs = d == 0 ? 4 : 1;
        lin.linAxs = d == 0 ? 1 : 3;
        lin.nrmA[0] = d == 0 ? 0.0 : 1.0;
        lin.nrmA[1] = d == 0 ? -1.0 : 0.0;
        lin.dist = d == 0 ? -c : c;
        lin.dirA[d] = 1.0;
        lin.min = 0.0;
        lin.max = kSide;
        lin.numPly = 1;
        lin.plyA = &ply;
      }
      sets[d] = NSscnfScnSet{n, {0, 0}, lins[d].data()};
      NSkvnxScnSetA[d] = &sets[d];
    }
    NSscnxCtPnSet = &ss;
    NSkvnxScnPth = pitch;
  }
  ~Model() {
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSscnxCtPnSet = nullptr;
  }
};

struct Run {
  NSkvnfCalCnd cal{};
  NSkvnfSlvPrm slv{};
  BenchQuiet quiet;
  Run() {
    BmInit(4096);
    cal.dist = 0.01;
    cal.tol = 0.01;
    slv.areTyp = 3;
    NSkvnxPrmSet.calCndSP = &cal;
    NSkvnxPrmSet.slvPrmSP = &slv;
    NSkvnxOffRad = 0.5;
  }
  ~Run() {
    NSkvnxPrmSet.calCndSP = nullptr;
    NSkvnxPrmSet.slvPrmSP = nullptr;
    BmTerm();
  }
};

// The ellipse as one closed curve of kAreaPnt points on the surface.
void MakeArea(std::vector<NSkvnfArePnt>& pts, NSkvnfShpCrv& crv, NSkvnfShpAr& shp, NSkvnfArea& area) {
  pts.assign(kAreaPnt, NSkvnfArePnt{});
  for (int i = 0; i < kAreaPnt; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kAreaPnt;
    NSkvnfArePnt& p = pts[static_cast<std::size_t>(i)];
    p.pid = i;
    p.pF = 1;
    p.aF = 1;
    p.pnt[0] = 50.0 + 40.0 * std::cos(a);
    p.pnt[1] = 50.0 + 35.0 * std::sin(a);
    p.pnt[2] = Height(p.pnt[0], p.pnt[1]);
    p.nxtSP = i + 1 < kAreaPnt ? &pts[static_cast<std::size_t>(i) + 1] : nullptr;
    p.preSP = i > 0 ? &pts[static_cast<std::size_t>(i) - 1] : nullptr;
  }
  crv = NSkvnfShpCrv{};
  crv.numpnt = kAreaPnt;
  crv.pntSP = pts.data();
  shp = NSkvnfShpAr{};
  shp.sid = 1;
  shp.numcrv = 1;
  shp.crvSP = &crv;
  shp.pntFstSP = pts.data();
  shp.pntLstSP = &pts.back();
  shp.shptyp = 10;
  shp.ocflag = 1;
  area = NSkvnfArea{};
  area.numshp = 1;
  area.arshpSP = &shp;
  area.outsid = 1;
  area.areatyp = 3;
}

void BM_ProjectArea(benchmark::State& state) {
  Run r;
  Model model(state.range(0) / 10.0);
  std::vector<NSkvnfArePnt> pts;
  NSkvnfShpCrv crv{};
  NSkvnfShpAr shp{};
  NSkvnfArea area{};
  int cut = 0, chained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeArea(pts, crv, shp, area);
    NSkvnfShpAr wk{};
    area.wkshpSP = &wk;
    NSkvnfUnCutRegion* ucr = nullptr;
    state.ResumeTiming();
    if (NSkvnPrjPnt(&area) != 0 || NSkvnChkPrjPt(&area, &shp) != 0 || NSkvnIniShpAr(&wk, 1) != 0 ||
        NSkvnPrjShp(&shp, &wk) != 0 || NSkvnTrsArePt(&wk) != 0 || NSkvnIniRgnAr(&area) != 0 ||
        NSkvnMakRgnDt(&area, &wk, 1) != 0 || NSkvnCreRgnAr(&area, &ucr, 0, nullptr) != 0)
      std::abort();
    state.PauseTiming();
    cut = wk.numpnt;
    chained = 0;
    for (const NSkvnfArePnt* p = wk.pntFstSP; p != nullptr; p = p->nxvSP) ++chained;
    NSkvnFreUcr00(ucr);
    NSkvnFreRgnAr(&area);
    NSkvnFreShpAr(&wk);
    state.ResumeTiming();
  }
  state.counters["cut_points"] = cut;
  state.counters["chained"] = chained;
  int crossings = 0;
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < model.ss.numCtPlA[d]; ++k) {
      const double v = k * model.ss.pitch;
      for (int i = 0; i < kAreaPnt; ++i) {
        const NSkvnfArePnt& a = pts[static_cast<std::size_t>(i)];
        const NSkvnfArePnt& b = pts[static_cast<std::size_t>((i + 1) % kAreaPnt)];
        const double ca = d == 0 ? a.pnt[1] : a.pnt[0], cb = d == 0 ? b.pnt[1] : b.pnt[0];
        if ((ca < v) != (cb < v)) ++crossings;
      }
    }
  state.counters["crossings"] = crossings;
}
BENCHMARK(BM_ProjectArea)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first projection on a meshed face.
long long g_triangles = 0;
std::string g_dir;

struct PrjTimes {
  int status = 0;
  double ms = 0;
  long long triangles = 0;
  int cut = 0;
  double pitch = 0;
};

smcase::Face WaveFace() {
  smcase::Face f;
  static const double w[4] = {0.0, 1.0, -1.0, 0.0};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) f.z[j][i] = 10.0 * (w[i] + w[j]) + 10.0 * w[i] * w[j];
  return f;
}

// INIT, SET S_MODEL and the projection in this process.
PrjTimes RunFirstProjection(const std::string& prm) {
  PrjTimes t;
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (BmInit(4096) != 0 || Bfini() != 0 || NSplbIofInt() < 0 || NSplbIofPlIoI(10, groups) < 0) {
    t.status = -100;
    return t;
  }
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSkvnfArea* area = nullptr;
  NSkvnfMidGudHd* mid = nullptr;
  NSscnfCtPnSet bas{};
  NSkvnfBndLine* bnd = nullptr;
  if (NSkvnSlvIni(prm.c_str(), &area, &mid) < 0 || area == nullptr) {
    t.status = -2;
    return t;
  }
  if (NSkvnCreSPly(area->areabox, 0, &bas, 0.0, NSkvnxScnSetA, &bnd) < 0) {
    t.status = -3;
    return t;
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSkvnSetCnst(cal->tol, cal->toolSetSP->toolSP->diamet * 0.5 + cal->thick);
  NSkvnxPrmSet.slvPrmSP->islDist = 1.0e9;
  t.pitch = NSscnxCtPnSet->pitch;
  int num = 1;
  NSkvnfArea* a = area;
  const auto t0 = std::chrono::steady_clock::now();
  const int st = NSkvnPrjAre00(&num, &a);
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (st != 0 || num != 1 || a != area) {
    t.status = st != 0 ? st : -4;
    return t;
  }
  for (const NSkvnfArePnt* p = area->wkshpSP[0].pntFstSP; p != nullptr; p = p->nxvSP) ++t.cut;
  t.triangles = g_triangles;
  return t;
}

// range(0): MESH in units of 10^-5; range(1): the scan pitch in tenths.
void BM_FirstProjection(benchmark::State& state) {
  smcase::Case c;
  c.mesh = 1e-5 * static_cast<double>(state.range(0));
  // A ball whose chord at TOLERANCE 0.01 exceeds 1, so that the path pitch
  // sets the scan pitch.
  c.diameter = 40.0;
  char pitch[64];
  std::snprintf(pitch, sizeof pitch, "PITCH DIST %g", state.range(1) / 10.0);
  c.pitch = pitch;
  const std::string prm = g_dir + "/param.txt";
  {
    std::ofstream out(prm);
    out << smcase::Param(c, g_dir);
  }
  PrjTimes sum{};
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      PrjTimes t;
      if (std::getenv("OFFSET_3D_SHOW") != nullptr) {
        t = RunFirstProjection(prm);
      } else {
        BenchQuiet quiet;
        t = RunFirstProjection(prm);
      }
      std::fflush(stdout);
      const ssize_t n = write(fds[1], &t, sizeof t);
      _exit(n == static_cast<ssize_t>(sizeof t) ? 0 : 1);
    }
    close(fds[1]);
    PrjTimes t{};
    const ssize_t n = read(fds[0], &t, sizeof t);
    close(fds[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    if (n != static_cast<ssize_t>(sizeof t) || t.status != 0) {
      const int sig = WIFSIGNALED(ws) ? WTERMSIG(ws) : 0;
      state.SkipWithError(("the run failed, status " + std::to_string(t.status) + ", signal " +
                           std::to_string(sig)).c_str());
      break;
    }
    state.SetIterationTime(t.ms / 1000.0);
    sum = t;
  }
  state.counters["triangles"] = static_cast<double>(sum.triangles);
  state.counters["cut_points"] = sum.cut;
  state.counters["scan_pitch"] = sum.pitch;
}
BENCHMARK(BM_FirstProjection)
    ->ArgNames({"mesh_e5", "pitch_e1"})
    ->Args({72, 10})
    ->Args({72, 5})
    ->Args({7, 10})
    ->Args({7, 5})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The triangles parked by SET S_MODEL.
int RealPutMsh1(std::int32_t, const NMdlDat*) __asm__("__real__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t, const NMdlDat*) __asm__("__wrap__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t id, const NMdlDat* mdl) {
  if (mdl != nullptr) g_triangles += mdl->facnum;
  return RealPutMsh1(id, mdl);
}

int main(int argc, char** argv) {
  BenchScratch scratch("offset_3d");
  if (!scratch.Ok()) return 1;
  // The cut of a large surface mesh takes blocks beyond the memory
  // manager's default largest one.
  setenv("BMMAXBIT", "28", 1);
  g_dir = scratch.Path("case");
  std::filesystem::create_directories(g_dir);
  const smcase::Face f = WaveFace();
  smcase::Plan plan;
  for (int i = 0; i < kAreaPnt; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kAreaPnt;
    plan.push_back({50.0 + 40.0 * std::cos(a), 50.0 + 35.0 * std::sin(a)});
  }
  {
    std::ofstream r(g_dir + "/region.fig", std::ios::binary);
    r << korvan_test::BuildFigure(smcase::Region(f));
    std::ofstream a(g_dir + "/area.fig", std::ios::binary);
    a << korvan_test::BuildFigure(smcase::AreaOnFace(f, {plan}));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
