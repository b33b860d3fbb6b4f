// uv form of the boundaries: the state table (what is done for each form
// in place and each request), the side matching of whole surfaces checked
// against the corners of the parameter area, the point loop at a cone's
// apex, the projection road, the recovery on a copy that leaves the
// caller's surface as it was, and the uv parameter of a boundary point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kTol;
using trimtest::Loop;
using trimtest::Snapshot;
using trimtest::UV;

// Drops the uv form: uv curves freed, uv points set far away.
void DropUvForm(YSrf* s) {
  YCbnd* cb = s->cbnd_p;
  for (int b = 0; b < s->n_bnd; ++b, cb = cb->next_p) {
    YSgm* g = cb->sgm_p;
    for (int k = 0; k < cb->n_sgm; ++k, g = g->next_p) {
      if (g->seg_type == YPNTSEG) {
        g->uv_p->x = 99.0;
        g->uv_p->y = 99.0;
      } else if (g->prm_crv_p != nullptr) {
        WmFreeCvC(g->prm_crv_p);
        g->prm_crv_p = nullptr;
      }
    }
  }
  s->uv_effect = YNEFFECT;
  s->apx_tol = 0.0;
}

void ExpectEnds(const YCrv* c, UV a, UV b, const std::string& what) {
  ASSERT_NE(c, nullptr) << what;
  double p[3], q[3];
  ASSERT_GE(yvtp00(c, 0, p), 0) << what;
  ASSERT_GE(yvtp00(c, 1, q), 0) << what;
  EXPECT_NEAR(p[0], a.u, 1e-9) << what;
  EXPECT_NEAR(p[1], a.v, 1e-9) << what;
  EXPECT_NEAR(q[0], b.u, 1e-9) << what;
  EXPECT_NEAR(q[1], b.v, 1e-9) << what;
}

class UvFormTest : public trimtest::TrimTest {
 protected:
  // The plane of the in/out tests: area 0..10 x 0..4, one rectangle loop
  // inside it, uv curves at apx_tol 0.001.
  YSrf* PlaneRect(double u0, double u1, double v0, double v1, bool clockwise = false) {
    YSrf* s = Keep(trimtest::Plane());
    if (s == nullptr) return nullptr;
    trimtest::SetArea(s, 0, 10, 0, 4);
    std::vector<UV> c = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    if (clockwise) c = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    loops_ = {trimtest::PlaneLoop(c)};
    trimtest::SetLoops(s, loops_);
    s->apx_tol = 0.001;
    return s;
  }
  // A whole cone, base circle and apex loop, without uv form.
  YSrf* WholeCone() {
    YSrf* s = Keep(trimtest::Cone());
    if (s == nullptr) return nullptr;
    trimtest::SetArea(s, 0, k2Pi, 0, trimtest::kConePos);
    loops_ = {trimtest::ConeCircle(0.0), trimtest::ApexLoop({0.0, 0.0})};
    trimtest::SetLoops(s, loops_);
    s->pareaf = YCONBND;
    DropUvForm(s);
    return s;
  }
  std::vector<Loop> loops_;
};

TEST_F(UvFormTest, StateTable) {
  struct Case {
    const char* name;
    int effect, form_in_place;
    double apx_in_place;
    bool whole;
    int form_asked;
    double apx_asked;
    int want;
  };
  const Case cases[] = {
      {"curves in place, points asked", 1, YUVCRV, 0.001, false, YUVPARRY, 1e-6, 1},
      {"curves in place, coarser asked", 1, YUVCRV, 0.001, false, YUVCRV, 0.01, 1},
      {"curves in place, the same asked", 1, YUVCRV, 0.001, false, YUVCRV, 0.001, 1},
      {"curves in place on a whole surface", 1, YUVCRV, 0.01, true, YUVCRV, 0.001, 1},
      {"points in place, coarser asked", 1, YUVPARRY, 0.01, false, YUVPARRY, 0.1, 1},
      {"bad uv_effect", 7, YUVCRV, 0.001, false, YUVCRV, 0.001, -1},
      {"bad uv_form in place", 1, 9, 0.001, false, YUVCRV, 0.001, -1},
      {"bad uv_form asked", 1, YUVCRV, 0.001, false, 3, 0.001, -3},
      {"apx_tol 0", 0, YUVCRV, 0.001, false, YUVCRV, 0.0, -32},
  };
  for (const Case& k : cases) {
    YSrf* s = PlaneRect(1, 9, 1, 3);
    ASSERT_NE(s, nullptr);
    s->uv_effect = static_cast<YeEffect>(k.effect);
    s->uv_form = static_cast<YeUvForm>(k.form_in_place);
    s->apx_tol = k.apx_in_place;
    s->pareaf = k.whole ? YCONBND : YNCONS;
    const std::string before = Snapshot(s);
    EXPECT_EQ(yguv00(s, k.form_asked, k.apx_asked, kTol), k.want) << k.name;
    EXPECT_EQ(Snapshot(s), before) << k.name;
  }
  YSrf* s = PlaneRect(1, 9, 1, 3);
  ASSERT_NE(s, nullptr);
  const double bad0[2] = {0.0, 1e-3}, bad1[2] = {1e-3, -1.0};
  EXPECT_EQ(yguv00(nullptr, YUVCRV, 0.01, kTol), -1);
  EXPECT_EQ(yguv00(s, YUVCRV, 0.01, bad0), -31);
  EXPECT_EQ(yguv00(s, YUVCRV, 0.01, bad1), -31);
  s->mtype = YINFPLANE;
  EXPECT_EQ(yguv00(s, YUVCRV, 0.01, kTol), -2);
  s->mtype = YPLANE;
}

