// Boxes of curves by kind and of surfaces by route: every densely sampled
// point inside, closed-form extremes for lines, circles and ellipses, and
// the boxes the routes document (boundary unions, cached boxes, the
// revolved line, the sphere's cube, the sample route).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;

class BoxTest : public KeepTest {
 protected:
  // The box of n + 1 evenly spaced points of c over ts..te.
  static Box Sampled(const YCrv* c, double ts, double te, int n) {
    Box b = EmptyBox();
    for (int i = 0; i <= n; ++i) {
      double v[3];
      EXPECT_EQ(yvcv00(c->bcrv_p, ts + (te - ts) * i / n, 0, v), 0);
      Widen(b, v);
    }
    return b;
  }
  // Gives a curve its box by hand (the whole-curve box is not built here).
  static void CacheBox(YCrv* c, const Box& b) {
    for (int i = 0; i < 6; ++i) c->box[i] = b[i];
    c->box_effect = YEFFECT;
  }
  // A loop of n line segments through the points (closed), each line's box
  // cached as its end points widened by tol.
  void LineLoop(YSrf* s, const std::vector<V3>& pts, double tol) {
    const std::int32_t form = YREG;
    const auto n = static_cast<std::int32_t>(pts.size());
    ASSERT_NE(WmAllcCbSg(1, s, 1, &form, &n), nullptr);
    YSgm* seg = s->cbnd_p->sgm_p;
    const double t2[2] = {1e-9, 1e-4};
    for (std::size_t k = 0; k < pts.size(); ++k, seg = seg->next_p) {
      const V3& a = pts[k];
      const V3& b = pts[(k + 1) % pts.size()];
      ASSERT_EQ(ygln01(3, a.data(), b.data(), t2, &seg->crv_p), 0);
      Box bx = EmptyBox();
      Widen(bx, a.data());
      Widen(bx, b.data());
      for (int i = 0; i < 3; ++i) {
        bx[i] -= tol;
        bx[i + 3] += tol;
      }
      CacheBox(seg->crv_p, bx);
    }
  }
};

const double kTol[2] = {1e-3, 1e-4};

// ---------------------------------------------------------------------------
// Curve boxes by kind
// ---------------------------------------------------------------------------

TEST_F(BoxTest, LineBoxIsItsEndsInEitherOrder) {
  const double p1[3] = {1, 5, -2}, p2[3] = {4, 1, 2};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, p1, p2, kTol, &l), 0);
  Keep(l);
  double fwd[6], back[6], own[6];
  ASSERT_EQ(ykcbA0(l, 1, 1.0, 4.0, fwd), 0);
  ASSERT_EQ(ykcbA0(l, 1, 4.0, 1.0, back), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fwd[i], back[i]);
  ExpectBoxNear(fwd, Sampled(l, 1.0, 4.0, 1), 1e-14, "range");
  ASSERT_EQ(ykcbA0(l, 0, 0, 0, own), 0);
  ExpectBoxNear(own, {1, 1, -2, 4, 5, 2}, 1e-14, "own range");
  const double q1[2] = {0, 0}, q2[2] = {-3, 4};
  YCrv* l2 = nullptr;
  ASSERT_EQ(ygln01(2, q1, q2, kTol, &l2), 0);
  Keep(l2);
  ASSERT_EQ(ykcbA0(l2, 0, 0, 0, own), 0);
  ExpectBoxNear(own, {-3, 0, 0, 0, 4, 0}, 1e-14, "plane line");
}

