// Shared set-up of the trimming tests: trimmed surfaces of each kind with
// loops of uv lines (and 3D lines at their ends) laid down by the test,
// freed by the fixture, which also checks that no kernel memory is left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/snap_capture.h"

namespace dsctest {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline const double kTol[2] = {1.0e-6, 1.0e-6};

// One segment: its uv line and the ends of its 3D line.
struct Seg {
  double u0, v0, u1, v1;
  double p0[3], p1[3];
};
// One loop: curve segments, or a point loop at pnt when segs is empty.
struct Loop {
  std::vector<Seg> segs;
  double pnt[3];
};

class TrimSurfaceTest : public korvan_test::SnapCapture<wmtest::WmTest> {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    for (YSrf* s : srfs_) WmFreeSfC(s);
    crvs_.clear();
    srfs_.clear();
    ExpectNothingLeft();
    wmtest::WmTest::TearDown();
  }
  YSrf* Keep(YSrf* s, YeMtyp mtype) {
    srfs_.push_back(s);
    s->mtype = mtype;
    s->srf_side = TRUE;
    return s;
  }
  static void Area(YSrf* s, double su, double eu, double sv, double ev) {
    YParea* pa = WmAllcPa(s);
    ASSERT_NE(pa, nullptr);
    *pa = {su, eu, sv, ev};
  }
  YSrf* Plane() {
    YSrf* s = Keep(WmPAlcPlnC(nullptr, 1), YPLANE);
    *static_cast<YPlnAtr*>(s->bsrf_p->attribute_u) = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Area(s, -10, 10, -10, 10);
    return s;
  }
  YSrf* Cylinder() {
    YSrf* s = Keep(WmPAlcCylC(nullptr, 1), YCYLINDER);
    *static_cast<YCylAtr*>(s->bsrf_p->attribute_u) = {YRIGHT, {0, 0, 0}, {1, 0, 0},
                                                       {0, 1, 0}, {0, 0, 1}, 2.0};
    Area(s, 0, k2Pi, 0, 1);
    return s;
  }
  // Cone of base radius 2 about +z with its apex (0, 0, 3) at v = 3.
  YSrf* Cone() {
    YSrf* s = Keep(WmPAlcCneC(nullptr, 1), YCONE);
    auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    YPoleInf* pi = a->pole_inf_p;
    *a = {YRIGHT, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 3.0, pi};
    EXPECT_NE(pi, nullptr);
    if (pi != nullptr) {
      *pi = {};
      pi->poleu = YNONE;
      pi->polev = YE;
      pi->end_polev_par = 3.0;
      pi->end_polev_xyz[2] = 3.0;
    }
    Area(s, 0, k2Pi, 0, 2);
    return s;
  }
  // Torus: the circle of radius 1 about (3, 0, 0) in the xz plane turned
  // about the z axis; periodic in u and v.
  YSrf* Torus() {
    YSrf* s = Keep(WmPAlcRvlC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), YREVOLUTION);
    auto* a = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    const double pnt[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) a->pnt[k] = pnt[k], a->rev_vec[k] = axis[k];
    YCrv* c = a->crv_p;
    c->ltyp = YCIRCLE;
    c->prm_range_p->range_flag = YALL;
    c->prm_range_p->ts = 0;
    c->prm_range_p->te = k2Pi;
    c->bcrv_p->dim = 3;
    auto* ca = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
    *ca = {{3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0};
    if (a->pole_inf_p != nullptr) {
      a->pole_inf_p->poleu = YNONE;
      a->pole_inf_p->polev = YNONE;
    }
    Area(s, 0, k2Pi, 0, k2Pi);
    return s;
  }
  // Gives the surface the loops (curves owned by the surface).
  void SetLoops(YSrf* s, const std::vector<Loop>& loops) {
    const int n = static_cast<int>(loops.size());
    std::vector<std::int32_t> form(n), count(n);
    for (int i = 0; i < n; ++i) {
      form[i] = loops[i].segs.empty() ? YSING : YREG;
      count[i] = loops[i].segs.empty() ? 1 : static_cast<std::int32_t>(loops[i].segs.size());
    }
    YCbnd* l = WmAllcCbSg(1, s, n, form.data(), count.data());
    ASSERT_NE(l, nullptr);
    s->cbnd_p = l;
    s->n_bnd = n;
    YCbnd* cb = l;
    for (int i = 0; i < n; ++i, cb = cb->next_p) {
      YSgm* g = cb->sgm_p;
      if (loops[i].segs.empty()) {
        *g->xyz_p = {loops[i].pnt[0], loops[i].pnt[1], loops[i].pnt[2]};
        continue;
      }
      for (const Seg& sg : loops[i].segs) {
        const double a[3] = {sg.u0, sg.v0, 0}, b[3] = {sg.u1, sg.v1, 0};
        YCrv* uv = nullptr;
        YCrv* xyz = nullptr;
        ASSERT_EQ(ygln01(2, a, b, kTol, &uv), 0);
        ASSERT_EQ(ygln01(3, sg.p0, sg.p1, kTol, &xyz), 0);
        g->seg_type = YCRVSEG;
        g->crv_p = xyz;
        g->prm_crv_p = uv;
        g = g->next_p;
      }
    }
  }
  // A line from (x0, y0) to (x1, y1) in dim 2 or 3 (freed by the fixture).
  YCrv* Line(int dim, double x0, double y0, double x1, double y1) {
    const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(dim, a, b, kTol, &c), 0);
    if (c != nullptr) crvs_.push_back(c);
    return c;
  }
  // The plane with the face 0..10 x 0..6 and a square hole 4..6 x 2..4.
  YSrf* PlaneWithHole();
  // The plane over the parameter area 0..4 x 0..3 bounded by its border.
  YSrf* Bordered();
  std::vector<YCrv*> crvs_;
  std::vector<YSrf*> srfs_;
};

// A segment whose 3D line runs where the uv line does (the plane's frame).
inline Seg Flat(double u0, double v0, double u1, double v1) {
  return {u0, v0, u1, v1, {u0, v0, 0}, {u1, v1, 0}};
}

inline YSrf* TrimSurfaceTest::PlaneWithHole() {
  YSrf* s = Plane();
  Loop outer{{Flat(0, 0, 10, 0), Flat(10, 0, 10, 6), Flat(10, 6, 0, 6), Flat(0, 6, 0, 0)}, {}};
  Loop hole{{Flat(4, 2, 4, 4), Flat(4, 4, 6, 4), Flat(6, 4, 6, 2), Flat(6, 2, 4, 2)}, {}};
  SetLoops(s, {outer, hole});
  return s;
}

inline YSrf* TrimSurfaceTest::Bordered() {
  YSrf* s = Plane();
  WmFreePa(s->parea_p);
  Area(s, 0, 4, 0, 3);
  s->pareaf = YCONBSF;
  SetLoops(s, {Loop{{Flat(0, 0, 4, 0), Flat(4, 0, 4, 3), Flat(4, 3, 0, 3), Flat(0, 3, 0, 0)}, {}}});
  return s;
}

}  // namespace dsctest
