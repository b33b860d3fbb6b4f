// Circles and arcs: canonical frames and ranges of the constructors checked
// by evaluating the curves against closed forms, the canonical read-out,
// and the read-out of an untrimmed plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;

class CircleTest : public ConstructTest {};

const double kTol[2] = {1e-6, 1e-4};

TEST_F(CircleTest, FullCircleHasAnOrthonormalFrameAboutItsNormal) {
  struct Case {
    const char* name;
    int dim;
    V3 center;
    V3 nvec;  // any length
    double radius;
  } cases[] = {
      {"about z", 3, {1, 2, 3}, {0, 0, 1}, 2.0},
      {"tilted, not unit", 3, {-1, 0.5, 2}, {1, 2, 3}, 0.75},
      {"long normal", 3, {0, 0, 0}, {0, -40, 30}, 5.0},
      {"plane", 2, {3, 4, 99}, {1, 1, 1}, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* circle = nullptr;
    ASSERT_EQ(ygcl00(c.dim, c.center.data(), c.nvec.data(), c.radius, kTol, &circle), 0);
    Keep(circle);
    EXPECT_EQ(circle->ltyp, YCIRCLE);
    EXPECT_EQ(circle->box_effect, YNEFFECT);
    EXPECT_EQ(circle->prm_range_p->range_flag, YALL);
    EXPECT_EQ(circle->bcrv_p->ctyp, YBCIRCLE);
    EXPECT_EQ(circle->bcrv_p->prm_form, YRADEXP);
    EXPECT_EQ(circle->bcrv_p->dim, c.dim);
    const auto* a = static_cast<const YCirAtr*>(circle->bcrv_p->attribute_u);
    const V3 bx = FromPtr(a->base_x), by = FromPtr(a->base_y);
    const V3 ctr = c.dim == 2 ? V3{c.center[0], c.center[1], 0} : c.center;
    const V3 n = c.dim == 2 ? V3{0, 0, 1} : Unit(c.nvec);
    ExpectNearV(FromPtr(a->center), ctr, 0, "center");
    EXPECT_EQ(a->radius, c.radius);
    EXPECT_NEAR(Norm(bx), 1.0, 1e-15);
    EXPECT_NEAR(Norm(by), 1.0, 1e-15);
    EXPECT_NEAR(Dot(bx, by), 0.0, 1e-15);
    EXPECT_NEAR(Dot(bx, n), 0.0, 1e-15);
    // Counterclockwise about the normal.
    ExpectNearV(Cross(bx, by), n, 1e-15, "base_x x base_y");
    for (double t : {0.0, 0.4, 2.0, 4.5, k2Pi}) {
      const V3 p = At(circle, t);
      ExpectNearV(p, ConicRef(ctr, bx, by, c.radius, c.radius, t), 1e-14, "point");
      EXPECT_NEAR(Norm(Sub(p, ctr)), c.radius, 1e-14);
      EXPECT_NEAR(Dot(Sub(p, ctr), n), 0.0, 1e-14);
    }
  }
  // A plane circle's frame is fixed.
  YCrv* plane = nullptr;
  const double c2[2] = {0, 0};
  ASSERT_EQ(ygcl00(2, c2, nullptr, 1.0, kTol, &plane), 0);
  Keep(plane);
  const auto* a = static_cast<const YCirAtr*>(plane->bcrv_p->attribute_u);
  ExpectNearV(FromPtr(a->base_x), {1, 0, 0}, 0, "base_x");
  ExpectNearV(FromPtr(a->base_y), {0, 1, 0}, 0, "base_y");
}

TEST_F(CircleTest, FullCircleRefusesBadInput) {
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, short_n[3] = {0, 0, 9e-7};
  YCrv* out = nullptr;
  // A radius equal to tol[0] is accepted; just below it is not.
  EXPECT_EQ(ygcl00(3, c, n, 1e-6, kTol, &out), 0);
  Keep(out);
  EXPECT_EQ(ygcl00(3, c, n, 0.99e-6, kTol, &out), -2);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ygcl00(1, c, n, 1.0, kTol, &out), -1);
  EXPECT_EQ(ygcl00(3, c, short_n, 1.0, kTol, &out), -3);
  EXPECT_EQ(out, nullptr);
}

