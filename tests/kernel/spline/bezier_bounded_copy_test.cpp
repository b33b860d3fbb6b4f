// Bounded copies of Bezier-segmented free curves, with and without end
// reshaping, against the source curve written out as Bernstein sums: the
// plain cut evaluates like the source on its range, the reshaped copy
// starts and ends on the source, stays near it and keeps no end segment
// within the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "base/bdg.h"
#include "kernel/spline/spline_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"
#include "tests/support/test_dirs.h"

namespace {

using bctest::Copy;
using bctest::FreeShape;
using bctest::V3;
using bctest::Vec;

void ExpectNearV(const V3& a, const V3& b, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " coord " << k;
}

class BoundedCopyCase : public bctest::BoundedCopyTest {
 protected:
  int D4(YCrv* c, int flag, double t1, double t2, double tol0, YCrv** out) {
    const double tol[2] = {tol0, 0.0017};
    const int st = ydcvD4(c, flag, t1, t2, tol, out);
    Out(*out);
    return st;
  }
  int D5(YCrv* c, double t1, double t2, double tol0, YCrv** out) {
    const double tol[2] = {tol0, 0.0017};
    const int st = ydcvD5(c, t1, t2, tol, out);
    Out(*out);
    return st;
  }
  // The copy evaluates like the source at the same parameters.
  static void ExpectPlainCut(const FreeShape& s, const Copy& c, const std::string& what) {
    for (int k = 0; k < c.nsgm; ++k) {
      ASSERT_LT(c.brk[k], c.brk[k + 1]) << what;
      for (double u : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        const double t = c.brk[k] + u * (c.brk[k + 1] - c.brk[k]);
        ExpectNearV(bctest::CopyPoint(c, t), bctest::ShapePoint(s, t), 1e-11, what);
      }
    }
  }
};

// ---- Plain cut and end snapping (ydcvD4) ----

struct CutCase {
  const char* name;
  bool periodic;
  double t1, t2;
  int status, nsgm, form;
  double ts, te;
};

class PlainCut : public BoundedCopyCase, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PlainCut, CopyEvaluatesLikeTheSourceOnItsRange) {
  const CutCase& cc = GetParam();
  const FreeShape s = cc.periodic ? bctest::PeriodicC1() : bctest::OpenKinked();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D4(src, 0, cc.t1, cc.t2, 0.01, &out), cc.status);
  ASSERT_NE(out, nullptr);
  const Copy c = bctest::Read(out);
  EXPECT_EQ(c.nsgm, cc.nsgm);
  EXPECT_EQ(c.form, cc.form);
  EXPECT_NEAR(c.ts, cc.ts, 1e-12);
  EXPECT_NEAR(c.te, cc.te, 1e-12);
  EXPECT_NEAR(c.brk.front(), cc.ts, 1e-12);
  EXPECT_NEAR(c.brk.back(), cc.te, 1e-12);
  EXPECT_EQ(out->box_effect, YNEFFECT);
  EXPECT_EQ(out->prm_range_p->range_flag, YALL);
  ExpectPlainCut(s, c, cc.name);
  // The kernel's own evaluation of the copy agrees as well.
  for (double u : {0.1, 0.6}) {
    const double t = c.ts + u * (c.te - c.ts);
    double v[3];
    ASSERT_EQ(yvcv00(out->bcrv_p, t, 0, v), 0);
    ExpectNearV({v[0], v[1], v[2]}, bctest::ShapePoint(s, t), 1e-11, "yvcv00");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainCut,
    ::testing::Values(
        CutCase{"InsideOneSegment", false, 1.2, 1.7, 0, 1, YOPEN, 1.2, 1.7},
        CutCase{"AcrossThreeSegments", false, 0.5, 3.25, 0, 4, YOPEN, 0.5, 3.25},
        CutCase{"ReversedArguments", false, 3.25, 0.5, 0, 4, YOPEN, 0.5, 3.25},
        CutCase{"OnBreaks", false, 1.0, 3.0, 0, 2, YOPEN, 1.0, 3.0},
        CutCase{"BeyondTheStart", false, -0.5, 1.0, 1, 1, YOPEN, 0.0, 1.0},
        CutCase{"WithinTheParametricToleranceOfTheStart", false, -1e-5, 1.0, 0, 1, YOPEN, 0.0,
                1.0},
        CutCase{"TinyLastSegment", false, 0.5, 2.0 + 1e-6, 2, 3, YOPEN, 0.5, 2.0 + 1e-6},
        CutCase{"PeriodicAcrossTheSeam", true, 3.5, 4.75, 0, 2, YOPEN, 3.5, 4.75},
        CutCase{"PeriodicWholeFromInside", true, 1.0, 5.00000001, 0, 4, YPERIODIC, 1.0, 5.0},
        CutCase{"PeriodicMoreThanAPeriod", true, 1.0, 6.0, 1, 4, YPERIODIC, 1.0, 5.0},
        CutCase{"PeriodicWholeInsideASegment", true, 1.5, 5.5, 0, 5, YPERIODIC, 1.5, 5.5}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

TEST_F(BoundedCopyCase, SnappingMovesAnEndOntoTheNeighbouringBreak) {
  const FreeShape s = bctest::OpenKinked();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D4(src, 1, 0.5, 2.0 + 1e-6, 0.01, &out), 0);
  Copy c = bctest::Read(out);
  EXPECT_EQ(c.nsgm, 2);
  EXPECT_EQ(c.te, 2.0);
  ExpectPlainCut(s, c, "end snapped");
  // On a periodic curve the snap keeps the range's period offset.
  const FreeShape sp = bctest::PeriodicC1();
  YCrv* per = Free(sp);
  YCrv* out3 = nullptr;
  ASSERT_EQ(D4(per, 1, 5.0 - 1e-4, 6.5, 0.01, &out3), 0);
  c = bctest::Read(out3);
  EXPECT_EQ(c.ts, 5.0);
  EXPECT_EQ(c.te, 6.5);
  ExpectPlainCut(sp, c, "periodic snapped");
  // The start: 1e-6 before the end of the first segment.
  YCrv* out2 = nullptr;
  ASSERT_EQ(D4(src, 2, 1.0 - 1e-6, 3.5, 0.01, &out2), 0);
  c = bctest::Read(out2);
  EXPECT_EQ(c.nsgm, 3);
  EXPECT_EQ(c.ts, 1.0);
  ExpectPlainCut(s, c, "start snapped");
}

TEST_F(BoundedCopyCase, EmptyRangesFail) {
  YCrv* src = Free(bctest::OpenKinked());
  YCrv* out = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(D4(src, 0, 1.5, 1.5, 0.01, &out), -4);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(D4(src, 1, 2.0 - 1e-4, 2.0 + 1e-4, 0.01, &out), -4);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(D4(src, 0, 5.0, 6.0, 0.01, &out), -4);
}

TEST_F(BoundedCopyCase, SnappedWholePeriodStaysClosed) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D4(src, 1, 1.0 - 1e-4, 5.0 - 1e-4, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  EXPECT_EQ(c.form, YPERIODIC);
  EXPECT_EQ(c.ts, 1.0);
  EXPECT_EQ(c.te, 5.0);
  EXPECT_EQ(c.nsgm, 4);
  ExpectNearV(bctest::CopyPoint(c, c.ts), bctest::CopyPoint(c, c.te), 1e-12, "closed");
  ExpectPlainCut(s, c, "whole period");
}

TEST_F(BoundedCopyCase, ShortCopyIsReturnedWithItsWarning) {
  YCrv* src = Free(bctest::OpenKinked());
  YCrv* out = nullptr;
  EXPECT_EQ(D4(src, 0, 1.2, 1.2001, 0.01, &out), 3);
  EXPECT_NE(out, nullptr);
}

TEST_F(BoundedCopyCase, RationalCurveIsRefused) {
  FreeShape s = bctest::OpenC1();
  s.rat = YRAT;
  Vec cp4;
  for (size_t i = 0; i < s.cp.size() / 3; ++i) {
    cp4.insert(cp4.end(), {s.cp[3 * i], s.cp[3 * i + 1], s.cp[3 * i + 2], 1.0 + 0.1 * (i % 2)});
  }
  s.cp = cp4;
  YCrv* src = Free(s);
  YCrv* out = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(D4(src, 0, 0.5, 2.5, 0.01, &out), -30);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(D5(src, 0.5, 2.5, 0.01, &out), -9);
  EXPECT_EQ(out, nullptr);
}

// ---- End reshaping (ydcvD5) ----

// The parameter in 0 .. 1 where the chord from the source point to J1 (the
// end of the first segment) is d.
double ParamAtChord(const FreeShape& s, double d) {
  const V3 j = bctest::ShapePoint(s, 1.0);
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (bctest::Dist(bctest::ShapePoint(s, mid), j) > d ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST_F(BoundedCopyCase, EqualEndsFailWithoutACopy) {
  YCrv* src = Free(bctest::OpenC1());
  YCrv* out = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(D5(src, 2.5, 2.5, 0.01, &out), -4);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(D5(src, 5.0, 6.0, 0.01, &out), -4);
}

TEST_F(BoundedCopyCase, RangeInsideOneSegmentIsItsSubSegment) {
  const FreeShape s = bctest::OpenC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 2.2, 2.7, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  ASSERT_EQ(c.nsgm, 1);
  EXPECT_EQ(c.brk[0], 2.2);
  EXPECT_EQ(c.brk[1], 2.7);
  ExpectPlainCut(s, c, "one segment");
}

TEST_F(BoundedCopyCase, StartJustAfterABreakSnapsOntoIt) {
  const FreeShape s = bctest::OpenC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 1.0 + 1e-9, 1.5, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  ASSERT_EQ(c.nsgm, 1);
  EXPECT_EQ(c.brk[0], 1.0);
  ExpectPlainCut(s, c, "snapped start");
}

TEST_F(BoundedCopyCase, TinyStartIsTakenUpByTheNextSegment) {
  const FreeShape s = bctest::OpenC1();
  YCrv* src = Free(s);
  const double tol0 = 0.05;
  const double t1 = ParamAtChord(s, tol0 / 2);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, t1, 3.5, tol0, &out), 0);
  const Copy c = bctest::Read(out);
  EXPECT_EQ(c.nsgm, 3);  // one fewer than the four segments covered
  EXPECT_NEAR(c.brk[0], t1, 1e-15);
  EXPECT_EQ(c.brk[1], 2.0);
  ExpectNearV(bctest::CopyPoint(c, c.brk[0]), bctest::ShapePoint(s, t1), 1e-12, "start point");
  for (int i = 0; i <= 50; ++i) {
    const double t = c.brk[0] + (c.brk[1] - c.brk[0]) * i / 50;
    EXPECT_LT(bctest::DistToShape(s, bctest::CopyPoint(c, t), 0.0, 4.0), tol0) << t;
  }
  // The rest is the source unchanged.
  for (double t : {2.0, 2.5, 3.0, 3.25, 3.5}) {
    ExpectNearV(bctest::CopyPoint(c, t), bctest::ShapePoint(s, t), 1e-12, "unchanged part");
  }
}

TEST_F(BoundedCopyCase, TinyStartAtAKinkMovesTheStartOfItsSegment) {
  // Legs 1 and 2 at the junction for equal parameter lengths: the first
  // segment's length halves, t1 keeps its place in it.
  const FreeShape s = bctest::OpenKinked();
  YCrv* src = Free(s);
  const double tol0 = 0.05;
  const double t1 = ParamAtChord(s, tol0 / 2);
  korvan_test::WriteFile("snapctrl", "SNAP ON\n66104\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  YCrv* out = nullptr;
  const int st = D5(src, t1, 3.5, tol0, &out);
  BdgFrmTrm();
  ASSERT_EQ(st, 0);
  const std::string snap = korvan_test::ReadFile("snapout");
  EXPECT_NE(snap.find("---Ｃ１不連続なのでｔ１変更"), std::string::npos) << snap;
  EXPECT_NE(snap.find("---nseg 微小＋ｊ１"), std::string::npos);
  const Copy c = bctest::Read(out);
  EXPECT_NEAR(c.brk[0], 1.0 - 0.5 * (1.0 - t1), 1e-12);
  ExpectNearV(bctest::CopyPoint(c, c.brk[0]), bctest::ShapePoint(s, t1), 1e-12, "start point");
  // The source itself is unchanged.
  const YCrvExp* e = src->bcrv_p->crv_exp_p;
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(e->bspl_ary_p->brk_p[i], s.brk[i]);
}

TEST_F(BoundedCopyCase, PeriodicRangeAcrossTheSeamKeepsIncreasingBreaks) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 3.5, 4.5, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  ASSERT_EQ(c.nsgm, 2);
  EXPECT_EQ(c.brk[0], 3.5);
  EXPECT_EQ(c.brk[1], 4.0);
  EXPECT_EQ(c.brk[2], 4.5);
  ExpectPlainCut(s, c, "across the seam");
}

TEST_F(BoundedCopyCase, PeriodicRangeFarFromTheBasePeriodKeepsTheCallersParameters) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 9.25, 11.5, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  EXPECT_EQ(c.brk.front(), 9.25);
  EXPECT_NEAR(c.brk.back(), 11.5, 1e-12);
  ExpectPlainCut(s, c, "shifted range");
}

