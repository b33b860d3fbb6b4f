// uv forms of space curves on surfaces: the packet chain, and round trips
// S(uv(t)) against the space curve measured independently of the code's
// own packets (the distance to a dense polyline of the curve), on a plane,
// a cylinder, a sphere (through a pole, and a closed curve) and a free
// surface; statuses of curves that leave the surface and of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/ysurface.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/oncurve/yuvcurve.h"
#include "tests/kernel/construct/construct_test_support.h"
#include "tests/kernel/oncurve/oncurve_surfaces.h"
#include "tests/support/test_dirs.h"

namespace {

using ctest::V3;

const double kTol[2] = {1e-6, 1e-4};

// ---------------------------------------------------------------------------
// Packet chain
// ---------------------------------------------------------------------------

class UvChainTest : public wmtest::WmTest {};

TEST_F(UvChainTest, BlocksOfAHundredAndTheLimit) {
  YUvPktHead* h = nullptr;
  ASSERT_EQ(ysuvFi(&h), 0);
  YUvPkt* p = nullptr;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ysuvFg(h, &p), 0);
  EXPECT_EQ(h->wknum, 1);
  ASSERT_EQ(ysuvFg(h, &p), 0);
  EXPECT_EQ(h->wknum, 2);
  EXPECT_EQ(p, h->wkary[1]);  // slot 0 of the second block
  EXPECT_EQ(h->num_uv, 0);    // cut, not linked
  for (int i = 101; i < 10000; ++i) ASSERT_EQ(ysuvFg(h, &p), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ysuvFg(h, &p), -10);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(h->wknum, 100);
  EXPECT_EQ(ysuvFf(h), 0);
}

TEST_F(UvChainTest, LinkUnlinkAndStep) {
  YUvPktHead* h = nullptr;
  ASSERT_EQ(ysuvFi(&h), 0);
  YUvPkt* a = nullptr;
  YUvPkt* b = nullptr;
  YUvPkt* c = nullptr;
  YUvPkt* d = nullptr;
  ysuvFg(h, &a), ysuvFg(h, &b), ysuvFg(h, &c), ysuvFg(h, &d);
  ASSERT_EQ(ysuvFa(h, a, 0, nullptr, 0), 0);
  ASSERT_EQ(ysuvFa(h, b, 1, a, 1), 0);   // after the only packet: the tail
  ASSERT_EQ(ysuvFa(h, c, 1, a, -1), 0);  // before the head: the head
  ASSERT_EQ(ysuvFa(h, d, 1, a, 1), 0);   // between a and b
  std::vector<YUvPkt*> order;
  for (YUvPkt* p = h->start_p; p != nullptr; p = p->next_p) order.push_back(p);
  EXPECT_EQ(order, (std::vector<YUvPkt*>{c, a, d, b}));
  EXPECT_EQ(h->last_p, b);
  EXPECT_EQ(h->num_uv, 4);
  YUvPkt* f = nullptr;
  EXPECT_EQ(ysuvFs(h, 0, nullptr, 1, &f), 0);
  EXPECT_EQ(f, a);
  EXPECT_EQ(ysuvFs(h, 2, nullptr, -1, &f), 0);
  EXPECT_EQ(f, d);
  EXPECT_EQ(ysuvFs(h, 1, c, -1, &f), 1);
  EXPECT_EQ(f, nullptr);
  f = a;
  EXPECT_EQ(ysuvFs(h, 0, nullptr, -1, &f), 1);
  EXPECT_EQ(f, a);  // untouched
  EXPECT_EQ(ysuvFa(h, a, 7, nullptr, 0), -9);
  EXPECT_EQ(ysuvFu(h, d), 0);
  EXPECT_EQ(a->next_p, b);
  EXPECT_EQ(ysuvFu(h, c), 0);
  EXPECT_EQ(h->start_p, a);
  EXPECT_EQ(ysuvFu(h, c), -1);  // no longer linked
  EXPECT_EQ(ysuvFu(h, b), 0);
  EXPECT_EQ(ysuvFu(h, d), 0);  // the last member goes whatever packet is named
  EXPECT_EQ(h->num_uv, 0);
  EXPECT_EQ(h->start_p, nullptr);
  EXPECT_EQ(ysuvFu(h, a), -1);
  EXPECT_EQ(ysuvFf(h), 0);
}

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

