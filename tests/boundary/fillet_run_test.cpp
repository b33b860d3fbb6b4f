// Fillets: the classification of a concave quarter cylinder of radius 5
// between a floor z = 0 and a wall x = 10 (axis along y through (5, 0, 5)),
// and the marking of a ball of radius 5 that rolls through it, against the
// closed form of the fillet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "boundary/concave_internal.h"
#include "boundary/fillet_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "tests/common/cmn_fixture.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kR = 5.0;

// Point of the fillet at angle u (0 on the wall, pi/2 on the floor), y = v.
void FilletPoint(double u, double v, double* x) {
  x[0] = 5.0 + kR * std::cos(u);
  x[1] = v;
  x[2] = 5.0 - kR * std::sin(u);
}

// The quarter cylinder with its uv rectangle loop (u 0 .. pi/2, v 0 .. 4).
YSrf* Fillet() {
  YSrf* s = WmPAlcCylC(nullptr, 1);
  auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
  a->rlflag = YRIGHT;
  const double c[3] = {5, 0, 5}, bx[3] = {1, 0, 0}, by[3] = {0, 0, -1}, bz[3] = {0, 1, 0};
  std::memcpy(a->center, c, sizeof c);
  std::memcpy(a->base_x, bx, sizeof bx);
  std::memcpy(a->base_y, by, sizeof by);
  std::memcpy(a->base_z, bz, sizeof bz);
  a->radius = kR;
  s->srf_side = TRUE;
  trimtest::SetArea(s, 0, kPi / 2, 0, 4);
  trimtest::Loop l{};
  const trimtest::UV q[4] = {{0, 0}, {kPi / 2, 0}, {kPi / 2, 4}, {0, 4}};
  for (int k = 0; k < 4; ++k) {
    const trimtest::UV p0 = q[k], p1 = q[(k + 1) % 4];
    l.segs.push_back({p0, p1, [](double, double*) {}});
    double pa[3], pb[3];
    FilletPoint(p0.u, p0.v, pa);
    FilletPoint(p1.u, p1.v, pb);
    YCrv* crv = nullptr;
    if (p0.v == p1.v) {
      const double ctr[3] = {5, p0.v, 5}, n[3] = {0, p1.u > p0.u ? 1.0 : -1.0, 0};
      EXPECT_EQ(ygcl01(3, ctr, n, pa, pb, trimtest::kTol, &crv), 0);
    } else {
      EXPECT_EQ(ygln01(3, pa, pb, trimtest::kTol, &crv), 0);
    }
    l.crv3.push_back(crv);
  }
  std::vector<trimtest::Loop> loops{l};
  trimtest::SetLoops(s, loops);
  return s;
}

class FilletRunTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    cmntest::CmnTest::SetUp();
    cmntest::RegionSpec layout;
    layout.faces = {cmntest::Face{0, 0}, cmntest::Face{1, 0}, cmntest::Face{2, 0}};
    layout.groups = {{0, 1, 2}};
    r_ = cmntest::BuildRegion(layout);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    for (int f = 0; f < 3; ++f) fig_[f] = NSapiMkId(fd_, r_.faceEnt(f));
    NSplbTol* t = Cal()->plyTolSP;
    t->tolA[0] = 0.001;
    t->tolA[1] = 0.001;
    t->parltol = std::cos(5 * kPi / 180);
    t->verttol = 1e-5;
    t->hekktol = std::cos(3 * kPi / 180);
    Cal()->dist = 0.001;
  }
  void TearDown() override {
    if (srf_ != nullptr) WmFreeSfC(srf_);
    for (YCrv* c : crv_) {
      if (c != nullptr) WmFreeCvC(c);
    }
    cmntest::CmnTest::TearDown();
  }
  cmntest::Region r_;
  std::int32_t fd_ = 0, fig_[3] = {0, 0, 0};
  YSrf* srf_ = nullptr;
  YCrv* crv_[3] = {nullptr, nullptr, nullptr};
};

