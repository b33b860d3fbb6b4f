// The iso curve paired with its uv line, and the range of a uv curve
// between two uv points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

const double kTol[2] = {1e-6, 1e-4};

class IsoUvTest : public ctest::ConstructTest {
 protected:
  void TearDown() override {
    for (YSrf* s : srfs_) WmFreeSfC(s);
    srfs_.clear();
    ctest::ConstructTest::TearDown();
  }
  YSrf* Cylinder() {
    YSrf* s = WmPAlcCylC(nullptr, 1);
    srfs_.push_back(s);
    auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
    *a = {YRIGHT, {1, -1, 2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2.5};
    s->mtype = YCYLINDER;
    return s;
  }
  YSrf* Plane() {
    YSrf* s = WmPAlcPlnC(nullptr, 1);
    srfs_.push_back(s);
    *static_cast<YPlnAtr*>(s->bsrf_p->attribute_u) = {{1, 2, 3}, {0.6, 0.8, 0}, {0, 0, 1}};
    s->mtype = YPLANE;
    return s;
  }
  std::vector<YSrf*> srfs_;
};

// The uv line at t maps onto the 3D curve at t.
TEST_F(IsoUvTest, UvLineAndSpaceCurveRunTogether) {
  struct Case {
    const char* name;
    bool cylinder;
    int dir;
    double prm;
  };
  for (const Case& c : {Case{"plane u held", false, 0, 0.4}, Case{"plane v held", false, 1, -2},
                        Case{"cylinder u held", true, 0, 1.1},
                        Case{"cylinder v held", true, 1, 0.7}}) {
    SCOPED_TRACE(c.name);
    YSrf* s = c.cylinder ? Cylinder() : Plane();
    YCrv* uv = nullptr;
    YCrv* xyz = nullptr;
    ASSERT_EQ(yspr02(s, c.dir, c.prm, kTol, &uv, &xyz), 0);
    Keep(uv);
    Keep(xyz);
    EXPECT_EQ(uv->bcrv_p->dim, 2);
    double tu[2], tv[2];
    int cu = 0, cv = 0;
    ASSERT_GE(yibs05(s->bsrf_p, tu, tv, &cu, &cv), 0);
    const int code = c.dir == 0 ? cv : cu;
    if (code == 3) {
      EXPECT_EQ(uv->ltyp, YINFLIN);
      EXPECT_EQ(uv->prm_range_p->range_flag, YALL);
    } else if (code == 0) {
      EXPECT_EQ(uv->ltyp, YLSEG);
      EXPECT_EQ(uv->prm_range_p->ts, (c.dir == 0 ? tv : tu)[0]);
      EXPECT_EQ(uv->prm_range_p->te, (c.dir == 0 ? tv : tu)[1]);
    }
    for (double t : {-1.0, 0.0, 0.5, 2.0}) {
      const ctest::V3 p = ctest::At(uv, t);
      const double uvp[2] = {p[0], p[1]};
      EXPECT_EQ(c.dir == 0 ? p[0] : p[1], c.prm);
      double val[30] = {};
      ASSERT_EQ(yvsf13(s->bsrf_p, uvp, 0, -1, -1, val), 0);
      ctest::ExpectNearV(ctest::At(xyz, t), {val[0], val[1], val[2]}, 1e-9, "on the surface");
    }
  }
}

TEST_F(IsoUvTest, RefusedAndDegenerate) {
  YSrf* s = Cylinder();
  YCrv* uv = reinterpret_cast<YCrv*>(1);
  YCrv* xyz = reinterpret_cast<YCrv*>(1);
  const double zero[2] = {0, 1e-4};
  EXPECT_EQ(yspr02(s, 0, 0.0, zero, &uv, &xyz), -31);
  EXPECT_EQ(uv, nullptr);
  EXPECT_EQ(xyz, nullptr);
  EXPECT_EQ(yspr02(s, 3, 0.0, kTol, &uv, &xyz), -1);
  EXPECT_EQ(yspr02(s, 0, 2e10, kTol, &uv, &xyz), -1);
  auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
  a->radius = 0.0;
  EXPECT_EQ(yspr02(s, 1, 0.0, kTol, &uv, &xyz), -30);
  EXPECT_EQ(uv, nullptr);
}

TEST_F(IsoUvTest, RangeBetweenTwoUvPoints) {
  const double p[3] = {0.5, 0, 0}, d[3] = {0, 1, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln00(2, 1, p, d, kTol, &line), 0);
  Keep(line);
  const double s[2] = {0.5, 3.0}, e[2] = {0.5, -1.0};
  double ts = 0, te = 0;
  ASSERT_EQ(yxss00Jc(line, s, e, kTol, &ts, &te), 0);
  EXPECT_NEAR(ts, -1.0, 1e-12);
  EXPECT_NEAR(te, 3.0, 1e-12);
  const double off[2] = {0.5 + 2 * kTol[0], 1.0};
  EXPECT_EQ(yxss00Jc(line, s, off, kTol, &ts, &te), -9);
}

}  // namespace

