// The parameter area boxed from the uv curves of the loops: union of the
// loops' uv boxes, limited by the free surface's breaks, point loops
// contributing nothing, first_only, the period cut and the Bezier-copy road
// of non-Bezier surfaces. Expected rectangles are worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

struct Rect {
  double u0, u1, v0, v1;
};

class LoopAreaTest : public KeepTest {
 protected:
  // A bilinear free surface over u 0..4, v 0..2 (periodic in u when asked:
  // a square tube), its area and loops dropped.
  YSrf* Surface(bool periodic_u) {
    std::vector<double> cp;
    const int nu = periodic_u ? 5 : 2;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < nu; ++i) {
        if (periodic_u) {
          const double ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
          cp.insert(cp.end(), {ring[i][0], ring[i][1], 2.0 * j});
        } else {
          cp.insert(cp.end(), {4.0 * i, 0.0, 2.0 * j});
        }
      }
    const double bu_p[5] = {0, 1, 2, 3, 4}, bu[2] = {0, 4}, bv[2] = {0, 2};
    YSrf* s = nullptr;
    EXPECT_EQ(ygfs00(1, 1, periodic_u ? 4 : 1, 1, cp.data(), periodic_u ? bu_p : bu, bv,
                     periodic_u ? 1 : 0, 0, 0, 0, kTol, &s),
              0);
    Keep(s);
    if (s == nullptr) return nullptr;
    if (s->parea_p != nullptr) WmFreePa(s->parea_p);
    s->parea_p = nullptr;
    if (s->cbnd_p != nullptr) WmFreeCbS2(s->cbnd_p);
    s->cbnd_p = nullptr;
    s->n_bnd = 0;
    return s;
  }
  // Gives s the loops: a uv rectangle each (four uv lines, their 3D curves
  // copies of them), or a single point loop for a null entry.
  void SetLoops(YSrf* s, const std::vector<const Rect*>& loops) {
    const int n = static_cast<int>(loops.size());
    std::vector<std::int32_t> forms, counts;
    for (const Rect* r : loops) {
      forms.push_back(r != nullptr ? YREG : YSING);
      counts.push_back(r != nullptr ? 4 : 1);
    }
    YCbnd* l = WmAllcCbSg(1, s, n, forms.data(), counts.data());
    ASSERT_NE(l, nullptr);
    s->cbnd_p = l;
    s->n_bnd = n;
    s->uv_effect = YEFFECT;
    s->uv_form = YUVCRV;
    for (const Rect* r : loops) {
      YSgm* g = l->sgm_p;
      if (r == nullptr) {
        g->seg_type = YPNTSEG;
      } else {
        const double c[4][3] = {{r->u0, r->v0, 0}, {r->u1, r->v0, 0}, {r->u1, r->v1, 0},
                                {r->u0, r->v1, 0}};
        for (int k = 0; k < 4; ++k, g = g->next_p) {
          g->seg_type = YCRVSEG;
          ASSERT_EQ(ygln01(2, c[k], c[(k + 1) % 4], kTol, &g->prm_crv_p), 0);
          ASSERT_EQ(ygln01(3, c[k], c[(k + 1) % 4], kTol, &g->crv_p), 0);
        }
      }
      l = l->next_p;
    }
  }
};

void ExpectArea(const YSrf* s, const Rect& r, const char* what) {
  ASSERT_NE(s->parea_p, nullptr) << what;
  EXPECT_NEAR(s->parea_p->su, r.u0, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->eu, r.u1, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->sv, r.v0, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->ev, r.v1, 1e-9) << what;
  EXPECT_EQ(s->pareaf, YNCONS) << what;
}

TEST_F(LoopAreaTest, UnionOfTheLoops) {
  const Rect a{0.5, 3.0, 0.25, 1.5}, b{2.0, 3.5, 1.0, 1.75}, wide{-1.0, 2.0, 0.5, 3.0};
  struct Case {
    const char* name;
    std::vector<const Rect*> loops;
    int first_only;
    Rect want;
  };
  const std::vector<Case> cases = {
      {"one loop", {&a}, 0, a},
      {"two loops", {&a, &b}, 0, {0.5, 3.5, 0.25, 1.75}},
      {"first loop only", {&a, &b}, 1, a},
      {"point loop adds nothing", {&a, nullptr}, 0, a},
      {"cut to the breaks", {&wide}, 0, {0.0, 2.0, 0.5, 2.0}},
  };
  for (const Case& c : cases) {
    YSrf* s = Surface(false);
    ASSERT_NE(s, nullptr);
    SetLoops(s, c.loops);
    s->pareaf = YCONBND;
    EXPECT_EQ(ygpa01(s, c.first_only), 0) << c.name;
    ExpectArea(s, c.want, c.name);
    // A second call finds the area and leaves it.
    s->parea_p->eu = 9.0;
    EXPECT_EQ(ygpa01(s, 0), 1) << c.name;
    EXPECT_EQ(s->parea_p->eu, 9.0) << c.name;
  }
}

