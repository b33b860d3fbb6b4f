// Evaluation roads of the kernel against a plain de Boor triangle written
// here, on the same data:
// - surface: a non-rational bicubic B-spline surface of 20 x 20 patches
//   (23 x 23 control points, single interior knots), S, Su and Sv, at
//   4096 parameter pairs in random order and in raster order (patch by
//   patch, rows of constant v);
// - curve: a non-rational cubic B-spline curve of 50 segments, C and C',
//   at 4096 parameters in random and in sorted order.
// Roads: yvsf13 and yvcv00 on the free surface and curve blocks, and the
// packet roads in coherent order (yvfsD1 on the same geometry class in
// Bezier-segmented form, raster order; yvfcD1 and yvfcE1 on a
// Bezier-segmented curve, sorted order).
// Each road is timed together with the reference in one benchmark: every
// iteration times a pass of each, in alternating order, so that both see
// the same load; "ratio" is the time of the road's fastest pass over that
// of the reference's fastest pass (listed again after the runs), which
// holds under a varying load from other work on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kPatches = 20;
constexpr int kSegs = 50;
constexpr int kDeg = 3;
constexpr int kPoints = 4096;
constexpr int kSweeps = 1;  // sweeps over the points per timed pass
constexpr int kReps = 400;  // alternating pairs of passes per road

void Height(double x, double y, double* p) {
  p[0] = x;
  p[1] = y;
  p[2] = 0.3 * std::sin(6.0 * x) * std::cos(4.0 * y) + 0.1 * x * y;
}

// Clamped knots of n uniform spans over 0..1.
std::vector<double> Knots(int n) {
  std::vector<double> k;
  for (int i = 0; i <= kDeg; ++i) k.push_back(0.0);
  for (int i = 1; i < n; ++i) k.push_back(static_cast<double>(i) / n);
  for (int i = 0; i <= kDeg; ++i) k.push_back(1.0);
  return k;
}

// ---------------------------------------------------------------------------
// The plain reference: span by bisection, then a de Boor triangle of the
// p + 1 points of the span; its last two points give the derivative.
// ---------------------------------------------------------------------------

int FindSpan(int ncp, const double* U, double t) {
  if (t >= U[ncp]) return ncp - 1;
  int lo = kDeg, hi = ncp;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (t < U[mid]) hi = mid; else lo = mid;
  }
  return lo;
}

// Point and first derivative (6 doubles) of the cubic on span s from its
// points P[0..3] (stride doubles apart), 3 coordinates.
void DeBoor(int s, double t, const double* U, const double* P, long stride, double* val) {
  double d[kDeg + 1][3];
  for (int j = 0; j <= kDeg; ++j)
    for (int c = 0; c < 3; ++c) d[j][c] = P[j * stride + c];
  for (int r = 1; r < kDeg; ++r) {
    for (int j = kDeg; j >= r; --j) {
      const double a = (t - U[s - kDeg + j]) / (U[s + 1 + j - r] - U[s - kDeg + j]);
      for (int c = 0; c < 3; ++c) d[j][c] = (1.0 - a) * d[j - 1][c] + a * d[j][c];
    }
  }
  const double h = U[s + 1] - U[s];
  const double a = (t - U[s]) / h;
  for (int c = 0; c < 3; ++c) {
    val[c] = (1.0 - a) * d[kDeg - 1][c] + a * d[kDeg][c];
    val[3 + c] = kDeg * (d[kDeg][c] - d[kDeg - 1][c]) / h;
  }
}

// S, Su, Sv: the rows of the span in u, then the columns in v.
void RefSurface(int ncp, const double* U, const double* cp, double u, double v, double* val) {
  const int su = FindSpan(ncp, U, u), sv = FindSpan(ncp, U, v);
  double row[kDeg + 1][6];
  for (int j = 0; j <= kDeg; ++j) {
    DeBoor(su, u, U, cp + 3 * ((sv - kDeg + j) * ncp + su - kDeg), 3, row[j]);
  }
  double pv[6], du[6];
  DeBoor(sv, v, U, &row[0][0], 6, pv);
  DeBoor(sv, v, U, &row[0][3], 6, du);
  for (int c = 0; c < 3; ++c) {
    val[c] = pv[c];
    val[3 + c] = du[c];
    val[6 + c] = pv[3 + c];
  }
}

