// Nearest-point queries on a free curve of 50 cubic segments, for 4096
// points near the curve (off by up to 0.05 on a curve about 1.2 long), in
// both forms of the same geometry: Bezier-segmented and a B-spline with
// simple interior knots:
// - the whole curve (ynpc10) in each form;
// - the Bezier-segmented form searched locally from the parameter the
//   point was made at;
// - the bounded curve (ynpc00) in each form.
// The counter us_per_query gives the CPU microseconds per query (the
// reporter prints it with the suffix "s" of an inverted rate).
//
// BM_Share/<kind> runs ynpc10 over a test set of each curve kind (closed
// forms and every free form, 400 points each, in space and in the XY
// projection) and gives, besides the time per query, global_share: the
// share of answers no farther than 1e-7 beyond a reference of dense
// sampling refined by Newton (every sampled local minimum, the ends and
// breaks included); bounded_share the same for ynpc00 (in space and in
// XY) and ynpc00P0 (in space) over a range per point: a random part of a
// free curve, the whole of a circle or ellipse, the segment of the line.
//
// BM_Feet runs yhpc00 (every perpendicular foot) on a wavy cubic of 50
// spans over uneven breaks with simple knots, from 200 points around it
// (plane and space, fixed seed); feet_share is the share of queries whose
// every foot moves by less than 1e-9 when refined further by Newton on the
// foot function with the curve evaluated here (Cox-de Boor on the curve
// and its derivative curves).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "bench/bench_deboor.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kSegs = 50;
constexpr int kPoints = 4096;
const double kTol[2] = {1e-6, 1e-4};

struct Data {
  YCrv* bezier = nullptr;
  YCrv* bspline = nullptr;
  std::vector<double> pts;  // 3 doubles a point
  std::vector<double> prm;  // parameter the point was made at
};

void Shape(double s, double* p) {
  p[0] = s;
  p[1] = 0.3 * std::sin(9.0 * s);
  p[2] = 0.2 * std::cos(5.0 * s);
}

const Data& D() {
  static const Data d = [] {
    BmInit(4096);
    Data x;
    // B-spline with single interior knots, 53 control points.
    const int ncp = kSegs + 3;
    std::vector<double> cp;
    for (int i = 0; i < ncp; ++i) {
      double p[3];
      Shape(static_cast<double>(i) / (ncp - 1), p);
      cp.insert(cp.end(), p, p + 3);
    }
    std::vector<double> brk(kSegs + 1);
    for (int i = 0; i <= kSegs; ++i) brk[i] = static_cast<double>(i) / kSegs;
    std::vector<std::int32_t> mult(kSegs + 1, 1);
    mult[0] = mult[kSegs] = 4;
    ygfc01(3, 3, kSegs, brk.data(), mult.data(), ncp, cp.data(), 0, kTol, &x.bspline);
    // Bezier-segmented control points of the same geometry: points and
    // thirds of each segment sampled and fitted by the cubic through them.
    std::vector<double> bcp;
    for (int s = 0; s < kSegs; ++s) {
      double q[4][3];
      for (int k = 0; k < 4; ++k) {
        double v[3];
        yvcv00(x.bspline->bcrv_p, brk[s] + (brk[s + 1] - brk[s]) * k / 3.0, 0, v);
        for (int j = 0; j < 3; ++j) q[k][j] = v[j];
      }
      // Interpolating cubic at 0, 1/3, 2/3, 1 in Bezier form.
      if (s == 0) bcp.insert(bcp.end(), q[0], q[0] + 3);
      for (int j = 0; j < 3; ++j)
        bcp.push_back((-5.0 * q[0][j] + 18.0 * q[1][j] - 9.0 * q[2][j] + 2.0 * q[3][j]) / 6.0);
      for (int j = 0; j < 3; ++j)
        bcp.push_back((2.0 * q[0][j] - 9.0 * q[1][j] + 18.0 * q[2][j] - 5.0 * q[3][j]) / 6.0);
      for (int j = 0; j < 3; ++j) bcp.push_back(q[3][j]);
    }
    ygfc00(3, 3, kSegs, bcp.data(), brk.data(), 0, kTol, &x.bezier);
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0.0, 1.0), off(-0.05, 0.05);
    for (int i = 0; i < kPoints; ++i) {
      const double t = u(g);
      double v[3];
      yvcv00(x.bezier->bcrv_p, t, 0, v);
      for (int j = 0; j < 3; ++j) x.pts.push_back(v[j] + off(g));
      x.prm.push_back(t);
    }
    return x;
  }();
  return d;
}

