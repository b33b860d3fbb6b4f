// Global nearest points and feet on free curves of every kind against a
// reference written out here: the distance sampled densely over the range,
// every sampled local minimum (the range ends included) refined by Newton
// on (C - P).C', the least one kept. Cases where a search from inside one
// segment used to settle on a distance maximum or a farther minimum come
// first; random curves of each kind follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

const double kTol[2] = {1e-6, 1e-4};
const double kHalfRoot2 = 0.7071067811865476;

double Dist(int dim, const double* a, const double* b) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s);
}

struct Min {
  double t;
  double dist;
};

// Every local minimum of the distance from p over ts..te: the samples
// that are no farther than their neighbours, each refined by Newton on
// g = (C - P).C' (g' = C'.C' + (C - P).C'') inside its two neighbouring
// sample intervals; a refinement that does not come nearer keeps the
// sample. Sorted by distance.
std::vector<Min> LocalMinima(int dim, const double* p, const YBcrv* b, double ts, double te,
                             int n = 4000) {
  auto at = [&](double t, double* v) { EXPECT_EQ(yvcv00(b, t, 2, v), 0) << t; };
  // The samples: an even grid and the break points inside it (corners).
  Vec s;
  for (int i = 0; i <= n; ++i) s.push_back(ts + (te - ts) * i / n);
  if (b->ctyp == YBFCRV) {
    const YCrvExp* e = b->crv_exp_p;
    for (int i = 0; i <= e->nsgm; ++i) {
      const double x = e->bspl_ary_p->brk_p[i];
      if (x > ts && x < te) s.push_back(x);
    }
  }
  std::sort(s.begin(), s.end());
  n = static_cast<int>(s.size()) - 1;
  Vec d(n + 1);
  for (int i = 0; i <= n; ++i) {
    double v[9];
    at(s[i], v);
    d[i] = Dist(dim, v, p);
  }
  std::vector<Min> out;
  for (int i = 0; i <= n; ++i) {
    if ((i > 0 && d[i - 1] < d[i]) || (i < n && d[i + 1] < d[i])) continue;
    const double lo = s[std::max(i - 1, 0)], hi = s[std::min(i + 1, n)];
    double t = s[i];
    for (int k = 0; k < 40; ++k) {
      double v[9];
      at(t, v);
      double g = 0.0, gd = 0.0;
      for (int j = 0; j < dim; ++j) {
        g += (v[j] - p[j]) * v[3 + j];
        gd += v[3 + j] * v[3 + j] + (v[j] - p[j]) * v[6 + j];
      }
      if (!(gd > 0.0)) break;
      t = std::clamp(t - g / gd, lo, hi);
    }
    double v[9];
    at(t, v);
    const double dt = Dist(dim, v, p);
    if (dt <= d[i]) {
      out.push_back({t, dt});
    } else {
      out.push_back({s[i], d[i]});
    }
  }
  std::sort(out.begin(), out.end(), [](const Min& a, const Min& b) { return a.dist < b.dist; });
  return out;
}

Min Nearest(int dim, const double* p, const YBcrv* b, double ts, double te) {
  return LocalMinima(dim, p, b, ts, te).front();
}

