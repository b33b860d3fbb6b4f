// Bezier-segmented copies of free curves and surfaces: the copy must have
// every interior break at full multiplicity and evaluate like its source
// over the whole range (dense grid); the corner control points of every
// Bezier patch lie on the surface; loops come along with their free
// curves converted and everything else copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using boxtest::KeepTest;

const double kTol[2] = {1.0e-6, 1.0e-6};

std::array<double, 3> SrfAt(const YSrf* s, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
  return {val[0], val[1], val[2]};
}

std::array<double, 3> CrvAt(const YCrv* c, double t) {
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, val), 0);
  return {val[0], val[1], val[2]};
}

double Gap(const std::array<double, 3>& p, const std::array<double, 3>& q) {
  double w = 0.0;
  for (int k = 0; k < 3; ++k) w = std::max(w, std::fabs(p[k] - q[k]));
  return w;
}

// A degree 3 x 2 net over u breaks 0, 1, 2.5, 4 and v breaks 0, 1, 2 with
// interior multiplicity mu_in / mv_in, points from a fixed seed, weights
// when rational (stored apart from the points, homo YNO).
struct Net {
  std::vector<double> bu{0, 1, 2.5, 4}, bv{0, 1, 2};
  std::vector<std::int32_t> mu, mv;
  int nu = 0, nv = 0;
  std::vector<double> cp, w;
};

Net MakeNet(int mu_in, int mv_in, bool rational, unsigned seed) {
  Net n;
  n.mu = {4, mu_in, mu_in, 4};
  n.mv = {3, mv_in, 3};
  n.nu = 4 + 2 * mu_in + 4 - 4;
  n.nv = 3 + mv_in + 3 - 3;
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0), wd(0.5, 2.0);
  for (int j = 0; j < n.nv; ++j)
    for (int i = 0; i < n.nu; ++i) {
      n.cp.push_back(i + 0.3 * d(g));
      n.cp.push_back(j + 0.3 * d(g));
      n.cp.push_back(d(g));
      if (rational) n.w.push_back(wd(g));
    }
  return n;
}

// The surface block filled from the net (no loops); pareaf YCONBSF and the
// whole range as parameter area.
YSrf* FromNet(const Net& n) {
  std::vector<std::int32_t> mu = n.mu, mv = n.mv;
  int uu = 0, uv = 0, su = 0, sv = 0;
  if (zbbs96(3, 3, mu.data(), 0, &uu, &su) != 0) return nullptr;
  if (zbbs96(2, 2, mv.data(), 0, &uv, &sv) != 0) return nullptr;
  const int rat = n.w.empty() ? YNRAT : YRAT;
  YSrf* s = WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 2, n.nu, n.nv, 3, 2, rat, rat, YNO, YOPEN, YOPEN,
                       uu, uv, 0);
  if (s == nullptr) return nullptr;
  s->mtype = YFSRF;
  s->srf_side = TRUE;
  s->pareaf = YCONBSF;
  YParea* pa = WmAllcPa(s);
  *pa = {0.0, 4.0, 0.0, 2.0};
  if (ygfsD2(s->bsrf_p, 3, 2, 3, 2, n.bu.data(), n.bv.data(), mu.data(), mv.data(), n.nu, n.nv,
             n.cp.data(), n.w.empty() ? nullptr : n.w.data(), 0, YNONE, YNONE) != 0) {
    WmFreeSfC(s);
    return nullptr;
  }
  return s;
}

// A cubic free curve with single interior knots (not Bezier-segmented),
// rational with weights when asked.
YCrv* GeneralCurve(bool rational, unsigned seed) {
  const double brk[4] = {0.0, 0.5, 1.5, 2.0};
  const std::int32_t mlt[4] = {4, 1, 1, 4};
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0), wd(0.5, 2.0);
  std::vector<double> cp, w;
  for (int i = 0; i < 6; ++i) {
    cp.push_back(i + 0.2 * d(g));
    cp.push_back(d(g));
    cp.push_back(0.5 * d(g));
    w.push_back(wd(g));
  }
  YCrv* c = nullptr;
  const int st = rational ? ygfc02(3, 3, 3, brk, mlt, 6, cp.data(), w.data(), 0, kTol, &c)
                          : ygfc01(3, 3, 3, brk, mlt, 6, cp.data(), 0, kTol, &c);
  EXPECT_EQ(st, 0);
  return c;
}