// The arc from centre + r u turned by angle about n.
struct ArcCase {
  const char* name;
  V3 center;
  V3 nvec;
  V3 u;  // perpendicular to nvec
  double r;
  double angle;
  double want_te;
};

TEST_F(CircleTest, ArcRunsCounterclockwiseFromFirstToSecondPoint) {
  const ArcCase cases[] = {
      {"quarter", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, kPi / 2, kPi / 2},
      {"tilted", {1, -2, 0.5}, {1, 1, 1}, {1, -1, 0}, 2.5, 1.2, 1.2},
      {"long way", {0, 3, 0}, {0, 2, 0}, {0, 0, 1}, 0.5, 5.0, 5.0},
      {"half", {2, 2, 2}, {0, 0, -3}, {0, 1, 0}, 3.0, kPi, kPi},
      {"closing", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.0, k2Pi},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const V3 n = Unit(c.nvec), u = Unit(c.u), v = Cross(n, u);
    const V3 p1 = Add(c.center, Scale(c.r, u));
    const V3 p2 = ConicRef(c.center, u, v, c.r, c.r, c.angle);
    YCrv* arc = nullptr;
    ASSERT_EQ(ygcl01(3, c.center.data(), c.nvec.data(), p1.data(), p2.data(), kTol, &arc), 0);
    Keep(arc);
    EXPECT_EQ(arc->ltyp, YCRCARC);
    EXPECT_EQ(arc->prm_range_p->range_flag, YBND);
    EXPECT_EQ(arc->prm_range_p->ts, 0.0);
    EXPECT_NEAR(arc->prm_range_p->te, c.want_te, 1e-12);
    const auto* a = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
    EXPECT_NEAR(a->radius, c.r, 1e-15);
    ExpectNearV(FromPtr(a->base_x), u, 1e-15, "base_x");
    ExpectNearV(FromPtr(a->base_y), v, 1e-15, "base_y");
    ExpectNearV(At(arc, 0.0), p1, 1e-14, "start");
    ExpectNearV(At(arc, arc->prm_range_p->te), p2, 1e-12, "end");
    const double tm = arc->prm_range_p->te / 3;
    ExpectNearV(At(arc, tm), ConicRef(c.center, u, v, c.r, c.r, tm), 1e-14, "inside");
  }
}

TEST_F(CircleTest, PlaneArcAnglesFollowThePointOrder) {
  const double c[2] = {0, 0}, p1[2] = {1, 0}, p2[2] = {0, 1};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(2, c, nullptr, p1, p2, kTol, &arc), 0);
  Keep(arc);
  EXPECT_NEAR(arc->prm_range_p->te, kPi / 2, 1e-15);
  ASSERT_EQ(ygcl01(2, c, nullptr, p2, p1, kTol, &arc), 0);
  Keep(arc);
  EXPECT_NEAR(arc->prm_range_p->te, 3 * kPi / 2, 1e-15);
  const auto* a = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
  ExpectNearV(FromPtr(a->base_x), {0, 1, 0}, 0, "base_x");
  ExpectNearV(FromPtr(a->base_y), {-1, 0, 0}, 0, "base_y");
  ExpectNearV(At(arc, arc->prm_range_p->te), {1, 0, 0}, 1e-15, "end");
  ASSERT_EQ(ygcl01(2, c, nullptr, p1, p1, kTol, &arc), 0);
  Keep(arc);
  EXPECT_EQ(arc->prm_range_p->te, k2Pi);
}

