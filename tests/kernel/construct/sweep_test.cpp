// Swept surfaces: the foot on a line, the turning of ranges, the tabulated
// cylinder and the surface of revolution with their loops, checked against
// closed forms of the swept shapes (a point turned about the axis by
// Rodrigues' formula, a point moved along the direction), and their
// failures (out pointer null, nothing of the kernel's memory left).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/yeval.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysweep.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using namespace boxtest;

constexpr double k2Pi = 2 * kPi;
const double kTol[2] = {1e-6, 1e-4};

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) { return Scale(1.0 / std::sqrt(Dot(a, a)), a); }
V3 FromPtr(const double* p) { return {p[0], p[1], p[2]}; }

// p turned right-handedly by angle about the axis through o along unit k.
V3 Turn(const V3& p, const V3& o, const V3& k, double angle) {
  const V3 d = Sub(p, o);
  const double c = std::cos(angle), s = std::sin(angle);
  const V3 r = Add(Add(Scale(c, d), Scale(s, Cross(k, d))), Scale(Dot(k, d) * (1 - c), k));
  return Add(o, r);
}

void Near(const V3& got, const V3& want, double tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " coordinate " << i;
}

V3 CrvAt(const YCrv* c, double t) {
  double v[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, v), 0) << "at " << t;
  return FromPtr(v);
}

V3 EndOf(const YCrv* c, int end) {
  double p[3] = {0, 0, 0};
  EXPECT_GE(yvtp00(c, end, p), 0);
  return FromPtr(p);
}

V3 SrfAt(const YSrf* s, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0) << "at " << u << ", " << v;
  return FromPtr(val);
}

// Circle c + r (cos t bx + sin t by), optionally bounded to ts..te.
YCrv* Circle(const V3& c, const V3& bx, const V3& by, double r, bool arc = false,
             double ts = 0, double te = 0) {
  const V3 n = Cross(bx, by);
  YCrv* crv = nullptr;
  EXPECT_EQ(ygcl00(3, c.data(), n.data(), r, kTol, &crv), 0);
  auto* a = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
  for (int i = 0; i < 3; ++i) {
    a->base_x[i] = bx[i];
    a->base_y[i] = by[i];
  }
  if (arc) {
    crv->ltyp = YCRCARC;
    crv->prm_range_p->range_flag = YBND;
    crv->prm_range_p->ts = ts;
    crv->prm_range_p->te = te;
  }
  return crv;
}

YCrv* Segment(const V3& a, const V3& b) {
  YCrv* c = nullptr;
  EXPECT_EQ(ygln01(3, a.data(), b.data(), kTol, &c), 0);
  return c;
}

