// Inversion on every surface kind by round trips: a point made on the
// surface from known parameters must come back to them (on the surface, by
// the global and the started inversion near the surface); points off the
// surface give their foot and the distance; the start pairs of a tabulated
// cylinder; the folding and the checks of the inversion on a trimmed
// surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-9};

class InvertNearTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

V3 Unit(const V3& a) {
  const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / l, a[1] / l, a[2] / l};
}
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
void Put(const V3& a, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k];
}
double Dist(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Surfaces of every kind, in a frame tilted away from the world axes.
struct Kinds {
  V3 o{0.3, -1.2, 0.7}, z = Unit({0.2, -0.5, 1.0}), x = Unit(Cross({0, 1, 0}, z)),
     y = Cross(z, x);
  YPlnAtr pln{};
  YCylAtr cyl{};
  YCneAtr cne{};
  YSphAtr sph{};
  YTbcAtr tbc{};
  YRvlAtr rvl{}, rvf{};
  YBsrf plane{YBPLANE, &pln, YPRMEXP, nullptr}, cylinder{YBCYLINDER, &cyl, YRADEXP, nullptr},
      cone{YBCONE, &cne, YRADEXP, nullptr}, sphere{YBSPHERE, &sph, YRADEXP, nullptr},
      tabcyl{YBTABCYL, &tbc, YRADEXP, nullptr}, torus{YBREVOLUTION, &rvl, YRADEXP, nullptr},
      freerev{YBREVOLUTION, &rvf, YRADEXP, nullptr};
  // Hyperboloid: a line skew to the axis, turned about it.
  YLinAtr hla{{2, 0, 0}, {0, 0.6, 0.8}};
  YBcrv hlb{YBLINE, 3, &hla, YPRMEXP, nullptr};
  YaPrmRange hlr{YALL, 0, 0};
  YCrv hlc{&hlb, YINFLIN, &hlr, YNEFFECT, {}, nullptr};
  YRvlAtr rvh{YRIGHT, &hlc, {0, 0, 0}, {0, 0, 1}, nullptr};
  YBsrf hyperboloid{YBREVOLUTION, &rvh, YRADEXP, nullptr};
  // Sphere as a revolution: a semicircle from pole to pole.
  YCirAtr sca{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 2.0};
  YBcrv scb{YBCIRCLE, 3, &sca, YRADEXP, nullptr};
  YaPrmRange scr{YBND, 0, 3.141592653589793};
  YCrv scc{&scb, YCRCARC, &scr, YNEFFECT, {}, nullptr};
  YPoleInf scp{YNONE, YB, YNEFFECT, YNEFFECT, YNEFFECT, YNEFFECT, 0, 0, {}, {}, {}, {},
               0.0, 3.141592653589793, {0, 0, -2}, {0, 0, 2}, {}, {}};
  YRvlAtr rvs{YRIGHT, &scc, {0, 0, 0}, {0, 0, 1}, &scp};
  YBsrf revsphere{YBREVOLUTION, &rvs, YRADEXP, nullptr};
  YCrv* ell = nullptr;   // generating ellipse of the tabulated cylinder
  YCrv* circ = nullptr;  // generatrix of the torus
  YCrv* bez = nullptr;   // generatrix of the free revolution
  // A free surface: one bicubic patch over 0..1 x 0..2, gently curved.
  double net[48]{}, bu[2] = {0, 1}, bv[2] = {0, 2}, ku[8] = {0, 0, 0, 0, 1, 1, 1, 1},
                    kv[8] = {0, 0, 0, 0, 2, 2, 2, 2};
  YSrfBsplAry fary{bu, bv, ku, kv, net, nullptr, nullptr};
  YSrfExp fexp{YBSPLARY, YBFSRF, 3, 3, 4, 4, 1, 1, YNRAT, YNRAT, YNO, YOPEN, YOPEN, 3, 3,
               1, 1, 4, 4, nullptr, &fary, nullptr};
  YBsrf free{YBFSRF, nullptr, YPRMEXP, &fexp};
  // Bicubic over 2 x 2 patches with uneven breaks: the walk crosses
  // patches.
  double net2[147]{}, bu2[3] = {0, 1, 2}, bv2[3] = {0, 1.5, 3},
                     ku2[11] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
                     kv2[11] = {0, 0, 0, 0, 1.5, 1.5, 1.5, 3, 3, 3, 3};
  YSrfBsplAry fary2{bu2, bv2, ku2, kv2, net2, nullptr, nullptr};
  YSrfExp fexp2{YBSPLARY, YBFSRF, 3, 3, 7, 7, 2, 2, YNRAT, YNRAT, YNO, YOPEN, YOPEN, 3, 3,
                1, 1, 4, 4, nullptr, &fary2, nullptr};
  YBsrf free2{YBFSRF, nullptr, YPRMEXP, &fexp2};
  // One patch of degree 4 in both directions.
  double net4[75]{}, bu4[2] = {0, 1}, bv4[2] = {0, 1}, ku4[10] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  YSrfBsplAry fary4{bu4, bv4, ku4, ku4, net4, nullptr, nullptr};
  YSrfExp fexp4{YBSPLARY, YBFSRF, 4, 4, 5, 5, 1, 1, YNRAT, YNRAT, YNO, YOPEN, YOPEN, 4, 4,
                1, 1, 5, 5, nullptr, &fary4, nullptr};
  YBsrf free4{YBFSRF, nullptr, YPRMEXP, &fexp4};
  // A rational bicubic patch (points x, y, z, weight).
  double netr[64]{};
  YSrfBsplAry faryr{bu, bv, ku, kv, netr, nullptr, nullptr};
  YSrfExp fexpr{YBSPLARY, YBFSRF, 3, 3, 4, 4, 1, 1, YRAT, YRAT, YNO, YOPEN, YOPEN, 3, 3,
                1, 1, 4, 4, nullptr, &faryr, nullptr};
  YBsrf freer{YBFSRF, nullptr, YPRMEXP, &fexpr};

  Kinds() {
    Put(o, pln.pnt);
    Put(x, pln.base_x);
    Put(y, pln.base_y);
    for (auto* c : {cyl.center, cne.center, sph.center}) Put(o, c);
    for (auto* c : {cyl.base_x, cne.base_x, sph.base_x}) Put(x, c);
    for (auto* c : {cyl.base_y, cne.base_y, sph.base_y}) Put(y, c);
    for (auto* c : {cyl.base_z, cne.base_z, sph.base_z}) Put(z, c);
    cyl.radius = cne.radius = sph.radius = 2.5;
    cne.pos = 6.0;
    // Tabulated cylinder: an ellipse in the xy plane swept along a slanted
    // direction.
    const double c0[3] = {1, 2, 0}, bx[3] = {1, 0, 0}, nz[3] = {0, 0, 1};
    EXPECT_EQ(ygel00(3, c0, bx, 3.0, 1.5, nz, kTol, &ell), 0);
    tbc.crv_p = ell;
    Put(Unit({0.3, 0.1, 1.0}), tbc.norm_vec);
    // Torus: a circle in the plane of the axis (z) and x, about (3, 0, 0).
    const double cc[3] = {3, 0, 0}, ny[3] = {0, -1, 0};
    EXPECT_EQ(ygcl00(3, cc, ny, 1.0, kTol, &circ), 0);
    rvl = YRvlAtr{YRIGHT, circ, {0, 0, 0}, {0, 0, 1}, nullptr};
    // Free revolution: two twisted cubic segments off the axis, turned left.
    static const double cp[21] = {1.0, 0.0, -2.0, 2.0, 0.5, -1.0, 2.5, -0.5, 0.0, 2.0, 0.3,
                                  1.0, 1.5, 1.1, 2.0,  1.0, 0.2, 2.5, 0.8, 0.6, 3.0};
    static const double brk[3] = {0.0, 1.0, 3.0};
    EXPECT_EQ(ygfc00(3, 3, 2, cp, brk, 0, kTol, &bez), 0);
    rvf = YRvlAtr{YLEFT, bez, {0.5, 0.5, 0}, {0, 0, 1}, nullptr};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        double* p = net + 3 * (4 * j + i);
        p[0] = i;
        p[1] = j * 1.2;
        p[2] = 0.3 * (i - 1.5) * (i - 1.5) - 0.2 * (j - 1.5) * (j - 1.5) + 0.1 * i * j;
        double* q = netr + 4 * (4 * j + i);
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
        q[3] = 1.0 + 0.4 * ((i + 2 * j) % 3);
      }
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 7; ++i) {
        double* p = net2 + 3 * (7 * j + i);
        p[0] = i / 3.0;
        p[1] = j * 0.5;
        p[2] = 0.2 * std::sin(1.1 * i) - 0.15 * std::cos(0.9 * j) + 0.03 * i * j;
      }
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) {
        double* p = net4 + 3 * (5 * j + i);
        p[0] = i * 0.5 + 0.05 * j;
        p[1] = j * 0.6;
        p[2] = 0.25 * (i - 2) * (i - 2) - 0.1 * (j - 2) * (j - 1) + 0.05 * i * j;
      }
  }
  ~Kinds() {
    for (YCrv* c : {ell, circ, bez})
      if (c != nullptr) WmFreeCvC(c);
  }
};