void Report(benchmark::State& state) {
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPoints * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GlobalBezierSegmented(benchmark::State& state) {
  const Data& d = D();
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ok = ynpc10(3, &d.pts[3 * i], d.bezier->bcrv_p, kTol, h, &t, &dist, &hs) >= 0 && ok;
      benchmark::DoNotOptimize(dist);
    }
    if (!ok) {
      state.SkipWithError("ynpc10 failed");
      break;
    }
  }
  Report(state);
}
BENCHMARK(BM_GlobalBezierSegmented)->Unit(benchmark::kMillisecond);

void BM_GlobalBspline(benchmark::State& state) {
  const Data& d = D();
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ok = ynpc10(3, &d.pts[3 * i], d.bspline->bcrv_p, kTol, h, &t, &dist, &hs) >= 0 && ok;
      benchmark::DoNotOptimize(dist);
    }
    if (!ok) {
      state.SkipWithError("ynpc10 failed");
      break;
    }
  }
  Report(state);
}
BENCHMARK(BM_GlobalBspline)->Unit(benchmark::kMillisecond);

void BM_LocalBezierSegmented(benchmark::State& state) {
  const Data& d = D();
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double h[3], t = 0.0, dist = 0.0;
      int hs = 0;
      ok = ynpc11(3, &d.pts[3 * i], d.bezier->bcrv_p, d.prm[i], kTol, h, &t, &dist, &hs) >= 0 && ok;
      benchmark::DoNotOptimize(dist);
    }
    if (!ok) {
      state.SkipWithError("ynpc11 failed");
      break;
    }
  }
  Report(state);
}
BENCHMARK(BM_LocalBezierSegmented)->Unit(benchmark::kMillisecond);

}  // namespace

void Bounded(benchmark::State& state, const YCrv* crv) {
  const Data& d = D();
  bool ok = true;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double dist = 0.0;
      int st = 0;
      YHead* h = nullptr;
      ok = ynpc00(3, &d.pts[3 * i], crv, kTol, &dist, &st, &h) >= 0 && ok;
      if (h != nullptr) WmFreeCn(h);
      benchmark::DoNotOptimize(dist);
    }
    if (!ok) {
      state.SkipWithError("ynpc00 failed");
      break;
    }
  }
  Report(state);
}

void BM_BoundedBezierSegmented(benchmark::State& state) { Bounded(state, D().bezier); }
BENCHMARK(BM_BoundedBezierSegmented)->Unit(benchmark::kMillisecond);

void BM_BoundedBspline(benchmark::State& state) { Bounded(state, D().bspline); }
BENCHMARK(BM_BoundedBspline)->Unit(benchmark::kMillisecond);

// ---- Share of global answers per curve kind ----

constexpr int kSharePoints = 400;

struct ShareSet {
  YCrv* crv = nullptr;
  double ts = 0.0, te = 0.0;
  std::vector<double> pts;  // 3 doubles a point
  std::vector<double> ref;  // reference distance, dim 3 then dim 2 per point
  // A range per point (free curves: a random part of the curve; others
  // their own range) and the reference distances over it, dim 3 then 2.
  std::vector<double> rng;
  std::vector<double> rref;
};

