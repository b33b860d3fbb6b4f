// Point approximation within a chord tolerance (every chord checked
// against a dense sampling of the curve) and shadows on the XY plane
// (every point of the shadow is the XY projection of a point of the curve,
// arcs keep their end points).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yuvcurve.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using ctest::V3;

const double kTol[2] = {1e-6, 1e-4};

class PointApproxTest : public ctest::ConstructTest {
 protected:
  YCrv* Circle(const V3& c, const V3& n, double r, double ts, double te, bool arc) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygcl00(3, c.data(), n.data(), r, kTol, &crv), 0);
    Keep(crv);
    if (crv != nullptr && arc) {
      crv->ltyp = YCRCARC;
      crv->prm_range_p->range_flag = YBND;
      crv->prm_range_p->ts = ts;
      crv->prm_range_p->te = te;
    }
    return crv;
  }
  YCrv* Ellipse(const V3& c, const V3& bx, double a, double b, const V3& n) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygel00(3, c.data(), bx.data(), a, b, n.data(), kTol, &crv), 0);
    return Keep(crv);
  }
  YCrv* Free(int deg, const std::vector<double>& cp, const std::vector<double>& brk,
             int period = 0) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc00(3, deg, static_cast<int>(brk.size()) - 1, cp.data(), brk.data(), period,
                     kTol, &crv),
              0);
    return Keep(crv);
  }
  YCrv* Segment(const V3& a, const V3& b) {
    YCrv* crv = nullptr;
    const V3 d = ctest::Sub(b, a);
    EXPECT_EQ(ygln05(3, a.data(), d.data(), 0.0, 1.0, kTol, &crv), 0);
    return Keep(crv);
  }
  // The largest distance of the curve from the chord between the points
  // at t0 and t1, by dense sampling of the curve between them.
  static double ChordDev(const YCrv* c, double t0, double t1, const V3& p0, const V3& p1) {
    const V3 d = ctest::Sub(p1, p0);
    const double l2 = ctest::Dot(d, d);
    double worst = 0.0;
    for (int i = 1; i < 200; ++i) {
      const V3 q = ctest::At(c, t0 + (t1 - t0) * i / 200);
      double s = l2 > 0 ? ctest::Dot(ctest::Sub(q, p0), d) / l2 : 0.0;
      s = std::clamp(s, 0.0, 1.0);
      worst = std::max(worst, ctest::Norm(ctest::Sub(q, ctest::Add(p0, ctest::Scale(s, d)))));
    }
    return worst;
  }
  // Points on the curve at their parameters, chords within aptol, from
  // one end of the range to the other in the asked direction.
  void Check(const YCrv* c, int dir, double aptol, const std::string& what, int* num = nullptr) {
    int dim = 0, n = 0;
    double* pnt = nullptr;
    double* prm = nullptr;
    ASSERT_EQ(yacp11(c, dir, aptol, kTol, &dim, &n, &pnt, &prm), 0) << what;
    ASSERT_GE(n, 2) << what;
    double ts = 0, te = 0;
    EXPECT_EQ(yicv07(c, &ts, &te), 0);
    if (dir == 2) std::swap(ts, te);
    const V3 a = ctest::At(c, ts), b = ctest::At(c, te);
    ctest::ExpectNearV(ctest::FromPtr(pnt), a, 1e-9, (what + " first").c_str());
    ctest::ExpectNearV(ctest::FromPtr(pnt + 3 * (n - 1)), b, 1e-9, (what + " last").c_str());
    for (int i = 0; i < n; ++i)
      ctest::ExpectNearV(ctest::FromPtr(pnt + 3 * i), ctest::At(c, prm[i]), 1e-9, what.c_str());
    double worst = 0.0;
    for (int i = 1; i < n; ++i) {
      EXPECT_TRUE(dir == 1 ? prm[i] >= prm[i - 1] || ts > te : prm[i] <= prm[i - 1] || ts < te)
          << what << " i=" << i;
      worst = std::max(worst, ChordDev(c, prm[i - 1], prm[i], ctest::FromPtr(pnt + 3 * (i - 1)),
                                       ctest::FromPtr(pnt + 3 * i)));
    }
    EXPECT_LE(worst, aptol * (1 + 1e-9)) << what;
    if (num != nullptr) *num = n;
    WmFreeWk(pnt);
    WmFreeWk(prm);
  }
};

