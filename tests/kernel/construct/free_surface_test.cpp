// Free surfaces from control data, their data checks, break insertion on
// both roads, knot removal in a net and the reversal of a trimmed surface.
// Geometry is compared with a plain tensor-product Cox-de Boor evaluation
// written here, and edits with the unedited surface sampled densely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/construct/box_test_support.h"

namespace {

using boxtest::KeepTest;

const double kTol[2] = {1.0e-6, 1.0e-6};

// ---------------------------------------------------------------------------
// Independent reference: clamped or per-break knot vector and Cox-de Boor.
// ---------------------------------------------------------------------------

std::vector<double> Knots(int deg, const std::vector<double>& brk, const std::vector<int>& mlt) {
  std::vector<double> k;
  for (std::size_t i = 0; i < brk.size(); ++i)
    for (int r = 0; r < mlt[i]; ++r) k.push_back(brk[i]);
  (void)deg;
  return k;
}

// Basis functions N_{i,deg}(t) for all i, right-continuous, with the last
// knot span closed.
std::vector<double> Basis(int deg, const std::vector<double>& k, double t) {
  const int n = static_cast<int>(k.size()) - deg - 1;
  std::vector<double> N(k.size() - 1, 0.0);
  int span = -1;
  for (std::size_t i = 0; i + 1 < k.size(); ++i)
    if (k[i] <= t && t < k[i + 1]) span = static_cast<int>(i);
  if (span < 0)
    for (int i = static_cast<int>(k.size()) - 2; i >= 0; --i)
      if (k[i] < k[i + 1]) {
        span = i;
        break;
      }
  N[span] = 1.0;
  for (int p = 1; p <= deg; ++p)
    for (int i = 0; i + p + 1 < static_cast<int>(k.size()); ++i) {
      double v = 0.0;
      if (k[i + p] > k[i]) v += (t - k[i]) / (k[i + p] - k[i]) * N[i];
      if (k[i + p + 1] > k[i + 1]) v += (k[i + p + 1] - t) / (k[i + p + 1] - k[i + 1]) * N[i + 1];
      N[i] = v;
    }
  N.resize(n);
  return N;
}

struct Net {
  int degu, degv;
  std::vector<double> bu, bv;
  std::vector<int> mu, mv;  // per-break multiplicities, ends deg + 1
  int nu, nv;
  std::vector<double> cp;  // nu * nv points of 3
  std::vector<double> w;   // weights, empty when not rational
};

std::array<double, 3> Ref(const Net& n, double u, double v) {
  const auto Nu = Basis(n.degu, Knots(n.degu, n.bu, n.mu), u);
  const auto Nv = Basis(n.degv, Knots(n.degv, n.bv, n.mv), v);
  double s[4] = {0, 0, 0, 0};
  for (int j = 0; j < n.nv; ++j)
    for (int i = 0; i < n.nu; ++i) {
      const double b = Nu[i] * Nv[j] * (n.w.empty() ? 1.0 : n.w[j * n.nu + i]);
      for (int k = 0; k < 3; ++k) s[k] += b * n.cp[3 * (j * n.nu + i) + k];
      s[3] += b;
    }
  return {s[0] / s[3], s[1] / s[3], s[2] / s[3]};
}

// A bicubic net over u breaks 0, 1, 2.5, 4 and v breaks 0, 2 (interior
// multiplicity 1), points from a fixed seed; weights when rational.
Net General(bool rational, unsigned seed = 7) {
  Net n{3, 2, {0, 1, 2.5, 4}, {0, 1, 2}, {4, 1, 1, 4}, {3, 1, 3}, 6, 4, {}, {}};
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0), wd(0.5, 2.0);
  for (int j = 0; j < n.nv; ++j)
    for (int i = 0; i < n.nu; ++i) {
      n.cp.push_back(i + 0.3 * d(g));
      n.cp.push_back(j + 0.3 * d(g));
      n.cp.push_back(d(g));
      if (rational) n.w.push_back(wd(g));
    }
  return n;
}

// A surface block filled from the net by the makers' expression filler
// (the default boundary is left out: a parameter area over the whole range).
YSrf* FromNet(const Net& n, int periodu = 0) {
  std::vector<std::int32_t> mu(n.mu.begin(), n.mu.end()), mv(n.mv.begin(), n.mv.end());
  int uu = 0, uv = 0, su = 0, sv = 0;
  if (zbbs96(n.degu, static_cast<int>(n.bu.size()) - 1, mu.data(), periodu, &uu, &su) != 0)
    return nullptr;
  if (zbbs96(n.degv, static_cast<int>(n.bv.size()) - 1, mv.data(), 0, &uv, &sv) != 0) return nullptr;
  const int rat = n.w.empty() ? YNRAT : YRAT;
  YSrf* s = WmPAlcFsfC(nullptr, 1, YBSPLARY, n.degu, n.degv, n.nu, n.nv,
                       static_cast<int>(n.bu.size()) - 1, static_cast<int>(n.bv.size()) - 1, rat,
                       rat, YNO, periodu == 1 ? YPERIODIC : YOPEN, YOPEN, uu, uv, 0);
  if (s == nullptr) return nullptr;
  s->mtype = YFSRF;
  s->srf_side = TRUE;
  s->pareaf = YCONBSF;
  YParea* pa = WmAllcPa(s);
  pa->su = n.bu.front();
  pa->eu = n.bu.back();
  pa->sv = n.bv.front();
  pa->ev = n.bv.back();
  if (ygfsD2(s->bsrf_p, n.degu, n.degv, static_cast<int>(n.bu.size()) - 1,
             static_cast<int>(n.bv.size()) - 1, n.bu.data(), n.bv.data(), mu.data(), mv.data(),
             n.nu, n.nv, n.cp.data(), n.w.empty() ? nullptr : n.w.data(), 0, YNONE, YNONE) != 0) {
    WmFreeSfC(s);
    return nullptr;
  }
  return s;
}

std::array<double, 3> At(const YSrf* s, double u, double v) {
  const double uv[2] = {u, v};
  double val[3] = {0, 0, 0};
  EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
  return {val[0], val[1], val[2]};
}

