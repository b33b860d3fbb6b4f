// Makers of line segments, bounded planes, ellipses and elliptic arcs:
// their records against closed forms, their loops, and their failures (out
// pointer null, status line in the snap output, nothing on standard output,
// nothing of the kernel's memory left).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;

class MakerTest : public KeepTest {};

V3 PointAt(const YCrv* c, double t) {
  double v[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, v), 0);
  return {v[0], v[1], v[2]};
}

V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}
void ExpectNearV(const V3& got, const V3& want, double tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " coordinate " << i;
}

const double kTol[2] = {1e-6, 1e-4};

// ---------------------------------------------------------------------------
// Line segments
// ---------------------------------------------------------------------------

TEST_F(MakerTest, LineRunsByArcLengthFromFirstToSecondPoint) {
  const double p1[3] = {1, -2, 3}, p2[3] = {4, 2, 3};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(3, p1, p2, kTol, &l), 0);
  Keep(l);
  EXPECT_EQ(l->ltyp, YLSEG);
  EXPECT_EQ(l->box_effect, YNEFFECT);
  EXPECT_EQ(l->prm_range_p->range_flag, YBND);
  EXPECT_EQ(l->prm_range_p->ts, 0.0);
  EXPECT_DOUBLE_EQ(l->prm_range_p->te, 5.0);
  EXPECT_EQ(l->bcrv_p->prm_form, YPRMEXP);
  ExpectNearV(PointAt(l, 0.0), {1, -2, 3}, 1e-15, "start");
  ExpectNearV(PointAt(l, 5.0), {4, 2, 3}, 1e-14, "end");
  ExpectNearV(PointAt(l, 2.5), {2.5, 0, 3}, 1e-14, "middle");
}

TEST_F(MakerTest, PlaneLineHasNoZWhateverTheArraysHold) {
  const double p1[3] = {0, 0, 7}, p2[3] = {3, 4, -9};
  YCrv* l = nullptr;
  ASSERT_EQ(ygln01(2, p1, p2, kTol, &l), 0);
  Keep(l);
  const auto* atr = static_cast<const YLinAtr*>(l->bcrv_p->attribute_u);
  EXPECT_EQ(atr->pnt[2], 0.0);
  EXPECT_EQ(atr->drc_vec[2], 0.0);
  EXPECT_DOUBLE_EQ(l->prm_range_p->te, 5.0);
  EXPECT_DOUBLE_EQ(atr->drc_vec[0], 0.6);
}

TEST_F(MakerTest, LineEndsExactlyTolApartAreRefused) {
  const double tol[2] = {0.5, 1e-4};
  const double p1[3] = {0, 0, 0}, at[3] = {0.5, 0, 0}, past[3] = {0.5 + 1e-12, 0, 0};
  YCrv* l = reinterpret_cast<YCrv*>(&l);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ygln01(3, p1, at, tol, &l), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(l, nullptr);
  ASSERT_EQ(ygln01(3, p1, past, tol, &l), 0);
  Keep(l);
  EXPECT_DOUBLE_EQ(l->prm_range_p->te, 0.5 + 1e-12);
}

TEST_F(MakerTest, LineFailuresWriteTheirLinesToTheSnapOutputOnly) {
  SnapStart("61021");
  const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0};
  YCrv* l = reinterpret_cast<YCrv*>(&l);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ygln01(4, p1, p2, kTol, &l), -1);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(ygln01(3, p1, p1, kTol, &l), -2);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string out = SnapStop();
  EXPECT_TRUE(Has(out, "次元が２または３以外")) << out;
  EXPECT_TRUE(Has(out, "１点と２点の座標が同一")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -1 ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -2 ")) << out;
}

// ---------------------------------------------------------------------------
// Planes
// ---------------------------------------------------------------------------

struct PlaneFrame {
  V3 org, n, bx;
};

