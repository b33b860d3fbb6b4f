// Nearest point and inversion on free surfaces in every form, through the
// kernel's entries.
//
// Surfaces (x, y over [0, 20]^2, z a smooth height field):
// - bicubic: the plain 20 x 20-patch bicubic net in Bezier form (the patch
//   walk), the same net marked closed in u (the control-net search), and a
//   degree-4 net (the control-net search over a packet table);
// - simple-knot bicubic: a 20 x 20-segment cubic B-spline with simple inner
//   knots, and the Bezier form of the same geometry (ykpt01D0);
// - simple-knot biquintic: 3 x 3 segments with simple inner knots, and its
//   Bezier form;
// - rational: the simple-knot bicubic stored as rational with unit weights
//   (the area-division search).
//
// Global nearest point (ynps10): 10,000 points 0.5 to 10 above the surface
// along its normal (fixed seed).  "global_share" is the share of answers
// within 1e-6 of a brute-force reference computed once at set-up (the
// Bezier form evaluated by Bernstein sums on a 9 x 9 grid per patch, the
// best ten refined by a projected Newton descent), "failed" the queries
// with a failing status, "patches" the patches whose polynomial the kernel
// formed per query (distinct patches, noted by wrapping zsPatchEval at link
// time).
//
// Inversion (yvsp10, yvsp01): 2,000 points on the surface at random
// parameters, evaluated by the reference; "status0_share" the share
// inverted with status 0 and "max_uv_err" the largest parameter error.
//
// Trimmed cones (ynps00): a cone of radius 2 with its apex at v = 4 over a
// whole turn in u and a v range below the apex, above it, across it and
// ending at it, trimmed by its border (circles at the v ends, a point loop
// at the apex); 400 points each about the cone (fixed seed). "right_share"
// is the share of answers on the surface within the area and within 1e-6
// of a reference: per u of 1440 the ruling's nearest v in the range (a
// quadratic), the best u refined by golden section.
//
// The simple-knot record and its Bezier form are timed in one benchmark,
// alternating passes, so that their ratio ("ratio", simple / Bezier) holds
// under a varying machine load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "tests/fixtures/bezier_net_fixture.h"

// Notes the patches whose polynomial is formed (linked with
// --wrap=zsPatchEval); Distinct() counts them per query.
namespace {
std::vector<long> g_patches;
long Distinct() {
  std::sort(g_patches.begin(), g_patches.end());
  const long n = std::unique(g_patches.begin(), g_patches.end()) - g_patches.begin();
  g_patches.clear();
  return n;
}
}  // namespace
int RealPatchEval(const double* net, int nu, int nv, int iu, int iv, double* coef) __asm__(
    "__real__Z11zsPatchEvalPKdiiiiPd");
int WrapPatchEval(const double* net, int nu, int nv, int iu, int iv, double* coef) __asm__(
    "__wrap__Z11zsPatchEvalPKdiiiiPd");
int WrapPatchEval(const double* net, int nu, int nv, int iu, int iv, double* coef) {
  g_patches.push_back(100000L * iv + iu);
  return RealPatchEval(net, nu, nv, iu, iv, coef);
}