// Reference nearest distance over ts..te: dense samples (the breaks of a
// free curve among them), every sampled local minimum refined by Newton on
// (C - P).C' within its neighbouring samples.
double Reference(int dim, const double* p, const YBcrv* b, double ts, double te) {
  std::vector<double> s;
  const int n = 6000;
  for (int i = 0; i <= n; ++i) s.push_back(ts + (te - ts) * i / n);
  if (b->ctyp == YBFCRV)
    for (int i = 0; i <= b->crv_exp_p->nsgm; ++i) s.push_back(b->crv_exp_p->bspl_ary_p->brk_p[i]);
  std::sort(s.begin(), s.end());
  s.erase(std::remove_if(s.begin(), s.end(), [&](double x) { return x < ts || x > te; }), s.end());
  auto dist = [&](double t) {
    double v[9], r = 0.0;
    yvcv00(b, t, 0, v);
    for (int j = 0; j < dim; ++j) r += (v[j] - p[j]) * (v[j] - p[j]);
    return std::sqrt(r);
  };
  std::vector<double> d(s.size());
  for (size_t i = 0; i < s.size(); ++i) d[i] = dist(s[i]);
  double best = 1e300;
  const size_t last = s.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    if ((i > 0 && d[i - 1] < d[i]) || (i < last && d[i + 1] < d[i])) continue;
    const double lo = s[i > 0 ? i - 1 : 0], hi = s[i < last ? i + 1 : last];
    double t = s[i];
    for (int k = 0; k < 40; ++k) {
      double v[9], g = 0.0, gd = 0.0;
      yvcv00(b, t, 2, v);
      for (int j = 0; j < dim; ++j) {
        g += (v[j] - p[j]) * v[3 + j];
        gd += v[3 + j] * v[3 + j] + (v[j] - p[j]) * v[6 + j];
      }
      if (!(gd > 0.0)) break;
      t = std::clamp(t - g / gd, lo, hi);
    }
    best = std::min({best, d[i], dist(t)});
  }
  return best;
}

// Random control points along x (or around a circle for a periodic curve).
YCrv* FreeKind(std::mt19937& g, int deg, const std::vector<std::int32_t>& mult, bool rational,
               int period) {
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  const int nsgm = static_cast<int>(mult.size()) - 1;
  int ncp = deg + 1;
  for (int i = 1; i < nsgm; ++i) ncp += mult[i];
  if (period == 1) ncp = nsgm + deg;
  std::vector<double> cp, wt;
  for (int i = 0; i < ncp; ++i) {
    if (period == 1) {
      const int j = i % nsgm;
      if (i >= nsgm) {
        cp.insert(cp.end(), cp.begin() + 3 * j, cp.begin() + 3 * j + 3);
      } else {
        const double a = 6.283185307179586 * j / nsgm, r = 2.0 + 0.8 * u(g);
        cp.insert(cp.end(), {r * std::cos(a), r * std::sin(a), 0.5 * u(g)});
      }
    } else {
      cp.insert(cp.end(), {0.5 * i + 0.4 * u(g), 1.2 * u(g), 0.6 * u(g)});
    }
    wt.push_back(w(g));
  }
  std::vector<double> brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = 0.7 * i;
  YCrv* c = nullptr;
  if (rational) {
    ygfc02(3, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), wt.data(), period, kTol, &c);
  } else {
    ygfc01(3, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), period, kTol, &c);
  }
  return c;
}

struct ShareKind {
  const char* name;
  std::function<YCrv*(std::mt19937&)> make;
};