// Both surfaces agree on a dense grid over the range of a within 1e-12
// relative to the size of the values.
void ExpectSameSurface(const YSrf* a, const YSrf* b, const char* what) {
  const YSrfExp* x = a->bsrf_p->srf_exp_p;
  const double u0 = x->srf_bspl_ary_p->brku_p[0], u1 = x->srf_bspl_ary_p->brku_p[x->nsgmu];
  const double v0 = x->srf_bspl_ary_p->brkv_p[0], v1 = x->srf_bspl_ary_p->brkv_p[x->nsgmv];
  double worst = 0.0;
  for (int j = 0; j <= 40; ++j)
    for (int i = 0; i <= 40; ++i) {
      const double u = u0 + (u1 - u0) * i / 40.0, v = v0 + (v1 - v0) * j / 40.0;
      const auto p = At(a, u, v), q = At(b, u, v);
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::fabs(p[k] - q[k]) / std::max(1.0, std::fabs(p[k])));
    }
  EXPECT_LT(worst, 1e-12) << what;
}

// Patch-data surface of degrees 3 x 2 over 2 x 2 Bezier segments.
YSrf* Bezier(std::vector<double>* cp_out = nullptr) {
  const int nup = 7, nvp = 5;
  std::vector<double> cp;
  std::mt19937 g(11);
  std::uniform_real_distribution<double> d(-0.2, 0.2);
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i) {
      cp.push_back(i + d(g));
      cp.push_back(j + d(g));
      cp.push_back(std::sin(i * 0.7 + j) + d(g));
    }
  const double bu[3] = {0, 1, 3}, bv[3] = {0, 2, 3};
  YSrf* s = nullptr;
  EXPECT_EQ(ygfs00(3, 2, 2, 2, cp.data(), bu, bv, 0, 0, 0, 0, kTol, &s), 0);
  if (cp_out != nullptr) *cp_out = cp;
  return s;
}

class FreeSurfaceTest : public KeepTest {};

// ---------------------------------------------------------------------------
// Makers and checks
// ---------------------------------------------------------------------------

TEST_F(FreeSurfaceTest, FilledExpressionEvaluatesToTheNet) {
  for (bool rational : {false, true}) {
    const Net n = General(rational);
    YSrf* s = Keep(FromNet(n));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bsrf_p->srf_exp_p->unimltu, 1);
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i) {
        const double u = 4.0 * i / 20, v = 2.0 * j / 20;
        const auto p = At(s, u, v), q = Ref(n, u, v);
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(p[k], q[k], 1e-12 * std::max(1.0, std::fabs(q[k])))
              << (rational ? "rational" : "plain") << " u " << u << " v " << v;
      }
  }
}

TEST_F(FreeSurfaceTest, MakerRefusesBadData) {
  const Net n = General(false);
  std::vector<std::int32_t> mu(n.mu.begin(), n.mu.end()), mv(n.mv.begin(), n.mv.end());
  struct Case {
    const char* name;
    int degu, nsgmu, ncpu, periodu, poleu, eu;
    std::vector<double> bu;
    double tol0;
    int want;
  };
  const std::vector<Case> cases = {
      {"degree 0", 0, 3, 6, 0, 0, 3, n.bu, 1e-6, -2},
      {"no segment", 3, 0, 6, 0, 0, 3, n.bu, 1e-6, -3},
      {"one point", 3, 3, 1, 0, 0, 3, n.bu, 1e-6, -6},
      {"tolerance 0", 3, 3, 6, 0, 0, 3, n.bu, 0.0, -31},
      {"period flag 2", 3, 3, 6, 2, 0, 3, n.bu, 1e-6, -11},
      {"breaks not increasing", 3, 3, 6, 0, 0, 3, {0, 1, 1 + 5e-9, 4}, 1e-6, -4},
      {"count does not match", 3, 3, 7, 0, 0, 3, n.bu, 1e-6, -7},
      {"pole flag 4", 3, 3, 6, 0, 4, 3, n.bu, 1e-6, -13},
  };
  for (const Case& c : cases) {
    std::vector<double> cp(3 * 7 * n.nv, 0.5);
    for (std::size_t i = 0; i < n.cp.size(); ++i) cp[i] = n.cp[i];
    const double tol[2] = {c.tol0, 1e-6};
    YSrf* s = reinterpret_cast<YSrf*>(1);
    testing::internal::CaptureStdout();
    const int st = ygfs01(c.degu, 2, c.nsgmu, 2, c.bu.data(), n.bv.data(), mu.data(), mv.data(),
                          c.ncpu, n.nv, cp.data(), c.periodu, 0, c.poleu, 0, 0, c.eu, 0, 2, tol,
                          &s);
    testing::internal::GetCapturedStdout();
    Keep(s);
    EXPECT_EQ(st, c.want) << c.name;
    EXPECT_EQ(s, nullptr) << c.name;
  }
  // Missing multiplicities.
  YSrf* s = nullptr;
  EXPECT_EQ(ygfs01(3, 2, 3, 2, n.bu.data(), n.bv.data(), nullptr, mv.data(), 6, 4, n.cp.data(), 0,
                   0, 0, 0, 0, 3, 0, 2, kTol, &s),
            -5);
}