class GlobalTest : public ctest::ConstructTest {
 protected:
  // A free curve: knots from the multiplicities over breaks 0, 0.7, ...;
  // rational when weights are given.
  YCrv* Free(int dim, int deg, const IVec& mult, const Vec& cp, const Vec& wt = {},
             int period = 0) {
    const int nsgm = static_cast<int>(mult.size()) - 1;
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = 0.7 * i;
    const int ncp = static_cast<int>(cp.size()) / 3;
    YCrv* c = nullptr;
    if (!wt.empty()) {
      EXPECT_EQ(ygfc02(dim, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), wt.data(),
                       period, kTol, &c),
                0);
    } else {
      EXPECT_EQ(ygfc01(dim, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), period, kTol,
                       &c),
                0);
    }
    return Keep(c);
  }

  // ynpc10 (whole curve), ynpc00 (over the curve's range) and, for 3D
  // curves, ynpc00P0 (unlimited, and limited just above and below the
  // answer) against the reference.
  void ExpectAll(int dim, const double* p, YCrv* c, double tol = 1e-7) {
    const YBcrv* b = c->bcrv_p;
    const YCrvExp* e = b->crv_exp_p;
    const double ts = e->bspl_ary_p->brk_p[0], te = e->bspl_ary_p->brk_p[e->nsgm];
    const Min r = Nearest(dim, p, b, ts, te);
    double h[3], t = 0.0, d = 0.0;
    int hs = -1;
    ASSERT_EQ(ynpc10(dim, p, b, kTol, h, &t, &d, &hs), 0);
    EXPECT_NEAR(d, r.dist, tol) << "ynpc10 t " << t << ", reference t " << r.t;
    double v[3];
    ASSERT_EQ(yvcv00(b, t, 0, v), 0);
    EXPECT_NEAR(Dist(dim, v, p), d, 1e-9);

    YHead* head = nullptr;
    int st = -1;
    ASSERT_EQ(ynpc00(dim, p, c, kTol, &d, &st, &head), 0);
    YPcData* datum = nullptr;
    ASSERT_EQ(ywponcvA2(head, 0, &datum), 0);
    EXPECT_NEAR(d, r.dist, tol) << "ynpc00 t " << datum->t << ", reference t " << r.t;
    EXPECT_NEAR(Dist(dim, datum->point, p), d, 1e-9);
    WmFreeCn(head);

    if (dim != 3 || b->dim != 3) return;
    int ends = 0;
    double xyz[3];
    ASSERT_EQ(ynpc00P0(p, c, 1e100, kTol, &d, &t, xyz, &ends), 0);
    EXPECT_NEAR(d, r.dist, tol) << "ynpc00P0 t " << t << ", reference t " << r.t;
    ASSERT_EQ(ynpc00P0(p, c, r.dist + 1e-6, kTol, &d, &t, xyz, &ends), 0);
    EXPECT_NEAR(d, r.dist, tol) << "ynpc00P0 within a limit";
    if (r.dist > 1e-3) {
      ASSERT_EQ(ynpc00P0(p, c, r.dist * 0.999, kTol, &d, &t, xyz, &ends), 0);
      EXPECT_EQ(d, 1e50) << "nothing lies within a limit below the answer";
    }
  }
};

// ---------------------------------------------------------------------------
// Named cases
// ---------------------------------------------------------------------------

// A circular quarter arc as a rational quadratic (weights 1, sqrt 2 / 2,
// 1): centre c, radius r, from c + r x to c + r y. Its nearest point from
// q in closed form: the foot when q's angle in the arc's plane lies in the
// quarter, else the nearer end.
struct Arc {
  ctest::V3 c, x, y;
  double r;
};

double ArcDistance(const Arc& a, const ctest::V3& q) {
  using namespace ctest;
  const V3 e = Sub(q, a.c);
  const double u = Dot(e, a.x), v = Dot(e, a.y);
  const double z2 = std::max(0.0, Dot(e, e) - u * u - v * v);
  const double ang = std::atan2(v, u);
  const double ends = std::min(Norm(Sub(q, Add(a.c, Scale(a.r, a.x)))),
                               Norm(Sub(q, Add(a.c, Scale(a.r, a.y)))));
  if (ang >= 0.0 && ang <= kPi / 2.0) {
    const double rr = std::hypot(u, v) - a.r;
    return std::min(ends, std::sqrt(rr * rr + z2));
  }
  return ends;
}

