// Nearest point on whole surfaces of revolution through the base-surface
// entries: torus, sphere turned from a semicircle (poles), annulus and
// hyperboloid turned from lines, and surfaces turned from free curves,
// against a brute-force search written here (dense samples over the
// generatrix parameter of the distance to the circle each generatrix point
// describes, refined by Newton steps), and the sphere also against its
// closed form. Also the
// calculation range, points on the axis, starts and the planarity test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-9};

class RevolvedDispatchTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

// ---- Plain reference geometry ----

V3 Rotate(const V3& p, const V3& o, const V3& k, double a) {
  const V3 d{p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  const double c = std::cos(a), s = std::sin(a), kd = k[0] * d[0] + k[1] * d[1] + k[2] * d[2];
  const V3 kx{k[1] * d[2] - k[2] * d[1], k[2] * d[0] - k[0] * d[2], k[0] * d[1] - k[1] * d[0]};
  V3 r;
  for (int i = 0; i < 3; ++i) r[i] = o[i] + c * d[i] + s * kx[i] + (1 - c) * kd * k[i];
  return r;
}

double Dist(const V3& a, const V3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Bernstein form of one segment of degree n with optional weights.
V3 Bernstein(int n, const double* cp, const double* w, double s) {
  double b[8];
  for (int k = 0; k <= n; ++k) {
    double c = 1.0;
    for (int j = 0; j < k; ++j) c = c * (n - j) / (j + 1);
    b[k] = c * std::pow(s, k) * std::pow(1 - s, n - k);
  }
  V3 p{0, 0, 0};
  double sw = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double wk = w != nullptr ? w[k] : 1.0;
    sw += b[k] * wk;
    for (int i = 0; i < 3; ++i) p[i] += b[k] * wk * cp[3 * k + i];
  }
  for (int i = 0; i < 3; ++i) p[i] /= sw;
  return p;
}

// A surface of revolution held by the test: records on the stack (or a
// curve made by a maker), the reference generatrix and its v window.
struct Rev {
  std::string name;
  YaPrmRange rng{YALL, -1e50, 1e50};
  YCrv crv{};
  YBcrv bc{};
  YLinAtr lin{};
  YCirAtr cir{};
  YPoleInf pole{};
  YRvlAtr atr{};
  YBsrf bsrf{};
  YCrv* made = nullptr;           // a free curve from a maker
  std::function<V3(double)> gen;  // C(v)
  double vlo = 0, vhi = 0;
  V3 o{0, 0, 0}, k{0, 0, 1};
  int sense = 1;

  Rev() = default;
  Rev(const Rev&) = delete;
  ~Rev() {
    if (made != nullptr) WmFreeCvC(made);
  }
  void Finish(const YCrv* c, YeRlflag rl = YRIGHT) {
    atr.rlflag = rl;
    sense = rl == YRIGHT ? 1 : -1;
    atr.crv_p = const_cast<YCrv*>(c);
    for (int i = 0; i < 3; ++i) {
      atr.pnt[i] = o[i];
      atr.rev_vec[i] = k[i];
    }
    bsrf = YBsrf{YBREVOLUTION, &atr, YRADEXP, nullptr};
  }
  void Line(const V3& p, const V3& d) {
    for (int i = 0; i < 3; ++i) {
      lin.pnt[i] = p[i];
      lin.drc_vec[i] = d[i];
    }
    bc = YBcrv{YBLINE, 3, &lin, YPRMEXP, nullptr};
    crv = YCrv{&bc, YINFLIN, &rng, YNEFFECT, {}, nullptr};
    gen = [p, d](double t) { return V3{p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]}; };
    Finish(&crv);
  }
  void Circle(const V3& c, const V3& x, const V3& y, double r, YeRlflag rl = YRIGHT) {
    for (int i = 0; i < 3; ++i) {
      cir.center[i] = c[i];
      cir.base_x[i] = x[i];
      cir.base_y[i] = y[i];
    }
    cir.radius = r;
    bc = YBcrv{YBCIRCLE, 3, &cir, YRADEXP, nullptr};
    crv = YCrv{&bc, rng.range_flag == YALL ? YCIRCLE : YCRCARC, &rng, YNEFFECT, {}, nullptr};
    gen = [c, x, y, r](double t) {
      V3 p;
      for (int i = 0; i < 3; ++i) p[i] = c[i] + r * (std::cos(t) * x[i] + std::sin(t) * y[i]);
      return p;
    };
    Finish(&crv, rl);
  }
  V3 At(double u, double v) const { return Rotate(gen(v), o, k, sense * u); }
};

