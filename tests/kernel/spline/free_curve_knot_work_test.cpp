// Splitting, degree elevation and Bezier copies with breaks of free
// curves, checked against a plain de Boor evaluation of the source: the
// shape is kept over the whole range, the new breaks are where they were
// asked for, failures leave the caller's curve as it was, and nothing is
// left in the memory manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/kernel/spline/knot_reference.h"
#include "tests/support/test_dirs.h"

namespace {

using knotref::Ivec;
using knotref::P3;
using knotref::CurveShape;
using knotref::Vec;
using knotref::View;

const double kTol[2] = {0.01, 0.0002617};

CurveShape BezierCubic(Vec brk) {
  CurveShape s;
  s.m = 3;
  s.unimlt = 3;
  s.brk = brk;
  const int n = 3 * (static_cast<int>(brk.size()) - 1) + 1;
  for (int i = 0; i < n; ++i) {
    s.cp.insert(s.cp.end(), {0.7 * i, std::sin(0.9 * i) * 2.0, 0.3 * ((i * 7) % 5) - 0.5});
  }
  return s;
}

CurveShape UniformCubic(Vec brk) {
  CurveShape s;
  s.m = 3;
  s.unimlt = 1;
  s.brk = brk;
  const int n = 3 + static_cast<int>(brk.size()) - 1;
  for (int i = 0; i < n; ++i) {
    s.cp.insert(s.cp.end(), {0.8 * i, std::cos(1.3 * i) * 1.5, 0.2 * ((i * 3) % 4)});
  }
  return s;
}

CurveShape PerBreakCubic() {
  CurveShape s = UniformCubic({0, 1, 2, 3, 4});
  s.unimlt = 0;
  s.mlt = {4, 1, 2, 1, 4};
  s.cp.insert(s.cp.end(), {6.1, -0.4, 0.9});
  return s;
}

// A rational quadratic, 3 segments; homo YES stores the points multiplied.
CurveShape RationalQuadratic(int homo, int unimlt = 1) {
  CurveShape s;
  s.m = 2;
  s.rat = YRAT;
  s.homo = homo;
  s.unimlt = unimlt;
  s.brk = unimlt == 2 ? Vec{0, 1, 2} : Vec{0, 1, 2, 3};
  const int n = unimlt == 2 ? 5 : 5;
  const double w[5] = {1.0, 0.6, 1.7, 0.8, 1.2};
  for (int i = 0; i < n; ++i) {
    const double p[3] = {1.0 * i, 0.5 * ((i * 5) % 3), std::sin(1.1 * i)};
    const double f = homo == YYES ? w[i] : 1.0;
    s.cp.insert(s.cp.end(), {p[0] * f, p[1] * f, p[2] * f, w[i]});
  }
  return s;
}

// A closed periodic cubic of uniform multiplicity 1: nsgm points and the
// first three again.
CurveShape PeriodicCubic(int nsgm) {
  CurveShape s;
  s.m = 3;
  s.form = YPERIODIC;
  s.unimlt = 1;
  for (int i = 0; i <= nsgm; ++i) s.brk.push_back(i);
  Vec base;
  for (int i = 0; i < nsgm; ++i) {
    const double a = 6.283185307179586 * i / nsgm;
    base.insert(base.end(), {2 * std::cos(a), 2 * std::sin(a), 0.3 * (i % 2)});
  }
  s.cp = base;
  for (int i = 0; i < 3; ++i) {
    s.cp.insert(s.cp.end(), base.begin() + 3 * (i % nsgm), base.begin() + 3 * (i % nsgm) + 3);
  }
  return s;
}

// A closed periodic Bezier-segmented cubic (the last point is the first).
CurveShape PeriodicBezierCubic() {
  CurveShape s = BezierCubic({0, 1, 2, 3});
  s.form = YPERIODIC;
  for (int c = 0; c < 3; ++c) s.cp[27 + c] = s.cp[c];
  return s;
}

class FreeKnotWork : public wmtest::WmTest {
 protected:
  YCrv* Make(const CurveShape& s) {
    YCrv* c = knotref::Make(s);
    EXPECT_NE(c, nullptr);
    return c;
  }
  // Frees the curve and checks that nothing of the kernel is left.
  void Done(YCrv* c) {
    EXPECT_EQ(WmFreeCvC(c), 0);
    ExpectNothingLeft();
  }
};

// The point a full-multiplicity break passes through: the control point
// before the break's first knot copy.
P3 PointAtBreak(const View& v, double t) {
  int j = 0;
  while (v.knot[j] != t) ++j;
  const double* p = v.cp.data() + (j - 1) * v.hdim;
  const double w = (v.rat == YRAT && v.homo == YYES) ? p[3] : 1.0;
  return {p[0] / w, p[1] / w, p[2] / w};
}

// ---------------------------------------------------------------------------
// Splitting
// ---------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  CurveShape shape;
  double prm;
  double at;       // the break the split makes or raises
  int nsgm;
  int ncp;
  int unimlt;
};

