// Nearest points on base curves against a brute-force reference: dense
// sampling of the curve, the best sample refined by bisection on the sign
// of (C(t) - P) . C'(t). Random cases come from fixed seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-4};

// A curve as a plain function: point and first derivative at t.
using CurveFn = std::function<void(double, double*, double*)>;

struct Ref {
  double t;
  double dist;
};

double DistTo(int dim, const double* a, const double* p) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - p[i]) * (a[i] - p[i]);
  return std::sqrt(s);
}

// Dense sampling of ts..te, then bisection on the derivative of the
// squared distance around the best sample.
Ref BruteForce(int dim, const double* p, const CurveFn& f, double ts, double te, int n = 4000) {
  double best = 1e300, bt = ts;
  int bi = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = ts + (te - ts) * i / n;
    double c[3], d[3];
    f(t, c, d);
    const double dd = DistTo(dim, c, p);
    if (dd < best) {
      best = dd;
      bt = t;
      bi = i;
    }
  }
  auto slope = [&](double t) {
    double c[3], d[3];
    f(t, c, d);
    double s = 0.0;
    for (int i = 0; i < dim; ++i) s += (c[i] - p[i]) * d[i];
    return s;
  };
  // Each side of the best sample: where the slope changes sign, bisect.
  for (int side = -1; side <= 1; side += 2) {
    const int j = bi + side;
    if (j < 0 || j > n) continue;
    double lo = ts + (te - ts) * std::min(bi, j) / n, hi = ts + (te - ts) * std::max(bi, j) / n;
    double slo = slope(lo), shi = slope(hi);
    if (slo > 0.0 || shi < 0.0) continue;
    for (int k = 0; k < 80; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (slope(mid) < 0.0) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    (void)slo;
    (void)shi;
    double c[3], d[3];
    const double t = 0.5 * (lo + hi);
    f(t, c, d);
    const double dd = DistTo(dim, c, p);
    if (dd < best) {
      best = dd;
      bt = t;
    }
  }
  return {bt, best};
}

CurveFn OfBase(const YBcrv* b) {
  return [b](double t, double* c, double* d) {
    double v[6];
    ASSERT_EQ(yvcv00(b, t, 1, v), 0);
    for (int i = 0; i < 3; ++i) {
      c[i] = v[i];
      d[i] = v[3 + i];
    }
  };
}

// Random orthonormal frame (x, y).
void Frame(std::mt19937& g, double* x, double* y) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  V3 a{u(g), u(g), u(g)}, b{u(g), u(g), u(g)};
  const V3 ux = ctest::Unit(a);
  const V3 uy = ctest::Unit(ctest::Sub(b, ctest::Scale(ctest::Dot(b, ux), ux)));
  for (int i = 0; i < 3; ++i) {
    x[i] = ux[i];
    y[i] = uy[i];
  }
}

class NearestTest : public ctest::ConstructTest {
 protected:
  // Checks one global result against the reference over ts..te.
  void ExpectGlobal(int dim, const double* p, const YBcrv* b, double ts, double te,
                    double tol = 1e-7) {
    double h[3], t = 0.0, d = 0.0;
    int hs = -1;
    ASSERT_EQ(ynpc10(dim, p, b, kTol, h, &t, &d, &hs), 0);
    const Ref r = BruteForce(dim, p, OfBase(b), ts, te);
    EXPECT_NEAR(d, r.dist, tol) << "t " << t << " ref t " << r.t;
    double v[3];
    ASSERT_EQ(yvcv00(b, t, 0, v), 0);
    EXPECT_NEAR(DistTo(dim, v, p), d, 1e-9);
    EXPECT_NEAR(DistTo(3, v, h), 0.0, 1e-9);
  }
};

// ---------------------------------------------------------------------------
// Lines, circles, ellipses
// ---------------------------------------------------------------------------