// Squared distance from p to the circle that the generatrix point at v
// describes about the axis: (radius - r)^2 + (height - h)^2 with r and h
// those of p.
double Meridian(const Rev& s, const V3& p, double v) {
  auto split = [&](const V3& q, double* rad, double* hgt) {
    const V3 d{q[0] - s.o[0], q[1] - s.o[1], q[2] - s.o[2]};
    *hgt = d[0] * s.k[0] + d[1] * s.k[1] + d[2] * s.k[2];
    *rad = std::sqrt(std::fmax(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - *hgt * *hgt));
  };
  double r0, h0, r, h;
  split(p, &r0, &h0);
  split(s.gen(v), &r, &h);
  return (r - r0) * (r - r0) + (h - h0) * (h - h0);
}

// Brute force: the distance from p to the surface is the least distance to
// the circles of the generatrix points. The best of 6000 samples over the v
// window, refined by Newton steps on the derivative (finite differences)
// kept inside the bracket of the neighbouring samples, bisecting when a
// step leaves it.
double Brute(const Rev& s, const V3& p) {
  const int n = 6000;
  int best = 0;
  double bf = 1e300;
  for (int i = 0; i <= n; ++i) {
    const double f = Meridian(s, p, s.vlo + (s.vhi - s.vlo) * i / n);
    if (f < bf) {
      bf = f;
      best = i;
    }
  }
  double lo = s.vlo + (s.vhi - s.vlo) * std::max(0, best - 1) / n;
  double hi = s.vlo + (s.vhi - s.vlo) * std::min(n, best + 1) / n;
  const double h = 1e-6;
  auto d1 = [&](double v) { return (Meridian(s, p, v + h) - Meridian(s, p, v - h)) / (2 * h); };
  double v = s.vlo + (s.vhi - s.vlo) * best / n;
  for (int it = 0; it < 100 && hi - lo > 1e-14; ++it) {
    const double g = d1(v);
    const double gg =
        (Meridian(s, p, v + h) - 2 * Meridian(s, p, v) + Meridian(s, p, v - h)) / (h * h);
    if (g > 0) hi = v;
    else lo = v;
    double nv = gg > 0 ? v - g / gg : 0.5 * (lo + hi);
    if (!(nv > lo && nv < hi)) nv = 0.5 * (lo + hi);
    if (std::fabs(nv - v) < 1e-15) break;
    v = nv;
    bf = std::fmin(bf, Meridian(s, p, v));
  }
  return std::sqrt(bf);
}

// Random points around the surface; each must meet the brute force, and the
// point returned must be the surface point at the parameters returned.
void ExpectAgrees(const Rev& s, const V3& lo, const V3& hi, int n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> c(0.0, 1.0);
  for (int i = 0; i < n; ++i) {
    V3 p;
    for (int j = 0; j < 3; ++j) p[j] = lo[j] + (hi[j] - lo[j]) * c(g);
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    ASSERT_GE(ynps10(p.data(), &s.bsrf, kTol, hp, huv, &hd, &hs), 0) << s.name << " " << i;
    EXPECT_NEAR(hd, Brute(s, p), 1e-7) << s.name << " point " << i;
    EXPECT_LT(Dist(s.At(huv[0], huv[1]), V3{hp[0], hp[1], hp[2]}), 1e-9) << s.name << " " << i;
    EXPECT_GE(huv[0], 0.0) << s.name;
    EXPECT_LE(huv[0], k2Pi) << s.name;
  }
}

