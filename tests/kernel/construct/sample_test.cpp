// Sample counts, division parameters, arc hull points, profile samples and
// sample grids over surfaces: the counts of the worked examples, rings
// whose boxes enclose their arcs, and grids whose boxes enclose densely
// sampled surface points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;

class SampleTest : public KeepTest {
 protected:
  // A surface of the simple kinds over the area (su, eu, sv, ev), its
  // attribute filled by the caller.
  YSrf* Simple(YSrf* (*alc)(void*, std::int32_t), double su, double eu, double sv, double ev) {
    YSrf* s = Keep(alc(nullptr, 1));
    EXPECT_NE(s, nullptr);
    EXPECT_NE(WmAllcPa(s), nullptr);
    *s->parea_p = {su, eu, sv, ev};
    s->pareaf = YCONBND;
    return s;
  }
  YSrf* Cylinder(double su, double eu, double sv, double ev) {
    YSrf* s = Simple(WmPAlcCylC, su, eu, sv, ev);
    auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
    *a = {YRIGHT, {1, 2, 3}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}, 2.0};
    return s;
  }
  YSrf* Cone(double pos, double su, double eu, double sv, double ev) {
    YSrf* s = Simple(WmPAlcCneC, su, eu, sv, ev);
    auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    const double c[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1}, z[3] = {0, -1, 0};
    for (int i = 0; i < 3; ++i) {
      a->center[i] = c[i];
      a->base_x[i] = x[i];
      a->base_y[i] = y[i];
      a->base_z[i] = z[i];
    }
    a->radius = 1.5;
    a->pos = pos;
    return s;
  }
  YSrf* Sphere(double su, double eu, double sv, double ev) {
    YSrf* s = Simple(WmPAlcSphC, su, eu, sv, ev);
    auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
      a->center[i] = 1.0;
      a->base_x[i] = x[i];
      a->base_y[i] = y[i];
      a->base_z[i] = z[i];
    }
    a->radius = 3.0;
    return s;
  }
  YSrf* Plane(double su, double eu, double sv, double ev) {
    YSrf* s = Simple(WmPAlcPlnC, su, eu, sv, ev);
    auto* a = static_cast<YPlnAtr*>(s->bsrf_p->attribute_u);
    *a = {{1, 1, 1}, {1, 0, 0}, {0, 0.6, 0.8}};
    return s;
  }
};

// ---------------------------------------------------------------------------
// Counts and division parameters
// ---------------------------------------------------------------------------

TEST(SampleCount, CircularSegmentsTruncatePlusOne) {
  struct C {
    const char* name;
    double ts, te, ang;
    int n;
  } cases[] = {
      {"full circle in 25 degrees", 0, 2 * kPi, 25 * kPi / 180, 15},
      {"exact multiple gets one more", 0, kPi / 2, kPi / 6, 4},
      {"range backwards", kPi / 2, 0, kPi / 6, 4},
      {"empty range", 1, 1, 0.1, 1},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 0;
    EXPECT_EQ(zdceH0(c.ts, c.te, c.ang, &n), 0);
    EXPECT_EQ(n, c.n);
  }
  int n = 0;
  EXPECT_EQ(zdceH0(0, 1, 0.0, &n), -1);
  EXPECT_EQ(zdceH0(0, 1e300, 1e-300, &n), -1);
}

TEST(SampleCount, EvenDivisionValues) {
  double v[5];
  EXPECT_EQ(zwepccpG1(1, 2.0, 5.0, v), 0);
  EXPECT_EQ(v[0], 2.0);
  EXPECT_EQ(v[1], 5.0);
  EXPECT_EQ(zwepccpG1(4, -1.0, 1.0, v), 0);
  for (int i = 0; i <= 4; ++i) EXPECT_DOUBLE_EQ(v[i], -1.0 + 0.5 * i);
  EXPECT_EQ(zwepccpG1(0, 0, 1, v), -1);
}

