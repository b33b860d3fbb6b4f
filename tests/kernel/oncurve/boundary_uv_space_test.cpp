// uv polylines of space boundary curves: every uv point must map onto the
// boundary curve, in the curve's order, without period jumps, from its start
// to its end; lines on planes give the projections of their ends, and an
// end on a pole takes its free coordinate from its neighbour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/kernel/oncurve/oncurve_surfaces.h"

namespace {

using ctest::V3;

const double kTol[2] = {1e-6, 1e-4};
constexpr double kApx = 0.01;

class BoundaryUvSpaceTest : public octest::SurfaceTest {
 protected:
  // The cone with its apex at z = 11 (a pole at the end of v).
  YSrf* Cone() { return octest::SurfaceTest::Cone(10.0); }
  static V3 SrfAt(const YSrf* s, const double* uv) {
    double val[3 * 10] = {};
    EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    return {val[0], val[1], val[2]};
  }
  // A rational quadratic arc of nq quarter turns of the circle c + r (cos a
  // x + sin a y), as a free curve.
  YCrv* RationalArc(const V3& c, const V3& x, const V3& y, double r, int nq) {
    std::vector<double> cp;
    std::vector<double> w;
    std::vector<double> brk;
    std::vector<std::int32_t> mult;
    const double h = std::sqrt(0.5);
    for (int q = 0; q <= nq; ++q) {
      brk.push_back(q);
      mult.push_back(q == 0 || q == nq ? 3 : 2);
    }
    auto push = [&](double cx, double cy, double wt) {
      for (int k = 0; k < 3; ++k) cp.push_back(c[k] + r * (cx * x[k] + cy * y[k]));
      w.push_back(wt);
    };
    const double cs[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    push(1, 0, 1);
    for (int q = 0; q < nq; ++q) {
      push(cs[q][0] + cs[q + 1][0], cs[q][1] + cs[q + 1][1], h);
      push(cs[q + 1][0], cs[q + 1][1], 1);
    }
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc02(3, 2, nq, brk.data(), mult.data(), 2 * nq + 1, cp.data(), w.data(), 0, kTol,
                     &crv),
              0);
    return Keep(crv);
  }
  struct Out {
    int num = 0;
    double* ary = nullptr;
    int grp_num = 0;
    std::vector<int> grp;
  };
  // E2 over all segments of crv (or the given picks).
  int RunE2(YSrf* s, YCrv* crv, Out* out, std::vector<int> picks = {},
            std::vector<double> sing = {}, int poleu = YNONE, int polev = YNONE,
            std::vector<int> prd = {1, 1}, std::vector<double> per = {0, 0}) {
    int m = 0, ncp = 0, nsgm = 0;
    double* brk = nullptr;
    double* cp = nullptr;
    const int kst = yksg00(crv, 0, 0, 0, 0, 0, &m, &ncp, &nsgm, &brk, &cp);
    EXPECT_TRUE(kst == 0 || kst == 2) << kst;
    if (picks.empty())
      for (int k = 1; k <= nsgm; ++k) picks.push_back(k);
    const int n = static_cast<int>(picks.size());
    std::vector<double*> wk(picks.size(), reinterpret_cast<double*>(1));
    std::vector<int> wkn(picks.size(), 7);
    out->grp.assign(2 * picks.size(), -1);
    int st_prd[2] = {prd[0], prd[1]};
    double period[2] = {per[0], per[1]};
    const int st = yspr11E2(s, st_prd, period, static_cast<int>(sing.size() / 3),
                            sing.empty() ? nullptr : sing.data(), poleu, polev, crv, m, ncp,
                            nsgm, brk, cp, n, picks.data(), kApx, kTol, &out->num, &out->ary,
                            &out->grp_num, out->grp.data(), wk.data(), wkn.data());
    for (int g = 0; g < n; ++g) {
      EXPECT_EQ(wk[g], nullptr) << "scratch emptied";
      EXPECT_EQ(wkn[g], 0);
    }
    WmFreeWk(brk);
    WmFreeWk(cp);
    return st;
  }
};

// Parameter of the point of the closed-form curve f over [a, b] nearest to
// p: dense samples, then golden-section refinement around the best one.
double NearestT(const std::function<V3(double)>& f, double a, double b, const V3& p,
                double* dist) {
  auto d = [&](double t) { return ctest::Norm(ctest::Sub(f(t), p)); };
  const int n = 4000;
  int best = 0;
  for (int i = 1; i <= n; ++i)
    if (d(a + (b - a) * i / n) < d(a + (b - a) * best / n)) best = i;
  double lo = a + (b - a) * std::max(best - 1, 0) / n;
  double hi = a + (b - a) * std::min(best + 1, n) / n;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int it = 0; it < 100; ++it) {
    const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    if (d(x1) < d(x2)) hi = x2; else lo = x1;
  }
  const double t = (lo + hi) / 2;
  *dist = d(t);
  return t;
}

