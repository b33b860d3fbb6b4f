// Nearest point on whole and bounded free curves (ynpc00) against a
// brute force written here: the curve sampled densely through de Boor's
// triangle (checked against the Cox-de Boor sums of the evaluation tests), every sampled local minimum near the best refined
// by golden-section search. Points are drawn from a fixed seed, half of
// them around an end of the curve, where a foot just inside the last span
// competes with the end point itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;
using evaltest::V3;

const double kTol[2] = {1e-6, 1e-4};

// A curve as the test knows it: degree, knot vector, control points of 3
// doubles, weights (empty when not rational) and the parameter range.
struct Plain {
  int deg = 3;
  Vec knots, cp, w;
  double t0 = 0.0, t1 = 1.0;
  V3 At(double t) const;
};

// de Boor's triangle on the weighted points of the span holding t (the
// last non-empty span that starts at or before t).
V3 Plain::At(double t) const {
  const int ncp = static_cast<int>(cp.size()) / 3;
  int k = deg;
  for (int i = deg; i < ncp; ++i) {
    if (knots[i] <= t && knots[i] < knots[i + 1]) k = i;
  }
  double d[8][4];
  for (int j = 0; j <= deg; ++j) {
    const int i = k - deg + j;
    const double wi = w.empty() ? 1.0 : w[i];
    for (int c = 0; c < 3; ++c) d[j][c] = wi * cp[3 * i + c];
    d[j][3] = wi;
  }
  for (int r = 1; r <= deg; ++r) {
    for (int j = deg; j >= r; --j) {
      const int i = k - deg + j;
      const double a = (t - knots[i]) / (knots[i + deg + 1 - r] - knots[i]);
      for (int c = 0; c < 4; ++c) d[j][c] = (1.0 - a) * d[j - 1][c] + a * d[j][c];
    }
  }
  return {d[deg][0] / d[deg][3], d[deg][1] / d[deg][3], d[deg][2] / d[deg][3]};
}

double Dist(const V3& a, const double* p) {
  return std::sqrt((a[0] - p[0]) * (a[0] - p[0]) + (a[1] - p[1]) * (a[1] - p[1]) +
                   (a[2] - p[2]) * (a[2] - p[2]));
}

struct Ref {
  double t;
  double dist;
};

// Nearest point of c over ts..te: 1000 samples (ends included); each
// sampled local minimum within 5e-2 of the best is refined by golden-section
// search between its neighbours.
Ref Brute(const Plain& c, const double* p, double ts, double te) {
  const int n = 1000;
  Vec d(n + 1);
  for (int i = 0; i <= n; ++i) d[i] = Dist(c.At(ts + (te - ts) * i / n), p);
  const double best = *std::min_element(d.begin(), d.end());
  Ref r{ts, d[0]};
  for (int i = 0; i <= n; ++i) {
    if (d[i] < r.dist) r = {ts + (te - ts) * i / n, d[i]};
    if (d[i] > best + 5e-2) continue;
    if ((i > 0 && d[i - 1] < d[i]) || (i < n && d[i + 1] < d[i])) continue;
    double lo = ts + (te - ts) * std::max(i - 1, 0) / n;
    double hi = ts + (te - ts) * std::min(i + 1, n) / n;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int k = 0; k < 80; ++k) {
      const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
      if (Dist(c.At(a), p) < Dist(c.At(b), p)) {
        hi = b;
      } else {
        lo = a;
      }
    }
    const double t = 0.5 * (lo + hi), dt = Dist(c.At(t), p);
    if (dt < r.dist) r = {t, dt};
  }
  return r;
}

// Control points along x with a wave in y and z.
Vec Wavy(std::mt19937& g, int ncp) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec cp;
  for (int i = 0; i < ncp; ++i) cp.insert(cp.end(), {0.8 * i + 0.3 * u(g), u(g), 0.6 * u(g)});
  return cp;
}

// One answer of ynpc00, its list already freed.
struct Answer {
  int rc = 9, st = 9, ends = 0;
  double t = 0.0, dist = 0.0;
  V3 point{};
};

Answer Nearest(YCrv* crv, const double* p) {
  Answer a;
  YHead* h = nullptr;
  a.rc = ynpc00(3, p, crv, kTol, &a.dist, &a.st, &h);
  if (h == nullptr) return a;
  const auto* pd = static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p);
  a.t = pd->t;
  a.ends = pd->ends_flag;
  a.point = {pd->point[0], pd->point[1], pd->point[2]};
  WmFreeCn(h);
  return a;
}