namespace {

TEST_F(IsoUvTest, PairsPackedIntoACurveList) {
  YSrf* s = Cylinder();
  YCrv* uv[2] = {};
  YCrv* xyz[2] = {};
  ASSERT_EQ(yspr02(s, 0, 0.3, kTol, &uv[0], &xyz[0]), 0);
  ASSERT_EQ(yspr02(s, 1, 0.3, kTol, &uv[1], &xyz[1]), 0);
  YHead* head = reinterpret_cast<YHead*>(1);
  YCrv* holes[2] = {xyz[0], nullptr};
  EXPECT_EQ(ysprT1(2, holes, uv, 0, &head), -1);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(ysprT1(2, xyz, uv, 2, &head), -1);
  ASSERT_EQ(ysprT1(2, xyz, uv, 1, &head), 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->type, YHCS);
  ASSERT_EQ(head->common_p->num_data, 2);
  YChain* c = head->common_p->start_chain_p;
  for (int i = 0; i < 2; ++i, c = c->next_p) {
    EXPECT_EQ(c->type_of_s, YCS);
    auto* d = static_cast<YCsData*>(c->data_p_p);
    EXPECT_EQ(d->xyz_crv_p, xyz[i]);
    EXPECT_EQ(d->uv_crv_p, uv[i]);
    EXPECT_EQ(d->npoi_on, 0);
    EXPECT_EQ(d->p_on_c_p, nullptr);
  }
  // The list owns the curves now.
  EXPECT_EQ(WmFreeCn(head), 0);
}

}  // namespace

namespace {

class IsoClipTest : public IsoUvTest {
 protected:
  YSrf* WithArea(YSrf* s, double su, double eu, double sv, double ev) {
    EXPECT_NE(WmAllcPa(s), nullptr);
    *s->parea_p = {su, eu, sv, ev};
    s->pareaf = YCONBND;
    return s;
  }
  static ctest::V3 SrfAt(const YSrf* s, double u, double v) {
    const double uv[2] = {u, v};
    double val[30] = {};
    EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    return {val[0], val[1], val[2]};
  }
  static ctest::V3 End(const YCrv* c, int end) {
    double p[3] = {};
    EXPECT_EQ(yvtp00(c, end, p), 0);
    return ctest::FromPtr(p);
  }
};

TEST_F(IsoClipTest, GeneratorCutToTheAreaAndReversed) {
  YSrf* s = WithArea(Cylinder(), 0.5, 2.0, -1.0, 2.0);
  for (int rev : {0, 1}) {
    SCOPED_TRACE(rev);
    YCrv* c3 = nullptr;
    YCrv* c2 = nullptr;
    int shrt = -1;
    ASSERT_EQ(yspr12(s, 1, 0, 1.2, rev, kTol, &c3, &c2, &shrt), 0);
    Keep(c3);
    Keep(c2);
    EXPECT_EQ(shrt, 0);
    EXPECT_EQ(c3->ltyp, YLSEG);
    EXPECT_EQ(c2->ltyp, YLSEG);
    const double v0 = rev ? 2.0 : -1.0, v1 = rev ? -1.0 : 2.0;
    ctest::ExpectNearV(End(c3, 0), SrfAt(s, 1.2, v0), 1e-9, "3D start");
    ctest::ExpectNearV(End(c3, 1), SrfAt(s, 1.2, v1), 1e-9, "3D end");
    ctest::ExpectNearV(End(c2, 0), {1.2, v0, 0}, 1e-9, "uv start");
    ctest::ExpectNearV(End(c2, 1), {1.2, v1, 0}, 1e-9, "uv end");
  }
}

TEST_F(IsoClipTest, WholeTurnAreaKeepsTheClosedCircle) {
  YSrf* s = WithArea(Cylinder(), 0.0, ctest::k2Pi, -1.0, 2.0);
  YCrv* c3 = nullptr;
  YCrv* c2 = nullptr;
  int shrt = -1;
  ASSERT_EQ(yspr12(s, 0, 1, 0.5, 0, kTol, &c3, &c2, &shrt), 0);
  Keep(c3);
  EXPECT_EQ(c2, nullptr) << "no uv line with pc_flag 0";
  EXPECT_EQ(c3->ltyp, YCIRCLE);
  EXPECT_EQ(c3->prm_range_p->range_flag, YALL);
}

TEST_F(IsoClipTest, ShortCurveAndRefusals) {
  YSrf* cone = WmPAlcCneC(nullptr, 1);
  srfs_.push_back(cone);
  auto* ca = static_cast<YCneAtr*>(cone->bsrf_p->attribute_u);
  YPoleInf* pi = ca->pole_inf_p;
  *ca = {YRIGHT, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5.0, 10.0, pi};
  cone->mtype = YCONE;
  WithArea(cone, 0.0, ctest::k2Pi, 0.0, 10.0);
  YCrv* c3 = nullptr;
  YCrv* c2 = nullptr;
  int shrt = -1;
  // Radius 5e-9: below tol[0], above 1e-10.
  ASSERT_EQ(yspr12(cone, 1, 1, 10.0 - 1e-9, 0, kTol, &c3, &c2, &shrt), 0);
  Keep(c3);
  Keep(c2);
  EXPECT_EQ(shrt, 1);
  EXPECT_EQ(c3->ltyp, YCIRCLE) << "a short curve is not cut";
  ctest::ExpectNearV(End(c2, 0), {0, 10.0 - 1e-9, 0}, 1e-9, "uv start");
  ctest::ExpectNearV(End(c2, 1), {ctest::k2Pi, 10.0 - 1e-9, 0}, 1e-9, "uv end");
  // At the apex itself: nothing even at the fine tolerance.
  EXPECT_EQ(yspr12(cone, 1, 1, 10.0, 0, kTol, &c3, &c2, &shrt), 1);
  EXPECT_EQ(c3, nullptr);
  // Outside the area, and bad flags.
  EXPECT_EQ(yspr12(cone, 1, 1, 11.0, 0, kTol, &c3, &c2, &shrt), 1);
  EXPECT_EQ(yspr12(cone, 1, 1, 5.0, 2, kTol, &c3, &c2, &shrt), -3);
  EXPECT_EQ(yspr12(cone, 2, 1, 5.0, 0, kTol, &c3, &c2, &shrt), -2);
  EXPECT_EQ(yspr12(cone, 1, 1, 2e10, 0, kTol, &c3, &c2, &shrt), 1);
}

}  // namespace