struct SpaceCase {
  std::string name;
  std::function<YSrf*()> surface;
  std::function<YCrv*(YSrf*)> curve;
  // The same point set in closed form over [a, b], in the curve's order.
  std::function<V3(double, const V3&)> ref;
  double a, b;
  bool conic;
  int min_points;
};

TEST_F(BoundaryUvSpaceTest, UvPointsLieOnTheCurveInOrder) {
  // Cylinder: an ellipse cut by a plane tilted about the y axis of the
  // cylinder's frame (long axis 2.5 / cos), a three-quarter rational circle
  // about the axis and a cubic along a generator.
  const V3 cyl_c{1, -1, 2};
  const V3 tilt = ctest::Unit({1, 0, 0.6});
  const double cyl_l = 2.5 / tilt[0];
  const V3 long_ax = ctest::Unit(ctest::Cross({0, 1, 0}, tilt));
  // Cone: the circle at z = 6 has radius 2.5; sphere: a tilted great circle.
  const V3 sph_n = ctest::Unit({0.3, 0.5, 0.8});
  const V3 sph_x = ctest::Unit(ctest::Cross(sph_n, {1, 0, 0}));
  const V3 sph_y = ctest::Cross(sph_n, sph_x);
  const std::vector<SpaceCase> cases = {
      {"ellipse on a cylinder", [&] { return Cylinder(); },
       [&](YSrf*) {
         YCrv* c = nullptr;
         EXPECT_EQ(ygel00(3, cyl_c.data(), long_ax.data(), cyl_l, 2.5, tilt.data(), kTol, &c), 0);
         return Keep(c);
       },
       [&](double t, const V3&) {
         return ctest::ConicRef(cyl_c, long_ax, ctest::Cross(tilt, long_ax), cyl_l, 2.5, t);
       },
       0, ctest::k2Pi, true, 9},
      {"rational arc about a cylinder", [&] { return Cylinder(); },
       [&](YSrf*) { return RationalArc({3, -1, 2}, {0, 1, 0}, {0, 0, 1}, 2.5, 3); },
       [&](double t, const V3&) {
         return ctest::ConicRef({3, -1, 2}, {0, 1, 0}, {0, 0, 1}, 2.5, 2.5, t);
       },
       0, 1.5 * ctest::kPi, false, 2},
      {"cubic along a generator", [&] { return Cylinder(); },
       [&](YSrf*) {
         const double cp[12] = {-1, -1, 4.5, -0.4, -1, 4.5, 2.5, -1, 4.5, 3, -1, 4.5};
         const double brk[2] = {0, 1};
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc00(3, 3, 1, cp, brk, 0, kTol, &c), 0);
         return Keep(c);
       },
       [](double t, const V3&) { return V3{-1 + 4 * t, -1, 4.5}; }, 0, 1, false, 2},
      {"circle on a cone", [&] { return Cone(); },
       [&](YSrf*) {
         const V3 c{0, 0, 6}, n{0, 0, 1};
         YCrv* crv = nullptr;
         EXPECT_EQ(ygcl00(3, c.data(), n.data(), 2.5, kTol, &crv), 0);
         return Keep(crv);
       },
       [&](double, const V3&) { return V3{}; }, 0, 0, true, 9},
      {"rational arc on a cone", [&] { return Cone(); },
       [&](YSrf*) { return RationalArc({0, 0, 3}, {0, 1, 0}, {-1, 0, 0}, 4, 2); },
       [&](double t, const V3&) {
         return ctest::ConicRef({0, 0, 3}, {0, 1, 0}, {-1, 0, 0}, 4, 4, t);
       },
       0, ctest::kPi, false, 2},
      {"great circle on a sphere", [&] { return Sphere(); },
       [&](YSrf*) {
         YCrv* crv = nullptr;
         const V3 c{1, -1, 2};
         EXPECT_EQ(ygcl00(3, c.data(), sph_n.data(), 2.5, kTol, &crv), 0);
         return Keep(crv);
       },
       [&](double, const V3&) { return V3{}; }, 0, 0, true, 9},
      {"rational arc on a sphere", [&] { return Sphere(); },
       [&](YSrf*) { return RationalArc({1, -1, 2}, sph_x, sph_y, 2.5, 4); },
       [&](double t, const V3&) {
         return ctest::ConicRef({1, -1, 2}, sph_x, sph_y, 2.5, 2.5, t);
       },
       0, ctest::k2Pi, false, 2},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    YSrf* s = c.surface();
    YCrv* crv = c.curve(s);
    ASSERT_NE(crv, nullptr);
    // Full circles made by ygcl00 are checked against their own frame.
    std::function<V3(double)> f = [&](double t) { return c.ref(t, {}); };
    double a = c.a, b = c.b;
    if (b <= a) {
      int arc = 0, dim = 0;
      double r = 0, ctr[3], nv[3], p1[3], p2[3];
      ASSERT_EQ(ygcl02(crv, &arc, &dim, &r, ctr, nv, p1, p2), 0);
      const V3 cc = ctest::FromPtr(ctr);
      const V3 x = ctest::Unit(ctest::Sub(ctest::FromPtr(p1), cc));
      const V3 y = ctest::Cross(ctest::FromPtr(nv), x);
      f = [=](double t) { return ctest::ConicRef(cc, x, y, r, r, t); };
      a = 0;
      b = ctest::k2Pi;
    }
    Out o;
    ASSERT_EQ(RunE2(s, crv, &o), 0);
    ASSERT_EQ(o.grp_num, 1);
    EXPECT_EQ(o.grp[0], 0);
    EXPECT_EQ(o.grp[1], o.num);
    EXPECT_GE(o.num, c.min_points);
    const bool closed = ctest::Norm(ctest::Sub(f(a), f(b))) < 1e-9;
    double first_t = 0;
    double prev_t = -1e300;
    for (int i = 0; i < o.num; ++i) {
      const V3 p = SrfAt(s, o.ary + 2 * i);
      double dist = 0;
      double t = NearestT(f, a, b, p, &dist);
      // The ends of a closed curve meet at a and b.
      if (closed && i == 0 && t > b - 1e-6) t = a;
      if (closed && i == o.num - 1 && t < a + 1e-6) t = b;
      if (i == 0) first_t = t;
      EXPECT_LT(dist, 1e-6) << "point " << i;
      EXPECT_GT(t, prev_t - 1e-9) << "point " << i << " out of order";
      prev_t = t;
      // u is periodic on these surfaces: steps are short up to whole turns.
      if (i > 0) {
        const double du = std::remainder(o.ary[2 * i] - o.ary[2 * i - 2], ctest::k2Pi);
        const double dv = o.ary[2 * i + 1] - o.ary[2 * i - 1];
        EXPECT_LT(std::hypot(du, dv), 2.5) << "a jump before point " << i;
      }
    }
    EXPECT_LT(first_t, a + 1e-5) << "starts at the start";
    EXPECT_GT(prev_t, b - 1e-5) << "ends at the end";
    // Off circles and ellipses, the surface between neighbouring uv points
    // keeps near the curve: within apx_tol of the sample polyline, which
    // itself cuts the curve's chords. A step of a whole turn (where a
    // segment's middle sample was found on the other side of the seam)
    // joins two neighbouring samples and is not drawn on the surface.
    if (!c.conic) {
      for (int i = 1; i < o.num; ++i) {
        if (std::fabs(o.ary[2 * i] - o.ary[2 * i - 2]) > ctest::kPi) continue;
        const double mid[2] = {(o.ary[2 * i - 2] + o.ary[2 * i]) / 2,
                               (o.ary[2 * i - 1] + o.ary[2 * i + 1]) / 2};
        double dist = 0;
        NearestT(f, a, b, SrfAt(s, mid), &dist);
        EXPECT_LT(dist, 4 * kApx) << "gap before point " << i;
      }
    }
    WmFreeWk(o.ary);
  }
}

