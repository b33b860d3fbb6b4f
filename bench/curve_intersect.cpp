// Crossings of closed plane free curves (yxcc00, dim 2), each pair stored
// with simple knots and in Bezier form of the same geometry:
// - TwoFreeCurves: a circle of radius 3 and a ten-lobed curve about it, 50
//   cubic spans each, 20 crossings.
// - PlanarPairs: 200 pairs of closed uniform cubic B-splines of 50 spans
//   (a wavy ring against a lobed one) with 2 to 20 crossings each, compared
//   with a reference crossing search written plainly here (dense sampling
//   of both curves, every crossing chord pair refined by Newton on the
//   curves' own uniform cubic basis).
// - PeriodicPairs: 300 pairs, each with a periodic free curve (degree 3 to
//   5, 8 to 15 control points whose first m repeat, simple or mixed inner
//   knots, rational or not): 100 in the plane against a segment, a
//   circle, an ellipse or another periodic curve (reference: dense
//   sampling of both curves, crossing chord pairs refined by Newton); 200
//   in space, lifted off its
//   plane, against a segment through one of its points (reference: local
//   minima of the sampled distance to the line refined by golden section).
//   Both orders; the curves are evaluated here by Cox-de Boor on their own
//   knots. "right_share": the queries whose list holds every reference
//   crossing once and nothing else.
// Counters: us_per_pair (CPU microseconds per intersection; the reporter
// prints it with the suffix "s" of an inverted rate), crossings (found in
// all pairs), missed (reference crossings not found), apart (pairs with
// crossings answered 1).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "base/bm.h"
#include "bench/bench_deboor.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/closed_spline_fixture.h"

namespace {

constexpr int kSpans = 50;
const double kTol[2] = {1e-6, 1e-4};

using cspline::Spline;

Spline Ring(double cx, double cy, double r0, double amp, int lobes, double phase) {
  return cspline::Ring(kSpans, cx, cy, r0, amp, lobes, phase);
}
YCrv* SimpleKnots(const Spline& s) { return cspline::SimpleKnots(s, kTol); }
YCrv* BezierForm(const Spline& s) { return cspline::BezierForm(s, kTol); }

// Whether the plane chords a0 a1 and b0 b1 cross (x, y of the points);
// *p and *q are the crossing's places along them, each in [0, 1).
template <class Pt>
bool ChordsCross(const Pt& a0, const Pt& a1, const Pt& b0, const Pt& b1, double* p, double* q) {
  const double dx = a1[0] - a0[0], dy = a1[1] - a0[1];
  const double ex = b1[0] - b0[0], ey = b1[1] - b0[1];
  const double den = dx * ey - dy * ex;
  if (den == 0.0) return false;
  const double wx = b0[0] - a0[0], wy = b0[1] - a0[1];
  *p = (wx * ey - wy * ex) / den;
  *q = (wx * dy - wy * dx) / den;
  return *p >= 0 && *p < 1 && *q >= 0 && *q < 1;
}

// Reference crossings: chords of 20 samples per span, every crossing chord
// pair refined by Newton on a(t) - b(u) = 0, repeats within 1e-7 dropped.
std::vector<std::array<double, 2>> Reference(const Spline& a, const Spline& b) {
  const int m = 20 * kSpans;
  std::vector<std::array<double, 2>> pa(m + 1), pb(m + 1), out;
  for (int i = 0; i <= m; ++i) {
    pa[i] = a.At(static_cast<double>(a.n) * i / m);
    pb[i] = b.At(static_cast<double>(b.n) * i / m);
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      double p, q;
      if (!ChordsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], &p, &q)) continue;
      double t = (i + p) * a.n / m, u = (j + q) * b.n / m;
      for (int it = 0; it < 30; ++it) {
        std::array<double, 2> da, db;
        const auto A = a.At(t, &da), B = b.At(u, &db);
        const double r0 = A[0] - B[0], r1 = A[1] - B[1];
        const double det = -da[0] * db[1] + db[0] * da[1];
        if (det == 0.0) break;
        t -= (r0 * -db[1] + db[0] * r1) / det;
        u -= (da[0] * r1 - da[1] * r0) / det;
      }
      const auto X = a.At(t);
      bool dup = false;
      for (const auto& o : out) dup = dup || std::hypot(o[0] - X[0], o[1] - X[1]) < 1e-7;
      if (!dup) out.push_back(X);
    }
  return out;
}

