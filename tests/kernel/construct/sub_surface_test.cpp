// Sub-surfaces over a parameter rectangle. The reference is always the
// source surface itself, evaluated through the base evaluator at the
// parameters the rectangle maps to: the new base surface must agree with it
// over the rectangle, and the boundary curves must run along the
// rectangle's sides (side k at parameter t lies at the uv the side table
// gives for t).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/construct/ysweep.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using boxtest::KeepTest;
using V3 = std::array<double, 3>;

const double kTol[2] = {1.0e-6, 1.0e-6};
constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 2.0 * kPi;

V3 At(const YBsrf* b, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf00(b, uv, 0, val, nullptr), 0) << "u " << u << " v " << v;
  return {val[0], val[1], val[2]};
}

V3 CurveAt(const YCrv* c, double t) {
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, val), 0) << "t " << t;
  return {val[0], val[1], val[2]};
}

double Dist(const V3& a, const V3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// The new base surface agrees with the source on a grid over the
// rectangle u0..u1 x v0..v1.
void ExpectSameOver(const YSrf* src, const YSrf* out, double u0, double u1, double v0, double v1,
                    const std::string& what, double tol = 1e-9) {
  for (int j = 0; j <= 12; ++j)
    for (int i = 0; i <= 12; ++i) {
      const double u = u0 + (u1 - u0) * i / 12, v = v0 + (v1 - v0) * j / 12;
      EXPECT_LT(Dist(At(src->bsrf_p, u, v), At(out->bsrf_p, u, v)), tol)
          << what << " at u " << u << " v " << v;
    }
}

// The break range of a direction of a free surface covers a..b.
void ExpectCovers(const YSrf* out, int d, double a, double b, const std::string& what) {
  const YSrfExp* e = out->bsrf_p->srf_exp_p;
  const double* brk = d == 0 ? e->srf_bspl_ary_p->brku_p : e->srf_bspl_ary_p->brkv_p;
  const int n = d == 0 ? e->nsgmu : e->nsgmv;
  EXPECT_LE(brk[0], a + 1e-12) << what;
  EXPECT_GE(brk[n], b - 1e-12) << what;
}

// uv of side k at its curve parameter t (slant: the factor of a cone's
// generator lines).
std::array<double, 2> SideUv(int k, double t, const double* mn, const double* mx,
                             double slant = 1.0) {
  switch (k) {
    case 0: return {t, mn[1]};
    case 1: return {mx[0], t / slant};
    case 2: return {t, mx[1]};
    default: return {mn[0], t / slant};
  }
}

// Curve k of the list runs along side k of the rectangle between the
// side's corners.
void ExpectAlongSides(const YBsrf* src, YCrv* const* crv, const int* sides, int n,
                      const double* mn, const double* mx, const std::string& what,
                      double slant = 1.0) {
  for (int c = 0; c < n; ++c) {
    const YaPrmRange* r = crv[c]->prm_range_p;
    ASSERT_EQ(r->range_flag, YBND) << what << " curve " << c;
    for (int s = 0; s <= 10; ++s) {
      const double t = r->ts + (r->te - r->ts) * s / 10;
      const auto uv = SideUv(sides[c], t, mn, mx, slant);
      EXPECT_LT(Dist(CurveAt(crv[c], t), At(src, uv[0], uv[1])), 1e-9)
          << what << " side " << sides[c] << " t " << t;
    }
  }
}

// Every curve loop of the surface is a closed ring: each segment ends where
// the next one starts.
void ExpectClosedRings(const YSrf* s, const std::string& what) {
  const YCbnd* l = s->cbnd_p;
  for (int b = 0; b < s->n_bnd; ++b, l = l->next_p) {
    if (l->bnd_form == YSING) continue;
    const YSgm* g = l->sgm_p;
    for (int k = 0; k < l->n_sgm; ++k, g = g->next_p) {
      double te = 0, ts = 0;
      ASSERT_EQ(yicv06(g->crv_p, &te), 0) << what;
      ASSERT_EQ(yicv05(g->next_p->crv_p, &ts), 0) << what;
      EXPECT_LT(Dist(CurveAt(g->crv_p, te), CurveAt(g->next_p->crv_p, ts)), 1e-9)
          << what << " loop " << b << " segment " << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

// A Bezier net of nsu x nsv patches of degrees mu x mv over breaks 0, 1,
// ... (u) and 0, 0.5, ... (v); periodic_u closes every row.
std::vector<double> BezierNet(int mu, int mv, int nsu, int nsv, bool periodic_u) {
  const int nup = mu * nsu + 1, nvp = mv * nsv + 1;
  std::vector<double> cp;
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i) {
      if (periodic_u) {
        const double a = k2Pi * (i % (nup - 1)) / (nup - 1);
        const double r = 2.0 + 0.3 * std::sin(3.0 * a) + 0.2 * j;
        cp.insert(cp.end(), {r * std::cos(a), r * std::sin(a), 0.7 * j + 0.1 * std::cos(a)});
      } else {
        cp.insert(cp.end(), {i + 0.2 * std::sin(j), j + 0.15 * std::cos(1.3 * i),
                             std::sin(0.7 * i) * std::cos(0.4 * j)});
      }
    }
  return cp;
}

std::vector<double> Breaks(int n, double step) {
  std::vector<double> b;
  for (int i = 0; i <= n; ++i) b.push_back(step * i);
  return b;
}

// Rows of n cubic Bezier points closing on themselves (the last repeats
// the first): the point at every break moved to the middle of its two
// neighbours, so that the row turns smoothly through its breaks and its
// seam.
void Smooth(std::vector<double>& cp, std::vector<double>& w, int n, int rows) {
  for (int j = 0; j < rows; ++j) {
    double* p = cp.data() + 3 * j * n;
    double* q = w.data() + j * n;
    for (int b = 3; b < n - 1; b += 3) {
      for (int k = 0; k < 3; ++k) p[3 * b + k] = 0.5 * (p[3 * (b - 1) + k] + p[3 * (b + 1) + k]);
      q[b] = 0.5 * (q[b - 1] + q[b + 1]);
    }
    for (int k = 0; k < 3; ++k) p[k] = p[3 * (n - 1) + k] = 0.5 * (p[3 + k] + p[3 * (n - 2) + k]);
    q[0] = q[n - 1] = 0.5 * (q[1] + q[n - 2]);
  }
}

class RectangleCutTest : public KeepTest {
 protected:
  YSrf* Bezier(int mu, int mv, int nsu, int nsv, bool periodic_u, int poleu = 0) {
    auto cp = BezierNet(mu, mv, nsu, nsv, periodic_u);
    if (poleu == 1) {  // the u start column collapses into one point
      const int nup = mu * nsu + 1;
      for (int j = 0; j < mv * nsv + 1; ++j)
        for (int k = 0; k < 3; ++k) cp[3 * (j * nup) + k] = cp[k];
    }
    const auto bu = Breaks(nsu, 1.0), bv = Breaks(nsv, 0.5);
    YSrf* s = nullptr;
    EXPECT_EQ(ygfs00(mu, mv, nsu, nsv, cp.data(), bu.data(), bv.data(), periodic_u ? 1 : 0, 0,
                     poleu, 0, kTol, &s),
              0);
    return Keep(s);
  }
  // A general (not Bezier-segmented) net: cubic u over breaks 0, 1, 2.5,
  // 4, 5 with interior multiplicity 1, quadratic v over 0, 1, 2; rational
  // with weights apart (homo 1) or homogeneous points (homo 2) when asked.
  YSrf* General(int homo, bool bezier_v = false, bool pole_u = false) {
    const std::vector<double> bu = {0, 1, 2.5, 4, 5}, bv = {0, 1, 2};
    const std::vector<std::int32_t> mu = {4, 1, 1, 1, 4};
    const std::vector<std::int32_t> mv = bezier_v ? std::vector<std::int32_t>{3, 2, 3}
                                                  : std::vector<std::int32_t>{3, 1, 3};
    const int nu = 7, nv = bezier_v ? 5 : 4;
    std::mt19937 g(34);
    std::uniform_real_distribution<double> d(-1.0, 1.0), wd(0.5, 2.0);
    std::vector<double> cp, w, hom;
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        const double p[3] = {i + 0.3 * d(g), j + 0.3 * d(g), d(g)};
        const double wt = wd(g);
        cp.insert(cp.end(), p, p + 3);
        w.push_back(wt);
        hom.insert(hom.end(), {p[0] * wt, p[1] * wt, p[2] * wt, wt});
      }
    if (pole_u)  // the u start column collapses into the first point
      for (int j = 1; j < nv; ++j)
        for (int k = 0; k < 3; ++k) cp[3 * j * nu + k] = cp[k];
    YSrf* s = nullptr;
    int st = 0;
    if (homo == 0)
      st = ygfs01(3, 2, 4, 2, bu.data(), bv.data(), mu.data(), mv.data(), nu, nv, cp.data(), 0, 0,
                  pole_u ? 1 : 0, 0, 0, 4, 0, 2, kTol, &s);
    else if (homo == 1)
      st = ygfs02(3, 2, 4, 2, bu.data(), bv.data(), mu.data(), mv.data(), nu, nv, cp.data(),
                  w.data(), 0, 0, 0, 0, 0, 4, 0, 2, kTol, &s);
    else
      st = ygfs03(3, 2, 4, 2, bu.data(), bv.data(), mu.data(), mv.data(), nu, nv, hom.data(), 0,
                  0, 0, 0, 0, 4, 0, 2, kTol, &s);
    EXPECT_EQ(st, 0) << "maker of homo " << homo;
    return Keep(s);
  }
  // A cubic Bezier net periodic in u (3 segments over 0..3), rational when
  // asked: on the general road because of the weights.
  YSrf* RationalTube() {
    const int nup = 10, nvp = 3;
    std::vector<double> cp, w;
    for (int j = 0; j < nvp; ++j)
      for (int i = 0; i < nup; ++i) {
        const double a = k2Pi * (i % 9) / 9;
        cp.insert(cp.end(), {(2 + 0.4 * j) * std::cos(a), (2 + 0.4 * j) * std::sin(a), 0.8 * j});
        w.push_back(1.0 + 0.3 * std::sin(a + j));
      }
    Smooth(cp, w, nup, nvp);
    const std::vector<double> bu = {0, 1, 2, 3}, bv = {0, 1};
    const std::vector<std::int32_t> mu = {3, 3, 3, 3}, mv = {3, 3};
    YSrf* s = nullptr;
    EXPECT_EQ(ygfs02(3, 2, 3, 1, bu.data(), bv.data(), mu.data(), mv.data(), nup, nvp, cp.data(),
                     w.data(), 1, 0, 0, 0, 0, 3, 0, 1, kTol, &s),
              0);
    return Keep(s);
  }
  // A cubic-by-quadratic surface periodic in u over 0..4 with interior
  // multiplicity 1 (the last 3 points of a row repeat the first 3); with
  // along_v the same surface with u and v exchanged, periodic in v.
  YSrf* SplineTube(bool along_v = false, double z0 = 0.0) {
    const int nrun = 7, ncross = 3;
    const int nup = along_v ? ncross : nrun, nvp = along_v ? nrun : ncross;
    std::vector<double> cp(3 * nup * nvp);
    for (int c = 0; c < ncross; ++c)
      for (int r = 0; r < nrun; ++r) {
        const double a = k2Pi * (r % 4) / 4 + 0.3;
        const double rad = 2.0 + 0.5 * c + 0.2 * (r % 2);
        double* p = cp.data() + 3 * (along_v ? r * nup + c : c * nup + r);
        p[0] = rad * std::cos(a);
        p[1] = rad * std::sin(a);
        p[2] = z0 + 0.9 * c + 0.1 * (r % 4);
      }
    const std::vector<double> brun = {0, 1, 2, 3, 4}, bcross = {0, 1};
    const std::vector<std::int32_t> mrun = {1, 1, 1, 1, 1}, mcross = {3, 3};
    YSrf* s = nullptr;
    const int st =
        along_v ? ygfs01(2, 3, 1, 4, bcross.data(), brun.data(), mcross.data(), mrun.data(), nup,
                         nvp, cp.data(), 0, 1, 0, 0, 0, 1, 0, 4, kTol, &s)
                : ygfs01(3, 2, 4, 1, brun.data(), bcross.data(), mrun.data(), mcross.data(), nup,
                         nvp, cp.data(), 1, 0, 0, 0, 0, 4, 0, 1, kTol, &s);
    EXPECT_EQ(st, 0);
    return Keep(s);
  }
  YSrf* Plane() {
    const double p[3] = {1, 2, 3}, n[3] = {0, 0, 1}, bx[3] = {0.6, 0.8, 0};
    const double mm[4] = {-5, 5, -5, 5};
    YSrf* s = nullptr;
    EXPECT_EQ(ygpl00(p, n, bx, mm, kTol, &s), 0);
    return Keep(s);
  }
  template <typename Atr>
  static void Frame(Atr* a, double radius) {
    const double c[3] = {0.5, -1, 2}, x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {1, 0, 0};
    for (int k = 0; k < 3; ++k) {
      a->center[k] = c[k];
      a->base_x[k] = x[k];
      a->base_y[k] = y[k];
      a->base_z[k] = z[k];
    }
    a->rlflag = YRIGHT;
    a->radius = radius;
  }
  YSrf* Cylinder() {
    YSrf* s = Keep(WmPAlcCylC(nullptr, 1));
    s->mtype = YCYLINDER;
    s->srf_side = TRUE;
    Frame(static_cast<YCylAtr*>(s->bsrf_p->attribute_u), 1.5);
    return s;
  }
  // A cone of base radius 2 with its apex at v = 3 (a pole at the v end).
  // (pos -3: the apex at v = -3, a pole at the v start.)
  YSrf* Cone(double pos = 3.0) {
    YSrf* s = Keep(WmPAlcCneC(nullptr, 1));
    s->mtype = YCONE;
    s->srf_side = TRUE;
    auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    Frame(a, 2.0);
    a->pos = pos;
    YPoleInf* p = a->pole_inf_p;
    p->poleu = YNONE;
    p->polev = pos > 0.0 ? YE : YS;
    (pos > 0.0 ? p->end_polev_par : p->str_polev_par) = pos;
    for (int k = 0; k < 3; ++k)
      (pos > 0.0 ? p->end_polev_xyz : p->str_polev_xyz)[k] = a->center[k] + pos * a->base_z[k];
    return s;
  }
  YSrf* Sphere() {
    YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
    s->mtype = YSPHERE;
    s->srf_side = TRUE;
    auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    Frame(a, 1.25);
    YPoleInf* p = a->pole_inf_p;
    p->poleu = YNONE;
    p->polev = YB;
    p->str_polev_par = -kPi / 2;
    p->end_polev_par = kPi / 2;
    for (int k = 0; k < 3; ++k) {
      p->str_polev_xyz[k] = a->center[k] - 1.25 * a->base_z[k];
      p->end_polev_xyz[k] = a->center[k] + 1.25 * a->base_z[k];
    }
    return s;
  }
  // A free curve: cubic, 3 segments over 0..3 (Bezier) or the same with
  // interior multiplicity 1 (general); closed and periodic when asked.
  YCrv* Profile(bool bezier, bool periodic) {
    YCrv* c = nullptr;
    if (bezier) {
      std::vector<double> cp;
      for (int i = 0; i <= 9; ++i) {
        if (periodic) {
          const double a = k2Pi * (i % 9) / 9;
          cp.insert(cp.end(), {3 + std::cos(a), 0.0, 1.5 * std::sin(a)});
        } else {
          cp.insert(cp.end(), {2 + 0.3 * std::sin(i), 0.0, 0.5 * i});
        }
      }
      std::vector<double> w(10, 1.0);
      if (periodic) Smooth(cp, w, 10, 1);
      const double brk[4] = {0, 1, 2, 3};
      EXPECT_EQ(ygfc00(3, 3, 3, cp.data(), brk, periodic ? 1 : 0, kTol, &c), 0);
    } else {
      std::vector<double> cp;
      for (int i = 0; i < 6; ++i) cp.insert(cp.end(), {2 + 0.3 * std::sin(i), 0.0, 0.6 * i});
      const double brk[4] = {0, 1, 2, 3};
      const std::int32_t mlt[4] = {4, 1, 1, 4};
      EXPECT_EQ(ygfc01(3, 3, 3, brk, mlt, 6, cp.data(), 0, kTol, &c), 0);
    }
    return Keep(c);
  }
  YSrf* Tabulated(YCrv* c) {
    const double up[3] = {0.1, 0.2, 1.0};
    YSrf* s = nullptr;
    EXPECT_EQ(ygtb00(c, up, 1.0, 1.0, kTol, &s), 0);
    return Keep(s);
  }
  YSrf* Revolution(YCrv* c) {
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    YSrf* s = nullptr;
    EXPECT_EQ(ygrv00(c, o, z, 1, 0.0, 0.0, kTol, &s), 0);
    return Keep(s);
  }
};

// ---------------------------------------------------------------------------
// Break search
// ---------------------------------------------------------------------------

TEST_F(RectangleCutTest, BreakSearchEnclosesTheRange) {
  const double brk[5] = {0, 1, 2, 3, 4};
  struct Case {
    const char* name;
    double s, e;
    int sbrk, ebrk, sbrk_n, ebrk_n;
  };
  const Case cases[] = {
      {"inside one segment", 2.2, 2.7, 2, 3, 2, 3},
      {"start on a break takes no segment before it", 1.0, 2.5, 1, 3, 1, 3},
      {"start 5e-9 below a break", 1.0 - 5e-9, 2.5, 0, 3, 1, 3},
      {"end 5e-9 above a break", 0.5, 3.0 + 5e-9, 0, 4, 0, 3},
      {"whole range", 0.0, 4.0, 0, 4, 0, 4},
      {"beyond both ends", -3.0, 9.0, 0, 4, 0, 4},
  };
  for (const Case& c : cases) {
    int s = -1, e = -1;
    EXPECT_EQ(ydsf10M5(brk, 4, c.s, c.e, &s, &e), 0) << c.name;
    EXPECT_EQ(s, c.sbrk) << c.name;
    EXPECT_EQ(e, c.ebrk) << c.name;
    EXPECT_EQ(ydsf10M5n(brk, 4, c.s, c.e, &s, &e), 0) << c.name;
    EXPECT_EQ(s, c.sbrk_n) << c.name;
    EXPECT_EQ(e, c.ebrk_n) << c.name;
  }
  // A range given the wrong way round encloses nothing.
  int s = 0, e = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ydsf10M5(brk, 4, 3.5, 0.5, &s, &e), -9);
  EXPECT_EQ(ydsf10M5n(brk, 4, 3.5, 0.5, &s, &e), -9);
  testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------
// Rectangle normalisation
// ---------------------------------------------------------------------------

TEST_F(RectangleCutTest, RectangleIsOrderedCutToAPeriodAndClamped) {
  YSrf* cyl = Cylinder();
  YSrf* sheet = Bezier(3, 2, 4, 3, false);  // u 0..4, v 0..1.5
  const int prd_cyl[2] = {0, 1}, prd_sheet[2] = {1, 1};
  const double per_cyl[2] = {k2Pi, -1.0}, per_sheet[2] = {-1.0, -1.0};
  struct Case {
    const char* name;
    bool cylinder;
    double mn[2], mx[2];
    int status;
    double pmn[2], pmx[2];
  };
  const Case cases[] = {
      {"corners in the other order", false, {3, 1.2}, {1, 0.2}, 0, {1, 0.2}, {3, 1.2}},
      {"u range of 7 on a cylinder cut to one period", true, {0.5, -1}, {7.5, 2}, 0,
       {0.5, -1}, {0.5 + k2Pi, 2}},
      {"u range -1..1 on a cylinder kept", true, {-1, -3}, {1, 3}, 0, {-1, -3}, {1, 3}},
      {"clamped into the bounded range", false, {-1, 0.5}, {2, 9}, 1, {0, 0.5}, {2, 1.5}},
  };
  for (const Case& c : cases) {
    double pmn[2], pmx[2];
    const int st = ydsf10M0(c.cylinder ? cyl : sheet, c.mn, c.mx, c.cylinder ? prd_cyl : prd_sheet,
                            c.cylinder ? per_cyl : per_sheet, pmn, pmx);
    EXPECT_EQ(st, c.status) << c.name;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(pmn[i], c.pmn[i], 1e-15) << c.name;
      EXPECT_NEAR(pmx[i], c.pmx[i], 1e-15) << c.name;
    }
  }
  double pmn[2], pmx[2];
  const double below[2] = {-3, 0}, below2[2] = {-2, 1};
  EXPECT_EQ(ydsf10M0(sheet, below, below2, prd_sheet, per_sheet, pmn, pmx), -1);
  const double above[2] = {1, 1.6}, above2[2] = {2, 3};
  EXPECT_EQ(ydsf10M0(sheet, above, above2, prd_sheet, per_sheet, pmn, pmx), -1);
}

// ---------------------------------------------------------------------------
// Free-form surfaces
// ---------------------------------------------------------------------------

TEST_F(RectangleCutTest, BezierSheetIsCutToTheCoveringPatches) {
  YSrf* s = Bezier(3, 2, 4, 3, false);
  const int prd[2] = {1, 1};
  const double per[2] = {-1, -1};
  // Inside patch (2, 1): one patch of unchanged degrees over its own breaks.
  {
    const double mn[2] = {2.2, 0.6}, mx[2] = {2.9, 0.9};
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M2(s, mn, mx, YNONE, YNONE, prd, per, kTol, &o), 0);
    Keep(o);
    const YSrfExp* e = o->bsrf_p->srf_exp_p;
    EXPECT_EQ(e->nsgmu, 1);
    EXPECT_EQ(e->nsgmv, 1);
    EXPECT_EQ(e->mu, 3);
    EXPECT_EQ(e->mv, 2);
    EXPECT_EQ(e->srf_bspl_ary_p->brku_p[0], 2.0);
    EXPECT_EQ(e->srf_bspl_ary_p->brku_p[1], 3.0);
    EXPECT_EQ(e->srf_bspl_ary_p->brkv_p[0], 0.5);
    EXPECT_EQ(e->srf_bspl_ary_p->brkv_p[1], 1.0);
    ExpectSameOver(s, o, 2.0, 3.0, 0.5, 1.0, "patch (2, 1)");
  }
  // Random rectangles, the edges of the range among them.
  std::mt19937 g(3421);
  std::uniform_real_distribution<double> du(0.0, 4.0), dv(0.0, 1.5);
  for (int k = 0; k < 12; ++k) {
    double mn[2] = {du(g), dv(g)}, mx[2] = {du(g), dv(g)};
    if (k == 0) mn[0] = 0.0, mx[0] = 4.0, mn[1] = 0.0, mx[1] = 1.5;
    if (k == 1) mn[0] = 3.5, mx[0] = 4.0;
    for (int i = 0; i < 2; ++i)
      if (mx[i] < mn[i]) std::swap(mn[i], mx[i]);
    if (mx[0] - mn[0] < 1e-3 || mx[1] - mn[1] < 1e-3) continue;
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M2(s, mn, mx, YNONE, YNONE, prd, per, kTol, &o), 0) << k;
    Keep(o);
    ExpectCovers(o, 0, mn[0], mx[0], "random u");
    ExpectCovers(o, 1, mn[1], mx[1], "random v");
    ExpectSameOver(s, o, mn[0], mx[0], mn[1], mx[1], "random " + std::to_string(k));
  }
}

