// Joining two curves: parts of one line or one circle become one longer
// part (the whole circle when both ends meet smoothly); kinks, whole closed
// curves and unbounded lines are refused with their statuses; the inputs
// are never changed and nothing is left in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;
using ctest::kPi;
using ctest::k2Pi;

const double kTol[2] = {0.01, 0.0002617};

class CurveJoinTest : public ctest::ConstructTest {
 protected:
  YCrv* Segment(const V3& p, const V3& v, double ts, double te) {
    YCrv* c = nullptr;
    EXPECT_EQ(ygln05(3, p.data(), v.data(), ts, te, kTol, &c), 0);
    return Keep(c);
  }
  YCrv* Arc(const V3& c0, double r, double ts, double te) {
    YCrv* c = nullptr;
    const V3 n = {0, 0, 1};
    EXPECT_EQ(ygcl00(3, c0.data(), n.data(), r, kTol, &c), 0);
    Keep(c);
    if (ts != te) {
      c->ltyp = YCRCARC;
      c->prm_range_p->range_flag = YBND;
      c->prm_range_p->ts = ts;
      c->prm_range_p->te = te;
    }
    return c;
  }
  // Joins and checks that neither input changed.
  int Join(YCrv* a, YCrv* b, const double* tol, YCrv** out) {
    const auto ba = ctest::BlockBytes(a), bb = ctest::BlockBytes(b);
    const int st = yjcv00(a, b, tol, out);
    EXPECT_EQ(ctest::BlockBytes(a), ba);
    EXPECT_EQ(ctest::BlockBytes(b), bb);
    Keep(*out);
    return st;
  }
  V3 Start(const YCrv* c) {
    double p[3];
    EXPECT_GE(yvtp00(c, 0, p), 0);
    return ctest::FromPtr(p);
  }
  V3 End(const YCrv* c) {
    double p[3];
    EXPECT_GE(yvtp00(c, 1, p), 0);
    return ctest::FromPtr(p);
  }
};

TEST_F(CurveJoinTest, TwoSegmentsOfOneLine) {
  YCrv* a = Segment({0, 0, 0}, {1, 0, 0}, 0, 2);
  YCrv* b = Segment({2, 0, 0}, {1, 0, 0}, 0, 3);
  YCrv* r = nullptr;
  ASSERT_EQ(Join(a, b, kTol, &r), 0);
  EXPECT_EQ(r->ltyp, YLSEG);
  EXPECT_EQ(r->prm_range_p->range_flag, YBND);
  EXPECT_DOUBLE_EQ(r->prm_range_p->ts, 0.0);
  EXPECT_DOUBLE_EQ(r->prm_range_p->te, 5.0);
  EXPECT_EQ(r->box_effect, YNEFFECT);
}

TEST_F(CurveJoinTest, SegmentsWithDirectionsOfDifferentLengthsEndAtTheSecondsEnd) {
  // The second segment's span counts in the first one's parameter.
  YCrv* a = Segment({0, 0, 0}, {1, 1, 0}, 0, 2);
  YCrv* b = Segment({2, 2, 0}, {2, 2, 0}, 0, 1.5);
  YCrv* r = nullptr;
  ASSERT_EQ(Join(a, b, kTol, &r), 0);
  ctest::ExpectNearV(Start(r), {0, 0, 0}, 1e-12, "start");
  ctest::ExpectNearV(End(r), End(b), 1e-12, "end");
}

TEST_F(CurveJoinTest, SegmentsMeetingAtARightAngleAreNotJoined) {
  YCrv* a = Segment({0, 0, 0}, {1, 0, 0}, 0, 2);
  YCrv* b = Segment({2, 0, 0}, {0, 1, 0}, 0, 3);
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(Join(a, b, kTol, &r), 1);
  EXPECT_EQ(r, nullptr);
}

TEST_F(CurveJoinTest, TwoHalvesOfACircleMakeTheWholeCircle) {
  YCrv* a = Arc({1, 2, 0}, 3.0, 0, kPi);
  YCrv* b = Arc({1, 2, 0}, 3.0, kPi, k2Pi);
  YCrv* r = nullptr;
  ASSERT_EQ(Join(a, b, kTol, &r), 0);
  EXPECT_EQ(r->ltyp, YCIRCLE);
  EXPECT_EQ(r->prm_range_p->range_flag, YALL);
  EXPECT_DOUBLE_EQ(r->prm_range_p->ts, 0.0);
  EXPECT_DOUBLE_EQ(r->prm_range_p->te, k2Pi);
}

