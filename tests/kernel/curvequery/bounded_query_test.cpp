// Bounded queries on curves against independent references: the nearest
// point inside a range and within a limit against dense sampling refined by
// bisection; feet from a start parameter against the foot condition; the
// parameter of a point against the parameter the point was made at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-4};

struct Ref {
  double t;
  double dist;
};

double DistTo(int dim, const double* a, const double* p) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - p[i]) * (a[i] - p[i]);
  return std::sqrt(s);
}

// Point and derivative of the base curve at t.
void Eval(const YBcrv* b, double t, double* c, double* d) {
  double v[6];
  ASSERT_EQ(yvcv00(b, t, 1, v), 0) << "t " << t;
  for (int i = 0; i < 3; ++i) {
    c[i] = v[i];
    d[i] = v[3 + i];
  }
}

// Nearest point of the base curve over ts..te: dense sampling (ends
// included), then bisection on the sign of (C - P).C' next to the best
// sample.
Ref BruteForce(int dim, const double* p, const YBcrv* b, double ts, double te, int n = 6000) {
  double best = 1e300, bt = ts;
  int bi = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = ts + (te - ts) * i / n;
    double c[3], d[3];
    Eval(b, t, c, d);
    const double dd = DistTo(dim, c, p);
    if (dd < best) {
      best = dd;
      bt = t;
      bi = i;
    }
  }
  auto slope = [&](double t) {
    double c[3], d[3];
    Eval(b, t, c, d);
    double s = 0.0;
    for (int i = 0; i < dim; ++i) s += (c[i] - p[i]) * d[i];
    return s;
  };
  for (int side = -1; side <= 1; side += 2) {
    const int j = bi + side;
    if (j < 0 || j > n) continue;
    double lo = ts + (te - ts) * std::min(bi, j) / n, hi = ts + (te - ts) * std::max(bi, j) / n;
    if (slope(lo) > 0.0 || slope(hi) < 0.0) continue;
    for (int k = 0; k < 80; ++k) {
      const double mid = 0.5 * (lo + hi);
      (slope(mid) < 0.0 ? lo : hi) = mid;
    }
    const double t = 0.5 * (lo + hi);
    double c[3], d[3];
    Eval(b, t, c, d);
    const double dd = DistTo(dim, c, p);
    if (dd < best) {
      best = dd;
      bt = t;
    }
  }
  return {bt, best};
}

// A wavy control polygon along x.
Vec Wavy(std::mt19937& g, int ncp, double step) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec cp(3 * ncp);
  for (int i = 0; i < ncp; ++i) {
    cp[3 * i] = step * i + 0.3 * u(g);
    cp[3 * i + 1] = u(g);
    cp[3 * i + 2] = 0.5 * u(g);
  }
  return cp;
}

// A closed polygon around a circle of radius 3; the first point repeats at
// the end (repeat 1) or the first deg points do (periodic B-splines).
Vec Ring(std::mt19937& g, int n, int repeat) {
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  Vec cp;
  for (int i = 0; i < n; ++i) {
    const double a = k2Pi * i / n, r = 3.0 + u(g);
    cp.insert(cp.end(), {r * std::cos(a), r * std::sin(a), u(g)});
  }
  for (int i = 0; i < repeat; ++i) cp.insert(cp.end(), cp.begin() + 3 * i, cp.begin() + 3 * i + 3);
  return cp;
}

// A closed cubic Bezier ring of nsgm segments, tangent-continuous at every
// joint including the seam, so that it can also be made periodic.
Vec SmoothRing(std::mt19937& g, int nsgm) {
  Vec cp = Ring(g, 3 * nsgm, 1);
  for (int s = 0; s < nsgm; ++s) {
    const int j = 3 * s, prev = (j + 3 * nsgm - 1) % (3 * nsgm), next = j + 1;
    for (int i = 0; i < 3; ++i) cp[3 * j + i] = 0.5 * (cp[3 * prev + i] + cp[3 * next + i]);
  }
  for (int i = 0; i < 3; ++i) cp[3 * 3 * nsgm + i] = cp[i];
  return cp;
}

void Bound(YCrv* c, double ts, double te) {
  c->prm_range_p->range_flag = YBND;
  c->prm_range_p->ts = ts;
  c->prm_range_p->te = te;
  if (c->ltyp == YCIRCLE) c->ltyp = YCRCARC;
  if (c->ltyp == YELLIPSE) c->ltyp = YELPARC;
}

class BoundedTest : public ctest::ConstructTest {
 protected:
  YCrv* Segment(const V3& p, const V3& d, double ts, double te) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygln05(3, p.data(), ctest::Unit(d).data(), ts, te, kTol, &c), 0);
    return Keep(c);
  }
  YCrv* Circle(const V3& c, double r, const V3& n) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygcl00(3, c.data(), n.data(), r, kTol, &crv), 0);
    return Keep(crv);
  }
  YCrv* Bezier(int deg, int nsgm, const Vec& cp, const Vec& brk, int period) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc00(3, deg, nsgm, cp.data(), brk.data(), period, kTol, &c), 0);
    return Keep(c);
  }
  YCrv* General(int deg, const IVec& mult, const Vec& cp, const Vec* wt, int period) {
    const int nsgm = static_cast<int>(mult.size()) - 1;
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = 0.7 * i;
    const int ncp = static_cast<int>(cp.size()) / 3;
    YCrv* c = nullptr;
    if (wt != nullptr) {
      EXPECT_EQ(ygfc02(3, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), wt->data(), period,
                       kTol, &c),
                0);
    } else {
      EXPECT_EQ(ygfc01(3, deg, nsgm, brk.data(), mult.data(), ncp, cp.data(), period, kTol, &c),
                0);
    }
    return Keep(c);
  }

  // ynpc00P0 against the reference over ts..te (the curve's range) with
  // the limit: found exactly when the reference lies within it.
  void ExpectWithinLimit(const double* p, const YCrv* c, double ts, double te, double limit,
                         double tol_d) {
    const Ref ref = BruteForce(3, p, c->bcrv_p, ts, te);
    double dist = 0.0, t = 0.0, xyz[3] = {0, 0, 0};
    int ends = 0;
    ASSERT_EQ(ynpc00P0(p, c, limit, kTol, &dist, &t, xyz, &ends), 0);
    if (ref.dist > limit + tol_d) {
      EXPECT_EQ(dist, 1.0e50) << "reference " << ref.dist << " limit " << limit;
      return;
    }
    if (ref.dist < limit - tol_d) {
      ASSERT_LT(dist, 1.0e50) << "reference " << ref.dist << " limit " << limit;
    }
    if (dist >= 1.0e50) return;  // on the limit within the tolerance
    EXPECT_NEAR(dist, ref.dist, tol_d);
    EXPECT_LE(dist, limit);
    EXPECT_GE(t, ts - 1e-9);
    EXPECT_LE(t, te + 1e-9);
    double q[3], d[3];
    Eval(c->bcrv_p, t, q, d);
    EXPECT_NEAR(DistTo(3, q, xyz), 0.0, 1e-9);
    EXPECT_NEAR(DistTo(3, xyz, p), dist, 1e-9);
  }
};