TEST_F(BoundaryUvSpaceTest, PlaneLineSegmentGivesTheProjectionsOfItsEnds) {
  YSrf* s = Plane();
  const double p[3] = {2, 5, -1}, q[3] = {-3, 4, 7};
  YCrv* seg = nullptr;
  ASSERT_EQ(ygln01(3, p, q, kTol, &seg), 0);
  Keep(seg);
  Out o;
  ASSERT_EQ(RunE2(s, seg, &o), 0);
  ASSERT_EQ(o.num, 2);
  EXPECT_EQ(o.grp_num, 1);
  EXPECT_EQ(o.grp[1], 2);
  // Plane origin (1, 2, 3), axes (0.6, 0.8, 0) and (0, 0, 1).
  EXPECT_NEAR(o.ary[0], 0.6 * 1 + 0.8 * 3, 1e-12);
  EXPECT_NEAR(o.ary[1], -4, 1e-12);
  EXPECT_NEAR(o.ary[2], 0.6 * -4 + 0.8 * 2, 1e-12);
  EXPECT_NEAR(o.ary[3], 4, 1e-12);
  WmFreeWk(o.ary);
}

// Picked segments 1 and 3 of a rational circle on a sphere: two groups, the
// second starting where the first ends in doubles; picking none gives none.
TEST_F(BoundaryUvSpaceTest, GroupsOfPickedSegments) {
  YSrf* s = Sphere();
  const V3 n = ctest::Unit({0.3, 0.5, 0.8});
  const V3 x = ctest::Unit(ctest::Cross(n, {1, 0, 0}));
  YCrv* crv = RationalArc({1, -1, 2}, x, ctest::Cross(n, x), 2.5, 4);
  Out all;
  ASSERT_EQ(RunE2(s, crv, &all, {1, 2}), 0);
  ASSERT_EQ(all.grp_num, 1);
  Out two;
  ASSERT_EQ(RunE2(s, crv, &two, {1, 3}), 0);
  ASSERT_EQ(two.grp_num, 2);
  EXPECT_EQ(two.grp[0], 0);
  EXPECT_EQ(two.grp[2], 2 * two.grp[1]);
  EXPECT_EQ(two.grp[1] + two.grp[3], two.num);
  // The first segment is the same in both runs; the joint of 1 and 2 once.
  for (int i = 0; i < two.grp[1]; ++i) {
    EXPECT_EQ(two.ary[2 * i], all.ary[2 * i]);
    EXPECT_EQ(two.ary[2 * i + 1], all.ary[2 * i + 1]);
  }
  EXPECT_GT(all.num, two.grp[1]);
  for (int i = 1; i < all.num; ++i)
    EXPECT_GT(std::hypot(all.ary[2 * i] - all.ary[2 * i - 2],
                         all.ary[2 * i + 1] - all.ary[2 * i - 1]),
              1e-9)
        << "no point twice";
  WmFreeWk(all.ary);
  WmFreeWk(two.ary);
  // Nothing picked: no points.
  int st_prd[2] = {1, 1};
  double period[2] = {0, 0};
  int num = -1, grp_num = -1;
  double* ary = reinterpret_cast<double*>(1);
  ASSERT_EQ(yspr11E2(s, st_prd, period, 0, nullptr, YNONE, YNONE, crv, 2, 9, 4, nullptr, nullptr,
                     0, nullptr, kApx, kTol, &num, &ary, &grp_num, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(ary, nullptr);
  EXPECT_EQ(grp_num, 0);
}

// A generator of the cone from its apex (listed as a singular point, the
// pole at the end of v): the apex takes its u from the next sample, so the
// first two uv points share u; the apex itself maps onto the apex.
TEST_F(BoundaryUvSpaceTest, ApexStartTakesItsUFromTheNextSample) {
  YSrf* s = Cone();
  const double apex[3] = {0, 0, 11};
  const double foot[3] = {5 * std::cos(0.7), 5 * std::sin(0.7), 1};
  const double cp[12] = {apex[0], apex[1], apex[2],
                         apex[0] + 0.2 * (foot[0] - apex[0]), apex[1] + 0.2 * (foot[1] - apex[1]),
                         apex[2] + 0.2 * (foot[2] - apex[2]),
                         apex[0] + 0.7 * (foot[0] - apex[0]), apex[1] + 0.7 * (foot[1] - apex[1]),
                         apex[2] + 0.7 * (foot[2] - apex[2]),
                         foot[0], foot[1], foot[2]};
  const double brk[2] = {0, 1};
  YCrv* c = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 1, cp, brk, 0, kTol, &c), 0);
  Keep(c);
  Out o;
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n60921\n");
  const int st = RunE2(s, c, &o, {}, {apex[0], apex[1], apex[2]}, YNONE, YE);
  std::string all;
  for (const std::string& l : cap.Stop()) all += l + "\n";
  ASSERT_EQ(st, 0);
  for (const char* want : {"** same_sing (始点) **", "** huv[0] 補正 **", "** １セグメント８分割 **",
                           "** stage **", "uv_ary"})
    EXPECT_NE(all.find(want), std::string::npos) << want;
  ASSERT_GE(o.num, 3);
  EXPECT_EQ(o.ary[0], o.ary[2]);
  ctest::ExpectNearV(SrfAt(s, o.ary), {apex[0], apex[1], apex[2]}, 1e-6, "apex");
  for (int i = 1; i < o.num; ++i) EXPECT_NEAR(o.ary[2 * i], o.ary[2], 1e-6) << i;
  ctest::ExpectNearV(SrfAt(s, o.ary + 2 * o.num - 2), {foot[0], foot[1], foot[2]}, 1e-6, "foot");
  WmFreeWk(o.ary);
}

}  // namespace