const std::vector<ShareKind>& Kinds() {
  static const std::vector<ShareKind> k = {
      {"line", [](std::mt19937&) {
         YCrv* c = nullptr;
         const double p[3] = {0.2, -0.1, 0.3}, d[3] = {0.6, 0.64, 0.48};
         ygln05(3, p, d, 0.0, 3.0, kTol, &c);
         return c;
       }},
      {"circle", [](std::mt19937&) {
         YCrv* c = nullptr;
         const double o[3] = {1.0, 0.0, 0.0}, n[3] = {0.2, 0.3, 0.93};
         ygcl00(3, o, n, 1.5, kTol, &c);
         return c;
       }},
      {"ellipse", [](std::mt19937&) {
         YCrv* c = nullptr;
         const double o[3] = {1.0, 0.0, 0.0}, b[3] = {1.0, 0.0, 0.0}, n[3] = {0.0, 0.3, 0.954};
         ygel00(3, o, b, 2.0, 0.7, n, kTol, &c);
         return c;
       }},
      {"Bezier cubic", [](std::mt19937& g) { return FreeKind(g, 3, {4, 3, 3, 3, 4}, false, 0); }},
      {"Bezier quintic", [](std::mt19937& g) { return FreeKind(g, 5, {6, 5, 6}, false, 0); }},
      {"simple-knot quadratic",
       [](std::mt19937& g) { return FreeKind(g, 2, {3, 1, 1, 1, 1, 3}, false, 0); }},
      {"simple-knot cubic",
       [](std::mt19937& g) { return FreeKind(g, 3, {4, 1, 1, 1, 1, 4}, false, 0); }},
      {"simple-knot quartic",
       [](std::mt19937& g) { return FreeKind(g, 4, {5, 1, 1, 1, 5}, false, 0); }},
      {"mixed multiplicities",
       [](std::mt19937& g) { return FreeKind(g, 4, {5, 2, 1, 3, 5}, false, 0); }},
      {"periodic cubic",
       [](std::mt19937& g) { return FreeKind(g, 3, {1, 1, 1, 1, 1, 1, 1}, false, 1); }},
      {"rational quadratic",
       [](std::mt19937& g) { return FreeKind(g, 2, {3, 1, 1, 1, 3}, true, 0); }},
      {"rational Bezier cubic",
       [](std::mt19937& g) { return FreeKind(g, 3, {4, 3, 3, 4}, true, 0); }},
      {"rational simple-knot cubic",
       [](std::mt19937& g) { return FreeKind(g, 3, {4, 1, 1, 1, 4}, true, 0); }},
  };
  return k;
}

const ShareSet& Set(int kind) {
  static std::vector<ShareSet> sets;
  if (sets.empty()) {
    D();  // starts the memory manager
    std::mt19937 g(54);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const ShareKind& k : Kinds()) {
      ShareSet s;
      s.crv = k.make(g);
      const YBcrv* b = s.crv->bcrv_p;
      if (b->ctyp == YBFCRV) {
        s.ts = b->crv_exp_p->bspl_ary_p->brk_p[0];
        s.te = b->crv_exp_p->bspl_ary_p->brk_p[b->crv_exp_p->nsgm];
      } else if (b->ctyp == YBLINE) {
        s.ts = -1e3;
        s.te = 1e3;
      } else {
        s.te = 6.283185307179586;
      }
      // Points about the curve's box, a margin of 1 around it.
      double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
      const double bs = b->ctyp == YBLINE ? 0.0 : s.ts, be = b->ctyp == YBLINE ? 3.0 : s.te;
      for (int i = 0; i <= 100; ++i) {
        double v[3];
        yvcv00(b, bs + (be - bs) * i / 100, 0, v);
        for (int j = 0; j < 3; ++j) {
          lo[j] = std::min(lo[j], v[j] - 1.0);
          hi[j] = std::max(hi[j], v[j] + 1.0);
        }
      }
      for (int i = 0; i < kSharePoints; ++i) {
        double p[3];
        for (int j = 0; j < 3; ++j) p[j] = lo[j] + (hi[j] - lo[j]) * (0.5 + 0.5 * u(g));
        s.pts.insert(s.pts.end(), p, p + 3);
        const double rts = b->ctyp == YBLINE ? -100.0 : s.ts, rte = b->ctyp == YBLINE ? 100.0 : s.te;
        s.ref.push_back(Reference(3, p, b, rts, rte));
        s.ref.push_back(Reference(2, p, b, rts, rte));
        double a = s.ts, z = s.te;
        if (b->ctyp == YBLINE) {
          a = 0.0;
          z = 3.0;
        } else if (b->ctyp == YBFCRV) {
          const double x = s.ts + (s.te - s.ts) * (0.5 + 0.5 * u(g));
          const double y = s.ts + (s.te - s.ts) * (0.5 + 0.5 * u(g));
          a = std::min(x, y);
          z = std::max(std::max(x, y), a + 0.05 * (s.te - s.ts));
          z = std::min(z, s.te);
        }
        s.rng.insert(s.rng.end(), {a, z});
        s.rref.push_back(Reference(3, p, b, a, z));
        s.rref.push_back(Reference(2, p, b, a, z));
      }
      sets.push_back(s);
    }
  }
  return sets[kind];
}