TEST_F(PointApproxTest, ChordsStayWithinTheTolerance) {
  YCrv* full = Circle({1, 2, 3}, {0, 0, 1}, 10.0, 0, 0, false);
  int n = 0;
  Check(full, 1, 0.01, "full circle", &n);
  EXPECT_EQ(n, 72);  // theta = sqrt(0.008): 71 steps
  Check(full, 1, 20.0, "coarse circle", &n);
  EXPECT_EQ(n, 6);
  YCrv* arc = Circle({0, 0, 0}, ctest::Unit({1, 1, 1}), 3.0, 0.0, 1.0, true);
  Check(arc, 1, 1e-3, "arc");
  Check(arc, 2, 1e-3, "arc against its direction");
  YCrv* back = Circle({0, 0, 0}, {0, 0, 1}, 3.0, 4.0, 1.0, true);
  Check(back, 1, 1e-3, "backward arc");
  YCrv* el = Ellipse({0, 1, 0}, ctest::Unit({1, 0, 1}), 5.0, 2.0, {0, 1, 0});
  Check(el, 1, 1e-3, "ellipse");
  Check(Segment({0, 0, 0}, {3, 4, 12}), 2, 1e-3, "segment", &n);
  EXPECT_EQ(n, 2);
  YCrv* fr = Free(3, {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 0, 4, 3, -2, 5, 1, 0, 6, 0, 1}, {0, 1, 2.5});
  Check(fr, 1, 1e-3, "cubic");
  Check(fr, 2, 1e-4, "cubic backwards");
  YCrv* quint = Free(5, {0, 0, 0, 1, 3, 0, 2, -2, 1, 3, 2, 0, 4, -1, 2, 5, 0, 0}, {0, 1});
  Check(quint, 1, 1e-3, "quintic");
  YCrv* part = Keep(WmPCpyCvC(nullptr, fr));
  part->prm_range_p->range_flag = YBND;
  part->prm_range_p->ts = 2.2;
  part->prm_range_p->te = 0.3;
  Check(part, 1, 1e-3, "bounded backwards part");
  Check(part, 2, 1e-3, "bounded part reversed");
}

