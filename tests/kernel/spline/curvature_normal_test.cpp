// Curvature and principal normal of base curves against closed forms
// (circles, ellipses, helices) and finite differences of curve points; the
// control-point parameters and parameter tolerance of Bezier-segmented
// curves.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::FreeShape;
using evaltest::kPi;
using evaltest::V3;
using Vec = std::vector<double>;

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Len(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Curvature and principal normal of a curve from its points alone: central
// differences of positions, kappa = |p' x p''| / |p'|^3 and N the unit part
// of p'' across p'.
struct Reference {
  double kappa;
  V3 normal;
};
Reference ByDifferences(const YBcrv* b, double t, double h, bool plane) {
  auto at = [&](double s) {
    V3 p = evaltest::CurvePoint(b, s);
    if (plane) p[2] = 0.0;
    return p;
  };
  const V3 pm = at(t - h), p0 = at(t), pp = at(t + h);
  const V3 d1 = Scale(0.5 / h, Sub(pp, pm));
  const V3 d2 = Scale(1.0 / (h * h), {pp[0] - 2 * p0[0] + pm[0], pp[1] - 2 * p0[1] + pm[1],
                                      pp[2] - 2 * p0[2] + pm[2]});
  const double l1 = Len(d1);
  const V3 u1 = Scale(1.0 / l1, d1);
  const V3 w = Sub(d2, Scale(Dot(d2, u1), u1));
  return {Len(Cross(d1, d2)) / (l1 * l1 * l1), Scale(1.0 / Len(w), w)};
}

void ExpectNear3(const double* got, const V3& want, double tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// Quintic Hermite segments of the helix (r cos t, r sin t, c t) over the
// breaks: position, first and second derivative exact at every break.
FreeShape Helix(double r, double c, const Vec& brk) {
  FreeShape s;
  s.m = 5;
  s.unimlt = 5;
  s.brk = brk;
  auto p = [&](double t) { return V3{r * std::cos(t), r * std::sin(t), c * t}; };
  auto d1 = [&](double t) { return V3{-r * std::sin(t), r * std::cos(t), c}; };
  auto d2 = [&](double t) { return V3{-r * std::cos(t), -r * std::sin(t), 0.0}; };
  auto put = [&](const V3& v) { s.cp.insert(s.cp.end(), v.begin(), v.end()); };
  for (size_t k = 0; k + 1 < brk.size(); ++k) {
    const double a = brk[k], b = brk[k + 1], h = b - a;
    const V3 pa = p(a), pb = p(b), da = d1(a), db = d1(b), aa = d2(a), ab = d2(b);
    V3 q1, q2, q3, q4;
    for (int i = 0; i < 3; ++i) {
      q1[i] = pa[i] + h * da[i] / 5.0;
      q2[i] = pa[i] + 2.0 * h * da[i] / 5.0 + h * h * aa[i] / 20.0;
      q3[i] = pb[i] - 2.0 * h * db[i] / 5.0 + h * h * ab[i] / 20.0;
      q4[i] = pb[i] - h * db[i] / 5.0;
    }
    if (k == 0) put(pa);
    put(q1);
    put(q2);
    put(q3);
    put(q4);
    put(pb);
  }
  return s;
}

class CurvatureTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    evaltest::EvalTest::TearDown();
  }
  // yvcv01 with the outputs preset to a marker.
  int Eval(int dim, const YCrv* c, double t) {
    kappa_ = -7.0;
    for (int i = 0; i < 3; ++i) nrm_[i] = pnt_[i] = -7.0;
    return yvcv01(dim, c->bcrv_p, t, &kappa_, nrm_, pnt_);
  }
  double kappa_ = 0.0;
  double nrm_[3] = {};
  double pnt_[3] = {};
};