namespace {

constexpr int kPatches = 20;
constexpr int kPoints = 10000;
constexpr int kOnPoints = 2000;
const double kTol[2] = {1.0e-6, 1.0e-4};

double Height(double x, double y) {
  return 0.8 * std::sin(0.9 * x + 0.4) * std::cos(0.7 * y) + 0.3 * std::sin(0.37 * x * y) +
         0.2 * std::cos(1.9 * x - 1.3 * y);
}

// Query points and their reference over a Bezier net of the geometry.
struct Points {
  std::vector<bnet::V3> above;
  std::vector<double> ref;  // reference nearest distance per point
  std::vector<bnet::V3> on;
  std::vector<std::array<double, 2>> on_uv;
};

void MakePoints(const bnet::Net& net, Points& p) {
  std::mt19937 rng(41);
  const double u0 = net.bu.front(), u1 = net.bu.back(), v0 = net.bv.front(), v1 = net.bv.back();
  std::uniform_real_distribution<double> ru(u0, u1), rv(v0, v1), rh(0.5, 10.0);
  const bnet::Grid grid = bnet::MakeGrid(net, 8);
  for (int k = 0; k < kPoints; ++k) {
    const double u = ru(rng), v = rv(rng), h = rh(rng);
    const bnet::V3 s = bnet::Point(net, u, v), n = bnet::Normal(net, u, v);
    const bnet::V3 q{s[0] + h * n[0], s[1] + h * n[1], s[2] + h * n[2]};
    p.above.push_back(q);
    p.ref.push_back(bnet::BruteNearest(net, grid, q).dist);
  }
  for (int k = 0; k < kOnPoints; ++k) {
    const double u = ru(rng), v = rv(rng);
    p.on.push_back(bnet::Point(net, u, v));
    p.on_uv.push_back({u, v});
  }
}

// A B-spline surface with simple inner knots (clamped, breaks brku, brkv),
// control points at the Greville abscissae on the height field; with rat
// it is stored as rational with unit weights.
YSrf* SimpleKnot(int m, const std::vector<double>& bu, const std::vector<double>& bv,
                 bool rat = false) {
  auto knots = [m](const std::vector<double>& brk) {
    std::vector<double> k(static_cast<size_t>(m), brk.front());
    for (double b : brk) k.push_back(b);
    for (int i = 0; i < m; ++i) k.push_back(brk.back());
    return k;
  };
  const std::vector<double> ku = knots(bu), kv = knots(bv);
  const int nsgmu = static_cast<int>(bu.size()) - 1, nsgmv = static_cast<int>(bv.size()) - 1;
  const int nup = nsgmu + m, nvp = nsgmv + m, hd = rat ? 4 : 3;
  YSrf* s = WmPAlcFsfC(nullptr, 1, YBSPLARY, m, m, nup, nvp, nsgmu, nsgmv, rat ? YRAT : YNRAT,
                       rat ? YRAT : YNRAT, YNO, YOPEN, YOPEN, 1, 1, 0);
  YSrfBsplAry* a = s->bsrf_p->srf_exp_p->srf_bspl_ary_p;
  std::memcpy(a->brku_p, bu.data(), sizeof(double) * bu.size());
  std::memcpy(a->brkv_p, bv.data(), sizeof(double) * bv.size());
  std::memcpy(a->knotu_p, ku.data(), sizeof(double) * ku.size());
  std::memcpy(a->knotv_p, kv.data(), sizeof(double) * kv.size());
  auto greville = [m](const std::vector<double>& k, int i) {
    double g = 0.0;
    for (int j = 1; j <= m; ++j) g += k[static_cast<size_t>(i + j)];
    return g / m;
  };
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i) {
      double* p = a->bspl_cp_p + hd * (j * nup + i);
      p[0] = greville(ku, i);
      p[1] = greville(kv, j);
      p[2] = Height(p[0], p[1]);
      if (rat) p[3] = 1.0;
    }
  return s;
}

// A bnet::Net over the arrays of a Bezier-form record (the reference).
void NetOf(const YBsrf* b, bnet::Net& n) {
  const YSrfExp* e = b->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  n.mu = e->mu;
  n.mv = e->mv;
  n.nsgmu = e->nsgmu;
  n.nsgmv = e->nsgmv;
  n.bu.assign(a->brku_p, a->brku_p + e->nsgmu + 1);
  n.bv.assign(a->brkv_p, a->brkv_p + e->nsgmv + 1);
  n.cp.assign(a->bspl_cp_p, a->bspl_cp_p + 3 * e->nup * e->nvp);
  n.Link();
}

// A simple-knot record with the Bezier form of its geometry.
struct Pair {
  YSrf* simple = nullptr;
  YSrf* bezier = nullptr;
  bnet::Net net;
  Points pts;
};

void Started() {
  static bool started = false;
  if (!started) {
    BmInit(4096);
    started = true;
  }
}

// 0 simple-knot bicubic, 1 simple-knot biquintic, 2 rational bicubic.
Pair& GetPair(int which) {
  static Pair pairs[3];
  static bool made[3] = {false, false, false};
  Pair& p = pairs[which];
  if (!made[which]) {
    Started();
    std::vector<double> b20;
    for (int i = 0; i <= kPatches; ++i) b20.push_back(i);
    const std::vector<double> b3 = {0.0, 6.0, 13.0, 20.0};
    if (which == 0) p.simple = SimpleKnot(3, b20, b20);
    if (which == 1) p.simple = SimpleKnot(5, b3, b3);
    if (which == 2) p.simple = SimpleKnot(3, b20, b20, true);
    YSrf* nonrat = which == 2 ? SimpleKnot(3, b20, b20) : p.simple;
    ykpt01D0(nonrat->bsrf_p, &p.bezier);
    if (which == 2) WmFreeSfC(nonrat);
    NetOf(p.bezier->bsrf_p, p.net);
    MakePoints(p.net, p.pts);
    made[which] = true;
  }
  return p;
}

