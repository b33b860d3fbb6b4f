// Nearest point on a plain bicubic surface of 20 x 20 patches through the
// global entry ynps10, which sends such a surface to the patch walk.
// 10,000 points lie 0.5 to 10 above the surface (along its normal at a
// random surface point, fixed seed). A brute-force reference, computed
// once at setup (a parameter grid of 12 points a patch, its best local
// minima refined by a projected Newton iteration on central differences of
// a Bernstein evaluation written here), gives the global nearest point of
// each query. Printed: microseconds per query, the share of queries whose
// answer is the global nearest point, and the share the walk itself
// settles (the others go to the dispatcher's fallback).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

using V3 = std::array<double, 3>;

constexpr int kPatches = 20;
constexpr int kNp = 3 * kPatches + 1;  // control points a row
constexpr int kQueries = 10000;
constexpr int kGrid = 12;              // reference samples a patch
const double kTol[2] = {1.0e-6, 1.0e-4};

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }

// Height field and its derivatives.
double F(double x, double y) { return 0.6 * std::sin(0.9 * x) * std::cos(0.7 * y) + 0.02 * x * y; }
double Fx(double x, double y) { return 0.54 * std::cos(0.9 * x) * std::cos(0.7 * y) + 0.02 * y; }
double Fy(double x, double y) { return -0.42 * std::sin(0.9 * x) * std::sin(0.7 * y) + 0.02 * x; }
double Fxy(double x, double y) { return -0.378 * std::cos(0.9 * x) * std::sin(0.7 * y); }

struct Data {
  std::vector<double> cp;  // kNp x kNp points, Hermite net of unit patches
  YSrf* srf = nullptr;
  std::vector<V3> pts;
  std::vector<double> ref;  // global nearest distance of each point
  std::vector<int> walk_settled;
};

// Point of the net at (u, v) in 0..20, Bernstein sums over its patch.
V3 At(const std::vector<double>& cp, double u, double v) {
  const int iu = std::min(static_cast<int>(u), kPatches - 1);
  const int iv = std::min(static_cast<int>(v), kPatches - 1);
  const double s = u - iu, t = v - iv;
  const double bs[4] = {(1 - s) * (1 - s) * (1 - s), 3 * s * (1 - s) * (1 - s), 3 * s * s * (1 - s),
                        s * s * s};
  const double bt[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t),
                        t * t * t};
  V3 p{0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const double* q = &cp[3 * static_cast<size_t>((3 * iv + j) * kNp + 3 * iu + i)];
      for (int c = 0; c < 3; ++c) p[c] += bs[i] * bt[j] * q[c];
    }
  }
  return p;
}

double D2(const std::vector<double>& cp, const V3& p, double u, double v) {
  const V3 r = Sub(At(cp, u, v), p);
  return Dot(r, r);
}

// Projected Newton on |S - p|^2 / 2 with central differences.
double Refine(const std::vector<double>& cp, const V3& p, double u, double v) {
  const double lo = 0.0, hi = kPatches, h = 1e-5, e = 1e-4;
  auto cl = [&](double a) { return std::min(std::max(a, lo), hi); };
  auto grad = [&](double a, double b, double* g) {
    const double a0 = cl(a - h), a1 = cl(a + h), b0 = cl(b - h), b1 = cl(b + h);
    const V3 q = Sub(At(cp, a, b), p);
    g[0] = Dot(Sub(At(cp, a1, b), At(cp, a0, b)), q) / (a1 - a0);
    g[1] = Dot(Sub(At(cp, a, b1), At(cp, a, b0)), q) / (b1 - b0);
  };
  double f = D2(cp, p, u, v);
  for (int it = 0; it < 60; ++it) {
    double g[2], gu[2], gu0[2], gv[2], gv0[2];
    grad(u, v, g);
    const double up = std::min(u + e, hi), vp = std::min(v + e, hi);
    grad(up, v, gu);
    grad(up - e, v, gu0);
    grad(u, vp, gv);
    grad(u, vp - e, gv0);
    const double H00 = (gu[0] - gu0[0]) / e, H11 = (gv[1] - gv0[1]) / e;
    const double H01 = 0.5 * ((gu[1] - gu0[1]) / e + (gv[0] - gv0[0]) / e);
    const bool fu = (u <= lo && g[0] > 0) || (u >= hi && g[0] < 0);
    const bool fv = (v <= lo && g[1] > 0) || (v >= hi && g[1] < 0);
    double d[2] = {0, 0};
    const double det = H00 * H11 - H01 * H01;
    if (!fu && !fv && H00 > 0 && det > 0) {
      d[0] = -(H11 * g[0] - H01 * g[1]) / det;
      d[1] = -(-H01 * g[0] + H00 * g[1]) / det;
    } else {
      if (!fu) d[0] = -g[0] / (std::fabs(H00) + 1e-12);
      if (!fv) d[1] = -g[1] / (std::fabs(H11) + 1e-12);
    }
    double t = 1.0;
    bool moved = false;
    for (int k = 0; k < 40 && !moved; ++k, t *= 0.5) {
      const double nu = cl(u + t * d[0]), nv = cl(v + t * d[1]);
      const double fn = D2(cp, p, nu, nv);
      if (fn < f) {
        moved = std::fabs(nu - u) > 1e-15 || std::fabs(nv - v) > 1e-15;
        u = nu;
        v = nv;
        f = fn;
      }
    }
    if (!moved) break;
  }
  return std::sqrt(f);
}