// A periodic free curve whose range runs across the end of its period, and
// coordinates next to zero stored as zero.
TEST_F(PointApproxTest, AcrossThePeriodAndExactZeros) {
  const double k = 0.5522847498 * 2.0;
  std::vector<double> cp;
  for (int i = 0; i < 4; ++i) {
    const double a = i * ctest::kPi / 2, b = a + ctest::kPi / 2;
    const V3 p{2 * std::cos(a), 2 * std::sin(a), 0}, q{2 * std::cos(b), 2 * std::sin(b), 0};
    const V3 tp{-std::sin(a), std::cos(a), 0}, tq{-std::sin(b), std::cos(b), 0};
    for (const V3& v : {p, ctest::Add(p, ctest::Scale(k, tp)), ctest::Sub(q, ctest::Scale(k, tq))})
      cp.insert(cp.end(), v.begin(), v.end());
  }
  cp.insert(cp.end(), cp.begin(), cp.begin() + 3);
  YCrv* per = Free(3, cp, {0, 1, 2, 3, 4}, 1);
  ASSERT_NE(per, nullptr);
  per->prm_range_p->range_flag = YBND;
  per->prm_range_p->ts = 3.5;
  per->prm_range_p->te = 4.75;
  int dim = 0, n = 0;
  double* pnt = nullptr;
  double* prm = nullptr;
  ASSERT_EQ(yacp11(per, 1, 1e-4, kTol, &dim, &n, &pnt, &prm), 0);
  EXPECT_NEAR(prm[0], 3.5, 1e-12);
  EXPECT_NEAR(prm[n - 1], 4.75, 1e-12);
  for (int i = 1; i < n; ++i) EXPECT_GT(prm[i], prm[i - 1]);
  WmFreeWk(pnt);
  WmFreeWk(prm);
  Check(per, 2, 1e-4, "periodic across the seam");
  YCrv* q = Circle({0, 0, 0}, {0, 0, 1}, 1.0, 0.0, ctest::kPi / 2, true);
  ASSERT_EQ(yacp11(q, 1, 5.0, kTol, &dim, &n, &pnt, &prm), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(pnt[6], 0.0);  // cos(pi / 2)
  EXPECT_EQ(pnt[7], 1.0);
  WmFreeWk(pnt);
  WmFreeWk(prm);
}

TEST_F(PointApproxTest, RefusedInput) {
  YCrv* line = nullptr;
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, d, kTol, &line), 0);
  Keep(line);
  YCrv* arc = Circle({0, 0, 0}, {0, 0, 1}, 3.0, 0.0, 1.0, true);
  const double bad[2] = {0, 1e-4};
  int dim = 0, n = 0;
  double* pnt = nullptr;
  double* prm = nullptr;
  EXPECT_EQ(yacp11(nullptr, 1, 1e-3, kTol, &dim, &n, &pnt, &prm), -1);
  EXPECT_EQ(yacp11(arc, 3, 1e-3, kTol, &dim, &n, &pnt, &prm), -2);
  EXPECT_EQ(yacp11(arc, 1, 1e-3, bad, &dim, &n, &pnt, &prm), -3);
  EXPECT_EQ(yacp11(arc, 1, 0.0, kTol, &dim, &n, &pnt, &prm), -4);
  EXPECT_EQ(yacp11(line, 1, 1e-3, kTol, &dim, &n, &pnt, &prm), -5);
  EXPECT_EQ(pnt, nullptr);
  EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------------------
// Shadows
// ---------------------------------------------------------------------------

class ShadowTest : public PointApproxTest {
 protected:
  // Every point of the shadow over its range is the XY projection of a
  // point of the original (a dense copy of it, taken before), and the
  // shadow's ends are the projections of the original's ends.
  static void ExpectShadow(const YCrv* sh, const std::vector<V3>& orig, const V3& os,
                           const V3& oe, bool ends, const std::string& what) {
    EXPECT_EQ(sh->bcrv_p->dim, 2) << what;
    double ts = 0, te = 0;
    ASSERT_EQ(yicv07(sh, &ts, &te), 0) << what;
    for (int i = 0; i <= 100; ++i) {
      const V3 q = ctest::At(sh, ts + (te - ts) * i / 100);
      EXPECT_NEAR(q[2], 0.0, 1e-12) << what;
      double best = 1e300;
      for (size_t k = 1; k < orig.size(); ++k) {
        const V3 a{orig[k - 1][0], orig[k - 1][1], 0}, b{orig[k][0], orig[k][1], 0};
        const V3 d = ctest::Sub(b, a);
        const double l2 = ctest::Dot(d, d);
        double s = l2 > 0 ? ctest::Dot(ctest::Sub(q, a), d) / l2 : 0.0;
        s = std::clamp(s, 0.0, 1.0);
        best = std::min(best, ctest::Norm(ctest::Sub(q, ctest::Add(a, ctest::Scale(s, d)))));
      }
      EXPECT_LE(best, 1e-5) << what << " i=" << i;
    }
    if (!ends) return;
    ctest::ExpectNearV(ctest::At(sh, ts), {os[0], os[1], 0}, 1e-7, (what + " start").c_str());
    ctest::ExpectNearV(ctest::At(sh, te), {oe[0], oe[1], 0}, 1e-7, (what + " end").c_str());
  }
  // Shadow of c (kept by the fixture, may be replaced): status want, kind
  // ltyp, checked against c before.
  void Run(YCrv* c, int want, YeLtyp ltyp, bool ends, const std::string& what) {
    std::vector<V3> orig;
    double ts = 0, te = 0;
    ASSERT_EQ(yicv07(c, &ts, &te), 0);
    for (int i = 0; i <= 5000; ++i) orig.push_back(ctest::At(c, ts + (te - ts) * i / 5000));
    const V3 os = orig.front(), oe = orig.back();
    crvs_.erase(std::find(crvs_.begin(), crvs_.end(), c));
    YCrv* sh = c;
    const int st = yfcv02(&sh, kTol);
    Keep(sh);
    ASSERT_EQ(st, want) << what;
    EXPECT_EQ(sh->ltyp, ltyp) << what;
    if (st <= 1) ExpectShadow(sh, orig, os, oe, ends, what);
  }
};

