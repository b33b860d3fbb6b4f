// The parameter area of a trimmed surface from its loops: planes box their
// loop curves in the plane's frame (true extents of arcs, control points of
// free curves); refused surfaces keep what they had; an area already there
// is left alone. Expected rectangles are worked out by hand below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using boxtest::KeepTest;

const double kTol[2] = {1.0e-6, 1.0e-6};

class ParameterAreaTest : public KeepTest {
 protected:
  // A plane through pnt with base_x, normal +z, over min_max (umin, umax,
  // vmin, vmax), its parameter area dropped.
  YSrf* Plane(const double* pnt, const double* base_x, const double* min_max) {
    const double nz[3] = {0, 0, 1};
    YSrf* s = nullptr;
    EXPECT_EQ(ygpl00(pnt, nz, base_x, min_max, kTol, &s), 0);
    Keep(s);
    if (s != nullptr && s->parea_p != nullptr) {
      WmFreePa(s->parea_p);
      s->parea_p = nullptr;
    }
    return s;
  }
  // Replaces the plane's loop by one loop of the given curves (owned by
  // the surface from then on).
  void SetLoop(YSrf* s, YCrv* const* crvs, int n) {
    ASSERT_EQ(WmFreeCbS2(s->cbnd_p), 0);
    s->cbnd_p = nullptr;
    s->n_bnd = 0;
    const std::int32_t form = YREG, count = n;
    YCbnd* l = WmAllcCbSg(1, s, 1, &form, &count);
    ASSERT_NE(l, nullptr);
    s->cbnd_p = l;
    s->n_bnd = 1;
    YSgm* g = l->sgm_p;
    for (int k = 0; k < n; ++k, g = g->next_p) {
      g->seg_type = YCRVSEG;
      g->crv_p = crvs[k];
    }
  }
};

void ExpectArea(const YSrf* s, double su, double eu, double sv, double ev, const char* what) {
  ASSERT_NE(s->parea_p, nullptr) << what;
  EXPECT_NEAR(s->parea_p->su, su, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->eu, eu, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->sv, sv, 1e-9) << what;
  EXPECT_NEAR(s->parea_p->ev, ev, 1e-9) << what;
}

TEST_F(ParameterAreaTest, PlaneFromItsFourLines) {
  struct Case {
    const char* name;
    double pnt[3], base_x[3], mm[4];
  };
  const double r = std::sqrt(0.5);
  const Case cases[] = {
      {"axis frame", {0, 0, 0}, {1, 0, 0}, {-1, 2, 0.5, 3}},
      {"shifted and turned frame", {5, -2, 1}, {r, r, 0}, {0.25, 4, -3, -1}},
  };
  for (const Case& c : cases) {
    YSrf* s = Plane(c.pnt, c.base_x, c.mm);
    ASSERT_NE(s, nullptr);
    s->pareaf = YCONBND;
    EXPECT_EQ(ygpa00(s), 0) << c.name;
    ExpectArea(s, c.mm[0], c.mm[1], c.mm[2], c.mm[3], c.name);
    EXPECT_EQ(s->pareaf, YNCONS) << c.name;
  }
}

TEST_F(ParameterAreaTest, AreaAlreadyThereIsKept) {
  const double pnt[3] = {0, 0, 0}, nz[3] = {0, 0, 1}, bx[3] = {1, 0, 0}, mm[4] = {0, 1, 0, 2};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(pnt, nz, bx, mm, kTol, &s), 0);
  Keep(s);
  s->parea_p->eu = 7.0;
  const YePareaf flag = s->pareaf;
  EXPECT_EQ(ygpa00(s), 1);
  EXPECT_EQ(s->parea_p->eu, 7.0);
  EXPECT_EQ(s->pareaf, flag);
}

TEST_F(ParameterAreaTest, ArcGivesItsTrueExtent) {
  const double pnt[3] = {0, 0, 0}, bx[3] = {1, 0, 0}, mm[4] = {0, 1, 0, 1};
  YSrf* s = Plane(pnt, bx, mm);
  ASSERT_NE(s, nullptr);
  // Half circle about (1, 1) of radius 2 from (3, 1) over (1, 3) to
  // (-1, 1): the ends alone would give v 1..1.
  const double c[3] = {1, 1, 0}, nz[3] = {0, 0, 1}, p1[3] = {3, 1, 0}, p2[3] = {-1, 1, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, c, nz, p1, p2, kTol, &arc), 0);
  YCrv* line = nullptr;
  ASSERT_EQ(ygln01(3, p2, p1, kTol, &line), 0);
  YCrv* crvs[2] = {arc, line};
  SetLoop(s, crvs, 2);
  EXPECT_EQ(ygpa00(s), 0);
  ExpectArea(s, -1, 3, 1, 3, "half circle");
}