TEST_F(NearestTest, LinesOfAnyDirectionLengthProjectExactly) {
  std::mt19937 g(11);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  for (const double len : {1.0, 0.5, 2.0, 1e-3}) {
    for (int k = 0; k < 50; ++k) {
      double x[3], y[3];
      Frame(g, x, y);
      YLinAtr a{{u(g), u(g), u(g)}, {len * x[0], len * x[1], len * x[2]}};
      YBcrv b{YBLINE, 3, &a, YePrmForm{}, nullptr};
      const double p[3] = {u(g), u(g), u(g)};
      double h[3], t = 0.0, d = 0.0;
      int hs = -1;
      ASSERT_EQ(ynpc10(3, p, &b, kTol, h, &t, &d, &hs), 0);
      double e = 0.0;
      for (int i = 0; i < 3; ++i) e += (p[i] - a.pnt[i]) * a.drc_vec[i];
      EXPECT_NEAR(t, e / (len * len), 1e-9 / len) << len;
      EXPECT_EQ(hs, 0);
    }
  }
  // A vanishing direction gives t = 0 and the origin.
  YLinAtr z{{1, 2, 3}, {0, 0, 0}};
  YBcrv bz{YBLINE, 3, &z, YePrmForm{}, nullptr};
  const double p[3] = {4, 4, 4};
  double h[3], t = 1.0, d = 0.0;
  int hs = 0;
  ASSERT_EQ(ynpc10(3, p, &bz, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 0.0);
}

TEST_F(NearestTest, CirclesAndTiltedCirclesInTheXYPlaneAgreeWithSampling) {
  std::mt19937 g(12);
  std::uniform_real_distribution<double> u(-3.0, 3.0), r(0.5, 3.0);
  for (int k = 0; k < 200; ++k) {
    YCirAtr a{};
    Frame(g, a.base_x, a.base_y);
    for (double& c : a.center) c = u(g);
    a.radius = r(g);
    YBcrv b{YBCIRCLE, 3, &a, YePrmForm{}, nullptr};
    const double p[3] = {u(g), u(g), u(g)};
    const int dim = k % 2 == 0 ? 3 : 2;
    SCOPED_TRACE(k);
    ExpectGlobal(dim, p, &b, 0.0, k2Pi);
    double h[3], t = -1.0, d = 0.0;
    int hs = 0;
    ASSERT_EQ(ynpc10(dim, p, &b, kTol, h, &t, &d, &hs), 0);
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, k2Pi);
  }
}

TEST_F(NearestTest, EllipsesDirectAndShadowedAgreeWithSampling) {
  std::mt19937 g(13);
  std::uniform_real_distribution<double> u(-3.0, 3.0), r(0.3, 3.0);
  for (int k = 0; k < 300; ++k) {
    YElpAtr a{};
    Frame(g, a.base_x, a.base_y);
    if (k % 3 == 0) {  // in the XY plane: solved directly also in 2D
      a.base_x[2] = a.base_y[2] = 0.0;
      const V3 bx = ctest::Unit({a.base_x[0], a.base_x[1], 0.0});
      for (int i = 0; i < 3; ++i) a.base_x[i] = bx[i];
      a.base_y[0] = -bx[1];
      a.base_y[1] = bx[0];
      a.base_y[2] = 0.0;
    }
    for (double& c : a.center) c = u(g);
    if (k % 3 == 0) a.center[2] = 0.0;
    const double r1 = r(g), r2 = r(g);
    a.lradius = std::max(r1, r2);
    a.sradius = std::min(r1, r2);
    YBcrv b{YBELLIPS, 3, &a, YePrmForm{}, nullptr};
    double p[3] = {u(g), u(g), u(g)};
    if (k % 7 == 0) {  // on the line of an axis, inside and outside
      const double s = u(g);
      for (int i = 0; i < 3; ++i) p[i] = a.center[i] + s * (k % 2 ? a.base_x[i] : a.base_y[i]);
    }
    const int dim = k % 2 == 0 ? 3 : 2;
    SCOPED_TRACE(k);
    ExpectGlobal(dim, p, &b, 0.0, k2Pi, 1e-6);
  }
}