TEST_F(UvFormTest, WholePlaneTakesTheSides) {
  for (const bool clockwise : {false, true}) {
    for (const int form : {YUVCRV, YUVPARRY}) {
      const std::string what = std::string(clockwise ? "clockwise" : "counter-clockwise") +
                               (form == YUVCRV ? ", curves" : ", points");
      YSrf* s = PlaneRect(0, 10, 0, 4, clockwise);
      ASSERT_NE(s, nullptr);
      s->srf_side = clockwise ? FALSE : TRUE;
      s->pareaf = YCONBND;
      DropUvForm(s);
      EXPECT_EQ(yguv00(s, form, 0.01, kTol), 0) << what;
      EXPECT_EQ(s->uv_effect, YEFFECT) << what;
      EXPECT_EQ(s->uv_form, form) << what;
      EXPECT_EQ(s->apx_tol, 0.0) << what;
      YSgm* g = s->cbnd_p->sgm_p;
      for (size_t k = 0; k < loops_[0].segs.size(); ++k, g = g->next_p) {
        ExpectEnds(g->prm_crv_p, loops_[0].segs[k].a, loops_[0].segs[k].b, what);
      }
    }
  }
}

TEST_F(UvFormTest, WholePlaneSideRunningAgainstTheBoundary) {
  // Counter-clockwise boundaries on a surface whose sides are reversed
  // (srf_side FALSE) match no side: the projection is asked for.
  YSrf* s = PlaneRect(0, 10, 0, 4);
  ASSERT_NE(s, nullptr);
  s->srf_side = FALSE;
  s->pareaf = YCONBND;
  DropUvForm(s);
  double num_flag[24];
  int flag[4], num = 0;
  ASSERT_EQ(yguvD1(s, kTol, &num, flag, num_flag), 0);
  EXPECT_EQ(num, 4);
  EXPECT_EQ(yguvD2(s, YUVCRV, kTol, num, flag, num_flag), 1);
}

TEST_F(UvFormTest, ConeApexTakesTheStartOfItsSide) {
  YSrf* s = WholeCone();
  ASSERT_NE(s, nullptr);
  int flag[4], num = 0;
  double sides[24];
  ASSERT_EQ(yguvD1(s, kTol, &num, flag, sides), 0);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(flag[2], 0);
  EXPECT_EQ(yguv00(s, YUVCRV, 0.01, kTol), 0);
  EXPECT_EQ(s->apx_tol, 0.0);
  const YSgm* apex = s->cbnd_p->next_p->sgm_p;
  EXPECT_NEAR(apex->uv_p->x, k2Pi, 1e-12);
  EXPECT_NEAR(apex->uv_p->y, trimtest::kConePos, 1e-12);
  ExpectEnds(s->cbnd_p->sgm_p->prm_crv_p, {0, 0}, {k2Pi, 0}, "base circle");
}

TEST_F(UvFormTest, WholeCylinderCirclesMatchTheirSides) {
  for (const bool top_with_side : {true, false}) {
    YSrf* s = Keep(trimtest::Cylinder());
    ASSERT_NE(s, nullptr);
    trimtest::SetArea(s, 0, k2Pi, 0, 4);
    std::vector<Loop> loops(2);
    const double n_up[3] = {0, 0, 1}, n_down[3] = {0, 0, -1};
    const double c0[3] = {0, 0, 0}, c4[3] = {0, 0, 4};
    for (int k = 0; k < 2; ++k) {
      YCrv* c = nullptr;
      // The top side runs toward smaller u: a circle running with it turns
      // clockwise about z.
      const double* n = k == 0 ? n_up : (top_with_side ? n_down : n_up);
      ASSERT_EQ(ygcl00(3, k == 0 ? c0 : c4, n, trimtest::kCylR, kTol, &c), 0);
      const double v = k == 0 ? 0.0 : 4.0;
      loops[static_cast<size_t>(k)].segs.push_back({{0, v}, {k2Pi, v}, nullptr});
      loops[static_cast<size_t>(k)].crv3.push_back(c);
    }
    trimtest::SetLoops(s, loops);
    s->pareaf = YCONBND;
    DropUvForm(s);
    int flag[4], num = 0;
    double sides[24];
    ASSERT_EQ(yguvD1(s, kTol, &num, flag, sides), 0);
    EXPECT_EQ(num, 4);
    if (!top_with_side) {
      EXPECT_EQ(yguvD2(s, YUVCRV, kTol, num, flag, sides), 1);
      continue;
    }
    EXPECT_EQ(yguv00(s, YUVCRV, 0.01, kTol), 0);
    EXPECT_EQ(s->apx_tol, 0.0);
    ExpectEnds(s->cbnd_p->sgm_p->prm_crv_p, {0, 0}, {k2Pi, 0}, "bottom circle");
    ExpectEnds(s->cbnd_p->next_p->sgm_p->prm_crv_p, {k2Pi, 4}, {0, 4}, "top circle");
  }
}

