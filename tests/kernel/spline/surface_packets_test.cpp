// Packet tables of free surfaces and the curve packets read through the
// curve's expression: values against the ordinary evaluators and against
// Bernstein sums, the least-recently-used order of the packets, sides at
// breaks, periodic wrap, extrapolation, normals and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/spline/spline_reference.h"

namespace {

using evaltest::FreeShape;
using evaltest::FreeSrfShape;
using Vec = std::vector<double>;
using Seg = std::pair<int, int>;

// Breaks 0 = b0 < b1 < ... with uneven widths.
Vec Breaks(int n, double scale) {
  Vec b{0.0};
  for (int i = 1; i <= n; ++i) b.push_back(b.back() + scale * (0.6 + 0.05 * (i % 7)));
  return b;
}

// A wavy Bezier-segmented net of (mu nsgmu + 1) x (mv nsgmv + 1) points.
Vec Net(int mu, int mv, int nsgmu, int nsgmv) {
  Vec cp;
  for (int r = 0; r <= mv * nsgmv; ++r) {
    for (int s = 0; s <= mu * nsgmu; ++s) {
      cp.push_back(s + 0.3 * std::sin(0.7 * r + 0.2 * s));
      cp.push_back(r + 0.2 * std::cos(0.4 * s));
      cp.push_back(std::sin(0.3 * s) * std::cos(0.25 * r) + 0.01 * s * r);
    }
  }
  return cp;
}

// The patch's control net (rows of mu + 1 points) for splref::BezPatch.
Vec PatchNet(const Vec& cp, int mu, int mv, int nsgmu, int iu, int iv) {
  Vec net;
  const int row = mu * nsgmu + 1;
  for (int r = 0; r <= mv; ++r) {
    for (int s = 0; s <= mu; ++s) {
      const int p = (mv * (iv - 1) + r) * row + mu * (iu - 1) + s;
      net.insert(net.end(), cp.begin() + 3 * p, cp.begin() + 3 * p + 3);
    }
  }
  return net;
}

std::vector<Seg> Order(YvfsPktTbl* tbl) {
  std::vector<Seg> o;
  for (int i = 0; i < tbl->maxpch; ++i) o.emplace_back((tbl->packets + i)->segu, (tbl->packets + i)->segv);
  return o;
}

// Entries of two surface derivative arrays agree within rel of the size of
// the data in each entry's units: the largest control coordinate P times
// fu^a fv^b for the entry of u-order a and v-order b (fv = 0 for a curve,
// whose entries are then all of u-order).
void ExpectSameArrays(const double* got, const double* want, int order, double P, double fu,
                      double fv, double rel, const char* what, bool curve = false) {
  for (int J = 0; J <= order; ++J) {
    for (int b = 0; b <= (curve ? 0 : J); ++b) {
      const int e = curve ? J : (J * (J + 1) / 2 + b);
      const double scale = P * std::pow(fu, J - b) * std::pow(fv, b);
      for (int c = 0; c < 3; ++c) {
        ASSERT_NEAR(got[3 * e + c], want[3 * e + c], rel * std::max(scale, 1.0))
            << what << " entry " << e << " coord " << c;
      }
    }
  }
}

double MaxCoord(const double* cp, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(cp[i]));
  return m;
}

class SurfacePacketTest : public evaltest::EvalTest {
 protected:
  YSrf* Surface(int mu, int mv, const Vec& brku, const Vec& brkv, int formu = YOPEN,
                int formv = YOPEN) {
    FreeSrfShape f;
    f.mu = mu;
    f.mv = mv;
    f.unimltu = mu;
    f.unimltv = mv;
    f.formu = formu;
    f.formv = formv;
    f.brku = brku;
    f.brkv = brkv;
    const int nsgmu = static_cast<int>(brku.size()) - 1;
    const int nsgmv = static_cast<int>(brkv.size()) - 1;
    f.nup = mu * nsgmu + 1;
    f.nvp = mv * nsgmv + 1;
    f.cp = Net(mu, mv, nsgmu, nsgmv);
    return FreeSurface(f);
  }
  // yvfsD1 against yvsf13 at uv on the given sides.
  void ExpectAgrees(const YBsrf* b, YvfsPktTbl* tbl, const double* uv, int n, int uflag,
                    int vflag) {
    const int cnt = (n + 1) * (n + 2) / 2;
    Vec got(3 * cnt), want(3 * cnt);
    ASSERT_EQ(yvfsD1(b, tbl, uv, n, uflag, vflag, got.data()), 0);
    ASSERT_EQ(yvsf13(b, uv, n, uflag, vflag, want.data()), 0);
    const YSrfExp* e = b->srf_exp_p;
    const YSrfBsplAry* a = e->srf_bspl_ary_p;
    double du = 1e300, dv = 1e300;
    for (int i = 0; i < e->nsgmu; ++i) du = std::min(du, a->brku_p[i + 1] - a->brku_p[i]);
    for (int i = 0; i < e->nsgmv; ++i) dv = std::min(dv, a->brkv_p[i + 1] - a->brkv_p[i]);
    ExpectSameArrays(got.data(), want.data(), n, MaxCoord(a->bspl_cp_p, 3 * e->nup * e->nvp),
                     1.0 / du, 1.0 / dv, 1e-12, "yvfsD1");
  }
};

