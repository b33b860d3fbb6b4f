// Crossings of an iso-parameter line (u = prm or v = prm) with uv boundary
// curves: straight stretches, lines, circles and arcs, ellipses and arcs,
// and free curves. The references are written here: the closed-form
// crossing of a straight stretch, and for curves a dense sampling of the
// fixed coordinate along the curve's range with every sign change refined
// by bisection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

using evaltest::FreeShape;
using evaltest::kPi;

// Parameters t in a..b where g(t) changes sign, by 4000 samples and 200
// bisection steps each.
std::vector<double> SignChanges(const std::function<double(double)>& g, double a, double b) {
  std::vector<double> out;
  const int n = 4000;
  double t0 = a, g0 = g(a);
  for (int i = 1; i <= n; ++i) {
    const double t1 = a + (b - a) * i / n;
    const double g1 = g(t1);
    if ((g0 < 0) != (g1 < 0)) {
      double lo = t0, hi = t1;
      for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        if ((g(mid) < 0) == (g0 < 0)) lo = mid;
        else hi = mid;
      }
      out.push_back(0.5 * (lo + hi));
    }
    t0 = t1;
    g0 = g1;
  }
  return out;
}

// The uv point of a curve at t (its base curve).
std::vector<double> At(const YCrv* c, double t) {
  double v[3] = {0, 0, 0};
  EXPECT_GE(yvcv00(c->bcrv_p, t, 0, v), 0);
  return {v[0], v[1]};
}

// Crossing points of the curve c over ts..te with the iso line, sorted by
// the varying coordinate.
std::vector<std::vector<double>> Reference(const YCrv* c, double ts, double te, int dir,
                                           double prm) {
  std::vector<std::vector<double>> pts;
  for (double t : SignChanges([&](double s) { return At(c, s)[dir] - prm; }, ts, te))
    pts.push_back(At(c, t));
  std::sort(pts.begin(), pts.end(),
            [dir](const auto& p, const auto& q) { return p[1 - dir] < q[1 - dir]; });
  return pts;
}

class IsoLeafTest : public evaltest::EvalTest {};

// A curve's range (flag, ts, te) and an iso line (dir, prm).
struct RangeCase {
  const char* name;
  int flag;
  double ts, te;
  int dir;
  double prm;
};

TEST_F(IsoLeafTest, StraightStretchTakesTheLargerEndOnly) {
  struct Case {
    const char* name;
    double s[2], e[2];
    int dir;
    double prm;
    int num;
    double other;  // the varying coordinate of the crossing
  };
  const Case cases[] = {
      {"inside, u line", {0, 0}, {4, 2}, 0, 1.0, 1, 0.5},
      {"inside, v line", {0, 0}, {4, 2}, 1, 1.5, 1, 3.0},
      {"at the larger end", {0, 0}, {4, 2}, 0, 4.0, 1, 2.0},
      {"at the smaller end", {0, 0}, {4, 2}, 0, 0.0, 0, 0.0},
      {"reversed, at the larger end", {4, 2}, {0, 0}, 0, 4.0, 1, 2.0},
      {"outside", {0, 0}, {4, 2}, 0, 5.0, 0, 0.0},
      {"both ends on the line", {3, 0}, {3, 5}, 0, 3.0, 0, 0.0},
  };
  for (const Case& c : cases) {
    double uv[2] = {9, 9};
    int n = 7;
    ASSERT_EQ(yxccK0(c.s, c.e, c.dir, c.prm, uv, &n), 0) << c.name;
    EXPECT_EQ(n, c.num) << c.name;
    if (n == 1) {
      EXPECT_EQ(uv[c.dir], c.prm) << c.name;
      EXPECT_NEAR(uv[1 - c.dir], c.other, 1e-14) << c.name;
    }
  }
}

TEST_F(IsoLeafTest, LineBoundaryGivesItsParameter) {
  // The line (1, 1) + t (0.6, 0.8) from t = 0 to 5.
  YCrv* l = Line({1, 1, 0}, {0.6, 0.8, 0}, YBND, 0, 5, 2);
  const double s[2] = {1, 1}, e[2] = {4, 5};
  double uv[2];
  double tt = 0;
  int n = 0;
  ASSERT_EQ(yxccK1(l, s, e, 1, 3.0, uv, &tt, &n), 0);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(tt, 2.5, 1e-14);
  EXPECT_NEAR(uv[0], 2.5, 1e-14);
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YALL, 0, 0, 2);
  EXPECT_EQ(yxccK1(c, s, e, 1, 3.0, uv, &tt, &n), -9);
}