class NearestFreeEndTest : public ctest::ConstructTest {
 protected:
  // Runs ynpc00 on crv over ts..te (the range is set on the curve) for the
  // points and returns a line per miss: a distance above the reference, a
  // point off the curve or the range, or an end with status 1 where the
  // reference is a foot inside the range.
  std::vector<std::string> Misses(YCrv* crv, const Plain& c, double ts, double te,
                                  const std::vector<V3>& pts) {
    if (ts != c.t0 || te != c.t1) {
      crv->prm_range_p->range_flag = YBND;
      crv->prm_range_p->ts = ts;
      crv->prm_range_p->te = te;
    }
    std::vector<std::string> out;
    for (const V3& p : pts) {
      const Ref ref = Brute(c, p.data(), ts, te);
      double dist = 0.0;
      int st = 9;
      YHead* h = nullptr;
      const int rc = ynpc00(3, p.data(), crv, kTol, &dist, &st, &h);
      std::ostringstream m;
      m.precision(9);
      m << "point (" << p[0] << ", " << p[1] << ", " << p[2] << ") reference t " << ref.t
        << " dist " << ref.dist;
      if (rc != 0 || h == nullptr) {
        out.push_back(m.str() + " status " + std::to_string(rc));
        if (h != nullptr) WmFreeCn(h);
        continue;
      }
      const auto* pd = static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p);
      const double t = pd->t;
      const V3 q{pd->point[0], pd->point[1], pd->point[2]};
      WmFreeCn(h);
      m << " got t " << t << " dist " << dist << " status " << st;
      // A foot: inside the range, and perpendicular by a central difference
      // (a kink between spans is no foot).
      const V3 a = c.At(ref.t - 1e-6), b = c.At(ref.t + 1e-6), f = c.At(ref.t);
      double dot = 0.0, tl = 0.0;
      for (int i = 0; i < 3; ++i) {
        dot += (b[i] - a[i]) * (p[i] - f[i]);
        tl += (b[i] - a[i]) * (b[i] - a[i]);
      }
      const bool inner = ref.t > ts + 1e-6 && ref.t < te - 1e-6 &&
                         std::fabs(dot) < 1e-3 * kTol[1] * std::sqrt(tl) * ref.dist;
      if (dist > ref.dist + 1e-7 || dist < ref.dist - 1e-7 || t < ts - 1e-9 || t > te + 1e-9 ||
          Dist(c.At(t), q.data()) > 1e-9 || std::fabs(Dist(q, p.data()) - dist) > 1e-9 ||
          (inner && st != 0)) {
        out.push_back(m.str());
      }
    }
    return out;
  }
};