TEST_F(SampleTest, CountsOfTheWorkedExamples) {
  struct C {
    const char* name;
    YSrf* srf;
    int pth[4], dev[2], n[2];
  };
  const C cases[] = {
      {"plane", Plane(0, 2, 0, 1), {1, 1, 1, 1}, {1, 1}, {2, 2}},
      {"full cylinder", Cylinder(0, 2 * kPi, 0, 4), {1, 15, 1, 1}, {3, 1}, {46, 2}},
      {"sphere", Sphere(0, 2 * kPi, -kPi / 2, kPi / 2), {1, 15, 1, 8}, {3, 3}, {46, 25}},
      {"cone below its apex", Cone(2.0, 0, kPi / 2, 0, 2), {1, 4, 1, 1}, {3, 1}, {13, 2}},
      {"cone with the apex below", Cone(-2.0, 0, 1, -1, 0), {1, 3, 1, 1}, {3, 1}, {10, 2}},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    int pth[4], dev[2], n[2];
    ASSERT_EQ(ywcalptH0(c.srf, 25.0, 3, 1, pth, dev, n), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pth[i], c.pth[i]) << i;
    EXPECT_EQ(dev[0], c.dev[0]);
    EXPECT_EQ(dev[1], c.dev[1]);
    EXPECT_EQ(n[0], c.n[0]);
    EXPECT_EQ(n[1], c.n[1]);
  }
}

TEST_F(SampleTest, CountFailures) {
  int pth[4], dev[2], n[2] = {-5, -5};
  YSrf* pl = Plane(0, 1, 0, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ywcalptH0(pl, 0.0, 3, 1, pth, dev, n), -1);
  EXPECT_EQ(ywcalptH0(pl, 25.0, 0, 1, pth, dev, n), -2);
  EXPECT_EQ(ywcalptH0(pl, 25.0, 3, 0, pth, dev, n), -3);
  EXPECT_EQ(n[0], -5);
  // An area reversed by up to 1e-10 passes; by more it fails.
  YSrf* tiny = Plane(1.0, 1.0 - 1e-11, 0, 1);
  EXPECT_EQ(ywcalptH0(tiny, 25.0, 3, 1, pth, dev, n), 0);
  YSrf* back = Plane(1.0, 1.0 - 1e-9, 0, 1);
  EXPECT_EQ(ywcalptH0(back, 25.0, 3, 1, pth, dev, n), -9);
  // A cone's v range must keep to one side of its apex.
  EXPECT_EQ(ywcalptH0(Cone(2.0, 0, 1, 0, 3), 25.0, 3, 1, pth, dev, n), -9);
  EXPECT_EQ(ywcalptH0(Cone(-2.0, 0, 1, -3, 0), 25.0, 3, 1, pth, dev, n), -9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SampleTest, DivisionParametersOfAnalyticDirections) {
  YSrf* cyl = Cylinder(0.5, 2.0, -1, 3);
  const int pth[4] = {1, 3, 1, 2};
  double bu[4], bv[3];
  ASSERT_EQ(ywcreprG0(cyl, pth, bu, bv), 0);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(bu[i], 0.5 + 0.5 * i);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(bv[i], -1.0 + 2.0 * i);
  const int bad[4] = {1, 0, 1, 1};
  EXPECT_EQ(ywcreprG0(cyl, bad, bu, bv), -1);
}

// ---------------------------------------------------------------------------
// Arc hull points
// ---------------------------------------------------------------------------

const double kO[3] = {0, 0, 0}, kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};