// ---------------------------------------------------------------------------
// Nearest point within a limit
// ---------------------------------------------------------------------------

TEST_F(BoundedTest, LimitedLinesCirclesAndEllipsesAgreeWithSampling) {
  std::mt19937 g(361);
  std::uniform_real_distribution<double> u(-1.0, 1.0), lim(0.2, 3.0);
  YCrv* seg = Segment({1, 2, 0}, {1, 1, 0.5}, -1.0, 2.5);
  YCrv* circle = Circle({0.5, 0, 1}, 2.0, {0.2, 0.1, 1});
  struct ArcCase {
    const char* name;
    double ts, te;
  };
  const ArcCase arcs[] = {{"whole", 0.0, 0.0},
                          {"first quarter", 0.0, kPi / 2},
                          {"across the seam", 5.0, 7.5},
                          {"beyond a turn", 7.0, 9.0},
                          {"almost whole", 0.3, 0.2 + k2Pi}};
  YCrv* ell = nullptr;
  const double ec[3] = {0, 1, 0}, ebx[3] = {1, 0, 0}, en[3] = {0, 0.3, 1};
  ASSERT_EQ(ygel00(3, ec, ebx, 3.0, 1.5, en, kTol, &ell), 0);
  Keep(ell);
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {3 * u(g), 3 * u(g), 1 + u(g)};
    const double limit = k % 5 == 0 ? 1e100 : lim(g);
    SCOPED_TRACE(::testing::Message() << "point " << k << " limit " << limit);
    ExpectWithinLimit(p, seg, -1.0, 2.5, limit, 1e-9);
    for (const ArcCase& a : arcs) {
      SCOPED_TRACE(a.name);
      if (a.te > a.ts) {
        Bound(circle, a.ts, a.te);
        ExpectWithinLimit(p, circle, a.ts, a.te, limit, 1e-9);
        Bound(ell, a.ts, a.te);
        ExpectWithinLimit(p, ell, a.ts, a.te, limit, 1e-7);
      } else {
        circle->prm_range_p->range_flag = YALL;
        circle->ltyp = YCIRCLE;
        ExpectWithinLimit(p, circle, 0.0, k2Pi, limit, 1e-9);
      }
    }
  }
}

TEST_F(BoundedTest, LimitedBezierSegmentedCurvesAgreeWithSampling) {
  std::mt19937 g(362);
  std::uniform_real_distribution<double> u(-1.0, 1.0), lim(0.3, 2.5);
  struct Case {
    const char* name;
    int deg, nsgm;
  };
  const Case cases[] = {{"lines", 1, 5}, {"cubics", 3, 4}, {"quintics", 5, 3}, {"degree 12", 12, 2}, {"degree 30", 30, 1}};
  for (const Case& c : cases) {
    const Vec cp = Wavy(g, c.deg * c.nsgm + 1, 4.0 / c.deg);
    Vec brk(c.nsgm + 1);
    for (int i = 0; i <= c.nsgm; ++i) brk[i] = 1.0 + i + 0.25 * (i % 2) * (i < c.nsgm);
    YCrv* crv = Bezier(c.deg, c.nsgm, cp, brk, 0);
    const double span = brk[c.nsgm] - brk[0];
    for (int k = 0; k < 25; ++k) {
      const double ts = brk[0] + 0.4 * span * (0.5 + 0.5 * u(g));
      const double te = ts + (brk[c.nsgm] - ts) * (0.3 + 0.35 * (1 + u(g)));
      Bound(crv, ts, te);
      const double p[3] = {2.0 + 2.5 * u(g), 1.5 * u(g), u(g)};
      const double limit = k % 4 == 0 ? 1e100 : lim(g);
      SCOPED_TRACE(::testing::Message() << c.name << " point " << k);
      ExpectWithinLimit(p, crv, ts, te, limit, 1e-7);
    }
  }
}