TEST_F(FreeSurfaceTest, WeightsBelowTheLimitAreRefused) {
  Net n = General(true);
  std::vector<std::int32_t> mu(n.mu.begin(), n.mu.end()), mv(n.mv.begin(), n.mv.end());
  std::vector<double> hom;
  for (int p = 0; p < n.nu * n.nv; ++p) {
    for (int k = 0; k < 3; ++k) hom.push_back(n.cp[3 * p + k] * n.w[p]);
    hom.push_back(n.w[p]);
  }
  for (double w : {5.0e-11, 1.0e-10}) {
    n.w[5] = w;
    hom[4 * 5 + 3] = w;
    YSrf* s = nullptr;
    testing::internal::CaptureStdout();
    const int s2 = ygfs02(3, 2, 3, 2, n.bu.data(), n.bv.data(), mu.data(), mv.data(), 6, 4,
                          n.cp.data(), n.w.data(), 0, 0, 0, 0, 0, 3, 0, 2, kTol, &s);
    Keep(s);
    s = nullptr;
    const int s3 = ygfs03(3, 2, 3, 2, n.bu.data(), n.bv.data(), mu.data(), mv.data(), 6, 4,
                          hom.data(), 0, 0, 0, 0, 0, 3, 0, 2, kTol, &s);
    Keep(s);
    testing::internal::GetCapturedStdout();
    if (w < 1e-10) {
      EXPECT_EQ(s2, -8);
      EXPECT_EQ(s3, -8);
    } else {
      EXPECT_NE(s2, -8);
      EXPECT_NE(s3, -8);
    }
  }
}

TEST_F(FreeSurfaceTest, FullMakerWhenIsoCurvesAreBuilt) {
  const Net n = General(false);
  std::vector<std::int32_t> mu(n.mu.begin(), n.mu.end()), mv(n.mv.begin(), n.mv.end());
  YSrf* s = nullptr;
  testing::internal::CaptureStdout();
  const int st = ygfs01(3, 2, 3, 2, n.bu.data(), n.bv.data(), mu.data(), mv.data(), 6, 4,
                        n.cp.data(), 0, 0, 0, 0, 1, 3, 0, 2, kTol, &s);
  testing::internal::GetCapturedStdout();
  Keep(s);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(s->pareaf, YCONBND);
  EXPECT_EQ(s->parea_p->su, 1.0);
  EXPECT_EQ(s->n_bnd, 1);
  EXPECT_EQ(s->cbnd_p->n_sgm, 4);
  const auto p = At(s, 1.7, 0.4), q = Ref(n, 1.7, 0.4);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-12);
}

TEST_F(FreeSurfaceTest, FlagTablesAndBreakLists) {
  int pf = 1, form = 0;
  EXPECT_EQ(zwprdfgD0(1, &pf, &form), 0);
  EXPECT_EQ(form, YPERIODIC);
  form = YCLOSE;
  EXPECT_EQ(zwprdfgD0(2, &pf, &form), 0);
  EXPECT_EQ(pf, 0);
  pf = 2;
  EXPECT_EQ(zwprdfgD0(1, &pf, &form), -1);
  int fu = 2, fv = 0, cu = 0, cv = 0;
  EXPECT_EQ(zwpolfgD0(1, &fu, &fv, &cu, &cv), 1);
  EXPECT_EQ(cu, YE);
  EXPECT_EQ(cv, YNONE);
  fu = 0;
  EXPECT_EQ(zwpolfgD0(1, &fu, &fv, &cu, &cv), 0);
  fv = 4;
  EXPECT_EQ(zwpolfgD0(1, &fu, &fv, &cu, &cv), -1);
  const double bad[4] = {0, 1, 1 + 5e-9, 2}, good[3] = {0, 1, 2};
  EXPECT_EQ(zwbrkckD0(4, bad), -2);
  EXPECT_EQ(zwbrkckD0(3, good), 0);
  EXPECT_EQ(zwbrkckD0(1, good), -1);
}

TEST_F(FreeSurfaceTest, DirectionChecksOfTheNet) {
  // Rows of 6 points, 2 rows; degree 3, end multiplicity 1 in a periodic u:
  // the last 3 points of a row repeat the first 3.
  std::vector<double> cp;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i) {
      const int k = i % 3;
      cp.insert(cp.end(), {static_cast<double>(k), static_cast<double>(j), k * 0.5});
    }
  const std::int32_t mlt[4] = {1, 1, 1, 1};
  int form = YPERIODIC;
  EXPECT_EQ(ygfsD0(3, YNRAT, 3, 3, mlt, 6, 2, cp.data(), nullptr, 1, kTol, &form), 0);
  cp[3 * 4 + 1] += 2e-8;
  EXPECT_EQ(ygfsD0(3, YNRAT, 3, 3, mlt, 6, 2, cp.data(), nullptr, 1, kTol, &form), -1);
  EXPECT_EQ(ygfsD0(5, YNRAT, 3, 3, mlt, 6, 2, cp.data(), nullptr, 1, kTol, &form), -9);
  // Open u whose rows close on themselves: YCLOSE with two segments.
  std::vector<double> ring;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * boxtest::kPi * (i % 4) / 4;
      ring.insert(ring.end(), {std::cos(a), std::sin(a), static_cast<double>(j)});
    }
  const std::int32_t m2[3] = {4, 1, 4};
  form = YOPEN;
  EXPECT_EQ(ygfsD0(3, YNRAT, 3, 2, m2, 5, 2, ring.data(), nullptr, 0, kTol, &form), 0);
  EXPECT_EQ(form, YCLOSE);
  form = YOPEN;
  EXPECT_EQ(ygfsD0(3, YNRAT, 3, 1, m2, 5, 2, ring.data(), nullptr, 0, kTol, &form), 0);
  EXPECT_EQ(form, YOPEN) << "one segment stays open";
  std::vector<double> w(10, 1.0);
  w[4] = 1.0 + 1e-6;
  form = YOPEN;
  EXPECT_EQ(ygfsD0(3, YRAT, 3, 2, m2, 5, 2, ring.data(), w.data(), 0, kTol, &form), 0);
  EXPECT_EQ(form, YOPEN) << "end weights differ";
  // The same in v: columns exchanged with rows (5 rows of 2 points).
  std::vector<double> col;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 3; ++k) col.push_back(ring[3 * (i * 5 + j) + k]);
  form = YOPEN;
  EXPECT_EQ(ygfsD1(3, YNRAT, 3, 2, m2, 2, 5, col.data(), nullptr, 0, kTol, &form), 0);
  EXPECT_EQ(form, YCLOSE);
}

// ---------------------------------------------------------------------------
// Break insertion
// ---------------------------------------------------------------------------

