// The 2D bounded line against lines, circles, ellipses and Bezier-segmented
// free curves: crossings checked against closed forms and against a dense
// sampling of the curve refined by bisection, the folding of periodic
// parameters, the statuses of the dispatcher and the capacity max_num.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::k2Pi;
using ctest::kPi;

class RayTest : public XccTest {};

struct Hits {
  int nt = -1;
  double t1[32], t2[32], uv[96];
  Hits() {
    for (double& v : t1) v = -777.0;
    for (double& v : t2) v = -777.0;
    for (double& v : uv) v = -777.0;
  }
};

TEST(RayFoldTest, FoldsIntoThePeriodicRange) {
  struct Case {
    const char* name;
    double t, ts, te;
    int result;
    double out;
  } cases[] = {
      {"below a whole turn", -0.1, 0.0, k2Pi, 1, k2Pi - 0.1},
      {"below a short range", -0.1, 0.0, 1.0, 0, -0.1},
      {"above a whole turn", 7.0, 0.0, k2Pi, 1, 7.0 - k2Pi},
      {"inside", 0.5, 0.0, 1.0, 1, 0.5},
      {"several turns below", -0.2 - 3 * k2Pi, 0.0, k2Pi, 1, k2Pi - 0.2},
      {"in the gap above", 2.0 + k2Pi, 0.0, 1.0, 0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double out = 0.0;
    EXPECT_EQ(yxccRn(c.t, c.ts, c.te, k2Pi, &out), c.result);
    EXPECT_NEAR(out, c.out, 1e-12);
  }
}

TEST_F(RayTest, LineCurveAgainstTheClosedForm) {
  std::mt19937 rng(1201);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  for (int i = 0; i < 200; ++i) {
    const double a = u(rng), b = u(rng);
    double origin[2] = {u(rng), u(rng)}, direc[2] = {std::cos(a), std::sin(a)};
    double org[2] = {u(rng), u(rng)}, drc[2] = {std::cos(b), std::sin(b)};
    const double lb = -1.0, ub = 2.0, ts = -1.5, te = 1.0, ptol = 1e-3;
    Hits h;
    yxccR11(origin, direc, lb, ub, org, drc, ts, te, ptol, &h.nt, h.t1, h.t2, h.uv);
    // Solve origin + s direc = org + t drc by Cramer's rule.
    const double det = direc[0] * (-drc[1]) - direc[1] * (-drc[0]);
    const double rx = org[0] - origin[0], ry = org[1] - origin[1];
    const double s = (rx * (-drc[1]) - ry * (-drc[0])) / det;
    const double t = (direc[0] * ry - direc[1] * rx) / det;
    const bool expect = std::fabs(det) > 1e-9 && t > ts - ptol + 1e-9 && t < te + ptol - 1e-9 &&
                        s >= lb - ptol + 1e-9 && s <= ub + ptol - 1e-9;
    const bool clear = t < ts - ptol - 1e-9 || t > te + ptol + 1e-9 || s < lb - ptol - 1e-9 ||
                       s > ub + ptol + 1e-9;
    if (expect) {
      ASSERT_EQ(h.nt, 1);
      EXPECT_NEAR(h.t1[0], s, 1e-9);
      EXPECT_NEAR(h.t2[0], t, 1e-9);
      EXPECT_NEAR(h.uv[0], org[0] + t * drc[0], 1e-9);
      EXPECT_NEAR(h.uv[1], org[1] + t * drc[1], 1e-9);
      EXPECT_EQ(h.uv[2], -777.0) << "the third double of a crossing is not written";
    } else if (clear) {
      EXPECT_EQ(h.nt, 0);
    }
  }
}

TEST_F(RayTest, LineCurveEdges) {
  double origin[2] = {0, 0}, direc[2] = {1, 0};
  struct Case {
    const char* name;
    double org[2], drc[2];
    double ts, te, ptol;
    int nt;
  } cases[] = {
      {"parallel apart", {0, 1}, {1, 0}, -5, 5, 0, 0},
      {"parallel on the line", {0, 0}, {1, 0}, -5, 5, 0, 0},
      {"crossing inside", {1, -1}, {0, 1}, 0, 2, 0, 1},
      {"side value exactly zero at the widened end", {1, -1}, {0, 1}, 1.5, 3, 0.5, 0},
      {"inside the margin beyond the start", {1, -1}, {0, 1}, 1.2, 3, 0.5, 1},
      {"inside the margin beyond the end", {1, -1}, {0, 1}, -3, 0.8, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hits h;
    double org[2] = {c.org[0], c.org[1]}, drc[2] = {c.drc[0], c.drc[1]};
    yxccR11(origin, direc, 0.0, 5.0, org, drc, c.ts, c.te, c.ptol, &h.nt, h.t1, h.t2, h.uv);
    EXPECT_EQ(h.nt, c.nt);
  }
}

TEST_F(RayTest, CircleThroughTheCentreAndTangent) {
  // A line through the centre of a unit circle.
  YCrv* circle = Circle(2, {0, 0, 0}, 1.0);
  double origin[2] = {-2, 0}, direc[2] = {1, 0};
  Hits h;
  ASSERT_EQ(yxcc00P1(origin, direc, 0.0, 10.0, circle, 100, 0.0, &h.nt, h.t1, h.t2, h.uv), 0);
  ASSERT_EQ(h.nt, 2);
  EXPECT_NEAR(h.t1[0], 1.0, 1e-15);
  EXPECT_NEAR(h.t1[1], 3.0, 1e-15);
  EXPECT_NEAR(h.t2[0], kPi, 1e-15);
  EXPECT_NEAR(h.t2[1], 0.0, 1e-15);
  EXPECT_NEAR(h.uv[3], 1.0, 1e-15);

  // At a distance of exactly the radius: one crossing; farther: none.
  double o2[2] = {-2, 1};
  Hits t;
  ASSERT_EQ(yxcc00P1(o2, direc, 0.0, 10.0, circle, 100, 0.0, &t.nt, t.t1, t.t2, t.uv), 0);
  ASSERT_EQ(t.nt, 1);
  EXPECT_NEAR(t.t1[0], 2.0, 1e-15);
  EXPECT_NEAR(t.t2[0], kPi / 2, 1e-15);
  double o3[2] = {-2, std::nextafter(1.0, 2.0)};
  Hits n;
  ASSERT_EQ(yxcc00P1(o3, direc, 0.0, 10.0, circle, 100, 0.0, &n.nt, n.t1, n.t2, n.uv), 0);
  EXPECT_EQ(n.nt, 0);
}

TEST_F(RayTest, ArcRangeAndAnglesAgainstClosedForms) {
  // An arc from -0.5 to 0.5 radians of a circle about (1, 2) of radius 2.
  YCrv* arc = Arc(2, {1, 2, 0}, 2.0, -0.5, 0.5);
  for (double angle : {0.3, 2.0, -0.45, 0.55}) {
    SCOPED_TRACE(angle);
    // A ray from the centre through the point at that angle.
    double origin[2] = {1, 2}, direc[2] = {std::cos(angle), std::sin(angle)};
    Hits h;
    ASSERT_EQ(yxcc00P1(origin, direc, 0.0, 5.0, arc, 100, 0.0, &h.nt, h.t1, h.t2, h.uv), 0);
    if (std::fabs(angle) <= 0.5) {
      ASSERT_EQ(h.nt, 1);
      EXPECT_NEAR(h.t2[0], angle, 1e-14);
      EXPECT_NEAR(h.t1[0], 2.0, 1e-14);
    } else {
      EXPECT_EQ(h.nt, 0);
    }
  }
}

TEST_F(RayTest, EllipseCrossingsLieOnBothFigures) {
  // Ellipse about c with radii a, b along a rotated frame.
  const double c[2] = {0.5, -1.0}, a = 3.0, b = 1.25, phi = 0.4;
  double x[2] = {std::cos(phi), std::sin(phi)}, y[2] = {-std::sin(phi), std::cos(phi)};
  std::mt19937 rng(1202);
  std::uniform_real_distribution<double> u(-4.0, 4.0), ang(0.0, k2Pi);
  int seen = 0;
  for (int i = 0; i < 300; ++i) {
    const double th = ang(rng);
    double origin[2] = {u(rng), u(rng)}, direc[2] = {std::cos(th), std::sin(th)};
    Hits h;
    double cc[2] = {c[0], c[1]};
    yxccR13(origin, direc, -10.0, 10.0, cc, a, b, x, y, 0.0, k2Pi, 0.0, &h.nt, h.t1, h.t2,
            h.uv);
    // Reference: the line in the ellipse's frame gives a quadratic in s.
    const double px = origin[0] - c[0], py = origin[1] - c[1];
    const double p0 = (px * x[0] + py * x[1]) / a, q0 = (px * y[0] + py * y[1]) / b;
    const double p1 = (direc[0] * x[0] + direc[1] * x[1]) / a;
    const double q1 = (direc[0] * y[0] + direc[1] * y[1]) / b;
    const double A = p1 * p1 + q1 * q1, B = 2 * (p0 * p1 + q0 * q1), C = p0 * p0 + q0 * q0 - 1;
    const double D = B * B - 4 * A * C;
    if (D < -1e-9) {
      EXPECT_EQ(h.nt, 0);
      continue;
    }
    if (D < 1e-9) continue;  // near tangency
    ASSERT_EQ(h.nt, 2);
    ++seen;
    const double s1 = (-B - std::sqrt(D)) / (2 * A), s2 = (-B + std::sqrt(D)) / (2 * A);
    EXPECT_NEAR(h.t1[0], s1, 1e-9);
    EXPECT_NEAR(h.t1[1], s2, 1e-9);
    for (int k = 0; k < 2; ++k) {
      const double t = h.t2[k];
      EXPECT_GE(t, 0.0);
      EXPECT_LE(t, k2Pi);
      const double ex = c[0] + a * std::cos(t) * x[0] + b * std::sin(t) * y[0];
      const double ey = c[1] + a * std::cos(t) * x[1] + b * std::sin(t) * y[1];
      EXPECT_NEAR(h.uv[3 * k], ex, 1e-9);
      EXPECT_NEAR(h.uv[3 * k + 1], ey, 1e-9);
    }
  }
  EXPECT_GT(seen, 50);
}

TEST_F(RayTest, DispatcherStatuses) {
  double origin[2] = {0, 0}, direc[2] = {1, 0};
  YCrv* circle = Circle(2, {3, 0, 0}, 1.0);
  YCrv* space = Circle(3, {3, 0, 0}, 1.0);
  const double cp[] = {1, -1, 0, 2, 3, 0, 3, -3, 0, 4, 1, 0};
  const double brk[] = {0, 1};
  YCrv* cubic = Bezier(2, 3, 1, cp, brk);
  Hits h;
  h.nt = 55;
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, circle, 10, -1e-9, &h.nt, h.t1, h.t2, h.uv), -1);
  EXPECT_EQ(h.nt, 55) << "nt is left as it was";
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, space, 10, 0, &h.nt, h.t1, h.t2, h.uv), -2);
  EXPECT_EQ(h.nt, 55);
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, cubic, -1, 0, &h.nt, h.t1, h.t2, h.uv), -3);
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, cubic, 0, 0, &h.nt, h.t1, h.t2, h.uv), 0);
  EXPECT_EQ(h.nt, 0);
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, cubic, 10, 0, &h.nt, h.t1, h.t2, h.uv), 0);
  EXPECT_EQ(h.nt, 3);
  // A negative max_num is refused only for free curves.
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, circle, -1, 0, &h.nt, h.t1, h.t2, h.uv), 0);
  // Degree 4 and rational curves are not handled.
  const double cp4[] = {1, -1, 0, 2, 1, 0, 3, -1, 0, 4, 1, 0, 5, -1, 0};
  YCrv* quartic = Bezier(2, 4, 1, cp4, brk);
  h.nt = 55;
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, quartic, 10, 0, &h.nt, h.t1, h.t2, h.uv), 1);
  EXPECT_EQ(h.nt, 0);
  quartic->bcrv_p->crv_exp_p->m = 3;
  quartic->bcrv_p->crv_exp_p->rat = YRAT;
  EXPECT_EQ(yxcc00P1(origin, direc, 0, 10, quartic, 10, 0, &h.nt, h.t1, h.t2, h.uv), 1);
  EXPECT_EQ(h.nt, 0);
  quartic->bcrv_p->crv_exp_p->m = 4;
  quartic->bcrv_p->crv_exp_p->rat = YNRAT;
}