// 0 open bicubic, 1 the same marked closed in u, 2 degree 4 (Bezier nets).
struct NetCase {
  bnet::Net net;
  Points pts;
};
const NetCase& GetNet(int which) {
  static NetCase cases[3];
  static bool made[3] = {false, false, false};
  if (!made[which]) {
    Started();
    if (which == 1) {
      cases[1] = GetNet(0);
    } else {
      bnet::HeightNet(cases[which].net, which == 2 ? 4 : 3, which == 2 ? 4 : 3, kPatches,
                      kPatches, Height, 0.0, 1.0, 0.0, 1.0);
      MakePoints(cases[which].net, cases[which].pts);
    }
    cases[which].net.Link(which == 1 ? YCLOSE : YOPEN, YOPEN);
    made[which] = true;
  }
  return cases[which];
}

struct Tally {
  double seconds = 0.0;
  long queries = 0;
  long patches = 0;
  int failed = 0;
  int global = 0;
  int status0 = 0;
  double max_err = 0.0;
};

using Clock = std::chrono::steady_clock;

// One pass of the global nearest point over every point.
void NearestPass(const YBsrf* b, const Points& p, Tally& t) {
  double hpnt[3], huv[2], hdist = 0.0;
  int hstat = 0;
  t.failed = t.global = 0;
  g_patches.clear();
  double spent = 0.0;
  for (int k = 0; k < kPoints; ++k) {
    const auto t0 = Clock::now();
    const int st = ynps10(p.above[k].data(), b, kTol, hpnt, huv, &hdist, &hstat);
    spent += std::chrono::duration<double>(Clock::now() - t0).count();
    t.patches += Distinct();
    if (st < 0) {
      ++t.failed;
    } else if (hdist <= p.ref[k] + 1e-6) {
      ++t.global;
    }
  }
  t.seconds += spent;
  t.queries += kPoints;
}

// One pass of an inversion entry over the points on the surface.
void InvertPass(const YBsrf* b, const Points& p, bool global_entry, Tally& t) {
  double uv[2], srfpnt[3], dist = 0.0;
  int uvio = 0;
  t.failed = t.status0 = 0;
  t.max_err = 0.0;
  g_patches.clear();
  double spent = 0.0;
  for (int k = 0; k < kOnPoints; ++k) {
    const auto t0 = Clock::now();
    const int st = global_entry
                       ? yvsp10(b, p.on[k].data(), kTol, uv, srfpnt, &dist, &uvio)
                       : yvsp01(b, p.on[k].data(), kTol, uv, &uvio);
    spent += std::chrono::duration<double>(Clock::now() - t0).count();
    t.patches += Distinct();
    if (st < 0) {
      ++t.failed;
      continue;
    }
    if (st == 0) ++t.status0;
    const double e = std::fmax(std::fabs(uv[0] - p.on_uv[k][0]), std::fabs(uv[1] - p.on_uv[k][1]));
    t.max_err = std::fmax(t.max_err, e);
  }
  t.seconds += spent;
  t.queries += kOnPoints;
}

void Report(benchmark::State& state, const char* tag, const Tally& t, int n, bool nearest) {
  const std::string s(tag);
  state.counters["us_" + s] = 1e6 * t.seconds / static_cast<double>(t.queries);
  state.counters["patches_" + s] = static_cast<double>(t.patches) / static_cast<double>(t.queries);
  state.counters["failed_" + s] = t.failed;
  if (t.failed > 0) state.SkipWithError(("a query of the " + s + " pass failed").c_str());
  if (nearest) {
    state.counters["global_share_" + s] = static_cast<double>(t.global) / n;
  } else {
    state.counters["status0_share_" + s] = static_cast<double>(t.status0) / n;
    state.counters["max_uv_err_" + s] = t.max_err;
  }
}