TEST_F(FreeSurfaceTest, DeCasteljauSplit) {
  const double in[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  double a[12], b[12];
  ASSERT_EQ(zdfcI0(in, 3, 0.5, a, b), 0);
  const double wa[4] = {0, 0.5, 1, 1.5}, wb[4] = {1.5, 2, 2.5, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(a[3 * i], wa[i]);
    EXPECT_DOUBLE_EQ(b[3 * i], wb[i]);
  }
  ASSERT_EQ(zdfcI0(in, 3, 0.0, a, b), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a[3 * i], 0.0);
    EXPECT_EQ(b[3 * i], in[3 * i]);
  }
  EXPECT_EQ(zdfcI0(in, 0, 0.5, a, b), -1);
  EXPECT_EQ(zdfcI0(in, 3, 1.5, a, b), 2);
  EXPECT_EQ(zdfcI0(in, 3, -0.5, a, b), 1);
}

TEST_F(FreeSurfaceTest, BezierSplitKeepsTheSurface) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* name;
    int dir;
    double prm;
    int incpos;
  };
  for (const Case& c : {Case{"u in segment 1", 0, 1.8, 1}, Case{"v in segment 0", 1, 0.7, 0}}) {
    YSrf* r = nullptr;
    int incre = -1, incpos = -1;
    ASSERT_EQ(ymfs00(s, c.dir, c.prm, kTol, &r, &incre, &incpos), 0) << c.name;
    Keep(r);
    EXPECT_EQ(incre, 1) << c.name;
    EXPECT_EQ(incpos, c.incpos) << c.name;
    const YSrfExp* x = r->bsrf_p->srf_exp_p;
    EXPECT_EQ(c.dir == 0 ? x->nup : x->nvp, c.dir == 0 ? 7 + 3 : 5 + 2) << c.name;
    EXPECT_EQ((c.dir == 0 ? x->srf_bspl_ary_p->brku_p : x->srf_bspl_ary_p->brkv_p)[c.incpos + 1],
              c.prm);
    EXPECT_EQ(r->box_effect, YEFFECT) << c.name;
    ExpectSameSurface(s, r, c.name);
  }
}

TEST_F(FreeSurfaceTest, BezierRoadCopies) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* name;
    int dir;
    double prm;
    int want;
  };
  for (const Case& c : {Case{"interior break", 0, 1.0, 0}, Case{"last break", 0, 3.0, 0},
                        Case{"next to a break", 1, 2.0 + 1e-9, 0},
                        Case{"just outside", 0, 3.0 + 0.5e-6, 0},
                        Case{"outside", 0, 3.0 + 2e-6, -4}}) {
    YSrf* r = nullptr;
    int incre = -1, incpos = -1;
    EXPECT_EQ(ymfs00(s, c.dir, c.prm, kTol, &r, &incre, &incpos), c.want) << c.name;
    Keep(r);
    EXPECT_EQ(incre, 0) << c.name;
    if (c.want == 0) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->bsrf_p->srf_exp_p->nup, 7) << c.name;
    } else {
      EXPECT_EQ(r, nullptr);
    }
  }
  YSrf* r = nullptr;
  int incre = 0, incpos = 0;
  EXPECT_EQ(ymfs00(s, 2, 1.5, kTol, &r, &incre, &incpos), -1);
  const double tol0[2] = {0, 1e-6};
  EXPECT_EQ(ymfs00(s, 0, 1.5, tol0, &r, &incre, &incpos), -3);
}

TEST_F(FreeSurfaceTest, SideFlagOffOnTheBezierRoad) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  YSrf* up = nullptr;
  int incre = 0, incpos = 0;
  ASSERT_EQ(ymfs00(s, 0, 1.8, kTol, &up, &incre, &incpos), 0);
  Keep(up);
  s->srf_side = FALSE;
  YSrf* down = nullptr;
  ASSERT_EQ(ymfs00(s, 0, 1.8, kTol, &down, &incre, &incpos), 0);
  Keep(down);
  EXPECT_EQ(down->srf_side, FALSE);
  // The split result's loop runs the other way.
  const YCrv* a = up->cbnd_p->sgm_p->crv_p;
  const YCrv* b = down->cbnd_p->sgm_p->crv_p;
  EXPECT_EQ(a->prm_range_p->range_flag, YALL);
  EXPECT_EQ(b->prm_range_p->range_flag, YRALL);
  // A plain copy keeps its loops as they were.
  YSrf* copy = nullptr;
  ASSERT_EQ(ymfs00(s, 0, 1.0, kTol, &copy, &incre, &incpos), 0);
  Keep(copy);
  EXPECT_EQ(incre, 0);
  EXPECT_EQ(copy->srf_side, FALSE);
  const YCrv* o = s->cbnd_p->sgm_p->crv_p;
  const YCrv* k = copy->cbnd_p->sgm_p->crv_p;
  EXPECT_EQ(o->prm_range_p->ts, k->prm_range_p->ts);
  EXPECT_EQ(o->prm_range_p->te, k->prm_range_p->te);
  EXPECT_EQ(o->prm_range_p->range_flag, k->prm_range_p->range_flag);
}

TEST_F(FreeSurfaceTest, TrimmingIsGrafted) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  s->pareaf = YCONBND;
  s->parea_p->su = 0.2;
  s->parea_p->eu = 2.9;
  YSrf* r = nullptr;
  int incre = 0, incpos = 0;
  ASSERT_EQ(ymfs00(s, 1, 2.4, kTol, &r, &incre, &incpos), 0);
  Keep(r);
  EXPECT_EQ(incre, 1);
  EXPECT_EQ(r->pareaf, YCONBND);
  EXPECT_EQ(r->parea_p->su, 0.2);
  EXPECT_EQ(r->parea_p->eu, 2.9);
  EXPECT_EQ(r->uv_effect, YNEFFECT);
  ASSERT_EQ(r->n_bnd, s->n_bnd);
  const YSgm* a = s->cbnd_p->sgm_p;
  const YSgm* b = r->cbnd_p->sgm_p;
  for (int i = 0; i < s->cbnd_p->n_sgm; ++i, a = a->next_p, b = b->next_p) {
    EXPECT_NE(a->crv_p, b->crv_p);
    EXPECT_EQ(b->prm_crv_p, nullptr);
    EXPECT_EQ(a->crv_p->prm_range_p->ts, b->crv_p->prm_range_p->ts);
  }
  ExpectSameSurface(s, r, "grafted");
}