std::vector<SplitCase> SplitCases() {
  return {
      {"BezierCubicInsideSegment", BezierCubic({0, 1, 2.5}), 0.4, 0.4, 3, 10, 3},
      {"BezierCubicSecondSegment", BezierCubic({0, 1, 2.5}), 2.2, 2.2, 3, 10, 3},
      {"UniformCubicNewBreak", UniformCubic({0, 1, 2, 3, 4}), 2.5, 2.5, 5, 10, 0},
      {"UniformCubicRaisedOfThreeSegments", UniformCubic({0, 1, 2, 3}), 1 + 1e-12, 1.0, 3, 10, 3},
      {"UniformCubicRaisedOfFourSegments", UniformCubic({0, 1, 2, 3, 4}), 2.0, 2.0, 4, 9, 0},
      {"PerBreakRaisedNearBreak", PerBreakCubic(), 2 + 1e-12, 2.0, 4, 9, 0},
      {"RationalCartesian", RationalQuadratic(YNO), 1.5, 1.5, 4, 7, 0},
      {"RationalHomogeneous", RationalQuadratic(YYES), 0.25, 0.25, 4, 7, 0},
      {"PeriodicWrappedOnePeriodOn", PeriodicCubic(4), 4 + 1.5, 1.5, 5, 10, 0},
      {"PeriodicBezierWrappedBack", PeriodicBezierCubic(), 1.5 - 3.0, 1.5, 4, 13, 3},
  };
}

