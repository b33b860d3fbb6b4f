// Nearest point on planes, cylinders, cones and spheres: the entries
// against closed forms written here and against a brute-force search over
// a dense (u, v) grid refined by a shrinking pattern search, for random
// points from a fixed seed; axis, pole and centre cases; periodic folding
// from a start; bad tolerances and kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>

#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1.0e-6, 1.0e-4};

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Unit(const V3& a) { return Scale(1.0 / Norm(a), a); }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
void Put(double* d, const V3& a) {
  d[0] = a[0];
  d[1] = a[1];
  d[2] = a[2];
}

// A tilted orthonormal frame.
struct Frame {
  V3 o, x, y, z;
};
Frame Tilted() {
  const V3 z = Unit({0.3, -0.4, 0.86});
  const V3 x = Unit(Cross({1.0, 0.2, 0.1}, z));
  return {{1.5, -2.0, 0.7}, x, Cross(z, x), z};
}

using Surf = std::function<V3(double, double)>;

// Brute force: the grid point nearest to p over [u0, u1] x [v0, v1],
// refined by a pattern search with shrinking steps (u free: it is periodic).  Returns the distance
// and the point.
double Brute(const Surf& s, const V3& p, double u0, double u1, double v0, double v1, V3* at) {
  const int n = 240;
  double bu = u0, bv = v0, bd = 1e300;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const double u = u0 + (u1 - u0) * i / n, v = v0 + (v1 - v0) * j / n;
      const double d = Norm(Sub(s(u, v), p));
      if (d < bd) bd = d, bu = u, bv = v;
    }
  }
  double hu = (u1 - u0) / n, hv = (v1 - v0) / n;
  while (hu > 1e-13 || hv > 1e-13) {
    bool moved = false;
    for (int k = 0; k < 8; ++k) {
      const double du = (k == 0 || k == 4 || k == 5 ? hu : (k == 1 || k == 6 || k == 7 ? -hu : 0.0));
      const double dv = (k == 2 || k == 4 || k == 6 ? hv : (k == 3 || k == 5 || k == 7 ? -hv : 0.0));
      const double u = bu + du, v = std::clamp(bv + dv, v0, v1);
      const double d = Norm(Sub(s(u, v), p));
      if (d < bd) bd = d, bu = u, bv = v, moved = true;
    }
    if (!moved) hu *= 0.5, hv *= 0.5;
  }
  *at = s(bu, bv);
  return bd;
}

class NearestBaseTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

struct Result {
  int status;
  V3 hpnt;
  double huv[2];
  double hdist;
  int hstat;
};
Result Global(const V3& p, const YBsrf& b) {
  Result r{};
  r.status = ynps10(p.data(), &b, kTol, r.hpnt.data(), r.huv, &r.hdist, &r.hstat);
  return r;
}
Result FromStart(const V3& p, const YBsrf& b, double su, double sv) {
  Result r{};
  const double iuv[2] = {su, sv};
  r.status = ynps11(p.data(), &b, iuv, kTol, r.hpnt.data(), r.huv, &r.hdist, &r.hstat);
  return r;
}

TEST_F(NearestBaseTest, PlaneFootAgainstProjection) {
  const Frame f = Tilted();
  YPlnAtr a{};
  Put(a.pnt, f.o);
  Put(a.base_x, f.x);
  Put(a.base_y, f.y);
  YBsrf b{YBPLANE, &a, {}, nullptr};
  std::mt19937 gen(3801);
  std::uniform_real_distribution<double> d(-50.0, 50.0);
  for (int i = 0; i < 50; ++i) {
    const V3 p{d(gen), d(gen), d(gen)};
    const V3 rel = Sub(p, f.o);
    const Result r = Global(p, b);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.huv[0], Dot(rel, f.x), 1e-9);
    EXPECT_NEAR(r.huv[1], Dot(rel, f.y), 1e-9);
    EXPECT_NEAR(r.hdist, std::fabs(Dot(rel, f.z)), 1e-9);
    EXPECT_EQ(r.hstat, 0);
    const Result s = FromStart(p, b, 1.0e3, -7.0);  // a start is not used
    EXPECT_EQ(s.status, 0);
    EXPECT_DOUBLE_EQ(s.huv[0], r.huv[0]);
    EXPECT_DOUBLE_EQ(s.huv[1], r.huv[1]);
  }
}