// Points: half scattered over the box of the control points widened by 1,
// half within 1.5 of an end point of the range.
std::vector<V3> Points(std::mt19937& g, const Plain& c, double ts, double te, int n) {
  V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (std::size_t i = 0; i < c.cp.size(); ++i) {
    lo[i % 3] = std::min(lo[i % 3], c.cp[i] - 1.0);
    hi[i % 3] = std::max(hi[i % 3], c.cp[i] + 1.0);
  }
  std::uniform_real_distribution<double> u(0.0, 1.0), s(-1.0, 1.0);
  const V3 ends[2] = {c.At(ts), c.At(te)};
  std::vector<V3> pts;
  for (int k = 0; k < n; ++k) {
    if (k % 2 == 0) {
      pts.push_back({lo[0] + (hi[0] - lo[0]) * u(g), lo[1] + (hi[1] - lo[1]) * u(g),
                     lo[2] + (hi[2] - lo[2]) * u(g)});
    } else {
      const V3& e = ends[(k / 2) % 2];
      V3 d{s(g), s(g), s(g)};
      const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + 1e-12;
      const double r = 1.5 * u(g);
      pts.push_back({e[0] + r * d[0] / len, e[1] + r * d[1] / len, e[2] + r * d[2] / len});
    }
  }
  return pts;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

TEST_F(NearestFreeEndTest, NoFootNearAnEndIsMissed) {
  std::mt19937 g(8098);
  std::uniform_real_distribution<double> w(0.5, 2.0);
  struct Case {
    std::string name;
    YCrv* crv;
    Plain c;
  };
  std::vector<Case> cases;
  {
    // One rational cubic span in the plane y = 0.
    Plain c;
    c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    c.cp = {1.0, 0, -1.0, 3.0, 0, -0.5, 0.5, 0, 1.0, 2.0, 0, 2.0};
    c.w = {1.0, 0.5, 2.0, 1.0};
    const Vec brk = {0.0, 1.0};
    const IVec mult = {4, 4};
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc02(3, 3, 1, brk.data(), mult.data(), 4, c.cp.data(), c.w.data(), 0, kTol, &crv),
              0);
    cases.push_back({"rational cubic span", Keep(crv), c});
  }
  {
    Plain c;
    const Vec brk = {0.0, 0.7, 1.4, 2.1};
    const IVec mult = {4, 1, 2, 4};
    c.knots = evaltest::ClampedKnots(3, brk, 0, mult);
    c.cp = Wavy(g, 7);
    for (int i = 0; i < 7; ++i) c.w.push_back(w(g));
    c.t1 = 2.1;
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc02(3, 3, 3, brk.data(), mult.data(), 7, c.cp.data(), c.w.data(), 0, kTol, &crv),
              0);
    cases.push_back({"rational cubic B-spline", Keep(crv), c});
  }
  {
    Plain c;
    const Vec brk = {0.0, 0.7, 1.4, 2.1, 2.8};
    const IVec mult = {4, 1, 1, 1, 4};
    c.knots = evaltest::ClampedKnots(3, brk, 0, mult);
    c.cp = Wavy(g, 7);
    c.t1 = 2.8;
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc01(3, 3, 4, brk.data(), mult.data(), 7, c.cp.data(), 0, kTol, &crv), 0);
    cases.push_back({"general cubic B-spline", Keep(crv), c});
  }
  {
    Plain c;
    const Vec brk = {0.0, 1.0, 2.0, 3.0};
    c.knots = evaltest::ClampedKnots(3, brk, 3, {});
    c.cp = Wavy(g, 10);
    // Tangent-continuous at the joints.
    for (int j = 3; j < 9; j += 3)
      for (int i = 0; i < 3; ++i) c.cp[3 * j + i] = 0.5 * (c.cp[3 * j - 3 + i] + c.cp[3 * j + 3 + i]);
    c.t1 = 3.0;
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc00(3, 3, 3, c.cp.data(), brk.data(), 0, kTol, &crv), 0);
    cases.push_back({"Bezier cubic", Keep(crv), c});
  }
  {
    // Periodic uniform cubic over six segments: the first three points
    // repeat at the end, the knots run on by whole periods.
    Plain c;
    std::uniform_real_distribution<double> u(-0.4, 0.4);
    const int nsgm = 6;
    for (int i = 0; i < nsgm; ++i) {
      const double a = 6.283185307179586 * i / nsgm, r = 3.0 + u(g);
      c.cp.insert(c.cp.end(), {r * std::cos(a), r * std::sin(a), u(g)});
    }
    for (int i = 0; i < 9; ++i) c.cp.push_back(c.cp[i]);
    for (int i = -3; i <= nsgm + 3; ++i) c.knots.push_back(0.5 * i);
    c.t1 = 0.5 * nsgm;
    Vec brk;
    for (int i = 0; i <= nsgm; ++i) brk.push_back(0.5 * i);
    const IVec mult(nsgm + 1, 1);
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc01(3, 3, nsgm, brk.data(), mult.data(), nsgm + 3, c.cp.data(), 1, kTol, &crv),
              0);
    cases.push_back({"periodic cubic B-spline", Keep(crv), c});
  }
  {
    // Corners at the joints: the nearest point can be a break that is no
    // foot, between two spans that both turn away from the point.
    Plain c;
    const Vec brk = {0.0, 1.0, 2.0, 3.0};
    c.knots = evaltest::ClampedKnots(3, brk, 3, {});
    c.cp = Wavy(g, 10);
    c.t1 = 3.0;
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc00(3, 3, 3, c.cp.data(), brk.data(), 0, kTol, &crv), 0);
    cases.push_back({"cornered Bezier cubic", Keep(crv), c});
  }
  for (Case& k : cases) {
    ASSERT_NE(k.crv, nullptr) << k.name;
    for (int i = 0; i <= 20; ++i) {
      const double t = k.c.t0 + (k.c.t1 - k.c.t0) * i / 20;
      const V3 a = k.c.At(t), b = evaltest::DeBoorRef(k.c.deg, k.c.knots, k.c.cp, k.c.w, t);
      ASSERT_LT(Dist(a, b.data()), 1e-12) << k.name << " t " << t;
    }
    // The whole curve, then a range that ends inside the second span from
    // each end (for the single span: inside the span).
    const double span = k.c.t1 - k.c.t0;
    const double ranges[2][2] = {{k.c.t0, k.c.t1},
                                 {k.c.t0 + 0.13 * span, k.c.t1 - 0.21 * span}};
    for (const auto& r : ranges) {
      const std::vector<V3> pts = Points(g, k.c, r[0], r[1], 200);
      const std::vector<std::string> m = Misses(k.crv, k.c, r[0], r[1], pts);
      EXPECT_TRUE(m.empty()) << k.name << " over " << r[0] << ".." << r[1] << ": " << m.size()
                             << " of " << pts.size() << " missed" << Join(m);
    }
  }
}