// Circles and arcs against the sampled reference: full circles, an arc
// within one quadrant, an arc with both ends in one quadrant going nearly
// all the way round, a clockwise frame and a backward range.
TEST_F(IsoLeafTest, CircleAndArcCrossingsMatchTheSampledOnes) {
  struct Case {
    const char* name;
    double by_sign;  // +1 counterclockwise frame, -1 clockwise
    int flag;
    double ts, te;
    int dir;
    double prm;
  };
  const Case cases[] = {
      {"full circle, u line", 1, YALL, 0, 0, 0, 1.7},
      {"full circle, v line", 1, YALL, 0, 0, 1, 2.9},
      {"full circle, tangent", 1, YALL, 0, 0, 0, 2.5},
      {"arc in one quadrant", 1, YBND, 0.2, 1.2, 0, 1.5},
      {"arc in one quadrant, missed", 1, YBND, 0.2, 0.5, 0, 1.3},
      {"arc round from one quadrant", 1, YBND, 0.3, 0.3 + 2 * kPi - 0.2, 1, 2.5},
      {"arc round, u line", 1, YBND, 0.3, 0.3 + 2 * kPi - 0.2, 0, 1.2},
      {"clockwise frame", -1, YBND, 0.5, 3.5, 0, 0.6},
      {"backward range", 1, YBND, 4.0, 1.0, 1, 2.3},
      {"clockwise, backward", -1, YBND, 5.0, 2.0, 1, 1.1},
  };
  for (const Case& c : cases) {
    const double r = 1.5;
    YCrv* crv = Circle({1, 2, 0}, {1, 0, 0}, {0, c.by_sign, 0}, r, c.flag, c.ts, c.te, 2);
    const double box[4] = {-0.5, 0.5, 2.5, 3.5};
    double uv[2][3];
    double tt[2];
    int n = 0;
    ASSERT_EQ(yxccK2(crv, box, c.dir, c.prm, uv, tt, &n), 0) << c.name;
    double a = c.ts, b = c.te;
    if (c.flag == YALL) a = 0, b = 2 * kPi;
    if (a > b) std::swap(a, b);
    auto want = Reference(crv, a, b, c.dir, c.prm);
    if (std::string(c.name) == "full circle, tangent") {
      // The touching line: two equal candidates at the top of the circle.
      ASSERT_EQ(n, 2) << c.name;
      EXPECT_NEAR(uv[0][1], 2.0, 1e-6) << c.name;
      EXPECT_NEAR(uv[1][1], 2.0, 1e-6) << c.name;
      continue;
    }
    ASSERT_EQ(n, static_cast<int>(want.size())) << c.name;
    std::vector<std::vector<double>> got;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(uv[k][c.dir], c.prm) << c.name;
      EXPECT_EQ(uv[k][2], 0.0) << c.name;
      // The parameter handed out is the crossing's own.
      const auto p = At(crv, tt[k]);
      EXPECT_NEAR(p[0], uv[k][0], 1e-9) << c.name;
      EXPECT_NEAR(p[1], uv[k][1], 1e-9) << c.name;
      got.push_back({uv[k][0], uv[k][1]});
    }
    std::sort(got.begin(), got.end(),
              [&](const auto& p, const auto& q) { return p[1 - c.dir] < q[1 - c.dir]; });
    for (int k = 0; k < n; ++k) EXPECT_NEAR(got[k][1 - c.dir], want[k][1 - c.dir], 1e-9) << c.name;
  }
}

TEST_F(IsoLeafTest, CircleOutsideItsBoxIsNotComputed) {
  YCrv* crv = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YALL, 0, 0, 2);
  // A box narrower than the circle shows what the box test alone decides.
  const double box[4] = {-1, -1, 0.9, 1};
  double uv[2][3];
  double tt[2];
  int n = 5;
  ASSERT_EQ(yxccK2(crv, box, 0, 0.9 + 5e-15, uv, tt, &n), 0);
  EXPECT_EQ(n, 2);  // within 1e-14 of the box: still tested
  ASSERT_EQ(yxccK2(crv, box, 0, 0.9 + 1e-12, uv, tt, &n), 0);
  EXPECT_EQ(n, 0);
  YCrv* l = Line({0, 0, 0}, {1, 0, 0}, YALL, 0, 0, 2);
  EXPECT_EQ(yxccK2(l, box, 0, 0.5, uv, tt, &n), -9);
  EXPECT_EQ(yxccK3(l, box, 0, 0.5, uv, tt, &n), -9);
}