TEST_F(RectangleCutTest, PeriodicBezierDirectionAcrossItsSeam) {
  YSrf* s = Bezier(2, 2, 4, 2, true);  // u periodic over 0..4
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->bsrf_p->srf_exp_p->formu, YPERIODIC);
  const int prd[2] = {0, 1};
  const double per[2] = {4.0, -1.0};
  struct Case {
    const char* name;
    double u0, u1;
    int nsgmu;
    bool periodic;
  };
  const Case cases[] = {
      {"one period from the first break", 0.0, 4.0, 4, true},
      {"one period from inside the first segment", 0.5, 4.5, 5, false},
      {"across the seam", 3.3, 4.6, 2, false},
      {"a later period", 9.2, 10.7, 2, false},
      {"below the first period", -0.7, 0.4, 2, false},
  };
  for (const Case& c : cases) {
    const double mn[2] = {c.u0, 0.1}, mx[2] = {c.u1, 0.8};
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M2(s, mn, mx, YNONE, YNONE, prd, per, kTol, &o), 0) << c.name;
    Keep(o);
    const YSrfExp* e = o->bsrf_p->srf_exp_p;
    EXPECT_EQ(e->nsgmu, c.nsgmu) << c.name;
    EXPECT_EQ(e->formu == YPERIODIC, c.periodic) << c.name;
    ExpectCovers(o, 0, c.u0, c.u1, c.name);
    ExpectSameOver(s, o, c.u0, c.u1, 0.1, 0.8, c.name);
  }
}