class CurveSplit : public FreeKnotWork, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(CurveSplit, HalvesEvaluateAsTheSource) {
  const SplitCase& c = GetParam();
  YCrv* crv = Make(c.shape);
  const View before = knotref::Read(crv);
  YCrv* handle = crv;
  ASSERT_EQ(ymfc00(&handle, c.prm, kTol), 0);
  ASSERT_NE(handle, crv);
  const View after = knotref::Read(handle);
  EXPECT_EQ(after.nsgm, c.nsgm);
  EXPECT_EQ(after.ncp, c.ncp);
  EXPECT_EQ(after.unimlt, c.unimlt);
  EXPECT_EQ(after.m, before.m);
  EXPECT_EQ(after.rat, before.rat);
  EXPECT_EQ(after.homo, before.homo);
  EXPECT_EQ(after.form, before.form);
  EXPECT_EQ(handle->prm_range_p->range_flag, YALL);
  // The break is there with multiplicity m, and the curve passes through
  // the control point before it.
  EXPECT_EQ(knotref::Count(after.knot, c.at), c.shape.m);
  bool listed = false;
  for (double b : after.brk) listed = listed || b == c.at;
  EXPECT_TRUE(listed);
  const P3 on = knotref::Point(before, c.at), cp = PointAtBreak(after, c.at);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(on[k], cp[k], 1e-12);
  // Both halves: dense samples on either side of the split.
  const double t0 = before.brk.front(), t1 = before.brk.back();
  EXPECT_LT(knotref::MaxGap(before, after, t0, c.at, 200), 1e-12);
  EXPECT_LT(knotref::MaxGap(before, after, c.at, t1, 200), 1e-12);
  // The kernel's own evaluator reads the new curve the same way.
  for (double t : {t0 + 0.1, c.at, 0.5 * (c.at + t1)}) {
    double val[3];
    ASSERT_EQ(yvcv00(handle->bcrv_p, t, 0, val), 0);
    const P3 ref = knotref::Point(before, t);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(val[k], ref[k], 1e-12);
  }
  Done(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveSplit, ::testing::ValuesIn(SplitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeKnotWork, SplitNearABreakReportsTheShortPart) {
  for (const CurveShape& s : {BezierCubic({0, 1, 2.5}), UniformCubic({0, 1, 2, 3, 4})}) {
    YCrv* crv = Make(s);
    const View before = knotref::Read(crv);
    EXPECT_EQ(ymfc00(&crv, 1.0 + 1e-4, kTol), 1);
    EXPECT_LT(knotref::MaxGap(before, knotref::Read(crv), 0.0, before.brk.back(), 200), 1e-12);
    EXPECT_EQ(WmFreeCvC(crv), 0);
  }
  ExpectNothingLeft();
}

TEST_F(FreeKnotWork, SplitBoxKeptOnlyByTheKnotInsertionPath) {
  YCrv* bez = Make(BezierCubic({0, 1, 2.5}));
  YCrv* gen = Make(UniformCubic({0, 1, 2, 3, 4}));
  for (YCrv* c : {bez, gen}) {
    c->box_effect = YEFFECT;
    for (int i = 0; i < 6; ++i) c->box[i] = i - 2.5;
  }
  ASSERT_EQ(ymfc00(&bez, 0.5, kTol), 0);
  ASSERT_EQ(ymfc00(&gen, 0.5, kTol), 0);
  EXPECT_EQ(bez->box_effect, YNEFFECT);
  EXPECT_EQ(gen->box_effect, YEFFECT);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gen->box[i], i - 2.5);
  EXPECT_EQ(WmFreeCvC(bez), 0);
  Done(gen);
}

TEST_F(FreeKnotWork, SplitFailuresLeaveTheCurve) {
  CurveShape full = PerBreakCubic();
  full.mlt = {4, 1, 3, 1, 4};
  full.cp.insert(full.cp.end(), {7, 0, 0});
  struct Fail {
    const char* name;
    CurveShape shape;
    double prm;
    double tol0;
    int status;
  };
  const Fail cases[] = {
      {"tolerance not above 0", UniformCubic({0, 1, 2}), 0.5, 0.0, -2},
      {"outside an open curve", UniformCubic({0, 1, 2}), 2.5, 0.01, -3},
      {"on a break of a Bezier curve", BezierCubic({0, 1, 2.5}), 1.0, 0.01, -4},
      {"on the end of an open curve", UniformCubic({0, 1, 2}), 2.0, 0.01, -4},
      {"on a break of full multiplicity", full, 2.0, 0.01, -4},
  };
  for (const Fail& f : cases) {
    YCrv* crv = Make(f.shape);
    const View before = knotref::Read(crv);
    YCrv* handle = crv;
    const double tol[2] = {f.tol0, 0.001};
    EXPECT_EQ(ymfc00(&handle, f.prm, tol), f.status) << f.name;
    EXPECT_EQ(handle, crv) << f.name;
    EXPECT_EQ(knotref::Read(crv).cp, before.cp) << f.name;
    EXPECT_EQ(WmFreeCvC(crv), 0);
  }
  YCrv* line = WmPAlcLinC(nullptr, 1);
  YCrv* handle = line;
  EXPECT_EQ(ymfc00(&handle, 0.5, kTol), -1);
  EXPECT_EQ(handle, line);
  Done(line);
}

// ---------------------------------------------------------------------------
// Degree elevation
// ---------------------------------------------------------------------------

struct ElevCase {
  const char* name;
  CurveShape shape;
  int d;
  int ncp;
  int unimlt;
  Ivec mlt;  // expected per-break multiplicities when unimlt is 0
};

std::vector<ElevCase> ElevCases() {
  CurveShape plane = BezierCubic({0, 2});
  plane.dim = 2;
  for (int i = 0; i < 4; ++i) plane.cp[3 * i + 2] = 0.0;
  CurveShape single = UniformCubic({0, 1});
  // Quartic with simple knots raised by one: three copies come out of each
  // break and two stay, more removed than kept.
  CurveShape quartic = UniformCubic({0, 1, 2, 3});
  quartic.m = 4;
  quartic.cp.insert(quartic.cp.end(), {5.5, 0.4, -0.3});
  return {
      {"BezierCubicThreeSegmentsToFive", BezierCubic({0, 1, 2, 3}), 5, 16, 5, {}},
      {"OpenCubicSimpleKnotsToFive", UniformCubic({0, 1, 2, 3, 4}), 5, 15, 3, {}},
      {"PerBreakCubicToQuartic", PerBreakCubic(), 4, 12, 0, {5, 2, 3, 2, 5}},
      {"RationalCartesianToCubic", RationalQuadratic(YNO), 3, 8, 2, {}},
      {"RationalHomogeneousToQuartic", RationalQuadratic(YYES), 4, 11, 3, {}},
      {"RationalBezierToCubic", RationalQuadratic(YNO, 2), 3, 7, 3, {}},
      {"PeriodicCubicToQuartic", PeriodicCubic(4), 4, 11, 2, {}},
      {"PeriodicCubicFiveSegmentsToSix", PeriodicCubic(5), 6, 23, 4, {}},
      {"PeriodicBezierCubicToFive", PeriodicBezierCubic(), 5, 16, 5, {}},
      {"SingleSegmentCubicToSix", single, 6, 7, 4, {}},
      {"OpenQuarticSimpleKnotsToFive", quartic, 5, 10, 2, {}},
      {"PlaneBezierCubicToSeven", plane, 7, 8, 7, {}},
  };
}

class DegreeElevation : public FreeKnotWork, public ::testing::WithParamInterface<ElevCase> {};

TEST_P(DegreeElevation, KeepsTheShape) {
  const ElevCase& c = GetParam();
  YCrv* crv = Make(c.shape);
  const View before = knotref::Read(crv);
  YCrv* handle = crv;
  ASSERT_EQ(ymfc01(&handle, c.d), 0);
  ASSERT_NE(handle, crv);
  const View after = knotref::Read(handle);
  EXPECT_EQ(after.m, c.d);
  EXPECT_EQ(after.nsgm, before.nsgm);
  EXPECT_EQ(after.ncp, c.ncp);
  EXPECT_EQ(after.unimlt, c.unimlt);
  if (c.unimlt == 0) {
    EXPECT_EQ(after.mlt, c.mlt);
  }
  EXPECT_EQ(after.rat, before.rat);
  EXPECT_EQ(after.homo, before.homo);
  EXPECT_EQ(after.form, before.form);
  EXPECT_EQ(after.brk, before.brk);
  EXPECT_EQ(handle->bcrv_p->dim, c.shape.dim);
  EXPECT_LT(knotref::MaxGap(before, after, before.brk.front(), before.brk.back(), 400, before.brk),
            1e-12);
  // Interior breaks keep their continuity: multiplicity k becomes k + d - m.
  for (int i = 1; i < before.nsgm; ++i) {
    const int k = before.unimlt > 0 ? before.unimlt : before.mlt[i];
    EXPECT_EQ(knotref::Count(after.knot, before.brk[i]), k + c.d - c.shape.m) << "break " << i;
  }
  if (after.form == YPERIODIC) {
    // The seam keeps its continuity too, and the knots run on with the period.
    const int e0 = c.shape.unimlt;
    EXPECT_EQ(knotref::Count(after.knot, before.brk[0]), e0 + c.d - c.shape.m);
    const double period = before.brk.back() - before.brk.front();
    int g = 0;
    for (int i = 0; i < after.nsgm; ++i) g += after.unimlt > 0 ? after.unimlt : after.mlt[i];
    for (std::size_t i = 0; i + g < after.knot.size(); ++i) {
      EXPECT_NEAR(after.knot[i + g] - after.knot[i], period, 1e-12) << "knot " << i;
    }
  }
  // The kernel's own evaluator agrees.
  for (double t : {before.brk.front() + 0.05, 0.5 * (before.brk.front() + before.brk.back())}) {
    double val[3];
    ASSERT_EQ(yvcv00(handle->bcrv_p, t, 0, val), 0);
    const P3 ref = knotref::Point(before, t);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(val[k], ref[k], 1e-12);
  }
  Done(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, DegreeElevation, ::testing::ValuesIn(ElevCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeKnotWork, ElevationStatusesWithoutChange) {
  YCrv* crv = Make(UniformCubic({0, 1, 2}));
  YCrv* handle = crv;
  EXPECT_EQ(ymfc01(&handle, 3), 1);
  EXPECT_EQ(ymfc01(&handle, 2), 2);
  EXPECT_EQ(handle, crv);
  EXPECT_EQ(WmFreeCvC(crv), 0);
  YCrv* one = Make(PeriodicCubic(1));
  handle = one;
  EXPECT_EQ(ymfc01(&handle, 4), -50);
  EXPECT_EQ(handle, one);
  EXPECT_EQ(WmFreeCvC(one), 0);
  YCrv* line = WmPAlcLinC(nullptr, 1);
  line->ltyp = YLSEG;
  handle = line;
  EXPECT_EQ(ymfc01(&handle, 4), -1);
  EXPECT_EQ(handle, line);
  Done(line);
}

TEST_F(FreeKnotWork, ElevationKeepsAValidBoxOnly) {
  for (const CurveShape& s : {BezierCubic({0, 1}), UniformCubic({0, 1, 2, 3})}) {
    for (int eff : {YEFFECT, YNEFFECT}) {
      YCrv* crv = Make(s);
      crv->box_effect = static_cast<YeEffect>(eff);
      for (int i = 0; i < 6; ++i) crv->box[i] = 1.5 * i;
      ASSERT_EQ(ymfc01(&crv, 5), 0);
      EXPECT_EQ(crv->box_effect, eff);
      if (eff == YEFFECT) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(crv->box[i], 1.5 * i);
      }
      EXPECT_EQ(WmFreeCvC(crv), 0);
    }
  }
  ExpectNothingLeft();
}

// ---------------------------------------------------------------------------
// Bezier-segmented copies with breaks
// ---------------------------------------------------------------------------

TEST_F(FreeKnotWork, BezierCopyOfTheWholeCurve) {
  const CurveShape s = UniformCubic({0, 1, 2, 3, 4});
  YCrv* src = Make(s);
  YCrv* out = nullptr;
  ASSERT_EQ(yzbcM0(src->bcrv_p, 0, 0, 1, kTol, &out), 0);
  const View v = knotref::Read(out);
  EXPECT_EQ(v.brk, s.brk);
  EXPECT_EQ(v.unimlt, 3);
  EXPECT_EQ(v.ncp, 4 * 3 + 1);
  EXPECT_EQ(v.rat, YNRAT);
  EXPECT_EQ(out->prm_range_p->range_flag, YALL);
  EXPECT_LT(knotref::MaxGap(knotref::Read(src), v, 0, 4, 400), 1e-12);
  EXPECT_EQ(WmFreeCvC(out), 0);
  Done(src);
}

struct CopyCase {
  const char* name;
  CurveShape shape;
  double ts, te;
  int status;
  Vec brk;  // the breaks of the copy
};

std::vector<CopyCase> CopyCases() {
  return {
      {"InsideTwoSegments", UniformCubic({0, 1, 2, 3, 4}), 0.5, 2.5, 0, {0, 0.5, 1, 2, 2.5, 3, 4}},
      {"StartSnapsOntoABreak", UniformCubic({0, 1, 2, 3, 4}), 1 + 5e-9, 3.5, 0, {0, 1, 2, 3, 3.5, 4}},
      {"EndOfAnOpenBezierCurve", BezierCubic({0, 1, 2.5}), 0.5, 2.5, 2, {0, 0.5, 1, 2.5}},
      {"EndOnAFullBreak", BezierCubic({0, 1, 2.5}), 1.5, 1.0, 2, {0, 1, 1.5, 2.5}},
      {"PeriodicStartOnePeriodOn", PeriodicCubic(4), 1.5 + 4.0, 3.25, 0, {0, 1, 1.5, 2, 3, 3.25, 4}},
  };
}

class BezierCopy : public FreeKnotWork, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(BezierCopy, BreaksAtBothParametersAndTheSameShape) {
  const CopyCase& c = GetParam();
  YCrv* src = Make(c.shape);
  YCrv* out = nullptr;
  ASSERT_EQ(yzbcM0(src->bcrv_p, c.ts, c.te, 0, kTol, &out), c.status);
  const View v = knotref::Read(out);
  EXPECT_EQ(v.brk, c.brk);
  EXPECT_EQ(v.unimlt, v.m);
  EXPECT_EQ(v.ncp, v.nsgm * v.m + 1);
  EXPECT_EQ(v.form, c.shape.form);
  const View before = knotref::Read(src);
  EXPECT_LT(knotref::MaxGap(before, v, before.brk.front(), before.brk.back(), 400), 1e-12);
  EXPECT_EQ(WmFreeCvC(out), 0);
  Done(src);
}

INSTANTIATE_TEST_SUITE_P(Cases, BezierCopy, ::testing::ValuesIn(CopyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeKnotWork, BezierCopyOfARationalCurveDropsTheWeights) {
  for (int homo : {YNO, YYES}) {
    CurveShape s;
    s.m = 2;
    s.rat = YRAT;
    s.homo = homo;
    s.unimlt = 2;
    s.brk = {0, 1};
    const double f = homo == YYES ? 0.5 : 1.0;
    s.cp = {0, 0, 0, 1, 1 * f, 1 * f, 0, 0.5, 2, 0, 0, 1};
    YCrv* src = Make(s);
    YCrv* out = nullptr;
    ASSERT_EQ(yzbcM0(src->bcrv_p, 0, 0, 1, kTol, &out), 0);
    const View v = knotref::Read(out);
    EXPECT_EQ(v.rat, YNRAT);
    EXPECT_EQ(v.homo, YNO);
    EXPECT_EQ(v.cp, (Vec{0, 0, 0, 1, 1, 0, 2, 0, 0}));
    EXPECT_EQ(WmFreeCvC(out), 0);
    EXPECT_EQ(WmFreeCvC(src), 0);
  }
  // A weight too small to divide by, met after insertion.
  CurveShape tiny = RationalQuadratic(YNO);
  tiny.cp[4 * 2 + 3] = 1e-9;
  YCrv* src = Make(tiny);
  YCrv dummy{};
  YCrv* out = &dummy;
  EXPECT_EQ(yzbcM0(src->bcrv_p, 0, 0, 1, kTol, &out), -9);
  EXPECT_EQ(out, nullptr);
  Done(src);
}

TEST_F(FreeKnotWork, BezierCopyWorkingCopyAndAFailedSplit) {
  YCrv* src = Make(PeriodicCubic(4));
  YCrv* tmp = nullptr;
  // A working copy with both breaks, then released.
  ASSERT_EQ(yzbcM0_00(src->bcrv_p, 0.5, 2.5, kTol, &tmp), 0);
  EXPECT_EQ(knotref::Read(tmp).nsgm, 6);
  EXPECT_EQ(WmFreeCvC(tmp), 0);
  // A break that cannot be made: ts outside an open curve.
  YCrv* open = Make(UniformCubic({0, 1, 2}));
  YCrv* out = nullptr;
  EXPECT_EQ(yzbcM0(open->bcrv_p, 5.0, 1.5, 0, kTol, &out), -9);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(WmFreeCvC(open), 0);
  Done(src);
}

TEST_F(FreeKnotWork, BezierCopyOfABrokenCurveFailsWithoutOverrun) {
  // An interior break of multiplicity m + 1 gives more control points than
  // the Bezier form holds; the copy is refused, nothing is written past.
  CurveShape s = UniformCubic({0, 1, 2});
  s.unimlt = 0;
  s.mlt = {4, 4, 4};
  s.cp.resize(8 * 3);
  for (int i = 0; i < 24; ++i) s.cp[i] = 0.1 * i;
  YCrv* src = Make(s);
  YCrv* out = nullptr;
  EXPECT_EQ(yzbcM0(src->bcrv_p, 0, 0, 1, kTol, &out), -9);
  EXPECT_EQ(out, nullptr);
  Done(src);
}

// Random curves from a fixed seed: degree 2 to 4, 2 to 5 segments, interior
// multiplicities 1 to m, open or closed periodic, rational or not, raised
// by 1 to 3 degrees; and split at a random parameter.
TEST_F(FreeKnotWork, RandomCurvesKeepTheirShape) {
  std::mt19937 gen(20261214);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  std::uniform_real_distribution<double> coord(-3.0, 3.0), weight(0.5, 2.0), step(0.3, 1.5);
  for (int n = 0; n < 40; ++n) {
    CurveShape s;
    s.m = pick(2, 4);
    const int nsgm = pick(2, 5);
    s.unimlt = 0;
    s.brk = {0.0};
    for (int i = 0; i < nsgm; ++i) s.brk.push_back(s.brk.back() + step(gen));
    const bool periodic = n % 3 == 2;
    s.form = periodic ? YPERIODIC : YOPEN;
    const int seam = pick(1, s.m);
    s.mlt.assign(nsgm + 1, periodic ? seam : s.m + 1);
    int ncp = s.m + 1;
    for (int i = 1; i < nsgm; ++i) ncp += s.mlt[i] = pick(1, s.m);
    s.rat = pick(0, 1) == 1 ? YRAT : YNRAT;
    s.homo = pick(0, 1) == 1 ? YYES : YNO;
    for (int i = 0; i < ncp; ++i) {
      const double w = weight(gen), f = (s.rat == YRAT && s.homo == YYES) ? w : 1.0;
      s.cp.insert(s.cp.end(), {coord(gen) * f, coord(gen) * f, coord(gen) * f});
      if (s.rat == YRAT) s.cp.push_back(w);
    }
    if (periodic) {
      // Closed: the points the seam shares are the first ones again.
      const int w = s.rat == YRAT ? 4 : 3, shared = s.m - seam + 1;
      for (int i = 0; i < shared * w; ++i) s.cp[(ncp - shared) * w + i] = s.cp[i];
    }
    const std::string what = "case " + std::to_string(n);
    YCrv* crv = Make(s);
    const View before = knotref::Read(crv);
    const double t1 = s.brk.back();
    YCrv* up = crv;
    const int d = s.m + pick(1, 3);
    ASSERT_EQ(ymfc01(&up, d), 0) << what;
    EXPECT_LT(knotref::MaxGap(before, knotref::Read(up), 0.0, t1, 300, s.brk), 1e-12) << what;
    const double prm = std::uniform_real_distribution<double>(0.05, t1 - 0.05)(gen);
    ASSERT_GE(ymfc00(&up, prm, kTol), 0) << what;
    EXPECT_LT(knotref::MaxGap(before, knotref::Read(up), 0.0, t1, 300, {prm}), 1e-12) << what;
    EXPECT_EQ(WmFreeCvC(up), 0);
  }
  ExpectNothingLeft();
}

TEST_F(FreeKnotWork, TracedOperationsWriteTheirLines) {
  korvan_test::WriteFile("snapctrl", "SNAP ON\n61488\n61507\n60485\n65070\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  YCrv* bez = Make(BezierCubic({0, 1, 2.5}));
  YCrv* h = bez;
  EXPECT_EQ(ymfc00(&h, 1.0, kTol), -4);
  YCrv* one = Make(PeriodicCubic(1));
  h = one;
  EXPECT_EQ(ymfc01(&h, 4), -50);
  YCrv* uni = Make(UniformCubic({0, 1, 2, 3}));
  YCrv* up = uni;
  EXPECT_EQ(ymfc01(&up, 4), 0);
  YCrv* out = nullptr;
  EXPECT_EQ(yzbcM0(bez->bcrv_p, 0.5, 2.5, 0, kTol, &out), 2);
  BdgFrmTrm();
  const std::string text = korvan_test::ReadFile("snapout");
  for (const char* want : {" prm == brk[i] err ", "STATUS = -4 ", "ymfc00(61488)",
                           " 現バージョンは1ｾｸﾞﾒﾝﾄ周期曲線は未サポート ", "STATUS = -50 ",
                           "***** Process [ymfc01_00] *****", "te = brk[i] warn"}) {
    EXPECT_NE(text.find(want), std::string::npos) << want;
  }
  EXPECT_EQ(text.find("STATUS = 2 "), std::string::npos);
  EXPECT_EQ(WmFreeCvC(out), 0);
  EXPECT_EQ(WmFreeCvC(up), 0);
  EXPECT_EQ(WmFreeCvC(one), 0);
  Done(bez);
}

}  // namespace