TEST(ArcHull, QuarterCircleInThreeSteps) {
  const double t[2] = {0, kPi / 2}, v[2] = {0, 0}, rad[2] = {2, 2};
  double pts[12], prm[4];
  int num = 0;
  ASSERT_EQ(zwclpclG0(t, v, rad, kO, kX, kY, kZ, 0, 3, &num, pts, prm), 0);
  EXPECT_EQ(num, 4);
  const double far = 2 / std::cos(kPi / 6);
  const double want[4][2] = {{2, 0},
                             {far * std::cos(kPi / 6), far * std::sin(kPi / 6)},
                             {far * std::cos(kPi / 3), far * std::sin(kPi / 3)},
                             {0, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(pts[3 * i], want[i][0], 1e-14) << i;
    EXPECT_NEAR(pts[3 * i + 1], want[i][1], 1e-14) << i;
    EXPECT_NEAR(prm[i], i * kPi / 6, 1e-15) << i;
  }
}

TEST(ArcHull, OneStepGivesTheEndsAndTwoPointsAnyStep) {
  const double t[2] = {0.3, 2.9}, v[2] = {0, 0}, rad[2] = {1, 1};
  double pts[6];
  int num = 0;
  ASSERT_EQ(zwclpclG0(t, v, rad, kO, kX, kY, kZ, 1, 1, &num, pts, nullptr), 0);
  EXPECT_EQ(num, 2);
  EXPECT_NEAR(pts[0], std::cos(0.3), 1e-15);
  EXPECT_NEAR(pts[4], std::sin(2.9), 1e-15);
  // A ring of two points has only the ends, whatever the step.
  double two[6];
  ASSERT_EQ(zwclpclG0_01(kO, 1, 1, 1.2, 0.0, 0.0, kX, kY, kZ, 2, two), 0);
  EXPECT_NEAR(two[3], std::cos(1.2), 1e-15);
  EXPECT_NEAR(two[4], std::sin(1.2), 1e-15);
}

TEST(ArcHull, CylinderAndConeWriteTwoRings) {
  const double t[2] = {0, 1}, v[2] = {-1, 2};
  double pts[24];
  int num = 0;
  const double cyl[2] = {1, 1};
  ASSERT_EQ(zwclpclG0(t, v, cyl, kO, kX, kY, kZ, 1, 3, &num, pts, nullptr), 0);
  EXPECT_EQ(num, 8);
  EXPECT_EQ(pts[2], -1.0);
  EXPECT_EQ(pts[3 * 4 + 2], 2.0);
  EXPECT_NEAR(pts[3 * 4], 1.0, 1e-15);
  const double cone[2] = {1, 3};
  ASSERT_EQ(zwclpclG0(t, v, cone, kO, kX, kY, kZ, 1, 3, &num, pts, nullptr), 0);
  EXPECT_EQ(num, 8);
  EXPECT_NEAR(pts[3 * 7], 3 * std::cos(1.0), 1e-14);
  const double none[2] = {1, 1};
  EXPECT_EQ(zwclpclG0(t, v, none, kO, kX, kY, kZ, 1, 0, &num, pts, nullptr), -1);
}

TEST(ArcHull, RingBoxesEncloseTheirArcs) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int k = 0; k < 200; ++k) {
    // A random frame, radii, range and steps below a right angle.
    double x[3] = {u(rng), u(rng), u(rng)};
    double n = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& c : x) c /= n;
    double y[3] = {x[1], -x[0], 0};
    n = std::sqrt(y[0] * y[0] + y[1] * y[1]);
    if (n < 1e-3) continue;
    for (double& c : y) c /= n;
    const double c[3] = {u(rng), u(rng), u(rng)};
    const double rad[2] = {1 + u(rng) * 0.5, 0.6 + u(rng) * 0.3};
    const double ts = 3 * u(rng);
    // Two steps at least: the two ends of one step do not enclose their arc.
    const int div = 2 + static_cast<int>((u(rng) + 1) * 3);
    const double te = ts + div * (0.05 + (u(rng) + 1) * 0.6);
    const double t[2] = {ts, te}, v[2] = {0, 0};
    std::vector<double> pts(3 * (div + 1));
    int num = 0;
    ASSERT_EQ(zwclpclG0(t, v, rad, c, x, y, kZ, 1, div, &num, pts.data(), nullptr), 0);
    Box b = EmptyBox();
    for (int i = 0; i < num; ++i) Widen(b, &pts[3 * i]);
    for (int j = 0; j <= 400; ++j) {
      const double tt = ts + (te - ts) * j / 400;
      double p[3];
      for (int i = 0; i < 3; ++i)
        p[i] = c[i] + rad[0] * std::cos(tt) * x[i] + rad[1] * std::sin(tt) * y[i];
      ExpectInside(b.data(), p, 1e-12, "arc point");
    }
  }
}

TEST(ArcHull, NeighbouringArcsShareTheirEnd) {
  const YCirAtr cir = {{1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 2.0};
  const double brk[3] = {0, kPi / 2, kPi};
  const double tol[2] = {1e-6, 1e-4};
  double pts[21];
  ASSERT_EQ(ywclpcsG2(&cir, 2, 3, brk, tol, pts), 0);
  // The fourth point is the end of the first arc and the start of the second.
  EXPECT_NEAR(pts[9], 1.0, 1e-14);
  EXPECT_NEAR(pts[10], 3.0, 1e-14);
  EXPECT_NEAR(pts[18], -1.0, 1e-14);
  const YElpAtr elp = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, 1.0};
  ASSERT_EQ(ywclpcsG3(&elp, 2, 3, brk, tol, pts), 0);
  EXPECT_NEAR(pts[10], 1.0, 1e-14);
  EXPECT_NEAR(pts[18], -3.0, 1e-14);
  EXPECT_EQ(ywclpcsG2(&cir, 0, 3, brk, tol, pts), -1);
  EXPECT_EQ(ywclpcsG3(&elp, 2, 0, brk, tol, pts), -1);
}

