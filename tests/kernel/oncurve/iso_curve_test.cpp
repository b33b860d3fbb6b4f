// Iso-parameter curves of every surface kind: the curve is checked against
// the surface evaluated along the held parameter, and the degenerate and
// refused cases against their statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/kernel/oncurve/oncurve_surfaces.h"

namespace {

using ctest::V3;

const double kTol[2] = {1e-6, 1e-4};

class IsoCurveTest : public octest::SurfaceTest {
 protected:
  static V3 SrfAt(const YSrf* s, double u, double v) {
    const double uv[2] = {u, v};
    double val[3 * 10] = {};
    EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    return {val[0], val[1], val[2]};
  }
  // The curve and the surface agree along the iso line at n + 1 points of
  // [t0, t1]; to_surf maps a curve parameter to the running parameter.
  void ExpectOnSurface(const YSrf* s, const YCrv* c, int dir, double prm, double t0, double t1,
                       std::function<double(double)> to_surf = [](double t) { return t; }) {
    for (int i = 0; i <= 12; ++i) {
      const double t = t0 + (t1 - t0) * i / 12;
      const double r = to_surf(t);
      const V3 want = dir == 0 ? SrfAt(s, prm, r) : SrfAt(s, r, prm);
      ctest::ExpectNearV(ctest::At(c, t), want, 1e-9, ("t=" + std::to_string(t)).c_str());
    }
  }
  static void Circle(YCrv* crv, const V3& c, const V3& x, const V3& y, double r, YeLtyp lt,
                     double ts, double te) {
    crv->ltyp = lt;
    crv->prm_range_p->range_flag = lt == YCIRCLE ? YALL : YBND;
    crv->prm_range_p->ts = ts;
    crv->prm_range_p->te = te;
    crv->bcrv_p->ctyp = YBCIRCLE;
    crv->bcrv_p->dim = 3;
    crv->bcrv_p->prm_form = YRADEXP;
    auto* a = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
    for (int i = 0; i < 3; ++i) {
      a->center[i] = c[i];
      a->base_x[i] = x[i];
      a->base_y[i] = y[i];
    }
    a->radius = r;
  }
  // A tabulated cylinder over a bounded arc.
  YSrf* Tabulated() {
    YSrf* s = KeepS(WmPAlcTabC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    auto* a = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
    Circle(a->crv_p, {1, 2, 3}, {0.6, 0, 0.8}, {0, 1, 0}, 1.5, YCRCARC, 0.2, 1.4);
    const double nv[3] = {0.8, 0, -0.6};
    for (int i = 0; i < 3; ++i) a->norm_vec[i] = nv[i];
    s->mtype = YTABCYL;
    return s;
  }
  // A torus: a circle about (3, 0, 0) in the xz plane turned about z.
  YSrf* Torus(YeRlflag rl) {
    YSrf* s = KeepS(WmPAlcRvlC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    auto* a = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = rl;
    const double ax[3] = {0, 0.6, 0.8}, o[3] = {0, 0, 0};
    // The profile plane holds the axis: turn the profile into it.
    Circle(a->crv_p, {3, 0, 0}, {1, 0, 0}, {0, 0.6, 0.8}, 1.0, YCIRCLE, 0, 0);
    for (int i = 0; i < 3; ++i) {
      a->rev_vec[i] = ax[i];
      a->pnt[i] = o[i];
    }
    s->mtype = YREVOLUTION;
    return s;
  }
  // A bicubic free surface, 2 x 2 segments; mlt_inner 3 gives Bezier
  // patches, 1 a general B-spline net; wavy heights.
  YSrf* Free(int mlt_inner, bool rational) {
    const double brk[3] = {0, 1, 2.5};
    const std::int32_t mlt[3] = {4, mlt_inner, 4};
    const int n = 4 + mlt_inner + 4 - 4;
    std::vector<double> cp;
    std::vector<double> w;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        cp.push_back(i * 1.0);
        cp.push_back(j * 1.3);
        cp.push_back(std::sin(i * 1.1 + j * 0.7));
        w.push_back(1.0 + 0.3 * ((i + 2 * j) % 3));
      }
    YSrf* s = nullptr;
    int st;
    if (rational)
      st = ygfs02(3, 3, 2, 2, brk, brk, mlt, mlt, n, n, cp.data(), w.data(), 0, 0, 0, 0, 0,
                  2, 0, 2, kTol, &s);
    else
      st = ygfs01(3, 3, 2, 2, brk, brk, mlt, mlt, n, n, cp.data(), 0, 0, 0, 0, 0, 2, 0, 2,
                  kTol, &s);
    EXPECT_EQ(st, 0);
    return KeepS(s);
  }
};

struct Case {
  const char* name;
  int dir;
  double prm;
  YeLtyp ltyp;
  double t0, t1;  // checked range of an unbounded curve
};

TEST_F(IsoCurveTest, AnalyticKindsFollowTheSurface) {
  struct Kind {
    const char* name;
    std::function<YSrf*()> make;
    std::vector<Case> cases;
  };
  const std::vector<Kind> kinds = {
      {"plane", [&] { return Plane(); },
       {{"u held", 0, -0.7, YINFLIN, -3, 3}, {"v held", 1, 2.0, YINFLIN, -3, 3}}},
      {"tabulated", [&] { return Tabulated(); },
       {{"u held", 0, 0.9, YINFLIN, -2, 2}, {"v held", 1, 1.7, YCIRCLE, 0, ctest::k2Pi}}},
      {"torus right", [&] { return Torus(YRIGHT); },
       {{"u held", 0, 0.8, YCIRCLE, 0, ctest::k2Pi}, {"v held", 1, 2.1, YCIRCLE, 0, ctest::k2Pi}}},
      {"torus left", [&] { return Torus(YLEFT); },
       {{"u held", 0, 0.8, YCIRCLE, 0, ctest::k2Pi}, {"v held", 1, 2.1, YCIRCLE, 0, ctest::k2Pi}}},
      {"cylinder", [&] { return Cylinder(); },
       {{"u held", 0, 1.2, YINFLIN, -3, 3}, {"v held", 1, -0.4, YCIRCLE, 0, ctest::k2Pi}}},
      {"cone", [&] { return Cone(10); }, {{"v held", 1, 3.0, YCIRCLE, 0, ctest::k2Pi}}},
      {"sphere", [&] { return Sphere(); },
       {{"u held", 0, 2.2, YCRCARC, -ctest::kPi / 2, ctest::kPi / 2},
        {"v held", 1, 0.5, YCIRCLE, 0, ctest::k2Pi}}},
  };
  for (const Kind& k : kinds) {
    YSrf* s = k.make();
    ASSERT_NE(s, nullptr) << k.name;
    for (const Case& c : k.cases) {
      SCOPED_TRACE(std::string(k.name) + ", " + c.name);
      YCrv* crv = reinterpret_cast<YCrv*>(1);
      ASSERT_EQ(yspr00(s, c.dir, c.prm, kTol, &crv), 0);
      ASSERT_NE(crv, nullptr);
      Keep(crv);
      EXPECT_EQ(crv->ltyp, c.ltyp);
      ExpectOnSurface(s, crv, c.dir, c.prm, c.t0, c.t1);
      if (c.ltyp == YCRCARC) {
        EXPECT_EQ(crv->prm_range_p->range_flag, YBND);
        EXPECT_DOUBLE_EQ(crv->prm_range_p->ts, -ctest::kPi / 2);
        EXPECT_DOUBLE_EQ(crv->prm_range_p->te, ctest::kPi / 2);
      } else {
        EXPECT_EQ(crv->prm_range_p->range_flag, YALL);
      }
    }
  }
}

// The generator of a cone runs by slant distance from the v = 0 circle and
// ends (pos > 0) or starts (pos < 0) at the apex.
TEST_F(IsoCurveTest, ConeGeneratorIsHalfInfiniteToTheApex) {
  for (double pos : {10.0, -4.0}) {
    SCOPED_TRACE(pos);
    YSrf* s = Cone(pos);
    YCrv* crv = nullptr;
    ASSERT_EQ(yspr00(s, 0, 0.9, kTol, &crv), 0);
    Keep(crv);
    EXPECT_EQ(crv->ltyp, YHINFLIN);
    const double slant = std::hypot(5.0, pos);
    if (pos > 0) {
      EXPECT_EQ(crv->prm_range_p->range_flag, YUBND);
      EXPECT_NEAR(crv->prm_range_p->te, slant, 1e-12);
    } else {
      EXPECT_EQ(crv->prm_range_p->range_flag, YLBND);
      EXPECT_NEAR(crv->prm_range_p->ts, -slant, 1e-12);
    }
    ExpectOnSurface(s, crv, 0, 0.9, -slant, slant,
                    [&](double t) { return t * std::fabs(pos) / slant; });
  }
}

TEST_F(IsoCurveTest, FreeSurfacesOnBothPaths) {
  struct FreeCase {
    const char* name;
    int mlt_inner;
    bool rational;
  };
  for (const FreeCase& f : {FreeCase{"bezier patches", 3, false}, FreeCase{"b-spline", 1, false},
                            FreeCase{"rational", 3, true}}) {
    YSrf* s = Free(f.mlt_inner, f.rational);
    ASSERT_NE(s, nullptr) << f.name;
    for (int dir : {0, 1})
      for (double prm : {0.0, 0.4, 1.0, 1.9, 2.5}) {
        SCOPED_TRACE(std::string(f.name) + " dir " + std::to_string(dir) + " prm " +
                     std::to_string(prm));
        YCrv* crv = nullptr;
        ASSERT_EQ(yspr00(s, dir, prm, kTol, &crv), 0);
        Keep(crv);
        EXPECT_EQ(crv->ltyp, YFREE);
        ExpectOnSurface(s, crv, dir, prm, 0.0, 2.5);
      }
  }
}

TEST_F(IsoCurveTest, DegenerateCurvesGiveMinusTwoWithoutCurve) {
  struct Deg {
    const char* name;
    std::function<YSrf*()> make;
    int dir;
    double prm;
  };
  const std::vector<Deg> cases = {
      {"sphere pole", [&] { return Sphere(); }, 1, ctest::kPi / 2},
      {"cone apex", [&] { return Cone(10); }, 1, 10.0},
  };
  for (const Deg& d : cases) {
    SCOPED_TRACE(d.name);
    YCrv* crv = reinterpret_cast<YCrv*>(1);
    EXPECT_EQ(yspr00(d.make(), d.dir, d.prm, kTol, &crv), -2);
    EXPECT_EQ(crv, nullptr);
  }
  // Beyond the apex the radius is taken by its size.
  YCrv* crv = nullptr;
  ASSERT_EQ(yspr00(Cone(10), 1, 20.0, kTol, &crv), 0);
  Keep(crv);
  EXPECT_NEAR(static_cast<YCirAtr*>(crv->bcrv_p->attribute_u)->radius, 5.0, 1e-12);
}

TEST_F(IsoCurveTest, FreeRowCollapsingToAPointIsDegenerate) {
  // On both paths: the v = 0 row of the net is made one point after the
  // surface is built (its boundary would refuse such a side).
  for (int mlt_inner : {3, 1}) {
    SCOPED_TRACE(mlt_inner);
    YSrf* s = Free(mlt_inner, false);
    ASSERT_NE(s, nullptr);
    const YSrfExp* e = s->bsrf_p->srf_exp_p;
    double* cp = e->srf_bspl_ary_p->bspl_cp_p;
    for (int i = 0; i < e->nup; ++i)
      for (int k = 0; k < 3; ++k) cp[3 * i + k] = 0.25 * k;
    YCrv* crv = reinterpret_cast<YCrv*>(1);
    EXPECT_EQ(yspr00(s, 1, 0.0, kTol, &crv), -2);
    EXPECT_EQ(crv, nullptr);
    ASSERT_EQ(yspr00(s, 1, 0.5, kTol, &crv), 0);
    Keep(crv);
    ExpectOnSurface(s, crv, 1, 0.5, 0.0, 2.5);
  }
}

TEST_F(IsoCurveTest, RefusedArguments) {
  YSrf* plane = Plane();
  YCrv* crv = reinterpret_cast<YCrv*>(1);
  const double neg[2] = {-1e-6, 1e-4};
  EXPECT_EQ(yspr00(plane, 0, 0.0, neg, &crv), -31);
  EXPECT_EQ(crv, nullptr);
  EXPECT_EQ(yspr00(plane, 2, 0.0, kTol, &crv), -1);
  // A zero tolerance is accepted.
  const double zero[2] = {0, 0};
  ASSERT_EQ(yspr00(plane, 1, 2.0, zero, &crv), 0);
  Keep(crv);
  // An unknown kind is a failure, not an empty success.
  YSrf* odd = Plane();
  odd->bsrf_p->styp = static_cast<YeStyp>(9);
  EXPECT_EQ(yspr00(odd, 0, 0.0, kTol, &crv), -50);
  EXPECT_EQ(crv, nullptr);
  odd->bsrf_p->styp = YBPLANE;
  // A cone whose apex is at v = 0 has no iso curve either way.
  YSrf* flat = Cone(10);
  static_cast<YCneAtr*>(flat->bsrf_p->attribute_u)->pos = 0.0;
  EXPECT_EQ(yspr00(flat, 0, 0.3, kTol, &crv), -1);
  EXPECT_EQ(yspr00(flat, 1, 0.3, kTol, &crv), -1);
  // A cylinder without radius.
  YSrf* thin = Cylinder();
  static_cast<YCylAtr*>(thin->bsrf_p->attribute_u)->radius = 0.0;
  EXPECT_EQ(yspr00(thin, 1, 0.3, kTol, &crv), -30);
  EXPECT_EQ(crv, nullptr);
}

}  // namespace