void ExpectSameCurve(const YCrv* a, const YCrv* b, const char* what) {
  const double ts = a->prm_range_p->ts, te = a->prm_range_p->te;
  double worst = 0.0;
  for (int i = 0; i <= 200; ++i) {
    const double t = ts + (te - ts) * i / 200.0;
    worst = std::max(worst, Gap(CrvAt(a, t), CrvAt(b, t)));
  }
  EXPECT_LT(worst, 1e-12) << what;
}

void ExpectBezierCurve(const YCrv* c, const char* what) {
  const YCrvExp* x = c->bcrv_p->crv_exp_p;
  EXPECT_EQ(x->unimlt, x->m) << what;
  EXPECT_EQ(x->ncp, x->nsgm * x->m + 1) << what;
  // Every segment's first and last control points lie on the curve at the
  // breaks (property of the Bezier form).
  const int hd = x->rat == YRAT ? 4 : 3;
  for (int k = 0; k <= x->nsgm; ++k) {
    const double* p = x->bspl_ary_p->bspl_cp_p + hd * k * x->m;
    const double w = (hd == 4 && x->homo == YYES) ? p[3] : 1.0;
    const auto q = CrvAt(c, x->bspl_ary_p->brk_p[k]);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[j] / w, q[j], 1e-12) << what << " break " << k;
  }
}

// Dense-grid comparison of two surfaces over the range of a, and the corner
// property of the Bezier patches of b.
void ExpectSameBezierSurface(const YSrf* a, const YSrf* b, const char* what) {
  const YSrfExp* x = a->bsrf_p->srf_exp_p;
  const YSrfBsplAry* xa = x->srf_bspl_ary_p;
  const double u0 = xa->brku_p[0], u1 = xa->brku_p[x->nsgmu];
  const double v0 = xa->brkv_p[0], v1 = xa->brkv_p[x->nsgmv];
  double worst = 0.0;
  for (int j = 0; j <= 50; ++j)
    for (int i = 0; i <= 50; ++i) {
      const double u = u0 + (u1 - u0) * i / 50.0, v = v0 + (v1 - v0) * j / 50.0;
      worst = std::max(worst, Gap(SrfAt(a, u, v), SrfAt(b, u, v)));
    }
  EXPECT_LT(worst, 1e-12) << what;
  const YSrfExp* y = b->bsrf_p->srf_exp_p;
  const YSrfBsplAry* ya = y->srf_bspl_ary_p;
  EXPECT_EQ(y->unimltu, y->mu) << what;
  EXPECT_EQ(y->unimltv, y->mv) << what;
  EXPECT_EQ(y->nup, y->nsgmu * y->mu + 1) << what;
  EXPECT_EQ(y->nvp, y->nsgmv * y->mv + 1) << what;
  EXPECT_EQ(y->homo, x->homo) << what;
  const int hd = (y->ratu == YRAT || y->ratv == YRAT) ? 4 : 3;
  for (int kv = 0; kv <= y->nsgmv; ++kv)
    for (int ku = 0; ku <= y->nsgmu; ++ku) {
      const double* p = ya->bspl_cp_p + hd * (kv * y->mv * y->nup + ku * y->mu);
      const double w = (hd == 4 && y->homo == YYES) ? p[3] : 1.0;
      const auto q = SrfAt(b, ya->brku_p[ku], ya->brkv_p[kv]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c] / w, q[c], 1e-12) << what << " corner " << ku << "," << kv;
    }
}