TEST_F(BoundedTest, PeriodicRangesAcrossTheSeamAreSearchedInTwoParts) {
  std::mt19937 g(363);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int deg = 3, nsgm = 6;
  Vec cp = SmoothRing(g, nsgm);
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = 0.5 * i;
  YCrv* crv = Bezier(deg, nsgm, cp, brk, 1);
  ASSERT_EQ(crv->bcrv_p->crv_exp_p->form, YPERIODIC);
  const double period = brk[nsgm] - brk[0];
  // Ranges that wrap past the end of the table, lie a period away, or cover
  // it whole; the reference samples the range itself (the curve repeats).
  const double ranges[][2] = {{2.2, 3.8}, {2.2 + period, 3.8 + period}, {-0.7, 0.9}, {0.3, 0.3 + period}};
  for (const auto& r : ranges) {
    Bound(crv, r[0], r[1]);
    for (int k = 0; k < 20; ++k) {
      const double a = k2Pi * (k + 0.5 * u(g)) / 20;
      const double p[3] = {3.4 * std::cos(a), 3.4 * std::sin(a), 0.4 * u(g)};
      SCOPED_TRACE(::testing::Message() << "range " << r[0] << " point " << k);
      // The reference evaluates the base curve, which folds periodic
      // parameters; compare distances and points.
      const Ref ref = BruteForce(3, p, crv->bcrv_p, r[0], r[1]);
      double dist = 0.0, t = 0.0, xyz[3];
      int ends = 0;
      ASSERT_EQ(ynpc00P0(p, crv, 1e100, kTol, &dist, &t, xyz, &ends), 0);
      EXPECT_NEAR(dist, ref.dist, 1e-7);
      double q[3], d[3];
      Eval(crv->bcrv_p, t, q, d);
      EXPECT_NEAR(DistTo(3, q, xyz), 0.0, 1e-9);
      // The parameter lies in the range up to whole periods.
      double tf = t;
      while (tf < r[0] - 1e-9) tf += period;
      while (tf > r[1] + 1e-9) tf -= period;
      EXPECT_GE(tf, r[0] - 1e-9);
      EXPECT_LE(tf, r[1] + 1e-9);
    }
  }
}

TEST_F(BoundedTest, LimitedGeneralFreeCurvesAgreeWithSampling) {
  std::mt19937 g(364);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0), lim(0.3, 2.5);
  struct Case {
    const char* name;
    int deg;
    IVec mult;
    bool rational;
  };
  const Case cases[] = {
      {"degree 4 simple knots", 4, {5, 1, 1, 1, 5}, false},
      {"rational cubic", 3, {4, 1, 2, 4}, true},
      {"rational Bezier cubic", 3, {4, 3, 3, 4}, true},
      {"degree 12 over 11 segments", 12, {13, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13}, false},
  };
  for (const Case& c : cases) {
    const int nsgm = static_cast<int>(c.mult.size()) - 1;
    int sum = 0;
    for (int i = 1; i < nsgm; ++i) sum += c.mult[i];
    const int ncp = sum + c.deg + 1;
    const Vec cp = Wavy(g, ncp, 0.6);
    Vec wt(ncp);
    for (double& x : wt) x = w(g);
    YCrv* crv = General(c.deg, c.mult, cp, c.rational ? &wt : nullptr, 0);
    const double b0 = 0.0, bn = 0.7 * nsgm;
    for (int k = 0; k < 20; ++k) {
      const double ts = b0 + 0.3 * (bn - b0) * (0.5 + 0.5 * u(g));
      const double te = ts + (bn - ts) * (0.4 + 0.3 * (1 + u(g)));
      Bound(crv, ts, te);
      const double p[3] = {0.3 * ncp + 0.3 * ncp * u(g), 1.5 * u(g), u(g)};
      const double limit = k % 4 == 0 ? 1e100 : lim(g);
      SCOPED_TRACE(::testing::Message() << c.name << " point " << k);
      ExpectWithinLimit(p, crv, ts, te, limit, 1e-6);
    }
  }
}