TEST_F(BoxTest, CircleArcBoxesOfTheDocumentedCases) {
  const double c[3] = {1, 2, 0}, n[3] = {0, 0, 1};
  YCrv* ci = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 2.0, kTol, &ci), 0);
  Keep(ci);
  const auto* atr = static_cast<const YCirAtr*>(ci->bcrv_p->attribute_u);
  ASSERT_NEAR(atr->base_x[0], 1.0, 1e-15);
  double b[6];
  ASSERT_EQ(ykcbA1(ci, 1, 0.0, kPi / 2, b), 0);
  ExpectBoxNear(b, {1, 2, 0, 3, 4, 0}, 1e-14, "quarter");
  ASSERT_EQ(ykcbA1(ci, 1, kPi / 4, 3 * kPi / 4, b), 0);
  EXPECT_NEAR(b[4], 4.0, 1e-14);
  EXPECT_NEAR(b[1], 2 + std::sqrt(2.0), 1e-14);
  ASSERT_EQ(ykcbA1(ci, 1, 0.3, 0.3 + 2 * kPi - 1e-10, b), 0);
  ExpectBoxNear(b, {-1, 0, 0, 3, 4, 0}, 1e-14, "nearly whole");
  ASSERT_EQ(ykcbA1(ci, 0, 0, 0, b), 0);
  ExpectBoxNear(b, {-1, 0, 0, 3, 4, 0}, 1e-14, "whole");
  YCrv* c2 = nullptr;
  ASSERT_EQ(ygcl00(2, c, nullptr, 1.5, kTol, &c2), 0);
  Keep(c2);
  ASSERT_EQ(ykcbA1(c2, 0, 0, 0, b), 0);
  ExpectBoxNear(b, {-0.5, 0.5, 0, 2.5, 3.5, 0}, 1e-14, "plane circle");
}

// Random arcs in space: the box holds every sample and is tight.
TEST_F(BoxTest, ConicBoxesHoldEverySampleAndAreTight) {
  std::mt19937 rng(2031);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int k = 0; k < 60; ++k) {
    const double c[3] = {u(rng), u(rng), u(rng)};
    double n[3] = {u(rng), u(rng), u(rng)};
    if (std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) < 0.1) continue;
    // A base_x perpendicular to n.
    double bx[3] = {n[1], -n[0], 0};
    if (std::hypot(bx[0], bx[1]) < 0.05) continue;
    const double ts = 4 * u(rng), te = ts + (u(rng) + 1) * 3.5;
    YCrv* ci = nullptr;
    ASSERT_EQ(ygcl00(3, c, n, 1.0 + u(rng) * 0.5, kTol, &ci), 0);
    Keep(ci);
    YCrv* el = nullptr;
    ASSERT_EQ(ygel00(3, c, bx, 2.0, 0.7 + 0.3 * u(rng), n, kTol, &el), 0);
    Keep(el);
    double b[6];
    ASSERT_EQ(ykcbA1(ci, 1, ts, te, b), 0);
    ExpectBoxNear(b, Sampled(ci, ts, te, 20000), 1e-6, "circle arc");
    ASSERT_EQ(ykcbA2(el, 1, ts, te, b), 0);
    ExpectBoxNear(b, Sampled(el, ts, te, 20000), 1e-6, "ellipse arc");
    ASSERT_EQ(ykcbA2(el, 0, 0, 0, b), 0);
    ExpectBoxNear(b, Sampled(el, 0, 2 * kPi, 20000), 1e-6, "whole ellipse");
    ASSERT_EQ(ykcbA1(ci, 0, 0, 0, b), 0);
    ExpectBoxNear(b, Sampled(ci, 0, 2 * kPi, 20000), 1e-6, "whole circle");
  }
}

TEST_F(BoxTest, EllipseArcOverItsOwnRange) {
  const double c[2] = {0, 0}, bv[2] = {1, 0}, p1[2] = {0, 1}, p2[2] = {-1, -0.1};
  YCrv* e = nullptr;
  ASSERT_EQ(ygel01(2, c, bv, 3.0, 1.0, nullptr, p1, p2, kTol, &e), 0);
  Keep(e);
  double b[6];
  ASSERT_EQ(ykcbA2(e, 0, 0, 0, b), 0);
  ExpectBoxNear(b, Sampled(e, e->prm_range_p->ts, e->prm_range_p->te, 20000), 1e-6, "arc");
  EXPECT_EQ(b[2], 0.0);
  EXPECT_EQ(b[5], 0.0);
}