// The point of the report: a foot at t = 0.99285, nearer than the end.
TEST_F(NearestFreeEndTest, FootJustBeforeTheEndOfARationalSpan) {
  const double cp[12] = {1.0, 0, -1.0, 3.0, 0, -0.5, 0.5, 0, 1.0, 2.0, 0, 2.0};
  const double w[4] = {1.0, 0.5, 2.0, 1.0};
  const double brk[2] = {0.0, 1.0};
  const std::int32_t mult[2] = {4, 4};
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc02(3, 3, 1, brk, mult, 4, cp, w, 0, kTol, &crv), 0);
  Keep(crv);
  Plain c;
  c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  c.cp.assign(cp, cp + 12);
  c.w.assign(w, w + 4);
  const double p[3] = {2.53, 0.0, 1.08};
  const Ref ref = Brute(c, p, 0.0, 1.0);
  ASSERT_NEAR(ref.t, 0.9928, 1e-4);
  const Answer a = Nearest(crv, p);
  ASSERT_EQ(a.rc, 0);
  EXPECT_NEAR(a.t, ref.t, 1e-7);
  EXPECT_EQ(a.ends, YOFF);
  EXPECT_NEAR(a.dist, ref.dist, 1e-9);
  EXPECT_EQ(a.st, 0);
}

// A corner at the inner break t = 2 of a Bezier cubic is nearer than both
// range ends and than every foot: the slopes of the distance on its two
// sides turn from falling to rising there.
TEST_F(NearestFreeEndTest, CornerAtAnInnerBreakOfABezierCubic) {
  Plain c;
  const Vec brk = {0.0, 1.0, 2.0, 3.0};
  c.knots = evaltest::ClampedKnots(3, brk, 3, {});
  c.cp = {-0.17447816253162565, 0.93417804766213264,  0.18129910050207934,
          0.52612824030015448,  0.8168667440991082,   0.56124854555437476,
          1.4726545586838913,   0.21208147482995088,  -0.047182612077416364,
          2.4464274904255565,   0.62860660968364868,  0.38388666489961693,
          3.0600904495318972,   -0.95054938761117014, -0.25790698315651428,
          4.1010149592234528,   0.32967901474821537,  0.10792128765058266,
          5.0222045583908264,   -0.98584309396209213, 0.083016726187499487,
          5.3287937120705511,   -0.30165468134597406, 0.29472568438266222,
          6.3531026923478455,   -0.72770937933859448, -0.30545666837847224,
          7.0233617708162859,   -0.70974531283351494, 0.37255620658147387};
  c.t1 = 3.0;
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 3, c.cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  const double ts = 0.39, te = 2.37;
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
  const double pts[2][3] = {{5.87658809, -1.74222201, -1.07358015},
                            {5.96327234, -1.84438866, 0.708951113}};
  for (const auto& p : pts) {
    const Ref ref = Brute(c, p, ts, te);
    ASSERT_NEAR(ref.t, 2.0, 1e-9);
    const Answer a = Nearest(crv, p);
    ASSERT_EQ(a.rc, 0);
    EXPECT_NEAR(a.t, 2.0, 1e-9);
    EXPECT_LT(Dist(c.At(a.t), a.point.data()), 1e-9);
    EXPECT_EQ(a.ends, YOFF);
    EXPECT_NEAR(a.dist, ref.dist, 1e-9);
    EXPECT_EQ(a.st, 1);
  }
}

}  // namespace