// Every patch of a 20 x 20 surface, in raster and in random order, agrees
// with the ordinary evaluator up to the third derivatives.
TEST_F(SurfacePacketTest, EveryPatchInRasterAndRandomOrder) {
  const Vec bu = Breaks(20, 1.0), bv = Breaks(20, 0.5);
  const YBsrf* b = Surface(4, 3, bu, bv)->bsrf_p;
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 3, 4, &tbl), 0);
  std::vector<Seg> patches;
  for (int iv = 1; iv <= 20; ++iv) {
    for (int iu = 1; iu <= 20; ++iu) patches.emplace_back(iu, iv);
  }
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> pick(0.02, 0.98);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) std::shuffle(patches.begin(), patches.end(), rng);
    for (const auto& [iu, iv] : patches) {
      for (int k = 0; k < 3; ++k) {
        const double uv[2] = {bu[iu - 1] + pick(rng) * (bu[iu] - bu[iu - 1]),
                              bv[iv - 1] + pick(rng) * (bv[iv] - bv[iv - 1])};
        ExpectAgrees(b, tbl, uv, 3, k % 2 == 0 ? 1 : -1, 1);
        if (HasFatalFailure()) break;
        EXPECT_EQ(Order(tbl)[0], Seg(iu, iv));
      }
    }
  }
  // One point of the last patch against the Bernstein sum of its net.
  const YSrfExp* e = b->srf_exp_p;
  const Vec net = PatchNet(Vec(e->srf_bspl_ary_p->bspl_cp_p,
                               e->srf_bspl_ary_p->bspl_cp_p + 3 * e->nup * e->nvp),
                           4, 3, 20, 20, 20);
  const double uv[2] = {bu[19] + 0.3 * (bu[20] - bu[19]), bv[19] + 0.8 * (bv[20] - bv[19])};
  double val[9];
  ASSERT_EQ(yvfsD1(b, tbl, uv, 1, 1, 1, val), 0);
  const Vec p = splref::BezPatch(net, 4, 3, 0, 0, 0.3, 0.8);
  const Vec su = splref::BezPatch(net, 4, 3, 1, 0, 0.3, 0.8);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(val[c], p[c], 1e-12 * 20);
    EXPECT_NEAR(val[3 + c], su[c] / (bu[20] - bu[19]), 1e-11 * 20);
  }
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// Empty packets drift to the end; a fifth patch evicts the least recently
// used one; coefficient blocks stay with their packets.
TEST_F(SurfacePacketTest, ReplacementOrder) {
  const Vec br = Breaks(5, 1.0);
  const YBsrf* b = Surface(4, 4, br, br)->bsrf_p;
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 4, 4, &tbl), 0);
  const Seg E(-1, -1);
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{E, E, E, E}));
  double* blocks[4];
  for (int i = 0; i < 4; ++i) blocks[i] = (tbl->packets + i)->coef_p;
  auto at = [&](int iu, int iv) {
    const double uv[2] = {0.5 * (br[iu - 1] + br[iu]), 0.5 * (br[iv - 1] + br[iv])};
    double val[3];
    EXPECT_EQ(yvfsD1(b, tbl, uv, 0, 1, 1, val), 0);
  };
  at(1, 1);
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{1, 1}, E, E, E}));
  EXPECT_EQ(tbl->packets[0].coef_p, blocks[3]);  // the last packet was filled
  at(2, 1);
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{2, 1}, {1, 1}, E, E}));
  EXPECT_EQ(tbl->packets[0].coef_p, blocks[2]);
  at(3, 1);
  at(4, 1);
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
  at(3, 1);  // a hit moves to the front, nothing is refilled
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{3, 1}, {4, 1}, {2, 1}, {1, 1}}));
  at(5, 1);  // the fifth patch takes the least recently used packet
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{5, 1}, {3, 1}, {4, 1}, {2, 1}}));
  at(1, 1);  // coming back to the first patch refills a packet
  EXPECT_EQ(Order(tbl), (std::vector<Seg>{{1, 1}, {5, 1}, {3, 1}, {4, 1}}));
  // The blocks are the four made, each still in one packet.
  std::vector<double*> now;
  for (int i = 0; i < 4; ++i) now.push_back((tbl->packets + i)->coef_p);
  std::sort(now.begin(), now.end());
  std::vector<double*> made(blocks, blocks + 4);
  std::sort(made.begin(), made.end());
  EXPECT_EQ(now, made);
  // A zero-width patch fails with -3 and leaves the table alone.
  const Vec thin{0.0, 1.0, 1.0 + 1e-13, 2.0};
  const YBsrf* tb = Surface(4, 4, thin, br)->bsrf_p;
  const double uv[2] = {1.0 + 5e-14, 0.5};
  double val[3];
  const auto before = Order(tbl);
  EXPECT_EQ(yvfsD1(tb, tbl, uv, 0, 1, 1, val), -3);
  EXPECT_EQ(Order(tbl), before);
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// On an inner break the side flags choose the patch; positions agree,
// derivatives follow the ordinary evaluator on each side.
TEST_F(SurfacePacketTest, SidesAtInnerBreaks) {
  const Vec bu = Breaks(4, 1.0), bv = Breaks(3, 2.0);
  const YBsrf* b = Surface(5, 4, bu, bv)->bsrf_p;
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 5, 4, 2, &tbl), 0);
  const double uv[2] = {bu[2], bv[1]};
  double up[30], lo[30];
  ASSERT_EQ(yvfsD1(b, tbl, uv, 3, 1, 1, up), 0);
  EXPECT_EQ(Order(tbl)[0], Seg(3, 2));
  ASSERT_EQ(yvfsD1(b, tbl, uv, 3, -1, 0, lo), 0);
  EXPECT_EQ(Order(tbl)[0], Seg(2, 1));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(up[c], lo[c], 1e-12 * 20);
  double diff = 0.0;
  for (int k = 3; k < 30; ++k) diff = std::max(diff, std::fabs(up[k] - lo[k]));
  EXPECT_GT(diff, 1e-6);  // a Bezier-segmented net is not smooth across breaks
  for (int uf : {1, -1}) {
    for (int vf : {1, -1}) ExpectAgrees(b, tbl, uv, 3, uf, vf);
  }
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// A periodic u beyond the period wraps into the first patch; a u beyond
// the last break of an open surface extrapolates its last patch.
TEST_F(SurfacePacketTest, PeriodicWrapAndExtrapolation) {
  const Vec bu = Breaks(4, 1.0), bv = Breaks(2, 1.0);
  const double P = bu[4] - bu[0];
  const double du = bu[1] - bu[0];
  const YBsrf* per = Surface(4, 4, bu, bv, YPERIODIC, YOPEN)->bsrf_p;
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 4, 4, &tbl), 0);
  const double far[2] = {bu[0] + P + 0.25 * du, 0.3};
  const double near[2] = {bu[0] + 0.25 * du, 0.3};
  double a[18], c[18];
  ASSERT_EQ(yvfsD1(per, tbl, far, 2, 1, 1, a), 0);
  EXPECT_EQ(Order(tbl)[0], Seg(1, 1));
  ASSERT_EQ(yvfsD1(per, tbl, near, 2, 1, 1, c), 0);
  ExpectSameArrays(a, c, 2, 30.0, 1.0 / du, 1.0, 1e-12, "wrapped");
  ASSERT_EQ(yvfsD2(tbl), 0);

  // A different surface needs a table of its own.
  const YBsrf* open = Surface(4, 4, bu, bv)->bsrf_p;
  ASSERT_EQ(yvfsD0(3, 4, 4, 1, &tbl), 0);
  const double out[2] = {bu[4] + 0.2 * (bu[4] - bu[3]), 0.5 * bv[1]};
  ASSERT_EQ(yvfsD1(open, tbl, out, 1, 1, 1, a), 0);
  EXPECT_EQ(Order(tbl)[0], Seg(4, 1));
  const YSrfExp* e = open->srf_exp_p;
  const Vec net = PatchNet(Vec(e->srf_bspl_ary_p->bspl_cp_p,
                               e->srf_bspl_ary_p->bspl_cp_p + 3 * e->nup * e->nvp),
                           4, 4, 4, 4, 1);
  const double s = 1.2, t = 0.5 * bv[1] / (bv[1] - bv[0]);
  const Vec p = splref::BezPatch(net, 4, 4, 0, 0, s, t);
  const Vec sv = splref::BezPatch(net, 4, 4, 0, 1, s, t);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(a[k], p[k], 1e-11);
    EXPECT_NEAR(a[6 + k], sv[k] / (bv[1] - bv[0]), 1e-10);
  }
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// The normal of yvfsD3 is the ordinary evaluator's, also where Su vanishes
// along a collapsed edge; with n = 0 it is not written.
TEST_F(SurfacePacketTest, NormalsAndDegenerateEdge) {
  const Vec bu = Breaks(3, 1.0), bv = Breaks(3, 1.0);
  YSrf* srf = Surface(4, 4, bu, bv);
  YSrfExp* e = srf->bsrf_p->srf_exp_p;
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 4, 4, &tbl), 0);
  const double uv[2] = {1.1, 0.7};
  double val[9], nrm[3], want_val[9], want[3];
  ASSERT_EQ(yvfsD3(srf->bsrf_p, tbl, uv, 1, val, nrm), 0);
  ASSERT_EQ(yvsf00(srf->bsrf_p, uv, 1, want_val, want), 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(nrm[c], want[c], 1e-12);
  double keep[3] = {7.0, 8.0, 9.0};
  ASSERT_EQ(yvfsD3(srf->bsrf_p, tbl, uv, 0, val, keep), 0);
  EXPECT_EQ(keep[0], 7.0);
  EXPECT_EQ(keep[2], 9.0);
  // Collapse the row v = 0 to one point: Su vanishes there.
  for (int s = 1; s < e->nup; ++s) {
    for (int c = 0; c < 3; ++c) e->srf_bspl_ary_p->bspl_cp_p[3 * s + c] = e->srf_bspl_ary_p->bspl_cp_p[c];
  }
  ASSERT_EQ(yvfsD2(tbl), 0);
  ASSERT_EQ(yvfsD0(3, 4, 4, 4, &tbl), 0);
  const double edge[2] = {1.4, 0.0};
  ASSERT_EQ(yvfsD1(srf->bsrf_p, tbl, edge, 1, -1, -1, val), 0);
  EXPECT_LE(val[3] * val[3] + val[4] * val[4] + val[5] * val[5], 1e-20);
  const int got = yvfsD3(srf->bsrf_p, tbl, edge, 1, val, nrm);
  const int ord = yvsf00(srf->bsrf_p, edge, 1, want_val, want);
  EXPECT_EQ(got, ord);
  ASSERT_GE(got, 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(nrm[c], want[c], 1e-9);
  EXPECT_NEAR(evaltest::Norm(nrm), 1.0, 1e-12);
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// Surfaces a table cannot serve are refused before anything is written.
TEST_F(SurfacePacketTest, RefusesWhatItCannotServe) {
  const Vec br = Breaks(2, 1.0);
  YSrf* srf = Surface(4, 4, br, br);
  YvfsPktTbl* small = nullptr;
  ASSERT_EQ(yvfsD0(3, 3, 3, 2, &small), 0);
  const double uv[2] = {0.5, 0.5};
  double val[9];
  EXPECT_EQ(yvfsD1(srf->bsrf_p, small, uv, 1, 1, 1, val), -30);  // blocks too small
  EXPECT_EQ((small->packets + 1)->segu, -1);
  YvfsPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfsD0(3, 4, 4, 2, &tbl), 0);
  srf->bsrf_p->srf_exp_p->unimltu = 1;  // not Bezier-segmented
  EXPECT_EQ(yvfsD1(srf->bsrf_p, tbl, uv, 1, 1, 1, val), -30);
  EXPECT_EQ(yvfsD3(srf->bsrf_p, tbl, uv, 1, val, val + 6), -30);
  srf->bsrf_p->srf_exp_p->unimltu = 4;
  EXPECT_EQ(yvfsD1(srf->bsrf_p, tbl, uv, 1, 1, 1, val), 0);
  EXPECT_EQ(yvfsD0(3, 31, 4, 2, &small), -1);
  EXPECT_EQ(yvfsD0(3, 4, 4, 0, &small), -1);
  ASSERT_EQ(yvfsD2(small), 0);
  ASSERT_EQ(yvfsD2(tbl), 0);
}

// ---------------------------------------------------------------------------
// Curve packets through the expression
// ---------------------------------------------------------------------------

class CurveExpPacketTest : public evaltest::EvalTest {
 protected:
  YCrv* Curve(int m, const Vec& brk, int form = YOPEN) {
    FreeShape s;
    s.m = m;
    s.unimlt = m;
    s.form = form;
    s.brk = brk;
    const int nsgm = static_cast<int>(brk.size()) - 1;
    for (int i = 0; i <= m * nsgm; ++i) {
      s.cp.push_back(i + 0.3 * std::sin(1.3 * i));
      s.cp.push_back(0.5 * std::cos(0.7 * i));
      s.cp.push_back(2.0 * std::sin(0.4 * i));
    }
    return Free(s);
  }
};

TEST_F(CurveExpPacketTest, AgreesWithTheCurveEvaluatorOnBothSides) {
  const Vec brk = Breaks(12, 1.0);
  const YCrv* crv = Curve(5, brk);
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  YvfcPktTbl* tbl = nullptr;
  ASSERT_EQ(yvfcD0(3, 5, 3, &tbl), 0);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pick(brk.front(), brk.back());
  for (int i = 0; i < 200; ++i) {
    // Every fourth parameter lies on a break.
    const double t = i % 4 == 0 ? brk[static_cast<size_t>(i / 4) % brk.size()] : pick(rng);
    for (int flag : {1, -1}) {
      double got[12], want[12];
      ASSERT_EQ(yvfcE1(e, tbl, t, 3, flag, got), 0);
      ASSERT_EQ(yvcvB0(crv->bcrv_p, t, 3, flag, want), 0);
      ExpectSameArrays(got, want, 3, 61.0, 1.0 / 0.6, 0.0, 1e-12, "yvfcE1", true);
    }
  }
  // Beyond the last break the last segment is extrapolated, with status 1.
  double got[6];
  const double t = brk.back() + 0.3;
  EXPECT_EQ(yvfcE1(e, tbl, t, 1, 1, got), 1);
  EXPECT_EQ(tbl->packets[0].seg, 12);
  ASSERT_EQ(yvfcD2(tbl), 0);
}

// A table laid out by the caller with one packet over its own buffer.
TEST_F(CurveExpPacketTest, CallersOwnOnePacketTable) {
  const Vec brk{0.0, 1.0, 2.5, 3.0};
  const YCrv* crv = Curve(4, brk, YPERIODIC);
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  double buf[2 * 5 * 3];
  YvfcPktTbl tbl{};
  tbl.maxsgm = 1;
  tbl.packets[0].seg = -1;
  tbl.packets[0].coef_p = buf;
  double got[9], want[9];
  ASSERT_EQ(yvfcE1(e, &tbl, 1.7, 2, 1, got), 0);
  EXPECT_EQ(tbl.packets[0].seg, 2);
  ASSERT_EQ(yvcvB0(crv->bcrv_p, 1.7, 2, 1, want), 0);
  ExpectSameArrays(got, want, 2, 13.0, 2.0, 0.0, 1e-12, "own table", true);
  // Three periods on: the same point of segment 2.
  ASSERT_EQ(yvfcE1(e, &tbl, 1.7 + 9.0, 2, 1, got), 0);
  ExpectSameArrays(got, want, 2, 13.0, 2.0, 0.0, 1e-12, "wrapped", true);
  ASSERT_EQ(yvfcE1(e, &tbl, 0.2, 0, 1, got), 0);
  EXPECT_EQ(tbl.packets[0].seg, 1);
}

}  // namespace