TEST_F(NearestTest, EllipseFrameCasesHaveTheirClosedForms) {
  YElpAtr a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0};
  YBcrv b{YBELLIPS, 3, &a, YePrmForm{}, nullptr};
  struct Case {
    const char* name;
    double p[3];
    double t;
    double dist;
  } cases[] = {
      {"symmetric feet", {0.5, 0, 0}, std::atan2(std::sqrt(8.0) / 3.0, 1.0 / 3.0),
       std::sqrt((2.0 / 3 - 0.5) * (2.0 / 3 - 0.5) + 8.0 / 9)},
      {"beyond the cusp", {1.9, 0, 0}, 0.0, 0.1},
      {"vertex outside", {3, 0, 0}, 0.0, 1.0},
      {"far vertex", {-3, 0, 0}, kPi, 1.0},
      {"co-vertex inside", {0, 0.5, 0}, kPi / 2, 0.5},
      {"above the plane", {3, 0, 2}, 0.0, std::sqrt(5.0)},
      {"on the ellipse", {2 * std::cos(1.0), std::sin(1.0), 0}, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double h[3], t = 0.0, d = 0.0;
    int hs = 0;
    ASSERT_EQ(ynpc10(3, c.p, &b, kTol, h, &t, &d, &hs), 0);
    EXPECT_NEAR(t, c.t, 1e-8);
    EXPECT_NEAR(d, c.dist, 1e-8);
  }
}

TEST_F(NearestTest, ShadowOfAVerticalCircleIsASegment) {
  YCirAtr a{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2.0};
  YBcrv b{YBCIRCLE, 3, &a, YePrmForm{}, nullptr};
  const double p[3] = {1.0, 1.0, 5.0};
  double h[3], t = 0.0, d = 0.0;
  int hs = 0;
  ASSERT_EQ(ynpc10(2, p, &b, kTol, h, &t, &d, &hs), 0);
  EXPECT_NEAR(d, 1.0, 1e-12);
  EXPECT_NEAR(t, std::acos(0.5), 1e-12);
  EXPECT_NEAR(h[2], 2.0 * std::sin(t), 1e-12);  // hpnt keeps the curve's z
}

TEST_F(NearestTest, LocalSearchReportsTheRepresentativeNearestToTheStart) {
  YCirAtr a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0};
  YBcrv b{YBCIRCLE, 3, &a, YePrmForm{}, nullptr};
  const double p[3] = {2 * std::cos(0.5), 2 * std::sin(0.5), 0};
  double h[3], t = 0.0, d = 0.0;
  int hs = 0;
  ASSERT_EQ(ynpc11(3, p, &b, 7.0, kTol, h, &t, &d, &hs), 0);
  EXPECT_NEAR(t, 0.5 + k2Pi, 1e-12);
  ASSERT_EQ(ynpc10(3, p, &b, kTol, h, &t, &d, &hs), 0);
  EXPECT_NEAR(t, 0.5, 1e-12);
  // On the axis: the default parameter.
  const double axis[3] = {0, 0, 3};
  ASSERT_EQ(ynpc10(3, axis, &b, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 0.0);
  EXPECT_NEAR(d, std::sqrt(10.0), 1e-12);
  ASSERT_EQ(ynpc11(3, axis, &b, 8.0, kTol, h, &t, &d, &hs), 0);
  EXPECT_NEAR(t, 8.0, 1e-12);
}

TEST_F(NearestTest, BadArgumentsAreRefusedBeforeAnythingIsWritten) {
  YLinAtr a{{0, 0, 0}, {1, 0, 0}};
  YBcrv b{YBLINE, 2, &a, YePrmForm{}, nullptr};
  const double p[3] = {1, 1, 1};
  const double neg[2] = {-1.0, 0.1};
  double h[3], t = 5.0, d = 0.0;
  int hs = 0;
  EXPECT_EQ(ynpc10(2, p, &b, neg, h, &t, &d, &hs), -1);
  EXPECT_EQ(ynpc10(3, p, &b, kTol, h, &t, &d, &hs), -40);
  EXPECT_EQ(ynpc10(4, p, &b, kTol, h, &t, &d, &hs), -40);
  EXPECT_EQ(t, 5.0);
  YBcrv bad{static_cast<YeCtyp>(9), 3, &a, YePrmForm{}, nullptr};
  EXPECT_EQ(ynpc11(3, p, &bad, 0.0, kTol, h, &t, &d, &hs), -50);
}

// ---------------------------------------------------------------------------
// Ellipse arcs within a limit
// ---------------------------------------------------------------------------