TEST_F(FilletRunTest, QuarterCylinderIsAConcaveFilletOfItsRadius) {
  srf_ = Fillet();
  const double tol[2] = {0.001, 0.001};
  struct Case {
    const char* name;
    double lo, hi;
    int isFlt;
  };
  // The check takes fillets of radius within the window only.
  const Case cases[] = {{"window around 5", 4.5, 5.5, 1}, {"window below", 3.0, 4.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double window[2] = {c.lo, c.hi};
    int isFlt = -1, type = -1, fltuv = -1;
    double rad = 0;
    ASSERT_EQ(NSbndFltAxis0(srf_, window, tol, &isFlt, &type, &fltuv, &rad, crv_), 0);
    EXPECT_EQ(isFlt, c.isFlt);
    if (c.isFlt == 0) {
      for (YCrv* k : crv_) EXPECT_EQ(k, nullptr);
      continue;
    }
    EXPECT_EQ(type, 1);
    EXPECT_EQ(fltuv, 1) << "the section arcs run in u, at constant v";
    EXPECT_NEAR(rad, kR, 1e-6);
    // The edge curves are lines along the fillet (along y) through the
    // section's ends, on the wall and on the floor; the middle one at 45
    // degrees.
    double ang[3];
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(crv_[k], nullptr) << k;
      ASSERT_EQ(crv_[k]->bcrv_p->ctyp, YBLINE) << k;
      const auto* l = static_cast<const YLinAtr*>(crv_[k]->bcrv_p->attribute_u);
      EXPECT_NEAR(std::fabs(l->drc_vec[1]), std::hypot(l->drc_vec[0], std::hypot(l->drc_vec[1], l->drc_vec[2])), 1e-12);
      EXPECT_NEAR(std::hypot(l->pnt[0] - 5.0, l->pnt[2] - 5.0), kR, 1e-6);
      ang[k] = std::atan2(5.0 - l->pnt[2], l->pnt[0] - 5.0);
    }
    EXPECT_NEAR(std::min(ang[0], ang[1]), 0.0, 1e-6);
    EXPECT_NEAR(std::max(ang[0], ang[1]), kPi / 2, 1e-6);
    EXPECT_NEAR(ang[2], kPi / 4, 1e-6);
    for (YCrv*& k : crv_) {
      WmFreeCvC(k);
      k = nullptr;
    }
  }
}

TEST_F(FilletRunTest, BallRollingThroughTheFillet) {
  srf_ = Fillet();
  const double window[2] = {4.5, 5.5};
  const double tol[2] = {0.001, 0.001};
  int isFlt = 0, type = 0, fltuv = 0;
  double rad = 0;
  ASSERT_EQ(NSbndFltAxis0(srf_, window, tol, &isFlt, &type, &fltuv, &rad, crv_), 0);
  ASSERT_EQ(isFlt, 1);
  NSbndfFltRec rec{};
  rec.srfId = fig_[1];
  rec.fltTyp = type;
  rec.fltuv = fltuv;
  rec.rad = rad;
  rec.srf = srf_;
  for (int k = 0; k < 3; ++k) rec.crvpA[k] = crv_[k];
  NSbndfFltInf inf{1, &rec, kR};
  // Along x at y = 2: the floor, the ball in the fillet (its centre on the
  // axis, touching the arc), the wall.
  auto P = [](double x, double z, std::int32_t fig, const double* t, int ccv) {
    NSplbfPlyLPnt p{};
    p.figId = fig;
    p.ccvflg = static_cast<std::uint8_t>(ccv);
    p.cpntA[0] = x;
    p.cpntA[1] = 2;
    p.cpntA[2] = z;
    std::memcpy(p.tpntA, t, sizeof p.tpntA);
    return p;
  };
  std::vector<NSplbfPlyLPnt> v;
  for (int k = 0; k < 4; ++k) {
    const double t[3] = {double(k), 2, 0};
    v.push_back(P(k, 5, fig_[0], t, 0));
  }
  const double onFloor[3] = {5, 2, 0};
  v.push_back(P(5, 5, fig_[0], onFloor, 1));
  for (int k = 1; k <= 5; ++k) {
    double t[3];
    FilletPoint(kPi / 2 - k * kPi / 12, 2, t);
    v.push_back(P(5, 5, fig_[1], t, 1));
  }
  const double onWall[3] = {10, 2, 5};
  v.push_back(P(5, 5, fig_[2], onWall, 1));
  for (int k = 1; k <= 4; ++k) {
    const double t[3] = {10, 2, 5.0 + k};
    v.push_back(P(5, 5 + k, fig_[2], t, 0));
  }
  ASSERT_EQ(NSbndSetHek10(static_cast<int>(v.size()), v.data(), 0, &inf, 1), 0);
  std::vector<int> m;
  for (const auto& p : v) m.push_back(p.ccvflg);
  // The ball touches the floor and the wall along the fillet but never at
  // once at a corner: the run is settled, its pairs whose contacts differ
  // by less than 45 degrees cleared; the rolling exit pair is chosen.
  int concave = 0, other = 0;
  for (size_t k = 0; k < m.size(); ++k) {
    if (m[k] == 1) ++concave;
    if (m[k] == 2) ++other;
  }
  EXPECT_EQ(other, 0);
  EXPECT_EQ(m[9], 1);
  EXPECT_EQ(m[10], 1);
  EXPECT_EQ(concave, 2);
}

}  // namespace