void BM_Share(benchmark::State& state) {
  const ShareSet& s = Set(static_cast<int>(state.range(0)));
  state.SetLabel(Kinds()[state.range(0)].name);
  int global = 0, total = 0;
  bool ok = true;
  for (auto _ : state) {
    global = 0;
    total = 0;
    for (int i = 0; i < kSharePoints; ++i) {
      for (int dim = 3; dim >= 2; --dim) {
        double h[3], t = 0.0, dist = 0.0;
        int hs = 0;
        ok = ynpc10(dim, &s.pts[3 * i], s.crv->bcrv_p, kTol, h, &t, &dist, &hs) >= 0 && ok;
        global += dist <= s.ref[2 * i + (3 - dim)] + 1e-7 ? 1 : 0;
        ++total;
      }
    }
    if (!ok) {
      state.SkipWithError("ynpc10 failed");
      break;
    }
  }
  state.counters["global_share"] = static_cast<double>(global) / total;
  // The bounded queries over the ranges (ynpc00 in space and in XY, the
  // unlimited ynpc00P0 in space), once, outside the timing.
  YaPrmRange* r = s.crv->prm_range_p;
  const YaPrmRange keep = *r;
  int bglobal = 0, btotal = 0;
  for (int i = 0; i < kSharePoints; ++i) {
    if (s.crv->bcrv_p->ctyp == YBFCRV) {
      r->range_flag = YBND;
      r->ts = s.rng[2 * i];
      r->te = s.rng[2 * i + 1];
    }
    for (int dim = 3; dim >= 2; --dim) {
      double dist = 0.0;
      int st = 0;
      YHead* h = nullptr;
      if (ynpc00(dim, &s.pts[3 * i], s.crv, kTol, &dist, &st, &h) == 0)
        bglobal += dist <= s.rref[2 * i + (3 - dim)] + 1e-7 ? 1 : 0;
      if (h != nullptr) WmFreeCn(h);
      ++btotal;
    }
    double dist = 0.0, t = 0.0, xyz[3];
    int ends = 0;
    if (ynpc00P0(&s.pts[3 * i], s.crv, 1e100, kTol, &dist, &t, xyz, &ends) == 0)
      bglobal += dist <= s.rref[2 * i] + 1e-7 ? 1 : 0;
    ++btotal;
  }
  *r = keep;
  state.counters["bounded_share"] = static_cast<double>(bglobal) / btotal;
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2 * kSharePoints * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Share)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