V3 At(const YBsrf* s, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf13(s, uv, 0, -1, -1, val), 0);
  return {val[0], val[1], val[2]};
}

// The surfaces by name with a parameter window inside their ranges.
struct Named {
  const char* name;
  const YBsrf* s;
  double ulo, uhi, vlo, vhi;
};

std::vector<Named> All(const Kinds& k) {
  return {
      {"plane", &k.plane, -20, 20, -20, 20},
      {"cylinder", &k.cylinder, 0, k2Pi, -10, 10},
      {"cone", &k.cone, 0, k2Pi, -4, 4},
      {"sphere", &k.sphere, 0, k2Pi, -1.4, 1.4},
      {"tabulated cylinder", &k.tabcyl, 0, k2Pi, -5, 5},
      {"torus", &k.torus, 0, k2Pi, 0, k2Pi},
      {"free revolution", &k.freerev, 0, k2Pi, 0.05, 2.95},
      {"hyperboloid", &k.hyperboloid, 0, k2Pi, -6, 6},
      {"sphere as a revolution", &k.revsphere, 0, k2Pi, 0.1, kPi - 0.1},
      {"free surface", &k.free, 0.05, 0.95, 0.1, 1.9},
      {"free surface of 2 x 2 patches", &k.free2, 0.05, 1.95, 0.1, 2.9},
      {"free surface of degree 4", &k.free4, 0.05, 0.95, 0.05, 0.95},
      {"rational free surface", &k.freer, 0.05, 0.95, 0.1, 1.9},
  };
}