TEST_F(RayTest, NothingIsWrittenPastMaxNum) {
  // A circle crossed twice and a cubic crossed three times, with room for
  // one crossing only.
  double origin[2] = {0, 0}, direc[2] = {1, 0};
  YCrv* circle = Circle(2, {3, 0, 0}, 1.0);
  const double cp[] = {1, -1, 0, 2, 3, 0, 3, -3, 0, 4, 1, 0};
  const double brk[] = {0, 1};
  YCrv* cubic = Bezier(2, 3, 1, cp, brk);
  for (YCrv* c : {circle, cubic}) {
    Hits h;
    ASSERT_EQ(yxcc00P1(origin, direc, 0, 10, c, 1, 0, &h.nt, h.t1, h.t2, h.uv), 0);
    EXPECT_EQ(h.nt, 1);
    EXPECT_EQ(h.t1[1], -777.0);
    EXPECT_EQ(h.t2[1], -777.0);
    EXPECT_EQ(h.uv[3], -777.0);
    // The first crossing in order is kept: the smallest line parameter on
    // the circle, the smallest curve parameter on the cubic.
    EXPECT_LT(h.t1[0], 3.0);
  }
  // The free-curve worker writes nothing without room.
  Hits h;
  const double brk2[] = {0, 1};
  double cpw[] = {1, -1, 0, 2, 1, 0, 3, -1, 0, 4, 1, 0};
  yxccR14(origin, direc, 0, 10, 3, 1, const_cast<double*>(brk2), cpw, YOPEN, -1.0, 2.0, 0, 0.0,
          &h.nt, h.t1, h.t2, h.uv);
  EXPECT_EQ(h.nt, 0);
  EXPECT_EQ(h.t1[0], -777.0);
}

