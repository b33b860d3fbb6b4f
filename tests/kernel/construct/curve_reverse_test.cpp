// Reversal of curves of every kind: the range tables of both methods, the
// mirrored evaluation of the reversed base curve, the swapped ends, the
// round trip of two reversals and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

const double kTol[2] = {1e-6, 1e-4};

class ReverseTest : public ConstructTest {
 protected:
  YCrv* Reverse(const YCrv* c, int flag) {
    YCrv* out = nullptr;
    EXPECT_EQ(yrcv00(c, flag, &out), 0);
    return Keep(out);
  }
  YCrv* Segment(double ts, double te) {
    const double p[3] = {1, -2, 0.5}, d[3] = {0.75, 1.5, -0.25};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln05(3, p, d, ts, te, kTol, &c), 0);
    return Keep(c);
  }
  YCrv* Arc(double ts, double te) {
    const double c[3] = {1, 2, 3}, n[3] = {1, 1, 2};
    YCrv* crv = nullptr;
    EXPECT_EQ(ygcl00(3, c, n, 1.5, kTol, &crv), 0);
    crv->ltyp = YCRCARC;
    SetRange(crv, YBND, ts, te);
    return Keep(crv);
  }
  YCrv* Ellipse(double ts, double te) {
    YCrv* crv = WmPAlcElpC(nullptr, 1);
    auto* a = static_cast<YElpAtr*>(crv->bcrv_p->attribute_u);
    const double c[3] = {0.5, -1, 2}, bx[3] = {0.6, 0.8, 0}, by[3] = {0, 0, 1};
    std::memcpy(a->center, c, sizeof c);
    std::memcpy(a->base_x, bx, sizeof bx);
    std::memcpy(a->base_y, by, sizeof by);
    a->lradius = 3;
    a->sradius = 1.25;
    crv->bcrv_p->dim = 3;
    crv->bcrv_p->prm_form = YRADEXP;
    crv->ltyp = YELPARC;
    SetRange(crv, YBND, ts, te);
    return Keep(crv);
  }
  static void SetRange(YCrv* c, int flag, double ts, double te) {
    c->prm_range_p->range_flag = static_cast<YeRangeFlag>(flag);
    c->prm_range_p->ts = ts;
    c->prm_range_p->te = te;
  }
};

// The points of control polygons used below.
Vec Points(int n, int w) {
  Vec cp;
  for (int i = 0; i < n; ++i) {
    const double wt = w == 4 ? 0.5 + 0.25 * (i % 3) : 1.0;
    cp.push_back((i + 0.5 * std::sin(i)) * (w == 4 ? wt : 1.0));
    cp.push_back(std::cos(1.1 * i) * (w == 4 ? wt : 1.0));
    cp.push_back(0.1 * i * (w == 4 ? wt : 1.0));
    if (w == 4) cp.push_back(wt);
  }
  return cp;
}

TEST_F(ReverseTest, LineRangeTables) {
  struct Row {
    int flag;
    int by_range_flag;
    double by_range_ts, by_range_te;
    int by_base_flag;
    double by_base_ts, by_base_te;
  } rows[] = {
      {YALL, YRALL, 2, 5, YALL, 2, 5},       {YRALL, YALL, 2, 5, YRALL, 2, 5},
      {YBND, YBND, 5, 2, YBND, -5, -2},      {YUBND, YRUBND, 5, 5, YLBND, -5, 5},
      {YRUBND, YUBND, 2, 2, YRLBND, 2, -2},  {YLBND, YRLBND, 2, 2, YUBND, 2, -2},
      {YRLBND, YLBND, 5, 5, YRUBND, -5, 5},
  };
  YCrv* line = Segment(2, 5);
  const auto* a = static_cast<const YLinAtr*>(line->bcrv_p->attribute_u);
  for (const Row& r : rows) {
    SCOPED_TRACE("range flag " + std::to_string(r.flag));
    SetRange(line, r.flag, 2, 5);
    YCrv* by_range = Reverse(line, 0);
    YCrv* by_base = Reverse(line, 1);
    ASSERT_NE(by_range, nullptr);
    ASSERT_NE(by_base, nullptr);
    EXPECT_EQ(by_range->prm_range_p->range_flag, r.by_range_flag);
    EXPECT_EQ(by_range->prm_range_p->ts, r.by_range_ts);
    EXPECT_EQ(by_range->prm_range_p->te, r.by_range_te);
    EXPECT_EQ(by_base->prm_range_p->range_flag, r.by_base_flag);
    EXPECT_EQ(by_base->prm_range_p->ts, r.by_base_ts);
    EXPECT_EQ(by_base->prm_range_p->te, r.by_base_te);
    const auto* ar = static_cast<const YLinAtr*>(by_range->bcrv_p->attribute_u);
    const auto* ab = static_cast<const YLinAtr*>(by_base->bcrv_p->attribute_u);
    EXPECT_EQ(std::memcmp(ar, a, sizeof *a), 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ab->pnt[i], a->pnt[i]);
      EXPECT_EQ(ab->drc_vec[i], -a->drc_vec[i]);
    }
    // Both copies run the other way: their direction inquiry flips for
    // the flags that have one.
    EXPECT_EQ(yicv01(by_range), 1 - yicv01(line));
    EXPECT_EQ(yicv01(by_base), yicv01(line));
  }
}