TEST_F(CurvatureTest, CirclesAndEllipsesMatchClosedForms) {
  struct Case {
    const char* name;
    V3 c, bx, by;
    double a, b;  // radii (equal for a circle)
  };
  const double s = 1.0 / std::sqrt(2.0);
  const Case cases[] = {
      {"circle r2 xy", {1, -2, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 2.0},
      {"circle r3 tilted", {0.5, 1, 2}, {s, 0, s}, {0, 1, 0}, 3.0, 3.0},
      {"ellipse 5x2 xy", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5.0, 2.0},
      {"ellipse 4x1 tilted", {1, 1, 1}, {0, s, s}, {1, 0, 0}, 4.0, 1.0},
  };
  for (const Case& k : cases) {
    const YCrv* c = k.a == k.b ? Circle(k.c, k.bx, k.by, k.a) : Ellipse(k.c, k.bx, k.by, k.a, k.b);
    for (double t : {0.0, 0.4, 1.3, 2.9, 4.4, 6.0}) {
      SCOPED_TRACE(std::string(k.name) + " t=" + std::to_string(t));
      ASSERT_EQ(Eval(3, c, t), 0);
      V3 p;
      for (int i = 0; i < 3; ++i) {
        p[i] = k.c[i] + k.a * std::cos(t) * k.bx[i] + k.b * std::sin(t) * k.by[i];
      }
      ExpectNear3(pnt_, p, 1e-12, "point");
      // kappa = a b / (a^2 sin^2 + b^2 cos^2)^1.5; the normal points at the
      // centre side, along -(a cos t bx + b sin t by) minus its tangent part.
      const double sn = std::sin(t), cs = std::cos(t);
      const double q = k.a * k.a * sn * sn + k.b * k.b * cs * cs;
      EXPECT_NEAR(kappa_, k.a * k.b / (q * std::sqrt(q)), 1e-12);
      V3 d1, d2;
      for (int i = 0; i < 3; ++i) {
        d1[i] = -k.a * sn * k.bx[i] + k.b * cs * k.by[i];
        d2[i] = -k.a * cs * k.bx[i] - k.b * sn * k.by[i];
      }
      const V3 u = Scale(1.0 / Len(d1), d1);
      const V3 w = Sub(d2, Scale(Dot(d2, u), u));
      ExpectNear3(nrm_, Scale(1.0 / Len(w), w), 1e-12, "normal");
      if (k.a == k.b) ExpectNear3(nrm_, Scale(1.0 / k.a, Sub(k.c, p)), 1e-12, "to centre");
    }
  }
}

TEST_F(CurvatureTest, HelixMatchesClosedFormAndItsProjection) {
  const double r = 3.0, c = 0.8;
  Vec brk;
  for (int k = 0; k <= 16; ++k) brk.push_back(2.0 * kPi * k / 16.0);
  const YCrv* h = Free(Helix(r, c, brk));
  // At the breaks the quintic carries the helix's own derivatives.
  for (int k = 1; k < 16; k += 3) {
    const double t = brk[static_cast<size_t>(k)];
    SCOPED_TRACE("t=" + std::to_string(t));
    ASSERT_EQ(Eval(3, h, t), 0);
    EXPECT_NEAR(kappa_, r / (r * r + c * c), 1e-10);
    ExpectNear3(nrm_, {-std::cos(t), -std::sin(t), 0.0}, 1e-10, "normal");
    // Seen in the plane: the circle of radius r.
    ASSERT_EQ(Eval(2, h, t), 0);
    EXPECT_NEAR(kappa_, 1.0 / r, 1e-10);
    ExpectNear3(nrm_, {-std::cos(t), -std::sin(t), 0.0}, 1e-10, "plane normal");
    EXPECT_EQ(pnt_[2], 0.0);
  }
  // Between the breaks: close to the helix, equal to the curve's own
  // finite differences.
  for (double t : {0.1, 1.0, 2.2, 3.7, 5.9}) {
    SCOPED_TRACE("t=" + std::to_string(t));
    ASSERT_EQ(Eval(3, h, t), 0);
    EXPECT_NEAR(kappa_, r / (r * r + c * c), 2e-4);
    const Reference ref = ByDifferences(h->bcrv_p, t, 1e-4, false);
    EXPECT_NEAR(kappa_, ref.kappa, 1e-6);
    ExpectNear3(nrm_, ref.normal, 1e-6, "normal");
  }
}

TEST_F(CurvatureTest, FreeCurvesAgreeWithFiniteDifferences) {
  std::mt19937 rng(2025);
  std::uniform_real_distribution<double> u(-10.0, 10.0);
  // A random space cubic of four segments, a plane quadratic, and a
  // rational quadratic circle of radius 4 (exact curvature 1/4).
  FreeShape cubic;
  cubic.brk = {0.0, 0.7, 1.5, 2.0, 3.1};
  for (int i = 0; i < 13; ++i) cubic.cp.insert(cubic.cp.end(), {u(rng), u(rng), u(rng)});
  FreeShape quad;
  quad.dim = 2;
  quad.m = 2;
  quad.unimlt = 2;
  quad.brk = {0.0, 1.0, 2.0};
  quad.cp = {0, 0, 0, 3, 4, 0, 6, -1, 0, 8, 2, 0, 9, 9, 0};
  FreeShape rat;
  rat.m = 2;
  rat.unimlt = 2;
  rat.rat = YRAT;
  rat.brk = {0.0, 1.0, 2.0};
  const double w = std::sqrt(0.5);
  rat.cp = {4, 0, 0, 1, 4, 4, 0, w, 0, 4, 0, 1, -4, 4, 0, w, -4, 0, 0, 1};
  struct Case {
    const char* name;
    const YCrv* crv;
    int dim;
    double kappa;  // exact value, or -1 when there is none
  };
  const Case cases[] = {
      {"random space cubic", Free(cubic), 3, -1.0},
      {"plane quadratic", Free(quad), 2, -1.0},
      {"rational circle", Free(rat), 3, 0.25},
  };
  for (const Case& k : cases) {
    for (double t : {0.05, 0.33, 0.9, 1.2, 1.77}) {
      SCOPED_TRACE(std::string(k.name) + " t=" + std::to_string(t));
      const int st = Eval(k.dim, k.crv, t);
      ASSERT_EQ(st, 0);
      const Reference ref = ByDifferences(k.crv->bcrv_p, t, 1e-4, k.dim == 2);
      EXPECT_NEAR(kappa_, ref.kappa, 1e-6 * (1.0 + ref.kappa));
      ExpectNear3(nrm_, ref.normal, 1e-5, "normal");
      if (k.kappa >= 0.0) {
        EXPECT_NEAR(kappa_, k.kappa, 1e-12);
      }
      ExpectNear3(pnt_, evaltest::CurvePoint(k.crv->bcrv_p, t), 0.0, "point");
    }
  }
}

TEST_F(CurvatureTest, StraightPointsGetAPerpendicularNormal) {
  const YCrv* plane = Line({1, 2, 0}, {1, 0, 0}, YBND, 0.0, 5.0, 2);
  EXPECT_EQ(Eval(2, plane, 1.5), 1);
  EXPECT_EQ(kappa_, 0.0);
  ExpectNear3(nrm_, {0.0, 1.0, 0.0}, 1e-15, "plane normal");
  ExpectNear3(pnt_, {2.5, 2.0, 0.0}, 1e-15, "point");

  const V3 d{1.0, -2.0, 0.5};
  const YCrv* space = Line({0, 0, 0}, d, YBND, 0.0, 5.0);
  EXPECT_EQ(Eval(3, space, 2.0), 1);
  EXPECT_EQ(kappa_, 0.0);
  const V3 n{nrm_[0], nrm_[1], nrm_[2]};
  EXPECT_NEAR(Len(n), 1.0, 1e-14);
  EXPECT_NEAR(Dot(n, d), 0.0, 1e-14);

  // A straight cubic (collinear control points, uneven speed): d2 runs
  // along d1.
  FreeShape s;
  s.brk = {0.0, 1.0};
  s.cp = {0, 0, 0, 1, 1, 1, 5, 5, 5, 6, 6, 6};
  EXPECT_EQ(Eval(3, Free(s), 0.3), 1);
  EXPECT_EQ(kappa_, 0.0);
}

TEST_F(CurvatureTest, VanishingFirstDerivativeAndBadArguments) {
  FreeShape s;
  s.brk = {0.0, 1.0};
  s.cp = {1, 1, 0, 1, 1, 0, 4, 2, 0, 6, 0, 0};
  const YCrv* c = Free(s);
  EXPECT_EQ(Eval(3, c, 0.0), 2);
  ExpectNear3(pnt_, {1.0, 1.0, 0.0}, 0.0, "point");
  EXPECT_EQ(kappa_, -7.0);
  EXPECT_EQ(nrm_[0], -7.0);

  const YCrv* plane = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, YALL, 0, 0, 2);
  EXPECT_EQ(Eval(3, plane, 0.5), -40);
  EXPECT_EQ(Eval(4, plane, 0.5), -1);
  EXPECT_EQ(Eval(1, plane, 0.5), -1);
  EXPECT_EQ(Eval(2, plane, 0.5), 0);
  EXPECT_NEAR(kappa_, 1.0, 1e-14);
}