TEST_F(NearestBaseTest, CylinderAgainstClosedFormAndBruteForce) {
  const Frame f = Tilted();
  const double rad = 2.5;
  YCylAtr a{};
  Put(a.center, f.o);
  Put(a.base_x, f.x);
  Put(a.base_y, f.y);
  Put(a.base_z, f.z);
  a.radius = rad;
  YBsrf b{YBCYLINDER, &a, {}, nullptr};
  const Surf s = [&](double u, double v) {
    return Add(Add(f.o, Scale(rad, Add(Scale(std::cos(u), f.x), Scale(std::sin(u), f.y)))),
               Scale(v, f.z));
  };
  std::mt19937 gen(3802);
  std::uniform_real_distribution<double> d(-8.0, 8.0);
  for (int i = 0; i < 30; ++i) {
    const V3 p{d(gen), d(gen), d(gen)};
    const V3 rel = Sub(p, f.o);
    const double h = Dot(rel, f.z);
    const V3 radial = Sub(rel, Scale(h, f.z));
    const V3 foot = Add(Add(f.o, Scale(h, f.z)), Scale(rad / Norm(radial), radial));
    const Result r = Global(p, b);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(Norm(Sub(r.hpnt, foot)), 0.0, 1e-9);
    EXPECT_NEAR(r.hdist, std::fabs(Norm(radial) - rad), 1e-9);
    EXPECT_GE(r.huv[0], 0.0);
    EXPECT_LE(r.huv[0], k2Pi);
    EXPECT_NEAR(r.huv[1], h, 1e-9);
    EXPECT_EQ(r.hstat, 0);
    V3 at;
    const double bd = Brute(s, p, 0.0, k2Pi, h - 3.0, h + 3.0, &at);
    EXPECT_NEAR(r.hdist, bd, 1e-7);
  }
}

// Cone with its apex at center + pos base_z; radius at v is radius (1 - v / pos).
struct ConeCase {
  const char* name;
  double radius, pos;
};

TEST_F(NearestBaseTest, ConeAgainstClosedFormAndBruteForce) {
  const ConeCase cases[] = {{"apex above", 1.5, 3.0}, {"apex below", 2.0, -1.5}};
  const Frame f = Tilted();
  for (const ConeCase& c : cases) {
    SCOPED_TRACE(c.name);
    YCneAtr a{};
    Put(a.center, f.o);
    Put(a.base_x, f.x);
    Put(a.base_y, f.y);
    Put(a.base_z, f.z);
    a.radius = c.radius;
    a.pos = c.pos;
    YBsrf b{YBCONE, &a, {}, nullptr};
    const Surf s = [&](double u, double v) {
      const double rv = c.radius * (1.0 - v / c.pos);
      return Add(Add(f.o, Scale(v, f.z)),
                 Scale(rv, Add(Scale(std::cos(u), f.x), Scale(std::sin(u), f.y))));
    };
    const V3 apex = Add(f.o, Scale(c.pos, f.z));
    const double sgn = c.pos > 0.0 ? -1.0 : 1.0;  // from the apex towards the center
    std::mt19937 gen(3803);
    std::uniform_real_distribution<double> d(-6.0, 6.0);
    for (int i = 0; i < 30; ++i) {
      // Points on the center side of the apex (outside and inside the cone).
      V3 p{d(gen), d(gen), d(gen)};
      const double hz = Dot(Sub(p, apex), f.z);
      if (hz * sgn < 0.0) p = Sub(p, Scale(2.0 * hz, f.z));
      const Result r = Global(p, b);
      ASSERT_EQ(r.status, 0);
      // Closed form: the foot on the ruling in the point's half-plane.
      const V3 rel = Sub(p, apex);
      const double z = Dot(rel, f.z);
      const V3 radial = Sub(rel, Scale(z, f.z));
      const V3 e = Scale(1.0 / Norm(radial), radial);
      const V3 dir = Unit(Add(Scale(c.radius / std::fabs(c.pos), e), Scale(sgn, f.z)));
      const V3 foot = Add(apex, Scale(Dot(rel, dir), dir));
      EXPECT_NEAR(Norm(Sub(r.hpnt, foot)), 0.0, 1e-9);
      EXPECT_EQ(r.hstat, 0);
      V3 at;
      const double bd = Brute(s, p, 0.0, k2Pi, c.pos - 12.0, c.pos + 12.0, &at);
      EXPECT_NEAR(r.hdist, bd, 1e-7);
    }
  }
}

