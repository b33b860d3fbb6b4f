// Marks of runs of a point sequence on a curve: the ends and interior
// points of a stretch by how the curve's tangent follows its chord, and the
// ends where the curve's tangent leaves the sequence's own tangent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::kPi;
using Vec = std::vector<double>;
using Marks = std::vector<std::int32_t>;

const double kTol[2] = {0.001, 0.001};

class MarkRunTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YCrv* c : crvs_) WmFreeCvC(c);
    crvs_.clear();
    ExpectNothingLeft();
    evaltest::EvalTest::TearDown();
  }
  // Points of the curve at the parameters.
  static Vec At(const YCrv* c, const Vec& prm) {
    Vec xyz;
    for (double t : prm) {
      const evaltest::V3 p = evaltest::CurvePoint(c->bcrv_p, t);
      xyz.insert(xyz.end(), p.begin(), p.end());
    }
    return xyz;
  }
};

double Deg(double d) { return d * kPi / 180.0; }

TEST_F(MarkRunTest, StraightStretchFollowsItsChord) {
  const YCrv* line = Line({1, 2, 3}, {0.6, 0.8, 0.0}, YBND, 0.0, 10.0);
  const Vec prm{0, 2, 4, 6, 8, 10};
  const Vec xyz = At(line, prm);
  Marks m(6, 80);
  ASSERT_EQ(yccvCe(line, 6, xyz.data(), prm.data(), 1, 4, m.data()), 0);
  EXPECT_EQ(m, (Marks{80, 30, 80, 80, 30, 80}));
  ASSERT_EQ(yccvCf(line, xyz.data(), prm.data(), 1, 4, m.data()), 0);
  EXPECT_EQ(m, (Marks{80, 30, 100, 100, 30, 80}));
  // The ends of the whole sequence keep their marks.
  ASSERT_EQ(yccvCe(line, 6, xyz.data(), prm.data(), 0, 5, m.data()), 0);
  EXPECT_EQ(m.front(), 80);
  EXPECT_EQ(m.back(), 80);
}

TEST_F(MarkRunTest, CurvedStretchLeavesItsChord) {
  // Circle of radius 10: the chord from 10 to 40 degrees runs at 115
  // degrees; the tangents at 10, 20, 30, 40 degrees run at 100, 110, 120,
  // 130 degrees. At 25 degrees the tangent is parallel to the chord.
  const YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0);
  const Vec prm{Deg(0), Deg(10), Deg(24), Deg(25.5), Deg(30), Deg(40), Deg(50)};
  const Vec xyz = At(c, prm);
  Marks m(7, 70);
  ASSERT_EQ(yccvCe(c, 7, xyz.data(), prm.data(), 1, 5, m.data()), 0);
  ASSERT_EQ(yccvCf(c, xyz.data(), prm.data(), 1, 5, m.data()), 0);
  EXPECT_EQ(m, (Marks{70, 20, 100, 100, 90, 20, 70}));
}

TEST_F(MarkRunTest, CurveTangentLeavingTheSequenceTangent) {
  // Points at 0, 30, 60, 90 degrees; the parameters at the run's ends are
  // 3 degrees off their points (curve tangent 3 degrees from the
  // three-point tangent) or 1 degree off (kept).
  const YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0);
  const Vec at{Deg(0), Deg(30), Deg(60), Deg(90)};
  const Vec xyz = At(c, at);
  Vec prm = at;
  prm[1] = Deg(33);
  prm[2] = Deg(61);
  Marks m(4, 70);
  ASSERT_EQ(yccvCg(c, 4, xyz.data(), prm.data(), 1, 2, kTol, m.data()), 0);
  EXPECT_EQ(m, (Marks{70, 40, 70, 70}));
  // The ends of the sequence never get the mark.
  prm[0] = Deg(10);
  prm[3] = Deg(80);
  Marks e(4, 70);
  ASSERT_EQ(yccvCg(c, 4, xyz.data(), prm.data(), 0, 3, kTol, e.data()), 0);
  EXPECT_EQ(e, (Marks{70, 70, 70, 70}));
}

TEST_F(MarkRunTest, FailingTangentIsReported) {
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0);
  const Vec prm{0.0, 0.3, 0.6, 0.9};
  const Vec xyz = At(c, prm);
  c->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  Marks m(4, 70);
  EXPECT_EQ(yccvCe(c, 4, xyz.data(), prm.data(), 1, 2, m.data()), -30);
  EXPECT_EQ(yccvCf(c, xyz.data(), prm.data(), 0, 3, m.data()), -30);
  EXPECT_EQ(yccvCg(c, 4, xyz.data(), prm.data(), 1, 2, kTol, m.data()), -30);
  EXPECT_EQ(m, (Marks{70, 70, 70, 70}));
  c->bcrv_p->ctyp = YBCIRCLE;
}

}  // namespace
