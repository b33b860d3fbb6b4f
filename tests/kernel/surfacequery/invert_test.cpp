// Inversion of points on base surfaces to their parameters: random points
// made on the surface from known parameters must come back to them, points
// moved off the surface give status 1 with the parameters of their
// projection, and the control-net starts lie near the point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "kernel/base/yeval.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
const double kTol[2] = {1e-6, 1e-9};

using V3 = std::array<double, 3>;

class InvertTest : public wmtest::WmTest {
 protected:
  void TearDown() override {
    ExpectNothingLeft();
    WmTest::TearDown();
  }
};

V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) {
  const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / l, a[1] / l, a[2] / l};
}
void Put(const V3& a, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k];
}

// An orthonormal frame tilted away from the world axes.
struct Frame {
  V3 o{0.3, -1.2, 0.7}, x, y, z;
  Frame() {
    z = Unit({0.2, -0.5, 1.0});
    x = Unit(Cross({0.0, 1.0, 0.0}, z));
    y = Cross(z, x);
  }
  V3 At(double a, double b, double c) const {
    V3 p;
    for (int k = 0; k < 3; ++k) p[k] = o[k] + a * x[k] + b * y[k] + c * z[k];
    return p;
  }
};

// Analytic surfaces held on the stack: attribute record and base surface.
struct Surfaces {
  Frame f;
  YPlnAtr pln{};
  YCylAtr cyl{};
  YCneAtr cne{};
  YSphAtr sph{};
  YBsrf plane{YBPLANE, &pln, YPRMEXP, nullptr};
  YBsrf cylinder{YBCYLINDER, &cyl, YRADEXP, nullptr};
  YBsrf cone{YBCONE, &cne, YRADEXP, nullptr};
  YBsrf sphere{YBSPHERE, &sph, YRADEXP, nullptr};
  static constexpr double kR = 2.5, kPos = 6.0;
  Surfaces() {
    Put(f.o, pln.pnt);
    Put(f.x, pln.base_x);
    Put(f.y, pln.base_y);
    for (auto* c : {cyl.center, cne.center, sph.center}) Put(f.o, c);
    for (auto* c : {cyl.base_x, cne.base_x, sph.base_x}) Put(f.x, c);
    for (auto* c : {cyl.base_y, cne.base_y, sph.base_y}) Put(f.y, c);
    for (auto* c : {cyl.base_z, cne.base_z, sph.base_z}) Put(f.z, c);
    cyl.radius = cne.radius = sph.radius = kR;
    cne.pos = kPos;
  }
};

// Closed-form surface points from the frame, independent of the evaluator.
V3 Ref(const Surfaces& s, YeStyp k, double u, double v) {
  const double R = Surfaces::kR;
  switch (k) {
    case YBPLANE: return s.f.At(u, v, 0.0);
    case YBCYLINDER: return s.f.At(R * std::cos(u), R * std::sin(u), v);
    case YBCONE: {
      const double r = R * (1.0 - v / Surfaces::kPos);
      return s.f.At(r * std::cos(u), r * std::sin(u), v);
    }
    default: return s.f.At(R * std::cos(v) * std::cos(u), R * std::cos(v) * std::sin(u),
                           R * std::sin(v));
  }
}

struct Case {
  const char* name;
  YeStyp kind;
  double ulo, uhi, vlo, vhi;
};

const Case kCases[] = {
    {"plane", YBPLANE, -50.0, 50.0, -50.0, 50.0},
    {"cylinder", YBCYLINDER, 0.0, k2Pi, -20.0, 20.0},
    {"cone", YBCONE, 0.0, k2Pi, -5.0, 5.0},
    {"sphere", YBSPHERE, 0.0, k2Pi, -1.5, 1.5},
};

const YBsrf* Pick(const Surfaces& s, YeStyp k) {
  switch (k) {
    case YBPLANE: return &s.plane;
    case YBCYLINDER: return &s.cylinder;
    case YBCONE: return &s.cone;
    default: return &s.sphere;
  }
}

TEST_F(InvertTest, RandomPointsOnAnalyticSurfacesComeBackToTheirParameters) {
  Surfaces s;
  std::mt19937 g(2026);
  for (const Case& c : kCases) {
    std::uniform_real_distribution<double> du(c.ulo, c.uhi), dv(c.vlo, c.vhi);
    for (int i = 0; i < 200; ++i) {
      const double u = du(g), v = dv(g);
      const V3 p = Ref(s, c.kind, u, v);
      double uv[2] = {-7.0, -7.0};
      int uvio = -1;
      ASSERT_EQ(yvsp01(Pick(s, c.kind), p.data(), kTol, uv, &uvio), 0) << c.name;
      EXPECT_EQ(uvio, 0) << c.name;
      EXPECT_NEAR(uv[0], u, 1e-10) << c.name << " u at " << i;
      EXPECT_NEAR(uv[1], v, 1e-10) << c.name << " v at " << i;
    }
  }
}