// A non-rational Bezier-segmented curve expression whose control point k
// is (k, 0, 0).
struct FakeCurve {
  std::vector<double> brk, cp;
  YBsplAry ary{};
  YCrvExp exp{};
  FakeCurve(int m, int nsgm, YeForm form) {
    for (int i = 0; i <= nsgm; ++i) brk.push_back(i);
    for (int k = 0; k <= m * nsgm; ++k) cp.insert(cp.end(), {double(k), 0.0, 0.0});
    ary = {brk.data(), nullptr, cp.data(), nullptr};
    exp = {YBSPLARY, YBFCRV, 3, m, m * nsgm + 1, nsgm, YNRAT, YNO, form, m, &ary};
  }
};

TEST(ProfileSamples, PeriodicSegmentsWrapPastTheLast) {
  FakeCurve c(3, 4, YPERIODIC);
  const int sgm[2] = {3, 5};
  double pts[30];
  ASSERT_EQ(ywclpcsG4(&c.exp, sgm, pts), 0);
  const int want[10] = {6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pts[3 * i], want[i]) << i;
}

TEST(ProfileSamples, SegmentChecksComeInTheirOrder) {
  FakeCurve open(2, 3, YOPEN);
  FakeCurve per(2, 3, YPERIODIC);
  double pts[60];
  struct C {
    const char* name;
    FakeCurve* c;
    int sgm[2];
    int st;
  } cases[] = {
      {"zero", &open, {0, 1}, -1},           {"too many", &open, {1, 4}, -1},
      {"both past the end", &per, {4, 5}, -1}, {"periodic wrap", &per, {3, 4}, 0},
      {"backwards", &open, {3, 1}, 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ywclpcsG4(&c.c->exp, c.sgm, pts), c.st);
  }
  open.exp.rat = YRAT;
  const int sgm[2] = {1, 1};
  EXPECT_EQ(ywclpcsG4(&open.exp, sgm, pts), -50);
}

// A non-rational Bezier-segmented surface expression whose control point
// (i, j) is (i, j, 0).
struct FakeSurface {
  std::vector<double> bu, bv, cp;
  YSrfBsplAry ary{};
  YSrfExp exp{};
  FakeSurface(int mu, int nsgmu, YeForm fu, int mv, int nsgmv, YeForm fv) {
    for (int i = 0; i <= nsgmu; ++i) bu.push_back(i);
    for (int i = 0; i <= nsgmv; ++i) bv.push_back(i);
    const int nup = mu * nsgmu + 1, nvp = mv * nsgmv + 1;
    for (int j = 0; j < nvp; ++j)
      for (int i = 0; i < nup; ++i) cp.insert(cp.end(), {double(i), double(j), 0.0});
    ary = {bu.data(), bv.data(), nullptr, nullptr, cp.data(), nullptr, nullptr};
    exp = {YBSPLARY, YBFSRF, mu, mv, nup, nvp, nsgmu, nsgmv, YNRAT, YNRAT, YNO, fu, fv,
           mu, mv, 0, 0, 0, 0, nullptr, &ary, nullptr};
  }
};

TEST_F(SampleTest, FreeSurfaceControlPointsWrapInAPeriodicDirection) {
  FakeSurface s(2, 2, YPERIODIC, 1, 1, YOPEN);
  const int pth[4] = {2, 3, 1, 1};
  double pts[30];
  ASSERT_EQ(ywclpptG7(&s.exp, pth, pts), 0);
  const int iu[5] = {2, 3, 4, 1, 2};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(pts[3 * (5 * j + i)], iu[i]) << i << "," << j;
      EXPECT_EQ(pts[3 * (5 * j + i) + 1], j) << i << "," << j;
    }
  const int bad[4] = {1, 1, 1, 2};
  EXPECT_EQ(ywclpptG7(&s.exp, bad, pts), -1);
  s.exp.ratv = YRAT;
  EXPECT_EQ(ykfsI0(&s.exp), -50);
  EXPECT_EQ(ywclpptG7(&s.exp, pth, pts), -50);
}

