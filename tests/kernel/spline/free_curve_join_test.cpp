// Joining two free curves: the argument checks, a failing degree raise, and
// joins that keep both curves' points (the first over its own parameters,
// the second as a point set), close a gap by moving the second curve's
// first control points and cut a curve to its range first. Where a join
// worker is not in this build, the joins are checked only for a clean
// failure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::FreeShape;
using bctest::V3;
using bctest::Vec;

std::vector<unsigned char> Bytes(const YCrv* c) {
  const auto* p = reinterpret_cast<const unsigned char*>(c);
  return std::vector<unsigned char>(p, p + WmSbSizCvC(c));
}

// A cubic of two segments from the first curve's end (12, 0, 0).
FreeShape Second(V3 shift = {0, 0, 0}) {
  FreeShape s = bctest::Cubic({{12, 0, 0}, {15, 2, 0}, {18, 0, 1}},
                             {{1, 0.5, 0}, {1, 0, 0.2}, {1, -0.5, 0}}, {1, 1, 1}, {1, 1, 1},
                             {0, 1, 2});
  for (std::size_t i = 0; i < s.cp.size(); ++i) s.cp[i] += shift[i % 3];
  return s;
}

class JoinTest : public bctest::BoundedCopyTest {
 protected:
  // Runs the join and keeps its curve.
  int Join(YCrv* a, YCrv* b, int cont1, int cont2, int form, YCrv** out) {
    const double tol[2] = {0.01, 0.0017};
    ::testing::internal::CaptureStdout();
    *out = reinterpret_cast<YCrv*>(8);
    const int st = yjcvJ0(a, b, cont1, cont2, form, tol, out);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(*out == nullptr, st != 0) << "status " << st;
    Out(*out);
    return st;
  }
  static V3 At(const YCrv* c, double t) { return evaltest::CurvePoint(c->bcrv_p, t); }
  // Every point of the result beyond parameter from lies on the described curve's
  // curve over a .. b.
  static void ExpectOn(const YCrv* out, double from, const FreeShape& s, double a, double b,
                       double tol) {
    const YCrvExp* e = out->bcrv_p->crv_exp_p;
    const double end = e->bspl_ary_p->brk_p[e->nsgm];
    for (int i = 0; i <= 16; ++i) {
      const double t = from + (end - from) * i / 16.0;
      EXPECT_LT(bctest::DistToShape(s, At(out, t), a, b), tol) << "t " << t;
    }
  }
};

TEST_F(JoinTest, ArgumentsAreChecked) {
  YCrv* f = Free(bctest::OpenC1());
  YCrv* line = Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 1);
  FreeShape flat = Second();
  flat.dim = 2;
  YCrv* f2 = Free(flat);
  const auto before = Bytes(f);
  struct Case {
    YCrv* a;
    YCrv* b;
    const char* line;
  };
  for (const Case& c : {Case{line, f, "yjcvJ0:arg ctyp error"},
                        Case{f, line, "yjcvJ0:arg ctyp error"},
                        Case{f, f2, "yjcvJ0:arg dim error"}}) {
    wmtest::SnapCapture cap;
    cap.Start("SNAP ON\n63091\n");
    YCrv* out = nullptr;
    EXPECT_EQ(Join(c.a, c.b, 2, 1, YOPEN, &out), -1) << c.line;
    std::string all;
    for (const std::string& l : cap.Stop()) all += l + "\n";
    EXPECT_NE(all.find(c.line), std::string::npos) << all;
  }
  EXPECT_EQ(Bytes(f), before);
}

TEST_F(JoinTest, ACurveTheDegreeRaiseCannotTakeFailsTheJoin) {
  // A closed periodic quadratic of one segment through the cubic's start,
  // which the degree raise does not take.
  FreeShape q;
  q.m = 2;
  q.unimlt = 2;
  q.form = YPERIODIC;
  q.brk = {0, 1};
  q.cp = {12, 0, 0, 11, 1, 0, 12, 0, 0};
  YCrv* a = Free(q);
  YCrv* b = Free(Second());
  const auto ba = Bytes(a), bb = Bytes(b);
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n63091\n");
  YCrv* out = nullptr;
  EXPECT_EQ(Join(a, b, 2, 1, YOPEN, &out), -9);
  std::string all;
  for (const std::string& l : cap.Stop()) all += l + "\n";
  EXPECT_NE(all.find("yjcvJ0:ymfc01 error"), std::string::npos) << all;
  EXPECT_EQ(Bytes(a), ba);
  EXPECT_EQ(Bytes(b), bb);
}