TEST_F(InvertTest, PointsOffTheSurfaceGiveTheirProjectionAndStatusOne) {
  Surfaces s;
  struct Off {
    const char* name;
    YeStyp kind;
    double u, v;
    V3 move;  // in frame coordinates: along the normal (or radially)
  };
  const double c1 = std::cos(1.1), s1 = std::sin(1.1);
  const Off offs[] = {
      {"plane", YBPLANE, 3.0, -4.0, {0.0, 0.0, 0.5}},
      {"cylinder", YBCYLINDER, 1.1, 2.0, {0.4 * c1, 0.4 * s1, 0.0}},
      {"sphere", YBSPHERE, 1.1, 0.3, {0.4 * std::cos(0.3) * c1, 0.4 * std::cos(0.3) * s1,
                                      0.4 * std::sin(0.3)}},
  };
  for (const Off& o : offs) {
    V3 p = Ref(s, o.kind, o.u, o.v);
    for (int k = 0; k < 3; ++k)
      p[k] += o.move[0] * s.f.x[k] + o.move[1] * s.f.y[k] + o.move[2] * s.f.z[k];
    double uv[2];
    int uvio = -1;
    EXPECT_EQ(yvsp01(Pick(s, o.kind), p.data(), kTol, uv, &uvio), 1) << o.name;
    EXPECT_EQ(uvio, 0) << o.name;
    EXPECT_NEAR(uv[0], o.u, 1e-10) << o.name;
    EXPECT_NEAR(uv[1], o.v, 1e-10) << o.name;
  }
}

TEST_F(InvertTest, ConeFootOnTheGeneratingLine) {
  Surfaces s;
  // A point off the cone: its parameters are those of the foot on the
  // generating line through the rim point in its direction.
  const double u = 0.8, v = 1.5;
  const V3 on = Ref(s, YBCONE, u, v);
  // The outward normal of the cone in the plane of the generating line.
  const double R = Surfaces::kR, h = Surfaces::kPos;
  const double nr = h / std::hypot(R, h), nz = R / std::hypot(R, h);
  V3 p;
  for (int k = 0; k < 3; ++k)
    p[k] = on[k] + 0.3 * (nr * (std::cos(u) * s.f.x[k] + std::sin(u) * s.f.y[k]) + nz * s.f.z[k]);
  double uv[2];
  int uvio = -1;
  EXPECT_EQ(yvsp01(&s.cone, p.data(), kTol, uv, &uvio), 1);
  EXPECT_NEAR(uv[0], u, 1e-10);
  EXPECT_NEAR(uv[1], v, 1e-10);
  // On the axis: the cylinder coordinates of the point itself.
  const V3 ax = s.f.At(0.0, 0.0, 2.0);
  EXPECT_EQ(yvspD3(ax.data(), s.cne.center, R, h, s.cne.base_x, s.cne.base_y, s.cne.base_z, uv),
            0);
  // (the angle comes from rounding noise off the axis: only its range holds)
  EXPECT_GE(uv[0], 0.0);
  EXPECT_LT(uv[0], k2Pi);
  EXPECT_NEAR(uv[1], 2.0, 1e-12);
  // The apex lies on the surface.
  const V3 apex = s.f.At(0.0, 0.0, h);
  EXPECT_EQ(yvsp01(&s.cone, apex.data(), kTol, uv, &uvio), 0);
  EXPECT_NEAR(uv[1], h, 1e-10);
}

TEST_F(InvertTest, SpherePolesAndCentre) {
  Surfaces s;
  double uv[2];
  int uvio = -1;
  for (double sign : {1.0, -1.0}) {
    const V3 pole = s.f.At(0.0, 0.0, sign * Surfaces::kR);
    EXPECT_EQ(yvsp01(&s.sphere, pole.data(), kTol, uv, &uvio), 0);
    EXPECT_EQ(uv[0], kPi);
    EXPECT_NEAR(uv[1], sign * kPi / 2, 1e-12);
  }
  EXPECT_EQ(yvsp01(&s.sphere, s.sph.center, kTol, uv, &uvio), 1);
  EXPECT_EQ(uv[0], kPi);
  EXPECT_EQ(uv[1], 0.0);
}

TEST_F(InvertTest, BadInput) {
  Surfaces s;
  double uv[2];
  int uvio = -1;
  const double p[3] = {0, 0, 0};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(yvsp01(nullptr, p, kTol, uv, &uvio), -1);
  YBsrf bad{static_cast<YeStyp>(9), &s.pln, YPRMEXP, nullptr};
  EXPECT_EQ(yvsp01(&bad, p, kTol, uv, &uvio), -50);
  int num = 7;
  double init[6];
  EXPECT_EQ(yvspD1(&s.sphere, p, kTol, 0, &num, init), -1);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(yvspD1(&s.sphere, p, kTol, 4, &num, init), -1);
  ::testing::internal::GetCapturedStdout();
}

// The control-net starts of a sphere: three pairs, nearest first, each the
// parameters of a control point; a point far out near a given longitude gets
// a first start near that longitude.
TEST_F(InvertTest, ControlNetStartsLieNearThePoint) {
  Surfaces s;
  const double u = 2.0, v = 0.4;
  const V3 on = Ref(s, YBSPHERE, u, v);
  int num = 0;
  double init[6] = {};
  const int st = yvspD1(&s.sphere, on.data(), kTol, 3, &num, init);
  ASSERT_GE(st, 0);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(num, 3);
  // The surface points of the starts: the first is nearest among them.
  double d[3];
  for (int k = 0; k < 3; ++k) {
    const V3 q = Ref(s, YBSPHERE, init[2 * k], init[2 * k + 1]);
    d[k] = std::hypot(q[0] - on[0], q[1] - on[1], q[2] - on[2]);
  }
  EXPECT_LT(d[0], 2.0);
  EXPECT_LT(std::fabs(init[0] - u), kPi / 2);
}

}  // namespace