void RefCurve(int ncp, const double* U, const double* cp, double t, double* val) {
  const int s = FindSpan(ncp, U, t);
  DeBoor(s, t, U, cp + 3 * (s - kDeg), 3, val);
}

// ---------------------------------------------------------------------------
// Data: the kernel blocks and the parameters
// ---------------------------------------------------------------------------

struct Data {
  std::vector<double> knot_s, cp_s;  // surface, 23 x 23 points
  std::vector<double> knot_c, cp_c;  // curve, 53 points
  std::vector<double> uv_random, uv_raster, t_random, t_sorted;
  YSrf* srf = nullptr;   // the same surface as a free surface block
  YSrf* bsrf = nullptr;  // a Bezier-segmented surface of 20 x 20 patches
  YCrv* crv = nullptr;   // the curve as a free curve block
  YCrv* bcrv = nullptr;  // a Bezier-segmented curve of 50 segments
};

YSrf* SurfaceBlock(int unimlt, const std::vector<double>& knot, const std::vector<double>& cp,
                   int ncp) {
  YSrf* s = WmPAlcFsfC(nullptr, 1, YBSPLARY, kDeg, kDeg, ncp, ncp, kPatches, kPatches, YNRAT,
                       YNRAT, YNO, YOPEN, YOPEN, unimlt, unimlt, 0);
  YSrfBsplAry* a = s->bsrf_p->srf_exp_p->srf_bspl_ary_p;
  for (int i = 0; i <= kPatches; ++i) {
    a->brku_p[i] = a->brkv_p[i] = static_cast<double>(i) / kPatches;
  }
  std::copy(knot.begin(), knot.end(), a->knotu_p);
  std::copy(knot.begin(), knot.end(), a->knotv_p);
  std::copy(cp.begin(), cp.end(), a->bspl_cp_p);
  return s;
}

YCrv* CurveBlock(int unimlt, const std::vector<double>& knot, const std::vector<double>& cp,
                 int ncp) {
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, kDeg, ncp, kSegs, YNRAT, YNO, YOPEN, unimlt);
  c->bcrv_p->dim = 3;
  YBsplAry* a = c->bcrv_p->crv_exp_p->bspl_ary_p;
  for (int i = 0; i <= kSegs; ++i) a->brk_p[i] = static_cast<double>(i) / kSegs;
  std::copy(knot.begin(), knot.end(), a->knot_p);
  std::copy(cp.begin(), cp.end(), a->bspl_cp_p);
  return c;
}

// Knots of a Bezier-segmented cubic of n segments.
std::vector<double> BezKnots(int n) {
  std::vector<double> k;
  for (int i = 0; i <= kDeg; ++i) k.push_back(0.0);
  for (int i = 1; i < n; ++i) {
    for (int r = 0; r < kDeg; ++r) k.push_back(static_cast<double>(i) / n);
  }
  for (int i = 0; i <= kDeg; ++i) k.push_back(1.0);
  return k;
}