TEST_F(FreeSurfaceTest, KnotRoadKeepsTheSurface) {
  struct Case {
    const char* name;
    bool rational;
    int dir;
    double prm;
    int incpos, nsgm, ncp, unimlt;
  };
  const std::vector<Case> cases = {
      // A new break in segment 2 of u: multiplicity 3 there, the others 1.
      {"u inside segment 2", false, 0, 3.1, 2, 4, 9, 0},
      {"rational u inside segment 2", true, 0, 3.1, 2, 4, 9, 0},
      // On break 1 of 3 segments of multiplicity 1: every break is raised.
      {"u on break 1", false, 0, 1.0, 1, 3, 10, 3},
      {"rational v inside segment 1", true, 1, 1.3, 1, 3, 6, 0},
      {"v on break 1", false, 1, 1.0, 1, 2, 5, 2},
  };
  for (const Case& c : cases) {
    const Net n = General(c.rational);
    YSrf* s = Keep(FromNet(n));
    ASSERT_NE(s, nullptr);
    YSrf* r = nullptr;
    int incre = -1, incpos = -1;
    ASSERT_EQ(ymfs00(s, c.dir, c.prm, kTol, &r, &incre, &incpos), 0) << c.name;
    Keep(r);
    EXPECT_EQ(incre, 1) << c.name;
    EXPECT_EQ(incpos, c.incpos) << c.name;
    const YSrfExp* x = r->bsrf_p->srf_exp_p;
    EXPECT_EQ(c.dir == 0 ? x->nsgmu : x->nsgmv, c.nsgm) << c.name;
    EXPECT_EQ(c.dir == 0 ? x->nup : x->nvp, c.ncp) << c.name;
    EXPECT_EQ(c.dir == 0 ? x->unimltu : x->unimltv, c.unimlt) << c.name;
    EXPECT_EQ(x->homo, YNO) << c.name;
    EXPECT_EQ(r->box_effect, YEFFECT) << c.name;
    ExpectSameSurface(s, r, c.name);
  }
}

TEST_F(FreeSurfaceTest, KnotRoadCopies) {
  const Net n = General(true);
  YSrf* s = Keep(FromNet(n));
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* name;
    double prm;
  };
  // A value just below the first break is taken as that break.
  for (const Case& c : {Case{"first break", 0.0}, Case{"last break", 4.0},
                        Case{"just below the range", -5e-7}, Case{"too near a break", 1.0 + 1e-9}}) {
    YSrf* r = nullptr;
    int incre = -1, incpos = -1;
    ASSERT_EQ(ymfsN0(s, 0, c.prm, kTol, &r, &incre, &incpos), 0) << c.name;
    Keep(r);
    EXPECT_EQ(incre, 0) << c.name;
    EXPECT_EQ(r->bsrf_p->srf_exp_p->nup, 6) << c.name;
  }
  // A break already at full multiplicity.
  YSrf* r = nullptr;
  int incre = -1, incpos = -1;
  ASSERT_EQ(ymfsN0(s, 0, 3.1, kTol, &r, &incre, &incpos), 0);
  Keep(r);
  YSrf* again = nullptr;
  ASSERT_EQ(ymfsN0(r, 0, 3.1, kTol, &again, &incre, &incpos), 0);
  Keep(again);
  EXPECT_EQ(incre, 0);
  EXPECT_EQ(ymfsN0(s, 3, 1.5, kTol, &again, &incre, &incpos), -9);
}

// ---------------------------------------------------------------------------
// Knot removal in a net: insert, then remove the break again.
// ---------------------------------------------------------------------------

TEST_F(FreeSurfaceTest, RemovalUndoesInsertion) {
  for (bool rational : {false, true}) {
    for (int dir : {0, 1}) {
      const std::string name = std::string(rational ? "rational " : "plain ") + (dir ? "v" : "u");
      const Net n = General(rational);
      YSrf* s = Keep(FromNet(n));
      ASSERT_NE(s, nullptr);
      YSrf* r = nullptr;
      int incre = 0, incpos = 0;
      ASSERT_EQ(ymfsN0(s, dir, dir == 0 ? 3.1 : 1.3, kTol, &r, &incre, &incpos), 0) << name;
      Keep(r);
      const YSrfExp* x = r->bsrf_p->srf_exp_p;
      const YSrfBsplAry* a = x->srf_bspl_ary_p;
      const int hdim = rational ? 4 : 3;
      const long size = static_cast<long>(x->nup) * x->nvp * hdim;
      auto* cp = static_cast<double*>(WmAllcWk(static_cast<std::int32_t>(sizeof(double) * size)));
      for (long i = 0; i < size; ++i) cp[i] = a->bspl_cp_p[i];
      int ncp = 0, nsgm = 0, uni = -1;
      std::int32_t* mlt = nullptr;
      double* knot = nullptr;
      const int m = dir == 0 ? x->mu : x->mv;
      ASSERT_EQ(ymfsM17(hdim, dir, m, x->nup, x->nvp, dir == 0 ? x->nsgmu : x->nsgmv, x->homo,
                        rational ? 1 : 0, x->unimltu, x->unimltv, &cp,
                        dir == 0 ? a->brku_p : a->brkv_p, dir == 0 ? a->knotu_p : a->knotv_p,
                        dir == 0 ? a->mltu_p : a->mltv_p, 1, 1e-6, kTol, incpos + 1, m, &ncp,
                        &nsgm, &uni, &mlt, &knot),
                0)
          << name;
      EXPECT_EQ(ncp, dir == 0 ? n.nu : n.nv) << name;
      EXPECT_EQ(nsgm, dir == 0 ? 3 : 2) << name;
      EXPECT_EQ(uni, 1) << name;
      // The net is the original one again, stored unweighted.
      for (int p = 0; p < n.nu * n.nv; ++p) {
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(cp[hdim * p + k], n.cp[3 * p + k], 1e-12) << name << " point " << p;
        if (rational) {
          EXPECT_NEAR(cp[hdim * p + 3], n.w[p], 1e-12) << name;
        }
      }
      const auto want = Knots(m, dir == 0 ? n.bu : n.bv, dir == 0 ? n.mu : n.mv);
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(knot[i], want[i], 1e-15) << name;
      WmFreeWk(cp);
      WmFreeWk(mlt);
      WmFreeWk(knot);
    }
  }
}