TEST_F(BoundedCopyCase, WholePeriodFromInsideASegmentIsClosed) {
  const FreeShape s = bctest::PeriodicC1();
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 1.5, 5.5, 0.01, &out), 0);
  const Copy c = bctest::Read(out);
  EXPECT_EQ(c.form, YPERIODIC);
  EXPECT_EQ(c.nsgm, 5);
  EXPECT_EQ(c.brk.front(), 1.5);
  EXPECT_NEAR(c.brk.back(), 5.5, 1e-12);
  ExpectPlainCut(s, c, "whole period");
}

TEST_F(BoundedCopyCase, OneWholeSegmentOfAOneSegmentPeriodicCurve) {
  // Break values that end exactly one period after the start are kept. The
  // copy's only chord joins its start to itself: the short-copy warning.
  FreeShape s;
  s.m = 3;
  s.unimlt = 3;
  s.form = YPERIODIC;
  s.brk = {0.0, 1.0};
  s.cp = {0, 0, 0, 1, 1, 0, 2, 1, 0, 0, 0, 0};
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  ASSERT_EQ(D5(src, 0.0, 1.0, 0.01, &out), 3);
  const Copy c = bctest::Read(out);
  ASSERT_EQ(c.nsgm, 1);
  EXPECT_EQ(c.brk[0], 0.0);
  EXPECT_EQ(c.brk[1], 1.0);
}

