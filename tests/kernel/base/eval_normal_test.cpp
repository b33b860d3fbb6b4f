// Normals at poles and degenerate points: stored pole normals, pole
// normals from the axis of spheres and cones, pole sampling on free
// surfaces with its fallbacks, the limit direction from second
// derivatives, the nine-point sampling and the representative direction.
#include <cmath>

#include "kernel/base/eval_internal.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalNormalTest : public EvalTest {
 protected:
  // A bicubic single patch from 16 points, rows of constant v.
  YSrf* Patch(const std::vector<double>& cp, bool pole_info) {
    FreeSrfShape f;
    f.brku = {0, 1};
    f.brkv = {0, 1};
    f.nup = f.nvp = 4;
    f.cp = cp;
    f.pole = pole_info;
    return FreeSurface(f);
  }
  // A dome: the edge u = 0 (or u = 1 when at_end) collapses to the top.
  YSrf* Dome(bool at_end, bool pole_info) {
    const double r[4] = {0, 1.0 / 3, 2.0 / 3, 1};
    const double h[4] = {1, 1, 0.8, 0.5};
    std::vector<double> cp;
    for (int j = 0; j < 4; ++j) {
      const double th = j * kPi / 6;
      for (int i = 0; i < 4; ++i) {
        const int k = at_end ? 3 - i : i;
        cp.insert(cp.end(), {r[k] * std::cos(th), r[k] * std::sin(th), h[k]});
      }
    }
    return Patch(cp, pole_info);
  }
  static YPoleInf* PoleOf(YSrf* s) { return s->bsrf_p->srf_exp_p->pole_inf_p; }
};

// The unit normal Su x Sv of b at uv (a second method for the limits).
V3 UnitNormalAt(const YBsrf* b, double u, double v) {
  double val[9];
  const double uv[2] = {u, v};
  EXPECT_EQ(yvsf13(b, uv, 1, -1, -1, val), 0);
  const double n[3] = {val[4] * val[8] - val[5] * val[7], val[5] * val[6] - val[3] * val[8],
                       val[3] * val[7] - val[4] * val[6]};
  const double l = Norm(n);
  return {n[0] / l, n[1] / l, n[2] / l};
}

void ExpectVec(const double* got, const V3& want, double tol) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST_F(EvalNormalTest, SpherePolesFollowTheAxisAndTheSide) {
  const V3 bz{0, 0.6, 0.8};
  for (int rl : {YRIGHT, YLEFT}) {
    SCOPED_TRACE(rl);
    YSrf* sp = Sphere({1, 2, 3}, {1, 0, 0}, {0, 0.8, -0.6}, bz, 2, rl);
    YPoleInf* p = static_cast<YSphAtr*>(sp->bsrf_p->attribute_u)->pole_inf_p;
    p->polev = YB;
    p->str_polev_par = -kPi / 2;
    p->end_polev_par = kPi / 2;
    const double s = rl == YRIGHT ? 1 : -1;
    double val[9], nrm[3];
    int inf = 0;
    const double top[2] = {0.4, kPi / 2};
    ASSERT_EQ(yvsf13(sp->bsrf_p, top, 1, -1, -1, val), 0);
    ASSERT_EQ(yvnv00(sp->bsrf_p, top, -1, -1, val, nrm, &inf), 0);
    EXPECT_EQ(inf, 2);
    ExpectVec(nrm, {s * bz[0], s * bz[1], s * bz[2]}, 1e-15);
    // The right-handed side agrees with the normal just below the pole.
    if (rl == YRIGHT) ExpectVec(nrm, UnitNormalAt(sp->bsrf_p, 0.4, kPi / 2 - 1e-6), 1e-5);
    EXPECT_EQ(yvsfN0(sp->bsrf_p, top, 1, -1, -1, val, nrm), 3);
    const double bottom[2] = {0.4, -kPi / 2};
    ASSERT_EQ(yvnv00(sp->bsrf_p, bottom, -1, -1, val, nrm, &inf), 0);
    ExpectVec(nrm, {-s * bz[0], -s * bz[1], -s * bz[2]}, 1e-15);
    // A stored normal is taken as it is.
    p->ev_nrm_flag = YEFFECT;
    p->end_polev_nrm[0] = 0.0;
    p->end_polev_nrm[1] = 1.0;
    p->end_polev_nrm[2] = 0.0;
    ASSERT_EQ(yvnv00(sp->bsrf_p, top, -1, -1, val, nrm, &inf), 0);
    EXPECT_EQ(inf, 1);
    ExpectVec(nrm, {0, 1, 0}, 0);
    EXPECT_EQ(yvsfN0(sp->bsrf_p, top, 1, -1, -1, val, nrm), 3);
  }
}