TEST_F(BoxTest, BezierCurveBoxHoldsItsRange) {
  // Two cubic segments over 0..1 and 1..3.
  const double cp[21] = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 0, 4, 1, -1, 5, 3, 0, 6, 0, 2};
  const double br[3] = {0, 1, 3};
  YCrv* f = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 2, cp, br, 0, kTol, &f), 0);
  Keep(f);
  struct C {
    double ts, te;
  } cases[] = {{0, 3}, {0.3, 0.7}, {0.5, 2.2}, {1.0, 3.0}, {0.2, 1.0}};
  for (const C& r : cases) {
    double b[6];
    testing::internal::CaptureStdout();
    const int st = ykcbA3(f, 1, r.ts, r.te, b);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(st, 0);
    const Box s = Sampled(f, r.ts, r.te, 4000);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(b[i], s[i] + 1e-12);
      EXPECT_GE(b[i + 3], s[i + 3] - 1e-12);
    }
  }
}

// A closed periodic Bezier curve: ranges across the seam and ranges of
// nearly a period.
TEST_F(BoxTest, PeriodicBezierCurveBoxAcrossItsSeam) {
  const double cp[30] = {0, 0, 0, 1, 0, 1,  2, 1, 0, 3, 2, 0, 3, 3, -1,
                         2, 4, 0, 1, 4, 2,  0, 3, 0, -1, 0, -1, 0, 0, 0};
  const double br[4] = {0, 1, 2, 3};
  YCrv* f = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 3, cp, br, 1, kTol, &f), 0);
  Keep(f);
  double b[6];
  testing::internal::CaptureStdout();
  const int st = ykcbA3(f, 1, 2.5, 3.5, b);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  Box s = Sampled(f, 2.5, 3.5, 4000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(b[i], s[i] + 1e-12) << i;
    EXPECT_GE(b[i + 3], s[i + 3] - 1e-12) << i;
  }
  // Nearly a whole period: the box of all the control points.
  ASSERT_EQ(ykcbA3(f, 1, 0.2, 0.2 + 3 - 1e-7, b), 0);
  Box all = EmptyBox();
  for (int k = 0; k < 10; ++k) Widen(all, cp + 3 * k);
  ExpectBoxNear(b, all, 0.0, "all control points");
}

// ---------------------------------------------------------------------------
// Surface boxes
// ---------------------------------------------------------------------------

TEST_F(BoxTest, InfinitePlaneHasNoBox) {
  YSrf* s = Keep(WmPAlcPlnC(nullptr, 1));
  s->mtype = YINFPLANE;
  double b[6] = {7, 7, 7, 7, 7, 7};
  testing::internal::CaptureStdout();
  EXPECT_EQ(yksb00(s, kTol, b), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (double v : b) EXPECT_EQ(v, 7.0);
}

TEST_F(BoxTest, PlaneBoxIsTheUnionOfItsBoundary) {
  const double o[3] = {0, 0, 0}, n[3] = {0, 1, 1}, bx[3] = {1, 0, 0}, mm[4] = {-1, 2, 0, 3};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(o, n, bx, mm, kTol, &s), 0);
  Keep(s);
  // The side lines carry their boxes: their end points widened by tol.
  for (YSgm* seg = s->cbnd_p->sgm_p; seg != nullptr;) {
    const YaPrmRange* r = seg->crv_p->prm_range_p;
    Box bb = Sampled(seg->crv_p, r->ts, r->te, 1);
    for (int i = 0; i < 3; ++i) {
      bb[i] -= kTol[0];
      bb[i + 3] += kTol[0];
    }
    CacheBox(seg->crv_p, bb);
    seg = seg->next_p == s->cbnd_p->sgm_p ? nullptr : seg->next_p;
  }
  // The surface's own cached box is not looked at on this route.
  s->box_effect = YEFFECT;
  for (double& v : s->box) v = 99;
  double b[6];
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  const double h = 3 / std::sqrt(2.0);
  ExpectBoxNear(b, {-1 - 1e-3, -1e-3, -h - 1e-3, 2 + 1e-3, h + 1e-3, 1e-3}, 1e-13, "plane");
  EXPECT_EQ(s->box[0], 99.0);
}