// The start point of a loop segment in the loop's direction.
V3 SegStart(const YSgm* s) {
  double p[3];
  EXPECT_EQ(yvtp00(s->crv_p, 0, p), 0);
  return {p[0], p[1], p[2]};
}

TEST_F(MakerTest, PlaneCarriesItsAreaAndACounterClockwiseLoop) {
  const PlaneFrame f{{1, 2, 3}, Unit({0, 1, 1}), {1, 0, 0}};
  const double mm[4] = {-1, 2, 0.5, 3};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(f.org.data(), f.n.data(), f.bx.data(), mm, kTol, &s), 0);
  Keep(s);
  EXPECT_EQ(s->mtype, YPLANE);
  EXPECT_EQ(s->bsrf_p->styp, YBPLANE);
  EXPECT_EQ(s->srf_side, TRUE);
  EXPECT_EQ(s->pareaf, YCONBND);
  EXPECT_EQ(s->box_effect, YNEFFECT);
  ASSERT_NE(s->parea_p, nullptr);
  EXPECT_EQ(s->parea_p->su, -1.0);
  EXPECT_EQ(s->parea_p->eu, 2.0);
  EXPECT_EQ(s->parea_p->sv, 0.5);
  EXPECT_EQ(s->parea_p->ev, 3.0);
  ASSERT_EQ(s->n_bnd, 1);
  ASSERT_EQ(s->cbnd_p->n_sgm, 4);
  EXPECT_EQ(s->cbnd_p->bnd_form, YREG);

  const V3 by = Cross(f.n, f.bx);
  auto corner = [&](double u, double v) {
    V3 p;
    for (int i = 0; i < 3; ++i) p[i] = f.org[i] + u * f.bx[i] + v * by[i];
    return p;
  };
  const V3 want[4] = {corner(-1, 0.5), corner(2, 0.5), corner(2, 3), corner(-1, 3)};
  const YSgm* seg = s->cbnd_p->sgm_p;
  for (int k = 0; k < 4; ++k, seg = seg->next_p) {
    EXPECT_EQ(seg->seg_type, YCRVSEG);
    EXPECT_EQ(seg->slit, 0);
    EXPECT_EQ(seg->prm_crv_p, nullptr);
    ExpectNearV(SegStart(seg), want[k], 1e-13, "corner " + std::to_string(k));
    // Third and fourth sides run backwards through exchanged ranges.
    const YaPrmRange* r = seg->crv_p->prm_range_p;
    if (k < 2) {
      EXPECT_EQ(r->ts, 0.0);
      EXPECT_GT(r->te, 0.0);
    } else {
      EXPECT_GT(r->ts, 0.0);
      EXPECT_EQ(r->te, 0.0);
    }
  }
  // The surface at (u, v) is point + u base_x + v base_y.
  const double uv[2] = {0.7, 1.9};
  double val[3];
  ASSERT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
  ExpectNearV({val[0], val[1], val[2]}, corner(0.7, 1.9), 1e-13, "surface point");
}

TEST_F(MakerTest, PlaneAcceptsAReversedPairAndKeepsTheAreaAsGiven) {
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 2}, bx[3] = {3, 0, 0};
  const double mm[4] = {2, -1, 0, 1};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(o, n, bx, mm, kTol, &s), 0);
  Keep(s);
  EXPECT_EQ(s->parea_p->su, 2.0);
  EXPECT_EQ(s->parea_p->eu, -1.0);
  const YSgm* seg = s->cbnd_p->sgm_p;
  ExpectNearV(SegStart(seg), {2, 0, 0}, 1e-14, "P0");
  ExpectNearV(SegStart(seg->next_p), {-1, 0, 0}, 1e-14, "P1");
}

struct PlaneFail {
  const char* name;
  double tol[2];
  V3 n, bx;
  double mm[4];
  int status;
  const char* line;
};