TEST_F(InvertNearTest, RoundTripOnEveryKind) {
  Kinds k;
  std::mt19937 g(104);
  for (const Named& n : All(k)) {
    ASSERT_NE(n.s, nullptr) << n.name;
    std::uniform_real_distribution<double> du(n.ulo, n.uhi), dv(n.vlo, n.vhi);
    double uv[2];
    int uvio = 0;
    const V3 p0 = At(n.s, du(g), dv(g));
    ASSERT_GE(yvsp01(n.s, p0.data(), kTol, uv, &uvio), 0) << n.name;
    double worst = 0.0;
    auto err = [&](double u, double v) {
      worst = std::max({worst, std::fabs(uv[0] - u), std::fabs(uv[1] - v)});
    };
    for (int i = 0; i < 25; ++i) {
      const double u = du(g), v = dv(g);
      const V3 p = At(n.s, u, v);
      SCOPED_TRACE(std::string(n.name) + " point " + std::to_string(i));
      ASSERT_EQ(yvsp01(n.s, p.data(), kTol, uv, &uvio), 0);
      err(u, v);
      EXPECT_EQ(uvio, 0);
      EXPECT_NEAR(uv[0], u, 1e-10);
      EXPECT_NEAR(uv[1], v, 1e-10);
      double sp[3], d = -1;
      uvio = -1;
      ASSERT_EQ(yvsp10(n.s, p.data(), kTol, uv, sp, &d, &uvio), 0);
      err(u, v);
      EXPECT_EQ(uvio, 0);
      EXPECT_LT(d, 1e-10);
      EXPECT_LT(Dist(sp, p.data()), 1e-10);
      EXPECT_NEAR(uv[0], u, 1e-10);
      EXPECT_NEAR(uv[1], v, 1e-10);
      const double iuv[2] = {u + 0.05, v - 0.03};
      ASSERT_EQ(yvsp11(n.s, p.data(), iuv, kTol, uv, sp, &d, &uvio), 0);
      err(u, v);
      EXPECT_NEAR(uv[0], u, 1e-10);
      EXPECT_NEAR(uv[1], v, 1e-10);
    }
    std::printf("[ inversion %s ] worst parameter error %.3g\n", n.name, worst);
  }
}

