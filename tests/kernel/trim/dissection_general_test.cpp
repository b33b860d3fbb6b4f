// The general dissection path on a plane whose face is the rectangle
// 0..10 x 0..6 with a square hole 4..6 x 2..4. The line y = 3 from x = -1
// to x = 11 crosses the outer border at x = 0 and 10 and the hole at x = 4
// and 6; each crossing is checked against the closed-form intersection of
// the line with the border line it meets (the parameters are distances).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/construct/yconstruct.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::kTol;
using dsctest::Loop;

class GeneralPathTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    for (YGpaHead* g : gpas_) EXPECT_EQ(ygpaLdl(g), 0);
    heads_.clear();
    gpas_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  std::vector<YDscHead*> heads_;
  std::vector<YGpaHead*> gpas_;
};

// A crossing expected from the closed form.
struct Want {
  double x;       // where the line meets the border line
  int bnd, sgm;   // loop and segment met (0: an end of the curve)
  double cb3;     // distance along the border line from its start
  int prev, post; // states the tangents give
};

TEST_F(GeneralPathTest, CrossingsOfALineAcrossAPlaneWithAHole) {
  YSrf* s = PlaneWithHole();
  YCrv* c3 = Line(3, -1, 3, 11, 3);
  YCrv* c2 = Line(2, -1, 3, 11, 3);
  YGpaHead* gpa = nullptr;
  ASSERT_EQ(ygpaJ0(s, 0, 0, 0, kTol, &gpa), 0);
  gpas_.push_back(gpa);
  const double ptol[2] = {1e-6, 1e-6};
  YDscHead* h = nullptr;
  ASSERT_EQ(ydscJ00(s, gpa, c3, c2, kTol, ptol, &h), 0);
  ASSERT_NE(h, nullptr);
  heads_.push_back(h);
  EXPECT_EQ(h->st_prd3, 2);
  EXPECT_EQ(h->crv3_p, c3);
  const Want want[] = {{-1, 0, 0, 0, 4, 0}, {0, 1, 4, 3, 2, 1}, {4, 2, 1, 1, 1, 2},
                       {6, 2, 3, 1, 2, 1},  {10, 1, 2, 3, 1, 2}, {11, 0, 0, 0, 0, 4}};
  ASSERT_EQ(h->data_num, 6);
  const YDscData* d = h->data_p;
  for (const Want& w : want) {
    const std::string what = "x " + std::to_string(w.x);
    EXPECT_NEAR(d->cs3prm, w.x + 1, 1e-9) << what;
    EXPECT_NEAR(d->cs2prm, w.x + 1, 1e-9) << what;
    EXPECT_NEAR(d->cs_xyz[0], w.x, 1e-9) << what;
    EXPECT_NEAR(d->cs_xyz[1], 3.0, 1e-9) << what;
    EXPECT_NEAR(d->cs_uv[0], w.x, 1e-9) << what;
    EXPECT_EQ(d->bndno, w.bnd) << what;
    EXPECT_EQ(d->sgmno, w.sgm) << what;
    EXPECT_EQ(d->cros_prev, w.prev) << what;
    EXPECT_EQ(d->cros_post, w.post) << what;
    if (w.bnd != 0) {
      EXPECT_EQ(d->data_type, 1) << what;
      EXPECT_EQ(d->cros_flag, 1) << what;
      EXPECT_NEAR(d->cb_xyz[0], w.x, 1e-9) << what;
      EXPECT_NEAR(d->cb_xyz[1], 3.0, 1e-9) << what;
      EXPECT_NEAR(d->cb3prm, w.cb3, 1e-9) << what;
      EXPECT_NEAR(d->cb2prm, w.cb3, 1e-9) << what;
      EXPECT_EQ(d->cbends_flag, YOFF) << what;
      EXPECT_EQ(d->csends_flag, YOFF) << what;
    } else {
      EXPECT_EQ(d->data_type, 0) << what;
      EXPECT_EQ(d->sgm_p, nullptr) << what;
    }
    d = d->next_p;
  }
  // Flipping the face to the right of the loops swaps every state.
  s->srf_side = FALSE;
  YDscHead* f = nullptr;
  ASSERT_EQ(ydscJ00(s, gpa, c3, c2, kTol, ptol, &f), 0);
  heads_.push_back(f);
  EXPECT_EQ(f->data_p->next_p->cros_prev, 1);
  EXPECT_EQ(f->data_p->next_p->cros_post, 2);
}

// A line that misses every border keeps its two end records only; a line
// through the hole's corner meets two segments at their ends.
TEST_F(GeneralPathTest, LinesMissingTheBorderOrThroughACorner) {
  YSrf* s = PlaneWithHole();
  YGpaHead* gpa = nullptr;
  ASSERT_EQ(ygpaJ0(s, 0, 0, 0, kTol, &gpa), 0);
  gpas_.push_back(gpa);
  const double ptol[2] = {1e-6, 1e-6};
  YDscHead* h = nullptr;
  ASSERT_EQ(ydscJ00(s, gpa, Line(3, 1, 1, 3, 1), Line(2, 1, 1, 3, 1), kTol, ptol, &h), 0);
  heads_.push_back(h);
  EXPECT_EQ(h->data_num, 2);
  YDscHead* c = nullptr;
  ASSERT_EQ(ydscJ00(s, gpa, Line(3, 2, 2, 8, 2), Line(2, 2, 2, 8, 2), kTol, ptol, &c), 0);
  heads_.push_back(c);
  // Along the hole's bottom (a common range from x 4 to 6) and through its
  // corners: the records at x = 4 and 6 carry the segment ends.
  bool corner = false;
  const YDscData* d = c->data_p;
  for (int k = 0; k < c->data_num; ++k, d = d->next_p) {
    if (d->data_type == 1 && d->cbends_flag != YOFF) corner = true;
    if (d->data_type == 1) {
      EXPECT_EQ(d->bndno, 2);
    }
  }
  EXPECT_TRUE(corner);
}