TEST_F(MakerTest, PlaneFailuresLeaveNothing) {
  const double a = 0.19;  // base_x tilted out of the plane within tol[1] = 0.2
  const PlaneFail cases[] = {
      {"distance tol zero", {0, 1e-4}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0, 1}, -31,
       " ygpl00: tol error "},
      {"angle tol zero", {1e-6, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0, 1}, -31,
       " ygpl00: tol error "},
      {"u side at tol", {0.5, 1e-4}, {0, 0, 1}, {1, 0, 0}, {0, 0.5, 0, 1}, -4,
       " ygpl00: min_max error "},
      {"v side short", {0.5, 1e-4}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0, 0.2}, -4,
       " ygpl00: min_max error "},
      {"no normal", {1e-6, 1e-4}, {0, 0, 1e-10}, {1, 0, 0}, {0, 1, 0, 1}, -2,
       " ygpl00: nvec error "},
      {"no base_x", {1e-6, 1e-4}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0, 1}, -3,
       " ygpl00: base_x error "},
      {"not perpendicular", {1e-6, 1e-4}, {0, 0, 1}, {1, 0, 0.01}, {0, 1, 0, 1}, -3,
       " ygpl00:nvec or base_x is wrong "},
      // base_y is cos(0.19) long: the v side of 0.101 makes a line of 0.0992.
      {"side line too short", {0.1, 0.2}, {0, 0, 1}, {std::cos(a), 0, std::sin(a)},
       {0, 1, 0, 0.101}, -9, "ygpl00 : ygln01 error"},
  };
  for (const PlaneFail& c : cases) {
    SCOPED_TRACE(c.name);
    SnapStart("63060");
    const double o[3] = {0, 0, 0};
    YSrf* s = reinterpret_cast<YSrf*>(&s);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ygpl00(o, c.n.data(), c.bx.data(), c.mm, c.tol, &s), c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s, nullptr);
    const std::string out = SnapStop();
    EXPECT_TRUE(Has(out, c.line)) << out;
    EXPECT_TRUE(Has(out, ("STATUS = " + std::to_string(c.status) + " ").c_str())) << out;
    EXPECT_EQ(wmtest::ReportOf(wmcomn_.uid).pages, 0);
  }
}

TEST_F(MakerTest, PlaneWithinTheAngleToleranceHasAShortBaseY) {
  const double a = 0.19;
  const double tol[2] = {1e-6, 0.2};
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, bx[3] = {std::cos(a), 0, std::sin(a)};
  const double mm[4] = {0, 1, 0, 1};
  YSrf* s = nullptr;
  ASSERT_EQ(ygpl00(o, n, bx, mm, tol, &s), 0);
  Keep(s);
  const auto* atr = static_cast<const YPlnAtr*>(s->bsrf_p->attribute_u);
  const V3 by = {atr->base_y[0], atr->base_y[1], atr->base_y[2]};
  EXPECT_NEAR(std::sqrt(by[0] * by[0] + by[1] * by[1] + by[2] * by[2]), std::cos(0.19), 1e-14);
  EXPECT_EQ(atr->base_x[2], std::sin(a));
}

// ---------------------------------------------------------------------------
// Ellipses and elliptic arcs
// ---------------------------------------------------------------------------

V3 EllipseRef(const V3& c, const V3& bx, const V3& by, double a, double b, double t) {
  V3 p;
  for (int i = 0; i < 3; ++i) p[i] = c[i] + a * std::cos(t) * bx[i] + b * std::sin(t) * by[i];
  return p;
}