TEST_F(RectangleCutTest, PoleAtTheUStartKeepsEveryVSegment) {
  YSrf* s = Bezier(2, 2, 3, 3, false, 1);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->bsrf_p->srf_exp_p->pole_inf_p, nullptr);
  const int prd[2] = {1, 1};
  const double per[2] = {-1, -1};
  const double mn[2] = {1.2, 0.6}, mx[2] = {1.8, 0.9};
  YSrf* o = nullptr;
  ASSERT_EQ(ydsf10M2(s, mn, mx, YS, YNONE, prd, per, kTol, &o), 0);
  Keep(o);
  const YSrfExp* e = o->bsrf_p->srf_exp_p;
  EXPECT_EQ(e->nsgmv, 3);
  EXPECT_EQ(e->nsgmu, 1);
  // The u start pole is not in the cut.
  EXPECT_TRUE(e->pole_inf_p == nullptr || e->pole_inf_p->poleu == YNONE);
  ExpectSameOver(s, o, 1.0, 2.0, 0.0, 1.5, "pole at the u start");
  // Taking the pole side keeps the pole.
  const double mn0[2] = {0.0, 0.6}, mx0[2] = {0.5, 0.9};
  ASSERT_EQ(ydsf10M2(s, mn0, mx0, YS, YNONE, prd, per, kTol, &o), 0);
  Keep(o);
  ASSERT_NE(o->bsrf_p->srf_exp_p->pole_inf_p, nullptr);
  EXPECT_EQ(o->bsrf_p->srf_exp_p->pole_inf_p->poleu, YS);
  ExpectSameOver(s, o, 0.0, 1.0, 0.0, 1.5, "pole side kept");
  // The same on the knot road.
  YSrf* g = General(0, false, true);
  ASSERT_NE(g, nullptr);
  const double gmn[2] = {1.3, 0.2}, gmx[2] = {3.1, 0.7};
  ASSERT_EQ(ydsf10M6(g, gmn, gmx, YS, YNONE, prd, per, kTol, &o), 0);
  Keep(o);
  EXPECT_EQ(o->bsrf_p->srf_exp_p->nsgmv, 2);
  EXPECT_EQ(o->bsrf_p->srf_exp_p->nsgmu, 2);  // 1..2.5..4
  ExpectSameOver(g, o, 1.0, 4.0, 0.0, 2.0, "pole at the u start, knot road");
}

