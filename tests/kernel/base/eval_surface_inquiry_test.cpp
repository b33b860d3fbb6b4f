// Base surface inquiry: completeness, natural and effective ranges,
// periods and poles, parameter checks with periodic parameters brought
// into place, poles, and parametric tolerances of surfaces.
#include <cmath>

#include "kernel/base/wm.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalSurfaceInquiryTest : public EvalTest {
 protected:
  // A bilinear free surface over the breaks bu x bv with the given form in u.
  YSrf* Bilinear(std::vector<double> bu, std::vector<double> bv, int formu = YOPEN,
                 bool pole = false) {
    FreeSrfShape f;
    f.mu = f.mv = 1;
    f.unimltu = f.unimltv = 1;
    f.formu = formu;
    f.brku = bu;
    f.brkv = bv;
    f.nup = static_cast<int>(bu.size());
    f.nvp = static_cast<int>(bv.size());
    for (int j = 0; j < f.nvp; ++j) {
      for (int i = 0; i < f.nup; ++i) f.cp.insert(f.cp.end(), {bu[i], bv[j], 0.0});
    }
    f.pole = pole;
    return FreeSurface(f);
  }
  YSrf* UnitSphere() { return Sphere({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1); }
};

TEST_F(EvalSurfaceInquiryTest, Completeness) {
  EXPECT_EQ(yibs00(UnitSphere()->bsrf_p), 0);
  EXPECT_EQ(yibs00(nullptr), -1);
  YSrf* tc = TabCylCircle({0, 0, 0}, 1, {0, 0, 1});
  EXPECT_EQ(yibs00(tc->bsrf_p), 0);
  YTbcAtr* atr = static_cast<YTbcAtr*>(tc->bsrf_p->attribute_u);
  YCrv* keep = atr->crv_p;
  keep->bcrv_p->ctyp = static_cast<YeCtyp>(5);
  EXPECT_EQ(yibs00(tc->bsrf_p), -50);
  keep->bcrv_p->ctyp = YBCIRCLE;
  atr->crv_p = nullptr;
  EXPECT_EQ(yibs00(tc->bsrf_p), -1);
  atr->crv_p = keep;
  YSrf* fs = Bilinear({0, 1}, {0, 1});
  YSrfExp* e = fs->bsrf_p->srf_exp_p;
  fs->bsrf_p->srf_exp_p = nullptr;
  EXPECT_EQ(yibs00(fs->bsrf_p), -1);
  fs->bsrf_p->srf_exp_p = e;
  fs->bsrf_p->styp = static_cast<YeStyp>(0);
  EXPECT_EQ(yibs00(fs->bsrf_p), -50);
  fs->bsrf_p->styp = YBFSRF;
}