TEST_F(GlobalTest, QuarterArcsFromBehindTheCentreAnswerAnEnd) {
  using ctest::V3;
  const V3 z{0, 0, 1};
  struct Case {
    const char* name;
    Arc arc;
    V3 q;
  };
  const double s = kHalfRoot2;
  const Case cases[] = {
      {"unit arc, point opposite the midpoint", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0},
       {-0.5, -0.5, 0}},
      {"unit arc, point far behind", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0}, {-3, -3, 0}},
      {"unit arc, point behind and above", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0},
       {-0.4, -0.4, 0.7}},
      {"unit arc, point behind off the bisector", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0},
       {-0.6, -0.2, 0}},
      {"unit arc, point inside the quarter", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0},
       {0.3, 0.4, 0.2}},
      {"unit arc, point outside the quarter", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0},
       {2, 1.5, -0.3}},
      {"meridian to a pole, point below the far side", {{0, 0, 0}, {0, -1, 0}, z, 1.0},
       {0, 3, -2}},
      {"meridian to a pole, point (0, -3, 2)", {{0, 0, 0}, {0, -1, 0}, z, 1.0}, {0, -3, 2}},
      {"tilted arc of radius 5", {{1, 2, 3}, {s, s, 0}, {-0.5, 0.5, s}, 5.0}, {-2, -1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Arc& a = k.arc;
    Vec cp;
    for (const V3& pt : {ctest::Add(a.c, ctest::Scale(a.r, a.x)),
                         ctest::Add(a.c, ctest::Scale(a.r, ctest::Add(a.x, a.y))),
                         ctest::Add(a.c, ctest::Scale(a.r, a.y))})
      cp.insert(cp.end(), pt.begin(), pt.end());
    YCrv* c = Free(3, 2, {3, 3}, cp, {1.0, s, 1.0});
    const double want = ArcDistance(a, k.q);
    const Min r = Nearest(3, k.q.data(), c->bcrv_p, 0.0, 0.7);
    ASSERT_NEAR(r.dist, want, 1e-9) << "the reference itself";
    ExpectAll(3, k.q.data(), c);
  }
}

// One cubic segment holding two local minima of the distance in the XY
// projection (dim 2), the nearer one near an end of the segment where a
// search started from inside it settled on the farther one; also measured
// in space. Each shape as a polynomial, as a rational of unit weights (the
// general road) and with other weights.
TEST_F(GlobalTest, TwoMinimaInOneSegmentTheNearerIsAnswered) {
  struct Case {
    const char* name;
    Vec cp;
    double q[3];
  };
  const Case cases[] = {
      {"hook",
       {0.451, 1.280, 0.233, 1.951, 0.522, 0.601, 1.669, -1.889, 0.859, 3.150, 1.404, -0.142},
       {2.132, 1.096, -0.438}},
      {"s-bend",
       {-0.966, -1.545, 0.869, 0.638, 1.491, 0.617, 2.364, -1.931, 0.268, 2.562, 1.067, 0.135},
       {1.491, 0.867, 1.881}},
      {"late turn",
       {0.957, 1.294, -0.202, 2.096, 0.962, 0.440, 3.115, -0.885, -0.962, 2.291, 1.383, 0.679},
       {2.492, 1.275, 2.961}},
      {"early minimum",
       {-0.264, 0.123, 0.923, 0.428, -1.659, -0.144, 1.026, 0.472, -0.164, 4.056, -0.318, 0.005},
       {0.445, -0.007, 1.336}},
      {"U", {0, 1, 0, -1, -1, 1, 3, -1, 2, 2, 1, 3}, {0.3, 1.4, 5}},
  };
  const Vec weights[] = {{}, {1, 1, 1, 1}, {1, 2, 0.5, 1}};
  for (const Case& k : cases) {
    for (const Vec& wt : weights) {
      for (const int dim : {2, 3}) {
        SCOPED_TRACE(::testing::Message() << k.name << (wt.empty() ? "" : ", rational")
                                          << (wt.size() == 4 && wt[1] != 1 ? " weighted" : "")
                                          << ", dim " << dim);
        YCrv* c = Free(3, 3, {4, 4}, k.cp, wt);
        ExpectAll(dim, k.q, c);
      }
    }
  }
}

