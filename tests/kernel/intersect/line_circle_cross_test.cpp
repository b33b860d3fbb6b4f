// Closed-form crossings of lines and circles in the plane and in space,
// forward, reversed and as arcs, tangents included, against the points and
// angles written in the cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::k2Pi;
using ctest::kPi;
using ctest::V3;

class LineCircleTest : public XccTest {
 protected:
  double tol_[2] = {1e-6, 1e-6};
  double x1_[15], x2_[15];
  int n_ = -1;
  void SetUp() override {
    XccTest::SetUp();
    for (int i = 0; i < 15; ++i) x1_[i] = x2_[i] = -999.0;
  }
  // Checks a record: its points lie on the curves at its parameters, at the
  // expected place, and the parameters are inside the ranges.
  void CheckRec(const double* r, YCrv* c1, YCrv* c2, const V3& where) {
    ctest::ExpectNearV(ctest::FromPtr(r + IDX_X1), ctest::At(c1, r[IDX_T1]), 1e-9, "X1 at T1");
    ctest::ExpectNearV(ctest::FromPtr(r + IDX_X2), ctest::At(c2, r[IDX_T2]), 1e-9, "X2 at T2");
    ctest::ExpectNearV(ctest::FromPtr(r + IDX_X1), where, 1e-9, "X1");
    ctest::ExpectNearV(ctest::FromPtr(r + IDX_X2), where, 1e-9, "X2");
    EXPECT_EQ(r[IDX_ACT1], 0.0);
    EXPECT_EQ(r[IDX_DUP1], 0.0);
    EXPECT_LE(r[IDX_DST], tol_[0]);
  }
};