class SweepTest : public KeepTest {
 protected:
  // A surface of revolution as the maker leaves it before its loops: the
  // profile copied into the attribute, the axis, and a pole record when
  // asked for (poles gives polev, with the two pole points).
  YSrf* Skeleton(const YCrv* prof, const V3& o, const V3& k, YePole polev = YNONE,
                 const V3& sp = {0, 0, 0}, const V3& ep = {0, 0, 0}) {
    YSrf* s = Keep(WmPAlcRvlC(nullptr, 1, prof->bcrv_p->ctyp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_NE(s, nullptr);
    s->bsrf_p->styp = YBREVOLUTION;
    auto* a = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
    a->rlflag = YRIGHT;
    EXPECT_EQ(WmCCpyCvC(a->crv_p, prof), 0);
    for (int i = 0; i < 3; ++i) {
      a->pnt[i] = o[i];
      a->rev_vec[i] = k[i];
    }
    if (polev == YNONE) {
      a->pole_inf_p = nullptr;
    } else {
      a->pole_inf_p->poleu = YNONE;
      a->pole_inf_p->polev = polev;
      for (int i = 0; i < 3; ++i) {
        a->pole_inf_p->str_polev_xyz[i] = sp[i];
        a->pole_inf_p->end_polev_xyz[i] = ep[i];
      }
    }
    return s;
  }
  static std::vector<YCbnd*> Loops(const YSrf* s) {
    std::vector<YCbnd*> out;
    YCbnd* b = s->cbnd_p;
    for (int i = 0; i < s->n_bnd; ++i, b = b->next_p) out.push_back(b);
    return out;
  }
  static std::vector<YSgm*> Segs(const YCbnd* b) {
    std::vector<YSgm*> out;
    YSgm* g = b->sgm_p;
    for (int i = 0; i < b->n_sgm; ++i, g = g->next_p) out.push_back(g);
    return out;
  }
};

// ---------------------------------------------------------------------------
// Foot on a line and range turning
// ---------------------------------------------------------------------------

TEST_F(SweepTest, FootOnALineAndItsToleranceBoundary) {
  const V3 o = {1, 2, 3}, d = Unit({1, 2, 2});
  const V3 side = Unit(Cross(d, {0, 0, 1}));
  struct Case {
    const char* name;
    double along, off, tol;
    int status;
  } cases[] = {
      {"on the line", 2.5, 0.0, 1e-9, 1},
      {"behind the point", -4.0, 0.75, 0.5, 0},
      {"exactly tol away", 1.0, 0.5, 0.5, 1},
      {"just beyond tol", 1.0, 0.5 + 1e-9, 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V3 p = Add(Add(o, Scale(c.along, d)), Scale(c.off, side));
    double prm = 0, foot[3], len = 0;
    EXPECT_EQ(zhplG0(p.data(), d.data(), o.data(), c.tol, &prm, foot, &len), c.status);
    EXPECT_NEAR(prm, c.along, 1e-12);
    Near(FromPtr(foot), Add(o, Scale(c.along, d)), 1e-12, "foot");
    EXPECT_NEAR(len, c.off, 1e-12);
  }
}

TEST_F(SweepTest, RangesTurnForwardAndBackwardInPlace) {
  struct Case {
    const char* name;
    YeRangeFlag flag;
    double ts, te;
    int fwd;                     // ymcv02 result
    YeRangeFlag fflag;           // after ymcv02
    double fts, fte;
  } cases[] = {
      {"whole forward", YALL, 0, 0, 1, YALL, 0, 0},
      {"whole backward", YRALL, 0, 0, 0, YALL, 0, 0},
      {"bounded forward", YBND, 1, 2, 1, YBND, 1, 2},
      {"bounded backward", YBND, 2, 1, 0, YBND, 1, 2},
      {"equal ends", YBND, 1.5, 1.5, 0, YBND, 1.5, 1.5},
      {"upper bound backward", YRUBND, 3, 9, 0, YUBND, 3, 3},
      {"lower bound backward", YRLBND, 9, 4, 0, YLBND, 4, 4},
      {"upper bound forward", YUBND, 9, 3, 1, YUBND, 9, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* l = Keep(Segment({0, 0, 0}, {1, 0, 0}));
    l->prm_range_p->range_flag = c.flag;
    l->prm_range_p->ts = c.ts;
    l->prm_range_p->te = c.te;
    ASSERT_EQ(yicv09(l), 0);
    const YeLtyp kind = l->ltyp;
    EXPECT_EQ(ymcv02(l), c.fwd);
    EXPECT_EQ(l->prm_range_p->range_flag, c.fflag);
    EXPECT_EQ(l->prm_range_p->ts, c.fts);
    EXPECT_EQ(l->prm_range_p->te, c.fte);
    EXPECT_EQ(l->ltyp, kind);
    if (c.fts == c.fte && c.fflag == YBND) continue;
    // Backward and forward again keeps the bound where it was.
    EXPECT_EQ(ymcv03(l), 0);
    EXPECT_EQ(yicv01(l), 1);
    EXPECT_EQ(ymcv03(l), 1);
    EXPECT_EQ(ymcv02(l), 0);
    EXPECT_EQ(l->prm_range_p->range_flag, c.fflag);
    double lo = 0, hi = 0, lo2 = 0, hi2 = 0;
    const int bs = yicv03(l, &lo, &hi);
    EXPECT_EQ(ymcv03(l), 0);
    EXPECT_EQ(yicv03(l, &lo2, &hi2), bs);
    if (bs == 0 || bs == 1) {
      EXPECT_EQ(lo, lo2);
    }
    if (bs == 0 || bs == 2) {
      EXPECT_EQ(hi, hi2);
    }
  }
  YCrv* bad = Keep(Segment({0, 0, 0}, {1, 0, 0}));
  bad->ltyp = static_cast<YeLtyp>(42);
  EXPECT_EQ(ymcv02(bad), -50);
  EXPECT_EQ(ymcv03(bad), -50);
}

// ---------------------------------------------------------------------------
// Tabulated cylinder
// ---------------------------------------------------------------------------

// The loop runs (tmin, dmin) -> (tmax, dmin) -> (tmax, dmax) -> (tmin, dmax).
void ExpectStripLoop(const YSrf* s, const YCrv* gen, const V3& n) {
  ASSERT_EQ(s->n_bnd, 1);
  ASSERT_EQ(s->cbnd_p->bnd_form, YREG);
  ASSERT_EQ(s->cbnd_p->n_sgm, 4);
  const YParea* a = s->parea_p;
  double ts = 0, te = 0;
  ASSERT_EQ(yicv07(gen, &ts, &te), 0);
  const V3 p0 = CrvAt(gen, std::min(ts, te)), p1 = CrvAt(gen, std::max(ts, te));
  const V3 corner[4] = {Add(p0, Scale(a->sv, n)), Add(p1, Scale(a->sv, n)),
                        Add(p1, Scale(a->ev, n)), Add(p0, Scale(a->ev, n))};
  YSgm* g = s->cbnd_p->sgm_p;
  for (int k = 0; k < 4; ++k, g = g->next_p) {
    SCOPED_TRACE("side " + std::to_string(k));
    EXPECT_EQ(g->slit, 0);
    EXPECT_EQ(g->prm_crv_p, nullptr);
    Near(EndOf(g->crv_p, 0), corner[k], 1e-9, "start");
    Near(EndOf(g->crv_p, 1), corner[(k + 1) % 4], 1e-9, "end");
  }
}

TEST_F(SweepTest, TabulatedSegmentIsAStripThatEvaluatesAlongTheDirection) {
  const V3 a = {1, 0, 0}, b = {3, 1, 0};
  YCrv* gen = Keep(Segment(a, b));
  const double nv[3] = {0, 0, 3};
  YSrf* s = nullptr;
  ASSERT_EQ(ygtb01(gen, nv, 5.0, 2.0, kTol, &s), 0);
  Keep(s);
  EXPECT_EQ(s->mtype, YTABCYL);
  EXPECT_EQ(s->bsrf_p->styp, YBTABCYL);
  EXPECT_EQ(s->pareaf, YCONBND);
  EXPECT_EQ(s->srf_side, TRUE);
  auto* atr = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
  Near(FromPtr(atr->norm_vec), {0, 0, 1}, 0, "unit direction");
  EXPECT_NE(atr->crv_p, gen);
  EXPECT_DOUBLE_EQ(s->parea_p->sv, 2.0);
  EXPECT_DOUBLE_EQ(s->parea_p->ev, 5.0);
  EXPECT_DOUBLE_EQ(s->parea_p->su, 0.0);
  EXPECT_NEAR(s->parea_p->eu, std::sqrt(5.0), 1e-12);
  ExpectStripLoop(s, gen, {0, 0, 1});
  const V3 dir = Unit(Sub(b, a));
  for (double u : {0.0, 0.7, 2.2})
    for (double v : {2.0, 3.1, 5.0})
      Near(SrfAt(s, u, v), Add(Add(a, Scale(u, dir)), {0, 0, v}), 1e-9, "surface point");
}

TEST_F(SweepTest, TabulatedCircleHasTwoClosedLoops) {
  const V3 c = {0, 1, 2}, bx = {1, 0, 0}, by = {0, 0.6, 0.8};
  YCrv* gen = Keep(Circle(c, bx, by, 2.0));
  const V3 n = Unit({1, 1, 1});
  YSrf* s = nullptr;
  ASSERT_EQ(ygtb01(gen, n.data(), -1.0, 0.5, kTol, &s), 0);
  Keep(s);
  EXPECT_DOUBLE_EQ(s->parea_p->su, 0.0);
  EXPECT_DOUBLE_EQ(s->parea_p->eu, k2Pi);
  ASSERT_EQ(s->n_bnd, 2);
  const auto loops = Loops(s);
  const double d[2] = {-1.0, 0.5};
  for (int l = 0; l < 2; ++l) {
    SCOPED_TRACE(l);
    ASSERT_EQ(loops[l]->n_sgm, 1);
    const YCrv* e = loops[l]->sgm_p->crv_p;
    EXPECT_EQ(yicv01(e), l == 0 ? 0 : 1);
    for (double t : {0.0, 1.0, 4.0})
      Near(CrvAt(e, t), Add(Add(c, Scale(2 * std::cos(t), bx)), Add(Scale(2 * std::sin(t), by),
                                                                     Scale(d[l], n))),
           1e-9, "moved circle");
  }
  for (double u : {0.3, 3.0, 6.0})
    for (double v : {-1.0, 0.0, 0.5})
      Near(SrfAt(s, u, v),
           Add(Add(c, Scale(2 * std::cos(u), bx)), Add(Scale(2 * std::sin(u), by), Scale(v, n))),
           1e-9, "surface point");
}

TEST_F(SweepTest, TabulatedArcRangesFoldIntoOneTurn) {
  struct Case {
    const char* name;
    double ts, te;
    double su, eu;
  } cases[] = {
      {"past the seam", 8.0, 13.0, 8.0 - k2Pi, 13.0 - k2Pi},
      {"inside one turn", 7.0, 8.0, 7.0, 8.0},
      {"backward past the seam", 13.0, 8.0, 8.0 - k2Pi, 13.0 - k2Pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YCrv* gen = Keep(Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, true, c.ts, c.te));
    const double nv[3] = {0, 0, 1};
    YSrf* s = nullptr;
    ASSERT_EQ(ygtb01(gen, nv, 0.0, 1.0, kTol, &s), 0);
    Keep(s);
    EXPECT_NEAR(s->parea_p->su, c.su, 1e-12);
    EXPECT_NEAR(s->parea_p->eu, c.eu, 1e-12);
    // The attribute's curve keeps its direction over the folded range; the
    // loop's first side runs forward.
    const YCrv* g = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u)->crv_p;
    EXPECT_EQ(yicv01(g), c.ts < c.te ? 0 : 1);
    double a = 0, b = 0;
    ASSERT_EQ(yicv03(g, &a, &b), 0);
    EXPECT_NEAR(a, c.su, 1e-12);
    EXPECT_NEAR(b, c.eu, 1e-12);
    EXPECT_EQ(yicv01(s->cbnd_p->sgm_p->crv_p), 0);
    ExpectStripLoop(s, g, {0, 0, 1});
    // The input is never changed.
    EXPECT_EQ(gen->prm_range_p->ts, c.ts);
    EXPECT_EQ(gen->prm_range_p->te, c.te);
  }
}

TEST_F(SweepTest, TabulatedFailuresLeaveNothing) {
  YCrv* seg = Keep(Segment({0, 0, 0}, {1, 0, 0}));
  YCrv* along = Keep(Segment({0, 0, 0}, {0, 0, 2}));
  YCrv* flat = nullptr;
  const double p0[2] = {0, 0}, p1[2] = {1, 1};
  ASSERT_EQ(ygln01(2, p0, p1, kTol, &flat), 0);
  Keep(flat);
  // A range with equal ends passes the kind check and fails once the
  // surface is allocated.
  YCrv* pinched = Keep(Segment({0, 0, 0}, {1, 0, 0}));
  pinched->prm_range_p->ts = pinched->prm_range_p->te = 0.5;
  const double up[3] = {0, 0, 1}, tiny[3] = {0, 0, 1e-5}, none[3] = {0, 0, 0};
  const double big_tol[2] = {0.001, 1e-4};
  struct Case {
    const char* name;
    const YCrv* crv;
    const double* nvec;
    double d1, d2;
    const double* tol;
    int status;
    const char* line;
  } cases[] = {
      {"equal distances", seg, up, 2.0, 2.0, kTol, -3, " ygtb01: input arg (d2 - d1) error "},
      {"distances within tol", seg, up, 2.0, 2.0005, big_tol, -3,
       " ygtb01: input arg (d2 - d1) error "},
      {"no direction", seg, none, 0.0, 1.0, kTol, -2, " ygtb01: input arg nvec error "},
      {"direction not above tol", seg, tiny, 0.0, 1.0, big_tol, -2,
       " ygtb01: input arg lng error "},
      {"line along the direction", along, up, 0.0, 1.0, kTol, -2, "ygtb01:  nvec error "},
      {"plane curve", flat, up, 0.0, 1.0, kTol, -1, " ygtb01: input crv error "},
      {"no range", pinched, up, 0.0, 1.0, kTol, -1, " ygtb01:input crv error "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = wmtest::ReportOf(wmcomn_.uid).pages;
    SnapStart("60637");
    YSrf* s = reinterpret_cast<YSrf*>(&s);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ygtb01(c.crv, c.nvec, c.d1, c.d2, c.tol, &s), c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s, nullptr);
    const std::string out = SnapStop();
    EXPECT_TRUE(Has(out, c.line)) << out;
    EXPECT_EQ(wmtest::ReportOf(wmcomn_.uid).pages, before);
  }
}

TEST_F(SweepTest, TabulatedByPlusAndMinusDistances) {
  YCrv* seg = Keep(Segment({0, 0, 0}, {1, 0, 0}));
  const double up[3] = {0, 1, 0};
  YSrf* s = nullptr;
  ASSERT_EQ(ygtb00(seg, up, 1.0, 1.0, kTol, &s), 0);
  Keep(s);
  EXPECT_DOUBLE_EQ(s->parea_p->sv, -1.0);
  EXPECT_DOUBLE_EQ(s->parea_p->ev, 1.0);
  ExpectStripLoop(s, seg, {0, 1, 0});
  const double bad_tol[2] = {0, 1e-4};
  struct Case {
    double dstp, dstm;
    const double* tol;
    int status;
  } cases[] = {{0, 0, kTol, -4}, {-1, 1, kTol, -3}, {1, -1, kTol, -4}, {1, 1, bad_tol, -31}};
  for (const Case& c : cases) {
    YSrf* f = reinterpret_cast<YSrf*>(&f);
    EXPECT_EQ(ygtb00(seg, up, c.dstp, c.dstm, c.tol, &f), c.status) << c.dstp << " " << c.dstm;
    EXPECT_EQ(f, nullptr);
  }
}

// ---------------------------------------------------------------------------
// Surface of revolution: loop builders
// ---------------------------------------------------------------------------

const V3 kO = {1, -1, 0.5};
const V3 kK = Unit({0, 1, 1});
// Two unit vectors perpendicular to the axis.
const V3 kR = {1, 0, 0};
const V3 kQ = Cross(kK, kR);

// The circle of a full turn: parameter t at P turned by t.
void ExpectTurnCircle(const YCrv* c, const V3& P, YeRangeFlag flag) {
  EXPECT_EQ(c->prm_range_p->range_flag, flag);
  for (double t : {0.0, 0.4, 2.0, 5.5}) Near(CrvAt(c, t), Turn(P, kO, kK, t), 1e-9, "circle");
}

TEST_F(SweepTest, FullTurnLoopLayouts) {
  // Profiles in the half plane of kR: a segment parallel to the axis (a
  // cylinder piece), a segment from the axis outward (a disc), the reverse
  // (ends on the axis), a half circle with both ends on the axis (a sphere).
  const V3 a = Add(kO, Scale(2, kR)), b = Add(a, Scale(3, kK));
  const V3 ax0 = Add(kO, Scale(1, kK)), out = Add(ax0, Scale(2, kR));
  YCrv* cyl = Keep(Segment(a, b));
  YCrv* disc = Keep(Segment(ax0, out));
  YCrv* inward = Keep(Segment(out, ax0));
  // Half circle about kO from -kK through kR to +kK: t from -pi/2 to pi/2.
  YCrv* half = Keep(Circle(kO, kR, kK, 1.5, true, -kPi / 2, kPi / 2));
  const V3 south = Sub(kO, Scale(1.5, kK)), north = Add(kO, Scale(1.5, kK));

  {
    SCOPED_TRACE("cylinder piece");
    YSrf* s = Skeleton(cyl, kO, kK);
    ASSERT_EQ(ygrv01J1(s, cyl, kO.data(), kK.data(), a.data(), b.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    for (YCbnd* l : L) {
      EXPECT_EQ(l->bnd_form, YREG);
      EXPECT_EQ(l->n_sgm, 1);
      EXPECT_EQ(l->sgm_p->slit, 0);
      EXPECT_EQ(l->sgm_p->prm_crv_p, nullptr);
    }
    ExpectTurnCircle(L[0]->sgm_p->crv_p, a, YALL);
    ExpectTurnCircle(L[1]->sgm_p->crv_p, b, YRALL);
  }
  {
    SCOPED_TRACE("disc");
    YSrf* s = Skeleton(disc, kO, kK, YS, ax0);
    ASSERT_EQ(ygrv01J3(s, disc, kO.data(), kK.data(), ax0.data(), out.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    EXPECT_EQ(L[0]->bnd_form, YREG);
    ExpectTurnCircle(L[0]->sgm_p->crv_p, out, YRALL);
    EXPECT_EQ(L[1]->bnd_form, YSING);
    EXPECT_EQ(L[1]->sgm_p->seg_type, YPNTSEG);
    Near({L[1]->sgm_p->xyz_p->x, L[1]->sgm_p->xyz_p->y, L[1]->sgm_p->xyz_p->z}, ax0, 0, "pole");
  }
  {
    SCOPED_TRACE("end on the axis");
    YSrf* s = Skeleton(inward, kO, kK, YE, {0, 0, 0}, ax0);
    ASSERT_EQ(ygrv01J4(s, inward, kO.data(), kK.data(), out.data(), ax0.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    ExpectTurnCircle(L[0]->sgm_p->crv_p, out, YALL);
    EXPECT_EQ(L[1]->bnd_form, YSING);
    Near({L[1]->sgm_p->xyz_p->x, L[1]->sgm_p->xyz_p->y, L[1]->sgm_p->xyz_p->z}, ax0, 0, "pole");
  }
  {
    SCOPED_TRACE("half sphere");
    YCrv* quarter = Keep(Circle(kO, kR, kK, 1.5, true, -kPi / 2, 0));
    const V3 rim = Add(kO, Scale(1.5, kR));
    YSrf* s = Skeleton(quarter, kO, kK, YB, south, north);
    ASSERT_EQ(ygrv01J3(s, quarter, kO.data(), kK.data(), south.data(), rim.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    ExpectTurnCircle(L[0]->sgm_p->crv_p, rim, YRALL);
    EXPECT_EQ(L[1]->bnd_form, YSING);
    Near({L[1]->sgm_p->xyz_p->x, L[1]->sgm_p->xyz_p->y, L[1]->sgm_p->xyz_p->z}, south, 1e-12,
         "pole");
  }
  {
    SCOPED_TRACE("sphere");
    YSrf* s = Skeleton(half, kO, kK, YB, south, north);
    ASSERT_EQ(ygrv01J2(s, half, kO.data(), kK.data(), south.data(), north.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    EXPECT_EQ(L[0]->bnd_form, YSING);
    EXPECT_EQ(L[1]->bnd_form, YSING);
    Near({L[0]->sgm_p->xyz_p->x, L[0]->sgm_p->xyz_p->y, L[0]->sgm_p->xyz_p->z}, south, 0, "1");
    Near({L[1]->sgm_p->xyz_p->x, L[1]->sgm_p->xyz_p->y, L[1]->sgm_p->xyz_p->z}, north, 0, "2");
  }
  {
    // Both ends on the axis while the pole search found none: the point
    // loops take the profile's own ends instead of reading a missing record.
    SCOPED_TRACE("sphere without a pole record");
    YSrf* s = Skeleton(half, kO, kK);
    ASSERT_EQ(ygrv01J2(s, half, kO.data(), kK.data(), south.data(), north.data(), kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    Near({L[0]->sgm_p->xyz_p->x, L[0]->sgm_p->xyz_p->y, L[0]->sgm_p->xyz_p->z}, south, 0, "1");
    Near({L[1]->sgm_p->xyz_p->x, L[1]->sgm_p->xyz_p->y, L[1]->sgm_p->xyz_p->z}, north, 0, "2");
  }
  {
    SCOPED_TRACE("torus");
    YCrv* ring = Keep(Circle(Add(kO, Scale(3, kR)), kR, kK, 1.0));
    YSrf* s = Skeleton(ring, kO, kK);
    const V3 p = Add(kO, Scale(4, kR));
    ASSERT_EQ(ygrv01J1(s, ring, kO.data(), kK.data(), p.data(), p.data(), kTol), 0);
    EXPECT_EQ(s->n_bnd, 0);
    EXPECT_EQ(s->cbnd_p, nullptr);
  }
}

// Part turn from rads to rage of a profile P(t), t in ts..te.
void ExpectTurnedCopy(const YCrv* c, const YCrv* prof, double angle, bool backward) {
  EXPECT_EQ(yicv01(c), backward ? 1 : 0);
  double ts = 0, te = 0;
  ASSERT_EQ(yicv07(prof, &ts, &te), 0);
  for (int i = 0; i <= 4; ++i) {
    const double t = ts + (te - ts) * i / 4;
    Near(CrvAt(c, t), Turn(CrvAt(prof, t), kO, kK, angle), 1e-9, "turned profile");
  }
}

void ExpectArc(const YCrv* c, const V3& P, double from, double to) {
  EXPECT_EQ(c->ltyp, YCRCARC);
  double ts = 0, te = 0;
  ASSERT_EQ(yicv07(c, &ts, &te), 0);
  EXPECT_DOUBLE_EQ(ts, from);
  EXPECT_DOUBLE_EQ(te, to);
  for (double t : {from, 0.5 * (from + to), to}) Near(CrvAt(c, t), Turn(P, kO, kK, t), 1e-9, "arc");
}

TEST_F(SweepTest, PartTurnLoopLayouts) {
  const double rads = -0.5, rage = 0.7;
  const V3 a = Add(kO, Scale(2, kR)), b = Add(Add(kO, Scale(3, kR)), Scale(2, kK));
  const V3 ax0 = Add(kO, Scale(1, kK)), ax1 = Add(kO, Scale(3, kK));
  YCrv* off = Keep(Segment(a, b));
  YCrv* from_axis = Keep(Segment(ax0, b));
  YCrv* to_axis = Keep(Segment(a, ax1));
  YCrv* both = Keep(Circle(kO, kR, kK, 1.5, true, -kPi / 2, kPi / 2));
  YCrv* ring = Keep(Circle(Add(kO, Scale(3, kR)), kR, kK, 1.0));
  {
    SCOPED_TRACE("neither end on the axis");
    YSrf* s = Skeleton(off, kO, kK);
    ASSERT_EQ(ygrv01J5(s, off, kO.data(), kK.data(), rads, rage, kTol), 0);
    ASSERT_EQ(s->n_bnd, 1);
    const auto g = Segs(s->cbnd_p);
    ASSERT_EQ(g.size(), 4u);
    ExpectArc(g[0]->crv_p, a, rads, rage);
    ExpectTurnedCopy(g[1]->crv_p, off, rage, false);
    ExpectArc(g[2]->crv_p, b, rage, rads);
    ExpectTurnedCopy(g[3]->crv_p, off, rads, true);
    // A closed path: each segment ends where the next begins.
    for (size_t k = 0; k < 4; ++k)
      Near(EndOf(g[k]->crv_p, 1), EndOf(g[(k + 1) % 4]->crv_p, 0), 1e-9, "joint");
  }
  {
    SCOPED_TRACE("both ends on the axis");
    YSrf* s = Skeleton(both, kO, kK);
    ASSERT_EQ(ygrv01J6(s, both, kO.data(), kK.data(), rads, rage, kTol), 0);
    const auto g = Segs(s->cbnd_p);
    ASSERT_EQ(g.size(), 2u);
    ExpectTurnedCopy(g[0]->crv_p, both, rage, false);
    ExpectTurnedCopy(g[1]->crv_p, both, rads, true);
  }
  {
    SCOPED_TRACE("start on the axis");
    YSrf* s = Skeleton(from_axis, kO, kK);
    ASSERT_EQ(ygrv01J7(s, from_axis, kO.data(), kK.data(), rads, rage, kTol), 0);
    const auto g = Segs(s->cbnd_p);
    ASSERT_EQ(g.size(), 3u);
    ExpectTurnedCopy(g[0]->crv_p, from_axis, rage, false);
    ExpectArc(g[1]->crv_p, b, rage, rads);
    ExpectTurnedCopy(g[2]->crv_p, from_axis, rads, true);
  }
  {
    SCOPED_TRACE("end on the axis");
    YSrf* s = Skeleton(to_axis, kO, kK);
    ASSERT_EQ(ygrv01J8(s, to_axis, kO.data(), kK.data(), rads, rage, kTol), 0);
    const auto g = Segs(s->cbnd_p);
    ASSERT_EQ(g.size(), 3u);
    ExpectArc(g[0]->crv_p, a, rads, rage);
    ExpectTurnedCopy(g[1]->crv_p, to_axis, rage, false);
    ExpectTurnedCopy(g[2]->crv_p, to_axis, rads, true);
  }
  {
    SCOPED_TRACE("closed profile");
    YSrf* s = Skeleton(ring, kO, kK);
    ASSERT_EQ(ygrv01J9(s, ring, kO.data(), kK.data(), rads, rage, kTol), 0);
    const auto L = Loops(s);
    ASSERT_EQ(L.size(), 2u);
    ASSERT_EQ(L[0]->n_sgm, 1);
    ASSERT_EQ(L[1]->n_sgm, 1);
    ExpectTurnedCopy(L[0]->sgm_p->crv_p, ring, rage, false);
    ExpectTurnedCopy(L[1]->sgm_p->crv_p, ring, rads, true);
  }
}

// ---------------------------------------------------------------------------
// Surface of revolution: the maker
// ---------------------------------------------------------------------------

TEST_F(SweepTest, RevolutionArgumentFailuresLeaveNothing) {
  YCrv* seg = Keep(Segment(Add(kO, Scale(2, kR)), Add(Add(kO, Scale(2, kR)), kK)));
  YCrv* inf = nullptr;
  ASSERT_EQ(ygln00(3, 1, kO.data(), kR.data(), kTol, &inf), 0);
  Keep(inf);
  const double zero[3] = {0, 0, 0}, bad_tol[2] = {1e-6, 0};
  struct Case {
    const char* name;
    const YCrv* crv;
    const double* nvec;
    int flag;
    double r1, r2;
    const double* tol;
    int status;
    const char* line;
  } cases[] = {
      {"angle tol", seg, kK.data(), 1, 0, 0, bad_tol, -31, "ygrv01: tol error "},
      {"flag", seg, kK.data(), 3, 0, 0, kTol, -3, "ygrv01: input arg flag error "},
      {"sweep at tol", seg, kK.data(), 2, 1.0, 1.0 + 1e-4, kTol, -4,
       "ygrv01: input arg radp error "},
      {"sweep a full turn", seg, kK.data(), 2, 0.5, 0.5 + k2Pi - 1e-4, kTol, -4,
       "ygrv01: input arg radp error "},
      {"no axis", seg, zero, 1, 0, 0, kTol, -2, "ygrv01: input arg nvec error"},
      {"infinite profile", inf, kK.data(), 1, 0, 0, kTol, -1,
       "ygrv01: input arg crv_p error at yvtp01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = wmtest::ReportOf(wmcomn_.uid).pages;
    SnapStart("60638");
    YSrf* s = reinterpret_cast<YSrf*>(&s);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ygrv01(c.crv, kO.data(), c.nvec, c.flag, c.r1, c.r2, c.tol, &s), c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s, nullptr);
    const std::string out = SnapStop();
    EXPECT_TRUE(Has(out, c.line)) << out;
    EXPECT_EQ(wmtest::ReportOf(wmcomn_.uid).pages, before);
  }
  struct PlusMinus {
    double radp, radm;
    int status;
  } pm[] = {{0.3, -0.3, -4}, {0.3, -0.5, -5}, {4.0, 2.3, -4}};
  for (const PlusMinus& c : pm) {
    YSrf* s = reinterpret_cast<YSrf*>(&s);
    EXPECT_EQ(ygrv00(seg, kO.data(), kK.data(), 2, c.radp, c.radm, kTol, &s), c.status)
        << c.radp << " " << c.radm;
    EXPECT_EQ(s, nullptr);
  }
}

// Any failure once the surface is allocated frees it whole.
TEST_F(SweepTest, RevolutionFailuresAfterTheAllocationLeaveNothing) {
  // A segment crossing the axis in its middle.
  YCrv* across = Keep(Segment(Sub(kO, Scale(1, kR)), Add(kO, Scale(1, kR))));
  YCrv* ring = Keep(Circle(Add(kO, Scale(3, kR)), kR, kK, 1.0));
  // A range with equal ends.
  YCrv* pinched = Keep(Segment(Add(kO, Scale(2, kR)), Add(Add(kO, Scale(2, kR)), kK)));
  pinched->prm_range_p->ts = pinched->prm_range_p->te = 0.5;
  for (const YCrv* c : {across, ring, pinched}) {
    const int before = wmtest::ReportOf(wmcomn_.uid).pages;
    YSrf* s = reinterpret_cast<YSrf*>(&s);
    testing::internal::CaptureStdout();
    const int st = ygrv01(c, kO.data(), kK.data(), 1, 0, 0, kTol, &s);
    testing::internal::GetCapturedStdout();
    if (c == across) {
      EXPECT_LT(st, 0);
    }
    if (st != 0) {
      EXPECT_EQ(s, nullptr);
    } else {
      WmFreeSfC(s);
    }
    EXPECT_EQ(wmtest::ReportOf(wmcomn_.uid).pages, before);
  }
}

TEST_F(SweepTest, RevolvedTorusAndPartTurnEvaluateOnTheSweptShape) {
  const V3 rc = Add(kO, Scale(3, kR));
  YCrv* ring = Keep(Circle(rc, kR, kK, 1.0));
  YSrf* t = nullptr;
  ASSERT_EQ(ygrv01(ring, kO.data(), Scale(5, kK).data(), 1, 0, 0, kTol, &t), 0);
  Keep(t);
  auto* ta = static_cast<YRvlAtr*>(t->bsrf_p->attribute_u);
  EXPECT_EQ(ta->pole_inf_p, nullptr);
  Near(FromPtr(ta->rev_vec), kK, 1e-15, "unit axis");
  EXPECT_EQ(t->n_bnd, 0);
  EXPECT_EQ(t->parea_p->su, 0.0);
  EXPECT_EQ(t->parea_p->eu, k2Pi);
  EXPECT_EQ(t->parea_p->sv, 0.0);
  EXPECT_EQ(t->parea_p->ev, k2Pi);
  for (double u : {0.0, 1.0, 3.5, 6.0})
    for (double v : {0.0, 2.0, 4.5})
      Near(SrfAt(t, u, v), Turn(Add(rc, Add(Scale(std::cos(v), kR), Scale(std::sin(v), kK))), kO, kK, u),
           1e-9, "torus point");

  // A periodic free profile taken whole spans its own break range in v.
  {
    const double loc[5][2] = {{4, 0}, {4, 1}, {3, 1}, {4, -1}, {4, 0}};
    double cp[15];
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 3; ++j) cp[3 * i + j] = kO[j] + loc[i][0] * kR[j] + loc[i][1] * kK[j];
    const double brk[3] = {0.5, 1.5, 3.0};
    YCrv* loop = nullptr;
    ASSERT_EQ(ygfc00(3, 2, 2, cp, brk, 1, kTol, &loop), 0);
    Keep(loop);
    YSrf* f = nullptr;
    ASSERT_EQ(ygrv01(loop, kO.data(), kK.data(), 1, 0, 0, kTol, &f), 0);
    Keep(f);
    EXPECT_EQ(f->n_bnd, 0);
    EXPECT_EQ(f->parea_p->sv, 0.5);
    EXPECT_EQ(f->parea_p->ev, 3.0);
    for (double v : {0.5, 1.0, 2.9})
      Near(SrfAt(f, 2.0, v), Turn(CrvAt(loop, v), kO, kK, 2.0), 1e-9, "free profile turned");
  }

  // A part turn of the whole circle: one loop per turned copy.
  YSrf* pr = nullptr;
  ASSERT_EQ(ygrv01(ring, kO.data(), kK.data(), 2, 0.2, 1.4, kTol, &pr), 0);
  Keep(pr);
  ASSERT_EQ(pr->n_bnd, 2);
  EXPECT_EQ(pr->parea_p->sv, 0.0);
  EXPECT_EQ(pr->parea_p->ev, k2Pi);
  Near(CrvAt(pr->cbnd_p->sgm_p->crv_p, 1.0), Turn(CrvAt(ring, 1.0), kO, kK, 1.4), 1e-9,
       "copy at the larger angle first");

  const V3 a = Add(kO, Scale(2, kR)), b = Add(Add(kO, Scale(3, kR)), Scale(2, kK));
  YCrv* off = Keep(Segment(b, a));  // backward by its range below
  ASSERT_EQ(ymcv03(off), 0);
  YSrf* p = nullptr;
  ASSERT_EQ(ygrv01(off, kO.data(), kK.data(), 2, 0.7, -0.5, kTol, &p), 0);
  Keep(p);
  EXPECT_DOUBLE_EQ(p->parea_p->su, -0.5);
  EXPECT_DOUBLE_EQ(p->parea_p->eu, 0.7);
  EXPECT_LT(p->parea_p->sv, p->parea_p->ev);
  EXPECT_EQ(yicv01(static_cast<YRvlAtr*>(p->bsrf_p->attribute_u)->crv_p), 1);
  ASSERT_EQ(p->n_bnd, 1);
  EXPECT_EQ(p->cbnd_p->n_sgm, 4);
  for (double u : {-0.5, 0.1, 0.7})
    for (double v : {p->parea_p->sv, p->parea_p->ev})
      Near(SrfAt(p, u, v), Turn(CrvAt(off, v), kO, kK, u), 1e-9, "part turn point");
}

TEST_F(SweepTest, RevolvedPolesGiveDiscHalfSphereAndSphereLoops) {
  const V3 ax0 = Add(kO, Scale(1, kK)), out = Add(ax0, Scale(2, kR));
  YCrv* disc = Keep(Segment(ax0, out));
  YSrf* d = nullptr;
  ASSERT_EQ(ygrv01(disc, kO.data(), kK.data(), 1, 0, 0, kTol, &d), 0);
  Keep(d);
  auto* da = static_cast<YRvlAtr*>(d->bsrf_p->attribute_u);
  ASSERT_NE(da->pole_inf_p, nullptr);
  EXPECT_EQ(da->pole_inf_p->polev, YS);
  EXPECT_EQ(da->pole_inf_p->str_polev_par, 0.0);
  ASSERT_EQ(d->n_bnd, 2);
  EXPECT_EQ(d->cbnd_p->next_p->bnd_form, YSING);

  YCrv* quarter = Keep(Circle(kO, kR, kK, 1.5, true, -kPi / 2, 0));
  YSrf* h = nullptr;
  ASSERT_EQ(ygrv01(quarter, kO.data(), kK.data(), 1, 0, 0, kTol, &h), 0);
  Keep(h);
  auto* ha = static_cast<YRvlAtr*>(h->bsrf_p->attribute_u);
  ASSERT_NE(ha->pole_inf_p, nullptr);
  EXPECT_EQ(ha->pole_inf_p->polev, YB);
  EXPECT_NEAR(ha->pole_inf_p->end_polev_par - ha->pole_inf_p->str_polev_par, kPi, 1e-9);
  ASSERT_EQ(h->n_bnd, 2);
  EXPECT_EQ(h->cbnd_p->bnd_form, YREG);
  EXPECT_EQ(h->cbnd_p->next_p->bnd_form, YSING);

  YCrv* half = Keep(Circle(kO, kR, kK, 1.5, true, -kPi / 2, kPi / 2));
  YSrf* s = nullptr;
  ASSERT_EQ(ygrv01(half, kO.data(), kK.data(), 1, 0, 0, kTol, &s), 0);
  Keep(s);
  ASSERT_EQ(s->n_bnd, 2);
  EXPECT_EQ(s->cbnd_p->bnd_form, YSING);
  EXPECT_EQ(s->cbnd_p->next_p->bnd_form, YSING);
  for (double u : {0.0, 2.0})
    for (double v : {-1.0, 0.0, 1.2})
      Near(SrfAt(s, u, v), Turn(CrvAt(half, v), kO, kK, u), 1e-9, "sphere point");
}

}  // namespace

namespace {

TEST_F(SweepTest, TracedMakersSnapTheirResultsAndNothingElse) {
  YCrv* seg = Keep(Segment({0, 0, 0}, {1, 0, 0}));
  const double up[3] = {0, 1, 0};
  SnapStart("60637\n63054\n63072\n63058");
  YSrf* s = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(ygtb01(seg, up, 0.0, 1.0, kTol, &s), 0);
  Keep(s);
  YCrv* off = Keep(Segment(Add(kO, Scale(2, kR)), Add(kO, Scale(3, kR))));
  YSrf* r = Skeleton(off, kO, kK);
  ASSERT_EQ(ygrv01J5(r, off, kO.data(), kK.data(), 0.1, 0.9, kTol), 0);
  YSrf* r2 = Skeleton(off, kO, kK);
  const V3 a = Add(kO, Scale(2, kR)), b = Add(kO, Scale(3, kR));
  ASSERT_EQ(ygrv01J1(r2, off, kO.data(), kK.data(), a.data(), b.data(), kTol), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string out = SnapStop();
  for (const char* t : {"ygtb01 sun :tbcsrf_p=", "ygtb01:status=", "ygtb01J0 :tbc_p=",
                        "ygrv01J5 :rev_p=", "ygrv01J5: status", "ygrv01J1 :rev_p="})
    EXPECT_TRUE(Has(out, t)) << t << "\n" << out;
}

}  // namespace
