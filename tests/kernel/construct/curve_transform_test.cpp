// Transforms of curves: every kind moved by rigid motions (points checked
// against the matrix applied in the test), the cached box, plane curves,
// homogeneous points and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/construct/construct_internal.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;
using Mat = std::array<double, 16>;

const double kTol[2] = {1e-6, 1e-4};

class TransformTest : public ConstructTest {
 protected:
  YCrv* Ellipse(int dim) {
    YCrv* crv = Keep(WmPAlcElpC(nullptr, 1));
    auto* a = static_cast<YElpAtr*>(crv->bcrv_p->attribute_u);
    const double c[3] = {0.5, -1, dim == 3 ? 2.0 : 0.0};
    const double bx[3] = {0.6, 0.8, 0};
    const double by3[3] = {0, 0, 1}, by2[3] = {-0.8, 0.6, 0};
    std::memcpy(a->center, c, sizeof c);
    std::memcpy(a->base_x, bx, sizeof bx);
    std::memcpy(a->base_y, dim == 3 ? by3 : by2, sizeof by3);
    a->lradius = 3;
    a->sradius = 1.25;
    crv->bcrv_p->dim = dim;
    crv->bcrv_p->prm_form = YRADEXP;
    crv->ltyp = YELLIPSE;
    crv->prm_range_p->range_flag = YALL;
    return crv;
  }
};

Vec Points(int n, int w, double zscale) {
  Vec cp;
  for (int i = 0; i < n; ++i) {
    const double wt = w == 4 ? 0.5 + 0.25 * (i % 3) : 1.0;
    cp.push_back((i + 0.5 * std::sin(i)) * wt);
    cp.push_back(std::cos(1.1 * i) * wt);
    cp.push_back(zscale * (0.1 * i - 0.3) * wt);
    if (w == 4) cp.push_back(wt);
  }
  return cp;
}

// A plane rigid motion: rotation by angle about z, then a shift in x, y.
Mat Rigid2(double angle, double sx, double sy) {
  Mat m = Rigid({0, 0, 1}, angle, {sx, sy, 0});
  return m;
}

struct Kind {
  std::string name;
  std::function<YCrv*()> make;
  double t0, t1;
};

TEST_F(TransformTest, RigidMotionsMoveEveryPointAsTheMatrixDoes) {
  const Vec brk = {0, 1, 2.5, 3};
  const IVec mixed = {4, 2, 1, 4};
  for (int dim : {3, 2}) {
    const double zs = dim == 3 ? 1.0 : 0.0;
    std::vector<Kind> kinds = {
        {"line", [&] {
           const double p[3] = {1, 2, 3}, v[3] = {1, -1, 2};
           YCrv* c = nullptr;
           EXPECT_EQ(ygln00(dim, 1, p, v, kTol, &c), 0);
           return Keep(c);
         }, -4, 4},
        // A segment whose direction is not a unit vector.
        {"segment", [&] {
           const double p[3] = {1, 2, 3}, v[3] = {2, 0.5, -1};
           YCrv* c = nullptr;
           EXPECT_EQ(ygln05(dim, p, v, -1, 3, kTol, &c), 0);
           return Keep(c);
         }, -1, 3},
        {"circle", [&] {
           const double c[3] = {1, 2, 3}, n[3] = {1, 2, 2};
           YCrv* crv = nullptr;
           EXPECT_EQ(ygcl00(dim, c, n, 2.5, kTol, &crv), 0);
           return Keep(crv);
         }, 0, k2Pi},
        {"ellipse", [&] { return Ellipse(dim); }, 0, k2Pi},
        {"bezier", [&] {
           const Vec cp = Points(10, 3, zs);
           YCrv* c = nullptr;
           EXPECT_EQ(ygfc00(dim, 3, 3, cp.data(), brk.data(), 0, kTol, &c), 0);
           return Keep(c);
         }, 0, 3},
        {"general", [&] {
           const Vec cp = Points(7, 3, zs);
           YCrv* c = nullptr;
           EXPECT_EQ(ygfc01(dim, 3, 3, brk.data(), mixed.data(), 7, cp.data(), 0, kTol, &c), 0);
           return Keep(c);
         }, 0, 3},
        {"rational, weights apart", [&] {
           const Vec cp = Points(7, 3, zs);
           const Vec w = {1, 2, 0.5, 1, 1.5, 0.25, 1};
           YCrv* c = nullptr;
           EXPECT_EQ(
               ygfc02(dim, 3, 3, brk.data(), mixed.data(), 7, cp.data(), w.data(), 0, kTol, &c),
               0);
           return Keep(c);
         }, 0, 3},
        {"rational, homogeneous", [&] {
           const Vec cp = Points(7, 4, zs);
           YCrv* c = nullptr;
           EXPECT_EQ(ygfc03(dim, 3, 3, brk.data(), mixed.data(), 7, cp.data(), 0, kTol, &c), 0);
           return Keep(c);
         }, 0, 3},
    };
    std::mt19937 rng(61038 + dim);
    std::uniform_real_distribution<double> U(-1.0, 1.0);
    for (const Kind& k : kinds) {
      for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(k.name + " dim " + std::to_string(dim) + " trial " + std::to_string(trial));
        YCrv* crv = k.make();
        ASSERT_NE(crv, nullptr);
        const YaPrmRange range = *crv->prm_range_p;
        const Mat m = dim == 3 ? Rigid({U(rng), U(rng), U(rng) + 0.2}, 3 * U(rng),
                                       {10 * U(rng), 10 * U(rng), 10 * U(rng)})
                               : Rigid2(3 * U(rng), 10 * U(rng), 10 * U(rng));
        std::vector<V3> before;
        for (int i = 0; i <= 20; ++i) before.push_back(At(crv, k.t0 + (k.t1 - k.t0) * i / 20.0));
        crv->box_effect = YEFFECT;
        ASSERT_EQ(yfcv00(dim, crv, m.data()), 0);
        EXPECT_EQ(crv->box_effect, YNEFFECT);
        EXPECT_EQ(std::memcmp(crv->prm_range_p, &range, sizeof range), 0);
        for (int i = 0; i <= 20; ++i) {
          const V3 got = At(crv, k.t0 + (k.t1 - k.t0) * i / 20.0);
          ExpectNearV(got, MapRef(m, before[i]), 1e-12, "moved point");
          if (dim == 2) {
            EXPECT_EQ(got[2], 0.0);
          }
        }
        Release(crv);
      }
    }
  }
}

