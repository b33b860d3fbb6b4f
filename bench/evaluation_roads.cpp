// Evaluation roads of the kernel against a plain Cox-de Boor reference
// written here, on the same data in the same run:
// - surface: a non-rational bicubic B-spline surface of 20 x 20 patches
//   (23 x 23 control points, single interior knots), S, Su and Sv, at
//   4096 parameter pairs in random order and in raster order (patch by
//   patch, rows of constant v);
// - curve: a non-rational cubic B-spline curve of 50 segments, C and C',
//   at 4096 parameters in random and in sorted order.
// Roads: the reference, yvsf13 and yvcv00 on the free surface and curve
// blocks, and the packet roads in coherent order (yvfsD1 on the same
// geometry class in Bezier-segmented form, raster order; yvfcD1 and yvfcE1
// on a Bezier-segmented curve, sorted order). After the runs a table gives
// each road's CPU time per point as a ratio to the reference of its kind
// and order, of the median and of the fastest repetitions when
// --benchmark_repetitions is given. On a loaded machine run e.g. --benchmark_repetitions=12
// --benchmark_enable_random_interleaving=true, so that every road and its
// reference see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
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
// The plain reference: span by bisection, basis functions and their first
// derivatives by Cox-de Boor, then the weighted sums.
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

// N[0][*] the values, N[1][*] the first derivatives of the p + 1 basis
// functions that do not vanish on span s.
void Basis(int s, double t, const double* U, double N[2][kDeg + 1]) {
  double left[kDeg + 1], right[kDeg + 1], ndu[kDeg + 1][kDeg + 1];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= kDeg; ++j) {
    left[j] = t - U[s + 1 - j];
    right[j] = U[s + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double tmp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= kDeg; ++j) N[0][j] = ndu[j][kDeg];
  for (int r = 0; r <= kDeg; ++r) {
    double d = 0.0;
    if (r >= 1) d += ndu[r - 1][kDeg - 1] / ndu[kDeg][r - 1];
    if (r <= kDeg - 1) d -= ndu[r][kDeg - 1] / ndu[kDeg][r];
    N[1][r] = kDeg * d;
  }
}

void RefSurface(int ncp, const double* U, const double* cp, double u, double v, double* val) {
  const int su = FindSpan(ncp, U, u), sv = FindSpan(ncp, U, v);
  double Nu[2][kDeg + 1], Nv[2][kDeg + 1];
  Basis(su, u, U, Nu);
  Basis(sv, v, U, Nv);
  for (int k = 0; k < 9; ++k) val[k] = 0.0;
  for (int j = 0; j <= kDeg; ++j) {
    for (int i = 0; i <= kDeg; ++i) {
      const double* P = cp + 3 * ((sv - kDeg + j) * ncp + su - kDeg + i);
      const double w0 = Nu[0][i] * Nv[0][j], wu = Nu[1][i] * Nv[0][j], wv = Nu[0][i] * Nv[1][j];
      for (int c = 0; c < 3; ++c) {
        val[c] += w0 * P[c];
        val[3 + c] += wu * P[c];
        val[6 + c] += wv * P[c];
      }
    }
  }
}

void RefCurve(int ncp, const double* U, const double* cp, double t, double* val) {
  const int s = FindSpan(ncp, U, t);
  double N[2][kDeg + 1];
  Basis(s, t, U, N);
  for (int k = 0; k < 6; ++k) val[k] = 0.0;
  for (int i = 0; i <= kDeg; ++i) {
    const double* P = cp + 3 * (s - kDeg + i);
    for (int c = 0; c < 3; ++c) {
      val[c] += N[0][i] * P[c];
      val[3 + c] += N[1][i] * P[c];
    }
  }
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
// Roads
// ---------------------------------------------------------------------------

template <typename F>
void Run(benchmark::State& state, F f) {
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) f(i);
  }
  state.counters["points/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints, benchmark::Counter::kIsRate);
}

void SurfaceRef(benchmark::State& state, const std::vector<double>& uv) {
  const Data& d = D();
  double val[9];
  Run(state, [&](int i) {
    RefSurface(kPatches + kDeg, d.knot_s.data(), d.cp_s.data(), uv[2 * i], uv[2 * i + 1], val);
    benchmark::DoNotOptimize(val);
  });
}

void SurfaceYvsf13(benchmark::State& state, const std::vector<double>& uv) {
  const Data& d = D();
  double val[9];
  Run(state, [&](int i) {
    yvsf13(d.srf->bsrf_p, &uv[2 * i], 1, -1, -1, val);
    benchmark::DoNotOptimize(val);
  });
}