TEST_F(ReverseTest, SegmentAndHalfLineExamples) {
  YCrv* seg = Segment(2, 5);
  V3 s0, s1;
  ASSERT_EQ(yvtp00(seg, 1, s1.data()), 0);
  for (int flag : {0, 1}) {
    YCrv* r = Reverse(seg, flag);
    ASSERT_EQ(yvtp00(r, 0, s0.data()), 0);
    ExpectNearV(s0, s1, 1e-15, "starts at the given end");
  }
  YCrv* half = Segment(1, 3);
  half->ltyp = YHINFLIN;
  SetRange(half, YLBND, 1, 0);
  YCrv* r0 = Reverse(half, 0);
  EXPECT_EQ(r0->prm_range_p->range_flag, YRLBND);
  EXPECT_EQ(r0->prm_range_p->te, 1.0);
  YCrv* r1 = Reverse(half, 1);
  EXPECT_EQ(r1->prm_range_p->range_flag, YUBND);
  EXPECT_EQ(r1->prm_range_p->te, -1.0);
}

TEST_F(ReverseTest, CircleAndEllipseRanges) {
  YCrv* arc = Arc(0.5, 2);
  YCrv* by_base = Reverse(arc, 1);
  EXPECT_EQ(by_base->prm_range_p->range_flag, YBND);
  EXPECT_EQ(by_base->prm_range_p->ts, k2Pi - 2);
  EXPECT_EQ(by_base->prm_range_p->te, k2Pi - 0.5);
  const auto* a = static_cast<const YCirAtr*>(arc->bcrv_p->attribute_u);
  const auto* b = static_cast<const YCirAtr*>(by_base->bcrv_p->attribute_u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b->center[i], a->center[i]);
    EXPECT_EQ(b->base_x[i], a->base_x[i]);
    EXPECT_EQ(b->base_y[i], -a->base_y[i]);
  }
  EXPECT_EQ(b->radius, a->radius);

  // A whole circle stays whole by its base and becomes YRALL by its range.
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, c, n, 2.0, kTol, &circle), 0);
  Keep(circle);
  YCrv* whole = Reverse(circle, 1);
  EXPECT_EQ(whole->prm_range_p->range_flag, YALL);
  EXPECT_EQ(Reverse(circle, 0)->prm_range_p->range_flag, YRALL);
  // Points of the whole circle: the same set, the other way round.
  for (double t : {0.0, 1.0, 2.5, 4.0}) {
    ExpectNearV(At(whole, t), At(circle, k2Pi - t), 1e-14, "mirrored");
  }

  // Half-bounded flags on a circle keep the flag and swap the bounds.
  for (int flag : {YUBND, YRUBND, YLBND, YRLBND}) {
    SetRange(circle, flag, 1.0, 3.0);
    YCrv* r = Reverse(circle, 0);
    EXPECT_EQ(r->prm_range_p->range_flag, flag);
    EXPECT_EQ(r->prm_range_p->ts, 3.0);
    EXPECT_EQ(r->prm_range_p->te, 1.0);
  }
}