// Crossings of the line y = 0 with a Bezier-segmented plane curve by dense
// sampling of the curve refined by bisection: (line parameter x, base
// parameter) pairs, in increasing base parameter.
std::vector<std::pair<double, double>> SampledCrossings(const YCrv* c, double t0, double t1) {
  std::vector<std::pair<double, double>> out;
  const int n = 20000;
  auto at = [&](double t) { return ctest::At(c, t); };
  double ta = t0;
  ctest::V3 pa = at(ta);
  for (int i = 1; i <= n; ++i) {
    const double tb = t0 + (t1 - t0) * i / n;
    const ctest::V3 pb = at(tb);
    if ((pa[1] < 0.0) != (pb[1] < 0.0)) {
      double lo = ta, hi = tb;
      const bool neg = pa[1] < 0.0;
      for (int k = 0; k < 70; ++k) {
        const double m = 0.5 * (lo + hi);
        if ((at(m)[1] < 0.0) == neg) lo = m; else hi = m;
      }
      const double r = 0.5 * (lo + hi);
      out.push_back({at(r)[0], r});
    }
    ta = tb;
    pa = pb;
  }
  return out;
}

TEST_F(RayTest, BezierCurvesAgainstSampling) {
  std::mt19937 rng(1211);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double origin[2] = {-10, 0}, direc[2] = {1, 0};
  size_t total = 0;
  for (int deg = 1; deg <= 3; ++deg) {
    for (int trial = 0; trial < 6; ++trial) {
      SCOPED_TRACE(testing::Message() << "degree " << deg << " trial " << trial);
      const int nsgm = 4;
      std::vector<double> cp, brk;
      for (int i = 0; i <= nsgm * deg; ++i) {
        cp.push_back(0.6 * i + 0.3 * u(rng));
        cp.push_back(u(rng));
        cp.push_back(0.0);
      }
      for (int i = 0; i <= nsgm; ++i) brk.push_back(1.5 * i + (i > 0 ? 0.2 * u(rng) : 0.0));
      YCrv* c = Bezier(2, deg, nsgm, cp.data(), brk.data());
      const auto ref = SampledCrossings(c, brk.front(), brk.back());
      total += ref.size();
      Hits h;
      ASSERT_EQ(yxcc00P1(origin, direc, 0.0, 100.0, c, 30, 0.0, &h.nt, h.t1, h.t2, h.uv), 0);
      ASSERT_EQ(h.nt, static_cast<int>(ref.size()));
      for (int k = 0; k < h.nt; ++k) {
        EXPECT_NEAR(h.t2[k], ref[k].second, 1e-8);
        EXPECT_NEAR(h.t1[k], ref[k].first + 10.0, 1e-8);
        EXPECT_NEAR(h.uv[3 * k], ref[k].first, 1e-8);
        EXPECT_NEAR(h.uv[3 * k + 1], 0.0, 1e-12);
      }
    }
  }
  EXPECT_GT(total, 30u);
}