void SurfacePacket(benchmark::State& state, const std::vector<double>& uv) {
  const Data& d = D();
  YvfsPktTbl* tbl = nullptr;
  yvfsD0(3, kDeg, kDeg, 4, &tbl);
  double val[9];
  Run(state, [&](int i) {
    yvfsD1(d.bsrf->bsrf_p, tbl, &uv[2 * i], 1, -1, -1, val);
    benchmark::DoNotOptimize(val);
  });
  yvfsD2(tbl);
}

void CurveRef(benchmark::State& state, const std::vector<double>& t) {
  const Data& d = D();
  double val[6];
  Run(state, [&](int i) {
    RefCurve(kSegs + kDeg, d.knot_c.data(), d.cp_c.data(), t[i], val);
    benchmark::DoNotOptimize(val);
  });
}

void CurveYvcv00(benchmark::State& state, const std::vector<double>& t) {
  const Data& d = D();
  double val[6];
  Run(state, [&](int i) {
    yvcv00(d.crv->bcrv_p, t[i], 1, val);
    benchmark::DoNotOptimize(val);
  });
}

void CurvePacketD1(benchmark::State& state, const std::vector<double>& t) {
  const Data& d = D();
  YvfcPktTbl* tbl = nullptr;
  yvfcD0(3, kDeg, 4, &tbl);
  double val[6];
  Run(state, [&](int i) {
    yvfcD1(d.bcrv->bcrv_p, tbl, t[i], 1, -1, val);
    benchmark::DoNotOptimize(val);
  });
  yvfcD2(tbl);
}

void CurvePacketE1(benchmark::State& state, const std::vector<double>& t) {
  const Data& d = D();
  YvfcPktTbl* tbl = nullptr;
  yvfcD0(3, kDeg, 4, &tbl);
  double val[6];
  Run(state, [&](int i) {
    yvfcE1(d.bcrv->bcrv_p->crv_exp_p, tbl, t[i], 1, -1, val);
    benchmark::DoNotOptimize(val);
  });
  yvfcD2(tbl);
}

// Names: "<kind>/<order>/<road>"; the reference road is "reference".
void Register() {
  const Data& d = D();
  auto reg = [](const std::string& name, auto fn, const std::vector<double>* data) {
    benchmark::RegisterBenchmark(name.c_str(), [fn, data](benchmark::State& s) { fn(s, *data); });
  };
  reg("surface/random/reference", SurfaceRef, &d.uv_random);
  reg("surface/random/yvsf13", SurfaceYvsf13, &d.uv_random);
  reg("surface/raster/reference", SurfaceRef, &d.uv_raster);
  reg("surface/raster/yvsf13", SurfaceYvsf13, &d.uv_raster);
  reg("surface/raster/yvfsD1-packets", SurfacePacket, &d.uv_raster);
  reg("curve/random/reference", CurveRef, &d.t_random);
  reg("curve/random/yvcv00", CurveYvcv00, &d.t_random);
  reg("curve/sorted/reference", CurveRef, &d.t_sorted);
  reg("curve/sorted/yvcv00", CurveYvcv00, &d.t_sorted);
  reg("curve/sorted/yvfcD1-packets", CurvePacketD1, &d.t_sorted);
  reg("curve/sorted/yvfcE1-packets", CurvePacketE1, &d.t_sorted);
}

// The console output, then the ratios to the reference of each kind and
// order: of the median repetitions and of the fastest ones.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        cpu_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio of CPU time to the plain Cox-de Boor reference (same data, same run)\n");
    std::printf("  %-36s %8s %8s %5s\n", "road", "median", "fastest", "reps");
    for (const auto& [name, t] : cpu_) {
      const std::string group = name.substr(0, name.rfind('/'));
      const auto ref = cpu_.find(group + "/reference");
      if (ref == cpu_.end() || name == ref->first) continue;
      std::printf("  %-36s %8.2f %8.2f %5zu\n", name.c_str(), Median(t) / Median(ref->second),
                  Fastest(t) / Fastest(ref->second), t.size());
    }
  }

 private:
  static double Median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 == 1 ? t[n / 2] : 0.5 * (t[n / 2 - 1] + t[n / 2]);
  }
  static double Fastest(const std::vector<double>& t) {
    return *std::min_element(t.begin(), t.end());
  }
  std::map<std::string, std::vector<double>> cpu_;
};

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
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