TEST_F(UvFormTest, RecoveryLeavesTheCallersSurface) {
  // A point on the seam of a whole cone without uv form lies on the area's
  // border but on no boundary: the recovery decides on a copy that gets the
  // uv form, and the caller's surface keeps none.
  YSrf* s = WholeCone();
  ASSERT_NE(s, nullptr);
  const std::string before = Snapshot(s);
  const double seam[2] = {0.0, 2.5};
  EXPECT_EQ(ykio10(s, seam, kTol), 0);
  YPcbData* pcb = nullptr;
  EXPECT_EQ(ykio00(s, seam, kTol, &pcb), 0);
  EXPECT_EQ(pcb, nullptr);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_EQ(s->uv_effect, YNEFFECT);
}

TEST_F(UvFormTest, ProjectionOfEverySegment) {
  YSrf* s = PlaneRect(1, 9, 1, 3);
  ASSERT_NE(s, nullptr);
  DropUvForm(s);
  ASSERT_GE(yguv00(s, YUVCRV, 0.001, kTol), 0);
  EXPECT_EQ(s->uv_effect, YEFFECT);
  EXPECT_EQ(s->apx_tol, 0.001);
  YSgm* g = s->cbnd_p->sgm_p;
  for (size_t k = 0; k < loops_[0].segs.size(); ++k, g = g->next_p) {
    ExpectEnds(g->prm_crv_p, loops_[0].segs[k].a, loops_[0].segs[k].b, "projected");
  }
  // A finer request rebuilds them and records the new accuracy.
  ASSERT_GE(yguv00(s, YUVCRV, 0.0001, kTol), 0);
  EXPECT_EQ(s->apx_tol, 0.0001);
  // A whole surface whose boundary runs on no side falls back to it.
  s->pareaf = YCONBND;
  DropUvForm(s);
  ASSERT_GE(yguv00(s, YUVCRV, 0.001, kTol), 0);
  EXPECT_EQ(s->apx_tol, 0.001);
}

TEST_F(UvFormTest, UvParameterOfABoundaryPoint) {
  YSrf* s = Keep(trimtest::Plane());
  ASSERT_NE(s, nullptr);
  const double a[3] = {1, 1, 0}, b[3] = {5, 3, 0};
  YCrv* c3 = nullptr;
  YCrv* c2 = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &c3), 0);
  ASSERT_EQ(ygln01(2, b, a, kTol, &c2), 0);  // runs the other way
  double ts3, te3;
  ASSERT_EQ(yicv07(c3, &ts3, &te3), 0);
  for (double f : {0.0, 0.25, 0.6, 1.0}) {
    const double t3 = ts3 + f * (te3 - ts3);
    double t2 = 0.0, uv[2] = {0, 0};
    EXPECT_EQ(ykioRe(s, c3, t3, c2, kTol, &t2, uv), 0) << f;
    EXPECT_NEAR(uv[0], 1 + 4 * f, 1e-6) << f;
    EXPECT_NEAR(uv[1], 1 + 2 * f, 1e-6) << f;
    double p[3];
    ASSERT_EQ(yvcv00(c2->bcrv_p, t2, 0, p), 0);
    EXPECT_NEAR(p[0], uv[0], 1e-9) << f;
  }
  // A uv curve that misses the point: the best found, result 1.
  const double c[3] = {1, 2, 0}, d[3] = {5, 4, 0};
  YCrv* off = nullptr;
  ASSERT_EQ(ygln01(2, c, d, kTol, &off), 0);
  double t2 = 0.0, uv[2];
  EXPECT_EQ(ykioRe(s, c3, ts3, off, kTol, &t2, uv), 1);
  WmFreeCvC(c3);
  WmFreeCvC(c2);
  WmFreeCvC(off);
}

}  // namespace