// query 0: ynps10; 1: yvsp10; 2: yvsp01.  Simple-knot record and its
// Bezier form, alternating passes.
void RunPair(benchmark::State& state, int which, int query) {
  Pair& p = GetPair(which);
  Tally ts, tb;
  for (auto _ : state) {
    for (int r = 0; r < 2; ++r) {
      const YBsrf* first = r == 0 ? p.simple->bsrf_p : p.bezier->bsrf_p;
      const YBsrf* second = r == 0 ? p.bezier->bsrf_p : p.simple->bsrf_p;
      Tally& t1 = r == 0 ? ts : tb;
      Tally& t2 = r == 0 ? tb : ts;
      if (query == 0) {
        NearestPass(first, p.pts, t1);
        NearestPass(second, p.pts, t2);
      } else {
        InvertPass(first, p.pts, query == 1, t1);
        InvertPass(second, p.pts, query == 1, t2);
      }
    }
  }
  const int n = query == 0 ? kPoints : kOnPoints;
  Report(state, "simple", ts, n, query == 0);
  Report(state, "bezier", tb, n, query == 0);
  state.counters["ratio"] = (ts.seconds / static_cast<double>(ts.queries)) /
                            (tb.seconds / static_cast<double>(tb.queries));
}

void RunNet(benchmark::State& state, int which) {
  const NetCase& c = GetNet(which);
  Tally t;
  for (auto _ : state) NearestPass(&c.net.bsrf, c.pts, t);
  Report(state, "net", t, kPoints, true);
}

// ---------------------------------------------------------------------------
// The other surface kinds: points 0.5 to 10 off the surface along its
// normal, against a brute force over the kernel's evaluator (a dense grid
// of the parameter box, the best grid points refined by a projected
// Newton descent on the distance).
// ---------------------------------------------------------------------------