TEST_F(BoundedCopyCase, VeryShortCopyIsReturnedWithItsWarning) {
  FreeShape s = bctest::OpenC1();
  for (double& v : s.cp) v *= 0.01;
  YCrv* src = Free(s);
  YCrv* out = nullptr;
  EXPECT_EQ(D5(src, 0.0, 4.0, 0.5, &out), 3);
  EXPECT_NE(out, nullptr);
}

TEST_F(BoundedCopyCase, TwoTinyEndsWithoutLengthFail) {
  const FreeShape s = bctest::OpenC1();
  YCrv* src = Free(s);
  YCrv* out = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(D5(src, 1.0 - 1e-3, 1.0 + 1e-3, 0.05, &out), -4);
  EXPECT_EQ(out, nullptr);
}

TEST_F(BoundedCopyCase, TwoTinyEndsKeepTheLargerPart) {
  const FreeShape s = bctest::OpenC1();
  YCrv* src = Free(s);
  const double tol0 = 0.05;
  const double before = ParamAtChord(s, 0.6 * tol0);
  // The mirrored parameter after the break with a chord of 0.5 tol0.
  const V3 j = bctest::ShapePoint(s, 1.0);
  double lo = 1.0, hi = 2.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (bctest::Dist(bctest::ShapePoint(s, mid), j) > 0.5 * tol0 ? hi : lo) = mid;
  }
  const double after = 0.5 * (lo + hi);
  korvan_test::WriteFile("snapctrl", "SNAP ON\n66104\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  YCrv* out = nullptr;
  const int st = D5(src, before, after, tol0, &out);
  BdgFrmTrm();
  ASSERT_EQ(st, 0);
  const std::string snap = korvan_test::ReadFile("snapout");
  EXPECT_NE(snap.find("---2seg 微小＋微小 = 十分"), std::string::npos) << snap;
  EXPECT_NE(snap.find("--- 外挿延長＋局所変形 変位量："), std::string::npos);
  const Copy c = bctest::Read(out);
  ASSERT_EQ(c.nsgm, 1);
  EXPECT_EQ(c.brk[0], before);
  EXPECT_EQ(c.brk[1], after);
  ExpectNearV(bctest::CopyPoint(c, before), bctest::ShapePoint(s, before), 1e-12, "start");
  ExpectNearV(bctest::CopyPoint(c, after), bctest::ShapePoint(s, after), 1e-12, "end");
  EXPECT_GT(bctest::SegChord(c, 0), tol0);
  // Both tiny parts together within the tolerance: nothing is left.
  YCrv* none = reinterpret_cast<YCrv*>(1);
  EXPECT_EQ(D5(src, ParamAtChord(s, 0.3 * tol0), 1.0 + 1e-3, tol0, &none), -4);
  EXPECT_EQ(none, nullptr);
}