TEST_F(RectangleCutTest, GeneralAndRationalSurfacesOnTheKnotRoad) {
  struct Case {
    const char* name;
    int homo;
  };
  const Case cases[] = {{"non-rational, interior multiplicity 1", 0},
                        {"rational, weights apart", 1},
                        {"rational, homogeneous points", 2}};
  const int prd[2] = {1, 1};
  const double per[2] = {-1, -1};
  struct Rect {
    double mn[2], mx[2];
  };
  const Rect rects[] = {{{1.3, 0.2}, {3.1, 0.7}},
                        {{0.0, 0.0}, {5.0, 2.0}},
                        {{2.5, 1.0}, {4.0, 2.0}},
                        {{4.2, 0.1}, {4.9, 1.9}}};
  for (const Case& c : cases) {
    YSrf* s = General(c.homo);
    ASSERT_NE(s, nullptr) << c.name;
    const YSrfExp* se = s->bsrf_p->srf_exp_p;
    EXPECT_EQ(se->ratu == YRAT, c.homo != 0) << c.name;
    for (const Rect& r : rects) {
      YSrf* o = nullptr;
      ASSERT_EQ(ydsf10M6(s, r.mn, r.mx, YNONE, YNONE, prd, per, kTol, &o), 0) << c.name;
      Keep(o);
      const YSrfExp* e = o->bsrf_p->srf_exp_p;
      EXPECT_EQ(e->mu, 3);
      EXPECT_EQ(e->mv, 2);
      EXPECT_EQ(e->ratu == YRAT, c.homo != 0) << c.name;
      ExpectCovers(o, 0, r.mn[0], r.mx[0], c.name);
      ExpectCovers(o, 1, r.mn[1], r.mx[1], c.name);
      ExpectSameOver(s, o, r.mn[0], r.mx[0], r.mn[1], r.mx[1], c.name);
    }
  }
}

