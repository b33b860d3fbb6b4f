// Nearest point on a trimmed surface: argument checks, a failing in/out test
// that hands nothing out, and a trimmed plane that tells inside, on the
// boundary and outside apart (waits for the in/out test of this build).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

const double kTol[2] = {1e-6, 1e-9};

class NearestTrimmedTest : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // The plane z = 1 trimmed to 0 <= x <= 4, 0 <= y <= 2 (u = x, v = y).
    const double o[3] = {0, 0, 1}, n[3] = {0, 0, 1}, bx[3] = {1, 0, 0};
    const double mm[4] = {0, 4, 0, 2};
    ASSERT_EQ(ygpl00(o, n, bx, mm, kTol, &plane_), 0);
  }
  void TearDown() override {
    if (plane_ != nullptr) WmFreeSfC(plane_);
    ExpectNothingLeft();
    WmTest::TearDown();
  }
  // ynps00 with standard output captured into out_.
  int Run(const double* p, const double* tol, double* d, int* st, YHead** h) {
    testing::internal::CaptureStdout();
    const int r = ynps00(p, plane_, tol, d, st, h);
    out_ = testing::internal::GetCapturedStdout();
    return r;
  }
  YSrf* plane_ = nullptr;
  std::string out_;
};

TEST_F(NearestTrimmedTest, BadArguments) {
  const double p[3] = {1, 1, 2};
  double d = 0;
  int st = 0;
  YHead* h = reinterpret_cast<YHead*>(&d);
  const double zero0[2] = {0.0, 1e-9}, zero1[2] = {1e-6, 0.0}, neg[2] = {-1e-6, 1e-9};
  for (const double* t : {zero0, zero1, neg}) {
    EXPECT_EQ(Run(p, t, &d, &st, &h), -1);
    EXPECT_EQ(h, nullptr);
  }
  YParea* keep = plane_->parea_p;
  plane_->parea_p = nullptr;
  h = reinterpret_cast<YHead*>(&d);
  EXPECT_EQ(Run(p, kTol, &d, &st, &h), -2);
  EXPECT_EQ(h, nullptr);
  plane_->parea_p = keep;
}

// An infinite plane without a parameter area is accepted and every foot
// lies inside.
TEST_F(NearestTrimmedTest, InfinitePlaneWithoutArea) {
  YParea* keep = plane_->parea_p;
  const YeMtyp mt = plane_->mtype;
  plane_->parea_p = nullptr;
  plane_->mtype = YINFPLANE;
  const double p[3] = {30, -7, 4};
  double d = 0;
  int st = -1;
  YHead* h = nullptr;
  const int r = Run(p, kTol, &d, &st, &h);
  plane_->parea_p = keep;
  plane_->mtype = mt;
  ASSERT_EQ(r, 0);
  ASSERT_NE(h, nullptr);
  const auto* ps = static_cast<const YPsData*>(h->common_p->start_chain_p->data_p_p);
  EXPECT_NEAR(d, 3.0, 1e-12);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(ps->uv[0], 30.0, 1e-12);
  EXPECT_NEAR(ps->uv[1], -7.0, 1e-12);
  EXPECT_EQ(ps->bnds_f, YOFFBND);
  WmFreeCn(h);
}

TEST_F(NearestTrimmedTest, InsideOnTheBoundaryAndOutside) {
  struct Case {
    const char* name;
    double p[3];
    double xyz[3];    // the answer
    double dist;
    int status;       // 0 along the normal (or within tol[0]), else 1
    YeBndf bnds;
  };
  const double r5 = std::sqrt(5.0);
  const Case cases[] = {
      {"inside", {1, 1, 3}, {1, 1, 1}, 2.0, 0, YOFFBND},
      {"above an edge", {4, 1, 5}, {4, 1, 1}, 4.0, 0, YONBND},
      {"outside, above the plane", {6, 1, 2}, {4, 1, 1}, r5, 1, YONBND},
      {"outside, in the plane", {6, 1, 1}, {4, 1, 1}, 2.0, 1, YONBND},
      {"outside, beyond a corner", {7, 6, 1}, {4, 2, 1}, 5.0, 1, YONBND},
      // A foot within tol[0] of the edge counts as on it and stays.
      {"in the plane, within tol of the edge", {4 + 5e-7, 1, 1}, {4 + 5e-7, 1, 1}, 0.0, 0,
       YONBND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double d = 0;
    int st = -1;
    YHead* h = nullptr;
    const int r = Run(c.p, kTol, &d, &st, &h);
    ASSERT_EQ(r, 0) << out_;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->type, YHPS);
    EXPECT_EQ(h->common_p->num_data, 1);
    const auto* ps = static_cast<const YPsData*>(h->common_p->start_chain_p->data_p_p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ps->xyz[i], c.xyz[i], 1e-9) << i;
    EXPECT_NEAR(ps->uv[0], c.xyz[0], 1e-9);
    EXPECT_NEAR(ps->uv[1], c.xyz[1], 1e-9);
    EXPECT_NEAR(d, c.dist, 1e-9);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(ps->bnds_f, c.bnds);
    if (c.bnds == YOFFBND) {
      EXPECT_EQ(ps->p_on_cb_b, nullptr);
    } else {
      ASSERT_NE(ps->p_on_cb_b, nullptr);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(ps->p_on_cb_b->xyz[i], c.xyz[i], 1e-6) << i;
      EXPECT_EQ(ps->p_on_cb_b->bnd_n, 1);
    }
    WmFreeCn(h);
  }
}

}  // namespace