TEST_F(BoundedTest, LimitEdgesAndEndFlags) {
  YCrv* seg = Segment({0, 0, 0}, {1, 0, 0}, 0.0, 2.0);
  double dist = 7.0, t = 7.0, xyz[3] = {7, 7, 7};
  int ends = 0;
  // A negative limit: 1, nothing found, t and xyz untouched.
  const double p0[3] = {1, 1, 0};
  EXPECT_EQ(ynpc00P0(p0, seg, -1.0, kTol, &dist, &t, xyz, &ends), 1);
  EXPECT_EQ(dist, 1.0e50);
  EXPECT_EQ(ends, YOFF);
  EXPECT_EQ(t, 7.0);
  EXPECT_EQ(xyz[0], 7.0);
  // The limit is inclusive; a point on the curve is found with limit 0.
  EXPECT_EQ(ynpc00P0(p0, seg, 1.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_DOUBLE_EQ(dist, 1.0);
  const double on[3] = {0.5, 0, 0};
  EXPECT_EQ(ynpc00P0(on, seg, 0.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(dist, 0.0);
  EXPECT_DOUBLE_EQ(t, 0.5);
  // Beyond an end: the clamped end, flagged even when beyond the limit.
  const double beyond[3] = {5, 1, 0};
  EXPECT_EQ(ynpc00P0(beyond, seg, 0.5, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(dist, 1.0e50);
  EXPECT_EQ(t, 2.0);
  EXPECT_EQ(ends, YEON);
  // tol[0] below 0 is refused; a 2D curve is refused.
  const double bad[2] = {-1.0, 0.0};
  EXPECT_EQ(ynpc00P0(beyond, seg, 1.0, bad, &dist, &t, xyz, &ends), -1);
  YCrv* flat = nullptr;
  const double o[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln05(2, o, d, 0.0, 1.0, kTol, &flat), 0);
  Keep(flat);
  EXPECT_EQ(ynpc00P0(beyond, flat, 1.0, kTol, &dist, &t, xyz, &ends), -2);

  // Circles: the axis point gets ts; a whole circle never has an end flag;
  // an arc end found is flagged in the arc's own direction.
  YCrv* circle = Circle({0, 0, 0}, 1.0, {0, 0, 1});
  Bound(circle, 1.0, 2.0);
  const double axis[3] = {0, 0, 0.5};
  EXPECT_EQ(ynpc00P0(axis, circle, 5.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(t, 1.0);
  EXPECT_NEAR(dist, std::sqrt(1.25), 1e-12);
  EXPECT_EQ(ends, YSON);
  // Outside the arc in angle: the nearer end in angle; te on a tie (the
  // angle opposite the arc's middle).
  const double mid = 1.5 + kPi;
  const double opp[3] = {2 * std::cos(mid), 2 * std::sin(mid), 0};
  EXPECT_EQ(ynpc00P0(opp, circle, 5.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(t, 2.0);
  EXPECT_EQ(ends, YEON);
  circle->prm_range_p->range_flag = YALL;
  circle->ltyp = YCIRCLE;
  const double at0[3] = {2, 0, 0};
  EXPECT_EQ(ynpc00P0(at0, circle, 5.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(ends, YOFF);
  EXPECT_NEAR(dist, 1.0, 1e-12);
}

TEST_F(BoundedTest, EndFlagsOfFreeCurvesWithinALimit) {
  std::mt19937 g(373);
  const Vec cp = Wavy(g, 10, 1.0);
  const Vec brk = {0.0, 1.0, 2.0, 3.0};
  YCrv* crv = Bezier(3, 3, cp, brk, 0);
  double s[3], e[3], d[3], dist = 0.0, t = 0.0, xyz[3];
  Eval(crv->bcrv_p, 0.5, s, d);
  Eval(crv->bcrv_p, 2.5, e, d);
  int ends = 0;
  struct Case {
    const char* name;
    double ts, te;
    int at_s, at_e;
  };
  const Case cases[] = {{"forwards", 0.5, 2.5, YSON, YEON}, {"backwards", 2.5, 0.5, YEON, YSON}};
  for (const Case& c : cases) {
    Bound(crv, c.ts, c.te);
    ASSERT_EQ(ynpc00P0(s, crv, 1.0, kTol, &dist, &t, xyz, &ends), 0) << c.name;
    EXPECT_EQ(ends, c.at_s) << c.name;
    ASSERT_EQ(ynpc00P0(e, crv, 1.0, kTol, &dist, &t, xyz, &ends), 0) << c.name;
    EXPECT_EQ(ends, c.at_e) << c.name;
  }
  // With tol[0] = 0 only the exact end parameter is flagged.
  const double exact[2] = {0.0, 1e-4};
  Bound(crv, 0.5, 2.5);
  ASSERT_EQ(ynpc00P0(s, crv, 1.0, exact, &dist, &t, xyz, &ends), 0);
  EXPECT_EQ(ends, t == 0.5 ? YSON : YOFF);
  // A whole periodic curve has no ends.
  YCrv* ring = Bezier(3, 6, SmoothRing(g, 6), {0, 1, 2, 3, 4, 5, 6}, 1);
  double r0[3];
  Eval(ring->bcrv_p, 0.0, r0, d);
  ASSERT_EQ(ynpc00P0(r0, ring, 1.0, kTol, &dist, &t, xyz, &ends), 0);
  EXPECT_LT(dist, 1e-9);
  EXPECT_EQ(ends, YOFF);
}

TEST_F(BoundedTest, BezierWorkerRefusesDegreesItCannotHold) {
  const Vec cp(3 * 32, 0.0);
  const double brk[2] = {0.0, 1.0}, p[3] = {1, 0, 0};
  double dist = 0.0, t = 0.0, xyz[3];
  EXPECT_EQ(ynpcR4(p, 31, 1, brk, cp.data(), YOPEN, 0.0, 1.0, 10.0, &dist, &t, xyz), -50);
  EXPECT_EQ(dist, 1.0e50);
  // Nothing within the limit: 1.
  EXPECT_EQ(ynpcR4(p, 3, 1, brk, cp.data(), YOPEN, 0.0, 1.0, 0.5, &dist, &t, xyz), 1);
  EXPECT_EQ(dist, 1.0e50);
  // Two segments at the same distance: the earlier one is reported.
  const double cp2[] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
  const double brk2[3] = {0.0, 1.0, 2.0}, q[3] = {0, 1, 0};
  EXPECT_EQ(ynpcR4(q, 1, 2, brk2, cp2, YOPEN, 0.0, 2.0, 10.0, &dist, &t, xyz), 0);
  EXPECT_NEAR(dist, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(t, 0.5, 1e-9);
}

TEST_F(BoundedTest, GeneralSearchStatusesAndWorkerFailures) {
  std::mt19937 g(372);
  const IVec mult = {5, 1, 1, 1, 5};
  const Vec cp = Wavy(g, 8, 0.6);
  YCrv* crv = General(4, mult, cp, nullptr, 0);
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  double h[3], t = 0.0, d = 0.0, dv[3];
  int hs = 9, ts = 9;
  // A range end on the point: answered at once from the provisional end.
  double p[3], der[3];
  Eval(crv->bcrv_p, 0.9, p, der);
  ASSERT_EQ(ynpcD1(3, p, e, 0.9, 2.0, 1.0, kTol, h, &t, &d, dv, &hs, &ts), 0);
  EXPECT_EQ(t, 0.9);
  EXPECT_EQ(ts, 1);
  EXPECT_EQ(hs, 0);
  EXPECT_LT(d, 1e-12);
  // Nothing within the limit.
  const double far[3] = {0.0, 50.0, 0.0};
  EXPECT_EQ(ynpcD1(3, far, e, 0.5, 2.0, 1.0, kTol, h, &t, &d, dv, &hs, &ts), 1);
  EXPECT_EQ(d, 1.0e50);
  EXPECT_EQ(hs, 1);
  EXPECT_EQ(ts, 1);
  // A range whose last segment precedes its first.
  EXPECT_EQ(ynpcD1(3, far, e, 2.0, 0.5, 1.0, kTol, h, &t, &d, dv, &hs, &ts), -9);
  // A range outside the curve fails in the worker; the limited query
  // refuses it already at the range inquiry.
  EXPECT_EQ(ynpcD1(3, far, e, 5.0, 6.0, 1e100, kTol, h, &t, &d, dv, &hs, &ts), -9);
  Bound(crv, 5.0, 6.0);
  double xyz[3];
  int ends = 0;
  EXPECT_EQ(ynpc00P0(far, crv, 1e100, kTol, &d, &t, xyz, &ends), -30);
  EXPECT_EQ(d, 1.0e50);
}

// ---------------------------------------------------------------------------
// Perpendicular foot from a start parameter
// ---------------------------------------------------------------------------

// Foot condition (C - P).C' / |C'| at t.
double FootFn(int dim, const YBcrv* b, const double* p, double t) {
  double c[3], d[3];
  Eval(b, t, c, d);
  double g = 0.0, l = 0.0;
  for (int i = 0; i < dim; ++i) {
    g += (c[i] - p[i]) * d[i];
    l += d[i] * d[i];
  }
  return g / std::sqrt(l);
}

TEST_F(BoundedTest, FootOnALineIsTheProjection) {
  YCrv* seg = Segment({1, 1, 1}, {1, 2, 2}, 0.0, 1.0);
  const double p[3] = {4, -1, 2};
  double h[3], t = 0.0, d = 0.0;
  int hio = 7;
  ASSERT_EQ(yhpc11(3, p, seg->bcrv_p, 0.0, 0, nullptr, kTol, h, &t, &d, &hio), 0);
  const V3 u = ctest::Unit({1, 2, 2});
  const double tt = (p[0] - 1) * u[0] + (p[1] - 1) * u[1] + (p[2] - 1) * u[2];
  EXPECT_NEAR(t, tt, 1e-10);
  EXPECT_EQ(hio, 0);
  EXPECT_NEAR(d, DistTo(3, h, p), 1e-12);
}

TEST_F(BoundedTest, FootOnACircleEscapesAndRangeShifts) {
  YCrv* circle = Circle({0, 0, 0}, 2.0, {0, 0, 1});
  const YBcrv* b = circle->bcrv_p;
  auto at = [](double a, double r) { return V3{r * std::cos(a), r * std::sin(a), 0.3}; };
  double h[3], t = 0.0, d = 0.0;
  int hio = 0;
  // A start two turns out: the foot is reported with its unfolded parameter.
  V3 p = at(20.1, 3.0);
  ASSERT_EQ(yhpc11(3, p.data(), b, 20.0, 0, nullptr, kTol, h, &t, &d, &hio), 0);
  EXPECT_NEAR(t, 20.1, 1e-8);
  EXPECT_NEAR(d, std::hypot(1.0, 0.3), 1e-9);
  // A start far beyond ten range widths: the iterates escape, and the
  // recovery finds nothing inside the base range.
  p = at(200.1, 3.0);
  EXPECT_EQ(yhpc11(3, p.data(), b, 200.0, 0, nullptr, kTol, h, &t, &d, &hio), 1);
  // A range beyond the base period (8 .. 9) is shifted by a whole turn and
  // the foot is tested against it, wrapping at the seam.
  const double range[2] = {8.0, 9.0};
  p = at(8.5, 3.0);
  ASSERT_EQ(yhpc11(3, p.data(), b, 8.4, 1, range, kTol, h, &t, &d, &hio), 0);
  double tf = t;
  while (tf < 8.0) tf += k2Pi;
  EXPECT_NEAR(tf, 8.5, 1e-8);
  EXPECT_NEAR(std::fabs(FootFn(3, b, p.data(), t)), 0.0, 1e-9);
  p = at(3.5, 3.0);
  EXPECT_EQ(yhpc11(3, p.data(), b, 3.5, 1, range, kTol, h, &t, &d, &hio), 1);
  // Bad arguments.
  const double empty[2] = {1.0, 1.0}, neg[2] = {1e-6, -1.0};
  EXPECT_EQ(yhpc11(3, p.data(), b, 0.0, 1, empty, kTol, h, &t, &d, &hio), -5);
  EXPECT_EQ(yhpc11(3, p.data(), b, 0.0, 2, range, kTol, h, &t, &d, &hio), -5);
  EXPECT_EQ(yhpc11(4, p.data(), b, 0.0, 0, nullptr, kTol, h, &t, &d, &hio), -1);
  EXPECT_EQ(yhpc11(3, p.data(), b, 0.0, 0, nullptr, neg, h, &t, &d, &hio), -4);
}

TEST_F(BoundedTest, FootOnTheExtensionOfAnOpenFreeCurve) {
  std::mt19937 g(365);
  const int deg = 3, nsgm = 3;
  const Vec cp = Wavy(g, deg * nsgm + 1, 1.0);
  const Vec brk = {0.0, 1.0, 2.0, 3.0};
  YCrv* crv = Bezier(deg, nsgm, cp, brk, 0);
  const YBcrv* b = crv->bcrv_p;
  // A point next to the curve continued a little past its end.
  double c[3], d[3];
  Eval(b, 3.0, c, d);
  const V3 tan = ctest::Unit({d[0], d[1], d[2]});
  const V3 nrm = ctest::Unit(ctest::Cross(tan, {0, 0, 1}));
  const V3 p = ctest::Add(ctest::Add(ctest::FromPtr(c), ctest::Scale(0.05, tan)),
                          ctest::Scale(0.3, nrm));
  double h[3], t = 0.0, dist = 0.0;
  int hio = 0;
  ASSERT_EQ(yhpc11(3, p.data(), b, 2.9, 0, nullptr, kTol, h, &t, &dist, &hio), 0);
  EXPECT_GT(t, 3.0);
  EXPECT_EQ(hio, 1);
  EXPECT_NEAR(FootFn(3, b, p.data(), t), 0.0, 1e-6);
  // Inside the curve: flag 0, and the foot satisfies the condition.
  const double q[3] = {1.5, 2.0, 0.0};
  ASSERT_EQ(yhpc11(3, q, b, 1.5, 0, nullptr, kTol, h, &t, &dist, &hio), 0);
  EXPECT_NEAR(FootFn(3, b, q, t), 0.0, 1e-6);
  EXPECT_NEAR(dist, DistTo(3, h, q), 1e-12);
  // With a range: a foot inside it clears the flag; a foot outside it is
  // no answer.
  const double range[2] = {t - 0.2, t + 0.2};
  hio = 7;
  ASSERT_EQ(yhpc11(3, q, b, t + 0.1, 1, range, kTol, h, &t, &dist, &hio), 0);
  EXPECT_EQ(hio, 0);
  const double away[2] = {range[1] + 0.3, range[1] + 0.6};
  EXPECT_EQ(yhpc11(3, q, b, away[0] + 0.1, 1, away, kTol, h, &t, &dist, &hio), 1);
}

// ---------------------------------------------------------------------------
// Parameter of a point on a curve
// ---------------------------------------------------------------------------

TEST_F(BoundedTest, PointsOnClosedFreeCurvesGiveTheirParameters) {
  std::mt19937 g(366);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  struct Case {
    const char* name;
    int period;
  };
  for (const Case& c : {Case{"closed", 0}, Case{"periodic", 1}}) {
    const int deg = 3, nsgm = 6;
    const Vec cp = SmoothRing(g, nsgm);
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = 1.0 + 0.5 * i;
    YCrv* crv = Bezier(deg, nsgm, cp, brk, c.period);
    ASSERT_EQ(crv->bcrv_p->crv_exp_p->form, c.period ? YPERIODIC : YCLOSE) << c.name;
    for (int k = 0; k < 40; ++k) {
      const double t0 = brk[0] + (brk[nsgm] - brk[0]) * u(g);
      double pnt[3], d[3];
      Eval(crv->bcrv_p, t0, pnt, d);
      SCOPED_TRACE(::testing::Message() << c.name << " t " << t0);
      double t = 0.0;
      ASSERT_EQ(yvcp00(3, crv, pnt, kTol, &t), 0);
      EXPECT_NEAR(t, t0, 1e-10);
      int num = 0, tio[2] = {9, 9};
      double ts[2] = {0, 0};
      ASSERT_EQ(yvcp03(3, crv->bcrv_p, pnt, kTol, &num, ts, tio), 0);
      EXPECT_EQ(num, 1);
      EXPECT_NEAR(ts[0], t0, 1e-10);
      EXPECT_EQ(tio[0], 0);
    }
    // At the joint: both ends of a closed curve, one parameter of a
    // periodic one.
    double pnt[3], d[3];
    Eval(crv->bcrv_p, brk[0], pnt, d);
    int num = 0, tio[2] = {9, 9};
    double ts[2] = {0, 0};
    ASSERT_EQ(yvcp03(3, crv->bcrv_p, pnt, kTol, &num, ts, tio), 0);
    if (c.period == 0) {
      ASSERT_EQ(num, 2);
      EXPECT_EQ(ts[0], brk[0]);
      EXPECT_EQ(ts[1], brk[nsgm]);
      EXPECT_EQ(tio[1], 0);
    } else {
      EXPECT_EQ(num, 1);
    }
    // A point off the curve is not on it.
    const double off[3] = {pnt[0] + 1e-3, pnt[1], pnt[2] + 1e-3};
    double t = 0.0;
    EXPECT_EQ(yvcp00(3, crv, off, kTol, &t), 1);
  }
}

TEST_F(BoundedTest, ParameterOfAPointInABoundedRange) {
  std::mt19937 g(367);
  const int deg = 3, nsgm = 6;
  const Vec cp = Ring(g, deg * nsgm, 1);
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = 0.5 * i;
  YCrv* crv = Bezier(deg, nsgm, cp, brk, 0);
  Bound(crv, 0.5, 2.5);
  double pnt[3], d[3], t = 0.0;
  // Inside the range.
  Eval(crv->bcrv_p, 1.3, pnt, d);
  ASSERT_EQ(yvcp00(3, crv, pnt, kTol, &t), 0);
  EXPECT_NEAR(t, 1.3, 1e-10);
  // Outside the range: not on the bounded curve.
  Eval(crv->bcrv_p, 2.8, pnt, d);
  EXPECT_EQ(yvcp00(3, crv, pnt, kTol, &t), 1);
  // Just past an end but within tol[0] of the end point: that end.
  Eval(crv->bcrv_p, 2.5 + 1e-8, pnt, d);
  ASSERT_EQ(yvcp00(3, crv, pnt, kTol, &t), 0);
  EXPECT_EQ(t, 2.5);
  // The whole closed curve bounded by its break ends: a point at the seam
  // whose parameter comes out at either end is accepted at an end.
  Bound(crv, brk[0], brk[nsgm]);
  Eval(crv->bcrv_p, brk[0], pnt, d);
  ASSERT_EQ(yvcp00(3, crv, pnt, kTol, &t), 0);
  EXPECT_TRUE(t == brk[0] || t == brk[nsgm]) << t;
  // A cached box far from the point answers 1 without a search.
  crv->box_effect = YEFFECT;
  for (int i = 0; i < 3; ++i) {
    crv->box[i] = 10.0;
    crv->box[3 + i] = 11.0;
  }
  EXPECT_EQ(yvcp00(3, crv, pnt, kTol, &t), 1);
  crv->box_effect = YNEFFECT;
  // Argument checks.
  const double zero[2] = {0.0, 0.0};
  EXPECT_EQ(yvcp00(1, crv, pnt, kTol, &t), -1);
  EXPECT_EQ(yvcp00(3, crv, pnt, zero, &t), -31);
}

TEST_F(BoundedTest, ParameterOnBaseCurvesAndExtensions) {
  std::mt19937 g(368);
  const int deg = 3, nsgm = 3;
  const Vec cp = Wavy(g, deg * nsgm + 1, 1.0);
  const Vec brk = {0.0, 1.0, 2.0, 3.0};
  YCrv* crv = Bezier(deg, nsgm, cp, brk, 0);
  const YBcrv* b = crv->bcrv_p;
  double pnt[3], d[3], t = 0.0;
  int tio = 9;
  for (double t0 : {0.0, 0.4, 1.0, 1.77, 3.0}) {
    Eval(b, t0, pnt, d);
    ASSERT_EQ(yvcp01(3, b, pnt, kTol, &t, &tio), 0) << t0;
    EXPECT_NEAR(t, t0, 1e-9);
    EXPECT_EQ(tio, 0);
  }
  // Just past the end on the extension: the end, flagged as extension.
  Eval(b, 3.0 + 1e-8, pnt, d);
  ASSERT_EQ(yvcp01(3, b, pnt, kTol, &t, &tio), 0);
  EXPECT_EQ(t, 3.0);
  EXPECT_EQ(tio, 1);
  // Far out on the extension: not on the curve.
  Eval(b, 3.5, pnt, d);
  EXPECT_EQ(yvcp01(3, b, pnt, kTol, &t, &tio), 1);
  // Lines and circles.
  YCrv* seg = Segment({0, 0, 0}, {0, 1, 0}, 0.0, 1.0);
  const double on[3] = {0, 7, 0}, off[3] = {1e-3, 7, 0};
  ASSERT_EQ(yvcp01(3, seg->bcrv_p, on, kTol, &t, &tio), 0);
  EXPECT_NEAR(t, 7.0, 1e-12);
  EXPECT_EQ(yvcp01(3, seg->bcrv_p, off, kTol, &t, &tio), 1);
  YCrv* circle = Circle({1, 1, 0}, 2.0, {0, 0, 1});
  const double cpnt[3] = {1 + 2 * std::cos(4.0), 1 + 2 * std::sin(4.0), 0};
  ASSERT_EQ(yvcp01(3, circle->bcrv_p, cpnt, kTol, &t, &tio), 0);
  EXPECT_NEAR(t, 4.0, 1e-10);
  // Argument checks.
  EXPECT_EQ(yvcp01(3, nullptr, cpnt, kTol, &t, &tio), -2);
  EXPECT_EQ(yvcp01(5, b, cpnt, kTol, &t, &tio), -1);
}

TEST_F(BoundedTest, AngleOfAPointOnACircle) {
  const YCirAtr c{{1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, 2.0};
  double t = -1.0, q[3];
  // The centre lies on the axis: 1.
  EXPECT_EQ(yvcpDc(3, &c, c.center, kTol, &t, q), 1);
  // Exactly on base_x: 0, never a whole turn.
  const double px[3] = {1, 4, 3};
  ASSERT_EQ(yvcpDc(3, &c, px, kTol, &t, q), 0);
  EXPECT_EQ(t, 0.0);
  std::mt19937 g(369);
  std::uniform_real_distribution<double> u(0.0, k2Pi);
  for (int k = 0; k < 50; ++k) {
    const double a = u(g);
    const double p[3] = {1 - 2 * std::sin(a), 2 + 2 * std::cos(a), 3};
    ASSERT_EQ(yvcpDc(3, &c, p, kTol, &t, q), 0);
    EXPECT_NEAR(t, a, 1e-12);
    EXPECT_NEAR(DistTo(3, q, p), 0.0, 1e-12);
  }
  // Off the circle by more than tol[0].
  const double far[3] = {1, 4.01, 3};
  EXPECT_EQ(yvcpDc(3, &c, far, kTol, &t, q), 1);
  EXPECT_EQ(yvcpDc(3, nullptr, far, kTol, &t, q), -1);
}

// ---------------------------------------------------------------------------
// End flags
// ---------------------------------------------------------------------------

TEST_F(BoundedTest, EndFlagsFollowTheRangeKind) {
  const std::vector<double> cp = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0};
  const Vec brk = {0.0, 1.0};
  YCrv* crv = Bezier(3, 1, cp, brk, 0);
  const double s[3] = {0, 0, 0}, e[3] = {3, 1, 0}, mid[3] = {1.5, 0.5, 0};
  struct Case {
    const char* name;
    int flag;
    double ts, te;
    int at_start, at_end;
  };
  const Case cases[] = {
      {"whole free curve", YALL, 0, 0, YSON, YEON},
      {"whole reversed", YRALL, 0, 0, YEON, YSON},
      {"bounded", YBND, 0.0, 1.0, YSON, YEON},
      {"bounded backwards", YBND, 1.0, 0.0, YEON, YSON},
  };
  for (const Case& c : cases) {
    crv->prm_range_p->range_flag = static_cast<YeRangeFlag>(c.flag);
    crv->prm_range_p->ts = c.ts;
    crv->prm_range_p->te = c.te;
    EXPECT_EQ(ywponseA1(crv, s, 1e-6), c.at_start) << c.name;
    EXPECT_EQ(ywponseA1(crv, e, 1e-6), c.at_end) << c.name;
    EXPECT_EQ(ywponseA1(crv, mid, 1e-6), YOFF) << c.name;
  }
  // A whole circle has no ends.
  YCrv* circle = Circle({0, 0, 0}, 1.0, {0, 0, 1});
  const double c0[3] = {1, 0, 0};
  EXPECT_EQ(ywponseA1(circle, c0, 1e-6), YOFF);
  // The distance test is strict.
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = 0.0;
  crv->prm_range_p->te = 1.0;
  const double edge[3] = {0, 0.5, 0};
  EXPECT_EQ(ywponseA1(crv, edge, 0.5), YOFF);
  EXPECT_EQ(ywponseA1(crv, edge, 0.5000001), YSON);
}

// ---------------------------------------------------------------------------
// Nearest point on a bounded curve
// ---------------------------------------------------------------------------

class NearestBoundedTest : public BoundedTest {
 protected:
  // ynpc00 against the reference over ts..te: distance, point on the curve
  // at the datum's parameter, and the parameter inside the range.
  void ExpectNearest(int dim, const double* p, const YCrv* c, double ts, double te, double tol_d) {
    const Ref ref = BruteForce(dim, p, c->bcrv_p, std::min(ts, te), std::max(ts, te));
    double dist = 0.0;
    int st = 9;
    YHead* h = nullptr;
    ASSERT_EQ(ynpc00(dim, p, c, kTol, &dist, &st, &h), 0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->type, YHPC);
    ASSERT_EQ(h->common_p[0].num_data, 1);
    const auto* d = static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p);
    EXPECT_NEAR(dist, ref.dist, tol_d);
    EXPECT_NEAR(DistTo(dim, d->point, p), dist, 1e-9);
    double q[3], dv[3];
    Eval(c->bcrv_p, d->t, q, dv);
    EXPECT_NEAR(DistTo(3, q, d->point), 0.0, 1e-9);
    EXPECT_TRUE(st == 0 || st == 1);
    if (std::fabs(d->t - ts) < 1e-9 && dist > kTol[0]) {
      EXPECT_EQ(d->ends_flag, YSON);
    }
    WmFreeCn(h);
  }
};

TEST_F(NearestBoundedTest, SegmentsAndFeetInsideTheRangeAgreeWithSampling) {
  std::mt19937 g(370);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  YCrv* seg = Segment({1, 0, 0}, {1, 2, 0.5}, 0.5, 2.0);
  YCrv* rev = Segment({1, 0, 0}, {1, 2, 0.5}, 2.0, 0.5);
  YCrv* circle = Circle({0, 0, 0}, 2.0, {0, 0.2, 1});
  Bound(circle, 0.5, 4.0);
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {2 * u(g), 3 * u(g), u(g)};
    SCOPED_TRACE(k);
    ExpectNearest(3, p, seg, 0.5, 2.0, 1e-9);
    ExpectNearest(k % 2 ? 2 : 3, p, rev, 2.0, 0.5, 1e-9);
    // Points whose base-curve answer falls inside the arc.
    const double a = 0.7 + 3.0 * (0.5 + 0.5 * u(g));
    const double q[3] = {2.5 * std::cos(a), 2.5 * std::sin(a), 0.4 * u(g)};
    ExpectNearest(3, q, circle, 0.5, 4.0, 1e-9);
  }
}

TEST_F(NearestBoundedTest, LineEndsAndTheirFootFlag) {
  YCrv* seg = Segment({0, 0, 0}, {1, 0, 0}, 0.0, 2.0);
  double dist = 0.0;
  int st = 9;
  YHead* h = nullptr;
  // Beyond the end, off the line: the end point, not a foot.
  const double p[3] = {3, 1, 0};
  ASSERT_EQ(ynpc00(3, p, seg, kTol, &dist, &st, &h), 0);
  auto datum = [&] { return static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p); };
  EXPECT_NEAR(dist, std::sqrt(2.0), 1e-12);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(datum()->t, 2.0);
  EXPECT_EQ(datum()->ends_flag, YEON);
  WmFreeCn(h);
  // Beyond the end, but the offset from the end is perpendicular to the
  // line within tol[1]: a foot.
  const double side[3] = {2.0 + 1e-5, 1.0, 0};
  ASSERT_EQ(ynpc00(3, side, seg, kTol, &dist, &st, &h), 0);
  EXPECT_EQ(datum()->t, 2.0);
  EXPECT_EQ(st, 0);
  WmFreeCn(h);
  // A foot inside the segment is the base line's own answer.
  const double mid[3] = {1, 5, 0};
  ASSERT_EQ(ynpc00(3, mid, seg, kTol, &dist, &st, &h), 0);
  EXPECT_NEAR(datum()->t, 1.0, 1e-12);
  EXPECT_EQ(datum()->ends_flag, YOFF);
  WmFreeCn(h);
  // Argument checks come first and hand nothing out.
  const double zero[2] = {0.0, 1e-4};
  h = reinterpret_cast<YHead*>(&dist);
  EXPECT_EQ(ynpc00(4, p, seg, kTol, &dist, &st, &h), -1);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(ynpc00(3, p, seg, zero, &dist, &st, &h), -2);
  YCrv* flat = nullptr;
  const double o[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln05(2, o, d, 0.0, 1.0, kTol, &flat), 0);
  Keep(flat);
  EXPECT_EQ(ynpc00(3, p, flat, kTol, &dist, &st, &h), -40);
  EXPECT_EQ(h, nullptr);
}

TEST_F(NearestBoundedTest, BoundedFreeCurvesAndArcsAgreeWithSampling) {
  std::mt19937 g(371);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int deg = 3, nsgm = 4;
  const Vec cp = Wavy(g, deg * nsgm + 1, 1.0);
  const Vec brk = {0.0, 1.0, 2.0, 3.0, 4.0};
  YCrv* crv = Bezier(deg, nsgm, cp, brk, 0);
  Bound(crv, 0.7, 3.1);
  YCrv* circle = Circle({0, 0, 0}, 2.0, {0, 0.2, 1});
  Bound(circle, 0.5, 4.0);
  for (int k = 0; k < 30; ++k) {
    const double p[3] = {2.0 + 3 * u(g), 2 * u(g), u(g)};
    SCOPED_TRACE(k);
    ExpectNearest(k % 3 ? 3 : 2, p, crv, 0.7, 3.1, 1e-7);
    ExpectNearest(3, p, circle, 0.5, 4.0, 1e-9);
  }
}

}  // namespace