TEST_F(ReverseTest, FreeCurveExamples) {
  // Breaks 0, 1, 3 with a range 0.5 .. 2.5 (c = 3).
  const Vec brk = {0, 1, 3};
  const Vec cp = Points(7, 3);
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 2, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  SetRange(crv, YBND, 0.5, 2.5);
  YCrv* r = Reverse(crv, 1);
  const YBsplAry* ra = r->bcrv_p->crv_exp_p->bspl_ary_p;
  EXPECT_EQ(Vec(ra->brk_p, ra->brk_p + 3), (Vec{0, 2, 3}));
  EXPECT_EQ(Vec(ra->knot_p, ra->knot_p + 11), (Vec{0, 0, 0, 0, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_EQ(r->prm_range_p->ts, 0.5);
  EXPECT_EQ(r->prm_range_p->te, 2.5);
  EXPECT_EQ(std::memcmp(ra->bspl_cp_p, cp.data() + 18, 3 * sizeof(double)), 0);

  // Per-break multiplicities 4, 1, 2, 4 become 4, 2, 1, 4.
  const Vec brk4 = {0, 1, 2, 4};
  const IVec mult = {4, 1, 2, 4};
  const Vec cp4 = Points(7, 3);
  ASSERT_EQ(ygfc01(3, 3, 3, brk4.data(), mult.data(), 7, cp4.data(), 0, kTol, &crv), 0);
  Keep(crv);
  r = Reverse(crv, 1);
  const YBsplAry* a4 = r->bcrv_p->crv_exp_p->bspl_ary_p;
  EXPECT_EQ(IVec(a4->mlt_p, a4->mlt_p + 4), (IVec{4, 2, 1, 4}));
  EXPECT_EQ(Vec(a4->brk_p, a4->brk_p + 4), (Vec{0, 2, 3, 4}));
  EXPECT_EQ(Vec(a4->knot_p, a4->knot_p + 11), (Vec{0, 0, 0, 0, 2, 2, 3, 4, 4, 4, 4}));

  // A rational curve keeps each weight with its point.
  const Vec w = {1, 0.5, 2, 1.5, 0.75, 1, 3};
  ASSERT_EQ(ygfc02(3, 3, 3, brk4.data(), mult.data(), 7, cp4.data(), w.data(), 0, kTol, &crv),
            0);
  Keep(crv);
  r = Reverse(crv, 1);
  const double* q = r->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(q[4 * i + 3], w[6 - i]);
    EXPECT_EQ(q[4 * i], cp4[3 * (6 - i)]);
  }
}

// One curve of each kind and range, with the mirror of its base parameter.
struct KindCase {
  std::string name;
  std::function<YCrv*()> make;
  std::function<double(const YCrv*, double)> mirror;
  double t0, t1;  // a parameter interval of the base curve to sample
};

TEST_F(ReverseTest, EveryKindEvaluatesMirroredAndRoundTripsExactly) {
  auto line_mirror = [](const YCrv*, double t) { return -t; };
  auto conic_mirror = [](const YCrv*, double t) { return k2Pi - t; };
  auto free_mirror = [](const YCrv* c, double t) {
    const YCrvExp* e = c->bcrv_p->crv_exp_p;
    return e->bspl_ary_p->brk_p[0] + e->bspl_ary_p->brk_p[e->nsgm] - t;
  };
  const Vec brk = {0.5, 1, 2.25, 3};
  const Vec brk_p = {0, 1, 2, 3, 4};
  const IVec mixed = {4, 2, 1, 4};
  const IVec ones = {1, 1, 1, 1, 1};
  std::vector<KindCase> cases = {
      {"line segment", [&] { return Segment(2, 5); }, line_mirror, -6, 6},
      {"infinite line", [&] {
         YCrv* c = Segment(0, 1);
         c->ltyp = YINFLIN;
         SetRange(c, YALL, 0, 0);
         return c;
       }, line_mirror, -3, 3},
      {"circular arc", [&] { return Arc(0.5, 2.25); }, conic_mirror, 0, k2Pi},
      {"reversed arc", [&] { return Arc(4.75, 1.5); }, conic_mirror, 0, k2Pi},
      {"elliptic arc", [&] { return Ellipse(1.25, 5.5); }, conic_mirror, 0, k2Pi},
      {"bezier", [&] {
         const Vec cp = Points(10, 3);
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc00(3, 3, 3, cp.data(), brk.data(), 0, kTol, &c), 0);
         SetRange(Keep(c), YBND, 2.75, 0.75);
         return c;
       }, free_mirror, 0.5, 3},
      {"rational bezier", [&] {
         const Vec cp = Points(7, 4);
         const IVec m2 = {3, 2, 2, 3};
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc03(3, 2, 3, brk.data(), m2.data(), 7, cp.data(), 0, kTol, &c), 0);
         return Keep(c);
       }, free_mirror, 0.5, 3},
      {"general", [&] {
         const Vec cp = Points(7, 3);
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc01(3, 3, 3, brk.data(), mixed.data(), 7, cp.data(), 0, kTol, &c), 0);
         SetRange(Keep(c), YBND, 0.75, 2.5);
         return c;
       }, free_mirror, 0.5, 3},
      {"general rational", [&] {
         const Vec cp = Points(7, 3);
         const Vec w = {1, 2, 0.5, 1, 1.5, 0.25, 1};
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc02(3, 3, 3, brk.data(), mixed.data(), 7, cp.data(), w.data(), 0, kTol, &c),
                   0);
         return Keep(c);
       }, free_mirror, 0.5, 3},
      {"periodic bezier", [&] {
         Vec cp = {2, 0, 0,  2, 1, 0,  1, 2, 0,  0, 2, 0,  -1, 2, 0,
                   -2, 1, 0,  -2, 0, 0,  -2, -1, 0,  2, -1, 0,  2, 0, 0};
         const Vec b3 = {0, 1, 2, 3};
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc00(3, 3, 3, cp.data(), b3.data(), 1, kTol, &c), 0);
         return Keep(c);
       }, free_mirror, 0, 3},
      {"periodic general", [&] {
         const Vec cp = {1, 0, 0, 2, 2, 0, 0, 3, 1, -2, 1, 0, 1, 0, 0, 2, 2, 0, 0, 3, 1};
         YCrv* c = nullptr;
         EXPECT_EQ(ygfc01(3, 3, 4, brk_p.data(), ones.data(), 7, cp.data(), 1, kTol, &c), 0);
         SetRange(Keep(c), YBND, 3.5, 1.25);
         return c;
       }, free_mirror, 0, 4},
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* src = k.make();
    ASSERT_NE(src, nullptr);
    src->box_effect = YEFFECT;
    const std::vector<unsigned char> before = BlockBytes(src);
    for (int flag : {0, 1}) {
      SCOPED_TRACE(flag == 0 ? "by the range" : "by the base curve");
      YCrv* r = Reverse(src, flag);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->box_effect, YNEFFECT);
      EXPECT_EQ(r->ltyp, src->ltyp);
      for (int i = 0; i <= 24; ++i) {
        const double t = k.t0 + (k.t1 - k.t0) * i / 24.0;
        const double ts = flag == 0 ? t : k.mirror(src, t);
        ExpectNearV(At(r, t), At(src, ts), 1e-12, "point");
      }
      // The copy starts where the given curve ends and ends where it starts.
      V3 a, b;
      const int sa = yvtp00(src, 1, a.data());
      const int sb = yvtp00(r, 0, b.data());
      EXPECT_EQ(sa, sb);
      if (sa == 0) ExpectNearV(b, a, 1e-12, "start of the copy");
      if (yvtp00(src, 0, a.data()) == 0 && yvtp00(r, 1, b.data()) == 0) {
        ExpectNearV(b, a, 1e-12, "end of the copy");
      }
      // Two reversals give the curve back.
      YCrv* rr = Reverse(r, flag);
      ASSERT_NE(rr, nullptr);
      EXPECT_EQ(std::memcmp(rr->prm_range_p, src->prm_range_p, sizeof(YaPrmRange)), 0)
          << "range";
      EXPECT_EQ(rr->ltyp, src->ltyp);
      EXPECT_EQ(rr->box_effect, YNEFFECT);
      const YBcrv* b1 = rr->bcrv_p;
      const YBcrv* b0 = src->bcrv_p;
      EXPECT_EQ(b1->ctyp, b0->ctyp);
      EXPECT_EQ(b1->dim, b0->dim);
      EXPECT_EQ(b1->prm_form, b0->prm_form);
      if (b0->ctyp != YBFCRV) {
        const std::size_t n = b0->ctyp == YBLINE     ? sizeof(YLinAtr)
                              : b0->ctyp == YBCIRCLE ? sizeof(YCirAtr)
                                                     : sizeof(YElpAtr);
        EXPECT_EQ(std::memcmp(b1->attribute_u, b0->attribute_u, n), 0);
      } else {
        const YCrvExp* e0 = b0->crv_exp_p;
        const YCrvExp* e1 = b1->crv_exp_p;
        EXPECT_EQ(std::memcmp(e1, e0, offsetof(YCrvExp, bspl_ary_p)), 0);
        const YBsplAry* a0 = e0->bspl_ary_p;
        const YBsplAry* a1 = e1->bspl_ary_p;
        const int w = e0->rat == YRAT ? 4 : 3;
        EXPECT_EQ(Vec(a1->brk_p, a1->brk_p + e0->nsgm + 1), Vec(a0->brk_p, a0->brk_p + e0->nsgm + 1));
        EXPECT_EQ(Vec(a1->knot_p, a1->knot_p + e0->m + e0->ncp + 1),
                  Vec(a0->knot_p, a0->knot_p + e0->m + e0->ncp + 1));
        EXPECT_EQ(Vec(a1->bspl_cp_p, a1->bspl_cp_p + w * e0->ncp),
                  Vec(a0->bspl_cp_p, a0->bspl_cp_p + w * e0->ncp));
        if (e0->unimlt == 0) {
          EXPECT_EQ(IVec(a1->mlt_p, a1->mlt_p + e0->nsgm + 1),
                    IVec(a0->mlt_p, a0->mlt_p + e0->nsgm + 1));
        }
      }
    }
    // The given curve is bit for bit unchanged.
    EXPECT_EQ(BlockBytes(src), before);
  }
}