class BezierCopyTest : public KeepTest {
 protected:
  // Gives s two loops: a curve loop of a general free curve, a rational
  // free curve and a circle (uv curves the same kinds when with_uv), and
  // a single-point loop. The curves are owned by the surface.
  void AddLoops(YSrf* s, bool with_uv) {
    const std::int32_t forms[2] = {YREG, YSING}, counts[2] = {3, 1};
    YCbnd* l = WmAllcCbSg(1, s, 2, forms, counts);
    ASSERT_NE(l, nullptr);
    s->cbnd_p = l;
    s->n_bnd = 2;
    s->uv_effect = with_uv ? YEFFECT : YNEFFECT;
    s->uv_form = YUVCRV;
    const double c0[3] = {0, 0, 0}, nz[3] = {0, 0, 1};
    YSgm* g = l->sgm_p;
    for (int k = 0; k < 3; ++k, g = g->next_p) {
      g->seg_type = YCRVSEG;
      g->slit = k;
      YCrv* c = nullptr;
      if (k == 2) ASSERT_EQ(ygcl00(3, c0, nz, 1.5, kTol, &c), 0);
      else c = GeneralCurve(k == 1, 20 + static_cast<unsigned>(k));
      g->crv_p = c;
      if (with_uv) {
        YCrv* uc = nullptr;
        if (k == 2) ASSERT_EQ(ygcl00(3, c0, nz, 0.5, kTol, &uc), 0);
        else uc = GeneralCurve(k == 0, 30 + static_cast<unsigned>(k));
        g->prm_crv_p = uc;
      }
    }
    YSgm* pt = l->next_p->sgm_p;
    pt->seg_type = YPNTSEG;
    *pt->xyz_p = {1.0, 2.0, 3.0};
    *pt->uv_p = {0.25, 0.75, 0.0};
  }
};

TEST_F(BezierCopyTest, CurveCopies) {
  struct Case {
    const char* name;
    bool rational;
  };
  for (const Case& c : {Case{"non-rational", false}, Case{"rational", true}}) {
    YCrv* a = Keep(GeneralCurve(c.rational, 5));
    ASSERT_NE(a, nullptr);
    YCrv* b = nullptr;
    ASSERT_EQ(yzsb00(a, &b), 0) << c.name;
    Keep(b);
    ExpectSameCurve(a, b, c.name);
    ExpectBezierCurve(b, c.name);
    const YCrvExp* x = a->bcrv_p->crv_exp_p;
    const YCrvExp* y = b->bcrv_p->crv_exp_p;
    EXPECT_EQ(y->nsgm, x->nsgm) << c.name;
    EXPECT_EQ(y->rat, x->rat) << c.name;
    EXPECT_EQ(y->homo, x->homo) << c.name;
    EXPECT_EQ(b->prm_range_p->ts, a->prm_range_p->ts) << c.name;
    EXPECT_EQ(b->prm_range_p->te, a->prm_range_p->te) << c.name;
    for (int k = 0; k <= x->nsgm; ++k)
      EXPECT_EQ(y->bspl_ary_p->brk_p[k], x->bspl_ary_p->brk_p[k]) << c.name;
    // Converting again gives a plain copy.
    YCrv* b2 = nullptr;
    EXPECT_EQ(yzsb00(b, &b2), 1) << c.name;
    Keep(b2);
    ExpectSameCurve(b, b2, c.name);
  }
}