TEST_F(CurvatureTest, UnsupportedExpressionIsRefused) {
  FreeShape s;
  s.brk = {0.0, 1.0};
  s.cp = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0};
  YCrv* c = Free(s);
  c->bcrv_p->crv_exp_p->rat = static_cast<YeRat>(7);
  EXPECT_EQ(Eval(3, c, 0.5), -50);
  EXPECT_EQ(kappa_, -7.0);
  EXPECT_EQ(nrm_[0], -7.0);
  c->bcrv_p->crv_exp_p->rat = YNRAT;
}

TEST_F(CurvatureTest, ControlPointParametersEquallySpacedInsideEachSegment) {
  const double brk[] = {0.0, 1.0};
  double out[4];
  ASSERT_EQ(zwepccpG0(3, 1, brk, out), 0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_DOUBLE_EQ(out[1], 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(out[2], 2.0 / 3.0);
  EXPECT_EQ(out[3], 1.0);
  const double brk2[] = {-1.0, 0.0, 2.0, 2.5};
  double out2[7];
  ASSERT_EQ(zwepccpG0(2, 3, brk2, out2), 0);
  const double want[] = {-1.0, -0.5, 0.0, 1.0, 2.0, 2.25, 2.5};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(out2[i], want[i]) << i;
  out2[0] = 99.0;
  EXPECT_EQ(zwepccpG0(0, 3, brk2, out2), -1);
  EXPECT_EQ(zwepccpG0(2, 0, brk2, out2), -1);
  EXPECT_EQ(out2[0], 99.0);
}

TEST_F(CurvatureTest, ParameterToleranceFromTheLongestSegment) {
  // Segment 2 (parameter length 1) is the longest; its polygon is 10 long.
  const double brk[] = {0.0, 0.5, 1.5};
  const double cp[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 6, 0, 0, 6, 4, 0, 6, 4, 3};
  double tolp = -1.0;
  ASSERT_EQ(zwcptfcG0(3, 2, brk, cp, 0.01, &tolp), 0);
  EXPECT_DOUBLE_EQ(tolp, 0.001);
  // On equal parameter lengths the later segment counts (polygon 2 long).
  const double brk2[] = {0.0, 1.0, 2.0};
  const double cp2[] = {0, 0, 0, 5, 0, 0, 10, 0, 0, 11, 0, 0, 12, 0, 0};
  ASSERT_EQ(zwcptfcG0(2, 2, brk2, cp2, 0.01, &tolp), 0);
  EXPECT_DOUBLE_EQ(tolp, 0.005);
  tolp = -1.0;
  const double flat[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(zwcptfcG0(2, 1, brk2, flat, 0.01, &tolp), -1);
  EXPECT_EQ(zwcptfcG0(0, 1, brk2, flat, 0.01, &tolp), -1);
  EXPECT_EQ(zwcptfcG0(2, 0, brk2, flat, 0.01, &tolp), -1);
  EXPECT_EQ(tolp, -1.0);
}

TEST_F(CurvatureTest, BreaksOnePeriodOnWhenTheFirstBreakIsNotZero) {
  // Period 3 over the breaks 1 .. 4: segment 4 is segment 1 one period on,
  // from 4 to 5, so the breaks bounding segments 3 and 4 are 3, 4 and 5.
  const double brk[4] = {1, 2, 3, 4};
  std::int32_t s[2];
  ASSERT_EQ(zwrngfcH0(3.5, 4.5, brk, 3, 1, s), 0);
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(s[1], 4);
  double out[3];
  ASSERT_EQ(zwrefprG0(s[0], s[1], 3, brk, out), 0);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 4.0);
  EXPECT_EQ(out[2], 5.0);
  EXPECT_LE(out[1], 4.5);
  EXPECT_GE(out[2], 4.5);
}

}  // namespace