// Periodic surfaces on the knot road: a rational Bezier tube (period 3)
// and a cubic tube of interior multiplicity 1 (period 4), whose seam and
// range ends take inserted knots that are removed again.
TEST_F(RectangleCutTest, PeriodicSurfacesOnTheKnotRoadAcrossTheirSeam) {
  YSrf* rational = RationalTube();
  YSrf* spline = SplineTube();
  // The same about z = 0, so that coordinates of either sign and near 0
  // end the columns of the net.
  YSrf* centred = SplineTube(false, -1.85);
  ASSERT_NE(rational, nullptr);
  ASSERT_NE(spline, nullptr);
  ASSERT_NE(centred, nullptr);
  ASSERT_EQ(rational->bsrf_p->srf_exp_p->formu, YPERIODIC);
  ASSERT_EQ(spline->bsrf_p->srf_exp_p->formu, YPERIODIC);
  struct Case {
    const char* name;
    YSrf* srf;
    double period, u0, u1;
    bool periodic;
  };
  const Case cases[] = {
      {"rational, inside", rational, 3.0, 0.4, 1.7, false},
      {"rational, one period from the first break", rational, 3.0, 0.0, 3.0, true},
      {"rational, across the seam", rational, 3.0, 2.4, 3.8, false},
      {"rational, one period from inside a segment", rational, 3.0, 1.5, 4.5, false},
      {"spline, inside", spline, 4.0, 0.4, 1.7, false},
      {"spline, from the first break", spline, 4.0, 0.0, 2.5, false},
      {"spline, across the seam", spline, 4.0, 2.4, 4.8, false},
      {"spline, one period from the first break", spline, 4.0, 0.0, 4.0, true},
      {"spline, one period from inside a segment", spline, 4.0, 1.5, 5.5, false},
      {"spline, one period from the second break", spline, 4.0, 1.0, 5.0, true},
      {"rational, one period from the second break", rational, 3.0, 1.0, 4.0, true},
      {"centred spline, one period from the second break", centred, 4.0, 1.0, 5.0, true},
      {"centred spline, one period from the last break", centred, 4.0, 3.0, 7.0, true},
      {"centred spline, across the seam", centred, 4.0, 2.4, 4.8, false},
  };
  const int prd[2] = {0, 1};
  YSrf* along_v = SplineTube(true);
  ASSERT_NE(along_v, nullptr);
  ASSERT_EQ(along_v->bsrf_p->srf_exp_p->formv, YPERIODIC);
  for (const Case& c : cases) {
    if (c.srf != spline) continue;
    // The same ranges in v.
    const int prdv[2] = {1, 0};
    const double per[2] = {-1.0, c.period};
    const double mn[2] = {0.2, c.u0}, mx[2] = {0.9, c.u1};
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M6(along_v, mn, mx, YNONE, YNONE, prdv, per, kTol, &o), 0) << c.name;
    Keep(o);
    EXPECT_EQ(o->bsrf_p->srf_exp_p->formv == YPERIODIC, c.periodic) << c.name;
    ExpectCovers(o, 1, c.u0, c.u1, c.name);
    ExpectSameOver(along_v, o, 0.2, 0.9, c.u0, c.u1, std::string(c.name) + " in v");
  }
  for (const Case& c : cases) {
    const double per[2] = {c.period, -1.0};
    const double mn[2] = {c.u0, 0.2}, mx[2] = {c.u1, 0.9};
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M6(c.srf, mn, mx, YNONE, YNONE, prd, per, kTol, &o), 0) << c.name;
    Keep(o);
    EXPECT_EQ(o->bsrf_p->srf_exp_p->formu == YPERIODIC, c.periodic) << c.name;
    ExpectCovers(o, 0, c.u0, c.u1, c.name);
    ExpectSameOver(c.srf, o, c.u0, c.u1, 0.2, 0.9, c.name);
    if (!c.periodic) continue;
    // A whole period comes back as the minimal periodic net: the source's
    // column count and multiplicities, the knots inserted at the cut
    // removed again.
    const YSrfExp* se = c.srf->bsrf_p->srf_exp_p;
    const YSrfExp* oe = o->bsrf_p->srf_exp_p;
    EXPECT_EQ(oe->nup, se->nup) << c.name;
    EXPECT_EQ(oe->nsgmu, se->nsgmu) << c.name;
    EXPECT_EQ(oe->unimltu, se->unimltu) << c.name;
    for (int i = 0; i <= oe->nsgmu && oe->unimltu == 0 && se->unimltu == 0; ++i)
      EXPECT_EQ(oe->srf_bspl_ary_p->mltu_p[i], se->srf_bspl_ary_p->mltu_p[i])
          << c.name << " break " << i;
  }
}

// ---------------------------------------------------------------------------
// Swept surfaces with a free generating curve
// ---------------------------------------------------------------------------

TEST_F(RectangleCutTest, SweptSurfacesAreRebuiltFromTheCoveringCurve) {
  struct Case {
    const char* name;
    bool tabulated, bezier, periodic;
    double mn[2], mx[2];
    int nsgm;  // segments of the new generating curve
  };
  const Case cases[] = {
      {"tabulated, Bezier curve", true, true, false, {0.4, -0.5}, {1.6, 2.0}, 2},
      {"tabulated, general curve", true, false, false, {1.2, -3.0}, {2.9, 0.5}, 2},
      {"tabulated, periodic curve across its seam", true, true, true, {2.5, 0.0}, {3.7, 1.0}, 2},
      {"revolution, Bezier profile", false, true, false, {0.5, 1.1}, {2.0, 2.4}, 2},
      {"revolution, general profile", false, false, false, {-1.0, 0.2}, {4.0, 0.9}, 1},
      {"torus of a periodic free profile across its seam", false, true, true, {1.0, 2.2},
       {4.0, 3.5}, 2},
  };
  for (const Case& c : cases) {
    YCrv* gen = Profile(c.bezier, c.periodic);
    ASSERT_NE(gen, nullptr) << c.name;
    YSrf* s = c.tabulated ? Tabulated(gen) : Revolution(gen);
    ASSERT_NE(s, nullptr) << c.name;
    double period[2];
    int st_prd[2];
    ASSERT_EQ(yibs02(s->bsrf_p, period, st_prd), 0);
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10M3(s, c.mn, c.mx, st_prd, period, kTol, &o), 0) << c.name;
    Keep(o);
    EXPECT_EQ(o->bsrf_p->styp, s->bsrf_p->styp) << c.name;
    const YCrv* ng = c.tabulated ? static_cast<YTbcAtr*>(o->bsrf_p->attribute_u)->crv_p
                                 : static_cast<YRvlAtr*>(o->bsrf_p->attribute_u)->crv_p;
    if (c.bezier) {
      EXPECT_EQ(ng->bcrv_p->crv_exp_p->nsgm, c.nsgm) << c.name;
    }
    ExpectSameOver(s, o, c.mn[0], c.mx[0], c.mn[1], c.mx[1], c.name);
  }
}