TEST_F(JoinTest, WholeCurvesEndToStart) {
  const FreeShape s1 = bctest::OpenC1(), s2 = Second();
  YCrv* a = Free(s1);
  YCrv* b = Free(s2);
  const auto ba = Bytes(a), bb = Bytes(b);
  YCrv* out = nullptr;
  const int st = Join(a, b, 2, 1, YOPEN, &out);
  EXPECT_EQ(Bytes(a), ba);
  EXPECT_EQ(Bytes(b), bb);
  ASSERT_EQ(st, 0);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.m, 3);
  EXPECT_EQ(k.nsgm, 6);
  EXPECT_EQ(out->prm_range_p->range_flag, YALL);
  // The first curve's segments come first, over its own breaks; the
  // second curve's control points follow unchanged (no gap to close).
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(k.brk[i], s1.brk[i]);
  for (int i = 0; i <= 40; ++i) {
    const double t = 4.0 * i / 40.0;
    EXPECT_LT(bctest::Dist(At(out, t), bctest::ShapePoint(s1, t)), 1e-12) << t;
  }
  for (std::size_t i = 0; i < s2.cp.size(); ++i) EXPECT_EQ(k.cp[s1.cp.size() - 3 + i], s2.cp[i]);
  ExpectOn(out, 4.0, s2, 0.0, 2.0, 1e-9);
  EXPECT_LT(bctest::Dist(bctest::CopyPoint(k, k.brk.back()), bctest::ShapePoint(s2, 2.0)), 1e-12);
}

TEST_F(JoinTest, AGapIsClosedByMovingTheFollowingCurvesStart) {
  const FreeShape s1 = bctest::OpenC1();
  const V3 shift{0.004, -0.003, 0.002};
  const FreeShape s2 = Second(shift);
  YCrv* out = nullptr;
  const int st = Join(Free(s1), Free(s2), 2, 1, YOPEN, &out);
  ASSERT_EQ(st, 0);
  const bctest::Copy k = bctest::Read(out);
  const std::size_t j = s1.cp.size() - 3;  // the joint's control point
  // The joint is the first curve's end; the second curve's first two
  // points moved back by the shift, the rest kept.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(k.cp[j + c], s1.cp[j + c], 1e-15);
    EXPECT_NEAR(k.cp[j + 3 + c], s2.cp[3 + c] - shift[c], 1e-15);
    EXPECT_EQ(k.cp[j + 6 + c], s2.cp[6 + c]);
  }
  EXPECT_LT(bctest::Dist(At(out, 4.0), bctest::ShapePoint(s1, 4.0)), 1e-12);
}

TEST_F(JoinTest, TheSecondCurveMayLeadWhenTheFirstIsJoinedAtItsStart) {
  // The second curve ends where the first one starts.
  const FreeShape s1 = Second();
  FreeShape s0 = bctest::Cubic({{6, 3, 0}, {9, 1, 0}, {12, 0, 0}},
                              {{1, -0.5, 0}, {1, -0.5, 0}, {1, 0.5, 0}}, {1, 1, 1}, {1, 1, 1},
                              {0, 1, 2});
  YCrv* out = nullptr;
  const int st = Join(Free(s1), Free(s0), 1, 2, YOPEN, &out);
  ASSERT_EQ(st, 0);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.nsgm, 4);
  EXPECT_LT(bctest::Dist(bctest::CopyPoint(k, k.brk.front()), {6, 3, 0}), 1e-12);
  EXPECT_LT(bctest::Dist(bctest::CopyPoint(k, k.brk.back()), {18, 0, 1}), 1e-12);
}

TEST_F(JoinTest, TheLowerDegreeIsRaisedFirst) {
  // A quadratic of two segments ending at (12, 0, 0).
  FreeShape q;
  q.m = 2;
  q.unimlt = 2;
  q.brk = {0, 1, 2};
  q.cp = {6, 2, 0, 8, 3, 0, 9, 1, 0, 10, -1, 0, 12, 0, 0};
  const FreeShape s2 = Second();
  YCrv* out = nullptr;
  const int st = Join(Free(q), Free(s2), 2, 1, YOPEN, &out);
  ASSERT_EQ(st, 0);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.m, 3);
  EXPECT_EQ(k.nsgm, 4);
  for (int i = 0; i <= 20; ++i) {
    const double t = 2.0 * i / 20.0;
    EXPECT_LT(bctest::Dist(At(out, t), bctest::ShapePoint(q, t)), 1e-12) << t;
  }
  ExpectOn(out, 2.0, s2, 0.0, 2.0, 1e-9);
}

TEST_F(JoinTest, ACurveIsCutToItsRangeBeforeTheJoin) {
  // The first curve's range ends at 3.5, short of its last break; the
  // second curve starts at the first curve's point there.
  const FreeShape s1 = bctest::OpenC1();
  const V3 p = bctest::ShapePoint(s1, 3.5);
  const FreeShape s2 = Second({p[0] - 12, p[1], p[2]});
  YCrv* a = Free(s1, YBND, 0.0, 3.5);
  YCrv* out = nullptr;
  const int st = Join(a, Free(s2), 2, 1, YOPEN, &out);
  ASSERT_EQ(st, 0);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.nsgm, 6);
  EXPECT_NEAR(k.brk[4], 3.5, 1e-12);
  for (int i = 0; i <= 35; ++i) {
    const double t = 3.5 * i / 35.0;
    EXPECT_LT(bctest::Dist(At(out, t), bctest::ShapePoint(s1, t)), 1e-9) << t;
  }
  ExpectOn(out, 3.5, s2, 0.0, 2.0, 1e-9);
}

}  // namespace
