// Concave-point marking of the scan polylines of a pocket: walls, fillets
// of the tool radius into a floor. Each scan line is the profile of a ball
// of radius 5 across the pocket, the points as dense as the sections of a
// mesh of about 10^5 triangles would give them (300 lines of 340 points).
// Marked once with the fillet information and once without; the difference
// is the share spent in the fillet runs and their fillet-axis tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "bench/bench_models.h"
#include "boundary/concave_internal.h"
#include "boundary/fillet_internal.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kR = 5.0;
constexpr int kLines = 300;

struct Pocket {
  std::int32_t floor = 0, wall = 0, fillet = 0;
  YSrf* srf = nullptr;
  YCrv* crv[3] = {nullptr, nullptr, nullptr};
  NSbndfFltRec rec{};
  NSbndfFltInf inf{};
  std::vector<std::vector<NSplbfPlyLPnt>> lines;
};

// The concave fillet between the floor z = 0 and the wall x = 20: a quarter
// cylinder about the axis (15, y, 5) along y, trimmed to y 0 .. 300.
YSrf* Fillet() {
  YSrf* s = WmPAlcCylC(nullptr, 1);
  auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
  a->rlflag = YRIGHT;
  const double c[3] = {15, 0, 5}, bx[3] = {1, 0, 0}, by[3] = {0, 0, -1}, bz[3] = {0, 1, 0};
  std::memcpy(a->center, c, sizeof c);
  std::memcpy(a->base_x, bx, sizeof bx);
  std::memcpy(a->base_y, by, sizeof by);
  std::memcpy(a->base_z, bz, sizeof bz);
  a->radius = kR;
  s->srf_side = TRUE;
  YParea* pa = WmAllcPa(s);
  *pa = {0, kPi / 2, 0, double(kLines)};
  return s;
}

NSplbfPlyLPnt Pt(double x, double y, double z, std::int32_t fig, double tx, double tz, int ccv) {
  NSplbfPlyLPnt p{};
  p.figId = fig;
  p.ccvflg = static_cast<std::uint8_t>(ccv);
  p.cpntA[0] = x;
  p.cpntA[1] = y;
  p.cpntA[2] = z;
  p.tpntA[0] = tx;
  p.tpntA[1] = y;
  p.tpntA[2] = tz;
  return p;
}

// One scan line at y: the floor up to the fillet (300 points), the ball in
// the fillet touching the arc (20 points), up the wall (20 points).
std::vector<NSplbfPlyLPnt> Line(const Pocket& pk, double y) {
  std::vector<NSplbfPlyLPnt> v;
  for (int k = 0; k < 300; ++k) {
    const double x = 15.0 * k / 300.0;
    v.push_back(Pt(x, y, 5, pk.floor, x, 0, 0));
  }
  v.push_back(Pt(15, y, 5, pk.floor, 15, 0, 1));
  for (int k = 1; k <= 19; ++k) {
    const double u = kPi / 2 - k * kPi / 40;
    v.push_back(Pt(15, y, 5, pk.fillet, 15 + kR * std::cos(u), 5 - kR * std::sin(u), 1));
  }
  v.push_back(Pt(15, y, 5, pk.wall, 20, 5, 1));
  for (int k = 1; k < 20; ++k) v.push_back(Pt(15, y, 5 + k, pk.wall, 20, 5 + k, 0));
  return v;
}

class Env {
 public:
  Env() {
    BmInit(4096);
    Bfini();
    std::memset(&NSkvnxPrmSet, 0, sizeof NSkvnxPrmSet);
    NSkvnSetIni(&NSkvnxPrmSet);
    NSapiInit();
    NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    NSplbTol* t = cal->plyTolSP;
    t->tolA[0] = 0.001;
    t->tolA[1] = 0.001;
    t->parltol = std::cos(5 * kPi / 180);
    t->verttol = 1e-5;
    t->hekktol = std::cos(3 * kPi / 180);
    cal->dist = 0.001;
    cal->toolRad = kR;
    std::int32_t first = 0;
    BenchPlaneModel("bench_concave.fig", 3, &first);
    pk.floor = first;
    pk.wall = first + 1;
    pk.fillet = first + 2;
    pk.srf = Fillet();
    const double window[2] = {kR - 0.5, kR + 0.5};
    int isFlt = 0, type = 0, fltuv = 0;
    double rad = 0;
    NSbndFltAxis0(pk.srf, window, t->tolA, &isFlt, &type, &fltuv, &rad, pk.crv);
    pk.rec.srfId = pk.fillet;
    pk.rec.fltTyp = type;
    pk.rec.fltuv = fltuv;
    pk.rec.rad = rad;
    pk.rec.srf = pk.srf;
    for (int k = 0; k < 3; ++k) pk.rec.crvpA[k] = pk.crv[k];
    pk.inf = {isFlt, &pk.rec, kR};
    for (int l = 0; l < kLines; ++l) pk.lines.push_back(Line(pk, l + 0.5));
  }
  Pocket pk;
};

Env& TheEnv() {
  static Env env;
  return env;
}

void Mark(benchmark::State& state, bool fillets) {
  Env& e = TheEnv();
  std::size_t points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto lines = e.pk.lines;
    state.ResumeTiming();
    for (auto& v : lines) {
      if (NSbndSetHek10(static_cast<int>(v.size()), v.data(), 0, fillets ? &e.pk.inf : nullptr, 1) < 0) {
        state.SkipWithError("NSbndSetHek10 failed");
        return;
      }
      points += v.size();
    }
    benchmark::DoNotOptimize(lines.data());
  }
  // Seconds per scan point (shown with its unit prefix: n for ns).
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MarkPocketWithFillets(benchmark::State& state) { Mark(state, true); }
void BM_MarkPocketWithoutFillets(benchmark::State& state) { Mark(state, false); }

BENCHMARK(BM_MarkPocketWithFillets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkPocketWithoutFillets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