TEST_F(BoxTest, PointSegmentsCountWithTheirTolerance) {
  YSrf* s = Keep(WmPAlcCneC(nullptr, 1));
  const std::int32_t forms[2] = {YSING, YREG};
  const std::int32_t n[2] = {1, 1};
  ASSERT_NE(WmAllcCbSg(1, s, 2, forms, n), nullptr);
  YaPoint apex = {5, -4, 3};
  s->cbnd_p->sgm_p->xyz_p = &apex;
  YSgm* seg = s->cbnd_p->next_p->sgm_p;
  const double a[3] = {0, 0, 0}, bpt[3] = {1, 1, 1};
  ASSERT_EQ(ygln01(3, a, bpt, kTol, &seg->crv_p), 0);
  CacheBox(seg->crv_p, {0, 0, 0, 1, 1, 1});
  double b[6];
  ASSERT_EQ(yksbM20(s, kTol, b), 0);
  ExpectBoxNear(b, {0, -4.001, 0, 5.001, 1, 3.001}, 1e-13, "point and line");
  s->cbnd_p->sgm_p->xyz_p = nullptr;
}

TEST_F(BoxTest, CachedBoxesAreReturnedAsTheyAre) {
  YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
  s->box_effect = YEFFECT;
  const double cached[6] = {-1, -2, -3, 1, 2, 3};
  for (int i = 0; i < 6; ++i) s->box[i] = cached[i];
  double b[6];
  ASSERT_EQ(yksbM10(s, kTol, b), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], cached[i]);
  ASSERT_EQ(yksbM00(s, kTol, b), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], cached[i]);
}

