// Newton refinement of crossing pairs: the range check of crossing
// parameters, the residuals and Jacobian against finite differences, and
// crossings found from start pairs against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/base/yeval.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::V3;

class NewtonTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
};

TEST_F(NewtonTest, RangeCheckOfCrossingParameters) {
  YCrv* seg = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* circle = Circle(3, {0, 0, 0}, 1.0);
  YCrv* arc = Arc(3, {0, 0, 0}, 1.0, 1.0, 2.0);
  struct Case {
    const char* name;
    YCrv* c1;
    YCrv* c2;
    double p1, p2;
    int status;
    double o1, o2;  // expected outputs when status is 0
  } cases[] = {
      {"inside both", seg, circle, 5.0, 1.0, 0, 5.0, 1.0},
      {"5e-9 below the start is the start", seg, arc, -5e-9, 1.5, 0, 0.0, 1.5},
      {"within 1e-8 beyond the end", seg, arc, 10.0 + 5e-9, 2.0 + 5e-9, 0, 10.0, 2.0},
      {"a full circle folds", seg, circle, 1.0, 7.0, 0, 1.0, 7.0 - ctest::k2Pi},
      {"beyond the end of segment 1", seg, circle, 10.1, 1.0, 1, 0, 0},
      {"outside the arc", seg, arc, 1.0, 3.0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double o1 = -99, o2 = -99;
    EXPECT_EQ(yxccBq(c.c1, c.c2, c.p1, c.p2, &o1, &o2), c.status);
    if (c.status == 0) {
      EXPECT_NEAR(o1, c.o1, 1e-15);
      EXPECT_NEAR(o2, c.o2, 1e-15);
    }
  }
  // The first curve is checked first; the second is then not examined.
  double o1 = -99, o2 = -99;
  EXPECT_EQ(yxccBq(seg, arc, 20.0, 1.5, &o1, &o2), 1);
  EXPECT_EQ(o2, -99);
}

TEST_F(NewtonTest, JacobianIsTheDerivativeOfTheResiduals) {
  YCrv* c1 = Circle(3, {0.3, -0.2, 0.5}, 1.7, {1, 2, 3});
  const double cp[] = {0, 0, 0, 1, 2, 1, 2, -1, 0.5, 3, 1, -1};
  const double brk[] = {0, 1};
  YCrv* c2 = Bezier(3, 3, 1, cp, brk);
  auto residual = [&](double t1, double t2, double* f) {
    double e1[9], e2[9], x[2] = {t1, t2};
    EXPECT_EQ(yvcv00(c1->bcrv_p, t1, 2, e1), 0);
    EXPECT_EQ(yvcv00(c2->bcrv_p, t2, 2, e2), 0);
    EXPECT_EQ(yxccCaX(3, c1, c2, x, e1, e2, f), 0);
  };
  for (double t1 : {0.1, 2.0, 4.0}) {
    for (double t2 : {0.2, 0.5, 0.9}) {
      double e1[9], e2[9], x[2] = {t1, t2}, jac[4], d2 = 0.0;
      ASSERT_EQ(yvcv00(c1->bcrv_p, t1, 2, e1), 0);
      ASSERT_EQ(yvcv00(c2->bcrv_p, t2, 2, e2), 0);
      ASSERT_EQ(yxccCbX(3, c1, c2, x, e1, e2, jac), 0);
      ASSERT_EQ(yxccCcX(3, c1, c2, x, e1, e2, &d2), 0);
      const double h = 1e-6;
      double fp[2], fm[2];
      residual(t1 + h, t2, fp);
      residual(t1 - h, t2, fm);
      EXPECT_NEAR(jac[0], (fp[0] - fm[0]) / (2 * h), 1e-6);
      EXPECT_NEAR(jac[2], (fp[1] - fm[1]) / (2 * h), 1e-6);
      residual(t1, t2 + h, fp);
      residual(t1, t2 - h, fm);
      EXPECT_NEAR(jac[1], (fp[0] - fm[0]) / (2 * h), 1e-6);
      EXPECT_NEAR(jac[3], (fp[1] - fm[1]) / (2 * h), 1e-6);
      // The residuals are half the gradient of the squared distance.
      auto dist2 = [&](double a, double b) {
        return ctest::Dot(ctest::Sub(ctest::At(c1, a), ctest::At(c2, b)),
                          ctest::Sub(ctest::At(c1, a), ctest::At(c2, b)));
      };
      double f[2];
      residual(t1, t2, f);
      EXPECT_NEAR(d2, dist2(t1, t2), 1e-12);
      EXPECT_NEAR(f[0], (dist2(t1 + h, t2) - dist2(t1 - h, t2)) / (4 * h), 1e-6);
      EXPECT_NEAR(f[1], (dist2(t1, t2 + h) - dist2(t1, t2 - h)) / (4 * h), 1e-6);
    }
  }
  // In the plane only x and y enter the squared distance.
  double e1[9] = {0, 0, 5}, e2[9] = {3, 4, -5}, x[2] = {0, 0}, d2 = 0.0;
  yxccCcX(2, c1, c2, x, e1, e2, &d2);
  EXPECT_EQ(d2, 25.0);
}

// Runs yxccBp and checks a found crossing: both points on their curves at
// the reported parameters and within tol of each other.
int Refine(YCrv* c1, YCrv* c2, int dim, double p1, double p2, const double* tol, double* t1,
           double* t2) {
  double x1[3], x2[3];
  double tl[2] = {tol[0], tol[1]};
  const int st = yxccBp(dim, c1, c2, p1, p2, tl, x1, t1, x2, t2);
  if (st == 0) {
    ctest::ExpectNearV(ctest::FromPtr(x1), ctest::At(c1, *t1), 1e-12, "point on curve 1");
    ctest::ExpectNearV(ctest::FromPtr(x2), ctest::At(c2, *t2), 1e-12, "point on curve 2");
    double d = 0.0;
    for (int i = 0; i < dim; ++i) d += (x1[i] - x2[i]) * (x1[i] - x2[i]);
    EXPECT_LT(std::sqrt(d), tol[0]);
  }
  return st;
}

TEST_F(NewtonTest, CrossingsAgainstClosedForms) {
  // Two space lines crossing at (1, 2, 3).
  {
    YCrv* a = Line(3, {1, 2, 3}, {1, 1, 0});
    YCrv* b = Line(3, {1, 2, 3}, {0, 1, 2});
    double t1 = 0, t2 = 0;
    ASSERT_EQ(Refine(a, b, 3, 4.0, -3.0, tol_, &t1, &t2), 0);
    EXPECT_NEAR(t1, 0.0, 1e-9);
    EXPECT_NEAR(t2, 0.0, 1e-9);
  }
  // A line through a circle: crossings at angles 0 and pi.
  {
    YCrv* line = Line(3, {-5, 0, 0}, {1, 0, 0});
    YCrv* circle = Circle(3, {0, 0, 0}, 2.0);
    double t1 = 0, t2 = 0;
    ASSERT_EQ(Refine(line, circle, 3, 6.5, 0.3, tol_, &t1, &t2), 0);
    EXPECT_NEAR(t1, 7.0, 1e-9);
    EXPECT_NEAR(std::remainder(t2, ctest::k2Pi), 0.0, 1e-9);
    ASSERT_EQ(Refine(line, circle, 3, 3.5, 2.8, tol_, &t1, &t2), 0);
    EXPECT_NEAR(t1, 3.0, 1e-9);
    EXPECT_NEAR(std::remainder(t2 - ctest::kPi, ctest::k2Pi), 0.0, 1e-9);
  }
  // Two circles of radius 1 about (0, 0) and (1, 0): crossings at x = 1/2,
  // angle pi/3 on the first and 2 pi/3 on the second.
  {
    YCrv* c1 = Circle(3, {0, 0, 0}, 1.0);
    YCrv* c2 = Circle(3, {1, 0, 0}, 1.0);
    double t1 = 0, t2 = 0;
    ASSERT_EQ(Refine(c1, c2, 3, 1.2, 2.0, tol_, &t1, &t2), 0);
    EXPECT_NEAR(t1, ctest::kPi / 3, 1e-9);
    EXPECT_NEAR(t2, 2 * ctest::kPi / 3, 1e-9);
  }
  // A cubic against a line: the crossing lies where the line meets it.
  {
    const double cp[] = {0, -1, 0, 1, 2, 0, 2, -2, 0, 3, 1, 0};
    const double brk[] = {0, 1};
    YCrv* cubic = Bezier(3, 3, 1, cp, brk);
    YCrv* axis = Line(3, {0, 0, 0}, {1, 0, 0});
    double t1 = 0, t2 = 0;
    ASSERT_EQ(Refine(cubic, axis, 3, 0.1, 0.3, tol_, &t1, &t2), 0);
    // Accepted within the distance tolerance.
    EXPECT_NEAR(ctest::At(cubic, t1)[1], 0.0, tol_[0]);
    EXPECT_NEAR(ctest::At(cubic, t1)[0], t2, tol_[0]);
  }
}

TEST_F(NewtonTest, StartOnTheCrossingAndThePlane) {
  YCrv* a = Line(3, {0, 0, 0}, {1, 0, 0});
  YCrv* b = Line(3, {2, -1, 0}, {0, 1, 0});
  double x1[3], x2[3], t1 = -9, t2 = -9;
  ASSERT_EQ(yxccBp(3, a, b, 2.0, 1.0, tol_, x1, &t1, x2, &t2), 0);
  EXPECT_EQ(t1, 2.0);
  EXPECT_EQ(t2, 1.0);
  ctest::ExpectNearV(ctest::FromPtr(x1), {2, 0, 0}, 0, "start point");
  // Lines apart in z only cross in the plane.
  YCrv* c = Line(3, {2, -1, 5}, {0, 1, 0});
  ASSERT_EQ(Refine(a, c, 2, 1.0, 0.0, tol_, &t1, &t2), 0);
  EXPECT_NEAR(t1, 2.0, 1e-9);
  EXPECT_NEAR(t2, 1.0, 1e-9);
}

TEST_F(NewtonTest, CurvesThatDoNotMeet) {
  // Skew lines one unit apart, and two circles apart.
  YCrv* a = Line(3, {0, 0, 0}, {1, 0, 0});
  YCrv* b = Line(3, {0, 0, 1}, {0, 1, 0});
  double t1 = 0, t2 = 0;
  EXPECT_EQ(Refine(a, b, 3, 3.0, 2.0, tol_, &t1, &t2), 1);
  YCrv* c1 = Circle(3, {0, 0, 0}, 1.0);
  YCrv* c2 = Circle(3, {3, 0, 0}, 1.0);
  EXPECT_EQ(Refine(c1, c2, 3, 0.3, 3.0, tol_, &t1, &t2), 1);
}

}  // namespace