struct KindCase {
  YSrf* srf = nullptr;
  double box[4];      // u0, u1, v0, v1 of the points and of the reference
  bool periodic_u;    // u wraps (the reference does not hold it)
  std::vector<bnet::V3> above;
  std::vector<double> ref;
};

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Projected Newton descent on |S - p|^2 from (u, v), v held in the box (u
// too unless periodic).
double RefineKind(const YBsrf* b, const KindCase& c, const double* p, double u, double v) {
  auto clampv = [&](double& a, double& w) {
    if (!c.periodic_u) a = std::clamp(a, c.box[0], c.box[1]);
    w = std::clamp(w, c.box[2], c.box[3]);
  };
  auto f2 = [&](double a, double w) {
    double val[3];
    const double uv[2] = {a, w};
    yvsf13(b, uv, 0, -1, -1, val);
    const double d[3] = {val[0] - p[0], val[1] - p[1], val[2] - p[2]};
    return Dot3(d, d);
  };
  double f = f2(u, v);
  for (int it = 0; it < 100; ++it) {
    double o[18];
    const double uv[2] = {u, v};
    yvsf13(b, uv, 2, -1, -1, o);
    const double d[3] = {o[0] - p[0], o[1] - p[1], o[2] - p[2]};
    const double g[2] = {Dot3(o + 3, d), Dot3(o + 6, d)};
    const double h00 = Dot3(o + 3, o + 3) + Dot3(o + 9, d),
                 h01 = Dot3(o + 3, o + 6) + Dot3(o + 12, d),
                 h11 = Dot3(o + 6, o + 6) + Dot3(o + 15, d);
    double st[2];
    const double det = h00 * h11 - h01 * h01;
    if (h00 > 0 && det > 0) {
      st[0] = (h01 * g[1] - h11 * g[0]) / det;
      st[1] = (h01 * g[0] - h00 * g[1]) / det;
    } else {
      const double sc = 1.0 / (Dot3(o + 3, o + 3) + Dot3(o + 6, o + 6) + 1e-300);
      st[0] = -g[0] * sc;
      st[1] = -g[1] * sc;
    }
    bool better = false;
    double lam = 1.0;
    for (int k = 0; k < 60; ++k, lam *= 0.5) {
      double nu = u + lam * st[0], nv = v + lam * st[1];
      clampv(nu, nv);
      const double nf = f2(nu, nv);
      if (nf < f) {
        better = std::fabs(nu - u) + std::fabs(nv - v) > 1e-15;
        u = nu;
        v = nv;
        f = nf;
        break;
      }
    }
    if (!better) break;
  }
  return std::sqrt(f);
}

double BruteKind(const KindCase& c, const double* p) {
  const YBsrf* b = c.srf->bsrf_p;
  constexpr int kU = 96, kV = 96, kKeep = 8;
  std::vector<std::array<double, 3>> cand;
  for (int j = 0; j <= kV; ++j)
    for (int i = 0; i <= kU; ++i) {
      const double uv[2] = {c.box[0] + (c.box[1] - c.box[0]) * i / kU,
                            c.box[2] + (c.box[3] - c.box[2]) * j / kV};
      double val[3];
      yvsf13(b, uv, 0, -1, -1, val);
      const double d[3] = {val[0] - p[0], val[1] - p[1], val[2] - p[2]};
      cand.push_back({Dot3(d, d), uv[0], uv[1]});
    }
  std::partial_sort(cand.begin(), cand.begin() + kKeep, cand.end());
  double best = std::sqrt(cand[0][0]);
  for (int k = 0; k < kKeep; ++k) best = std::fmin(best, RefineKind(b, c, p, cand[k][1], cand[k][2]));
  return best;
}

// Points off the surface along the unit normal turned away from the axis
// point (or upward for a tabulated cylinder).
void MakeKindPoints(KindCase& c, const double* away, bool up) {
  std::mt19937 rng(43);
  std::uniform_real_distribution<double> ru(c.box[0], c.box[1]), rv(c.box[2], c.box[3]),
      rh(0.5, 10.0);
  const YBsrf* b = c.srf->bsrf_p;
  while (static_cast<int>(c.above.size()) < kPoints) {
    const double uv[2] = {ru(rng), rv(rng)};
    double o[9];
    yvsf13(b, uv, 1, -1, -1, o);
    double n[3] = {o[4] * o[8] - o[5] * o[7], o[5] * o[6] - o[3] * o[8],
                   o[3] * o[7] - o[4] * o[6]};
    const double len = std::sqrt(Dot3(n, n));
    if (!(len > 1e-9)) continue;
    const double out[3] = {o[0] - away[0], o[1] - away[1], up ? 1.0 : o[2] - away[2]};
    const double sg = Dot3(n, out) < 0 ? -1.0 : 1.0;
    const double h = rh(rng);
    bnet::V3 q;
    for (int k = 0; k < 3; ++k) q[k] = o[k] + sg * h * n[k] / len;
    c.above.push_back(q);
    c.ref.push_back(BruteKind(c, q.data()));
  }
}

// A free curve block: cubic, simple knots, breaks 0..n, points pts.
void FillCurve(YCrv* crv, const std::vector<double>& pts, int n) {
  YBcrv* b = crv->bcrv_p;
  b->dim = 3;
  b->prm_form = YPRMEXP;
  crv->ltyp = YFREE;
  crv->prm_range_p->range_flag = YALL;
  YBsplAry* a = b->crv_exp_p->bspl_ary_p;
  for (int i = 0; i <= n; ++i) a->brk_p[i] = i;
  int k = 0;
  for (int i = 0; i < 4; ++i) a->knot_p[k++] = 0.0;
  for (int i = 1; i < n; ++i) a->knot_p[k++] = i;
  for (int i = 0; i < 4; ++i) a->knot_p[k++] = n;
  std::copy(pts.begin(), pts.end(), a->bspl_cp_p);
}

void Frame(double* c, double* bx, double* by, double* bz) {
  const double f[12] = {0.3, -0.2, 0.5, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(f, f + 3, c);
  std::copy(f + 3, f + 6, bx);
  std::copy(f + 6, f + 9, by);
  std::copy(f + 9, f + 12, bz);
}

// 0 sphere, 1 cylinder, 2 cone, 3 revolution of a free curve, 4
// tabulated cylinder over a free curve.
const KindCase& GetKind(int which) {
  static KindCase cases[5];
  static bool made[5] = {false, false, false, false, false};
  KindCase& c = cases[which];
  if (made[which]) return c;
  Started();
  const double pi = 3.141592653589793;
  double away[3] = {0.3, -0.2, 0.5};
  bool up = false;
  if (which == 0) {
    c.srf = WmPAlcSphC(nullptr, 1);
    auto* a = static_cast<YSphAtr*>(c.srf->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    Frame(a->center, a->base_x, a->base_y, a->base_z);
    a->radius = 3.0;
    if (a->pole_inf_p != nullptr) {
      std::memset(a->pole_inf_p, 0, sizeof(YPoleInf));
      a->pole_inf_p->poleu = a->pole_inf_p->polev = YNONE;
    }
    const double box[4] = {0.0, 2 * pi, -0.5 * pi, 0.5 * pi};
    std::copy(box, box + 4, c.box);
  } else if (which == 1 || which == 2) {
    c.srf = which == 1 ? WmPAlcCylC(nullptr, 1) : WmPAlcCneC(nullptr, 1);
    if (which == 1) {
      auto* a = static_cast<YCylAtr*>(c.srf->bsrf_p->attribute_u);
      a->rlflag = YRIGHT;
      Frame(a->center, a->base_x, a->base_y, a->base_z);
      a->radius = 2.0;
    } else {
      auto* a = static_cast<YCneAtr*>(c.srf->bsrf_p->attribute_u);
      a->rlflag = YRIGHT;
      Frame(a->center, a->base_x, a->base_y, a->base_z);
      a->radius = 2.0;
      a->pos = 6.0;
      if (a->pole_inf_p != nullptr) {
        std::memset(a->pole_inf_p, 0, sizeof(YPoleInf));
        a->pole_inf_p->poleu = a->pole_inf_p->polev = YNONE;
      }
    }
    const double box[4] = {0.0, 2 * pi, -4.0, 4.0};
    std::copy(box, box + 4, c.box);
    away[2] = 0.0;
  } else {
    const int n = 6;
    std::vector<double> pts;
    for (int i = 0; i < n + 3; ++i) {
      const double s = static_cast<double>(i) / (n + 2);
      if (which == 3) {
        pts.insert(pts.end(), {2.0 + 0.6 * std::sin(5.0 * s) + 0.3 * s, 0.4 * std::sin(3.0 * s),
                               -3.0 + 6.0 * s});
      } else {
        pts.insert(pts.end(), {-4.0 + 8.0 * s, 1.5 * std::sin(4.0 * s) - s, 0.0});
      }
    }
    if (which == 3) {
      c.srf = WmPAlcRvlC(nullptr, 1, YBFCRV, YBSPLARY, 3, 3, n + 3, n, YNRAT, YNO, YOPEN, 1, 0);
      auto* a = static_cast<YRvlAtr*>(c.srf->bsrf_p->attribute_u);
      a->rlflag = YRIGHT;
      const double pnt[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
      std::copy(pnt, pnt + 3, a->pnt);
      std::copy(axis, axis + 3, a->rev_vec);
      FillCurve(a->crv_p, pts, n);
      const double box[4] = {0.0, 2 * pi, 0.0, static_cast<double>(n)};
      std::copy(box, box + 4, c.box);
      away[0] = away[1] = 0.0;
    } else {
      c.srf = WmPAlcTabC(nullptr, 1, YBFCRV, YBSPLARY, 3, 3, n + 3, n, YNRAT, YNO, YOPEN, 1);
      auto* a = static_cast<YTbcAtr*>(c.srf->bsrf_p->attribute_u);
      const double nv[3] = {0.0, 0.0, 1.0};
      std::copy(nv, nv + 3, a->norm_vec);
      FillCurve(a->crv_p, pts, n);
      const double box[4] = {0.0, static_cast<double>(n), -4.0, 4.0};
      std::copy(box, box + 4, c.box);
      up = true;
    }
  }
  c.periodic_u = which <= 3;
  if (which == 3 || which == 4) {
    // Reference box in v (revolution) or u (tabulated cylinder) is the
    // curve's range; a tabulated cylinder's v runs along norm_vec.
  }
  MakeKindPoints(c, away, up);
  if (which == 1 || which == 2 || which == 4) {
    // Unbounded in v: the reference searches well beyond the points.
    c.box[2] = -30.0;
    c.box[3] = 30.0;
    for (size_t k = 0; k < c.above.size(); ++k) c.ref[k] = BruteKind(c, c.above[k].data());
  }
  made[which] = true;
  return c;
}

void RunKind(benchmark::State& state, int which) {
  const KindCase& c = GetKind(which);
  Points p;
  p.above = c.above;
  p.ref = c.ref;
  Tally t;
  for (auto _ : state) NearestPass(c.srf->bsrf_p, p, t);
  Report(state, "kind", t, kPoints, true);
}

void BM_Sphere(benchmark::State& state) { RunKind(state, 0); }
void BM_Cylinder(benchmark::State& state) { RunKind(state, 1); }
void BM_Cone(benchmark::State& state) { RunKind(state, 2); }
void BM_RevolvedFreeCurve(benchmark::State& state) { RunKind(state, 3); }
void BM_TabulatedFreeCurve(benchmark::State& state) { RunKind(state, 4); }
BENCHMARK(BM_Sphere)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Cylinder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Cone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RevolvedFreeCurve)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TabulatedFreeCurve)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenBicubic(benchmark::State& state) { RunNet(state, 0); }
void BM_ClosedBicubic(benchmark::State& state) { RunNet(state, 1); }
void BM_Degree4(benchmark::State& state) { RunNet(state, 2); }
void BM_SimpleBicubicNearest(benchmark::State& state) { RunPair(state, 0, 0); }
void BM_SimpleBicubicInvert10(benchmark::State& state) { RunPair(state, 0, 1); }
void BM_SimpleBicubicInvert01(benchmark::State& state) { RunPair(state, 0, 2); }
void BM_SimpleQuinticNearest(benchmark::State& state) { RunPair(state, 1, 0); }
void BM_SimpleQuinticInvert10(benchmark::State& state) { RunPair(state, 1, 1); }
void BM_SimpleQuinticInvert01(benchmark::State& state) { RunPair(state, 1, 2); }
void BM_RationalBicubicNearest(benchmark::State& state) { RunPair(state, 2, 0); }

BENCHMARK(BM_OpenBicubic)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ClosedBicubic)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Degree4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimpleBicubicNearest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimpleBicubicInvert10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SimpleBicubicInvert01)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimpleQuinticNearest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimpleQuinticInvert10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SimpleQuinticInvert01)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RationalBicubicNearest)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// Trimmed cones.