TEST_F(FreeSurfaceTest, RemovalArgumentsAreChecked) {
  const Net n = General(false);
  YSrf* s = Keep(FromNet(n));
  ASSERT_NE(s, nullptr);
  const YSrfBsplAry* a = s->bsrf_p->srf_exp_p->srf_bspl_ary_p;
  auto* cp = static_cast<double*>(WmAllcWk(static_cast<std::int32_t>(sizeof(double) * 3 * 24)));
  double* before = cp;
  double* knot = nullptr;
  std::int32_t* mlt = nullptr;
  int ncp = 0, nsgm = 0, uni = 0;
  EXPECT_EQ(ymfsM17(3, 0, 3, 6, 4, 3, YNO, YNRAT, 1, 1, &cp, a->brku_p, a->knotu_p, nullptr, 1,
                    0.0, kTol, 1, 1, &ncp, &nsgm, &uni, &mlt, &knot),
            -1);
  EXPECT_EQ(ymfsM17(3, 0, 3, 6, 4, 3, YNO, YNRAT, 1, 1, &cp, a->brku_p, a->knotu_p, nullptr, 1,
                    1e-6, kTol, 1, -1, &ncp, &nsgm, &uni, &mlt, &knot),
            -1);
  EXPECT_EQ(ymfsM04(nullptr, 0, 1, 6, 4, 1, 1, YOPEN, a->knotu_p, nullptr, 1, 1e-6, kTol, &cp,
                    &knot),
            -2);
  EXPECT_EQ(ymfsM04(s, 0, 1, 6, 4, 1, 1, YOPEN, a->knotu_p, nullptr, 0, 0.0, kTol, &cp, &knot), -3);
  EXPECT_EQ(cp, before) << "the caller's net stays on failure";
  EXPECT_EQ(knot, nullptr);
  WmFreeWk(cp);
}

// ---------------------------------------------------------------------------
// Reversal
// ---------------------------------------------------------------------------

TEST_F(FreeSurfaceTest, ReversalTurnsLoopsRound) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  // A loop of three segments a, b, c.
  WmFreeCbS2(s->cbnd_p);
  s->cbnd_p = nullptr;
  const std::int32_t form = YREG, three = 3;
  ASSERT_NE(WmAllcCbSg(1, s, 1, &form, &three), nullptr);
  s->n_bnd = 1;
  const double p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  YSgm* seg = s->cbnd_p->sgm_p;
  for (int i = 0; i < 3; ++i, seg = seg->next_p)
    ASSERT_EQ(ygln01(3, p[i], p[(i + 1) % 3], kTol, &seg->crv_p), 0);
  YSgm* a = s->cbnd_p->sgm_p;
  YSgm* b = a->next_p;
  YSgm* c = b->next_p;
  const double ts = a->crv_p->prm_range_p->ts, te = a->crv_p->prm_range_p->te;
  ASSERT_EQ(yrsf05(s), 0);
  EXPECT_EQ(s->srf_side, FALSE);
  EXPECT_EQ(s->cbnd_p->sgm_p, a);
  EXPECT_EQ(a->next_p, c);
  EXPECT_EQ(c->next_p, b);
  EXPECT_EQ(b->next_p, a);
  EXPECT_EQ(a->crv_p->prm_range_p->ts, te);
  EXPECT_EQ(a->crv_p->prm_range_p->te, ts);
  ASSERT_EQ(yrsf05(s), 0);
  EXPECT_EQ(s->srf_side, TRUE);
  EXPECT_EQ(a->next_p, b);
  EXPECT_EQ(a->crv_p->prm_range_p->ts, ts);
  EXPECT_EQ(yrsf05(nullptr), -1);
  // A refused base surface is a failure and nothing changes.
  const YeStyp styp = s->bsrf_p->styp;
  s->bsrf_p->styp = static_cast<YeStyp>(99);
  EXPECT_EQ(yrsf05(s), -9);
  EXPECT_EQ(s->srf_side, TRUE);
  s->bsrf_p->styp = styp;
}

TEST_F(FreeSurfaceTest, BreakAlignmentArguments) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  YSrf* r = reinterpret_cast<YSrf*>(1);
  s->pareaf = YCONBND;
  EXPECT_EQ(ymfsM00(s, kTol, &r), -2);
  EXPECT_EQ(r, nullptr);
  const double tol0[2] = {0, 1e-6};
  s->pareaf = YNCONS;
  EXPECT_EQ(ymfsM00(s, tol0, &r), -3);
}

}  // namespace