TEST_F(CircleTest, ArcRefusesBadInput) {
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, p1[3] = {1, 0, 0};
  const double far[3] = {0, 1 + 2e-6, 0}, on_c[3] = {0, 0, 0}, lifted[3] = {0, std::sqrt(0.99), 0.1};
  const double short_n[3] = {0, 0, 1e-7};
  struct Bad {
    const char* name;
    int dim;
    const double* nvec;
    const double* pnt2;
    int want;
  } cases[] = {
      {"dim", 4, n, far, -1},
      {"radii differ", 3, n, far, -3},
      // The end on the centre is found before the radii are compared.
      {"end on centre", 3, n, on_c, -2},
      {"short normal", 3, short_n, p1, -4},
      {"not perpendicular", 3, n, lifted, -5},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    YCrv* arc = reinterpret_cast<YCrv*>(&arc);
    EXPECT_EQ(ygcl01(b.dim, c, b.nvec, p1, b.pnt2, kTol, &arc), b.want);
    EXPECT_EQ(arc, nullptr);
  }
  // With tol[0] 0 an end on the centre still gives no arc.
  const double zero_tol[2] = {0.0, 1e-4};
  YCrv* arc = nullptr;
  EXPECT_EQ(ygcl01(3, c, n, on_c, on_c, zero_tol, &arc), -2);
  EXPECT_EQ(arc, nullptr);
}

TEST_F(CircleTest, CanonicalReadOutOfArcsAndCircles) {
  const double c[3] = {1, 2, 3}, n[3] = {0, 0, 2};
  const double p1[3] = {3, 2, 3}, p2[3] = {1, 4, 3};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, c, n, p1, p2, kTol, &arc), 0);
  Keep(arc);
  int flag = -1, dim = -1;
  double rad = 0, ctr[3], nv[3], q1[3], q2[3];
  ASSERT_EQ(ygcl02(arc, &flag, &dim, &rad, ctr, nv, q1, q2), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(dim, 3);
  EXPECT_EQ(rad, 2.0);
  ExpectNearV(FromPtr(ctr), {1, 2, 3}, 0, "center");
  ExpectNearV(FromPtr(nv), {0, 0, 1}, 1e-15, "nvec");
  ExpectNearV(FromPtr(q1), {3, 2, 3}, 1e-15, "pnt1");
  ExpectNearV(FromPtr(q2), {1, 4, 3}, 1e-15, "pnt2");

  // The same arc with its range reversed runs clockwise about +z: the
  // normal turns over and pnt1 is the new start.
  std::swap(arc->prm_range_p->ts, arc->prm_range_p->te);
  ASSERT_EQ(ygcl02(arc, &flag, &dim, &rad, ctr, nv, q1, q2), 0);
  ExpectNearV(FromPtr(nv), {0, 0, -1}, 1e-15, "reversed nvec");
  ExpectNearV(FromPtr(q1), {1, 4, 3}, 1e-15, "reversed pnt1");
  ExpectNearV(FromPtr(q2), {3, 2, 3}, 1e-15, "reversed pnt2");
  // From pnt1 to pnt2 counterclockwise about nvec is the arc's own turn.
  const V3 e1 = Sub(FromPtr(q1), FromPtr(ctr)), e2 = Sub(FromPtr(q2), FromPtr(ctr));
  EXPECT_GT(Dot(Cross(e1, e2), FromPtr(nv)), 0.0);

  const double c2[2] = {5, 6};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(2, c2, nullptr, 0.5, kTol, &circle), 0);
  Keep(circle);
  circle->prm_range_p->range_flag = YRALL;
  q2[0] = q2[1] = q2[2] = 9;
  ASSERT_EQ(ygcl02(circle, &flag, &dim, &rad, ctr, nv, q1, q2), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(dim, 2);
  ExpectNearV(FromPtr(nv), {0, 0, -1}, 0, "nvec of a reversed plane circle");
  ExpectNearV(FromPtr(q1), {5.5, 6, 0}, 1e-15, "start");
  ExpectNearV(FromPtr(q2), {0, 0, 0}, 0, "no end");
}