TEST_F(MakerTest, EllipseInSpaceFollowsItsFrame) {
  const V3 c = {1, 2, 3}, n = {0, 0, 3}, bv = {2, 2, 0};
  YCrv* e = nullptr;
  ASSERT_EQ(ygel00(3, c.data(), bv.data(), 4.0, 1.5, n.data(), kTol, &e), 0);
  Keep(e);
  EXPECT_EQ(e->ltyp, YELLIPSE);
  EXPECT_EQ(e->prm_range_p->range_flag, YALL);
  EXPECT_EQ(e->bcrv_p->prm_form, YRADEXP);
  const V3 bx = Unit(bv), by = Unit(Cross(n, bx));
  for (double t : {0.0, 0.4, 2.0, 4.5}) {
    ExpectNearV(PointAt(e, t), EllipseRef(c, bx, by, 4.0, 1.5, t), 1e-13,
                "t " + std::to_string(t));
  }
}

TEST_F(MakerTest, PlaneEllipseNeverReadsTheNormal) {
  const double c[2] = {1, 1}, bv[2] = {0, 2};
  YCrv* e = nullptr;
  ASSERT_EQ(ygel00(2, c, bv, 2.0, 2.0, nullptr, kTol, &e), 0);
  Keep(e);
  const auto* atr = static_cast<const YElpAtr*>(e->bcrv_p->attribute_u);
  EXPECT_EQ(atr->center[2], 0.0);
  EXPECT_DOUBLE_EQ(atr->base_y[0], -1.0);
  EXPECT_DOUBLE_EQ(atr->base_y[1], 0.0);
  ExpectNearV(PointAt(e, kPi / 2), {-1, 1, 0}, 1e-14, "quarter");
}

struct EllipseFail {
  const char* name;
  int dim;
  V3 bv;
  double lr, sr;
  V3 n;
  int st00;  // ygel00's status
  int st01;  // ygel01's status with the ends below
  V3 p1, p2;
};