TEST_F(InvertNearTest, PointsOffTheSurface) {
  Kinds k;
  // A point 1.0 above a plane with tol[0] 0.01: status 1 with the foot.
  const double tol[2] = {0.01, 1e-9};
  double p[3], foot[3], uv[2], sp[3], d = 0;
  int uvio = -1;
  for (int i = 0; i < 3; ++i) {
    foot[i] = k.o[i] + 3.0 * k.x[i] - 4.0 * k.y[i];
    p[i] = foot[i] + k.z[i];
  }
  EXPECT_EQ(yvsp10(&k.plane, p, tol, uv, sp, &d, &uvio), 1);
  EXPECT_NEAR(d, 1.0, 1e-12);
  EXPECT_LT(Dist(sp, foot), 1e-12);
  EXPECT_NEAR(uv[0], 3.0, 1e-12);
  EXPECT_NEAR(uv[1], -4.0, 1e-12);
  EXPECT_EQ(uvio, 0);
  // Off a torus by 0.2 along the normal at (u, v): the foot at (u, v).
  const double u = 2.0, v = 0.7;
  const V3 on = At(&k.torus, u, v);
  // The normal points from the middle circle of the tube (radius 3).
  const double rxy = std::hypot(on[0], on[1]);
  const double mid[3] = {3 * on[0] / rxy, 3 * on[1] / rxy, 0.0};
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = on[i] + 0.2 * (on[i] - mid[i]);
  EXPECT_EQ(yvsp10(&k.torus, q, kTol, uv, sp, &d, &uvio), 1);
  EXPECT_NEAR(d, 0.2, 1e-10);
  EXPECT_NEAR(uv[0], u, 1e-10);
  EXPECT_NEAR(uv[1], v, 1e-10);
  EXPECT_EQ(yvsp01(&k.torus, q, kTol, uv, &uvio), 1);
  EXPECT_NEAR(uv[0], u, 1e-10);
  EXPECT_NEAR(uv[1], v, 1e-10);
}

TEST_F(InvertNearTest, StartedInversionKeepsTheTurnOfItsStart) {
  Kinds k;
  // The parameters come back unfolded: near a start one turn up the angle
  // is one turn up too, and still inside the range of the periodic angle.
  const V3 p = At(&k.torus, 0.1, 1.0);
  const double iuv[2] = {6.2, 1.1};
  double uv[2], sp[3], d = 0;
  int uvio = -1;
  ASSERT_EQ(yvsp11(&k.torus, p.data(), iuv, kTol, uv, sp, &d, &uvio), 0);
  EXPECT_NEAR(uv[0], 0.1 + k2Pi, 1e-10);
  EXPECT_NEAR(uv[1], 1.0, 1e-10);
  EXPECT_EQ(uvio, 0);
}

TEST_F(InvertNearTest, StartPairsOfATabulatedCylinder) {
  Kinds k;
  // A point on the ruling through the ellipse point at t = 0 (a control
  // point of its segment form), 2.0 along the sweep direction.
  double c0[3];
  ASSERT_EQ(yvcv00(k.ell->bcrv_p, 0.0, 0, c0), 0);
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = c0[i] + 2.0 * k.tbc.norm_vec[i];
  int num = 0;
  double init[6] = {};
  EXPECT_EQ(yvspD2(&k.tabcyl, p, kTol, 3, &num, init), 0);
  ASSERT_EQ(num, 3);
  // The first start is that control point with the height 2; the others
  // are the next nearest, as seen along the sweep direction.
  const double t0 = std::fmod(init[0], k2Pi);
  EXPECT_NEAR(std::fmin(t0, k2Pi - t0), 0.0, 1e-12);
  EXPECT_NEAR(init[1], 2.0, 1e-12);
  auto seen = [&](int s) {
    double c[3];
    EXPECT_EQ(yvcv00(k.ell->bcrv_p, init[2 * s], 0, c), 0);
    double d[3], h = 0;
    for (int i = 0; i < 3; ++i) d[i] = p[i] - c[i];
    for (int i = 0; i < 3; ++i) h += d[i] * k.tbc.norm_vec[i];
    return std::sqrt(std::fabs(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - h * h));
  };
  EXPECT_LE(seen(0), seen(1) + 1e-12);
  EXPECT_GT(seen(1), 0.0);
  // A line swept: starts over -100 .. 100 along the line.
  YLinAtr la{{0, 0, 0}, {1, 0, 0}};
  YBcrv lb{YBLINE, 3, &la, YPRMEXP, nullptr};
  YaPrmRange lr{YALL, 0, 0};
  YCrv lc{&lb, YINFLIN, &lr, YNEFFECT, {}, nullptr};
  YTbcAtr lt{&lc, {0, 0, 1}};
  YBsrf ls{YBTABCYL, &lt, YRADEXP, nullptr};
  const double q[3] = {30.0, 0.0, 4.0};
  EXPECT_EQ(yvspD2(&ls, q, kTol, 1, &num, init), 0);
  EXPECT_EQ(num, 1);
  EXPECT_NEAR(init[1], 4.0, 1e-12);
  EXPECT_GE(init[0], -100.0);
  EXPECT_LE(init[0], 100.0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yvspD2(&k.tabcyl, p, kTol, 0, &num, init), -1);
  EXPECT_EQ(yvspD2(&k.tabcyl, p, kTol, 4, &num, init), -1);
  EXPECT_EQ(yvspD2(&k.plane, p, kTol, 2, &num, init), -9);
  EXPECT_EQ(num, 0);
  testing::internal::GetCapturedStdout();
  // The control-net road reaches the tabulated cylinder through yvspD1.
  EXPECT_EQ(yvspD1(&k.tabcyl, p, kTol, 2, &num, init), 0);
  EXPECT_EQ(num, 2);
}

