// Shared fixture of the curve-on-surface tests: the surfaces it makes are
// freed at the end of the test with everything the construction fixture
// keeps; a plane, a cylinder, a cone and a sphere in general positions.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "kernel/base/wm.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace octest {

class SurfaceTest : public ctest::ConstructTest {
 protected:
  void TearDown() override {
    for (YSrf* s : srfs_) WmFreeSfC(s);
    srfs_.clear();
    ctest::ConstructTest::TearDown();
  }
  YSrf* KeepS(YSrf* s) {
    if (s != nullptr) srfs_.push_back(s);
    return s;
  }
  // Plane through (1, 2, 3) with the axes (0.6, 0.8, 0) and (0, 0, 1).
  YSrf* Plane() {
    YSrf* s = KeepS(WmPAlcPlnC(nullptr, 1));
    auto* a = static_cast<YPlnAtr*>(s->bsrf_p->attribute_u);
    *a = {{1, 2, 3}, {0.6, 0.8, 0}, {0, 0, 1}};
    s->mtype = YPLANE;
    return s;
  }
  // Cylinder of radius 2.5 about the x axis through (1, -1, 2).
  YSrf* Cylinder() {
    YSrf* s = KeepS(WmPAlcCylC(nullptr, 1));
    auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
    *a = {YRIGHT, {1, -1, 2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2.5};
    s->mtype = YCYLINDER;
    return s;
  }
  // Cone about z of radius 5 at z = 1 with its apex at z = 1 + pos.
  YSrf* Cone(double pos) {
    YSrf* s = KeepS(WmPAlcCneC(nullptr, 1));
    auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    YPoleInf* pi = a->pole_inf_p;
    *a = {YRIGHT, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5.0, pos, pi};
    if (pi != nullptr) {
      pi->polev = pos > 0 ? YE : YS;
      const double apex[3] = {0, 0, 1 + pos};
      for (int k = 0; k < 3; ++k) {
        pi->end_polev_xyz[k] = pos > 0 ? apex[k] : 0;
        pi->str_polev_xyz[k] = pos > 0 ? 0 : apex[k];
      }
    }
    s->mtype = YCONE;
    return s;
  }
  // Sphere of radius 2.5 about (1, -1, 2), poles on the x axis.
  YSrf* Sphere() {
    YSrf* s = KeepS(WmPAlcSphC(nullptr, 1));
    auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    YPoleInf* pi = a->pole_inf_p;
    *a = {YRIGHT, {1, -1, 2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2.5, pi};
    if (pi != nullptr) {
      pi->polev = YB;
      pi->str_polev_par = -ctest::kPi / 2;
      pi->end_polev_par = ctest::kPi / 2;
      const double sp[3] = {-1.5, -1, 2}, ep[3] = {3.5, -1, 2};
      for (int k = 0; k < 3; ++k) {
        pi->str_polev_xyz[k] = sp[k];
        pi->end_polev_xyz[k] = ep[k];
      }
    }
    s->mtype = YSPHERE;
    return s;
  }
  std::vector<YSrf*> srfs_;
};

}  // namespace octest
