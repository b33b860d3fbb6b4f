// Parameter tolerances of a surface: a distance divided by the radius at
// which an angle parameter is swept, plus the offset when one is asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_internal.h"
#include "tests/model/model_test_support.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};

class ParamToleranceTest : public ModelTest {
 protected:
  YSrf* Cylinder(double r) {
    return Surface(NSATR_CYL, entenc::cyl({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 10, r, 0,
                                           3, {0, 0, 1}}));
  }
  YSrf* Revolution(std::int32_t type, const entenc::Bytes& profile) {
    return Surface(NSATR_REV, entenc::rev_store({0, 0, kBox, 1, 0, {0, 0, 0}, {0, 0, 1}, 0, 2, {0, 0, 1}}, type,
                                                profile, nullptr));
  }
  YSrf* Swept(std::int32_t type, const entenc::Bytes& curve) {
    return Surface(NSATR_TBL, entenc::tbl_store({0, 0, 0, kBox, {0, 0, 1}, {0, 0, 0}, 5, {0, 0, 1}}, type, curve));
  }
  static void Expect(const YSrf* s, double ptol, int ofsdir, double ofsval, int st, double u, double v) {
    double pt[2] = {-1, -1};
    EXPECT_EQ(NSglbNPrTolEx(s, kTol, ptol, ofsdir, ofsval, pt), st);
    EXPECT_NEAR(pt[0], u, 1e-15);
    EXPECT_NEAR(pt[1], v, 1e-15);
  }
};

TEST_F(ParamToleranceTest, CylinderOfRadius5WithAndWithoutOffset) {
  const YSrf* s = Cylinder(5.0);
  Expect(s, 0.001, 1, 2.0, 0, 0.001 / 7, 0.001);
  Expect(s, 0.001, 0, 2.0, 0, 0.0002, 0.001);
  Expect(s, 0.001, 3, -1.0, 0, 0.001 / 4, 0.001);
}

TEST_F(ParamToleranceTest, AnglesOverTheirRadiiOtherParametersKeepTheDistance) {
  const double p = 0.002;
  {
    SCOPED_TRACE("plane and free surface, whatever the offset");
    const YSrf* pln = Surface(NSATR_PLN, entenc::pln({0, {-1, 1, -1, 1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
    Expect(pln, p, 1, 5.0, 0, p, p);
    Expect(pln, p, 0, 5.0, 0, p, p);
    const entenc::FSrf f = FreeSurface(1, 1, {0, 1}, {0, 1}, 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    Expect(Surface(NSATR_FSRF, entenc::fsrf(f, nullptr)), p, 2, 3.0, 0, p, p);
  }
  {
    SCOPED_TRACE("cone and sphere");
    const YSrf* cone = Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 6}, {1, 0, 0}, {0, 1, 0},
                                                         {0, 0, 1}, {0, 0, 0}, 4, 8, 0, 5, {0, 0, 1}},
                                                        nullptr));
    Expect(cone, p, 0, 0.0, 0, p / 4, p);
    const YSrf* sph = Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 6,
                                                      0, 5, -1, 1, {0, 0, 1}},
                                                     nullptr));
    Expect(sph, p, 0, 0.0, 0, p / 6, p / 6);
    Expect(sph, p, 1, -1.0, 0, p / 5, p / 5);
  }
  {
    SCOPED_TRACE("swept surfaces: circles and ellipses by their (long) radius");
    Expect(Swept(NSATR_CARC, entenc::carc({kBox, {0, 0, 0}, {0, 0, 1}, 3, {3, 0, 0}, {0, 3, 0}})), p, 0, 0, 0,
           p / 3, p);
    Expect(Swept(NSATR_ELP, entenc::elp({kBox, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 6, 2})), p, 1, 1.0, 0, p / 7, p);
    Expect(Swept(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {4, 1, 0}})), p, 1, 1.0, 0, p, p);
    Expect(Swept(NSATR_FCRV, entenc::fcrv({1, kBox, 2, 1, 2, 2, 1, 2, {0, 1}, {0, 0, 0, 3, 1, 0}, {}, {}, {}},
                                          entenc::kTblCurveBase)),
           p, 0, 0, 0, p, p);
  }
}

TEST_F(ParamToleranceTest, RevolutionUsesTheFartherProfilePoint) {
  const double p = 0.001;
  // The farther end of a line, whichever end it is.
  Expect(Revolution(NSATR_LIN, entenc::lin({kBox, {2, 0, 0}, {4, 0, 5}})), p, 0, 0, 0, p / 4, p);
  Expect(Revolution(NSATR_LIN, entenc::lin({kBox, {4, 0, 5}, {2, 0, 0}})), p, 0, 0, 0, p / 4, p);
  Expect(Revolution(NSATR_LIN, entenc::lin({kBox, {0, 3, 0}, {0, 1, 5}})), p, 1, 0.5, 0, p / 3.5, p);
  // The farthest control point of a free profile (6 away), not of its curve.
  Expect(Revolution(NSATR_FCRV, entenc::fcrv({2, kBox, 3, 1, 2, 2, 1, 3, {0, 1}, {2, 0, 0, 6, 0, 1, 3, 0, 5}, {}, {}, {}},
                                             entenc::kRevCurveBase)),
         p, 0, 0, 0, p / 6, p);
  // An arc profile of radius 1.5 about a centre 4 from the axis: v by the
  // arc's radius; u by the control points of its B-spline form, which lie
  // at least as far out as the arc and not far beyond it.
  const YSrf* arc = Revolution(NSATR_CARC, entenc::carc({kBox, {4, 0, 2}, {0, -1, 0}, 1.5, {4, 0, 0.5}, {4, 0, 3.5}}));
  double pt[2];
  ASSERT_EQ(NSglbNPrTolEx(arc, kTol, p, 0, 0.0, pt), 0);
  EXPECT_NEAR(pt[1], p / 1.5, 1e-15);
  EXPECT_LE(pt[0], p / 5.5 + 1e-15);
  EXPECT_GE(pt[0], p / (4 + 1.5 * 1.5));
}

TEST_F(ParamToleranceTest, RadiusNotAboveZeroAndForeignKindsAreRefused) {
  YSrf* s = Cylinder(5.0);
  Expect(s, 0.001, 1, -5.0, -2, 0.001, 0.001);
  Expect(s, 0.001, 1, -7.0, -2, 0.001, 0.001);
  const YSrf* sph = Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 0,
                                                    5, -1, 1, {0, 0, 1}},
                                                   nullptr));
  Expect(sph, 0.001, 2, -3.0, -2, 0.001, 0.001);
  s->bsrf_p->styp = static_cast<YeStyp>(9);
  Expect(s, 0.004, 0, 0.0, -2, 0.004, 0.004);
  s->bsrf_p->styp = YBCYLINDER;
}

}  // namespace