const Data& D() {
  static const Data d = [] {
    BmInit(4096);
    Data x;
    const int ns = kPatches + kDeg, nc = kSegs + kDeg;
    x.knot_s = Knots(kPatches);
    for (int j = 0; j < ns; ++j) {
      for (int i = 0; i < ns; ++i) {
        double p[3];
        Height(static_cast<double>(i) / (ns - 1), static_cast<double>(j) / (ns - 1), p);
        x.cp_s.insert(x.cp_s.end(), p, p + 3);
      }
    }
    x.knot_c = Knots(kSegs);
    for (int i = 0; i < nc; ++i) {
      const double s = static_cast<double>(i) / (nc - 1);
      x.cp_c.insert(x.cp_c.end(), {s, 0.3 * std::sin(9.0 * s), 0.2 * std::cos(5.0 * s)});
    }
    x.srf = SurfaceBlock(1, x.knot_s, x.cp_s, ns);
    x.crv = CurveBlock(1, x.knot_c, x.cp_c, nc);
    const int nb = kDeg * kPatches + 1;
    std::vector<double> bcp;
    for (int j = 0; j < nb; ++j) {
      for (int i = 0; i < nb; ++i) {
        double p[3];
        Height(static_cast<double>(i) / (nb - 1), static_cast<double>(j) / (nb - 1), p);
        bcp.insert(bcp.end(), p, p + 3);
      }
    }
    x.bsrf = SurfaceBlock(kDeg, BezKnots(kPatches), bcp, nb);
    const int nbc = kDeg * kSegs + 1;
    std::vector<double> bcc;
    for (int i = 0; i < nbc; ++i) {
      const double s = static_cast<double>(i) / (nbc - 1);
      bcc.insert(bcc.end(), {s, 0.3 * std::sin(9.0 * s), 0.2 * std::cos(5.0 * s)});
    }
    x.bcrv = CurveBlock(kDeg, BezKnots(kSegs), bcc, nbc);
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    for (int i = 0; i < 2 * kPoints; ++i) x.uv_random.push_back(pick(rng));
    for (int i = 0; i < kPoints; ++i) {
      const int patch = i * kPatches * kPatches / kPoints;
      x.uv_raster.push_back((patch % kPatches + pick(rng)) / kPatches);
      x.uv_raster.push_back((patch / kPatches + pick(rng)) / kPatches);
    }
    for (int i = 0; i < kPoints; ++i) x.t_random.push_back(pick(rng));
    x.t_sorted = x.t_random;
    std::sort(x.t_sorted.begin(), x.t_sorted.end());
    return x;
  }();
  return d;
}