TEST_F(BezierCopyTest, CurveRefusals) {
  const double c0[3] = {0, 0, 0}, nz[3] = {0, 0, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, c0, nz, 1.0, kTol, &circle), 0);
  Keep(circle);
  YCrv* out = nullptr;
  EXPECT_EQ(yzsb00(circle, &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(yzsb00(nullptr, &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(BezierCopyTest, SurfaceCopies) {
  struct Case {
    const char* name;
    int mu_in, mv_in;
    bool rational;
  };
  const std::vector<Case> cases = {
      {"general both ways", 1, 1, false},
      {"rational general", 1, 1, true},
      {"Bezier in u only", 3, 1, false},
      {"Bezier in v only, rational", 2, 2, true},
  };
  for (const Case& c : cases) {
    const Net n = MakeNet(c.mu_in, c.mv_in, c.rational, 9);
    YSrf* s = Keep(FromNet(n));
    ASSERT_NE(s, nullptr) << c.name;
    s->box_effect = YEFFECT;
    for (int k = 0; k < 6; ++k) s->box[k] = k;
    const std::vector<double> before(s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p,
                                     s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p +
                                         n.nu * n.nv * (c.rational ? 4 : 3));
    YSrf* r = nullptr;
    ASSERT_EQ(yzsb01(s, &r), 0) << c.name;
    Keep(r);
    ExpectSameBezierSurface(s, r, c.name);
    EXPECT_EQ(r->n_bnd, 0) << c.name;
    EXPECT_EQ(r->cbnd_p, nullptr) << c.name;
    ASSERT_NE(r->parea_p, nullptr) << c.name;
    EXPECT_EQ(r->parea_p->eu, 4.0) << c.name;
    EXPECT_EQ(r->parea_p->ev, 2.0) << c.name;
    EXPECT_EQ(r->pareaf, YCONBSF) << c.name;
    EXPECT_EQ(r->box_effect, YEFFECT) << c.name;
    EXPECT_EQ(r->box[5], 5.0) << c.name;
    const double* after = s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p;
    for (std::size_t k = 0; k < before.size(); ++k) ASSERT_EQ(after[k], before[k]) << c.name;
    // A Bezier-segmented surface gives a plain copy.
    YSrf* r2 = nullptr;
    EXPECT_EQ(yzsb01(r, &r2), 1) << c.name;
    Keep(r2);
    ExpectSameBezierSurface(r, r2, c.name);
  }
}

TEST_F(BezierCopyTest, LoopsComeAlong) {
  for (const bool with_uv : {false, true}) {
    const char* name = with_uv ? "with uv curves" : "without uv curves";
    YSrf* s = Keep(FromNet(MakeNet(1, 1, true, 3)));
    ASSERT_NE(s, nullptr);
    AddLoops(s, with_uv);
    YSrf* r = nullptr;
    ASSERT_EQ(yzsb01(s, &r), 0) << name;
    Keep(r);
    ExpectSameBezierSurface(s, r, name);
    ASSERT_EQ(r->n_bnd, 2) << name;
    const YCbnd* la = s->cbnd_p;
    const YCbnd* lb = r->cbnd_p;
    ASSERT_EQ(lb->bnd_form, YREG);
    ASSERT_EQ(lb->n_sgm, 3);
    const YSgm* ga = la->sgm_p;
    const YSgm* gb = lb->sgm_p;
    for (int k = 0; k < 3; ++k, ga = ga->next_p, gb = gb->next_p) {
      EXPECT_EQ(gb->slit, k) << name;
      EXPECT_EQ(gb->seg_type, YCRVSEG) << name;
      ASSERT_NE(gb->crv_p, ga->crv_p) << name;
      EXPECT_EQ(gb->crv_p->ltyp, ga->crv_p->ltyp) << name;
      ExpectSameCurve(ga->crv_p, gb->crv_p, name);
      if (ga->crv_p->ltyp == YFREE) ExpectBezierCurve(gb->crv_p, name);
      if (with_uv) {
        ASSERT_NE(gb->prm_crv_p, nullptr) << name;
        ExpectSameCurve(ga->prm_crv_p, gb->prm_crv_p, name);
        if (ga->prm_crv_p->ltyp == YFREE) ExpectBezierCurve(gb->prm_crv_p, name);
      } else {
        EXPECT_EQ(gb->prm_crv_p, nullptr) << name;
      }
    }
    const YSgm* pb = lb->next_p->sgm_p;
    EXPECT_EQ(lb->next_p->bnd_form, YSING) << name;
    EXPECT_EQ(pb->seg_type, YPNTSEG) << name;
    EXPECT_EQ(pb->xyz_p->z, 3.0) << name;
    EXPECT_EQ(pb->uv_p->x, with_uv ? 0.25 : 0.0) << name;
  }
}

TEST_F(BezierCopyTest, SurfaceRefusals) {
  YSrf* out = reinterpret_cast<YSrf*>(&out);
  EXPECT_EQ(yzsb01(nullptr, &out), -1);
  EXPECT_EQ(out, nullptr);
  const double pnt[3] = {0, 0, 0}, nz[3] = {0, 0, 1}, bx[3] = {1, 0, 0};
  const double mm[4] = {0, 1, 0, 1};
  YSrf* plane = nullptr;
  ASSERT_EQ(ygpl00(pnt, nz, bx, mm, kTol, &plane), 0);
  Keep(plane);
  out = reinterpret_cast<YSrf*>(&out);
  EXPECT_EQ(yzsb01(plane, &out), -1);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