TEST_F(RevolvedDispatchTest, TorusAgreesWithBruteForceInBothSenses) {
  for (YeRlflag rl : {YRIGHT, YLEFT}) {
    Rev t;
    t.name = rl == YRIGHT ? "torus right" : "torus left";
    t.o = {0.5, -0.5, 1.0};
    t.Circle({3.5, -0.5, 1.0}, {1, 0, 0}, {0, 0, 1}, 1.0, rl);
    t.vlo = 0;
    t.vhi = k2Pi;
    ExpectAgrees(t, {-4, -5, -1}, {5, 4, 3}, 40, 7 + rl);
  }
}

// A sphere as the revolution of a semicircle from the south pole (t = 0) to
// the north pole (t = pi) with both degenerate points recorded.
void MakeSphere(Rev& s) {
  s.name = "sphere";
  s.rng = YaPrmRange{YBND, 0.0, kPi};
  s.Circle({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 2.0);
  s.pole.poleu = YNONE;
  s.pole.polev = YB;
  s.pole.str_polev_par = 0.0;
  s.pole.end_polev_par = kPi;
  s.pole.str_polev_xyz[2] = -2.0;
  s.pole.end_polev_xyz[2] = 2.0;
  s.atr.pole_inf_p = &s.pole;
  s.vlo = 0.0;
  s.vhi = kPi;
}

TEST_F(RevolvedDispatchTest, SphereAgreesWithBruteForceNearThePoles) {
  Rev s;
  MakeSphere(s);
  ExpectAgrees(s, {-3, -3, -3}, {3, 3, 3}, 30, 21);
  std::mt19937 g(24);
  std::uniform_real_distribution<double> c(-1e-3, 1e-3), z(1.0, 3.0);
  for (int i = 0; i < 20; ++i) {
    const double p[3] = {c(g), c(g), (i % 2 ? 1 : -1) * z(g)};
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    ASSERT_GE(ynps10(p, &s.bsrf, kTol, hp, huv, &hd, &hs), 0);
    EXPECT_NEAR(hd, std::fabs(std::hypot(p[0], p[1], p[2]) - 2.0), 1e-10) << i;
  }
  // Close to the axis beside either pole, and beside the axis inside.
  ExpectAgrees(s, {-1e-3, -1e-3, 1.9}, {1e-3, 1e-3, 2.5}, 10, 22);
  ExpectAgrees(s, {-1e-3, -1e-3, -2.5}, {1e-3, 1e-3, -1.9}, 10, 23);
}

TEST_F(RevolvedDispatchTest, SpherePointsOnTheAxis) {
  Rev s;
  MakeSphere(s);
  struct Case {
    const char* name;
    double z;
    int status;
    double v, dist;
  };
  // At a pole within tol[0] the angle does not matter (status 0); farther
  // along the axis it is undetermined (status 1) and the pole is nearest.
  const Case cases[] = {
      {"north pole", 2.0, 0, kPi, 0.0},        {"just off north", 2.0 + 5e-7, 0, kPi, 5e-7},
      {"above north", 5.0, 1, kPi, 3.0},       {"south pole", -2.0, 0, 0.0, 0.0},
      {"below south", -4.0, 1, 0.0, 2.0},      {"inside, above centre", 0.5, 1, kPi, 1.5},
  };
  for (const Case& c : cases) {
    const double p[3] = {0, 0, c.z};
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    EXPECT_EQ(ynps10(p, &s.bsrf, kTol, hp, huv, &hd, &hs), c.status) << c.name;
    EXPECT_EQ(huv[0], 0.0) << c.name;
    EXPECT_NEAR(huv[1], c.v, 1e-9) << c.name;
    EXPECT_NEAR(hd, c.dist, 1e-9) << c.name;
  }
  // From a start the angle stays that of the start.
  const double p[3] = {0, 0, 5.0}, iuv[2] = {1.3, 2.0};
  double hp[3], huv[2], hd = 0;
  int hs = -1;
  EXPECT_EQ(ynps11(p, &s.bsrf, iuv, kTol, hp, huv, &hd, &hs), 1);
  EXPECT_EQ(huv[0], 1.3);
  EXPECT_NEAR(huv[1], kPi, 1e-9);
}

TEST_F(RevolvedDispatchTest, AnnulusAndHyperboloidAgreeWithBruteForce) {
  const double s = std::sqrt(0.5);
  {
    // A line normal to the axis at distance 1 from it: the plane z = 0.3
    // without the unit disc about the axis.
    Rev a;
    a.name = "annulus";
    a.Line({-0.4, 1.0, 0.3}, {1, 0, 0});
    a.vlo = -12;
    a.vhi = 12;
    ExpectAgrees(a, {-4, -4, -2}, {4, 4, 2}, 30, 31);
    ExpectAgrees(a, {-0.8, -0.8, -1}, {0.8, 0.8, 1}, 15, 32);
  }
  {
    Rev h;
    h.name = "hyperboloid";
    h.o = {1, 2, -1};
    h.k = {0, s, s};
    h.Line({2.5, 2, -1}, {0, s, -s});
    h.vlo = -12;
    h.vhi = 12;
    ExpectAgrees(h, {-3, -1, -4}, {5, 5, 2}, 30, 33);
  }
}

// Two twisted cubic segments over breaks 0, 1, 3.
const double kBrk[3] = {0.0, 1.0, 3.0};
const double kCp[21] = {1.0, 0.0, -2.0, 2.0, 0.5, -1.0, 2.5, -0.5, 0.0, 2.0, 0.3, 1.0,
                        1.5, 1.1, 2.0,  1.0, 0.2, 2.5, 0.8, 0.6, 3.0};

TEST_F(RevolvedDispatchTest, FreeCurveRevolutionsAgreeWithBruteForce) {
  {
    Rev f;
    f.name = "Bezier generatrix";
    ASSERT_EQ(ygfc00(3, 3, 2, kCp, kBrk, 0, kTol, &f.made), 0);
    f.gen = [](double t) {
      const int seg = t < 1.0 ? 0 : 1;
      return Bernstein(3, kCp + 9 * seg, nullptr, (t - kBrk[seg]) / (kBrk[seg + 1] - kBrk[seg]));
    };
    f.Finish(f.made);
    f.vlo = 0;
    f.vhi = 3;
    ExpectAgrees(f, {-3, -3, -3}, {3, 3, 4}, 30, 41);
  }
}

// A rational cubic in the half plane y = 0, x > 0 of the axis: the planar
// road, in both senses. It reduces the surface to one nearest-point query
// on the generatrix from the point turned into that half plane: checked
// against that query run here on the turned point, and the distance against
// brute force at every point.
TEST_F(RevolvedDispatchTest, PlanarFreeGeneratrixReducesToTheCurveQuery) {
  static const double cp[12] = {1.0, 0, -1.0, 3.0, 0, -0.5, 0.5, 0, 1.0, 2.0, 0, 2.0};
  static const double w[4] = {1.0, 0.5, 2.0, 1.0};
  const double brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {4, 4};
  for (YeRlflag rl : {YRIGHT, YLEFT}) {
    Rev f;
    f.name = rl == YRIGHT ? "rational right" : "rational left";
    ASSERT_EQ(ygfc02(3, 3, 1, brk, mult, 4, cp, w, 0, kTol, &f.made), 0);
    f.gen = [](double t) { return Bernstein(3, cp, w, t); };
    f.Finish(f.made, rl);
    f.vlo = 0;
    f.vhi = 1;
    int flag = -1;
    ASSERT_EQ(ynpsE0(f.made->bcrv_p, f.atr.pnt, f.atr.rev_vec, kTol, &flag), 0);
    EXPECT_EQ(flag, 0);
    std::mt19937 g(42 + rl);
    std::uniform_real_distribution<double> c(-3.0, 3.0);
    for (int i = 0; i < 40; ++i) {
      const V3 p{c(g), c(g), c(g)};
      double hp[3], huv[2], hd = 0;
      int hs = -1;
      ASSERT_GE(ynps10(p.data(), &f.bsrf, kTol, hp, huv, &hd, &hs), 0) << f.name << " " << i;
      EXPECT_LT(Dist(f.At(huv[0], huv[1]), V3{hp[0], hp[1], hp[2]}), 1e-9) << f.name << " " << i;
      // The point turned into the generatrix's half plane, by its polar angle.
      const V3 q{std::hypot(p[0], p[1]), 0.0, p[2]};
      YHead* h = nullptr;
      double cd = 0;
      int cs = 0;
      ASSERT_EQ(ynpc00(3, q.data(), f.made, kTol, &cd, &cs, &h), 0);
      const double ct = static_cast<const YPcData*>(h->common_p->start_chain_p->data_p_p)->t;
      WmFreeCn(h);
      EXPECT_NEAR(huv[1], ct, 1e-9) << f.name << " " << i;
      EXPECT_NEAR(hd, cd, 1e-9) << f.name << " " << i;
      EXPECT_NEAR(hd, Brute(f, p), 1e-7) << f.name << " " << i;
    }
    // On the axis the angle is undetermined: status 1 at angle 0, and the
    // nearest generatrix point from the point itself.
    const double a[3] = {0, 0, 0.5};
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    EXPECT_EQ(ynps10(a, &f.bsrf, kTol, hp, huv, &hd, &hs), 1) << f.name;
    EXPECT_NEAR(std::cos(huv[0]), 1.0, 1e-15) << f.name;
    EXPECT_NEAR(hd, Brute(f, V3{a[0], a[1], a[2]}), 1e-7) << f.name;
  }
}

TEST_F(RevolvedDispatchTest, StartKeepsTheAngleNearIt) {
  Rev t;
  t.name = "torus";
  t.Circle({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
  t.vlo = 0;
  t.vhi = k2Pi;
  // A point at angle 0.1 about the axis: from a start at 6.2 the answer is
  // 0.1 + 2 pi; from a start at 0.3 it is 0.1; globally 0.1.
  const V3 p = Rotate({4.5, 0, 0.4}, t.o, t.k, 0.1);
  struct Case {
    double iu, u;
  };
  for (const Case& c : {Case{6.2, 0.1 + k2Pi}, Case{0.3, 0.1}, Case{-3.5, 0.1 - k2Pi}}) {
    const double iuv[2] = {c.iu, 0.2};
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    ASSERT_EQ(ynps11(p.data(), &t.bsrf, iuv, kTol, hp, huv, &hd, &hs), 0);
    EXPECT_NEAR(huv[0], c.u, 1e-10) << c.iu;
    EXPECT_NEAR(hd, Brute(t, p), 1e-7);
  }
  double hp[3], huv[2], hd = 0;
  int hs = -1;
  ASSERT_EQ(ynps10(p.data(), &t.bsrf, kTol, hp, huv, &hd, &hs), 0);
  EXPECT_NEAR(huv[0], 0.1, 1e-10);
}

TEST_F(RevolvedDispatchTest, CalculationRangeFromTheDegeneratePoints) {
  Rev s;
  s.rng = YaPrmRange{YBND, 0.5, 1.5};
  s.Circle({2, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
  YaPrmRange r{};
  EXPECT_EQ(ynpsP12_01(&s.atr, &r), 0);
  EXPECT_EQ(r.range_flag, YALL);
  EXPECT_EQ(r.ts, -1e50);
  EXPECT_EQ(r.te, 1e50);
  s.atr.pole_inf_p = &s.pole;
  s.pole.polev = YNONE;
  EXPECT_EQ(ynpsP12_01(&s.atr, &r), 0);
  EXPECT_EQ(r.range_flag, YALL);
  s.pole.str_polev_par = 0.25;
  s.pole.end_polev_par = 2.0;
  s.pole.polev = YS;
  ynpsP12_01(&s.atr, &r);
  EXPECT_EQ(r.range_flag, YLBND);
  EXPECT_EQ(r.ts, 0.25);
  EXPECT_EQ(r.te, 1e50);
  s.pole.polev = YE;
  ynpsP12_01(&s.atr, &r);
  EXPECT_EQ(r.range_flag, YUBND);
  EXPECT_EQ(r.ts, -1e50);
  EXPECT_EQ(r.te, 2.0);
  // Both ends on a periodic generatrix: the range follows the middle of
  // the generatrix's own range when that lies one period beyond.
  s.pole.polev = YB;
  struct Case {
    const char* name;
    double own_ts, own_te, ts, te;
  };
  const Case cases[] = {
      {"same period", 0.5, 1.5, 0.25, 2.0},
      {"one period up", 0.5 + k2Pi, 1.5 + k2Pi, 0.25 + k2Pi, 2.0 + k2Pi},
      {"one period down", 0.5 - k2Pi, 1.5 - k2Pi, 0.25 - k2Pi, 2.0 - k2Pi},
      {"two periods up", 0.5 + 2 * k2Pi, 1.5 + 2 * k2Pi, 0.25, 2.0},
  };
  for (const Case& c : cases) {
    s.rng.ts = c.own_ts;
    s.rng.te = c.own_te;
    ynpsP12_01(&s.atr, &r);
    EXPECT_EQ(r.range_flag, YBND) << c.name;
    EXPECT_NEAR(r.ts, c.ts, 1e-12) << c.name;
    EXPECT_NEAR(r.te, c.te, 1e-12) << c.name;
  }
  // A generatrix range that is not bounded leaves the pole parameters.
  s.rng = YaPrmRange{YALL, 0.0, 0.0};
  ynpsP12_01(&s.atr, &r);
  EXPECT_EQ(r.ts, 0.25);
  EXPECT_EQ(r.te, 2.0);
}

TEST_F(RevolvedDispatchTest, PointOnTheAxisOfARing) {
  // A circle about the axis itself, seen from a point on the axis: every
  // circle point is as near, so v is undetermined too (2, or 3 with a
  // start, which then gives both parameters).
  Rev s;
  s.Circle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2.0);
  const double p[3] = {0, 0, 3}, iuv[2] = {0.7, 1.9};
  double uv[2] = {9, 9};
  EXPECT_EQ(ynpsP12(p, &s.bsrf, 0, iuv, kTol, uv), 2);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_EQ(ynpsP12(p, &s.bsrf, 1, iuv, kTol, uv), 3);
  EXPECT_EQ(uv[0], 0.7);
  EXPECT_EQ(uv[1], 1.9);
  // ynpsP12_02 leaves points off the axis alone.
  const double off[3] = {1e-3, 0, 3};
  uv[0] = uv[1] = 9;
  YaPrmRange all{YALL, -1e50, 1e50};
  EXPECT_EQ(ynpsP12_02(off, s.atr.pnt, s.atr.rev_vec, &s.bc, &all, kTol, uv), 0);
  EXPECT_EQ(uv[0], 9.0);
  // A torus seen from its axis: v determined, the angle not.
  Rev t;
  t.Circle({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
  const double q[3] = {0, 0, 0.5};
  EXPECT_EQ(ynpsP12(q, &t.bsrf, 0, iuv, kTol, uv), 1);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_NEAR(uv[1], std::atan2(0.5, -3.0), 1e-9);
  EXPECT_EQ(ynpsP12(q, &t.bsrf, 1, iuv, kTol, uv), 1);
  EXPECT_EQ(uv[0], 0.7);
}

TEST_F(RevolvedDispatchTest, PlanarityOfAFreeGeneratrix) {
  const double o[3] = {0, 0, 0}, k[3] = {0, 0, 1};
  const double brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {3, 3};
  const double w[3] = {1.0, 0.7, 1.0};
  struct Case {
    const char* name;
    double cp[9];
    int flag;
  };
  const Case cases[] = {
      {"in a plane through the axis", {1, 1, 0, 2, 2, 1, 0.5, 0.5, 2}, 0},
      {"just inside 1e-6", {1, 1 + 0.9e-6 * std::sqrt(2.0), 0, 2, 2, 1, 0.5, 0.5, 2}, 0},
      {"one point 1e-6 off", {1, 1 + 1.1e-6 * std::sqrt(2.0), 0, 2, 2, 1, 0.5, 0.5, 2}, 1},
      {"on the axis", {0, 0, 0, 0, 0, 1, 0, 0, 2}, 0},
  };
  for (const Case& c : cases) {
    YCrv* crv = nullptr;
    ASSERT_EQ(ygfc02(3, 2, 1, brk, mult, 3, c.cp, w, 0, kTol, &crv), 0) << c.name;
    int flag = -1;
    EXPECT_EQ(ynpsE0(crv->bcrv_p, o, k, kTol, &flag), 0) << c.name;
    EXPECT_EQ(flag, c.flag) << c.name;
    WmFreeCvC(crv);
  }
  YLinAtr l{{1, 0, 0}, {0, 0, 1}};
  YBcrv line{YBLINE, 3, &l, YPRMEXP, nullptr};
  int flag = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ynpsE0(&line, o, k, kTol, &flag), -1);
  testing::internal::GetCapturedStdout();
}

// An unsupported generatrix kind fails; a twisted rational one goes to the
// area-division search, globally and from a start (whose turn it keeps).
TEST_F(RevolvedDispatchTest, UnsupportedGeneratrixAndTheTwistedRoad) {
  Rev s;
  s.Circle({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
  s.bc.ctyp = static_cast<YeCtyp>(5);
  const double p[3] = {1, 1, 1}, iuv[2] = {0, 0};
  double uv[2];
  testing::internal::CaptureStdout();
  EXPECT_EQ(ynpsP12(p, &s.bsrf, 0, iuv, kTol, uv), -50);
  const double on_axis[3] = {0, 0, 1};
  EXPECT_EQ(ynpsP12(on_axis, &s.bsrf, 1, iuv, kTol, uv), -50);
  testing::internal::GetCapturedStdout();
  // A twisted rational generatrix goes to the area-division search.
  const double cp[9] = {1, 0, 0, 2, 1, 1, 1, 0, 2};
  const double w[3] = {1.0, 0.7, 1.0}, brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {3, 3};
  Rev f;
  ASSERT_EQ(ygfc02(3, 2, 1, brk, mult, 3, cp, w, 0, kTol, &f.made), 0);
  f.Finish(f.made);
  f.gen = [cp, w](double t) { return Bernstein(2, cp, w, t); };
  f.vlo = 0;
  f.vhi = 1;
  int flag = -1;
  ASSERT_EQ(ynpsE0(f.made->bcrv_p, f.atr.pnt, f.atr.rev_vec, kTol, &flag), 0);
  EXPECT_EQ(flag, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ynpsP12(p, &f.bsrf, 0, iuv, kTol, uv), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  const double b = Brute(f, V3{p[0], p[1], p[2]});
  EXPECT_NEAR(Dist(f.At(uv[0], uv[1]), V3{p[0], p[1], p[2]}), b, 1e-7);
  const double start[2] = {uv[0] + k2Pi + 0.1, uv[1]};
  double suv[2];
  EXPECT_EQ(ynpsP12(p, &f.bsrf, 1, start, kTol, suv), 0);
  EXPECT_NEAR(Dist(f.At(suv[0], suv[1]), V3{p[0], p[1], p[2]}), b, 1e-7);
  EXPECT_LE(std::fabs(suv[0] - start[0]), kPi);
}

// A rational conic that leaves every plane through the axis: the
// area-division road over eighths of a turn and the segments of the
// generatrix, with the circles swept by its ends as the boundary. Every
// answer lies on the surface, is never nearer than the brute force, and
// the points where the search settles on a farther local answer are
// counted and shown.
TEST_F(RevolvedDispatchTest, TwistedGeneratrixAgreesWithBruteForce) {
  static const double cp[12] = {1, 0, 0, 2, 1, 1, 1.5, -1, 2, 0.8, 0.3, 3};
  static const double w[4] = {1.0, 0.7, 1.3, 1.0};
  const double brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {4, 4};
  for (YeRlflag rl : {YRIGHT, YLEFT}) {
    Rev f;
    f.name = rl == YRIGHT ? "twisted right" : "twisted left";
    ASSERT_EQ(ygfc02(3, 3, 1, brk, mult, 4, cp, w, 0, kTol, &f.made), 0);
    f.gen = [](double t) { return Bernstein(3, cp, w, t); };
    f.Finish(f.made, rl);
    f.vlo = 0;
    f.vhi = 1;
    int flag = -1;
    ASSERT_EQ(ynpsE0(f.made->bcrv_p, f.atr.pnt, f.atr.rev_vec, kTol, &flag), 0);
    ASSERT_EQ(flag, 1) << f.name;
    std::mt19937 g(77 + rl);
    std::uniform_real_distribution<double> c(-3.5, 3.5), z(-1.5, 4.5);
    const int n = 120;
    int missed = 0;
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
      const V3 p{c(g), c(g), z(g)};
      double hp[3], huv[2], hd = 0;
      int hs = -1;
      ASSERT_EQ(ynps10(p.data(), &f.bsrf, kTol, hp, huv, &hd, &hs), 0) << f.name << " " << i;
      EXPECT_LT(Dist(f.At(huv[0], huv[1]), V3{hp[0], hp[1], hp[2]}), 1e-9) << f.name << " " << i;
      EXPECT_NEAR(hd, Dist(p, V3{hp[0], hp[1], hp[2]}), 1e-12) << f.name << " " << i;
      const double b = Brute(f, p);
      EXPECT_GE(hd, b - 1e-9) << f.name << " " << i;
      if (hd > b + 1e-7) {
        ++missed;
        worst = std::max(worst, hd - b);
      }
    }
    std::printf("[ %s ] %d points: %d settle on a farther answer (%.1f%%, worst excess %.3g)\n",
                f.name.c_str(), n, missed, 100.0 * missed / n, worst);
    EXPECT_LE(missed, n / 10) << f.name;
  }
}

// The circles swept by the ends of the generatrix: the end circle wins a
// tie, an end on the axis answers with its own point, and a surface turned
// the other way reports the angle at which it reaches the circle point.
TEST_F(RevolvedDispatchTest, BoundaryCirclesOfTheEnds) {
  struct Case {
    const char* name;
    double cp[9];
    YeRlflag rl;
    V3 p;
    double want_v;
  };
  const double w[3] = {1.0, 0.8, 1.0}, brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {3, 3};
  const Case cases[] = {
      {"nearer the start circle", {2, 0, 0, 1, 1, 1, 1, 0, 2}, YRIGHT, {0, 2.5, -0.5}, 0.0},
      {"nearer the end circle", {2, 0, 0, 1, 1, 1, 1, 0, 2}, YRIGHT, {0.6, 0.8, 2.5}, 1.0},
      {"end circle, turned left", {2, 0, 0, 1, 1, 1, 1, 0, 2}, YLEFT, {0.6, 0.8, 2.5}, 1.0},
      {"equal distance: the end", {1, 0, -1, 1, 1, 0, 1, 0, 1}, YRIGHT, {0, 0, 0}, 1.0},
      {"start on the axis", {0, 0, 0, 1, 1, 1, 2, 0, 2}, YRIGHT, {0.1, 0.0, -0.3}, 0.0},
  };
  for (const Case& k : cases) {
    Rev f;
    ASSERT_EQ(ygfc02(3, 2, 1, brk, mult, 3, k.cp, w, 0, kTol, &f.made), 0) << k.name;
    f.gen = [&k, &w](double t) { return Bernstein(2, k.cp, w, t); };
    f.Finish(f.made, k.rl);
    double hp[3], huv[2], hd = 0;
    int hs = -1;
    ASSERT_EQ(ynpsE89(k.p.data(), &f.bsrf, kTol, hp, huv, &hd, &hs), 0) << k.name;
    EXPECT_EQ(hs, 0) << k.name;
    EXPECT_EQ(huv[1], k.want_v) << k.name;
    // The circle point is the surface point at the angle reported, and no
    // point of the circle is nearer.
    EXPECT_LT(Dist(f.At(huv[0], huv[1]), V3{hp[0], hp[1], hp[2]}), 1e-12) << k.name;
    EXPECT_NEAR(hd, Dist(k.p, V3{hp[0], hp[1], hp[2]}), 1e-12) << k.name;
    double least = 1e300;
    for (int i = 0; i < 3600; ++i) {
      least = std::min(least, Dist(k.p, f.At(k2Pi * i / 3600, huv[1])));
    }
    EXPECT_LE(hd, least + 1e-12) << k.name;
    EXPECT_GT(hd, least - 1e-5) << k.name;
  }
}

}  // namespace
