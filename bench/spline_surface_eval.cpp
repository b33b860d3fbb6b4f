// Evaluation of points and first derivatives on a bicubic B-spline surface
// of 20 x 20 patches, by each route of the spline layer:
// - BsplineDeBoor: the C2 surface (23 x 23 control points, single interior
//   knots), span lookup and de Boor patch evaluation;
// - BezierSpan: the same surface in Bezier-segmented form (61 x 61 control
//   points), segment lookup and Bezier patch evaluation;
// - BezierPatch: the patch's 16 points gathered and evaluated on their own;
// - BicubicPowerForm: the patch converted to power form at every point;
// - CornerPowerForm: every patch converted once, evaluated from its corner forms;
// - PacketTableRaster / PacketTableRandom: the free surface block evaluated
//   through a packet table of 4 packets (yvfsD1), points in raster order
//   (patch by patch, rows of constant v) and in random order, beside
//   PlainRaster / PlainRandom, the same block through the ordinary
//   evaluator (yvsf13).
// Each reports "evals/s", points with their first derivatives per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kPatches = 20;        // patches in each direction
constexpr int kDeg = 3;
constexpr int kNder = 1;            // point and first derivatives
constexpr int kPoints = 4096;       // parameter pairs per pass

// A smooth height field over the unit square.
void Height(double x, double y, double* p) {
  p[0] = x;
  p[1] = y;
  p[2] = 0.3 * std::sin(6.0 * x) * std::cos(4.0 * y) + 0.1 * x * y;
}

struct Surfaces {
  // C2 B-spline form.
  std::vector<double> knot;          // the same in u and v
  std::vector<double> cp;            // 23 x 23 points
  // Bezier-segmented form of the same geometry class.
  std::vector<double> brk;           // 21 break points in u and v
  std::vector<double> bcp;           // 61 x 61 points
  std::vector<std::vector<double>> corner;  // 4 corner forms per patch
  std::vector<double> uv;            // kPoints parameter pairs in 0..1
  std::vector<double> raster;        // kPoints pairs, patch by patch in raster order
};

const Surfaces& Data() {
  static const Surfaces s = [] {
    Surfaces d;
    const int n = kPatches + kDeg;  // control points per direction
    for (int i = 0; i <= kDeg; ++i) d.knot.push_back(0.0);
    for (int i = 1; i < kPatches; ++i) d.knot.push_back(static_cast<double>(i) / kPatches);
    for (int i = 0; i <= kDeg; ++i) d.knot.push_back(1.0);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        double p[3];
        Height(static_cast<double>(i) / (n - 1), static_cast<double>(j) / (n - 1), p);
        d.cp.insert(d.cp.end(), p, p + 3);
      }
    }
    for (int i = 0; i <= kPatches; ++i) d.brk.push_back(static_cast<double>(i) / kPatches);
    const int nb = kDeg * kPatches + 1;
    for (int j = 0; j < nb; ++j) {
      for (int i = 0; i < nb; ++i) {
        double p[3];
        Height(static_cast<double>(i) / (nb - 1), static_cast<double>(j) / (nb - 1), p);
        d.bcp.insert(d.bcp.end(), p, p + 3);
      }
    }
    for (int iv = 1; iv <= kPatches; ++iv) {
      for (int iu = 1; iu <= kPatches; ++iu) {
        std::vector<double> c(4 * 48);
        zzfs55(d.bcp.data(), kDeg, kDeg, kPatches, kPatches, iu, iv, c.data(), c.data() + 48,
               c.data() + 96, c.data() + 144);
        d.corner.push_back(std::move(c));
      }
    }
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    for (int i = 0; i < 2 * kPoints; ++i) d.uv.push_back(pick(rng));
    // Raster: 400 patches, about 10 points each, rows of constant v first.
    for (int i = 0; i < kPoints; ++i) {
      const int patch = i * kPatches * kPatches / kPoints;
      const int iu = patch % kPatches, iv = patch / kPatches;
      d.raster.push_back((iu + pick(rng)) / kPatches);
      d.raster.push_back((iv + pick(rng)) / kPatches);
    }
    return d;
  }();
  return s;
}