TEST_F(EvalSurfaceInquiryTest, RangesPeriodsAndPoles) {
  struct Case {
    const char* name;
    YSrf* srf;
    int st_u, st_v;          // yibs01
    double hu0, hu1, hv0, hv1;
    double pu, pv;           // yibs02
    int eu, ev;              // yibs05 flags
    double tu0, tu1, tv0, tv1;
  };
  const double o = 1e50;
  const double h = kPi / 2;
  FreeShape prof;
  prof.brk = {1, 3};
  prof.cp = {1, 0, 0, 2, 0, 1, 2, 0, 2, 1, 0, 3};
  const Case cases[] = {
      {"sphere", UnitSphere(), 0, 0, 0, k2Pi, -h, h, k2Pi, -1, 3, 0, -o, o, -h, h},
      {"plane", Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1, 1, -7, -7, -7, -7, -1, -1, 3, 3, -o, o, -o, o},
      {"cylinder", Cylinder({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1), 0, 1, 0, k2Pi, -7, -7, k2Pi, -1, 3, 3, -o, o, -o, o},
      {"tabcyl circle", TabCylCircle({0, 0, 0}, 1, {0, 0, 1}), 0, 1, 0, k2Pi, -7, -7, k2Pi, -1, 3, 3, -o, o, -o, o},
      {"tabcyl free", TabCylFree(prof, {0, 1, 0}), 0, 1, 1, 3, -7, -7, -1, -1, 0, 3, 1, 3, -o, o},
      {"revolution", RevolutionFree(prof, {0, 0, 0}, {0, 0, 1}, YRIGHT), 0, 0, 0, k2Pi, 1, 3, k2Pi, -1, 3, 0, -o, o, 1, 3},
      {"free", Bilinear({0, 2}, {1, 4}), 0, 0, 0, 2, 1, 4, -1, -1, 0, 0, 0, 2, 1, 4},
      {"free periodic u", Bilinear({0, 2}, {1, 4}, YPERIODIC), 0, 0, 0, 2, 1, 4, 2, -1, 3, 0, -o, o, 1, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const YBsrf* b = k.srf->bsrf_p;
    double hu[2] = {-7, -7}, hv[2] = {-7, -7};
    int su = -1, sv = -1;
    ASSERT_EQ(yibs01(b, hu, hv, &su, &sv), 0);
    EXPECT_EQ(su, k.st_u);
    EXPECT_EQ(sv, k.st_v);
    if (k.st_u == 0) {
      EXPECT_EQ(hu[0], k.hu0);
      EXPECT_EQ(hu[1], k.hu1);
    }
    if (k.st_v == 0) {
      EXPECT_EQ(hv[0], k.hv0);
      EXPECT_EQ(hv[1], k.hv1);
    }
    if (k.st_u == 1 && k.st_v == 1) {
      EXPECT_EQ(hu[0], -7);
    }
    double per[2];
    int st_prd[2];
    ASSERT_EQ(yibs02(b, per, st_prd), 0);
    EXPECT_EQ(per[0], k.pu);
    EXPECT_EQ(per[1], k.pv);
    EXPECT_EQ(st_prd[0], k.pu > 0 ? 0 : 1);
    EXPECT_EQ(st_prd[1], k.pv > 0 ? 0 : 1);
    double tu[2], tv[2];
    ASSERT_EQ(yibs05(b, tu, tv, &su, &sv), 0);
    EXPECT_EQ(su, k.eu);
    EXPECT_EQ(sv, k.ev);
    EXPECT_EQ(tu[0], k.tu0);
    EXPECT_EQ(tu[1], k.tu1);
    EXPECT_EQ(tv[0], k.tv0);
    EXPECT_EQ(tv[1], k.tv1);
  }
}

TEST_F(EvalSurfaceInquiryTest, PoleInformation) {
  YSrf* sp = UnitSphere();
  YPoleInf* got = reinterpret_cast<YPoleInf*>(1);
  EXPECT_EQ(yibs03(sp->bsrf_p, &got), 1);
  EXPECT_EQ(got, nullptr);
  YPoleInf* p = static_cast<YSphAtr*>(sp->bsrf_p->attribute_u)->pole_inf_p;
  p->polev = YE;
  p->end_polev_par = 1.2;
  EXPECT_EQ(yibs03(sp->bsrf_p, &got), 0);
  EXPECT_EQ(got, p);
  double tu[2], tv[2];
  int su, sv;
  ASSERT_EQ(yibs05(sp->bsrf_p, tu, tv, &su, &sv), 0);
  EXPECT_EQ(tv[0], -kPi / 2);
  EXPECT_EQ(tv[1], 1.2);
  EXPECT_EQ(yibs03(Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0})->bsrf_p, &got), 1);
  // A surface of revolution with a pole in v has no period in v.
  FreeShape prof;
  prof.form = YPERIODIC;
  prof.brk = {0, 1};
  prof.cp = {1, 0, 0, 2, 0, 1, 2, 0, 2, 1, 0, 0};
  YSrf* rv = RevolutionFree(prof, {0, 0, 0}, {0, 0, 1}, YRIGHT, true);
  double per[2];
  int st[2];
  ASSERT_EQ(yibs02(rv->bsrf_p, per, st), 0);
  EXPECT_EQ(per[1], 1);
  static_cast<YRvlAtr*>(rv->bsrf_p->attribute_u)->pole_inf_p->polev = YS;
  ASSERT_EQ(yibs02(rv->bsrf_p, per, st), 0);
  EXPECT_EQ(per[1], -1);
  EXPECT_EQ(yibs03(nullptr, &got), -1);
}