namespace {

// A boundary crossing the seam of a cylinder whose u is folded into its
// parameter area 0 .. 2 pi: a polyline of six segments through points of
// the surface with u from 0.3 down to -0.3. The middle sample of the
// segment past the seam, found over the whole surface and folded, lies at
// the other end of the area; the uv points still run on without a jump and
// every one maps onto the curve.
TEST_F(BoundaryUvSpaceTest, SegmentsAcrossTheSeamRunOnWithoutAJump) {
  YSrf* s = Cylinder();
  YParea* pa = WmAllcPa(s);
  ASSERT_NE(pa, nullptr);
  *pa = {0.0, ctest::k2Pi, -5.0, 5.0};
  const int n = 6;
  std::vector<double> cp, brk;
  for (int i = 0; i <= n; ++i) {
    const double uv[2] = {0.3 - 0.6 * i / n, 0.5 * i};
    const V3 p = SrfAt(s, uv);
    cp.insert(cp.end(), p.begin(), p.end());
    brk.push_back(i);
  }
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 1, n, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  Out o;
  ASSERT_EQ(RunE2(s, crv, &o, {}, {}, YNONE, YNONE, {0, 1}, {ctest::k2Pi, 0.0}), 0);
  ASSERT_EQ(o.grp_num, 1);
  for (int i = 0; i < o.num; ++i) {
    const V3 p = SrfAt(s, o.ary + 2 * i);
    double best = 1e300;
    for (int k = 0; k < n; ++k) {
      const V3 a = ctest::FromPtr(cp.data() + 3 * k), b = ctest::FromPtr(cp.data() + 3 * k + 3);
      const V3 ab = ctest::Sub(b, a);
      double t = ctest::Dot(ctest::Sub(p, a), ab) / ctest::Dot(ab, ab);
      t = std::clamp(t, 0.0, 1.0);
      best = std::min(best, ctest::Norm(ctest::Sub(p, ctest::Add(a, ctest::Scale(t, ab)))));
    }
    // The chords cut the cylinder: its points lie off them by the sagitta.
    EXPECT_LT(best, 2.5 * (1 - std::cos(0.05)) + kTol[0]) << "point " << i;
    if (i > 0) {
      EXPECT_LT(std::fabs(o.ary[2 * i] - o.ary[2 * i - 2]), 0.5) << "a jump before point " << i;
    }
  }
  WmFreeWk(o.ary);
}

}  // namespace
