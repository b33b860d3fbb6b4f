// The bounded-copy fronts: their checks in order, the statuses and snap
// messages, and the copies of every kind through the workers (checked
// against closed forms and Bernstein sums of the source).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;

using Front = int (*)(YCrv*, double, double, int, const double*, YCrv**);

class BoundedCopyFrontTest : public ConstructTest {
 protected:
  // Runs a front and keeps its copy.
  int Run(Front f, YCrv* c, double t1, double t2, int flag, const double* tol, YCrv** out) {
    ::testing::internal::CaptureStdout();
    const int st = f(c, t1, t2, flag, tol, out);
    ::testing::internal::GetCapturedStdout();
    Keep(*out);
    return st;
  }
  YCrv* Line() {
    const double p[3] = {1, 2, 0}, v[3] = {0, 0, 1};
    YCrv* l = nullptr;
    EXPECT_EQ(ygln00(3, 1, p, v, kTol, &l), 0);
    return Keep(l);
  }
  // An open C1 cubic of three segments over 0 .. 3.
  YCrv* Cubic() {
    cp_ = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 4, -1, 0, 5, -1, 1, 6, 0, 1, 7, 1, 1, 8, 0, 0, 9, 0, 0};
    brk_ = {0, 1, 2, 3};
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc00(3, 3, 3, cp_.data(), brk_.data(), 0, kTol, &c), 0);
    return Keep(c);
  }
  V3 Source(double t) const {
    int k = 1;
    while (k < 3 && t > brk_[k]) ++k;
    const double u = (t - brk_[k - 1]) / (brk_[k] - brk_[k - 1]);
    const double* p = cp_.data() + 9 * (k - 1);
    V3 r{0, 0, 0};
    const double b[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * (1 - u) * (1 - u), 3 * u * u * (1 - u),
                         u * u * u};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) r[j] += b[i] * p[3 * i + j];
    return r;
  }
  static constexpr double kTol[2] = {0.01, 0.0017};
  Vec cp_, brk_;
};

TEST_F(BoundedCopyFrontTest, ChecksInTheirOrder) {
  YCrv* line = Line();
  const auto before = BlockBytes(line);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double zero[2] = {0.0, 0.1}, neg[2] = {-1.0, 0.1}, bad[2] = {nan, 0.1};
  for (Front f : {&ydcv10, &ydcv00}) {
    YCrv* out = reinterpret_cast<YCrv*>(1);
    EXPECT_EQ(Run(f, line, 0, 1, 2, zero, &out), -1);  // before tol is looked at
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Run(f, line, 0, 1, -1, kTol, &out), -1);
    EXPECT_EQ(Run(f, line, 0, 1, 0, zero, &out), -2);
    EXPECT_EQ(Run(f, line, 0, 1, 0, neg, &out), -2);
    EXPECT_EQ(Run(f, line, 0, 1, 0, bad, &out), -2);
    EXPECT_EQ(Run(f, line, 0, 1, 1, kTol, &out), -3);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(BlockBytes(line), before);
}

TEST_F(BoundedCopyFrontTest, UnsupportedCurveKindIsRefused) {
  YCrv* line = Line();
  const YeCtyp keep = line->bcrv_p->ctyp;
  line->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  YCrv* out = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(Run(&ydcv10, line, 0, 1, 0, kTol, &out), -50);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Run(&ydcv00, line, 0, 1, 0, kTol, &out), -50);
  line->bcrv_p->ctyp = keep;
}

TEST_F(BoundedCopyFrontTest, FailuresWriteTheirSnapMessages) {
  YCrv* line = Line();
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n60591\n61400\n");
  YCrv* out = nullptr;
  const double zero[2] = {0.0, 0.1};
  Run(&ydcv10, line, 0, 1, 5, kTol, &out);
  Run(&ydcv00, line, 0, 1, 0, zero, &out);
  Run(&ydcv10, line, 0, 1, 1, kTol, &out);
  std::string all;
  for (const std::string& l : cap.Stop()) all += l + "\n";
  EXPECT_NE(all.find(" flag_crv error "), std::string::npos) << all;
  EXPECT_NE(all.find(" tol error "), std::string::npos) << all;
  EXPECT_NE(all.find(" flag_crv == 1 , ctyp != YBFCRV error "), std::string::npos) << all;
}

TEST_F(BoundedCopyFrontTest, LineBecomesASegment) {
  YCrv* line = Line();
  for (Front f : {&ydcv10, &ydcv00}) {
    YCrv* out = nullptr;
    const int st = Run(f, line, 0.5, 2.5, 0, kTol, &out);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(out->ltyp, YLSEG);
    EXPECT_EQ(out->prm_range_p->range_flag, YBND);
    EXPECT_EQ(out->prm_range_p->ts, 0.5);
    EXPECT_EQ(out->prm_range_p->te, 2.5);
    EXPECT_EQ(out->box_effect, YNEFFECT);
  }
}

TEST_F(BoundedCopyFrontTest, FreeCurveThroughBothFronts) {
  YCrv* c = Cubic();
  const auto before = BlockBytes(c);
  // Plain copies agree between the fronts.
  YCrv* a = nullptr;
  YCrv* b = nullptr;
  const int sa = Run(&ydcv10, c, 0.4, 2.6, 0, kTol, &a);
  ASSERT_EQ(sa, 0);
  ASSERT_EQ(Run(&ydcv00, c, 0.4, 2.6, 0, kTol, &b), 0);
  for (double t : {0.4, 1.0, 1.7, 2.6}) ExpectNearV(At(a, t), At(b, t), 1e-12, "plain copies");
  // A range end 1e-4 after a break (chord far below tol[0]).
  YCrv* e1 = nullptr;
  YCrv* e0 = nullptr;
  ASSERT_GE(Run(&ydcv10, c, 1.0 + 1e-4, 2.5, 1, kTol, &e1), 0);
  ASSERT_GE(Run(&ydcv00, c, 1.0 + 1e-4, 2.5, 1, kTol, &e0), 0);
  EXPECT_EQ(e1->box_effect, YNEFFECT);
  EXPECT_EQ(e0->box_effect, YNEFFECT);
  const YCrvExp* x1 = e1->bcrv_p->crv_exp_p;
  const YCrvExp* x0 = e0->bcrv_p->crv_exp_p;
  // ydcv00 cuts plainly: it evaluates like the source over its breaks.
  const double* k0 = x0->bspl_ary_p->brk_p;
  EXPECT_NEAR(k0[0], 1.0 + 1e-4, 1e-15);
  for (int s = 0; s < x0->nsgm; ++s) {
    for (double u : {0.0, 0.5, 1.0}) {
      const double t = k0[s] + u * (k0[s + 1] - k0[s]);
      ExpectNearV(At(e0, t), Source(t), 1e-12, "plain cut");
    }
  }
  // ydcv10 leaves no end segment within the tolerance.
  const double* p1 = x1->bspl_ary_p->bspl_cp_p;
  for (int s : {0, x1->nsgm - 1}) {
    const V3 a0 = FromPtr(p1 + 9 * s), a3 = FromPtr(p1 + 9 * s + 9);
    EXPECT_GT(Norm(Sub(a3, a0)), kTol[0]) << "segment " << s;
  }
  // A warning of the worker comes back with the copy, its box invalid.
  YCrv* w = nullptr;
  ASSERT_EQ(Run(&ydcv00, c, -0.5, 1.5, 1, kTol, &w), 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->box_effect, YNEFFECT);
  EXPECT_EQ(BlockBytes(c), before);
}

}  // namespace