TEST_F(SampleTest, PlaneGridIsItsCornersRowsByV) {
  YSrf* pl = Plane(-1, 2, 0, 5);
  const int pth[4] = {1, 1, 1, 1}, dev[2] = {1, 1};
  const double tol[2] = {1e-6, 1e-4};
  double pts[12], bu[2], bv[2];
  ASSERT_EQ(ywclpptG0(pl, pth, dev, tol, pts, bu, bv), 0);
  const double uv[4][2] = {{-1, 0}, {2, 0}, {-1, 5}, {2, 5}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(pts[3 * k], 1 + uv[k][0], 1e-14) << k;
    EXPECT_NEAR(pts[3 * k + 1], 1 + 0.6 * uv[k][1], 1e-14) << k;
    EXPECT_NEAR(pts[3 * k + 2], 1 + 0.8 * uv[k][1], 1e-14) << k;
  }
}

TEST_F(SampleTest, ConeRowAtTheApexIsThePoint) {
  YSrf* cone = Cone(2.0, 0, kPi, 0, 2.0);
  int pth[4], dev[2], n[2];
  ASSERT_EQ(ywcalptH0(cone, 25.0, 3, 1, pth, dev, n), 0);
  std::vector<double> pts(3 * n[0] * n[1]), bu(pth[1] + 1), bv(pth[3] + 1);
  const double tol[2] = {1e-6, 1e-4};
  ASSERT_EQ(ywclpptG0(cone, pth, dev, tol, pts.data(), bu.data(), bv.data()), 0);
  // Row 1 lies at v = pos: the apex (0, -2, 1).
  for (int i = 0; i < n[0]; ++i) {
    const double* p = &pts[3 * (n[0] + i)];
    EXPECT_NEAR(p[0], 0.0, 1e-14);
    EXPECT_NEAR(p[1], -2.0, 1e-14);
    EXPECT_NEAR(p[2], 1.0, 1e-14);
  }
}

TEST_F(SampleTest, GridBoxesEncloseTheSurfaces) {
  struct C {
    const char* name;
    YSrf* srf;
  } cases[] = {
      {"cylinder part", Cylinder(0.3, 4.0, -1, 2)},
      {"full cylinder", Cylinder(0, 2 * kPi, 0, 1)},
      {"cone", Cone(3.0, 1.0, 5.5, -1, 2.5)},
      {"plane", Plane(-2, 3, 1, 4)},
  };
  const double tol[2] = {1e-6, 1e-4};
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    int pth[4], dev[2], n[2];
    ASSERT_EQ(ywcalptH0(c.srf, 25.0, 3, 1, pth, dev, n), 0);
    std::vector<double> pts(3 * n[0] * n[1]), bu(pth[1] - pth[0] + 2), bv(pth[3] - pth[2] + 2);
    ASSERT_EQ(ywclpptG0(c.srf, pth, dev, tol, pts.data(), bu.data(), bv.data()), 0);
    Box b = EmptyBox();
    for (int k = 0; k < n[0] * n[1]; ++k) Widen(b, &pts[3 * k]);
    const YParea* a = c.srf->parea_p;
    for (int j = 0; j <= 60; ++j)
      for (int i = 0; i <= 60; ++i) {
        const double uv[2] = {a->su + (a->eu - a->su) * i / 60, a->sv + (a->ev - a->sv) * j / 60};
        double val[3];
        ASSERT_EQ(yvsf13(c.srf->bsrf_p, uv, 0, -1, -1, val), 0);
        ExpectInside(b.data(), val, 1e-12, "surface point");
      }
  }
}

}  // namespace

namespace {

using namespace boxtest;

class SampleSnapTest : public KeepTest {};

TEST_F(SampleSnapTest, FailureLinesGoToTheSnapOutput) {
  SnapStart("62552\n62106\n62109\n62571");
  YSrf* s = Keep(WmPAlcPlnC(nullptr, 1));
  ASSERT_NE(WmAllcPa(s), nullptr);
  *s->parea_p = {1, 0, 0, 1};
  int pth[4], dev[2], n[2];
  double v[2];
  testing::internal::CaptureStdout();
  EXPECT_EQ(ywcalptH0(s, 25.0, 3, 1, pth, dev, n), -9);
  EXPECT_EQ(zwepccpG1(0, 0, 1, v), -1);
  const double t[2] = {0, 1}, z[2] = {0, 0}, r[2] = {1, 1}, o[3] = {0, 0, 0};
  int num;
  EXPECT_EQ(zwclpclG0(t, z, r, o, o, o, o, 1, 0, &num, v, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string out = SnapStop();
  EXPECT_TRUE(Has(out, "PAREA error 1")) << out;
  EXPECT_TRUE(Has(out, " dev < 1. error ")) << out;
  EXPECT_TRUE(Has(out, " div is 0. error. ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -9 ")) << out;
}

}  // namespace