// The shared plane; a cylinder and a sphere of its own in place of the
// shared ones.
class UvCurveTest : public octest::SurfaceTest {
 protected:
  // Radius 2 about the z axis; u the angle from x, v the height.
  YSrf* Cylinder() {
    YSrf* s = KeepS(WmPAlcCylC(nullptr, 1));
    auto* a = static_cast<YCylAtr*>(s->bsrf_p->attribute_u);
    *a = {YRIGHT, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0};
    s->mtype = YCYLINDER;
    return s;
  }
  // Radius 10 about the origin, poles on the z axis.
  YSrf* Sphere() {
    YSrf* s = KeepS(WmPAlcSphC(nullptr, 1));
    auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    YPoleInf* pi = a->pole_inf_p;
    *a = {YRIGHT, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 10.0, pi};
    if (pi != nullptr) {
      pi->poleu = YNONE;
      pi->polev = YB;
      pi->str_polev_par = -ctest::kPi / 2;
      pi->end_polev_par = ctest::kPi / 2;
      for (int k = 0; k < 3; ++k) {
        pi->str_polev_xyz[k] = k == 2 ? -10.0 : 0.0;
        pi->end_polev_xyz[k] = k == 2 ? 10.0 : 0.0;
      }
    }
    s->mtype = YSPHERE;
    return s;
  }
  YCrv* Circle(const V3& c, const V3& n, const V3& bx, double r, double ts, double te,
               bool arc) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygcl00(3, c.data(), n.data(), r, kTol, &crv), 0);
    if (crv == nullptr) return nullptr;
    Keep(crv);
    auto* a = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
    const V3 by = ctest::Cross(n, bx);
    for (int i = 0; i < 3; ++i) a->base_x[i] = bx[i], a->base_y[i] = by[i];
    if (arc) {
      crv->ltyp = YCRCARC;
      crv->prm_range_p->range_flag = YBND;
      crv->prm_range_p->ts = ts;
      crv->prm_range_p->te = te;
    }
    return crv;
  }
  YCrv* Free(int deg, const std::vector<double>& cp, const std::vector<double>& brk) {
    YCrv* crv = nullptr;
    EXPECT_EQ(ygfc00(3, deg, static_cast<int>(brk.size()) - 1, cp.data(), brk.data(), 0, kTol,
                     &crv),
              0);
    return Keep(crv);
  }
  static V3 S(const YSrf* s, double u, double v) {
    const double uv[2] = {u, v};
    double val[30] = {};
    EXPECT_GE(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    return {val[0], val[1], val[2]};
  }
  static double Ends(const YCrv* c, double* ts, double* te) {
    EXPECT_EQ(yicv07(c, ts, te), 0);
    return *te - *ts;
  }
  // A dense polyline of the curve over its range.
  static std::vector<V3> Dense(const YCrv* c, int n = 4000) {
    double ts = 0, te = 0;
    Ends(c, &ts, &te);
    std::vector<V3> out;
    for (int i = 0; i <= n; ++i) out.push_back(ctest::At(c, ts + (te - ts) * i / n));
    return out;
  }
  static double DistTo(const std::vector<V3>& poly, const V3& p) {
    double best = 1e300;
    for (size_t i = 1; i < poly.size(); ++i) {
      const V3 d = ctest::Sub(poly[i], poly[i - 1]);
      const double l2 = ctest::Dot(d, d);
      double s = l2 > 0 ? ctest::Dot(ctest::Sub(p, poly[i - 1]), d) / l2 : 0.0;
      s = std::clamp(s, 0.0, 1.0);
      best = std::min(best, ctest::Norm(ctest::Sub(p, ctest::Add(poly[i - 1], ctest::Scale(s, d)))));
    }
    return best;
  }
  // The largest distance of S(uv(r)) from the space curve over the uv
  // curve's own range, and the largest S(uv(t)) - C(t) at the same
  // parameter (same_prm, for the uv-curve form).
  void RoundTrip(const YSrf* s, const YCrv* c, const YCrv* uv, double tol, bool same_prm,
                 const std::string& what) {
    const std::vector<V3> poly = Dense(c);
    double us = 0, ue = 0;
    Ends(uv, &us, &ue);
    double worst = 0.0;
    // A polyline (points form) is checked at its points, a curve all along.
    const YCrvExp* e = uv->bcrv_p->crv_exp_p;
    const bool poly_form = e != nullptr && e->m == 1;
    const int n = poly_form ? static_cast<int>(ue - us + 0.5) : 200;
    for (int i = 0; i <= n; ++i) {
      const V3 q = ctest::At(uv, us + (ue - us) * i / n);
      EXPECT_NEAR(q[2], 0.0, 1e-12) << what;
      worst = std::max(worst, DistTo(poly, S(s, q[0], q[1])));
    }
    EXPECT_LE(worst, tol) << what;
    if (!same_prm) return;
    double ts = 0, te = 0;
    Ends(c, &ts, &te);
    for (int i = 0; i <= 50; ++i) {
      const double t = ts + (te - ts) * i / 50;
      const V3 q = ctest::At(uv, t);
      EXPECT_LE(ctest::Norm(ctest::Sub(S(s, q[0], q[1]), ctest::At(c, t))), 20 * tol)
          << what << " t=" << t;
    }
    // The uv curve runs from the uv of ts to that of te.
    const V3 q0 = ctest::At(uv, us);
    EXPECT_LE(ctest::Norm(ctest::Sub(S(s, q0[0], q0[1]), ctest::At(c, ts))), tol) << what;
  }
  // Both forms of c on s: status st, round trip within apx_tol.
  void BothForms(YSrf* s, const YCrv* c, double apx, int want_st, const std::string& what) {
    for (int form : {1, 2}) {
      const std::string w = what + (form == 1 ? " curve" : " points");
      YCrv* uv = nullptr;
      int prs = -7;
      const int st = ysuv00(c, s, 0, 0, 0, form, apx, kTol, &prs, &uv);
      Keep(uv);
      ASSERT_EQ(st, want_st) << w;
      ASSERT_NE(uv, nullptr) << w;
      EXPECT_EQ(uv->bcrv_p->dim, 2) << w;
      RoundTrip(s, c, uv, apx, form == 1, w);
    }
  }
};