TEST_F(EvalNormalTest, ConeApexNormal) {
  YSrf* cn = Cone({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 3);
  YPoleInf* p = static_cast<YCneAtr*>(cn->bsrf_p->attribute_u)->pole_inf_p;
  p->polev = YE;
  p->end_polev_par = 3;
  double val[9], nrm[3];
  const double apex[2] = {1.0, 3.0};
  EXPECT_EQ(yvsfN0(cn->bsrf_p, apex, 1, -1, -1, val, nrm), 3);
  ExpectVec(nrm, {0, 0, 1}, 0);
  EXPECT_EQ(yvnvE1(static_cast<YCneAtr*>(cn->bsrf_p->attribute_u), 2, nrm), -9);
}

TEST_F(EvalNormalTest, FreeSurfacePoleFromSamples) {
  YSrf* d = Dome(false, true);
  YPoleInf* p = PoleOf(d);
  p->poleu = YS;
  p->str_poleu_par = 0;
  double val[9], nrm[3];
  int inf = 0;
  const double pole[2] = {0, 0.3};
  ASSERT_EQ(yvsf13(d->bsrf_p, pole, 1, -1, -1, val), 0);
  ASSERT_EQ(yvnv00(d->bsrf_p, pole, -1, -1, val, nrm, &inf), 0);
  EXPECT_EQ(inf, 2);
  ExpectVec(nrm, {0, 0, 1}, 1e-14);
  // The same as the normal just off the pole.
  const V3 near = UnitNormalAt(d->bsrf_p, 1e-5, 0.3);
  ExpectVec(nrm, near, 1e-4);
  EXPECT_EQ(yvsfN0(d->bsrf_p, pole, 1, -1, -1, val, nrm), 3);
}

TEST_F(EvalNormalTest, NormalCarriedFromTheNextBreak) {
  // Su is the same along the collapsed edge, so Su x Suv vanishes there and
  // each sample is carried from the far edge: perpendicular to Su.
  std::vector<double> cp;
  for (int j = 0; j < 4; ++j) {
    const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, j - 1.5, 0.3 * j}, {3, 2 * (j - 1.5), 0.5 + 0.1 * j * j}};
    for (const auto& q : pts) cp.insert(cp.end(), {q[0], q[1], q[2]});
  }
  YSrf* s = Patch(cp, false);
  double nrm[3];
  ASSERT_EQ(yvnvD0(s->bsrf_p, 1, -1, -1, nrm), 0);
  EXPECT_NEAR(Norm(nrm), 1.0, 1e-14);
  EXPECT_NEAR(nrm[0], 0.0, 1e-14);
}

TEST_F(EvalNormalTest, FreeSurfacePoleFallbacks) {
  // The first two rows collapse: no tangent across the pole; the normal of
  // the middle of the break ranges is used.
  std::vector<double> cp;
  for (int j = 0; j < 4; ++j) {
    cp.insert(cp.end(), {0, 0, 0, 0, 0, 0});
    cp.insert(cp.end(), {2, double(j), 0.2 * j, 3, 1.5 * j, 0.1});
  }
  YSrf* s = Patch(cp, false);
  double nrm[3];
  ASSERT_EQ(yvnvD0(s->bsrf_p, 1, -1, -1, nrm), 0);
  ExpectVec(nrm, UnitNormalAt(s->bsrf_p, 0.5, 0.5), 1e-14);
  // Everything in one point: the z direction.
  YSrf* dot = Patch(std::vector<double>(48, 1.0), false);
  ASSERT_EQ(yvnvD0(dot->bsrf_p, 3, -1, -1, nrm), 0);
  ExpectVec(nrm, {0, 0, 1}, 0);
  EXPECT_EQ(yvnvD0(dot->bsrf_p, 5, -1, -1, nrm), -9);
  EXPECT_EQ(yvnvD0(Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0})->bsrf_p, 3, -1, -1, nrm), -9);
}

