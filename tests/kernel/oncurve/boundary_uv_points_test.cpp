// Picking of boundary segments by their boxes and the uv polylines of the
// picked segments of a uv boundary curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/kernel/oncurve/oncurve_surfaces.h"

namespace {

const double kTol[2] = {1e-6, 1e-4};

class BoundaryUvTest : public octest::SurfaceTest {
 protected:
  // A uv curve of nsgm quadratic segments: u runs with t, v makes one bump
  // of height 0.2 over each segment.
  YCrv* UvCurve(int nsgm) {
    brk_.clear();
    cp_.clear();
    for (int k = 0; k <= nsgm; ++k) brk_.push_back(k);
    for (int i = 0; i <= 2 * nsgm; ++i) {
      cp_.push_back(0.5 * i);
      cp_.push_back(i % 2 == 1 ? 0.4 : 0.0);
      cp_.push_back(0.0);
    }
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc00(2, 2, nsgm, cp_.data(), brk_.data(), 0, kTol, &c), 0);
    return Keep(c);
  }
  struct Out {
    int num = 0;
    double* ary = nullptr;
    int grp_num = 0;
    int grp[8] = {};
  };
  int RunE4(YCrv* c, int m, int nsgm, std::vector<int> picks, Out* out) {
    std::vector<double*> wk(picks.size(), reinterpret_cast<double*>(1));
    std::vector<int> wkn(picks.size(), 7);
    int st_prd[2] = {1, 1};
    double period[2] = {0, 0};
    const int st = yspr11E4(nullptr, st_prd, period, 0, nullptr, YNONE, YNONE, c, m,
                            static_cast<int>(cp_.size() / 3), nsgm, brk_.data(), cp_.data(),
                            static_cast<int>(picks.size()), picks.data(), 0.01, kTol, &out->num,
                            &out->ary, &out->grp_num, out->grp, wk.data(), wkn.data());
    for (size_t g = 0; g < picks.size(); ++g) {
      EXPECT_EQ(wk[g], nullptr) << "scratch emptied";
      EXPECT_EQ(wkn[g], 0);
    }
    return st;
  }
  std::vector<double> brk_, cp_;
};

// On the curve: v is the quadratic bump of the segment that holds u.
double BumpAt(double u) {
  const double k = std::floor(std::fmin(u, 2.999999));
  const double t = u - k;
  return 2 * t * (1 - t) * 0.4;
}

TEST_F(BoundaryUvTest, LineSegmentGivesItsTwoEnds) {
  const double a[3] = {0.1, 0.2, 0}, b[3] = {0.7, 0.9, 0};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln01(2, a, b, kTol, &seg), 0);
  Keep(seg);
  cp_ = {0.1, 0.2, 0, 0.7, 0.9, 0};
  brk_ = {0, 1};
  Out o;
  ASSERT_EQ(RunE4(seg, 1, 1, {1}, &o), 0);
  ASSERT_EQ(o.num, 2);
  EXPECT_EQ(o.grp_num, 1);
  EXPECT_EQ(o.grp[0], 0);
  EXPECT_EQ(o.grp[1], 2);
  EXPECT_EQ(o.ary[0], 0.1);
  EXPECT_EQ(o.ary[1], 0.2);
  EXPECT_EQ(o.ary[2], 0.7);
  EXPECT_EQ(o.ary[3], 0.9);
  WmFreeWk(o.ary);
}

TEST_F(BoundaryUvTest, GroupsOfConsecutiveSegmentsShareTheirJoints) {
  YCrv* c = UvCurve(3);
  Out o;
  ASSERT_EQ(RunE4(c, 2, 3, {1, 2}, &o), 0);
  ASSERT_EQ(o.grp_num, 1);
  EXPECT_EQ(o.grp[1], o.num);
  for (int i = 0; i < o.num; ++i) EXPECT_NEAR(o.ary[2 * i + 1], BumpAt(o.ary[2 * i]), 1e-12) << i;
  for (int i = 1; i < o.num; ++i) EXPECT_GT(o.ary[2 * i], o.ary[2 * i - 2]) << "no point twice";
  EXPECT_EQ(o.ary[0], 0.0);
  EXPECT_EQ(o.ary[2 * o.num - 2], 2.0);
  const int run = o.num;
  WmFreeWk(o.ary);

  Out p;
  ASSERT_EQ(RunE4(c, 2, 3, {1, 3}, &p), 0);
  ASSERT_EQ(p.grp_num, 2);
  EXPECT_EQ(p.grp[0], 0);
  EXPECT_EQ(p.grp[2], 2 * p.grp[1]);
  EXPECT_EQ(p.grp[1] + p.grp[3], p.num);
  EXPECT_EQ(p.ary[p.grp[2]], 2.0) << "second group starts at segment 3";
  EXPECT_LT(p.num, run + run);
  for (int i = 0; i < p.num; ++i) EXPECT_NEAR(p.ary[2 * i + 1], BumpAt(p.ary[2 * i]), 1e-12) << i;
  WmFreeWk(p.ary);
}

TEST_F(BoundaryUvTest, SingleSegmentCurveGetsAtLeastFourDivisions) {
  YCrv* c = UvCurve(1);
  Out o;
  ASSERT_EQ(RunE4(c, 2, 1, {1}, &o), 0);
  EXPECT_GE(o.num, 5);
  WmFreeWk(o.ary);
  Out none;
  ASSERT_EQ(RunE4(c, 2, 1, {}, &none), 0);
  EXPECT_EQ(none.num, 0);
  EXPECT_EQ(none.ary, nullptr);
}

TEST_F(BoundaryUvTest, PickingByBoxes) {
  UvCurve(3);
  YSrf* plane = KeepS(WmPAlcPlnC(nullptr, 1));
  YSrf* cyl = KeepS(WmPAlcCylC(nullptr, 1));
  const double box[6] = {1.2, -0.1, -1, 1.8, 0.5, 1};
  int n = -1;
  int xs[3] = {};
  ASSERT_EQ(yspr11E3(plane, 2, 7, 3, brk_.data(), cp_.data(), box, 1e-6, &n, xs), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(xs[0], 2);
  ASSERT_EQ(yspr11E3(cyl, 2, 7, 3, brk_.data(), cp_.data(), box, 1e-6, &n, xs), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(xs[0], 1);
  EXPECT_EQ(xs[2], 3);
  // In space the z extent counts: a box above the curve meets nothing.
  const double high[6] = {0, -1, 5, 3, 1, 6};
  ASSERT_EQ(yspr11E1(nullptr, 2, 7, 3, brk_.data(), cp_.data(), high, kTol, &n, xs), 0);
  EXPECT_EQ(n, 0);
  const double all[6] = {0.9, 0, -1, 2.1, 1, 1};
  ASSERT_EQ(yspr11E1(nullptr, 2, 7, 3, brk_.data(), cp_.data(), all, kTol, &n, xs), 0);
  ASSERT_EQ(n, 3) << "segments touching the box within the margin count";
}

}  // namespace