TEST_F(UvCurveTest, PlaneGivesTheCurveInThePlanesFrame) {
  YSrf* pl = Plane();
  // Plane through (1, 2, 3) spanned by (0.6, 0.8, 0) and (0, 0, 1).
  const V3 o{1, 2, 3}, x{0.6, 0.8, 0}, z{0, 0, 1};
  auto P = [&](double u, double v) { return ctest::Add(o, ctest::Add(ctest::Scale(u, x), ctest::Scale(v, z))); };
  YCrv* arc = Circle(P(1, 1), ctest::Cross(x, z), x, 1.5, 0.3, 2.9, true);
  std::vector<double> cp;
  for (auto [u, v] : std::vector<std::pair<double, double>>{{0, 0}, {1, 2}, {2, -1}, {3, 0}, {4, 1}, {5, 3}, {6, 2}})
    for (double w : P(u, v)) cp.push_back(w);
  YCrv* fr = Free(3, cp, {0, 1, 2});
  BothForms(pl, arc, 1e-3, 0, "arc on the plane");
  BothForms(pl, fr, 1e-3, 0, "free curve on the plane");
  // A bounded free curve running backwards: the uv curve starts at the uv
  // of ts.
  YCrv* back = Keep(WmPCpyCvC(nullptr, fr));
  back->prm_range_p->range_flag = YBND;
  back->prm_range_p->ts = 1.7;
  back->prm_range_p->te = 0.4;
  BothForms(pl, back, 1e-3, 0, "backward free curve on the plane");
}