TEST_F(NearestTest, EllipseArcsWithinALimitAgreeWithSampling) {
  std::mt19937 g(14);
  std::uniform_real_distribution<double> u(-3.0, 3.0), r(0.3, 3.0), ang(0.0, k2Pi);
  for (int k = 0; k < 400; ++k) {
    double c[3] = {u(g), u(g), u(g)}, x[3], y[3];
    Frame(g, x, y);
    const double r1 = r(g), r2 = r(g), a = std::max(r1, r2), b = std::min(r1, r2);
    double ts = ang(g), te = ts + ang(g);
    if (k % 5 == 0) {
      ts = 0.0;
      te = k2Pi;
    }
    double p[3] = {u(g), u(g), u(g)};
    if (k % 6 == 0) {  // on an axis line of the frame
      const double s = u(g);
      for (int i = 0; i < 3; ++i) p[i] = c[i] + s * (k % 12 == 0 ? x[i] : y[i]);
    }
    const double limit = k % 4 == 0 ? 1e50 : 0.5 + 3.0 * (k % 3);
    auto f = [&](double t, double* q, double* d) {
      for (int i = 0; i < 3; ++i) {
        q[i] = c[i] + a * std::cos(t) * x[i] + b * std::sin(t) * y[i];
        d[i] = -a * std::sin(t) * x[i] + b * std::cos(t) * y[i];
      }
    };
    const Ref ref = BruteForce(3, p, f, ts, te);
    double dist = 0.0, t = 0.0, xyz[3];
    ASSERT_EQ(ynpcR3(p, c, a, b, x, y, ts, te, limit, &dist, &t, xyz), 0);
    SCOPED_TRACE(k);
    if (ref.dist > limit + 1e-9) {
      EXPECT_EQ(dist, 1e50);
      continue;
    }
    EXPECT_NEAR(dist, ref.dist, 1e-6) << "t " << t << " ref " << ref.t << " ts " << ts << " te "
                                      << te;
    EXPECT_GE(t, ts - 1e-12);
    EXPECT_LE(t, te + 1e-12);
  }
}

TEST_F(NearestTest, MinorAxisPointStillComparesTheArcEnds) {
  // Nearer co-vertex (pi/2) outside the arc, farther one beyond the limit:
  // the arc end at 0.3 lies within the limit and is the answer.
  const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const double p[3] = {0, 0.5, 0};
  double dist = 0.0, t = 0.0, xyz[3];
  ASSERT_EQ(ynpcR3(p, c, 2.0, 1.0, x, y, -0.3, 0.3, 2.0, &dist, &t, xyz), 0);
  const double want = std::hypot(2 * std::cos(0.3), std::sin(0.3) - 0.5);
  EXPECT_NEAR(dist, want, 1e-12);
  EXPECT_NEAR(t, 0.3, 1e-12);
}

// ---------------------------------------------------------------------------
// Bezier segments
// ---------------------------------------------------------------------------

// Plain de Casteljau point and derivative of a segment of degree n.
void Casteljau(int n, const Vec& cp, double s, double* c, double* d) {
  double b[3 * 31];
  for (int i = 0; i < 3 * (n + 1); ++i) b[i] = cp[i];
  for (int r = 1; r <= n; ++r) {
    if (r == n)
      for (int j = 0; j < 3; ++j) d[j] = n * (b[3 + j] - b[j]);
    for (int i = 0; i + r <= n; ++i)
      for (int j = 0; j < 3; ++j) b[3 * i + j] = (1 - s) * b[3 * i + j] + s * b[3 * (i + 1) + j];
  }
  if (n == 0)
    for (int j = 0; j < 3; ++j) d[j] = 0.0;
  for (int j = 0; j < 3; ++j) c[j] = b[j];
}

TEST_F(NearestTest, BezierSegmentsUpToDegreeThirtyAgreeWithSampling) {
  std::mt19937 g(15);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 300; ++k) {
    const int ord = 1 + k % 30;
    Vec cp(3 * (ord + 1));
    for (int i = 0; i <= ord; ++i) {
      cp[3 * i] = static_cast<double>(i) / ord * 4.0 + 0.5 * u(g);
      cp[3 * i + 1] = u(g);
      cp[3 * i + 2] = 0.5 * u(g);
    }
    const double p[3] = {2.0 + 2.5 * u(g), 1.5 * u(g), u(g)};
    const int dim = k % 3 == 0 ? 2 : 3;
    const double lb = k % 4 == 0 ? 0.2 : 0.0, ub = k % 4 == 0 ? 0.7 : 1.0;
    auto f = [&](double s, double* c, double* d) { Casteljau(ord, cp, s, c, d); };
    const Ref ref = BruteForce(dim, p, f, lb, ub, 1500);
    double d2 = 0.0, s = -1.0;
    ASSERT_EQ(ynpcR14(dim, p, ord, cp.data(), lb, ub, 1e50, &d2, &s), 0);
    SCOPED_TRACE(::testing::Message() << "case " << k << " ord " << ord);
    EXPECT_NEAR(std::sqrt(d2), ref.dist, 1e-6) << "s " << s << " ref " << ref.t;
    double c[3], d[3];
    Casteljau(ord, cp, s, c, d);
    EXPECT_NEAR(DistTo(dim, c, p), std::sqrt(d2), 1e-6);
  }
}