// Segments whose squared distance has a nearer minimum beside the one a
// search of its power form settles on: a quartic span of mixed
// multiplicities (whole curve) and a Bezier cubic searched within ranges.
TEST_F(GlobalTest, SegmentSearchesFindTheNearerOfTwoMinima) {
  const Vec quartic = {
      0.3723775497396653,  -0.3756339477961661,  -0.25485575828495055, 0.87463411129520097,
      -0.047346957408545665, 0.46037829939934932, 1.3392114200589309,  1.1943764271437634,
      -0.32199985487473937, 1.1207629667878463,  -0.68081259543125217, 0.34371890066632615,
      1.6588476372766563,  -0.20756152167906866, 0.006071793795372038, 2.1651643029911041,
      -0.66458342942289894, 0.55421553206320839, 2.7686507881267834,  -0.86762009873623891,
      0.58702079529077944, 3.6853824846100185,  -0.39404656816259731, -0.36036809334059505,
      4.0647588214339265,  1.0759738345535776,  0.55074096616757107,  4.5742593463272385,
      0.12278643080476383, -0.31870275786883712, 4.6661008605767664,  -0.58164924580338007,
      -0.35945361440316592};
  const double q4[3] = {0.60618914163340376, 0.38494549050347149, -0.93526535855365822};
  ExpectAll(3, q4, Free(3, 4, {5, 2, 1, 3, 5}, quartic));

  const Vec cubic = {
      0.21747409794439632, -0.27237943055288449, 0.008636936425902908, 0.61567938267463351,
      0.0074591337022878786, 0.08842652060273215, 1.2231525062631923, 0.40719504759221897,
      -0.18309186441269279, 1.1545849661748739, 0.59780911370436796, -0.25340664782643046,
      2.2536933034747615,  -0.54523921594348235, -0.2359522286310094, 2.4815215773476571,
      0.95761509353324592, -0.27976989586545137, 2.8813767172480276, 1.1159649541660392,
      0.36031988456437575, 3.413410203579776,   0.57329318040248112, 0.578131679301921,
      4.3111602021159205,  0.15987308403230838, -0.43714272147233008, 4.3882279793641272,
      -0.65277093887252968, 0.4939470063985173, 4.8107242931481728,  0.19737735691828567,
      0.40316009159575533, 5.888448826054816,   -0.69728268675434368, 0.36965910214173792,
      5.8668075969240796,  0.81023408322142654, -0.31400587444165623};
  YCrv* c = Free(3, 3, {4, 3, 3, 3, 4}, cubic);
  struct Ranged {
    double q[3];
    double ts, te;
  };
  const Ranged cases[] = {
      {{0.10774617061352576, 2.1037946817545703, 0.58912889994706563}, 1.0074834626369582,
       1.1474834626369581},
      {{1.7177775394920296, 0.9465501115957391, -0.34843191936164841}, 0.94749478601413351,
       2.2832665691979552},
  };
  for (const Ranged& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.ts << ".." << k.te);
    c->prm_range_p->range_flag = YBND;
    c->prm_range_p->ts = k.ts;
    c->prm_range_p->te = k.te;
    const Min r = Nearest(3, k.q, c->bcrv_p, k.ts, k.te);
    double d = 0.0, t = 0.0, xyz[3];
    int ends = 0;
    ASSERT_EQ(ynpc00P0(k.q, c, 1e100, kTol, &d, &t, xyz, &ends), 0);
    EXPECT_NEAR(d, r.dist, 1e-7) << "t " << t << ", reference t " << r.t;
    YHead* head = nullptr;
    int st = -1;
    ASSERT_EQ(ynpc00(3, k.q, c, kTol, &d, &st, &head), 0);
    EXPECT_NEAR(d, r.dist, 1e-7);
    WmFreeCn(head);
  }
  c->prm_range_p->range_flag = YALL;
}

