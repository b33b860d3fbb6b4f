// The circular arc through three points: plane cases with known answers,
// random triples in space checked against the circumcircle written out
// plainly, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kernel/construct/construct_internal.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;

class ThreePointArcTest : public ConstructTest {};

const double kTol[2] = {1e-6, 1e-4};

// Parameter of point p on the circle (center c, axes bx, by) in 0..2 pi.
double AngleOn(const V3& p, const V3& c, const V3& bx, const V3& by) {
  const V3 e = Sub(p, c);
  double a = std::atan2(Dot(e, by), Dot(e, bx));
  if (a < 0) a += k2Pi;
  return a;
}

TEST_F(ThreePointArcTest, PlaneArcsRunInTheOrderOfThePoints) {
  struct Case {
    const char* name;
    V3 p1, p2, p3;
    V3 center;
    double r;
    V3 bx, by;
    double te;
  } cases[] = {
      {"upper half ccw", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, {1, 0, 0}, {0, 1, 0}, kPi},
      {"upper half cw", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 1, {-1, 0, 0}, {0, 1, 0}, kPi},
      {"three quarters", {3, 2, 0}, {1, 4, 0}, {1, 0, 0}, {1, 2, 0}, 2, {1, 0, 0}, {0, 1, 0},
       1.5 * kPi},
      {"short cw", {0, 5, 0}, {3, 4, 0}, {4, 3, 0}, {0, 0, 0}, 5, {0, 1, 0}, {1, 0, 0},
       kPi / 2 - std::atan2(3.0, 4.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* arc = nullptr;
    ASSERT_EQ(yccl00(2, c.p1.data(), c.p2.data(), c.p3.data(), kTol, &arc), 0);
    Keep(arc);
    EXPECT_EQ(arc->ltyp, YCRCARC);
    EXPECT_EQ(arc->box_effect, YNEFFECT);
    EXPECT_EQ(arc->bcrv_p->dim, 2);
    EXPECT_EQ(arc->bcrv_p->prm_form, YRADEXP);
    EXPECT_EQ(arc->prm_range_p->range_flag, YBND);
    EXPECT_EQ(arc->prm_range_p->ts, 0.0);
    EXPECT_NEAR(arc->prm_range_p->te, c.te, 1e-14);
    const auto* a = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
    ExpectNearV(FromPtr(a->center), c.center, 1e-14, "center");
    EXPECT_NEAR(a->radius, c.r, 1e-14);
    ExpectNearV(FromPtr(a->base_x), c.bx, 1e-15, "base_x");
    ExpectNearV(FromPtr(a->base_y), c.by, 1e-15, "base_y");
    ExpectNearV(At(arc, 0.0), c.p1, 1e-14, "start");
    ExpectNearV(At(arc, arc->prm_range_p->te), c.p3, 1e-14, "end");
    const double t2 = AngleOn(c.p2, c.center, c.bx, c.by);
    EXPECT_GT(t2, 0.0);
    EXPECT_LT(t2, arc->prm_range_p->te);
  }
}

TEST_F(ThreePointArcTest, ArcsInSpacePassThroughTheThreePoints) {
  std::mt19937 rng(61190);
  std::uniform_real_distribution<double> U(-1.0, 1.0);
  int made = 0;
  for (int k = 0; k < 60; ++k) {
    const V3 p1{10 * U(rng), 10 * U(rng), 10 * U(rng)};
    const V3 p2 = Add(p1, V3{3 * U(rng), 3 * U(rng), 3 * U(rng)});
    const V3 p3 = Add(p1, V3{3 * U(rng), 3 * U(rng), 3 * U(rng)});
    // Circumcentre written out: c = p1 + (|b|^2 (c x b) x ... ) by the
    // plain formula with a = p2 - p1, b = p3 - p1, w = a x b.
    const V3 a = Sub(p2, p1), b = Sub(p3, p1), w = Cross(a, b);
    if (Norm(w) < 0.05 * Norm(a) * Norm(b)) continue;
    const V3 num = Add(Scale(Dot(a, a), Cross(b, w)), Scale(Dot(b, b), Cross(w, a)));
    const V3 center = Add(p1, Scale(1.0 / (2 * Dot(w, w)), num));
    const double r = Norm(Sub(p1, center));

    YCrv* arc = nullptr;
    ASSERT_EQ(yccl00(3, p1.data(), p2.data(), p3.data(), kTol, &arc), 0);
    Keep(arc);
    ++made;
    EXPECT_EQ(arc->bcrv_p->dim, 3);
    EXPECT_EQ(arc->ltyp, YCRCARC);
    EXPECT_EQ(arc->box_effect, YNEFFECT);
    const auto* at = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
    const V3 c = FromPtr(at->center), bx = FromPtr(at->base_x), by = FromPtr(at->base_y);
    ExpectNearV(c, center, 1e-10, "center");
    EXPECT_NEAR(at->radius, r, 1e-10);
    ExpectNearV(bx, Unit(Sub(p1, center)), 1e-11, "base_x points to point1");
    EXPECT_NEAR(Dot(bx, by), 0.0, 1e-12);
    // The arc turns like point1, point2, point3.
    ExpectNearV(Cross(bx, by), Unit(w), 1e-11, "normal");
    const double te = arc->prm_range_p->te;
    ExpectNearV(At(arc, 0.0), p1, 1e-10, "point1");
    ExpectNearV(At(arc, te), p3, 1e-10, "point3");
    const double t2 = AngleOn(p2, c, bx, by);
    EXPECT_GT(t2, 0.0);
    EXPECT_LT(t2, te);
    ExpectNearV(At(arc, t2), p2, 1e-10, "point2");
  }
  EXPECT_GT(made, 40);
}

TEST_F(ThreePointArcTest, RefusalsMakeNoCurve) {
  struct Case {
    const char* name;
    int dim;
    V3 p1, p2, p3;
    int want;
  } cases[] = {
      {"dim", 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1},
      {"collinear", 2, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 3},
      {"collinear in space", 3, {0, 0, 0}, {1, 1, 1}, {-2, -2, -2}, 3},
      {"point1 = point2", 3, {0, 0, 0}, {5e-7, 0, 0}, {0, 1, 0}, 2},
      {"point1 = point3", 2, {0, 0, 0}, {1, 0, 0}, {0, 5e-7, 0}, 2},
      {"point2 = point3", 3, {0, 0, 0}, {1, 0, 0}, {1, 5e-7, 0}, 2},
      // The centre's equations are too ill-conditioned to solve.
      {"no centre", 2, {0, 0, 0}, {1e-8, 0, 0}, {0, 1e-8, 0}, 1},
  };
  const double small_tol[2] = {1e-12, 1e-6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double* tol = c.want == 1 ? small_tol : kTol;
    YCrv* arc = reinterpret_cast<YCrv*>(&arc);
    EXPECT_EQ(yccl00(c.dim, c.p1.data(), c.p2.data(), c.p3.data(), tol, &arc), c.want);
    EXPECT_EQ(arc, nullptr);
  }
}

TEST(ThreePointArcSolver, CentreAndLinearSystem) {
  double x = 0, y = 0, r = 0;
  EXPECT_EQ(ycclA0(3, 2, 1, 4, 1, 0, &x, &y, &r, 0.0), 1);
  EXPECT_NEAR(x, 1.0, 1e-15);
  EXPECT_NEAR(y, 2.0, 1e-15);
  EXPECT_NEAR(r, 2.0, 1e-15);
  EXPECT_EQ(ycclA0(0, 0, 1, 1, 2, 2, &x, &y, &r, 0.0), 0);
  // 2x + y - 5 = 0, x - y - 1 = 0: x = 2, y = 1.
  EXPECT_EQ(ywslvclC0(2, 1, -5, 1, -1, -1, &x, &y, 1e-15), 1);
  EXPECT_NEAR(x, 2.0, 1e-15);
  EXPECT_NEAR(y, 1.0, 1e-15);
  x = y = 7;
  EXPECT_EQ(ywslvclC0(1, 2, 0, 2, 4, 1, &x, &y, 1e-15), 0);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(y, 7.0);
}

}  // namespace
