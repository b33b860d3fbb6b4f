// Lines, circles and ellipses as free curves: the checks of both
// converters in their order with their snap messages, failing conversions,
// and the curves made (exact arcs on the circle or ellipse, cubic ones near
// it, the direction of the input or the opposite one). Where a conversion
// service is not in this build, the checks that need its curve are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm_internal.h"
#include "tests/kernel/spline/bounded_copy_support.h"

namespace {

using bctest::V3;
using evaltest::k2Pi;
using evaltest::kPi;

using Converter = int (*)(int, const YCrv*, int, const double*, YCrv**);

double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The frame of the test circles and ellipses: centre C, axes X and Y.
const V3 kC{1, -2, 0.5};
const V3 kX{0.6, 0.8, 0};
const V3 kY{0, 0, 1};
V3 Conic(double a, double b, double t) {
  V3 p;
  for (int k = 0; k < 3; ++k) p[k] = kC[k] + a * std::cos(t) * kX[k] + b * std::sin(t) * kY[k];
  return p;
}
// How far p lies off the ellipse with half axes a, b in the test frame
// (0 on it): the ellipse equation's defect and the distance from its plane.
double OffConic(double a, double b, const V3& p) {
  const V3 d = Sub(p, kC);
  const double x = Dot(d, kX) / a, y = Dot(d, kY) / b;
  const V3 n{0.8, -0.6, 0};
  return std::fabs(std::sqrt(x * x + y * y) - 1.0) * std::fmin(a, b) + std::fabs(Dot(d, n));
}

class ConvertTest : public bctest::BoundedCopyTest {
 protected:
  // Runs a converter and keeps its curve.
  int Run(Converter f, int dim, const YCrv* c, int dir, const double* tol, YCrv** out) {
    ::testing::internal::CaptureStdout();
    *out = reinterpret_cast<YCrv*>(8);
    const int st = f(dim, c, dir, tol, out);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(*out == nullptr, st != 0) << "status " << st;
    Out(*out);
    return st;
  }
  YCrv* CircleArc(double r, int flag, double ts, double te, int dim = 3) {
    return Circle(kC, kX, kY, r, flag, ts, te, dim);
  }
  static V3 Start(const YCrv* c) { return End(c, 0); }
  static V3 End(const YCrv* c, int end = 1) {
    double p[3];
    EXPECT_GE(yvtp00(c, end, p), 0);
    return {p[0], p[1], p[2]};
  }
  // Points of the new curve along its whole break range.
  static std::vector<V3> Samples(const YCrv* c, int n = 40) {
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    const double b0 = e->bspl_ary_p->brk_p[0], bn = e->bspl_ary_p->brk_p[e->nsgm];
    std::vector<V3> v;
    for (int i = 0; i <= n; ++i) v.push_back(evaltest::CurvePoint(c->bcrv_p, b0 + (bn - b0) * i / n));
    return v;
  }
  static constexpr double kTol[2] = {0.001, 0.0017};
};

// ---- Checks ----

struct CheckCase {
  const char* name;
  int kind;  // 0 line YBND, 1 line YALL, 2 line YLBND, 3 circle YBND, 4 plane circle, 5 free
  int dim, dir;
  double tol0, tol1;
  int status;
  const char* line;  // after the converter's name
};

class Checks : public ConvertTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, InTheirOrderWithTheirMessages) {
  const CheckCase& c = GetParam();
  YCrv* crv = nullptr;
  switch (c.kind) {
    case 0: crv = Line(kC, kX, YBND, 0, 1); break;
    case 1: crv = Line(kC, kX, YALL); break;
    case 2: crv = Line(kC, kX, YLBND, 0, 0); break;
    case 3: crv = CircleArc(1, YBND, 0, 1); break;
    case 4: crv = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YBND, 0, 1, 2); break;
    default: crv = Free(bctest::OpenC1()); break;
  }
  const auto before = std::vector<unsigned char>(
      reinterpret_cast<const unsigned char*>(crv),
      reinterpret_cast<const unsigned char*>(crv) + WmSbSizCvC(crv));
  const double tol[2] = {c.tol0, c.tol1};
  for (Converter f : {&yzacM0, &yaac00}) {
    const std::string name = f == &yzacM0 ? "yzacM0" : "yaac00";
    wmtest::SnapCapture cap;
    cap.Start("SNAP ON\n66405\n63001\n");
    YCrv* out = nullptr;
    const int st = Run(f, c.dim, crv, c.dir, tol, &out);
    std::string all;
    for (const std::string& l : cap.Stop()) all += l + "\n";
    EXPECT_EQ(st, c.status) << name;
    EXPECT_EQ(out, nullptr) << name;
    EXPECT_NE(all.find(name + ": " + c.line), std::string::npos) << name << "\n" << all;
  }
  EXPECT_EQ(std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(crv),
                                       reinterpret_cast<const unsigned char*>(crv) +
                                           WmSbSizCvC(crv)),
            before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    ::testing::Values(
        CheckCase{"FreeCurve", 5, 3, 1, 0.01, 0.1, -2, "crv_p ctyp error"},
        CheckCase{"KindBeforeTolerance", 5, 3, 1, 0.0, 0.1, -2, "crv_p ctyp error"},
        CheckCase{"InfiniteLine", 1, 3, 1, 0.01, 0.1, -2, "yvtp01 error"},
        CheckCase{"HalfInfiniteLine", 2, 3, 1, 0.01, 0.1, -2, "yvtp01 error"},
        CheckCase{"DistanceTolerance", 0, 3, 1, 0.0, 0.1, -31, "tol error"},
        CheckCase{"AngleTolerance", 3, 3, 1, 0.01, -0.1, -31, "tol error"},
        CheckCase{"ToleranceBeforeDirection", 3, 3, 7, 0.01, 0.0, -31, "tol error"},
        CheckCase{"Direction", 3, 3, 0, 0.01, 0.1, -3, "dir error"},
        CheckCase{"DirectionBeforeDimension", 0, 4, 3, 0.01, 0.1, -3, "dir error"},
        CheckCase{"Dimension", 3, 1, 1, 0.01, 0.1, -40, "dim error"},
        CheckCase{"PlaneCircleInThreeDimensions", 4, 3, 2, 0.01, 0.1, -40, "bcrv_p_dim error"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Failing conversions ----

TEST_F(ConvertTest, AFailingExactFormFailsTheConversion) {
  struct Case {
    YCrv* crv;
    const char* line;
  };
  const Case cases[] = {
      // More than a turn is no arc.
      {CircleArc(1, YBND, 0, 7), "yzacM0: yzcl01 circle error"},
      {Ellipse(kC, kX, kY, 2, 1, YBND, 0, 7), "yzacM0: yzel01 ellipse error"},
      // No circle of negative radius, no ellipse without a minor axis.
      {CircleArc(-1, YALL, 0, 0), "yzacM0: yzcl00 circle error"},
      {Ellipse(kC, kX, kY, 2, 0, YRALL), "yzacM0: yzel00 ellipse error"},
  };
  for (const Case& c : cases) {
    wmtest::SnapCapture cap;
    cap.Start("SNAP ON\n66405\n");
    YCrv* out = nullptr;
    EXPECT_EQ(Run(&yzacM0, 3, c.crv, 1, kTol, &out), -30) << c.line;
    std::string all;
    for (const std::string& l : cap.Stop()) all += l + "\n";
    EXPECT_NE(all.find(c.line), std::string::npos) << all;
  }
}

// ---- Exact forms (yzacM0) ----

TEST_F(ConvertTest, WholeCircleIsFourExactQuarters) {
  for (double tol0 : {1e-6, 0.1}) {
    const double tol[2] = {tol0, 0.0017};
    YCrv* out = nullptr;
    const int st = Run(&yzacM0, 3, CircleArc(2, YALL, 0, 0), 1, tol, &out);
    ASSERT_EQ(st, 0);
    const YCrvExp* e = out->bcrv_p->crv_exp_p;
    EXPECT_EQ(e->nsgm, 4);
    EXPECT_EQ(e->bspl_ary_p->brk_p[0], 0.0);
    EXPECT_EQ(e->bspl_ary_p->brk_p[4], 1.0);
    for (const V3& p : Samples(out)) EXPECT_LT(OffConic(2, 2, p), 1e-12);
    // It starts at angle 0 and is at a quarter turn a quarter of the way.
    EXPECT_LT(bctest::Dist(evaltest::CurvePoint(out->bcrv_p, 0.0), Conic(2, 2, 0)), 1e-12);
    EXPECT_LT(bctest::Dist(evaltest::CurvePoint(out->bcrv_p, 0.25), Conic(2, 2, kPi / 2)), 1e-12);
    EXPECT_EQ(yicv01(out), 0);
  }
}

struct ArcCase {
  const char* name;
  bool ellipse;
  int flag;
  double ts, te;
  int dir;
  double start_angle, end_angle;  // where the new curve starts and ends
};

class ExactArc : public ConvertTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ExactArc, OnTheCurveInTheAskedDirection) {
  const ArcCase& c = GetParam();
  const double a = 2.0, b = c.ellipse ? 0.5 : 2.0;
  YCrv* src = c.ellipse ? Ellipse(kC, kX, kY, a, b, c.flag, c.ts, c.te)
                        : CircleArc(a, c.flag, c.ts, c.te);
  YCrv* out = nullptr;
  const int st = Run(&yzacM0, 3, src, c.dir, kTol, &out);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(out->ltyp, YFREE);
  EXPECT_EQ(out->bcrv_p->crv_exp_p->rat, YRAT);
  for (const V3& p : Samples(out)) EXPECT_LT(OffConic(a, b, p), 1e-12) << c.name;
  EXPECT_LT(bctest::Dist(Start(out), Conic(a, b, c.start_angle)), 1e-12) << c.name;
  EXPECT_LT(bctest::Dist(End(out), Conic(a, b, c.end_angle)), 1e-12) << c.name;
  // Just after its start the new curve moves towards its end.
  double par[2];
  int kind = 0;
  ASSERT_EQ(yvtp01(out, par, &kind), 0);
  const V3 next = evaltest::CurvePoint(out->bcrv_p, par[0] + 1e-3 * (par[1] - par[0]));
  const double step = c.start_angle < c.end_angle ? 1e-3 : -1e-3;
  EXPECT_LT(bctest::Dist(next, Conic(a, b, c.start_angle + step)),
            bctest::Dist(next, Conic(a, b, c.start_angle - step)))
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactArc,
    ::testing::Values(ArcCase{"CircleArc", false, YBND, 0.3, 2.5, 1, 0.3, 2.5},
                      ArcCase{"CircleArcAgainstIt", false, YBND, 0.3, 2.5, 2, 2.5, 0.3},
                      ArcCase{"ReversedCircleArc", false, YBND, 2.5, 0.3, 1, 2.5, 0.3},
                      ArcCase{"ReversedCircleArcAgainstIt", false, YBND, 2.5, 0.3, 2, 0.3, 2.5},
                      ArcCase{"ReversedWholeCircle", false, YRALL, 0, 0, 1, k2Pi, 0.0},
                      ArcCase{"WholeCircleAgainstIt", false, YALL, 0, 0, 2, k2Pi, 0.0},
                      ArcCase{"EllipseArc", true, YBND, -1.0, 2.0, 1, -1.0, 2.0},
                      ArcCase{"ReversedEllipseArc", true, YBND, 2.0, -1.0, 1, 2.0, -1.0},
                      ArcCase{"WholeEllipse", true, YALL, 0, 0, 1, 0.0, k2Pi}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ConvertTest, SegmentCountFollowsTheTolerance) {
  // An arc of 1 radian on the unit circle: 30-degree segments give 2, 60-degree
  // segments 1.
  struct Case {
    double tol0;
    int nsgm;
  };
  for (const Case& c : {Case{1e-5, 2}, Case{0.01, 1}}) {
    const double tol[2] = {c.tol0, 0.0017};
    YCrv* out = nullptr;
    const int st = Run(&yzacM0, 3, CircleArc(1, YBND, 0.2, 1.2), 1, tol, &out);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(out->bcrv_p->crv_exp_p->nsgm, c.nsgm) << c.tol0;
  }
}

// ---- Lines, and cubic arcs (yaac00) ----

TEST_F(ConvertTest, LineSegmentInEitherDirection) {
  YCrv* line = Line(kC, kX, YBND, 1.0, 3.0);
  for (Converter f : {&yzacM0, &yaac00}) {
    for (int dir : {1, 2}) {
      YCrv* out = nullptr;
      const int st = Run(f, 3, line, dir, kTol, &out);
      ASSERT_EQ(st, 0);
      const V3 p1 = {kC[0] + kX[0], kC[1] + kX[1], kC[2]};
      const V3 p3 = {kC[0] + 3 * kX[0], kC[1] + 3 * kX[1], kC[2]};
      EXPECT_LT(bctest::Dist(Start(out), dir == 1 ? p1 : p3), 1e-12);
      EXPECT_LT(bctest::Dist(End(out), dir == 1 ? p3 : p1), 1e-12);
      EXPECT_EQ(out->bcrv_p->crv_exp_p->nsgm, 1);
      for (const V3& p : Samples(out)) {
        const V3 d = Sub(p, kC);
        EXPECT_NEAR(d[0] * kX[1] - d[1] * kX[0], 0.0, 1e-12);
        EXPECT_NEAR(d[2], 0.0, 1e-12);
      }
    }
  }
}

TEST_F(ConvertTest, CubicArcStaysWithinTheTolerance) {
  struct Case {
    YCrv* crv;
    double a, b, s, e;  // half axes; where the new curve starts and ends
  };
  const Case cases[] = {{CircleArc(2, YBND, 0.3, 2.5), 2, 2, 0.3, 2.5},
                        {CircleArc(2, YBND, 2.5, 0.3), 2, 2, 2.5, 0.3},
                        {Ellipse(kC, kX, kY, 2, 0.5, YBND, -1, 2), 2, 0.5, -1, 2}};
  for (const Case& c : cases) {
    YCrv* out = nullptr;
    const int st = Run(&yaac00, 3, c.crv, 1, kTol, &out);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(out->bcrv_p->crv_exp_p->m, 3);
    EXPECT_EQ(out->bcrv_p->crv_exp_p->rat, YNRAT);
    for (const V3& p : Samples(out, 200)) EXPECT_LT(OffConic(c.a, c.b, p), kTol[0]);
    EXPECT_LT(bctest::Dist(Start(out), Conic(c.a, c.b, c.s)), 1e-12);
    EXPECT_LT(bctest::Dist(End(out), Conic(c.a, c.b, c.e)), 1e-12);
  }
}

}  // namespace