// Patch (from 1) and local parameter of t in 0..1.
void Locate(const Surfaces& d, double t, int* seg, double* local) {
  zsBrkSpan(kPatches, d.brk.data(), t, 1, seg);
  *local = (t - d.brk[*seg - 1]) * kPatches;
}

void Report(benchmark::State& state) {
  state.counters["evals/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints, benchmark::Counter::kIsRate);
}

void BsplineDeBoor(benchmark::State& state) {
  const Surfaces& d = Data();
  const int n = kPatches + kDeg;
  double val[9];
  double work[zsPatchWorkSize(3, kDeg, kDeg, kNder)];
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const double u = d.uv[2 * i], v = d.uv[2 * i + 1];
      int su, sv, ku, kv;
      ok = zsKnotCount2(kDeg, kPatches, 1, d.brk.data(), nullptr, u, -1, &su, &ku) == 0 &&
           zsKnotCount2(kDeg, kPatches, 1, d.brk.data(), nullptr, v, -1, &sv, &kv) == 0 &&
           zsDeBoorPatch(3, kDeg, kDeg, n, n, YNRAT, YNO, d.cp.data(), d.knot.data(),
                         d.knot.data(), u, v, kNder, ku, kv, YNO, val, work) == 0 &&
           ok;
      benchmark::DoNotOptimize(val);
    }
    if (!ok) {
      state.SkipWithError("the de Boor evaluation failed");
      break;
    }
  }
  Report(state);
}

void BezierSpan(benchmark::State& state) {
  const Surfaces& d = Data();
  double val[9];
  double work[zsPatchWorkSize(3, kDeg, kDeg, kNder)];
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const double u = d.uv[2 * i], v = d.uv[2 * i + 1];
      int su, sv;
      zsBrkSpan(kPatches, d.brk.data(), u, 1, &su);  // always 0
      zsBrkSpan(kPatches, d.brk.data(), v, 1, &sv);
      ok = zsBezPatchSpan(3, kDeg, kDeg, kPatches, kPatches, YNRAT, YNO, d.bcp.data(),
                          d.brk.data(), d.brk.data(), u, v, kNder, su, sv, YNO, val, work) == 0 &&
           ok;
      benchmark::DoNotOptimize(val);
    }
    if (!ok) {
      state.SkipWithError("the Bezier span evaluation failed");
      break;
    }
  }
  Report(state);
}

// The routes that evaluate one patch in its local parameters: eval(d, su,
// sv, st, val) with st in 0..1; the derivatives are scaled to the surface.
template <typename Eval>
void LocalRoute(benchmark::State& state, Eval eval) {
  const Surfaces& d = Data();
  double val[9];
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      int su, sv;
      double st[2];
      Locate(d, d.uv[2 * i], &su, &st[0]);
      Locate(d, d.uv[2 * i + 1], &sv, &st[1]);
      eval(d, su, sv, st, val);
      for (int k = 3; k < 9; ++k) val[k] *= kPatches;
      benchmark::DoNotOptimize(val);
    }
  }
  Report(state);
}

void BezierPatch(benchmark::State& state) {
  const int row = kDeg * kPatches + 1;
  LocalRoute(state, [row](const Surfaces& d, int su, int sv, const double* st, double* val) {
    double net[48];
    for (int r = 0; r <= kDeg; ++r) {
      const double* src = d.bcp.data() + 3 * ((kDeg * (sv - 1) + r) * row + kDeg * (su - 1));
      for (int k = 0; k < 12; ++k) net[12 * r + k] = src[k];
    }
    zsBezPatchVal(kDeg, kDeg, net, st, kNder, val);
  });
}