// The whole general path: the stretches inside the face are x 0..4 and
// 6..10 (parameters 1..5 and 7..11).
TEST_F(GeneralPathTest, StretchesOfALineAcrossAPlaneWithAHole) {
  YSrf* s = PlaneWithHole();
  YCrv* c3 = Line(3, -1, 3, 11, 3);
  YCrv* c2 = Line(2, -1, 3, 11, 3);
  YDscHead* h = nullptr;
  testing::internal::CaptureStdout();
  const int st = ydscJ0(s, c3, c2, kTol, &h);
  testing::internal::GetCapturedStdout();
  if (h != nullptr) heads_.push_back(h);
  ASSERT_EQ(st, 0);
  ASSERT_NE(h, nullptr);
  std::vector<int> trig;
  std::vector<double> at;
  const YDscSet* set = h->set_p;
  for (int k = 0; k < h->set_num; ++k, set = set->next_p) {
    if (set->detect_trig == 0) continue;
    trig.push_back(set->detect_trig);
    at.push_back(set->cs3prm);
  }
  EXPECT_EQ(trig, (std::vector<int>{1, 2, 1, 2}));
  ASSERT_EQ(at.size(), 4u);
  const double want[4] = {1, 5, 7, 11};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(at[k], want[k], 1e-9);
}

// On a cylinder of radius 2 (period 2 pi in u) a face u 0.5..1.5 x
// v 0..1 whose loop is stored one period up is met by the circle at
// v = 0.5 from u = 0 to 2 only on the copy of its uv line shifted by 2 pi;
// the crossings come back in the curve's own plane (u 0.5 and 1.5).
TEST_F(GeneralPathTest, PeriodShiftOnACylinder) {
  YSrf* s = Cylinder();
  const double a = 0.5 + dsctest::k2Pi, b = 1.5 + dsctest::k2Pi;
  auto at = [](double u, double v) {
    return std::array<double, 3>{2 * std::cos(u), 2 * std::sin(u), v};
  };
  auto seg = [&](double u0, double v0, double u1, double v1) {
    const auto p = at(u0, v0), q = at(u1, v1);
    return dsctest::Seg{u0, v0, u1, v1, {p[0], p[1], p[2]}, {q[0], q[1], q[2]}};
  };
  SetLoops(s, {Loop{{seg(a, 0, b, 0), seg(b, 0, b, 1), seg(b, 1, a, 1), seg(a, 1, a, 0)}, {}}});
  const double c[3] = {0, 0, 0.5}, nz[3] = {0, 0, 1};
  const auto p1 = at(0, 0.5), p2 = at(2, 0.5);
  YCrv* c3 = nullptr;
  ASSERT_EQ(ygcl01(3, c, nz, p1.data(), p2.data(), kTol, &c3), 0);
  crvs_.push_back(c3);
  YCrv* c2 = Line(2, 0, 0.5, 2, 0.5);
  YGpaHead* gpa = nullptr;
  ASSERT_EQ(ygpaJ0(s, 0, 0, 0, kTol, &gpa), 0);
  gpas_.push_back(gpa);
  const double ptol[2] = {1e-6, 1e-6};
  YDscHead* h = nullptr;
  ASSERT_EQ(ydscJ00(s, gpa, c3, c2, kTol, ptol, &h), 0);
  heads_.push_back(h);
  ASSERT_EQ(h->data_num, 4);
  const YDscData* x1 = h->data_p->next_p;
  const YDscData* x2 = x1->next_p;
  const double want_u[2] = {0.5, 1.5};
  const int want_seg[2] = {4, 2};
  const YDscData* xs[2] = {x1, x2};
  for (int k = 0; k < 2; ++k) {
    const std::string what = "crossing " + std::to_string(k);
    EXPECT_NEAR(xs[k]->cs_uv[0], want_u[k], 1e-9) << what;
    EXPECT_NEAR(xs[k]->cs_uv[1], 0.5, 1e-9) << what;
    EXPECT_NEAR(xs[k]->cb_uv[0], want_u[k] + dsctest::k2Pi, 1e-9) << what;
    EXPECT_NEAR(xs[k]->cs3prm, want_u[k], 1e-9) << what;
    EXPECT_NEAR(xs[k]->cs2prm, want_u[k], 1e-9) << what;
    EXPECT_NEAR(xs[k]->cb3prm, 0.5, 1e-9) << what;
    const auto p = at(want_u[k], 0.5);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(xs[k]->cs_xyz[i], p[i], 1e-9) << what;
    EXPECT_EQ(xs[k]->sgmno, want_seg[k]) << what;
  }
  // Entering the face at u 0.5, leaving it at 1.5.
  EXPECT_EQ(x1->cros_prev, 2);
  EXPECT_EQ(x1->cros_post, 1);
  EXPECT_EQ(x2->cros_prev, 1);
  EXPECT_EQ(x2->cros_post, 2);
}

}  // namespace