namespace {

// ---------------------------------------------------------------------------
// Perpendicular feet on a long non-uniform cubic.

using P3 = std::array<double, 3>;

P3 DeBoor(int m, const std::vector<double>& k, const std::vector<double>& cp, double t) {
  return BenchDeBoor(m, k, cp, {}, t);
}

// Knots and points of the derivative of a clamped B-spline of degree m.
void Derive(int m, const std::vector<double>& k, const std::vector<double>& cp,
            std::vector<double>* dk, std::vector<double>* dcp) {
  const int n = static_cast<int>(cp.size()) / 3;
  dk->assign(k.begin() + 1, k.end() - 1);
  dcp->clear();
  for (int i = 0; i + 1 < n; ++i)
    for (int c = 0; c < 3; ++c)
      dcp->push_back(m * (cp[3 * (i + 1) + c] - cp[3 * i + c]) / (k[i + m + 1] - k[i + 1]));
}

struct FeetData {
  YCrv* crv = nullptr;
  std::vector<double> k0, c0, k1, c1, k2, c2;
  std::vector<P3> pts;
  std::vector<int> dims;
};

FeetData& Feet() {
  static FeetData d = [] {
    D();  // the memory manager
    FeetData f;
    std::vector<double> brk;
    double b = 0.0;
    for (int i = 0; i <= 50; ++i) {
      brk.push_back(b);
      b += 0.4 + 0.35 * std::sin(1.7 * i) * std::sin(1.7 * i);
    }
    std::vector<std::int32_t> mult(51, 1);
    mult[0] = mult[50] = 4;
    for (int i = 0; i < 53; ++i)
      f.c0.insert(f.c0.end(), {0.37 * i + 0.05 * std::cos(2.3 * i),
                               (i % 2 == 0 ? 0.9 : -0.7) + 0.1 * std::sin(0.9 * i), 0.02 * i * i / 53.0});
    const double tol[2] = {1e-6, 1e-4};
    if (ygfc01(3, 3, 50, brk.data(), mult.data(), 53, f.c0.data(), 0, tol, &f.crv) != 0) return f;
    for (int i = 0; i < 4; ++i) f.k0.push_back(brk.front());
    for (int i = 1; i < 50; ++i) f.k0.push_back(brk[i]);
    for (int i = 0; i < 4; ++i) f.k0.push_back(brk.back());
    Derive(3, f.k0, f.c0, &f.k1, &f.c1);
    Derive(2, f.k1, f.c1, &f.k2, &f.c2);
    std::mt19937 rng(61130);
    std::uniform_real_distribution<double> x(0.0, 19.0), y(-6.0, 6.0), z(-1.0, 3.0);
    for (int i = 0; i < 200; ++i) {
      f.pts.push_back({x(rng), y(rng), z(rng)});
      f.dims.push_back(2 + i % 2);
    }
    return f;
  }();
  return d;
}

// Whether every foot of one query stays within 1e-9 under further Newton.
bool FeetFinished(const FeetData& f, const P3& p, int dim, YHead* h) {
  const YChain* first = h->common_p->start_chain_p;
  for (const YChain* ch = first; ch != nullptr;) {
    const auto* d = static_cast<const YPcData*>(ch->data_p_p);
    ch = ch->next_p == first ? nullptr : ch->next_p;
    if (d->t <= f.k0.front() + 1e-12 || d->t >= f.k0.back() - 1e-12) continue;  // an end
    double t = d->t;
    for (int it = 0; it < 20; ++it) {
      const P3 c = DeBoor(3, f.k0, f.c0, t), d1 = DeBoor(2, f.k1, f.c1, t), d2 = DeBoor(1, f.k2, f.c2, t);
      double g = 0.0, gd = 0.0;
      for (int i = 0; i < dim; ++i) {
        g += (c[i] - p[i]) * d1[i];
        gd += (c[i] - p[i]) * d2[i] + d1[i] * d1[i];
      }
      if (gd == 0.0) break;
      t -= g / gd;
    }
    const P3 a = DeBoor(3, f.k0, f.c0, t), b = DeBoor(3, f.k0, f.c0, d->t);
    double off = 0.0;
    for (int i = 0; i < dim; ++i) off += (a[i] - b[i]) * (a[i] - b[i]);
    if (!(std::sqrt(off) < 1e-9)) return false;
  }
  return true;
}

void BM_Feet(benchmark::State& state) {
  FeetData& f = Feet();
  if (f.crv == nullptr) {
    state.SkipWithError("curve not made");
    return;
  }
  const double tol[2] = {1e-6, 1e-4};
  int right = 0, queries = 0;
  bool ok = true;
  for (size_t i = 0; i < f.pts.size(); ++i) {
    YHead* h = nullptr;
    ++queries;
    const int st = yhpc00(f.dims[i], f.pts[i].data(), f.crv, 0, nullptr, tol, 400, &h);
    if (st == 1 || (st == 0 && FeetFinished(f, f.pts[i], f.dims[i], h))) ++right;
    if (h != nullptr) WmFreeCn(h);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < f.pts.size(); ++i) {
      YHead* h = nullptr;
      ok = yhpc00(f.dims[i], f.pts[i].data(), f.crv, 0, nullptr, tol, 400, &h) >= 0 && ok;
      if (h != nullptr) WmFreeCn(h);
    }
    if (!ok) {
      state.SkipWithError("yhpc00 failed");
      break;
    }
  }
  state.counters["feet_share"] = static_cast<double>(right) / queries;
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(queries) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Feet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