TEST_F(TransformTest, QuarterTurnOfALine) {
  const double p[3] = {1, 2, 3}, v[3] = {1, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln05(3, p, v, -1, 2, kTol, &line), 0);
  Keep(line);
  const Mat m = Rigid({0, 0, 1}, kPi / 2, {0, 0, 0});
  ASSERT_EQ(yfcv00(3, line, m.data()), 0);
  const auto* a = static_cast<const YLinAtr*>(line->bcrv_p->attribute_u);
  ExpectNearV(FromPtr(a->drc_vec), {0, 1, 0}, 1e-15, "drc_vec");
  ExpectNearV(FromPtr(a->pnt), {-2, 1, 3}, 1e-15, "pnt");
  EXPECT_EQ(line->prm_range_p->ts, -1.0);
  EXPECT_EQ(line->prm_range_p->te, 2.0);
}

TEST_F(TransformTest, ScalingKeepsUnitBasesAndScalesControlPoints) {
  Mat s{};
  s[0] = s[5] = s[10] = 2.0;
  s[3] = 1;
  s[7] = -1;
  s[11] = 0.5;
  const double c[3] = {1, 2, 3}, n[3] = {0, 0, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 1.5, kTol, &circle), 0);
  Keep(circle);
  ASSERT_EQ(yfcv00(3, circle, s.data()), 0);
  const auto* a = static_cast<const YCirAtr*>(circle->bcrv_p->attribute_u);
  ExpectNearV(FromPtr(a->center), {3, 3, 6.5}, 0, "center");
  EXPECT_NEAR(Norm(FromPtr(a->base_x)), 1.0, 1e-15);
  EXPECT_NEAR(Norm(FromPtr(a->base_y)), 1.0, 1e-15);
  EXPECT_EQ(a->radius, 1.5);

  // A free curve follows any affine matrix.
  const Vec brk = {0, 1, 2};
  const Vec cp = Points(7, 3, 1.0);
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 2, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  ASSERT_EQ(yfcv00(3, crv, s.data()), 0);
  const double* q = crv->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < 7; ++i) {
    ExpectNearV(FromPtr(q + 3 * i), MapRef(s, FromPtr(cp.data() + 3 * i)), 0, "control point");
  }
  // A segment whose direction is not a unit vector keeps its speed.
  const double p[3] = {0, 0, 0}, d[3] = {2, 0, 0};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(3, p, d, 0, 1, kTol, &seg), 0);
  Keep(seg);
  Mat id{};
  id[0] = id[5] = id[10] = id[15] = 1;
  ASSERT_EQ(yfcv00(3, seg, id.data()), 0);
  ExpectNearV(At(seg, 1), {2, 0, 0}, 0, "end of an unmoved segment");
}

TEST_F(TransformTest, DegenerateMatrixFailsAndChangesNothing) {
  Mat z{};
  z[3] = 1;
  z[7] = 2;
  z[11] = 3;
  const double p[3] = {1, 2, 3}, v[3] = {1, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &line), 0);
  Keep(line);
  line->box_effect = YEFFECT;
  const std::vector<unsigned char> before = BlockBytes(line);
  EXPECT_EQ(yfcv00(3, line, z.data()), -9);
  EXPECT_EQ(BlockBytes(line), before);
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 1, kTol, &circle), 0);
  Keep(circle);
  const std::vector<unsigned char> cb = BlockBytes(circle);
  EXPECT_EQ(yfcv00(3, circle, z.data()), -9);
  EXPECT_EQ(BlockBytes(circle), cb);
}