// ---------------------------------------------------------------------------
// Boundary material and loops
// ---------------------------------------------------------------------------

struct Material {
  int status = 0, upole = 0, vpole = 0, crvnum = 0, pntnum = 0;
  YCrv* crv[4] = {nullptr, nullptr, nullptr, nullptr};
  double* pnt[2] = {nullptr, nullptr};
  void Free() {
    for (int k = 0; k < crvnum; ++k) WmFreeCvC(crv[k]);
    for (int k = 0; k < pntnum; ++k) WmFreeWk(pnt[k]);
    crvnum = pntnum = 0;
  }
};

Material Make(YSrf* s, const double* mn, const double* mx) {
  Material m;
  double period[2];
  int st_prd[2];
  EXPECT_EQ(yibs02(s->bsrf_p, period, st_prd), 0);
  m.status = ydsf10M1(s, mn, mx, st_prd, period, kTol, &m.upole, &m.vpole, &m.crvnum, &m.pntnum,
                      m.crv, m.pnt);
  return m;
}

TEST_F(RectangleCutTest, SidesOfTheRectangleOnEveryKind) {
  const int all[4] = {0, 1, 2, 3};
  struct Case {
    const char* name;
    YSrf* srf;
    double mn[2], mx[2];
    double slant;
  };
  YSrf* cone = Cone();
  const double slant = std::sqrt(4.0 + 9.0) / 3.0;
  YCrv* circle = nullptr;
  const double cc[3] = {1, 0, 0}, cn[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, cc, cn, 1.5, kTol, &circle), 0);
  Keep(circle);
  const Case cases[] = {
      {"plane", Plane(), {-1, 0.5}, {2, 3}, 1.0},
      {"cylinder across u = 0", Cylinder(), {-1, -0.5}, {2, 1.5}, 1.0},
      {"cone below its apex", cone, {0.3, -1.0}, {2.0, 2.0}, slant},
      {"cone above its apex", Cone(-3.0), {0.3, -2.0}, {2.0, 1.0}, slant},
      {"sphere between its poles", Sphere(), {1.0, -0.8}, {4.0, 1.1}, 1.0},
      {"free sheet", Bezier(3, 2, 4, 3, false), {0.3, 0.2}, {3.3, 1.2}, 1.0},
      {"tabulated cylinder of a circle", Tabulated(circle), {0.5, -0.7}, {4.0, 0.9}, 1.0},
      {"revolution of a free profile", Revolution(Profile(true, false)), {-0.5, 0.2},
       {2.5, 2.8}, 1.0},
  };
  for (const Case& c : cases) {
    Material m = Make(c.srf, c.mn, c.mx);
    EXPECT_EQ(m.status, 0) << c.name;
    EXPECT_EQ(m.pntnum, 0) << c.name;
    ASSERT_EQ(m.crvnum, 4) << c.name;
    ExpectAlongSides(c.srf->bsrf_p, m.crv, all, 4, c.mn, c.mx, c.name, c.slant);
    m.Free();
  }
}

// A torus: a circle turned about an axis it does not meet; the circle
// profile is analytic, so the surface is copied whole.
TEST_F(RectangleCutTest, TorusOfACircle) {
  YCrv* circle = nullptr;
  const double cc[3] = {3, 0, 0}, cn[3] = {0, 1, 0}, o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, cc, cn, 1.0, kTol, &circle), 0);
  Keep(circle);
  YSrf* s = nullptr;
  testing::internal::CaptureStdout();
  const int st = ygrv00(circle, o, z, 1, 0.0, 0.0, kTol, &s);
  testing::internal::GetCapturedStdout();
  Keep(s);
  ASSERT_EQ(st, 0);
  const int all[4] = {0, 1, 2, 3};
  for (const auto& r : {std::array<double, 4>{0.5, 1.0, 2.0, 4.0},
                        std::array<double, 4>{-1.0, 5.0, 2.0, 7.0}}) {
    const double mn[2] = {r[0], r[1]}, mx[2] = {r[2], r[3]};
    Material m = Make(s, mn, mx);
    EXPECT_EQ(m.status, 0);
    ASSERT_EQ(m.crvnum, 4);
    ExpectAlongSides(s->bsrf_p, m.crv, all, 4, mn, mx, "torus");
    m.Free();
  }
}