TEST_F(ReverseTest, RoundTripOfArbitraryParametersIsExactUpToRounding) {
  // Parameters that are not multiples of the period's last bit: c - (c - t)
  // may differ from t in its last place.
  YCrv* arc = Arc(0.1, 2.3);
  YCrv* rr = Reverse(Reverse(arc, 1), 1);
  EXPECT_NEAR(rr->prm_range_p->ts, 0.1, 1e-15);
  EXPECT_NEAR(rr->prm_range_p->te, 2.3, 1e-15);
  const Vec brk = {0.1, 0.7, 1.3};
  const Vec cp = Points(7, 3);
  YCrv* crv = nullptr;
  ASSERT_EQ(ygfc00(3, 3, 2, cp.data(), brk.data(), 0, kTol, &crv), 0);
  Keep(crv);
  YCrv* r = Reverse(crv, 1);
  const double* rb = r->bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
  // The interval is kept exactly.
  EXPECT_EQ(rb[0], 0.1);
  EXPECT_EQ(rb[2], 1.3);
  rr = Reverse(r, 1);
  const double* b2 = rr->bcrv_p->crv_exp_p->bspl_ary_p->brk_p;
  EXPECT_NEAR(b2[1], 0.7, 1e-15);
}

TEST_F(ReverseTest, FailuresLeaveNoCopy) {
  YCrv* seg = Segment(0, 1);
  YCrv* out = reinterpret_cast<YCrv*>(&out);
  EXPECT_EQ(yrcv00(seg, 2, &out), -1);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<YCrv*>(&out);
  EXPECT_EQ(yrcv00(nullptr, 0, &out), -1);
  EXPECT_EQ(out, nullptr);

  // No worker for an unknown base curve kind.
  seg->bcrv_p->ctyp = static_cast<YeCtyp>(9);
  EXPECT_EQ(yrcv00(seg, 1, &out), -50);
  EXPECT_EQ(out, nullptr);
  seg->bcrv_p->ctyp = YBLINE;

  // A periodic Bezier-segmented line of one segment: its knot vector cannot
  // be wrapped (-30), and the copy made before is released.
  YCrv* bad = Keep(WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 1, 2, 1, YNRAT, YNO, YPERIODIC, 1));
  ASSERT_NE(bad, nullptr);
  bad->ltyp = YFREE;
  bad->bcrv_p->dim = 3;
  bad->bcrv_p->prm_form = YPRMEXP;
  SetRange(bad, YALL, 0, 1);
  bad->bcrv_p->crv_exp_p->bspl_ary_p->brk_p[1] = 1;
  EXPECT_EQ(yrcv00(bad, 1, &out), -30);
  EXPECT_EQ(out, nullptr);
  // By the range it needs no knots.
  EXPECT_EQ(yrcv00(bad, 0, &out), 0);
  Keep(out);

  // A general periodic curve whose end multiplicities differ (-40).
  YCrv* gen = Keep(WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 2, 4, 2, YNRAT, YNO, YPERIODIC, 0));
  ASSERT_NE(gen, nullptr);
  gen->ltyp = YFREE;
  gen->bcrv_p->dim = 3;
  SetRange(gen, YALL, 0, 2);
  YBsplAry* ga = gen->bcrv_p->crv_exp_p->bspl_ary_p;
  ga->brk_p[1] = 1;
  ga->brk_p[2] = 2;
  ga->mlt_p[0] = 2;
  ga->mlt_p[1] = 1;
  ga->mlt_p[2] = 1;
  out = reinterpret_cast<YCrv*>(&out);
  EXPECT_EQ(yrcv00(gen, 1, &out), -40);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