TEST_F(MakerTest, EllipseChecksComeInTheirOrder) {
  const EllipseFail cases[] = {
      {"dim", 4, {1, 0, 0}, 2, 1, {0, 0, 1}, -1, -1, {1, 0, 0}, {0, 1, 0}},
      {"short radius", 3, {1, 0, 0}, 2, 1e-9, {0, 0, 1}, -3, -3, {1, 0, 0}, {0, 1, 0}},
      {"no normal", 3, {1, 0, 0}, 2, 1, {0, 0, 0}, -4, -4, {1, 0, 0}, {0, 1, 0}},
      {"radii swapped", 3, {1, 0, 0}, 1, 2, {0, 0, 1}, -5, -5, {1, 0, 0}, {0, 1, 0}},
      {"no axis", 3, {0, 0, 0}, 2, 1, {0, 0, 1}, -2, -2, {1, 0, 0}, {0, 1, 0}},
      {"axis off the plane", 3, {1, 0, 1}, 2, 1, {0, 0, 1}, -6, 0, {1, 0, 0}, {0, 1, 0}},
      {"end at centre", 3, {1, 0, 0}, 2, 1, {0, 0, 1}, 0, -6, {0, 0, 0}, {0, 1, 0}},
      {"end off the plane", 3, {1, 0, 0}, 2, 1, {0, 0, 1}, 0, -8, {1, 0, 0}, {0, 1, 1}},
      // ygel01 tests the axis before the short radius.
      {"no axis and short radius", 3, {0, 0, 0}, 2, 1e-9, {0, 0, 1}, -3, -2, {1, 0, 0},
       {0, 1, 0}},
  };
  const double c[3] = {0, 0, 0};
  for (const EllipseFail& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* e = reinterpret_cast<YCrv*>(&e);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ygel00(k.dim, c, k.bv.data(), k.lr, k.sr, k.n.data(), kTol, &e), k.st00);
    if (k.st00 != 0) { EXPECT_EQ(e, nullptr); }
    Keep(k.st00 == 0 ? e : nullptr);
    YCrv* a = reinterpret_cast<YCrv*>(&a);
    EXPECT_EQ(ygel01(k.dim, c, k.bv.data(), k.lr, k.sr, k.n.data(), k.p1.data(), k.p2.data(),
                     kTol, &a),
              k.st01);
    if (k.st01 != 0) { EXPECT_EQ(a, nullptr); }
    Keep(k.st01 == 0 ? a : nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

TEST_F(MakerTest, EllipseFailureLinesGoToTheSnapOutput) {
  SnapStart("61024\n61025");
  const double c[3] = {0, 0, 0}, bv[3] = {1, 0, 0}, n[3] = {0, 0, 1}, p[3] = {0, 1, 0};
  YCrv* e = nullptr;
  EXPECT_EQ(ygel00(3, c, bv, 1.0, 2.0, n, kTol, &e), -5);
  EXPECT_EQ(ygel01(3, c, bv, 2.0, 1.0, n, c, p, kTol, &e), -6);
  const std::string out = SnapStop();
  EXPECT_TRUE(Has(out, "長半径 < 短半径")) << out;
  EXPECT_TRUE(Has(out, "中心と始点または終点が一致")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -5 ")) << out;
  EXPECT_TRUE(Has(out, "STATUS = -6 ")) << out;
}

TEST_F(MakerTest, ArcRangeRunsPositivelyFromStartToEnd) {
  const double c[3] = {0, 0, 0}, bv[3] = {1, 0, 0}, n[3] = {0, 0, 1};
  const double a = 3.0, b = 1.0;
  // Points on the ellipse at eccentric angles 300 and 30 degrees.
  auto on = [&](double deg) {
    const double t = deg * kPi / 180;
    return V3{a * std::cos(t), b * std::sin(t), 0};
  };
  const V3 p300 = on(300), p30 = on(30);
  YCrv* e = nullptr;
  ASSERT_EQ(ygel01(3, c, bv, a, b, n, p300.data(), p30.data(), kTol, &e), 0);
  Keep(e);
  EXPECT_EQ(e->ltyp, YELPARC);
  EXPECT_EQ(e->prm_range_p->range_flag, YBND);
  EXPECT_NEAR(e->prm_range_p->ts, (300.0 - 360.0) * kPi / 180, 1e-13);
  EXPECT_NEAR(e->prm_range_p->te, 30.0 * kPi / 180, 1e-13);
  ExpectNearV(PointAt(e, e->prm_range_p->ts), p300, 1e-13, "start");
}

TEST_F(MakerTest, ArcEndsAtOneDirectionMakeAFullTurn) {
  const double c[3] = {0, 0, 0}, bv[3] = {1, 0, 0}, n[3] = {0, 0, 1};
  // The second point is farther out on the same ray.
  const double p1[3] = {1, 1, 0}, p2[3] = {5, 5, 0};
  YCrv* e = nullptr;
  ASSERT_EQ(ygel01(3, c, bv, 2.0, 2.0, n, p1, p2, kTol, &e), 0);
  Keep(e);
  EXPECT_NEAR(e->prm_range_p->ts, kPi / 4, 1e-14);
  EXPECT_NEAR(e->prm_range_p->te, kPi / 4 + 2 * kPi, 1e-14);
}

TEST_F(MakerTest, ArcEndsFarOffTheEllipseCountByTheirDirections) {
  const double c[2] = {1, 1}, bv[2] = {1, 0};
  const double a = 4.0, b = 1.0;
  // Directions from the centre: eccentric angles 120 and 250 degrees.
  auto dir = [&](double deg, double s) {
    const double t = deg * kPi / 180;
    return V3{c[0] + s * a * std::cos(t), c[1] + s * b * std::sin(t), 0};
  };
  const V3 p1 = dir(120, 7.0), p2 = dir(250, 0.1);
  YCrv* e = nullptr;
  ASSERT_EQ(ygel01(2, c, bv, a, b, nullptr, p1.data(), p2.data(), kTol, &e), 0);
  Keep(e);
  EXPECT_NEAR(e->prm_range_p->ts, 120 * kPi / 180, 1e-13);
  EXPECT_NEAR(e->prm_range_p->te, 250 * kPi / 180, 1e-13);
}

}  // namespace