TEST_F(NearestBaseTest, ConeExampleAndAxis) {
  YCneAtr a{};
  const V3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  Put(a.center, o);
  Put(a.base_x, x);
  Put(a.base_y, y);
  Put(a.base_z, z);
  a.radius = 1.0;
  a.pos = 1.0;
  YBsrf b{YBCONE, &a, {}, nullptr};
  Result r = Global({2.0, 0.0, 0.0}, b);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.huv[0], 0.0, 1e-12);
  EXPECT_NEAR(r.huv[1], -0.5, 1e-12);
  EXPECT_NEAR(Norm(Sub(r.hpnt, {1.5, 0.0, -0.5})), 0.0, 1e-12);
  // On the axis below the apex: every ruling is as near; status 1.
  r = Global({0.0, 0.0, -1.0}, b);
  EXPECT_EQ(r.status, 1);
  EXPECT_NEAR(r.huv[0], 0.0, 1e-12);
  EXPECT_NEAR(r.hdist, 2.0 / std::sqrt(2.0), 1e-12);
  EXPECT_EQ(r.hstat, 0);
  r = FromStart({0.0, 0.0, -1.0}, b, 2.5, 0.0);
  EXPECT_EQ(r.status, 1);
  EXPECT_DOUBLE_EQ(r.huv[0], 2.5);
  EXPECT_NEAR(r.hdist, std::sqrt(2.0), 1e-12);
  // The apex itself.
  r = Global({0.0, 0.0, 1.0}, b);
  EXPECT_EQ(r.status, 1);
  EXPECT_NEAR(r.hdist, 0.0, 1e-12);
  EXPECT_NEAR(r.huv[1], 1.0, 1e-12);
}

TEST_F(NearestBaseTest, SphereAgainstClosedFormAndBruteForce) {
  const Frame f = Tilted();
  const double rad = 3.0;
  YSphAtr a{};
  Put(a.center, f.o);
  Put(a.base_x, f.x);
  Put(a.base_y, f.y);
  Put(a.base_z, f.z);
  a.radius = rad;
  YBsrf b{YBSPHERE, &a, {}, nullptr};
  const Surf s = [&](double u, double v) {
    const V3 eq = Add(Scale(std::cos(u), f.x), Scale(std::sin(u), f.y));
    return Add(f.o, Scale(rad, Add(Scale(std::cos(v), eq), Scale(std::sin(v), f.z))));
  };
  std::mt19937 gen(3804);
  std::uniform_real_distribution<double> d(-7.0, 7.0);
  for (int i = 0; i < 30; ++i) {
    const V3 p{d(gen), d(gen), d(gen)};
    const V3 rel = Sub(p, f.o);
    const V3 foot = Add(f.o, Scale(rad / Norm(rel), rel));
    const Result r = Global(p, b);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(Norm(Sub(r.hpnt, foot)), 0.0, 1e-9);
    EXPECT_NEAR(r.hdist, std::fabs(Norm(rel) - rad), 1e-9);
    EXPECT_LE(std::fabs(r.huv[1]), kPi / 2.0);
    EXPECT_EQ(r.hstat, 0);
    V3 at;
    EXPECT_NEAR(r.hdist, Brute(s, p, 0.0, k2Pi, -kPi / 2.0, kPi / 2.0, &at), 1e-7);
  }
}

TEST_F(NearestBaseTest, SpherePolesAndCentre) {
  const Frame f{{1.0, -2.0, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  YSphAtr a{};
  Put(a.center, f.o);
  Put(a.base_x, f.x);
  Put(a.base_y, f.y);
  Put(a.base_z, f.z);
  a.radius = 2.0;
  YBsrf b{YBSPHERE, &a, {}, nullptr};
  for (double side : {1.0, -1.0}) {
    const V3 p = Add(f.o, Scale(side * 5.0, f.z));
    Result r = Global(p, b);
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(r.huv[0], 0.0, 1e-12);
    EXPECT_NEAR(r.huv[1], side * kPi / 2.0, 1e-12);
    EXPECT_NEAR(r.hdist, 3.0, 1e-12);
    EXPECT_NEAR(Norm(Sub(r.hpnt, Add(f.o, Scale(side * 2.0, f.z)))), 0.0, 1e-12);
    r = FromStart(p, b, 9.0, 0.0);  // u moved by whole turns to within pi of 9
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(r.huv[0], k2Pi, 1e-12);
  }
  Result r = Global(f.o, b);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.huv[0], 0.0);
  EXPECT_EQ(r.huv[1], 0.0);
  EXPECT_NEAR(r.hdist, 2.0, 1e-12);
  r = FromStart(f.o, b, 1.25, -0.5);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.huv[0], 1.25);
  EXPECT_EQ(r.huv[1], -0.5);
}