TEST_F(LoopAreaTest, PointLoopFirstGivesNothing) {
  YSrf* s = Surface(false);
  ASSERT_NE(s, nullptr);
  SetLoops(s, {nullptr});
  double box[4];
  EXPECT_EQ(ygpaM11(s, 1, kTol, box), 1);
  EXPECT_EQ(box[0], 1.0e50);
  EXPECT_EQ(box[2], -1.0e50);
}

TEST_F(LoopAreaTest, PeriodicSpanIsCutToOnePeriod) {
  YSrf* s = Surface(true);
  ASSERT_NE(s, nullptr);
  // The loop runs over 4.5 in u on a surface of period 4.
  const Rect r{-0.5, 4.0, 0.5, 1.5};
  SetLoops(s, {&r});
  double period[2] = {0, 0};
  int st_prd[2] = {1, 1};
  ASSERT_EQ(yibs02(s->bsrf_p, period, st_prd), 0);
  ASSERT_EQ(st_prd[0], 0);
  ASSERT_EQ(period[0], 4.0);
  double box[4];
  EXPECT_EQ(ygpaM12(s, 1, st_prd, period, kTol, box), 0);
  EXPECT_NEAR(box[0], -0.5, 1e-12);
  EXPECT_NEAR(box[2], 3.5, 1e-12);
  EXPECT_NEAR(box[1], 0.5, 1e-12);
  EXPECT_NEAR(box[3], 1.5, 1e-12);
}

TEST_F(LoopAreaTest, NonBezierSurfaceGoesThroughACopy) {
  // A bicubic-by-linear surface over u 0..4 with single interior knots.
  const double bu[3] = {0, 2, 4}, bv[2] = {0, 2};
  const std::int32_t mu[3] = {4, 1, 4}, mv[2] = {2, 2};
  std::vector<double> cp;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) cp.insert(cp.end(), {1.0 * i, 0.1 * i * i, 2.0 * j});
  int uu = 0, su = 0, uv = 0, sv = 0;
  std::int32_t m1[3] = {4, 1, 4}, m2[2] = {2, 2};
  ASSERT_EQ(zbbs96(3, 2, m1, 0, &uu, &su), 0);
  ASSERT_EQ(zbbs96(1, 1, m2, 0, &uv, &sv), 0);
  YSrf* s = Keep(WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 1, 5, 2, 2, 1, YNRAT, YNRAT, YNO, YOPEN,
                            YOPEN, uu, uv, 0));
  ASSERT_NE(s, nullptr);
  s->mtype = YFSRF;
  s->srf_side = TRUE;
  ASSERT_EQ(ygfsD2(s->bsrf_p, 3, 1, 2, 1, bu, bv, mu, mv, 5, 2, cp.data(), nullptr, 0, YNONE,
                   YNONE),
            0);
  const Rect r{1.0, 3.0, 0.5, 2.5};
  SetLoops(s, {&r});
  s->pareaf = YCONBSF;
  EXPECT_EQ(ygpa01(s, 0), 0);
  ExpectArea(s, {1.0, 3.0, 0.5, 2.0}, "copy road");
  // The surface itself is unchanged: not made Bezier-segmented.
  EXPECT_EQ(s->bsrf_p->srf_exp_p->unimltu, 1);
}

TEST_F(LoopAreaTest, RefusalsKeepTheSurface) {
  EXPECT_EQ(ygpa01(nullptr, 0), -9);
  YSrf* s = Surface(false);
  ASSERT_NE(s, nullptr);
  YParea* pa = WmAllcPa(s);
  ASSERT_NE(pa, nullptr);
  *pa = {0, 1, 0, 1};
  s->mtype = YINFPLANE;
  EXPECT_EQ(ygpa01(s, 0), -1);
  EXPECT_EQ(s->parea_p, pa);
  s->mtype = YFSRF;
}