TEST_F(UvCurveTest, CylinderOpenClosedAndIso) {
  YSrf* cy = Cylinder();
  // Slanted section: closed, its uv runs once round the seam (not periodic).
  const double al = 0.5;
  YCrv* el = nullptr;
  const V3 c{0, 0, 1}, bx = ctest::Unit({1, 0, std::tan(al)}), n = ctest::Cross(bx, {0, 1, 0});
  ASSERT_EQ(ygel00(3, c.data(), bx.data(), 2.0 / std::cos(al), 2.0, n.data(), kTol, &el), 0);
  Keep(el);
  BothForms(cy, el, 1e-3, 0, "slanted ellipse");
  YCrv* uv = nullptr;
  int prs = 0;
  ASSERT_EQ(ysuv00(el, cy, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv), 0);
  Keep(uv);
  EXPECT_NE(uv->bcrv_p->crv_exp_p->form, YPERIODIC);
  // A helix-like free curve over a quarter turn (off the seam) and a
  // circle of constant height: an iso line, status of the form 1.
  std::vector<double> cp;
  for (int i = 0; i <= 6; ++i) {
    const double u = 0.3 + 1.2 * i / 6.0;
    cp.insert(cp.end(), {2 * std::cos(u), 2 * std::sin(u), 0.5 * i});
  }
  // Points on the cylinder as control points: the curve strays between
  // them, so this one leaves the surface (status 2) unless apx is large.
  YCrv* fr = Free(3, cp, {0, 1, 2});
  BothForms(cy, fr, 0.5, 0, "free curve near the cylinder");
  YCrv* ring = Circle({0, 0, 1.5}, {0, 0, 1}, {0, 1, 0}, 2.0, 0.2, 2.0, true);
  ASSERT_EQ(ysuv00(ring, cy, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv), 0);
  Keep(uv);
  EXPECT_EQ(prs, 1);
  EXPECT_EQ(uv->ltyp, YLSEG);
  RoundTrip(cy, ring, uv, 1e-3, false, "ring");
}

// A curve on the cylinder made of Hermite cubics through its points
// (u(s), v(s)) = (0.4 + 2 s, 0.5 + s + 0.3 sin 3 s), 24 segments: off the
// surface by far less than the tolerances. Forwards and as a bounded part
// running backwards.
TEST_F(UvCurveTest, FreeCurveOnTheCylinder) {
  YSrf* cy = Cylinder();
  const int n = 24;
  std::vector<double> cp, brk;
  auto P = [](double s) {
    const double u = 0.4 + 2 * s, v = 0.5 + s + 0.3 * std::sin(3 * s);
    return V3{2 * std::cos(u), 2 * std::sin(u), v};
  };
  auto D = [](double s) {
    const double u = 0.4 + 2 * s, du = 2, dv = 1 + 0.9 * std::cos(3 * s);
    return V3{-2 * std::sin(u) * du, 2 * std::cos(u) * du, dv};
  };
  for (int i = 0; i < n; ++i) {
    const double a = 1.5 * i / n, b = 1.5 * (i + 1) / n, h = b - a;
    brk.push_back(a);
    for (const V3& v : {P(a), ctest::Add(P(a), ctest::Scale(h / 3, D(a))),
                        ctest::Sub(P(b), ctest::Scale(h / 3, D(b)))})
      cp.insert(cp.end(), v.begin(), v.end());
  }
  brk.push_back(1.5);
  const V3 e = P(1.5);
  cp.insert(cp.end(), e.begin(), e.end());
  YCrv* fr = Free(3, cp, brk);
  BothForms(cy, fr, 1e-3, 0, "free curve on the cylinder");
  YCrv* back = Keep(WmPCpyCvC(nullptr, fr));
  back->prm_range_p->range_flag = YBND;
  back->prm_range_p->ts = 1.33;
  back->prm_range_p->te = 0.21;
  BothForms(cy, back, 1e-3, 0, "backward part on the cylinder");
}

TEST_F(UvCurveTest, CurveLeavingTheSurfaceGivesStatusTwo) {
  YSrf* cy = Cylinder();
  YCrv* ring = Circle({0, 0, 1.5}, {0, 0, 1}, {0, 1, 0}, 2.05, 0.2, 2.0, true);
  for (int form : {1, 2}) {
    YCrv* uv = nullptr;
    int prs = 0;
    EXPECT_EQ(ysuv00(ring, cy, 0, 0, 0, form, 1e-2, kTol, &prs, &uv), 2) << form;
    EXPECT_NE(uv, nullptr);
    Keep(uv);
  }
}

