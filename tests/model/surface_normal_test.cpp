// The surface point and normal of the polyhedral model: unit normals
// perpendicular to finite-difference derivatives on every kind, and the
// normal from the neighbourhood at apexes, poles and weak derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_internal.h"
#include "tests/model/model_test_support.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};

double AngleDeg(const V3& a, const V3& b) {
  const double c = Dot(Unit(a), Unit(b));
  return std::acos(std::max(-1.0, std::min(1.0, c))) * 180.0 / kPi;
}

struct Kind {
  const char* name;
  std::int32_t type;
  entenc::Bytes bytes;
};

std::vector<Kind> EveryKind() {
  std::vector<Kind> v;
  v.push_back({"plane", NSATR_PLN,
               entenc::pln({0, {-5, 5, -5, 5, -1, 1}, {0, 0, 0}, Unit({1, 2, 2}), {0, 0, 1}, 0})});
  const entenc::Tbl tbl = {0, 0, 0, kBox, Unit({0, 0.2, 1}), {0, 0, 0}, 6.0, {0, 0, 1}};
  v.push_back({"swept arc", NSATR_TBL,
               entenc::tbl_store(tbl, NSATR_CARC,
                                 entenc::carc({kBox, {0, 0, 0}, {0, 0, 1}, 4, {4, 0, 0}, {0, 4, 0}}))});
  v.push_back({"revolution", NSATR_REV,
               entenc::rev_store({0, 0, kBox, 1, 0, {0, 0, 0}, {0, 0, 1}, 0.0, 3.0, {0, 0, 1}}, NSATR_LIN,
                                 entenc::lin({kBox, {2, 0, 0}, {4, 0, 5}}), nullptr)});
  v.push_back({"cylinder", NSATR_CYL,
               entenc::cyl({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 10, 5, 0, 4, {0, 0, 1}})});
  v.push_back({"cone", NSATR_CONE,
               entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 6}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 4,
                             8, 0, 5, {0, 0, 1}},
                            nullptr)});
  v.push_back({"sphere", NSATR_SPH,
               entenc::sph({1, 0, 0, kBox, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 6, 0, 5, -1.2, 1.3, {0, 0, 1}},
                           nullptr)});
  std::vector<double> cp;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      for (double c : {2.0 * i, 2.0 * j, (i == 1 && j == 1) ? 2.0 : 0.3 * i}) cp.push_back(c);
    }
  }
  const entenc::FSrf f = FreeSurface(2, 2, {0, 1}, {0, 2}, 3, 3, cp);
  v.push_back({"free surface", NSATR_FSRF, entenc::fsrf(f, nullptr)});
  return v;
}

class SurfaceNormalTest : public ModelTest {
 protected:
  // A cone of radius 4 at the centre with its apex at v = 8 (the end of
  // its v range) and a sphere of radius 10 with its south pole recorded.
  YSrf* Cone() {
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = 3;
    pole.vepar = 8.0;
    pole.vepnt = {0, 0, 8};
    return Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 9}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                             {0, 0, 0}, 4, 8, 0, 2 * kPi, {0, 0, 1}},
                                            &pole));
  }
  YSrf* Sphere() {
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = 2;
    pole.vspar = -kPi / 2;
    pole.vspnt = {0, 0, -10};
    return Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 10, 0,
                                           2 * kPi, -kPi / 2, 1.0, {0, 0, 1}},
                                          &pole));
  }
};