TEST_F(NearestBaseTest, CylinderAxisAndDiagonal) {
  YCylAtr a{};
  const V3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  Put(a.center, o);
  Put(a.base_x, x);
  Put(a.base_y, y);
  Put(a.base_z, z);
  a.radius = 1.0;
  YBsrf b{YBCYLINDER, &a, {}, nullptr};
  Result r = Global({0.0, 0.0, 4.0}, b);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.huv[0], 0.0);
  EXPECT_NEAR(r.huv[1], 4.0, 1e-12);
  EXPECT_EQ(r.hstat, 0);
  r = FromStart({0.0, 0.0, 4.0}, b, 3.0, 0.0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.huv[0], 3.0);
  // Distance below tol[0] from the axis but |px| + |py| above it.
  const double q = 0.6e-6;
  r = Global({q, q, 0.0}, b);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.huv[0], kPi / 4.0, 1e-9);
}

// From a start the periodic u is folded to within half a period of it.
TEST_F(NearestBaseTest, StartFoldsAngle) {
  YCylAtr cy{};
  YCneAtr co{};
  YSphAtr sp{};
  const V3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  for (double* c : {cy.center, co.center, sp.center}) Put(c, o);
  for (double* c : {cy.base_x, co.base_x, sp.base_x}) Put(c, x);
  for (double* c : {cy.base_y, co.base_y, sp.base_y}) Put(c, y);
  for (double* c : {cy.base_z, co.base_z, sp.base_z}) Put(c, z);
  cy.radius = co.radius = sp.radius = 1.0;
  co.pos = 2.0;
  const YBsrf bs[] = {{YBCYLINDER, &cy, {}, nullptr}, {YBCONE, &co, {}, nullptr},
                      {YBSPHERE, &sp, {}, nullptr}};
  const V3 p{3.0 * std::cos(0.05), 3.0 * std::sin(0.05), 0.2};
  for (const YBsrf& b : bs) {
    SCOPED_TRACE(b.styp);
    Result r = FromStart(p, b, 6.2, 0.0);
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(r.huv[0], 0.05 + k2Pi, 1e-12);
    r = FromStart(p, b, -6.0, 0.0);
    EXPECT_NEAR(r.huv[0], 0.05 - k2Pi, 1e-12);
    r = Global(p, b);
    EXPECT_NEAR(r.huv[0], 0.05, 1e-12);
  }
}

TEST_F(NearestBaseTest, BadToleranceAndKind) {
  YPlnAtr a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  YBsrf b{YBPLANE, &a, {}, nullptr};
  const double p[3] = {1, 2, 3}, iuv[2] = {0, 0};
  double hpnt[3] = {7, 7, 7}, huv[2] = {7, 7}, hdist = 7;
  int hstat = 7;
  for (const auto& t : {std::array<double, 2>{0.0, 1e-4}, std::array<double, 2>{1e-6, 0.0},
                        std::array<double, 2>{-1.0, 1e-4}}) {
    EXPECT_EQ(ynps10(p, &b, t.data(), hpnt, huv, &hdist, &hstat), -1);
    EXPECT_EQ(ynps11(p, &b, iuv, t.data(), hpnt, huv, &hdist, &hstat), -1);
  }
  EXPECT_EQ(hpnt[0], 7.0);
  EXPECT_EQ(huv[0], 7.0);
  EXPECT_EQ(hstat, 7);
  for (int k : {0, 8}) {
    YBsrf bad{static_cast<YeStyp>(k), &a, {}, nullptr};
    EXPECT_EQ(ynps10(p, &bad, kTol, hpnt, huv, &hdist, &hstat), -50);
    EXPECT_EQ(ynps11(p, &bad, iuv, kTol, hpnt, huv, &hdist, &hstat), -30);
  }
}

}  // namespace