constexpr double kConeR = 2.0, kConeApex = 4.0;
const double kConeTol[2] = {1e-6, 1e-6};

void ConeAt(double u, double v, double* x) {
  const double rho = kConeR - kConeR / kConeApex * v;
  x[0] = rho * std::cos(u);
  x[1] = rho * std::sin(u);
  x[2] = v;
}

// Least distance from p to the cone over u in 0..2 pi, v in sv..ev.
double ConeReference(const double* p, double sv, double ev) {
  auto along = [&](double u) {
    // The ruling at u: (rho(v) cos u, rho(v) sin u, v), a quadratic in v.
    const double s = -kConeR / kConeApex, c = std::cos(u), sn = std::sin(u);
    const double ax = s * c, ay = s * sn, bx = kConeR * c - p[0], by = kConeR * sn - p[1],
                 bz = -p[2];
    double v = -(ax * bx + ay * by + bz) / (ax * ax + ay * ay + 1.0);
    v = std::fmin(std::fmax(v, sv), ev);
    const double dx = ax * v + bx, dy = ay * v + by, dz = v + bz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  const int n = 1440;
  int best = 0;
  double bd = 1e300;
  for (int i = 0; i < n; ++i) {
    const double d = along(2 * M_PI * i / n);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  double a = 2 * M_PI * (best - 1) / n, b = 2 * M_PI * (best + 1) / n;
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  for (int it = 0; it < 100; ++it) {
    const double x1 = b - g * (b - a), x2 = a + g * (b - a);
    if (along(x1) < along(x2)) b = x2;
    else a = x1;
  }
  return std::fmin(bd, along(0.5 * (a + b)));
}

struct ConeCase {
  YSrf* srf = nullptr;
  double sv = 0, ev = 0;
  std::vector<std::array<double, 3>> pts;
  std::vector<double> ref;
};

// The cone over 0..2 pi x sv..ev with its border as loops; null on a
// failure.
YSrf* TrimmedCone(double sv, double ev) {
  YSrf* s = WmPAlcCneC(nullptr, 1);
  if (s == nullptr) return nullptr;
  auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    a->center[i] = 0.0;
    a->base_x[i] = x[i];
    a->base_y[i] = y[i];
    a->base_z[i] = z[i];
  }
  a->radius = kConeR;
  a->pos = kConeApex;
  YPoleInf* pole = a->pole_inf_p;
  std::memset(pole, 0, sizeof *pole);
  pole->poleu = YNONE;
  pole->polev = YNONE;
  if (ev == kConeApex || sv == kConeApex) {
    pole->polev = ev == kConeApex ? YE : YS;
    double* px = ev == kConeApex ? pole->end_polev_xyz : pole->str_polev_xyz;
    double* pn = ev == kConeApex ? pole->end_polev_nrm : pole->str_polev_nrm;
    (ev == kConeApex ? pole->end_polev_par : pole->str_polev_par) = kConeApex;
    px[2] = kConeApex;
    pn[2] = 1.0;
  }
  s->srf_side = TRUE;
  YParea* pa = WmAllcPa(s);
  if (pa == nullptr) return nullptr;
  *pa = {0.0, 2 * M_PI, sv, ev};
  std::int32_t forms[2], counts[2] = {1, 1};
  const double hs[2] = {sv, ev};
  for (int l = 0; l < 2; ++l) forms[l] = hs[l] == kConeApex ? YSING : YREG;
  YCbnd* cb = WmAllcCbSg(1, s, 2, forms, counts);
  if (cb == nullptr) return nullptr;
  s->cbnd_p = cb;
  s->n_bnd = 2;
  s->uv_effect = YEFFECT;
  s->uv_form = YUVCRV;
  s->apx_tol = 1e-3;
  const double mk[2] = {1e-3, 1e-3};
  for (int l = 0; l < 2; ++l, cb = cb->next_p) {
    YSgm* g = cb->sgm_p;
    const double h = hs[l];
    if (h == kConeApex) {
      g->seg_type = YPNTSEG;
      g->xyz_p->x = 0.0;
      g->xyz_p->y = 0.0;
      g->xyz_p->z = kConeApex;
      g->uv_p->x = 0.0;
      g->uv_p->y = kConeApex;
      g->uv_p->z = 0.0;
      continue;
    }
    g->seg_type = YCRVSEG;
    const double ua[3] = {0.0, h, 0.0}, ub[3] = {2 * M_PI, h, 0.0};
    if (ygln01(2, ua, ub, mk, &g->prm_crv_p) != 0) return nullptr;
    const double rho = kConeR - kConeR / kConeApex * h, ctr[3] = {0, 0, h};
    if (ygcl00(3, ctr, z, std::fabs(rho), mk, &g->crv_p) != 0) return nullptr;
    auto* ca = static_cast<YCirAtr*>(g->crv_p->bcrv_p->attribute_u);
    const double sg = rho < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i) {
      ca->base_x[i] = sg * x[i];
      ca->base_y[i] = sg * y[i];
    }
  }
  return s;
}

