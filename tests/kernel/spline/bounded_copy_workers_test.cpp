// Bounded copies of curves by kind: lines, circles, ellipses and free curves
// cut to a range (checked against closed forms and Bernstein sums of the
// source), the limits of the range and the warnings, and the free-curve
// copy through the end-treatment workers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/wm_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::FreeShape;
using bctest::V3;
using bctest::Vec;
using evaltest::k2Pi;
using evaltest::kPi;

using Worker = int (*)(YCrv*, double, double, const double*, YCrv**);

void ExpectNearV(const V3& a, const V3& b, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " coord " << k;
}

std::vector<unsigned char> Bytes(const YCrv* c) {
  const auto* p = reinterpret_cast<const unsigned char*>(c);
  return std::vector<unsigned char>(p, p + WmSbSizCvC(c));
}

V3 CirclePoint(double r, double t) { return {1 + r * std::cos(t), 2 + r * std::sin(t), 3}; }
V3 EllipsePoint(double a, double b, double t) {
  return {1 + a * std::cos(t), 2, 3 + b * std::sin(t)};
}

class WorkerTest : public bctest::BoundedCopyTest {
 protected:
  // Runs a worker, keeps its copy; the copy is null on failure.
  int Run(Worker w, YCrv* c, double t1, double t2, YCrv** out, double tol0 = 0.01) {
    const double tol[2] = {tol0, 0.0017};
    *out = reinterpret_cast<YCrv*>(8);
    const int st = w(c, t1, t2, tol, out);
    EXPECT_EQ(*out == nullptr, st < 0) << "status " << st;
    Out(*out);
    return st;
  }
  YCrv* UnitLine() { return Line({1, 2, 3}, {0.6, 0.8, 0}); }
  YCrv* CircleR(double r) { return Circle({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, r); }
  YCrv* EllipseAB(double a, double b) { return Ellipse({1, 2, 3}, {1, 0, 0}, {0, 0, 1}, a, b); }
  static V3 At(const YCrv* c, double t) { return evaltest::CurvePoint(c->bcrv_p, t); }
};

// ---- Lines ----

TEST_F(WorkerTest, LineBecomesASegmentOverTheCallersRange) {
  YCrv* line = UnitLine();
  line->box_effect = YEFFECT;
  line->box[0] = -7;
  const auto before = Bytes(line);
  YCrv* out = nullptr;
  ASSERT_EQ(Run(&ydcvA0, line, 2.5, -0.5, &out), 0);
  EXPECT_EQ(out->ltyp, YLSEG);
  EXPECT_EQ(out->prm_range_p->range_flag, YBND);
  EXPECT_EQ(out->prm_range_p->ts, 2.5);
  EXPECT_EQ(out->prm_range_p->te, -0.5);
  // Everything else is the input's, the box included.
  EXPECT_EQ(out->box_effect, YEFFECT);
  EXPECT_EQ(out->box[0], -7);
  for (double t : {2.5, 1.0, -0.5}) {
    ExpectNearV(At(out, t), {1 + 0.6 * t, 2 + 0.8 * t, 3}, 1e-15, "line");
  }
  EXPECT_EQ(Bytes(line), before);
}

struct LineCase {
  const char* name;
  double ts, te;
  int status;
};

class LineLength : public WorkerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineLength, ShortAndDegenerateSegments) {
  const LineCase& c = GetParam();
  YCrv* out = nullptr;
  EXPECT_EQ(Run(&ydcvA0, UnitLine(), c.ts, c.te, &out), c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineLength,
                         ::testing::Values(LineCase{"LongEnough", 0.0, 0.02, 0},
                                           LineCase{"ShorterThanTheTolerance", 1.0, 1.005, 3},
                                           LineCase{"ReversedAndShort", 1.005, 1.0, 3},
                                           LineCase{"EndsTogether", 1.0, 1.0, -4}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Circles and ellipses ----

struct ArcCase {
  const char* name;
  bool ellipse;
  double r;  // radius, or both half axes of the ellipse times (1, 0.5)
  double ts, te;
  int status;
  double te_out;
};

class ArcCopy : public WorkerTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcCopy, ArcOfAtMostOneTurn) {
  const ArcCase& c = GetParam();
  YCrv* src = c.ellipse ? EllipseAB(c.r, 0.5 * c.r) : CircleR(c.r);
  const auto before = Bytes(src);
  YCrv* out = nullptr;
  ASSERT_EQ(Run(c.ellipse ? &ydcvA2 : &ydcvA1, src, c.ts, c.te, &out), c.status);
  EXPECT_EQ(Bytes(src), before);
  if (c.status < 0) return;
  EXPECT_EQ(out->ltyp, c.ellipse ? YELPARC : YCRCARC);
  EXPECT_EQ(out->prm_range_p->range_flag, YBND);
  EXPECT_EQ(out->prm_range_p->ts, c.ts);
  EXPECT_NEAR(out->prm_range_p->te, c.te_out, 1e-15);
  for (double u : {0.0, 0.3, 1.0}) {
    const double t = c.ts + u * (c.te_out - c.ts);
    const V3 ref = c.ellipse ? EllipsePoint(c.r, 0.5 * c.r, t) : CirclePoint(c.r, t);
    ExpectNearV(At(out, t), ref, 1e-14, c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcCopy,
    ::testing::Values(ArcCase{"CircleLongerThanATurn", false, 1.0, 0.0, 7.0, 1, k2Pi},
                      ArcCase{"CircleWithinATurn", false, 1.0, 0.0, 6.0, 0, 6.0},
                      ArcCase{"CircleExactlyATurn", false, 1.0, 0.0, k2Pi, 0, k2Pi},
                      ArcCase{"CircleBackwardsLongerThanATurn", false, 1.0, 7.0, 0.0, 1,
                              7.0 - k2Pi},
                      ArcCase{"CircleShortArc", false, 1.0, 1.0, 1.004, 3, 1.004},
                      ArcCase{"CircleCutAndShort", false, 0.001, 0.0, 7.0, 3, k2Pi},
                      ArcCase{"CircleNoArc", false, 1.0, 2.0, 2.0, -4, 2.0},
                      ArcCase{"EllipseLongerThanATurn", true, 2.0, -1.0, 9.0, 1, -1.0 + k2Pi},
                      ArcCase{"EllipseShortArc", true, 2.0, 1.0, 1.002, 3, 1.002},
                      // Over more than half a turn nothing is measured.
                      ArcCase{"TinyEllipseBeyondHalfATurn", true, 0.001, 0.0, 4.0, 0, 4.0},
                      ArcCase{"TinyEllipseWithinHalfATurn", true, 0.001, 0.0, 3.0, 3, 3.0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(WorkerTest, WrongKindIsRefused) {
  YCrv* line = UnitLine();
  YCrv* circle = CircleR(1);
  YCrv* free = Free(bctest::OpenC1());
  YCrv* out = nullptr;
  EXPECT_EQ(Run(&ydcvA0, circle, 0, 1, &out), -50);
  EXPECT_EQ(Run(&ydcvA1, line, 0, 1, &out), -50);
  EXPECT_EQ(Run(&ydcvA2, circle, 0, 1, &out), -50);
  EXPECT_EQ(Run(&ydcvA3, line, 0, 1, &out), -50);
  const double tol[2] = {0.01, 0.0017};
  EXPECT_EQ(ydcvA4(circle, 1, 0, 1, tol, &out), -50);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Run(&ydcvA1, free, 0, 1, &out), -50);
}

// ---- Free curves (plain cut) ----

struct FreeCase {
  const char* name;
  bool periodic;
  double t1, t2;
  int status;
  double ts, te;
};

class FreeCopy : public WorkerTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeCopy, CopyEvaluatesLikeTheSourceOnItsRange) {
  const FreeCase& c = GetParam();
  const FreeShape s = c.periodic ? bctest::PeriodicC1() : bctest::OpenKinked();
  YCrv* src = Free(s);
  src->box_effect = YEFFECT;
  const auto before = Bytes(src);
  YCrv* out = nullptr;
  ASSERT_EQ(Run(&ydcvA3, src, c.t1, c.t2, &out), c.status);
  EXPECT_EQ(Bytes(src), before);
  if (c.status < 0) return;
  EXPECT_EQ(out->ltyp, YFREE);
  EXPECT_EQ(out->box_effect, YEFFECT);
  EXPECT_EQ(out->prm_range_p->range_flag, YBND);
  EXPECT_NEAR(out->prm_range_p->ts, c.ts, 1e-15);
  EXPECT_NEAR(out->prm_range_p->te, c.te, 1e-15);
  // The copy is the source's B-spline under a bounded range.
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.brk, s.brk);
  EXPECT_EQ(k.cp, s.cp);
  for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
    const double t = c.ts + u * (c.te - c.ts);
    ExpectNearV(At(out, t), bctest::ShapePoint(s, t), 1e-12, c.name);
  }
  double ends[2];
  int kind = 0;
  ASSERT_EQ(yvtp01(out, ends, &kind), 0);
  EXPECT_NEAR(ends[0], c.ts, 1e-15);
  EXPECT_NEAR(ends[1], c.te, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeCopy,
    ::testing::Values(
        FreeCase{"Inside", false, 0.4, 3.3, 0, 0.4, 3.3},
        FreeCase{"Backwards", false, 3.3, 0.4, 0, 3.3, 0.4},
        FreeCase{"BeforeTheFirstBreak", false, -0.5, 2.0, 1, 0.0, 2.0},
        FreeCase{"BeyondTheLastBreak", false, 1.0, 4.5, 1, 1.0, 4.0},
        FreeCase{"BothOutside", false, 5.0, -1.0, 1, 4.0, 0.0},
        FreeCase{"BothBeyondTheEnd", false, 5.0, 5.0, -4, 4.0, 4.0},
        FreeCase{"ShorterThanTheTolerance", false, 1.0, 1.001, 3, 1.0, 1.001},
        FreeCase{"LimitedAndShort", false, 3.9995, 4.5, 3, 3.9995, 4.0},
        FreeCase{"PeriodicAcrossTheSeam", true, 3.0, 5.5, 0, 3.0, 5.5},
        FreeCase{"PeriodicBarelyMoreThanAPeriod", true, 0.0, 4.00000000001, 0, 0.0, 4.0},
        FreeCase{"PeriodicMoreThanAPeriod", true, 0.0, 4.1, 1, 0.0, 4.0},
        FreeCase{"PeriodicBackwardsMoreThanAPeriod", true, 4.1, 0.0, 1, 4.1, 0.1}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Free curves through the end-treatment workers ----

TEST_F(WorkerTest, ExtensionWorkerRefusesAFlagOutsideItsRange) {
  YCrv* src = Free(bctest::OpenC1());
  const double tol[2] = {0.01, 0.0017};
  for (int flag : {3, -1}) {
    YCrv* out = reinterpret_cast<YCrv*>(8);
    EXPECT_EQ(ydcvA4(src, flag, 0.5, 2.5, tol, &out), -9) << flag;
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(WorkerTest, ExtensionWorkerCutsPlainlyWithFlagZero) {
  const FreeShape s = bctest::OpenKinked();
  YCrv* src = Free(s);
  const double tol[2] = {0.01, 0.0017};
  YCrv* out = nullptr;
  ASSERT_EQ(ydcvA4(src, 0, 0.5, 2.0 + 1e-6, tol, &out), 2);  // a tiny last segment
  Out(out);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_EQ(k.nsgm, 3);
  for (int s_ = 0; s_ < k.nsgm; ++s_) {
    for (double u : {0.0, 0.5, 1.0}) {
      const double t = k.brk[s_] + u * (k.brk[s_ + 1] - k.brk[s_]);
      ExpectNearV(bctest::CopyPoint(k, t), bctest::ShapePoint(s, t), 1e-11, "flag 0");
    }
  }
  // The limited range is passed on as a warning with the copy.
  YCrv* lim = nullptr;
  ASSERT_EQ(ydcvA4(src, 0, -0.5, 1.5, tol, &lim), 1);
  Out(lim);
  EXPECT_NEAR(bctest::Read(lim).brk.front(), 0.0, 1e-15);
}

TEST_F(WorkerTest, ExtensionWorkerPicksTheWorkerByDegreeAndFlag) {
  const double tol[2] = {0.01, 0.0017};
  // A cubic with flag 1: the part 1 - 1e-4 .. 1 is not left as a segment
  // of its own.
  const FreeShape s = bctest::OpenC1();
  YCrv* cubic = Free(s);
  YCrv* out = nullptr;
  ASSERT_GE(ydcvA4(cubic, 1, 1.0 - 1e-4, 2.5, tol, &out), 0);
  Out(out);
  const bctest::Copy k = bctest::Read(out);
  EXPECT_GT(bctest::SegChord(k, 0), tol[0]);
  EXPECT_GT(bctest::SegChord(k, k.nsgm - 1), tol[0]);
  EXPECT_LT(bctest::Dist(bctest::CopyPoint(k, k.brk.front()), bctest::ShapePoint(s, 1.0 - 1e-4)),
            1e-9);
  // A quadratic with flag 1 (or 2) is cut and its start, 1e-5 before a
  // break, snapped onto that break.
  FreeShape q;
  q.m = 2;
  q.unimlt = 2;
  q.brk = {0, 1, 2};
  q.cp = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, -1, 0, 4, 0, 0};
  YCrv* quad = Free(q);
  for (int flag : {1, 2}) {
    YCrv* o = nullptr;
    ASSERT_EQ(ydcvA4(quad, flag, 1.0 - 1e-5, 1.8, tol, &o), 0) << flag;
    Out(o);
    const bctest::Copy kq = bctest::Read(o);
    EXPECT_EQ(kq.nsgm, 1) << flag;
    EXPECT_EQ(kq.brk.front(), 1.0) << flag;
  }
}

TEST_F(WorkerTest, OtherFreeCurvesGoToTheGeneralWorker) {
  // A rational quadratic arc: not a non-rational Bezier-segmented curve.
  FreeShape s;
  s.m = 2;
  s.unimlt = 2;
  s.rat = YRAT;
  s.brk = {0, 1};
  const double w = std::sqrt(0.5);
  s.cp = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};  // cartesian points, weights 1, w, 1
  YCrv* src = Free(s);
  const double tol[2] = {0.01, 0.0017};
  ::testing::internal::CaptureStdout();
  YCrv* out = reinterpret_cast<YCrv*>(8);
  const int st = ydcvA4(src, 1, 0.2, 0.7, tol, &out);
  ::testing::internal::GetCapturedStdout();
  Out(out);
  ASSERT_GE(st, 0);
  for (double u : {0.0, 0.5, 1.0}) {
    const V3 p = At(out, out->bcrv_p->crv_exp_p->bspl_ary_p->brk_p[0] +
                             u * (out->bcrv_p->crv_exp_p->bspl_ary_p->brk_p[1] -
                                  out->bcrv_p->crv_exp_p->bspl_ary_p->brk_p[0]));
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-9);
  }
}

}  // namespace