TEST_F(EvalSurfaceInquiryTest, ParameterChecks) {
  YSrf* cy = Cylinder({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1);
  struct Case {
    YSrf* srf;
    double u, v;
    int vu, vv;
    double ou, ov;
  };
  YSrf* fs = Bilinear({0, 1}, {0, 1});
  const Case cases[] = {
      {cy, -0.5, 3, 0, 0, k2Pi - 0.5, 3},
      {cy, 2 * k2Pi + 0.25, -9, 0, 0, 0.25, -9},
      {fs, 0.5, 1 + 5e-7, 0, 0, 0.5, 1 + 5e-7},
      {fs, -3e-6, 1 + 2e-6, 1, 1, -3e-6, 1 + 2e-6},
  };
  for (const Case& k : cases) {
    const double prm[2] = {k.u, k.v};
    int valid[2] = {-1, -1};
    double out[2];
    ASSERT_EQ(yibs06(k.srf->bsrf_p, prm, valid, out), 0);
    EXPECT_EQ(valid[0], k.vu);
    EXPECT_EQ(valid[1], k.vv);
    EXPECT_NEAR(out[0], k.ou, 1e-14);
    EXPECT_EQ(out[1], k.ov);
  }
  // The trimmed surface brings a periodic parameter nearest its area.
  YSrf* ps = Bilinear({0, 1}, {0, 1}, YPERIODIC);
  YParea* pa = WmAllcPa(ps);
  ASSERT_NE(pa, nullptr);
  *pa = {0.2, 0.7, 0, 1};
  struct Near {
    double t, out;
  };
  for (const Near& n : {Near{0.9, 0.9}, Near{1.05, 0.05}, Near{-0.5, 0.5}, Near{0.15, 0.15},
                        Near{-0.02, -0.02}, Near{1.6, 0.6}}) {
    const double prm[2] = {n.t, 0.5};
    int valid[2];
    double out[2];
    ASSERT_EQ(yisf01(ps, prm, valid, out), 0);
    EXPECT_NEAR(out[0], n.out, 1e-14) << n.t;
  }
  // Without an area: checked only; an infinite plane: nothing.
  YSrf* fs2 = Bilinear({0, 1}, {0, 1});
  const double prm[2] = {1.5, 0.5};
  int valid[2];
  double out[2];
  ASSERT_EQ(yisf01(fs2, prm, valid, out), 0);
  EXPECT_EQ(valid[0], 1);
  EXPECT_EQ(out[0], 1.5);
  fs2->mtype = YINFPLANE;
  ASSERT_EQ(yisf01(fs2, prm, valid, out), 0);
  EXPECT_EQ(valid[0], 0);
}

TEST_F(EvalSurfaceInquiryTest, PolesOfAParameterPair) {
  YPoleInf p{};
  p.poleu = YS;
  p.polev = YNONE;
  p.str_poleu_par = 0.5;
  p.end_poleu_par = 2.0;
  EXPECT_EQ(ykppG1(&p, 0.5 + 1e-10, 123), 1);
  EXPECT_EQ(ykppG1(&p, 0.5 + 2e-9, 0), 0);
  EXPECT_EQ(ykppG1(&p, 2.0, 0), 0);
  p.poleu = YE;
  p.polev = YB;
  p.str_polev_par = 7;
  EXPECT_EQ(ykppG1(&p, 2.0, 0), 1);
  EXPECT_EQ(ykppG1(&p, 0.0, 7), 0);  // v is not looked at
  p.poleu = YNONE;
  EXPECT_EQ(ykppG1(&p, 0.0, 7), 1);
  p.poleu = YB;
  EXPECT_EQ(ykppG1(&p, 0.5, 0), 1);
  EXPECT_EQ(ykppG1(nullptr, 0, 0), 0);
}

TEST_F(EvalSurfaceInquiryTest, ParametricTolerances) {
  const double tol[2] = {0.01, 0.01};
  const double uv[2] = {0.3, 0.4};
  double ut, vt;
  // Orthogonal first derivatives: each step from its own length.
  ASSERT_EQ(ybsf00(Plane({0, 0, 0}, {2, 0, 0}, {0, 1, 0})->bsrf_p, uv, tol, &ut, &vt), 0);
  EXPECT_DOUBLE_EQ(ut, 0.005);
  EXPECT_DOUBLE_EQ(vt, 0.01);
  ASSERT_EQ(ybsf00(Plane({0, 0, 0}, {1e-12, 0, 0}, {0, 1, 0})->bsrf_p, uv, tol, &ut, &vt), 0);
  EXPECT_DOUBLE_EQ(ut, 0.8);
  // Skewed: divided by the sine of the angle between them.
  ASSERT_EQ(ybsf00(Plane({0, 0, 0}, {1, 0, 0}, {1, 1, 0})->bsrf_p, uv, tol, &ut, &vt), 0);
  EXPECT_NEAR(ut, 0.01 * std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(vt, 0.01, 1e-15);
  const double bad[2] = {0, 0.01};
  EXPECT_EQ(ybsf00(Plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0})->bsrf_p, uv, bad, &ut, &vt), -1);

  // S(u, v) = ((1 + v) u, (1 + u) v, 0) over [0, 1]^2: the smallest steps
  // over the quarter points.
  FreeSrfShape f;
  f.mu = f.mv = 1;
  f.unimltu = f.unimltv = 1;
  f.brku = {0, 1};
  f.brkv = {0, 1};
  f.nup = f.nvp = 2;
  f.cp = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 0};
  YSrf* s = FreeSurface(f);
  ASSERT_NE(WmAllcPa(s), nullptr);
  *s->parea_p = {0, 1, 0, 1};
  double eu = 1e9, ev = 1e9;
  for (double u : {0.25, 0.75}) {
    for (double v : {0.25, 0.75}) {
      const double su[2] = {1 + v, v}, sv[2] = {u, 1 + u};
      const double a = su[0] * su[0] + su[1] * su[1];
      const double b = sv[0] * sv[0] + sv[1] * sv[1];
      const double d = su[0] * sv[0] + su[1] * sv[1];
      const double sn = std::sqrt(1 - d * d / (a * b));
      eu = std::fmin(eu, 0.01 / (std::sqrt(a) * sn));
      ev = std::fmin(ev, 0.01 / (std::sqrt(b) * sn));
    }
  }
  ASSERT_EQ(ybsf01(s, tol, &ut, &vt), 0);
  EXPECT_NEAR(ut, eu, 1e-15);
  EXPECT_NEAR(vt, ev, 1e-15);
  s->parea_p = nullptr;
  EXPECT_EQ(ybsf01(s, tol, &ut, &vt), -50);
  EXPECT_EQ(ut, 0);
}

}  // namespace