TEST_F(CircleTest, CanonicalReadOutRefusals) {
  int flag = 0, dim = 7;
  double rad = 7, ctr[3] = {7, 7, 7}, nv[3], q1[3] = {7, 7, 7}, q2[3] = {7, 7, 7};
  EXPECT_EQ(ygcl02(nullptr, &flag, &dim, &rad, ctr, nv, q1, q2), -1);
  const double p[3] = {1, 1, 1}, v[3] = {1, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &line), 0);
  Keep(line);
  EXPECT_EQ(ygcl02(line, &flag, &dim, &rad, ctr, nv, q1, q2), -2);
  EXPECT_EQ(dim, 0);
  EXPECT_EQ(rad, 0.0);
  ExpectNearV(FromPtr(ctr), {0, 0, 0}, 0, "center");
  ExpectNearV(FromPtr(q1), {0, 0, 0}, 0, "pnt1");
  // An arc whose range has no direction.
  const double c[2] = {0, 0}, a1[2] = {1, 0}, a2[2] = {0, 1};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(2, c, nullptr, a1, a2, kTol, &arc), 0);
  Keep(arc);
  arc->prm_range_p->te = arc->prm_range_p->ts;
  EXPECT_EQ(ygcl02(arc, &flag, &dim, &rad, ctr, nv, q1, q2), -9);
}

TEST_F(CircleTest, PlaneReadOutOnlyForUntrimmedPlanes) {
  YSrf* pln = WmPAlcPlnC(nullptr, 1);
  ASSERT_NE(pln, nullptr);
  auto* a = static_cast<YPlnAtr*>(pln->bsrf_p->attribute_u);
  const V3 p{1, 2, 3}, bx{0, 1, 0}, by{0, 0, 1};
  std::copy(p.begin(), p.end(), a->pnt);
  std::copy(bx.begin(), bx.end(), a->base_x);
  std::copy(by.begin(), by.end(), a->base_y);
  double o[3] = {9, 9, 9}, u[3] = {9, 9, 9}, v[3] = {9, 9, 9};
  EXPECT_EQ(ygip02(pln, o, u, v), 0);
  ExpectNearV(FromPtr(o), p, 0, "org");
  ExpectNearV(FromPtr(u), bx, 0, "u");
  ExpectNearV(FromPtr(v), by, 0, "v");

  // With a boundary loop the plane is trimmed: 1, outputs untouched.
  const std::int32_t form[1] = {YREG}, nsgm[1] = {1};
  ASSERT_NE(WmAllcCbSg(1, pln, 1, form, nsgm), nullptr);
  double o2[3] = {9, 9, 9};
  EXPECT_EQ(ygip02(pln, o2, u, v), 1);
  ExpectNearV(FromPtr(o2), {9, 9, 9}, 0, "untouched");
  EXPECT_EQ(WmFreeSfC(pln), 0);

  YSrf* cyl = WmPAlcCylC(nullptr, 1);
  ASSERT_NE(cyl, nullptr);
  EXPECT_EQ(ygip02(cyl, o2, u, v), 1);
  ExpectNearV(FromPtr(o2), {9, 9, 9}, 0, "untouched");
  EXPECT_EQ(WmFreeSfC(cyl), 0);
  EXPECT_EQ(ygip02(nullptr, o2, u, v), 1);
}

TEST_F(CircleTest, RandomArcsPassThroughTheirEnds) {
  std::mt19937 rng(2323);
  std::uniform_real_distribution<double> U(-1.0, 1.0);
  for (int k = 0; k < 50; ++k) {
    const V3 center{5 * U(rng), 5 * U(rng), 5 * U(rng)};
    const V3 nvec{U(rng), U(rng), U(rng) + 0.1};
    const V3 n = Unit(nvec);
    const V3 u = Unit(Cross(n, V3{U(rng), U(rng), U(rng)}));
    const V3 v = Cross(n, u);
    const double r = 0.1 + 3 * (U(rng) + 1);
    const double angle = 0.01 + (k2Pi - 0.02) * (U(rng) + 1) / 2;
    const V3 p1 = Add(center, Scale(r, u));
    const V3 p2 = ConicRef(center, u, v, r, r, angle);
    YCrv* arc = nullptr;
    ASSERT_EQ(ygcl01(3, center.data(), nvec.data(), p1.data(), p2.data(), kTol, &arc), 0);
    EXPECT_NEAR(arc->prm_range_p->te, angle, 1e-11);
    ExpectNearV(At(arc, 0.0), p1, 1e-13, "start");
    ExpectNearV(At(arc, arc->prm_range_p->te), p2, 1e-11, "end");
    Keep(arc);
  }
}

}  // namespace