TEST_F(SurfaceNormalTest, UnitNormalsPerpendicularToTheDerivativesOnEveryKind) {
  for (const Kind& k : EveryKind()) {
    SCOPED_TRACE(k.name);
    const YSrf* s = Surface(k.type, k.bytes);
    ASSERT_NE(s, nullptr);
    const YParea* pa = s->parea_p;
    for (double fu : {0.1, 0.5, 0.85}) {
      for (double fv : {0.15, 0.5, 0.9}) {
        const double uv[2] = {pa->su + fu * (pa->eu - pa->su), pa->sv + fv * (pa->ev - pa->sv)};
        for (int mode : {0, 1}) {
          double p[3], n[3];
          ASSERT_EQ(NSglbCSfPtNrm(s, uv, mode, kTol, p, n), 0);
          ExpectNearRel(FromPtr(p), SurfaceAt(s, uv[0], uv[1]), 1e-14, "point");
          EXPECT_NEAR(Norm(FromPtr(n)), 1.0, 1e-12);
          const double h = 1e-5;
          const V3 su = Scale(0.5 / h, Sub(SurfaceAt(s, uv[0] + h, uv[1]), SurfaceAt(s, uv[0] - h, uv[1])));
          const V3 sv = Scale(0.5 / h, Sub(SurfaceAt(s, uv[0], uv[1] + h), SurfaceAt(s, uv[0], uv[1] - h)));
          EXPECT_NEAR(Dot(FromPtr(n), Unit(su)), 0.0, 1e-8);
          EXPECT_NEAR(Dot(FromPtr(n), Unit(sv)), 0.0, 1e-8);
          // On the side of Su x Sv.
          EXPECT_GT(Dot(FromPtr(n), Cross(su, sv)), 0.0);
        }
      }
    }
  }
}

TEST_F(SurfaceNormalTest, PlaneGivesItsNormalEverywhere) {
  const V3 nrm = Unit({1, 2, 2});
  const YSrf* s = Surface(NSATR_PLN, entenc::pln({0, {-5, 5, -5, 5, -1, 1}, {0, 0, 0}, nrm, nrm, 0}));
  for (double u : {-20.0, 0.0, 3.0}) {
    for (double v : {-1.0, 7.0}) {
      const double uv[2] = {u, v};
      double p[3], n[3];
      ASSERT_EQ(NSglbCSfPtNrm(s, uv, 1, kTol, p, n), 0);
      ExpectNearRel(FromPtr(n), nrm, 1e-15, "normal");
    }
  }
}

TEST_F(SurfaceNormalTest, ConeApexTakesTheNormalOfItsNeighbourhood) {
  const YSrf* s = Cone();
  for (double u : {0.0, 1.3, 4.0}) {
    const double uv[2] = {u, 8.0};
    double p[3], n[3];
    const int st = NSglbCSfPtNrm(s, uv, 1, kTol, p, n);
    EXPECT_TRUE(st == 1 || st == 2) << st;
    EXPECT_NEAR(Norm(FromPtr(n)), 1.0, 1e-12);
    ExpectNearRel(FromPtr(p), {0, 0, 8}, 1e-12, "apex");
    // The normals just below the apex along the same ruling.
    const double near[2] = {u, 7.5};
    double pn[3], nn[3];
    ASSERT_EQ(NSglbCSfPtNrm(s, near, 1, kTol, pn, nn), 0);
    EXPECT_LT(AngleDeg(FromPtr(n), FromPtr(nn)), 1.0) << "u " << u;
    // Mode 0 takes the base surface's own answer, with status 0.
    double p0[3], n0[3], val[9], nb[3];
    EXPECT_EQ(NSglbCSfPtNrm(s, uv, 0, kTol, p0, n0), 0);
    ASSERT_GE(yvsf00(s->bsrf_p, uv, 1, val, nb), 0);
    ExpectNearRel(FromPtr(n0), FromPtr(nb), 0.0, "mode 0");
  }
}

TEST_F(SurfaceNormalTest, SpherePoleTakesTheNormalOfItsNeighbourhood) {
  const YSrf* s = Sphere();
  for (double u : {0.0, 2.0, 5.5}) {
    const double uv[2] = {u, -kPi / 2};
    double p[3], n[3];
    const int st = NSglbCSfPtNrm(s, uv, 1, kTol, p, n);
    EXPECT_TRUE(st == 1 || st == 2) << st;
    EXPECT_NEAR(Norm(FromPtr(n)), 1.0, 1e-12);
    ExpectNearRel(FromPtr(p), {0, 0, -10}, 1e-12, "pole");
    EXPECT_LT(AngleDeg(FromPtr(n), {0, 0, -1}), 1.0);
    const double ring[2] = {u, -kPi / 2 + 0.01};
    double pr[3], nr[3];
    ASSERT_EQ(NSglbCSfPtNrm(s, ring, 1, kTol, pr, nr), 0);
    EXPECT_LT(AngleDeg(FromPtr(n), FromPtr(nr)), 1.0);
  }
}