TEST_F(NearestTest, BezierSegmentEdgeCases) {
  const Vec line = {0, 0, 0, 2, 0, 0};
  const double mid[3] = {1, 1, 0};
  double d2 = 0.0, s = 0.0;
  ASSERT_EQ(ynpcR14(3, mid, 1, line.data(), 0.0, 1.0, 1e50, &d2, &s), 0);
  EXPECT_NEAR(d2, 1.0, 1e-12);
  EXPECT_NEAR(s, 0.5, 1e-12);
  const double beyond[3] = {3, 0.5, 0};
  ASSERT_EQ(ynpcR14(3, beyond, 1, line.data(), 0.0, 1.0, 1e50, &d2, &s), 0);
  EXPECT_EQ(s, 1.0);  // exactly the end
  EXPECT_NEAR(d2, 1.25, 1e-12);
  const double on[3] = {0.7, 0, 0};
  ASSERT_EQ(ynpcR14(3, on, 1, line.data(), 0.0, 1.0, 1e50, &d2, &s), 0);
  EXPECT_GE(d2, 0.0);
  EXPECT_NEAR(d2, 0.0, 1e-15);
  // Beyond the limit by the control polygon: skipped, t = lb.
  const double far[3] = {1, 10, 0};
  s = 0.3;
  ASSERT_EQ(ynpcR14(3, far, 1, line.data(), 0.25, 1.0, 4.0, &d2, &s), 0);
  EXPECT_EQ(d2, 1e50);
  EXPECT_EQ(s, 0.25);
}

// ---------------------------------------------------------------------------
// Free curves
// ---------------------------------------------------------------------------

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

// A closed polygon around a circle (the last deg points repeat the first).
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

TEST_F(NearestTest, BezierSegmentedCubicsAgreeWithSampling) {
  std::mt19937 g(16);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int c = 0; c < 12; ++c) {
    const int deg = 1 + c % 3, nsgm = 1 + c % 6;
    const Vec cp = Wavy(g, nsgm * deg + 1, 1.0);
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = i * 0.7 + (i > 0 ? 0.2 * (i % 2) : 0.0);
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc00(3, deg, nsgm, cp.data(), brk.data(), 0, kTol, &crv), 0);
    Keep(crv);
    for (int k = 0; k < 25; ++k) {
      const double p[3] = {nsgm * deg * 0.5 + nsgm * deg * 0.7 * u(g), 1.5 * u(g), u(g)};
      SCOPED_TRACE(::testing::Message() << "curve " << c << " point " << k);
      ExpectGlobal(k % 2 ? 2 : 3, p, crv->bcrv_p, brk[0], brk[nsgm]);
    }
  }
}

TEST_F(NearestTest, PeriodicCubicNearTheSeam) {
  std::mt19937 g(17);
  std::uniform_real_distribution<double> u(-0.4, 0.4);
  const int nsgm = 6;
  Vec cp = Ring(g, 3 * nsgm, 1);
  // Tangent continuity at every joint including the seam.
  for (int s = 0; s < nsgm; ++s) {
    const int j = 3 * s, prev = (j + 3 * nsgm - 1) % (3 * nsgm), next = j + 1;
    for (int i = 0; i < 3; ++i) cp[3 * j + i] = 0.5 * (cp[3 * prev + i] + cp[3 * next + i]);
  }
  for (int i = 0; i < 3; ++i) cp[3 * 3 * nsgm + i] = cp[i];
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = i;
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, nsgm, cp.data(), brk.data(), 1, kTol, &crv), 0);
  Keep(crv);
  ASSERT_EQ(crv->bcrv_p->crv_exp_p->form, YPERIODIC);
  for (int k = 0; k < 40; ++k) {
    const double p[3] = {cp[0] * (1.0 + u(g)), cp[1] + u(g), u(g)};
    SCOPED_TRACE(k);
    ExpectGlobal(3, p, crv->bcrv_p, brk[0], brk[nsgm]);
    // From a start just before the seam, a local search may wrap to the
    // first segment; the parameter stays within half a period of it.
    double h[3], t = 0.0, d = 0.0;
    int hs = 0;
    ASSERT_EQ(ynpc11(3, p, crv->bcrv_p, nsgm - 0.1, kTol, h, &t, &d, &hs), 0);
    EXPECT_LE(std::fabs(t - (nsgm - 0.1)), nsgm / 2.0 + 1e-9);
    double v[3];
    ASSERT_EQ(yvcv00(crv->bcrv_p, t, 0, v), 0);
    EXPECT_NEAR(DistTo(3, v, p), d, 1e-9);
  }
}