TEST_F(InvertNearTest, TrimmedSurfaceFoldsIntoItsArea) {
  Kinds k;
  YParea area{1.0, 1.0 + k2Pi, -10.0, 10.0};
  YSrf s{};
  s.bsrf_p = &k.cylinder;
  s.mtype = YCYLINDER;
  s.parea_p = &area;
  struct Fold {
    const char* name;
    double u, want;
  };
  // u from the base inversion lies in 0 .. 2 pi; the area starts at 1.
  const Fold folds[] = {
      {"below the area", 0.5, 0.5 + k2Pi},
      {"inside", 2.0, 2.0},
      {"just below the start", 1.0 - 5e-9, 1.0},
  };
  for (const Fold& f : folds) {
    const V3 p = At(&k.cylinder, f.u, 3.0);
    double uv[2];
    EXPECT_EQ(yvsp00(&s, p.data(), kTol, uv), 0) << f.name;
    EXPECT_NEAR(uv[0], f.want, 1e-9) << f.name;
    EXPECT_NEAR(uv[1], 3.0, 1e-10) << f.name;
  }
  // Off the surface: 1, and no in/out test.
  const V3 on = At(&k.cylinder, 2.0, 3.0);
  double off[3], uv[2];
  for (int i = 0; i < 3; ++i) off[i] = on[i] + 0.1 * k.z[i] + 0.1 * (on[i] - k.o[i]);
  EXPECT_EQ(yvsp00(&s, off, kTol, uv), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yvsp00(nullptr, off, kTol, uv), -9);
  YBsrf bad{static_cast<YeStyp>(9), &k.pln, YPRMEXP, nullptr};
  double sp[3], d = 0;
  int uvio = 0;
  EXPECT_EQ(yvsp10(&bad, off, kTol, uv, sp, &d, &uvio), -50);
  EXPECT_EQ(yvsp11(&bad, off, uv, kTol, uv, sp, &d, &uvio), -50);
  testing::internal::GetCapturedStdout();
}

TEST_F(InvertNearTest, TrimmedPlaneTellsInsideFromOutside) {
  // The plane 0 <= u <= 4, 0 <= v <= 2 with one loop of four lines.
  const double o[3] = {0, 0, 1}, n[3] = {0, 0, 1}, bx[3] = {1, 0, 0};
  const double mm[4] = {0, 4, 0, 2};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(o, n, bx, mm, kTol, &s), 0);
  const double in[3] = {1, 1, 1}, out[3] = {5, 1, 1};
  double uv[2];
  EXPECT_EQ(yvsp00(s, in, kTol, uv), 0);
  EXPECT_NEAR(uv[0], 1.0, 1e-12);
  EXPECT_EQ(yvsp00(s, out, kTol, uv), 1);
  EXPECT_NEAR(uv[0], 5.0, 1e-12);
  WmFreeSfC(s);
}

}  // namespace