TEST_F(SurfaceNormalTest, PointsNearAPoleMoveOntoIt) {
  const YSrf* s = Sphere();
  const double uv[2] = {1.0, -kPi / 2 + 0.03};
  {
    SCOPED_TRACE("0.3 from the pole (squared 0.09)");
    double p[3] = {0.3, 0, -10}, n[3];
    ASSERT_EQ(NSglbPolNVCal(s, uv, p, kTol, n), 0);
    ExpectNearRel(FromPtr(p), {0, 0, -10}, 0.0, "on the pole");
    EXPECT_NEAR(Norm(FromPtr(n)), 1.0, 1e-12);
    EXPECT_LT(AngleDeg(FromPtr(n), {0, 0, -1}), 5.0);
  }
  {
    SCOPED_TRACE("0.4 from the pole (squared 0.16)");
    double p[3] = {0.4, 0, -10}, n[3];
    ASSERT_EQ(NSglbPolNVCal(s, uv, p, kTol, n), 0);
    ExpectNearRel(FromPtr(p), {0.4, 0, -10}, 0.0, "unchanged");
    EXPECT_NEAR(Norm(FromPtr(n)), 1.0, 1e-12);
    EXPECT_LT(AngleDeg(FromPtr(n), {0, 0, -1}), 10.0);
  }
}

TEST_F(SurfaceNormalTest, WeakDerivativesTakeTheNormalOfTheNeighbourhood) {
  // A bilinear triangle: the side v = 0 collapses into one point, where Su
  // vanishes.
  const entenc::FSrf f = FreeSurface(1, 1, {0, 1}, {0, 1}, 2, 2, {0, 0, 0, 0, 0, 0, -1, 1, 0, 1, 1, 0});
  const YSrf* s = Surface(NSATR_FSRF, entenc::fsrf(f, nullptr));
  const double uv[2] = {0.5, 0.0};
  double p[3], n[3];
  EXPECT_EQ(NSglbCSfPtNrm(s, uv, 1, kTol, p, n), 2);
  ExpectNearRel(FromPtr(p), {0, 0, 0}, 1e-15, "point stays");
  const double in[2] = {0.5, 0.5};
  double pi[3], ni[3];
  ASSERT_EQ(NSglbCSfPtNrm(s, in, 1, kTol, pi, ni), 0);
  ExpectNearRel(FromPtr(n), FromPtr(ni), 1e-12, "the triangle's normal");
}

TEST_F(SurfaceNormalTest, FailedEvaluationAndNoNormalNearby) {
  // A cone whose apex lies on its base circle has no slope: nothing
  // evaluates.
  const YSrf* flat = Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 6}, {1, 0, 0}, {0, 1, 0},
                                                       {0, 0, 1}, {0, 0, 0}, 4, 0, 0, 5, {0, 0, 1}},
                                                      nullptr));
  const double uv[2] = {1.0, 1.0};
  double p[3], n[3];
  EXPECT_EQ(NSglbCSfPtNrm(flat, uv, 1, kTol, p, n), -1);
  EXPECT_EQ(NSglbPolNVCal(flat, uv, p, kTol, n), -3);
  // A free surface whose first span holds a point that is not a number:
  // the steps from inside that span find no finite point and normal, and
  // the normal is not made up.
  std::vector<double> cp;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 5; ++i) {
      for (double c : {1.0 * i, 1.0 * j, 0.0}) cp.push_back(c);
    }
  }
  const entenc::FSrf f = FreeSurface(1, 1, {0, 1, 2, 3, 4}, {0, 1}, 1, 2, cp);
  YSrf* s = Surface(NSATR_FSRF, entenc::fsrf(f, nullptr));
  ASSERT_NE(s, nullptr);
  s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p[0] = std::numeric_limits<double>::quiet_NaN();
  s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p[15] = std::numeric_limits<double>::quiet_NaN();
  const double at[2] = {0.05, 0.05};
  double q[3] = {7, 7, 7}, m[3] = {9, 9, 9};
  EXPECT_EQ(NSglbPolNVCal(s, at, q, kTol, m), -4);
  ExpectNearRel(FromPtr(m), {9, 9, 9}, 0.0, "normal untouched");
  ExpectNearRel(FromPtr(q), {7, 7, 7}, 0.0, "point untouched");
}

}  // namespace