TEST_F(NearestTest, LocalSearchOnCubicsWalksWhileTheDistanceFalls) {
  // Six cubic segments along the x axis (x = 3 t), a point over the fifth.
  Vec cp;
  for (int i = 0; i <= 18; ++i) cp.insert(cp.end(), {1.0 * i, 0.0, 0.0});
  const Vec brk = {0, 1, 2, 3, 4, 5, 6};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 6, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  const double p[3] = {13.5, 1.0, 0.0};
  double h[3], t = 0.0, d = 0.0;
  int hs = 1;
  ASSERT_EQ(ynpc11(3, p, crv->bcrv_p, 0.1, kTol, h, &t, &d, &hs), 0);
  EXPECT_NEAR(t, 4.5, 1e-9);
  EXPECT_NEAR(d, 1.0, 1e-12);
  EXPECT_EQ(hs, 0);
  // Walking backwards from the last segment, and beyond the start.
  const double q[3] = {-2.0, 1.0, 0.0};
  ASSERT_EQ(ynpc11(3, q, crv->bcrv_p, 5.9, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 0.0);
  EXPECT_NEAR(d, std::sqrt(5.0), 1e-12);
  EXPECT_EQ(hs, 1);
  // A coordinate of 1e20 or more: the start, without search.
  const double far[3] = {1e20, 0.0, 0.0};
  ASSERT_EQ(ynpc10(3, far, crv->bcrv_p, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 0.0);
}

struct GeneralCase {
  const char* name;
  int deg;
  IVec mult;     // per break; ends deg + 1
  bool rational;
};

TEST_F(NearestTest, GeneralFreeCurvesAgreeWithSampling) {
  const GeneralCase cases[] = {
      {"degree 4 uniform", 4, {5, 1, 1, 1, 5}, false},
      {"degree 5 mixed", 5, {6, 2, 1, 3, 6}, false},
      {"degree 7 simple knots", 7, {8, 1, 1, 1, 1, 8}, false},
      {"degree 4 Bezier", 4, {5, 4, 4, 5}, false},
      {"rational cubic", 3, {4, 1, 2, 4}, true},
      {"rational quadratic", 2, {3, 1, 1, 3}, true},
      {"rational Bezier cubic", 3, {4, 3, 3, 4}, true},
      {"degree 12 Bezier", 12, {13, 12, 13}, false},
      {"degree 30 Bezier", 30, {31, 30, 31}, false},
  };
  std::mt19937 g(18);
  std::uniform_real_distribution<double> u(-1.0, 1.0), w(0.5, 2.0);
  for (const GeneralCase& c : cases) {
    const int nsgm = static_cast<int>(c.mult.size()) - 1;
    int sum = 0;
    for (int i = 1; i < nsgm; ++i) sum += c.mult[i];
    const int ncp = sum + c.deg + 1;
    const Vec cp = Wavy(g, ncp, 0.8);
    Vec brk(nsgm + 1);
    for (int i = 0; i <= nsgm; ++i) brk[i] = i + 0.3 * (i % 2) * (i < nsgm);
    Vec wt(ncp);
    for (double& x : wt) x = w(g);
    YCrv* crv = nullptr;
    if (c.rational) {
      ASSERT_EQ(ygfc02(3, c.deg, nsgm, brk.data(), c.mult.data(), ncp, cp.data(), wt.data(), 0,
                       kTol, &crv),
                0);
    } else {
      ASSERT_EQ(ygfc01(3, c.deg, nsgm, brk.data(), c.mult.data(), ncp, cp.data(), 0, kTol, &crv),
                0);
    }
    Keep(crv);
    for (int k = 0; k < 30; ++k) {
      const double p[3] = {0.4 * ncp + 0.5 * ncp * u(g), 1.5 * u(g), u(g)};
      SCOPED_TRACE(::testing::Message() << c.name << " point " << k);
      ExpectGlobal(k % 2 ? 2 : 3, p, crv->bcrv_p, brk[0], brk[nsgm], 1e-6);
    }
  }
}

TEST_F(NearestTest, PeriodicGeneralCurveAndLocalStart) {
  std::mt19937 g(19);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  const int deg = 4, nsgm = 8;
  const Vec cp = Ring(g, nsgm, deg);
  Vec brk(nsgm + 1);
  for (int i = 0; i <= nsgm; ++i) brk[i] = 0.5 * i;
  const IVec mult(nsgm + 1, 1);
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc01(3, deg, nsgm, brk.data(), mult.data(), nsgm + deg, cp.data(), 1, kTol, &crv),
            0);
  Keep(crv);
  ASSERT_EQ(crv->bcrv_p->crv_exp_p->form, YPERIODIC);
  for (int k = 0; k < 40; ++k) {
    const double a = (k % 2 ? 0.0 : kPi) + u(g);
    const double p[3] = {3.5 * std::cos(a), 3.5 * std::sin(a), u(g)};
    SCOPED_TRACE(k);
    ExpectGlobal(3, p, crv->bcrv_p, brk[0], brk[nsgm], 1e-6);
    // A start one period beyond the range: folded, and the answer lies
    // within half a period of the folded start.
    const double it = 0.1 + (brk[nsgm] - brk[0]);
    double h[3], t = 0.0, d = 0.0;
    int hs = 0;
    ASSERT_EQ(ynpc11(3, p, crv->bcrv_p, it, kTol, h, &t, &d, &hs), 0);
    EXPECT_LE(std::fabs(t - 0.1), 2.0 + 1e-9);
  }
}

TEST_F(NearestTest, LargeCurvesFreeEveryWorkArea) {
  std::mt19937 g(20);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  struct Big {
    const char* name;
    int deg;
    int nsgm;
  } bigs[] = {{"12 segments", 4, 12}, {"degree 11", 11, 2}, {"degree 12, 14 segments", 12, 14}};
  for (const Big& b : bigs) {
    IVec mult(b.nsgm + 1, 1);
    mult[0] = mult[b.nsgm] = b.deg + 1;
    const int ncp = b.nsgm - 1 + b.deg + 1;
    const Vec cp = Wavy(g, ncp, 0.8);
    Vec brk(b.nsgm + 1);
    for (int i = 0; i <= b.nsgm; ++i) brk[i] = i;
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc01(3, b.deg, b.nsgm, brk.data(), mult.data(), ncp, cp.data(), 0, kTol, &crv),
              0);
    Keep(crv);
    const wmtest::Usage before = wmtest::ReportOf(wmcomn_.uid);
    for (int k = 0; k < 10; ++k) {
      const double p[3] = {0.4 * ncp + 0.5 * ncp * u(g), 1.5 * u(g), u(g)};
      SCOPED_TRACE(::testing::Message() << b.name << " point " << k);
      ExpectGlobal(3, p, crv->bcrv_p, brk[0], brk[b.nsgm], 1e-6);
      double h[3], t = 0.0, d = 0.0;
      int hs = 0;
      ASSERT_EQ(ynpc11(3, p, crv->bcrv_p, 1.5, kTol, h, &t, &d, &hs), 0);
    }
    const wmtest::Usage after = wmtest::ReportOf(wmcomn_.uid);
    EXPECT_EQ(after.areas, before.areas) << b.name;
    EXPECT_EQ(after.pages, before.pages) << b.name;
  }
}