TEST_F(RectangleCutTest, SidesCollapsingIntoPoles) {
  // A sphere over its whole v range: two point loops, no curves.
  {
    YSrf* s = Sphere();
    const double mn[2] = {0, -kPi / 2}, mx[2] = {k2Pi, kPi / 2};
    Material m = Make(s, mn, mx);
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.vpole, YB);
    EXPECT_EQ(m.upole, YNONE);
    EXPECT_EQ(m.crvnum, 0);
    ASSERT_EQ(m.pntnum, 2);
    const auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    const V3 south = {a->center[0] - 1.25, a->center[1], a->center[2]};
    const V3 north = {a->center[0] + 1.25, a->center[1], a->center[2]};
    EXPECT_LT(Dist({m.pnt[0][0], m.pnt[0][1], m.pnt[0][2]}, south), 1e-12);
    EXPECT_LT(Dist({m.pnt[1][0], m.pnt[1][1], m.pnt[1][2]}, north), 1e-12);
    // The loops: two point loops in order.
    YSrf* o = Keep(WmPCpySfC(nullptr, s));
    ASSERT_EQ(ydsf10M4(m.upole, m.vpole, m.crvnum, m.pntnum, m.crv, m.pnt, kTol, o), 0);
    ASSERT_EQ(o->n_bnd, 2);
    EXPECT_EQ(o->cbnd_p->bnd_form, YSING);
    EXPECT_EQ(o->cbnd_p->next_p->bnd_form, YSING);
    EXPECT_EQ(o->cbnd_p->next_p->sgm_p->xyz_p->x, m.pnt[1][0]);
    m.crvnum = 0;
    m.Free();
  }
  // A cone over the whole u period with its upper side at the apex: the
  // apex and one closed loop of the circle of the lower side.
  {
    YSrf* s = Cone();
    const double mn[2] = {0, 0.5}, mx[2] = {k2Pi, 3.0};
    Material m = Make(s, mn, mx);
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.vpole, YE);
    ASSERT_EQ(m.pntnum, 1);
    ASSERT_EQ(m.crvnum, 1);
    const auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
    const V3 apex = {a->center[0] + 3.0, a->center[1], a->center[2]};
    EXPECT_LT(Dist({m.pnt[0][0], m.pnt[0][1], m.pnt[0][2]}, apex), 1e-12);
    EXPECT_EQ(m.crv[0]->prm_range_p->range_flag, YALL);
    for (int k = 0; k < 8; ++k) {
      const double t = k2Pi * k / 8;
      EXPECT_LT(Dist(CurveAt(m.crv[0], t), At(s->bsrf_p, t, 0.5)), 1e-9) << t;
    }
    YSrf* o = Keep(WmPCpySfC(nullptr, s));
    ASSERT_EQ(ydsf10M4(m.upole, m.vpole, m.crvnum, m.pntnum, m.crv, m.pnt, kTol, o), 0);
    ASSERT_EQ(o->n_bnd, 2);
    EXPECT_EQ(o->cbnd_p->bnd_form, YSING);
    EXPECT_EQ(o->cbnd_p->next_p->bnd_form, YREG);
    EXPECT_EQ(o->cbnd_p->next_p->sgm_p->crv_p, m.crv[0]);
    EXPECT_EQ(o->uv_effect, YNEFFECT);
    m.crvnum = 0;
    m.Free();
  }
  // A pole side along a non-periodic direction: the u start column of a
  // free sheet collapses; the sub-surface keeps the whole u range.
  {
    YSrf* s = Bezier(2, 2, 3, 3, false, 1);
    const double mn[2] = {0.0, 0.6}, mx[2] = {2.0, 0.9};
    Material m = Make(s, mn, mx);
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.upole, YS);
    EXPECT_EQ(m.pntnum, 0);
    ASSERT_EQ(m.crvnum, 3);
    // New side 0 and 2 at the base v limits, side 1 whole.
    EXPECT_EQ(m.crv[1]->prm_range_p->range_flag, YALL);
    const double lo[2] = {0.0, 0.0}, hi[2] = {3.0, 1.5};
    const int sides[2] = {0, 2};
    YCrv* ends[2] = {m.crv[0], m.crv[2]};
    const double mnv[2] = {mn[0], lo[1]}, mxv[2] = {mx[0], hi[1]};
    ExpectAlongSides(s->bsrf_p, ends, sides, 2, mnv, mxv, "new sides at the v limits");
    m.Free();
  }
}

TEST_F(RectangleCutTest, TinySideAndBadLayouts) {
  YSrf* s = Plane();
  const double mn[2] = {0, 0}, mx[2] = {1, 5e-7};
  Material m = Make(s, mn, mx);
  EXPECT_EQ(m.status, 3);
  EXPECT_EQ(m.crvnum, 4);
  YSrf* o = Keep(WmPCpySfC(nullptr, s));
  const int bad[][2] = {{0, 1}, {0, 5}, {1, 2}, {2, 1}, {3, 0}};
  for (const auto& b : bad) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ydsf10M4(YNONE, YNONE, b[1], b[0], m.crv, m.pnt, kTol, o), -9) << b[0] << b[1];
    testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(o->n_bnd, 1);  // the plane's own loop is still there
  m.Free();
  // Rectangles of no width: the surface is still made, with status 3.
  for (const auto& r : {std::array<double, 4>{0.5, 0.0, 0.5, 2.0},
                        std::array<double, 4>{0.5, 1.0, 0.5, 1.0}}) {
    const double a[2] = {r[0], r[1]}, b[2] = {r[2], r[3]};
    YSrf* cut = nullptr;
    EXPECT_EQ(ydsf10(s, a, b, kTol, &cut), 3);
    Keep(cut);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->cbnd_p->n_sgm, 4);
  }
  // On a free sheet a rectangle of no height still takes the patch row
  // that holds it.
  YSrf* sheet = Bezier(3, 2, 4, 3, false);
  const int prd[2] = {1, 1};
  const double per[2] = {-1, -1};
  const double a[2] = {1.2, 0.7}, b[2] = {2.6, 0.7};
  YSrf* cut = nullptr;
  ASSERT_EQ(ydsf10M2(sheet, a, b, YNONE, YNONE, prd, per, kTol, &cut), 0);
  Keep(cut);
  EXPECT_EQ(cut->bsrf_p->srf_exp_p->nsgmv, 1);
  ExpectSameOver(sheet, cut, 1.0, 3.0, 0.5, 1.0, "rectangle of no height");
}

// ---------------------------------------------------------------------------
// Reversal
// ---------------------------------------------------------------------------

TEST_F(RectangleCutTest, RangeFlagsReverse) {
  struct Case {
    YeRangeFlag in, out;
    bool swapped;
  };
  const Case cases[] = {{YALL, YRALL, false},   {YRALL, YALL, false}, {YBND, YBND, true},
                        {YUBND, YRUBND, true},  {YRUBND, YUBND, true}, {YLBND, YRLBND, true},
                        {YRLBND, YLBND, true}};
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  YCrv* c = nullptr;
  ASSERT_EQ(ygln01(3, a, b, kTol, &c), 0);
  Keep(c);
  for (const Case& k : cases) {
    c->prm_range_p->range_flag = k.in;
    c->prm_range_p->ts = 1.0;
    c->prm_range_p->te = 2.0;
    EXPECT_EQ(yrsfM1(c), 0);
    EXPECT_EQ(c->prm_range_p->range_flag, k.out);
    EXPECT_EQ(c->prm_range_p->ts, k.swapped ? 2.0 : 1.0);
  }
  c->prm_range_p->range_flag = static_cast<YeRangeFlag>(9);
  EXPECT_EQ(yrsfM1(c), -50);
  c->prm_range_p->range_flag = YBND;
}

TEST_F(RectangleCutTest, ReversedCopyRunsTheLoopTheOtherWay) {
  YSrf* s = Plane();
  const double mn[2] = {-1, 0.5}, mx[2] = {2, 3};
  Material m = Make(s, mn, mx);
  ASSERT_EQ(m.crvnum, 4);
  YSrf* o = Keep(WmPCpySfC(nullptr, s));
  ASSERT_EQ(ydsf10M4(m.upole, m.vpole, m.crvnum, m.pntnum, m.crv, m.pnt, kTol, o), 0);
  YSrf* r = nullptr;
  ASSERT_EQ(yrsfM0(o, &r), 0);
  Keep(r);
  EXPECT_EQ(r->srf_side, FALSE);
  EXPECT_EQ(o->srf_side, TRUE);
  // Each segment now ends where its ring successor starts.
  const YSgm* g = r->cbnd_p->sgm_p;
  for (int k = 0; k < 4; ++k, g = g->next_p) {
    const YaPrmRange* p = g->crv_p->prm_range_p;
    const YaPrmRange* q = g->next_p->crv_p->prm_range_p;
    EXPECT_LT(Dist(CurveAt(g->crv_p, p->te), CurveAt(g->next_p->crv_p, q->ts)), 1e-9) << k;
  }
  // The first segment is side 0 running backwards.
  const YaPrmRange* p0 = r->cbnd_p->sgm_p->crv_p->prm_range_p;
  EXPECT_LT(Dist(CurveAt(r->cbnd_p->sgm_p->crv_p, p0->ts), At(s->bsrf_p, mx[0], mn[1])), 1e-9);
}