TEST_F(IsoLeafTest, EllipseAndArcCrossingsMatchTheSampledOnes) {
  const RangeCase cases[] = {
      {"full ellipse, u line", YALL, 0, 0, 0, 2.1},
      {"full ellipse, v line", YALL, 0, 0, 1, -0.4},
      {"arc keeps one candidate", YBND, 0.0, 2.0, 1, 0.3},
      {"arc keeps both", YBND, -1.0, 4.0, 0, 0.5},
      {"arc drops both", YBND, 2.0, 3.0, 1, 0.8},
  };
  // A turned frame: the long axis at 30 degrees.
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  for (const RangeCase& c : cases) {
    YCrv* crv = Ellipse({1, 0, 0}, {c30, s30, 0}, {-s30, c30, 0}, 2.0, 1.0, c.flag, c.ts, c.te, 2);
    const double box[4] = {-2, -2, 4, 2};
    double uv[2][3];
    double tt[2];
    int n = 0;
    ASSERT_EQ(yxccK3(crv, box, c.dir, c.prm, uv, tt, &n), 0) << c.name;
    const double a = c.flag == YALL ? 0 : c.ts, b = c.flag == YALL ? 2 * kPi : c.te;
    const auto want = Reference(crv, a, b, c.dir, c.prm);
    ASSERT_EQ(n, static_cast<int>(want.size())) << c.name;
    std::vector<double> got;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(uv[k][c.dir], c.prm) << c.name;
      const auto p = At(crv, tt[k]);
      EXPECT_NEAR(p[1 - c.dir], uv[k][1 - c.dir], 1e-9) << c.name;
      got.push_back(uv[k][1 - c.dir]);
    }
    std::sort(got.begin(), got.end());
    for (int k = 0; k < n; ++k) EXPECT_NEAR(got[k], want[k][1 - c.dir], 1e-9) << c.name;
  }
}

TEST_F(IsoLeafTest, PowerFormAndExtremesOfACubicSegment) {
  const double cp[12] = {0, 0, 0, 1, 3, 0, 2, -2, 0, 3, 1, 0};
  double coef[4];
  ASSERT_EQ(yxccL0_02(3, 1, 0.25, cp, coef), 0);
  for (double t : {0.0, 0.3, 0.77, 1.0}) {
    const double s = 1 - t;
    const double bern = 3 * s * s * t * 3 + 3 * s * t * t * -2 + t * t * t * 1;
    const double pow = ((coef[0] * t + coef[1]) * t + coef[2]) * t + coef[3];
    EXPECT_NEAR(pow, bern - 0.25, 1e-13) << t;
  }
  double ext[2];
  int n = 0;
  ASSERT_EQ(yxccL0_03(3, coef, 10, 12, ext, &n), 0);
  ASSERT_EQ(n, 2);
  // The extremes are where the derivative of the v coordinate vanishes.
  for (int k = 0; k < 2; ++k) {
    const double t = (ext[k] - 10) / 2;
    EXPECT_NEAR((3 * coef[0] * t + 2 * coef[1]) * t + coef[2], 0.0, 1e-12);
  }
  EXPECT_LT(ext[0], ext[1]);
}

// A free uv curve of two cubic Bezier segments that winds across the line
// v = prm: the sweep finds what the sampling finds, and a bounded range
// keeps only the crossings within it.
TEST_F(IsoLeafTest, FreeCurveSweepMatchesTheSampledCrossings) {
  FreeShape f;
  f.dim = 2;
  f.m = 3;
  f.unimlt = 3;
  f.brk = {0, 1, 2};
  f.cp = {0, 0, 0, 1, 3, 0, 2, -2, 0, 3, 1, 0, 4, 4, 0, 5, -3, 0, 6, 2, 0};
  const RangeCase cases[] = {
      {"whole, v line", YALL, 0, 0, 1, 0.4},
      {"whole, u line", YALL, 0, 0, 0, 3.5},
      {"bounded, v line", YBND, 0.3, 1.6, 1, 0.4},
      {"backward, v line", YBND, 1.8, 0.2, 1, -0.1},
      {"missed", YALL, 0, 0, 1, 9.0},
  };
  for (const RangeCase& c : cases) {
    YCrv* crv = Free(f, c.flag, c.ts, c.te);
    YCrv* iso = Line({0, c.prm, 0}, {1, 0, 0}, YALL, 0, 0, 2);
    const double box[4] = {0, -3, 6, 4};
    const double ptol[2] = {1e-6, 1e-6};
    double cb[20][3], cs[20][3], cbtt[20], cstt[20];
    int n = -1;
    ASSERT_EQ(yxccK4(crv, iso, box, c.dir, c.prm, ptol, cb, cs, cbtt, cstt, &n), 0) << c.name;
    double a = c.flag == YALL ? 0 : std::min(c.ts, c.te);
    double b = c.flag == YALL ? 2 : std::max(c.ts, c.te);
    const auto want = Reference(crv, a, b, c.dir, c.prm);
    ASSERT_EQ(n, static_cast<int>(want.size())) << c.name;
    std::vector<double> got;
    for (int k = 0; k < n; ++k) {
      const auto p = At(crv, cbtt[k]);
      EXPECT_NEAR(p[0], cb[k][0], 1e-9) << c.name;
      EXPECT_NEAR(p[1], cb[k][1], 1e-9) << c.name;
      EXPECT_NEAR(cb[k][c.dir], c.prm, 1e-9) << c.name;
      EXPECT_EQ(cs[k][c.dir], c.prm) << c.name;
      EXPECT_EQ(cstt[k], cs[k][1 - c.dir]) << c.name;
      got.push_back(cb[k][1 - c.dir]);
    }
    std::sort(got.begin(), got.end());
    for (int k = 0; k < n; ++k) EXPECT_NEAR(got[k], want[k][1 - c.dir], 1e-9) << c.name;
  }
}