namespace {

// Periodic u on the Bezier road: the split direction loses its period, the
// cross direction keeps it.
TEST_F(FreeSurfaceTest, PeriodicDirectionOnTheBezierRoad) {
  const int nup = 7, nvp = 3;  // cubic u, 2 segments, closed rows; quadratic v, 1 segment
  std::vector<double> cp;
  for (int j = 0; j < nvp; ++j)
    for (int i = 0; i < nup; ++i) {
      const double a = 2 * boxtest::kPi * (i % 6) / 6;
      cp.insert(cp.end(), {(2 + j) * std::cos(a), (2 + j) * std::sin(a), j + 0.1 * (i % 6)});
    }
  const double bu[3] = {0, 1, 2}, bv[2] = {0, 1};
  YSrf* s = nullptr;
  ASSERT_EQ(ygfs00(3, 2, 2, 1, cp.data(), bu, bv, 1, 0, 0, 0, kTol, &s), 0);
  Keep(s);
  ASSERT_EQ(s->bsrf_p->srf_exp_p->formu, YPERIODIC);
  YSrf* r = nullptr;
  int incre = 0, incpos = -1;
  ASSERT_EQ(ymfs00(s, 0, 1.4 + 2.0, kTol, &r, &incre, &incpos), 0);
  Keep(r);
  EXPECT_EQ(incre, 1);
  EXPECT_EQ(incpos, 1);
  EXPECT_NE(r->bsrf_p->srf_exp_p->formu, YPERIODIC);
  EXPECT_EQ(r->bsrf_p->srf_exp_p->srf_bspl_ary_p->brku_p[2], 1.4);
  ExpectSameSurface(s, r, "periodic u split");
  YSrf* rv = nullptr;
  ASSERT_EQ(ymfs00(s, 1, 0.3, kTol, &rv, &incre, &incpos), 0);
  Keep(rv);
  EXPECT_EQ(incre, 1);
  EXPECT_EQ(rv->bsrf_p->srf_exp_p->formu, YPERIODIC);
  ExpectSameSurface(s, rv, "v split of a periodic-u surface");
}

// A net closed in the direction, with the end multiplicity kept: the shift
// pairs end points that already coincide and leaves the net as it was; the
// net comes back in its stored row order and unweighted.
TEST_F(FreeSurfaceTest, ShiftWithoutChangeKeepsTheNet) {
  for (int dir : {0, 1}) {
    Net n = General(true);
    for (int j = 0; j < n.nv; ++j)
      for (int i = 0; i < n.nu; ++i) {
        const int last = dir == 0 ? j * n.nu + n.nu - 1 : (n.nv - 1) * n.nu + i;
        const int first = dir == 0 ? j * n.nu : i;
        if ((dir == 0 && i != 0) || (dir == 1 && j != 0)) continue;
        for (int k = 0; k < 3; ++k) n.cp[3 * last + k] = n.cp[3 * first + k];
        n.w[last] = n.w[first];
      }
    YSrf* s = Keep(FromNet(n));
    ASSERT_NE(s, nullptr);
    const YSrfExp* x = s->bsrf_p->srf_exp_p;
    const YSrfBsplAry* a = x->srf_bspl_ary_p;
    const long size = 4L * n.nu * n.nv;
    auto* cp = static_cast<double*>(WmAllcWk(static_cast<std::int32_t>(sizeof(double) * size)));
    for (long i = 0; i < size; ++i) cp[i] = a->bspl_cp_p[i];
    double* knot = nullptr;
    const int m = dir == 0 ? x->mu : x->mv;
    ASSERT_EQ(ymfsM04(s, dir, m, n.nu, n.nv, x->unimltu, x->unimltv, YOPEN,
                      dir == 0 ? a->knotu_p : a->knotv_p, dir == 0 ? a->mltu_p : a->mltv_p, 0,
                      1e-6, kTol, &cp, &knot),
              0)
        << dir;
    for (int p = 0; p < n.nu * n.nv; ++p) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(cp[4 * p + k], n.cp[3 * p + k], 1e-12) << dir;
      EXPECT_NEAR(cp[4 * p + 3], n.w[p], 1e-12) << dir;
    }
    const double* old = dir == 0 ? a->knotu_p : a->knotv_p;
    const int ncp = dir == 0 ? n.nu : n.nv;
    for (int i = 1; i < m + ncp; ++i) EXPECT_EQ(knot[i], old[i]) << dir << " knot " << i;
    WmFreeWk(cp);
    WmFreeWk(knot);
  }
}

// Pole information of a homogeneous net: parameters and unweighted points.
TEST_F(FreeSurfaceTest, PoleInformationOfTheExpression) {
  Net n = General(true);
  std::vector<double> hom;
  for (int p = 0; p < n.nu * n.nv; ++p) {
    for (int k = 0; k < 3; ++k) hom.push_back(n.cp[3 * p + k] * n.w[p]);
    hom.push_back(n.w[p]);
  }
  std::vector<std::int32_t> mu(n.mu.begin(), n.mu.end()), mv(n.mv.begin(), n.mv.end());
  YSrf* s = Keep(WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 2, 6, 4, 3, 2, YRAT, YRAT, YYES, YOPEN, YOPEN,
                            1, 1, 1));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(ygfsD2(s->bsrf_p, 3, 2, 3, 2, n.bu.data(), n.bv.data(), mu.data(), mv.data(), 6, 4,
                   hom.data(), nullptr, 1, YNONE, YB),
            0);
  const YPoleInf* p = s->bsrf_p->srf_exp_p->pole_inf_p;
  EXPECT_EQ(p->polev, YB);
  EXPECT_EQ(p->poleu, YNONE);
  EXPECT_EQ(p->str_polev_par, 0.0);
  EXPECT_EQ(p->end_polev_par, 2.0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(p->str_polev_xyz[k], n.cp[k], 1e-15);
    EXPECT_NEAR(p->end_polev_xyz[k], n.cp[3 * 23 + k], 1e-15);
    EXPECT_EQ(p->str_poleu_xyz[k], 0.0);
  }
  EXPECT_EQ(p->sv_nrm_flag, YNEFFECT);
  // The stored homogeneous net evaluates to the rational surface.
  const auto q = At(s, 2.2, 0.7), want = Ref(n, 2.2, 0.7);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], want[k], 1e-12);
}

// The alignment needs the parameter area of the loops, which makes the uv
// curves of the loops on the spot; while a callee of those (the nearest
// points on free surfaces) is not built it fails with -30 and hands nothing
// out.
TEST_F(FreeSurfaceTest, BreakAlignmentOfATrimmedSurface) {
  YSrf* s = Keep(Bezier());
  ASSERT_NE(s, nullptr);
  s->pareaf = YNCONS;
  YSrf* r = nullptr;
  testing::internal::CaptureStdout();
  const int st = ymfsM00(s, kTol, &r);
  testing::internal::GetCapturedStdout();
  Keep(r);
  // The loops run along the whole range: every side lies on a break.
  EXPECT_EQ(st, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bsrf_p->srf_exp_p->nsgmu, 2);
}

}  // namespace