// A square tube periodic in u whose top row collapses into the apex
// (0, 0, 2). The loop runs up the meridian u = 0.5 to the apex, comes down
// the meridian u = 1.5 with its uv curve continued one period on (u = 5.5),
// and closes along the bottom ring: the part after the apex moves back by
// one period, giving u 0.5..1.5.
TEST_F(LoopAreaTest, LoopThroughThePoleIsAligned) {
  std::vector<double> cp;
  const double ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int i = 0; i < 5; ++i) cp.insert(cp.end(), {ring[i][0], ring[i][1], 0.0});
  for (int i = 0; i < 5; ++i) cp.insert(cp.end(), {0.0, 0.0, 2.0});
  const double bu[5] = {0, 1, 2, 3, 4}, bv[2] = {0, 2};
  YSrf* s = nullptr;
  ASSERT_EQ(ygfs00(1, 1, 4, 1, cp.data(), bu, bv, 1, 0, 0, 2, kTol, &s), 0);
  Keep(s);
  if (s->cbnd_p != nullptr) WmFreeCbS2(s->cbnd_p);
  s->cbnd_p = nullptr;
  s->n_bnd = 0;
  const std::int32_t form = YREG, count = 3;
  YCbnd* l = WmAllcCbSg(1, s, 1, &form, &count);
  ASSERT_NE(l, nullptr);
  s->cbnd_p = l;
  s->n_bnd = 1;
  s->uv_effect = YEFFECT;
  s->uv_form = YUVCRV;
  const double uv[4][3] = {{0.5, 0, 0}, {0.5, 2, 0}, {5.5, 2, 0}, {5.5, 0, 0}};
  const double uv2[2][3] = {{1.5, 0, 0}, {0.5, 0, 0}};
  const double p0[3] = {0.5, 0.5, 0}, apex[3] = {0, 0, 2}, p1[3] = {-0.5, 0.5, 0};
  const double bottom[9] = {-0.5, 0.5, 0, 0, 1, 0, 0.5, 0.5, 0}, bb[3] = {0, 0.5, 1};
  YSgm* g = l->sgm_p;
  g->seg_type = YCRVSEG;
  ASSERT_EQ(ygln01(2, uv[0], uv[1], kTol, &g->prm_crv_p), 0);
  ASSERT_EQ(ygln01(3, p0, apex, kTol, &g->crv_p), 0);
  g = g->next_p;
  g->seg_type = YCRVSEG;
  ASSERT_EQ(ygln01(2, uv[2], uv[3], kTol, &g->prm_crv_p), 0);
  ASSERT_EQ(ygln01(3, apex, p1, kTol, &g->crv_p), 0);
  g = g->next_p;
  g->seg_type = YCRVSEG;
  ASSERT_EQ(ygln01(2, uv2[0], uv2[1], kTol, &g->prm_crv_p), 0);
  ASSERT_EQ(ygfc00(3, 1, 2, bottom, bb, 0, kTol, &g->crv_p), 0);
  double period[2] = {0, 0};
  int st_prd[2] = {1, 1};
  ASSERT_EQ(yibs02(s->bsrf_p, period, st_prd), 0);
  double box[4];
  testing::internal::CaptureStdout();
  const int st = ygpaM12(s, 1, st_prd, period, kTol, box);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(box[0], 0.5, 1e-9);
  EXPECT_NEAR(box[2], 1.5, 1e-9);
  EXPECT_NEAR(box[1], 0.0, 1e-9);
  EXPECT_NEAR(box[3], 2.0, 1e-9);
}

// uv loops as point arrays: the box of the uv points.
TEST_F(LoopAreaTest, PointArrayLoops) {
  YSrf* s = Surface(false);
  ASSERT_NE(s, nullptr);
  const std::int32_t form = YREG, count = 1;
  YCbnd* l = WmAllcCbSg(1, s, 1, &form, &count);
  ASSERT_NE(l, nullptr);
  s->cbnd_p = l;
  s->n_bnd = 1;
  s->uv_effect = YEFFECT;
  s->uv_form = YUVPARRY;
  const double pts[15] = {1, 0.5, 0, 3.5, 0.75, 0, 2, 1.25, 0, 0.25, 1.0, 0, 1, 0.5, 0};
  const double brk[5] = {0, 1, 2, 3, 4};
  YSgm* g = l->sgm_p;
  g->seg_type = YCRVSEG;
  ASSERT_EQ(ygfc00(2, 1, 4, pts, brk, 0, kTol, &g->prm_crv_p), 0);
  ASSERT_EQ(ygfc00(3, 1, 4, pts, brk, 0, kTol, &g->crv_p), 0);
  EXPECT_EQ(ygpa01(s, 0), 0);
  ExpectArea(s, {0.25, 3.5, 0.5, 1.25}, "point array");
}

}  // namespace