void BicubicPowerForm(benchmark::State& state) {
  LocalRoute(state, [](const Surfaces& d, int su, int sv, const double* st, double* val) {
    double coef[48];
    zsPatchEval(d.bcp.data(), kPatches, kPatches, su, sv, coef);
    zsPatchEval2(coef, st[0], st[1], kNder, val);
  });
}

void CornerPowerForm(benchmark::State& state) {
  LocalRoute(state, [](const Surfaces& d, int su, int sv, const double* st, double* val) {
    const double* c = d.corner[(sv - 1) * kPatches + (su - 1)].data();
    zvfs55(kDeg, kDeg, c, c + 48, c + 96, c + 144, st[0], st[1], kNder, val);
  });
}

// The Bezier-segmented net as a free surface block of the kernel, with
// the memory manager it lives in.
struct FreeSurface {
  YSrf* srf = nullptr;
  FreeSurface() {
    BmInit(4096);
    const Surfaces& d = Data();
    const int nb = kDeg * kPatches + 1;
    srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, kDeg, kDeg, nb, nb, kPatches, kPatches, YNRAT, YNRAT,
                     YNO, YOPEN, YOPEN, kDeg, kDeg, 0);
    YSrfExp* e = srf->bsrf_p->srf_exp_p;
    YSrfBsplAry* a = e->srf_bspl_ary_p;
    for (int i = 0; i <= kPatches; ++i) a->brku_p[i] = a->brkv_p[i] = d.brk[static_cast<size_t>(i)];
    int nk = 0;
    zbbs91(kDeg, kPatches, YOPEN, kDeg, d.brk.data(), nullptr, kDeg + nb + 1, a->knotu_p, &nk);
    zbbs91(kDeg, kPatches, YOPEN, kDeg, d.brk.data(), nullptr, kDeg + nb + 1, a->knotv_p, &nk);
    for (size_t i = 0; i < d.bcp.size(); ++i) a->bspl_cp_p[i] = d.bcp[i];
  }
};

const YBsrf* Block() {
  static const FreeSurface f;
  return f.srf->bsrf_p;
}

void PacketRoute(benchmark::State& state, const std::vector<double>& uv) {
  const YBsrf* b = Block();
  YvfsPktTbl* tbl = nullptr;
  yvfsD0(3, kDeg, kDeg, 4, &tbl);
  double val[9];
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      ok = yvfsD1(b, tbl, &uv[2 * static_cast<size_t>(i)], kNder, 1, 1, val) == 0 && ok;
      benchmark::DoNotOptimize(val);
    }
    if (!ok) {
      state.SkipWithError("yvfsD1 failed");
      break;
    }
  }
  yvfsD2(tbl);
  Report(state);
}

void PlainRoute(benchmark::State& state, const std::vector<double>& uv) {
  const YBsrf* b = Block();
  double val[9];
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      ok = yvsf13(b, &uv[2 * static_cast<size_t>(i)], kNder, 1, 1, val) == 0 && ok;
      benchmark::DoNotOptimize(val);
    }
    if (!ok) {
      state.SkipWithError("yvsf13 failed");
      break;
    }
  }
  Report(state);
}

void PacketTableRaster(benchmark::State& state) { PacketRoute(state, Data().raster); }
void PacketTableRandom(benchmark::State& state) { PacketRoute(state, Data().uv); }
void PlainRaster(benchmark::State& state) { PlainRoute(state, Data().raster); }
void PlainRandom(benchmark::State& state) { PlainRoute(state, Data().uv); }

BENCHMARK(BsplineDeBoor);
BENCHMARK(BezierSpan);
BENCHMARK(BezierPatch);
BENCHMARK(BicubicPowerForm);
BENCHMARK(CornerPowerForm);
BENCHMARK(PlainRaster);
BENCHMARK(PacketTableRaster);
BENCHMARK(PlainRandom);
BENCHMARK(PacketTableRandom);

}  // namespace

BENCHMARK_MAIN();