namespace {

// The twins used by the alignment leave the box of a split result unset.
TEST_F(FreeSurfaceTest, TwinsLeaveTheBoxUnset) {
  YSrf* bz = Keep(Bezier());
  YSrf* gn = Keep(FromNet(General(true)));
  ASSERT_NE(bz, nullptr);
  ASSERT_NE(gn, nullptr);
  struct Case {
    const char* name;
    YSrf* s;
    double prm;
  };
  for (const Case& c : {Case{"Bezier road", bz, 1.8}, Case{"knot road", gn, 3.1}}) {
    YSrf* r = nullptr;
    int incre = 0, incpos = 0;
    ASSERT_EQ(ymfsMb(c.s, 0, c.prm, kTol, &r, &incre, &incpos), 0) << c.name;
    Keep(r);
    EXPECT_EQ(incre, 1) << c.name;
    EXPECT_EQ(r->box_effect, YNEFFECT) << c.name;
    ExpectSameSurface(c.s, r, c.name);
  }
  YSrf* r = nullptr;
  int incre = 0, incpos = 0;
  ASSERT_EQ(ymfsNb(gn, 1, 0.6, kTol, &r, &incre, &incpos), 0);
  Keep(r);
  EXPECT_EQ(r->box_effect, YNEFFECT);
  ExpectSameSurface(gn, r, "ymfsNb in v");
}

}  // namespace

namespace {

// A periodic cubic u over breaks 0..4 (multiplicity 1 everywhere): knots
// -3..7, the last three points of every row repeating the first three.
Net PeriodicU(bool rational) {
  Net n{3, 2, {0, 1, 2, 3, 4}, {0, 1, 2}, {1, 1, 1, 1, 1}, {3, 1, 3}, 7, 4, {}, {}};
  std::mt19937 g(5);
  std::uniform_real_distribution<double> d(-0.2, 0.2), wd(0.5, 2.0);
  for (int j = 0; j < n.nv; ++j)
    for (int i = 0; i < n.nu; ++i) {
      if (i >= 4) {
        for (int k = 0; k < 3; ++k) n.cp.push_back(n.cp[3 * (j * n.nu + i - 4) + k]);
        if (rational) n.w.push_back(n.w[j * n.nu + i - 4]);
        continue;
      }
      const double a = boxtest::kPi / 2 * i;
      n.cp.insert(n.cp.end(), {(2 + j) * std::cos(a) + d(g), (2 + j) * std::sin(a) + d(g), j + d(g)});
      if (rational) n.w.push_back(wd(g));
    }
  return n;
}

std::vector<double> PeriodicKnots() { return {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}; }

TEST_F(FreeSurfaceTest, PeriodicDirectionOnTheKnotRoad) {
  for (bool rational : {false, true}) {
    const Net n = PeriodicU(rational);
    YSrf* s = Keep(FromNet(n, 1));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->bsrf_p->srf_exp_p->formu, YPERIODIC);
    // The stored surface is the periodic one.
    const auto ku = PeriodicKnots();
    const auto kv = Knots(2, n.bv, n.mv);
    for (double u : {0.0, 0.3, 1.7, 3.9})
      for (double v : {0.0, 0.8, 2.0}) {
        const auto Nu = Basis(3, ku, u), Nv = Basis(2, kv, v);
        double r[4] = {0, 0, 0, 0};
        for (int j = 0; j < n.nv; ++j)
          for (int i = 0; i < n.nu; ++i) {
            const double b = Nu[i] * Nv[j] * (rational ? n.w[j * n.nu + i] : 1.0);
            for (int k = 0; k < 3; ++k) r[k] += b * n.cp[3 * (j * n.nu + i) + k];
            r[3] += b;
          }
        const auto p = At(s, u, v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], r[k] / r[3], 1e-12) << u << " " << v;
      }
    struct Case {
      const char* name;
      double prm;
      int incpos;
    };
    for (const Case& c : {Case{"one period beyond segment 0", 4.5, 0},
                          Case{"on break 2", 2.0, 2}, Case{"on the first break", 0.0, 0}}) {
      YSrf* r = nullptr;
      int incre = 0, incpos = -1;
      ASSERT_EQ(ymfs00(s, 0, c.prm, kTol, &r, &incre, &incpos), 0) << c.name;
      Keep(r);
      EXPECT_EQ(incre, 1) << c.name;
      EXPECT_EQ(incpos, c.incpos) << c.name;
      ExpectSameSurface(s, r, c.name);
    }
  }
}

}  // namespace

namespace {

// A break the surface needs is not removed: the net, counts and
// multiplicities come back as they were.
TEST_F(FreeSurfaceTest, RefusedRemovalLeavesTheNet) {
  const Net n = General(false);
  YSrf* s = Keep(FromNet(n));
  ASSERT_NE(s, nullptr);
  const YSrfExp* x = s->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = x->srf_bspl_ary_p;
  auto* cp = static_cast<double*>(WmAllcWk(static_cast<std::int32_t>(sizeof(double) * 3 * 24)));
  for (int i = 0; i < 72; ++i) cp[i] = a->bspl_cp_p[i];
  int ncp = 0, nsgm = 0, uni = -1;
  std::int32_t* mlt = nullptr;
  double* knot = nullptr;
  ASSERT_EQ(ymfsM17(3, 0, 3, 6, 4, 3, YNO, 0, x->unimltu, x->unimltv, &cp, a->brku_p, a->knotu_p,
                    a->mltu_p, 1, 1e-6, kTol, 1, 1, &ncp, &nsgm, &uni, &mlt, &knot),
            0);
  EXPECT_EQ(ncp, 6);
  EXPECT_EQ(nsgm, 3);
  EXPECT_EQ(uni, 1);
  EXPECT_EQ(mlt[1], 1);
  for (int i = 0; i < 72; ++i) EXPECT_EQ(cp[i], n.cp[i]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(knot[i], a->knotu_p[i]);
  WmFreeWk(cp);
  WmFreeWk(mlt);
  WmFreeWk(knot);
}

}  // namespace