TEST_F(ShadowTest, CirclesAndEllipsesByTilt) {
  // Edge-on: a line through the centre along (0, -1), range -r .. r.
  YCrv* c = Circle({1, 2, 3}, {1, 0, 0}, 2.0, 0, 0, false);
  auto* a = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
  const double bx[3] = {0, 1, 0}, by[3] = {0, 0, 1};
  std::copy(bx, bx + 3, a->base_x);
  std::copy(by, by + 3, a->base_y);
  YCrv* keep = c;
  Run(c, 1, YLSEG, false, "edge-on circle");
  (void)keep;
  YCrv* l = crvs_.back();
  const auto* la = static_cast<const YLinAtr*>(l->bcrv_p->attribute_u);
  EXPECT_NEAR(la->drc_vec[0], 0.0, 1e-12);
  EXPECT_NEAR(la->drc_vec[1], -1.0, 1e-12);
  EXPECT_NEAR(l->prm_range_p->ts, -2.0, 1e-9);
  EXPECT_NEAR(l->prm_range_p->te, 2.0, 1e-9);
  // Its quarter arc: from the shadow of the start to the centre.
  YCrv* q = Circle({1, 2, 3}, {1, 0, 0}, 2.0, 0.0, ctest::kPi / 2, true);
  a = static_cast<YCirAtr*>(q->bcrv_p->attribute_u);
  std::copy(bx, bx + 3, a->base_x);
  std::copy(by, by + 3, a->base_y);
  Run(q, 1, YLSEG, true, "edge-on quarter arc");
  // Tilted by 60 degrees about x: an ellipse of half-axes 1 and 0.5.
  YCrv* t = Circle({0, 0, 1}, {0, -std::sin(ctest::kPi / 3), std::cos(ctest::kPi / 3)}, 1.0, 0, 0,
                   false);
  Run(t, 1, YELLIPSE, false, "tilted circle");
  const auto* ea = static_cast<const YElpAtr*>(crvs_.back()->bcrv_p->attribute_u);
  EXPECT_NEAR(ea->lradius, 1.0, 1e-12);
  EXPECT_NEAR(ea->sradius, 0.5, 1e-12);
  // Tilted arcs keep their ends, forwards, backwards and a whole turn.
  const V3 n = ctest::Unit({0.3, -0.5, 0.8});
  Run(Circle({1, 1, 1}, n, 2.0, 0.4, 2.9, true), 1, YELPARC, true, "tilted arc");
  Run(Circle({1, 1, 1}, n, 2.0, 5.0, 1.0, true), 1, YELPARC, true, "tilted backward arc");
  Run(Circle({1, 1, 1}, {0.3, -0.5, -0.8}, 2.0, 5.5, 3.0, true), 1, YELPARC, true,
      "tilted arc, normal down");
  // Horizontal with the normal down: the same circle at z = 0.
  Run(Circle({1, 1, 4}, {0, 0, -1}, 2.0, 0.5, 2.0, true), 0, YCRCARC, true, "horizontal arc");
  // Steep: the shadow has no width.
  Run(Circle({1, 1, 1}, ctest::Unit({1, 0, 1e-7}), 2.0, 0, 0, false), 1, YLSEG, false,
      "nearly edge-on circle");
  // Ellipses: tilted stays an ellipse; edge-on a line; a tilted ellipse
  // whose shadow is round becomes a circle.
  Run(Ellipse({0, 0, 2}, ctest::Unit({1, 1, 0.5}), 3.0, 1.0, ctest::Unit({-1, 1, 0})), 1, YLSEG,
      false, "edge-on ellipse");
  const V3 tbx = ctest::Unit({1, 0.2, 0.7});
  YCrv* te = Ellipse({0, 0, 2}, tbx, 3.0, 1.5, ctest::Unit(ctest::Cross(tbx, {0.1, 1, 0.2})));
  te->ltyp = YELPARC;
  te->prm_range_p->range_flag = YBND;
  te->prm_range_p->ts = 0.5;
  te->prm_range_p->te = 4.0;
  Run(te, 0, YELPARC, true, "tilted elliptic arc");
  // Tilted by 60 degrees with the long axis along the tilt: half of 2 is 1.
  const double c60 = std::cos(ctest::kPi / 3), s60 = std::sin(ctest::kPi / 3);
  Run(Ellipse({0, 0, 0}, {0, c60, s60}, 2.0, 1.0, {0, -s60, c60}), 1, YCIRCLE, false,
      "ellipse with a round shadow");
}