// Points on a 7-segment uniform cubic with simple knots (and its rational
// twin) are found at distance 0 (the rational one within the walk's
// tolerance), also within a limit of 1e-9.
TEST_F(GlobalTest, PointsOnTheCurveAreFoundWithinALimit) {
  std::mt19937 g(53);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  Vec cp;
  for (int i = 0; i < 10; ++i) cp.insert(cp.end(), {0.6 * i, u(g), 0.5 * u(g)});
  Vec wt(10);
  for (double& x : wt) x = w(g);
  const IVec mult = {4, 1, 1, 1, 1, 1, 1, 4};
  for (const bool rational : {false, true}) {
    YCrv* c = Free(3, 3, mult, cp, rational ? wt : Vec{});
    for (int k = 0; k <= 70; ++k) {
      const double t0 = 4.9 * k / 70.0;
      double p[3];
      ASSERT_EQ(yvcv00(c->bcrv_p, t0, 0, p), 0);
      for (const double limit : {rational ? 1e-5 : 1e-9, 1e-3, 0.5, 1e100}) {
        SCOPED_TRACE(::testing::Message() << (rational ? "rational " : "") << "t " << t0
                                          << " limit " << limit);
        double d = 1.0, t = -1.0, xyz[3];
        int ends = 0;
        ASSERT_EQ(ynpc00P0(p, c, limit, kTol, &d, &t, xyz, &ends), 0);
        // The walk on the rational twin settles once the offset along the
        // tangent is below 1e-6.
        const double tol = rational ? 1e-6 : 1e-9;
        EXPECT_LE(d, std::max(tol, limit));
        EXPECT_LT(Dist(3, xyz, p), tol);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Random curves of every kind
// ---------------------------------------------------------------------------

struct Kind {
  const char* name;
  int deg;
  IVec mult;
  bool rational;
  int period;
};

TEST_F(GlobalTest, FreeCurvesOfEveryKindAgreeWithTheReference) {
  const Kind kinds[] = {
      {"Bezier cubic", 3, {4, 3, 3, 3, 4}, false, 0},
      {"Bezier quintic", 5, {6, 5, 6}, false, 0},
      {"simple-knot quadratic", 2, {3, 1, 1, 1, 1, 3}, false, 0},
      {"simple-knot cubic", 3, {4, 1, 1, 1, 1, 4}, false, 0},
      {"simple-knot quartic", 4, {5, 1, 1, 1, 5}, false, 0},
      {"mixed multiplicities", 4, {5, 2, 1, 3, 5}, false, 0},
      {"simple-knot line string", 1, {2, 1, 1, 1, 2}, false, 0},
      {"rational quadratic", 2, {3, 1, 1, 1, 3}, true, 0},
      {"rational Bezier cubic", 3, {4, 3, 3, 4}, true, 0},
      {"rational simple-knot cubic", 3, {4, 1, 1, 1, 4}, true, 0},
      {"periodic simple-knot cubic", 3, {1, 1, 1, 1, 1, 1, 1}, false, 1},
  };
  std::mt19937 g(54);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  for (const Kind& k : kinds) {
    const int nsgm = static_cast<int>(k.mult.size()) - 1;
    int ncp = 0;
    if (k.period == 1) {
      ncp = nsgm + k.deg;
    } else {
      for (int i = 1; i < nsgm; ++i) ncp += k.mult[i];
      ncp += k.deg + 1;
    }
    for (int rep = 0; rep < 3; ++rep) {
      Vec cp;
      for (int i = 0; i < ncp; ++i) {
        if (k.period == 1) {
          const int j = i % nsgm;
          const double a = 6.283185307179586 * j / nsgm, r = 2.0 + 0.8 * u(g);
          cp.insert(cp.end(), {r * std::cos(a), r * std::sin(a), 0.5 * u(g)});
          if (i >= nsgm) std::copy_n(cp.begin() + 3 * j, 3, cp.end() - 3);
        } else {
          cp.insert(cp.end(), {0.5 * i + 0.4 * u(g), 1.2 * u(g), 0.6 * u(g)});
        }
      }
      Vec wt;
      if (k.rational)
        for (int i = 0; i < ncp; ++i) wt.push_back(w(g));
      YCrv* c = Free(3, k.deg, k.mult, cp, wt, k.period);
      for (int q = 0; q < 12; ++q) {
        const double span = k.period == 1 ? 3.0 : 0.5 * ncp;
        const double p[3] = {k.period == 1 ? span * u(g) : 0.5 * span + 0.7 * span * u(g),
                             (k.period == 1 ? 3.0 : 1.5) * u(g), u(g)};
        const int dim = q % 3 == 0 ? 2 : 3;
        SCOPED_TRACE(::testing::Message() << k.name << " curve " << rep << " point " << q
                                          << " dim " << dim);
        ExpectAll(dim, p, c, 1e-7);
      }
    }
  }
}

// Sub-ranges of a simple-knot cubic and of a rational one: ynpc00 stays in
// the range and agrees with the reference over it.
TEST_F(GlobalTest, BoundedRangesAgreeWithTheReference) {
  std::mt19937 g(55);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  Vec cp, wt;
  for (int i = 0; i < 9; ++i) {
    cp.insert(cp.end(), {0.5 * i, u(g), 0.5 * u(g)});
    wt.push_back(w(g));
  }
  const IVec mult = {4, 1, 1, 1, 1, 1, 4};
  for (const bool rational : {false, true}) {
    YCrv* c = Free(3, 3, mult, cp, rational ? wt : Vec{});
    for (int k = 0; k < 30; ++k) {
      const double a = 4.2 * (0.5 + 0.5 * u(g)), b = 4.2 * (0.5 + 0.5 * u(g));
      const double ts = std::min(a, b), te = std::min(std::max(a, b) + 0.05, 4.2);
      c->prm_range_p->range_flag = YBND;
      c->prm_range_p->ts = ts;
      c->prm_range_p->te = te;
      const double p[3] = {2.0 + 2.5 * u(g), 1.5 * u(g), u(g)};
      const int dim = k % 2 ? 2 : 3;
      SCOPED_TRACE(::testing::Message() << (rational ? "rational " : "") << ts << ".." << te);
      const Min r = Nearest(dim, p, c->bcrv_p, ts, te);
      YHead* head = nullptr;
      double d = 0.0;
      int st = -1;
      ASSERT_EQ(ynpc00(dim, p, c, kTol, &d, &st, &head), 0);
      YPcData* datum = nullptr;
      ASSERT_EQ(ywponcvA2(head, 0, &datum), 0);
      EXPECT_NEAR(d, r.dist, 1e-7);
      EXPECT_GE(datum->t, ts - 1e-9);
      EXPECT_LE(datum->t, te + 1e-9);
      WmFreeCn(head);
      if (dim == 3) {
        double t = 0.0, xyz[3];
        int ends = 0;
        ASSERT_EQ(ynpc00P0(p, c, 1e100, kTol, &d, &t, xyz, &ends), 0);
        EXPECT_NEAR(d, r.dist, 1e-7);
      }
    }
    c->prm_range_p->range_flag = YALL;
  }
}

// The Bezier points of every span reproduce the curve (de Casteljau at
// sample parameters against the curve's own evaluation), whatever the
// multiplicities.
TEST_F(GlobalTest, SpanBezierPointsReproduceTheCurve) {
  const Kind kinds[] = {
      {"simple-knot cubic", 3, {4, 1, 1, 1, 4}, false, 0},
      {"mixed quartic", 4, {5, 2, 1, 3, 5}, false, 0},
      {"Bezier quadratic", 2, {3, 2, 3}, false, 0},
      {"simple-knot degree 7", 7, {8, 1, 1, 8}, false, 0},
  };
  std::mt19937 g(56);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const int nsgm = static_cast<int>(k.mult.size()) - 1;
    int ncp = k.deg + 1;
    for (int i = 1; i < nsgm; ++i) ncp += k.mult[i];
    Vec cp;
    for (int i = 0; i < ncp; ++i) cp.insert(cp.end(), {0.5 * i + 0.3 * u(g), u(g), u(g)});
    const YCrv* crv = Free(3, k.deg, k.mult, cp);
    const YCrvExp* e = crv->bcrv_p->crv_exp_p;
    const double* brk = e->bspl_ary_p->brk_p;
    for (int s = 1; s <= nsgm; ++s) {
      int knot = 0;
      ASSERT_EQ(zbbs95(e->m, nsgm, e->unimlt, e->bspl_ary_p->mlt_p, s, &knot), 0);
      Vec bez(3 * (e->m + 1));
      YnpcSpanBezier(e, knot, bez.data());
      for (int j = 0; j <= 8; ++j) {
        const double x = j / 8.0;
        Vec b = bez;
        for (int r = 1; r <= e->m; ++r)
          for (int i = 0; i <= e->m - r; ++i)
            for (int c = 0; c < 3; ++c)
              b[3 * i + c] = (1.0 - x) * b[3 * i + c] + x * b[3 * (i + 1) + c];
        double v[3];
        ASSERT_EQ(yvcv00(crv->bcrv_p, brk[s - 1] + x * (brk[s] - brk[s - 1]), 0, v), 0);
        EXPECT_LT(Dist(3, b.data(), v), 1e-12) << "span " << s << " at " << x;
      }
    }
  }
}

// The same geometry as a simple-knot cubic and in Bezier form (each span
// from its ends and end tangents): the same nearest points.
TEST_F(GlobalTest, SimpleKnotAndBezierFormsGiveTheSameAnswers) {
  std::mt19937 g(57);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int nsgm = 12, ncp = nsgm + 3;
  Vec cp;
  for (int i = 0; i < ncp; ++i) cp.insert(cp.end(), {0.4 * i, u(g), 0.6 * u(g)});
  IVec mult(nsgm + 1, 1);
  mult[0] = mult[nsgm] = 4;
  YCrv* bs = Free(3, 3, mult, cp);
  Vec bcp;
  for (int s = 0; s < nsgm; ++s) {
    // Hermite form of the span: its ends and their tangents.
    double a[6], b[6];
    ASSERT_EQ(yvcv00(bs->bcrv_p, 0.7 * s, 1, a), 0);
    ASSERT_EQ(yvcv00(bs->bcrv_p, 0.7 * (s + 1), 1, b), 0);
    if (s == 0) bcp.insert(bcp.end(), a, a + 3);
    for (int j = 0; j < 3; ++j) bcp.push_back(a[j] + 0.7 / 3.0 * a[3 + j]);
    for (int j = 0; j < 3; ++j) bcp.push_back(b[j] - 0.7 / 3.0 * b[3 + j]);
    for (int j = 0; j < 3; ++j) bcp.push_back(b[j]);
  }
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = 0.7 * i;
  YCrv* bz = nullptr;
  ASSERT_EQ(ygfc00(3, 3, nsgm, bcp.data(), brk.data(), 0, kTol, &bz), 0);
  Keep(bz);
  for (int k = 0; k < 200; ++k) {
    const double p[3] = {2.8 + 3.5 * u(g), 1.5 * u(g), u(g)};
    const int dim = k % 4 == 0 ? 2 : 3;
    SCOPED_TRACE(k);
    double d[2], t[2], pt[2][3];
    int st[2];
    YCrv* both[2] = {bs, bz};
    for (int f = 0; f < 2; ++f) {
      YHead* head = nullptr;
      ASSERT_EQ(ynpc00(dim, p, both[f], kTol, &d[f], &st[f], &head), 0);
      YPcData* datum = nullptr;
      ASSERT_EQ(ywponcvA2(head, 0, &datum), 0);
      t[f] = datum->t;
      std::copy_n(datum->point, 3, pt[f]);
      WmFreeCn(head);
    }
    EXPECT_NEAR(d[0], d[1], 1e-9);
    EXPECT_NEAR(t[0], t[1], 1e-6);
    EXPECT_LT(Dist(3, pt[0], pt[1]), 1e-6);
    EXPECT_EQ(st[0], st[1]);
  }
}

// ---------------------------------------------------------------------------
// Perpendicular feet
// ---------------------------------------------------------------------------

// Every interior local minimum of the distance is among the feet of a
// bounded free curve (ip_flag 0, room for all of them).
TEST_F(GlobalTest, FeetHoldEveryInteriorLocalMinimum) {
  const Kind kinds[] = {
      {"simple-knot cubic", 3, {4, 1, 1, 1, 1, 4}, false, 0},
      {"Bezier cubic", 3, {4, 3, 3, 4}, false, 0},
      {"simple-knot quadratic", 2, {3, 1, 1, 1, 1, 3}, false, 0},
      {"rational cubic", 3, {4, 1, 1, 1, 4}, true, 0},
  };
  std::mt19937 g(58);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  for (const Kind& k : kinds) {
    const int nsgm = static_cast<int>(k.mult.size()) - 1;
    int ncp = k.deg + 1;
    for (int i = 1; i < nsgm; ++i) ncp += k.mult[i];
    for (int rep = 0; rep < 4; ++rep) {
      Vec cp, wt;
      for (int i = 0; i < ncp; ++i) {
        cp.insert(cp.end(), {0.45 * i + 0.5 * u(g), 1.4 * u(g), 0.6 * u(g)});
        if (k.rational) wt.push_back(w(g));
      }
      YCrv* c = Free(3, k.deg, k.mult, cp, wt);
      const double te = 0.7 * nsgm;
      for (int q = 0; q < 10; ++q) {
        const double p[3] = {0.25 * ncp + 0.35 * ncp * u(g), 1.5 * u(g), 0.5 * u(g)};
        const int dim = q % 2 ? 2 : 3;
        SCOPED_TRACE(::testing::Message() << k.name << " curve " << rep << " point " << q
                                          << " dim " << dim);
        YHead* head = nullptr;
        const double zero[3] = {0, 0, 0};
        const int st = yhpc00(dim, p, c, 0, zero, kTol, 200, &head);
        ASSERT_GE(st, 0);
        std::vector<double> feet;
        if (head != nullptr) {
          for (int i = 0; i < head->common_p->num_data; ++i) {
            YPcData* datum = nullptr;
            ASSERT_EQ(ywponcvA2(head, i, &datum), 0);
            feet.push_back(datum->t);
          }
          WmFreeCn(head);
        }
        for (const Min& m : LocalMinima(dim, p, c->bcrv_p, 0.0, te)) {
          if (m.t < 1e-6 || m.t > te - 1e-6) continue;  // an end, no foot
          double v[9];
          ASSERT_EQ(yvcv00(c->bcrv_p, m.t, 1, v), 0);
          double g2 = 0.0, l2 = 0.0;
          for (int j = 0; j < dim; ++j) {
            g2 += (v[j] - p[j]) * v[3 + j];
            l2 += v[3 + j] * v[3 + j];
          }
          if (std::fabs(g2) / std::sqrt(l2) > 1e-8) continue;  // a corner, no foot
          bool seen = false;
          for (const double f : feet) seen = seen || std::fabs(f - m.t) < 1e-5;
          EXPECT_TRUE(seen) << "local minimum at t " << m.t << " distance " << m.dist;
        }
      }
    }
  }
}

}  // namespace