std::vector<ConeCase>& ConeCases() {
  static std::vector<ConeCase> cases = [] {
    Started();
    const double ranges[4][2] = {{-3.0, 3.0}, {5.0, 9.0}, {-8.0, 10.0}, {-2.0, kConeApex}};
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> z(-14.0, 16.0), r(0.0, 8.0), ang(0.0, 2 * M_PI);
    std::vector<ConeCase> out;
    for (const auto& rg : ranges) {
      ConeCase c;
      c.sv = rg[0];
      c.ev = rg[1];
      c.srf = TrimmedCone(c.sv, c.ev);
      for (int i = 0; i < 400; ++i) {
        const double rr = i % 4 == 0 ? 0.05 * r(rng) : r(rng), th = ang(rng);
        c.pts.push_back({rr * std::cos(th), rr * std::sin(th), z(rng)});
        c.ref.push_back(ConeReference(c.pts.back().data(), c.sv, c.ev));
      }
      out.push_back(c);
    }
    return out;
  }();
  return cases;
}

void BM_TrimmedCone(benchmark::State& state) {
  auto& cases = ConeCases();
  int right = 0, queries = 0;
  for (const ConeCase& c : cases) {
    if (c.srf == nullptr) {
      state.SkipWithError("trimmed cone not made");
      return;
    }
    for (size_t i = 0; i < c.pts.size(); ++i) {
      double d = 0;
      int st = 0;
      YHead* h = nullptr;
      ++queries;
      if (ynps00(c.pts[i].data(), c.srf, kConeTol, &d, &st, &h) != 0 || h == nullptr) continue;
      const auto* ps = static_cast<const YPsData*>(h->common_p->start_chain_p->data_p_p);
      double x[3];
      ConeAt(ps->uv[0], ps->uv[1], x);
      const double on = std::sqrt((x[0] - ps->xyz[0]) * (x[0] - ps->xyz[0]) +
                                  (x[1] - ps->xyz[1]) * (x[1] - ps->xyz[1]) +
                                  (x[2] - ps->xyz[2]) * (x[2] - ps->xyz[2]));
      const bool inside = ps->uv[1] >= c.sv - 1e-6 && ps->uv[1] <= c.ev + 1e-6;
      if (on < 1e-6 && inside && std::fabs(d - c.ref[i]) < 1e-6) ++right;
      WmFreeCn(h);
    }
  }
  bool ok = true;
  for (auto _ : state) {
    for (const ConeCase& c : cases)
      for (const auto& p : c.pts) {
        double d = 0;
        int st = 0;
        YHead* h = nullptr;
        ok = ynps00(p.data(), c.srf, kConeTol, &d, &st, &h) >= 0 && ok;
        if (h != nullptr) WmFreeCn(h);
      }
    if (!ok) {
      state.SkipWithError("ynps00 failed");
      break;
    }
  }
  state.counters["right_share"] = static_cast<double>(right) / queries;
  state.counters["queries"] = queries;
  state.counters["us_per_query"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(queries) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrimmedCone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