// ---------------------------------------------------------------------------
// Roads, each timed with its reference in one benchmark
// ---------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// One pass (kSweeps sweeps over the points), in seconds.
template <typename F>
double Pass(F&& f) {
  const auto t0 = Clock::now();
  for (int r = 0; r < kSweeps; ++r)
    for (int i = 0; i < kPoints; ++i) f(i);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::map<std::string, double> g_ratio;  // ratio per road

// Every iteration times one pass of the road and one of the reference, in
// alternating order.  The reported ratio is that of the fastest passes of
// each (the passes least disturbed by other work on the machine).
template <typename Road, typename Ref>
double Pair(benchmark::State& state, Road road, Ref ref) {
  double best_road = HUGE_VAL, best_ref = HUGE_VAL;
  long n = 0;
  for (auto _ : state) {
    double a, b;
    if (n % 2 == 0) {
      a = Pass(road);
      b = Pass(ref);
    } else {
      b = Pass(ref);
      a = Pass(road);
    }
    best_road = std::min(best_road, a);
    best_ref = std::min(best_ref, b);
    ++n;
  }
  const double per = 1e9 / (static_cast<double>(kSweeps) * kPoints);
  state.counters["ns_road"] = best_road * per;
  state.counters["ns_ref"] = best_ref * per;
  state.counters["ratio"] = best_road / best_ref;
  return best_road / best_ref;
}

double SurfaceRoad(benchmark::State& state, const std::vector<double>& uv, int road) {
  const Data& d = D();
  YvfsPktTbl* tbl = nullptr;
  if (road == 1) yvfsD0(3, kDeg, kDeg, 4, &tbl);
  double val[9], rv[9];
  auto ref = [&](int i) {
    RefSurface(kPatches + kDeg, d.knot_s.data(), d.cp_s.data(), uv[2 * i], uv[2 * i + 1], rv);
    benchmark::DoNotOptimize(rv);
  };
  if (road == 0) {
    return Pair(state, [&](int i) {
      yvsf13(d.srf->bsrf_p, &uv[2 * i], 1, -1, -1, val);
      benchmark::DoNotOptimize(val);
    }, ref);
  }
  const double r = Pair(state, [&](int i) {
    yvfsD1(d.bsrf->bsrf_p, tbl, &uv[2 * i], 1, -1, -1, val);
    benchmark::DoNotOptimize(val);
  }, ref);
  yvfsD2(tbl);
  return r;
}

// road 0: yvcv00 on the simple-knot curve; 1: yvfcD1 and 2: yvfcE1 on the
// Bezier-segmented curve through a packet table.
double CurveRoad(benchmark::State& state, const std::vector<double>& t, int road) {
  const Data& d = D();
  YvfcPktTbl* tbl = nullptr;
  if (road != 0) yvfcD0(3, kDeg, 4, &tbl);
  double val[6], rv[6];
  auto ref = [&](int i) {
    RefCurve(kSegs + kDeg, d.knot_c.data(), d.cp_c.data(), t[i], rv);
    benchmark::DoNotOptimize(rv);
  };
  double r;
  if (road == 0) {
    r = Pair(state, [&](int i) {
      yvcv00(d.crv->bcrv_p, t[i], 1, val);
      benchmark::DoNotOptimize(val);
    }, ref);
  } else if (road == 1) {
    r = Pair(state, [&](int i) {
      yvfcD1(d.bcrv->bcrv_p, tbl, t[i], 1, -1, val);
      benchmark::DoNotOptimize(val);
    }, ref);
  } else {
    r = Pair(state, [&](int i) {
      yvfcE1(d.bcrv->bcrv_p->crv_exp_p, tbl, t[i], 1, -1, val);
      benchmark::DoNotOptimize(val);
    }, ref);
  }
  if (tbl != nullptr) yvfcD2(tbl);
  return r;
}

// Names: "<kind>/<order>/<road>".
void Register() {
  const Data& d = D();
  auto reg = [](const char* name, auto fn, const std::vector<double>* data, int road) {
    benchmark::RegisterBenchmark(name, [name, fn, data, road](benchmark::State& s) {
      g_ratio[name] = fn(s, *data, road);
    })->Iterations(kReps);
  };
  reg("surface/random/yvsf13", SurfaceRoad, &d.uv_random, 0);
  reg("surface/raster/yvsf13", SurfaceRoad, &d.uv_raster, 0);
  reg("surface/raster/yvfsD1-packets", SurfaceRoad, &d.uv_raster, 1);
  reg("curve/random/yvcv00", CurveRoad, &d.t_random, 0);
  reg("curve/sorted/yvcv00", CurveRoad, &d.t_sorted, 0);
  reg("curve/sorted/yvfcD1-packets", CurveRoad, &d.t_sorted, 1);
  reg("curve/sorted/yvfcE1-packets", CurveRoad, &d.t_sorted, 2);
}

// The kernel's roads give the reference's values (else the ratios mean nothing).
bool SameValues() {
  const Data& d = D();
  double a[9], b[9];
  double worst = 0.0;
  for (int i = 0; i < 200; ++i) {
    RefSurface(kPatches + kDeg, d.knot_s.data(), d.cp_s.data(), d.uv_random[2 * i],
               d.uv_random[2 * i + 1], a);
    yvsf13(d.srf->bsrf_p, &d.uv_random[2 * i], 1, -1, -1, b);
    for (int k = 0; k < 9; ++k) worst = std::max(worst, std::fabs(a[k] - b[k]) / (1.0 + std::fabs(a[k])));
    RefCurve(kSegs + kDeg, d.knot_c.data(), d.cp_c.data(), d.t_random[i], a);
    yvcv00(d.crv->bcrv_p, d.t_random[i], 1, b);
    for (int k = 0; k < 6; ++k) worst = std::max(worst, std::fabs(a[k] - b[k]) / (1.0 + std::fabs(a[k])));
  }
  std::printf("largest relative difference between the reference and yvsf13/yvcv00: %.3g\n", worst);
  return worst < 1e-12;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!SameValues()) return 1;
  Register();
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nratio of time to the plain de Boor reference (fastest of alternating passes)\n");
  for (const auto& [name, r] : g_ratio) std::printf("  %-36s %6.3f\n", name.c_str(), r);
  benchmark::Shutdown();
  return 0;
}