struct Pair {
  YCrv* simple[2];
  YCrv* bezier[2];
  std::vector<std::array<double, 2>> ref;
};

// 200 pairs: a slightly wavy ring of radius 3 against a ring of 1 to 10
// lobes, so 2 to 20 crossings.
std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs = [] {
    BmInit(4096);
    std::mt19937 rng(54);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    std::vector<Pair> out;
    for (int k = 0; k < 200; ++k) {
      const Spline a = Ring(0.05 * uni(rng), 0.05 * uni(rng), 3.0, 0.05, 3, 6 * uni(rng));
      const Spline b = Ring(0.0, 0.0, 3.0, 0.2 + 0.4 * uni(rng), 1 + k % 10, 6 * uni(rng));
      Pair p{{SimpleKnots(a), SimpleKnots(b)}, {BezierForm(a), BezierForm(b)}, Reference(a, b)};
      out.push_back(p);
    }
    return out;
  }();
  return pairs;
}

// Crossings of one pair: the count found and the count of reference
// crossings without a found one within 1e-5.
// Crossings of a and b found by yxcc00: their count, -1 when the curves are
// apart, kFailed when it fails.
constexpr int kFailed = -2;
int Cross(YCrv* a, YCrv* b, const std::vector<std::array<double, 2>>* ref, int* missed) {
  YHead* h = nullptr;
  const int st = yxcc00(2, a, b, 0, nullptr, kTol, 100, &h);
  int found = 0;
  std::vector<std::array<double, 2>> got;
  if (st == 0 && h != nullptr) {
    found = h->common_p->num_data;
    if (ref != nullptr) {
      const YChain* first = h->common_p->start_chain_p;
      const YChain* c = first;
      do {
        const auto* d = static_cast<const YIccData*>(c->data_p_p);
        got.push_back({d->point_p1->point[0], d->point_p1->point[1]});
        c = c->next_p;
      } while (c != first);
    }
    WmFreeCn(h);
  }
  if (ref != nullptr) {
    for (const auto& r : *ref) {
      bool hit = false;
      for (const auto& g : got) hit = hit || std::hypot(g[0] - r[0], g[1] - r[1]) < 1e-5;
      *missed += hit ? 0 : 1;
    }
  }
  return st < 0 ? kFailed : (st == 1 ? -1 : found);
}