TEST_F(LineCircleTest, TwoLines) {
  struct Case {
    const char* name;
    int dim;
    V3 p1, q1;  // segment 1 (or the line through them)
    V3 p2, q2;
    bool inf1, rev2;
    int status, num;
    V3 at;
    double end1, end2;
  } cases[] = {
      {"segments crossing inside", 2, {0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {4, 0, 0}, false, false,
       0, 1, {2, 2, 0}, 0, 0},
      {"at the start of curve 1", 2, {2, 0, 0}, {2, 4, 0}, {0, 0, 0}, {4, 0, 0}, false, false, 0,
       1, {2, 0, 0}, -10, 0},
      {"at the end of a reversed segment 2", 2, {0, 0, 0}, {4, 4, 0}, {1, 1, 0}, {1, 9, 0},
       false, true, 0, 1, {1, 1, 0}, 0, 10},
      {"space lines", 3, {0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {0, 2, 2}, false, false, 0, 1,
       {1, 1, 1}, 0, 0},
      {"collinear overlapping", 2, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, false, false, 1,
       0, {}, 0, 0},
      {"parallel apart", 2, {0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, false, false, 0, 0, {},
       0, 0},
      {"infinite line crossing outside the segment", 2, {0, 0, 0}, {1, 0, 0}, {5, 1, 0},
       {5, 3, 0}, true, false, 0, 0, {}, 0, 0},
      {"infinite line crossing the segment", 2, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 0},
       {0.5, 1, 0}, true, false, 0, 1, {0.5, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* a = c.inf1 ? Line(c.dim, c.p1, ctest::Sub(c.q1, c.p1)) : Seg(c.dim, c.p1, c.q1);
    YCrv* b = Seg(c.dim, c.p2, c.q2, c.rev2);
    EXPECT_EQ(yxccBa(c.dim, a, b, tol_, &n_, x1_), c.status);
    EXPECT_EQ(n_, c.num);
    if (c.num == 1) {
      CheckRec(x1_, a, b, c.at);
      EXPECT_EQ(x1_[IDX_END1], c.end1);
      EXPECT_EQ(x1_[IDX_END2], c.end2);
    }
  }
}

TEST_F(LineCircleTest, LineAndCircleInThePlane) {
  // The x axis against a circle of radius 2 about (1, 0): crossings at
  // (-1, 0) (angle pi) and (3, 0) (angle 0), in either order of the curves
  // and on forward and reversed ranges.
  YCrv* line = Seg(2, {-5, 0, 0}, {5, 0, 0});
  struct Case {
    const char* name;
    double ts, te;  // circle range; 0, 0 for the whole circle
    int num;
    std::vector<V3> at;  // in the order found
  } cases[] = {
      {"whole circle", 0, 0, 2, {{-1, 0, 0}, {3, 0, 0}}},
      {"arc over the upper half and past angle 0", -0.5, kPi + 0.5, 2, {{-1, 0, 0}, {3, 0, 0}}},
      {"arc missing angle pi: the second lands first", -0.5, 2.0, 1, {{3, 0, 0}}},
      {"arc missing angle 0", 0.5, 4.0, 1, {{-1, 0, 0}}},
      {"reversed arc", kPi + 0.5, -0.5, 2, {{-1, 0, 0}, {3, 0, 0}}},
      {"reversed arc missing angle 0", 4.0, 0.5, 1, {{-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* circle = c.ts == c.te ? Circle(2, {1, 0, 0}, 2.0) : Arc(2, {1, 0, 0}, 2.0, c.ts, c.te);
    for (int order = 0; order < 2; ++order) {
      SCOPED_TRACE(order == 0 ? "line first" : "circle first");
      YCrv* a = order == 0 ? line : circle;
      YCrv* b = order == 0 ? circle : line;
      ASSERT_EQ(yxccBd(a, b, tol_, &n_, x1_, x2_), 0);
      ASSERT_EQ(n_, c.num);
      std::vector<V3> got;
      for (int k = 0; k < n_; ++k) {
        const double* r = k == 0 ? x1_ : x2_;
        got.push_back(ctest::FromPtr(r + IDX_X1));
      }
      for (int k = 0; k < n_; ++k) {
        const double* r = k == 0 ? x1_ : x2_;
        // Every reported point is one of the expected crossings.
        bool match = false;
        for (const V3& w : c.at) match = match || ctest::Norm(ctest::Sub(got[k], w)) < 1e-9;
        EXPECT_TRUE(match) << "crossing at " << got[k][0] << ", " << got[k][1];
        CheckRec(r, a, b, got[k]);
      }
    }
    Release(circle);
  }
}

TEST_F(LineCircleTest, TangentLineAndCircle) {
  YCrv* circle = Circle(2, {0, 0, 0}, 1.0);
  // Touching within told: one crossing at the foot of the centre.
  YCrv* line = Seg(2, {-3, 1.0 + 4e-7, 0}, {3, 1.0 + 4e-7, 0});
  ASSERT_EQ(yxccBd(line, circle, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  EXPECT_NEAR(x1_[IDX_X1], 0.0, 1e-6);
  EXPECT_NEAR(x1_[IDX_T2], kPi / 2, 1e-3);
  // Farther than told: none.
  YCrv* off = Seg(2, {-3, 1.001, 0}, {3, 1.001, 0});
  ASSERT_EQ(yxccBd(off, circle, tol_, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
}

TEST_F(LineCircleTest, TwoCirclesInThePlane) {
  // Radius 2 about (0, 0) and radius 2 about (2, 0): crossings at
  // (1, +-sqrt 3), angles pi/3 and -pi/3 on the first, 2 pi/3 and 4 pi/3
  // on the second.
  const double s3 = std::sqrt(3.0);
  YCrv* c1 = Circle(2, {0, 0, 0}, 2.0);
  YCrv* c2 = Circle(2, {2, 0, 0}, 2.0);
  YCrv* r2 = Arc(2, {2, 0, 0}, 2.0, 3.0, 1.0);  // reversed arc through 2 pi/3 only
  ASSERT_EQ(yxccBf(c1, c2, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  for (const double* r : {x1_, x2_}) {
    const V3 p = ctest::FromPtr(r + IDX_X1);
    ASSERT_NEAR(std::fabs(p[1]), s3, 1e-9);
    CheckRec(r, c1, c2, p[1] > 0 ? V3{1, s3, 0} : V3{1, -s3, 0});
  }
  ASSERT_EQ(yxccBf(c1, r2, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  CheckRec(x1_, c1, r2, {1, s3, 0});
  EXPECT_NEAR(x1_[IDX_T2], 2 * kPi / 3, 1e-9);
  // Touching externally within told: one crossing on the line of centres.
  YCrv* c3 = Circle(2, {4 + 5e-7, 0, 0}, 2.0);
  ASSERT_EQ(yxccBf(c1, c3, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  EXPECT_NEAR(x1_[IDX_X1], 2.0, 1e-6);
  EXPECT_NEAR(x1_[IDX_X1 + 1], 0.0, 1e-3);
  // Concentric circles of equal radius: status 0 and no crossing.
  YCrv* c4 = Circle(2, {0, 0, 0}, 2.0);
  ASSERT_EQ(yxccBf(c1, c4, tol_, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
}

TEST_F(LineCircleTest, CoplanarKernels) {
  YCirAtr a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0};
  YCirAtr same{{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 2.0};
  YCirAtr inner{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0};
  YCirAtr b{{2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0};
  EXPECT_EQ(yxccEg(&a, &same, tol_, &n_, x1_, x2_), 1);
  EXPECT_EQ(yxccEg(&a, &inner, tol_, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
  ASSERT_EQ(yxccEg(&a, &b, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  const double s3 = std::sqrt(3.0);
  for (const double* r : {x1_, x2_}) {
    const double y = r[IDX_X1 + 1];
    EXPECT_NEAR(r[IDX_X1], 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(y), s3, 1e-12);
    EXPECT_NEAR(r[IDX_T1], y > 0 ? kPi / 3 : 5 * kPi / 3, 1e-12);
    EXPECT_NEAR(r[IDX_T2], y > 0 ? 2 * kPi / 3 : 4 * kPi / 3, 1e-12);
  }
  // A line through the circle and a tangent one.
  double p[3] = {-5, 1, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(yxccEe(p, d, &a, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  EXPECT_NEAR(x1_[IDX_T1], 5 - s3, 1e-12);
  EXPECT_NEAR(x2_[IDX_T1], 5 + s3, 1e-12);
  EXPECT_NEAR(x1_[IDX_T2], 5 * kPi / 6, 1e-12);
  EXPECT_NEAR(x2_[IDX_T2], kPi / 6, 1e-12);
  double pt[3] = {-5, 2, 0};
  ASSERT_EQ(yxccEe(pt, d, &a, tol_, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  EXPECT_NEAR(x1_[IDX_T1], 5.0, 1e-12);
  EXPECT_NEAR(x1_[IDX_T2], kPi / 2, 1e-12);
  EXPECT_EQ(yxccEe(p, d, nullptr, tol_, &n_, x1_, x2_), -1);
}

TEST_F(LineCircleTest, LineAndCircleInSpace) {
  // A unit circle about the origin in the plane x + z = 0 (normal n).
  const V3 n = ctest::Unit({1, 0, 1});
  YCrv* circle = Circle(3, {0, 0, 0}, 1.0, n);
  const V3 onc = ctest::At(circle, 0.7);
  // A line piercing the plane at a point of the circle.
  const V3 slant = ctest::Unit(ctest::Add(n, {0, 0.5, 0}));
  YCrv* pierce =
      Seg(3, ctest::Sub(onc, ctest::Scale(3, slant)), ctest::Add(onc, ctest::Scale(3, slant)));
  double nrm[3] = {n[0], n[1], n[2]};
  ASSERT_EQ(yxccEd(pierce, circle, tol_, 0, nrm, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  CheckRec(x1_, pierce, circle, onc);
  EXPECT_NEAR(x1_[IDX_T2], 0.7, 1e-9);
  // The circle first: the points are exchanged.
  ASSERT_EQ(yxccEd(circle, pierce, tol_, 0, nrm, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  EXPECT_NEAR(x1_[IDX_T1], 0.7, 1e-9);
  // Steep through the inside: none.
  const V3 u = ctest::Unit({1, 0, -1});
  const V3 inside = ctest::Scale(0.1, u);
  YCrv* steep =
      Seg(3, ctest::Sub(inside, ctest::Scale(3, slant)), ctest::Add(inside, ctest::Scale(3, slant)));
  ASSERT_EQ(yxccEd(steep, circle, tol_, 0, nrm, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
  // In the plane: two crossings through the coplanar kernel.
  YCrv* inplane = Seg(3, ctest::Scale(-3, u), ctest::Scale(3, u));
  ASSERT_EQ(yxccEd(inplane, circle, tol_, 1, nrm, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  CheckRec(x1_, inplane, circle, ctest::Scale(-1, u));
  CheckRec(x2_, inplane, circle, u);
  // Two curves that are not a line and a circle.
  EXPECT_EQ(yxccEd(inplane, steep, tol_, 0, nrm, &n_, x1_, x2_), -2);
}

TEST_F(LineCircleTest, GrazingLineIsRefined) {
  // A line inclined by one degree to the plane z = 0 of a unit circle,
  // passing through the circle point at angle 0.3.
  YCrv* circle = Circle(3, {0, 0, 0}, 1.0);
  const V3 q = {std::cos(0.3), std::sin(0.3), 0};
  const double inc = kPi / 180.0;
  const V3 d = {std::cos(inc), 0, std::sin(inc)};
  YCrv* line = Seg(3, ctest::Sub(q, ctest::Scale(2, d)), ctest::Add(q, ctest::Scale(0.2, d)));
  double nrm[3] = {0, 0, 1};
  ASSERT_EQ(yxccEd(line, circle, tol_, 0, nrm, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 1);
  CheckRec(x1_, line, circle, q);
  EXPECT_NEAR(x1_[IDX_T2], 0.3, 1e-6);
}

TEST_F(LineCircleTest, TwoCirclesInSpace) {
  // Unit circles about the origin in the planes z = 0 and y = 0 meet at
  // (1, 0, 0) and (-1, 0, 0).
  YCrv* c1 = Circle(3, {0, 0, 0}, 1.0, {0, 0, 1});
  YCrv* c2 = Circle(3, {0, 0, 0}, 1.0, {0, 1, 0});
  double n1[3] = {0, 0, 1}, n2[3] = {0, 1, 0};
  ASSERT_EQ(yxccEf(c1, c2, tol_, 0, n1, n2, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  for (const double* r : {x1_, x2_}) {
    const V3 p = ctest::FromPtr(r + IDX_X1);
    CheckRec(r, c1, c2, p[0] > 0 ? V3{1, 0, 0} : V3{-1, 0, 0});
  }
  // In one plane through the planar kernel; lying on one another: none.
  YCrv* c3 = Circle(3, {1, 0, 0}, 1.0, {0, 0, 1});
  ASSERT_EQ(yxccEf(c1, c3, tol_, 1, n1, n1, &n_, x1_, x2_), 0);
  ASSERT_EQ(n_, 2);
  YCrv* c4 = Circle(3, {0, 0, 0}, 1.0, {0, 0, -1});
  ASSERT_EQ(yxccEf(c1, c4, tol_, 1, n1, n1, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
  // Parallel planes: none.
  YCrv* c5 = Circle(3, {0, 0, 1}, 1.0, {0, 0, 1});
  ASSERT_EQ(yxccEf(c1, c5, tol_, 0, n1, n1, &n_, x1_, x2_), 0);
  EXPECT_EQ(n_, 0);
}

}  // namespace