TEST_F(TransformTest, PlaneCurvesGetZeroZ) {
  const Vec brk = {0, 1};
  const Vec cp = {0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1, 5};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(2, 3, 1, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  // A matrix whose third row and column would move z if they were read.
  Mat m = Rigid2(0.5, 1, 2);
  m[2] = 7;
  m[6] = 7;
  m[8] = m[9] = m[10] = m[11] = 3;
  ASSERT_EQ(yfcv00(2, crv, m.data()), 0);
  const double* q = crv->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q[3 * i + 2], 0.0);
    const V3 want = MapRef(Rigid2(0.5, 1, 2), {cp[3 * i], cp[3 * i + 1], 0});
    ExpectNearV(FromPtr(q + 3 * i), want, 1e-15, "control point");
  }
}

TEST_F(TransformTest, TranslationMovesHomogeneousPointsAndTheBox) {
  const Vec brk = {0, 1};
  const IVec mult = {3, 3};
  const Vec hcp = {2, 0, 0, 2,  1, 1, 0, 1,  0, 3, 0, 3};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc03(3, 2, 1, brk.data(), mult.data(), 3, hcp.data(), 0, kTol, &crv), 0);
  Keep(crv);
  crv->box_effect = YEFFECT;
  const double box[6] = {-1, -2, -3, 4, 5, 6};
  std::memcpy(crv->box, box, sizeof box);
  const double v[3] = {1, 0, 0};
  ASSERT_EQ(yfcv05(3, crv, v), 0);
  const double* q = crv->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  EXPECT_EQ(Vec(q, q + 4), (Vec{4, 0, 0, 2}));
  EXPECT_EQ(Vec(q + 4, q + 8), (Vec{2, 1, 0, 1}));
  EXPECT_EQ(crv->box_effect, YEFFECT);
  EXPECT_EQ(Vec(crv->box, crv->box + 6), (Vec{0, -2, -3, 5, 5, 6}));
  // The matrix transform then leaves the box invalid.
  const Mat m = Rigid({0, 0, 1}, 0.3, {0, 0, 0});
  ASSERT_EQ(yfcv00(3, crv, m.data()), 0);
  EXPECT_EQ(crv->box_effect, YNEFFECT);

  // Every kind moves by vec; a plane curve's z bounds stay.
  const double c[2] = {1, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(2, c, nullptr, 1, kTol, &circle), 0);
  Keep(circle);
  circle->box_effect = YEFFECT;
  std::memcpy(circle->box, box, sizeof box);
  const double v2[2] = {0.5, -0.5};
  const V3 p0 = At(circle, 1.0);
  ASSERT_EQ(yfcv05(2, circle, v2), 0);
  ExpectNearV(At(circle, 1.0), Add(p0, {0.5, -0.5, 0}), 1e-15, "moved circle");
  EXPECT_EQ(Vec(circle->box, circle->box + 6), (Vec{-0.5, -2.5, -3, 4.5, 4.5, 6}));
  const double p[3] = {0, 0, 0}, d[3] = {0, 2, 0};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln05(3, p, d, 0, 1, kTol, &seg), 0);
  Keep(seg);
  const double v3[3] = {1, 2, 3};
  ASSERT_EQ(yfcv05(3, seg, v3), 0);
  ExpectNearV(At(seg, 1), {1, 4, 3}, 0, "moved segment");
  YCrv* ell = Ellipse(3);
  const V3 e0 = At(ell, 2.0);
  ASSERT_EQ(yfcv05(3, ell, v3), 0);
  ExpectNearV(At(ell, 2.0), Add(e0, {1, 2, 3}), 1e-15, "moved ellipse");
}

TEST_F(TransformTest, DimensionChecks) {
  const double c[2] = {0, 0};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(2, c, nullptr, 1, kTol, &circle), 0);
  Keep(circle);
  const std::vector<unsigned char> before = BlockBytes(circle);
  const Mat m = Rigid({0, 0, 1}, 0.3, {1, 1, 1});
  const double v[3] = {1, 1, 1};
  EXPECT_EQ(yfcv00(3, circle, m.data()), -40);
  EXPECT_EQ(yfcv05(3, circle, v), -40);
  EXPECT_EQ(yfcv00(1, circle, m.data()), -1);
  EXPECT_EQ(yfcv05(4, circle, v), -1);
  EXPECT_EQ(yfbc00(3, circle->bcrv_p, m.data()), -40);
  EXPECT_EQ(yfbc05(3, circle->bcrv_p, v), -40);
  EXPECT_EQ(yfbc00(0, circle->bcrv_p, m.data()), -1);
  EXPECT_EQ(BlockBytes(circle), before);
  EXPECT_EQ(yfcv00(2, nullptr, m.data()), -1);
  EXPECT_EQ(yfcv05(2, nullptr, v), -1);
  // An unknown base curve kind is left alone.
  YBcrv odd = *circle->bcrv_p;
  odd.ctyp = static_cast<YeCtyp>(7);
  EXPECT_EQ(yfbc00(2, &odd, m.data()), 0);
  EXPECT_EQ(yfbc05(2, &odd, v), 0);
  EXPECT_EQ(BlockBytes(circle), before);
}

}  // namespace