TEST_F(ParameterAreaTest, FreeCurveGivesItsControlBox) {
  const double pnt[3] = {0, 0, 0}, bx[3] = {1, 0, 0}, mm[4] = {0, 1, 0, 1};
  YSrf* s = Plane(pnt, bx, mm);
  ASSERT_NE(s, nullptr);
  // A quadratic arch through (0, 0) and (2, 0) with its middle control
  // point at (1, 4): the curve rises to v 2, its control points to 4.
  const double cp[9] = {0, 0, 0, 1, 4, 0, 2, 0, 0}, brk[2] = {0, 1};
  YCrv* arch = nullptr;
  ASSERT_EQ(ygfc00(3, 2, 1, cp, brk, 0, kTol, &arch), 0);
  const double a[3] = {2, 0, 0}, b[3] = {0, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &line), 0);
  YCrv* crvs[2] = {arch, line};
  SetLoop(s, crvs, 2);
  EXPECT_EQ(ygpa00(s), 0);
  ExpectArea(s, 0, 2, 0, 4, "arch");
}

TEST_F(ParameterAreaTest, RefusalsKeepTheSurface) {
  EXPECT_EQ(ygpa00(nullptr), -9);
  const double pnt[3] = {0, 0, 0}, nz[3] = {0, 0, 1}, bx[3] = {1, 0, 0}, mm[4] = {0, 1, 0, 2};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(pnt, nz, bx, mm, kTol, &s), 0);
  Keep(s);
  // An infinite plane is refused and keeps the area it had.
  s->mtype = YINFPLANE;
  EXPECT_EQ(ygpa00(s), -1);
  ASSERT_NE(s->parea_p, nullptr);
  EXPECT_EQ(s->parea_p->ev, 2.0);
  s->mtype = YPLANE;
}

// A plane without loops keeps the empty box, stored in order: the whole
// unbounded plane.
TEST_F(ParameterAreaTest, PlaneWithoutLoopsIsUnbounded) {
  const double pnt[3] = {0, 0, 0}, bx[3] = {1, 0, 0}, mm[4] = {0, 1, 0, 1};
  YSrf* s = Plane(pnt, bx, mm);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(WmFreeCbS2(s->cbnd_p), 0);
  s->cbnd_p = nullptr;
  s->n_bnd = 0;
  EXPECT_EQ(ygpa00(s), 0);
  ExpectArea(s, -1.0e50, 1.0e50, -1.0e50, 1.0e50, "no loops");
}

// Other kinds read the loop boxes of the boundary-box structure: a free
// surface over [0, 1] x [0, 1] with one loop of uv lines around the
// rectangle 0.25..0.75 x 0.2..0.6 gets that rectangle.
TEST_F(ParameterAreaTest, OtherKindsReadTheBoundaryStructure) {
  const double bu[2] = {0, 1}, bv[2] = {0, 1};
  double cp[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  YSrf* s = nullptr;
  ASSERT_EQ(ygfs00(1, 1, 1, 1, cp, bu, bv, 0, 0, 0, 0, kTol, &s), 0);
  Keep(s);
  WmFreePa(s->parea_p);
  s->parea_p = nullptr;
  s->uv_effect = YEFFECT;
  s->uv_form = YUVCRV;
  // The bilinear net maps (u, v) to (u, v, 0): the 3D lines match the uv ones.
  const double corners[4][3] = {{0.25, 0.2, 0}, {0.75, 0.2, 0}, {0.75, 0.6, 0}, {0.25, 0.6, 0}};
  YCrv* crvs[4];
  YCrv* uvs[4];
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(ygln01(3, corners[k], corners[(k + 1) % 4], kTol, &crvs[k]), 0);
    ASSERT_EQ(ygln01(2, corners[k], corners[(k + 1) % 4], kTol, &uvs[k]), 0);
  }
  SetLoop(s, crvs, 4);
  YSgm* g = s->cbnd_p->sgm_p;
  for (int k = 0; k < 4; ++k, g = g->next_p) g->prm_crv_p = uvs[k];
  EXPECT_EQ(ygpa00(s), 0);
  ExpectArea(s, 0.25, 0.75, 0.2, 0.6, "uv rectangle");
}

}  // namespace
