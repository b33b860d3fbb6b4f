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
// The whole 3D offset stage (NSkvnOffAre, normal mode): the same ellipse as
// a CLOSE area record of the memory manager (and as an area file of 2,000
// lines, which the stage reads again when it takes the point-by-point
// road), over the same wavy surface meshed with about 10^5 (n = 224) and
// 10^6 (n = 707) triangles and parked in the entity store as patches of at
// most 9,800 triangles, which the base CL are laid onto (a BALL tool of
// radius 0.5, which the scan polylines here are the drops of: touch points
// where the normal points at the centre); scan pitch 1.0. Reports ms per stage, the share of the
// projections (NSkvnPrjAre00, NSkvnPrjPnt and NSkvnPrjAre, timed by
// wrapping their calls) in "projection_share" and of the first projection
// alone in "first_projection_share"; "areas" counts the divided areas,
// "base_cl_points" the points of their offset lines.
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

#include <chrono>
#include <string>

#include "base/bm.h"
#include "bench/bench_child.h"
#include "bench/bench_face_run.h"
#include "bench/bench_models.h"
#include "bench/bench_quiet.h"
#include "bench/bench_scratch.h"
#include "entity/nsatr.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "projection/nsprj.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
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

// A ball of radius kBall dropped along z onto the surface at (x, y): its
// centre height and touch point (the foot whose normal points at the
// centre, found by fixed-point steps).
constexpr double kBall = 0.5;
void Drop(double x, double y, double* cz, double* touch) {
  double u = x, v = y;
  double n[3] = {0, 0, 1};
  for (int it = 0; it < 50; ++it) {
    const double e = 1e-6;
    const double fx = (Height(u + e, v) - Height(u - e, v)) / (2 * e);
    const double fy = (Height(u, v + e) - Height(u, v - e)) / (2 * e);
    const double len = std::sqrt(fx * fx + fy * fy + 1.0);
    n[0] = -fx / len;
    n[1] = -fy / len;
    n[2] = 1.0 / len;
    u = x - kBall * n[0];
    v = y - kBall * n[1];
  }
  touch[0] = u;
  touch[1] = v;
  touch[2] = Height(u, v);
  *cz = touch[2] + kBall * n[2];
}

// The face id the scan points carry (0 when no model stands behind them).
std::int32_t g_figId = 0;

// Scan lines of both directions over the surface at one pitch.
struct Model {
  NSscnfCtPnSet ss{};
  std::vector<NSplbfPlyLPnt> pts[2];
  std::vector<NSscnfScnPlyL> plys[2];
  std::vector<NSscnfScnLin> lins[2];
  NSscnfScnSet sets[2]{};
  // drop: tool centres of a ball dropped onto the surface, else 0.5
  // straight above it.
  explicit Model(double pitch, bool drop = false) {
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
          if (drop) Drop(x, y, p[j].cpntA + 2, p[j].tpntA);
          p[j].figtyp = 1;
          p[j].figId = g_figId;
        }
        NSscnfScnPlyL& ply = plys[d][i];
        std::memset(&ply, 0, sizeof ply);
        ply.NPNT = len;
        ply.PNTP = p;
        ply.SPARA = 0.0;
        ply.EPARA = kSide;
        for (int c = 0; c < 3; ++c) {
          ply.BOX[2 * c] = 1e300;
          ply.BOX[2 * c + 1] = -1e300;
          for (int j = 0; j < len; ++j) {
            ply.BOX[2 * c] = std::fmin(ply.BOX[2 * c], p[j].cpntA[c]);
            ply.BOX[2 * c + 1] = std::fmax(ply.BOX[2 * c + 1], p[j].cpntA[c]);
          }
        }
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
    const bool ok = NSkvnPrjPnt(&area) == 0 && NSkvnChkPrjPt(&area, &shp) == 0 &&
                    NSkvnIniShpAr(&wk, 1) == 0 && NSkvnPrjShp(&shp, &wk) == 0 &&
                    NSkvnTrsArePt(&wk) == 0 && NSkvnIniRgnAr(&area) == 0 &&
                    NSkvnMakRgnDt(&area, &wk, 1) == 0 && NSkvnCreRgnAr(&area, &ucr, 0, nullptr) == 0;
    state.PauseTiming();
    if (!ok) {
      NSkvnFreUcr00(ucr);
      NSkvnFreRgnAr(&area);
      NSkvnFreShpAr(&wk);
      state.SkipWithError("a step of the area's projection failed");
      break;
    }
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

// The projections of the area (the first one and the point-by-point road
// it may hand over to), timed around the real calls.
double g_prjSeconds = 0.0;
double g_firstSeconds = 0.0;  // the first projection alone

}  // namespace