TEST_F(CurveJoinTest, ArcsOfOneCircleMeetingAtOneEnd) {
  YCrv* a = Arc({0, 0, 0}, 2.0, 0.0, 1.0);
  YCrv* b = Arc({0, 0, 0}, 2.0, 1.0, 2.5);
  YCrv* r = nullptr;
  ASSERT_EQ(Join(a, b, kTol, &r), 0);
  EXPECT_EQ(r->prm_range_p->range_flag, YBND);
  EXPECT_DOUBLE_EQ(r->prm_range_p->ts, 0.0);
  EXPECT_DOUBLE_EQ(r->prm_range_p->te, 2.5);
  ctest::ExpectNearV(End(r), End(b), 1e-12, "end");
}

TEST_F(CurveJoinTest, CurvesWithoutEndsAreNotJoined) {
  YCrv* whole = Arc({0, 0, 0}, 2.0, 0, 0);
  YCrv* arc = Arc({0, 0, 0}, 2.0, 0.0, 1.0);
  YCrv* inf = nullptr;
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, v, kTol, &inf), 0);
  Keep(inf);
  YCrv* seg = Segment({0, 0, 0}, {1, 0, 0}, 0, 1);
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(Join(whole, arc, kTol, &r), 2);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Join(arc, whole, kTol, &r), 2);
  EXPECT_EQ(Join(inf, seg, kTol, &r), 2);
  EXPECT_EQ(r, nullptr);
}

TEST_F(CurveJoinTest, AnArcAndAHalfInfiniteLineAreNotJoined) {
  // The arc about the origin ends at (0, 2) running in -x; the line starts
  // there and runs on in -x.
  YCrv* arc = Arc({0, 0, 0}, 2.0, 0.0, kPi / 2.0);
  YCrv* half = nullptr;
  const double p[3] = {0, 2, 0}, v[3] = {-1, 0, 0};
  ASSERT_EQ(ygln00(3, 2, p, v, kTol, &half), 0);
  Keep(half);
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(Join(arc, half, kTol, &r), -1);
  EXPECT_EQ(r, nullptr);
}

TEST_F(CurveJoinTest, ThePointBeyondTheBoundOfAReversedHalfLineIsNoEnd) {
  // Reversed half-infinite line along +x bounded below by 0: it comes in
  // from +x and ends at the origin. One unit beyond its bound, at (1, 0),
  // ends an arc that runs in -x there; that point is not an end of the line.
  YCrv* half = nullptr;
  const double p[3] = {0, 0, 0}, v[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 2, p, v, kTol, &half), 0);
  Keep(half);
  half->prm_range_p->range_flag = YRLBND;
  half->prm_range_p->te = 0.0;
  YCrv* arc = Arc({1, -1, 0}, 1.0, 0.0, kPi / 2.0);
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(Join(arc, half, kTol, &r), 1);
  EXPECT_EQ(r, nullptr);
}

TEST_F(CurveJoinTest, ArcsOfDifferentCirclesBecomeOneFreeCurve) {
  // Counterclockwise about the origin to (0, 1), then clockwise about
  // (0, 2) from there: both run in -x at the joint.
  YCrv* a = Arc({0, 0, 0}, 1.0, 0.0, kPi / 2.0);
  YCrv* b = nullptr;
  const V3 c2 = {0, 2, 0}, down = {0, 0, -1};
  ASSERT_EQ(ygcl00(3, c2.data(), down.data(), 1.0, kTol, &b), 0);
  Keep(b);
  const YCirAtr* at = static_cast<const YCirAtr*>(b->bcrv_p->attribute_u);
  const V3 d = {0, -1, 0};
  const double t0 = std::atan2(ctest::Dot(d, ctest::FromPtr(at->base_y)),
                               ctest::Dot(d, ctest::FromPtr(at->base_x)));
  b->ltyp = YCRCARC;
  b->prm_range_p->range_flag = YBND;
  b->prm_range_p->ts = t0;
  b->prm_range_p->te = t0 + 1.0;
  YCrv* r = nullptr;
  ASSERT_EQ(Join(a, b, kTol, &r), 0);
  EXPECT_EQ(r->ltyp, YFREE);
  EXPECT_EQ(r->bcrv_p->crv_exp_p->form, YOPEN);
  ctest::ExpectNearV(Start(r), Start(a), 1e-9, "start");
  ctest::ExpectNearV(End(r), End(b), 1e-9, "end");
}

TEST_F(CurveJoinTest, Refusals) {
  YCrv* a = Segment({0, 0, 0}, {1, 0, 0}, 0, 2);
  YCrv* b = Segment({2, 0, 0}, {1, 0, 0}, 0, 3);
  YCrv* flat = nullptr;
  const double p[3] = {2, 0, 0}, v[3] = {1, 0, 0};
  ASSERT_EQ(ygln05(2, p, v, 0, 1, kTol, &flat), 0);
  Keep(flat);
  const double no_angle[2] = {0.01, 0.0};
  YCrv* r = reinterpret_cast<YCrv*>(this);
  EXPECT_EQ(Join(a, b, no_angle, &r), -31);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Join(a, flat, kTol, &r), -40);
  EXPECT_EQ(r, nullptr);
}

}  // namespace