// Random ranges from a fixed seed: every reshaped copy starts and ends on
// the source, stays within the tolerance of it and has no end segment
// within the tolerance.
struct RandomCase {
  const char* name;
  FreeShape (*make)();
};

class ReshapedCopies : public BoundedCopyCase, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(ReshapedCopies, NoTinyEndAndTheShapeOfTheSource) {
  const FreeShape s = GetParam().make();
  const bool periodic = s.form == YPERIODIC;
  YCrv* src = Free(s);
  const double tol0 = 0.05;
  korvan_test::WriteFile("snapctrl", "SNAP ON\n66104\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int made = 0;
  // Ends just before or after a break (parts of up to about one tolerance
  // of chord), or anywhere.
  auto near = [&](int b) { return b + (unit(rng) < 0.5 ? -1.0 : 1.0) * 0.017 * unit(rng); };
  std::uniform_int_distribution<int> inner(1, 3), later(1, 7);
  for (int trial = 0; trial < 80; ++trial) {
    const int mode = trial % 4;  // 0 both ends near breaks, 1 the start, 2 the end, 3 neither
    const int b1 = inner(rng);
    const double t1 = mode <= 1 ? near(b1) : unit(rng) * 3.0;
    double t2;
    if (mode == 0 || mode == 2) {
      t2 = near(periodic ? b1 + later(rng) % 5 : inner(rng));
    } else {
      t2 = t1 + 0.3 + unit(rng) * (periodic ? 3.6 : 4.0);
    }
    if (!periodic) t2 = std::min(t2, 4.0);
    if (t2 - t1 < 0.02) continue;
    const double lo = std::min(t1, t2);
    // A periodic range longer than one period is cut to one (status 1).
    const bool over = periodic && std::fabs(t2 - t1) > 4.0 + 1e-8;
    const double hi = over ? lo + 4.0 : std::max(t1, t2);
    YCrv* out = nullptr;
    const int st = D5(src, t1, t2, tol0, &out);
    if (st == -4) {
      // Only a range whose ends lie within the tolerance of each other.
      EXPECT_LE(bctest::Dist(bctest::ShapePoint(s, t1), bctest::ShapePoint(s, t2)), tol0);
      continue;
    }
    const std::string what = std::string(GetParam().name) + " range " + std::to_string(lo) +
                             " .. " + std::to_string(hi);
    ASSERT_EQ(st, over ? 1 : 0) << what;
    ++made;
    const Copy c = bctest::Read(out);
    for (int k = 0; k < c.nsgm; ++k) ASSERT_LT(c.brk[k], c.brk[k + 1]) << what;
    // A copy whose ends meet within the tolerance is made closed, its last
    // point put onto its first.
    const double end_tol = c.form == YCLOSE ? tol0 : 1e-9;
    ExpectNearV(bctest::CopyPoint(c, c.brk.front()), bctest::ShapePoint(s, lo), 1e-9,
                what + " start");
    ExpectNearV(bctest::CopyPoint(c, c.brk.back()), bctest::ShapePoint(s, hi), end_tol,
                what + " end");
    EXPECT_GT(bctest::SegChord(c, 0), tol0) << what;
    EXPECT_GT(bctest::SegChord(c, c.nsgm - 1), tol0) << what;
    for (int k = 0; k < c.nsgm; ++k) {
      for (double u : {0.25, 0.5, 0.75}) {
        const double t = c.brk[k] + u * (c.brk[k + 1] - c.brk[k]);
        EXPECT_LT(bctest::DistToShape(s, bctest::CopyPoint(c, t), lo - 0.5, hi + 0.5), tol0)
            << what << " segment " << k;
      }
    }
  }
  EXPECT_GT(made, 30);
  BdgFrmTrm();
  const std::string snap = korvan_test::ReadFile("snapout");
  // The cases reached both kinds of reshaped ends.
  EXPECT_NE(snap.find("---nseg 微小＋ｊ１"), std::string::npos);
  EXPECT_NE(snap.find("---nseg ｊ２＋微小"), std::string::npos);
  EXPECT_TRUE(snap.find("---2seg 微小＋十分") != std::string::npos ||
              snap.find("---2seg 十分＋微小") != std::string::npos);
  if (std::string(GetParam().name) == "OpenKinked") {
    EXPECT_NE(snap.find("--- 最適移動 変位量："), std::string::npos);
    EXPECT_NE(snap.find("---Ｃ１不連続なのでｔ１変更"), std::string::npos);
    EXPECT_NE(snap.find("---Ｃ１不連続なのでｔ２変更"), std::string::npos);
  }
  if (std::string(GetParam().name) == "PeriodicKinked") {
    EXPECT_NE(snap.find("---Ｃ１不連続なのでｔ１・ｔ２変更"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReshapedCopies,
                         ::testing::Values(RandomCase{"OpenC1", bctest::OpenC1},
                                           RandomCase{"OpenKinked", bctest::OpenKinked},
                                           RandomCase{"PeriodicC1", bctest::PeriodicC1},
                                           RandomCase{"PeriodicKinked", bctest::PeriodicKinked}),
                         [](const ::testing::TestParamInfo<RandomCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