TEST_F(ShadowTest, LinesAndFreeCurves) {
  YCrv* s = Segment({0, 0, 0}, {3, 4, 12});
  Run(s, 0, YLSEG, true, "tilted segment");
  const YCrv* l = crvs_.back();
  EXPECT_NEAR(l->prm_range_p->te, 5.0, 1e-12);
  EXPECT_NEAR(static_cast<const YLinAtr*>(l->bcrv_p->attribute_u)->drc_vec[0], 0.6, 1e-12);
  YCrv* v = Segment({1, 1, 0}, {1, 1, 5});
  YCrv* vv = v;
  EXPECT_EQ(yfcv02(&vv, kTol), 2);
  EXPECT_EQ(v->box_effect, YNEFFECT);
  // A Bezier curve with its middle segment collapsed in x-y: that segment
  // goes, the arrays stay contiguous, the shadow is that of the curve.
  std::vector<double> cp = {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 0,
                            3, 1, 1, 3, 1, 2, 3, 1, 3,
                            4, 2, 0, 5, 0, 1, 6, 1, 0};
  YCrv* fr = Free(3, cp, {0, 1, 2, 3});
  Run(fr, 0, YFREE, true, "free curve with a vertical segment");
  const YCrvExp* e = crvs_.back()->bcrv_p->crv_exp_p;
  EXPECT_EQ(e->nsgm, 2);
  EXPECT_EQ(e->ncp, 7);
  EXPECT_EQ(e->bspl_ary_p->knot_p, e->bspl_ary_p->brk_p + 3);
  EXPECT_EQ(e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->knot_p + 11);
  // The same curve bounded: the segments go from a copy, written back.
  YCrv* fb = Free(3, cp, {0, 1, 2, 3});
  fb->prm_range_p->range_flag = YBND;
  fb->prm_range_p->ts = 0.5;
  fb->prm_range_p->te = 2.7;
  Run(fb, 0, YFREE, true, "bounded free curve");
  // All control points on one vertical: a point.
  YCrv* pt = Free(3, {1, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 3}, {0, 1});
  YCrv* ptc = pt;
  EXPECT_EQ(yfcv02(&ptc, kTol), 2);
  EXPECT_EQ(pt->bcrv_p->dim, 3);
  // Already flat: refused.
  YCrv* flat = nullptr;
  const double fcp[6] = {0, 0, 0, 1, 1, 0};
  const double fbrk[2] = {0, 1};
  ASSERT_EQ(ygfc00(2, 1, 1, fcp, fbrk, 0, kTol, &flat), 0);
  Keep(flat);
  YCrv* fc = flat;
  EXPECT_EQ(yfcv02(&fc, kTol), -1);
}

}  // namespace