const Data& D() {
  static const Data d = [] {
    BmInit(4096);
    Data x;
    for (int J = 0; J < kNp; ++J) {
      for (int I = 0; I < kNp; ++I) {
        const int ci = (I + 1) / 3, cj = (J + 1) / 3;  // nearest patch corner
        const double di = (I - 3 * ci) / 3.0, dj = (J - 3 * cj) / 3.0;
        const double cx = ci, cy = cj;
        x.cp.insert(x.cp.end(), {cx + di, cy + dj,
                                 F(cx, cy) + di * Fx(cx, cy) + dj * Fy(cx, cy) +
                                     di * dj * Fxy(cx, cy)});
      }
    }
    x.srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 3, kNp, kNp, kPatches, kPatches, YNRAT, YNRAT,
                       YNO, YOPEN, YOPEN, 3, 3, 0);
    YSrfBsplAry* a = x.srf->bsrf_p->srf_exp_p->srf_bspl_ary_p;
    for (int i = 0; i <= kPatches; ++i) a->brku_p[i] = a->brkv_p[i] = i;
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i < kPatches; ++i) knots.insert(knots.end(), 3, i);
    knots.insert(knots.end(), 4, kPatches);
    std::copy(knots.begin(), knots.end(), a->knotu_p);
    std::copy(knots.begin(), knots.end(), a->knotv_p);
    std::copy(x.cp.begin(), x.cp.end(), a->bspl_cp_p);

    std::mt19937 rng(20261214u);
    std::uniform_real_distribution<double> uv(0.0, kPatches), hh(0.5, 10.0);
    for (int q = 0; q < kQueries; ++q) {
      const double u = uv(rng), v = uv(rng), h = hh(rng);
      const V3 s = At(x.cp, u, v);
      const double e = 1e-6;
      const V3 su = Sub(At(x.cp, std::min(u + e, 20.0), v), At(x.cp, std::max(u - e, 0.0), v));
      const V3 sv = Sub(At(x.cp, u, std::min(v + e, 20.0)), At(x.cp, u, std::max(v - e, 0.0)));
      V3 n{su[1] * sv[2] - su[2] * sv[1], su[2] * sv[0] - su[0] * sv[2],
           su[0] * sv[1] - su[1] * sv[0]};
      const double len = Norm(n);
      x.pts.push_back({s[0] + h * n[0] / len, s[1] + h * n[1] / len, s[2] + h * n[2] / len});
    }
    // Reference: the grid once, then per point its best local minima.
    const int ng = kGrid * kPatches;
    std::vector<V3> grid;
    for (int j = 0; j <= ng; ++j) {
      for (int i = 0; i <= ng; ++i) {
        grid.push_back(At(x.cp, static_cast<double>(i) / kGrid, static_cast<double>(j) / kGrid));
      }
    }
    std::vector<double> dist(grid.size());
    for (const V3& p : x.pts) {
      for (size_t g = 0; g < grid.size(); ++g) {
        const V3 r = Sub(grid[g], p);
        dist[g] = Dot(r, r);
      }
      std::vector<std::pair<double, int>> mins;
      for (int j = 0; j <= ng; ++j) {
        for (int i = 0; i <= ng; ++i) {
          const double dk = dist[j * (ng + 1) + i];
          bool low = true;
          for (int b = std::max(j - 1, 0); b <= std::min(j + 1, ng) && low; ++b) {
            for (int a2 = std::max(i - 1, 0); a2 <= std::min(i + 1, ng) && low; ++a2) {
              if (dist[b * (ng + 1) + a2] < dk) low = false;
            }
          }
          if (low) mins.push_back({dk, j * (ng + 1) + i});
        }
      }
      std::sort(mins.begin(), mins.end());
      double best = 1e300;
      for (size_t m = 0; m < mins.size() && m < 4; ++m) {
        const int g = mins[m].second;
        best = std::min(best, Refine(x.cp, p, static_cast<double>(g % (ng + 1)) / kGrid,
                                     static_cast<double>(g / (ng + 1)) / kGrid));
      }
      x.ref.push_back(best);
      double hp[3], huv[2], hd = 0, hn[3];
      int hs = 0;
      x.walk_settled.push_back(
          ynpsD6(p.data(), x.srf->bsrf_p, 0, 1, kTol, 1.0e-4, hp, huv, &hd, &hs, hn) == 0);
    }
    return x;
  }();
  return d;
}

// One pass over all queries; returns the number whose answer is global.
int Pass(const Data& d) {
  int global = 0;
  for (int q = 0; q < kQueries; ++q) {
    double hpnt[3], huv[2], hdist = 0;
    int hstat = 0;
    const int st = ynps10(d.pts[q].data(), d.srf->bsrf_p, kTol, hpnt, huv, &hdist, &hstat);
    benchmark::DoNotOptimize(hdist);
    if (st >= 0 && hdist <= d.ref[q] + 1e-6) ++global;
  }
  return global;
}

void SurfaceNearestPatchWalk(benchmark::State& state) {
  const Data& d = D();
  int global = 0;
  for (auto _ : state) global = Pass(d);
  state.counters["s/query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kQueries,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["global share"] = static_cast<double>(global) / kQueries;
}
BENCHMARK(SurfaceNearestPatchWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Data& d = D();
  const auto t0 = std::chrono::steady_clock::now();
  const int global = Pass(d);
  const auto t1 = std::chrono::steady_clock::now();
  int settled = 0;
  for (int s : d.walk_settled) settled += s;
  const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / kQueries;
  std::printf("surface nearest, %d x %d bicubic patches, %d points 0.5 to 10 above: "
              "%.2f us per query; global nearest point %.2f %%; settled by the patch walk "
              "%.2f %%\n",
              kPatches, kPatches, kQueries, us, 100.0 * global / kQueries,
              100.0 * settled / kQueries);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