TEST_F(UvCurveTest, SphereThroughAPoleAndAClosedCircle) {
  YSrf* sp = Sphere();
  // Circle of the sphere in the plane x = -6: closed, off the seam and the
  // poles, its uv image closes: a periodic uv curve.
  YCrv* ring = Circle({-6, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 8.0, 0, 0, false);
  BothForms(sp, ring, 1e-3, 0, "closed circle on the sphere");
  YCrv* uv = nullptr;
  int prs = 0;
  ASSERT_EQ(ysuv00(ring, sp, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv), 0);
  Keep(uv);
  EXPECT_EQ(uv->bcrv_p->crv_exp_p->form, YPERIODIC);
  // Circle through the north pole (plane -x + z = 10 / sqrt 2); arcs from
  // the pole down, forwards and backwards.
  const double r = std::sqrt(50.0);
  const V3 n = ctest::Unit({-1, 0, 1}), bx = ctest::Unit({1, 0, 1});
  YCrv* fwd = Circle({-5, 0, 5}, n, bx, r, 0.0, 2.5, true);
  BothForms(sp, fwd, 1e-3, 0, "arc from the pole");
  YCrv* bwd = Circle({-5, 0, 5}, n, bx, r, 2.5, 0.0, true);
  BothForms(sp, bwd, 1e-3, 0, "arc to the pole");
  // A start uv on a pole is not used: status 1.
  ASSERT_EQ(ysuv00(fwd, sp, 1, 1.0, ctest::kPi / 2, 1, 1e-3, kTol, &prs, &uv), 1);
  Keep(uv);
  RoundTrip(sp, fwd, uv, 1e-3, true, "pole start uv");
  // A meridian from the equator to the pole: an iso line of constant u.
  YCrv* mer = Circle({0, 0, 0}, ctest::Unit({-std::sin(1.0), std::cos(1.0), 0}),
                     {std::cos(1.0), std::sin(1.0), 0}, 10.0, 0.0, ctest::kPi / 2, true);
  ASSERT_EQ(ysuv00(mer, sp, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv), 0);
  Keep(uv);
  EXPECT_EQ(prs, 1);
  RoundTrip(sp, mer, uv, 1e-3, false, "meridian");
}

TEST_F(UvCurveTest, StartUvIsUsedWhenItFits) {
  YSrf* cy = Cylinder();
  // An arc across the seam: starting from u = 2 pi - 0.3 keeps u rising
  // past 2 pi.
  YCrv* arc = Circle({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 2.0, -0.3, 0.6, true);
  for (int form : {1, 2}) {
    YCrv* uv = nullptr;
    int prs = 0;
    ASSERT_EQ(ysuv00(arc, cy, 1, ctest::k2Pi - 0.3, 1.0, form, 1e-3, kTol, &prs, &uv), 0);
    Keep(uv);
    double us = 0, ue = 0;
    Ends(uv, &us, &ue);
    const V3 a = ctest::At(uv, us), b = ctest::At(uv, ue);
    EXPECT_NEAR(a[0], ctest::k2Pi - 0.3, 1e-6) << form;
    EXPECT_NEAR(b[0], ctest::k2Pi + 0.6, 1e-3) << form;
    RoundTrip(cy, arc, uv, 1e-3, form == 1, "seam arc");
  }
}

TEST_F(UvCurveTest, FreeSurface) {
  YSrf* fs = nullptr;
  std::vector<double> cp;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) cp.insert(cp.end(), {double(i), double(j), 0.3 * std::sin(i + 0.5 * j)});
  const double bu[2] = {0, 1}, bv[2] = {0, 1};
  ASSERT_EQ(ygfs00(3, 3, 1, 1, cp.data(), bu, bv, 0, 0, 0, 0, kTol, &fs), 0);
  KeepS(fs);
  YCrv* iso = nullptr;
  ASSERT_EQ(yspr00(fs, 1, 0.37, kTol, &iso), 0);
  Keep(iso);
  YCrv* uv = nullptr;
  int prs = 0;
  testing::internal::CaptureStdout();
  const int st = ysuv00(iso, fs, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv);
  testing::internal::GetCapturedStdout();
  Keep(uv);
  ASSERT_EQ(st, 0);
  RoundTrip(fs, iso, uv, 1e-3, true, "iso curve of a free surface");
  BothForms(fs, iso, 1e-3, 0, "iso curve of a free surface");
}

TEST_F(UvCurveTest, BadInput) {
  YSrf* cy = Cylinder();
  YCrv* arc = Circle({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.1, 0.6, true);
  YCrv* line = nullptr;
  const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  ASSERT_EQ(ygln00(3, 1, p, d, kTol, &line), 0);
  Keep(line);
  const double bad[2] = {0.0, 1e-4};
  struct Case {
    const char* name;
    const YCrv* c;
    YSrf* s;
    int suv, form;
    double apx;
    const double* tol;
    int want;
  } cases[] = {
      {"no curve", nullptr, cy, 0, 1, 1e-3, kTol, -1},
      {"no surface", arc, nullptr, 0, 1, 1e-3, kTol, -2},
      {"infinite line", line, cy, 0, 1, 1e-3, kTol, -4},
      {"tolerance", arc, cy, 0, 1, 1e-3, bad, -31},
      {"apx_tol", arc, cy, 0, 1, 0.0, kTol, -32},
      {"suv_flag", arc, cy, 2, 1, 1e-3, kTol, -5},
      {"uv_form", arc, cy, 0, 3, 1e-3, kTol, -6},
  };
  for (const Case& c : cases) {
    YCrv* uv = nullptr;
    int prs = 0;
    EXPECT_EQ(ysuv00(c.c, c.s, c.suv, 0, 0, c.form, c.apx, c.tol, &prs, &uv), c.want) << c.name;
    EXPECT_EQ(uv, nullptr) << c.name;
  }
}

// A traced run writes the arguments, the chain dumps and the refinement's
// lines into the snap output.
TEST_F(UvCurveTest, TracedRunSnapsTheChain) {
  YSrf* sp = Sphere();
  const double r = std::sqrt(50.0);
  YCrv* fwd = Circle({-5, 0, 5}, ctest::Unit({-1, 0, 1}), ctest::Unit({1, 0, 1}), r, 0.0, 2.5,
                     true);
  wmtest::SnapCapture cap;
  cap.Start("SNAP ON\n60750\n60795\n60792\n60793\n60796\n60798\n60790\n60824\n");
  for (int form : {1, 2}) {
    YCrv* uv = nullptr;
    int prs = 0;
    EXPECT_EQ(ysuv00(fwd, sp, 1, 0.3, ctest::kPi / 2, form, 1e-3, kTol, &prs, &uv), 1);
    Keep(uv);
  }
  std::string all;
  for (const std::string& l : cap.Stop()) all += l + "\n";
  for (const char* want : {"uv_form : YUVCRV", "uv_form : YUVPARRY", "** suv_flag を書き換え **",
                           "---- ｕｖ点列パケットのダンプ終了 ------", "** チェック位置 **",
                           "** パラメタ一定線判定結果 **", "*dist_p (o)"})
    EXPECT_NE(all.find(want), std::string::npos) << want;
}

// A start uv whose surface point misses the curve's start is not used.
TEST_F(UvCurveTest, StartUvThatMissesIsIgnored) {
  YSrf* cy = Cylinder();
  YCrv* arc = Circle({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.3, 1.2, true);
  for (int form : {1, 2}) {
    YCrv* a = nullptr;
    YCrv* b = nullptr;
    int prs = 0;
    ASSERT_EQ(ysuv00(arc, cy, 0, 0, 0, form, 1e-3, kTol, &prs, &a), 0);
    Keep(a);
    ASSERT_EQ(ysuv00(arc, cy, 1, 0.3, 1.5, form, 1e-3, kTol, &prs, &b), 0);
    Keep(b);
    double as = 0, ae = 0, bs = 0, be = 0;
    Ends(a, &as, &ae);
    Ends(b, &bs, &be);
    ctest::ExpectNearV(ctest::At(a, as), ctest::At(b, bs), 1e-12, "start");
    ctest::ExpectNearV(ctest::At(a, ae), ctest::At(b, be), 1e-12, "end");
  }
}

// uv tangents: along u the v component is exactly 0; a pole gives none.
TEST_F(UvCurveTest, TangentOfACurveOnASurface) {
  YSrf* cy = Cylinder();
  YCrv* ring = Circle({0, 0, 1.5}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.2, 2.0, true);
  double tan[3] = {9, 9, 9};
  const double uv[2] = {0.7, 1.5};
  ASSERT_EQ(ysuvF1(ring->bcrv_p, cy->bsrf_p, 0.7, uv, kTol, tan), 0);
  EXPECT_NEAR(tan[0], 1.0, 1e-12);  // u is the angle, as is t
  EXPECT_EQ(tan[1], 0.0);
  EXPECT_EQ(tan[2], 0.0);
  YSrf* sp = Sphere();
  YCrv* mer = Circle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 10.0, 0.0, ctest::kPi / 2, true);
  const double pole[2] = {0.0, ctest::kPi / 2};
  EXPECT_EQ(ysuvF1(mer->bcrv_p, sp->bsrf_p, ctest::kPi / 2, pole, kTol, tan), 1);
  YUvPkt pkt{};
  const double p[3] = {0, 0, 10};
  ASSERT_EQ(ysuvF2(&pkt, mer->bcrv_p, sp->bsrf_p, ctest::kPi / 2, p, pole, 1, kTol), 0);
  EXPECT_EQ(pkt.effect, 0);
}

// A chain along one u is an iso line unless a computed tangent has a u
// component.
TEST_F(UvCurveTest, IsoParameterChain) {
  YUvPktHead* h = nullptr;
  ASSERT_EQ(ysuvFi(&h), 0);
  YUvPkt* pk[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ysuvFg(h, &pk[i]), 0);
    pk[i]->uv[0] = 0.5 + 1e-6 * i;
    pk[i]->uv[1] = i;
    pk[i]->tan[1] = 1.0;
    pk[i]->effect = 1;
    ASSERT_EQ(ysuvFa(h, pk[i], 2, nullptr, 0), 0);
  }
  EXPECT_EQ(ysuvF3(h), 1);
  pk[1]->tan[0] = 1e-7;
  EXPECT_EQ(ysuvF3(h), 0);
  pk[1]->effect = 2;  // an estimated tangent does not count
  EXPECT_EQ(ysuvF3(h), 1);
  EXPECT_EQ(ysuvFf(h), 0);
}

}  // namespace