int RealPrjAre00(int* numAreaP, NSkvnfArea** areaPP) __asm__(
    "__real__Z13NSkvnPrjAre00PiPP10NSkvnfArea");
int WrapPrjAre00(int* numAreaP, NSkvnfArea** areaPP) __asm__("__wrap__Z13NSkvnPrjAre00PiPP10NSkvnfArea");
int WrapPrjAre00(int* numAreaP, NSkvnfArea** areaPP) {
  const auto t0 = std::chrono::steady_clock::now();
  const int st = RealPrjAre00(numAreaP, areaPP);
  const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_prjSeconds += sec;
  g_firstSeconds += sec;
  return st;
}
int RealPrjPnt(NSkvnfArea* area) __asm__("__real__Z11NSkvnPrjPntP10NSkvnfArea");
int WrapPrjPnt(NSkvnfArea* area) __asm__("__wrap__Z11NSkvnPrjPntP10NSkvnfArea");
int WrapPrjPnt(NSkvnfArea* area) {
  const auto t0 = std::chrono::steady_clock::now();
  const int st = RealPrjPnt(area);
  g_prjSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return st;
}
int RealPrjAre(NSkvnfArea* area) __asm__("__real__Z11NSkvnPrjAreP10NSkvnfArea");
int WrapPrjAre(NSkvnfArea* area) __asm__("__wrap__Z11NSkvnPrjAreP10NSkvnfArea");
int WrapPrjAre(NSkvnfArea* area) {
  const auto t0 = std::chrono::steady_clock::now();
  const int st = RealPrjAre(area);
  g_prjSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return st;
}

namespace {

// The ellipse as an area file of kAreaPnt lines in one closed curve set,
// opened for reading; its model number, or 0 when a step fails.
std::int32_t WriteAreaFile(const std::string& file) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  entenc::CrvSet cs{};
  cs.ocflg = 2;
  cs.ctol = {0.01, 0.0174533};
  std::vector<entenc::V3> all;
  auto at = [](int i) {
    const double a = 2.0 * std::numbers::pi * i / kAreaPnt;
    const double x = 50.0 + 40.0 * std::cos(a), y = 50.0 + 35.0 * std::sin(a);
    return entenc::V3{x, y, Height(x, y)};
  };
  for (int i = 0; i < kAreaPnt; ++i) {
    m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(at(i), at((i + 1) % kAreaPnt))), 101 + i));
    cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
    all.push_back(at(i));
  }
  cs.box = excase::BoxOf(all);
  m.ents.push_back(excase::Ent(400, entenc::crvset(cs), 101 + kAreaPnt));
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    const std::string b = korvan_test::BuildFigure(m);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  } else {
    return 0;
  }
  std::int32_t fd = 0;
  return NSapiGetOpn(nullptr, file.c_str(), nullptr, &fd) == 0 ? fd : 0;
}

// The ellipse of MakeArea as a record of the memory manager, as INIT makes
// it (the stage frees it).
NSkvnfArea* MakeBmArea() {
  auto* area = static_cast<NSkvnfArea*>(BmCAllocArea(1, sizeof(NSkvnfArea)));
  area->numshp = 1;
  area->outsid = 1;
  area->areatyp = 3;
  area->midgudtyp = 1;
  area->arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
  area->wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
  NSkvnfShpAr& shp = area->arshpSP[0];
  if (NSkvnIniShpAr(&shp, 1) != 0) std::abort();
  shp.numcrv = 1;
  shp.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  NSkvnfArePnt* prev = nullptr;
  for (int i = 0; i < kAreaPnt; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kAreaPnt;
    NSkvnfArePnt* p = NSkvnGetShpPt(&shp);
    if (p == nullptr) std::abort();
    p->pF = 1;
    p->aF = i == 0 ? 2 : (i == kAreaPnt - 1 ? 3 : 1);
    p->sid = 1;
    p->pnt[0] = 50.0 + 40.0 * std::cos(a);
    p->pnt[1] = 50.0 + 35.0 * std::sin(a);
    p->pnt[2] = Height(p->pnt[0], p->pnt[1]);
    p->preSP = prev;
    (prev == nullptr ? shp.pntFstSP : prev->nxtSP) = p;
    prev = p;
  }
  shp.pntLstSP = prev;
  shp.crvSP[0].numpnt = kAreaPnt;
  shp.crvSP[0].pntSP = shp.pntFstSP;
  shp.shptyp = 1;
  shp.ocflag = 1;
  for (int c = 0; c < 3; ++c) {
    shp.arbox[2 * c] = c == 0 ? 10.0 : (c == 1 ? 15.0 : -2.0);
    shp.arbox[2 * c + 1] = c == 0 ? 90.0 : (c == 1 ? 85.0 : 2.0);
  }
  std::memcpy(area->areabox, shp.arbox, sizeof area->areabox);
  return area;
}