TEST_F(BoxTest, SurfaceWithoutBoundarySegments) {
  YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
  s->mtype = YSPHERE;
  s->pareaf = YNCONS;
  double b[6];
  ASSERT_EQ(yksbM20(s, kTol, b), 0);
  ExpectBoxNear(b, EmptyBox(), 0.0, "empty");
  int k = 5;
  double* list = reinterpret_cast<double*>(&k);
  testing::internal::CaptureStdout();
  EXPECT_EQ(yksbM21(s, kTol, b, &k, &list), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(yksb00(s, kTol, b), -9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(BoxTest, BoundaryListHoldsTheCurveSegmentsInWalkOrder) {
  YSrf* s = Keep(WmPAlcCylC(nullptr, 1));
  LineLoop(s, {{0, 0, 0}, {2, 0, 0}, {2, 3, 1}}, 0.5);
  double b[6], *list = nullptr;
  int k = 0;
  ASSERT_EQ(yksbM21(s, kTol, b, &k, &list), 0);
  ASSERT_EQ(k, 3);
  ExpectBoxNear(list, {-0.5, -0.5, -0.5, 2.5, 0.5, 0.5}, 0, "first");
  ExpectBoxNear(list + 12, {-0.5, -0.5, -0.5, 2.5, 3.5, 1.5}, 0, "third");
  ExpectBoxNear(b, {-0.5, -0.5, -0.5, 2.5, 3.5, 1.5}, 0, "union");
  WmFreeWk(list);
}

TEST_F(BoxTest, RevolvedLineIsBoxedByItsBoundary) {
  YSrf* s = Keep(WmPAlcRvlC(nullptr, 1, YBLINE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_NE(s, nullptr);
  auto* atr = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
  atr->crv_p->ltyp = YLSEG;
  s->pareaf = YNCONS;
  LineLoop(s, {{1, 0, 0}, {3, 0, 2}, {0, 3, 2}, {0, 1, 0}}, 0.25);
  double b[6];
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  ExpectBoxNear(b, {-0.25 - 1e-8, -0.25 - 1e-8, -0.25 - 1e-8, 3.25 + 1e-8, 3.25 + 1e-8,
                    2.25 + 1e-8},
                1e-15, "revolved line");
}

TEST_F(BoxTest, SphereBoxKeepsToItsCube) {
  YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
  s->pareaf = YNCONS;
  auto* atr = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
  *atr = {YRIGHT, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, atr->pole_inf_p};
  ASSERT_NE(WmAllcPa(s), nullptr);
  *s->parea_p = {0, 2 * kPi, -kPi / 2, kPi / 2};
  // A boundary whose boxes reach far beyond the sphere.
  LineLoop(s, {{-9, 2, 3}, {11, 2, 3}, {1, 12, 3}}, 0.5);
  double b[6];
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(b[i], atr->center[i] - 2.0 - kTol[0] - 1e-12) << i;
    EXPECT_LE(b[i + 3], atr->center[i] + 2.0 + kTol[0] + 1e-12) << i;
  }
  EXPECT_NEAR(b[0], 1 - 2.0 - kTol[0], 1e-12);
  EXPECT_NEAR(b[3], 1 + 2.0 + kTol[0], 1e-12);
}

TEST_F(BoxTest, SampleRouteEnclosesTheSurface) {
  struct C {
    const char* name;
    YSrf* srf;
  };
  // Cylinder and cone over parts of their areas, boxed on the sample route.
  YSrf* cyl = Keep(WmPAlcCylC(nullptr, 1));
  *static_cast<YCylAtr*>(cyl->bsrf_p->attribute_u) = {
      YRIGHT, {1, 2, 3}, {0.6, 0.8, 0}, {0, 0, 1}, {0.8, -0.6, 0}, 2.0};
  ASSERT_NE(WmAllcPa(cyl), nullptr);
  *cyl->parea_p = {0.4, 5.0, -1, 2};
  YSrf* cone = Keep(WmPAlcCneC(nullptr, 1));
  auto* ca = static_cast<YCneAtr*>(cone->bsrf_p->attribute_u);
  ca->rlflag = YRIGHT;
  ca->radius = 1.5;
  ca->pos = 4.0;
  for (int i = 0; i < 3; ++i) {
    ca->center[i] = 0.5;
    ca->base_x[i] = i == 0 ? 1 : 0;
    ca->base_y[i] = i == 1 ? 1 : 0;
    ca->base_z[i] = i == 2 ? 1 : 0;
  }
  ASSERT_NE(WmAllcPa(cone), nullptr);
  *cone->parea_p = {1.0, 4.0, -2, 3};
  for (const C& c : {C{"cylinder", cyl}, C{"cone", cone}}) {
    SCOPED_TRACE(c.name);
    double b[6];
    ASSERT_EQ(yksbM00(c.srf, kTol, b), 0);
    const YParea* a = c.srf->parea_p;
    Box s = EmptyBox();
    for (int j = 0; j <= 80; ++j)
      for (int i = 0; i <= 80; ++i) {
        const double uv[2] = {a->su + (a->eu - a->su) * i / 80, a->sv + (a->ev - a->sv) * j / 80};
        double val[3];
        ASSERT_EQ(yvsf13(c.srf->bsrf_p, uv, 0, -1, -1, val), 0);
        Widen(s, val);
        ExpectInside(b, val, 0.0, "surface point");
      }
    // The hull points overshoot by at most 1 / cos(25 / 3 degrees).
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(s[i] - b[i], 0.04) << i;
      EXPECT_LT(b[i + 3] - s[i + 3], 0.04) << i;
    }
  }
}

// A bilinear free surface of 3 x 2 patches over a 4 x 3 net, boxed on the
// patch route (a kind outside the named ones). Net points (0, 0) and (3, 2)
// rise to z = 5; point (1, 2) lies far out at y = 10.
class PatchWindowTest : public BoxTest {
 protected:
  YSrf* Net() {
    YSrf* s = Keep(WmPAlcFsfC(nullptr, 1, YBSPLARY, 1, 1, 4, 3, 3, 2, YNRAT, YNRAT, YNO, YOPEN,
                              YOPEN, 1, 1, 0));
    EXPECT_NE(s, nullptr);
    s->mtype = static_cast<YeMtyp>(9);
    s->pareaf = YNCONS;
    YSrfExp* x = s->bsrf_p->srf_exp_p;
    YSrfBsplAry* a = x->srf_bspl_ary_p;
    for (int i = 0; i <= 3; ++i) a->brku_p[i] = i;
    for (int j = 0; j <= 2; ++j) a->brkv_p[j] = j;
    int nk = 0;
    EXPECT_EQ(zbbs91(1, 3, YOPEN, 1, a->brku_p, nullptr, 6, a->knotu_p, &nk), 0);
    EXPECT_EQ(zbbs91(1, 2, YOPEN, 1, a->brkv_p, nullptr, 5, a->knotv_p, &nk), 0);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) {
        double* p = a->bspl_cp_p + 3 * (4 * j + i);
        p[0] = i;
        p[1] = (i == 1 && j == 2) ? 10 : j;
        p[2] = ((i == 0 && j == 0) || (i == 3 && j == 2)) ? 5 : 0;
      }
    return s;
  }
  // A boundary of one line whose cached box is b.
  void Boundary(YSrf* s, const Box& b) {
    const std::int32_t form = YREG, n = 1;
    ASSERT_NE(WmAllcCbSg(1, s, 1, &form, &n), nullptr);
    const double p1[3] = {b[0], b[1], b[2]}, p2[3] = {b[3], b[4], b[5]};
    ASSERT_EQ(ygln01(3, p1, p2, kTol, &s->cbnd_p->sgm_p->crv_p), 0);
    CacheBox(s->cbnd_p->sgm_p->crv_p, b);
  }
  // The box of patch (iu, iv) widened by tol.
  static Box PatchBox(const YSrf* s, int iu, int iv) {
    const double* cp = s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p;
    Box b = EmptyBox();
    for (int j = iv - 1; j <= iv; ++j)
      for (int i = iu - 1; i <= iu; ++i) Widen(b, cp + 3 * (4 * j + i));
    for (int i = 0; i < 3; ++i) {
      b[i] -= kTol[0];
      b[i + 3] += kTol[0];
    }
    return b;
  }
};

TEST_F(PatchWindowTest, EveryPatchInsideTheWindowCounts) {
  YSrf* s = Net();
  // A slab at z = 5 meets patches (1, 1) and (3, 2) only.
  Boundary(s, {0, 0, 4.9, 3, 2, 5.1});
  double b[6];
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  Box want = {0 - 1e-8, 0 - 1e-8, 4.9 - 1e-8, 3 + 1e-8, 2 + 1e-8, 5.1 + 1e-8};
  for (int iv = 1; iv <= 2; ++iv)
    for (int iu = 1; iu <= 3; ++iu) {
      const Box p = PatchBox(s, iu, iv);
      Widen(want, p.data());
      Widen(want, p.data() + 3);
    }
  ExpectBoxNear(b, want, 1e-14, "window 1..3 x 1..2");
  EXPECT_NEAR(b[4], 10 + kTol[0], 1e-14);
}

TEST_F(PatchWindowTest, OnePatchOrNoneInTheWindow) {
  YSrf* s = Net();
  // Around net point (0, 0) at z = 5: patch (1, 1) alone.
  Boundary(s, {-0.1, -0.1, 4.9, 0.1, 0.1, 5.1});
  double b[6];
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  Box want = PatchBox(s, 1, 1);
  const double slab[6] = {-0.1 - 1e-8, -0.1 - 1e-8, 4.9 - 1e-8, 0.1 + 1e-8, 0.1 + 1e-8, 5.1 + 1e-8};
  Widen(want, slab);
  Widen(want, slab + 3);
  ExpectBoxNear(b, want, 1e-14, "patch (1, 1) and the boundary");
  // Far from the surface: the boundary box alone.
  WmFreeCbS2(s->cbnd_p);
  s->cbnd_p = nullptr;
  s->n_bnd = 0;
  Boundary(s, {20, 20, 20, 21, 21, 21});
  ASSERT_EQ(yksb00(s, kTol, b), 0);
  ExpectBoxNear(b, {20 - 1e-8, 20 - 1e-8, 20 - 1e-8, 21 + 1e-8, 21 + 1e-8, 21 + 1e-8}, 1e-14,
                "boundary only");
}

// Swept surfaces of a circular profile on the sample route.
class SweptBoxTest : public BoxTest {
 protected:
  // Gives the profile of s a circle about c with axes x, y and radius r.
  static void CircleProfile(YSrf* s, YCrv* crv, const V3& c, const V3& x, const V3& y,
                            double r) {
    (void)s;
    crv->ltyp = YCIRCLE;
    crv->prm_range_p->range_flag = YALL;
    crv->bcrv_p->ctyp = YBCIRCLE;
    crv->bcrv_p->dim = 3;
    crv->bcrv_p->prm_form = YRADEXP;
    auto* a = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
    for (int i = 0; i < 3; ++i) {
      a->center[i] = c[i];
      a->base_x[i] = x[i];
      a->base_y[i] = y[i];
    }
    a->radius = r;
  }
  // The box on the sample route holds dense surface samples and overshoots
  // them by less than slack.
  static void ExpectEncloses(YSrf* s, double slack) {
    double b[6];
    ASSERT_EQ(yksbM00(s, kTol, b), 0);
    const YParea* a = s->parea_p;
    Box smp = EmptyBox();
    for (int j = 0; j <= 90; ++j)
      for (int i = 0; i <= 90; ++i) {
        const double uv[2] = {a->su + (a->eu - a->su) * i / 90, a->sv + (a->ev - a->sv) * j / 90};
        double val[3];
        ASSERT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
        Widen(smp, val);
        ExpectInside(b, val, 0.0, "surface point");
      }
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(smp[i] - b[i], slack) << i;
      EXPECT_LT(b[i + 3] - smp[i + 3], slack) << i;
    }
  }
};

TEST_F(SweptBoxTest, TabulatedCircleOnTheSampleRoute) {
  YSrf* s = Keep(WmPAlcTabC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_NE(s, nullptr);
  auto* atr = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
  CircleProfile(s, atr->crv_p, {1, 2, 3}, {0.6, 0, 0.8}, {0, 1, 0}, 1.5);
  const double nv[3] = {0.8, 0, -0.6};
  for (int i = 0; i < 3; ++i) atr->norm_vec[i] = nv[i];
  ASSERT_NE(WmAllcPa(s), nullptr);
  *s->parea_p = {0.5, 4.5, -1, 2};
  s->pareaf = YCONBND;
  ExpectEncloses(s, 0.02);
}

TEST_F(SweptBoxTest, RevolvedCircleAndSphereOnTheSampleRoute) {
  YSrf* r = Keep(WmPAlcRvlC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_NE(r, nullptr);
  auto* ra = static_cast<YRvlAtr*>(r->bsrf_p->attribute_u);
  // A torus: the circle about (3, 0, 0) in the xz plane turned about z.
  CircleProfile(r, ra->crv_p, {3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
  ra->rlflag = YRIGHT;
  const double ax[3] = {0, 0, 1}, o[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    ra->rev_vec[i] = ax[i];
    ra->pnt[i] = o[i];
  }
  ASSERT_NE(WmAllcPa(r), nullptr);
  *r->parea_p = {0.3, 4.0, -1.0, 2.5};
  r->pareaf = YCONBND;
  {
    SCOPED_TRACE("torus");
    ExpectEncloses(r, 0.05);
  }
  YSrf* sp = Keep(WmPAlcSphC(nullptr, 1));
  auto* sa = static_cast<YSphAtr*>(sp->bsrf_p->attribute_u);
  *sa = {YRIGHT, {1, -1, 2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2.5, sa->pole_inf_p};
  ASSERT_NE(WmAllcPa(sp), nullptr);
  *sp->parea_p = {0, 2 * kPi, -kPi / 2, kPi / 2};
  sp->pareaf = YCONBND;
  {
    SCOPED_TRACE("sphere");
    ExpectEncloses(sp, 0.05);
  }
}

TEST(FrameBox, AxesAndFlags) {
  const double pts[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  const double o[3] = {1, 1, 1};
  const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  double b[6] = {0, 0, 100, 0, 0, 200};
  ASSERT_EQ(zwprcbxG0(3, pts, o, x, y, z, 0.5, 0, 0, 1, b), 0);
  // Along x (world y - 1): -1..1; along y (1 - world x): 0..1.
  EXPECT_DOUBLE_EQ(b[0], -1.5);
  EXPECT_DOUBLE_EQ(b[3], 1.5);
  EXPECT_DOUBLE_EQ(b[1], -0.5);
  EXPECT_DOUBLE_EQ(b[4], 1.5);
  // The flagged axis keeps the caller's values, widened all the same.
  EXPECT_DOUBLE_EQ(b[2], 99.5);
  EXPECT_DOUBLE_EQ(b[5], 200.5);
  EXPECT_EQ(zwprcbxG0(0, pts, o, x, y, z, 0.5, 0, 0, 0, b), -1);
}

}  // namespace