TEST_F(NearestTest, APointOnABreakIsAnsweredThere) {
  std::mt19937 g(21);
  const IVec mult = {5, 1, 1, 5};
  const Vec cp = Wavy(g, 7, 1.0);
  const Vec brk = {0, 1, 2, 3};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc01(3, 4, 3, brk.data(), mult.data(), 7, cp.data(), 0, kTol, &crv), 0);
  Keep(crv);
  double v[3];
  ASSERT_EQ(yvcv00(crv->bcrv_p, 2.0, 0, v), 0);
  double h[3], t = 0.0, d = 1.0;
  int hs = 1;
  ASSERT_EQ(ynpc10(3, v, crv->bcrv_p, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 2.0);
  EXPECT_NEAR(d, 0.0, 1e-12);
  EXPECT_EQ(hs, 0);
  // A point beyond the end of an open curve: the end, not a foot.
  double e[6];
  ASSERT_EQ(yvcv00(crv->bcrv_p, 3.0, 1, e), 0);
  const double out[3] = {e[0] + e[3], e[1] + e[4], e[2] + e[5]};
  ASSERT_EQ(ynpc10(3, out, crv->bcrv_p, kTol, h, &t, &d, &hs), 0);
  EXPECT_EQ(t, 3.0);
  EXPECT_EQ(hs, 1);
}

}  // namespace