void BM_OffsetStage(benchmark::State& state) {
  const int grid = static_cast<int>(state.range(0));
  BenchScratch scratch("offset3d");
  std::int32_t first = 0;
  BenchTarget tgt;
  if (!scratch.Ok() || !scratch.Start(true) ||
      BenchPlaneModel(scratch.Path("planes.fig"), 128, &first) != 0 ||
      !BenchParkWavy(grid, 70, first, &tgt)) {
    state.SkipWithError("model");
    return;
  }
  const std::int32_t areaMdl = WriteAreaFile(scratch.Path("area.fig"));
  if (areaMdl == 0) {
    state.SkipWithError("model");
    return;
  }
  NSglbMdlTol tol{};
  tol.chktol = 0.01;
  tol.dia = 0.1;
  NSatrTool tool{};
  tool.tltyp = NSPRJ_BALL;
  tool.diamet = 1.0;
  NSprmfTool ts{};
  ts.toolSP = &tool;
  NSkvnfCalCnd cal{};
  cal.toolSetSP = &ts;
  cal.mdlTolSP = &tol;
  cal.dist = 0.01;
  cal.dist2 = 1e-4;
  cal.tol = 0.01;
  cal.ang = 0.01;
  cal.pinRRatio = 1;
  cal.toolRad = 0.5;
  NSkvnfSlvPrm slv{};
  slv.areTyp = 3;
  slv.pitTyp = 1;
  slv.cutWay = 1;
  slv.ofsSide = 1;
  slv.rgnMdlNo = first >> 24;  // the model file the planes were read from
  slv.areMdlNo = areaMdl;
  NSkvnxPrmSet.calCndSP = &cal;
  NSkvnxPrmSet.slvPrmSP = &slv;
  NSkvnxPrmSet.tarShpSP = &tgt.shp;
  if (NSprjSetCalTl(&cal) != 0) {
    state.SkipWithError("tool");
    return;
  }
  NSkvnxOffRad = 0.5;
  NSkvnxOfstSideFlg = 1;
  NSkvnxLdmTyp = 1;
  BenchQuiet quiet;
  g_figId = first;
  Model model(1.0, true);
  double prj = 0.0, firstPrj = 0.0, all = 0.0;
  int areas = 0, points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NSkvnfArea* area = MakeBmArea();
    NSkvnfDivAreaHd* hd = nullptr;
    g_prjSeconds = g_firstSeconds = 0.0;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int st = NSkvnOffAre(area, nullptr, nullptr, &hd);
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    if (st != 0 || hd == nullptr) {
      state.SkipWithError(("NSkvnOffAre " + std::to_string(st)).c_str());
      break;
    }
    all += sec;
    prj += g_prjSeconds;
    firstPrj += g_firstSeconds;
    areas = hd->numarea;
    points = 0;
    for (int i = 0; i < hd->numarea; ++i)
      for (const NSplbfEltPPts* e = hd->divAreaSP[i].baseClSP; e != nullptr; e = e->nextSP)
        points += e->numPnt;
    // The list stays with the memory manager, which the scratch ends.
    state.ResumeTiming();
  }
  state.counters["projection_share"] = all > 0.0 ? prj / all : 0.0;
  state.counters["first_projection_share"] = all > 0.0 ? firstPrj / all : 0.0;
  state.counters["areas"] = areas;
  state.counters["base_cl_points"] = points;
  NSkvnxPrmSet.calCndSP = nullptr;
  NSkvnxPrmSet.slvPrmSP = nullptr;
  NSkvnxPrmSet.tarShpSP = nullptr;
}
BENCHMARK(BM_OffsetStage)->Arg(224)->Arg(707)->Unit(benchmark::kMillisecond)->Iterations(3);
// The first projection on a meshed face.
std::string g_dir;

struct PrjTimes {
  int status = 0;
  double ms = 0;
  long long triangles = 0;
  int cut = 0;
  double pitch = 0;
};

// INIT, SET S_MODEL and the projection in this process.
PrjTimes RunFirstProjection(const std::string& prm) {
  PrjTimes t;
  NSkvnfArea* area = nullptr;
  NSkvnfMidGudHd* mid = nullptr;
  t.status = FaceRunInit(prm, &area, &mid);
  if (t.status != 0) return t;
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
  t.triangles = g_faceTriangles;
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
    PrjTimes t{};
    const std::string why =
        RunInChild("OFFSET_3D_SHOW", [&] { return RunFirstProjection(prm); }, &t);
    if (!why.empty() || t.status != 0) {
      state.SkipWithError(("the run failed, status " + std::to_string(t.status) + " " + why).c_str());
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