// A rational curve goes to the general intersection with the iso curve's
// uv line; it finds the same crossings.
TEST_F(IsoLeafTest, RationalFreeCurveUsesTheGeneralIntersection) {
  FreeShape f;
  f.dim = 2;
  f.m = 2;
  f.unimlt = 2;
  f.rat = YRAT;
  f.homo = YNO;
  f.brk = {0, 1};
  f.cp = {0, 0, 0, 1, 1, 4, 0, 2, 2, 0, 0, 1};
  YCrv* crv = Free(f, YALL, 0, 0);
  YCrv* iso = Line({0, 1, 0}, {1, 0, 0}, YBND, -1, 5, 2);
  const double box[4] = {0, 0, 4, 4};
  const double ptol[2] = {1e-7, 1e-7};
  double cb[20][3], cs[20][3], cbtt[20], cstt[20];
  int n = -1;
  ASSERT_EQ(yxccK4(crv, iso, box, 1, 1.0, ptol, cb, cs, cbtt, cstt, &n), 0);
  const auto want = Reference(crv, 0, 1, 1, 1.0);
  ASSERT_EQ(n, static_cast<int>(want.size()));
  std::vector<double> got;
  for (int k = 0; k < n; ++k) got.push_back(cb[k][0]);
  std::sort(got.begin(), got.end());
  for (int k = 0; k < n; ++k) EXPECT_NEAR(got[k], want[k][0], 1e-6);
  // Not a free curve, or not in the plane.
  YCrv* l = Line({0, 0, 0}, {1, 0, 0}, YALL, 0, 0, 2);
  EXPECT_EQ(yxccK4(l, iso, box, 1, 1.0, ptol, cb, cs, cbtt, cstt, &n), -9);
  FreeShape g = f;
  g.dim = 3;
  YCrv* c3 = Free(g, YALL, 0, 0);
  EXPECT_EQ(yxccK4(c3, iso, box, 1, 1.0, ptol, cb, cs, cbtt, cstt, &n), -9);
}

// Many wiggles: the sweep stops once fewer than three free places remain.
TEST_F(IsoLeafTest, SweepKeepsRoomForTheNextSegment) {
  FreeShape f;
  f.dim = 2;
  f.m = 1;
  f.unimlt = 1;
  for (int k = 0; k <= 30; ++k) {
    f.brk.push_back(k);
    f.cp.insert(f.cp.end(), {static_cast<double>(k), k % 2 == 0 ? -1.0 : 1.0, 0.0});
  }
  YCrv* crv = Free(f, YALL, 0, 0);
  YCrv* iso = Line({0, 0, 0}, {1, 0, 0}, YALL, 0, 0, 2);
  const double box[4] = {0, -1, 30, 1};
  const double ptol[2] = {1e-6, 1e-6};
  double cb[20][3], cs[20][3], cbtt[20], cstt[20];
  int n = -1;
  ASSERT_EQ(yxccK4(crv, iso, box, 1, 0.0, ptol, cb, cs, cbtt, cstt, &n), 0);
  EXPECT_EQ(n, 18);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(cb[k][0], k + 0.5, 1e-12);
}

// Failure lines go into the snap output of a traced function, never onto
// standard output.
class IsoTraceTest : public korvan_test::SnapCapture<evaltest::EvalTest> {};

TEST_F(IsoTraceTest, FailureLinesGoToTheSnapOutputOnly) {
  YCrv* c = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YALL, 0, 0, 2);
  const double s[2] = {0, 0}, e[2] = {1, 1}, box[4] = {-1, -1, 1, 1}, ptol[2] = {1e-6, 1e-6};
  double uv[2], tt = 0, cb[20][3], cs[20][3], cbtt[20], cstt[20];
  int n = 0;
  Start("80934\n80940");
  testing::internal::CaptureStdout();
  EXPECT_EQ(yxccK1(c, s, e, 0, 0.5, uv, &tt, &n), -9);
  EXPECT_EQ(yxccK4(c, c, box, 0, 0.5, ptol, cb, cs, cbtt, cstt, &n), -9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "yxccK1: input crv_p type error")) << out;
  EXPECT_TRUE(Has(out, "yxccK4: input crv_p type error")) << out;
}

}  // namespace