namespace {

// The walk's placement of a step on an open curve of three quartic spans.
class WalkTest : public NearestTest {
 protected:
  void SetUp() override {
    NearestTest::SetUp();
    std::mt19937 g(22);
    const IVec mult = {5, 1, 1, 5};
    cp_ = Wavy(g, 7, 1.0);
    const Vec brk = {0, 1, 2, 3};
    ASSERT_EQ(ygfc01(3, 4, 3, brk.data(), mult.data(), 7, cp_.data(), 0, kTol, &crv_), 0);
    Keep(crv_);
    work_.eval = eval_;
    work_.pkt = nullptr;
  }
  const YCrvExp* E() const { return crv_->bcrv_p->crv_exp_p; }
  YCrv* crv_ = nullptr;
  Vec cp_;
  double eval_[64] = {};
  YnpcWork work_{};
};

TEST_F(WalkTest, StepPlacementStatuses) {
  const double p[3] = {1, 0, 0};
  struct Case {
    const char* name;
    double t_in;
    int seg_in;
    double delta;
    int range_flag;
    int exp_flag;
    std::int32_t hist[3];
    int status;
    int seg;
    double t;
  } cases[] = {
      {"same segment", 1.2, 2, 0.3, 0, 1, {0, 0, 0}, 0, 2, 1.5},
      {"next segment", 1.2, 2, 1.0, 0, 1, {0, 0, 0}, 1, 3, 2.2},
      {"searched segment", 1.2, 2, 1.0, 0, 1, {0, 0, 1}, 2, 3, 2.2},
      {"end, no extension", 2.5, 3, 1.0, 0, 1, {0, 0, 0}, 3, 3, 3.0},
      {"end, extension", 2.5, 3, 1.0, 0, 0, {0, 0, 0}, 0, 3, 3.5},
      {"below the start", 0.5, 1, -1.0, 0, 1, {0, 0, 0}, 3, 1, 0.0},
      {"out of range", 1.2, 2, 0.5, 1, 1, {0, 0, 0}, 4, 2, 1.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double tn = -1.0;
    int sn = -1;
    const int st = ynpcFx2(3, p, E(), c.t_in, c.seg_in, c.delta, c.range_flag, 1.0, 1.5,
                           c.exp_flag, c.hist, kTol, &tn, &sn, &work_);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(sn, c.seg);
    EXPECT_NEAR(tn, c.t, 1e-12);
  }
}

TEST_F(WalkTest, BreakPointOnTheCurveIsTheInitialAnswer) {
  double v[3];
  ASSERT_EQ(yvcv00(crv_->bcrv_p, 2.0, 0, v), 0);
  int seg = 0, knot = 0;
  double h[3], t = 0.0, d = 1.0, dv[3];
  ASSERT_EQ(ynpcEx1(3, v, E(), kTol, 1e-6, &seg, &knot, h, &t, &d, dv, &work_), 1);
  EXPECT_EQ(seg, 2);  // the segment that ends there
  EXPECT_EQ(t, 2.0);
  EXPECT_NEAR(d, 0.0, 1e-12);
  // Off the curve: a start segment only.
  const double off[3] = {v[0], v[1] + 5.0, v[2]};
  ASSERT_EQ(ynpcEx1(3, off, E(), kTol, 1e-6, &seg, &knot, h, &t, &d, dv, &work_), 0);
  EXPECT_TRUE(seg == 2 || seg == 3);
}

}  // namespace