void BM_PlanarPairs(benchmark::State& state) {
  const bool simple = state.range(0) == 0;
  auto& pairs = Pairs();
  int found = 0, missed = 0, apart = 0;
  for (const auto& p : pairs) {
    YCrv* const* c = simple ? p.simple : p.bezier;
    const int n = Cross(c[0], c[1], &p.ref, &missed);
    if (n == kFailed) {
      state.SkipWithError("yxcc00 failed");
      return;
    }
    if (n < 0 && !p.ref.empty()) ++apart;
    found += n > 0 ? n : 0;
  }
  for (auto _ : state) {
    bool ok = true;
    for (const auto& p : pairs) {
      YCrv* const* c = simple ? p.simple : p.bezier;
      ok = ok && Cross(c[0], c[1], nullptr, nullptr) != kFailed;
    }
    if (!ok) {
      state.SkipWithError("yxcc00 failed");
      break;
    }
  }
  state.SetLabel(simple ? "simple knots" : "Bezier form");
  state.counters["crossings"] = found;
  state.counters["missed"] = missed;
  state.counters["apart"] = apart;
  state.counters["us_per_pair"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(pairs.size()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanarPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TwoFreeCurves(benchmark::State& state) {
  const bool simple = state.range(0) == 0;
  Pairs();  // the memory manager
  const Spline a = Ring(0, 0, 3.0, 0.0, 10, 0.0), b = Ring(0, 0, 3.0, 0.4, 10, 0.0);
  YCrv* ca = simple ? SimpleKnots(a) : BezierForm(a);
  YCrv* cb = simple ? SimpleKnots(b) : BezierForm(b);
  int found = 0;
  for (auto _ : state) {
    int missed = 0;
    found = Cross(ca, cb, nullptr, &missed);
    if (found == kFailed) {
      state.SkipWithError("yxcc00 failed");
      break;
    }
  }
  state.SetLabel(simple ? "simple knots" : "Bezier form");
  state.counters["crossings"] = found;
  state.counters["us_per_pair"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  WmFreeCvC(ca);
  WmFreeCvC(cb);
}
BENCHMARK(BM_TwoFreeCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Periodic free curves against every kind.

using P3 = std::array<double, 3>;

// A curve of the pairs: its point function over [t0, t1] and its record.
struct Curve {
  std::function<P3(double)> f;
  double t0 = 0, t1 = 0;
  YCrv* crv = nullptr;
};

const double kMake[2] = {1e-9, 1e-9};

// A periodic curve about (cx, cy): nfree points on a wobbly ring, its
// first m repeated; inner multiplicities 1 or (mixed) some 2; z lifted by
// lift sin(2 angle).
Curve Periodic(std::mt19937& rng, int dim, double cx, double cy, double r, double lift) {
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  const int m = 3 + static_cast<int>(rng() % 3);
  const bool mixed = rng() % 2 == 0, rational = rng() % 2 == 0;
  const int nsgm = 5 + static_cast<int>(rng() % 4);
  std::vector<std::int32_t> mult(nsgm + 1, 1);
  int inner = nsgm - 1;
  if (mixed)
    for (int i = 2; i < nsgm; i += 3) {
      mult[i] = 2;
      ++inner;
    }
  const int ncp = inner + m + 1, nfree = ncp - m;
  std::vector<double> brk, cp, w;
  double b = 0.0;
  for (int i = 0; i <= nsgm; ++i, b += 0.5 + uni(rng)) brk.push_back(b);
  for (int i = 0; i < nfree; ++i) {
    const double a = 2 * M_PI * i / nfree, rr = r * (0.85 + 0.3 * uni(rng));
    cp.insert(cp.end(), {cx + rr * std::cos(a), cy + rr * std::sin(a), lift * std::sin(2 * a)});
    w.push_back(rational ? 0.6 + 0.8 * uni(rng) : 1.0);
  }
  for (int i = 0; i < m; ++i) {
    cp.insert(cp.end(), {cp[3 * i], cp[3 * i + 1], cp[3 * i + 2]});
    w.push_back(w[i]);
  }
  Curve c;
  const int st = rational ? ygfc02(dim, m, nsgm, brk.data(), mult.data(), ncp, cp.data(),
                                   w.data(), 1, kMake, &c.crv)
                          : ygfc01(dim, m, nsgm, brk.data(), mult.data(), ncp, cp.data(), 1,
                                   kMake, &c.crv);
  if (st != 0) return c;
  // The wrapped knot vector: the breaks from b1 on, continued a period on;
  // b0 once, continued a period back.
  const double per = brk[nsgm] - brk[0];
  std::vector<double> k(m + ncp + 1);
  int pos = m + 1;
  for (int pass = 0; pos < static_cast<int>(k.size()); ++pass)
    for (int i = 1; i <= nsgm && pos < static_cast<int>(k.size()); ++i)
      for (int j = 0; j < mult[i] && pos < static_cast<int>(k.size()); ++j) k[pos++] = brk[i] + pass * per;
  pos = m;
  k[pos--] = brk[0];
  for (int pass = 1; pos >= 0; ++pass)
    for (int i = nsgm - 1; i >= 0 && pos >= 0; --i)
      for (int j = 0; j < mult[i] && pos >= 0; ++j) k[pos--] = brk[i] - pass * per;
  if (!rational) w.clear();
  c.f = [m, k, cp, w](double t) { return BenchDeBoor(m, k, cp, w, t); };
  c.t0 = brk[0];
  c.t1 = brk[nsgm];
  return c;
}

// Crossings of two plane curves by dense sampling and Newton.
std::vector<P3> PlaneReference(const Curve& a, const Curve& b) {
  const int n = 800;
  std::vector<P3> pa(n + 1), pb(n + 1), out;
  auto ta = [&](double i) { return a.t0 + (a.t1 - a.t0) * i / n; };
  auto tb = [&](double i) { return b.t0 + (b.t1 - b.t0) * i / n; };
  for (int i = 0; i <= n; ++i) {
    pa[i] = a.f(ta(i));
    pb[i] = b.f(tb(i));
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double p, q;
      if (!ChordsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], &p, &q)) continue;
      double t = ta(i + p), u = tb(j + q);
      for (int it = 0; it < 30; ++it) {
        const double h = 1e-6;
        const P3 A = a.f(t), B = b.f(u), a1 = a.f(t + h), a0 = a.f(t - h), b1 = b.f(u + h),
                 b0 = b.f(u - h);
        const double j11 = (a1[0] - a0[0]) / (2 * h), j21 = (a1[1] - a0[1]) / (2 * h);
        const double j12 = -(b1[0] - b0[0]) / (2 * h), j22 = -(b1[1] - b0[1]) / (2 * h);
        const double r0 = A[0] - B[0], r1 = A[1] - B[1], d = j11 * j22 - j12 * j21;
        if (d == 0.0) break;
        t = std::fmin(std::fmax(t - (r0 * j22 - r1 * j12) / d, a.t0), a.t1);
        u = std::fmin(std::fmax(u - (j11 * r1 - j21 * r0) / d, b.t0), b.t1);
      }
      const P3 X = a.f(t), Y = b.f(u);
      if (std::hypot(X[0] - Y[0], X[1] - Y[1]) > 1e-9) continue;
      bool dup = false;
      for (const P3& o : out) dup = dup || std::hypot(o[0] - X[0], o[1] - X[1]) < 1e-7;
      if (!dup) out.push_back(X);
    }
  return out;
}

// Crossings of a space curve with the segment p + s d, s in [s0, s1].
std::vector<P3> LineReference(const Curve& c, const P3& p, const P3& d, double s0, double s1) {
  auto dist2 = [&](double t, double* so) {
    const P3 x = c.f(t);
    const P3 w{x[0] - p[0], x[1] - p[1], x[2] - p[2]};
    const double s = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
    if (so != nullptr) *so = s;
    const P3 r{w[0] - s * d[0], w[1] - s * d[1], w[2] - s * d[2]};
    return r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  };
  const int n = 4000;
  std::vector<double> f(n + 1);
  for (int i = 0; i <= n; ++i) f[i] = dist2(c.t0 + (c.t1 - c.t0) * i / n, nullptr);
  std::vector<P3> out;
  for (int i = 1; i < n; ++i) {
    if (!(f[i] <= f[i - 1] && f[i] <= f[i + 1]) || f[i] > 0.0025) continue;
    double a = c.t0 + (c.t1 - c.t0) * (i - 1) / n, b = c.t0 + (c.t1 - c.t0) * (i + 1) / n;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 200 && b - a > 1e-15; ++it) {
      const double x1 = b - g * (b - a), x2 = a + g * (b - a);
      if (dist2(x1, nullptr) < dist2(x2, nullptr)) b = x2;
      else a = x1;
    }
    double s = 0;
    const double t = 0.5 * (a + b);
    if (dist2(t, &s) > 1e-18 || s < s0 || s > s1) continue;
    const P3 x = c.f(t);
    bool dup = false;
    for (const P3& o : out) dup = dup || std::hypot(std::hypot(o[0] - x[0], o[1] - x[1]), o[2] - x[2]) < 1e-7;
    if (!dup) out.push_back(x);
  }
  return out;
}

struct PeriodicPair {
  int dim;
  Curve a, b;
  std::vector<P3> ref;
};

std::vector<PeriodicPair>& PeriodicPairs() {
  static std::vector<PeriodicPair> pairs = [] {
    Pairs();  // the memory manager
    std::mt19937 rng(117);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    std::vector<PeriodicPair> out;
    while (out.size() < 300) {
      PeriodicPair p;
      const int kind = out.size() < 100 ? static_cast<int>(out.size() % 4) : 4;
      p.dim = kind == 4 ? 3 : 2;
      p.a = Periodic(rng, p.dim, 0.2 * uni(rng), 0.2 * uni(rng), 1.8, p.dim == 3 ? 0.3 : 0.0);
      if (p.a.crv == nullptr) continue;
      const double ang = M_PI * uni(rng);
      const P3 d{std::cos(ang), std::sin(ang), 0.0};
      if (kind == 0 || kind == 4) {
        // A segment across the curve; in space through one of its points.
        P3 q{0.3 * uni(rng), 0.3 * uni(rng), 0.0};
        double s0 = -2.8, s1 = 2.8;
        if (kind == 4) {
          q = p.a.f(p.a.t0 + (p.a.t1 - p.a.t0) * uni(rng));
          s0 = -0.206 - 1.0;
          s1 = 2.803 - 1.0;
        }
        const P3 o{q[0] - d[0], q[1] - d[1], q[2]};
        ygln05(p.dim, o.data(), d.data(), s0 + 1.0, s1 + 1.0, kMake, &p.b.crv);
        p.b.f = [o, d](double t) { return P3{o[0] + t * d[0], o[1] + t * d[1], o[2]}; };
        p.b.t0 = s0 + 1.0;
        p.b.t1 = s1 + 1.0;
        if (kind == 4) p.ref = LineReference(p.a, o, d, s0 + 1.0, s1 + 1.0);
      } else if (kind == 1 || kind == 2) {
        const P3 c{0.5 * uni(rng), 0.5 * uni(rng), 0.0}, n{0, 0, 1};
        const double ra = kind == 1 ? 1.0 + uni(rng) : 2.4, rb = kind == 1 ? ra : 0.8;
        if (kind == 1) {
          ygcl00(2, c.data(), n.data(), ra, kMake, &p.b.crv);
        } else {
          ygel00(2, c.data(), d.data(), ra, rb, n.data(), kMake, &p.b.crv);
        }
        const P3 e{-d[1], d[0], 0.0};
        p.b.f = [c, d, e, ra, rb](double t) {
          return P3{c[0] + ra * std::cos(t) * d[0] + rb * std::sin(t) * e[0],
                    c[1] + ra * std::cos(t) * d[1] + rb * std::sin(t) * e[1], 0.0};
        };
        p.b.t1 = 2 * M_PI;
      } else {
        p.b = Periodic(rng, 2, 0.6 * uni(rng), 0.6 * uni(rng), 1.4, 0.0);
      }
      if (p.b.crv == nullptr) continue;
      if (p.dim == 2) p.ref = PlaneReference(p.a, p.b);
      if (p.ref.empty()) {
        WmFreeCvC(p.a.crv);
        WmFreeCvC(p.b.crv);
        continue;
      }
      out.push_back(p);
    }
    return out;
  }();
  return pairs;
}

// Whether one query answers the reference: status 0 and every reference
// crossing once, nothing else.
bool RightAnswer(const PeriodicPair& p, bool swap) {
  YHead* h = nullptr;
  const int st = swap ? yxcc00(p.dim, p.b.crv, p.a.crv, 0, nullptr, kTol, 100, &h)
                      : yxcc00(p.dim, p.a.crv, p.b.crv, 0, nullptr, kTol, 100, &h);
  std::vector<P3> got;
  if (st == 0 && h != nullptr) {
    const YChain* first = h->common_p->start_chain_p;
    const YChain* c = first;
    do {
      const auto* d = static_cast<const YIccData*>(c->data_p_p);
      got.push_back({d->point_p1->point[0], d->point_p1->point[1], d->point_p1->point[2]});
      c = c->next_p;
    } while (c != first);
  }
  if (h != nullptr) WmFreeCn(h);
  if (st != 0 || got.size() != p.ref.size()) return false;
  for (const P3& r : p.ref) {
    int hits = 0;
    for (const P3& g : got) {
      const double dz = p.dim == 3 ? g[2] - r[2] : 0.0;
      hits += std::hypot(std::hypot(g[0] - r[0], g[1] - r[1]), dz) < 1e-5 ? 1 : 0;
    }
    if (hits != 1) return false;
  }
  return true;
}

void BM_PeriodicPairs(benchmark::State& state) {
  auto& pairs = PeriodicPairs();
  int right = 0, queries = 0;
  for (const auto& p : pairs)
    for (bool swap : {false, true}) {
      right += RightAnswer(p, swap) ? 1 : 0;
      ++queries;
    }
  for (auto _ : state) {
    bool ok = true;
    for (const auto& p : pairs) {
      for (bool swap : {false, true}) {
        YHead* h = nullptr;
        ok = yxcc00(p.dim, swap ? p.b.crv : p.a.crv, swap ? p.a.crv : p.b.crv, 0, nullptr, kTol,
                    100, &h) >= 0 && ok;
        if (h != nullptr) WmFreeCn(h);
      }
    }
    if (!ok) {
      state.SkipWithError("yxcc00 failed");
      break;
    }
  }
  state.counters["right_share"] = static_cast<double>(right) / queries;
  state.counters["queries"] = queries;
  state.counters["us_per_pair"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(queries) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeriodicPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