TEST_F(RayTest, BezierSegmentEdges) {
  double origin[2] = {0, 0}, direc[2] = {1, 0};
  // A straight cubic across the line: one crossing at its middle.
  {
    double cp[] = {1, -3, 0, 1, -1, 0, 1, 1, 0, 1, 3, 0};
    double brk[] = {0, 2};
    Hits h;
    yxccR14(origin, direc, 0, 5, 3, 1, brk, cp, YOPEN, 0, 2, 10, 0, &h.nt, h.t1, h.t2, h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_NEAR(h.t1[0], 1.0, 1e-12);
    EXPECT_NEAR(h.t2[0], 1.0, 1e-12);
  }
  // Control points all on one side: none, even where the curve comes near.
  {
    double cp[] = {0, 1e-9, 0, 1, 1, 0, 2, 1e-9, 0};
    double brk[] = {0, 1};
    Hits h;
    yxccR14(origin, direc, 0, 5, 2, 1, brk, cp, YOPEN, 0, 1, 10, 0, &h.nt, h.t1, h.t2, h.uv);
    EXPECT_EQ(h.nt, 0);
  }
  // A crossing exactly at a shared break is reported once.
  {
    double cp[] = {0, -1, 0, 1, 0, 0, 2, 1, 0};
    double brk[] = {0, 1, 2};
    Hits h;
    yxccR14(origin, direc, 0, 5, 1, 2, brk, cp, YOPEN, 0, 2, 10, 0, &h.nt, h.t1, h.t2, h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_EQ(h.t2[0], 1.0);
    EXPECT_EQ(h.t1[0], 1.0);
  }
  // An open curve whose range reaches ptol before its start: the tangent
  // extension meets the line before the curve begins.
  {
    double cp[] = {0, 0.05, 0, 1, 1.05, 0};  // y = x + 0.05; meets y = 0 at x = -0.05
    double brk[] = {0, 1};
    Hits h;
    yxccR14(origin, direc, -1, 5, 1, 1, brk, cp, YOPEN, 0, 1, 10, 0.1, &h.nt, h.t1, h.t2,
            h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_NEAR(h.t1[0], -0.05, 1e-12);
    EXPECT_NEAR(h.t2[0], -0.05, 1e-12);
    // Without the reach there is nothing.
    Hits n;
    yxccR14(origin, direc, -1, 5, 1, 1, brk, cp, YOPEN, 0, 1, 10, 0.01, &n.nt, n.t1, n.t2,
            n.uv);
    EXPECT_EQ(n.nt, 0);
  }
  // An end point on the line found as the last root is not reported again
  // by the end extension.
  {
    double cp[] = {0, 1, 0, 1, 0.5, 0, 2, 0, 0};
    double brk[] = {0, 1};
    Hits h;
    yxccR14(origin, direc, -1, 5, 2, 1, brk, cp, YOPEN, 0, 1, 10, 0.1, &h.nt, h.t1, h.t2,
            h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_EQ(h.t2[0], 1.0);
  }
  // A periodic curve with breaks 0..4 and the range 3.5..4.5: a crossing at
  // base parameter 0.2 comes back as 4.2.
  {
    // Four straight segments of a square: (2,-1) (3,0)... chosen so that the
    // first segment crosses y = 0 at 0.2 of its way.
    double cp[] = {1, -0.2, 0, 1, 0.8, 0, -1, 0.8, 0, -1, -0.2, 0, 1, -0.2, 0};
    double brk[] = {0, 1, 2, 3, 4};
    Hits h;
    yxccR14(origin, direc, 0, 5, 1, 4, brk, cp, YPERIODIC, 3.5, 4.5, 10, 0, &h.nt, h.t1, h.t2,
            h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_NEAR(h.t2[0], 4.2, 1e-12);
    EXPECT_NEAR(h.t1[0], 1.0, 1e-12);
  }
  // max_num 1 with three crossings: the one of smallest base parameter.
  {
    double cp[] = {1, -1, 0, 2, 1, 0, 3, -1, 0, 4, 1, 0};
    double brk[] = {0, 1, 2, 3};
    Hits h;
    yxccR14(origin, direc, 0, 5, 1, 3, brk, cp, YOPEN, 0, 3, 1, 0, &h.nt, h.t1, h.t2, h.uv);
    ASSERT_EQ(h.nt, 1);
    EXPECT_NEAR(h.t2[0], 0.5, 1e-12);
    EXPECT_EQ(h.t2[1], -777.0);
  }
}

}  // namespace