// The break points of the uv-curve form are inverted onto the surface: the
// middle one globally, the others from their neighbour's uv.
TEST_F(UvCurveTest, BreakPointsAreInvertedOntoTheSurface) {
  YSrf* cy = Cylinder();
  YCrv* arc = Circle({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.3, 1.2, true);
  korvan_test::WriteFile("snapctrl", "SNAP ON\n80746\n80747\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  YCrv* uv = nullptr;
  int prs = 0;
  const int st = ysuv00(arc, cy, 0, 0, 0, 1, 1e-3, kTol, &prs, &uv);
  BdgFrmTrm();
  Keep(uv);
  ASSERT_EQ(st, 0);
  RoundTrip(cy, arc, uv, 1e-3, true, "arc");
  const std::string out = korvan_test::ReadFile("snapout");
  int global = 0, local = 0;
  for (size_t at = 0; (at = out.find("ENTER", at)) != std::string::npos; ++at) {
    const std::string line = out.substr(at, out.find('\n', at) - at);
    if (line.find("yvsp10") != std::string::npos) ++global;
    if (line.find("yvsp11") != std::string::npos) ++local;
  }
  // Five break points of the arc: one global inversion, four local ones.
  EXPECT_EQ(global, 1) << out.substr(0, 2000);
  EXPECT_EQ(local, 4);
}