TEST_F(EvalNormalTest, LimitDirectionFromSecondDerivatives) {
  // Without pole information: the collapsed edge at the start and at the
  // end of u (the end reverses nu).
  for (bool at_end : {false, true}) {
    SCOPED_TRACE(at_end);
    YSrf* d = Dome(at_end, false);
    const double u = at_end ? 1.0 : 0.0;
    const double uv[2] = {u, 0.7};
    double val[9], nrm[3];
    int inf = 0;
    ASSERT_EQ(yvsf13(d->bsrf_p, uv, 1, -1, -1, val), 0);
    ASSERT_EQ(yvnv00(d->bsrf_p, uv, -1, -1, val, nrm, &inf), 0);
    EXPECT_EQ(inf, 3);
    const V3 near = UnitNormalAt(d->bsrf_p, at_end ? 1 - 1e-5 : 1e-5, 0.7);
    ExpectVec(nrm, near, 1e-4);
    EXPECT_EQ(yvsfN0(d->bsrf_p, uv, 1, -1, -1, val, nrm), 0);
  }
  // A pole in u and one in v: at the v pole off the u pole, the limit.
  YSrf* d = Dome(false, true);
  YPoleInf* p = PoleOf(d);
  p->poleu = YE;
  p->end_poleu_par = 1;
  p->polev = YS;
  p->str_polev_par = 0.7;
  const double uv[2] = {0, 0.7};
  double nrm[3];
  int inf = 0;
  ASSERT_EQ(yvnv00(d->bsrf_p, uv, -1, -1, nullptr, nrm, &inf), 0);
  EXPECT_EQ(inf, 3);
  ExpectVec(nrm, {0, 0, 1}, 1e-12);
}

TEST_F(EvalNormalTest, NineSampleFallback) {
  // A tabulated cylinder over a cubic that starts with a flat point:
  // C'(0) = C''(0) = 0, so nothing is known at u = 0; the nearest sample
  // with a normal is (0.5, v).
  FreeShape f;
  f.brk = {0, 1};
  f.cp = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0};
  YSrf* tc = TabCylFree(f, {0, 0, 2});
  double nrm[3];
  const double uv[2] = {0, 5};
  ASSERT_EQ(yvnvD1(tc->bsrf_p, uv, -1, -1, nrm), 0);
  // (3, 4, 0) x (0, 0, 2), normalised.
  ExpectVec(nrm, {0.8, -0.6, 0}, 1e-14);
  // A plane whose base vectors are parallel has no normal anywhere.
  YSrf* flat = Plane({0, 0, 0}, {1, 1, 0}, {2, 2, 0});
  int inf = 0;
  ASSERT_EQ(yvnv00(flat->bsrf_p, uv, -1, -1, nullptr, nrm, &inf), 0);
  ExpectVec(nrm, {0, 0, 1}, 0);
  EXPECT_EQ(inf, 3);
}

TEST_F(EvalNormalTest, RepresentativeDirection) {
  struct Case {
    std::vector<double> v;
    int dim;
    int status;
    V3 want;
  };
  const double s = 1 / std::sqrt(2.0);
  const Case cases[] = {
      {{1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0}, 3, 0, {1, 0, 0}},
      {{0, 0, 2}, 3, 0, {0, 0, 1}},
      {{1, 0, 0, -1, 0, 0}, 3, -2, {0, 0, 0}},
      {{0, 1, 0, 1, 1, 0, 1, 0, 0, -1, -1, 0.5, 1, 1, 0.1}, 3, 0, {0, 0, 0}},
      {{3, 3, 1, 1, 0, 5}, 2, 0, {s, s, 0}},
  };
  for (const Case& k : cases) {
    const int n = static_cast<int>(k.v.size()) / k.dim;
    double out[3] = {0, 0, 0};
    ASSERT_EQ(yvnvF0(k.dim, n, k.v.data(), out), k.status);
    if (k.status != 0) continue;
    if (k.want != V3{0, 0, 0}) {
      for (int i = 0; i < k.dim; ++i) EXPECT_NEAR(out[i], k.want[i], 1e-15);
    } else {
      EXPECT_NEAR(Norm(out), 1.0, 1e-15);
    }
  }
  double out[3];
  EXPECT_EQ(yvnvF0(4, 1, cases[0].v.data(), out), -1);
}

}  // namespace