// ---------------------------------------------------------------------------
// The whole operation
// ---------------------------------------------------------------------------

// The loop of a plane sub-surface: four segments counter-clockwise in uv
// (clockwise for a given side flag 0), each ending where the next starts.
TEST_F(RectangleCutTest, PlaneOverARectangle) {
  for (BOOL side : {TRUE, FALSE}) {
    YSrf* s = Plane();
    s->srf_side = side;
    const double c1[2] = {2, 3}, c2[2] = {-1, 0.5};
    YSrf* o = nullptr;
    ASSERT_EQ(ydsf10(s, c1, c2, kTol, &o), 0);
    Keep(o);
    EXPECT_EQ(o->srf_side, side);
    EXPECT_EQ(o->pareaf, YCONBND);
    EXPECT_EQ(o->box_effect, YNEFFECT);
    ASSERT_NE(o->parea_p, nullptr);
    EXPECT_NEAR(o->parea_p->su, -1, 1e-9);
    EXPECT_NEAR(o->parea_p->eu, 2, 1e-9);
    EXPECT_NEAR(o->parea_p->sv, 0.5, 1e-9);
    EXPECT_NEAR(o->parea_p->ev, 3, 1e-9);
    ASSERT_EQ(o->n_bnd, 1);
    ASSERT_EQ(o->cbnd_p->n_sgm, 4);
    // Corners in loop order.
    const double mn[2] = {-1, 0.5}, mx[2] = {2, 3};
    const double ccw[4][2] = {{mn[0], mn[1]}, {mx[0], mn[1]}, {mx[0], mx[1]}, {mn[0], mx[1]}};
    const double cw[4][2] = {{mx[0], mn[1]}, {mn[0], mn[1]}, {mn[0], mx[1]}, {mx[0], mx[1]}};
    const YSgm* g = o->cbnd_p->sgm_p;
    for (int k = 0; k < 4; ++k, g = g->next_p) {
      const double(*corner)[2] = side == TRUE ? ccw : cw;
      const YaPrmRange* r = g->crv_p->prm_range_p;
      EXPECT_EQ(g->crv_p->ltyp, YLSEG);
      EXPECT_LT(Dist(CurveAt(g->crv_p, r->ts), At(s->bsrf_p, corner[k][0], corner[k][1])), 1e-9)
          << (side == TRUE ? "ccw " : "cw ") << k;
    }
    // The copy is the plane itself.
    ExpectSameOver(s, o, -1, 2, 0.5, 3, "plane");
  }
}

TEST_F(RectangleCutTest, WholeOperationOnCurvedSurfaces) {
  struct Case {
    const char* name;
    YSrf* srf;
    double mn[2], mx[2];
    int status;
  };
  YSrf* turned = Cylinder();
  turned->srf_side = FALSE;
  YCrv* circle = nullptr;
  const double cc[3] = {1, 0, 0}, cn[3] = {0, 0, 1};
  ASSERT_EQ(ygcl00(3, cc, cn, 1.5, kTol, &circle), 0);
  Keep(circle);
  YSrf* cone = Cone();
  cone->srf_side = FALSE;
  const Case cases[] = {
      {"cylinder", Cylinder(), {-1, -0.5}, {2, 1.5}, 0},
      {"cylinder, side flag off", turned, {-1, -0.5}, {2, 1.5}, 0},
      {"cone up to its apex, side flag off", cone, {0, 0.5}, {k2Pi, 3.0}, 2},
      {"torus of a periodic free profile", Revolution(Profile(true, true)), {1.0, 2.2},
       {4.0, 3.5}, 0},
      {"sphere over its whole v range", Sphere(), {0, -kPi / 2}, {k2Pi, kPi / 2}, 2},
      {"free sheet", Bezier(3, 2, 4, 3, false), {0.3, 0.2}, {3.3, 1.2}, 0},
      {"free sheet clamped", Bezier(3, 2, 4, 3, false), {-1, 0.2}, {3.3, 1.2}, 1},
      {"rational surface", General(1), {1.3, 0.2}, {3.1, 0.7}, 0},
      {"tabulated cylinder", Tabulated(Profile(true, false)), {0.4, -0.5}, {1.6, 2.0}, 0},
      {"tabulated cylinder of a circle, copied whole", Tabulated(circle), {0.5, -0.7},
       {4.0, 0.9}, 0},
  };
  for (const Case& c : cases) {
    YSrf* o = nullptr;
    testing::internal::CaptureStdout();
    const int st = ydsf10(c.srf, c.mn, c.mx, kTol, &o);
    testing::internal::GetCapturedStdout();
    Keep(o);
    ASSERT_EQ(st, c.status) << c.name;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pareaf, YCONBND);
    EXPECT_EQ(o->srf_side, c.srf->srf_side) << c.name;
    ExpectClosedRings(o, c.name);
    const double u0 = std::max(c.mn[0], c.srf->bsrf_p->styp == YBFSRF ? 0.0 : c.mn[0]);
    ExpectSameOver(c.srf, o, u0, c.mx[0], c.mn[1], c.mx[1], c.name);
  }
}

TEST_F(RectangleCutTest, ArgumentErrors) {
  YSrf* sheet = Bezier(3, 2, 4, 3, false);
  const double mn[2] = {5, 0.2}, mx[2] = {6, 1.2};
  YSrf* o = reinterpret_cast<YSrf*>(1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ydsf10(sheet, mn, mx, kTol, &o), -1);
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(ydsf10(nullptr, mn, mx, kTol, &o), -1);
  // Poles in both directions and a rectangle of no height.
  YSrf* s = Bezier(2, 2, 3, 3, false, 1);
  YPoleInf* p = s->bsrf_p->srf_exp_p->pole_inf_p;
  ASSERT_NE(p, nullptr);
  p->polev = YS;
  const double a[2] = {0.5, 0.7}, b[2] = {1.5, 0.7};
  EXPECT_EQ(ydsf10(s, a, b, kTol, &o), -1);
  p->polev = YNONE;
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(o, nullptr);
}

TEST_F(RectangleCutTest, TracedStepsWriteTheirBannersToTheSnapOutputOnly) {
  YSrf* s = Plane();
  SnapStart("64330\n64331\n64332\n64335");
  const double mn[2] = {-1, 0.5}, mx[2] = {2, 3};
  YSrf* o = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ydsf10(s, mn, mx, kTol, &o), 0);
  Keep(o);
  const double far1[2] = {-1, 90}, far2[2] = {2, 95};
  YSrf* sheet = Bezier(3, 2, 4, 3, false);
  EXPECT_EQ(ydsf10(sheet, far1, far2, kTol, &o), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string out = SnapStop();
  for (const char* banner :
       {"******** Process[ydsf10()] ********", "*********** End[ydsf10()] ***********",
        "**** Process[ydsf10M0()] ****", "**** End [ydsf10M0()] ****",
        "***** Process [ydsf10M1] ***** ", "***** Finish [ydsf10M1] *****",
        "*** Process[ydsf10M4()] ***", "***** End[ydsf10M4()] *****", "STATUS = -1 "}) {
    EXPECT_TRUE(boxtest::Has(out, banner)) << banner;
  }
}

}  // namespace
